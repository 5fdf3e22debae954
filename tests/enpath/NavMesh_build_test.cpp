/*
 * Checks how a mesh is built from closed chains of lines and how neighbouring polygons are merged
 * afterwards. A test adds points and lines, runs the build with a logger that gathers its
 * messages, then looks at the messages and the resulting polygons. Geometry is judged by the
 * number of triangles and by twice the covered area, which is summed while orientation and
 * neighbour links are verified. Chains have to run counterclockwise around solid ground, which
 * makes the chain of a hole clockwise.
 */
#include "enpath/BlockArray.h"
#include "enpath/NavMesh.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

void record(const char* format, ...)
{
    char text[256];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    g_log.emplace_back(text);
}

using Xy = std::array<int32_t, 2>;

// Points in order, chained by path lines from each to the next and the last
// back to the first; returns the first point's position.
int32_t chain(NavMesh& mesh, const std::vector<Xy>& corners,
              NavMesh::LineKind kind = NavMesh::path_kind)
{
    const int32_t first = mesh.point_count() + 1;
    for (const Xy& c : corners)
        mesh.add_point(c[0], c[1], 0);
    const int32_t n = static_cast<int32_t>(corners.size());
    // The remainder closes the ring: with four corners and first = 1 the lines are 1-2, 2-3, 3-4
    // and 4-1.
    for (int32_t i = 0; i < n; ++i)
        mesh.add_line(kind, first + i, first + (i + 1) % n);
    return first;
}

int build(NavMesh& mesh, int selector = 0)
{
    // Keeps only the messages of this build, so front() and fixed indexes into the log are
    // meaningful.
    g_log.clear();
    return mesh.build(selector, record);
}

int64_t twice_area(const NavTriangle& t)
{
    // The shoelace sum is positive for counterclockwise corners and stays a whole number because
    // it is not halved; a square of side 100 gives 20000. The products are taken in 64 bits so
    // that large coordinates do not overflow.
    int64_t a = 0;
    for (int32_t i = 0; i < t.corner_count; ++i) {
        const NavPoint* p = t.corners[i];
        const NavPoint* q = t.corners[(i + 1) % t.corner_count];
        a += static_cast<int64_t>(p->x) * q->y - static_cast<int64_t>(q->x) * p->y;
    }
    return a;
}

// Every polygon counterclockwise, every link answered by a link back over
// the same two corners; the sum of twice the areas.
int64_t check_mesh(const NavMesh& mesh)
{
    int64_t total = 0;
    for (int32_t i = 1; i <= mesh.triangle_count(); ++i) {
        const NavTriangle* t = mesh.triangle(i);
        EXPECT_EQ(t->number, i);
        EXPECT_GT(twice_area(*t), 0) << "polygon " << i;
        total += twice_area(*t);
        // Edge e runs from corner e to the next, with e % n + 1 leading from the last back to 1.
        // Both polygons are counterclockwise, so they pass along a shared edge in opposite
        // directions and its ends appear swapped in the neighbour.
        for (int32_t e = 1; e <= t->corner_count; ++e) {
            const NavTriangle* n = t->neighbour(e);
            if (!n)
                continue;
            const int32_t back = n->edge_to(t);
            EXPECT_NE(back, 0) << "polygon " << i << " edge " << e;
            if (back == 0)
                continue;
            EXPECT_EQ(n->corner(back), t->corner(e % t->corner_count + 1));
            EXPECT_EQ(n->corner(back % n->corner_count + 1), t->corner(e));
        }
    }
    return total;
}

