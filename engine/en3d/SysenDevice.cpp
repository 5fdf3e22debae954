/*
 * Connects the engine to the Direct3D 9 renderer by filling the engine_device table with small
 * functions, so that engine code reaches the device through function pointers. Most of them
 * forward to the global sys3d, the screen, depth and capture buffers, the texture managers or
 * video_config; the rest do real work, such as screen capture, capability reports, trial
 * allocations and the hardware cursor. The device has to exist before the display is bound and the
 * buffers are attached, and the display is released while the device is still there.
 * install_engine_device must run before anything calls through the table.
 */
#include "en3d/SysenDevice.h"

#include "d3dx9/D3DX9TexLoad.h"
#include "d3dx9/D3DX9TexSave.h"
#include "en/EngineDevice.h"
#include "en3d/PShader.h"
#include "en3d/Sys3D.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "en3d/VShader.h"
#include "en3d/VgaBuf.h"
#include "en3d/Vgalock.h"
#include "en3d/VideoConfig.h"

#include <algorithm>
#include <cstring>

namespace {

bool init_device()
{
    return sys3d.init();
}

void release_device()
{
    sys3d.release_device();
}

// Needs init_device to have succeeded first, since it hands sys3d.device on as it stands.
void bind_display(const char* palette_file)
{
    vga_display.attach(sys3d.device);
    vga_display.load_palette(palette_file);
}

// Returns 1 only if the screen buffer ends up with a surface. The depth buffer is optional and
// does not affect the result.
int attach_buffers()
{
    if (!sys3d.back_buffer)
        return 0;
    screen_buf.attach(sys3d.back_buffer);
    if (sys3d.depth_surface)
        depth_buf.attach(sys3d.depth_surface);
    return screen_buf.surface ? 1 : 0;
}

void release_buffers()
{
    depth_buf.free_surface();
    screen_buf.free_surface();
}

// The order matters: a locked screen surface is unlocked while it is still attached, then the
// buffers go, and the display last. A display that is not ready is left alone, buffers included.
void release_display()
{
    if (!vga_display.is_ready())
        return;
    if (screen_buf.locked)
        screen_buf.unlock();
    release_buffers();
    vga_display.release();
}

void textures_init()
{
    tex_dir.init();
    texture_mgr.init();
}

// Reverse of textures_init, so tex_dir still exists while the manager frees its textures.
void textures_free()
{
    texture_mgr.free();
    tex_dir.free();
}

void textures_compact()
{
    // The manager keeps no separate compaction: the purge frees the memory.
    texture_mgr.purge(2);
}

bool hdr_supported()
{
    return sys3d.hdr_supported != 0;
}

// Level 3 is the same bound that set_gamma and the two special present functions test before they
// touch the screen.
bool ready()
{
    return sys3d.level >= 3;
}

// With a device, the answer comes from the parameters it runs with; before that, from the
// configured wish. The two can differ while a changed setting has not been applied.
bool windowed()
{
    return sys3d.device ? sys3d.present_params.Windowed != 0 : video_config.windowed != 0;
}

uint32_t back_buffer_count()
{
    return sys3d.device ? sys3d.present_params.BackBufferCount : 0;
}

void present()
{
    sys3d.present();
}

// The player's brightness, contrast and gamma stay stored, so gamma_apply restores them
// afterwards.
void gamma_neutral()
{
    sys3d.reset_gamma_ramp();
}

void gamma_apply()
{
    sys3d.apply_gamma_ramp();
}

int check_device()
{
    return sys3d.check_device();
}

void reset()
{
    sys3d.reset();
}

bool mode_differs(bool windowed_flag, int mode, bool recreate)
{
    return sys3d.mode_differs(windowed_flag, mode, recreate);
}

void set_display_mode(bool windowed_flag, int mode, bool)
{
    sys3d.set_display_mode(windowed_flag, mode);
}

void frame_stats_begin()
{
    sys3d.reset_frame_stats();
}

void frame_stats_end()
{
    sys3d.end_frame_stats();
}

void save_video_settings()
{
    video_config.save();
}

void video_settings(int32_t* width, int32_t* height, uint8_t* windowed_flag)
{
    *width = video_config.width;
    *height = video_config.height;
    *windowed_flag = video_config.windowed;
}

// Changes the configuration alone: the running device keeps its mode, and save_video_settings is a
// separate call.
void set_video_size(int32_t width, int32_t height)
{
    video_config.width = width;
    video_config.height = height;
}

int find_display_mode(int32_t width, int32_t height)
{
    return Sys3D::find_display_mode(width, height);
}

bool save_screen(const char* file, bool bmp)
{
    if (!screen_buf.surface)
        return false;
    // The kit reads the back buffer through a system-memory copy of its
    // size and format; the buffer must not be locked meanwhile.
    screen_buf.push_unlocked();
    // The null palette and rectangle select the whole surface. The result is kept in hr so that
    // pop_unlocked runs after a failed save as well.
    const HRESULT hr = D3DXSaveSurfaceToFileA(file, bmp ? D3DXIFF_BMP : D3DXIFF_JPG,
                                              screen_buf.surface, nullptr, nullptr);
    screen_buf.pop_unlocked();
    return SUCCEEDED(hr);
}

// Copies the current render target into capture_buf's surface and from there into out, bottom row
// first. out must hold rows * row_bytes bytes. Pixels are copied in the surface's own format,
// without conversion.
bool capture_rows(uint8_t* out, int32_t row_bytes, int32_t rows)
{
    IDirect3DSurface9* grab = capture_buf.surface;
    if (!sys3d.device || !grab || !out || row_bytes <= 0 || rows <= 0)
        return false;
    IDirect3DSurface9* target = nullptr;
    // GetRenderTarget adds a reference, which the Release after the copy gives back.
    if (FAILED(sys3d.device->GetRenderTarget(0, &target)) || !target)
        return false;
    capture_buf.push_unlocked();
    // Direct3D requires the destination to be a system-memory surface of the target's size and
    // format, and it must not be locked. With any mismatch the call fails and the function returns
    // false.
    bool copied = SUCCEEDED(sys3d.device->GetRenderTargetData(target, grab));
    target->Release();
    D3DLOCKED_RECT locked{};
    if (copied && SUCCEEDED(grab->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        D3DSURFACE_DESC desc{};
        grab->GetDesc(&desc);
        const auto* src = static_cast<const uint8_t*>(locked.pBits);
        // Rows and bytes are limited to what both sides have. If 480 rows are wanted from a
        // surface of 400, surface rows 0 to 399 land in output rows 479 down to 80, and rows 0 to
        // 79 keep their old content.
        const int32_t n = std::min(rows, static_cast<int32_t>(desc.Height));
        const auto bytes = static_cast<size_t>(
            std::min(row_bytes, static_cast<int32_t>(locked.Pitch > 0 ? locked.Pitch : 0)));
        // The surface's top row is the frame's last.
        for (int32_t y = 0; y < n; ++y)
            std::memcpy(out + static_cast<size_t>(rows - 1 - y) * static_cast<size_t>(row_bytes),
                        src + static_cast<size_t>(y) * static_cast<size_t>(locked.Pitch), bytes);
        grab->UnlockRect();
    } else {
        // Covers a failed copy as well as a failed lock, so true means that the rows were really
        // delivered.
        copied = false;
    }
    capture_buf.pop_unlocked();
    return copied;
}

// ---- the settings

bool version_at_least(int32_t major, int32_t minor, int32_t want_major, int32_t want_minor)
{
    // The minor number counts only when the major ones are equal: 2.0 satisfies a wish for 1.4,
    // while 1.3 does not.
    return major > want_major || (major == want_major && minor >= want_minor);
}

// Fills the report in two steps: the adapter name needs only the Direct3D object, everything after
// it needs a device.
void caps(DeviceCaps* out)
{
    // Zeroing first makes every field read as unsupported until it is set, and it also supplies
    // the end of the adapter name.
    std::memset(out, 0, sizeof *out);
    const D3DCAPS9& c = sys3d.caps;
    if (sys3d.d3d) {
        D3DADAPTER_IDENTIFIER9 id{};
        if (SUCCEEDED(sys3d.d3d->GetAdapterIdentifier(c.AdapterOrdinal, 0, &id))) {
            // One byte less than the field is copied, so the last byte stays zero and a long name
            // is cut rather than left unterminated.
            std::memcpy(out->adapter_description, id.Description,
                        sizeof out->adapter_description - 1);
        }
    }
    if (!sys3d.device)
        return;
    out->texture_memory_bytes = available_texture_mem;
    out->ps_major = sys3d.ps_major;
    out->ps_minor = sys3d.ps_minor;
    out->vs_major = sys3d.vs_major;
    out->vs_minor = sys3d.vs_minor;
    out->simultaneous_textures = static_cast<int32_t>(c.MaxSimultaneousTextures);
    out->blend_stages = static_cast<int32_t>(c.MaxTextureBlendStages);
    out->max_anisotropy = static_cast<int32_t>(c.MaxAnisotropy);
    const uint32_t fc = c.TextureFilterCaps;
    out->aniso_min = (fc & D3DPTFILTERCAPS_MINFANISOTROPIC) ? 1 : 0;
    out->aniso_mag = (fc & D3DPTFILTERCAPS_MAGFANISOTROPIC) ? 1 : 0;
    out->linear_min = (fc & D3DPTFILTERCAPS_MINFLINEAR) ? 1 : 0;
    out->linear_mag = (fc & D3DPTFILTERCAPS_MAGFLINEAR) ? 1 : 0;
    out->linear_mip = (fc & D3DPTFILTERCAPS_MIPFLINEAR) ? 1 : 0;
    out->stencil = sys3d.stencil_bits > 0 ? 1 : 0;
    // Shadow maps are drawn into a depth texture, or into G16R16 with the
    // depth written by a pixel shader of model 2 for the finer mode 3.
    out->shadow_render_target = (sys3d.d24x8_targets || sys3d.g16r16_targets) ? 1 : 0;
    // Mode 3 needs both conditions; a card with depth textures alone reports shadow_render_target
    // but not this.
    out->shadow_mode3 = sys3d.g16r16_targets && sys3d.ps20 ? 1 : 0;
    out->bump_env = (c.TextureOpCaps & D3DTEXOPCAPS_BUMPENVMAP) ? 1 : 0;
    // Two textures must be usable in a single pass.
    out->light_maps = c.MaxSimultaneousTextures >= 2 ? 1 : 0;
    out->hdr = sys3d.hdr_supported;
    out->detail_shader_flag = version_at_least(sys3d.ps_major, sys3d.ps_minor, 1, 4) ? 1 : 0;
}

void set_stage_filter(int stage, uint8_t mag, uint8_t min, uint8_t mip, int32_t anisotropy)
{
    // The settings fill the common group; the device keeps the rows of the others.
    sys3d.set_filter_modes(stage, 0, mag, min, mip, static_cast<uint32_t>(anisotropy));
}

// The setters clamp each value. Below level 3 the values are only stored, and a later gamma_apply
// uses them.
void set_gamma(float brightness, float contrast, float gamma)
{
    sys3d.set_brightness(brightness);
    sys3d.set_contrast(contrast);
    sys3d.set_gamma(gamma);
    if (sys3d.level >= 3)
        sys3d.apply_gamma_ramp();
}

// Accepts null and clears the caller's pointer, so the trial functions can call it whichever of
// their creates failed.
template <class T> void release(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// Tests by real allocation whether shadow maps can be had, then drops both objects again; nothing
// is kept for later use.
bool try_shadow_targets()
{
    if (!sys3d.device)
        return false;
    IDirect3DTexture9* target = nullptr;
    IDirect3DSurface9* depth = nullptr;
    // A depth texture is preferred and G16R16 is the fallback. The usage flag follows the same
    // test, because a depth format cannot be created as a colour render target.
    const D3DFORMAT format = sys3d.d24x8_targets ? D3DFMT_D24X8 : D3DFMT_G16R16;
    const uint32_t usage = sys3d.d24x8_targets ? D3DUSAGE_DEPTHSTENCIL : D3DUSAGE_RENDERTARGET;
    // The depth surface is tried only if the texture succeeded; otherwise depth stays null, which
    // release accepts.
    bool ok = SUCCEEDED(sys3d.device->CreateTexture(1024, 1024, 1, usage, format, D3DPOOL_DEFAULT,
                                                    &target, nullptr)) &&
              SUCCEEDED(sys3d.device->CreateDepthStencilSurface(
                  1024, 1024, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, true, &depth, nullptr));
    release(target);
    release(depth);
    return ok;
}

// Tries a signed two-channel texture, the kind that holds bump offsets, and releases it at once.
bool try_bump_texture()
{
    if (!sys3d.device)
        return false;
    IDirect3DTexture9* bump = nullptr;
    bool ok = SUCCEEDED(
        sys3d.device->CreateTexture(256, 256, 1, 0, D3DFMT_V8U8, D3DPOOL_MANAGED, &bump, nullptr));
    release(bump);
    return ok;
}

void set_hdr(bool on)
{
    if (on)
        sys3d.set_hdr_on();
    else
        sys3d.set_hdr_off();
}

bool hdr_on()
{
    return sys3d.hdr_on != 0;
}

// Either object may not exist yet, so each is checked on its own.
void release_shaders()
{
    if (sys3d.pshader)
        sys3d.pshader->release_all();
    if (sys3d.vshader)
        sys3d.vshader->destroy();
}

// ---- the hardware cursor

constexpr int cursor_side = 32;
// The value Direct3D 9 names D3DCURSOR_IMMEDIATE_UPDATE, passed with each move of the cursor.
constexpr uint32_t cursor_immediate_update = 1;

// A 32 x 32 ARGB surface of the device's own; null without a device.
IDirect3DSurface9* cursor_surface()
{
    IDirect3DSurface9* s = nullptr;
    // The scratch pool gives a lockable surface in system memory. The caller owns the reference
    // and must release it.
    if (!sys3d.device ||
        FAILED(sys3d.device->CreateOffscreenPlainSurface(cursor_side, cursor_side, D3DFMT_A8R8G8B8,
                                                         D3DPOOL_SCRATCH, &s, nullptr)))
        return nullptr;
    return s;
}

// pixels must hold 32 * 32 ARGB values, row after row without gaps. If the surface cannot be made
// or locked, the previous cursor stays.
void set_cursor_image(const uint32_t* pixels, int32_t hot_x, int32_t hot_y)
{
    IDirect3DSurface9* s = cursor_surface();
    if (!s)
        return;
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(s->LockRect(&locked, nullptr, 0))) {
        // Rows are copied one at a time because the surface's pitch may be larger than the 128
        // bytes of an image row.
        for (int y = 0; y < cursor_side; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch,
                        pixels + y * cursor_side, cursor_side * 4);
        s->UnlockRect();
        // A hot spot off the image cannot be shown: the nearest pixel serves.
        auto inside = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 31)); };
        // The surface must be unlocked by now. A hot spot of (40, -3) is passed as (31, 0).
        sys3d.device->SetCursorProperties(inside(hot_x), inside(hot_y), s);
    }
    // Direct3D copies the image in SetCursorProperties, so the surface is not needed any longer.
    s->Release();
}

