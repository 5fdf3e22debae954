// What the system object asks of the 3D device layer, which is built above
// this library: the device's life, the screen display and its palette, the
// screen and depth buffers, the texture manager, presenting and the gamma
// ramp. The device layer installs its own at start-up
// (install_engine_device, en3d/SysenDevice.h); until then there is no
// device and every question says so.
#pragma once

#include <cstdint>

struct EngineDevice
{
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
};

extern EngineDevice engine_device;

// Puts the defaults back: no device.
void reset_engine_device();
