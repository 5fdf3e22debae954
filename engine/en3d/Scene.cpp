#include "en3d/Scene.h"

#include "en3d/Billboard.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"

#include <algorithm>
#include <cstring>

bool Scene::sky_enabled = true;
bool Scene::sky_fog_enabled = true;
bool Scene::detail_planes_enabled = true;

namespace {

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

void Scene::reset()
{
    release();
    sectors.clear();
    lights.clear();
    options = 0;
    billboard_draw_list.clear();
}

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

void Scene::free_all(const float* b)
{
    drop_tree();
    while (!occluders.empty()) {
        remove_item(item_count() - 1);
    }
    while (!sectors.empty()) {
        SceneSector* s = sectors.back();
        sectors.pop_back();
        delete s;
    }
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

SceneSector* Scene::new_sector()
{
    auto* s = new SceneSector;
    s->scene = this;
    sectors.push_back(s);
    drop_tree();
    return s;
}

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

void Scene::build_sector_tree() {}

void Scene::destroy()
{
    drop_tree();
}

void Scene::drop_tree()
{
    for (SceneSector* s : sectors) {
        s->tree_node = nullptr;
    }
    tree.clear();
}

SceneTreeNode* Scene::build_node(std::vector<SceneSector*>&, size_t, size_t, size_t&)
{
    return nullptr;
}

int Scene::find_sectors(const Box3&, std::vector<SceneSector*>& out)
{
    out.clear();
    return 0;
}

int Scene::find_visible_sectors(Camera*, std::vector<SceneSector*>& out)
{
    out.clear();
    return 0;
}

int Scene::find_sectors_on_segment(const Segment3&, std::vector<SceneSector*>& out)
{
    out.clear();
    return 0;
}

void SceneTreeNode::collect_segment(const Segment3&, std::vector<SceneSector*>&) const {}

void SceneTreeNode::collect_visible(Camera*, std::vector<SceneSector*>&) const {}

void SceneTreeNode::collect_box(const Box3&, std::vector<SceneSector*>&) const {}

Light* Scene::new_light()
{
    return nullptr;
}

void Scene::delete_light(Light*) {}

void Scene::delete_all_lights()
{
    lights.clear();
    saved_light_states.clear();
}

Light* Scene::get_light(int n) const
{
    return n >= 0 && n < light_count() ? lights[static_cast<size_t>(n)] : nullptr;
}

void Scene::suspend_lights() {}

void Scene::restore_lights() {}

void Scene::reset_lights() {}

void Scene::reset_lights_limited(int) {}

void Scene::set_light_set(Light* light)
{
    sun_light = light;
}

void Scene::add_actor(Actor* actor)
{
    if (std::find(actors.begin(), actors.end(), actor) == actors.end()) {
        actors.push_back(actor);
    }
}

void Scene::remove_actor(Actor* actor)
{
    erase_one(actors, actor);
}

void Scene::clear_actors()
{
    actors.clear();
}

Actor* Scene::get_actor(int n) const
{
    return n >= 1 && n <= actor_count() ? actors[static_cast<size_t>(n - 1)] : nullptr;
}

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

void Scene::insert_billboard_sorted(Billboard* billboard)
{
    billboard_draw_list.push_back(billboard);
}

int Scene::add_item()
{
    occluders.push_back(SceneOccluder{});
    return item_count() - 1;
}

SceneOccluder* Scene::get_item_record(int n)
{
    return n >= 0 && n < item_count() ? &occluders[static_cast<size_t>(n)] : nullptr;
}

void Scene::remove_item(int n)
{
    if (n < 0 || n >= item_count()) {
        return;
    }
    occluders.erase(occluders.begin() + n);
    if (n < selected_occluders) {
        --selected_occluders;
    }
}

void Scene::cull_items(Camera*)
{
    selected_occluders = 0;
}

void Scene::set_option_bit4(bool on)
{
    if (on) {
        options |= option_stencil_mark;
    } else {
        options &= ~option_stencil_mark;
    }
}

void Scene::render(Camera*) {}

void Scene::update_visibility(Camera*)
{
    visible.clear();
}

void Scene::draw_sky(Camera*) {}

void Scene::draw_sky_plane(Camera*, Plane*) {}

void Scene::draw_sky_billboards(Camera*) {}

void Scene::draw_billboards(Camera*)
{
    billboard_draw_list.clear();
}

void Scene::draw_passes(Camera*, int) {}

void Scene::draw_sectors(Camera*, int, int, int) {}

void Scene::draw_visible(Reorder*, Camera*) {}

void Scene::sort_visible(const D3DXPLANE&) {}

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

void Scene::select_sun(Camera*)
{
    sun = SunRecord{};
    sun.best_distance = sun.second_distance = 999999.0f;
}

bool Scene::visibility_enabled()
{
    return true;
}
