// Text conversions between the game's single-byte code page (1252), the
// window's 16-bit characters and the UTF-8 that SDL speaks.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// The 16-bit character of a 1252 byte.
uint16_t cp1252_to_unit(uint8_t b);
// The 1252 byte of a 16-bit character; -1 when the page has none.
int unit_to_cp1252(uint16_t unit);

// Malformed UTF-8 sequences become U+FFFD.
std::u16string utf8_to_utf16(const char* text);
std::string utf16_to_utf8(const std::u16string& text);

// Characters the page lacks become '?'.
std::string utf8_to_cp1252(const char* text);
std::string cp1252_to_utf8(const char* text);

} // namespace plat
