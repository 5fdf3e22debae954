// A room's set-up from its layout with the money of its shell, its wall
// marks, lifting, putting down, moving and the free-to-change test.
#include "RoomFixture.h"

#include "items/ItemSet.h"

#include <vector>

namespace {

using room_test::quarter;
using room_test::RoomFixture;

// Follows a room through its life on the floor: built from a layout, lifted, put down, moved,
// tested for use and removed. Most checks read the counters of the floor cells, and a snapshot of
// the grid shows that each step is undone completely by its opposite. The rest follow the money
// booked for the shell and the copies of areas and items the room takes from its layout.
class RoomSetupTest : public RoomFixture
{
protected:
    // Every counter of every cell, to compare before and after.
    std::vector<uint8_t> grid() const
    {
        // The cells are copied byte for byte, so a snapshot keeps its values while the floor
        // changes.
        const auto* b = reinterpret_cast<const uint8_t*>(floor->cells);
        return {b, b + floor->width * floor->height * sizeof(FloorGridCell)};
    }
};

TEST_F(RoomSetupTest, TheShellIsPaidAndHalfOfItLostWhenTheRoomGoes)
{
    Layout& l = layout(guest, 4, 3);
    Room& r = room(l, 2, 2);
    EXPECT_EQ(buildings(), 60);
    EXPECT_EQ(cash(), -60);
    EXPECT_FLOAT_EQ(+l.item_value, 60.0f);
    EXPECT_EQ(+r.built, 1);
    EXPECT_EQ(l.room_count(), 1);
    // Removal takes the full 60 off the buildings and books half of it, 30, as a loss.
    floor->remove_room(r);
    EXPECT_EQ(buildings(), 0);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(losses(), 30);
    EXPECT_EQ(+group->this_month[5], 30);
    EXPECT_FLOAT_EQ(+l.item_value, 0.0f);
    EXPECT_EQ(l.room_count(), 0);
}

TEST_F(RoomSetupTest, WallMarksCountEachCornerOnceAndComeBackOff)
{
    const std::vector<uint8_t> before = grid();
    Layout& l = layout(guest, 4, 3);
    Room& r = room(l, 2, 2);
    for (int32_t x = 2; x <= 5; ++x)
        for (int32_t y = 2; y <= 4; ++y) {
            // A corner lies on two sides of the 4 by 3 rectangle but must count once.
            const bool line = x == 2 || x == 5 || y == 2 || y == 4;
            EXPECT_EQ(cell(x, y).get(FloorGridCell::room_wall), line ? 1 : 0) << x << "," << y;
            EXPECT_EQ(cell(x, y).get(FloorGridCell::in_room), 1);
        }
    EXPECT_EQ(cell(6, 2).get(FloorGridCell::in_room), 0);
    // A second count must change nothing, or one uncount would leave marks behind.
    r.count_walls(); // counted already
    EXPECT_EQ(cell(2, 2).get(FloorGridCell::room_wall), 1);
    r.uncount_walls();
    // The snapshot is older than the room, so uncounting has to clear the in-room counts as well
    // as the walls.
    EXPECT_EQ(grid(), before);
    r.count_walls();
}

TEST_F(RoomSetupTest, LiftingReservesTheWallLineUntilPutDown)
{
    Layout& l = layout(guest, 4, 3);
    Room& r = room(l, 2, 2);
    const std::vector<uint8_t> standing = grid();
    // Lifting trades the wall and in-room counts for reservations on the wall line; the interior
    // cell 3,3 is not reserved.
    r.lift();
    EXPECT_EQ(+r.lifted, 1);
    EXPECT_EQ(+r.border_reserved, 1);
    EXPECT_EQ(cell(2, 2).get(FloorGridCell::reserved), 1);
    EXPECT_EQ(cell(5, 4).get(FloorGridCell::reserved), 1);
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::reserved), 0);
    EXPECT_EQ(cell(2, 2).get(FloorGridCell::room_wall), 0) << "no wall while lifted";
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::in_room), 0);
    const std::vector<uint8_t> lifted = grid();
    // Reserving twice would leave counts that a single put_down could not remove.
    r.lift();
    EXPECT_EQ(grid(), lifted) << "twice changes nothing";
    r.put_down();
    EXPECT_EQ(r.lifted + r.border_reserved, 0);
    EXPECT_EQ(grid(), standing);
    r.put_down();
    EXPECT_EQ(grid(), standing);
}