void set_cursor_position(int32_t x, int32_t y)
{
    if (sys3d.device)
        sys3d.device->SetCursorPosition(x, y, cursor_immediate_update);
}

void show_cursor(bool show)
{
    if (sys3d.device)
        sys3d.device->ShowCursor(show);
}

// Decodes an image file held in memory into the pixel layout that set_cursor_image expects. On
// failure pixels is left untouched.
bool load_cursor_dds(uint32_t* pixels, int32_t width, int32_t height, const uint8_t* bytes,
                     int32_t size)
{
    if (!sys3d.device || width <= 0 || height <= 0 || size <= 0)
        return false;
    IDirect3DTexture9* image = nullptr;
    // Asks for a single level converted to A8R8G8B8, so each pixel is 4 bytes whatever the file's
    // format. The scratch pool keeps the image lockable.
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
            sys3d.device, bytes, static_cast<uint32_t>(size), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
            D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr,
            nullptr, &image)))
        return false;
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    bool ok = SUCCEEDED(image->GetLevelDesc(0, &desc)) &&
              SUCCEEDED(image->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
    if (ok) {
        // The smallest of the requested size, the cursor and the image wins: a request of 64 with
        // an image 16 wide copies 16 pixels per row.
        const int32_t w = std::min({width, cursor_side, static_cast<int32_t>(desc.Width)});
        const int32_t h = std::min({height, cursor_side, static_cast<int32_t>(desc.Height)});
        // Output rows are always 32 pixels apart, whatever width is, so pixels needs room for that
        // stride. Pixels outside the copied area keep their old values, so the caller should clear
        // the array beforehand.
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(pixels + y * cursor_side,
                        static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch,
                        static_cast<size_t>(w) * 4);
        image->UnlockRect(0);
    }
    image->Release();
    return ok;
}

