// Textures, surfaces, buffers and declarations of the gl back end.
#include "d3d9/gl/DeviceGl.h"

#include "d3d9/ResourceDesc.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace d3d9gl {

namespace {

// GL keeps an error until it is read. A creation judges only its own
// calls, so what an earlier call left (a draw into a lost window) goes
// first; bounded, since a lost context may answer an error for ever.
void drop_pending_errors()
{
    // GetError takes one recorded error away per call, so the loop runs until GL_NO_ERROR or
    // sixteen reads. Creation code calls this first and reads GetError once at its end.
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i) {
    }
}

// The RGBA variant rather than the RGB one, so that DXT1 blocks with a transparent texel code read
// back with alpha 0.
constexpr GLenum ext_dxt1 = 0x83F1; // GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
constexpr GLenum ext_dxt3 = 0x83F2;
constexpr GLenum ext_dxt5 = 0x83F3;

GlFormat make(GLenum internal, GLenum format, GLenum type, bool renderable,
              std::array<GLint, 4> sw = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA})
{
    // The swizzle says what a shader reads in each channel, whatever the texture stores. The
    // default is the identity; formats with absent or unused channels pass their own.
    GlFormat f;
    f.internal = internal;
    f.format = format;
    f.type = type;
    f.renderable = renderable;
    for (int i = 0; i < 4; ++i)
        f.swizzle[i] = sw[i];
    return f;
}

GlFormat compressed(GLenum internal)
{
    // Blocks are sent as they are, so send_level needs no pixel format or type here, and
    // GlTextureBase::build sets no swizzle for such a texture.
    GlFormat f;
    f.internal = internal;
    f.compressed = true;
    return f;
}

GlFormat depth(GLenum internal, GLenum format, GLenum type)
{
    // Depth formats get no swizzle from build either.
    GlFormat f;
    f.internal = internal;
    f.format = format;
    f.type = type;
    f.renderable = true;
    f.depth = true;
    return f;
}

// Bytes of a level as the device hands it out in a lock.
uint32_t level_bytes(D3DFORMAT fmt, uint32_t w, uint32_t h)
{
    return d3d9_format_level_size(fmt, w, h);
}

} // namespace

