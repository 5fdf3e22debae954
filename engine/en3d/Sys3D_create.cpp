// Device creation and display configuration: vertex processing from the
// marker files and the capabilities, the adapter mode, back-buffer and depth
// formats, present parameters, multisampling, the main window's style and
// placement, and the capability flags.
#include "en3d/Sys3D.h"

#include "d3dx9/D3DX9Tex.h"

#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en3d/VideoConfig.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"
#include "ilib/Text400.h"
#include "window/Window.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

namespace {

using plat::ws_clipchildren;
using plat::ws_ex_appwindow;
using plat::ws_popup;
using plat::ws_visible;
constexpr uint32_t ws_windowed_bits = ws_popup | ws_visible | ws_clipchildren | plat::ws_caption |
                                      plat::ws_sysmenu | plat::ws_minimizebox;
static_assert(ws_windowed_bits == 0x92CA0000u);

template <class T> void release(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

bool version_at_least(int major, int minor, int want_major, int want_minor)
{
    return major > want_major || (major == want_major && minor >= want_minor);
}

// The adapter description names the one card whose vertex shaders are not used.
bool excluded_adapter(const char* description)
{
    Text400 lower;
    lower.assign(description);
    for (char* p = lower.text; *p; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return std::strstr(lower.text, "mx") && std::strstr(lower.text, "440") &&
           std::strstr(lower.text, "geforce4");
}

} // namespace

uint32_t Sys3D::choose_vertex_processing() const
{
    uint32_t mode = 2;
    if (Misc::file_exists("MIXEDVP.SYS"))
        mode = 1;
    if (Misc::file_exists("SOFTVP.SYS"))
        mode = 0;
    return mode;
}

bool Sys3D::windowed_requested()
{
    return video_config.windowed != 0;
}

bool Sys3D::has_glow_support() const
{
    return caps.PixelShaderVersion >= 0xFFFF0200u && caps.MaxSimultaneousTextures >= 4;
}

int Sys3D::find_display_mode(int width, int height)
{
    for (int i = 0; i < DisplayModes::count; ++i) {
        const DisplayMode* m = display_modes.get(i);
        if (m && m->offered && m->width == width && m->height == height)
            return i;
    }
    return -1;
}

D3DFORMAT Sys3D::choose_depth_format(uint32_t adapter, D3DFORMAT adapter_format,
                                     D3DFORMAT target_format)
{
    static constexpr D3DFORMAT candidates[] = {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32,
                                               D3DFMT_D16};
    for (D3DFORMAT c : candidates) {
        if (SUCCEEDED(d3d->CheckDeviceFormat(adapter, device_type, adapter_format,
                                             D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, c)) &&
            SUCCEEDED(d3d->CheckDepthStencilMatch(adapter, device_type, adapter_format,
                                                  target_format, c)))
            return c;
    }
    return D3DFMT_UNKNOWN;
}

D3DFORMAT Sys3D::choose_back_buffer_format(uint32_t adapter, D3DFORMAT adapter_format,
                                           bool windowed)
{
    D3DFORMAT list[7];
    int n = 0;
    auto set = [&](std::initializer_list<D3DFORMAT> formats) {
        for (D3DFORMAT f : formats)
            list[n++] = f;
    };
    if (windowed) {
        D3DDISPLAYMODE desktop{};
        if (FAILED(d3d->GetAdapterDisplayMode(adapter, &desktop)))
            return D3DFMT_UNKNOWN;
        set({desktop.Format});
    } else {
        switch (d3d_format_bytes(adapter_format)) {
        case 2:
            if (adapter_format == D3DFMT_X1R5G5B5 || adapter_format == D3DFMT_A1R5G5B5)
                set({D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A4R4G4B4,
                     D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8});
            else
                set({D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                     D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8});
            break;
        case 3:
            set({D3DFMT_R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                 D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8});
            break;
        case 4:
            set({D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                 D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4});
            break;
        default:
            set({adapter_format});
            break;
        }
    }
    for (int i = 0; i < n; ++i) {
        D3DFORMAT c = list[i];
        if (SUCCEEDED(d3d->CheckDeviceFormat(adapter, device_type, adapter_format,
                                             D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, c)) &&
            SUCCEEDED(d3d->CheckDeviceType(adapter, device_type, adapter_format, c, windowed)) &&
            choose_depth_format(adapter, adapter_format, c) != D3DFMT_UNKNOWN)
            return c;
    }
    return D3DFMT_UNKNOWN;
}

bool Sys3D::mode_usable(uint32_t adapter, D3DFORMAT format, bool windowed)
{
    D3DFORMAT f = choose_back_buffer_format(adapter, format, windowed);
    return f != D3DFMT_UNKNOWN && d3d_format_bits(f) != 0;
}

bool Sys3D::select_adapter_mode(uint32_t* adapter, uint32_t* mode_index, D3DFORMAT* adapter_format)
{
    bool windowed = video_config.windowed != 0;
    uint32_t n = d3d->GetAdapterCount();
    if (n == 0)
        return false;
    if (n > 16)
        n = 16;
    // A negative ordinal from the file is as unusable as one past the count.
    if (video_config.adapter < 0 || static_cast<uint32_t>(video_config.adapter) >= n)
        video_config.adapter = 0;
    uint32_t a = static_cast<uint32_t>(video_config.adapter);

    static constexpr D3DFORMAT formats[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X1R5G5B5,
                                            D3DFMT_A1R5G5B5, D3DFMT_R5G6B5};
    struct Pick
    {
        bool found = false;
        uint32_t index = 0;
        D3DFORMAT format = D3DFMT_UNKNOWN;
        D3DDISPLAYMODE mode{};
    };
    Pick fallback, smallest;
    const uint32_t want_w = static_cast<uint32_t>(video_config.width);
    const uint32_t want_h = static_cast<uint32_t>(video_config.height);
    const uint32_t want_rate = static_cast<uint32_t>(video_config.refresh_rate);
    const uint32_t fb_w = static_cast<uint32_t>(startup_mode.width);
    const uint32_t fb_h = static_cast<uint32_t>(startup_mode.height);

    for (D3DFORMAT f : formats) {
        uint32_t count = d3d->GetAdapterModeCount(a, f);
        for (uint32_t j = 0; j < count; ++j) {
            D3DDISPLAYMODE m{};
            if (FAILED(d3d->EnumAdapterModes(a, f, j, &m)))
                continue;
            if (find_display_mode(static_cast<int>(m.Width), static_cast<int>(m.Height)) == -1 ||
                !mode_usable(a, m.Format, windowed))
                continue;
            if (m.Width == want_w && m.Height == want_h &&
                (m.RefreshRate == want_rate || m.RefreshRate == 0 || want_rate == 0)) {
                *adapter = a;
                *mode_index = j;
                *adapter_format = f;
                return true;
            }
            if (m.Width == fb_w && m.Height == fb_h &&
                (!fallback.found || m.RefreshRate < fallback.mode.RefreshRate))
                fallback = {true, j, f, m};
            if (!smallest.found ||
                (m.Width < smallest.mode.Width && m.Height < smallest.mode.Height) ||
                (m.Width == smallest.mode.Width && m.Height == smallest.mode.Height &&
                 m.RefreshRate < smallest.mode.RefreshRate))
                smallest = {true, j, f, m};
        }
    }
    const Pick* pick = fallback.found ? &fallback : smallest.found ? &smallest : nullptr;
    if (!pick)
        return false;
    video_config.width = static_cast<int32_t>(pick->mode.Width);
    video_config.height = static_cast<int32_t>(pick->mode.Height);
    video_config.refresh_rate = static_cast<int32_t>(pick->mode.RefreshRate);
    *adapter = a;
    *mode_index = pick->index;
    *adapter_format = pick->format;
    return true;
}

bool Sys3D::find_adapter_mode(uint32_t* adapter, D3DFORMAT* adapter_format, uint32_t* mode_index,
                              D3DDISPLAYMODE* mode)
{
    if (!select_adapter_mode(adapter, mode_index, adapter_format))
        return false;
    return SUCCEEDED(d3d->EnumAdapterModes(*adapter, *adapter_format, *mode_index, mode));
}

void Sys3D::fill_present_parameters(uint32_t adapter, const D3DDISPLAYMODE& mode,
                                    const D3DDISPLAYMODE& desktop, bool windowed)
{
    D3DPRESENT_PARAMETERS& pp = present_params;
    std::memset(&pp, 0, sizeof pp);
    pp.Windowed = windowed;
    if (windowed && (mode.Width > desktop.Width || mode.Height > desktop.Height))
        error_handler.error_box("Unsupported Display Mode");

    pp.BackBufferWidth = mode.Width;
    pp.BackBufferHeight = mode.Height;
    pp.BackBufferFormat = choose_back_buffer_format(adapter, mode.Format, false);
    pp.BackBufferCount = 2;
    pp.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(ms_type_requested);
    pp.MultiSampleQuality = ms_quality_requested;
    if (ms_type_requested != 0)
        pp.BackBufferCount = ms_quality_requested > 0 ? ms_quality_requested : 1;

    bool uncapped = game_sys.free_running != 0;
    pp.SwapEffect = uncapped ? D3DSWAPEFFECT_FLIP : D3DSWAPEFFECT_DISCARD;
    if (ms_type_requested != 0)
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;

    pp.hDeviceWindow = game_sys.window;
    pp.EnableAutoDepthStencil = true;
    pp.AutoDepthStencilFormat = choose_depth_format(adapter, mode.Format, pp.BackBufferFormat);
    if (pp.AutoDepthStencilFormat == D3DFMT_UNKNOWN)
        pp.EnableAutoDepthStencil = false;
    pp.Flags = 0;
    pp.FullScreen_RefreshRateInHz = windowed ? 0 : mode.RefreshRate;
    pp.PresentationInterval = uncapped ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_ONE;
}

uint32_t Sys3D::window_style(uint32_t current, bool windowed)
{
    return windowed ? (current | ws_windowed_bits) : (ws_popup | ws_visible | ws_clipchildren);
}

RECT Sys3D::window_rect(RECT client, RECT screen, bool windowed, RECT frame)
{
    RECT r = client;
    int32_t screen_w = screen.right - screen.left;
    int32_t screen_h = screen.bottom - screen.top;
    if (windowed) {
        int32_t max_w = screen_w * 9 / 10;
        int32_t max_h = screen_h * 9 / 10;
        int32_t client_w = r.right - r.left;
        int32_t client_h = r.bottom - r.top;
        int32_t outer_w = client_w + frame.left + frame.right;
        int32_t outer_h = client_h + frame.top + frame.bottom;
        if ((outer_w > max_w || outer_h > max_h) && client_w > 0 && client_h > 0) {
            float sx =
                static_cast<float>(max_w - frame.left - frame.right) / static_cast<float>(client_w);
            float sy =
                static_cast<float>(max_h - frame.top - frame.bottom) / static_cast<float>(client_h);
            float s = sx < sy ? sx : sy;
            r.right = static_cast<int32_t>(static_cast<float>(client_w) * s);
            r.bottom = static_cast<int32_t>(static_cast<float>(client_h) * s);
        }
        int32_t w = r.right - r.left;
        int32_t hgt = r.bottom - r.top;
        r.left = (screen_w - w) / 2;
        r.right = (screen_w + w) / 2;
        r.top = (screen_h - hgt) / 2;
        r.bottom = (screen_h + hgt) / 2;
    }

    r.left -= frame.left;
    r.top -= frame.top;
    r.right += frame.right;
    r.bottom += frame.bottom;

    if (windowed) {
        if (r.top < 0) {
            r.bottom -= r.top;
            r.top = 0;
        }
        if (r.left < 0) {
            r.right -= r.left;
            r.left = 0;
        }
    }
    return r;
}

void Sys3D::place_window(RECT client, RECT screen, bool windowed)
{
    plat::WindowHandle window = game_sys.window;
    if (!window)
        return;
    const uint32_t style = window_style(plat::get_window_style(window), windowed);
    const uint32_t ex_style = ws_ex_appwindow;
    const plat::Rect f = plat::window_frame(window, style, ex_style); // thickness of each side
    const RECT r = window_rect(client, screen, windowed, RECT{f.left, f.top, f.right, f.bottom});
    plat::set_window_placement(window, style, ex_style,
                               plat::Rect{r.left, r.top, r.right, r.bottom});
}

uint32_t Sys3D::multisample_levels(uint32_t type)
{
    uint32_t levels = 0;
    if (!d3d || FAILED(d3d->CheckDeviceMultiSampleType(
                    caps.AdapterOrdinal, caps.DeviceType, present_params.BackBufferFormat,
                    present_params.Windowed, static_cast<D3DMULTISAMPLE_TYPE>(type), &levels)))
        return 0;
    if (type != 0)
        ms_levels = levels;
    return levels;
}

bool Sys3D::set_multisample(uint32_t quality, uint32_t type)
{
    if (type == ms_type_requested && quality == ms_quality_requested)
        return true;
    if (type != ms_type_requested) {
        uint32_t n = multisample_levels(type);
        if (n <= quality)
            return false;
        ms_type_requested = type;
        ms_quality_requested = quality;
    } else {
        if (ms_levels <= quality)
            return false;
        ms_quality_requested = quality;
    }
    if (type != 0)
        set_hdr_off();
    return true;
}

bool Sys3D::create_device()
{
    if (level < 2)
        return false;

    frame_count = 0;
    set_hal_device();
    vertex_processing = static_cast<int32_t>(choose_vertex_processing());
    bool windowed = windowed_requested();

    uint32_t adapter = 0, mode_index = 0;
    D3DFORMAT adapter_format = D3DFMT_UNKNOWN;
    D3DDISPLAYMODE mode{};
    if (!find_adapter_mode(&adapter, &adapter_format, &mode_index, &mode)) {
        error_handler.error_box("sys3d select display mode error");
        return false;
    }
    D3DDISPLAYMODE desktop{};
    if (FAILED(d3d->GetAdapterDisplayMode(adapter, &desktop))) {
        error_handler.error_box("sys3d get display mode error");
        return false;
    }
    desktop_mode = desktop;
    if (FAILED(d3d->GetDeviceCaps(adapter, device_type, &caps)))
        return false;
    if (!(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT))
        vertex_processing = 0;

    ms_type_requested = static_cast<uint32_t>(video_config.ms_type);
    ms_quality_requested =
        video_config.ms_level > 0 ? static_cast<uint32_t>(video_config.ms_level) : 0;
    ms_levels = ms_quality_requested + 1;

    fill_present_parameters(adapter, mode, desktop, windowed);

    uint32_t m = multisample_levels(D3DMULTISAMPLE_NONMASKABLE);
    if (m != 0 && ms_quality_requested >= m) {
        error_handler.error_box("sys3d multisample init error");
        video_config.ms_type = 0;
        video_config.ms_level = 0;
        return false;
    }

    place_window(
        RECT{0, 0, static_cast<int32_t>(mode.Width), static_cast<int32_t>(mode.Height)},
        RECT{0, 0, static_cast<int32_t>(desktop.Width), static_cast<int32_t>(desktop.Height)},
        present_params.Windowed);

    static constexpr uint32_t behaviour[3] = {D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                              D3DCREATE_MIXED_VERTEXPROCESSING,
                                              D3DCREATE_HARDWARE_VERTEXPROCESSING};
    uint32_t flags =
        behaviour[vertex_processing >= 0 && vertex_processing <= 2 ? vertex_processing : 2];
    requested_back_buffer_count = present_params.BackBufferCount;
    HRESULT hr =
        d3d->CreateDevice(adapter, device_type, game_sys.window, flags, &present_params, &device);
    if (FAILED(hr) && present_params.BackBufferCount != requested_back_buffer_count)
        hr = d3d->CreateDevice(adapter, device_type, game_sys.window, flags, &present_params,
                               &device);
    if (FAILED(hr)) {
        device = nullptr;
        error_handler.error_box("Create Device fails (%s)", d3d_error_text(hr));
        return false;
    }

    ms_type_applied = ms_type_requested;
    ms_quality_applied = ms_quality_requested;
    display_modes.select(
        find_display_mode(static_cast<int>(mode.Width), static_cast<int>(mode.Height)));

    available_texture_mem = device->GetAvailableTextureMem();
    restore_head = restore_tail = nullptr;
    if (level < 3)
        level = 3;

    // From here a failure gives the device up again.
    auto fail = [this](const char* text) {
        error_handler.error_box("%s", text);
        release(depth_surface);
        release(back_buffer);
        release(device);
        level = 2;
        return false;
    };

    if (FAILED(device->GetDeviceCaps(&caps)))
        return fail("Cannot retrieve device caps");

    D3DDEVICE_CREATION_PARAMETERS creation{};
    device->GetCreationParameters(&creation);
    D3DADAPTER_IDENTIFIER9 id{};
    Text400 description;
    description.clear();
    if (SUCCEEDED(d3d->GetAdapterIdentifier(adapter, 0, &id))) {
        id.Description[sizeof id.Description - 1] = 0;
        description.assign(id.Description);
    }

    vs_major = static_cast<int32_t>(D3DSHADER_VERSION_MAJOR(caps.VertexShaderVersion));
    vs_minor = static_cast<int32_t>(D3DSHADER_VERSION_MINOR(caps.VertexShaderVersion));
    ps_major = static_cast<int32_t>(D3DSHADER_VERSION_MAJOR(caps.PixelShaderVersion));
    ps_minor = static_cast<int32_t>(D3DSHADER_VERSION_MINOR(caps.PixelShaderVersion));
    bool vp_ok = vertex_processing == 1 || vertex_processing == 2;
    hw_shaders = vs_major >= 1 && vp_ok && !excluded_adapter(description.text);
    per_pixel_lighting = hw_shaders && caps.MaxSimultaneousTextures >= 4 &&
                         (caps.TextureOpCaps & D3DTEXOPCAPS_DOTPRODUCT3);
    hw_skinning = vp_ok && version_at_least(vs_major, vs_minor, 1, 1);
    if (Misc::file_exists("SOFTBONE.SYS"))
        hw_skinning = 0;
    sm14_pair =
        version_at_least(vs_major, vs_minor, 1, 1) && version_at_least(ps_major, ps_minor, 1, 4);
    ps20 = ps_major > 1;

    auto target_usable = [this](D3DFORMAT want) {
        uint32_t w = 256, h = 256, levels = 1;
        D3DFORMAT f = want;
        return SUCCEEDED(D3DXCheckTextureRequirements(
                   device, &w, &h, &levels, D3DUSAGE_RENDERTARGET, &f, D3DPOOL_DEFAULT)) &&
               f == want;
    };
    g16r16_targets = target_usable(D3DFMT_G16R16);
    d24x8_targets = target_usable(D3DFMT_D24X8);

    bool add_signed = caps.TextureOpCaps & D3DTEXOPCAPS_ADDSIGNED;
    signed_add_2 = add_signed && caps.MaxTextureBlendStages > 1;
    signed_add_4 = add_signed && caps.MaxTextureBlendStages > 3;
    cube_maps = (caps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP) != 0;
    bump_env_map = 0;
    if (caps.TextureOpCaps & D3DTEXOPCAPS_BUMPENVMAP) {
        IDirect3DTexture9* probe = nullptr;
        HRESULT ph =
            D3DXCreateTexture(device, 256, 256, 1, 0, D3DFMT_V8U8, D3DPOOL_MANAGED, &probe);
        bool created = SUCCEEDED(ph) && probe;
        release(probe);
        bump_env_map = created && caps.MaxTextureBlendStages >= 2 && cube_maps;
    }

    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer))) {
        back_buffer = nullptr;
        return fail("Cannot create surface");
    }
    if (FAILED(device->GetDepthStencilSurface(&depth_surface))) {
        depth_surface = nullptr;
        return fail("Cannot create z buffer");
    }

    depth_format = present_params.AutoDepthStencilFormat;
    if (!present_params.EnableAutoDepthStencil) {
        D3DSURFACE_DESC desc{};
        depth_format = SUCCEEDED(depth_surface->GetDesc(&desc)) ? desc.Format : D3DFMT_UNKNOWN;
    }
    switch (depth_format) {
    case D3DFMT_D15S1:
        stencil_bits = 1;
        break;
    case D3DFMT_D24S8:
        stencil_bits = 8;
        break;
    case D3DFMT_D24X4S4:
        stencil_bits = 4;
        break;
    default:
        stencil_bits = 0;
        break;
    }

    user_clip_planes = static_cast<int32_t>(caps.MaxUserClipPlanes);
    if (user_clip_planes == 0) {
        // Devices that report no planes may still take some: try each.
        static constexpr float zero_plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (uint32_t i = 0; i < 6; ++i) {
            if (FAILED(device->SetClipPlane(i, zero_plane)) ||
                FAILED(device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1u << i)))
                break;
            ++user_clip_planes;
        }
        device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    }

    blank_chain();

    vertex_buffer_usage =
        vertex_processing == 0
            ? (D3DUSAGE_DYNAMIC | D3DUSAGE_SOFTWAREPROCESSING | D3DUSAGE_WRITEONLY)
            : (D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
    index_buffer_usage = vertex_buffer_usage;

    set_default_states();
    start_draw_requests();

    create_dynamic_buffers();
    init_frame_stats();

    set_brightness(0.0f);
    set_contrast(1.0f);
    set_gamma(1.0f);

    read_texture_factor();
    return true;
}
