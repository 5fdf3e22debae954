/*
 * Holds one cell's contents and draws them: its planes, lights, a sector actor, and a list of
 * actors linked through the actors themselves. Group 0 of a draw is the sector's own geometry,
 * groups 1 to 3 are the listed actors split by owner category. The pass-1 walk keeps the visible
 * actors by group, and pass 2 of the same frame draws from those lists unless adding or removing
 * an actor has spoiled them. Actors to be drawn go through the scene's shared sort buffer, are put
 * in order, then batched by ActorDef or rendered singly. The sector deletes its lights, main
 * plane, detail plane and sector actor, but only unlinks the listed actors.
 */
#include "en3d/SceneSector.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/Color.h"
#include "en3d/Frame.h"
#include "en3d/GameObject.h"
#include "en3d/Light.h"
#include "en3d/Plane.h"
#include "en3d/Portal.h"
#include "en3d/Reorder.h"
#include "en3d/Scene.h"
#include "en3d/SceneServices3d.h"
#include "en3d/VecMath.h"
#include "en3d/VertexFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Gives 1, 2 or 3, so that group - 1 is a valid index into the per-group arrays. An actor without
// an owner, or with a category such as 0 or 7, counts as group 1.
int actor_group(const Actor* a)
{
    if (!a->owner) {
        return 1;
    }
    const int g = a->owner->category();
    return g >= 1 && g <= 3 ? g : 1;
}

void flush_groups(PendingBatchList& list, Camera* camera, int pass)
{
    for (ActorDef* d = list.first; d;) {
        // The next link is read before the flush, so the walk holds even if flushing changes the
        // def's own link.
        ActorDef* next = d->pending_next;
        d->flush_batches(camera, pass, -1);
        d = next;
    }
    list.first = list.last = nullptr;
}

// One glowing material is enough; a plane with no materials gives false. plane_visible uses it to
// keep other planes out of the glow mask pass.
bool plane_glows(const Plane* p)
{
    for (int32_t i = 0; i < p->material_count; ++i) {
        const PlaneMaterial& m = p->materials[i];
        if (m.pass == 3 || (m.material_flags & PlaneMaterial::flag_glow_pass)) {
            return true;
        }
    }
    return false;
}

// The distance fade of a sector's detail plane and actor: opaque near,
// fading out between 1450 and 3072 units.
bool fade(const SceneSector& s, Camera* camera, Plane* p)
{
    D3DVECTOR c;
    box_center(s.box, c);
    // Height is ignored: only the x and y distance from the camera's focus to the middle of the
    // box counts.
    const float dx = camera->view.focus.x - c.x, dy = camera->view.focus.y - c.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 3072.0f) {
        return false;
    }
    // The near case has to drop the tint flag, or a plane that faded in an earlier frame would
    // keep its last tint.
    if (d <= 1450.0f) {
        p->flags &= static_cast<uint8_t>(~Plane::flag_tint);
        return true;
    }
    p->flags |= Plane::flag_tint;
    // Halfway, at 2261 units, 811 / 1622 is 0.5, so alpha is 255 - 127.5, cut to 127. At 3072 it
    // reaches 0.
    const int alpha = static_cast<int>(255.0f - (d - 1450.0f) / 1622.0f * 255.0f);
    const uint8_t white[4] = {255, 255, 255, static_cast<uint8_t>(std::clamp(alpha, 0, 255))};
    uint8_t swapped[4];
    color_swap_rb(swapped, white);
    std::memcpy(&p->tint, swapped, 4);
    for (int32_t i = 0; i < p->material_count; ++i) {
        p->materials[i].options &= ~0xF00;
    }
    return true;
}

} // namespace

SceneSector::~SceneSector()
{
    release();
}

// Starts the sector over: its contents are released before the new box is taken, so planes, lights
// and actors must be added after this call. Portals stay as they are.
void SceneSector::set_box(const Box3& b)
{
    release();
    box = b;
    plane = nullptr;
    detail_plane = nullptr;
    sector_actor = nullptr;
    ignores_scene_lights = 0;
    enabled = 1;
}

