// The null device: every state, transform and binding kept and read back
// with the device defaults, every call counted for tests, draws checked
// against the bound buffers and otherwise ignored.
#include "d3d9/null/DeviceNull.h"

#include "d3d9/PixelConvert.h"
#include "d3d9/ShaderTokens.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <typeinfo>

namespace d3d9null {

namespace {

// Turns a primitive count into the vertices or indices a draw reads: 4 triangles need 12 as a list
// and 6 as a strip or fan. For n of 0 the strip and fan formulas still give 1 or 2, so check_draw
// handles a zero count itself and does not ask here.
uint32_t vertices_for(D3DPRIMITIVETYPE type, uint32_t n)
{
    switch (type) {
    case D3DPT_POINTLIST:
        return n;
    case D3DPT_LINELIST:
        return 2 * n;
    case D3DPT_LINESTRIP:
        return n + 1;
    case D3DPT_TRIANGLELIST:
        return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return n + 2;
    }
    return 0;
}

RECT whole(const Surface& s)
{
    return {0, 0, int32_t(s.width()), int32_t(s.height())};
}

// Tests a caller's rectangle against the surface. The signs are tested first, because a negative
// right or bottom would turn into a huge number in the unsigned comparisons. An empty or reversed
// rectangle is refused too, which is what keeps the divisors in stretch above zero.
bool inside(const RECT& r, const Surface& s)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           uint32_t(r.right) <= s.width() && uint32_t(r.bottom) <= s.height();
}

// Gives the overlap of two rectangles. When they do not meet, the result has left >= right or top
// >= bottom and is returned as it is, so whoever fills it must test for that, as fill_color and
// fill_depth do.
RECT intersect(const RECT& a, const RECT& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Every texel of the rectangle set to the first one's bytes: spread over the
// first row by doubling copies, and that row copied to the others.
void spread_first_texel(Surface& s, const RECT& r, uint32_t bpp)
{
    // The caller has already written the texel at this address and made sure the rectangle is not
    // empty; the size_t casts below depend on right being greater than left.
    uint8_t* first = s.bits() + size_t(r.top) * s.pitch() + size_t(r.left) * bpp;
    const size_t width = size_t(r.right - r.left) * bpp;
    // The filled part doubles until the row is full. With 4-byte texels and a row of 5, width is
    // 20: 4 bytes are copied at offset 4, 8 at offset 8, then the last 4 at offset 16. A copy is
    // never longer than what is already filled, so source and destination do not overlap, as
    // memcpy requires.
    for (size_t done = bpp; done < width; done += std::min(done, width - done))
        std::memcpy(first + done, first, std::min(done, width - done));
    for (int32_t y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(s.bits() + size_t(y) * s.pitch() + size_t(r.left) * bpp, first, width);
}

// Fills a rectangle that must already lie within the surface. Clear can pass an empty overlap, and
// a target whose format has no conversion; both leave the texels as they were.
void fill_color(Surface& s, const RECT& r, uint32_t argb)
{
    const uint32_t bpp = d3d9_texel_bytes(s.format());
    if (!d3d9_pixel_convertible(s.format()) || r.left >= r.right || r.top >= r.bottom || bpp == 0)
        return;
    // Every texel of a clear is the same: converted once.
    d3d9_write_argb(s.format(), s.bits() + size_t(r.top) * s.pitch() + size_t(r.left) * bpp, argb);
    spread_first_texel(s, r, bpp);
}

// Depth as the unsigned fraction of the format's depth bits; D24S8 keeps
// the stencil in the low byte.
void fill_depth(Surface& s, const RECT& r, uint32_t flags, float z, uint32_t stencil)
{
    // Clear passes the overlap of its rectangle with the whole depth surface, which may be empty.
    // The pointer arithmetic below needs at least one texel.
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    // Clamping keeps the scaled value within the depth bits; without it a z of 1.5 would run past
    // the top of a 16-bit or 24-bit field.
    const float zc = std::clamp(z, 0.0f, 1.0f);
    uint8_t* first = s.bits() + size_t(r.top) * s.pitch();
    if (s.format() == D3DFMT_D16 || s.format() == D3DFMT_D16_LOCKABLE) {
        // A 16-bit depth surface is written for the depth flag alone; a clear without it leaves
        // the texels untouched.
        if (!(flags & D3DCLEAR_ZBUFFER))
            return;
        // Scales to the full 16-bit range, rounding halves away from zero: z of 1.0 gives 65535,
        // and 0.5 gives 32767.5, stored as 32768.
        const uint16_t depth16 = uint16_t(std::lround(zc * 65535.0f));
        std::memcpy(first + size_t(r.left) * 2, &depth16, 2);
        spread_first_texel(s, r, 2);
        return;
    }
    // From here on texels are handled as 32-bit words, so a format of another size is left alone.
    if (d3d9_texel_bytes(s.format()) != 4)
        return;
    // The bits the clear sets, and those of each texel it keeps.
    uint32_t keep = 0xFFFFFFFFu, set = 0;
    // Depth goes to the upper 24 bits and only the low byte is kept. A depth-only clear to 1.0
    // therefore has keep 0x000000FF and set 0xFFFFFF00, which leaves the stencil byte of D24S8 as
    // it was.
    if (flags & D3DCLEAR_ZBUFFER) {
        keep &= 0xFFu;
        // The product is taken in double: near the top of the range a float has no bits left for
        // the fraction that lround needs.
        set |= uint32_t(std::lround(double(zc) * 16777215.0)) << 8;
    }
    // Stencil is the low byte, cut to 8 bits. Together with the depth flag this brings keep down
    // to 0, which selects the quick fill below; on its own it keeps the 24 depth bits and goes
    // texel by texel.
    if ((flags & D3DCLEAR_STENCIL) && s.format() == D3DFMT_D24S8) {
        keep &= 0xFFFFFF00u;
        set |= stencil & 0xFF;
    }
    if (keep == 0) {
        // A whole frame's clear sets every bit: the texels are all alike.
        std::memcpy(first + size_t(r.left) * 4, &set, 4);
        spread_first_texel(s, r, 4);
        return;
    }
    // Some bits survive, so each texel has to be read, masked and written back. memcpy moves the
    // words without assuming that a row is aligned for 32-bit access.
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint8_t* row = s.bits() + size_t(y) * s.pitch();
        for (int32_t x = r.left; x < r.right; ++x) {
            uint32_t v;
            std::memcpy(&v, row + size_t(x) * 4, 4);
            v = (v & keep) | set;
            std::memcpy(row + size_t(x) * 4, &v, 4);
        }
    }
}

// Decides whether Clear accepts the stencil flag. A depth surface in another format, such as D16
// or D24X8, makes such a call fail.
bool has_stencil(D3DFORMAT fmt)
{
    return fmt == D3DFMT_D24S8 || fmt == D3DFMT_D24X4S4 || fmt == D3DFMT_D15S1;
}

// Nearest-texel copy between rectangles, converting between formats.
void stretch(Surface& src, const RECT& sr, Surface& dst, const RECT& dr)
{
    // Both rectangles must already have passed inside: neither is empty, so dw and dh are not zero
    // when divided by, and the computed texels stay within the surfaces.
    const uint32_t sb = d3d9_texel_bytes(src.format()), db = d3d9_texel_bytes(dst.format());
    const int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    const int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    const bool same = src.format() == dst.format();
    for (int32_t y = 0; y < dh; ++y) {
        // Maps a destination row to a source row, rounding down. Stretching 2 rows to 4 reads rows
        // 0, 0, 1, 1; shrinking 4 to 2 reads rows 0 and 2. The product is 64-bit so that large
        // sizes cannot overflow it.
        const int32_t sy = sr.top + int32_t(int64_t(y) * sh / dh);
        const uint8_t* srow = src.bits() + size_t(sy) * src.pitch();
        uint8_t* drow = dst.bits() + size_t(dr.top + y) * dst.pitch();
        for (int32_t x = 0; x < dw; ++x) {
            const int32_t sx = sr.left + int32_t(int64_t(x) * sw / dw);
            const uint8_t* sp = srow + size_t(sx) * sb;
            uint8_t* dp = drow + size_t(dr.left + x) * db;
            // Equal formats keep their exact bytes. Different ones pass through ARGB, so both
            // formats must be convertible, which StretchRect checks for color surfaces before it
            // calls this.
            if (same)
                std::memcpy(dp, sp, sb);
            else
                d3d9_write_argb(dst.format(), dp, d3d9_read_argb(src.format(), sp));
        }
    }
}

// One switch for the whole process, shared by all null devices and off by default. While it is
// off, Clear and StretchRect check and count their calls but leave the texels alone; ColorFill and
// GetRenderTargetData do their work either way.
bool pixel_work = false;

// The common end of the Get calls: the caller receives its own reference and must release it. With
// nothing bound, *out becomes null and the call still succeeds; hand_out_bound is the variant that
// reports an empty slot as an error.
template <class T> HRESULT hand_out(T* obj, T** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (obj)
        obj->AddRef();
    *out = obj;
    return D3D_OK;
}

// A target's Get: none bound is "not found", and *out is cleared first.
template <class T> HRESULT hand_out_bound(T* obj, T** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    return obj ? hand_out(obj, out) : D3DERR_NOTFOUND;
}

// An accepted Set of a binding: counted, then held.
template <class T> HRESULT bind(uint32_t& sets, T*& slot, T* obj)
{
    ++sets;
    hold(slot, obj);
    return D3D_OK;
}

} // namespace

// The limits passed to the base and the register counts below set what later calls accept:
// set_quads takes its range from the size of these arrays, so vertex float constants run from 0 to
// 255 and pixel ones from 0 to 31.
Device::Device(D3D9* d3d, uint32_t adapter, D3DDEVTYPE type, plat::WindowHandle focus,
               uint32_t flags, const D3DCAPS9& caps)
    : Counted<DeviceState>(
          {adapter, type, focus, flags},
          {.world_matrices = 256, .last_light = ~0u, .directional_range_checked = true}),
      d3d_(d3d)
{
    caps_ = caps;
    // Keeps the parent object alive for as long as the device. The matching Release is in
    // destroy_if_unused and not in the destructor.
    d3d_->AddRef();
    vs_consts.floats.assign(256, {});
    ps_consts.floats.assign(32, {});
}

Device::~Device() = default;

// Builds the device's own surfaces from parameters that have been checked, binds them and restores
// the default state. Reset runs it again after dropping the old surfaces, so it expects
// back_buffer_ and auto_depth_ to be null and would overwrite the pointers otherwise.
HRESULT Device::setup(const D3DPRESENT_PARAMETERS& pp)
{
    // Stored first because set_default_states reads the size and the depth flag from pp_.
    pp_ = pp;
    auto* bb =
        new (std::nothrow) Surface(this, nullptr, pp.BackBufferWidth, pp.BackBufferHeight,
                                   pp.BackBufferFormat, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
    if (!bb)
        return E_OUTOFMEMORY;
    // The device's own surfaces are made without count_default, unlike those of the Create calls.
    bb->implicit = true;
    // The member takes over the creation reference before allocate can fail, so a surface without
    // memory is still released by Release or Reset.
    back_buffer_ = bb;
    if (!bb->allocate())
        return E_OUTOFMEMORY;
    if (pp.EnableAutoDepthStencil) {
        auto* ds = new (std::nothrow)
            Surface(this, nullptr, pp.BackBufferWidth, pp.BackBufferHeight,
                    pp.AutoDepthStencilFormat, D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL);
        if (!ds)
            return E_OUTOFMEMORY;
        ds->implicit = true;
        auto_depth_ = ds;
        if (!ds->allocate())
            return E_OUTOFMEMORY;
    }
    // The binding takes a reference of its own beside the creation reference in back_buffer_.
    // Reset counts on these being two separate references when it looks for outside holders.
    hold(render_target_, static_cast<IDirect3DSurface9*>(back_buffer_));
    // Without an automatic depth surface auto_depth_ is null, and the depth slot is left empty.
    hold(depth_, static_cast<IDirect3DSurface9*>(auto_depth_));
    set_default_states();
    return D3D_OK;
}

// The device defaults that engine code relies on without setting them.
void Device::set_default_states()
{
    // Sets the state held in the base class, then the few values kept here. Bindings are not
    // touched: release_bindings empties those, and Reset runs it before it comes here through
    // setup.
    reset_states(pp_.EnableAutoDepthStencil);
    viewport_ = {0, 0, pp_.BackBufferWidth, pp_.BackBufferHeight, 0.0f, 1.0f};
    fvf_ = 0;
    in_scene_ = false;
}

// Empties each slot through hold so that its reference is given back. The device's creation
// references to its own surfaces are separate and are released by the callers, Release and Reset.
void Device::release_bindings()
{
    for (auto& t : textures_)
        hold(t, static_cast<IDirect3DBaseTexture9*>(nullptr));
    for (auto& s : streams_) {
        hold(s.vb, static_cast<IDirect3DVertexBuffer9*>(nullptr));
        s.offset = s.stride = 0;
    }
    hold(indices_, static_cast<IDirect3DIndexBuffer9*>(nullptr));
    hold(decl_, static_cast<IDirect3DVertexDeclaration9*>(nullptr));
    hold(vs_, static_cast<IDirect3DVertexShader9*>(nullptr));
    hold(ps_, static_cast<IDirect3DPixelShader9*>(nullptr));
    hold(render_target_, static_cast<IDirect3DSurface9*>(nullptr));
    hold(depth_, static_cast<IDirect3DSurface9*>(nullptr));
    hold(cursor_, static_cast<IDirect3DSurface9*>(nullptr));
}

// Gives back one internal reference and destroys the device if that was the last thing keeping it.
// The caller must not touch the device afterwards.
void Device::core_sub()
{
    --core_refs_;
    destroy_if_unused();
}

void Device::destroy_if_unused()
{
    // Three conditions have to meet: the teardown in Release has begun, no public reference is
    // left, and no internal one either. Public references alone can reach zero while core_refs_
    // still keeps the object.
    if (dead_ && ref_count() == 0 && core_refs_ == 0) {
        // The pointer is copied out because the member is gone after delete. The parent is
        // released last, so it still exists while the device's destructor runs.
        D3D9* d3d = d3d_;
        delete this;
        d3d->Release();
    }
}

HRESULT Device::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (iid == IID_IUnknown || iid == IID_IDirect3DDevice9) {
        AddRef();
        *out = static_cast<IDirect3DDevice9*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// Drops a public reference. The first time the count reaches zero the device tears itself down;
// memory is freed only once the internal references are gone as well.
uint32_t Device::Release()
{
    const uint32_t n = drop_ref();
    // Once dead_ is set, the count may rise and fall to zero again. The bindings are already gone
    // then, so only the check for destruction is left to do.
    if (n != 0 || dead_) {
        if (n == 0)
            destroy_if_unused();
        return n;
    }
    // Last public reference: drop every binding and the own surfaces. The
    // guard reference keeps the object while those releases run.
    dead_ = true;
    // Releasing a binding may lead back into core_sub. Without this extra reference the device
    // could be deleted halfway through the lines below.
    ++core_refs_;
    release_bindings();
    if (back_buffer_)
        back_buffer_->Release();
    if (auto_depth_)
        auto_depth_->Release();
    back_buffer_ = auto_depth_ = nullptr;
    // Drops the guard and may delete the object, so nothing after this line may use a member.
    core_sub();
    return 0;
}

// --- Device and presentation

uint32_t Device::GetAvailableTextureMem()
{
    return available_texture_mem;
}

HRESULT Device::GetDirect3D(IDirect3D9** out)
{
    return hand_out(static_cast<IDirect3D9*>(d3d_), out);
}

HRESULT Device::GetDisplayMode(uint32_t swap_chain, D3DDISPLAYMODE* mode)
{
    if (swap_chain != 0 || !mode)
        return D3DERR_INVALIDCALL;
    // Windowed, the desktop's mode is reported. Full screen, the mode follows the back buffer at
    // 60 Hz, and its format is either R5G6B5 or X8R8G8B8: an A8R8G8B8 back buffer is reported as
    // X8R8G8B8, without the alpha.
    if (pp_.Windowed) {
        *mode = d3d_->desktop;
    } else {
        const D3DFORMAT fmt =
            pp_.BackBufferFormat == D3DFMT_R5G6B5 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
        *mode = {pp_.BackBufferWidth, pp_.BackBufferHeight, 60, fmt};
    }
    return D3D_OK;
}

// Checks the parameters, records what is still alive for the tests, then drops the bindings and
// own surfaces and builds them anew. A failure before the release leaves the device as it was; one
// inside setup comes after the old surfaces are gone.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pp)
{
    if (!pp)
        return D3DERR_INVALIDCALL;
    // A device forced to be lost cannot be reset until the level is changed. Any other forced
    // level lets the call go on, and success clears it.
    if (forced_level == D3DERR_DEVICELOST)
        return D3DERR_DEVICELOST;
    D3DPRESENT_PARAMETERS p = *pp;
    // The check works on a copy, and the copy goes back to the caller even when the check fails,
    // so the caller sees the parameters as the check left them.
    const HRESULT hr = d3d_->check_present_parameters(p);
    *pp = p;
    if (FAILED(hr))
        return hr;
    ++stats.resets;
    // Live resources are recorded here and do not stop the reset; the tests read the number.
    stats.reset_live_default_resources = live_default_resources;
    // References beyond the device's own and its bindings.
    uint32_t held = 0;
    // This has to be counted before the bindings are released. A back buffer that is bound and
    // also held once by the application has 3 references: less the device's own and the binding's,
    // 1 is left and recorded.
    if (back_buffer_)
        held += back_buffer_->ref_count() - 1 - (render_target_ == back_buffer_ ? 1 : 0);
    if (auto_depth_)
        held += auto_depth_->ref_count() - 1 - (depth_ == auto_depth_ ? 1 : 0);
    stats.reset_held_own_surfaces = held;

    // The same guard as in Release, held while the old surfaces go and the new ones are made. It
    // is taken off by a plain decrement, without a check for destruction, as the device goes on
    // living here.
    ++core_refs_;
    release_bindings();
    if (back_buffer_)
        back_buffer_->Release();
    if (auto_depth_)
        auto_depth_->Release();
    back_buffer_ = auto_depth_ = nullptr;
    const HRESULT s = setup(p);
    --core_refs_;
    if (FAILED(s))
        return s;
    forced_level = D3D_OK;
    return D3D_OK;
}

HRESULT Device::Present(const RECT*, const RECT*, plat::WindowHandle, const void*)
{
    // A frame must be ended before it is presented. This is tested before the forced level, so
    // presenting inside a scene is an invalid call even on a lost device.
    if (in_scene_)
        return D3DERR_INVALIDCALL;
    // Any forced level other than D3D_OK is reported as a lost device, whatever its own code.
    // Neither refusal counts as a present.
    if (forced_level != D3D_OK)
        return D3DERR_DEVICELOST;
    ++stats.presents;
    return D3D_OK;
}

HRESULT Device::GetBackBuffer(uint32_t swap_chain, uint32_t index, D3DBACKBUFFER_TYPE type,
                              IDirect3DSurface9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // The chain shares one image: only buffer 0 is handed out.
    if (swap_chain != 0 || index != 0 || type != D3DBACKBUFFER_TYPE_MONO || !back_buffer_)
        return D3DERR_INVALIDCALL;
    return hand_out(static_cast<IDirect3DSurface9*>(back_buffer_), out);
}

HRESULT Device::SetCursorProperties(uint32_t hot_x, uint32_t hot_y, IDirect3DSurface9* image)
{
    Surface* s = to_surface(image);
    // The image must be an A8R8G8B8 surface of this device. On failure the former cursor and hot
    // spot stay in place.
    if (!s || s->format() != D3DFMT_A8R8G8B8)
        return D3DERR_INVALIDCALL;
    hold(cursor_, image);
    cursor_hot_x_ = hot_x;
    cursor_hot_y_ = hot_y;
    return D3D_OK;
}

void Device::SetCursorPosition(int32_t x, int32_t y, uint32_t)
{
    cursor_x_ = x;
    cursor_y_ = y;
}

// --- Resources

namespace {

// The resource classes are final, so the exact type answers what a cast
// would, without the cast's walk through the bases by name on every draw.
template <class Own, class Interface> Own* own_kind(Interface* r)
{
    // Null has to be tested first, because typeid on a dereferenced null pointer throws. An object
    // of any other class gives null.
    return r && typeid(*r) == typeid(Own) ? static_cast<Own*>(r) : nullptr;
}

} // namespace

// Turns an interface pointer into this device's own surface class. Null, a foreign implementation
// and a surface of another device all give null, so callers need just one test.
Surface* Device::to_surface(IDirect3DSurface9* s) const
{
    auto* n = own_kind<Surface>(s);
    return n && n->device() == this ? n : nullptr;
}

namespace {

// Releases a half-made object and reports the shortage.
template <class T> HRESULT out_of_memory(T* obj)
{
    // The object still has its creation reference alone, and giving that back disposes of it.
    // Callers use this before they write *out, which therefore stays null.
    obj->Release();
    return E_OUTOFMEMORY;
}

// Rules shared by textures and buffers: targets and depth surfaces live in the default pool, one
// resource cannot be both, and a dynamic resource cannot be managed. The last line refuses pool
// values beyond the known ones.
bool pool_usage_ok(uint32_t usage, D3DPOOL pool)
{
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) && pool != D3DPOOL_DEFAULT)
        return false;
    if ((usage & D3DUSAGE_RENDERTARGET) && (usage & D3DUSAGE_DEPTHSTENCIL))
        return false;
    if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED)
        return false;
    return pool <= D3DPOOL_SCRATCH;
}

// Scratch surfaces take any format of known size; the others what the
// device supports for the use.
bool format_ok(D3DFORMAT fmt, uint32_t usage, D3DPOOL pool, bool cube)
{
    if (pool == D3DPOOL_SCRATCH)
        return d3d9_texel_bytes(fmt) != 0 || d3d9_format_is_dxt(fmt);
    return cube ? cube_format_ok(fmt, usage) : texture_format_ok(fmt, usage);
}

} // namespace

