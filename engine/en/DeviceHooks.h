// What the screen hand-over around boxes and the profiler's report ask of
// the 3D device layer, which is built above this library. The device layer
// installs its own at start-up (install_engine_device, en3d/SysenDevice.h);
// until then there is no device.
#pragma once

#include <cstdint>

struct DeviceHooks
{
    static constexpr int frame_count_number = 11;

    int32_t (*device_level)(); // 0 none, 1, 2, above 2 device and screen up
    bool (*screen_has_surface)();
    void (*push_unlocked)();
    void (*pop_unlocked)();
    void (*present_to_first_buffer)();
    void (*present_all_buffers)();
    // The last frame's draw counts, in the report's order.
    void (*last_frame_counts)(int32_t out[frame_count_number]);
};

extern DeviceHooks device_hooks;

// Puts the defaults back: no device.
void reset_device_hooks();
