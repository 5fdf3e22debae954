// The activity frame and the first scripts on a guest of the fixture's
// firm: the table of routines, what a tick runs, how results reach parents
// and the guest's record, the game-time arithmetic; lift and stair rides,
// room and firm trips, the front desk and the night in bed where the
// fixture's one-floor hotel shows their ends.
#include "ActivityFixture.h"

#include "activities/ActivityFrame.h"
#include "activities/ActivityTables.h"
#include "activities/GuestActivityTable.h"
#include "firms/Customer.h"
#include "rooms/Layout.h"
#include "support/SharedRandomDraw.h"
#include "support/TestFirm.h"
#include "support/TestParty.h"
#include "tables/TaskRes.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <utility>

namespace {

class ActivityFrameTest : public activity_test::ActivityTest
{};

TEST(GuestActivityTable, EveryActivityButNineHasBothRoutines)
{
    for (int32_t n = 1; n <= activity_numbers; ++n) {
        const GuestActivityEntry* e = guest_activity_entry(n);
        if (n == 9) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr) << n;
        EXPECT_EQ(e->number, n);
        EXPECT_NE(e->process, nullptr) << n;
        EXPECT_NE(e->finish, nullptr) << n;
    }
    for (int32_t n : {0, -1, 80})
        EXPECT_EQ(guest_activity_entry(n), nullptr) << n;
    const int32_t codes[][2] = {{12, 35}, {13, 37}, {16, 47}, {18, 45}, {41, 38}, {42, 38},
                                {60, 56}, {61, 26}, {62, 55}, {65, 54}, {70, 30}, {71, 41},
                                {74, 57}, {77, 58}, {1, 0},   {44, 0},  {0, 0},   {-3, 0}};
    for (const auto& c : codes)
        EXPECT_EQ(activity_code_of(c[0]), c[1]) << c[0];
}

TEST_F(ActivityFrameTest, ACurrentOrderHoldsTheProcessRoutine)
{
    UnitGuest& g = guest();
    g.start_action(ACT_USE_LIFT, 1, 0); // on level 1 already: done at its first run
    g.order_queue->add(&g, ORDER_WALK, 1, 0, 1, 1, 0, 0, 0, 0);
    g.activity_step();
    EXPECT_EQ(g.action.kind, ACT_USE_LIFT);
    g.order_queue->orders.clear(0);
    g.activity_step();
    EXPECT_EQ(g.action.kind, 0);
    EXPECT_EQ(g.finish_count[ACT_USE_LIFT - 1], 1);

    // Nor does the script run while the guest walks a firm's route.
    g.start_action(ACT_USE_LIFT, 1, 0);
    g.block.outdoor_walk = 1;
    g.activity_step();
    EXPECT_EQ(g.action.kind, ACT_USE_LIFT);
    g.block.outdoor_walk = 0;
    g.activity_step();
    EXPECT_EQ(g.action.kind, 0);

    // Suspended activities alone run nothing.
    g.start_action(ACT_USE_LIFT, 1, 0);
    ASSERT_TRUE(g.push_action());
    g.activity_step();
    EXPECT_EQ(g.suspended_count, 1);
    EXPECT_EQ(g.suspended_actions[0].step, 1);
}

// In a tick the guest's activity is chosen, then stepped, then the guest's
// process advances its idle record: a code the record takes in one tick
// gets its script, and that script its first step, in the next.
TEST_F(ActivityFrameTest, ATickChoosesThenStepsThenAdvancesTheRecord)
{
    Room& r = add_room(4, 4, 8, 8, 1);
    Layout& l = *layout_list.get(layout_list.add_new(1, firm->number));
    r.layout = l.number;
    UnitGuest& g = guest(6, 6);
    g.block.room = r.number;
    ASSERT_EQ(g.activity_record->code, 0);
    g.tick();
    EXPECT_EQ(g.activity_record->code, 47) << "the fallback code, drawn when idle";
    EXPECT_EQ(g.action.kind, 0);
    g.tick();
    EXPECT_EQ(g.action.kind, ACT_OWN_ROOM_STAY);
    EXPECT_EQ(g.action.target, r.number);
    EXPECT_EQ(g.action.step, 2) << "its first step ran in the tick that chose it";
}

