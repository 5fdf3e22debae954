/*
 * Keeps an item's sector, scene, actor and pickables in step with its place in the game. A move
 * stores the position first, looks up the sector and scene there, and then loads the model,
 * unloads it or joins the scene. Links to rooms, floors, firms and other items are list numbers
 * resolved at each use, so a number that names nothing reads as none. Geometry questions are
 * answered from the cell rect or the definition's footprint. Saving writes a fixed-size body and
 * then the optional blocks it flags, and loading must follow the same order.
 */
#include "items/Item.h"

#include "en/GameClock.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/SceneSector.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/Angle8.h"
#include "ilib/AngleF.h"
#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemGrid.h"
#include "items/ItemPickGroup.h"
#include "items/ItemTables.h"
#include "items/UsageRecord.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t type_road_car = 189;
constexpr int32_t type_road_car_b = 191;
constexpr int32_t class_road = 56;

constexpr uint8_t turn_0 = ItemDef::dir_0;
constexpr uint8_t turn_90 = ItemDef::dir_90;
constexpr uint8_t turn_180 = ItemDef::dir_180;
constexpr uint8_t turn_270 = ItemDef::dir_270;

// Directions are compared as byte angles, so that a float direction can be tested for equality
// with the quarter-turn constants.
uint8_t angle8_of(float radians)
{
    Angle8 a;
    a.from_radians(radians);
    return a.value();
}

// The definition's use grid; null when it names none.
const ItemGridDef* grid_of(const ItemDef* d)
{
    return d ? item_grid_res.row(d->grid_row) : nullptr;
}

// The item of a list number; null where the number names none.
Item* item_by_number(int32_t n)
{
    return item_array.get(n);
}

} // namespace

// A derived class must have released its own things by now: only this class's deinit can still run
// here.
Item::~Item()
{
    Item::deinit();
}

void Item::destroy()
{
    Item::deinit();
    GameObject::destroy();
}

// Runs a second time from the destructor when destroy came first, so each step has to accept an
// item that is already emptied.
void Item::deinit()
{
    // This goes first because it needs what the later steps release: the actor and scene to part
    // them, and the pickable lists to pass the change on.
    set_world(nullptr);
    // An item linked without a world still leaves its sector.
    if (sector_link.sector) {
        // set_world returns at once when the world is already null, so the link needs this check
        // of its own.
        sector_link.sector->remove_object(this);
    }
    unload_model();
    itemdye_release();
    itempick_release();
    PickableItemGroup::release(*this);
    anim_name.reset();
    stop_sound();
    sound = 0;
    sound_channel = 0;
    silent_def = no_def;
    if (scene) {
        // With null as the scene to keep, the present scene is left whatever it is.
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
    itempick_init();
    PickableItemGroup::init(*this);
}

// Makes this item the copy in room r of an item of the room's layout. Only the definition, room
// area, rect, angle and height come from the layout item; all else starts from zero. The number
// and firm are still 0 afterwards, so they are the caller's to set.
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
    picked_up = cells_reserved = cells_marked = 0;
    model_variant = anim_id = 0;
    anim_start = 0;
    model_loaded = model_word236 = model_job_state = hidden = texture_control = 0;
    texture_control_name[0] = 0;
    traffic_value = 0.0f;
    std::memset(emitters, 0, sizeof emitters);
    effects_suppressed = use_effect_flags[0] = use_effect_flags[1] = spare283 = 0;

    def_number = layout_item.def_number;
    room_area = layout_item.room_area;
    float turned = 0.0f;
    // The rect goes straight into this item's fields in floor cells; the angle comes back apart,
    // because the floor's own direction has still to be added.
    r.layout_to_floor(layout_item.rect_x1, layout_item.rect_y1, layout_item.rect_x2,
                      layout_item.rect_y2, layout_item.angle1, rect_x1, rect_y1, rect_x2, rect_y2,
                      turned);

    const Floor* f = floor_list.get(r.floor);
    AngleF a;
    a.set_radians(f ? f->direction : 0.0f);
    AngleF t;
    t.set_radians(turned);
    set_direction(a.add(t).to_radians());

    float ax = 0.0f;
    float ay = 0.0f;
    float bx = 0.0f;
    float by = 0.0f;
    const float c1x = static_cast<float>(rect_x1);
    const float c1y = static_cast<float>(rect_y1);
    // The rect's last cell is inclusive, so the far corner lies one cell further: cells 3 to 4
    // span the grid points 3 to 5, with the centre at 4.
    const float c2x = static_cast<float>(rect_x2 + 1);
    const float c2y = static_cast<float>(rect_y2 + 1);
    if (f) {
        f->grid_point_to_world(c1x, c1y, ax, ay);
        f->grid_point_to_world(c2x, c2y, bx, by);
    } else {
        // Without a floor the grid is taken to start at the world's origin, unturned.
        ax = c1x * Floor::cell_size, ay = c1y * Floor::cell_size;
        bx = c2x * Floor::cell_size, by = c2y * Floor::cell_size;
    }
    set_position((ax + bx) / 2.0f, (ay + by) / 2.0f,
                 layout_item.position.z + (f ? f->position.z : 0.0f));
    // The room and floor are entered only now, so the set_position above ran with both at 0.
    room = r.number;
    floor = r.floor;
}

