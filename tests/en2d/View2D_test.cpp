// The 2D view: its layers from start to stop, the per-frame flush, clip
// rectangles that keep every pixel in place, and design-space scaling.
#include "en2d/View2D.h"

#include "d3d9/NullDevice.h"
#include "en3d/Plane.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Checks the 2D view by its queued geometry, its matrices and the null device's counters. Quads
// collect in the layers until prepare() hands them to the device and empties the layers, so vertex
// counts are read before it and draw statistics after it. The clip and viewport tests share
// to_pixel(), which follows a world point through the current matrices and viewport. The world's
// origin is the screen's centre: at 640 x 480, pixel (sx, sy) is world point (sx - 320, sy - 240).
const Color red{255, 0, 0, 255};

// Where the view's matrices put a world point, in pixels whose centres
// lie on whole numbers (the device maps them so).
void to_pixel(View2D& v, float wx, float wy, float& px, float& py)
{
    const D3DMATRIX& m = v.current_view_matrix();
    const D3DMATRIX& p = v.current_projection_matrix();
    // Points are row vectors, so the translation sits in the fourth row (_41, _42).
    const float vx = wx * m._11 + wy * m._21 + m._41, vy = wx * m._12 + wy * m._22 + m._42;
    const float nx = vx * p._11 + p._41, ny = vy * p._22 + p._42;
    int x0, y0, x1, y1;
    v.get_viewport(x0, y0, x1, y1);
    // The viewport's corners are inclusive, hence the + 1. At full width, world x -170 gives nx =
    // -340 / 640 = -0.53125, and (1 - 0.53125) / 2 * 640 = 150. For y the sign turns, as device y
    // points up and pixel rows count down.
    px = float(x0) + (nx + 1.0f) / 2.0f * float(x1 - x0 + 1);
    py = float(y0) + (1.0f - ny) / 2.0f * float(y1 - y0 + 1);
}

TEST(View2DTest, StartMakesTenEmptyLayersAndStopRemovesThem)
{
    Recording2D rec;
    ASSERT_EQ(rec.started, 1);
    for (int l = 1; l <= 10; ++l) {
        ASSERT_NE(rec.view.layer(l), nullptr) << l;
        EXPECT_EQ(rec.view.layer(l)->vertex_format, 4);
        EXPECT_EQ(rec.vertex_count(l), 0);
    }
    // Layers are numbered from 1 to 10; a number on either side of that answers null.
    EXPECT_EQ(rec.view.layer(0), nullptr);
    EXPECT_EQ(rec.view.layer(11), nullptr);
    EXPECT_EQ(rec.view.scene, rec.view.own_scene);
    int x0, y0, x1, y1;
    rec.view.get_viewport(x0, y0, x1, y1);
    EXPECT_EQ(x1, 639);
    EXPECT_EQ(y1, 479);

    rec.view.stop();
    EXPECT_EQ(rec.view.layer(1), nullptr);
    EXPECT_EQ(rec.view.own_scene, nullptr);
    EXPECT_EQ(rec.view.scene, nullptr);
    // Drawing into a stopped view adds nothing.
    EXPECT_EQ(rec.view.draw_quad(0, 0, 9, 9, 1, red), 0);
}

TEST(View2DTest, PrepareRendersFarLayersFirstAndEmptiesThem)
{
    Recording2D rec;
    ASSERT_EQ(rec.view.draw_quad(0, 0, 9, 9, 1, red), 1);
    ASSERT_EQ(rec.view.draw_quad(0, 0, 9, 9, 10, red), 1);
    ASSERT_EQ(rec.view.draw_quad(0, 0, 9, 9, 10, red), 1);
    // The counters are reset after queueing, so they hold only what prepare() sends.
    null_device_reset_stats(rec.device.dev);
    EXPECT_EQ(rec.view.prepare(), 1);
    const NullDeviceStats* st = null_device_stats(rec.device.dev);
    // One draw per layer with geometry (layer 10's two quads share a run).
    EXPECT_EQ(st->draw_calls, 2u);
    EXPECT_EQ(st->draw_errors, 0u);
    // Three quads of two triangles each.
    EXPECT_EQ(st->primitives, 6u);
    EXPECT_EQ(rec.total_vertices(), 0);
    EXPECT_EQ(rec.total_primitives(), 0);
    EXPECT_EQ(rec.material_count(10), 0);
}

