// The device object's life: start, loss and reset, display-mode change and
// release; presentation and the swap-chain position; the restore list; the
// engine pixel-format numbers and the names of result codes.
#include "en3d/Sys3D.h"

#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en3d/GlowFx.h"
#include "en3d/HdrFx.h"
#include "en3d/ModelDefaults.h"
#include "en3d/PShader.h"
#include "en3d/VShader.h"
#include "en3d/VideoConfig.h"
#include "ilib/Dynarr.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Mem.h"

#include <cstdio>
#include <cstring>

// Keeps one global object in step with the Direct3D 9 device. init sets up the interface, the
// device, the shader managers and the draw state in that order, and release_device takes them down
// and puts the level back to 0. When check_device returns 1, reset can empty the default pool,
// reset the device with present_params and rebuild, calling the restore list before and after.
// set_display_mode goes through that same reset. A part with default-pool resources has to give
// them up in its phase 0 callback, because Direct3D 9 refuses a reset while any remain.
Sys3D sys3d;
uint32_t available_texture_mem = 0;

namespace {

// Nulls the pointer after the release, so a second call on the same field does nothing.
// release_device relies on this when it passes over the surfaces twice.
template <class T> void release(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

// Use it only on a record that is not linked: it clears the owner without unlinking, and
// add_restorer would then take the record a second time and break the list's links.
void DeviceRestorer::init(Callback cb, void* user_data, int32_t v)
{
    callback = cb;
    user = user_data;
    value = v;
    owner = nullptr;
}

Sys3D::Sys3D()
{
    // Runs after the default member initialisers and wipes them, so a member with a nonzero
    // default has to be set again below. Zero would also be a real blend row, where -1 means none.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    advanced_shading = 1;
    blend_row_held = -1;
    blend_row_variant = -1;
}

Sys3D::~Sys3D()
{
    release_device();
}

// ---- Start and release

bool Sys3D::init_direct3d()
{
    // Level 3 means the device already exists, and a repeated call must not lower the level. From
    // level 1 or 2 the interface is kept rather than created again.
    if (level >= 3)
        return true;
    if (level <= 0) {
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (!d3d)
            return false;
        level = 1;
    }
    if (level < 2)
        level = 2;
    return true;
}

bool Sys3D::init()
{
    if (!init_direct3d()) {
        error_handler.error_box("sys3d init engine error");
        return false;
    }
    if (!create_device()) {
        error_handler.error_box("sys3de init driver error");
        return false;
    }
    init_filter_table();
    // Set before the shader managers are made, because release_device deletes them only while this
    // flag is set.
    engine_initialised = 1;

    // The managers stay null when the device reports no such shader version, so their users test
    // the pointer first, as reset does.
    if (vs_major > 0)
        vshader = new VShader;
    if (ps_major > 0) {
        pshader = new PShader;
        pshader->set_glow_strength(VShader::shading_scale);
    }

    frame_count = 0;
    init_draw_state();
    if (vshader)
        vshader->set_current(-1);
    world_matrix_state = 0;

    D3DDISPLAYMODE mode{};
    device->GetDisplayMode(0, &mode);
    hdr_supported = HdrFx::check_support(d3d, caps, mode.Format) ? 1 : 0;

    model_defaults = {1000.0f, 4000, 1};
    glow_support = has_glow_support() ? 1 : 0;
    return true;
}

// Can be called at any stage and more than once, since each pointer is nulled once freed; the
// destructor depends on that. Resources go before the device that made them, and the interface
// goes last.
void Sys3D::release_device()
{
    if (engine_initialised) {
        delete draw_log_prev;
        delete draw_log_cur;
        draw_log_prev = draw_log_cur = nullptr;
        release_dynamic_buffers();
        release_all_targets();
        release(depth_surface);
        release(back_buffer);
        delete vshader;
        delete pshader;
        vshader = nullptr;
        pshader = nullptr;
        engine_initialised = 0;
    }
    // A creation that failed half way may have left these behind.
    release_dynamic_buffers();
    release(depth_surface);
    release(back_buffer);
    delete draw_log_prev;
    delete draw_log_cur;
    draw_log_prev = draw_log_cur = nullptr;

    release(device);
    release(d3d);
    // Taken by reference so that the null lands in the array itself and not in a copy.
    for (void*& work : shadow_work) {
        if (work) {
            MEM_DEL(work);
            work = nullptr;
        }
    }
    level = 0;
}

// ---- Loss and reset

int Sys3D::check_device()
{
    if (!device)
        return -1;
    // Gives 0 when the device is usable and 1 when it is lost but can be reset now. Everything
    // else, including a device that is still lost, gives -1, and the caller has to wait and ask
    // again.
    HRESULT hr = device->TestCooperativeLevel();
    if (hr == D3D_OK)
        return 0;
    if (hr == D3DERR_DEVICENOTRESET)
        return 1;
    return -1;
}

void Sys3D::reset()
{
    if (!device)
        return;

    // Release what lives in the default pool, newest owner first.
    for (DeviceRestorer* r = restore_tail; r;) {
        // Read before the callback, so that a callback can remove its own record, which nulls the
        // record's links. The walk back in the second phase keeps next for the same reason.
        DeviceRestorer* prev = r->prev;
        if (r->callback)
            r->callback(r->user, 0, r->value);
        r = prev;
    }
    release_dynamic_buffers();
    note_and_release_targets();
    release(back_buffer);
    release(depth_surface);
    if (vshader)
        vshader->destroy();
    if (pshader)
        pshader->release_all();

    // The device resets only with nothing of the default pool still bound.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    for (int s = 0; s < draw_stage_count; ++s)
        device->SetTexture(static_cast<uint32_t>(s), nullptr);

    // On failure the function ends before phase 1, with both surface pointers null. A later call
    // runs phase 0 again without a phase 1 between, so callbacks must accept being told twice to
    // release.
    if (FAILED(device->Reset(&present_params))) {
        error_handler.error_box("D3D RESET FAIL");
        return;
    }

    ms_type_applied = ms_type_requested;
    ms_quality_applied = ms_quality_requested;
    // Both calls add a reference to the surface, which is why the two are released before the next
    // Reset.
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer);
    device->GetDepthStencilSurface(&depth_surface);

    // The dynamic buffers and shared targets come back before the phase 1 callbacks run; the walk
    // then goes oldest record first, the reverse of the release.
    create_dynamic_buffers();
    recreate_noted_targets();

    for (DeviceRestorer* r = restore_head; r;) {
        DeviceRestorer* next = r->next;
        if (r->callback)
            r->callback(r->user, 1, r->value);
        game_sys.refresh();
        r = next;
    }

    frame_count = 0;
    // Reset puts the device's states back to their defaults, so the cached values no longer
    // describe it and the draw state has to be restored.
    restore_draw_state();
    if (vshader)
        vshader->set_current(-1);
    world_matrix_state = 0;
    blank_chain();
}

// ---- Display mode

bool Sys3D::mode_differs(bool windowed, int mode, bool force) const
{
    if (force)
        return true;
    const DisplayMode* m = display_modes.get(mode);
    // An unknown mode index counts as no difference, unless force is set.
    if (!m)
        return false;
    return static_cast<uint32_t>(m->width) != present_params.BackBufferWidth ||
           static_cast<uint32_t>(m->height) != present_params.BackBufferHeight ||
           windowed != present_params.Windowed;
}

bool Sys3D::set_display_mode(bool windowed, int mode)
{
    const DisplayMode* m = display_modes.get(mode);
    if (level < 2 || !m)
        return false;

    set_hal_device();
    vertex_processing = static_cast<int32_t>(choose_vertex_processing());
    // Without hardware transform and lighting, software vertex processing (0) is what remains,
    // whatever was chosen above.
    if (!(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT))
        vertex_processing = 0;

    video_config.width = m->width;
    video_config.height = m->height;
    video_config.refresh_rate = 0;
    video_config.windowed = windowed ? 1 : 0;
    video_config.ms_type = static_cast<int32_t>(ms_type_requested);
    video_config.ms_level = static_cast<int32_t>(ms_quality_requested);

    uint32_t adapter = 0, mode_index = 0;
    D3DFORMAT adapter_format = D3DFMT_UNKNOWN;
    D3DDISPLAYMODE chosen{};
    if (!find_adapter_mode(&adapter, &adapter_format, &mode_index, &chosen))
        return false;
    D3DDISPLAYMODE desktop{};
    if (FAILED(d3d->GetAdapterDisplayMode(adapter, &desktop)))
        return false;

    multisample_levels(ms_type_requested);
    // Read before the present parameters are filled for the new mode; the window placement below
    // needs the old state.
    bool was_windowed = present_params.Windowed;
    fill_present_parameters(adapter, chosen, desktop, windowed);
    reset();

    RECT client{0, 0, static_cast<int32_t>(chosen.Width), static_cast<int32_t>(chosen.Height)};
    // While full screen, the adapter reports the full-screen mode as its current one. Going from
    // 800 x 600 full screen to a window on a 1920 x 1080 desktop, desktop reads 800 x 600, so the
    // window is placed by the saved desktop_mode instead.
    const D3DDISPLAYMODE& screen_mode = was_windowed ? desktop : desktop_mode;
    RECT screen{0, 0, static_cast<int32_t>(screen_mode.Width),
                static_cast<int32_t>(screen_mode.Height)};
    place_window(client, screen, present_params.Windowed);
    if (was_windowed && !present_params.Windowed)
        desktop_mode = desktop;

    // Selects by the size the adapter search returned, not by the index passed in.
    display_modes.select(
        find_display_mode(static_cast<int>(chosen.Width), static_cast<int>(chosen.Height)));
    hdr_fx.resize_if_needed();
    GlowFx::request_recreate(1);
    return true;
}

// Also turns multisampling off. set_hdr_off clears just the flag, so the earlier multisample
// choice does not come back with it.
void Sys3D::set_hdr_on()
{
    hdr_on = 1;
    hdr_fx.clear_textures();
    set_multisample(0, 0);
}

void Sys3D::set_hdr_off()
{
    hdr_on = 0;
}

// ---- Presentation

uint32_t Sys3D::swap_chain_length() const
{
    switch (present_params.SwapEffect) {
    case D3DSWAPEFFECT_DISCARD:
    case D3DSWAPEFFECT_FLIP:
        // The front buffer takes part in the rotation here: two back buffers give a length of 3,
        // but 2 with the copy effect.
        return present_params.BackBufferCount + 1;
    case D3DSWAPEFFECT_COPY:
        return present_params.BackBufferCount;
    default:
        return 1;
    }
}

void Sys3D::present()
{
    if (level <= 2)
        return;
    device->Present(nullptr, nullptr, nullptr, nullptr);
    ++frame_count;
    uint32_t length = swap_chain_length();
    // Keeps frame_count between 0 and length - 1: with length 3 it runs 1, 2, 0. The zero test
    // prevents a division by zero when the copy effect has a back-buffer count of 0.
    if (length != 0 && frame_count >= length)
        frame_count %= length;
}

void Sys3D::present_to_first_buffer()
{
    if (level < 3 || frame_count == 0)
        return;
    uint32_t length = swap_chain_length();
    // With length 3 and frame_count 1 this presents twice, which brings the chain round to its
    // first buffer.
    for (uint32_t i = frame_count; i < length; ++i)
        device->Present(nullptr, nullptr, nullptr, nullptr);
}

void Sys3D::present_all_buffers()
{
    if (level < 3 || frame_count == 0)
        return;
    // The number of calls is frame_count, not the chain's length: with length 3 and frame_count 2
    // it presents twice.
    for (uint32_t i = 0; i < frame_count; ++i)
        device->Present(nullptr, nullptr, nullptr, nullptr);
}

// Clears and presents each buffer once, so old contents do not flash up after a reset. A full
// round ends at the first buffer, which agrees with the frame_count of 0 set by reset.
void Sys3D::blank_chain()
{
    uint32_t length = swap_chain_length();
    for (uint32_t i = 0; i < length; ++i) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
}

// ---- Restore list

void Sys3D::add_restorer(DeviceRestorer* record)
{
    // A non-null owner marks a record as linked, so adding it twice has no effect. The list stores
    // the pointer alone; the record must stay alive until it is removed.
    if (!record || record->owner)
        return;
    record->owner = this;
    record->next = nullptr;
    record->prev = restore_tail;
    if (restore_tail)
        restore_tail->next = record;
    else
        restore_head = record;
    restore_tail = record;
}

void Sys3D::remove_restorer(DeviceRestorer* record)
{
    if (!record || !record->owner)
        return;
    if (record->prev)
        record->prev->next = record->next;
    else if (restore_head == record)
        restore_head = record->next;
    if (record->next)
        record->next->prev = record->prev;
    else if (restore_tail == record)
        restore_tail = record->prev;
    record->next = record->prev = nullptr;
    // Clearing the owner lets the record be added again later.
    record->clear_owner();
}

// ---- Formats

int d3d_format_bits(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    // Counts as 32 bits here, although is_32bit_format answers false for it and d3d_format_bytes
    // gives 0.
    case D3DFMT_A2R10G10B10:
        return 32;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return 16;
    default:
        return 0;
    }
}

