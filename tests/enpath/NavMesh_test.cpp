#include "enpath/NavMesh.h"

#include "PfdWriter.h"
#include "ilib/Filemem.h"
#include "ilib/Plasma.h"
#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Two plane triangles over a 100-unit square rising to 10 along y, linked
// both ways across their shared edge.
Pfd two_triangles(int32_t headers = 0, int32_t back_edge = 1)
{
    Pfd m;
    m.headers(headers)
        .points({{0, 0, 0}, {100, 0, 0}, {100, 100, 10}, {0, 100, 10}})
        .i32(2)
        .triangle(1, {1, 2, 3})
        .triangle(1, {1, 3, 4})
        .i32(1)
        .i32(1)
        .i32(3)
        .i32(2)
        .i32(back_edge)
        .i32(0);
    return m;
}

TEST(NavMeshTest, TheEmptyMemberAndTwoLinkedTriangles)
{
    NavMesh empty;
    Pfd nothing;
    nothing.i32(0).i32(0).i32(0).i32(0).i32(0);
    ASSERT_EQ(nothing.str().size(), 20u);
    EXPECT_EQ(load(empty, nothing.str()), 1);
    EXPECT_EQ(empty.triangle_count(), 0);

    NavMesh mesh;
    ASSERT_EQ(load(mesh, two_triangles().str()), 1);
    ASSERT_EQ(mesh.triangle_count(), 2);
    const NavTriangle* a = mesh.triangle(1);
    const NavTriangle* b = mesh.triangle(2);
    EXPECT_EQ(a->neighbour(3), b);
    EXPECT_EQ(b->neighbour(1), a);
    EXPECT_EQ(a->edge_to(b), 3);
    EXPECT_EQ(a->neighbour(0), nullptr);
    EXPECT_EQ(a->box[5], 10);
    EXPECT_EQ(a->search.level, 1);
    EXPECT_TRUE(a->has_corner(mesh.point(3)));
    EXPECT_FLOAT_EQ(mesh.height_at(1, 50, 25), 2.5f);
    EXPECT_EQ(a->region, 0);
    EXPECT_EQ(b->region, 0);
    int32_t level = 0;
    EXPECT_EQ(mesh.neighbour_level(1, 3, level), 1);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(mesh.neighbour_level(1, 1, level), 0);
    D3DVECTOR n{};
    mesh.normal_at(a, n, 50, 25);
    EXPECT_NEAR(n.z, 10 / std::sqrt(101.0f), 1e-5);

    // Headers are skipped; a one-way link leaves the far edge a border.
    NavMesh with_headers;
    ASSERT_EQ(load(with_headers, two_triangles(40).str()), 1);
    EXPECT_EQ(with_headers.triangle(1)->neighbour(3), with_headers.triangle(2));
    NavMesh one_way;
    ASSERT_EQ(load(one_way, two_triangles(0, 0).str()), 1);
    EXPECT_EQ(one_way.triangle(1)->neighbour(3), one_way.triangle(2));
    EXPECT_EQ(one_way.triangle(2)->neighbour(1), nullptr);
}

TEST(NavMeshTest, DamagedMembersLeaveTheMeshEmpty)
{
    const std::string good = two_triangles().str();
    auto patched = [&](size_t at, int32_t v) {
        std::string s = good;
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
        return s;
    };
    // Offsets: headers 0, points 4, triangle count 56, first triangle 60
    // (its corner count at 60 + 32, corners after), links after both.
    const size_t first_corner = 60 + 36;
    const size_t links = 60 + 2 * 48;
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut in the links", good.substr(0, good.size() - 3)},
        {"cut in the points", good.substr(0, 30)},
        {"header count past the end", patched(0, 1000)},
        {"negative point count", patched(4, -2)},
        {"point number 0", patched(first_corner, 0)},
        {"point number past the points", patched(first_corner + 4, 5)},
        {"two corners", patched(60 + 32, 2)},
        {"link to triangle 3", patched(links + 4 + 8, 3)},
        {"edge 4 of a triangle", patched(links + 4 + 4, 4)},
        {"no grid mode", good.substr(0, good.size() - 4)},
    };
    for (const Case& c : cases) {
        NavMesh mesh;
        EXPECT_EQ(load(mesh, c.bytes), 0) << c.name;
        EXPECT_EQ(mesh.triangle_count(), 0) << c.name;
        EXPECT_EQ(mesh.point_count(), 0) << c.name;
    }
    NavMesh kind;
    std::string seven = patched(60, 7);
    ASSERT_EQ(load(kind, seven), 1);
    EXPECT_EQ(kind.triangle(1)->surface, NavTriangle::surface_grid);
}

