// Uncompressed images as plain memory blocks: a 4-byte header (width and
// height, signed 16-bit, little-endian) followed by the pixels row by row,
// row 0 first, with no padding. The block is the image, so it can be written
// to a file or kept in an archive as it is. Coordinates are not range-checked.
#pragma once

#include <cstdint>

template <typename Pixel, int Bytes> class RawBitmap
{
public:
    void init(int16_t width, int16_t height)
    {
        width_ = width;
        height_ = height;
    }
    uint32_t size() const { return size_for(width_, height_); }
    static uint32_t size_for(int16_t width, int16_t height)
    {
        return static_cast<uint32_t>(int64_t(width) * height * Bytes + header_size);
    }
    // A block from Mem::get (pixels 0xEE until written) with its header
    // written; the caller frees it with Mem::del. Null for a negative size.
    static RawBitmap* create(int16_t width, int16_t height);
    int16_t width() const { return width_; }
    int32_t row_bytes() const { return int32_t(width_) * Bytes; }
    Pixel* pixel(int16_t x, int16_t y)
    {
        uint8_t* base = reinterpret_cast<uint8_t*>(this) + header_size;
        return reinterpret_cast<Pixel*>(base + (int64_t(y) * width_ + x) * Bytes);
    }

    static constexpr int header_size = 4;

private:
    int16_t width_;
    int16_t height_;
};

using Bitmap8 = RawBitmap<uint8_t, 1>;
using Bitmap16 = RawBitmap<uint16_t, 2>;
using Bitmap24 = RawBitmap<uint8_t, 3>;
using Bitmap32 = RawBitmap<uint32_t, 4>;

static_assert(sizeof(Bitmap8) == 4 && sizeof(Bitmap32) == 4, "the header is the object");

// A 1-bit mask: the same header, then width x height bits rounded up to bytes.
class Bitmap1
{
public:
    void init(int16_t width, int16_t height)
    {
        width_ = width;
        height_ = height;
    }
    uint32_t size() const { return size_for(width_, height_); }
    static uint32_t size_for(int16_t width, int16_t height)
    {
        return static_cast<uint32_t>((int64_t(width) * height + 7) / 8 + header_size);
    }
    static Bitmap1* create(int16_t width, int16_t height);

    static constexpr int header_size = 4;

private:
    int16_t width_;
    int16_t height_;
};

static_assert(sizeof(Bitmap1) == 4, "the header is the object");

extern template class RawBitmap<uint8_t, 1>;
extern template class RawBitmap<uint16_t, 2>;
extern template class RawBitmap<uint8_t, 3>;
extern template class RawBitmap<uint32_t, 4>;
