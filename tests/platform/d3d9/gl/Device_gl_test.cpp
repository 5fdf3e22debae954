// The gl back end under Mesa's software renderer and SDL's offscreen video
// driver: known scenes drawn into the back buffer and read back pixel by
// pixel. Every test skips (never fails) where no OpenGL 4.5 context exists.
#include "d3d9/Backends.h"
#include "d3d9/D3D9.h"
#include "d3d9/gl/GlHooks.h"
#include "d3dx9/D3DX9TexSave.h"
#include "platform/d3d9/gl/GlTestVideo.h"
#include "support/PresentParams.h"
#include "window/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Mesa keeps some of its driver state alive until exit; that is not ours.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer calls this hook by name at start-up. Each "leak:" entry is matched as a
    // substring against the modules, functions and source files in a leak's stack, and each must
    // end in a newline, since adjacent literals join into one string.
    return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\n"
           "leak:libglapi\nleak:libdrm\nleak:libxcb\nleak:libX11\nleak:libEGL\n";
}

namespace {

// Side in pixels of the window, the back buffer and most drawings' coordinates. A vertex at NDC x
// lands at pixel (x + 1) * 32, so NDC 0 is the edge between columns 31 and 32, and the quads that
// stop at 0 fill exactly half the width.
constexpr uint32_t size = 64;

// Render states are 32-bit integers, so float-valued ones such as D3DRS_FOGEND take the float's
// bit pattern: 1.0f goes in as 0x3F800000. A plain conversion would pass 1, which read as a float
// is almost zero. The memcpy avoids the undefined behaviour of a pointer cast.
uint32_t fbits(float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

// The member order is the order a fixed-function vertex format demands: position, normal, diffuse.
// It packs to 28 bytes without padding, and sizeof is passed as the stride, so a field added or
// moved here needs the same change in lit_fvf.
struct LitVertex // XYZ | NORMAL | DIFFUSE
{
    float x, y, z, nx, ny, nz;
    D3DCOLOR diffuse;
};
constexpr uint32_t lit_fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;

// Packs to 24 bytes. The buffer tests use sizeof(TexVertex) both as the stride and to work out
// lock offsets, so vertex 4 starts at byte 96.
struct TexVertex // XYZ | DIFFUSE | TEX1
{
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};
constexpr uint32_t tex_fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Already transformed: x and y are pixels, not NDC, and the transforms and lighting are skipped.
// An rhw of 1 means no perspective correction for the texture coordinates.
struct ScreenVertex // XYZRHW | DIFFUSE | TEX1
{
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
constexpr uint32_t screen_fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A quad over NDC x0..x1, y0..y1 as a clockwise (front-facing) strip.
std::vector<TexVertex> quad(float x0, float y0, float x1, float y1, float z, D3DCOLOR c)
{
    // Corners go top left, top right, bottom left, bottom right, as y1 is the upper edge in NDC.
    // The texture's v runs from 0 at the top to 1 at the bottom, so a texture shows upright. No
    // test sets a world, view or projection matrix, so the default identities pass these positions
    // straight through as clip coordinates.
    return {{x0, y1, z, c, 0, 0}, {x1, y1, z, c, 1, 0}, {x0, y0, z, c, 0, 1}, {x1, y0, z, c, 1, 1}};
}

// Channels within one step of the expected colour.
::testing::AssertionResult near_colour(uint32_t got, uint32_t want, int tol = 2)
{
    // Visits blue, green and red at shifts 0, 8 and 16; the alpha byte is never compared. A
    // channel may differ by up to tol, so the default accepts 0x7E to 0x82 for 0x80, and a tol of
    // 0 asks for the exact colour.
    for (int shift = 0; shift < 24; shift += 8) {
        // The channels are made signed before they are subtracted; unsigned values would wrap to a
        // huge number whenever got is the smaller one.
        const int g = int((got >> shift) & 0xFF), w = int((want >> shift) & 0xFF);
        if (std::abs(g - w) > tol) {
            char text[64];
            std::snprintf(text, sizeof text, "got %06X, want %06X", got, want);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// SetUp opens a window, makes a device and keeps the back buffer; the tests draw through the
// helpers below, then read pixels back through system memory. Each test gets a fresh device, so
// render states set in one do not reach the next, and each has to release the objects it creates
// before TearDown closes the device.
class GlDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string why =
            open_gl_test_window("d3d9 gl test", int(size), int(size), hwnd_, d3d_);
        // A skip in SetUp keeps the test body from running, yet TearDown still runs, so it has to
        // cope with whichever of the pointers are still null.
        if (!why.empty())
            GTEST_SKIP() << why;
        // Kept as a member because the tests that call Reset start from a copy of it and change
        // only what they need.
        pp_ = test_present_params(size, size, hwnd_);
        if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, hwnd_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &pp_, &dev_)))
            GTEST_SKIP() << "no OpenGL 4.5 core context (or 3.3 with clip control)";
        // GetBackBuffer adds a reference, which TearDown gives back.
        ASSERT_EQ(dev_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_), D3D_OK);
        // Plain, unlit drawing unless a test asks otherwise.
        dev_->SetRenderState(D3DRS_LIGHTING, 0);
        // Direct3D culls counter-clockwise triangles by default. With culling off a test need not
        // care about winding; the lit triangle test turns it on again to check it.
        dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    // The back buffer reference goes first, since a surface still held would outlive the close of
    // the device that owns it.
    void TearDown() override
    {
        // Null when SetUp skipped before it reached GetBackBuffer.
        if (back_)
            back_->Release();
        EXPECT_EQ(close_gl_test_window(hwnd_, d3d_, dev_), 0u);
    }

    // The pixels of a render target, A8R8G8B8 or X8R8G8B8, rows top-down.
    std::vector<uint32_t> read(IDirect3DSurface9* rt)
    {
        // GetRenderTargetData wants a system-memory surface of the same size and format, so the
        // copy is made from the target's own description. The copy out assumes 4 bytes a pixel.
        // Any failure on the way returns an empty vector, which is why callers check the size
        // before they index.
        D3DSURFACE_DESC d{};
        rt->GetDesc(&d);
        IDirect3DSurface9* mem = nullptr;
        std::vector<uint32_t> px;
        if (FAILED(dev_->CreateOffscreenPlainSurface(d.Width, d.Height, d.Format, D3DPOOL_SYSTEMMEM,
                                                     &mem, nullptr)))
            return px;
        if (dev_->GetRenderTargetData(rt, mem) == D3D_OK) {
            D3DLOCKED_RECT lr{};
            if (mem->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
                // Sized only once the lock has succeeded, so a non-empty result means the pixels
                // really were read.
                px.resize(size_t(d.Width) * d.Height);
                // Copied row by row because Pitch may be larger than Width * 4. The result has no
                // gaps: pixel (x, y) is at y * Width + x.
                for (uint32_t y = 0; y < d.Height; ++y)
                    std::memcpy(&px[size_t(y) * d.Width],
                                static_cast<uint8_t*>(lr.pBits) + size_t(y) * lr.Pitch,
                                d.Width * 4);
                mem->UnlockRect();
            }
        }
        mem->Release();
        return px;
    }

    // Reads the whole back buffer back for a single pixel, so tests that look at many pixels call
    // read once instead. The row length is the constant size, not the surface's width: after a
    // Reset to another width the index would be wrong, and read has to be used.
    uint32_t pixel(int x, int y)
    {
        const std::vector<uint32_t> px = read(back_);
        // A failed read gives a value whose low 24 bits, 0xADBEEF, are near no colour expected
        // here, so it shows as a mismatch. Otherwise the alpha byte is masked off.
        return px.empty() ? 0xDEADBEEF : px[size_t(y) * size + x] & 0xFFFFFF;
    }

    // A strip of n vertices holds n - 2 triangles, so the four corners of a quad give 2; fewer
    // than three vertices would wrap the count. V must be laid out as fvf says, since sizeof(V) is
    // the stride. The ASSERT leaves only this helper on failure, and the test goes on.
    template <class V> void draw_strip(const std::vector<V>& v, uint32_t fvf)
    {
        dev_->SetFVF(fvf);
        ASSERT_EQ(
            dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, uint32_t(v.size() - 2), v.data(), sizeof(V)),
            D3D_OK);
    }

