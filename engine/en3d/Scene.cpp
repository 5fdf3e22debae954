/*
 * Holds the contents of one scene and draws them: sectors, lights, billboards and the sky, lead,
 * tail and occluder planes, which it deletes itself, and actors, which it only links to. A binary
 * tree of bounding boxes over the sectors answers the spatial queries; it is built on the first
 * query and dropped when a sector is added or removed. render fixes the occluders and light states
 * first, then fills the visible list from the tree or by a flood through portals, and draws that
 * list in order in pass 1 and reversed in pass 2. The visible list, the saved light states and the
 * lights_suspended flag are shared by these steps, so their order matters.
 */
#include "en3d/Scene.h"

#include "en/GameSettings.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Billboard.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/GameObject.h"
#include "en3d/Light.h"
#include "en3d/Plane.h"
#include "en3d/Portal.h"
#include "en3d/Reorder.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"
#include "en3d/VShader.h"
#include "en3d/VecMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The value 2 turns render into a mask pass: it draws pass 3 of the sectors only, over the visible
// list that the render before it left behind.
int32_t scene_glow_pass = 0;
bool Scene::sky_enabled = true;
bool Scene::sky_fog_enabled = true;
bool Scene::detail_planes_enabled = true;

namespace {

// Takes out the first match and keeps the order of the rest. The item itself is not deleted, and
// false means it was not in the list.
template <class T> bool erase_one(std::vector<T*>& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

void delete_plane(Plane*& p)
{
    delete p;
    p = nullptr;
}

} // namespace

Scene::~Scene()
{
    release();
}

// The options are cleared here and not in release, which leaves them as they were.
void Scene::reset()
{
    release();
    sectors.clear();
    lights.clear();
    options = 0;
    billboard_draw_list.clear();
}

// Billboards and the occluder plane go here, since free_all leaves both alone. Passing null to
// free_all keeps the old bounds.
void Scene::release()
{
    free_all(nullptr);
    billboard_draw_list.clear();
    occluders.clear();
    selected_occluders = 0;
    visible.clear();
    sectors.clear();
    lights.clear();
    actors.clear();
    delete_plane(occluder_plane);
    occluder_plane_switch = 0;
    occluder_culling = 1;
    free_billboards();
    sort_buffer.clear();
}

// Empties the scene for new contents, with b as its new bounds, or the old ones when b is null.
// Billboards and the occluder plane survive it.
void Scene::free_all(const float* b)
{
    // The tree goes while the sectors are still alive and listed, because drop_tree writes to each
    // of them.
    drop_tree();
    while (!occluders.empty()) {
        remove_item(item_count() - 1);
    }
    while (!sectors.empty()) {
        SceneSector* s = sectors.back();
        sectors.pop_back();
        delete s;
    }
    // This list holds the same pointers as the sector list, so it must not outlive the sectors.
    visible.clear();
    delete_all_lights();
    delete_plane(sky_plane);
    delete_plane(sky_plane_2);
    if (b) {
        std::memcpy(bounds, b, sizeof bounds);
    }
    free_tail_plane();
    clear_actors();
    free_lead_plane();
}

// The scene takes ownership of the plane and deletes the old one; null just removes it. Setting
// the present plane again must do nothing, or the scene would delete the plane it keeps. The three
// setters below follow the same rule.
void Scene::set_sky_plane(Plane* p)
{
    if (p != sky_plane) {
        delete sky_plane;
        sky_plane = p;
    }
}

void Scene::set_sky_plane_2(Plane* p)
{
    if (p != sky_plane_2) {
        delete sky_plane_2;
        sky_plane_2 = p;
    }
}

void Scene::set_tail_plane(Plane* p)
{
    if (p != tail_plane) {
        delete tail_plane;
        tail_plane = p;
    }
}

void Scene::set_lead_plane(Plane* p)
{
    if (p != lead_plane) {
        delete lead_plane;
        lead_plane = p;
    }
}

void Scene::free_tail_plane()
{
    delete_plane(tail_plane);
}

void Scene::free_lead_plane()
{
    delete_plane(lead_plane);
}

// The scene owns the sector. The tree has a fixed number of nodes for the sectors it was built
// from, so it is dropped and the next query builds it again.
SceneSector* Scene::new_sector()
{
    auto* s = new SceneSector;
    s->scene = this;
    sectors.push_back(s);
    drop_tree();
    return s;
}

// A sector of another scene is ignored. The tree is dropped before the sector leaves the list, so
// that its tree_node is cleared too, and the visible list must forget it before the delete.
void Scene::delete_sector(SceneSector* sector)
{
    auto it = std::find(sectors.begin(), sectors.end(), sector);
    if (it == sectors.end()) {
        return;
    }
    drop_tree();
    sectors.erase(it);
    erase_one(visible, sector);
    delete sector;
}

// Sectors are numbered from 1, as actors are, while lights and occluders count from 0. A number
// out of range gives null.
SceneSector* Scene::get_sector(int n) const
{
    return n >= 1 && n <= sector_count() ? sectors[static_cast<size_t>(n - 1)] : nullptr;
}

void Scene::enable_all_sectors(uint8_t flag)
{
    for (SceneSector* s : sectors) {
        s->set_enabled(flag);
    }
}

// Does nothing while a tree exists, so each query can call it first. With no sectors the tree
// stays empty, and callers must check for that before they take its front node.
void Scene::build_sector_tree()
{
    if (!tree.empty() || sectors.empty()) {
        return;
    }
    // The build reorders its list, so it works on a copy; the sector numbers of get_sector depend
    // on the order of the original.
    std::vector<SceneSector*> scratch = sectors;
    // A binary tree with n leaves has 2n - 1 nodes, 9 for 5 sectors. They are all made at once
    // because nodes and sectors hold pointers into this vector, which growth would break.
    tree.assign(2 * sectors.size() - 1, SceneTreeNode{});
    std::size_t next = 0;
    build_node(scratch, 0, scratch.size(), next);
}

// Builds the subtree of scratch[first] to scratch[end - 1], a range that must not be empty, and
// returns its node. Nodes are taken in order from next, so a node comes before its children. Each
// split parts the sectors at the middle of their box centres, along the axis where the centres
// spread most.
SceneTreeNode* Scene::build_node(std::vector<SceneSector*>& scratch, std::size_t first,
                                 std::size_t end, std::size_t& next)
{
    SceneTreeNode* node = &tree[next++];
    // The box of the centres, not of the sectors, picks the axis and the split, so one huge sector
    // does not distort them.
    Box3 centres{};
    for (std::size_t i = first; i < end; ++i) {
        D3DVECTOR c;
        box_center(scratch[i]->box, c);
        if (i == first) {
            node->box = scratch[i]->box;
            box_set(centres, c);
        } else {
            box_union(node->box, scratch[i]->box);
            box_extend(centres, c);
        }
    }
    box_center(centres, node->centre);
    const float ex = centres.max.x - centres.min.x, ey = centres.max.y - centres.min.y,
                ez = centres.max.z - centres.min.z;
    // Ties go to x before y before z: spreads of 4, 4 and 1 give axis 0.
    node->axis = (ex >= ey && ex >= ez) ? 0 : (ey >= ez ? 1 : 2);
    // One sector makes a leaf. A leaf is known by its sector pointer; inner nodes leave it null
    // and have two children.
    if (end - first == 1) {
        node->sector = scratch[first];
        scratch[first]->tree_node = node;
        return node;
    }
    // The fallback halves the range by count. It also serves sectors whose centres coincide, where
    // no plane can part them.
    std::size_t split = (first + end) / 2;
    if (ex != 0.0f || ey != 0.0f || ez != 0.0f) {
        const float mid = (&node->centre.x)[node->axis];
        std::size_t below = first;
        for (std::size_t i = first; i < end; ++i) {
            D3DVECTOR c;
            box_center(scratch[i]->box, c);
            if ((&c.x)[node->axis] < mid) {
                // Partitions in place: sectors below the middle are swapped to the front and below
                // ends as the first index of the others. Centres at x 0, 2 and 10 have their
                // middle at 5, so two go to the first child and one to the second.
                std::swap(scratch[i], scratch[below++]);
            }
        }
        // Rounding can leave every centre on one side: keep the node count by halving.
        if (below != first && below != end) {
            split = below;
        }
    }
    node->first = build_node(scratch, first, split, next);
    node->first->parent = node;
    node->second = build_node(scratch, split, end, next);
    node->second->parent = node;
    return node;
}

// Replaces the contents of out and returns the new count. The order is that of the tree, not of
// distance or sector number.
int Scene::find_sectors(const Box3& box, std::vector<SceneSector*>& out)
{
    out.clear();
    if (sectors.empty()) {
        return 0;
    }
    build_sector_tree();
    tree.front().collect_box(box, out);
    return static_cast<int>(out.size());
}

int Scene::find_visible_sectors(Camera* camera, std::vector<SceneSector*>& out)
{
    out.clear();
    if (sectors.empty()) {
        return 0;
    }
    build_sector_tree();
    tree.front().collect_visible(camera, out);
    return static_cast<int>(out.size());
}

int Scene::find_sectors_on_segment(const Segment3& segment, std::vector<SceneSector*>& out)
{
    out.clear();
    if (sectors.empty()) {
        return 0;
    }
    build_sector_tree();
    tree.front().collect_segment(segment, out);
    return static_cast<int>(out.size());
}

// A node's box encloses the boxes under it, so a miss skips the whole subtree. A leaf has its
// sector's own box, so the same test decides for the sector.
void SceneTreeNode::collect_segment(const Segment3& segment, std::vector<SceneSector*>& out) const
{
    if (!segment_box_hit(segment, box)) {
        return;
    }
    if (sector) {
        out.push_back(sector);
        return;
    }
    first->collect_segment(segment, out);
    second->collect_segment(segment, out);
}

// Drops a subtree when the camera does not see its box or finds it hidden by occluders. The
// occluders must therefore be chosen before this walk, as render does with cull_items.
void SceneTreeNode::collect_visible(Camera* camera, std::vector<SceneSector*>& out) const
{
    if (camera->test_box(box) == 0 || camera->box_occluded(box)) {
        return;
    }
    if (sector) {
        // A disabled sector still has its place in the tree and is only left out here, so
        // switching it on or off needs no rebuild.
        if (sector->is_enabled() && sector->scene) {
            out.push_back(sector);
        }
        return;
    }
    first->collect_visible(camera, out);
    second->collect_visible(camera, out);
}

void SceneTreeNode::collect_box(const Box3& query, std::vector<SceneSector*>& out) const
{
    if (!boxes_overlap(box, query)) {
        return;
    }
    if (sector) {
        out.push_back(sector);
        return;
    }
    first->collect_box(query, out);
    second->collect_box(query, out);
}

// The saved states run parallel to the lights, one entry each. The 0 means that restore_lights
// leaves a new light off until its state is saved again.
Light* Scene::new_light()
{
    auto* l = new Light;
    lights.push_back(l);
    saved_light_states.push_back(0);
    return l;
}

void Scene::delete_light(Light* light)
{
    auto it = std::find(lights.begin(), lights.end(), light);
    if (it == lights.end()) {
        return;
    }
    // The saved state goes first because its index comes from the iterator, which the erase on the
    // light list makes invalid.
    saved_light_states.erase(saved_light_states.begin() + (it - lights.begin()));
    lights.erase(it);
    if (sun_light == light) {
        sun_light = nullptr;
    }
    delete light;
}

// The lists are emptied before the first delete, so they hold no pointer to a deleted light at any
// moment.
void Scene::delete_all_lights()
{
    std::vector<Light*> owned;
    owned.swap(lights);
    saved_light_states.clear();
    sun_light = nullptr;
    for (Light* l : owned) {
        delete l;
    }
}

Light* Scene::get_light(int n) const
{
    return n >= 0 && n < light_count() ? lights[static_cast<std::size_t>(n)] : nullptr;
}

// Remembers which lights are on and turns them off, for restore_lights. A second call in a row
// saves the states left by the first and loses the earlier ones.
void Scene::suspend_lights()
{
    saved_light_states.resize(lights.size());
    for (std::size_t i = 0; i < lights.size(); ++i) {
        saved_light_states[i] = lights[i]->on;
        lights[i]->turn_off();
    }
}

// Turns on only the lights that were on when saved and are still enabled, so a light disabled in
// between stays off.
void Scene::restore_lights()
{
    saved_light_states.resize(lights.size());
    for (std::size_t i = 0; i < lights.size(); ++i) {
        Light* l = lights[i];
        l->turn_off();
        if (l->is_enabled() && saved_light_states[i]) {
            l->turn_on();
        }
    }
}

// Saves the states as suspend_lights does, but then lights every enabled light, whatever its state
// was before.
void Scene::reset_lights()
{
    saved_light_states.resize(lights.size());
    for (std::size_t i = 0; i < lights.size(); ++i) {
        Light* l = lights[i];
        saved_light_states[i] = l->on;
        l->turn_off();
        if (l->is_enabled()) {
            l->turn_on();
        }
    }
}

// Level 0, or an effect level below the given one, lights even the disabled lights. With level 2,
// an effect level of 1 lights them all and an effect level of 2 only the enabled ones.
void Scene::reset_lights_limited(int level)
{
    suspend_lights();
    const bool all = level == 0 || game_settings.cfg.effect_level < level;
    for (Light* l : lights) {
        if (all || l->is_enabled()) {
            l->turn_on();
        }
    }
}

void Scene::set_light_set(Light* light)
{
    // The sun's slot goes to the vertex shaders; without them there is nobody to tell.
    if (sys3d.vshader) {
        sun_light = light;
        // No light is passed on as slot -1.
        sys3d.vshader->dot3_light = light ? light->slot : -1;
    }
}

// An actor is listed once however often it is added, but it is told its scene each time. The scene
// does not own it.
void Scene::add_actor(Actor* actor)
{
    if (std::find(actors.begin(), actors.end(), actor) == actors.end()) {
        actors.push_back(actor);
    }
    actor->set_scene(this);
}

void Scene::remove_actor(Actor* actor)
{
    actor->set_scene(nullptr);
    erase_one(actors, actor);
}

// Actors are only detached here, not deleted; whoever made them keeps them.
void Scene::clear_actors()
{
    while (!actors.empty()) {
        Actor* a = actors.back();
        actors.pop_back();
        a->set_scene(nullptr);
    }
}

Actor* Scene::get_actor(int n) const
{
    return n >= 1 && n <= actor_count() ? actors[static_cast<std::size_t>(n - 1)] : nullptr;
}

// Returns the billboard's number, from 1; adding it again gives the number it already has. From
// now on free_billboards deletes it, unless remove_billboard takes it out first.
int Scene::add_billboard(Billboard* billboard)
{
    auto it = std::find(billboards.begin(), billboards.end(), billboard);
    if (it != billboards.end()) {
        return static_cast<int>(it - billboards.begin()) + 1;
    }
    billboards.push_back(billboard);
    return static_cast<int>(billboards.size());
}

void Scene::remove_billboard(Billboard* billboard)
{
    erase_one(billboards, billboard);
    // It may still wait in the draw list, and draw_billboards would then follow its pointer.
    erase_one(billboard_draw_list, billboard);
}

void Scene::free_billboards()
{
    std::vector<Billboard*> owned;
    owned.swap(billboards);
    billboard_draw_list.clear();
    for (Billboard* b : owned) {
        delete b;
    }
}

// Keeps the list at falling depth, so the farthest is drawn first. With depths 9 and 5 listed, 7
// goes between them, and another 5 goes after the first.
void Scene::insert_billboard_sorted(Billboard* billboard)
{
    auto it =
        std::find_if(billboard_draw_list.begin(), billboard_draw_list.end(),
                     [&](const Billboard* b) { return b->screen_depth < billboard->screen_depth; });
    billboard_draw_list.insert(it, billboard);
}

// Returns the new record's index from 0. Indexes do not last: cull_items reorders the records and
// remove_item shifts them. A record pointer is good only until a record is added or removed.
int Scene::add_item()
{
    occluders.push_back(SceneOccluder{});
    return item_count() - 1;
}

SceneOccluder* Scene::get_item_record(int n)
{
    return n >= 0 && n < item_count() ? &occluders[static_cast<std::size_t>(n)] : nullptr;
}

void Scene::remove_item(int n)
{
    if (n < 0 || n >= item_count()) {
        return;
    }
    occluders.erase(occluders.begin() + n);
    // The selected occluders are the first ones in the list, so removing one of them must shorten
    // that front part.
    if (n < selected_occluders) {
        --selected_occluders;
    }
}

// Moves the occluders that the camera accepts to the front of the list and counts them in
// selected_occluders. When occluder_plane_switch is set, it also turns them into a mesh that
// render can draw.
void Scene::cull_items(Camera* camera)
{
    selected_occluders = 0;
    if (!occluder_culling) {
        return;
    }
    camera->update_matrices();
    for (int i = item_count() - 1; i >= selected_occluders;) {
        if (camera->build_occluder(occluders[static_cast<std::size_t>(i)])) {
            // The swap brings an untested record to place i, so i stays and is tested again. With
            // A, B, C and only C accepted, the list becomes C, B, A, then A and B are tested and
            // the loop ends at the front part.
            std::swap(occluders[static_cast<std::size_t>(i)],
                      occluders[static_cast<std::size_t>(selected_occluders)]);
            ++selected_occluders;
        } else {
            --i;
        }
    }
    if (!occluder_plane_switch) {
        return;
    }
    if (!occluder_plane) {
        occluder_plane = new Plane(4, 0);
    }
    // Cleared before the check for an empty selection, so that quads of an earlier frame are not
    // drawn again.
    occluder_plane->clear();
    if (selected_occluders == 0) {
        return;
    }
    const int32_t m = occluder_plane->add_materials(1);
    PlaneMaterial& mat = occluder_plane->materials[m];
    mat.blend_mode = 14;
    mat.ambient = 0xFF000000u;
    mat.shading_kind = 9;
    for (int k = 0; k < selected_occluders; ++k) {
        const SceneOccluder& r = occluders[static_cast<std::size_t>(k)];
        const int32_t v = occluder_plane->add_vertices(4, 0);
        int32_t stride = 0;
        // The vertex pointer is fetched after add_vertices for each quad, so it is not held over a
        // call that can grow the vertex data.
        auto* base = static_cast<uint8_t*>(occluder_plane->get_vertex(&stride));
        for (int c = 0; c < 4; ++c) {
            uint8_t* vx = base + static_cast<std::size_t>(v + c) * static_cast<std::size_t>(stride);
            std::memcpy(vx, &r.corners[c], sizeof(D3DVECTOR));
            const uint32_t colour = 0xFFF0F0F0u;
            // The colour lies right after the three floats of the position, at byte 12.
            std::memcpy(vx + 12, &colour, 4);
        }
        const int32_t t = occluder_plane->add_triangles(4, 0);
        const auto u = static_cast<uint16_t>(v);
        // Each quad gets four triangles: two cover it and the other two repeat them with the
        // opposite winding, so it shows from both sides even with back faces culled.
        occluder_plane->set_triangle(t, 0, u + 1, u, u + 2);
        occluder_plane->set_triangle(t + 1, 0, u + 2, u, u + 3);
        occluder_plane->set_triangle(t + 2, 0, u + 1, u + 2, u);
        occluder_plane->set_triangle(t + 3, 0, u, u + 2, u + 3);
    }
    occluder_plane->invalidate(7);
}

void Scene::set_option_bit4(bool on)
{
    if (on) {
        options |= option_stencil_mark;
    } else {
        options &= ~option_stencil_mark;
    }
}

namespace {

// True when at least one material belongs to pass 3 or carries the glow flag; the mask pass keeps
// only such sky planes.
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

void draw_plane(Plane* p, Camera* camera, int pass)
{
    if (p && p->is_drawable()) {
        p->draw(camera, pass);
    }
}

} // namespace

bool Scene::visibility_enabled()
{
    return scene_glow_pass != 2;
}

// Draws the scene once for a camera. Sectors go through draw_passes, and the other planes and the
// actors are drawn between its passes. In pass 2 the lead plane comes before the sectors and the
// tail plane after the actors.
void Scene::render(Camera* camera)
{
    // A render inside a render (a reflection) has its own frame.
    const uint32_t outer_frame = render_frame;
    // The counter skips 0 when it wraps, so 0 is not the number of any render.
    if (++render_frames == 0) {
        render_frames = 1;
    }
    render_frame = render_frames;
    draw_sky(camera);
    draw_sky_billboards(camera);
    camera->begin_scene_states();
    // Comes before update_visibility, whose tree walk asks the camera what the occluders hide.
    cull_items(camera);
    reset_lights();
    // The flag must match the real light states, because enter_sector switches lights only when a
    // sector differs from it. Here the enabled lights have just been turned on.
    lights_suspended = 0;
    const bool mask_pass = !visibility_enabled();
    if (!mask_pass) {
        update_visibility(camera);
    }
    if (get_option_bit4() && sys3d.stencil_bits >= 4 && sys3d.device) {
        sys3d.set_rs_stencilenable(1);
        // The compare always passes and the operation replaces, so pixels that also pass the depth
        // test write the stencil reference; pixels that fail it keep their old value.
        sys3d.device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
        sys3d.device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
        sys3d.device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
        sys3d.device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
        sys3d.device->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFFu);
        sys3d.device->SetRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu);
    }
    if (mask_pass) {
        draw_passes(camera, 3);
    } else {
        draw_stamp = 1;
        draw_passes(camera, 1);
        draw_plane(lead_plane, camera, 1);
        for (Actor* a : actors) {
            if (a->is_ready() && a->draw(camera, 1)) {
                a->render(camera, 1);
            }
        }
        draw_plane(tail_plane, camera, 1);
        if (occluder_plane_switch) {
            draw_plane(occluder_plane, camera, 1);
        }
        draw_plane(lead_plane, camera, 2);
        draw_passes(camera, 2);
        for (Actor* a : actors) {
            if (a->is_ready() && a->draw(camera, 2)) {
                a->render(camera, 2);
            }
        }
        draw_plane(tail_plane, camera, 2);
        if (camera->portal_mode) {
            for (std::size_t i = visible.size(); i-- > 0;) {
                // The clip planes belong to this camera's portal view and must not stay on the
                // sectors for a later one.
                visible[i]->clip_plane_count = 0;
            }
        }
    }
    // When the last sector drawn ignores scene lights, they are already off, and suspending them
    // again would overwrite the saved states.
    if (!lights_suspended) {
        suspend_lights();
        lights_suspended = 1;
    }
    selected_occluders = 0;
    camera->end_scene_states();
    render_frame = outer_frame;
}