TEST(View2DTest, PrepareOnALostDeviceDiscardsTheFrame)
{
    Recording2D rec;
    ASSERT_EQ(rec.view.draw_quad(0, 0, 9, 9, 3, red), 1);
    // With the device lost, prepare() draws nothing but still empties the layers; otherwise each
    // skipped frame would pile its quads onto the next.
    null_device_force_level(rec.device.dev, D3DERR_DEVICELOST);
    EXPECT_FALSE(rec.view.is_ready());
    null_device_reset_stats(rec.device.dev);
    rec.view.prepare();
    EXPECT_EQ(null_device_stats(rec.device.dev)->draw_calls, 0u);
    EXPECT_EQ(rec.total_vertices(), 0);
    null_device_force_level(rec.device.dev, D3D_OK);
    EXPECT_TRUE(rec.view.is_ready());
}

TEST(View2DTest, ClipRectanglesKeepEveryPixelInPlace)
{
    Recording2D rec;
    float px, py;
    // World point of screen pixel (150, 150) before and during the clip.
    const float wx = 150.0f - 320.0f, wy = 150.0f - 240.0f;
    to_pixel(rec.view, wx, wy, px, py);
    EXPECT_NEAR(px, 150.0f, 1e-3f);
    EXPECT_NEAR(py, 150.0f, 1e-3f);

    // The viewport shrinks to 100 x 100 pixels, so the matrices have to change with it. Pixel 150
    // is now the middle of the viewport, and the same world x of -170 must land there instead of
    // at the middle of the screen.
    rec.view.begin_clip(100, 100, 199, 199);
    int x0, y0, x1, y1;
    rec.view.get_viewport(x0, y0, x1, y1);
    EXPECT_EQ(x0, 100);
    EXPECT_EQ(x1, 199);
    to_pixel(rec.view, wx, wy, px, py);
    EXPECT_NEAR(px, 150.0f, 1e-3f);
    EXPECT_NEAR(py, 150.0f, 1e-3f);

    rec.view.begin_clip(0, 0, 639, 479);
    rec.view.get_viewport(x0, y0, x1, y1);
    EXPECT_EQ(x1 - x0 + 1, 640);
    // A clip over the whole screen leaves no shift behind from the earlier one; the comparison is
    // exact.
    EXPECT_EQ(rec.view.current_view_matrix()._41, 0.0f);
}

TEST(View2DTest, AViewportSetThroughTheCameraRemakesTheMatrices)
{
    // The screen effects size their private views as plain cameras, one
    // render texture after another.
    Recording2D rec;
    // The call goes through the base class, and the view's matrices must still follow the new
    // size.
    Camera& camera = rec.view;
    // The odd size 243 puts the corners on half units, -121.5 and 121.5, and they must still map
    // to whole pixels.
    for (const auto& [w, h] : {std::pair{160, 128}, std::pair{640, 480}, std::pair{243, 243}}) {
        SCOPED_TRACE(w);
        camera.set_viewport(nullptr, nullptr, 0, 0, w - 1, h - 1);
        float px, py;
        // The corners of a quad placed at (0, 0) and sized w x h.
        to_pixel(rec.view, -float(w) / 2.0f, -float(h) / 2.0f, px, py);
        EXPECT_NEAR(px, 0.0f, 1e-3f);
        EXPECT_NEAR(py, 0.0f, 1e-3f);
        // The far corner is the edge one past the last pixel, so it maps to w and h, not w - 1 and
        // h - 1.
        to_pixel(rec.view, float(w) / 2.0f, float(h) / 2.0f, px, py);
        EXPECT_NEAR(px, float(w), 1e-3f);
        EXPECT_NEAR(py, float(h), 1e-3f);
    }
}

