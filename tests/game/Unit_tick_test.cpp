// A unit's tick: its steps in their order, walking a path one step a tick
// (landing on a way point ends the tick's step), the waits for a taken cell
// and the re-route after them, the swimmer who gives up, the detour that
// replaces the path, the speeds by movement mode, the group's slots, the
// jump to an order's target and the strength of a swimmer's splash.
#include "UnitFixture.h"

#include "enpath/PathPointList.h"
#include "items/ItemArray.h"
#include "units/OrderQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using unit_test::UnitTest;

// A plain unit that notes the steps of its tick it may take over.
class RecordingUnit : public Unit
{
public:
    // Filled by note() in call order. The test compares the whole list, so a missing, repeated or
    // swapped step fails.
    std::vector<std::string> calls;

    // The comma operator notes the name first and then yields the value after it. The 0 lets
    // tick() go on to the next step.
    int periodic_check() override { return note("periodic"), 0; }
    // This step and move_step() pass on to the base class, so their real results steer the tick.
    // The other overrides return fixed values or nothing.
    int path_wait_step() override { return note("path wait"), Unit::path_wait_step(); }
    int move_step() override { return note("move"), Unit::move_step(); }
    int choose_activity() override { return note("choose"), 0; }
    void activity_step() override { note("activity"); }
    int process() override { return note("process"), 1; }
    void tidy_lists() override { note("tidy"); }
    int update_needs() override { return note("needs"), 1; }

private:
    void note(const char* what) { calls.push_back(what); }
};

class UnitTickTest : public UnitTest
{
public:
    // A unit walking a route of plain points from where it stands.
    static void give_route(Unit& u, const std::vector<std::pair<float, float>>& points)
    {
        // Drops the points of an earlier route, so that only the given ones are walked. The list
        // must hold at least one point, because back() on an empty vector is undefined.
        u.route.reset();
        const std::pair<float, float> last = points.back();
        u.route.points->set_route(u.position.x, u.position.y, u.position.z, last.first, last.second,
                                  0.0f);
        // set_route() has already placed the last point, so the others go in from the last but one
        // back to the first. For A, B, C the order is C, then B, then A. With a single point i
        // starts at 0 and the loop does not run.
        for (size_t i = points.size() - 1; i-- > 0;) {
            PathPoint p{};
            p.target[0] = points[i].first;
            p.target[1] = points[i].second;
            u.route.points->add(p);
        }
        // The path keeps its destination apart from the point list, and the re-route test reads it
        // from here.
        u.path.target[0] = last.first;
        u.path.target[1] = last.second;
    }
    // The cells of the route's points after the start.
    std::vector<std::pair<int32_t, int32_t>> route_cells(const Unit& u) const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        // Points are numbered from 1, so the loop includes count(). A unit without a point list
        // gives an empty result.
        for (int32_t i = 1; u.route.points && i <= u.route.points->count(); ++i) {
            int32_t x = -1, y = -1;
            floor->world_to_grid(u.route.points->get(i)->target[0],
                                 u.route.points->get(i)->target[1], x, y);
            out.push_back({x, y});
        }
        return out;
    }
};

TEST_F(UnitTickTest, TheStepsRunInTheirOrderAndAHiddenUnitStopsAfterItsSound)
{
    auto* u = new RecordingUnit;
    unit_array.append(u);
    // The second unit made here only lends its type; the recording unit is the one that ticks.
    u->init(add_test_unit_of_class().unit_type, 0);
    EXPECT_EQ(u->tick(), 1);
    EXPECT_EQ(u->calls, (std::vector<std::string>{"periodic", "path wait", "move", "choose",
                                                  "activity", "process", "tidy", "needs"}));
    u->calls.clear();
    u->set_hidden(true);
    EXPECT_EQ(u->tick(), 0);
    EXPECT_EQ(u->calls, (std::vector<std::string>{"periodic"}));
}

