// Stays in the room areas of kinds 30 to 32: the meeting's chair order,
// gathering, closing and its two sub-activities; the working stay's
// members, hours and service level; the lounge's seats, pastimes and bill.
#include "MealStaff.h"
#include "OpinionTypes.h"
#include "UnitHandFixture.h"

#include "activities/AreaStays.h"
#include "activities/GuestActivityTable.h"
#include "firms/Firm.h"
#include "firms/FirmTables.h"
#include "firms/Opinion.h"
#include "firms/Service.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "support/TempDir.h"
#include "support/TestParty.h"
#include "tables/TaskRes.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace {

using unit_test::HandTest;

// Gives each test one room with a layout. Tests lay room areas and items into it, put a guest
// straight into a step with act(), then drive it with tick() and move the time with pass(). No
// unit really walks: orders are read with ordered() and dropped before the next tick.
class AreaStayTest : public HandTest
{
public:
    Room* room = nullptr;
    Layout* layout = nullptr;

    void SetUp() override
    {
        HandTest::SetUp();
        room = &add_room(4, 4, 24, 24);
        layout = layout_list.get(layout_list.add_new(6, 0));
        room->layout = layout->number;
    }
    void TearDown() override
    {
        // Item sets and opinions live in global lists, so what a test leaves there would show up
        // in the next one.
        item_set_array.clear();
        OpinionList::clear();
        HandTest::TearDown();
    }
    // A room area of the kind over the cells, with a layout area of its
    // own at the price.
    RoomArea& kind_area(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t price = 0)
    {
        // The layout area carries the price and is handed to the list, which gives the number that
        // ties the room area to it.
        auto* la = new LayoutArea;
        la->kind = kind;
        la->layout = layout->number;
        la->price = price;
        const int32_t n = layout_area_list.add(la);
        return add_area(*room, n, x1, y1, x2, y2, kind);
    }
    // A day visitor: no room of its own.
    UnitGuest& guest(int32_t cx, int32_t cy)
    {
        // The cast to a reference throws if the unit made is not a guest, so a wrong unit fails at
        // once.
        return dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
    }
    // An item of the room on cell (x, y) in the area's layout area.
    // Its positions are of one interaction type, each of a group of its own.
    Item* item(int32_t class_id, int32_t type_id, int32_t x, int32_t y, const RoomArea* area,
               int32_t positions = 1, int32_t type = 1)
    {
        // Position k gets group k, counted from 1, so no two positions of the item share a group.
        std::vector<ItemInteract> list;
        for (int32_t k = 1; k <= positions; ++k)
            list.push_back(position(type, k, 16, -16, 48, 16));
        Item* it = make<Item>(add_def(class_id, type_id, list), at(x), at(y));
        it->room = room->number;
        // The field holds the number of the layout area, not of the room area; 0 stands for an
        // item outside any area.
        it->room_area = area ? area->layout_area : 0;
        it->set_rect_fields(x, y, x, y);
        add_test_room_item(*room, it->number);
        return it;
    }
    static void act(UnitGuest& g, int32_t kind, int32_t step, int32_t target = 0, int32_t value = 0)
    {
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_EQ(g.start_action(kind, target, value), 1);
        g.action.step = step;
        // Time limits of a step count from here. Without the reset they would count from whatever
        // the guest did before.
        g.step_start_ms = game_sys.total_game_time;
    }
    // One tick with the orders it gave carried out (and forgotten).
    static void tick(UnitGuest& g)
    {
        // The old orders go first, so that after the step the queue holds just what this tick
        // gave.
        g.order_queue->destroy();
        g.activity_step();
    }
    // The item and position of the guest's last order; {0, 0} without one.
    static std::pair<int32_t, int32_t> ordered(const Unit& u)
    {
        // Orders are counted from 1, so the count is also the number of the last one.
        const int32_t n = u.order_queue->count();
        const Order* o = n ? u.order_queue->get(n) : nullptr;
        if (!o)
            return {0, 0};
        // The position is in the low 16 bits of the second parameter; the mask drops whatever is
        // above them.
        const int32_t item = o->p[0], spot = o->p[1] & 0xFFFF;
        return {item, spot};
    }
    // Moves the millisecond time and leaves game_clock.minute alone. Tests about hours set the
    // minute themselves.
    static void pass(uint32_t ms) { game_sys.total_game_time += ms; }
    // Gives access to the area's holder. The cast throws for an area that is not of the meeting's
    // class.
    static RoomAreaKind30& held(RoomArea& a) { return dynamic_cast<RoomAreaKind30&>(a); }
};

// ---- the meeting

