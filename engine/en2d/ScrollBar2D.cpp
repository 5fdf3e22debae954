/*
 * Keeps a float value and a thumb in step: place_thumb turns the value into a pixel position and
 * value_of turns a pixel position back, both over the range that travel computes from the bar and
 * its buttons. create comes before the button setters, which read the rectangle and orientation
 * and shorten the track. handle_mouse tries the thumb, then the track, then the end buttons, and
 * returns as soon as one takes the input. draw places the thumb again, so a value, range or
 * position changed in between shows without further calls.
 */
#include "en2d/ScrollBar2D.h"

#include "en/Input.h"
#include "en2d/BmpRes.h"
#include "en2d/Button2D.h"
#include "en2d/View2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// No button counts as height 0, which lets travel work without checks for missing ones.
int32_t height_of(const Button2D* b)
{
    return b ? b->rect.y1 - b->rect.y0 : 0;
}

int32_t width_of(const Button2D* b)
{
    return b ? b->rect.x1 - b->rect.x0 : 0;
}

// Takes the pointer by reference so that the member itself ends up null and cannot be deleted
// twice.
void delete_button(Button2D*& b)
{
    if (!b)
        return;
    b->destroy();
    delete b;
    b = nullptr;
}

} // namespace

ScrollBar2D::ScrollBar2D()
{
    clear_fields();
}

ScrollBar2D::~ScrollBar2D()
{
    destroy();
}

// Overwrites the button pointers without deleting, so destroy has to free the buttons before it
// calls this.
void ScrollBar2D::clear_fields()
{
    scaled = enabled = shown = 0;
    rect = {0, 0, 0, 0};
    scale = 0.0f;
    active = 0;
    orientation = 0;
    grab_x = grab_y = 0;
    thumb_offset_x = thumb_offset_y = 0;
    min = max = value = step = 0.0f;
    sprite_set = nullptr;
    thumb = up_button = down_button = nullptr;
    std::memset(sprite_name, 0, sizeof sprite_name);
    track_left = track_right = track_top = track_bottom = 0;
}

int ScrollBar2D::create(int16_t left, int16_t top, int16_t right, int16_t bottom,
                        const BmpRes* sprites, const char* name, int32_t orient)
{
    sprite_set = sprites;
    rect = {left, top, right, bottom};
    const SpriteRecord* s = (sprites && name && name[0]) ? sprites->find_sprite(name) : nullptr;
    if (s) {
        std::memset(sprite_name, 0, sizeof sprite_name);
        std::strncpy(sprite_name, name, sizeof sprite_name - 1);
        // The sprite decides the thickness and the matching argument is overruled: a vertical bar
        // at left 10 with a sprite 16 wide gets x1 26 whatever right was. The length stays as
        // given.
        if (orient == 0)
            rect.x1 = int16_t(left + s->width);
        else if (orient == 1)
            rect.y1 = int16_t(top + s->height);
        if (orient == 0 || orient == 1) {
            // The track starts as the whole bar, and the two end buttons cut their share off
            // later.
            track_left = rect.x0;
            track_top = rect.y0;
            track_right = rect.x1;
            track_bottom = rect.y1;
        }
    } else {
        sprite_name[0] = 0;
        // With equal edges no point lies strictly between them, so a bar without a sprite takes no
        // track clicks. Its thumb still drags, because travel works from rect.
        track_left = track_right = track_top = track_bottom = -1;
    }
    orientation = orient;
    grab_x = grab_y = -1;
    shown = enabled = 1;
    active = 1;
    return 1;
}

int ScrollBar2D::create_at(int16_t x, int16_t y, const BmpRes* sprites, const char* name,
                           int32_t orient)
{
    const SpriteRecord* s = (sprites && name && name[0]) ? sprites->find_sprite(name) : nullptr;
    const int16_t w = s ? s->width : 0, h = s ? s->height : 0;
    // The size comes from the sprite, and create then resets the thickness its own way: a vertical
    // 16 x 200 sprite at (10, 20) passes right 25 and bottom 219, and x1 becomes 26. Without a
    // sprite both sizes are 0.
    return create(x, y, int16_t(x + w - 1), int16_t(y + h - 1), sprites, name, orient);
}

int ScrollBar2D::destroy()
{
    delete_button(thumb);
    delete_button(up_button);
    delete_button(down_button);
    clear_fields();
    return 1;
}

