/*
 * Loads small images through the D3DX texture functions on a null-backend device and checks what
 * ends up in the resulting textures. The images are built in memory, handed to a create call, and
 * the chosen levels are locked and read back. The fixture makes a fresh device before a test and
 * releases it afterwards, so a test must release its textures before it ends. Failing input is
 * checked too, for the return code, the output pointer and the stored error text.
 */
#include "d3dx9/D3DX9TexLoad.h"

#include "d3d9/Backends.h"
#include "support/ImageFiles.h"
#include "support/PresentParams.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// w x h 32-bit TGA, top-down, texel (x, y) = 0xFF000000 | x << 16 | y << 8.
Bytes tga(int w, int h)
{
    // Coordinates are scaled by 16 before being placed, so texel (3, 1) is 0xFF301000. Sides above
    // 16 would carry out of the 8-bit channel.
    return image_files::as_bytes(image_files::tga(w, h, 32, [](int x, int y) {
        return 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8;
    }));
}

Bytes dds_dxt1(uint32_t side, uint32_t mips)
{
    return image_files::as_bytes(image_files::dds_dxt1(side, mips));
}

class TexLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d3d = d3d9_create_null();
        // A fatal assertion in SetUp makes gtest skip the test body but still run TearDown, which
        // is why both pointers start null and are tested before release.
        ASSERT_NE(d3d, nullptr);
        D3DPRESENT_PARAMETERS pp = test_present_params(640, 480);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                    &pp, &dev),
                  D3D_OK);
    }
    void TearDown() override
    {
        // The device goes first, as it was created from d3d.
        if (dev)
            dev->Release();
        if (d3d)
            d3d->Release();
    }

    // Reads one texel of a 32-bit format; the 4-byte step would be wrong for DXT or 16-bit levels.
    // Pitch is in bytes and may exceed width * 4. EXPECT is used because gtest's ASSERT macros
    // need a function returning void.
    uint32_t texel(IDirect3DTexture9* t, uint32_t level, int x, int y)
    {
        D3DLOCKED_RECT r{};
        EXPECT_EQ(t->LockRect(level, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
        uint32_t v;
        std::memcpy(&v, static_cast<uint8_t*>(r.pBits) + y * r.Pitch + x * 4, 4);
        t->UnlockRect(level);
        return v;
    }

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* dev = nullptr;
};

} // namespace

TEST_F(TexLoad, FullChainAndExactLevelsFromMemory)
{
    Bytes file = tga(4, 4);
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(dev, file.data(), uint32_t(file.size()), &t),
              D3D_OK);
    // Sides 4, 2 and 1 make three levels.
    EXPECT_EQ(t->GetLevelCount(), 3u);
    D3DSURFACE_DESC d{};
    t->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Format, D3DFMT_A8R8G8B8); // a 32-bit TGA with 8 alpha bits
    EXPECT_EQ(d.Width, 4u);
    EXPECT_EQ(texel(t, 0, 3, 1), 0xFF301000u);
    // Level 1 averages 2 x 2 squares: x 0,16 and y 32,48 give 8 and 40.
    EXPECT_EQ(texel(t, 1, 0, 1), 0xFF082800u);
    // The next create call overwrites t, so this reference has to be dropped first.
    t->Release();

    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(dev, file.data(), uint32_t(file.size()),
                                                  D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &t),
              D3D_OK);
    EXPECT_EQ(t->GetLevelCount(), 1u);
    t->Release();
}

TEST_F(TexLoad, NonPowerOfTwoIsStretchedUp)
{
    Bytes file = tga(3, 5);
    IDirect3DTexture9* t = nullptr;
    // Default sizes are rounded up to powers of two: 3 becomes 4 and 5 becomes 8.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(dev, file.data(), uint32_t(file.size()),
                                                  D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &t),
              D3D_OK);
    D3DSURFACE_DESC d{};
    t->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Width, 4u);
    EXPECT_EQ(d.Height, 8u);
    EXPECT_EQ(texel(t, 0, 0, 0), 0xFF000000u); // corners keep the corner texels
    // The last source texel is (2, 4), and 2 * 16 = 0x20, 4 * 16 = 0x40.
    EXPECT_EQ(texel(t, 0, 3, 7), 0xFF204000u);
    t->Release();
}

TEST_F(TexLoad, DdsKeepsBlocksAndStoredLevels)
{
    Bytes file = dds_dxt1(8, 4);
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(dev, file.data(), uint32_t(file.size()),
                                                  D3DX_DEFAULT, D3DX_DEFAULT, 4, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &t),
              D3D_OK);
    D3DSURFACE_DESC d{};
    t->GetLevelDesc(0, &d);
    // Still DXT1, so the blocks were not expanded to plain texels.
    EXPECT_EQ(d.Format, D3DFMT_DXT1);
    EXPECT_EQ(t->GetLevelCount(), 4u);
    D3DLOCKED_RECT r{};
    ASSERT_EQ(t->LockRect(1, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<uint8_t*>(r.pBits)[0], 32); // level 1 starts after 4 blocks of 8 bytes
    t->UnlockRect(1);
    t->Release();
}

TEST_F(TexLoad, CubeFromPlainImageFillsSixFaces)
{
    Bytes file = tga(4, 4);
    IDirect3DCubeTexture9* c = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(dev, file.data(), uint32_t(file.size()), &c),
              D3D_OK);
    D3DLOCKED_RECT r{};
    // Negative Z is the last of the six faces, so a loader that stopped early would show here.
    ASSERT_EQ(c->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 0, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t v;
    // One row down and 8 bytes in is texel (2, 1).
    std::memcpy(&v, static_cast<uint8_t*>(r.pBits) + r.Pitch + 8, 4);
    EXPECT_EQ(v, 0xFF201000u);
    c->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 0);
    c->Release();
}

TEST_F(TexLoad, BadDataAndMissingFilesFail)
{
    Bytes junk = {0, 0, 77, 1, 2};
    // A non-null start value shows that the failing call itself writes null.
    IDirect3DTexture9* t = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(dev, junk.data(), uint32_t(junk.size()), &t),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(t, nullptr);
    EXPECT_STRNE(plat::d3dx_last_load_error(), "");

    TempDir dir;
    // Declared after dir, so it is destroyed before dir; keep this order.
    ScopedChdir cd(dir.path());
    EXPECT_NE(D3DXCreateTextureFromFileA(dev, "TEXTURE\\NONE.TGA", &t), D3D_OK);

    Bytes file = tga(2, 2);
    std::FILE* f = std::fopen("Pic.tga", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    // Closing flushes the buffered bytes, which must be on disk before the loader opens the file.
    std::fclose(f);
    ASSERT_EQ(D3DXCreateTextureFromFileA(dev, "PIC.TGA", &t),
              D3D_OK); // matched without regard to case
    t->Release();
}
