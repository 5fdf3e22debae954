// A guest walking into and out of a firm: the entrance and exit paths as its
// route, its firm while it walks, its companions beside it, the last stretch
// to an entry cell, its own steps on the outdoor walk, the way back into
// its room, and the hotel's grounds that its codes for an outdoor firm find.
#include "FirmFixture.h"
#include "LandRows.h"

#include "activities/ActivityTables.h"
#include "enpath/PathPointList.h"
#include "firms/Customer.h"
#include "firms/FirmType.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Town.h"
#include "support/TestParty.h"
#include "units/UnitGuest.h"
#include "units/UnitHand.h"

#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// Puts guests on their way into, through and out of a firm and reads the state each step leaves
// behind. SetUp makes one hotel with a short path, and guest() hands out guests whose home firm is
// that hotel but who are not yet in it. A test places a guest, calls a step such as enter_firm,
// leave_firm, move_step or choose_activity, and then checks its firm, its outdoor_walk flag, its
// route and its action. On the way in the firm stays 0 until enter_firm_at_start; on the way out
// leave_firm(0) clears it at once, before the walk is done.
class GuestFirmTest : public FirmFixture
{
protected:
    Firm* hotel = nullptr;

    void SetUp() override
    {
        FirmFixture::SetUp();
        FirmText t;
        // Five points with enter_index 3 split into three points for the way in and three for the
        // way out. The tests rely on both counts: the entrance route and exit_path_count() are
        // each asserted to be 3.
        t.path = {{{10, 0, 0}}, {{20, 0, 0}}, {{30, 0, 0}}, {{40, 0, 0}}, {{50, 0, 0}}};
        t.enter_index = 3;
        hotel = &make(t);
        // Several tests turn cells of floor 1 into walls or look for a free entry cell there, so
        // the cell grid has to exist before a test body runs.
        hotel->get_floor(1)->alloc_grid();
        // One frame lasts 100 ms, so a walk at 60 units a second covers 6 units per move_step.
        game_sys.frame_game_time = 100;
    }
    void TearDown() override
    {
        clear_town_customers();
        FirmFixture::TearDown();
    }
    Floor& first() { return *hotel->get_floor(1); }
    UnitGuest& guest()
    {
        // The cast is to a reference, so a unit that is no UnitGuest throws here instead of being
        // used as one. Only home_firm is set; a test that needs the guest inside a firm sets firm
        // itself.
        auto& g = dynamic_cast<UnitGuest&>(add_test_unit_of_class(1));
        g.home_firm = hotel->number;
        return g;
    }
    // Gives the target of route point i. A missing point comes back as (-1, -1, -1), so a route
    // that is too short shows up as a failed comparison and not as a null access.
    static D3DVECTOR point(const UnitGuest& g, int32_t i)
    {
        const PathPoint* p = g.route.points->get(i);
        return p ? D3DVECTOR{p->target[0], p->target[1], p->target[2]} : D3DVECTOR{-1, -1, -1};
    }
};

// Compares x and y within 0.01 and leaves z out, which is why callers may pass 0 as the height of
// the expected point.
void expect_at(const D3DVECTOR& p, const D3DVECTOR& q, const char* what)
{
    EXPECT_NEAR(p.x, q.x, 0.01f) << what;
    EXPECT_NEAR(p.y, q.y, 0.01f) << what;
}

TEST_F(GuestFirmTest, WalkingInFollowsTheEntrancePointsAndBelongsToNoFirm)
{
    UnitGuest& g = guest();
    ASSERT_EQ(g.enter_firm(hotel->number, -1, -1, 0.0f), 1);
    EXPECT_EQ(+g.firm, 0);
    EXPECT_EQ(+g.block.outdoor_walk, 1);
    const D3DVECTOR p1 = hotel->entrance_path_point(1, -1, -1, 0.0f);
    expect_at(g.position, p1, "stands at the first point");
    // Route point 1 is the very point the guest already stands on, so the count is 3 and not 2.
    ASSERT_EQ(g.route.count(), 3);
    for (int32_t i = 1; i <= 3; ++i)
        expect_at(point(g, i), hotel->entrance_path_point(i, -1, -1, 0.0f), "point in order");
    EXPECT_EQ(g.enter_firm(999, -1, -1, 0.0f), 0) << "no such firm";

    // Inside the firm already: nothing changes.
    g.firm = hotel->number;
    // The walk begun above left the flag at 1. It is cleared by hand so that the check below can
    // tell a refused entry from a second walk.
    g.block.outdoor_walk = 0;
    g.set_position(5.0f, 6.0f, 0.0f);
    EXPECT_EQ(g.enter_firm(hotel->number, -1, -1, 0.0f), 0);
    EXPECT_EQ(+g.block.outdoor_walk, 0);
    EXPECT_FLOAT_EQ(g.position.x, 5.0f);
    // Leaving for the firm the guest is already in changes nothing, whereas leave_firm(0) in the
    // walking-out test takes it out to no firm.
    g.leave_firm(hotel->number);
    EXPECT_EQ(+g.firm, hotel->number);
}

