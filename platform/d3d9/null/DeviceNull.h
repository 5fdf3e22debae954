// The objects of the null back end. They draw nothing but keep what a
// device keeps: states, transforms, bindings and real memory behind every
// lock, so that engine code runs and can be inspected without a display.
// Lifetime: public AddRef/Release as the interface says; the device also
// counts its live resources (core references) and is freed only when both
// counts are zero, so a resource may outlive the device's last Release.
#pragma once

#include "d3d9/Counted.h"
#include "d3d9/D3D9.h"
#include "d3d9/DeviceState.h"
#include "d3d9/NullDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace d3d9null {

class Device;

// Adds and drops a reference on an interface pointer held by a binding.
template <class T> void hold(T*& slot, T* obj)
{
    if (obj)
        obj->AddRef();
    if (slot)
        slot->Release();
    slot = obj;
}

// Formats the null back end accepts for each use.
bool display_format_ok(D3DFORMAT fmt);
bool back_buffer_format_ok(D3DFORMAT adapter_fmt, D3DFORMAT fmt);
bool depth_format_ok(D3DFORMAT fmt);
bool texture_format_ok(D3DFORMAT fmt, uint32_t usage);
bool cube_format_ok(D3DFORMAT fmt, uint32_t usage);

// Every resource: device link and core reference.
class ResourceBase
{
public:
    explicit ResourceBase(Device* dev);
    virtual ~ResourceBase();
    Device* device() const { return dev_; }
    // Counts the object among the device's live default-pool resources.
    void count_default();

protected:
    Device* dev_;

private:
    bool counted_ = false;
};

// A surface: a level of a texture (reference counting forwarded to the
// container) or an object of its own.
class Surface final : public Counted<IDirect3DSurface9>, public ResourceBase
{
public:
    Surface(Device* dev, IDirect3DBaseTexture9* container, uint32_t width, uint32_t height,
            D3DFORMAT fmt, D3DPOOL pool, uint32_t usage);
    bool allocate();

    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
    HRESULT UnlockRect() override;
    HRESULT GetContainer(const IID& iid, void** out) override;

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    D3DFORMAT format() const { return format_; }
    D3DPOOL pool() const { return pool_; }
    uint32_t usage() const { return usage_; }
    uint32_t pitch() const { return pitch_; }
    bool locked() const { return locked_; }
    uint8_t* bits() { return data_.data(); }
    // Marks the surface as one of the device's own (back buffer, automatic
    // depth buffer).
    bool implicit = false;

private:
    IDirect3DBaseTexture9* container_;
    uint32_t width_, height_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    uint32_t usage_;
    uint32_t pitch_ = 0;
    bool locked_ = false;
    std::vector<uint8_t> data_;
};

// Level sizes of a chain: level l is max(1, size >> l).
uint32_t full_level_count(uint32_t width, uint32_t height);

class Texture final : public Counted<IDirect3DTexture9>, public ResourceBase
{
public:
    Texture(Device* dev, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
            D3DFORMAT fmt, D3DPOOL pool);
    ~Texture() override;
    bool allocate();

    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    uint32_t GetLevelCount() override { return uint32_t(levels_.size()); }
    HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface9** out) override;
    HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                     uint32_t flags) override;
    HRESULT UnlockRect(uint32_t level) override;

    D3DPOOL pool() const { return pool_; }

private:
    D3DPOOL pool_;
    std::vector<std::unique_ptr<Surface>> levels_;
};

class CubeTexture final : public Counted<IDirect3DCubeTexture9>, public ResourceBase
{
public:
    CubeTexture(Device* dev, uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT fmt,
                D3DPOOL pool);
    ~CubeTexture() override;
    bool allocate();

    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    uint32_t GetLevelCount() override { return levels_; }
    HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level,
                              IDirect3DSurface9** out) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked,
                     const RECT* rect, uint32_t flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, uint32_t level) override;

    D3DPOOL pool() const { return pool_; }

private:
    Surface* surface(uint32_t face, uint32_t level);
    D3DPOOL pool_;
    uint32_t levels_;
    std::vector<std::unique_ptr<Surface>> faces_; // face * levels + level
};

// Memory and the last lock of a vertex or index buffer.
class BufferData
{
public:
    HRESULT lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    HRESULT unlock();
    std::vector<uint8_t> bytes;
    uint32_t lock_count = 0;
    NullLockRecord last_lock{};
    // The highest index of a whole index buffer, once the draws since the
    // last lock have walked as many indices as it holds: a draw whose base
    // vertex keeps it inside the bound vertices then needs no walk. A lock
    // forgets it.
    bool max_known = false;
    uint32_t max_index = 0;
    uint64_t walked = 0;
};

class VertexBuffer final : public Counted<IDirect3DVertexBuffer9>, public ResourceBase
{
public:
    VertexBuffer(Device* dev, const D3DVERTEXBUFFER_DESC& desc);
    ~VertexBuffer() override;
    bool allocate();

    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

    const D3DVERTEXBUFFER_DESC& desc() const { return desc_; }
    BufferData data;

private:
    D3DVERTEXBUFFER_DESC desc_;
};

class IndexBuffer final : public Counted<IDirect3DIndexBuffer9>, public ResourceBase
{
public:
    IndexBuffer(Device* dev, const D3DINDEXBUFFER_DESC& desc);
    ~IndexBuffer() override;
    bool allocate();

    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

    const D3DINDEXBUFFER_DESC& desc() const { return desc_; }
    BufferData data;

private:
    D3DINDEXBUFFER_DESC desc_;
};

class VertexDeclaration final : public Counted<IDirect3DVertexDeclaration9>, public ResourceBase
{
public:
    VertexDeclaration(Device* dev, std::vector<D3DVERTEXELEMENT9> elements);
    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, uint32_t* count) override;

