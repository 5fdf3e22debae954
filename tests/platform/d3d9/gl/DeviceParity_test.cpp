// The null and gl back ends side by side: colour fills, lock round trips and
// surface copies leave the same texels on both, format by format. The gl
// cases skip where no OpenGL context exists.
#include "d3d9/Backends.h"
#include "d3d9/D3D9.h"
#include "platform/d3d9/gl/GlTestVideo.h"
#include "support/NullPixels.h"
#include "support/PresentParams.h"
#include "window/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Backend
{
    null,
    gl,
};

// Their narrow channels widen to the same 8-bit value whether a device
// repeats the top bits or rounds (GL blits do either).
constexpr D3DCOLOR colour_a = 0xC0FF8000;
constexpr D3DCOLOR colour_b = 0x4010E8F0;

// Each format's texels for colour_a and colour_b, and what those texels read
// as once copied into an A8R8G8B8 target.
struct FormatCase
{
    const char* name;
    D3DFORMAT fmt;
    uint32_t bytes;
    uint32_t texel_a, texel_b;
    D3DCOLOR argb_a, argb_b;
    bool target;  // a render-target format on both back ends
    bool texture; // a default-pool texture format on both back ends
    bool stretch; // copied into A8R8G8B8 alike (a GL blit reads L8 as red only)
};

const FormatCase format_cases[] = {
    {"A8R8G8B8", D3DFMT_A8R8G8B8, 4, 0xC0FF8000, 0x4010E8F0, 0xC0FF8000, 0x4010E8F0, true, true,
     true},
    {"X8R8G8B8", D3DFMT_X8R8G8B8, 4, 0xFFFF8000, 0xFF10E8F0, 0xFFFF8000, 0xFF10E8F0, true, true,
     true},
    {"R5G6B5", D3DFMT_R5G6B5, 2, 0xFC00, 0x175E, 0xFFFF8200, 0xFF10EBF7, true, true, true},
    {"X1R5G5B5", D3DFMT_X1R5G5B5, 2, 0xFE00, 0x8BBE, 0xFFFF8400, 0xFF10EFF7, false, true, true},
    {"A1R5G5B5", D3DFMT_A1R5G5B5, 2, 0xFE00, 0x0BBE, 0xFFFF8400, 0x0010EFF7, false, true, true},
    {"A4R4G4B4", D3DFMT_A4R4G4B4, 2, 0xCF80, 0x41EF, 0xCCFF8800, 0x4411EEFF, false, true, true},
    {"X4R4G4B4", D3DFMT_X4R4G4B4, 2, 0xFF80, 0xF1EF, 0xFFFF8800, 0xFF11EEFF, false, false, true},
    {"A8", D3DFMT_A8, 1, 0xC0, 0x40, 0xC0000000, 0x40000000, true, true, true},
    {"L8", D3DFMT_L8, 1, 0x97, 0xA7, 0, 0, false, true, false},
};

constexpr uint32_t edge = 4;

uint32_t texel_at(const D3DLOCKED_RECT& lr, uint32_t x, uint32_t y, uint32_t bytes)
{
    uint32_t v = 0;
    std::memcpy(&v, static_cast<const uint8_t*>(lr.pBits) + size_t(y) * lr.Pitch + x * bytes,
                bytes);
    return v;
}

