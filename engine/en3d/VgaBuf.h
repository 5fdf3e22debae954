// Direct pixel access to device surfaces for the 2D code: the display
// record (device, display pixel format, standard palette), buffers that
// wrap one surface with a small stack of lock states, and palettes with
// their translation tables. Drawing and reading need the buffer locked.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

class VgaBuf;

class VgaDisplay
{
public:
    VgaDisplay();
    ~VgaDisplay();
    VgaDisplay(const VgaDisplay&) = delete;
    VgaDisplay& operator=(const VgaDisplay&) = delete;

    // Binds the device and selects the display mode's pixel format.
    int32_t attach(IDirect3DDevice9* device);
    bool is_ready() const { return state >= 3; }
    void release();
    void set_screen(VgaBuf*) {}
    // Reads a palette file (8 header bytes, then 256 x red, green, blue);
    // 0, the palette unchanged, when the file is short and no retry helps.
    int32_t load_palette(const char* name);

    int8_t state;
    IDirect3DDevice9* device;
    uint8_t palette[256][4];
    int32_t format;

private:
    void palette_hook() {}
};

class VgaBuf
{
public:
    VgaBuf();
    ~VgaBuf();
    VgaBuf(const VgaBuf&) = delete;
    VgaBuf& operator=(const VgaBuf&) = delete;

    // An offscreen scratch surface; format -1 is the display's. A failure
    // leaves the surface null without a message: callers test it.
    void create(int32_t width, int32_t height, int32_t unused, int32_t format);
    void attach(IDirect3DSurface9* surface);
    void replace_surface(IDirect3DSurface9* surface);
    void free_surface();
    void release() { free_surface(); }

    void lock();
    void unlock();
    void push_unlocked();
    void pop_unlocked();
    void push_locked();
    void pop_locked();

    int32_t get_width() const { return width; }
    int32_t get_height() const { return height; }

    uint32_t get_pixel(const void* address) const;
    uint32_t rgb_to_pixel(const uint8_t* rgb) const;
    void map_color(uint32_t pixel, uint8_t* rgb) const;
    void palette_to_table16(const uint8_t* rgb, int32_t count, uint16_t* out) const;
    void palette_to_table32(const uint8_t* rgb, int32_t count, uint32_t* out) const;
    static int32_t palette_component(const uint16_t ramp[3][256], int16_t channel, int32_t index);

    void fill_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t value);
    // Indexed image, index 255 transparent, through the palette's table for
    // this buffer's pixel size (built from rgb when the table is null).
    void draw_palettized(int32_t x, int32_t y, const void* image, const uint8_t* rgb,
                         const uint8_t* xlat8, const uint16_t* xlat16, const uint32_t* xlat32);

    IDirect3DSurface9* surface;
    int32_t locked;
    uint8_t* bits;
    int32_t pitch;
    uint8_t* lock_bits;
    int32_t lock_pitch;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t bytes_per_pixel;
    uint16_t lock_stack;

private:
    void refresh_from_desc();
    void select_format() const;
};

class VgaPalette
{
public:
    VgaPalette() = default;
    ~VgaPalette() { free(); }
    VgaPalette(const VgaPalette&) = delete;
    VgaPalette& operator=(const VgaPalette&) = delete;

    // Copies rgb (768 bytes) and each given table; with no rgb all stay null.
    void init(const uint8_t* rgb, const uint8_t* xlat8, const uint16_t* xlat16,
              const uint32_t* xlat32);
    // A8R8G8B8 entries in xlat32; with transparent_255 entry 255 has alpha 0.
    void build_argb(bool transparent_255);
    void free();

    uint8_t* rgb = nullptr;
    uint8_t* xlat8 = nullptr;
    uint16_t* xlat16 = nullptr;
    uint32_t* xlat32 = nullptr;
};

extern VgaDisplay vga_display;
extern VgaBuf screen_buf;  // the device's back buffer
extern VgaBuf depth_buf;   // the device's depth-stencil surface
extern VgaBuf capture_buf; // video capture
