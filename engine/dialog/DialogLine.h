// Dialog object kind 14: one straight line between two points given as
// fractions of the object's rectangle (values outside 0..1 reach outside).
#pragma once

#include "en2d/DialogObject.h"

class BitmapInfo2;

class DialogLine : public DialogObject
{
public:
    static constexpr int32_t kind_line = 14;

    BitmapInfo2* line_bitmap = nullptr; // held with a use count; none = untextured
    uint32_t line_colour = 0xFF000000;
    float points[2][2] = {};
    float line_width = 2.0f;

    DialogLine();
    ~DialogLine() override;

    // Releases the bitmap; colour, points and width stay.
    void reset() override;
    void set_desc(const DialogDesc& desc) override;
    void get_desc(DialogDesc& desc) const override;
    void draw() override;

    void set_bitmap(const char* bitmap_name, bool table_only);
    void set_color_word(uint32_t word) { line_colour = word; }
    // The word whose bytes from the lowest up are b0..b3.
    void set_color(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
    void get_color(uint32_t& word) const { word = line_colour; }
    void set_points(float x0, float y0, float x1, float y1);
    // Indexes other than 0 and 1 are ignored.
    void set_point(int index, float x, float y);
    void set_line_width(float w) { line_width = w; }
};
