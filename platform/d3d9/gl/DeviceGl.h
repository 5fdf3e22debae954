// The gl back end's objects: the Direct3D object, the device and its
// resources over one OpenGL context. The "back buffer" is an offscreen
// framebuffer; Present draws it into the window through the gamma ramp.
// Rendering uses a top-left origin and a 0..1 depth range (clip control),
// so texture rows, render targets and read-backs all run top-down.
// Bound objects are not referenced by the device: a resource that goes
// away unbinds itself.
#pragma once

#include "d3d9/Counted.h"
#include "d3d9/D3D9.h"
#include "d3d9/DeviceState.h"
#include "d3d9/ShaderTokens.h"
#include "d3d9/gl/FixedFunction_gl.h"
#include "d3d9/gl/GlApi.h"
#include "d3d9/gl/ShaderGlsl.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace d3d9gl {

// Whether gl devices draw their back buffers and present them (tests leave
// it out for frames they do not picture).
extern std::atomic<bool> back_buffer_drawn;

class GlDevice;
class GlDirect3D;

// How a device format lives in GL.
struct GlFormat
{
    GLenum internal = 0, format = 0, type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    bool compressed = false;
    bool renderable = false;
    bool depth = false;
    bool alpha_only = false; // A8 kept as RGBA with colour 0
};
// Null for formats the back end does not take.
const GlFormat* gl_format(D3DFORMAT fmt);

class GlTextureBase;

// A level of memory: the CPU copy of managed and system-memory images.
struct CpuImage
{
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> bytes;
};

class GlSurface final : public Counted<IDirect3DSurface9>
{
public:
    enum Kind
    {
        texture_level, // a level (and face) of a texture
        colour_target, // own colour texture (render target, back buffer)
        depth_target,  // own depth renderbuffer
        plain,         // memory only
    };
    GlSurface(GlDevice* dev, IUnknown* owner, Kind kind, const D3DSURFACE_DESC& desc);
    ~GlSurface() override;

    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
    HRESULT UnlockRect() override;
    HRESULT GetContainer(const IID& iid, void** out) override;

    // Storage made by the device at creation; false when GL refused it.
    bool create_storage();
    void destroy_storage();

    Kind kind;
    D3DSURFACE_DESC desc;
    GlDevice* dev;
    GlTextureBase* container = nullptr;
    uint32_t face = 0, level = 0;
    GLuint tex = 0;        // colour texture (own, or the container's)
    GLenum tex_target = 0; // GL_TEXTURE_2D or a cube face
    GLuint rb = 0;         // depth renderbuffer
    CpuImage* cpu = nullptr;
    CpuImage own_cpu;
    bool locked = false;
    uint32_t lock_flags = 0;
};

class GlTextureBase
{
public:
    virtual ~GlTextureBase() = default;
    bool build(GlDevice* dev, IUnknown* self, bool cube, uint32_t width, uint32_t height,
               uint32_t levels, uint32_t usage, D3DFORMAT fmt, D3DPOOL pool);
    void release_all();
    GlSurface* surface(uint32_t face, uint32_t level) const;
    HRESULT level_desc(uint32_t level, D3DSURFACE_DESC* desc) const;
    // Sends a level's CPU copy to GL.
    void upload(uint32_t face, uint32_t level);

    GlDevice* dev = nullptr;
    bool cube = false;
    GLuint name = 0;
    GLenum target = GL_TEXTURE_2D;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DPOOL pool = D3DPOOL_DEFAULT;
    uint32_t usage = 0;
    uint32_t levels = 0;
    std::vector<CpuImage> images; // face * levels + level, empty without a CPU copy
    std::vector<GlSurface*> surfaces;
};

class GlTexture final : public Counted<IDirect3DTexture9>, public GlTextureBase
{
public:
    explicit GlTexture(GlDevice* d) { dev = d; }
    ~GlTexture() override;
    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    uint32_t GetLevelCount() override { return levels; }
    HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface9** out) override;
    HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                     uint32_t flags) override;
    HRESULT UnlockRect(uint32_t level) override;
};

