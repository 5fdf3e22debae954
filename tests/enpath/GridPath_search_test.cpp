// The search over compact cell records with the built-in functions inlined
// against the search over node records through the request's callbacks, on
// seeded floors: the same walks, fields and expansions, with and without a
// flag array handed over.
#include "enpath/GridPath.h"
#include "enpath/GridPathTests.h"

#include "enpath/AsciiFloor.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// The same functions under other addresses: the search then calls them
// through the request as it does for any caller's own.
template <GridPathTest test>
bool called(const GridPathNode& from, const GridPathNode& to, const GridPathRequest& request)
{
    // The wrapped function is a template argument, so each wrapper is a separate function with the
    // same answers but an address the search does not take for a built-in.
    return test(from, to, request);
}
template <GridPathCost cost>
float called_cost(const GridPathNode& from, const GridPathNode& to, const GridPathRequest& request)
{
    return cost(from, to, request);
}

// One row of the table: the same step test under its own address and under its wrapper's, with a
// name for failure messages.
struct BuiltIn
{
    const char* name;
    GridPathTest inlined;
    GridPathTest through_callback;
};

// The name is the argument turned into text, so it cannot drift from the function it labels.
#define BUILT_IN(f)                                                                                \
    {                                                                                              \
#f, f, called < f>                                                                         \
    }
const BuiltIn built_ins[] = {
    BUILT_IN(gridpath_walkable),           BUILT_IN(gridpath_pool_rim),
    BUILT_IN(gridpath_outside_rooms),      BUILT_IN(gridpath_inside_room),
    BUILT_IN(gridpath_in_water),           BUILT_IN(gridpath_dry),
    BUILT_IN(gridpath_dry_off_path),       BUILT_IN(gridpath_walkable_free),
    BUILT_IN(gridpath_outside_rooms_free), BUILT_IN(gridpath_inside_room_free),
    BUILT_IN(gridpath_in_water_free),      BUILT_IN(gridpath_dry_free),
    BUILT_IN(gridpath_dry_off_path_free),  BUILT_IN(gridpath_unoccupied),
    BUILT_IN(gridpath_same_blocks),
};
#undef BUILT_IN

std::vector<std::string> random_floor(TestRandom& rng, int w, int h)
{
    // Mostly walkable, with every kind of cell the floors make.
    const std::string kinds = "..........#####o=rr~+! ";
    // The floor starts out fully open. About a third of the cells are then redrawn from the 23
    // kinds, 10 of which are open again, so roughly four cells in five stay plain and many walks
    // can still succeed.
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    for (std::string& row : rows)
        for (char& c : row)
            if (rng.below(3) == 0)
                c = kinds[rng.below(static_cast<uint32_t>(kinds.size()))];
    return rows;
}

// Lays the flags out row by row with x inner, so cell (x, y) is at y * w + x. The grid is handed a
// bare pointer to this vector's data, so the vector has to stay alive and unresized while the grid
// uses it.
std::vector<uint16_t> flags_of(const std::vector<std::string>& rows)
{
    std::vector<uint16_t> flags;
    for (const std::string& row : rows)
        for (char c : row)
            flags.push_back(AsciiFloor::flags_for(c));
    return flags;
}

GridCell random_cell(TestRandom& rng, int w, int h)
{
    return cell(rng.range(0, w - 1), rng.range(0, h - 1));
}

// Compares everything a search reports. The width matters as an outcome and not just as an input:
// a result whose goal was reached carries -1 there.
void expect_same(const GridPathResult& a, const GridPathResult& b)
{
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.last_recalc, b.last_recalc);
    EXPECT_EQ(a.request.src, b.request.src);
    EXPECT_EQ(a.request.dst, b.request.dst);
    EXPECT_EQ(a.request.width, b.request.width);
    EXPECT_EQ(a.request.max_cost, b.request.max_cost);
    EXPECT_EQ(a.request.node_limit, b.request.node_limit);
    EXPECT_EQ(a.request.radius, b.request.radius);
    // Bounded by both counts, so results of different length still get their common points
    // compared without reading past the shorter one.
    for (uint32_t i = 0; i < a.count && i < b.count; ++i) {
        EXPECT_EQ(a.points[i].cell(), b.points[i].cell()) << "point " << i;
        EXPECT_EQ(a.points[i].recalc, b.points[i].recalc) << "point " << i;
    }
}

