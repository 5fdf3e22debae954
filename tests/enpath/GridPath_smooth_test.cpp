/*
 * Checks that a grid walk can be straightened without a straight piece cutting through a wall.
 * Walls are drawn as text rows, with x along a row and y down the rows. A walk is built by hand or
 * searched for, then shortened in place by smooth. What remains is compared cell by cell or tested
 * piece by piece with gridpath_line_clear, from the start through each kept point.
 */
#include "enpath/GridPathTests.h"

#include "enpath/AsciiFloor.h"

#include <gtest/gtest.h>

namespace {

// A result whose walk from src is the given cells, first step first.
GridPathResult walk_result(GridCell src, const std::vector<GridCell>& walk,
                           const std::vector<uint8_t>& recalc = {})
{
    GridPathResult r;
    r.request.src = src;
    r.request.dst = walk.back();
    // Points are stored goal first, so the walk is pushed from its back; counting down inside the
    // condition lets the unsigned index still visit cell 0. The walk must not be empty, because
    // its back is the goal.
    for (size_t i = walk.size(); i-- > 0;)
        r.push_back(walk[i], i < recalc.size() ? recalc[i] : 0);
    return r;
}

TEST(GridPathLineTest, StraightLinesNeverCutACorner)
{
    AsciiFloor floor({"......", ".#....", "......", "...#..", "..#..."});
    GridPathRequest req;
    struct Case
    {
        GridCell a, b;
        bool clear;
    };
    // The last case, (5,4) to (0,2), is at y = 3.2 when x = 3, which is inside wall cell (3,3).
    const Case cases[] = {
        {cell(0, 0), cell(0, 0), true},
        {cell(0, 0), cell(5, 0), true},
        {cell(2, 0), cell(5, 2), true},
        {cell(0, 1), cell(2, 1), false}, // through the wall cell
        {cell(0, 2), cell(1, 0), false}, // the wall cell on the diagonal
        {cell(2, 0), cell(3, 1), true},
        {cell(2, 3), cell(3, 4), false}, // between two cells touching at a corner
        {cell(5, 4), cell(0, 2), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gridpath_line_clear(c.a, c.b, req), c.clear)
            << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
        EXPECT_EQ(gridpath_line_clear(c.b, c.a, req), c.clear) << "reversed";
    }
}

TEST(GridPathSmoothTest, StraightWalksCollapseToTheirLastPoint)
{
    AsciiFloor floor({"..........", ".........."});
    GridPathRequest req;
    GridPathResult r = walk_result(
        cell(0, 0),
        {cell(1, 0), cell(2, 0), cell(3, 0), cell(4, 0), cell(4, 1), cell(5, 1), cell(6, 1)},
        {0, 1, 0, 0, 0, 0, 1});
    r.smooth(req);
    ASSERT_EQ(r.count, 1u);
    EXPECT_EQ(r.points[0].cell(), cell(6, 1));
    EXPECT_EQ(r.points[0].recalc, 1); // the kept point's mark stays; dropped marks go

    // Two points are left alone even though (0,0) to (2,0) is one clear line.
    GridPathResult two = walk_result(cell(0, 0), {cell(1, 0), cell(2, 0)});
    two.smooth(req);
    EXPECT_EQ(two.count, 2u);
}

TEST(GridPathSmoothTest, AWalkAroundAWallKeepsItsTurningPoints)
{
    AsciiFloor floor({"..#..", "..#..", "....."});
    GridPathRequest req;
    GridPathResult r = walk_result(cell(0, 0), {cell(0, 1), cell(0, 2), cell(1, 2), cell(2, 2),
                                                cell(3, 2), cell(4, 2), cell(4, 1), cell(4, 0)});
    r.smooth(req);
    // From (0,0) the line to (2,2) would brush a lower corner of wall (2,1), so (1,2) stays; from
    // there the line to (4,1) meets the same cell's other lower corner, so (4,2) stays.
    EXPECT_EQ(walk_of(r), (std::vector<GridCell>{cell(1, 2), cell(4, 2), cell(4, 0)}));
    GridCell from = r.request.src;
    for (GridCell c : walk_of(r)) {
        EXPECT_TRUE(gridpath_line_clear(from, c, req));
        from = c;
    }
}

TEST(GridPathSmoothTest, AWalkThatDoublesBackIsCutBeforeTheTurn)
{
    AsciiFloor floor({".....", ".....", ".....", "....."});
    GridPathRequest req;
    GridPathResult r = walk_result(
        cell(2, 2), {cell(3, 2), cell(3, 1), cell(2, 1), cell(1, 1), cell(1, 2), cell(1, 3)});
    r.smooth(req);
    // The floor is open, so (2,2) to (1,3) would be clear as well; (1,1) is kept because of the
    // turn, not because of a wall.
    EXPECT_EQ(walk_of(r), (std::vector<GridCell>{cell(1, 1), cell(1, 3)}));
}

TEST(GridPathSmoothTest, ASearchedPathIsStraightenedWithItsOwnTest)
{
    AsciiFloor floor({"..........", "....####..", "..........", ".........."});
    GridPathRequest req = request_from(cell(0, 1), cell(9, 1));
    GridPathResult r;
    floor.grid.find_path(req, r);
    ASSERT_TRUE(r.is_valid());
    const uint32_t before = r.count;
    r.smooth(req);
    EXPECT_LT(r.count, before);
    EXPECT_EQ(r.points[0].cell(), cell(9, 1));
    GridCell from = req.src;
    for (GridCell c : walk_of(r)) {
        EXPECT_TRUE(gridpath_line_clear(from, c, req)) << c.x << "," << c.y;
        from = c;
    }
}

} // namespace
