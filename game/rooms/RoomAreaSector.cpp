// The sector cells of a room area and the area's table of them.
#include "rooms/RoomAreaSector.h"
#include "rooms/RoomArea.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "floors/Floor.h"
#include "floors/FloorSector.h"

void RoomAreaSector::deinit()
{
    for (int n = 0; n < surface_count; ++n)
        release_surface(n);
}

void RoomAreaSector::set_position(float x, float y, float z)
{
    GameObject::set_position(x, y, z);
    relocate(x, y, z);
    for (Actor* a : actors)
        if (a)
            a->set_position(position);
}

void RoomAreaSector::relocate(float x, float y, float z)
{
    GameObject::relocate(x, y, z);
    place_in_scene();
}

int RoomAreaSector::view_distance(const Camera*, float& distance)
{
    distance = view_range;
    return 1;
}

Plane* RoomAreaSector::mesh(int n) const
{
    return n >= 0 && n < surface_count && actors[n] ? actors[n]->main_plane : nullptr;
}

void RoomAreaSector::detach_floor_plane()
{
    if (Plane* p = mesh(floor_tiles))
        p->sector_detach();
}

void RoomAreaSector::join_scene(SceneSector* s)
{
    if (!s)
        return;
    scene_sector = s;
    for (Actor* a : actors)
        if (a)
            s->add_actor(a);
    RoomArea* ra = room_area_list.get(area);
    if (!ra)
        return;
    // A reflecting floor's tiles are planes of the sector, for its mirror pass.
    if (const Floor* f = ra->floor_of(); f && f->reflection_texture)
        if (Plane* p = mesh(floor_tiles))
            p->sector_attach();
    ra->needs_relight = 1;
}

void RoomAreaSector::leave_scene(SceneSector* s)
{
    if (!scene_sector || s == scene_sector)
        return;
    detach_floor_plane();
    for (Actor* a : actors)
        if (a)
            scene_sector->remove_actor(a);
    scene_sector = nullptr;
}

void RoomAreaSector::hide()
{
    if (!built)
        return;
    detach_floor_plane();
    for (Actor* a : actors)
        if (a && a->sector)
            a->sector->remove_actor(a);
    built = 0;
}

void RoomAreaSector::release_surface(int n)
{
    if (n < 0 || n >= surface_count)
        return;
    if (n == floor_tiles)
        detach_floor_plane();
    FloorSector::release_actor(actors[n], actor_defs[n]);
}

void RoomAreaSector::place_in_scene()
{
    const D3DVECTOR p{position.x + local_position.x, position.y + local_position.y,
                      position.z + local_position.z};
    SceneSector* candidate = FloorSector::world_choice(world_sector, scene_sector, p);
    if (const RoomArea* ra = room_area_list.get(area); ra && ra->sector)
        candidate = ra->sector;
    leave_scene(candidate);
    join_scene(candidate);
    FloorSector::hold_square(candidate, p);
}

// ---- the area's table of sector cells

void RoomArea::build_cell_table()
{
    free_cell_table();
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
    if (!cells || column < 0 || row_index < 0 || column >= columns || row_index >= rows)
        return nullptr;
    return cells[static_cast<size_t>(row_index) * static_cast<size_t>(columns) +
                 static_cast<size_t>(column)];
}
