/*
 * Each texel goes through one 32-bit value with alpha in the top byte, then red, green and blue.
 * Reading unpacks the fields of a format and widens them to eight bits; writing drops the low bits
 * and packs again. The functions keep no state and handle one texel per call, so the caller steps
 * p by the size of the format. Formats of four bytes are copied as a whole word, the rest byte by
 * byte with the low byte first.
 */
#include "d3d9/PixelConvert.h"

#include <cstring>

namespace {

// Widens a channel by repeating its top bits, so that full scale stays full
// scale (what a device's own conversion does).
uint32_t expand(uint32_t v, int bits)
{
    // v must fit in bits. One repetition fills the byte only from four bits up: 5-bit 16 gives 128
    // | 4 = 132, and 31 gives 248 | 7 = 255.
    const uint32_t x = v << (8 - bits);
    return x | (x >> bits);
}

uint16_t load16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

void store16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

} // namespace

bool d3d9_pixel_convertible(D3DFORMAT fmt)
{
    switch (fmt) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_L8:
        return true;
    default:
        return false;
    }
}

uint32_t d3d9_read_argb(D3DFORMAT fmt, const uint8_t* p)
{
    switch (fmt) {
    case D3DFMT_A8R8G8B8: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case D3DFMT_X8R8G8B8: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v | 0xFF000000u;
    }
    case D3DFMT_R8G8B8:
        return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    case D3DFMT_R5G6B5: {
        const uint32_t v = load16(p);
        return 0xFF000000u | (expand(v >> 11, 5) << 16) | (expand((v >> 5) & 63, 6) << 8) |
               expand(v & 31, 5);
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        const uint32_t v = load16(p);
        // The X bit is ignored whatever it holds, while a set A bit becomes 255 and a clear one 0.
        const uint32_t a = (fmt == D3DFMT_X1R5G5B5 || (v & 0x8000)) ? 0xFF : 0;
        return (a << 24) | (expand((v >> 10) & 31, 5) << 16) | (expand((v >> 5) & 31, 5) << 8) |
               expand(v & 31, 5);
    }
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: {
        const uint32_t v = load16(p);
        const uint32_t a = fmt == D3DFMT_X4R4G4B4 ? 0xFF : expand(v >> 12, 4);
        return (a << 24) | (expand((v >> 8) & 15, 4) << 16) | (expand((v >> 4) & 15, 4) << 8) |
               expand(v & 15, 4);
    }
    case D3DFMT_A8:
        // Colour comes back as zero, since the format keeps alpha alone.
        return uint32_t(p[0]) << 24;
    case D3DFMT_L8:
        return 0xFF000000u | uint32_t(p[0]) * 0x010101u;
    default:
        return 0xFF000000u;
    }
}

void d3d9_write_argb(D3DFORMAT fmt, uint8_t* p, uint32_t c)
{
    const uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    switch (fmt) {
    case D3DFMT_A8R8G8B8:
        std::memcpy(p, &c, 4);
        break;
    case D3DFMT_X8R8G8B8: {
        const uint32_t v = c | 0xFF000000u;
        std::memcpy(p, &v, 4);
        break;
    }
    case D3DFMT_R8G8B8:
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
        break;
    case D3DFMT_R5G6B5:
        store16(p, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        // One alpha bit splits at the middle: 127 stores 0 and 128 stores 1.
        const uint32_t top = fmt == D3DFMT_X1R5G5B5 ? 1 : a >> 7;
        store16(p, (top << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
    }
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: {
        const uint32_t top = fmt == D3DFMT_X4R4G4B4 ? 15 : a >> 4;
        store16(p, (top << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
        break;
    }
    case D3DFMT_A8:
        p[0] = uint8_t(a);
        break;
    case D3DFMT_L8:
        // Rec. 601 luma weights in 1/256.
        p[0] = uint8_t((r * 77 + g * 150 + b * 29) >> 8);
        break;
    default:
        break;
    }
}
