// The activities away from the guest's room: the shared opening and closing
// steps, the facility stay's one weighted draw and its second pass, the
// facility uses with their desk, changing and hourly charge, the service
// rooms' extra use and single bill, the attraction's line and the wait for
// the party, and the stroll with its scores, heap and hook.
#include "OpinionTypes.h"
#include "PastimeObserver.h"
#include "UnitHandFixture.h"

#include "activities/AwaySteps.h"
#include "activities/GuestActivityTable.h"
#include "activities/Stroll.h"
#include "firms/FirmTables.h"
#include "firms/Opinion.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "ilib/Angle8.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"
#include "support/SharedRandomDraw.h"
#include "support/StrollReference.h"
#include "support/TestFirm.h"
#include "support/TestParty.h"
#include "support/TestRandom.h"
#include "tables/ObjectRes.h"
#include "tables/TaskRes.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace {

using unit_test::HandTest;

using pastime_observer::observer;

struct GroupRow
{
    int32_t kind, weight, lo, hi;
};

class AwayTest : public HandTest
{
public:
    std::vector<OpinionRecord> opinion_types = opinion_test::complaint_types();

    void SetUp() override
    {
        HandTest::SetUp();
        opinion_res.records = reinterpret_cast<uint8_t*>(opinion_types.data());
        opinion_res.count = Opinion::type_count;
        task_res.loaded = 1;
        for (int32_t n = 1; n <= activity_numbers; ++n)
            reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0))->max_uses = 9999;
    }
    void TearDown() override
    {
        OpinionList::clear();
        opinion_res.records = nullptr;
        opinion_res.count = 0;
        task_res.unload();
        clear_test_firm_rows();
        HandTest::TearDown();
    }
    // Task group 2 holds these rows, in order.
    static void group2(std::initializer_list<GroupRow> rows)
    {
        TaskGroup& g = task_res.summary[1];
        g = {};
        for (const GroupRow& r : rows) {
            TaskRow* row = task_res.row(r.kind);
            row->weight = r.weight;
            row->min_duration = r.lo;
            row->max_duration = r.hi;
            row->group = 2;
            g.rows[g.count++] = r.kind;
            g.weight_sum += r.weight;
        }
    }
    Room& room_of(int32_t code, int32_t x1 = 4, int32_t y1 = 4, int32_t x2 = 20, int32_t y2 = 20)
    {
        Room& r = add_room(x1, y1, x2, y2, code);
        Layout* l = layout_list.get(layout_list.add_new(code, 0));
        l->firm = firm->number;
        r.layout = l->number;
        return r;
    }
    // An area of the kind with its own layout area of that price.
    RoomArea& area_of(Room& r, int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t price = 0)
    {
        const int32_t la = layout_area_list.add_new();
        LayoutArea* a = layout_area_list.get(la);
        a->kind = kind;
        a->layout = r.layout;
        a->price = price;
        return add_area(r, la, x1, y1, x2, y2, kind);
    }
    UnitGuest& guest(int32_t cx = 8, int32_t cy = 8)
    {
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
        g.firm = firm->number;
        return g;
    }
    Item* item(Room* r, int32_t class_id, int32_t type_id, int32_t x, int32_t y,
               std::vector<ItemInteract> spots, int32_t layout_area = 0)
    {
        Item* it = make<Item>(add_def(class_id, type_id, std::move(spots)), at(x), at(y));
        it->set_rect_fields(x, y, x, y);
        floor->items->add(&it->number);
        if (r) {
            it->room = r->number;
            it->room_area = layout_area;
            add_test_room_item(*r, it->number);
        }
        return it;
    }
    static std::vector<ItemInteract> spots(int32_t n, int32_t group = 1)
    {
        std::vector<ItemInteract> v;
        for (int32_t k = 1; k <= n; ++k)
            v.push_back(position(1, group, 16, -16, 48, 16));
        return v;
    }
    static void start(UnitGuest& g, int32_t kind, int32_t target = 0, int32_t value = 0)
    {
        pastime_observer::start(g, kind, target, value);
    }
    static int32_t told(const UnitGuest& g) { return pastime_observer::told(g); }
    static void tick(UnitGuest& g)
    {
        g.order_queue->destroy();
        g.order_queue->current = {};
        g.activity_step();
    }
    static int32_t opinions_of(const UnitGuest& g) { return g.opinions ? g.opinions->count() : 0; }
    // One crowding for many targets against the crowding of each alone.
    void crowding_of_many_targets();
    // The last order given: queued, else current.
    static const Order* last_order(const Unit& u)
    {
        if (const int32_t n = u.order_queue->count())
            return u.order_queue->get(n);
        return u.order_queue->current.type != 0 ? &u.order_queue->current : nullptr;
    }
    static uint32_t draw_for(int32_t n, int32_t v) { return (uint32_t(v) * 32768u + n - 1) / n; }
    // The steps a run of ticks took, until the activity is no longer current.
    static std::vector<int32_t> run(UnitGuest& g, int32_t kind, uint32_t ms = 1000)
    {
        std::vector<int32_t> steps;
        for (int t = 0; t < 200 && g.action.kind == kind; ++t) {
            if (steps.empty() || steps.back() != g.action.step)
                steps.push_back(g.action.step);
            tick(g);
            game_sys.total_game_time += ms;
        }
        return steps;
    }
};

// ---- the shared steps and the facility visits

TEST_F(AwayTest, AVisitWithoutATargetByAGuestWithoutAFirmWaitsAnHourAndEnds)
{
    for (int32_t kind : {ACT_VISIT_ROOM_FACILITY, ACT_VISIT_FLOOR_FACILITY}) {
        SCOPED_TRACE(kind);
        UnitGuest& g = guest();
        g.firm = 0;
        start(g, kind, 0, 0);
        int32_t value = -1;
        std::vector<int32_t> steps;
        for (int t = 0; t < 10 && g.action.kind == kind; ++t) {
            steps.push_back(g.action.step);
            if (g.action.step == 40)
                value = g.action.value;
            tick(g);
        }
        EXPECT_EQ(steps, (std::vector<int32_t>{1, 39, 40}));
        EXPECT_GE(value, 60);
        EXPECT_LE(value, 90);
        EXPECT_EQ(told(g), 1);
    }
}

TEST_F(AwayTest, TheClosingSetsTheLeaveRequestWheneverTheCustomerWaits)
{
    for (bool waits : {false, true}) {
        for (int32_t kind : {ACT_VISIT_ROOM_FACILITY, ACT_SERVICE_ROOM_99, ACT_STROLL}) {
            SCOPED_TRACE(testing::Message() << waits << " " << kind);
            UnitGuest& g = guest();
            Customer* c = town_customer(1, give_test_customer(g));
            c->visiting = waits ? 1 : 0;
            c->visit_taken = 0;
            start(g, kind, 0, 0);
            g.action.step = 40;
            tick(g);
            if (waits) {
                // Out into the town first; its end comes back to step 40.
                EXPECT_EQ(g.action.kind, ACT_GO_TO_FIRM);
                EXPECT_EQ(g.action.target, 0);
                g.finish_action(0);
            }
            EXPECT_EQ(g.action.kind, observer);
            EXPECT_EQ(g.block.hold, waits ? 1 : 0);
            clear_town_customers();
        }
    }
}

TEST_F(AwayTest, TheStrollsClosingSendsTheWholePartyHome)
{
    UnitGuest& lead = guest();
    UnitGuest& a = guest(10, 10);
    UnitGuest& b = guest(12, 10);
    make_test_party(lead, {&a, &b});
    Customer* c = lead.get_customer();
    c->visiting = 1;
    start(lead, ACT_STROLL, floor->number, 10);
    lead.action.step = 40;
    tick(lead);
    EXPECT_EQ(lead.action.kind, ACT_GO_TO_FIRM);
    EXPECT_EQ(a.action.kind, ACT_GO_TO_FIRM);
    EXPECT_EQ(b.action.kind, ACT_GO_TO_FIRM);
}

// ---- the facility stay

TEST_F(AwayTest, AMaleNeverStartsTheKind22UseAndSitsInstead)
{
    Room& r = room_of(5);
    area_of(r, 22, 6, 6, 8, 8);
    area_of(r, 23, 10, 10, 12, 12);
    // A seat with a sitting position (interaction type 2).
    Item* seat = item(&r, 43, 500, 16, 16, {position(2, 1, 16, -16, 48, 16)});
    group2({{ACT_FACILITY_USE_22, 10, 5, 5}, {ACT_FACILITY_USE_23, 0, 5, 5}});
    UnitGuest& g = guest(14, 14);
    ASSERT_EQ(g.gender(), 'M');
    start(g, ACT_FACILITY_STAY, 0, 30);
    tick(g);
    EXPECT_EQ(g.action.kind, ACT_FACILITY_STAY);
    EXPECT_EQ(g.action.step, 1);
    const Order* o = last_order(g);
    ASSERT_NE(o, nullptr) << "it sits down";
    EXPECT_EQ(int32_t(o->p[0]), seat->number);
    EXPECT_EQ(opinions_of(g), 0) << "the second pass records nothing";

    // A woman draws it and goes.
    UnitGuest& w = guest(14, 15);
    town_customer(1, give_test_customer(w))->sex = 'F';
    start(w, ACT_FACILITY_STAY, 0, 30);
    tick(w);
    EXPECT_EQ(w.action.kind, ACT_FACILITY_USE_22);
    EXPECT_EQ(w.action.target, r.number);
    EXPECT_EQ(w.action.value, 5);
}

