// Waiting lines: the places units take at a head cell in each direction,
// the place a unit standing in the line keeps, moving up while the place
// ahead is free, the refusals of a blocked or missing cell, the wait across
// the clock's wrap, and two units queuing through their orders.
#include "UnitFixture.h"

#include "units/OrderQueue.h"

#include <gtest/gtest.h>

namespace {

using unit_test::UnitTest;

class LineTest : public UnitTest
{
public:
    static constexpr int32_t hx = 10, hy = 10;

    // A unit of the fixture's firm on the cell.
    Unit& member(int32_t cx, int32_t cy)
    {
        Unit& u = unit_on_cell(cx, cy);
        u.firm = firm->number;
        firm->add_unit(u.unit_number);
        return u;
    }
    std::pair<int32_t, int32_t> cell_of(const D3DVECTOR& p) const
    {
        int32_t x = -1, y = -1;
        floor->world_to_grid(p.x, p.y, x, y);
        return {x, y};
    }
    // Takes a place at the head; the cell of its reserved place.
    std::pair<int32_t, int32_t> take(Unit& u, int32_t degrees = 0)
    {
        D3DVECTOR p{};
        EXPECT_EQ(u.line_take_place(hx, hy, p, degrees), 1);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
        return cell_of(p);
    }
};

TEST_F(LineTest, NewcomersTakeThePlacesBehindTheHeadInTheLinesDirection)
{
    const struct
    {
        int32_t degrees;
        std::pair<int32_t, int32_t> first, second;
    } cases[] = {{0, {10, 10}, {9, 10}},
                 {90, {10, 10}, {10, 9}},
                 {180, {10, 10}, {11, 10}},
                 {270, {10, 10}, {10, 11}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        Unit& a = member(3, 3);
        Unit& b = member(25, 25);
        EXPECT_EQ(take(a, c.degrees), c.first);
        EXPECT_EQ(a.line_place, 1);
        EXPECT_EQ(a.line_reserved_place, 1);
        EXPECT_EQ(a.line_head_x, hx);
        EXPECT_EQ(a.line_head_y, hy);
        EXPECT_EQ(take(b, c.degrees), c.second);
        EXPECT_EQ(b.line_place, 2);
        EXPECT_EQ(take(a, c.degrees), c.first) << "a place held is kept";
        a.leave_line();
        b.leave_line();
        firm->units.reset();
    }
    // No line runs off the four directions.
    Unit& u = member(3, 3);
    D3DVECTOR p{};
    EXPECT_EQ(u.line_target_cell(hx, hy, p, 45), 0);
    EXPECT_EQ(u.line_take_place(hx, hy, p, 45), 0);
    EXPECT_FALSE(u.in_line());
}

TEST_F(LineTest, AUnitStandingInTheLinesRowKeepsItsPlaceOrWalksUp)
{
    Unit& a = member(3, 3);
    Unit& b = member(25, 25);
    Unit& c = member(hx - 2, hy); // two behind the head
    take(a);
    D3DVECTOR p{};
    // Only place 1 held: c takes place 2, one cell towards the head.
    ASSERT_EQ(c.line_target_cell(hx, hy, p, 0), 1);
    EXPECT_EQ(cell_of(p), std::make_pair(hx - 1, hy));
    EXPECT_EQ(take(c), std::make_pair(hx - 1, hy));
    EXPECT_EQ(c.line_place, 2);
    c.leave_line();
    // Places 1 and 2 held: c takes place 3 where it stands.
    take(b);
    ASSERT_EQ(c.line_target_cell(hx, hy, p, 0), 1);
    EXPECT_EQ(cell_of(p), std::make_pair(hx - 2, hy));
    EXPECT_EQ(take(c), std::make_pair(hx - 2, hy));
    EXPECT_EQ(c.line_place, 3);
    // A unit on the head cell keeps newcomers from place 1.
    a.leave_line();
    b.leave_line();
    c.leave_line();
    Unit& at_head = member(hx, hy);
    Unit& d = member(20, 20);
    EXPECT_EQ(take(d), std::make_pair(hx - 1, hy));
    EXPECT_EQ(d.line_place, 2);
    (void)at_head;
}

TEST_F(LineTest, AMissingOrBlockedPlaceIsRefusedAndDropped)
{
    Unit& u = member(3, 3);
    D3DVECTOR p{};
    block(hx, hy);
    EXPECT_EQ(u.line_target_cell(hx, hy, p, 0), 0);
    EXPECT_EQ(u.line_take_place(hx, hy, p, 0), 0);
    EXPECT_FALSE(u.in_line());
    EXPECT_EQ(u.line_head_x, 0);
    // A place off the grid.
    Unit& v = member(3, 4);
    v.line_place = v.line_reserved_place = 15;
    v.line_head_x = 0, v.line_head_y = 5;
    EXPECT_EQ(v.line_take_place(0, 5, p, 0), 0);
    EXPECT_FALSE(v.in_line());
}

TEST_F(LineTest, UnitsMoveUpWhenThePlaceAheadIsFree)
{
    Unit& a = member(3, 3);
    Unit& b = member(25, 25);
    Unit& c = member(20, 3);
    take(a);
    take(b);
    take(c);
    ASSERT_EQ(c.line_place, 3);
    c.line_advance();
    EXPECT_EQ(c.line_reserved_place, 3) << "place 2 is held";
    // b leaves: c may take the place behind a.
    b.leave_line();
    c.line_advance();
    EXPECT_EQ(c.line_reserved_place, 2);
    c.line_move_up();
    EXPECT_EQ(c.line_place, 2);
    EXPECT_EQ(c.line_moved_flag(), 1);
    // a leaves, but stands on the head cell: place 2 waits.
    a.leave_line();
    floor->move_unit_footprint(a.unit_number, hx, hy);
    c.line_advance();
    EXPECT_EQ(c.line_reserved_place, 2);
    // A unit of no firm over the head: its footprint holds place 2 too.
    floor->move_unit_footprint(a.unit_number, 3, 3);
    Unit& stranger = unit_on_cell(hx, hy);
    c.line_advance();
    EXPECT_EQ(c.line_reserved_place, 2);
    floor->move_unit_footprint(stranger.unit_number, 5, 5);
    c.line_advance();
    EXPECT_EQ(c.line_reserved_place, 1);
    c.line_move_up();
    EXPECT_TRUE(c.line_is_first());
    c.line_advance();
    EXPECT_EQ(c.line_reserved_place, 1) << "the first stays first";
}

TEST_F(LineTest, TheWaitCountsAcrossTheClocksWrap)
{
    Unit& u = member(20, 20);
    OrderQueue& q = *u.order_queue;
    q.current.init(ORDER_JOIN_QUEUE, 1, 0, 0, 0, 0, 0, 0, 0);
    u.line_place = u.line_reserved_place = 3;
    u.line_head_x = hx, u.line_head_y = hy;
    q.current.wait_start = 0xFFFFFF00u;
    game_sys.total_game_time = 0x100; // 512 ms later
    q.completed = 1;
    q.step_join_queue(u);
    EXPECT_EQ(+q.current.type, 13u) << "it waited half a second, not 49 days";
    q.end_current(u);
    EXPECT_EQ(+q.completed, 1);
}

TEST_F(LineTest, TwoUnitsQueueThroughTheirOrdersAndTheFirstLeavesFirst)
{
    Unit& a = member(4, 10);
    Unit& b = member(3, 14);
    const int32_t x = int32_t(at(hx)), y = int32_t(at(hy));
    a.order_queue->add(&a, ORDER_JOIN_QUEUE, 1, 0, x, y, 0, 0, 0, 0);
    b.order_queue->add(&b, ORDER_JOIN_QUEUE, 1, 0, x, y, 0, 0, 0, 0);
    const auto placed = [&] {
        return a.cell_x == hx && a.cell_y == hy && b.cell_x == hx - 1 && b.cell_y == hy &&
               !b.has_path();
    };
    for (int t = 0; t < 200 && !placed(); ++t) {
        a.tick();
        b.tick();
    }
    EXPECT_EQ(std::make_pair(a.cell_x, a.cell_y), std::make_pair(hx, hy));
    EXPECT_EQ(std::make_pair(b.cell_x, b.cell_y), std::make_pair(hx - 1, hy));
    EXPECT_EQ(b.line_place, 2);
    // The first ends its order; the second waits while it stands on the head.
    for (int t = 0; t < 5; ++t) {
        a.tick();
        b.tick();
    }
    EXPECT_EQ(+a.order_queue->current.type, 0u);
    EXPECT_EQ(+a.order_queue->completed, 1);
    EXPECT_FALSE(a.in_line());
    EXPECT_EQ(b.line_reserved_place, 2);
    a.order_queue->add(&a, ORDER_WALK, 1, 0, int32_t(at(20)), int32_t(at(20)), 40, 0, 0, 0);
    for (int t = 0; t < 300 && !(b.cell_x == hx && b.cell_y == hy && b.line_is_first()); ++t) {
        a.tick();
        b.tick();
    }
    EXPECT_EQ(b.cell_x, hx) << "then it moves up";
    EXPECT_TRUE(b.line_is_first());
}

} // namespace
