// Small image files for tests, built byte by byte: TGA, 24-bit BMP, DDS
// headers and DXT1 chains, and JPEG through the library. The bytes are kept
// in a std::string; as_bytes gives them as a byte vector.
#pragma once

#include "d3dx9/JpegWrite.h"

#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace image_files {

inline void put16(std::string& b, uint32_t v)
{
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
}

inline void put32(std::string& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

inline std::vector<uint8_t> as_bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The 18 bytes before a TGA's pixels: image type, size, bits per pixel and
// descriptor (0x20: rows top-down; the low bits count the alpha bits), and
// a colour map of map_len entries of map_bits each.
inline std::string tga_header(int type, int w, int h, int bits, int desc, int map_len = 0,
                              int map_bits = 0)
{
    std::string b = {0, static_cast<char>(map_len ? 1 : 0), static_cast<char>(type)};
    put16(b, 0);
    put16(b, static_cast<uint32_t>(map_len));
    b.push_back(static_cast<char>(map_bits));
    put16(b, 0);
    put16(b, 0);
    put16(b, static_cast<uint32_t>(w));
    put16(b, static_cast<uint32_t>(h));
    b.push_back(static_cast<char>(bits));
    b.push_back(static_cast<char>(desc));
    return b;
}

// A w x h true-colour TGA, top-down, 32 bits (with alpha) or 24; texel (x, y)
// is argb(x, y).
template <std::invocable<int, int> Argb> std::string tga(int w, int h, int bits, Argb argb)
{
    std::string b = tga_header(2, w, h, bits, bits == 32 ? 0x28 : 0x20);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = argb(x, y);
            for (int i = 0; i < bits / 8; ++i)
                b.push_back(static_cast<char>(c >> (8 * i)));
        }
    return b;
}

// Every texel red 30, green 20, blue 10, alpha a.
inline std::string tga(int w, int h, int bits = 32, uint8_t a = 0xFF)
{
    return tga(w, h, bits, [a](int, int) { return uint32_t(a) << 24 | 0x1E140Au; });
}

// A w x h 24-bit BMP; texel (x, y), counted from the top, is argb(x, y)
// without its alpha. The file keeps its rows bottom-up, each padded to 4 bytes.
template <class Argb> std::string bmp24(int w, int h, Argb argb)
{
    const uint32_t row = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    const uint32_t data = row * static_cast<uint32_t>(h);
    std::string b = "BM";
    put32(b, 54 + data);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(w));
    put32(b, static_cast<uint32_t>(h));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0); // no compression
    put32(b, data);
    for (int i = 0; i < 4; ++i)
        put32(b, 0);
    for (int y = h; y-- > 0;) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = argb(x, y);
            b += {static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16)};
        }
        b.append(row - static_cast<uint32_t>(w) * 3, '\0');
    }
    return b;
}

// The fields of a DDS header that the tests vary.
struct DdsHeader
{
    uint32_t width = 4, height = 4;
    uint32_t mips = 0;
    uint32_t flags = 0x1007; // caps, height, width and pixel format given
    uint32_t pf_flags = 0, fourcc = 0, bits = 0;
    uint32_t masks[4] = {}; // red, green, blue, alpha
    uint32_t caps = 0x1000, caps2 = 0;
};

// The 128 bytes before the data of a DDS file.
inline std::string dds_header(const DdsHeader& d)
{
    std::string b = "DDS ";
    put32(b, 124);
    put32(b, d.flags);
    put32(b, d.height);
    put32(b, d.width);
    put32(b, 0);
    put32(b, 0);
    put32(b, d.mips); // byte 28
    for (int i = 0; i < 11; ++i)
        put32(b, 0);
    put32(b, 32);
    put32(b, d.pf_flags);
    put32(b, d.fourcc);
    put32(b, d.bits);
    for (uint32_t m : d.masks)
        put32(b, m);
    put32(b, d.caps);
    put32(b, d.caps2);
    for (int i = 0; i < 3; ++i)
        put32(b, 0);
    return b;
}

// A square DDS header with a pixel format's flags, code, bit count and masks
// as given, and the flags of a mip chain when mips is more than 1.
inline std::string dds_header(uint32_t side, uint32_t mips, uint32_t pf_flags, uint32_t fourcc,
                              uint32_t bits, uint32_t r, uint32_t g, uint32_t bl, uint32_t a)
{
    DdsHeader d;
    d.width = d.height = side;
    d.mips = mips;
    d.flags = 0x1007 | (mips ? 0x20000 : 0);
    d.pf_flags = pf_flags;
    d.fourcc = fourcc;
    d.bits = bits;
    d.masks[0] = r;
    d.masks[1] = g;
    d.masks[2] = bl;
    d.masks[3] = a;
    d.caps = 0x1000 | (mips > 1 ? 0x400008 : 0);
    return dds_header(d);
}

constexpr uint32_t dxt1_code = 0x31545844;

// A DXT1 square with mips stored levels (0: the header says none, one level
// stored); the blocks hold the bytes 0, 1, 2, ...
inline std::string dds_dxt1(uint32_t side, uint32_t mips)
{
    std::string b = dds_header(side, mips, 4, dxt1_code, 0, 0, 0, 0, 0);
    size_t payload = 0;
    for (uint32_t l = 0, s = side; l<(mips ? mips : 1); ++l, s = s> 1 ? s / 2 : 1)
        payload += static_cast<size_t>((s + 3) / 4) * ((s + 3) / 4) * 8;
    for (size_t i = 0; i < payload; ++i)
        b.push_back(static_cast<char>(i));
    return b;
}

// A w x h JPEG of one colour.
inline std::string jpeg(int w, int h, uint32_t rgb = 0x808080, int quality = 75)
{
    plat::JpegImage image;
    image.width = static_cast<uint32_t>(w);
    image.height = static_cast<uint32_t>(h);
    image.quality = quality;
    struct Colour
    {
        uint32_t rgb;
        uint32_t width;
    } colour{rgb, image.width};
    image.context = &colour;
    image.fill = [](uint32_t, uint8_t* row, void* context) {
        const auto* c = static_cast<const Colour*>(context);
        for (uint32_t x = 0; x < c->width; ++x) {
            row[x * 3] = static_cast<uint8_t>(c->rgb >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(c->rgb >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(c->rgb);
        }
    };
    std::vector<uint8_t> out;
    plat::jpeg_write_memory(out, image);
    return std::string(out.begin(), out.end());
}

} // namespace image_files