// Fills the visible list in one of two ways. Without a camera sector the tree gives the sectors
// and sort_visible orders them; otherwise portals are followed from the camera's sector, and the
// list keeps the order in which the flood found them.
void Scene::update_visibility(Camera* camera)
{
    visible.clear();
    camera->current_sector = nullptr;
    if (camera->portal_mode) {
        for (SceneSector* s : sectors) {
            if (box_contains(s->box, camera->view.focus)) {
                // Where sector boxes overlap, the last one that contains the camera's focus wins.
                // Outside them all, current_sector stays null and the tree is used even in portal
                // mode.
                camera->current_sector = s;
            }
        }
    }
    SceneSector* start = camera->current_sector;
    if (!start) {
        build_sector_tree();
        if (!tree.empty()) {
            tree.front().collect_visible(camera, visible);
        }
        camera->update_matrices();
        const D3DMATRIX& w = camera->get_world_matrix();
        D3DXPLANE view_plane;
        // The third row of the world matrix is the camera's view direction and the fourth its
        // position, so the plane passes through the eye and distances to it are depths.
        const D3DVECTOR at{w._31, w._32, w._33};
        const D3DVECTOR eye{w._41, w._42, w._43};
        plane_from_point_normal(view_plane, eye, at);
        sort_visible(view_plane);
        return;
    }

    // Flood fill through the portals from the camera's sector.
    for (SceneSector* s : sectors) {
        // feeders counts the open portals that lead into a sector, reached means its clip planes
        // are settled, and processed that its own portals are. On a portal, open means the view
        // passes through it and visited that its case is decided.
        s->processed = s->reached = 0;
        s->feeders = 0;
        for (Portal* p : s->portals) {
            p->open = 0;
            p->visited = 0;
        }
    }
    visible.push_back(start);
    start->set_clip_planes(camera->clip_planes, camera->clip_plane_count);
    // The start counts as fed from outside, so the flood does not list it again when another
    // portal leads back into it.
    start->feeders = 1;
    start->reached = 1;
    build_sector_tree();
    auto far_side = [](const Portal* p) { return p->entered_from_a ? p->sector_b : p->sector_a; };
    // Opens each portal that faces the camera and lists the sector behind it. An index is needed
    // since the list grows in the loop, and a sector is added only while it has no feeders, hence
    // once.
    for (std::size_t i = 0; i < visible.size(); ++i) {
        SceneSector* s = visible[i];
        for (Portal* p : s->portals) {
            SceneSector* other = p->other_sector(s);
            if (!other || p->open || !p->faces(s, camera)) {
                continue;
            }
            if (other->feeders == 0) {
                visible.push_back(other);
            }
            p->open = 1;
            p->entered_from_a = s == p->sector_a ? 1 : 0;
            ++other->feeders;
        }
    }
    // Second stage: the clip planes are carried outwards from the start, and portals outside the
    // view are closed. resolved counts the reached sectors, and the loop ends when it matches the
    // list.
    int resolved = 1;
    std::size_t scan = 0;
    while (resolved < static_cast<int>(visible.size())) {
        bool progress = false;
        long next_scan = -1;
        for (std::size_t i = scan; i < visible.size();) {
            SceneSector* s = visible[i];
            // Remembers the first sector not yet reached, where the next scan begins or which is
            // forced when nothing moves.
            if (!s->reached && next_scan < 0) {
                next_scan = static_cast<long>(i);
            }
            // No open portal leads here any more, so the sector drops out. Closing its onward
            // portals can leave further sectors without feeders, which later steps of the scan
            // remove in turn.
            if (s->feeders == 0) {
                visible.erase(visible.begin() + static_cast<long>(i));
                if (next_scan == static_cast<long>(i)) {
                    next_scan = -1;
                }
                for (Portal* p : s->portals) {
                    SceneSector* other = p->other_sector(s);
                    if (p->open && other && far_side(p) == other) {
                        p->open = 0;
                        --other->feeders;
                    }
                }
                progress = true;
                continue;
            }
            if (s->reached && !s->processed) {
                s->processed = 1;
                for (Portal* p : s->portals) {
                    SceneSector* other = p->other_sector(s);
                    if (p->visited || !other) {
                        continue;
                    }
                    if (!other->reached && p->open && far_side(p) == other) {
                        if (p->all_in_front(s->clip_planes, s->clip_plane_count)) {
                            // Only a single way in gives usable clip planes. A sector seen through
                            // two portals would need the union of both views, which one set of
                            // planes cannot describe, so it waits and is forced later.
                            if (other->feeders == 1) {
                                D3DXPLANE out[Portal::max_out_planes];
                                int n_out = 0;
                                if (p->clip_planes(s, camera, s->clip_planes, s->clip_plane_count,
                                                   out, n_out)) {
                                    // At most six planes are kept. Leaving some out clips less, so
                                    // the sector may draw too much but loses nothing visible.
                                    other->set_clip_planes(out, std::min(n_out, 6));
                                } else {
                                    other->clip_plane_count = 0;
                                }
                                other->reached = 1;
                                ++resolved;
                            }
                        } else {
                            // The portal lies outside the view of its sector, so it stops feeding
                            // the sector behind it.
                            p->open = 0;
                            --other->feeders;
                        }
                        p->visited = 1;
                        progress = true;
                    } else if (p->open && far_side(p) == s && other->feeders == 0) {
                        --s->feeders;
                        p->open = 0;
                        p->visited = 1;
                        progress = true;
                    } else {
                        // The portal cannot be decided yet, so the sector is looked at again in a
                        // later scan.
                        s->processed = 0;
                    }
                }
            }
            ++i;
        }
        if (progress) {
            scan = next_scan >= 0 ? static_cast<std::size_t>(next_scan) : 0;
            continue;
        }
        if (next_scan < 0) {
            break;
        }
        // Nothing moved, yet a sector is unreached: it is accepted without clip planes so that the
        // loop can go on. If the start opens to A and B, and A also to B, then B has two feeders
        // and ends here.
        SceneSector* forced = visible[static_cast<std::size_t>(next_scan)];
        forced->clip_plane_count = 0;
        forced->reached = 1;
        ++resolved;
        scan = static_cast<std::size_t>(next_scan) + 1;
    }
}

