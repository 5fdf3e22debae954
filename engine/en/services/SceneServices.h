// What the shell asks of the 3D scene: the scene, the camera in use, the
// HDR effect and the bone names.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

#include <cstdint>

class Camera;

class SceneServices
{
public:
    virtual ~SceneServices() = default;

    // Clears the scene at start.
    virtual void reset_scene() = 0;
    // The camera with the screen and depth buffers, the current mode's viewport and the scene as
    // its render list.
    virtual void create_camera() = 0;
    virtual void release_camera_and_scene() = 0;
    virtual void hdr_init() = 0;
    virtual void hdr_release() = 0;
    virtual void bone_names_init() = 0;
    virtual void bone_names_free() = 0;
    // The camera in use; none before the first game screen.
    virtual Camera* current_camera() = 0;
    // Makes the camera the one in use (the world view's while it draws);
    // none puts the start-up camera back.
    virtual void set_current_camera(Camera* camera) = 0;
    // The screen and depth buffers and the current mode's viewport.
    virtual void camera_rebind(Camera* camera) = 0;
    // camera_rebind for every camera that draws to the screen (after a mode
    // change or a device reset, when the buffers are new objects).
    virtual void rebind_cameras() = 0;
    // The camera's position; the origin without a camera.
    virtual void camera_position(Camera* camera, float out[3]) = 0;
    // The camera's room shadow flag.
    virtual uint8_t camera_room_shadow(Camera* camera) = 0;
    virtual void camera_set_room_shadow(Camera* camera, uint8_t on) = 0;
    // The camera's water shadow flag.
    virtual uint8_t camera_water_shadow(Camera* camera) = 0;
    virtual void camera_set_water_shadow(Camera* camera, uint8_t on) = 0;
    // The shadow map's side in pixels.
    virtual void camera_set_shadow_map_size(Camera* camera, int32_t size) = 0;
    // The video filter, the display's multisampling: on with the quality
    // level, off with -1; the device takes it at its next reset.
    virtual void set_video_filter(Camera* camera, int level) = 0;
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
void install_scene_services(SceneServices* services);
