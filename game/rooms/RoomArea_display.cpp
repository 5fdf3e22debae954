// A room area's display: its sector, sector cells, planes and overlays.
// "Floors and rooms in the 3D view" builds them; until then an area shows
// nothing and keeps only its flags.
#include "rooms/RoomArea.h"

#include "floors/Floor.h"

void RoomArea::build_all() {}

void RoomArea::build_sector_once() {}

void RoomArea::build_sector() {}

void RoomArea::build_cells() {}

void RoomArea::refresh_cells() {}

void RoomArea::refresh_models() {}

void RoomArea::release_display()
{
    built = 0;
}

void RoomArea::set_brightness(float) {}

void RoomArea::apply_display_mode() {}

void RoomArea::set_highlight(bool on)
{
    highlight = on ? 1 : 0;
}

void RoomArea::set_floor_texture(int32_t) {}

void RoomArea::set_ceiling_texture(int32_t) {}

void RoomArea::set_wall_texture(int32_t) {}

void RoomArea::refresh_reflection(int32_t) {}

void RoomArea::show_planes(bool) {}

void RoomArea::show_highlight(bool on)
{
    if (on)
        set_highlight(true);
}

void RoomArea::set_display_mode(int32_t) {}
