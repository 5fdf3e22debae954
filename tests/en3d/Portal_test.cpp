// Portals between two sectors: the stored corners and plane, linking, which
// way the view may pass, and the clip planes narrowed to the opening.
#include "en3d/Camera.h"
#include "en3d/Portal.h"
#include "en3d/SceneSector.h"

#include <gtest/gtest.h>

namespace {

// A camera whose matrices stay as the test sets them: every frustum plane
// keeps the whole test world inside.
struct FixedCamera : Camera
{
    explicit FixedCamera(const D3DVECTOR& eye, int kind = 0)
    {
        view.kind = kind;
        view.focus = eye;
        for (D3DXPLANE& p : frustum_planes)
            p = D3DXPLANE(0, 0, 0, 1000.0f);
        frustum_box = Box3{{-1000, -1000, -1000}, {1000, 1000, 1000}};
        matrices_locked = 1;
    }
};

Box3 box_at(float y)
{
    return Box3{{-1, y - 1, -1}, {1, y + 1, 1}};
}

TEST(PortalCorners, CornersAroundTheQuadAreKeptAndOthersReordered)
{
    Portal p;
    p.set_corners({0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0});
    EXPECT_EQ(p.corners[1].x, 1.0f);
    EXPECT_EQ(p.corners[1].y, 1.0f);
    EXPECT_EQ(p.corners[2].y, 0.0f);
    EXPECT_FLOAT_EQ(std::abs(p.plane.c), 1.0f); // normalised, z = 0
    EXPECT_FLOAT_EQ(p.plane.d, 0.0f);
    EXPECT_EQ(p.box.min.x, 0.0f);
    EXPECT_EQ(p.box.max.y, 1.0f);

    p.set_corners({0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0});
    const D3DVECTOR want[4] = {{0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.corners[i].x, want[i].x);
        EXPECT_EQ(p.corners[i].y, want[i].y);
    }
}

TEST(PortalLink, LinkSidesAndRefusals)
{
    SceneSector x, y;
    x.box = box_at(5);
    y.box = box_at(-5);
    Portal p;
    p.set_corners({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0});
    const float sign = p.plane.b > 0 ? 1.0f : -1.0f;

    EXPECT_FALSE(p.link(nullptr, 1, &y, 1));
    EXPECT_FALSE(p.link(&x, 1, nullptr, 1));
    EXPECT_TRUE(x.portals.empty());
    EXPECT_TRUE(y.portals.empty());
    EXPECT_EQ(p.sector_a, nullptr);

    // y lies on the plane's front side: it becomes sector_a with its own flag.
    x.box = box_at(-5 * sign);
    y.box = box_at(5 * sign);
    ASSERT_TRUE(p.link(&x, 1, &y, 0));
    EXPECT_EQ(p.sector_a, &y);
    EXPECT_EQ(p.enter_a, 0);
    EXPECT_EQ(p.sector_b, &x);
    EXPECT_EQ(p.enter_b, 1);
    ASSERT_EQ(x.portals.size(), 1u);
    ASSERT_EQ(y.portals.size(), 1u);
    EXPECT_EQ(p.other_sector(&x), &y);
    EXPECT_EQ(p.other_sector(&y), &x);
    SceneSector z;
    EXPECT_EQ(p.other_sector(&z), nullptr);

    // A centre right on the plane puts the first sector in front.
    SceneSector on, far;
    on.box = box_at(0);
    far.box = box_at(5 * sign);
    Portal q;
    q.set_corners({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0});
    ASSERT_TRUE(q.link(&on, 1, &far, 1));
    EXPECT_EQ(q.sector_a, &on);
    x.portals.clear();
    y.portals.clear();
    on.portals.clear();
    far.portals.clear();
}

// Portal square at y = 0, normal +y; sector_a in front (y > 0).
struct Linked : ::testing::Test
{
    SceneSector a, b, stranger;
    Portal portal;

    void SetUp() override
    {
        portal.set_corners({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0});
        if (portal.plane.b < 0)
            portal.set_corners({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1});
        ASSERT_GT(portal.plane.b, 0.0f);
        a.box = box_at(5);
        b.box = box_at(-5);
        ASSERT_TRUE(portal.link(&a, 1, &b, 1));
        ASSERT_EQ(portal.sector_a, &a);
    }
    void TearDown() override
    {
        a.portals.clear();
        b.portals.clear();
    }
};

TEST_F(Linked, FacesNeedsTheRightSideAndThePassFlag)
{
    struct Case
    {
        float eye_y;
        bool from_a;
        uint8_t enter_a, enter_b;
        bool expected;
    };
    const Case cases[] = {
        {3, true, 1, 1, true},   {-3, true, 1, 1, false},  {0, true, 1, 1, false},
        {3, true, 1, 0, false},  {-3, false, 1, 1, true},  {3, false, 1, 1, false},
        {0, false, 1, 1, false}, {-3, false, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.eye_y << " " << c.from_a << int(c.enter_a) << int(c.enter_b));
        FixedCamera cam({0.5f, c.eye_y, 0.5f});
        portal.enter_a = c.enter_a;
        portal.enter_b = c.enter_b;
        EXPECT_EQ(portal.faces(c.from_a ? &a : &b, &cam), c.expected);
    }
    // A sector that is neither: only the camera test.
    FixedCamera cam({0.5f, 0.0f, 0.5f});
    EXPECT_TRUE(portal.faces(&stranger, &cam));
    D3DXPLANE out[Portal::max_out_planes];
    int n = -1;
    EXPECT_FALSE(portal.clip_planes(&stranger, &cam, nullptr, 0, out, n));
    EXPECT_EQ(n, -1);
    Camera copy;
    EXPECT_FALSE(portal.pass(&stranger, &cam, &copy));
}

TEST_F(Linked, AllInFrontByTheBoxesFarthestCorner)
{
    EXPECT_TRUE(portal.all_in_front(nullptr, 0));
    const D3DXPLANE touching(0, -1, 0, 0); // the box's largest distance is exactly 0
    const D3DXPLANE behind(0, -1, 0, -0.5f);
    const D3DXPLANE ahead(1, 0, 0, 0);
    const D3DXPLANE set1[] = {ahead, touching};
    EXPECT_TRUE(portal.all_in_front(set1, 2));
    const D3DXPLANE set2[] = {ahead, behind, touching};
    EXPECT_FALSE(portal.all_in_front(set2, 3));
}

TEST_F(Linked, ClipPlanesAreTheFourEdgesSeenFromTheEye)
{
    FixedCamera cam({0.5f, 3.0f, 0.5f});
    D3DXPLANE out[Portal::max_out_planes];
    int n = 0;
    ASSERT_TRUE(portal.clip_planes(&a, &cam, nullptr, 0, out, n));
    ASSERT_EQ(n, 4);
    const D3DVECTOR centre{0.5f, 0.0f, 0.5f};
    const D3DVECTOR beyond{0.5f, -10.0f, 0.5f}; // seen through the opening
    const D3DVECTOR aside{5.0f, -10.0f, 0.5f};  // outside it
    int outside = 0;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(plane_distance(out[i], centre), 0.0f);
        EXPECT_GE(plane_distance(out[i], beyond), 0.0f);
        outside += plane_distance(out[i], aside) < 0.0f;
    }
    EXPECT_GE(outside, 1);

