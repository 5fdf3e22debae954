/*
 * Stands in for the device with plain variables: setters record values in device_state, and the
 * probes answer from device_caps. The camera, sound, floor and room calls do nothing or return
 * neutral values. State lives in device_caps, device_state, detail_flag and texture_table, and
 * lasts until reset_all.
 */
#include "en/SettingsSeams.h"

namespace settings_seams {

// ---- Device layer

DeviceCaps device_caps;
DeviceState device_state;

void set_filter_modes(int stage, uint8_t mag, uint8_t min, uint8_t mip, int32_t anisotropy)
{
    // Stages outside the eight stored samplers are ignored.
    if (stage < 0 || stage >= 8)
        return;
    device_state.samplers[stage] = {mag, min, mip, anisotropy};
}

void set_gamma(float brightness, float contrast, float gamma)
{
    device_state.brightness = brightness;
    device_state.contrast = contrast;
    device_state.gamma = gamma;
    // Counts every call, even one that repeats the same values.
    device_state.gamma_ramp_applied++;
}

// Creates nothing; the answer is the capability flag reduced to 0 or 1.
int try_shadow_targets()
{
    return device_caps.shadow_targets_create ? 1 : 0;
}

int try_bump_texture()
{
    return device_caps.bump_texture_create ? 1 : 0;
}

void set_hdr_on()
{
    device_state.hdr_on = 1;
}

void set_hdr_off()
{
    device_state.hdr_on = 0;
}

void set_hdr_setup(uint8_t option, float v1, float v2, float v3)
{
    device_state.hdr_option = option;
    device_state.hdr_values[0] = v1;
    device_state.hdr_values[1] = v2;
    device_state.hdr_values[2] = v3;
}

void set_video_filter(Camera*, int level)
{
    device_state.video_filter = level;
}

// ---- Camera

Camera* current_camera()
{
    // There is no camera, so callers get null, and the camera functions here ignore their
    // argument.
    return nullptr;
}

uint8_t camera_room_shadow(Camera*)
{
    return 0;
}

void camera_set_room_shadow(Camera*, uint8_t) {}

uint8_t camera_water_shadow(Camera*)
{
    return 0;
}

void camera_set_water_shadow(Camera*, uint8_t) {}

void camera_set_shadow_map_size(Camera*, int32_t) {}

// ---- Shaders

static uint8_t detail_flag = 0;

void pixel_shaders_release() {}

void vertex_shaders_destroy() {}

void vertex_shading(uint8_t, int) {}

void shader_globals(float, float) {}

uint8_t detail_shader_flag()
{
    return detail_flag;
}

void set_detail_shader_flag(uint8_t flag)
{
    detail_flag = flag;
}

// ---- Effects

void water_rebuild_all() {}

// ---- Sound

void music_set_volume(float) {}

void sound_fx_set_volume(float) {}

// ---- Items

void items_switch_lights(uint8_t) {}

// ---- Floors

bool has_current_floor()
{
    return false;
}

void floor_rebuild_light() {}

void floor_mark_refresh() {}

// ---- Rooms

void rooms_refresh_light() {}

void rooms_mark_refresh() {}

// ---- Data tables

TextureTable texture_table;

// Covers the file-local detail_flag too, so one run's values do not leak into the next. New state
// in this file has to be added here.
void reset_all()
{
    device_caps = DeviceCaps{};
    device_state = DeviceState{};
    detail_flag = 0;
    texture_table = TextureTable{};
}

} // namespace settings_seams
