/*
 * Supplies a complete set of device functions that do nothing or report that nothing is there, and
 * starts engine_device with them. Callers can therefore call through the table without testing for
 * null. A device layer overwrites the entries, and reset_engine_device puts the whole set back in
 * one assignment.
 */
#include "en/EngineDevice.h"

#include <cstring>

namespace {

bool no()
{
    return false;
}
void nothing() {}
void no_palette(const char*) {}
int no_buffers()
{
    return 0;
}
uint32_t no_count()
{
    return 0;
}
// Must be 0: 1 or more would ask the caller to reset a device that does not exist.
int device_fine()
{
    return 0;
}
bool no_mode(bool, int, bool)
{
    return false;
}
void no_set_mode(bool, int, bool) {}
// Writes all three outputs, so the caller reads zeros and not uninitialised variables.
void no_video(int32_t* w, int32_t* h, uint8_t* windowed)
{
    *w = *h = 0;
    *windowed = 0;
}
void no_size(int32_t, int32_t) {}
// The answer is -1 because 0 could be taken for a mode index.
int no_display_mode(int32_t, int32_t)
{
    return -1;
}
bool no_save(const char*, bool)
{
    return false;
}
bool no_capture(uint8_t*, int32_t, int32_t)
{
    return false;
}
void no_caps(DeviceCaps* out)
{
    std::memset(out, 0, sizeof *out);
}
void no_filter(int, uint8_t, uint8_t, uint8_t, int32_t) {}
void no_gamma(float, float, float) {}
void no_switch(bool) {}
void no_cursor_image(const uint32_t*, int32_t, int32_t) {}
void no_cursor_position(int32_t, int32_t) {}
bool no_dds(uint32_t*, int32_t, int32_t, const uint8_t*, int32_t)
{
    return false;
}

int32_t no_level()
{
    return 0;
}

// The array parameter is really a pointer, so the caller must provide room for all 11 counts.
void no_counts(int32_t out[EngineDevice::frame_count_number])
{
    for (int i = 0; i < EngineDevice::frame_count_number; ++i)
        out[i] = 0;
}

// An entry left out of this list would become a null pointer and crash when called, so a new
// member of EngineDevice needs a default here. The entries must follow the order of declaration.
constexpr EngineDevice defaults = {
    .init_device = no,
    .release_device = nothing,
    .bind_display = no_palette,
    .attach_buffers = no_buffers,
    .release_buffers = nothing,
    .release_display = nothing,
    .textures_init = nothing,
    .textures_free = nothing,
    .textures_compact = nothing,
    .hdr_supported = no,
    .ready = no,
    .windowed = no,
    .back_buffer_count = no_count,
    .present = nothing,
    .gamma_neutral = nothing,
    .gamma_apply = nothing,
    .check_device = device_fine,
    .reset = nothing,
    .mode_differs = no_mode,
    .set_display_mode = no_set_mode,
    .frame_stats_begin = nothing,
    .frame_stats_end = nothing,
    .save_video_settings = nothing,
    .video_settings = no_video,
    .set_video_size = no_size,
    .find_display_mode = no_display_mode,
    .save_screen = no_save,
    .capture_rows = no_capture,
    .caps = no_caps,
    .set_stage_filter = no_filter,
    .set_gamma = no_gamma,
    .try_shadow_targets = no,
    .try_bump_texture = no,
    .set_hdr = no_switch,
    .hdr_on = no,
    .release_shaders = nothing,
    .set_cursor_image = no_cursor_image,
    .set_cursor_position = no_cursor_position,
    .show_cursor = no_switch,
    .load_cursor_dds = no_dds,
    .device_level = no_level,
    .screen_has_surface = no,
    .push_unlocked = nothing,
    .pop_unlocked = nothing,
    .present_to_first_buffer = nothing,
    .present_all_buffers = nothing,
    .last_frame_counts = no_counts,
};

} // namespace

EngineDevice engine_device = defaults;

void reset_engine_device()
{
    engine_device = defaults;
}
