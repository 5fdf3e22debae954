// Fitting texture requests to the device and creating the textures.
#include "d3dx9/D3DX9Tex.h"

#include <algorithm>

namespace {

// Same value as the D3DX_DEFAULT of the interface; fit_format also accepts it as a format that was
// left open.
constexpr uint32_t d3dx_default = 0xFFFFFFFFu;

// 0 and 0xFFFFFFFF both leave the choice to the fitting code, so a caller may pass either for a
// side or a level count.
bool is_default(uint32_t v)
{
    return v == 0 || v == d3dx_default;
}

// Smallest power of two not below v: 300 gives 512, 256 stays 256, and 0 or 1 gives 1.
uint32_t next_pow2(uint32_t v)
{
    uint32_t p = 1;
    // The second test stops at the top bit. One more shift would turn p into 0, and the loop would
    // not end for v above 0x80000000.
    while (p < v && p < 0x80000000u)
        p <<= 1;
    return p;
}

// Levels of a full mip chain down to 1 x 1. The longer side alone decides: 256 x 64 halves eight
// times from 256 to 1, which makes 9 levels.
uint32_t chain_length(uint32_t w, uint32_t h)
{
    uint32_t n = 1;
    for (uint32_t s = std::max(w, h); s > 1; s >>= 1)
        ++n;
    return n;
}

// The formats tried, in order, when the device lacks the one asked for:
// nearest channel layout first, then the common 32- and 16-bit ones.
struct Substitutes
{
    D3DFORMAT format;
    // Entries left out of an initializer are zero, which is D3DFMT_UNKNOWN. A row with all four
    // entries has no end mark, so a reader must also stop after four.
    D3DFORMAT list[4]; // D3DFMT_UNKNOWN ends a shorter list
};
// One row for a format, found by linear search. Depth formats list depth formats alone, since a
// colour format could not serve a depth-stencil request. Substitution is one step deep: the rows
// of the substitutes are not followed in turn.
constexpr Substitutes substitute_table[] = {
    {D3DFMT_R8G8B8, {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}},
    {D3DFMT_X8R8G8B8, {D3DFMT_A8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5}},
    {D3DFMT_A8R8G8B8, {D3DFMT_A2R10G10B10, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5}},
    {D3DFMT_R5G6B5, {D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}},
    {D3DFMT_X1R5G5B5, {D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}},
    {D3DFMT_A1R5G5B5, {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8}},
    {D3DFMT_A4R4G4B4, {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5}},
    {D3DFMT_P8, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}},
    {D3DFMT_A8P8, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}},
    {D3DFMT_A8, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}},
    {D3DFMT_A8R3G3B2, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}},
    {D3DFMT_DXT1, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}},
    {D3DFMT_DXT2, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}},
    {D3DFMT_DXT3, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}},
    {D3DFMT_DXT4, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}},
    {D3DFMT_DXT5, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}},
    {D3DFMT_L8, {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}},
    {D3DFMT_A8L8, {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}},
    {D3DFMT_V8U8, {D3DFMT_Q8W8V8U8, D3DFMT_V16U16}},
    {D3DFMT_G16R16, {D3DFMT_A16B16G16R16, D3DFMT_G16R16F, D3DFMT_A8R8G8B8}},
    {D3DFMT_R16F, {D3DFMT_G16R16F, D3DFMT_A16B16G16R16F, D3DFMT_R32F, D3DFMT_A8R8G8B8}},
    {D3DFMT_G16R16F, {D3DFMT_A16B16G16R16F, D3DFMT_G32R32F, D3DFMT_A8R8G8B8}},
    {D3DFMT_A16B16G16R16F, {D3DFMT_A32B32G32R32F, D3DFMT_A8R8G8B8}},
    {D3DFMT_R32F, {D3DFMT_G32R32F, D3DFMT_A32B32G32R32F, D3DFMT_R16F, D3DFMT_A8R8G8B8}},
    {D3DFMT_G32R32F, {D3DFMT_A32B32G32R32F, D3DFMT_G16R16F, D3DFMT_A8R8G8B8}},
    {D3DFMT_A32B32G32R32F, {D3DFMT_A16B16G16R16F, D3DFMT_A8R8G8B8}},
    {D3DFMT_D24S8, {D3DFMT_D24X8, D3DFMT_D24X4S4, D3DFMT_D32, D3DFMT_D16}},
    {D3DFMT_D24X8, {D3DFMT_D24S8, D3DFMT_D32, D3DFMT_D16}},
    {D3DFMT_D24X4S4, {D3DFMT_D24S8, D3DFMT_D32, D3DFMT_D16}},
    {D3DFMT_D32, {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D16}},
    {D3DFMT_D16, {D3DFMT_D24S8, D3DFMT_D24X8}},
    {D3DFMT_D15S1, {D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D24X8}},
};
// For formats without a row in the table. The last two entries are zero and end the list.
constexpr D3DFORMAT common_formats[4] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8};

