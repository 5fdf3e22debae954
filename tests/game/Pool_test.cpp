// Pools on a firm's floor: the raster over the owner, tiles laid through
// the preview and paid for, the shape rebuild giving each tile its look,
// the water and its mask, the terrain cut under the tiles, the facilities
// and edge items, and the saved images of both lists.
#include "FloorFixture.h"
#include "PoolTiles.h"
#include "TileRasterTest.h"

#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enfx/Water.h"
#include "floors/FloorTables.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "ilib/File.h"
#include "rooms/Layout.h"
#include "support/TempDir.h"
#include "support/TestRoom.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each test starts with one empty pool over a 50 x 32 cell floor and changes it through p. Money
// shows on the fixture's group and firm, and looks are read back from the item that a tile object
// names. Tests that need another floor kind set it first, then add a new pool and work on that
// one.
class PoolTest : public floor_test::FloorFixture
{
protected:
    // Points at the pool that SetUp adds. Loading an image or freeing the list can replace the
    // object, so tests that do either fetch p again by number before using it.
    Pool* p = nullptr;
    int32_t fence_def = 0;
    // A member, not a local of floor_kind, so that the rows handed to set_test_floor_kind outlive
    // that call. TearDown clears floor_res and the floor's row number while the vector still
    // exists.
    std::vector<FloorRow> rows;

    // Builds the floor first, then the definitions, then the pool. The pool is added to a finished
    // floor, since its raster is measured from the owner's size.
    void SetUp() override
    {
        make_floor(new Floor(), 50, 32);
        // The ascending order matters: with the definitions added from 1 to 23, a definition's
        // number equals the model number in its code. model_of relies on this when tests compare
        // its result with plain model numbers.
        for (int32_t n = 1; n <= 23; ++n)
            tables.add_def(pool_test::model_code(n).c_str());
        fence_def = tables.add_def("poolfence").head.number;
        floor->pool = pool_sys.add_pool(floor->number, 0, 0);
        p = pool_sys.get(floor->pool);
        ASSERT_NE(p, nullptr);
    }
    // The pools go first, then the tile objects and waters that they refer to, and the base
    // fixture comes last. The floor's pool and row numbers are zeroed so that it keeps no
    // reference into lists that have just been emptied.
    void TearDown() override
    {
        pool_sys.free();
        pool_tile_list.clear();
        water_array.clear();
        floor->pool = 0;
        floor->row = 0;
        floor_res.records = nullptr;
        floor_res.count = 0;
        FloorFixture::TearDown();
    }

    // The floor's table kind (indoor 0, outdoor 1, land 2).
    void floor_kind(int32_t kind) { set_test_floor_kind(*floor, rows, kind); }
    // Tiles (tx1, ty1) to (tx2, ty2) as the cursor lays them.
    void lay(uint8_t kind, int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, Pool* q = nullptr)
    {
        // Turns tile positions into the inclusive cell rectangle that the pool expects, counted
        // from the raster's origin. With origin 0, tiles 1 to 2 become cells 8 to 23. The laying
        // goes through preview and commit, the path that charges the owner. Tests that want tiles
        // without that step call add_tiles.
        Pool& o = q ? *q : *p;
        o.show_preview_tiles(kind, 1, o.origin_x + 8 * tx1, o.origin_y + 8 * ty1,
                             o.origin_x + 8 * tx2 + 7, o.origin_y + 8 * ty2 + 7);
        o.commit_preview_tiles();
    }
    void lay_at(uint8_t kind, int32_t tx, int32_t ty) { lay(kind, tx, ty, tx, ty); }
    const PoolTileModel* tile(int32_t tx, int32_t ty, const Pool* q = nullptr) const
    {
        // Can be null for a place without a tile, which model_of turns into 0. Tests that
        // dereference the result directly must have laid the tile first.
        return pool_tile_list.get((q ? q : p)->tile_entry(tx, ty, false));
    }
    // Defs 1..23 are pool0001..pool0023.
    static int32_t def_of(int32_t item)
    {
        // A missing item gives 0, which is no definition's number here, so a comparison with a
        // model number fails instead of crashing.
        const Item* it = item_array.get(item);
        return it ? it->def_number : 0;
    }
    int32_t model_of(int32_t tx, int32_t ty) const
    {
        const PoolTileModel* t = tile(tx, ty);
        return t ? def_of(t->item) : 0;
    }
    // A running total for the group, not the price of the last laying. Expected values in a
    // sequence of steps therefore add up.
    float spent() const { return group->accounts[2]; }
};

TEST_F(PoolTest, TheRasterCoversTheOwnerAndMovesOnlyWhileSimple)
{
    EXPECT_EQ(p->origin_x, 0);
    EXPECT_EQ(p->width, 6); // 50 cells, two left over
    EXPECT_EQ(p->height, 4);
    EXPECT_EQ(p->tiles.size(), 24u);
    p->move_to(13, 0);
    // 13 lies a whole tile beyond 5, so the origin becomes 13 mod 8 = 5. That leaves 50 - 5 = 45
    // cells, room for five whole tiles.
    EXPECT_EQ(p->origin_x, 5);
    EXPECT_EQ(p->width, 5);
    p->move_to(-8, 3);
    // The expected origin is 8 and not the 0 that a plain remainder of -8 would give, so a
    // negative point has a rule of its own.
    EXPECT_EQ(p->origin_x, 8) << "a point a tile before the owner";
    EXPECT_EQ(p->origin_y, 3);
    lay_at(2, 0, 0);
    EXPECT_FALSE(p->is_simple());
    // With a tile laid the pool is no longer simple and the move is ignored: the origin stays at 8
    // instead of going to 1.
    p->move_to(1, 0);
    EXPECT_EQ(p->origin_x, 8);

    int32_t tx = 0, ty = 0;
    // The raster starts at cell (8, 3), so cell (7, 2) is one cell before it on both axes. The
    // division has to round down: rounding -1 / 8 toward zero would give tile 0, a real place,
    // instead of -1.
    p->cell_to_tile(7, 2, tx, ty);
    EXPECT_EQ(tx, -1);
    EXPECT_EQ(ty, -1);
    EXPECT_EQ(p->tile_entry(-1, 0, false), 0);
    // slots() is one past the last valid index, and reading there must give no tile.
    EXPECT_EQ(p->tile_at(p->slots()), 0);
}

