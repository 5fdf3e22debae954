/*
 * Implements a push button that is set up once, then drawn and polled for input. A setup call
 * makes it ready; draw() picks the sprite for the current state and sets drawn, and handle_mouse()
 * ignores a button that has not been drawn. In turn handle_mouse() sets mouse_live and pressed,
 * which decide the look of the next draw(). Both take the clickable area from frame_area() and
 * refine it with the optional mask. Mouse presses on a latched button are registered in the global
 * input object, so that other buttons leave them alone until the release.
 */
#include "en2d/Button2D.h"

#include "en/Input.h"
#include "en/Joystick.h"
#include "en/services/SoundServices.h"
#include "en2d/BmpRes.h"
#include "en2d/DetMask.h"
#include "en2d/Font2D.h"
#include "en2d/Help.h"
#include "en2d/View2D.h"
#include "ilib/Misc.h"

#include <cctype>
#include <cstring>

namespace {

constexpr const char* back_default = "MENU-BACK-1";
constexpr uint32_t tip_ink = 0xC80A0A0A;
constexpr uint32_t tip_fill = 0xC8FFFFFF;

// Copies a name that fits its field; a longer one is ignored, never cut.
bool copy_fitting(char* out, size_t capacity, const char* name)
{
    if (!name)
        return false;
    const size_t n = std::strlen(name);
    if (n + 1 > capacity)
        return false;
    std::memcpy(out, name, n + 1);
    return true;
}

// At most n characters, terminated.
void copy_cut(char* out, size_t n, const char* text)
{
    size_t i = 0;
    if (text)
        for (; i < n && text[i]; ++i)
            out[i] = text[i];
    out[i] = '\0';
}

Color colour_of(uint32_t v)
{
    Color c;
    color_set_raw(c, v);
    return c;
}

// The alpha of c times the widget's scale, truncated.
Color faded(Color c, float scale)
{
    c.a = uint8_t(int(float(c.a) * scale));
    return c;
}

void play_press_sound()
{
    sound_services().sound_play("IF_BUTTON_MOUSE_DOWN");
}

} // namespace

Button2D::Button2D()
{
    init_fields();
}

Button2D::~Button2D()
{
    destroy();
}

void Button2D::init_fields()
{
    rect = WidgetRect{};
    scaled = enabled = shown = 0;
    press_button = 0;
    ready = latched = pressed = drawn = hit_shape = tooltip_on = press_sound = mouse_live = 0;
    hotkey = 0;
    label_shadow = 0;
}

// Makes the whole button clickable again. Both setup paths call this, so a smaller hit rectangle
// has to be set after setup.
void Button2D::on_motion()
{
    hit_rect = {rect.x0, rect.y0, rect.x1, rect.y1};
}

// The first name given, in the order idle, pressed, hover, disabled, decides the size. Without any
// name, or if that sprite is not in res, it returns 0 and changes nothing.
int Button2D::setup(int16_t x, int16_t y, const BmpRes* res, const char* idle_name,
                    const char* pressed_name, const char* hover_name, const char* disabled_name,
                    uint8_t latched_, uint8_t pressed_, uint8_t scaled_, uint8_t enabled_,
                    uint8_t shown_, uint8_t press_sound_)
{
    const char* names[4] = {idle_name, pressed_name, hover_name, disabled_name};
    if (!res)
        return 0;
    const char* first = nullptr;
    for (const char* n : names)
        if (n) {
            first = n;
            break;
        }
    if (!first)
        return 0;
    const SpriteRecord* s = res->find_sprite(first);
    if (!s)
        return 0;
    sprites = res;
    // The corners are inclusive: x = 10 with a sprite 32 wide gives x1 = 41.
    rect = {x, y, int16_t(x + s->width - 1), int16_t(y + s->height - 1)};
    on_motion();
    for (int i = 0; i < 4; ++i) {
        // Cleared first because copy_fitting() leaves its target alone on a null or overlong name;
        // a reused button would otherwise keep the old sprite.
        states[i].name[0] = '\0';
        copy_fitting(states[i].name, sizeof states[i].name, names[i]);
        states[i].options[2] = 0;
    }
    second_name[0] = '\0';
    copy_fitting(second_name, sizeof second_name, pressed_name);
    latched = latched_;
    pressed = pressed_;
    scaled = scaled_;
    enabled = enabled_;
    shown = shown_;
    press_sound = press_sound_;
    drawn = 0;
    hit_shape = 0;
    copy_fitting(back_name, sizeof back_name, back_default);
    ready = 1;
    return 1;
}

