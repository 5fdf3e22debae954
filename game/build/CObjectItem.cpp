/*
 * Carries a ghost item under the mouse and turns a click into a placed or moved item. set_type
 * builds the ghost, follow_mouse finds a point for move_to, and handle_click passes the answer of
 * can_place on to place. Copies in group hold positions relative to their anchor, so code that
 * needs them in the world goes through with_copies_in_world. moved decides between moving and
 * adding, area and layout between a room and the open floor. set_by_code runs deinit before
 * building a new ghost, so that lifted items are put back first.
 */
#include "build/CObjectItem.h"

#include "build/BuildScene.h"

#include "dialog/DialogManager.h"
#include "en/Input.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Game.h"
#include "ilib/Angle8.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "tables/FirmDefTables.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float pi = 3.14159265358979f;
constexpr float structure_box = 5000.0f;

// Where a copy hung on the ghost stands in the world.
void copy_world_place(const Item& ghost, const Item& copy, D3DVECTOR& pos, float& dir)
{
    // Turns the copy's offset by the ghost's angle and adds the ghost's position, the reverse of
    // what add_copy does. With the ghost at 90 degrees an offset of (0, -100) becomes (100, 0).
    Angle8 a;
    a.from_radians(ghost.angle1);
    const float c = a.cos(), s = a.sin();
    pos = {ghost.position.x + c * copy.position.x - s * copy.position.y,
           ghost.position.y + s * copy.position.x + c * copy.position.y,
           ghost.position.z + copy.position.z};
    dir = ghost.angle1 + copy.angle1;
}

} // namespace

CObjectItem::~CObjectItem()
{
    // During destruction a derived deinit is no longer reached from here, so a derived cursor has
    // to clean up in its own destructor. This call then finds the ghost and group already gone.
    CObjectItem::deinit();
}

Item* CObjectItem::ghost_item() const
{
    return dynamic_cast<Item*>(ghost);
}

void CObjectItem::leave_sector(const SceneSector* s)
{
    auto let_go = [s](Item* it) {
        if (it && it->scene == s)
            it->detach_scene(nullptr);
    };
    let_go(ghost_item());
    if (const auto* set = dynamic_cast<const ItemSet*>(ghost))
        for (const int32_t n : set->items)
            let_go(item_array.get(n));
    for (auto& c : group)
        let_go(c.get());
}

// Takes half a turn off the heading, then snaps to the nearest right angle. A heading of 280
// degrees leaves 100, which lies between 45 and 135 and gives 90. From 315 up no branch matches
// and q stays 0.
float CObjectItem::facing_for_camera(float heading)
{
    Angle8 a;
    a.from_radians(heading - pi);
    const int32_t d = static_cast<int32_t>(a.to_degrees());
    int32_t q = 0;
    if (d < 45)
        q = 0;
    else if (d < 135)
        q = 90;
    else if (d < 225)
        q = 180;
    else if (d < 315)
        q = 270;
    return static_cast<float>(q) * 0.017453292f;
}

void CObjectItem::deinit()
{
    // Lifted items go back first, while group_sources still names them; drop_copies empties it.
    // The copies are let go before the ghost is deleted, since they hang on its frame.
    Floor* fl = floor_record();
    if (Item* m = item_array.get(moved); m && fl) {
        // What was lifted is placed again wherever it now stands.
        Layout* l = layout_list.get(layout);
        auto put_back = [&](Item& it) {
            if (l)
                l->put_down_item(it);
            else
                fl->put_down_item(it);
        };
        put_back(*m);
        for (int32_t src : group_sources)
            if (Item* it = item_array.get(src))
                put_back(*it);
        // Cleared so that a second deinit, such as the one from the destructor, does not put the
        // items down again.
        moved = 0;
    }
    drop_copies();
    if (ghost) {
        delete ghost;
        ghost = nullptr;
    }
    CObject::deinit();
}

