// A shadow map drawn on the gl back end: the demo box, seen by a light from
// above, darkens the map's texels under it and leaves the rest at the clear
// value. The map is kept as "shadow_gl_map.png" in the test output folder.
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
    int32_t saved_level_ = 0;
    uint8_t saved_g16r16_ = 0;

    void SetUp() override
    {
        saved_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(TAVRIN_DEMO_PACK_DIR);
        gl_scene::GlSceneTest::SetUp();
        saved_level_ = game_settings.cfg.effect_level;
        saved_g16r16_ = sys3d.g16r16_targets;
    }
    void TearDown() override
    {
        game_settings.cfg.effect_level = saved_level_;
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

} // namespace
