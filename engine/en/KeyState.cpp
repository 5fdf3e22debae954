/*
 * Records a window's mouse, key and text messages as a list of events, each stamped with a time,
 * the held and lock bits and the pointer position. on_message() sorts the messages into the push
 * functions, which check for room and let append() fill the common fields. Readers walk the list
 * with get_event() until reset() empties it. Text events point into text_, so their strings last
 * no longer than the list does.
 */
#include "en/KeyState.h"

#include "en/DisplayModes.h"
#include "ilib/CodePage.h"
#include "win32/Clock.h"
#include "window/TextConvert.h"
#include "window/Window.h"

#include <cstring>

KeyState key_state;

// Unlike reset(), this also forgets held buttons, modifiers, lock states and the pointer position,
// and does not ask the system for them again.
void KeyState::clear()
{
    std::memset(events_, 0, sizeof events_);
    event_count_ = 0;
    std::memset(text_, 0, sizeof text_);
    text_used_ = 0;
    state_ = 0;
    mouse_x_ = mouse_y_ = 0;
    wheel_h_ = wheel_v_ = 0;
}

void KeyState::on_message(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                          plat::LParam lparam)
{
    // Events carry the time they were handled here, not the time the message was posted.
    const uint32_t now = plat::get_tick_count();
    switch (msg) {
    case plat::wm_lbuttondown:
        // Capture keeps mouse messages coming while the pointer is dragged outside the window, so
        // the release still arrives.
        plat::set_capture(hwnd);
        push_button(0, true, now);
        break;
    case plat::wm_lbuttonup:
        plat::release_capture();
        push_button(0, false, now);
        break;
    // The second press of a double click comes as this message in place of a button-down, so it is
    // recorded as an ordinary press.
    case plat::wm_lbuttondblclk:
        push_button(0, true, now);
        break;
    case plat::wm_rbuttondown:
    case plat::wm_rbuttondblclk:
        push_button(1, true, now);
        break;
    case plat::wm_rbuttonup:
        push_button(1, false, now);
        break;
    case plat::wm_mbuttondown:
    case plat::wm_mbuttondblclk:
        push_button(2, true, now);
        break;
    case plat::wm_mbuttonup:
        push_button(2, false, now);
        break;
    case plat::wm_mousemove: {
        // The halves are signed: a captured drag past the left edge sends 0xFFFF, which must read
        // as -1 and not 65535.
        double x = static_cast<int16_t>(lparam & 0xFFFF);
        double y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
        plat::Rect rc{};
        plat::get_client_rect(hwnd, rc);
        // Events hold positions in display mode pixels: x = 320 in a client area 640 wide becomes
        // 512 when the mode is 1024 wide.
        const DisplayMode& mode = display_modes.current();
        // An empty client area (minimised, or no window) leaves the position unscaled.
        if (rc.right - rc.left > 0)
            x = x / (rc.right - rc.left) * mode.width;
        if (rc.bottom - rc.top > 0)
            y = y / (rc.bottom - rc.top) * mode.height;
        push_move_short(static_cast<int16_t>(static_cast<int32_t>(x)),
                        static_cast<int16_t>(static_cast<int32_t>(y)), now);
        break;
    }
    case plat::wm_keydown:
    case plat::wm_syskeydown:
        push_key(static_cast<uint8_t>(wparam), true, now);
        break;
    case plat::wm_keyup:
    case plat::wm_syskeyup:
        push_key(static_cast<uint8_t>(wparam), false, now);
        break;
    case plat::wm_char:
    case plat::wm_syschar:
        push_char(static_cast<uint16_t>(wparam), now);
        break;
    case plat::wm_activate: {
        const uint32_t how = static_cast<uint32_t>(wparam & 0xFFFF);
        // Keys may have changed while another window had the keyboard, so the bits are read afresh
        // on activation.
        if (how == plat::wa_active || how == plat::wa_clickactive)
            read_keys();
        break;
    }
    default:
        break;
    }
}