HRESULT Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                              D3DFORMAT fmt, D3DPOOL pool, IDirect3DTexture9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (shared || width == 0 || height == 0 || width > max_texture_size ||
        height > max_texture_size || !pool_usage_ok(usage, pool) ||
        !format_ok(fmt, usage, pool, false))
        return D3DERR_INVALIDCALL;
    // A level count of 0 asks for the full chain down to the smallest level, and a count beyond
    // that chain is refused.
    const uint32_t full = full_level_count(width, height);
    if (levels > full)
        return D3DERR_INVALIDCALL;
    auto* t = new (std::nothrow)
        Texture(this, width, height, levels == 0 ? full : levels, usage, fmt, pool);
    if (!t)
        return E_OUTOFMEMORY;
    if (!t->allocate())
        return out_of_memory(t);
    // Counted after the memory is there, so a creation that failed is not part of the live count
    // that Reset records.
    if (pool == D3DPOOL_DEFAULT)
        t->count_default();
    *out = t;
    return D3D_OK;
}

HRESULT Device::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT fmt,
                                  D3DPOOL pool, IDirect3DCubeTexture9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // The same steps as CreateTexture with one edge length for both sides; the format is checked
    // against what cube textures support.
    if (shared || edge == 0 || edge > max_texture_size || !pool_usage_ok(usage, pool) ||
        !format_ok(fmt, usage, pool, true))
        return D3DERR_INVALIDCALL;
    const uint32_t full = full_level_count(edge, edge);
    if (levels > full)
        return D3DERR_INVALIDCALL;
    auto* t =
        new (std::nothrow) CubeTexture(this, edge, levels == 0 ? full : levels, usage, fmt, pool);
    if (!t)
        return E_OUTOFMEMORY;
    if (!t->allocate())
        return out_of_memory(t);
    if (pool == D3DPOOL_DEFAULT)
        t->count_default();
    *out = t;
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Buffers are refused in the scratch pool and as targets, on top of the rules in
    // pool_usage_ok.
    if (shared || length == 0 || length > max_buffer_bytes || pool == D3DPOOL_SCRATCH ||
        (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) || !pool_usage_ok(usage, pool))
        return D3DERR_INVALIDCALL;
    // A buffer of a vertex format holds at least one vertex.
    if (fvf != 0 && (d3d9_fvf_stride(fvf) == 0 || length < d3d9_fvf_stride(fvf)))
        return D3DERR_INVALIDCALL;
    auto* b = new (std::nothrow)
        VertexBuffer(this, {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf});
    if (!b)
        return E_OUTOFMEMORY;
    if (!b->allocate())
        return out_of_memory(b);
    if (pool == D3DPOOL_DEFAULT)
        b->count_default();
    ++stats.buffers_created;
    *out = b;
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT fmt, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Restricting the format to these two lets DrawIndexedPrimitive treat whatever is not INDEX32
    // as 2 bytes wide.
    if (shared || length == 0 || length > max_buffer_bytes || pool == D3DPOOL_SCRATCH ||
        (fmt != D3DFMT_INDEX16 && fmt != D3DFMT_INDEX32) ||
        (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) || !pool_usage_ok(usage, pool))
        return D3DERR_INVALIDCALL;
    auto* b =
        new (std::nothrow) IndexBuffer(this, {fmt, D3DRTYPE_INDEXBUFFER, usage, pool, length});
    if (!b)
        return E_OUTOFMEMORY;
    if (!b->allocate())
        return out_of_memory(b);
    if (pool == D3DPOOL_DEFAULT)
        b->count_default();
    ++stats.buffers_created;
    *out = b;
    return D3D_OK;
}