// Orders the visible sectors, through the visible_sort hook instead when one is set.
void Scene::sort_visible(const D3DXPLANE& view_plane)
{
    if (visible_sort) {
        visible_sort(this, visible.data(), visible_count(), view_plane);
        return;
    }
    auto far_corner = [&](const SceneSector* s) {
        float low = 0.0f, high = 0.0f;
        plane_box_distances(view_plane, s->box, low, high);
        return high;
    };
    std::stable_sort(visible.begin(), visible.end(),
                     [&](const SceneSector* a, const SceneSector* b) {
                         // A higher draw_order goes first whatever the distance; within one order
                         // the smaller far-corner distance does. Order 5 at 900 comes before order
                         // 0 at 100, which comes before order 0 at 300. Full ties keep their tree
                         // order.
                         if (a->draw_order != b->draw_order) {
                             return a->draw_order > b->draw_order;
                         }
                         return far_corner(a) < far_corner(b);
                     });
}

void Scene::draw_sky(Camera* camera)
{
    if (!sky_enabled || camera->in_shadow_pass) {
        return;
    }
    draw_sky_plane(camera, sky_plane);
    draw_sky_plane(camera, sky_plane_2);
}

// In the mask pass only planes with a glowing material are drawn.
void Scene::draw_sky_plane(Camera* camera, Plane* plane)
{
    if (!plane || camera->view.kind == 1 || !plane->is_drawable() ||
        (!visibility_enabled() && !plane_glows(plane))) {
        return;
    }
    if (plane->frames) {
        Frame* f = plane->frames;
        // The plane moves with the eye, so the camera cannot come nearer to the sky. Its z follows
        // at nine tenths: an eye at 100 puts it at 90, which lets the sky sink slightly as the
        // camera rises.
        f->local._41 = camera->eye.x;
        f->local._42 = camera->eye.y;
        f->local._43 = 0.9f * camera->eye.z;
        // The matrix was written directly, so the frame is marked and updated before the draw uses
        // it.
        f->dirty = 1;
        f->update(false);
    }
    plane->draw(camera, 1);
}

