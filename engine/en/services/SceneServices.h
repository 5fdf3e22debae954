// What the shell asks of the 3D scene: the scene, the camera in use, the
// HDR effect and the bone names.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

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
    // The screen and depth buffers and the current mode's viewport again (after a mode change).
    virtual void camera_rebind(Camera* camera) = 0;
    // The camera's position; the origin without a camera.
    virtual void camera_position(Camera* camera, float out[3]) = 0;
};

// The installed one; the null one by default.
SceneServices& scene_services();
// nullptr puts the null one back.
void install_scene_services(SceneServices* services);