const GlFormat* gl_format(D3DFORMAT fmt)
{
    // Memory layouts match GL's reversed packed types: A8R8G8B8 is B, G, R, A bytes.
    static const GlFormat argb8 = make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, true);
    // The fourth byte of X8R8G8B8 is undefined in Direct3D, so alpha reads as one whatever the
    // application left there. The X1 and X4 formats below store that field and hide it with the
    // same swizzle.
    static const GlFormat xrgb8 =
        make(GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, true, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE});
    static const GlFormat rgb565 = make(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true);
    static const GlFormat argb1555 = make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true);
    static const GlFormat xrgb1555 = make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true,
                                          {GL_RED, GL_GREEN, GL_BLUE, GL_ONE});
    static const GlFormat argb4 = make(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false);
    static const GlFormat xrgb4 = make(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false,
                                       {GL_RED, GL_GREEN, GL_BLUE, GL_ONE});
    // Stored as RGBA with alpha_only set, which makes send_level widen each byte. A shader then
    // reads black with the given alpha, and the texture can still be rendered to.
    static const GlFormat a8 = [] {
        GlFormat f = make(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, true);
        f.alpha_only = true;
        return f;
    }();
    // Luminance is kept in red and copied to all three colour channels. In A8L8 the low byte is
    // luminance and the high byte alpha, so red feeds the colours and green feeds alpha.
    static const GlFormat l8 =
        make(GL_R8, GL_RED, GL_UNSIGNED_BYTE, false, {GL_RED, GL_RED, GL_RED, GL_ONE});
    static const GlFormat a8l8 =
        make(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, false, {GL_RED, GL_RED, GL_RED, GL_GREEN});
    static const GlFormat v8u8 =
        make(GL_RG8_SNORM, GL_RG, GL_BYTE, false, {GL_RED, GL_GREEN, GL_ONE, GL_ONE});
    static const GlFormat g16r16 =
        make(GL_RG16, GL_RG, GL_UNSIGNED_SHORT, true, {GL_RED, GL_GREEN, GL_ONE, GL_ONE});
    // Direct3D 9 reads channels a format lacks as 1, where GL would give 0 for green and blue. The
    // one- and two-channel formats here use the swizzle to match.
    static const GlFormat r16f =
        make(GL_R16F, GL_RED, GL_HALF_FLOAT, true, {GL_RED, GL_ONE, GL_ONE, GL_ONE});
    static const GlFormat g16r16f =
        make(GL_RG16F, GL_RG, GL_HALF_FLOAT, true, {GL_RED, GL_GREEN, GL_ONE, GL_ONE});
    static const GlFormat abgr16f = make(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, true);
    static const GlFormat r32f =
        make(GL_R32F, GL_RED, GL_FLOAT, true, {GL_RED, GL_ONE, GL_ONE, GL_ONE});
    static const GlFormat g32r32f =
        make(GL_RG32F, GL_RG, GL_FLOAT, true, {GL_RED, GL_GREEN, GL_ONE, GL_ONE});
    static const GlFormat abgr32f = make(GL_RGBA32F, GL_RGBA, GL_FLOAT, true);
    static const GlFormat dxt1 = compressed(ext_dxt1);
    static const GlFormat dxt3 = compressed(ext_dxt3);
    static const GlFormat dxt5 = compressed(ext_dxt5);
    static const GlFormat d24s8 =
        depth(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
    static const GlFormat d24 = depth(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    static const GlFormat d16 = depth(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
    static const GlFormat d32 = depth(GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT);
    // The entries are function statics, built on the first call and kept for the life of the
    // process, so callers may hold the pointers. A format with no entry gives null, which makes
    // texture creation and GL-backed surface creation fail.
    switch (fmt) {
    case D3DFMT_A8R8G8B8:
        return &argb8;
    case D3DFMT_X8R8G8B8:
        return &xrgb8;
    case D3DFMT_R5G6B5:
        return &rgb565;
    case D3DFMT_A1R5G5B5:
        return &argb1555;
    case D3DFMT_X1R5G5B5:
        return &xrgb1555;
    case D3DFMT_A4R4G4B4:
        return &argb4;
    case D3DFMT_X4R4G4B4:
        return &xrgb4;
    case D3DFMT_A8:
        return &a8;
    case D3DFMT_L8:
        return &l8;
    case D3DFMT_A8L8:
        return &a8l8;
    case D3DFMT_V8U8:
        return &v8u8;
    case D3DFMT_G16R16:
        return &g16r16;
    case D3DFMT_R16F:
        return &r16f;
    case D3DFMT_G16R16F:
        return &g16r16f;
    case D3DFMT_A16B16G16R16F:
        return &abgr16f;
    case D3DFMT_R32F:
        return &r32f;
    case D3DFMT_G32R32F:
        return &g32r32f;
    case D3DFMT_A32B32G32R32F:
        return &abgr32f;
    case D3DFMT_DXT1:
        return &dxt1;
    // DXT2 and DXT4 have the same block layout as DXT3 and DXT5. They differ only in declaring the
    // colours premultiplied by alpha, which does not change the upload.
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        return &dxt3;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        return &dxt5;
    case D3DFMT_D24S8:
    case D3DFMT_D24X4S4:
        return &d24s8;
    case D3DFMT_D24X8:
        return &d24;
    case D3DFMT_D16:
        return &d16;
    case D3DFMT_D32:
        return &d32;
    default:
        return nullptr;
    }
}

namespace {

// Sends one level of pixels in the device's layout to the bound texture.
void send_level(const GlFormat& g, D3DFORMAT fmt, GLenum target, uint32_t level, uint32_t w,
                uint32_t h, const uint8_t* data)
{
    // Rows are sent without padding. A 3-texel R5G6B5 row is 6 bytes, but GL's default alignment
    // of 4 would step 8 bytes and skew every row after the first.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (g.compressed) {
        gl.CompressedTexImage2D(target, GLint(level), g.internal, GLsizei(w), GLsizei(h), 0,
                                GLsizei(level_bytes(fmt, w, h)), data);
        return;
    }
    // One alpha byte becomes four: 0x80 is sent as 0, 0, 0, 0x80. With no data there is nothing to
    // widen, and the call below just reserves the level.
    if (g.alpha_only && data) {
        std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
        for (size_t i = 0, n = size_t(w) * h; i < n; ++i)
            rgba[i * 4 + 3] = data[i];
        gl.TexImage2D(target, GLint(level), GLint(g.internal), GLsizei(w), GLsizei(h), 0, g.format,
                      g.type, rgba.data());
        return;
    }
    gl.TexImage2D(target, GLint(level), GLint(g.internal), GLsizei(w), GLsizei(h), 0, g.format,
                  g.type, data);
}

uint32_t full_chain(uint32_t w, uint32_t h)
{
    uint32_t n = 1;
    // Counts levels down to 1x1, holding the shorter side at 1: 8x2, 4x1, 2x1, 1x1 gives 4.
    while (w > 1 || h > 1) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        ++n;
    }
    return n;
}

template <class T>
HRESULT query(T* self, const IID& iid, void** out, std::initializer_list<IID> ids)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    // A match adds a reference that the caller must release. With no match, out is set to null, so
    // a caller never keeps a stale pointer.
    for (const IID& i : ids) {
        if (i == iid) {
            *out = self;
            self->AddRef();
            return S_OK;
        }
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT device_of(GlDevice* dev, IDirect3DDevice9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = dev;
    // The caller receives its own reference to the device and has to release it.
    dev->AddRef();
    return D3D_OK;
}

} // namespace

// ---------------------------------------------------------------------------
// Surfaces

GlSurface::GlSurface(GlDevice* d, IUnknown* owner, Kind k, const D3DSURFACE_DESC& de)
    : kind(k), desc(de), dev(d)
{
    // A surface with an owner takes no device reference; one without an owner takes its own. The
    // destructor repeats the same test, so owner_ must not change in between, or the device's
    // count goes wrong.
    owner_ = owner;
    if (!owner_)
        dev->AddRef();
}

GlSurface::~GlSurface()
{
    // Release comes last because it may drop the final reference to the device, and both calls
    // above it still need the device.
    dev->forget(this);
    destroy_storage();
    if (!owner_)
        dev->Release();
}

bool GlSurface::create_storage()
{
    dev->make_current();
    drop_pending_errors();
    const GlFormat* g = gl_format(desc.Format);
    // Handled before the format test: a plain surface lives in system memory alone, so it also
    // works for a format GL has no match for.
    if (kind == plain) {
        own_cpu.width = desc.Width;
        own_cpu.height = desc.Height;
        own_cpu.bytes.assign(level_bytes(desc.Format, desc.Width, desc.Height), 0);
        cpu = &own_cpu;
        return true;
    }
    if (!g)
        return false;
    // A renderbuffer is enough for depth that is drawn to and not sampled.
    if (kind == depth_target) {
        gl.GenRenderbuffers(1, &rb);
        gl.BindRenderbuffer(GL_RENDERBUFFER, rb);
        gl.RenderbufferStorage(GL_RENDERBUFFER, g->internal, GLsizei(desc.Width),
                               GLsizei(desc.Height));
        return gl.GetError() == GL_NO_ERROR;
    }
    if (kind == colour_target) {
        gl.GenTextures(1, &tex);
        tex_target = GL_TEXTURE_2D;
        gl.BindTexture(GL_TEXTURE_2D, tex);
        // The texture has a single level. Without this limit a mipmapping filter would find it
        // incomplete, since GL by default expects a full chain.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.TexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, g->swizzle);
        send_level(*g, desc.Format, GL_TEXTURE_2D, 0, desc.Width, desc.Height, nullptr);
        return gl.GetError() == GL_NO_ERROR;
    }
    // Reached by texture_level surfaces, whose storage the texture creates itself.
    return true;
}

void GlSurface::destroy_storage()
{
    // A level only borrows the texture's GL name. GlTextureBase::release_all deletes that name
    // once for all levels.
    if (kind == texture_level)
        return;
    if (tex || rb)
        dev->make_current();
    if (tex)
        gl.DeleteTextures(1, &tex);
    if (rb)
        gl.DeleteRenderbuffers(1, &rb);
    tex = 0;
    rb = 0;
}

HRESULT GlSurface::QueryInterface(const IID& iid, void** out)
{
    return query(this, iid, out, {IID_IUnknown, IID_IDirect3DResource9, IID_IDirect3DSurface9});
}

HRESULT GlSurface::GetDevice(IDirect3DDevice9** out)
{
    return device_of(dev, out);
}

HRESULT GlSurface::GetDesc(D3DSURFACE_DESC* out)
{
    return d3d9_hand_out_desc(desc, out);
}

HRESULT GlSurface::LockRect(D3DLOCKED_RECT* out, const RECT* rect, uint32_t flags)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    // Cleared before the checks, so a refused lock leaves a null pointer and not an old address.
    out->pBits = nullptr;
    out->Pitch = 0;
    // cpu is null where no system copy is kept, such as a render target or a static default-pool
    // texture. Only one lock at a time is allowed on a surface.
    if (!cpu || locked)
        return D3DERR_INVALIDCALL;
    const uint32_t pitch = d3d9_format_pitch(desc.Format, desc.Width);
    size_t offset = 0;
    if (rect) {
        // Right and bottom are exclusive, so a rectangle equal to the whole surface passes and an
        // empty one is refused.
        if (rect->left < 0 || rect->top < 0 || rect->right > int32_t(desc.Width) ||
            rect->bottom > int32_t(desc.Height) || rect->left >= rect->right ||
            rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        // DXT data is addressed in 4x4 blocks, and pitch covers one row of blocks. In DXT5, left 8
        // and top 4 give one pitch plus 2 * 16 bytes. A corner inside a block is rounded down to
        // the start of that block.
        if (d3d9_format_is_dxt(desc.Format))
            offset = size_t(rect->top / 4) * pitch +
                     size_t(rect->left / 4) * (desc.Format == D3DFMT_DXT1 ? 8 : 16);
        else
            offset = size_t(rect->top) * pitch + size_t(rect->left) * d3d9_texel_bytes(desc.Format);
    }
    locked = true;
    lock_flags = flags;
    out->pBits = cpu->bytes.data() + offset;
    // The pitch is that of the full surface even when a rectangle is locked, because the pointer
    // leads into the full image.
    out->Pitch = int32_t(pitch);
    return D3D_OK;
}

HRESULT GlSurface::UnlockRect()
{
    if (!locked)
        return D3DERR_INVALIDCALL;
    locked = false;
    // The lock flags were kept for this moment. A write lock sends the whole level, even if only a
    // rectangle was locked; a read-only lock sends nothing. A surface outside a texture has no
    // container and stays in memory.
    if (container && !(lock_flags & D3DLOCK_READONLY))
        container->upload(face, level);
    return D3D_OK;
}

HRESULT GlSurface::GetContainer(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // A standalone surface has no container. For a texture level the texture's own QueryInterface
    // decides, and adds the reference on a match.
    if (!container || !owner_)
        return E_NOINTERFACE;
    return owner_->QueryInterface(iid, out);
}

// ---------------------------------------------------------------------------
// Textures

bool GlTextureBase::build(GlDevice* d, IUnknown* self, bool is_cube, uint32_t width,
                          uint32_t height, uint32_t n, uint32_t use, D3DFORMAT fmt, D3DPOOL p)
{
    dev = d;
    cube = is_cube;
    format = fmt;
    pool = p;
    usage = use;
    const GlFormat* g = gl_format(fmt);
    if (!g || width == 0 || height == 0)
        return false;
    // Zero asks for the full chain and a larger request is cut to it. For 256x64 the chain is 9,
    // so 0 and 12 both give 9 while 3 stays 3.
    const uint32_t chain = full_chain(width, height);
    levels = (n == 0 || n > chain) ? chain : n;
    // Targets asked for with zero levels get a single one instead of a full chain.
    if (use & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL))
        levels = n == 0 ? 1 : levels;
    const uint32_t faces = cube ? 6 : 1;
    // Levels that may be locked need a system copy. A default-pool texture has one only when
    // dynamic; otherwise its surfaces get a null cpu and LockRect refuses them.
    const bool keep_cpu = pool != D3DPOOL_DEFAULT || (use & D3DUSAGE_DYNAMIC);
    if (pool == D3DPOOL_SCRATCH || pool == D3DPOOL_SYSTEMMEM) {
        // Memory only: never sampled.
    } else {
        dev->make_current();
        drop_pending_errors();
        target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        gl.GenTextures(1, &name);
        gl.BindTexture(target, name);
        gl.TexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
        // Tells GL where a shortened chain ends. Otherwise a texture with 3 of 9 levels would
        // count as incomplete when mipmapped.
        gl.TexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
        if (!g->compressed && !g->depth)
            gl.TexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, g->swizzle);
    }
    // Sized once before the loop, because each surface below keeps a pointer into images. Resizing
    // it while surfaces exist would leave those pointers dangling.
    images.clear();
    if (keep_cpu)
        images.resize(size_t(faces) * levels);
    surfaces.assign(size_t(faces) * levels, nullptr);
    for (uint32_t f = 0; f < faces; ++f) {
        uint32_t w = width, h = height;
        for (uint32_t l = 0; l < levels; ++l) {
            // Levels of one face lie together. In a cube with 3 levels, face 2 level 1 is entry 2
            // * 3 + 1 = 7. surface() and upload() use the same formula.
            const size_t i = size_t(f) * levels + l;
            if (keep_cpu) {
                images[i].width = w;
                images[i].height = h;
                images[i].bytes.assign(level_bytes(fmt, w, h), 0);
            }
            // GL numbers the six face targets consecutively in the order of D3DCUBEMAP_FACES, so
            // adding the face index is enough.
            const GLenum face_target = cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + f : GL_TEXTURE_2D;
            if (name) {
                // Compressed levels start as zero blocks whether or not a system copy exists.
                // Other levels without a copy pass null, which reserves storage with undefined
                // contents.
                if (g->compressed) {
                    std::vector<uint8_t> zero(level_bytes(fmt, w, h), 0);
                    send_level(*g, fmt, face_target, l, w, h, zero.data());
                } else {
                    send_level(*g, fmt, face_target, l, w, h,
                               keep_cpu ? images[i].bytes.data() : nullptr);
                }
            }
            D3DSURFACE_DESC sd{fmt, D3DRTYPE_SURFACE, use, p, D3DMULTISAMPLE_NONE, 0, w, h};
            // Passing self as the owner means the level takes no device reference of its own. The
            // texture owns these objects and deletes them in release_all.
            auto* s = new GlSurface(dev, self, GlSurface::texture_level, sd);
            s->container = this;
            s->face = f;
            s->level = l;
            s->tex = name;
            s->tex_target = face_target;
            s->cpu = keep_cpu ? &images[i] : nullptr;
            surfaces[i] = s;
            w = std::max(1u, w / 2);
            h = std::max(1u, h / 2);
        }
    }
    // A memory-only texture made no GL calls, so there is no error to read. On failure the name
    // and surfaces stay in place for release_all.
    return !name || gl.GetError() == GL_NO_ERROR;
}

