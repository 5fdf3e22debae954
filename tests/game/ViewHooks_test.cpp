// The view cameras' hooks: the drawn flags of pool and floor water cleared,
// the horizon colour of the scattering sky, and the shadow view fitted to
// the zoom by the camera limits, the focused floor and the current view.
#include "support/NullSys3D.h"

#include "en3d/Camera.h"
#include "en3d/Color.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/Scene.h"
#include "enfx/LightSys.h"
#include "enfx/Water.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Pool.h"
#include "support/TestFloor.h"
#include "tables/ViewHooks.h"
#include "world/CamLimits.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ViewHooksTest : public ::testing::Test
{
protected:
    NullSys3D sys;
    CameraLimits saved_limits = camera_limits;
    ScatterParams saved_scatter = light_sys.current.scatter;
    Camera camera;

    void SetUp() override
    {
        camera.create_frame();
        world_view.view = WorldView::view_overview;
        world_view.focus_floor = 0;
    }
    ~ViewHooksTest() override
    {
        camera_limits = saved_limits;
        light_sys.current.scatter = saved_scatter;
        world_view.view = 0;
        world_view.focus_floor = 0;
        pool_sys.free();
        pool_tile_list.clear();
        water_array.clear();
        floor_list.free();
        camera.release();
    }

    int32_t focus_a_floor()
    {
        world_view.focus_floor = add_test_floor();
        return world_view.focus_floor;
    }
};

} // namespace

TEST_F(ViewHooksTest, TheWaterHookClearsEveryDrawnFlag)
{
    auto with_water = [](int32_t pool) {
        WaterDef d{};
        d.corner2 = {320.0f, 320.0f, 0.0f};
        d.cells_per_grid = 8;
        pool_sys.get(pool)->water_link.water = water_array.add(d);
        return pool_sys.get(pool)->get_water();
    };
    Water* a = with_water(pool_sys.add_pool(0, 0, 0));
    pool_sys.add_pool(0, 0, 0); // a pool without water
    Water* b = with_water(pool_sys.add_pool(0, 0, 0));
    // A floor's water is its pool's.
    const int32_t floor_pool = pool_sys.add_pool(0, 0, 0);
    Water* on_floor = with_water(floor_pool);
    const int32_t f = add_test_floor();
    floor_list.get(f)->pool = floor_pool;
    add_test_floor(); // one without a pool

    for (int32_t focus : {0, 99, f}) {
        SCOPED_TRACE(focus);
        a->near_camera_valid = b->near_camera_valid = on_floor->near_camera_valid = 1;
        world_view.focus_floor = focus;
        view_water_hook(&camera);
        EXPECT_EQ(a->near_camera_valid, 0);
        EXPECT_EQ(b->near_camera_valid, 0);
        EXPECT_EQ(on_floor->near_camera_valid, 0);
    }
    world_view.focus_floor = add_test_floor(); // a floor without water is no trouble
    view_water_hook(&camera);
}

