// Where a unit is: its position and angles, its world, world sector and the
// scene sector of its actor (room area, room, floor, firm or world), its
// floor with the floor's unit counters and its own cell's occupancy, its
// height by movement mode, stepping aside and the unit detail test.
#include "units/Unit.h"

#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "units/UnitArray.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldView.h"

#include "en/GameSettings.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/SceneSector.h"
#include "enpath/NavMesh.h"
#include "enpath/NavMeshSlot.h"
#include "ilib/Misc.h"

// ---- position and angles

void Unit::set_position(float x, float y, float z)
{
    position = {x, y, z};
    relocate(x, y, z);
    // The actor is tested only after relocate(), which can request or drop the model.
    if (actor)
        actor->set_position({x, y, z});
}

void Unit::relocate(float x, float y, float z)
{
    GameObject::relocate(x, y, z);
    WorldSector* sector = sector_link.sector;
    SceneSector* scene = scene_sector;
    // The search starts from the current sector and scene; without a world both stay as they are.
    if (world)
        world->find_sector_at(sector, scene, position);
    // This only leaves the old scene when the scene differs. Entering the new one is left to
    // enter_scene() in the last branch below.
    set_scene(scene);
    set_world_sector(sector);
    // Read again because set_world_sector() ignores a null sector, so the link may still hold the
    // former one.
    WorldSector* s = sector_link.sector;
    if (wants_model()) {
        request_model();
        if (s && s->stream_stage == WorldSector::stream_idle && s->load_state != 0)
            s->start_model_streaming();
    } else if (s && s->load_state == 0 && model_wanted) {
        drop_model();
    } else {
        enter_scene(scene_at_position());
    }
}

void Unit::set_direction(float angle)
{
    angle1 = angle;
    if (actor)
        actor->set_angle_1(angle);
}

void Unit::set_angle2(float angle)
{
    angle2 = angle;
    if (actor)
        actor->set_angle_2(angle);
}

void Unit::set_angle3(float angle)
{
    angle3 = angle;
    if (actor)
        actor->set_angle_3(angle);
}

void Unit::snap_to_navmesh()
{
    // Height and triangle start from the unit's own z and the last hint. The triangle found is
    // kept as the hint for the next search, and only z changes in the final position.
    D3DVECTOR normal{};
    float height = position.z;
    int32_t triangle = nav_region_hint;
    navmesh_slots::construct_table();
    NavMesh::locate(navmesh_slots::table(), navmesh_slots::count(), normal, height,
                    nav_cell_hint_mesh, triangle, 0, position, position, 0.0f, 0);
    nav_region_hint = triangle;
    set_position(position.x, position.y, height);
}

float Unit::angle_to_unit(int32_t unit) const
{
    const Unit* u = unit_array.get(unit);
    // An unknown unit gives 0, which a caller cannot tell from a real angle of 0.
    return u ? angle_to_xy(u->position) : 0.0f;
}

float Unit::angle_to_item(int32_t item) const
{
    const Item* it = item_array.get(item);
    return it ? angle_to_xy(it->position) : 0.0f;
}

bool Unit::item_spot(int32_t item, int32_t spot, int32_t dx, int32_t dy, D3DVECTOR& at,
                     float& heading)
{
    const Item* it = item_array.get(item);
    if (!it)
        return false;
    // The offset runs along the world axes and is not turned with the item; spot affects only the
    // heading. Degrees become radians, so 90 gives about 1.571. When the item is missing, both
    // outputs stay untouched.
    at = {it->position.x + static_cast<float>(dx), it->position.y + static_cast<float>(dy),
          it->position.z};
    heading = static_cast<float>(it->interact_direction(spot)) * 0.017453292f;
    return true;
}

// ---- world, sector and scene

void Unit::set_world(World* w)
{
    if (w == world)
        return;
    // The unit leaves its sector while world still names the old world. No new sector is looked up
    // here; relocate() does that.
    WorldSector::remove_unit(this);
    world = w;
}

void Unit::set_world_sector(WorldSector* sector)
{
    if (!sector || sector == sector_link.sector)
        return;
    // Attached items follow the unit, and get its world before they join the sector.
    for (const UnitAttachment& a : attachments) {
        if (Item* it = item_array.get(a.item)) {
            it->set_world(world);
            sector->add_object(it);
        }
    }
    // A path planned in the old sector is asked for again.
    if (sector_link.sector && has_path())
        path_request(path.target[0], path.target[1], path.target[2], 1);
    sector->add_unit(this);
}

SceneSector* Unit::scene_at_position() const
{
    // The narrowest place with a scene wins. An area without one falls back to its room, then to
    // the floor, the firm's exterior and the world.
    if (Room* r = room_list.get(room_at_position())) {
        if (RoomArea* a = room_area_list.get(area_at_position(r->number)); a && a->get_scene())
            return a->get_scene();
        if (SceneSector* s = r->get_scene())
            return s;
    }
    if (const Floor* f = floor_of(); f && f->sector)
        return f->sector;
    if (const Firm* f = firm_list.get(firm); f && f->exterior_sector)
        return f->exterior_sector;
    if (world) {
        // Local copies take the search result, so this query leaves the unit's own links alone.
        WorldSector* sector = sector_link.sector;
        SceneSector* scene = scene_sector;
        world->find_sector_at(sector, scene, position);
        return scene;
    }
    return scene_sector;
}

void Unit::enter_scene(SceneSector* scene)
{
    // A null scene is ignored, so a failed lookup does not take the unit out of its present scene.
    if (!scene)
        return;
    scene_sector = scene;
    if (actor)
        scene->add_actor(actor);
    for (const UnitAttachment& a : attachments)
        if (Item* it = item_array.get(a.item); it && it->actor)
            it->set_scene(scene);
}

