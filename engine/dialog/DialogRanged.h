// What the progress bar and the slider share: a value between limits in
// one or both axes, kept in a description's second offset and border, and
// a part of their own (the bar, the thumb) drawn over them and told of the
// mouse after them.
#pragma once

#include "en2d/DialogObject.h"

#include <cstdint>

class DialogRanged : public DialogObject
{
public:
    float value[2] = {};
    float limits[4] = {}; // min x, min y, max x, max y

    void draw() override;
    bool on_mouse_up(const KeyStateEvent& e) override;

    void get_value(float& x, float& y) const;
    void get_limits(float& min_x, float& min_y, float& max_x, float& max_y) const;

protected:
    virtual DialogObject& part() = 0;
    virtual const DialogObject& part() const = 0;

    // The part and the object reset, the numbers 0.
    void reset_range();
    // Value, limits and the part's extra set from a description, and back.
    void read_range(const DialogDesc& desc);
    void write_range(DialogDesc& desc) const;
    void store_value(float x, float y);
    void store_limits(float min_x, float min_y, float max_x, float max_y);
    // How far a held drag moved inside the rectangle since the last event;
    // false when the left button is up.
    bool drag_step(const KeyStateEvent& e, int32_t& dx, int32_t& dy);
};
