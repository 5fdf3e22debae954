// Shadow maps of directional lights on the null device: the light camera
// fitted to the main camera's depth band, the light's textures following
// the map size and the shading level, the filter quads, and the device
// state handed back afterwards.
#include "NullSys3DFixture.h"
#include "en/GameSettings.h"
#include "en3d/Camera.h"
#include "en3d/Light.h"
#include "en3d/Scene.h"
#include "en3d/Texture.h"
#include "en3d/VertexFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// What the light camera looked like while a shadow pass was running. The pass hands its camera
// only to the callback, so the values are copied here and checked after render_shadow_map returns.
// A count of 0 means the callback never ran and the other fields still hold their defaults.
struct Seen
{
    int calls = 0;
    CameraView view{};
    float far_orthographic = 0.0f;
    int32_t width = 0;
};
// Global because the callback is a free function and cannot reach the fixture. SetUp resets it, so
// counts start at 0 in each test.
Seen seen;

// The second camera is the light's and the third argument its view. The view is copied by value,
// so later changes to it do not alter what the tests read.
void on_shadow_view(Camera*, Camera* s, CameraView* v)
{
    ++seen.calls;
    seen.view = *v;
    seen.far_orthographic = s->far_orthographic;
    seen.width = s->width;
}

// One main camera over a scene with no actors, and one directional light. The tests call
// render_shadow_map directly and read the results from the light, the camera and the null device.
class ShadowMapTest : public NullSys3DTest
{
protected:
    Scene scene;
    Camera main;
    Light* light = nullptr;
    int32_t saved_level = 0;

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        sys3d.create_dynamic_buffers();
        sys3d.g16r16_targets = 1;
        // game_settings outlives the fixture, so the level is saved here and put back in TearDown.
        saved_level = game_settings.cfg.effect_level;
        game_settings.cfg.effect_level = 3;
        main.create_frame();
        main.set_render_list(&scene);
        main.near = 16.0f;
        main.far = main.far_perspective = 12000.0f;
        main.shadow_map_size = 1024;
        main.set_shadow_view_callback(on_shadow_view);
        light = new Light;
        light->set_type(Light::type_directional);
        seen = Seen{};
    }

    // Undoes SetUp from the inside out: the light and camera release what they hold while the
    // dynamic buffers and the device still exist.
    void TearDown() override
    {
        light->release();
        delete light;
        main.release();
        game_settings.cfg.effect_level = saved_level;
        sys3d.release_dynamic_buffers();
        NullSys3DTest::TearDown();
    }
};

TEST_F(ShadowMapTest, TheLightCameraCoversTheDepthBand)
{
    main.render_shadow_map(light);
    ASSERT_EQ(seen.calls, 1);
    // r1 = 255.68 and r2 = 2412.8 (both raised to their lower bounds),
    // w2 = 2 r2 tan(atan(1) / 2) = 1998.8, b = r2 - r1 = 2157.12.
    EXPECT_EQ(seen.view.kind, 1);
    EXPECT_FLOAT_EQ(seen.view.distance, 2500.0f);
    EXPECT_NEAR(seen.view.ortho_scale, 2412.8f / 1024.0f, 1e-4f);
    // The far plane lies b past the view distance: 2500 + 2157.12 = 4657.12.
    EXPECT_NEAR(seen.far_orthographic, 4657.12f, 1e-2f);
    EXPECT_EQ(seen.width, 1024);
    // Twelve units for each texel of map size: 12 * 1024 = 12288. The size table in the next test
    // expects 24576 for 2048.
    EXPECT_EQ(main.shadow_caster_range, 12288);
    // The light keeps the light camera's matrices: orthographic, 1024
    // texels across 2412.8 units.
    EXPECT_EQ(light->shadow_projection._34, 0.0f);
    // An orthographic _11 is 2 / width, and the width is 1024 texels * 2.35625 units = 2412.8.
    EXPECT_NEAR(light->shadow_projection._11, 2.0f / 2412.8f, 1e-6f);
    EXPECT_EQ(light->shadow_rendered, 0);
    EXPECT_EQ(main.in_shadow_pass, 0);
    EXPECT_EQ(main.shadow_receiving, 0);

    // A far view distance is held at the middle of the depth range.
    main.view.distance = 9000.0f;
    main.render_shadow_map(light);
    // Here r1 = 6008 and w2 is about 9941, so the larger of r1 and w2 / 2 (about 4971) is 6008,
    // and the requested 9000 is cut to that.
    const float r1 = (16.0f + 12000.0f) / 2.0f, r2 = 12000.0f;
    const float w2 = 2.0f * r2 * std::tan(std::atan(1.0f) / 2.0f);
    EXPECT_NEAR(seen.view.ortho_scale, r2 / 1024.0f, 1e-3f);
    EXPECT_NEAR(seen.view.distance, std::max(r1, w2 / 2.0f), 1e-2f);
}