void Scene::draw_sky_billboards(Camera* camera)
{
    if (!sky_enabled || camera->in_shadow_pass || !visibility_enabled()) {
        return;
    }
    for (Billboard* b : billboards) {
        if (b->pass != Billboard::sky_pass || !b->initialised) {
            continue;
        }
        b->draw(camera);
        const int32_t fog = camera->fog_enabled;
        // Sky billboards are drawn without fog; the camera's setting is put back after each one.
        camera->fog_enabled = 0;
        const D3DVECTOR at = b->camera_offset(camera);
        // The test sphere has half the larger side as its radius: 5 for a billboard of 10 by 6.
        if (b->get_plane() && camera->test_sphere(at, std::max(b->width, b->height) / 2.0f) != 0) {
            b->get_plane()->draw(camera, 1);
        }
        camera->fog_enabled = fog;
    }
}

// World billboards in view are drawn at once, in list order. The depth-sorted draw list follows
// and is then emptied, so its entries are drawn once and must be inserted again for the next
// frame.
void Scene::draw_billboards(Camera* camera)
{
    if (camera->in_shadow_pass) {
        return;
    }
    for (Billboard* b : billboards) {
        if (!b->initialised || b->pass == Billboard::sky_pass) {
            continue;
        }
        if (!b->is_screen()) {
            b->draw(camera);
            const D3DVECTOR at = b->camera_offset(camera);
            if (b->get_plane() &&
                camera->test_sphere(at, std::max(b->width, b->height) / 2.0f) != 0) {
                b->get_plane()->draw(camera, 1);
            }
        } else {
            b->draw(camera);
        }
    }
    for (Billboard* b : billboard_draw_list) {
        if (b->get_plane()) {
            b->get_plane()->draw(camera, 1);
        }
    }
    billboard_draw_list.clear();
}