void GlTextureBase::release_all()
{
    // The levels go first, while the device is still referenced; their destructors leave the
    // shared GL name alone.
    for (GlSurface* s : surfaces)
        delete s;
    surfaces.clear();
    if (name) {
        dev->make_current();
        gl.DeleteTextures(1, &name);
        name = 0;
    }
}

GlSurface* GlTextureBase::surface(uint32_t face, uint32_t level) const
{
    const size_t i = size_t(face) * levels + level;
    // The level is tested on its own because a bad one could still give a valid index: with 3
    // levels, face 0 level 3 would land on face 1 level 0.
    return level < levels && i < surfaces.size() ? surfaces[i] : nullptr;
}

HRESULT GlTextureBase::level_desc(uint32_t level, D3DSURFACE_DESC* out) const
{
    GlSurface* s = surface(0, level);
    return s ? d3d9_hand_out_desc(s->desc, out) : D3DERR_INVALIDCALL;
}

void GlTextureBase::upload(uint32_t face, uint32_t level)
{
    const size_t i = size_t(face) * levels + level;
    // Nothing to send when the texture has no GL object or keeps no system copies.
    if (!name || i >= images.size())
        return;
    dev->make_current();
    const GlFormat* g = gl_format(format);
    // This replaces whatever the active texture unit had bound to the target.
    gl.BindTexture(target, name);
    const GLenum t = cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
    send_level(*g, format, t, level, images[i].width, images[i].height, images[i].bytes.data());
}