TEST(MeetingSeatOrder, OddPlacesCountDownFirstAndEvenPlacesUp)
{
    // From an odd place h the order runs down to 0 and then up from h + 1; from an even place it
    // runs up to the end and then down from h - 1. So 3 gives 3, 2, 1, 0, 4, 5 and 2 gives 2, 3,
    // 4, 5, 1, 0.
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> cases = {
        {3, {3, 2, 1, 0, 4, 5}},
        {2, {2, 3, 4, 5, 1, 0}},
        {0, {0, 1, 2, 3, 4, 5}},
        {5, {5, 4, 3, 2, 1, 0}},
    };
    for (const auto& [h, want] : cases) {
        // Filled with -1, which is no place, so an entry left unwritten shows in the comparison.
        std::vector<int32_t> got(6, -1);
        meeting_seat_order(h, 6, got.data());
        EXPECT_EQ(got, want) << h;
    }
}

TEST_F(AreaStayTest, TheLeaderTakesAChairAndNamesTheNextOnesForItsMembersInChairOrder)
{
    RoomArea& area = kind_area(30, 6, 6, 14, 14);
    Item* table = item(31, 112, 10, 10, &area);
    // Table and chairs are joined in one item set, and the chairs go in by their place from 0 to
    // 5, the same numbering the seat order uses.
    std::vector<Item*> set{table};
    std::vector<Item*> chairs;
    for (int32_t k = 0; k < 6; ++k)
        chairs.push_back(item(11, 30, 8 + k, 9, &area));
    set.insert(set.end(), chairs.begin(), chairs.end());
    unit_test::into_item_set(set);
    UnitGuest& lead = guest(8, 8);
    UnitGuest& a = guest(9, 8);
    UnitGuest& b = guest(10, 8);
    make_test_party(lead, {&a, &b});
    act(lead, ACT_MEETING, 6, room->number);
    tick(lead);
    EXPECT_EQ(lead.action.step, 7);
    // Which chair the leader takes is left open, so its place is looked up and the expected order
    // worked out from it.
    int32_t h = -1;
    for (int32_t k = 0; k < 6; ++k)
        if (chairs[k]->number == lead.target_item)
            h = k;
    ASSERT_GE(h, 0) << "the leader's chair is one of the set";
    EXPECT_EQ(ordered(lead), (std::pair{lead.target_item, 1}));
    int32_t order[6];
    meeting_seat_order(h, 6, order);
    // order[0] is the leader's own chair, so members start at order[1]. With the leader on 3 they
    // get chairs 2 and 1.
    EXPECT_EQ(a.target_item, chairs[order[1]]->number);
    EXPECT_EQ(b.target_item, chairs[order[2]]->number);

    // A member with its chair named sits on it at position 1.
    act(a, ACT_MEETING, 6, room->number);
    tick(a);
    EXPECT_EQ(ordered(a), (std::pair{chairs[order[1]]->number, 1}));
    EXPECT_EQ(a.action.step, 7);
}

TEST_F(AreaStayTest, AMemberWaitsInSeatingAndJumpsToClosingOnceItsLeaderCloses)
{
    kind_area(30, 6, 6, 14, 14);
    UnitGuest& lead = guest(8, 8);
    UnitGuest& m = guest(9, 8);
    make_test_party(lead, {&m});
    // Step 7 is a leader already in its meeting, and the member has no chair named yet, so it can
    // do nothing but wait in step 6.
    act(lead, ACT_MEETING, 7, room->number);
    act(m, ACT_MEETING, 6, room->number);
    tick(m);
    EXPECT_EQ(m.action.step, 6) << "waits while the leader meets";
    // Once the leader is at step 9 no chair will be named any more, so the member skips ahead to
    // closing instead of waiting on.
    lead.action.step = 9;
    tick(m);
    EXPECT_EQ(m.action.step, 9);
    // A leader that no longer meets leaves the member no seat to wait for.
    UnitGuest& n = guest(10, 8);
    make_test_party(lead, {&n});
    lead.end_all_actions();
    act(n, ACT_MEETING, 6, room->number);
    tick(n);
    // Step 12 is reached without the closing and paying steps between.
    EXPECT_EQ(n.action.step, 12);
}

TEST_F(AreaStayTest, TheLeaderGathersThePartyForAt180000Ms)
{
    kind_area(30, 6, 6, 14, 14);
    UnitGuest& lead = guest(8, 8);
    UnitGuest& m = guest(9, 8);
    make_test_party(lead, {&m});
    // A member still at step 4 is not yet gathered, which keeps the leader in step 5.
    act(m, ACT_MEETING, 4, room->number);
    act(lead, ACT_MEETING, 5, room->number);
    lead.set_target_item(77);
    // The limit is strict: at 180000 ms the tick only counts a try, and at 180001 the leader gives
    // up.
    pass(180000);
    tick(lead);
    EXPECT_EQ(lead.action.step, 5) << "180000 ms are not more than the limit";
    EXPECT_EQ(lead.action.tries, 1);
    pass(1);
    tick(lead);
    EXPECT_EQ(lead.action.step, 12);

    // Starts the wait afresh, with the limit counting from now. This time the member has reached
    // step 5, so the leader moves on at its next tick.
    act(lead, ACT_MEETING, 5, room->number);
    m.action.step = 5;
    tick(lead);
    EXPECT_EQ(lead.action.step, 6);
    EXPECT_EQ(lead.target_item, 0) << "the gathering's target is cleared for the chair";
}

