// The camera and skin fields the plane code relies on: user clip planes
// within their six slots, a mirror's set-up taken from the main camera, and
// skin tables that number their vertices and keep at most four influences.
#include "en3d/Camera.h"

#include "en3d/Frame.h"
#include "en3d/Scene.h"
#include "en3d/Skin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CameraTest, UserClipPlanesStayWithinTheirSixSlots)
{
    Camera c;
    for (int i = 0; i < 8; ++i)
        c.add_clip_plane({0, 0, 1, float(i)});
    ASSERT_EQ(c.get_clip_plane_count(), Camera::max_clip_planes);
    D3DXPLANE p;
    c.get_clip_plane(5, p);
    EXPECT_EQ(p.d, 5.0f);

    const struct
    {
        int slot;
        bool kept;
    } cases[] = {{-1, false}, {0, true}, {5, true}, {6, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.slot);
        Camera d;
        d.set_device_clip_plane(k.slot, true, {1, 0, 0, 2}, {0, 1, 0, 3});
        EXPECT_EQ(d.device_clip_mask, k.kept ? 1 << k.slot : 0);
        if (k.kept) {
            EXPECT_EQ(d.device_clip_world[k.slot].d, 2.0f);
            EXPECT_EQ(d.device_clip_shader[k.slot].d, 3.0f);
            d.set_device_clip_plane(k.slot, false, {}, {});
            EXPECT_EQ(d.device_clip_mask, 0);
        }
    }
}

TEST(CameraTest, MirrorTakesTheSceneAndOnlyTheStencilMirrorTheFog)
{
    Scene scene;
    Camera main;
    main.scene = &scene;
    main.set_fog_enabled(true);
    for (bool stencil : {false, true}) {
        SCOPED_TRACE(stencil);
        Camera* mirror = Camera::create();
        mirror->copy_setup(main, stencil);
        EXPECT_EQ(mirror->scene, &scene);
        EXPECT_EQ(mirror->is_fog_enabled(), stencil);
        mirror->destroy();
    }
}

// A camera with its frame on a 640 x 480 viewport, default view.
struct ViewCamera
{
    Camera c;
    ViewCamera(int w = 640, int h = 480)
    {
        c.create_frame();
        c.set_viewport(nullptr, nullptr, 0, 0, w - 1, h - 1);
    }
};

void expect_plane(const D3DXPLANE& p, float a, float b, float c, float d)
{
    EXPECT_NEAR(p.a, a, 1e-5f);
    EXPECT_NEAR(p.b, b, 1e-5f);
    EXPECT_NEAR(p.c, c, 1e-5f);
    EXPECT_NEAR(p.d, d, 2e-3f);
}

