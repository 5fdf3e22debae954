// The dialog object's mouse events: button state words set by the input
// handlers, dragging and resizing with the left button, the per-frame
// clearing and the queries the menus poll.
#include "en2d/DialogObject.h"
#include "win32/Clock.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

bool valid_button(int b)
{
    return b >= 0 && b < 3;
}

uint32_t pack(int32_t x, int32_t y)
{
    return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16);
}

int32_t clamp32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool exactly_one(uint32_t word, uint32_t a, uint32_t b)
{
    return ((word & a) != 0) != ((word & b) != 0);
}

} // namespace

uint32_t DialogObject::zone_bits(int32_t x, int32_t y) const
{
    uint32_t z = 0;
    if (x < rect.x2 - border[2])
        z |= 0x1;
    if (x > rect.x1 + border[0])
        z |= 0x2;
    if (y < rect.y2 - border[3])
        z |= 0x4;
    if (y > rect.y1 + border[1])
        z |= 0x8;
    return z;
}

bool DialogObject::on_mouse_move(const KeyStateEvent& e)
{
    drag(e.dx, e.dy);
    // While the left button is held, only the object it was pressed on
    // tracks the pointer.
    if (is_mouse_sensitive() && root_left_held() && !is_left_held()) {
        set_zones(0);
        return false;
    }
    const bool inside = contains_point(e.x, e.y);
    set_zones(inside ? zone_bits(e.x, e.y) : 0);
    if (inside) {
        const int b = valid_button(e.button) ? e.button : 0;
        if (long_press_start[b] != 0 && e.time >= long_press_start[b] + long_press_ms) {
            buttons[b] |= zones << 24;
            long_press_start[b] = 0;
            mark_events();
        }
        if (is_mouse_sensitive())
            return true;
    }
    return blocks_input();
}

bool DialogObject::on_mouse_down(const KeyStateEvent& e)
{
    const int b = e.button;
    if (is_mouse_sensitive() && valid_button(b)) {
        if (contains_point(e.x, e.y)) {
            buttons[b] |= (zones << 8) | zones;
            mark_events();
            if (e.time < press_time[b] + double_press_ms) {
                buttons[b] |= zones << 16;
                long_press_start[b] = 0;
            } else {
                long_press_start[b] = e.time;
            }
            press_time[b] = e.time;
            return true;
        }
        if (is_left_held())
            return true;
    }
    return blocks_input();
}

bool DialogObject::on_mouse_up(const KeyStateEvent& e)
{
    const int b = e.button;
    if (!valid_button(b))
        return true;
    if (is_mouse_sensitive() && contains_point(e.x, e.y)) {
        const uint32_t held = (buttons[b] >> 8) & 0xF;
        if (e.time < press_time[b] + quick_click_ms)
            buttons[b] |= held << 20;
        buttons[b] |= held << 4;
        mark_events();
    }
    release_button(b);
    return true;
}

bool DialogObject::drag(int32_t dx, int32_t dy)
{
    if (!is_mouse_sensitive() || !is_left_held() || (dx == 0 && dy == 0))
        return false;
    const uint32_t h = buttons[0];
    const uint32_t f = flags;
    int32_t move_x = 0, move_y = 0, grow_l = 0, grow_t = 0, grow_r = 0, grow_b = 0;

    if ((f & flag_size_x) && !(h & 0x100) && (h & 0x200))
        grow_r = dx;
    else if ((f & flag_size_x) && (h & 0x100) && !(h & 0x200))
        grow_l = dx;
    else if ((f & flag_size_y) && exactly_one(h, 0x400, 0x800))
        ;
    else if (f & flag_move_x)
        move_x = dx;

    if ((f & flag_size_y) && !(h & 0x400) && (h & 0x800))
        grow_b = dy;
    else if ((f & flag_size_y) && (h & 0x400) && !(h & 0x800))
        grow_t = dy;
    else if ((f & flag_size_x) && exactly_one(h, 0x100, 0x200))
        ;
    else if (f & flag_move_y)
        move_y = dy;

    move_by(move_x, move_y);
    resize_by(pack(grow_l, grow_t), pack(grow_r, grow_b));
    return true;
}

void DialogObject::move_by(int32_t dx, int32_t dy)
{
    if (dx != 0 || dy != 0)
        set_position(clamp32(int64_t(offset[0]) + dx), clamp32(int64_t(offset[1]) + dy));
}

