// Rooms and room areas on a floor: every refusal of a new room in its
// order, making, numbering, removing, moving and resizing rooms, and room
// areas drawn, fitted, checked and removed.
#include "RoomFixture.h"
#include "support/TestFirm.h"

#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "items/ItemDoors.h"

#include <functional>

namespace {

using room_test::quarter;
using room_test::RoomFixture;

// Asks the floor whether rooms and room areas may be added, resized, moved or removed, and
// compares both the answer and the help text key that names the refusal. A test makes a layout,
// may put a room of it on the floor, then spoils single cells or fields and asks again. The help
// text is shared game state, so it is cleared before a check wherever an older word could be
// mistaken for the new one. Changes made through the floor must show in the room, its layout and
// the floor's cells alike.
class FloorRoomsTest : public RoomFixture
{
protected:
    // Holds the rows floor_res points at, so it must stay alive and unmoved while a test uses the
    // table.
    std::vector<FloorRow> floor_rows;

    // The shared table is cut loose before the base tears down, so that nothing there reaches into
    // this fixture's vector.
    void TearDown() override
    {
        floor_res.records = nullptr;
        floor_res.count = 0;
        RoomFixture::TearDown();
    }
    // Returns 1 for a free place and 0 for a refusal. The turn is given in quarter circles.
    int32_t check(Layout& l, int32_t x, int32_t y, int quarters = 0)
    {
        game.set_help_text(nullptr);
        return floor->check_new_room(x, y, quarters * quarter, l.number);
    }
    // The floor's row with a lobby door over the cells, facing that way.
    void lobby_door(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int quarters)
    {
        // One fresh row each time, so nothing of an earlier door remains. The table's pointer is
        // set again below, as assigning may move the storage.
        floor_rows.assign(1, FloorRow{});
        FloorRow& r = floor_rows[0];
        r.head.number = 1;
        r.lobby_door_item = 1;
        r.lobby_door_x1 = x1, r.lobby_door_y1 = y1, r.lobby_door_x2 = x2, r.lobby_door_y2 = y2;
        r.lobby_door_angle = quarters * quarter;
        floor_res.records = reinterpret_cast<uint8_t*>(floor_rows.data());
        floor_res.count = 1;
        floor->row = 1;
        set_test_floors(*firm, {floor->number});
    }
};

TEST_F(FloorRoomsTest, EveryRefusalOfANewRoomInItsOrder)
{
    Layout& l = layout(guest, 5, 4);
    type(2, 5, 'G');
    // Its place can only be noticed through the item list, as the cells under it stay unmarked.
    const int32_t box = def(2, 32, 32, 0); // flat: it marks no cells
    const int32_t user = def(2);
    // The place is one cell to the right of the item: standing at (1, 3), it needs (2, 3), on the
    // new room's left wall line.
    interactions(user, {{1, 0, 1, 0, 1}});
    type(3, 5, 'G');
    const int32_t door_space = def(3);
    // The door space is one cell further down: for an item at (3, 1) it is (3, 2), on the new
    // room's top wall line.
    restrict_areas(door_space, {{0, 1, 0, 1, 0}});
    struct Case
    {
        const char* what;
        std::function<void()> set;
        int32_t x, y;
        int32_t result;
        const char* key;
    };
    // The room of 5 by 4 at (2, 2) covers columns 2 to 6 and rows 2 to 5. An empty key means a
    // refusal without a word, as for a wrong firm or a negative position while the cursor probes.
    const Case cases[] = {
        {"a free place", [] {}, 2, 2, 1, ""},
        {"another firm's layout", [&] { l.firm = 99; }, 2, 2, 0, ""},
        {"a firm type the kind lacks", [&] { kind(guest).firm_types[0] = 2; }, 2, 2, 0, ""},
        {"too small", [&] { l.width = 2; }, 2, 2, 0, "RoomTooSmall"},
        {"too small while the cursor probes", [&] { l.width = 2; }, -1, 2, 0, ""},
        {"a layout of size 0", [&] { l.width = 0; }, 2, 2, 0, ""},
        {"off the floor", [] {}, 28, 2, 0, "RoomOutsideFloor"},
        {"an item block on the wall line", [&] { cell(2, 3).put(FloorGridCell::item_block, 1); }, 2,
         2, 0, "RoomCannotAdd"},
        {"outside the building on the wall line",
         [&] { cell(4, 2).set_kind(FloorGridCell::kind_void); }, 2, 2, 0, "RoomExceedArea"},
        {"a unit inside", [&] { cell(3, 3).put(FloorGridCell::units, 1); }, 2, 2, 0,
         "RoomCannotAdd"},
        {"the corner in another room", [&] { cell(3, 3).put(FloorGridCell::in_room, 1); }, 2, 2, 0,
         "RoomInsideRoom"},
        {"a floor item's place", [&] { put(user, 1, 3, 1, 3); }, 2, 2, 0, "RoomTouchObjectIPoint"},
        {"a flat floor item", [&] { put(box, 4, 3, 4, 3); }, 2, 2, 0, "RoomTouchObject"},
        {"another room's door space",
         [&] {
             // The loop's reset does not take this room away, so the case stands last.
             Room& other = add_test_room(floor->number, 10, 10, 14, 14);
             const int32_t n = item_array.add_item(door_space);
             Item& it = *item_array.get(n);
             // The cell rectangle and the world position are both set by hand and must agree. The
             // item lies well outside its room's walls, so only its door space can be in the way.
             it.set_rect_fields(3, 1, 3, 1);
             floor->grid_to_world(3, 1, it.position.x, it.position.y);
             add_test_room_item(other, n);
         },
         2, 2, 0, "RoomBlockDoor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the cases change: cells, floor items, the layout's firm and width, and the
        // kind's firm type. A new case that touches anything else has to be undone here too.
        std::memset(floor->cells, 0, sizeof(FloorGridCell) * floor->width * floor->height);
        floor->items->clear(0);
        l.firm = firm->number, l.width = 5;
        kind(guest).firm_types[0] = 1;
        c.set();
        EXPECT_EQ(check(l, c.x, c.y), +c.result);
        EXPECT_EQ(help_key(), +c.key);
    }
}

// A rectangle's wall lines are looked at before its inside, so what lies on
// them names the refusal even where a cell inside fails earlier in rows.
TEST_F(FloorRoomsTest, TheWallLinesSpeakBeforeTheInside)
{
    Layout& l = layout(guest, 5, 4); // placed at (2, 2): walls at rows 2 and 5
    Layout& other = layout(guest, 5, 4);
    Room& r = room(other, 12, 2);
    // Spares the standing room's rectangle, columns 12 to 16 and rows 2 to 5, because the resize
    // cases still need its walls.
    auto clean = [&] {
        for (int32_t y = 0; y < floor->height; ++y)
            for (int32_t x = 0; x < floor->width; ++x)
                if (x < 12 || x > 16 || y < 2 || y > 5)
                    cell(x, y) = FloorGridCell{};
    };
    // Cells for a new room at (2, 2), or for the room resized to (12, 2) ..
    // (16, 9), whose check refuses with its own word.
    const struct
    {
        const char* what;
        bool resize;
        std::function<void()> set;
        const char* key;
    } cases[] = {
        {"a unit inside, outside the building on the bottom wall", false,
         [&] {
             // Row 3 comes before row 5, so a plain scan by rows would meet the unit first and say
             // RoomCannotAdd.
             cell(3, 3).put(FloorGridCell::units, 1);
             cell(4, 5).set_kind(FloorGridCell::kind_void);
         },
         "RoomExceedArea"},
        {"outside the building inside, an item block on the bottom wall", false,
         [&] {
             cell(3, 3).set_kind(FloorGridCell::kind_void);
             cell(4, 5).put(FloorGridCell::item_block, 1);
         },
         "RoomCannotAdd"},
        {"outside the building inside, a unit on the right wall", false,
         [&] {
             // The right wall is column 6. Its cell in row 4 still speaks before the inside cell
             // in row 3.
             cell(4, 3).set_kind(FloorGridCell::kind_void);
             cell(6, 4).put(FloorGridCell::units, 1);
         },
         "RoomCannotAdd"},
        {"resized: a wall inside, outside the building on the bottom wall", true,
         [&] {
             // Row 7 is inside the enlarged room but below the old one, which ends at row 5, so
             // clean() wipes it between cases.
             cell(13, 7).set_kind(FloorGridCell::kind_wall);
             cell(14, 9).set_kind(FloorGridCell::kind_void);
         },
         "RoomExceedArea"},
        {"resized: outside the building inside, a unit on the bottom wall", true,
         [&] {
             cell(13, 7).set_kind(FloorGridCell::kind_void);
             cell(14, 9).put(FloorGridCell::units, 1);
         },
         "RoomNotResize"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clean();
        c.set();
        // The resize check is called directly and not through check(), so the old word has to be
        // cleared here.
        game.set_help_text(nullptr);
        EXPECT_EQ(c.resize ? floor->check_room_resize(12, 2, 16, 9, r) : check(l, 2, 2), 0);
        EXPECT_EQ(help_key(), +c.key);
    }
}

TEST_F(FloorRoomsTest, ALayoutItemsDoorSpaceMustBeOpenCorridor)
{
    Layout& l = layout(guest, 5, 4);
    type(68, 17, 'D');
    const int32_t door = def(68);
    // The door is at (0, 2) in the layout. With the room at (3, 3) that is floor cell (3, 5), and
    // its space is (2, 5), just outside the left wall.
    restrict_areas(door, {{-1, 0, -1, 0, 0}}); // in front, outside
    add_to(l, door, 0, 2, 0, 2);
    EXPECT_EQ(check(l, 3, 3), 1);
    cell(2, 5).put(FloorGridCell::room_wall, 1);
    EXPECT_EQ(check(l, 3, 3), 0);
    EXPECT_EQ(help_key(), "DoorBlocked");
}

TEST_F(FloorRoomsTest, OneRoomOfAKindUnlessItsRoomIsLifted)
{
    Layout& b = layout(bar, 4, 4);
    Room& first = room(b, 2, 2);
    // The place at (10, 10) is well clear of the first room, so only the limit on the kind can
    // refuse.
    EXPECT_EQ(check(b, 10, 10), 0);
    EXPECT_EQ(help_key(), "OneRoomOnly");
    // A lifted room no longer counts against the limit; otherwise it could never be set down
    // again.
    floor->pick_up_room(first);
    EXPECT_EQ(check(b, 10, 10), 1) << "it may be dropped elsewhere";
    EXPECT_EQ(floor->move_room(first, 10, 10, 0.0f), 1);
    // The plus hands the macro a copy of the value in place of a reference to the field.
    EXPECT_EQ(+first.x, 10);
    Layout& g = layout(guest, 4, 4);
    room(g, 2, 20);
    EXPECT_EQ(check(g, 20, 20), 1) << "guest rooms come many";
}

TEST_F(FloorRoomsTest, AnEntranceKeepsFiveCellsInFrontOfItOpen)
{
    // The door lies on row 0 in columns 10 and 11, so the zone is rows 1 to 5 of those columns. A
    // room at (9, 5) still covers row 5, while one at (13, 1) starts two columns past the door.
    lobby_door(10, 0, 11, 0, 1); // facing +y
    Layout& l = layout(guest, 4, 4);
    EXPECT_EQ(check(l, 9, 1), 0);
    EXPECT_EQ(help_key(), "RoomCannotAdd");
    EXPECT_EQ(check(l, 9, 5), 0) << "row 5 is the zone's last";
    EXPECT_EQ(check(l, 9, 6), 1) << "the sixth row in front";
    EXPECT_EQ(check(l, 13, 1), 1) << "beside it";
    lobby_door(10, 0, 11, 0, 0); // facing +x: the zone runs along the wall
    EXPECT_EQ(check(l, 9, 1), 1);
    // Facing +x, the five cells are columns 12 to 16 of row 0, and this room's first column is 16.
    // The room at (9, 1) now passes because it begins on row 1.
    EXPECT_EQ(check(l, 16, 0), 0);
}

TEST_F(FloorRoomsTest, AScenarioMayForbidTheKind)
{
    // The game flow keeps every game free for now: its rule allows all.
    EXPECT_EQ(game.scenario, 0);
    EXPECT_EQ(check(layout(guest, 4, 4), 2, 2), 1);
}

TEST_F(FloorRoomsTest, NumbersFollowTheRoomsPlaceOnTheFloor)
{
    type(67, 17, 'D');
    Layout& l = layout(guest, 4, 4);
    add_to(l, def(67), 0, 1, 0, 1);
    Room& a = room(l, 1, 1);
    Room& b = room(l, 6, 1);
    Room& c = room(l, 11, 1);
    EXPECT_EQ(+a.number_on_floor, 1);
    EXPECT_EQ(+c.number_on_floor, 3);
    // Items of a room are counted from 1, so this is the door added to the layout.
    auto* door = dynamic_cast<ItemDoor*>(c.get_item(1));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(+door->texture_number, 3);
    // Taking the middle room away moves the third up to number 2, and its existing door item is
    // updated in place. The reference b is dead from here on.
    floor->remove_room(b);
    EXPECT_EQ(+c.number_on_floor, 2);
    EXPECT_EQ(+door->texture_number, 2) << "its doors show 2";
    EXPECT_EQ(floor->room_count(), 2);
    EXPECT_EQ(floor->find_room_of_layout_kind(guest), &c);
    EXPECT_EQ(floor->find_room_of_layout_kind(bar), nullptr);
}

TEST_F(FloorRoomsTest, InUseRoomsAndAreasRefuseChanges)
{
    Layout& l = layout(guest, 6, 6);
    Room& r = room(l, 2, 2);
    // The layout's 1 to 3 become floor cells 3 to 5 with the room at (2, 2), so the unit at (4, 4)
    // stands in both room and area.
    area_in(l, bath, 1, 1, 3, 3);
    RoomArea& a = *r.get_area(1);
    EXPECT_EQ(floor->check_room_not_in_use(r, true), 1);
    Unit& u = unit_at(4, 4);
    EXPECT_EQ(floor->check_room_not_in_use(r, false), 0);
    EXPECT_EQ(help_key(), "RoomBeingUsed");
    EXPECT_EQ(floor->check_room_area_removable(a, false), 0);
    EXPECT_EQ(help_key(), "SubRoomBeingUsed");
    // Moving the unit's cell out is enough; the next refusal comes from the room's own occupied
    // mark with nobody inside.
    u.cell_x = 20;
    EXPECT_EQ(floor->check_room_area_removable(a, true), 1);
    r.occupied = 1;
    EXPECT_EQ(floor->check_room_not_in_use(r, false), 0);
    r.occupied = 0;
    EXPECT_TRUE(l.can_remove());
    // Units of the unit types 2 and 4 are never in a room's way; others are.
    const struct
    {
        int32_t class_id;
        int32_t free;
    } kinds[] = {{2, 1}, {4, 1}, {1, 0}, {3, 0}, {10, 0}};
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.class_id);
        Unit& w = add_test_unit_of_class(c.class_id);
        w.floor = floor->number;
        w.cell_x = w.cell_y = 4;
        EXPECT_EQ(floor->check_room_not_in_use(r, false), c.free);
        // Sent away before the next unit is made; otherwise one that blocks would also decide the
        // answer for those after it.
        w.cell_x = 20;
    }
}

TEST_F(FloorRoomsTest, ShrinkingRefundsTheShellAndLosesHalfOfIt)
{
    Layout& l = layout(guest, 6, 5);
    Room& r = room(l, 2, 2);
    // Read after the room was built, so only the resize shows in the difference.
    const int64_t cash0 = cash();
    const float value0 = l.item_value;
    ASSERT_EQ(floor->check_room_resize(2, 2, 6, 6, r), 1);
    // Corners are inclusive: columns 2 to 7 become 2 to 6, one column of five cells less. The firm
    // gets 25 back, half of it, 12.5, is booked as a loss, and the layout's value drops by the
    // full 25.
    EXPECT_EQ(floor->resize_room(2, 2, 6, 6, r), 1);
    EXPECT_EQ(+l.width, 5);
    EXPECT_EQ(+r.width, 5);
    EXPECT_EQ(cash() - cash0, 25);
    EXPECT_FLOAT_EQ(+r.month_stats[Room::stat_losses], 12.5f);
    EXPECT_FLOAT_EQ(+l.item_value, +value0 - 25.0f);
    EXPECT_EQ(cell(7, 2).get(FloorGridCell::room_wall), 0) << "the old wall is gone";
    EXPECT_EQ(cell(6, 2).get(FloorGridCell::room_wall), 1);
    const int64_t cash1 = cash();
    // Here the corners are the layout's own, 0 to 4, which is the 5 by 5 it already has, so no
    // money may move.
    EXPECT_EQ(l.resize(0, 0, 4, 4), 1) << "the same size changes nothing";
    EXPECT_EQ(cash(), cash1);
}

TEST_F(FloorRoomsTest, AResizeLooksAtWallLinesOfOtherRooms)
{
    Layout& a = layout(guest, 5, 5);
    Layout& b = layout(guest, 5, 5);
    Room& left = room(a, 2, 2);
    // The rooms share wall column 6: the left one ends there and this one begins there.
    room(b, 6, 2);
    // Column 7 lies past the shared wall, inside the neighbour. Growing downwards to row 7 keeps
    // to column 6 and is allowed.
    EXPECT_EQ(floor->check_room_resize(2, 2, 7, 6, left), 0);
    EXPECT_EQ(help_key(), "RoomOverlapRoom");
    game.set_help_text(nullptr);
    EXPECT_EQ(floor->check_room_resize(2, 2, 6, 7, left), 1) << "a shared wall line";
    EXPECT_EQ(floor->check_room_resize(2, 2, 40, 6, left), 0);
    EXPECT_EQ(help_key(), "OneRoomOutsideFloor");
    // Row 8 would be the new bottom wall, and one corner outside the building is enough to refuse
    // it.
    cell(2, 8).set_kind(FloorGridCell::kind_void);
    game.set_help_text(nullptr);
    EXPECT_EQ(floor->check_room_resize(2, 2, 6, 8, left), 0);
    EXPECT_EQ(help_key(), "RoomExceedArea");
}

TEST_F(FloorRoomsTest, AreasAreDrawnFittedAndMovedThroughTheirRoom)
{
    Layout& l = layout(guest, 8, 8);
    Room& r = room(l, 2, 2, 1);
    // Widened onto the walls where the whole line next to a side is wall.
    int32_t x1 = 3, y1 = 3, x2 = 5, y2 = 5;
    // The rectangle is changed in place. Column 2 and row 2 are wall all along it, so both near
    // sides move from 3 to 2; column 6 and row 6 are open floor, so 5 stays.
    floor->fit_rect_in_room(x1, y1, x2, y2, l.number);
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(y1, 2);
    EXPECT_EQ(x2, 5);
    EXPECT_EQ(y2, 5);
    cell(2, 4).put(FloorGridCell::room_wall, 0);
    x1 = 3, y1 = 3, x2 = 5, y2 = 5;
    // Only the rows the rectangle spans are looked at, 3 to 5, and the gap at (2, 4) is among
    // them.
    floor->fit_rect_in_room(x1, y1, x2, y2, l.number);
    EXPECT_EQ(x1, 3) << "one cell of the column is no wall";
    cell(2, 4).put(FloorGridCell::room_wall, 1);
    x1 = 20;
    floor->fit_rect_in_room(x1, y1, x2, y2, l.number);
    EXPECT_EQ(x1, 20) << "no room holds it";

    // Success is the number of the room that holds the area, not just 1; the call that adds it
    // takes that room number where the check takes the layout's.
    EXPECT_EQ(floor->check_new_room_area(bath, 3, 3, 5, 5, l.number), +r.number);
    EXPECT_EQ(floor->add_room_area_in_room(bath, 3, 3, 5, 5, r.number), 1);
    ASSERT_EQ(r.area_count(), 1);
    RoomArea& a = *r.get_area(1);
    // The area is kept in floor cells, although the room stands turned by a quarter.
    EXPECT_EQ(+a.x1, 3);
    EXPECT_EQ(+a.y2, 5);
    game.set_help_text(nullptr);
    // This rectangle lies over the bath just added, so the layout refuses and its word is kept
    // over the general one.
    EXPECT_EQ(floor->check_new_room_area(bath, 3, 3, 7, 7, l.number), 0);
    EXPECT_EQ(help_key(), "RoomAreaTouchRoomArea") << "the layout's own reason";
    game.set_help_text(nullptr);
    EXPECT_EQ(floor->check_new_room_area(bath, 20, 20, 22, 22, l.number), 0);
    EXPECT_EQ(help_key(), "RoomAreaNotAdded") << "nothing else was said";
    game.set_help_text(nullptr);
    EXPECT_EQ(floor->check_new_room_area(bath, -1, 20, 22, 22, l.number), 0);
    EXPECT_EQ(help_key(), "") << "not while the cursor probes";
    // The new rectangle covers the area's old one, which must not count as touching another area.
    EXPECT_EQ(floor->check_room_area_rect(3, 3, 6, 6, a), 1) << "its own old place is no other";
    EXPECT_EQ(floor->move_room_area(3, 3, 6, 6, a), 1);
    EXPECT_EQ(+a.x2, 6);
    // Moving redraws the area's walls: the new corner (6, 6) is marked, and the old one at (5, 5)
    // must not stay behind inside.
    EXPECT_EQ(cell(6, 6).get(FloorGridCell::area_wall), 1);
    EXPECT_EQ(cell(5, 5).get(FloorGridCell::area_wall), 0);
}

TEST_F(FloorRoomsTest, MovingARoomDropsTheWallItemsLeftOffAWall)
{
    type(11, 5, 'W');
    const int32_t lamp = def(11);
    Layout& l = layout(guest, 5, 5);
    Room& r = room(l, 2, 2);
    add_to(l, lamp, 0, 2, 0, 2);
    // The lamp was added to the layout after the room was built, and the standing room has it too.
    ASSERT_EQ(r.item_count(), 1);
    // A post on the floor where the wall lamp would land.
    cell(21, 22).put(FloorGridCell::door, 1);
    // The lamp sits at (0, 2) in the layout, so with the room at (21, 20) it lands on (21, 22),
    // the marked cell. The move itself still succeeds; only the item is given up.
    EXPECT_EQ(floor->move_room(r, 21, 20, 0.0f), 1);
    EXPECT_EQ(r.item_count(), 0) << "its cell carries a door now";
    EXPECT_EQ(l.item_count(), 0) << "gone from the layout too";
}

} // namespace
