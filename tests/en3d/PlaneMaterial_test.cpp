/*
 * Checks how a plane material starts out, converts to a Direct3D material, compares, copies and
 * counts its textures. The fixture initialises two materials, a and b; the tests edit one and then
 * compare it with, or copy it to, the other. Textures come from the shared texture_mgr: the
 * creating test holds one reference and releases it itself, while set_texture and copy take
 * further ones for the slots. Those slot references have to go before the manager is freed, which
 * fixes the order of TearDown.
 */
#include "PlaneTestPlanes.h"

#include "en3d/PlaneMaterial.h"
#include "ilib/Mem.h"

#include <functional>

namespace {

using plane_test::PlaneTest;

class PlaneMaterialTest : public PlaneTest
{
protected:
    PlaneMaterial a{}, b{};
    void SetUp() override
    {
        PlaneTest::SetUp();
        a.init();
        b.init();
    }
    void TearDown() override
    {
        // The slots give up their references first, because PlaneTest::TearDown frees texture_mgr.
        a.release_textures();
        b.release_textures();
        PlaneTest::TearDown();
    }
};

TEST_F(PlaneMaterialTest, DefaultsAndDeviceMaterial)
{
    EXPECT_EQ(a.diffuse, 0xFFF0F0F0u);
    EXPECT_EQ(a.ambient, 0xFFF0F0F0u);
    EXPECT_EQ(a.specular, 0xFFF0F0F0u);
    EXPECT_EQ(a.emissive, 0u);
    EXPECT_EQ(a.tint, 0xFFFFFFFFu);
    EXPECT_EQ(a.shading_kind, 1);
    EXPECT_EQ(a.pass, 1);
    EXPECT_EQ(a.blend_mode, 0);
    for (Texture* t : a.textures)
        EXPECT_EQ(t, nullptr);
    D3DMATERIAL9 m;
    a.to_d3d_material(m);
    // Channels are bytes scaled by 1/255, so 0xF0 becomes 240 / 255, about 0.941, and the 0xFF
    // alpha becomes 1.
    const float k = 240.0f / 255.0f;
    for (const D3DCOLORVALUE& c : {m.Diffuse, m.Ambient, m.Specular}) {
        EXPECT_FLOAT_EQ(c.r, k);
        EXPECT_FLOAT_EQ(c.g, k);
        EXPECT_FLOAT_EQ(c.b, k);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
    EXPECT_EQ(m.Emissive.r + m.Emissive.g + m.Emissive.b + m.Emissive.a, 0.0f);
    EXPECT_FLOAT_EQ(m.Power, 32.0f);
    // Byte order of the colour word: red from bits 16..23, blue from 0..7.
    a.set_diffuse(0x80FF0000);
    a.to_d3d_material(m);
    EXPECT_FLOAT_EQ(m.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(m.Diffuse.b, 0.0f);
    EXPECT_NEAR(m.Diffuse.a, 128.0f / 255.0f, 1e-6);
}

TEST_F(PlaneMaterialTest, EveryFieldTakesPartInEquality)
{
    EXPECT_TRUE(a.equals(b));
    uint32_t block[5] = {};
    Texture* t = texture_mgr.create_basic();
    // Each edit moves a fresh material away from its start values as narrowly as it can. The
    // specular edit repeats the default colour and changes just the power, from 32 to 31; the two
    // blend edits vary one argument each.
    const std::function<void(PlaneMaterial&)> edits[] = {
        [](PlaneMaterial& m) { m.set_diffuse(1); },
        [](PlaneMaterial& m) { m.set_ambient(1); },
        [](PlaneMaterial& m) { m.set_specular(0xFFF0F0F0, 31.0f); },
        [](PlaneMaterial& m) { m.set_emissive(1); },
        [](PlaneMaterial& m) { m.set_blend(1, 0.0f); },
        [](PlaneMaterial& m) { m.set_blend(0, 0.5f); },
        [](PlaneMaterial& m) { m.set_color(0x00FFFFFF); },
        [](PlaneMaterial& m) { m.options = 0x100; },
        [](PlaneMaterial& m) { m.shading_kind = 2; },
        [](PlaneMaterial& m) { m.blend_mode = 1; },
        [](PlaneMaterial& m) { m.filter_group = 1; },
        [](PlaneMaterial& m) { m.pass = 2; },
        [&](PlaneMaterial& m) { m.effect_slots = block; },
        [](PlaneMaterial& m) { m.texture_control = 1; },
        [](PlaneMaterial& m) { m.alpha_source = -1; },
        [](PlaneMaterial& m) { m.lightmap_index = -1; },
        [](PlaneMaterial& m) { m.material_flags = 0x20; },
        [&](PlaneMaterial& m) { m.textures[4] = t; },
    };
    int n = 0;
    for (const auto& edit : edits) {
        // The trace number is the index into edits, counted from 0, so a failure under 3 points at
        // set_emissive.
        SCOPED_TRACE(n++);
        PlaneMaterial c = a;
        edit(c);
        EXPECT_FALSE(c.equals(a));
        EXPECT_TRUE(c.differs(a));
        EXPECT_TRUE(c.equals(c));
    }
    b.set_texture(0, t);
    EXPECT_TRUE(a.differs(b));
    texture_mgr.release(t);
}

TEST_F(PlaneMaterialTest, TextureReferencesFollowTheSlots)
{
    Texture* t = texture_mgr.create_basic();
    Texture* u = texture_mgr.create_basic();
    a.set_texture(0, t);
    // One reference belongs to the creating test and one to slot 0 of a.
    EXPECT_EQ(t->refs, 2);
    a.set_texture(0, t); // same texture: unchanged count
    EXPECT_EQ(t->refs, 2);
    a.copy(a); // onto itself
    EXPECT_EQ(t->refs, 2);
    b.copy(a);
    EXPECT_EQ(t->refs, 3);
    EXPECT_TRUE(b.equals(a));
    b.set_texture(0, u);
    // Replacing t by u drops b's reference to t (3 to 2) and takes one on u (1 to 2).
    EXPECT_EQ(t->refs, 2);
    EXPECT_EQ(u->refs, 2);
    b.set_texture(0, nullptr);
    EXPECT_EQ(u->refs, 1);
    a.release_textures();
    EXPECT_EQ(t->refs, 1);
    EXPECT_EQ(a.textures[0], nullptr);
    texture_mgr.release(t);
    texture_mgr.release(u);
}

TEST_F(PlaneMaterialTest, CopyKeepsMarkFlagsAndManagesTheEffectBlock)
{
    a.material_flags = 0xFF;
    a.shading_kind = 14;
    a.options = 0x1102;
    a.effect_slots = static_cast<uint32_t*>(MEM_GET_CLEAR(20));
    a.effect_slots[3] = 77;
    b.material_flags = 0x01 | 0x02 | 0x08;
    b.copy(a);
    // Source 0xFF onto 0x0B gives 0x1F: bits 0x04 and 0x10 arrive from a, while 0x20, 0x40 and
    // 0x80 do not.
    EXPECT_EQ(b.material_flags, 0x01 | 0x02 | 0x04 | 0x08 | 0x10);
    EXPECT_EQ(b.shading_kind, 14);
    EXPECT_EQ(b.options, 0x1102);
    ASSERT_NE(b.effect_slots, nullptr);
    // The block is duplicated, not shared, so the later write of 78 reaches b through the second
    // copy.
    EXPECT_NE(b.effect_slots, a.effect_slots);
    EXPECT_EQ(b.effect_slots[3], 77u);
    uint32_t* kept = b.effect_slots;
    a.effect_slots[3] = 78;
    b.copy(a); // has one already: reused
    EXPECT_EQ(b.effect_slots, kept);
    EXPECT_EQ(b.effect_slots[3], 78u);
    PlaneMaterial plain{};
    plain.init();
    b.copy(plain); // source without a block frees the destination's
    EXPECT_EQ(b.effect_slots, nullptr);
}

TEST_F(PlaneMaterialTest, AmbientClearsOnlyTheVertexColourSelector)
{
    a.options = 0x7FFFF;
    a.set_ambient(0x11223344);
    // Bits 12 to 15 are cleared: 0x7FFFF & ~0xF000 = 0x70FFF. The bits on both sides stay set.
    EXPECT_EQ(a.options, 0x70FFF);
    EXPECT_EQ(a.ambient, 0x11223344u);
}

TEST_F(PlaneMaterialTest, ReflectFlagsNeedTheCameraSwitch)
{
    struct Case
    {
        int32_t blend, kind;
        bool reflecting;
        uint32_t want;
    } cases[] = {{30, 1, true, 0x1000}, {31, 1, true, 0x1000}, {0, 14, true, 0x1000},
                 {29, 1, true, 0},      {30, 1, false, 0},     {0, 14, false, 0}};
    // Blend modes 30 and 31 or shading kind 14 suffice on their own, but yield 0 while the
    // camera's reflections are off; 29 checks the lower edge of the blend range.
    for (const Case& c : cases) {
        view.camera.reflections = c.reflecting;
        a.blend_mode = c.blend;
        a.shading_kind = c.kind;
        EXPECT_EQ(a.reflect_flags(camera), c.want) << c.blend << " " << c.kind;
    }
}

} // namespace
