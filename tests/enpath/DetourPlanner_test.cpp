/*
 * Runs the planner on small floors drawn as text: a straight walk is built by hand, plan_detour is
 * asked to replace it, and the returned code, the points and the request are checked. The planner
 * is a single shared instance that works on the grid a test hands it, while the line checks take
 * no grid and rely on the current one. That is why tests open a GridPathScope on the floor before
 * they walk a new path.
 */
#include "enpath/DetourPlanner.h"
#include "enpath/GridPathTests.h"

#include "enpath/AsciiFloor.h"

#include <gtest/gtest.h>

namespace {

class DetourPlannerTest : public ::testing::Test
{
protected:
    void TearDown() override { DetourPlanner::free(); }

    // The planner keeps a bare pointer to the floor's grid, so the floor has to outlive the calls
    // that plan on it.
    static DetourPlanner& planner_on(AsciiFloor& floor)
    {
        DetourPlanner& p = DetourPlanner::instance();
        p.grid = &floor.grid;
        return p;
    }

    // The unit's path: a straight walk along row y from its cell to dst.
    static GridPathResult straight_path(GridCell at, GridCell dst, GridPathTest passable)
    {
        // Points are stored from the goal backwards and leave out the start: a walk from x 2 to 9
        // holds 9, 8 and so on down to 3, so points[0] is the goal. Equal cells give an empty
        // path.
        GridPathResult path;
        path.request.src = at;
        path.request.dst = dst;
        path.request.passable = passable;
        for (int x = dst.x; x > at.x; --x)
            path.push_back(cell(x, at.y), 0);
        return path;
    }

