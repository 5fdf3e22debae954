/*
 * Fills the table of function pointers through which the plane code reaches the scene, cameras,
 * skins and device switches. Every hook gets a captureless lambda that does nothing or gives a
 * neutral answer, except the clock, which is real from the start. The global table is filled once
 * during static initialisation, and reset() puts the same defaults back later. Callers can
 * therefore call any hook without a null test, and owners replace single pointers afterwards.
 */
#include "en3d/PlaneSeams.h"

#include "en3d/Math3D.h"
#include "win32/Clock.h"

namespace {} // namespace

// The value-initialised table holds null pointers until reset() has run on it. This happens during
// static initialisation, so a static object of another source file must not install or call hooks
// in its constructor: it could run first and find nulls, or have its hook overwritten here.
PlaneHooks plane_hooks = [] {
    PlaneHooks h{};
    h.reset();
    return h;
}();

// Drops whatever was installed, not only what a test put in. A hook added to the struct needs a
// line here too, or its pointer stays null and the first call through it fails.
void PlaneHooks::reset()
{
    camera_reflects = [](const Camera*) { return false; };
    camera_level_mode = [](const Camera*) { return 0; };
    camera_forced_level = [](const Camera*) { return 0; };
    camera_position = [](const Camera*) { return D3DVECTOR{0.0f, 0.0f, 0.0f}; };
    camera_shadow_map = [](const Camera*) { return false; };
    camera_second_shadow_mode = [](const Camera*) { return false; };
    settings_effect_a = [] { return 0; };
    settings_effect_b = [] { return 0; };
    tangent_format_allowed = [] { return false; };
    bump_mapping = [] { return false; };
    device_mode = [] { return 0; };
    // Hooks that answer through references write each output, so a caller that passes
    // uninitialised variables still reads defined values, here a sphere of radius 0 at the origin.
    actor_bounding_sphere = [](Actor*, D3DVECTOR& c, float& r) {
        c = {0.0f, 0.0f, 0.0f};
        r = 0.0f;
    };
    sector_add_plane = [](SceneSector*, Plane*) {};
    sector_remove_plane = [](SceneSector*, Plane*) {};
    uv_animation_find = [](const char*, int) { return 0; };
    uv_animation_row_count = [](int) { return 0; };
    uv_animation_row = [](int, int, int& m, int& s, int32_t& v) { m = s = v = 0; };
    set_stage_uv_animation = [](int, int32_t) {};
    set_uv_animation_phase = [](int32_t) {};
    skin_deform = [](Skin*, Plane*) {};
    skin_vertex_count = [](const Skin*) { return 0; };
    skin_influence_count = [](const Skin*, int) { return 0; };
    skin_influence = [](const Skin*, int, int, int& b, float& w) {
        b = 0;
        w = 0.0f;
    };
    // With no skin behind it the first new vertex gets number 0, and the add-bone hooks then
    // ignore whatever is stored under it.
    skin_add_vertices_2 = [](Skin*, int) { return 0; };
    skin_add_vertices_3 = [](Skin*, int) { return 0; };
    skin_add_bone_2 = [](Skin*, int, int, const D3DVECTOR&, const D3DVECTOR&, float) {};
    skin_add_bone_3 = [](Skin*, int, int, const D3DVECTOR&, const D3DVECTOR&, float) {};
    skin_clear = [](Skin*) {};
    skin_set_bounds = [](Skin*, const D3DVECTOR&, float) {};
    skin_add_vertices = [](Skin*, int) { return 0; };
    skin_add_bone = [](Skin*, int, int, const D3DVECTOR&, const D3DVECTOR&, float) {};
    skin_normalize_vertex = [](Skin*, int) {};
    skin_influence_offsets = [](const Skin*, int, int, D3DVECTOR& o, D3DVECTOR& n) {
        o = n = {0.0f, 0.0f, 0.0f};
    };
    reflections_on = [] { return false; };
    specular_maps_on = [] { return false; };
    screen_refresh = [] {};
    vshader_current = [] { return false; };
    // 0 means failed, so static plane data of versions 500 and 501 is reported as unreadable until
    // a reader is installed.
    read_static_data = [](Filemem&, Plane*, int, int) { return 0; };
    // Also 0 and not -1: -1 means not finished, and a caller that repeats the step until it ends
    // would never stop.
    read_static_data_step = [](Filemem&, Plane*, PlaneReadState&, int) { return 0; };
    vshader_set_constants = [](int, int, int, const float*) {};
    camera_world_matrix = [](const Camera*) { return matrix_identity(); };
    camera_view_matrix = [](const Camera*) { return matrix_identity(); };
    camera_projection_matrix = [](const Camera*) { return matrix_identity(); };
    scene_option_bit4 = [](const Camera*) { return false; };
    set_scene_option_bit4 = [](const Camera*, bool) {};

    // ---- drawing hooks ----
    camera_count_plane = [](Camera*) {};
    camera_shading_flags = [](const Camera*) { return 0u; };
    camera_level_limit = [](const Camera*, int) { return 0; };
    camera_direct_matrix = [](const Camera*) { return false; };
    camera_depth_scale = [](const Camera*) { return 0.0f; };
    camera_inverse_world_matrix = [](const Camera*) { return matrix_identity(); };
    camera_apply_fog = [](Camera*, int32_t) {};
    camera_disable_fog = [](Camera*) {};
    camera_apply_clip_planes = [](Camera*) {};
    scene_suspend_lights = [](Camera*) {};
    scene_restore_lights = [](Camera*) {};
    actor_stencil_mark = [](const Actor*) { return false; };
    effect_stage_count = [](int, int) { return 0; };
    effect_frame_count = [](int, int, int) { return 0; };
    effect_base_name = [](int, int, int) -> const char* { return nullptr; };
    effect_frame_duration = [](int, int, int, int) { return 0.0f; };
    // Shown is the neutral answer here, since 0 would hide every effect that asks.
    texture_control_is_shown = [](int, int) { return 1; };
    view2d_projection_matrix = [] { return matrix_identity(); };
    view2d_view_matrix = [] { return matrix_identity(); };
    debug_tangent_switch = [] { return false; };
    settings_shadow_mode = [] { return 0; };
    blend_override_value = [] { return 0; };
    vshader_mark_stale = [](uint32_t) {};
    vshader_set_material_scale = [](float) {};
    // ---- end of drawing hooks ----

    // ---- batching and reflection hooks ----
    reorder_select_list = [](Reorder*, int) {};
    // Callers write the key's fields through the returned pointer, so it must point at real
    // storage. All callers share this one static key, and reset() doesn't clear it.
    reorder_batch_key = [](Reorder*) {
        static BatchKey scratch{};
        return &scratch;
    };
    // Handing the handle back leaves the caller's batch slot as it was.
    reorder_find_or_add_material = [](Reorder*, int32_t handle, const PlaneMaterial&) {
        return handle;
    };
    reorder_find_or_add_batch = [](Reorder*, int) {};
    reorder_add_indexed_range = [](Reorder*, IDirect3DVertexBuffer9*, int32_t, int32_t, int32_t,
                                   IDirect3DIndexBuffer9*, int32_t, int32_t, int32_t, Frame*,
                                   int32_t) {};
    reorder_add_triangle_range = [](Reorder*, const void*, int32_t, int32_t, int32_t,
                                    const uint16_t*, int32_t, int32_t, int32_t, Frame*, int32_t) {};
    reorder_add_vertex_range = [](Reorder*, const void*, int32_t, int32_t, int32_t, int32_t, Frame*,
                                  int32_t) {};
    actor_bone_count = [](const Actor*) { return 0; };
    // Null is the agreed answer for no camera, so whoever asks for a mirror camera must test for
    // it.
    camera_create = []() -> Camera* { return nullptr; };
    camera_copy_setup = [](Camera*, const Camera*, bool) {};
    camera_destroy = [](Camera*) {};
    camera_get_view = [](const Camera*, CameraView& out) { out = CameraView{}; };
    camera_copy_view = [](Camera*, const CameraView&) {};
    camera_update_matrices = [](Camera*) {};
    camera_is_fog_enabled = [](const Camera*) { return false; };
    camera_set_fog_enabled = [](Camera*, bool) {};
    camera_set_clip_plane = [](Camera*, int, bool, const ClipPlane&, const ClipPlane&) {};
    camera_add_clip_plane = [](Camera*, const ClipPlane&) {};
    camera_set_level_limits = [](Camera*, int32_t, int32_t) {};
    camera_set_level_filter = [](Camera*, bool) {};
    camera_set_reference_height = [](Camera*, float) {};
    // 1 and not 0, so that a caller dividing by the distance gets a finite result.
    camera_projection_distance = [](const Camera*) { return 1.0f; };
    scene_is_ready = [](const Camera*) { return true; };
    scene_render = [](Camera*) {};
    // ---- end of batching and reflection hooks ----

    // ---- reading hooks ----
    skin_compute_range = [](Skin*) {};
    // A clock stuck at a constant would show no time passing, and the stepwise readers could not
    // tell when their slice is used up.
    read_clock = plat::get_tick_count;
    // ---- end of reading hooks ----
}
