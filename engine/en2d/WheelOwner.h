// Who the mouse wheel belongs to this frame: 1 while a widget under the
// pointer scrolls with it (lists, text areas), so the world view leaves
// the wheel alone.
#pragma once

#include <cstdint>

extern uint8_t wheel_owned_by_interface;