// group and group_sources run in step by index, so they are emptied together. Frames are unhooked
// first, because clearing group destroys the copies.
void CObjectItem::drop_copies()
{
    for (auto& c : group)
        if (c && c->actor)
            if (Frame* f = c->actor->get_frame(); f && f->parent)
                f->set_parent(nullptr);
    group.clear();
    group_sources.clear();
    group_capacity = 0;
}

void CObjectItem::set_floor(int32_t f)
{
    floor = f;
    if (Item* g = ghost_item())
        g->floor = f;
    for (auto& c : group)
        c->floor = f;
}

void CObjectItem::set_area(int32_t a)
{
    area = a;
    if (Item* g = ghost_item())
        g->room_area = a;
    for (auto& c : group)
        c->room_area = a;
}

void CObjectItem::set_tag(int32_t tag)
{
    if (Item* g = ghost_item())
        g->room = tag;
    for (auto& c : group)
        c->room = tag;
}

void CObjectItem::set_by_code(World* world, const char* code)
{
    deinit();
    const int32_t def = code ? item_res.find(code) : 0;
    if (def)
        set_type(def, world);
}

void CObjectItem::set_type(int32_t def, World* world)
{
    const ItemDef* d = item_res.row(def);
    if (!d)
        return;
    Item* g = ItemArray::create_item(def);
    if (!g)
        return;
    g->init(def);
    g->enable_effects(false);
    g->set_world(world);
    const float sx = d->box[3], sy = d->box[4]; // the record is packed
    create_footprint((sx > sy ? sx : sy) / 2.0f);
    set_ghost(g);
    float heading = pi;
    if (const CamMan* cam = world_view.camera(world_view.current_view())) {
        CameraView t{};
        cam->get_target_state(t);
        heading = t.heading;
    }
    set_angles(facing_for_camera(heading), get_angle2(), get_angle3());
}

// Adds one entry to both vectors, keeping them the same length. Room grows in steps of group_grow:
// the first copy reserves 8 places, the ninth 16. add_copy replaces the Item made here at once.
Item* CObjectItem::new_item()
{
    if (group_count() >= group_capacity) {
        group_capacity += group_grow;
        group.reserve(static_cast<size_t>(group_capacity));
        group_sources.reserve(static_cast<size_t>(group_capacity));
    }
    group.push_back(std::make_unique<Item>());
    group_sources.push_back(0);
    return group.back().get();
}

void CObjectItem::add_relative_item(Item& r, Item& o)
{
    // A copy in a layout's room stands for its design item.
    const bool in_layout = layout_list.get(r.layout) && r.class_id() != carrier_class;
    add_copy(r, o, in_layout ? o.layout_placed : o.number, ghost_item());
}

Item* CObjectItem::add_copy(Item& r, Item& o, int32_t source, const Item* anchor)
{
    const Floor* rf = floor_list.get(r.floor);
    Item* made = ItemArray::create_item(o.def_number);
    if (!made)
        return nullptr;
    new_item();
    group.back().reset(made);
    Item& c = *made;
    c.init(o.def_number);
    c.set_world(world_array.current);
    // The offset is turned back by the reference's angle, so it holds whichever way the ghost
    // faces later. With the reference at 90 degrees, an item 100 further along x gets the offset
    // (0, -100).
    const float dx = o.position.x - r.position.x, dy = o.position.y - r.position.y;
    const float dz = o.position.z - r.position.z;
    Angle8 a;
    a.from_radians(-r.angle1);
    const float cs = a.cos(), sn = a.sin();
    c.room_area = r.room_area;
    c.room = r.room;
    c.floor = r.floor;
    c.firm = rf ? rf->firm : 0;
    c.set_position(cs * dx - sn * dy, sn * dx + cs * dy, dz);
    c.set_direction(o.angle1 - r.angle1);
    c.load_model();
    c.release_light();
    group_sources.back() = source;
    // Needs load_model to have run, as the frames belong to the actors. Without an actor on either
    // side the copy stays in the group but hangs on nothing.
    if (c.actor && anchor && anchor->actor) {
        if (Frame* f = c.actor->get_frame())
            f->set_parent(anchor->actor->get_frame());
        if (anchor->actor->sector)
            anchor->actor->sector->add_actor(c.actor);
    }
    return made;
}

