// Seam: the 3D scene, the camera, the HDR effect and the bone names, which
// the engine resources start and stop and the frame update calls. Empty
// until the scene is built.
#pragma once

class Camera;

namespace scene_seams {

void reset_scene();
// The camera's frame, with the screen and depth buffers, the current mode's
// viewport and the scene as its render list.
void create_camera();
void release_camera_and_scene();
void hdr_init();
void hdr_release();
void bone_names_init();
void bone_names_free();
// The current camera gets the screen buffer, the depth buffer and the
// current mode's viewport again (after a display-mode change).
void camera_rebind(Camera* camera);
void camera_position(Camera* camera, float out[3]);

} // namespace scene_seams