TEST_F(PoolTest, ALandFloorWithoutTerrainSectorsTakesTheWholeFloor)
{
    // The kind is set before the pool is added, because the new pool is expected to know that it
    // lies outdoors. The pool from SetUp was made under the earlier kind and is left alone.
    floor_kind(FloorRow::kind_land);
    Pool& land = *pool_sys.get(pool_sys.add_pool(floor->number, 0, 0));
    // Started at -1 so that the expected zeros prove that owner_bounds wrote them.
    int32_t x = -1, y = -1, w = -1, h = -1;
    land.owner_bounds(x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(land.width, 6);
    EXPECT_EQ(land.outdoor, 1);
}

TEST_F(PoolTest, OwnersAreCheckedAndARemovedNumberIsTheNextOne)
{
    const Layout& l = *layout_list.get(layout_list.add());
    // An owner is a floor, a room on a floor, or a layout, and these rows break that in different
    // ways. A refused call still returns a number with a pool behind it, but that pool has no
    // owner, no facilities list and no usage record.
    const struct
    {
        const char* what;
        int32_t floor, layout, room;
    } refused[] = {{"floor and layout", floor->number, l.number, 0},
                   {"no floor", 99, 0, 0},
                   {"no room", floor->number, 0, 99},
                   {"a layout with a room", 0, l.number, 1},
                   {"nothing", 0, 0, 0}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        Pool& q = *pool_sys.get(pool_sys.add_pool(c.floor, c.layout, c.room));
        EXPECT_EQ(q.floor + q.layout + q.room, 0);
        EXPECT_EQ(q.facilities, nullptr);
        EXPECT_EQ(q.usage, nullptr);
    }
    const int32_t n = pool_sys.add_pool(floor->number, 0, 0);
    // A second pool behind n makes the removal leave a gap in the middle of the list. The next
    // add_pool must fill that gap with n and not append, and the reused slot must carry the new
    // owner.
    pool_sys.add_pool(floor->number, 0, 0);
    pool_sys.remove_pool(n);
    EXPECT_EQ(pool_sys.get(n), nullptr);
    EXPECT_EQ(pool_sys.add_pool(0, l.number, 0), n);
    EXPECT_EQ(pool_sys.get(n)->layout, l.number);
}

TEST_F(PoolTest, TilesArePaidByWhetherTheyHoldWaterAndUpkeepFollows)
{
    p->update_upkeep();
    EXPECT_EQ(p->upkeep, 0);
    // The steps build on each other, and spent is the running total. Plain on an empty place costs
    // 400, water 1000, water over plain the difference of 600, and plain over water nothing.
    // Upkeep counts what lies there now, 80 per plain tile and 200 per water tile, so the last
    // step falls from 400 to 280 although nothing was paid.
    const struct
    {
        const char* what;
        uint8_t kind;
        int32_t tx;
        float spent;
        int32_t upkeep;
    } steps[] = {
        {"plain on an empty place", 1, 0, 400, 80},
        {"water on an empty place", 2, 1, 1400, 280},
        {"water over plain", 2, 0, 2000, 400},
        {"plain over water", 1, 1, 2000, 280},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        lay_at(s.kind, s.tx, 0);
        EXPECT_FLOAT_EQ(spent(), s.spent);
        EXPECT_EQ(p->upkeep, s.upkeep);
    }
    // The same 2000 is booked three ways: as spending of the group, as spending of the firm, and
    // as a deduction from the group's first account.
    EXPECT_FLOAT_EQ(group->accounts[0], -2000.0f);
    EXPECT_FLOAT_EQ(firm->accounts[2], 2000.0f);
    EXPECT_EQ(p->tile_count, 2);
    // Cells 0 to 7 are tile (0, 0), which holds water by now. The plain tile at (1, 0) remains,
    // with its upkeep of 80.
    p->remove_tiles(0, 0, 7, 7);
    EXPECT_EQ(p->tile_count, 1);
    EXPECT_EQ(p->upkeep, 80);
    EXPECT_FLOAT_EQ(spent(), 2000.0f) << "removal refunds nothing";
}

// Rooms and the file readers lay whole rectangles: the upkeep counts the
// tiles with the models the rebuild gave them, water as water, as the
// cursor's laying counts them.
TEST_F(PoolTest, TilesLaidWholeCountTheirUpkeepByTheirModels)
{
    // The rectangle is given in cells, both ends included: 0 to 15 on each axis is 2 x 2 tiles, so
    // four water tiles at 200 each.
    p->add_tiles(2, 1, 0, 0, 15, 15);
    EXPECT_EQ(p->upkeep, 4 * 200);
    p->add_tiles(1, 1, 16, 0, 23, 7);
    EXPECT_EQ(p->upkeep, 4 * 200 + 80);
    // A plain tile inside the water's bounds turns one water tile plain.
    p->add_tiles(1, 1, 0, 0, 7, 7);
    // The plain tile replaces a water tile and is not counted on top of it. Three water tiles and
    // two plain ones give 760, and removing the plain tile at (2, 0) then leaves 680.
    EXPECT_EQ(p->upkeep, 3 * 200 + 2 * 80);
    p->remove_tiles(16, 0, 23, 7);
    EXPECT_EQ(p->upkeep, 3 * 200 + 80);
}

TEST_F(PoolTest, ALayoutsPoolPaysNothingAndHasNoWater)
{
    Layout& l = *layout_list.get(layout_list.add());
    // The size is set before add_pool, which measures the raster from it: 16 x 24 cells give 2 x 3
    // tiles. Without a floor there is no account to charge and no water is made, even for tiles of
    // a water kind.
    l.width = 16, l.height = 24;
    Pool& q = *pool_sys.get(pool_sys.add_pool(0, l.number, 0));
    EXPECT_EQ(q.width, 2);
    EXPECT_EQ(q.height, 3);
    q.add_tiles(2, 3, 0, 0, 15, 23);
    EXPECT_EQ(q.tile_count, 6);
    EXPECT_EQ(tile(1, 2, &q)->option, 3);
    EXPECT_FLOAT_EQ(spent(), 0.0f);
    EXPECT_EQ(q.get_water(), nullptr);
    EXPECT_EQ(water_array.count(), 0);
}

TEST_F(PoolTest, APreviewBeyondTheRasterDropsTheOldOneAndLaysNothing)
{
    p->show_preview_tiles(2, 1, 0, 0, 15, 7);
    EXPECT_EQ(p->preview_count, 2);
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::pool), FloorGridCell::pool_reserved);
    // The raster ends at cell 47, so of the two tiles asked for, column 5 fits and column 6 does
    // not. The request is dropped whole and not clipped to the part that fits, and the cells
    // reserved by the earlier preview are released.
    p->show_preview_tiles(2, 1, 40, 0, 55, 7);
    EXPECT_EQ(p->preview_count, 0);
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::pool), FloorGridCell::pool_none);
    p->commit_preview_tiles();
    EXPECT_EQ(p->tile_count, 0);
    EXPECT_FLOAT_EQ(spent(), 0.0f);
}

// A tile's items are stepped while the pool's own 5 ms last: the pool's
// clock is read between them, not only between tiles.
TEST_F(PoolTest, ASlicedLoadStopsWithinATileWhenThePoolsTimeIsOver)
{
    // Outdoors a lone tile has a fence on each of its four sides, which gives the tile five items
    // to step. Indoors it would have just one, and a stop within a tile could not be seen.
    floor_kind(FloorRow::kind_outdoor);
    p = pool_sys.get(floor->pool = pool_sys.add_pool(floor->number, 0, 0));
    lay_at(2, 0, 0);
    const PoolTileModel& t = *tile(0, 0);
    std::vector<Item*> items{item_array.get(t.item)};
    for (int32_t i = 0; i < 4; ++i)
        items.push_back(item_array.get(t.fence_items[i]));
    for (Item* it : items)
        ASSERT_NE(it, nullptr);
    raster_test::SliceClock clock(items);
    p->load_sliced();
    // State 1 means that an item has not taken its step yet. After the first call the main item
    // has left it and the four fences have not, so the load stopped inside the tile.
    EXPECT_NE(items[0]->model_job_state, 1) << "the main item first";
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i]->model_job_state, 1) << "fence " << i;
    // With time to spare every item takes its step.
    clock.unhurried();
    p->load_sliced();
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_NE(items[i]->model_job_state, 1) << "fence " << i;
}

// A tile's models stand in the middle of its 8 x 8 cells, where the
// terrain is cut for it.
TEST_F(PoolTest, ATilesModelsStandInTheMiddleOfItsCells)
{
    // The offsets differ on each axis and the tile is (1, 2), so neither a forgotten floor
    // position nor swapped axes could pass by chance. The last argument below is the floor's
    // height, where the models must stand.
    floor->position = {1000.0f, 2000.0f, 40.0f};
    lay_at(2, 1, 2);
    raster_test::expect_in_the_middle(*p, 1, 2, item_array.get(tile(1, 2)->item), 40.0f);
}

