#include "world/ViewInput.h"

ViewInput view_input;

ViewInput::~ViewInput()
{
    free_tools();
}
void ViewInput::free_tools() {}
void ViewInput::set_mode(int32_t m)
{
    previous_mode = mode;
    mode = m;
}
int32_t ViewInput::update()
{
    return 0;
}
void ViewInput::click_duzav(bool) {}
void ViewInput::select_duzav(int32_t, bool) {}
int32_t ViewInput::click_unit_detail(bool)
{
    return 0;
}
int32_t ViewInput::floor_edit_plain_mode() const
{
    return 0;
}
int32_t ViewInput::save(File&) const
{
    return 0;
}
int32_t ViewInput::load(File&)
{
    return 0;
}
Actor* ViewInput::pick_at_cursor(int32_t, int32_t, int32_t)
{
    return nullptr;
}
bool ViewInput::pick_floor_point(D3DVECTOR&)
{
    return false;
}
bool ViewInput::pick_ground(int32_t, int32_t, const D3DVECTOR&, D3DVECTOR&)
{
    return false;
}
Actor* ViewInput::pick_unit(int32_t, int32_t, D3DVECTOR&, bool)
{
    return nullptr;
}
void ViewInput::highlight_unit(int32_t) {}
void ViewInput::order_interact(int32_t, int32_t) {}
void ViewInput::order_walk(int32_t, const D3DVECTOR&) {}
int32_t ViewInput::mode_follow_unit()
{
    return 0;
}
int32_t ViewInput::mode_follow_unit_fixed()
{
    return 0;
}
int32_t ViewInput::mode_overview()
{
    return 0;
}
int32_t ViewInput::mode_top_down()
{
    return 0;
}
int32_t ViewInput::mode_walk()
{
    return 0;
}
int32_t ViewInput::mode_drive_unit()
{
    return 0;
}
int32_t ViewInput::mode_rotating()
{
    return 0;
}
int32_t ViewInput::mode_free_camera()
{
    return 1;
}
void ViewInput::add_rotation(bool, int32_t, bool, int32_t) {}
void ViewInput::add_zoom(int32_t) {}
void ViewInput::add_top_down_zoom(int32_t) {}
void ViewInput::add_follow_zoom(int32_t) {}
bool ViewInput::pan_direction(float&)
{
    return false;
}
void ViewInput::set_pan(bool, float) {}
void ViewInput::apply_orbit() {}
void ViewInput::apply_top_down() {}
void ViewInput::apply_walk() {}
void ViewInput::apply_follow() {}
void ViewInput::apply_fixed_follow() {}
bool ViewInput::is_walkable(float, float) const
{
    return true;
}
void ViewInput::read_orbit_input(bool&, bool&, int32_t&) const {}
int32_t ViewInput::follow_zoom_direction() const
{
    return 0;
}
void ViewInput::follow_click() {}
void ViewInput::finish_follow(CameraView&, float) {}
Firm* firm_at_point(const D3DVECTOR&)
{
    return nullptr;
}
