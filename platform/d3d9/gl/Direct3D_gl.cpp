// The gl back end's Direct3D object: one adapter with a synthetic mode list
// (the engine's display sizes, independent of the monitor), the caps the
// fixed-function emulation honours, and device creation on the window's
// OpenGL context.
#include "d3d9/Backends.h"
#include "d3d9/D3D9Defaults.h"
#include "d3d9/gl/DeviceGl.h"
#include "d3d9/gl/GlHooks.h"
#include "window/Video.h"
#include "window/Window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <iterator>

namespace d3d9gl {

namespace {

// mode_count is taken from this table, so a size added here widens the enumeration without a
// second edit.
constexpr D3D9ModeSize mode_sizes[] = {{640, 480},  {800, 600},   {1024, 768},
                                       {1280, 960}, {1280, 1024}, {1600, 1200}};
constexpr uint32_t mode_count = uint32_t(std::size(mode_sizes));

// CheckDeviceType puts the adapter format through this same test, so A8R8G8B8 is refused as a
// display format yet accepted as a back buffer.
bool mode_format(D3DFORMAT f)
{
    return f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5;
}

bool back_buffer_format(D3DFORMAT f)
{
    return f == D3DFMT_X8R8G8B8 || f == D3DFMT_A8R8G8B8 || f == D3DFMT_R5G6B5 ||
           f == D3DFMT_X1R5G5B5 || f == D3DFMT_A1R5G5B5;
}

bool depth_format(D3DFORMAT f)
{
    return f == D3DFMT_D24S8 || f == D3DFMT_D24X8 || f == D3DFMT_D24X4S4 || f == D3DFMT_D16 ||
           f == D3DFMT_D32;
}

// The null test has to come first, since a format without a table entry has no flags to read.
// Depth formats are excluded even when marked renderable, so they cannot pass as colour targets.
bool render_target_format(D3DFORMAT f)
{
    const GlFormat* g = gl_format(f);
    return g && g->renderable && !g->depth;
}

// Makes a core context of at least 4.5, or 3.3 with clip control.
void* make_context(SDL_Window* window, const char** why)
{
    // Tried in order, so the 3.3 context is a fallback for when 4.5 cannot be made or loaded.
    static const int versions[][2] = {{4, 5}, {3, 3}};
    for (const auto& v : versions) {
        // SDL reads these attributes when the context is created, so they must be set before
        // SDL_GL_CreateContext and again for each version.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v[1]);
        SDL_GLContext ctx = SDL_GL_CreateContext(window);
        if (!ctx)
            continue;
        // The extension query and the function loading below work on the current context, so one
        // that cannot be made current is dropped here.
        if (SDL_GL_MakeCurrent(window, ctx) != 0) {
            SDL_GL_DeleteContext(ctx);
            continue;
        }
        int major = 0, minor = 0;
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
        // Clip control is core from 4.5 on, so that version passes by number alone, while 3.3
        // needs the extension.
        const bool clip_control = major > 4 || (major == 4 && minor >= 5) ||
                                  SDL_GL_ExtensionSupported("GL_ARB_clip_control");
        const char* missing = nullptr;
        // load_gl_api runs only once clip control is known to exist. If it does not, missing stays
        // null and nothing is printed for this attempt.
        if (clip_control && load_gl_api(&missing))
            return ctx;
        if (missing)
            std::fprintf(stderr, "d3d9 gl: no %s\n", missing);
        SDL_GL_DeleteContext(ctx);
    }
    *why = "no OpenGL 4.5 (or 3.3 with clip control) core context";
    return nullptr;
}

} // namespace

GlDirect3D::GlDirect3D() = default;

GlDirect3D::~GlDirect3D()
{
    // The flag is set by d3d9_create_gl after video has started. An object made without it leaves
    // the video subsystem running.
    if (own_video)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

HRESULT GlDirect3D::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    // The reference added here belongs to the caller, who must release it. Any other interface id
    // gets a null pointer and E_NOINTERFACE.
    if (iid == IID_IUnknown) {
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT GlDirect3D::GetAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER9* id)
{
    if (adapter != 0 || !id)
        return D3DERR_INVALIDCALL;
    // Fields not filled below must read as zero rather than as leftover memory.
    std::memset(id, 0, sizeof *id);
    std::snprintf(id->Driver, sizeof id->Driver, "%s", "opengl");
    std::snprintf(id->Description, sizeof id->Description, "%s", "OpenGL device");
    std::snprintf(id->DeviceName, sizeof id->DeviceName, "%s", "display0");
    return D3D_OK;
}

uint32_t GlDirect3D::GetAdapterModeCount(uint32_t adapter, D3DFORMAT fmt)
{
    return adapter == 0 && mode_format(fmt) ? mode_count : 0;
}

HRESULT GlDirect3D::EnumAdapterModes(uint32_t adapter, D3DFORMAT fmt, uint32_t mode,
                                     D3DDISPLAYMODE* out)
{
    // An unknown adapter or format gives a count of 0 here, so the mode list is empty for it.
    return d3d9_enum_mode(mode_sizes, GetAdapterModeCount(adapter, fmt), mode, fmt, out);
}

HRESULT GlDirect3D::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out)
{
    if (adapter != 0 || !out)
        return D3DERR_INVALIDCALL;
    SDL_DisplayMode dm{};
    // The format is reported as X8R8G8B8 whatever the desktop uses. A refresh rate of 0, SDL's
    // value for unspecified, becomes 60, and a failed query or an empty size falls back to 1280 by
    // 1024.
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0)
        *out =
            D3DDISPLAYMODE{uint32_t(dm.w), uint32_t(dm.h),
                           dm.refresh_rate > 0 ? uint32_t(dm.refresh_rate) : 60, D3DFMT_X8R8G8B8};
    else
        *out = D3DDISPLAYMODE{1280, 1024, 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT GlDirect3D::CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapter_fmt,
                                    D3DFORMAT back_buffer_fmt, bool)
{
    // A wrong adapter or device type is a bad call, while a format the back end lacks is merely
    // not available. The other checks keep the same order.
    if (adapter != 0 || type != D3DDEVTYPE_HAL)
        return D3DERR_INVALIDCALL;
    if (!mode_format(adapter_fmt) || !back_buffer_format(back_buffer_fmt))
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT GlDirect3D::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT, uint32_t usage,
                                      D3DRESOURCETYPE rtype, D3DFORMAT check_fmt)
{
    if (adapter != 0 || type != D3DDEVTYPE_HAL)
        return D3DERR_INVALIDCALL;
    const GlFormat* g = gl_format(check_fmt);
    if (!g)
        return D3DERR_NOTAVAILABLE;
    // Usage and format must agree both ways: depth usage needs a depth format, and a depth format
    // needs depth usage. A D24S8 surface with D3DUSAGE_DEPTHSTENCIL passes these tests if
    // gl_format knows it, but the same format asked for as a texture is refused further down.
    if ((usage & D3DUSAGE_DEPTHSTENCIL) && !depth_format(check_fmt))
        return D3DERR_NOTAVAILABLE;
    if (!(usage & D3DUSAGE_DEPTHSTENCIL) && g->depth)
        return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_RENDERTARGET) && !render_target_format(check_fmt))
        return D3DERR_NOTAVAILABLE;
    // Depth formats are surfaces only: no depth texture can be sampled.
    if ((rtype == D3DRTYPE_CUBETEXTURE || rtype == D3DRTYPE_TEXTURE) && g->depth)
        return D3DERR_NOTAVAILABLE;
    if (rtype == D3DRTYPE_VOLUMETEXTURE || rtype == D3DRTYPE_VOLUME)
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT GlDirect3D::CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT, bool,
                                               D3DMULTISAMPLE_TYPE ms, uint32_t* quality_levels)
{
    if (adapter != 0 || type != D3DDEVTYPE_HAL)
        return D3DERR_INVALIDCALL;
    // No multisampling: only the single-sample type exists.
    if (ms == D3DMULTISAMPLE_NONE) {
        if (quality_levels)
            *quality_levels = 1;
        return D3D_OK;
    }
    // The count is written on refusal too, so a caller that ignores the result still sees no
    // quality levels.
    if (quality_levels)
        *quality_levels = 0;
    return D3DERR_NOTAVAILABLE;
}

