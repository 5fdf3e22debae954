#include "en3d/Scene.h"

void Scene::set_option_bit4(bool on)
{
    if (on) {
        render_options |= option_stencil_mark;
    } else {
        render_options &= ~option_stencil_mark;
    }
}

void Scene::render(Camera*) {}
