/*
 * Converts text between 1252 bytes, UTF-16 units and UTF-8. All decoding of UTF-8 happens in
 * utf8_to_utf16, and the way to 1252 goes through its result one unit at a time; both ways to
 * UTF-8 share the encoder put_utf8. No state is kept between calls, and a null char pointer gives
 * an empty string.
 */
#include "window/TextConvert.h"

namespace plat {

namespace {

// 0x80..0x9F of 1252; 0 where the page leaves the byte undefined.
constexpr uint16_t high_c1[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Expects a valid code point, so utf16_to_utf8 replaces lone surrogates before calling. U+20AC
// takes the three-byte branch and becomes E2 82 AC.
void put_utf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

uint16_t cp1252_to_unit(uint8_t b)
{
    // An undefined byte such as 0x81 maps to the unit of the same value, which unit_to_cp1252
    // turns back into 0x81.
    if (b >= 0x80 && b < 0xA0)
        return high_c1[b - 0x80] ? high_c1[b - 0x80] : b;
    return b;
}

int unit_to_cp1252(uint16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit < 0x100))
        return unit;
    for (int i = 0; i < 32; ++i)
        if (high_c1[i] == unit || (high_c1[i] == 0 && unit == 0x80 + i))
            return 0x80 + i;
    return -1;
}

std::u16string utf8_to_utf16(const char* text)
{
    std::u16string out;
    if (!text)
        return out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p++;
        int extra = 0;
        // The smallest value that needs this many bytes. Anything below it is an overlong form: C0
        // 80 decodes to 0 and becomes U+FFFD, not a zero inside the text.
        uint32_t min = 0;
        if (c >= 0xF0 && c < 0xF8) {
            extra = 3, c &= 0x07, min = 0x10000;
        } else if (c >= 0xE0 && c < 0xF0) {
            extra = 2, c &= 0x0F, min = 0x800;
        } else if (c >= 0xC0 && c < 0xE0) {
            extra = 1, c &= 0x1F, min = 0x80;
        } else if (c >= 0x80) {
            out += u'\xFFFD';
            continue;
        }
        bool bad = false;
        for (int i = 0; i < extra; ++i) {
            // The byte that breaks a sequence is not consumed, so it starts the next character.
            // The terminating zero fails this test too, which keeps a cut-off sequence from
            // reading past the end.
            if ((*p & 0xC0) != 0x80) {
                bad = true;
                break;
            }
            c = (c << 6) | (*p++ & 0x3F);
        }
        if (bad || c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            out += u'\xFFFD';
        } else if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, which splits into the pair D83D DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 | (c >> 10));
            out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string utf16_to_utf8(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        put_utf8(out, c);
    }
    return out;
}

std::string utf8_to_cp1252(const char* text)
{
    std::string out;
    for (char16_t u : utf8_to_utf16(text)) {
        if (u >= 0xDC00 && u < 0xE000)
            continue; // second half of a pair: one '?' for the whole character
        int b = unit_to_cp1252(u);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::string cp1252_to_utf8(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        put_utf8(out, cp1252_to_unit(*p));
    return out;
}

} // namespace plat
