// Plane reflections on the null device: the mirror taken from the plane,
// the mirrored camera, the reflection's view, projection and clip plane,
// the shared depth buffer, the texture matrix, and the device put back as it
// was on every way out; the stencil mirror's order of states and draws.
#include "en3d/Plane.h"

#include "NullSys3DFixture.h"
#include "PlaneTestPlanes.h"
#include "d3dx9/D3DX9Math.h"
#include "en3d/PlaneSeams.h"
#include "en3d/TextureMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace plane_test;

namespace {

std::vector<std::string> events;

std::string rs_event(D3DRENDERSTATETYPE state, uint32_t value)
{
    return "rs " + std::to_string(state) + " " + std::to_string(value);
}

// Passes everything to the null device and logs the calls whose order the
// stencil mirror fixes.
class RecordingDevice final : public IDirect3DDevice9
{
public:
    IDirect3DDevice9* inner;
    std::vector<D3DMATRIX> views;

    explicit RecordingDevice(IDirect3DDevice9* d) : inner(d) {}
    static void log(const std::string& what) { events.push_back(what); }

    HRESULT QueryInterface(const IID& iid, void** out) override
    {
        return inner->QueryInterface(iid, out);
    }
    uint32_t AddRef() override { return inner->AddRef(); }
    uint32_t Release() override { return inner->Release(); }
    HRESULT TestCooperativeLevel() override { return inner->TestCooperativeLevel(); }
    uint32_t GetAvailableTextureMem() override { return inner->GetAvailableTextureMem(); }
    HRESULT GetDirect3D(IDirect3D9** out) override { return inner->GetDirect3D(out); }
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override { return inner->GetDeviceCaps(caps); }
    HRESULT GetDisplayMode(uint32_t swap_chain, D3DDISPLAYMODE* mode) override
    {
        return inner->GetDisplayMode(swap_chain, mode);
    }
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* params) override
    {
        return inner->GetCreationParameters(params);
    }
    HRESULT Reset(D3DPRESENT_PARAMETERS* pp) override { return inner->Reset(pp); }
    HRESULT Present(const RECT* src, const RECT* dst, plat::WindowHandle dst_window,
                    const void* dirty_region) override
    {
        return inner->Present(src, dst, dst_window, dirty_region);
    }
    HRESULT GetBackBuffer(uint32_t swap_chain, uint32_t index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** out) override
    {
        return inner->GetBackBuffer(swap_chain, index, type, out);
    }
    void SetGammaRamp(uint32_t swap_chain, uint32_t flags, const D3DGAMMARAMP* ramp) override
    {
        inner->SetGammaRamp(swap_chain, flags, ramp);
    }
    void GetGammaRamp(uint32_t swap_chain, D3DGAMMARAMP* ramp) override
    {
        inner->GetGammaRamp(swap_chain, ramp);
    }
    HRESULT SetCursorProperties(uint32_t hot_x, uint32_t hot_y, IDirect3DSurface9* image) override
    {
        return inner->SetCursorProperties(hot_x, hot_y, image);
    }
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override
    {
        inner->SetCursorPosition(x, y, flags);
    }
    bool ShowCursor(bool show) override { return inner->ShowCursor(show); }
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                          D3DFORMAT fmt, D3DPOOL pool, IDirect3DTexture9** out,
                          void* shared) override
    {
        return inner->CreateTexture(width, height, levels, usage, fmt, pool, out, shared);
    }
    HRESULT CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT fmt,
                              D3DPOOL pool, IDirect3DCubeTexture9** out, void* shared) override
    {
        return inner->CreateCubeTexture(edge, levels, usage, fmt, pool, out, shared);
    }
    HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** out, void* shared) override
    {
        return inner->CreateVertexBuffer(length, usage, fvf, pool, out, shared);
    }
    HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT fmt, D3DPOOL pool,
                              IDirect3DIndexBuffer9** out, void* shared) override
    {
        return inner->CreateIndexBuffer(length, usage, fmt, pool, out, shared);
    }
    HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT fmt,
                               D3DMULTISAMPLE_TYPE ms, uint32_t ms_quality, bool lockable,
                               IDirect3DSurface9** out, void* shared) override
    {
        return inner->CreateRenderTarget(width, height, fmt, ms, ms_quality, lockable, out, shared);
    }
    HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT fmt,
                                      D3DMULTISAMPLE_TYPE ms, uint32_t ms_quality, bool discard,
                                      IDirect3DSurface9** out, void* shared) override
    {
        return inner->CreateDepthStencilSurface(width, height, fmt, ms, ms_quality, discard, out,
                                                shared);
    }
    HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT fmt,
                                        D3DPOOL pool, IDirect3DSurface9** out,
                                        void* shared) override
    {
        return inner->CreateOffscreenPlainSurface(width, height, fmt, pool, out, shared);
    }
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** out) override
    {
        return inner->CreateVertexDeclaration(elements, out);
    }
    HRESULT CreateVertexShader(const uint32_t* function, IDirect3DVertexShader9** out) override
    {
        return inner->CreateVertexShader(function, out);
    }
    HRESULT CreatePixelShader(const uint32_t* function, IDirect3DPixelShader9** out) override
    {
        return inner->CreatePixelShader(function, out);
    }
    HRESULT GetRenderTargetData(IDirect3DSurface9* render_target, IDirect3DSurface9* dst) override
    {
        return inner->GetRenderTargetData(render_target, dst);
    }
    HRESULT StretchRect(IDirect3DSurface9* src, const RECT* src_rect, IDirect3DSurface9* dst,
                        const RECT* dst_rect, D3DTEXTUREFILTERTYPE filter) override
    {
        return inner->StretchRect(src, src_rect, dst, dst_rect, filter);
    }
    HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override
    {
        return inner->ColorFill(surface, rect, color);
    }
    HRESULT SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) override
    {
        return inner->SetRenderTarget(index, surface);
    }
    HRESULT GetRenderTarget(uint32_t index, IDirect3DSurface9** out) override
    {
        return inner->GetRenderTarget(index, out);
    }
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override
    {
        return inner->SetDepthStencilSurface(surface);
    }
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** out) override
    {
        return inner->GetDepthStencilSurface(out);
    }
    HRESULT BeginScene() override
    {
        log("begin");
        return inner->BeginScene();
    }
    HRESULT EndScene() override
    {
        log("end");
        return inner->EndScene();
    }
    HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                  uint32_t stencil) override
    {
        log("clear " + std::to_string(flags));
        return inner->Clear(count, rects, flags, color, z, stencil);
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override
    {
        if (state == D3DTS_VIEW && matrix) {
            log("view");
            views.push_back(*matrix);
        }
        return inner->SetTransform(state, matrix);
    }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override
    {
        return inner->GetTransform(state, matrix);
    }
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override
    {
        return inner->SetViewport(viewport);
    }
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override { return inner->GetViewport(viewport); }
    HRESULT SetMaterial(const D3DMATERIAL9* material) override
    {
        return inner->SetMaterial(material);
    }
    HRESULT GetMaterial(D3DMATERIAL9* material) override { return inner->GetMaterial(material); }
    HRESULT SetLight(uint32_t index, const D3DLIGHT9* light) override
    {
        return inner->SetLight(index, light);
    }
    HRESULT GetLight(uint32_t index, D3DLIGHT9* light) override
    {
        return inner->GetLight(index, light);
    }
    HRESULT LightEnable(uint32_t index, bool enable) override
    {
        return inner->LightEnable(index, enable);
    }
    HRESULT GetLightEnable(uint32_t index, bool* enable) override
    {
        return inner->GetLightEnable(index, enable);
    }
    HRESULT SetClipPlane(uint32_t index, const float* plane) override
    {
        return inner->SetClipPlane(index, plane);
    }
    HRESULT GetClipPlane(uint32_t index, float* plane) override
    {
        return inner->GetClipPlane(index, plane);
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override
    {
        log(rs_event(state, value));
        return inner->SetRenderState(state, value);
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override
    {
        return inner->GetRenderState(state, value);
    }
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                 uint32_t value) override
    {
        return inner->SetTextureStageState(stage, type, value);
    }
    HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                 uint32_t* value) override
    {
        return inner->GetTextureStageState(stage, type, value);
    }
    HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) override
    {
        return inner->SetSamplerState(sampler, type, value);
    }
    HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) override
    {
        return inner->GetSamplerState(sampler, type, value);
    }
    HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture9* texture) override
    {
        return inner->SetTexture(stage, texture);
    }
    HRESULT GetTexture(uint32_t stage, IDirect3DBaseTexture9** out) override
    {
        return inner->GetTexture(stage, out);
    }
    HRESULT SetFVF(uint32_t fvf) override { return inner->SetFVF(fvf); }
    HRESULT GetFVF(uint32_t* fvf) override { return inner->GetFVF(fvf); }
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* decl) override
    {
        return inner->SetVertexDeclaration(decl);
    }
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** out) override
    {
        return inner->GetVertexDeclaration(out);
    }
    HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* vb, uint32_t offset,
                            uint32_t stride) override
    {
        return inner->SetStreamSource(stream, vb, offset, stride);
    }
    HRESULT GetStreamSource(uint32_t stream, IDirect3DVertexBuffer9** out, uint32_t* offset,
                            uint32_t* stride) override
    {
        return inner->GetStreamSource(stream, out, offset, stride);
    }
    HRESULT SetIndices(IDirect3DIndexBuffer9* ib) override { return inner->SetIndices(ib); }
    HRESULT GetIndices(IDirect3DIndexBuffer9** out) override { return inner->GetIndices(out); }
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override
    {
        return inner->SetVertexShader(shader);
    }
    HRESULT GetVertexShader(IDirect3DVertexShader9** out) override
    {
        return inner->GetVertexShader(out);
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override
    {
        return inner->SetPixelShader(shader);
    }
    HRESULT GetPixelShader(IDirect3DPixelShader9** out) override
    {
        return inner->GetPixelShader(out);
    }
    HRESULT SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count) override
    {
        return inner->SetVertexShaderConstantF(start, data, count);
    }
    HRESULT SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count) override
    {
        return inner->SetVertexShaderConstantI(start, data, count);
    }
    HRESULT SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) override
    {
        return inner->SetVertexShaderConstantB(start, data, count);
    }
    HRESULT SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count) override
    {
        return inner->SetPixelShaderConstantF(start, data, count);
    }
    HRESULT SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count) override
    {
        return inner->SetPixelShaderConstantI(start, data, count);
    }
    HRESULT SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) override
    {
        return inner->SetPixelShaderConstantB(start, data, count);
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t start_vertex,
                          uint32_t primitive_count) override
    {
        return inner->DrawPrimitive(type, start_vertex, primitive_count);
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t base_vertex, uint32_t min_index,
                                 uint32_t num_vertices, uint32_t start_index,
                                 uint32_t primitive_count) override
    {
        log("draw " + std::to_string(start_index));
        return inner->DrawIndexedPrimitive(type, base_vertex, min_index, num_vertices, start_index,
                                           primitive_count);
    }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitive_count, const void* vertices,
                            uint32_t stride) override
    {
        return inner->DrawPrimitiveUP(type, primitive_count, vertices, stride);
    }
};