void KeyState::reset()
{
    wheel_h_ = wheel_v_ = 0;
    event_count_ = 0;
    // After a lost event the modifier and lock bits are taken from the system again. Mouse button
    // bits and the pointer position carry over in either case.
    if (state_ & lost_event) {
        state_ &= ~lost_event;
        read_keys();
    }
    std::memset(text_, 0, sizeof text_);
    text_used_ = 0;
}

// A negative key state means the key is held; its lowest bit is the toggle, which is what matters
// for the lock keys and Insert.
void KeyState::read_keys()
{
    set_bit(shift_held, plat::get_key_state(plat::vk_shift) < 0);
    set_bit(ctrl_held, plat::get_key_state(plat::vk_control) < 0);
    set_bit(alt_held, plat::get_key_state(plat::vk_menu) < 0);
    set_bit(caps_on, plat::get_key_state(plat::vk_capital) & 1);
    set_bit(insert_on, plat::get_key_state(plat::vk_insert) & 1);
    set_bit(num_on, plat::get_key_state(plat::vk_numlock) & 1);
    set_bit(scroll_on, plat::get_key_state(plat::vk_scroll) & 1);
}

bool KeyState::get_event(uint32_t n, const KeyStateEvent*& out) const
{
    if (n >= event_count_) {
        out = nullptr;
        return false;
    }
    // This points into the list itself. The last event can still grow while moves or wheel steps
    // merge into it, and after reset() the slot is reused.
    out = &events_[n];
    return true;
}

// There is no bounds check here, so callers must first make sure event_count_ is below max_events.
// State and position are copied as they stand, so a caller wanting its own change in the event's
// state has to update state_ before this.
KeyStateEvent* KeyState::append(int kind, uint32_t time)
{
    KeyStateEvent* e = &events_[event_count_++];
    std::memset(e, 0, sizeof *e);
    e->kind = kind;
    e->time = time;
    e->state = state_;
    e->x = mouse_x_;
    e->y = mouse_y_;
    return e;
}

bool KeyState::push_move(int32_t x, int32_t y, uint32_t time)
{
    // Consecutive moves merge into one event that keeps its first time, state and previous
    // position. From x = 10 to 15 and then 12, it ends with x = 12, dx = 2 and prev_x = 10.
    // Merging comes before the room check, so a full list ending in a move still follows the
    // pointer.
    if (event_count_ > 0 && events_[event_count_ - 1].kind == ev_move) {
        KeyStateEvent& e = events_[event_count_ - 1];
        e.x = x;
        e.y = y;
        // The deltas need the old position, so mouse_x_ and mouse_y_ are updated last.
        e.dx += x - mouse_x_;
        e.dy += y - mouse_y_;
        mouse_x_ = x;
        mouse_y_ = y;
        return true;
    }
    // A dropped move leaves mouse_x_ and mouse_y_ alone, so the next recorded move covers the lost
    // distance in its delta.
    if (event_count_ >= max_events) {
        state_ |= lost_event;
        return false;
    }
    KeyStateEvent* e = append(ev_move, time);
    e->x = x;
    e->y = y;
    e->dx = x - mouse_x_;
    e->dy = y - mouse_y_;
    e->prev_x = mouse_x_;
    e->prev_y = mouse_y_;
    mouse_x_ = x;
    mouse_y_ = y;
    return true;
}