// Safe to repeat, since each pointer is nulled and each list emptied. The listed actors and the
// entries of planes are let go without being deleted.
void SceneSector::release()
{
    clear_actors();
    delete_all_lights();
    delete plane;
    plane = nullptr;
    delete detail_plane;
    detail_plane = nullptr;
    if (sector_actor) {
        // The def is fetched while the actor still exists and destroyed after it. It goes with the
        // actor, so it must not be shared with another one.
        ActorDef* def = sector_actor->get_def();
        delete sector_actor;
        sector_actor = nullptr;
        if (def) {
            def->destroy();
            delete def;
        }
    }
    clip_plane_count = 0;
    planes.clear();
}

// Takes ownership of p and deletes the plane it replaces. Passing the current plane again only
// updates the sphere, and a radius of 0 makes plane_visible skip the sphere tests.
void SceneSector::set_plane(Plane* p, const D3DVECTOR& centre, float radius)
{
    if (p != plane) {
        delete plane;
        plane = p;
    }
    plane_centre = centre;
    plane_radius = radius;
    if (plane) {
        plane->set_sector(this);
    }
}

void SceneSector::set_detail_plane(Plane* p)
{
    if (p != detail_plane) {
        delete detail_plane;
        detail_plane = p;
    }
}

void SceneSector::set_sector_actor(Actor* actor)
{
    sector_actor = actor;
}

// Appends the actor at the tail, taking it out of its former sector first. An actor already here
// keeps its place in the list and only has its links to sector and scene renewed.
void SceneSector::add_actor(Actor* actor)
{
    // Clearing walk_frame voids lists kept from a finished walk; walk_spoiled tells a walk still
    // running not to mark its lists valid.
    walk_frame = 0;
    walk_spoiled = 1;
    if (actor->sector != this) {
        if (actor->sector) {
            actor->sector->remove_actor(actor);
        }
        actor->sector_prev = last_actor;
        actor->sector_next = nullptr;
        if (last_actor) {
            last_actor->sector_next = actor;
        } else {
            first_actor = actor;
        }
        last_actor = actor;
    }
    actor->set_sector(this);
    actor->sector = this;
    actor->scene = scene;
}

void SceneSector::remove_actor(Actor* actor)
{
    // The list to unlink from is the actor's own sector, which need not be this one. An actor in
    // no sector just has its links cleared.
    SceneSector* s = actor->sector;
    if (s) {
        s->walk_frame = 0;
        s->walk_spoiled = 1;
        if (actor->sector_prev) {
            // The neighbours are joined to each other, and the list's ends move only if the actor
            // was at that end. Removing B from A, B, C leaves A linked to C.
            actor->sector_prev->sector_next = actor->sector_next;
        } else if (s->first_actor == actor) {
            s->first_actor = actor->sector_next;
        }
        if (actor->sector_next) {
            actor->sector_next->sector_prev = actor->sector_prev;
        } else if (s->last_actor == actor) {
            s->last_actor = actor->sector_prev;
        }
    }
    actor->sector_next = actor->sector_prev = nullptr;
    actor->set_sector(nullptr);
    actor->sector = nullptr;
    actor->scene = nullptr;
}

void SceneSector::clear_actors()
{
    walk_frame = 0;
    walk_spoiled = 1;
    for (Actor* a = first_actor; a;) {
        // The next actor is read first because the links are cleared in the following step.
        Actor* next = a->sector_next;
        a->sector_next = a->sector_prev = nullptr;
        a->set_sector(nullptr);
        a->sector = nullptr;
        a->scene = nullptr;
        a = next;
    }
    first_actor = last_actor = nullptr;
}

Light* SceneSector::new_light()
{
    auto* l = new Light;
    lights.push_back(l);
    return l;
}

void SceneSector::delete_light(Light* light)
{
    auto it = std::find(lights.begin(), lights.end(), light);
    if (it != lights.end()) {
        lights.erase(it);
        delete light;
    }
}

void SceneSector::delete_all_lights()
{
    // The list is emptied before the first delete, so nothing that runs during the deletes can
    // find a half-deleted light in it.
    std::vector<Light*> owned;
    owned.swap(lights);
    for (Light* l : owned) {
        delete l;
    }
}

Light* SceneSector::get_light(int n) const
{
    return n >= 0 && n < light_count() ? lights[static_cast<std::size_t>(n)] : nullptr;
}

void SceneSector::lights_on()
{
    for (Light* l : lights) {
        if (l->is_enabled()) {
            l->turn_on();
        }
    }
}

