/*
 * Checks the D3DX texture helpers on the null device, from adjusting a request to saving the
 * pixels. The first tests pass sizes, level counts and formats that the helpers rewrite in place
 * or replace on creation. The save tests fill a lockable system-memory surface, write it to a
 * temporary folder and decode the file again, so a wrong row order, channel order or rectangle
 * shows up as a wrong pixel or size. The fixture supplies the device and the Direct3D object
 * behind it.
 */
#include "d3d9/Backends.h"
#include "d3d9/NullDevice.h"
#include "d3dx9/D3DX9Tex.h"
#include "d3dx9/D3DX9TexSave.h"
#include "d3dx9/ImageDecode.h"
#include "support/Bytes.h"
#include "support/NullDeviceTest.h"
#include "support/PresentParams.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using D3DX9TexTest = NullDeviceTest;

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
        {D3DFMT_G16R16, true, D3DFMT_G16R16},
        {D3DFMT_A16B16G16R16F, true, D3DFMT_A16B16G16R16F},
        {D3DFMT_D24X8, false, D3DFMT_D24X8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // These are set anew for each case because the call takes them by pointer and may rewrite
        // them. The checks below need the values to come back as they went in.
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
    // Zero sizes, zero levels and an unknown format leave the choice to the helper. It answers
    // 256x256, and the full chain from 256 down to 1 has nine levels.
    uint32_t w = 0, h = 0, levels = 0;
    D3DFORMAT fmt = D3DFMT_UNKNOWN;
    ASSERT_EQ(D3DXCheckTextureRequirements(dev, &w, &h, &levels, 0, &fmt, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 256u);
    EXPECT_EQ(levels, 9u);
    EXPECT_EQ(fmt, D3DFMT_A8R8G8B8);

    // One side given: the other follows; DXT sides round up to whole blocks.
    w = 30, h = 0xFFFFFFFFu, levels = 100, fmt = D3DFMT_DXT1;
    // The width 30 rounds up to 32 and the open height follows it. The 100 levels asked for are
    // cut to the six that exist: 32, 16, 8, 4, 2 and 1.
    ASSERT_EQ(D3DXCheckTextureRequirements(dev, &w, &h, &levels, 0, &fmt, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(w, 32u);
    EXPECT_EQ(h, 32u);
    EXPECT_EQ(levels, 6u);
    EXPECT_EQ(fmt, D3DFMT_DXT1);

    w = 9000, h = 16, levels = 1;
    // A null format pointer is accepted, and the width of 9000 is cut to the device's largest
    // side, 4096.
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
    // The target goes in the default pool because the null device refuses render targets in the
    // managed one.
    ASSERT_EQ(D3DXCreateTexture(dev, 512, 384, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R16F,
                                D3DPOOL_DEFAULT, &rt),
              D3D_OK);
    D3DSURFACE_DESC d{};
    rt->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Format, D3DFMT_G16R16F); // no R16F target: the nearest float one
    EXPECT_EQ(d.Usage, uint32_t(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(d.Height, 384u);
    rt->Release();
}

TEST_F(D3DX9TexTest, CreateCubeTextureGivesAFullChainOfSixFaces)
{
    IDirect3DCubeTexture9* cube = nullptr;
    // The level count 0 asks for the full chain: 64 down to 1 is seven levels, and level 2 is 64
    // >> 2 = 16 wide.
    ASSERT_EQ(D3DXCreateCubeTexture(dev, 64, 0, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED, &cube), D3D_OK);
    EXPECT_EQ(cube->GetLevelCount(), 7u);
    D3DSURFACE_DESC d{};
    cube->GetLevelDesc(2, &d);
    EXPECT_EQ(d.Width, 16u);
    EXPECT_EQ(d.Format, D3DFMT_X8R8G8B8);
    IDirect3DSurface9* face = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_POSITIVE_Y, 0, &face), D3D_OK);
    face->Release();
    // The count reaches zero only because the face was released first; a surface taken from the
    // cube keeps it alive.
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
    // The variable still held the address of the cube released above, so null here proves that the
    // refused call clears its output.
    EXPECT_EQ(cube, nullptr);
    EXPECT_EQ(plain->Release(), 0u);
}

// Surfaces of 32 and 16 bits, whole or a rectangle of them, saved as BMP
// and JPEG and read back by the decoders.
TEST_F(D3DX9TexTest, SavedSurfacesReadBackAsTheirPixels)
{
    TempDir dir;
    struct Case
    {
        D3DFORMAT format;
        // The texel is written raw and the rgb value is 0xRRGGBB. In R5G6B5, 0xF800 sets the five
        // red bits, which must expand to a full 0xFF; the alpha 0x10 of the second case must not
        // change the colour.
        uint32_t texel; // of the format
        uint32_t rgb;   // what it reads back as
    } cases[] = {
        {D3DFMT_X8R8G8B8, 0x00336699, 0x336699},
        {D3DFMT_A8R8G8B8, 0x10FF8000, 0xFF8000},
        {D3DFMT_R5G6B5, 0xF800, 0xFF0000},
        {D3DFMT_X1R5G5B5, 0x03E0, 0x00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        IDirect3DSurface9* s = nullptr;
        ASSERT_EQ(dev->CreateOffscreenPlainSurface(6, 4, c.format, D3DPOOL_SYSTEMMEM, &s, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(s->LockRect(&lr, nullptr, 0), D3D_OK);
        const uint32_t bytes = d3d9_texel_bytes(c.format);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                // The one black texel marks the top left corner, so an image saved upside down or
                // mirrored is noticed.
                const uint32_t v = x == 0 && y == 0 ? 0 : c.texel; // one black corner
                std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * int(bytes), &v,
                            bytes);
            }
        s->UnlockRect();
        // The rectangle starts at the origin, so the black corner is in both the 3x2 part and the
        // whole 6x4 picture.
        const RECT part = {0, 0, 3, 2};
        for (D3DXIMAGE_FILEFORMAT f : {D3DXIFF_BMP, D3DXIFF_JPG}) {
            for (const RECT* r : {static_cast<const RECT*>(nullptr), &part}) {
                const std::string path = dir / "shot";
                ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), f, s, nullptr, r), D3D_OK);
                const std::string file = contents(path);
                plat::DecodedImage img;
                std::string error;
                ASSERT_TRUE(plat::decode_image(reinterpret_cast<const uint8_t*>(file.data()),
                                               file.size(), img, error))
                    << error;
                EXPECT_EQ(img.width, r ? 3 : 6);
                EXPECT_EQ(img.height, r ? 2 : 4);
                // JPEG is lossy and the black corner bleeds into its neighbours, hence the wide
                // tolerance and the exact corner check for BMP alone.
                const int tol = f == D3DXIFF_JPG ? 40 : 0;
                // The decoded picture has four bytes per pixel, blue first: for 0x336699 the first
                // byte is 0x99 and the third 0x33.
                auto at = [&](int x, int y) {
                    const uint8_t* p = img.data.data() + (size_t(y) * size_t(img.width) + x) * 4;
                    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
                };
                const uint32_t got = at(img.width - 1, img.height - 1);
                for (int shift = 0; shift < 24; shift += 8)
                    EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.rgb >> shift) & 0xFF), tol);
                if (f == D3DXIFF_BMP) {
                    EXPECT_EQ(at(0, 0), 0u);
                }
            }
        }
        s->Release();
    }
}

