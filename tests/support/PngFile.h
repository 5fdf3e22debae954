// Writes a picture read back from a device as a PNG file (8-bit RGB, the
// image data in stored deflate blocks), so that a test's pictures open in any
// viewer without a compression library.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace png_file {

// The test build keeps its own code at -O0, so these loops work on plain
// pointers and tables rather than on a vector per byte.
inline uint32_t crc32(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu)
{
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t v = i;
            for (int k = 0; k < 8; ++k)
                v = (v >> 1) ^ (0xEDB88320u & (0u - (v & 1u)));
            t[i] = v;
        }
        return t;
    }();
    const uint32_t* t = table.data();
    for (const uint8_t* end = p + n; p != end; ++p)
        c = t[(c ^ *p) & 0xFFu] ^ (c >> 8);
    return c;
}

inline void put32(std::vector<uint8_t>& out, uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

inline void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

// argb: width x height pixels, 0xAARRGGBB, top row first. False when the file
// cannot be written.
inline bool write(const std::string& path, uint32_t width, uint32_t height,
                  const std::vector<uint32_t>& argb)
{
    if (argb.size() < size_t(width) * height)
        return false;
    const size_t row = 1 + 3 * size_t(width);
    std::vector<uint8_t> raw(size_t(height) * row);
    uint8_t* r = raw.data();
    const uint32_t* px = argb.data();
    for (uint32_t y = 0; y < height; ++y) {
        *r++ = 0; // no filter
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = *px++;
            r[0] = uint8_t(c >> 16);
            r[1] = uint8_t(c >> 8);
            r[2] = uint8_t(c);
            r += 3;
        }
    }
    // Adler-32, the modulo taken once every 5552 bytes, where the sums
    // cannot yet overflow.
    uint32_t a = 1, b = 0;
    for (size_t at = 0; at < raw.size();) {
        const size_t n = std::min<size_t>(raw.size() - at, 5552);
        for (const uint8_t *v = raw.data() + at, *end = v + n; v != end; ++v) {
            a += *v;
            b += a;
        }
        a %= 65521u;
        b %= 65521u;
        at += n;
    }
    const size_t blocks = std::max<size_t>(1, (raw.size() + 65534) / 65535);
    std::vector<uint8_t> z(2 + blocks * 5 + raw.size());
    uint8_t* o = z.data();
    *o++ = 0x78;
    *o++ = 0x01;
    for (size_t at = 0, i = 0; i < blocks; ++i) {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        *o++ = i + 1 == blocks ? 1 : 0;
        *o++ = uint8_t(n);
        *o++ = uint8_t(n >> 8);
        *o++ = uint8_t(~n);
        *o++ = uint8_t(~n >> 8);
        if (n)
            std::memcpy(o, raw.data() + at, n);
        o += n;
        at += n;
    }
    put32(z, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(f);
}

} // namespace png_file
