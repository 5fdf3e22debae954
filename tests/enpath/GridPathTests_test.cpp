/*
 * Checks the step tests, step costs and helper functions that a grid path search calls, one step
 * at a time and without running a search. Floors are drawn as rows of characters, nodes are built
 * by hand around their cells, and each function is called directly with a request. The step tests
 * look at the grid in GridPath::current and not at one passed to them, so a floor's grid has to be
 * current when they run; the last two tests cover a missing current grid and the scope that swaps
 * it.
 */
#include "enpath/GridPathTests.h"

#include "enpath/AsciiFloor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs a test function on a step of a walker of the given width whose
// request starts at src.
struct Step
{
    // Held by reference, so the floor must outlive the Step. Its grid supplies the two cells,
    // while the test function itself reads GridPath::current, which this helper does not set.
    AsciiFloor& floor;

    bool operator()(GridPathTest test, GridCell from, GridCell to, int32_t width,
                    GridCell src) const
    {
        // The destination is a filler; src is what matters, because the walker's start footprint
        // can be exempt from a test.
        GridPathRequest req = request_from(src, cell(0, 0));
        req.width = width;
        GridPathNode a{floor.grid.cell_at(from.x, from.y), 0, 0, nullptr, 0, 0, 0, 0, -1};
        GridPathNode b{floor.grid.cell_at(to.x, to.y), 0, 0, nullptr, 0, 0, 0, 0, -1};
        return test(a, b, req);
    }
};

