// The display of rooms and room areas as the floor drives it: building and
// showing their cell blocks, the sliced loading, lights, highlight, cover
// and display mode, and taking it all down again; the floor's own display
// calls them in its order.
#pragma once

#include <cstdint>

class Room;
class RoomArea;

namespace room_display {

// The whole display at once, when the room is not shown.
void rebuild_all(Room& room);
// Shown for time-sliced loading.
void show(Room& room);
// One slice of loading within the milliseconds left of the floor's slice.
void refresh_models(Room& room, uint32_t budget_ms);
// The display taken down: items, pool, areas and blocks out of the scene.
void detach_items(Room& room);
void free_pool_water(Room& room);
void show_highlight(Room& room, bool on);
void set_display_mode(Room& room, int32_t mode);
// Grey level b (0..1) of the room's light and its areas'.
void set_brightness(Room& room, float b);
// Static lighting of the blocks' surfaces from the room's sector.
void light_cell_planes(Room& room);
// From afar, the room's cover instead of its inside.
void show_cover(Room& room, bool on);
// The area's cells lit again in its scene.
void add_cells_to_scene(RoomArea& area);

} // namespace room_display