bool is_32bit_format(D3DFORMAT format)
{
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

int d3d_format_bytes(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    // The DXT formats really take half a byte (DXT1) or one byte per pixel, so this 4 is a class
    // and cannot give the size of a compressed surface.
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8P8:
    case D3DFMT_A8L8:
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
    case D3DFMT_D16:
        return 2;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_P8:
    case D3DFMT_L8:
    case D3DFMT_A4L4:
        return 1;
    default:
        return 0;
    }
}

D3DFORMAT Sys3D::to_d3d_format(int engine_format)
{
    switch (engine_format) {
    case 2:
        return D3DFMT_X1R5G5B5;
    case 3:
        return D3DFMT_R5G6B5;
    case 5:
        return D3DFMT_R8G8B8;
    case 7:
        return D3DFMT_X8R8G8B8;
    case 8:
        return D3DFMT_P8;
    case 11:
        return D3DFMT_A8R8G8B8;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// Not an exact inverse of to_d3d_format: A1R5G5B5 becomes 2, which maps back to X1R5G5B5 without
// the alpha bit. Unknown formats give -1, while the other direction gives D3DFMT_UNKNOWN.
int Sys3D::from_d3d_format(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_R8G8B8:
        return 5;
    case D3DFMT_A8R8G8B8:
        return 11;
    case D3DFMT_X8R8G8B8:
        return 7;
    case D3DFMT_R5G6B5:
        return 3;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return 2;
    case D3DFMT_P8:
        return 8;
    default:
        return -1;
    }
}

const char* d3d_error_text(HRESULT hr)
{
    struct Name
    {
        HRESULT code;
        const char* name;
    };
    static constexpr Name names[] = {
        {S_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {E_FAIL, "E_FAIL"},
        {E_NOINTERFACE, "E_NOINTERFACE"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
        {D3DERR_MOREDATA, "D3DERR_MOREDATA"},
        {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
        {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
        {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
        {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
        {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
        {D3DERR_WASSTILLDRAWING, "D3DERR_WASSTILLDRAWING"},
        {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR"},
    };
    // The next call overwrites this text, so copy it before asking for another; two calls within
    // one print statement would show the same name.
    static char text[80];
    for (const Name& n : names) {
        if (n.code == hr) {
            std::snprintf(text, sizeof text, "%s", n.name);
            return text;
        }
    }
    // Hexadecimal digits without a prefix: 0x80070057 comes out as 80070057.
    std::snprintf(text, sizeof text, "%x", static_cast<uint32_t>(hr));
    return text;
}
