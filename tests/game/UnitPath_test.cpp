// A unit's path requests on its floor's grid: a unit on the goal cell needs
// no search, a goal it may not stand on is refused at once, a failed search
// refuses the next few requests, the cell test follows where the unit
// stands, and on open ground a second search that keeps off marked cells
// replaces the first when it ends no farther from the goal.
#include "UnitFixture.h"

#include "enpath/PathPointList.h"
#include "floors/FloorTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using unit_test::last_search;
using unit_test::UnitTest;

class UnitPathTest : public UnitTest
{
public:
    void TearDown() override
    {
        floor_res.unload();
        UnitTest::TearDown();
    }
    // The floor gets a floor row of the kind.
    void floor_kind(int32_t kind)
    {
        floor_res.loaded = 1;
        auto* r = reinterpret_cast<FloorRow*>(floor_res.append(nullptr, 0, 0));
        r->kind = kind;
        floor->row = floor_res.count;
    }
    void pool(int32_t x, int32_t y, uint8_t state)
    {
        floor->get_grid_cell(x, y)->put(FloorGridCell::pool, state);
        floor->refresh_cell_flag(x, y);
    }
    // The cells (x, y) of the route's points after the start, first to last.
    std::vector<std::pair<int32_t, int32_t>> route_cells(const Unit& u) const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        const PathPointList* l = u.route.points;
        for (int32_t i = 1; l && i <= l->count(); ++i) {
            int32_t x = -1, y = -1;
            floor->world_to_grid(l->get(i)->target[0], l->get(i)->target[1], x, y);
            out.push_back({x, y});
        }
        return out;
    }
    // A wall of obstacles round the cell, so that no path reaches it.
    void wall_round(int32_t x, int32_t y)
    {
        for (int32_t j = y - 1; j <= y + 1; ++j)
            for (int32_t i = x - 1; i <= x + 1; ++i)
                if (i != x || j != y)
                    block(i, j);
    }
};

TEST_F(UnitPathTest, OnTheGoalCellThereIsNoSearch)
{
    Unit& u = unit_on_cell(4, 4);
    floor->free_path_grid(); // a search could not run
    EXPECT_EQ(u.path_request(at(4) + 5.0f, at(4) - 3.0f, 40.0f, 0), 1);
    EXPECT_TRUE(u.has_path());
    ASSERT_EQ(u.route.points->count(), 2);
    const PathPoint* start = u.route.points->get(0);
    EXPECT_FLOAT_EQ(start->target[0], at(4)) << "the start where the unit stands";
    for (int32_t i : {1, 2}) {
        const PathPoint* p = u.route.points->get(i);
        EXPECT_FLOAT_EQ(p->target[0], at(4)) << "then the goal cell's centre, twice";
        EXPECT_FLOAT_EQ(p->target[1], at(4));
    }
    EXPECT_FLOAT_EQ(u.path.target[0], at(4) + 5.0f) << "the point asked for";
    EXPECT_EQ(u.path.goal_x, 4);
    EXPECT_EQ(last_search().points, 0);
    EXPECT_EQ(last_search().node_limit, 800u) << "the request is kept all the same";
    EXPECT_EQ(last_search().width, 1);
}

