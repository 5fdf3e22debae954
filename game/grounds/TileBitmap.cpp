/*
 * Turns a BMP held in memory into a grid of cell kinds, passing each pixel's colour through the
 * caller's function. The size, format and row checks all come before the first pixel is read, so a
 * refusal leaves the output alone and only fills the error text.
 */
#include "grounds/TileBitmap.h"

#include <cstdio>
#include <vector>

namespace tile_bitmap {

namespace {

// Bytes come lowest first: 54 0 0 0 gives 54. The top byte is widened to unsigned before its
// shift, as a value from 128 up would not fit a signed int.
uint32_t le32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string named(const char* format, const char* member)
{
    char text[512];
    std::snprintf(text, sizeof text, format, member ? member : "");
    return text;
}

} // namespace

bool decode(const uint8_t* data, size_t size, int32_t side, ColourKind kind_of, uint8_t* kinds,
            const char* member, std::string& error)
{
    constexpr size_t headers = 54;
    if (!data || size < headers) {
        error = named("The item bitmap %s is shorter than its headers.", member);
        return false;
    }
    const uint8_t* info = data + 14;
    const uint32_t pixels_at = le32(data + 10);
    const auto width = static_cast<int32_t>(le32(info + 4));
    const auto height = static_cast<int32_t>(le32(info + 8));
    const uint16_t bits = static_cast<uint16_t>(info[14] | (info[15] << 8));
    if (bits != 24) {
        error = named("The item bitmap %s is not in 24bits format", member);
        return false;
    }
    if (le32(info + 16) != 0) {
        error = named("The item bitmap %s must be in uncompressed format.", member);
        return false;
    }
    // A negative height, which marks a BMP stored from the top down, is refused here as well.
    if (width != side || height != side) {
        // The doubled percent sign survives this pass, leaving a %s for named to fill with the
        // member.
        char format[128];
        std::snprintf(format, sizeof format, "The item bitmap %%s must be %d x %d pixels.", side,
                      side);
        error = named(format, member);
        return false;
    }
    // BMP rows are padded to a multiple of 4 bytes: 10 pixels take 30 bytes, stored as 32.
    const size_t row_size = (static_cast<size_t>(side) * 3 + 3) / 4 * 4;
    // The first test keeps the unsigned subtraction from wrapping when the offset lies beyond the
    // data.
    if (pixels_at > size || size - pixels_at < row_size * static_cast<size_t>(side)) {
        error = named("The item bitmap %s is shorter than its pixel rows.", member);
        return false;
    }
    for (int32_t r = 0; r < side; ++r) {
        const uint8_t* line = data + pixels_at + static_cast<size_t>(r) * row_size;
        for (int32_t c = 0; c < side; ++c) {
            const uint8_t* p = line + 3 * c;
            // Pixels are stored blue, green, red.
            kinds[r * side + c] = kind_of((uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]);
        }
    }
    return true;
}

} // namespace tile_bitmap