TEST_F(ActivityFrameTest, AChildsResultReachesItsParentsFinishRoutine)
{
    struct Case
    {
        int8_t result;
        int32_t parent_step; // the lift ride's step 3 moves on, or fails to 5
    };
    for (const Case c : {Case{-1, 4}, Case{1, 4}, Case{0, 5}}) {
        SCOPED_TRACE(+c.result);
        UnitGuest& g = guest();
        g.start_action(ACT_USE_LIFT, 2, 0);
        g.action.step = 3;
        ASSERT_EQ(start_sub_activity(g, ACT_USE_STAIRS, 2, 0), 1);
        g.finish_action(c.result);
        EXPECT_EQ(g.action.kind, ACT_USE_LIFT);
        EXPECT_EQ(g.action.step, c.parent_step);
        EXPECT_EQ(g.suspended_count, 0);
    }
}

TEST_F(ActivityFrameTest, ACarriedCodesEndMarksTheRecord)
{
    for (const auto& [result, mark] : {std::pair<int8_t, int>{-1, 1}, {1, 1}, {0, 2}}) {
        UnitGuest& g = guest();
        g.activity_record->code = 47;
        g.start_action(ACT_OWN_ROOM_STAY, 0, 0);
        g.finish_action(result);
        EXPECT_EQ(+g.activity_record->result, mark) << +result;
    }
    // A script of another code leaves the record open.
    UnitGuest& g = guest();
    g.activity_record->code = 45;
    g.start_action(ACT_OWN_ROOM_STAY, 0, 0);
    g.finish_action(1);
    EXPECT_EQ(+g.activity_record->result, 0);
}

