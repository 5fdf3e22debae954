// Resources of the null back end: surfaces and textures with real texel
// memory, buffers with real bytes, declarations and empty shaders.
#include "d3d9/null/DeviceNull.h"

#include "d3d9/ResourceDesc.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace d3d9null {

namespace {

// The caller casts obj to the wanted interface before the call, since a void** has no type to
// adjust the address by later. The reference added here belongs to whoever receives *out, who must
// Release it.
template <class T> HRESULT give(T* obj, void** out)
{
    obj->AddRef();
    *out = obj;
    return S_OK;
}

HRESULT no_interface(void** out)
{
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT get_device(Device* dev, IDirect3DDevice9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    dev->AddRef();
    *out = dev;
    return D3D_OK;
}

// Replaces the contents with n zero bytes, so a new surface or buffer reads as zero. Running out
// of memory becomes false here, which the allocate() methods pass on as their own result.
bool resize(std::vector<uint8_t>& v, size_t n)
{
    try {
        v.assign(n, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

// The constructor's core_add is paired with the destructor's core_sub, so each resource counts on
// its device for exactly its own lifetime.
ResourceBase::ResourceBase(Device* dev) : dev_(dev)
{
    dev_->core_add();
}

ResourceBase::~ResourceBase()
{
    // The counter is adjusted before core_sub, which stays the last use of dev_.
    if (counted_)
        --dev_->live_default_resources;
    dev_->core_sub();
}

// Can be called again without harm: counted_ remembers the first call, so two calls raise the
// device counter by 1 and the destructor lowers it by 1.
void ResourceBase::count_default()
{
    if (!counted_) {
        counted_ = true;
        ++dev_->live_default_resources;
    }
}

// Counts the levels from the full size down to 1 x 1, following the larger side. 256 x 64 halves
// 256 eight times and gives 9; 5 x 3 goes 5, 2, 1 and gives 3. A size of 0 x 0 still gives 1.
uint32_t full_level_count(uint32_t width, uint32_t height)
{
    uint32_t n = 1;
    for (uint32_t s = std::max(width, height); s > 1; s >>= 1)
        ++n;
    return n;
}

// --- Surface

Surface::Surface(Device* dev, IDirect3DBaseTexture9* container, uint32_t width, uint32_t height,
                 D3DFORMAT fmt, D3DPOOL pool, uint32_t usage)
    : ResourceBase(dev), container_(container), width_(width), height_(height), format_(fmt),
      pool_(pool), usage_(usage)
{
    // A level's count is its texture's: the level lives as long as the texture.
    owner_ = container;
}

// Kept apart from the constructor so that a lack of memory can be returned as false. It must
// succeed before LockRect, which hands out pointers into data_ and steps through it by pitch_.
bool Surface::allocate()
{
    pitch_ = d3d9_format_pitch(format_, width_);
    return resize(data_, d3d9_format_level_size(format_, width_, height_));
}

HRESULT Surface::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (iid == IID_IUnknown || iid == IID_IDirect3DResource9 || iid == IID_IDirect3DSurface9)
        return give(static_cast<IDirect3DSurface9*>(this), out);
    return no_interface(out);
}

HRESULT Surface::GetDevice(IDirect3DDevice9** out)
{
    return get_device(dev_, out);
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc)
{
    return d3d9_hand_out_desc(D3DSURFACE_DESC{format_, D3DRTYPE_SURFACE, usage_, pool_,
                                              D3DMULTISAMPLE_NONE, 0, width_, height_},
                              desc);
}

// One lock at a time: a second one fails until UnlockRect. The flags argument has no name because
// it has no effect here. Without a rect the pointer is to the first texel.
HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t)
{
    if (!locked || locked_)
        return D3DERR_INVALIDCALL;
    size_t offset = 0;
    if (rect) {
        // Negative corners and empty or inverted rectangles are refused first. After that right
        // and bottom are known to be positive, so the casts for the comparison with the size keep
        // their values.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
            rect->top >= rect->bottom || uint32_t(rect->right) > width_ ||
            uint32_t(rect->bottom) > height_)
            return D3DERR_INVALIDCALL;
        if (d3d9_format_is_dxt(format_)) {
            // Whole blocks only.
            if ((rect->left | rect->top) & 3)
                return D3DERR_INVALIDCALL;
            // The pitch here spans a row of 4 x 4 blocks, not a row of texels, and a block takes 8
            // bytes in DXT1 and 16 in the other DXT formats. A DXT1 rectangle at left 8, top 4
            // starts at one pitch plus 2 * 8 = 16 bytes.
            offset = size_t(rect->top / 4) * pitch_ +
                     size_t(rect->left / 4) * (format_ == D3DFMT_DXT1 ? 8 : 16);
        } else {
            offset = size_t(rect->top) * pitch_ + size_t(rect->left) * d3d9_texel_bytes(format_);
        }
    }
    // The pitch is that of the whole surface even for a partial lock, so the caller steps from row
    // to row in the same way in both cases.
    locked->Pitch = int32_t(pitch_);
    locked->pBits = data_.data() + offset;
    locked_ = true;
    return D3D_OK;
}

HRESULT Surface::UnlockRect()
{
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    return D3D_OK;
}

// A texture level answers with its texture, a surface made without a container with the device.
HRESULT Surface::GetContainer(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (container_)
        return container_->QueryInterface(iid, out);
    return dev_->QueryInterface(iid, out);
}

// --- Texture

Texture::Texture(Device* dev, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                 D3DFORMAT fmt, D3DPOOL pool)
    : ResourceBase(dev), pool_(pool)
{
    // Each side is halved on its own and held at 1: 8 x 2 with four levels gives 8 x 2, 4 x 1, 2 x
    // 1 and 1 x 1. Texel memory comes later, from allocate().
    for (uint32_t l = 0; l < levels; ++l)
        levels_.push_back(std::make_unique<Surface>(dev, this, std::max(1u, width >> l),
                                                    std::max(1u, height >> l), fmt, pool, usage));
}

Texture::~Texture() = default;

// Stops at the first level that gets no memory; the levels before it keep theirs until the texture
// is destroyed.
bool Texture::allocate()
{
    for (auto& s : levels_)
        if (!s->allocate())
            return false;
    return true;
}

HRESULT Texture::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (iid == IID_IUnknown || iid == IID_IDirect3DResource9 || iid == IID_IDirect3DBaseTexture9 ||
        iid == IID_IDirect3DTexture9)
        return give(static_cast<IDirect3DTexture9*>(this), out);
    return no_interface(out);
}

HRESULT Texture::GetDevice(IDirect3DDevice9** out)
{
    return get_device(dev_, out);
}

HRESULT Texture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc)
{
    if (level >= levels_.size())
        return D3DERR_INVALIDCALL;
    return levels_[level]->GetDesc(desc);
}

