#include "en/services/SceneServices.h"

namespace {

class NullSceneServices final : public SceneServices
{
public:
    void reset_scene() override {}
    void create_camera() override {}
    void release_camera_and_scene() override {}
    void hdr_init() override {}
    void hdr_release() override {}
    void bone_names_init() override {}
    void bone_names_free() override {}
    Camera* current_camera() override { return nullptr; }
    void camera_rebind(Camera*) override {}
    void camera_position(Camera*, float out[3]) override { out[0] = out[1] = out[2] = 0.0f; }
};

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