HRESULT GlDirect3D::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT,
                                           D3DFORMAT render_target_fmt, D3DFORMAT depth_fmt)
{
    if (adapter != 0 || type != D3DDEVTYPE_HAL)
        return D3DERR_INVALIDCALL;
    if (!depth_format(depth_fmt) || !render_target_format(render_target_fmt))
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

void GlDirect3D::fill_caps(D3DCAPS9& c)
{
    // The shared defaults go in first because the assignments below override some of them.
    d3d9_fixed_function_caps(c, 4096);
    // Every operation of the combiner is emulated, bump mapping included.
    c.TextureOpCaps = 0x3FFFFFF;
    c.MaxStreams = 1;
    // Shader model 2 through the translator.
    c.VertexShaderVersion = D3DVS_VERSION(2, 0);
    c.MaxVertexShaderConst = 256;
    c.PixelShaderVersion = D3DPS_VERSION(2, 0);
}

HRESULT GlDirect3D::GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    if (adapter != 0 || type != D3DDEVTYPE_HAL || !caps)
        return D3DERR_INVALIDCALL;
    fill_caps(*caps);
    return D3D_OK;
}

HRESULT GlDirect3D::CreateDevice(uint32_t adapter, D3DDEVTYPE type, plat::WindowHandle focus,
                                 uint32_t behavior, D3DPRESENT_PARAMETERS* pp,
                                 IDirect3DDevice9** out)
{
    // Once out is known to be valid it is cleared, so each later failure leaves the caller with
    // null.
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (adapter != 0 || type != D3DDEVTYPE_HAL || !pp)
        return D3DERR_INVALIDCALL;
    // D3DFMT_UNKNOWN is let through because Direct3D 9 allows it for a windowed device, meaning
    // the current display format.
    if (!back_buffer_format(pp->BackBufferFormat) && pp->BackBufferFormat != D3DFMT_UNKNOWN)
        return D3DERR_NOTAVAILABLE;
    if (pp->EnableAutoDepthStencil && !depth_format(pp->AutoDepthStencilFormat))
        return D3DERR_NOTAVAILABLE;
    if (pp->MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_NOTAVAILABLE;
    // The device window wins over the focus window, which serves when none is given.
    plat::WindowHandle hwnd = pp->hDeviceWindow ? pp->hDeviceWindow : focus;
    SDL_Window* window = plat::sdl_window_of(hwnd);
    // SDL can make a GL context only on a window created with SDL_WINDOW_OPENGL, so this is tested
    // before any context is tried.
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
        return D3DERR_NOTAVAILABLE;
    const char* why = nullptr;
    void* ctx = make_context(window, &why);
    if (!ctx) {
        std::fprintf(stderr, "d3d9 gl: %s\n", why ? why : "no context");
        return D3DERR_NOTAVAILABLE;
    }
    auto* dev = new GlDevice(this, window, ctx, hwnd, adapter, behavior);
    // A failed start is undone through Release, as the device is reference counted, and *out is
    // still null at that point.
    if (!dev->start(*pp)) {
        dev->Release();
        return D3DERR_NOTAVAILABLE;
    }
    *out = dev;
    return D3D_OK;
}

} // namespace d3d9gl

