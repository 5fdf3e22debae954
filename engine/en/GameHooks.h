// Seams: the calls the application shell makes into systems built above it
// (the game's calendar hooks, the save-game code's last error, the light
// sets, the 3D device layer, the special-dates table). Each is a function
// pointer that starts at a default doing nothing; the owning system installs
// its own at start-up.
#pragma once

#include <cstdint>

// The game's calendar hooks (game flow), called through the application object.
struct GameHooks
{
    void (*on_noon)();
    void (*on_new_day)();
    void (*on_new_month)();
    void (*on_new_year)();
};

// The save-game code: a text of at most 260 characters becomes its last
// error text, only when it has none yet.
struct SaveHooks
{
    void (*set_last_error)(const char* text);
};

// The 3D effects: the world light set's new-day hook.
struct LightHooks
{
    void (*on_new_day)();
};

// The 3D device layer: what the screen hand-over around boxes and the
// profiler's report read and call.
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

// The record tables of the open set archives: the row count of a
// fixed-width table (0 when it is not there) and its row n, 1-based, as a
// text of at least 41 characters or none.
struct TableHooks
{
    int32_t (*row_count)(const char* table);
    const char* (*row)(const char* table, int32_t n);
};

extern GameHooks game_hooks;
extern SaveHooks save_hooks;
extern LightHooks light_hooks;
extern DeviceHooks device_hooks;
extern TableHooks table_hooks;

// Puts every seam back to its default.
void reset_seams();
