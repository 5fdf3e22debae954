// A widget that shows either a named sprite of a bitmap resource,
// stretched to its rectangle, or a text in a font in one of five styles,
// and can tell whether it was clicked. Set up once; release makes it free
// for another set-up.
#pragma once

#include "en2d/Widget2D.h"

#include <cstdint>

class BmpRes;
class Font2D;

class Image2D : public Widget2D
{
public:
    enum : uint8_t
    {
        mode_sprite = 0,
        mode_text = 1,
        mode_none = 255
    };
    // Text styles.
    enum : int16_t
    {
        style_line = 0,
        style_centred = 1,
        style_right = 2,
        style_formatted = 3,
        style_wrapped = 4
    };

    uint8_t active = 0;
    uint8_t mode = mode_none;
    const BmpRes* bmpres = nullptr; // not owned
    char sprite_name[16] = {};
    int16_t blend = 0;
    int16_t source[4] = {-1, -1, -1, -1}; // relative to the sprite; -1 its own edge
    Font2D* font = nullptr;               // not owned
    char* text = nullptr;                 // owned copy
    int16_t text_style = 0;
    int16_t upper = 0;
    float scale_x = 1.0f, scale_y = 1.0f;
    int16_t extra_spacing = 0;
    int16_t first_line = 0;
    int16_t draw_flag = 1;
    uint8_t markup_kind = 0;
    int16_t max_glyphs = -1;
    uint32_t colour = 0xFFFFFFFF; // 0xAARRGGBB
    int16_t opt1 = 0, opt2 = 0, opt3 = 0;

    Image2D();
    ~Image2D() override;
    Image2D(const Image2D&) = delete;
    Image2D& operator=(const Image2D&) = delete;

    void on_motion() override {}

    // 0 when already set up.
    int setup_text(int16_t x, int16_t y, Font2D* font, const char* text, int16_t style,
                   uint32_t colour, int16_t upper, int16_t opt1, int16_t opt2, int16_t opt3,
                   float scale_x, float scale_y, uint8_t scaled, uint8_t enabled, uint8_t shown);
    // 0 when already set up or when the name does not fit (15 characters).
    int setup_sprite(int16_t x, int16_t y, const BmpRes* res, const char* name, uint32_t colour,
                     int16_t blend, int16_t opt1, int16_t opt2, int16_t opt3, int16_t src_x1,
                     int16_t src_y1, int16_t src_x2, int16_t src_y2, int16_t x2, int16_t y2,
                     uint8_t scaled, uint8_t enabled, uint8_t shown);
    void set_format(int16_t x2, int16_t y2, int16_t extra_spacing, int16_t first_line,
                    int16_t draw_flag, uint8_t markup_kind, int16_t max_glyphs);
    // A null or empty text changes nothing.
    void set_text(const char* text);
    int release();
    int draw(int layer);
    bool is_clicked() const;
};