// A mesh of one grid triangle over a height grid of w × h cells of 100.
Pfd grid_mesh(int32_t mode, int32_t w, int32_t h, std::vector<int16_t> heights,
              bool with_sub = false)
{
    Pfd m;
    m.headers(0).points({{0, 0, 0}, {300, 0, 0}, {0, 300, 0}}).i32(1).triangle(0, {1, 2, 3}).i32(0);
    m.i32(mode).i32(0).i32(0).i32(w + 1).i32(h + 1).i32(100).i32(100);
    for (int16_t v : heights)
        mode == 1 ? m.i32(v) : m.i16(v);
    if (!with_sub) {
        m.i32(0);
        return m;
    }
    // One sub-grid of 2 × 2 cells, all 7, refining cell (2, 1).
    m.i32(1).i32(200).i32(100).i32(3).i32(3).i32(50).i32(50);
    for (int i = 0; i < 9; ++i)
        m.i32(7);
    return m;
}

TEST(NavMeshTest, GridHeightsTakeTheCellsDiagonalAndItsSubGrid)
{
    // Only the far corner of the cell is high.
    NavMesh even;
    ASSERT_EQ(load(even, grid_mesh(2, 2, 2, {0, 0, 0, 0, 10, 0, 0, 0, 0}).str()), 1);
    EXPECT_FLOAT_EQ(even.height_at(1, 50, 50), 5); // cell (0, 0): split from (0, 0) to (1, 1)
    NavMesh odd;
    ASSERT_EQ(load(odd, grid_mesh(1, 2, 2, {0, 0, 0, 0, 0, 10, 0, 0, 0}).str()), 1);
    EXPECT_FLOAT_EQ(odd.height_at(1, 150, 50), 0); // cell (1, 0): the other diagonal
    // Cells far outside, whose numbers add past 32 bits either way.
    for (const float far : {2e11f, -2e11f, 3.0e38f})
        EXPECT_TRUE(std::isfinite(even.height_at(1, far, far))) << far;

    NavMesh flat;
    ASSERT_EQ(load(flat, grid_mesh(3, 2, 2, {}).str()), 1);
    EXPECT_FLOAT_EQ(flat.height_at(1, 150, 50), 0);
    // A flat grid holds no heights, so its size is not backed by the file.
    NavMesh huge;
    EXPECT_EQ(load(huge, grid_mesh(3, 32766, 32766, {}).str()), 0);
    EXPECT_EQ(huge.triangle_count(), 0);
    EXPECT_EQ(load(huge, grid_mesh(3, 2047, 2047, {}).str()), 1);
    EXPECT_EQ(huge.grid_width(), 2047);

    NavMesh sub;
    ASSERT_EQ(load(sub, grid_mesh(2, 3, 2, std::vector<int16_t>(12, 1), true).str()), 1);
    EXPECT_FLOAT_EQ(sub.height_at(1, 250, 150), 7);
    EXPECT_FLOAT_EQ(sub.height_at(1, 300, 150), 7); // the right edge: the last column's
    EXPECT_FLOAT_EQ(sub.height_at(1, 50, 50), 1);

    // Save and load again: the same points, corners, grid and sub-grid.
    TempDir dir;
    ASSERT_EQ(sub.save((dir / "mesh.pfd").c_str()), 1);
    NavMesh back;
    ASSERT_EQ(load(back, contents(dir / "mesh.pfd")), 1);
    EXPECT_EQ(back.point_count(), 3);
    EXPECT_EQ(back.triangle(1)->corner(2)->x, 300);
    EXPECT_EQ(back.grid_width(), 3);
    EXPECT_FLOAT_EQ(back.height_at(1, 250, 150), 7);
    EXPECT_FLOAT_EQ(back.height_at(1, 50, 50), 1);

    // Bad grids are refused: no cells, a sub-grid outside the grid.
    NavMesh bad;
    EXPECT_EQ(load(bad, grid_mesh(2, 0, 2, {0, 0, 0}).str()), 0);
    std::string outside = grid_mesh(2, 3, 2, std::vector<int16_t>(12, 1), true).str();
    const size_t sub_x = outside.size() - 9 * 4 - 6 * 4;
    outside[sub_x] = static_cast<char>(0x90); // x0 400: column 4
    outside[sub_x + 1] = 0x01;
    EXPECT_EQ(load(bad, outside), 0);
    EXPECT_EQ(bad.triangle_count(), 0);
}