bool KeyState::push_wheel(int axis, int16_t amount, uint32_t time)
{
    const int32_t h = axis == wheel_horizontal ? amount : 0;
    const int32_t v = axis == wheel_vertical ? amount : 0;
    // Zero matches neither sign, so the unused axis never causes a merge.
    auto same_way = [](int32_t a, int32_t b) { return (a > 0 && b > 0) || (a < 0 && b < 0); };
    if (event_count_ > 0 && events_[event_count_ - 1].kind == ev_wheel) {
        KeyStateEvent& e = events_[event_count_ - 1];
        // Steps merge only in the same direction on the same axis: 120, 120, -120 gives two
        // events, 240 and -120. The running totals sum both to 120, and a dropped step is not
        // added to them.
        if (same_way(h, e.wheel_h) || same_way(v, e.wheel_v)) {
            e.wheel_h += h;
            e.wheel_v += v;
            wheel_h_ += h;
            wheel_v_ += v;
            return true;
        }
    }
    if (event_count_ >= max_events) {
        state_ |= lost_event;
        return false;
    }
    KeyStateEvent* e = append(ev_wheel, time);
    e->wheel_h = h;
    e->wheel_v = v;
    wheel_h_ += h;
    wheel_v_ += v;
    return true;
}

bool KeyState::push_button(int button, bool down, uint32_t time)
{
    static constexpr uint32_t bits[3] = {left_held, right_held, middle_held};
    if (button < 0 || button > 2)
        return false;
    // Set before append() so that a press shows its own button as held in the event's state. The
    // bit changes even when the list is full.
    set_bit(bits[button], down);
    if (event_count_ >= max_events)
        return false;
    KeyStateEvent* e = append(down ? ev_button_down : ev_button_up, time);
    e->button = static_cast<uint8_t>(button);
    return true;
}

bool KeyState::push_key(uint8_t vkey, bool down, uint32_t time)
{
    // The system is asked instead of using down, since the lock bits follow the toggle and not
    // whether the key is pressed. This comes before the room check, so the bits stay current when
    // the event is dropped.
    switch (vkey) {
    case plat::vk_shift:
        set_bit(shift_held, plat::get_key_state(vkey) < 0);
        break;
    case plat::vk_control:
        set_bit(ctrl_held, plat::get_key_state(vkey) < 0);
        break;
    case plat::vk_menu:
        set_bit(alt_held, plat::get_key_state(vkey) < 0);
        break;
    case plat::vk_capital:
        set_bit(caps_on, plat::get_key_state(vkey) & 1);
        break;
    case plat::vk_insert:
        set_bit(insert_on, plat::get_key_state(vkey) & 1);
        break;
    default:
        break;
    }
    if (event_count_ >= max_events) {
        state_ |= lost_event;
        return false;
    }
    KeyStateEvent* e = append(down ? ev_key_down : ev_key_up, time);
    e->vkey = vkey;
    return true;
}

bool KeyState::push_char(uint16_t c, uint32_t time)
{
    if (c == 0)
        return false;
    // Zero-filled with room for a two-byte character and a two-byte terminator.
    char text[4] = {};
    if (code_page.char_width == 2) {
        code_page.ops.put(text, c);
    } else {
        // The window's characters are 16-bit; the game's texts single-byte 1252.
        const int b = plat::unit_to_cp1252(c);
        // A character that code page 1252 lacks is kept as a question mark, not dropped.
        text[0] = b < 0 ? '?' : static_cast<char>(b);
    }
    return push_text(ev_text, text, time);
}

bool KeyState::push_text(int kind, const char* text, uint32_t time)
{
    if (!text)
        return false;
    const int32_t len = code_page.ops.byte_length(text);
    if (len <= 0)
        return false;
    const int32_t width = code_page.char_width;
    // The text needs its own bytes plus a terminator one character wide, so a single-byte letter
    // takes 2. Both room checks come before anything is written, so a refused text changes nothing
    // but the lost flag.
    if (text_used_ + len + width >= text_size) {
        state_ |= lost_text;
        return false;
    }
    if (event_count_ >= max_events) {
        state_ |= lost_event;
        return false;
    }
    char* stored = text_ + text_used_;
    // The text is copied because the source may be short-lived, as push_char()'s local array is.
    std::memcpy(stored, text, static_cast<size_t>(len));
    std::memset(stored + len, 0, static_cast<size_t>(width));
    text_used_ += len + width;
    KeyStateEvent* e = append(kind, time);
    e->text = stored;
    return true;
}