void ScrollBar2D::set_range(float lo, float hi, float v, float step_size)
{
    // Stored as given, without clamping or moving the thumb; that follows at the next place_thumb.
    min = lo;
    max = hi;
    value = v;
    step = step_size;
}

void ScrollBar2D::set_thumb(Button2D* button)
{
    // Setting the same button again must not delete it, as the bar goes on using it.
    if (thumb != button)
        delete_button(thumb);
    thumb = button;
}

void ScrollBar2D::set_up_button(Button2D* button)
{
    if (up_button != button)
        delete_button(up_button);
    up_button = button;
    if (!button || (orientation != 0 && orientation != 1))
        return;
    button->layout(rect.x0, rect.y0, -1, -1, 0);
    // The track is shortened from its current edge, not worked out afresh from rect, so this is a
    // step to take once after create.
    if (orientation == 0)
        track_top = int16_t(track_top + height_of(button));
    else
        track_left = int16_t(track_left + width_of(button));
}

void ScrollBar2D::set_down_button(Button2D* button)
{
    if (down_button != button)
        delete_button(down_button);
    down_button = button;
    if (!button)
        return;
    if (orientation == 0) {
        // Placed back from the far edge by its own height: with y1 219 and a button 16 high it
        // starts at 203, where the track now ends too.
        button->layout(rect.x0, int16_t(rect.y1 - height_of(button)), -1, -1, 0);
        track_bottom = int16_t(track_bottom - height_of(button));
    } else if (orientation == 1) {
        button->layout(int16_t(rect.x1 - width_of(button)), rect.y0, -1, -1, 0);
        track_right = int16_t(track_right - width_of(button));
    }
}

void ScrollBar2D::move(int16_t x, int16_t y, int, int, uint8_t relative)
{
    // An absolute target is turned into a shift, so that rectangle, track and end buttons all move
    // by the same amount. The thumb is left out because place_thumb derives it from rect.
    const int16_t dx = relative ? x : int16_t(x - rect.x0);
    const int16_t dy = relative ? y : int16_t(y - rect.y0);
    rect.x0 = int16_t(rect.x0 + dx);
    rect.x1 = int16_t(rect.x1 + dx);
    rect.y0 = int16_t(rect.y0 + dy);
    rect.y1 = int16_t(rect.y1 + dy);
    track_left = int16_t(track_left + dx);
    track_right = int16_t(track_right + dx);
    track_top = int16_t(track_top + dy);
    track_bottom = int16_t(track_bottom + dy);
    if (up_button)
        up_button->layout(dx, dy, -1, -1, 1);
    if (down_button)
        down_button->layout(dx, dy, -1, -1, 1);
}

void ScrollBar2D::travel(int32_t& lo, int32_t& hi) const
{
    if (orientation == 0) {
        lo = rect.y0 + height_of(up_button);
        // The thumb's own length comes off as well, because the position is that of its leading
        // edge. A bar from 0 to 200 with 16 pixel buttons and a 20 pixel thumb gives lo 16 and hi
        // 164.
        hi = rect.y1 - height_of(thumb) - height_of(down_button);
    } else {
        lo = rect.x0 + width_of(up_button);
        hi = rect.x1 - width_of(thumb) - width_of(down_button);
    }
}

float ScrollBar2D::value_of(int32_t p) const
{
    int32_t lo, hi;
    travel(lo, hi);
    // No travel: every position is the minimum.
    if (hi <= lo)
        return min;
    // A mouse dragged past either end yields min or max. With travel 16 to 164 and a range of 0 to
    // 100, position 90 gives 74 / 148, the value 50.
    p = std::clamp(p, lo, hi);
    return min + float(p - lo) / float(hi - lo) * (max - min);
}

void ScrollBar2D::place_thumb()
{
    if (!thumb)
        return;
    int32_t lo, hi;
    travel(lo, hi);
    int32_t pos = lo;
    // An empty range keeps the thumb at the start.
    if (max > min) {
        const float f = float(lo) + (value - min) / (max - min) * float(hi - lo);
        // A value that is not finite leaves the thumb at the start. The clamp comes before the
        // conversion because turning a float beyond the integer's range into an integer is
        // undefined.
        if (std::isfinite(f))
            pos = int32_t(std::clamp(f, -32768.0f, 32767.0f));
    }
    if (orientation == 0)
        thumb->layout(int16_t(rect.x0 + thumb_offset_x), int16_t(pos + thumb_offset_y), -1, -1, 0);
    else
        thumb->layout(int16_t(pos + thumb_offset_x), int16_t(rect.y0 + thumb_offset_y), -1, -1, 0);
}

