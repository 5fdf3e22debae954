/*
 * Keeps an array of values beside an array of frame images and turns the values into column
 * rectangles. A change of values or limits ends in layout_bars, which takes the scale from range,
 * picks a bitmap set by sign and stores the geometry in the frames; draw then replays them. Both
 * arrays share value_count, so set_value_count is the one place that resizes them.
 */
#include "dialog/DialogBarGraph.h"

#include "dialog/DialogParts.h"
#include "ilib/Mem.h"

#include <algorithm>

namespace {

constexpr int frame_state = 4;

// Drops the fraction towards zero, then keeps the low 16 bits: 12.9 gives 12, -3.7 gives -3 and
// 40000 wraps to -25536.
int32_t trunc16(float v)
{
    return int16_t(int32_t(v));
}

} // namespace

DialogBarGraph::DialogBarGraph()
{
    kind = kind_bar_graph;
}

DialogBarGraph::~DialogBarGraph()
{
    // The qualified name pins the call to this class; deleting the frames and freeing the arrays
    // rests on it running here.
    DialogBarGraph::reset();
}

void DialogBarGraph::reset()
{
    DialogObject::reset();
    set_value_count(0);
    low = default_low;
    high = default_high;
}

void DialogBarGraph::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    if (!desc.extra)
        return;
    // "frameEx1", "frameEx2", "borderEx1", "borderEx2".
    positive_set = desc.extra->ex_names[frame_state][0];
    negative_set = desc.extra->ex_names[frame_state][1];
    positive_border = desc.extra->ex_borders[0];
    negative_border = desc.extra->ex_borders[1];
}

void DialogBarGraph::get_desc(DialogDesc& desc) const
{
    DialogObject::get_desc(desc);
    DialogDescExtra& x = desc.make_extra();
    x.ex_names[frame_state][0] = positive_set;
    x.ex_names[frame_state][1] = negative_set;
    x.ex_borders[0] = positive_border;
    x.ex_borders[1] = negative_border;
}

void DialogBarGraph::set_value_count(uint32_t count)
{
    if (count == value_count)
        return;
    // Shrinking deletes the surplus frames while the array still has room for their pointers;
    // going from 5 to 3 drops indexes 3 and 4.
    for (uint32_t i = count; i < value_count; ++i) {
        delete bars[i];
        bars[i] = nullptr;
    }
    if (count == 0) {
        mem_free(bars);
        mem_free(values);
        value_count = 0;
        return;
    }
    bars = mem_resize(bars, count);
    for (uint32_t i = value_count; i < count; ++i)
        bars[i] = new DialogFrameImage();
    value_count = count;
    values = mem_resize(values, count);
    // A changed count zeroes the whole array, old elements included; an unchanged count has
    // returned earlier and keeps them.
    for (uint32_t i = 0; i < count; ++i)
        values[i] = 0.0f;
}

void DialogBarGraph::set_values(const float* array, uint32_t count, uint32_t start)
{
    set_value_count(count);
    if (array)
        for (uint32_t i = 0; i < count; ++i)
            values[i] = array[(i + start) % count];
    layout_bars();
}

void DialogBarGraph::set_limits(float lo, float hi)
{
    low = lo;
    high = hi;
    layout_bars();
}

void DialogBarGraph::range(float& lo, float& hi) const
{
    lo = std::min(low, 0.0f);
    hi = std::max(high, 0.0f);
    for (uint32_t i = 0; i < value_count; ++i) {
        lo = std::min(lo, values[i]);
        hi = std::max(hi, values[i]);
    }
    // Keeps the divisor in layout_bars above zero: with no values and the default limits, the
    // scale is 0 to 1.
    if (lo + 1.0f > hi)
        hi = lo + 1.0f;
}

void DialogBarGraph::layout_bars()
{
    if (value_count == 0)
        return;
    float lo, hi;
    range(lo, hi);
    const int32_t x1 = rect.x1, y2 = rect.y2;
    const float w = float(rect.x2 - rect.x1), h = float(rect.y2 - rect.y1);
    // Columns stand 2 pixels apart, and the extra 2 makes the last one end at the right edge:
    // width 98 with 4 values gives a step of 25 and columns 0-23, 25-48, 50-73 and 75-98.
    const float step = (w + 2.0f) / float(value_count);
    // Heights are taken off the bottom edge: with lo -5, hi 5 and a height of 100, the zero line
    // sits 50 above y2.
    const int32_t zero = int16_t(y2 - trunc16((0.0f - lo) * h / (hi - lo)));
    const bool table_only = (flags & flag_bitmap_res) != 0;
    for (uint32_t i = 0; i < value_count; ++i) {
        const float v = values[i];
        const int32_t bx1 = int16_t(x1 + trunc16(float(i) * step));
        const int32_t bx2 = int16_t(x1 + trunc16(float(i + 1) * step - 2.0f));
        const int32_t top = int16_t(y2 - trunc16((v - lo) * h / (hi - lo)));
        const bool up = v >= 0.0f;
        const char* set = up ? positive_set : negative_set;
        const DialogDescExtra::Border& b = up ? positive_border : negative_border;
        DialogFrameImage*& bar = bars[i];
        if (!set || !*set) {
            // No set for this sign: a column without pieces.
            delete bar;
            bar = new DialogFrameImage();
            continue;
        }
        bar->set(set, table_only);
        const int32_t ty = up ? top - b.top : zero - b.top;
        const int32_t by = up ? zero + b.bottom : top + b.bottom;
        bar->layout(dialog_parts::pack(bx1, ty), dialog_parts::pack(bx2, by),
                    dialog_parts::pack(b.left, b.top), dialog_parts::pack(b.right, b.bottom));
    }
}

void DialogBarGraph::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    for (uint32_t i = 0; i < value_count; ++i)
        bars[i]->draw();
}
