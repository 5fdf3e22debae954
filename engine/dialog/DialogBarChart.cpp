/*
 * Keeps a table of coloured values and a set of nine bitmaps, and paints them as one bar that
 * grows to the right or upwards. The frame name, from a dialog description or set directly,
 * decides which bitmaps are taken. The entry count has to be set before the entries, as a write
 * beyond it is dropped. Both draw methods first ask totals for the scale and the two end entries,
 * then lay a cap, a strip of three cells for each positive entry, and the closing cap.
 */
#include "dialog/DialogBarChart.h"

#include "dialog/DialogParts.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "ilib/Mem.h"

#include <cstdio>

DialogBarChart::~DialogBarChart()
{
    DialogBarChart::reset();
}

void DialogBarChart::reset()
{
    DialogObject::reset();
    frame_name = nullptr;
    for (BitmapInfo2*& p : pieces)
        dialog_parts::drop_bitmap(p);
    mem_free(entries);
    // Goes to zero together with the array, so that set_entry and totals do not index freed
    // memory.
    entry_count = 0;
    full_scale = 0.0f;
}

void DialogBarChart::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    set_frame_name(desc.frames[0][1], (flags & flag_bitmap_res) != 0);
}

void DialogBarChart::get_desc(DialogDesc& desc) const
{
    DialogObject::get_desc(desc);
    desc.frames[0][1] = frame_name;
}

void DialogBarChart::set_frame_name(const char* base_name, bool table_only)
{
    frame_name = base_name ? dialog_res_sets.intern(base_name) : nullptr;
    if (!frame_name)
        return;
    for (int n = 1; n <= piece_count; ++n) {
        char piece[300];
        // A base name BAR gives BAR_1 to BAR_9. A result longer than 299 characters is cut off,
        // which would lose the number at the end.
        std::snprintf(piece, sizeof piece, "%s_%d", frame_name, n);
        dialog_parts::take_bitmap(pieces[n - 1], piece, table_only);
    }
}

void DialogBarChart::set_entry_count(uint32_t count)
{
    if (count == entry_count)
        return;
    entry_count = count;
    if (count == 0) {
        mem_free(entries);
        return;
    }
    entries = mem_resize(entries, count);
    // Growing from 3 entries to 5 also wipes the first three, so callers must fill in every value
    // again after a change of count.
    for (uint32_t i = 0; i < count; ++i)
        entries[i] = {};
}

void DialogBarChart::set_entry(uint32_t index, uint32_t colour, float value)
{
    // The index is unsigned, so a negative number passed by a caller turns into a huge one and is
    // dropped here too.
    if (index >= entry_count)
        return;
    entries[index] = {colour, value};
}

void DialogBarChart::set_entry_rgba(uint32_t index, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                                    float value)
{
    set_entry(index, dialog_parts::word_of(b0, b1, b2, b3), value);
}

// Values 2, -1 and 3 give total 5, first 0 and last 2. With a full_scale of 10 the total becomes
// 10 and the segments fill half of the bar; with a full_scale of 4 it stays 5 and they fill it
// all.
bool DialogBarChart::totals(float& total, uint32_t& first, uint32_t& last) const
{
    total = 0.0f;
    first = last = 0;
    bool any = false;
    for (uint32_t i = 0; i < entry_count; ++i) {
        // Written as a negated comparison so that a NaN is skipped along with zero and negative
        // values.
        if (!(entries[i].value > 0.0f))
            continue;
        total += entries[i].value;
        if (!any)
            first = i;
        last = i;
        any = true;
    }
    if (!(total > 0.0f))
        return false;
    if (total < full_scale)
        total = full_scale;
    return true;
}

void DialogBarChart::cell(int n, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          uint32_t colour) const
{
    dialog_parts::draw_cell(x1, y1, x2, y2, colour, pieces[n - 1]);
}

DialogBarChartH::DialogBarChartH()
{
    kind = kind_bar_chart_h;
}

void DialogBarChartH::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    float total;
    uint32_t first, last;
    // Leaves before entries[first] is read, which matters when the table is empty.
    if (!totals(total, first, last))
        return;
    const int32_t x1 = rect.x1, y1 = rect.y1, x2 = rect.x2, y2 = rect.y2;
    // The border widths are in the order left, top, right, bottom.
    const int32_t xa = x1 + border[0], xb = x2 - border[2];
    const int32_t ya = y1 + border[1], yb = y2 - border[3];
    const uint32_t c0 = entries[first].colour;
    cell(7, x1, y1, xa, ya, c0);
    cell(4, x1, ya, xa, yb, c0);
    cell(1, x1, yb, xa, y2, c0);
    int32_t s = xa;
    float running = 0.0f;
    for (uint32_t i = 0; i < entry_count; ++i) {
        const ChartEntry& en = entries[i];
        if (!(en.value > 0.0f))
            continue;
        running += en.value;
        // Each edge comes from the running sum, not from adding up rounded widths, so rounding
        // errors do not pile up. With xa = 10, xb = 110 and values 1 and 3, the edges are 35 and
        // 110; the last one meets xb when full_scale does not raise the total.
        const int32_t e = int16_t(xa + int32_t(float(xb - xa) * running / total));
        cell(8, s, y1, e, ya, en.colour);
        cell(5, s, ya, e, yb, en.colour);
        cell(2, s, yb, e, y2, en.colour);
        s = e;
    }
    const uint32_t c1 = entries[last].colour;
    // The closing cap follows the last segment, so it moves left with it when full_scale leaves
    // the bar partly filled.
    const int32_t r = border[2];
    cell(9, s, y1, s + r, ya, c1);
    cell(6, s, ya, s + r, yb, c1);
    cell(3, s, yb, s + r, y2, c1);
}

DialogBarChartV::DialogBarChartV()
{
    kind = kind_bar_chart_v;
}

void DialogBarChartV::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    float total;
    uint32_t first, last;
    if (!totals(total, first, last))
        return;
    const int32_t x1 = rect.x1, y1 = rect.y1, x2 = rect.x2, y2 = rect.y2;
    const int32_t xa = x1 + border[0], xb = x2 - border[2];
    const int32_t ya = y1 + border[1], yb = y2 - border[3];
    const uint32_t c0 = entries[first].colour;
    cell(1, x1, yb, xa, y2, c0);
    cell(2, xa, yb, xb, y2, c0);
    cell(3, xb, yb, x2, y2, c0);
    // Screen y grows downwards, so the bar starts at the bottom edge and b falls with each
    // segment.
    int32_t b = yb;
    float running = 0.0f;
    for (uint32_t i = 0; i < entry_count; ++i) {
        const ChartEntry& en = entries[i];
        if (!(en.value > 0.0f))
            continue;
        running += en.value;
        // With ya = 10, yb = 110 and values 1 and 3, the tops are 85 and 10.
        const int32_t t = int16_t(yb - int32_t(float(yb - ya) * running / total));
        cell(4, x1, t, xa, b, en.colour);
        cell(5, xa, t, xb, b, en.colour);
        cell(6, xb, t, x2, b, en.colour);
        b = t;
    }
    const uint32_t c1 = entries[last].colour;
    const int32_t top = border[1];
    // The top cap sits above the last segment; on a full bar b equals ya and the cap reaches y1.
    cell(7, x1, b - top, xa, b, c1);
    cell(8, xa, b - top, xb, b, c1);
    cell(9, xb, b - top, x2, b, c1);
}
