/*
 * Runs three timed motions on a widget and keeps a ring of focus entries. move_to, resize_to and
 * scale_to either apply a change at once or store a target, a speed and a delay; update then
 * spends the frame time on them through the three step functions and ends with on_motion. Move and
 * resize both write rect, so they can run together. rect holds whole pixels, so fractions are
 * carried from frame to frame in the progress fields. FocusList sorts its entries only when step
 * has a move to make.
 */
#include "en2d/Widget2D.h"

#include "en/GameSys.h"
#include "en/Input.h"
#include "en/Joystick.h"
#include "ilib/Mem.h"
#include "window/SystemCursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// After a stall of 5000 ms the motions still advance by only 1000 ms.
constexpr int32_t max_frame_ms = 1000;

// The time left of a frame after a motion's delay; 0 while it still waits.
int32_t after_delay(int32_t& delay, int32_t dt)
{
    // With 30 ms to wait, a 16 ms frame leaves 14 and returns 0; the next one clears the delay and
    // returns 2. A frame that uses up the delay exactly also returns 0, so the motion starts on
    // the frame after.
    if (dt < delay) {
        delay -= dt;
        return 0;
    }
    const int32_t rest = dt - delay;
    delay = 0;
    return rest;
}

// Whole pixels of progress to take now: at least one, never past the rest.
int32_t pixels_of(float progress, int32_t rest)
{
    // Progress 2.7 gives 2 with 5 pixels left and 1 with 1 left. The rest must not be 0, which the
    // callers check first.
    return std::min(std::max(static_cast<int32_t>(progress), 1), rest);
}

} // namespace

// The flags moving, resizing and scaling tell whether a motion runs; the -1 targets are only
// fillers. move_dir and resize_dir are left alone because move_to and resize_to set them before a
// motion starts.
void Widget2D::init()
{
    scaled = 1;
    enabled = 1;
    shown = 1;
    rect = WidgetRect{};
    scale = 1.0f;
    move_delay = resize_delay = scale_delay = 0;
    move_target[0] = move_target[1] = -1;
    move_progress[0] = move_progress[1] = 0.0f;
    moving = 0;
    move_speed = move_accel = 0.0f;
    resizing = 0;
    resize_anchor = 0;
    resize_speed = resize_accel = 0.0f;
    resize_target[0] = resize_target[1] = -1;
    resize_progress[0] = resize_progress[1] = 0.0f;
    scaling = 0;
    scale_target = -1.0f;
    scale_progress = 0.0f;
    scale_speed = scale_accel = 0.0f;
}

// The target is the top left corner and the size is kept. A new call replaces a running move, and
// asking for the place where the widget already stands cancels it.
void Widget2D::move_to(int16_t x, int16_t y, float speed, float accel, uint8_t immediate, int delay)
{
    if (x == rect.x0 && y == rect.y0) {
        stop_move();
        return;
    }
    if (immediate) {
        // The far edges go first because they need the old x0 and y0: with x0 10, x1 50 and x 30,
        // x1 becomes 70 before x0 becomes 30.
        rect.x1 = static_cast<int16_t>(rect.x1 + (x - rect.x0));
        rect.y1 = static_cast<int16_t>(rect.y1 + (y - rect.y0));
        rect.x0 = x;
        rect.y0 = y;
        stop_move();
        return;
    }
    // A speed of 0 is accepted only with a positive acceleration, since the move would otherwise
    // never get going.
    if (speed < 0.0f || (speed == 0.0f && accel <= 0.0f)) {
        stop_move();
        return;
    }
    move_delay = delay;
    move_target[0] = x;
    move_target[1] = y;
    // Absolute distances keep the angle between 0 and 90 degrees, so neither direction part is
    // negative and move_step takes the sign from the target. 30 across and 40 down gives 0.6 and
    // 0.8.
    const double a = std::atan2(std::fabs(double(y - rect.y0)), std::fabs(double(x - rect.x0)));
    move_dir[0] = static_cast<float>(std::cos(a));
    move_dir[1] = static_cast<float>(std::sin(a));
    move_progress[0] = move_progress[1] = 0.0f;
    move_speed = speed;
    move_accel = accel;
    moving = 1;
}

// Leaves rect where the motion got to; it does not jump to the target.
void Widget2D::stop_move()
{
    move_delay = 0;
    move_progress[0] = move_progress[1] = 0.0f;
    move_dir[0] = move_dir[1] = 0.0f;
    move_target[0] = move_target[1] = -1;
    moving = 0;
    move_speed = move_accel = 0.0f;
}