// The screen hand-over around error boxes and the profiler's counts.
int32_t device_level()
{
    return sys3d.level;
}
bool screen_has_surface()
{
    return screen_buf.surface != nullptr;
}
// Pair each call with pop_unlocked, as save_screen does around its own read of the surface.
void push_unlocked()
{
    screen_buf.push_unlocked();
}
void pop_unlocked()
{
    screen_buf.pop_unlocked();
}
// Below level 3 this does nothing, so it may be called before the device is ready.
void present_to_first_buffer()
{
    if (sys3d.level >= 3)
        sys3d.present_to_first_buffer();
}
void present_all_buffers()
{
    if (sys3d.level >= 3)
        sys3d.present_all_buffers();
}
void last_frame_counts(int32_t out[EngineDevice::frame_count_number])
{
    // Ties the two counts together at compile time, so the loop cannot run past either array when
    // a counter is added on one side only.
    static_assert(Sys3D::stat_count == EngineDevice::frame_count_number);
    for (int i = 0; i < EngineDevice::frame_count_number; ++i)
        out[i] = static_cast<int32_t>(sys3d.stats_last[i]);
}

} // namespace

// Replaces the whole table in one assignment. The initializers must follow the order in which
// EngineDevice declares its members, and a member left out gets its default value, so a new entry
// has to be added here too.
void install_engine_device()
{
    engine_device = EngineDevice{
        .init_device = init_device,
        .release_device = release_device,
        .bind_display = bind_display,
        .attach_buffers = attach_buffers,
        .release_buffers = release_buffers,
        .release_display = release_display,
        .textures_init = textures_init,
        .textures_free = textures_free,
        .textures_compact = textures_compact,
        .hdr_supported = hdr_supported,
        .ready = ready,
        .windowed = windowed,
        .back_buffer_count = back_buffer_count,
        .present = present,
        .gamma_neutral = gamma_neutral,
        .gamma_apply = gamma_apply,
        .check_device = check_device,
        .reset = reset,
        .mode_differs = mode_differs,
        .set_display_mode = set_display_mode,
        .frame_stats_begin = frame_stats_begin,
        .frame_stats_end = frame_stats_end,
        .save_video_settings = save_video_settings,
        .video_settings = video_settings,
        .set_video_size = set_video_size,
        .find_display_mode = find_display_mode,
        .save_screen = save_screen,
        .capture_rows = capture_rows,
        .caps = caps,
        .set_stage_filter = set_stage_filter,
        .set_gamma = set_gamma,
        .try_shadow_targets = try_shadow_targets,
        .try_bump_texture = try_bump_texture,
        .set_hdr = set_hdr,
        .hdr_on = hdr_on,
        .release_shaders = release_shaders,
        .set_cursor_image = set_cursor_image,
        .set_cursor_position = set_cursor_position,
        .show_cursor = show_cursor,
        .load_cursor_dds = load_cursor_dds,
        .device_level = device_level,
        .screen_has_surface = screen_has_surface,
        .push_unlocked = push_unlocked,
        .pop_unlocked = pop_unlocked,
        .present_to_first_buffer = present_to_first_buffer,
        .present_all_buffers = present_all_buffers,
        .last_frame_counts = last_frame_counts,
    };
    VgaLock::install();
}