TEST(GridPathTestsTest, EachWalkerKindDemandsItsFlags)
{
    // Rows run along y and characters along x, so the wall is (1, 1), the reserved bit (2, 2), the
    // room cell (1, 3), water (2, 3), the pool rim (3, 3), the path (4, 3) and the occupied cell
    // (1, 4).
    AsciiFloor floor({".....", ".#...", "..!..", ".r~+=", ".o..."});
    const Step step{floor};
    // The request's start, kept away from the special cells so that the start exemption cannot let
    // a step onto one of them pass.
    const GridCell far = cell(4, 0);
    struct Case
    {
        const char* name;
        GridPathTest test;
        GridCell from, to;
        bool expected;
    };
    // The plain tests accept an occupied cell and the free ones refuse it, also when it is the
    // cell being left: (1, 4) to (2, 4) fails although (2, 4) is open. The floor has one room cell
    // and one water cell, so the free cases inside them step from the cell to itself.
    // gridpath_unoccupied looks at occupancy alone and therefore passes the wall.
    const Case cases[] = {
        {"walkable plain", gridpath_walkable, cell(0, 1), cell(0, 0), true},
        {"walkable wall", gridpath_walkable, cell(0, 1), cell(1, 1), false},
        {"walkable reserved bit", gridpath_walkable, cell(2, 1), cell(2, 2), false},
        {"walkable occupied", gridpath_walkable, cell(0, 4), cell(1, 4), true},
        {"walkable room", gridpath_walkable, cell(0, 3), cell(1, 3), true},
        {"rim on rim", gridpath_pool_rim, cell(3, 2), cell(3, 3), true},
        {"rim off rim", gridpath_pool_rim, cell(0, 1), cell(0, 0), false},
        {"outside rooms in room", gridpath_outside_rooms, cell(0, 3), cell(1, 3), false},
        {"outside rooms plain", gridpath_outside_rooms, cell(0, 1), cell(0, 0), true},
        {"inside room in room", gridpath_inside_room, cell(0, 3), cell(1, 3), true},
        {"inside room plain", gridpath_inside_room, cell(0, 1), cell(0, 0), false},
        {"water in water", gridpath_in_water, cell(2, 2), cell(2, 3), true},
        {"water plain", gridpath_in_water, cell(0, 1), cell(0, 0), false},
        {"dry in water", gridpath_dry, cell(2, 2), cell(2, 3), false},
        {"dry plain", gridpath_dry, cell(0, 1), cell(0, 0), true},
        {"dry off path on path", gridpath_dry_off_path, cell(4, 2), cell(4, 3), false},
        {"dry off path plain", gridpath_dry_off_path, cell(0, 1), cell(0, 0), true},
        {"free onto occupied", gridpath_walkable_free, cell(0, 4), cell(1, 4), false},
        {"free from occupied", gridpath_walkable_free, cell(1, 4), cell(2, 4), false},
        {"free plain", gridpath_walkable_free, cell(0, 0), cell(1, 0), true},
        // The box tests do not read bit 2; only the walkable one goes on
        // to the square test that does.
        {"free onto reserved bit", gridpath_walkable_free, cell(2, 1), cell(2, 2), false},
        {"outside free onto reserved bit", gridpath_outside_rooms_free, cell(2, 1), cell(2, 2),
         true},
        {"outside free into room", gridpath_outside_rooms_free, cell(0, 3), cell(1, 3), false},
        {"inside free in room", gridpath_inside_room_free, cell(1, 3), cell(1, 3), true},
        {"water free in water", gridpath_in_water_free, cell(2, 3), cell(2, 3), true},
        {"dry free into water", gridpath_dry_free, cell(1, 2), cell(2, 3), false},
        {"dry off path free onto path", gridpath_dry_off_path_free, cell(4, 2), cell(4, 3), false},
        {"dry off path free plain", gridpath_dry_off_path_free, cell(3, 0), cell(4, 0), true},
        {"unoccupied occupied", gridpath_unoccupied, cell(0, 4), cell(1, 4), false},
        {"unoccupied wall", gridpath_unoccupied, cell(0, 1), cell(1, 1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(step(c.test, c.from, c.to, 1, far), c.expected) << c.name;
}

TEST(GridPathTestsTest, TheStartFootprintIsExemptButItsCornersAreNot)
{
    // A walker three cells wide stands at (1, 1): its centre and side cells
    // are exempt, its square's corners are tested.
    struct Case
    {
        std::vector<std::string> rows;
        GridPathTest test;
        bool expected;
    };
    // In the first floor the five occupied cells are the centre and the four sides, all exempt, so
    // the step passes. Occupying the corner (0, 0) as well makes it fail. The wall cases show the
    // same split for gridpath_walkable.
    const Case cases[] = {
        {{".o.", "ooo", ".o."}, gridpath_walkable_free, true},
        {{"oo.", "ooo", ".o."}, gridpath_walkable_free, false},
        {{".#.", "#.#", ".#."}, gridpath_walkable, true},
        {{"#..", "...", "..."}, gridpath_walkable, false},
        // No exemption when the test says so.
        {{"...", ".o.", "..."}, gridpath_unoccupied, false},
    };
    for (const Case& c : cases) {
        AsciiFloor floor(c.rows);
        // From, to and the request's start are all (1, 1), so the three-cell square covers the
        // whole floor and coincides with the start footprint.
        EXPECT_EQ(Step{floor}(c.test, cell(1, 1), cell(1, 1), 3, cell(1, 1)), c.expected)
            << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
    }

    // Width 1: the step onto the start is always allowed, others see the
    // cell alone.
    AsciiFloor floor({"#.#"});
    const Step step{floor};
    // Both ends of this floor are walls. (0, 0) passes just because it is the request's start; (2,
    // 0) is refused on the next line.
    EXPECT_TRUE(step(gridpath_walkable, cell(1, 0), cell(0, 0), 1, cell(0, 0)));
    EXPECT_FALSE(step(gridpath_walkable, cell(1, 0), cell(2, 0), 1, cell(0, 0)));
    EXPECT_TRUE(step(gridpath_walkable, cell(1, 0), cell(1, 0), 0, cell(0, 0)));
    // Off-path test of the cell itself has no exemption.
    AsciiFloor path({"=."});
    // The path cell is the start here too, yet it is still refused.
    EXPECT_FALSE(Step{path}(gridpath_dry_off_path, cell(1, 0), cell(0, 0), 1, cell(0, 0)));
}

TEST(GridPathTestsTest, CostsAndEstimates)
{
    AsciiFloor floor({"..", ".="});
    const Step step{floor};
    auto cost = [&](GridPathCost f, GridCell a, GridCell b) {
        GridPathRequest req;
        GridPathNode na{floor.grid.cell_at(a.x, a.y), 0, 0, nullptr, 0, 0, 0, 0, -1};
        GridPathNode nb{floor.grid.cell_at(b.x, b.y), 0, 0, nullptr, 0, 0, 0, 0, -1};
        return f(na, nb, req);
    };
    // A straight step costs 1 and a diagonal one 1.41, and stepping onto the path cell (1, 1)
    // doubles either: 2 and 2.82. The wide cost charges 1.45 for the same diagonal without
    // doubling it. The distance estimate uses the exact root, not 1.41.
    EXPECT_FLOAT_EQ(cost(gridpath_step_cost, cell(0, 0), cell(1, 0)), 1.0f);
    EXPECT_FLOAT_EQ(cost(gridpath_step_cost, cell(1, 0), cell(1, 1)), 2.0f);
    EXPECT_FLOAT_EQ(cost(gridpath_step_cost, cell(0, 1), cell(1, 0)), 1.41f);
    EXPECT_FLOAT_EQ(cost(gridpath_step_cost, cell(0, 0), cell(1, 1)), 2.82f);
    EXPECT_FLOAT_EQ(cost(gridpath_step_cost_wide, cell(0, 0), cell(1, 1)), 1.45f);
    EXPECT_FLOAT_EQ(cost(gridpath_distance, cell(0, 0), cell(1, 1)), std::sqrt(2.0f));
    EXPECT_TRUE(step(gridpath_region_any, cell(0, 0), cell(1, 1), 1, cell(0, 0)));
}

TEST(GridPathTestsTest, ClearanceLooksAtRadiusOneThenTwo)
{
    struct Case
    {
        GridCell wall;
        char what;
        int32_t clearance;
        float cost;
    };
    // The cell measured is (3, 3), the middle of a 7 by 7 floor, and the first case leaves the
    // floor open as the baseline. A wall directly beside it gives 2, one two steps away gives 4,
    // and an open surrounding gives 5. The cost rises as clearance falls: 5 costs 1, 4 costs 2 and
    // 2 costs 4. A cell without a record counts as badly as an adjacent wall, even at the far
    // corner (0, 0).
    const Case cases[] = {
        {cell(0, 0), '.', 5, 1.0f}, {cell(3, 4), '#', 2, 4.0f}, {cell(3, 5), '#', 4, 2.0f},
        {cell(4, 4), '#', 4, 2.0f}, // the diagonal neighbour's neighbour
        {cell(5, 5), '#', 5, 1.0f}, // beyond radius 2 on the diagonal
        {cell(0, 0), ' ', 2, 4.0f}, // any cell of the box without a record
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows(7, std::string(7, '.'));
        // The row comes first: y picks the string and x the character in it.
        rows[c.wall.y][c.wall.x] = c.what;
        AsciiFloor floor(rows);
        EXPECT_EQ(floor.grid.clearance(3, 3), c.clearance) << c.wall.x << "," << c.wall.y;
        GridPathNode n{floor.grid.cell_at(3, 3), 0, 0, nullptr, 0, 0, 0, 0, -1};
        EXPECT_FLOAT_EQ(gridpath_clearance_cost(n, n, GridPathRequest{}), c.cost);
    }
}

TEST(GridPathTestsTest, DirectionAnglesAndBlocks)
{
    const struct
    {
        // Angles come in steps of 45, with y growing towards 90. A target equal to the start
        // answers 270, and (7, 3), at about 23 degrees, answers 45.
        GridCell to;
        int angle;
    } angles[] = {{cell(1, 0), 0},    {cell(1, 1), 45},    {cell(0, 1), 90},   {cell(-1, 1), 135},
                  {cell(-1, 0), 180}, {cell(-1, -1), 225}, {cell(0, -1), 270}, {cell(1, -1), 315},
                  {cell(0, 0), 270},  {cell(7, 3), 45}};
    for (const auto& a : angles)
        EXPECT_EQ(gridpath_direction_angle(cell(0, 0), a.to), a.angle) << a.to.x << "," << a.to.y;

    std::vector<std::string> rows(30, std::string(61, '.'));
    AsciiFloor floor(rows);
    // Blocks are 25 cells a side, so the ends lie in the blocks starting at x 0 and x 25. (26, 3)
    // and (3, 24) fall inside these two, while (3, 26) is one block further along y and (55, 0)
    // one further along x.
    GridPathRequest req = request_from(cell(0, 0), cell(30, 0));
    auto in_blocks = [&](GridCell to) {
        GridPathNode n{floor.grid.cell_at(to.x, to.y), 0, 0, nullptr, 0, 0, 0, 0, -1};
        return gridpath_same_blocks(n, n, req);
    };
    EXPECT_TRUE(in_blocks(cell(26, 3)));
    EXPECT_TRUE(in_blocks(cell(3, 24)));
    EXPECT_FALSE(in_blocks(cell(3, 26)));
    EXPECT_FALSE(in_blocks(cell(55, 0)));
}

TEST(GridPathTestsTest, NoCurrentGridRefusesEveryStep)
{
    AsciiFloor floor({"..."});
    GridPathNode a{floor.grid.cell_at(0, 0), 0, 0, nullptr, 0, 0, 0, 0, -1};
    GridPathNode b{floor.grid.cell_at(1, 0), 0, 0, nullptr, 0, 0, 0, 0, -1};
    // Cleared after the floor is built, so the nodes still hold real cells and the refusals below
    // come from the absent grid alone.
    GridPath::current = nullptr;
    GridPathRequest req;
    EXPECT_FALSE(gridpath_walkable(a, b, req));
    EXPECT_FALSE(gridpath_walkable_free(a, b, req));
    EXPECT_FALSE(gridpath_line_clear(cell(0, 0), cell(2, 0), req));
}

TEST(GridPathTestsTest, TheScopePutsThePreviousGridBack)
{
    AsciiFloor a({"."});
    AsciiFloor b({".."});
    GridPath::current = &a.grid;
    {
        GridPathScope scope(&b.grid);
        EXPECT_EQ(GridPath::current, &b.grid);
        {
            // A null grid is a valid scope: it leaves none current until the scope ends, then the
            // enclosing scope's grid returns.
            GridPathScope inner(nullptr);
            EXPECT_EQ(GridPath::current, nullptr);
        }
        EXPECT_EQ(GridPath::current, &b.grid);
    }
    EXPECT_EQ(GridPath::current, &a.grid);
}

} // namespace