TEST(View2DTest, ClipRectanglesAreClampedToTheBackBuffer)
{
    Recording2D rec;
    // Each row goes to begin_clip() or set_clip_rect(), as its flag says. Corners are clamped one
    // by one: 600 stays while 700 becomes 639.
    const struct
    {
        bool begin;
        int in[4];
        int out[4];
    } cases[] = {
        {false, {-5, -5, 650, 490}, {0, 0, 639, 479}},
        {true, {-5, -5, 650, 490}, {0, 0, 639, 479}},
        {true, {600, 400, 700, 500}, {600, 400, 639, 479}},
        {true, {10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in[0]);
        if (c.begin)
            rec.view.begin_clip(c.in[0], c.in[1], c.in[2], c.in[3]);
        else
            rec.view.set_clip_rect(c.in[0], c.in[1], c.in[2], c.in[3]);
        int v[4];
        rec.view.get_viewport(v[0], v[1], v[2], v[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], c.out[i]) << i;
        // The pixel mapping holds inside the clamped viewport.
        float px, py;
        // A point three pixels right and two down from the clamped corner lies inside even the
        // smallest rectangle here, 21 x 21. Its world position is still measured from the screen's
        // centre, not the clip's.
        const float sx = float(c.out[0] + 3), sy = float(c.out[1] + 2);
        to_pixel(rec.view, sx - 320.0f, sy - 240.0f, px, py);
        EXPECT_NEAR(px, sx, 1e-3f);
        EXPECT_NEAR(py, sy, 1e-3f);
    }
}

TEST(View2DTest, DesignRectanglesScaleWithTheScreen)
{
    Recording2D rec(2); // 1024 x 768
    float sx, sy;
    int16_t r[4];
    // The scale is 1024 / 640 = 1.6. The right edge is taken one past its pixel: (639 + 1) * 1.6 -
    // 1 = 1023.
    View2D::scale_rect(0, 0, 639, 479, sx, sy, r[0], r[1], r[2], r[3], 640, 480);
    EXPECT_FLOAT_EQ(sx, 1.6f);
    EXPECT_FLOAT_EQ(sy, 1.6f);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[2], 1023);
    EXPECT_EQ(r[3], 767);

    // Right and bottom fit the same rule: 19 at 1.5 gives (19 + 1) * 1.5 - 1 = 29. In the last row
    // a single pixel is halved; 3 * 0.5 = 1.5 becomes 2, and the rectangle keeps one pixel instead
    // of vanishing.
    const struct
    {
        int16_t in[4];
        float f;
        int16_t out[4];
    } cases[] = {
        {{10, 10, 19, 19}, 1.5f, {15, 15, 29, 29}},
        {{0, 0, 9, 9}, 1.5f, {0, 0, 14, 14}},
        {{-10, 5, -1, 5}, 2.0f, {-20, 10, -1, 11}},
        {{3, 3, 3, 3}, 0.5f, {2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        int16_t o[4];
        View2D::scale_rect_by(c.in[0], c.in[1], c.in[2], c.in[3], c.f, c.f, o[0], o[1], o[2], o[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(o[i], c.out[i]) << c.in[0] << " " << i;
    }
    // Adjacent design rectangles stay adjacent.
    int16_t a[4], b[4];
    // The common edge, 10 * 1.3 = 13, must come out the same from both calls, or a gap or an
    // overlap would show between the two.
    View2D::scale_rect_by(0, 0, 9, 9, 1.3f, 1.3f, a[0], a[1], a[2], a[3]);
    View2D::scale_rect_by(10, 0, 19, 9, 1.3f, 1.3f, b[0], b[1], b[2], b[3]);
    EXPECT_EQ(a[2] + 1, b[0]);

    int16_t t[6];
    // Corners of a triangle are points, not inclusive edges. 639 has to reach the last pixel,
    // 1023, where a plain 639 * 1.6 = 1022.4 would fall short.
    View2D::scale_triangle(0, 0, 639, 0, 320, 479, sx, sy, t);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[2], 1023);
    EXPECT_EQ(t[5], 767);
    EXPECT_EQ(t[4], 512); // 320 / 639 of the way, truncated
}

TEST(View2DTest, SmallValueTypesTruncateAndNarrow)
{
    EXPECT_EQ(PointS::from_floats(-2.7f, 70000.0f).x, -2);
    // 70000 does not fit 16 bits and wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(PointS::from_floats(-2.7f, 70000.0f).y, int16_t(70000));
    const RectS r = RectS::from_floats(1.9f, -1.9f, 3.5f, 4.0f);
    EXPECT_EQ(r.x0, 1);
    EXPECT_EQ(r.y0, -1);
    // Each word packs a corner, x in the low half and y in the high half, both signed: 0xFFFE0005
    // is x = 5, y = -2.
    const RectF f = RectF::from_packed(uint32_t(0xFFFE0005u), uint32_t(7u | (9u << 16)));
    EXPECT_EQ(f.x0, 5.0f);
    EXPECT_EQ(f.y0, -2.0f);
    EXPECT_EQ(f.x1, 7.0f);
    EXPECT_EQ(f.y1, 9.0f);
}

} // namespace
