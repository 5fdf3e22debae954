// A floor entering and leaving the 3D scene: its scene sector with the two
// lights of an inside floor, shown at once when the view focuses it or in
// slices of 10 ms while its building comes into view, hidden again, taken
// out for good before the firm's scene goes, and its outside shell.
#include "floors/Floor.h"
#include "floors/FloorDisplay.h"
#include "floors/FloorSector.h"
#include "floors/FloorTables.h"
#include "floors/FloorWork.h"
#include "floors/Lift.h"

#include "build/BuildScene.h"
#include "en3d/Actor.h"
#include "en3d/Light.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "firms/FirmList.h"
#include "flow/Game.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Pool.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"
#include "rooms/Room_display.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <algorithm>

uint32_t (*Floor::slice_clock)() = &Misc::get_ticks;

namespace {

constexpr float sector_margin = 200.0f;
constexpr float sector_below = 50.0f;
constexpr float sector_above = 160.0f + 50.0f;
constexpr uint32_t ambient_colour = 0xFF404040u;
constexpr uint32_t directional_colour = 0xFF808080u;
constexpr float light_angle = 0.5235988f; // 30 degrees

// The item in the world sector's lists and its world, or out of them.
void give_world_sector(Item& it, WorldSector* s)
{
    if (s)
        it.set_world(s->world);
    floor_work::item_world_sector(it, s);
}

// The unit's actor (and what it carries) out of the scene sector it stands in.
void unit_leave_scene(Unit& u)
{
    u.set_scene(nullptr);
}

Unit* unit_at(int32_t n)
{
    return unit_array.get_as<Unit>(n);
}

// Every unit whose floor is f, from the last to the first; fn may answer
// false to stop. The numbers are taken first, as fn may move a unit.
template <class Fn> void each_unit_on(const Floor& f, Fn fn)
{
    const std::vector<int32_t> numbers = unit_array.units_on_floor(f.number);
    for (auto n = numbers.rbegin(); n != numbers.rend(); ++n) {
        Unit* u = unit_at(*n);
        if (u && u->floor == f.number && !fn(*u))
            return;
    }
}

Light* make_light(SceneSector& s, uint32_t type, uint32_t colour)
{
    Light* l = s.new_light();
    l->set_type(type);
    color_from_u32(l->colour, colour);
    // Forced on: the static lighting of the tiles takes only such lights.
    l->forced = 1;
    l->forced_value = 1;
    l->mark_dirty();
    return l;
}

} // namespace

Box3 floor_display::storey_box(float ax, float ay, float bx, float by, float z)
{
    return {{std::min(ax, bx) - sector_margin, std::min(ay, by) - sector_margin, z - sector_below},
            {std::max(ax, bx) + sector_margin, std::max(ay, by) + sector_margin, z + sector_above}};
}

void floor_display::make_lights(SceneSector& s, Light*& ambient, Light*& directional)
{
    ambient = make_light(s, Light::type_ambient, ambient_colour);
    directional = make_light(s, Light::type_directional, directional_colour);
    directional->theta = light_angle;
    directional->phi = light_angle;
}

void floor_display::own_sector(Scene* scene, const Box3& box, SceneSector*& sector, Light*& ambient,
                               Light*& directional)
{
    if (sector) {
        sector->set_box(box);
        sector->pick_box = box;
        if (sector->scene)
            sector->scene->destroy();
        return;
    }
    if (!scene)
        return;
    sector = scene->new_sector();
    sector->set_box(box);
    sector->pick_box = box;
    // Lit by its own two lights only.
    sector->ignores_scene_lights = 1;
    sector->set_enabled(1);
    make_lights(*sector, ambient, directional);
}

