// The gl device under the software renderer: frames of 2,000 small meshes
// in three material runs (lit, textured, blended with fog), written the way
// the engine writes them (one dynamic buffer pair, appended with no-overwrite
// and restarted with a discard).
#include "d3d9/Backends.h"
#include "d3d9/D3D9.h"
#include "support/PresentParams.h"
#include "window/Window.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The fields must stay in the order Direct3D fixes for these format flags: position, normal,
// diffuse, texture coordinates. They take 12 + 12 + 4 + 8 = 36 bytes without padding, and
// sizeof(Vertex) serves as the stream's stride.
struct Vertex // XYZ | NORMAL | DIFFUSE | TEX1
{
    float x, y, z, nx, ny, nz;
    D3DCOLOR diffuse;
    float u, v;
};
constexpr uint32_t fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Room for exactly 512 cubes of 24 vertices, while the index ring holds 455 cubes of 36. The two
// therefore restart at different meshes, the index ring about four times a frame.
constexpr uint32_t ring_vertices = 12288;
constexpr uint32_t ring_indices = 16384;
constexpr int meshes = 2000;

// Render states are 32-bit integers, so a float state is passed as its bit pattern: 1.0f becomes
// 0x3F800000.
uint32_t fbits(float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

// A small cube: 24 vertices, 36 indices.
void make_cube(std::vector<Vertex>& v, std::vector<uint16_t>& idx)
{
    static const float n[6][3] = {{0, 0, -1}, {0, 0, 1},  {-1, 0, 0},
                                  {1, 0, 0},  {0, -1, 0}, {0, 1, 0}};
    for (int f = 0; f < 6; ++f) {
        const float* d = n[f];
        // Two axes across the face.
        const float a[3] = {d[1] != 0 ? 1.0f : 0.0f, d[1] != 0 ? 0.0f : 1.0f, 0.0f};
        // The second axis is the cross product of the normal and the first. For the normal (0, 0,
        // 1), a is (0, 1, 0) and b is (-1, 0, 0), so corner 0 lands at (1, -1, 1).
        const float b[3] = {d[1] * a[2] - d[2] * a[1], d[2] * a[0] - d[0] * a[2],
                            d[0] * a[1] - d[1] * a[0]};
        for (int c = 0; c < 4; ++c) {
            const float s = (c & 1) ? 1.0f : -1.0f, t = (c & 2) ? 1.0f : -1.0f;
            v.push_back({d[0] + s * a[0] + t * b[0], d[1] + s * a[1] + t * b[1],
                         d[2] + s * a[2] + t * b[2], d[0], d[1], d[2], 0xFFFFFFFF,
                         (c & 1) ? 1.0f : 0.0f, (c & 2) ? 1.0f : 0.0f});
        }
        const uint16_t base = uint16_t(f * 4);
        // The two triangles share the edge between corners 1 and 2 and wind the same way.
        for (uint16_t i : {0, 1, 2, 2, 1, 3})
            idx.push_back(uint16_t(base + i));
    }
}

void BM_GlFrame2000Meshes(benchmark::State& state)
{
    // The last argument 0 keeps a value already set in the environment. Both must be in place
    // before the window and its context are made.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    plat::set_window_opengl(true);
    plat::WindowHandle hwnd = plat::create_window("bench", 640, 480, nullptr);
    IDirect3D9* d3d = hwnd ? d3d9_create_gl() : nullptr;
    IDirect3DDevice9* dev = nullptr;
    D3DPRESENT_PARAMETERS pp = test_present_params(640, 480, hwnd);
    // A missing window leaves d3d null, and the || then skips CreateDevice. The branch releases
    // only what was made.
    if (!d3d || FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, hwnd,
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &dev))) {
        state.SkipWithError("no OpenGL 4.5 context");
        if (d3d)
            d3d->Release();
        if (hwnd)
            plat::destroy_window(hwnd);
        return;
    }
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    dev->CreateVertexBuffer(ring_vertices * sizeof(Vertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                            fvf, D3DPOOL_DEFAULT, &vb, nullptr);
    dev->CreateIndexBuffer(ring_indices * 2, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                           D3DPOOL_DEFAULT, &ib, nullptr);
    IDirect3DTexture9* tex = nullptr;
    dev->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr);
    D3DLOCKED_RECT lr{};
    tex->LockRect(0, &lr, nullptr, 0);
    // Pitch is in bytes, hence the division by 4. The pattern is squares of 8 pixels: (8, 0) is
    // translucent white, (8, 8) opaque grey.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            static_cast<uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x] =
                ((x ^ y) & 8) ? 0xC0FFFFFF : 0xFF404040;
    tex->UnlockRect(0);

    std::vector<Vertex> cube;
    std::vector<uint16_t> cube_idx;
    make_cube(cube, cube_idx);
    // Depth becomes 1 - 0.1 / z: 0 at z = 0.1 and 0.995 at z = 20, nearing 1 without a far plane.
    // The 1.333 makes up for the 640 x 480 shape.
    D3DMATRIX proj{};
    proj._11 = 1.0f;
    proj._22 = 1.333f;
    proj._33 = 1.0f;
    proj._34 = 1.0f;
    proj._43 = -0.1f;
    dev->SetTransform(D3DTS_PROJECTION, &proj);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
    light.Direction = D3DVECTOR{0.3f, -0.5f, 1.0f};
    dev->SetLight(0, &light);
    dev->LightEnable(0, true);
    D3DMATERIAL9 mat{};
    mat.Diffuse = mat.Ambient = D3DCOLORVALUE{1, 1, 1, 1};
    dev->SetMaterial(&mat);
    dev->SetRenderState(D3DRS_AMBIENT, 0xFF303030);
    dev->SetFVF(fvf);
    // The meshes lie at depths 20 to 50, inside this range; by the linear formula they keep 0.8 to
    // 0.2 of their own colour.
    dev->SetRenderState(D3DRS_FOGSTART, fbits(10.0f));
    dev->SetRenderState(D3DRS_FOGEND, fbits(60.0f));
    dev->SetRenderState(D3DRS_FOGCOLOR, 0xFF8090A0);
    dev->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);

    // The fill marks live outside the loop, so a frame goes on in the rings where the last one
    // stopped.
    uint32_t vfill = 0, ifill = 0;
    int64_t frames = 0, draws = 0;
    for (auto _ : state) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
        dev->BeginScene();
        for (int run = 0; run < 3; ++run) {
            // Material of the run: lit; textured; textured, blended and fogged.
            dev->SetTexture(0, run == 0 ? nullptr : tex);
            dev->SetRenderState(D3DRS_ALPHABLENDENABLE, run == 2);
            dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            dev->SetRenderState(D3DRS_FOGENABLE, run == 2);
            // Blended meshes leave the depth buffer alone, so they do not hide one another.
            dev->SetRenderState(D3DRS_ZWRITEENABLE, run != 2);
            // Every third mesh belongs to the run: 667, 667 and 666 make the 2,000.
            for (int m = run; m < meshes; m += 3) {
                const uint32_t nv = uint32_t(cube.size()), ni = uint32_t(cube_idx.size());
                void* p = nullptr;
                // An empty or full ring restarts at 0. After 512 cubes vfill is 12288, so the next
                // one does not fit.
                const bool vappend = vfill != 0 && vfill + nv <= ring_vertices;
                if (!vappend)
                    vfill = 0;
                // No-overwrite promises to leave alone the data that earlier draws may still be
                // reading; discard gives fresh memory, so writing from 0 again does not disturb
                // them.
                vb->Lock(vfill * sizeof(Vertex), nv * sizeof(Vertex), &p,
                         vappend ? D3DLOCK_NOOVERWRITE : D3DLOCK_DISCARD);
                std::memcpy(p, cube.data(), nv * sizeof(Vertex));
                vb->Unlock();
                // Decided apart from the vertices: 455 cubes fill 16380 indices, and 36 more would
                // pass 16384.
                const bool iappend = ifill != 0 && ifill + ni <= ring_indices;
                if (!iappend)
                    ifill = 0;
                ib->Lock(ifill * 2, ni * 2, &p, iappend ? D3DLOCK_NOOVERWRITE : D3DLOCK_DISCARD);
                std::memcpy(p, cube_idx.data(), ni * 2);
                ib->Unlock();
                dev->SetStreamSource(0, vb, 0, sizeof(Vertex));
                dev->SetIndices(ib);
                D3DMATRIX world{};
                const float s = 0.15f;
                world._11 = world._22 = world._33 = s;
                // A grid of 50 x 40 gives each mesh its own cell: m = 51 stands at (-19.2, -11.4,
                // 30).
                world._41 = float(m % 50) * 0.8f - 20.0f;
                world._42 = float((m / 50) % 40) * 0.6f - 12.0f;
                world._43 = 20.0f + float(m % 7) * 5.0f;
                world._44 = 1.0f;
                dev->SetTransform(D3DTS_WORLD, &world);
                // vfill is added to every index by the draw, so the cube's indices are copied
                // unchanged. The marks move on only afterwards, as the draw needs the old ones.
                dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, int32_t(vfill), 0, nv, ifill, ni / 3);
                vfill += nv;
                ifill += ni;
                ++draws;
            }
        }
        dev->EndScene();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["draws_per_frame"] =
        benchmark::Counter(frames ? double(draws) / double(frames) : 0.0);
    // The texture is unbound before its release; the device goes before the interface that made
    // it, and the window last.
    dev->SetTexture(0, nullptr);
    tex->Release();
    ib->Release();
    vb->Release();
    dev->Release();
    d3d->Release();
    plat::destroy_window(hwnd);
}
// Wall time is used, so work the software renderer does on other threads counts too, in the frame
// rate as well.
BENCHMARK(BM_GlFrame2000Meshes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
