// The approach of an order's target: arrival within 0.01, the path request
// otherwise, the turn to the target facing a tick later, the orders that do
// not turn or walk, the door passage between two areas of a room step by
// step, and where the walk near a point and the walk into the room ahead
// may lead.
#include "UnitHandFixture.h"

#include "items/ItemArray.h"
#include "items/ItemDoors.h"
#include "rooms/RoomArea.h"
#include "units/OrderQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using unit_test::HandTest;

constexpr float degree = 0.017453292f;

class ApproachTest : public HandTest
{
public:
    // The unit's current order, as the queue holds it after a pop.
    static OrderQueue& order(Unit& u, uint32_t type, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0,
                             int32_t p4 = 0, int32_t p5 = 0, int32_t p6 = 0)
    {
        u.order_queue->current.init(type, 1, 0, p1, p2, p3, p4, p5, p6);
        return *u.order_queue;
    }
    // The cell a requested path leads to.
    static std::pair<int32_t, int32_t> goal(const Unit& u)
    {
        return {u.path.goal_x, u.path.goal_y};
    }
};

TEST_F(ApproachTest, AUnitWithinAHundredthArrivesFartherAsksForAPath)
{
    const struct
    {
        float off;
        int32_t answer;
        int32_t walking;
    } cases[] = {{0.0f, 1, 0}, {0.005f, 1, 0}, {0.0099f, 1, 0}, {0.02f, 0, 1}, {40.0f, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off);
        Unit& u = unit_on_cell(5, 5);
        OrderQueue& q = order(u, ORDER_WALK, int32_t(at(5)), int32_t(at(5)), 40);
        u.position.x = at(5) + c.off;
        u.walking = 1;
        EXPECT_EQ(q.approach_step(u), c.answer);
        EXPECT_EQ(u.walking, c.walking);
        if (c.walking) {
            EXPECT_TRUE(u.has_path());
            EXPECT_EQ(u.activity_state, Unit::state_run);
            EXPECT_EQ(q.approach_step(u), 0) << "a unit on its way waits";
        } else {
            EXPECT_TRUE(Unit::is_busy_state(u.activity_state));
        }
        unit_array.remove_unit(u.unit_number);
    }
    // A goal the floor cannot give a path to fails the order.
    Unit& u = unit_on_cell(5, 5);
    block(20, 20);
    OrderQueue& q = order(u, ORDER_WALK, int32_t(at(20)), int32_t(at(20)), 40);
    EXPECT_EQ(q.approach_step(u), -1);
}

TEST_F(ApproachTest, OnArrivalTheUnitTurnsAtOnceAndIsInPlaceATickLater)
{
    Item* it = make<Item>(add_def(0, 0, {position(1, 1, 16, -16, 48, 16, 90.0f)}), at(10), at(10));
    const float facing = 90.0f * degree;
    for (const bool facing_already : {true, false}) {
        SCOPED_TRACE(facing_already);
        Unit& u = unit_on_cell(11, 10);
        u.angle1 = u.target_heading = facing_already ? facing : 0.0f;
        OrderQueue& q = order(u, ORDER_USE_ITEM, it->number, 1, 32, 0);
        if (!facing_already) {
            EXPECT_EQ(q.approach_step(u), 0);
            EXPECT_FLOAT_EQ(u.angle1, facing);
            EXPECT_FLOAT_EQ(u.target_heading, facing) << "the tick's turn keeps it";
            u.face_target_direction();
        }
        EXPECT_EQ(q.approach_step(u), 1);
        EXPECT_EQ(q.current.area_reached, 0) << "not in a room";
        unit_array.remove_unit(u.unit_number);
    }
}

