/*
 * Converts between a slider's value and its thumb's pixel position, and follows the mouse while
 * the thumb is dragged. After creation the owner sets the range, and notify must be accepted by
 * the callback before handle_mouse reacts, because that is what arms the slider. Drawing goes from
 * value to pixels through thumb_start and thumb_end; dragging goes back through value_at. Both
 * directions share axis, track and span, so a change to one has to be matched in the other.
 */
#include "en2d/IntSlider2D.h"

#include "en/Input.h"
#include "en2d/View2D.h"
#include "ilib/Misc.h"

#include <algorithm>

IntSlider2D::IntSlider2D(bool along_y) : vertical_(along_y)
{
    rect = {-1, -1, -1, -1};
}

// The range and value are left alone, so they need setting separately. The slider starts unarmed.
int IntSlider2D::create_paged(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t page_size,
                              IntSlider2DCallback cb, uint8_t is_scaled, uint8_t is_enabled,
                              uint8_t is_shown)
{
    rect = {x0, y0, x1, y1};
    thumb_length = 0;
    scaled = is_scaled;
    enabled = is_enabled;
    shown = is_shown;
    armed = 0;
    inclusive = 1;
    page = page_size;
    dragging = 0;
    callback = cb;
    active = 1;
    return 1;
}

int IntSlider2D::create_fixed(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t length,
                              IntSlider2DCallback cb, uint8_t is_scaled, uint8_t is_enabled,
                              uint8_t is_shown)
{
    // The thumb length and inclusive flag must be set after this call, which resets both for the
    // paged kind.
    create_paged(x0, y0, x1, y1, 0, cb, is_scaled, is_enabled, is_shown);
    thumb_length = length;
    inclusive = 0;
    return 1;
}

int IntSlider2D::close()
{
    callback = nullptr;
    active = 0;
    return 1;
}

void IntSlider2D::set_all(int32_t lo, int32_t hi, int32_t v)
{
    min = lo;
    max = hi;
    value = v;
}

void IntSlider2D::clamp_value()
{
    // The highest value is the one whose page ends at max: a paged slider over 0 to 9 with page 4
    // stops at 6, showing 6 to 9. The minimum is tested last, so it wins when the page exceeds the
    // range.
    const int64_t top = int64_t(max) - page + inclusive;
    if (value > top)
        value = int32_t(top);
    if (value < min)
        value = min;
}

int32_t IntSlider2D::set_value(int32_t v)
{
    value = v;
    clamp_value();
    return value;
}

void IntSlider2D::set_min(int32_t v)
{
    min = v;
    clamp_value();
}

void IntSlider2D::set_max(int32_t v)
{
    max = v;
    clamp_value();
}

int IntSlider2D::set_value_and_notify(int32_t v, uint8_t what)
{
    set_value(v);
    return notify(what);
}

int IntSlider2D::notify(uint8_t what)
{
    if (!active)
        return 0;
    if (!shown) {
        armed = 0;
        return 0;
    }
    // A refusal, or having no callback, returns 0 but does not disarm a slider armed earlier.
    if (callback && callback(this, what)) {
        armed = 1;
        return 1;
    }
    return 0;
}

void IntSlider2D::axis(int32_t& a1, int32_t& a2, float& s) const
{
    int16_t x0 = rect.x0, y0 = rect.y0, x1 = rect.x1, y1 = rect.y1;
    float sx = 1.0f, sy = 1.0f;
    if (scaled)
        View2D::scale_rect(rect.x0, rect.y0, rect.x1, rect.y1, sx, sy, x0, y0, x1, y1, 640, 480);
    a1 = vertical_ ? y0 : x0;
    a2 = vertical_ ? y1 : x1;
    s = vertical_ ? sy : sx;
}

int32_t IntSlider2D::thumb_len(float s) const
{
    return Misc::round(double(thumb_length) * double(s));
}

int32_t IntSlider2D::track(int32_t a1, int32_t a2, float s) const
{
    return (a2 - a1 + 1) - thumb_len(s);
}

int32_t IntSlider2D::last_start() const
{
    if (is_empty())
        return min;
    const int64_t top = int64_t(max) - page + inclusive;
    return int32_t(std::clamp<int64_t>(top, min, max));
}

int16_t IntSlider2D::thumb_start() const
{
    int32_t a1, a2;
    float s;
    axis(a1, a2, s);
    if (is_empty())
        return int16_t(a1);
    // With range 0 to 9, page 4 and pixels 0 to 99, span is 10, so value 3 starts at 30 and
    // thumb_end gives 69. The product is formed in 64 bits before dividing, which avoids overflow
    // and keeps the precision.
    const int64_t t = a1 + (int64_t(value) - min) * track(a1, a2, s) / span();
    return int16_t(std::clamp<int64_t>(t, a1, std::max(a1, a2)));
}

int16_t IntSlider2D::thumb_end() const
{
    int32_t a1, a2;
    float s;
    axis(a1, a2, s);
    if (is_empty())
        return int16_t(a2);
    const int64_t t =
        a1 + thumb_len(s) + (int64_t(value) + page - min) * track(a1, a2, s) / span() - 1;
    return int16_t(std::clamp<int64_t>(t, a1, std::max(a1, a2)));
}

int32_t IntSlider2D::value_at(int32_t p) const
{
    int32_t a1, a2;
    float s;
    axis(a1, a2, s);
    const int64_t room = track(a1, a2, s);
    // A thumb that leaves no room to move maps every point to the minimum.
    if (room <= 0 || is_empty())
        return min;
    const int64_t num = (int64_t(p) - a1) * span();
    // Doubling, adding room and halving rounds to the nearest value, offsetting the truncation in
    // thumb_start. With span 10 and room 100, pixel offset 37 gives 840 / 100 = 8, then 4.
    const int64_t offset = ((2 * num + room) / room) / 2;
    return int32_t(std::clamp<int64_t>(int64_t(min) + offset, min, last_start()));
}

int IntSlider2D::handle_mouse()
{
    if (!active || !enabled || !shown || !armed)
        return 0;
    int16_t x0 = rect.x0, y0 = rect.y0, x1 = rect.x1, y1 = rect.y1;
    float sx = 1.0f, sy = 1.0f;
    if (scaled)
        View2D::scale_rect(rect.x0, rect.y0, rect.x1, rect.y1, sx, sy, x0, y0, x1, y1, 640, 480);
    if (!dragging) {
        const int16_t t0 = thumb_start(), t1 = thumb_end();
        if (!input.click_in_rect(x0, y0, x1, y1, 0))
            return 0;
        const int32_t m = vertical_ ? input.buttons[0].press_y : input.buttons[0].press_x;
        if (m >= t0 && m <= t1) {
            grab_thumb = t0;
        } else {
            // A press on the track centres the thumb on the pointer, as far as the range allows,
            // and dragging continues from that new start.
            value = value_at(m - (t1 - t0) / 2);
            grab_thumb = thumb_start();
        }
        dragging = 1;
        grab_pos = int16_t(m);
        previous_value = value;
        return 1;
    }
    // The release frame still falls through, so the pointer's final position counts.
    if (!input.button_down(0))
        dragging = 0;
    previous_value = value;
    const int32_t m = vertical_ ? input.y : input.x;
    // Measuring from the grab point keeps the thumb from jumping to the pointer when it was
    // gripped off its start.
    value = value_at(m - grab_pos + grab_thumb);
    return value != previous_value ? 1 : 2;
}