// Splits a pass into sector walks by material group: pass 1 draws group 1 before group 0, and pass
// 2 starts with group 0.
void Scene::draw_passes(Camera* camera, int pass)
{
    switch (pass) {
    case 1:
        draw_sectors(camera, 1, 1, 0);
        draw_sectors(camera, 1, 0, 0);
        break;
    case 2:
        draw_sectors(camera, 2, 0, 0);
        if (is_multipass()) {
            // The counters are cleared, group 1 is drawn with the counting flag set, and the walks
            // for groups 2 and 3 then skip sectors whose counter is 0. The order of these calls
            // must stay.
            reset_group_counters();
            draw_sectors(camera, 2, 1, 1);
            draw_sectors(camera, 2, 2, 2);
            draw_sectors(camera, 2, 3, 2);
        } else {
            draw_sectors(camera, 2, 1, 0);
        }
        break;
    case 3:
        draw_sectors(camera, 3, 1, 0);
        break;
    default:
        break;
    }
}

// Sets up clip planes and lights for one sector; leave_sector must follow before the next, or the
// clip planes add up.
void Scene::enter_sector(Camera* camera, SceneSector* s)
{
    if (camera->portal_mode && camera->current_sector) {
        for (int i = 0; i < s->clip_plane_count; ++i) {
            camera->add_clip_plane(s->clip_planes[i]);
        }
    }
    // Scene lights are switched only when this sector's wish differs from the present state, so
    // neighbours with the same wish cost nothing.
    if (s->ignores_scene_lights != lights_suspended) {
        if (s->ignores_scene_lights) {
            suspend_lights();
        } else {
            reset_lights();
        }
        lights_suspended = s->ignores_scene_lights;
    }
    s->lights_on();
}

