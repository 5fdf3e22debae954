// Shadow maps on the gl back end. The map pass: the demo box, seen by a
// light from above, darkens the map's texels under it and leaves the rest at
// the clear value ("shadow_gl_map.png"). The receiving scene: the box hangs
// over a floor, whose texels under it darken at shading levels 2 to 4
// ("shadow_gl_scene_N.png"). The pictures go to the test output folder.
#include "GlSceneFixture.h"
#include "en/GameSettings.h"
#include "en3d/VShader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ShadowMapGlTest : public gl_scene::GlSceneTest
{
protected:
    std::filesystem::path saved_dir_;
    int32_t saved_level_ = 0, saved_a_ = 0, saved_b_ = 0;
    uint8_t saved_g16r16_ = 0;

    void SetUp() override
    {
        saved_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(TAVRIN_DEMO_PACK_DIR);
        gl_scene::GlSceneTest::SetUp();
        saved_level_ = game_settings.cfg.effect_level;
        saved_a_ = game_settings.cfg.effect_a;
        saved_b_ = game_settings.cfg.effect_b;
        saved_g16r16_ = sys3d.g16r16_targets;
    }
    void TearDown() override
    {
        game_settings.cfg.effect_level = saved_level_;
        game_settings.cfg.effect_a = saved_a_;
        game_settings.cfg.effect_b = saved_b_;
        sys3d.g16r16_targets = saved_g16r16_;
        gl_scene::GlSceneTest::TearDown();
        std::filesystem::current_path(saved_dir_);
    }
};

TEST_F(ShadowMapGlTest, ATexelUnderTheCasterIsDarkerThanBesideIt)
{
    if (!sys3d.vshader) {
        GTEST_SKIP() << "the device has no vertex shaders";
    }
    // Black, so that the caster darkens the map even where no pixel shader
    // writes its depth.
    Actor* box = place("BOX", nullptr, nullptr, solid(0xFF000000u));
    ASSERT_NE(box, nullptr);
    box->shadow_level = 1;
    // An A8R8G8B8 map at level 2 (no filter), so that it reads back as colour.
    sys3d.g16r16_targets = 0;
    game_settings.cfg.effect_level = 2;
    game_settings.cfg.effect_a = 30;
    camera_.near = 1.0f;
    camera_.far = camera_.far_perspective = 200.0f;
    camera_.shadow_map_size = 256;
    look({0, 0, 0}, 0.0f, 0.5f, 8.0f);
    sun_->heading = 0.3f;
    sun_->pitch = 1.2f;
    sun_->mark_dirty();
    sun_->update();
    camera_.render_shadow_map(sun_);
    EXPECT_EQ(sys3d.vshader->camera, nullptr);
    ASSERT_NE(sun_->shadow_map, nullptr);

    IDirect3DTexture9* map = static_cast<TextureTarget*>(sun_->shadow_map)->texture;
    ASSERT_NE(map, nullptr);
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(map->GetSurfaceLevel(0, &level), D3D_OK);
    uint32_t w = 0;
    const std::vector<uint32_t> texels = GlEngineDevice::read_back(level, w);
    level->Release();
    ASSERT_EQ(texels.size(), size_t(256) * 256);
    const std::filesystem::path out(TAVRIN_TEST_OUTPUT_DIR);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    EXPECT_TRUE(png_file::write((out / "shadow_gl_map.png").string(), 256, 256, texels));

    auto sum = [&](uint32_t x, uint32_t y) {
        const uint32_t c = texels[size_t(y) * 256 + x];
        return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
    };
    // The map is centred on the camera's focus, where the box stands.
    EXPECT_LT(sum(128, 128) + 60, sum(4, 4));
    EXPECT_EQ(sum(4, 4), 3 * 255);
}

// The box hangs 25 units over a floor 80 units wide, as furniture stands
// in a room: the receivers' depth bias is some ten world units of the light
// camera's depth range, which reaches past 2500 units.
class ShadowReceiveGlTest : public ShadowMapGlTest, public testing::WithParamInterface<int>
{
protected:
    void frame(int32_t level)
    {
        game_settings.cfg.effect_level = level;
        ++game_sys.total_real_time;
        sys3d.device->SetRenderTarget(0, back_);
        sys3d.device->SetDepthStencilSurface(depth_);
        sys3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        camera_.draw(0);
        uint32_t w = 0;
        pixels_ = GlEngineDevice::read_back(back_, w);
        ASSERT_EQ(pixels_.size(), size_t(width_) * height_);
    }
};

TEST_P(ShadowReceiveGlTest, AFloorTexelUnderTheCasterIsDarkerThanBesideIt)
{
    if (!sys3d.vshader) {
        GTEST_SKIP() << "the device has no vertex shaders";
    }
    const int32_t level = GetParam();
    Actor* floor = place("PLANE", nullptr, nullptr, solid(0xFFFFFFFFu));
    ASSERT_NE(floor, nullptr);
    floor->set_scale(40.0f);
    floor->shadow_level_2 = 1; // receives, casts nothing
    Actor* box = place("BOX", nullptr, nullptr, solid(0xFFFFFFFFu));
    ASSERT_NE(box, nullptr);
    box->set_scale(5.0f);
    box->set_position({0, 0, 30});
    box->shadow_level = 1;
    sun_->shadow_level = 1;
    sun_->heading = 0.3f;
    sun_->pitch = 1.3f;
    sun_->mark_dirty();
    sun_->update();
    game_settings.cfg.effect_a = 30;
    game_settings.cfg.effect_b = 30;
    camera_.near = 1.0f;
    camera_.far = camera_.far_perspective = 1000.0f;
    camera_.shadow_map_size = 256;
    look({0, 0, 0}, 0.4f, 0.9f, 100.0f);

    // Where the light through the box's centre meets the floor, and a point
    // of the floor 20 units from there.
    const D3DVECTOR d = sun_->d3d.Direction;
    ASSERT_LT(d.z, -0.5f);
    const float t = -30.0f / d.z;
    const D3DVECTOR under{d.x * t, d.y * t, 0.0f};
    const D3DVECTOR beside{under.x, under.y - 20.0f, 0.0f};

    // The same frame with a box that casts nothing: the floor lit all over.
    box->shadow_level = 0;
    frame(level);
    const gl_scene::Rgb open_under = at(under), open_beside = at(beside);
    EXPECT_NEAR(open_under.sum(), open_beside.sum(), 60);
    ASSERT_GT(open_beside.sum(), 200);

    box->shadow_level = 1;
    frame(level);
    const std::filesystem::path out(TAVRIN_TEST_OUTPUT_DIR);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const std::string name = "shadow_gl_scene_" + std::to_string(level) + ".png";
    EXPECT_TRUE(png_file::write((out / name).string(), width_, height_, pixels_)) << name;
    ASSERT_NE(sun_->shadow_map, nullptr);
    EXPECT_EQ(sun_->shadow_map2 != nullptr, level >= 3);
    const gl_scene::Rgb lit = at(beside), shaded = at(under);
    SCOPED_TRACE(testing::Message()
                 << "under " << shaded.sum() << " (open " << open_under.sum() << "), beside "
                 << lit.sum() << " (open " << open_beside.sum() << ")");
    EXPECT_LT(shaded.sum() + 60, lit.sum());
    EXPECT_LT(shaded.sum() + 60, open_under.sum());
    // Beside the shadow the floor is lit as with no caster.
    EXPECT_NEAR(lit.sum(), open_beside.sum(), 6);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShadowReceiveGlTest, testing::Values(2, 3, 4));

} // namespace
