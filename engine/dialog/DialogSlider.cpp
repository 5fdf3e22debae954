/*
 * Turns a value, its limits and a page into the size and offset of a thumb, and a moved thumb back
 * into a value. Setters and relayout go from numbers to thumb through layout_thumb; mouse handlers
 * change the thumb's offset first and then call value_from_thumb, which ends in layout_thumb as
 * well. Both directions start with thumb_size, which corrects limits and page in place, so later
 * steps can count on min <= max.
 */
#include "dialog/DialogSlider.h"

#include "dialog/DialogParts.h"
#include "en2d/DialogDesc.h"

namespace {

constexpr uint32_t drag_bits = 0x2000 | 0x4000 | 0x8000 | 0x10000;

// Toward zero, then to 16 bits.
int32_t trunc16(float v)
{
    // A result beyond 16 bits wraps round, so track lengths have to stay within that range.
    return int16_t(int32_t(v));
}

} // namespace

DialogSlider::DialogSlider()
{
    kind = kind_slider;
}

DialogSlider::~DialogSlider()
{
    DialogSlider::reset();
}

void DialogSlider::create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right)
{
    DialogDesc part;
    // Neither object keeps drag_bits: the thumb never gets them, and the slider drops them once
    // the base has been created from the full description.
    part.flags = desc.flags & ~drag_bits;
    thumb_part.create(part, 0, 0);
    DialogObject::create(desc, top_left, bottom_right);
    clear_flags(drag_bits);
}

void DialogSlider::reset()
{
    reset_range();
    page[0] = page[1] = 0.0f;
}

// The numbers are taken over raw; they are corrected only when layout_thumb next runs.
void DialogSlider::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    read_range(desc);
    page[0] = float(desc.size2.x);
    page[1] = float(desc.size2.y);
}

void DialogSlider::get_desc(DialogDesc& desc) const
{
    DialogObject::get_desc(desc);
    write_range(desc);
    desc.size2 = {int32_t(page[0]), int32_t(page[1])};
}

bool DialogSlider::on_mouse_move(const KeyStateEvent& e)
{
    const bool r = DialogObject::on_mouse_move(e);
    int32_t dx, dy;
    // dx and dy are set only when drag_step returns true, so that test has to come first.
    if (drag_step(e, dx, dy) && (dx != 0 || dy != 0)) {
        thumb_part.offset[0] += dx;
        thumb_part.offset[1] += dy;
        value_from_thumb();
    }
    // The thumb hears of the move after it has been laid out, so it judges the pointer against its
    // new place.
    thumb_part.on_mouse_move(e);
    return r;
}

bool DialogSlider::on_mouse_down(const KeyStateEvent& e)
{
    const bool r = DialogObject::on_mouse_down(e);
    if (left_held()) {
        // A press anywhere on the track brings the thumb's middle to the pointer: with x1 = 10, a
        // thumb 20 wide and a press at 60 the offset is 40, so the thumb covers 50 to 70.
        thumb_part.offset[0] = e.x - rect.x1 - thumb_part.size[0] / 2;
        thumb_part.offset[1] = e.y - rect.y1 - thumb_part.size[1] / 2;
        value_from_thumb();
        // The thumb has just jumped, so it is told where the pointer is before it gets the press.
        thumb_part.on_mouse_move(e);
    }
    thumb_part.on_mouse_down(e);
    return r;
}

void DialogSlider::relayout()
{
    DialogObject::relayout();
    layout_thumb();
}

void DialogSlider::get_page(float& x, float& y) const
{
    x = page[0];
    y = page[1];
}

void DialogSlider::set_value(float x, float y)
{
    store_value(x, y);
    layout_thumb();
}

void DialogSlider::set_page(float x, float y)
{
    page[0] = x;
    page[1] = y;
    layout_thumb();
}

void DialogSlider::set_limits(float min_x, float min_y, float max_x, float max_y)
{
    store_limits(min_x, min_y, max_x, max_y);
    layout_thumb();
}

void DialogSlider::set_all(float vx, float vy, float px, float py, float min_x, float min_y,
                           float max_x, float max_y)
{
    store_value(vx, vy);
    page[0] = px;
    page[1] = py;
    store_limits(min_x, min_y, max_x, max_y);
    layout_thumb();
}

void DialogSlider::thumb_size(int32_t& tw, int32_t& th)
{
    const int32_t track[2] = {rect.x2 - rect.x1, rect.y2 - rect.y1};
    const int32_t min_size[2] = {border[0] + border[2], border[1] + border[3]};
    int32_t out[2] = {};
    for (int a = 0; a < 2; ++a) {
        float& lo = limits[a];
        float& hi = limits[a + 2];
        // Written as a negation so that a NaN maximum is replaced too; the page test below works
        // the same way.
        if (!(hi >= lo))
            hi = lo;
        const float range = hi - lo;
        if (!(page[a] >= 0.0f))
            page[a] = 0.0f;
        if (page[a] > range)
            page[a] = range;
        // An empty range keeps this full length. Otherwise the thumb takes the page's share of the
        // track: 200 pixels, a range of 1000 and a page of 250 give 50.
        int32_t t = track[a];
        if (range > 0.0f)
            t = trunc16(float(track[a]) * page[a] / range);
        // The thumb is at least as long as its two borders together, but the track's length wins
        // if the borders do not fit.
        t = std::max(t, min_size[a]);
        out[a] = std::min(t, track[a]);
    }
    tw = out[0];
    th = out[1];
}

void DialogSlider::layout_thumb()
{
    int32_t t[2];
    thumb_size(t[0], t[1]);
    const int32_t track[2] = {rect.x2 - rect.x1, rect.y2 - rect.y1};
    int32_t o[2] = {};
    for (int a = 0; a < 2; ++a) {
        const float lo = limits[a], hi = limits[a + 2];
        if (!(value[a] >= lo))
            value[a] = lo;
        if (value[a] > hi)
            value[a] = hi;
        const float range = hi - lo;
        // The thumb travels only over what it leaves free. With a track of 200, a thumb of 50 and
        // limits 0 to 1000, the value 500 gives 500 * 150 / 1000 = 75, and 1000 gives 150, where
        // the thumb ends flush with the track.
        if (range > 0.0f)
            o[a] = trunc16((value[a] - lo) * float(track[a] - t[a]) / range);
    }
    thumb_part.set_geometry(0x55, dialog_parts::pack(rect.x1, rect.y1),
                            dialog_parts::pack(rect.x2, rect.y2), o[0], o[1], t[0], t[1],
                            dialog_parts::pack(border[0], border[1]),
                            dialog_parts::pack(border[2], border[3]));
}

void DialogSlider::value_from_thumb()
{
    int32_t t[2];
    thumb_size(t[0], t[1]);
    const int32_t track[2] = {rect.x2 - rect.x1, rect.y2 - rect.y1};
    for (int a = 0; a < 2; ++a) {
        const int32_t room = track[a] - t[a];
        const float lo = limits[a], range = limits[a + 2] - lo;
        // A thumb with no room to move says nothing about the value: min.
        if (room <= 0) {
            value[a] = lo;
            continue;
        }
        const int32_t o = dialog_parts::clamp(thumb_part.offset[a], 0, room);
        // The reverse of layout_thumb's formula: offset 75 with 150 of room in a range of 1000
        // gives 500.
        value[a] = float(o) * range / float(room) + lo;
    }
    // Writes the clamped position back to the thumb, which may have been dragged past the track's
    // end.
    layout_thumb();
}
