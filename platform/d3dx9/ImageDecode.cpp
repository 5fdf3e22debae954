/*
 * Decodes image files held in memory into a DecodedImage: a Direct3D texel format, the sizes, the
 * level and face counts, and one packed block of texels. decode_image picks a decoder by the
 * leading bytes; each decoder checks the header and the data length before it reads pixels, and
 * reports failure through the error string and a false return. DDS data keeps its stored levels
 * and faces, while the other kinds go through start_plain and yield one face with one level, top
 * row first. BMP pixels come from a local run-length decoder or from stb_image, JPEG pixels from
 * libjpeg. A false return can leave the output partly filled, so its contents count only after
 * true.
 */
#include "d3dx9/ImageDecode.h"

#include "d3d9/D3D9.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <stb_image.h>

namespace plat {

namespace {

// Builds the value byte by byte, so it needs no alignment and does not depend on the host's byte
// order: 34 12 in hex reads as 0x1234. The caller checks the bounds.
uint16_t rd16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t rd32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Returns false so that a decoder can set the message and leave in one return statement.
bool fail(std::string& error, const char* why)
{
    error = why;
    return false;
}

// Keeps later size arithmetic small. It also catches unsigned header fields cast to int: values
// above 0x7FFFFFFF arrive here negative.
bool side_ok(int w, int h)
{
    return w > 0 && h > 0 && w <= max_image_side && h <= max_image_side;
}

// A 32-bit A8R8G8B8 texel is little-endian in memory, hence blue first and alpha last.
void put_argb(uint8_t* p, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = a;
}

// Images other than DDS: one face, one level.
void start_plain(DecodedImage& out, uint32_t format, int w, int h)
{
    out.format = format;
    out.width = w;
    out.height = h;
    out.levels = 1;
    out.faces = 1;
    out.data.assign(format_level_size(format, w, h), 0);
}

} // namespace

// The device interface's format arithmetic, in the decoder's terms.
bool format_is_block(uint32_t format)
{
    return d3d9_format_is_dxt(D3DFORMAT(format));
}

int format_bytes_per_texel(uint32_t format)
{
    return int(d3d9_texel_bytes(D3DFORMAT(format)));
}

// Widths below 1 count as 1, so callers may pass a plain shifted level size.
size_t format_pitch(uint32_t format, int width)
{
    return d3d9_format_pitch(D3DFORMAT(format), uint32_t(width < 1 ? 1 : width));
}

size_t format_level_size(uint32_t format, int width, int height)
{
    return d3d9_format_level_size(D3DFORMAT(format), uint32_t(width < 1 ? 1 : width),
                                  uint32_t(height < 1 ? 1 : height));
}

// Sides halve per level and stop at 1: an 8 x 2 image has a level 2 of 2 x 1, not 2 x 0.
int DecodedImage::level_width(int level) const
{
    return width >> level > 0 ? width >> level : 1;
}
int DecodedImage::level_height(int level) const
{
    return height >> level > 0 ? height >> level : 1;
}
size_t DecodedImage::level_size(int level) const
{
    return format_level_size(format, level_width(level), level_height(level));
}

// Faces lie one after another, each with its full chain of levels. For 4 x 4 32-bit texels with 3
// levels a face takes 64 + 16 + 4 = 84 bytes, so face 2, level 1 starts at 168 + 64 = 232. Passing
// face = faces and level = 0 gives the size of the whole block.
size_t DecodedImage::level_offset(int face, int level) const
{
    size_t face_size = 0;
    for (int l = 0; l < levels; l++)
        face_size += level_size(l);
    size_t off = face_size * size_t(face);
    for (int l = 0; l < level; l++)
        off += level_size(l);
    return off;
}

// TGA has no signature at its start, so it is the answer for whatever matches nothing else, even
// for empty data; decode_tga then does the refusing.
ImageKind image_kind(const uint8_t* data, size_t size)
{
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0)
        return ImageKind::dds;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return ImageKind::bmp;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return ImageKind::jpeg;
    if (size >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
        return ImageKind::png;
    return ImageKind::tga;
}

bool decode_image(const uint8_t* data, size_t size, DecodedImage& out, std::string& error)
{
    switch (image_kind(data, size)) {
    case ImageKind::dds:
        return decode_dds(data, size, out, error);
    case ImageKind::bmp:
        return decode_bmp(data, size, out, error);
    case ImageKind::jpeg:
        return decode_jpeg(data, size, out, error);
    // Recognised only to give a clear message; otherwise such a file would be tried as TGA.
    case ImageKind::png:
        return fail(error, "PNG images are not supported");
    default:
        return decode_tga(data, size, out, error);
    }
}

// ---- DDS ----

namespace {

constexpr uint32_t ddpf_alphapixels = 0x1;
constexpr uint32_t ddpf_alpha = 0x2;
constexpr uint32_t ddpf_fourcc = 0x4;
constexpr uint32_t ddpf_rgb = 0x40;
constexpr uint32_t ddpf_luminance = 0x20000;
constexpr uint32_t ddscaps2_cubemap = 0x200;
// Bits 10 to 15, one for each cube face.
constexpr uint32_t ddscaps2_all_faces = 0xFC00;

// One uncompressed layout: texel size in bits, the channel masks that must match exactly, and the
// format they stand for. A zero alpha mask is part of the match and selects the variants without
// alpha.
struct DdsMasks
{
    uint32_t bits, r, g, b, a;
    uint32_t format;
};

// The uncompressed layouts a texture keeps as they are.
constexpr DdsMasks dds_layouts[] = {
    {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, D3DFMT_A8R8G8B8},
    {32, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_X8R8G8B8},
    {16, 0xF800, 0x7E0, 0x1F, 0, D3DFMT_R5G6B5},
    {16, 0x7C00, 0x3E0, 0x1F, 0x8000, D3DFMT_A1R5G5B5},
    {16, 0x7C00, 0x3E0, 0x1F, 0, D3DFMT_X1R5G5B5},
    {16, 0xF00, 0xF0, 0xF, 0xF000, D3DFMT_A4R4G4B4},
    {16, 0xF00, 0xF0, 0xF, 0, D3DFMT_X4R4G4B4},
    {8, 0, 0, 0, 0xFF, D3DFMT_A8},
};

} // namespace

bool decode_dds(const uint8_t* data, size_t size, DecodedImage& out, std::string& error)
{
    // The data before the texels is the 4-byte signature plus a 124-byte header, 128 in all. The
    // second test value is the header's own size field.
    if (size < 128 || std::memcmp(data, "DDS ", 4) != 0 || rd32(data + 4) != 124)
        return fail(error, "not a DDS file");
    // Offsets from h are relative to the header, not the file: height at h + 8 is file byte 12.
    const uint8_t* h = data + 4;
    int height = int(rd32(h + 8));
    int width = int(rd32(h + 12));
    uint32_t mips = rd32(h + 24);
    const uint8_t* pf = h + 72;
    uint32_t pf_flags = rd32(pf + 4);
    uint32_t fourcc = rd32(pf + 8);
    uint32_t bits = rd32(pf + 12);
    uint32_t rmask = rd32(pf + 16), gmask = rd32(pf + 20), bmask = rd32(pf + 24),
             amask = rd32(pf + 28);
    uint32_t caps2 = rd32(h + 108);
    if (!side_ok(width, height))
        return fail(error, "DDS size out of range");

    uint32_t format = 0;
    bool swap_rb = false, expand24 = false;
    if (pf_flags & ddpf_fourcc) {
        if (fourcc == D3DFMT_DXT1 || fourcc == D3DFMT_DXT2 || fourcc == D3DFMT_DXT3 ||
            fourcc == D3DFMT_DXT4 || fourcc == D3DFMT_DXT5)
            format = fourcc;
        else
            return fail(error, "DDS compression not supported");
    } else if (pf_flags & (ddpf_rgb | ddpf_alpha | ddpf_luminance)) {
        // The mask counts only when a flag announces alpha. Without this, a stale mask would
        // select A8R8G8B8 instead of X8R8G8B8.
        if (!(pf_flags & (ddpf_alphapixels | ddpf_alpha)))
            amask = 0;
        if ((pf_flags & ddpf_luminance) && bits == 8 && !(pf_flags & ddpf_alphapixels))
            format = D3DFMT_L8;
        // The test on format makes the first match win and keeps an L8 choice made above.
        for (const DdsMasks& m : dds_layouts)
            if (!format && m.bits == bits && m.r == rmask && m.g == gmask && m.b == bmask &&
                m.a == amask)
                format = m.format;
        // Red in the lowest byte: the same texel size with red and blue exchanged, so the data is
        // copied first and the two bytes are swapped afterwards.
        if (!format && bits == 32 && rmask == 0xFF && gmask == 0xFF00 && bmask == 0xFF0000) {
            format = amask ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
            swap_rb = true;
        }
        // 24-bit texels are kept as X8R8G8B8, as on hardware without them.
        if (!format && bits == 24 && rmask == 0xFF0000 && gmask == 0xFF00 && bmask == 0xFF) {
            format = D3DFMT_X8R8G8B8;
            expand24 = true;
        }
        if (!format)
            return fail(error, "DDS pixel format not supported");
    } else {
        return fail(error, "DDS pixel format not supported");
    }

    int faces = 1;
    if (caps2 & ddscaps2_cubemap) {
        // The face offsets assume six complete faces, so a partial cube map is refused.
        if ((caps2 & ddscaps2_all_faces) != ddscaps2_all_faces)
            return fail(error, "DDS cube map lacks faces");
        if (width != height)
            return fail(error, "DDS cube map is not square");
        faces = 6;
    }
    int max_levels = 1;
    // Counts levels until both sides shift to 0: 256 x 64 gives 9, the last being 1 x 1.
    while ((width >> max_levels) > 0 || (height >> max_levels) > 0)
        max_levels++;
    // Writers that count past the 1 x 1 level are common: keep the chain
    // that the size holds.
    int levels = mips == 0 ? 1 : mips > uint32_t(max_levels) ? max_levels : int(mips);

    out = DecodedImage{};
    out.format = format;
    out.width = width;
    out.height = height;
    out.levels = levels;
    out.faces = faces;
    // One face past the last gives the total; the sizes, levels and faces must be set in out
    // before this call.
    size_t total = out.level_offset(faces, 0);
    // Source level sizes differ from ours only for 24-bit texels.
    size_t src_total = expand24 ? total / 4 * 3 : total;
    // The subtraction cannot wrap, as size is at least 128 here. Bytes beyond the expected total
    // are ignored.
    if (size - 128 < src_total)
        return fail(error, "DDS file is truncated");
    out.data.resize(total);
    const uint8_t* src = data + 128;
    if (expand24) {
        // Walks all levels and faces as one run, since the 24-bit source is read without row
        // padding. Three source bytes become four, with alpha set to 0xFF.
        for (size_t i = 0, n = total / 4; i < n; i++, src += 3)
            put_argb(&out.data[i * 4], src[2], src[1], src[0], 0xFF);
    } else {
        std::memcpy(out.data.data(), src, total);
        if (swap_rb)
            for (size_t i = 0; i + 3 < total; i += 4)
                std::swap(out.data[i], out.data[i + 2]);
    }
    return true;
}

// ---- TGA ----

bool decode_tga(const uint8_t* data, size_t size, DecodedImage& out, std::string& error)
{
    if (size < 18)
        return fail(error, "TGA file is truncated");
    int id_len = data[0];
    int map_type = data[1];
    int type = data[2];
    int map_first = rd16(data + 3);
    int map_len = rd16(data + 5);
    int map_bits = data[7];
    int width = rd16(data + 12);
    int height = rd16(data + 14);
    int bits = data[16];
    int desc = data[17];
    bool rle = type >= 9;
    // Types 9 to 11 are the run-length forms of 1 to 3: colour-mapped, true-colour and grey. Type
    // 0, which has no image, and type 8 fail the range test below.
    int base = rle ? type - 8 : type;
    if (base < 1 || base > 3 || map_type > 1)
        return fail(error, "not a TGA image");
    if (!side_ok(width, height))
        return fail(error, "TGA size out of range");
    if (base == 1 && (map_type != 1 || bits != 8))
        return fail(error, "TGA colour map not supported");
    if (base == 2 && bits != 16 && bits != 15 && bits != 24 && bits != 32)
        return fail(error, "TGA pixel depth not supported");
    if (base == 3 && bits != 8)
        return fail(error, "TGA grey depth not supported");

    // The id field and then the colour map follow the 18-byte header, and either may have length
    // 0.
    size_t pos = 18 + size_t(id_len);
    int map_bytes = (map_bits + 7) / 8;
    const uint8_t* map = nullptr;
    if (map_type == 1) {
        if (map_bytes < 2 || map_bytes > 4)
            return fail(error, "TGA colour map depth not supported");
        map = data + pos;
        // A map is stepped over even when the pixels are true-colour or grey and never use it.
        pos += size_t(map_len) * size_t(map_bytes);
    }
    // Also proves that the whole map lies inside the data, which store relies on when it reads
    // entries, and keeps size - pos from wrapping.
    if (pos > size)
        return fail(error, "TGA file is truncated");

    // Rounds up, so 15-bit pixels take 2 bytes like 16-bit ones.
    int px_bytes = (bits + 7) / 8;
    size_t pixels = size_t(width) * size_t(height);
    // Even the best run-length packet holds 128 pixels: a file shorter than
    // that lies about its size.
    size_t min_bytes =
        rle ? (pixels + 127) / 128 * size_t(1 + px_bytes) : pixels * size_t(px_bytes);
    // Runs before the output is allocated. For raw pixels the bound is exact, so the raw loop
    // needs no end checks; for coded ones it is a minimum: 300 pixels of 24 bits need 3 packets of
    // 4 bytes, 12 in all. Coded packets are checked again as they are read.
    if (size - pos < min_bytes)
        return fail(error, "TGA file is truncated");

    int alpha_bits = desc & 0xF;
    bool one_bit_alpha = base == 2 && bits == 16 && alpha_bits == 1;
    // A 32-bit image whose descriptor declares no alpha bits is treated as opaque, whatever its
    // fourth bytes hold.
    bool has_alpha = (base == 2 && bits == 32 && alpha_bits != 0) || (base == 1 && map_bits == 32);
    uint32_t format = one_bit_alpha ? D3DFMT_A1R5G5B5
                      : has_alpha   ? D3DFMT_A8R8G8B8
                                    : D3DFMT_X8R8G8B8;
    start_plain(out, format, width, height);

    // One source pixel into the output texel at index i (bottom-up order is
    // fixed later).
    std::string bad;
    // Returns false only for a colour index outside the map. The caller ensures that the source
    // bytes exist and that i is inside the image.
    auto store = [&](const uint8_t* s, size_t i) -> bool {
        if (one_bit_alpha) {
            uint16_t v = rd16(s);
            out.data[i * 2] = uint8_t(v);
            out.data[i * 2 + 1] = uint8_t(v >> 8);
            return true;
        }
        uint8_t* d = &out.data[i * 4];
        switch (base) {
        case 1: {
            // The map may start at a number other than 0: with map_first 16 and map_len 4, indices
            // 16 to 19 are valid and 20 gives 4, which is refused.
            int idx = s[0] - map_first;
            if (idx < 0 || idx >= map_len)
                return false;
            const uint8_t* e = map + size_t(idx) * size_t(map_bytes);
            if (map_bytes == 2) {
                uint16_t v = rd16(e);
                // Spreads each 5-bit field over 0 to 255. The top bit is ignored and the texel is
                // opaque.
                put_argb(d, uint8_t(((v >> 10) & 31) * 255 / 31),
                         uint8_t(((v >> 5) & 31) * 255 / 31), uint8_t((v & 31) * 255 / 31), 0xFF);
            } else {
                put_argb(d, e[2], e[1], e[0], map_bytes == 4 ? e[3] : 0xFF);
            }
            return true;
        }
        case 3:
            put_argb(d, s[0], s[0], s[0], 0xFF);
            return true;
        default:
            if (px_bytes == 2) {
                uint16_t v = rd16(s);
                put_argb(d, uint8_t(((v >> 10) & 31) * 255 / 31),
                         uint8_t(((v >> 5) & 31) * 255 / 31), uint8_t((v & 31) * 255 / 31), 0xFF);
            } else {
                put_argb(d, s[2], s[1], s[0], px_bytes == 4 && has_alpha ? s[3] : 0xFF);
            }
            return true;
        }
    };

    const uint8_t* end = data + size;
    const uint8_t* s = data + pos;
    size_t i = 0;
    // Plain true-colour rows are the texel layout already (blue, green, red,
    // alpha): copied whole, not a texel at a time.
    if (!rle && base == 2 && px_bytes == 4) {
        std::memcpy(out.data.data(), s, pixels * 4);
        if (!has_alpha)
            for (size_t k = 3; k < pixels * 4; k += 4)
                out.data[k] = 0xFF;
        // Marks every pixel as done, so the loop below is skipped and only the row order remains
        // to be settled.
        i = pixels;
    }
    while (i < pixels) {
        if (!rle) {
            if (!store(s, i))
                return fail(error, "TGA colour index out of range");
            s += px_bytes;
            i++;
            continue;
        }
        if (s >= end)
            return fail(error, "TGA file is truncated");
        int head = *s++;
        // The low seven bits hold the count less one, and the high bit tells a run from literal
        // pixels: 0x83 repeats one pixel 4 times, 0x03 is followed by 4 separate pixels.
        size_t count = size_t(head & 0x7F) + 1;
        // Tested before anything is written, as this keeps the packet inside out.data. Packets may
        // cross row ends, because i counts pixels over the whole image.
        if (count > pixels - i)
            return fail(error, "TGA run passes the image end");
        if (head & 0x80) {
            if (end - s < px_bytes)
                return fail(error, "TGA file is truncated");
            // A run is one texel, decoded once and copied.
            if (!store(s, i))
                return fail(error, "TGA colour index out of range");
            // The output texel size, which can differ from px_bytes: a 24-bit source pixel becomes
            // 4 bytes.
            const size_t tb = one_bit_alpha ? 2 : 4;
            const uint8_t* first = &out.data[i * tb];
            for (size_t k = 1; k < count; k++)
                std::memcpy(&out.data[(i + k) * tb], first, tb);
            s += px_bytes;
        } else {
            // Checks the whole literal packet at once, so the copy loop need not test the end.
            if (size_t(end - s) < count * size_t(px_bytes))
                return fail(error, "TGA file is truncated");
            for (size_t k = 0; k < count; k++, s += px_bytes)
                if (!store(s, i + k))
                    return fail(error, "TGA colour index out of range");
        }
        i += count;
    }

    // Rows are stored bottom up unless the origin bit says top; right-to-left
    // storage is mirrored back.
    size_t tb = size_t(format_bytes_per_texel(format));
    size_t pitch = size_t(width) * tb;
    // Swapping up to height / 2 exchanges each pair of rows once; with an odd height the middle
    // row stays.
    if (!(desc & 0x20))
        for (int y = 0; y < height / 2; y++)
            std::swap_ranges(out.data.begin() + y * pitch, out.data.begin() + (y + 1) * pitch,
                             out.data.begin() + (height - 1 - y) * pitch);
    // Mirrors whole texels of tb bytes, so the channel order within a texel is kept.
    if (desc & 0x10)
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width / 2; x++)
                std::swap_ranges(out.data.begin() + y * pitch + x * tb,
                                 out.data.begin() + y * pitch + (x + 1) * tb,
                                 out.data.begin() + y * pitch + (width - 1 - x) * tb);
    return true;
}

