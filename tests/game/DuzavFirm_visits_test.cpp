// A simulated party in a hotel's spa, timed rooms and meeting areas: what
// each person is charged, which users are counted, and that a missing room,
// area or pool is no visit and charges nothing.
#include "FirmFixture.h"

#include "activities/ActivityTables.h"
#include "firms/DuzavFirm.h"
#include "firms/Opinion.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "ilib/Misc.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomTables.h"
#include "tables/TaskRes.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// Sends simulated parties through a hotel's visit handlers and reads the outcome from the month's
// income and from the day's use counters of layouts and areas. The task and activity tables are
// global: SetUp fills them with plain rows, a test sets the durations and hours it needs, and
// TearDown unloads them. The recorded tests run the same handlers on a second hotel that logs each
// requirement check and can make chosen ones report. Their layouts are still registered with the
// first hotel, since a handler is given a layout number, while the income goes to the hotel that
// runs the handler.
class VisitTest : public FirmFixture
{
protected:
    DuzavFirm* hotel = nullptr;

    void SetUp() override
    {
        FirmFixture::SetUp();
        hotel = dynamic_cast<DuzavFirm*>(&make(FirmText{}));
        ASSERT_NE(hotel, nullptr);
        OpinionList::clear();
        task_res.loaded = 1;
        activity_res.loaded = 1;
        // Rows are numbered from 1, and 70 of them cover the highest one a test touches, task row
        // 68.
        for (int32_t n = 1; n <= 70; ++n) {
            task_res.append(nullptr, 0, 0);
            activity_res.append(nullptr, 0, 0);
        }
        // Fixed, because the handlers draw tasks and steps at random.
        misc.set_seed(7);
    }
    void TearDown() override
    {
        OpinionList::clear();
        pool_sys.free();
        task_res.unload();
        activity_res.unload();
        layout_list.free();
        FirmFixture::TearDown();
    }
    // Equal limits fix a task's duration, which lets a test work out exact hours and charges.
    static void bounds(int32_t row, int32_t lo, int32_t hi)
    {
        task_res.row(row)->min_duration = lo;
        task_res.row(row)->max_duration = hi;
    }
    // Task group 2 of these tasks, each of weight 1.
    static void spa_tasks(std::initializer_list<int32_t> tasks)
    {
        // Group numbers start at 1 and the array at 0, so group 2 is entry 1.
        TaskGroup& g = task_res.summary[1];
        // Drops the tasks of an earlier call, so a test can list new ones for each case.
        g = {};
        for (int32_t t : tasks) {
            task_res.row(t)->weight = 1;
            g.rows[g.count++] = t;
            // The sum has to match the weights of the listed rows, since it is the range a draw is
            // made from; three tasks of weight 1 make 3.
            ++g.weight_sum;
        }
    }
    // A layout of the room kind at the price with one room of that kind,
    // or none.
    Layout& room_layout(int32_t kind, int32_t price, bool with_room = true)
    {
        const int32_t n = layout_list.add_new(kind, hotel->number);
        hotel->add_layout(n);
        Layout& l = *layout_list.get(n);
        l.price = price;
        // Starts the count at zero, so that it can be compared with the exact number of persons.
        l.daily_uses[0] = 0;
        if (with_room) {
            Room& r = add_test_room(hotel->get_floor(1)->number, 1, 1, 8, 8, kind);
            r.layout = n;
            l.add_room_number(r.number);
        }
        return l;
    }
    // A layout area of the kind and price, also a room area of the first
    // room when in_room; its number.
    int32_t area(Layout& l, int32_t kind, int32_t price, bool in_room = false)
    {
        const int32_t n = layout_area_list.add_new();
        LayoutArea& a = *layout_area_list.get(n);
        a.kind = kind;
        a.layout = l.number;
        a.price = price;
        a.set_rect(1, 1, 3, 3);
        l.add_area_number(n);
        // An area can belong to a layout without being laid out in its room. The meeting handlers
        // ask for both, and this switch lets a test leave out the second.
        if (in_room)
            add_test_area(*l.get_room(1), n, 1, 1, 3, 3, kind);
        return n;
    }
    static int32_t area_users(int32_t n)
    {
        const int32_t used = layout_area_list.get(n)->daily_uses[0];
        return used;
    }
    static int32_t users(const Layout& l)
    {
        const int32_t used = l.daily_uses[0];
        return used;
    }
    // The lead is a person too, so a party of 3 has two members and a party of 1 has none.
    Customer& party(int32_t persons) { return *town_customer(1, customer(0, persons - 1)); }
    float income() const { return hotel->this_month[0]; }
};

