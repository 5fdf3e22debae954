#include "en3d/SceneSector.h"

#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"

#include <algorithm>
#include <cstring>

SceneSector::~SceneSector()
{
    release();
}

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

void SceneSector::release()
{
    clear_actors();
    delete_all_lights();
    delete plane;
    plane = nullptr;
    delete detail_plane;
    detail_plane = nullptr;
    clip_plane_count = 0;
    planes.clear();
}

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

void SceneSector::add_actor(Actor*) {}

void SceneSector::remove_actor(Actor*) {}

void SceneSector::clear_actors()
{
    first_actor = last_actor = nullptr;
}

Light* SceneSector::new_light()
{
    return nullptr;
}

void SceneSector::delete_light(Light*) {}

void SceneSector::delete_all_lights()
{
    lights.clear();
}

Light* SceneSector::get_light(int n) const
{
    return n >= 0 && n < light_count() ? lights[static_cast<size_t>(n)] : nullptr;
}

void SceneSector::lights_on() {}

void SceneSector::lights_off() {}

void SceneSector::add_portal(Portal* portal)
{
    portals.push_back(portal);
}

void SceneSector::delete_portal(Portal* portal)
{
    remove_portal(portal);
}

void SceneSector::remove_portal(Portal* portal)
{
    auto it = std::find(portals.begin(), portals.end(), portal);
    if (it != portals.end()) {
        portals.erase(it);
    }
}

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
    for (size_t i = planes.size(); i-- > 0;) {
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

bool SceneSector::plane_visible(Camera*) const
{
    return false;
}

bool SceneSector::fade_detail_plane(Camera*)
{
    return false;
}

bool SceneSector::fade_actor(Camera*)
{
    return false;
}

void SceneSector::draw(Camera*, int, int, uint32_t, bool) {}

void SceneSector::draw_simple(Camera*, int) {}

void SceneSector::render_reflections(Camera*) {}

void SceneSector::queue_batches(Reorder*, Camera*, int) {}

void SceneSector::light_plane(Plane*, uint32_t) {}

void SceneSector::select_sun(Camera*) {}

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
