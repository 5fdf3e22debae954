// The sector tiles of a floor and the floor's table of them.
#include "floors/FloorSector.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <algorithm>

void FloorSector::deinit()
{
    for (int n = 0; n < surface_count; ++n)
        release_surface(n);
}

void FloorSector::detach_planes()
{
    if (Plane* p = mesh(floor_tiles))
        p->sector_detach();
}

// When the actors cannot be added, neither the planes nor the light flag is touched. The flag is
// set last, once the tile's actors are in the sector.
void FloorSector::join_scene(SceneSector* s)
{
    if (!add_actors(s))
        return;
    Floor* f = floor_list.get(floor);
    // A reflecting floor's tiles are planes of the sector, for its mirror pass.
    if (f && f->reflection_texture)
        if (Plane* p = mesh(floor_tiles))
            p->sector_attach();
    if (f)
        f->sector_lights_dirty = 1;
}

void FloorSector::hide()
{
    remove_actors();
}

void FloorSector::release_surface(int n)
{
    // The plane leaves the sector while the floor mesh still exists; after release_actor there
    // would be no mesh left to detach.
    if (n == floor_tiles)
        detach_planes();
    release_actor(n);
}

void FloorSector::place_in_scene()
{
    const Floor* f = floor_list.get(floor);
    place_at(f ? f->sector : nullptr);
}

// ---- what the blocks share

SceneSector* sector_block::world_choice(WorldSector* ws, SceneSector* current, const D3DVECTOR& p)
{
    // The search gets a local copy of ws to work on. Without a world sector or its world, current
    // comes back as it was passed in.
    if (ws && ws->world) {
        WorldSector* at = ws;
        ws->world->find_sector_at(at, current, p);
    }
    return current;
}

void sector_block::hold_square(SceneSector* s, const D3DVECTOR& p)
{
    if (!s)
        return;
    // The block's square of 1024 units must lie inside the sector's box.
    constexpr float half = 512.0f;
    // The box only ever grows: with p.x = 1000 it must span 488 to 1512, so a box from 600 to 2000
    // becomes 488 to 2000.
    Box3& b = s->box;
    b.min.x = std::min(b.min.x, p.x - half);
    b.min.y = std::min(b.min.y, p.y - half);
    b.max.x = std::max(b.max.x, p.x + half);
    b.max.y = std::max(b.max.y, p.y + half);
    if (s->scene)
        s->scene->destroy();
}

// The actor is taken out of its sector before it is deleted, so the sector is not left holding a
// freed pointer, and the definition goes only after the actor. Both references are nulled, which
// makes a second release do nothing.
void sector_block::release_actor(Actor*& a, ActorDef*& d)
{
    if (a) {
        if (a->sector)
            a->sector->remove_actor(a);
        a->deinit();
        delete a;
        a = nullptr;
    }
    if (d) {
        d->destroy();
        delete d;
        d = nullptr;
    }
}

void FloorSector::set_display_mode(int32_t mode)
{
    if (mode < 0 || mode > 2)
        return;
    // Shown per mode: floor tiles, ceiling tiles, and the three wall surfaces.
    const bool ceiling = mode == 0 || mode == 1;
    // Mode 0 shows floor, ceiling and walls, mode 1 drops the walls and mode 2 leaves only the
    // floor tiles. The loop skips the highlight overlay, so a mode change does not alter its
    // visibility.
    const bool walls = mode == 0;
    const bool shown[surface_count] = {true, ceiling, false, walls, walls, walls};
    for (int n = 0; n < surface_count; ++n)
        if (n != highlight_overlay && actors[n])
            actors[n]->shown = shown[n] ? 1 : 0;
}

// ---- the floor's table of tiles

void Floor::build_cell_table()
{
    // The old table goes first, so a rebuild replaces it; when either count is 0 the floor is left
    // with no table.
    free_cell_table();
    const int32_t across = sector_count_for(width);
    const int32_t down = sector_count_for(height);
    if (across == 0 || down == 0)
        return;
    const size_t n = static_cast<size_t>(across) * static_cast<size_t>(down);
    tiles = new FloorSector*[n]();
    tiles_across = across;
    tiles_down = down;
    for (size_t i = 0; i < n; ++i) {
        FloorSector* t = new FloorSector();
        tiles[i] = t;
        t->set_floor(number);
        // Every tile gets the floor's own position, not one offset by its column and row.
        t->set_position(position.x, position.y, position.z);
    }
}

void Floor::free_cell_table()
{
    if (tiles) {
        const size_t n = static_cast<size_t>(tiles_across) * static_cast<size_t>(tiles_down);
        for (size_t i = 0; i < n; ++i) {
            if (FloorSector* t = tiles[i]) {
                // Hiding removes the tile's actors before the tile itself is deleted.
                t->hide();
                delete t;
            }
        }
        delete[] tiles;
    }
    tiles = nullptr;
    tiles_across = tiles_down = 0;
}

FloorSector* Floor::cell_entry(int32_t column, int32_t row_index) const
{
    if (!tiles || column < 0 || row_index < 0 || column >= tiles_across || row_index >= tiles_down)
        return nullptr;
    // Tiles lie row by row: with 4 across, column 2 of row 1 is entry 1 * 4 + 2 = 6.
    return tiles[static_cast<size_t>(row_index) * static_cast<size_t>(tiles_across) +
                 static_cast<size_t>(column)];
}

void Floor::move_tiles()
{
    for_each_tile([&](FloorSector& t) { t.set_position(position.x, position.y, position.z); });
}

void Floor::pass_world_sector(WorldSector* s)
{
    for_each_tile([&](FloorSector& t) { t.set_world_sector(s); });
}