TEST_F(AwayTest, AFailedDrawWithNoOtherOptionGoesToTheEndRecordingOnlyTheDrawsOpinion)
{
    // Area kinds 22 and 23 may be in any room, and a guest's wish for
    // either has a text: the drawn one's missing area is an opinion.
    std::vector<RoomRow> rooms(23);
    for (size_t k = 0; k < rooms.size(); ++k) {
        rooms[k] = RoomRow{};
        rooms[k].head.number = static_cast<uint16_t>(k + 1);
        rooms[k].parent_count = 1;
        rooms[k].parents[0] = RoomRow::parent_any;
    }
    room_res.records = reinterpret_cast<uint8_t*>(rooms.data());
    room_res.count = static_cast<int32_t>(rooms.size());
    std::vector<OpinionNRecord> texts(2);
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i] = OpinionNRecord{};
        texts[i].head.number = static_cast<uint16_t>(i + 1);
        texts[i].type = 11, texts[i].place = 5, texts[i].room_type = 22 + static_cast<int32_t>(i);
        std::snprintf(texts[i].text, sizeof texts[i].text, "no %%2s");
    }
    opinion_n_res.records = reinterpret_cast<uint8_t*>(texts.data());
    opinion_n_res.count = static_cast<int32_t>(texts.size());
    room_of(5);
    group2({{ACT_FACILITY_USE_22, 10, 5, 5}, {ACT_FACILITY_USE_23, 10, 5, 5}});
    for (int32_t round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        OpinionList::clear();
        UnitGuest& w = guest(14, 14);
        town_customer(1, give_test_customer(w))->sex = 'F';
        start(w, ACT_FACILITY_STAY, 0, 30);
        tick(w);
        EXPECT_EQ(w.action.kind, ACT_FACILITY_STAY);
        EXPECT_EQ(w.action.step, 2);
        ASSERT_EQ(opinions_of(w), 1) << "the drawn row's, none of the second pass";
        const Opinion* o = w.linked_record(1);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->type, 11);
        EXPECT_TRUE(o->code == 22 || o->code == 23) << o->code;
    }
    opinion_n_res.records = nullptr, opinion_n_res.count = 0;
    room_res.records = nullptr, room_res.count = 0;
}

TEST_F(AwayTest, AnEmptyGroupGoesStraightToTheEnd)
{
    add_room(4, 4, 20, 20, 5);
    group2({});
    UnitGuest& g = guest();
    start(g, ACT_FACILITY_STAY, 0, 30);
    tick(g);
    EXPECT_EQ(g.action.kind, ACT_FACILITY_STAY);
    EXPECT_EQ(g.action.step, 2);
    tick(g);
    EXPECT_EQ(told(g), 1) << "no outfit to change back into";
}

TEST_F(AwayTest, AFinishedUseKeepsTheStayUntilItsMinutesThenTheGuestChangesBack)
{
    UnitGuest& g = guest();
    start(g, ACT_FACILITY_STAY, 0, 2);
    g.action.start_ms = game_sys.total_game_time;
    g.action.tries = 3;
    activity_facility_stay_finish(g, 1);
    EXPECT_EQ(g.action.step, 1);
    EXPECT_EQ(g.action.tries, 3) << "the count goes on";
    activity_facility_stay_finish(g, 0);
    EXPECT_EQ(g.action.step, 1);
    game_sys.total_game_time += 5001;
    activity_facility_stay_finish(g, 1);
    EXPECT_EQ(g.action.step, 2);
    // With an outfit it changes back before the stay ends.
    Customer* c = town_customer(1, give_test_customer(g));
    c->visit_purpose = 9;
    ASSERT_EQ(g.outfit_kind(), 2);
    tick(g);
    EXPECT_EQ(g.action.kind, ACT_CHANGE_CLOTHES);
    EXPECT_EQ(g.action.target, 2);
}

// ---- the facility uses

// A price level of exactly 1 for the area's kind gives way to the level of
// the services (kind 5); any other level is kept. A granted wish sets the
// level of its room kind: 40 % for the services, 70 % for the area's kind.
TEST_F(AwayTest, AFullPriceForTheAreaTakesTheServicesLevel)
{
    std::vector<PlainRecord<177>> wishes(2);
    const int32_t rows[2][3] = {{5, 3, 40}, {22, 3, 70}};
    for (size_t i = 0; i < 2; ++i) {
        auto* b = reinterpret_cast<uint8_t*>(&wishes[i]);
        std::memset(b, 0, sizeof wishes[i]);
        std::memcpy(b + 165, &rows[i][0], 4);
        std::memcpy(b + 169, &rows[i][1], 4);
        std::memcpy(b + 173, &rows[i][2], 4);
    }
    s_opinion_res.records = reinterpret_cast<uint8_t*>(wishes.data());
    s_opinion_res.count = 2;
    const struct
    {
        int32_t wish, paid;
    } cases[] = {{0, 40}, {1, 16}, {2, 28}};
    Room& r = room_of(5);
    area_of(r, 22, 6, 6, 10, 10, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wish);
        UnitGuest& g = guest();
        give_test_customer(g);
        g.block.wish = c.wish;
        g.block.wish_state = 1;
        start(g, ACT_FACILITY_USE_22, r.number, 10);
        g.action.step = 20;
        g.action.start_minute = 570;
        const int32_t before = g.money;
        tick(g);
        EXPECT_EQ(g.money - before, c.paid);
        EXPECT_EQ(g.action.step, 21);
    }
    s_opinion_res.records = nullptr;
    s_opinion_res.count = 0;
}

TEST_F(AwayTest, AClass5FirmRidesToLevel1AndUsesADeskOnTheFloorOthersUseTheRoomsDesk)
{
    Room& r = room_of(5);
    Item* floor_desk = item(nullptr, 40, 501, 25, 25, spots(1));
    Item* room_desk = item(&r, 40, 501, 6, 6, spots(1));
    for (bool class5 : {true, false}) {
        SCOPED_TRACE(class5);
        set_test_firm_type(*firm, 1, class5 ? 5 : 0);
        UnitGuest& g = guest();
        start(g, ACT_FACILITY_USE_22, r.number, 10);
        g.action.step = 2;
        tick(g);
        EXPECT_EQ(g.action.kind, class5 ? ACT_USE_LIFT : ACT_FACILITY_USE_22);
        if (class5) {
            EXPECT_EQ(g.action.target, 1);
            g.finish_action(1);
        }
        EXPECT_EQ(g.action.step, 3) << "in the room, or any room of a class-5 firm";
        // Ten tries find both desks on the floor, only one in the room.
        std::set<int32_t> used;
        for (int i = 0; i < 10; ++i) {
            g.action.step = 3;
            tick(g);
            const Order* o = last_order(g);
            ASSERT_NE(o, nullptr);
            used.insert(int32_t(o->p[0]));
        }
        if (class5)
            EXPECT_TRUE(used.count(floor_desk->number));
        else
            EXPECT_EQ(used, (std::set<int32_t>{room_desk->number}));
        clear_test_firm_rows();
    }
}

TEST_F(AwayTest, WithoutADeskTheUseEndsAtOnceWithZero)
{
    Room& r = room_of(5);
    UnitGuest& g = guest();
    start(g, ACT_FACILITY_USE_23, r.number, 10);
    g.action.step = 3;
    tick(g);
    EXPECT_EQ(told(g), 0);
    // Clothes row 3 skips the desk.
    UnitGuest& h = guest();
    h.clothes_row = 3;
    start(h, ACT_FACILITY_USE_23, r.number, 10);
    h.action.step = 3;
    tick(h);
    EXPECT_EQ(h.action.kind, ACT_FACILITY_USE_23);
    EXPECT_EQ(h.action.step, 4);
}

TEST_F(AwayTest, ChangingGivesUpAfterTenTries)
{
    Room& r = room_of(5);
    area_of(r, 22, 14, 14, 18, 18);
    UnitGuest& g = guest();
    start(g, ACT_FACILITY_USE_22, r.number, 10);
    g.action.step = 4;
    for (int i = 1; i <= 10; ++i) {
        tick(g);
        ASSERT_EQ(g.action.step, 4) << i;
        EXPECT_EQ(g.action.tries, i);
        EXPECT_NE(last_order(g), nullptr) << "it walks into the area";
    }
    tick(g);
    EXPECT_EQ(g.action.step, 21);
}