// w and h are compared with x1 - x0 and y1 - y0. An anchor above 3 is ignored and even a running
// resize goes on unchanged.
void Widget2D::resize_to(int16_t w, int16_t h, float speed, float accel, uint8_t anchor,
                         uint8_t immediate, int delay)
{
    if (anchor > 3)
        return;
    // Positive means shrinking: going from width 100 to 60 gives dx 40.
    const int32_t dx = (rect.x1 - rect.x0) - w, dy = (rect.y1 - rect.y0) - h;
    if (dx == 0 && dy == 0) {
        stop_resize();
        return;
    }
    if (immediate) {
        auto add = [](int16_t& v, int32_t d) { v = static_cast<int16_t>(v + d); };
        switch (anchor) {
        case 0:
            add(rect.x0, dx);
            add(rect.y0, dy);
            break;
        case 1:
            // The two shares always add up to dx. With dx 5, x0 moves in by 3 and x1 by 2.
            add(rect.x0, dx - dx / 2);
            add(rect.x1, -(dx / 2));
            add(rect.y0, dy - dy / 2);
            add(rect.y1, -(dy / 2));
            break;
        case 2:
            add(rect.x1, -dx);
            add(rect.y1, -dy);
            break;
        default:
            add(rect.x0, dx);
            add(rect.y1, -dy);
            break;
        }
        stop_resize();
        return;
    }
    if (speed < 0.0f || (speed == 0.0f && accel <= 0.0f)) {
        stop_resize();
        return;
    }
    resize_delay = delay;
    resize_anchor = anchor;
    resize_target[0] = w;
    resize_target[1] = h;
    // Splitting the speed in the ratio of the two distances lets width and height arrive at about
    // the same time.
    const double a = std::atan2(std::fabs(double(dy)), std::fabs(double(dx)));
    resize_dir[0] = static_cast<float>(std::cos(a));
    resize_dir[1] = static_cast<float>(std::sin(a));
    resize_progress[0] = resize_progress[1] = 0.0f;
    resize_speed = speed;
    resize_accel = accel;
    resizing = 1;
}

// The target comes from the size at the time of the call, so calling again during a resize
// multiplies the size reached so far. Fractions are cut off: 0.5 of 101 gives 50. A factor of 1 or
// below 0 just stops a running resize.
void Widget2D::resize_by(float factor, float speed, float accel, uint8_t anchor, uint8_t immediate,
                         int delay)
{
    if (factor < 0.0f || factor == 1.0f) {
        stop_resize();
        return;
    }
    const auto w = static_cast<int16_t>(factor * float(rect.x1 - rect.x0));
    const auto h = static_cast<int16_t>(factor * float(rect.y1 - rect.y0));
    resize_to(w, h, speed, accel, anchor, immediate, delay);
}

void Widget2D::stop_resize()
{
    resize_delay = 0;
    resize_anchor = 0;
    resize_progress[0] = resize_progress[1] = 0.0f;
    resize_target[0] = resize_target[1] = -1;
    resizing = 0;
    resize_speed = resize_accel = 0.0f;
}

// The target is a whole number, but the scale passes through fractions on the way to it.
void Widget2D::scale_to(int16_t target, float speed, float accel, uint8_t immediate, int delay)
{
    const float t = static_cast<float>(target);
    if (t == scale) {
        stop_scale();
        return;
    }
    if (immediate) {
        scale = t;
        stop_scale();
        return;
    }
    if (speed < 0.0f || (speed == 0.0f && accel <= 0.0f)) {
        stop_scale();
        return;
    }
    scale_delay = delay;
    scale_target = t;
    scale_progress = 0.0f;
    scale_speed = speed;
    scale_accel = accel;
    scaling = 1;
}

void Widget2D::stop_scale()
{
    scale_delay = 0;
    scale_progress = 0.0f;
    scale_target = -1.0f;
    scaling = 0;
    scale_speed = scale_accel = 0.0f;
}

void Widget2D::update()
{
    // The limit is applied while the value is still unsigned, so a huge frame time cannot turn
    // negative in the cast.
    update_by(static_cast<int32_t>(std::min<uint32_t>(game_sys.frame_real_time, max_frame_ms)));
}

// The move runs first and so sees the resize as the previous step left it. on_motion comes last,
// when rect and scale are settled for this step, and is called even if nothing moves.
void Widget2D::update_by(int32_t dt)
{
    move_step(dt);
    resize_step(dt);
    scale_step(dt);
    on_motion();
}

