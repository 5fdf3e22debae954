// A dialog slider read and written as a fraction 0..1 of its track, shown as
// a bar: the width of a crop group follows the thumb, so that the part of a
// picture left of the thumb shows as filled. Windows keep one per setting.
#pragma once

#include <cstdint>

class SliderControl
{
public:
    static constexpr uint8_t kind_horizontal = 1; // every other kind binds and does nothing

    uint8_t kind = 0;
    uint32_t crop_group = 0;
    uint32_t slider = 0;

    SliderControl() { clear(); }
    ~SliderControl() { clear(); }

    void clear() {}
    // True when the slider exists; a horizontal one gets the limits of its
    // own width and the thumb width.
    bool init(uint32_t crop, uint32_t slider_control, uint8_t slider_kind, int32_t thumb_width);
    // Slider x over the track's whole pixels; 0 without a slider or a track.
    float get_fraction() const;
    void set_fraction(float f);
    // The crop group as wide as the slider's x.
    void process();
};