TEST_F(AwayTest, TheChargeCountsHoursRoundedAtLeastOne)
{
    const struct
    {
        int32_t minutes, hours;
    } cases[] = {{0, 1}, {29, 1}, {89, 1}, {90, 2}, {149, 2}, {150, 3}};
    Room& r = room_of(5);
    area_of(r, 22, 6, 6, 10, 10, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        UnitGuest& g = guest();
        start(g, ACT_FACILITY_USE_22, r.number, 10);
        g.action.step = 20;
        g.action.start_minute = static_cast<uint16_t>(600 - c.minutes);
        const int32_t before = g.money;
        tick(g);
        EXPECT_EQ(g.money - before, 40 * c.hours);
        EXPECT_EQ(g.action.step, 21);
    }
    EXPECT_EQ(int32_t(layout_area_list.get(r.get_area(1)->layout_area)->daily_uses[0]), 6);
    // Outside an area of its kind nothing is charged.
    UnitGuest& away = guest(15, 15);
    start(away, ACT_FACILITY_USE_22, r.number, 10);
    away.action.step = 20;
    const int32_t kept = away.money;
    tick(away);
    EXPECT_EQ(away.money, kept);
    EXPECT_EQ(away.action.step, 21);
}

TEST_F(AwayTest, TheFamilysTransitions)
{
    const struct
    {
        int32_t kind, step, result, minutes, next;
    } cases[] = {
        {ACT_FACILITY_USE_22, 11, 0, 0, 21},       {ACT_FACILITY_USE_22, 11, 1, 0, 20},
        {ACT_FACILITY_USE_22, 3, 0, 0, 21},        {ACT_FACILITY_USE_22, 4, 0, 0, 21},
        {ACT_FACILITY_USE_22, 20, 0, 0, 21},       {ACT_FACILITY_CIRCUIT_24, 11, 3, 0, 14},
        {ACT_FACILITY_CIRCUIT_24, 11, 2, 0, 13},   {ACT_FACILITY_CIRCUIT_24, 11, 1, 0, 12},
        {ACT_FACILITY_CIRCUIT_24, 11, 0, 0, 21},   {ACT_FACILITY_CIRCUIT_24, 12, 0, 0, 21},
        {ACT_FACILITY_CIRCUIT_24, 12, 1, 50, 11},  {ACT_FACILITY_CIRCUIT_24, 13, 1, 51, 20},
        {ACT_FACILITY_CIRCUIT_24, 14, 1, 61, 20},  {ACT_FACILITY_ALTERNATE_25, 11, 0, 0, 12},
        {ACT_FACILITY_ALTERNATE_25, 13, 0, 0, 14}, {ACT_FACILITY_ALTERNATE_25, 14, 1, 0, 20},
        {ACT_FACILITY_ALTERNATE_25, 12, 0, 0, 21},
    };
    UnitGuest& g = guest();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.step << " " << c.result);
        g.end_all_actions();
        start(g, c.kind, 1, 60);
        g.action.step = c.step;
        g.action.start_minute = static_cast<uint16_t>(600 - c.minutes);
        g.activity_finish(c.result);
        EXPECT_EQ(g.action.step, c.next);
    }
}

TEST_F(AwayTest, TheSexAreaUsesType171ForWomenAndEitherForMen)
{
    for (int32_t draw : {0, 49, 50, 99}) {
        UnitGuest& w = guest();
        town_customer(1, give_test_customer(w))->sex = 'F';
        start(w, ACT_FACILITY_SEX_AREA, 1, 10);
        w.action.step = 2;
        seed_next_draw(draw_for(100, draw));
        tick(w);
        EXPECT_EQ(w.action.step, 3);
        UnitGuest& m = guest();
        start(m, ACT_FACILITY_SEX_AREA, 1, 10);
        m.action.step = 2;
        seed_next_draw(draw_for(100, draw));
        tick(m);
        EXPECT_EQ(m.action.step, draw > 49 ? 4 : 3) << draw;
    }
}

// ---- the service rooms

TEST_F(AwayTest, TheExtraUseComesByThePriceValue)
{
    const struct
    {
        int32_t price, draw;
        bool extra;
    } cases[] = {{70, 0, false}, {70, 1, true}, {70, 99, true}, {0, 35, false}, {0, 36, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " " << c.draw);
        free_test_rooms();
        Room& r = room_of(11);
        layout_list.get(r.layout)->price = c.price;
        UnitGuest& g = guest();
        start(g, ACT_SERVICE_ROOM_100, r.number, 10);
        g.action.step = 20;
        seed_next_draw(draw_for(100, c.draw));
        tick(g);
        if (c.extra) {
            // No class-10 item: the failed use and then the charge end it.
            EXPECT_EQ(g.action.kind, observer);
            EXPECT_EQ(int32_t(layout_list.get(r.layout)->daily_uses[0]), 1);
        } else {
            EXPECT_EQ(g.action.step, 21);
            EXPECT_EQ(int32_t(layout_list.get(r.layout)->daily_uses[0]), 0);
        }
    }
}

TEST_F(AwayTest, TheChargeCountsTwoUsesWhenTheDrawIsAtMostThePriceValueAndPaysOnce)
{
    const struct
    {
        int32_t price, draw, uses;
    } cases[] = {{0, 0, 2}, {0, 1, 1}, {50, 50, 2}, {50, 51, 1}, {100, 99, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " " << c.draw);
        free_test_rooms();
        Room& r = room_of(12);
        layout_list.get(r.layout)->price = c.price;
        UnitGuest& g = guest();
        start(g, ACT_SERVICE_ROOM_100, r.number, 10);
        g.action.step = 21;
        const int32_t before = g.money;
        seed_next_draw(draw_for(100, c.draw));
        tick(g);
        EXPECT_EQ(g.action.step, 40);
        // The same draws again: the use count's, then the charge's.
        seed_next_draw(draw_for(100, c.draw));
        misc.random(100);
        EXPECT_EQ(g.money - before, dynamic_cast<RoomKind11&>(r).charge(c.uses));
        EXPECT_EQ(int32_t(layout_list.get(r.layout)->daily_uses[0]), 1);
    }
}

TEST_F(AwayTest, ServiceUsesRepeatForTheirTime)
{
    Room& r = room_of(11);
    item(&r, 99, 502, 10, 10, spots(1));
    item(&r, 100, 503, 12, 12, spots(1));
    const struct
    {
        int32_t kind, value;
        uint32_t ms; // the first tick at which the uses are over
    } cases[] = {{ACT_SERVICE_ROOM_99, 10, 2000}, {ACT_SERVICE_ROOM_100, 10, 7000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        UnitGuest& g = guest();
        start(g, c.kind, r.number, c.value);
        g.action.step = 11;
        int32_t uses = 0;
        uint32_t t0 = game_sys.total_game_time;
        while (g.action.step == 11 && uses < 100) {
            tick(g);
            ++uses;
            if (g.action.step == 11)
                game_sys.total_game_time += 500;
        }
        EXPECT_EQ(g.action.step, 20);
        EXPECT_EQ(game_sys.total_game_time - t0, c.ms);
        EXPECT_GE(uses, 2);
    }
}

TEST_F(AwayTest, TheFloorItemIsUsedForTheMinutes)
{
    Item* it = item(nullptr, 3, 306, 20, 20, spots(1));
    UnitGuest& g = guest(25, 25);
    start(g, ACT_USE_FLOOR_ITEM, floor->number, 12);
    g.action.step = 20;
    tick(g);
    const Order* o = last_order(g);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(int32_t(o->p[0]), it->number);
    EXPECT_EQ(int32_t(o->p[5]), 30000) << "12 minutes";
    EXPECT_EQ(g.action.step, 40);
}

// ---- the attraction's line

TEST_F(AwayTest, AloneTheGuestPassesTheWaitAtOnceAndWithOthersWaitsForThem)
{
    UnitGuest& g = guest();
    start(g, ACT_QUEUE_AT_FLOOR_ITEM, floor->number, 0);
    g.action.step = 24;
    g.action.start_ms = game_sys.total_game_time;
    tick(g);
    EXPECT_EQ(g.action.step, 40);

    UnitGuest& lead = guest();
    UnitGuest& a = guest(10, 10);
    UnitGuest& b = guest(12, 10);
    make_test_party(lead, {&a, &b});
    for (UnitGuest* m : {&a, &b}) {
        m->start_action(ACT_QUEUE_AT_FLOOR_ITEM, floor->number, 0);
        m->action.step = 21;
    }
    start(lead, ACT_QUEUE_AT_FLOOR_ITEM, floor->number, 0);
    lead.action.step = 24;
    lead.action.start_ms = game_sys.total_game_time;
    tick(lead);
    EXPECT_EQ(lead.action.step, 24);
    a.action.step = 24;
    tick(lead);
    EXPECT_EQ(lead.action.step, 24) << "one is still riding";
    b.action.step = 24;
    tick(lead);
    EXPECT_EQ(lead.action.step, 40);

    // At most (2 + 1) x 120 s after stepping aside.
    lead.action.step = 24;
    a.action.step = 22;
    b.action.step = 22;
    lead.action.start_ms = game_sys.total_game_time;
    game_sys.total_game_time += 360000;
    tick(lead);
    EXPECT_EQ(lead.action.step, 24);
    game_sys.total_game_time += 1;
    tick(lead);
    EXPECT_EQ(lead.action.step, 40);
}

TEST_F(AwayTest, GivingUpInTheLineEndsWithoutTheRide)
{
    Item* ride = item(nullptr, 3, 314, 20, 20, spots(1));
    UnitGuest& g = guest();
    start(g, ACT_QUEUE_AT_FLOOR_ITEM, floor->number, 0);
    g.action.step = 21;
    tick(g);
    ASSERT_EQ(g.action.step, 22);
    EXPECT_EQ(g.used_item, ride->number);
    const Order* o = last_order(g);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->type, uint32_t(ORDER_JOIN_QUEUE));
    g.order_queue->destroy();
    g.order_queue->completed = 0;
    g.activity_step();
    EXPECT_EQ(g.action.step, 40);
    EXPECT_EQ(g.order_queue->count(), 0) << "no ride ordered";
}