GlTexture::~GlTexture()
{
    // forget runs while the object is still whole, then the GL storage goes, and the device
    // reference is dropped last because deleting the texture needs the device's context.
    dev->forget(static_cast<IDirect3DBaseTexture9*>(this));
    release_all();
    dev->Release();
}

HRESULT GlTexture::QueryInterface(const IID& iid, void** out)
{
    return query(
        this, iid, out,
        {IID_IUnknown, IID_IDirect3DResource9, IID_IDirect3DBaseTexture9, IID_IDirect3DTexture9});
}

HRESULT GlTexture::GetDevice(IDirect3DDevice9** out)
{
    return device_of(dev, out);
}

HRESULT GlTexture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* out)
{
    return level_desc(level, out);
}

HRESULT GlTexture::GetSurfaceLevel(uint32_t level, IDirect3DSurface9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = surface(0, level);
    if (!*out)
        return D3DERR_INVALIDCALL;
    (*out)->AddRef();
    return D3D_OK;
}

HRESULT GlTexture::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                            uint32_t flags)
{
    GlSurface* s = surface(0, level);
    if (!s)
        return D3DERR_INVALIDCALL;
    return s->LockRect(locked, rect, flags);
}

HRESULT GlTexture::UnlockRect(uint32_t level)
{
    GlSurface* s = surface(0, level);
    return s ? s->UnlockRect() : D3DERR_INVALIDCALL;
}

