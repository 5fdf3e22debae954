#include "d3d9/Backends.h"
#include "d3d9/NullDevice.h"
#include "d3dx9/D3DX9Tex.h"
#include "support/PresentParams.h"

#include <gtest/gtest.h>

namespace {

class D3DX9TexTest : public testing::Test
{
protected:
    void SetUp() override
    {
        d3d = d3d9_create_null();
        D3DPRESENT_PARAMETERS pp = test_present_params(640, 480);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                    &pp, &dev),
                  D3D_OK);
    }
    void TearDown() override
    {
        EXPECT_EQ(dev->Release(), 0u);
        EXPECT_EQ(d3d->Release(), 0u);
    }
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* dev = nullptr;
};

TEST_F(D3DX9TexTest, ShadowMapProbesOfDeviceCreation)
{
    // The engine takes a format as usable only when the check leaves it as is.
    struct Case
    {
        D3DFORMAT asked;
        bool ok;
        D3DFORMAT got;
    } cases[] = {
        {D3DFMT_A8R8G8B8, true, D3DFMT_A8R8G8B8},
        {D3DFMT_G16R16, true, D3DFMT_A8R8G8B8},
        {D3DFMT_A16B16G16R16F, true, D3DFMT_A8R8G8B8},
        {D3DFMT_D24X8, false, D3DFMT_D24X8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        uint32_t w = 256, h = 256, levels = 1;
        D3DFORMAT fmt = c.asked;
        const HRESULT hr = D3DXCheckTextureRequirements(dev, &w, &h, &levels, D3DUSAGE_RENDERTARGET,
                                                        &fmt, D3DPOOL_DEFAULT);
        EXPECT_EQ(SUCCEEDED(hr), c.ok);
        EXPECT_EQ(fmt, c.got);
        EXPECT_EQ(w, 256u);
        EXPECT_EQ(levels, 1u);
    }
}

TEST_F(D3DX9TexTest, RequirementsFillDefaultsAndFitTheDevice)
{
    uint32_t w = 0, h = 0, levels = 0;
    D3DFORMAT fmt = D3DFMT_UNKNOWN;
    ASSERT_EQ(D3DXCheckTextureRequirements(dev, &w, &h, &levels, 0, &fmt, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 256u);
    EXPECT_EQ(levels, 9u);
    EXPECT_EQ(fmt, D3DFMT_A8R8G8B8);

    // One side given: the other follows; DXT sides round up to whole blocks.
    w = 30, h = 0xFFFFFFFFu, levels = 100, fmt = D3DFMT_DXT1;
    ASSERT_EQ(D3DXCheckTextureRequirements(dev, &w, &h, &levels, 0, &fmt, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(w, 32u);
    EXPECT_EQ(h, 32u);
    EXPECT_EQ(levels, 6u);
    EXPECT_EQ(fmt, D3DFMT_DXT1);

    w = 9000, h = 16, levels = 1;
    ASSERT_EQ(D3DXCheckTextureRequirements(dev, &w, &h, &levels, 0, nullptr, D3DPOOL_MANAGED),
              D3D_OK);
    EXPECT_EQ(w, 4096u);
}

TEST_F(D3DX9TexTest, CreateTextureSubstitutesFormatsTheDeviceLacks)
{
    struct Case
    {
        D3DFORMAT asked, got;
    } cases[] = {
        {D3DFMT_R8G8B8, D3DFMT_X8R8G8B8},   {D3DFMT_P8, D3DFMT_A8R8G8B8},
        {D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5}, {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
        {D3DFMT_V8U8, D3DFMT_V8U8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateTexture(dev, 256, 256, 1, 0, c.asked, D3DPOOL_MANAGED, &t), D3D_OK);
        D3DSURFACE_DESC d{};
        t->GetLevelDesc(0, &d);
        EXPECT_EQ(d.Format, c.got);
        EXPECT_EQ(d.Width, 256u);
        EXPECT_EQ(t->GetLevelCount(), 1u);
        t->Release();
    }

    IDirect3DTexture9* rt = nullptr;
    ASSERT_EQ(D3DXCreateTexture(dev, 512, 384, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R16F,
                                D3DPOOL_DEFAULT, &rt),
              D3D_OK);
    D3DSURFACE_DESC d{};
    rt->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(d.Usage, uint32_t(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(d.Height, 384u);
    rt->Release();
}

TEST_F(D3DX9TexTest, CreateCubeTextureGivesAFullChainOfSixFaces)
{
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(D3DXCreateCubeTexture(dev, 64, 0, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED, &cube), D3D_OK);
    EXPECT_EQ(cube->GetLevelCount(), 7u);
    D3DSURFACE_DESC d{};
    cube->GetLevelDesc(2, &d);
    EXPECT_EQ(d.Width, 16u);
    EXPECT_EQ(d.Format, D3DFMT_X8R8G8B8);
    IDirect3DSurface9* face = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_POSITIVE_Y, 0, &face), D3D_OK);
    face->Release();
    EXPECT_EQ(cube->Release(), 0u);

    // Without cube support the helper refuses.
    null_d3d9_caps(d3d)->TextureCaps &= ~D3DPTEXTURECAPS_CUBEMAP;
    IDirect3DDevice9* plain = nullptr;
    D3DPRESENT_PARAMETERS pp{};
    pp.Windowed = true;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &pp, &plain),
              D3D_OK);
    EXPECT_EQ(D3DXCreateCubeTexture(plain, 64, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &cube),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(cube, nullptr);
    EXPECT_EQ(plain->Release(), 0u);
}

} // namespace
