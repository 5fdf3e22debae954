// Integer sliders: a value between min and max that a thumb, pressed and
// dragged along the widget's rectangle, sets. They only compute; the owner
// draws track and thumb from thumb_start and thumb_end. Paged sliders have
// a thumb standing for `page` values (scroll-bar behaviour); fixed ones a
// thumb of fixed design length. HSlider2D works along x, VSlider2D along y.
#pragma once

#include "en2d/Widget2D.h"

#include <cstdint>

class IntSlider2D;

// Non-zero accepts the notification and arms the slider.
using IntSlider2DCallback = int (*)(IntSlider2D* slider, uint8_t what);

class IntSlider2D : public Widget2D
{
public:
    uint8_t active = 0;
    int16_t thumb_length = 0; // design pixels; 0 for the paged kind
    uint8_t armed = 0;
    int8_t inclusive = -1; // 1 paged, 0 fixed: added to max - min
    int32_t min = 0, max = 0;
    int32_t page = 0;
    int32_t value = 0;
    uint8_t dragging = 0;
    int16_t grab_pos = 0;
    int16_t grab_thumb = 0;
    int32_t previous_value = 0;
    IntSlider2DCallback callback = nullptr;

    int create_paged(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t page_size,
                     IntSlider2DCallback cb, uint8_t is_scaled, uint8_t is_enabled,
                     uint8_t is_shown);
    int create_fixed(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t length,
                     IntSlider2DCallback cb, uint8_t is_scaled, uint8_t is_enabled,
                     uint8_t is_shown);
    int close();
    // Stored as given, without clamping.
    void set_all(int32_t lo, int32_t hi, int32_t v);
    int32_t set_value(int32_t v);
    void set_min(int32_t v);
    void set_max(int32_t v);
    int set_value_and_notify(int32_t v, uint8_t what);
    int notify(uint8_t what);
    bool is_empty() const { return span() <= 0; }
    int16_t thumb_start() const;
    int16_t thumb_end() const;
    int32_t value_at(int32_t p) const;
    int32_t last_start() const;
    // 0 nothing, 1 pressed or moved, 2 dragged without a change.
    int handle_mouse();

protected:
    explicit IntSlider2D(bool along_y);

private:
    bool vertical_;

    int64_t span() const { return int64_t(max) - min + inclusive; }
    void clamp_value();
    // Start and end of the rectangle along the axis, and the scale there.
    void axis(int32_t& a1, int32_t& a2, float& s) const;
    int32_t track(int32_t a1, int32_t a2, float s) const;
    int32_t thumb_len(float s) const;
};

class HSlider2D : public IntSlider2D
{
public:
    HSlider2D() : IntSlider2D(false) {}
};

class VSlider2D : public IntSlider2D
{
public:
    VSlider2D() : IntSlider2D(true) {}
};
