/*
 * Checks the colour helpers on exact bytes: packing into and out of 32-bit words, swapping red and
 * blue, conversion to floats, and byte arithmetic that wraps. The tests share no state, and the
 * order of the bytes in memory decides most of the expected values.
 */
#include "en3d/Color.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Color, PackedColourBothWays)
{
    // In hex the channels are 0A, 14, 1E and 28; the packed word has alpha in its top byte and
    // blue in its lowest.
    Color c{10, 20, 30, 40};
    EXPECT_EQ(color_to_argb(c), 0x280A141Eu);
    Color back{};
    color_from_u32(back, 0x280A141E);
    EXPECT_EQ(color_raw_u32(back), color_raw_u32(c));
    color_from_u32_b(back, 0xFF000080);
    EXPECT_EQ(back.r, 0);
    EXPECT_EQ(back.b, 0x80);
    EXPECT_EQ(back.a, 0xFF);

    // The record read as one word is 0xAABBGGRR.
    EXPECT_EQ(color_raw_u32(c), 0x281E140Au);
    Color raw{};
    // The lowest byte lands in r and the highest in a, which relies on little-endian storage.
    color_set_raw(raw, 0x04030201);
    EXPECT_EQ(raw.r, 1);
    EXPECT_EQ(raw.a, 4);
}

TEST(Color, SwappingRedAndBlue)
{
    const uint8_t packed[4] = {30, 20, 10, 40}; // 0x280A141E in memory
    Color c{};
    color_from_rgba_swapped(c, packed);
    EXPECT_EQ(color_to_argb(c), 0x280A141Eu);

    uint8_t once[4], twice[4];
    color_swap_rb(once, packed);
    EXPECT_EQ(once[0], 10);
    EXPECT_EQ(once[2], 30);
    color_swap_rb(twice, once);
    EXPECT_EQ(std::memcmp(twice, packed, 4), 0);
    // In place as well.
    uint8_t inplace[4] = {1, 2, 3, 4};
    // Source and destination are the same bytes here, so both swapped channels must be read before
    // either is written.
    color_swap_rb(inplace, inplace);
    EXPECT_EQ(inplace[0], 3);
    EXPECT_EQ(inplace[2], 1);
}

TEST(Color, Floats)
{
    const uint8_t packed[4] = {0, 51, 255, 128}; // blue, green, red, alpha
    float f[4];
    color_to_floats(packed, f);
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    EXPECT_FLOAT_EQ(f[1], 0.2f);
    EXPECT_FLOAT_EQ(f[2], 0.0f);
    EXPECT_FLOAT_EQ(f[3], 128 * color_byte_scale);

    color_to_floats_scaled(Color{255, 255, 255, 255}, f, 0.5f);
    EXPECT_FLOAT_EQ(f[0], 0.5f);
    EXPECT_FLOAT_EQ(f[1], 0.5f);
    EXPECT_FLOAT_EQ(f[2], 0.5f);
    EXPECT_FLOAT_EQ(f[3], 1.0f); // alpha is not scaled

    // The result is not clamped: red 255 at scale 2 gives 2.0, while alpha keeps its plain value.
    d3dcolor_to_floats_scaled(packed, f, 2.0f);
    EXPECT_FLOAT_EQ(f[0], 2.0f);
    EXPECT_FLOAT_EQ(f[3], 128 * color_byte_scale);

    color_to_floats_rgba(Color{255, 0, 51, 0}, f);
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    EXPECT_FLOAT_EQ(f[2], 0.2f);
    EXPECT_EQ(color_byte_scale, 0.0039215689f);
}

TEST(Color, ByteArithmeticWraps)
{
    Color a{200, 10, 0, 255}, b{100, 20, 1, 1};
    // 200 + 100 is 300, kept as 44; alpha 255 + 1 wraps to 0.
    Color s = color_add(a, b);
    EXPECT_EQ(s.r, 44);
    EXPECT_EQ(s.g, 30);
    EXPECT_EQ(s.a, 0);
    // Borrow wraps too: 10 - 20 gives 246 and 0 - 1 gives 255.
    Color d = color_sub(a, b);
    EXPECT_EQ(d.g, 246);
    EXPECT_EQ(d.b, 255);

    Color m = color_scale_int(3, Color{100, 1, 0, 86});
    EXPECT_EQ(m.r, 44); // 300 mod 256
    EXPECT_EQ(m.a, 2);
    EXPECT_EQ(color_raw_u32(color_scale_int(Color{100, 1, 0, 86}, 3)), color_raw_u32(m));

    Color f = color_scale_float(Color{100, 3, 255, 10}, 1.5f);
    EXPECT_EQ(f.r, 150);
    EXPECT_EQ(f.g, 4);   // 4.5 truncated
    EXPECT_EQ(f.b, 126); // 382 mod 256
    EXPECT_EQ(color_raw_u32(color_scale_float(1.5f, Color{100, 3, 255, 10})), color_raw_u32(f));

    const uint8_t three[3] = {1, 2, 3};
    EXPECT_EQ(color_raw_u32(color_from_rgb(three)), color_raw_u32(Color{1, 2, 3, 255}));
    EXPECT_EQ(color_raw_u32(color_from_bgr(three)), color_raw_u32(Color{3, 2, 1, 255}));
}
