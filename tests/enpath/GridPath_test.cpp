/*
 * Pins down what a search over the grid answers and how the answer object stores it. A request
 * goes into search or find_path, and the result comes back with its points stored goal first and
 * its request fields rewritten as answers: where the walk ended, its cost and the number of cells
 * expanded, with width -1 for a goal that was reached. find_path puts the requested goal back in
 * dst. Expansions add up in the grid across searches until new_frame, so the order of calls within
 * a test matters.
 */
#include "enpath/GridPath.h"
#include "enpath/GridPathTests.h"

#include "enpath/AsciiFloor.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::vector<std::string> open_floor(int w, int h)
{
    return std::vector<std::string>(h, std::string(w, '.'));
}

TEST(GridPathTest, ReachedGoalAnswersTheWalkAndItsFields)
{
    AsciiFloor floor({"....."});
    GridPathResult result;
    floor.grid.search(request_from(cell(0, 0), cell(4, 0)), result);

    EXPECT_EQ(walk_of(result),
              (std::vector<GridCell>{cell(1, 0), cell(2, 0), cell(3, 0), cell(4, 0)}));
    EXPECT_EQ(result.request.dst, cell(4, 0));
    EXPECT_EQ(result.request.width, -1);
    EXPECT_EQ(result.request.max_cost, 4u);
    EXPECT_EQ(result.request.node_limit, 4u); // the goal is popped, not expanded
    EXPECT_EQ(floor.grid.expansions_spent(), 4);
    for (uint32_t i = 0; i < result.count; ++i)
        EXPECT_EQ(result.points[i].recalc, 0);
    EXPECT_TRUE(result.ends_at_goal());
}

TEST(GridPathTest, RadiusEndsAtTheFirstCellWithinIt)
{
    AsciiFloor floor({"......."});
    GridPathRequest req = request_from(cell(0, 0), cell(6, 0));
    req.radius = 2;
    GridPathResult result;
    floor.grid.search(req, result);
    // Cell (4,0) is 6 - 4 = 2 from the goal, so the walk stops there and search reports it as dst.
    EXPECT_EQ(result.points[0].cell(), cell(4, 0));
    EXPECT_EQ(result.request.dst, cell(4, 0));
    EXPECT_EQ(result.request.width, -1);

    // The request's goal goes back into the answer; the walk still ends
    // inside the radius and gets no re-plan mark.
    floor.grid.find_path(req, result);
    EXPECT_EQ(result.request.dst, cell(6, 0));
    EXPECT_EQ(result.points[0].cell(), cell(4, 0));
    EXPECT_EQ(result.points[0].recalc, 0);
}

TEST(GridPathTest, UnreachableGoalLeadsToTheBestCellWithAMiddleMark)
{
    AsciiFloor floor({"....#...", "....#...", "....#..."});
    GridPathRequest req = request_from(cell(0, 1), cell(7, 1));
    GridPathResult result;
    floor.grid.search(req, result);

    // Of the 12 cells that can be reached, (3,1) has the shortest distance left to the goal, 4
    // cells, so the walk leads there.
    EXPECT_EQ(walk_of(result), (std::vector<GridCell>{cell(1, 1), cell(2, 1), cell(3, 1)}));
    EXPECT_EQ(result.request.dst, cell(3, 1));
    EXPECT_EQ(result.request.width, 1);
    EXPECT_EQ(result.request.node_limit, 12u); // every cell left of the wall
    EXPECT_EQ(result.request.max_cost, 7u);    // 3 + 4 × 1.001
    // Index 3 / 2 = 1 of the three points is the middle, (2,1).
    EXPECT_EQ(result.points[1].recalc, 1);
    EXPECT_EQ(result.points[0].recalc, 0);

    floor.grid.find_path(req, result);
    EXPECT_EQ(result.request.dst, cell(7, 1));
    EXPECT_EQ(result.points[0].recalc, 1); // the two-thirds marks
    EXPECT_EQ(result.points[1].recalc, 1);
    EXPECT_TRUE(result.is_valid());
}

