// A party's whole stay through the real unit tick, on a fixture of its own
// and again on the demo pack's tables and items: two guests arrive at a
// one-floor hotel, queue at its front desk and are admitted once, walk
// through a door into their booked room, stay in it, change for the
// night, switch the lights off and share the double bed, and when their
// stay ends the lead checks out at the billing desk, pays one bill and the
// party leaves; afterwards nobody holds a reservation, a hand, an area, a
// door, a lift or a stair.
#include "PackTablesTest.h"
#include "UnitHandFixture.h"

#include "activities/ActivityFrame.h"
#include "activities/ActivityTables.h"
#include "activities/GuestActivityTable.h"
#include "firms/Customer.h"
#include "firms/Opinion.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemCounters.h"
#include "items/ItemDoors.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "support/TestClock.h"
#include "support/TestFirm.h"
#include "support/TestParty.h"
#include "tables/FirmDefTables.h"
#include "tables/TaskRes.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"
#include "units/UnitHand.h"

#include "en/GameClock.h"
#include "en/GameSys.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using unit_test::HandTest;

// A hotel that lodges a party in the test's room and counts what the
// desk activities ask of it.
class CountingHotel : public Firm
{
public:
    int32_t room = 0;
    int32_t admissions = 0, bills = 0, releases = 0;

    int32_t admit_guest(int32_t unit) override
    {
        ++admissions;
        auto* g = dynamic_cast<UnitGuest*>(unit_array.get(unit));
        const Customer* c = g ? g->get_customer() : nullptr;
        if (!c)
            return 0;
        lodge(*g);
        for (int32_t m = 0; m < c->party_size(); ++m)
            if (auto* mg = dynamic_cast<UnitGuest*>(unit_array.get(c->member(m)->unit)))
                lodge(*mg);
        return 1;
    }
    int32_t guest_leaves(int32_t unit, uint8_t bill) override
    {
        auto* g = dynamic_cast<UnitGuest*>(unit_array.get(unit));
        if (!g || g->block.room == 0)
            return 0;
        ++(bill ? bills : releases);
        const Customer* c = g->get_customer();
        unlodge(*g);
        for (int32_t m = 0; c && m < c->party_size(); ++m)
            if (auto* mg = dynamic_cast<UnitGuest*>(unit_array.get(c->member(m)->unit)))
                unlodge(*mg);
        return 1;
    }

private:
    void lodge(UnitGuest& g) const
    {
        g.block.room = room;
        g.block.admitted = 1;
        g.home_firm = number;
        g.release_order(2);
    }
    static void unlodge(UnitGuest& g)
    {
        g.block.room = 0;
        g.block.admitted = 0;
        g.home_firm = 0;
    }
};

// The hotel, room, desks and party of a stay, ticked as the game ticks
// them, and the road of the stay the tests walk.
struct StayWorld
{
    CountingHotel* hotel = nullptr;
    Room* room = nullptr;
    Item* bed = nullptr;
    Item* door = nullptr;
    ItemFrontDesk* check_in_desk = nullptr;
    ItemFrontDesk* billing_desk = nullptr;
    std::vector<UnitGuest*> party;
    std::set<int32_t> desk_users[2]; // of the check-in desk, of the billing desk
    std::set<int32_t> pastimes;      // the room pastimes the party ran

