// The PCM block of a RIFF WAVE image: a "fmt " chunk of format 1 with 1 or
// 2 channels of 8 or 16 bits, and a "data" chunk. Every size is checked
// against the image; anything else is not usable and gives false.
#pragma once

#include <cstdint>
#include <vector>

struct WavImage
{
    const uint8_t* data = nullptr; // inside the image
    uint32_t size = 0;             // whole sample frames only
    int32_t channels = 0;
    int32_t frequency = 0;
    int32_t bits = 0;

    bool parse(const void* image, uint32_t image_size);
    // Reads a WAV file whole into image and parses it; data points into image.
    bool load_file(const char* path, std::vector<uint8_t>& image);
    // Bytes of one second.
    uint32_t bytes_per_second() const
    {
        return uint32_t(frequency) * uint32_t(channels) * uint32_t(bits / 8);
    }

private:
    bool read(const void* image, uint32_t image_size);
};