namespace {

// The last step of the three surface calls, which have checked the arguments and set *out to null;
// it is written again only on success. The usage passed here decides later whether the surface can
// be bound as a target or a depth surface.
HRESULT make_surface(Device* dev, uint32_t width, uint32_t height, D3DFORMAT fmt, D3DPOOL pool,
                     uint32_t usage, IDirect3DSurface9** out)
{
    auto* s = new (std::nothrow) Surface(dev, nullptr, width, height, fmt, pool, usage);
    if (!s)
        return E_OUTOFMEMORY;
    if (!s->allocate())
        return out_of_memory(s);
    if (pool == D3DPOOL_DEFAULT)
        s->count_default();
    *out = s;
    return D3D_OK;
}

bool size_ok(uint32_t width, uint32_t height)
{
    return width != 0 && height != 0 && width <= max_texture_size && height <= max_texture_size;
}

} // namespace

HRESULT Device::CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT fmt,
                                   D3DMULTISAMPLE_TYPE ms, uint32_t, bool, IDirect3DSurface9** out,
                                   void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Multisampling is refused. The quality level and the lockable flag are accepted and have no
    // effect.
    if (shared || !size_ok(width, height) || ms != D3DMULTISAMPLE_NONE ||
        !texture_format_ok(fmt, D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;
    return make_surface(this, width, height, fmt, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET, out);
}

HRESULT Device::CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT fmt,
                                          D3DMULTISAMPLE_TYPE ms, uint32_t, bool,
                                          IDirect3DSurface9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (shared || !size_ok(width, height) || ms != D3DMULTISAMPLE_NONE || !depth_format_ok(fmt))
        return D3DERR_INVALIDCALL;
    return make_surface(this, width, height, fmt, D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL, out);
}

