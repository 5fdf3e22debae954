// The five texture kinds: how each makes or adopts its Direct3D object, the
// bump conversion, and the re-creation of targets and depth textures after
// a device reset.
#include "en3d/Texture.h"

#include "d3dx9/D3DX9Tex.h"
#include "ilib/ErrorHandler.h"

namespace texture_detail {
// Only declared here; the parameter lists must match the definitions or the link fails.
int32_t memory_2d(IDirect3DTexture9* t);
int32_t memory_cube(IDirect3DCubeTexture9* t);
// ok reports whether the format could be read. The alpha_bits methods pass it on together with the
// format.
D3DFORMAT level0_format(IDirect3DTexture9* t, bool* ok);
} // namespace texture_detail

using texture_detail::level0_format;
using texture_detail::memory_2d;
using texture_detail::memory_cube;

namespace {

// Ends the program with a message naming the Direct3D error. fatal does not return, so the cases
// need no break. A call that reported success but gave no object also ends up here and gets the
// default text.
[[noreturn]] void creation_failed(HRESULT hr)
{
    switch (hr) {
    case D3DERR_NOTAVAILABLE:
        error_handler.fatal("Cannot create texture (D3DERR_NOTAVAILABLE)");
    case D3DERR_OUTOFVIDEOMEMORY:
        error_handler.fatal("Cannot create texture (D3DERR_OUTOFVIDEOMEMORY)");
    case D3DERR_INVALIDCALL:
        error_handler.fatal("Cannot create texture (D3DERR_INVALIDCALL)");
    case E_OUTOFMEMORY:
        error_handler.fatal("Cannot create texture (E_OUTOFMEMORY)");
    default:
        error_handler.fatal("Cannot create texture");
    }
}

// Gives back one reference and nulls the pointer, so a second call on the same pointer does
// nothing.
template <class T> void release(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// Direct3D takes sizes and counts unsigned: a plain cast would turn -1 into 4294967295, while here
// it becomes 0. As a level count, 0 asks D3DX for the full mip chain.
uint32_t u(int32_t v)
{
    return v < 0 ? 0u : static_cast<uint32_t>(v);
}

// Adoption of a 2D object: keeps it (one reference of its own) and takes
// size and levels from it.
template <class K> void adopt_2d(K& t, IDirect3DTexture9* object, int32_t kind_code)
{
    // The new reference is taken before the old object is released; otherwise adopting the object
    // already held could destroy it.
    if (object)
        object->AddRef();
    release(t.texture);
    t.texture = object;
    // A null object, or one whose level 0 cannot be described, ends the program here, so the calls
    // below have an object to work on.
    D3DSURFACE_DESC desc{};
    if (!object || FAILED(object->GetLevelDesc(0, &desc)))
        error_handler.fatal("Cannot read texture surface desc");
    IDirect3DBaseTexture9* b = nullptr;
    object->QueryInterface(IID_IDirect3DBaseTexture9, reinterpret_cast<void**>(&b));
    // The level count comes from the object itself: a full chain from 256 x 256 down to 1 x 1
    // reports 9.
    t.set_base(b, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height),
               static_cast<int32_t>(object->GetLevelCount()), kind_code);
    // QueryInterface added a reference of its own, given back once set_base has run.
    if (b)
        b->Release();
}

} // namespace

// ---- TextureBasic

TextureBasic::~TextureBasic()
{
    release(texture);
}

int32_t TextureBasic::memory_size()
{
    return memory_2d(texture);
}

int32_t TextureBasic::alpha_kind()
{
    return alpha_kind_2d(texture);
}

int32_t TextureBasic::alpha_bits()
{
    bool ok = false;
    D3DFORMAT f = level0_format(texture, &ok);
    return alpha_bits_of(f, ok);
}

// Makes the new object first and releases the old one only when it exists. The reference from
// creation passes to texture, so no AddRef is needed. Failure ends the program, so a return means
// success.
bool TextureBasic::create(int32_t w, int32_t h, int32_t level_count, int engine_format,
                          D3DPOOL pool)
{
    IDirect3DTexture9* t = nullptr;
    HRESULT hr = D3DXCreateTexture(sys3d.device, u(w), u(h), u(level_count), 0,
                                   Sys3D::to_d3d_format(engine_format), pool, &t);
    if (FAILED(hr) || !t)
        creation_failed(hr);
    release(texture);
    texture = t;
    set_base(t, w, h, level_count, kind_plain);
    return true;
}

bool TextureBasic::adopt(IDirect3DTexture9* object, int32_t kind_code)
{
    adopt_2d(*this, object, kind_code);
    return true;
}