    // Depth goes to 1.0, the farthest value, so the next quad passes the default depth test
    // whatever its z. The call needs a depth surface bound, as clearing depth without one is
    // refused; code that has unbound it calls Clear itself with D3DCLEAR_TARGET alone.
    void clear(D3DCOLOR c)
    {
        ASSERT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, c, 1.0f, 0), D3D_OK);
    }

    // The caller owns the texture returned, and null means creation failed. The colour is written
    // as four raw bytes per texel, so fmt has to be a 32-bit format with D3DCOLOR's channel order.
    IDirect3DTexture9* solid_texture(D3DCOLOR c, D3DFORMAT fmt = D3DFMT_A8R8G8B8)
    {
        IDirect3DTexture9* t = nullptr;
        EXPECT_EQ(dev_->CreateTexture(4, 4, 1, 0, fmt, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        if (!t)
            return nullptr;
        D3DLOCKED_RECT lr{};
        EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
        // Rows are stepped by Pitch, which need not be 4 texels * 4 bytes = 16.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, &c, 4);
        t->UnlockRect(0);
        return t;
    }

    // A 16 x 16 target texture cleared green, its top half drawn red and
    // read back; then, on_back run once the back buffer is the target again,
    // the texture drawn over the whole back buffer: upright there too.
    void target_texture_round_trip(const std::function<void()>& on_back = {})
    {
        // The target is drawn into, read directly, then sampled onto the back buffer. A row order
        // that differed between rendering, reading and sampling would put green where red is
        // expected in one of the two checks.
        IDirect3DTexture9* rt = nullptr;
        ASSERT_EQ(dev_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                      D3DPOOL_DEFAULT, &rt, nullptr),
                  D3D_OK);
        IDirect3DSurface9* surf = nullptr;
        ASSERT_EQ(rt->GetSurfaceLevel(0, &surf), D3D_OK);
        // Keeps the current depth surface, with a reference of its own, so that it can be bound
        // again once the texture is done.
        IDirect3DSurface9* depth = nullptr;
        dev_->GetDepthStencilSurface(&depth);
        ASSERT_EQ(dev_->SetRenderTarget(0, surf), D3D_OK);
        // Setting a render target resets the viewport to that target's full size, so the 64-pixel
        // viewport of the back buffer must have become 16 without a SetViewport call.
        D3DVIEWPORT9 vp{};
        dev_->GetViewport(&vp);
        EXPECT_EQ(vp.Width, 16u);
        // With no depth surface bound the quad is not depth-tested, and the Clear that follows may
        // name only the colour target.
        ASSERT_EQ(dev_->SetDepthStencilSurface(nullptr), D3D_OK);
        ASSERT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
        draw_strip(quad(-1, 0, 1, 1, 0.5f, 0xFFFF0000), tex_fvf); // top half red
        // 16 * 16 = 256 pixels. Index 0 is the top left corner, in the red half, and 255 the
        // bottom right, still in the cleared green.
        const std::vector<uint32_t> inside = read(surf);
        ASSERT_EQ(inside.size(), 256u);
        EXPECT_TRUE(near_colour(inside[0], 0xFF0000, 0));
        EXPECT_TRUE(near_colour(inside[255], 0x00FF00, 0));

        // The back buffer and its depth surface both have to be back before clear(), which clears
        // depth too.
        ASSERT_EQ(dev_->SetRenderTarget(0, back_), D3D_OK);
        ASSERT_EQ(dev_->SetDepthStencilSurface(depth), D3D_OK);
        // Runs before the clear and the quad so that a caller who had back buffer drawing switched
        // off can switch it on in time for both.
        if (on_back)
            on_back();
        clear(0xFF000000);
        // Stage 0 modulates texture and diffuse by default, so a white quad shows the texels
        // unchanged. Row 8 of 64 samples v = 8.5 / 64 = 0.13, in the red half, and row 56 samples
        // v = 0.88, in the green half.
        dev_->SetTexture(0, rt);
        draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
        EXPECT_TRUE(near_colour(pixel(32, 8), 0xFF0000, 0));
        EXPECT_TRUE(near_colour(pixel(32, 56), 0x00FF00, 0));
        // Unbound before the release below, so the device does not go on holding the texture.
        dev_->SetTexture(0, nullptr);
        depth->Release();
        surf->Release();
        rt->Release();
    }

    plat::WindowHandle hwnd_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* dev_ = nullptr;
    // Stays usable across Reset: the reset test asks this same pointer for its description
    // afterwards and gets the new size.
    IDirect3DSurface9* back_ = nullptr;
    D3DPRESENT_PARAMETERS pp_{};
};

