/*
 * Selects the scene services in force, falling back to a file-local NullSceneServices when nullptr
 * is installed.
 */
#include "en/services/SceneServices_null.h"

namespace {

NullSceneServices null_services;
SceneServices* installed = &null_services;

} // namespace

SceneServices& scene_services()
{
    return *installed;
}

void install_scene_services(SceneServices* services)
{
    installed = services ? services : &null_services;
}