GlCubeTexture::~GlCubeTexture()
{
    dev->forget(static_cast<IDirect3DBaseTexture9*>(this));
    release_all();
    dev->Release();
}

HRESULT GlCubeTexture::QueryInterface(const IID& iid, void** out)
{
    return query(this, iid, out,
                 {IID_IUnknown, IID_IDirect3DResource9, IID_IDirect3DBaseTexture9,
                  IID_IDirect3DCubeTexture9});
}

HRESULT GlCubeTexture::GetDevice(IDirect3DDevice9** out)
{
    return device_of(dev, out);
}

HRESULT GlCubeTexture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* out)
{
    return level_desc(level, out);
}

HRESULT GlCubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level,
                                         IDirect3DSurface9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = face < 6 ? surface(face, level) : nullptr;
    if (!*out)
        return D3DERR_INVALIDCALL;
    (*out)->AddRef();
    return D3D_OK;
}

HRESULT GlCubeTexture::LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked,
                                const RECT* rect, uint32_t flags)
{
    // An out-of-range face is turned into a null surface here, so it is answered like a bad level.
    GlSurface* s = face < 6 ? surface(face, level) : nullptr;
    return s ? s->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
}

HRESULT GlCubeTexture::UnlockRect(D3DCUBEMAP_FACES face, uint32_t level)
{
    GlSurface* s = face < 6 ? surface(face, level) : nullptr;
    return s ? s->UnlockRect() : D3DERR_INVALIDCALL;
}