// ---- TextureCube

TextureCube::~TextureCube()
{
    release(texture);
}

int32_t TextureCube::memory_size()
{
    return memory_cube(texture);
}

int32_t TextureCube::alpha_kind()
{
    // Cube maps are drawn as reflections: never scanned.
    alpha_kind_cache = 0;
    return 0;
}

int32_t TextureCube::alpha_bits()
{
    D3DSURFACE_DESC d{};
    // With no texture the call is skipped and the format stays D3DFMT_UNKNOWN, paired with ok
    // false.
    const bool ok = texture && SUCCEEDED(texture->GetLevelDesc(0, &d));
    return alpha_bits_of(d.Format, ok);
}

// One edge length serves as both width and height. The object lives in the managed pool, which
// Direct3D restores by itself after a device reset, so no restorer is registered.
bool TextureCube::create(int32_t edge, int32_t level_count)
{
    IDirect3DCubeTexture9* t = nullptr;
    HRESULT hr = D3DXCreateCubeTexture(sys3d.device, u(edge), u(level_count), 0, D3DFMT_R8G8B8,
                                       D3DPOOL_MANAGED, &t);
    if (FAILED(hr) || !t)
        creation_failed(hr);
    release(texture);
    texture = t;
    set_base(t, edge, edge, level_count, kind_cube);
    return true;
}

bool TextureCube::adopt(IDirect3DCubeTexture9* object, int32_t kind_code)
{
    // Same steps as adopt_2d, repeated because the cube interface is a different type. The
    // reference is again taken before the old object is let go.
    if (object)
        object->AddRef();
    release(texture);
    texture = object;
    D3DSURFACE_DESC desc{};
    if (!object || FAILED(object->GetLevelDesc(0, &desc)))
        error_handler.fatal("Cannot read texture surface desc");
    IDirect3DBaseTexture9* b = nullptr;
    object->QueryInterface(IID_IDirect3DBaseTexture9, reinterpret_cast<void**>(&b));
    set_base(b, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height),
             static_cast<int32_t>(object->GetLevelCount()), kind_code);
    if (b)
        b->Release();
    return true;
}

// ---- TextureBump

TextureBump::~TextureBump()
{
    release(texture);
}

int32_t TextureBump::memory_size()
{
    return memory_2d(texture);
}

int32_t TextureBump::alpha_kind()
{
    return alpha_kind_2d(texture);
}

int32_t TextureBump::alpha_bits()
{
    bool ok = false;
    D3DFORMAT f = level0_format(texture, &ok);
    return alpha_bits_of(f, ok);
}

// Like a cube map, the object is managed and needs no restorer. No texels are written here, so the
// contents must come from elsewhere; make_bump_map builds a separate object instead of filling
// this one.
bool TextureBump::create(int32_t w, int32_t h, int32_t level_count, int engine_format)
{
    IDirect3DTexture9* t = nullptr;
    HRESULT hr = D3DXCreateTexture(sys3d.device, u(w), u(h), u(level_count), 0,
                                   Sys3D::to_d3d_format(engine_format), D3DPOOL_MANAGED, &t);
    if (FAILED(hr) || !t)
        creation_failed(hr);
    release(texture);
    texture = t;
    set_base(t, w, h, level_count, kind_bump_empty);
    return true;
}

bool TextureBump::adopt(IDirect3DTexture9* object, int32_t kind_code)
{
    adopt_2d(*this, object, kind_code);
    return true;
}

// Slope multiplier for a mip level, growing by 0.5 per level. Level 9 gives 5.2 from the table and
// level 10 gives 5.7 from the formula, so there is no jump where the table ends.
float TextureBump::bump_factor(uint32_t level)
{
    static const float factors[10] = {0.7f, 1.2f, 1.7f, 2.2f, 2.7f, 3.2f, 3.7f, 4.2f, 4.7f, 5.2f};
    if (level < 10)
        return factors[level];
    return 0.7f + 0.5f * static_cast<float>(level); // the table's own rule, continued
}