TEST_F(GlDeviceTest, ClearFillsTheViewportAndRectanglesAndMakesAScreenshot)
{
    // The two pixels checked are opposite corners, which a clear that stopped short or began late
    // would miss.
    clear(0xFF336699);
    const std::vector<uint32_t> px = read(back_);
    ASSERT_EQ(px.size(), size_t(size) * size);
    EXPECT_TRUE(near_colour(px[0], 0x336699, 0));
    EXPECT_TRUE(near_colour(px[size * size - 1], 0x336699, 0));
    // The kit's surface saver reads the back buffer as the screenshots do.
    EXPECT_EQ(D3DXSaveSurfaceToFileA("d3d9_gl_clear.bmp", D3DXIFF_BMP, back_, nullptr, nullptr),
              D3D_OK);

    // A rectangle, cut by a smaller viewport.
    D3DVIEWPORT9 vp{8, 8, 16, 16, 0.0f, 1.0f};
    // The viewport covers columns and rows 8 to 23, and the rectangle columns 0 to 11 and rows 0
    // to 39. Only the overlap, columns 8 to 11 and rows 8 to 23, may turn red, and the pixels
    // tested sit just inside and just outside its edges.
    ASSERT_EQ(dev_->SetViewport(&vp), D3D_OK);
    const D3DRECT r{0, 0, 12, 40};
    ASSERT_EQ(dev_->Clear(1, &r, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    EXPECT_TRUE(near_colour(pixel(8, 8), 0xFF0000, 0));
    EXPECT_TRUE(near_colour(pixel(11, 23), 0xFF0000, 0));
    EXPECT_TRUE(near_colour(pixel(12, 8), 0x336699, 0));
    EXPECT_TRUE(near_colour(pixel(7, 8), 0x336699, 0));
    EXPECT_TRUE(near_colour(pixel(8, 24), 0x336699, 0));

    // Clearing depth with no depth buffer bound is refused.
    ASSERT_EQ(dev_->SetDepthStencilSurface(nullptr), D3D_OK);
    EXPECT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    // Presenting does not need a depth surface: none is bound at this point.
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(GlDeviceTest, PresentShowsTheBackBufferUprightThroughTheGammaRamp)
{
    clear(0xFF0000FF);
    // Only the top half is red, so an upside-down present would swap the two colours read from the
    // window.
    const D3DRECT top{0, 0, int32_t(size), int32_t(size / 2)};
    ASSERT_EQ(dev_->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    // Gives the pixels as the window shows them, after the gamma ramp, while pixel() and read()
    // give the back buffer before it. Rows come top-down here as well.
    ASSERT_TRUE(d3d9_gl_read_window(dev_, &px, &w, &h));
    ASSERT_EQ(w, int(size));
    ASSERT_EQ(h, int(size));
    EXPECT_TRUE(near_colour(px[4 * size + 4], 0xFF0000, 0));
    EXPECT_TRUE(near_colour(px[60 * size + 4], 0x0000FF, 0));
    // Red inverted by the ramp, the others left as they are.
    D3DGAMMARAMP ramp{};
    // Ramp entries are 16-bit, and 257 stretches 0..255 over the whole range, as 255 * 257 =
    // 65535. Entry i is therefore i * 257 for the identity, and 65535 - i * 257 inverts it.
    for (int i = 0; i < 256; ++i) {
        ramp.red[i] = uint16_t(65535 - i * 257);
        ramp.green[i] = ramp.blue[i] = uint16_t(i * 257);
    }
    dev_->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
    ASSERT_TRUE(d3d9_gl_read_window(dev_, &px, &w, &h));
    // Red 255 maps to 0, which leaves the top half black. In the blue half red is 0 and maps to
    // full, which gives magenta.
    EXPECT_TRUE(near_colour(px[4 * size + 4], 0x000000, 0));
    EXPECT_TRUE(near_colour(px[60 * size + 4], 0xFF00FF, 0));
    // The back buffer itself is untouched.
    EXPECT_TRUE(near_colour(pixel(4, 4), 0xFF0000, 0));
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The identity ramp again: every level shows exactly as the back buffer holds it.
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = uint16_t(i * 257);
    dev_->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
    // Levels at the bottom, the middle and the top of the range, different in each channel. With a
    // tolerance of 0, a rounding error of one step or two channels swapped would show.
    for (uint32_t colour : {0x010203u, 0x7F8081u, 0xFEFDFCu, 0xFF0000u}) {
        SCOPED_TRACE(testing::Message() << std::hex << colour);
        clear(0xFF000000u | colour);
        ASSERT_TRUE(d3d9_gl_read_window(dev_, &px, &w, &h));
        EXPECT_TRUE(near_colour(px[4 * size + 4], colour, 0));
        EXPECT_TRUE(near_colour(px[(size - 1) * size + size - 1], colour, 0));
    }
    // Off the identity by one step in one level: the ramp is used again.
    ramp.green[0x80] = uint16_t(0x90 * 257);
    dev_->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
    ASSERT_TRUE(d3d9_gl_read_window(dev_, &px, &w, &h));
    // The back buffer still holds the last colour of the loop, 0xFF0000. Its green is 0, so the
    // altered entry 0x80 does not touch it.
    EXPECT_TRUE(near_colour(px[4 * size + 4], 0xFF0000, 0));
    // Green is 0x80 here, the one level that was changed, so it shows as 0x90 while red 0x7F and
    // blue 0x81 pass through.
    clear(0xFF7F8081u);
    ASSERT_TRUE(d3d9_gl_read_window(dev_, &px, &w, &h));
    EXPECT_TRUE(near_colour(px[4 * size + 4], 0x7F9081, 0));
}

TEST_F(GlDeviceTest, DefaultsAndDeviceQueries)
{
    uint32_t v = 0;
    dev_->GetRenderState(D3DRS_TEXTUREFACTOR, &v);
    EXPECT_EQ(v, 0xFFFFFFFFu);
    dev_->GetRenderState(D3DRS_ZENABLE, &v);
    EXPECT_EQ(v, uint32_t(D3DZB_TRUE));
    dev_->GetTextureStageState(0, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, uint32_t(D3DTOP_MODULATE));
    dev_->GetTextureStageState(1, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, uint32_t(D3DTOP_DISABLE));
    // The default coordinate set of a stage is its own number, so this state cannot start out as
    // one value for all stages.
    dev_->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &v);
    EXPECT_EQ(v, 3u);
    dev_->GetSamplerState(0, D3DSAMP_MINFILTER, &v);
    EXPECT_EQ(v, uint32_t(D3DTEXF_POINT));

    D3DCAPS9 caps{};
    ASSERT_EQ(dev_->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(2, 0));
    EXPECT_EQ(caps.MaxVertexShaderConst, 256u);
    EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(2, 0));
    EXPECT_EQ(caps.MaxSimultaneousTextures, 8u);
    EXPECT_EQ(caps.MaxUserClipPlanes, 6u);
    EXPECT_TRUE(caps.TextureOpCaps & D3DTEXOPCAPS_DOTPRODUCT3);
    EXPECT_TRUE(caps.RasterCaps & D3DPRASTERCAPS_DITHER);

    D3DDEVICE_CREATION_PARAMETERS cp{};
    ASSERT_EQ(dev_->GetCreationParameters(&cp), D3D_OK);
    // The flags are the ones SetUp passed to CreateDevice.
    EXPECT_EQ(cp.BehaviorFlags, D3DCREATE_HARDWARE_VERTEXPROCESSING);

    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(dev_->GetDepthStencilSurface(&depth), D3D_OK);
    D3DSURFACE_DESC d{};
    depth->GetDesc(&d);
    EXPECT_EQ(d.Format, D3DFMT_D24S8);
    depth->Release();

    EXPECT_EQ(dev_->TestCooperativeLevel(), D3D_OK);
    // Forces the state a lost device reports once it can be reset, which a test cannot bring about
    // by itself. The Reset below has to clear it.
    d3d9_gl_force_cooperative_level(dev_, D3DERR_DEVICENOTRESET);
    EXPECT_EQ(dev_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Reset takes a pointer to non-const parameters, so it is handed a copy and pp_ keeps its
    // contents.
    D3DPRESENT_PARAMETERS pp = pp_;
    ASSERT_EQ(dev_->Reset(&pp), D3D_OK);
    EXPECT_EQ(dev_->TestCooperativeLevel(), D3D_OK);

    // An inverted ramp differs from the identity, so a device that ignored SetGammaRamp and
    // returned an identity ramp would fail the comparison.
    D3DGAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(65535 - i * 257);
    dev_->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
    D3DGAMMARAMP back{};
    dev_->GetGammaRamp(0, &back);
    EXPECT_EQ(std::memcmp(&ramp, &back, sizeof ramp), 0);
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(GlDeviceTest, AdapterReportsTheSyntheticModesAndFormats)
{
    ASSERT_EQ(d3d_->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 6u);
    // The order matters as well as the sizes: mode i must be row i of this table.
    static const uint32_t sizes[6][2] = {{640, 480},  {800, 600},   {1024, 768},
                                         {1280, 960}, {1280, 1024}, {1600, 1200}};
    for (uint32_t i = 0; i < 6; ++i) {
        D3DDISPLAYMODE m{};
        ASSERT_EQ(d3d_->EnumAdapterModes(0, D3DFMT_X8R8G8B8, i, &m), D3D_OK);
        EXPECT_EQ(m.Width, sizes[i][0]);
        EXPECT_EQ(m.Height, sizes[i][1]);
        EXPECT_EQ(m.RefreshRate, 60u);
    }
    // A format with alpha is no display format, so it has no modes, although it serves for
    // textures and targets.
    EXPECT_EQ(d3d_->GetAdapterModeCount(0, D3DFMT_A8R8G8B8), 0u);
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_SURFACE, D3DFMT_D24S8),
              D3D_OK);
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET,
                                      D3DRTYPE_TEXTURE, D3DFMT_A16B16G16R16F),
              D3D_OK);
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                      D3DFMT_R8G8B8),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(
        d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_P8),
        D3DERR_NOTAVAILABLE);
    // Starts at a value that is not the answer, so the check for 0 proves that the refused call
    // still writes the level count.
    uint32_t levels = 7;
    EXPECT_EQ(d3d_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                               D3DMULTISAMPLE_NONMASKABLE, &levels),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(levels, 0u);
}

TEST_F(GlDeviceTest, LitTriangleTakesTheLightTimesTheVertexColour)
{
    dev_->SetRenderState(D3DRS_LIGHTING, 1);
    // SetUp turned culling off; this restores Direct3D's default, which the second half of the
    // test relies on.
    dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    D3DLIGHT9 light{};
    // The light shines along +z onto normals that point to -z, so the diffuse factor is exactly 1
    // and the light's colour arrives in full.
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{1.0f, 0.5f, 0.0f, 1.0f};
    light.Direction = D3DVECTOR{0, 0, 1};
    ASSERT_EQ(dev_->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(dev_->LightEnable(0, true), D3D_OK);
    dev_->SetRenderState(D3DRS_AMBIENT, 0xFF202020);
    // The material's diffuse stays zero. The light still shows because, by default, the diffuse
    // colour is taken from the vertex when the format has one.
    D3DMATERIAL9 mat{};
    mat.Ambient = D3DCOLORVALUE{1, 1, 1, 1};
    dev_->SetMaterial(&mat);
    clear(0xFF000000);
    // Clockwise on screen: faces the viewer, kept by the default culling.
    const std::vector<LitVertex> tri = {{-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF},
                                        {-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF},
                                        {1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF}};
    dev_->SetFVF(lit_fvf);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri.data(), sizeof(LitVertex)), D3D_OK);
    // Light (1, 0.5, 0) on white, plus the ambient 0x20 on every channel.
    EXPECT_TRUE(near_colour(pixel(4, 60), 0xFFA020));
    // The triangle fills the lower left half of the screen, so this pixel near the top right
    // corner must keep the clear colour.
    EXPECT_TRUE(near_colour(pixel(60, 4), 0x000000, 0));

    // The same triangle wound the other way is culled.
    clear(0xFF000000);
    // Swapping the last two vertices reverses the winding and leaves the covered area the same.
    // The vertex format is still the one set before the first draw.
    const std::vector<LitVertex> back = {tri[0], tri[2], tri[1]};
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, back.data(), sizeof(LitVertex)), D3D_OK);
    EXPECT_TRUE(near_colour(pixel(4, 60), 0x000000, 0));
    // Now clockwise triangles are culled, so the reversed one must appear with the same colour as
    // before.
    dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, back.data(), sizeof(LitVertex)), D3D_OK);
    EXPECT_TRUE(near_colour(pixel(4, 60), 0xFFA020));
}

