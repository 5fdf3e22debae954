#include "dialog/DialogSlider.h"

#include "dialog/DialogParts.h"
#include "en2d/DialogDesc.h"

namespace {

constexpr uint32_t drag_bits = 0x2000 | 0x4000 | 0x8000 | 0x10000;

// Toward zero, then to 16 bits.
int32_t trunc16(float v)
{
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
    part.flags = desc.flags & ~drag_bits;
    thumb_part.create(part, 0, 0);
    DialogObject::create(desc, top_left, bottom_right);
    clear_flags(drag_bits);
}

void DialogSlider::reset()
{
    thumb_part.reset();
    DialogObject::reset();
    value[0] = value[1] = 0.0f;
    page[0] = page[1] = 0.0f;
    for (float& l : limits)
        l = 0.0f;
}

void DialogSlider::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    value[0] = float(desc.offset2.x);
    value[1] = float(desc.offset2.y);
    page[0] = float(desc.size2.x);
    page[1] = float(desc.size2.y);
    limits[0] = float(desc.border2.left);
    limits[1] = float(desc.border2.top);
    limits[2] = float(desc.border2.right);
    limits[3] = float(desc.border2.bottom);
    dialog_parts::apply_extra_set(thumb_part, desc, 1);
}

void DialogSlider::get_desc(DialogDesc& desc) const
{
    DialogObject::get_desc(desc);
    desc.offset2 = {int32_t(value[0]), int32_t(value[1])};
    desc.size2 = {int32_t(page[0]), int32_t(page[1])};
    desc.border2 = {int16_t(limits[0]), int16_t(limits[1]), int16_t(limits[2]), int16_t(limits[3])};
    dialog_parts::store_extra_set(thumb_part, desc, 1);
}

void DialogSlider::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    thumb_part.draw();
}

bool DialogSlider::on_mouse_move(const KeyStateEvent& e)
{
    const bool r = DialogObject::on_mouse_move(e);
    if (left_held()) {
        const int32_t x = dialog_parts::clamp(e.x, rect.x1, rect.x2);
        const int32_t y = dialog_parts::clamp(e.y, rect.y1, rect.y2);
        const int32_t px = dialog_parts::clamp(e.prev_x, rect.x1, rect.x2);
        const int32_t py = dialog_parts::clamp(e.prev_y, rect.y1, rect.y2);
        if (x != px || y != py) {
            thumb_part.offset[0] += x - px;
            thumb_part.offset[1] += y - py;
            value_from_thumb();
        }
    }
    thumb_part.on_mouse_move(e);
    return r;
}

bool DialogSlider::on_mouse_down(const KeyStateEvent& e)
{
    const bool r = DialogObject::on_mouse_down(e);
    if (left_held()) {
        thumb_part.offset[0] = e.x - rect.x1 - thumb_part.size[0] / 2;
        thumb_part.offset[1] = e.y - rect.y1 - thumb_part.size[1] / 2;
        value_from_thumb();
        thumb_part.on_mouse_move(e);
    }
    thumb_part.on_mouse_down(e);
    return r;
}

bool DialogSlider::on_mouse_up(const KeyStateEvent& e)
{
    const bool r = DialogObject::on_mouse_up(e);
    thumb_part.on_mouse_up(e);
    return r;
}

void DialogSlider::relayout()
{
    DialogObject::relayout();
    layout_thumb();
}

void DialogSlider::get_value(float& x, float& y) const
{
    x = value[0];
    y = value[1];
}

void DialogSlider::get_page(float& x, float& y) const
{
    x = page[0];
    y = page[1];
}

void DialogSlider::get_limits(float& min_x, float& min_y, float& max_x, float& max_y) const
{
    min_x = limits[0];
    min_y = limits[1];
    max_x = limits[2];
    max_y = limits[3];
}

void DialogSlider::set_value(float x, float y)
{
    value[0] = x;
    value[1] = y;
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
    limits[0] = min_x;
    limits[1] = min_y;
    limits[2] = max_x;
    limits[3] = max_y;
    layout_thumb();
}

void DialogSlider::set_all(float vx, float vy, float px, float py, float min_x, float min_y,
                           float max_x, float max_y)
{
    value[0] = vx;
    value[1] = vy;
    page[0] = px;
    page[1] = py;
    limits[0] = min_x;
    limits[1] = min_y;
    limits[2] = max_x;
    limits[3] = max_y;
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
        if (!(hi >= lo))
            hi = lo;
        const float range = hi - lo;
        if (!(page[a] >= 0.0f))
            page[a] = 0.0f;
        if (page[a] > range)
            page[a] = range;
        int32_t t = track[a];
        if (range > 0.0f)
            t = trunc16(float(track[a]) * page[a] / range);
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
        value[a] = float(o) * range / float(room) + lo;
    }
    layout_thumb();
}
