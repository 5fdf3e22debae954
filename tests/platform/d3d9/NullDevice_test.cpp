/*
 * Drives the null Direct3D 9 device through its public interface and compares its answers with the
 * rules a real device follows: defaults, refusals, reference counts, pitches and texel contents.
 * The fixture makes a fresh device for each of its tests and keeps a pointer to the device's
 * counters, which tests read after their calls. Tests that bind their own surfaces usually put the
 * back buffer back before releasing them, because a bound object is held by the device. Adapter
 * tests at the top need no fixture and create the Direct3D object themselves.
 */
#include "d3d9/Backends.h"
#include "d3d9/D3D9.h"
#include "d3d9/NullDevice.h"
#include "d3d9/PixelConvert.h"
#include "d3d9/ShaderTokens.h"
#include "support/NullPixels.h"
#include "support/PresentParams.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The default of 1024x768 is relied on below: the back buffer, the viewport and the system-memory
// copy are checked against that size.
D3DPRESENT_PARAMETERS windowed_pp(uint32_t w = 1024, uint32_t h = 768)
{
    return test_present_params(w, h);
}

// Gives each test its own Direct3D object, a windowed device with hardware vertex processing, and
// the device's live counters. The helpers return buffers that the caller must release. A test that
// releases the device itself must set dev to null, or TearDown would release it a second time.
class NullDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        d3d = d3d9_create_null();
        ASSERT_NE(d3d, nullptr);
        D3DPRESENT_PARAMETERS pp = windowed_pp();
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                    &pp, &dev),
                  D3D_OK);
        // The pointer is fetched once and its counters change as the device is used, so a test can
        // read them after any call without asking again.
        stats = null_device_stats(dev);
        ASSERT_NE(stats, nullptr);
    }
    void TearDown() override
    {
        // The device goes before the object that made it, since a device holds a reference to its
        // creator. The zero counts catch a reference that a test took and did not give back. A
        // texture that is still alive does not raise the device's count.
        if (dev) {
            EXPECT_EQ(dev->Release(), 0u);
        }
        if (d3d) {
            EXPECT_EQ(d3d->Release(), 0u);
        }
    }

    // The default stride of 24 fits format 0x142: position 12 bytes, colour 4 and one pair of
    // texture coordinates 8. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    IDirect3DVertexBuffer9* make_vb(uint32_t vertices, uint32_t stride = 24)
    {
        IDirect3DVertexBuffer9* vb = nullptr;
        EXPECT_EQ(dev->CreateVertexBuffer(vertices * stride, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                          0x142, D3DPOOL_DEFAULT, &vb, nullptr),
                  D3D_OK);
        return vb;
    }
    IDirect3DIndexBuffer9* make_ib(const std::vector<uint16_t>& idx)
    {
        IDirect3DIndexBuffer9* ib = nullptr;
        EXPECT_EQ(dev->CreateIndexBuffer(uint32_t(idx.size() * 2), D3DUSAGE_WRITEONLY,
                                         D3DFMT_INDEX16, D3DPOOL_DEFAULT, &ib, nullptr),
                  D3D_OK);
        // Locking with offset 0 and size 0 maps the whole buffer. It must be unlocked again before
        // it is used, as a locked buffer is refused by draws.
        void* p = nullptr;
        EXPECT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
        std::memcpy(p, idx.data(), idx.size() * 2);
        EXPECT_EQ(ib->Unlock(), D3D_OK);
        return ib;
    }

    // Most tests here read the texels that clears and copies leave.
    NullPixels pixels;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* dev = nullptr;
    NullDeviceStats* stats = nullptr;
};

// Render states are passed as 32-bit integers, and those that are floats travel as their bit
// pattern: 1.0f becomes 0x3F800000, not 1.
uint32_t fbits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

// --- Adapter

TEST(NullAdapter, ListsTheSixEngineSizesAt60Hz)
{
    IDirect3D9* d3d = d3d9_create_null();
    const uint32_t sizes[6][2] = {{640, 480},  {800, 600},   {1024, 768},
                                  {1152, 864}, {1280, 1024}, {1600, 1200}};
    for (D3DFORMAT fmt : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        // Six modes per display format. The loop then reads indexes 0 to 5 in the table's order,
        // and index 6, the first past the end, must be refused.
        ASSERT_EQ(d3d->GetAdapterModeCount(0, fmt), 6u);
        for (uint32_t i = 0; i < 6; ++i) {
            D3DDISPLAYMODE m{};
            ASSERT_EQ(d3d->EnumAdapterModes(0, fmt, i, &m), D3D_OK);
            EXPECT_EQ(m.Width, sizes[i][0]);
            EXPECT_EQ(m.Height, sizes[i][1]);
            EXPECT_EQ(m.RefreshRate, 60u);
            EXPECT_EQ(m.Format, fmt);
        }
        D3DDISPLAYMODE m{};
        EXPECT_EQ(d3d->EnumAdapterModes(0, fmt, 6, &m), D3DERR_INVALIDCALL);
    }
    for (D3DFORMAT fmt : {D3DFMT_A8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5})
        EXPECT_EQ(d3d->GetAdapterModeCount(0, fmt), 0u);
    // Adapter 0 is the sole one, so adapter 1 has no modes, a count of zero and not an error.
    EXPECT_EQ(d3d->GetAdapterModeCount(1, D3DFMT_X8R8G8B8), 0u);
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    d3d->Release();
}

TEST(NullAdapter, ChecksAcceptTheFormatsTheEngineLooksFor)
{
    IDirect3D9* d3d = d3d9_create_null();
    const D3DFORMAT x8 = D3DFMT_X8R8G8B8;
    // Each row asks whether a format may be used in one way on an X8R8G8B8 display. G16R16F passes
    // as a render-target texture and fails once filtering is asked for too, while A8R8G8B8 passes
    // both; the 24-bit format fails as target and as texture.
    struct Case
    {
        uint32_t usage;
        D3DRESOURCETYPE type;
        D3DFORMAT fmt;
        bool ok;
    } cases[] = {
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8, true},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8, true},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_R5G6B5, true},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_R8G8B8, false},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, true},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, true},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24X4S4, false},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D32, false},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT5, true},
        {0, D3DRTYPE_TEXTURE, D3DFMT_R8G8B8, false},
        {0, D3DRTYPE_TEXTURE, D3DFMT_P8, false},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A16B16G16R16F, true},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A32B32G32R32F, true},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_G16R16F, true},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_G32R32F, true},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_G16R16, true},
        {D3DUSAGE_RENDERTARGET | D3DUSAGE_QUERY_FILTER, D3DRTYPE_TEXTURE, D3DFMT_G16R16F, false},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A16B16G16R16F, false},
        {D3DUSAGE_RENDERTARGET | D3DUSAGE_QUERY_FILTER, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, true},
        {0, D3DRTYPE_CUBETEXTURE, D3DFMT_X8R8G8B8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usage << " " << c.type << " " << c.fmt);
        EXPECT_EQ(SUCCEEDED(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, x8, c.usage, c.type, c.fmt)),
                  c.ok);
    }
    // On an X8R8G8B8 display the back buffer may add alpha, but may not be a 16-bit format. The
    // last check shows that the reference device type is not offered.
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, x8, D3DFMT_A8R8G8B8, false), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, x8, D3DFMT_R5G6B5, false),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_REF, x8, x8, true), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, x8, x8, D3DFMT_D24S8), D3D_OK);
    EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, x8, x8, D3DFMT_D32),
              D3DERR_NOTAVAILABLE);
    // Starting from 7 makes sure that the refused multisample query really writes its zero.
    uint32_t levels = 7;
    EXPECT_TRUE(FAILED(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, x8, true,
                                                       D3DMULTISAMPLE_NONMASKABLE, &levels)));
    EXPECT_EQ(levels, 0u);
    d3d->Release();
}

TEST(NullAdapter, ReportsFixedFunctionCapsAndShaders20)
{
    IDirect3D9* d3d = d3d9_create_null();
    D3DCAPS9 c{};
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &c), D3D_OK);
    EXPECT_EQ(c.VertexShaderVersion, D3DVS_VERSION(2, 0));
    // These limits agree with what the device enforces further down: 256 vertex constants, eight
    // texture stages, of which index 8 is refused, and six clip planes, of which index 5 is the
    // last.
    EXPECT_EQ(c.MaxVertexShaderConst, 256u);
    EXPECT_EQ(c.PixelShaderVersion, D3DPS_VERSION(2, 0));
    EXPECT_EQ(c.MaxSimultaneousTextures, 8u);
    EXPECT_EQ(c.MaxTextureBlendStages, 8u);
    EXPECT_EQ(c.MaxUserClipPlanes, 6u);
    EXPECT_TRUE(c.TextureOpCaps & D3DTEXOPCAPS_DOTPRODUCT3);
    EXPECT_TRUE(c.TextureOpCaps & D3DTEXOPCAPS_ADDSIGNED);
    EXPECT_FALSE(c.TextureOpCaps & D3DTEXOPCAPS_BUMPENVMAP);
    EXPECT_TRUE(c.TextureCaps & D3DPTEXTURECAPS_CUBEMAP);
    EXPECT_TRUE(c.RasterCaps & D3DPRASTERCAPS_DITHER);
    EXPECT_TRUE(c.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    d3d->Release();
}