TEST_F(GlDeviceTest, PointLightAttenuatesAndRangeCutsOff)
{
    dev_->SetRenderState(D3DRS_LIGHTING, 1);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
    light.Position = D3DVECTOR{0, 0, -1}; // 1.5 in front of the quad at z 0.5
    light.Range = 10.0f;
    light.Attenuation0 = 0.0f;
    light.Attenuation1 = 2.0f; // 1 / (2 * 1.5) at the centre
    dev_->SetLight(0, &light);
    dev_->LightEnable(0, true);
    clear(0xFF000000);
    // Lighting is worked out at the vertices. All four corners are equally far from the light, so
    // the interpolated colour is the same over the whole quad and pixel (0, 0) can stand for it.
    std::vector<LitVertex> q = {{-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF},
                                {1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF},
                                {-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF},
                                {1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF}};
    draw_strip(q, lit_fvf);
    // Gouraud between corners at distance sqrt(1 + 1 + 2.25): n.l / (2 d).
    const float d = std::sqrt(4.25f), corner = (1.5f / d) / (2.0f * d);
    // The corner value is 1.5 / (2 * 4.25) = 0.176, and times 255 that is 45, or 0x2D. Multiplying
    // by 0x010101 copies it into all three channels.
    const uint32_t c = uint32_t(std::lround(corner * 255.0f));
    EXPECT_TRUE(near_colour(pixel(0, 0), c * 0x010101u, 3));
    // The corners are about 2.06 away, beyond the new range of 1, so no vertex receives light and
    // the middle is black too.
    light.Range = 1.0f;
    dev_->SetLight(0, &light);
    clear(0xFF000000);
    draw_strip(q, lit_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0x000000, 0));
}

TEST_F(GlDeviceTest, TexturedQuadThroughTwoCombinerStages)
{
    IDirect3DTexture9* tex = solid_texture(0xFFC86432); // 200, 100, 50
    ASSERT_NE(tex, nullptr);
    dev_->SetTexture(0, tex);
    // Stage 0 multiplies the texture by the diffuse colour, and stage 1 adds the texture factor to
    // the result. The expected 0x748462 is 116, 132, 98.
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    dev_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    dev_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    // Passes the alpha of stage 0 through, so only the colour channels are added to.
    dev_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    dev_->SetRenderState(D3DRS_TEXTUREFACTOR, 0x00102030);
    clear(0xFF000000);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFF80FFFF), tex_fvf);
    // 200 * 128/255 + 16, 100 + 32, 50 + 48.
    EXPECT_TRUE(near_colour(pixel(32, 32), 0x748462));

    // TEMP keeps stage 0 aside; stage 2 modulates it with the stage 1 result.
    dev_->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_TEMP);
    // Stage 0 now writes to TEMP, so CURRENT carries only what stage 1 selects, the texture
    // factor.
    dev_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    // Adds CURRENT, the factor, to TEMP, the stage 0 product. The sum is the one from the first
    // half, so the same colour is expected; a stage that ignored RESULTARG would give something
    // else.
    dev_->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_ADD);
    dev_->SetTextureStageState(2, D3DTSS_COLORARG1, D3DTA_CURRENT);
    dev_->SetTextureStageState(2, D3DTSS_COLORARG2, D3DTA_TEMP);
    dev_->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(2, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    clear(0xFF000000);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFF80FFFF), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0x748462));
    dev_->SetTexture(0, nullptr);
    tex->Release();
}

TEST_F(GlDeviceTest, TextureTransformTranslatesTwoDimensionalCoordinates)
{
    // Left column red, the rest blue; point sampling, clamped.
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(dev_->CreateTexture(4, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    const uint32_t row[4] = {0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
    std::memcpy(lr.pBits, row, sizeof row);
    t->UnlockRect(0);
    dev_->SetTexture(0, t);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Across 64 pixels each texel of the four covers 16 columns. Pixel 2 samples u = 0.04, the red
    // texel, and pixel 40 samples u = 0.63, a blue one.
    dev_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    clear(0xFF000000);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(2, 32), 0xFF0000, 0));
    EXPECT_TRUE(near_colour(pixel(40, 32), 0x0000FF, 0));
    // u' = u + 0.75 through _31, wrapped: the red column moves to the second quarter.
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    // Two-dimensional coordinates go through the matrix as (u, v, 1), so the translation sits in
    // the third row, not the fourth as it does for positions.
    m._31 = 0.75f;
    dev_->SetTransform(D3DTS_TEXTURE0, &m);
    dev_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // Wrapping is needed now that u' reaches 1.75. Pixel 20 gets 0.32 + 0.75 = 1.07, which wraps
    // to 0.07, the red texel; clamped, it would stay on the last, blue one. Pixel 2 gets 0.79 and
    // pixel 40 gets 1.38, wrapped to 0.38, both blue.
    dev_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    clear(0xFF000000);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(2, 32), 0x0000FF, 0));
    EXPECT_TRUE(near_colour(pixel(20, 32), 0xFF0000, 0));
    EXPECT_TRUE(near_colour(pixel(40, 32), 0x0000FF, 0));
    dev_->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(GlDeviceTest, AlphaBlendMixesByTheSourceAlpha)
{
    clear(0xFF0000FF);
    dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Alpha 0x80 is 128 / 255 = 0.502, so the red is 128 and the blue left from behind is 255 *
    // 0.498 = 127, hence 0x80007F.
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0x80FF0000), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0x80007F));

    // BLENDOP MAX keeps the larger channels.
    clear(0xFF0000FF);
    // MAX ignores the blend factors still set above: red and green become max(0x40, 0) and blue
    // max(0x40, 0xFF).
    dev_->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_MAX);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFF404040), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0x4040FF));
}

TEST_F(GlDeviceTest, AlphaTestDropsPixelsBelowTheReference)
{
    clear(0xFF000000);
    dev_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    dev_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // The two quads lie on either side of the reference by the smallest step, so a wrong
    // comparison or a rounded reference shows in one of the halves.
    dev_->SetRenderState(D3DRS_ALPHAREF, 0x80);
    draw_strip(quad(-1, -1, 0, 1, 0.5f, 0x7FFF0000), tex_fvf); // left: 127 < 128
    draw_strip(quad(0, -1, 1, 1, 0.5f, 0x8000FF00), tex_fvf);  // right: 128 passes
    EXPECT_TRUE(near_colour(pixel(10, 32), 0x000000, 0));
    EXPECT_TRUE(near_colour(pixel(50, 32), 0x00FF00, 0));
}

TEST_F(GlDeviceTest, LinearTableFogOnEyeDepth)
{
    clear(0xFF000000);
    dev_->SetRenderState(D3DRS_FOGENABLE, 1);
    dev_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    dev_->SetRenderState(D3DRS_FOGCOLOR, 0xFFFF0000);
    // The projection is the identity, so the eye depth used for the fog is simply the quad's z,
    // 0.25.
    dev_->SetRenderState(D3DRS_FOGSTART, fbits(0.0f));
    dev_->SetRenderState(D3DRS_FOGEND, fbits(1.0f));
    draw_strip(quad(-1, -1, 1, 1, 0.25f, 0xFFFFFFFF), tex_fvf);
    // Fog factor (1 - 0.25) / 1: three quarters white, one quarter red.
    EXPECT_TRUE(near_colour(pixel(32, 32), 0xFFBFBF));
    // The same fog computed per vertex.
    dev_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    // Vertex fog takes effect only while the table mode is NONE, so the order of the two modes
    // above matters for what this half tests.
    dev_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    clear(0xFF000000);
    draw_strip(quad(-1, -1, 1, 1, 0.25f, 0xFFFFFFFF), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0xFFBFBF));
    dev_->SetRenderState(D3DRS_FOGENABLE, 0);
    // Drawn without a clear: its depth equals the one already stored, which the default LESSEQUAL
    // test accepts.
    draw_strip(quad(-1, -1, 1, 1, 0.25f, 0xFF00FF00), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0x00FF00, 0));
}

TEST_F(GlDeviceTest, RenderTargetTextureIsSampledBackTopDown)
{
    target_texture_round_trip();
}

// Tests that picture a few frames of a long run leave the others' back
// buffer undrawn; draws into textures and every call's checks go on.
TEST_F(GlDeviceTest, ABackBufferLeftUndrawnKeepsItsPixelsWhileTexturesAreDrawn)
{
    // The switch is not tied to a device in the call, so drawing is turned on again by a
    // destructor, which runs even when an ASSERT leaves the test early.
    struct DrawnAgain
    {
        ~DrawnAgain() { d3d9_gl_draw_back_buffer(true); }
    } drawn_again;
    clear(0xFF0000FF);
    d3d9_gl_draw_back_buffer(false);
    // Neither this clear nor the quad may reach the back buffer, which has to keep the blue from
    // before the switch.
    clear(0xFFFF0000);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFF00FF00), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(4, 4), 0x0000FF, 0));
    EXPECT_TRUE(near_colour(pixel(60, 60), 0x0000FF, 0));
    // No index buffer is bound, so the call is invalid and has to be refused as usual although
    // nothing would be drawn.
    EXPECT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The texture is drawn while the back buffer is not; drawn again, the
    // back buffer shows it.
    target_texture_round_trip([] { d3d9_gl_draw_back_buffer(true); });
}