// Goes backwards, the reverse of lights_on. A light's enabled state must not change between the
// two calls, or a light turned on would not be turned off.
void SceneSector::lights_off()
{
    for (std::size_t i = lights.size(); i-- > 0;) {
        if (lights[i]->is_enabled()) {
            lights[i]->turn_off();
        }
    }
}

void SceneSector::add_portal(Portal* portal)
{
    portals.push_back(portal);
}

// Deletes the portal for both sectors it joins. A portal that is not in this sector's list is left
// alone.
void SceneSector::delete_portal(Portal* portal)
{
    auto it = std::find(portals.begin(), portals.end(), portal);
    if (it == portals.end()) {
        return;
    }
    portals.erase(it);
    // The other side lists it too; it must not keep a dangling entry.
    if (SceneSector* other = portal->other_sector(this); other && other != this) {
        auto o = std::find(other->portals.begin(), other->portals.end(), portal);
        if (o != other->portals.end()) {
            other->portals.erase(o);
        }
    }
    delete portal;
}

void SceneSector::remove_portal(Portal* portal)
{
    delete_portal(portal);
}

// Copies the planes, so the caller's array need not outlive the call. Planes beyond
// max_clip_planes are dropped and a negative count becomes 0.
void SceneSector::set_clip_planes(const D3DXPLANE* p, int count)
{
    count = std::clamp(count, 0, max_clip_planes);
    std::copy(p, p + count, clip_planes);
    clip_plane_count = count;
}

void SceneSector::add_plane(Plane* p)
{
    planes.push_back(p);
}

void SceneSector::remove_plane(Plane* p)
{
    // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B. One
    // entry goes per call, and the plane itself is not deleted.
    for (std::size_t i = planes.size(); i-- > 0;) {
        if (planes[i] == p) {
            planes[i] = planes.back();
            planes.pop_back();
            return;
        }
    }
}

void SceneSector::reset_group_counters()
{
    group_counters[0] = group_counters[1] = group_counters[2] = 0;
}

// True also guarantees that plane is not null, which the callers rely on. The cheap checks come
// first, the occlusion test last.
bool SceneSector::plane_visible(Camera* camera) const
{
    if (!plane || !plane->is_drawable()) {
        return false;
    }
    if (!Scene::visibility_enabled() && !plane_glows(plane)) {
        return false;
    }
    if (plane_radius == 0.0f) {
        return true;
    }
    const Sphere3 sphere{plane_centre, plane_radius};
    return camera->test_sphere_margin(sphere, 0.0f) != 0 && !camera->sphere_occluded(sphere, 0.0f);
}

// Not a pure test: it writes the tint and flags of the plane for this camera, so call it right
// before drawing.
bool SceneSector::fade_detail_plane(Camera* camera)
{
    return detail_plane && fade(*this, camera, detail_plane);
}

bool SceneSector::fade_actor(Camera* camera)
{
    return sector_actor && sector_actor->main_plane &&
           fade(*this, camera, sector_actor->main_plane);
}

