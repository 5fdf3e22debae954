/*
 * Exercises the table that places navigation meshes in the world and the queries that run over it.
 * Meshes of known shape are added to the table at an offset with a bounding box, then a triangle
 * is asked for in world coordinates: at a point, nearest to one, inside a box, or at the end of a
 * step. Triangles are numbered from 1, and 0 stands for none. The table is shared by all callers
 * and holds bare mesh pointers, so it is set up before a test and emptied while the meshes still
 * live.
 */
#include "enpath/NavMeshSlot.h"

#include "PfdWriter.h"
#include "en3d/Math3D.h"
#include "enpath/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Rectangles 100 × 100 side by side along x, each split along its rising
// diagonal (rectangle k: triangle 2k + 1 below it, 2k + 2 above), on the
// plane z = z0 + rise × y.
MeshBuilder strip(int32_t count, int32_t z0 = 0, int32_t rise = 0)
{
    MeshBuilder b;
    std::vector<int32_t> bottom, top;
    // A strip of count rectangles needs count + 1 pairs of points; a pair between two rectangles
    // is used by both, which lets them be linked as neighbours.
    for (int32_t k = 0; k <= count; ++k) {
        bottom.push_back(b.point(k * 100, 0, z0));
        top.push_back(b.point(k * 100, 100, z0 + 100 * rise));
    }
    for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
        // Both triangles run counterclockwise. For k = 1 this one spans (100,0), (200,0),
        // (200,100) and becomes triangle 3.
        b.polygon({bottom[k], bottom[k + 1], top[k + 1]});
        b.polygon({bottom[k], top[k + 1], top[k]});
    }
    return b;
}

class NavMeshSlotTest : public ::testing::Test
{
protected:
    // Owns the meshes whose addresses the slots hold; unique_ptr keeps those addresses fixed as
    // the vector grows.
    std::vector<std::unique_ptr<NavMesh>> meshes;

    void SetUp() override { navmesh_slots::construct_table(); }
    void TearDown() override { navmesh_slots::clear_table(); }

    NavMesh* mesh(const MeshBuilder& b)
    {
        meshes.push_back(std::make_unique<NavMesh>());
        EXPECT_TRUE(b.load_into(*meshes.back()));
        return meshes.back().get();
    }
    // A slot at the offset whose box is the rectangles' footprint, z from lo to hi.
    static void place(NavMesh* first, NavMesh* second, int32_t x, int32_t y, float width,
                      float lo = -100, float hi = 100)
    {
        const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float box[6] = {fx, fy, lo, fx + width, fy + 100, hi};
        ASSERT_EQ(navmesh_slots::add(first, second, x, y, box), 1);
    }
    // The table is null while it is empty, so this holds only for an index below count().
    static const NavMeshSlot* slot(int32_t i) { return navmesh_slots::table() + i; }
};