    // One game tick of 100 ms: the clock, then every unit from the last.
    void tick()
    {
        game_sys.frame_game_time = 100;
        game_sys.total_game_time += 100;
        game_clock.minute += 0.04f;
        if (game_clock.minute >= 1440.0f) {
            game_clock.minute -= 1440.0f;
            ++game_clock.day;
        }
        for (auto it = party.rbegin(); it != party.rend(); ++it) {
            (*it)->tick();
            if ((*it)->action.kind >= ACT_WATCH_TV && (*it)->action.kind <= ACT_ROOM_PASTIME_CHOICE)
                pastimes.insert((*it)->action.kind);
            for (ItemFrontDesk* d : {check_in_desk, billing_desk})
                if (UnitHand::item_of(**it, 1) == d->number)
                    desk_users[d == billing_desk].insert((*it)->unit_number);
        }
    }
    // Ticks until the test holds or the ticks run out; the ticks it took.
    int32_t run_until(const std::function<bool()>& done, int32_t limit)
    {
        for (int32_t t = 0; t < limit; ++t) {
            if (done())
                return t;
            tick();
        }
        return done() ? limit : -1;
    }
    bool both(const std::function<bool(const UnitGuest&)>& test) const
    {
        return test(*party[0]) && test(*party[1]);
    }
    // Where each guest is: its action and the stack below it.
    std::string where() const
    {
        std::string s;
        for (const UnitGuest* g : party) {
            s += " unit " + std::to_string(g->unit_number) + ": " + std::to_string(g->action.kind) +
                 "/" + std::to_string(g->action.step);
            for (int32_t i = g->suspended_count - 1; i >= 0; --i)
                s += " < " + std::to_string(g->suspended_actions[i].kind) + "/" +
                     std::to_string(g->suspended_actions[i].step);
        }
        return s;
    }
    static bool idle(const UnitGuest& g) { return g.action.kind == 0 && g.suspended_count == 0; }
    static bool in_bed(const UnitGuest& g)
    {
        return g.action.kind == ACT_GO_TO_BED && g.hand1_holds_class7();
    }

    // The arrival, the stay and the shared bed.
    void run_to_the_night()
    {
        UnitGuest& lead = *party[0];
        UnitGuest& mate = *party[1];

        // Arrival: the lead queues and is admitted for both; both walk in.
        ASSERT_GE(run_until(
                      [&] {
                          return both([&](const UnitGuest& g) {
                              return g.block.room == room->number && g.is_in_room(room->number) &&
                                     !g.has_action(ACT_ARRIVE_AT_DUZAV);
                          });
                      },
                      20000),
                  0)
            << where();
        EXPECT_EQ(hotel->admissions, 1);
        EXPECT_EQ(desk_users[0], std::set<int32_t>{lead.unit_number})
            << "the companion skips the desk";
        EXPECT_EQ(lead.block.hold, 0) << "no leave request after a good arrival";
        EXPECT_EQ(lead.desk_item, 0);
        ASSERT_NE(lead.activity_record, nullptr);
        ASSERT_NE(mate.activity_record, nullptr);

        // The stay: the record's fallback code keeps both in their room.
        ASSERT_GE(run_until([&] { return lead.has_action(ACT_OWN_ROOM_STAY); }, 2000), 0);
        EXPECT_EQ(lead.action.target, room->number);

        // The night, asked for as the detail window asks: the companion
        // follows its lead's code, and both lie in the one double bed.
        room->lights_on = 1;
        lead.activity_record->pending_code = 45;
        ASSERT_GE(run_until([&] { return both(in_bed); }, 30000), 0) << where();
        EXPECT_EQ(UnitHand::item_of(lead, 1), bed->number);
        EXPECT_EQ(UnitHand::item_of(mate, 1), bed->number);
        EXPECT_EQ(room->lights_on, 0) << "switched off before the night";
    }
    // The morning, the stay's end and what the party is left holding.
    void run_morning_and_check_out()
    {
        UnitGuest& lead = *party[0];
        UnitGuest& mate = *party[1];
        ASSERT_GE(
            run_until(
                [&] { return !lead.has_action(ACT_GO_TO_BED) && !mate.has_action(ACT_GO_TO_BED); },
                60000),
            0);
        EXPECT_EQ(room->lights_on, 1) << "and on again in the morning";
        EXPECT_FALSE(lead.hand1_holds_class7());

        // The stay's end: the lead waits for its party and checks out.
        lead.block.leaving = mate.block.leaving = 1;
        lead.block.wait_for_group = 1;
        ASSERT_GE(run_until([&] { return lead.block.hold == 1; }, 30000), 0) << where();
        EXPECT_EQ(lead.block.wait_for_group, 0);
        EXPECT_EQ(hotel->bills, 1);
        EXPECT_EQ(desk_users[1], std::set<int32_t>{lead.unit_number});
        EXPECT_LE(hotel->releases, 1);
        EXPECT_EQ(lead.block.room, 0);
        EXPECT_EQ(mate.block.room, 0);
        ASSERT_GE(run_until([&] { return both(idle); }, 20000), 0);
        // The firm's leave holds both, so that no idle seat is sought on the
        // way, and walks them out: a desk held to the last is let go.
        mate.block.hold = 1;
        const auto no_orders = [&] {
            return both([](const UnitGuest& g) {
                return g.order_queue->current.type == 0 && g.order_queue->count() == 0;
            });
        };
        ASSERT_GE(run_until(no_orders, 20000), 0);
        for (UnitGuest* g : party)
            g->order_queue->add(g, ORDER_WALK, 1, 0, static_cast<int32_t>(door->position.x),
                                static_cast<int32_t>(door->position.y) - 96,
                                static_cast<int32_t>(g->position.z), 1, 0, 0);
        ASSERT_GE(run_until(no_orders, 20000), 0);

        for (const UnitGuest* g : party) {
            SCOPED_TRACE(g->unit_number);
            EXPECT_EQ(g->reserved_item_number(), 0);
            for (int32_t n = 0; n < UnitHand::count; ++n)
                EXPECT_FALSE(g->hands[n].is_busy()) << n;
            EXPECT_EQ(g->target_area, 0);
            EXPECT_EQ(g->door_item, 0);
            EXPECT_EQ(g->next_door_item, 0);
            EXPECT_EQ(g->desk_item, 0);
            EXPECT_EQ(g->lift, 0);
            EXPECT_EQ(g->stair, 0);
            EXPECT_EQ(g->bound_item, 0);
        }
        const auto* d = dynamic_cast<const ItemDoor*>(door);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->users, 0) << "nobody counts at the room's door";
        for (Item* it :
             {static_cast<Item*>(check_in_desk), static_cast<Item*>(billing_desk), door, bed}) {
            SCOPED_TRACE(it->number);
            EXPECT_EQ(it->reserved_groups, 0u);
            EXPECT_EQ(it->occupied_groups, 0u);
        }
    }
};