void Scene::leave_sector(Camera* camera, SceneSector* s)
{
    s->lights_off();
    if (camera->portal_mode && camera->current_sector) {
        camera->clear_clip_planes();
    }
}

void Scene::draw_sectors(Camera* camera, int pass, int group, int mode)
{
    // Works on a copy, since a render started from within a draw refills the visible list.
    const std::vector<SceneSector*> list = visible;
    const std::size_t n = list.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Pass 2 walks the list backwards: three sectors are drawn as 2, 1, 0.
        SceneSector* s = pass == 2 ? list[n - 1 - k] : list[k];
        // Group 2 reads counter 1 and group 3 counter 2; a zero there means the sector has nothing
        // to draw in that group.
        if (group != 0 && mode == 2 && s->group_counters[group - 1] == 0) {
            continue;
        }
        enter_sector(camera, s);
        if (group == 0) {
            s->draw(camera, pass, 0, 0x3000001, mode == 1);
            s->draw(camera, pass, 0, 0, mode == 1);
        } else {
            s->draw(camera, pass, group, 0, mode == 1);
        }
        leave_sector(camera, s);
    }
}

// Draws pass 1 through the batcher. The first walk only queues, with each sector's clip planes set
// so that they apply while it queues; the flush then issues the batches of all sectors together.
// The second walk makes the sectors' direct draws with their own lights.
void Scene::draw_visible(Reorder* batcher, Camera* camera)
{
    batcher->begin_frame();
    for (SceneSector* s : visible) {
        if (camera->portal_mode && camera->current_sector) {
            for (int i = 0; i < s->clip_plane_count; ++i) {
                camera->add_clip_plane(s->clip_planes[i]);
            }
        }
        s->queue_batches(batcher, camera, 1);
        if (camera->portal_mode && camera->current_sector) {
            camera->clear_clip_planes();
        }
    }
    batcher->end_frame();
    batcher->flush(this, camera, 1);
    for (SceneSector* s : visible) {
        enter_sector(camera, s);
        s->draw(camera, 1, 0, 0x3000001, false);
        s->draw(camera, 1, 0, 0, false);
        s->draw(camera, 1, 1, 0, false);
        leave_sector(camera, s);
    }
}