TEST_F(UnitTickTest, AUnitLandingOnAWayPointWalksOnInTheNextTick)
{
    // 100 ms at a run of 120 a second: 12 units a tick.
    Unit& u = unit_on_cell(2, 2);
    const float x0 = u.position.x, y0 = u.position.y;
    // The gaps are 12, 12 and 6 units against a step of 12. The first two points are met exactly,
    // and the third would be overshot by 6 if the step were not cut short.
    give_route(u, {{x0 + 12.0f, y0}, {x0 + 24.0f, y0}, {x0 + 30.0f, y0}});
    u.tick();
    EXPECT_EQ(u.activity_state, Unit::state_run);
    EXPECT_EQ(u.moving, 1);
    EXPECT_FLOAT_EQ(u.position.x, x0 + 12.0f) << "on the point, no farther";
    EXPECT_EQ(u.path.current, 1);
    u.tick();
    EXPECT_FLOAT_EQ(u.position.x, x0 + 24.0f) << "on in the next tick";
    EXPECT_EQ(u.path.current, 2);
    u.tick();
    EXPECT_FLOAT_EQ(u.position.x, x0 + 30.0f) << "the last point is nearer than a step";
    EXPECT_FLOAT_EQ(u.position.y, y0);
    EXPECT_FLOAT_EQ(u.position.z, floor->position.z);
    // The third tick lands on the last point. Only this fourth one finds nothing left to walk to,
    // and the end of the walk is checked after it.
    u.tick();
    EXPECT_EQ(u.moving, 0) << "the route ran out";
    EXPECT_FALSE(u.has_path());
    EXPECT_TRUE(Unit::is_busy_state(u.activity_state)) << "an idle pose";
    // Cells are 32 units wide. Thirty units from the centre of cell 2 pass its edge at 16 and stay
    // short of the far edge of cell 3 at 48.
    EXPECT_EQ(u.cell_x, 3) << "the footprint moved along";
    EXPECT_EQ(units_on(2, 2), 0);
    EXPECT_EQ(units_on(3, 2), 1);
}