class GuestStayTest : public HandTest, public StayWorld
{
public:
    void SetUp() override
    {
        HandTest::SetUp();
        tables();
        hotel = new CountingHotel();
        firm_list.append(hotel);
        hotel->state = Firm::state_open;
        set_test_firm_type(*hotel, 4);
        floor->level = 1;
        floor->firm = hotel->number;
        set_test_floors(*hotel, {floor->number});
        furnish();
    }
    void TearDown() override
    {
        OpinionList::clear();
        task_res.unload();
        clear_test_firm_rows();
        HandTest::TearDown();
    }

    // Every activity may be started again; the stay and the night are
    // short so that the test stays quick.
    static void tables()
    {
        task_res.loaded = 1;
        for (int32_t n = 1; n <= activity_numbers; ++n) {
            TaskRow& r = *reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0));
            r.max_uses = n == 9 ? 0 : 9999;
        }
        task_res.row(ACT_OWN_ROOM_STAY)->min_duration = 20;
        task_res.row(ACT_OWN_ROOM_STAY)->max_duration = 30;
        task_res.row(ACT_GO_TO_BED)->min_duration = 60;
        task_res.row(ACT_GO_TO_BED)->max_duration = 90;
    }
    // The lobby's two desks, the guest room over cells (4, 10)-(9, 15) with
    // its door on the top wall, a double bed, a light switch and an armchair.
    void furnish()
    {
        const int32_t desk_use = script("Code DeskUse InteractionStageBegin "
                                        "UnitAnimation Stand InteractionStageEnd");
        const int32_t door_use = script("Code DoorUse InteractionStageBegin "
                                        "UnitAnimation Walk InteractionStageEnd");
        const int32_t bed_use =
            script("Code BedUse InteractionStageBegin UnitAnimation Sit NextInteractionStage "
                   "InteractionFlag Durational UnitAnimation Lie InteractionStageEnd");
        const int32_t switch_use = script("Code SwitchUse InteractionStageBegin "
                                          "UnitAnimation Stand ItemReaction 0 InteractionStageEnd");
        const int32_t seat_use = script("Code SeatUse InteractionStageBegin "
                                        "UnitAnimation Sit InteractionStageEnd");
        script("Code ChangeClothes InteractionStageBegin UnitAnimation Stand "
               "UnitClothes Next InteractionStageEnd");
        script("Code PressLiftButton InteractionStageBegin UnitAnimation Stand "
               "InteractionStageEnd");

        auto desk = [&](int32_t cx, int32_t mode) {
            const int32_t def = add_def(20, 26,
                                        {spot(desk_use, 1, -16, -48, 16, -16, 90),
                                         spot(desk_use, 2, 16, -48, 48, -16, 90),
                                         spot(desk_use, 3, -48, -48, -16, -16, 90)});
            auto* d = make<ItemFrontDesk>(def, at(cx), at(4));
            d->desk_mode = mode;
            d->set_rect_fields(cx, 4, cx, 4);
            floor->items->add(&d->number);
            return d;
        };
        check_in_desk = desk(10, 1);
        billing_desk = desk(20, 2);

        room = &add_room(4, 10, 9, 15, 1);
        Layout& l = *layout_list.get(layout_list.add_new(1, hotel->number));
        l.width = 6, l.height = 6;
        room->layout = l.number;
        auto inside = [&](Item* it, int32_t cx, int32_t cy) {
            it->room = room->number;
            it->set_rect_fields(cx, cy, cx, cy);
            add_test_room_item(*room, it->number);
            floor->items->add(&it->number);
            return it;
        };
        door = inside(make<Item>(add_def(17, 68,
                                         {spot(door_use, 1, -16, 16, 16, 48, 270),
                                          spot(door_use, 2, -16, -48, 16, -16, 90),
                                          spot(door_use, 3, -16, 48, 16, 80, 90),
                                          spot(door_use, 4, -16, -80, 16, -48, 270)}),
                                 at(6), at(10)),
                      6, 10);
        bed = inside(make<Item>(add_def(7, 21,
                                        {spot(bed_use, 1, 16, -16, 48, 16, 180),
                                         spot(bed_use, 2, -48, -16, -16, 16, 0)}),
                                at(6), at(13)),
                     6, 13);
        inside(
            make<Item>(add_def(22, 86, {spot(switch_use, 1, -16, 16, 16, 48, 270)}), at(8), at(11)),
            8, 11);
        inside(
            make<Item>(add_def(43, 8, {spot(seat_use, 1, -16, 16, 16, 48, 270, 2)}), at(8), at(14)),
            8, 14);
        hotel->room = room->number;
    }

    // The party appears at the lobby's entrance and starts its arrival.
    void arrive()
    {
        for (int32_t cx : {15, 16}) {
            auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, 1, 3));
            g.firm = hotel->number;
            party.push_back(&g);
        }
        make_test_party(*party[0], {party[1]});
        for (UnitGuest* g : party)
            g->start_action(ACT_ARRIVE_AT_DUZAV, hotel->number, 0);
    }
};