Actor* CObjectItem::pick_structure_point(D3DVECTOR& out) const
{
    Segment3 ray{};
    if (!build_scene::ray_at(input.x, input.y, ray))
        return nullptr;
    const build_scene::Hit best = build_scene::nearest_actor(
        ray, build_scene::around_focus(structure_box), false,
        [](const Actor& a, const GameObject& o) {
            return (o.kind == kind_floor_sector || o.kind == kind_room_sector ||
                    o.kind == kind_area_sector) &&
                   a.main_plane->vertex_format != 7;
        });
    // out is written only when an actor is found, so callers must check the result before using
    // the point.
    if (best.actor)
        segment_point_at(out, ray, best.t);
    return best.actor;
}

int32_t CObjectItem::floor_firm_type() const
{
    const Floor* f = floor_list.get(floor);
    const Firm* firm = f ? firm_list.get(f->firm) : nullptr;
    const FirmDefRow* def = firm ? firm_res.row(firm->firm_row) : nullptr;
    return def ? static_cast<int32_t>(def->firm_type) : 0;
}

int32_t CObjectItem::variant_on_key(int32_t from,
                                    const std::function<int32_t(int32_t, int32_t)>& next) const
{
    const uint16_t ch = input.ev_char;
    if ((ch != '[' && ch != ']') || !from || !floor_list.get(floor))
        return 0;
    // '[' steps back and ']' forward. When next comes round to from itself there is no other
    // variant, and the answer is 0, as without the key.
    const int32_t n = next(floor_firm_type(), ch == '[' ? -1 : 1);
    return n == from ? 0 : n;
}

int32_t CObjectItem::next_def_on_key(int32_t room_kind) const
{
    const Item* g = ghost_item();
    const int32_t from = g ? g->def_number : 0;
    return variant_on_key(from, [&](int32_t firm_type, int32_t step) {
        return item_res.next_of_same_type(from, firm_type, step, room_kind);
    });
}

int32_t CObjectItem::follow_mouse()
{
    if (dialog_manager.world_dialog().left_held())
        return 0;
    Item* g = ghost_item();
    Floor* fl = floor_record();
    if (!g || !fl)
        return 0;
    const char letter = build_scene::placement_letter(*g);
    D3DVECTOR p{};
    bool hit = false;
    if (fl->is_indoor()) {
        if (letter == 'W' || letter == 'I' || letter == 'D') {
            Segment3 ray{};
            if (pick_structure_point(p) && p.z > height &&
                build_scene::ray_at(input.x, input.y, ray)) {
                // Moves the point one unit past the surface on each axis, by the sign of the ray:
                // a hit at (200, 300) with the ray going to +x and -y becomes (201, 299). The
                // height is the cursor's, not the one that was hit.
                const D3DVECTOR dir{ray.end.x - ray.start.x, ray.end.y - ray.start.y, 0.0f};
                p.x += dir.x > 0.0f ? 1.0f : -1.0f;
                p.y += dir.y > 0.0f ? 1.0f : -1.0f;
                p.z = height;
                hit = true;
            }
        }
    } else {
        hit = pick_scene_point(p) != 0;
    }
    // Common fallback for wall letters that hit no structure, other letters indoors and a failed
    // scene pick outdoors.
    if (!hit)
        hit = pick_ground_point(p);
    if (!hit)
        return 0;
    g->floor = floor;
    move_to(p.x, p.y, p.z, 0);
    return 1;
}

int32_t CObjectItem::turn()
{
    if (CObject::turn())
        return 1;
    return turn_by_keys();
}

int32_t CObjectItem::handle_click()
{
    if (!dialog_manager.world_dialog().left_quick_click())
        return 0;
    // The value is kept, not just tested: in a room, place hands it to the floor along with the
    // ghost.
    const int32_t v = can_place();
    if (!v)
        return 0;
    place(v);
    return 1;
}

