// Baseline JPEG compression of 8-bit RGB rows through libjpeg, to a file or
// to memory, for every JPEG writer of the program. A library error never
// ends the program: the call returns false with the library's message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace plat {

// Fills row y (width x 3 bytes of R, G, B).
using JpegRowFill = void (*)(uint32_t y, uint8_t* row, void* context);

struct JpegImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    int quality = 75;
    JpegRowFill fill = nullptr;
    void* context = nullptr;
};

// error (when given) receives the library's message on failure.
bool jpeg_write_file(FILE* file, const JpegImage& image, char* error = nullptr,
                     size_t error_size = 0);
bool jpeg_write_memory(std::vector<uint8_t>& out, const JpegImage& image, char* error = nullptr,
                       size_t error_size = 0);

} // namespace plat