// What the hooks saw.
struct Seen
{
    int created = 0, destroyed = 0, renders = 0;
    bool stencil_setup = false;
    PlaneHooks::CameraView view{};
    std::vector<PlaneHooks::ClipPlane> added_planes;
    int clip_slot = -1;
    PlaneHooks::ClipPlane clip_world{}, clip_shader{};
    int32_t limits[2] = {-1, -1};
    bool filter = false;
    float reference_height = -1.0f;
    // At the scene render.
    bool filter_at_render = false;
    float height_at_render = 0.0f;
    bool fog_at_render = true, option_at_render = true;
    int32_t mirrored_at_render = 0;
    IDirect3DSurface9* target_at_render = nullptr;
    IDirect3DSurface9* depth_at_render = nullptr;
    D3DMATRIX view_at_render{}, projection_at_render{};
    D3DMATRIX cached_view_at_render{};
    NullClearRecord clear_at_render{};
    uint32_t stale_marks = 0;
};
Seen seen;
bool fog_on = true;
bool option_bit4 = true;
D3DMATRIX camera_world, camera_view, camera_projection;
PlaneHooks::CameraView main_view;
float projection_distance = 1.0f;
IDirect3DDevice9* device = nullptr;   // what the engine calls
IDirect3DDevice9* null_dev = nullptr; // the null device under it

