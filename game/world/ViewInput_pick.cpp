// What lies under the mouse: actors of items or units, the ground a unit
// can walk to and the static floor geometry, each along the 3D camera's
// pick ray and only in the sectors around the camera focus.
#include "world/ViewInput.h"

#include "en/Input.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/VecMath.h"
#include "enfx/Collision.h"
#include "enfx/PhysicsWorld.h"
#include "firms/FirmList.h"
#include "items/Item.h"
#include "items/ItemDef.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldSector.h"
#include "world/WorldView.h"

#include <cstddef>
#include <vector>

namespace {

// Every pick builds a segment from the camera's pick ray, gathers sectors by a box, drops sectors
// and objects the segment misses with cheap box and sphere tests, and runs exact tests on the
// rest. Hits are compared by their fraction along the segment, so a smaller fraction is nearer,
// and the winning fraction is turned back into a world point where one is asked for. The scene
// picks share one sector list, so a pick must be done with it before the next one starts. The unit
// functions at the end look the unit up by number each time and do nothing when the lookup fails.
constexpr float search_xy = 5000.0f;
constexpr float search_z = 1000.0f;
constexpr float unit_sphere_scale = 5.0f;
constexpr int8_t skinned_format = 7; // animated meshes are no ground

// The scene's answer, kept between picks so that a pick allocates nothing.
std::vector<SceneSector*> found;

Scene* world_scene()
{
    World* w = world_array.current;
    return w ? w->scene : nullptr;
}

// Uses the target state's focus, where the camera is heading, which can differ from its current
// state while it moves. Without a camera out stays untouched.
bool target_focus(D3DVECTOR& out)
{
    const CamMan* cam = world_view.camera(world_view.current_view());
    if (!cam)
        return false;
    out = cam->target.focus;
    return true;
}

// The height reach is given separately below and above the centre, while x and y always reach 5000
// both ways: a centre x of 12000 searches 7000 to 17000.
Box3 search_box(const D3DVECTOR& c, float z_below, float z_above)
{
    return Box3{{c.x - search_xy, c.y - search_xy, c.z - z_below},
                {c.x + search_xy, c.y + search_xy, c.z + z_above}};
}

// The camera's ray through the screen point; false outside the viewport.
bool ray_at(int32_t x, int32_t y, Segment3& ray)
{
    Camera* camera = world_view.camera3d;
    if (!camera)
        return false;
    int32_t vx = 0, vy = 0;
    if (!camera->screen_to_viewport(x, y, vx, vy))
        return false;
    D3DVECTOR ends[2];
    camera->pick_ray(vx, vy, ends);
    ray = Segment3{ends[0], ends[1]};
    return true;
}

// Cheap rejection before an exact test. A scale above 1 widens the sphere, so more actors reach
// the exact test but none is accepted by this alone.
bool touches_sphere(const Segment3& ray, const Actor& a, float scale = 1.0f)
{
    Sphere3 s{};
    a.get_bounding_sphere(s.centre, s.radius, true);
    s.radius *= scale;
    return segment_sphere_hit(ray, s);
}

} // namespace

Actor* ViewInput::pick_at_cursor(int32_t x, int32_t y, int32_t kind)
{
    D3DVECTOR c{};
    Scene* scene = world_scene();
    if (!scene || !target_focus(c))
        return nullptr;
    scene->find_sectors(search_box(c, search_z, search_z), found);
    Segment3 ray{};
    if (!ray_at(x, y, ray))
        return nullptr;
    Actor* best = nullptr;
    float best_t = 0.0f;
    // Counting down with the decrement inside the test ends cleanly at 0 although the index is
    // unsigned, and an empty list skips the loop.
    for (std::size_t i = found.size(); i-- > 0;) {
        const SceneSector* s = found[i];
        if (!segment_box_hit(ray, s->box))
            continue;
        for (Actor* a = s->first(); a; a = a->sector_next) {
            if (!a->owner || a->owner->kind != kind || !a->shown || !touches_sphere(ray, *a))
                continue;
            float t = 0.0f;
            // Equal fractions keep the first found.
            if (a->hit_test(t, ray.start, ray.end, 0) > 0 && (!best || t < best_t)) {
                best = a;
                best_t = t;
            }
        }
    }
    return best;
}