// The floor shown puts the pool's tiles and water into its world; hidden,
// it takes them out again, the water too when no tile is left.
TEST_F(PoolTest, ActivatingPutsTilesAndWaterIntoTheWorldAndDeactivatingTakesThemOut)
{
    World world;
    WorldSector sector;
    sector.world = &world;
    // The floor now points at a local of this test, so the pointer has to be cleared at the end,
    // before the fixture tears the floor down.
    floor->world_sector = &sector;
    lay(2, 0, 0, 1, 0);
    const PoolTileModel& a = *tile(0, 0);
    EXPECT_EQ(item_array.get(a.item)->world, nullptr) << "not yet shown";
    // An uncommitted preview on tile (0, 1), there to show that activate drops it and does not
    // turn it into a tile.
    p->show_preview_tiles(3, 1, 0, 8, 7, 15);
    p->activate();
    EXPECT_EQ(p->models_built, 1);
    EXPECT_EQ(p->preview_count, 0) << "the preview goes first";
    EXPECT_EQ(+a.built, 1);
    EXPECT_EQ(item_array.get(a.item)->world, &world);
    EXPECT_EQ(item_array.get(a.item)->hidden, 0);
    ASSERT_NE(p->get_water(), nullptr);
    EXPECT_EQ(p->water_shown, 1);
    EXPECT_EQ(+p->get_water()->active, 1);
    lay_at(2, 3, 0);
    EXPECT_EQ(item_array.get(tile(3, 0)->item)->world, &world) << "laid on a shown pool";

    p->deactivate();
    EXPECT_EQ(item_array.get(a.item)->world, nullptr);
    EXPECT_NE(item_array.get(a.item)->hidden, 0);
    EXPECT_EQ(p->water_shown, 0);
    EXPECT_EQ(+p->get_water()->active, 0);
    // Hiding takes the items out of the world but does not undo the building. The next activation
    // can show the same items again, as the checks after activate_async on tile (0, 0) confirm.
    EXPECT_EQ(p->models_built, 1) << "kept for the next activation";

    p->activate_async();
    EXPECT_EQ(item_array.get(a.item)->world, &world);
    EXPECT_EQ(+p->get_water()->active, 1);
    // The rectangle spans the raster while the pool is still shown. The deactivation that follows
    // finds no tile to walk over and must switch the water off all the same.
    p->remove_tiles(0, 0, 8 * p->width - 1, 8 * p->height - 1);
    EXPECT_EQ(p->tile_count, 0);
    p->deactivate();
    EXPECT_EQ(+p->get_water()->active, 0) << "the whole water, with no tile left";
    floor->world_sector = nullptr;
}

// ---- shapes

TEST_F(PoolTest, ShapesFollowTheNeighbours)
{
    // A lone tile is shape 1 with model 2. With one neighbour it becomes shape 2, and the
    // direction tells the side: 0 for a neighbour at +x, 180 for one at -x. Laying the second tile
    // must therefore also rebuild the first.
    lay_at(2, 0, 0);
    EXPECT_EQ(+tile(0, 0)->shape, 1);
    EXPECT_EQ(+tile(0, 0)->direction, 0);
    EXPECT_EQ(model_of(0, 0), 2);
    EXPECT_EQ(+tile(0, 0)->fence_items[0], 0) << "indoors no fences";

    lay_at(2, 1, 0);
    EXPECT_EQ(+tile(0, 0)->shape, 2);
    EXPECT_EQ(+tile(0, 0)->direction, 0);
    EXPECT_EQ(+tile(1, 0)->shape, 2);
    EXPECT_EQ(+tile(1, 0)->direction, 180);
    EXPECT_EQ(model_of(1, 0), 4);

    // An L: the elbow at (0, 1) with arms at (1, 1) and (0, 2).
    lay_at(2, 0, 2);
    // Layings and removals are mixed so that the elbow results from several rebuilds. Tiles (0,
    // 1), (1, 1) and (0, 2) are left in the end. The diagonal place (1, 2) between the two arms is
    // empty, which is why the elbow gets one corner piece.
    p->remove_tiles(8, 0, 15, 7);
    lay_at(2, 0, 1);
    lay_at(2, 1, 1);
    p->remove_tiles(0, 0, 7, 7);
    const PoolTileModel& elbow = *tile(0, 1);
    EXPECT_EQ(+elbow.shape, 4);
    EXPECT_EQ(+elbow.direction, 90);
    EXPECT_EQ(+elbow.corner_flags[1], 1);
    EXPECT_EQ(elbow.corner_flags[0] + elbow.corner_flags[2] + elbow.corner_flags[3], 0);
    EXPECT_EQ(def_of(elbow.corner_items[1]), 20);
    EXPECT_EQ(+elbow.corner_codes[1], 20);
}

// A laying looks its models up anew: a table changed between two layings
// gives the second its new models.
TEST_F(PoolTest, ALayingAfterTheTablesChangedFindsItsModelsAnew)
{
    auto lay_whole = [&](int32_t tx, int32_t ty) {
        p->add_tiles(2, 1, p->origin_x + 8 * tx, p->origin_y + 8 * ty, p->origin_x + 8 * tx + 7,
                     p->origin_y + 8 * ty + 7);
    };
    lay_whole(0, 0);
    ASSERT_EQ(model_of(0, 0), 2);
    // The table counts from 0, so entries 1 and 4 are definitions 2 and 5. The swap moves the code
    // of model 2 to definition 5. A lookup kept from the first laying would still give 2 for the
    // new tile.
    std::swap(tables.defs[1].head.name, tables.defs[4].head.name);
    lay_whole(3, 3);
    EXPECT_EQ(model_of(3, 3), 5) << "the lone tile's code now names definition 5";
    EXPECT_EQ(model_of(0, 0), 2) << "a tile laid before keeps its model";
}

TEST_F(PoolTest, ABlockOfThreeGivesACrossInTheMiddleAndTPiecesAtTheEdges)
{
    lay(2, 0, 0, 2, 2);
    // The middle tile has water on all four sides, which is shape 6, and the tiles in the middle
    // of the edges have it on three, which is shape 5. Every diagonal between two arms is filled
    // here, so no tile gets a corner piece, unlike the elbow of an L.
    EXPECT_EQ(+tile(1, 1)->shape, 6);
    EXPECT_EQ(model_of(1, 1), 18);
    for (auto [tx, ty] : {std::pair{1, 0}, {0, 1}, {2, 1}, {1, 2}})
        EXPECT_EQ(+tile(tx, ty)->shape, 5) << tx << "," << ty;
    EXPECT_EQ(+tile(0, 1)->direction, 0) << "missing -x";
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_FALSE(tile(i % 3, i / 3)->has_corner_flags()) << i;
}

// Plain tiles ignore their neighbours: although each one touches two others here, none turns,
// changes its model or asks for a corner piece.
TEST_F(PoolTest, PlainTilesKeepShapeZeroAndModelOne)
{
    lay(1, 0, 0, 1, 1);
    for (int32_t i = 0; i < 4; ++i) {
        const PoolTileModel& t = *tile(i % 2, i / 2);
        EXPECT_EQ(+t.shape, 0);
        EXPECT_EQ(model_of(i % 2, i / 2), 1);
        EXPECT_FALSE(t.has_corner_flags());
        EXPECT_FALSE(t.has_queued_mark());
    }
}

