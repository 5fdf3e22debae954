// A bather's place at the pool: on a 3 x 3-tile pool with bitmaps, the
// facilities a swimmer in mid-pool, on an edge tile and on land may use,
// the bitmap byte read by the tile's rotation, the free place under the
// unit taken without a draw, the parity of water and land places, and the
// list of at most 32 pairs.
#include "PoolTiles.h"
#include "UnitFixture.h"

#include "grounds/Pool.h"
#include "items/ItemOutdoorFacility.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

using unit_test::UnitTest;

class PoolTest : public UnitTest
{
public:
    Pool* pool = nullptr;
    pool_test::Bitmaps bitmaps;

    void SetUp() override
    {
        UnitTest::SetUp();
        pool = pool_sys.get(pool_sys.add_pool(floor->number, 0, 0));
        ASSERT_NE(pool, nullptr);
        pool->origin_x = 4;
        pool->origin_y = 4;
        pool->width = 3;
        pool->height = 3;
        pool->tiles.assign(9, 0);
        pool->preview.assign(9, 0);
        floor->pool = pool->number;
    }
    void TearDown() override
    {
        pool_sys.free();
        pool_tile_list.clear();
        bitmaps.unload();
        UnitTest::TearDown();
    }
    // The tile at (tx, ty), made of model 30 + its index when none lies
    // there: each position reads its own bitmap.
    PoolTileModel& tile(int32_t tx, int32_t ty)
    {
        if (PoolTileModel* t = pool->base_at(tx + ty * 3))
            return *t;
        return pool_test::put_tile(*pool, tx, ty, 30 + tx + ty * 3);
    }
    void empty(int32_t tx, int32_t ty) { pool->clear_tile(tx + ty * 3); }
    // A facility with `count` places, place n of group n starting on cell (x, y).
    ItemOutdoorFacility* facility(int32_t count, int32_t x = 1, int32_t y = 1)
    {
        std::vector<ItemInteract> places;
        const float wx = at(x), wy = at(y);
        for (int32_t n = 1; n <= count; ++n)
            places.push_back(position(1, n, wx - 16, wy - 16, wx + 16, wy + 16));
        return make<ItemOutdoorFacility>(add_def(66, 209, places), 0.0f, 0.0f);
    }
    // Every tile filled with its own facility and a bitmap all of water.
    void fill()
    {
        for (int32_t i = 0; i < 9; ++i) {
            bitmaps.cells[30 + i] = pool_test::all(2);
            tile(i % 3, i / 3).item = facility(4)->number;
        }
        bitmaps.build();
    }
    struct Spot
    {
        int32_t tile = 0, item = 0, group = 0, n = 0, found = 0;
    };
    Spot choose(Unit& u, int32_t in_water)
    {
        Spot s;
        s.found = u.choose_pool_spot(s.tile, s.item, s.group, s.n, in_water);
        return s;
    }
};

TEST_F(PoolTest, ASwimmerInMidPoolGetsOnlyOpenCornersOnAnEdgeTileItsOwnToo)
{
    fill();
    Unit& mid = unit_on_cell(4 + 8 + 3, 4 + 8 + 3); // tile (1, 1)
    EXPECT_EQ(choose(mid, 1).found, 0) << "every neighbour closed";
    // The (+1, +1) corner tile empties and its corner slot has a facility.
    ItemOutdoorFacility* corner = facility(4);
    empty(2, 2);
    tile(1, 1).corner_items[1] = corner->number;
    for (int i = 0; i < 20; ++i) {
        const Spot s = choose(mid, 1);
        ASSERT_EQ(s.found, 1);
        EXPECT_EQ(s.item, corner->number) << "the own facility: its open corner holds an item";
        EXPECT_EQ(s.n % 2, 0);
        EXPECT_EQ(s.tile, 1 * 3 + 1 + 1);
    }
    // On the pool's edge the tile's own facility is offered as well.
    Unit& edge = unit_on_cell(4 + 8 + 3, 4 + 16 + 3); // tile (1, 2)
    std::set<int32_t> items;
    for (int i = 0; i < 40; ++i)
        items.insert(choose(edge, 1).item);
    EXPECT_EQ(items, (std::set<int32_t>{+tile(1, 2).item})) << "corner slots empty";
    tile(1, 2).shape = 3;
    EXPECT_EQ(choose(edge, 1).found, 0) << "a tile of kind 3 keeps its own from the water";
}