int Button2D::setup_menu_back(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                              Button2DDrawFn callback, uint8_t latched_, uint8_t pressed_,
                              uint8_t scaled_, uint8_t enabled_, uint8_t shown_,
                              uint8_t press_sound_)
{
    // The callback and the sound are stored after setup_rect(), which clears both.
    setup_rect(x1, y1, x2, y2, latched_, pressed_, scaled_, enabled_, shown_);
    draw_callback = callback;
    press_sound = press_sound_;
    return 1;
}

int Button2D::setup_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t latched_,
                         uint8_t pressed_, uint8_t scaled_, uint8_t enabled_, uint8_t shown_)
{
    rect = {x1, y1, x2, y2};
    on_motion();
    draw_callback = nullptr;
    press_sound = 0;
    latched = latched_;
    pressed = pressed_;
    scaled = scaled_;
    enabled = enabled_;
    shown = shown_;
    drawn = 0;
    hit_shape = 0;
    copy_fitting(back_name, sizeof back_name, back_default);
    ready = 1;
    return 1;
}

// Drops the borrowed sprites and font and gives the mask back. The setters that check ready do
// nothing until the next setup. The rectangle, names and label text stay.
int Button2D::reset()
{
    if (ready) {
        sprites = nullptr;
        label_font = nullptr;
        draw_callback = nullptr;
        det_mask_table.release(mask);
        mask = nullptr;
        ready = 0;
    }
    return 1;
}

void Button2D::destroy()
{
    reset();
    // A mask set before any setup is held all the same.
    det_mask_table.release(mask);
    mask = nullptr;
}

// Gives the clickable area in the coordinates used for input tests. A triangle fills all six
// numbers; a rectangle fills four and leaves the last two 0. A scaled button is converted from the
// 640 by 480 layout, otherwise both factors stay 1.
void Button2D::frame_area(int16_t out[6], float& sx, float& sy) const
{
    sx = sy = 1.0f;
    if (hit_shape == 1) {
        for (int i = 0; i < 6; ++i)
            out[i] = hit_triangle[i];
        if (scaled)
            View2D::scale_triangle(hit_triangle[0], hit_triangle[1], hit_triangle[2],
                                   hit_triangle[3], hit_triangle[4], hit_triangle[5], sx, sy, out);
        return;
    }
    out[0] = hit_rect.x1;
    out[1] = hit_rect.y1;
    out[2] = hit_rect.x2;
    out[3] = hit_rect.y2;
    out[4] = out[5] = 0;
    if (scaled)
        View2D::scale_rect(hit_rect.x1, hit_rect.y1, hit_rect.x2, hit_rect.y2, sx, sy, out[0],
                           out[1], out[2], out[3], 640, 480);
}

// Without a mask every position passes. With one, the mouse must be inside the rectangle, right
// and bottom edges excluded, and on a set point of the mask. With x0 = 100 a mouse at 105 tests
// column 5.
bool Button2D::mask_passes() const
{
    if (!mask)
        return true;
    const int mx = input.x, my = input.y;
    if (mx < rect.x0 || mx >= rect.x1 || my < rect.y0 || my >= rect.y1)
        return false;
    return mask->test(int16_t(mx - rect.x0), int16_t(my - rect.y0));
}

namespace {

bool typed_matches(int key1, int key2, uint16_t hotkey)
{
    if (!input.ev_char)
        return false;
    // Only the typed character is put in upper case, so the keys and the hotkey must be given in
    // upper case to match. A key of 0 matches nothing.
    const int c = std::toupper(input.ev_char);
    return c != 0 && (c == key1 || c == key2 || c == hotkey);
}

// Press events of a mouse button inside the area: the click count.
int presses_in(const int16_t a[6], bool triangle, int button)
{
    if (triangle)
        return input.click_count_in_triangle(a[0], a[1], a[2], a[3], a[4], a[5], button);
    return input.click_count_in_rect(a[0], a[1], a[2], a[3], button);
}

int releases_in(const int16_t a[6], bool triangle, int button)
{
    if (triangle)
        return input.button_up_in_triangle(a[0], a[1], a[2], a[3], a[4], a[5], button);
    return input.button_up_in_rect(a[0], a[1], a[2], a[3], button);
}

// A negative control number means that the button has no joystick control.
bool joystick_on(int8_t control)
{
    return control >= 0 && Joystick::control_active(input.joy_state[0], control);
}

} // namespace

