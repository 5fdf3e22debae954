// Pool and pathway tiles on the open floor: the tile raster, the lift's
// clear side, the floor kinds that take pathways, who stands in the way of
// taking tiles away, and the random spots of a floor's pool.
#include "FloorFixture.h"
#include "TableBuild.h"

#include "support/TempDir.h"
#include "support/TestRandom.h"
#include "support/TestUnits.h"

#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Pool.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "tables/FirmDefTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace floor_test;
using Cell = FloorGridCell;

// Lays out a 64 by 48 floor with one pathway and one pool, writes cell fields or places units by
// hand, and compares what the floor's checks for adding and taking away tiles then answer. Because
// the fields are written directly, a refusal can be traced to a single cell. The pathways, the
// pool and the random generator are shared between tests, so each set-up makes its own and seeds
// the generator again. Swapping the floor in mid-test goes through the whole tear-down, after
// which pool and path point to the new floor's objects and older cell or item references are
// stale.
class FloorTilesTest : public FloorFixture
{
public:
    Pool* pool = nullptr;
    Pathway* path = nullptr;

    void SetUp() override { make_on(new FloorLand()); }
    // The floor comes first, since the pathway is registered under its number and the pool is
    // asked from it. The constant seed makes the random draws repeat from run to run.
    void make_on(Floor* f)
    {
        make_floor(f, 64, 48);
        floor->pathway = pathways.add_pathway(floor->number, 0, 0);
        path = pathways.get(floor->pathway);
        pool = pool_sys.get(floor->get_or_create_pool());
        misc.set_seed(TestRandom(130).next());
    }
    // Also runs in mid-test through remake, so it has to leave the shared lists fit for another
    // make_on.
    void TearDown() override
    {
        pathways.free();
        path_tile_list.clear();
        FloorFixture::TearDown();
    }
    void remake(Floor* f)
    {
        TearDown();
        make_on(f);
    }
    // Both corners are included: 8, 8, 15, 15 writes 64 cells. Only the cell field changes; the
    // pool's or pathway's own tile records are not told.
    void fill(Cell::Field field, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t v)
    {
        for (int32_t y = y1; y <= y2; ++y)
            for (int32_t x = x1; x <= x2; ++x)
                cell(x, y).put(field, v);
    }
};

TEST_F(FloorTilesTest, RectanglesKeepToTheTileRaster)
{
    ASSERT_NE(path, nullptr);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->floor, floor->number);
    EXPECT_EQ(floor->get_or_create_pool(), pool->number) << "one pool a floor";
    // Path tiles are 4 cells a side and pool tiles 8, counted from the origin. Columns 8 to 15 by
    // rows 0 to 3 are thus two path tiles but only half a pool tile. Column 60 is on the path
    // raster, so there it is the floor's edge at 64 that refuses.
    const struct
    {
        const char* what;
        int32_t x1, y1, x2, y2;
        bool path, pool;
    } cases[] = {
        {"one path tile two cells off", 2, 0, 5, 3, false, false},
        {"two path tiles", 8, 0, 15, 3, true, false},
        {"one pool tile", 8, 8, 15, 15, true, true},
        {"a pool tile one cell short", 8, 8, 14, 15, false, false},
        {"off the grid", 60, 0, 67, 7, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(floor->can_add_path_tiles(c.x1, c.y1, c.x2, c.y2), c.path);
        EXPECT_EQ(floor->can_add_pool_tiles(c.x1, c.y1, c.x2, c.y2), c.pool);
    }
    // Left of the origin a difference never leaves the last remainder.
    path->origin_x = 4, path->origin_y = 4;
    // Column 3 is 3 - 4 = -1 from the origin, and -1 % 4 is -1 in C++, not the 3 that ends a tile.
    // One tile further right, 7 - 4 = 3 passes.
    EXPECT_FALSE(floor->can_add_path_tiles(0, 4, 3, 7));
    EXPECT_TRUE(floor->can_add_path_tiles(4, 4, 7, 7));
}