// A kind-4 corner takes its variant from the kind-5 corners of variant 2
// beside it.
TEST_F(PoolTest, AKindFourCornerBesideKindFiveCornersTakesTheirVariant)
{
    // The four tiles form a 2 x 2 block, so each is a corner of shape 4. Tile (0, 0) first has a
    // kind-5 corner on its +y side alone and takes variant 3, while (1, 1) has the same one on its
    // -x side and takes variant 4.
    lay_at(4, 0, 0);
    lay_at(2, 1, 0);
    lay_at(5, 0, 1);
    lay_at(4, 1, 1);
    ASSERT_EQ(+tile(0, 1)->shape, 4);
    EXPECT_EQ(+tile(0, 1)->variant, 2);
    EXPECT_EQ(+tile(0, 0)->direction, 90);
    EXPECT_EQ(+tile(0, 0)->variant, 3);
    EXPECT_EQ(model_of(0, 0), 12);
    EXPECT_EQ(+tile(1, 1)->variant, 4);

    // Now both neighbours of (0, 0) are kind-5 corners of variant 2. It changes from variant 3 to
    // variant 2 and from model 12 to model 11, although the tile itself was not laid again.
    lay_at(5, 1, 0); // its c side too
    EXPECT_EQ(+tile(1, 0)->variant, 2);
    EXPECT_EQ(+tile(0, 0)->variant, 2);
    EXPECT_EQ(model_of(0, 0), 11);
}

TEST_F(PoolTest, OutdoorsFencesStandOnOpenSidesAndEdgeItemsOpenThem)
{
    floor_kind(FloorRow::kind_outdoor);
    p = pool_sys.get(floor->pool = pool_sys.add_pool(floor->number, 0, 0));
    lay_at(2, 1, 1);
    const PoolTileModel& t = *tile(1, 1);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(+t.fence_flags[i], 1) << i;
        EXPECT_EQ(def_of(t.fence_items[i]), fence_def) << i;
    }
    // An edge item on tile (2, 1) turned to face -x stands before the +x side.
    type(345, 89, 'F');
    // The item is created in the list and given its floor and rectangle by hand, so the pool hears
    // of it through add_edge_item alone. Cell (16, 8) is the first cell of tile (2, 1).
    Item& edge = *item_array.get(item_array.add_item(def(345)));
    edge.floor = floor->number;
    edge.set_rect_fields(16, 8, 16, 8);
    edge.angle1 = 0.0f;
    EXPECT_TRUE(p->add_edge_item(edge));
    // Index 3 is the +x side and index 2 the -x side. The side that the edge item faces loses both
    // its flag and its fence item at once, and the opposite side keeps its fence.
    EXPECT_EQ(+t.fence_flags[3], 0);
    EXPECT_EQ(+t.fence_items[3], 0);
    EXPECT_EQ(+t.fence_flags[2], 1);
    int32_t fx = 0, fy = 0;
    // Edge items are numbered from 1. The front of this one is the water tile (1, 1), while
    // edge_item_at finds it by the place where it stands, (2, 1).
    ASSERT_TRUE(p->edge_item_front(1, fx, fy));
    EXPECT_EQ(fx, 1);
    EXPECT_EQ(fy, 1);
    EXPECT_EQ(p->edge_item_at(2, 1), 1);
    EXPECT_FALSE(p->is_simple());
    EXPECT_TRUE(p->remove_edge_item(edge));
    EXPECT_EQ(+t.fence_flags[3], 0) << "until the tile is rebuilt";
    EXPECT_FALSE(p->remove_edge_item(edge));
    const Item& plain = *item_array.get(item_array.add_item(def(6)));
    // Definition 6 is a tile model and no edge item, so it is refused.
    EXPECT_FALSE(p->add_edge_item(plain));

    // The first column's -x side is the raster's border, whatever ends the
    // row before.
    lay_at(2, 5, 2);
    lay_at(2, 0, 3);
    // In a raster six wide, tile (5, 2) has index 17 and tile (0, 3) index 18. They touch in the
    // array but lie at opposite borders, so a neighbour lookup by index - 1 or + 1 alone would
    // wrongly leave out both fences.
    EXPECT_EQ(+tile(0, 3)->fence_flags[2], 1);
    EXPECT_EQ(+tile(5, 2)->fence_flags[3], 1);
}

TEST_F(PoolTest, OpenAtTheBorderClosedInsideWater)
{
    // Water fills columns 1 to 3 and rows 0 to 2, and its middle tile is then laid over as plain.
    // A place is open when a way over places without water leads out of the raster. From (4, 1) it
    // goes over (5, 1), from (2, 1) every step meets water.
    lay(2, 1, 0, 3, 2);
    lay_at(1, 2, 1);
    EXPECT_FALSE(p->is_open_at(2, 1)) << "a plain tile enclosed by water";
    EXPECT_TRUE(p->is_open_at(-1, 1));
    EXPECT_TRUE(p->is_open_at(0, 1)) << "an empty place on the border";
    EXPECT_TRUE(p->is_open_at(4, 1)) << "empty places lead out";
    EXPECT_FALSE(p->is_open_at(1, 1)) << "water itself";
}

// A land's pool holds more positions than a search of a fixed size: the
// inside of a ring of water 32 x 32 tiles wide is still enclosed.
TEST_F(PoolTest, AWideRingOfWaterEnclosesMoreThanAThousandPlaces)
{
    // The small pool goes before its floor, and the floor's number for it is cleared between the
    // two. Afterwards p is fetched anew, since it pointed into the freed list.
    pool_sys.free();
    floor->pool = 0;
    floor_list.free();
    make_floor(new Floor(), 8 * 36, 8 * 36);
    p = pool_sys.get(floor->pool = pool_sys.add_pool(floor->number, 0, 0));
    ASSERT_EQ(p->slots(), 36 * 36);
    auto water = [&](int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2) {
        p->add_tiles(2, 1, 8 * tx1, 8 * ty1, 8 * tx2 + 7, 8 * ty2 + 7);
    };
    // The four sides form a ring from 1 to 34 on both axes, so 32 x 32 = 1024 places lie inside
    // and one empty row or column runs around it. The place (2, 33) is an inner corner, where a
    // search that stepped diagonally would slip out.
    water(1, 1, 34, 1);
    water(1, 34, 34, 34);
    water(1, 2, 1, 33);
    water(34, 2, 34, 33);
    EXPECT_FALSE(p->is_open_at(17, 17));
    EXPECT_FALSE(p->is_open_at(2, 33));
    EXPECT_TRUE(p->is_open_at(0, 17));
    p->remove_tiles(8 * 34, 8 * 20, 8 * 34 + 7, 8 * 20 + 7); // a gap in the ring
    EXPECT_TRUE(p->is_open_at(17, 17));
}

// ---- copies and shifts