// Returns what activated the button: 1 left, 2 right, 3 key, 4 joystick, 5 left double, 6 right
// double, or 0 for nothing. An unlatched button reports on the press itself. A latched one only
// goes down on the press and reports when the press ends, so it needs a call every frame in
// between; it does not give 5 or 6.
int Button2D::handle_mouse(int key1, int key2, int8_t joystick_control, int allow_right,
                           int select_only, int, int suspend)
{
    if (!ready || !enabled || !shown || !drawn)
        return 0;
    // Only the low byte counts: 0x100 does not suspend. Clearing mouse_live also keeps draw() from
    // showing the hover state.
    if (suspend & 0xFF) {
        mouse_live = 0;
        return 0;
    }
    mouse_live = 1;
    int16_t a[6];
    float sx, sy;
    frame_area(a, sx, sy);
    const bool tri = hit_shape == 1;

    if (!latched) {
        int result = 0;
        // Double presses are told apart only for rectangles; in a triangle a double press still
        // gives 1 or 2.
        if (presses_in(a, tri, 0))
            result = !tri && input.double_press_in_rect(a[0], a[1], a[2], a[3], 0) ? 5 : 1;
        else if (allow_right && presses_in(a, tri, 1))
            result = !tri && input.double_press_in_rect(a[0], a[1], a[2], a[3], 1) ? 6 : 2;
        else if (joystick_on(joystick_control))
            result = 4;
        else if (typed_matches(key1, key2, hotkey))
            result = 3;
        // The mask applies to key and joystick activation too, so on a masked button these count
        // only while the mouse is over the mask.
        if (result && !mask_passes())
            result = 0;
        if (result) {
            if (press_sound)
                play_press_sound();
            // With select_only the button stays down however often it is pressed; otherwise each
            // activation flips it between down and up.
            pressed = select_only ? 1 : !pressed;
        }
        return result;
    }

    if (!pressed) {
        bool start = false;
        // A mouse button already held by some widget cannot start a press here.
        if (presses_in(a, tri, 0) && !input.held_target(0)) {
            press_button = press_left;
            start = true;
        } else if (allow_right && presses_in(a, tri, 1) && !input.held_target(1)) {
            press_button = press_right;
            start = true;
        } else if (joystick_on(joystick_control)) {
            press_button = press_joystick;
            start = true;
        } else if (typed_matches(key1, key2, hotkey)) {
            // The character itself is stored, so that the release check below knows which key to
            // wait for.
            press_button = input.ev_char;
            start = true;
        }
        if (start && !mask_passes()) {
            start = false;
            press_button = 0;
        }
        if (start) {
            pressed = 1;
            if (press_sound)
                play_press_sound();
            // Only mouse presses are registered; a key or joystick press has no held target to set
            // or clear.
            if (press_button == press_left || press_button == press_right)
                input.set_held_target(press_button, this);
        }
        return 0;
    }

    int result = 0;
    switch (press_button) {
    case press_left:
    case press_right: {
        const int b = press_button;
        // A release inside the area is a click, and a button found up without one is a cancelled
        // press, marked by a negative number. While the button is still down the result stays 0,
        // so the mouse may leave the area and come back without losing the press.
        if (releases_in(a, tri, b))
            result = b + 1;
        else if (!input.button_down(b))
            result = -(b + 1);
        break;
    }
    case press_joystick:
        if (!Joystick::control_active(input.joy_state[0], joystick_control))
            result = 4;
        break;
    default:
        // The key counts as released once the last character is no longer the one that started the
        // press.
        if (input.last_char != press_button)
            result = 3;
        break;
    }
    // A release off the mask becomes a cancel. Just the sign matters from here on, since negative
    // results are returned as 0.
    if (result > 0 && !mask_passes())
        result = press_button == press_left ? -1 : -2;
    if (!result)
        return 0;
    // The held target is cleared on a click and on a cancel alike; left set, it would block later
    // presses of this mouse button.
    if (press_button == press_left || press_button == press_right)
        input.set_held_target(press_button, nullptr);
    pressed = 0;
    press_button = 0;
    return result > 0 ? result : 0;
}

