#include "enpath/BlockArray.h"
#include "enpath/NavMesh.h"
#include "enpath/NavMeshSlot.h"
#include "enpath/PathPointList.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

// A floor of w × h squares of 100 units, each cut from its lower left to
// its upper right corner: triangle 2k + 1 below the cut, 2k + 2 above, for
// square k = x + w·y. Neighbours are linked both ways.
void grid_mesh(NavMesh& mesh, int32_t w, int32_t h)
{
    for (int32_t y = 0; y <= h; ++y)
        for (int32_t x = 0; x <= w; ++x)
            mesh.add_point(100 * x, 100 * y, 0);
    mesh.triangles = new BlockArray;
    mesh.triangles->init_ordered(sizeof(NavTriangle), 2048);
    auto p = [&](int32_t x, int32_t y) { return mesh.point(1 + x + (w + 1) * y); };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            NavPoint* lower[3] = {p(x, y), p(x + 1, y), p(x + 1, y + 1)};
            NavPoint* upper[3] = {p(x, y), p(x + 1, y + 1), p(x, y + 1)};
            for (NavPoint** c : {lower, upper}) {
                const int32_t n = mesh.triangles->add(nullptr);
                NavTriangle* t = mesh.triangle(n);
                t->set_corners(c, 3, 1);
                t->number = n;
                t->mesh = &mesh;
            }
        }
    for (int32_t i = 1; i <= mesh.triangle_count(); ++i)
        for (int32_t j = 1; j <= mesh.triangle_count(); ++j) {
            NavTriangle* a = mesh.triangle(i);
            NavTriangle* b = mesh.triangle(j);
            for (int32_t e = 1; e <= 3 && i != j; ++e)
                for (int32_t f = 1; f <= 3; ++f)
                    if (a->corner(e) == b->corner(f % 3 + 1) &&
                        a->corner(e % 3 + 1) == b->corner(f))
                        a->link(e, b, f);
        }
    mesh.label_regions();
}

int32_t lower(int32_t w, int32_t x, int32_t y)
{
    return 2 * (x + w * y) + 1;
}

// The triangles from the one the search ended on back to its start.
std::vector<int32_t> chain_of(const NavMesh& mesh, int32_t end)
{
    std::vector<int32_t> out;
    for (const NavTriangle* t = mesh.triangle(end); t; t = t->search.parent)
        out.push_back(t->number);
    return out;
}

TEST(NavMeshSearchTest, RoutesOverAStripOfTriangles)
{
    NavMesh mesh;
    grid_mesh(mesh, 4, 1);
    PathPointList list;

    // One triangle: the start and the goal, nothing crossed.
    EXPECT_EQ(mesh.find_path(10, 50, 0, 20, 80, 0, list, 0, 0, 500, 0, 0, 0), 1);
    ASSERT_EQ(list.count(), 1);
    EXPECT_FLOAT_EQ(list.get(0)->target[0], 10);
    EXPECT_FLOAT_EQ(list.get(1)->target[0], 20);
    EXPECT_FLOAT_EQ(list.get(1)->target[1], 80);

    // Along the strip: every edge on the way, in walking order, pulled onto
    // the straight line by the smoothing.
    EXPECT_EQ(mesh.find_path(10, 50, 0, 390, 50, 0, list, 0, 0, 500, 0, 0, 0), 1);
    ASSERT_GE(list.count(), 2);
    EXPECT_FLOAT_EQ(list.destination()->target[0], 390);
    float last_x = 10;
    for (int32_t i = 1; i <= list.count(); ++i) {
        EXPECT_GT(list.get(i)->target[0], last_x) << i;
        EXPECT_NEAR(list.get(i)->target[1], 50, 1) << i;
        last_x = list.get(i)->target[0];
    }

    // A goal off whole numbers is still reached.
    EXPECT_EQ(mesh.find_path(10, 50, 0, 150.5f, 80.25f, 0, list, 0, 0, 500, 0, 0, 0), 1);
    EXPECT_FLOAT_EQ(list.destination()->target[0], 150);

    // The search ids start over from 1 on a fresh counter.
    mesh.search_counter = 0;
    EXPECT_EQ(mesh.next_search_id(), 1);
    EXPECT_EQ(mesh.next_search_id(), 2);
    mesh.triangle(3)->search.search_id = INT32_MAX - 1;
    mesh.search_counter = INT32_MAX;
    EXPECT_EQ(mesh.next_search_id(), 1);
    EXPECT_EQ(mesh.triangle(3)->search.search_id, 0);
}