void Widget2D::move_step(int32_t dt)
{
    if (!moving)
        return;
    const int16_t tx = move_target[0], ty = move_target[1];
    // Arrival is noticed one step after the last pixel was taken, so moving stays 1 until then.
    if (rect.x0 == tx && rect.y0 == ty) {
        stop_move();
        return;
    }
    const int32_t t = after_delay(move_delay, dt);
    if (t == 0)
        return;
    if (resizing && resize_anchor <= 1) {
        // The resize moves the corner too: aim again from where it is now.
        const double a =
            std::atan2(std::fabs(double(ty - rect.y0)), std::fabs(double(tx - rect.x0)));
        move_dir[0] = static_cast<float>(std::cos(a));
        move_dir[1] = static_cast<float>(std::sin(a));
    }
    // The speed changes before the distance is worked out: 100 with acceleration 50 over 100 ms
    // becomes 105 and yields 10.5 pixels.
    if (move_accel != 0.0f)
        move_speed += float(t) / 1000.0f * move_accel;
    if (move_speed > 0.0f) {
        const float s = move_speed * float(t) / 1000.0f;
        move_progress[0] += s * move_dir[0];
        move_progress[1] += s * move_dir[1];
        // Each axis keeps its own remainder: progress 1.6 moves one pixel and leaves 0.6 for the
        // next frame. Both edges of the axis shift by the same amount, so the size holds.
        if (move_progress[0] >= 1.0f && rect.x0 != tx) {
            const int32_t n = pixels_of(move_progress[0], std::abs(tx - rect.x0));
            move_progress[0] -= float(n);
            const int32_t d = tx > rect.x0 ? n : -n;
            rect.x0 = static_cast<int16_t>(rect.x0 + d);
            rect.x1 = static_cast<int16_t>(rect.x1 + d);
        }
        if (move_progress[1] >= 1.0f && rect.y0 != ty) {
            const int32_t n = pixels_of(move_progress[1], std::abs(ty - rect.y0));
            move_progress[1] -= float(n);
            const int32_t d = ty > rect.y0 ? n : -n;
            rect.y0 = static_cast<int16_t>(rect.y0 + d);
            rect.y1 = static_cast<int16_t>(rect.y1 + d);
        }
    } else {
        // Braking has brought the speed to 0 or below, so the widget would not arrive by itself
        // and is put on the target. The far edges again go first.
        rect.x1 = static_cast<int16_t>(rect.x1 + (tx - rect.x0));
        rect.y1 = static_cast<int16_t>(rect.y1 + (ty - rect.y0));
        rect.x0 = tx;
        rect.y0 = ty;
    }
}

void Widget2D::resize_step(int32_t dt)
{
    if (!resizing)
        return;
    const int16_t wx = resize_target[0], wy = resize_target[1];
    if (rect.x1 - rect.x0 == wx && rect.y1 - rect.y0 == wy) {
        stop_resize();
        return;
    }
    const int32_t t = after_delay(resize_delay, dt);
    if (t == 0)
        return;
    if (resize_accel != 0.0f)
        resize_speed += float(t) / 1000.0f * resize_accel;
    const float s = resize_speed * float(t) / 1000.0f;
    resize_progress[0] += s * resize_dir[0];
    resize_progress[1] += s * resize_dir[1];

    // An edge moves out to grow and in to shrink.
    auto grow = [](int16_t& lo_edge, int16_t& hi_edge, bool move_low, int32_t n, bool out) {
        // d counts outward, so growing by 3 lowers the low edge by 3 or raises the high edge by 3,
        // and shrinking does the reverse.
        const int32_t d = out ? n : -n;
        if (move_low)
            lo_edge = static_cast<int16_t>(lo_edge - d);
        else
            hi_edge = static_cast<int16_t>(hi_edge + d);
    };
    const int32_t rx = wx - (rect.x1 - rect.x0);
    // Waits for two pixels, or for the single last one, so that a centred resize can usually move
    // both edges in the same step.
    if (rx != 0 && resize_progress[0] >= float(std::min(2, std::abs(rx)))) {
        const int32_t n = pixels_of(resize_progress[0], std::abs(rx));
        resize_progress[0] -= float(n);
        const bool out = rx > 0;
        if (resize_anchor == 1) {
            // With n 3 the low edge takes 1 and the high edge 2; a lone last pixel goes to the
            // high edge.
            grow(rect.x0, rect.x1, true, n / 2, out);
            grow(rect.x0, rect.x1, false, n - n / 2, out);
        } else {
            // Only anchor 2 moves the right edge; 0 and 3 hold it and move the left one.
            grow(rect.x0, rect.x1, resize_anchor != 2, n, out);
        }
    }
    const int32_t ry = wy - (rect.y1 - rect.y0);
    if (ry != 0 && resize_progress[1] >= float(std::min(2, std::abs(ry)))) {
        const int32_t n = pixels_of(resize_progress[1], std::abs(ry));
        resize_progress[1] -= float(n);
        const bool out = ry > 0;
        if (resize_anchor == 1) {
            grow(rect.y0, rect.y1, true, n / 2, out);
            grow(rect.y0, rect.y1, false, n - n / 2, out);
        } else {
            // Only anchor 0 moves the top edge; 2 and 3 hold it and move the bottom one.
            grow(rect.y0, rect.y1, resize_anchor == 0, n, out);
        }
    }
}