TEST_F(GuestFirmTest, CompanionsStandTwoAbreastBehindTheFirstPoint)
{
    UnitGuest& lead = guest();
    UnitGuest* m[3] = {&guest(), &guest(), &guest()};
    // The companions' order in this list decides their places: the first stands beside the lead's
    // place, the second behind it, the third behind the first.
    make_test_party(lead, {m[0], m[1], m[2]});
    const D3DVECTOR p1 = hotel->entrance_path_point(1, 0, 0, 0.0f);
    // Direction 0 runs along +x: behind is -x, left is +y.
    const D3DVECTOR want[3] = {
        {p1.x, p1.y + 32.0f, 0}, {p1.x - 32.0f, p1.y, 0}, {p1.x - 32.0f, p1.y + 32.0f, 0}};
    for (int32_t i = 0; i < 3; ++i) {
        // The lead never enters in this test, so each companion's place has to come from the path
        // point and its slot in the party. With the point at (100, 50) the three stand at (100,
        // 82), (68, 50) and (68, 82).
        ASSERT_EQ(m[i]->enter_firm(hotel->number, 0, 0, 0.0f), 1);
        expect_at(m[i]->position, want[i], "party place");
    }
}

TEST_F(GuestFirmTest, ALeaderBringsOnlyTheCompanionsDoingWhatItDoes)
{
    UnitGuest& lead = guest();
    UnitGuest& same = guest();
    UnitGuest& other = guest();
    make_test_party(lead, {&same, &other});
    lead.action = {};
    lead.action.kind = 5, lead.action.target = 7, lead.action.step = 2;
    // Both companions get the lead's kind 5, target 7 and step 2. The other one then differs in
    // its step alone, 3 against 2, which shows that one differing field is enough to be left
    // behind.
    same.action = lead.action;
    other.action = lead.action;
    other.action.step = 3;
    // The pair -2, -2 is what makes the lead bring its companions. The one that comes along is
    // expected at the point worked out with -1, -1, so it stands on the path itself and not two
    // abreast.
    ASSERT_EQ(lead.enter_firm(hotel->number, -2, -2, 0.0f), 1);
    EXPECT_EQ(+same.block.outdoor_walk, 1);
    expect_at(same.position, hotel->entrance_path_point(1, -1, -1, 0.0f), "came along");
    EXPECT_EQ(+other.block.outdoor_walk, 0) << "another step stays behind";

    // Without -2, -2 nobody comes along.
    UnitGuest& lead2 = guest();
    UnitGuest& m2 = guest();
    make_test_party(lead2, {&m2});
    // The actions match here, so the arguments -1, -1 alone keep this companion from coming along.
    m2.action = lead2.action;
    lead2.enter_firm(hotel->number, -1, -1, 0.0f);
    EXPECT_EQ(+m2.block.outdoor_walk, 0);
}