TEST_F(AwayTest, SteppingAsideTakesACellBehindAndBesideTurnedByTheFacing)
{
    UnitGuest& g = guest(16, 16);
    for (float facing : {0.0f, quarter}) {
        for (int i = 0; i < 60; ++i) {
            g.angle1 = facing;
            g.end_all_actions();
            start(g, ACT_QUEUE_AT_FLOOR_ITEM, floor->number, 0);
            g.action.step = 23;
            tick(g);
            ASSERT_EQ(g.action.step, 24);
            const Order* o = last_order(g);
            ASSERT_NE(o, nullptr);
            int32_t x = 0, y = 0;
            floor->world_to_grid(float(o->p[0]), float(o->p[1]), x, y);
            // Turned back by the facing: a along it, b across. Turned, the
            // truncation may take a cell off: sin and cos of a float quarter
            // are not exactly 1 and 0.
            const int32_t a = facing == 0.0f ? x - 16 : y - 16;
            const int32_t b = facing == 0.0f ? y - 16 : 16 - x;
            const int32_t slack = facing == 0.0f ? 0 : 1;
            EXPECT_TRUE(a >= -3 - slack && a <= 0) << a;
            EXPECT_TRUE((b >= -7 && b <= -4 + slack) || (b >= 4 - slack && b <= 7)) << b;
        }
    }
}

// ---- the stroll

TEST_F(AwayTest, TheAheadScore)
{
    const float deg = 0.017453292f;
    const struct
    {
        int32_t dx, dy;
        float angle, score;
    } cases[] = {{20, 0, 0, 1.0f},          {8, 0, 0, 0.5f},          {64, 0, 0, 0.5f},
                 {0, 20, 90 * deg, 1.0f},   {20, 0, 135 * deg, 0.5f}, {20, 0, 180 * deg, 0.0f},
                 {20, 0, -135 * deg, 0.5f}, {0, 0, 0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.angle);
        EXPECT_NEAR(stroll_ahead_score(c.dx, c.dy, c.angle), c.score, 1e-4f);
    }
    // Off by less than 180 degrees the score stays above 0.
    EXPECT_GT(stroll_ahead_score(20, 0, 170 * deg), 0.0f);
    // Near offsets and far ones score as the length and the way say, over
    // every facing of a turn and from both ends of the offsets kept.
    for (int32_t dy = -70; dy <= 70; ++dy)
        for (int32_t dx = -70; dx <= 70; ++dx) {
            const float angle = static_cast<float>((dx * 7 + dy * 13) % 360) * deg;
            const int32_t d = Misc::int_length(dx, dy);
            float want = d < 16   ? static_cast<float>(d) / 16.0f
                         : d > 32 ? 32.0f / static_cast<float>(d)
                                  : 1.0f;
            Angle8 facing, way;
            facing.from_radians(angle);
            way.from_vector(static_cast<float>(dx), static_cast<float>(dy));
            const float off = Angle8(facing.distance(way)).to_degrees();
            if (off > 90.0f)
                want = want * (180.0f - off) / 90.0f;
            ASSERT_EQ(stroll_ahead_score(dx, dy, angle), want) << dx << "," << dy;
        }
}

TEST_F(AwayTest, TheCrossingScore)
{
    const struct
    {
        int32_t a, b, c, d, e, f, g, h;
        float score;
    } cases[] = {
        // Crossing at (10, 10): both arrive 10 units on.
        {0, 10, 20, 10, 10, 0, 10, 20, 1.0f},
        {0, 10, 20, 10, 10, 2, 10, 20, 1.0f}, // 2 apart
        {0, 10, 20, 10, 10, 3, 10, 20, 0.5f}, // 3 apart
        {0, 10, 20, 10, 10, 4, 10, 20, 0.0f}, // 4 apart
        {0, 10, 20, 10, 30, 0, 30, 20, 0.0f}, // disjoint in x
        {0, 0, 5, 5, 10, 20, 20, 30, 0.0f},   // disjoint in both
        {0, 0, 10, 0, 10, 0, 0, 0, 1.0f},     // collinear, opposite ways
        {0, 0, 10, 0, 2, 0, 12, 0, 0.0f},     // collinear, the same way
        // Cells of a damaged save: both 2e9 from where they cross.
        {-2000000000, 0, 2000000000, 0, 0, -2000000000, 0, 2000000000, 1.0f},
        {-2000000000, 0, 2000000000, 0, 0, -1999999990, 0, 2000000000, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.e << " " << c.f << " " << c.g << " " << c.h);
        EXPECT_NEAR(stroll_crossing_score(c.a, c.b, c.c, c.d, c.e, c.f, c.g, c.h, 1), c.score,
                    1e-4f);
    }
}

// The crowding of many targets worked out from legs seen once gives
// stroll_crowding's value exactly: for crossings just at 2 and 4 apart,
// parallel and empty walks, legs and targets of far cells, and seeded
// crowds of walkers round the guest, also after the legs change.
TEST_F(AwayTest, TheCrowdingOfManyTargetsIsThatOfEachAlone)
{
    const int32_t widest = StrollCrowding::vectors;
    for (int32_t v = widest; v >= StrollCrowding::vectors_plain; --v) {
        SCOPED_TRACE(v);
        StrollCrowding::vectors = v;
        crowding_of_many_targets();
    }
    StrollCrowding::vectors = widest;
}

void AwayTest::crowding_of_many_targets()
{
    UnitGuest& g = guest(40, 40);
    const int32_t far = 2000000000;
    std::vector<StrollLeg> legs = {
        {45, 37, 45, 50},                       // meets the walk to (50, 40) 2 apart
        {45, 38, 45, 50},                       // 3 apart
        {45, 39, 45, 50},                       // 4 apart
        {50, 40, 40, 40},                       // along the walk, the other way
        {42, 40, 52, 40},                       // along it, the same way
        {47, 47, 47, 47},                       // standing on its cell
        {far, 40, -far, 41},                    // across the whole floor and beyond
        {39, -far, 41, far}, {120, 40, 30, 40}, // along the walk from 80 cells off
        {70, 71, 70, 20},                       // from 43 cells off to meet the walk to (70, 40)
    };
    const std::vector<std::pair<int32_t, int32_t>> targets = {{50, 40},     {40, 50}, {47, 47},
                                                              {40, 40},     {30, 30}, {far, 40},
                                                              {-far, -far}, {41, 40}, {70, 40}};
    StrollCrowding crowding;
    for (size_t k = 0; k <= legs.size(); ++k) {
        // Each leg alone, then all of them.
        std::vector<StrollLeg> some = k < legs.size() ? std::vector{legs[k]} : legs;
        crowding.set(g, some);
        for (const auto& [tx, ty] : targets)
            EXPECT_EQ(crowding.at(tx, ty), stroll_crowding(g, some, tx, ty))
                << k << " to " << tx << "," << ty;
    }
    crowding.set(g, legs);
    EXPECT_EQ(crowding.at(50, 40), 1.0f);
    for (const size_t k : {size_t{8}, size_t{9}}) {
        crowding.set(g, {legs[k]});
        EXPECT_EQ(crowding.at(k == 8 ? 50 : 70, 40), 1.0f) << "a walker from afar " << k;
    }
    crowding.set(g, {legs[1]});
    EXPECT_EQ(crowding.at(50, 40), 0.5f) << "the legs of the last set only";

    TestRandom rnd(73);
    for (int32_t round = 0; round < 20; ++round) {
        g.set_grid_pos(rnd.range(0, 127), rnd.range(0, 127));
        legs.clear();
        const int32_t count = rnd.range(0, 600);
        for (int32_t n = 0; n < count; ++n)
            legs.push_back(
                {rnd.range(0, 127), rnd.range(0, 127), rnd.range(0, 127), rnd.range(0, 127)});
        if (round % 4 == 3)
            for (StrollLeg& l : legs)
                if (rnd.below(8) == 0)
                    l.x1 = rnd.range(-far, far);
        crowding.set(g, legs);
        int32_t crowded = 0;
        for (int32_t n = 0; n < 100; ++n) {
            const int32_t tx = g.cell_x + rnd.range(-34, 34), ty = g.cell_y + rnd.range(-34, 34);
            const float want = stroll_crowding(g, legs, tx, ty);
            ASSERT_EQ(crowding.at(tx, ty), want) << round << " to " << tx << "," << ty;
            crowded += want > 0.0f && want < 1.0f;
        }
        if (count > 300)
            EXPECT_GT(crowded, 0) << "some partly crowded targets in round " << round;
    }
}