int Button2D::handle_double_click(int allow_right)
{
    if (!ready || !enabled || !shown || !drawn)
        return 0;
    int16_t a[6];
    float sx, sy;
    frame_area(a, sx, sy);
    // Asks for the second press of a double click in whichever shape is active.
    auto second = [&](int b) {
        if (hit_shape == 1)
            return input.double_press_in_triangle(a[0], a[1], a[2], a[3], a[4], a[5], b) != 0;
        return input.double_press_in_rect(a[0], a[1], a[2], a[3], b) != 0;
    };
    int result = 0;
    if (second(0))
        result = 1;
    else if (allow_right && second(1))
        result = 2;
    if (!result || !mask_passes())
        return 0;
    // Result 1 or 2 becomes mouse button 0 or 1. The button is left down, so on a latched button
    // the next handle_mouse() call carries on with the release. No held target is set here.
    press_button = result - 1;
    pressed = 1;
    return result;
}

// Flag 1 draws the sprite and flag 4 the label; a call with flag 2 is skipped unless all three are
// set. So 5 and 7 draw both, while 2, 3 and 6 draw nothing. A draw callback replaces all this and
// gets the flags unchanged. Returns 1 when the button counts as drawn.
int Button2D::draw(int layer, uint8_t flags)
{
    if (!ready)
        return 0;
    if (!shown) {
        // Takes a hidden button out of input handling until it is drawn again.
        drawn = 0;
        return 0;
    }
    if (draw_callback) {
        if (!draw_callback(this, layer, flags))
            return 0;
        drawn = 1;
        return 1;
    }
    if ((flags & 2) && flags != 7)
        return 0;
    int16_t r[4] = {rect.x0, rect.y0, rect.x1, rect.y1};
    float sx = 1.0f, sy = 1.0f;
    if (scaled)
        View2D::scale_rect(rect.x0, rect.y0, rect.x1, rect.y1, sx, sy, r[0], r[1], r[2], r[3], 640,
                           480);

    // Disabled wins over pressed, and pressed over hover.
    int state = state_idle;
    if (!enabled) {
        state = state_disabled;
        tooltip_on = 0;
    } else if (pressed) {
        state = state_pressed;
    } else {
        int16_t a[6];
        float ax, ay;
        frame_area(a, ax, ay);
        const bool inside = hit_shape == 1 ? Input::triangle_contains(a[0], a[1], a[2], a[3], a[4],
                                                                      a[5], input.x, input.y)
                                           : input.point_in_rect(a[0], a[1], a[2], a[3]);
        // Hover needs both mouse buttons up, so dragging across a button does not light it.
        // mouse_live is left over from the last handle_mouse() call, which makes a suspended
        // button look idle.
        if (inside && !input.button_down(0) && !input.button_down(1) && mask_passes() && mouse_live)
            state = state_hover;
        if (state == state_hover)
            tooltip_on = 1;
        else
            tooltip_on = 0;
        // The request is repeated on each draw while the mouse hovers, placed by the scaled
        // rectangle. Either a title or a text is enough.
        if (tooltip_on && (tooltip_title[0] || tooltip_text[0]))
            help.request(r[0], r[1], r[2], r[3], -1, -1, tooltip_title, tooltip_text, 0, tip_ink,
                         tip_fill, 1, 0);
    }

    const Button2DState& st = states[state];
    // A state without a sprite name shows nothing at all, not even the label.
    if (!st.name[0] || !sprites)
        return 0;
    if (flags & 1)
        view2d.draw_sprite(r[0], r[1], layer, st.name, sprites, faded(st.colour, scale), 3,
                           st.options[0], st.options[1], st.options[2], -1, -1, -1, -1, 0.0f, r[2],
                           r[3]);
    drawn = 1;

    if (label[0] && label_font && (flags & 4)) {
        const Color ink = faded(label_colour, scale);
        int16_t dx = 0, dy = 0;
        if (pressed) {
            // The label moves with the pressed look, by a shift scaled like the button: a shift of
            // 2 at a factor of 1.5 moves it 3 pixels.
            dx = int16_t(Misc::round(double(label_shift[0]) * sx));
            dy = int16_t(Misc::round(double(label_shift[1]) * sy));
        }
        // The shadow goes first, one pixel right and down, so that the label covers it.
        if (label_shadow)
            label_font->draw_paragraph(int16_t(r[0] + dx + 1), int16_t(r[1] + dy + 1),
                                       int16_t(r[2] + 1), int16_t(r[3] + 1), layer, label,
                                       color_to_argb(shadow_colour), 0, 0, label_options[0],
                                       label_options[1], label_options[2], sx, sy, 2, nullptr);
        label_font->draw_paragraph(int16_t(r[0] + dx), int16_t(r[1] + dy), int16_t(r[2] + 2), r[3],
                                   layer, label, color_to_argb(ink), 0, 0, label_options[0],
                                   label_options[1], label_options[2], sx, sy, 2, nullptr);
    }
    return 1;
}