TEST_F(GuestFirmTest, ArrivingWalksTheLastStretchToTheNearestFreeEntryCell)
{
    UnitGuest& g = guest();
    // The add-unit rectangle is 2..5 x 3..4; the guest stands near (5, 4).
    float wx = 0.0f, wy = 0.0f;
    // Cell (9, 4) lies to the right of the entry rectangle in row 4. Cell (5, 4) is four columns
    // away and (5, 3) a row farther off, so there is just one nearest cell.
    first().grid_to_world(9.0f, 4.0f, wx, wy);
    g.set_position(wx, wy, 0.0f);
    g.enter_firm(hotel->number, -1, -1, 0.0f);
    // enter_firm has moved the guest to the first entrance point, so its position is set again
    // before the last stretch is asked for.
    g.set_position(wx, wy, 0.0f);
    // This call switches the guest to the firm and its floor at once, while outdoor_walk stays 1.
    // The three-point entrance route is replaced by a single point, the entry cell.
    ASSERT_EQ(g.enter_firm_at_start(hotel->number), 1);
    EXPECT_EQ(+g.firm, hotel->number);
    EXPECT_EQ(+g.floor, first().number);
    EXPECT_EQ(+g.block.outdoor_walk, 1);
    EXPECT_FLOAT_EQ(g.position.x, wx) << "it walks from where it stood";
    float ex = 0.0f, ey = 0.0f;
    first().grid_to_world(5.0f, 4.0f, ex, ey);
    ASSERT_EQ(g.route.count(), 1);
    expect_at(point(g, 1), {ex, ey, 0}, "the nearest free cell");

    // A full rectangle: nothing.
    for (int32_t y = 3; y <= 4; ++y)
        for (int32_t x = 2; x <= 5; ++x)
            first().get_grid_cell(x, y)->set_kind(FloorGridCell::kind_wall);
    UnitGuest& late = guest();
    EXPECT_EQ(late.enter_firm_at_start(hotel->number), 0);
    EXPECT_EQ(+late.firm, 0);
}

TEST_F(GuestFirmTest, WalkingOutPassesTheExitPointsFromTheGuestsPosition)
{
    UnitGuest& g = guest();
    g.firm = hotel->number;
    g.set_position(100.0f, 100.0f, 0.0f);
    // The firm becomes 0 as soon as the walk out begins, not when its last point is reached.
    g.leave_firm(0);
    EXPECT_EQ(+g.firm, 0);
    EXPECT_EQ(+g.block.outdoor_walk, 1);
    const int32_t m = hotel->exit_path_count();
    ASSERT_EQ(m, 3);
    ASSERT_EQ(g.route.count(), m);
    // Point 0 of the route is where the guest stood, (100, 100). The walk therefore starts from
    // there and goes on to exit point 2, without passing exit point 1.
    const PathPoint* start = g.route.points->get(0);
    EXPECT_FLOAT_EQ(start->target[0], 100.0f);
    // With m = 3, route points 1, 2 and 3 are exit points 2, 3 and 3: the index i + 1 is held at
    // m, so the last exit point appears twice.
    for (int32_t i = 1; i <= m; ++i)
        expect_at(point(g, i), hotel->exit_path_point(i + 1 > m ? m : i + 1, -1, -1, 0.0f),
                  "exit points 2..M, then M");
}

TEST_F(GuestFirmTest, TheWalkEndsWhenEveryPointIsPassedUnlessALeaderWaitsForItsGroup)
{
    UnitGuest& g = guest();
    g.block.outdoor_walk = 1;
    // An empty route counts as one whose points are all passed, so a single path_wait_step ends
    // the walk.
    g.route.reset();
    EXPECT_EQ(g.path_wait_step(), 0);
    EXPECT_EQ(+g.block.outdoor_walk, 0);

    UnitGuest& lead = guest();
    UnitGuest& member = guest();
    make_test_party(lead, {&member});
    // Being in a party is not what holds the lead back in this test's setup alone: a group is
    // started, the member added to it and its time stamped before the step runs.
    lead.start_group();
    lead.add_group_member(member.unit_number);
    lead.stamp_group_time();
    lead.block.outdoor_walk = 1;
    // path_wait_step returns 0 both when the walk ends and when the lead waits, so outdoor_walk is
    // the only thing here that tells the two apart.
    EXPECT_EQ(lead.path_wait_step(), 0);
    EXPECT_EQ(+lead.block.outdoor_walk, 1) << "it waits for its members";
    EXPECT_EQ(member.path_wait_step(), 0) << "a follower does not walk itself";
    EXPECT_EQ(member.move_step(), 0);
}

TEST_F(GuestFirmTest, OnABuildingFloorTheWalkTakesTheFloorsHeightAndAPoolModeIsLower)
{
    UnitGuest& g = guest();
    first().position.z = 40.0f;
    g.set_floor_index(first().number);
    g.block.outdoor_walk = 1;
    g.route.reset();
    // The floor lies at 40. Modes 0 and 1 stand on it, modes 2 and 5 lie 30 lower: 40 - 30 = 10.
    const struct
    {
        int32_t mode;
        float z;
    } cases[] = {{0, 40.0f}, {1, 40.0f}, {2, 10.0f}, {5, 10.0f}};
    for (const auto& c : cases) {
        g.movement_mode = c.mode;
        // The height goes back to 0 before each case, so the value checked must come from this
        // move_step and cannot be left from the case before.
        g.set_position(64.0f, 64.0f, 0.0f);
        ASSERT_EQ(g.move_step(), 1);
        EXPECT_FLOAT_EQ(g.position.z, c.z) << c.mode;
    }
}

