// The guest: when it idles and when it chooses, the task each activity code
// gives (companions taking their leader's), the dispatch to the task's
// routines and the record's outcome, the daily update, the mood check's
// wait, the satisfaction with its ceilings and its award, and the daily
// pass that rates each firm's rooms once for all its guests.
#include "UnitFixture.h"

#include "firms/Customer.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "ilib/Dynarr.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "support/RecordingServices.h"
#include "support/TestFirm.h"
#include "support/TestHotel.h"
#include "support/TestRandom.h"
#include "tables/TaskRes.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using unit_test::UnitTest;

// Each test builds its guests with guest(), bends one or two fields and calls one method of the
// unit. The lists used here are global, so whatever a test adds to them has to go again in
// TearDown() or by the test's own hand.
class UnitGuestTest : public UnitTest
{
public:
    static constexpr int32_t guest_row = 3;

    void TearDown() override
    {
        // These lists outlive the test object. An opinion, customer, party or task row left behind
        // would change what the next test finds, so they are emptied before the base class takes
        // down its own part.
        OpinionList::clear();
        clear_town_customers();
        group_list.clear();
        task_res.unload();
        clear_test_firm_rows();
        UnitTest::TearDown();
    }

    // An admitted guest of the firm on cell (cx, cy) with its own customer
    // of town 1 and an activity record doing the code.
    UnitGuest& guest(int32_t code = 0, int32_t cx = 5, int32_t cy = 5)
    {
        // The cast to a reference throws std::bad_cast if the row does not give a guest, so a
        // wrong guest_row stops the test at once instead of working on another kind of unit.
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, guest_row));
        g.town = 0;
        give_test_customer(g);
        // Both firms are set because different methods depend on them: tests below clear firm to
        // stop a choice or the mood check, and home_firm to take away the ratings.
        g.firm = g.home_firm = firm->number;
        g.block.admitted = 1;
        g.release_order(1);
        // The default code 0 means no activity: choose_activity() then returns 0 and starts
        // nothing. A test of the choice has to pass a code.
        g.activity_record->code = code;
        return g;
    }
    // The guest travels in the leader's party.
    static void follow(UnitGuest& g, const UnitGuest& leader)
    {
        Customer* c = town_customer(1, g.customer);
        c->leader = leader.customer;
        Customer* lead = town_customer(1, leader.customer);
        if (!lead->party)
            lead->party = std::make_unique<CustomerParty>();
        // The count is raised after its old value has picked the slot, so the first follower takes
        // slot 0. Calling this twice for one guest would enter it twice.
        CustomerParty::Member& slot = lead->party->members[lead->party->count++];
        slot.kind = 0;
        slot.number = g.customer;
    }
    // Gives the task row of a kind with the bounds lo and hi for its start value. Rows are
    // numbered from 1, so the table is filled up to the kind first: kind 18 on an empty table
    // appends 18 rows, and a later call for kind 16 appends none and only rewrites that row.
    static TaskRow& task_row(int32_t kind, int32_t lo, int32_t hi)
    {
        task_res.loaded = 1;
        while (task_res.count < kind)
            task_res.append(nullptr, 0, 0);
        TaskRow& r = *task_res.row(kind);
        r.max_uses = 100;
        r.min_duration = lo;
        r.max_duration = hi;
        return r;
    }
};