class DeviceParityTest : public ::testing::TestWithParam<Backend>
{
protected:
    // The null device's pixels are compared with the gl device's.
    NullPixels pixels;
    void SetUp() override
    {
        if (GetParam() == Backend::null) {
            d3d_ = d3d9_create_null();
            ASSERT_NE(d3d_, nullptr);
        } else {
            const std::string why = open_gl_test_window("d3d9 parity test", 16, 16, hwnd_, d3d_);
            if (!why.empty())
                GTEST_SKIP() << why;
        }
        D3DPRESENT_PARAMETERS pp = test_present_params(16, 16, hwnd_);
        if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, hwnd_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &pp, &dev_)))
            GTEST_SKIP() << "no device on this back end";
    }

    void TearDown() override { EXPECT_EQ(close_gl_test_window(hwnd_, d3d_, dev_), 0u); }

    IDirect3DSurface9* plain(D3DFORMAT fmt, D3DPOOL pool, uint32_t w = edge, uint32_t h = edge)
    {
        IDirect3DSurface9* s = nullptr;
        EXPECT_EQ(dev_->CreateOffscreenPlainSurface(w, h, fmt, pool, &s, nullptr), D3D_OK);
        return s;
    }

    IDirect3DSurface9* target(D3DFORMAT fmt, uint32_t w, uint32_t h)
    {
        IDirect3DSurface9* s = nullptr;
        EXPECT_EQ(dev_->CreateRenderTarget(w, h, fmt, D3DMULTISAMPLE_NONE, 0, false, &s, nullptr),
                  D3D_OK);
        return s;
    }

    // The texels of a render target, read through system memory.
    std::vector<uint32_t> read_target(IDirect3DSurface9* rt, uint32_t bytes)
    {
        D3DSURFACE_DESC d{};
        rt->GetDesc(&d);
        std::vector<uint32_t> px;
        IDirect3DSurface9* mem = plain(d.Format, D3DPOOL_SYSTEMMEM, d.Width, d.Height);
        if (!mem)
            return px;
        D3DLOCKED_RECT lr{};
        if (dev_->GetRenderTargetData(rt, mem) == D3D_OK &&
            mem->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            for (uint32_t y = 0; y < d.Height; ++y)
                for (uint32_t x = 0; x < d.Width; ++x)
                    px.push_back(texel_at(lr, x, y, bytes));
            mem->UnlockRect();
        }
        mem->Release();
        return px;
    }

    // Every texel of a square A8R8G8B8 target against want(x, y).
    template <class Want> void expect_colours(IDirect3DSurface9* rt, uint32_t side, Want want)
    {
        const std::vector<uint32_t> px = read_target(rt, 4);
        ASSERT_EQ(px.size(), size_t(side) * side);
        for (uint32_t y = 0; y < side; ++y)
            for (uint32_t x = 0; x < side; ++x)
                EXPECT_EQ(px[y * side + x], want(x, y)) << x << "," << y;
    }

    plat::WindowHandle hwnd_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* dev_ = nullptr;
};

// Columns 0-1 hold colour_a, columns 2-3 colour_b, and the texel at (1, 1)
// was written through a one-texel lock with colour_b's texel.
uint32_t painted(const FormatCase& c, uint32_t x, uint32_t y)
{
    return x >= 2 || (x == 1 && y == 1) ? c.texel_b : c.texel_a;
}

