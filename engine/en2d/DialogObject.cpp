#include "en2d/DialogObject.h"

void DialogImage::release() {}
bool DialogImage::set(const char*, bool)
{
    return false;
}
void DialogImage::set_texture(Texture*) {}
const char* DialogImage::entry_name() const
{
    return nullptr;
}
void DialogImage::place(uint32_t, uint32_t) {}
void DialogImage::draw() const {}
bool DialogFrameImage::set(const char*, bool)
{
    return false;
}
void DialogFrameImage::layout(uint32_t, uint32_t, uint32_t, uint32_t) {}
void DialogFrameImage::draw() const {}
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
void DialogObject::set_ids(uint32_t, uint32_t, uint32_t) {}
void DialogObject::set_parent(uint32_t, uint32_t) {}
void DialogObject::bring_to_front() {}
void DialogObject::set_flags(uint32_t, bool) {}
void DialogObject::set_flags_on(uint32_t) {}
void DialogObject::clear_flags(uint32_t) {}
void DialogObject::set_shown_enabled(bool) {}
void DialogObject::set_options(uint32_t, bool) {}
void DialogObject::set_options_on(uint32_t) {}
void DialogObject::clear_options(uint32_t) {}
void DialogObject::set_geometry(uint32_t, uint32_t, uint32_t, int32_t, int32_t, int32_t, int32_t,
                                uint32_t, uint32_t)
{}
void DialogObject::set_align(uint32_t) {}
void DialogObject::set_anchor(uint32_t, uint32_t) {}
void DialogObject::get_anchor(uint32_t&, uint32_t&) const {}
void DialogObject::set_position(int32_t, int32_t) {}
void DialogObject::get_position(int32_t&, int32_t&) const {}
void DialogObject::set_size(int32_t, int32_t) {}
void DialogObject::get_size(int32_t&, int32_t&) const {}
void DialogObject::set_border(uint32_t, uint32_t) {}
void DialogObject::get_border(uint32_t&, uint32_t&) const {}
void DialogObject::get_screen_rect(uint32_t&, uint32_t&) const {}
void DialogObject::set_state_textures(uint32_t, const char*, const char*, const char*, const char*)
{}
void DialogObject::set_state_frames(uint32_t, const char*, const char*, const char*, const char*) {}
void DialogObject::get_state_images(uint32_t, const char**) const {}
void DialogObject::get_state_frames(uint32_t, const char**) const {}
void DialogObject::set_texture(const char*) {}
void DialogObject::set_disable_texture(const char*) {}
void DialogObject::set_frame(const char*) {}
void DialogObject::set_image(uint32_t, Texture*) {}
void DialogObject::set_over_image(uint32_t, Texture*) {}
void DialogObject::set_hold_image(uint32_t, Texture*) {}
void DialogObject::set_disable_image(uint32_t, Texture*) {}
void DialogObject::play_event_sound() const {}
void DialogObject::place_image(DialogImage&) const {}
void DialogObject::place_frame(DialogFrameImage&) const {}
bool DialogObject::left_pressed()
{
    return false;
}
bool DialogObject::left_released()
{
    return false;
}
bool DialogObject::left_held()
{
    return false;
}
bool DialogObject::left_reserved()
{
    return false;
}
bool DialogObject::left_double_press()
{
    return false;
}
bool DialogObject::left_quick_click()
{
    return false;
}
bool DialogObject::left_long_press()
{
    return false;
}
bool DialogObject::right_pressed()
{
    return false;
}
bool DialogObject::right_released()
{
    return false;
}
bool DialogObject::right_held()
{
    return false;
}
bool DialogObject::right_reserved()
{
    return false;
}
bool DialogObject::right_double_press()
{
    return false;
}
bool DialogObject::right_quick_click()
{
    return false;
}
bool DialogObject::right_long_press()
{
    return false;
}
bool DialogObject::middle_pressed()
{
    return false;
}
bool DialogObject::middle_released()
{
    return false;
}
bool DialogObject::middle_held()
{
    return false;
}
bool DialogObject::middle_reserved()
{
    return false;
}
bool DialogObject::middle_double_press()
{
    return false;
}
bool DialogObject::middle_quick_click()
{
    return false;
}
bool DialogObject::middle_long_press()
{
    return false;
}
bool DialogObject::mouse_over()
{
    return false;
}
bool DialogObject::query(int, uint32_t)
{
    return false;
}
void DialogObject::free_owned() {}
void DialogObject::set_image_by_name(DialogImage*&, const char*) {}
void DialogObject::set_frame_by_name(DialogFrameImage*&, const char*) {}
void DialogObject::set_state_image(DialogImage*&, Texture*) {}
void DialogObject::set_help_text(int, const char*, const char*) {}
uint32_t DialogObject::zone_bits(int32_t, int32_t) const
{
    return 0;
}
bool DialogObject::held_for(int, uint32_t)
{
    return false;
}
bool DialogObject::root_left_held()
{
    return false;
}

DialogObject::DialogObject() {}
DialogObject::~DialogObject() {}
