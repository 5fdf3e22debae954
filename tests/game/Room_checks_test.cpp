// The placement checks inside a room, by placement letter: floor items with
// the pool rules, objects on surfaces, wall items and doors.
#include "RoomFixture.h"

#include <functional>

namespace {

using room_test::RoomFixture;

// A guest room over 2..11 x 2..9 of the floor, with a bath area over 7..10
// x 3..8, both walled.
class RoomChecksTest : public RoomFixture
{
protected:
    // The layout is the plan that items are added to; the room holds the copies that the checks
    // look at.
    Layout* l = nullptr;
    Room* r = nullptr;
    RoomArea* area = nullptr;

    void SetUp() override
    {
        RoomFixture::SetUp();
        l = &layout(guest, 10, 8);
        r = &room(*l, 2, 2);
        // Layout cells count from the room's corner at (2, 2): 5 .. 8 across become 7 .. 10 on the
        // floor, and 1 .. 6 down become 3 .. 8.
        area_in(*l, bath, 5, 1, 8, 6);
        // The room's own area made from the layout's, not the layout's record.
        area = r->get_area(1);
        game.set_help_text(nullptr);
    }
    // The item's type with its letter and class; its definition.
    int32_t item(int32_t type_id, int32_t class_id, char letter, float top = 40.0f)
    {
        // The type has to exist before a definition refers to it. Tests use the returned
        // definition to place the item and to give it its areas.
        type(type_id, class_id, letter);
        return def(type_id, 32, 32, top);
    }
    // An item of the room, placed as the layout places it.
    Item& in_room(int32_t d, int32_t x, int32_t y, int quarters = 0, int32_t la = 0)
    {
        int32_t lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
        float unused = 0;
        // Tests speak in floor cells while the layout needs its own: floor cell (4, 4) is layout
        // cell (2, 2). The height that comes back is not used.
        r->floor_to_layout(x, y, x, y, 0.0f, lx1, ly1, lx2, ly2, unused);
        Item& t = add_to(*l, d, lx1, ly1, lx2, ly2, quarters, la);
        // The room's copy is returned, so a test that turns or lifts the item changes what the
        // next check sees.
        return *r->copy_of(t.number);
    }
    bool check(Item& t, int32_t room_area = 0, bool relaxed = false)
    {
        // Cleared before each check, so the key read afterwards belongs to this check, and an
        // empty key means that it gave no message.
        game.set_help_text(nullptr);
        return r->check_item_position(t, room_area, relaxed);
    }
};

TEST_F(RoomChecksTest, FloorItemsByTheirIds)
{
    const int32_t plain = item(2, 5, 'G');
    const int32_t wave = item(302, 5, 'G');
    const int32_t basin_type = item(236, 5, 'G');
    const int32_t deck = item(235, 5, 'G');
    const int32_t edge_two = item(299, 66, 'G');
    const int32_t edge = item(298, 66, 'G');
    const int32_t rail = item(40, 17, 'G');
    const int32_t outdoor = item(41, 9, 'G');
    // The first four numbers are cell offsets from the item, the last the kind of area. At (4, 4)
    // the wave machine asks for pool basin at (5, 4).
    restrict_areas(wave, {{1, 0, 1, 0, 5}});
    // At (3, 3) this item asks for pool deck at (3, 4).
    restrict_areas(plain, {{0, 1, 0, 1, 6}});
    struct Case
    {
        // The cell set-up and the item are functions because they have to run inside the loop,
        // after the floor is wiped for their case.
        const char* what;
        std::function<void()> set;
        std::function<Item&()> item;
        bool ok;
        const char* key;
    };
    const Case cases[] = {
        {"a free cell", [] {}, [&]() -> Item& { return templ_at(plain, 3, 3); }, false,
         "BlockBySomething"}, // its deck restrict area finds no deck
        {"a unit's cell", [&] { cell(4, 4).put(FloorGridCell::units, 1); },
         [&]() -> Item& { return templ_at(basin_type, 4, 4); }, false, "UnderWater"},
        {"in the basin",
         [&] {
             cell(4, 4).put(FloorGridCell::pool, FloorGridCell::pool_basin);
             // The machine stands in the basin itself; only the deck at (5, 4), where its area
             // needs basin, makes the check fail.
             cell(5, 4).put(FloorGridCell::pool, FloorGridCell::pool_deck);
         },
         [&]() -> Item& { return templ_at(wave, 4, 4); }, false, "CannotAddWaveMachine"},
        {"a wave machine's basin",
         [&] {
             cell(4, 4).put(FloorGridCell::pool, FloorGridCell::pool_basin);
             // With basin at (5, 4) as well, the same item at the same place is accepted.
             cell(5, 4).put(FloorGridCell::pool, FloorGridCell::pool_basin);
         },
         [&]() -> Item& { return templ_at(wave, 4, 4); }, true, ""},
        {"half on the deck", [&] { cell(4, 4).put(FloorGridCell::pool, FloorGridCell::pool_deck); },
         [&]() -> Item& { return templ(deck, 3, 4, 4, 4); }, true, ""},
        {"a deck item on the basin",
         [&] { cell(4, 4).put(FloorGridCell::pool, FloorGridCell::pool_basin); },
         [&]() -> Item& { return templ(deck, 3, 4, 4, 4); }, false, "PoolFacilitiesWrongPosition"},
        {"an edge item of type 299 off the deck", [] {},
         [&]() -> Item& { return templ_at(edge_two, 4, 4); }, false,
         "PoolFacilitiesWrongPositionTwo"},
        {"another edge item off the deck", [] {}, [&]() -> Item& { return templ_at(edge, 4, 4); },
         false, "PoolFacilitiesWrongPosition"},
        {"class 17 off the wall", [] {}, [&]() -> Item& { return templ_at(rail, 4, 4); }, false,
         "MustBeOnWall"},
        {"class 9 on the wall", [] {}, [&]() -> Item& { return templ_at(outdoor, 2, 4); }, false,
         "SomethingInTheWay"},
        {"outside the room", [] {}, [&]() -> Item& { return templ_at(outdoor, 20, 20); }, false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wipe also takes away the marks of the walls. The counted flags are therefore cleared
        // and the walls of room and area counted in again, before the case sets its own cells.
        std::memset(floor->cells, 0, sizeof(FloorGridCell) * floor->width * floor->height);
        r->walls_counted = 0, area->walls_counted = 0;
        r->count_walls();
        area->count_walls();
        c.set();
        EXPECT_EQ(check(c.item()), +c.ok);
        // The key is compared for accepted items too, where it must be empty. The item outside the
        // room is refused without a message.
        EXPECT_EQ(help_key(), +c.key);
    }
}

TEST_F(RoomChecksTest, InteractionPositionsAndRestrictAreasOfOthers)
{
    const int32_t user = item(3, 5, 'G');
    // One cell to the right of the item: placed at (3, 3), its user stands at (4, 3), the cell
    // tried below.
    interactions(user, {{1, 0, 1, 0, 1}});
    // A height of 0 makes the item flat, the one difference from the block that is refused at the
    // same cell.
    const int32_t flat = item(4, 5, 'G', 0.0f);
    const int32_t block = item(5, 5, 'G');
    const int32_t door_space = item(16, 5, 'G');
    const int32_t reach = item(17, 5, 'G');
    // Two cells to the left: from (3, 4) that is (1, 4), while the room begins at column 2.
    interactions(reach, {{-2, 0, -2, 0, 1}});
    // One cell below: placed at (3, 6), the item keeps (3, 7) free.
    restrict_areas(door_space, {{0, 1, 0, 1, 0}});
    in_room(user, 3, 3);
    EXPECT_FALSE(check(templ_at(block, 4, 3)));
    EXPECT_EQ(help_key(), "BlockInteractPos");
    EXPECT_TRUE(check(templ_at(flat, 4, 3))) << "a flat item may stand there";
    in_room(door_space, 3, 6);
    EXPECT_FALSE(check(templ_at(block, 3, 7)));
    EXPECT_EQ(help_key(), "BlockSomething");
    EXPECT_FALSE(check(templ_at(reach, 3, 4)));
    EXPECT_EQ(help_key(), "InteractPosNotFree") << "its place is outside every room";
    // The place to use it would be (7, 5), on the left wall of the bath area.
    EXPECT_FALSE(check(templ_at(user, 6, 5)));
    EXPECT_EQ(help_key(), "InteractPosNotFree") << "the area's wall";
}

TEST_F(RoomChecksTest, ItemsAgainstAWallNeedIt)
{
    const int32_t chair = item(7, 5, 'S');
    // Unturned, the back points to the left: from (3, 4) it meets the wall at column 2. From (4,
    // 4) it meets the free cell (3, 4), so that one is refused.
    EXPECT_TRUE(check(templ_at(chair, 3, 4)));
    EXPECT_FALSE(check(templ_at(chair, 4, 4)));
    EXPECT_EQ(help_key(), "ItemNextToWall");
    // One quarter turn puts the back towards row 2, two put it to the right, where column 7 is the
    // area's wall.
    EXPECT_TRUE(check(templ_at(chair, 4, 3, 1))) << "back to the top wall";
    EXPECT_TRUE(check(templ_at(chair, 6, 4, 2))) << "back to the area's wall";
}

TEST_F(RoomChecksTest, ObjectsNeedASupportThatTakesThem)
{
    const int32_t table = item(8, 5, 'G');
    type(8, 5, 'G').flags = 0x04;
    const int32_t vase = item(9, 5, 'O');
    const int32_t cup = item(10, 5, 'O');
    // The cup's place is its own cell, so once it stands on a table that place is covered by the
    // table.
    interactions(cup, {{0, 0, 0, 0, 1}});
    const int32_t tv = item(51, 15, 'O');
    // Tried before any table is in the room, so there is no support at the cell.
    EXPECT_FALSE(check(templ_at(vase, 4, 4)));
    EXPECT_EQ(help_key(), "OnObject");
    in_room(table, 4, 4);
    EXPECT_TRUE(check(templ_at(vase, 4, 4)));
    // An object with a place of its own needs more from its support than the vase does: the
    // table's type must have column79 set.
    EXPECT_FALSE(check(templ_at(cup, 4, 4)));
    EXPECT_EQ(help_key(), "InteractCannotPutOn");
    EXPECT_TRUE(check(templ_at(tv, 4, 4))) << "a television may stand on any surface";
    // This lifts the first refusal, and the check goes on to the cup's place, which fails for a
    // different reason.
    type(8, 5, 'G').column79 = 1;
    EXPECT_FALSE(check(templ_at(cup, 4, 4))) << "its place is on the table";
    EXPECT_EQ(help_key(), "InteractPosNotFree");
    // The table now carries a vase at this cell, and a second object there is refused although the
    // support is right.
    in_room(vase, 4, 4);
    EXPECT_FALSE(check(templ_at(vase, 4, 4)));
    EXPECT_EQ(help_key(), "AnotherObject");
    EXPECT_TRUE(check(templ_at(vase, 3, 3), 0, true)) << "relaxed: no support needed";
}

TEST_F(RoomChecksTest, ScreensAndTheirControllersOnePerAreaFacingEachOther)
{
    const int32_t screen = item(113, 5, 'O');
    const int32_t control = item(114, 5, 'O');
    const int32_t table = item(8, 5, 'G');
    type(8, 5, 'G').flags = 0x04;
    // Placing takes the layout's number for the area, because items are added to the layout; the
    // checks below take the room's number for it.
    const int32_t la = area->layout_area;
    // The screen at (10, 4) faces -x; a table in the area at (8, 4).
    Item& s = in_room(screen, 10, 4, 2, la);
    in_room(table, 8, 4, 0, la);
    // Cell (9, 6) has no table, so the check is relaxed to pass over the missing support. The
    // limit of one screen still holds when relaxed.
    EXPECT_FALSE(check(templ_at(screen, 9, 6), area->number, true));
    EXPECT_EQ(help_key(), "DuplicatedItemType");
    EXPECT_EQ(help_arg(0), "kind 16") << "the area kind's label";
    EXPECT_EQ(help_arg(1), "TYPE113");
    EXPECT_TRUE(check(templ_at(screen, 3, 3), 0, true)) << "another area of the room";
    // The control at (8, 4) looks to the right and the screen at (10, 4) to the left, so each lies
    // in front of the other.
    EXPECT_TRUE(check(templ_at(control, 8, 4, 0), area->number)) << "they face each other";
    EXPECT_FALSE(check(templ_at(control, 8, 4, 2), area->number));
    EXPECT_EQ(help_key(), "NotFacingAnotherItem") << "the screen lies behind it";
    EXPECT_TRUE(check(templ_at(control, 8, 4, 2), area->number, true))
        << "relaxed: not tested for facing";
    // Turned on the room's copy, the screen now looks to the right as well. The control still has
    // it in front, but both have to face each other.
    s.angle1 = 0.0f;
    EXPECT_FALSE(check(templ_at(control, 8, 4, 0), area->number)) << "the same direction";
    EXPECT_EQ(help_key(), "NotFacingAnotherItem");
    // Area 0 is the room outside its areas, and the facing rule applies only where a screen is
    // found.
    EXPECT_TRUE(check(templ_at(control, 8, 4, 0), 0)) << "no screen outside the area";
}

TEST_F(RoomChecksTest, WallItemsAndDoors)
{
    const int32_t lamp = item(11, 5, 'W');
    const int32_t door = item(68, 17, 'D');
    const int32_t window = item(12, 5, 'I');
    // The door's inside space is one cell to the right: (3, 6) for a door in the left wall at (2,
    // 6).
    restrict_areas(door, {{1, 0, 1, 0, 1}});
    EXPECT_TRUE(check(templ_at(lamp, 2, 4)));
    EXPECT_FALSE(check(templ_at(lamp, 3, 4)));
    EXPECT_EQ(help_key(), "MustBeOnWall");
    // This lamp stays on the wall at (2, 4) and is also what refuses the door there further down.
    in_room(lamp, 2, 4);
    EXPECT_FALSE(check(templ_at(lamp, 2, 4)));
    EXPECT_EQ(help_key(), "AnotherObject");
    EXPECT_FALSE(check(templ_at(window, 2, 5)));
    EXPECT_EQ(help_key(), "") << "no window inside a room";
    EXPECT_TRUE(check(templ_at(door, 2, 6)));
    EXPECT_FALSE(check(templ_at(door, 2, 4)));
    EXPECT_EQ(help_key(), "AnotherObject");
    // Its inside space must lie within the room's walls.
    restrict_areas(door, {{1, 0, 1, 0, 1}, {-1, 0, -1, 0, 0}});
    // The added space at (1, 6) lies outside the room but is of kind 0. Only the space of kind 1
    // has to be within the walls.
    EXPECT_TRUE(check(templ_at(door, 2, 6)));
    // Now the space runs from (2, 6) to (3, 6), so it includes the wall's own cell.
    restrict_areas(door, {{0, 0, 1, 0, 1}});
    EXPECT_FALSE(check(templ_at(door, 2, 6)));
    EXPECT_EQ(help_key(), "BlockDoor") << "it reaches the wall line";
    // Cell (2, 7) is still on the wall line, but with a door marked there it no longer counts as
    // wall for a lamp.
    cell(2, 7).put(FloorGridCell::door, 1);
    EXPECT_FALSE(check(templ_at(lamp, 2, 7)));
    EXPECT_EQ(help_key(), "MustBeOnWall") << "a door cell";
}

TEST_F(RoomChecksTest, OtherItemsRestrictAreasRuleIsTheFloorsTestToo)
{
    const int32_t desk = item(13, 5, 'G');
    // For the desk at (4, 4) these are cell (4, 5) with kind 0, which keeps others out, and cell
    // (4, 6) with kind 4, which does not.
    restrict_areas(desk, {{0, 1, 0, 1, 0}, {0, 2, 0, 2, 4}});
    const int32_t box = item(14, 5, 'G');
    const int32_t lamp = item(15, 5, 'C');
    Item& d = in_room(desk, 4, 4);
    // The rule is called directly, without the other placement checks, so the answer depends on
    // the desk's areas alone.
    EXPECT_FALSE(r->outside_restrict_areas(templ_at(box, 4, 5)));
    EXPECT_TRUE(r->outside_restrict_areas(templ_at(box, 4, 6))) << "type 4 does not count";
    EXPECT_TRUE(r->outside_restrict_areas(templ_at(lamp, 4, 5))) << "ceiling items pass";
    // Set on the room's copy, so the same box at the same cell now passes although the desk is
    // still in the room.
    d.picked_up = 1;
    EXPECT_TRUE(r->outside_restrict_areas(templ_at(box, 4, 5))) << "a lifted item holds nothing";
}

} // namespace