// Moves or resizes the button together with its clickable area. Relative values are added to the
// edges; absolute ones replace them. For a rectangular area an x2 or y2 of -1 keeps the current
// width or height; for a triangular one -1 is an ordinary number.
void Button2D::layout(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t relative)
{
    // Taken before any edge changes, as the -1 cases rebuild the far edge from it. Edges 10 and 41
    // give a width of 32; moved by 5 they become 15 and 46.
    const int w = rect.x1 - rect.x0 + 1, h = rect.y1 - rect.y0 + 1;
    if (hit_shape == 0) {
        if (relative) {
            rect.x0 = int16_t(rect.x0 + x1);
            rect.y0 = int16_t(rect.y0 + y1);
            hit_rect.x1 = int16_t(hit_rect.x1 + x1);
            hit_rect.y1 = int16_t(hit_rect.y1 + y1);
            if (x2 == -1) {
                rect.x1 = int16_t(rect.x0 + w - 1);
                hit_rect.x2 = int16_t(hit_rect.x2 + x1);
            } else {
                rect.x1 = int16_t(rect.x1 + x2);
                hit_rect.x2 = int16_t(hit_rect.x2 + x2);
            }
            if (y2 == -1) {
                rect.y1 = int16_t(rect.y0 + h - 1);
                hit_rect.y2 = int16_t(hit_rect.y2 + y1);
            } else {
                rect.y1 = int16_t(rect.y1 + y2);
                hit_rect.y2 = int16_t(hit_rect.y2 + y2);
            }
            return;
        }
        // The clickable area has its own size, which -1 keeps, but its top-left corner moves to
        // the button's. A button from 0 to 99 with an area from 10 to 89, placed at 50, gets 50 to
        // 149 and 50 to 129.
        const int hw = hit_rect.x2 - hit_rect.x1 + 1, hh = hit_rect.y2 - hit_rect.y1 + 1;
        rect.x0 = hit_rect.x1 = x1;
        rect.y0 = hit_rect.y1 = y1;
        rect.x1 = x2 == -1 ? int16_t(x1 + w - 1) : x2;
        hit_rect.x2 = x2 == -1 ? int16_t(x1 + hw - 1) : x2;
        rect.y1 = y2 == -1 ? int16_t(y1 + h - 1) : y2;
        hit_rect.y2 = y2 == -1 ? int16_t(y1 + hh - 1) : y2;
        return;
    }
    if (relative) {
        for (int i = 0; i < 6; i += 2) {
            hit_triangle[i] = int16_t(hit_triangle[i] + x1);
            hit_triangle[i + 1] = int16_t(hit_triangle[i + 1] + y1);
        }
        rect.x0 = int16_t(rect.x0 + x1);
        rect.y0 = int16_t(rect.y0 + y1);
        rect.x1 = int16_t(rect.x1 + x2);
        rect.y1 = int16_t(rect.y1 + y2);
        return;
    }
    // The triangle moves with the rectangle's top-left corner, so that it
    // keeps its place inside the button.
    const int dx = x1 - rect.x0, dy = y1 - rect.y0;
    // The offsets have to be computed before this line replaces the old corner. If the button goes
    // from 10 to 30, a triangle corner at 15 moves to 35.
    rect = {x1, y1, x2, y2};
    for (int i = 0; i < 6; i += 2) {
        hit_triangle[i] = int16_t(hit_triangle[i] + dx);
        hit_triangle[i + 1] = int16_t(hit_triangle[i + 1] + dy);
    }
}