TEST(GridPathSearchTest, InlinedBuiltInsAnswerAsTheirCallbacks)
{
    // A fixed seed makes each run draw the same floors and requests. Adding or removing a draw
    // anywhere shifts all that follow it.
    TestRandom rng(4902);
    for (int round = 0; round < 120; ++round) {
        // The first 40 rounds stay within 12 cells a side, where edges and tiny floors come up
        // often; later ones go up to 70.
        const int w = rng.range(1, round < 40 ? 12 : 70);
        const int h = rng.range(1, round < 40 ? 12 : 70);
        const std::vector<std::string> rows = random_floor(rng, w, h);
        const std::vector<uint16_t> flags = flags_of(rows);
        // The same floor twice: one searched with the built-ins, the other
        // through callbacks and without the array.
        AsciiFloor inlined_floor(rows);
        AsciiFloor called_floor(rows);
        // Odd rounds give the inlined side the flag array and even rounds leave it without one, so
        // both ways of reading flags meet the callbacks.
        const bool handed_over = round % 2 == 1;
        if (handed_over)
            inlined_floor.grid.set_cell_flag_array(flags.data());
        // A tick of several searches, so that later ones meet a spent budget.
        inlined_floor.grid.new_frame();
        called_floor.grid.new_frame();
        // No new frame is started between these searches, so both grids must also agree on what
        // happens as the shared budget runs down.
        for (int k = 0; k < 8; ++k) {
            const BuiltIn& t = built_ins[rng.below(sizeof built_ins / sizeof built_ins[0])];
            GridPathRequest req = request_from(random_cell(rng, w, h), random_cell(rng, w, h));
            // Two requests in three keep width 1; the others draw 0 to 5, which brings in the
            // degenerate width and the wide footprints.
            req.width = rng.below(3) == 0 ? rng.range(0, 5) : 1;
            req.passable = t.inlined;
            if (rng.below(4) == 0)
                req.radius = rng.range(0, 6);
            if (rng.below(5) == 0)
                req.max_cost = static_cast<uint32_t>(rng.range(0, 40));
            if (rng.below(5) == 0)
                req.node_limit = static_cast<uint32_t>(rng.range(0, 400));
            SCOPED_TRACE(testing::Message()
                         << "round " << round << " search " << k << " " << t.name << " width "
                         << req.width << (handed_over ? " with the flag array" : ""));
            // Copied once the random limits are set, so the two requests differ in their functions
            // and in nothing else.
            GridPathRequest through = req;
            through.passable = t.through_callback;
            // The estimate and step cost are wrapped as well. They have to wrap the same functions
            // that req carries, or the two searches could rank cells differently.
            through.heuristic = called_cost<gridpath_distance>;
            through.step_cost = called_cost<gridpath_step_cost>;

            GridPathResult inlined, called_back;
            // The built-in tests read GridPath::current, so it has to be switched to the matching
            // floor before each of the two searches.
            GridPath::current = &inlined_floor.grid;
            inlined_floor.grid.find_path(req, inlined);
            GridPath::current = &called_floor.grid;
            called_floor.grid.find_path(through, called_back);
            expect_same(inlined, called_back);
            // Stops the test at the first difference: once the budgets disagree, later searches of
            // this tick would differ for that reason alone.
            ASSERT_EQ(inlined_floor.grid.expansions_spent(), called_floor.grid.expansions_spent());
        }
    }
}

// The same comparison for straight lines: gridpath_line_clear with a built-in over a flag array
// against the wrapped function on a floor without one.
TEST(GridPathSearchTest, LineTestsOverAFlagArrayAnswerAsTheirCallbacks)
{
    TestRandom rng(4903);
    for (int round = 0; round < 60; ++round) {
        const int w = rng.range(1, 40);
        const int h = rng.range(1, 40);
        const std::vector<std::string> rows = random_floor(rng, w, h);
        const std::vector<uint16_t> flags = flags_of(rows);
        AsciiFloor inlined_floor(rows);
        AsciiFloor called_floor(rows);
        inlined_floor.grid.set_cell_flag_array(flags.data());
        for (int k = 0; k < 40; ++k) {
            const BuiltIn& t = built_ins[rng.below(sizeof built_ins / sizeof built_ins[0])];
            GridPathRequest req = request_from(random_cell(rng, w, h), random_cell(rng, w, h));
            req.width = rng.below(3) == 0 ? rng.range(0, 5) : 1;
            req.passable = t.inlined;
            GridPathRequest through = req;
            through.passable = t.through_callback;
            // Ends off the grid now and then: neither way passes them.
            const GridCell a = rng.below(10) == 0 ? cell(-1, 0) : random_cell(rng, w, h);
            // Only the first end may be off the grid; the second is drawn inside it.
            const GridCell b = random_cell(rng, w, h);
            SCOPED_TRACE(testing::Message()
                         << "round " << round << " " << t.name << " width " << req.width << " "
                         << a.x << "," << a.y << " -> " << b.x << "," << b.y);
            GridPath::current = &inlined_floor.grid;
            const bool inlined = gridpath_line_clear(a, b, req);
            // Switched between the two calls, because the line test takes no grid and works on the
            // current one.
            GridPath::current = &called_floor.grid;
            ASSERT_EQ(inlined, gridpath_line_clear(a, b, through));
        }
    }
    // The floors of the last round were destroyed with the loop body, so no grid is left current.
    GridPath::current = nullptr;
}