Camera* const camera = reinterpret_cast<Camera*>(0x2000);
Camera* const mirror_cam = reinterpret_cast<Camera*>(0x3000);

D3DMATRIX identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// The world matrix of a camera at pos looking along look (z up).
D3DMATRIX looking(D3DVECTOR pos, D3DVECTOR look)
{
    D3DXVECTOR3 at(look), up(0, 0, 1), right;
    if (std::fabs(look.z) > 0.9f) {
        up = D3DXVECTOR3(0, 1, 0);
    }
    D3DXVec3Cross(&right, &up, &at);
    D3DXVec3Normalize(&right, &right);
    D3DXVec3Cross(&up, &at, &right);
    D3DMATRIX m = identity();
    m._11 = right.x, m._12 = right.y, m._13 = right.z;
    m._21 = up.x, m._22 = up.y, m._23 = up.z;
    m._31 = at.x, m._32 = at.y, m._33 = at.z;
    m._41 = pos.x, m._42 = pos.y, m._43 = pos.z;
    return m;
}

void expect_matrix(const D3DMATRIX& got, const D3DMATRIX& want, float eps = 1e-5f)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(got.m[i][j], want.m[i][j], eps) << "element _" << i + 1 << j + 1;
        }
    }
}

uint32_t refs(IUnknown* p)
{
    p->AddRef();
    return p->Release();
}

class PlaneReflectTest : public NullSys3DTest
{
protected:
    std::vector<std::unique_ptr<Plane>> planes;
    IDirect3DTexture9* target = nullptr;
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* depth = nullptr;
    const D3DVIEWPORT9 viewport{8, 16, 320, 200, 0.0f, 1.0f};

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        plane_hooks.reset();
        seen = Seen{};
        events.clear();
        fog_on = true;
        option_bit4 = true;
        projection_distance = 1.0f;
        device = null_dev = dev;
        sys3d.restore_head = sys3d.restore_tail = nullptr;
        sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
        sys3d.stencil_bits = 8;
        sys3d.user_clip_planes = 6;
        camera_world = looking({0, 0, 5}, {0, 0, -1});
        camera_view = identity();
        D3DXMATRIX p;
        D3DXMatrixPerspectiveFovLH(&p, 0.8f, 1.25f, 1.0f, 1000.0f);
        camera_projection = p;
        main_view = {0, {2, 3, 4}, 0.5f, 0.25f, 0.125f, {100.0f, 1.0f, 1.0f}};
        install_hooks();