TEST_F(ShadowMapTest, MapsFollowTheSizeAndTheShadingLevel)
{
    struct Step
    {
        int32_t size;
        int32_t level;
        bool filtered;
        int32_t range;
    };
    // The same light goes through all the steps, so each starts from the textures the last one
    // left. The final step drops from level 4 to 2 at an unchanged size, and the second texture
    // must be gone again.
    const Step steps[] = {{1024, 2, false, 12288},
                          {1024, 3, true, 12288},
                          {2048, 4, true, 24576},
                          {2048, 2, false, 24576}};
    uint32_t passes = main.pass_count;
    const Texture* previous = nullptr;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.size << " level " << s.level);
        main.shadow_map_size = s.size;
        game_settings.cfg.effect_level = s.level;
        main.render_shadow_map(light);
        ASSERT_NE(light->shadow_map, nullptr);
        EXPECT_EQ(light->shadow_map->width, s.size);
        EXPECT_EQ(light->shadow_map2 != nullptr, s.filtered);
        if (light->shadow_map2) {
            EXPECT_EQ(light->shadow_map2->width, s.size);
        }
        EXPECT_EQ(sys3d.shadow_depth_buffer.width, s.size);
        EXPECT_EQ(main.shadow_caster_range, s.range);
        EXPECT_EQ(main.depth_shadow_mode, 0);
        // A new map counts one more pass; a kept one does not.
        const bool remade = light->shadow_map != previous;
        // Remaking is recognised by the map's pointer differing from the previous step's. The
        // first step compares with null, so it counts as remade.
        EXPECT_EQ(main.pass_count, passes + (remade ? 1u : 0u));
        passes = main.pass_count;
        previous = light->shadow_map;
    }
}

TEST_F(ShadowMapTest, TheFilterDrawsTwoQuadsOrThree)
{
    for (const int32_t level : {3, 4}) {
        SCOPED_TRACE(level);
        game_settings.cfg.effect_level = level;
        reset_stats();
        main.render_shadow_map(light);
        const NullDrawRecord& d = stats().last_draw;
        EXPECT_TRUE(d.indexed);
        EXPECT_EQ(d.type, D3DPT_TRIANGLELIST);
        // Two triangles make a quad, so 6 primitives are three quads at level 4 and 4 are two
        // quads at level 3, all in one indexed draw.
        EXPECT_EQ(d.primitive_count, level == 4 ? 6u : 4u);
        EXPECT_EQ(d.fvf, vertex_format_info(2).fvf);
        uint32_t op = 0;
        dev->GetRenderState(D3DRS_BLENDOP, &op);
        // The blend operation is device state that later draws inherit, so it must be back at ADD
        // after the filter.
        EXPECT_EQ(op, static_cast<uint32_t>(D3DBLENDOP_ADD));
    }
}

TEST_F(ShadowMapTest, TheDeviceStateIsTheCamerasAgain)
{
    // The corners are inclusive: 10 to 329 is 320 wide and 20 to 219 is 200 high, matching the
    // device viewport set below.
    main.set_viewport(nullptr, nullptr, 10, 20, 329, 219);
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* depth = nullptr;
    dev->GetRenderTarget(0, &target);
    dev->GetDepthStencilSurface(&depth);
    const D3DVIEWPORT9 viewport{10, 20, 320, 200, 0.0f, 1.0f};
    dev->SetViewport(&viewport);
    // Level 2 runs the pass without the filter and level 4 with it, so both ways out have to
    // restore the state.
    for (const int32_t level : {2, 4}) {
        SCOPED_TRACE(level);
        game_settings.cfg.effect_level = level;
        main.render_shadow_map(light);
        IDirect3DSurface9* t = nullptr;
        IDirect3DSurface9* z = nullptr;
        dev->GetRenderTarget(0, &t);
        dev->GetDepthStencilSurface(&z);
        EXPECT_EQ(t, target);
        EXPECT_EQ(z, depth);
        // GetRenderTarget and GetDepthStencilSurface add a reference, which has to be given back
        // on every round. The depth surface may be null when none is bound.
        t->Release();
        if (z) {
            z->Release();
        }
        D3DVIEWPORT9 v{};
        dev->GetViewport(&v);
        EXPECT_EQ(v.X, 10u);
        EXPECT_EQ(v.Width, 320u);
        D3DMATRIX view{}, projection{};
        dev->GetTransform(D3DTS_VIEW, &view);
        dev->GetTransform(D3DTS_PROJECTION, &projection);
        EXPECT_EQ(std::memcmp(&view, &main.get_view_matrix(), sizeof view), 0);
        EXPECT_EQ(std::memcmp(&projection, &main.get_projection_matrix(), sizeof projection), 0);
        // sys3d keeps its own copy of the view matrix, which must agree with the device bit for
        // bit.
        EXPECT_EQ(std::memcmp(&sys3d.view_matrix, &view, sizeof view), 0);
    }
    target->Release();
    if (depth) {
        depth->Release();
    }
}

TEST_F(ShadowMapTest, OnlyDirectionalLightsCastMaps)
{
    for (const uint32_t type : {Light::type_point, Light::type_spot, Light::type_ambient}) {
        SCOPED_TRACE(type);
        Light other;
        other.set_type(type);
        // Shadows are switched on for this light, so its type is what has to keep the map from
        // being made.
        other.shadow_level = 1;
        reset_stats();
        main.render_shadow_map(&other);
        EXPECT_EQ(other.shadow_map, nullptr);
        EXPECT_EQ(other.shadow_rendered, 0);
        EXPECT_EQ(main.in_shadow_pass, 0);
        // No clear and no callback show that the pass was left before it touched a target or set
        // up a light camera.
        EXPECT_EQ(stats().clears, 0u);
        EXPECT_EQ(seen.calls, 0);
        other.release();
    }
}

} // namespace
