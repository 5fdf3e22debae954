/*
 * Checks the software blitters on small surfaces in memory: a rectangle fill, colour-keyed copies
 * at three pixel sizes, a two-colour bit mask and the lookup of one pixel in a run-length stream.
 * Source images share a four-byte size header, and pitches are given in bytes.
 */
#include "en3d/Blit.h"

#include "en3d/PixelFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Puts width and height before the data as 16-bit values, low byte first, so a 3 by 1 image starts
// 3, 0, 1, 0.
std::vector<uint8_t> image(int w, int h, std::vector<uint8_t> data)
{
    std::vector<uint8_t> out = {uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8)};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace

TEST(Blit, FillWritesExactlyTheRectangleForEveryPixelSize)
{
    struct Case
    {
        // Both ends are inclusive, so x1 equal to x2 fills one pixel per row.
        int32_t format, x1, x2;
    } cases[] = {{3, 1, 1}, {3, 1, 3}, {3, 0, 4}, {5, 2, 2}, {5, 0, 6}, {7, 1, 1}, {7, 1, 5}};
    for (const Case& c : cases) {
        // blit_fill() takes no pixel size, so the global format must be set before each call.
        set_pixel_format(c.format);
        int bpp = pixel_format.bytes_per_pixel;
        const int32_t pitch = 8 * 4 + 3; // wider than the row, odd on purpose
        std::vector<uint8_t> surface(size_t(pitch) * 4, 0xEE);
        blit_fill(surface.data(), pitch, c.x1, 1, c.x2, 2, 0xA1B2C3D4u);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 8; x++) {
                bool inside = y >= 1 && y <= 2 && x >= c.x1 && x <= c.x2;
                for (int b = 0; b < bpp; b++) {
                    uint8_t want = inside ? uint8_t(0xA1B2C3D4u >> (8 * b)) : 0xEE;
                    ASSERT_EQ(surface[size_t(y * pitch + x * bpp + b)], want)
                        << "format " << c.format << " x " << x << " y " << y;
                }
            }
    }
}

TEST(Blit, KeyedSkipsIndex255)
{
    uint16_t table16[256];
    uint32_t table32[256];
    for (int i = 0; i < 256; i++) {
        // Entry 255 is filled like the others, so a blitter that failed to skip it would visibly
        // write 0x10FF.
        table16[i] = uint16_t(0x1000 + i);
        table32[i] = 0xAA000000u + uint32_t(i);
    }
    auto img = image(3, 1, {1, 255, 0xF0});
    uint16_t s16[3] = {7, 7, 7};
    blit_keyed16(s16, 6, 0, 0, img.data(), table16);
    EXPECT_EQ(s16[0], 0x1001);
    EXPECT_EQ(s16[1], 7);
    EXPECT_EQ(s16[2], 0x10F0); // shade values are plain indices here
    uint8_t s24[9];
    std::memset(s24, 7, sizeof s24);
    blit_keyed24(s24, 9, 0, 0, img.data(), table32);
    EXPECT_EQ(s24[0], 1);
    EXPECT_EQ(s24[3], 7);
    EXPECT_EQ(s24[6], 0xF0);
    // The third pixel becomes F0 00 00: the low three bytes of 0xAA0000F0, without its top byte.
    EXPECT_EQ(s24[8], 0);
    uint32_t s32[3] = {7, 7, 7};
    blit_keyed32(s32, 12, 0, 0, img.data(), table32);
    EXPECT_EQ(s32[0], 0xAA000001u);
    EXPECT_EQ(s32[1], 7u);
}

TEST(Blit, MaskBitsRunOnAcrossRows)
{
    // Width 3: row 0 takes bits 0-2, row 1 bits 3-5 of the first byte.
    auto mask = image(3, 2, {0b00101001});
    uint16_t s[2][3] = {};
    // Bits are read from the lowest up, here 1, 0, 0 and then 1, 0, 1. A set bit writes the first
    // colour and a clear bit the second.
    blit_mask2_16(s, 6, 0, 0, mask.data(), 0xFFFF, 0x1);
    EXPECT_EQ(s[0][0], 0xFFFF);
    EXPECT_EQ(s[0][1], 0x1);
    EXPECT_EQ(s[0][2], 0x1);
    EXPECT_EQ(s[1][0], 0xFFFF);
    EXPECT_EQ(s[1][1], 0x1);
    EXPECT_EQ(s[1][2], 0xFFFF);
}

TEST(Blit, RlePixelWalksRunsAcrossRows)
{
    // Width 4: 0x10, a run of 5 (0xFB) into row 1, 0xF8 0 (nothing), shade
    // 0xF2, 0xF8 3 into row 2, then 0x20.
    auto img = image(4, 3, {0x10, 0xFB, 0xF8, 0, 0xF2, 0xF8, 3, 0x20, 0xFF});
    // The length includes the four header bytes.
    uint32_t n = uint32_t(img.size());
    struct Case
    {
        int x, y;
        uint32_t code;
    } cases[] = {{0, 0, 0x10}, {1, 0, 0xFF}, {1, 1, 0xFF}, {2, 1, 0xF2},
                 {3, 1, 0xFF}, {1, 2, 0xFF}, {2, 2, 0x20}, {3, 2, 0xFF}};
    // The pixel's place in the stream is y * 4 + x. The run of 5 covers places 1 to 5, so (2, 1)
    // at place 6 gets 0xF2, and the run of 3 covers 7 to 9.
    for (const Case& c : cases)
        EXPECT_EQ(rle_pixel(img.data(), n, c.x, c.y), c.code) << c.x << "," << c.y;
    // A stream cut short reads as transparent, never past its end.
    EXPECT_EQ(rle_pixel(img.data(), 6, 2, 1), 0xFFu);
    // Three bytes end inside the header, so not even the size can be read.
    EXPECT_EQ(rle_pixel(img.data(), 3, 0, 0), 0xFFu);
}
