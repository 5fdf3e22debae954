/*
 * Finds the sample data in a WAV image by walking its chunks, without copying it. load_file reads
 * a file into the caller's vector and passes it to parse, which clears the fields, lets read fill
 * them and clears them again on failure. The result points into the image, so the image must
 * outlive it unchanged.
 */
#include "ensound/WavImage.h"

#include "ilib/File.h"
#include "ilib/Misc.h"

#include <cstring>

namespace {
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
} // namespace

bool WavImage::parse(const void* image, uint32_t image_size)
{
    *this = WavImage{};
    if (read(image, image_size))
        return true;
    *this = WavImage{}; // nothing half-read stays
    return false;
}

bool WavImage::read(const void* image, uint32_t image_size)
{
    const auto* p = static_cast<const uint8_t*>(image);
    if (!p || image_size < 12 || std::memcmp(p, "RIFF", 4) != 0 ||
        std::memcmp(p + 8, "WAVE", 4) != 0)
        return false;
    // The RIFF size may claim less or more than there is; the image bounds.
    const uint32_t end = image_size;
    bool have_format = false;
    uint32_t at = 12;
    // at never passes end, so the subtraction cannot wrap, and 8 remaining bytes guarantee a whole
    // chunk header.
    while (end - at >= 8) {
        const uint32_t chunk = le32(p + at + 4);
        const uint32_t body = at + 8;
        // Compared by subtraction, because body + chunk could overflow for a huge claimed size.
        if (chunk > end - body)
            return false; // a chunk past the image
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            if (chunk < 16 || le16(p + body) != 1)
                return false; // not PCM
            channels = le16(p + body + 2);
            // A rate of 2^31 or more turns negative here and is refused below.
            frequency = int32_t(le32(p + body + 4));
            bits = le16(p + body + 14);
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || frequency <= 0 ||
                frequency > 384000)
                return false;
            have_format = true;
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            if (!have_format)
                return false;
            const uint32_t frame = uint32_t(channels) * uint32_t(bits / 8);
            data = p + body;
            // Drops an incomplete last frame: with 4-byte stereo 16-bit frames, 1002 bytes become
            // 1000. Less than one frame leaves 0 and fails.
            size = chunk - chunk % frame;
            return size > 0;
        }
        // Chunks are padded to even sizes.
        const uint32_t step = chunk + (chunk & 1);
        if (step > end - body)
            break;
        at = body + step;
    }
    return false;
}

bool WavImage::load_file(const char* path, std::vector<uint8_t>& image)
{
    *this = WavImage{};
    image.clear();
    if (!path || !Misc::file_exists(path))
        return false;
    File file;
    file.open(path, 0, 0);
    const int32_t bytes = file.size();
    if (bytes <= 0)
        return false;
    image.resize(static_cast<size_t>(bytes));
    if (!file.read(image.data(), bytes)) {
        image.clear();
        return false;
    }
    // If parsing fails, the fields are reset but image keeps the bytes read.
    return parse(image.data(), uint32_t(bytes));
}