// ---------------------------------------------------------------------------
// Buffers

bool GlBuffer::build(uint32_t length)
{
    // bytes is the copy that locks hand out. The GL store is reserved without contents, so it
    // matches bytes only where an unlock has sent data.
    bytes.assign(length, 0);
    drop_pending_errors();
    gl.GenBuffers(1, &name);
    // Index buffers use the GL_ARRAY_BUFFER binding for uploads as well. Binding one to
    // GL_ELEMENT_ARRAY_BUFFER would change the vertex array object currently bound.
    gl.BindBuffer(GL_ARRAY_BUFFER, name);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(length), nullptr, GL_DYNAMIC_DRAW);
    return gl.GetError() == GL_NO_ERROR;
}

void GlBuffer::release_all()
{
    if (name)
        gl.DeleteBuffers(1, &name);
    name = 0;
}

HRESULT GlBuffer::lock(uint32_t offset, uint32_t size, void** data, uint32_t flags)
{
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (locked)
        return D3DERR_INVALIDCALL;
    // Offset 0 with size 0 means the whole buffer.
    if (offset == 0 && size == 0)
        size = uint32_t(bytes.size());
    // Subtracting instead of adding avoids wraparound: offset 16 with size 0xFFFFFFF8 would sum to
    // 8 in 32 bits and seem to fit.
    if (offset > bytes.size() || size > bytes.size() - offset)
        return D3DERR_INVALIDCALL;
    locked = true;
    // unlock takes no arguments, so the range and flags are remembered here. The pointer leads
    // into system memory, so a lock never waits for the GPU.
    discard = (flags & D3DLOCK_DISCARD) != 0;
    read_only = (flags & D3DLOCK_READONLY) != 0;
    lock_offset = offset;
    lock_size = size;
    *data = bytes.data() + offset;
    return D3D_OK;
}

HRESULT GlBuffer::unlock()
{
    if (!locked)
        return D3DERR_INVALIDCALL;
    locked = false;
    if (read_only || !name)
        return D3D_OK;
    gl.BindBuffer(GL_ARRAY_BUFFER, name);
    if (discard) // a fresh store: the GPU may still read the old one
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes.size()), nullptr, GL_DYNAMIC_DRAW);
    // Only the locked range is sent. After a discard the rest of the new store is undefined, which
    // D3DLOCK_DISCARD permits.
    if (lock_size)
        gl.BufferSubData(GL_ARRAY_BUFFER, GLintptr(lock_offset), GLsizeiptr(lock_size),
                         bytes.data() + lock_offset);
    return D3D_OK;
}

GlVertexBuffer::~GlVertexBuffer()
{
    dev->forget(this);
    // GlBuffer::release_all deletes the GL name without choosing a context, so the device's
    // context is made current first.
    dev->make_current();
    release_all();
    dev->Release();
}

HRESULT GlVertexBuffer::QueryInterface(const IID& iid, void** out)
{
    return query(this, iid, out,
                 {IID_IUnknown, IID_IDirect3DResource9, IID_IDirect3DVertexBuffer9});
}

HRESULT GlVertexBuffer::GetDevice(IDirect3DDevice9** out)
{
    return device_of(dev, out);
}

HRESULT GlVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* out)
{
    return d3d9_hand_out_desc(desc, out);
}

GlIndexBuffer::~GlIndexBuffer()
{
    dev->forget(this);
    dev->make_current();
    release_all();
    dev->Release();
}

HRESULT GlIndexBuffer::Unlock()
{
    // Keeps the range of index values up to date from the system copy. This happens before
    // unlock(), which clears the locked flag tested here.
    if (locked && !read_only && lock_size) {
        const uint32_t size = desc.Format == D3DFMT_INDEX32 ? 4 : 2;
        // Every index the written bytes touch, a partly written one too.
        const size_t first = lock_offset / size;
        // The end is rounded up and capped at the last whole index. With 16-bit indices, offset 3
        // and size 2 touch bytes 3 and 4, so first is 1 and end is (3 + 2 + 1) / 2 = 3: indices 1
        // and 2.
        const size_t end =
            std::min((size_t(lock_offset) + lock_size + size - 1) / size, bytes.size() / size);
        uint32_t lo = ~0u, hi = 0;
        for (size_t i = first; i < end; ++i) {
            uint32_t idx = 0;
            // Copies 2 or 4 bytes into a zeroed value, which widens a 16-bit index on a
            // little-endian machine.
            std::memcpy(&idx, bytes.data() + i * size, size);
            lo = std::min(lo, idx);
            hi = std::max(hi, idx);
        }
        // When every index was covered the range is exact and replaces the old one. A partial
        // write can only widen it: with 0 to 100 known, writing 20 to 30 keeps 0 to 100, since the
        // old extremes may lie elsewhere in the buffer.
        if (first == 0 && end == bytes.size() / size) {
            least = lo;
            greatest = hi;
        } else if (first < end) {
            least = std::min(least, lo);
            greatest = std::max(greatest, hi);
        }
    }
    return unlock();
}