    // The same from the other side.
    FixedCamera back_cam({0.5f, -3.0f, 0.5f});
    ASSERT_TRUE(portal.clip_planes(&b, &back_cam, nullptr, 0, out, n));
    ASSERT_EQ(n, 4);
    for (int i = 0; i < n; ++i)
        EXPECT_GE(plane_distance(out[i], centre), 0.0f);
}

TEST_F(Linked, InputPlanesCommonToAnEdgeAreKeptOnceInsteadOfIt)
{
    FixedCamera cam({0.5f, 3.0f, 0.5f});
    // x <= 0.5 plane: corners with x = 1 lie behind it; the edge between
    // the two x = 1 corners is common to it. A second plane has no corner
    // behind it and is not kept.
    const D3DXPLANE in[] = {D3DXPLANE(-1, 0, 0, 0.5f), D3DXPLANE(0, 1, 0, 100.0f)};
    D3DXPLANE out[Portal::max_out_planes];
    int n = 0;
    ASSERT_TRUE(portal.clip_planes(&a, &cam, in, 2, out, n));
    ASSERT_EQ(n, 4); // three edges and the kept plane
    EXPECT_EQ(out[3].a, -1.0f);
    EXPECT_EQ(out[3].d, 0.5f);

    // An edge behind a common frustum plane adds nothing either.
    cam.frustum_planes[2] = D3DXPLANE(0, 0, -1, 0.5f); // z > 0.5 is outside
    ASSERT_TRUE(portal.clip_planes(&a, &cam, nullptr, 0, out, n));
    EXPECT_EQ(n, 3);
}

TEST_F(Linked, ClipPlanesRefuseMoreThanSixInputPlanesAndOrthographicGivesNone)
{
    FixedCamera cam({0.5f, 3.0f, 0.5f});
    D3DXPLANE in[7];
    for (D3DXPLANE& p : in)
        p = D3DXPLANE(-1, 0, 0, 0.5f);
    D3DXPLANE out[Portal::max_out_planes + 1];
    int n = -1;
    EXPECT_FALSE(portal.clip_planes(&a, &cam, in, 7, out, n));
    EXPECT_EQ(n, -1);
    // Six are fine: all kept once, for one edge.
    ASSERT_TRUE(portal.clip_planes(&a, &cam, in, 6, out, n));
    EXPECT_EQ(n, 3 + 6);

    FixedCamera ortho({0.5f, 3.0f, 0.5f}, 1);
    ASSERT_TRUE(portal.clip_planes(&a, &ortho, in, 6, out, n));
    EXPECT_EQ(n, 0);
}

TEST_F(Linked, PassNarrowsACopyOfTheCamera)
{
    FixedCamera cam({0.5f, 3.0f, 0.5f});
    cam.fog_enabled = 1;
    cam.fog_mode = 2;
    cam.fog_start = 7.0f;
    cam.fog_color = 0x80112233u;
    cam.bounds[0] = -2.7f;
    Camera copy;
    ASSERT_TRUE(portal.pass(&a, &cam, &copy));
    EXPECT_EQ(copy.view.focus.y, 3.0f);
    EXPECT_TRUE(copy.is_fog_enabled());
    EXPECT_EQ(copy.get_fog_mode(), 2);
    ASSERT_EQ(copy.get_clip_plane_count(), 4);
    const D3DVECTOR centre{0.5f, 0.0f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        D3DXPLANE p;
        copy.get_clip_plane(i, p);
        EXPECT_GE(plane_distance(p, centre), 0.0f);
    }
    portal.enter_b = 0;
    Camera untouched;
    EXPECT_FALSE(portal.pass(&a, &cam, &untouched));
    EXPECT_EQ(untouched.get_clip_plane_count(), 0);

    portal.enter_b = 1;
    FixedCamera ortho({0.5f, 3.0f, 0.5f}, 1);
    ASSERT_TRUE(portal.pass(&a, &ortho, &copy));
    EXPECT_EQ(copy.get_clip_plane_count(), 0);
}

} // namespace