void ScrollBar2D::step_by(float amount)
{
    value += amount;
    // Overshoot stops at the end: value 98 with step 5 and max 100 becomes 100.
    if (value < min)
        value = min;
    if (value > max)
        value = max;
    place_thumb();
}

int ScrollBar2D::handle_mouse(int m1, int m2, int8_t m3, int m4, int m5, int m6, int m7,
                              int click_mode, float page_amount)
{
    if (!active || !enabled || !shown)
        return 0;
    if (thumb) {
        const int r = thumb->handle_mouse(m1, m2, m3, m4, m5, m6, m7);
        if (r)
            return r;
        if (input.button_down(0) && input.held_target(0) == thumb) {
            // The first call of a drag only notes where in the thumb it was gripped, so the thumb
            // does not jump to the mouse. Gripped at 95 with its edge at 90, it keeps a distance
            // of 5, and a mouse at 105 later asks for position 100.
            if (grab_x == -1) {
                grab_x = int16_t(input.x - thumb->rect.x0);
                grab_y = int16_t(input.y - thumb->rect.y0);
                return 1;
            }
            const int32_t p = orientation == 0 ? input.y - grab_y : input.x - grab_x;
            value = value_of(p);
            place_thumb();
            return 1;
        }
        if (track_left < input.x && input.x < track_right && track_top < input.y &&
            input.y < track_bottom && input.click_count(0) > 0) {
            if (click_mode == 0) {
                // Half the thumb's length is taken off so that the thumb ends up centred on the
                // click.
                const int32_t p = orientation == 0
                                      ? input.y - (thumb->rect.y1 - thumb->rect.y0) / 2
                                      : input.x - (thumb->rect.x1 - thumb->rect.x0) / 2;
                value = value_of(p);
            } else if (click_mode == 1) {
                const int32_t at = orientation == 0 ? input.y : input.x;
                const int32_t t0 = orientation == 0 ? thumb->rect.y0 : thumb->rect.x0;
                const int32_t t1 = orientation == 0 ? thumb->rect.y1 : thumb->rect.x1;
                // A click level with the thumb changes nothing. The upper bound is at least min
                // because std::clamp requires ordered bounds, which a reversed range would not
                // give.
                if (at > t1)
                    value = std::clamp(value + page_amount, min, std::max(min, max));
                else if (at < t0)
                    value = std::clamp(value - page_amount, min, std::max(min, max));
            }
            place_thumb();
            return 1;
        }
    }
    // Being held counts as well as the button's own answer, so the value moves by one step on
    // every call while the button stays down.
    if (up_button && (up_button->handle_mouse(m1, m2, m3, m4, m5, m6, m7) ||
                      (input.button_down(0) && input.held_target(0) == up_button))) {
        step_by(-step);
        return 1;
    }
    if (down_button && (down_button->handle_mouse(m1, m2, m3, m4, m5, m6, m7) ||
                        (input.button_down(0) && input.held_target(0) == down_button))) {
        step_by(step);
        return 1;
    }
    // Reached when no part took the mouse; dropping the grip here makes the next drag record a new
    // one.
    grab_x = grab_y = -1;
    return 0;
}

int ScrollBar2D::draw(int layer, uint8_t flags)
{
    if (!active || !shown)
        return 0;
    place_thumb();
    // The track goes first and the buttons after it. It spans only the space between the end
    // buttons, since their setters moved its edges.
    if (sprite_name[0]) {
        const Color white{255, 255, 255, 255};
        view2d.draw_sprite(track_left, track_top, layer, sprite_name, sprite_set, white, 3, 0, 2, 0,
                           -1, -1, -1, -1, 0.0f, track_right, track_bottom);
    }
    if (thumb)
        thumb->draw(layer, flags);
    if (up_button)
        up_button->draw(layer, flags);
    if (down_button)
        down_button->draw(layer, flags);
    return 1;
}

int ScrollBar2D::release_capture()
{
    if (thumb)
        thumb->release_capture();
    if (up_button)
        up_button->release_capture();
    if (down_button)
        down_button->release_capture();
    return 1;
}