TEST(GridPathTest, NodeLimitCutsTheSearchAndMarksTheMiddle)
{
    AsciiFloor floor(open_floor(20, 1));
    GridPathRequest req = request_from(cell(0, 0), cell(19, 0));
    req.node_limit = 5;
    GridPathResult result;
    floor.grid.search(req, result);

    EXPECT_EQ(result.request.node_limit, 5u);
    // Cells 0 to 4 are the five expanded, which opens (5,0) as the best cell; 5 + 14 × 1.001 gives
    // the cost 19.
    EXPECT_EQ(result.request.dst, cell(5, 0));
    EXPECT_EQ(result.count, 5u);
    EXPECT_EQ(result.point_from_end(2).recalc, 1);
    EXPECT_EQ(result.points[0].recalc, 0);
    EXPECT_EQ(result.request.max_cost, 19u);
}

TEST(GridPathTest, TheTickAllowanceIsSharedAndRenewedByNewFrame)
{
    std::vector<std::string> rows = open_floor(60, 60);
    // A wall as the goal makes the search run until the allowance is gone: the other 3599 cells
    // are more than the 3000 a tick permits.
    rows[59][59] = '#';
    AsciiFloor floor(rows);
    GridPathResult result;
    floor.grid.search(request_from(cell(0, 0), cell(59, 59)), result);
    EXPECT_EQ(result.request.node_limit, 3000u);
    EXPECT_EQ(floor.grid.expansions_spent(), 3000);

    // The tick is spent: the next search still gets 30 expansions, and its
    // walk ends at the requested goal, marked for a new plan.
    floor.grid.search(request_from(cell(0, 0), cell(50, 0)), result);
    EXPECT_EQ(result.request.node_limit, 30u);
    EXPECT_EQ(floor.grid.expansions_spent(), 3030);
    EXPECT_EQ(result.request.dst, cell(50, 0));
    // These are 30 walked cells plus the goal itself, which does not adjoin (30,0).
    ASSERT_EQ(result.count, 31u);
    EXPECT_EQ(result.points[0].cell(), cell(50, 0));
    EXPECT_EQ(result.points[0].recalc, 1);
    EXPECT_EQ(result.points[1].cell(), cell(30, 0));
    EXPECT_EQ(result.points[30].cell(), cell(1, 0));

    floor.grid.new_frame();
    EXPECT_EQ(floor.grid.expansions_spent(), 0);
    floor.grid.search(request_from(cell(0, 0), cell(50, 0)), result);
    EXPECT_EQ(result.request.width, -1);
}

// Filled by record_steps in the order the search offers the steps; the cases share it, so each
// clears it before searching.
std::vector<GridCell> steps_from_start;

bool record_steps(const GridPathNode& from, const GridPathNode& to, const GridPathRequest& req)
{
    // Only steps out of the start are recorded; returning true lets every step through, so the
    // record shows the search's own order.
    if (GridCell{from.cell->x, from.cell->y} == req.src)
        steps_from_start.push_back({to.cell->x, to.cell->y});
    return true;
}

TEST(GridPathTest, NeighboursComeUpRightDownLeftWithoutTheOffGridOnes)
{
    AsciiFloor floor(open_floor(3, 3));
    GridPathResult result;
    struct Case
    {
        GridCell src;
        std::vector<GridCell> expected;
    };
    const Case cases[] = {
        {cell(1, 1), {cell(1, 0), cell(2, 1), cell(1, 2), cell(0, 1)}},
        {cell(0, 0), {cell(1, 0), cell(0, 1)}},
        {cell(2, 2), {cell(2, 1), cell(1, 2)}},
    };
    for (const Case& c : cases) {
        steps_from_start.clear();
        // The goal must differ from the start, or the search would end with no step offered:
        // starts (1,1) and (2,2) aim at (0,2), start (0,0) at (2,2).
        GridPathRequest req = request_from(c.src, cell(c.src.x == 0 ? 2 : 0, 2));
        req.passable = record_steps;
        floor.grid.search(req, result);
        EXPECT_EQ(steps_from_start, c.expected) << c.src.x << "," << c.src.y;
    }
}

