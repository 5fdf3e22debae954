/*
 * Turns a table of coloured values into pie slices that share one optional bitmap. Setters only
 * store values; each draw lets angles work out where the slices end, then walks the table again to
 * pair those ends with colours. Both passes skip values that are not positive, and this shared
 * rule keeps slices and angles matched.
 */
#include "dialog/DialogPieChart.h"

#include "dialog/DialogParts.h"
#include "en2d/DialogDesc.h"
#include "en2d/Layer2D.h"
#include "en2d/View2D.h"
#include "ilib/Mem.h"

DialogPieChart::DialogPieChart()
{
    kind = kind_pie_chart;
}

DialogPieChart::~DialogPieChart()
{
    DialogPieChart::reset();
}

void DialogPieChart::reset()
{
    DialogObject::reset();
    dialog_parts::drop_bitmap(pie_bitmap);
    mem_free(slices);
    slice_count = 0;
    full_scale = 0.0f;
}

void DialogPieChart::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    set_bitmap(desc.textures[0][1], (flags & flag_bitmap_res) != 0);
}

void DialogPieChart::get_desc(DialogDesc& desc) const
{
    DialogObject::get_desc(desc);
    // Written after the base class's part, so the pie's own name is the one that stays in the
    // entry set_desc reads.
    desc.textures[0][1] = dialog_parts::bitmap_name(pie_bitmap);
}

void DialogPieChart::set_bitmap(const char* bitmap_name, bool table_only)
{
    dialog_parts::take_bitmap(pie_bitmap, bitmap_name, table_only);
}

void DialogPieChart::get_bitmap_name(const char*& out) const
{
    out = dialog_parts::bitmap_name(pie_bitmap);
}

void DialogPieChart::set_slice_count(uint32_t count)
{
    if (count == slice_count)
        return;
    slice_count = count;
    if (count == 0) {
        mem_free(slices);
        return;
    }
    slices = mem_resize(slices, count);
    for (uint32_t i = 0; i < count; ++i)
        slices[i] = {};
}

void DialogPieChart::set_slice(uint32_t index, uint32_t colour, float value)
{
    if (index >= slice_count)
        return;
    slices[index] = {colour, value};
}

void DialogPieChart::set_slice_rgba(uint32_t index, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                                    float value)
{
    set_slice(index, dialog_parts::word_of(b0, b1, b2, b3), value);
}

// The caller provides room for slice_count floats, as every slice may be positive.
uint32_t DialogPieChart::angles(float* ends) const
{
    float total = 0.0f;
    for (uint32_t i = 0; i < slice_count; ++i)
        if (slices[i].value > 0.0f)
            total += slices[i].value;
    // With values 1 and 3 and a full scale of 8, the total is 8: the slices end π/4 and π past the
    // start, and half the pie stays empty.
    if (total < full_scale)
        total = full_scale;
    // Keeps the division below from meeting a zero total.
    if (!(total > 0.0f))
        return 0;
    uint32_t n = 0;
    float running = 0.0f;
    for (uint32_t i = 0; i < slice_count; ++i) {
        if (!(slices[i].value > 0.0f))
            continue;
        running += slices[i].value;
        ends[n++] =
            float(double(running) * 6.283185307179586 / double(total) + double(start_angle));
    }
    return n;
}

void DialogPieChart::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    if (slice_count == 0)
        return;
    float* ends = mem_resize(static_cast<float*>(nullptr), slice_count);
    const uint32_t n = angles(ends);
    const dialog_parts::Source src = dialog_parts::source_of(pie_bitmap);
    float start = start_angle;
    uint32_t k = 0;
    for (uint32_t i = 0; i < slice_count && k < n; ++i) {
        if (!(slices[i].value > 0.0f))
            continue;
        // k advances only for drawn slices: with values 2, 0, 1 the ends 0 and 1 belong to slices
        // 0 and 2.
        const float end = ends[k++];
        view2d.draw_pie(rect.x1, rect.y1, int16_t(rect.x2 - 1), int16_t(rect.y2 - 1), start, end,
                        Layer2D::find_free_layer(), dialog_parts::colour_of(slices[i].colour),
                        src.texture, 3, 2, 0, 0, src.sx0, src.sy0, src.sx1, src.sy1);
        start = end;
    }
    mem_free(ends);
}
