// What the lower libraries ask of the 3D scene of subsystem 5: the camera, the shaders and the HDR
// effect. The supplier derives from it and installs itself; until then the null one answers (none,
// 0, false).
#pragma once

#include <cstdint>

class Camera;

class SceneServices
{
public:
    virtual ~SceneServices() = default;
    // The camera of the world view; none outside a game.
    virtual Camera* current_camera() = 0;
    // The camera's room shadow flag.
    virtual uint8_t camera_room_shadow(Camera* camera) = 0;
    virtual void camera_set_room_shadow(Camera* camera, uint8_t on) = 0;
    // The camera's water shadow flag.
    virtual uint8_t camera_water_shadow(Camera* camera) = 0;
    virtual void camera_set_water_shadow(Camera* camera, uint8_t on) = 0;
    // The shadow map's side in pixels.
    virtual void camera_set_shadow_map_size(Camera* camera, int32_t size) = 0;
    // The camera's video filter; -1 off.
    virtual void set_video_filter(Camera* camera, int level) = 0;
    // Drops the built pixel shaders for rebuilding.
    virtual void pixel_shaders_release() = 0;
    // Drops the built vertex shaders for rebuilding.
    virtual void vertex_shaders_destroy() = 0;
    // Vertex shading and its light model.
    virtual void vertex_shading(uint8_t on, int light_model) = 0;
    // The two shading values of the shaders' globals.
    virtual void shader_globals(float scale, float value) = 0;
    // The global detail-shading flag in force.
    virtual uint8_t detail_shader_flag() = 0;
    virtual void set_detail_shader_flag(uint8_t flag) = 0;
    // The HDR effect's option and its three values.
    virtual void hdr_setup(uint8_t option, float v1, float v2, float v3) = 0;
};

// The installed one; the null one by default.
SceneServices& scene_services();
// nullptr puts the null one back.
void install_scene_services(SceneServices* s);
