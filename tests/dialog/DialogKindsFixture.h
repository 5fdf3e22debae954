// Small helpers of the dialog kind tests: packed points, input events and
// an object placed at a screen rectangle (anchor = the rectangle, align
// 0x55, no offset), so that its rect is exactly (x1, y1, x2, y2).
#pragma once

#include "en/KeyState.h"
#include "en2d/DialogObject.h"

#include <cstdint>

namespace dialog_kinds {

inline uint32_t pack(int32_t x, int32_t y)
{
    return uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16;
}

inline void place(DialogObject& o, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t bl = 0,
                  int16_t bt = 0, int16_t br = 0, int16_t bb = 0)
{
    o.set_geometry(0x55, pack(x1, y1), pack(x2, y2), 0, 0, x2 - x1, y2 - y1, pack(bl, bt),
                   pack(br, bb));
}

inline KeyStateEvent event(int32_t kind, int32_t x, int32_t y, uint32_t time = 1000,
                           uint8_t button = 0)
{
    KeyStateEvent e{};
    e.kind = kind;
    e.time = time;
    e.x = e.prev_x = x;
    e.y = e.prev_y = y;
    e.button = button;
    return e;
}

inline KeyStateEvent move(int32_t from_x, int32_t from_y, int32_t x, int32_t y,
                          uint32_t time = 1000)
{
    KeyStateEvent e = event(KeyState::ev_move, x, y, time);
    e.prev_x = from_x;
    e.prev_y = from_y;
    e.dx = x - from_x;
    e.dy = y - from_y;
    return e;
}

inline KeyStateEvent down(int32_t x, int32_t y, uint32_t time = 1000, uint8_t button = 0)
{
    return event(KeyState::ev_button_down, x, y, time, button);
}

inline KeyStateEvent up(int32_t x, int32_t y, uint32_t time = 1100, uint8_t button = 0)
{
    return event(KeyState::ev_button_up, x, y, time, button);
}

// A move onto the point and a press there: what a click starts with.
inline void press_at(DialogObject& o, int32_t x, int32_t y, uint32_t time = 1000)
{
    o.on_mouse_move(move(x, y, x, y, time));
    o.on_mouse_down(down(x, y, time));
}

} // namespace dialog_kinds
