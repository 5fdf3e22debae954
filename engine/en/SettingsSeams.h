// What the settings call in systems that are built later: the device layer's
// capabilities and samplers, the camera, the shaders, the water, the sound
// players, the items, the floors and rooms and the texture table. Every
// section is a stand-in with neutral defaults until its system exists; tests
// set the values that a device would report.
#pragma once

#include <cstdint>

class Camera; // the 3D camera; none until a game screen exists

namespace settings_seams {

// ---- Device layer (Sys3D capabilities, samplers, gamma, HDR, video filter)

struct DeviceCaps
{
    char adapter_description[128] = "";
    uint32_t texture_memory_bytes = 0;
    uint8_t ps_major = 0, ps_minor = 0; // pixel-shader version
    uint8_t vs_major = 0, vs_minor = 0; // vertex-shader version
    int32_t simultaneous_textures = 8;
    int32_t blend_stages = 8;
    int32_t max_anisotropy = 16;
    uint8_t aniso_min = 1, aniso_mag = 1; // anisotropic filters offered
    uint8_t linear_min = 1, linear_mag = 1, linear_mip = 1;
    uint8_t stencil = 1;
    uint8_t shadow_render_target = 1;  // shadow-map render-target and depth formats
    uint8_t shadow_mode3 = 1;          // what shadow mode 3 needs on top
    uint8_t shadow_targets_create = 1; // the 1024 x 1024 target and depth surface can be made
    uint8_t bump_env = 1;              // bump-environment texture operations
    uint8_t bump_texture_create = 1;   // a 256 x 256 V8U8 texture can be made
    uint8_t light_maps = 1;
    uint8_t hdr = 1;
    uint8_t detail_shader_flag = 1; // the global detail-shading shader flag
};
extern DeviceCaps device_caps;

// Sampler filter values as the device takes them.
enum Filter : uint8_t
{
    filter_none = 0,
    filter_point = 1,
    filter_linear = 2,
    filter_anisotropic = 3
};

struct SamplerState
{
    uint8_t mag, min, mip;
    int32_t anisotropy;
};

// What the settings last handed to the device (the layer's caches).
struct DeviceState
{
    SamplerState samplers[8] = {};
    float brightness = 0.0f, contrast = 1.0f, gamma = 1.0f;
    int32_t gamma_ramp_applied = 0;
    uint8_t hdr_on = 0;
    uint8_t hdr_option = 0;
    float hdr_values[3] = {};
    int32_t video_filter = -1; // -1 off
};
extern DeviceState device_state;

void set_filter_modes(int stage, uint8_t mag, uint8_t min, uint8_t mip, int32_t anisotropy);
void set_gamma(float brightness, float contrast, float gamma);
// 1 when the shadow-map render target and depth surface could be made.
int try_shadow_targets();
// 1 when the bump texture could be made.
int try_bump_texture();
void set_hdr_on();
void set_hdr_off();
// The HDR effect's option and bloom values.
void set_hdr_setup(uint8_t option, float v1, float v2, float v3);
// The video filter (level -1: off).
void set_video_filter(Camera* camera, int level);

// ---- Camera (3D scene)

Camera* current_camera();
uint8_t camera_room_shadow(Camera* camera);
void camera_set_room_shadow(Camera* camera, uint8_t on);
uint8_t camera_water_shadow(Camera* camera);
void camera_set_water_shadow(Camera* camera, uint8_t on);
void camera_set_shadow_map_size(Camera* camera, int32_t size);

// ---- Shaders (3D scene)

void pixel_shaders_release();
void vertex_shaders_destroy();
void vertex_shading(uint8_t on, int light_model);
void shader_globals(float scale, float value);
// The global detail-shading flag in force; set it to a new value.
uint8_t detail_shader_flag();
void set_detail_shader_flag(uint8_t flag);

// ---- Effects (water)

void water_rebuild_all();

// ---- Sound

void music_set_volume(float volume);
void sound_fx_set_volume(float volume);

// ---- Items

// Every item's light on or off, and the doors of light items updated.
void items_switch_lights(uint8_t on);

// ---- Floors

// True when a firm is in view and has a floor.
bool has_current_floor();
// The current floor drops its texture and refreshes its light.
void floor_rebuild_light();
// The current floor is marked for a light refresh.
void floor_mark_refresh();

// ---- Rooms

// Every room and room area on the current floor refreshes its light.
void rooms_refresh_light();
// ... or is marked for a light refresh.
void rooms_mark_refresh();

// ---- Data tables (texture table, room types)

struct TextureTable
{
    int32_t count = 0;              // records
    const uint8_t* kinds = nullptr; // kind of record n at kinds[n - 1]
    int32_t room_types = 0;
};
extern TextureTable texture_table;

// Puts every value above back to its neutral default.
void reset_all();

} // namespace settings_seams
