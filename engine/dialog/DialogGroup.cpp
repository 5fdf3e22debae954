#include "dialog/DialogGroup.h"

DialogGroup::DialogGroup() {}
DialogGroup::~DialogGroup() {}
void DialogGroup::create(const DialogDesc&, uint32_t, uint32_t) {}
void DialogGroup::reset() {}
void DialogGroup::set_desc(const DialogDesc&) {}
bool DialogGroup::wants_keyboard() const
{
    return false;
}
void DialogGroup::draw() {}
bool DialogGroup::on_mouse_move(const KeyStateEvent&)
{
    return false;
}
bool DialogGroup::on_wheel(const KeyStateEvent&)
{
    return false;
}
bool DialogGroup::on_mouse_down(const KeyStateEvent&)
{
    return false;
}
bool DialogGroup::on_mouse_up(const KeyStateEvent&)
{
    return false;
}
bool DialogGroup::on_key_down(const KeyStateEvent&)
{
    return false;
}
bool DialogGroup::on_key_up(const KeyStateEvent&)
{
    return false;
}
bool DialogGroup::on_char(const KeyStateEvent&)
{
    return false;
}
void DialogGroup::clear_zones() {}
void DialogGroup::release_button(int) {}
void DialogGroup::release_all_buttons() {}
void DialogGroup::clear_events(int) {}
void DialogGroup::clear_all_events() {}
void DialogGroup::clear_focus() {}
bool DialogGroup::drag(int32_t, int32_t)
{
    return false;
}
uint32_t DialogGroup::help_target()
{
    return 0;
}
void DialogGroup::on_flags_changed(uint32_t) {}
void DialogGroup::relayout() {}
void DialogGroup::set_focus_member(DialogObject*) {}
DialogObject* DialogGroup::member(uint32_t) const
{
    return nullptr;
}
DialogObject* DialogGroup::member_at(uint32_t) const
{
    return nullptr;
}