HRESULT GlIndexBuffer::QueryInterface(const IID& iid, void** out)
{
    return query(this, iid, out, {IID_IUnknown, IID_IDirect3DResource9, IID_IDirect3DIndexBuffer9});
}

HRESULT GlIndexBuffer::GetDevice(IDirect3DDevice9** out)
{
    return device_of(dev, out);
}

HRESULT GlIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* out)
{
    return d3d9_hand_out_desc(desc, out);
}

// ---------------------------------------------------------------------------
// Declarations and vertex layouts

GlVertexDeclaration::GlVertexDeclaration(GlDevice* d, const D3DVERTEXELEMENT9* e, uint32_t n)
    : dev(d), elements(e, e + n)
{
    // Paired with the Release in the destructor; a declaration keeps its device alive.
    dev->AddRef();
}

GlVertexDeclaration::~GlVertexDeclaration()
{
    dev->forget(this);
    dev->Release();
}

HRESULT GlVertexDeclaration::QueryInterface(const IID& iid, void** out)
{
    return query(this, iid, out, {IID_IUnknown});
}

HRESULT GlVertexDeclaration::GetDevice(IDirect3DDevice9** out)
{
    return device_of(dev, out);
}

HRESULT GlVertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* out, uint32_t* count)
{
    return d3d9_hand_out_declaration(elements, out, count);
}