void CObjectItem::move_to(float x, float y, float z, uint8_t)
{
    position = {x, y, z};
    Item* g = ghost_item();
    if (!g)
        return;
    g->set_position(x, y, z);
    g->release_light();
    for (auto& c : group)
        c->release_light();
}

// Each copy's relative place is saved, swapped for the world one during f and restored before the
// answer is looked at, so stopping early leaves no copy in world coordinates. f must not drop
// copies, since c is used again afterwards.
void CObjectItem::with_copies_in_world(const std::function<bool(Item&)>& f)
{
    for (int32_t i = group_count() - 1; i >= 0; --i) {
        Item& c = *group[static_cast<size_t>(i)];
        const Item* anchor = copy_anchor(static_cast<size_t>(i));
        if (!c.actor || !anchor)
            continue;
        const D3DVECTOR rel = c.position;
        const float rel_dir = c.angle1;
        D3DVECTOR pos{};
        float dir = 0.0f;
        copy_world_place(*anchor, c, pos, dir);
        c.position = pos;
        c.angle1 = dir;
        const bool go_on = f(c);
        c.position = rel;
        c.angle1 = rel_dir;
        if (!go_on)
            return;
    }
}

void CObjectItem::add_copy_interaction_quads(const Floor& fl)
{
    with_copies_in_world([&](Item& c) {
        if (c.class_id() != link_class)
            add_interaction_quads(c, fl);
        return true;
    });
}

bool CObjectItem::copies_fit(Floor& fl, bool in_layout, int32_t l, int32_t a, bool skip_links)
{
    bool fit = true;
    with_copies_in_world([&](Item& c) {
        if (skip_links && c.class_id() == link_class)
            return true;
        if (in_layout) {
            int32_t cx = 0, cy = 0;
            fl.world_to_grid(c.position.x, c.position.y, cx, cy);
            c.set_rect_fields(cx, cy, cx, cy);
            fit = fl.check_item_with_room(c, l, a, false, true) != 0;
        } else {
            fit = fl.check_item_position(c, false, true);
        }
        return fit;
    });
    return fit;
}

int32_t CObjectItem::can_place()
{
    Floor* fl = floor_record();
    Item* g = ghost_item();
    if (!fl || !g)
        return 0;
    const Group* grp = build_scene::player_group();
    // Debt stops new items only: cash of exactly 0 passes, and so does moving a placed item.
    if (grp && grp->cash < 0.0f && !item_array.get(moved)) {
        set_build_help("NoCash");
        return 0;
    }
    int32_t result = 0;
    // An area takes precedence and brings its own layout; with just a layout the area goes in as
    // 0. The ghost is checked first, and the copies only if it fits.
    const LayoutArea* la = layout_area_list.get(area);
    if (!la && !layout_list.get(layout)) {
        result = fl->check_item_position(*g, false, false) ? 1 : 0;
        if (result && !copies_fit(*fl, false, 0, 0, true))
            result = 0;
    } else {
        const int32_t l = la ? la->layout : layout;
        const int32_t a = la ? area : 0;
        result = fl->check_item_with_room(*g, l, a, false, false);
        if (result && !copies_fit(*fl, true, l, a, true))
            result = 0;
    }
    if (result)
        game.show_add_object_help(1, g->def_number);
    return result;
}

int32_t CObjectItem::place(int32_t v)
{
    Floor* fl = floor_record();
    Item* g = ghost_item();
    if (!fl || !g)
        return 0;
    // When moving, the placed item is handed over together with the ghost; when adding, the ghost
    // goes alone. This holds in a room as on the open floor.
    Item* m = item_array.get(moved);
    if (layout_area_list.get(area) || layout_list.get(layout)) {
        if (m) {
            fl->move_item_in_room(*m, *g, v);
        } else {
            g->room_area = layout_area_list.get(area) ? area : 0;
            fl->place_item_checked(*g, v);
        }
    } else if (m) {
        fl->move_item(*m, *g);
    } else {
        fl->place_item(*g, true);
    }
    return 1;
}
