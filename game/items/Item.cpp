#include "items/Item.h"

#include "en/GameClock.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/SceneSector.h"
#include "firms/Firm.h"
#include "floors/Floor.h"
#include "ilib/Angle8.h"
#include "ilib/AngleF.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t type_road_car = 189;
constexpr int32_t type_road_car_b = 191;
constexpr int32_t class_road = 56;

// Half a turn of an 8-bit angle.
constexpr uint8_t turn_180 = 128;

uint8_t angle8_of(float radians)
{
    Angle8 a;
    a.from_radians(radians);
    return a.value();
}

// The item of a list number; null where the number names none.
Item* item_by_number(int32_t)
{
    return nullptr;
}

} // namespace

Item::~Item()
{
    Item::deinit();
}

void Item::destroy()
{
    Item::deinit();
    GameObject::destroy();
}

void Item::deinit()
{
    set_world(nullptr);
    // An item linked without a world still leaves its sector.
    if (sector_link.sector) {
        sector_link.sector->remove_object(this);
    }
    unload_model();
    dye.reset();
    pickables.reset();
    pickable_count = 0;
    pickables_built = 0;
    pick_groups.reset();
    pick_group_count = 0;
    anim_name.reset();
    stop_sound();
    sound = 0;
    sound_channel = 0;
    if (scene) {
        detach_scene(nullptr);
    }
}

void Item::init(int32_t d)
{
    def_number = d;
    creation_day = game_clock.day;
    model_variant = class_value(0);
    scale = 1.0f;
    effects_suppressed = 0;
    use_effect_flags[0] = use_effect_flags[1] = 0;
}

void Item::init_from_record(const Item& layout_item, const Room& r)
{
    // A fresh copy: whatever this item held goes first.
    Item::deinit();
    kind = 0;
    position = {0.0f, 0.0f, 0.0f};
    angle1 = angle2 = angle3 = scale = 0.0f;
    def_number = number = firm = layout = room_area = floor = room = item_set = 0;
    layout_placed = near_cull = light_number = place = 0;
    occupied_groups = reserved_groups = 0;
    idle_state = current_group = selected_group = 0;
    std::memset(group_stack, 0, sizeof group_stack);
    holder = 0;
    std::memset(spare115, 0, sizeof spare115);
    rect_x1 = rect_x2 = rect_y1 = rect_y2 = creation_day = 0;
    std::memset(spare201, 0, sizeof spare201);
    picked_up = spare210 = cells_marked = 0;
    model_variant = anim_id = 0;
    anim_start = 0;
    model_loaded = model_word236 = model_job_state = hidden = texture_control = 0;
    traffic_value = 0.0f;
    std::memset(emitters, 0, sizeof emitters);
    effects_suppressed = use_effect_flags[0] = use_effect_flags[1] = spare283 = 0;

    def_number = layout_item.def_number;
    room_area = layout_item.room_area;
    float turned = 0.0f;
    r.check_placement_at(layout_item.rect_x1, layout_item.rect_y1, layout_item.rect_x2,
                         layout_item.rect_y2, layout_item.angle1, rect_x1, rect_y1, rect_x2,
                         rect_y2, turned);

    const Floor* f = floor_array.get_as<Floor>(r.floor);
    AngleF a;
    a.set_radians(f ? f->angle : 0.0f);
    AngleF t;
    t.set_radians(turned);
    set_direction(a.add(t).to_radians());

    float ax = 0.0f;
    float ay = 0.0f;
    float bx = 0.0f;
    float by = 0.0f;
    const float c1x = static_cast<float>(rect_x1);
    const float c1y = static_cast<float>(rect_y1);
    const float c2x = static_cast<float>(rect_x2 + 1);
    const float c2y = static_cast<float>(rect_y2 + 1);
    if (f) {
        f->grid_to_world_xz(c1x, c1y, ax, ay);
        f->grid_to_world_xz(c2x, c2y, bx, by);
    } else {
        ax = c1x * Floor::cell_size, ay = c1y * Floor::cell_size;
        bx = c2x * Floor::cell_size, by = c2y * Floor::cell_size;
    }
    set_position((ax + bx) / 2.0f, (ay + by) / 2.0f,
                 layout_item.position.z + (f ? f->height : 0.0f));
    room = r.number;
    floor = r.floor;
}

// ---- placement

void Item::set_position(float x, float y, float z)
{
    position = {x, y, z};
    relocate(x, y, z);
    if (actor) {
        actor->set_position(position);
    }
}

void Item::set_direction(float angle)
{
    angle1 = angle;
    if (actor) {
        actor->set_angle_1(angle);
    }
}

void Item::set_scale(float s)
{
    scale = s;
    if (actor) {
        actor->set_scale(s);
    }
}

void Item::relocate(float x, float y, float z)
{
    GameObject::relocate(x, y, z);
    WorldSector* s = sector_link.sector;
    SceneSector* sc = scene;
    if (world) {
        world->find_sector_at(s, sc, position);
    }
    detach_scene(sc);
    set_sector(s);
    if (should_load() && !firm_of()) {
        load_model();
        return;
    }
    if (should_unload()) {
        unload_model();
        return;
    }
    set_scene(scene_of());
}

void Item::set_world(World* w)
{
    if (w == world) {
        return;
    }
    if (sector_link.sector) {
        sector_link.sector->remove_object(this);
    }
    if (actor && scene) {
        scene->remove_actor(actor);
    }
    world = w;
    for (int32_t i = 0; pickables && i < pickable_count; ++i) {
        if (Item* it = item_by_number(pickables[i].item)) {
            it->set_world(w);
        }
    }
    for (int32_t g = 0; pick_groups && g < pick_group_count; ++g) {
        const PickGroupEntry& e = pick_groups[g];
        for (int32_t i = 0; e.slots && i < e.slot_count; ++i) {
            if (Item* it = item_by_number(e.slots[i].item)) {
                it->set_world(w);
            }
        }
    }
}