TEST_F(UnitTickTest, ATakenCellIsWaitedForThenWaitedForLongerOrReRouted)
{
    const struct
    {
        const char* what;
        int32_t from, to, other;
        float speed;
        // The wait set by the first blocked attempt, the wait set by the second, and the count of
        // tries after that second attempt.
        int32_t first, second, tries_after_second;
    } cases[] = {
        {"own cell first", 2, 10, 3, 1.0f, 3, 13, 2},
        {"own cell first, fast", 2, 10, 3, 2.0f, 1, 3, 2},
        {"own cell after", 6, 0, 5, 1.0f, 3, 3, 4},
        {"own cell after, fast", 6, 0, 5, 2.0f, 1, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The game speed shortens the waits: at speed 2 the first wait falls from 3 ticks to 1,
        // and the longer one from 13 to 3.
        game_sys.speed = c.speed;
        Unit& other = unit_on_cell(c.other, 2);
        Unit& u = unit_on_cell(c.from, 2);
        give_route(u, {{at(c.to), at(2)}});
        u.tick();
        // Being blocked sets the wait and counts the try in the same tick, without moving the
        // unit.
        EXPECT_EQ(u.path.wait_ticks, c.first);
        EXPECT_EQ(u.path.blocked_tries, 1);
        EXPECT_FLOAT_EQ(u.position.x, at(c.from)) << "not a step";
        EXPECT_TRUE(Unit::is_busy_state(u.activity_state));
        // Waiting: the unit stands; the last waited tick walks again.
        for (int32_t t = 1; t < c.first; ++t) {
            u.tick();
            EXPECT_FLOAT_EQ(u.position.x, at(c.from));
        }
        u.tick();
        EXPECT_EQ(u.path.wait_ticks, c.second);
        EXPECT_EQ(u.path.blocked_tries, c.tries_after_second);
        // Both units go, so that their cells on row 2 are free for the next case.
        unit_array.remove_unit(u.unit_number);
        unit_array.remove_unit(other.unit_number);
    }
}

TEST_F(UnitTickTest, AfterThreeWaitsTheUnitReRoutesRoundWhatStandsThere)
{
    Unit& other = unit_on_cell(5, 2);
    Unit& u = unit_on_cell(6, 2);
    // Straight through the other unit to cell (0, 2).
    give_route(u, {{at(0), at(2)}});
    // give_route() fills in the path's target but not its goal cell, so the goal is set by hand to
    // agree with the last point.
    u.path.goal_x = 0;
    u.path.goal_y = 2;
    // Starts with the tries used up, so the first tick re-routes without the waits before it
    // having to be played through.
    u.path.blocked_tries = 3;
    EXPECT_EQ(u.tick(), 1);
    EXPECT_EQ(u.path.blocked_tries, 0) << "a new way: the tries start again";
    EXPECT_EQ(u.path.wait_ticks, 0);
    EXPECT_FLOAT_EQ(u.position.x, at(6)) << "no step this tick";
    EXPECT_FLOAT_EQ(u.path.target[0], at(0)) << "the walk keeps its destination";
    const std::vector<std::pair<int32_t, int32_t>> cells = route_cells(u);
    // Without this check an empty route would pass the loop below, as it has no cell to test.
    ASSERT_FALSE(cells.empty());
    for (auto [x, y] : cells)
        EXPECT_FALSE(x == 5 && y == 2) << "round the unit";
    // It walks the new way and gets past.
    for (int32_t t = 0; t < 40 && u.cell_x > 4; ++t)
        u.tick();
    // The loop above ends at cell 4 or after 40 ticks, so this tells a unit that got past cell 5
    // from one that ran out of time.
    EXPECT_LE(u.cell_x, 4);
    (void)other;
}

TEST_F(UnitTickTest, ASwimmerWhoseWayIsBlockedGivesUpAtOnce)
{
    for (int32_t x = 0; x <= 6; ++x)
        floor->get_grid_cell(x, 2)->put(FloorGridCell::pool, FloorGridCell::pool_basin);
    // put() changes the cell's stored value; the flags are refreshed after it, before the swimmer
    // is placed.
    floor->refresh_cell_flags(0, 2, 6, 2);
    Unit& u = unit_on_cell(2, 2);
    u.set_movement_mode(2);
    EXPECT_FLOAT_EQ(u.position.z, floor->position.z - 30.0f);
    give_route(u, {{at(10), at(2)}}); // the basin ends at 6
    // The x of the route's last point, or 0 for an empty route. It stays at at(10) until the
    // swimmer gives up and its route is replaced, which ends the loop below.
    auto heads_for = [&] {
        const PathPointList& l = *u.route.points;
        return l.count() ? l.get(l.count())->target[0] : 0.0f;
    };
    for (int32_t t = 0; t < 30 && heads_for() == at(10); ++t) {
        u.tick();
        ASSERT_EQ(u.path.wait_ticks, 0) << "a swimmer never waits";
        EXPECT_FLOAT_EQ(u.position.z, floor->position.z - 30.0f) << "30 below while swimming";
    }
    // The old route is gone and a one-point route stands in its place, ending at the centre of
    // cell 6, the last cell of the basin.
    ASSERT_EQ(u.route.points->count(), 1) << "the centre of its cell only";
    EXPECT_EQ(u.cell_x, 6) << "it stays in the basin";
    EXPECT_FLOAT_EQ(u.route.points->get(1)->target[0], at(6));
    EXPECT_EQ(u.path.blocked_tries, 0);
    for (int32_t t = 0; t < 10; ++t)
        u.tick();
    // The basin covers cells 0 to 6, so its edge is at 7 x 32 = 224. The extra ticks show that the
    // swimmer does not drift over it later.
    EXPECT_LT(u.position.x, 224.0f) << "it never swims out";
}

TEST_F(UnitTickTest, SpeedsByMovementModeAndState)
{
    Unit& u = unit_on_cell(2, 2);
    // Mode 1 runs at 0.6 of mode 0 (36 of 60, 72 of 120), and modes 2 and 5 at 0.75 (45 of 60, 90
    // of 120). State 14 is twice as fast as state 13 where both are listed. States 2 and 17 and
    // modes 6 and -1 give 0.
    const struct
    {
        int32_t mode, state;
        float speed;
    } cases[] = {{0, 13, 60.0f}, {0, 14, 120.0f}, {1, 13, 36.0f}, {1, 14, 72.0f}, {2, 13, 45.0f},
                 {5, 14, 90.0f}, {3, 2, 0.0f},    {0, 17, 0.0f},  {6, 13, 0.0f},  {-1, 14, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.state);
        u.movement_mode = c.mode;
        u.activity_state = c.state;
        EXPECT_FLOAT_EQ(u.movement_speed(), c.speed);
    }
}

TEST_F(UnitTickTest, GroupMembersTakeTheirSlotsBehindTheLeader)
{
    const D3DVECTOR leader{100.0f, 100.0f, 40.0f};
    // At direction 0 the leader and three followers form a square with sides of 32: place 1 is 32
    // up in y, place 2 is 32 down in x, and place 3 is both.
    const float want[3][2] = {{100.0f, 132.0f}, {68.0f, 100.0f}, {68.0f, 132.0f}};
    for (int32_t place = 1; place <= 3; ++place) {
        const D3DVECTOR s = Unit::group_slot_position(leader, 0.0f, 3, place);
        EXPECT_NEAR(s.x, want[place - 1][0], 1e-3f) << place;
        EXPECT_NEAR(s.y, want[place - 1][1], 1e-3f) << place;
        EXPECT_FLOAT_EQ(s.z, 40.0f);
    }

    Unit& lead = unit_on_cell(10, 10);
    Unit& near = unit_on_cell(10, 11);
    Unit& far = unit_on_cell(2, 2);
    // A leader is marked by its own number in group_leader. The unit near has no such mark, and
    // its group_step() answers 0 below.
    lead.group_leader = static_cast<uint16_t>(lead.unit_number);
    lead.group_members[0] = 999; // gone: skipped, the next takes place 1
    lead.group_members[1] = static_cast<uint16_t>(near.unit_number);
    lead.group_members[2] = static_cast<uint16_t>(far.unit_number);
    // Fixes the heading at 0, the angle passed when the expected slot is computed.
    lead.set_direction(0.0f);
    EXPECT_EQ(lead.group_step(), 1);
    // The size passed is 2, not 3, because the vanished member counts neither for the size nor for
    // the places.
    const D3DVECTOR slot1 = Unit::group_slot_position(lead.position, 0.0f, 2, 1);
    EXPECT_NEAR(near.position.x, slot1.x, 1e-3f) << "close: placed in its slot";
    EXPECT_NEAR(near.position.y, slot1.y, 1e-3f);
    // Far away: one catch-up step of 100 ms x 120 x 1.2 towards place 2.
    const float moved = std::hypot(far.position.x - at(2), far.position.y - at(2));
    // 0.1 s x 120 x 1.2 = 14.4 units. The length of the step is measured, so its direction does
    // not matter here.
    EXPECT_NEAR(moved, 14.4f, 0.2f);
    EXPECT_EQ(far.activity_state, Unit::state_run);
    // The leader's group_step() moves the member directly. It shows the running state without
    // being on a walk of its own.
    EXPECT_EQ(far.moving, 0);
    EXPECT_FLOAT_EQ(far.position.z, lead.position.z);
    // In the slot: idle.
    EXPECT_EQ(lead.group_step(), 1);
    EXPECT_TRUE(Unit::is_busy_state(near.activity_state));

    EXPECT_EQ(near.group_step(), 0) << "not a leader";
}

TEST_F(UnitTickTest, JumpingToTheOrdersTarget)
{
    Unit& u = unit_on_cell(2, 2);
    Order walk{};
    walk.type = 1;
    walk.p[0] = static_cast<int32_t>(at(8));
    walk.p[1] = static_cast<int32_t>(at(8));
    walk.p[2] = 40;
    // The order is written straight into the current slot, as jump_to_target() reads that one and
    // not the waiting orders.
    u.order_queue->current = walk;
    // Set so that the jump has a walk to end; moving must be 0 afterwards.
    u.moving = 1;
    EXPECT_EQ(u.jump_to_target(), 1);
    EXPECT_EQ(u.cell_x, 8);
    EXPECT_EQ(u.cell_y, 8);
    EXPECT_EQ(units_on(8, 8), 1);
    EXPECT_EQ(units_on(2, 2), 0);
    EXPECT_FLOAT_EQ(u.position.z, floor->position.z);
    EXPECT_EQ(u.moving, 0);
    EXPECT_TRUE(Unit::is_busy_state(u.activity_state));

    // A taken target cell: the unit stays.
    Unit& there = unit_on_cell(12, 12);
    // The unit now stands on (8, 8), and the target is the cell of the other unit. The answer 0
    // leaves the position as it was.
    walk.p[0] = walk.p[1] = static_cast<int32_t>(at(12));
    u.order_queue->current = walk;
    EXPECT_EQ(u.jump_to_target(), 0);
    EXPECT_EQ(u.cell_x, 8);
    (void)there;

    // An item order: the item's place plus the offsets, facing its spot.
    Item* item =
        make<Item>(add_def(30, 0, {position(1, 1, -10, -10, 10, 10, 90.0f)}), at(20), at(20));
    Order use{};
    use.type = 4;
    use.p[0] = item->number;
    // Only the low 16 bits name the spot: 0x70001 & 0xffff = 1. Taken whole, the number would name
    // no spot of this item.
    use.p[1] = 0x70001; // spot 1 in the low half
    use.p[2] = 32;
    use.p[3] = 0;
    u.order_queue->current = use;
    EXPECT_EQ(u.jump_to_target(), 1);
    // The item stands at at(20) and the offsets are 32 and 0, so the unit lands one cell east of
    // it in the same row.
    EXPECT_FLOAT_EQ(u.position.x, at(21));
    EXPECT_FLOAT_EQ(u.position.y, at(20));
    // The spot's 90 degrees arrive as radians, half of pi.
    EXPECT_NEAR(u.angle1, 1.5707964f, 1e-4f);

    use.p[0] = 999;
    u.order_queue->current = use;
    // The answer has three values: 1 for a jump, 0 for staying put, and -1 when the order's item
    // no longer exists. The position is kept in the last case too.
    EXPECT_EQ(u.jump_to_target(), -1) << "the item is gone";
    EXPECT_FLOAT_EQ(u.position.x, at(21));
    u.order_queue->current = Order{};
    u.order_queue->current.type = 2;
    EXPECT_EQ(u.jump_to_target(), 0) << "another order";
}

TEST_F(UnitTickTest, ASplashIsWeakerInShortTicks)
{
    // For kind 0 the strength grows with the tick up to 50 ms and then stays: 0.3 x 25 / 50 =
    // 0.15, and 60 ms gives the same 0.3 as 50 ms.
    EXPECT_FLOAT_EQ(Unit::splash_strength(0, 25), 0.15f);
    EXPECT_FLOAT_EQ(Unit::splash_strength(0, 50), 0.3f);
    EXPECT_FLOAT_EQ(Unit::splash_strength(0, 60), 0.3f);
    EXPECT_FLOAT_EQ(Unit::splash_strength(0, 0), 0.0f);
    // Kind 1 has a scale of its own: the same 25 ms give 30.4.
    EXPECT_FLOAT_EQ(Unit::splash_strength(1, 25), 30.4f);
}

} // namespace
