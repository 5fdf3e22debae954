/*
 * Saves a rectangle of a Direct3D surface as a BMP or JPEG file. The public call checks its
 * arguments, has the pixels read into one vector of top-down R, G, B bytes, and only then opens
 * the file and hands that vector to the writer of the chosen format. Both writers therefore see
 * the same packed rows of width * 3 bytes, whatever the texel format was. A failed write or close
 * removes the file again.
 */
#include "d3dx9/D3DX9TexSave.h"

#include "d3dx9/JpegWrite.h"
#include "win32/Path.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Rows of 8-bit R, G, B from one locked row of the surface's format.
bool to_rgb(D3DFORMAT format, const uint8_t* src, uint32_t width, uint8_t* out)
{
    for (uint32_t x = 0; x < width; ++x, out += 3) {
        // Texels are little-endian, so the 32-bit formats hold blue at byte 0 and red at byte 2. A
        // format outside this list fails at the first pixel.
        switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            out[0] = src[x * 4 + 2];
            out[1] = src[x * 4 + 1];
            out[2] = src[x * 4];
            break;
        case D3DFMT_R5G6B5: {
            const uint32_t v = uint32_t(src[x * 2]) | uint32_t(src[x * 2 + 1]) << 8;
            // Scaling by 255 / 31 and 255 / 63 maps a full field to 255; a red field of 16 gives
            // 16 * 255 / 31 = 131.
            out[0] = uint8_t(((v >> 11) & 31) * 255 / 31);
            out[1] = uint8_t(((v >> 5) & 63) * 255 / 63);
            out[2] = uint8_t((v & 31) * 255 / 31);
            break;
        }
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5: {
            const uint32_t v = uint32_t(src[x * 2]) | uint32_t(src[x * 2 + 1]) << 8;
            out[0] = uint8_t(((v >> 10) & 31) * 255 / 31);
            out[1] = uint8_t(((v >> 5) & 31) * 255 / 31);
            out[2] = uint8_t((v & 31) * 255 / 31);
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// The surface's pixels in rect as top-down RGB rows.
HRESULT read_rgb(IDirect3DSurface9* surface, const RECT& r, std::vector<uint8_t>& rgb)
{
    D3DSURFACE_DESC d{};
    if (FAILED(surface->GetDesc(&d)))
        return D3DERR_INVALIDCALL;
    IDirect3DSurface9* copy = nullptr;
    IDirect3DSurface9* from = surface;
    // Render targets cannot be locked: read them through a copy.
    if (d.Pool == D3DPOOL_DEFAULT && (d.Usage & D3DUSAGE_RENDERTARGET)) {
        IDirect3DDevice9* dev = nullptr;
        if (FAILED(surface->GetDevice(&dev)) || !dev)
            return D3DERR_INVALIDCALL;
        // GetRenderTargetData needs a system-memory surface of the same size and format, so the
        // whole target is copied even for a small rectangle.
        HRESULT hr = dev->CreateOffscreenPlainSurface(d.Width, d.Height, d.Format,
                                                      D3DPOOL_SYSTEMMEM, &copy, nullptr);
        if (SUCCEEDED(hr))
            hr = dev->GetRenderTargetData(surface, copy);
        dev->Release();
        if (FAILED(hr)) {
            if (copy)
                copy->Release();
            return hr;
        }
        from = copy;
    }
    const uint32_t w = uint32_t(r.right - r.left), h = uint32_t(r.bottom - r.top);
    D3DLOCKED_RECT lr{};
    // pBits points at the rectangle's top left texel, so the rows below count from 0; Pitch, not
    // the width, is the step between them.
    HRESULT hr = from->LockRect(&lr, &r, D3DLOCK_READONLY);
    if (SUCCEEDED(hr)) {
        rgb.assign(size_t(w) * h * 3, 0);
        for (uint32_t y = 0; y < h && SUCCEEDED(hr); ++y)
            if (!to_rgb(d.Format, static_cast<const uint8_t*>(lr.pBits) + size_t(y) * lr.Pitch, w,
                        &rgb[size_t(y) * w * 3]))
                hr = D3DERR_INVALIDCALL;
        from->UnlockRect();
    }
    if (copy)
        copy->Release();
    return hr;
}

bool write_bmp(FILE* f, const std::vector<uint8_t>& rgb, uint32_t w, uint32_t h)
{
    // BMP rows are padded to 4 bytes: w = 5 gives 15 colour bytes and a row of 16.
    const uint32_t row = (w * 3 + 3) & ~3u, data = row * h;
    uint8_t head[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            head[at + i] = uint8_t(v >> (8 * i));
    };
    put32(2, 54 + data);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    head[26] = 1;
    head[28] = 24;
    put32(34, data);
    bool ok = std::fwrite(head, 1, sizeof head, f) == sizeof head;
    std::vector<uint8_t> line(row, 0);
    // The test itself decrements y, so the unsigned counter runs from h - 1 to 0 and stops there
    // without wrapping.
    for (uint32_t y = h; ok && y-- > 0;) { // bottom-up rows of B, G, R
        const uint8_t* s = &rgb[size_t(y) * w * 3];
        for (uint32_t x = 0; x < w; ++x) {
            line[x * 3] = s[x * 3 + 2];
            line[x * 3 + 1] = s[x * 3 + 1];
            line[x * 3 + 2] = s[x * 3];
        }
        ok = std::fwrite(line.data(), 1, row, f) == row;
    }
    return ok;
}

struct RgbRows
{
    const uint8_t* rgb;
    uint32_t width;
};

bool write_jpeg(FILE* f, const std::vector<uint8_t>& rgb, uint32_t w, uint32_t h)
{
    RgbRows rows{rgb.data(), w};
    plat::JpegImage image;
    image.width = w;
    image.height = h;
    image.quality = 90;
    image.context = &rows;
    // The lambda captures nothing and finds the pixels through context, so rows must live until
    // jpeg_write_file returns.
    image.fill = [](uint32_t y, uint8_t* row, void* context) {
        const auto* r = static_cast<const RgbRows*>(context);
        std::memcpy(row, r->rgb + size_t(y) * r->width * 3, size_t(r->width) * 3);
    };
    return plat::jpeg_write_file(f, image);
}

} // namespace

HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format,
                               IDirect3DSurface9* surface, const void* palette, const RECT* rect)
{
    if (!path || !surface || palette || (format != D3DXIFF_BMP && format != D3DXIFF_JPG))
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC d{};
    if (FAILED(surface->GetDesc(&d)))
        return D3DERR_INVALIDCALL;
    const RECT r = rect ? *rect : RECT{0, 0, int32_t(d.Width), int32_t(d.Height)};
    // Signs are tested before the casts to unsigned, and empty rectangles are refused, so w and h
    // are at least 1 below.
    if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top ||
        uint32_t(r.right) > d.Width || uint32_t(r.bottom) > d.Height)
        return D3DERR_INVALIDCALL;
    std::vector<uint8_t> rgb;
    // Reading comes before fopen, so a surface that cannot be read leaves an existing file of that
    // name untouched.
    if (HRESULT hr = read_rgb(surface, r, rgb); FAILED(hr))
        return hr;
    const std::string real = plat::resolve_path(path);
    FILE* f = std::fopen(real.c_str(), "wb");
    if (!f)
        return E_FAIL;
    const uint32_t w = uint32_t(r.right - r.left), h = uint32_t(r.bottom - r.top);
    bool ok = format == D3DXIFF_BMP ? write_bmp(f, rgb, w, h) : write_jpeg(f, rgb, w, h);
    // fclose stands first so that it runs even after a failed write; it also reports buffered
    // bytes that could not be flushed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(real.c_str()); // no half-written picture stays behind
        return E_FAIL;
    }
    return D3D_OK;
}
