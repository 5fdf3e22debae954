// The selected display pixel format of the software pixel layer: packing
// colours (red in the low byte, as COLORREF) into pixels and back, halving
// pixels towards the eight shade colours, and brightness ramps. One
// process-wide selection, so that the span routines need no format
// argument in their inner loops.
#pragma once

#include <cstdint>

struct PixelFormat
{
    using Op = uint32_t (*)(uint32_t);

    int32_t format;
    int32_t bytes_per_pixel;
    // pack, unpack, halve, then halve towards black, blue, green, cyan,
    // red, magenta, yellow, white.
    Op ops[11];
    // For shifts 0 to 8: the bits of each channel that stay inside it.
    uint32_t half_masks[9];
};

extern PixelFormat pixel_format;

void set_pixel_format(int32_t format);
int32_t get_pixel_format();
uint32_t pack_color(uint32_t color);
uint32_t unpack_color(uint32_t pixel);

// Shade codes 0xEF to 0xF7 of run-length images: the pixel at p is read,
// halved towards the code's colour and written back.
void shade_pixel16(uint32_t code, void* p);
void shade_pixel24(uint32_t code, void* p);
void shade_pixel32(uint32_t code, void* p);

// Brightness ramps, levels -32 to +32 (row level + 32).
struct ShadeTables
{
    int32_t format = -1;
    uint16_t words[3][65][32]; // 2-byte formats: low, middle, high field
    uint8_t bytes[65][256];    // 3- and 4-byte formats
};
extern ShadeTables shade_tables;
void build_shade_tables(int32_t format);