TEST(NullAdapter, CreateDeviceLowersTooManyBackBuffersForTheRetry)
{
    IDirect3D9* d3d = d3d9_create_null();
    IDirect3DDevice9* dev = nullptr;
    D3DPRESENT_PARAMETERS pp = windowed_pp();
    // Four back buffers are one too many. The refused call writes the count it can do, 3, into the
    // same structure, so a caller can pass the structure again unchanged and succeed.
    pp.BackBufferCount = 4;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &pp, &dev),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(dev, nullptr);
    EXPECT_EQ(pp.BackBufferCount, 3u);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &pp, &dev),
              D3D_OK);
    D3DDEVICE_CREATION_PARAMETERS cp{};
    ASSERT_EQ(dev->GetCreationParameters(&cp), D3D_OK);
    EXPECT_EQ(cp.BehaviorFlags, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    EXPECT_EQ(cp.DeviceType, D3DDEVTYPE_HAL);
    dev->Release();

    // Full screen only in listed modes; exactly one kind of vertex processing.
    D3DPRESENT_PARAMETERS fs = windowed_pp(1920, 1080);
    fs.Windowed = false;
    // Flag 0x40 is hardware vertex processing, so the refusal comes from 1920x1080, which is not
    // among the six listed modes.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x40, &fs, &dev), D3DERR_INVALIDCALL);
    fs = windowed_pp(1280, 1024);
    fs.Windowed = false;
    fs.FullScreen_RefreshRateInHz = 60;
    // 0x60 joins software (0x20) and hardware (0x40) processing. The mode itself is a listed one,
    // as the next call with 0x40 alone proves.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x60, &fs, &dev), D3DERR_INVALIDCALL);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x40, &fs, &dev), D3D_OK);
    D3DDISPLAYMODE m{};
    // A full-screen device reports its own mode as the display mode, here the 1280x1024 it was
    // created with.
    ASSERT_EQ(dev->GetDisplayMode(0, &m), D3D_OK);
    EXPECT_EQ(m.Width, 1280u);
    EXPECT_EQ(m.Height, 1024u);
    EXPECT_EQ(dev->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
}

// --- States

TEST_F(NullDeviceTest, RenderStatesReadBackTheDeviceDefaults)
{
    // The depth test is on in this table because the fixture's device has an automatic depth
    // buffer; without one the default is off, as a later test checks.
    struct Case
    {
        D3DRENDERSTATETYPE rs;
        uint32_t value;
    } cases[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ZWRITEENABLE, 1},
        {D3DRS_LIGHTING, 1},
        {D3DRS_COLORVERTEX, 1},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
        {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_LOCALVIEWER, 1},
        {D3DRS_SPECULARENABLE, 0},
        {D3DRS_NORMALIZENORMALS, 0},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
        {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
        {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_FOGENABLE, 0},
        {D3DRS_FOGSTART, fbits(0.0f)},
        {D3DRS_FOGEND, fbits(1.0f)},
        {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
        {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
        {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILMASK, 0xFFFFFFFFu},
        {D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu},
        {D3DRS_CLIPPLANEENABLE, 0},
        {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
        {D3DRS_DEPTHBIAS, 0},
        {D3DRS_POINTSIZE, fbits(1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rs);
        // No state in the table has this default, so a call that succeeds without writing its
        // output is caught.
        uint32_t v = 12345;
        ASSERT_EQ(dev->GetRenderState(c.rs, &v), D3D_OK);
        EXPECT_EQ(v, c.value);
    }
}

TEST_F(NullDeviceTest, StageAndSamplerStatesReadBackTheDeviceDefaults)
{
    for (uint32_t s = 0; s < 8; ++s) {
        SCOPED_TRACE(s);
        uint32_t v = 0;
        dev->GetTextureStageState(s, D3DTSS_COLOROP, &v);
        // Stage 0 alone starts active, taking the colour as texture times current and the alpha
        // from its first argument. The other seven are disabled, which ends the chain after the
        // first.
        EXPECT_EQ(v, s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
        dev->GetTextureStageState(s, D3DTSS_ALPHAOP, &v);
        EXPECT_EQ(v, s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE);
        dev->GetTextureStageState(s, D3DTSS_COLORARG1, &v);
        EXPECT_EQ(v, D3DTA_TEXTURE);
        dev->GetTextureStageState(s, D3DTSS_COLORARG2, &v);
        EXPECT_EQ(v, D3DTA_CURRENT);
        dev->GetTextureStageState(s, D3DTSS_TEXCOORDINDEX, &v);
        // The coordinate set defaults to the stage's own number, so stage 3 reads set 3 and not
        // set 0.
        EXPECT_EQ(v, s);
        dev->GetTextureStageState(s, D3DTSS_TEXTURETRANSFORMFLAGS, &v);
        EXPECT_EQ(v, D3DTTFF_DISABLE);
        dev->GetTextureStageState(s, D3DTSS_RESULTARG, &v);
        EXPECT_EQ(v, D3DTA_CURRENT);
        dev->GetSamplerState(s, D3DSAMP_ADDRESSU, &v);
        EXPECT_EQ(v, D3DTADDRESS_WRAP);
        dev->GetSamplerState(s, D3DSAMP_MAGFILTER, &v);
        EXPECT_EQ(v, D3DTEXF_POINT);
        dev->GetSamplerState(s, D3DSAMP_MIPFILTER, &v);
        EXPECT_EQ(v, D3DTEXF_NONE);
        dev->GetSamplerState(s, D3DSAMP_MAXANISOTROPY, &v);
        EXPECT_EQ(v, 1u);
    }
    uint32_t v = 0;
    // The first index past each range: stage 8 after 0 to 7, sampler 16 after 0 to 15, and a
    // render state number above the known ones.
    EXPECT_EQ(dev->GetTextureStageState(8, D3DTSS_COLOROP, &v), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->SetSamplerState(16, D3DSAMP_ADDRESSU, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->SetRenderState(D3DRENDERSTATETYPE(210), 1), D3DERR_INVALIDCALL);
}

TEST_F(NullDeviceTest, NoAutomaticDepthBufferMeansDepthTestOff)
{
    D3DPRESENT_PARAMETERS pp = windowed_pp();
    pp.EnableAutoDepthStencil = false;
    IDirect3DDevice9* d2 = nullptr;
    // A second device is made from the same Direct3D object while the fixture's own is still
    // alive.
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x40, &pp, &d2), D3D_OK);
    uint32_t v = 1;
    d2->GetRenderState(D3DRS_ZENABLE, &v);
    EXPECT_EQ(v, D3DZB_FALSE);
    // The pointer starts as a non-null dummy that is not dereferenced, so the null below must have
    // been written by the failing call.
    IDirect3DSurface9* ds = reinterpret_cast<IDirect3DSurface9*>(1);
    EXPECT_EQ(d2->GetDepthStencilSurface(&ds), D3DERR_NOTFOUND);
    EXPECT_EQ(ds, nullptr);
    EXPECT_EQ(d2->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(d2->Release(), 0u);
}

TEST_F(NullDeviceTest, CountersCountEverySendPerState)
{
    // The same value is sent twice on purpose. The device counts both, so the counters can reveal
    // redundant state changes in the code that drives it.
    dev->SetRenderState(D3DRS_ALPHAREF, 128);
    dev->SetRenderState(D3DRS_ALPHAREF, 128);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    dev->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_ADD);
    dev->SetSamplerState(3, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    dev->SetSamplerState(3, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    EXPECT_EQ(stats->render_state_sets[D3DRS_ALPHAREF], 2u);
    EXPECT_EQ(stats->render_state_sets[D3DRS_CULLMODE], 1u);
    // The total covers render states alone: two for ALPHAREF and one for CULLMODE. Sampler states
    // have a total of their own.
    EXPECT_EQ(stats->render_state_sends, 3u);
    EXPECT_EQ(stats->stage_state_sets[2][D3DTSS_COLOROP], 1u);
    EXPECT_EQ(stats->stage_state_sets[1][D3DTSS_COLOROP], 0u);
    EXPECT_EQ(stats->sampler_state_sets[3][D3DSAMP_MINFILTER], 2u);
    EXPECT_EQ(stats->sampler_state_sends, 2u);
    uint32_t v = 0;
    dev->GetSamplerState(3, D3DSAMP_MINFILTER, &v);
    EXPECT_EQ(v, D3DTEXF_POINT);
    dev->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, D3DCULL_CW);

    // The counters are cleared in place, so the pointer the test already holds stays good.
    null_device_reset_stats(dev);
    EXPECT_EQ(stats->render_state_sets[D3DRS_ALPHAREF], 0u);
    EXPECT_EQ(stats->render_state_sends, 0u);
    // Reading states sends nothing.
    dev->GetRenderState(D3DRS_ALPHAREF, &v);
    EXPECT_EQ(stats->render_state_sends, 0u);
}

TEST_F(NullDeviceTest, TransformsReadBackIdentityUntilSet)
{
    D3DMATRIX m{};
    ASSERT_EQ(dev->GetTransform(D3DTS_TEXTURE3, &m), D3D_OK);
    EXPECT_EQ(m._11, 1.0f);
    EXPECT_EQ(m._44, 1.0f);
    EXPECT_EQ(m._31, 0.0f);

    // The matrix is filled row by row with 1 to 16, so _32 is 2 * 4 + 1 + 1 = 10 and _43 is 3 * 4
    // + 2 + 1 = 15. A swap of rows and columns would give other numbers.
    D3DMATRIX view{};
    for (int i = 0; i < 16; ++i)
        view.m[i / 4][i % 4] = float(i + 1);
    ASSERT_EQ(dev->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    // Changing the local matrix after it was set proves that the device keeps a copy: the view
    // must still read 10 while the later transforms read 99.
    view._32 = 99.0f;
    ASSERT_EQ(dev->SetTransform(D3DTS_TEXTURE0, &view), D3D_OK);
    ASSERT_EQ(dev->SetTransform(D3DTS_WORLDMATRIX(1), &view), D3D_OK);
    ASSERT_EQ(dev->GetTransform(D3DTS_VIEW, &m), D3D_OK);
    EXPECT_EQ(m._32, 10.0f);
    EXPECT_EQ(m._43, 15.0f);
    ASSERT_EQ(dev->GetTransform(D3DTS_TEXTURE0, &m), D3D_OK);
    EXPECT_EQ(m._32, 99.0f);
    ASSERT_EQ(dev->GetTransform(D3DTS_WORLD1, &m), D3D_OK);
    EXPECT_EQ(m._32, 99.0f);
    // World matrix 0 was not set, so it is still the identity although world matrix 1 was written.
    ASSERT_EQ(dev->GetTransform(D3DTS_WORLD, &m), D3D_OK);
    EXPECT_EQ(m._32, 0.0f);
    EXPECT_EQ(dev->SetTransform(D3DTRANSFORMSTATETYPE(1), &view), D3DERR_INVALIDCALL);
    // Three transforms were accepted. The refused one is not counted.
    EXPECT_EQ(stats->transform_sets, 3u);
}

TEST_F(NullDeviceTest, LightsMaterialsAndClipPlanesReadBack)
{
    D3DLIGHT9 l{};
    l.Type = D3DLIGHT_SPOT;
    l.Range = 50.0f;
    l.Phi = 1.0f;
    EXPECT_EQ(dev->GetLight(3, &l), D3DERR_INVALIDCALL); // never set
    // The refused read above must have left the structure alone, because the spot light filled in
    // earlier is what is stored now.
    ASSERT_EQ(dev->SetLight(3, &l), D3D_OK);
    D3DLIGHT9 back{};
    ASSERT_EQ(dev->GetLight(3, &back), D3D_OK);
    EXPECT_EQ(back.Type, D3DLIGHT_SPOT);
    EXPECT_EQ(back.Range, 50.0f);
    // Starts as true so that the false has to come from the device: setting a light does not
    // switch it on.
    bool on = true;
    ASSERT_EQ(dev->GetLightEnable(3, &on), D3D_OK);
    EXPECT_FALSE(on);
    // Enabling a light never set makes the default one.
    ASSERT_EQ(dev->LightEnable(5, true), D3D_OK);
    ASSERT_EQ(dev->GetLight(5, &back), D3D_OK);
    EXPECT_EQ(back.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(back.Direction.z, 1.0f);
    // Zero is none of the light types, which start at 1, so the light is refused whatever its
    // other fields hold.
    l.Type = D3DLIGHTTYPE(0);
    EXPECT_EQ(dev->SetLight(1, &l), D3DERR_INVALIDCALL);

    D3DMATERIAL9 mat{};
    mat.Power = 32.0f;
    mat.Diffuse = {1, 0.5f, 0.25f, 1};
    ASSERT_EQ(dev->SetMaterial(&mat), D3D_OK);
    D3DMATERIAL9 mb{};
    dev->GetMaterial(&mb);
    EXPECT_EQ(mb.Power, 32.0f);
    EXPECT_EQ(mb.Diffuse.g, 0.5f);

    const float plane[4] = {0, 0, 1, -2};
    float pb[4] = {};
    // Index 5 is the last of the six planes the caps report, and index 6 just below is refused.
    ASSERT_EQ(dev->SetClipPlane(5, plane), D3D_OK);
    ASSERT_EQ(dev->GetClipPlane(5, pb), D3D_OK);
    EXPECT_EQ(pb[3], -2.0f);
    EXPECT_EQ(dev->SetClipPlane(6, plane), D3DERR_INVALIDCALL);
}

// --- Buffers and draws

TEST_F(NullDeviceTest, BufferLockRoundTripAndLastLock)
{
    // 100 vertices of 24 bytes make the 2400 bytes checked below.
    IDirect3DVertexBuffer9* vb = make_vb(100);
    D3DVERTEXBUFFER_DESC d{};
    ASSERT_EQ(vb->GetDesc(&d), D3D_OK);
    EXPECT_EQ(d.Size, 2400u);
    EXPECT_EQ(d.Format, D3DFMT_VERTEXDATA);
    EXPECT_EQ(d.Usage, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
    EXPECT_EQ(d.FVF, 0x142u);

    void* p = nullptr;
    // Offset 240 and 48 bytes are vertices 10 and 11. The record kept by the device must show
    // these very numbers and the flag, so tests can check how a caller streams into a buffer.
    ASSERT_EQ(vb->Lock(240, 48, &p, D3DLOCK_NOOVERWRITE), D3D_OK);
    std::memset(p, 0xAB, 48);
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    NullLockRecord rec{};
    ASSERT_TRUE(null_buffer_last_lock(vb, &rec));
    EXPECT_EQ(rec.offset, 240u);
    EXPECT_EQ(rec.size, 48u);
    EXPECT_EQ(rec.flags, D3DLOCK_NOOVERWRITE);

    // The second lock maps the whole buffer. The bytes just before and just after the written
    // range, 239 and 288, must still be zero, which also shows that a new buffer starts zeroed.
    ASSERT_EQ(vb->Lock(0, 0, &p, D3DLOCK_READONLY), D3D_OK);
    const auto* b = static_cast<const uint8_t*>(p);
    EXPECT_EQ(b[239], 0);
    EXPECT_EQ(b[240], 0xAB);
    EXPECT_EQ(b[287], 0xAB);
    EXPECT_EQ(b[288], 0);
    ASSERT_EQ(vb->Unlock(), D3D_OK);

    // A second unlock without a lock is an error.
    EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
    // The range starts inside the buffer but runs to 2376 + 48 = 2424, past 2400. The failed lock
    // must also clear the pointer, which still held the address from the earlier lock.
    EXPECT_EQ(vb->Lock(2400 - 24, 48, &p, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(vb->Lock(2401, 0, &p, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(vb->Release(), 0u);

    IDirect3DIndexBuffer9* ib = nullptr;
    // An index buffer takes index formats, so a colour format is refused.
    EXPECT_EQ(dev->CreateIndexBuffer(64, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &ib, nullptr),
              D3DERR_INVALIDCALL);
    IDirect3DVertexBuffer9* small = nullptr;
    EXPECT_EQ(dev->CreateVertexBuffer(20, 0, 0x142, D3DPOOL_MANAGED, &small, nullptr),
              D3DERR_INVALIDCALL); // less than one vertex
}

TEST_F(NullDeviceTest, IndexedDrawsAreRefusedExactlyWhenAnIndexLeavesTheVertices)
{
    // Random index buffers of both sizes, random base vertices, starts and
    // counts, drawn many times each so that the device comes to know the
    // buffer's highest index, and rewritten in between: every answer is
    // what walking the draw's own indices gives.
    TestRandom rnd(4903);
    constexpr uint32_t vertices = 40;
    IDirect3DVertexBuffer9* vb = make_vb(vertices);
    dev->SetFVF(0x142);
    dev->SetStreamSource(0, vb, 0, 24);
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "32-bit" : "16-bit");
        // Sixty indices are twenty triangles, and the same checks run with two-byte and four-byte
        // indices.
        const uint32_t count = 60, size = wide ? 4 : 2;
        IDirect3DIndexBuffer9* ib = nullptr;
        ASSERT_EQ(dev->CreateIndexBuffer(count * size, D3DUSAGE_WRITEONLY,
                                         wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                         &ib, nullptr),
                  D3D_OK);
        dev->SetIndices(ib);
        std::vector<uint32_t> idx(count);
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(round);
            // Every other round all inside, the base deciding; the others
            // now and then an index past the vertices.
            for (uint32_t& v : idx) {
                // Indices below 36 leave room for a base of up to 4, as 35 + 4 = 39 is the last
                // vertex. A larger base may go over the end, and a negative one may take a small
                // index below zero. In the odd rounds about one index in eight may itself lie past
                // vertex 39.
                v = round % 2 == 0      ? rnd.below(vertices - 4)
                    : rnd.below(8) == 0 ? uint32_t(rnd.range(0, int32_t(vertices) + 8))
                                        : rnd.below(vertices);
            }
            void* p = nullptr;
            ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
            for (uint32_t i = 0; i < count; ++i) {
                // Copies the low bytes of the value, which is right on a little-endian machine;
                // the values are small enough to fit in 16 bits.
                std::memcpy(static_cast<uint8_t*>(p) + i * size, &idx[i], size);
            }
            ASSERT_EQ(ib->Unlock(), D3D_OK);
            for (int draw = 0; draw < 40; ++draw) {
                const int32_t base = rnd.range(-2, 6);
                const uint32_t primitives = uint32_t(rnd.range(1, 4));
                // The start is a multiple of three, chosen so that the draw stays inside the index
                // buffer: four triangles start at 48 at the latest and end at 60. A refusal can
                // therefore come from the vertices alone.
                const uint32_t start = 3 * rnd.below(count / 3 - primitives + 1);
                bool inside = true;
                for (uint32_t i = start; i < start + 3 * primitives; ++i) {
                    // The sum is signed and 64 bits wide, so base -2 with index 1 gives -1 and not
                    // a huge unsigned number.
                    const int64_t v = int64_t(base) + idx[i];
                    inside = inside && v >= 0 && v < int64_t(vertices);
                }
                // The counter is read before the call so that each draw is checked by itself: a
                // refusal adds exactly one and an accepted draw adds nothing.
                const uint32_t errors = stats->draw_errors;
                EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, base, 0, vertices, start,
                                                    primitives),
                          inside ? D3D_OK : D3DERR_INVALIDCALL)
                    << "base " << base << " start " << start;
                EXPECT_EQ(stats->draw_errors, errors + (inside ? 0u : 1u));
            }
        }
        // Unbinding comes first because the device holds a reference to its index buffer; the
        // release after it then gives up the last one.
        dev->SetIndices(nullptr);
        ib->Release();
    }
    ASSERT_EQ(dev->EndScene(), D3D_OK);
    dev->SetStreamSource(0, nullptr, 0, 0);
    vb->Release();
}

TEST_F(NullDeviceTest, DrawsAreCountedAndCheckedAgainstTheBuffers)
{
    IDirect3DVertexBuffer9* vb = make_vb(6);
    // Three triangles. The last one reaches vertex 5, which is the end of the six-vertex buffer as
    // long as the base is 0.
    IDirect3DIndexBuffer9* ib = make_ib({0, 1, 2, 2, 1, 3, 0, 1, 5});
    dev->SetFVF(0x142);
    dev->SetStreamSource(0, vb, 0, 24);
    dev->SetIndices(ib);

    // Outside a scene nothing draws.
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    // Vertices 3 to 5, the last full triangle. The strip after it takes 4 + 2 = 6 vertices for its
    // four triangles, which is also just the whole buffer.
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 3, 1), D3D_OK);
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 4), D3D_OK);
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 4, 1), D3DERR_INVALIDCALL); // 4..6
    // Two triangles use the first six indices, whose highest is 3, so four vertices are enough.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(stats->last_draw.primitive_count, 2u);
    EXPECT_TRUE(stats->last_draw.indexed);
    EXPECT_EQ(stats->last_draw.num_vertices, 4u);
    // Base vertex 2 takes index 3 to vertex 5, the last one.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 2, 0, 4, 3, 1), D3D_OK);
    EXPECT_EQ(stats->last_draw.base_vertex, 2);
    EXPECT_EQ(stats->last_draw.start, 3u);
    // Index 5 with base 1 reaches past the buffer; indices past the index buffer.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 6, 6, 1), D3DERR_INVALIDCALL);
    // Two triangles from index 6 would need twelve indices, and the buffer has nine.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 6, 2), D3DERR_INVALIDCALL);

    // A locked buffer does not draw.
    void* p = nullptr;
    // The lock is left open over the draw, and the refusal is counted as a draw error like the
    // others.
    ASSERT_EQ(vb->Lock(0, 0, &p, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    vb->Unlock();
    ASSERT_EQ(dev->EndScene(), D3D_OK);

    // The four accepted draws have 1, 4, 2 and 1 primitives. The five errors are the draw outside
    // the scene, the one past the vertex buffer, the two bad indexed draws and the one from the
    // locked buffer.
    EXPECT_EQ(stats->draw_calls, 4u);
    EXPECT_EQ(stats->primitives, 1u + 4u + 2u + 1u);
    EXPECT_EQ(stats->draw_errors, 5u);
    EXPECT_EQ(stats->scenes, 1u);
    EXPECT_EQ(dev->EndScene(), D3DERR_INVALIDCALL);

    // The device holds its bindings; the buffers go when unbound.
    EXPECT_EQ(vb->Release(), 1u);
    EXPECT_EQ(ib->Release(), 1u);
    EXPECT_EQ(null_device_live_default_resources(dev), 2u);
    dev->SetStreamSource(0, nullptr, 0, 0);
    dev->SetIndices(nullptr);
    EXPECT_EQ(null_device_live_default_resources(dev), 0u);
}

// --- Textures and surfaces

TEST_F(NullDeviceTest, TextureLevelsHaveTheirSizesAndPitches)
{
    // The levels run until both sides are 1. The shorter side stays at 1 on the way, so 64x16 has
    // seven levels: 64, 32, 16, 8, 4, 2 and 1 wide. In DXT formats the 1x1 level still has the
    // pitch of a whole block, 8 or 16 bytes.
    struct Case
    {
        D3DFORMAT fmt;
        uint32_t w, h;
        uint32_t levels;
        int32_t pitch0;
        int32_t pitch_last;
    } cases[] = {
        {D3DFMT_A8R8G8B8, 64, 16, 7, 256, 4}, {D3DFMT_R5G6B5, 32, 32, 6, 64, 2},
        {D3DFMT_A8, 8, 2, 4, 8, 1},           {D3DFMT_DXT1, 16, 16, 5, 32, 8},
        {D3DFMT_DXT5, 16, 4, 5, 64, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fmt);
        IDirect3DTexture9* t = nullptr;
        // Level count 0 asks for the full chain.
        ASSERT_EQ(dev->CreateTexture(c.w, c.h, 0, 0, c.fmt, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        ASSERT_EQ(t->GetLevelCount(), c.levels);
        D3DSURFACE_DESC d{};
        ASSERT_EQ(t->GetLevelDesc(c.levels - 1, &d), D3D_OK);
        EXPECT_EQ(d.Width, 1u);
        EXPECT_EQ(d.Height, 1u);
        EXPECT_EQ(d.Format, c.fmt);
        EXPECT_EQ(d.Pool, D3DPOOL_MANAGED);
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(lr.Pitch, c.pitch0);
        EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL); // already locked
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
        ASSERT_EQ(t->LockRect(c.levels - 1, &lr, nullptr, 0), D3D_OK);
        EXPECT_EQ(lr.Pitch, c.pitch_last);
        ASSERT_EQ(t->UnlockRect(c.levels - 1), D3D_OK);
        // Levels are numbered from 0, so the count itself is the first index refused.
        EXPECT_EQ(t->GetLevelDesc(c.levels, &d), D3DERR_INVALIDCALL);
        EXPECT_EQ(t->Release(), 0u);
    }
}

TEST_F(NullDeviceTest, TextureTexelsPersistAndSubRectanglesOffset)
{
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(dev->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    D3DLOCKED_RECT lr{};
    const RECT r{2, 3, 4, 5};
    // With a rectangle the returned pointer is at its top left texel, here column 2 of row 3. The
    // pitch stays that of the whole level.
    ASSERT_EQ(t->LockRect(0, &lr, &r, 0), D3D_OK);
    *static_cast<uint32_t*>(lr.pBits) = 0x80FF2010u;
    t->UnlockRect(0);
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Finds the same texel from the start of the level: three rows down, then two texels of four
    // bytes.
    const auto* row = static_cast<const uint8_t*>(lr.pBits) + 3 * lr.Pitch;
    uint32_t v = 0;
    std::memcpy(&v, row + 2 * 4, 4);
    EXPECT_EQ(v, 0x80FF2010u);
    t->UnlockRect(0);
    // The right side 9 lies past the width of 8, so the lock is refused and not cut to fit.
    const RECT outside{6, 6, 9, 8};
    EXPECT_EQ(t->LockRect(0, &lr, &outside, 0), D3DERR_INVALIDCALL);

    // Levels of a texture count as the texture.
    IDirect3DSurface9* s = nullptr;
    ASSERT_EQ(t->GetSurfaceLevel(0, &s), D3D_OK);
    // The level shares the texture's count: the texture's own reference, the one for the level and
    // this extra one make three.
    EXPECT_EQ(t->AddRef(), 3u);
    EXPECT_EQ(t->Release(), 2u);
    IDirect3DTexture9* c = nullptr;
    // The container is the texture itself, returned with a reference of its own that has to be
    // given back.
    ASSERT_EQ(s->GetContainer(IID_IDirect3DTexture9, reinterpret_cast<void**>(&c)), D3D_OK);
    EXPECT_EQ(c, t);
    c->Release();
    IDirect3DBaseTexture9* base = nullptr;
    ASSERT_EQ(t->QueryInterface(IID_IDirect3DBaseTexture9, reinterpret_cast<void**>(&base)),
              D3D_OK);
    EXPECT_EQ(base->GetLevelCount(), 1u);
    EXPECT_EQ(t->QueryInterface(IID_IDirect3DCubeTexture9, reinterpret_cast<void**>(&c)),
              E_NOINTERFACE);
    base->Release();
    // Releasing the level lowers the shared count to 1, which leaves the texture's own reference.
    EXPECT_EQ(s->Release(), 1u);
    EXPECT_EQ(t->Release(), 0u);
}

TEST_F(NullDeviceTest, TextureCreationRefusesWhatADeviceRefuses)
{
    IDirect3DTexture9* t = nullptr;
    // Render targets only in the default pool; no 24-bit or palettised textures.
    EXPECT_EQ(dev->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                 &t, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->CreateTexture(64, 64, 1, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->CreateTexture(64, 64, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->CreateTexture(64, 64, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL); // more levels than the chain
    EXPECT_EQ(dev->CreateTexture(0, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    // A side of 8192 is above the largest the device takes. The D3DX helper would reduce such a
    // size, while the device itself refuses it.
    EXPECT_EQ(dev->CreateTexture(8192, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    // None of the refused calls may leave a pointer behind.
    EXPECT_EQ(t, nullptr);
    // Scratch memory takes them.
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, D3DFMT_R8G8B8, D3DPOOL_SCRATCH, &t, nullptr), D3D_OK);
    t->Release();

    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(dev->CreateCubeTexture(16, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr),
              D3D_OK);
    EXPECT_EQ(cube->GetLevelCount(), 5u);
    D3DLOCKED_RECT lr{};
    // Level 1 of a 16-texel cube is 8 wide, so its pitch is 8 * 4 = 32. The six faces are numbered
    // 0 to 5, which makes face 6 invalid.
    ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 1, &lr, nullptr, 0), D3D_OK);
    EXPECT_EQ(lr.Pitch, 32);
    cube->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 1);
    EXPECT_EQ(cube->LockRect(D3DCUBEMAP_FACES(6), 0, &lr, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(cube->Release(), 0u);
}

// A clear of an odd rectangle fills each of its texels with the colour in
// the target's format and leaves every texel outside it, in every format
// the device converts; a depth clear of a 16-bit buffer likewise.
TEST_F(NullDeviceTest, AClearFillsItsRectangleInTheTargetsFormatAndNothingElse)
{
    const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8,
                                 D3DFMT_R5G6B5,   D3DFMT_A4R4G4B4, D3DFMT_A8};
    const D3DRECT part{3, 1, 12, 5}; // 9 texels wide: the copies do not come out even
    // The four channels have different values, so an exchange of two channels changes the bytes.
    constexpr uint32_t colour = 0x80C04020u;
    // The colour part works without a depth buffer. A depth surface is bound again for the last
    // part of the test.
    ASSERT_EQ(dev->SetDepthStencilSurface(nullptr), D3D_OK);
    int cleared = 0;
    for (D3DFORMAT f : formats) {
        SCOPED_TRACE(testing::Message() << "format " << f);
        IDirect3DSurface9* rt = nullptr;
        // A format that the device does not take as a target is skipped. The count checked after
        // the loop keeps the test from passing when nearly all are skipped.
        if (dev->CreateRenderTarget(16, 8, f, D3DMULTISAMPLE_NONE, 0, true, &rt, nullptr) != D3D_OK)
            continue;
        ASSERT_EQ(dev->SetRenderTarget(0, rt), D3D_OK);
        ASSERT_EQ(dev->Clear(1, &part, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK);
        uint8_t want[16] = {};
        // The expected bytes come from the device's own colour conversion, so this compares the
        // fill with the conversion and does not test the conversion itself.
        d3d9_write_argb(f, want, colour);
        const uint32_t bpp = d3d9_texel_bytes(f);
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(rt->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        const uint8_t zero[16] = {};
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                // The right and bottom edges are outside the rectangle: columns 3 to 11 and rows 1
                // to 4 are filled.
                const bool inside = x >= part.x1 && x < part.x2 && y >= part.y1 && y < part.y2;
                const uint8_t* t = static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * bpp;
                EXPECT_EQ(std::memcmp(t, inside ? want : zero, bpp), 0) << x << "," << y;
            }
        rt->UnlockRect();
        ++cleared;
        // The back buffer is bound again so that the device lets go of the target, which the
        // release below then frees.
        IDirect3DSurface9* bb = nullptr;
        dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb);
        dev->SetRenderTarget(0, bb);
        bb->Release();
        rt->Release();
    }
    EXPECT_GE(cleared, 3) << "the device made too few of the targets";

    IDirect3DSurface9* d16 = nullptr;
    // The size equals that of the back buffer, which is the colour target again by now.
    ASSERT_EQ(dev->CreateDepthStencilSurface(1024, 768, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, true,
                                             &d16, nullptr),
              D3D_OK);
    ASSERT_EQ(dev->SetDepthStencilSurface(d16), D3D_OK);
    const D3DRECT strip{5, 2, 14, 3};
    ASSERT_EQ(dev->Clear(1, &strip, D3DCLEAR_ZBUFFER, 0, 0.25f, 0), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(d16->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (int32_t x = 0; x < 16; ++x) {
        uint16_t z = 0;
        std::memcpy(&z, static_cast<uint8_t*>(lr.pBits) + 2 * lr.Pitch + x * 2, 2);
        // 0.25 * 65535 is 16383.75, which rounds to 16384. Columns 5 to 13 have it, and the rest
        // of the row keeps the zero of a new surface.
        EXPECT_EQ(z, x >= 5 && x < 14 ? 16384 : 0) << x;
    }
    d16->UnlockRect();
    d16->Release();
}

TEST_F(NullDeviceTest, DepthClearsSetTheirBitsInTheirRectangleAndKeepTheOthers)
{
    // The device's own D24S8 buffer: the depth in the high 24 bits, the
    // stencil in the low 8; each clear below is checked texel by texel in
    // the top-left corner against what every clear so far set.
    IDirect3DSurface9* ds = nullptr;
    ASSERT_EQ(dev->GetDepthStencilSurface(&ds), D3D_OK);
    constexpr int32_t w = 16, h = 8;
    uint32_t want[h][w] = {};
    // The rows overlap on purpose, and some carry values that must be ignored: stencil 0x55 in a
    // depth clear, depth 0 in a stencil clear. Stencil 0x17F keeps its low eight bits, 0x7F, and
    // depths 2 and -1 are clamped to 1 and 0.
    const struct
    {
        D3DRECT rect;
        uint32_t flags;
        float z;
        uint32_t stencil;
    } clears[] = {
        {{0, 0, 1024, 768}, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0.25f, 0x11},
        {{2, 1, 9, 4}, D3DCLEAR_ZBUFFER, 1.0f, 0x55},
        {{4, 2, 12, 6}, D3DCLEAR_STENCIL, 0.0f, 0x17F},
        {{1, 5, 3, 8}, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 2.0f, 0x02},
        {{6, 0, 7, 1}, D3DCLEAR_ZBUFFER, -1.0f, 0},
    };
    for (const auto& c : clears) {
        ASSERT_EQ(dev->Clear(1, &c.rect, c.flags, 0, c.z, c.stencil), D3D_OK);
        // Computed in double and rounded: 0.25 gives 4194304, or 0x400000, so after the first
        // clear a texel is 0x40000011. At column 4, row 2 the next two clears turn it into
        // 0xFFFFFF11 and then 0xFFFFFF7F.
        const uint32_t depth =
            uint32_t(std::lround(double(std::clamp(c.z, 0.0f, 1.0f)) * 16777215.0)) << 8;
        // The model covers the 16x8 corner alone, so the full-size first rectangle is cut down to
        // it.
        for (int32_t y = c.rect.y1; y < std::min(c.rect.y2, h); ++y)
            for (int32_t x = c.rect.x1; x < std::min(c.rect.x2, w); ++x) {
                if (c.flags & D3DCLEAR_ZBUFFER)
                    want[y][x] = depth | (want[y][x] & 0xFF);
                if (c.flags & D3DCLEAR_STENCIL)
                    want[y][x] = (want[y][x] & 0xFFFFFF00u) | (c.stencil & 0xFF);
            }
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(ds->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                uint32_t v = 0;
                std::memcpy(&v, static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, 4);
                EXPECT_EQ(v, want[y][x]) << "clear " << (&c - clears) << " at " << x << "," << y;
            }
        ds->UnlockRect();
    }
    ds->Release();
}

TEST_F(NullDeviceTest, RenderTargetsBindAndClearsFillThem)
{
    IDirect3DSurface9* bb = nullptr;
    ASSERT_EQ(dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
    IDirect3DSurface9* rt = nullptr;
    ASSERT_EQ(dev->GetRenderTarget(0, &rt), D3D_OK);
    // A new device has its back buffer bound as target 0. Both getters return a reference, so both
    // have to be released.
    EXPECT_EQ(rt, bb);
    rt->Release();
    D3DSURFACE_DESC d{};
    bb->GetDesc(&d);
    EXPECT_EQ(d.Width, 1024u);
    EXPECT_EQ(d.Format, D3DFMT_X8R8G8B8);
    IDirect3DSurface9* ds = nullptr;
    ASSERT_EQ(dev->GetDepthStencilSurface(&ds), D3D_OK);
    ds->GetDesc(&d);
    EXPECT_EQ(d.Format, D3DFMT_D24S8);

    // A render-target texture with no depth buffer: a target clear only.
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(64, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                 &tex, nullptr),
              D3D_OK);
    IDirect3DSurface9* level = nullptr;
    tex->GetSurfaceLevel(0, &level);
    ASSERT_EQ(dev->SetRenderTarget(0, level), D3D_OK);
    ASSERT_EQ(dev->SetDepthStencilSurface(nullptr), D3D_OK);
    D3DVIEWPORT9 vp{};
    // Binding a target sets the viewport to the size of that target, without a call to set it.
    dev->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 64u);
    EXPECT_EQ(vp.Height, 32u);
    // One bad part refuses the whole call: the colour could be cleared, but there is no depth
    // buffer bound.
    EXPECT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0),
              D3DERR_INVALIDCALL);
    const D3DRECT part{0, 0, 8, 4};
    ASSERT_EQ(dev->Clear(1, &part, D3DCLEAR_TARGET, 0x11223344u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(stats->last_clear.render_target, level);
    EXPECT_EQ(stats->last_clear.depth_stencil, nullptr);
    EXPECT_EQ(stats->last_clear.color, 0x11223344u);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(level->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t px[2] = {};
    // The two texels read are the last one inside the 8x4 rectangle, at column 7 of row 3, and the
    // first of the row below it.
    std::memcpy(&px[0], static_cast<uint8_t*>(lr.pBits) + 3 * lr.Pitch + 7 * 4, 4);
    std::memcpy(&px[1], static_cast<uint8_t*>(lr.pBits) + 4 * lr.Pitch, 4);
    EXPECT_EQ(px[0], 0x11223344u);
    EXPECT_EQ(px[1], 0u);
    level->UnlockRect();

    // Only render targets and depth buffers bind as such.
    IDirect3DTexture9* plain = nullptr;
    dev->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &plain, nullptr);
    IDirect3DSurface9* pl = nullptr;
    plain->GetSurfaceLevel(0, &pl);
    // This level belongs to an ordinary managed texture, so it can be neither a target nor a depth
    // buffer. Slot 0 must also keep a target, and slot 1 is not available at all.
    EXPECT_EQ(dev->SetRenderTarget(0, pl), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->SetDepthStencilSurface(pl), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->SetRenderTarget(1, level), D3DERR_INVALIDCALL);
    pl->Release();
    plain->Release();

    // A larger depth buffer works with the smaller target.
    IDirect3DSurface9* big = nullptr;
    ASSERT_EQ(dev->CreateDepthStencilSurface(1024, 1024, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, true,
                                             &big, nullptr),
              D3D_OK);
    ASSERT_EQ(dev->SetDepthStencilSurface(big), D3D_OK);
    EXPECT_EQ(dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 0.5f, 0x80), D3D_OK);
    ASSERT_EQ(big->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t z = 0;
    std::memcpy(&z, lr.pBits, 4);
    EXPECT_EQ(z & 0xFF, 0x80u);
    // The depth is in the high 24 bits. 0.5 * 0xFFFFFF ends in a half, so the tolerance of 1
    // accepts either rounding.
    EXPECT_NEAR(double(z >> 8), 0.5 * 0xFFFFFF, 1.0);
    big->UnlockRect();

    // The back buffer and the first depth buffer are bound again before the releases. The device
    // would otherwise still hold the texture's level, and the texture's count could not reach zero
    // below.
    ASSERT_EQ(dev->SetRenderTarget(0, bb), D3D_OK);
    ASSERT_EQ(dev->SetDepthStencilSurface(ds), D3D_OK);
    dev->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 1024u);
    big->Release();
    level->Release();
    EXPECT_EQ(tex->Release(), 0u);
    ds->Release();
    bb->Release();
}

TEST_F(NullDeviceTest, StretchRectScalesAndKeepsMaskAlpha)
{
    IDirect3DTexture9* mask = nullptr;
    IDirect3DTexture9* out = nullptr;
    ASSERT_EQ(dev->CreateTexture(2, 2, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8, D3DPOOL_DEFAULT, &mask,
                                 nullptr),
              D3D_OK);
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                 &out, nullptr),
              D3D_OK);
    IDirect3DSurface9 *ms = nullptr, *os = nullptr;
    mask->GetSurfaceLevel(0, &ms);
    out->GetSurfaceLevel(0, &os);
    ASSERT_EQ(dev->ColorFill(ms, nullptr, 0x00000000u), D3D_OK);
    const RECT one{1, 1, 2, 2};
    // One texel of the 2x2 mask, at column 1 and row 1, gets alpha 0xC0; the other three stay at
    // 0.
    ASSERT_EQ(dev->ColorFill(ms, &one, 0xC0000000u), D3D_OK);
    ASSERT_EQ(dev->StretchRect(ms, nullptr, os, nullptr, D3DTEXF_LINEAR), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(os->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto at = [&](int x, int y) {
        uint32_t v = 0;
        std::memcpy(&v, static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, 4);
        return v;
    };
    // Each source texel becomes a 2x2 block, so the marked one covers columns and rows 2 and 3.
    // The values are exact and show no blending between neighbours, although linear filtering was
    // asked for.
    EXPECT_EQ(at(0, 0) >> 24, 0u);
    EXPECT_EQ(at(2, 2) >> 24, 0xC0u);
    EXPECT_EQ(at(3, 3) >> 24, 0xC0u);
    EXPECT_EQ(at(1, 3) >> 24, 0u);
    os->UnlockRect();
    // Copying a surface onto itself is refused and does not count as a stretch.
    EXPECT_EQ(dev->StretchRect(os, nullptr, os, nullptr, D3DTEXF_NONE), D3DERR_INVALIDCALL);
    EXPECT_EQ(stats->stretch_rects, 1u);
    ms->Release();
    os->Release();
    mask->Release();
    out->Release();
}

// Without pixel work a clear and a copy are still checked, refused and
// counted as with it, but leave every texel as it was; turned on again, the
// next clear fills.
TEST_F(NullDeviceTest, WithoutPixelWorkClearsAndCopiesAreCountedAndLeaveTheTexels)
{
    IDirect3DSurface9 *a = nullptr, *b = nullptr;
    ASSERT_EQ(
        dev->CreateRenderTarget(8, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, true, &a, nullptr),
        D3D_OK);
    ASSERT_EQ(
        dev->CreateRenderTarget(8, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, true, &b, nullptr),
        D3D_OK);
    ASSERT_EQ(dev->ColorFill(a, nullptr, 0xFF112233u), D3D_OK);
    ASSERT_EQ(dev->ColorFill(b, nullptr, 0xFF445566u), D3D_OK);
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(dev->GetDepthStencilSurface(&depth), D3D_OK);
    // Kept for comparison, because the clear below also asks for the depth buffer.
    const uint32_t depth_before = texel32(depth, 3, 2);

    // The switch takes no device, so it is not tied to this one; the test turns it on again
    // further down.
    null_device_set_pixel_work(false);
    ASSERT_EQ(dev->SetRenderTarget(0, a), D3D_OK);
    ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 0.5f, 0),
              D3D_OK);
    // A rectangle count of 1 with no rectangles is an error, and the argument check still finds it
    // with pixel work off.
    EXPECT_EQ(dev->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(dev->StretchRect(b, nullptr, a, nullptr, D3DTEXF_NONE), D3D_OK);
    EXPECT_EQ(dev->StretchRect(a, nullptr, a, nullptr, D3DTEXF_NONE), D3DERR_INVALIDCALL);
    // The accepted clear and the accepted copy are counted once each, and the last clear is
    // recorded, although no texel changed.
    EXPECT_EQ(stats->clears, 1u);
    EXPECT_EQ(stats->stretch_rects, 1u);
    EXPECT_EQ(stats->last_clear.color, 0xFF000000u);
    EXPECT_EQ(stats->last_clear.render_target, a);
    EXPECT_EQ(texel32(a, 7, 3), 0xFF112233u);
    EXPECT_EQ(texel32(b, 0, 0), 0xFF445566u);
    EXPECT_EQ(texel32(depth, 3, 2), depth_before);

    null_device_set_pixel_work(true);
    // The same clear and copy now do change the texel, which shows that the unchanged values above
    // were due to the switch.
    ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(texel32(a, 7, 3), 0xFF000000u);
    ASSERT_EQ(dev->StretchRect(b, nullptr, a, nullptr, D3DTEXF_NONE), D3D_OK);
    EXPECT_EQ(texel32(a, 7, 3), 0xFF445566u);

    IDirect3DSurface9* bb = nullptr;
    dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb);
    dev->SetRenderTarget(0, bb);
    bb->Release();
    depth->Release();
    a->Release();
    b->Release();
}

TEST_F(NullDeviceTest, RenderTargetDataCopiesIntoSystemMemory)
{
    IDirect3DSurface9* bb = nullptr;
    dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb);
    ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699u, 1.0f, 0), D3D_OK);
    IDirect3DSurface9* sys = nullptr;
    // The destination has the size and format of the back buffer and lies in system memory.
    ASSERT_EQ(dev->CreateOffscreenPlainSurface(1024, 768, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &sys,
                                               nullptr),
              D3D_OK);
    ASSERT_EQ(dev->GetRenderTargetData(bb, sys), D3D_OK);
    D3DLOCKED_RECT lr{};
    ASSERT_EQ(sys->LockRect(&lr, nullptr, 0), D3D_OK);
    uint32_t v = 0;
    // The very last texel is read, so a copy that stops short or uses a wrong pitch is noticed.
    std::memcpy(&v, static_cast<uint8_t*>(lr.pBits) + 767 * lr.Pitch + 1023 * 4, 4);
    EXPECT_EQ(v, 0xFF336699u);
    sys->UnlockRect();
    IDirect3DSurface9* small = nullptr;
    ASSERT_EQ(
        dev->CreateOffscreenPlainSurface(32, 32, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &small, nullptr),
        D3D_OK);
    // This surface has another size, format and pool than the back buffer, so the copy is refused;
    // as a 32x32 picture it is still fine for the cursor.
    EXPECT_EQ(dev->GetRenderTargetData(bb, small), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->SetCursorProperties(0, 0, small), D3D_OK);
    small->Release();
    sys->Release();
    bb->Release();
}

// --- Lifetime, reset, presentation

TEST_F(NullDeviceTest, BoundObjectsAreHeldAndResourcesMayOutliveTheDevice)
{
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    ASSERT_EQ(dev->SetTexture(2, t), D3D_OK);
    EXPECT_EQ(t->AddRef(), 3u); // ours, the extra one, the device's
    t->Release();
    IDirect3DBaseTexture9* got = nullptr;
    // The getter adds a reference, which is given back right after the comparison.
    ASSERT_EQ(dev->GetTexture(2, &got), D3D_OK);
    EXPECT_EQ(got, static_cast<IDirect3DBaseTexture9*>(t));
    got->Release();
    EXPECT_EQ(stats->texture_sets[2], 1u);

    // The device goes first; the texture stays usable and goes last.
    EXPECT_EQ(dev->Release(), 0u);
    // Keeps TearDown from releasing the device again.
    dev = nullptr;
    D3DSURFACE_DESC d{};
    EXPECT_EQ(t->GetLevelDesc(0, &d), D3D_OK);
    EXPECT_EQ(d.Width, 4u);
    // The device dropped its binding when it went, so the test holds the last reference and the
    // count reaches zero.
    EXPECT_EQ(t->Release(), 0u);
}

TEST_F(NullDeviceTest, ResetRestoresDefaultsAndReportsWhatWasStillAlive)
{
    dev->SetRenderState(D3DRS_TEXTUREFACTOR, 0x12345678u);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    // The vertex buffer and the back buffer are kept over the reset on purpose. A real device
    // would refuse to reset then; this one goes on and reports one of each.
    IDirect3DVertexBuffer9* vb = make_vb(4);
    IDirect3DSurface9* bb = nullptr;
    dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb);

    D3DPRESENT_PARAMETERS pp = windowed_pp(800, 600);
    ASSERT_EQ(dev->Reset(&pp), D3D_OK);
    EXPECT_EQ(stats->resets, 1u);
    EXPECT_EQ(stats->reset_live_default_resources, 1u);
    EXPECT_EQ(stats->reset_held_own_surfaces, 1u);
    uint32_t v = 0;
    dev->GetRenderState(D3DRS_TEXTUREFACTOR, &v);
    EXPECT_EQ(v, 0xFFFFFFFFu);
    dev->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, D3DCULL_CCW);
    IDirect3DSurface9* nb = nullptr;
    dev->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &nb);
    // The old back buffer is still held, so its address cannot have been used again and the two
    // pointers must differ.
    EXPECT_NE(nb, bb);
    D3DSURFACE_DESC d{};
    nb->GetDesc(&d);
    EXPECT_EQ(d.Width, 800u);
    nb->Release();
    bb->Release();
    vb->Release();

    // The engine's order: everything of the default pool released first.
    ASSERT_EQ(dev->Reset(&pp), D3D_OK);
    // The two numbers describe the latest reset and do not add up over several.
    EXPECT_EQ(stats->reset_live_default_resources, 0u);
    EXPECT_EQ(stats->reset_held_own_surfaces, 0u);
}

TEST_F(NullDeviceTest, ForcedLossShowsInCooperativeLevelPresentAndReset)
{
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(stats->presents, 1u);

    // Loss has two stages. While the device is lost, both presenting and resetting fail; once it
    // reports that it can be reset, a reset brings it back to normal.
    null_device_force_level(dev, D3DERR_DEVICELOST);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS pp = windowed_pp();
    EXPECT_EQ(dev->Reset(&pp), D3DERR_DEVICELOST);

    null_device_force_level(dev, D3DERR_DEVICENOTRESET);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    ASSERT_EQ(dev->Reset(&pp), D3D_OK);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
    // Still one: the presentation attempted during the loss was not counted.
    EXPECT_EQ(stats->presents, 1u);

    // Presenting inside a scene is refused.
    dev->BeginScene();
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    dev->EndScene();
}

TEST_F(NullDeviceTest, GammaRampStartsAsIdentityAndIsKept)
{
    D3DGAMMARAMP g{};
    dev->GetGammaRamp(0, &g);
    for (int i = 0; i < 256; ++i) {
        // The entries are 16 bits wide, and i * 257 spreads the 8-bit index over them: 0 stays 0
        // and 255 becomes 65535.
        ASSERT_EQ(g.red[i], i * 257);
        ASSERT_EQ(g.blue[i], i * 257);
    }
    g.green[10] = 7;
    dev->SetGammaRamp(0, D3DSGR_CALIBRATE, &g);
    D3DGAMMARAMP back{};
    dev->GetGammaRamp(0, &back);
    EXPECT_EQ(back.green[10], 7);
    EXPECT_EQ(std::memcmp(&g, &back, sizeof g), 0);
}

TEST_F(NullDeviceTest, InspectionIgnoresOtherObjects)
{
    NullLockRecord rec{};
    IDirect3DTexture9* t = nullptr;
    dev->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr);
    // A texture is passed where a buffer is expected; the answer is false.
    EXPECT_FALSE(null_buffer_last_lock(t, &rec));
    t->Release();
    EXPECT_EQ(null_device_stats(nullptr), nullptr);
    null_device_force_level(nullptr, D3DERR_DEVICELOST); // no-op
    ASSERT_NE(null_d3d9_caps(d3d), nullptr);
    EXPECT_EQ(null_d3d9_caps(d3d)->MaxUserClipPlanes, 6u);
    null_device_log_calls(nullptr, nullptr); // no-op
}