TEST_F(ActivityFrameTest, AFullStackRefusesTheSubActivityAndTellsTheCurrentOne)
{
    UnitGuest& g = guest();
    for (int32_t i = 0; i < 5; ++i)
        g.start_action(ACT_STAY_IN_FIRM, 0, 0);
    g.start_action(ACT_USE_LIFT, 2, 0);
    g.action.step = 3;
    ASSERT_EQ(g.suspended_count, 5);
    EXPECT_EQ(start_sub_activity(g, ACT_USE_STAIRS, 2, 0), 0);
    EXPECT_EQ(g.action.kind, ACT_USE_LIFT);
    EXPECT_EQ(g.action.step, 5) << "the refusal came back as a failure";
    EXPECT_EQ(g.suspended_count, 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(g.suspended_actions[i].kind, ACT_STAY_IN_FIRM) << i;
}

TEST_F(ActivityFrameTest, GameTimesCountAcrossTheClocksWrap)
{
    EXPECT_EQ(activity_minutes_ms(24), 60000u);
    EXPECT_EQ(activity_minutes_ms(1), 2500u);
    EXPECT_EQ(activity_minutes_ms(0), 0u);
    EXPECT_EQ(activity_minutes_ms(-5), 0u);
    EXPECT_EQ(activity_minutes_ms(INT32_MAX), UINT32_MAX);
    // A length of use from a saved duration never turns negative.
    EXPECT_EQ(activity_use_ms(INT32_MAX), INT32_MAX);
    EXPECT_EQ(activity_use_ms(858994), INT32_MAX);
    EXPECT_EQ(activity_use_ms(24), 60000);
    EXPECT_EQ(activity_use_ms(-5), 0);

    game_sys.total_game_time = 4000u; // wrapped since the stamp
    const uint32_t stamp = UINT32_MAX - 999u;
    EXPECT_EQ(activity_ms_since(stamp), 5000u);
    EXPECT_TRUE(activity_minutes_passed(stamp, 1));
    EXPECT_FALSE(activity_minutes_passed(stamp, 2));
    EXPECT_TRUE(activity_deadline_reached(stamp + 4000u));
    EXPECT_FALSE(activity_deadline_reached(4001u));
    game_sys.total_game_time = 0x90000000u; // past 2^31 ms
    EXPECT_FALSE(activity_deadline_reached(0x90000001u));
    EXPECT_TRUE(activity_deadline_reached(0x8FFFFFFFu));
}

// ---- rides and trips

TEST_F(ActivityFrameTest, ARideToTheLevelItStandsOnEndsInItsFirstTick)
{
    UnitGuest& g = guest();
    g.start_action(ACT_STAY_IN_FIRM, firm->number, 0);
    g.start_action(ACT_USE_LIFT, 1, 0);
    EXPECT_EQ(run(g, 1), 1);
    EXPECT_EQ(g.action.kind, ACT_STAY_IN_FIRM);
    EXPECT_EQ(g.action.step, 2) << "the parent learnt it and moved on";
    EXPECT_EQ(g.finish_count[ACT_USE_LIFT - 1], 1);
}

TEST_F(ActivityFrameTest, AFirmWithoutALiftSendsTheRiderToTheStairs)
{
    UnitGuest& g = guest();
    g.start_action(ACT_USE_LIFT, 3, 0);
    g.activity_step();
    EXPECT_EQ(g.action.kind, ACT_USE_STAIRS);
    EXPECT_EQ(g.action.target, 3);
    ASSERT_EQ(g.suspended_count, 1);
    EXPECT_EQ(g.suspended_actions[0].kind, ACT_USE_LIFT);
    // No stair either: ten waits, then the stairs fail and the ride ends
    // failed, as the guest is not on its target level.
    EXPECT_LE(run(g), 20);
    EXPECT_EQ(g.action.kind, 0);
    EXPECT_EQ(g.floor, floor->number);
}

TEST_F(ActivityFrameTest, ATripToTheFirmItIsInEndsAtOnce)
{
    UnitGuest& g = guest();
    g.start_action(ACT_GO_TO_FIRM, firm->number, 0);
    EXPECT_EQ(run(g, 1), 1);
    EXPECT_EQ(g.action.kind, 0);
    EXPECT_EQ(g.finish_count[ACT_GO_TO_FIRM - 1], 1);

    // Out into the town from the town: done.
    g.firm = 0;
    g.start_action(ACT_STAY_IN_FIRM, 0, 0);
    g.activity_step();
    EXPECT_EQ(g.action.step, 2) << "the stay goes on where it is";
}

TEST_F(ActivityFrameTest, EnteringItsOwnRoomOrLeavingWhenOutsideEndsWell)
{
    Room& r = add_room(4, 4, 8, 8);
    UnitGuest& inside = guest(6, 6);
    ASSERT_TRUE(inside.is_in_room(r.number));
    inside.start_action(ACT_GO_TO_ROOM, r.number, 0);
    EXPECT_LE(run(inside), 2);
    EXPECT_EQ(inside.finish_count[ACT_GO_TO_ROOM - 1], 1);

    UnitGuest& outside = guest(20, 20);
    outside.start_action(ACT_STAY_IN_FIRM, 0, 0);
    outside.start_action(ACT_GO_TO_ROOM, 0, 0);
    for (int32_t t = 0; t < 4 && outside.action.kind == ACT_GO_TO_ROOM; ++t)
        outside.activity_step();
    EXPECT_EQ(outside.action.kind, ACT_STAY_IN_FIRM);
    EXPECT_EQ(outside.finish_count[ACT_GO_TO_ROOM - 1], 1);

    // A room without a door cannot be entered.
    UnitGuest& g = guest(20, 21);
    g.start_action(ACT_GO_TO_ROOM, r.number, 0);
    EXPECT_LE(run(g), 6);
    EXPECT_EQ(g.action.kind, 0);
    EXPECT_EQ(g.door_item, 0);
    EXPECT_FALSE(g.is_in_room(r.number));
}

// ---- the front desk

TEST_F(ActivityFrameTest, ACheckInWithoutADeskEndsWithTheLeaveRequest)
{
    UnitGuest& g = guest();
    g.start_action(ACT_CHECK_IN, firm->number, 0);
    EXPECT_LE(run(g), 10);
    EXPECT_EQ(g.action.kind, 0);
    EXPECT_EQ(g.block.hold, 1);
    EXPECT_EQ(g.desk_item, 0);
}

TEST_F(ActivityFrameTest, ACompanionSkipsTheDesk)
{
    UnitGuest& lead = guest();
    UnitGuest& g = guest(6, 5);
    make_test_party(lead, {&g});
    ASSERT_TRUE(g.is_companion());
    g.start_action(ACT_ARRIVE_AT_DUZAV, firm->number, 0);
    g.activity_step(); // in its firm
    g.activity_step(); // on level 1
    EXPECT_EQ(g.action.step, 7);
    EXPECT_EQ(g.desk_item, 0);
}

class CountingFirm : public Firm
{
public:
    int32_t bills = 0, releases = 0;
    int32_t guest_leaves(int32_t, uint8_t bill) override
    {
        ++(bill ? bills : releases);
        return 1;
    }
};

TEST_F(ActivityFrameTest, ACheckOutWhoseRoomIsGoneBillsOnce)
{
    auto* hotel = new CountingFirm();
    const int32_t n = firm_list.append(hotel);
    UnitGuest& g = guest();
    g.firm = g.home_firm = n;
    g.block.room = 999;
    g.start_action(ACT_CHECK_OUT, n, 0);
    g.action.step = 9;
    g.activity_step();
    EXPECT_EQ(hotel->bills, 1);
    EXPECT_EQ(hotel->releases, 0);
    EXPECT_EQ(g.action.step, 10);
}

// ---- the night

TEST_F(ActivityFrameTest, WithoutASwitchTheLightsStayAndWithoutABedTheSearchEnds)
{
    Room& r = add_room(4, 4, 8, 8);
    r.lights_on = 1;
    UnitGuest& g = guest(6, 6);
    g.block.room = r.number;
    g.start_action(ACT_GO_TO_BED, r.number, 30);
    g.action.step = 6;
    g.activity_step();
    EXPECT_EQ(g.action.step, 7);
    EXPECT_EQ(r.lights_on, 1);
    // No bed: it looks again every tick until the night's length is over.
    g.activity_step();
    EXPECT_EQ(g.action.step, 7);
    game_sys.total_game_time += activity_minutes_ms(31);
    g.activity_step();
    EXPECT_EQ(g.action.step, 8);
}

// A guest whose walks to the door never get it there gives up after the
// eleventh, reaches no room and holds no door.
TEST_F(ActivityFrameTest, AGuestThatNeverReachesTheDoorGivesUpAfterTenWalks)
{
    Room& r = add_room(4, 4, 8, 8);
    Item* door = make<Item>(
        add_def(17, 68,
                {position(1, 1, -16, 16, 16, 48, 270), position(1, 2, -16, -48, 16, -16, 90),
                 position(1, 3, -16, 48, 16, 80, 90), position(1, 4, -16, -80, 16, -48, 270)}),
        at(6), at(4));
    door->room = r.number;
    door->set_rect_fields(6, 4, 6, 4);
    add_test_room_item(r, door->number);
    floor->items->add(&door->number);

    UnitGuest& g = guest(20, 20);
    g.start_action(ACT_GO_TO_ROOM, r.number, 0);
    int32_t walks = 0;
    for (int32_t t = 0; t < 100 && g.action.kind == ACT_GO_TO_ROOM; ++t) {
        const int32_t tries = g.action.step == 4 ? g.action.tries : -1;
        g.activity_step();
        // Each walk is let go where the guest stands.
        while (g.order_queue->busy()) {
            if (g.order_queue->current.type == ORDER_NONE)
                g.order_queue->pop_next();
            g.order_queue->end_current(g);
        }
        walks += tries >= 0 && g.action.step == 4 && g.action.tries == tries + 1;
    }
    EXPECT_EQ(walks, 11);
    EXPECT_EQ(g.action.kind, 0);
    EXPECT_FALSE(g.is_in_room(r.number));
    EXPECT_EQ(g.door_item, 0);
}

// ---- clothes, walking groups and short stays

TEST_F(ActivityFrameTest, AGuestWearingItsTargetIsDressedInTheFirstTick)
{
    UnitGuest& g = guest();
    g.clothes_row = 5;
    g.start_action(ACT_CHANGE_CLOTHES, 5, 0);
    EXPECT_EQ(run(g, 1), 1);
    EXPECT_EQ(g.action.kind, 0);
    EXPECT_EQ(g.finish_count[ACT_CHANGE_CLOTHES - 1], 1);
}

TEST_F(ActivityFrameTest, WithoutAChangingPlaceTheGuestChangesWhereItStandsTenTimesAtMost)
{
    UnitGuest& g = guest();
    g.clothes_row = 1;
    g.start_action(ACT_CHANGE_CLOTHES, 5, 0);
    g.activity_step(); // not in its room: look for a changing place
    EXPECT_EQ(g.action.step, 3);
    g.activity_step(); // none anywhere
    EXPECT_EQ(g.action.step, 5);
    for (int32_t t = 0; t < 10; ++t) {
        g.order_queue->orders.clear(0);
        g.order_queue->current = Order{};
        g.activity_step();
        EXPECT_EQ(g.pending_clothes_row, 5);
    }
    EXPECT_EQ(g.action.step, 5);
    EXPECT_EQ(g.action.tries, 10);
    g.order_queue->orders.clear(0);
    g.order_queue->current = Order{};
    g.activity_step();
    EXPECT_EQ(g.action.step, 6) << "it gave up and went on";
}

TEST_F(ActivityFrameTest, ALoneTravellerPassesTheWalkingGroupAtOnce)
{
    UnitGuest& g = guest();
    ASSERT_TRUE(g.travels_alone());
    g.start_action(ACT_STAY_IN_FIRM, 0, 0);
    g.start_action(ACT_FORM_WALKING_GROUP, 0, 0);
    EXPECT_LE(run(g, 3), 3);
    EXPECT_EQ(g.action.kind, ACT_STAY_IN_FIRM);
    EXPECT_EQ(g.action.step, 2) << "it always ends well";
}

TEST_F(ActivityFrameTest, ACompanionJoinsItsLeadersGroupWithin128Units)
{
    for (const auto& [dx, joins] : {std::pair<float, bool>{128.0f, true}, {128.5f, false}}) {
        SCOPED_TRACE(dx);
        UnitGuest& lead = guest();
        UnitGuest& c = guest(6, 6);
        make_test_party(lead, {&c});
        c.position.x = lead.position.x + dx;
        c.position.y = lead.position.y;
        lead.start_action(ACT_GO_TO_FIRM, 0, 0);
        lead.start_action(ACT_FORM_WALKING_GROUP, 0, 0);
        c.start_action(ACT_GO_TO_FIRM, 0, 0);
        c.start_action(ACT_FORM_WALKING_GROUP, 0, 0);
        lead.activity_step(); // starts the group
        ASSERT_EQ(lead.action.step, 2);
        c.activity_step(); // a companion
        c.activity_step();
        EXPECT_EQ(c.in_customer_group(), joins);
        clear_town_customers();
    }
}

TEST_F(ActivityFrameTest, AShortStayWithoutRoomsChecksOutAfterItsDraws)
{
    UnitGuest& g = guest();
    g.start_action(ACT_SHORT_STAY, firm->number, 0);
    g.action.step = 2;
    int32_t draws = 0;
    while (g.action.kind == ACT_SHORT_STAY && g.action.step == 2 && draws < 100) {
        g.activity_step();
        ++draws;
    }
    EXPECT_EQ(draws, 31);
    EXPECT_EQ(g.action.step, 3);
    EXPECT_NE(g.activity_record->code, 0);
}

// ---- the stay's draws and the night's end

class OwnRoomDrawTest : public ActivityFrameTest
{
public:
    Room* room = nullptr;

    void SetUp() override
    {
        ActivityFrameTest::SetUp();
        task_res.loaded = 1;
        for (int32_t n = 1; n <= activity_numbers; ++n)
            reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0))->max_uses = 9999;
        room = &add_room(4, 4, 8, 8, 1);
    }
    void TearDown() override
    {
        task_res.unload();
        ActivityFrameTest::TearDown();
    }
    // Group 1 holds these rows with these weights.
    static void group_of(std::initializer_list<std::pair<int32_t, int32_t>> rows)
    {
        TaskGroup& g = task_res.summary[0];
        g = TaskGroup{};
        for (const auto& [row, weight] : rows) {
            task_res.row(row)->weight = weight;
            g.rows[g.count++] = row;
            g.weight_sum += weight;
        }
    }
    UnitGuest& staying(char sex)
    {
        UnitGuest& g = guest(6, 6);
        town_customer(1, g.customer)->sex = sex;
        g.block.room = room->number;
        g.start_action(ACT_OWN_ROOM_STAY, room->number, 30);
        g.action.step = 3;
        return g;
    }
};