HRESULT Texture::GetSurfaceLevel(uint32_t level, IDirect3DSurface9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (level >= levels_.size())
        return D3DERR_INVALIDCALL;
    // The reference is taken on the texture because its levels share its count; the caller gives
    // it back by releasing the surface. *out was cleared above, so a bad level leaves null there.
    AddRef();
    *out = levels_[level].get();
    return D3D_OK;
}

// The lock state lives in the level's surface, so different levels can be locked at the same time.
HRESULT Texture::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags)
{
    if (level >= levels_.size())
        return D3DERR_INVALIDCALL;
    return levels_[level]->LockRect(locked, rect, flags);
}

HRESULT Texture::UnlockRect(uint32_t level)
{
    if (level >= levels_.size())
        return D3DERR_INVALIDCALL;
    return levels_[level]->UnlockRect();
}

// --- CubeTexture

CubeTexture::CubeTexture(Device* dev, uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT fmt,
                         D3DPOOL pool)
    : ResourceBase(dev), pool_(pool), levels_(levels)
{
    // All levels of one face are stored before the next face begins. surface() relies on this
    // order for its index.
    for (uint32_t f = 0; f < 6; ++f)
        for (uint32_t l = 0; l < levels; ++l) {
            const uint32_t e = std::max(1u, edge >> l);
            faces_.push_back(std::make_unique<Surface>(dev, this, e, e, fmt, pool, usage));
        }
}

CubeTexture::~CubeTexture() = default;

bool CubeTexture::allocate()
{
    for (auto& s : faces_)
        if (!s->allocate())
            return false;
    return true;
}

// With 3 levels, face 2 level 1 is entry 2 * 3 + 1 = 7. The level needs its own check: level 3 of
// face 0 would otherwise land on entry 3, which is level 0 of face 1.
Surface* CubeTexture::surface(uint32_t face, uint32_t level)
{
    if (face >= 6 || level >= levels_)
        return nullptr;
    return faces_[face * levels_ + level].get();
}

HRESULT CubeTexture::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (iid == IID_IUnknown || iid == IID_IDirect3DResource9 || iid == IID_IDirect3DBaseTexture9 ||
        iid == IID_IDirect3DCubeTexture9)
        return give(static_cast<IDirect3DCubeTexture9*>(this), out);
    return no_interface(out);
}

HRESULT CubeTexture::GetDevice(IDirect3DDevice9** out)
{
    return get_device(dev_, out);
}

HRESULT CubeTexture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc)
{
    // Face 0 can answer for all six, since the constructor gives them the same size, format, pool
    // and usage.
    Surface* s = surface(0, level);
    return s ? s->GetDesc(desc) : D3DERR_INVALIDCALL;
}

HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level,
                                       IDirect3DSurface9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    Surface* s = surface(face, level);
    if (!s)
        return D3DERR_INVALIDCALL;
    // As with Texture, the reference goes to the cube texture that owns the face.
    AddRef();
    *out = s;
    return D3D_OK;
}

HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked,
                              const RECT* rect, uint32_t flags)
{
    Surface* s = surface(face, level);
    return s ? s->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
}

HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES face, uint32_t level)
{
    Surface* s = surface(face, level);
    return s ? s->UnlockRect() : D3DERR_INVALIDCALL;
}

// --- Buffers

