#include "en3d/PlaneSeams.h"

PlaneHooks plane_hooks = [] {
    PlaneHooks h{};
    h.reset();
    return h;
}();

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
    read_static_data = [](Filemem&, Plane*, int, int) { return 0; };
    read_static_data_step = [](Filemem&, Plane*, PlaneReadState&, int) { return 0; };
    vshader_set_constants = [](int, int, int, const float*) {};
}
