// The 3D engine's side of the scene services: the engine's default scene
// and its main camera (made at start, bound to the screen and depth
// buffers, released at stop), the camera's shadow switches and shadow-map
// size, the vertex shaders' settings, the bone names, and the HDR chain's
// start, stop and values.
#pragma once

#include "en/services/SceneServices.h"

class Scene;

class SceneServices3d : public SceneServices
{
public:
    void reset_scene() override;
    // The video configuration's multisampling.
    void set_video_filter(Camera* camera, int level) override;
    void create_camera() override;
    void release_camera_and_scene() override;
    // The start-up camera unless another was made current.
    Camera* current_camera() override { return current ? current : camera; }
    void set_current_camera(Camera* c) override { current = c; }
    void camera_rebind(Camera* c) override;
    // The start-up camera and the current one.
    void rebind_cameras() override;
    void camera_position(Camera* c, float out[3]) override;
    uint8_t camera_room_shadow(Camera* c) override;
    void camera_set_room_shadow(Camera* c, uint8_t on) override;
    uint8_t camera_water_shadow(Camera* c) override;
    void camera_set_water_shadow(Camera* c, uint8_t on) override;
    void camera_set_shadow_map_size(Camera* c, int32_t size) override;
    void vertex_shading(uint8_t on, int light_model) override;
    void shader_globals(float scale, float value) override;
    uint8_t detail_shader_flag() override;
    void set_detail_shader_flag(uint8_t flag) override;
    // The bone-name table with its six fixed names, and emptied at stop.
    void bone_names_init() override;
    void bone_names_free() override;
    // The HDR chain: set-up requested at start, everything freed at stop,
    // and the configuration's values.
    void hdr_init() override;
    void hdr_release() override;
    void hdr_setup(uint8_t option, float exposure, float threshold, float scalar) override;

    Scene* default_scene();

private:
    Camera* camera = nullptr;  // made at start
    Camera* current = nullptr; // the one in use when it is not the start-up camera
};

// The one the shell installs.
extern SceneServices3d scene_services_3d;
