// The one global keyboard, mouse and joystick object: turns buffered device
// data into a position with limits, button and modifier states and a ring of
// events. Each frame poll() reads the devices and process() hands over one
// event, which interface code then asks its questions.
#pragma once

#include <cstdint>

#include "en/Joystick.h"

struct ButtonRecord
{
    int32_t press_x, press_y, release_x, release_y;
    int32_t click_count;
    uint32_t press_time, release_time;
};

struct InputEvent
{
    int32_t kind;
    uint32_t time;
    uint16_t modifiers;
    int32_t x, y;
    int32_t key;
    uint8_t joystick, control;
    JoystickState joy_state;
};

enum InputKind : int32_t
{
    input_left_press = 0,
    input_right_press = 1,
    input_key_press = 2,
    input_joy_on = 3,
    input_left_release = 4,
    input_right_release = 5,
    input_key_release = 6,
    input_joy_off = 7,
};

class Input
{
public:
    static constexpr int ring_size = 20;

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void init();
    void free();
    void unacquire();
    void acquire();
    // Relative mouse motion in full screen, absolute positions in a window.
    void hold_mouse();
    bool poll();
    void flush();
    void new_frame();
    void hide_cursor();
    void show_cursor();
    void set_limits(int x_min, int y_min, int x_max, int y_max, int mode);
    void reset_limits();
    void push_origin(int x, int y, int saved[2]);
    void pop_origin(const int saved[2]);
    void shift_button_records(int dx, int dy);
    void read_lock_keys();

    bool process();
    void clear_event_flags();
    bool point_in_rect(int left, int top, int right, int bottom) const;
    bool point_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3) const;
    static bool triangle_contains(int x1, int y1, int x2, int y2, int x3, int y3, int px, int py);

    int click_in_rect(int left, int top, int right, int bottom, int choice) const;
    int click_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3, int choice) const;
    int double_press_in_rect(int left, int top, int right, int bottom, int choice) const;
    int double_press_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3, int choice) const;
    int click_count_in_rect(int left, int top, int right, int bottom, int choice) const;
    int click_count_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3, int choice) const;
    int click_count(int choice) const;
    // A double click of the current event anywhere: 1 left, 2 right, 0 none.
    int double_click(int choice) const;
    int button_up_in_rect(int left, int top, int right, int bottom, int choice) const;
    int button_up_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3, int choice) const;
    int button_up(int choice) const;
    int quick_click_in_rect(int left, int top, int right, int bottom, int choice) const;
    int quick_click_in_triangle(int x1, int y1, int x2, int y2, int x3, int y3, int choice) const;
    int quick_click(int choice) const;
    int button_held_in_rect(int left, int top, int right, int bottom, int choice) const;
    int held_in_rect(int left, int top, int right, int bottom, int choice, uint32_t ms) const;
    int button_down(int button) const;
    void set_held_target(int button, void* object);
    void* held_target(int button) const;
    int key_repeat_count() const;
    int wheel_granularity() const { return wheel_granularity_; }
    // A window's client coordinate on the screen's axis: held inside the
    // client area, its first and last pixels the screen's first and last.
    static int32_t client_to_screen(int32_t c, int32_t client_size, int32_t screen_size);

    void on_key(int scan, uint32_t data, uint32_t time);
    void push_event(int kind, uint32_t time, int key);
    void push_joystick_on(int slot, int n, uint32_t time);
    void push_joystick_off(int slot, int n, uint32_t time);
    void poll_joysticks();
    void enum_joysticks();

    // Fields read by interface and world code.
    bool initialised = false, suspended = false, lock_keys_stale = false;
    int32_t x = 0, y = 0, z = 0;
    // The screen size the position was kept in while full screen held the
    // pointer; 0 when a window showed it.
    int32_t held_width = 0, held_height = 0;
    int32_t left = 0, right = 0, middle = 0;
    int32_t dx = 0, dy = 0, dz = 0;
    int32_t prev_dx = 0, prev_dy = 0, prev_dz = 0;
    int32_t total_dx = 0, total_dy = 0, total_dz = 0;
    uint8_t key_table[256]{};
    uint16_t modifiers = 0;
    uint16_t arrows = 0;
    JoystickState joy_state[4]{}, joy_prev[4]{};
    Joystick joysticks[4]{};
    int32_t x_min = 0, y_min = 0, x_max = 0, y_max = 0, z_min = 0, z_max = 0;
    int32_t clamp_mode = 0;
    uint32_t repeat_delay = 500, repeat_interval = 100;
    int32_t origin_x = 0, origin_y = 0;

    // The current event.
    uint16_t ev_modifiers = 0;
    bool ev_mouse = false, ev_joystick = false;
    int32_t ev_kind = 0;
    ButtonRecord buttons[2]{}; // left, right
    int32_t ev_key = 0;
    uint16_t ev_char = 0;
    uint8_t ev_joy_index = 0, ev_joy_control = 0;
    JoystickState ev_joy_state{};

    bool held[2]{};
    uint32_t held_time[2]{};
    void* held_targets[2]{};
    bool pressed_before[2]{}; // a first press never counts as a double press

    int32_t last_key = 0;
    uint16_t last_char = 0;
    uint32_t last_key_time = 0;
    uint32_t last_poll_time = 0;

private:
    void handle_mouse(uint32_t ofs, uint32_t data, uint32_t time);
    void clamp_x();
    void clamp_y();
    void move_cursor();

    int32_t wheel_granularity_ = 120;
    InputEvent ring_[ring_size]{};
    int write_ = 0, read_ = 0;
};

extern Input input;