TEST(CameraViewTest, DefaultViewGivesTheExpectedMatricesAndFrustum)
{
    ViewCamera v;
    Camera& c = v.c;
    EXPECT_TRUE(c.update_matrices());
    EXPECT_FALSE(c.update_matrices()); // nothing dirty

    // 45 degrees vertically, aspect 4:3, near 1, far 8193.
    const D3DMATRIX& p = c.get_camera_projection();
    const float cot = 1.0f / std::tan(0.3926991f);
    EXPECT_NEAR(p._22, cot, 1e-5f);
    EXPECT_NEAR(p._11, cot / (640.0f / 480.0f), 1e-5f);
    EXPECT_NEAR(p._33, 8193.0f / 8192.0f, 1e-6f);
    EXPECT_NEAR(p._43, -8193.0f / 8192.0f, 1e-6f);
    EXPECT_EQ(p._34, 1.0f);
    EXPECT_EQ(c.far, 8193.0f);

    // Heading 0 looks along +x from 100 units behind the focus: screen right
    // is world -y, screen down world -z.
    const D3DMATRIX& w = c.get_world_matrix();
    const float want_world[16] = {0, -1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, -100, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR((&w._11)[i], want_world[i], 1e-5f) << i;
    EXPECT_NEAR(c.get_position().x, -100.0f, 1e-4f);

    // The device sees y up: a point above the line of sight has positive y.
    const D3DMATRIX& dv = c.get_view_matrix();
    const D3DVECTOR above{0, 0, 10};
    const float y = above.x * dv._12 + above.y * dv._22 + above.z * dv._32 + dv._42;
    const float z = above.x * dv._13 + above.y * dv._23 + above.z * dv._33 + dv._43;
    EXPECT_NEAR(y, 10.0f, 1e-4f);
    EXPECT_NEAR(z, 100.0f, 1e-4f);

    // Near, far and the four sides, inside positive.
    D3DXPLANE f[6];
    for (int i = 0; i < 6; ++i)
        c.get_frustum_plane(i, f[i]);
    expect_plane(f[0], 1, 0, 0, 99);
    expect_plane(f[1], -1, 0, 0, 8093);
    const float s = 1.0f / std::sqrt(1.0f + cot * cot); // the top and bottom sides
    const float tx = (640.0f / 480.0f) / cot;           // half width per unit of depth
    const float sh = 1.0f / std::sqrt(1.0f + tx * tx);
    expect_plane(f[2], s, 0, -s * cot, 100 * s); // top: points below it are inside
    expect_plane(f[4], s, 0, s * cot, 100 * s);
    expect_plane(f[3], tx * sh, sh, 0, 100 * tx * sh); // screen right is world -y
    expect_plane(f[5], tx * sh, -sh, 0, 100 * tx * sh);
    D3DVECTOR corner;
    c.get_frustum_corner(0, corner); // near, left, top
    EXPECT_NEAR(corner.x, -99.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 1.0f / (cot / (640.0f / 480.0f)), 1e-4f);
    EXPECT_NEAR(corner.z, 1.0f / cot, 1e-4f);
}

TEST(CameraViewTest, ScreenProjectionAndPickRays)
{
    ViewCamera v;
    Camera& c = v.c;
    int32_t x = -1, y = -1;
    float depth = -1.0f;
    EXPECT_TRUE(c.world_to_screen({0, 0, 0}, x, y, &depth));
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    EXPECT_GT(depth, 0.0f);
    EXPECT_LT(depth, 1.0f);

    const struct
    {
        D3DVECTOR p;
        bool visible;
    } cases[] = {
        {{-150, 0, 0}, false},                          // behind the eye
        {{-150, 5, 3}, false},   {{-100, 0, 0}, false}, // the eye itself: w = 0
        {{-100, 50, 20}, false},                        // in the eye plane
        {{0, 0, 10}, true},      {{0, 0, 1000}, false}, // far above the view
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.p.x << " " << k.p.y << " " << k.p.z);
        EXPECT_EQ(c.world_to_screen(k.p, x, y), k.visible);
    }
    EXPECT_TRUE(c.world_to_screen({0, 0, 10}, x, y));
    EXPECT_LT(y, 240); // up on the screen is smaller y

    D3DVECTOR ray[2];
    c.pick_ray(320, 240, ray);
    EXPECT_NEAR(ray[0].x, -99.0f, 1e-3f);
    EXPECT_NEAR(ray[1].x, 8093.0f, 0.1f);
    for (const D3DVECTOR& r : ray) {
        EXPECT_NEAR(r.y, 0.0f, 1e-3f);
        EXPECT_NEAR(r.z, 0.0f, 1e-3f);
    }
    c.pick_ray(320, 0, ray);
    EXPECT_GT(ray[1].z, ray[0].z);
    EXPECT_GT(ray[0].z, 0.0f);
}

TEST(CameraViewTest, SphereAndBoxTestsAgainstFrustumAndClipPlanes)
{
    ViewCamera v;
    Camera& c = v.c;
    const struct
    {
        D3DVECTOR centre;
        float radius;
        int want;
    } cases[] = {
        {{0, 0, 0}, 1, 2},       {{-99, 0, 0}, 1, 1}, // touches the near plane from inside
        {{-101.5f, 0, 0}, 1, 0},                      // outside by more than its radius
        {{0, 0, 0}, 100, 1},     {{9000, 0, 0}, 10, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.centre.x);
        EXPECT_EQ(c.test_sphere(k.centre, k.radius), k.want);
    }
    EXPECT_EQ(c.test_box({{-1, -1, -1}, {1, 1, 1}}), 2);
    EXPECT_EQ(c.test_box({{-200, -1, -1}, {-150, 1, 1}}), 0);
    EXPECT_EQ(c.test_box({{-120, -1, -1}, {-50, 1, 1}}), 1);

    // A clip plane x >= 10 hides what the frustum shows.
    c.add_clip_plane({1, 0, 0, -10});
    EXPECT_EQ(c.test_sphere({0, 0, 0}, 1), 0);
    EXPECT_EQ(c.test_box({{-1, -1, -1}, {1, 1, 1}}), 0);
    EXPECT_EQ(c.test_sphere({20, 0, 0}, 1), 2);
    c.clear_clip_planes();
    EXPECT_EQ(c.test_sphere({0, 0, 0}, 1), 2);
    EXPECT_NEAR(c.frustum_outside_distance(-110, 0, 0), 11.0f, 1e-3f);
    EXPECT_EQ(c.frustum_outside_distance(0, 0, 0), 0.0f);
}