class GlCubeTexture final : public Counted<IDirect3DCubeTexture9>, public GlTextureBase
{
public:
    explicit GlCubeTexture(GlDevice* d) { dev = d; }
    ~GlCubeTexture() override;
    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    uint32_t GetLevelCount() override { return levels; }
    HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level,
                              IDirect3DSurface9** out) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked,
                     const RECT* rect, uint32_t flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, uint32_t level) override;
};

// Vertex and index buffers keep a CPU copy; a lock hands it out and the
// unlock sends the locked range (a discard orphans the GL store first).
class GlBuffer
{
public:
    bool build(uint32_t length);
    void release_all();
    HRESULT lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    HRESULT unlock();

    GLuint name = 0;
    std::vector<uint8_t> bytes;
    bool locked = false;
    bool discard = false;
    bool read_only = false;
    uint32_t lock_offset = 0, lock_size = 0;
};

class GlVertexBuffer final : public Counted<IDirect3DVertexBuffer9>, public GlBuffer
{
public:
    GlVertexBuffer(GlDevice* d, const D3DVERTEXBUFFER_DESC& desc) : dev(d), desc(desc) {}
    ~GlVertexBuffer() override;
    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override
    {
        return lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return unlock(); }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* out) override;

    GlDevice* dev;
    D3DVERTEXBUFFER_DESC desc;
};

class GlIndexBuffer final : public Counted<IDirect3DIndexBuffer9>, public GlBuffer
{
public:
    GlIndexBuffer(GlDevice* d, const D3DINDEXBUFFER_DESC& desc) : dev(d), desc(desc) {}
    ~GlIndexBuffer() override;
    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override
    {
        return lock(offset, size, data, flags);
    }
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* out) override;
    // Whether every index the buffer holds, moved by the base vertex, lies
    // below the vertex count: a draw then needs no look at its own indices.
    bool all_within(int64_t base_vertex, int64_t vertices) const
    {
        return base_vertex + int64_t(least) >= 0 && base_vertex + int64_t(greatest) < vertices;
    }

    GlDevice* dev;
    D3DINDEXBUFFER_DESC desc;
    // Bounds of the indices held, kept at each write; an overwrite may
    // leave them wider than the indices are, never narrower.
    uint32_t least = 0, greatest = 0;
};

class GlVertexDeclaration final : public Counted<IDirect3DVertexDeclaration9>
{
public:
    GlVertexDeclaration(GlDevice* d, const D3DVERTEXELEMENT9* elements, uint32_t count);
    ~GlVertexDeclaration() override;
    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, uint32_t* count) override;

    GlDevice* dev;
    std::vector<D3DVERTEXELEMENT9> elements; // end marker included
};

// A shader object: its tokens as created, decoded once; each pair of stages
// it takes part in is translated and linked on first use.
struct GlShaderCode
{
    std::vector<uint32_t> tokens;
    d3d9sh::ShaderProgram program;
    uint32_t serial = 0;
};

class GlVertexShader final : public Counted<IDirect3DVertexShader9>
{
public:
    GlVertexShader(GlDevice* d, GlShaderCode code);
    ~GlVertexShader() override;
    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    HRESULT GetFunction(void* data, uint32_t* size) override;

    GlDevice* dev;
    GlShaderCode code;
};

class GlPixelShader final : public Counted<IDirect3DPixelShader9>
{
public:
    GlPixelShader(GlDevice* d, GlShaderCode code);
    ~GlPixelShader() override;
    HRESULT QueryInterface(const IID& iid, void** out) override;
    HRESULT GetDevice(IDirect3DDevice9** out) override;
    HRESULT GetFunction(void* data, uint32_t* size) override;

    GlDevice* dev;
    GlShaderCode code;
};

// One vertex attribute as the draw binds it.
struct VertexAttrib
{
    GLuint location;
    GLint size;
    GLenum type;
    GLboolean normalized;
    uint32_t offset;
};

struct VertexLayout
{
    std::vector<VertexAttrib> attribs;
    bool rhw = false;
    bool has_normal = false, has_diffuse = false, has_specular = false, has_psize = false;
    uint8_t tex_dims[8] = {};
};
// Attribute layout of an FVF code or a declaration (stream 0).
VertexLayout layout_from_fvf(uint32_t fvf);
VertexLayout layout_from_declaration(const std::vector<D3DVERTEXELEMENT9>& elements);