// ---- BMP ----

namespace {

constexpr uint32_t bi_rgb = 0, bi_rle8 = 1, bi_rle4 = 2, bi_bitfields = 3;

// Run-length coded 8- and 4-bit pixels (rows bottom up): runs and absolute
// stretches, end of line, end of bitmap and deltas. Pixels the coding skips
// keep colour 0; pixels past the image are dropped (writers code the row
// padding too).
bool decode_bmp_rle(const uint8_t* data, size_t size, size_t pos, bool four, int width, int height,
                    const uint8_t* palette, uint32_t colours, DecodedImage& out, std::string& error)
{
    start_plain(out, D3DFMT_X8R8G8B8, width, height);
    // Here y counts from the bottom row, so in a 3-row image y = 0 writes to output row 2. Palette
    // entries are 4 bytes, blue first, and the fourth is not used.
    auto colour = [&](uint32_t index, int x, int y) {
        const uint8_t* e = palette + size_t(index) * 4;
        put_argb(&out.data[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4], e[2], e[1],
                 e[0], 0xFF);
    };
    // Needs at least one palette entry; the caller ensures it by turning a count of 0 into the
    // full size.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            colour(0, x, y);
    int x = 0, y = 0; // never past width and height
    // Checks the index even for a pixel that will be dropped. Once x reaches width, the rest of
    // the line is discarded until a line end or delta moves the position.
    auto put = [&](uint32_t index) -> bool {
        if (index >= colours)
            return fail(error, "BMP colour index out of range");
        if (y < height && x < width)
            colour(index, x++, y);
        return true;
    };
    for (;;) {
        // pos never exceeds size, because it starts checked and moves only after a length test, so
        // the subtraction cannot wrap. Data that ends without an end-of-bitmap code is an error.
        if (size - pos < 2)
            return fail(error, "BMP file is truncated");
        const uint32_t n = data[pos], c = data[pos + 1];
        pos += 2;
        if (n > 0) {
            // In 4-bit files a run alternates the two nibbles, high one first: n = 5 with c = 0x12
            // writes 1, 2, 1, 2, 1.
            for (uint32_t k = 0; k < n; k++)
                if (!put(four ? (k & 1 ? c & 0xF : c >> 4) : c))
                    return false;
            continue;
        }
        if (c == 0) { // end of line
            x = 0;
            // Stopping at height lets surplus line ends pass harmlessly; further pixels are then
            // dropped by put.
            y = std::min(y + 1, height);
        } else if (c == 1) { // end of bitmap
            return true;
        } else if (c == 2) { // delta
            if (size - pos < 2)
                return fail(error, "BMP file is truncated");
            // Both offsets are unsigned, so a delta moves only right and up the picture, and it is
            // clamped at the edges.
            x = std::min(x + data[pos], width);
            y = std::min(y + data[pos + 1], height);
            pos += 2;
        } else { // absolute stretch, padded to a 16-bit boundary
            // Five 4-bit pixels take 3 bytes, padded to 4; five 8-bit pixels take 5, padded to 6.
            size_t bytes = four ? (c + 1) / 2 : c;
            bytes += bytes & 1;
            if (size - pos < bytes)
                return fail(error, "BMP file is truncated");
            for (uint32_t k = 0; k < c; k++) {
                const uint8_t b = data[pos + (four ? k / 2 : k)];
                if (!put(four ? (k & 1 ? b & 0xF : b >> 4) : b))
                    return false;
            }
            pos += bytes;
        }
    }
}

} // namespace