TEST(GridPathTest, EmptyAnswers)
{
    AsciiFloor floor({".....", "....."});
    GridPathResult result;

    // At the goal already: no way point, and find_path hands the request back.
    GridPathRequest same = request_from(cell(2, 0), cell(2, 0));
    floor.grid.find_path(same, result);
    EXPECT_EQ(result.count, 0u);
    EXPECT_FALSE(result.is_valid());
    EXPECT_EQ(result.request.width, 1);
    EXPECT_EQ(result.request.dst, cell(2, 0));

    // A cost cap below the start's own estimate closes nothing.
    GridPathRequest capped = request_from(cell(0, 0), cell(4, 0));
    capped.max_cost = 2;
    floor.grid.search(capped, result);
    EXPECT_EQ(result.count, 0u);
    EXPECT_EQ(result.request.max_cost, 0u);
    EXPECT_EQ(result.request.node_limit, 0u);

    GridPathRequest none = request_from(cell(0, 0), cell(4, 0));
    none.node_limit = 0;
    floor.grid.search(none, result);
    EXPECT_EQ(result.count, 0u);
    EXPECT_EQ(result.request.node_limit, 0u);

    // Cells off the grid or unset.
    for (GridPathRequest req :
         {request_from(cell(0, 0), cell(9, 9)), request_from(cell(-3, 0), cell(1, 1)),
          request_from({}, {}), request_from(cell(0, 0), {})}) {
        // Both calls have to answer such a request with no points: (9,9) and (-3,0) lie outside
        // the 5 by 2 floor, and {} is an unset cell.
        floor.grid.search(req, result);
        EXPECT_EQ(result.count, 0u);
        floor.grid.find_path(req, result);
        EXPECT_EQ(result.count, 0u);
    }
}

TEST(GridPathTest, CostlyCellsAreWalkedAroundAndTheCornerCellIsReachable)
{
    AsciiFloor floor({".....", ".===.", "....."});
    GridPathResult result;
    floor.grid.search(request_from(cell(0, 1), cell(4, 1)), result);
    // One step up or down, four across and one back make 6, against 4 steps straight over the
    // costly cells; the shorter walk loses on cost.
    EXPECT_EQ(result.request.max_cost, 6u);
    for (GridCell c : walk_of(result))
        EXPECT_FALSE(c.y == 1 && c.x >= 1 && c.x <= 3) << c.x;

    floor.grid.search(request_from(cell(0, 0), cell(4, 2)), result);
    EXPECT_EQ(result.points[0].cell(), cell(4, 2));
    EXPECT_EQ(result.request.width, -1);
}

TEST(GridPathTest, AWalkOverFiveHundredCellsKeepsTheCellsNearestTheStart)
{
    // A serpentine: every other row a wall with a gap at alternating ends.
    std::vector<std::string> rows;
    // Row 1 opens at x = 40, row 3 at x = 0 and so on, which forces the walk along 13 whole rows:
    // 13 × 40 + 26 steps down = 546 steps, more than an answer can hold.
    for (int y = 0; y < 27; ++y) {
        if (y % 2 == 0) {
            rows.push_back(std::string(41, '.'));
        } else {
            std::string wall(41, '#');
            wall[(y / 2) % 2 == 0 ? 40 : 0] = '.';
            rows.push_back(wall);
        }
    }
    AsciiFloor floor(rows);
    GridPathRequest req = request_from(cell(0, 0), cell(40, 26));
    GridPathResult result;
    floor.grid.search(req, result);

    ASSERT_EQ(result.count, GridPathResult::max_points);
    const std::vector<GridCell> walk = walk_of(result);
    // The cells dropped are those at the goal end, since each kept cell must still adjoin the one
    // before it, beginning at the start.
    EXPECT_EQ(walk.front(), cell(1, 0));
    GridCell prev = req.src;
    for (GridCell c : walk) {
        EXPECT_EQ(std::abs(c.x - prev.x) + std::abs(c.y - prev.y), 1);
        prev = c;
    }
    EXPECT_EQ(result.points[0].recalc, 1); // plan again from the kept end
}

TEST(GridPathTest, ASecondSearchSeesNothingOfTheFirst)
{
    AsciiFloor floor({"......", ".####.", "......"});
    GridPathRequest req = request_from(cell(0, 1), cell(5, 1));
    GridPathResult first, second;
    floor.grid.search(req, first);
    floor.grid.search(request_from(cell(5, 0), cell(0, 2)), second);
    // The second result serves an unrelated search first, so leftovers in the grid or in the
    // result object would show up as a difference. Three searches over 18 cells stay far below the
    // tick allowance, which would otherwise change the answers.
    floor.grid.search(req, second);
    EXPECT_EQ(walk_of(first), walk_of(second));
    EXPECT_EQ(first.request.node_limit, second.request.node_limit);
    EXPECT_EQ(first.request.max_cost, second.request.max_cost);
}