TEST_F(PoolTest, ARoomTurnedAQuarterCopiesItsLayoutsPoolTurned)
{
    Layout& l = *layout_list.get(layout_list.add());
    l.width = 16, l.height = 24;
    // The source is 2 x 3 tiles and the room 3 x 2, since a quarter turn swaps the sides. The two
    // tiles do not touch and have different kinds and options, so a mirrored or swapped copy would
    // be noticed.
    Pool& source = *pool_sys.get(pool_sys.add_pool(0, l.number, 0));
    source.add_tiles(2, 4, 0, 0, 7, 7);    // (0, 0)
    source.add_tiles(3, 5, 8, 16, 15, 23); // (1, 2)
    ASSERT_EQ(+tile(0, 0, &source)->direction, 0);
    Room& r = add_test_room(floor->number, 8, 0, 31, 15);
    r.direction = floor_test::quarter;
    Pool& copy = *pool_sys.get(pool_sys.add_pool(floor->number, 0, r.number));
    ASSERT_EQ(copy.width, 3);
    ASSERT_EQ(copy.height, 2);
    copy.copy_rotated(&source, r.number);
    EXPECT_EQ(copy.tile_count, 2);
    // Source (i, h' - 1 - j) lands on (j, i).
    const PoolTileModel* a = tile(2, 0, &copy);
    // With a source height of 3, source tile (0, 0) needs j = 2 and lands on (2, 0). Source tile
    // (1, 2) needs j = 0 and lands on (0, 1).
    const PoolTileModel* b = tile(0, 1, &copy);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A copied tile is not shaped from its new neighbours: it keeps its model, and its direction
    // moves on by the room's quarter, from 0 to 90.
    EXPECT_EQ(+a->direction, 90);
    EXPECT_EQ(+a->option, 4);
    EXPECT_EQ(+b->kind, 3);
    EXPECT_EQ(+b->option, 5);
    EXPECT_EQ(def_of(a->item), def_of(tile(0, 0, &source)->item));
    EXPECT_FALSE(a->has_refresh_mark());
}

TEST_F(PoolTest, AShiftDeletesTilesTheNewRasterCannotHold)
{
    Layout& l = *layout_list.get(layout_list.add());
    l.width = 24, l.height = 8;
    Pool& q = *pool_sys.get(pool_sys.add_pool(0, l.number, 0));
    q.add_tiles(2, 1, 0, 0, 23, 7);
    const int32_t before = live_items();
    // Narrowing the layout does nothing to the pool by itself. The shift by zero makes it measure
    // its owner again, and at 16 cells column 2 no longer fits.
    l.width = 16;
    q.shift(0, 0);
    EXPECT_EQ(q.width, 2);
    EXPECT_EQ(q.tile_count, 2);
    EXPECT_EQ(live_items(), before - 1) << "the third tile went with its item";
    int32_t objects = 0;
    // count() can include slots whose object is gone, so the living objects are counted one by
    // one.
    for (int32_t n = 1; n <= pool_tile_list.count(); ++n)
        objects += pool_tile_list.get(n) != nullptr;
    EXPECT_EQ(objects, 2);
}

// ---- water

TEST_F(PoolTest, TheWaterTakesItsLookFromTheFloorsKind)
{
    const struct
    {
        const char* what;
        int32_t kind;
        const char* sphere;
        uint8_t indoor;
    } cases[] = {{"indoors", FloorRow::kind_floor, "spheremap", 1},
                 {"outdoors", FloorRow::kind_outdoor, "spheremap", 0},
                 {"land", FloorRow::kind_land, "spheremap2", 0}};
    floor->position.z = 100.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        floor_kind(c.kind);
        // Each kind gets a pool of its own, added after the kind is set, because the water's look
        // is taken from the floor as it is then.
        Pool& q = *pool_sys.get(pool_sys.add_pool(floor->number, 0, 0));
        lay(2, 0, 0, 0, 0, &q);
        const Water* w = q.get_water();
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->sphere_map, c.sphere);
        EXPECT_EQ(w->tint, c.indoor);
        // The surface lies 30 units below the floor, which stands at 100.
        EXPECT_FLOAT_EQ(w->level(), 70.0f);
        // A cell is 32 units wide. The water spans all 50 cells of the owner, not just the 48 that
        // the raster covers.
        EXPECT_EQ(w->max.x - w->min.x, 50 * 32.0f);
        q.release_water();
        EXPECT_EQ(q.get_water(), nullptr);
    }
}

TEST_F(PoolTest, OnlyTheWaterCellsOfATileGetASurface)
{
    Scene scene;
    // The water's parts hang in a sector of this local scene. The water is released and the
    // floor's pointer cleared before the scene is destroyed at the end of the test.
    floor->sector = scene.new_sector();
    pool_test::Bitmaps bitmaps;
    pool_test::Cells& c = bitmaps.cells[2]; // a lone tile's model
    c = pool_test::all(1);
    for (int32_t i = 0; i < 64; ++i)
        if (i / 8 >= 2 && i / 8 <= 5 && i % 8 >= 2 && i % 8 <= 5)
            c[size_t(i)] = 2;
    // Two of the dry cells get kinds 3 and 4 to show that no kind but 2 takes a surface. They lie
    // away from the water block, so any vertex they raised would add to the count.
    c[0] = 3, c[7] = 4;
    bitmaps.build();
    lay_at(2, 1, 1);
    Water* w = p->get_water();
    ASSERT_NE(w, nullptr);
    EXPECT_GE(p->water_link.part_count(), 1);
    int32_t wet = 0;
    for (int32_t t = 0; t < w->tile_count; ++t) {
        int32_t vw = 0, vh = 0;
        const PlaneVertex2* v = w->tile_vertices(t, vw, vh);
        // The top byte of a vertex colour is its alpha, and a vertex counts as wet when that is
        // not zero. tile_vertices can give null, which the loop condition skips.
        for (int32_t k = 0; v && k < vw * vh; ++k)
            wet += (v[k].color >> 24) != 0;
    }
    // The vertices of the 4 x 4 water cells: 5 x 5, none of the rim's.
    EXPECT_EQ(wet, 25);
    // Hiding works through the alpha too: the vertices stay in place and none is wet any more.
    p->hide_water_xy(1, 1);
    wet = 0;
    for (int32_t t = 0; t < w->tile_count; ++t) {
        int32_t vw = 0, vh = 0;
        const PlaneVertex2* v = w->tile_vertices(t, vw, vh);
        for (int32_t k = 0; v && k < vw * vh; ++k)
            wet += (v[k].color >> 24) != 0;
    }
    EXPECT_EQ(wet, 0);
    p->release_water();
    EXPECT_EQ(p->water_link.part_count(), 0);
    floor->sector = nullptr;
}