TEST_F(AwayTest, TheHeapKeepsTheParentOnTiesAndPopsInOrder)
{
    StrollHeap h;
    const float scores[] = {0.5f, 0.5f, 0.9f, 0.5f, 0.1f, 0.9f};
    h.count = 6;
    for (int32_t i = 0; i < 6; ++i) {
        h.score[i] = scores[i];
        h.x[i] = i;
        h.y[i] = 0;
        h.evaluated[i] = 0;
    }
    stroll_heap_build(h);
    EXPECT_EQ(h.x[0], 2) << "the first 0.9 rose; the later one stays below it";
    std::vector<float> order;
    while (h.count > 0) {
        order.push_back(h.score[0]);
        stroll_heap_pop(h);
    }
    EXPECT_EQ(order, (std::vector<float>{0.9f, 0.9f, 0.5f, 0.5f, 0.5f, 0.1f}));
    // Equal children: the root stays when it ties them.
    h.count = 3;
    h.score[0] = h.score[1] = h.score[2] = 1.0f;
    h.x[0] = 7, h.x[1] = 8, h.x[2] = 9;
    stroll_heap_sift_down(h);
    EXPECT_EQ(h.x[0], 7);
}

TEST_F(AwayTest, AStrollWithoutATargetGoesStraightToTheClosing)
{
    UnitGuest& g = guest();
    start(g, ACT_STROLL, 0, 10);
    tick(g);
    EXPECT_EQ(g.action.step, 40);
}

