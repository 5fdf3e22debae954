// The draw state's fields and the planes' device switches back to their start
// values, so that a new device (or a test) starts as the first one did.
#include "en3d/Sys3D.h"

#include <cstring>

void Sys3D::reset_draw_state()
{
    per_pixel_lighting = 0;
    ps_major = 0;
    std::memset(&view_matrix, 0, sizeof view_matrix);
    blend_override_applied = blend_override_pending = 0;
    state_changed = 0;
    planar_reflection = plane_reflection = 0;
    fog_stage_applied = fog_stage_pending = 0;
    tint_stage_applied = tint_stage_pending = 0;
    mirrored = 0;
    colour_write_off = 0;
    vs_switches = ps_switches = 0;
    for (int i = 0; i < draw_stage_count; ++i) {
        light_slots[i] = nullptr;
        ttf_override[i] = 0;
        anim_applied[i] = anim_pending[i] = nullptr;
    }
    anim_applied_stages = anim_pending_stages = 0;
    light_slots_used = 0;
    anim_start_time = 0;
    depth_buffer = {};
    shadow_texture = {};
    shadow_depth_buffer = {};
    brightness = 0.0f;
    contrast = 1.0f;
    gamma = 1.0f;
    colour_offsets[0] = colour_offsets[1] = colour_offsets[2] = 0;
    reflections_on = specular_maps_on = tangent_format_allowed = bump_mapping = 0;
    device_mode = 0;
    blend_override_value = 0;
    advanced_shading = 1;
}