// On every turn of the floor the water grid turns with it, and the wet
// vertices span exactly the cells whose kinds are water: a block in the
// tile's middle, one at each corner of it and the whole tile, whose cells
// along the tile's edges keep their outer vertices.
TEST_F(PoolTest, TheWaterOfATurnedFloorCoversExactlyTheWaterCellsOfTheTile)
{
    Scene scene;
    floor->sector = scene.new_sector();
    floor->position = {2000.0f, 3000.0f, 0.0f};
    const struct
    {
        int32_t x1, y1, x2, y2; // the water cells within the tile
    } blocks[] = {{2, 2, 5, 5}, {0, 0, 3, 3}, {4, 0, 7, 3},
                  {0, 4, 3, 7}, {4, 4, 7, 7}, {0, 0, 7, 7}};
    for (const auto& b : blocks) {
        // Made anew for each block: the destructor unloads the bitmap table and leaves the
        // temporary folder, so the next block starts from an empty table.
        pool_test::Bitmaps bitmaps;
        pool_test::Cells& c = bitmaps.cells[2];
        c = pool_test::all(1);
        for (int32_t l = b.y1; l <= b.y2; ++l)
            for (int32_t v = b.x1; v <= b.x2; ++v)
                c[size_t(8 * l + v)] = 2;
        bitmaps.build();
        for (int quarters = 0; quarters < 4; ++quarters) {
            SCOPED_TRACE(testing::Message() << "cells " << b.x1 << "," << b.y1 << " to " << b.x2
                                            << "," << b.y2 << ", quarters " << quarters);
            floor->direction = float(quarters) * floor_test::quarter;
            // The direction is set before the pool is added, so the water is made for this turn.
            // The pool's origin is 0, which puts cells 8 to 15 on tile (1, 1).
            Pool& q = *pool_sys.get(pool_sys.add_pool(floor->number, 0, 0));
            q.show_preview_tiles(2, 1, 8, 8, 15, 15);
            q.commit_preview_tiles();
            Water* w = q.get_water();
            ASSERT_NE(w, nullptr);
            // The bounds start inverted, so the first wet vertex sets all four. If none were wet
            // they would stay at these values and the comparisons below would fail.
            float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;
            int32_t wet = 0;
            for (int32_t t = 0; t < w->tile_count; ++t) {
                int32_t vw = 0, vh = 0;
                const PlaneVertex2* v = w->tile_vertices(t, vw, vh);
                // Border vertices shared by two tiles count in one.
                for (int32_t k = 0; v && k < vw * vh; ++k)
                    if ((v[k].color >> 24) != 0 &&
                        (k % vw < vw - 1 || t % w->tiles_x == w->tiles_x - 1) &&
                        (k / vw < vh - 1 || t / w->tiles_x == w->tiles_y - 1)) {
                        x1 = std::min(x1, v[k].pos.x), x2 = std::max(x2, v[k].pos.x);
                        y1 = std::min(y1, v[k].pos.y), y2 = std::max(y2, v[k].pos.y);
                        ++wet;
                    }
            }
            // The first corner of the first water cell and the far corner
            // of the last, wherever the turn puts them.
            float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
            // Tile (1, 1) starts at cell 8. The far corner is one past the last water cell, hence
            // 9. A turn can swap which of the two points has the smaller coordinate, so they are
            // compared through min and max.
            floor->grid_point_to_world(float(8 + b.x1), float(8 + b.y1), ax, ay);
            floor->grid_point_to_world(float(9 + b.x2), float(9 + b.y2), bx, by);
            EXPECT_FLOAT_EQ(x1, std::min(ax, bx));
            EXPECT_FLOAT_EQ(x2, std::max(ax, bx));
            EXPECT_FLOAT_EQ(y1, std::min(ay, by));
            EXPECT_FLOAT_EQ(y2, std::max(ay, by));
            // A run of n cells has n + 1 vertices. The block from 2 to 5 gives 5 x 5 = 25, and the
            // whole tile 9 x 9 = 81.
            EXPECT_EQ(wet, (b.x2 - b.x1 + 2) * (b.y2 - b.y1 + 2));
            // The pool and its water are both removed, so the next turn cannot pick up a grid made
            // for this one.
            pool_sys.remove_pool(q.number);
            water_array.clear();
        }
    }
    floor->direction = 0.0f;
    floor->sector = nullptr;
}

TEST_F(PoolTest, AWaterThatRefusesItsSectorsDoesNotHoldTheLoop)
{
    // No floor sector at all: the mask waits for sectors that never come.
    lay(2, 0, 0, 5, 3);
    // All 24 places have been laid with water by now, and reaching this line already shows that
    // the laying did not wait for sectors. The water object exists, but no part of it is linked.
    ASSERT_NE(p->get_water(), nullptr);
    EXPECT_EQ(p->water_link.part_count(), 0);
}

