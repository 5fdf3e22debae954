#include "en3d/Texture.h"

#include "NullSys3DFixture.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class TextureTest : public NullSys3DTest
{
protected:
    // A managed texture of a format, every texel of level 0 set to the
    // bytes of fill (little-endian, bytes_per_texel of them).
    IDirect3DTexture9* make(D3DFORMAT f, uint32_t w, uint32_t h, uint32_t levels, uint32_t fill,
                            int bytes_per_texel)
    {
        IDirect3DTexture9* t = nullptr;
        EXPECT_EQ(dev->CreateTexture(w, h, levels, 0, f, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        if (t && bytes_per_texel > 0) {
            D3DLOCKED_RECT r{};
            EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    std::memcpy(static_cast<uint8_t*>(r.pBits) + y * r.Pitch + x * bytes_per_texel,
                                &fill, static_cast<size_t>(bytes_per_texel));
            t->UnlockRect(0);
        }
        return t;
    }

    void poke(IDirect3DTexture9* t, uint32_t level, uint32_t x, uint32_t y, const void* bytes,
              size_t n)
    {
        D3DLOCKED_RECT r{};
        ASSERT_EQ(t->LockRect(level, &r, nullptr, 0), D3D_OK);
        std::memcpy(static_cast<uint8_t*>(r.pBits) + y * r.Pitch + x * n, bytes, n);
        t->UnlockRect(level);
    }

    std::vector<uint8_t> level_bytes(IDirect3DTexture9* t, uint32_t level, uint32_t row_bytes,
                                     uint32_t rows)
    {
        std::vector<uint8_t> out;
        D3DLOCKED_RECT r{};
        EXPECT_EQ(t->LockRect(level, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
        for (uint32_t y = 0; y < rows; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(r.pBits) + y * r.Pitch;
            out.insert(out.end(), row, row + row_bytes);
        }
        t->UnlockRect(level);
        return out;
    }
};

TEST_F(TextureTest, ConstructionAndCreationOfEachKind)
{
    TextureBasic basic;
    EXPECT_EQ(basic.refs, 1);
    EXPECT_EQ(basic.kind, 0);
    EXPECT_EQ(basic.alpha_kind_cache, -1);
    EXPECT_FALSE(basic.is_ready());
    EXPECT_EQ(basic.memory_size(), 0);

    ASSERT_TRUE(basic.create(4, 4, 3, 11, D3DPOOL_MANAGED)); // engine format 11: A8R8G8B8
    EXPECT_TRUE(basic.is_ready());
    EXPECT_EQ(basic.kind, Texture::kind_plain);
    EXPECT_EQ(basic.levels, 3);
    EXPECT_EQ(basic.base, static_cast<IDirect3DBaseTexture9*>(basic.texture));
    EXPECT_EQ(basic.memory_size(), (16 + 4 + 1) * 4);

    TextureCube cube;
    ASSERT_TRUE(cube.create(8, 1));
    EXPECT_EQ(cube.kind, Texture::kind_cube);
    EXPECT_EQ(cube.width, 8);
    // Six faces; R8G8B8 may be stored in another format, so ask the level.
    D3DSURFACE_DESC d{};
    cube.texture->GetLevelDesc(0, &d);
    EXPECT_EQ(cube.memory_size(), 6 * 64 * d3d_format_bytes(d.Format));

    TextureBump bump;
    ASSERT_TRUE(bump.create(4, 4, 1, 7));
    EXPECT_EQ(bump.kind, Texture::kind_bump_empty);
}

TEST_F(TextureTest, MemorySizeCountsBlocksOfCompressedLevels)
{
    // 8 x 8 DXT1 with 4 levels: 4 + 1 + 1 + 1 blocks of 8 bytes.
    IDirect3DTexture9* t = make(D3DFMT_DXT1, 8, 8, 4, 0, 0);
    TextureBasic a;
    a.adopt(t, 1);
    EXPECT_EQ(a.memory_size(), 7 * 8);
    t->Release();
    t = make(D3DFMT_DXT5, 8, 8, 1, 0, 0);
    TextureBasic b;
    b.adopt(t, 1);
    EXPECT_EQ(b.memory_size(), 4 * 16);
    t->Release();
}

TEST_F(TextureTest, AdoptionTakesSizeLevelsAndItsOwnReference)
{
    IDirect3DTexture9* t = make(D3DFMT_X8R8G8B8, 16, 8, 0, 0, 0);
    {
        TextureBasic a;
        ASSERT_TRUE(a.adopt(t, 1));
        EXPECT_EQ(a.width, 16);
        EXPECT_EQ(a.height, 8);
        EXPECT_EQ(a.levels, static_cast<int32_t>(t->GetLevelCount()));
        EXPECT_TRUE(a.is_ready());
        // Ours, its own object and its base interface.
        EXPECT_EQ(t->AddRef(), 4u);
        t->Release();
    }
    EXPECT_EQ(t->Release(), 0u); // the texture gave both back
}

TEST_F(TextureTest, AlphaKindScansFormatsWithAlpha)
{
    struct Case
    {
        D3DFORMAT format;
        int bytes;
        uint32_t fill;        // every texel
        uint32_t odd;         // one texel at (2, 1)
        int32_t kind_all;     // alpha kind with the fill alone
        int32_t kind_one_odd; // with the odd texel
        int32_t bits;
    } cases[] = {
        {D3DFMT_A8R8G8B8, 4, 0xFC123456u, 0xFB123456u, 0, 1, 8},
        {D3DFMT_A1R5G5B5, 2, 0x8000, 0x7FFF, 0, 1, 1},
        {D3DFMT_A4R4G4B4, 2, 0xF000, 0xE000, 0, 1, 4},
        {D3DFMT_A8, 1, 0xFF, 0xFB, 0, 1, 8},
        // Opaque formats are not read: the odd texel does not matter.
        {D3DFMT_X8R8G8B8, 4, 0, 0, 0, 0, 0},
        {D3DFMT_R5G6B5, 2, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        IDirect3DTexture9* t = make(c.format, 4, 4, 1, c.fill, c.bytes);
        ASSERT_NE(t, nullptr);
        TextureBasic a;
        a.adopt(t, 1);
        EXPECT_EQ(a.alpha_kind(), c.kind_all);
        EXPECT_EQ(a.alpha_bits(), c.bits);
        // Cached: a change of the texels is not seen ...
        poke(t, 0, 2, 1, &c.odd, static_cast<size_t>(c.bytes));
        EXPECT_EQ(a.alpha_kind(), c.kind_all);
        // ... until the base is set again.
        a.adopt(t, 1);
        EXPECT_EQ(a.alpha_kind(), c.kind_one_odd);
        t->Release();
    }
}

TEST_F(TextureTest, AlphaOfCompressedCubeAndEmptyTextures)
{
    IDirect3DTexture9* t = make(D3DFMT_DXT5, 4, 4, 1, 0, 0);
    TextureBasic dxt5;
    dxt5.adopt(t, 1);
    EXPECT_EQ(dxt5.alpha_kind(), -2); // not scanned
    EXPECT_EQ(dxt5.alpha_bits(), -1);
    EXPECT_EQ(dxt5.alpha_bits(), -1); // never cached
    EXPECT_EQ(dxt5.alpha_bits_cache, -1);
    t->Release();

    t = make(D3DFMT_DXT1, 4, 4, 1, 0, 0);
    TextureBasic dxt1;
    dxt1.adopt(t, 1);
    EXPECT_EQ(dxt1.alpha_bits(), 1);
    t->Release();

    // A cube answers opaque without looking at its faces.
    IDirect3DCubeTexture9* c = nullptr;
    ASSERT_EQ(dev->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &c, nullptr),
              D3D_OK);
    TextureCube cube;
    cube.adopt(c, 2);
    EXPECT_EQ(cube.alpha_kind(), 0);
    EXPECT_EQ(cube.alpha_bits(), 8);
    EXPECT_EQ(cube.memory_size(), 6 * 16 * 4);
    c->Release();

    TextureBasic empty;
    EXPECT_EQ(empty.alpha_kind(), -2);
    EXPECT_EQ(empty.alpha_bits(), -2);
}

TEST_F(TextureTest, BumpMapFromHeights)
{
    // Heights in the first byte (blue) of X8R8G8B8 texels; level 1 is 1 x 1.
    IDirect3DTexture9* h = make(D3DFMT_X8R8G8B8, 2, 2, 2, 0, 4);
    const uint32_t high = 200;
    poke(h, 0, 0, 0, &high, 4);
    poke(h, 1, 0, 0, &high, 4);
    IDirect3DTexture9* map = nullptr;
    TextureBump::make_bump_map(h, &map);
    ASSERT_NE(map, nullptr);
    D3DSURFACE_DESC d{};
    map->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Format, D3DFMT_V8U8);
    EXPECT_EQ(map->GetLevelCount(), 2u);
    // Texel (0,0) is 200, the rest 0; neighbours wrap. At (0,0): left and
    // right are both (1,0) = 0, so du = 0; above and below are (0,1) = 0.
    // At (1,0): left is (0,0) = 200, right wraps to (0,0) = 200: du 0.
    // At (0,1): above (0,0) 200, below wraps to (0,0): dv 0. So with two
    // texels a side every difference cancels; use a 4-wide row instead.
    EXPECT_EQ(level_bytes(map, 0, 4, 2), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(level_bytes(map, 1, 2, 1), std::vector<uint8_t>(2, 0)); // 1 x 1: no slope
    map->Release();
    h->Release();

    h = make(D3DFMT_X8R8G8B8, 4, 1, 1, 0, 4);
    poke(h, 0, 0, 0, &high, 4);
    TextureBump::make_bump_map(h, &map);
    ASSERT_NE(map, nullptr);
    // x=1: left 200, right 0: 200 x 0.7 = 140 = 0x8C. x=3: left 0, right
    // wraps to 200: -140, whose low byte is 0x74. Rows wrap onto themselves.
    EXPECT_EQ(level_bytes(map, 0, 8, 1), (std::vector<uint8_t>{0, 0, 0x8C, 0, 0, 0, 0x74, 0}));
    map->Release();
    h->Release();

    EXPECT_FLOAT_EQ(TextureBump::bump_factor(9), 5.2f);
    EXPECT_FLOAT_EQ(TextureBump::bump_factor(10), 5.7f);
}

TEST_F(TextureTest, BumpMapRefusesSourcesWithoutWholeTexels)
{
    IDirect3DTexture9* h = make(D3DFMT_DXT1, 8, 8, 1, 0, 0);
    IDirect3DTexture9* map = reinterpret_cast<IDirect3DTexture9*>(1);
    TextureBump::make_bump_map(h, &map);
    EXPECT_EQ(map, nullptr);
    h->Release();
}

// A plane's du/dv map: one level, plain differences, named after its source
// with "-EB" and found under that name the next time.
TEST_F(TextureTest, PlaneBumpMapIsMadeOnceAndThenFoundByName)
{
    IDirect3DTexture9* h = make(D3DFMT_X8R8G8B8, 4, 1, 2, 0, 4);
    const uint32_t high = 200;
    poke(h, 0, 0, 0, &high, 4);
    TextureBasic* heights = texture_mgr.create_basic();
    heights->adopt(h, Texture::kind_plain);
    h->Release();
    heights->set_name("wall");

    Plane first, second, bare;
    first.add_materials(1);
    first.materials[0].set_texture(0, heights);
    ASSERT_TRUE(first.make_bump_map());
    Texture* bump = first.materials[0].textures[0];
    ASSERT_NE(bump, heights);
    EXPECT_STREQ(bump->name, "wall-EB");
    auto* map = static_cast<TextureBasic*>(bump)->texture;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetLevelCount(), 1u);
    // x=1: 200 - 0; x=3: 0 - 200 (the row wraps), unscaled.
    EXPECT_EQ(level_bytes(map, 0, 8, 1), (std::vector<uint8_t>{0, 0, 200, 0, 0, 0, 56, 0}));

    second.add_materials(1);
    second.materials[0].set_texture(0, heights);
    ASSERT_TRUE(second.make_bump_map());
    EXPECT_EQ(second.materials[0].textures[0], bump);
    EXPECT_EQ(texture_mgr.keep, 0); // put back after the exchange

    EXPECT_FALSE(bare.make_bump_map()); // no material
    bare.add_materials(1);
    EXPECT_FALSE(bare.make_bump_map()); // no texture

    first.clear();
    second.clear();
    texture_mgr.release(heights);
    texture_mgr.free();
}

TEST_F(TextureTest, TargetFormatCodes)
{
    for (int32_t code = 1; code <= 10; ++code)
        EXPECT_EQ(TextureTarget::code_of_format(TextureTarget::format_of_code(code)), code);
    EXPECT_EQ(TextureTarget::format_of_code(4), D3DFMT_D24X8);
    EXPECT_EQ(TextureTarget::code_of_format(D3DFMT_X8R8G8B8), 0);

    TextureTarget bad;
    EXPECT_FALSE(bad.create(16, 16, 1, 11));
    EXPECT_FALSE(bad.create(16, 16, 1, -1));
    EXPECT_EQ(bad.restorer.owner, nullptr);

    TextureTarget back;
    ASSERT_TRUE(back.create(16, 16, 1, 0));
    EXPECT_EQ(back.format, D3DFMT_X8R8G8B8); // the back buffer's
    EXPECT_EQ(back.kind, Texture::kind_target);
    EXPECT_EQ(back.restorer.owner, &sys3d);

    TextureTarget depth;
    ASSERT_TRUE(depth.create(16, 16, 1, 4));
    D3DSURFACE_DESC d{};
    depth.texture->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Format, D3DFMT_D24X8);
    EXPECT_EQ(d.Usage, D3DUSAGE_DEPTHSTENCIL);
}

TEST_F(TextureTest, TargetsAndDepthTexturesComeBackAfterAReset)
{
    auto* target = new TextureTarget();
    ASSERT_TRUE(target->create(32, 16, 1, 1));
    auto* depth = new TextureDepth();
    ASSERT_TRUE(depth->create(32, 16, 1, D3DFMT_UNKNOWN));
    EXPECT_EQ(depth->format, D3DFMT_D24S8); // the device's own depth format
    auto* depth_target = new TextureTarget();
    ASSERT_TRUE(depth_target->create(8, 8, 1, 4));
    EXPECT_EQ(sys3d.restore_head, &target->restorer);
    EXPECT_EQ(sys3d.restore_tail, &depth_target->restorer);

    // Phase 0 alone: nothing is ready. Phase 1 makes it again and clears
    // its level 0 to opaque black, then puts the device's targets back.
    IDirect3DSurface9* before = nullptr;
    dev->GetRenderTarget(0, &before);
    TextureTarget::on_device(target, 0, 0);
    EXPECT_FALSE(target->is_ready());
    EXPECT_EQ(target->texture, nullptr);
    reset_stats();
    TextureTarget::on_device(target, 1, 0);
    EXPECT_TRUE(target->is_ready());
    IDirect3DSurface9* level0 = nullptr;
    target->texture->GetSurfaceLevel(0, &level0);
    EXPECT_EQ(stats().clears, 1u);
    EXPECT_EQ(stats().last_clear.render_target, level0);
    EXPECT_EQ(stats().last_clear.depth_stencil, nullptr);
    EXPECT_EQ(stats().last_clear.flags, D3DCLEAR_TARGET);
    EXPECT_EQ(stats().last_clear.color, 0xFF000000u);
    IDirect3DSurface9* after = nullptr;
    dev->GetRenderTarget(0, &after);
    EXPECT_EQ(after, before);
    for (IDirect3DSurface9* s : {level0, before, after})
        if (s)
            s->Release();

    reset_stats();
    sys3d.reset();
    EXPECT_EQ(stats().resets, 1u);
    EXPECT_EQ(stats().reset_live_default_resources, 0u); // all were given up
    for (Texture* t : {static_cast<Texture*>(target), static_cast<Texture*>(depth),
                       static_cast<Texture*>(depth_target)})
        EXPECT_TRUE(t->is_ready());
    EXPECT_EQ(target->width, 32);
    D3DSURFACE_DESC d{};
    depth->texture->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Format, D3DFMT_D24S8);
    depth_target->texture->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Format, D3DFMT_D24X8);
    EXPECT_EQ(d.Usage, D3DUSAGE_DEPTHSTENCIL);

    // Deleting unlinks the restorers.
    delete depth;
    EXPECT_EQ(sys3d.restore_head, &target->restorer);
    EXPECT_EQ(target->restorer.next, &depth_target->restorer);
    delete target;
    delete depth_target;
    EXPECT_EQ(sys3d.restore_head, nullptr);
    EXPECT_EQ(sys3d.restore_tail, nullptr);

    sys3d.release_dynamic_buffers();
    if (sys3d.back_buffer)
        sys3d.back_buffer->Release();
    if (sys3d.depth_surface)
        sys3d.depth_surface->Release();
    sys3d.back_buffer = sys3d.depth_surface = nullptr;
}

TEST_F(TextureTest, DepthCodeOutsideTheTableIsFatal)
{
    EXPECT_EXIT(
        {
            TextureDepth t;
            t.create_coded(8, 8, 1, 11);
        },
        testing::ExitedWithCode(254), "Unknown depth texture format");
}

TEST_F(TextureTest, AdoptingNothingIsFatal)
{
    EXPECT_EXIT(
        {
            TextureBasic t;
            t.adopt(nullptr, 1);
        },
        testing::ExitedWithCode(254), "Cannot read texture surface desc");
}

} // namespace