TEST_F(GuestFirmTest, TheWalkMovesAtItsSpeedAndStopsOnThePoint)
{
    UnitGuest& g = guest();
    g.block.outdoor_walk = 1;
    g.route.reset();
    g.route.points->set_route(0, 0, 0, 10.0f, 0, 0);
    // Point 0 is the start and point 1, at x = 10, is the one being walked to. Direction 0 faces
    // along +x, so the guest needs no turn first.
    g.route.rec.current = 1;
    g.set_direction(0.0f);
    g.activity_state = Unit::state_walk;
    g.set_position(0.0f, 0.0f, 0.0f);
    ASSERT_EQ(g.move_step(), 1);
    EXPECT_FLOAT_EQ(g.position.x, 6.0f) << "60 a second for 100 ms";
    // A second full step would reach 6 + 6 = 12; the move is cut off at the point, x = 10.
    g.move_step();
    EXPECT_FLOAT_EQ(g.position.x, 10.0f) << "never past the point";
    // Only the activity state is changed to idle. The flag outdoor_walk is still set, so the flag
    // by itself does not move the guest.
    g.activity_state = Unit::state_idle;
    g.set_position(0.0f, 0.0f, 0.0f);
    g.move_step();
    EXPECT_FLOAT_EQ(g.position.x, 0.0f) << "standing still";
}

