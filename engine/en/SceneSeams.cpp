/*
 * Each call only reports its name to the trace hook, except camera_position.
 */
#include "en/SceneSeams.h"

#include "en/SeamTrace.h"

namespace scene_seams {

void reset_scene()
{
    seam_trace("scene.reset");
}
void create_camera()
{
    seam_trace("camera.create");
}
void release_camera_and_scene()
{
    seam_trace("camera.release");
}
void hdr_init()
{
    seam_trace("hdr.init");
}
void hdr_release()
{
    seam_trace("hdr.release");
}
void bone_names_init()
{
    seam_trace("bone_names.init");
}
void bone_names_free()
{
    seam_trace("bone_names.free");
}
void camera_rebind(Camera*)
{
    seam_trace("camera.rebind");
}
// Writes the origin without a trace and ignores the camera, so out always holds three defined
// values.
void camera_position(Camera*, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
}

} // namespace scene_seams