TEST(NavMeshSearchTest, ACutSearchLeadsTowardTheBestTriangleReached)
{
    struct Case
    {
        const char* name;
        int32_t budget;
        int32_t blocked; // triangle made blocked, 0 none
        float gx, gy;
        int32_t end_x, end_y; // destination where the route leaves the best triangle
        int32_t crossed;      // edges on the route
    };
    // Start (10, 50) in the upper triangle of square 0.
    const Case cases[] = {
        // Two triangles away with budget 1: the start's neighbour below the
        // cut has the least g / 16 + h; the line to the goal leaves it at x 100.
        {"budget", 1, 0, 150, 80, 100, 52, 1},
        // The upper triangle of square 2 walls off the goal below it.
        {"unreachable", 500, 6, 290, 10, 200, 27, 3},
        // No passes at all: the start's own exit toward the goal, on its cut.
        {"no budget", 0, 0, 150, 80, 70, 70, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        grid_mesh(mesh, 3, 1);
        if (c.blocked)
            mesh.triangle(c.blocked)->block_state = NavTriangle::blocked;
        PathPointList list;
        EXPECT_EQ(mesh.find_path(10, 50, 0, c.gx, c.gy, 0, list, 0, 0, c.budget, 0, 0, 0), 0);
        ASSERT_EQ(list.count(), c.crossed + 1);
        EXPECT_EQ(list.destination()->left[0], c.end_x);
        EXPECT_EQ(list.destination()->left[1], c.end_y);
    }
}

TEST(NavMeshSearchTest, LevelsComeBeforeCostAndClearanceBeforeMinusOneTriangles)
{
    // 3 × 2 squares from square (0, 0) to square (2, 0): straight through
    // square (1, 0), unless its level is higher than the way round above.
    for (int16_t level : {1, 4}) {
        SCOPED_TRACE(level);
        NavMesh mesh;
        grid_mesh(mesh, 3, 2);
        const int32_t middle = lower(3, 1, 0);
        mesh.triangle(middle)->search.level = level;
        mesh.triangle(middle + 1)->search.level = level;
        PathPointList list;
        ASSERT_EQ(mesh.find_path(50, 20, 0, 250, 20, 0, list, 0, 0, 500, 0, 0, 0), 1);
        const std::vector<int32_t> chain = chain_of(mesh, lower(3, 2, 0));
        const bool through_middle = std::set<int32_t>(chain.begin(), chain.end()).count(middle) > 0;
        EXPECT_EQ(through_middle, level == 1);
        // The level-4 square is left out of every key on the way.
        for (int32_t t : chain)
            EXPECT_EQ(mesh.triangle(t)->search.highest_level, 1) << t;
    }

    // A strip whose middle triangles are -1: crossed below radius 200.
    struct Case
    {
        float radius;
        int found;
    };
    for (const Case& c : {Case{0, 1}, Case{150, 1}, Case{199.9f, 1}, Case{200, 0}, Case{300, 0}}) {
        SCOPED_TRACE(c.radius);
        NavMesh mesh;
        grid_mesh(mesh, 3, 1);
        mesh.triangle(3)->block_state = NavTriangle::blocked_with_clearance;
        mesh.triangle(4)->block_state = NavTriangle::blocked_with_clearance;
        PathPointList list;
        EXPECT_EQ(mesh.find_path(10, 50, 0, 290, 10, 0, list, c.radius, 2, 500, 0, 0, 0), c.found);
    }
}

TEST(NavMeshSearchTest, TheSearchTreeKeepsItsCostsAfterImprovements)
{
    // Many ways of nearly equal cost: triangles are met again and improved
    // after they have children. Each g must be its parent's g plus the step.
    NavMesh mesh;
    grid_mesh(mesh, 12, 12);
    mesh.size_weight = 1;
    PathPointList list;
    ASSERT_EQ(mesh.find_path(30, 1150, 0, 1170, 20, 0, list, 0, 0, 100000, 0, 0, 0), 1);
    const int32_t id = mesh.search_counter - 1;
    const NavTriangle* start = mesh.triangle(lower(12, 0, 11) + 1);
    int32_t members = 0;
    for (int32_t i = 1; i <= mesh.triangle_count(); ++i) {
        const NavTriangle* t = mesh.triangle(i);
        if (t->search.search_id != id)
            continue;
        ++members;
        const NavTriangle* p = t->search.parent;
        if (!p) {
            EXPECT_EQ(t, start);
            continue;
        }
        const int32_t ref_x = p == start ? 30 : p->search.centre_x;
        const int32_t ref_y = p == start ? 1150 : p->search.centre_y;
        const int32_t step = static_cast<int32_t>(
            std::sqrt(double(t->search.centre_x - ref_x) * (t->search.centre_x - ref_x) +
                      double(t->search.centre_y - ref_y) * (t->search.centre_y - ref_y)));
        // Pushed-down costs measure from the parent's centre, even the start's.
        const int32_t from_centre =
            static_cast<int32_t>(std::sqrt(double(t->search.centre_x - p->search.centre_x) *
                                               (t->search.centre_x - p->search.centre_x) +
                                           double(t->search.centre_y - p->search.centre_y) *
                                               (t->search.centre_y - p->search.centre_y)));
        EXPECT_TRUE(t->search.g == p->search.g + step || t->search.g == p->search.g + from_centre)
            << i;
        EXPECT_GE(t->search.highest_level, p->search.highest_level);
        bool listed = false;
        for (int16_t k = 0; k < p->search.child_count; ++k)
            listed |= p->search.children[k] == t;
        EXPECT_TRUE(listed) << i;
    }
    EXPECT_GT(members, 20);
}

TEST(NavMeshSearchTest, StartTrianglesAndEmptyMeshes)
{
    NavMesh none;
    PathPointList list;
    list.set_route(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(none.find_path(0, 0, 0, 10, 10, 0, list, 0, 0, 500, 0, 0, 0), 0);
    EXPECT_EQ(list.count(), 0);

    // A start off the mesh begins at the nearest triangle.
    NavMesh mesh;
    grid_mesh(mesh, 2, 1);
    EXPECT_EQ(mesh.find_path(-50, 50, 0, 150, 20, 0, list, 0, 0, 500, 0, 0, 0), 1);
    EXPECT_FLOAT_EQ(list.get(0)->target[0], -50);
    EXPECT_FLOAT_EQ(list.destination()->target[0], 150);
    EXPECT_EQ(mesh.find_path(10, 50, 0, 150, 20, 0, list, 0, 99, 500, 0, 0, 0), 0);
    EXPECT_EQ(list.count(), 0);
}

TEST(NavMeshSearchTest, WorldPathsGoThroughTheMeshSlot)
{
    navmesh_slots::clear_table();
    NavMesh mesh;
    grid_mesh(mesh, 4, 1);
    const float box[6] = {1000, 2000, -10, 1400, 2100, 10};
    ASSERT_EQ(navmesh_slots::add(&mesh, nullptr, 1000, 2000, box), 1);

    PathPointList list;
    float length = -1;
    EXPECT_EQ(NavMesh::find_world_path(&mesh, {1010, 2050, 0}, {1390, 2050, 0}, 0, 0, list, length),
              1);
    EXPECT_FLOAT_EQ(list.get(0)->target[0], 1010);
    EXPECT_FLOAT_EQ(list.destination()->target[0], 1390);
    EXPECT_NEAR(length, 380, 1);

    // A list in use, the same place twice or no mesh: nothing is touched.
    const int32_t before = list.count();
    EXPECT_EQ(NavMesh::find_world_path(&mesh, {1010, 2050, 0}, {1300, 2050, 0}, 0, 0, list, length),
              0);
    EXPECT_EQ(list.count(), before);
    PathPointList fresh;
    length = 7;
    EXPECT_EQ(
        NavMesh::find_world_path(&mesh, {1010, 2050, 0}, {1010, 2050, 0}, 0, 0, fresh, length), 0);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(NavMesh::find_world_path(nullptr, {0, 0, 0}, {1, 1, 0}, 0, 0, fresh, length), 0);

    // Outside the slot's box, too short, or cut off: an empty list, length 0.
    for (D3DVECTOR dest : {D3DVECTOR{1500, 2050, 0}, D3DVECTOR{1015, 2052, 0}}) {
        EXPECT_EQ(NavMesh::find_world_path(&mesh, {1010, 2050, 0}, dest, 0, 0, fresh, length), 0);
        EXPECT_EQ(fresh.count(), 0);
        EXPECT_EQ(length, 0);
    }
    mesh.triangle(4)->block_state = NavTriangle::blocked;
    mesh.triangle(3)->block_state = NavTriangle::blocked;
    EXPECT_EQ(
        NavMesh::find_world_path(&mesh, {1010, 2050, 0}, {1390, 2050, 0}, 0, 0, fresh, length), 0);
    EXPECT_EQ(fresh.count(), 0);
    navmesh_slots::clear_table();
}

} // namespace

namespace {

TEST(NavMeshSearchTest, DrapedRoutesStopAtEveryEdgeTheyCross)
{
    NavMesh mesh;
    grid_mesh(mesh, 4, 1);
    // Along the strip at y 50 the route crosses every cut and every side
    // of a square; a point on the way in the same direction changes nothing;
    // the offset moves the input onto the mesh.
    struct Case
    {
        const char* name;
        std::vector<std::array<float, 2>> points; // the start, then the points to pass
        int32_t dx;
        std::vector<int32_t> xs; // x of the route's points after the start, y stays 50
    };
    const std::vector<int32_t> all = {50, 100, 150, 200, 250, 300, 350, 390};
    const Case cases[] = {
        {"straight", {{10, 50}, {390, 50}}, 0, all},
        {"joined", {{10, 50}, {120, 50}, {260, 50}, {390, 50}}, 0, all},
        {"offset", {{1010, 50}, {1390, 50}}, -1000, all},
        {"off the mesh", {{10, 50}, {450, 50}}, 0, {50, 100, 150, 200, 250, 300, 350, 400}},
        {"back again", {{10, 50}, {120, 50}, {60, 50}}, 0, {50, 100, 120, 100, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathPointList in;
        in.set_route(c.points[0][0], c.points[0][1], 3, c.points.back()[0], c.points.back()[1], 3);
        // Added from the last to the first: the last added is passed first.
        for (size_t i = c.points.size() - 1; i-- > 1;) {
            PathPoint p{};
            p.target[0] = c.points[i][0];
            p.target[1] = c.points[i][1];
            in.add(p);
        }
        ASSERT_EQ(in.count(), static_cast<int32_t>(c.points.size()) - 1);
        PathPointList out;
        mesh.drape_route(out, in, c.dx, 0, 2);
        ASSERT_EQ(out.count(), static_cast<int32_t>(c.xs.size()));
        EXPECT_FLOAT_EQ(out.get(0)->target[0], c.points[0][0] + static_cast<float>(c.dx));
        for (int32_t i = 1; i <= out.count(); ++i) {
            EXPECT_FLOAT_EQ(out.get(i)->target[0], static_cast<float>(c.xs[size_t(i) - 1])) << i;
            EXPECT_FLOAT_EQ(out.get(i)->target[1], 50) << i;
        }
    }
}

TEST(NavMeshBuildTest, PickFindsPointsBeforeLines)
{
    NavMesh mesh;
    mesh.add_point(0, 0, 0);
    mesh.add_point(100, 0, 0);
    mesh.add_point(100, 0, 5); // same place as point 2
    mesh.add_path_line(1, 2);
    mesh.add_assist_line(2, 3);
    mesh.add_secondary_line(2, 1);
    int32_t at = -1;
    // Within 10 of point 1 and 2 from the line: kinds 3 take the point.
    EXPECT_EQ(mesh.pick(10, 6, 2, at, 3), NavMesh::pick_points);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(mesh.pick(10, 6, 2, at, NavMesh::pick_path_lines), NavMesh::pick_path_lines);
    EXPECT_EQ(at, 1);
    // Beside the line's middle; past its end the foot is off the line.
    EXPECT_EQ(mesh.pick(5, 50, 4, at, NavMesh::pick_path_lines), NavMesh::pick_path_lines);
    EXPECT_EQ(mesh.pick(5, 50, 6, at, NavMesh::pick_path_lines), 0);
    EXPECT_EQ(mesh.pick(5, -3, 0, at, NavMesh::pick_path_lines), 0);
    // A line whose ends share x and y is hit near that place.
    EXPECT_EQ(mesh.pick(5, 103, 0, at, NavMesh::pick_assist_lines), NavMesh::pick_assist_lines);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(mesh.pick(5, 50, 1, at, NavMesh::pick_secondary_lines),
              NavMesh::pick_secondary_lines);
    EXPECT_EQ(mesh.pick(5, 50, 50, at, 15), 0);

    int32_t x1, y1, z1, x2, y2, z2;
    ASSERT_EQ(mesh.line_coords(NavMesh::assist_kind, 1, x1, y1, z1, x2, y2, z2), 1);
    EXPECT_EQ(z2, 5);
    EXPECT_EQ(mesh.line_coords(NavMesh::assist_kind, 2, x1, y1, z1, x2, y2, z2), 0);
    EXPECT_EQ(mesh.path_line_is_free(1), 1);
    EXPECT_EQ(mesh.path_line_is_free(2), 0);
    EXPECT_EQ(mesh.point_is_free(3), 0);
    mesh.remove_line(NavMesh::assist_kind, 1);
    EXPECT_EQ(mesh.point_is_free(3), 1);
}

} // namespace

namespace {

TEST(NavMeshSearchTest, FollowedRoutesCrossIntoTheNeighbouringSlot)
{
    struct Case
    {
        const char* name;
        int32_t blocked_in_a, blocked_in_b; // triangle numbers, 0 none
        std::vector<float> xs;              // x of the stops after the start, y stays 50
    };
    const Case cases[] = {
        {"across", 0, 0, {10, 200, 350}},
        {"blocked beyond the border", 0, 2, {10, 200}},
        // The second square's upper triangle in the first slot.
        {"blocked inside", 4, 0, {10, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        navmesh_slots::clear_table();
        NavMesh a, b;
        grid_mesh(a, 2, 1);
        grid_mesh(b, 2, 1);
        if (c.blocked_in_a)
            a.triangle(c.blocked_in_a)->block_state = NavTriangle::blocked;
        if (c.blocked_in_b)
            b.triangle(c.blocked_in_b)->block_state = NavTriangle::blocked;
        const float box_a[6] = {0, 0, -10, 200, 100, 10};
        const float box_b[6] = {200, 0, -10, 400, 100, 10};
        ASSERT_EQ(navmesh_slots::add(&a, nullptr, 0, 0, box_a), 1);
        ASSERT_EQ(navmesh_slots::add(&b, nullptr, 200, 0, box_b), 1);

        // The first segment is far from the start and skipped; the second
        // ends at the start.
        PathPointList in;
        in.set_route(-500, 50, 0, 350, 50, 0);
        PathPoint p{};
        p.target[0] = 10;
        p.target[1] = 50;
        in.add(p);
        p.target[0] = -400;
        in.add(p);
        PathPointList out;
        out.set_route(10, 50, 0, 10, 50, 0);
        NavMesh::follow_route_across_slots(navmesh_slots::table(), navmesh_slots::count(), 0, 2,
                                           out, in, 0, 0, {10, 50, 0}, 0);
        ASSERT_EQ(out.count(), static_cast<int32_t>(c.xs.size()) + 1);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(out.get(static_cast<int32_t>(i) + 2)->target[0], c.xs[i]) << i;
            EXPECT_FLOAT_EQ(out.get(static_cast<int32_t>(i) + 2)->target[1], 50) << i;
        }
    }
    navmesh_slots::clear_table();
}

} // namespace