// Builds a signed slope map from a height map: each output texel holds the difference between its
// left and right neighbours and between its upper and lower ones. The caller owns the one
// reference in out and must test it for null, since failures before the level loop are reported
// only that way. max_levels 0 means every level of the source.
void TextureBump::make_bump_map(IDirect3DTexture9* heights, IDirect3DTexture9** out,
                                uint32_t max_levels, bool scaled)
{
    if (!out)
        return;
    *out = nullptr;
    if (!heights)
        return;
    D3DSURFACE_DESC top{};
    if (FAILED(heights->GetLevelDesc(0, &top)))
        return;
    // Heights are read a whole texel at a time: block-compressed and unsized
    // formats have no texel to step by.
    if (d3d9_format_is_dxt(top.Format) || d3d_format_bytes(top.Format) <= 0)
        return;
    uint32_t count = heights->GetLevelCount();
    if (max_levels != 0 && count > max_levels)
        count = max_levels;
    IDirect3DTexture9* map = nullptr;
    if (FAILED(D3DXCreateTexture(sys3d.device, top.Width, top.Height, count, 0, D3DFMT_V8U8,
                                 D3DPOOL_MANAGED, &map)) ||
        !map)
        return;

    // D3DX may adjust what it was asked for, so the loop is bounded by the levels really made as
    // well.
    const uint32_t out_levels = map->GetLevelCount();
    for (uint32_t level = 0; level < count && level < out_levels; ++level) {
        D3DSURFACE_DESC src{}, dst{};
        // A level that cannot be described or locked is skipped and the others are still
        // converted.
        if (FAILED(heights->GetLevelDesc(level, &src)) || FAILED(map->GetLevelDesc(level, &dst)))
            continue;
        // Bytes from one texel to the next. Only the first byte of each texel is read as the
        // height, which is blue in a 32-bit A8R8G8B8 image.
        const int step = d3d_format_bytes(src.Format);
        // Only the texels both levels have.
        const uint32_t w = src.Width < dst.Width ? src.Width : dst.Width;
        const uint32_t h = src.Height < dst.Height ? src.Height : dst.Height;
        D3DLOCKED_RECT sl{}, dl{};
        if (FAILED(heights->LockRect(level, &sl, nullptr, 0)))
            continue;
        if (FAILED(map->LockRect(level, &dl, nullptr, 0))) {
            // The source level is already locked at this point and must be unlocked before moving
            // on.
            heights->UnlockRect(level);
            continue;
        }
        const float s = scaled ? bump_factor(level) : 1.0f;
        const uint8_t* in = static_cast<const uint8_t*>(sl.pBits);
        uint8_t* o = static_cast<uint8_t*>(dl.pBits);
        // Offsets are computed in 64 bits. Rows are stepped by Pitch, which may be larger than
        // width times texel size.
        auto at = [&](uint32_t x, uint32_t y) -> int {
            return in[static_cast<int64_t>(y) * sl.Pitch + static_cast<int64_t>(x) * step];
        };
        for (uint32_t y = 0; y < h; ++y) {
            // Neighbours wrap around the edges, so a tiling height map gives a tiling slope map.
            // With h = 4, row 0 looks up to row 3 and row 3 looks down to row 0. With h = 1 both
            // are row 0 and the slope is 0.
            const uint32_t up = y == 0 ? h - 1 : y - 1;
            const uint32_t down = y + 1 == h ? 0 : y + 1;
            uint8_t* row = o + static_cast<int64_t>(y) * dl.Pitch;
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t left = x == 0 ? w - 1 : x - 1;
                const uint32_t right = x + 1 == w ? 0 : x + 1;
                const float du = static_cast<float>(at(left, y) - at(right, y)) * s;
                const float dv = static_cast<float>(at(x, up) - at(x, down)) * s;
                // V8U8 stores two signed bytes per texel, U first. The value goes through int
                // because converting a negative float straight to an unsigned byte is undefined.
                // For heights 10 on the left and 30 on the right at scale 1.7, du is -34, stored
                // as 0xDE.
                row[x * 2] = static_cast<uint8_t>(static_cast<int>(du) & 0xFF);
                row[x * 2 + 1] = static_cast<uint8_t>(static_cast<int>(dv) & 0xFF);
            }
        }
        // Both locks are released before the next level, and before the map is handed out.
        map->UnlockRect(level);
        heights->UnlockRect(level);
    }
    *out = map;
}

// ---- TextureTarget

namespace {

// Indexed by target-format code. Entry 0 is a placeholder, since format_of_code answers code 0
// with the back buffer's format. The order is part of the code's meaning: create treats code 4
// specially because D3DFMT_D24X8 stands there.
constexpr D3DFORMAT coded_formats[11] = {
    D3DFMT_UNKNOWN,       D3DFMT_A8R8G8B8,      D3DFMT_R16F,    D3DFMT_R32F,    D3DFMT_D24X8,
    D3DFMT_A16B16G16R16F, D3DFMT_A32B32G32R32F, D3DFMT_G16R16F, D3DFMT_G32R32F, D3DFMT_A8,
    D3DFMT_G16R16,
};

// The depth-stencil texture that target-format code 4 asks for.
HRESULT create_depth_target(int32_t w, int32_t h, IDirect3DTexture9** out)
{
    // Made with a single level in the default pool, so it is lost on a device reset and recreate
    // calls this again.
    return sys3d.device->CreateTexture(u(w), u(h), 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24X8,
                                       D3DPOOL_DEFAULT, out, nullptr);
}

} // namespace