void Widget2D::scale_step(int32_t dt)
{
    if (!scaling)
        return;
    if (scale == scale_target) {
        stop_scale();
        return;
    }
    const int32_t t = after_delay(scale_delay, dt);
    if (t == 0)
        return;
    if (scale_accel != 0.0f)
        scale_speed += float(t) / 1000.0f * scale_accel;
    scale_progress += float(t) / 1000.0f * scale_speed;
    const float left = std::fabs(scale_target - scale);
    // Limiting the step to the distance left prevents overshooting, and negative progress takes
    // nothing.
    const float take = std::clamp(scale_progress, 0.0f, left);
    scale_progress -= take;
    // The last step copies the target itself, because arrival is tested with an exact float
    // comparison that a rounded sum could miss.
    scale = take >= left ? scale_target : scale + (scale_target > scale ? take : -take);
}

bool Widget2D::poll_cursor()
{
    int x = 0, y = 0;
    plat::get_cursor_pos(x, y);
    return true;
}

void EditWindow::init()
{
    hwnd = -1;
    open_flag = 0;
    parent = nullptr;
    left = top = right = bottom = 0;
}

// x1 and y1 are the last pixels inside: 10 to 19 is stored as 10 and 20, so right - left gives the
// width 10.
void EditWindow::set_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, void* parent_window)
{
    left = x0;
    top = y0;
    right = x1 + 1;
    bottom = y1 + 1;
    parent = parent_window;
}

void EditWindow::open()
{
    // No child windows here: the creation fails, the handle stays none.
    if (open_flag)
        return;
    open_flag = 1;
}

void EditWindow::close()
{
    if (!open_flag)
        return;
    hwnd = -1;
    open_flag = 0;
}

void EditWindow::destroy()
{
    hwnd = -1;
}

// Drops the array pointer without releasing it, so call this only while the list holds no array;
// free is what releases one.
void FocusList::init()
{
    items = nullptr;
    count = capacity = 0;
    sorted = 0;
    prev_back = prev_next = 0;
    current = nullptr;
}

// Returns 1 when the entry was added and 0 when it was already in the list.
int FocusList::add(void* entry)
{
    // Room is made ten slots at a time and before the duplicate check, so a refused entry can
    // enlarge the array too.
    if (count + 1 > capacity) {
        items = mem_resize(items, capacity + 10);
        capacity = static_cast<int16_t>(capacity + 10);
    }
    for (int i = 0; i < count; ++i)
        if (items[i] == entry)
            return 0;
    items[count++] = entry;
    sorted = 0;
    return 1;
}

int FocusList::remove(void* entry)
{
    for (int i = 0; i < count; ++i) {
        if (items[i] != entry)
            continue;
        // The last entry fills the gap, which breaks the order unless the removed one was itself
        // last. current is left alone: step only compares it with the entries and starts afresh
        // when it is not found.
        if (i != count - 1) {
            items[i] = items[count - 1];
            sorted = 0;
        }
        --count;
        return 1;
    }
    return 0;
}

// Gives the array back as well; with capacity 0 the next add allocates a new one.
void FocusList::clear()
{
    free();
}

void FocusList::free()
{
    if (items)
        mem_free(items);
    items = nullptr;
    count = capacity = 0;
}

// Entries with equal numbers keep their relative order. The numbers are read only here, so
// changing one has no effect until sorted is cleared again.
void FocusList::sort()
{
    std::stable_sort(items, items + count, [](void* a, void* b) {
        return *static_cast<const int16_t*>(a) < *static_cast<const int16_t*>(b);
    });
    sorted = 1;
}

void* FocusList::step()
{
    if (count < 2)
        return nullptr;
    int dir = 0;
    const uint8_t back = Joystick::control_active(input.joy_state[0], 8) ? 1 : 0;
    const uint8_t next = Joystick::control_active(input.joy_state[0], 9) ? 1 : 0;
    // Tab wins over the joystick, and back over next. A control counts only on the frame it goes
    // down, so holding it moves the focus once.
    if (GameSys::current_key(input) == 9)
        dir = (input.ev_modifiers & 3) ? -1 : 1;
    else if (back && !prev_back)
        dir = -1;
    else if (next && !prev_next)
        dir = 1;
    // Recorded even when no move follows, or a held control would look newly pressed on the next
    // call.
    prev_back = back;
    prev_next = next;
    if (dir == 0)
        return nullptr;
    // Sorting must come before the search below, since it changes the indexes.
    if (!sorted)
        sort();
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (items[i] == current)
            at = i;
    // Without a known current entry, forward starts at the first and backward at the last.
    // Otherwise the index wraps: among 3 entries, going back from 0 gives (0 - 1 + 3) % 3 = 2.
    if (at < 0)
        at = dir < 0 ? count - 1 : 0;
    else
        at = (at + dir + count) % count;
    current = items[at];
    return current;
}
