// A room's pool: its facilities and edge items, the guests inside the room
// and the random spots in and beside the water.
#include "PoolTiles.h"
#include "RoomFixture.h"

#include "support/TestRandom.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"

#include "grounds/Pool.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "rooms/RoomKinds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using room_test::RoomFixture;

// Drives a RoomKind10 and its pool through registering items, counting guests and drawing random
// spots. SetUp lays a pool of two tiles inside the room. A test puts tiles and items into it as
// needed and marks the floor cells last, because those marks are what the drawn spots are checked
// against. The seed is fixed, so the random draws repeat from run to run.
class RoomPoolTest : public RoomFixture
{
public:
    RoomKind10* room = nullptr;
    Pool* pool = nullptr;
    // The bitmap of model 30: basin in its left half, deck in its right.
    pool_test::Bitmaps bitmaps;

    void SetUp() override
    {
        RoomFixture::SetUp();
        misc.set_seed(TestRandom(140).next());
        room = dynamic_cast<RoomKind10*>(&add_test_room(floor->number, 2, 2, 21, 13, 10));
        floor->inc_in_room_count(2, 2, 21, 13);
        room->pool = pool_sys.add_pool(floor->number, 0, room->number);
        pool = pool_sys.get(room->pool);
        // Two tiles of 8 by 8 cells from 4,4 cover columns 4 to 19 and rows 4 to 11, within the
        // room's 2..21 by 2..13.
        pool->origin_x = 4, pool->origin_y = 4;
        pool->width = 2, pool->height = 1;
        pool->tiles.assign(2, 0);
        pool->preview.assign(2, 0);
        pool_test::Cells& c = bitmaps.cells[30];
        for (int32_t i = 0; i < 64; ++i)
            c[size_t(i)] = i % 8 < 4 ? 1 : 2;
        bitmaps.build();
    }
    void TearDown() override
    {
        // Pools and tiles live in globals that outlast the fixture, so they are emptied here.
        pool_sys.free();
        pool_tile_list.clear();
        RoomFixture::TearDown();
    }
    static std::vector<int32_t> entries(const Dynarr* list)
    {
        std::vector<int32_t> out;
        // Elements are numbered from 1; a null list gives an empty vector.
        for (int32_t n = 1; list && n <= list->count(); ++n)
            out.push_back(*static_cast<const int32_t*>(list->element(n)));
        return out;
    }
    Item& item_of(int32_t class_id, int32_t type_id)
    {
        type(type_id, class_id, 'F');
        Item& it = *item_array.get(item_array.add_item(def(type_id)));
        return it;
    }
};

TEST_F(RoomPoolTest, FacilitiesAndEdgeItemsGoIntoTheirLists)
{
    Item& ladder = item_of(3, 6);
    // Same class as the ladder but another type, so the type decides which item is a facility.
    Item& other = item_of(3, 7);
    Item& edge = item_of(89, 344);
    EXPECT_TRUE(room->register_pool_item(ladder));
    EXPECT_FALSE(room->register_pool_item(other));
    EXPECT_TRUE(room->register_pool_item(edge));
    EXPECT_EQ(entries(pool->facilities.get()), std::vector<int32_t>{ladder.number});
    EXPECT_EQ(entries(pool->edge_items.get()), std::vector<int32_t>{edge.number});
    EXPECT_TRUE(room->unregister_pool_item(edge));
    EXPECT_EQ(pool->edge_item_count(), 0);

    // Rebuilt from the layout, every item after the skipped one still counts.
    pool->remove_facility(ladder);
    for (Item* it : {&ladder, &other})
        add_test_room_item(*room, it->number);
    room->rebuild_pool_from_layout();
    EXPECT_EQ(entries(pool->facilities.get()), std::vector<int32_t>{ladder.number});

    // Without a pool, registering, reserving and marking each report false.
    room->pool = 0;
    EXPECT_FALSE(room->register_pool_item(ladder));
    EXPECT_FALSE(room->reserve_pool_cells());
    EXPECT_FALSE(room->mark_pool_cells());
}

TEST_F(RoomPoolTest, OnlyGuestsInsideTheRectangleCount)
{
    EXPECT_TRUE(room->no_guest_inside());
    unit_at(25, 5, 7); // a guest outside the rectangle
    unit_at(5, 5);     // staff inside
    EXPECT_TRUE(room->no_guest_inside());
    // The guest's cell now counts as inside a room, so the in-room mark alone must not make it
    // this room's guest.
    floor->inc_in_room_count(25, 5, 25, 5);
    EXPECT_TRUE(room->no_guest_inside()) << "in another room's cells, not this one's";
    unit_at(6, 6, 7);
    EXPECT_FALSE(room->no_guest_inside());
}

TEST_F(RoomPoolTest, RandomSpotsInTheWaterOrBesideFurniture)
{
    // Known values show later whether a failed call wrote to the position.
    D3DVECTOR at{1, 2, 3};
    EXPECT_FALSE(room->random_pool_position(at, 50, true)) << "no tiles";
    pool_test::put_tile(*pool, 0, 0, 30);
    PoolTileModel& furniture = pool_test::put_tile(*pool, 1, 0, 30);
    furniture.item = item_of(81, 300).number;
    floor->mark_pool_tiles(room->pool, 4, 4, 19, 11);

    // Zero attempts fail even though there is water to find.
    EXPECT_FALSE(room->random_pool_position(at, 0, true));
    EXPECT_FLOAT_EQ(at.x, 1.0f) << "left alone";
    ASSERT_TRUE(room->random_pool_position(at, 200, true));
    int32_t cx = 0, cy = 0;
    floor->world_to_grid(at.x, at.y, cx, cy);
    EXPECT_TRUE(floor->get_grid_cell(cx, cy)->is_pool_basin());
    EXPECT_FLOAT_EQ(at.z, 0.0f);

    // The furniture has no interaction positions: no deck spot, after
    // exactly the attempts given.
    const uint32_t before = misc.get_seed();
    EXPECT_FALSE(room->random_pool_position(at, 7, false));
    // A second generator replays the draws from the same seed: 7 attempts of two draws are 14, so
    // equal seeds rule out an early end.
    Misc count;
    count.set_seed(before);
    for (int i = 0; i < 14; ++i)
        count.random15();
    EXPECT_EQ(misc.get_seed(), count.get_seed()) << "two draws an attempt";

    // One interaction position on the furniture is enough to make a deck spot possible.
    interactions(item_array.get(furniture.item)->def_number, {{0, 0, 0, 0, 1}});
    ASSERT_TRUE(room->random_pool_position(at, 400, false));
    floor->world_to_grid(at.x, at.y, cx, cy);
    EXPECT_TRUE(floor->get_grid_cell(cx, cy)->is_pool_deck());
    // The second tile starts at column 4 + 8 = 12.
    EXPECT_GE(cx, 12) << "on the tile with the furniture";
}

} // namespace