// Leaves the current scene if it differs from the one given, and never enters the new one:
// scene_sector ends up null until enter_scene() runs. Passing null therefore means leaving
// whatever scene the unit is in.
void Unit::set_scene(SceneSector* scene)
{
    if (scene == scene_sector || !scene_sector)
        return;
    if (actor)
        scene_sector->remove_actor(actor);
    for (const UnitAttachment& a : attachments)
        if (Item* it = item_array.get(a.item))
            it->detach_scene(nullptr);
    scene_sector = nullptr;
}

bool Unit::wants_model() const
{
    const WorldSector* s = sector_link.sector;
    return s && s->load_state != 0 && s->stream_stage == WorldSector::stream_idle &&
           model_wanted == 0;
}

void Unit::set_floor(WorldSector* sector)
{
    // Null takes the unit out of its scene but keeps its world sector link.
    if (!sector) {
        set_scene(nullptr);
        return;
    }
    // The sector comes first, since scene_at_position() may start its world search from the sector
    // link.
    set_world_sector(sector);
    enter_scene(scene_at_position());
}

void Unit::drop_display()
{
    drop_model();
    set_scene(nullptr);
    WorldSector::remove_unit(this);
}

// ---- floor and cells

namespace {

// Part value 1 of the unit's actor and of its attachments' actors: drawn
// into the reflection of a floor that has its texture surface.
void set_reflection_part(const Unit& u, int32_t value)
{
    if (u.actor)
        u.actor->set_part_value(1, value, false);
    for (const UnitAttachment& a : u.attachments)
        if (Item* it = item_array.get(a.item); it && it->actor)
            it->actor->set_part_value(1, value, false);
}

} // namespace

void Unit::set_floor_index(int32_t floor_number)
{
    if (floor_number == floor)
        return;
    // The old floor is handled before the new one and before the floor member changes. Going
    // between two floors with reflection textures sets the part to 0 and then to 1, so it ends
    // switched on.
    route.reset();
    // A unit taken out of the counters stays out on the new floor too.
    if (Floor* old = floor_of()) {
        if (!off_floor_cells)
            old->unmark_unit_footprint(unit_number);
        if (old->reflection_texture)
            set_reflection_part(*this, 0);
    }
    if (Floor* f = floor_list.get(floor_number)) {
        if (!off_floor_cells)
            f->mark_unit_footprint(unit_number);
        if (f->reflection_texture)
            set_reflection_part(*this, 1);
    }
    const int32_t from = floor;
    floor = floor_number;
    // Only the object registered under this number reports the move; a unit object outside the
    // array must not alter its records. The old number was saved above because floor is already
    // overwritten.
    if (unit_array.get(unit_number) == this)
        unit_array.unit_changed_floor(unit_number, from, floor);
}

void Unit::set_off_floor_cells(int32_t flag)
{
    Floor* f = floor_of();
    // A repeated flag returns early, so the unit is not counted or removed twice. Without a floor
    // the flag keeps its old value.
    if (flag == off_floor_cells || !f)
        return;
    // 1 takes the unit out of the floor's counters, 0 puts it back.
    if (flag == 1)
        f->unmark_unit_footprint(unit_number);
    else
        f->mark_unit_footprint(unit_number);
    off_floor_cells = flag;
}

void Unit::leave_floor_cells()
{
    // The off_floor_cells flag is not touched here, so a caller has to pair this with
    // join_floor_cells() to keep the counters balanced.
    if (Floor* f = floor_of())
        f->unmark_unit_footprint(unit_number);
}

void Unit::join_floor_cells()
{
    if (Floor* f = floor_of())
        f->mark_unit_footprint(unit_number);
}

void Unit::mark_footprint()
{
    if (Floor* f = floor_of())
        f->occupy_cells(cell_x, cell_y, cell_x, cell_y);
}

void Unit::unmark_footprint()
{
    if (Floor* f = floor_of())
        f->release_cells(cell_x, cell_y, cell_x, cell_y);
}

// ---- movement mode and the unit detail

void Unit::set_movement_mode(int32_t mode)
{
    movement_mode = mode;
    // Value 2 is skipped: mode 2 gives 3 and mode 5 gives 6. A mode outside 0 to 5 leaves
    // anim_mode unchanged.
    static constexpr int32_t anim_of_mode[6] = {0, 1, 3, 4, 5, 6};
    if (mode >= 0 && mode <= 5)
        anim_mode = anim_of_mode[mode];
    if (const Floor* f = floor_of()) {
        // In a pool mode the unit stands 30 below the floor: a floor at 100 puts it at 70. Going
        // through set_position() also updates sector, scene and actor.
        const float z = f->position.z - (is_pool_mode() ? 30.0f : 0.0f);
        set_position(position.x, position.y, z);
    }
}

bool Unit::visible_in_pass(const Camera* camera, int)
{
    // The detail setting matters only in a floor pass; in other passes the unit is visible.
    if (!camera || !camera->floor_pass)
        return true;
    // The distance comes from the current view's camera, not from the camera passed in.
    const CamMan* cam = world_view.camera(world_view.current_view());
    if (!cam)
        return true;
    CameraView state{};
    cam->get_current_state(state);
    switch (game_settings.cfg.value_161) {
    case 0:
        return false;
    case 1:
    case 2:
        // The limit is inclusive: at 2000 the unit is still drawn, at 2001 it is not.
        return state.distance <= 2000.0f;
    default:
        return true;
    }
}