// The result points into static tables of four entries, so it stays valid and needs no freeing.
const D3DFORMAT* substitutes(D3DFORMAT fmt)
{
    for (const Substitutes& s : substitute_table)
        if (s.format == fmt)
            return s.list;
    return common_formats;
}

// The adapter, device type and display format that format checks need.
struct DeviceInfo
{
    // Holds a reference taken by GetDirect3D and given back in the destructor.
    IDirect3D9* d3d = nullptr;
    D3DDEVICE_CREATION_PARAMETERS creation{};
    D3DDISPLAYMODE mode{};
    D3DCAPS9 caps{};

    // Runs on each return path of the callers, also when init failed half way; d3d is still null
    // if GetDirect3D was not reached.
    ~DeviceInfo()
    {
        if (d3d)
            d3d->Release();
    }
    // Must succeed before supports or caps are used. The first call that fails ends the sequence,
    // and its result goes to the caller.
    HRESULT init(IDirect3DDevice9* device)
    {
        if (!device)
            return D3DERR_INVALIDCALL;
        HRESULT hr = device->GetDirect3D(&d3d);
        if (SUCCEEDED(hr))
            hr = device->GetCreationParameters(&creation);
        if (SUCCEEDED(hr))
            hr = device->GetDisplayMode(0, &mode);
        if (SUCCEEDED(hr))
            hr = device->GetDeviceCaps(&caps);
        return hr;
    }
    // Asks whether fmt works for this resource type and usage while the display is in the mode
    // read by init.
    bool supports(uint32_t usage, D3DRESOURCETYPE type, D3DFORMAT fmt) const
    {
        return SUCCEEDED(d3d->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType,
                                                mode.Format, usage, type, fmt));
    }
};

// Picks the asked format or its nearest supported substitute.
HRESULT fit_format(const DeviceInfo& info, uint32_t usage, D3DRESOURCETYPE type, D3DPOOL pool,
                   D3DFORMAT& fmt)
{
    // An open format becomes A8R8G8B8 first, so it goes through the same check and substitution as
    // a named one.
    if (fmt == D3DFMT_UNKNOWN || uint32_t(fmt) == d3dx_default)
        fmt = D3DFMT_A8R8G8B8;
    // Scratch memory takes every format.
    if (pool == D3DPOOL_SCRATCH)
        return D3D_OK;
    // Only these three usage bits take part in the format check; any others in the request are
    // left out of it.
    const uint32_t check =
        usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_DYNAMIC);
    if (info.supports(check, type, fmt))
        return D3D_OK;
    const D3DFORMAT* list = substitutes(fmt);
    // Takes the first supported entry. A request for R5G6B5 on a device without it tries X1R5G5B5,
    // then X8R8G8B8, then A8R8G8B8.
    for (int i = 0; i < 4 && list[i] != D3DFMT_UNKNOWN; ++i) {
        const D3DFORMAT f = list[i];
        if (info.supports(check, type, f)) {
            fmt = f;
            return D3D_OK;
        }
    }
    return D3DERR_NOTAVAILABLE;
}

// Needs the final size, as the chain length follows from it. A 256 x 256 request for 12 levels
// gets 9.
uint32_t fit_levels(const DeviceInfo& info, uint32_t levels, uint32_t w, uint32_t h, bool cube)
{
    // Cube and plain textures have separate capability bits. Without the matching one the answer
    // is a single level, whatever was asked for.
    const uint32_t mip_cap = cube ? D3DPTEXTURECAPS_MIPCUBEMAP : D3DPTEXTURECAPS_MIPMAP;
    if (!(info.caps.TextureCaps & mip_cap))
        return 1;
    const uint32_t full = chain_length(w, h);
    return is_default(levels) ? full : std::min(levels, full);
}

} // namespace

