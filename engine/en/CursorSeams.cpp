/*
 * Records each cursor call in the global handed, where the newest values overwrite the old and
 * counters show how often a call came. The answers come from the global device, which a test can
 * set beforehand; reset_all restores both.
 */
#include "en/CursorSeams.h"

#include <cstring>

namespace cursor_seams {

Device device;
Handed handed;

int create_surface()
{
    return device.can_create ? 1 : 0;
}

void set_cursor_image(const uint32_t* pixels, int32_t hot_x, int32_t hot_y)
{
    // Copies the full 32 x 32 image, so pixels must supply 1024 values.
    std::memcpy(handed.image, pixels, sizeof handed.image);
    handed.hot_x = hot_x;
    handed.hot_y = hot_y;
    handed.image_sets++;
}

void set_cursor_position(int32_t x, int32_t y)
{
    handed.x = x;
    handed.y = y;
    handed.moves++;
}

void show_cursor(bool show)
{
    handed.shown = show ? 1 : 0;
}

int load_dds(uint32_t*, int32_t width, int32_t height, const uint8_t*, int32_t)
{
    handed.dds_loads++;
    handed.dds_width = width;
    handed.dds_height = height;
    return 1;
}

int32_t system_show_cursor(bool show)
{
    return show ? ++device.display_count : --device.display_count;
}

void reset_all()
{
    device = Device{};
    handed = Handed{};
}

} // namespace cursor_seams