TEST_F(GlDeviceTest, ScreenSpaceQuadCoversWholePixelsAtHalfOffsets)
{
    clear(0xFF000000);
    const D3DCOLOR c = 0xFFFFFFFF;
    // Direct3D 9 puts pixel centres at whole coordinates, so pixel 0 spans -0.5 to 0.5. A quad
    // from -0.5 to 31.5 therefore covers pixels 0 to 31 whole.
    const std::vector<ScreenVertex> q = {{-0.5f, -0.5f, 0.5f, 1, c, 0, 0},
                                         {31.5f, -0.5f, 0.5f, 1, c, 1, 0},
                                         {-0.5f, 31.5f, 0.5f, 1, c, 0, 1},
                                         {31.5f, 31.5f, 0.5f, 1, c, 1, 1}};
    draw_strip(q, screen_fvf);
    const std::vector<uint32_t> px = read(back_);
    ASSERT_FALSE(px.empty());
    // The first and last pixels covered, then the neighbours just below and just to the right,
    // which must stay black.
    EXPECT_EQ(px[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(px[31 * size + 31] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(px[32 * size + 31] & 0xFFFFFF, 0u);
    EXPECT_EQ(px[31 * size + 32] & 0xFFFFFF, 0u);
}

// Edges on pixel centres follow the top-left rule: a quad from (0, 0) to
// (32, 16) covers columns 0..31 and rows 0..15, and one from 8.5 on still
// starts at column 9.
TEST_F(GlDeviceTest, ScreenSpaceEdgesOnPixelCentresFollowTheTopLeftRule)
{
    // The corners are in pixels, and the first and last columns and rows are inclusive. A centre
    // exactly on the left or top edge is in and one on the right or bottom edge is out, so 8..9 by
    // 4..5 is the single pixel (8, 4).
    struct Case
    {
        float x0, y0, x1, y1;
        int first_col, last_col, first_row, last_row;
    } cases[] = {
        {0, 0, 32, 16, 0, 31, 0, 15}, {8, 4, 9, 5, 8, 8, 4, 4}, {8.5f, 4, 12, 6, 9, 11, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
        clear(0xFF000000);
        const D3DCOLOR w = 0xFFFFFFFF;
        const std::vector<ScreenVertex> q = {{c.x0, c.y0, 0.5f, 1, w, 0, 0},
                                             {c.x1, c.y0, 0.5f, 1, w, 1, 0},
                                             {c.x0, c.y1, 0.5f, 1, w, 0, 1},
                                             {c.x1, c.y1, 0.5f, 1, w, 1, 1}};
        draw_strip(q, screen_fvf);
        const std::vector<uint32_t> px = read(back_);
        ASSERT_FALSE(px.empty());
        for (int y = 0; y < int(size); ++y)
            for (int x = 0; x < int(size); ++x) {
                // Every pixel of the screen is checked, so a stray one outside the quad fails the
                // test as well as a missing one inside. The ASSERT stops at the first.
                const bool in =
                    x >= c.first_col && x <= c.last_col && y >= c.first_row && y <= c.last_row;
                ASSERT_EQ(px[size_t(y) * size + size_t(x)] & 0xFFFFFF, in ? 0xFFFFFFu : 0u)
                    << x << "," << y;
            }
    }
}

// A 1:1 screen-space quad over a texture samples every texel at its centre:
// bilinear filtering gives each texel exactly, as Direct3D 9's pixel-centre
// rule does.
TEST_F(GlDeviceTest, OneToOneQuadWithBilinearFilteringGivesExactTexels)
{
    constexpr uint32_t n = 16;
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(dev_->CreateTexture(n, n, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    // Neighbours alternate between black and white before a tint by position, so even a slight mix
    // of two texels changes the result, and a shifted texel shows too. The largest tints, 15 *
    // 0x0F0000 = 0xE10000 and 15 * 0x000F00 = 0xE100, stay within red and green: texel (1, 0) is
    // 0xF0FFFF.
    auto texel = [](uint32_t x, uint32_t y) {
        return 0xFF000000u | (((x + y) % 2 ? 0xFFFFFFu : 0u) ^ (x * 0x0F0000u) ^ (y * 0x000F00u));
    };
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x) {
            const uint32_t c = texel(x, y);
            std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, &c, 4);
        }
    t->UnlockRect(0);
    dev_->SetTexture(0, t);
    dev_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    dev_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    dev_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    dev_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // Takes the texture alone, so no multiplication can round the texels.
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    clear(0xFF000000);
    // Placed at (8, 4): texel (i, j) lands on pixel (8 + i, 4 + j).
    const float x0 = 8 - 0.5f, y0 = 4 - 0.5f, x1 = x0 + n, y1 = y0 + n;
    const D3DCOLOR w = 0xFFFFFFFF;
    // The half-pixel shift puts the centre of pixel 8 at u = (8 - 7.5) / 16 = 0.5 / 16, the centre
    // of texel 0, where a bilinear filter gives its neighbours no weight.
    const std::vector<ScreenVertex> q = {{x0, y0, 0.5f, 1, w, 0, 0},
                                         {x1, y0, 0.5f, 1, w, 1, 0},
                                         {x0, y1, 0.5f, 1, w, 0, 1},
                                         {x1, y1, 0.5f, 1, w, 1, 1}};
    draw_strip(q, screen_fvf);
    // Read first, with the texture then unbound and released before the ASSERT, so that a failed
    // read does not leave it behind.
    const std::vector<uint32_t> px = read(back_);
    dev_->SetTexture(0, nullptr);
    t->Release();
    ASSERT_FALSE(px.empty());
    // Counts every wrong texel but reports only the first. The increment sits behind the &&, so
    // matching texels never reach it.
    int off = 0;
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x)
            if ((px[size_t(4 + y) * size + 8 + x] & 0xFFFFFF) != (texel(x, y) & 0xFFFFFF) &&
                off++ == 0)
                ADD_FAILURE() << "first wrong texel " << x << "," << y << ": " << std::hex
                              << px[size_t(4 + y) * size + 8 + x];
    EXPECT_EQ(off, 0);
}

TEST_F(GlDeviceTest, DynamicBuffersAppendAndDiscardWithBaseVertex)
{
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(dev_->CreateVertexBuffer(64 * sizeof(TexVertex),
                                       D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, tex_fvf,
                                       D3DPOOL_DEFAULT, &vb, nullptr),
              D3D_OK);
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(dev_->CreateIndexBuffer(64 * 2, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                      D3DPOOL_DEFAULT, &ib, nullptr),
              D3D_OK);
    void* p = nullptr;
    // A first quad (red, left) with a discard, a second (green, right) appended.
    const auto red = quad(-1, -1, 0, 1, 0.5f, 0xFFFF0000);
    const auto green = quad(0, -1, 1, 1, 0.5f, 0xFF00FF00);
    // DISCARD gives fresh memory for the first quad. NOOVERWRITE below promises not to touch what
    // was written before, so the red vertices have to survive the second lock.
    ASSERT_EQ(vb->Lock(0, 4 * sizeof(TexVertex), &p, D3DLOCK_DISCARD), D3D_OK);
    std::memcpy(p, red.data(), 4 * sizeof(TexVertex));
    vb->Unlock();
    ASSERT_EQ(vb->Lock(4 * sizeof(TexVertex), 4 * sizeof(TexVertex), &p, D3DLOCK_NOOVERWRITE),
              D3D_OK);
    std::memcpy(p, green.data(), 4 * sizeof(TexVertex));
    vb->Unlock();
    // Spells out the quad's strip as two triangles, since the indexed draw uses a triangle list.
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_EQ(ib->Lock(0, sizeof idx, &p, D3DLOCK_DISCARD), D3D_OK);
    std::memcpy(p, idx, sizeof idx);
    ib->Unlock();
    dev_->SetFVF(tex_fvf);
    dev_->SetStreamSource(0, vb, 0, sizeof(TexVertex));
    dev_->SetIndices(ib);
    clear(0xFF000000);
    // The base vertex 4 is added to each index, so 0..3 fetch vertices 4 to 7, the green quad; the
    // left half stays black. The plain draw after it starts at vertex 0 and adds the red one.
    ASSERT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 0, 2), D3D_OK);
    EXPECT_TRUE(near_colour(pixel(10, 32), 0x000000, 0));
    EXPECT_TRUE(near_colour(pixel(50, 32), 0x00FF00, 0));
    ASSERT_EQ(dev_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_TRUE(near_colour(pixel(10, 32), 0xFF0000, 0));
    // Draws past the end of a buffer are refused, not read.
    EXPECT_EQ(dev_->DrawPrimitive(D3DPT_TRIANGLELIST, 60, 2), D3DERR_INVALIDCALL);
    // Two triangles need six indices, and 60 + 6 = 66 exceeds the 64 in the buffer. The draw above
    // runs past the 64 vertices in the same way.
    EXPECT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 60, 2), D3DERR_INVALIDCALL);
    // Both buffers are unbound before their release, so the device keeps no hold on them.
    dev_->SetStreamSource(0, nullptr, 0, 0);
    dev_->SetIndices(nullptr);
    ib->Release();
    vb->Release();
}