TEST_F(NavMeshSlotTest, TheTableKeepsOneSlotAPairAndRefusesTheTwoHundredAndFirst)
{
    EXPECT_EQ(navmesh_slots::table(), nullptr);
    NavMesh a, b, c;
    const float box[6] = {0, 0, 0, 1, 1, 1};
    ASSERT_EQ(navmesh_slots::add(&a, &b, 10, 20, box), 1);
    // A known pair answers 1 too, but the offset stays 10: the second add changes nothing.
    EXPECT_EQ(navmesh_slots::add(&a, &b, 99, 99, box), 1) << "the pair is there already";
    ASSERT_EQ(navmesh_slots::count(), 1);
    EXPECT_EQ(slot(0)->x_offset, 10);
    EXPECT_EQ(slot(0)->y_offset_f, 20.0f);
    EXPECT_EQ(slot(0)->z_offset_f, 0.0f);
    EXPECT_EQ(navmesh_slots::slot_of(navmesh_slots::table(), 1, &b), slot(0));
    EXPECT_EQ(navmesh_slots::slot_of(navmesh_slots::table(), 1, &c), nullptr);

    // Removal closes the gap and takes the last slot of the pair.
    navmesh_slots::add(&b, &a, 1, 0, box);
    navmesh_slots::add(&c, nullptr, 2, 0, box);
    navmesh_slots::remove(&a, &b);
    ASSERT_EQ(navmesh_slots::count(), 2);
    // The slot for (b, a) survives, so the order of the two meshes is part of what identifies a
    // pair; the slots behind the removed one move up in order.
    EXPECT_EQ(slot(0)->first, &b);
    EXPECT_EQ(slot(1)->first, &c);
    navmesh_slots::remove(&a, &b);
    EXPECT_EQ(navmesh_slots::count(), 2) << "nothing to remove";

    // Full: the next pair is refused and told of; the table is as it was.
    navmesh_slots::clear_table();
    // One mesh more than there are slots; the vector must not change size from here on, as the
    // table keeps the addresses of its elements.
    std::vector<NavMesh> many(navmesh_slot_capacity + 1);
    for (int32_t i = 0; i < navmesh_slot_capacity; ++i)
        ASSERT_EQ(navmesh_slots::add(&many[static_cast<size_t>(i)], nullptr, i, 0, box), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(navmesh_slots::add(&many.back(), nullptr, 777, 0, box), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("200"), std::string::npos);
    EXPECT_EQ(navmesh_slots::count(), navmesh_slot_capacity);
    EXPECT_EQ(slot(navmesh_slot_capacity - 1)->x_offset, navmesh_slot_capacity - 1);
    EXPECT_EQ(navmesh_slots::add(&many.front(), nullptr, 0, 0, box), 1) << "a known pair";

    // The start and stop hooks empty the table.
    navmesh_slots::init_table();
    EXPECT_EQ(navmesh_slots::count(), 0);
    navmesh_slots::add(&a, nullptr, 0, 0, box);
    navmesh_slots::free_table();
    EXPECT_EQ(navmesh_slots::count(), 0);
}

TEST_F(NavMeshSlotTest, FindAtChoosesBetweenStackedSlots)
{
    // The same ground twice: a lower mesh at height 0, an upper one at 35.
    NavMesh* lower = mesh(strip(1, 0));
    NavMesh* upper = mesh(strip(1, 35));
    place(lower, nullptr, 500, 500, 100, -10, 10);
    place(upper, nullptr, 500, 500, 100, 25, 45);
    // The surface nearer in height wins, whether it is above or below z. At 20 the upper is 15
    // away and the lower 20; at 17 they are 18 and 17 away. Neither height lies in a box, as those
    // span -10 to 10 and 25 to 45, so a box's z range does not rule a slot out here.
    struct Case
    {
        const char* what;
        float z;
        const NavMeshSlot* want;
    } cases[] = {
        {"5 under the upper surface, 30 over the lower", 30, slot(1)},
        {"25 under the upper surface", 10, slot(0)},
        {"15 under, 20 over", 20, slot(1)},
        {"18 under, 17 over", 17, slot(0)},
        {"over both", 50, slot(1)},
        {"under both", -5, slot(0)},
    };
    for (const Case& c : cases) {
        const NavMeshSlot* found = nullptr;
        int32_t triangle = 0;
        EXPECT_EQ(navmesh_slots::find_at(navmesh_slots::table(), 2, 560, 520, c.z, 0, 0, found,
                                         triangle, 0),
                  1)
            << c.what;
        EXPECT_EQ(found, c.want) << c.what;
        EXPECT_EQ(triangle, 1) << c.what;
    }
    // Starts from a slot and a triangle so that the miss has something to clear: x = 700 is past
    // the boxes, which end at 600.
    const NavMeshSlot* found = slot(0);
    int32_t triangle = 7;
    EXPECT_EQ(
        navmesh_slots::find_at(navmesh_slots::table(), 2, 700, 520, 0, 0, 0, found, triangle, 0),
        0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(triangle, 0);

    // A blocked triangle is found only when asked for.
    lower->triangle(1)->block_state = NavTriangle::blocked;
    EXPECT_EQ(
        navmesh_slots::find_at(navmesh_slots::table(), 1, 560, 520, 0, 0, 0, found, triangle, 0),
        0);
    EXPECT_EQ(
        navmesh_slots::find_at(navmesh_slots::table(), 1, 560, 520, 0, 0, 0, found, triangle, 1),
        1);

    // The level picks one of a slot's two meshes.
    navmesh_slots::clear_table();
    place(upper, lower, 500, 500, 100, -10, 45);
    found = nullptr;
    navmesh_slots::find_at(navmesh_slots::table(), 1, 560, 520, 50, 0, 1, found, triangle, 1);
    EXPECT_EQ(triangle, 1);
    int32_t above = 0, below = 0;
    float ah = 0, bh = 0;
    // The mesh is asked in its own coordinates, 560 - 500 = 60 and 520 - 500 = 20; a surface at 35
    // below z = 50 tells the upper mesh from the lower one at 0.
    found->mesh(1)->find_triangle_near(60, 20, 50, 0, above, ah, below, bh, 1);
    EXPECT_EQ(bh, 35.0f) << "level 1: the first mesh";
}

TEST_F(NavMeshSlotTest, NearestLooksIntoEverySlotWithinTheBestDistance)
{
    // Slot A's box is wide but its ground lies in its west corner; slot B's
    // ground starts right where A's box ends.
    NavMesh* a = mesh(strip(1));
    NavMesh* b = mesh(strip(1));
    place(a, nullptr, 0, 0, 1000);
    place(b, nullptr, 1000, 0, 100);
    // At x = 990 A's ground is 890 away and B's only 10, so the box that holds the point must not
    // end the search. Triangle 2 has a rectangle's west edge and triangle 1 its east edge, which
    // decides the expected numbers.
    struct Case
    {
        const char* what;
        float x, y;
        const NavMeshSlot* want;
        int32_t triangle;
    } cases[] = {
        {"inside A's box, nearer B's ground", 990, 50, slot(1), 2},
        {"inside A's box, nearer its ground", 150, 10, slot(0), 1},
        {"past B", 1500, 10, slot(1), 1},
    };
    for (const Case& c : cases) {
        const NavMeshSlot* found = nullptr;
        int32_t triangle = 0;
        EXPECT_EQ(
            navmesh_slots::nearest(navmesh_slots::table(), 2, c.x, c.y, 0, 0, 0, found, triangle),
            1)
            << c.what;
        EXPECT_EQ(found, c.want) << c.what;
        EXPECT_EQ(triangle, c.triangle) << c.what;
    }
    const NavMeshSlot* found = nullptr;
    int32_t triangle = 0;
    EXPECT_EQ(navmesh_slots::nearest(navmesh_slots::table(), 0, 0, 0, 0, 0, 0, found, triangle), 0);
}

TEST_F(NavMeshSlotTest, BoxWalksVisitEachQualifyingTriangleOnce)
{
    NavMesh* west = mesh(strip(1));
    NavMesh* east = mesh(strip(1));
    place(west, nullptr, 0, 0, 100);
    place(east, nullptr, 200, 0, 100);
    using Visit = std::pair<int32_t, int32_t>; // slot index, triangle
    // Starts with no slot and triangle 0 and feeds each answer back in as the place to go on from,
    // until 0 ends the walk. The bound of 10 turns a walk that never ends into a failed
    // comparison, as the largest expected result is 4 triangles.
    auto walk = [&](D3DVECTOR lo, D3DVECTOR hi, const D3DMATRIX* m, uint8_t mode) {
        std::vector<Visit> seen;
        const NavMeshSlot* s = nullptr;
        int32_t t = 0;
        while (navmesh_slots::next_triangle_in_box(navmesh_slots::table(), 2, lo, hi, m, 0, s, t,
                                                   mode) &&
               seen.size() < 10)
            seen.emplace_back(static_cast<int32_t>(s - navmesh_slots::table()), t);
        return seen;
    };
    const D3DMATRIX identity = matrix_identity();
    // Turned a quarter about z and moved to (100, 50): local x runs along
    // world y, so the box spans x 90..110 and y -10..110.
    D3DMATRIX turned = identity;
    // With row vectors, world x = 100 - local y and world y = 50 + local x, so local x -60..60
    // gives y -10..110 and local y -10..10 gives x 90..110.
    turned._11 = 0;
    turned._12 = 1;
    turned._21 = -1;
    turned._22 = 0;
    turned._41 = 100;
    turned._42 = 50;
    struct Case
    {
        const char* what;
        D3DVECTOR lo, hi;
        const D3DMATRIX* matrix;
        // 1 takes a triangle only if all its corners are in the box, 0 if at least one is. For the
        // box with x from 90 to 110, both west triangles have a corner at x = 100 but another at
        // 0, so mode 1 finds none there.
        uint8_t mode;
        std::vector<Visit> want;
    } cases[] = {
        {"both slots whole",
         {-10, -10, -10},
         {310, 110, 10},
         nullptr,
         1,
         {{0, 1}, {0, 2}, {1, 1}, {1, 2}}},
        {"the identity is no matrix",
         {-10, -10, -10},
         {310, 110, 10},
         &identity,
         1,
         {{0, 1}, {0, 2}, {1, 1}, {1, 2}}},
        {"the east edge of the west slot, all corners",
         {90, -10, -10},
         {110, 110, 10},
         nullptr,
         1,
         {}},
        {"the east edge of the west slot, any corner",
         {90, -10, -10},
         {110, 110, 10},
         nullptr,
         0,
         {{0, 1}, {0, 2}}},
        {"the same box placed by a matrix",
         {-60, -10, -10},
         {60, 10, 10},
         &turned,
         0,
         {{0, 1}, {0, 2}}},
        {"the east slot only", {150, -10, -10}, {310, 110, 10}, nullptr, 1, {{1, 1}, {1, 2}}},
        {"too high", {-10, -10, 20}, {310, 110, 30}, nullptr, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk(c.lo, c.hi, c.matrix, c.mode), c.want) << c.what;

    // A slot that is not in the table ends the walk.
    NavMeshSlot stranger{};
    const NavMeshSlot* s = &stranger;
    int32_t t = 1;
    EXPECT_EQ(navmesh_slots::next_triangle_in_box(navmesh_slots::table(), 2, {-10, -10, -10},
                                                  {310, 110, 10}, nullptr, 0, s, t, 0),
              0);
}

TEST_F(NavMeshSlotTest, LocateNearestFollowsTheStepAcrossEdgesAndSlots)
{
    // Three rectangles at (1000, 2000), one more east of them at (1300, 2000).
    NavMesh* floor = mesh(strip(3));
    NavMesh* east = mesh(strip(1));
    place(floor, nullptr, 1000, 2000, 300);
    place(east, nullptr, 1300, 2000, 100);
    struct Case
    {
        const char* what;
        int32_t blocked; // floor triangles 2k + 1 and 2k + 2 of rectangle k; -1 none
        // 0 means the triangle is unknown: the target is then looked up directly and the blocked
        // rectangle in between no longer counts.
        int32_t from_triangle;
        D3DVECTOR from, to;
        int answer;
        NavMesh* mesh;
        int32_t triangle;
    } cases[] = {
        {"inside the triangle", -1, 1, {1080, 2020, 0}, {1090, 2015, 0}, 1, floor, 1},
        {"across open edges", -1, 1, {1080, 2020, 0}, {1150, 2020, 0}, 1, floor, 3},
        {"over the border into the next slot", -1, 5, {1280, 2020, 0}, {1350, 2020, 0}, 1, east, 1},
        {"past a blocked rectangle in the same slot",
         1,
         1,
         {1080, 2020, 0},
         {1250, 2020, 0},
         0,
         floor,
         1},
        {"no triangle given: found where it is",
         1,
         0,
         {1080, 2020, 0},
         {1250, 2020, 0},
         1,
         floor,
         5},
        {"off every mesh", -1, 1, {1080, 2020, 0}, {1080, 1950, 0}, 0, floor, 1},
    };
    for (const Case& c : cases) {
        // Sets the state of each triangle anew, so a block from one case does not reach the next.
        // With blocked = 1, (i - 1) / 2 picks triangles 3 and 4; -1 matches none.
        for (int32_t i = 1; i <= floor->triangle_count(); ++i)
            floor->triangle(i)->block_state = (i - 1) / 2 == c.blocked ? NavTriangle::blocked : 0;
        NavMesh* at = floor;
        int32_t number = c.from_triangle;
        EXPECT_EQ(
            NavMesh::locate_nearest(navmesh_slots::table(), 2, at, number, 0, c.from, c.to, 0),
            c.answer)
            << c.what;
        EXPECT_EQ(at, c.mesh) << c.what;
        // A refused step leaves mesh and triangle as they were.
        EXPECT_EQ(number, c.answer ? c.triangle : c.from_triangle) << c.what;
    }

    // State -1 stops only movers with a radius.
    floor->triangle(1)->block_state = 0;
    // In mesh coordinates, the step from triangle 1 along y = 20 enters triangle 4 at x = 100 and
    // leaves it over the diagonal at x = 120, so triangle 4 decides although the target is in
    // triangle 3.
    floor->triangle(4)->block_state = NavTriangle::blocked_with_clearance;
    for (float radius : {0.0f, 1.0f}) {
        NavMesh* at = floor;
        int32_t number = 1;
        EXPECT_EQ(NavMesh::locate_nearest(navmesh_slots::table(), 2, at, number, 0, {1080, 2020, 0},
                                          {1150, 2020, 0}, radius),
                  radius == 0 ? 1 : 0)
            << radius;
    }
}

// A grid surface of 4 × 4 cells of 100 rising `rise` per unit along x,
// under two triangles over the whole of it.
MeshBuilder ramp(float rise)
{
    MeshBuilder b;
    const int32_t p1 = b.point(0, 0), p2 = b.point(400, 0), p3 = b.point(400, 400),
                  p4 = b.point(0, 400);
    b.polygon({p1, p2, p3}, NavTriangle::surface_grid);
    b.polygon({p1, p3, p4}, NavTriangle::surface_grid);
    std::vector<int16_t> heights;
    // Five heights a side for four cells, x running fastest. The rises used give whole numbers,
    // such as 2.25 × 100 × 4 = 900, so rounding does not shift a slope, and the largest height,
    // 1600, fits int16_t.
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x <= 4; ++x)
            heights.push_back(static_cast<int16_t>(std::lround(rise * 100.0f * x)));
    b.grid(4, 4, 100, heights);
    return b;
}

TEST_F(NavMeshSlotTest, LocateNearestRefusesSteepGridGround)
{
    // vector_slope is the normal's upward part over its level part: a rise
    // of g per unit gives 1 / g; 0.472 lies between g = 2 and g = 2.25.
    struct Case
    {
        const char* what;
        // 1 / 2 = 0.5 is above the limit 0.472 and 1 / 2.25 = 0.444 is below it; a rise of 0 has
        // no level part to divide by and counts as walkable.
        float rise;
        int answer;
    } cases[] = {
        {"exactly level", 0.0f, 1},   {"gentle", 1.0f, 1}, {"just walkable", 2.0f, 1},
        {"just too steep", 2.25f, 0}, {"a wall", 4.0f, 0},
    };
    for (const Case& c : cases) {
        navmesh_slots::clear_table();
        NavMesh* ground = mesh(ramp(c.rise));
        const float box[6] = {0, 0, -100, 400, 400, 2000};
        ASSERT_EQ(navmesh_slots::add(ground, nullptr, 0, 0, box), 1);
        // Start and target share triangle 1, so no edge is crossed and the slope alone decides,
        // both for a known triangle and for one still to be found.
        for (int32_t from : {0, 1}) {
            NavMesh* at = from ? ground : nullptr;
            int32_t number = from;
            EXPECT_EQ(NavMesh::locate_nearest(navmesh_slots::table(), 1, at, number, 0,
                                              {290, 150, 0}, {250, 150, 1000}, 0),
                      c.answer)
                << c.what << (from ? " walking" : " searching");
        }
    }

    // A plane triangle stands however steep it is.
    navmesh_slots::clear_table();
    // Rises 3 per unit along y, steeper than the refused 2.25, and is still accepted.
    NavMesh* cliff = mesh(strip(1, 0, 3));
    place(cliff, nullptr, 0, 0, 100);
    NavMesh* at = nullptr;
    int32_t number = 0;
    EXPECT_EQ(NavMesh::locate_nearest(navmesh_slots::table(), 1, at, number, 0, {70, 20, 0},
                                      {70, 20, 0}, 0),
              1);
}

TEST_F(NavMeshSlotTest, LocateGivesTheHeightAndAStandingNormal)
{
    // A gentle plane (rises 1 in 10 along y) and a steep one (3 in 1).
    NavMesh* gentle = mesh([] {
        MeshBuilder b = strip(1);
        for (auto& p : b.points)
            p[2] = p[1] / 10;
        return b;
    }());
    NavMesh* steep = mesh(strip(1, 0, 3));
    place(gentle, nullptr, 1000, 0, 100);
    place(steep, nullptr, 2000, 0, 100);
    const NavMeshSlot* table = navmesh_slots::table();

    D3DVECTOR normal{};
    float height = -1;
    NavMesh* at = nullptr;
    int32_t number = 0;
    // The mesh and triangle arguments are both input and output: this call finds gentle and
    // triangle 1, and the next two start from them. Local point (70,20) lies below the diagonal,
    // and 20 / 10 gives height 2.
    NavMesh::locate(table, 2, normal, height, at, number, 0, {}, {1070, 20, 0}, 0, 0);
    EXPECT_EQ(at, gentle);
    EXPECT_EQ(number, 1);
    EXPECT_FLOAT_EQ(height, 2);
    EXPECT_EQ(normal.z, 1.0f) << "level enough to stand straight";

    NavMesh::locate(table, 2, normal, height, at, number, 0, {}, {1070, 50, 0}, 0, 0);
    EXPECT_EQ(number, 1) << "no search without force";
    EXPECT_FLOAT_EQ(height, 5);
    NavMesh::locate(table, 2, normal, height, at, number, 0, {1070, 50, 0}, {1020, 70, 0}, 0, 1);
    EXPECT_EQ(number, 2) << "forced: searched again";

    at = steep;
    number = 1;
    NavMesh::locate(table, 2, normal, height, at, number, 0, {}, {2070, 20, 0}, 0, 0);
    EXPECT_FLOAT_EQ(height, 60);
    // The plane z = 3y has the normal (0, -3, 1) / √10, and 20 × 3 is the height 60.
    EXPECT_NEAR(normal.y, -3 / std::sqrt(10.0f), 1e-5) << "steep: the normal stays";

    // Off every mesh, or on a mesh in no slot: nothing.
    for (NavMesh* m : {static_cast<NavMesh*>(nullptr), mesh(strip(1))}) {
        // The stale values set here must all be overwritten, the height with 0 and the normal with
        // an upright one.
        at = m;
        number = m ? 1 : 0;
        height = 9;
        normal = {1, 0, 0};
        NavMesh::locate(table, 2, normal, height, at, number, 0, {}, {5000, 20, 0}, 0, 0);
        EXPECT_EQ(at, nullptr);
        EXPECT_EQ(number, 0);
        EXPECT_EQ(height, 0.0f);
        EXPECT_EQ(normal.z, 1.0f);
        EXPECT_EQ(normal.x, 0.0f);
    }
}

} // namespace
