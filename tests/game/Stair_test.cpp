// Stairs: queues of 20 each way, the first unit stepping onto a free
// arrival point of the other floor one a frame, points 5 and 6, removal
// from the middle of a queue, finding by floor and the saved record.
#include "FloorFixture.h"

#include "floors/Stair.h"
#include "support/TempDir.h"
#include "support/TestFirm.h"

#include "ilib/File.h"
#include "support/TestUnits.h"

namespace {

using namespace floor_test;

// Two floors at levels 1 and 2 are joined by a stair whose item has eight numbered points in a
// row, so a test can place a unit on exactly the point it needs.
class StairTest : public FloorFixture
{
protected:
    Floor* upper = nullptr;
    Stair* stair = nullptr;
    Item* item = nullptr;

    void SetUp() override
    {
        FloorFixture::SetUp();
        floor->set_level(1);
        upper = floor_list.get(add_test_floor());
        set_test_floor_grid(*upper, 32, 32);
        upper->firm = firm->number;
        upper->set_level(2);
        set_test_floors(*firm, {floor->number, upper->number});
        type(5, 5, 'X');
        const int32_t d = def(5);
        // Points 1..8 on cells (10 + n, 3) of the stair standing at (10, 3).
        std::vector<std::array<int32_t, 5>> points;
        for (int32_t n = 1; n <= 8; ++n)
            points.push_back({n, 0, n, 0, n});
        interactions(d, points);
        item = &put(d, 10, 3, 10, 3);
        stair = stair_list.get(stair_list.add_new());
        stair->floor = floor->number;
        // One item serves as both ends, so point n has the same cell on either floor: point 2 is
        // cell (12, 3) of the upper grid too.
        stair->lower_item = item->number;
        stair->upper_item = item->number;
    }
    void TearDown() override
    {
        stair_list.free();
        FloorFixture::TearDown();
    }
    // Only places the unit on the cell of the point; the caller must still add it to a queue.
    // Point 5 gives cell (15, 3).
    Unit& queued_at(int32_t point)
    {
        Unit& u = add_test_unit_of_class();
        u.set_grid_pos(10 + point, 3);
        return u;
    }
};

TEST_F(StairTest, QueuesTakeTwentyEachWay)
{
    // The queue keeps bare numbers, so no units need to exist for 1 to 20.
    for (int32_t u = 1; u <= 20; ++u)
        EXPECT_TRUE(stair->add_up_user(u));
    EXPECT_FALSE(stair->add_up_user(21));
    for (int32_t u = 1; u <= 20; ++u)
        EXPECT_TRUE(stair->add_down_user(u));
    // Number 5 sits at index 4. Its removal leaves index 3 alone and shifts 6 down into index 4,
    // so nobody loses their turn.
    stair->remove_up_user(5);
    EXPECT_EQ(stair->up_count, 19);
    EXPECT_EQ(stair->up_users[3], 4);
    EXPECT_EQ(stair->up_users[4], 6) << "the order stays";
    EXPECT_EQ(stair_list.find_by_floor(floor->number), stair);
    EXPECT_EQ(stair_list.find_by_floor(upper->number), nullptr);
}

TEST_F(StairTest, TheFirstUnitStepsOntoAFreeArrivalOneAFrame)
{
    Unit& a = queued_at(1);
    Unit& b = queued_at(1);
    stair->add_up_user(a.unit_number);
    stair->add_up_user(b.unit_number);
    upper->get_grid_cell(12, 3)->put(FloorGridCell::units, 1); // point 2 taken
    stair->step();
    EXPECT_EQ(stair->up_count, 2) << "neither moves";
    upper->get_grid_cell(12, 3)->put(FloorGridCell::units, 0);
    // One step moves only the head: a goes to the upper floor, b stays, and the count falls from 2
    // to 1.
    stair->step();
    EXPECT_EQ(stair->up_count, 1);
    EXPECT_EQ(a.floor, upper->number);
    EXPECT_FLOAT_EQ(a.position.z, upper->position.z);
    ASSERT_EQ(a.order_queue->count(), 1);
    EXPECT_EQ(+a.order_queue->get(1)->type, 16u);
    EXPECT_EQ(+a.order_queue->get(1)->p[1], 2) << "the arrival point";
    // The footprint of a now fills cell (12, 3) upstairs, so b has to wait just as a did for the
    // value put there by hand.
    stair->step();
    EXPECT_EQ(stair->up_count, 1) << "the first still stands on the arrival";
    upper->move_unit_footprint(a.unit_number, 20, 20); // it walks on
    stair->step();
    EXPECT_EQ(stair->up_count, 0) << "the second follows on a later frame";

    // The queue is empty again here, so c is its head and a single step is enough.
    Unit& c = queued_at(5);
    stair->add_up_user(c.unit_number);
    stair->step();
    ASSERT_EQ(c.order_queue->count(), 1);
    EXPECT_EQ(+c.order_queue->get(1)->p[1], 6) << "point 5 arrives at 6";

    Unit& lost = queued_at(3);
    stair->add_up_user(lost.unit_number);
    stair->step();
    EXPECT_EQ(stair->up_count, 1) << "on no entry point it holds its queue";
}

TEST_F(StairTest, FreeEntriesAndASavedStair)
{
    // Points 1 and 5 are offered in that order; 0 means both are taken.
    EXPECT_EQ(stair->free_entry(), 1);
    item->set_group_occupied(1);
    EXPECT_EQ(stair->free_entry(), 5);
    item->set_group_occupied(5);
    EXPECT_EQ(stair->free_entry(), 0);
    Unit& u = queued_at(7);
    EXPECT_TRUE(stair->has_unit_at_exit(u.unit_number));
    EXPECT_FALSE(stair->has_unit_at_entry(u.unit_number));

    stair->add_down_user(9);
    TempDir dir;
    const std::string path = dir.path() + "/s.sav";
    {
        // The braces end the writer's life before the same path is opened for reading.
        File out;
        out.create(path.c_str(), 1, 0);
        ASSERT_EQ(stair->save(out), 1);
    }
    Stair back;
    {
        File in;
        in.open(path.c_str(), 1, 0);
        ASSERT_EQ(back.load(in), 1);
    }
    EXPECT_EQ(std::memcmp(static_cast<StairRecord*>(&back), static_cast<StairRecord*>(stair), 184),
              0);
    // 21 is one past the queue's 20 places. It is load that must refuse the record with 0 and
    // leave the count at 0.
    back.down_count = 21;
    {
        File out;
        out.create(path.c_str(), 1, 0);
        back.save(out);
    }
    Stair refused;
    File in;
    in.open(path.c_str(), 1, 0);
    EXPECT_EQ(refused.load(in), 0);
    EXPECT_EQ(refused.down_count, 0);
}

} // namespace