HRESULT Device::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT fmt,
                                            D3DPOOL pool, IDirect3DSurface9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Takes color formats of known texel size and the block-compressed ones, in any pool but the
    // managed one.
    if (shared || !size_ok(width, height) || pool == D3DPOOL_MANAGED || pool > D3DPOOL_SCRATCH ||
        d3d9_format_is_depth(fmt) || !(d3d9_texel_bytes(fmt) != 0 || d3d9_format_is_dxt(fmt)))
        return D3DERR_INVALIDCALL;
    // Outside the scratch pool the format must also be usable by the device or convertible to
    // ARGB.
    if (pool != D3DPOOL_SCRATCH && !texture_format_ok(fmt, 0) && !d3d9_pixel_convertible(fmt))
        return D3DERR_INVALIDCALL;
    // Usage 0 means SetRenderTarget and SetDepthStencilSurface refuse this surface. In the system
    // memory pool it can receive GetRenderTargetData.
    return make_surface(this, width, height, fmt, pool, 0, out);
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                        IDirect3DVertexDeclaration9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!elements)
        return D3DERR_INVALIDCALL;
    // The elements are copied up to and including the end marker, whose Stream is 0xFF, so the
    // caller's array need not outlive the call.
    std::vector<D3DVERTEXELEMENT9> list;
    for (uint32_t i = 0;; ++i) {
        if (i >= MAXD3DDECLLENGTH)
            return D3DERR_INVALIDCALL; // no end marker
        list.push_back(elements[i]);
        if (elements[i].Stream == 0xFF)
            break;
    }
    auto* d = new (std::nothrow) VertexDeclaration(this, std::move(list));
    if (!d)
        return E_OUTOFMEMORY;
    *out = d;
    return D3D_OK;
}

