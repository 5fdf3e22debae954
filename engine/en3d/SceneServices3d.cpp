/*
 * Forwards the scene services to the engine's objects: the video configuration, the HDR chain, the
 * bone names and the shader settings. It also owns the start-up camera and the scene that camera
 * renders. The camera is made on request and bound to the screen and depth buffers, and has to be
 * bound again when those surfaces change. Calls that take a camera to read or set its values
 * accept null, reading zeros or doing nothing.
 */
#include "en3d/SceneServices3d.h"

#include "en3d/BoneTree.h"
#include "en3d/Camera.h"
#include "en3d/HdrFx.h"
#include "en3d/PShader.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "en3d/VShader.h"
#include "en3d/VgaBuf.h"
#include "en3d/VideoConfig.h"

SceneServices3d scene_services_3d;

namespace {

// The engine's own scene, the main camera's render list.
Scene engine_scene;

void bind_to_screen(Camera* c)
{
    // The last two arguments are the inclusive far corner, so a 1024 x 768 screen gives 1023 and
    // 767.
    c->set_viewport(screen_buf.surface, depth_buf.surface, 0, 0, screen_buf.get_width() - 1,
                    screen_buf.get_height() - 1);
}

} // namespace

void SceneServices3d::set_video_filter(Camera* camera, int level)
{
    // Level -1 switches multisampling off; any other level passes 1 as the first argument.
    video_config.set_multisample(level == -1 ? 0 : 1, camera, level);
}

Scene* SceneServices3d::default_scene()
{
    return &engine_scene;
}

void SceneServices3d::reset_scene()
{
    engine_scene.reset();
}

void SceneServices3d::create_camera()
{
    // A second call keeps the existing camera, so it neither leaks nor loses its settings.
    if (camera) {
        return;
    }
    camera = new Camera;
    camera->create_frame();
    bind_to_screen(camera);
    camera->set_render_list(&engine_scene);
}

void SceneServices3d::release_camera_and_scene()
{
    // The current camera is only forgotten, not deleted, since it may belong to someone else. The
    // start-up camera goes before the scene because its render list points at that scene.
    current = nullptr;
    if (camera) {
        camera->release();
        delete camera;
        camera = nullptr;
    }
    engine_scene.release();
}

void SceneServices3d::camera_rebind(Camera* c)
{
    if (c) {
        bind_to_screen(c);
    }
}

void SceneServices3d::rebind_cameras()
{
    camera_rebind(camera);
    // When both are the same camera, one binding is enough.
    if (current != camera) {
        camera_rebind(current);
    }
}

void SceneServices3d::camera_position(Camera* c, float out[3])
{
    if (!c) {
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    const D3DVECTOR& p = c->get_position();
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

uint8_t SceneServices3d::camera_room_shadow(Camera* c)
{
    return c ? c->room_shadow : 0;
}

void SceneServices3d::camera_set_room_shadow(Camera* c, uint8_t on)
{
    if (c) {
        c->room_shadow = on;
    }
}

uint8_t SceneServices3d::camera_water_shadow(Camera* c)
{
    return c ? c->water_shadow : 0;
}

void SceneServices3d::camera_set_water_shadow(Camera* c, uint8_t on)
{
    if (c) {
        c->water_shadow = on;
    }
}

void SceneServices3d::bone_names_init()
{
    bone_names.init(default_bone_names, 6);
}

void SceneServices3d::bone_names_free()
{
    bone_names.clear();
}

void SceneServices3d::hdr_init()
{
    hdr_fx.init();
}

void SceneServices3d::hdr_release()
{
    hdr_fx.release();
}

void SceneServices3d::hdr_setup(uint8_t option, float exposure, float threshold, float scalar)
{
    hdr_fx.exposure = exposure;
    hdr_fx.set_option(option);
    hdr_fx.bright_pass_threshold = threshold;
    hdr_fx.gaussian_scalar = scalar;
    // Runs last, once the option and all three values are in place.
    hdr_fx.setup_bloom();
}

void SceneServices3d::camera_set_shadow_map_size(Camera* c, int32_t size)
{
    if (c) {
        c->shadow_map_size = size;
    }
}

void SceneServices3d::vertex_shading(uint8_t on, int light_model)
{
    VShader::shading_on = on;
    VShader::light_model = light_model;
}

void SceneServices3d::shader_globals(float scale, float value)
{
    VShader::shading_scale = scale;
    VShader::shading_value = value;
    // The first value is the glow's strength as well, which the glow blur weighs by.
    if (sys3d.pshader) {
        sys3d.pshader->set_glow_strength(scale);
    }
}

uint8_t SceneServices3d::detail_shader_flag()
{
    return VShader::detail_flag;
}

void SceneServices3d::set_detail_shader_flag(uint8_t flag)
{
    VShader::detail_flag = flag;
}