void Floor::create_sector()
{
    if (sector)
        return;
    Scene* scene = world_sector ? world_sector->world_scene() : nullptr;
    if (!scene)
        return;
    SceneSector* s = scene->new_sector();
    float ax = position.x, ay = position.y, bx = position.x, by = position.y;
    grid_point_to_world(0.0f, 0.0f, ax, ay);
    grid_point_to_world(static_cast<float>(width), static_cast<float>(height), bx, by);
    const Box3 box = floor_display::storey_box(ax, ay, bx, by, position.z);
    s->set_box(box);
    s->pick_box = box;
    const bool inside = row_kind() == FloorRow::kind_floor;
    // An inside floor is lit by its own two lights, not the world's.
    s->ignores_scene_lights = inside ? 1 : 0;
    if (inside)
        floor_display::make_lights(*s, ambient_light, directional_light);
    s->set_enabled(0);
    sector = s;
}

void Floor::enable_sector()
{
    create_sector();
    if (sector)
        sector->set_enabled(1);
}

void Floor::delete_sector_from_scene(Scene* scene)
{
    if (!scene && world_array.current && world_array.current->has_scene)
        scene = world_array.current->scene;
    if (scene && sector) {
        // No tile may keep the sector after it is gone.
        for_each_tile([&](FloorSector& t) {
            if (t.scene_sector == sector)
                t.leave_scene(nullptr);
        });
        scene->delete_sector(sector);
    }
    sector = nullptr;
    ambient_light = directional_light = nullptr;
}

// ---- showing

void Floor::show_now()
{
    if (shown)
        return;
    enable_sector();
    for (int32_t j = 0; j < tiles_down; ++j) {
        for (int32_t i = 0; i < tiles_across; ++i) {
            FloorSector* t = cell_entry(i, j);
            if (!t)
                continue;
            t->first_x = sector_origin(i);
            t->first_y = sector_origin(j);
            build_sector(t);
        }
    }
    refresh_reflection(1);
    set_highlighted(highlighted);
    for_each_tile([](FloorSector& t) { t.place_in_scene(); });
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            room_display::rebuild_all(*r);
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        if (!it)
            continue;
        give_world_sector(*it, world_sector);
        it->refresh_scene_pos();
        if (it->model_loaded)
            it->load_model();
    }
    if (Pool* p = pool_sys.get(pool))
        p->activate();
    if (Pathway* w = pathways.get(pathway))
        w->activate();
    each_unit_on(*this, [&](Unit& u) {
        u.set_floor(world_sector);
        u.load_model_now();
        return true;
    });
    shown = 1;
}

void Floor::show()
{
    if (shown)
        return;
    enable_sector();
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        if (!it)
            continue;
        give_world_sector(*it, world_sector);
        it->refresh_scene_pos();
        // Lift doors and their kind are put in place now, the rest later.
        const int32_t c = it->class_id();
        if (c == 24 || c == 26)
            it->load_model();
        else
            it->request_model();
    }
    if (Pool* p = pool_sys.get(pool))
        p->activate_async();
    if (Pathway* w = pathways.get(pathway))
        w->activate_other();
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            room_display::show(*r);
    each_unit_on(*this, [&](Unit& u) {
        u.set_floor(world_sector);
        u.request_model();
        return true;
    });
    shown = 1;
}

void Floor::load_sliced()
{
    const uint32_t t0 = slice_clock();
    auto elapsed = [&] { return slice_clock() - t0; };
    auto out_of_time = [&] { return elapsed() > slice_ms; };

    // The missing tiles, never cut short.
    int32_t built = 0;
    for (int32_t j = 0; j < tiles_down; ++j) {
        for (int32_t i = 0; i < tiles_across; ++i) {
            FloorSector* t = cell_entry(i, j);
            if (!t || t->built)
                continue;
            t->first_x = sector_origin(i);
            t->first_y = sector_origin(j);
            build_sector(t);
            t->place_in_scene();
            t->set_display_mode(game.floor_display_mode);
            ++built;
        }
    }
    if (built) {
        refresh_reflection(1);
        set_highlighted(highlighted);
    }
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        if (!it || it->model_idle())
            continue;
        it->model_step();
        if (out_of_time())
            break;
    }
    if (!out_of_time()) {
        if (Pool* p = pool_sys.get(pool))
            p->load_sliced();
        if (!out_of_time())
            if (Pathway* w = pathways.get(pathway))
                w->load_sliced();
    }
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        if (!r)
            continue;
        const uint32_t e = elapsed();
        room_display::refresh_models(*r, e >= slice_ms ? 0 : slice_ms - e);
    }
    if (out_of_time())
        return;
    each_unit_on(*this, [&](Unit& u) {
        bool worked = true;
        if (!u.model_job_idle())
            u.model_job_step();
        else if (!u.parts_job_idle())
            u.parts_job_step(1);
        else if (!u.attach_job_idle())
            while (!u.attach_job_idle())
                u.attach_job_step();
        else
            worked = false;
        return !(worked && out_of_time());
    });
}

