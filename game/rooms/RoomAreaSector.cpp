// The sector cells of a room area and the area's table of them.
#include "rooms/RoomAreaSector.h"
#include "rooms/RoomArea.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "floors/Floor.h"

// The surfaces go one by one through release_surface rather than straight to release_actor, so the
// floor tiles leave their sector's plane list first. The destructor runs this too.
void RoomAreaSector::deinit()
{
    for (int n = 0; n < surface_count; ++n)
        release_surface(n);
}

void RoomAreaSector::detach_planes()
{
    if (Plane* p = mesh(floor_tiles))
        p->sector_detach();
}

void RoomAreaSector::join_scene(SceneSector* s)
{
    // If add_actors reports that nothing was added, the mirror planes and the relight mark are
    // left as they are.
    if (!add_actors(s))
        return;
    RoomArea* ra = room_area_list.get(area);
    if (!ra)
        return;
    // A reflecting floor's tiles are planes of the sector, for its mirror pass.
    if (const Floor* f = ra->floor_of(); f && f->reflection_texture)
        if (Plane* p = mesh(floor_tiles))
            p->sector_attach();
    ra->needs_relight = 1;
}

void RoomAreaSector::hide()
{
    if (built)
        remove_actors();
}

// The plane must come off the sector's list while mesh(floor_tiles) can still find it, so
// detaching comes before the actor is released.
void RoomAreaSector::release_surface(int n)
{
    if (n == floor_tiles)
        detach_planes();
    release_actor(n);
}

void RoomAreaSector::place_in_scene()
{
    const RoomArea* ra = room_area_list.get(area);
    place_at(ra ? ra->sector : nullptr);
}

// ---- the area's table of sector cells

void RoomArea::build_cell_table()
{
    free_cell_table();
    // x2 and y2 are inclusive, hence the + 1: x1 = 4 and x2 = 35 are 32 cells across.
    const int32_t across = Floor::sector_count_for(x2 - x1 + 1);
    const int32_t down = Floor::sector_count_for(y2 - y1 + 1);
    if (across == 0 || down == 0)
        return;
    const size_t n = static_cast<size_t>(across) * static_cast<size_t>(down);
    cells = new RoomAreaSector*[n]();
    columns = across;
    rows = down;
    for (size_t i = 0; i < n; ++i) {
        RoomAreaSector* c = new RoomAreaSector();
        cells[i] = c;
        c->set_area(number);
        c->set_world_sector(world_sector);
    }
}

void RoomArea::free_cell_table()
{
    if (cells) {
        const size_t n = static_cast<size_t>(columns) * static_cast<size_t>(rows);
        for (size_t i = 0; i < n; ++i) {
            if (RoomAreaSector* c = cells[i]) {
                // The actors leave their scene sector while the cell still owns them.
                c->hide();
                delete c;
            }
        }
        delete[] cells;
    }
    cells = nullptr;
    columns = rows = 0;
}

RoomAreaSector* RoomArea::cell_entry(int32_t column, int32_t row_index) const
{
    // Cells lie row by row: with 3 columns, column 1 of row 2 is entry 2 * 3 + 1 = 7.
    if (!cells || column < 0 || row_index < 0 || column >= columns || row_index >= rows)
        return nullptr;
    return cells[static_cast<size_t>(row_index) * static_cast<size_t>(columns) +
                 static_cast<size_t>(column)];
}
