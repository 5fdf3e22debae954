// The one global mouse cursor, drawn with the device's hardware cursor. Its
// shapes come from "RESOURCE\CURSOR.RES" (one row per shape: hot spot and the
// position of the shape's image in "RESOURCE\I_CURSOR.RES") and are drawn
// into a 32 x 32 ARGB surface that is handed to the device with the hot spot.
// Shape 1 is the normal pointer, 2 the busy one, 3 to 8 the tool pointers.
// Images larger than the surface are clipped to it. Main thread only.
#pragma once

#include "ilib/Resdb.h"

#include <cstdint>
#include <vector>

class Mousecr
{
public:
    static constexpr int surface_size = 32;
    static constexpr const char* images_file = "RESOURCE\\I_CURSOR.RES";
    // The shapes the game selects: the pointer, the busy pointer, and from 3
    // to the last the pointers of the build and land tools.
    static constexpr int shape_pointer = 1;
    static constexpr int shape_busy = 2;
    static constexpr int shape_last_tool = 8;

    struct Shape
    {
        int16_t hot_x, hot_y;
        const uint8_t* image; // inside the image file's buffer; null when unreadable
        int32_t image_size;
    };

    struct SaveSlot
    {
        int16_t value;
        void* buffers[5]; // owned; the hardware cursor never fills them
    };

    uint8_t initialised = 0;
    uint8_t slot_count = 0;
    uint8_t hidden = 0; // set and cleared by the input layer
    uint8_t exclusion_active = 0;
    int16_t shape = 0; // -1 the default shape, 0 none, 1..count a table shape
    int32_t excl_left = 0, excl_top = 0, excl_right = 0, excl_bottom = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0; // cursor rectangle
    int32_t hot_x = 0, hot_y = 0, width = 0, height = 0;
    uint8_t busy = 0;
    const uint8_t* image = nullptr;
    std::vector<uint32_t> surface; // 32 x 32 ARGB while initialised
    const uint8_t* default_image = nullptr;
    int32_t default_hot_x = 0, default_hot_y = 0;
    uint8_t clip_active = 0, clip_started = 0;
    int32_t clip_box_left = 0, clip_box_top = 0, clip_box_right = 0, clip_box_bottom = 0;
    int32_t clip_last_x = 0, clip_last_y = 0;
    int32_t clip_left = 0, clip_top = 0, clip_right = 0, clip_bottom = 0;
    std::vector<SaveSlot> slots;
    int16_t shape_count = 0;
    Shape* shapes = nullptr; // from the memory manager
    Resdb images;
    uint8_t palette_ready = 0;
    uint32_t palette[256] = {}; // ARGB, colour 255 transparent
    int32_t balance = 0;        // net show (+1) and hide (-1) calls on the system cursor

    Mousecr() = default;
    ~Mousecr();
    Mousecr(const Mousecr&) = delete;
    Mousecr& operator=(const Mousecr&) = delete;

    // Reads the shapes, the images and the palette; 1 when ready, 0 when a
    // file was refused or too short (then nothing stays open). A missing file
    // ends the program.
    int init(int slots_wanted);
    void free();

    void set_shape(int n);
    // 0: no shape, so that moves do nothing; the current shape: nothing.
    void select_shape(int n);
    void set_default_shape(const uint8_t* img, int32_t hx, int32_t hy);
    // Puts the hot spot at (x, y).
    void set_pos(int32_t x, int32_t y);
    void set_clip_active(uint8_t flag);
    void set_clip_rect(int32_t l, int32_t t, int32_t r, int32_t b);
    // No effect with the hardware cursor.
    void hide_area(int32_t, int32_t, int32_t, int32_t) {}
    void show_area() {}
    void rotate_slots();
    // The first table shape whose image the image file does not hold whole
    // (its record lies outside the file, or its pixels run past the
    // record); 0 when every shape is whole. Such a shape draws what there
    // is of it.
    int damaged_shape() const;
    // Borders included.
    bool overlaps(int32_t l, int32_t t, int32_t r, int32_t b) const;

private:
    int load_shapes();
    int load_palette();
    void draw_image();
    void clear_surface();
    bool visible() const;
    void place(int32_t x, int32_t y);
    void show_if_visible();
    int system_cursor(bool show); // the system's new show count
};

extern Mousecr mousecr;