TEST_F(ApproachTest, WhoTurnsWhoWalksAndWhoIsThereAtOnce)
{
    Item* it = make<Item>(add_def(0, 0, {position(1, 1, 16, -16, 48, 16, 180.0f)}), at(10), at(10));
    const int32_t here = int32_t(at(5));
    const struct
    {
        const char* what;
        uint32_t type;
        int32_t p1, p2, p3, p4, p5, p6;
        bool hand2;
        int32_t answer;
        float angle; // after the step, degrees; the start is 0
    } cases[] = {
        {"a walk without p6 never turns", 1, here, here, 40, 10, 90, 0, false, 1, 0},
        {"a walk with p6 turns to p5", 1, here, here, 40, 10, 90, 1, false, 0, 90},
        {"a wait never turns", 2, here, here, 40, 0, 90, 1, false, 1, 0},
        {"a started use is in place far away", 4, it->number, 1, 32, 0, 1, 0, false, 1, 0},
        {"a follow order stays and keeps its facing", 7, it->number, 1, 32, 0, 0, 0, false, 1, 0},
        {"with hand 2 busy a script keeps its place and facing", 22, 0x00140014, 270, 5, 0, 0, 0,
         true, 1, 0},
        {"a script walks to its cell", 22, 0x00140014, 270, 5, 0, 0, 0, false, 0, 0},
        {"an item gone fails", 4, 999, 1, 0, 0, 0, 0, false, -1, 0},
        {"a use here turns where it stands", 9, it->number, 1, 32, 0, 0, 0, false, 0, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unit& u = unit_on_cell(5, 5);
        Item* carried = make<Item>(add_def(0, 0, {position(1, 2, 0, 0, 32, 32)}), at(2), at(2));
        if (c.hand2)
            u.take_item(carried->number, 1, 2);
        u.angle1 = u.target_heading = 0.0f;
        OrderQueue& q = order(u, c.type, c.p1, c.p2, c.p3, c.p4, c.p5, c.p6);
        EXPECT_EQ(q.approach_step(u), c.answer);
        EXPECT_NEAR(u.angle1, c.angle * degree, 1e-5f);
        EXPECT_EQ(u.cell_x, 5);
        unit_array.remove_unit(u.unit_number);
    }
}

// A room of two areas side by side and a door between them.
class PassageTest : public ApproachTest
{
public:
    Room* room = nullptr;
    RoomArea* west = nullptr;
    RoomArea* east = nullptr;

    void SetUp() override
    {
        ApproachTest::SetUp();
        room = &add_room(2, 2, 20, 12);
        west = &add_area(*room, 1, 3, 3, 9, 10);
        east = &add_area(*room, 2, 12, 3, 18, 10);
    }
    // A door at cell (10, 5): spots 1 (9, 5) and 2 (11, 5) at its sides,
    // 3 (13, 5) and 4 (7, 5) beyond them.
    ItemDoor* door(int32_t type)
    {
        ItemDoor* d = make<ItemDoor>(
            add_def(17, type,
                    {position(1, 1, -48, -16, -16, 16), position(1, 2, 16, -16, 48, 16),
                     position(1, 3, 80, -16, 112, 16), position(1, 4, -112, -16, -80, 16)}),
            at(10), at(5));
        d->room = room->number;
        d->room_area = east->number;
        return d;
    }
    static void in_passage(Unit& u, const Item& d, int16_t side)
    {
        u.door_state = 2;
        u.door_side = side;
        u.use_target = d.number;
    }
};

TEST_F(PassageTest, ATargetInAnotherAreaStartsThePassageAndNoDoorEndsIt)
{
    Unit& u = unit_on_cell(5, 5);
    OrderQueue& q = order(u, ORDER_WALK, int32_t(at(15)), int32_t(at(5)), 40);
    EXPECT_EQ(q.approach_step(u), -1) << "the room offers no door";
    EXPECT_EQ(u.door_state, 1);
    EXPECT_FALSE(u.has_path()) << "no path is asked for across the areas";
    q.end_current(u);
    EXPECT_EQ(u.door_state, 0) << "the end clears the passage";

    // In the same area the unit walks, and the order notes it arrived in it.
    order(u, ORDER_WALK, int32_t(at(7)), int32_t(at(5)), 40);
    EXPECT_EQ(q.approach_step(u), 0);
    EXPECT_TRUE(u.has_path());
    EXPECT_EQ(q.current.area_reached, 1);
}

TEST_F(PassageTest, AnOpenDoorIsPassedStateByState)
{
    ItemDoor* d = door(68);
    Unit& u = unit_on_cell(5, 5);
    OrderQueue& q = order(u, ORDER_WALK, int32_t(at(15)), int32_t(at(5)), 40);
    in_passage(u, *d, 1);
    // Far from its spot the unit walks near it first.
    EXPECT_EQ(q.approach_step(u), 0);
    EXPECT_EQ(u.door_state, 2);
    EXPECT_TRUE(u.has_path());
    const auto g = goal(u);
    EXPECT_LE(std::abs(g.first - 9), 3);
    u.route.reset();
    floor->move_unit_footprint(u.unit_number, 7, 5);
    EXPECT_EQ(q.approach_step(u), 0);
    EXPECT_EQ(u.door_state, 3) << "near the spot, the door lets it through";
    EXPECT_EQ(u.next_door_item, d->number);
    EXPECT_EQ(d->user_count(), 1);
    EXPECT_EQ(q.approach_step(u), 0);
    EXPECT_EQ(u.door_state, 4);
    EXPECT_EQ(u.used_item, 0);
    EXPECT_EQ(q.approach_step(u), 0);
    EXPECT_EQ(u.door_state, 4) << "walking into the room beyond";
    ASSERT_TRUE(u.has_path());
    const auto into = goal(u);
    EXPECT_TRUE(into.first > room->x && into.first < room->last_column());
    EXPECT_TRUE(into.second > room->y && into.second < room->last_row());
    // Out of its area the passage is done.
    u.route.reset();
    floor->move_unit_footprint(u.unit_number, 10, 5);
    EXPECT_EQ(q.approach_step(u), 0);
    EXPECT_EQ(u.door_state, 8);
    EXPECT_EQ(q.approach_step(u), 0);
    EXPECT_EQ(u.door_state, 0);
    EXPECT_EQ(u.use_target, 0);
    EXPECT_EQ(u.door_side, 0);
    EXPECT_EQ(u.next_door_item, 0);
    EXPECT_EQ(d->user_count(), 0);
}

TEST_F(PassageTest, AClosedDoorIsOperatedFromItsSpotAndAGoneDoorFails)
{
    ItemDoor* d = door(67);
    Unit& u = unit_on_cell(9, 5);
    u.angle1 = u.target_heading = 1.0f;
    OrderQueue& q = order(u, ORDER_WALK, int32_t(at(15)), int32_t(at(5)), 40);
    in_passage(u, *d, 1);
    EXPECT_EQ(q.approach_step(u), 0);
    EXPECT_EQ(u.door_state, 2) << "a closed door holds it";
    EXPECT_TRUE(UnitHand::holds_kind(u, d->number, 1, 1)) << "hand 1 works the door";
    EXPECT_EQ(u.used_item, d->number);
    EXPECT_FLOAT_EQ(u.angle1, 0.0f) << "facing the spot's way";
    d->door_state = ItemDoor::state_opened;
    EXPECT_EQ(q.approach_step(u), 0);
    EXPECT_EQ(u.door_state, 3);
    UnitHand::drop(u, 1);

    // The door goes: every later state fails.
    item_array.remove_item(d->number);
    for (int16_t state : {2, 3, 4}) {
        u.door_state = state;
        EXPECT_EQ(q.approach_step(u), -1) << state;
    }
}

TEST_F(ApproachTest, TheWalkNearAPointStaysOnTheUnitsSideAndOffThePointsCell)
{
    const struct
    {
        int32_t ux, uy;
        int32_t dx_lo, dx_hi, dy_lo, dy_hi; // offsets from (16, 16) the goal may take
    } cases[] = {{5, 16, -3, 0, 0, 0},
                 {27, 16, 0, 3, 0, 0},
                 {16, 2, 0, 0, -3, 0},
                 {20, 30, 0, 3, 0, 3},
                 {12, 12, -3, 0, -3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ux << "," << c.uy);
        for (int i = 0; i < 40; ++i) {
            Unit& u = unit_on_cell(c.ux, c.uy);
            OrderQueue& q = *u.order_queue;
            const int32_t r = q.walk_near_point(u, at(16), at(16), 40.0f, 0, 3);
            const auto g = goal(u);
            EXPECT_EQ(r, 1);
            EXPECT_FALSE(g.first == 16 && g.second == 16 && u.path.target[0] != at(16))
                << "the point's own cell only as the point itself";
            if (!(g.first == 16 && g.second == 16)) {
                EXPECT_GE(g.first - 16, c.dx_lo);
                EXPECT_LE(g.first - 16, c.dx_hi);
                EXPECT_GE(g.second - 16, c.dy_lo);
                EXPECT_LE(g.second - 16, c.dy_hi);
            }
            unit_array.remove_unit(u.unit_number);
        }
    }
    Unit& close = unit_on_cell(17, 15);
    EXPECT_EQ(close.order_queue->walk_near_point(close, at(16), at(16), 40.0f, 0, 3), 0)
        << "within range already";
    EXPECT_FALSE(close.has_path());
}

TEST_F(ApproachTest, TheWalkIntoTheRoomAheadTakesCellsInItsConeInsideTheAreaOrOutOfAll)
{
    Room& r = add_room(10, 10, 20, 20);
    RoomArea& a = add_area(r, 1, 12, 12, 18, 18);
    // Into the area from its middle; out of it, without an area, from its
    // border.
    const struct
    {
        float degrees;
        int32_t area;
        int sx, sy; // the sign of the cone's axis
        int32_t px, py;
    } cases[] = {{0, 0, 1, 0, 18, 15},
                 {90, 0, 0, 1, 15, 18},
                 {180, a.number, -1, 0, 15, 15},
                 {270, a.number, 0, -1, 15, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        int32_t walks = 0;
        for (int i = 0; i < 30; ++i) {
            Unit& u = unit_on_cell(c.px, c.py);
            OrderQueue& q = *u.order_queue;
            if (!q.walk_into_room_ahead(u, at(c.px), at(c.py), 40.0f, 1, 3, c.degrees * degree,
                                        c.area)) {
                unit_array.remove_unit(u.unit_number);
                continue;
            }
            ++walks;
            const auto g = goal(u);
            const int32_t dx = g.first - c.px, dy = g.second - c.py;
            EXPECT_TRUE(g.first > r.x && g.first < r.last_column());
            EXPECT_TRUE(g.second > r.y && g.second < r.last_row());
            if (c.area)
                EXPECT_TRUE(g.first > a.x1 && g.first < a.x2 && g.second > a.y1 && g.second < a.y2)
                    << "strictly inside the area given";
            else
                EXPECT_FALSE(a.holds(g.first, g.second)) << "out of the area it leaves";
            if (c.sx)
                EXPECT_TRUE(dx * c.sx >= 1 && dx * c.sx <= 3 && std::abs(dy) <= std::abs(dx));
            else
                EXPECT_TRUE(dy * c.sy >= 1 && dy * c.sy <= 3 && std::abs(dx) <= std::abs(dy));
            unit_array.remove_unit(u.unit_number);
        }
        EXPECT_GT(walks, 0);
    }
    // Deep in the area nothing ahead lies outside it: a cell of the area
    // serves then.
    Unit& inside = unit_on_cell(15, 15);
    ASSERT_EQ(inside.order_queue->walk_into_room_ahead(inside, at(15), at(15), 40.0f, 1, 3, 0, 0),
              1);
    EXPECT_TRUE(a.holds(goal(inside).first, goal(inside).second));
    unit_array.remove_unit(inside.unit_number);
    Unit& u = unit_on_cell(15, 15);
    EXPECT_EQ(u.order_queue->walk_into_room_ahead(u, at(15), at(15), 40.0f, 1, 3, 45 * degree, 0),
              0)
        << "no cone off the four ways";
    EXPECT_EQ(u.order_queue->walk_into_room_ahead(u, at(15), at(15), 40.0f, 1, 3, 0, 999), 0)
        << "an area that does not exist";
    Unit& outside = unit_on_cell(2, 2);
    EXPECT_EQ(outside.order_queue->walk_into_room_ahead(outside, at(2), at(2), 40.0f, 1, 3, 0, 0),
              0)
        << "not in a room";
}

} // namespace