TEST_F(AreaStayTest, TheAreaIsReleasedAtClosingOrAfterTenFailedWalks)
{
    RoomArea& area = kind_area(30, 6, 6, 14, 14);
    // The leaders' members run no meeting: closing waits for none of them.
    UnitGuest& lead = guest(8, 8);
    make_test_party(lead, {&guest(20, 21)});
    // The holder is the unit number of the leader that has the area; 0 means it is free. Left set,
    // it would keep the area taken after the party is gone.
    held(area).holder = lead.unit_number;
    act(lead, ACT_MEETING, 9, room->number);
    tick(lead);
    EXPECT_EQ(held(area).holder, 0);
    EXPECT_EQ(lead.action.step, 10);

    // This leader stands outside the area and stays there, since its orders are dropped
    // unexecuted. Each tick therefore gives another walk, until ten have failed.
    UnitGuest& out = guest(20, 20);
    make_test_party(out, {&guest(21, 21)});
    held(area).holder = out.unit_number;
    act(out, ACT_MEETING, 4, room->number);
    int32_t walks = 0;
    // Twelve rounds leave room for the ten walks and the tick that gives up, and an eleventh walk
    // would still be counted.
    for (int t = 0; t < 12 && out.action.step == 4; ++t) {
        out.order_queue->destroy();
        out.activity_step();
        walks += out.order_queue->count();
    }
    EXPECT_EQ(walks, 10);
    EXPECT_EQ(out.action.step, 12);
    EXPECT_EQ(held(area).holder, 0);
}

TEST_F(AreaStayTest, EveryMemberPaysFromTheMinuteItJoinedTheLeadersArea)
{
    RoomArea& area = kind_area(30, 6, 6, 14, 14, 40);
    UnitGuest& lead = guest(8, 8);
    UnitGuest& m = guest(9, 9);
    make_test_party(lead, {&m});
    // The member finds the area to join through its leader, so the leader has to hold it first.
    held(area).holder = lead.unit_number;
    act(lead, ACT_MEETING, 7, room->number);
    game_clock.minute = 700.0f;
    // The member already stands inside the area, so one tick takes it from step 4 to 5 and notes
    // the minute.
    act(m, ACT_MEETING, 4, room->number);
    tick(m);
    EXPECT_EQ(m.action.step, 5);
    EXPECT_EQ(m.action.start_minute, 700);
    const int32_t before = m.money;
    // Two hours have gone by since minute 700, so an hourly price would come to 80.
    game_clock.minute = 820.0f;
    m.action.step = 11;
    tick(m);
    // A bill raises money, so the difference is the amount charged.
    EXPECT_EQ(m.money - before, 40) << "a meeting area's price is not by the hour";
    EXPECT_EQ(m.action.step, 12);
}

TEST_F(AreaStayTest, TheAreaUseTakesTheOtherSeatKindAndAlwaysReportsDone)
{
    RoomArea& area = kind_area(30, 6, 6, 14, 14);
    // The only seat is of type 110. A use asking for 111 has to settle for it, while one asking
    // for 57 finds nothing and gives no order.
    Item* seat = item(20, 110, 12, 12, &area, 4);
    for (const int32_t type : {111, 57}) {
        SCOPED_TRACE(type);
        UnitGuest& g = guest(8, 8);
        act(g, ACT_MEETING, 7, room->number);
        // The use runs on top of the meeting. When it ends the guest is back in the meeting, and a
        // result of 1 takes that from step 7 to 8, even if nothing was used.
        ASSERT_EQ(g.start_action(ACT_MEETING_USE_ITEM, type, 5), 1);
        tick(g);
        EXPECT_EQ(ordered(g).first, type == 111 ? seat->number : 0);
        tick(g);
        EXPECT_EQ(g.action.kind, ACT_MEETING);
        EXPECT_EQ(g.action.step, 8) << "the meeting goes on with a result of 1";
    }
}

TEST_F(AreaStayTest, TheAddressAlternatesPositions2And3UntilItsMinutesThenUses4)
{
    RoomArea& area = kind_area(30, 6, 6, 14, 14);
    // Four positions: 1 to begin, 2 and 3 in turn while speaking, 4 to finish.
    Item* lectern = item(30, 114, 12, 12, &area, 4);
    item(30, 113, 13, 13, &area);
    UnitGuest& g = guest(8, 8);
    act(g, ACT_MEETING, 7, room->number);
    // The value is in minutes of 2500 ms each, so 15 minutes last 15 * 2500 = 37500 ms.
    ASSERT_EQ(g.start_action(ACT_MEETING_ADDRESS, 0, 15), 1);
    const uint32_t start = game_sys.total_game_time;
    std::vector<int32_t> used;
    for (int t = 0; t < 40 && g.action.kind == ACT_MEETING_ADDRESS; ++t) {
        g.order_queue->destroy();
        g.activity_step();
        // Ticks that order nothing, or something at another item, are left out of the list.
        if (const auto [it, pos] = ordered(g); it == lectern->number) {
            used.push_back(pos);
            if (pos == 4)
                EXPECT_GT(game_sys.total_game_time - start, 37500u);
            else if (pos > 1)
                EXPECT_LE(game_sys.total_game_time - start, 37500u);
        }
        pass(2500);
    }
    ASSERT_GE(used.size(), 4u);
    EXPECT_EQ(used.front(), 1);
    EXPECT_EQ(used.back(), 4);
    // Leaves out the first and last use. With used[0] being position 1, odd entries are position 2
    // and even ones 3: 1, 2, 3, 2, 3 and so on to 4.
    for (size_t k = 1; k + 1 < used.size(); ++k)
        EXPECT_EQ(used[k], k % 2 == 1 ? 2 : 3) << k;
    EXPECT_EQ(g.action.kind, ACT_MEETING);
    EXPECT_EQ(g.action.step, 8);
}