TEST_F(FloorTilesTest, PathwaysOnlyOnLand)
{
    const struct
    {
        const char* what;
        // A function and not a ready floor, so that each floor is made only when its row is
        // reached. The derived kinds name Floor* as their result because a lambda returning
        // FloorLand* would not convert to this pointer type.
        Floor* (*make)();
        bool takes;
    } kinds[] = {
        {"building floor", [] { return new Floor(); }, false},
        {"outdoor floor", []() -> Floor* { return new OutdoorFloor(); }, false},
        {"land floor", []() -> Floor* { return new FloorLand(); }, true},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        remake(k.make());
        EXPECT_EQ(floor->can_add_path_tiles(0, 0, 3, 3), k.takes);
        EXPECT_TRUE(floor->can_add_pool_tiles(0, 0, 7, 7)) << "pools on every kind";
        // Called on the kinds that refuse pathways too. Even on land, where the rectangle is
        // accepted, it leaves nothing that could be taken away yet.
        floor->add_path_tiles(0, 0, 3, 3);
        EXPECT_EQ(floor->can_delete_path_tiles(0, 0, 3, 3, 0), false) << "nothing laid yet";
    }
}

// The one marked cell (9, 9) lies in both the path rectangle and the pool rectangle, so a single
// cell is enough to refuse. A laid tile blocks only the other kind, while a value of 1, the
// reservation, blocks neither.
TEST_F(FloorTilesTest, CellsInRoomsTakenOrOfTheOtherKindRefuse)
{
    const struct
    {
        const char* what;
        Cell::Field field;
        uint32_t value;
        bool path, pool;
    } cases[] = {
        {"inside a room", Cell::in_room, 1, false, false},
        {"a wall", Cell::room_wall, 1, false, false},
        {"a person", Cell::units, 1, false, false},
        {"pooled", Cell::pool, 3, false, true},
        {"a reserved pool cell", Cell::pool, 1, true, true},
        {"pathway", Cell::path, 2, true, false},
        {"a pathway reservation", Cell::path, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new floor for each row, since a mark left by the row before would refuse as well.
        remake(new FloorLand());
        cell(9, 9).put(c.field, c.value);
        EXPECT_EQ(floor->can_add_path_tiles(8, 8, 11, 11), c.path);
        EXPECT_EQ(floor->can_add_pool_tiles(8, 8, 15, 15), c.pool);
    }

    // An item that marks no cells is caught by its rectangle, unless it is
    // picked up.
    remake(new FloorLand());
    type(4, 5, 'C');
    Item& lamp = templ_at(def(4), 9, 9);
    const int32_t n = floor->place_item(lamp, false);
    ASSERT_NE(n, 0);
    EXPECT_FALSE(floor->can_add_path_tiles(8, 8, 11, 11));
    // Set on the placed item, found by its number, and not through the template reference.
    item_array.get(n)->picked_up = 1;
    EXPECT_TRUE(floor->can_add_path_tiles(8, 8, 11, 11));
}

TEST_F(FloorTilesTest, TakingPathwaysAwayLooksAtTheFirstPathwayCellOnly)
{
    // The pathway starts at (4, 4), inside the larger rectangle asked about, so the check has to
    // pass over bare cells before it meets the first pathway cell.
    fill(Cell::path, 4, 4, 11, 7, 2);
    cell(4, 4).raise(Cell::units);
    EXPECT_FALSE(floor->can_delete_path_tiles(0, 0, 11, 7, 0)) << "a guest on the first cell";
    cell(4, 4).lower(Cell::units);
    // This reservation stays for the rest of the test, so the later yes answers hold in spite of
    // it.
    cell(9, 5).raise(Cell::reserved);
    EXPECT_TRUE(floor->can_delete_path_tiles(0, 0, 11, 7, 0)) << "a later cell does not count";
    cell(4, 4).put(Cell::in_room, 1);
    cell(4, 4).raise(Cell::units);
    EXPECT_TRUE(floor->can_delete_path_tiles(0, 0, 11, 7, 0)) << "inside a room it does not";
    EXPECT_FALSE(floor->can_delete_path_tiles(0, 0, 11, 7, 1)) << "never from a room";
    EXPECT_FALSE(floor->can_delete_path_tiles(20, 20, 27, 23, 0)) << "no pathway there";

    // The last argument 0 leaves rooms alone: of the 32 pathway cells, only (4, 4) is marked as in
    // a room and keeps its 2.
    EXPECT_TRUE(floor->delete_path_tiles(0, 0, 11, 7, 0));
    EXPECT_EQ(cell(5, 5).get(Cell::path), 0);
    EXPECT_EQ(cell(4, 4).get(Cell::path), 2) << "cells inside rooms keep theirs";
    EXPECT_FALSE(floor->can_add_path_tiles_in_room(4, 4, 7, 7, 1));
}

TEST_F(FloorTilesTest, APoolInUseKeepsItsTiles)
{
    fill(Cell::pool, 8, 8, 15, 15, 3);
    EXPECT_TRUE(floor->pool_is_unused());
    EXPECT_EQ(floor->can_delete_pool_tiles(0, 0, 15, 15, 0), 1);
    EXPECT_EQ(floor->can_delete_pool_tiles(16, 16, 23, 23, 0), 0) << "no pool cell there";

    Unit& bather = add_test_unit_of_class(1);
    bather.floor = floor->number;
    bather.customer = 7;
    bather.action.kind = 43;
    EXPECT_FALSE(floor->pool_is_unused());
    EXPECT_EQ(floor->can_delete_pool_tiles(0, 0, 15, 15, 0), 0);
    // This rectangle lies beside the pool and its cells carry no mark; the bather alone makes it
    // refuse, so a pool in use cannot grow either.
    EXPECT_FALSE(floor->can_add_pool_tiles(16, 8, 23, 15));
    // The swim goes onto the unit's stack and another action becomes the current one. Looking at
    // the current action alone would call the pool unused here.
    ASSERT_TRUE(bather.push_action());
    bather.action.kind = 7;
    EXPECT_FALSE(floor->pool_is_unused()) << "suspended under a walk";
    bather.floor = 0;
    EXPECT_TRUE(floor->pool_is_unused()) << "on another floor";

    // Someone standing outside rooms refuses at once, before a pool cell.
    cell(2, 2).raise(Cell::units);
    // Cell (2, 2) is no pool cell, yet it counts because it lies in the rectangle, unlike the
    // pathway check, which looks at the first pathway cell only.
    EXPECT_EQ(floor->can_delete_pool_tiles(0, 0, 15, 15, 0), 0);
    cell(2, 2).lower(Cell::units);

    ASSERT_TRUE(floor->delete_pool_tiles(0, 0, 15, 15, 0));
    EXPECT_EQ(cell(8, 8).get(Cell::pool), 0);
}

TEST_F(FloorTilesTest, RandomSpotsDrawExactlyTheAttemptsGiven)
{
    D3DVECTOR at{1, 2, 3};
    EXPECT_FALSE(floor->random_pool_position(at, 5, true)) << "no tiles";
    pool->add_tiles(2, 1, 8, 8, 15, 15);
    fill(Cell::pool, 8, 8, 15, 15, Cell::pool_deck);
    const uint32_t before = misc.get_seed();
    EXPECT_FALSE(floor->random_pool_position(at, 6, false)) << "deck tiles without furniture";
    Misc count;
    count.set_seed(before);
    // Six attempts of two draws make 12. A second generator moved on from the same seed must end
    // at the same state; an attempt that skipped a draw or stopped early would part them.
    for (int i = 0; i < 12; ++i)
        count.random15();
    EXPECT_EQ(misc.get_seed(), count.get_seed()) << "two draws an attempt, every one counting";
    EXPECT_FLOAT_EQ(at.x, 1.0f);

    // Only columns 8 to 11 become basin and 12 to 15 stay deck, so the spot found has to be told
    // apart from the deck beside it.
    fill(Cell::pool, 8, 8, 11, 15, Cell::pool_basin);
    ASSERT_TRUE(floor->random_pool_position(at, 200, true));
    int32_t cx = 0, cy = 0;
    floor->world_to_grid(at.x, at.y, cx, cy);
    EXPECT_TRUE(cell(cx, cy).is_pool_basin());
    EXPECT_FLOAT_EQ(at.z, 0.0f);

    // Kept beforehand, because the release sets floor->pool to 0. The fixture's pool pointer must
    // not be used after it.
    const int32_t number = floor->pool;
    floor->release_pool();
    EXPECT_EQ(floor->pool, 0);
    EXPECT_EQ(pool_sys.get(number), nullptr) << "deleted";
}

// A lift of the firm's definition, facing 270 degrees, on a land floor
// turned by 90 degrees: pathways see its angle plus the floor's, pools its
// own.
class FloorTilesLiftTest : public FloorTilesTest
{
public:
    // Declared before in_dir, which needs its path. Members go in reverse order, so in_dir is gone
    // before the directory is.
    TempDir dir;
    ScopedChdir in_dir{dir.path()};

    // The firm tables are written and loaded before the base makes the floor, and the firm's row
    // is set after it. The lift's shaft covers columns 30 to 31 and rows 20 to 21.
    void SetUp() override
    {
        const std::string text =
            "FIRMVERSION 1\r\nCode LIFTINN\r\nType HOTEL\r\nName Lift Inn\r\n"
            "SetupCost 0 DailyExpense 0 LandWidth 1 LandHeight 1 FirmMap NONE\r\n"
            "FirmBase NONE\r\nFirmTop NONE\r\nFloorCount 0\r\nLiftCount 1\r\n"
            "LiftX1 30 LiftY1 20 LiftX2 31 LiftY2 21\r\n"
            "LiftBodyX1 0 LiftBodyY1 0 LiftBodyX2 0 LiftBodyY2 0\r\nLiftDegree 270\r\n"
            "LiftBody NONE\r\nLiftDoor NONE\r\nLiftStartFloor 0 LiftEndFloor 0\r\n"
            "OutDoorCount 0 FirmEntranceCount 0 UnitPathPointCount 0\r\n";
        write_standard_set({{"FIRMTYPE", 106, {test_tables::pad("HOTEL", 106)}}, {"ROOM", 32, {}}});
        dir.write("FIRM/firm.res", archive_bytes::reslx({{"F0.TXT", text}}));
        dir.write("FIRM/firmbitmap.res", archive_bytes::reslx({}));
        build_and_reload({&firm_res});
        FloorTilesTest::SetUp();
        firm->firm_row = firm_res.find("LIFTINN");
        floor->direction = quarter;
    }
    // The floor goes first, while the tables it was made with are still loaded.
    void TearDown() override
    {
        FloorTilesTest::TearDown();
        firm_res.unload();
        ObjectRes::destroy_registry();
        gameset.free();
    }
};

TEST_F(FloorTilesLiftTest, PathwaysSeeTheFloorsTurnPoolsTheLiftsOwnAngle)
{
    ASSERT_NE(firm->firm_row, 0);
    // For pathways 270 + 90 = 360 degrees, which is facing +x. The clear side is the five columns
    // after x2 = 31, that is 32 to 36: a tile at 36 still touches it and one at 40 does not.
    const struct
    {
        const char* what;
        int32_t x1, y1;
        bool takes;
    } paths[] = {
        {"the shaft", 28, 20, false},
        {"the columns past x2", 32, 20, false},
        {"reaching the fifth column past x2", 36, 20, false},
        {"beyond it", 40, 20, true},
        {"beside x1", 24, 20, true},
        {"above y1", 28, 16, true},
        {"below y2", 28, 24, true},
    };
    for (const auto& c : paths) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(floor->can_add_path_tiles(c.x1, c.y1, c.x1 + 3, c.y1 + 3), c.takes);
    }
    // For pools the lift's own 270 degrees face towards smaller y, which keeps rows 15 to 19
    // clear. The tile at (24, 8) ends at column 31 and row 15 and just touches that strip.
    const struct
    {
        const char* what;
        int32_t x1, y1;
        bool takes;
    } pools[] = {
        {"five rows before y1", 24, 8, false},
        {"past x2, where the pathway is refused", 32, 16, true},
        {"beside x1", 16, 16, true},
    };
    for (const auto& c : pools) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(floor->can_add_pool_tiles(c.x1, c.y1, c.x1 + 7, c.y1 + 7), c.takes);
    }
}

} // namespace