// ---- placement

void Item::set_position(float x, float y, float z)
{
    // The position is stored before relocate, whose sector lookup reads this field and not the
    // arguments.
    position = {x, y, z};
    relocate(x, y, z);
    // Tested only after relocate, since that may load or unload the model.
    if (actor) {
        actor->set_position(position);
    }
    itempick_replace_all();
    PickableItemGroup::replace_all(*this);
}

void Item::set_direction(float angle)
{
    angle1 = angle;
    if (actor) {
        actor->set_angle_1(angle);
    }
    // A turn calls for the pickables to be placed again just as a move does; a change of scale
    // does not do so.
    itempick_replace_all();
    PickableItemGroup::replace_all(*this);
}

void Item::set_scale(float s)
{
    scale = s;
    if (actor) {
        actor->set_scale(s);
    }
}

// Brings sector, scene and model into line with the stored position. Exactly one of three things
// ends it: the model is loaded, it is unloaded, or the item joins the scene that scene_of picks.
void Item::relocate(float x, float y, float z)
{
    GameObject::relocate(x, y, z);
    // The lookup starts from the present sector and scene, and without a world these simply stand.
    WorldSector* s = sector_link.sector;
    SceneSector* sc = scene;
    if (world) {
        world->find_sector_at(s, sc, position);
    }
    // An item whose scene comes from its room or floor may differ from the one looked up here. It
    // is then detached and put back by set_scene at the end.
    detach_scene(sc);
    set_sector(s);
    // An item of a firm is not loaded by a move; it goes on to the scene step with or without a
    // model.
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

// Takes the item and everything it carries to another world. It leaves the old sector but joins no
// new one; that happens at the next relocate or refresh_scene_pos.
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
    // Set before the pickables are visited, so a chain of items that led back here would stop at
    // the comparison above instead of recursing for ever.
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

// Renews the sector alone: the scene found by the lookup is dropped and the item's own scene stays
// as it is.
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

// Null is ignored, so an item moved to where no sector is found keeps its last one.
void Item::set_sector(WorldSector* s)
{
    if (s && s != sector_link.sector) {
        s->add_object(this);
    }
}

// Picks the scene from the narrowest place to the widest: room area, room, floor, firm exterior,
// then the world at the item's position. A place that has no sector passes the question on, and
// without a world the present scene is the answer.
SceneSector* Item::scene_of()
{
    Room* r = room_of();
    if (r && room_area) {
        if (const RoomArea* a = r->find_area(room_area); a && a->sector) {
            return a->sector;
        }
    }
    if (r) {
        if (SceneSector* s = r->get_scene()) {
            return s;
        }
    }
    if (const Floor* f = floor_of(); f && f->sector) {
        return f->sector;
    }
    if (const Firm* m = firm_of(); m && m->exterior_sector) {
        return m->exterior_sector;
    }
    WorldSector* s = sector_link.sector;
    SceneSector* sc = scene;
    if (world) {
        world->find_sector_at(s, sc, position);
    }
    return sc;
}

// Null does nothing here; leaving a scene is the work of detach_scene. The same scene again is not
// skipped, so an actor made since the last call still gets into it.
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

// The argument is the scene to keep, not the one to leave: nothing happens when the item is
// already in it.
void Item::detach_scene(SceneSector* s)
{
    if (!scene || scene == s) {
        return;
    }
    // The order is the reverse of set_scene's: the hook and the effects are told while the scene
    // field still holds the old scene, then the actor goes.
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
    // Without an actor only the flag changes, and a later call with the same value returns here
    // without touching an actor made meanwhile.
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

// Together with should_unload this compares the sector's activity with the model's state, so at
// most one of the two holds. A held item, or one in no sector, is neither loaded nor unloaded by
// them.
bool Item::should_load() const
{
    return !holder_exists() && sector_link.sector && sector_link.sector->is_active() &&
           !model_loaded;
}

bool Item::should_unload() const
{
    return !holder_exists() && sector_link.sector && !sector_link.sector->is_active() &&
           model_loaded;
}

// A holder number whose item is gone counts as no holder, so the number need not be cleared for
// the item to become available.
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
    // Outside a floor pass, or when the pass names no existing floor, nothing is held back.
    if (!camera || !camera->floor_pass || !floor_list.get(pass_floor_number)) {
        return true;
    }
    // In a floor pass an item needs a floor, but not the floor of the pass: the two are not
    // compared here.
    return type_id() != type_road_car_b && floor_of() != nullptr;
}

// ---- slots with plain defaults

bool Item::is_available()
{
    return !holder_exists();
}

bool Item::type_flag()
{
    return item_res.is_standing_item(def_number);
}

void Item::refresh_children()
{
    itempick_refresh_all();
    PickableItemGroup::refresh_all(*this);
    play_default_anim();
}

// ---- queries

const ItemDef* Item::def() const
{
    return item_res.row(def_number);
}

// An unknown definition gives 0, here and in class_id, so comparisons with a real type or class
// fail without a null check by the caller.
int32_t Item::type_id() const
{
    const ItemDef* d = def();
    return d ? d->type_id : 0;
}

int32_t Item::class_id() const
{
    const ItemDef* d = def();
    return d ? d->class_id : 0;
}

bool Item::is_swing_door_any() const
{
    const int32_t t = type_id();
    return t >= 67 && t <= 75;
}

bool Item::is_saveable() const
{
    if (ghost)
        return false;
    const int32_t t = type_id();
    // Items of class 56 stay out of the save except types 189 and 191. An item without a
    // definition has class 0 and so passes.
    return class_id() != class_road || t == type_road_car || t == type_road_car_b;
}

int Item::not_opposite_to(int32_t n) const
{
    const Item* other = item_by_number(n);
    if (!other) {
        return 0;
    }
    // Only an exact half turn in byte angles counts as opposite: directions 0 and 180 degrees give
    // 0, while 0 and 90 give 1. A missing item also gives 0.
    const Angle8 d = Angle8(angle8_of(angle1)).sub(Angle8(angle8_of(other->angle1)));
    return d.value() != turn_180 ? 1 : 0;
}

bool Item::has_use_grid() const
{
    return grid_of(def()) != nullptr;
}

// Looks up a floor cell in the definition's use grid by turning it back into the item's own frame.
// The cell is not checked against the rect first, so one outside it reaches the grid as a negative
// or too large index.
int Item::use_state(int32_t x, int32_t y) const
{
    const ItemGridDef* grid = grid_of(def());
    if (!grid) {
        return 3;
    }
    const Floor* f = floor_of();
    // The rect is in floor cells, so only the direction relative to the floor matters, not the one
    // in the world.
    const Angle8 rel = Angle8(angle8_of(angle1)).sub(Angle8(f ? angle8_of(f->direction) : 0));
    int32_t u = 0;
    int32_t v = 0;
    switch (rel.value()) {
    case turn_0:
        u = x - rect_x1, v = y - rect_y1;
        break;
    case turn_90:
        // For a rect of x 10 to 12 and y 5 to 6, cell (12, 5) becomes (0, 0) and cell (10, 6)
        // becomes (1, 2): the grid's u runs along the floor's y.
        u = y - rect_y1, v = rect_x2 - x;
        break;
    case turn_180:
        u = rect_x2 - x, v = rect_y2 - y;
        break;
    case turn_270:
        u = rect_y2 - y, v = x - rect_x1;
        break;
    // Any other angle leaves (0, 0), so each cell of the item then reads the grid's first entry.
    default:
        break;
    }
    return grid->cell(u, v);
}

// Gives restricted area n as inclusive cells of the floor asked for, which need not be the item's
// own. The four outputs are written only when 1 is returned.
int Item::area_rect(int32_t n, int32_t floor_number, int32_t& x1, int32_t& y1, int32_t& x2,
                    int32_t& y2) const
{
    const ItemDef* d = def();
    if (!d) {
        return 0;
    }
    const ItemRestrictAreas& areas = d->restrict_areas();
    if (n < 0 || n >= areas.count() || !areas.x1 || !areas.y1 || !areas.x2 || !areas.y2) {
        return 0;
    }
    const float ax1 = areas.x1[n];
    const float ay1 = areas.y1[n];
    const float ax2 = areas.x2[n];
    const float ay2 = areas.y2[n];
    float cx = position.x;
    float cy = position.y;
    // An item of a layout that is not yet placed has its centre taken from the rect: cells 3 to 4
    // give (3 + 4 + 1) / 2 = 4 cells from the origin.
    if (layout_of() && !layout_placed) {
        cx = static_cast<float>(rect_x1 + rect_x2 + 1) * Floor::cell_size / 2.0f;
        cy = static_cast<float>(rect_y1 + rect_y2 + 1) * Floor::cell_size / 2.0f;
    }
    // Corners stay at the centre for a direction off the quarter turns.
    float px = cx;
    float py = cy;
    float qx = cx;
    float qy = cy;
    switch (angle8_of(angle1)) {
    case turn_0:
        px = cx + ax1, py = cy + ay1, qx = cx + ax2, qy = cy + ay2;
        break;
    case turn_90:
        // A quarter turn maps (x, y) to (-y, x), so the area's far y edge becomes the near x edge.
        // An area from (0, 0) to (64, 32) then spans x -32 to 0 and y 0 to 64 about the centre.
        px = cx - ay2, py = cy + ax1, qx = cx - ay1, qy = cy + ax2;
        break;
    case turn_180:
        px = cx - ax2, py = cy - ay2, qx = cx - ax1, qy = cy - ay1;
        break;
    case turn_270:
        px = cx + ay1, py = cy - ax2, qx = cx + ay2, qy = cy - ax1;
        break;
    default:
        break;
    }
    int32_t gx1 = 0;
    int32_t gy1 = 0;
    int32_t gx2 = 0;
    int32_t gy2 = 0;
    if (const Floor* f = floor_list.get(floor_number)) {
        f->world_to_grid(px, py, gx1, gy1);
        f->world_to_grid(qx, qy, gx2, gy2);
    } else {
        // Rounded down before the cast, which alone would round towards zero: -0.5 cells must give
        // cell -1, not 0.
        gx1 = static_cast<int32_t>(std::floor(px / Floor::cell_size));
        gy1 = static_cast<int32_t>(std::floor(py / Floor::cell_size));
        gx2 = static_cast<int32_t>(std::floor(qx / Floor::cell_size));
        gy2 = static_cast<int32_t>(std::floor(qy / Floor::cell_size));
    }
    // The corners are sorted again because a turned floor can swap them.
    x1 = std::min(gx1, gx2);
    y1 = std::min(gy1, gy2);
    // The far corner is a cell boundary, so the last cell is one less: boundaries 3 and 5 give
    // cells 3 to 4. When both corners stayed at the centre, the last cell comes before the first
    // and the rect is empty.
    x2 = std::max(gx1, gx2) - 1;
    y2 = std::max(gy1, gy2) - 1;
    return 1;
}

namespace {

// Half the footprint along x and y at the item's own direction.
bool half_extents(const Item& item, float& hx, float& hy)
{
    const ItemDef* d = item.def();
    if (!d) {
        return false;
    }
    const uint8_t dir = angle8_of(item.angle1);
    hx = d->extent_x(dir, 1.0f) * 16.0f;
    hy = d->extent_y(dir, 1.0f) * 16.0f;
    return true;
}

// The lower bound of one range lies within the other.
bool ranges_meet(float lo_a, float hi_a, float lo_b, float hi_b)
{
    // Both tests are needed, as either range may start first or contain the other. Bounds that
    // touch count as meeting: 0 to 2 meets 2 to 5.
    return (lo_a >= lo_b && lo_a <= hi_b) || (lo_b >= lo_a && lo_b <= hi_a);
}

} // namespace

// Compares the footprints on the ground only, without height. An item without a definition
// overlaps nothing.
bool Item::overlaps_item(const Item& o) const
{
    constexpr float margin = 0.1f;
    float ax = 0.0f;
    float ay = 0.0f;
    float bx = 0.0f;
    float by = 0.0f;
    if (!half_extents(*this, ax, ay) || !half_extents(o, bx, by)) {
        return false;
    }
    // The margin draws in each side, so that neighbours edge to edge do not overlap: with half
    // widths of 16 and centres 32 apart, one ends at 15.9 and the other starts at 16.1.
    if (!ranges_meet(position.y - ay + margin, position.y + ay - margin, o.position.y - by + margin,
                     o.position.y + by - margin)) {
        return false;
    }
    return ranges_meet(position.x - ax + margin, position.x + ax - margin,
                       o.position.x - bx + margin, o.position.x + bx - margin);
}

bool Item::overlaps_item2(const Item& o) const
{
    if (!overlaps_item(o)) {
        return false;
    }
    // Neither definition can be null here, since overlaps_item has already refused items without
    // one.
    const ItemDef* a = def();
    const ItemDef* b = o.def();
    return ranges_meet(a->box[2], a->box[5], b->box[2], b->box[5]);
}

// Equal rects count as inside. The floors are not compared, so the answer means something only for
// rects of one grid.
bool Item::rect_inside(const Item& o) const
{
    return rect_x1 >= o.rect_x1 && rect_y1 >= o.rect_y1 && rect_x2 <= o.rect_x2 &&
           rect_y2 <= o.rect_y2;
}

// The same question as rect_inside, asked of world positions and definitions, so it does not need
// the rects to be set. There is no margin, and equal footprints pass.
bool Item::footprint_inside(const Item& o) const
{
    float ax = 0.0f;
    float ay = 0.0f;
    float bx = 0.0f;
    float by = 0.0f;
    if (!half_extents(*this, ax, ay) || !half_extents(o, bx, by)) {
        return false;
    }
    return position.x - ax >= o.position.x - bx && position.x + ax <= o.position.x + bx &&
           position.y - ay >= o.position.y - by && position.y + ay <= o.position.y + by;
}

Firm* Item::firm_of() const
{
    return firm_list.get(firm);
}

Floor* Item::floor_of() const
{
    return floor_list.get(floor);
}

Room* Item::room_of() const
{
    return room_list.get(room);
}

Layout* Item::layout_of() const
{
    return layout_list.get(layout);
}

// ---- save and load

namespace {

// Body offsets of the fields the save touches by name.
namespace at {
// These must agree with the order and widths of the puts in save: the two 16-bit counts start at
// 103, so the pickables word falls at 107 and the groups word at 111.
constexpr int dye = 94;
constexpr int pickable_count = 103;
constexpr int pickables = 107;
constexpr int groups = 111;
constexpr int anim_name = 228;
} // namespace at

constexpr int group_entry_size = 8;

// Whether the body's pointer word at the offset says a block follows.
bool word_at_flag(const uint8_t* body, int offset)
{
    uint32_t w = 0;
    // Copied byte by byte because offsets such as 107 are not aligned for a 32-bit read.
    std::memcpy(&w, body + offset, sizeof w);
    return w != 0;
}

// Packs and unpacks the body field by field, little-endian as the file.
class BodyCursor
{
public:
    // The cursor does not know the buffer's size, so the widths of all puts, gets and skips must
    // stay within it.
    explicit BodyCursor(uint8_t* bytes) : bytes_(bytes) {}
    int offset() const { return pos_; }

    template <class T> void put(const T& v)
    {
        std::memcpy(bytes_ + pos_, &v, sizeof v);
        pos_ += static_cast<int>(sizeof v);
    }
    template <class T> void get(T& v)
    {
        std::memcpy(&v, bytes_ + pos_, sizeof v);
        pos_ += static_cast<int>(sizeof v);
    }
    // A pointer word: only whether a block follows.
    void put_flag(bool set) { put(static_cast<uint32_t>(set ? 1 : 0)); }
    bool get_flag()
    {
        uint32_t w = 0;
        get(w);
        return w != 0;
    }
    void skip(int n) { pos_ += n; }

private:
    uint8_t* bytes_;
    int pos_ = 0;
};

} // namespace

int Item::save_empty_block(File& file)
{
    const uint8_t none = 0;
    return file.write(&none, 0) ? 1 : 0;
}

int Item::load_empty_block(File& file)
{
    uint8_t none = 0;
    return file.read(&none, 0) ? 1 : 0;
}

// Pointers cannot be saved, so each becomes a word saying whether its block follows. The blocks
// come after the body in a fixed order: dye, pickables, group entries, the slots of each group,
// animation name. The first write that fails ends the save with 0.
int Item::save(File& file)
{
    // Zeroed at the start, so the stretches passed over with skip are written as zeros.
    uint8_t body[body_size] = {};
    BodyCursor c(body);
    c.put(kind);
    c.put(position.x), c.put(position.y), c.put(position.z);
    c.put(angle1), c.put(angle2), c.put(angle3), c.put(scale);
    c.put(def_number), c.put(number), c.put(firm), c.put(layout), c.put(room_area);
    c.put(floor), c.put(room), c.put(item_set), c.put(layout_placed), c.put(near_cull);
    // The run-time words a load clears are written as a load leaves them
    // (light number, the words at 201, the model job, the effects), so that
    // a game saves the same bytes whatever its models and lights are doing.
    c.put(int32_t{0}), c.put(place), c.put(occupied_groups), c.put(reserved_groups);
    c.put(idle_state), c.put(current_group), c.put(group_stack), c.put(selected_group);
    c.put_flag(dye != nullptr);
    c.put(holder), c.put(pickables_built);
    // A count is taken only when its array exists, so that the count and the block word cannot
    // disagree.
    const uint16_t pcount = pickables ? pickable_count : 0;
    const uint16_t gcount = pick_groups ? pick_group_count : 0;
    c.put(pcount), c.put(gcount);
    c.put_flag(pcount > 0), c.put_flag(gcount > 0);
    c.put(spare115);
    c.put(rect_x1), c.put(rect_x2), c.put(rect_y1), c.put(rect_y2), c.put(creation_day);
    c.skip(sizeof spare201);
    c.put(picked_up), c.put(cells_reserved), c.put(cells_marked);
    c.put_flag(false); // the actor is rebuilt
    c.put(model_variant), c.put(anim_id), c.put(anim_start);
    c.put_flag(anim_name != nullptr);
    c.skip(3 * 4); // the model job
    c.put(hidden);
    c.put(texture_control), c.put(traffic_value);
    c.skip(sizeof emitters);
    c.put(effects_suppressed), c.put(use_effect_flags), c.put(spare283);
    c.put(sound), c.put(sound_channel);
    // World, sector, scene and the sector links are rebuilt on placing.
    for (int i = 0; i < 5; ++i) {
        c.put_flag(false);
    }
    // load stops before the five link words and this one, so they only fill the body to its size.
    c.put(sector_list);
    if (!file.write(body, body_size)) {
        return 0;
    }
    if (dye && !file.write(dye.get(), sizeof(ItemDyeRecord))) {
        return 0;
    }
    // Entries go out as they lie in memory, so a change to PickableEntry changes the save format.
    if (pcount > 0 &&
        !file.write(pickables.get(), int32_t(pcount) * int32_t(sizeof(PickableEntry)))) {
        return 0;
    }
    if (gcount > 0) {
        // Group entries own their slots through a pointer and cannot be written as they are, so
        // each is packed into eight bytes first.
        auto entries = std::make_unique<uint8_t[]>(size_t(gcount) * group_entry_size);
        for (int32_t g = 0; g < gcount; ++g) {
            const PickGroupEntry& e = pick_groups[g];
            BodyCursor ec(entries.get() + g * group_entry_size);
            ec.put(e.holder_def), ec.put(e.group), ec.put(e.slot_count);
            ec.put_flag(e.slots != nullptr);
        }
        if (!file.write(entries.get(), int32_t(gcount) * group_entry_size)) {
            return 0;
        }
        // The slots follow only after all the entries, which is why load also needs two passes
        // over the groups.
        for (int32_t g = 0; g < gcount; ++g) {
            const PickGroupEntry& e = pick_groups[g];
            if (e.slots && !file.write(e.slots.get(),
                                       int32_t(e.slot_count) * int32_t(sizeof(PickableEntry)))) {
                return 0;
            }
        }
    }
    if (anim_name && !file.write(anim_name.get(), anim_name_size)) {
        return 0;
    }
    return 1;
}

int Item::load(File& file)
{
    // Everything is read first and taken only once all of it has come, so
    // a failed read leaves the item as it was.
    uint8_t body[body_size] = {};
    if (!file.read(body, body_size)) {
        return 0;
    }
    BodyCursor c(body);
    // This first cursor fetches only the counts, which are needed to read the blocks; the fields
    // are unpacked by a second one below.
    c.skip(at::pickable_count);
    uint16_t pcount = 0;
    uint16_t gcount = 0;
    c.get(pcount), c.get(gcount);
    // No definition lists more than 32 pickables or groups, and no group
    // more than 32 slots: larger counts are not a record this game wrote.
    if ((word_at_flag(body, at::pickables) && pcount > ItemDef::max_pickables) ||
        (word_at_flag(body, at::groups) && gcount > ItemDef::max_pickables)) {
        return 0;
    }
    uint32_t w = 0;
    auto word_at = [&](int offset) {
        std::memcpy(&w, body + offset, sizeof w);
        return w != 0;
    };

    std::unique_ptr<ItemDyeRecord> new_dye;
    if (word_at(at::dye)) {
        new_dye = std::make_unique<ItemDyeRecord>();
        if (!file.read(new_dye.get(), sizeof(ItemDyeRecord))) {
            return 0;
        }
    }
    std::unique_ptr<PickableEntry[]> new_pickables;
    if (word_at(at::pickables) && pcount > 0) {
        new_pickables = std::make_unique<PickableEntry[]>(pcount);
        if (!file.read(new_pickables.get(), int32_t(pcount) * int32_t(sizeof(PickableEntry)))) {
            return 0;
        }
    } else {
        pcount = 0;
    }
    std::unique_ptr<PickGroupEntry[]> new_groups;
    if (word_at(at::groups) && gcount > 0) {
        auto entries = std::make_unique<uint8_t[]>(size_t(gcount) * group_entry_size);
        if (!file.read(entries.get(), int32_t(gcount) * group_entry_size)) {
            return 0;
        }
        new_groups = std::make_unique<PickGroupEntry[]>(gcount);
        for (int32_t g = 0; g < gcount; ++g) {
            PickGroupEntry& e = new_groups[g];
            BodyCursor ec(entries.get() + g * group_entry_size);
            ec.get(e.holder_def), ec.get(e.group), ec.get(e.slot_count);
            // Checked before the slots are allocated, so a bad count costs no memory.
            if (e.slot_count > PickableGroupRow::max_slots) {
                return 0;
            }
            // Without the flag the slot count is kept while slots stays null, so users of a group
            // have to test the pointer, as set_world does.
            if (ec.get_flag() && e.slot_count > 0) {
                e.slots = std::make_unique<PickableEntry[]>(e.slot_count);
            }
        }
        for (int32_t g = 0; g < gcount; ++g) {
            PickGroupEntry& e = new_groups[g];
            if (e.slots &&
                !file.read(e.slots.get(), int32_t(e.slot_count) * int32_t(sizeof(PickableEntry)))) {
                return 0;
            }
        }
    } else {
        gcount = 0;
    }
    std::unique_ptr<char[]> new_name;
    if (word_at(at::anim_name)) {
        new_name = std::make_unique<char[]>(anim_name_size);
        if (!file.read(new_name.get(), anim_name_size)) {
            return 0;
        }
        // Ends the name within its buffer even when the file filled every byte.
        new_name[anim_name_size - 1] = 0;
    }

    // The run-time fields (actor, model job, light, emitters, world,
    // sector, scene and links) stay as this item has them: the saved ones
    // named objects of the game that was saved.
    BodyCursor r(body);
    // From here on nothing can fail. Each field is taken or skipped in save's order and width; one
    // mismatch would shift all that follow.
    r.get(kind);
    r.get(position.x), r.get(position.y), r.get(position.z);
    r.get(angle1), r.get(angle2), r.get(angle3), r.get(scale);
    r.get(def_number), r.get(number), r.get(firm), r.get(layout), r.get(room_area);
    r.get(floor), r.get(room), r.get(item_set), r.get(layout_placed), r.get(near_cull);
    r.skip(4); // light number
    r.get(place), r.get(occupied_groups), r.get(reserved_groups);
    r.get(idle_state), r.get(current_group), r.get(group_stack), r.get(selected_group);
    r.skip(4); // dye word
    r.get(holder), r.get(pickables_built);
    r.skip(2 + 2 + 4 + 4); // counts and block words
    r.get(spare115);
    r.get(rect_x1), r.get(rect_x2), r.get(rect_y1), r.get(rect_y2), r.get(creation_day);
    r.skip(sizeof spare201);
    // The saved bytes are passed over and the field is cleared, in keeping with the zeros that
    // save writes there.
    std::memset(spare201, 0, sizeof spare201);
    r.get(picked_up), r.get(cells_reserved), r.get(cells_marked);
    r.skip(4); // actor
    r.get(model_variant), r.get(anim_id), r.get(anim_start);
    r.skip(4 + 4 + 4 + 4); // name word, model job words
    r.get(hidden), r.get(texture_control), r.get(traffic_value);
    r.skip(sizeof emitters);
    r.get(effects_suppressed), r.get(use_effect_flags), r.get(spare283);
    r.get(sound), r.get(sound_channel);

    // Assigning the new blocks frees those the item held before, and a block absent from the file
    // leaves null with a count of 0.
    dye = std::move(new_dye);
    pickables = std::move(new_pickables);
    pickable_count = pcount;
    pick_groups = std::move(new_groups);
    pick_group_count = gcount;
    anim_name = std::move(new_name);
    return 1;
}

int32_t Item::usage_weight()
{
    const UsageRecord* r = linked_object();
    // No linked record, or a negative count, weighs 0.
    return r ? std::max(r->daily_users[0], 0) : 0;
}
