// A vertical or horizontal scroll bar: a track sprite and up to three
// buttons it owns (a dragged thumb, a start and an end button), keeping a
// float value between min and max that the thumb's position shows. Works
// in mouse (screen) pixels; it never scales from the design space.
#pragma once

#include "en2d/Widget2D.h"

#include <cstdint>

class BmpRes;
class Button2D;

class ScrollBar2D : public Widget2D
{
public:
    uint8_t active = 0;
    int32_t orientation = 0;        // 0 vertical, 1 horizontal
    int16_t grab_x = 0, grab_y = 0; // -1 while no drag is under way
    int16_t thumb_offset_x = 0, thumb_offset_y = 0;
    float min = 0.0f, max = 0.0f, value = 0.0f, step = 0.0f;
    const BmpRes* sprite_set = nullptr; // not owned
    Button2D* thumb = nullptr;          // owned
    Button2D* up_button = nullptr;      // owned
    Button2D* down_button = nullptr;    // owned
    char sprite_name[32] = {};          // empty: no track sprite
    int16_t track_left = 0, track_right = 0, track_top = 0, track_bottom = 0;

    ScrollBar2D();
    ~ScrollBar2D() override;
    ScrollBar2D(const ScrollBar2D&) = delete;
    ScrollBar2D& operator=(const ScrollBar2D&) = delete;

    // A named sprite sets the bar's thickness; a sprite the set lacks
    // leaves the bar without one.
    int create(int16_t left, int16_t top, int16_t right, int16_t bottom, const BmpRes* sprites,
               const char* name, int32_t orient);
    int create_at(int16_t x, int16_t y, const BmpRes* sprites, const char* name, int32_t orient);
    // Deletes the buttons; every field back to zero.
    int destroy();
    void set_range(float lo, float hi, float v, float step_size);
    // The buttons given are owned from then on.
    void set_thumb(Button2D* button);
    void set_up_button(Button2D* button);
    void set_down_button(Button2D* button);
    void move(int16_t x, int16_t y, int unused1, int unused2, uint8_t relative);
    void place_thumb();
    // click_mode 0 jumps the thumb to a track click, 1 pages by page_amount.
    int handle_mouse(int m1, int m2, int8_t m3, int m4, int m5, int m6, int m7, int click_mode,
                     float page_amount);
    int draw(int layer, uint8_t flags);
    int release_capture();

    // The thumb's travel: its leading edge runs from lo to hi.
    void travel(int32_t& lo, int32_t& hi) const;
    // The value of a thumb position (clamped into the travel).
    float value_of(int32_t p) const;

private:
    void clear_fields();
    void step_by(float amount);
};
