// A sector of the scene: the planes with overlays that it draws, and the
// switching of its scene's lights around the shadow-map pass.
#pragma once

#include <vector>

class Plane;
class Scene;

class SceneSector
{
public:
    Scene* scene = nullptr;
    std::vector<Plane*> planes; // with overlays, in the order added

    void add_plane(Plane* plane);
    void remove_plane(Plane* plane);

    // Remembers which lights of the scene are on and turns them all off;
    // restore_lights turns those back on.
    static void suspend_lights(Scene* scene);
    static void restore_lights(Scene* scene);
};
