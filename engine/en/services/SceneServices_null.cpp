#include "en/services/SceneServices.h"

namespace {

class NullSceneServices final : public SceneServices
{
public:
    Camera* current_camera() override { return nullptr; }
    uint8_t camera_room_shadow(Camera*) override { return 0; }
    void camera_set_room_shadow(Camera*, uint8_t) override {}
    uint8_t camera_water_shadow(Camera*) override { return 0; }
    void camera_set_water_shadow(Camera*, uint8_t) override {}
    void camera_set_shadow_map_size(Camera*, int32_t) override {}
    void set_video_filter(Camera*, int) override {}
    void pixel_shaders_release() override {}
    void vertex_shaders_destroy() override {}
    void vertex_shading(uint8_t, int) override {}
    void shader_globals(float, float) override {}
    uint8_t detail_shader_flag() override { return 0; }
    void set_detail_shader_flag(uint8_t) override {}
    void hdr_setup(uint8_t, float, float, float) override {}
};

NullSceneServices null_scene;
SceneServices* installed_scene = &null_scene;

} // namespace

SceneServices& scene_services()
{
    return *installed_scene;
}

void install_scene_services(SceneServices* s)
{
    installed_scene = s ? s : &null_scene;
}
