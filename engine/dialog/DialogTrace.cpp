/*
 * Turns the pointer's place over the object's rectangle into a point of a value range. Mouse moves
 * refresh the current point once the base class has had the event; presses and releases copy that
 * point into one slot per button, where the getters read it. A new range leaves the stored points
 * as they are until the next move.
 */
#include "dialog/DialogTrace.h"

namespace {

constexpr uint32_t drag_bits = 0x2000 | 0x4000 | 0x8000 | 0x10000;

// The pointer's place on one axis of the range; clamped up to min first and
// down to max last, so an inverted range ends at max.
float map_axis(int32_t p, int16_t lo, int16_t hi, float min_v, float max_v)
{
    float v = min_v;
    // A rectangle with no extent on this axis skips the division and yields min. With lo 100, hi
    // 300 and a range of 0 to 1, p 150 gives 50 / 200 = 0.25, and p 350 gives 1.25, clamped to 1.
    if (hi > lo)
        v = float(p - lo) / float(hi - lo) * (max_v - min_v) + min_v;
    if (v < min_v)
        v = min_v;
    if (v > max_v)
        v = max_v;
    return v;
}

} // namespace

DialogTrace::DialogTrace()
{
    kind = kind_trace;
    reset();
}

DialogTrace::~DialogTrace() = default;

void DialogTrace::create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right)
{
    DialogObject::create(desc, top_left, bottom_right);
    // Runs after the base create, so drag bits set there do not survive.
    clear_flags(drag_bits);
}

void DialogTrace::reset()
{
    DialogObject::reset();
    point = {};
    for (int b = 0; b < 3; ++b) {
        release_points[b] = {};
        press_points[b] = {};
    }
    range[0] = range[1] = 0.0f;
    range[2] = range[3] = 1.0f;
}

void DialogTrace::draw()
{
    if (is_shown())
        DialogObject::draw();
}

void DialogTrace::track(const KeyStateEvent& e)
{
    point.x = map_axis(e.x, rect.x1, rect.x2, range[0], range[2]);
    point.y = map_axis(e.y, rect.y1, rect.y2, range[1], range[3]);
}

bool DialogTrace::on_mouse_move(const KeyStateEvent& e)
{
    const bool r = DialogObject::on_mouse_move(e);
    track(e);
    return r;
}

bool DialogTrace::on_mouse_down(const KeyStateEvent& e)
{
    const bool r = DialogObject::on_mouse_down(e);
    // The point is the one from the last tracked move, as no mapping is done here; it is stored
    // whatever the base handler returned.
    if (e.button < 3)
        press_points[e.button] = point;
    return r;
}

bool DialogTrace::on_mouse_up(const KeyStateEvent& e)
{
    const bool r = DialogObject::on_mouse_up(e);
    if (e.button < 3)
        release_points[e.button] = point;
    return r;
}

void DialogTrace::get_point(float& x, float& y) const
{
    x = point.x;
    y = point.y;
}

void DialogTrace::get_press_point(int button, float& x, float& y) const
{
    const bool ok = button >= 0 && button < 3;
    x = ok ? press_points[button].x : 0.0f;
    y = ok ? press_points[button].y : 0.0f;
}

void DialogTrace::get_release_point(int button, float& x, float& y) const
{
    const bool ok = button >= 0 && button < 3;
    x = ok ? release_points[button].x : 0.0f;
    y = ok ? release_points[button].y : 0.0f;
}

void DialogTrace::get_range(float& min_x, float& min_y, float& max_x, float& max_y) const
{
    min_x = range[0];
    min_y = range[1];
    max_x = range[2];
    max_y = range[3];
}

void DialogTrace::set_range(float min_x, float min_y, float max_x, float max_y)
{
    range[0] = min_x;
    range[1] = min_y;
    range[2] = max_x;
    range[3] = max_y;
}