TEST_F(D3DX9TexTest, SaveRefusesBadArgumentsAndLeavesNoFile)
{
    TempDir dir;
    IDirect3DSurface9* s = nullptr;
    ASSERT_EQ(
        dev->CreateOffscreenPlainSurface(4, 4, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &s, nullptr),
        D3D_OK);
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(dev->CreateDepthStencilSurface(4, 4, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, 0, &depth,
                                             nullptr),
              D3D_OK);
    const std::string path = dir / "x.bmp";
    // On the 4x4 surface the first rectangle ends at column 5, past the edge, and the second has
    // equal left and right sides.
    const RECT outside = {2, 2, 5, 3}, empty = {1, 1, 1, 3};
    const int palette = 0;
    // The calls run while the table is being built, so by the time the file is looked for all of
    // the refused saves have been tried.
    struct Case
    {
        const char* what;
        HRESULT hr;
    } cases[] = {
        {"no path", D3DXSaveSurfaceToFileA(nullptr, D3DXIFF_BMP, s, nullptr, nullptr)},
        {"no surface",
         D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, nullptr, nullptr, nullptr)},
        {"a palette", D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, s, &palette, nullptr)},
        {"another file format",
         D3DXSaveSurfaceToFileA(path.c_str(), D3DXIMAGE_FILEFORMAT(3), s, nullptr, nullptr)},
        {"rect outside", D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, s, nullptr, &outside)},
        {"empty rect", D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, s, nullptr, &empty)},
        {"depth format",
         D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, depth, nullptr, nullptr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(FAILED(c.hr));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    const std::string nowhere = dir / "missing/folder/x.jpg";
    // The arguments are valid here and the folder does not exist, so this is a failure to write
    // the file, with its own code.
    EXPECT_EQ(D3DXSaveSurfaceToFileA(nowhere.c_str(), D3DXIFF_JPG, s, nullptr, nullptr), E_FAIL);
    depth->Release();
    s->Release();
}

} // namespace