HRESULT D3DXCheckTextureRequirements(IDirect3DDevice9* device, uint32_t* width, uint32_t* height,
                                     uint32_t* levels, uint32_t usage, D3DFORMAT* format,
                                     D3DPOOL pool)
{
    // Works on local copies and writes through the pointers at the very end, so a failed call
    // leaves the caller's values as they were.
    DeviceInfo info;
    HRESULT hr = info.init(device);
    if (FAILED(hr))
        return hr;
    D3DFORMAT fmt = format ? *format : D3DFMT_UNKNOWN;
    // The format comes before the size because the block rounding below depends on the format
    // finally chosen, not the one asked for.
    hr = fit_format(info, usage, D3DRTYPE_TEXTURE, pool, fmt);
    if (FAILED(hr))
        return hr;

    uint32_t w = width ? *width : 0, h = height ? *height : 0;
    // With one side open the other is copied, so 128 x 0 becomes 128 x 128.
    if (is_default(w) && is_default(h))
        w = h = 256;
    else if (is_default(w))
        w = h;
    else if (is_default(h))
        h = w;
    // Sides are rounded up only when the device demands powers of two without the conditional
    // exception.
    if ((info.caps.TextureCaps & D3DPTEXTURECAPS_POW2) &&
        !(info.caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL)) {
        w = next_pow2(w);
        h = next_pow2(h);
    }
    if (d3d9_format_is_dxt(fmt)) {
        // Whole 4 x 4 blocks.
        w = (w + 3) & ~3u;
        h = (h + 3) & ~3u;
    }
    // A limit of 0 is taken as none reported; without this test the minimum would make the side 0.
    if (info.caps.MaxTextureWidth)
        w = std::min(w, info.caps.MaxTextureWidth);
    if (info.caps.MaxTextureHeight)
        h = std::min(h, info.caps.MaxTextureHeight);

    // Comes after rounding and clamping, since a smaller side shortens the full chain.
    const uint32_t l = fit_levels(info, levels ? *levels : 0, w, h, false);
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (levels)
        *levels = l;
    if (format)
        *format = fmt;
    return D3D_OK;
}

// Same steps as for a plain texture, with one edge for both sides, cube capability bits and the
// cube resource type in the format check. Output is again written only on success.
HRESULT D3DXCheckCubeTextureRequirements(IDirect3DDevice9* device, uint32_t* edge, uint32_t* levels,
                                         uint32_t usage, D3DFORMAT* format, D3DPOOL pool)
{
    DeviceInfo info;
    HRESULT hr = info.init(device);
    if (FAILED(hr))
        return hr;
    // Devices without cube maps are turned away before any fitting.
    if (!(info.caps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP))
        return D3DERR_NOTAVAILABLE;
    D3DFORMAT fmt = format ? *format : D3DFMT_UNKNOWN;
    hr = fit_format(info, usage, D3DRTYPE_CUBETEXTURE, pool, fmt);
    if (FAILED(hr))
        return hr;
    uint32_t e = edge ? *edge : 0;
    if (is_default(e))
        e = 256;
    if (info.caps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP_POW2)
        e = next_pow2(e);
    if (d3d9_format_is_dxt(fmt))
        e = (e + 3) & ~3u;
    if (info.caps.MaxTextureWidth)
        e = std::min(e, info.caps.MaxTextureWidth);
    const uint32_t l = fit_levels(info, levels ? *levels : 0, e, e, true);
    if (edge)
        *edge = e;
    if (levels)
        *levels = l;
    if (format)
        *format = fmt;
    return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, uint32_t width, uint32_t height,
                          uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // The parameters are this function's own copies, so the fitted values replace the request here
    // and are then handed to the device. A null device is caught inside this call, before it is
    // used below.
    const HRESULT hr =
        D3DXCheckTextureRequirements(device, &width, &height, &levels, usage, &format, pool);
    if (FAILED(hr))
        return hr;
    return device->CreateTexture(width, height, levels, usage, format, pool, out, nullptr);
}

HRESULT D3DXCreateCubeTexture(IDirect3DDevice9* device, uint32_t edge, uint32_t levels,
                              uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Fits edge, levels and format in place; a null device or missing cube support ends here with
    // *out still null.
    const HRESULT hr =
        D3DXCheckCubeTextureRequirements(device, &edge, &levels, usage, &format, pool);
    if (FAILED(hr))
        return hr;
    return device->CreateCubeTexture(edge, levels, usage, format, pool, out, nullptr);
}
