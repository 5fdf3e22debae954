// The null back end's adapter: one adapter with a synthetic mode list (the
// engine's display sizes), the formats it accepts and the capabilities of
// a device with vertex and pixel shaders 2.0.
#include "d3d9/Backends.h"
#include "d3d9/D3D9Defaults.h"
#include "d3d9/null/DeviceNull.h"

#include <cstdio>
#include <iterator>
#include <new>

namespace d3d9null {

namespace {

// One table serves both mode enumeration and the full-screen check in check_present_parameters, so
// a size that is listed can also be created. The count comes from std::size, so a new entry needs
// no other change here, but the desktop size in the constructor is a separate literal.
constexpr D3D9ModeSize mode_sizes[] = {{640, 480},  {800, 600},   {1024, 768},
                                       {1152, 864}, {1280, 1024}, {1600, 1200}};

// Shared by surfaces, textures, cube faces and CheckDepthStencilMatch. A format added here becomes
// a valid target in all of them at once.
bool render_target_format_ok(D3DFORMAT fmt)
{
    switch (fmt) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_A8:
    // The HDR chain's and the shadow maps' targets.
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_A32B32G32R32F:
    case D3DFMT_G16R16F:
    case D3DFMT_G32R32F:
    case D3DFMT_G16R16:
        return true;
    default:
        return false;
    }
}

// Lists the exceptions only, so a format unknown to this file also counts as filterable. The
// answer is therefore just a veto in CheckDeviceFormat, and the format tables still have to accept
// the format.
bool filterable(D3DFORMAT fmt)
{
    switch (fmt) {
    case D3DFMT_A32B32G32R32F:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F:
    case D3DFMT_G16R16F:
    case D3DFMT_R32F:
    case D3DFMT_R16F:
        return false;
    default:
        return true;
    }
}

D3DCAPS9 phase_one_caps()
{
    D3DCAPS9 c;
    // The shared defaults go in first and the lines below replace single fields, so this call has
    // to stay ahead of them.
    d3d9_fixed_function_caps(c, max_texture_size);
    // Every operation but bump mapping, which the back ends do not emulate.
    c.TextureOpCaps = (D3DTEXOPCAPS_LERP << 1) - 1;
    // LERP is the highest operation bit, so shifting it up by one and subtracting 1 sets it and
    // every bit below it. The two bump mapping bits are then cleared from that mask.
    c.TextureOpCaps &= ~(D3DTEXOPCAPS_BUMPENVMAP | D3DTEXOPCAPS_BUMPENVMAPLUMINANCE);
    c.MaxStreams = 16;
    c.VertexShaderVersion = D3DVS_VERSION(2, 0);
    c.MaxVertexShaderConst = 256;
    c.PixelShaderVersion = D3DPS_VERSION(2, 0);
    return c;
}

} // namespace

bool display_format_ok(D3DFORMAT fmt)
{
    return fmt == D3DFMT_X8R8G8B8 || fmt == D3DFMT_R5G6B5;
}

// The pair matters, not the format alone: A8R8G8B8 goes with an X8R8G8B8 display but is refused on
// R5G6B5, and any other display format takes nothing.
bool back_buffer_format_ok(D3DFORMAT adapter_fmt, D3DFORMAT fmt)
{
    if (adapter_fmt == D3DFMT_X8R8G8B8)
        return fmt == D3DFMT_X8R8G8B8 || fmt == D3DFMT_A8R8G8B8;
    if (adapter_fmt == D3DFMT_R5G6B5)
        return fmt == D3DFMT_R5G6B5;
    return false;
}

bool depth_format_ok(D3DFORMAT fmt)
{
    return fmt == D3DFMT_D24S8 || fmt == D3DFMT_D16;
}

bool texture_format_ok(D3DFORMAT fmt, uint32_t usage)
{
    // The render target bit is tested first and decides alone if both bits are set.
    // CheckDeviceFormat turns that combination away before it calls here.
    if (usage & D3DUSAGE_RENDERTARGET)
        return render_target_format_ok(fmt);
    // D24X8 is accepted for depth textures only; depth surfaces and the automatic depth buffer go
    // by depth_format_ok, which lacks it.
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        return depth_format_ok(fmt) || fmt == D3DFMT_D24X8;
    switch (fmt) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_A8L8:
    case D3DFMT_V8U8:
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        return true;
    default:
        // No 24-bit or palettised textures: creation substitutes.
        return false;
    }
}

bool cube_format_ok(D3DFORMAT fmt, uint32_t usage)
{
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        return false;
    return texture_format_ok(fmt, usage);
}

D3D9::D3D9() : caps(phase_one_caps())
{
    // The largest engine size, so that every mode also fits in a window.
    desktop = {1600, 1200, d3d9_mode_rate, D3DFMT_X8R8G8B8};
}

