// The push button of the widget family: a rectangle (or triangle) showing
// one of four state images, pressed by the mouse, a joystick control or a
// key. Press mode (latched) reports a click on the release inside and holds
// the mouse button in Input's held-target slot meanwhile; switch mode
// reports at once and flips (or sets) `pressed`. Built in code by its
// owners, never from dialog descriptions.
#pragma once

#include "en2d/Widget2D.h"
#include "en3d/Color.h"

#include <cstdint>

class BmpRes;
class DetMask;
class Font2D;
class Button2D;

// A button's own drawing: (button, layer, flags); non-zero = drawn.
using Button2DDrawFn = int (*)(Button2D* button, int layer, uint8_t flags);

struct Button2DState
{
    char name[9] = {}; // empty: no image in this state
    Color colour{0, 0, 0, 255};
    int16_t options[3] = {0, 2, 0}; // handed to View2D::draw_sprite
};

struct Button2DRect
{
    int16_t x1 = -1, y1 = -1, x2 = -1, y2 = -1; // inclusive
};

class Button2D : public Widget2D
{
public:
    // Draw states, indices into `states`.
    enum : int
    {
        state_idle = 0,
        state_pressed = 1,
        state_hover = 2,
        state_disabled = 3
    };
    // What holds the button down in press mode besides a key character.
    enum : int32_t
    {
        press_left = 0,
        press_right = 1,
        press_joystick = 3
    };

    int32_t press_button = 0;
    uint8_t ready = 0;
    int16_t hit_triangle[6] = {}; // xa, ya, xb, yb, xc, yc
    Button2DRect hit_rect;
    uint8_t latched = 0;
    uint8_t pressed = 0;
    uint8_t drawn = 0;
    uint8_t hit_shape = 0; // 0 rectangle, 1 triangle
    uint8_t tooltip_on = 0;
    uint8_t press_sound = 0;
    uint16_t hotkey = 0;
    const BmpRes* sprites = nullptr; // not owned
    Button2DState states[4];
    char back_name[33] = {};
    char second_name[9] = {};
    char tooltip_title[81] = {};
    char tooltip_text[201] = {};
    char label[257] = {};
    Font2D* label_font = nullptr; // not owned
    Color label_colour{0, 0, 0, 255};
    Color shadow_colour{0, 0, 0, 0};
    int16_t label_options[3] = {0, 2, 0}; // handed to Font2D::draw_paragraph
    uint8_t label_shadow = 0;
    int16_t label_shift[2] = {0, 0};
    Button2DDrawFn draw_callback = nullptr;
    DetMask* mask = nullptr; // held through det_mask_table
    uint8_t mouse_live = 0;

    Button2D();
    ~Button2D() override;
    Button2D(const Button2D&) = delete;
    Button2D& operator=(const Button2D&) = delete;

    // The hit rectangle follows the widget rectangle while it moves.
    void on_motion() override;

    // Sized by the first named sprite; 0 when `res` is null, every name is
    // null, or that first sprite is not in `res`.
    int setup(int16_t x, int16_t y, const BmpRes* res, const char* idle_name,
              const char* pressed_name, const char* hover_name, const char* disabled_name,
              uint8_t latched, uint8_t pressed, uint8_t scaled, uint8_t enabled, uint8_t shown,
              uint8_t press_sound);
    int setup_menu_back(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Button2DDrawFn callback,
                        uint8_t latched, uint8_t pressed, uint8_t scaled, uint8_t enabled,
                        uint8_t shown, uint8_t press_sound);
    int setup_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t latched, uint8_t pressed,
                   uint8_t scaled, uint8_t enabled, uint8_t shown);
    int reset();
    void destroy();

    // Result: 0 nothing, 1 left click, 2 right click, 3 key, 4 joystick,
    // 5 left double press, 6 right double press (switch mode, rectangle).
    int handle_mouse(int key1, int key2, int8_t joystick_control, int allow_right, int select_only,
                     int ignored, int suspend);
    // 1 left, 2 right double press inside the hit area, else 0.
    int handle_double_click(int allow_right);
    // flags: 1 the state image, 4 the label; containing 2 but not 7: nothing.
    int draw(int layer, uint8_t flags);
    // x2 or y2 of -1 keeps the width or height.
    void layout(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t relative);
    void set_hit_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t relative);
    void set_hit_triangle(int16_t xa, int16_t ya, int16_t xb, int16_t yb, int16_t xc, int16_t yc,
                          uint8_t relative);
    void set_state(int index, const char* name, uint32_t colour, int16_t option1, int16_t option2,
                   int16_t option3);
    void set_back_name(const char* name);
    void set_second_name(const char* name);
    void set_tooltip(const char* title, const char* text);
    void set_label(const char* text, Font2D* font, uint32_t colour, int16_t option1,
                   int16_t option2, int16_t option3, int16_t shift_x, int16_t shift_y);
    void set_label_shadowed(const char* text, Font2D* font, uint32_t colour, uint32_t shadow_colour,
                            int16_t option1, int16_t option2, int16_t option3, int16_t shift_x,
                            int16_t shift_y);
    // True when a mask is set afterwards.
    bool set_mask(const char* file_name);
    int release_capture();

private:
    void init_fields();
    // The hit area for this frame, scaled to the screen when `scaled`.
    void frame_area(int16_t out[6], float& sx, float& sy) const;
    // The mouse over the mask, when there is one.
    bool mask_passes() const;
};