TEST_F(NullDeviceTest, CallLogKeepsTheOrderOfCallsRefusedOnesToo)
{
    std::vector<std::string> log;
    dev->BeginScene(); // before logging: not in the log
    null_device_log_calls(dev, &log);
    dev->BeginScene(); // refused: a scene is open
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    dev->SetTransform(D3DTS_VIEW, &m);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    dev->DrawPrimitive(D3DPT_TRIANGLELIST, 5, 1); // refused: no stream
    // No index buffer is bound, so this one is refused as well, and it is logged all the same.
    dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 6, 1);
    dev->EndScene();
    // An entry is the name of the call with its main argument. For the draws that is the start
    // position, so the indexed draw shows its first index, 6, and not its base vertex.
    const std::vector<std::string> want = {
        "BeginScene",
        "SetRenderState " + std::to_string(D3DRS_ZENABLE) + " 0",
        "SetTransform " + std::to_string(D3DTS_VIEW),
        "Clear " + std::to_string(D3DCLEAR_TARGET),
        "DrawPrimitive 5",
        "DrawIndexedPrimitive 6",
        "EndScene",
    };
    EXPECT_EQ(log, want);
    // Stopped: the log is left as it was.
    null_device_log_calls(dev, nullptr);
    // The device writes into the vector it was given for as long as logging is on, and it outlives
    // this local one, so logging has to be stopped before the test returns.
    dev->BeginScene();
    dev->EndScene();
    EXPECT_EQ(log.size(), want.size());
}

