// What the pack tool's writer tests share: a written file's bytes, a pixel
// of a written TGA and a writer command run on its words.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace writer_run {

inline std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pixel (x, y) of a 32-bit top-left TGA as ARGB.
inline uint32_t pixel(const std::string& tga, int x, int y)
{
    const int w = uint8_t(tga[12]) | uint8_t(tga[13]) << 8;
    const size_t at = 18 + (size_t(y) * size_t(w) + size_t(x)) * 4;
    return uint32_t(uint8_t(tga[at + 3])) << 24 | uint32_t(uint8_t(tga[at + 2])) << 16 |
           uint32_t(uint8_t(tga[at + 1])) << 8 | uint8_t(tga[at]);
}

// The command's argc and argv made from the words.
inline int run(int (*command)(int, char**), const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    return command(int(argv.size()), argv.data());
}

} // namespace writer_run