// An out-of-range code gives D3DFMT_UNKNOWN. Code 0 depends on the present parameters at the time
// of the call, so its answer can change when they do.
D3DFORMAT TextureTarget::format_of_code(int32_t code)
{
    if (code < 0 || code > 10)
        return D3DFMT_UNKNOWN;
    if (code == 0)
        return sys3d.present_params.BackBufferFormat;
    return coded_formats[code];
}

// The search starts at 1 to pass over the placeholder. 0 means the format is not in the table, so
// a back buffer format that is listed comes back as its own code: D3DFMT_A8R8G8B8 gives 1, not 0.
int32_t TextureTarget::code_of_format(D3DFORMAT f)
{
    for (int32_t i = 1; i <= 10; ++i) {
        if (coded_formats[i] == f)
            return i;
    }
    return 0;
}

TextureTarget::~TextureTarget()
{
    release(texture);
    // sys3d was given the address of this member, so it must be taken off the list before the
    // object goes away. A set owner marks it as registered.
    if (restorer.owner)
        sys3d.remove_restorer(&restorer);
    restorer = {};
}

int32_t TextureTarget::memory_size()
{
    return memory_2d(texture);
}

int32_t TextureTarget::alpha_kind()
{
    return alpha_kind_2d(texture);
}

int32_t TextureTarget::alpha_bits()
{
    bool ok = false;
    D3DFORMAT f = level0_format(texture, &ok);
    return alpha_bits_of(f, ok);
}

// May be called repeatedly: create and adopt both call it, and a texture already registered is
// left alone, so it gets one callback per phase.
void TextureTarget::register_restorer()
{
    if (restorer.owner)
        return;
    restorer.init(&TextureTarget::on_device, this, 0);
    sys3d.add_restorer(&restorer);
}

// A bad code or a failed depth target returns false with the old texture untouched. Any other
// creation failure ends the program.
bool TextureTarget::create(int32_t w, int32_t h, int32_t level_count, int32_t code)
{
    if (code < 0 || code > 10)
        return false;
    IDirect3DTexture9* t = nullptr;
    const D3DFORMAT f = format_of_code(code);
    if (code == 4) {
        if (FAILED(create_depth_target(w, h, &t)) || !t)
            return false;
    } else {
        HRESULT hr = D3DXCreateTexture(sys3d.device, u(w), u(h), u(level_count),
                                       D3DUSAGE_RENDERTARGET, f, D3DPOOL_DEFAULT, &t);
        if (FAILED(hr) || !t)
            creation_failed(hr);
    }
    release(texture);
    texture = t;
    // The resolved format is kept, not the code: a target made with code 0 is made again after a
    // reset in the format the back buffer had at creation.
    format = f;
    set_base(t, w, h, level_count, kind_target);
    register_restorer();
    return true;
}

bool TextureTarget::adopt(IDirect3DTexture9* object, int32_t kind_code)
{
    adopt_2d(*this, object, kind_code);
    // Kept so that a reset can make it again.
    bool ok = false;
    format = level0_format(texture, &ok);
    register_restorer();
    return true;
}

// Makes the texture again from the stored size, level count and format, so these must survive
// release_base. The contents are not brought back.
bool TextureTarget::recreate()
{
    IDirect3DTexture9* t = nullptr;
    if (format == D3DFMT_D24X8) {
        // A depth-stencil target is made again as it was made first, and
        // cannot be cleared as a colour target.
        if (FAILED(create_depth_target(width, height, &t)) || !t)
            return false;
        release(texture);
        texture = t;
        set_base(t, width, height, levels, kind_target);
        return true;
    }
    HRESULT hr = D3DXCreateTexture(sys3d.device, u(width), u(height), u(levels),
                                   D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &t);
    if (FAILED(hr) || !t)
        creation_failed(hr);
    release(texture);
    texture = t;
    set_base(t, width, height, levels, kind_target);

    // Starts opaque black rather than with whatever the memory held.
    IDirect3DDevice9* dev = sys3d.device;
    IDirect3DSurface9* old_target = nullptr;
    IDirect3DSurface9* old_depth = nullptr;
    IDirect3DSurface9* level0 = nullptr;
    // Both Get calls add a reference to the surface they return, which is why the old surfaces are
    // released after being put back.
    dev->GetRenderTarget(0, &old_target);
    dev->GetDepthStencilSurface(&old_depth);
    t->GetSurfaceLevel(0, &level0);
    // The depth surface is unbound first because it may be smaller than this target, a pairing
    // Direct3D does not accept for clearing.
    dev->SetDepthStencilSurface(nullptr);
    dev->SetRenderTarget(0, level0);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Target first, then depth, so the caller's pair is bound again. SetRenderTarget also resets
    // the viewport to the whole target.
    dev->SetRenderTarget(0, old_target);
    dev->SetDepthStencilSurface(old_depth);
    release(old_target);
    release(old_depth);
    release(level0);
    return true;
}