// A party of three meets from the desk to the bill: each pays once, the
// area is free again and every meeting has ended.
TEST_F(AreaStayTest, APartyOfThreeMeetsSeatedAndEachPaysOnce)
{
    RoomArea& area = kind_area(30, 6, 6, 14, 14, 40);
    // Stands outside the area, at cell 18, 18, and so belongs to no layout area.
    item(40, 70, 18, 18, nullptr);
    Item* table = item(31, 112, 10, 10, &area);
    std::vector<Item*> set{table};
    for (int32_t k = 0; k < 3; ++k)
        set.push_back(item(11, 30, 9 + k, 11, &area));
    unit_test::into_item_set(set);
    UnitGuest& lead = guest(8, 8);
    UnitGuest& a = guest(9, 8);
    UnitGuest& b = guest(10, 8);
    make_test_party(lead, {&a, &b});
    std::vector<UnitGuest*> party{&lead, &a, &b};
    std::vector<int32_t> before;
    for (UnitGuest* g : party) {
        act(*g, ACT_MEETING, 3, room->number, 2);
        before.push_back(g->money);
    }
    // The cap of 2000 rounds ends a party that gets stuck; the checks on action.kind below then
    // fail instead of the test hanging.
    for (int t = 0; t < 2000 && (lead.action.kind || a.action.kind || b.action.kind); ++t) {
        // Runs backwards, so members step before their leader and see what it did in the round
        // before.
        for (auto it = party.rbegin(); it != party.rend(); ++it) {
            UnitGuest& g = **it;
            // A chair walked to is sat on; getting up empties hand 2.
            const std::pair<int32_t, int32_t> o = ordered(g);
            g.order_queue->destroy();
            // Hand 2 holds the item a guest sits on. Nothing carries out the orders here, so the
            // loop seats the guest itself.
            if (o.first != 0 && o.first == g.target_item)
                g.hands[2].item = o.first;
            // Comes after the seating, so a guest that is closing gets up even if its last order
            // named its chair.
            if (g.action.kind == ACT_MEETING && g.action.step >= 9)
                g.hands[2].item = 0;
            g.activity_step();
        }
        pass(500);
    }
    for (size_t k = 0; k < party.size(); ++k) {
        EXPECT_EQ(party[k]->action.kind, 0) << k;
        // Three at 40 each: the price is per head, not shared by the party.
        EXPECT_EQ(party[k]->money - before[k], 40) << k;
    }
    EXPECT_EQ(held(area).holder, 0);
}

// ---- the working stay