namespace {

// The tokens of a stream the reader accepts for the stage, or none.
std::vector<uint32_t> checked_tokens(const uint32_t* function, d3d9sh::Stage stage)
{
    // An empty result stands for a refusal: no function, a stream the reader rejects, or a program
    // for the other stage, such as a pixel shader passed to CreateVertexShader. The copy takes
    // exactly the length the reader found, as the caller passes no length.
    d3d9sh::ShaderProgram program;
    if (!function || !d3d9sh::read_shader(function, d3d9sh::max_stream_tokens, program) ||
        program.stage != stage)
        return {};
    return std::vector<uint32_t>(function, function + program.token_count);
}

// Serves both stages; Base is deduced from the type of out. The token list is moved into the
// shader object, which then owns it.
template <class Base>
HRESULT make_shader(Device* dev, const uint32_t* function, d3d9sh::Stage stage, Base** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    std::vector<uint32_t> tokens = checked_tokens(function, stage);
    if (tokens.empty())
        return D3DERR_INVALIDCALL;
    auto* s = new (std::nothrow) Shader<Base>(dev, std::move(tokens));
    if (!s)
        return E_OUTOFMEMORY;
    *out = s;
    return D3D_OK;
}

} // namespace

HRESULT Device::CreateVertexShader(const uint32_t* function, IDirect3DVertexShader9** out)
{
    return make_shader(this, function, d3d9sh::Stage::vertex, out);
}

HRESULT Device::CreatePixelShader(const uint32_t* function, IDirect3DPixelShader9** out)
{
    return make_shader(this, function, d3d9sh::Stage::pixel, out);
}

// --- Surface copies

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* render_target, IDirect3DSurface9* dst)
{
    Surface* s = to_surface(render_target);
    Surface* d = to_surface(dst);
    // The target must have been made as a render target, and the destination must be an unlocked
    // system memory surface of the same size and format, as rows are copied without scaling or
    // conversion.
    if (!s || !d || s == d || !(s->usage() & D3DUSAGE_RENDERTARGET) ||
        d->pool() != D3DPOOL_SYSTEMMEM || s->width() != d->width() || s->height() != d->height() ||
        s->format() != d->format() || d->locked())
        return D3DERR_INVALIDCALL;
    for (uint32_t y = 0; y < s->height(); ++y)
        std::memcpy(d->bits() + size_t(y) * d->pitch(), s->bits() + size_t(y) * s->pitch(),
                    s->pitch());
    return D3D_OK;
}

HRESULT Device::StretchRect(IDirect3DSurface9* src, const RECT* src_rect, IDirect3DSurface9* dst,
                            const RECT* dst_rect, D3DTEXTUREFILTERTYPE filter)
{
    Surface* s = to_surface(src);
    Surface* d = to_surface(dst);
    // Both surfaces must be in the default pool and unlocked, and must differ, since stretch reads
    // and writes at the same time. The filter is checked for range and otherwise ignored: copies
    // take the nearest texel.
    if (!s || !d || s == d || s->pool() != D3DPOOL_DEFAULT || d->pool() != D3DPOOL_DEFAULT ||
        s->locked() || d->locked() || filter > D3DTEXF_LINEAR)
        return D3DERR_INVALIDCALL;
    const bool sd = d3d9_format_is_depth(s->format()), dd = d3d9_format_is_depth(d->format());
    if (sd || dd) {
        // Depth copies: whole surfaces of one size and format.
        if (!sd || !dd || src_rect || dst_rect || s->format() != d->format() ||
            s->width() != d->width() || s->height() != d->height())
            return D3DERR_INVALIDCALL;
    } else if (!d3d9_pixel_convertible(s->format()) || !d3d9_pixel_convertible(d->format())) {
        return D3DERR_INVALIDCALL;
    }
    const RECT sr = src_rect ? *src_rect : whole(*s);
    const RECT dr = dst_rect ? *dst_rect : whole(*d);
    if (!inside(sr, *s) || !inside(dr, *d))
        return D3DERR_INVALIDCALL;
    if (!pixel_work) {
        // Checked and counted; no one reads the texels.
    } else if (sd) {
        // Depth rectangles were refused above and the formats and sizes are equal, so the whole
        // block can be copied at once.
        std::memcpy(d->bits(), s->bits(), size_t(s->pitch()) * s->height());
    } else {
        stretch(*s, sr, *d, dr);
    }
    // Counted whether or not texels were copied, so tests get the same numbers with pixel work on
    // or off.
    ++stats.stretch_rects;
    return D3D_OK;
}