TEST_F(UnitGuestTest, ABusyGuestNeitherIdlesNorChooses)
{
    struct Case
    {
        const char* what;
        void (*make_busy)(UnitGuest&);
    };
    const Case cases[] = {
        {"an action", [](UnitGuest& g) { g.action.kind = 3; }},
        {"a suspended action",
         [](UnitGuest& g) {
             // The count has to be raised along with the slot, as it tells how many suspended
             // actions there are.
             g.suspended_actions[0].kind = 3;
             g.suspended_count = 1;
         }},
        {"held", [](UnitGuest& g) { g.block.hold = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitGuest& g = guest(35);
        // With this flag set and nothing in the way, a choice would end in the idle task, so the
        // unchanged action below is due to the busy state alone.
        g.activity_record->keep_full_duration = 1;
        c.make_busy(g);
        const UnitAction before = g.action;
        EXPECT_EQ(g.process(), 0);
        EXPECT_FALSE(g.order_queue->busy()) << "no idle walk";
        EXPECT_EQ(g.choose_activity(), 0);
        EXPECT_EQ(g.action.kind, before.kind) << "nothing chosen";
        // Use counts are stored at kind - 1, so index 11 is kind 12, the task of code 35. A
        // refused choice must not count it as used.
        EXPECT_EQ(g.finish_count[11], 0);
    }
}

TEST_F(UnitGuestTest, AGuestWhoseActivityIsOverWalksToAFreeSpotOfItsFloor)
{
    // The fallback stay goes on by its time alone, whatever its script did.
    UnitGuest& g = guest();
    // Code 47 is set together with an outcome of 1 and no keep_full_duration, which is what makes
    // process() look for a walk.
    g.activity_record->set(47);
    g.activity_record->hours = 2;
    g.activity_record->keep_full_duration = 0;
    g.activity_record->result = 1;
    EXPECT_EQ(g.process(), 1);
    ASSERT_TRUE(g.order_queue->busy());
    // Orders are numbered from 1, so this is the first one in the queue.
    const Order* o = g.order_queue->get(1);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(+o->type, uint32_t{ORDER_WALK});
    EXPECT_EQ(+o->p[2], static_cast<int32_t>(g.position.z)) << "at its own height";

    struct Case
    {
        const char* what;
        bool record;
        uint8_t no_target, result;
    };
    // Each row takes away one condition of the walk: the outcome is still 0, the activity has no
    // target, or there is no record at all. process() still returns 1 in all three, so its result
    // does not tell whether a walk was ordered.
    const Case idle[] = {{"a running activity", true, 0, 0},
                         {"an activity without a target", true, 1, 1},
                         {"no record", false, 0, 0}};
    for (const Case& c : idle) {
        SCOPED_TRACE(c.what);
        UnitGuest& u = guest(35);
        if (c.record) {
            u.activity_record->keep_full_duration = c.no_target;
            u.activity_record->result = c.result;
        } else {
            u.activity_record.reset();
        }
        EXPECT_EQ(u.process(), 1);
        EXPECT_FALSE(u.order_queue->busy());
    }
}

TEST_F(UnitGuestTest, EachCodeGivesItsTaskAndTarget)
{
    add_test_room(floor->number, 20, 20, 24, 24);
    // Room numbers start at 1 and the room was added last, so the count is its number.
    const int32_t booked = room_list.count();
    struct Case
    {
        int32_t code;
        int32_t kind, target; // kind 0: nothing started
        uint8_t no_target, result;
        int32_t counted; // the kind counted as used when none was found
    };
    const Case cases[] = {
        {45, 18, booked, 0, 0, 0}, {46, 0, 0, 0, 0, 0},  // the target is noted, nothing starts
        {47, 16, booked, 0, 1, 0}, {35, 4, 0, 1, 0, 12}, // no room of kind 2: idle instead
        {36, 4, 0, 1, 0, 0},                             // kind 0 counts nothing
        {58, 4, 0, 1, 0, 77},      {26, 4, 0, 1, 0, 61}, // no other firm
        {38, 4, 0, 1, 0, 41},                            // no firm, then no room of kind 9
        {3, 4, 0, 1, 0, 0},                              // a code without a task
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new guest for each row starts with zero use counts and an empty action; otherwise the
        // counts checked below would add up from row to row.
        UnitGuest& g = guest(c.code);
        g.block.room = booked;
        const int32_t r = g.choose_activity();
        EXPECT_EQ(r, c.kind != 0 ? 1 : 0);
        EXPECT_EQ(g.action.kind, c.kind);
        // When nothing starts the action's target stays 0, even for code 46, which does have a
        // target.
        EXPECT_EQ(g.action.target, c.kind ? c.target : 0);
        // The unary plus promotes the byte to int, so that a failure prints a number and not a
        // character.
        EXPECT_EQ(+g.activity_record->keep_full_duration, +c.no_target);
        EXPECT_EQ(+g.activity_record->result, +c.result);
        // Goes through all kinds, so a count raised for the wrong kind shows as well. Code 35
        // expects 1 for kind 12 and 0 elsewhere; a row with counted 0 matches no kind and expects
        // zeros throughout.
        for (int32_t k = 1; k <= UnitAction::max_kind; ++k)
            EXPECT_EQ(g.finish_count[k - 1], k == c.counted ? 1 : 0) << "kind " << k;
    }
}

TEST_F(UnitGuestTest, AChoiceNeedsAnOpenRecordAnIdleQueueAndAnAdmittedGuest)
{
    struct Case
    {
        const char* what;
        void (*spoil)(UnitGuest&);
        int32_t result;
    };
    // The rows returning 0 are refusals. A leaving guest is different: it returns 1, as a started
    // task does, yet its action stays empty, so a caller can't take 1 as proof of a new action.
    const Case cases[] = {
        {"no code", [](UnitGuest& g) { g.activity_record->code = 0; }, 0},
        {"an outcome", [](UnitGuest& g) { g.activity_record->result = 2; }, 0},
        {"not admitted", [](UnitGuest& g) { g.block.admitted = 0; }, 0},
        {"an order",
         [](UnitGuest& g) { g.order_queue->add(&g, ORDER_WALK, 1, 0, 1, 1, 0, 0, 0, 0); }, 0},
        {"no target and no firm",
         [](UnitGuest& g) {
             g.activity_record->keep_full_duration = 1;
             g.firm = 0;
         },
         0},
        {"leaving", [](UnitGuest& g) { g.block.leaving = 1; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Code 45 starts task 18 for an unspoiled guest, so the one change made by the row is what
        // prevents it.
        UnitGuest& g = guest(45);
        c.spoil(g);
        EXPECT_EQ(g.choose_activity(), c.result);
        EXPECT_EQ(g.action.kind, 0);
    }
}

TEST_F(UnitGuestTest, TheStartValueLiesInTheTasksBounds)
{
    task_row(18, 5, 9);
    std::set<int32_t> seen;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // The seeds are fixed, so the run gives the same values each time. With five possible
        // values, 200 draws leave practically no chance of missing one.
        misc.set_seed(seed * 7919u);
        UnitGuest& g = guest(45);
        ASSERT_EQ(g.choose_activity(), 1);
        EXPECT_GE(g.action.value, 5);
        EXPECT_LE(g.action.value, 9);
        seen.insert(g.action.value);
    }
    // Both bounds are included: 5, 6, 7, 8 and 9 make five values.
    EXPECT_EQ(seen.size(), 5u) << "every value of the bounds comes up";
    // A task without a maximum starts with 0.
    task_row(16, 5, 0);
    UnitGuest& g = guest(47);
    ASSERT_EQ(g.choose_activity(), 1);
    EXPECT_EQ(g.action.value, 0);
}

TEST_F(UnitGuestTest, ACompanionTakesItsLeadersTask)
{
    struct Case
    {
        const char* what;
        int32_t leader_code;
        UnitAction current, suspended; // the leader's
        int32_t kind, target;
        uint8_t no_target;
    };
    // Code 38 runs task 41, related to 42, and a companion copies the leader's target along with
    // the kind: {41, 7} gives it kind 41 and target 7. If the leader's current action is neither
    // of the two, its suspended ones are looked at, and if that fails too the companion idles with
    // kind 4.
    const Case cases[] = {
        {"the leader's current task", 38, {41, 7}, {}, 41, 7, 0},
        {"its related task", 38, {42, 8}, {}, 42, 8, 0},
        {"a suspended one", 38, {3, 2}, {42, 9}, 42, 9, 0},
        {"the leader runs neither", 38, {3, 2}, {}, 4, 0, 1},
        // Code 42 runs task 44, related to 45.
        {"the leader's hotel task", 42, {44, 5}, {}, 44, 5, 0},
        {"the leader's related hotel task", 42, {45, 6}, {}, 45, 6, 0},
        {"the leader runs another task", 42, {41, 7}, {}, 4, 0, 1},
        // The leader does another activity: the companion looks for itself
        // and, finding no firm and no room of kind 9, idles.
        {"another activity", 35, {41, 7}, {}, 4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitGuest& lead = guest(c.leader_code);
        lead.action = c.current;
        if (c.suspended.kind) {
            lead.suspended_actions[0] = c.suspended;
            lead.suspended_count = 1;
        }
        // Only the rows with leader code 42 give the companion 42. In the last row the leader does
        // 35 and the companion 38, so their codes differ and nothing is copied, although the
        // leader's action 41 would fit code 38.
        UnitGuest& g = guest(c.leader_code == 42 ? 42 : 38);
        follow(g, lead);
        // Asserted first, because with a broken party link the guest would choose for itself and
        // the rows that expect idling would pass for the wrong reason.
        ASSERT_TRUE(g.is_companion());
        ASSERT_EQ(g.leader(), &lead);
        EXPECT_EQ(g.choose_activity(), 1);
        EXPECT_EQ(g.action.kind, c.kind);
        EXPECT_EQ(g.action.target, c.target);
        EXPECT_EQ(+g.activity_record->keep_full_duration, +c.no_target);
    }
    // A companion whose code has no task idles with no target.
    UnitGuest& lead = guest(3);
    UnitGuest& g = guest(3);
    follow(g, lead);
    EXPECT_EQ(g.choose_activity(), 1);
    EXPECT_EQ(g.action.kind, 4);
    EXPECT_EQ(+g.activity_record->keep_full_duration, 1);
}

TEST_F(UnitGuestTest, ACompanionFollowsItsLeadersCodeWhenIdle)
{
    UnitGuest& lead = guest(50);
    UnitGuest& g = guest(35);
    follow(g, lead);
    // The companion's own activity has to be over before it takes the leader's code. Taking it
    // also opens the record again, with the outcome back at 0.
    g.activity_record->result = 1;
    g.process();
    EXPECT_EQ(g.activity_record->code, 50);
    EXPECT_EQ(+g.activity_record->result, 0);
    // A leader without a code leaves it alone.
    lead.activity_record->code = 0;
    g.process();
    EXPECT_EQ(g.activity_record->code, 50);
}

TEST_F(UnitGuestTest, TheTasksRoutinesRunAndTheOutcomeReachesTheRecord)
{
    // The task of code 35 is 12; it ends done or failed.
    for (int8_t result : {int8_t(1), int8_t(-1), int8_t(0)}) {
        SCOPED_TRACE(+result);
        UnitGuest& g = guest(35);
        g.start_action(12, 0, 0);
        EXPECT_EQ(g.finish_action(result), 0);
        EXPECT_EQ(g.action.kind, 0);
        EXPECT_EQ(+g.activity_record->result, result != 0 ? 1 : 2);
        EXPECT_EQ(g.finish_count[11], 1);
    }
    // A task of another code leaves the record open.
    UnitGuest& other = guest(35);
    other.start_action(13, 0, 0);
    other.finish_action(1);
    EXPECT_EQ(+other.activity_record->result, 0);
}

TEST_F(UnitGuestTest, AStepRunsOnlyWithoutOrderAndOffTheFirmsPath)
{
    UnitGuest& g = guest(35);
    g.start_action(12, 0, 0);
    // An open order and an outdoor walk each hold the step back on their own. They are set one
    // after the other, and the step runs only once both are gone.
    g.order_queue->add(&g, ORDER_WALK, 1, 0, 1, 1, 0, 0, 0, 0);
    g.activity_step();
    EXPECT_EQ(g.action.kind, 12) << "waits for its order";
    g.order_queue->orders.clear(0);
    g.block.outdoor_walk = 1;
    g.activity_step();
    EXPECT_EQ(g.action.kind, 12) << "waits for the path's end";
    g.block.outdoor_walk = 0;
    g.activity_step();
    // The meal's first step: no room to go to, so on to the next.
    EXPECT_EQ(g.action.kind, 12);
    EXPECT_EQ(g.action.step, 2) << "the step ran";

    // Kinds without routines end failed instead of stepping for ever.
    for (int32_t kind : {9, 80, -1}) {
        SCOPED_TRACE(kind);
        UnitGuest& u = guest(35);
        // The fields are written directly, so that the test does not depend on start_action()
        // taking such a kind.
        u.action.kind = kind;
        u.action.step = 1;
        u.activity_step();
        EXPECT_EQ(u.action.kind, 0);
    }
}

TEST_F(UnitGuestTest, TheDayClearsTheUseCountsAndFadesTheMoods)
{
    UnitGuest& g = guest();
    // Indexes 0 and 78 stand for kinds 1 and 79, far apart, so a clearing that stops early would
    // show.
    g.finish_count[0] = 3;
    g.finish_count[78] = 1;
    g.last_finish_day[0] = 4;
    g.block.moods[0] = 50.0f;
    g.block.moods[1] = UnitGuest::no_mood;
    g.daily_update();
    EXPECT_EQ(g.finish_count[0], 0);
    EXPECT_EQ(g.finish_count[78], 0);
    EXPECT_EQ(g.last_finish_day[0], 4) << "the last use stays";
    // A day leaves 85 percent of a mood: 50 becomes 42.5 and then 36.125. The mark for no mood is
    // not a value, so it neither fades nor enters the sum, which equals the one mood left.
    EXPECT_FLOAT_EQ(+g.block.moods[0], 42.5f);
    EXPECT_EQ(+g.block.moods[1], UnitGuest::no_mood) << "a category without a value";
    g.daily_update();
    EXPECT_FLOAT_EQ(+g.block.moods[0], 36.125f);
    EXPECT_FLOAT_EQ(+g.block.mood_sum, 36.125f);
}

TEST_F(UnitGuestTest, TheMoodCheckWaitsItsTime)
{
    UnitGuest& g = guest();
    // Exactly mood_check_ms have passed since the last check at 1000, so the check is due at the
    // limit itself. One millisecond less, tried below, returns 0.
    game_sys.total_game_time = UnitGuest::mood_check_ms + 1000;
    g.block.last_mood_check = 1000;
    EXPECT_EQ(g.periodic_check(), 1);
    EXPECT_EQ(+g.block.last_mood_check, game_sys.total_game_time);
    game_sys.total_game_time += UnitGuest::mood_check_ms - 1;
    EXPECT_EQ(g.periodic_check(), 0);
    game_sys.total_game_time += 1;
    // Busy hands, an order or no firm put it off.
    g.carried_type[1] = 5;
    EXPECT_EQ(g.periodic_check(), 0);
    g.carried_type[1] = 0;
    g.firm = 0;
    EXPECT_EQ(g.periodic_check(), 0);
    g.firm = firm->number;
    // No time has passed since the refused checks, so this 1 also shows that a refusal leaves
    // last_mood_check alone. A check put off stays due and runs as soon as the guest is free.
    EXPECT_EQ(g.periodic_check(), 1);
}

TEST_F(UnitGuestTest, SatisfactionIsMoodAndRatingWithinItsCeiling)
{
    enum Open
    {
        no_opinion,
        a_complaint,
        its_own_wish,
        a_shared_wish, // another guest's wish it holds too
        a_resolved_one
    };
    struct Case
    {
        const char* what;
        float mood_sum, overall;
        Open open;
        float satisfaction;
    };
    // The sum of mood and rating is held to 0..100: a mood of 20 lifts a rating of 50 by 8 to 58,
    // while -100 on a rating of 30 stops at 0. An open complaint or the guest's own open wish
    // lowers the ceiling from 100 to 99.
    const Case cases[] = {
        {"angry in a fair hotel", -100.0f, 30.0f, no_opinion, 0.0f},
        {"delighted", 100.0f, 100.0f, no_opinion, 100.0f},
        {"delighted with an open opinion", 100.0f, 100.0f, a_complaint, 99.0f},
        {"delighted with its own open wish", 100.0f, 100.0f, its_own_wish, 99.0f},
        {"delighted with another's wish", 100.0f, 100.0f, a_shared_wish, 100.0f},
        {"delighted with a resolved opinion", 100.0f, 100.0f, a_resolved_one, 100.0f},
        {"between", 20.0f, 50.0f, no_opinion, 58.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitGuest& g = guest();
        g.block.mood_sum = c.mood_sum;
        g.block.overall_rating = c.overall;
        if (c.open != no_opinion) {
            auto o = std::make_unique<Opinion>();
            const bool wish = c.open == its_own_wish || c.open == a_shared_wish;
            // The last argument tells whose opinion it is: this guest's number for its own wish,
            // the next number for another guest's, and 0 for the complaint.
            o->set(wish ? 18 : 14, 0, 0, 0, 1,
                   c.open == its_own_wish ? g.unit_number
                   : wish                 ? g.unit_number + 1
                                          : 0);
            // Emptied for each row, so that merge() finds no opinion of an earlier row to join the
            // new one with.
            OpinionList::clear();
            const int32_t n = OpinionList::merge(std::move(o));
            ASSERT_NE(n, 0);
            // An expiry of 0 leaves the opinion open and a set one counts as resolved, which gives
            // the guest its full ceiling back.
            OpinionList::get(n)->expiry = c.open == a_resolved_one ? 1 : 0;
            // The guest keeps the opinion's number, not the opinion itself, so the list must still
            // hold it when the satisfaction is worked out.
            g.opinions->add(&n);
        }
        g.update_satisfaction();
        EXPECT_FLOAT_EQ(+g.block.satisfaction, c.satisfaction);
    }
}

TEST_F(UnitGuestTest, AwardsComeNoMoreOftenThanTheirGap)
{
    const int32_t p = group_list.player_group();
    Group& group = *group_list.get(p);
    struct Case
    {
        int32_t awards, since;
        float satisfaction;
    };
    // The gap grows with the awards already given: with 3 a single day is enough, 10 need 20 days
    // and 12 need 22. The rows take the last day that is too early and the first that is enough.
    // Before the gap is over the ceiling is 99, so no guest can earn an award.
    const Case cases[] = {{0, 0, 100.0f},   {3, 0, 99.0f},   {3, 1, 100.0f},  {12, 21, 99.0f},
                          {12, 22, 100.0f}, {10, 19, 99.0f}, {10, 20, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.awards << " awards, " << c.since << " days");
        // The group is shared by all rows, so its awards are cleared before the row's own number
        // is added.
        group.awards->clear(0);
        for (int32_t n = 0; n < c.awards; ++n) {
            const GroupAward a{1, 100 + n, firm->number, 1};
            group.awards->add(&a);
        }
        group.last_award_day = c.awards ? 50 : 0;
        game_clock.day = 50 + c.since;
        UnitGuest& g = guest();
        g.block.overall_rating = 100.0f;
        g.update_satisfaction();
        EXPECT_FLOAT_EQ(+g.block.satisfaction, c.satisfaction);
        // Once satisfied, a guest keeps its 100.
        g.block.satisfied = 1;
        g.update_satisfaction();
        EXPECT_FLOAT_EQ(+g.block.satisfaction, 100.0f);
    }
}

TEST_F(UnitGuestTest, AFullySatisfiedGuestIsAwardedOnceAndShownInTheDialog)
{
    group_list.player_group();
    ServiceLog log;
    // Wraps the services in use and writes the calls to the log, which is how the test sees the
    // dialog being opened.
    RecordingMenuServices menus(log, menu_services());
    install_menu_services(&menus);
    UnitGuest& g = guest();
    // The firm's guest-satisfaction score: 5 more a guest, at most 100.
    firm->base_ratings[17] = 93.0f;
    g.block.overall_rating = 99.4f;
    g.block.mood_sum = 0.0f;
    g.update_needs();
    EXPECT_EQ(+g.block.satisfied, 0) << "99.4 is not yet 100";
    EXPECT_FLOAT_EQ(+firm->base_ratings[17], 93.0f);
    // Satisfaction counts as full from the nearest whole number: 99.6 is enough where 99.4 was
    // not. The firm's score then goes from 93 to 98.
    g.block.overall_rating = 99.6f;
    g.update_needs();
    EXPECT_FLOAT_EQ(+firm->base_ratings[17], 98.0f);
    g.update_needs();
    EXPECT_EQ(+g.block.satisfied, 1);
    EXPECT_FLOAT_EQ(+firm->base_ratings[17], 98.0f) << "once a guest";
    // The next can reach 100 only the next day.
    ++game_clock.day;
    UnitGuest& h = guest(0, 6, 5);
    h.block.overall_rating = 100.0f;
    h.update_needs();
    // 98 and 5 more would be 103, so this is held to 100.
    EXPECT_FLOAT_EQ(+firm->base_ratings[17], 100.0f);
    // The installed pointer refers to a local object and must be taken back before that goes out
    // of scope. Only EXPECTs stand above, which do not leave the test early.
    install_menu_services(nullptr);
    const Group& group = *group_list.get(group_list.player_group_number);
    EXPECT_EQ(group.award_count(), 2);
    EXPECT_EQ(group.last_award_day, game_clock.day);
    EXPECT_EQ(log.count("menu.satisfaction_add_guest"), 2);
    EXPECT_EQ(log.texts_of("menu.get_menu"), (std::vector<std::string>{"21", "21"}));
}

TEST_F(UnitGuestTest, AMoodChangeGoesToItsCategoryAndToTheFirm)
{
    UnitGuest& g = guest();
    // Categories count from 1 and moods from 0, so category 0 falling back to 15 lands at index
    // 14, and category 3 below at index 2.
    g.adjust_mood(0, 30.0f, 0);
    EXPECT_FLOAT_EQ(+g.block.moods[14], 30.0f) << "no category: the building's";
    g.adjust_mood(0, 500.0f, 3);
    EXPECT_FLOAT_EQ(+g.block.moods[2], 100.0f);
    // The moods of 30 and 100 would add up to 130; the sum is held to 100 like a single mood.
    EXPECT_FLOAT_EQ(+g.block.mood_sum, 100.0f);
    // A category past the 18 or a change that is no number changes nothing.
    const UnitGuestBlock before = g.block;
    g.adjust_mood(0, 5.0f, 19);
    g.adjust_mood(0, 5.0f, -2);
    // A NaN compares false with either bound, so holding the value to a range would not stop it,
    // and it would spread into the sum.
    g.adjust_mood(0, std::nanf(""), 4);
    EXPECT_EQ(std::memcmp(&before, &g.block, sizeof before), 0);
}

TEST_F(UnitGuestTest, RatingsComeFromTheHotelsRoomsAndFloor)
{
    UnitGuest& g = guest();
    // Not a hotel: only the building has a value, and a firm without a
    // row is no hotel.
    EXPECT_EQ(g.rate_category(1), UnitGuest::no_rating);
    set_test_firm_type(*firm, 2);
    EXPECT_EQ(g.rate_category(1), UnitGuest::no_rating) << "no booked room";
    EXPECT_EQ(g.rate_category(17), UnitGuest::no_rating);
    EXPECT_EQ(g.rate_category(3), UnitGuest::no_rating) << "no room of the kind";
    g.update_ratings();
    // no_rating is only an answer of rate_category(). The stored ratings must never hold it, as
    // they are used as plain values of 0 to 100.
    for (int32_t k = 0; k < UnitGuest::categories; ++k)
        EXPECT_GE(+g.block.ratings[k], 0.0f) << "a missing value rates 0";
    // firm is still set here, so the 0 shows that the rating goes by home_firm. Without one the
    // answer is 0 and not no_rating.
    g.home_firm = 0;
    EXPECT_EQ(g.rate_category(15), 0);
}

TEST_F(UnitGuestTest, ARoomKindRatesTheMeanOfItsRoomsAndFollowsTheirLayouts)
{
    set_test_firm_type(*firm, 2);
    firm->add_floor(floor->number);
    UnitGuest& g = guest();
    // Two rooms share a layout, a third has its own; the kinds differ by
    // their space.
    auto layout = [&](int32_t width) -> Layout& {
        Layout& l = *layout_list.get(layout_list.add_new(3, firm->number));
        l.width = width, l.height = 10;
        return l;
    };
    Layout& shared = layout(10);
    Layout& own = layout(40);
    const Layout* rooms[] = {&shared, &shared, &own};
    int32_t x = 2;
    for (const Layout* l : rooms) {
        Room& r = add_room(x, 20, x + 2, 22);
        r.layout = l->number;
        x += 4;
    }
    // Each room counts once, so the shared layout weighs double. The ratings are read anew at each
    // call, which lets the same expression check the state after the change.
    const auto mean = [&] { return (2 * shared.quality_rating() + own.quality_rating()) / 3; };
    // With equal ratings a mean over layouts would look the same as the mean over rooms.
    ASSERT_NE(shared.quality_rating(), own.quality_rating());
    EXPECT_EQ(g.rate_category(3), mean());
    g.update_ratings();
    EXPECT_FLOAT_EQ(+g.block.ratings[2], std::min(mean() * 1.15f, 100.0f));
    // Only the field is changed and nobody is told, so a rating remembered from the calls above
    // would be wrong from here on.
    shared.width = 30;
    EXPECT_EQ(g.rate_category(3), mean()) << "a changed layout is rated anew";
    g.update_ratings();
    EXPECT_FLOAT_EQ(+g.block.ratings[2], std::min(mean() * 1.15f, 100.0f));
    // TearDown() does not free the layouts, so a test that adds some does it itself.
    layout_list.free();
}

} // namespace

namespace {

TEST_F(UnitGuestTest, APaymentCountsForTheUnitAndReachesTheFirm)
{
    UnitGuest& g = guest();
    // The income is read first, so that the checks measure only what the payments add.
    const float income = firm->this_month[0];
    g.add_money(0, firm->number, 0, 0);
    g.add_money(-5, firm->number, 0, 0);
    EXPECT_EQ(g.money, 0) << "nothing paid";
    EXPECT_FLOAT_EQ(firm->this_month[0], income);
    g.add_money(40, firm->number, 0, 0);
    EXPECT_EQ(g.money, 40);
    EXPECT_FLOAT_EQ(firm->this_month[0], income + 40.0f);
    g.add_money(10, 999, 0, 0); // no such firm: counted all the same
    EXPECT_EQ(g.money, 50);
}

TEST_F(UnitGuestTest, AGuestLeavesAnOutdoorFirmsListWhenItGoes)
{
    set_test_firm_type(*firm, 7);
    UnitGuest& g = guest();
    firm->add_unit(g.unit_number);
    ASSERT_EQ(firm->unit_count(), 1);
    // The firm lists its units by number. Without this removal it would go on listing a guest that
    // has given up its record and opinions.
    g.deinit();
    EXPECT_EQ(firm->unit_count(), 0);
    EXPECT_EQ(g.activity_record, nullptr);
    EXPECT_EQ(g.opinions, nullptr);
}

} // namespace

namespace {

TEST_F(UnitGuestTest, EachCategoryRatesItsPartOfTheFirm)
{
    // The ground floor with one item of quality 50 rates 45.
    firm->add_floor(floor->number);
    ItemDef& chair = tables.add_def("DEMO\\RATED", 6, 9);
    chair.quality = 50;
    const int32_t item = item_array.add_item(chair.head.number);
    floor->items->add(&item);
    ASSERT_EQ(floor->rating(), 45);
    // Its booked guest room rates by its layout.
    Room& own = add_room(2, 2, 11, 11, 1);
    Layout& l = *layout_list.get(layout_list.add_new(1, firm->number));
    l.width = l.height = 10;
    own.layout = l.number;
    // The link is made both ways: the room names its layout and the layout lists the room.
    l.add_room_number(own.number);
    const auto room = static_cast<int32_t>(own.layout_rating());
    ASSERT_GT(room, 0);
    UnitGuest& g = guest();
    g.block.room = own.number;
    constexpr int32_t none = UnitGuest::no_rating;
    struct Case
    {
        const char* what;
        int32_t type; // firm type id
        int32_t k, rating;
    };
    // Guest, floor and room stay the same and only the firm's type changes, so each difference
    // comes from the type. A hotel rates its guest room and its building, a spa and a plain firm
    // their building, and an outdoor firm not even that.
    const Case cases[] = {
        {"a hotel's guest room", 2, 1, room},
        {"a hotel's building", 2, 15, 45},
        {"a hotel's category 17", 2, 17, none},
        {"a hotel's category 18", 2, 18, none},
        {"a spa's building", 1, 15, 45},
        {"a plain firm's building", 8, 15, 45},
        {"a plain firm's guest room", 8, 1, none},
        {"a plain firm's category 16", 8, 16, none},
        {"an outdoor firm's building", 7, 15, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_test_firm_type(*firm, c.type);
        EXPECT_EQ(g.rate_category(c.k), c.rating);
    }
    set_test_firm_type(*firm, 2);
    EXPECT_EQ(g.rate_category(16), firm->rate_category(16)) << "the firm's own";
    // The ratings: 1.15 times, held to 0..100.
    g.update_ratings();
    // 45 times 1.15 is 51.75, below the limit and stored as it is.
    EXPECT_FLOAT_EQ(+g.block.ratings[14], 45.0f * 1.15f);
    EXPECT_FLOAT_EQ(+g.block.ratings[0], std::min(room * 1.15f, 100.0f));
    EXPECT_EQ(+g.block.ratings[16], 0.0f) << "no value rates 0";
    chair.quality = 100;
    // Changing the item's definition is enough to move the floor's rating from 45 to 90, and 90
    // times 1.15 exceeds 100.
    ASSERT_EQ(floor->rating(), 90);
    g.update_ratings();
    EXPECT_FLOAT_EQ(+g.block.ratings[14], 100.0f) << "103.5 held to 100";
    // Without floors a plain firm's building has no value either.
    firm->floors.reset();
    set_test_firm_type(*firm, 8);
    EXPECT_EQ(g.rate_category(15), none);
    layout_list.free();
}

} // namespace

namespace {

class GuestDailyPassTest : public ::testing::Test
{
protected:
    void TearDown() override { clear_test_hotels(); }

    // Two hotels of 3 floors of 8 rooms, every room with a layout of a kind
    // and size drawn for it, 40 guests each with moods drawn for them; the
    // blocks their daily updates leave, in or outside a pass.
    static std::vector<UnitGuestBlock> day_of_two_hotels(bool in_pass)
    {
        // Both random sources start from fixed seeds in each call, this one for building the
        // hotels and misc for the updates. The two runs therefore differ only in the pass, which
        // the comparison byte by byte needs.
        TestRandom rnd(58);
        TestHotel a(3, 8, 40, true, &rnd);
        TestHotel b(3, 8, 40, true, &rnd);
        misc.set_seed(5);
        {
            // The optional lets one block run with or without a pass. The pass ends with the
            // block, before the hotels are cleared.
            std::optional<GuestDailyPass> pass;
            if (in_pass)
                pass.emplace();
            // All guests of the first hotel come before those of the second, so a single pass has
            // to cope with a change of firm. The blocks are gathered in the same order: 0 to 39
            // are the first hotel's, 40 to 79 the second's.
            for (const TestHotel* h : {&a, &b})
                for (UnitGuest* g : h->guests)
                    g->daily_update();
        }
        // Copied out by value, because the hotels are cleared before the function returns.
        std::vector<UnitGuestBlock> blocks;
        for (const TestHotel* h : {&a, &b})
            for (const UnitGuest* g : h->guests)
                blocks.push_back(g->block);
        clear_test_hotels();
        return blocks;
    }
};

TEST_F(GuestDailyPassTest, InOnePassEveryGuestIsLeftAsByItsOwnWalkOfTheLayouts)
{
    const std::vector<UnitGuestBlock> walked = day_of_two_hotels(false);
    const std::vector<UnitGuestBlock> passed = day_of_two_hotels(true);
    ASSERT_EQ(walked.size(), 80u);
    ASSERT_EQ(passed.size(), walked.size());
    // The kinds' ratings differ from hotel to hotel, so a pass that kept
    // one firm's for another would show.
    int32_t differ = 0;
    // Leaves out index 0, the guest's own room, and everything from the building at index 14 on,
    // so only ratings by room kind are compared. Each difference adds 1.
    for (int32_t k = 1; k < 14; ++k)
        differ += walked[0].ratings[k] != walked[40].ratings[k];
    ASSERT_GT(differ, 0);
    for (size_t i = 0; i < walked.size(); ++i)
        EXPECT_EQ(std::memcmp(&walked[i], &passed[i], sizeof walked[i]), 0) << "guest " << i;
}

TEST_F(GuestDailyPassTest, ALayoutChangedBetweenPassesIsRatedAnew)
{
    TestHotel h(1, 4, 1, true);
    UnitGuest& g = *h.guests[0];
    // The four rooms' layouts of kind 3, of their own sizes.
    for (int32_t r = 1; r <= 4; ++r) {
        Layout& l = *room_list.get(h.firm->get_floor(1)->room_number(r))->layout_of();
        l.kind = 3;
        l.width = l.height = 8 * r;
    }
    const int32_t before = g.rate_category(3);
    {
        // The pass needs a name: an unnamed one would end at the semicolon, before the ratings are
        // updated. This one ends with the block, so the change below falls between two passes.
        const GuestDailyPass pass;
        g.update_ratings();
        EXPECT_FLOAT_EQ(+g.block.ratings[2], std::min(static_cast<float>(before) * 1.15f, 100.0f));
    }
    room_list.get(h.firm->get_floor(1)->room_number(1))->layout_of()->width = 40;
    // Asked outside a pass, this gives the value the second pass has to reach. Ratings kept from
    // the first pass would still give the old one.
    const int32_t after = g.rate_category(3);
    ASSERT_NE(after, before);
    const GuestDailyPass pass;
    g.update_ratings();
    EXPECT_FLOAT_EQ(+g.block.ratings[2], std::min(static_cast<float>(after) * 1.15f, 100.0f));
}

} // namespace
