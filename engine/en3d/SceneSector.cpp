#include "en3d/SceneSector.h"

#include "en3d/Scene.h"

#include <algorithm>

void SceneSector::add_plane(Plane* plane)
{
    planes.push_back(plane);
}

void SceneSector::remove_plane(Plane* plane)
{
    auto it = std::find(planes.begin(), planes.end(), plane);
    if (it != planes.end()) {
        planes.erase(it);
    }
}

void SceneSector::suspend_lights(Scene* scene)
{
    if (scene) {
        scene->lights_suspended = 1;
    }
}

void SceneSector::restore_lights(Scene* scene)
{
    if (scene) {
        scene->lights_suspended = 0;
    }
}