TEST(GridPathResultTest, ResetClearPopAndDump)
{
    GridPathResult result;
    EXPECT_EQ(result.points[499].cell(), GridCell{});
    EXPECT_EQ(result.request.width, 1);
    EXPECT_EQ(result.request.max_cost, 0xFFFFFFFFu);
    result.request.src = cell(0, 0);
    result.request.dst = cell(2, 0);
    result.push_back(cell(2, 0), 1);
    result.push_back(cell(1, 0), 0);
    EXPECT_EQ(result.last_point().cell(), cell(1, 0));

    std::ostringstream out;
    result.dump(out);
    EXPECT_EQ(out.str(), "src:\t(0,0)\tdst:\t(2,0)\twidth:\t1\n"
                         "x:\t2\ty:\t0\trecalc:\t1\n"
                         "x:\t1\ty:\t0\trecalc:\t0\n");

    // Popping hands out the walk from the start side and keeps the popped point's mark, which
    // has_last_recalc then reports: 0 for (1,0), 1 for (2,0).
    EXPECT_EQ(result.pop_back().cell(), cell(1, 0));
    EXPECT_FALSE(result.has_last_recalc());
    EXPECT_EQ(result.pop_back().cell(), cell(2, 0));
    EXPECT_TRUE(result.has_last_recalc());
    EXPECT_EQ(result.pop_back().cell(), GridCell{}); // empty stays empty
    result.clear();
    EXPECT_EQ(result.last_recalc, 0);

    for (uint32_t i = 0; i < GridPathResult::max_points; ++i)
        EXPECT_TRUE(result.push_back(cell(1, 1), 0));
    EXPECT_FALSE(result.push_back(cell(1, 1), 0));
    EXPECT_EQ(result.count, GridPathResult::max_points);
}

TEST(GridPathResultTest, SpliceJoinsTheOtherWalkAroundThisOne)
{
    auto from_walk = [](std::vector<GridCell> walk, int32_t width) {
        GridPathResult r;
        r.request.width = width;
        for (size_t i = walk.size(); i-- > 0;)
            r.push_back(walk[i], 0);
        return r;
    };
    const GridPathResult other =
        from_walk({cell(1, 0), cell(2, 0), cell(3, 0), cell(4, 0), cell(5, 0)}, 3);
    const GridPathResult mine = from_walk({cell(2, 1), cell(3, 1)}, 1);
    GridPathResult out;
    mine.splice(out, other, 1, 2);
    // The other walk gives its first cell and its last two; (2,0) and (3,0) are replaced by this
    // walk's two cells, so 1 + 2 + 2 = 5 remain.
    EXPECT_EQ(walk_of(out),
              (std::vector<GridCell>{cell(1, 0), cell(2, 1), cell(3, 1), cell(4, 0), cell(5, 0)}));
    EXPECT_EQ(out.point_from_end(2).recalc, 1);
    // The other walk's width, 3, is not carried over.
    EXPECT_EQ(out.request.width, 1);
}

TEST(GridPathTest, NearestFreeCellGoesRingByRing)
{
    AsciiFloor floor({".....", ".ooo.", ".o#o.", ".ooo.", "....."});
    EXPECT_EQ(floor.grid.nearest_free_cell(cell(0, 0), 0, 3), cell(0, 0));
    // Ring 1 of (2, 2) is all taken; ring 2 starts at the top row, right first.
    EXPECT_EQ(floor.grid.nearest_free_cell(cell(2, 2), 0, 2), cell(2, 0));
    // With the search held to ring 1 there is nothing to find, and the unset cell says so.
    EXPECT_EQ(floor.grid.nearest_free_cell(cell(2, 2), 0, 1), GridCell{});
    // A cell without a record does not count against a square.
    AsciiFloor holes({". .", "   ", "..."});
    EXPECT_TRUE(holes.grid.square_free(1, 1, 1));
    // A square that leaves the grid is not free, unlike one over cells without a record: x = 3 is
    // past the 3 columns.
    EXPECT_FALSE(holes.grid.square_free(3, 1, 0));
}

} // namespace
