// The pack's plain textures as 32-bit uncompressed TGA (top-left origin;
// blue, green, red, alpha a pixel): a two-colour checker of 8-pixel
// squares, and a gradient from the top row's colour to the bottom row's.
#pragma once

#include <string>

namespace mkpack {

struct Rgb
{
    int r = 0, g = 0, b = 0;
    int a = 255; // opaque unless a texture says otherwise
};

inline std::string tga_header(int width, int height)
{
    std::string out(18, '\0');
    out[2] = 2;
    out[12] = char(width & 0xFF);
    out[13] = char(width >> 8);
    out[14] = char(height & 0xFF);
    out[15] = char(height >> 8);
    out[16] = 32;
    out[17] = 0x28;
    return out;
}

inline void tga_pixel(std::string& out, const Rgb& c)
{
    out += char(c.b);
    out += char(c.g);
    out += char(c.r);
    out += char(c.a);
}

inline std::string tga_checker(int width, int height, const Rgb& a, const Rgb& b)
{
    std::string out = tga_header(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            tga_pixel(out, ((x / 8 + y / 8) % 2) ? b : a);
        }
    }
    return out;
}

inline std::string tga_gradient(int width, int height, const Rgb& top, const Rgb& bottom)
{
    std::string out = tga_header(width, height);
    for (int y = 0; y < height; ++y) {
        const int d = height > 1 ? height - 1 : 1;
        const Rgb c{top.r + (bottom.r - top.r) * y / d, top.g + (bottom.g - top.g) * y / d,
                    top.b + (bottom.b - top.b) * y / d};
        for (int x = 0; x < width; ++x) {
            tga_pixel(out, c);
        }
    }
    return out;
}

} // namespace mkpack
