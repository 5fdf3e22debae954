/*
 * Pins down the memory layout of the raw bitmaps: a 4-byte header with width and height, then the
 * pixels row by row without padding. Sizes are checked as plain arithmetic, pixel addresses on a
 * stack buffer, and creation through the tracked allocator, whose block count must return to its
 * start value. Code that reads these blocks as bytes depends on the same offsets.
 */
#include "ilib/RawBitmap.h"

#include "ilib/Mem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

ptrdiff_t offset_of(const void* block, const void* p)
{
    return static_cast<const uint8_t*>(p) - static_cast<const uint8_t*>(block);
}

// The header as stored: width and height, 16-bit little-endian.
void expect_header(const void* block, int16_t w, int16_t h)
{
    const auto* b = static_cast<const uint8_t*>(block);
    EXPECT_EQ(b[0] | (b[1] << 8), static_cast<uint16_t>(w));
    EXPECT_EQ(b[2] | (b[3] << 8), static_cast<uint16_t>(h));
}

// Runs one bitmap kind through create and MEM_DEL. The block count must rise by exactly one and
// fall back, so a second hidden allocation or a leak would show.
template <typename B> void check_create_and_free(int16_t w, int16_t h, uint32_t want_size)
{
    int32_t before = mem.block_count();
    B* b = B::create(w, h);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(mem.block_count(), before + 1);
    EXPECT_EQ(mem.get_mem_size(b), want_size);
    EXPECT_EQ(b->size(), want_size);
    expect_header(b, w, h);
    const auto* bytes = reinterpret_cast<const uint8_t*>(b);
    // The loop starts at 4 because create writes only the header; the pixels still hold the 0xEE
    // fill and must be written before use.
    for (uint32_t i = 4; i < want_size; ++i)
        ASSERT_EQ(bytes[i], 0xEE) << "byte " << i;
    MEM_DEL(b);
    EXPECT_EQ(mem.block_count(), before);
}

TEST(RawBitmap, BlockSizesOfEachKind)
{
    struct Case
    {
        const char* kind;
        uint32_t got, want;
    };
    // Each size is 4 plus the pixel bytes. Mask bits run on across rows: 3x3 is 9 bits, so 2 bytes
    // and 6 in all, where padding each row to a byte would give 7. The largest case is 4 + 32767 *
    // 32767 * 4, which fits 32 bits only when unsigned.
    const Case cases[] = {
        {"8 bit 3x2", Bitmap8::size_for(3, 2), 10},
        {"16 bit 3x2", Bitmap16::size_for(3, 2), 16},
        {"24 bit 3x2", Bitmap24::size_for(3, 2), 22},
        {"32 bit 3x2", Bitmap32::size_for(3, 2), 28},
        {"mask 3x3", Bitmap1::size_for(3, 3), 6},
        {"mask 8x1", Bitmap1::size_for(8, 1), 5},
        {"mask 9x1", Bitmap1::size_for(9, 1), 6},
        {"8 bit empty", Bitmap8::size_for(0, 5), 4},
        {"mask empty", Bitmap1::size_for(0, 0), 4},
        {"32 bit largest", Bitmap32::size_for(32767, 32767), 4294705160u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(RawBitmap, PixelsAreRowByRowBehindTheHeader)
{
    // One buffer serves all four kinds in turn; each init writes a new header over the last.
    alignas(16) uint8_t block[64] = {};
    auto* b8 = reinterpret_cast<Bitmap8*>(block);
    b8->init(3, 2);
    EXPECT_EQ(offset_of(block, b8->pixel(2, 1)), 9);
    EXPECT_EQ(offset_of(block, b8->pixel(0, 0)), 4);
    EXPECT_EQ(b8->row_bytes(), 3);
    EXPECT_EQ(b8->width(), 3);
    EXPECT_EQ(b8->size(), 10u);
    expect_header(block, 3, 2);

    auto* b16 = reinterpret_cast<Bitmap16*>(block);
    b16->init(3, 2);
    EXPECT_EQ(offset_of(block, b16->pixel(2, 1)), 4 + (1 * 3 + 2) * 2);
    EXPECT_EQ(b16->row_bytes(), 6);

    auto* b24 = reinterpret_cast<Bitmap24*>(block);
    b24->init(2, 2);
    // 4 + (1 * 2 + 1) * 3 = 13.
    EXPECT_EQ(offset_of(block, b24->pixel(1, 1)), 13);
    EXPECT_EQ(b24->row_bytes(), 6);

    auto* b32 = reinterpret_cast<Bitmap32*>(block);
    b32->init(3, 2);
    EXPECT_EQ(offset_of(block, b32->pixel(1, 1)), 4 + 4 * 4);
    EXPECT_EQ(b32->row_bytes(), 12);
    *b32->pixel(1, 1) = 0x11223344;
    // The pixel starts at byte 20, lowest byte first.
    EXPECT_EQ(block[20], 0x44);
    EXPECT_EQ(block[23], 0x11);
}

TEST(RawBitmap, CreateAllocatesATrackedBlockAndDelFreesIt)
{
    {
        SCOPED_TRACE("8 bit");
        check_create_and_free<Bitmap8>(3, 2, 10);
    }
    {
        SCOPED_TRACE("16 bit");
        check_create_and_free<Bitmap16>(5, 3, 34);
    }
    {
        SCOPED_TRACE("24 bit");
        check_create_and_free<Bitmap24>(2, 2, 16);
    }
    {
        SCOPED_TRACE("32 bit");
        check_create_and_free<Bitmap32>(4, 1, 20);
    }
    {
        SCOPED_TRACE("mask");
        check_create_and_free<Bitmap1>(3, 3, 6);
    }
}

TEST(RawBitmap, NegativeSidesAreRefused)
{
    int32_t before = mem.block_count();
    EXPECT_EQ(Bitmap8::create(-1, 3), nullptr);
    EXPECT_EQ(Bitmap32::create(2, -2), nullptr);
    EXPECT_EQ(Bitmap1::create(-8, 1), nullptr);
    EXPECT_EQ(mem.block_count(), before);
}

TEST(RawBitmap, WrittenPixelsLandWhereTheBlockSaysTheyAre)
{
    Bitmap16* b = Bitmap16::create(4, 3);
    ASSERT_NE(b, nullptr);
    for (int16_t y = 0; y < 3; ++y)
        for (int16_t x = 0; x < 4; ++x)
            *b->pixel(x, y) = static_cast<uint16_t>(y * 16 + x);
    const auto* bytes = reinterpret_cast<const uint8_t*>(b);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        uint16_t v = static_cast<uint16_t>(bytes[4 + 2 * i] | (bytes[5 + 2 * i] << 8));
        // For i = 5 the pixel is x 1, y 1, so bytes 14 and 15 hold 17.
        EXPECT_EQ(v, (i / 4) * 16 + i % 4);
    }
    MEM_DEL(b);
}

} // namespace
