// The unit base: tear-down that can run twice, the door, used-item and
// carried-type setters, the queries of gender, room and area (which need the
// cell's counters), and the hand item shown by the test rows.
#include "UnitFixture.h"

#include "en3d/Actor.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "items/ItemDoors.h"

#include <gtest/gtest.h>

namespace {

using unit_test::UnitTest;

// Works on two units: one that never touched a lift, a stair or a buffer, and one tied to all of
// them, so both the empty and the full tear-down are run twice.
TEST_F(UnitTest, DeinitLeavesLiftStairAndQueueAndCanRunTwice)
{
    Unit& bare = add_test_unit(3);
    bare.deinit();
    bare.deinit();
    EXPECT_EQ(bare.order_queue, nullptr);

    Unit& u = add_test_unit(3);
    Lift& lift = *lift_list.get(lift_list.add_new(2));
    Stair& stair = *stair_list.get(stair_list.add_new());
    lift.doors = Lift::doors_open;
    ASSERT_NE(lift.board(u.unit_number), 0);
    ASSERT_TRUE(lift.add_leaving(u.unit_number));
    ASSERT_TRUE(stair.add_up_user(u.unit_number));
    ASSERT_TRUE(stair.add_down_user(u.unit_number));
    // The calls above were given only the unit's number. The unit's own side of the link is
    // written by hand here, so lift and unit name each other before the tear-down.
    u.lift = lift.number;
    u.stair = stair.number;
    // The test never deletes these two arrays. The null pointers expected after deinit() show that
    // the unit owns its buffers and must clear the pointers, since the second deinit() meets them
    // again.
    u.clothes_records[3] = new uint8_t[Unit::clothes_record_size]();
    u.part_textures[0] = new uint8_t[Unit::part_texture_size]();
    u.carried_type[1] = 5;
    u.extra_attachment_type = 4;
    u.deinit();
    EXPECT_EQ(lift.rider_count, 0);
    EXPECT_EQ(lift.leaving_count, 0);
    EXPECT_EQ(stair.up_count, 0);
    EXPECT_EQ(stair.down_count, 0);
    EXPECT_EQ(u.clothes_records[3], nullptr);
    EXPECT_EQ(u.part_textures[0], nullptr);
    EXPECT_EQ(u.carried_type[1], 0);
    EXPECT_EQ(u.extra_attachment_type, 0);
    EXPECT_EQ(u.order_queue, nullptr);
    u.deinit();
    // The lists are freed last because lift and stair are references to their entries and are read
    // until here.
    lift_list.free();
    stair_list.free();
}

TEST_F(UnitTest, DoorSettersCountTheUnitOnce)
{
    ItemDoor* a = make<ItemDoor>(add_def(17, 67, {}));
    ItemDoor* b = make<ItemDoor>(add_def(17, 67, {}));
    ASSERT_NE(a, nullptr);
    Unit& u = add_test_unit(3);
    u.set_door_item(a->number);
    // Setting the same door again must leave its count at 1. A setter that counted every call
    // would make it 2, and one later release could not bring it back to 0.
    u.set_door_item(a->number);
    EXPECT_EQ(a->user_count(), 1);
    // A change of door takes the unit off the old one and adds it to the new one in the same call.
    u.set_door_item(b->number);
    EXPECT_EQ(a->user_count(), 0);
    EXPECT_EQ(b->user_count(), 1);
    u.set_door_item(0);
    EXPECT_EQ(b->user_count(), 0);
    EXPECT_EQ(u.door_item, 0);

    // The next door is a second field with its own setter, and it counts on the door in the same
    // way.
    u.set_next_door_item(a->number);
    u.set_next_door_item(a->number);
    EXPECT_EQ(a->user_count(), 1);
    // A number that names no door is stored and counts nowhere.
    u.set_next_door_item(4000);
    EXPECT_EQ(a->user_count(), 0);
    EXPECT_EQ(u.next_door_item, 4000);
    u.set_next_door_item(0);
}

TEST_F(UnitTest, AUnitWithoutCustomerOrStaffRecordIsAMan)
{
    Unit& u = add_test_unit(3);
    EXPECT_EQ(u.gender(), 'M');
    u.customer = 4;
    u.town = 2;
    u.staff_record = 7;
    EXPECT_EQ(u.gender(), 'M') << "records that are not there";
    EXPECT_EQ(u.outfit_kind(), 0);
}

TEST_F(UnitTest, RoomAndAreaNeedTheCellsCounters)
{
    // Cell (5, 5) lies inside both the room (3 to 8) and the area (4 to 6), so a 0 below comes
    // from a missing counter and not from the rectangles.
    Unit& u = unit_on_cell(5, 5);
    Room& r = add_test_room(floor->number, 3, 3, 8, 8);
    const RoomArea& a = add_test_area(r, 1, 4, 4, 6, 6);
    EXPECT_EQ(u.room_at_position(), 0) << "no in-room counter on the cell";
    EXPECT_TRUE(u.is_in_room(r.number)) << "the rectangle alone decides this one";
    floor->inc_in_room_count(3, 3, 8, 8);
    EXPECT_EQ(u.room_at_position(), r.number);
    EXPECT_EQ(u.area_at_position(r.number), 0) << "no area-cover counter";
    floor->inc_area_cover_count(4, 4, 6, 6);
    EXPECT_EQ(u.area_at_position(r.number), a.number);
    EXPECT_EQ(u.area_at_position(r.number + 1), 0) << "no such room";

    // The later room of the floor's list wins, and so does the later area.
    Room& inner = add_room(5, 5, 5, 5);
    EXPECT_EQ(u.room_at_position(), inner.number);
    // No counter is raised for this area: its single cell (5, 5) was already counted by the 4 to 6
    // call above.
    const RoomArea& b = add_test_area(r, 2, 5, 5, 5, 5);
    EXPECT_EQ(u.area_at_position(r.number), b.number);

    u.cell_x = 40; // off the grid
    EXPECT_EQ(u.room_at_position(), 0);
    u.floor = 0;
    EXPECT_EQ(u.room_at_position(), 0);
    EXPECT_FALSE(u.is_in_room(r.number));
}

TEST_F(UnitTest, SmallQueries)
{
    Unit& u = unit_on_cell(5, 5);
    // State 10 is the gap inside the range: 2 to 9, 11 and 12 are busy, while 0, 1, 10 and 13 to
    // 17 are not.
    for (int32_t s = 0; s <= 17; ++s)
        EXPECT_EQ(Unit::is_busy_state(s), (s >= 2 && s <= 9) || s == 11 || s == 12) << s;
    // The two offsets bracket the tolerance, which lies between 0.009 and 0.011 units.
    EXPECT_TRUE(u.at_xy(at(5) + 0.009f, at(5)));
    EXPECT_FALSE(u.at_xy(at(5) + 0.011f, at(5)));
    EXPECT_TRUE(u.near_cell(5, 5));
    EXPECT_FALSE(u.near_cell(6, 5)) << "a footprint of radius 0 is its own cell";
    for (int i = 0; i < 50; ++i) {
        const int32_t r = u.random_2_or_3();
        EXPECT_TRUE(r == 2 || r == 3) << r;
    }
    u.movement_mode = 2;
    EXPECT_TRUE(u.is_pool_mode());
    u.movement_mode = 1;
    EXPECT_FALSE(u.is_pool_mode());
}

TEST_F(UnitTest, TestRowsShowTheHandItem)
{
    const int32_t luggage = add_def(5, 131, {});
    const int32_t other = add_def(5, 130, {});
    struct Case
    {
        const char* row;
        uint8_t flag;
        int32_t carried;
        bool shows;
    };
    // On a DEBUG row either the flag or a carried item of type 131 is enough. The GUEST_M case has
    // both and still shows nothing, so the row's name is decisive.
    const Case cases[] = {
        {"DEBUG_M", 0, 0, false},     {"DEBUG_M", 1, 0, true},        {"DEBUG_F", 0, luggage, true},
        {"DEBUG_F", 0, other, false}, {"GUEST_M", 1, luggage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        add_test_unit_row(c.row, 10);
        // The row was just appended, so the table's count is also its number.
        Unit& u = add_test_unit(unit_res.count);
        u.guest_flag = c.flag;
        u.carried_type[1] = c.carried;
        EXPECT_EQ(u.shows_hand_item(), c.shows);
    }
}

TEST_F(UnitTest, HiddenFlipsTheActorsDrawFlagOnce)
{
    Unit& u = add_test_unit(3);
    Actor actor;
    u.actor = &actor;
    u.set_hidden(true);
    EXPECT_EQ(u.hidden, 1);
    EXPECT_EQ(actor.shown, 0);
    // Set back by hand, so that a second write by set_hidden(true) would show up as 0.
    actor.shown = 1;
    u.set_hidden(true); // no change: the actor is left alone
    EXPECT_EQ(actor.shown, 1);
    u.set_hidden(false);
    EXPECT_EQ(actor.shown, 1);
    // The actor lives on this function's stack and is gone before the fixture is torn down, so the
    // unit must let go of it here.
    u.actor = nullptr;
}

TEST_F(UnitTest, WorkItemsGoToTheKindsWord)
{
    struct Case
    {
        int32_t class_id;
        bool kept;
    };
    for (const Case c : {Case{2, true}, Case{6, true}, Case{7, true}, Case{8, true}, Case{20, true},
                         Case{11, true}, Case{10, false}, Case{1, false}}) {
        SCOPED_TRACE(c.class_id);
        Unit& u = add_test_unit_of_class(c.class_id);
        u.set_work_item(33);
        // For classes 10 and 1 the number is dropped without an error, and the getter answers 0.
        EXPECT_EQ(u.work_item(), c.kept ? 33 : 0);
    }
}

} // namespace