// With group 0, a nonzero shading_kind draws the main plane alone and zero draws the detail plane
// and sector actor, so a full picture takes calls of both sorts. Groups 1 to 3 draw the listed
// actors.
void SceneSector::draw(Camera* camera, int pass, int group, uint32_t shading_kind, bool count)
{
    if (group == 0) {
        // With a batcher on the camera, opaque sector geometry is drawn from its queue, and
        // drawing it here too would double it.
        if (pass == 1 && camera->reorder) {
            return;
        }
        if (shading_kind) {
            if (plane_visible(camera)) {
                plane->draw_shading_kind(camera, pass, static_cast<int32_t>(shading_kind));
            }
            return;
        }
        if (Scene::detail_planes_enabled) {
            if (detail_plane && detail_plane->is_drawable() && fade_detail_plane(camera)) {
                detail_plane->draw(camera, pass);
            }
            if (sector_actor && sector_actor->is_ready() && fade_actor(camera)) {
                sector_actor->render(camera, pass);
            }
        }
        return;
    }
    // Passes 1 and 3 take all actors in the call for group 1, so other groups have nothing to do.
    // Only pass 2 goes group by group.
    if (!scene || (pass == 1 && group != 1) || (pass == 3 && group != 1) || pass < 1 || pass > 3) {
        return;
    }
    // One buffer serves the whole scene, so nothing called from the loops below may start another
    // sector's actor draw.
    std::vector<Actor*>& buffer = scene->sort_buffer;
    buffer.clear();
    const uint32_t frame = scene->render_frame;
    // The kept lists serve only within the frame that built them. If counts are wanted but the
    // walk did not count hidden actors, the full walk is taken instead.
    if (pass == 2 && frame != 0 && walk_frame == frame && (walk_counted || !count)) {
        // The pass-1 walk of this frame culled the list: only the actors it
        // left visible can be.
        if (count) {
            // All three groups are added whichever group is drawn, so count should be set for just
            // one group's call, or the same actors are counted again.
            for (int g = 0; g < 3; ++g) {
                group_counters[g] += walk_group_counts[g];
            }
        }
        for (Actor* a : walk_visible[group - 1]) {
            if (a->draw(camera, pass)) {
                buffer.push_back(a);
            }
        }
    } else if (pass == 2) {
        for (Actor* a = first_actor; a; a = a->sector_next) {
            const int g = actor_group(a);
            if (count) {
                ++group_counters[g - 1];
            }
            if (g == group && a->draw(camera, pass)) {
                buffer.push_back(a);
            }
        }
    } else if (pass == 1 && frame != 0) {
        // The lists are invalid while being rebuilt. If an actor is added or removed during the
        // walk of frame 57, walk_spoiled becomes 1, walk_frame ends as 0 and pass 2 walks the list
        // itself.
        walk_frame = 0;
        walk_spoiled = 0;
        const bool counts = scene->is_multipass();
        for (int g = 0; g < 3; ++g) {
            walk_visible[g].clear();
            walk_group_counts[g] = 0;
        }
        for (Actor* a = first_actor; a; a = a->sector_next) {
            walk_current = a;
            if (a->draw(camera, pass)) {
                buffer.push_back(a);
            } else {
                a->draw_stamp = 0;
            }
            // This goes by visibility, not by what draw returned: an actor with nothing to draw in
            // pass 1 may still have something for pass 2. Hidden actors are counted only in
            // multipass mode.
            if (a->visible || counts) {
                const int g = actor_group(a);
                ++walk_group_counts[g - 1];
                if (a->visible) {
                    walk_visible[g - 1].push_back(a);
                }
            }
        }
        walk_current = nullptr;
        walk_counted = counts ? 1 : 0;
        walk_frame = walk_spoiled ? 0 : frame;
    } else {
        for (Actor* a = first_actor; a; a = a->sector_next) {
            if (a->draw(camera, pass)) {
                buffer.push_back(a);
            } else if (pass == 1) {
                a->draw_stamp = 0;
            }
        }
    }
    if (buffer.empty()) {
        return;
    }
    // A callback replaces the sorting below. It may reorder the entries in place, but their number
    // is fixed.
    if (camera->on_sector_pass) {
        camera->on_sector_pass(pass, camera, buffer.data(), static_cast<int>(buffer.size()));
    } else if (pass == 2) {
        // Blended actors go from large depth to small, so farther ones lie beneath: depths 5, 40,
        // 12 are drawn as 40, 12, 5. Equal depths keep their list order.
        std::stable_sort(buffer.begin(), buffer.end(), [](const Actor* a, const Actor* b) {
            const int ga = actor_group(a), gb = actor_group(b);
            return ga != gb ? ga < gb : a->depth > b->depth;
        });
    } else {
        // Equal sort keys are brought together, and within a key the smaller depth goes first.
        std::stable_sort(buffer.begin(), buffer.end(), [](const Actor* a, const Actor* b) {
            return a->sort_key != b->sort_key ? a->sort_key < b->sort_key : a->depth < b->depth;
        });
    }
    PendingBatchList groups;
    const bool stamp = pass != 3;
    ActorDef* current = nullptr;
    for (Actor* a : buffer) {
        ActorDef* def = a->get_def();
        // Batches may gather only neighbours of the same def here, or the depth order would be
        // lost: for defs A, A, B, A there is a flush before B and another before the last A.
        // Passes 1 and 3 gather over the whole buffer.
        if (pass == 2 && def != current) {
            if (a->main_plane && !a->main_plane->has_material_kind(pass)) {
                continue;
            }
            flush_groups(groups, camera, pass);
            current = def;
        }
        const bool alone = a->draw_alone || !def || !def->draw_grouped(a, camera, pass, &groups);
        if (alone) {
            // What is pending lies before this actor in depth order, so it must be drawn first.
            if (pass == 2) {
                flush_groups(groups, camera, pass);
            }
            a->render(camera, pass);
        }
        // Stamps rise in drawing order across sectors; pass 3 leaves those of the earlier passes
        // in place.
        if (stamp) {
            a->draw_stamp = scene->draw_stamp++;
        }
    }
    // Draws what the last run left pending. The list is local, so batches not flushed here would
    // never be drawn.
    flush_groups(groups, camera, pass);
}