// Restorer callback; user is the pointer given to init. Phase 0 drops both the typed and the base
// reference, since a device reset fails while a default-pool object is still alive. Phase 1 makes
// the texture again.
void TextureTarget::on_device(void* user, int phase, int32_t)
{
    auto* t = static_cast<TextureTarget*>(user);
    if (phase == 0) {
        release(t->texture);
        t->release_base();
    } else if (phase == 1) {
        t->recreate();
    }
}

// ---- TextureDepth

TextureDepth::~TextureDepth()
{
    release(texture);
    // Unregistered before the member dies, as for TextureTarget.
    if (restorer.owner)
        sys3d.remove_restorer(&restorer);
    restorer = {};
}

int32_t TextureDepth::memory_size()
{
    return memory_2d(texture);
}

int32_t TextureDepth::alpha_kind()
{
    return alpha_kind_2d(texture);
}

int32_t TextureDepth::alpha_bits()
{
    bool ok = false;
    D3DFORMAT f = level0_format(texture, &ok);
    return alpha_bits_of(f, ok);
}

void TextureDepth::register_restorer()
{
    if (restorer.owner)
        return;
    restorer.init(&TextureDepth::on_device, this, 0);
    sys3d.add_restorer(&restorer);
}

// D3DFMT_UNKNOWN stands for the device's automatic depth-stencil format. It is resolved before the
// format is stored, so recreate works with a concrete one. All failures are fatal here, so a
// return means success.
bool TextureDepth::create(int32_t w, int32_t h, int32_t level_count, D3DFORMAT f)
{
    if (f == D3DFMT_UNKNOWN)
        f = sys3d.present_params.AutoDepthStencilFormat;
    IDirect3DTexture9* t = nullptr;
    if (FAILED(D3DXCreateTexture(sys3d.device, u(w), u(h), u(level_count), D3DUSAGE_DEPTHSTENCIL, f,
                                 D3DPOOL_DEFAULT, &t)) ||
        !t)
        error_handler.fatal("Cannot create texture");
    release(texture);
    texture = t;
    format = f;
    set_base(t, w, h, level_count, kind_depth);
    register_restorer();
    return true;
}

// Uses the target-format table, so code 4 gives D3DFMT_D24X8. A code outside 0 to 10 ends the
// program, where TextureTarget::create would return false.
bool TextureDepth::create_coded(int32_t w, int32_t h, int32_t level_count, int32_t code)
{
    if (code < 0 || code > 10)
        error_handler.fatal("Unknown depth texture format");
    return create(w, h, level_count, TextureTarget::format_of_code(code));
}

bool TextureDepth::adopt(IDirect3DTexture9* object, int32_t kind_code)
{
    adopt_2d(*this, object, kind_code);
    bool ok = false;
    // The format is taken from the object because recreate has no other source for it.
    format = level0_format(texture, &ok);
    register_restorer();
    return true;
}

// Same as for a target but without a clear: the depth values are undefined until something writes
// them.
bool TextureDepth::recreate()
{
    IDirect3DTexture9* t = nullptr;
    if (FAILED(D3DXCreateTexture(sys3d.device, u(width), u(height), u(levels),
                                 D3DUSAGE_DEPTHSTENCIL, format, D3DPOOL_DEFAULT, &t)) ||
        !t)
        error_handler.fatal("Cannot create texture");
    release(texture);
    texture = t;
    set_base(t, width, height, levels, kind_depth);
    return true;
}

// Same two phases as TextureTarget::on_device: let go before the reset, make again after it.
void TextureDepth::on_device(void* user, int phase, int32_t)
{
    auto* t = static_cast<TextureDepth*>(user);
    if (phase == 0) {
        release(t->texture);
        t->release_base();
    } else if (phase == 1) {
        t->recreate();
    }
}