using Handler = int32_t (DuzavFirm::*)(Customer&, int32_t);

// One logged check. The comparison covers all three fields, so looking for an entry also settles
// the area it was asked in.
struct Check
{
    int32_t type, code, area;
    bool operator==(const Check&) const = default;
};

// A hotel whose requirement checks are written down; those of the listed
// type and code report.
class RecordingHotel final : public DuzavFirm
{
public:
    std::vector<Check> log;
    std::set<std::pair<int32_t, int32_t>> reporting;

    // Writes the entry before it answers, so a check that reports is in the log as well. The
    // answer depends on type and code and ignores the area; 1 means that the check reports.
    int32_t check_requirement(int32_t type, int32_t code, int32_t, int32_t area, int32_t) override
    {
        log.push_back({type, code, area});
        return reporting.count({type, code}) ? 1 : 0;
    }
    size_t count(int32_t type, int32_t code) const
    {
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const Check& c) {
            return c.type == type && c.code == code;
        }));
    }
    // Where the check first stands in the log; the log's size when absent.
    size_t first(const Check& c) const
    {
        // As an absent check gives the log's size, a result below that size shows that it was
        // asked.
        return static_cast<size_t>(std::find(log.begin(), log.end(), c) - log.begin());
    }
};

// Adds the recording hotel beside the plain one. The handlers under test must be called on rec, or
// nothing is logged.
class RecordedVisitTest : public VisitTest
{
protected:
    RecordingHotel* rec = nullptr;

    void SetUp() override
    {
        VisitTest::SetUp();
        rec = dynamic_cast<RecordingHotel*>(firm_list.get(firm_list.append(new RecordingHotel())));
        ASSERT_NE(rec, nullptr);
        // This hotel goes straight into the firm list instead of through make(), so its group and
        // town are set by hand.
        rec->group = group;
        rec->town = 1;
    }
    float rec_income() const { return rec->this_month[0]; }
    // A party of a lead of sex 'F' and a member of sex 'M'.
    Customer& couple()
    {
        // The two sexes lead to different changing areas, kind 21 for the lead and kind 20 for the
        // member, which tells their checks apart in the log.
        Customer& c = party(2);
        c.sex = 'F';
        c.member(0)->sex = 'M';
        return c;
    }
};

TEST_F(VisitTest, AMissingRoomIsNoVisitAndChargesNothing)
{
    const struct
    {
        int32_t kind;
        Handler handler;
    } cases[] = {{5, &DuzavFirm::visit_room_kind5},   {7, &DuzavFirm::visit_room_kind7},
                 {8, &DuzavFirm::visit_room_kind8},   {9, &DuzavFirm::visit_room_kind9},
                 {10, &DuzavFirm::visit_room_kind10}, {6, &DuzavFirm::visit_area_kind30},
                 {6, &DuzavFirm::visit_area_kind31},  {6, &DuzavFirm::visit_area_kind32}};
    Customer& c = party(2);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        // The layout exists and has a price but holds no room, so the refusal is due to the
        // missing room.
        Layout& roomless = room_layout(k.kind, 40, false);
        EXPECT_EQ((hotel->*k.handler)(c, roomless.number), 0);
        EXPECT_EQ((hotel->*k.handler)(c, 0), 0);
        // The wrong room kind is no room of the handler's kind either.
        if (k.kind != 6 && k.kind != 9) {
            // This layout does have a room, of another kind: 7 for the handler of kind 5, and 5
            // for the others.
            Layout& other = room_layout(k.kind == 5 ? 7 : 5, 40);
            EXPECT_EQ((hotel->*k.handler)(c, other.number), 0);
        }
        EXPECT_EQ(users(roomless), 0);
    }
    EXPECT_EQ(income(), 0.0f);
}

