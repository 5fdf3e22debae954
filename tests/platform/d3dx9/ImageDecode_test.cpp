/*
 * Feeds hand-built TGA, BMP, DDS and JPEG files to plat::decode_image and compares format, size,
 * levels and texels with values worked out by hand. Small builders write headers and pixel bytes
 * into a vector, decode() passes it on, and texel32() reads the result. Refused files must also
 * name their reason in the error text. The last test damages and truncates such files, where the
 * decoder may fail or succeed but has to stay within its input and return data of a consistent
 * size.
 */
#include "d3dx9/ImageDecode.h"

#include "d3d9/D3D9.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/Bytes.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"

#include <jpeglib.h>

using plat::DecodedImage;

namespace {

using Bytes = std::vector<uint8_t>;
using image_files::as_bytes;

// Appends the low 16 bits, low byte first, as BMP and TGA store numbers; higher bits are dropped.
void put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v)
{
    // Low half first, so 0x00112233 is stored as 33 22 11 00, which is also the blue, green, red
    // order of a BMP palette entry.
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Reads from the first level of the first face, whose rows are packed without padding. Valid for
// 4-byte formats only; the 16-bit tests compare img.data instead.
uint32_t texel32(const DecodedImage& img, int x, int y)
{
    const uint8_t* p = img.data.data() + (size_t(y) * size_t(img.width) + size_t(x)) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Type 1 is colour-mapped and 2 true colour; adding 8 gives the run-length forms 9 and 10. The low
// four bits of desc count alpha bits and 0x20 puts the first row at the top, so 0x21 means one
// alpha bit, top down.
Bytes tga_header(int type, int w, int h, int bits, int desc, int map_len = 0, int map_bits = 0)
{
    return as_bytes(image_files::tga_header(type, w, h, bits, desc, map_len, map_bits));
}

// 2 x 2, bottom-up rows: the bottom row is red, green; the top row blue, white.
Bytes tga32()
{
    Bytes b = tga_header(2, 2, 2, 32, 8);
    // The values read as alpha, red, green, blue and land in the file as B, G, R, A. Differing
    // alphas let a test see whether that byte survives.
    for (uint32_t bgra : {0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu})
        put32(b, bgra);
    return b;
}

// Blue x * 40, green 40 per row from the bottom, red 0x7F.
Bytes bmp24(int w, int h)
{
    return as_bytes(image_files::bmp24(w, h, [h](int x, int y) {
        // y counts from the top here, so h - 1 - y turns it into the distance from the bottom.
        // Blue stays within its byte up to x = 6.
        return 0x7F0000u | uint32_t((h - 1 - y) * 40) << 8 | uint32_t(x * 40);
    }));
}

// A 1 x 1 BMP with two palette entries. The caller picks the pixel's index: 0 and 1 are valid, 2
// is just past the palette.
Bytes bmp8(uint8_t index)
{
    Bytes b = {'B', 'M'};
    // File size: 54 header bytes, two 4-byte colours and one pixel padded to a 4-byte row, 66 in
    // all. The pixels start at 62.
    put32(b, 54 + 8 + 4);
    put32(b, 0);
    put32(b, 54 + 8);
    put32(b, 40);
    put32(b, 1);
    put32(b, 1);
    put16(b, 1);
    put16(b, 8);
    put32(b, 0);
    put32(b, 4);
    put32(b, 0);
    put32(b, 0);
    put32(b, 2); // two colours
    put32(b, 0);
    put32(b, 0x00112233);
    put32(b, 0x00445566);
    b.insert(b.end(), {index, 0, 0, 0});
    return b;
}

// A palettised BMP of the given depth, compression and pixel bytes, with the
// colours listed (0x00RRGGBB); height may be negative (rows top down).
Bytes bmp_indexed(int bits, uint32_t compression, int32_t w, int32_t h,
                  std::initializer_list<uint32_t> colours, const Bytes& pixels)
{
    // The 14-byte file header and 40-byte info header come before the palette, so two colours put
    // the pixels at 62. Sizes and counts follow from the arguments, which lets a bad case differ
    // in just the part it tests.
    const uint32_t offset = 54 + uint32_t(colours.size()) * 4;
    Bytes b = {'B', 'M'};
    put32(b, offset + uint32_t(pixels.size()));
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, uint32_t(w));
    // The cast keeps the two's complement bits: -2 is written as 0xFFFFFFFE and reads back as a
    // negative height.
    put32(b, uint32_t(h));
    put16(b, 1);
    put16(b, uint32_t(bits));
    put32(b, compression);
    put32(b, uint32_t(pixels.size()));
    put32(b, 0);
    put32(b, 0);
    put32(b, uint32_t(colours.size()));
    put32(b, 0);
    for (uint32_t c : colours)
        put32(b, c);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Runs a shell command; false when it fails.
bool run(const std::string& command)
{
    // The output is discarded, and a command the shell cannot find gives a non-zero status, hence
    // false.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

Bytes dds(uint32_t w, uint32_t h, uint32_t mips, uint32_t pf_flags, uint32_t fourcc, uint32_t bits,
          std::initializer_list<uint32_t> masks, uint32_t caps2, size_t payload)
{
    image_files::DdsHeader d;
    d.width = w;
    d.height = h;
    d.mips = mips;
    d.pf_flags = pf_flags;
    d.fourcc = fourcc;
    d.bits = bits;
    // std::copy does not check the room in d.masks; callers pass four masks: red, green, blue,
    // alpha.
    std::copy(masks.begin(), masks.end(), d.masks);
    d.caps2 = caps2;
    Bytes b = as_bytes(image_files::dds_header(d));
    // Byte i holds i * 7 modulo 256, so the payload begins 0, 7, 14 and a test can tell which
    // bytes were copied.
    for (size_t i = 0; i < payload; i++)
        b.push_back(uint8_t(i * 7));
    return b;
}

Bytes jpeg(int w, int h)
{
    // One flat colour, 200, 40, 90 in red, green, blue, so a texel away from the edges can be
    // checked without knowing the encoder's rounding.
    return as_bytes(image_files::jpeg(w, h, 0xC8285A, 95));
}

bool decode(const Bytes& b, DecodedImage& img, std::string& error)
{
    return plat::decode_image(b.data(), b.size(), img, error);
}

} // namespace

TEST(ImageDecode, KindFromMagic)
{
    struct Case
    {
        // TGA has no signature. Its sample is the start of a plain header: no id, no colour map,
        // image type 2.
        Bytes head;
        plat::ImageKind kind;
    } cases[] = {
        {{'D', 'D', 'S', ' '}, plat::ImageKind::dds},
        {{'B', 'M', 0, 0}, plat::ImageKind::bmp},
        {{0xFF, 0xD8, 0xFF, 0xE0}, plat::ImageKind::jpeg},
        {{0x89, 'P', 'N', 'G'}, plat::ImageKind::png},
        {{0, 0, 2, 0}, plat::ImageKind::tga},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::image_kind(c.head.data(), c.head.size()), c.kind);
}

TEST(ImageDecode, Tga32KeepsAlphaAndFlipsBottomUpRows)
{
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(decode(tga32(), img, error)) << error;
    EXPECT_EQ(img.format, uint32_t(D3DFMT_A8R8G8B8));
    // The file's second row, blue and white, becomes image row 0; the first row, red with alpha
    // 0x80 and green, becomes row 1.
    EXPECT_EQ(texel32(img, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(texel32(img, 1, 0), 0x00FFFFFFu);
    EXPECT_EQ(texel32(img, 0, 1), 0x80FF0000u);
    EXPECT_EQ(texel32(img, 1, 1), 0xFF00FF00u);

    Bytes top = tga32();
    // Byte 17 is the last of the 18-byte header, the descriptor; it goes from 0x08 to 0x28,
    // keeping the eight alpha bits.
    top[17] |= 0x20; // origin at the top: no flip
    ASSERT_TRUE(decode(top, img, error)) << error;
    EXPECT_EQ(texel32(img, 0, 0), 0x80FF0000u);
}

TEST(ImageDecode, TgaFormatsAndRunLength)
{
    DecodedImage img;
    std::string error;

    // 24 bits: no alpha; run-length packet of two, then a raw packet of two.
    Bytes rle = tga_header(10, 2, 2, 24, 0x20);
    // A packet's high bit marks a run and its low seven bits hold the count less one: 0x81 repeats
    // one texel twice, 0x01 is followed by two raw texels. Bytes are B, G, R, so 10 20 30 becomes
    // 0xFF302010, with the missing alpha filled as 0xFF.
    rle.insert(rle.end(), {0x81, 0x10, 0x20, 0x30, 0x01, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(decode(rle, img, error)) << error;
    EXPECT_EQ(img.format, uint32_t(D3DFMT_X8R8G8B8));
    EXPECT_EQ(texel32(img, 0, 0), 0xFF302010u);
    EXPECT_EQ(texel32(img, 1, 0), 0xFF302010u);
    EXPECT_EQ(texel32(img, 0, 1), 0xFF030201u);
    EXPECT_EQ(texel32(img, 1, 1), 0xFF060504u);

    // 16 bits with one alpha bit: kept as A1R5G5B5 texels.
    Bytes t16 = tga_header(2, 1, 1, 16, 0x21);
    // The alpha bit plus full red, 0x8000 | 0x7C00 = 0xFC00, which is 00 FC in memory.
    put16(t16, 0x8000 | (31 << 10));
    ASSERT_TRUE(decode(t16, img, error)) << error;
    EXPECT_EQ(img.format, uint32_t(D3DFMT_A1R5G5B5));
    EXPECT_EQ(img.data, (Bytes{0x00, 0xFC}));

    // Colour-mapped: the index picks the map entry.
    Bytes mapped = tga_header(1, 1, 1, 8, 0x20, 2, 24);
    // Two B, G, R map entries and then the pixel. Index 1 selects AA BB CC, read as 0xFFCCBBAA.
    mapped.insert(mapped.end(), {1, 2, 3, 0xAA, 0xBB, 0xCC, 1});
    ASSERT_TRUE(decode(mapped, img, error)) << error;
    EXPECT_EQ(texel32(img, 0, 0), 0xFFCCBBAAu);
    mapped.back() = 2; // past the map
    EXPECT_FALSE(decode(mapped, img, error));
    EXPECT_NE(error.find("index"), std::string::npos);
}

// Plain 32-bit rows and run-length runs are copied whole: each must still
// come out as the texel-by-texel decoding gives it.
TEST(ImageDecode, TgaWholeRowsAndRunsKeepEachFormatsTexels)
{
    DecodedImage img;
    std::string error;

    // 32 bits without alpha bits: the fourth byte is not alpha.
    Bytes x32 = tga_header(2, 2, 1, 32, 0x20);
    // The descriptor declares no alpha bits, so the top byte 0x12 must be replaced by 0xFF;
    // copying the row as it stands would let it through.
    put32(x32, 0x12345678u);
    put32(x32, 0x00ABCDEFu);
    ASSERT_TRUE(decode(x32, img, error)) << error;
    EXPECT_EQ(img.format, uint32_t(D3DFMT_X8R8G8B8));
    EXPECT_EQ(texel32(img, 0, 0), 0xFF345678u);
    EXPECT_EQ(texel32(img, 1, 0), 0xFFABCDEFu);

    // A run of three 16-bit texels with one alpha bit, then one raw texel.
    Bytes r16 = tga_header(10, 4, 1, 16, 0x21);
    // 0x82 is a run of three, and the 0x00 further on a raw packet of one. The last texel has full
    // blue and a clear alpha bit, 0x001F, so an alpha forced to one would show.
    r16.push_back(0x82);
    put16(r16, 0x8000 | (31 << 10));
    r16.push_back(0x00);
    put16(r16, 31);
    ASSERT_TRUE(decode(r16, img, error)) << error;
    EXPECT_EQ(img.format, uint32_t(D3DFMT_A1R5G5B5));
    EXPECT_EQ(img.data, (Bytes{0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x1F, 0x00}));

    // A colour-mapped run: every texel takes the entry; an index past the
    // map refuses the file as a raw packet does.
    Bytes mapped = tga_header(9, 3, 1, 8, 0x20, 2, 24);
    mapped.insert(mapped.end(), {1, 2, 3, 0xAA, 0xBB, 0xCC, 0x82, 1});
    ASSERT_TRUE(decode(mapped, img, error)) << error;
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(texel32(img, x, 0), 0xFFCCBBAAu) << x;
    // The bad index now sits inside a run, so the check must also be made where a texel is
    // repeated.
    mapped.back() = 2;
    EXPECT_FALSE(decode(mapped, img, error));
    EXPECT_NE(error.find("index"), std::string::npos);
}

TEST(ImageDecode, BmpTwentyFourAndEightBits)
{
    DecodedImage img;
    std::string error;
    // Three 24-bit pixels take 9 bytes, padded to 12. Ignoring the padding would shift the second
    // file row, which is image row 0.
    ASSERT_TRUE(decode(bmp24(3, 2), img, error)) << error;
    EXPECT_EQ(img.format, uint32_t(D3DFMT_X8R8G8B8));
    EXPECT_EQ(img.width, 3);
    // Bottom-up file rows: row y of the file is image row 1 - y.
    EXPECT_EQ(texel32(img, 2, 1), 0xFF7F0050u);
    // Blue is 2 * 40 = 0x50, and green 40 = 0x28 as this row is one up from the bottom.
    EXPECT_EQ(texel32(img, 2, 0), 0xFF7F2850u);

    ASSERT_TRUE(decode(bmp8(1), img, error)) << error;
    EXPECT_EQ(texel32(img, 0, 0), 0xFF445566u);
    EXPECT_FALSE(decode(bmp8(2), img, error));
}

TEST(ImageDecode, DdsLevelsFacesAndFormats)
{
    DecodedImage img;
    std::string error;
    // 8 x 4 DXT1 with all four levels: blocks 2x1, 1x1, 1x1, 1x1.
    Bytes dxt = dds(8, 4, 4, 0x4, D3DFMT_DXT1, 0, {0, 0, 0, 0}, 0, (2 + 1 + 1 + 1) * 8);
    ASSERT_TRUE(decode(dxt, img, error)) << error;
    EXPECT_EQ(img.format, uint32_t(D3DFMT_DXT1));
    EXPECT_EQ(img.levels, 4);
    // Level 0 is two 8-byte blocks, 16 bytes. Levels 1 and 2 add 8 each, so level 3 starts at 32.
    EXPECT_EQ(img.level_size(0), 16u);
    EXPECT_EQ(img.level_offset(0, 3), 32u);
    // The payload was exactly long enough, so one missing byte cuts the last level and must refuse
    // the file.
    dxt.pop_back();
    EXPECT_FALSE(decode(dxt, img, error));

    // A cube of 4 x 4 A8R8G8B8 faces, one level each.
    Bytes cube = dds(4, 4, 1, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0xFE00, 6 * 64);
    // 0xFE00 combines the cube flag 0x200 with the six face bits 0x400 to 0x8000.
    ASSERT_TRUE(decode(cube, img, error)) << error;
    EXPECT_EQ(img.faces, 6);
    EXPECT_EQ(img.format, uint32_t(D3DFMT_A8R8G8B8));
    // A face is 4 * 4 * 4 = 64 bytes, and faces lie one after another.
    EXPECT_EQ(img.level_offset(5, 0), 5u * 64u);

    // 24-bit texels become X8R8G8B8.
    Bytes rgb = dds(1, 1, 0, 0x40, 0, 24, {0xFF0000, 0xFF00, 0xFF, 0}, 0, 3);
    // The mip count in this header is 0, which still has to give one level.
    ASSERT_TRUE(decode(rgb, img, error)) << error;
    EXPECT_EQ(img.format, uint32_t(D3DFMT_X8R8G8B8));
    EXPECT_EQ(img.data, (Bytes{0, 7, 14, 0xFF}));

    struct Bad
    {
        Bytes file;
        // A word the error text must contain, so a file refused for some other reason fails the
        // case. The "faces" entry sets the cube flag with a single face bit.
        const char* why;
    } bad[] = {
        {dds(4, 4, 1, 0x4, 0x12345678, 0, {0, 0, 0, 0}, 0, 64), "compression"},
        {dds(4, 4, 1, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0x0600, 6 * 64), "faces"},
        {dds(100000, 4, 1, 0x4, D3DFMT_DXT1, 0, {0, 0, 0, 0}, 0, 64), "size"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(decode(b.file, img, error)) << b.why;
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
}

TEST(ImageDecode, DdsMipCountPastTheChainKeepsTheChainTheSizeHolds)
{
    struct Case
    {
        uint32_t w, h, mips;
        // A chain halves the longer side down to 1 while the shorter one stays at 1: 8 x 2, 4 x 1,
        // 2 x 1, 1 x 1 is four levels, and 4 x 4 has three. The last case has an exact count,
        // which is kept.
        int levels;
    } cases[] = {{4, 4, 9, 3}, {8, 2, 4, 4}, {1, 1, 12, 1}, {4, 4, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mips " << c.mips);
        // Twice the size of level 0 is more than a whole chain needs: 128 bytes against 64 + 16 +
        // 4 = 84 for 4 x 4. The files are therefore never short of data.
        Bytes file = dds(c.w, c.h, c.mips, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0,
                         c.w * c.h * 4 * 2);
        DecodedImage img;
        std::string error;
        ASSERT_TRUE(decode(file, img, error)) << error;
        EXPECT_EQ(img.levels, c.levels);
        // The start of a second face equals the size of one full face, so spare payload bytes must
        // not end up in data.
        EXPECT_EQ(img.data.size(), img.level_offset(1, 0));
    }
}

// Run-length coded BMP: runs, absolute stretches with their padding, end of
// line, deltas (skipped pixels keep colour 0) and end of bitmap, for 8 and 4
// bits; pixels past the image are dropped. Rows are bottom up.
TEST(ImageDecode, BmpRunLengthEightAndFourBits)
{
    const std::initializer_list<uint32_t> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    struct Case
    {
        const char* what;
        int bits;
        // In the first case 3, 1 paints 1 1 1 on the bottom row, 0, 0 ends the line, and 0, 3
        // copies 2 3 1 followed by a padding byte. In the delta case the cursor is at x = 1 after
        // one pixel; 0, 2, 2, 1 moves it two right and one up, so the 3 lands at x = 3 of the top
        // row.
        Bytes pixels;
        // A hex digit per pixel, leftmost highest: 0x2310 means indices 2, 3, 1, 0.
        std::vector<uint32_t> rows; // top row first, colour indices per pixel
    } cases[] = {
        {"rle8 runs and an odd absolute stretch",
         8,
         {3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 1},
         {0x2310, 0x1110}},
        {"rle8 delta and early end", 8, {1, 2, 0, 2, 2, 1, 1, 3, 0, 1}, {0x0003, 0x2000}},
        {"rle4 runs alternate the two nibbles",
         4,
         {3, 0x12, 0, 0, 4, 0x33, 0, 1},
         {0x3333, 0x1210}},
        {"rle8 row padding past the width is dropped",
         8,
         {5, 1, 0, 0, 4, 2, 0, 1},
         {0x2222, 0x1111}},
        {"rle8 rows and deltas past the image are dropped",
         8,
         {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 2, 9, 9, 2, 3, 0, 1},
         {0x2222, 0x1111}},
        {"rle4 odd absolute stretch", 4, {0, 3, 0x21, 0x30, 0, 0, 2, 0x11, 0, 1}, {0x1100, 0x2130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedImage img;
        std::string error;
        // BMP compression 1 is the 8-bit run-length code, 2 the 4-bit one.
        const uint32_t rle = c.bits == 8 ? 1 : 2;
        ASSERT_TRUE(decode(bmp_indexed(c.bits, rle, 4, 2, pal, c.pixels), img, error)) << error;
        EXPECT_EQ(img.format, uint32_t(D3DFMT_X8R8G8B8));
        ASSERT_EQ(img.width, 4);
        ASSERT_EQ(img.height, 2);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 4; x++) {
                // Pixel x = 1 shifts by 8, so 0x2310 gives 3.
                const uint32_t index = (c.rows[size_t(y)] >> ((3 - x) * 4)) & 0xF;
                EXPECT_EQ(texel32(img, x, y), 0xFF000000u | *(pal.begin() + index))
                    << x << "," << y;
            }
    }
}

// Uncompressed 4-bit pixels: two to a byte, the first in the high nibble,
// rows padded to 32 bits (a nibble past the width is padding, whatever it
// holds), bottom up or top down.
TEST(ImageDecode, BmpUncompressedFourBits)
{
    // Five pixels fill two and a half bytes, and the row is padded to four. The spare nibble is
    // 0xF, far past this palette of four, so a decoder that looked it up would wrongly refuse the
    // file.
    const std::initializer_list<uint32_t> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // Top row 1 2 3 0 1, bottom row 3 3 2 1 0.
    const Bytes top = {0x12, 0x30, 0x1F, 0x00}, bottom = {0x33, 0x21, 0x0F, 0x00};
    const uint32_t rows[2][5] = {{1, 2, 3, 0, 1}, {3, 3, 2, 1, 0}};
    for (bool top_down : {false, true}) {
        SCOPED_TRACE(top_down ? "top down" : "bottom up");
        // A bottom-up file stores the bottom row first. Swapping the rows along with the sign of
        // the height makes both files show the same picture, so one table serves both.
        Bytes pixels = top_down ? top : bottom;
        const Bytes& second = top_down ? bottom : top;
        pixels.insert(pixels.end(), second.begin(), second.end());
        DecodedImage img;
        std::string error;
        ASSERT_TRUE(decode(bmp_indexed(4, 0, 5, top_down ? -2 : 2, pal, pixels), img, error))
            << error;
        EXPECT_EQ(img.format, uint32_t(D3DFMT_X8R8G8B8));
        ASSERT_EQ(img.width, 5);
        ASSERT_EQ(img.height, 2);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 5; x++)
                EXPECT_EQ(texel32(img, x, y), 0xFF000000u | *(pal.begin() + rows[y][x]))
                    << x << "," << y;
    }
}

TEST(ImageDecode, BmpRefusesBadRunsAndSizesWithoutOverflow)
{
    // With two colours, index 2 is the first bad one, so small pixel values are enough to go past
    // the palette.
    const std::initializer_list<uint32_t> pal = {0x000000, 0xFF0000};
    struct Case
    {
        const char* what;
        // Several sizes sit at a limit. Nine 4-bit pixels need 5 bytes, padded to 8, so two rows
        // want 16 and get 12. Seventeen colours are one more than a nibble can address. 0x10000 *
        // 0x10000 is 2^32, which wraps to 0 in 32 bits, and -2147483648 has no positive
        // counterpart in int32_t.
        Bytes file;
        const char* why;
    } cases[] = {
        {"index past the palette", bmp_indexed(8, 1, 2, 1, pal, {2, 7, 0, 1}), "index"},
        {"rle4 index past the palette", bmp_indexed(4, 2, 2, 1, pal, {2, 0x12, 0, 1}), "index"},
        {"4-bit index past the palette in a low nibble",
         bmp_indexed(4, 0, 2, 1, pal, {0x13, 0, 0, 0}), "index"},
        {"4-bit index past the palette in a high nibble",
         bmp_indexed(4, 0, 1, 1, pal, {0x20, 0, 0, 0}), "index"},
        {"4-bit rows cut short", bmp_indexed(4, 0, 9, 2, pal, Bytes(12, 0)), "truncated"},
        {"more colours than 4 bits hold",
         bmp_indexed(4, 0, 1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                     {0, 0, 0, 0}),
         "palette"},
        {"no end of bitmap", bmp_indexed(8, 1, 2, 1, pal, {2, 1}), "truncated"},
        {"absolute stretch cut", bmp_indexed(8, 1, 4, 1, pal, {0, 4, 1, 1}), "truncated"},
        {"rle4 with 8 bits", bmp_indexed(8, 2, 2, 1, pal, {2, 1, 0, 1}), "compression"},
        {"coded rows top down", bmp_indexed(8, 1, 2, -1, pal, {2, 1, 0, 1}), "compression"},
        {"height -2147483648", bmp_indexed(8, 0, 1, INT32_MIN, pal, {0, 0, 0, 0}), "size"},
        {"width -2147483648", bmp_indexed(8, 0, INT32_MIN, 1, pal, {0, 0, 0, 0}), "size"},
        {"huge sides", bmp_indexed(8, 1, 0x10000, 0x10000, pal, {0, 1}), "size"},
        {"huge rle4 sides", bmp_indexed(4, 2, INT32_MAX, INT32_MAX, pal, {0, 1}), "size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedImage img;
        std::string error;
        EXPECT_FALSE(decode(c.file, img, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // A top-down uncompressed file still reads, its first row on top.
    DecodedImage img;
    std::string error;
    // One 8-bit pixel per row is padded to four bytes, so the index 1 at the front is the top row
    // and the 0 at byte 4 the row below.
    ASSERT_TRUE(decode(bmp_indexed(8, 0, 1, -2, pal, {1, 0, 0, 0, 0, 0, 0, 0}), img, error))
        << error;
    EXPECT_EQ(texel32(img, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(texel32(img, 0, 1), 0xFF000000u);
}

// Palettised files as a common tool writes them: run-length coded with 8
// bits a pixel, and a few colours uncompressed at 4 bits. Each is a red
// ground with one blue pixel on the top row and a green run on the last.
TEST(ImageDecode, BmpWrittenByImageMagickDecodes)
{
    struct Case
    {
        const char* what;
        const char* compress; // convert's option
        int width;
        // The x of the blue pixel on row 0, and the x from which row 2 is green up to the right
        // edge.
        int blue_x, green_from;
        int bits, compression;
    } cases[] = {
        {"RLE8", "-compress RLE ", 7, 2, 4, 8, 1},
        {"4 bits uncompressed", "", 5, 1, 4, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string file = dir / "palette.bmp";
        const int w = c.width;
        const std::string size = std::to_string(w) + "x3";
        const std::string blue = std::to_string(c.blue_x) + ",0";
        const std::string green =
            std::to_string(c.green_from) + ",2 " + std::to_string(w - 1) + ",2";
        // Without antialiasing the drawing adds no blended colours, so the exact comparisons below
        // hold and the palette stays small. Any failure of the command leads to the skip, which
        // also leaves the test before the remaining cases.
        if (!run("convert -size " + size +
                 " xc:'#FF0000' -fill '#0000FF' +antialias -draw 'point " + blue +
                 "' -fill '#00FF00' -draw 'line " + green + "' -type Palette " + c.compress +
                 "BMP3:" + file)) {
            GTEST_SKIP() << "ImageMagick's convert is not installed (tools/setup.sh installs it)";
        }
        const std::string bytes = contents(file);
        // The two BMP headers take 54 bytes; stopping here if they are missing keeps the reads at
        // 28 and 30 in range.
        ASSERT_GE(bytes.size(), 54u);
        Bytes b(bytes.begin(), bytes.end());
        // Low bytes of the bit depth and the compression field. They confirm that the tool wrote
        // the variant this case is about, since a plain file would decode too and prove nothing
        // about runs.
        EXPECT_EQ(b[28], c.bits);
        EXPECT_EQ(b[30], c.compression);
        DecodedImage img;
        std::string error;
        ASSERT_TRUE(decode(b, img, error)) << error;
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, 3);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < w; x++) {
                uint32_t want = 0xFFFF0000u;
                if (x == c.blue_x && y == 0)
                    want = 0xFF0000FFu;
                if (y == 2 && x >= c.green_from)
                    want = 0xFF00FF00u;
                EXPECT_EQ(texel32(img, x, y), want) << x << "," << y;
            }
    }
}

TEST(ImageDecode, JpegDecodesAndRefusesTruncation)
{
    Bytes file = jpeg(16, 8);
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(decode(file, img, error)) << error;
    EXPECT_EQ(img.format, uint32_t(D3DFMT_X8R8G8B8));
    EXPECT_EQ(img.width, 16);
    EXPECT_EQ(img.height, 8);
    uint32_t t = texel32(img, 5, 5);
    // JPEG is lossy, so the channels may be a few steps away from 200, 40 and 90.
    EXPECT_NEAR(int((t >> 16) & 0xFF), 200, 6);
    EXPECT_NEAR(int((t >> 8) & 0xFF), 40, 6);
    EXPECT_NEAR(int(t & 0xFF), 90, 6);
    EXPECT_EQ(t >> 24, 0xFFu);

    // libjpeg's stock data sources answer a premature end with a warning and made-up data, so
    // refusing a half file takes a check of the decoder's own.
    file.resize(file.size() / 2);
    EXPECT_FALSE(decode(file, img, error));
    EXPECT_NE(error.find("JPEG"), std::string::npos);
}

// Random damage and every truncation of valid files: decoders fail or
// succeed, and the sanitizers see no read past the data.
TEST(ImageDecode, SurvivesTruncatedAndRandomData)
{
    // A seed must need its very last byte, row padding included, because the loop below expects a
    // cut at any length to fail. A spare byte at the end would break that.
    std::vector<Bytes> seeds = {
        tga32(),
        bmp24(5, 3),
        bmp8(1),
        jpeg(8, 8),
        bmp_indexed(8, 1, 4, 2, {0, 0xFF}, {3, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1}),
        bmp_indexed(4, 2, 4, 2, {0, 0xFF}, {4, 0x10, 0, 0, 0, 3, 0x01, 0x10, 0, 1}),
        bmp_indexed(4, 0, 5, 2, {0, 0xFF, 0xFF00}, {0x12, 0x01, 0x20, 0, 0x21, 0x10, 0x10, 0}),
        dds(8, 4, 4, 0x4, D3DFMT_DXT5, 0, {0, 0, 0, 0}, 0, 5 * 16)};
    Bytes rle = tga_header(10, 4, 4, 24, 0);
    // 0x8F is a run of 16 texels, the whole 4 x 4 image from one packet.
    rle.insert(rle.end(), {0x8F, 1, 2, 3});
    seeds.push_back(rle);

    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    TestRandom rng(12345);
    DecodedImage img;
    std::string error;
    for (const Bytes& seed : seeds) {
        for (size_t n = 0; n < seed.size(); n++) {
            // Copying into a vector of exactly n bytes lets the sanitizers catch a read past the
            // cut; passing the full seed with a shorter size would hide it. n = 0 also tries an
            // empty buffer.
            Bytes cut(seed.begin(), seed.begin() + std::ptrdiff_t(n));
            EXPECT_FALSE(decode(cut, img, error)) << "cut at " << n;
        }
        for (int round = 0; round < 300; round++) {
            Bytes damaged = seed;
            int flips = 1 + int(rng() % 8);
            // Between one and eight bytes are overwritten; positions can repeat and a new value
            // may equal the old one, so a round may change less, or nothing.
            for (int k = 0; k < flips; k++)
                damaged[rng() % damaged.size()] = uint8_t(rng());
            if (decode(damaged, img, error)) {
                // The offset of the face after the last one is the total size, so a damaged header
                // that still decodes must describe just the bytes delivered.
                EXPECT_EQ(img.data.size(), img.level_offset(img.faces, 0));
            }
        }
    }
    for (int round = 0; round < 500; round++) {
        // Between 1 and 300 bytes, so never empty. Most such noise has no known signature.
        Bytes noise(1 + rng() % 300);
        for (uint8_t& b : noise)
            b = uint8_t(rng());
        if (decode(noise, img, error)) {
            EXPECT_EQ(img.data.size(), img.level_offset(img.faces, 0));
        }
    }
}
