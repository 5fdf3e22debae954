/*
 * Instantiates packing, unpacking and halving code from a compile-time field layout and puts the
 * selected set into the process-wide pixel_format table. set_pixel_format chooses the layout, and
 * later calls go through function pointers without looking at the format again. pack_color and
 * unpack_color make a first selection themselves when the table is empty; the shade_pixel
 * functions do not, so a halving code needs a selection before it. The brightness ramps are built
 * separately, for the format passed in.
 */
#include "en3d/PixelFormat.h"

PixelFormat pixel_format;
ShadeTables shade_tables;

namespace {

// Field layout of each operation set: shift and width of red, green, blue.
struct Layout
{
    int32_t bytes;
    int rs, gs, bs; // field positions
    int rw, gw, bw; // field widths
};

constexpr Layout layout_555_low{2, 0, 5, 10, 5, 5, 5};
constexpr Layout layout_565_low{2, 0, 5, 11, 5, 6, 5};
constexpr Layout layout_555_high{2, 10, 5, 0, 5, 5, 5};
constexpr Layout layout_565_high{2, 11, 5, 0, 5, 6, 5};
constexpr Layout layout_888_low3{3, 0, 8, 16, 8, 8, 8};
constexpr Layout layout_888_high3{3, 16, 8, 0, 8, 8, 8};
constexpr Layout layout_888_low4{4, 0, 8, 16, 8, 8, 8};
constexpr Layout layout_888_high4{4, 16, 8, 0, 8, 8, 8};

template <const Layout& L> uint32_t pack(uint32_t c)
{
    if constexpr (L.bytes == 2) {
        uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        // Keeps the top bits of each channel and drops the rest. With layout_565_high, red 0x80,
        // green 0x40 and blue 0x20 become 16, 16 and 4, giving 0x8204.
        return (r >> (8 - L.rw)) << L.rs | (g >> (8 - L.gw)) << L.gs | (b >> (8 - L.bw)) << L.bs;
    } else if constexpr (L.rs == 0) {
        return c;
    } else {
        // Swaps the first and third bytes, so 0x00112233 becomes 0x00332211. The swap is its own
        // inverse, which is why unpack can call pack for these layouts.
        return (c & 0xFF00FF00u) | (c & 0xFF) << 16 | (c >> 16 & 0xFF);
    }
}

// Each channel is a plain shift of the word, so the bits below a field come
// from the next field down.
template <const Layout& L> uint32_t unpack(uint32_t p)
{
    if constexpr (L.bytes == 2) {
        auto field = [p](int pos, int width) {
            // Negative for a field that ends below bit 7. The lowest five-bit field has shift -3,
            // so its full value 31 comes back as 0xF8, not 0xFF.
            int shift = pos + width - 8; // field top to bit 7
            return (shift >= 0 ? p >> shift : p << -shift) & 0xFF;
        };
        return field(L.rs, L.rw) | field(L.gs, L.gw) << 8 | field(L.bs, L.bw) << 16;
    } else {
        return pack<L>(p);
    }
}

template <const Layout& L> constexpr uint32_t half_mask(int shift)
{
    uint32_t m = 0;
    for (int f = 0; f < 3; f++) {
        int pos = f == 0 ? L.rs : f == 1 ? L.gs : L.bs;
        int width = f == 0 ? L.rw : f == 1 ? L.gw : L.bw;
        // A field no wider than the shift contributes nothing, and the test also keeps the shift
        // count below from going negative. For 565 and shift 1 the mask is 0x7BEF.
        if (width > shift)
            m |= ((1u << (width - shift)) - 1) << pos;
    }
    return m;
}

// Halving towards a colour: bit 4 red, 2 green, 1 blue.
template <const Layout& L, int Colour> uint32_t halve(uint32_t p)
{
    constexpr uint32_t top = (Colour & 4 ? 1u << (L.rs + L.rw - 1) : 0) |
                             (Colour & 2 ? 1u << (L.gs + L.gw - 1) : 0) |
                             (Colour & 1 ? 1u << (L.bs + L.bw - 1) : 0);
    // The mask removes bits that slid in from the field above and leaves every field's top bit
    // clear, so adding top cannot carry. In layout_565_high, 0xFFFF halved towards red is 0x7BEF +
    // 0x8000 = 0xFBEF.
    return ((p >> 1) & half_mask<L>(1)) + top;
}

template <const Layout& L> void install()
{
    pixel_format.bytes_per_pixel = L.bytes;
    PixelFormat::Op* op = pixel_format.ops;
    op[0] = pack<L>;
    op[1] = unpack<L>;
    op[2] = halve<L, 0>;
    op[3] = halve<L, 0>;
    op[4] = halve<L, 1>;
    op[5] = halve<L, 2>;
    op[6] = halve<L, 3>;
    op[7] = halve<L, 4>;
    op[8] = halve<L, 5>;
    op[9] = halve<L, 6>;
    op[10] = halve<L, 7>;
    for (int s = 0; s < 9; s++)
        pixel_format.half_masks[s] = half_mask<L>(s);
}

// Shade code c selects operation c - 0xED; anything else leaves the pixel.
uint32_t shade(uint32_t code, uint32_t p)
{
    // Codes 0xED and 0xEE would reach pack and unpack, so they are shut out here. Code 0xF3
    // selects operation 6, the halving towards cyan.
    if (code < 0xEF || code > 0xF7)
        return p;
    return pixel_format.ops[code - 0xED](p);
}

} // namespace