bool decode_bmp(const uint8_t* data, size_t size, DecodedImage& out, std::string& error)
{
    // The header tells what the file holds; run-length coded pixels are
    // decoded here, the others come from stb_image.
    if (size < 54 || data[0] != 'B' || data[1] != 'M')
        return fail(error, "not a BMP file");
    uint32_t info_size = rd32(data + 14);
    // The lower bound covers the fields read below, and the upper one puts the end of the info
    // header, where the palette begins, within the file.
    if (info_size < 40 || info_size > size - 14)
        return fail(error, "BMP header not supported");
    const int64_t width = int32_t(rd32(data + 18));
    const int64_t raw_height = int32_t(rd32(data + 22));
    int bits = rd16(data + 28);
    uint32_t compression = rd32(data + 30);
    // In 64 bits, so that not even -2147483648 overflows.
    const int64_t height = raw_height < 0 ? -raw_height : raw_height;
    if (width < 1 || height < 1 || width > max_image_side || height > max_image_side)
        return fail(error, "BMP size out of range");
    const int w0 = int(width), h0 = int(height);
    const bool rle = (compression == bi_rle8 && bits == 8) || (compression == bi_rle4 && bits == 4);
    if (!rle && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return fail(error, "BMP pixel depth not supported");
    if (!rle && compression != bi_rgb && !(compression == bi_bitfields && bits == 32))
        return fail(error, "BMP compression not supported");
    uint32_t offset = rd32(data + 10);
    if (offset > size)
        return fail(error, "BMP file is truncated");
    // Only 4-bit and 8-bit pixels get this far with a palette, as the depth check has refused
    // other small depths.
    if (bits <= 8) {
        uint32_t colours = rd32(data + 46);
        const uint32_t most = 1u << bits;
        // A stored count of 0 means the full palette: 16 entries for 4 bits, 256 for 8.
        if (colours == 0)
            colours = most;
        if (colours > most || size_t(colours) * 4 > size - 14 - info_size)
            return fail(error, "BMP palette is truncated");
        if (rle) {
            // Coded rows are always stored bottom up.
            if (raw_height < 0)
                return fail(error, "BMP compression not supported");
            return decode_bmp_rle(data, size, offset, bits == 4, w0, h0, data + 14 + info_size,
                                  colours, out, error);
        }
        // stb_image maps out-of-range indices to black; refuse them instead.
        // Rows are padded to 32 bits; 4-bit pixels take the high nibble first.
        const size_t row = ((size_t(w0) * size_t(bits) + 31) / 32) * 4;
        if (size - offset < row * size_t(h0))
            return fail(error, "BMP file is truncated");
        // Checks every index before decoding. The padding nibbles and bytes at row ends are not
        // looked at, and the direction of the rows does not matter here.
        for (int y = 0; y < h0; y++)
            for (int x = 0; x < w0; x++) {
                // With 4 bits, x = 3 lies in byte 1 and is its low nibble.
                const uint8_t b = data[offset + size_t(y) * row + size_t(bits == 4 ? x / 2 : x)];
                const uint32_t index = bits == 8 ? b : (x & 1 ? b & 0xF : b >> 4);
                if (index >= colours)
                    return fail(error, "BMP colour index out of range");
            }
    } else {
        // Rounds the row up to 4 bytes: 5 pixels of 24 bits take 16.
        size_t row = (size_t(w0) * size_t(bits / 8) + 3) & ~size_t(3);
        if (size - offset < row * size_t(h0))
            return fail(error, "BMP file is truncated");
    }
    // A 32-bit file keeps its alpha only when its header gives an alpha mask.
    bool alpha = bits == 32 && info_size >= 56 && rd32(data + 14 + 52) != 0;

    int w = 0, h = 0, comp = 0;
    // stb_image takes the length as an int, so a larger size must not reach the cast.
    if (size > size_t(INT32_MAX))
        return fail(error, "BMP file too large");
    // Asks for four channels whatever the file holds, so px is R, G, B, A. The buffer belongs to
    // this function and is freed on each path below.
    stbi_uc* px = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
    if (!px)
        return fail(error, "BMP image is damaged");
    // The checks above used the header's size, so a decoder that reports another one is not
    // believed.
    if (w != w0 || h != h0) {
        stbi_image_free(px);
        return fail(error, "BMP image is damaged");
    }
    start_plain(out, alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8, w, h);
    // Reorders R, G, B, A into the B, G, R, A bytes of the texel and forces alpha to 0xFF when the
    // file declares none.
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; i++)
        put_argb(&out.data[i * 4], px[i * 4], px[i * 4 + 1], px[i * 4 + 2],
                 alpha ? px[i * 4 + 3] : 0xFF);
    stbi_image_free(px);
    return true;
}

