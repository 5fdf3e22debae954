// A player's hands: the pointer moved and its buttons and the keys pressed
// as the system's own input events of the game's window, so that the
// program reads them through its window messages and input devices as it
// reads a person's. Positions are the game's screen positions.
#pragma once

#include <cstdint>
#include <string>

namespace play {

// The pointer to the screen position (x, y); false without a game window.
bool pointer_to(int32_t x, int32_t y);
// The pointer's last position given.
void pointer_at(int32_t& x, int32_t& y);
// A button goes down or up where the pointer is (0 left, 1 right, 2 middle);
// clicks counts the run of clicks, as a double click's second is 2.
bool button(int b, bool down, int clicks = 1);
// A key goes down and up: an SDL scan code, shift held when asked, and the
// text the key types, if any.
bool key(int sdl_scancode, bool shift = false, const std::string& typed = "");
// The character as the key that types it on a plain layout (letters,
// digits and the space); false for any other.
bool type_char(char c);

} // namespace play
