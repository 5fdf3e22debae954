// An engine device for the shell's tests: it answers from capabilities a test
// sets and keeps what the settings and the mouse cursor hand it.
// install_recording_engine_device() puts a fresh one in place of whatever was
// installed; reset_engine_device() takes it away again.
#pragma once

#include "en/EngineDevice.h"

#include <cstring>

struct RecordingDevice
{
    static constexpr int cursor_side = 32;

    struct Sampler
    {
        uint8_t mag, min, mip;
        int32_t anisotropy;
    };

    // What the device reports: everything offered unless a test takes it away.
    DeviceCaps caps = offered_caps();
    bool windowed = false;
    bool shadow_targets = true; // the shadow-map target and depth surface can be made
    bool bump_texture = true;   // the bump texture can be made

    // What the settings handed it.
    Sampler samplers[8] = {};
    float brightness = 0.0f, contrast = 1.0f, gamma = 1.0f;
    int gamma_sets = 0;
    bool hdr_on = false;

    // What the cursor handed it.
    uint32_t image[cursor_side * cursor_side] = {};
    int32_t hot_x = 0, hot_y = 0;
    int image_sets = 0;
    int32_t x = 0, y = 0; // device cursor position
    int moves = 0;
    bool shown = false;
    int dds_loads = 0;
    int32_t dds_width = 0, dds_height = 0; // area of the last DDS load

    static DeviceCaps offered_caps()
    {
        DeviceCaps c;
        std::memset(&c, 0, sizeof c);
        c.simultaneous_textures = 8;
        c.blend_stages = 8;
        c.max_anisotropy = 16;
        c.aniso_min = c.aniso_mag = 1;
        c.linear_min = c.linear_mag = c.linear_mip = 1;
        c.stencil = c.shadow_render_target = c.shadow_mode3 = 1;
        c.bump_env = c.light_maps = c.hdr = c.detail_shader_flag = 1;
        return c;
    }
};

inline RecordingDevice recording_device;

inline RecordingDevice& install_recording_engine_device()
{
    reset_engine_device();
    recording_device = RecordingDevice{};
    EngineDevice& d = engine_device;
    d.windowed = [] { return recording_device.windowed; };
    d.caps = [](DeviceCaps* out) { *out = recording_device.caps; };
    d.set_stage_filter = [](int stage, uint8_t mag, uint8_t min, uint8_t mip, int32_t a) {
        if (stage >= 0 && stage < 8)
            recording_device.samplers[stage] = {mag, min, mip, a};
    };
    d.set_gamma = [](float b, float c, float g) {
        recording_device.brightness = b;
        recording_device.contrast = c;
        recording_device.gamma = g;
        ++recording_device.gamma_sets;
    };
    d.try_shadow_targets = [] { return recording_device.shadow_targets; };
    d.try_bump_texture = [] { return recording_device.bump_texture; };
    d.set_hdr = [](bool on) { recording_device.hdr_on = on; };
    d.hdr_on = [] { return recording_device.hdr_on; };
    d.set_cursor_image = [](const uint32_t* pixels, int32_t hx, int32_t hy) {
        std::memcpy(recording_device.image, pixels, sizeof recording_device.image);
        recording_device.hot_x = hx;
        recording_device.hot_y = hy;
        ++recording_device.image_sets;
    };
    d.set_cursor_position = [](int32_t x, int32_t y) {
        recording_device.x = x;
        recording_device.y = y;
        ++recording_device.moves;
    };
    d.show_cursor = [](bool show) { recording_device.shown = show; };
    d.load_cursor_dds = [](uint32_t*, int32_t w, int32_t h, const uint8_t*, int32_t) {
        ++recording_device.dds_loads;
        recording_device.dds_width = w;
        recording_device.dds_height = h;
        return true;
    };
    return recording_device;
}