// ---- JPEG ----

namespace {

// The library's error manager extended with a jump target and the message. mgr must stay the first
// member, because jpeg_fail casts the library's pointer to it back to the whole struct.
struct JpegError
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

// Replaces the library's error exit, which must not return to its caller. The text is formatted
// before the jump, while the decoder state it describes still exists.
[[noreturn]] void jpeg_fail(j_common_ptr cinfo)
{
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->text);
    std::longjmp(e->jump, 1);
}

// Warnings (premature end of data above all) mean a damaged file: the
// library would go on and fill the rest grey.
void jpeg_message(j_common_ptr cinfo, int level)
{
    // Negative levels are warnings; trace messages from 0 up are ignored.
    if (level < 0)
        jpeg_fail(cinfo);
}

} // namespace

// Decodes straight into the output rows. An error in any library call after setjmp comes back to
// the handler, which releases the decoder and empties out.
bool decode_jpeg(const uint8_t* data, size_t size, DecodedImage& out, std::string& error)
{
    jpeg_decompress_struct cinfo;
    JpegError jerr;
    // Zeroed before anything else so that the handler can destroy cinfo even if creating it fails.
    std::memset(&cinfo, 0, sizeof cinfo);
    // Fills in the default handlers, so the two replacements have to be set after it.
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = jpeg_fail;
    jerr.mgr.emit_message = jpeg_message;
    jerr.text[0] = 0;
    // Nothing with a destructor lives between setjmp and the longjmps.
    out = DecodedImage{};
    // Must be set before the first library call that can fail. It yields 0 now and 1 when
    // jpeg_fail jumps back.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out = DecodedImage{};
        error = std::string("JPEG image is damaged: ") + jerr.text;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // The library reads from data in place, so the buffer has to stay valid until decoding ends.
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Refuses an oversized image before its texels are allocated. This path does not go through
    // the handler, so it destroys the decoder itself.
    if (!side_ok(int(cinfo.image_width), int(cinfo.image_height))) {
        jpeg_destroy_decompress(&cinfo);
        return fail(error, "JPEG size out of range");
    }
    // The library fills the fourth byte with 0xFF: opaque X8R8G8B8 texels.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    // The output sizes are settled by jpeg_start_decompress, so the allocation has to follow it.
    start_plain(out, D3DFMT_X8R8G8B8, int(cinfo.output_width), int(cinfo.output_height));
    size_t pitch = size_t(cinfo.output_width) * 4;
    // The library advances output_scanline as it delivers rows, so the row pointer is worked out
    // anew each time round.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data.data() + pitch * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // Can still report an error and jump to the handler, so out is complete only after this call.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace plat