// The same stay on the demo pack's tables: its task rows, its scripts and
// the pack's own desk, door, double bed, switch, armchair and wardrobe,
// placed as the fixture places its own.
class GuestStayPackTest : public pack_tables::PackTablesTest, public StayWorld
{
public:
    Floor* floor = nullptr;

    void SetUp() override
    {
        PackTablesTest::SetUp();
        start_test_clock(4321, 600.0f);

        hotel = new CountingHotel();
        firm_list.append(hotel);
        hotel->state = Firm::state_open;
        hotel->firm_row = firm_res.find("DEMOINN");
        floor = floor_list.get(add_test_floor());
        floor->position.z = 40.0f;
        floor->level = 1;
        floor->firm = hotel->number;
        set_test_floor_grid(*floor, 32, 32);
        floor->create_path_grid();
        set_test_floors(*hotel, {floor->number});
        furnish();
    }
    void TearDown() override
    {
        trigger_list.free_all();
        clear_town_customers();
        free_test_rooms();
        unit_test::free_unit_paths();
        unit_array.free_all();
        item_array.clear();
        floor_list.free();
        firm_list.clear();
        OpinionList::clear();
        PackTablesTest::TearDown();
    }

    Item* place(const char* code, int32_t cx, int32_t cy)
    {
        const int32_t def = item_res.find(code);
        EXPECT_NE(def, 0) << code;
        Item* it = item_array.get(item_array.add_item(def));
        it->floor = floor->number;
        it->position = {unit_test::UnitTest::at(cx), unit_test::UnitTest::at(cy),
                        floor->position.z};
        it->set_rect_fields(cx, cy, cx, cy);
        floor->items->add(&it->number);
        return it;
    }
    Item* inside(const char* code, int32_t cx, int32_t cy)
    {
        Item* it = place(code, cx, cy);
        it->room = room->number;
        add_test_room_item(*room, it->number);
        return it;
    }
    void furnish()
    {
        auto desk = [&](int32_t cx, int32_t mode) {
            auto* d = dynamic_cast<ItemFrontDesk*>(place("DEMO\\FDESK01", cx, 4));
            EXPECT_NE(d, nullptr);
            d->desk_mode = mode;
            return d;
        };
        check_in_desk = desk(10, 1);
        billing_desk = desk(20, 2);

        room = &add_test_room(floor->number, 4, 10, 9, 15, 1);
        floor->inc_in_room_count(4, 10, 9, 15);
        Layout& l = *layout_list.get(layout_list.add_new(1, hotel->number));
        l.width = 6, l.height = 6;
        room->layout = l.number;
        door = inside("DEMO\\DOOR01", 6, 10);
        door->angle1 = 1.5707964f; // in the lower wall, facing into the room
        bed = inside("DEMO\\DBLBED01", 6, 13);
        inside("DEMO\\SWITCH01", 8, 12);
        inside("DEMO\\ARMCHAIR01", 8, 15);
        inside("DEMO\\WARDROBE01", 5, 15);
        hotel->room = room->number;
    }
    void arrive()
    {
        for (const auto& [code, cx] : {std::pair{"GUEST_M", 15}, std::pair{"GUEST_F", 16}}) {
            auto* g = dynamic_cast<UnitGuest*>(
                unit_array.get(unit_array.add_unit(unit_res.find(code), 0)));
            ASSERT_NE(g, nullptr) << code;
            g->set_position(unit_test::UnitTest::at(cx), unit_test::UnitTest::at(1),
                            floor->position.z);
            g->set_floor_index(floor->number);
            g->firm = hotel->number;
            party.push_back(g);
        }
        make_test_party(*party[0], {party[1]});
        for (UnitGuest* g : party)
            g->start_action(ACT_ARRIVE_AT_DUZAV, hotel->number, 0);
    }
};

TEST_F(GuestStayTest, APartyArrivesStaysSharesTheBedChecksOutOnceAndLeavesHoldingNothing)
{
    arrive();
    run_to_the_night();
    run_morning_and_check_out();
}

TEST_F(GuestStayPackTest, APartyStaysChecksOutOnceAndLeavesOnThePacksTablesAndItems)
{
    arrive();
    ASSERT_EQ(party.size(), 2u);
    run_to_the_night();
    EXPECT_FALSE(pastimes.empty()) << "the stay is filled with the pack's room pastimes";
    run_morning_and_check_out();
}

} // namespace
