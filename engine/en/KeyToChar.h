// Key translation by the game's built-in (German) keyboard layout: scan codes
// and the modifier word of Input to packed 16-bit characters, and matching a
// key against a character or a key name such as "PAGE UP".
#pragma once

#include <cstdint>

// key_to_char flag bits.
constexpr int key_shift = 0x2;          // Shift must be held (else up)
constexpr int key_ctrl = 0x4;           // Ctrl must be held (else up)
constexpr int key_alt = 0x8;            // left Alt must be held (else up)
constexpr int key_pad = 0x10;           // key must be on the numeric pad (else off)
constexpr int key_lower_match = 0x100;  // accept a wanted char equal to the result in lower case
constexpr int key_any_shift = 0x200;    // no Shift test; also accept the shifted value
constexpr int key_any_ctrl = 0x400;     // no Ctrl test
constexpr int key_any_alt = 0x800;      // no Alt test
constexpr int key_upper_match = 0x2000; // accept a wanted char equal to the upper value
constexpr int key_any_pad = 0x4000;     // no numeric-pad test
constexpr int key_translate = 0x8000;   // translate by the modifiers (else the plain value)

// The character of a key, or 0 when the modifier tests fail or the wanted
// character (0 for any) does not match.
uint16_t key_to_char(int scan, uint16_t modifiers, uint16_t wanted, int flags);

// One character: key_to_char with it wanted; longer: the key's name equals
// text exactly and the modifier tests pass. Empty or null text gives 0.
int key_matches_name(int scan, uint16_t modifiers, const char* text, int flags);

// The key's name ("F1", "PAGE UP", "7" on the pad with Num Lock), or null.
const char* key_name(int scan, uint16_t modifiers);