bool ViewInput::pick_floor_point(D3DVECTOR& out)
{
    Scene* scene = world_scene();
    Segment3 ray{};
    if (!scene || !ray_at(input.x, input.y, ray))
        return false;
    Box3 box{};
    // The box spans the whole ray from start to end, so this pick does not depend on the camera
    // focus as the others do.
    box_set(box, ray.start);
    box_extend(box, ray.end);
    scene->find_sectors(box, found);
    // Returns at the first sector whose plane is hit, in list order; fractions are not compared
    // between sectors.
    for (const SceneSector* s : found) {
        float t = 0.0f;
        if (s->plane && segment_box_hit(ray, s->box) &&
            s->plane->hit_test(t, ray.start, ray.end, 0) > 0) {
            segment_point_at(out, ray, t);
            return true;
        }
    }
    return false;
}

// Finds two nearest hits separately, one on items flagged has_path and one on the sectors' static
// planes, then chooses between them. Keeping them apart matters because an item that wins over
// static ground must pass a further check.
bool ViewInput::pick_ground(int32_t x, int32_t y, const D3DVECTOR& centre, D3DVECTOR& out)
{
    Scene* scene = world_scene();
    if (!scene)
        return false;
    scene->find_sectors(search_box(centre, search_z, search_z), found);
    Segment3 ray{};
    if (!ray_at(x, y, ray))
        return false;
    bool item_hit = false, static_hit = false;
    float item_t = 0.0f, static_t = 0.0f;
    for (std::size_t i = found.size(); i-- > 0;) {
        const SceneSector* s = found[i];
        if (!segment_box_hit(ray, s->box))
            continue;
        // Items count as ground only with a main plane that is not skinned and a definition
        // flagged has_path; other items are looked through, so a click can reach the ground behind
        // them.
        for (Actor* a = s->first(); a; a = a->sector_next) {
            if (!a->owner || a->owner->kind != kind_item || !a->main_plane ||
                a->main_plane->vertex_format == skinned_format)
                continue;
            const ItemDef* def = static_cast<const Item*>(a->owner)->def();
            if (!def || !def->has_flag(ItemDef::has_path) || !touches_sphere(ray, *a))
                continue;
            float t = 0.0f;
            if (a->hit_test(t, ray.start, ray.end, 0) > 0 && (!item_hit || t < item_t)) {
                item_t = t;
                item_hit = true;
            }
        }
        // This fraction belongs to the sector's own plane and is separate from the one in the
        // actor loop above.
        float t = 0.0f;
        if (s->plane && s->plane->is_drawable() &&
            s->plane->hit_test(t, ray.start, ray.end, 0) > 0 && (!static_hit || t < static_t)) {
            static_t = t;
            static_hit = true;
        }
    }
    if (!item_hit && !static_hit)
        return false;
    // The item wins only when strictly nearer: fractions 0.3 for the item and 0.5 for the ground
    // choose the item, while equal fractions choose the ground. Here out is written before the
    // walkable check, so it may hold a point even when the result is false.
    if (item_hit && (!static_hit || static_t > item_t)) {
        segment_point_at(out, ray, item_t);
        // Only when both were hit must the item's point lie on walkable ground.
        return !static_hit || physics_world.sectors.find(out.x, out.y, out.z, 0);
    }
    segment_point_at(out, ray, static_t);
    return true;
}