// The base vertex, the named vertex range and every index are checked
// against the bound vertex buffer, as on the null device: GL would read
// past the buffer's end.
TEST_F(GlDeviceTest, IndexedDrawChecksEveryVertexAgainstTheBoundBuffer)
{
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(dev_->CreateVertexBuffer(8 * sizeof(TexVertex), D3DUSAGE_WRITEONLY, tex_fvf,
                                       D3DPOOL_DEFAULT, &vb, nullptr),
              D3D_OK);
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(dev_->CreateIndexBuffer(9 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                      &ib, nullptr),
              D3D_OK);
    void* p = nullptr;
    const auto red = quad(-1, -1, 1, 1, 0.5f, 0xFFFF0000);
    // An offset and size of 0 lock the whole buffer.
    ASSERT_EQ(vb->Lock(0, 0, &p, 0), D3D_OK);
    std::memcpy(p, red.data(), 4 * sizeof(TexVertex));
    // The same quad fills both halves, so base vertices 0 and 4 are both valid with indices 0 to
    // 3.
    std::memcpy(static_cast<TexVertex*>(p) + 4, red.data(), 4 * sizeof(TexVertex));
    vb->Unlock();
    // The last triangle holds index 200, far past the 8 vertices; it is reached only by a draw
    // that starts at index 6.
    const uint16_t idx[9] = {0, 1, 2, 2, 1, 3, 0, 1, 200};
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
    std::memcpy(p, idx, sizeof idx);
    ib->Unlock();
    dev_->SetFVF(tex_fvf);
    dev_->SetIndices(ib);
    // Each refused case breaks one rule: 5 + 0 + 4 = 9 vertices and 0 + 6 + 4 = 10 exceed the 8.
    // With base -1 the named range 1..3 maps to 0..2, but index 0 becomes vertex -1. In the last
    // case the range is fine, and only index 200 itself is out.
    struct Case
    {
        const char* what;
        int32_t base;
        uint32_t min, count, start, primitives;
        HRESULT want;
    } cases[] = {
        {"inside", 4, 0, 4, 0, 2, D3D_OK},
        {"base vertex past the end", 5, 0, 4, 0, 2, D3DERR_INVALIDCALL},
        {"negative base vertex", -1, 1, 3, 0, 2, D3DERR_INVALIDCALL},
        {"range past the end", 0, 6, 4, 0, 2, D3DERR_INVALIDCALL},
        {"one index past the end", 0, 0, 4, 6, 1, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dev_->SetStreamSource(0, vb, 0, sizeof(TexVertex));
        EXPECT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, c.base, c.min, c.count, c.start,
                                             c.primitives),
                  c.want);
    }
    // A stream offset counts: 8 vertices less one leave no room at base 4.
    dev_->SetStreamSource(0, vb, sizeof(TexVertex), sizeof(TexVertex));
    EXPECT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    dev_->SetStreamSource(0, nullptr, 0, 0);
    // With no stream bound there is no vertex to fetch, so even base 0 is refused.
    EXPECT_EQ(dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);

    // A draw that passed once is checked again after its indices were
    // written: part of the buffer, then the whole of it. Four vertices.
    dev_->SetStreamSource(0, vb, 4 * sizeof(TexVertex), sizeof(TexVertex));
    // The position is counted in 16-bit indices and doubled to get bytes. The list must not be
    // empty, as a size of 0 would lock the whole buffer.
    auto write = [&](uint32_t first, std::vector<uint16_t> to) {
        void* q = nullptr;
        ASSERT_EQ(ib->Lock(first * 2, uint32_t(to.size() * 2), &q, 0), D3D_OK);
        std::memcpy(q, to.data(), to.size() * 2);
        ib->Unlock();
    };
    // One triangle from the start index; the named range is the four
    // vertices from the base vertex on.
    auto draw = [&](int32_t base, uint32_t start) {
        // For a negative base the range starts at -base, so that base + min is vertex 0 and the
        // range itself stays valid. Base -1 names 1..3, which are vertices 0 to 2; a refusal can
        // then only come from the indices.
        const uint32_t min = base < 0 ? uint32_t(-base) : 0;
        return dev_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, base, min, 4 - min, start, 1);
    };
    write(0, {0, 1, 2, 2, 1, 3, 0, 1, 2});
    EXPECT_EQ(draw(0, 0), D3D_OK);
    EXPECT_EQ(draw(0, 6), D3D_OK);
    // The triangle from index 6 becomes 0, 4, 2, and the stream offset leaves only vertices 0 to
    // 3, so it is refused. The triangle from index 0 was not touched and must still pass.
    write(7, {4});
    EXPECT_EQ(draw(0, 6), D3DERR_INVALIDCALL);
    EXPECT_EQ(draw(0, 0), D3D_OK);
    // Repairing the index has to make the same draw pass again, so a refusal may not be remembered
    // past the next write.
    write(7, {1});
    EXPECT_EQ(draw(0, 6), D3D_OK);
    // No index is 0 any more, so base -1 now gives vertices 0 to 2. With base -2 index 1 becomes
    // vertex -1, and the draw is refused.
    write(0, {1, 2, 3, 3, 2, 1, 1, 2, 3});
    EXPECT_EQ(draw(-1, 0), D3D_OK);
    EXPECT_EQ(draw(-2, 6), D3DERR_INVALIDCALL);
    // A read-only lock writes nothing.
    ASSERT_EQ(ib->Lock(0, 0, &p, D3DLOCK_READONLY), D3D_OK);
    ib->Unlock();
    EXPECT_EQ(draw(-1, 6), D3D_OK);
    dev_->SetIndices(nullptr);
    ib->Release();
    vb->Release();
}

TEST_F(GlDeviceTest, CompressedTextureAndStretchRectIntoATarget)
{
    // One DXT1 block of solid red (565 colour 0xF800 at both ends).
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(dev_->CreateTexture(4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    // For a compressed format the pitch counts a row of blocks, not of texels: one DXT1 block of 8
    // bytes covers the width of 4.
    EXPECT_EQ(lr.Pitch, 8);
    // Two little-endian 565 colours, then 2 bits for each texel. All of these are 0 and select the
    // first colour, which is red.
    const uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    std::memcpy(lr.pBits, block, 8);
    t->UnlockRect(0);
    // The CPU copy keeps the block for read-only locks.
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(lr.pBits, block, 8), 0);
    t->UnlockRect(0);
    dev_->SetTexture(0, t);
    clear(0xFF000000);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0xFF0000, 0));
    dev_->SetTexture(0, nullptr);
    t->Release();

    // The back buffer scaled into a half-size target.
    IDirect3DTexture9* rt = nullptr;
    ASSERT_EQ(dev_->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                  D3DPOOL_DEFAULT, &rt, nullptr),
              D3D_OK);
    IDirect3DSurface9* s = nullptr;
    rt->GetSurfaceLevel(0, &s);
    // Every source pixel is the same red, so averaging them in the linear filter cannot change the
    // value and the check may be exact.
    ASSERT_EQ(dev_->StretchRect(back_, nullptr, s, nullptr, D3DTEXF_LINEAR), D3D_OK);
    const std::vector<uint32_t> px = read(s);
    ASSERT_EQ(px.size(), 32u * 32u);
    EXPECT_TRUE(near_colour(px[16 * 32 + 16], 0xFF0000, 0));
    // A rectangle outside the source is refused.
    const RECT bad{0, 0, 65, 10};
    // The right edge of 65 is one past the 64-pixel back buffer.
    EXPECT_EQ(dev_->StretchRect(back_, &bad, s, nullptr, D3DTEXF_NONE), D3DERR_INVALIDCALL);
    s->Release();
    rt->Release();
}

