#include "world/WorldView.h"

WorldView world_view;

WorldView::~WorldView()
{
    free_cameras();
}

void WorldView::reset() {}
void WorldView::free_cameras() {}
CamMan* WorldView::camera(int32_t) const
{
    return nullptr;
}
void WorldView::default_state(CameraView&, int32_t) {}
void WorldView::set_view(int32_t) {}
void WorldView::restore_previous_view() {}
void WorldView::blend_to_view(int32_t) {}
void WorldView::set_follow_unit(int32_t) {}
void WorldView::set_focus_mode(int32_t) {}
void WorldView::update_mode() {}
void WorldView::update(bool) {}
bool WorldView::is_far() const
{
    return false;
}
int32_t WorldView::track_unit(int32_t)
{
    return 1;
}
void WorldView::set_focus_floor(int32_t) {}
int32_t WorldView::step_floor(int32_t)
{
    return 0;
}
int32_t WorldView::can_step_floor(int32_t) const
{
    return 0;
}
int32_t WorldView::view_duzav_outside(bool)
{
    return 0;
}
void WorldView::focus_item(int32_t) {}
void WorldView::focus_object(int32_t) {}
void WorldView::focus_room(int32_t) {}
void WorldView::focus_room_area(int32_t) {}
void WorldView::set_selected_place(int32_t) {}
int32_t WorldView::duzav_at_camera() const
{
    return 0;
}
void WorldView::camera_to_town_start(int32_t) {}
void WorldView::view5_floor_cell() {}
int32_t WorldView::clamp_to_floor(int32_t)
{
    return 0;
}
void WorldView::clamp_to_ground() {}
int32_t WorldView::clamp_to_place(int32_t)
{
    return 0;
}
int32_t WorldView::write_section(uint8_t*) const
{
    return 0;
}
int32_t WorldView::read_section(const uint8_t*, size_t)
{
    return 0;
}
int32_t WorldView::save(File&) const
{
    return 0;
}
int32_t WorldView::load(File&)
{
    return 0;
}