        sys3d.create_depth_buffer(256, 256);
        ASSERT_NE(sys3d.depth_buffer.object, nullptr);
        ASSERT_EQ(dev->CreateTexture(128, 128, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                     D3DPOOL_DEFAULT, &target, nullptr),
                  D3D_OK);
        ASSERT_EQ(dev->GetRenderTarget(0, &back), D3D_OK);
        ASSERT_EQ(dev->GetDepthStencilSurface(&depth), D3D_OK);
        ASSERT_EQ(dev->SetViewport(&viewport), D3D_OK);
        sys3d.set_transform(D3DTS_VIEW, camera_view);
        sys3d.set_transform(D3DTS_PROJECTION, camera_projection);
        reset_stats();
    }

    void TearDown() override
    {
        planes.clear();
        if (target) {
            target->Release();
        }
        if (back) {
            back->Release();
        }
        if (depth) {
            depth->Release();
        }
        sys3d.device = dev;
        sys3d.restore_head = sys3d.restore_tail = nullptr;
        sys3d.stencil_bits = 0;
        sys3d.user_clip_planes = 0;
        NullSys3DTest::TearDown();
        plane_hooks.reset();
        texture_mgr.free();
    }

    static void install_hooks()
    {
        PlaneHooks& h = plane_hooks;
        h.camera_world_matrix = [](const Camera* c) {
            return c == camera ? camera_world : identity();
        };
        h.camera_view_matrix = [](const Camera*) { return camera_view; };
        h.camera_projection_matrix = [](const Camera*) { return camera_projection; };
        h.scene_option_bit4 = [](const Camera* c) {
            EXPECT_EQ(c, camera);
            return option_bit4;
        };
        h.set_scene_option_bit4 = [](const Camera*, bool on) { option_bit4 = on; };
        h.camera_is_fog_enabled = [](const Camera* c) {
            EXPECT_EQ(c, camera);
            return fog_on;
        };
        h.camera_set_fog_enabled = [](Camera* c, bool on) {
            EXPECT_EQ(c, camera);
            fog_on = on;
        };
        h.camera_create = []() -> Camera* {
            ++seen.created;
            return mirror_cam;
        };
        h.camera_destroy = [](Camera* c) {
            EXPECT_EQ(c, mirror_cam);
            ++seen.destroyed;
        };
        h.camera_copy_setup = [](Camera* to, const Camera* from, bool stencil) {
            EXPECT_EQ(to, mirror_cam);
            EXPECT_EQ(from, camera);
            seen.stencil_setup = stencil;
        };
        h.camera_get_view = [](const Camera* c, PlaneHooks::CameraView& out) {
            EXPECT_EQ(c, camera);
            out = main_view;
        };
        h.camera_copy_view = [](Camera* c, const PlaneHooks::CameraView& v) {
            EXPECT_EQ(c, mirror_cam);
            seen.view = v;
        };
        h.camera_set_clip_plane = [](Camera* c, int slot, bool enabled,
                                     const PlaneHooks::ClipPlane& world,
                                     const PlaneHooks::ClipPlane& shader) {
            EXPECT_EQ(c, mirror_cam);
            EXPECT_TRUE(enabled);
            seen.clip_slot = slot;
            seen.clip_world = world;
            seen.clip_shader = shader;
        };
        h.camera_add_clip_plane = [](Camera* c, const PlaneHooks::ClipPlane& p) {
            EXPECT_EQ(c, mirror_cam);
            seen.added_planes.push_back(p);
        };
        h.camera_set_level_limits = [](Camera*, int32_t a, int32_t b) {
            seen.limits[0] = a;
            seen.limits[1] = b;
        };
        h.camera_set_level_filter = [](Camera*, bool on) { seen.filter = on; };
        h.camera_set_reference_height = [](Camera*, float z) { seen.reference_height = z; };
        h.camera_projection_distance = [](const Camera*) { return projection_distance; };
        h.vshader_mark_stale = [](uint32_t bits) { seen.stale_marks |= bits; };
        h.scene_render = [](Camera* c) {
            EXPECT_EQ(c, mirror_cam);
            ++seen.renders;
            RecordingDevice::log("scene");
            seen.filter_at_render = seen.filter;
            seen.height_at_render = seen.reference_height;
            seen.fog_at_render = fog_on;
            seen.option_at_render = option_bit4;
            seen.mirrored_at_render = sys3d.mirrored;
            if (seen.target_at_render) {
                seen.target_at_render->Release();
            }
            if (seen.depth_at_render) {
                seen.depth_at_render->Release();
            }
            device->GetRenderTarget(0, &seen.target_at_render);
            device->GetDepthStencilSurface(&seen.depth_at_render);
            device->GetTransform(D3DTS_VIEW, &seen.view_at_render);
            device->GetTransform(D3DTS_PROJECTION, &seen.projection_at_render);
            seen.cached_view_at_render = sys3d.view_matrix;
            seen.clear_at_render = null_device_stats(null_dev)->last_clear;
        };
    }

    // One triangle (a, b, c) in format f, material 0; unindexed.
    Plane& mirror_plane(int f, D3DVECTOR a, D3DVECTOR b, D3DVECTOR c)
    {
        Plane* p = make_plane(f, 3, 1, 1);
        const D3DVECTOR corners[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            std::memcpy(vertex_at(*p, i), &corners[i], sizeof corners[i]);
        }
        p->set_triangle(0, 0, 0, 1, 2);
        p->world_space = 1;
        planes.emplace_back(p);
        return *p;
    }
    Plane& floor_at(float z) { return mirror_plane(1, {0, 0, z}, {1, 0, z}, {0, 1, z}); }

    void release_seen()
    {
        if (seen.target_at_render) {
            seen.target_at_render->Release();
            seen.target_at_render = nullptr;
        }
        if (seen.depth_at_render) {
            seen.depth_at_render->Release();
            seen.depth_at_render = nullptr;
        }
    }

    // The device as the test set it up.
    void expect_device_untouched()
    {
        IDirect3DSurface9* rt = nullptr;
        IDirect3DSurface9* ds = nullptr;
        dev->GetRenderTarget(0, &rt);
        dev->GetDepthStencilSurface(&ds);
        EXPECT_EQ(rt, back);
        EXPECT_EQ(ds, depth);
        if (rt) {
            rt->Release();
        }
        if (ds) {
            ds->Release();
        }
        D3DVIEWPORT9 vp{};
        dev->GetViewport(&vp);
        EXPECT_EQ(vp.X, viewport.X);
        EXPECT_EQ(vp.Y, viewport.Y);
        EXPECT_EQ(vp.Width, viewport.Width);
        EXPECT_EQ(vp.Height, viewport.Height);
        expect_matrix(transform(D3DTS_VIEW), camera_view);
        expect_matrix(transform(D3DTS_PROJECTION), camera_projection);
        EXPECT_EQ(fog_on, true);
        EXPECT_EQ(option_bit4, true);
        EXPECT_EQ(sys3d.mirrored, 0);
        EXPECT_EQ(seen.created, seen.destroyed);
    }
};