void Scene::reset_group_counters()
{
    for (SceneSector* s : sectors) {
        s->reset_group_counters();
    }
}

void Scene::render_reflections(Camera* camera)
{
    for (SceneSector* s : sectors) {
        s->render_reflections(camera);
    }
}

// Picks the enabled directional light whose direction is most nearly at right angles to the
// camera's view direction: the one with the smallest absolute dot product. With no such light the
// record keeps its defaults and both distances stay at 999999.
void choose_sun(SunRecord& sun, Camera& camera, const std::vector<Light*>& lights)
{
    sun = SunRecord{};
    sun.best_distance = sun.second_distance = 999999.0f;
    const D3DMATRIX& w = camera.get_world_matrix();
    const D3DVECTOR at{w._31, w._32, w._33};
    for (Light* l : lights) {
        if (!l || l->type != Light::type_directional || !l->is_enabled()) {
            continue;
        }
        // The light is updated first so that the direction read below is current.
        l->update();
        const D3DVECTOR dir{l->d3d.Direction.x, l->d3d.Direction.y, l->d3d.Direction.z};
        const float d = std::fabs(dir.x * at.x + dir.y * at.y + dir.z * at.z);
        // Not a new best, but it may be the runner-up. Values 0.8, 0.3 and 0.5 in turn leave 0.3
        // as best and 0.5 as second.
        if (d >= sun.best_distance) {
            sun.second_distance = std::min(sun.second_distance, d);
            continue;
        }
        if (sun.count == 0) {
            sun.count = 1;
            ++sun.counter;
        } else {
            sun.second_distance = sun.best_distance;
            // counter rises only when a new best is found and stops at 2, so it depends on the
            // order of the lights.
            sun.counter = std::min(sun.counter + 1, 2);
        }
        sun.direction = dir;
        // Scales the colour from 0..255 to 0..1; 51 becomes 0.2.
        sun.colour[0] = l->colour.r / 255.0f;
        sun.colour[1] = l->colour.g / 255.0f;
        sun.colour[2] = l->colour.b / 255.0f;
        sun.colour[3] = l->colour.a / 255.0f;
        sun.best_distance = d;
    }
}

void Scene::select_sun(Camera* camera)
{
    choose_sun(sun, *camera, lights);
}

// Drops only the tree; sectors, lights and the rest stay until release.
void Scene::destroy()
{
    drop_tree();
}

// Sectors point into the tree, so their pointers are cleared before the nodes go.
void Scene::drop_tree()
{
    for (SceneSector* s : sectors) {
        s->tree_node = nullptr;
    }
    tree.clear();
}
