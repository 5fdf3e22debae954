// Dialog object kind 9: shares of a whole as slices of a pie filling the
// object's rectangle, one per positive slice, laid counter-clockwise from
// straight down (3π/2). A total raised by full_scale leaves a gap.
#pragma once

#include "dialog/DialogBarChart.h"

class BitmapInfo2;

class DialogPieChart : public DialogObject
{
public:
    static constexpr int32_t kind_pie_chart = 9;
    static constexpr float start_angle = 4.712389f;

    BitmapInfo2* pie_bitmap = nullptr; // held with a use count; none = untextured
    ChartEntry* slices = nullptr;      // owned, slice_count elements
    uint32_t slice_count = 0;
    float full_scale = 0.0f;

    DialogPieChart();
    ~DialogPieChart() override;

    void reset() override;
    void set_desc(const DialogDesc& desc) override;
    void get_desc(DialogDesc& desc) const override;
    void draw() override;

    void set_bitmap(const char* bitmap_name, bool table_only);
    void get_bitmap_name(const char*& out) const;
    // Another count zeroes every slice; the same count keeps them.
    void set_slice_count(uint32_t count);
    // Ignored for an index at or beyond the count.
    void set_slice(uint32_t index, uint32_t colour, float value);
    void set_slice_rgba(uint32_t index, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                        float value);
    void set_full_scale(float v) { full_scale = v; }

    // The angles of the positive slices in index order: ends[i] closes the
    // slice that starts at ends[i - 1] (start_angle for the first). The
    // number of slices; 0 when nothing is drawn.
    uint32_t angles(float* ends) const;
};
