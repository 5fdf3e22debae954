/*
 * Turns screen points into rays and tests these against the sectors of the current scene. A screen
 * point passes through ray_at to become a segment, which first_plane_hit follows to a fraction and
 * plane_point_at turns back into a world point; nearest_actor takes a ray its caller already has.
 * Both searches fill the same found_sectors list, so the wanted callback must not start another
 * search while nearest_actor walks it.
 */
#include "build/BuildScene.h"

#include "build/CObjectItem.h"
#include "build/FloorEdit.h"
#include "build/LandEdit.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/PlaneHitMemo.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "firms/Group.h"
#include "items/Item.h"
#include "items/ItemTables.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <vector>

namespace build_scene {

namespace {

// Kept between calls: the lookups run every frame.
std::vector<SceneSector*> found_sectors;
// The pointer's ground point is asked each frame, mostly of the same ray.
PlaneHitMemo plane_hits;

} // namespace

Scene* current()
{
    // The scene pointer counts only while has_scene is set, so callers need to test just the
    // returned pointer.
    World* w = world_array.current;
    return w && w->has_scene ? w->scene : nullptr;
}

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

Box3 around_focus(float half)
{
    // Without a camera for the current view the centre stays at the origin. With a focus of (500,
    // 200, 0) and half = 100 the box runs from (400, 100, -100) to (600, 300, 100).
    D3DVECTOR c{};
    if (const CamMan* cam = world_view.camera(world_view.current_view()))
        c = cam->target.focus;
    return Box3{{c.x - half, c.y - half, c.z - half}, {c.x + half, c.y + half, c.z + half}};
}

bool first_plane_hit(const Segment3& seg, float& t)
{
    Scene* scene = current();
    if (!scene)
        return false;
    Box3 box{};
    // Starting at one end and extending to the other gives the smallest box around the segment,
    // whichever way it points.
    box_set(box, seg.start);
    box_extend(box, seg.end);
    scene->find_sectors(box, found_sectors);
    // The search stops at the first hit in the order find_sectors gave, without comparing
    // fractions between sectors. The box test comes first to spare the plane test, and t is
    // written only on a hit.
    for (const SceneSector* s : found_sectors) {
        float f = 0.0f;
        if (s->plane && segment_box_hit(seg, s->box) &&
            plane_hits.hit_test(*s->plane, f, seg.start, seg.end, 0) > 0) {
            t = f;
            return true;
        }
    }
    return false;
}

bool plane_point_at(int32_t x, int32_t y, D3DVECTOR& out)
{
    Segment3 ray{};
    float t = 0.0f;
    if (!ray_at(x, y, ray) || !first_plane_hit(ray, t))
        return false;
    segment_point_at(out, ray, t);
    return true;
}

Hit nearest_actor(const Segment3& ray, const Box3& box, bool enabled_sectors_only,
                  const std::function<bool(const Actor&, const GameObject&)>& wanted)
{
    Scene* scene = current();
    if (!scene)
        return {};
    scene->find_sectors(box, found_sectors);
    Hit best{};
    // The later sectors first, as they were found.
    for (size_t i = found_sectors.size(); i-- > 0;) {
        // Because a later hit must be strictly nearer to replace the best one, two actors at equal
        // distance leave the one tested first, which is the one from the later sector.
        const SceneSector* s = found_sectors[i];
        if ((enabled_sectors_only && !s->is_enabled()) || !segment_box_hit(ray, s->box))
            continue;
        for (Actor* a = s->first(); a; a = a->sector_next) {
            // The owner must be checked before wanted is called, since the callback receives it as
            // a reference.
            GameObject* o = a->owner;
            if (!a->shown || !o || !a->main_plane || !wanted(*a, *o))
                continue;
            Sphere3 sp{};
            a->get_bounding_sphere(sp.centre, sp.radius, true);
            float t = 0.0f;
            // The bounding sphere rules out most misses before the costlier test against the
            // actor's geometry.
            if (!segment_sphere_hit(ray, sp) || a->hit_test(t, ray.start, ray.end, 0) <= 0)
                continue;
            if (!best.actor || t < best.t)
                best = {a, o, t};
        }
    }
    return best;
}

char placement_letter(const Item& it)
{
    // An unknown item type gives the letter 0, which callers can tell from any real letter.
    const ItemTypeRow* t = item_res.type_row(it.type_id());
    return t ? t->placement : 0;
}

Group* player_group()
{
    return group_list.get(group_list.player_group_number);
}

void refresh_effects(Item& it)
{
    it.release_effects();
    it.create_effects();
}

void let_go_of_sector(const SceneSector* s)
{
    if (!s)
        return;
    CObject* cursors[] = {view_input.floor_edit ? view_input.floor_edit->cursor : nullptr,
                          view_input.land_edit ? view_input.land_edit->cursor : nullptr};
    // The cast gives null for a missing editor, a missing cursor and a cursor of another kind
    // alike, so this single test covers all three.
    for (CObject* c : cursors)
        if (auto* items = dynamic_cast<CObjectItem*>(c))
            items->leave_sector(s);
}

} // namespace build_scene