TEST_F(AwayTest, TheHookPlansTheNextLegWithin16UnitsOfTheWalksEnd)
{
    const struct
    {
        float dx, dy;
        bool runs;
    } cases[] = {
        {15.9f, 15.9f, true}, {16.0f, 0.0f, false}, {0.0f, 16.0f, false}, {-15.0f, 3.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
        UnitGuest& g = guest();
        start(g, ACT_STROLL, floor->number, 10);
        g.action.step = 21;
        g.action.start_ms = game_sys.total_game_time;
        g.action.value = 0; // over at once when the step runs
        g.order_queue->current = {};
        g.order_queue->current.type = ORDER_WALK;
        g.order_queue->current.p[0] = static_cast<int32_t>(g.position.x + c.dx);
        g.order_queue->current.p[1] = static_cast<int32_t>(g.position.y + c.dy);
        game_sys.total_game_time += 10;
        g.activity_step();
        EXPECT_EQ(g.action.step, c.runs ? 40 : 21);
        g.order_queue->current = {};
    }
}

TEST_F(AwayTest, TheStrollWalksNineTimesInTen)
{
    UnitGuest& g = guest(16, 16);
    start(g, ACT_STROLL, floor->number, 1000);
    g.action.step = 21;
    int32_t walks = 0;
    for (int i = 0; i < 1000; ++i) {
        tick(g);
        ASSERT_EQ(g.action.step, 21);
        walks += g.order_queue->count() == 1 && g.order_queue->get(1)->type == ORDER_WALK;
    }
    EXPECT_GT(walks, 860);
    EXPECT_LT(walks, 940);
}

TEST_F(AwayTest, TheStrollSitsOnABenchAheadForItsTime)
{
    const struct
    {
        int32_t type, lo, hi;
    } cases[] = {{225, 20000, 30000}, {327, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Item* seat = item(nullptr, 3, c.type, 24, 16, spots(1));
        bool sat = false;
        UnitGuest& g = guest(4, 16);
        for (int i = 0; i < 20 && !sat; ++i) {
            g.end_all_actions();
            start(g, ACT_STROLL, floor->number, 1000);
            g.action.step = 21;
            seed_next_draw(draw_for(100, 29));
            tick(g);
            for (int32_t n = 1; n <= g.order_queue->count(); ++n)
                if (const Order* o = g.order_queue->get(n); int32_t(o->p[0]) == seat->number) {
                    sat = true;
                    EXPECT_GE(int32_t(o->p[5]), c.lo);
                    EXPECT_LE(int32_t(o->p[5]), c.hi);
                }
        }
        EXPECT_TRUE(sat);
        // Without the sit chance it never sits.
        g.end_all_actions();
        start(g, ACT_STROLL, floor->number, 1000);
        g.action.step = 21;
        seed_next_draw(draw_for(100, 30));
        tick(g);
        for (int32_t n = 1; n <= g.order_queue->count(); ++n)
            EXPECT_NE(int32_t(g.order_queue->get(n)->p[0]), seat->number);
        floor->items->clear(0);
    }
}

// ---- the stroll's choice against the plain one, and its walker list

class StrollChoiceTest : public AwayTest
{
public:
    Pathway* path = nullptr;

    void SetUp() override
    {
        AwayTest::SetUp();
        for (int32_t n = 1; n <= 23; ++n) {
            char code[16];
            std::snprintf(code, sizeof code, "path%04d", n);
            tables.add_def(code);
        }
        floor->pathway = pathways.add_pathway(floor->number, 0, 0);
        path = pathways.get(floor->pathway);
        ASSERT_NE(path, nullptr);
    }
    void TearDown() override
    {
        pathways.free();
        path_tile_list.clear();
        floor->pathway = 0;
        AwayTest::TearDown();
    }
    // Tiles over the cells, from the pathway's corner.
    void lay(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        path->show_preview_tiles(2, 1, path->origin_x + x1, path->origin_y + y1,
                                 path->origin_x + x2, path->origin_y + y2);
        path->commit_preview_tiles();
    }
    // A unit of the firm walking from its cell to the target cell.
    UnitGuest& walker(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        UnitGuest& w = guest(x0, y0);
        w.order_queue->current = {};
        w.order_queue->current.type = ORDER_WALK;
        w.order_queue->current.p[0] = static_cast<int32_t>(at(x1));
        w.order_queue->current.p[1] = static_cast<int32_t>(at(y1));
        return w;
    }
    static std::set<std::vector<int32_t>> legs_of(const std::vector<StrollLeg>& legs)
    {
        std::set<std::vector<int32_t>> s;
        for (const StrollLeg& l : legs)
            s.insert({l.x0, l.y0, l.x1, l.y1});
        return s;
    }
};

// A line of pathway tiles along cells y 16..19: the guest steps onto it
// and strolls along it ahead, to inner cells of tiles within reach.
TEST_F(StrollChoiceTest, TheStrollWalksAheadAlongThePathway)
{
    lay(0, 16, 31, 19);
    const Pathway* p = path;
    UnitGuest& g = guest(2, 10);
    start(g, ACT_STROLL, floor->number, 1000);
    g.action.step = 20;
    tick(g);
    ASSERT_EQ(g.action.step, 21);
    const Order* o = last_order(g);
    ASSERT_NE(o, nullptr);
    int32_t x = 0, y = 0;
    floor->world_to_grid(float(o->p[0]), float(o->p[1]), x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 16 + p->origin_y) << "the nearest cell of the nearest tile";

    g.set_position(at(2), at(17), floor->position.z);
    g.set_grid_pos(2, 17);
    g.angle1 = 0.0f;
    int32_t walks = 0, ahead = 0;
    for (int i = 0; i < 50; ++i) {
        tick(g);
        const Order* w = last_order(g);
        if (!w || w->type != ORDER_WALK)
            continue;
        ++walks;
        floor->world_to_grid(float(w->p[0]), float(w->p[1]), x, y);
        EXPECT_TRUE(y == 17 || y == 18) << y;
        ahead += x > 2;
    }
    EXPECT_GT(walks, 30);
    EXPECT_EQ(ahead, walks);
}

// A full block and a comb of tiles: the same tiles in the same order,
// also when only the last ones fit.
TEST_F(StrollChoiceTest, TheTilesInReachAreThoseOfAPlainBreadthFirstWalk)
{
    for (bool comb : {false, true}) {
        SCOPED_TRACE(comb);
        path->remove_tiles(path->origin_x, path->origin_y, path->origin_x + 31,
                           path->origin_y + 31);
        if (comb) {
            lay(0, 0, 31, 3);
            for (int32_t x = 0; x < 32; x += 8)
                lay(x, 4, x + 3, 31);
            lay(8, 28, 23, 31);
        } else {
            lay(0, 0, 31, 31);
        }
        for (const auto& [tx, ty] : {std::pair{0, 0}, {2, 5}, {4, 7}, {7, 7}})
            for (int32_t depth : {1, 3, 8, 20})
                for (int32_t max : {StrollHeap::capacity, 10}) {
                    int32_t xs[StrollHeap::capacity], ys[StrollHeap::capacity];
                    const int32_t n = path->reachable_tiles(tx, ty, depth, max, xs, ys);
                    if (tx == 0 && depth == 8)
                        EXPECT_EQ(n, max == 10 ? 10 : comb ? 26 : 42);
                    std::vector<std::pair<int32_t, int32_t>> got;
                    for (int32_t i = 0; i < n; ++i)
                        got.push_back({xs[i], ys[i]});
                    EXPECT_EQ(got, stroll_reference::tiles_breadth_first(*path, tx, ty, depth, max))
                        << tx << "," << ty << " depth " << depth << " max " << max;
                }
    }
}

// A hook of tiles round the guest's corner tile, the guest facing away
// from most of them so that no two candidates score alike, and walkers
// crossing it: the plain heap and walk pick the same cell for every
// generator state.
TEST_F(StrollChoiceTest, TheChoiceIsThatOfAPriorityQueueAndAPlainWalk)
{
    lay(0, 0, 15, 3);
    lay(12, 4, 15, 11);
    lay(0, 4, 3, 15);
    UnitGuest& g = guest(1, 1);
    g.angle1 = 3.5f;
    walker(8, 0, 8, 8);
    walker(0, 10, 6, 2);
    walker(14, 2, 2, 14);
    guest(5, 5); // standing

    int32_t xs[StrollHeap::capacity], ys[StrollHeap::capacity];
    const int32_t n = path->reachable_tiles(0, 0, 8, StrollHeap::capacity, xs, ys);
    ASSERT_GE(n, 8);
    std::vector<float> scores;
    for (int32_t i = 0; i < n; ++i) {
        int32_t cx = 0, cy = 0;
        path->tile_centre_cell(xs[i], ys[i], cx, cy);
        scores.push_back(stroll_ahead_score(cx - g.cell_x, cy - g.cell_y, g.angle1));
    }
    std::sort(scores.begin(), scores.end());
    ASSERT_EQ(std::adjacent_find(scores.begin(), scores.end()), scores.end())
        << "the fixture needs candidates that do not tie";

    std::set<std::pair<int32_t, int32_t>> picked;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        int32_t x = -1, y = -1, rx = -2, ry = -2;
        misc.set_seed(seed * 7919u);
        ASSERT_TRUE(stroll_choose_on_pathway(g, *floor, *path, x, y));
        const uint32_t after = misc.get_seed();
        misc.set_seed(seed * 7919u);
        ASSERT_TRUE(stroll_reference::choose_on_pathway(g, *floor, *path, rx, ry));
        EXPECT_EQ(std::pair(x, y), std::pair(rx, ry)) << seed;
        EXPECT_EQ(misc.get_seed(), after) << "the same draws";
        picked.insert({x, y});
    }
    EXPECT_GT(picked.size(), 1u) << "the crossing walkers move the choice";
}

TEST_F(StrollChoiceTest, TheWalkerListGivesTheLegsOfEveryUnitsScan)
{
    UnitGuest& g = guest(4, 4);
    UnitGuest& a = walker(10, 10, 20, 10);
    UnitGuest& b = walker(2, 20, 2, 5);
    UnitGuest& standing = guest(6, 6);
    UnitGuest& other_firm = walker(12, 12, 1, 1);
    other_firm.firm = 0;
    UnitGuest& upstairs = walker(14, 14, 1, 1);
    upstairs.floor = floor->number + 1;

    std::vector<StrollLeg> listed, scanned;
    stroll_walker_legs(g, *floor, listed);
    stroll_walker_legs_of_all_units(g, *floor, scanned);
    EXPECT_EQ(legs_of(listed), legs_of(scanned));
    EXPECT_EQ(legs_of(listed), (std::set<std::vector<int32_t>>{{10, 10, 20, 10}, {2, 20, 2, 5}}));

    // Within the tick: a walker that stopped is left out, one that set off
    // waits for the next tick, and the guest is never its own walker.
    a.order_queue->current = {};
    standing.order_queue->current.type = ORDER_WALK;
    standing.order_queue->current.p[0] = static_cast<int32_t>(at(25));
    standing.order_queue->current.p[1] = static_cast<int32_t>(at(25));
    stroll_walker_legs(g, *floor, listed);
    EXPECT_EQ(legs_of(listed), (std::set<std::vector<int32_t>>{{2, 20, 2, 5}}));
    // A walker that turns to another target or steps on within the tick
    // gives its new leg.
    b.order_queue->current.p[1] = static_cast<int32_t>(at(9));
    b.set_grid_pos(2, 19);
    stroll_walker_legs(g, *floor, listed);
    EXPECT_EQ(legs_of(listed), (std::set<std::vector<int32_t>>{{2, 19, 2, 9}}));
    game_sys.total_game_time += 33;
    stroll_walker_legs(g, *floor, listed);
    stroll_walker_legs_of_all_units(g, *floor, scanned);
    EXPECT_EQ(legs_of(listed), legs_of(scanned));
    EXPECT_EQ(listed.size(), 2u);
    g.order_queue->current.type = ORDER_WALK;
    stroll_walker_legs(g, *floor, listed);
    EXPECT_EQ(listed.size(), 2u);
}

// ---- the legs shared by a tick's strollers

// A floor of 96 x 96 cells laid with pathway tiles and crowded with walkers
// of the firm, among them the odd ones that the squares of the shared legs
// must not miss.
class StrollTickTest : public StrollChoiceTest
{
public:
    static constexpr int32_t side = 96;

    void SetUp() override
    {
        StrollChoiceTest::SetUp();
        pathways.free();
        path_tile_list.clear();
        set_test_floor_grid(*floor, side, side);
        floor->create_path_grid();
        floor->pathway = pathways.add_pathway(floor->number, 0, 0);
        path = pathways.get(floor->pathway);
        ASSERT_NE(path, nullptr);
        lay(0, 0, side - 1, side - 1);
    }
    static void walk_to(Unit& u, int32_t x, int32_t y)
    {
        u.order_queue->current = {};
        u.order_queue->current.type = ORDER_WALK;
        u.order_queue->current.p[0] = static_cast<int32_t>(at(x));
        u.order_queue->current.p[1] = static_cast<int32_t>(at(y));
    }
    // Walkers round the cell (cx, cy): along a line through it, along the
    // squares' edges, standing on their own cells, short legs, legs off the
    // floor and far beyond it, walkers of another firm or floor, and the
    // rest from anywhere on the floor to anywhere.
    std::vector<UnitGuest*> crowd(TestRandom& rnd, int32_t cx, int32_t cy, int32_t count)
    {
        std::vector<UnitGuest*> v;
        const auto cell = [&] { return rnd.range(0, side - 1); };
        for (int32_t n = 0; n < count; ++n) {
            int32_t x = cell(), y = cell(), tx = cell(), ty = cell();
            switch (n % 12) {
            case 0: {
                const int32_t p = rnd.range(-3, 3), q = rnd.range(1, 3), a = rnd.range(-9, 9);
                x = cx + a * p, y = cy + a * q;
                const int32_t b = rnd.range(-9, 9);
                tx = cx + b * p, ty = cy + b * q;
                break;
            }
            case 1:
                x = tx = 8 * rnd.range(0, side / 8 - 1);
                break;
            case 2:
                y = ty = 8 * rnd.range(0, side / 8 - 1) + 7;
                break;
            case 3:
                tx = x, ty = y;
                break;
            case 4:
                tx = x + rnd.range(-2, 2), ty = y + rnd.range(-2, 2);
                break;
            case 5:
                tx = rnd.range(-60, side + 60), ty = rnd.coin() ? -rnd.range(1, 40) : side + 5;
                break;
            default:
                break;
            }
            UnitGuest& w = guest(std::clamp(x, 0, side - 1), std::clamp(y, 0, side - 1));
            w.set_grid_pos(x, y);
            walk_to(w, tx, ty);
            if (n % 12 == 6) {
                // A damaged save's target, far off every floor.
                w.order_queue->current.p[0] = rnd.range(-2000000000, 2000000000);
                w.order_queue->current.p[1] = rnd.range(-2000000000, 2000000000);
            }
            if (n % 12 == 7)
                w.firm = 0;
            if (n % 12 == 8)
                w.floor = floor->number + 1;
            v.push_back(&w);
        }
        return v;
    }
    // What other units do between two strollers' steps: step on, turn to
    // another target, stop, go to another floor or firm, set off.
    void stir(TestRandom& rnd, const std::vector<UnitGuest*>& walkers, int32_t count) const
    {
        const int32_t here = floor->number, ours = firm->number;
        for (int32_t k = 0; k < count; ++k) {
            Unit& w = *walkers[rnd.below(uint32_t(walkers.size()))];
            switch (rnd.below(7)) {
            case 0:
                w.set_grid_pos(w.cell_x + rnd.range(-1, 1), w.cell_y + rnd.range(-1, 1));
                break;
            case 1:
                walk_to(w, rnd.range(0, side - 1), rnd.range(0, side - 1));
                break;
            case 2:
                w.order_queue->current = {};
                break;
            case 3:
                w.floor = w.floor == here ? here + 1 : here;
                break;
            case 4:
                w.firm = w.firm == ours ? 0 : ours;
                break;
            default:
                walk_to(w, w.cell_x + rnd.range(-20, 20), w.cell_y + rnd.range(-20, 20));
                break;
            }
        }
    }
};

// The shared legs give stroll_crowding's value over the legs that
// stroll_walker_legs reads, for walks within the squares' reach and beyond
// it, off the floor and from a guest off it, also after walkers stepped on,
// turned, stopped or left the floor within the tick, and in the next tick.
TEST_F(StrollTickTest, TheSharedLegsGiveTheCrowdingOfTheLegsEachGuestReads)
{
    const int32_t widest = StrollCrowding::vectors;
    TestRandom rnd(7373);
    UnitGuest& g = guest(48, 48);
    const std::vector<UnitGuest*> walkers = crowd(rnd, 48, 48, 480);
    StrollSharedCrowding shared;
    std::vector<StrollLeg> legs;
    int32_t partly = 0, fully = 0, beyond = 0;
    for (int32_t round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        StrollCrowding::vectors = round % 2 == 0 ? widest : StrollCrowding::vectors_plain;
        if (round % 8 == 7)
            game_sys.total_game_time += 33;
        else if (round > 0)
            stir(rnd, walkers, 40);
        if (round % 6 == 5)
            g.set_grid_pos(rnd.range(-3, -1), rnd.range(0, side - 1));
        else
            g.set_grid_pos(rnd.range(20, 75), rnd.range(20, 75));
        shared.set(g, *floor);
        stroll_walker_legs(g, *floor, legs);
        for (int32_t n = 0; n < 150; ++n) {
            const int32_t tx = g.cell_x + rnd.range(-46, 46), ty = g.cell_y + rnd.range(-46, 46);
            const float want = stroll_crowding(g, legs, tx, ty);
            ASSERT_EQ(shared.at(tx, ty), want) << "to " << tx << "," << ty;
            partly += want > 0.0f && want < 1.0f;
            fully += want == 1.0f;
            beyond += std::hypot(tx - g.cell_x, ty - g.cell_y) > 40.0;
        }
    }
    StrollCrowding::vectors = widest;
    EXPECT_GT(partly, 50);
    EXPECT_GT(fully, 50);
    EXPECT_GT(beyond, 50);
}

// One walker at a time, its leg made into the squares, against every walk
// of the squares' reach from the guest: any leg that the squares leave out
// of a walk it crowds shows, nearly meeting walks at a square's edge too.
TEST_F(StrollTickTest, EachLegAloneCrowdsEveryWalkThroughTheSquaresAsItDoesAlone)
{
    TestRandom rnd(7375);
    UnitGuest& g = guest(48, 48);
    UnitGuest& w = guest(0, 0);
    StrollSharedCrowding shared;
    std::vector<StrollLeg> legs;
    int32_t near_miss = 0;
    for (int32_t round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        g.set_grid_pos(rnd.range(40, 55), rnd.range(40, 55));
        // Mostly across the guest's walks, now and then anywhere.
        w.set_grid_pos(g.cell_x + rnd.range(-44, 44), g.cell_y + rnd.range(-44, 44));
        if (round % 4 == 3)
            walk_to(w, rnd.range(0, side - 1), rnd.range(0, side - 1));
        else
            walk_to(w, 2 * g.cell_x - w.cell_x + rnd.range(-20, 20),
                    2 * g.cell_y - w.cell_y + rnd.range(-20, 20));
        game_sys.total_game_time += 33;
        shared.set(g, *floor);
        stroll_walker_legs(g, *floor, legs);
        ASSERT_EQ(legs.size(), 1u);
        for (int32_t dy = -40; dy <= 40; ++dy)
            for (int32_t dx = -40; dx <= 40; ++dx) {
                const int32_t tx = g.cell_x + dx, ty = g.cell_y + dy;
                if (dx * dx + dy * dy > 40 * 40 || tx < 0 || ty < 0 || tx >= side || ty >= side)
                    continue;
                const float want = stroll_crowding(g, legs, tx, ty);
                ASSERT_EQ(shared.at(tx, ty), want) << "to " << tx << "," << ty;
                near_miss += want > 0.0f && want < 0.25f;
            }
    }
    EXPECT_GT(near_miss, 200);
}

// A tick after one walker turned by a cell, stepped on, stopped or set
// off, or after the floor grew, gives the crowding of the legs then.
TEST_F(StrollTickTest, EachTickGivesTheCrowdingOfItsLegsAfterWalkersOrTheFloorChanged)
{
    TestRandom rnd(7377);
    UnitGuest& g = guest(48, 48);
    std::vector<UnitGuest*> walkers = crowd(rnd, 48, 48, 240);
    // Legs past the floor's right edge, which the grown floor takes in.
    for (int32_t n = 0; n < 40; ++n) {
        UnitGuest& w = guest(rnd.range(side - 24, side - 1), rnd.range(0, side - 1));
        walk_to(w, side + rnd.range(4, 20), rnd.range(0, side - 1));
        walkers.push_back(&w);
    }
    StrollSharedCrowding shared;
    std::vector<StrollLeg> legs;
    const int32_t cell = static_cast<int32_t>(at(1) - at(0));
    int32_t partly = 0, grown = 0;
    for (int32_t tick = 0; tick < 36; ++tick) {
        SCOPED_TRACE(tick);
        // A few walkers change; the others keep their legs.
        for (int32_t k = 0; k < 12; ++k) {
            UnitGuest& w = *walkers[rnd.below(uint32_t(walkers.size()))];
            switch (tick % 6) {
            case 1:
                w.order_queue->current.p[0] += cell;
                break;
            case 2:
                w.set_grid_pos(w.cell_x + 1, w.cell_y);
                break;
            case 3:
                w.order_queue->current = {};
                break;
            case 4:
                walk_to(w, rnd.range(0, side - 1), rnd.range(0, side - 1));
                break;
            default:
                // Nothing changed.
                break;
            }
        }
        // The floor's cells stay where they were.
        if (tick % 6 == 5)
            set_test_floor_grid(*floor, tick % 12 == 5 ? side + 24 : side, side);
        game_sys.total_game_time += 33;
        g.set_grid_pos(rnd.range(30, 90), rnd.range(30, 65));
        shared.set(g, *floor);
        stroll_walker_legs(g, *floor, legs);
        for (int32_t n = 0; n < 400; ++n) {
            const int32_t tx = g.cell_x + rnd.range(-28, 28), ty = g.cell_y + rnd.range(-28, 28);
            const float want = stroll_crowding(g, legs, tx, ty);
            ASSERT_EQ(shared.at(tx, ty), want) << "to " << tx << "," << ty;
            partly += want > 0.0f && want < 1.0f;
            grown += want > 0.0f && tx >= side && floor->width > side;
        }
    }
    EXPECT_GT(partly, 100);
    EXPECT_GT(grown, 20);
}

// Walkers that leave the game between two guests' choices within a tick
// are read no more.
TEST_F(StrollTickTest, WalkersRemovedWithinTheTickAreReadNoMore)
{
    TestRandom rnd(7376);
    UnitGuest& g = guest(48, 48);
    const std::vector<UnitGuest*> walkers = crowd(rnd, 48, 48, 120);
    StrollSharedCrowding shared;
    std::vector<StrollLeg> legs;
    shared.set(g, *floor);
    for (size_t k = 0; k < walkers.size(); k += 3)
        unit_array.remove_unit(walkers[k]->unit_number);
    shared.set(g, *floor);
    stroll_walker_legs(g, *floor, legs);
    int32_t crowded = 0;
    for (int32_t ty = 20; ty <= 76; ty += 2)
        for (int32_t tx = 20; tx <= 76; tx += 2) {
            const float want = stroll_crowding(g, legs, tx, ty);
            ASSERT_EQ(shared.at(tx, ty), want) << "to " << tx << "," << ty;
            crowded += want > 0.0f;
        }
    EXPECT_GT(crowded, 100);
}

// A tick of 40 strollers, half of them walking near the end of a leg so
// that the hook plans the next and the others see them as walkers, among
// 400 walkers that step on, turn and stop between the strollers' steps:
// every stroller chooses the same cell with the shared legs as when each
// reads every listed walker's leg itself, with the same draws.
TEST_F(StrollTickTest, AWholeTickOfStrollersChoosesTheSameCellsWithTheSharedLegs)
{
    TestRandom build(7374);
    std::vector<UnitGuest*> strollers;
    for (int32_t n = 0; n < 40; ++n) {
        UnitGuest& g = guest(build.range(20, 75), build.range(20, 75));
        g.angle1 = build.real(-3.14f, 3.14f);
        strollers.push_back(&g);
    }
    const std::vector<UnitGuest*> walkers = crowd(build, 48, 48, 400);
    struct Start
    {
        int32_t x, y, floor, firm;
        Order current;
    };
    std::vector<Start> starts;
    for (const UnitGuest* w : walkers)
        starts.push_back({w->cell_x, w->cell_y, w->floor, w->firm, w->order_queue->current});

    std::vector<std::vector<int32_t>> chosen[2];
    uint32_t draws_after[2] = {};
    const uint32_t time = game_sys.total_game_time;
    for (const bool shares : {false, true}) {
        stroll_shares_legs = shares;
        game_sys.total_game_time = time;
        stroll_forget_walkers();
        for (size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->set_grid_pos(starts[i].x, starts[i].y);
            walkers[i]->floor = starts[i].floor;
            walkers[i]->firm = starts[i].firm;
            walkers[i]->order_queue->current = starts[i].current;
        }
        TestRandom stir_rnd(7375);
        misc.set_seed(7376);
        for (int32_t t = 0; t < 3; ++t) {
            game_sys.total_game_time += 33;
            for (size_t k = 0; k < strollers.size(); ++k) {
                UnitGuest& g = *strollers[k];
                g.set_position(at(20 + int32_t(k)), at(30 + int32_t(k % 7) * 5), g.position.z);
                g.set_grid_pos(20 + int32_t(k), 30 + int32_t(k % 7) * 5);
                g.start_action(ACT_STROLL, floor->number, 100000);
                g.action.step = 21;
                g.action.start_ms = unit_time_stamp(game_sys.total_game_time);
                g.order_queue->destroy();
                g.order_queue->current = {};
                if (k % 2 == 1) {
                    // Within the hook's reach of its leg's end.
                    g.order_queue->current.type = ORDER_WALK;
                    g.order_queue->current.p[0] = static_cast<int32_t>(g.position.x + 10.0f);
                    g.order_queue->current.p[1] = static_cast<int32_t>(g.position.y - 5.0f);
                }
            }
            for (size_t k = 0; k < strollers.size(); ++k) {
                UnitGuest& g = *strollers[k];
                g.step_start_ms = game_sys.total_game_time;
                g.activity_step();
                const Order* o = last_order(g);
                chosen[shares].push_back(
                    o ? std::vector<int32_t>{int32_t(o->type), o->p[0], o->p[1]}
                      : std::vector<int32_t>{});
                stir(stir_rnd, walkers, 6);
            }
        }
        draws_after[shares] = misc.get_seed();
    }
    stroll_shares_legs = true;
    ASSERT_EQ(chosen[0].size(), chosen[1].size());
    int32_t walks = 0;
    for (size_t k = 0; k < chosen[0].size(); ++k) {
        EXPECT_EQ(chosen[1][k], chosen[0][k]) << "stroller step " << k;
        walks += !chosen[0][k].empty() && chosen[0][k][0] == ORDER_WALK;
    }
    EXPECT_GT(walks, 80);
    EXPECT_EQ(draws_after[1], draws_after[0]) << "the same draws";
}

// ---- end to end

// The orders of a tick carried out at once: a walk ends at its target, an
// item walked to for a seat is sat on, and a seat is left when the guest's
// meeting is closing.
void carry_out(UnitGuest& g, const Floor& f)
{
    int32_t item = 0;
    for (int32_t n = 1; n <= g.order_queue->count(); ++n) {
        const Order* o = g.order_queue->get(n);
        if (o->type == ORDER_WALK) {
            g.set_position(float(o->p[0]), float(o->p[1]), g.position.z);
            int32_t x = 0, y = 0;
            f.world_to_grid(float(o->p[0]), float(o->p[1]), x, y);
            g.set_grid_pos(x, y);
        } else {
            item = o->p[0];
        }
    }
    g.order_queue->destroy();
    g.order_queue->current = {};
    if (item != 0 && item == g.target_item)
        g.hands[2].item = item;
    if (g.action.kind == ACT_MEETING && g.action.step >= 9)
        g.hands[2].item = 0;
    g.activity_step();
    // A walk by path ends at its goal.
    if (g.walking) {
        int32_t x = 0, y = 0;
        f.world_to_grid(g.path.target[0], g.path.target[1], x, y);
        g.set_position(g.path.target[0], g.path.target[1], g.position.z);
        g.set_grid_pos(x, y);
        g.route.reset();
        g.walking = 0;
    }
}

// A party of three visits the firm's facility, strolls on its pathway and
// holds a meeting, each guest starting each activity from its first step
// where the last one left it, so that it walks into each room by its door.
TEST_F(StrollChoiceTest, APartyOfThreeVisitsAFacilityStrollsAndMeetsPayingEachBillOnce)
{
    lay(0, 24, 31, 31);
    group2({{ACT_FACILITY_USE_26, 1, 3, 3}});
    Room& fac = room_of(5, 2, 2, 12, 12);
    const int32_t kind = away_area_kind(ACT_FACILITY_USE_26, guest(30, 30));
    RoomArea& pool_area = area_of(fac, kind, 4, 4, 8, 8, 30);
    // The desks' types lie outside 67..75, which a room takes for its doors.
    item(&fac, 40, 501, 10, 10, spots(3));
    Item* pool = item(&fac, 106, 6, 6, 6, spots(3), pool_area.layout_area);
    Room& hall = room_of(6, 16, 2, 28, 14);
    RoomArea& meeting = area_of(hall, 30, 18, 4, 26, 12, 20);
    item(&hall, 40, 502, 27, 13, spots(1));
    Item* table = item(&hall, 31, 112, 22, 8, spots(1), meeting.layout_area);
    std::vector<Item*> set{table};
    for (int32_t k = 0; k < 3; ++k)
        set.push_back(item(&hall, 11, 30, 21 + k, 9, spots(1), meeting.layout_area));
    // The doors, on the rooms' top walls, opening inwards.
    const std::vector<ItemInteract> door_spots = {
        position(1, 1, -16, 16, 16, 48, 270), position(1, 2, -16, -48, 16, -16, 90),
        position(1, 3, -16, 48, 16, 80, 90), position(1, 4, -16, -80, 16, -48, 270)};
    item(&fac, 17, 68, 7, 2, door_spots);
    item(&hall, 17, 68, 22, 2, door_spots);
    const int32_t s = item_set_array.add_set_plain();
    for (size_t i = 0; i < set.size(); ++i) {
        item_set_array.get(s)->set_item(static_cast<int32_t>(i), set[i]->number);
        set[i]->item_set = s;
    }

    UnitGuest& lead = guest(4, 20);
    UnitGuest& a = guest(6, 20);
    UnitGuest& b = guest(8, 20);
    make_test_party(lead, {&a, &b});
    std::vector<UnitGuest*> party{&lead, &a, &b};
    Room& own = room_of(1, 28, 16, 31, 19);
    for (UnitGuest* g : party)
        g->block.room = own.number;
    const float income = firm->total[0];
    std::vector<int32_t> before;
    for (UnitGuest* g : party)
        before.push_back(g->money);

    struct Visit
    {
        int32_t kind, target, value;
    };
    const Visit visits[] = {{ACT_VISIT_ROOM_FACILITY, fac.number, 4},
                            {ACT_STROLL, floor->number, 3},
                            {ACT_MEETING, hall.number, 2}};
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.kind);
        for (UnitGuest* g : party) {
            g->start_action(v.kind, v.target, v.value);
            g->step_start_ms = game_sys.total_game_time;
        }
        std::set<int32_t> steps;
        for (int t = 0; t < 3000; ++t) {
            bool busy = false;
            for (auto it = party.rbegin(); it != party.rend(); ++it) {
                if ((*it)->action.kind == 0)
                    continue;
                busy = true;
                if ((*it)->action.kind == v.kind)
                    steps.insert((*it)->action.step);
                carry_out(**it, *floor);
            }
            if (!busy)
                break;
            game_sys.total_game_time += 500;
        }
        for (UnitGuest* g : party) {
            EXPECT_EQ(g->action.kind, 0);
            EXPECT_EQ(g->suspended_count, 0);
            g->block.hold = 0;
        }
        if (v.kind == ACT_STROLL)
            EXPECT_TRUE(steps.count(21)) << "the party strolled on the pathway";
    }
    // The facility's hour, at 30, and the meeting's, at 20: each paid once.
    for (size_t k = 0; k < party.size(); ++k)
        EXPECT_EQ(party[k]->money - before[k], 30 + 20) << k;
    EXPECT_FLOAT_EQ(firm->total[0] - income, 3 * (30 + 20));
    EXPECT_EQ(dynamic_cast<RoomAreaKind30&>(meeting).holder, 0);
    for (Item* it : {pool, table, set[1], set[2], set[3]})
        for (int32_t n = 1; n <= it->interact_count(); ++n)
            EXPECT_FALSE(it->interaction_occupied(n)) << it->type_id() << " " << n;
    for (UnitGuest* g : party) {
        EXPECT_EQ(g->hands[2].item, 0);
        EXPECT_EQ(g->target_area, 0);
        EXPECT_EQ(g->used_item, 0);
    }
}

} // namespace