TEST(CameraViewTest, ClipDistancesOrthographicScaleAndClamping)
{
    ViewCamera v(400, 300);
    Camera& c = v.c;
    c.set_clip(0, 5000, 0);
    c.update_matrices();
    EXPECT_EQ(c.near, 1.0f);
    EXPECT_EQ(c.far_perspective, 5000.0f);
    EXPECT_EQ(c.far_orthographic, 16385.0f);
    EXPECT_EQ(c.far, 5000.0f);

    CameraView o = CameraView::defaults();
    o.kind = 1;
    o.ortho_scale = 2.0f;
    c.copy_view(o);
    c.update_matrices();
    EXPECT_EQ(c.far, 16385.0f);
    D3DVECTOR a, b;
    c.get_frustum_corner(0, a);
    c.get_frustum_corner(1, b);
    EXPECT_NEAR(std::fabs(b.y - a.y), 800.0f, 1e-3f);
    EXPECT_EQ(c.previous_view.kind, 0);

    c.set_bounds(-10, -10, 10, 10, 0, 5);
    const struct
    {
        D3DVECTOR focus;
        float pitch, roll;
        bool clamp;
        int want;
        float x_after;
    } cases[] = {
        {{0, 0, 0}, 0, 0, false, 1, 0},     {{20, 0, 0}, 0, 0, false, 0, 20},
        {{20, 0, 0}, 0, 0, true, 2, 10},    {{0, 0, 0}, 1.5725416f, 0, false, 1, 0},
        {{0, 0, 0}, 1.58f, 0, false, 0, 0}, {{0, 0, 0}, 0, 0.0017453f, false, 1, 0},
        {{0, 0, 0}, 0, 0.01f, true, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.focus.x << " " << k.pitch << " " << k.roll);
        CameraView t = CameraView::defaults();
        t.focus = k.focus;
        t.pitch = k.pitch;
        t.roll = k.roll;
        EXPECT_EQ(c.clamp_view(&t, k.clamp), k.want);
        EXPECT_EQ(t.focus.x, k.x_after);
    }
    CameraView bad = CameraView::defaults();
    bad.kind = 2;
    EXPECT_EQ(c.clamp_view(&bad, true), 0);
}

TEST(CameraViewTest, PanMovesTheFocusAcrossAndBackFromTheHeading)
{
    CameraView v = CameraView::defaults();
    v.heading = 0.0f; // looking along +x: right is -y
    v.pan(2.0f, 3.0f);
    EXPECT_NEAR(v.focus.x, -3.0f, 1e-5f);
    EXPECT_NEAR(v.focus.y, -2.0f, 1e-5f);
}

TEST(CameraViewTest, ShadingFlagsFollowFogReflectionsAndAlphaOverride)
{
    Camera c;
    c.set_fog_mode(2);
    EXPECT_EQ(c.get_shading_flags(), 0u);
    c.set_fog_enabled(true);
    c.set_reflections(1);
    c.set_alpha_override(1);
    EXPECT_EQ(c.get_shading_flags(), 2u | 0x20u | 0x8000u);
}

TEST(SkinTest, TablesNumberTheirVerticesAndKeepFourInfluences)
{
    Skin skin;
    EXPECT_EQ(skin.add_vertices(3), 0);
    EXPECT_EQ(skin.add_vertices(2), 3);
    EXPECT_EQ(skin.add_vertices_2(4), 0);
    for (int b = 0; b < 6; ++b)
        skin.add_bone(4, b, {1, 0, 0}, {0, 0, 1}, 1.0f);
    skin.add_bone(5, 0, {}, {}, 1.0f); // past the table: ignored
    EXPECT_EQ(skin.vertex_count(), 5);
    EXPECT_EQ(skin.influence_count(4), 4);
    skin.normalize_vertex(4);
    EXPECT_FLOAT_EQ(skin.influence(4, 3).weight, 0.25f);
    EXPECT_EQ(skin.influence(4, 4).weight, 0.0f); // outside: all zero
    EXPECT_EQ(skin.influence_count(9), 0);
    skin.clear();
    EXPECT_EQ(skin.vertex_count(), 0);
    EXPECT_TRUE(skin.vertices_2.empty());
    EXPECT_EQ(skin.add_vertices(1), 0);
}

} // namespace