void set_pixel_format(int32_t format)
{
    pixel_format.format = format;
    switch (format) {
    case 0:
        install<layout_555_low>();
        break;
    case 1:
        install<layout_565_low>();
        break;
    case 2:
        install<layout_555_high>();
        break;
    case 3:
        install<layout_565_high>();
        break;
    case 4:
        install<layout_888_low3>();
        break;
    case 5:
        install<layout_888_high3>();
        break;
    case 6:
    case 10:
        install<layout_888_low4>();
        break;
    default:
        install<layout_888_high4>();
        break;
    }
}

int32_t get_pixel_format()
{
    return pixel_format.format;
}

// Until the first selection the record is zero: format 0's operations.
uint32_t pack_color(uint32_t color)
{
    if (!pixel_format.ops[0])
        set_pixel_format(pixel_format.format);
    return pixel_format.ops[0](color);
}

uint32_t unpack_color(uint32_t pixel)
{
    if (!pixel_format.ops[1])
        set_pixel_format(pixel_format.format);
    return pixel_format.ops[1](pixel);
}

void shade_pixel16(uint32_t code, void* p)
{
    auto* d = static_cast<uint8_t*>(p);
    uint32_t v = shade(code, uint32_t(d[0] | d[1] << 8));
    d[0] = uint8_t(v);
    d[1] = uint8_t(v >> 8);
}

void shade_pixel24(uint32_t code, void* p)
{
    auto* d = static_cast<uint8_t*>(p);
    uint32_t v = shade(code, uint32_t(d[0] | d[1] << 8 | d[2] << 16));
    // Only three bytes are written, so the next pixel in a packed row stays untouched.
    d[0] = uint8_t(v);
    d[1] = uint8_t(v >> 8);
    d[2] = uint8_t(v >> 16);
}

void shade_pixel32(uint32_t code, void* p)
{
    auto* d = static_cast<uint8_t*>(p);
    uint32_t v = shade(code, uint32_t(d[0] | d[1] << 8 | d[2] << 16 | uint32_t(d[3]) << 24));
    for (int i = 0; i < 4; i++)
        d[i] = uint8_t(v >> (8 * i));
}

void build_shade_tables(int32_t format)
{
    shade_tables.format = format;
    auto ramp = [](int v, int l, int max) {
        // Level -32 gives 0, level 0 gives v and level 32 gives max. For v 10 and max 31, level
        // -16 gives 5 and level 16 gives 20.
        int out = l <= 0 ? v * (32 + l) / 32 : (v * (32 - l) + max * l) / 32;
        return out < 0 ? 0 : out > max ? max : out;
    };
    if (format >= 0 && format <= 3) {
        bool wide_green = format == 1 || format == 3;
        // The ramps have 32 steps, so in 565 the middle shift is 6, not 5: the result fills the
        // upper five bits of the six-bit green field.
        int shifts[3] = {0, wide_green ? 6 : 5, wide_green ? 11 : 10};
        for (int l = -32; l <= 32; l++)
            for (int v = 0; v < 32; v++)
                for (int t = 0; t < 3; t++)
                    shade_tables.words[t][l + 32][v] = uint16_t(ramp(v, l, 31) << shifts[t]);
    } else {
        for (int l = -32; l <= 32; l++)
            for (int v = 0; v < 256; v++)
                shade_tables.bytes[l + 32][v] = uint8_t(ramp(v, l, 255));
    }
}