TEST_F(PlaneReflectTest, CameraAboveOrOnTheMirrorRendersBehindItDoesNot)
{
    struct Case
    {
        float z;
        bool renders;
    } const cases[] = {{5.0f, true}, {0.0f, true}, {-5.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        seen = Seen{};
        reset_stats();
        camera_world = looking({0, 0, c.z}, {0, 0, -1});
        Plane& p = floor_at(0.0f);
        p.part_values[0] = 0;
        p.part_values[1] = 1;
        IDirect3DSurface9* const depth_buffer = sys3d.depth_buffer.object;
        const uint32_t back_refs = refs(back), depth_refs = refs(depth), target_refs = refs(target);
        D3DMATRIX m = identity();
        m._11 = 42.0f;
        D3DMATRIX texture_matrix = m;
        EXPECT_EQ(p.render_reflection(0, camera, target, texture_matrix), c.renders);
        expect_device_untouched();
        EXPECT_EQ(sys3d.depth_buffer.object, depth_buffer);
        auto expect_references_back = [&] {
            EXPECT_EQ(refs(back), back_refs);
            EXPECT_EQ(refs(depth), depth_refs);
            EXPECT_EQ(refs(target), target_refs);
        };
        if (!c.renders) {
            expect_references_back();
            EXPECT_EQ(seen.created, 0);
            EXPECT_EQ(seen.renders, 0);
            EXPECT_EQ(stats().render_target_sets, 0u);
            EXPECT_EQ(stats().clears, 0u);
            EXPECT_EQ(stats().scenes, 0u);
            EXPECT_EQ(texture_matrix._11, 42.0f) << "the out matrix is left alone";
            continue;
        }
        EXPECT_EQ(seen.created, 1);
        EXPECT_EQ(seen.renders, 1);
        EXPECT_FALSE(seen.stencil_setup);
        // Into the target's first surface with the reflection depth buffer.
        IDirect3DSurface9* level0 = nullptr;
        target->GetSurfaceLevel(0, &level0);
        EXPECT_EQ(seen.target_at_render, level0);
        level0->Release();
        EXPECT_EQ(seen.depth_at_render, depth_buffer);
        release_seen();
        expect_references_back();
        EXPECT_EQ(seen.clear_at_render.flags,
                  D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
        EXPECT_EQ(seen.clear_at_render.color, 0xFF000000u);
        EXPECT_EQ(seen.clear_at_render.z, 1.0f);
        EXPECT_EQ(seen.clear_at_render.stencil, 0u);
        // The mirrored camera: the point reflected, looking up out of the mirror.
        EXPECT_EQ(seen.view.kind, 0);
        EXPECT_FLOAT_EQ(seen.view.point.x, 2.0f);
        EXPECT_FLOAT_EQ(seen.view.point.y, 3.0f);
        EXPECT_FLOAT_EQ(seen.view.point.z, -4.0f);
        EXPECT_FLOAT_EQ(seen.view.pitch, -1.5707963f);
        EXPECT_EQ(seen.view.roll, 0.0f);
        EXPECT_EQ(seen.view.further[0], 100.0f);
        // The view reflected through z = 0, the projection unchanged.
        D3DMATRIX want = identity();
        want._33 = -1.0f;
        expect_matrix(seen.view_at_render, want);
        expect_matrix(seen.cached_view_at_render, want);
        expect_matrix(seen.projection_at_render, camera_projection);
        EXPECT_EQ(seen.stale_marks, 0xC0u);
        // Clip plane 0 just above the mirror, and the mirror itself added.
        EXPECT_EQ(seen.clip_slot, 0);
        EXPECT_FLOAT_EQ(seen.clip_world.c, 1.0f);
        EXPECT_FLOAT_EQ(seen.clip_world.d, 0.0001f);
        EXPECT_EQ(seen.clip_shader.d, seen.clip_world.d) << "no vertex shaders: world space";
        ASSERT_EQ(seen.added_planes.size(), 1u);
        EXPECT_FLOAT_EQ(seen.added_planes[0].c, 1.0f);
        EXPECT_EQ(seen.added_planes[0].d, 0.0f);
        // Filtered by the plane's part values, fog and option off, mirrored culling.
        EXPECT_EQ(seen.limits[0], 0);
        EXPECT_EQ(seen.limits[1], 1);
        EXPECT_TRUE(seen.filter_at_render);
        EXPECT_FALSE(seen.filter);
        EXPECT_EQ(seen.height_at_render, 0.0f);
        EXPECT_FALSE(seen.fog_at_render);
        EXPECT_FALSE(seen.option_at_render);
        EXPECT_EQ(seen.mirrored_at_render, 1);
        EXPECT_EQ(stats().scenes, 1u);
    }
}

TEST_F(PlaneReflectTest, MirrorComesFromTheMaterialsRangeLaidFlatInWorldSpace)
{
    // Material 1's range starts at triangle 2; its first corner sets the height.
    Plane* p = make_plane(1, 9, 3, 2);
    planes.emplace_back(p);
    const D3DVECTOR corners[9] = {{0, 0, 9}, {1, 0, 9}, {0, 1, 9}, {0, 0, 8}, {1, 0, 8},
                                  {0, 1, 8}, {0, 0, 2}, {1, 0, 3}, {0, 1, 4}};
    for (int i = 0; i < 9; ++i) {
        std::memcpy(vertex_at(*p, i), &corners[i], sizeof corners[i]);
    }
    p->set_triangle(0, 0, 0, 1, 2);
    p->set_triangle(1, 0, 3, 4, 5);
    p->set_triangle(2, 1, 6, 7, 8);
    p->sort_by_material(true);
    // Not in world space: frame 0 lifts it by 1.
    p->frames[0].local._43 = 1.0f;
    p->frames[0].dirty = 1;
    D3DMATRIX tm;
    ASSERT_TRUE(p->render_reflection(1, camera, target, tm));
    EXPECT_EQ(seen.height_at_render, 3.0f);
    EXPECT_FLOAT_EQ(seen.added_planes[0].d, -3.0f);
    release_seen();
    // A material past the count, or one without a triangle, reflects nothing.
    EXPECT_FALSE(p->render_reflection(2, camera, target, tm));
    EXPECT_FALSE(p->render_reflection(-1, camera, target, tm));
    // Corners on one line give no mirror.
    Plane& line = mirror_plane(1, {0, 0, 0}, {1, 1, 0}, {2, 2, 0});
    EXPECT_FALSE(line.render_reflection(0, camera, target, tm));
    EXPECT_EQ(seen.renders, 1);
    expect_device_untouched();
}

TEST_F(PlaneReflectTest, OnlyFormatsWithPositionsAndNormalsOrColoursReflect)
{
    for (int f = 1; f <= 9; ++f) {
        SCOPED_TRACE(f);
        Plane& p = mirror_plane(f, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        D3DMATRIX tm;
        const bool want = f != 3 && f != 6 && f != 7;
        EXPECT_EQ(p.render_reflection(0, camera, target, tm), want);
        release_seen();
    }
    expect_device_untouched();
}

TEST_F(PlaneReflectTest, DepthBufferGrowsToTheTargetKeepingItsLargerSide)
{
    sys3d.release_depth_buffer();
    sys3d.create_depth_buffer(256, 64);
    IDirect3DTexture9* tall = nullptr;
    ASSERT_EQ(dev->CreateTexture(128, 256, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                 D3DPOOL_DEFAULT, &tall, nullptr),
              D3D_OK);
    Plane& p = floor_at(0.0f);
    D3DMATRIX tm;
    EXPECT_TRUE(p.render_reflection(0, camera, tall, tm));
    EXPECT_EQ(sys3d.depth_buffer.width, 256);
    EXPECT_EQ(sys3d.depth_buffer.height, 256);
    D3DSURFACE_DESC desc{};
    sys3d.depth_buffer.object->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 256u);
    EXPECT_EQ(desc.Height, 256u);
    EXPECT_EQ(seen.depth_at_render, sys3d.depth_buffer.object);
    release_seen();
    // Large enough: kept as it is.
    IDirect3DSurface9* kept = sys3d.depth_buffer.object;
    EXPECT_TRUE(p.render_reflection(0, camera, target, tm));
    EXPECT_EQ(sys3d.depth_buffer.object, kept);
    release_seen();
    tall->Release();
    expect_device_untouched();
}

TEST_F(PlaneReflectTest, TextureMatrixMapsClipSpaceToTexels)
{
    camera_projection = identity();
    sys3d.set_transform(D3DTS_PROJECTION, camera_projection);
    Plane& p = floor_at(0.0f);
    D3DMATRIX tm;
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    const D3DXMATRIX t(tm);
    struct Case
    {
        float x, y, u, v;
    } const cases[] = {{0, 0, 0.5f, 0.5f}, {1, 1, 1, 0}, {-1, -1, 0, 1}, {1, -1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const D3DXVECTOR3 clip(c.x, c.y, 0.5f);
        D3DXVECTOR3 uv;
        D3DXVec3TransformCoord(&uv, &clip, &t);
        EXPECT_FLOAT_EQ(uv.x, c.u);
        EXPECT_FLOAT_EQ(uv.y, c.v);
    }
    // With a real projection: the projection first, then the same mapping.
    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovLH(&proj, 0.8f, 1.25f, 1.0f, 1000.0f);
    camera_projection = proj;
    sys3d.set_transform(D3DTS_PROJECTION, camera_projection);
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    D3DXMATRIX to_texels;
    D3DXMatrixIdentity(&to_texels);
    to_texels._11 = 0.5f, to_texels._22 = -0.5f, to_texels._41 = 0.5f, to_texels._42 = 0.5f;
    expect_matrix(tm, proj * to_texels);
}

TEST_F(PlaneReflectTest, WithoutClipPlanesTheMirrorBecomesTheNearPlane)
{
    sys3d.user_clip_planes = 0;
    projection_distance = 4.0f;
    Plane& p = floor_at(2.0f);
    D3DMATRIX tm;
    // Looking down: the reflected direction leaves the mirror, the projection is oblique.
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    EXPECT_EQ(seen.clip_slot, -1) << "no device clip plane";
    D3DMATRIX view = identity();
    view._33 = -1.0f;
    view._43 = 4.0f;
    expect_matrix(seen.view_at_render, view);
    // (a, b, c, d) = (0, 0, 1, -2): q = 2, s = 4 / (4 - 2).
    D3DMATRIX want = camera_projection;
    want._13 = 0.0f, want._23 = 0.0f, want._33 = 2.0f, want._43 = -4.0f;
    want._14 = 0.0f, want._24 = 0.0f, want._34 = 1.0f, want._44 = 0.0f;
    expect_matrix(seen.projection_at_render, want);
    D3DXMATRIX to_texels;
    D3DXMatrixIdentity(&to_texels);
    to_texels._11 = 0.5f, to_texels._22 = -0.5f, to_texels._41 = 0.5f, to_texels._42 = 0.5f;
    expect_matrix(tm, D3DXMATRIX(want) * to_texels);
    expect_device_untouched();

    // Looking up from above: the reflection points into the mirror, plain projection.
    camera_world = looking({0, 0, 5}, {0, 0, 1});
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    expect_matrix(seen.view_at_render, view);
    expect_matrix(seen.projection_at_render, camera_projection);
    EXPECT_NEAR(seen.view.pitch, 1.5707963f, 1e-6f);
}

TEST_F(PlaneReflectTest, ShaderClipPlaneIsInTheReflectionsClipSpace)
{
    int shader_manager = 0;
    sys3d.vshader = reinterpret_cast<VShader*>(&shader_manager);
    Plane& p = floor_at(0.0f);
    D3DMATRIX tm;
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    sys3d.vshader = nullptr;
    // Through the mirrored view (z negated) the offset plane is (0, 0, -1, 0.0001).
    const D3DMATRIX& P = camera_projection;
    const float d = 0.0001f;
    EXPECT_FLOAT_EQ(seen.clip_world.d, d);
    EXPECT_EQ(seen.clip_shader.a, 0.0f);
    EXPECT_EQ(seen.clip_shader.b, 0.0f);
    EXPECT_NEAR(seen.clip_shader.c, d / P._43, 1e-9f);
    EXPECT_NEAR(seen.clip_shader.d, -1.0f - (d / P._43) * P._33, 1e-6f);
}

TEST_F(PlaneReflectTest, FailuresLeaveTheDeviceAsItWas)
{
    Plane& p = floor_at(0.0f);
    const uint32_t back_refs = refs(back), depth_refs = refs(depth), target_refs = refs(target);
    D3DMATRIX tm;

    // Begin-scene fails (a scene is already open).
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    reset_stats();
    EXPECT_FALSE(p.render_reflection(0, camera, target, tm));
    EXPECT_EQ(seen.created, 1);
    EXPECT_EQ(seen.destroyed, 1);
    EXPECT_EQ(seen.renders, 0);
    EXPECT_EQ(stats().render_target_sets, 0u);
    EXPECT_EQ(stats().depth_stencil_sets, 0u);
    EXPECT_EQ(stats().clears, 0u);
    expect_device_untouched();
    ASSERT_EQ(dev->EndScene(), D3D_OK);

    // A texture that cannot be a render target.
    IDirect3DTexture9* plain = nullptr;
    ASSERT_EQ(dev->CreateTexture(64, 64, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &plain, nullptr),
              D3D_OK);
    EXPECT_FALSE(p.render_reflection(0, camera, plain, tm));
    EXPECT_EQ(refs(plain), 1u);
    plain->Release();
    EXPECT_EQ(seen.renders, 0);
    expect_device_untouched();
    // The device can begin a scene again: the failed call closed its own.
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    ASSERT_EQ(dev->EndScene(), D3D_OK);

    // No camera can be made, or no target.
    plane_hooks.camera_create = []() -> Camera* { return nullptr; };
    EXPECT_FALSE(p.render_reflection(0, camera, target, tm));
    EXPECT_FALSE(p.render_reflection(0, camera, nullptr, tm));
    EXPECT_EQ(refs(back), back_refs);
    EXPECT_EQ(refs(depth), depth_refs);
    EXPECT_EQ(refs(target), target_refs);
    expect_device_untouched();
}

TEST_F(PlaneReflectTest, ClearWithoutStencilBitsLeavesTheStencilOut)
{
    sys3d.stencil_bits = 0;
    Plane& p = floor_at(0.0f);
    D3DMATRIX tm;
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    EXPECT_EQ(seen.clear_at_render.flags, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
}

// ---- the stencil mirror

class PlaneMirrorTest : public PlaneReflectTest
{
protected:
    std::unique_ptr<RecordingDevice> recorder;

    void SetUp() override
    {
        PlaneReflectTest::SetUp();
        recorder = std::make_unique<RecordingDevice>(dev);
        sys3d.device = recorder.get();
        device = recorder.get();
        events.clear();
    }
    void TearDown() override
    {
        sys3d.device = dev;
        device = dev;
        PlaneReflectTest::TearDown();
        recorder.reset();
    }

    // An alpha-blended floor at z = 0 (material 0, triangle 0) and a mirror
    // at z = 1 (material 1, blend mode 26, triangle 1), stored unindexed.
    Plane& mirror_room()
    {
        Plane* p = make_plane(1, 6, 2, 2);
        planes.emplace_back(p);
        const D3DVECTOR corners[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
        for (int i = 0; i < 6; ++i) {
            std::memcpy(vertex_at(*p, i), &corners[i], sizeof corners[i]);
        }
        p->set_triangle(0, 0, 0, 1, 2);
        p->set_triangle(1, 1, 3, 4, 5);
        p->materials[0].pass = 2;
        p->materials[1].blend_mode = 26;
        p->sort_by_material(true);
        return *p;
    }

    // Whether want occurs in the log in this order (other calls between).
    static ::testing::AssertionResult in_order(const std::vector<std::string>& want)
    {
        size_t at = 0;
        for (const std::string& w : want) {
            while (at < events.size() && events[at] != w) {
                ++at;
            }
            if (at == events.size()) {
                return ::testing::AssertionFailure() << "missing or out of order: " << w;
            }
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PlaneMirrorTest, StencilMarksTheMirrorThenTheMirroredSceneFillsIt)
{
    Plane& p = mirror_room();
    p.render_mirror(camera);
    const std::string stencil = std::to_string(D3DCLEAR_STENCIL);
    const std::string zbuffer = std::to_string(D3DCLEAR_ZBUFFER);
    EXPECT_TRUE(in_order({
        "begin",
        "clear " + stencil,
        rs_event(D3DRS_STENCILENABLE, 1),
        rs_event(D3DRS_STENCILREF, 1),
        rs_event(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP),
        rs_event(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP),
        rs_event(D3DRS_STENCILFUNC, D3DCMP_ALWAYS),
        rs_event(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE),
        rs_event(D3DRS_COLORWRITEENABLE, 0),
        "draw 3", // pass 1: the mirror
        "draw 0", // pass 2: the alpha-blended floor
        rs_event(D3DRS_COLORWRITEENABLE, 0xF),
        rs_event(D3DRS_STENCILFUNC, D3DCMP_EQUAL),
        rs_event(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP),
        "view",
        "clear " + zbuffer,
        rs_event(D3DRS_CULLMODE, D3DCULL_CCW),
        "scene",
        rs_event(D3DRS_CULLMODE, D3DCULL_CW),
        "view",
        rs_event(D3DRS_STENCILENABLE, 0),
        "end",
    }));
    // No colour is written while the stencil is marked.
    bool colour_off = false;
    for (const std::string& e : events) {
        if (e == rs_event(D3DRS_COLORWRITEENABLE, 0)) {
            colour_off = true;
        } else if (e == rs_event(D3DRS_COLORWRITEENABLE, 0xF)) {
            colour_off = false;
        } else if (e.rfind("draw", 0) == 0) {
            EXPECT_TRUE(colour_off) << e;
        }
    }
    // The mirrored view (through z = 1) for the scene, then the main view again.
    ASSERT_EQ(recorder->views.size(), 2u);
    D3DMATRIX mirrored = identity();
    mirrored._33 = -1.0f;
    mirrored._43 = 2.0f;
    expect_matrix(recorder->views[0], mirrored);
    expect_matrix(seen.cached_view_at_render, mirrored);
    expect_matrix(recorder->views[1], camera_view);
    expect_matrix(sys3d.view_matrix, camera_view);
    EXPECT_EQ(seen.stale_marks & 0x40u, 0x40u);
    // The mirrored camera: set up with fog, clipped by the mirror, filtered at its height.
    EXPECT_EQ(seen.created, 1);
    EXPECT_EQ(seen.destroyed, 1);
    EXPECT_TRUE(seen.stencil_setup);
    EXPECT_FLOAT_EQ(seen.view.point.z, -2.0f);
    ASSERT_EQ(seen.added_planes.size(), 1u);
    EXPECT_FLOAT_EQ(seen.added_planes[0].d, -1.0f);
    EXPECT_TRUE(seen.filter_at_render);
    EXPECT_EQ(seen.height_at_render, 1.0f);
    release_seen();
    EXPECT_EQ(rs(D3DRS_STENCILENABLE), 0u);
    EXPECT_EQ(rs(D3DRS_CULLMODE), uint32_t(D3DCULL_CW));
}

TEST_F(PlaneMirrorTest, NothingWithoutAMirrorStencilOrScene)
{
    Plane& p = mirror_room();
    // Begin-scene fails: only the camera was made.
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    events.clear();
    p.render_mirror(camera);
    EXPECT_TRUE(events == std::vector<std::string>{"begin"});
    EXPECT_EQ(seen.created, 1);
    EXPECT_EQ(seen.destroyed, 1);
    ASSERT_EQ(dev->EndScene(), D3D_OK);

    // No stencil bits, or no material of blend mode 26: nothing at all.
    seen = Seen{};
    events.clear();
    sys3d.stencil_bits = 0;
    p.render_mirror(camera);
    sys3d.stencil_bits = 8;
    p.materials[1].blend_mode = 0;
    p.render_mirror(camera);
    // A mirror triangle past the stored vertices.
    p.materials[1].blend_mode = 26;
    p.vertex_count = 5;
    p.render_mirror(camera);
    p.vertex_count = 6;
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(seen.created, 0);
}

} // namespace