TEST_F(UnitPathTest, AGoalTheUnitMayNotStandOnIsRefusedWithoutACountdown)
{
    Unit& u = unit_on_cell(4, 4);
    block(10, 4);
    for (auto [x, y] :
         {std::pair{at(10), at(4)}, std::pair{-50.0f, at(4)}, std::pair{at(4), 40.0f * 32.0f}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        unit_test::free_unit_paths();
        EXPECT_EQ(u.path_request(x, y, 40.0f, 0), 0);
        EXPECT_EQ(u.path.retry_countdown, 0);
        EXPECT_FALSE(u.has_path());
        EXPECT_EQ(last_search().node_limit, 0xFFFFFFFFu) << "no search asked for";
        EXPECT_FLOAT_EQ(u.path.target[0], x) << "the target is stored";
    }
    // Swimming, the goal must be pool basin.
    u.movement_mode = 2;
    EXPECT_EQ(u.path_request(at(6), at(4), 40.0f, 0), 0);
    pool(6, 4, FloorGridCell::pool_basin);
    pool(5, 4, FloorGridCell::pool_basin);
    pool(4, 4, FloorGridCell::pool_basin);
    EXPECT_EQ(u.path_request(at(6), at(4), 40.0f, 0), 1);
    EXPECT_EQ(last_search().test, "swim");
}

TEST_F(UnitPathTest, AFailedSearchRefusesTheNextFewRequests)
{
    // Walled in: no step leads anywhere. (A walled goal still gives a way
    // towards it.)
    Unit& u = unit_on_cell(4, 4);
    wall_round(4, 4);
    std::set<int32_t> counts;
    misc.set_seed(8);
    for (int round = 1; round <= 200 && counts.size() < 6; ++round) {
        SCOPED_TRACE(round);
        u.path.retry_countdown = 0;
        ASSERT_EQ(u.path_request(at(20), at(20), 40.0f, 0), 0);
        const int32_t c = u.path.retry_countdown;
        ASSERT_GE(c, 5);
        ASSERT_LE(c, 10);
        counts.insert(c);
        // c - 1 requests are refused without a search; the next one searches.
        for (int32_t i = 1; i < c; ++i) {
            ASSERT_EQ(u.path_request(at(4), at(4), 40.0f, 0), 0) << i;
            ASSERT_FLOAT_EQ(u.path.target[0], at(20)) << "not even reset";
        }
        EXPECT_EQ(u.path_request(at(4), at(4), 40.0f, 0), 1);
        EXPECT_EQ(u.path.retry_countdown, 0);
        EXPECT_FLOAT_EQ(u.path.target[0], at(4));
    }
    EXPECT_EQ(counts.size(), 6u) << "every count of 5 to 10 drawn";

    // Forced, a request searches and leaves the countdown as it was.
    misc.set_seed(4);
    ASSERT_EQ(u.path_request(at(20), at(20), 40.0f, 0), 0);
    const int32_t c = u.path.retry_countdown;
    EXPECT_EQ(u.path_request(at(4), at(4), 40.0f, 1), 1);
    EXPECT_EQ(u.path.retry_countdown, c);

    // Without a floor: refused with a countdown.
    Unit& loose = add_test_unit_of_class();
    EXPECT_EQ(loose.path_request(1.0f, 2.0f, 3.0f, 0), 0);
    EXPECT_GE(loose.path.retry_countdown, 5);
    EXPECT_FLOAT_EQ(loose.path.target[2], 3.0f);
}

TEST_F(UnitPathTest, TheCellTestFollowsWhereTheUnitStands)
{
    Room& a = add_room(2, 2, 8, 8);
    add_room(12, 2, 18, 8);
    const struct
    {
        const char* what;
        int32_t kind; // floor row kind; -1 none
        int32_t mode;
        int32_t from_x, from_y, to_x, to_y;
        uint8_t start_pool;
        const char* test;
    } cases[] = {
        {"outside rooms", -1, 0, 20, 20, 24, 24, 0, "outside"},
        {"in one room", -1, 0, 3, 3, 6, 6, 0, "room"},
        {"out of a room", -1, 1, 3, 3, 24, 24, 0, "foot"},
        {"into a room", -1, 0, 24, 24, 3, 3, 0, "foot"},
        {"room to room", -1, 0, 3, 3, 14, 4, 0, "foot"},
        // Two steps: too short a way for a second search.
        {"open ground", FloorRow::kind_outdoor, 0, 20, 20, 22, 20, 0, "dry"},
        {"land", FloorRow::kind_land, 1, 20, 20, 22, 20, 0, "dry"},
        {"in pool water", FloorRow::kind_outdoor, 0, 20, 20, 24, 24, FloorGridCell::pool_deck,
         "water"},
        {"a building ignores the pool", FloorRow::kind_floor, 0, 20, 20, 24, 24,
         FloorGridCell::pool_deck, "outside"},
        {"no swim mode", -1, 6, 20, 20, 24, 24, 0, "any"},
    };
    (void)a;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        floor_res.unload();
        floor->row = 0;
        if (c.kind >= 0)
            floor_kind(c.kind);
        pool(c.from_x, c.from_y, c.start_pool);
        Unit& u = unit_on_cell(c.from_x, c.from_y);
        u.movement_mode = c.mode;
        unit_test::free_unit_paths();
        u.path_request(at(c.to_x), at(c.to_y), 40.0f, 1);
        EXPECT_EQ(last_search().test, c.test);
        EXPECT_EQ(last_search().start_x, c.from_x);
        EXPECT_EQ(last_search().goal_y, c.to_y);
        pool(c.from_x, c.from_y, 0);
        unit_array.remove_unit(u.unit_number);
    }
}