TEST_F(PoolTest, OffsetsAndRectanglesForTheFourQuarterTurns)
{
    // The raster covers 40 x 24 cells, which leaves margins of 3 on the left, 5 at the top, 7 on
    // the right and 3 at the bottom. Each turn takes its offset from the two margins that come
    // first then: right and bottom, 7 and 3, for the half turn.
    p->move_to(3, 5); // ox 3, oy 5 of a 50 x 32 owner; raster 5 x 3
    ASSERT_EQ(p->width, 5);
    ASSERT_EQ(p->height, 3);
    const struct
    {
        int quarters;
        int32_t ox, oy;
        int32_t rect[4];
    } cases[] = {{0, 3, 5, {1, 0, 2, 1}},
                 {1, 3, 3, {1, 1, 2, 2}},
                 {2, 7, 3, {2, 1, 3, 2}},
                 {3, 5, 7, {0, 2, 1, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quarters);
        floor->direction = c.quarters * floor_test::quarter;
        int32_t ox = -1, oy = -1, r[4] = {};
        ASSERT_TRUE(p->water_offset(ox, oy));
        EXPECT_EQ(ox, c.ox);
        EXPECT_EQ(oy, c.oy);
        // Tiles (1, 0) to (2, 1) turn within the 5 x 3 raster. For the half turn x becomes 4 - x
        // and y becomes 2 - y, which gives (2, 1) to (3, 2), with the smaller corner first again.
        ASSERT_TRUE(p->water_rect(1, 0, 2, 1, r[0], r[1], r[2], r[3]));
        EXPECT_EQ(std::vector<int32_t>(r, r + 4), std::vector<int32_t>(c.rect, c.rect + 4));
    }
    // An angle between quarters has no whole-cell mapping, so both functions report failure.
    floor->direction = 0.3f;
    int32_t ox = 0, oy = 0, r[4] = {};
    EXPECT_FALSE(p->water_offset(ox, oy));
    EXPECT_FALSE(p->water_rect(0, 0, 0, 0, r[0], r[1], r[2], r[3]));
    floor->direction = 0.0f;
}

// ---- terrain

TEST_F(PoolTest, CutAndRestoreTouchExactlyTheTrianglesUnderTheTile)
{
    // A ground of 4 x 4 quads of 128 units from the raster's first corner:
    // tile (0, 0) covers the first 2 x 2 quads wholly.
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    ASSERT_TRUE(p->tile_corner_world(0, 0, x0, y0));
    ASSERT_TRUE(p->tile_corner_world(1, 1, x1, y1));
    ASSERT_FLOAT_EQ(x1 - x0, 256.0f);
    ASSERT_FLOAT_EQ(y1 - y0, 256.0f);
    Scene scene;
    auto* ground = new Plane(1, 0);
    ground->init(25, 32, 1, 1);
    auto* v = static_cast<PlaneVertex1*>(ground->vertex_array(1));
    for (int32_t j = 0; j < 5; ++j)
        for (int32_t i = 0; i < 5; ++i)
            v[j * 5 + i] = {{x0 + 128.0f * i, y0 + 128.0f * j, 0.0f}, {0, 0, 1}, ~0u, 0, 0};
    for (int32_t q = 0; q < 16; ++q) {
        // The first vertex of quad q in a grid of 5 x 5 vertices. Quad 5 is row 1, column 1, so a
        // = 6 and its triangles are (6, 7, 12) and (6, 12, 11). Both share the diagonal from a to
        // a + 6.
        const auto a = static_cast<uint16_t>(q / 4 * 5 + q % 4);
        ground->set_triangle(2 * q, 0, a, uint16_t(a + 1), uint16_t(a + 6));
        ground->set_triangle(2 * q + 1, 0, a, uint16_t(a + 6), uint16_t(a + 5));
    }
    // The third index of each triangle is kept, since that is the one a cut overwrites and a
    // restore has to bring back.
    std::vector<uint16_t> before(32);
    for (int32_t t = 0; t < 32; ++t)
        before[size_t(t)] = ground->indices[t].c;
    SceneSector* s = scene.new_sector();
    s->set_box({{x0, y0, -1.0f}, {x0 + 512.0f, y0 + 512.0f, 1.0f}});
    s->set_plane(ground, {0.0f, 0.0f, 0.0f}, 0.0f);
    // The terrain list is filled by hand with this one sector and marked as built, so the pool
    // works on it and does not collect sectors itself. saved_third needs one entry per sector.
    p->terrain.terrain_sectors = {s};
    p->terrain.saved_third.assign(1, {});
    p->terrain.terrain_built = 1;

    lay_at(2, 0, 0);
    int32_t collapsed = 0;
    for (int32_t t = 0; t < 32; ++t) {
        const PlanePrimitive& k = ground->indices[t];
        // Triangle t belongs to quad t / 2, in column t / 2 % 4 and row t / 8. Triangle 9 is quad
        // 4, column 0 of row 1, and is cut. Triangle 4 is quad 2, column 2, and is not. A cut
        // triangle has its third index equal to its first, so it has no area and is not drawn.
        const bool inside = t / 2 % 4 < 2 && t / 8 < 2;
        EXPECT_EQ(k.c == k.a, inside) << t;
        collapsed += k.c == k.a;
    }
    EXPECT_EQ(collapsed, 8);
    p->remove_tiles(0, 0, 7, 7);
    for (int32_t t = 0; t < 32; ++t)
        EXPECT_EQ(ground->indices[t].c, before[size_t(t)]) << t;
    // The sector belongs to the local scene, so the pool lets go of it before the scene is
    // destroyed.
    p->free_terrain_sectors();
}

// ---- facilities

TEST_F(PoolTest, FacilitiesGoWhenTheCellsUnderThemNoLongerFit)
{
    pool_test::Bitmaps bitmaps;
    // Model 2, a lone tile: a rim row, the rest water.
    pool_test::Cells& c = bitmaps.cells[2];
    c = pool_test::all(2);
    for (int32_t i = 0; i < 8; ++i)
        c[size_t(i)] = 1;
    bitmaps.build();
    lay_at(2, 0, 0);
    // Writes the bitmap's kinds into the floor grid, where the facility check finds them. As the
    // asserts show, the rim row is marked pool_basin and the water rows pool_deck.
    floor->mark_pool_tiles(p->number, 0, 0, 7, 7);
    ASSERT_EQ(cell(3, 0).get(FloorGridCell::pool), FloorGridCell::pool_basin);
    ASSERT_EQ(cell(3, 3).get(FloorGridCell::pool), FloorGridCell::pool_deck);
    Room& r = add_test_room(floor->number, 16, 16, 31, 31);

    // Each row stands on a cell of its own, so no item affects another. Tile (0, 0) covers cells 0
    // to 7, and the room starts at cell 16. What counts is the pair of class and type together
    // with the mark under the item, or its room when it stands on no pool.
    const struct
    {
        const char* what;
        int32_t class_id, type_id;
        int32_t x, y;
        bool in_room;
        bool stays;
    } cases[] = {
        {"302 on the rim", 81, 302, 3, 0, false, true},
        {"302 in the water", 81, 302, 3, 3, false, false},
        {"3/6 in the water", 3, 6, 4, 4, false, true},
        {"3/6 outside rooms on no pool", 3, 6, 20, 2, false, false},
        {"3/6 in a room on no pool", 3, 6, 20, 20, true, true},
        {"25/236 on the rim", 25, 236, 5, 0, false, true},
        {"25/236 off the rim", 25, 236, 20, 3, false, false},
        {"81/300 on the rim", 81, 300, 6, 0, false, false},
    };
    std::vector<int32_t> items;
    for (const auto& k : cases) {
        // type takes the type number before the class number, the reverse of the table's columns.
        type(k.type_id, k.class_id, 'F');
        Item& it = put(def(k.type_id), k.x, k.y, k.x, k.y);
        if (k.in_room) {
            // The item and the room are linked in both directions by hand, because put places the
            // item on the floor without giving it a room.
            it.room = r.number;
            add_test_room_item(r, it.number);
        }
        // Numbers are kept, not references: the check deletes some of these items, and a number
        // can still be looked up afterwards.
        items.push_back(it.number);
    }
    EXPECT_EQ(p->facility_count(), 8) << "the floor lists what it places";
    // Never checked: another type of a facility class, and an item of
    // another class.
    type(240, 25, 'F');
    Item& other = put(def(240), 9, 3, 9, 3);
    EXPECT_FALSE(p->add_facility(other));
    type(225, 11, 'F');
    EXPECT_FALSE(p->add_facility(put(def(225), 10, 3, 10, 3)));

    EXPECT_TRUE(p->check_facilities());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(item_array.get(items[i]) != nullptr, cases[i].stays) << cases[i].what;
    // The refused item stands at cell (9, 3), off the pool's only tile, and survives because it
    // was never on the list.
    EXPECT_NE(item_array.get(other.number), nullptr);
    int32_t left = 0;
    for (const auto& k : cases)
        left += k.stays;
    EXPECT_EQ(p->facility_count(), left) << "the floor's removal took them off the list";
}

TEST_F(PoolTest, ListsOfAPoolWithoutAFloorRefuseEverything)
{
    Layout& l = *layout_list.get(layout_list.add());
    l.width = l.height = 8;
    Pool& q = *pool_sys.get(pool_sys.add_pool(0, l.number, 0));
    type(302, 81, 'F');
    // The item has a type that a floor's pool does accept, so the refusal comes from the missing
    // floor and not from the item.
    Item& it = *item_array.get(item_array.add_item(def(302)));
    EXPECT_FALSE(q.add_facility(it));
    EXPECT_FALSE(q.check_facilities());
    EXPECT_EQ(q.facility_count(), 0);
    EXPECT_EQ(q.get_facility(1), nullptr);
}

// ---- tile objects

TEST_F(PoolTest, TileObjectsMakeTheirPartsOnceAndTheOptionSparesTheFences)
{
    const int32_t n = pool_tile_list.add_new(7);
    PoolTileModel& t = *pool_tile_list.get(n);
    EXPECT_EQ(def_of(t.item), 7);
    // The kind comes from the model number: no kind was passed, and model 7 gives a tile of kind
    // 2.
    EXPECT_EQ(+t.kind, 2);
    EXPECT_EQ(+t.own_number, n);
    t.set_corner(1, 23);
    const int32_t corner = t.corner_items[1];
    EXPECT_EQ(def_of(corner), 23);
    t.clear_refresh_mark();
    // Setting the corner piece that is already there must neither replace the item nor raise the
    // refresh mark. The mark is cleared just before, so the check cannot read one left by the
    // first call.
    t.set_corner(1, 23);
    EXPECT_EQ(+t.corner_items[1], corner);
    EXPECT_FALSE(t.has_refresh_mark());
    // At this point the tile owns two items, its main item and one corner. Calling set_fence twice
    // adds one item in all, and switching the fence off deletes it again.
    const int32_t items = live_items();
    t.set_fence(2, true);
    t.set_fence(2, true);
    EXPECT_EQ(live_items(), items + 1);
    const int32_t fence = t.fence_items[2];
    t.set_fence(2, false);
    EXPECT_EQ(item_array.get(fence), nullptr);
    EXPECT_EQ(+t.fence_items[2], 0);
    t.set_model(99); // no such code: the old item stays
    EXPECT_EQ(def_of(t.item), 7);
    t.set_model(8);
    EXPECT_EQ(def_of(t.item), 8);
    EXPECT_EQ(+t.tile_number, 8);
    pool_tile_list.remove(n);
    EXPECT_EQ(item_array.get(corner), nullptr);
    // Removing the tile object deletes the items it owns, here the main item and the corner, so
    // the count falls by two.
    EXPECT_EQ(live_items(), items - 2);

    // A code the item table lacks makes no item at all.
    const PoolTileModel& none = *pool_tile_list.get(pool_tile_list.add_new(0));
    EXPECT_EQ(+none.item, 0);
    EXPECT_EQ(live_items(), items - 2);
}

// ---- saved images

class PoolImageTest : public PoolTest
{
protected:
    TempDir dir;

    std::string saved_tiles()
    {
        // The tile section alone, used for its length: save_all writes the same section first, so
        // its size is where the pool section begins.
        const std::string path = dir / "tiles.bin";
        {
            File f;
            EXPECT_TRUE(f.create(path.c_str(), 0, 1));
            EXPECT_TRUE(pool_tile_list.save(f));
        }
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The tile objects come before the pools that name them, and load_all reads in the same order.
    // The file object leaves its inner scope before the path is opened again for reading.
    std::string save_all()
    {
        const std::string path = dir / "pools.bin";
        {
            File f;
            EXPECT_TRUE(f.create(path.c_str(), 0, 1));
            EXPECT_TRUE(pool_tile_list.save(f));
            EXPECT_TRUE(pool_sys.save(f));
        }
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool load_all(const std::string& bytes)
    {
        const std::string path = dir / "in.bin";
        // The temporary stream is destroyed at the end of this statement, so the bytes are written
        // and the file is closed before it is opened below.
        std::ofstream(path, std::ios::binary) << bytes;
        File f;
        if (!f.open(path.c_str(), 0, 1))
            return false;
        // A refused tile section ends the load here, and the pool section is not read at all.
        return pool_tile_list.load(f) && pool_sys.load(f);
    }
};

TEST_F(PoolImageTest, BothListsComeBackByteForByte)
{
    lay(2, 0, 0, 2, 1);
    lay_at(1, 4, 3);
    type(302, 81, 'F');
    p->add_facility(*item_array.get(item_array.add_item(def(302))));
    p->show_preview_tiles(3, 2, 0, 24, 7, 31); // a preview is saved too
    // Leaves an empty slot behind the pool, so the image has to carry gaps in the list as well.
    const int32_t removed = pool_sys.add_pool(floor->number, 0, 0);
    pool_sys.remove_pool(removed);
    p->usage->income_this_month = 4.0f;
    const std::string first = save_all();
    ASSERT_TRUE(load_all(first));
    // Saving again after the load compares each saved field at once. The checks that follow look
    // at what matters for play and at the water, which is not restored by loading.
    EXPECT_EQ(save_all(), first);
    p = pool_sys.get(floor->pool);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tile_count, 7);
    EXPECT_EQ(p->preview_count, 1);
    EXPECT_EQ(p->facility_count(), 1);
    EXPECT_EQ(p->get_water(), nullptr) << "the water comes back with the floor's activation";
    EXPECT_FLOAT_EQ(p->usage->income_this_month, 4.0f);
    EXPECT_EQ(+tile(1, 1)->pool, p->number);
}

// A layout's pool stands on no floor and binds no tile object to itself:
// it comes back as saved. One tile object in two entries is refused.
TEST_F(PoolImageTest, ALayoutsUnboundTilesComeBackAndATileInTwoEntriesIsRefused)
{
    lay(2, 0, 0, 1, 0);
    Layout& l = *layout_list.get(layout_list.add());
    l.width = 16, l.height = 8;
    const int32_t qn = pool_sys.add_pool(0, l.number, 0);
    // Links the layout back to its pool, as floor->pool does for a floor.
    l.pool = qn;
    Pool* q = pool_sys.get(qn);
    q->add_tiles(2, 1, 0, 0, 15, 7);
    ASSERT_EQ(q->tile_count, 2);
    // The tile objects of a layout's pool carry pool number 0, while those of a floor's pool carry
    // its number. A loader that demanded a match from both would refuse this image.
    ASSERT_EQ(+tile(0, 0, q)->pool, 0);
    const std::string first = save_all();
    ASSERT_TRUE(load_all(first));
    EXPECT_EQ(save_all(), first);
    q = pool_sys.get(qn);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->tile_count, 2);
    EXPECT_NE(tile(1, 0, q), nullptr);

    // Another layout's pool naming the first one's tile object too.
    Layout& other = *layout_list.get(layout_list.add());
    other.width = 8, other.height = 8;
    const int32_t on = pool_sys.add_pool(0, other.number, 0);
    other.pool = on;
    pool_sys.get(on)->add_tiles(2, 1, 0, 0, 7, 7);
    ASSERT_EQ(pool_sys.get(on)->tile_count, 1);
    // The pool's own tile number is kept aside so that the entry can be put back. The image then
    // loads again, which shows that the shared tile object was the reason for the refusal.
    const int32_t own = pool_sys.get(on)->tiles[0];
    pool_sys.get(on)->tiles[0] = pool_sys.get(qn)->tiles[0];
    EXPECT_FALSE(load_all(save_all()));
    EXPECT_EQ(pool_sys.get(on)->tiles[0], pool_sys.get(qn)->tiles[0]) << "as it was";
    pool_sys.get(on)->tiles[0] = own;
    EXPECT_TRUE(load_all(save_all()));
}

TEST_F(PoolImageTest, ABadImageIsRefusedAndTheListsStayAsTheyWere)
{
    lay(2, 0, 0, 1, 0);
    const std::string good = save_all();
    // Blocks carry a 2-byte length. The first tile record follows N and
    // its slot's marker; the pool record the tile list, N and a marker.
    const size_t first_tile = 4 + 4 + 2;
    const size_t tiles_size = saved_tiles().size();
    // The pool section opens with the same ten bytes as the tile section, so the first pool record
    // lies that far behind the tile list.
    const size_t record = tiles_size + 4 + 4 + 2;
    // Overwrites n bytes in a copy of the good image and leaves its length alone, so each case
    // differs in one field. The bytes are taken from the start of the value, which for a 2-byte
    // field is the low half of the integer.
    auto with = [&](size_t at, const void* bytes, size_t n) {
        std::string b = good;
        std::memcpy(&b[at], bytes, n);
        return b;
    };
    const int32_t huge = 0x40000000, bad_tile = 9, seven = 7;
    const uint8_t bad_kind = 6;
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 10)},
        {"a tile kind out of range", with(first_tile + 13, &bad_kind, 1)},
        {"a tile direction not a quarter", with(first_tile + 11, &seven, 2)},
        {"a raster of a huge width", with(record + 24, &huge, 2)},
        {"a layer naming a dead tile", with(record + 241 + 2, &bad_tile, 4)},
        {"a pool number not its slot", with(record, &seven, 4)},
        {"a tile of another pool", with(first_tile + 9, &seven, 2)},
    };
    const int32_t tiles = p->tile_count;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(load_all(c.bytes));
        // A load that gets past the tile section may have replaced objects, so the pool is looked
        // up again before it is checked.
        p = pool_sys.get(floor->pool);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->tile_count, tiles);
        EXPECT_NE(tile(0, 0), nullptr);
        // The refused section changed nothing; a pool section refused
        // after a good tile section leaves that one loaded.
        const std::string now = save_all();
        EXPECT_EQ(now.substr(tiles_size), good.substr(tiles_size));
        // True for the cases whose damage lies behind the tile section, including the shortened
        // image. For the others the comparison of the pool section above has to do.
        if (c.bytes.compare(0, tiles_size, good, 0, tiles_size) == 0)
            EXPECT_EQ(now, good);
        // Reloads the good image, so that each case starts from the same lists and not from what
        // the previous one left.
        ASSERT_TRUE(load_all(good));
    }
}

} // namespace
