// Dialog object kinds 10 and 11: one stacked bar, a row (H) or a column (V)
// of segments, one per positive entry, proportional to the entries' values
// and closed by a cap at each end. Every piece is a bitmap of a nine-piece
// set tinted with its entry's colour. The base holds the data and the set
// and draws nothing itself.
#pragma once

#include "en2d/DialogObject.h"

class BitmapInfo2;

// One entry of a chart: a colour word (the 2D view's colour record read as
// a little-endian word) and a value.
struct ChartEntry
{
    uint32_t colour = 0;
    float value = 0.0f;
};

class DialogBarChart : public DialogObject
{
public:
    static constexpr int piece_count = 9;

    const char* frame_name = nullptr;      // pooled
    BitmapInfo2* pieces[piece_count] = {}; // keypad order: index 0 = piece 1 (bottom-left)
    ChartEntry* entries = nullptr;         // owned, entry_count elements
    uint32_t entry_count = 0;
    float full_scale = 0.0f;

    ~DialogBarChart() override;

    void reset() override;
    void set_desc(const DialogDesc& desc) override;
    void get_desc(DialogDesc& desc) const override;

    // Without a name the pieces stay as they are.
    void set_frame_name(const char* base_name, bool table_only);
    void get_frame_name(const char*& out) const { out = frame_name; }
    // Another count zeroes every entry; the same count keeps them.
    void set_entry_count(uint32_t count);
    // Ignored for an index at or beyond the count.
    void set_entry(uint32_t index, uint32_t colour, float value);
    void set_entry_rgba(uint32_t index, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                        float value);
    void set_entry_int(uint32_t index, uint32_t colour, int32_t value)
    {
        set_entry(index, colour, float(value));
    }
    void set_entry_rgba_int(uint32_t index, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                            int32_t value)
    {
        set_entry_rgba(index, b0, b1, b2, b3, float(value));
    }
    void set_full_scale(float v) { full_scale = v; }
    void set_full_scale_int(int32_t v) { full_scale = float(v); }

protected:
    DialogBarChart() = default;

    // The bar's total (raised to full_scale) and its first and last positive
    // entries; false when nothing is positive.
    bool totals(float& total, uint32_t& first, uint32_t& last) const;
    // Piece n (1..9) in a cell, x2 and y2 exclusive, in a colour.
    void cell(int n, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) const;
};

class DialogBarChartH : public DialogBarChart
{
public:
    static constexpr int32_t kind_bar_chart_h = 10;

    DialogBarChartH();
    void draw() override;
};

class DialogBarChartV : public DialogBarChart
{
public:
    static constexpr int32_t kind_bar_chart_v = 11;

    DialogBarChartV();
    void draw() override;
};