void Item::refresh_scene_pos()
{
    if (!world) {
        return;
    }
    WorldSector* s = sector_link.sector;
    SceneSector* sc = scene;
    world->find_sector_at(s, sc, position);
    set_sector(s);
}

void Item::set_sector(WorldSector* s)
{
    if (s && s != sector_link.sector) {
        s->add_object(this);
    }
}

SceneSector* Item::scene_of()
{
    Room* r = room_of();
    if (r && room_area) {
        if (const RoomArea* a = r->find_area(room_area); a && a->scene) {
            return a->scene;
        }
    }
    if (r) {
        if (SceneSector* s = r->get_scene()) {
            return s;
        }
    }
    if (const Floor* f = floor_of(); f && f->scene) {
        return f->scene;
    }
    if (const Firm* m = firm_of(); m && m->scene) {
        return m->scene;
    }
    WorldSector* s = sector_link.sector;
    SceneSector* sc = scene;
    if (world) {
        world->find_sector_at(s, sc, position);
    }
    return sc;
}

void Item::set_scene(SceneSector* s)
{
    if (!s) {
        return;
    }
    scene = s;
    if (actor) {
        s->add_actor(actor);
    }
    set_effects_scene(s);
    on_scene_changed(s);
}

void Item::detach_scene(SceneSector* s)
{
    if (!scene || scene == s) {
        return;
    }
    on_scene_changed(nullptr);
    set_effects_scene(nullptr);
    if (actor) {
        scene->remove_actor(actor);
    }
    scene = nullptr;
}

void Item::set_rect_fields(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    rect_x1 = x1;
    rect_y1 = y1;
    rect_x2 = x2;
    rect_y2 = y2;
}

// ---- state

void Item::set_highlight(bool on)
{
    const uint8_t v = on ? 1 : 0;
    if (v == picked_up) {
        return;
    }
    picked_up = v;
    if (actor) {
        actor->set_alpha(on ? 144 : 255, 0);
    }
}

void Item::set_hidden(bool on)
{
    const int32_t v = on ? 1 : 0;
    if (v == hidden) {
        return;
    }
    hidden = v;
    if (actor) {
        actor->shown = on ? 0 : 1;
    }
}

void Item::enable_effects(bool on)
{
    effects_suppressed = on ? 0 : 1;
}

bool Item::should_load() const
{
    return !holder_exists() && sector_link.sector && sector_link.sector->active && !model_loaded;
}

bool Item::should_unload() const
{
    return !holder_exists() && sector_link.sector && !sector_link.sector->active && model_loaded;
}

bool Item::holder_exists() const
{
    return item_by_number(holder) != nullptr;
}

// ---- culling

int Item::view_distance(const Camera*, float& distance)
{
    distance = near_cull ? object_view_distances.unit_near : object_view_distances.object;
    return 1;
}

bool Item::visible_in_pass(const Camera* camera, int)
{
    if (!camera || !camera->floor_pass || !floor_array.get(pass_floor_number)) {
        return true;
    }
    return type_id() != type_road_car_b && floor_of() != nullptr;
}

// ---- slots with plain defaults

bool Item::is_available()
{
    return !holder_exists();
}

bool Item::type_flag()
{
    return false;
}

void Item::refresh_children()
{
    play_default_anim();
}

// ---- queries

const ItemDef* Item::def() const
{
    return nullptr;
}

int32_t Item::type_id() const
{
    return 0;
}

int32_t Item::class_id() const
{
    return 0;
}

bool Item::is_swing_door_any() const
{
    const int32_t t = type_id();
    return t >= 67 && t <= 75;
}

bool Item::is_saveable() const
{
    const int32_t t = type_id();
    return class_id() != class_road || t == type_road_car || t == type_road_car_b;
}

int Item::not_opposite_to(int32_t n) const
{
    const Item* other = item_by_number(n);
    if (!other) {
        return 0;
    }
    const Angle8 d = Angle8(angle8_of(angle1)).sub(Angle8(angle8_of(other->angle1)));
    return d.value() != turn_180 ? 1 : 0;
}

bool Item::has_use_grid() const
{
    return false;
}

int Item::use_state(int32_t, int32_t) const
{
    return 3;
}

int Item::area_rect(int32_t, int32_t, int32_t&, int32_t&, int32_t&, int32_t&) const
{
    return 1;
}

bool Item::overlaps_item(const Item&) const
{
    return false;
}

bool Item::overlaps_item2(const Item&) const
{
    return false;
}

bool Item::rect_inside(const Item& o) const
{
    return rect_x1 >= o.rect_x1 && rect_y1 >= o.rect_y1 && rect_x2 <= o.rect_x2 &&
           rect_y2 <= o.rect_y2;
}

bool Item::footprint_inside(const Item&) const
{
    return false;
}

Firm* Item::firm_of() const
{
    return firm_array.get_as<Firm>(firm);
}

Floor* Item::floor_of() const
{
    return floor_array.get_as<Floor>(floor);
}

Room* Item::room_of() const
{
    return room_array.get_as<Room>(room);
}

Layout* Item::layout_of() const
{
    return layout_array.get_as<Layout>(layout);
}

// ---- save and load

int Item::save(File&)
{
    return 1;
}

int Item::load(File&)
{
    return 1;
}