TEST(AreaStayHours, HalvesRoundUpAcrossMidnightAndAStayPaysAtLeastAnHour)
{
    // Minutes run modulo 1440: from 1430 to 20 is 30 minutes, half an hour, which rounds up to 1.
    // 89 minutes make 1 hour and 90 make 2. No time at all, or a start of 65535, which is no
    // minute of the day, still gives 1.
    const struct
    {
        int32_t start, now, hours;
    } cases[] = {{0, 89, 1},  {0, 90, 2},    {1430, 20, 1},   {600, 600, 1},
                 {0, 150, 3}, {65535, 0, 1}, {1439, 1438, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(area_stay_hours(c.start, c.now), c.hours) << c.start << " " << c.now;
}

TEST(AreaServiceLevel, TheHighestRatioStepAboveGivesTheLevel)
{
    // The ratio is (rating - low) / (high - low), and a step counts only when exceeded: 36 in
    // 20..100 is 16 / 80 = 0.2 and gives 0, while 37 gives 9. Likewise 80 of 100 gives 11 and 81
    // gives 12. A range of no width gives 0, with no division by zero.
    const struct
    {
        float rating, low, high;
        int32_t level;
    } cases[] = {{20, 20, 100, 0},  {10, 20, 100, 0}, {36, 20, 100, 0},
                 {37, 20, 100, 9},  {80, 0, 100, 11}, {81, 0, 100, 12},
                 {100, 0, 100, 12}, {50, 50, 50, 0},  {60, 0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(area_service_level(c.rating, c.low, c.high), c.level) << c.rating;
}

TEST_F(AreaStayTest, AMemberGivesUpOnceItsLeaderIsPastStep5)
{
    kind_area(31, 6, 6, 14, 14);
    UnitGuest& lead = guest(8, 8);
    UnitGuest& m = guest(9, 9);
    make_test_party(lead, {&m});
    for (const int32_t member_step : {3, 4}) {
        // With the leader at step 5 the member carries on, from 3 to 4 or from 4 to 5. With the
        // leader at step 6 it gives up to step 10 from either.
        for (const auto& [lead_step, next] : {std::pair{5, 4}, std::pair{6, 10}}) {
            SCOPED_TRACE(member_step * 10 + lead_step);
            // Both stays are ended first, or the next pair would be started on top of the last
            // one.
            lead.end_all_actions();
            act(lead, ACT_HOURLY_AREA_STAY, lead_step, room->number);
            m.end_all_actions();
            act(m, ACT_HOURLY_AREA_STAY, member_step, room->number);
            tick(m);
            // A member in the leader's area at step 4 goes on to work.
            EXPECT_EQ(m.action.step, member_step == 4 && next == 4 ? 5 : next);
        }
    }
}

TEST_F(AreaStayTest, TheWorkingStayBillsItsHoursInTheKind31Area)
{
    kind_area(31, 6, 6, 14, 14, 25);
    // From 1430 to 20 is half an hour and bills one hour, 25. From 0 to 90 is an hour and a half
    // and bills two, 50.
    for (const auto& [start, now, paid] : {std::tuple{1430, 20, 25}, std::tuple{0, 90, 50}}) {
        UnitGuest& g = guest(8, 8);
        act(g, ACT_HOURLY_AREA_STAY, 9, room->number);
        g.action.start_minute = static_cast<uint16_t>(start);
        game_clock.minute = static_cast<float>(now);
        const int32_t before = g.money;
        tick(g);
        EXPECT_EQ(g.money - before, paid) << start;
        EXPECT_EQ(g.action.step, 10);
    }
    // Outside the area the room's own kind is not 31: nothing is billed.
    UnitGuest& out = guest(20, 20);
    act(out, ACT_HOURLY_AREA_STAY, 9, room->number);
    const int32_t before = out.money;
    tick(out);
    EXPECT_EQ(out.money, before);
}

// The room table's area kinds 30 to 32 with their price ranges, a firm
// offering services 1 to 13, all closed, and the opinion types; the log of
// texts not found goes to a folder of its own.
class AreaServiceTest : public AreaStayTest
{
public:
    // The opinion table points into this vector, so it must not grow or move while a test runs.
    std::vector<OpinionRecord> types = opinion_test::complaint_types();
    TempDir dir;
    // Declared after dir because it needs its path. Members go in reverse order, so the folder is
    // left before dir itself goes.
    ScopedChdir in_dir{dir.path()};

    void SetUp() override
    {
        AreaStayTest::SetUp();
        // The tables are filled by hand and marked as loaded. Rows are counted from 1, so 32 of
        // them are needed for row(32) to exist.
        room_res.loaded = 1;
        for (int32_t n = 1; n <= 32; ++n)
            room_res.append(nullptr, 0, 0);
        service_res.loaded = 1;
        for (int32_t n = 1; n <= 13; ++n) {
            auto& r = *reinterpret_cast<ServiceRow*>(service_res.append(nullptr, 0, 0));
            r.price = 10;
            r.price_mode = Service::per_use;
            r.running_cost = Service::none;
            // The count after the append is the number of the new row, so the firm's services 1 to
            // 13 match rows 1 to 13.
            firm->add_service(service_res.count);
        }
        opinion_res.records = reinterpret_cast<uint8_t*>(types.data());
        opinion_res.count = Opinion::type_count;
    }
    void TearDown() override
    {
        OpinionList::clear();
        // The records belong to the vector of this fixture, so the table is only detached from
        // them, while the tables with appended rows are unloaded.
        opinion_res.records = nullptr;
        opinion_res.count = 0;
        service_res.unload();
        room_res.unload();
        AreaStayTest::TearDown();
    }
    static void bounds(int32_t kind, int32_t low, int32_t high)
    {
        room_res.row(kind)->min_price = low;
        room_res.row(kind)->max_price = high;
    }
    // Only service n is open (none for 0).
    void open_only(int32_t n)
    {
        // Only a service in the wrong state is touched, so none is opened or closed twice.
        for (int32_t s = 1; s <= firm->service_count(); ++s)
            if (Service* sv = firm->get_service(s); sv->is_open() != (s == n))
                s == n ? sv->open() : sv->close();
    }
    // The codes of the type-15 opinions about the layout area.
    static std::vector<int32_t> wanted_services(int32_t layout_area)
    {
        // Codes come in the order of the opinion list, and a repeated one would stay visible, so a
        // comparison also shows that a service was missed just once.
        std::vector<int32_t> codes;
        for (int32_t n = 1; n <= OpinionList::count(); ++n)
            if (const Opinion* o = OpinionList::get(n);
                o && o->type == 15 && o->area == layout_area)
                codes.push_back(o->code);
        return codes;
    }
};

TEST_F(AreaServiceTest, TheWorkingStayAsksForTheServiceItsAreaIsWorthWhenNoneFromItUpIsOpen)
{
    // The area's price level between its kind's lowest and highest gives
    // the service level 9..12 its guests want; an open service of that
    // level or above satisfies them.
    RoomArea& area = kind_area(31, 6, 6, 14, 14);
    LayoutArea& la = *layout_area_list.get(area.layout_area);
    // Level 12 starts above 0.8 of the range, 9 above 0.2: in 20..120 a price of 40 is 0.2 and
    // asks nothing, 41 asks for 9. An open 11 satisfies a wish for 10, an open 9 does not. An
    // empty or reversed range and a negative price ask nothing.
    const struct
    {
        int32_t low, high, price, open, level;
    } cases[] = {{0, 100, 90, 0, 12}, {0, 100, 81, 0, 12}, {0, 100, 80, 0, 11}, {0, 100, 50, 0, 10},
                 {0, 100, 30, 0, 9},  {0, 100, 20, 0, 0},  {20, 120, 40, 0, 0}, {20, 120, 41, 0, 9},
                 {0, 100, 90, 12, 0}, {0, 100, 50, 11, 0}, {0, 100, 50, 9, 10}, {40, 40, 40, 0, 0},
                 {60, 10, 90, 0, 0},  {0, 100, -20, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.low << ".." << c.high << " at " << c.price << ", open " << c.open);
        bounds(31, c.low, c.high);
        la.price = c.price;
        open_only(c.open);
        // Each case starts with no opinions, so those found come from its own tick.
        OpinionList::clear();
        UnitGuest& g = guest(8, 8);
        // The services are the firm's, so the guest has to be tied to it.
        g.firm = firm->number;
        act(g, ACT_HOURLY_AREA_STAY, 5, room->number);
        tick(g);
        EXPECT_TRUE(g.has_action(ACT_USE_SWITCHED_DEVICE)) << "the work starts either way";
        EXPECT_EQ(wanted_services(la.number),
                  c.level ? std::vector<int32_t>{c.level} : std::vector<int32_t>{});
        if (c.level)
            EXPECT_EQ(OpinionList::get(1)->layout, layout->number);
    }
}

TEST_F(AreaServiceTest,
       AnAreaAtSevenTenthsOfItsKindsBestAsksForTableServiceEveryTimeAtThreeTenthsHalfTheTime)
{
    // Seven tenths of the kind's highest price level asks every time, three
    // tenths every other time; an open service is charged, a closed one
    // missed once; a kind whose highest level is 0 asks nothing.
    RoomArea& area = kind_area(30, 6, 6, 14, 14);
    LayoutArea& la = *layout_area_list.get(area.layout_area);
    UnitGuest& g = guest(8, 8);
    g.firm = firm->number;
    // Out of 40 calls, a price of 70 asks 40 times. At 30 every call has an even chance, about 20
    // in all, and the bounds 8 to 32 leave wide room for luck. At 29 of 100 nothing is asked.
    const struct
    {
        int32_t high, price, least, most;
    } cases[] = {
        {100, 70, 40, 40}, {100, 100, 40, 40}, {100, 30, 8, 32}, {100, 29, 0, 0}, {0, 70, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " of " << c.high);
        bounds(30, 0, c.high);
        la.price = c.price;
        open_only(13);
        const float before = firm->this_month[0];
        for (int i = 0; i < 40; ++i)
            area_ask_table_service(g, *room, la.number);
        // Each use of the open service adds its price of 10 to the month's figure, so the growth
        // divided by 10 is the number of uses.
        const auto uses = static_cast<int32_t>((firm->this_month[0] - before) / 10.0f);
        EXPECT_GE(uses, c.least);
        EXPECT_LE(uses, c.most);
        OpinionList::clear();
        // Now nothing is open. However many of the 40 calls ask, a single opinion with code 13 is
        // expected.
        open_only(0);
        for (int i = 0; i < 40; ++i)
            area_ask_table_service(g, *room, la.number);
        EXPECT_EQ(wanted_services(la.number),
                  c.most ? std::vector<int32_t>{13} : std::vector<int32_t>{});
    }
}

TEST_F(AreaStayTest, ASingleGuestWorksInTheAreaAndPaysOnce)
{
    task_res.loaded = 1;
    // The work runs activities that look up their row in the task table; a high max_uses keeps
    // that limit from cutting them short.
    for (int32_t n = 1; n <= activity_numbers; ++n)
        reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0))->max_uses = 9999;
    kind_area(31, 6, 6, 14, 14, 25);
    item(40, 70, 18, 18, nullptr);
    UnitGuest& g = guest(8, 8);
    act(g, ACT_HOURLY_AREA_STAY, 3, room->number);
    const int32_t before = g.money;
    std::vector<int32_t> steps;
    for (int t = 0; t < 200 && g.action.kind != 0; ++t) {
        // While a sub-activity runs, action describes that one, so steps are noted only when the
        // stay itself is on top, and once per change.
        if (g.action.kind == ACT_HOURLY_AREA_STAY &&
            (steps.empty() || steps.back() != g.action.step))
            steps.push_back(g.action.step);
        tick(g);
        pass(500);
    }
    EXPECT_EQ(g.action.kind, 0);
    EXPECT_EQ(steps, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 10}));
    // pass() does not move the clock's minute, so the stay comes to the least bill of one hour.
    EXPECT_EQ(g.money - before, 25) << "one hour at the area's price";
    // The table is global and this fixture's TearDown does not unload it.
    task_res.unload();
}

