// A room's display: its scene sector with two lights, its block table and
// the surfaces in it. "Floors and rooms in the 3D view" builds them; until
// then a room shows nothing and keeps only its flags.
#include "rooms/Room_display.h"
#include "rooms/Room.h"

#include "floors/Floor.h"

void Room::build_sector() {}

void Room::create_lights() {}

void Room::set_brightness(float) {}

void Room::light_cell_planes() {}

void Room::rebuild_all() {}

void Room::show() {}

void Room::refresh_models() {}

void Room::build_missing_cells() {}

void Room::rebuild() {}

void Room::refresh_cells() {}

void Room::detach_cells() {}

void Room::detach_items()
{
    if (!shown)
        return;
    shown = 0;
}

void Room::set_highlight(bool on)
{
    highlight = on ? 1 : 0;
}

void Room::free_pool_water() {}

void Room::apply_display_mode() {}

void Room::show_surfaces(bool) {}

// The floor's display calls, in its order.
namespace room_display {

void rebuild_all(Room& room)
{
    room.rebuild_all();
}

void show(Room& room)
{
    room.show();
}

void refresh_models(Room& room, uint32_t)
{
    room.refresh_models();
}

void detach_items(Room& room)
{
    room.detach_items();
}

void free_pool_water(Room& room)
{
    room.free_pool_water();
}

void show_highlight(Room& room, bool on)
{
    if (on)
        room.set_highlight(true);
}

void set_display_mode(Room&, int32_t) {}

void set_brightness(Room& room, float b)
{
    room.set_brightness(b);
}

void light_cell_planes(Room& room)
{
    room.light_cell_planes();
}

void show_cover(Room&, bool) {}

void add_cells_to_scene(RoomArea&) {}

} // namespace room_display
