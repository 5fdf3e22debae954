// A 24-bit bottom-up floor bitmap from rows of cell letters, the first row
// first in the file (grid row 0): '.' open floor (white), '#' wall (blue),
// ' ' void (black), 'r' obstacle (red), 'm' kept clear (magenta), 'y' ledge
// (yellow), '0'..'7' window styles (green 0x00FF00..07), '?' a colour that
// makes no kind (grey).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline uint32_t floor_bitmap_colour(char c)
{
    switch (c) {
    case '#':
        return 0x0000FF;
    case ' ':
        return 0x000000;
    case 'r':
        return 0xFF0000;
    case 'm':
        return 0xFF00FF;
    case 'y':
        return 0xFFFF00;
    case '?':
        return 0x808080;
    default:
        if (c >= '0' && c <= '7')
            return 0x00FF00u + static_cast<uint32_t>(c - '0');
        return 0xFFFFFF;
    }
}

inline std::string floor_bitmap_bytes(const std::vector<std::string>& rows)
{
    const int32_t w = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    const int32_t h = static_cast<int32_t>(rows.size());
    const int32_t stride = (w * 3 + 3) / 4 * 4;
    std::string b(54 + static_cast<size_t>(stride) * static_cast<size_t>(h), '\0');
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<uint32_t>(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c =
                floor_bitmap_colour(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
            const size_t at = 54 + static_cast<size_t>(y) * static_cast<size_t>(stride) +
                              3 * static_cast<size_t>(x);
            b[at] = static_cast<char>(c & 0xFF);
            b[at + 1] = static_cast<char>((c >> 8) & 0xFF);
            b[at + 2] = static_cast<char>((c >> 16) & 0xFF);
        }
    return b;
}