TEST_F(ViewHooksTest, TheShadowViewFollowsTheZoom)
{
    CameraLimits& l = camera_limits;
    l.min_zoom_ext = 1000, l.max_zoom_ext = 5000, l.shadow_min = 1, l.shadow_max = 3;
    l.min_zoom_int = 500, l.max_zoom_int = 1500, l.shadow_min_int = 2, l.shadow_max_int = 4;
    l.topdown_min_zoom = 1, l.topdown_max_zoom = 3;
    l.topdown_shadow_min = 1, l.topdown_shadow_max = 5;

    struct Case
    {
        const char* what;
        int32_t view;
        bool on_floor;
        int32_t kind; // 1 top-down
        float distance, zoom;
        float scale; // of the shadow view, from 2.0
    };
    const Case cases[] = {
        {"outside, nearest", 3, false, 0, 1000, 1, 2.0f},
        {"outside, halfway", 3, false, 0, 3000, 1, 4.0f},
        {"outside, beyond the farthest", 3, false, 0, 7000, 1, 8.0f},
        {"on a floor, halfway", 3, true, 0, 1000, 1, 6.0f},
        {"top-down outside", 4, false, 1, 1000, 2, 6.0f},
        {"top-down on a floor: the zoom alone", 4, true, 1, 1000, 2.5f, 2.5f},
        {"the walk view, whatever the zoom", 5, false, 0, 4000, 3, 1.0f},
        {"the walk view, top-down", 5, true, 1, 4000, 3, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_view.view = c.view;
        world_view.focus_floor = 0;
        if (c.on_floor) {
            focus_a_floor();
        }
        camera.view.kind = c.kind;
        camera.view.distance = c.distance;
        camera.view.ortho_scale = c.zoom;
        CameraView shadow = CameraView::defaults();
        shadow.ortho_scale = 2.0f;
        shadow.heading = 0.12345f;
        shadow.pitch = 0.9f;
        view_shadow_hook(&camera, nullptr, &shadow);
        EXPECT_FLOAT_EQ(shadow.ortho_scale, c.scale);
        if (c.on_floor) {
            EXPECT_FLOAT_EQ(shadow.heading, 1.0471976f);
            EXPECT_FLOAT_EQ(shadow.pitch, 0.6981317f);
        } else {
            EXPECT_FLOAT_EQ(shadow.heading, 0.123f);
            EXPECT_FLOAT_EQ(shadow.pitch, 0.9f);
        }
        floor_list.free();
    }

    // One factor for every zoom: the settings' equal ends give it.
    l.min_zoom_ext = l.max_zoom_ext = 2000;
    l.shadow_min = 1.5f, l.shadow_max = 9.0f;
    l.topdown_min_zoom = l.topdown_max_zoom = 1;
    world_view.view = 3;
    camera.view.kind = 0;
    camera.view.distance = 4000;
    CameraView shadow = CameraView::defaults();
    shadow.ortho_scale = 2.0f;
    view_shadow_hook(&camera, nullptr, &shadow);
    EXPECT_FLOAT_EQ(shadow.ortho_scale, 3.0f);
    camera.view.kind = 1;
    camera.view.ortho_scale = 2.0f;
    view_shadow_hook(&camera, nullptr, &shadow);
    EXPECT_FLOAT_EQ(shadow.ortho_scale, 2.0f) << "topdown factor 1 times the zoom";
}

namespace {

class ScatterHookTest : public ViewHooksTest
{
protected:
    Scene scene;
    Plane* sky = nullptr;

    void SetUp() override
    {
        ViewHooksTest::SetUp();
        sky = new Plane(1, 0);
        sky->init(3, 1, 1, 1);
        sky->materials[0].shading_kind = 23;
        scene.set_sky_plane(sky);
        camera.set_render_list(&scene);
        // Looking along +x, level: the heading that puts the eye on -x.
        camera.view.heading = 0.0f;
        camera.view.pitch = 0.0f;
        camera.invalidate_matrices();
        float* p = light_sys.current.scatter.v;
        for (int i = 0; i < ScatterParams::count; ++i) {
            p[i] = 0.0f;
        }
    }

    // The view's level direction, as the hook should find it.
    D3DVECTOR level_view()
    {
        const D3DMATRIX& w = camera.get_world_matrix();
        const float l = std::hypot(w._31, w._32);
        return {w._31 / l, w._32 / l, 0.0f};
    }
};

} // namespace

TEST_F(ScatterHookTest, TheHorizonColourOfTheScatteringSky)
{
    float* p = light_sys.current.scatter.v;
    const D3DVECTOR v = level_view();
    // The sun exactly along the view (c = 1) and g = 0.
    p[12] = v.x, p[13] = v.y, p[14] = 0.0f;
    p[3] = 0.001f, p[4] = 0.002f, p[5] = 0.003f; // A
    p[6] = 0.0005f, p[7] = 0.0f, p[8] = 0.001f;  // B
    p[9] = 0.0005f, p[10] = 0.0f, p[11] = 0.0f;  // C
    p[15] = 1.0f, p[16] = 0.5f, p[17] = 0.25f;   // sun colour
    p[18] = 0.01f;                               // intensity 1
    p[19] = 1.0f, p[20] = 0.5f;                  // kR, kM
    p[21] = 1.5f, p[22] = 0.0f, p[23] = 0.01f;   // intensity 2, g, kE

    Color c{9, 9, 9, 9};
    view_scatter_colour_hook(&camera, &c);
    // Per component: (A 5.9683104 kR 2 + B 7.957747 kM) (1 - exp(-2000 e)) / e
    // x sun x 0.01 x 1.5, with e = (100 A kR + 100 (B + C) kM) kE.
    auto expect = [&](int i) {
        const double A = p[3 + i], B = p[6 + i], C = p[9 + i];
        const double e = (A * 100 + (B + C) * 100 * 0.5) * 0.01;
        const double light = (A * 5.9683104 * 2 + B * 7.957747 * 0.5) * (1 - std::exp(-e * 2000)) /
                             e * p[15 + i] * 0.015;
        return static_cast<int>(light * 255);
    };
    EXPECT_NEAR(c.r, expect(0), 1);
    EXPECT_NEAR(c.g, expect(1), 1);
    EXPECT_NEAR(c.b, expect(2), 1);
    EXPECT_EQ(c.a, 255);
    EXPECT_GT(c.r, 0);
    EXPECT_LT(c.r, 255) << "the case stays off the clamps";

    // Bright light saturates and a negative sun colour gives nothing.
    p[15] = 100.0f, p[16] = -1.0f;
    view_scatter_colour_hook(&camera, &c);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.a, 255);

    // Without extinction the light gathers over the whole 2000 units.
    p[15] = 1.0f, p[16] = 0.5f;
    p[23] = 0.0f;
    view_scatter_colour_hook(&camera, &c);
    EXPECT_NEAR(c.g, static_cast<int>(0.002 * 5.9683104 * 2 * 2000 * 0.5 * 0.015 * 255), 1);

    // A phase term of no real value (g below -1/3, facing the sun) gives
    // darkness, not an undefined colour.
    p[23] = 0.01f;
    p[22] = -0.9f;
    view_scatter_colour_hook(&camera, &c);
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 255);
}

TEST_F(ScatterHookTest, AnyOtherSkyGivesNoColour)
{
    light_sys.current.scatter.v[3] = 0.01f;
    light_sys.current.scatter.v[15] = 1.0f;
    Color c{1, 2, 3, 4};
    sky->materials[0].shading_kind = 22;
    view_scatter_colour_hook(&camera, &c);
    EXPECT_EQ(color_raw_u32(c), 0u);

    c = {1, 2, 3, 4};
    scene.set_sky_plane(nullptr);
    view_scatter_colour_hook(&camera, &c);
    EXPECT_EQ(color_raw_u32(c), 0u) << "no sky plane";

    c = {1, 2, 3, 4};
    camera.set_render_list(nullptr);
    view_scatter_colour_hook(&camera, &c);
    EXPECT_EQ(color_raw_u32(c), 0u) << "no scene";
}