TEST_F(VisitTest, ASpaTaskIsChargedByTheHourOncePerPerson)
{
    // Minutes to hours half away from zero, at least one hour.
    const struct
    {
        // 89 minutes are 1.48 hours and count as 1, while 90 are 1.5 and count as 2. For three
        // persons at 150 minutes, 2.5 becomes 3 hours, and 3 * 3 * 10 = 90 is charged. Both 29 and
        // 0 are raised to one hour.
        int32_t minutes, persons, hours;
    } cases[] = {{29, 1, 1}, {89, 2, 1}, {90, 2, 2}, {150, 3, 3}, {0, 1, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.minutes);
        // The layout costs nothing, so the whole income comes from the area's price.
        Layout& l = room_layout(5, 0);
        const int32_t pool_area = area(l, 23, 10); // task 48's area kind
        spa_tasks({48});
        bounds(48, k.minutes, k.minutes);
        // Row 44 gives the minutes a visit may last. Even the longest task of 150 leaves time
        // over, so a second round of the same task would show in the counts.
        bounds(44, 400, 400); // more than the one task takes
        const float before = income();
        EXPECT_EQ(hotel->visit_room_kind5(party(k.persons), l.number), 1);
        EXPECT_EQ(income() - before, static_cast<float>(k.persons * k.hours * 10));
        EXPECT_EQ(area_users(pool_area), k.persons) << "a used task is not taken again";
        EXPECT_EQ(users(l), 0) << "the spa counts its areas' users";
    }
}

TEST_F(VisitTest, ASpaVisitWithNothingLeftToDoRunsItsBudgetDown)
{
    // Every task used, without its area, outside the spa's areas or of no
    // weight: each visit ends, charges nothing and counts no user.
    Layout& l = room_layout(5, 20);
    const int32_t steam = area(l, 24, 10); // task 49's kind, never drawn
    // A very long budget: the visit has to use it up even though no task can be carried out.
    bounds(44, 100000, 100000);
    for (const auto& tasks : {std::initializer_list<int32_t>{47}, {12, 30}, {47, 54, 55}}) {
        spa_tasks(tasks);
        EXPECT_EQ(hotel->visit_room_kind5(party(2), l.number), 1);
    }
    spa_tasks({49});
    // spa_tasks() gave the task weight 1; row and sum are both set to 0, so the group still lists
    // a task but has nothing to draw from.
    task_res.summary[1].weight_sum = 0;
    task_res.row(49)->weight = 0;
    EXPECT_EQ(hotel->visit_room_kind5(party(1), l.number), 1);
    EXPECT_EQ(income(), 0.0f);
    EXPECT_EQ(area_users(steam), 0);
}

TEST_F(VisitTest, ATimedRoomChargesEachPersonItsPriceAndCountsTheParty)
{
    const struct
    {
        int32_t kind, activity;
        Handler handler;
    } cases[] = {{7, 49, &DuzavFirm::visit_room_kind7},
                 {8, 54, &DuzavFirm::visit_room_kind8},
                 {10, 48, &DuzavFirm::visit_room_kind10}};
    for (int32_t row : {32, 35, 66, 67, 68})
        bounds(row, 0, 0); // a step of no minutes still ends the visit
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        // The price is for the visit and not for the hour: two hours for three persons at 30 give
        // 90, not 180.
        activity_res.row(k.activity)->hours = 2;
        Layout& l = room_layout(k.kind, 30);
        const float before = income();
        EXPECT_EQ((hotel->*k.handler)(party(3), l.number), 1);
        EXPECT_EQ(income() - before, 90.0f);
        EXPECT_EQ(users(l), 3);
    }
}

TEST_F(VisitTest, ThePoolRoomNeedsAPoolWithTiles)
{
    bounds(21, 20, 40);
    Layout& l = room_layout(9, 25);
    Room& r = *l.get_room(1);
    Customer& c = party(2);
    EXPECT_EQ(hotel->visit_room_kind9(c, l.number), 0);
    // The room finds its pool by this number, so creating the pool is not enough without storing
    // it in the room.
    r.pool = pool_sys.add_pool(r.floor, l.number, r.number);
    ASSERT_NE(pool_sys.get(r.pool), nullptr);
    EXPECT_EQ(hotel->visit_room_kind9(c, l.number), 0) << "a pool of no tiles";
    EXPECT_EQ(income(), 0.0f);
    EXPECT_EQ(users(l), 0);
    // The tiles are the last thing that was missing; the same call now succeeds and charges 2 * 25
    // = 50.
    pool_sys.get(r.pool)->tile_count = 4;
    EXPECT_EQ(hotel->visit_room_kind9(c, l.number), 1);
    EXPECT_EQ(income(), 50.0f);
    EXPECT_EQ(users(l), 2);
}