TEST(NavMeshTest, PlaneHeightsOfDegenerateCorners)
{
    Pfd m;
    m.headers(0)
        .points({{0, 0, 0}, {10, 0, 20}, {20, 0, 40}, {10, 0, 99}})
        .i32(2)
        .triangle(1, {1, 2, 3})
        .triangle(1, {1, 2, 4})
        .i32(0)
        .i32(0);
    NavMesh mesh;
    ASSERT_EQ(load(mesh, m.str()), 1);
    // Collinear: along the segment from the second corner to the first.
    EXPECT_FLOAT_EQ(mesh.height_at(1, 5, 0), 10);
    Pfd same;
    same.headers(0)
        .points({{5, 5, 3}, {5, 5, 8}, {9, 9, 1}})
        .i32(1)
        .triangle(1, {1, 2, 3})
        .i32(0)
        .i32(0);
    NavMesh point;
    ASSERT_EQ(load(point, same.str()), 1);
    EXPECT_FLOAT_EQ(point.height_at(1, 0, 0), 8);
}

TEST(NavMeshTest, RegionsAreSplitByBlockedTriangles)
{
    // Three in a row: 1 - 2 - 3, the middle one blocked.
    Pfd m;
    m.headers(0)
        .points({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {20, 0, 0}})
        .i32(3)
        .triangle(1, {1, 2, 3})
        .triangle(1, {2, 4, 3})
        .triangle(1, {2, 5, 4})
        .i32(2)
        .i32(1)
        .i32(2)
        .i32(2)
        .i32(3)
        .i32(3)
        .i32(3)
        .i32(2)
        .i32(1)
        .i32(0);
    NavMesh mesh;
    ASSERT_EQ(load(mesh, m.str()), 1);
    EXPECT_EQ(mesh.triangle(1)->region, 0);
    EXPECT_EQ(mesh.triangle(3)->region, 0);
    mesh.triangle(2)->block_state = NavTriangle::blocked;
    mesh.label_regions();
    EXPECT_EQ(mesh.triangle(3)->region, 0); // met first from the end
    EXPECT_EQ(mesh.triangle(1)->region, 1);
    EXPECT_EQ(mesh.triangle(2)->region, -1);
    mesh.triangle(2)->block_state = NavTriangle::blocked_with_clearance;
    mesh.label_regions();
    EXPECT_EQ(mesh.triangle(1)->region, 0);
}

} // namespace

namespace {

// Triangle records take 48 bytes with three corners: a member of unlinked
// triangles without a grid has no more than that per triangle.
TEST(NavMeshTest, UnlinkedTrianglesWithoutAGridLoad)
{
    Pfd m;
    m.headers(0).points({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}).i32(8);
    for (int i = 0; i < 8; ++i)
        m.triangle(1, {1, 2, 3});
    m.i32(0).i32(0);
    NavMesh mesh;
    ASSERT_EQ(load(mesh, m.str()), 1);
    EXPECT_EQ(mesh.triangle_count(), 8);
    NavMesh cut;
    EXPECT_EQ(load(cut, m.str().substr(0, m.str().size() - 1)), 0);
}

} // namespace