// Draws the sector's own geometry in one go, without distance fading, shading kinds or listed
// actors. The lights are turned on and off again even if the pass draws nothing.
void SceneSector::draw_simple(Camera* camera, int pass)
{
    for (Light* l : lights) {
        if (l->is_enabled()) {
            l->turn_on();
        }
    }
    if (pass == 1 && !camera->reorder) {
        if (plane_visible(camera)) {
            plane->draw(camera, pass);
        }
        if (Scene::detail_planes_enabled) {
            if (detail_plane && detail_plane->is_drawable()) {
                detail_plane->draw(camera, pass);
            }
            if (sector_actor && sector_actor->is_ready()) {
                sector_actor->render(camera, pass);
            }
        }
    }
    lights_off();
}

// Mirrors only planes with alpha. The box test rejects the whole sector first, then each actor is
// tested by its own bounding sphere.
void SceneSector::render_reflections(Camera* camera)
{
    if (camera->test_box(box) == 0) {
        return;
    }
    auto mirror = [&](Plane* p) {
        if (p && p->has_alpha()) {
            p->render_mirror(camera);
        }
    };
    if (plane_visible(camera)) {
        mirror(plane);
    }
    if (detail_plane && detail_plane->is_drawable() && Scene::detail_planes_enabled) {
        mirror(detail_plane);
    }
    for (Actor* a = first_actor; a; a = a->sector_next) {
        if (!a->is_ready() || !a->main_plane || !a->main_plane->is_drawable()) {
            continue;
        }
        D3DVECTOR c;
        float r = 0.0f;
        a->get_bounding_sphere(c, r, true);
        if (camera->test_sphere(c, r) != 0) {
            mirror(a->main_plane);
        }
    }
}

void SceneSector::queue_batches(Reorder* batcher, Camera* camera, int pass)
{
    // Slots run parallel to lights and new ones start at 0. Each is handed back to the batcher on
    // the next call, so its earlier answer can be reused.
    light_batch_slots.resize(lights.size(), 0);
    for (std::size_t i = 0; i < lights.size(); ++i) {
        light_batch_slots[i] = batcher->find_or_add_light(light_batch_slots[i], *lights[i]);
    }
    batch_slot = batcher->find_or_add_light_set(batch_slot, *this);
    // The key must carry this sector's light set before the planes queue anything, or their
    // batches would be filed under the set of the sector queued before.
    batcher->batch_key().light_set = batch_slot;
    if (plane_visible(camera)) {
        plane->queue_batches(batcher, camera, pass);
    }
    if (detail_plane && detail_plane->is_drawable()) {
        detail_plane->queue_batches(batcher, camera, pass);
    }
    if (sector_actor && sector_actor->is_ready()) {
        sector_actor->queue_batches(batcher, camera, pass);
    }
}

// The sector's lights choose the sun of the engine's default scene.
void SceneSector::select_sun(Camera* camera)
{
    SunRecord& sun = *scene_services_3d.default_scene()->sun_record();
    // Without a camera nothing is chosen: the record is only reset, with distances so large that
    // any ordinary candidate is nearer.
    if (!camera) {
        sun = SunRecord{};
        sun.best_distance = sun.second_distance = 999999.0f;
        return;
    }
    choose_sun(sun, *camera, lights);
}

// Acts on the scene passed in, not on the sector's own; null does nothing. Pair it with
// restore_lights, which clears the flag again.
void SceneSector::suspend_lights(Scene* scene)
{
    if (scene) {
        scene->suspend_lights();
        scene->lights_suspended = 1;
    }
}

void SceneSector::restore_lights(Scene* scene)
{
    if (scene) {
        scene->restore_lights();
        scene->lights_suspended = 0;
    }
}