TEST_F(VisitTest, AMeetingAreaChargesEachPersonAndCountsItsUsers)
{
    // Kind 31 is charged by the hour, 30 and 32 by the use.
    const struct
    {
        // With a price of 10 and two hours set below, the kind charged by the hour comes to 20 a
        // person and the other two to 10.
        int32_t area_kind, activity, per_person;
        Handler handler;
    } cases[] = {{31, 41, 20, &DuzavFirm::visit_area_kind31},
                 {30, 30, 10, &DuzavFirm::visit_area_kind30},
                 {32, 57, 10, &DuzavFirm::visit_area_kind32}};
    bounds(32, 30, 30);
    bounds(37, 10, 10);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.area_kind);
        activity_res.row(k.activity)->hours = 2;
        Layout& l = room_layout(6, 0);
        Customer& c = party(2);
        EXPECT_EQ((hotel->*k.handler)(c, l.number), 0) << "no area of the kind";
        // This first area stays in the layout for the rest of the case, so the handler later has
        // to pass over it and find the one in the room.
        area(l, k.area_kind, 10); // in the layout only
        EXPECT_EQ((hotel->*k.handler)(c, l.number), 0) << "not in the room";
        const int32_t a = area(l, k.area_kind, 10, true);
        const float before = income();
        EXPECT_EQ((hotel->*k.handler)(c, l.number), 1);
        EXPECT_EQ(income() - before, static_cast<float>(2 * k.per_person));
        EXPECT_EQ(area_users(a), 2);
        // The use is counted on the area, and the layout's own counter stays at zero.
        EXPECT_EQ(users(l), 0);
    }
}

TEST_F(VisitTest, AFullMeetingRoomTakesNoMoreParties)
{
    activity_res.row(30)->hours = 1;
    Layout& l = room_layout(6, 0);
    const int32_t a = area(l, 30, 10, true);
    layout_area_list.get(a)->daily_uses[0] = 21; // over 20 uses for one area
    EXPECT_EQ(hotel->visit_area_kind30(party(1), l.number), 0);
    EXPECT_EQ(income(), 0.0f);
    EXPECT_EQ(area_users(a), 21);
    // The limit is tested before the party is counted: 20 still lets one person in and ends at 21,
    // the value that was refused above.
    layout_area_list.get(a)->daily_uses[0] = 20;
    EXPECT_EQ(hotel->visit_area_kind30(party(1), l.number), 1);
    EXPECT_EQ(area_users(a), 21);
}

TEST_F(RecordedVisitTest, SpaGuestsChangeFirstAndAreServedFromTheLastMember)
{
    Layout& l = room_layout(5, 0);
    const int32_t pool_area = area(l, 23, 10);
    const int32_t men = area(l, 20, 0);
    spa_tasks({48});
    // One task of 60 minutes fits into the 100 of the visit, and a second would not.
    bounds(48, 60, 60);
    bounds(44, 100, 100);
    Customer& c = couple();
    EXPECT_EQ(rec->visit_room_kind5(c, l.number), 1);
    // The member changes in the men's area and runs its chain there; the
    // lead finds no women's area.
    const size_t men_in = rec->first({11, 20, 0});
    // Makes sure that the member's search was logged at all before its place is compared with
    // others.
    ASSERT_LT(men_in, rec->log.size());
    // The lead's search for its own changing area comes later, which shows that the party is
    // served from its last member.
    EXPECT_LT(men_in, rec->first({11, 21, 0}));
    // The chain runs in the order 3, 4, 1 for the same code, all in the men's area.
    EXPECT_LT(rec->first({3, 105, men}), rec->first({4, 105, men}));
    EXPECT_LT(rec->first({4, 105, men}), rec->first({1, 105, men}));
    // Once for the member; the lead has no changing area and therefore starts no chain.
    EXPECT_EQ(rec->count(3, 105), 1u);
    // Task 48's chain in its own area, once per person.
    EXPECT_EQ(rec->count(3, 107), 2u);
    EXPECT_LT(rec->first({3, 107, pool_area}), rec->log.size());
    // Two persons, one hour each, at 10.
    EXPECT_EQ(rec_income(), 20.0f);
    EXPECT_EQ(area_users(pool_area), 2);
}