Actor* ViewInput::pick_unit(int32_t x, int32_t y, D3DVECTOR& out, bool exclude_controlled)
{
    D3DVECTOR c{};
    World* w = world_array.current;
    if (!w || !target_focus(c))
        return nullptr;
    int32_t n = 0;
    // The search reaches 1000 below the focus and not above it, unlike the scene picks, which
    // reach 1000 both ways.
    WorldSector** sectors = w->sectors_at(search_box(c, search_z, 0.0f), n);
    Segment3 ray{};
    if (!sectors || !ray_at(x, y, ray))
        return nullptr;
    Actor* best = nullptr;
    // Fractions within the segment end at 1, so starting at 2 lets the first such hit win without
    // a separate flag.
    float best_t = 2.0f;
    for (int32_t i = n; i-- > 0;) {
        const WorldSector* s = sectors[i];
        if (!segment_box_hit(ray, s->box))
            continue;
        for (Unit* u = s->units.head; u; u = u->sector_link.next) {
            Actor* a = u->actor;
            // With exclude_controlled set, the controlled unit is passed over, so the ray can
            // reach a unit standing behind it. The sphere is enlarged five times because it is
            // only a coarse filter here; the collision shape below decides.
            if (!a || (exclude_controlled && u->unit_number == unit) ||
                !touches_sphere(ray, *a, unit_sphere_scale))
                continue;
            const UnitRow* row = u->type_row();
            // A missing type row gives 0 and is skipped like any other value outside 1 to 3, so
            // row is not null in the shape tests below.
            const int32_t kind = row ? row->collision_type : 0;
            if (kind < 1 || kind > 3)
                continue;
            D3DVECTOR p{};
            a->get_position(p);
            a->set_position(p);
            D3DMATRIX world{}, inverse{};
            a->get_world_matrix(world);
            // A unit whose frame has collapsed to nothing has no shape to hit.
            if (!vecmath::matrix_inverse(inverse, world))
                continue;
            // The ray is moved into the unit's own space, so the shapes can be tested with the
            // unturned values of the type row. The transform keeps fractions along a segment: a
            // hit halfway in local space is also halfway along the world ray, so best_t can be
            // compared between units and used on the world ray at the end.
            D3DVECTOR s0 = ray.start, s1 = ray.end;
            vecmath::point_transform(s0, inverse);
            vecmath::point_transform(s1, inverse);
            // Left at full length rather than normalized, so that t stays a fraction of the
            // segment and not a distance.
            const D3DVECTOR d{s1.x - s0.x, s1.y - s0.y, s1.z - s0.z};
            float t = 0.0f;
            bool hit = false;
            if (kind == UnitRow::collision_sphere) {
                const D3DVECTOR c{row->sphere_centre[0], row->sphere_centre[1],
                                  row->sphere_centre[2]};
                hit = sweep_point_sphere(t, s0, d, Sphere3{c, row->sphere_radius});
            } else if (kind == UnitRow::collision_box) {
                const D3DVECTOR lo{row->box_min[0], row->box_min[1], row->box_min[2]};
                const D3DVECTOR hi{row->box_max[0], row->box_max[1], row->box_max[2]};
                hit = sweep_point_box(t, s0, d, Box3{lo, hi});
            } else {
                const float k = a->scale;
                const D3DVECTOR c{row->cylinder_centre[0], row->cylinder_centre[1],
                                  row->cylinder_centre[2] * k};
                hit = sweep_point_cylinder(
                    t, s0, d, Cylinder3{c, row->cylinder_radius * k, row->cylinder_height * k});
            }
            if (hit && t < best_t) {
                best_t = t;
                best = a;
            }
        }
    }
    if (best)
        segment_point_at(out, ray, best_t);
    return best;
}

Firm* firm_at_point(const D3DVECTOR& p)
{
    // Firm numbers start at 1 and may have gaps, so a null entry is skipped.
    for (int32_t n = firm_list.count(); n >= 1; --n)
        if (Firm* f = firm_list.get(n); f && f->floor_hit(p.x, p.y, p.z))
            return f;
    return nullptr;
}

void ViewInput::highlight_unit(int32_t n)
{
    // The old shading goes off before the new goes on, so highlighting the same unit again leaves
    // it lit. The number is stored even when no such unit exists; follow_click passes 0 to clear
    // the highlight.
    if (Unit* old = unit_array.get_as<Unit>(highlighted_unit))
        old->set_alt_shading(false);
    highlighted_unit = n;
    if (Unit* u = unit_array.get_as<Unit>(n))
        u->set_alt_shading(true);
}

void ViewInput::order_interact(int32_t u, int32_t target)
{
    if (Unit* unit_p = unit_array.get_as<Unit>(u))
        if (unit_p->order_queue)
            unit_p->order_queue->add(unit_p, ORDER_WAIT_AT_PICKED, 1, 0, target, 0, 0, 0, 0, 0);
}

void ViewInput::order_walk(int32_t u, const D3DVECTOR& p)
{
    if (Unit* unit_p = unit_array.get_as<Unit>(u))
        if (unit_p->order_queue)
            unit_p->order_queue->add(unit_p, ORDER_WALK, 1, 0, static_cast<int32_t>(p.x),
                                     static_cast<int32_t>(p.y), static_cast<int32_t>(p.z), 10, 0,
                                     0);
}
