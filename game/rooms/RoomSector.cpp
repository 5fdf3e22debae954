// The cell blocks of a room and the room's table of them.
#include "rooms/RoomSector.h"
#include "rooms/Room.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "floors/Floor.h"
#include "floors/FloorSector.h"

void RoomSector::deinit()
{
    for (int n = 0; n < surface_count; ++n)
        release_surface(n);
}

void RoomSector::set_position(float x, float y, float z)
{
    GameObject::set_position(x, y, z);
    relocate(x, y, z);
    for (Actor* a : actors)
        if (a)
            a->set_position(position);
}

void RoomSector::relocate(float x, float y, float z)
{
    GameObject::relocate(x, y, z);
    place_in_scene();
}

int RoomSector::view_distance(const Camera*, float& distance)
{
    distance = view_range;
    return 1;
}

Plane* RoomSector::mesh(int n) const
{
    return n >= 0 && n < surface_count && actors[n] ? actors[n]->main_plane : nullptr;
}

void RoomSector::detach_planes()
{
    for (int n : {floor_tiles, cover})
        if (Plane* p = mesh(n))
            p->sector_detach();
}

void RoomSector::join_scene(SceneSector* s)
{
    if (!s)
        return;
    scene_sector = s;
    for (Actor* a : actors)
        if (a)
            s->add_actor(a);
    Room* r = room_list.get(room);
    if (!r)
        return;
    // A reflecting floor's tiles are planes of the sector, for its mirror pass.
    if (const Floor* f = r->floor_of(); f && f->reflection_texture)
        if (Plane* p = mesh(floor_tiles))
            p->sector_attach();
    r->relight = 1;
}

void RoomSector::leave_scene(SceneSector* s)
{
    if (!scene_sector || s == scene_sector)
        return;
    detach_planes();
    for (Actor* a : actors)
        if (a)
            scene_sector->remove_actor(a);
    scene_sector = nullptr;
}

void RoomSector::hide()
{
    if (!built)
        return;
    detach_planes();
    for (Actor* a : actors)
        if (a && a->sector)
            a->sector->remove_actor(a);
    built = 0;
}

void RoomSector::release_surface(int n)
{
    if (n < 0 || n >= surface_count)
        return;
    if (n == floor_tiles || n == cover)
        if (Plane* p = mesh(n))
            p->sector_detach();
    FloorSector::release_actor(actors[n], actor_defs[n]);
}

void RoomSector::place_in_scene()
{
    const D3DVECTOR p{position.x + local_position.x, position.y + local_position.y,
                      position.z + local_position.z};
    SceneSector* candidate = FloorSector::world_choice(world_sector, scene_sector, p);
    if (const Room* r = room_list.get(room))
        if (SceneSector* own = r->get_scene())
            candidate = own;
    leave_scene(candidate);
    join_scene(candidate);
    FloorSector::hold_square(candidate, p);
}

// ---- the room's table of blocks

void Room::build_cell_table()
{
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
        f->grid_point_to_world(static_cast<float>(x + width - 1),
                               static_cast<float>(y + height - 1), bx, by);
        wx = (ax + bx) * 0.5f, wy = (ay + by) * 0.5f, wz = f->position.z;
    }
    const size_t n = static_cast<size_t>(across) * static_cast<size_t>(down);
    cells = new RoomSector*[n]();
    columns = across;
    rows = down;
    for (size_t i = 0; i < n; ++i) {
        RoomSector* b = new RoomSector();
        cells[i] = b;
        b->set_room(number);
        b->set_world_sector(world_sector);
        b->set_position(wx, wy, wz);
    }
}

void Room::free_cell_table()
{
    if (cells) {
        const size_t n = static_cast<size_t>(columns) * static_cast<size_t>(rows);
        for (size_t i = 0; i < n; ++i) {
            if (RoomSector* b = cells[i]) {
                b->hide();
                delete b;
            }
        }
        delete[] cells;
    }
    cells = nullptr;
    columns = rows = 0;
}

RoomSector* Room::cell_entry(int32_t column, int32_t row_index) const
{
    if (!cells || column < 0 || row_index < 0 || column >= columns || row_index >= rows)
        return nullptr;
    return cells[static_cast<size_t>(row_index) * static_cast<size_t>(columns) +
                 static_cast<size_t>(column)];
}