TEST_F(RecordedVisitTest, ASpaCheckThatReportsEndsThePersonOrTheTask)
{
    struct Case
    {
        // A report of 7/17 ends the visit with answer 0 before any task, so 7/40 is never asked. A
        // report of 7/40 or 3/107 costs a person the task alone: the visit answers 1, and both
        // persons were asked 7/40.
        std::pair<int32_t, int32_t> reporting;
        int32_t answer;
        size_t ends_checked; // how often 7/40 was asked
    } cases[] = {{{7, 17}, 0, 0}, {{7, 40}, 1, 2}, {{3, 107}, 1, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reporting.first * 1000 + k.reporting.second);
        Layout& l = room_layout(5, 0);
        const int32_t pool_area = area(l, 23, 10);
        spa_tasks({48});
        bounds(48, 60, 60);
        bounds(44, 100, 100);
        rec->log.clear();
        // Replaces the set of the case before, so one check reports at a time.
        rec->reporting = {k.reporting};
        EXPECT_EQ(rec->visit_room_kind5(couple(), l.number), k.answer);
        EXPECT_EQ(rec->count(7, 40), k.ends_checked);
        EXPECT_EQ(area_users(pool_area), 0);
    }
    // Covers all three cases together: a task that was stopped is neither counted nor charged.
    EXPECT_EQ(rec_income(), 0.0f);
}

TEST_F(RecordedVisitTest, ACheckThatEndsAVisitChargesNoFurtherPerson)
{
    activity_res.row(49)->hours = 1;
    activity_res.row(57)->hours = 1;
    Layout& timed = room_layout(7, 30);
    rec->reporting = {{7, 17}};
    EXPECT_EQ(rec->visit_room_kind7(party(2), timed.number), 0);
    // A single entry: once the first person served is stopped by 7/17, the second is not asked at
    // all.
    EXPECT_EQ(rec->log, (std::vector<Check>{{7, 17, 0}}));
    // A meeting guest with neither drink nor snack to hand leaves.
    Layout& meeting = room_layout(6, 0);
    const int32_t a = area(meeting, 32, 10, true);
    rec->reporting = {{7, 11}, {7, 43}};
    EXPECT_EQ(rec->visit_area_kind32(party(2), meeting.number), 0);
    // With 7/43 no longer reporting, the guest finds one of the two and stays, and both persons
    // pay 10.
    rec->reporting = {{7, 11}};
    rec->log.clear();
    EXPECT_EQ(rec->visit_area_kind32(party(2), meeting.number), 1);
    EXPECT_EQ(rec->count(7, 43), 2u);
    EXPECT_EQ(rec->count(5, 11), 0u) << "a chain ends where a step reports";
    EXPECT_EQ(rec_income(), 20.0f);
    EXPECT_EQ(area_users(a), 2);
    EXPECT_EQ(users(timed), 0);
}

TEST_F(RecordedVisitTest, APoolGuestChangesBeforeTheWater)
{
    bounds(21, 30, 30);
    Layout& l = room_layout(9, 25);
    Room& r = *l.get_room(1);
    // The pool needs tiles for the visit to go ahead, so the order of the checks can be seen up to
    // the end.
    r.pool = pool_sys.add_pool(r.floor, l.number, r.number);
    pool_sys.get(r.pool)->tile_count = 4;
    const int32_t women = area(l, 21, 0);
    Customer& c = party(1);
    c.sex = 'F';
    EXPECT_EQ(rec->visit_room_kind9(c, l.number), 1);
    // 7/17 is asked before anything else, ahead of the search for a changing area.
    EXPECT_EQ(rec->log[0], (Check{7, 17, 0}));
    EXPECT_LT(rec->first({11, 21, 0}), rec->first({3, 105, women}));
    EXPECT_LT(rec->first({3, 105, women}), rec->first({1, 105, women}));
    EXPECT_EQ(rec_income(), 25.0f);
}

TEST_F(RecordedVisitTest, ABetterMeetingAreaAsksForAHigherServiceWhenNoneIsOpen)
{
    // The area's price within its kind's price range gives its level 0..5.
    room_res.loaded = 1;
    for (int32_t n = 1; n <= 31; ++n)
        room_res.append(nullptr, 0, 0);
    // The price range is looked up in the row whose number is the area's kind, here 31.
    RoomRow& row = *room_res.row(31);
    activity_res.row(41)->hours = 1;
    bounds(32, 30, 30);
    const struct
    {
        // Within 0 to 100 a price of 20 asks for no service, 30 asks for 9, and each further 20
        // for the next one, up to 12 at a price of 90. The range from 40 to 40 has no width to
        // place a price in, and asks for none.
        int32_t low, high, price, service;
    } cases[] = {{0, 100, 90, 12}, {0, 100, 70, 11}, {0, 100, 50, 10},
                 {0, 100, 30, 9},  {0, 100, 20, 0},  {40, 40, 40, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.price);
        row.min_price = k.low;
        row.max_price = k.high;
        Layout& l = room_layout(6, 0);
        const int32_t a = area(l, 31, k.price, true);
        rec->log.clear();
        const float before = rec_income();
        EXPECT_EQ(rec->visit_area_kind31(party(2), l.number), 1);
        // Each service is counted, so asking for a lower one besides the right one would fail too;
        // the expected 2 is one for each person.
        for (int32_t s = 9; s <= 12; ++s)
            EXPECT_EQ(rec->count(15, s), s == k.service ? 2u : 0u) << s;
        EXPECT_EQ(rec_income() - before, static_cast<float>(2 * k.price));
        EXPECT_EQ(area_users(a), 2);
    }
    // TearDown does not unload this table, so the test does it itself.
    room_res.unload();
}