TEST_F(UnitPathTest, TheStartIsClampedIntoTheGridButKeptAsGiven)
{
    Unit& u = unit_on_cell(0, 5);
    u.cell_x = -3;
    u.cell_y = 40;
    EXPECT_EQ(u.path_request(at(6), at(6), 40.0f, 0), 1);
    EXPECT_EQ(u.path.start_x, -3);
    EXPECT_EQ(u.path.start_y, 40);
    EXPECT_EQ(last_search().start_x, 0);
    EXPECT_EQ(last_search().start_y, 31);
    u.cell_x = 0, u.cell_y = 5;
}

TEST_F(UnitPathTest, OnOpenGroundTheWayOffMarkedCellsIsKeptWhenItEndsNoFarther)
{
    floor_kind(FloorRow::kind_outdoor);
    // A band of marked cells across the way at x = 10.
    auto mark_band = [&](int32_t y1, int32_t y2) {
        for (int32_t y = 0; y < 32; ++y)
            floor->get_grid_cell(10, y)->put(FloorGridCell::path, y >= y1 && y <= y2 ? 2 : 0);
        floor->refresh_cell_flags(10, 0, 10, 31);
    };
    // Whether a way point lies beyond the band's ends.
    auto goes_round = [&](const Unit& u) {
        for (auto [x, y] : route_cells(u))
            if (y < 4 || y > 16)
                return true;
        return false;
    };
    auto ends_at_goal = [&](const Unit& u) {
        const std::vector<std::pair<int32_t, int32_t>> cells = route_cells(u);
        return !cells.empty() && cells.back() == std::make_pair(20, 10);
    };

    // A way round the band: the second search walks it.
    mark_band(4, 16);
    Unit& u = unit_on_cell(2, 10);
    ASSERT_EQ(u.path_request(at(20), at(10), 40.0f, 0), 1);
    EXPECT_TRUE(goes_round(u));
    EXPECT_TRUE(ends_at_goal(u));
    EXPECT_EQ(last_search().test, "dry off path") << "the second search's request is kept";

    // A band with no way round: the first way, through it.
    mark_band(0, 31);
    ASSERT_EQ(u.path_request(at(20), at(10), 40.0f, 0), 1);
    EXPECT_FALSE(goes_round(u)) << "straight through the band";
    EXPECT_TRUE(ends_at_goal(u));
    EXPECT_EQ(last_search().test, "dry");

    // Indoors there is no second search.
    floor->row = 0;
    mark_band(4, 16);
    ASSERT_EQ(u.path_request(at(20), at(10), 40.0f, 0), 1);
    EXPECT_EQ(last_search().test, "outside");
    EXPECT_FALSE(goes_round(u)) << "marks are no bar indoors";
}

} // namespace
