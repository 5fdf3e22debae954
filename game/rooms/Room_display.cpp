// Neutral until the rooms' display is built.
#include "rooms/Room_display.h"

#include "rooms/Room.h"

namespace room_display {

void rebuild_all(Room&) {}
void show(Room&) {}
void refresh_models(Room&, uint32_t) {}
void detach_items(Room&) {}
void free_pool_water(Room&) {}
void show_highlight(Room&, bool) {}
void set_display_mode(Room&, int32_t) {}
void set_brightness(Room&, float) {}
void light_cell_planes(Room&) {}
void show_cover(Room&, bool) {}
void add_cells_to_scene(RoomArea&) {}

} // namespace room_display
