// Menu 2, the minimap inside the bottom bar: inside a hotel the focused
// floor's cells with its guests, in the town view the town with its lands
// and firms, the outline of the ground the camera sees over it, two zoom
// buttons, and a press or drag on the map moves the camera there. The map
// has a 256 x 256 texture of its own; the static picture is kept in a cache
// and painted again only on the repaint flag, which the floors set when
// their cells change. The town view's texture is put together again only
// when that picture or the marks of lands and hotels over it changed.
#pragma once

#include "grounds/Town.h"
#include "menu/i_menu.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Texture;

class MinimapInterface : public Menu
{
public:
    static constexpr int32_t map_size = 256;
    static constexpr uint32_t outline_colour = 0xFF0000FF;
    static constexpr uint32_t hold_ms = 230;

    uint8_t texture_replaced = 0;
    uint32_t map_frame = 0, map_image = 0, outline = 0, zoom_out_button = 0, zoom_in_button = 0;
    int32_t centre_x = 0, centre_y = 0;
    int32_t zoom = 1; // 1 or 2; kept by release
    // The static picture, at least 256 x 256 and as large as the grid it
    // shows, so a larger floor or town map never writes past it.
    uint32_t* cache = nullptr;
    int32_t cache_width = 0, cache_height = 0;
    uint8_t repaint = 0; // set: the next frame paints the static picture again
    int32_t last_floor = 0, last_town = 0;
    // Set while the texture is known to be 0 outside its top left
    // clear_width x clear_height texels, which a floor's frame then copies
    // alone: nothing paints outside a floor's grid.
    uint8_t outside_clear = 0;
    int32_t clear_width = 0, clear_height = 0;
    // Set while the texture holds the town's picture with these marks over
    // it: a frame that would put the same there leaves the texture alone.
    uint8_t town_shown = 0;
    std::vector<Town::MinimapMark> shown_marks;

    MinimapInterface();
    ~MinimapInterface() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();

    void draw_map();
    void layout_map();
    void draw_view_outline();

    // Copies the 256 x 256 part of a picture of w x h pixels (row 0 at the
    // top) that the texture shows into out (pitch in bytes); the rest of
    // the texture is cleared.
    static void copy_visible(const uint32_t* picture, int32_t w, int32_t h, uint8_t* out,
                             int32_t pitch);
    // Only the texels (0, 0) .. (cw - 1, ch - 1) of that copy.
    static void copy_corner(const uint32_t* picture, int32_t w, int32_t cw, int32_t ch,
                            uint8_t* out, int32_t pitch);

private:
    // The grid shown now: the focused floor's cells or the town's map; false
    // with neither.
    bool grid_size(int32_t& w, int32_t& h) const;
    bool ensure_cache(int32_t w, int32_t h);
    // The cache into the texture for a grid of w x h: its visible corner
    // when the rest is known clear, else the whole texture.
    void copy_floor_picture(const uint32_t* picture, int32_t w, int32_t h, uint8_t* out,
                            int32_t pitch);
};
