/*
 * Allocates an image as one block, sized by the type's own size_for, and writes only its header. A
 * side of zero is allowed and gives a bare header.
 */
#include "ilib/RawBitmap.h"

#include "ilib/Mem.h"

namespace {
// A negative side would give a block too small for its own header.
template <typename T> T* create_block(int16_t width, int16_t height)
{
    if (width < 0 || height < 0)
        return nullptr;
    T* b = static_cast<T*>(MEM_GET(T::size_for(width, height)));
    b->init(width, height);
    return b;
}
} // namespace

template <typename Pixel, int Bytes>
RawBitmap<Pixel, Bytes>* RawBitmap<Pixel, Bytes>::create(int16_t width, int16_t height)
{
    return create_block<RawBitmap>(width, height);
}

Bitmap1* Bitmap1::create(int16_t width, int16_t height)
{
    return create_block<Bitmap1>(width, height);
}

// These match the extern declarations in the header; another pixel format needs both.
template class RawBitmap<uint8_t, 1>;
template class RawBitmap<uint16_t, 2>;
template class RawBitmap<uint8_t, 3>;
template class RawBitmap<uint32_t, 4>;
