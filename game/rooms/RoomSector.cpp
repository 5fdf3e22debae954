// The cell blocks of a room and the room's table of them.
#include "rooms/RoomSector.h"
#include "rooms/Room.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "floors/Floor.h"

void RoomSector::deinit()
{
    for (int n = 0; n < surface_count; ++n)
        release_surface(n);
}

void RoomSector::detach_planes()
{
    for (int n : {floor_tiles, cover})
        if (Plane* p = mesh(n))
            p->sector_detach();
}

void RoomSector::join_scene(SceneSector* s)
{
    // A false result ends the join here, with the floor planes and the relight flag untouched.
    if (!add_actors(s))
        return;
    Room* r = room_list.get(room);
    if (!r)
        return;
    // A reflecting floor's tiles are planes of the sector, for its mirror pass.
    if (const Floor* f = r->floor_of(); f && f->reflection_texture)
        if (Plane* p = mesh(floor_tiles))
            p->sector_attach();
    r->relight = 1;
}

void RoomSector::hide()
{
    if (built)
        remove_actors();
}

void RoomSector::release_surface(int n)
{
    // Of the surfaces, these two are handled as planes; the detach comes before the release, while
    // the mesh can still be reached.
    if (n == floor_tiles || n == cover)
        if (Plane* p = mesh(n))
            p->sector_detach();
    release_actor(n);
}

void RoomSector::place_in_scene()
{
    const Room* r = room_list.get(room);
    // A number that finds no room passes null on.
    place_at(r ? r->get_scene() : nullptr);
}

// ---- the room's table of blocks

void Room::build_cell_table()
{
    // Freed first, so a rebuild leaks no blocks and a room with no sectors in one direction ends
    // without a table.
    free_cell_table();
    const int32_t across = Floor::sector_count_for(width);
    const int32_t down = Floor::sector_count_for(height);
    if (across == 0 || down == 0)
        return;
    // The room's middle on its floor, at the floor's height.
    float wx = 0.0f, wy = 0.0f, wz = 0.0f;
    if (const Floor* f = floor_of()) {
        float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
        f->grid_point_to_world(static_cast<float>(x), static_cast<float>(y), ax, ay);
        // The far corner is the last cell, not the one past it: with x 10 and width 4 the mean is
        // taken of the points for 10 and 13.
        f->grid_point_to_world(static_cast<float>(x + width - 1),
                               static_cast<float>(y + height - 1), bx, by);
        wx = (ax + bx) * 0.5f, wy = (ay + by) * 0.5f, wz = f->position.z;
    }
    const size_t n = static_cast<size_t>(across) * static_cast<size_t>(down);
    // The parentheses null every entry, so free_cell_table can skip those not yet filled.
    cells = new RoomSector*[n]();
    columns = across;
    rows = down;
    for (size_t i = 0; i < n; ++i) {
        RoomSector* b = new RoomSector();
        cells[i] = b;
        b->set_room(number);
        b->set_world_sector(world_sector);
        // Each block gets the same point, the middle of the room rather than of its own square.
        b->set_position(wx, wy, wz);
    }
}

void Room::free_cell_table()
{
    if (cells) {
        const size_t n = static_cast<size_t>(columns) * static_cast<size_t>(rows);
        for (size_t i = 0; i < n; ++i) {
            if (RoomSector* b = cells[i]) {
                // The actors leave the scene while the block still exists.
                b->hide();
                delete b;
            }
        }
        delete[] cells;
    }
    // With all three cleared a second call does nothing and cell_entry answers null.
    cells = nullptr;
    columns = rows = 0;
}

RoomSector* Room::cell_entry(int32_t column, int32_t row_index) const
{
    if (!cells || column < 0 || row_index < 0 || column >= columns || row_index >= rows)
        return nullptr;
    // Stored row by row: with 3 columns, column 2 of row 1 is entry 5.
    return cells[static_cast<size_t>(row_index) * static_cast<size_t>(columns) +
                 static_cast<size_t>(column)];
}