TEST_F(RecordedVisitTest, AMeetingGuestMeetsTheItemsAMeetingAreaMayHold)
{
    // A fifth of a meeting's steps look for one of the six item types of a
    // meeting area: missing, else its quality, in the meeting's area.
    const std::set<int32_t> six = {110, 111, 381, 57, 59, 156};
    // A long meeting of short steps gives each of the six types many chances to be drawn.
    activity_res.row(30)->hours = 16;
    bounds(37, 10, 10);
    Layout& l = room_layout(6, 0);
    const int32_t a = area(l, 30, 10, true);
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing);
        rec->log.clear();
        rec->reporting.clear();
        // In the second round the missing test reports for each type, so the quality check must
        // not follow.
        if (missing)
            for (int32_t t : six)
                rec->reporting.insert({3, t});
        EXPECT_EQ(rec->visit_area_kind30(party(2), l.number), 1);
        std::set<int32_t> seen;
        for (size_t n = 0; n < rec->log.size(); ++n) {
            const Check& c = rec->log[n];
            if (!six.count(c.code))
                continue;
            ASSERT_EQ(c.type, 3) << "a chain starts with the missing test";
            EXPECT_EQ(c.area, a);
            seen.insert(c.code);
            if (missing)
                continue;
            // The entry after this one is read next, so it has to exist.
            ASSERT_LT(n + 1, rec->log.size());
            // Moving n on also skips the quality check, which has the same code and would
            // otherwise be taken for the start of a new chain.
            EXPECT_EQ(rec->log[++n], (Check{1, c.code, a}));
        }
        EXPECT_EQ(seen, six) << "every type comes up in some 250 steps";
    }
}

TEST_F(RecordedVisitTest, InATimedRoomAFirstStepThatReportsEndsItsChain)
{
    const struct
    {
        int32_t kind, activity;
        Handler handler;
        // The checks that can open a step in this kind of room. As they all report, no step should
        // get as far as its second check.
        std::set<std::pair<int32_t, int32_t>> reporting;
    } cases[] = {
        {7,
         49,
         &DuzavFirm::visit_room_kind7,
         {{7, 11}, {7, 43}, {7, 52}, {7, 53}, {3, 35}, {3, 351}, {3, 118}}},
        {8,
         54,
         &DuzavFirm::visit_room_kind8,
         {{7, 11}, {7, 43}, {7, 52}, {3, 351}, {3, 122}, {3, 123}, {3, 121}}},
        {10, 48, &DuzavFirm::visit_room_kind10, {{3, 94}, {3, 95}, {3, 96}, {3, 55}}},
    };
    // Five minutes a step: the two hours set below are 120 minutes, so the seventh kind makes 120
    // / 5 = 24 steps, logged after the three checks on entering.
    bounds(32, 5, 5);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        activity_res.row(k.activity)->hours = 2;
        Layout& l = room_layout(k.kind, 30);
        rec->log.clear();
        rec->reporting = k.reporting;
        EXPECT_EQ((rec->*k.handler)(party(1), l.number), 1);
        // The three entries read next must exist before they are indexed.
        ASSERT_GE(rec->log.size(), 3u);
        EXPECT_EQ(rec->log[0], (Check{7, 17, 0}));
        EXPECT_EQ(rec->log[1], (Check{10, k.kind, 0}));
        EXPECT_EQ(rec->log[2], (Check{16, k.kind, 0}));
        for (size_t n = 3; n < rec->log.size(); ++n) {
            const Check& c = rec->log[n];
            // A check outside the set would be a later link of a chain that should have ended at
            // its first.
            EXPECT_TRUE(k.reporting.count({c.type, c.code})) << c.type << "/" << c.code;
        }
        // Every step of the seventh kind reports and takes 5 minutes.
        if (k.kind == 7)
            EXPECT_EQ(rec->log.size(), 3u + 24u);
        EXPECT_EQ(users(l), 1);
    }
}

} // namespace
