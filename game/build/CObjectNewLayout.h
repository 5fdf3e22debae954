// The drawing cursors: press the left button to anchor a corner cell, drag
// to the opposite one, release to place. CObjectNewLayout makes a new
// layout of its room type and a room of it; CObjectRoomArea (its own
// header) a room area of its kind in the room of its layout. Both share
// the rectangle handling here.
#pragma once

#include "build/CObject.h"

#include <cstdint>

class Floor;

class CObjectRectDraw : public CObject
{
public:
    CObjectRectDraw() { set_rect(-1, -1, -1, -1); }
    ~CObjectRectDraw() override;

    void deinit() override;
    void set_ghost(GameObject* g) override;
    int32_t follow_mouse() override;
    int32_t handle_click() override;
    void validate() override;
    void reserved38(int32_t) override {}
    void reserved39() override {}
    void reserved40() override {}

    // The rectangle drawn, corners in order; false while none is drawn.
    bool normalised(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    // The drawn rectangle widened over walls; false while none is drawn.
    bool widened(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;

protected:
    // The tutorial's size rule; the room cursor alone has one.
    virtual bool passes_tutorial(int32_t, int32_t, int32_t, int32_t) const { return true; }
    // The rectangle the footprint shows.
    virtual void shown_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    // The footprint's colour follows the check, run only when the drawn
    // rectangle changed since the last one.
    int32_t cached_check();
    int32_t checked_rect[4] = {-2, -2, -2, -2};
    int32_t checked_value = 0;
    // The left button was already down when the cursor was set up: that
    // press belonged to the control that chose the room kind, so it anchors
    // nothing until the button has been let go.
    bool press_before_start = false;
    void centre_on(const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
};

class CObjectNewLayout : public CObjectRectDraw
{
public:
    int32_t room_type = 0; // "room" record

    int32_t can_place() override;
    int32_t place(int32_t value) override;

protected:
    bool passes_tutorial(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const override;
};
