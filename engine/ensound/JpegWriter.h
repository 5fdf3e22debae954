// Saves a 2D drawing buffer as a baseline JPEG file (quality 80), with the
// display's gamma ramp applied, so the picture shows the colours as the
// screen does. A library error shows an error box and leaves no file.
#pragma once

#include <cstdint>

class VgaBuf;

class JpegWriter
{
public:
    static constexpr int quality = 80;

    // 1 written; 0 when the file cannot be created or the library failed.
    int save(const char* file_name, VgaBuf* buffer);
};

extern JpegWriter jpeg_writer;