class GlDirect3D final : public Counted<IDirect3D9>
{
public:
    GlDirect3D();
    ~GlDirect3D() override;
    HRESULT QueryInterface(const IID& iid, void** out) override;
    D3D9_BACK_END_DIRECT3D_CALLS

    // The capabilities every gl device reports.
    static void fill_caps(D3DCAPS9& caps);

    bool own_video = false; // SDL video started by this object
};

// What a draw needs of the GL pipeline state, compared with what was sent.
struct GlRasterState
{
    bool blend = false;
    GLenum src_rgb = GL_ONE, dst_rgb = GL_ZERO, src_a = GL_ONE, dst_a = GL_ZERO;
    GLenum eq_rgb = GL_FUNC_ADD, eq_a = GL_FUNC_ADD;
    uint32_t blend_factor = 0xFFFFFFFF;
    bool depth_test = true, depth_write = true;
    GLenum depth_func = GL_LEQUAL;
    bool stencil = false;
    GLenum stencil_func = GL_ALWAYS;
    GLint stencil_ref = 0;
    GLuint stencil_mask = 0xFFFFFFFF, stencil_write = 0xFFFFFFFF;
    GLenum sfail = GL_KEEP, zfail = GL_KEEP, zpass = GL_KEEP;
    uint32_t colour_mask = 0xF;
    bool cull = false;
    GLenum cull_face = GL_BACK;
    GLenum polygon_mode = GL_FILL;
    float bias_units = 0, bias_slope = 0;
    bool scissor = false;
    RECT scissor_rect = {0, 0, 0, 0};
    uint32_t clip_mask = 0;
    bool point_sprite = false;
};

class GlDevice final : public Counted<DeviceState>
{
public:
    GlDevice(GlDirect3D* d3d, SDL_Window* window, void* context, plat::WindowHandle hwnd,
             uint32_t adapter, uint32_t behavior);
    ~GlDevice() override;
    // Back buffer, programs and states for pp; false when GL refused them.
    bool start(D3DPRESENT_PARAMETERS& pp);

    HRESULT QueryInterface(const IID& iid, void** out) override;

    D3D9_BACK_END_DEVICE_CALLS

    // Called by resources as they go.
    void forget(GlSurface* s);
    void forget(IDirect3DBaseTexture9* t);
    void forget(GlVertexBuffer* vb);
    void forget(GlIndexBuffer* ib);
    void forget(GlVertexDeclaration* d);
    void forget(GlVertexShader* vs);
    void forget(GlPixelShader* ps);
    // The context is current on this thread from creation on; resources
    // call this before touching GL in case a test switched threads.
    void make_current();

    // What Present shows, read back without swapping (tests): rows top-down.
    bool read_window(std::vector<uint32_t>& px, int& w, int& h);
    size_t program_count() const { return cache_.size() + shader_cache_.size(); }
    // The anisotropy GL holds for a stage's sampler; 0 without the extension.
    float sampler_anisotropy(uint32_t stage) const;

private:
    friend class GlDirect3D;

    void set_defaults();
    // State changes the next draw must send.
    bool viewport_fits(const D3DVIEWPORT9& viewport) const override;
    void on_render_state(D3DRENDERSTATETYPE state, uint32_t previous) override;
    void on_stage_state(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t previous) override;
    void on_sampler_state(uint32_t sampler, D3DSAMPLERSTATETYPE type) override;
    void on_transform(D3DTRANSFORMSTATETYPE state) override;
    void on_viewport() override;
    void on_material() override;
    void on_light(uint32_t index) override;
    void on_light_enable(uint32_t index, bool previous) override;
    void on_clip_plane(uint32_t index) override;
    void on_gamma_ramp() override { ramp_dirty_ = true; }
    void on_show_cursor(bool show) override;
    void on_begin_scene() override { make_current(); }
    // The back buffer drawn into the window through the ramp; false with no
    // window area. after_window puts the device's own GL state back.
    bool draw_window(int& dw, int& dh);
    void after_window();
    bool make_back_buffer();
    void free_back_buffer();
    void reset_viewport_to_target();
    void bind_target_framebuffer();
    // False while the back buffer is the target and tests left its drawing out.
    bool target_drawn() const;
    void invalidate_gl_state();
    D3DVIEWPORT9 target_viewport() const;
    // Draw helpers (Device_gl_draw.cpp).
    bool prepare_draw(const uint8_t* up_vertices, uint32_t up_stride, uint32_t up_bytes);
    void build_key(FfKey& key);
    void upload_uniforms(FfProgram& p);
    void apply_raster_state();
    void bind_textures(const FfKey& key);
    void update_sampler(uint32_t stage);
    bool attach(GLuint fbo, GLenum point, GlSurface* s);
    // Shader paths (Shaders_gl.cpp, Device_gl_draw.cpp).
    bool make_shader(const uint32_t* function, d3d9sh::Stage stage, GlShaderCode& code);
    void upload_shader_constants(FfProgram& p);
    void bind_shader_textures(const FfProgram& p);
    void forget_programs(uint32_t serial);
    GLuint readable_texture(GlSurface* s, GLuint& temp);

