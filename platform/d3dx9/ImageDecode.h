// Image files decoded into the texel layout a texture stores: DDS as the file
// holds it (block-compressed data stays compressed), TGA, BMP and JPEG as
// 32-bit A8R8G8B8/X8R8G8B8 texels, or A1R5G5B5 where a TGA holds a one-bit
// alpha. Every decoder checks its input against the data it has: a file that
// is truncated or lies about its size fails with a reason, never reads past
// its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Larger images are refused: the textures of the game's era stopped there,
// and a lying header must not make us allocate gigabytes.
constexpr int max_image_side = 4096;

enum class ImageKind
{
    unknown,
    dds,
    tga,
    bmp,
    jpeg,
    png
};

struct DecodedImage
{
    uint32_t format = 0; // the D3DFORMAT of `data`
    int width = 0;
    int height = 0;
    int levels = 0; // stored mip levels of each face
    int faces = 0;  // 1, or 6 for a cube (+X, -X, +Y, -Y, +Z, -Z)
    std::vector<uint8_t> data;

    // Faces follow each other, each with its levels from the largest down.
    size_t level_offset(int face, int level) const;
    size_t level_size(int level) const;
    int level_width(int level) const;
    int level_height(int level) const;
    uint8_t* level_data(int face, int level) { return data.data() + level_offset(face, level); }
    const uint8_t* level_data(int face, int level) const
    {
        return data.data() + level_offset(face, level);
    }
};

// What a block of image data is, from its first bytes. TGA has no magic:
// anything unrecognised is tried as TGA.
ImageKind image_kind(const uint8_t* data, size_t size);

// Decodes any supported kind. On failure `error` says why.
bool decode_image(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);

bool decode_dds(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
bool decode_tga(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
bool decode_bmp(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
bool decode_jpeg(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);

// Bytes of one level of a format; block formats count whole 4 x 4 blocks,
// at least one per axis. 0 for a format we do not store.
size_t format_level_size(uint32_t format, int width, int height);
// Bytes of one row of texels (of block rows for block formats).
size_t format_pitch(uint32_t format, int width);
int format_bytes_per_texel(uint32_t format); // 0 for block formats
bool format_is_block(uint32_t format);

} // namespace plat