// A successful query adds a reference that the caller must release. An unknown interface clears
// the output pointer.
HRESULT D3D9::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (iid == IID_IUnknown || iid == IID_IDirect3D9) {
        AddRef();
        *out = static_cast<IDirect3D9*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT D3D9::GetAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER9* id)
{
    if (adapter != 0 || !id)
        return D3DERR_INVALIDCALL;
    *id = {};
    std::snprintf(id->Driver, sizeof id->Driver, "%s", "null");
    std::snprintf(id->Description, sizeof id->Description, "%s", "Tavrin null device");
    std::snprintf(id->DeviceName, sizeof id->DeviceName, "%s", "null0");
    return D3D_OK;
}

uint32_t D3D9::GetAdapterModeCount(uint32_t adapter, D3DFORMAT fmt)
{
    if (adapter != 0 || !display_format_ok(fmt))
        return 0;
    return uint32_t(std::size(mode_sizes));
}

HRESULT D3D9::EnumAdapterModes(uint32_t adapter, D3DFORMAT fmt, uint32_t mode, D3DDISPLAYMODE* out)
{
    // The count doubles as the check of adapter and format: for a wrong one the helper is given a
    // list of length 0.
    return d3d9_enum_mode(mode_sizes, GetAdapterModeCount(adapter, fmt), mode, fmt, out);
}

HRESULT D3D9::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out)
{
    if (adapter != 0 || !out)
        return D3DERR_INVALIDCALL;
    *out = desktop;
    return D3D_OK;
}

// A wrong adapter is an invalid call, while an unsupported type or format is merely not available.
// The windowed flag makes no difference to the answer.
HRESULT D3D9::CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapter_fmt,
                              D3DFORMAT back_buffer_fmt, bool)
{
    if (adapter != 0)
        return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || !display_format_ok(adapter_fmt) ||
        !back_buffer_format_ok(adapter_fmt, back_buffer_fmt))
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT D3D9::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapter_fmt,
                                uint32_t usage, D3DRESOURCETYPE rtype, D3DFORMAT check_fmt)
{
    if (adapter != 0)
        return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || !display_format_ok(adapter_fmt))
        return D3DERR_NOTAVAILABLE;
    // The filter query narrows the result and never widens it. A16B16G16R16F passes as a render
    // target texture, but fails once D3DUSAGE_QUERY_FILTER is added.
    if ((usage & D3DUSAGE_QUERY_FILTER) && !filterable(check_fmt))
        return D3DERR_NOTAVAILABLE;
    // Only these two bits steer the choice below; other usage bits are ignored, so they neither
    // help nor hurt a format.
    const uint32_t use = usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL);
    bool ok = false;
    switch (rtype) {
    case D3DRTYPE_SURFACE:
        // Surfaces are compared with the exact bit, so asking for both uses at once matches
        // neither branch and ends as not available. Plain surfaces also take R8G8B8, which
        // textures do not.
        if (use == D3DUSAGE_RENDERTARGET)
            ok = render_target_format_ok(check_fmt);
        else if (use == D3DUSAGE_DEPTHSTENCIL)
            ok = depth_format_ok(check_fmt);
        else
            ok = use == 0 && (texture_format_ok(check_fmt, 0) || check_fmt == D3DFMT_R8G8B8);
        break;
    case D3DRTYPE_TEXTURE:
        ok = use != (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL) &&
             texture_format_ok(check_fmt, use);
        break;
    case D3DRTYPE_CUBETEXTURE:
        ok = use != D3DUSAGE_DEPTHSTENCIL && cube_format_ok(check_fmt, use);
        break;
    // Other resource types, such as volume textures and buffers, are not available in any format.
    default:
        ok = false;
    }
    return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT D3D9::CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT, bool,
                                         D3DMULTISAMPLE_TYPE ms, uint32_t* quality_levels)
{
    if (adapter != 0)
        return D3DERR_INVALIDCALL;
    const bool ok = type == D3DDEVTYPE_HAL && ms == D3DMULTISAMPLE_NONE;
    // The level count is optional and is written on refusal too, as 0. Only a wrong adapter leaves
    // it untouched.
    if (quality_levels)
        *quality_levels = ok ? 1 : 0;
    return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT D3D9::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapter_fmt,
                                     D3DFORMAT render_target_fmt, D3DFORMAT depth_fmt)
{
    if (adapter != 0)
        return D3DERR_INVALIDCALL;
    // Each format is checked on its own, so any accepted target goes with any accepted depth
    // format: R5G6B5 matches D24S8 although their sizes per pixel differ.
    if (type != D3DDEVTYPE_HAL || !display_format_ok(adapter_fmt) ||
        !render_target_format_ok(render_target_fmt) || !depth_format_ok(depth_fmt))
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT D3D9::GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* out)
{
    if (adapter != 0 || !out)
        return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL)
        return D3DERR_NOTAVAILABLE;
    *out = caps;
    return D3D_OK;
}