TEST_F(RoomSetupTest, TheRoomCopiesTheLayoutsAreasItemsAndSets)
{
    type(2, 5, 'G');
    const int32_t d = def(2);
    Layout& l = layout(guest, 6, 5);
    LayoutArea& a = area_in(l, bath, 3, 1, 5, 3);
    Item& t = add_to(l, d, 1, 1, 1, 1);
    // In the 6 by 5 room turned by 180 degrees, the item at layout 1,1 lands on column 10 + 5 - 1
    // = 14 and row 10 + 4 - 1 = 13.
    Room& r = room(l, 10, 10, 2); // half a turn
    ASSERT_EQ(r.area_count(), 1);
    const RoomArea& ra = *r.get_area(1);
    EXPECT_EQ(+ra.layout_area, +a.number);
    EXPECT_EQ(+ra.kind, bath);
    // Layout x 3..5 in a 6-wide room turned 180 degrees: floor 10 + 5 - 5 ..
    EXPECT_EQ(+ra.x1, 10);
    EXPECT_EQ(+ra.x2, 12);
    EXPECT_EQ(+ra.y1, 11);
    EXPECT_EQ(+ra.y2, 13);
    EXPECT_EQ(cell(10, 11).get(FloorGridCell::area_wall), 1);
    ASSERT_EQ(r.item_count(), 1);
    Item& copy = *r.get_item(1);
    EXPECT_EQ(+copy.layout_placed, +t.number) << "the copy knows its layout item";
    EXPECT_EQ(+copy.room, +r.number);
    EXPECT_EQ(+copy.layout, +l.number);
    EXPECT_EQ(+copy.rect_x1, 14);
    EXPECT_EQ(+copy.rect_y1, 13);
    // The link is followed both ways, from the copy to its layout item and back.
    EXPECT_EQ(l.source_item_of(copy), +t.number);
    EXPECT_EQ(r.copy_of(t.number), &copy);
}

TEST_F(RoomSetupTest, MovingTakesTheItemsAlongAndFreesTheOldPlace)
{
    type(2, 5, 'G');
    const int32_t d = def(2, 32, 32, 40);
    Layout& l = layout(guest, 5, 5);
    add_to(l, d, 2, 2, 2, 2);
    Room& r = room(l, 2, 2);
    Item& copy = *r.get_item(1);
    EXPECT_FALSE(cell(4, 4).is_free()) << "its cells are marked";
    // The item sits in the middle of the 5 by 5 room, so a quarter turn leaves it at offset 2,2:
    // floor cell 22,22 instead of 4,4.
    r.move(20, 20, quarter);
    EXPECT_EQ(+r.x, 20);
    EXPECT_EQ(+r.y, 20);
    EXPECT_EQ(+r.lifted, 0);
    EXPECT_EQ(cell(2, 2).get(FloorGridCell::room_wall), 0);
    EXPECT_EQ(cell(2, 2).get(FloorGridCell::reserved), 0);
    EXPECT_EQ(cell(20, 20).get(FloorGridCell::room_wall), 1);
    EXPECT_EQ(+copy.rect_x1, 22);
    EXPECT_EQ(+copy.rect_y1, 22);
    EXPECT_TRUE(cell(4, 4).is_free()) << "and no longer there";
    EXPECT_FALSE(cell(22, 22).is_free());
}

TEST_F(RoomSetupTest, ARoomInUseIsNotFreeToChange)
{
    Layout& l = layout(guest, 5, 5);
    Room& r = room(l, 2, 2);
    EXPECT_TRUE(r.check_delete());
    r.occupied = 1;
    EXPECT_FALSE(r.check_delete());
    EXPECT_EQ(help_key(), "RoomBeingUsed");
    r.occupied = 0;
    Unit& guest_unit = unit_at(4, 4, 3);
    // The guest is also entered with the firm, as well as standing in the room.
    firm->add_unit(guest_unit.unit_number);
    // Clears the earlier message, so the key found next comes from the second refusal.
    game.set_help_text(nullptr);
    EXPECT_FALSE(r.check_delete());
    EXPECT_EQ(help_key(), "RoomBeingUsed");
    guest_unit.customer = 0; // staff do not count
    EXPECT_TRUE(r.check_delete());
}

} // namespace
