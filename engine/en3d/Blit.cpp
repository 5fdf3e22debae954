/*
 * Writes fills, palette images and bit masks into raw surface memory, and looks up single pixels
 * in run-length images. The image routines read the size from the four-byte header and find each
 * destination row through row_at. The three keyed blits share one loop and differ in pixel size
 * and in how they store a table entry. No routine clips, so coordinates must already lie on the
 * surface.
 */
#include "en3d/Blit.h"

#include "en3d/PixelFormat.h"

#include <cstddef>
#include <cstring>

namespace {

// The offset is computed in pointer width, so large surfaces do not overflow and a negative pitch
// works.
uint8_t* row_at(void* bits, int32_t pitch, int32_t x, int32_t y, int32_t bpp)
{
    return static_cast<uint8_t*>(bits) + std::ptrdiff_t(y) * pitch + std::ptrdiff_t(x) * bpp;
}

// Both words are low byte first and read bytewise, so the image needs no alignment: bytes 0x40
// 0x01 give 320.
void image_size(const void* image, int32_t& w, int32_t& h)
{
    const auto* p = static_cast<const uint8_t*>(image);
    w = p[0] | p[1] << 8;
    h = p[2] | p[3] << 8;
}

template <typename Store>
void keyed(void* bits, int32_t pitch, int32_t x, int32_t y, const void* image, int32_t bpp,
           Store store)
{
    int32_t w, h;
    image_size(image, w, h);
    const uint8_t* src = static_cast<const uint8_t*>(image) + 4;
    for (int32_t r = 0; r < h; r++) {
        uint8_t* d = row_at(bits, pitch, x, y + r, bpp);
        for (int32_t c = 0; c < w; c++, d += bpp) {
            // The source advances for transparent pixels too; otherwise the rest of the image
            // would shift.
            uint8_t i = *src++;
            if (i != 255)
                store(d, i);
        }
    }
}

} // namespace

// x1 must not lie beyond x2, while y1 beyond y2 fills nothing.
void blit_fill(void* bits, int32_t pitch, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               uint32_t value)
{
    int32_t bpp = pixel_format.bytes_per_pixel;
    // A size of zero means the format's details are not filled in yet; selecting the current
    // format again supplies them before bpp is used as a divisor.
    if (bpp == 0) {
        set_pixel_format(pixel_format.format);
        bpp = pixel_format.bytes_per_pixel;
    }
    int32_t n = x2 - x1 + 1;
    uint8_t pattern[12];
    for (int i = 0; i < 12; i++)
        pattern[i] = uint8_t(value >> (8 * (i % bpp)));
    for (int32_t y = y1; y <= y2; y++) {
        uint8_t* d = row_at(bits, pitch, x1, y, bpp);
        if (bpp == 3) {
            // Four pixels at a time from a 12-byte pattern.
            int32_t c = 0;
            for (; c + 4 <= n; c += 4, d += 12)
                std::memcpy(d, pattern, 12);
            // With 10 pixels the loop writes 8 and this copies the last 2, 6 bytes.
            std::memcpy(d, pattern, size_t(n - c) * 3);
        } else {
            // Two 2-byte pixels or one 4-byte pixel per 32-bit store.
            uint32_t word = bpp == 2 ? (value & 0xFFFF) * 0x10001u : value;
            int32_t bytes = n * bpp;
            int32_t b = 0;
            for (; b + 4 <= bytes; b += 4)
                std::memcpy(d + b, &word, 4);
            if (b < bytes)
                std::memcpy(d + b, &word, 2);
        }
    }
}

void blit_keyed16(void* bits, int32_t pitch, int32_t x, int32_t y, const void* image,
                  const uint16_t* table)
{
    keyed(bits, pitch, x, y, image, 2,
          [table](uint8_t* d, uint8_t i) { std::memcpy(d, &table[i], 2); });
}

void blit_keyed24(void* bits, int32_t pitch, int32_t x, int32_t y, const void* image,
                  const uint32_t* table)
{
    // Exactly three bytes are stored, as a 32-bit store would spill into the next pixel.
    keyed(bits, pitch, x, y, image, 3, [table](uint8_t* d, uint8_t i) {
        uint32_t v = table[i];
        d[0] = uint8_t(v);
        d[1] = uint8_t(v >> 8);
        d[2] = uint8_t(v >> 16);
    });
}

void blit_keyed32(void* bits, int32_t pitch, int32_t x, int32_t y, const void* image,
                  const uint32_t* table)
{
    keyed(bits, pitch, x, y, image, 4,
          [table](uint8_t* d, uint8_t i) { std::memcpy(d, &table[i], 4); });
}

// Both bit values write a pixel, so nothing shows through. Bits run on across rows: at width 10
// the second row starts at bit 2 of byte 1.
void blit_mask2_16(void* bits, int32_t pitch, int32_t x, int32_t y, const void* mask,
                   uint16_t set_value, uint16_t clear_value)
{
    int32_t w, h;
    image_size(mask, w, h);
    const uint8_t* src = static_cast<const uint8_t*>(mask) + 4;
    uint32_t bit = 0; // never realigned at row ends
    for (int32_t r = 0; r < h; r++) {
        uint8_t* d = row_at(bits, pitch, x, y + r, 2);
        for (int32_t c = 0; c < w; c++, d += 2, bit++) {
            uint16_t v = (src[bit >> 3] >> (bit & 7)) & 1 ? set_value : clear_value;
            std::memcpy(d, &v, 2);
        }
    }
}

// Walks the stream from its start, so the cost grows with the pixel's position. At width 10, pixel
// (3, 1) is number 13: a run F8 0C takes 12, code 05 one more, and the next code is the answer.
uint32_t rle_pixel(const void* image, uint32_t size, int32_t x, int32_t y)
{
    if (size < 4)
        return 0xFF;
    int32_t w, h;
    image_size(image, w, h);
    const uint8_t* p = static_cast<const uint8_t*>(image) + 4;
    // size counts from the start of the image, header included.
    const uint8_t* end = static_cast<const uint8_t*>(image) + size;
    // Skip y * width + x pixels; a run longer than the rest stays current.
    int64_t left = int64_t(y) * w + x;
    while (p < end) {
        uint32_t code = *p;
        int64_t len = 1;
        // A run whose count byte is cut off has length zero, and the step of two then ends the
        // walk.
        if (code == 0xF8)
            len = p + 1 < end ? p[1] : 0;
        else if (code >= 0xF9)
            len = 256 - code;
        if (left < len)
            return code >= 0xF8 ? 0xFF : code;
        left -= len;
        p += code == 0xF8 ? 2 : 1;
    }
    return 0xFF;
}