TEST_F(GlDeviceTest, ResetResizesTheBackBufferAndRestoresDefaults)
{
    // Any value other than the default will do, so that the check after Reset shows that the state
    // went back.
    dev_->SetRenderState(D3DRS_TEXTUREFACTOR, 0x12345678);
    D3DPRESENT_PARAMETERS pp = pp_;
    pp.BackBufferWidth = 32;
    pp.BackBufferHeight = 16;
    ASSERT_EQ(dev_->Reset(&pp), D3D_OK);
    D3DSURFACE_DESC d{};
    // The pointer was obtained before the Reset and must describe the new size.
    back_->GetDesc(&d);
    EXPECT_EQ(d.Width, 32u);
    EXPECT_EQ(d.Height, 16u);
    uint32_t v = 0;
    dev_->GetRenderState(D3DRS_TEXTUREFACTOR, &v);
    EXPECT_EQ(v, 0xFFFFFFFFu);
    D3DVIEWPORT9 vp{};
    dev_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 32u);
    EXPECT_EQ(vp.Height, 16u);
    ASSERT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0), D3D_OK);
    // Uses read, which takes the width from the surface; pixel() would index with rows of 64.
    const std::vector<uint32_t> px = read(back_);
    ASSERT_EQ(px.size(), 32u * 16u);
    EXPECT_TRUE(near_colour(px[32 * 16 - 1], 0x112233, 0));
    EXPECT_EQ(dev_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(GlDeviceTest, UserClipPlaneCutsInWorldSpace)
{
    clear(0xFF000000);
    // A point is kept where the plane's dot product with it is not negative, here -x >= 0. The
    // world matrix is the identity, so the cut falls in the middle of the screen: pixel 10 is at x
    // = -0.67 and pixel 54 at x = 0.70.
    const float plane[4] = {-1, 0, 0, 0}; // keeps x <= 0
    ASSERT_EQ(dev_->SetClipPlane(0, plane), D3D_OK);
    dev_->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(10, 32), 0xFFFFFF, 0));
    EXPECT_TRUE(near_colour(pixel(54, 32), 0x000000, 0));
}

TEST_F(GlDeviceTest, DepthAndStencilTests)
{
    clear(0xFF000000);
    draw_strip(quad(-1, -1, 1, 1, 0.3f, 0xFF00FF00), tex_fvf); // near
    draw_strip(quad(-1, -1, 1, 1, 0.7f, 0xFFFF0000), tex_fvf); // far: hidden
    EXPECT_TRUE(near_colour(pixel(32, 32), 0x00FF00, 0));
    // The same far quad as before now passes, which shows that the depth comparison was what hid
    // it.
    dev_->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    draw_strip(quad(-1, -1, 1, 1, 0.7f, 0xFFFF0000), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0xFF0000, 0));
    // Equal depth fails LESS until a depth bias pulls the second quad nearer.
    dev_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    clear(0xFF000000);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFF00FF00), tex_fvf);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFF0000), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0x00FF00, 0));
    // The bias is added to the depth in its 0..1 range. The step of a 24-bit buffer is about 6e-8,
    // so 1e-5 is well over a hundred steps, enough to win a LESS test between equal depths.
    dev_->SetRenderState(D3DRS_DEPTHBIAS, fbits(-1e-5f));
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFF0000), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0xFF0000, 0));
    // The bias and the comparison go back to their defaults, so that the stencil part below starts
    // from plain depth testing.
    dev_->SetRenderState(D3DRS_DEPTHBIAS, 0);
    dev_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);

    // Mark the left half in the stencil, then draw only where it is marked.
    ASSERT_EQ(dev_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                          0xFF000000, 1.0f, 0),
              D3D_OK);
    // The stencil was just cleared to 0 by a direct Clear, since the clear() helper leaves stencil
    // alone. The first pass writes the reference 0x80 wherever it draws, the left half.
    dev_->SetRenderState(D3DRS_STENCILENABLE, 1);
    dev_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    dev_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    dev_->SetRenderState(D3DRS_STENCILREF, 0x80);
    // Colour writes are off, so this pass changes only the stencil and the depth.
    dev_->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    draw_strip(quad(-1, -1, 0, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(10, 32), 0x000000, 0)); // no colour written
    dev_->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    // The reference is still 0x80, so EQUAL passes only in the marked half, and KEEP leaves the
    // marks as they are.
    dev_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    dev_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    // Depth lets everything through now, so the stencil alone decides where the blue quad appears.
    dev_->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    draw_strip(quad(-1, -1, 1, 1, 0.2f, 0xFF0000FF), tex_fvf);
    EXPECT_TRUE(near_colour(pixel(10, 32), 0x0000FF, 0));
    EXPECT_TRUE(near_colour(pixel(50, 32), 0x000000, 0));
}

TEST_F(GlDeviceTest, SpecularHighlightIsAddedOnlyWhenEnabled)
{
    dev_->SetRenderState(D3DRS_LIGHTING, 1);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Specular = D3DCOLORVALUE{0, 0, 1, 1};
    light.Direction = D3DVECTOR{0, 0, 1};
    dev_->SetLight(0, &light);
    dev_->LightEnable(0, true);
    D3DMATERIAL9 mat{};
    mat.Specular = D3DCOLORVALUE{1, 1, 1, 1};
    mat.Power = 10.0f;
    dev_->SetMaterial(&mat);
    // The specular colour comes from the vertex by default, and this format carries none, so the
    // material is chosen as its source.
    dev_->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    // The vertices are black and the light has no diffuse part, so any colour on the screen can
    // only be the highlight.
    std::vector<LitVertex> q = {{-1, 1, 0.5f, 0, 0, -1, 0xFF000000},
                                {1, 1, 0.5f, 0, 0, -1, 0xFF000000},
                                {-1, -1, 0.5f, 0, 0, -1, 0xFF000000},
                                {1, -1, 0.5f, 0, 0, -1, 0xFF000000}};
    // Without a local viewer the direction to the eye is the same at all vertices. It lines up
    // with the light and the normal, so the highlight is at its peak, 1 to the power 10, over the
    // whole quad.
    dev_->SetRenderState(D3DRS_LOCALVIEWER, 0);
    clear(0xFF000000);
    draw_strip(q, lit_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0x000000, 0));
    // The same draw as before with only this state changed, so the highlight must have been held
    // back by it.
    dev_->SetRenderState(D3DRS_SPECULARENABLE, 1);
    clear(0xFF000000);
    draw_strip(q, lit_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0x0000FF));
}

TEST_F(GlDeviceTest, CubeTextureThroughTheCameraSpaceReflection)
{
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(dev_->CreateCubeTexture(4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr),
              D3D_OK);
    // The faces go +x, -x, +y, -y, +z, -z. Only the last is green and the others are different
    // shades of red, so a wrong face cannot pass and its shade tells which one was sampled.
    static const D3DCOLOR faces[6] = {0xFF100000, 0xFF200000, 0xFF300000,
                                      0xFF400000, 0xFF500000, 0xFF00FF00};
    for (uint32_t f = 0; f < 6; ++f) {
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACES(f), 0, &lr, nullptr, 0), D3D_OK);
        // Texel i is at row i / 4 and column i % 4 of the 4 x 4 face.
        for (int i = 0; i < 16; ++i)
            std::memcpy(static_cast<uint8_t*>(lr.pBits) + (i / 4) * lr.Pitch + (i % 4) * 4,
                        &faces[f], 4);
        cube->UnlockRect(D3DCUBEMAP_FACES(f), 0);
    }
    dev_->SetTexture(0, cube);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    // The reflection vector has three components, and a cube map needs all of them to choose a
    // face.
    dev_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3);
    // A surface facing the viewer reflects the view ray back: the -z face.
    std::vector<LitVertex> q = {{-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF},
                                {1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF},
                                {-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF},
                                {1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF}};
    // A constant view direction makes the reflection (0, 0, -1) at all four vertices, so the whole
    // quad samples the one face.
    dev_->SetRenderState(D3DRS_LOCALVIEWER, 0);
    clear(0xFF000000);
    draw_strip(q, lit_fvf);
    EXPECT_TRUE(near_colour(pixel(32, 32), 0x00FF00, 0));
    dev_->SetTexture(0, nullptr);
    cube->Release();
}

