// The base of the widgets that code builds: the three state switches, the
// screen or design rectangle, a scale, and three motion curves (move,
// resize, scale) that update advances by the frame time. Beside it, the
// hidden text-entry window and the focus list that Tab and the joystick
// cycle through.
#pragma once

#include <cstdint>

struct WidgetRect
{
    int16_t x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};

class Widget2D
{
public:
    uint8_t scaled = 1; // rect is in 640 x 480 design space
    uint8_t enabled = 1;
    uint8_t shown = 1;
    WidgetRect rect;
    float scale = 1.0f;
    int32_t move_delay = 0, resize_delay = 0, scale_delay = 0;
    int16_t move_target[2] = {-1, -1};
    float move_progress[2] = {0.0f, 0.0f};
    float move_dir[2] = {0.0f, 0.0f}; // cos, sin
    uint8_t moving = 0;
    float move_speed = 0.0f, move_accel = 0.0f;
    uint8_t resizing = 0;
    uint8_t resize_anchor = 0; // 0 bottom-right fixed, 1 centre, 2 top-left, 3 top-right
    float resize_dir[2] = {0.0f, 0.0f};
    float resize_speed = 0.0f, resize_accel = 0.0f;
    int16_t resize_target[2] = {-1, -1};
    float resize_progress[2] = {0.0f, 0.0f};
    uint8_t scaling = 0;
    float scale_target = -1.0f;
    float scale_progress = 0.0f;
    float scale_speed = 0.0f, scale_accel = 0.0f;

    Widget2D() { init(); }
    virtual ~Widget2D() = default;

    // Called at the end of update so that a widget follows its rectangle.
    virtual void on_motion() {}

    void init();
    // Input is taken only when shown and enabled.
    bool takes_input() const { return shown && enabled; }

    void move_to(int16_t x, int16_t y, float speed, float accel, uint8_t immediate, int delay);
    void stop_move();
    void resize_to(int16_t w, int16_t h, float speed, float accel, uint8_t anchor,
                   uint8_t immediate, int delay);
    void resize_by(float factor, float speed, float accel, uint8_t anchor, uint8_t immediate,
                   int delay);
    void stop_resize();
    void scale_to(int16_t target, float speed, float accel, uint8_t immediate, int delay);
    void stop_scale();
    // One step of each motion by the main loop's frame time, then on_motion.
    void update();
    // The same with a given frame time in milliseconds.
    void update_by(int32_t dt);
    // Whether asking for the cursor position succeeded.
    static bool poll_cursor();

private:
    void move_step(int32_t dt);
    void resize_step(int32_t dt);
    void scale_step(int32_t dt);
};

// Hidden native text entry. The window layer has no child windows, so the
// handle stays none (-1) and the window calls do nothing.
class EditWindow
{
public:
    int32_t hwnd = -1;
    int32_t open_flag = 0;
    void* parent = nullptr;
    int32_t left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive

    EditWindow() { init(); }
    ~EditWindow() { destroy(); }
    EditWindow(const EditWindow&) = delete;
    EditWindow& operator=(const EditWindow&) = delete;

    void init();
    void set_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, void* parent_window);
    void open();
    void close();
    void destroy();
};

// A ring of focus entries, each pointing to a record whose first field is
// a signed 16-bit order number.
class FocusList
{
public:
    void** items = nullptr; // owned
    int16_t count = 0, capacity = 0;
    uint8_t sorted = 0;
    uint8_t prev_back = 0, prev_next = 0;
    void* current = nullptr;

    FocusList() = default;
    ~FocusList() { free(); }
    FocusList(const FocusList&) = delete;
    FocusList& operator=(const FocusList&) = delete;

    void init();
    int add(void* entry);
    int remove(void* entry);
    void clear();
    void free();
    // The entry that gets the focus after Tab, Shift+Tab or the joystick's
    // controls 8 and 9; 0 when the input asks for no move.
    void* step();

private:
    void sort();
};
