#include "en2d/DialogObject.h"

void DialogObject::create(const DialogDesc&, uint32_t, uint32_t) {}
void DialogObject::reset() {}
void DialogObject::set_desc(const DialogDesc&) {}
void DialogObject::get_desc(DialogDesc&) const {}
bool DialogObject::wants_keyboard() const
{
    return false;
}
void DialogObject::draw() {}
bool DialogObject::on_mouse_move(const KeyStateEvent&)
{
    return false;
}
bool DialogObject::on_wheel(const KeyStateEvent&)
{
    return false;
}
bool DialogObject::on_mouse_down(const KeyStateEvent&)
{
    return false;
}
bool DialogObject::on_mouse_up(const KeyStateEvent&)
{
    return false;
}
bool DialogObject::on_key_down(const KeyStateEvent&)
{
    return false;
}
bool DialogObject::on_key_up(const KeyStateEvent&)
{
    return false;
}
bool DialogObject::on_char(const KeyStateEvent&)
{
    return false;
}
bool DialogObject::has_button_events(int) const
{
    return false;
}
bool DialogObject::has_any_button_events() const
{
    return false;
}
void DialogObject::clear_zones() {}
void DialogObject::release_button(int) {}
void DialogObject::release_all_buttons() {}
void DialogObject::clear_events(int) {}
void DialogObject::clear_all_events() {}
void DialogObject::set_focus() {}
void DialogObject::clear_focus() {}
bool DialogObject::drag(int32_t, int32_t)
{
    return false;
}
uint32_t DialogObject::help_target()
{
    return 0;
}
void DialogObject::on_options_changed(uint32_t) {}
void DialogObject::resize_by(uint32_t, uint32_t) {}
void DialogObject::move_by(int32_t, int32_t) {}
bool DialogObject::contains_point(int32_t, int32_t) const
{
    return false;
}
void DialogObject::on_flags_changed(uint32_t) {}
void DialogObject::relayout() {}

void DialogObject::set_flags_on(uint32_t bits)
{
    if ((flags & bits) == bits)
        return;
    flags |= bits;
    on_flags_changed(bits);
}

void DialogObject::clear_flags(uint32_t bits)
{
    if ((flags & bits) == 0)
        return;
    flags &= ~bits;
    on_flags_changed(bits);
}

bool DialogObject::is_left_held() const
{
    return false;
}
bool DialogObject::is_left_pressed() const
{
    return false;
}
bool DialogObject::left_double_press() const
{
    return false;
}