void DialogObject::resize_by(uint32_t left_top, uint32_t right_bottom)
{
    const int32_t dl = int16_t(left_top & 0xFFFF), dt = int16_t(left_top >> 16);
    const int32_t dr = int16_t(right_bottom & 0xFFFF), db = int16_t(right_bottom >> 16);
    const int64_t min_w = int64_t(border[0]) + border[2] + 50;
    const int64_t min_h = int64_t(border[1]) + border[3] + 50;
    // Wide sums: sizes from descriptions may be anything.
    int64_t x = offset[0], y = offset[1], w = size[0], h = size[1];
    // A centred object grows on both sides.
    if (dl != 0) {
        const int64_t g = std::max<int64_t>(-dl, min_w - w);
        w += g;
        if (align & 0x1)
            x -= g;
        else if (!(align & 0x2))
            w += g;
    }
    if (dr != 0) {
        const int64_t g = std::max<int64_t>(dr, min_w - w);
        w += g;
        if (align & 0x2)
            x += g;
        else if (!(align & 0x1))
            w += g;
    }
    if (dt != 0) {
        const int64_t g = std::max<int64_t>(-dt, min_h - h);
        h += g;
        if (align & 0x4)
            y -= g;
        else if (!(align & 0x8))
            h += g;
    }
    if (db != 0) {
        const int64_t g = std::max<int64_t>(db, min_h - h);
        h += g;
        if (align & 0x8)
            y += g;
        else if (!(align & 0x4))
            h += g;
    }
    if (dl != 0 || dr != 0 || dt != 0 || db != 0) {
        set_position(clamp32(x), clamp32(y));
        set_size(clamp32(w), clamp32(h));
    }
}

bool DialogObject::has_button_events(int button) const
{
    return valid_button(button) && (buttons[button] & bits_events) != 0;
}

bool DialogObject::has_any_button_events() const
{
    return has_button_events(0) || has_button_events(1) || has_button_events(2);
}

void DialogObject::release_button(int button)
{
    if (!valid_button(button))
        return;
    buttons[button] &= ~bits_held;
    // A press let go is no longer a long press in the making: a pointer
    // move later must not turn a quick click into one.
    long_press_start[button] = 0;
}

void DialogObject::release_all_buttons()
{
    for (int b = 0; b < 3; ++b)
        release_button(b);
}

void DialogObject::clear_events(int button)
{
    if (valid_button(button))
        buttons[button] &= bits_kept;
}

void DialogObject::clear_all_events()
{
    for (int b = 0; b < 3; ++b)
        clear_events(b);
}

namespace {

std::vector<DialogObject*>& marked_objects()
{
    // Never destroyed: the manager's root, a static too, leaves the list
    // when it goes at exit.
    static std::vector<DialogObject*>& marked = *new std::vector<DialogObject*>;
    return marked;
}

} // namespace

void DialogObject::mark_events()
{
    if (events_marked)
        return;
    marked_objects().push_back(this);
    events_marked = true;
}

void DialogObject::unmark_events()
{
    if (!events_marked)
        return;
    std::vector<DialogObject*>& marked = marked_objects();
    marked.erase(std::find(marked.begin(), marked.end(), this));
    events_marked = false;
}

void DialogObject::clear_marked_events()
{
    // Each object's own bits only: its members were marked by themselves.
    for (DialogObject* o : marked_objects()) {
        for (uint32_t& b : o->buttons)
            b &= bits_kept;
        o->events_marked = false;
    }
    marked_objects().clear();
}

bool DialogObject::query(int button, uint32_t mask)
{
    set_mouse_flag();
    if (!is_mouse_sensitive() || !valid_button(button))
        return false;
    return (buttons[button] & mask) != 0;
}

bool DialogObject::sound_query(int button, uint32_t mask)
{
    set_mouse_flag();
    if (!is_mouse_sensitive())
        return false;
    play_event_sound();
    return (buttons[button] & mask) != 0;
}

bool DialogObject::left_pressed()
{
    return sound_query(0, bits_pressed);
}
bool DialogObject::left_released()
{
    return sound_query(0, bits_released);
}
bool DialogObject::left_held()
{
    return query(0, bits_held);
}
bool DialogObject::left_reserved()
{
    return query(0, bits_reserved);
}
bool DialogObject::left_double_press()
{
    return query(0, bits_double);
}
bool DialogObject::left_quick_click()
{
    return query(0, bits_quick);
}
bool DialogObject::left_long_press()
{
    return query(0, bits_long);
}
bool DialogObject::right_pressed()
{
    return sound_query(1, bits_pressed);
}
bool DialogObject::right_released()
{
    return sound_query(1, bits_released);
}
bool DialogObject::right_held()
{
    return query(1, bits_held);
}
bool DialogObject::right_reserved()
{
    return query(1, bits_reserved);
}
bool DialogObject::right_double_press()
{
    return query(1, bits_double);
}
bool DialogObject::right_quick_click()
{
    return query(1, bits_quick);
}
bool DialogObject::right_long_press()
{
    return query(1, bits_long);
}
bool DialogObject::middle_pressed()
{
    return query(2, bits_pressed);
}
bool DialogObject::middle_released()
{
    return query(2, bits_released);
}
bool DialogObject::middle_held()
{
    return query(2, bits_held);
}
bool DialogObject::middle_reserved()
{
    return query(2, bits_reserved);
}
bool DialogObject::middle_double_press()
{
    return query(2, bits_double);
}
bool DialogObject::middle_quick_click()
{
    return query(2, bits_quick);
}
bool DialogObject::middle_long_press()
{
    return query(2, bits_long);
}

bool DialogObject::held_for(int button, uint32_t ms)
{
    return query(button, bits_held) && plat::get_tick_count() - press_time[button] > ms;
}

bool DialogObject::mouse_over()
{
    set_mouse_flag();
    return (zones & 0xF) != 0;
}
