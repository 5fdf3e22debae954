// Dialog object kind 13: a series of values drawn as a polyline spread
// evenly over the object's width, scaled between limits that the values
// widen (zero is not forced into the range).
#pragma once

#include "en2d/DialogObject.h"

class BitmapInfo2;

class DialogLineGraph : public DialogObject
{
public:
    static constexpr int32_t kind_line_graph = 13;
    static constexpr float default_low = 3.4028235e38f;
    static constexpr float default_high = 1.1754944e-38f;

    BitmapInfo2* line_bitmap = nullptr; // held with a use count; none = untextured
    uint32_t line_colour = 0xFF000000;
    float* values = nullptr; // owned, value_count elements
    uint32_t value_count = 0;
    float low = default_low;
    float high = default_high;
    float line_width = 2.0f;

    DialogLineGraph();
    ~DialogLineGraph() override;

    void reset() override;
    void draw() override;

    void set_bitmap(const char* bitmap_name, bool table_only);
    void set_line_color(uint32_t word) { line_colour = word; }
    // value i := array[(start + i) mod modulus]; a modulus of 0 (no ring to
    // read) leaves the values at 0.
    void set_data(const float* array, uint32_t count, uint32_t start, uint32_t modulus);
    void set_limits(float lo, float hi);
    void set_line_width(float w) { line_width = w; }

    // The scale the next draw uses.
    void range(float& lo, float& hi) const;
    // The points the next draw lays (n = value_count, at least 3).
    void layout(float* xs, float* ys) const;
};