TEST_P(DeviceParityTest, FillsAndLocksOfAPlainSurfaceHoldTheConvertedColour)
{
    for (const FormatCase& c : format_cases) {
        SCOPED_TRACE(c.name);
        IDirect3DSurface9* s = plain(c.fmt, D3DPOOL_DEFAULT);
        ASSERT_NE(s, nullptr);
        const RECT right{2, 0, int32_t(edge), int32_t(edge)};
        EXPECT_EQ(dev_->ColorFill(s, nullptr, colour_a), D3D_OK);
        EXPECT_EQ(dev_->ColorFill(s, &right, colour_b), D3D_OK);
        const RECT one{1, 1, 2, 2};
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(s->LockRect(&lr, &one, 0), D3D_OK);
        std::memcpy(lr.pBits, &c.texel_b, c.bytes);
        // A locked surface takes no fill.
        EXPECT_EQ(dev_->ColorFill(s, nullptr, colour_a), D3DERR_INVALIDCALL);
        ASSERT_EQ(s->UnlockRect(), D3D_OK);

        ASSERT_EQ(s->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        for (uint32_t y = 0; y < edge; ++y)
            for (uint32_t x = 0; x < edge; ++x)
                EXPECT_EQ(texel_at(lr, x, y, c.bytes), painted(c, x, y)) << x << "," << y;
        s->UnlockRect();

        // A fill outside the surface changes nothing.
        const RECT outside{2, 2, int32_t(edge) + 1, int32_t(edge)};
        EXPECT_EQ(dev_->ColorFill(s, &outside, colour_a), D3DERR_INVALIDCALL);
        ASSERT_EQ(s->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(texel_at(lr, 3, 3, c.bytes), c.texel_b);
        s->UnlockRect();
        s->Release();
    }
}

TEST_P(DeviceParityTest, StretchRectIntoAColourTargetReadsEachTexelAlike)
{
    for (const FormatCase& c : format_cases) {
        if (!c.stretch)
            continue;
        SCOPED_TRACE(c.name);
        IDirect3DSurface9* s = plain(c.fmt, D3DPOOL_DEFAULT);
        ASSERT_NE(s, nullptr);
        const RECT right{2, 0, int32_t(edge), int32_t(edge)};
        ASSERT_EQ(dev_->ColorFill(s, nullptr, colour_a), D3D_OK);
        ASSERT_EQ(dev_->ColorFill(s, &right, colour_b), D3D_OK);
        // Twice the size, nearest texel: every source texel covers 2 x 2.
        IDirect3DSurface9* rt = target(D3DFMT_A8R8G8B8, 2 * edge, 2 * edge);
        ASSERT_NE(rt, nullptr);
        ASSERT_EQ(dev_->StretchRect(s, nullptr, rt, nullptr, D3DTEXF_NONE), D3D_OK);
        expect_colours(rt, 2 * edge,
                       [&](uint32_t x, uint32_t) { return x / 2 >= 2 ? c.argb_b : c.argb_a; });
        rt->Release();
        s->Release();
    }
}

TEST_P(DeviceParityTest, TargetsRoundTripTheirTexelsThroughTheDevice)
{
    for (const FormatCase& c : format_cases) {
        if (!c.target)
            continue;
        SCOPED_TRACE(c.name);
        IDirect3DSurface9* rt = target(c.fmt, edge, edge);
        ASSERT_NE(rt, nullptr);
        ASSERT_EQ(dev_->ColorFill(rt, nullptr, colour_b), D3D_OK);
        for (uint32_t v : read_target(rt, c.bytes))
            EXPECT_EQ(v, c.texel_b);

        // Texels written through a lock come back unchanged after a copy
        // into the target and a read back.
        IDirect3DSurface9* s = plain(c.fmt, D3DPOOL_DEFAULT);
        ASSERT_NE(s, nullptr);
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(s->LockRect(&lr, nullptr, 0), D3D_OK);
        for (uint32_t y = 0; y < edge; ++y)
            for (uint32_t x = 0; x < edge; ++x) {
                const uint32_t v = painted(c, x, y);
                std::memcpy(static_cast<uint8_t*>(lr.pBits) + size_t(y) * lr.Pitch + x * c.bytes,
                            &v, c.bytes);
            }
        ASSERT_EQ(s->UnlockRect(), D3D_OK);
        ASSERT_EQ(dev_->StretchRect(s, nullptr, rt, nullptr, D3DTEXF_NONE), D3D_OK);
        const std::vector<uint32_t> px = read_target(rt, c.bytes);
        ASSERT_EQ(px.size(), size_t(edge * edge));
        for (uint32_t y = 0; y < edge; ++y)
            for (uint32_t x = 0; x < edge; ++x)
                EXPECT_EQ(px[y * edge + x], painted(c, x, y)) << x << "," << y;
        s->Release();
        rt->Release();
    }
}

// A texture level in the default pool has no memory to lock: the fill is
// seen through a copy into a colour target, formats GL cannot render to
// included.
TEST_P(DeviceParityTest, FillsOfDefaultPoolTextureLevelsReachTheTexels)
{
    for (const FormatCase& c : format_cases) {
        if (!c.texture || !c.stretch)
            continue;
        SCOPED_TRACE(c.name);
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(dev_->CreateTexture(edge, edge, 1, 0, c.fmt, D3DPOOL_DEFAULT, &t, nullptr),
                  D3D_OK);
        IDirect3DSurface9* level = nullptr;
        ASSERT_EQ(t->GetSurfaceLevel(0, &level), D3D_OK);
        const RECT top{0, 0, int32_t(edge), 1};
        EXPECT_EQ(dev_->ColorFill(level, nullptr, colour_a), D3D_OK);
        EXPECT_EQ(dev_->ColorFill(level, &top, colour_b), D3D_OK);
        IDirect3DSurface9* rt = target(D3DFMT_A8R8G8B8, edge, edge);
        ASSERT_NE(rt, nullptr);
        ASSERT_EQ(dev_->StretchRect(level, nullptr, rt, nullptr, D3DTEXF_NONE), D3D_OK);
        expect_colours(rt, edge,
                       [&](uint32_t, uint32_t y) { return y == 0 ? c.argb_b : c.argb_a; });
        rt->Release();
        level->Release();
        t->Release();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DeviceParityTest, ::testing::Values(Backend::null, Backend::gl),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::null ? "null" : "gl";
                         });

} // namespace