// Validates the parameters and fills in defaults in place, so the caller sees the values really
// used. Fields changed before a later check fails stay changed.
HRESULT D3D9::check_present_parameters(D3DPRESENT_PARAMETERS& pp)
{
    // More than three back buffers: the count is lowered and the call
    // fails, so that the caller may try again with it.
    if (pp.BackBufferCount > 3) {
        pp.BackBufferCount = 3;
        return D3DERR_INVALIDCALL;
    }
    // This must come before the copy swap effect is checked: a count of 0 becomes 1 and then
    // satisfies the rule of exactly one back buffer.
    if (pp.BackBufferCount == 0)
        pp.BackBufferCount = 1;
    if (pp.MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    // A range test on the enumerators, which also refuses a zeroed structure, since 0 lies below
    // D3DSWAPEFFECT_DISCARD.
    if (pp.SwapEffect < D3DSWAPEFFECT_DISCARD || pp.SwapEffect > D3DSWAPEFFECT_COPY)
        return D3DERR_INVALIDCALL;
    if (pp.SwapEffect == D3DSWAPEFFECT_COPY && pp.BackBufferCount != 1)
        return D3DERR_INVALIDCALL;
    if (pp.EnableAutoDepthStencil && !depth_format_ok(pp.AutoDepthStencilFormat))
        return D3DERR_INVALIDCALL;
    if (pp.Windowed) {
        if (pp.FullScreen_RefreshRateInHz != 0)
            return D3DERR_INVALIDCALL;
        // An unknown format takes the desktop's before the format check further down, which would
        // refuse it. This default exists for windowed mode only.
        if (pp.BackBufferFormat == D3DFMT_UNKNOWN)
            pp.BackBufferFormat = desktop.Format;
        // Width and height default separately, so 0 by 600 becomes 640 by 600.
        if (pp.BackBufferWidth == 0)
            pp.BackBufferWidth = 640;
        if (pp.BackBufferHeight == 0)
            pp.BackBufferHeight = 480;
        if (pp.BackBufferWidth > max_texture_size || pp.BackBufferHeight > max_texture_size)
            return D3DERR_INVALIDCALL;
        if (!back_buffer_format_ok(desktop.Format, pp.BackBufferFormat))
            return D3DERR_INVALIDCALL;
        return D3D_OK;
    }
    // Full screen: the size must be a listed mode of a display format that
    // takes this back-buffer format.
    for (D3DFORMAT fmt : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        // For 1024x768 in R5G6B5 the first pass is skipped here and the second finds the mode. The
        // current desktop format plays no part, and an unknown format fails both passes.
        if (!back_buffer_format_ok(fmt, pp.BackBufferFormat))
            continue;
        for (const D3D9ModeSize& m : mode_sizes) {
            if (m.width == pp.BackBufferWidth && m.height == pp.BackBufferHeight &&
                (pp.FullScreen_RefreshRateInHz == 0 ||
                 pp.FullScreen_RefreshRateInHz == d3d9_mode_rate))
                return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT D3D9::CreateDevice(uint32_t adapter, D3DDEVTYPE type, plat::WindowHandle focus_window,
                           uint32_t behavior_flags, D3DPRESENT_PARAMETERS* pp,
                           IDirect3DDevice9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (adapter != 0 || !pp)
        return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL)
        return D3DERR_NOTAVAILABLE;
    // Exactly one kind of vertex processing.
    const uint32_t vp =
        behavior_flags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                          D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
    // Comparing the masked bits with each single flag refuses none as well as two or more
    // together.
    if (vp != D3DCREATE_SOFTWARE_VERTEXPROCESSING && vp != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        vp != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;
    // This runs before the device is built, because setup is given the completed parameters. On
    // failure the caller's structure already holds the lowered back buffer count.
    const HRESULT hr = check_present_parameters(*pp);
    if (FAILED(hr))
        return hr;
    Device* dev =
        new (std::nothrow) Device(this, adapter, type, focus_window, behavior_flags, caps);
    if (!dev)
        return E_OUTOFMEMORY;
    // Construction and setup are separate steps because setup reports failure by its result. The
    // output pointer is set only after it succeeds.
    const HRESULT s = dev->setup(*pp);
    if (FAILED(s)) {
        // The device is reference counted, so a failed one is given up through Release and not
        // deleted directly.
        dev->Release();
        return s;
    }
    *out = dev;
    return D3D_OK;
}

} // namespace d3d9null

IDirect3D9* d3d9_create_null()
{
    return new (std::nothrow) d3d9null::D3D9();
}

// Gives write access to the live capabilities: a change shows in later GetDeviceCaps calls and is
// what later devices are constructed with. The result is null for another back end's object, and
// the pointer is good only while the adapter exists.
D3DCAPS9* null_d3d9_caps(IDirect3D9* d3d)
{
    auto* n = dynamic_cast<d3d9null::D3D9*>(d3d);
    return n ? &n->caps : nullptr;
}

// Works like null_d3d9_caps. Changing the format here also changes the default and the accepted
// back-buffer formats of windowed devices.
D3DDISPLAYMODE* null_d3d9_desktop_mode(IDirect3D9* d3d)
{
    auto* n = dynamic_cast<d3d9null::D3D9*>(d3d);
    return n ? &n->desktop : nullptr;
}