// The clothes routine's weight moves by three quarters of it, up at night
// and down by day, and the draw moves with it; the type-167 set and the
// room items of 37 and 38 are for women by day only.
TEST_F(OwnRoomDrawTest, TheNightShiftsTheDrawAndTheSetIsForWomenByDay)
{
    const struct
    {
        float minute;
        char sex;
        std::initializer_list<std::pair<int32_t, int32_t>> rows;
        int32_t draw;    // of the weight sum 16
        int32_t started; // 0: the guest sits or walks in its room
    } cases[] = {
        {600.0f, 'F', {{ACT_BAR_VISIT, 8}, {ACT_AREA15_CLOTHES_ROUTINE, 8}}, 10, ACT_BAR_VISIT},
        {1200.0f,
         'F',
         {{ACT_BAR_VISIT, 8}, {ACT_AREA15_CLOTHES_ROUTINE, 8}},
         10,
         ACT_AREA15_CLOTHES_ROUTINE},
        // 06:00 and 18:00 themselves are day.
        {360.0f, 'F', {{ACT_BAR_VISIT, 8}, {ACT_AREA15_CLOTHES_ROUTINE, 8}}, 10, ACT_BAR_VISIT},
        {1080.0f, 'F', {{ACT_BAR_VISIT, 8}, {ACT_AREA15_CLOTHES_ROUTINE, 8}}, 10, ACT_BAR_VISIT},
        {359.5f,
         'F',
         {{ACT_BAR_VISIT, 8}, {ACT_AREA15_CLOTHES_ROUTINE, 8}},
         10,
         ACT_AREA15_CLOTHES_ROUTINE},
        {1080.5f,
         'F',
         {{ACT_BAR_VISIT, 8}, {ACT_AREA15_CLOTHES_ROUTINE, 8}},
         10,
         ACT_AREA15_CLOTHES_ROUTINE},
        {300.0f, 'F', {{ACT_BAR_VISIT, 8}, {ACT_AREA15_CLOTHES_ROUTINE, 8}}, 1, ACT_BAR_VISIT},
        {300.0f,
         'F',
         {{ACT_BAR_VISIT, 8}, {ACT_AREA15_CLOTHES_ROUTINE, 8}},
         2,
         ACT_AREA15_CLOTHES_ROUTINE},
        {600.0f,
         'F',
         {{ACT_AREA15_CLOTHES_ROUTINE, 8}, {ACT_SIT_AT_SET_A, 8}},
         8,
         ACT_SIT_AT_SET_A},
        {600.0f, 'M', {{ACT_AREA15_CLOTHES_ROUTINE, 8}, {ACT_SIT_AT_SET_A, 8}}, 8, 0},
        {1200.0f, 'F', {{ACT_AREA15_CLOTHES_ROUTINE, 8}, {ACT_SIT_AT_SET_A, 8}}, 8, 0},
        {600.0f,
         'F',
         {{ACT_AREA15_CLOTHES_ROUTINE, 8}, {ACT_USE_ROOM_ITEM_B, 8}},
         8,
         ACT_USE_ROOM_ITEM_B},
        {600.0f, 'M', {{ACT_AREA15_CLOTHES_ROUTINE, 8}, {ACT_NO_OP, 8}}, 8, 0},
        {1200.0f, 'F', {{ACT_AREA15_CLOTHES_ROUTINE, 8}, {ACT_NO_OP, 8}}, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minute << " " << c.sex << " " << c.draw);
        group_of(c.rows);
        game_clock.minute = c.minute;
        UnitGuest& g = staying(c.sex);
        seed_next_draw(static_cast<uint32_t>(c.draw * 2048));
        g.activity_step();
        EXPECT_EQ(g.action.kind, c.started ? c.started : ACT_OWN_ROOM_STAY);
        EXPECT_EQ(g.suspended_count, c.started ? 1 : 0);
        g.end_all_actions();
    }
}

// The night's last step sends a man to the area item of 36 and lets a
// woman finish.
TEST_F(OwnRoomDrawTest, OnlyAManEndsTheNightAtTheAreaItem)
{
    for (char sex : {'M', 'F'}) {
        SCOPED_TRACE(sex);
        UnitGuest& g = guest(6, 6);
        town_customer(1, g.customer)->sex = sex;
        g.block.room = room->number;
        g.start_action(ACT_GO_TO_BED, room->number, 30);
        g.action.step = 11;
        g.activity_step();
        EXPECT_EQ(g.action.kind, sex == 'M' ? ACT_AREA_ITEM_POS4 : 0);
        EXPECT_EQ(g.has_action(ACT_GO_TO_BED), sex == 'M');
        g.end_all_actions();
    }
}

} // namespace
