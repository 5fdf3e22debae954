// Texel conversion of the null back end, so that clears, colour fills and
// surface copies leave in memory what a device would.
#include "d3d9/null/DeviceNull.h"

#include <cstring>

namespace d3d9null {

namespace {

// Takes a value that fits in 4 to 6 bits; with fewer, two copies would not fill the byte. Five-bit
// 16 gives 128 | 4 = 132, and 31 gives 248 | 7 = 255.
uint32_t expand(uint32_t v, int bits)
{
    // Replicate the top bits so that full scale stays full scale.
    const uint32_t x = v << (8 - bits);
    return x | (x >> bits);
}

// Low byte first, read bytewise, so the address need not be even.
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

// Keep this list in step with the two switches below: a format they lack reads as opaque black and
// is not written at all.
bool pixel_convertible(D3DFORMAT fmt)
{
    switch (fmt) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_R8G8B8:
        return true;
    default:
        return false;
    }
}

// The result is 0xAARRGGBB for every format. Formats without alpha read as opaque, and A8 reads as
// black with its alpha.
uint32_t read_argb(D3DFORMAT fmt, const uint8_t* p)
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
        // Blue is stored first in memory, red last.
        return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    case D3DFMT_R5G6B5: {
        const uint32_t v = load16(p);
        return 0xFF000000u | (expand(v >> 11, 5) << 16) | (expand((v >> 5) & 63, 6) << 8) |
               expand(v & 31, 5);
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        const uint32_t v = load16(p);
        // Bit 15 counts as alpha only in A1R5G5B5; in X1R5G5B5 it is ignored.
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
        return uint32_t(p[0]) << 24;
    default:
        return 0xFF000000u;
    }
}

// Extra low bits are cut off, not rounded. Since expand keeps the original bits on top, a colour
// field survives reading and writing back: 16 reads as 132, and 132 >> 3 is 16.
void write_argb(D3DFORMAT fmt, uint8_t* p, uint32_t c)
{
    const uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    switch (fmt) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        std::memcpy(p, &c, 4);
        break;
    case D3DFMT_R8G8B8:
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
        break;
    case D3DFMT_R5G6B5:
        // For example, 0xFFFF8040 gives 31, 32 and 8, stored as 0xFC08.
        store16(p, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        // One bit of alpha remains, set from 128 upwards.
        store16(p, ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        store16(p, ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
        break;
    case D3DFMT_A8:
        p[0] = uint8_t(a);
        break;
    default:
        break;
    }
}

} // namespace d3d9null
