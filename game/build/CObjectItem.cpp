#include "build/CObjectItem.h"

#include "dialog/DialogManager.h"
#include "en/Input.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Game.h"
#include "ilib/Angle8.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float pi = 3.14159265358979f;
constexpr float structure_box = 5000.0f;

std::vector<SceneSector*> found_sectors;

char letter_of(const Item& it)
{
    const ItemTypeRow* t = item_res.type_row(it.type_id());
    return t ? t->placement : 0;
}

Group* player_group()
{
    return group_list.get(group_list.player_group_number);
}

bool ray_under_mouse(Segment3& ray)
{
    Camera* camera = world_view.camera3d;
    if (!camera)
        return false;
    int32_t vx = 0, vy = 0;
    if (!camera->screen_to_viewport(input.x, input.y, vx, vy))
        return false;
    D3DVECTOR ends[2];
    camera->pick_ray(vx, vy, ends);
    ray = Segment3{ends[0], ends[1]};
    return true;
}

// Where a copy hung on the ghost stands in the world.
void copy_world_place(const Item& ghost, const Item& copy, D3DVECTOR& pos, float& dir)
{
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
    CObjectItem::deinit();
}

Item* CObjectItem::ghost_item() const
{
    return dynamic_cast<Item*>(ghost);
}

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
        moved = 0;
    }
    drop_copies();
    if (ghost) {
        delete ghost;
        ghost = nullptr;
    }
    CObject::deinit();
}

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
    World* w = world_array.current;
    Scene* scene = w && w->has_scene ? w->scene : nullptr;
    const CamMan* cam = world_view.camera(world_view.current_view());
    if (!scene || !cam)
        return nullptr;
    const D3DVECTOR c = cam->target.focus;
    const Box3 box{{c.x - structure_box, c.y - structure_box, c.z - structure_box},
                   {c.x + structure_box, c.y + structure_box, c.z + structure_box}};
    scene->find_sectors(box, found_sectors);
    Segment3 ray{};
    if (!ray_under_mouse(ray))
        return nullptr;
    Actor* best = nullptr;
    float best_t = 0.0f;
    for (size_t i = found_sectors.size(); i-- > 0;) {
        const SceneSector* s = found_sectors[i];
        if (!segment_box_hit(ray, s->box))
            continue;
        for (Actor* a = s->first(); a; a = a->sector_next) {
            const GameObject* o = a->owner;
            if (!o || (o->kind != kind_floor_sector && o->kind != kind_room_sector &&
                       o->kind != kind_area_sector))
                continue;
            if (!a->shown || !a->main_plane || a->main_plane->vertex_format == 7)
                continue;
            Sphere3 sp{};
            a->get_bounding_sphere(sp.centre, sp.radius, true);
            float t = 0.0f;
            if (segment_sphere_hit(ray, sp) &&
                a->main_plane->hit_test(t, ray.start, ray.end, 0) > 0 && (!best || t < best_t)) {
                best = a;
                best_t = t;
            }
        }
    }
    if (best)
        segment_point_at(out, ray, best_t);
    return best;
}

int32_t CObjectItem::follow_mouse()
{
    if (dialog_manager.root.left_held())
        return 0;
    Item* g = ghost_item();
    Floor* fl = floor_record();
    if (!g || !fl)
        return 0;
    const char letter = letter_of(*g);
    D3DVECTOR p{};
    bool hit = false;
    if (fl->is_indoor()) {
        if (letter == 'W' || letter == 'I' || letter == 'D') {
            Segment3 ray{};
            if (pick_structure_point(p) && p.z > height && ray_under_mouse(ray)) {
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
    Angle8 a;
    a.from_radians(get_direction());
    int32_t turned = 0;
    const uint16_t ch = input.ev_char;
    if (ch == 'A' || ch == 'a') {
        a.sub_assign(64);
        turned = 1;
    } else if (ch == 'D' || ch == 'd') {
        a.add_assign(64);
        turned = 1;
    }
    set_angles(a.to_radians(), get_angle2(), get_angle3());
    return turned;
}

int32_t CObjectItem::handle_click()
{
    if (!dialog_manager.root.left_quick_click())
        return 0;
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

int32_t CObjectItem::can_place()
{
    Floor* fl = floor_record();
    Item* g = ghost_item();
    if (!fl || !g)
        return 0;
    const Group* grp = player_group();
    if (grp && grp->cash < 0.0f && !item_array.get(moved)) {
        set_build_help("NoCash");
        return 0;
    }
    int32_t result = 0;
    const LayoutArea* la = layout_area_list.get(area);
    if (!la && !layout_list.get(layout)) {
        result = fl->check_item_position(*g, false, false) ? 1 : 0;
        with_copies_in_world([&](Item& c) {
            if (!result)
                return false;
            if (c.class_id() != link_class)
                result = fl->check_item_position(c, false, true) ? 1 : 0;
            return true;
        });
    } else {
        const int32_t l = la ? la->layout : layout;
        const int32_t a = la ? area : 0;
        result = fl->check_item_with_room(*g, l, a, false, false);
        with_copies_in_world([&](Item& c) {
            if (!result)
                return false;
            if (c.class_id() != link_class) {
                int32_t cx = 0, cy = 0;
                fl->world_to_grid(c.position.x, c.position.y, cx, cy);
                c.set_rect_fields(cx, cy, cx, cy);
                result = fl->check_item_with_room(c, l, a, false, true);
            }
            return true;
        });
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