TEST(NavMeshBuildTest, ACounterclockwiseSquareBecomesTwoLinkedTriangles)
{
    NavMesh mesh;
    chain(mesh, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    ASSERT_EQ(build(mesh), 1);
    ASSERT_EQ(mesh.triangle_count(), 2);
    EXPECT_EQ(check_mesh(mesh), 2 * 100 * 100);
    const NavTriangle* a = mesh.triangle(1);
    const NavTriangle* b = mesh.triangle(2);
    EXPECT_NE(a->edge_to(b), 0);
    EXPECT_EQ(a->search.level, 1);
    EXPECT_EQ(a->surface, NavTriangle::surface_grid);
    // The four chain lines are logged first, so entry 4 is the first step of the triangulation.
    EXPECT_EQ(g_log.front(), "Source path line : (0,0)-(100,0)");
    EXPECT_EQ(g_log.back(), "Normal finish, 4 points, 4 path lines, result in 2 triangles");
    // The front starts on the last chain edge and takes the nearer corner,
    // the first in table order on a tie.
    EXPECT_EQ(g_log[4], "resolving line : (0,100)-(0,0), result : (100,0)");
}

TEST(NavMeshBuildTest, RefusedInputNamesThePointAndStops)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*make)(NavMesh&);
        std::string message;
    };
    const Case cases[] = {
        {"clockwise chain",
         [](NavMesh& m) {
             // Seen along the line from (100,0) to (0,0), the square lies on the right, so no
             // point on the left can complete a triangle.
             chain(m, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
         },
         "cannot form triangle on edge (100,0)-(0,0)"},
        {"line to itself",
         [](NavMesh& m) {
             chain(m, {{0, 0}, {100, 0}, {100, 100}});
             NavLine self{m.point(2), m.point(2)};
             m.path_lines->add(&self);
         },
         "an zero-length link at (100,0)"},
        {"two lines leave one point",
         [](NavMesh& m) {
             chain(m, {{0, 0}, {100, 0}, {100, 100}});
             m.add_point(50, 200, 0);
             // Point 1 already starts the line to point 2.
             m.add_path_line(1, 4);
         },
         "point at (0,0) is linked more than once"},
        {"open chain",
         [](NavMesh& m) {
             for (Xy c : {Xy{0, 0}, Xy{100, 0}, Xy{100, 100}})
                 m.add_point(c[0], c[1], 0);
             m.add_path_line(1, 2);
             // Without a line from 3 back to 1, point (0,0) has one line instead of two.
             m.add_path_line(2, 3);
         },
         "point at (0,0) is not linked to two other points"},
        {"assist end on no chain",
         [](NavMesh& m) {
             chain(m, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
             m.add_point(50, 50, 0);
             m.add_assist_line(1, 5);
         },
         "point at (50,50) of an assist line is on no path line"},
        {"two assist lines leave one point",
         [](NavMesh& m) {
             chain(m, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
             m.add_assist_line(1, 3);
             m.add_assist_line(1, 2);
         },
         "point at (0,0) is linked more than one assist line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        c.make(mesh);
        EXPECT_EQ(build(mesh), 0);
        ASSERT_FALSE(g_log.empty());
        EXPECT_EQ(g_log.back(), c.message);
        EXPECT_EQ(mesh.triangle_count(), 0);
    }

    NavMesh nothing;
    // Nothing to do counts as success, for no points at all as well as for a point without a line.
    EXPECT_EQ(build(nothing), 1);
    EXPECT_EQ(g_log, std::vector<std::string>{"no point or no path line, finished"});
    nothing.add_point(1, 2, 3);
    EXPECT_EQ(build(nothing, 1), 1);
    EXPECT_EQ(g_log.back(), "no point or no path line, finished");
}

TEST(NavMeshBuildTest, TrianglesKeepOffAssistLines)
{
    for (bool assist : {false, true}) {
        NavMesh mesh;
        chain(mesh, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
        if (assist)
            mesh.add_assist_line(1, 3);
        ASSERT_EQ(build(mesh), 1);
        ASSERT_EQ(mesh.triangle_count(), 2);
        EXPECT_EQ(check_mesh(mesh), 2 * 100 * 100);
        // Without the line the diagonal runs from (100,0) to (0,100); with it,
        // along the line.
        const NavPoint* diagonal = assist ? mesh.point(1) : mesh.point(2);
        // Only the ends of the diagonal belong to both triangles, so one of them is enough to tell
        // the two possible splits apart.
        EXPECT_TRUE(mesh.triangle(1)->has_corner(diagonal));
        EXPECT_TRUE(mesh.triangle(2)->has_corner(diagonal));
    }
}

TEST(NavMeshBuildTest, ConcaveShapesAndHolesAreCoveredExactly)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<Xy>> chains;
        // Doubled to match check_mesh. The L covers 300 × 100 + 100 × 200 = 50000, so 100000 is
        // expected. The last shape is a box of 400 × 399 less a notch 400 wide and 199 deep, whose
        // doubled area is 400 × 199.
        int64_t twice_area;
    };
    const Case cases[] = {
        {"L shape",
         {{{0, 0}, {300, 0}, {300, 100}, {100, 100}, {100, 300}, {0, 300}}},
         2 * (300 * 100 + 100 * 200)},
        {"comb",
         {{{0, 0},
           {500, 0},
           {500, 300},
           {400, 300},
           {400, 100},
           {300, 100},
           {300, 300},
           {200, 300},
           {200, 100},
           {100, 100},
           {100, 300},
           {0, 300}}},
         2 * (500 * 100 + 3 * 100 * 200)},
        {"square with a square hole",
         {{{0, 0}, {300, 0}, {300, 300}, {0, 300}},
          {{100, 100}, {100, 200}, {200, 200}, {200, 100}}},
         2 * (300 * 300 - 100 * 100)},
        // Nothing right of or above the origin: the index is one bucket.
        {"below the origin",
         {{{-500, -400}, {-100, -400}, {-100, -1}, {-300, -200}, {-500, -1}}},
         2 * (400 * 399) - 400 * 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        size_t corners = 0;
        for (const auto& ch : c.chains) {
            chain(mesh, ch);
            // The L has six corners and no hole, which gives 4 triangles; the square with a hole
            // has 8 corners and needs 8 + 2 - 2 = 8.
            corners += ch.size();
        }
        ASSERT_EQ(build(mesh), 1) << g_log.back();
        // A polygon of n corners with h holes takes n + 2h - 2 triangles.
        EXPECT_EQ(mesh.triangle_count(),
                  static_cast<int32_t>(corners + 2 * (c.chains.size() - 1) - 2));
        EXPECT_EQ(check_mesh(mesh), c.twice_area);
        // All triangles fall in region 0, since each shape is one connected piece.
        mesh.label_regions();
        for (int32_t i = 1; i <= mesh.triangle_count(); ++i)
            EXPECT_EQ(mesh.triangle(i)->region, 0);
    }
}

TEST(NavMeshBuildTest, OutlinesSecondaryLinesAndALaterBuildJoinTheMesh)
{
    NavMesh mesh;
    const int32_t o = mesh.add_outline();
    for (Xy c : {Xy{0, 0}, Xy{100, 0}, Xy{100, 100}, Xy{0, 100}})
        mesh.add_outline_corner(o, c[0], c[1], 7);
    EXPECT_EQ(mesh.add_outline_corner(o, 5, 5, 5), 0);
    EXPECT_EQ(mesh.outline_corner_count(o), 4);
    // Path lines are needed for a build to start; a separate triangle.
    chain(mesh, {{300, 0}, {400, 0}, {350, 100}});
    ASSERT_EQ(build(mesh), 1);
    ASSERT_EQ(mesh.triangle_count(), 3);
    EXPECT_EQ(check_mesh(mesh), 2 * 100 * 100 + 100 * 100);

    // A square of secondary lines beside the outline: level 4, linked to the
    // first build's triangles over the shared side.
    const int32_t first = mesh.point_count() + 1;
    // The points at (100,0) and (100,100) now exist twice, once from the outline and once from
    // here.
    for (Xy c : {Xy{100, 0}, Xy{200, 0}, Xy{200, 100}, Xy{100, 100}})
        mesh.add_point(c[0], c[1], 7);
    mesh.add_secondary_line(first, first + 1);
    mesh.add_secondary_line(first + 1, first + 2);
    mesh.add_secondary_line(first + 2, first + 3);
    mesh.add_secondary_line(first + 3, first);
    // The shared side must name the same points: reuse the outline's.
    int32_t x, y, z;
    ASSERT_EQ(mesh.get_point(mesh.find_point(100, 0, 0), x, y, z), 1);
    EXPECT_EQ(z, 7);
    NavLine* l4 = static_cast<NavLine*>(mesh.secondary_lines->at(4));
    NavLine* l1 = static_cast<NavLine*>(mesh.secondary_lines->at(1));
    NavLine* l3 = static_cast<NavLine*>(mesh.secondary_lines->at(3));
    l4->to = l1->from = mesh.point(mesh.find_point(100, 0, 0));
    l3->to = l4->from = mesh.point(mesh.find_point(100, 100, 0));
    // Outlines take part in every build; this one is done.
    mesh.remove_outline(o);
    ASSERT_EQ(build(mesh, 1), 1);
    ASSERT_EQ(mesh.triangle_count(), 5);
    // The 11 points are 4 of the outline, 3 of the separate triangle and 4 added here; the
    // triangle count is that of this build alone.
    EXPECT_EQ(g_log.back(), "Normal finish, 11 points, 4 path lines, result in 2 triangles");
    bool joined = false;
    for (int32_t i = 4; i <= 5; ++i) {
        const NavTriangle* t = mesh.triangle(i);
        EXPECT_EQ(t->search.level, 4);
        for (int32_t e = 1; e <= 3; ++e)
            joined |= t->neighbour(e) && t->neighbour(e)->search.level == 1;
    }
    EXPECT_TRUE(joined);
    check_mesh(mesh);

    // Outline corners are points of the mesh, so the result saves and loads.
    TempDir dir;
    ASSERT_EQ(mesh.save((dir / "built.pfd").c_str()), 1);
    NavMesh again;
    ASSERT_EQ(again.load_file((dir / "built.pfd").c_str()), 1);
    EXPECT_EQ(again.triangle_count(), 5);
    EXPECT_EQ(check_mesh(again), check_mesh(mesh));
}

TEST(NavMeshBuildTest, MergingJoinsConvexCoplanarNeighbours)
{
    // Two squares side by side: each pair of triangles becomes a square;
    // the squares stay apart, their union has straight corners at the join.
    NavMesh mesh;
    chain(mesh, {{0, 0}, {100, 0}, {200, 0}, {200, 100}, {100, 100}, {0, 100}});
    ASSERT_EQ(build(mesh), 1);
    ASSERT_EQ(mesh.triangle_count(), 4);
    const int64_t area = check_mesh(mesh);
    // 1 says that something was merged; the second call below answers 0 because nothing is left to
    // join.
    EXPECT_EQ(mesh.merge_convex(true), 1);
    ASSERT_EQ(mesh.triangle_count(), 2);
    EXPECT_EQ(check_mesh(mesh), area);
    EXPECT_EQ(mesh.triangle(1)->corner_count, 4);
    EXPECT_EQ(mesh.triangle(2)->corner_count, 4);
    // The link between the squares has to survive the merge of the triangles that carried it.
    EXPECT_NE(mesh.triangle(1)->edge_to(mesh.triangle(2)), 0);
    EXPECT_EQ(mesh.merge_convex(true), 0);

    // A raised corner keeps a square's triangles apart unless planes do not
    // matter.
    for (bool coplanar : {true, false}) {
        NavMesh bent;
        chain(bent, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
        // Only z changes, so the outline stays a convex square from above while its two triangles
        // no longer share a plane.
        bent.point(3)->z = 50;
        ASSERT_EQ(build(bent), 1);
        EXPECT_EQ(bent.merge_convex(coplanar), coplanar ? 0 : 1);
        EXPECT_EQ(bent.triangle_count(), coplanar ? 2 : 1);
    }

    // Different levels stay apart.
    NavMesh levels;
    chain(levels, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    ASSERT_EQ(build(levels), 1);
    // The call below passes false, which drops the plane condition, so the level is the one thing
    // that keeps these triangles apart.
    levels.triangle(2)->search.level = 4;
    EXPECT_EQ(levels.merge_convex(false), 0);
}

} // namespace
