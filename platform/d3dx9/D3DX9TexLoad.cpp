/*
 * Turns an image file, from disk or memory, into a filled Direct3D texture or cube texture. The
 * public functions check the options or read the file, then pass the bytes to make_texture or
 * make_cube. Those decode the image, let plan_texture settle size, level count and format, and
 * have build_face prepare the texel rows in memory before the device is asked for a texture.
 * Stored levels are copied when format and size match; otherwise texels pass through 32-bit images
 * that are stretched and halved. Failures leave a message in a per-thread string that callers can
 * read afterwards.
 */
#include "d3dx9/D3DX9TexLoad.h"

#include "d3d9/PixelConvert.h"
#include "d3dx9/ImageDecode.h"
#include "win32/Path.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace plat {

namespace {

// Text of the latest failure on this thread. A successful load does not clear it, so it means
// something only after a call that failed.
thread_local std::string last_error;

// Records the reason and yields the error code in one step, so a caller can return the result
// directly.
HRESULT refuse(const std::string& why)
{
    last_error = why;
    return D3DXERR_INVALIDDATA;
}

// Reads the whole file in blocks of 64 KB. A null path is treated as an empty one, and out is left
// alone when the file cannot be opened.
bool read_file(const char* path, std::vector<uint8_t>& out)
{
    std::string real = resolve_path(path ? path : "");
    FILE* f = std::fopen(real.c_str(), "rb");
    if (!f)
        return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    // fread returns 0 at the end of the file and on an error alike; ferror tells the two apart, so
    // a partly read file is reported as a failure.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Rounds an image side up to a power of two: 300 becomes 512, while 256 stays.
uint32_t next_pow2(uint32_t v)
{
    uint32_t p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Counts levels down to 1 x 1, holding a side at 1 once it gets there: 8 x 2, 4 x 1, 2 x 1, 1 x 1
// makes 4.
int full_chain(uint32_t w, uint32_t h)
{
    int n = 1;
    while (w > 1 || h > 1) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        n++;
    }
    return n;
}

// 32-bit A8R8G8B8 working images: every conversion and filter goes through
// them; block-compressed data never does.
struct Argb
{
    int w = 0, h = 0;
    // w * h texels, row after row without padding.
    std::vector<uint32_t> px;
};

// Decodes one stored level into a working image. False when the pixel converter does not handle
// the file's format.
bool to_argb(const DecodedImage& img, int face, int level, Argb& out)
{
    const D3DFORMAT fmt = D3DFORMAT(img.format);
    if (!d3d9_pixel_convertible(fmt))
        return false;
    out.w = img.level_width(level);
    out.h = img.level_height(level);
    out.px.resize(size_t(out.w) * size_t(out.h));
    const uint8_t* s = img.level_data(face, level);
    // Eight bits a channel: the file's texels are the words already.
    if (fmt == D3DFMT_A8R8G8B8 || fmt == D3DFMT_X8R8G8B8) {
        std::memcpy(out.px.data(), s, out.px.size() * 4);
        // The top byte of X8R8G8B8 carries no alpha, so it is set to opaque; otherwise whatever
        // the file holds there would show up as transparency after conversion to a format with
        // alpha.
        if (fmt == D3DFMT_X8R8G8B8)
            for (uint32_t& c : out.px)
                c |= 0xFF000000u;
        return true;
    }
    // Other formats go texel by texel, with the source read as tightly packed.
    const size_t tb = d3d9_texel_bytes(fmt);
    for (size_t i = 0; i < out.px.size(); i++)
        out.px[i] = d3d9_read_argb(fmt, s + i * tb);
    return true;
}

// Blends a towards b: f = 0 gives a exactly, and larger f gives more of b. For channels 10 and 20
// with f = 64: 10 * 192 + 20 * 64 + 128 = 3328, and 3328 / 256 = 13, which is 12.5 rounded up.
uint32_t lerp_texel(uint32_t a, uint32_t b, uint32_t f) // f of 256
{
    // Two channels at a time, each in its own 16 bits: a channel's sum stays
    // below 65536, so none carries into the next.
    const uint32_t g = 256 - f;
    // 0x80 in each half is one half of 256 and turns the later cut into rounding. The largest sum
    // is 255 * 256 + 128 = 65408, still within 16 bits.
    const uint32_t even = (a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u;
    const uint32_t odd = ((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u;
    // The odd channels were moved down by 8 before multiplying, so their results already sit in
    // the right bytes and need the mask but no shift.
    return ((even >> 8) & 0x00FF00FFu) | (odd & 0xFF00FF00u);
}

// Bilinear stretch with texel centres mapped onto texel centres.
Argb stretch(const Argb& src, int w, int h)
{
    // An equal size returns the texels unchanged, with no filtering.
    if (src.w == w && src.h == h)
        return src;
    Argb out;
    out.w = w;
    out.h = h;
    out.px.resize(size_t(w) * size_t(h));
    // Every row takes the same columns and weights.
    const size_t n = size_t(w);
    std::vector<uint32_t> x0s(n), x1s(n), wxs(n);
    for (int x = 0; x < w; x++) {
        // Going from 2 columns to 4, x = 0 gives -0.25, x = 1 gives 0.25 and x = 3 gives 1.25. The
        // first is clamped to column 0 with weight 0, the second mixes columns 0 and 1 with weight
        // 64 of 256.
        float fx = (float(x) + 0.5f) * float(src.w) / float(w) - 0.5f;
        int x0 = fx < 0 ? 0 : int(fx);
        x0s[size_t(x)] = uint32_t(x0);
        // On the last column the right neighbour is the column itself, so nothing is read past the
        // row.
        x1s[size_t(x)] = uint32_t(x0 + 1 < src.w ? x0 + 1 : src.w - 1);
        wxs[size_t(x)] = fx < 0 ? 0 : uint32_t((fx - float(x0)) * 256.0f);
    }
    for (int y = 0; y < h; y++) {
        // Rows use the same mapping and clamping as the columns, worked out once for each output
        // row.
        float fy = (float(y) + 0.5f) * float(src.h) / float(h) - 0.5f;
        int y0 = fy < 0 ? 0 : int(fy);
        int y1 = y0 + 1 < src.h ? y0 + 1 : src.h - 1;
        uint32_t wy = fy < 0 ? 0 : uint32_t((fy - float(y0)) * 256.0f);
        const uint32_t* r0 = &src.px[size_t(y0) * size_t(src.w)];
        const uint32_t* r1 = &src.px[size_t(y1) * size_t(src.w)];
        uint32_t* row = &out.px[size_t(y) * size_t(w)];
        for (size_t x = 0; x < size_t(w); x++) {
            const uint32_t x0 = x0s[x], x1 = x1s[x], wx = wxs[x];
            // Blends along x in both source rows first, then between the two results along y.
            row[x] = lerp_texel(lerp_texel(r0[x0], r0[x1], wx), lerp_texel(r1[x0], r1[x1], wx), wy);
        }
    }
    return out;
}

// The next mip level: the average of each 2 x 2 square (edges of one texel
// fold onto themselves).
Argb halve(const Argb& src)
{
    // Sides are halved rounding down but not below 1. With an odd side the last column or row has
    // no part in the result: 5 columns give 2, made from columns 0 to 3.
    Argb out;
    out.w = src.w > 1 ? src.w / 2 : 1;
    out.h = src.h > 1 ? src.h / 2 : 1;
    out.px.resize(size_t(out.w) * size_t(out.h));
    for (int y = 0; y < out.h; y++)
        for (int x = 0; x < out.w; x++) {
            // A side of one texel uses index 0 for both samples, so a 4 x 1 image averages each
            // pair of texels twice over and stays in bounds.
            int x0 = src.w > 1 ? x * 2 : 0, y0 = src.h > 1 ? y * 2 : 0;
            int x1 = src.w > 1 ? x0 + 1 : 0, y1 = src.h > 1 ? y0 + 1 : 0;
            uint32_t t[4] = {src.px[size_t(y0) * size_t(src.w) + size_t(x0)],
                             src.px[size_t(y0) * size_t(src.w) + size_t(x1)],
                             src.px[size_t(y1) * size_t(src.w) + size_t(x0)],
                             src.px[size_t(y1) * size_t(src.w) + size_t(x1)]};
            uint32_t v = 0;
            for (int s = 0; s < 32; s += 8) {
                // Starting at 2 rounds the division by 4 to nearest: 1 + 2 + 2 + 2 gives 9 / 4 =
                // 2. The largest case, 4 * 255 + 2 = 1022, still gives 255, so a channel cannot
                // spill into the next.
                uint32_t sum = 2;
                for (uint32_t c : t)
                    sum += (c >> s) & 0xFF;
                v |= (sum / 4) << s;
            }
            out.px[size_t(y) * size_t(out.w) + size_t(x)] = v;
        }
    return out;
}

// The texel rows of one level, ready for the texture.
struct Level
{
    std::vector<uint8_t> bytes;
    // Bytes from one row to the next in this buffer, which may differ from the pitch of the locked
    // texture.
    size_t pitch = 0;
    // For block-compressed formats these are rows of 4 x 4 blocks, not of texels.
    size_t rows = 0;
};

// Builds every level of one face: stored levels of the file where they fit
// as they are, else converted, stretched and halved.
bool build_face(const DecodedImage& img, int face, uint32_t w, uint32_t h, int levels,
                D3DFORMAT format, std::vector<Level>& out)
{
    out.assign(size_t(levels), Level{});
    // Stored levels can be used directly only if format and both sides agree with the plan.
    bool same =
        img.format == uint32_t(format) && uint32_t(img.width) == w && uint32_t(img.height) == h;
    // Stays empty while stored levels are being copied; the test further down relies on that to
    // know whether there is an image to halve.
    Argb work;
    for (int l = 0; l < levels; l++) {
        Level& lv = out[size_t(l)];
        // A side shifted down to 0 counts as 1: for 8 x 2, level 2 is 2 x 1.
        uint32_t lw = w >> l ? w >> l : 1, lh = h >> l ? h >> l : 1;
        lv.pitch = format_pitch(uint32_t(format), int(lw));
        // Rounds up to whole blocks, so a level 2 texels high still has one row of blocks.
        lv.rows = format_is_block(uint32_t(format)) ? (lh + 3) / 4 : lh;
        // Once the file runs out of levels, the rest of the chain is made below.
        if (same && l < img.levels) {
            const uint8_t* s = img.level_data(face, l);
            lv.bytes.assign(s, s + img.level_size(l));
            continue;
        }
        if (format_is_block(uint32_t(format)))
            return false; // no encoder: block data is only kept as stored
        // Starts the working image, either at level 0 or at the first level the file lacks. With 3
        // stored levels out of 9, levels 0 to 2 are copied, level 3 is stretched from stored level
        // 2, and levels 4 to 8 are halved in turn.
        if (l == 0 || work.px.empty()) {
            Argb src;
            // When size or format differs, the file's level 0 is the source and its smaller levels
            // go unused.
            int from = same ? (l < img.levels ? l : img.levels - 1) : 0;
            if (!to_argb(img, face, from, src))
                return false;
            work = stretch(src, int(lw), int(lh));
        } else {
            // Relies on work holding the level just before this one; halving rounds down as the
            // shifts above do, so the sizes agree.
            work = halve(work);
        }
        lv.bytes.resize(lv.pitch * lv.rows);
        size_t tb = size_t(format_bytes_per_texel(uint32_t(format)));
        // The working words already have the layout of A8R8G8B8, so without row padding the whole
        // level is one copy.
        if (format == D3DFMT_A8R8G8B8 && lv.pitch == size_t(lw) * 4) {
            std::memcpy(lv.bytes.data(), work.px.data(), work.px.size() * 4);
            continue;
        }
        for (size_t i = 0; i < work.px.size(); i++)
            d3d9_write_argb(format, &lv.bytes[i * tb], work.px[i]);
    }
    return true;
}

// Copies row by row because the driver may choose a pitch larger than the packed one; the padding
// in the texture is left untouched.
void copy_rows(const Level& lv, const D3DLOCKED_RECT& locked)
{
    auto* dst = static_cast<uint8_t*>(locked.pBits);
    for (size_t r = 0; r < lv.rows; r++)
        std::memcpy(dst + r * size_t(locked.Pitch), lv.bytes.data() + r * lv.pitch, lv.pitch);
}

// What will be created, as settled by plan_texture; build_face and the device get the same values,
// so the prepared rows match the texture.
struct Plan
{
    uint32_t w = 0, h = 0;
    int levels = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
};

// Settles size, then format, then levels; later steps depend on earlier ones. On failure the plan
// may be partly filled and must not be used.
HRESULT plan_texture(const DecodedImage& img, uint32_t width, uint32_t height, uint32_t levels,
                     D3DFORMAT format, Plan& plan)
{
    // An open side becomes the image's side rounded up to a power of two; a given side is taken as
    // it is.
    plan.w = width == 0 || width == D3DX_DEFAULT ? next_pow2(uint32_t(img.width)) : width;
    plan.h = height == 0 || height == D3DX_DEFAULT ? next_pow2(uint32_t(img.height)) : height;
    plan.format = format == D3DFMT_UNKNOWN ? D3DFORMAT(img.format) : format;
    // Checked before any buffer is sized from these numbers.
    if (plan.w > uint32_t(max_image_side) || plan.h > uint32_t(max_image_side))
        return refuse("texture size out of range");
    bool block = format_is_block(uint32_t(plan.format));
    // A 300 x 200 compressed file with open sides is first planned as 512 x 256 and is put back to
    // 300 x 200 here. A size asked for by the caller is dropped in the same way, while a different
    // compressed format is refused.
    if (block && (plan.format != D3DFORMAT(img.format) || plan.w != uint32_t(img.width) ||
                  plan.h != uint32_t(img.height))) {
        // Compressed data is never re-encoded: keep the file's own size.
        if (plan.format != D3DFORMAT(img.format))
            return refuse("cannot convert to a compressed format");
        plan.w = uint32_t(img.width);
        plan.h = uint32_t(img.height);
    }
    if (!block && !d3d9_pixel_convertible(plan.format))
        return refuse("texture format not supported");
    // Uses the final sides, after a compressed file has had its own size restored.
    int chain = full_chain(plan.w, plan.h);
    plan.levels = levels == 0 || levels == D3DX_DEFAULT
                      ? chain
                      : int(levels < uint32_t(chain) ? levels : chain);
    // build_face cannot produce compressed levels that are not stored, so the chain ends where the
    // file's does.
    if (block && plan.levels > img.levels)
        plan.levels = img.levels;
    return D3D_OK;
}

// Shared by both makers; out is passed as a plain pointer because only its being null matters
// here.
bool validate_args(IDirect3DDevice9* device, const void* data, void* out)
{
    if (!device || !data || !out) {
        last_error = "invalid arguments";
        return false;
    }
    return true;
}

// All levels are built before the device is called, so a failure in decoding or conversion has no
// texture to release. The caller owns the texture returned through out.
HRESULT make_texture(IDirect3DDevice9* device, const uint8_t* data, size_t size, uint32_t width,
                     uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                     D3DPOOL pool, IDirect3DTexture9** out)
{
    if (!validate_args(device, data, out))
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    DecodedImage img;
    std::string error;
    if (!decode_image(data, size, img, error))
        return refuse(error);
    // Six faces cannot go into a plain texture, and dropping five silently is refused.
    if (img.faces != 1)
        return refuse("a cube image is not a plain texture");
    Plan plan;
    if (HRESULT hr = plan_texture(img, width, height, levels, format, plan); hr != D3D_OK)
        return hr;
    std::vector<Level> lv;
    if (!build_face(img, 0, plan.w, plan.h, plan.levels, plan.format, lv))
        return refuse("image cannot be converted");
    IDirect3DTexture9* tex = nullptr;
    HRESULT hr = device->CreateTexture(plan.w, plan.h, uint32_t(plan.levels), usage, plan.format,
                                       pool, &tex, nullptr);
    if (hr != D3D_OK) {
        last_error = "texture creation failed";
        return hr;
    }
    for (int l = 0; l < plan.levels; l++) {
        D3DLOCKED_RECT locked{};
        // A failed lock gives up the half-filled texture; *out is still null at that point, so the
        // caller sees no partial result.
        if ((hr = tex->LockRect(uint32_t(l), &locked, nullptr, 0)) != D3D_OK) {
            tex->Release();
            last_error = "texture lock failed";
            return hr;
        }
        copy_rows(lv[size_t(l)], locked);
        tex->UnlockRect(uint32_t(l));
    }
    *out = tex;
    return D3D_OK;
}

// Follows the steps of make_texture with six faces. The file may hold a cube or a plain image,
// which is then used for all the faces.
HRESULT make_cube(IDirect3DDevice9* device, const uint8_t* data, size_t size, uint32_t edge,
                  uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                  IDirect3DCubeTexture9** out)
{
    if (!validate_args(device, data, out))
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    DecodedImage img;
    std::string error;
    if (!decode_image(data, size, img, error))
        return refuse(error);
    Plan plan;
    uint32_t side = edge;
    // The longer side sets an open edge, so a 40 x 30 image gives faces of 64 x 64.
    if (side == 0 || side == D3DX_DEFAULT)
        side = next_pow2(uint32_t(img.width > img.height ? img.width : img.height));
    if (HRESULT hr = plan_texture(img, side, side, levels, format, plan); hr != D3D_OK)
        return hr;
    // The plan is asked for as a square, but compressed data falls back to the file's own size,
    // which need not be one.
    if (plan.w != plan.h)
        return refuse("cube faces must be square");
    // A plain image is the same on every face: it is built once.
    const int built = img.faces == 6 ? 6 : 1;
    // Only the first built entries are filled; the copy loop below must not read the others.
    std::vector<Level> faces[6];
    for (int f = 0; f < built; f++)
        if (!build_face(img, f, plan.w, plan.h, plan.levels, plan.format, faces[f]))
            return refuse("image cannot be converted");
    IDirect3DCubeTexture9* tex = nullptr;
    HRESULT hr = device->CreateCubeTexture(plan.w, uint32_t(plan.levels), usage, plan.format, pool,
                                           &tex, nullptr);
    if (hr != D3D_OK) {
        last_error = "cube texture creation failed";
        return hr;
    }
    for (int f = 0; f < 6; f++)
        for (int l = 0; l < plan.levels; l++) {
            D3DLOCKED_RECT locked{};
            auto face = D3DCUBEMAP_FACES(f);
            // As with a plain texture, one failed lock releases the whole cube and leaves *out
            // null.
            if ((hr = tex->LockRect(face, uint32_t(l), &locked, nullptr, 0)) != D3D_OK) {
                tex->Release();
                last_error = "texture lock failed";
                return hr;
            }
            // With a plain image every face takes the rows of face 0.
            copy_rows(faces[f < built ? f : 0][size_t(l)], locked);
            tex->UnlockRect(face, uint32_t(l));
        }
    *out = tex;
    return D3D_OK;
}

// Refuses these options instead of ignoring them, since the result would not be what the caller
// asked for. A colour key of 0 means none.
bool checked_options(uint32_t color_key, void* src_info, void* palette)
{
    if (color_key != 0 || src_info || palette) {
        last_error = "colour keys, source information and palettes are not supported";
        return false;
    }
    return true;
}

// An empty file counts as read: it returns D3D_OK with no bytes, and the later steps have to
// reject it.
HRESULT load_file(const char* path, std::vector<uint8_t>& bytes)
{
    if (!read_file(path, bytes)) {
        last_error = std::string("cannot read ") + (path ? path : "");
        return D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
}

} // namespace

// The pointer refers to this thread's string and may become invalid at the next failed load on the
// thread; copy the text to keep it.
const char* d3dx_last_load_error()
{
    return last_error.c_str();
}

} // namespace plat

using plat::load_file;

// The two filter arguments are accepted but have no effect: resizing is bilinear and mip levels
// are 2 x 2 averages. The options are checked before the data is looked at.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data,
                                            uint32_t size, uint32_t width, uint32_t height,
                                            uint32_t levels, uint32_t usage, D3DFORMAT format,
                                            D3DPOOL pool, uint32_t /*filter*/,
                                            uint32_t /*mip_filter*/, D3DCOLOR color_key,
                                            void* src_info, void* palette, IDirect3DTexture9** out)
{
    if (!plat::checked_options(color_key, src_info, palette))
        return D3DERR_INVALIDCALL;
    return plat::make_texture(device, static_cast<const uint8_t*>(data), size, width, height,
                              levels, usage, format, pool, out);
}

// Leaves size, levels and format open: sides go up to powers of two with a full chain in the
// file's format, or, for compressed files, the stored size and at most the stored levels.
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, uint32_t size,
                                          IDirect3DTexture9** out)
{
    return plat::make_texture(device, static_cast<const uint8_t*>(data), size, D3DX_DEFAULT,
                              D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, out);
}

// Reads the file first, so an unreadable path is reported ahead of unsupported options. The bytes
// live until this call returns; the texture has its own copy.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, uint32_t width,
                                     uint32_t height, uint32_t levels, uint32_t usage,
                                     D3DFORMAT format, D3DPOOL pool, uint32_t filter,
                                     uint32_t mip_filter, D3DCOLOR color_key, void* src_info,
                                     void* palette, IDirect3DTexture9** out)
{
    std::vector<uint8_t> bytes;
    if (HRESULT hr = load_file(path, bytes); hr != D3D_OK)
        return hr;
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), uint32_t(bytes.size()), width,
                                               height, levels, usage, format, pool, filter,
                                               mip_filter, color_key, src_info, palette, out);
}

