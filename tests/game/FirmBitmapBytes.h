// A 24-bit bottom-up bitmap file of rows of '#' (white) and '.' (black),
// the first row first in the file, as the footprint bitmaps are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline std::string firm_bitmap_bytes(const std::vector<std::string>& rows)
{
    const int32_t w = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    const int32_t h = static_cast<int32_t>(rows.size());
    const int32_t row_size = (w * 3 + 3) / 4 * 4;
    std::string b(54 + static_cast<size_t>(row_size * h), '\0');
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = static_cast<char>(v >> (8 * i));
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
        for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                b[54 + y * row_size + 3 * x + c] = rows[y][x] == '#' ? '\xFF' : '\0';
    return b;
}
