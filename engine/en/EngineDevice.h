// What the system object, the settings and the mouse cursor ask of the 3D
// device layer, which is built above this library: the device's life, the
// screen display and its palette, the screen and depth buffers, the texture
// manager, presenting, the capabilities and samplers, the gamma ramp, HDR,
// the shaders, the hardware cursor, the screen hand-over around boxes and
// the profiler's counts. The device layer installs its own at start-up
// (install_engine_device, en3d/SysenDevice.h); until then there is no
// device and every question says so. Fill it with designated initialisers:
// two entries of one type then cannot change places unseen.
#pragma once

#include <cstdint>

// What the device offers, as the settings read it; all 0 without a device.
struct DeviceCaps
{
    char adapter_description[128];
    uint32_t texture_memory_bytes;
    int32_t ps_major, ps_minor; // pixel-shader version
    int32_t vs_major, vs_minor; // vertex-shader version
    int32_t simultaneous_textures;
    int32_t blend_stages;
    int32_t max_anisotropy;
    uint8_t aniso_min, aniso_mag; // anisotropic filters offered
    uint8_t linear_min, linear_mag, linear_mip;
    uint8_t stencil;
    uint8_t shadow_render_target; // shadow maps can be rendered to textures
    uint8_t shadow_mode3;         // what shadow mode 3 needs on top
    uint8_t bump_env;             // bump-environment texture operations
    uint8_t light_maps;
    uint8_t hdr;
    uint8_t detail_shader_flag; // the detail-shading shader flag can be set
};

// Sampler filter values as the device takes them.
enum DeviceFilter : uint8_t
{
    device_filter_none = 0,
    device_filter_point = 1,
    device_filter_linear = 2,
    device_filter_anisotropic = 3
};

struct EngineDevice
{
    static constexpr int frame_count_number = 11;

    bool (*init_device)();
    void (*release_device)();
    // Binds the screen display to the device and reads the palette file.
    void (*bind_display)(const char* palette_file);
    // Gives the screen buffer the back buffer and the depth buffer the depth
    // surface: 0 when there is no back buffer or the screen buffer has no surface.
    int (*attach_buffers)();
    void (*release_buffers)(); // both surfaces
    // When the display is ready: unlock the screen buffer, free both
    // surfaces and release the display.
    void (*release_display)();
    void (*textures_init)();
    void (*textures_free)();
    void (*textures_compact)();
    bool (*hdr_supported)();
    bool (*ready)();    // drawing and presenting allowed
    bool (*windowed)(); // the device runs in a window
    uint32_t (*back_buffer_count)();
    void (*present)();
    void (*gamma_neutral)();
    void (*gamma_apply)();
    // 1 or more: the device must be reset.
    int (*check_device)();
    void (*reset)();
    bool (*mode_differs)(bool windowed, int mode, bool recreate);
    void (*set_display_mode)(bool windowed, int mode, bool recreate);
    void (*frame_stats_begin)();
    void (*frame_stats_end)();
    // The video settings: saving them, and their size and windowed flag.
    void (*save_video_settings)();
    void (*video_settings)(int32_t* width, int32_t* height, uint8_t* windowed);
    void (*set_video_size)(int32_t width, int32_t height);
    // The offered display mode of that size, or -1.
    int (*find_display_mode)(int32_t width, int32_t height);
    // Saves the screen buffer's picture; false when it cannot.
    bool (*save_screen)(const char* file, bool bmp);
    // The device's current render target copied bottom-up into rows of
    // row_bytes (video capture); false when it cannot be read.
    bool (*capture_rows)(uint8_t* out, int32_t row_bytes, int32_t rows);

    // ---- the settings

    // The capabilities of the device (or of the adapter before there is one).
    void (*caps)(DeviceCaps* out);
    // The common filter group of a texture stage; the device lowers what it lacks.
    void (*set_stage_filter)(int stage, uint8_t mag, uint8_t min, uint8_t mip, int32_t anisotropy);
    // Brightness, contrast and gamma; the ramp is applied when the device is ready.
    void (*set_gamma)(float brightness, float contrast, float gamma);
    // True when a 1024 x 1024 shadow-map target and its depth surface can be made.
    bool (*try_shadow_targets)();
    // True when a 256 x 256 bump texture (V8U8) can be made.
    bool (*try_bump_texture)();
    void (*set_hdr)(bool on);
    bool (*hdr_on)();
    // Drops the built pixel and vertex shaders, to be built again for the
    // new settings.
    void (*release_shaders)();

    // ---- the hardware cursor

    // A 32 x 32 ARGB image (row after row) becomes the cursor with that hot spot.
    void (*set_cursor_image)(const uint32_t* pixels, int32_t hot_x, int32_t hot_y);
    // Moves the device cursor at once.
    void (*set_cursor_position)(int32_t x, int32_t y);
    void (*show_cursor)(bool show);
    // A DDS image of size bytes into the top-left width x height area of a 32 x
    // 32 ARGB image, without filtering or colour key; false when it cannot.
    bool (*load_cursor_dds)(uint32_t* pixels, int32_t width, int32_t height, const uint8_t* bytes,
                            int32_t size);

    // ---- the screen hand-over around boxes and the profiler's report

    int32_t (*device_level)(); // 0 none, 1, 2, above 2 device and screen up
    bool (*screen_has_surface)();
    void (*push_unlocked)();
    void (*pop_unlocked)();
    void (*present_to_first_buffer)();
    void (*present_all_buffers)();
    // The last frame's draw counts, in the report's order.
    void (*last_frame_counts)(int32_t out[frame_count_number]);
};

extern EngineDevice engine_device;

// Puts the defaults back: no device.
void reset_engine_device();