HRESULT BufferData::lock(uint32_t offset, uint32_t size, void** data, uint32_t flags)
{
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    const size_t total = bytes.size();
    // Comparing size with the bytes left avoids offset + size, which could wrap in 32 bits. With
    // 100 bytes, offset 96 and size 8 fail because 8 > 4. Offset 100 with size 0 passes.
    if (offset > total || size > total - offset)
        return D3DERR_INVALIDCALL;
    // Locks nest as on a real device; each needs its Unlock.
    ++lock_count;
    // Holds the newest successful lock and stays in place after unlock().
    last_lock = {offset, size, flags};
    // The caller may now write to the bytes, so both values start again at each successful lock,
    // whatever its flags.
    max_known = false;
    walked = 0;
    *data = bytes.data() + offset;
    return D3D_OK;
}

// Takes back one level of nesting; an unlock without a lock is refused so that the count cannot
// wrap below zero.
HRESULT BufferData::unlock()
{
    if (lock_count == 0)
        return D3DERR_INVALIDCALL;
    --lock_count;
    return D3D_OK;
}

VertexBuffer::VertexBuffer(Device* dev, const D3DVERTEXBUFFER_DESC& desc)
    : ResourceBase(dev), desc_(desc)
{}

VertexBuffer::~VertexBuffer() = default;

// The constructor just stores the description; its Size decides here how many bytes the buffer
// gets. Lock checks against those bytes, so before this call a range of any length fails.
bool VertexBuffer::allocate()
{
    return resize(data.bytes, desc_.Size);
}

HRESULT VertexBuffer::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (iid == IID_IUnknown || iid == IID_IDirect3DResource9 || iid == IID_IDirect3DVertexBuffer9)
        return give(static_cast<IDirect3DVertexBuffer9*>(this), out);
    return no_interface(out);
}

HRESULT VertexBuffer::GetDevice(IDirect3DDevice9** out)
{
    return get_device(dev_, out);
}

HRESULT VertexBuffer::Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags)
{
    return data.lock(offset, size, out, flags);
}

HRESULT VertexBuffer::Unlock()
{
    return data.unlock();
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc)
{
    return d3d9_hand_out_desc(desc_, desc);
}

IndexBuffer::IndexBuffer(Device* dev, const D3DINDEXBUFFER_DESC& desc)
    : ResourceBase(dev), desc_(desc)
{}

IndexBuffer::~IndexBuffer() = default;

bool IndexBuffer::allocate()
{
    return resize(data.bytes, desc_.Size);
}

HRESULT IndexBuffer::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (iid == IID_IUnknown || iid == IID_IDirect3DResource9 || iid == IID_IDirect3DIndexBuffer9)
        return give(static_cast<IDirect3DIndexBuffer9*>(this), out);
    return no_interface(out);
}

HRESULT IndexBuffer::GetDevice(IDirect3DDevice9** out)
{
    return get_device(dev_, out);
}

// Index and vertex buffers share the range check and lock count of BufferData.
HRESULT IndexBuffer::Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags)
{
    return data.lock(offset, size, out, flags);
}

HRESULT IndexBuffer::Unlock()
{
    return data.unlock();
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc)
{
    return d3d9_hand_out_desc(desc_, desc);
}

// --- Declarations and shaders

VertexDeclaration::VertexDeclaration(Device* dev, std::vector<D3DVERTEXELEMENT9> elements)
    : ResourceBase(dev), elements_(std::move(elements))
{}

HRESULT VertexDeclaration::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    // IUnknown is the one identifier accepted here; asking for the declaration's own interface
    // gives E_NOINTERFACE and a null pointer.
    if (iid == IID_IUnknown)
        return give(static_cast<IDirect3DVertexDeclaration9*>(this), out);
    return no_interface(out);
}

HRESULT VertexDeclaration::GetDevice(IDirect3DDevice9** out)
{
    return get_device(dev_, out);
}

HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, uint32_t* count)
{
    return d3d9_hand_out_declaration(elements_, elements, count);
}

// One body serves vertex and pixel shaders; Base is the interface that the object is handed out
// as.
template <class Base> HRESULT Shader<Base>::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (iid == IID_IUnknown)
        return give(static_cast<Base*>(this), out);
    return no_interface(out);
}

template <class Base> HRESULT Shader<Base>::GetDevice(IDirect3DDevice9** out)
{
    return get_device(dev_, out);
}

// Meant for two calls: with data null it reports the size, then it copies. Ten tokens need 40
// bytes; a smaller *size gives D3DERR_MOREDATA and stays as the caller set it. On success *size
// becomes the byte count.
template <class Base> HRESULT Shader<Base>::GetFunction(void* data, uint32_t* size)
{
    if (!size)
        return D3DERR_INVALIDCALL;
    const uint32_t bytes = static_cast<uint32_t>(tokens_.size() * 4);
    if (data) {
        if (*size < bytes)
            return D3DERR_MOREDATA;
        std::memcpy(data, tokens_.data(), bytes);
    }
    *size = bytes;
    return D3D_OK;
}

// The member templates are defined in this .cpp, so both shader kinds must be instantiated here
// for other translation units to link against them.
template class Shader<IDirect3DVertexShader9>;
template class Shader<IDirect3DPixelShader9>;

} // namespace d3d9null
