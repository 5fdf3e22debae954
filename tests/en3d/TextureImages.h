// Small image files for the texture tests, built byte by byte: TGA, DDS
// (DXT1 with stored levels, or a bare header with a chosen pixel format)
// and JPEG through the library.
#pragma once

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace texture_images {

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

// w x h TGA, top-down: 32 bits with alpha a, or 24 bits.
inline std::string tga(int w, int h, int bits = 32, uint8_t a = 0xFF)
{
    std::string b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(b, static_cast<uint32_t>(w));
    put16(b, static_cast<uint32_t>(h));
    b.push_back(static_cast<char>(bits));
    b.push_back(static_cast<char>(bits == 32 ? 0x28 : 0x20));
    for (int i = 0; i < w * h; ++i) {
        b += std::string{10, 20, 30};
        if (bits == 32)
            b.push_back(static_cast<char>(a));
    }
    return b;
}

// The 128 bytes before the data of a DDS file; the pixel format's flags,
// code, bit count and masks as given.
inline std::string dds_header(uint32_t side, uint32_t mips, uint32_t pf_flags, uint32_t fourcc,
                              uint32_t bits, uint32_t r, uint32_t g, uint32_t bl, uint32_t a)
{
    std::string b = "DDS ";
    put32(b, 124);
    put32(b, 0x1007 | (mips ? 0x20000 : 0));
    put32(b, side);
    put32(b, side);
    put32(b, 0);
    put32(b, 0);
    put32(b, mips); // byte 28
    for (int i = 0; i < 11; ++i)
        put32(b, 0);
    put32(b, 32);
    put32(b, pf_flags);
    put32(b, fourcc);
    for (uint32_t v : {bits, r, g, bl, a})
        put32(b, v);
    put32(b, 0x1000 | (mips > 1 ? 0x400008 : 0));
    for (int i = 0; i < 4; ++i)
        put32(b, 0);
    return b;
}

constexpr uint32_t dxt1_code = 0x31545844;

// A DXT1 square with mips stored levels (0: the header says none, one level stored).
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

inline std::string jpeg(int w, int h)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long mem_size = 0;
    jpeg_mem_dest(&c, &mem, &mem_size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3, 128);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<const char*>(mem), mem_size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

} // namespace texture_images