// ---- hiding

void Floor::hide()
{
    if (!shown)
        return;
    free_reflection();
    free_reflection_texture();
    for (int32_t n = unit_array.count(); n >= 1; --n) {
        Unit* u = unit_at(n);
        if (!u)
            continue;
        if (u->floor == number) {
            u->set_floor(nullptr);
            unit_leave_scene(*u);
            u->drop_display();
        } else if (sector && u->scene_sector == sector) {
            unit_leave_scene(*u);
        }
    }
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            room_display::detach_items(*r);
    for (int32_t n = item_count(); n >= 1; --n) {
        if (Item* it = get_item(n)) {
            give_world_sector(*it, nullptr);
            it->unload_model();
        }
    }
    // A lift car standing in this floor's sector goes to the firm's scene.
    Firm* f = firm_list.get(firm);
    for (int32_t n = lift_list.count(); n >= 1; --n) {
        const Lift* l = lift_list.get(n);
        Item* car = l && l->firm == firm ? item_array.get(l->car_item) : nullptr;
        if (!car || !car->actor || !sector || car->actor->sector != sector)
            continue;
        if (f && f->exterior_sector) {
            car->set_scene(f->exterior_sector);
        } else {
            give_world_sector(*car, nullptr);
            car->unload_model();
        }
    }
    if (Pool* p = pool_sys.get(pool))
        p->deactivate();
    if (Pathway* w = pathways.get(pathway))
        w->deactivate();
    for_each_tile([](FloorSector& t) {
        t.leave_scene(nullptr);
        t.hide();
    });
    if (sector)
        sector->set_enabled(0);
    shown = 0;
}

void Floor::leave_scene()
{
    Scene* scene = world_sector ? world_sector->world_scene() : nullptr;
    if (sector && scene) {
        for (int32_t n = unit_array.count(); n >= 1; --n)
            if (Unit* u = unit_at(n); u && u->scene_sector == sector)
                unit_leave_scene(*u);
        // Ghosts too: the sector goes, and a build cursor's own ghost and
        // copies are in no list at all.
        for (int32_t n = item_array.count(); n >= 1; --n)
            if (Item* it = item_array.get(n); it && it->scene == sector)
                it->detach_scene(nullptr);
        build_scene::let_go_of_sector(sector);
        delete_sector_from_scene(scene);
    }
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            room_display::free_pool_water(*r);
    if (Pool* p = pool_sys.get(pool))
        p->free_water();
}

// ---- the outside shell

void Floor::attach_own_item()
{
    if (!world_sector)
        return;
    Item* it = item_array.get(own_item);
    if (!it) {
        const FloorRow* r = row_record();
        if (!r || r->outside_item <= 0)
            return;
        own_item = item_array.add_item(r->outside_item);
        it = item_array.get(own_item);
        if (!it) {
            own_item = 0;
            return;
        }
        it->firm = firm;
        it->set_direction(direction);
        it->position = position;
    }
    give_world_sector(*it, world_sector);
    it->refresh_scene_pos();
    // A shell made after the world was loaded has no model yet: nothing
    // else loads it, and the building would stand without its walls.
    if (it->model_loaded || it->should_load())
        it->load_model();
}

void Floor::detach_own_item()
{
    Item* it = item_array.get(own_item);
    if (!it)
        return;
    give_world_sector(*it, nullptr);
    it->unload_model();
}

bool Floor::own_item_ready() const
{
    Item* it = item_array.get(own_item);
    return game.floor_display_mode != 0 || !it || (it->actor && it->model_idle());
}

void Floor::on_focus()
{
    request_minimap_redraw();
    show_now();
    load_sliced();
}
