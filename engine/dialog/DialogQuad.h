// Dialog object kind 15: the outline of a quadrilateral whose corners are
// fractions of the object's rectangle (0 = x1 or y1, 1 = x2 or y2), clipped
// to that rectangle and drawn as one closed polyline.
#pragma once

#include "en2d/DialogObject.h"

class BitmapInfo2;

class DialogQuad : public DialogObject
{
public:
    static constexpr int32_t kind_quad = 15;
    // Four edges of at most three points each, and the closing point.
    static constexpr int max_outline = 13;

    BitmapInfo2* line_bitmap = nullptr; // held with a use count; none = untextured
    uint32_t line_colour = 0xFF000000;
    float points[4][2] = {};
    float line_width = 2.0f;

    DialogQuad();
    ~DialogQuad() override;

    void reset() override;
    void set_desc(const DialogDesc& desc) override;
    void get_desc(DialogDesc& desc) const override;
    void draw() override;

    void set_bitmap(const char* bitmap_name, bool table_only);
    void get_bitmap_name(const char*& out) const;
    void set_color_word(uint32_t word) { line_colour = word; }
    // The word whose bytes from the lowest up are b0..b3.
    void set_color(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
    void get_color(uint32_t& word) const { word = line_colour; }
    void set_geometry(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                      float y3);
    // Indexes other than 0..3 are ignored.
    void set_point(int index, float x, float y);
    void set_line_width(float w) { line_width = w; }

    // The clipped outline in fractions of the rectangle; the point count.
    int outline(float us[max_outline], float vs[max_outline]) const;
};
