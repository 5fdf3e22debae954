// Input as window messages: a queue of at most 32 events per frame for the
// text fields and dialogs, the typed text in a 256-byte buffer and one word
// of modifier, lock-key and button states. The frame's input step empties
// the queue and seeds it with a move to the mouse position. Main thread only.
#pragma once

#include "win32/Win32Types.h"

#include <cstdint>

struct KeyStateEvent
{
    int32_t kind;  // KeyState::ev_*
    uint32_t time; // ms
    uint32_t state;
    int32_t x, y;
    int32_t dx, dy;         // moves
    int32_t prev_x, prev_y; // moves
    int32_t wheel_h, wheel_v;
    uint8_t button; // 0 left, 1 right, 2 middle
    uint8_t vkey;
    const char* text; // into the text buffer
};

class KeyState
{
public:
    static constexpr int max_events = 32;
    static constexpr int text_size = 256;

    enum Kind
    {
        ev_move,
        ev_wheel,
        ev_button_up,
        ev_button_down,
        ev_key_up,
        ev_key_down,
        ev_text
    };
    enum Bits : uint32_t
    {
        lost_event = 0x1,
        lost_text = 0x2,
        left_held = 0x4,
        right_held = 0x8,
        middle_held = 0x10,
        ctrl_held = 0x20,
        alt_held = 0x40,
        shift_held = 0x80,
        insert_on = 0x100,
        caps_on = 0x200,
        num_on = 0x400,
        scroll_on = 0x800,
    };
    enum WheelAxis
    {
        wheel_vertical = 3,
        wheel_horizontal = 4
    };

    KeyState() { clear(); }
    ~KeyState() { clear(); }
    KeyState(const KeyState&) = delete;
    KeyState& operator=(const KeyState&) = delete;

    void clear();
    void on_message(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                    plat::LParam lparam);
    // Empties the queue and the text; re-reads the keys when events were lost.
    void reset();
    // Held modifiers and toggled lock keys, as the system has them now.
    void read_keys();

    uint32_t event_count() const { return event_count_; }
    bool get_event(uint32_t n, const KeyStateEvent*& out) const;
    uint32_t flags() const { return state_; }
    void mouse_pos(int32_t& x, int32_t& y) const { x = mouse_x_, y = mouse_y_; }
    void wheel_sums(int32_t& h, int32_t& v) const { h = wheel_h_, v = wheel_v_; }

    bool push_move(int32_t x, int32_t y, uint32_t time);
    bool push_move_short(int16_t x, int16_t y, uint32_t time) { return push_move(x, y, time); }
    bool push_button(int button, bool down, uint32_t time);
    bool push_key(uint8_t vkey, bool down, uint32_t time);
    bool push_char(uint16_t c, uint32_t time);
    bool push_text(int kind, const char* text, uint32_t time);
    bool push_wheel(int axis, int16_t amount, uint32_t time);

private:
    KeyStateEvent* append(int kind, uint32_t time);
    void set_bit(uint32_t bit, bool on) { state_ = on ? (state_ | bit) : (state_ & ~bit); }

    KeyStateEvent events_[max_events];
    uint32_t event_count_;
    char text_[text_size];
    int32_t text_used_;
    uint32_t state_;
    int32_t mouse_x_, mouse_y_;
    int32_t wheel_h_, wheel_v_;
};

extern KeyState key_state;