VertexLayout layout_from_fvf(uint32_t fvf)
{
    VertexLayout l;
    // An FVF fixes the order of its fields, so off simply grows past each one present. Position,
    // normal, diffuse and one 2-float coordinate set land at 0, 12, 24 and 28. Changing the order
    // of these blocks would shift every later offset.
    uint32_t off = 0;
    const uint32_t pos = fvf & D3DFVF_POSITION_MASK;
    if (pos == D3DFVF_XYZRHW) {
        l.rhw = true;
        l.attribs.push_back({attrib_position, 4, GL_FLOAT, GL_FALSE, 0});
        off = 16;
    } else if (pos == D3DFVF_XYZW) {
        l.attribs.push_back({attrib_position, 4, GL_FLOAT, GL_FALSE, 0});
        off = 16;
    } else if (pos >= D3DFVF_XYZ && pos <= D3DFVF_XYZB5) {
        l.attribs.push_back({attrib_position, 3, GL_FLOAT, GL_FALSE, 0});
        off = 12;
        // The position codes with weights rise in steps of 2 above D3DFVF_XYZRHW, so XYZB1 gives 1
        // and XYZB5 gives 5. An attribute holds at most four floats, but off still skips all five.
        const uint32_t betas = pos == D3DFVF_XYZ ? 0 : (pos - D3DFVF_XYZRHW) / 2;
        if (betas)
            l.attribs.push_back(
                {attrib_weight, GLint(std::min(betas, 4u)), GL_FLOAT, GL_FALSE, off});
        off += 4 * betas;
    }
    if (fvf & D3DFVF_NORMAL) {
        l.has_normal = true;
        l.attribs.push_back({attrib_normal, 3, GL_FLOAT, GL_FALSE, off});
        off += 12;
    }
    if (fvf & D3DFVF_PSIZE) {
        l.has_psize = true;
        l.attribs.push_back({attrib_psize, 1, GL_FLOAT, GL_FALSE, off});
        off += 4;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        l.has_diffuse = true;
        // D3DCOLOR bytes are B, G, R, A: GL reads them in that order with GL_BGRA.
        l.attribs.push_back({attrib_diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, off});
        off += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        l.has_specular = true;
        l.attribs.push_back({attrib_specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, off});
        off += 4;
    }
    // The count field has room for values up to 15, while there are eight coordinate slots.
    const uint32_t sets = std::min(8u, (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    for (uint32_t i = 0; i < sets; ++i) {
        static constexpr uint8_t floats[4] = {2, 3, 4, 1};
        // Each set has a 2-bit size code from bit 16 upward. Code 0 means two floats, so an FVF
        // that names no sizes gets 2D coordinates; code 1 gives three floats and 12 bytes.
        const uint8_t n = floats[(fvf >> (16 + 2 * i)) & 3];
        l.tex_dims[i] = n;
        l.attribs.push_back({attrib_texcoord0 + i, n, GL_FLOAT, GL_FALSE, off});
        off += 4u * n;
    }
    return l;
}

VertexLayout layout_from_declaration(const std::vector<D3DVERTEXELEMENT9>& elements)
{
    VertexLayout l;
    for (const D3DVERTEXELEMENT9& e : elements) {
        // Stream 0xFF marks the end of a declaration. Elements of streams other than 0 are passed
        // over, so the layout describes a single vertex buffer.
        if (e.Stream == 0xFF)
            break;
        if (e.Stream != 0)
            continue;
        GLint size = 4;
        GLenum type = GL_FLOAT;
        GLboolean norm = GL_FALSE;
        switch (e.Type) {
        case D3DDECLTYPE_FLOAT1:
            size = 1;
            break;
        case D3DDECLTYPE_FLOAT2:
            size = 2;
            break;
        case D3DDECLTYPE_FLOAT3:
            size = 3;
            break;
        case D3DDECLTYPE_FLOAT4:
            break;
        case D3DDECLTYPE_D3DCOLOR:
            // GL takes GL_BGRA in place of a component count, and for bytes only together with
            // normalisation.
            size = GL_BGRA;
            type = GL_UNSIGNED_BYTE;
            norm = GL_TRUE;
            break;
        case D3DDECLTYPE_UBYTE4:
            // Not normalised, so a shader receives 0 to 255, as blend indices need; UBYTE4N below
            // gives 0 to 1.
            type = GL_UNSIGNED_BYTE;
            break;
        case D3DDECLTYPE_UBYTE4N:
            type = GL_UNSIGNED_BYTE;
            norm = GL_TRUE;
            break;
        case D3DDECLTYPE_SHORT2:
            size = 2;
            type = GL_SHORT;
            break;
        case D3DDECLTYPE_SHORT4:
            type = GL_SHORT;
            break;
        case D3DDECLTYPE_SHORT2N:
            size = 2;
            type = GL_SHORT;
            norm = GL_TRUE;
            break;
        case D3DDECLTYPE_SHORT4N:
            type = GL_SHORT;
            norm = GL_TRUE;
            break;
        case D3DDECLTYPE_USHORT2N:
            size = 2;
            type = GL_UNSIGNED_SHORT;
            norm = GL_TRUE;
            break;
        case D3DDECLTYPE_USHORT4N:
            type = GL_UNSIGNED_SHORT;
            norm = GL_TRUE;
            break;
        case D3DDECLTYPE_FLOAT16_2:
            size = 2;
            type = GL_HALF_FLOAT;
            break;
        case D3DDECLTYPE_FLOAT16_4:
            type = GL_HALF_FLOAT;
            break;
        default:
            // This continues the element loop, not the switch: an element of an unlisted type is
            // dropped and the others keep their own offsets.
            continue;
        }
        GLuint loc;
        switch (e.Usage) {
        case D3DDECLUSAGE_POSITION:
            loc = attrib_position;
            break;
        case D3DDECLUSAGE_POSITIONT:
            loc = attrib_position;
            // A transformed position uses the same attribute slot, so this flag is what tells the
            // two kinds apart.
            l.rhw = true;
            break;
        case D3DDECLUSAGE_BLENDWEIGHT:
            loc = attrib_weight;
            break;
        case D3DDECLUSAGE_BLENDINDICES:
            loc = attrib_blend_indices;
            break;
        case D3DDECLUSAGE_TANGENT:
            loc = attrib_tangent;
            break;
        case D3DDECLUSAGE_NORMAL:
            loc = attrib_normal;
            l.has_normal = true;
            break;
        case D3DDECLUSAGE_PSIZE:
            loc = attrib_psize;
            l.has_psize = true;
            break;
        case D3DDECLUSAGE_COLOR:
            // Colour 0 is diffuse and colour 1 specular; higher indices have no attribute slot.
            if (e.UsageIndex > 1)
                continue;
            loc = e.UsageIndex ? attrib_specular : attrib_diffuse;
            (e.UsageIndex ? l.has_specular : l.has_diffuse) = true;
            break;
        case D3DDECLUSAGE_TEXCOORD:
            // Slots 6 to 13 hold sets 0 to 7. Set 8 would fall on slot 14, which belongs to the
            // blend indices.
            if (e.UsageIndex > 7)
                continue;
            loc = attrib_texcoord0 + e.UsageIndex;
            // GL_BGRA is an enum value and not a count, so a colour used as a coordinate is
            // recorded as four components.
            l.tex_dims[e.UsageIndex] = uint8_t(size == GL_BGRA ? 4 : size);
            break;
        default:
            continue;
        }
        // The offset comes from the element itself, so elements may stand in any order and leave
        // gaps.
        l.attribs.push_back({loc, size, type, norm, e.Offset});
    }
    return l;
}

} // namespace d3d9gl