// The area is stored in absolute coordinates; relative only means that the input is measured from
// the button's top-left corner. It also switches the button back from a triangular area.
void Button2D::set_hit_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t relative)
{
    const int16_t ox = relative ? rect.x0 : 0, oy = relative ? rect.y0 : 0;
    hit_rect = {int16_t(x1 + ox), int16_t(y1 + oy), int16_t(x2 + ox), int16_t(y2 + oy)};
    hit_shape = 0;
}

void Button2D::set_hit_triangle(int16_t xa, int16_t ya, int16_t xb, int16_t yb, int16_t xc,
                                int16_t yc, uint8_t relative)
{
    const int16_t ox = relative ? rect.x0 : 0, oy = relative ? rect.y0 : 0;
    const int16_t p[6] = {xa, ya, xb, yb, xc, yc};
    for (int i = 0; i < 6; i += 2) {
        hit_triangle[i] = int16_t(p[i] + ox);
        hit_triangle[i + 1] = int16_t(p[i + 1] + oy);
    }
    hit_shape = 1;
}

// Works only after setup, with index 0 to 3. A null or overlong name keeps the previous sprite
// while the colour and options still change.
void Button2D::set_state(int index, const char* name, uint32_t colour, int16_t option1,
                         int16_t option2, int16_t option3)
{
    if (!ready || index < 0 || index > 3)
        return;
    Button2DState& s = states[index];
    copy_fitting(s.name, sizeof s.name, name);
    s.colour = colour_of(colour);
    s.options[0] = option1;
    s.options[1] = option2;
    s.options[2] = option3;
}

void Button2D::set_back_name(const char* name)
{
    if (ready)
        copy_fitting(back_name, sizeof back_name, name);
}

void Button2D::set_second_name(const char* name)
{
    if (ready)
        copy_fitting(second_name, sizeof second_name, name);
}

void Button2D::set_tooltip(const char* title, const char* text)
{
    if (!ready)
        return;
    // Unlike sprite names, tooltip texts are cut to fit, at 80 and 200 characters. Null empties a
    // text; with both empty draw() requests no tooltip.
    copy_cut(tooltip_title, 80, title);
    copy_cut(tooltip_text, 200, text);
}

void Button2D::set_label(const char* text, Font2D* font, uint32_t colour, int16_t option1,
                         int16_t option2, int16_t option3, int16_t shift_x, int16_t shift_y)
{
    if (!ready)
        return;
    // A null or overlong text keeps the old label, so an empty string is the way to remove it. The
    // font is only borrowed and must stay alive while the button can draw it.
    copy_fitting(label, sizeof label, text);
    label_font = font;
    label_colour = colour_of(colour);
    label_options[0] = option1;
    label_options[1] = option2;
    label_options[2] = option3;
    label_shift[0] = shift_x;
    label_shift[1] = shift_y;
    label_shadow = 0;
}

void Button2D::set_label_shadowed(const char* text, Font2D* font, uint32_t colour, uint32_t shadow,
                                  int16_t option1, int16_t option2, int16_t option3,
                                  int16_t shift_x, int16_t shift_y)
{
    if (!ready)
        return;
    // set_label() turns the shadow off, so it has to run before the shadow is set.
    set_label(text, font, colour, option1, option2, option3, shift_x, shift_y);
    shadow_colour = colour_of(shadow);
    label_shadow = 1;
}

bool Button2D::set_mask(const char* file_name)
{
    // The new mask is acquired before the old one is released, so setting the same file again does
    // not drop its last use in between. If the file gives no mask, the button ends up without one
    // and its whole area is clickable.
    DetMask* m = det_mask_table.acquire(file_name);
    det_mask_table.release(mask);
    mask = m;
    return mask != nullptr;
}

int Button2D::release_capture()
{
    // A left press still held on this button is left to finish in handle_mouse(). Otherwise its
    // held targets are cleared and hover is off until handle_mouse() next runs unsuspended.
    if (input.button_down(0) && input.held_targets[0] == this)
        return 1;
    for (int b = 0; b < 2; ++b)
        if (input.held_targets[b] == this)
            input.held_targets[b] = nullptr;
    mouse_live = 0;
    return 1;
}
