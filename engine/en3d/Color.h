// The engine's 4-byte colour record (red, green, blue, alpha in memory, so
// 0xAABBGGRR read as one little-endian word) and its conversions to and from
// packed colours (D3DCOLOR 0xAARRGGBB: blue, green, red, alpha in memory) and
// floats. Float conversions multiply by the float nearest 1/255.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

struct Color
{
    uint8_t r, g, b, a;
};
static_assert(sizeof(Color) == 4);

constexpr float color_byte_scale = 1.0f / 255.0f; // 0.0039215689

D3DCOLOR color_to_argb(const Color& c);
Color& color_from_u32(Color& out, D3DCOLOR value);
Color& color_from_u32_b(Color& out, D3DCOLOR value);
// The bytes of a packed colour in memory become red, green, blue, alpha.
Color& color_from_rgba_swapped(Color& out, const uint8_t bytes[4]);
// The first and third byte exchanged: converts either way between a colour
// record and a packed colour in memory.
uint8_t* color_swap_rb(uint8_t out[4], const uint8_t bytes[4]);
uint32_t color_raw_u32(const Color& c);
Color& color_set_raw(Color& out, uint32_t value);
// A packed colour in memory to red, green, blue, alpha floats.
float* color_to_floats(const uint8_t packed[4], float out[4]);
// Red, green and blue scaled by factor / 255, alpha by 1 / 255.
float* color_to_floats_scaled(const Color& c, float out[4], float factor);
float* color_to_floats_rgba(const Color& c, float out[4]);
float* d3dcolor_to_floats_scaled(const uint8_t packed[4], float out[4], float factor);
Color color_from_rgb(const uint8_t rgb[3]);
Color color_from_bgr(const uint8_t bgr[3]);
// Per byte, modulo 256.
Color color_add(const Color& x, const Color& y);
Color color_sub(const Color& x, const Color& y);
Color color_scale_int(const Color& c, int k);
Color color_scale_int(int k, const Color& c);
// Each byte times f, truncated, modulo 256.
Color color_scale_float(const Color& c, float f);
Color color_scale_float(float f, const Color& c);