// ---- the lounge

TEST(LoungeWeights, AfterThePauseOrNoneAllButNothingAfterAnyOtherOnlyThePause)
{
    for (const uint8_t last : {0, 1}) {
        int32_t w[lounge_pastimes];
        lounge_weights(last, w);
        // The index is the pastime. 0 is none and never drawn, 1 to 11 weigh 5 and 12 and 13 weigh
        // 1, a total of 57, so pastime 12 comes up once in 57 draws.
        EXPECT_EQ(std::vector<int32_t>(w, w + lounge_pastimes),
                  (std::vector<int32_t>{0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 1, 1}));
    }
    for (const uint8_t last : {2, 9, 13}) {
        int32_t w[lounge_pastimes];
        lounge_weights(last, w);
        std::vector<int32_t> want(lounge_pastimes, 0);
        // Pastime 1 is the pause. As the sole weight it is certain to be drawn, so two other
        // pastimes never follow each other directly.
        want[1] = 1;
        EXPECT_EQ(std::vector<int32_t>(w, w + lounge_pastimes), want) << int(last);
    }
}

// Adds a lounge at price 30 with one item in it, which serves as the seat of guests placed there
// by hand.
class LoungeTest : public AreaStayTest
{
public:
    RoomArea* lounge = nullptr;
    Item* seat = nullptr;
    void SetUp() override
    {
        AreaStayTest::SetUp();
        lounge = &kind_area(32, 6, 6, 14, 14, 30);
        // Its only position is not one to sit on.
        seat = item(43, 397, 10, 10, lounge);
    }
    // Seated on the lounge's seat in step 6, the stay just begun.
    UnitGuest& seated(int32_t cx = 8, int32_t cy = 8)
    {
        UnitGuest& g = guest(cx, cy);
        act(g, ACT_LOUNGE_STAY, 6, room->number);
        g.set_target_item(seat->number);
        // Hand 2 holding the target item is what makes the guest count as seated.
        g.hands[2].item = seat->number;
        // The time limit of the whole stay counts from start_ms, apart from the limits of a single
        // step.
        g.action.start_ms = game_sys.total_game_time;
        return g;
    }
};