    // Every leg of the walk from src is a straight line the test allows.
    static void expect_walkable(const GridPathResult& path, GridPathTest test)
    {
        GridPathRequest req = path.request;
        req.passable = test;
        GridCell from = path.request.src;
        for (GridCell c : walk_of(path)) {
            EXPECT_TRUE(gridpath_line_clear(from, c, req)) << c.x << "," << c.y;
            from = c;
        }
    }
};

TEST_F(DetourPlannerTest, ClassifySegmentByMode)
{
    AsciiFloor floor({".....", ".o#+.", "....."});
    const DetourPlanner& p = planner_on(floor);
    struct Case
    {
        GridCell next;
        int32_t mode;
        int expected;
    };
    // In mode 0 a plain cell gives 2, an occupied one 3 and a blocked one 1. Mode 2 gives 0 for
    // the plain cell and 2 for the pool rim, and mode 9 gives 2 even for the blocked cell.
    const Case cases[] = {
        {cell(4, 0), 0, 2}, {cell(1, 1), 0, 3}, {cell(2, 1), 0, 1},
        {cell(4, 0), 2, 0}, {cell(3, 1), 2, 2}, {cell(2, 1), 9, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.classify_segment(c.next, cell(4, 2), 0, c.mode), c.expected)
            << c.next.x << "," << c.next.y << " mode " << c.mode;

    // The walker's own disc does not count against it.
    EXPECT_TRUE(p.disc_free(cell(1, 0), cell(1, 1), 1, 0));
    // The same disc around (1, 0) reaches the occupied cell (1, 1). With the walker standing at
    // (4, 0), that cell is no longer its own and counts.
    EXPECT_FALSE(p.disc_free(cell(1, 0), cell(4, 0), 1, 0));
    EXPECT_FALSE(p.disc_free(cell(-1, 0), cell(4, 0), 1, 0));
    EXPECT_FALSE(p.cell_occupied(cell(1, 1), 1));
}

TEST_F(DetourPlannerTest, NearTheGoalTheDetourLeadsToItAroundTheTakenCell)
{
    AsciiFloor floor({"..........", "....o.....", ".........."});
    DetourPlanner& p = planner_on(floor);
    GridPathResult path = straight_path(cell(2, 1), cell(9, 1), gridpath_walkable);
    path.request.width = 1;
    // With no current grid the planner has to work from its own, and must then restore exactly
    // this null.
    GridPath::current = nullptr;

    EXPECT_EQ(p.plan_detour(cell(2, 1), 0, 0, path), DetourPlanner::detour_replaced);
    EXPECT_EQ(GridPath::current, nullptr); // put back
    EXPECT_EQ(path.points[0].cell(), cell(9, 1));
    EXPECT_EQ(path.points[0].recalc, 1);
    EXPECT_EQ(path.request.dst, cell(9, 1));
    EXPECT_EQ(path.request.src, cell(2, 1));
    EXPECT_EQ(path.request.passable, gridpath_walkable); // the unit's own request
    GridPathScope scope(&floor.grid);
    expect_walkable(path, gridpath_walkable_free);
}

TEST_F(DetourPlannerTest, NothingToDoOrNothingAcceptable)
{
    AsciiFloor floor({"...o....."});
    DetourPlanner& p = planner_on(floor);

    GridPathResult at_goal = straight_path(cell(2, 0), cell(2, 0), gridpath_walkable);
    EXPECT_EQ(p.plan_detour(cell(2, 0), 0, 0, at_goal), DetourPlanner::detour_none);

    // Under the unit's own test the search walks through the other unit,
    // but the first step has no room for it.
    GridPathResult through = straight_path(cell(2, 0), cell(8, 0), gridpath_walkable);
    // A refused plan must leave the caller's walk as it was, so a copy is kept to compare with.
    const GridPathResult before = through;
    EXPECT_EQ(p.plan_detour(cell(2, 0), 0, 9, through), DetourPlanner::detour_refused);
    EXPECT_EQ(walk_of(through), walk_of(before));
    EXPECT_EQ(through.request.src, cell(2, 0));

    // No way around in one row.
    EXPECT_EQ(p.plan_detour(cell(2, 0), 0, 0, through), DetourPlanner::detour_refused);

    // Without a grid the same request counts as nothing to do, not as refused.
    p.grid = nullptr;
    EXPECT_EQ(p.plan_detour(cell(2, 0), 0, 0, through), DetourPlanner::detour_none);
}

TEST_F(DetourPlannerTest, DryWalkersTakeTheOffPathAlternativeWhenItIsAsGood)
{
    AsciiFloor floor({"..........", "...===....", ".........."});
    DetourPlanner& p = planner_on(floor);
    GridPathResult path = straight_path(cell(0, 1), cell(9, 1), gridpath_dry);
    EXPECT_EQ(p.plan_detour(cell(0, 1), 0, 3, path), DetourPlanner::detour_replaced);
    // A straight walk would need one point; more than one shows a bend around the pathway cells at
    // x 3 to 5.
    EXPECT_GT(path.count, 1u);
    GridPathScope scope(&floor.grid);
    expect_walkable(path, gridpath_dry_off_path_free);

    // A wall of pathway cells: no alternative, the detour crosses it.
    AsciiFloor wall({"..=.......", "..=.......", "..=......."});
    p.grid = &wall.grid;
    GridPathResult across = straight_path(cell(0, 1), cell(9, 1), gridpath_dry);
    EXPECT_EQ(p.plan_detour(cell(0, 1), 0, 3, across), DetourPlanner::detour_replaced);
    // A single point is the straight walk to the goal. All three rows have a pathway cell at x 2,
    // so no row leads around them.
    EXPECT_EQ(across.count, 1u);
}

TEST_F(DetourPlannerTest, FarFromTheGoalTheDetourEndsOnTheWalkAndKeepsTheGoal)
{
    std::vector<std::string> rows(3, std::string(450, '.'));
    rows[1][5] = 'o';
    AsciiFloor floor(rows);
    DetourPlanner& p = planner_on(floor);
    // A partial walk to (300, 1) toward a goal beyond it.
    GridPathResult path = straight_path(cell(0, 1), cell(300, 1), gridpath_walkable);
    // The points still end at x 300 while the goal moves to 449, so the checks below can tell the
    // end of the walk from the goal.
    path.request.dst = cell(449, 1);
    ASSERT_FALSE(path.ends_at_goal());

    EXPECT_EQ(p.plan_detour(cell(0, 1), 0, 0, path), DetourPlanner::detour_replaced);
    EXPECT_EQ(path.points[0].cell(), cell(300, 1));
    EXPECT_EQ(path.points[0].recalc, 1);
    EXPECT_EQ(path.request.dst, cell(449, 1));
    GridPathScope scope(&floor.grid);
    expect_walkable(path, gridpath_walkable_free);
}

} // namespace