TEST_F(GuestFirmTest, AtTheEdgeOfAnOutdoorSiteTheHeightRunsOverThirtyTwoUnits)
{
    Firm& park = make(FirmText::outdoor_grounds());
    Floor* o = park.get_outdoor_floor(1);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(FirmType::is_type7(park.firm_row));
    UnitGuest& g = guest();
    g.firm = park.number;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    o->grid_to_world(0.0f, 0.0f, x1, y1);
    o->grid_to_world(static_cast<float>(o->width - 1), static_cast<float>(o->height), x2, y2);
    // The floor may be turned so that either corner has the smaller x, hence the minimum. Halfway
    // up in y the guest is far from the other two edges, which leaves the low x edge as the one
    // measured.
    const float lo = std::min(x1, x2);
    const float cy = (y1 + y2) / 2;
    // Outside the site the higher height holds, inside the lower; between,
    // the slope.
    g.set_position(lo - 100.0f, cy, 0.0f);
    // The slope spans 16 units either side of the edge, so the height is 10 * (16 - dx) / 32
    // within it. For dx = -8 that is 10 * 24 / 32 = 7.5, for dx = 8 it is 2.5, and beyond 16 units
    // the value stays at 10 or 0.
    const struct
    {
        float dx, z;
    } cases[] = {{-40.0f, 10.0f}, {-16.0f, 10.0f}, {-8.0f, 7.5f}, {0.0f, 5.0f},
                 {8.0f, 2.5f},    {16.0f, 0.0f},   {40.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(g.site_edge_height({lo + c.dx, cy, 0}, 1.0f, 10.0f, 0.0f), c.z, 0.001f) << c.dx;
    // Standing inside the band: from its own height toward the edge.
    g.set_position(lo, cy, 5.0f);
    // From the edge line it is 16 units to the inner end of the band. Going 8 of them covers half
    // the way from 5 to 0, which gives 2.5; the same distance outward goes half the way from 5 to
    // 10, which gives 7.5.
    EXPECT_NEAR(g.site_edge_height({lo + 8.0f, cy, 0}, 8.0f, 5.0f, 0.0f), 2.5f, 0.001f);
    EXPECT_NEAR(g.site_edge_height({lo - 8.0f, cy, 0}, 8.0f, 5.0f, 10.0f), 7.5f, 0.001f);
    // On the edge of the band already: the edge's value, no division by 0.
    g.set_position(lo + 15.9999f, cy, 0.0f);
    EXPECT_TRUE(std::isfinite(g.site_edge_height({lo + 15.99999f, cy, 0}, 0.0f, 0.0f, 10.0f)));
}

TEST_F(GuestFirmTest, AGuestInAShaftWhoseCarIsOnAnotherFloorGoesBackToItsRoom)
{
    FirmText t;
    t.floors = {"F1", "F2"};
    t.lifts = {{1, 2}};
    Firm& f = make(t);
    f.build_structure();
    Floor& ground = *f.get_floor(1);
    Lift& lift = *f.get_lift(1);
    // Each guest is built in the same state, so the cell and the lift's current floor are all that
    // differ between the three cases. Carried type 3 serves as a marker: it is still there unless
    // the guest has been reset.
    auto stuck = [&](int32_t cx, int32_t cy) -> UnitGuest& {
        UnitGuest& g = guest();
        g.home_firm = g.firm = f.number;
        g.set_floor_index(ground.number);
        g.set_grid_pos(cx, cy);
        g.activity_state = 2;
        g.release_order(1);
        g.activity_record->keep_full_duration = 0;
        g.set_carried_type(0, 3);
        return g;
    };
    // The lift's current_floor is compared with the floor's level, not with the floor's number.
    lift.current_floor = ground.level;
    UnitGuest& car_here = stuck(10, 11);
    car_here.process();
    EXPECT_EQ(car_here.carried_type[0], 3) << "the car is on its floor";
    lift.current_floor = ground.level + 1;
    UnitGuest& off_shaft = stuck(12, 11);
    off_shaft.process();
    EXPECT_EQ(off_shaft.carried_type[0], 3) << "not in the shaft";
    // This is the same cell as in the first case. What has changed is that the car is now one
    // level up, so both conditions hold: in the shaft, and no car on this floor.
    UnitGuest& in_shaft = stuck(10, 11);
    EXPECT_EQ(in_shaft.process(), 0);
    EXPECT_EQ(in_shaft.carried_type[0], 0) << "reset and put back";
    EXPECT_EQ(in_shaft.activity_state, Unit::state_idle);
}

TEST_F(GuestFirmTest, EachCodeFindsItsRoomInTheHotelAndGoesThere)
{
    hotel->state = Firm::state_open;
    test_party_town().append_duzav(hotel->number);
    struct Case
    {
        int32_t code, room_kind;
    };
    // Several codes may lead to one room kind: 30, 41 and 57 all look for kind 6. Each case makes
    // one layout of the wanted kind and expects the number of its first room as the target.
    const Case cases[] = {{30, 6},  {35, 2},  {37, 4},  {41, 6}, {48, 10}, {49, 7}, {50, 11},
                          {51, 12}, {52, 13}, {53, 14}, {54, 8}, {57, 6},  {58, 3}, {38, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Layout& l = layout(*hotel, c.room_kind, 1);
        UnitGuest& g = guest();
        g.firm = hotel->number;
        give_test_customer(g);
        g.block.admitted = 1;
        g.release_order(1);
        g.activity_record->code = c.code;
        EXPECT_EQ(g.choose_activity(), 1);
        // The expected action comes from the table lookup itself, so this line checks that
        // choose_activity uses the table, not which action the table holds.
        EXPECT_EQ(g.action.kind, activity_script_for_code(c.code));
        EXPECT_EQ(g.action.target, l.get_room(1)->number);
        EXPECT_EQ(+g.activity_record->keep_full_duration, 0);
        // The next guest finds only its own kind.
        hotel->remove_layout(l.number);
    }
    // A lounge of kind 2 found: the guest stays where it is.
    layout(*hotel, 2, 1);
    UnitGuest& g = guest();
    g.firm = hotel->number;
    give_test_customer(g);
    g.block.admitted = 1;
    g.release_order(1);
    g.activity_record->code = 36;
    // Code 35 above also finds kind 2 and starts an action. Code 36 returns 0 and starts none, yet
    // the room counts as found: keep_full_duration is 0, where a guest left to wait would have 1.
    EXPECT_EQ(g.choose_activity(), 0);
    EXPECT_EQ(g.action.kind, 0);
    EXPECT_EQ(+g.activity_record->keep_full_duration, 0);
}

TEST_F(GuestFirmTest, BackToTheRoomByWhatIsFree)
{
    UnitGuest& roomless = guest();
    // The results of warp_to_room seen here are 2 for being left at the entry, 3 for being put
    // into its room and 1 when the entry cells are walled.
    EXPECT_EQ(roomless.warp_to_room(), 2);
    EXPECT_EQ(+roomless.firm, hotel->number) << "left at the entry";

    Layout& l = layout(*hotel, 1, 1, 1, 6, 6);
    Room& r = *l.get_room(1);
    // The range is inclusive, hence the - 1: a room 6 wide from column 10 covers 10..15.
    first().inc_in_room_count(r.x, r.y, r.x + r.width - 1, r.y + r.height - 1);
    UnitGuest& g = guest();
    g.block.room = r.number;
    g.action.kind = 4;
    ASSERT_EQ(g.warp_to_room(), 3);
    EXPECT_EQ(g.action.kind, 0) << "its actions ended";
    EXPECT_EQ(g.room_at_position(), r.number);
    EXPECT_EQ(g.activity_state, Unit::state_idle);

    for (int32_t y = 3; y <= 4; ++y)
        for (int32_t x = 2; x <= 5; ++x)
            first().get_grid_cell(x, y)->set_kind(FloorGridCell::kind_wall);
    UnitGuest& stuck = guest();
    stuck.block.room = r.number;
    EXPECT_EQ(stuck.warp_to_room(), 1);
}

} // namespace

namespace {

TEST_F(GuestFirmTest, ResettingAGuestLeavesItHoldingNothingAndItsOrderAtItsStart)
{
    UnitGuest& g = guest();
    g.set_carried_type(0, 3);
    g.set_carried_type(1, 4);
    g.movement_mode = 2;
    g.start_action(5, 0, 0);
    // Starting a second action suspends the first, so the reset has both a running and a suspended
    // action to drop.
    g.start_action(6, 0, 0);
    ASSERT_EQ(g.suspended_count, 1);
    // Half way along a walk order.
    g.order_queue->current.init(ORDER_WALK, 1, 0, 300, 400, 0, 1, 0, 0);
    // The order is marked as under way so that the reset has something to undo. The order itself
    // must survive with its type, and only its progress returns to 0.
    g.order_queue->current.progress = 1;
    g.walking = 1;
    g.route.add_point(1.0f, 2.0f, 0.0f);
    g.reset_state();
    EXPECT_EQ(+g.order_queue->current.type, +ORDER_WALK) << "its order starts anew";
    EXPECT_EQ(+g.order_queue->current.progress, 0);
    EXPECT_EQ(g.walking, 0);
    EXPECT_FALSE(g.has_path());
    EXPECT_EQ(g.carried_type[0], 0);
    EXPECT_EQ(g.carried_type[1], 0);
    EXPECT_EQ(g.movement_mode, 0);
    EXPECT_EQ(g.action.kind, 0);
    EXPECT_EQ(g.suspended_count, 0);
    for (int32_t h = 0; h < 3; ++h)
        EXPECT_FALSE(UnitHand::is_busy(g, h)) << h;
}

} // namespace

namespace {

TEST_F(GuestFirmTest, CodesForAnotherFirmGoToItsGroundsOrFallBackToWaiting)
{
    hotel->state = Firm::state_open;
    Town& town = test_party_town();
    town.append_duzav(hotel->number);
    FirmText spa_text;
    spa_text.type = "SPA";
    Firm& spa = make(spa_text);
    spa.state = Firm::state_open;
    town.append_duzav(spa.number);
    // These guests have the hotel as home firm but no current firm, unlike the last guest of this
    // test, which is put into the hotel.
    auto staying = [&](int32_t code) -> UnitGuest& {
        UnitGuest& g = guest();
        give_test_customer(g);
        g.block.admitted = 1;
        g.release_order(1);
        g.activity_record->code = code;
        return g;
    };
    struct Case
    {
        int32_t code, kind, target;
    };
    // A spa's first floor for the visit of code 42.
    const Case found[] = {{42, 45, spa.floor_number(1)}};
    // A waiting guest has target 0. If the spa's floor number were 0 too, the comparison below
    // could not tell a visit from waiting.
    ASSERT_NE(spa.floor_number(1), 0);
    for (const Case& c : found) {
        SCOPED_TRACE(c.code);
        UnitGuest& g = staying(c.code);
        EXPECT_EQ(g.choose_activity(), 1);
        EXPECT_EQ(g.action.kind, c.kind);
        EXPECT_EQ(g.action.target, c.target);
        EXPECT_EQ(+g.activity_record->keep_full_duration, 0);
    }
    // No other firm is found (the town has no outdoor firm, the spa is
    // closed): the guest waits, and the task the code gives is counted as
    // used; code 42 looks for a room of kind 5 first.
    spa.state = Firm::state_closed;
    // Here the third column is not the action's target, which is 0 for a waiting guest, but the
    // task whose use is counted. Tasks are numbered from 1: code 55 looks for task 62 and raises
    // finish_count[61].
    const Case none[] = {{55, 4, 62}, {26, 4, 61}, {56, 4, 60}, {38, 4, 41}, {42, 4, 44}};
    for (const Case& c : none) {
        SCOPED_TRACE(c.code);
        UnitGuest& g = staying(c.code);
        EXPECT_EQ(g.choose_activity(), 1);
        EXPECT_EQ(g.action.kind, 4);
        EXPECT_EQ(g.action.target, 0);
        EXPECT_EQ(+g.activity_record->keep_full_duration, 1);
        EXPECT_EQ(g.finish_count[c.target - 1], 1) << "the task looked for, counted";
    }
    // With a room of kind 5 in the hotel the visit of code 42 goes there.
    Layout& lounge = layout(*hotel, 5, 1);
    UnitGuest& g = staying(42);
    g.firm = hotel->number;
    EXPECT_EQ(g.choose_activity(), 1);
    // Code 42 has two outcomes: action 44 with a room number when the hotel has a room of kind 5,
    // and action 45 with a floor number when it goes to the spa.
    EXPECT_EQ(g.action.kind, 44);
    EXPECT_EQ(g.action.target, lounge.get_room(1)->number);
}

} // namespace

namespace {

TEST_F(GuestFirmTest, AVisitsPurposeWeighsItsRoomKindWithTheBuildingAndCategory18)
{
    // Rooms of kinds 2 and 5 of different sizes; the other kinds none.
    Layout& bar = layout(*hotel, 2, 1, 1, 4, 4);
    bar.width = bar.height = 20;
    Layout& lounge = layout(*hotel, 5, 1, 1, 9, 9);
    lounge.width = lounge.height = 9;
    UnitGuest& g = guest();
    give_test_customer(g);
    Customer& c = *g.get_customer();
    g.update_ratings();
    ASSERT_GT(+g.block.ratings[1], 0.0f);
    ASSERT_GT(+g.block.ratings[4], 0.0f);
    // If the two ratings were equal, a purpose that weighed the wrong one of these kinds would
    // still give the right mean.
    ASSERT_NE(+g.block.ratings[1], +g.block.ratings[4]);
    // The fixture's firm types weigh every category alike.
    auto mean_of = [&](std::initializer_list<int32_t> categories) {
        float sum = 0.0f;
        for (int32_t k : categories)
            sum += g.block.ratings[k - 1];
        return std::min(sum / static_cast<float>(categories.size()) * 1.15f, 100.0f);
    };
    // Indexed by the purpose, with 0 for a purpose that has no category of its own. Purposes 9 and
    // 10 share category 6.
    const int32_t category[16] = {0, 5, 2, 9, 4, 11, 12, 13, 14, 6, 6, 0, 0, 0, 7, 8};
    for (int32_t purpose = 1; purpose <= 16; ++purpose) {
        SCOPED_TRACE(purpose);
        c.visiting = 1;
        c.visit_purpose = purpose;
        g.update_ratings();
        // Purpose 16 lies past the table's last index, 15, and is treated like a purpose without a
        // category: all 18 categories count.
        const int32_t p = purpose <= 15 ? category[purpose] : 0;
        if (p != 0) {
            EXPECT_NEAR(+g.block.overall_rating, mean_of({p, 15, 18}), 1e-3f);
        } else {
            float all = 0.0f;
            for (int32_t k = 1; k <= 18; ++k)
                all += g.block.ratings[k - 1];
            EXPECT_NEAR(+g.block.overall_rating, std::min(all / 18.0f * 1.15f, 100.0f), 1e-3f);
        }
    }
    // Without a purpose every category counts.
    c.visiting = 0;
    c.visit_purpose = 2;
    g.update_ratings();
    float all = 0.0f;
    for (int32_t k = 1; k <= 18; ++k)
        all += g.block.ratings[k - 1];
    EXPECT_NEAR(+g.block.overall_rating, std::min(all / 18.0f * 1.15f, 100.0f), 1e-3f);
    // Without this check an overall rating of 0 could match a mean of 0 and prove nothing.
    EXPECT_GT(+g.block.overall_rating, 0.0f);
}

} // namespace

namespace {

// The grounds of a hotel: the outdoor firm that owns the land the hotel
// stands on, open, with one pathway tile in the corner of its outdoor
// floor; the land's street runs before the first column, so guests come
// in from the street over that tile. Its guests rate it as highly as can
// be, which leaves it out of a guest's choice at one draw in 100.
class GuestGroundsTest : public GuestFirmTest
{
protected:
    Firm* grounds = nullptr;
    Floor* outdoor = nullptr;

    void SetUp() override
    {
        GuestFirmTest::SetUp();
        hotel->state = Firm::state_open;
        grounds = &make(FirmText::outdoor_grounds());
        grounds->state = Firm::state_open;
        grounds->adjustment_sum = 100.0f;
        firm_res.firm_type->row(grounds->type_id())->reference = 100;
        Town& town = test_party_town();
        town.append_duzav(hotel->number);
        town.append_duzav(grounds->number);
        Place& site = land_rows::place_with_land(1, 1);
        land_list.get(site.land)->firm = grounds->number;
        // Both firms share one place, while the land under it belongs to the grounds alone. That
        // is how the hotel's guests are led from their hotel to the outdoor firm.
        hotel->place = grounds->place = site.number;
        street(1);
        outdoor = grounds->get_outdoor_floor(1);
        ASSERT_NE(outdoor, nullptr);
        outdoor->alloc_grid();
        outdoor->pathway = pathways.add_pathway(outdoor->number, 0, 0);
        Pathway& p = *pathways.get(outdoor->pathway);
        p.add_tiles(2, 1, p.origin_x, p.origin_y, p.origin_x + 3, p.origin_y + 3);
    }
    void TearDown() override
    {
        pathways.free();
        path_tile_list.clear();
        // Both firms drop the place number before place_list is cleared, so neither refers to a
        // removed place when the base teardown takes the firms down.
        hotel->place = grounds->place = 0;
        land_rows::unload();
        place_list.clear();
        GuestFirmTest::TearDown();
    }
    // The land's one street, before its first column, or none.
    static void street(uint8_t before_first_column)
    {
        LandRecord& r = *land_res.row(land_res.count);
        // The other three sides are cleared as well, so street_180 alone decides whether the
        // pathway meets a street.
        r.street_0 = r.street_90 = r.street_270 = 0;
        r.street_180 = before_first_column;
    }
    // A guest of the hotel in it, doing the code.
    UnitGuest& staying(int32_t code)
    {
        UnitGuest& g = guest();
        g.firm = hotel->number;
        give_test_customer(g);
        g.block.admitted = 1;
        g.release_order(1);
        g.activity_record->code = code;
        return g;
    }
};

TEST_F(GuestGroundsTest, CodesForTheGroundsGoToItsOutdoorFloorOnceItsPathwayMeetsTheStreet)
{
    int32_t fl = 0, x = 0, y = 0;
    ASSERT_EQ(grounds->find_add_unit_cell(fl, x, y, 1), 1) << "the tile is on the street";
    struct Case
    {
        int32_t code, kind, looked_for;
    };
    // 26 and 38 weigh the firm as any other (38 before a pool room of its
    // own), 55 takes any outdoor firm that has a place.
    const Case cases[] = {{26, 61, 61}, {55, 62, 62}, {38, 42, 41}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The same seed before each choice keeps the draw that may leave out the top-rated firm
        // from changing the result between cases.
        misc.set_seed(11);
        UnitGuest& g = staying(c.code);
        EXPECT_EQ(g.choose_activity(), 1);
        EXPECT_EQ(g.action.kind, c.kind);
        EXPECT_EQ(g.action.target, outdoor->number);
        EXPECT_EQ(+g.activity_record->keep_full_duration, 0);
        EXPECT_EQ(g.finish_count[c.looked_for - 1], 0) << "found: nothing counted";
    }
    // Without the street the pathway leads nowhere: the guest waits and
    // the task it looked for is counted as used.
    street(0);
    // Only the street differs from the first round. For code 38 the count goes to task 41, the one
    // it looked for first, and not to action 42, which it started above.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        misc.set_seed(11);
        UnitGuest& g = staying(c.code);
        EXPECT_EQ(g.choose_activity(), 1);
        EXPECT_EQ(g.action.kind, 4);
        EXPECT_EQ(g.action.target, 0);
        EXPECT_EQ(+g.activity_record->keep_full_duration, 1);
        EXPECT_EQ(g.finish_count[c.looked_for - 1], 1);
    }
}

} // namespace