TEST_F(LoungeTest, AfterAnyPastimeButThePauseThePauseFollowsFor5000To8000Ms)
{
    UnitGuest& g = seated();
    g.lounge_choice = 5;
    tick(g);
    EXPECT_EQ(g.lounge_choice, 1);
    const uint32_t began = g.lounge_pause_ms;
    EXPECT_EQ(began, game_sys.total_game_time);
    // One ms short of the shortest pause, so whatever length was drawn, it cannot be over.
    pass(4999);
    tick(g);
    EXPECT_EQ(g.lounge_choice, 1);
    EXPECT_EQ(g.lounge_pause_ms, began) << "still pausing";
    // 4999 + 3002 = 8001 ms, just past the longest pause.
    pass(3002);
    // The next draw may be the pause again. It then has a new start time, so either a new choice
    // or a new start shows that the first pause ended.
    for (int i = 0; i < 20 && g.lounge_choice == 1 && g.lounge_pause_ms == began; ++i)
        tick(g);
    EXPECT_TRUE(g.lounge_choice != 1 || g.lounge_pause_ms != began) << "the pause is over";
    g.hands[2].item = 0;
}

TEST_F(LoungeTest, StandingUpPaysAndRunningOutOfTimeDoesNot)
{
    UnitGuest& up = seated();
    // An empty hand means the guest has stood up. The next tick moves it to step 9, and the one
    // after bills it.
    up.hands[2].item = 0;
    const int32_t before = up.money;
    tick(up);
    EXPECT_EQ(up.action.step, 9);
    tick(up);
    EXPECT_EQ(up.money - before, 30);
    EXPECT_EQ(up.action.step, 10);

    UnitGuest& late = seated(9, 9);
    // The stay began 400001 ms ago, past its limit of 400000. The guest goes straight to step 10,
    // skipping step 9, where the bill is made.
    late.action.start_ms = game_sys.total_game_time - 400001;
    const int32_t kept = late.money;
    tick(late);
    EXPECT_EQ(late.action.step, 10);
    tick(late);
    EXPECT_EQ(late.money, kept);
    late.hands[2].item = 0;
}