TEST(GridPathSearchTest, BuiltInsReadTheCurrentGridNotTheSearchedOne)
{
    // With another grid current, the built-in tests look at that one: the
    // search must not read its own cells for them.
    AsciiFloor walled({"..#..", "..#..", "..#.."});
    // Same size as the walled floor but without the wall column at x 2, which closes off every
    // route from (0, 1) to (4, 1) on the other one.
    AsciiFloor open({".....", ".....", "....."});
    // The cast gives both list entries the type GridPath*; a bare nullptr would keep the compiler
    // from deducing the list's type.
    for (GridPath* current : {&open.grid, static_cast<GridPath*>(nullptr)}) {
        GridPath::current = current;
        GridPathResult inlined, called_back;
        GridPathRequest req = request_from(cell(0, 1), cell(4, 1));
        walled.grid.search(req, inlined);
        req.passable = called<gridpath_walkable>;
        walled.grid.search(req, called_back);
        expect_same(inlined, called_back);
        // With the open floor current the search crosses the wall of its own grid and reaches the
        // goal, so the width is -1. With no current grid each step is refused and the requested
        // width 1 comes back.
        EXPECT_EQ(inlined.request.width, current ? -1 : 1) << "through the open floor";
    }
    GridPath::current = &walled.grid;
}

TEST(GridPathSearchTest, AFlagArrayAnswersForTheGridsCellsOnly)
{
    AsciiFloor floor({"...", "#.#"});
    // The array says otherwise than the callback, to show which is read.
    const std::vector<uint16_t> flags(6, PATH_CELL_EXISTS);
    // The pointer itself is kept, as the next line shows, so the vector must outlive its use by
    // the grid.
    floor.grid.set_cell_flag_array(flags.data());
    EXPECT_EQ(floor.grid.cell_flag_array(), flags.data());
    EXPECT_EQ(floor.grid.cell_flags(0, 0), PATH_CELL_EXISTS);
    EXPECT_EQ(floor.grid.cell_flags(1, 1), PATH_CELL_EXISTS);
    // Each coordinate needs its own range check. In a row-by-row array of width 3, (3, 0) would
    // land on index 3, the cell (0, 1), and answer PATH_CELL_EXISTS instead of 0.
    EXPECT_EQ(floor.grid.cell_flags(3, 0), 0) << "off the grid: the callback";
    EXPECT_EQ(floor.grid.cell_flags(-1, 0), 0);
    GridPathResult result;
    floor.grid.search(request_from(cell(0, 0), cell(2, 0)), result);
    EXPECT_EQ(result.count, 0u) << "no cell of the array is walkable";
    floor.grid.set_cell_flag_array(nullptr);
    // Handing over null brings the callback back, which does report the cell as walkable.
    EXPECT_EQ(floor.grid.cell_flags(0, 0), PATH_CELL_EXISTS | PATH_CELL_WALKABLE);
    floor.grid.search(request_from(cell(0, 0), cell(2, 0)), result);
    EXPECT_EQ(result.request.width, -1);
}

TEST(GridPathSearchTest, SearchesAcrossTheStampsWrapAnswerAsOnAFreshGrid)
{
    // A long way round a wall: the first search leaves most cells closed
    // under stamp 1, which the stamps come back to after their wrap.
    const std::vector<std::string> rows = {"..........", ".########.", ".########.", ".########.",
                                           ".........."};
    // The highest stamp, 2147483647. One more plain increment would overflow a signed integer, so
    // the count has to start again.
    constexpr int32_t last = std::numeric_limits<int32_t>::max();
    const GridPathRequest long_way = request_from(cell(0, 1), cell(9, 1));
    // One step along the top row, which leaves nearly all cells with whatever stamp the long
    // search gave them.
    const GridPathRequest short_way = request_from(cell(0, 0), cell(1, 0));
    for (bool inlined : {true, false}) {
        SCOPED_TRACE(inlined ? "built-in functions inlined" : "through the request's callbacks");
        GridPathRequest way = long_way;
        GridPathRequest step = short_way;
        // Just the step test is swapped; the estimate and step cost stay as request_from set them.
        if (!inlined)
            way.passable = step.passable = called<gridpath_walkable>;
        // A separate floor supplies the reference walk, so the stamps set below cannot influence
        // it.
        AsciiFloor fresh(rows);
        GridPathResult expected;
        fresh.grid.search(way, expected);
        ASSERT_EQ(expected.request.width, -1) << "the goal is reached";

        AsciiFloor floor(rows);
        GridPathResult result;
        floor.grid.search(way, result);
        // The rest depends on this: the cells closed by this search must carry the same number
        // that the stamps restart from.
        ASSERT_EQ(floor.grid.search_stamp(), 1);
        // As after 2^31 - 2 more searches; then the last stamp, on a search
        // that touches only the top left corner.
        floor.grid.set_search_stamps(last - 1, 0);
        // Takes the last stamp without refreshing the cells around the wall, so they still carry
        // stamp 1 when the count restarts.
        floor.grid.search(step, result);
        EXPECT_EQ(floor.grid.search_stamp(), last);
        EXPECT_EQ(result.request.width, -1);
        // Search k 1 runs under the very stamp left on the old cells. If those marks still
        // counted, the cells would look closed already and the walk would be lost. Search k 2
        // shows that counting then goes on as usual.
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE(k);
            floor.grid.search(way, result);
            EXPECT_EQ(floor.grid.search_stamp(), k) << "started again, never negative";
            expect_same(result, expected);
        }
    }
}

} // namespace