HRESULT Device::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color)
{
    Surface* s = to_surface(surface);
    if (!s || s->locked() || !d3d9_pixel_convertible(s->format()))
        return D3DERR_INVALIDCALL;
    const RECT r = rect ? *rect : whole(*s);
    if (!inside(r, *s))
        return D3DERR_INVALIDCALL;
    // Writes the texels even with pixel work off, unlike a color clear.
    fill_color(*s, r, color);
    return D3D_OK;
}

// --- Targets

HRESULT Device::SetRenderTarget(uint32_t index, IDirect3DSurface9* surface)
{
    // Only target 0 can be set, whatever number the caps report.
    if (index >= std::max(1u, caps_.NumSimultaneousRTs) || index != 0)
        return D3DERR_INVALIDCALL;
    Surface* s = to_surface(surface);
    // A null surface ends here as well, since to_surface gives null for it: target 0 can be
    // replaced but not unbound by this call.
    if (!s || !(s->usage() & D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;
    ++stats.render_target_sets;
    hold(render_target_, surface);
    // A new target 0 takes a viewport of its whole size.
    viewport_ = {0, 0, s->width(), s->height(), 0.0f, 1.0f};
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(uint32_t index, IDirect3DSurface9** out)
{
    // A null out is left for hand_out_bound to refuse; a wrong index clears *out first.
    if (out && index != 0) {
        *out = nullptr;
        return D3DERR_INVALIDCALL;
    }
    return hand_out_bound(render_target_, out);
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    // Null is accepted and unbinds the depth surface; it is counted like any other set.
    if (surface) {
        Surface* s = to_surface(surface);
        if (!s || !(s->usage() & D3DUSAGE_DEPTHSTENCIL))
            return D3DERR_INVALIDCALL;
    }
    return bind(stats.depth_stencil_sets, depth_, surface);
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** out)
{
    return hand_out_bound(depth_, out);
}

// --- Frame

HRESULT Device::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                      uint32_t stencil)
{
    // Logged before the checks, so a refused clear still shows in the log although the stats leave
    // it out.
    log_call("Clear", flags);
    // The count and the pointer must agree: rectangles without a count are as wrong as a count
    // without rectangles. At least one flag is needed, and unknown flags are refused.
    if ((count != 0) != (rects != nullptr) || flags == 0 ||
        (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    // A depth or stencil clear needs a bound depth surface. This test comes first because the next
    // one reads ds, as does fill_depth below.
    Surface* ds = to_surface(depth_);
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !ds)
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && !has_stencil(ds->format()))
        return D3DERR_INVALIDCALL;
    Surface* rt = to_surface(render_target_);
    const RECT vp = {int32_t(viewport_.X), int32_t(viewport_.Y),
                     int32_t(viewport_.X + viewport_.Width),
                     int32_t(viewport_.Y + viewport_.Height)};
    // Without rectangles there is one pass over the viewport, otherwise one for each rectangle.
    // With pixel work off there are none, and just the recording below takes place.
    const uint32_t n = !pixel_work ? 0 : count == 0 ? 1 : count;
    for (uint32_t i = 0; i < n; ++i) {
        // Each area is cut to the viewport and then to the surface. With a viewport from x 50 to
        // 150, a rectangle from 0 to 100 clears 50 to 100.
        RECT r = vp;
        if (rects)
            r = intersect(r, {rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
        if ((flags & D3DCLEAR_TARGET) && rt)
            fill_color(*rt, intersect(r, whole(*rt)), color);
        if (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))
            fill_depth(*ds, intersect(r, whole(*ds)), flags, z, stencil);
    }
    ++stats.clears;
    stats.last_clear = {count, flags, color, z, stencil, render_target_, depth_};
    return D3D_OK;
}

// --- Fixed-function state

bool Device::viewport_fits(const D3DVIEWPORT9& viewport) const
{
    // With no target bound no viewport fits. The sums are 64-bit, because a large X plus Width
    // would wrap in 32 bits and seem to fit.
    Surface* rt = to_surface(render_target_);
    return rt && uint64_t(viewport.X) + viewport.Width <= rt->width() &&
           uint64_t(viewport.Y) + viewport.Height <= rt->height();
}

// Counts a state once by its number and once in the total. The number is used as an index
// unchecked, so it must be in range on entry; the same holds for the stage and sampler hooks
// below.
void Device::on_render_state(D3DRENDERSTATETYPE state, uint32_t)
{
    ++stats.render_state_sets[state];
    ++stats.render_state_sends;
    // The text is built only when a log is attached. The logged value is the one GetRenderState
    // gives back, not the argument of this call.
    if (call_log) {
        uint32_t value = 0;
        GetRenderState(state, &value);
        log_call(("SetRenderState " + std::to_string(state)).c_str(), value);
    }
}

void Device::on_stage_state(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t)
{
    ++stats.stage_state_sets[stage][type];
    ++stats.stage_state_sends;
}

void Device::on_sampler_state(uint32_t sampler, D3DSAMPLERSTATETYPE type)
{
    ++stats.sampler_state_sets[sampler][type];
    ++stats.sampler_state_sends;
}

HRESULT Device::SetTexture(uint32_t stage, IDirect3DBaseTexture9* texture)
{
    // Accepts the device's two texture classes, and null to clear the stage. The stage is tested
    // first, as it indexes both the counters and the slots.
    if (stage >= d3d9_max_samplers ||
        (texture && !own_kind<Texture>(texture) && !own_kind<CubeTexture>(texture)))
        return D3DERR_INVALIDCALL;
    ++stats.texture_sets[stage];
    ++stats.texture_binds;
    hold(textures_[stage], texture);
    return D3D_OK;
}

HRESULT Device::GetTexture(uint32_t stage, IDirect3DBaseTexture9** out)
{
    if (stage >= d3d9_max_samplers)
        return D3DERR_INVALIDCALL;
    return hand_out(textures_[stage], out);
}

// --- Vertex input and programs

HRESULT Device::SetFVF(uint32_t fvf)
{
    ++stats.fvf_sets;
    fvf_ = fvf;
    // A format replaces a declaration, as on a real device.
    hold(decl_, static_cast<IDirect3DVertexDeclaration9*>(nullptr));
    return D3D_OK;
}

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* decl)
{
    hold(decl_, decl);
    // A declaration takes the place of the format code, just as SetFVF drops the declaration.
    // Setting null leaves fvf_ alone, and if that is 0 too, draws fail in check_draw.
    if (decl)
        fvf_ = 0;
    return D3D_OK;
}

HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9** out)
{
    return hand_out(decl_, out);
}

HRESULT Device::SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* vb, uint32_t offset,
                                uint32_t stride)
{
    // The classes are final: the type test is the cast's answer, cheaper.
    if (stream >= streams_.size() || (vb && typeid(*vb) != typeid(VertexBuffer)))
        return D3DERR_INVALIDCALL;
    ++stats.stream_source_sets;
    hold(streams_[stream].vb, vb);
    // Offset and stride are stored as given. Whether they suit the buffer is decided at draw time,
    // in stream_vertex_count.
    streams_[stream].offset = offset;
    streams_[stream].stride = stride;
    return D3D_OK;
}