void d3d9_gl_force_cooperative_level(IDirect3DDevice9* device, HRESULT hr)
{
    // The cast gives null for a null pointer or a device of another back end, and the call then
    // does nothing.
    if (auto* d = dynamic_cast<d3d9gl::GlDevice*>(device))
        d->forced_level = hr;
}

IDirect3D9* d3d9_create_gl()
{
    // The device draws into the window layer's SDL window: video must start.
    if (!plat::start_video())
        return nullptr;
    auto* d3d = new d3d9gl::GlDirect3D();
    // Set only after start_video has succeeded, so that the destructor shuts down video that was
    // really started.
    d3d->own_video = true;
    return d3d;
}

bool d3d9_gl_read_window(IDirect3DDevice9* device, std::vector<uint32_t>* pixels, int* width,
                         int* height)
{
    auto* d = dynamic_cast<d3d9gl::GlDevice*>(device);
    // All three outputs are required, because they are passed on as references.
    if (!d || !pixels || !width || !height)
        return false;
    return d->read_window(*pixels, *width, *height);
}

size_t d3d9_gl_program_count(IDirect3DDevice9* device)
{
    auto* d = dynamic_cast<d3d9gl::GlDevice*>(device);
    return d ? d->program_count() : 0;
}

float d3d9_gl_sampler_anisotropy(IDirect3DDevice9* device, uint32_t stage)
{
    auto* d = dynamic_cast<d3d9gl::GlDevice*>(device);
    // The stage is tested before it is used. A stage out of range gives 0.0, as does a device of
    // another kind.
    return d && stage < d3d9_max_texture_stages ? d->sampler_anisotropy(stage) : 0.0f;
}

void d3d9_gl_leave_pending_error(IDirect3DDevice9* device)
{
    // The bad enum changes no GL state. It leaves an error that stays pending until something
    // calls glGetError.
    if (dynamic_cast<d3d9gl::GlDevice*>(device))
        d3d9gl::gl.Enable(0xFFFF); // no such capability: GL_INVALID_ENUM
}

void d3d9_gl_draw_back_buffer(bool on)
{
    // This is a namespace-wide switch, so it is not tied to one device.
    d3d9gl::back_buffer_drawn = on;
}