TEST_F(PoolTest, OnLandTheBitmapIsReadByTheTilesRotation)
{
    const int32_t dx = 2, dy = 5;
    const struct
    {
        int32_t degrees, byte;
    } cases[] = {
        {0, dx + 8 * dy}, {90, 56 + dy - 8 * dx}, {180, 63 - 8 * dy - dx}, {270, 7 + 8 * dx - dy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        pool_test::Cells& bitmap = bitmaps.cells[30];
        bitmap = {};
        bitmap[size_t(c.byte)] = 3;
        bitmaps.build();
        empty(0, 0);
        PoolTileModel& t = tile(0, 0);
        t.item = facility(4)->number;
        t.direction = static_cast<int16_t>(c.degrees);
        Unit& u = unit_on_cell(4 + dx, 4 + dy);
        const Spot s = choose(u, 0);
        ASSERT_EQ(s.found, 1);
        EXPECT_EQ(s.item, +t.item);
        EXPECT_EQ(s.n % 2, 1) << "a land place";
        bitmap[size_t(c.byte)] = 1;
        bitmaps.build();
        EXPECT_EQ(choose(u, 0).found, 0) << "no water at the unit's cell";
        unit_array.remove_unit(u.unit_number);
    }
    // Without its own, a corner facility whose variant has water there.
    pool_test::Cells variant{};
    variant[size_t(7 + 8 * dx - dy)] = 2; // slot 1 reads at 270 degrees
    bitmaps.cells[30] = {};
    bitmaps.cells[21] = variant;
    bitmaps.build();
    empty(0, 0);
    PoolTileModel& t = tile(0, 0);
    t.item = facility(4)->number;
    ItemOutdoorFacility* corner = facility(4);
    t.corner_items[1] = corner->number;
    t.corner_codes[1] = 21;
    Unit& u = unit_on_cell(4 + dx, 4 + dy);
    EXPECT_EQ(choose(u, 0).item, corner->number);
}

TEST_F(PoolTest, AFreePlaceUnderTheUnitIsTakenWithoutADraw)
{
    bitmaps.cells[30] = pool_test::all(2);
    bitmaps.build();
    PoolTileModel& t = tile(0, 0);
    Unit& u = unit_on_cell(6, 6);
    // Place 3 starts on the unit's cell; 1 and 5 elsewhere.
    std::vector<ItemInteract> places = {
        position(1, 1, at(2) - 16, at(2) - 16, at(2) + 16, at(2) + 16),
        position(1, 2, at(2) - 16, at(2) - 16, at(2) + 16, at(2) + 16),
        position(1, 3, at(6) - 16, at(6) - 16, at(6) + 16, at(6) + 16),
        position(1, 4, at(7) - 16, at(7) - 16, at(7) + 16, at(7) + 16),
        position(1, 5, at(3) - 16, at(3) - 16, at(3) + 16, at(3) + 16),
        position(1, 6, at(3) - 16, at(3) - 16, at(3) + 16, at(3) + 16)};
    auto* f = make<ItemOutdoorFacility>(add_def(66, 209, places), 0.0f, 0.0f);
    t.item = f->number;
    misc.set_seed(99);
    const Spot s = choose(u, 0);
    const int32_t next = misc.random(1000);
    misc.set_seed(99);
    EXPECT_EQ(next, misc.random(1000)) << "no draw was made";
    ASSERT_EQ(s.found, 1);
    EXPECT_EQ(s.n, 3);
    EXPECT_EQ(s.group, 3);
    // Taken, it goes to a draw among the others of its parity.
    f->place_mask = 1u << 2;
    std::set<int32_t> seen;
    for (int i = 0; i < 60; ++i)
        seen.insert(choose(u, 0).n);
    EXPECT_EQ(seen, (std::set<int32_t>{1, 5}));
    // In the water only even places.
    seen.clear();
    for (int i = 0; i < 60; ++i)
        seen.insert(choose(u, 1).n);
    EXPECT_EQ(seen, (std::set<int32_t>{2, 4, 6}));
    // Everything taken: none.
    f->place_mask = ~0u;
    EXPECT_EQ(choose(u, 0).found, 0);
}

TEST_F(PoolTest, TheDrawListHoldsAtMostThirtyTwoPairs)
{
    fill();
    Unit& edge = unit_on_cell(4 + 8 + 3, 4 + 16 + 3); // tile (1, 2): its own is offered
    PoolTileModel& t = tile(1, 2);
    t.item = facility(32, 2, 2)->number;
    ItemOutdoorFacility* a = facility(32, 2, 2);
    ItemOutdoorFacility* b = facility(32, 2, 2);
    empty(0, 2); // the corner tiles on the pool's edge are open anyway
    t.corner_items[0] = a->number;
    t.corner_items[1] = b->number;
    // 48 even places in all; the list takes the own 16 and 16 of the first corner.
    auto* own = dynamic_cast<ItemOutdoorFacility*>(item_array.get(t.item));
    own->place_mask = ~0u;
    a->place_mask = ~0u;
    b->place_mask = ~(1u << 1); // b's place 2 alone is free
    EXPECT_EQ(choose(edge, 1).found, 0) << "b's places never made the list";
    b->place_mask = ~0u;
    a->place_mask = ~(1u << 1);
    const Spot s = choose(edge, 1);
    EXPECT_EQ(s.found, 1);
    EXPECT_EQ(s.item, a->number);
    EXPECT_EQ(s.n, 2);
}

TEST_F(PoolTest, MissingPiecesGiveNoPlaceAndTheExitFindsThePairedPlace)
{
    Unit& u = unit_on_cell(6, 6);
    EXPECT_EQ(choose(u, 0).found, 0) << "the tile is empty";
    Unit& off = unit_on_cell(30, 30);
    EXPECT_EQ(choose(off, 0).found, 0) << "outside the pool's tiles";
    floor->pool = 0;
    EXPECT_EQ(choose(u, 0).found, 0) << "no pool";
    floor->pool = pool->number;

    // Land place 1 and its water partner 2 of the same group.
    bitmaps.cells[30] = pool_test::all(2);
    bitmaps.build();
    PoolTileModel& t = tile(0, 0);
    std::vector<ItemInteract> places = {
        position(1, 1, at(2) - 16, at(2) - 16, at(2) + 16, at(2) + 16),
        position(1, 1, at(5) - 16, at(9) - 16, at(5) + 16, at(9) + 16)};
    t.item = make<ItemOutdoorFacility>(add_def(66, 209, places), 0.0f, 0.0f)->number;
    int32_t x = -1, y = -1;
    ASSERT_EQ(u.pool_exit_cell(x, y), 1);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(5, 9));
    // A binding a saved game brought is let go.
    u.pool_value[0] = u.pool_value[1] = u.pool_value[2] = 7;
    u.force_end_pool_interaction();
    EXPECT_EQ(u.pool_value[0] | u.pool_value[1] | u.pool_value[2], 0);
}

} // namespace