TEST_F(NullDeviceTest, ShadersKeepTheirCheckedTokens)
{
    using namespace d3d9sh;
    // The word after the comment token is its payload and must be stepped over, not read as an
    // instruction.
    const uint32_t ps[] = {D3DPS_VERSION(2, 0),
                           comment_token(1),
                           0x12345678u,
                           instruction_token(op_mov, 2),
                           dst_token(reg_colorout, 0),
                           src_token(reg_const, 3),
                           end_token,
                           0xDEADBEEFu}; // past the end: not kept
    IDirect3DPixelShader9* p = nullptr;
    ASSERT_EQ(dev->CreatePixelShader(ps, &p), D3D_OK);
    uint32_t size = 0;
    // Without a buffer the call returns the size needed, in bytes: seven tokens up to and
    // including the end token make 28.
    ASSERT_EQ(p->GetFunction(nullptr, &size), D3D_OK);
    EXPECT_EQ(size, 7u * 4);
    std::vector<uint32_t> back(size / 4);
    // Eight bytes are too few for the 28, so the call reports that there is more.
    uint32_t small = 8;
    EXPECT_EQ(p->GetFunction(back.data(), &small), D3DERR_MOREDATA);
    ASSERT_EQ(p->GetFunction(back.data(), &size), D3D_OK);
    EXPECT_EQ(back, std::vector<uint32_t>(ps, ps + 7));
    p->Release();

    // Refused streams make no shader: truncated, a comment past the end, an
    // unknown opcode, a register past its file, the other stage's version.
    struct Case
    {
        const char* what;
        std::vector<uint32_t> tokens;
        bool vertex;
    } cases[] = {
        {"no end",
         {D3DPS_VERSION(2, 0), instruction_token(op_mov, 2), dst_token(reg_temp, 0)},
         false},
        {"comment over the end token", {D3DPS_VERSION(2, 0), comment_token(2), end_token}, false},
        {"unknown opcode", {D3DPS_VERSION(2, 0), instruction_token(77, 0), end_token}, false},
        {"register out of range",
         {D3DPS_VERSION(2, 0), instruction_token(op_mov, 2), dst_token(reg_temp, 40),
          src_token(reg_const, 0), end_token},
         false},
        {"version 3", {D3DPS_VERSION(3, 0), end_token}, false},
        {"pixel code as a vertex shader", {D3DPS_VERSION(2, 0), end_token}, true},
        {"vertex code as a pixel shader", {D3DVS_VERSION(2, 0), end_token}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a padded copy of the tokens. In the comment case the two skipped words are the
        // end token and the first padding word, so the reader comes out on padding and must refuse
        // it.
        std::vector<uint32_t> t = c.tokens;
        // Without a length the reader walks on: what follows is no token.
        t.resize(t.size() + 4, 0xFFFFFFFFu);
        if (c.vertex) {
            // Starts as a non-null dummy, so the null proves that a refused creation clears its
            // output.
            IDirect3DVertexShader9* v = reinterpret_cast<IDirect3DVertexShader9*>(1);
            EXPECT_EQ(dev->CreateVertexShader(t.data(), &v), D3DERR_INVALIDCALL);
            EXPECT_EQ(v, nullptr);
        } else {
            IDirect3DPixelShader9* q = reinterpret_cast<IDirect3DPixelShader9*>(1);
            EXPECT_EQ(dev->CreatePixelShader(t.data(), &q), D3DERR_INVALIDCALL);
            EXPECT_EQ(q, nullptr);
        }
    }
    // Version and end token alone make a valid vertex shader, and version 1.1 is accepted besides
    // 2.0.
    const uint32_t vs[] = {D3DVS_VERSION(1, 1), end_token};
    IDirect3DVertexShader9* v = nullptr;
    ASSERT_EQ(dev->CreateVertexShader(vs, &v), D3D_OK);
    v->Release();
}

TEST_F(NullDeviceTest, ShaderConstantsOfBothStagesReadBack)
{
    const NullShaderConstants* vc = null_device_vertex_constants(dev);
    const NullShaderConstants* pc = null_device_pixel_constants(dev);
    ASSERT_NE(vc, nullptr);
    ASSERT_NE(pc, nullptr);
    // The register files differ by stage: 256 float registers for vertices, the number the caps
    // report, and 32 for pixels.
    EXPECT_EQ(vc->floats.size(), 256u);
    EXPECT_EQ(pc->floats.size(), 32u);
    const float f[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int32_t i[8] = {1, -2, 3, 4, 5, 6, 7, 8};
    const int32_t b[3] = {0, 5, 1};
    // Registers 254 and 255 are the last two, so the second group of four floats, 5 to 8, ends up
    // in 255.
    EXPECT_EQ(dev->SetVertexShaderConstantF(254, f, 2), D3D_OK);
    EXPECT_EQ(dev->SetPixelShaderConstantF(0, f + 4, 1), D3D_OK);
    EXPECT_EQ(dev->SetVertexShaderConstantI(14, i, 2), D3D_OK);
    EXPECT_EQ(dev->SetPixelShaderConstantI(0, i + 4, 1), D3D_OK);
    // Fills flags 13 to 15 from 0, 5 and 1, so flag 14 receives the 5 that must read back as 1.
    EXPECT_EQ(dev->SetVertexShaderConstantB(13, b, 3), D3D_OK);
    EXPECT_EQ(dev->SetPixelShaderConstantB(1, b + 1, 1), D3D_OK);
    EXPECT_EQ(vc->floats[255], (std::array<float, 4>{5, 6, 7, 8}));
    EXPECT_EQ(pc->floats[0], (std::array<float, 4>{5, 6, 7, 8}));
    EXPECT_EQ(vc->ints[14], (std::array<int32_t, 4>{1, -2, 3, 4}));
    EXPECT_EQ(pc->ints[0], (std::array<int32_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(vc->bools[14], 1); // kept as 0 or 1
    EXPECT_EQ(vc->bools[15], 1);
    EXPECT_EQ(pc->bools[1], 1);

    // Writes past a register file change nothing.
    struct Case
    {
        const char* what;
        HRESULT hr;
    } cases[] = {
        {"vertex float", dev->SetVertexShaderConstantF(255, f, 2)},
        {"pixel float", dev->SetPixelShaderConstantF(32, f, 1)},
        {"vertex int", dev->SetVertexShaderConstantI(15, i, 2)},
        {"pixel int", dev->SetPixelShaderConstantI(16, i, 1)},
        {"vertex bool", dev->SetVertexShaderConstantB(16, b, 1)},
        {"pixel bool", dev->SetPixelShaderConstantB(14, b, 3)},
        {"no data", dev->SetVertexShaderConstantF(0, nullptr, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.hr, D3DERR_INVALIDCALL);
    }
    // The refused write began at register 255, which exists, and ran on past the end. The old 5 to
    // 8 must still be there and not 1 to 4: a range that does not fit is refused whole. The
    // integer register 15 is checked the same way.
    EXPECT_EQ(vc->floats[255], (std::array<float, 4>{5, 6, 7, 8}));
    EXPECT_EQ(vc->ints[15], (std::array<int32_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(pc->bools[14], 0);
    EXPECT_EQ(null_device_vertex_constants(nullptr), nullptr);
}

} // namespace