    GlDirect3D* d3d_;
    SDL_Window* window_;
    void* context_;
    plat::WindowHandle hwnd_;
    D3DPRESENT_PARAMETERS pp_{};

    // Bindings as the interface reads them back.
    IDirect3DBaseTexture9* textures_[d3d9_max_samplers] = {};
    GlVertexDeclaration* decl_ = nullptr;
    GlVertexBuffer* stream_ = nullptr;
    uint32_t stream_offset_ = 0, stream_stride_ = 0;
    GlIndexBuffer* indices_ = nullptr;
    GlSurface* target_ = nullptr;
    GlSurface* depth_ = nullptr;
    void* cursor_ = nullptr; // SDL_Cursor of the cursor image

    // GL objects.
    GlSurface* back_buffer_ = nullptr;
    GlSurface* auto_depth_ = nullptr;
    GLuint fbo_ = 0, read_fbo_ = 0, draw_fbo_ = 0;
    GLuint vao_ = 0, present_vao_ = 0, up_buffer_ = 0;
    GLuint samplers_[d3d9_max_texture_stages] = {};
    GLuint present_program_ = 0, ramp_tex_ = 0;
    GLint present_src_loc_ = -1;
    bool ramp_dirty_ = true;
    bool anisotropy_ = false;

    // What was sent to GL.
    bool fbo_dirty_ = true;
    bool layout_dirty_ = true;
    bool key_dirty_ = true;
    bool sampler_dirty_[d3d9_max_texture_stages] = {};
    // Whether a stage's texture has levels below its first: anisotropy is
    // sent only then (see update_sampler).
    bool level_chain_[d3d9_max_texture_stages] = {};
    bool gl_state_known_ = false;
    GlRasterState sent_{};
    D3DVIEWPORT9 sent_viewport_{};
    bool sent_viewport_known_ = false;
    GLuint bound_vb_ = 0;
    uint32_t bound_offset_ = ~0u, bound_stride_ = 0;
    uint32_t enabled_attribs_ = 0;
    VertexLayout layout_;
    FfKey key_{};
    FfProgram* program_ = nullptr;
    GLuint used_program_ = 0;
    GLuint bound_tex_[d3d9_max_texture_stages] = {};
    uint32_t revision_[ug_count] = {1, 1, 1, 1};
    uint32_t active_lights_[8] = {};
    uint32_t active_light_count_ = 0;
    FfCache cache_;

    // Shaders: bound objects (not referenced), their constants, and the
    // programs of every pair of stages in use.
    GlVertexShader* vs_ = nullptr;
    GlPixelShader* ps_ = nullptr;
    uint32_t program_vs_serial_ = 0, program_ps_serial_ = 0; // of program_
    uint32_t next_shader_serial_ = 1;
    float vs_f_[256][4] = {};
    int32_t vs_i_[16][4] = {};
    int32_t vs_b_[16] = {};
    float ps_f_[32][4] = {};
    int32_t ps_i_[16][4] = {};
    int32_t ps_b_[16] = {};
    uint32_t constant_revision_ = 1;
    ShaderProgramCache shader_cache_;
};

} // namespace d3d9gl