TEST_F(GlDeviceTest, AlphaMaskStretchedIntoAColourTargetKeepsItsAlpha)
{
    IDirect3DTexture9* mask = nullptr;
    ASSERT_EQ(dev_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8, D3DPOOL_DEFAULT, &mask,
                                  nullptr),
              D3D_OK);
    IDirect3DTexture9* colour = nullptr;
    ASSERT_EQ(dev_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &colour, nullptr),
              D3D_OK);
    IDirect3DSurface9 *ms = nullptr, *cs = nullptr;
    mask->GetSurfaceLevel(0, &ms);
    colour->GetSurfaceLevel(0, &cs);
    // The colour target starts opaque, so an alpha of 0x80 read from it afterwards can only have
    // come from the mask.
    ASSERT_EQ(dev_->ColorFill(cs, nullptr, 0xFFFFFFFF), D3D_OK);
    ASSERT_EQ(dev_->ColorFill(ms, nullptr, 0x80000000), D3D_OK);
    ASSERT_EQ(dev_->StretchRect(ms, nullptr, cs, nullptr, D3DTEXF_NONE), D3D_OK);
    const std::vector<uint32_t> px = read(cs);
    ASSERT_EQ(px.size(), 64u);
    // Index 27 is row 3, column 3 of the 8 x 8 target, away from the edges.
    EXPECT_EQ(px[27] >> 24, 0x80u);
    // Targets in the default pool hand out no memory; managed targets do not exist.
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(colour->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL);
    IDirect3DTexture9* bad = nullptr;
    EXPECT_EQ(dev_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                  &bad, nullptr),
              D3DERR_INVALIDCALL);
    // A refused creation must leave no object behind in the caller's pointer.
    EXPECT_EQ(bad, nullptr);
    ms->Release();
    cs->Release();
    mask->Release();
    colour->Release();
}

TEST_F(GlDeviceTest, PointSpritesSpreadTheTextureTopDown)
{
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(dev_->CreateTexture(1, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    // The upper texel is red and the lower one blue, so a sprite with its texture upside down
    // would swap the colours.
    const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    std::memcpy(lr.pBits, &red, 4);
    std::memcpy(static_cast<uint8_t*>(lr.pBits) + lr.Pitch, &blue, 4);
    t->UnlockRect(0);
    dev_->SetTexture(0, t);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetRenderState(D3DRS_POINTSPRITEENABLE, 1);
    // The point sits at NDC (0, 0), the middle of the screen, so the 16-pixel sprite spans rows 24
    // to 39: red down to 31, blue from 32. Row 45 lies outside and stays black.
    dev_->SetRenderState(D3DRS_POINTSIZE, fbits(16.0f));
    clear(0xFF000000);
    const TexVertex p{0, 0, 0.5f, 0xFFFFFFFF, 0, 0};
    dev_->SetFVF(tex_fvf);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &p, sizeof p), D3D_OK);
    EXPECT_TRUE(near_colour(pixel(32, 27), 0xFF0000, 0));
    EXPECT_TRUE(near_colour(pixel(32, 37), 0x0000FF, 0));
    EXPECT_TRUE(near_colour(pixel(32, 45), 0x000000, 0));
    dev_->SetTexture(0, nullptr);
    t->Release();
}

// Anisotropy reaches GL only for a texture with smaller levels: on a single
// level the software rasterizer filters the whole footprint, which took
// minutes a frame for a mirror target seen edge-on. Switching textures on a
// stage with unchanged sampler states switches it back and forth.
TEST_F(GlDeviceTest, AnisotropyIsSentOnlyForATextureWithSmallerLevels)
{
    // A value of 0 means that the GL has no anisotropic filtering at all; where it exists, 1
    // stands for off.
    if (d3d9_gl_sampler_anisotropy(dev_, 0) == 0.0f)
        GTEST_SKIP() << "no anisotropic filtering in this GL";
    IDirect3DTexture9* chain = nullptr;
    // A level count of 0 asks for the full chain, here 4 x 4, 2 x 2 and 1 x 1.
    ASSERT_EQ(dev_->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &chain, nullptr),
              D3D_OK);
    ASSERT_GT(chain->GetLevelCount(), 1u);
    IDirect3DTexture9* single = solid_texture(0xFFFFFFFF);
    ASSERT_NE(single, nullptr);
    dev_->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 4);
    // The order matters: the cases move between the two textures with the filter unchanged, and
    // between filters with the texture unchanged, so a value left over from the previous case
    // would fail the next.
    struct Case
    {
        IDirect3DTexture9* texture;
        D3DTEXTUREFILTERTYPE min;
        float want;
    } cases[] = {
        {chain, D3DTEXF_ANISOTROPIC, 4.0f}, {single, D3DTEXF_ANISOTROPIC, 1.0f},
        {chain, D3DTEXF_ANISOTROPIC, 4.0f}, {chain, D3DTEXF_LINEAR, 1.0f},
        {single, D3DTEXF_LINEAR, 1.0f},     {single, D3DTEXF_ANISOTROPIC, 1.0f},
    };
    for (const Case& c : cases) {
        dev_->SetSamplerState(0, D3DSAMP_MINFILTER, c.min);
        dev_->SetTexture(0, c.texture);
        clear(0xFF000000);
        draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
        // Asked for after a draw, so the value reflects the texture and filter that the draw used.
        // It must be 4 only when both the filter is anisotropic and the texture has a chain.
        EXPECT_EQ(d3d9_gl_sampler_anisotropy(dev_, 0), c.want)
            << (c.texture == chain ? "chain" : "single") << " filter " << c.min;
    }
    dev_->SetTexture(0, nullptr);
    single->Release();
    chain->Release();
}

TEST_F(GlDeviceTest, ProgramsAreBuiltOncePerStateKey)
{
    clear(0xFF000000);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
    // The count after the first draw is the base for what follows; the exact number does not
    // matter, only how it grows.
    const size_t first = d3d9_gl_program_count(dev_);
    EXPECT_GE(first, 1u);
    // States outside the key (blending, depth, the texture factor) build nothing.
    dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    dev_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF00FF00);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
    EXPECT_EQ(d3d9_gl_program_count(dev_), first);
    // A new key builds one program; going back reuses the first.
    dev_->SetRenderState(D3DRS_FOGENABLE, 1);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
    // Turning fog on changes the generated program, so exactly one more must exist after the draw.
    EXPECT_EQ(d3d9_gl_program_count(dev_), first + 1);
    dev_->SetRenderState(D3DRS_FOGENABLE, 0);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
    draw_strip(quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF), tex_fvf);
    // Two draws with the first state again must find its program instead of building another, so
    // the count stays.
    EXPECT_EQ(d3d9_gl_program_count(dev_), first + 1);
}

} // namespace

// An error an earlier call left pending (a draw into a lost window leaves
// one) is not the next creation's: buffers, textures and targets are made.
TEST_F(GlDeviceTest, AnEarlierCallsPendingErrorDoesNotFailTheNextCreation)
{
    // Results are collected first and checked at the end, so one failed creation neither hides the
    // outcome of the others nor skips a release.
    struct Made
    {
        const char* what;
        HRESULT hr;
        IUnknown* object;
    };
    std::vector<Made> made;
    IDirect3DVertexBuffer9* vb = nullptr;
    // Left again before each creation, so that every one of them starts with an error pending and
    // none relies on an earlier call having consumed it.
    d3d9_gl_leave_pending_error(dev_);
    // The members of a braced list are evaluated from left to right, so vb is read after
    // CreateVertexBuffer has filled it in. With an ordinary function call's arguments that order
    // would not be guaranteed.
    made.push_back(
        {"vertex buffer",
         dev_->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, tex_fvf, D3DPOOL_DEFAULT, &vb, nullptr),
         vb});
    IDirect3DIndexBuffer9* ib = nullptr;
    d3d9_gl_leave_pending_error(dev_);
    made.push_back({"index buffer",
                    dev_->CreateIndexBuffer(64, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                            &ib, nullptr),
                    ib});
    IDirect3DTexture9* tex = nullptr;
    d3d9_gl_leave_pending_error(dev_);
    made.push_back(
        {"texture",
         dev_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr), tex});
    IDirect3DSurface9* rt = nullptr;
    d3d9_gl_leave_pending_error(dev_);
    made.push_back({"render target",
                    dev_->CreateRenderTarget(16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, false,
                                             &rt, nullptr),
                    rt});
    for (const Made& m : made) {
        EXPECT_EQ(m.hr, D3D_OK) << m.what;
        EXPECT_NE(m.object, nullptr) << m.what;
        // The pointer is null when the creation failed, and there is then nothing to release.
        if (m.object)
            m.object->Release();
    }
}