HRESULT Device::GetStreamSource(uint32_t stream, IDirect3DVertexBuffer9** out, uint32_t* offset,
                                uint32_t* stride)
{
    // Both number pointers are required. A null out is refused by hand_out at the end, after the
    // numbers have been written.
    if (stream >= streams_.size() || !offset || !stride)
        return D3DERR_INVALIDCALL;
    *offset = streams_[stream].offset;
    *stride = streams_[stream].stride;
    return hand_out(streams_[stream].vb, out);
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* ib)
{
    // DrawIndexedPrimitive casts the bound pointer without a check and depends on this test.
    if (ib && typeid(*ib) != typeid(IndexBuffer))
        return D3DERR_INVALIDCALL;
    return bind(stats.index_sets, indices_, ib);
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** out)
{
    return hand_out(indices_, out);
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9* shader)
{
    return bind(stats.vertex_shader_sets, vs_, shader);
}

HRESULT Device::GetVertexShader(IDirect3DVertexShader9** out)
{
    return hand_out(vs_, out);
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9* shader)
{
    return bind(stats.pixel_shader_sets, ps_, shader);
}

HRESULT Device::GetPixelShader(IDirect3DPixelShader9** out)
{
    return hand_out(ps_, out);
}

namespace {

// Four-component registers, float or integer.
template <class Regs, class V>
HRESULT set_quads(Regs& regs, uint32_t start, const V* data, uint32_t count)
{
    // The range is tested by subtraction, as start + count could wrap. With 256 registers, start
    // 250 leaves 6, so a count of 10 is refused before anything is written. A count of 0 is
    // accepted and changes nothing.
    if (!data || start > regs.size() || count > regs.size() - start)
        return D3DERR_INVALIDCALL;
    for (uint32_t i = 0; i < count; ++i)
        std::copy(data + 4 * i, data + 4 * i + 4, regs[start + i].begin());
    return D3D_OK;
}

HRESULT set_bools(NullShaderConstants& c, uint32_t start, const int32_t* data, uint32_t count)
{
    if (!data || start > c.bools.size() || count > c.bools.size() - start)
        return D3DERR_INVALIDCALL;
    // Any nonzero value is stored as true.
    for (uint32_t i = 0; i < count; ++i)
        c.bools[start + i] = data[i] != 0;
    return D3D_OK;
}

} // namespace

HRESULT Device::SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count)
{
    return set_quads(vs_consts.floats, start, data, count);
}

HRESULT Device::SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count)
{
    return set_quads(vs_consts.ints, start, data, count);
}

HRESULT Device::SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count)
{
    return set_bools(vs_consts, start, data, count);
}

HRESULT Device::SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count)
{
    return set_quads(ps_consts.floats, start, data, count);
}

HRESULT Device::SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count)
{
    return set_quads(ps_consts.ints, start, data, count);
}

HRESULT Device::SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count)
{
    return set_bools(ps_consts, start, data, count);
}

// --- Draws

HRESULT Device::draw_error()
{
    // Each refused draw is counted once. check_draw already calls this, so the draw methods return
    // the plain error when it fails and call this only for their own checks.
    ++stats.draw_errors;
    return D3DERR_INVALIDCALL;
}

HRESULT Device::check_draw(D3DPRIMITIVETYPE type, uint32_t primitive_count, uint32_t& vertices)
{
    // A draw needs an open scene, a known primitive type and a vertex layout, given either by a
    // format code or by a declaration.
    if (!in_scene_ || type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN || (fvf_ == 0 && !decl_))
        return draw_error();
    // Zero primitives read no vertices; the formula for a strip would give 2 and make an empty
    // draw fail on an empty buffer.
    vertices = primitive_count == 0 ? 0 : vertices_for(type, primitive_count);
    return D3D_OK;
}

// Counts the whole vertices that stream 0 can supply after its offset: 1000 bytes with offset 40
// and stride 32 give 960 / 32 = 30. An unbound or locked buffer or a stride of 0 gives 0, which
// makes any draw that reads vertices fail.
uint32_t Device::stream_vertex_count() const
{
    const Stream& s = streams_[0];
    // The cast needs no check because SetStreamSource lets in no other class.
    auto* vb = static_cast<VertexBuffer*>(s.vb);
    // The offset test keeps the unsigned subtraction below from wrapping, and the stride test
    // prevents a division by zero.
    if (!vb || s.stride == 0 || vb->data.lock_count != 0 || s.offset > vb->desc().Size)
        return 0;
    return (vb->desc().Size - s.offset) / s.stride;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t start_vertex,
                              uint32_t primitive_count)
{
    log_call("DrawPrimitive", start_vertex);
    uint32_t n = 0;
    if (FAILED(check_draw(type, primitive_count, n)))
        return D3DERR_INVALIDCALL;
    // The sum is 64-bit so that a large start vertex cannot wrap round and pass. With 30 vertices
    // in the stream, a list of 10 triangles fits from vertex 0 but not from vertex 1.
    if (uint64_t(start_vertex) + n > stream_vertex_count())
        return draw_error();
    ++stats.draw_calls;
    stats.primitives += primitive_count;
    stats.last_draw = {type,    false,           0,    start_vertex,       0,
                       n,       primitive_count, fvf_, streams_[0].stride, streams_[0].vb,
                       indices_};
    return D3D_OK;
}

namespace {

// Finds the highest of count indices, or 0 when there are none. Values are copied out with memcpy,
// since the bytes carry no promise of alignment for Index.
template <class Index> uint32_t max_index_of(const uint8_t* bytes, size_t count)
{
    uint32_t high = 0;
    for (size_t i = 0; i < count; ++i) {
        Index v;
        std::memcpy(&v, bytes + i * sizeof(Index), sizeof v);
        high = std::max<uint32_t>(high, v);
    }
    return high;
}

} // namespace

