// What the mouse cursor calls in the device layer, which is built later: the
// device's hardware cursor (image with hot spot, position, show or hide), the
// image loader for DDS cursor images, the offscreen surface and the system
// cursor's show count. Each is a stand-in that only keeps what it was handed,
// so that tests can see it; the device layer replaces the bodies.
#pragma once

#include <cstdint>

namespace cursor_seams {

constexpr int surface_size = 32; // the device cursor is 32 x 32 ARGB

// What the device layer reports.
struct Device
{
    uint8_t windowed = 0;      // the cursor then leaves the device cursor where it is
    uint32_t flags = 0;        // bit 0: keep the system cursor visible
    uint8_t can_create = 1;    // a 32 x 32 ARGB scratch surface can be made
    int32_t display_count = 0; // the system cursor's show count (shown at 0 or above)
};
extern Device device;

// What the cursor last handed to the device.
struct Handed
{
    uint32_t image[surface_size * surface_size] = {}; // ARGB, row after row
    int32_t hot_x = 0, hot_y = 0;
    int32_t image_sets = 0;
    int32_t x = 0, y = 0; // device cursor position
    int32_t moves = 0;
    uint8_t shown = 0;
    int32_t dds_loads = 0;
    int32_t dds_width = 0, dds_height = 0; // area of the last DDS load
};
extern Handed handed;

// 1 when the surface could be made.
int create_surface();
// The surface (32 x 32 ARGB pixels) becomes the device cursor's image.
void set_cursor_image(const uint32_t* pixels, int32_t hot_x, int32_t hot_y);
// Moves the device cursor, with immediate update.
void set_cursor_position(int32_t x, int32_t y);
void show_cursor(bool show);
// Loads a DDS file of size bytes into the top-left width x height area of the
// surface (row pitch 32 pixels), without filtering or colour key; 1 loaded.
int load_dds(uint32_t* surface, int32_t width, int32_t height, const uint8_t* bytes, int32_t size);
// Shows (+1) or hides (-1) the system cursor once; the new show count.
int32_t system_show_cursor(bool show);

// Puts every value above back to its default.
void reset_all();

} // namespace cursor_seams
