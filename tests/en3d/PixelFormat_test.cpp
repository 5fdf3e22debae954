/*
 * Checks colour packing, the shading of single pixels and the brightness tables against worked
 * values. The selected format and the tables are globals, so each group of checks selects or
 * builds what it needs before it reads them.
 */
#include "en3d/PixelFormat.h"

#include <gtest/gtest.h>

TEST(PixelFormat, PackAndUnpackByFormat)
{
    struct Case
    {
        int32_t format;
        int32_t bytes;
        // In format 3, 0x0880FF packs as 0x1F << 11, 0x20 << 5 and 1, giving 0xFC01.
        uint32_t color, pixel, unpacked;
    } cases[] = {
        {3, 2, 0x0880FF, 0xFC01, 0x0880FC},          {1, 2, 0xFFFFFF, 0xFFFF, 0xFFFFF8},
        {0, 2, 0x0000FF, 0x001F, 0x0007F8},          {2, 2, 0x0000FF, 0x7C00, 0x0000F8},
        {4, 3, 0x123456, 0x123456, 0x123456},        {5, 3, 0x123456, 0x563412, 0x123456},
        {6, 4, 0x00123456, 0x00123456, 0x00123456},  {8, 4, 0x00123456, 0x00563412, 0x00123456},
        {11, 4, 0x00123456, 0x00563412, 0x00123456},
    };
    for (const Case& c : cases) {
        set_pixel_format(c.format);
        EXPECT_EQ(get_pixel_format(), c.format);
        EXPECT_EQ(pixel_format.bytes_per_pixel, c.bytes) << c.format;
        EXPECT_EQ(pack_color(c.color), c.pixel) << c.format;
        // The mask keeps the top byte out of the comparison.
        EXPECT_EQ(unpack_color(c.pixel) & 0xFFFFFF, c.unpacked) << c.format;
    }
    // Bits below each field come from the next field down.
    set_pixel_format(3);
    EXPECT_EQ(unpack_color(0xFFFF) & 0xFFFFFF, 0xF8FFFFu);
}

TEST(PixelFormat, HalfMasksAndShades)
{
    set_pixel_format(0);
    // After a shift right by one, this mask clears the bit each field would leak into the field
    // below.
    EXPECT_EQ(pixel_format.half_masks[1], 0x3DEFu);
    EXPECT_EQ(pixel_format.half_masks[4], 0x0421u);
    uint8_t px[2] = {0, 0};
    shade_pixel16(0xF4, px); // halve towards red
    EXPECT_EQ(px[0] | px[1] << 8, 0x0010);

    set_pixel_format(1);
    // Only the six-bit field still has a bit left after a shift by five.
    EXPECT_EQ(pixel_format.half_masks[5], 0x0020u);

    set_pixel_format(2);
    px[0] = px[1] = 0;
    shade_pixel16(0xF7, px);
    EXPECT_EQ(px[0] | px[1] << 8, 0x4210);
    for (uint32_t p = 0; p < 0x8000; p += 37)
        EXPECT_EQ(pixel_format.ops[2](p), pixel_format.ops[3](p));
    px[0] = 0xFF;
    px[1] = 0x7F;
    shade_pixel16(0xF0, px);
    EXPECT_EQ(px[0] | px[1] << 8, 0x3DEF);

    set_pixel_format(7);
    EXPECT_EQ(pixel_format.half_masks[7], 0x010101u);
    uint8_t p32[4] = {0x10, 0x20, 0x30, 0x99};
    shade_pixel32(0xF1, p32); // blue is byte 0 in the red-high formats
    // 0x10 halves to 0x08 and gains 0x80; the other two bytes are only halved.
    EXPECT_EQ(p32[0], 0x88);
    EXPECT_EQ(p32[1], 0x10);
    EXPECT_EQ(p32[2], 0x18);
    uint8_t p24[3] = {0x10, 0x20, 0x30};
    shade_pixel24(0x41, p24); // not a shade code
    EXPECT_EQ(p24[0], 0x10);
}

TEST(PixelFormat, BrightnessRamps)
{
    build_shade_tables(3);
    for (int v = 0; v < 32; v++) {
        EXPECT_EQ(shade_tables.words[0][32][v], v);
        EXPECT_EQ(shade_tables.words[0][0][v], 0);
        EXPECT_EQ(shade_tables.words[0][64][v], 31);
        // A five-bit level fills the top of the six-bit field at bit 5, hence the shift by 6.
        EXPECT_EQ(shade_tables.words[1][32][v], v << 6);
        EXPECT_EQ(shade_tables.words[2][32][v], v << 11);
    }
    EXPECT_EQ(shade_tables.words[0][16][20], 10); // level -16 halves
    build_shade_tables(7);
    EXPECT_EQ(shade_tables.bytes[32][200], 200);
    EXPECT_EQ(shade_tables.bytes[0][200], 0);
    EXPECT_EQ(shade_tables.bytes[64][0], 255);
    // 255 * 16 / 32 is 127.5, cut to 127.
    EXPECT_EQ(shade_tables.bytes[48][0], 127); // +16: half way to white
}