private:
    std::vector<D3DVERTEXELEMENT9> elements_; // end marker included
};

// Shaders keep their checked tokens; the null device runs nothing.
template <class Base> class Shader final : public Counted<Base>, public ResourceBase
{
public:
    Shader(Device* dev, std::vector<uint32_t> tokens)
        : ResourceBase(dev), tokens_(std::move(tokens))
    {}
    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    HRESULT GetFunction(void* data, uint32_t* size) override;

private:
    std::vector<uint32_t> tokens_; // up to and including the end token
};

class D3D9;

struct Stream
{
    IDirect3DVertexBuffer9* vb = nullptr;
    uint32_t offset = 0;
    uint32_t stride = 0;
};

class Device final : public Counted<DeviceState>
{
public:
    // The cursor image held, its hot spot and position, for the inspection calls.
    IDirect3DSurface9* cursor_image() const { return cursor_; }
    void cursor_place(uint32_t* hot_x, uint32_t* hot_y, int32_t* x, int32_t* y) const
    {
        *hot_x = cursor_hot_x_, *hot_y = cursor_hot_y_, *x = cursor_x_, *y = cursor_y_;
    }
    Device(D3D9* d3d, uint32_t adapter, D3DDEVTYPE type, plat::WindowHandle focus, uint32_t flags,
           const D3DCAPS9& caps);
    ~Device() override;
    // Makes the back buffer and automatic depth buffer for pp and sets every
    // state to the device defaults.
    HRESULT setup(const D3DPRESENT_PARAMETERS& pp);

    // Core references held by live resources.
    void core_add() { ++core_refs_; }
    void core_sub();

    NullDeviceStats stats{};
    uint32_t live_default_resources = 0; // not counting the device's own
    std::vector<std::string>* call_log = nullptr;
    void log_call(const char* name, uint32_t a)
    {
        if (call_log)
            call_log->push_back(std::string(name) + " " + std::to_string(a));
    }

    HRESULT QueryInterface(const IID& iid, void** out) override;
    // The last public reference frees the bindings; the object goes with
    // the last core reference.
    uint32_t Release() override;

    D3D9_BACK_END_DEVICE_CALLS

    const D3DPRESENT_PARAMETERS& present_parameters() const { return pp_; }

private:
    void set_default_states();
    bool viewport_fits(const D3DVIEWPORT9& viewport) const override;
    // Every accepted Set counts.
    void on_render_state(D3DRENDERSTATETYPE state, uint32_t previous) override;
    void on_stage_state(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t previous) override;
    void on_sampler_state(uint32_t sampler, D3DSAMPLERSTATETYPE type) override;
    void on_transform(D3DTRANSFORMSTATETYPE state) override
    {
        ++stats.transform_sets;
        log_call("SetTransform", state);
    }
    void on_viewport() override { ++stats.viewport_sets; }
    void on_material() override { ++stats.material_sets; }
    void on_light(uint32_t) override { ++stats.light_sets; }
    void on_light_enable(uint32_t, bool) override { ++stats.light_enables; }
    void on_clip_plane(uint32_t) override { ++stats.clip_plane_sets; }
    void on_begin_scene() override { ++stats.scenes; }
    HRESULT BeginScene() override
    {
        if (call_log)
            call_log->push_back("BeginScene");
        return DeviceState::BeginScene();
    }
    HRESULT EndScene() override
    {
        if (call_log)
            call_log->push_back("EndScene");
        return DeviceState::EndScene();
    }
    void release_bindings();
    void destroy_if_unused();
    HRESULT draw_error();
    HRESULT check_draw(D3DPRIMITIVETYPE type, uint32_t primitive_count, uint32_t& vertices);
    // Stream-0 vertex count, 0 when nothing usable is bound.
    uint32_t stream_vertex_count() const;
    Surface* to_surface(IDirect3DSurface9* s) const;

    D3D9* d3d_;
    uint32_t core_refs_ = 0;
    bool dead_ = false; // public count reached 0
    D3DPRESENT_PARAMETERS pp_{};

    Surface* back_buffer_ = nullptr; // the device's own references
    Surface* auto_depth_ = nullptr;
    IDirect3DSurface9* render_target_ = nullptr;
    IDirect3DSurface9* depth_ = nullptr;

    std::array<IDirect3DBaseTexture9*, d3d9_max_samplers> textures_{};
    IDirect3DVertexDeclaration9* decl_ = nullptr;
    IDirect3DVertexShader9* vs_ = nullptr;
    IDirect3DPixelShader9* ps_ = nullptr;
    std::array<Stream, 16> streams_{};
    IDirect3DIndexBuffer9* indices_ = nullptr;

public:
    NullShaderConstants vs_consts, ps_consts;

private:
    IDirect3DSurface9* cursor_ = nullptr;
    uint32_t cursor_hot_x_ = 0, cursor_hot_y_ = 0;
    int32_t cursor_x_ = 0, cursor_y_ = 0;
};

class D3D9 final : public Counted<IDirect3D9>
{
public:
    D3D9();
    HRESULT QueryInterface(const IID& iid, void** out) override;

    D3D9_BACK_END_DIRECT3D_CALLS

    // Checks and completes present parameters (shared with Reset).
    HRESULT check_present_parameters(D3DPRESENT_PARAMETERS& pp);

    D3DCAPS9 caps{};
    D3DDISPLAYMODE desktop{};
};

// Texture memory the device reports free.
constexpr uint32_t available_texture_mem = 256u << 20;
// Largest texture and surface edge.
constexpr uint32_t max_texture_size = 4096;
// Largest buffer the null device allocates.
constexpr uint32_t max_buffer_bytes = 64u << 20;

} // namespace d3d9null