// Checks that the index range lies in the index buffer and that the vertices it names lie in
// stream 0. min_index and num_vertices are recorded for the tests but not checked.
HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t base_vertex, uint32_t min_index,
                                     uint32_t num_vertices, uint32_t start_index,
                                     uint32_t primitive_count)
{
    log_call("DrawIndexedPrimitive", start_index);
    uint32_t n = 0;
    if (FAILED(check_draw(type, primitive_count, n)))
        return D3DERR_INVALIDCALL;
    auto* ib = static_cast<IndexBuffer*>(indices_);
    // A locked index buffer is refused, as its contents may still be changing.
    if (!ib || ib->data.lock_count != 0)
        return draw_error();
    const uint32_t isize = ib->desc().Format == D3DFMT_INDEX32 ? 4 : 2;
    // Compared in bytes and in 64 bits: 100 indices from start 50 at 2 bytes each need a buffer of
    // 300 bytes.
    if ((uint64_t(start_index) + n) * isize > ib->desc().Size)
        return draw_error();
    // Every vertex an index reaches must lie in the bound vertex buffer.
    const int64_t count = stream_vertex_count();
    BufferData& d = ib->data;
    const size_t total = d.bytes.size() / isize;
    // The highest index of the whole buffer is worked out only after draws have walked as many
    // indices as it holds. For 600 indices drawn 300 at a time, two draws walk their ranges and
    // the third finds the maximum, which later draws reuse while max_known stays set.
    if (!d.max_known && d.walked >= total) {
        d.max_index = isize == 2 ? max_index_of<uint16_t>(d.bytes.data(), total)
                                 : max_index_of<uint32_t>(d.bytes.data(), total);
        d.max_known = true;
    }
    // The maximum covers the whole buffer, so if it fits, any range fits and the walk is skipped.
    // If it does not, this draw's range may still be fine and is walked index by index. A negative
    // base is walked too, because then a low index could fall below vertex 0.
    if (!d.max_known || base_vertex < 0 || int64_t(base_vertex) + d.max_index >= count) {
        d.walked += n;
        const uint8_t* p = d.bytes.data() + size_t(start_index) * isize;
        for (uint32_t i = 0; i < n; ++i, p += isize) {
            // Cleared for each index because a 16-bit copy fills only the lower half.
            uint32_t idx = 0;
            std::memcpy(&idx, p, isize);
            // Signed 64-bit arithmetic lets base and index be added without wrapping: base -5 with
            // index 3 gives -2 and is refused.
            const int64_t v = int64_t(base_vertex) + idx;
            if (v < 0 || v >= count)
                return draw_error();
        }
    }
    ++stats.draw_calls;
    stats.primitives += primitive_count;
    stats.last_draw = {type,
                       true,
                       base_vertex,
                       start_index,
                       min_index,
                       num_vertices,
                       primitive_count,
                       fvf_,
                       streams_[0].stride,
                       streams_[0].vb,
                       indices_};
    return D3D_OK;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitive_count,
                                const void* vertices, uint32_t stride)
{
    uint32_t n = 0;
    if (FAILED(check_draw(type, primitive_count, n)))
        return D3DERR_INVALIDCALL;
    // The vertices are not read, so the pointer and the stride are all that is checked. This comes
    // before the unbinding, so a refused call leaves stream 0 as it was.
    if (!vertices || stride == 0)
        return draw_error();
    // Drawing from memory leaves stream 0 unbound, as on a real device.
    hold(streams_[0].vb, static_cast<IDirect3DVertexBuffer9*>(nullptr));
    streams_[0].offset = streams_[0].stride = 0;
    ++stats.draw_calls;
    stats.primitives += primitive_count;
    stats.last_draw = {type, false, 0, 0, 0, n, primitive_count, fvf_, stride, nullptr, nullptr};
    return D3D_OK;
}

} // namespace d3d9null

// --- Inspection

namespace {

// Gives null for a null pointer and for a device of another implementation, so the functions below
// can be called with any device and then do nothing or return an empty answer.
d3d9null::Device* null_device(IDirect3DDevice9* dev)
{
    return dynamic_cast<d3d9null::Device*>(dev);
}

} // namespace

void null_device_set_pixel_work(bool on)
{
    d3d9null::pixel_work = on;
}

bool null_device_pixel_work()
{
    return d3d9null::pixel_work;
}

// The pointer leads into the device and must not be used once the device is gone.
// null_device_reset_stats clears the same object in place, so a pointer taken earlier then reads
// the cleared counters.
NullDeviceStats* null_device_stats(IDirect3DDevice9* dev)
{
    auto* d = null_device(dev);
    return d ? &d->stats : nullptr;
}

// The device keeps the pointer and not a copy, so the list must stay alive until another one or
// null is set. Null turns logging off.
void null_device_log_calls(IDirect3DDevice9* dev, std::vector<std::string>* log)
{
    if (auto* d = null_device(dev))
        d->call_log = log;
}

bool null_device_cursor(IDirect3DDevice9* dev, NullCursorRecord* out)
{
    auto* d = null_device(dev);
    if (!d)
        return false;
    out->image = d->cursor_image();
    d->cursor_place(&out->hot_x, &out->hot_y, &out->x, &out->y);
    // ShowCursor answers with the former visibility, so reading it means setting it; the next call
    // restores what was there.
    out->shown = d->ShowCursor(true);
    d->ShowCursor(out->shown); // puts the visibility back
    return true;
}

// Clears the counters and last-call records. The count of live default-pool resources is a member
// of the device and not of stats, so it carries on.
void null_device_reset_stats(IDirect3DDevice9* dev)
{
    if (auto* d = null_device(dev))
        d->stats = {};
}

// Sets the state that Present and Reset look at. D3DERR_DEVICELOST makes both fail until this is
// called again; another error level makes Present fail but lets a successful Reset set it back to
// D3D_OK.
void null_device_force_level(IDirect3DDevice9* dev, HRESULT level)
{
    if (auto* d = null_device(dev))
        d->forced_level = level;
}

uint32_t null_device_live_default_resources(IDirect3DDevice9* dev)
{
    auto* d = null_device(dev);
    return d ? d->live_default_resources : 0;
}

// Works for vertex and index buffers of the null device, trying one class and then the other. For
// anything else, null included, it returns false and leaves *out as it was.
bool null_buffer_last_lock(IUnknown* buffer, NullLockRecord* out)
{
    if (!out)
        return false;
    if (auto* vb = dynamic_cast<d3d9null::VertexBuffer*>(buffer)) {
        *out = vb->data.last_lock;
        return true;
    }
    if (auto* ib = dynamic_cast<d3d9null::IndexBuffer*>(buffer)) {
        *out = ib->data.last_lock;
        return true;
    }
    return false;
}

// Gives a view of the live registers, so later constant calls show through it. It is valid only
// while the device exists; the pixel version below behaves the same.
const NullShaderConstants* null_device_vertex_constants(IDirect3DDevice9* dev)
{
    d3d9null::Device* d = null_device(dev);
    return d ? &d->vs_consts : nullptr;
}

const NullShaderConstants* null_device_pixel_constants(IDirect3DDevice9* dev)
{
    d3d9null::Device* d = null_device(dev);
    return d ? &d->ps_consts : nullptr;
}
