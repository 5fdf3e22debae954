/*
 * Converts the four-byte colour record to and from packed words, raw bytes and floats, and does
 * per-byte arithmetic on it. Nothing is kept between calls: results are returned by value or
 * written to the caller's buffer, which is handed back so that calls can be nested. Packed colours
 * passed as bytes have blue first, and arithmetic keeps the low eight bits of a result instead of
 * clamping it.
 */
#include "en3d/Color.h"

#include <cstring>

namespace {

// Going through unsigned makes negative values wrap as well: -1 gives 255, 300 gives 44.
uint8_t wrap(int64_t v)
{
    return static_cast<uint8_t>(static_cast<uint64_t>(v) & 0xFF);
}

// Truncated toward zero, then modulo 256; out-of-range products wrap.
uint8_t scale_byte(uint8_t v, float f)
{
    float p = static_cast<float>(v) * f;
    // Written as a negated range test so that NaN fails it too. The bounds keep the cast to
    // int64_t defined; products beyond them give 0.
    if (!(p > -9.0e18f && p < 9.0e18f))
        return 0;
    return wrap(static_cast<int64_t>(p));
}

} // namespace

D3DCOLOR color_to_argb(const Color& c)
{
    return (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
           (static_cast<uint32_t>(c.g) << 8) | c.b;
}

Color& color_from_u32(Color& out, D3DCOLOR value)
{
    out.r = static_cast<uint8_t>(value >> 16);
    out.g = static_cast<uint8_t>(value >> 8);
    out.b = static_cast<uint8_t>(value);
    out.a = static_cast<uint8_t>(value >> 24);
    return out;
}

Color& color_from_u32_b(Color& out, D3DCOLOR value)
{
    return color_from_u32(out, value);
}

Color& color_from_rgba_swapped(Color& out, const uint8_t bytes[4])
{
    // The bytes must not overlap out, because r is written before bytes[0] is read.
    out.r = bytes[2];
    out.g = bytes[1];
    out.b = bytes[0];
    out.a = bytes[3];
    return out;
}

uint8_t* color_swap_rb(uint8_t out[4], const uint8_t bytes[4])
{
    // The temporary lets out and bytes be the same array, so a colour can be swapped in place.
    uint8_t t[4] = {bytes[2], bytes[1], bytes[0], bytes[3]};
    std::memcpy(out, t, 4);
    return out;
}

uint32_t color_raw_u32(const Color& c)
{
    uint32_t v;
    std::memcpy(&v, &c, 4);
    return v;
}

Color& color_set_raw(Color& out, uint32_t value)
{
    std::memcpy(&out, &value, 4);
    return out;
}

float* color_to_floats(const uint8_t packed[4], float out[4])
{
    out[0] = packed[2] * color_byte_scale;
    out[1] = packed[1] * color_byte_scale;
    out[2] = packed[0] * color_byte_scale;
    out[3] = packed[3] * color_byte_scale;
    return out;
}

float* color_to_floats_scaled(const Color& c, float out[4], float factor)
{
    float k = factor * color_byte_scale;
    out[0] = c.r * k;
    out[1] = c.g * k;
    out[2] = c.b * k;
    // Alpha leaves out the factor, so changing brightness does not change opacity.
    out[3] = c.a * color_byte_scale;
    return out;
}

float* color_to_floats_rgba(const Color& c, float out[4])
{
    out[0] = c.r * color_byte_scale;
    out[1] = c.g * color_byte_scale;
    out[2] = c.b * color_byte_scale;
    out[3] = c.a * color_byte_scale;
    return out;
}

float* d3dcolor_to_floats_scaled(const uint8_t packed[4], float out[4], float factor)
{
    float k = factor * color_byte_scale;
    out[0] = packed[2] * k;
    out[1] = packed[1] * k;
    out[2] = packed[0] * k;
    out[3] = packed[3] * color_byte_scale;
    return out;
}

Color color_from_rgb(const uint8_t rgb[3])
{
    return Color{rgb[0], rgb[1], rgb[2], 255};
}

Color color_from_bgr(const uint8_t bgr[3])
{
    return Color{bgr[2], bgr[1], bgr[0], 255};
}

Color color_add(const Color& x, const Color& y)
{
    return Color{wrap(x.r + y.r), wrap(x.g + y.g), wrap(x.b + y.b), wrap(x.a + y.a)};
}

Color color_sub(const Color& x, const Color& y)
{
    return Color{wrap(x.r - y.r), wrap(x.g - y.g), wrap(x.b - y.b), wrap(x.a - y.a)};
}

Color color_scale_int(const Color& c, int k)
{
    // Widened before multiplying, since 255 times a large k would overflow int.
    int64_t m = k;
    return Color{wrap(c.r * m), wrap(c.g * m), wrap(c.b * m), wrap(c.a * m)};
}

Color color_scale_int(int k, const Color& c)
{
    return color_scale_int(c, k);
}

Color color_scale_float(const Color& c, float f)
{
    return Color{scale_byte(c.r, f), scale_byte(c.g, f), scale_byte(c.b, f), scale_byte(c.a, f)};
}

Color color_scale_float(float f, const Color& c)
{
    return color_scale_float(c, f);
}