TEST_F(LoungeTest, AMemberTakesASeatOfItsLeadersGroupOnlyOnceTheLeaderReachedStep5)
{
    // These offer positions of type 2, unlike the fixture's own seat with type 1, so a guest can
    // sit on them.
    Item* first = item(43, 397, 10, 11, lounge, 1, 2);
    Item* other = item(43, 397, 11, 11, lounge, 1, 2);
    unit_test::into_item_set({first, other});
    UnitGuest& lead = guest(8, 8);
    UnitGuest& m = guest(9, 9);
    make_test_party(lead, {&m});
    // At step 3 the leader has a target but has not settled on its seat, so the member only counts
    // a try.
    act(lead, ACT_LOUNGE_STAY, 3, room->number);
    lead.set_target_item(first->number);
    act(m, ACT_LOUNGE_STAY, 5, room->number);
    tick(m);
    EXPECT_EQ(m.action.step, 5);
    EXPECT_EQ(m.target_item, 0);
    EXPECT_EQ(m.action.tries, 1);
    lead.action.step = 5;
    tick(m);
    EXPECT_EQ(m.action.step, 6);
    EXPECT_NE(m.target_item, 0);
    // Which seat of the group the member gets is left open; it must belong to the same set as the
    // leader's.
    EXPECT_EQ(item_array.get(m.target_item)->item_set, first->item_set);
}

TEST_F(LoungeTest, SeatTriesAre4ForALeaderOrASingleGuestAnd50ForAMember)
{
    // No seating group of class 111 stands in the lounge.
    UnitGuest& single = guest(8, 8);
    act(single, ACT_LOUNGE_STAY, 5, room->number);
    int32_t ticks = 0;
    // The cap of 60 lies above both limits and keeps a guest that never gives up from hanging the
    // test.
    while (single.action.step == 5 && ticks < 60) {
        tick(single);
        ++ticks;
    }
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(single.action.step, 10);

    UnitGuest& lead = guest(9, 9);
    UnitGuest& m = guest(10, 10);
    make_test_party(lead, {&m});
    // The leader is past step 5, so the member is really searching for a seat and not waiting for
    // its leader.
    act(lead, ACT_LOUNGE_STAY, 6, room->number);
    act(m, ACT_LOUNGE_STAY, 5, room->number);
    ticks = 0;
    while (m.action.step == 5 && ticks < 60) {
        tick(m);
        ++ticks;
    }
    // The member gives up on the tick after its 50 tries, the 51st, while the single guest is
    // already through on its 4th.
    EXPECT_EQ(ticks, 51);
    EXPECT_EQ(m.action.step, 10);
}

TEST_F(LoungeTest, TelevisionIsWatched60000To120000MsWhateverTheValue)
{
    Item* tv = item(50, 61, 12, 12, lounge);
    UnitGuest& g = guest(8, 8);
    act(g, ACT_LOUNGE_STAY, 6, room->number);
    // At 2500 ms a minute, 15 minutes would be over after 37500 ms, well before the check at
    // 60000.
    ASSERT_EQ(g.start_action(ACT_LOUNGE_WATCH_TV, tv->number, 15), 1);
    tick(g);
    tick(g);
    EXPECT_EQ(g.action.step, 4);
    tick(g);
    pass(60000);
    tick(g);
    EXPECT_EQ(g.action.kind, ACT_LOUNGE_WATCH_TV) << "15 minutes do not end it";
    // 120001 ms in all, past the longest time that can be drawn.
    pass(60001);
    for (int i = 0; i < 5 && g.action.kind == ACT_LOUNGE_WATCH_TV; ++i)
        tick(g);
    EXPECT_EQ(g.action.kind, ACT_LOUNGE_STAY);
    EXPECT_EQ(g.action.step, 9) << "the watching reported done";
}

TEST_F(LoungeTest, AReadTakesTheBookSeatedReadsAndPutsItBackAtItsSecondPosition)
{
    Item* book = item(23, 95, 12, 12, lounge, 2);
    UnitGuest& g = seated();
    // The book is asked for by its type, 95, and found in the lounge; the seated guest sends for
    // it without giving up its seat.
    ASSERT_EQ(g.start_action(ACT_LOUNGE_READ, 95, 5), 1);
    std::vector<std::pair<int32_t, int32_t>> uses;
    // The time stands still in this loop, so the read gets through its steps by ticks alone.
    for (int t = 0; t < 10 && g.action.kind == ACT_LOUNGE_READ; ++t) {
        g.order_queue->destroy();
        g.activity_step();
        if (ordered(g).first == book->number)
            uses.push_back(ordered(g));
    }
    // Exactly two uses in this order: position 1 takes the book, position 2 puts it back.
    EXPECT_EQ(uses,
              (std::vector<std::pair<int32_t, int32_t>>{{book->number, 1}, {book->number, 2}}));
    EXPECT_EQ(g.action.kind, ACT_LOUNGE_STAY);
    EXPECT_EQ(g.action.step, 9) << "a read ends the stay with its bill";
    g.hands[2].item = 0;
}

} // namespace