// A read failure returns before the device is looked at, so out is not set to null in that case.
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* path,
                                   IDirect3DTexture9** out)
{
    std::vector<uint8_t> bytes;
    if (HRESULT hr = load_file(path, bytes); hr != D3D_OK)
        return hr;
    return D3DXCreateTextureFromFileInMemory(device, bytes.data(), uint32_t(bytes.size()), out);
}

// Checks options as the plain version does; the filter arguments have no effect here either.
HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data,
                                                uint32_t size, uint32_t edge, uint32_t levels,
                                                uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                                uint32_t /*filter*/, uint32_t /*mip_filter*/,
                                                D3DCOLOR color_key, void* src_info, void* palette,
                                                IDirect3DCubeTexture9** out)
{
    if (!plat::checked_options(color_key, src_info, palette))
        return D3DERR_INVALIDCALL;
    return plat::make_cube(device, static_cast<const uint8_t*>(data), size, edge, levels, usage,
                           format, pool, out);
}

// The edge, levels and format are left open, so the edge follows from the longer side of the
// image.
HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data,
                                              uint32_t size, IDirect3DCubeTexture9** out)
{
    return plat::make_cube(device, static_cast<const uint8_t*>(data), size, D3DX_DEFAULT,
                           D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, out);
}

// Load errors come before option errors, as for plain textures.
HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9* device, const char* path, uint32_t edge,
                                         uint32_t levels, uint32_t usage, D3DFORMAT format,
                                         D3DPOOL pool, uint32_t filter, uint32_t mip_filter,
                                         D3DCOLOR color_key, void* src_info, void* palette,
                                         IDirect3DCubeTexture9** out)
{
    std::vector<uint8_t> bytes;
    if (HRESULT hr = load_file(path, bytes); hr != D3D_OK)
        return hr;
    return D3DXCreateCubeTextureFromFileInMemoryEx(device, bytes.data(), uint32_t(bytes.size()),
                                                   edge, levels, usage, format, pool, filter,
                                                   mip_filter, color_key, src_info, palette, out);
}

// Reads the file, then uses the same defaults as the in-memory call.
HRESULT D3DXCreateCubeTextureFromFileA(IDirect3DDevice9* device, const char* path,
                                       IDirect3DCubeTexture9** out)
{
    std::vector<uint8_t> bytes;
    if (HRESULT hr = load_file(path, bytes); hr != D3D_OK)
        return hr;
    return D3DXCreateCubeTextureFromFileInMemory(device, bytes.data(), uint32_t(bytes.size()), out);
}
