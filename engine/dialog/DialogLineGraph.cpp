/*
 * Stores a copy of a value series and draws it as a line through evenly spaced points. The setters
 * change stored data and do no layout; draw asks layout for the pixel arrays, and layout asks
 * range for the scale, so a new value or rectangle shows at the next draw.
 */
#include "dialog/DialogLineGraph.h"

#include "dialog/DialogParts.h"
#include "en2d/Layer2D.h"
#include "en2d/View2D.h"
#include "ilib/Mem.h"

DialogLineGraph::DialogLineGraph()
{
    kind = kind_line_graph;
}

DialogLineGraph::~DialogLineGraph()
{
    DialogLineGraph::reset();
}

void DialogLineGraph::reset()
{
    DialogObject::reset();
    dialog_parts::drop_bitmap(line_bitmap);
    line_colour = 0xFF000000;
    mem_free(values);
    value_count = 0;
    low = default_low;
    high = default_high;
    line_width = 2.0f;
}

void DialogLineGraph::set_bitmap(const char* bitmap_name, bool table_only)
{
    dialog_parts::take_bitmap(line_bitmap, bitmap_name, table_only);
}

void DialogLineGraph::set_data(const float* array, uint32_t count, uint32_t start, uint32_t modulus)
{
    // A changed count zeroes the whole series; with the same count, a null array or a zero modulus
    // leaves the earlier values as they were.
    if (count != value_count) {
        value_count = count;
        if (count == 0) {
            mem_free(values);
        } else {
            values = mem_resize(values, count);
            for (uint32_t i = 0; i < count; ++i)
                values[i] = 0.0f;
        }
    }
    if (!array || modulus == 0)
        return;
    for (uint32_t i = 0; i < count; ++i)
        values[i] = array[(start + i) % modulus];
}

void DialogLineGraph::set_limits(float lo, float hi)
{
    low = lo;
    high = hi;
}

void DialogLineGraph::range(float& lo, float& hi) const
{
    lo = low;
    hi = high;
    for (uint32_t i = 0; i < value_count; ++i) {
        lo = std::min(lo, values[i]);
        hi = std::max(hi, values[i]);
    }
    if (lo + 1.0f > hi)
        hi = lo + 1.0f;
    // Adding 1 is lost to rounding for large floats: with default limits and values that are all
    // 1e9, the sum is still 1e9, and this step lifts hi to 1.01e9.
    if (lo * 1.01f > hi)
        hi = lo * 1.01f;
}

void DialogLineGraph::layout(float* xs, float* ys) const
{
    float lo, hi;
    range(lo, hi);
    const uint32_t n = value_count;
    const float w = float(rect.x2 - rect.x1), h = float(rect.y2 - rect.y1);
    for (uint32_t i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the last point on the right edge: 5 points over a width of 200
        // stand 50 apart. A single point would divide zero by zero, but draw stops below 3.
        xs[i] = float(i) / float(n - 1) * w + float(rect.x1);
        ys[i] = (hi - values[i]) / (hi - lo) * h + float(rect.y1);
    }
}

void DialogLineGraph::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    if (value_count < 3)
        return;
    float* xs = mem_resize(static_cast<float*>(nullptr), value_count);
    float* ys = mem_resize(static_cast<float*>(nullptr), value_count);
    layout(xs, ys);
    const dialog_parts::Source src = dialog_parts::source_of(line_bitmap);
    view2d.draw_polyline(xs, ys, value_count, line_width, Layer2D::find_free_layer(),
                         dialog_parts::colour_of(line_colour), src.texture, 3, 2, 0, 0, src.sx0,
                         src.sy0, src.sx1, src.sy1);
    mem_free(xs);
    mem_free(ys);
}
