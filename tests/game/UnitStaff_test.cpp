// The staff kinds: back to the post's place, the post staff's fetch with
// its request at most every 5000 ms and the post released at the end, the
// counter staff's serving before any roll and its break, the served marks
// by unit number, the server's five tasks, its seat nibble
// and cleared needs, the washer-up's hours and pace, the room walker, and
// the receptionists' saved block.
#include "UnitFixture.h"

#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "support/TempDir.h"
#include "support/TestParty.h"
#include "tables/InteractionScriptRes.h"
#include "units/OrderQueue.h"
#include "units/UnitStaff.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using unit_test::UnitTest;

class StaffKindTest : public UnitTest
{
public:
    // A unit of the kind, its row made on first use, standing on the cell.
    template <class T> T& staff(int32_t class_id, int32_t cx, int32_t cy)
    {
        Unit& u = add_test_unit_of_class(class_id);
        u.set_position(at(cx), at(cy), floor->position.z);
        u.set_floor_index(floor->number);
        u.set_state(Unit::state_idle, 1, -1);
        auto* t = dynamic_cast<T*>(&u);
        EXPECT_NE(t, nullptr);
        return *t;
    }
    // A staffed item with its staff member at place n.
    template <class T>
    T* post(int32_t class_id, int32_t type_id, std::vector<ItemInteract> places, Unit& member,
            int32_t n)
    {
        T* it = make<T>(add_def(class_id, type_id, std::move(places)), at(10), at(10));
        it->staff[0] = {member.unit_number, n};
        it->staff_count = 1;
        member.set_work_item(it->number);
        return it;
    }
    static const Order* queued(const Unit& u, int32_t i = 1) { return u.order_queue->get(i); }
    // An order ended as if the unit arrived.
    static void arrive(Unit& u)
    {
        u.order_queue->orders.clear(1);
        u.order_queue->current.type = 0;
    }
    // The seed after which random_range(1, 100) draws r.
    static uint32_t seed_rolling(int32_t r)
    {
        for (uint32_t s = 1; s < 100000; ++s) {
            misc.set_seed(s);
            if (misc.random_range(1, 100) == r)
                return s;
        }
        return 0;
    }
};

TEST_F(StaffKindTest, PostStaffReturnToTheFirstCellOfTheirPlace)
{
    for (const int32_t kind : {6, 20}) {
        SCOPED_TRACE(kind);
        Unit& u = kind == 6 ? static_cast<Unit&>(staff<UnitClass6>(6, 3, 3))
                            : static_cast<Unit&>(staff<UnitClass20>(20, 3, 3));
        std::vector<ItemInteract> places = {position(1, 1, 16, -16, 48, 16),
                                            position(1, 2, -48, -16, -16, 16, 180.0f)};
        Item* it = kind == 6 ? static_cast<Item*>(post<ItemClass80>(80, 82, places, u, 2))
                             : static_cast<Item*>(post<ItemClass93>(93, 394, places, u, 2));
        EXPECT_EQ(u.process(), 0);
        const Order* o = queued(u);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(+o->type, ORDER_WALK);
        EXPECT_EQ(+o->p[0], int32_t(at(9)));
        EXPECT_EQ(+o->p[1], int32_t(at(10)));
        EXPECT_EQ(+o->p[4], 180) << "turning to the place's way";
        EXPECT_EQ(+o->p[5], 1);
        arrive(u);
        floor->move_unit_footprint(u.unit_number, 9, 10);
        u.process();
        EXPECT_EQ(u.order_queue->count(), 0) << "there already";
        floor->move_unit_footprint(u.unit_number, 3, 3);
        u.action.kind = 1;
        u.process();
        EXPECT_EQ(u.order_queue->count(), 0) << "busy with an action";
        u.action.kind = 0;
        item_array.remove_item(it->number);
        u.process();
        EXPECT_EQ(u.order_queue->count(), 0) << "no post";
    }
}

TEST_F(StaffKindTest, TheCooksFetchAsksForServiceAtMostEveryFiveSecondsAndReleasesThePost)
{
    UnitClass20& cook = staff<UnitClass20>(20, 9, 10);
    ItemClass93* p = post<ItemClass93>(93, 394, {position(1, 1, -48, -16, -16, 16)}, cook, 1);
    Unit& guest = unit_on_cell(4, 4);
    cook.start_action(1, int32_t((uint32_t(guest.unit_number) << 16) | 77), 0);
    cook.action.step = 2;
    cook.activity_step();
    EXPECT_EQ(p->served_flag, 1);
    EXPECT_EQ(p->served_def, 77);
    EXPECT_EQ(cook.action.step, 2) << "the step waits";
    cook.activity_step();
    EXPECT_EQ(cook.action.step, 3) << "occupied: on";
    const uint32_t t0 = game_sys.total_game_time;
    cook.last_request_time = t0 - 5000;
    cook.activity_step();
    EXPECT_EQ(cook.last_request_time, t0);
    game_sys.total_game_time = t0 + 4999;
    cook.activity_step();
    EXPECT_EQ(cook.last_request_time, t0) << "too soon";
    game_sys.total_game_time = t0 + 5000;
    cook.activity_step();
    EXPECT_EQ(cook.last_request_time, t0 + 5000);
    p->served_flag = 0; // the guest took it
    cook.activity_step();
    EXPECT_EQ(cook.action.step, 4);
    p->served_flag = 1;
    cook.activity_step();
    EXPECT_EQ(cook.action.kind, 0) << "finished";
    EXPECT_EQ(p->served_flag, 0) << "the post is released";
    EXPECT_EQ(p->served_def, 0);

    // Step 1 without a room finishes 0: the action ends.
    cook.start_action(1, guest.unit_number << 16, 0);
    cook.activity_step();
    EXPECT_EQ(cook.action.kind, 0);
    // A guest gone: step 2 finishes 0 and moves on to step 3.
    cook.start_action(1, 999 << 16, 0);
    cook.action.step = 2;
    cook.activity_step();
    EXPECT_EQ(cook.action.step, 3);
}

TEST_F(StaffKindTest, TheChefOnlyStoresTheRequestAndWalksToItsPost)
{
    UnitClass6& chef = staff<UnitClass6>(6, 3, 3);
    ItemClass80* p = post<ItemClass80>(80, 82, {position(1, 1, -48, -16, -16, 16)}, chef, 1);
    Unit& guest = unit_on_cell(4, 4);
    chef.start_action(1, int32_t((uint32_t(guest.unit_number) << 16) | 12), 0);
    chef.action.step = 2;
    chef.activity_step();
    EXPECT_EQ(p->served_def, 12);
    EXPECT_EQ(p->served_flag, 0) << "it does not occupy the post";
    const Order* o = queued(chef);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(+o->type, ORDER_USE_ITEM);
    EXPECT_EQ(+o->p[0], p->number);
    arrive(chef);
    p->served_flag = 1;
    chef.activity_step();
    EXPECT_EQ(chef.action.step, 3);
    chef.finish_action(1);
    EXPECT_EQ(p->served_flag, 0);
    EXPECT_EQ(p->served_def, 0);
    // Step 1 needs the guest and a room area.
    chef.start_action(1, 999 << 16, 0);
    chef.activity_step();
    EXPECT_EQ(chef.action.kind, 0);
}

TEST_F(StaffKindTest, TheCounterStaffServesBeforeAnyRollAndRestsOnlyWhenItsTimeHasCome)
{
    UnitClass8& s = staff<UnitClass8>(8, 3, 3);
    s.staff_record = 41;
    ItemClass1* counter =
        post<ItemClass1>(1, 0,
                         {position(18, 1, -16, 48, 16, 80), position(29, 2, -112, -16, -80, 16),
                          position(29, 5, 48, -16, 80, 16), position(29, 7, 80, -16, 112, 16)},
                         s, 1);
    // Nobody waits: a roll of 1 before the break time does nothing at all.
    const uint32_t one = seed_rolling(1);
    ASSERT_NE(one, 0u);
    s.block.next_break_time = game_sys.total_game_time + 1;
    misc.set_seed(one);
    EXPECT_EQ(s.process(), 0);
    EXPECT_EQ(s.action.kind, 0);
    EXPECT_EQ(s.order_queue->count(), 0) << "no wander either";
    // Its time come: the break starts and walks to a break place of group 7.
    s.block.next_break_time = 0;
    misc.set_seed(one);
    s.process();
    EXPECT_EQ(s.action.kind, 2);
    s.activity_step();
    const Order* o = queued(s);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(+o->p[1], 4);
    EXPECT_EQ(s.action.kind, 0) << "one step";
    EXPECT_GE(s.block.next_break_time, game_sys.total_game_time + 10 * 2500);
    arrive(s);
    // A roll of 2 wanders to a counter place when its time has come.
    const uint32_t two = seed_rolling(2);
    misc.set_seed(two);
    s.block.next_wander_time = 0;
    EXPECT_EQ(s.process(), 1);
    ASSERT_NE(queued(s), nullptr);
    EXPECT_EQ(+queued(s)->type, ORDER_WALK);
    arrive(s);

    // A guest waits: it is served at once, before any roll.
    Unit& guest = unit_on_cell(7, 10);
    Item* tray = make<Item>(add_def(0, 0, {position(1, 1, 0, 0, 32, 32)}), at(1), at(1));
    guest.take_item(tray->number, 1, 2);
    counter->add_listed_unit(guest.unit_number);
    misc.set_seed(5);
    EXPECT_EQ(s.process(), 0);
    const int32_t after = misc.random(1000);
    misc.set_seed(5);
    EXPECT_EQ(after, misc.random(1000)) << "no roll";
    ASSERT_EQ(s.action.kind, 1);
    EXPECT_EQ(s.action.target, guest.unit_number);
    EXPECT_TRUE(s.is_engaged());
    // Step 1: to the counter place in line with the guest.
    s.activity_step();
    ASSERT_NE(queued(s), nullptr);
    EXPECT_EQ(+queued(s)->p[0], int32_t(at(7)));
    arrive(s);
    floor->move_unit_footprint(s.unit_number, 7, 10);
    s.activity_step();
    EXPECT_EQ(s.action.step, 2);
    for (int i = 0; i < 3; ++i) {
        arrive(s);
        s.activity_step();
    }
    EXPECT_EQ(s.action.step, 5);
    EXPECT_EQ(guest.served, 1);
    EXPECT_EQ(guest.served_by, s.unit_number) << "the unit, not its staff record 41";
    EXPECT_EQ(counter->first_unmarked_unit(), 0);
    arrive(s);
    s.activity_step();
    EXPECT_EQ(s.action.kind, 0);
    EXPECT_FALSE(counter->has_member(guest.unit_number));
    EXPECT_FALSE(s.is_engaged());
    UnitHand::drop(guest, 2);
}

TEST_F(StaffKindTest, TheServersTasksEndOnMissingGuestsAndGoOnWhenLoaded)
{
    UnitClass4& s = staff<UnitClass4>(4, 3, 3);
    Unit& guest = unit_on_cell(6, 6, 3);
    UnitClass6& chef = staff<UnitClass6>(6, 20, 20);
    UnitClass20& barista = staff<UnitClass20>(20, 22, 22);
    const std::vector<ItemInteract> three = {
        position(1, 1, 0, 0, 32, 32), position(1, 2, 0, 32, 32, 64), position(1, 3, 32, 0, 64, 32)};
    Item* station = make<Item>(add_def(0, 0, three), at(20), at(24));
    Item* bar = make<Item>(add_def(0, 0, three), at(24), at(24));
    chef.set_work_item(station->number);
    barista.set_work_item(bar->number);
    const auto target = [&](int32_t second) {
        return int32_t((uint32_t(guest.unit_number) << 16) | uint32_t(second));
    };
    // A missing guest ends the task through its last step.
    s.start_action(1, int32_t(999u << 16), 0);
    s.activity_step();
    EXPECT_EQ(s.action.step, 3);
    s.activity_step();
    EXPECT_EQ(s.action.kind, 0);
    // Loaded already: on to serving.
    s.needs[0] = 1;
    s.poll_ms = 5;
    s.start_action(1, target(chef.unit_number), 0);
    s.activity_step();
    EXPECT_EQ(s.action.step, 2);
    EXPECT_EQ(s.poll_ms, 0u);
    s.needs[0] = 0;
    s.end_all_actions();
    // Fetching: kind 1 at the chef's interaction 2, kind 3 at the barista's 3.
    const struct
    {
        int32_t kind, second;
        Item* at_item;
        int32_t spot;
    } fetches[] = {{1, 0, station, 2}, {3, 0, bar, 3}};
    for (const auto& f : fetches) {
        SCOPED_TRACE(f.kind);
        s.start_action(f.kind, target(f.kind == 1 ? chef.unit_number : barista.unit_number), 0);
        s.activity_step();
        const Order* o = queued(s);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(+o->p[0], f.at_item->number);
        EXPECT_EQ(+o->p[1], f.spot);
        EXPECT_NE(s.needs[0], 0) << "what it fetches loads it";
        arrive(s);
        s.activity_step();
        EXPECT_EQ(s.action.step, 2) << "the fetch is not walked twice";
        s.end_all_actions();
        // The cook of the other kind is refused.
        s.start_action(f.kind, target(f.kind == 1 ? barista.unit_number : chef.unit_number), 0);
        s.activity_step();
        EXPECT_EQ(s.action.step, 3) << "finished 0";
        s.end_all_actions();
    }
    // Serving walks to the guest's place at its table and puts the load
    // down; the next step marks the guest served.
    Item* table = make<Item>(
        add_def(0, 0, {position(5, 1, -48, -16, -16, 16), position(26, 2, 16, -16, 48, 16)}), at(6),
        at(7));
    guest.target_item = table->number;
    s.start_action(1, target(chef.unit_number), 0);
    s.needs[0] = 1;
    s.action.step = 2;
    s.activity_step();
    ASSERT_NE(queued(s), nullptr);
    EXPECT_EQ(+queued(s)->p[0], table->number);
    EXPECT_EQ(+queued(s)->p[1], 2);
    EXPECT_EQ(s.needs[0], 0);
    arrive(s);
    s.activity_step();
    EXPECT_EQ(s.action.step, 3) << "the serve is not walked twice";
    s.activity_step();
    EXPECT_EQ(guest.served, 1);
    EXPECT_EQ(s.action.kind, 0);
    guest.served = 0;
    guest.target_item = 0;
    // Kind 2 outside a room of kind 4 ends with 0 at once.
    s.start_action(2, target(5), 0);
    s.activity_step();
    EXPECT_EQ(s.action.step, 4);
    s.activity_step();
    EXPECT_EQ(s.action.kind, 0);
    // Marking serves the guest and its party, by the server's unit number.
    auto& friend_of = dynamic_cast<UnitGuest&>(unit_on_cell(7, 7, 3));
    make_test_party(dynamic_cast<UnitGuest&>(guest), {&friend_of});
    s.start_action(1, target(0), 0);
    s.action.step = 3;
    s.activity_step();
    EXPECT_EQ(guest.served, 1);
    EXPECT_EQ(guest.served_by, s.unit_number);
    EXPECT_EQ(friend_of.served, 1);
    EXPECT_EQ(s.action.kind, 0);
    // Its end clears the needs and what it carried.
    s.needs[0] = s.needs[1] = 3;
    s.set_carried_type(0, 2);
    s.start_action(4, 0, 0);
    s.finish_action(1);
    EXPECT_EQ(s.needs[0] | s.needs[1], 0);
    EXPECT_EQ(s.carried_type[0], 0);
}

TEST_F(StaffKindTest, TheServerLaysGlassesAndClearsItemsInTwoSteps)
{
    UnitClass4& s = staff<UnitClass4>(4, 3, 3);
    Unit& guest = unit_on_cell(6, 6);
    auto* table = make<ItemRestaurantTable>(
        add_def(14, 46, {position(28, 1, 16, -16, 48, 16), position(27, 2, -48, -16, -16, 16)}),
        at(10), at(10));
    // A side table of no set: its place for the guest is its first of kind 28.
    Item* side = make<Item>(add_def(0, 0, {position(28, 1, 16, -16, 48, 16)}), at(14), at(14));
    // Kind 4: no table for the guest ends it with 0 after its second step.
    s.start_action(4, guest.unit_number, 0);
    s.activity_step();
    EXPECT_EQ(s.action.step, 2);
    s.activity_step();
    EXPECT_EQ(s.action.kind, 0);
    // Glasses not laid: to the table's place for the guest.
    guest.target_item = side->number;
    s.start_action(4, guest.unit_number, 0);
    s.activity_step();
    ASSERT_NE(queued(s), nullptr);
    EXPECT_EQ(+queued(s)->p[0], side->number);
    EXPECT_EQ(+queued(s)->p[1], 1);
    arrive(s);
    s.end_all_actions();
    // Laid already: done at once.
    guest.target_item = table->number;
    table->glasses = 1;
    s.start_action(4, guest.unit_number, 0);
    s.activity_step();
    EXPECT_EQ(s.action.step, 2);
    EXPECT_EQ(s.order_queue->count(), 0);
    s.end_all_actions();

    // Kind 5: a clean table is done at once, used or not.
    for (bool used : {false, true}) {
        SCOPED_TRACE(used);
        if (used)
            table->occupy_interaction(1);
        s.start_action(5, table->number, 0);
        s.activity_step();
        EXPECT_EQ(s.action.step, 2);
        EXPECT_EQ(s.order_queue->count(), 0);
        s.end_all_actions();
    }
    table->release_interaction(1);
    // A table its party has left is used by nobody and is cleared all the
    // same, at a free place of group 27, with one walk.
    table->lay();
    table->finish_meal();
    ASSERT_FALSE(table->is_clean());
    s.start_action(5, table->number, 0);
    s.activity_step();
    ASSERT_NE(queued(s), nullptr);
    EXPECT_EQ(+queued(s)->p[1], 2);
    arrive(s);
    s.activity_step();
    EXPECT_EQ(s.action.step, 2) << "one walk is enough";
    EXPECT_EQ(s.order_queue->count(), 0);
    s.end_all_actions();
    // Any other item is cleared while it is in use, else it is done.
    Item* tray = make<Item>(
        add_def(0, 0, {position(1, 1, 16, -16, 48, 16), position(27, 2, -48, -16, -16, 16)}),
        at(16), at(16));
    s.start_action(5, tray->number, 0);
    s.activity_step();
    EXPECT_EQ(s.action.step, 2);
    s.end_all_actions();
    tray->occupy_interaction(1);
    s.start_action(5, tray->number, 0);
    s.activity_step();
    ASSERT_NE(queued(s), nullptr);
    EXPECT_EQ(+queued(s)->p[1], 2);
    arrive(s);
    s.end_all_actions();
    s.start_action(5, 999, 0);
    s.activity_step();
    EXPECT_EQ(s.action.step, 2) << "no item: finished 0";
}

TEST_F(StaffKindTest, TheServersSituationCarriesTheGuestsSeat)
{
    UnitClass4& s = staff<UnitClass4>(4, 3, 3);
    auto& leader = dynamic_cast<UnitGuest&>(unit_on_cell(5, 5, 3));
    auto& guest = dynamic_cast<UnitGuest&>(unit_on_cell(12, 10, 3));
    // Seats of kinds 3, 5, 6 and 8; the guest sits at the second.
    Item* table =
        make<Item>(add_def(0, 0,
                           {position(3, 1, -48, -16, -16, 16), position(1, 2, 0, 0, 1, 1),
                            position(5, 3, 48, -16, 80, 16), position(6, 4, 16, 16, 48, 48)}),
                   at(10), at(10));
    leader.target_item = table->number;
    make_test_party(leader, {&guest});
    s.start_action(1, int32_t(uint32_t(guest.unit_number) << 16), 0);
    InteractionRef r{};
    s.hand_state(r, 1);
    EXPECT_EQ(r.unit_states[0] & 0xF, 2) << "the leader's table, the second seat";
    s.end_all_actions();
    InteractionRef idle{};
    s.hand_state(idle, 1);
    EXPECT_EQ(idle.unit_states[0] & 0xF, 0) << "no action, no seat";
}

TEST_F(StaffKindTest, TheWasherUpKeepsItsHoursAndItsPace)
{
    UnitClass7& w = staff<UnitClass7>(7, 3, 3);
    Item* station = make<Item>(add_def(0, 0, {position(1, 1, 16, -16, 48, 16)}), at(10), at(10));
    w.set_work_item(station->number);
    game_clock.minute = 300.0f;
    EXPECT_EQ(w.process(), 0);
    EXPECT_EQ(w.block.last_choice_time, 0u) << "before 06:00 it does not choose";
    game_clock.minute = 360.0f;
    w.process();
    const uint32_t t0 = game_sys.total_game_time;
    EXPECT_EQ(w.block.last_choice_time, t0);
    game_sys.total_game_time = t0 + 3000;
    w.process();
    EXPECT_EQ(w.block.last_choice_time, t0) << "at most every 3000 ms";
    game_sys.total_game_time = t0 + 3001;
    w.process();
    EXPECT_EQ(w.block.last_choice_time, t0 + 3001);

    // Without its station it never moves by itself.
    item_array.remove_item(station->number);
    for (int i = 0; i < 40; ++i) {
        game_sys.total_game_time += 3001;
        EXPECT_EQ(w.process(), 0);
    }
    EXPECT_EQ(w.order_queue->count(), 0);
}

TEST_F(StaffKindTest, TheRoomWalkerStaysWithoutAFreePlaceAndSeatsGuests)
{
    UnitClass3& s = staff<UnitClass3>(3, 5, 5);
    Room& room = add_room(2, 2, 8, 8);
    s.set_work_item(room.number);
    for (int32_t y = 3; y <= 7; ++y)
        for (int32_t x = 3; x <= 7; ++x)
            block(x, y);
    EXPECT_EQ(s.process(), 0);
    EXPECT_EQ(s.order_queue->count(), 0) << "no free place: it stays";
    floor->get_grid_cell(4, 4)->set_kind(FloorGridCell::kind_open);
    floor->refresh_cell_flag(4, 4);
    int walked = 0;
    for (int i = 0; i < 40 && !walked; ++i)
        walked = s.process();
    EXPECT_EQ(walked, 1);
    ASSERT_NE(queued(s), nullptr);
    EXPECT_EQ(+queued(s)->p[0], int32_t(at(4)));
    arrive(s);

    // Seating: the guest's table's place of code 24, for both of them.
    Unit& guest = unit_on_cell(12, 12);
    Item* table = make<Item>(add_def(0, 0, {position(24, 1, 16, -16, 48, 16)}), at(14), at(14));
    guest.target_item = table->number;
    s.start_action(1, guest.unit_number, 0);
    s.activity_step();
    EXPECT_EQ(s.action.step, 2);
    ASSERT_NE(queued(s), nullptr);
    EXPECT_EQ(+queued(s)->type, ORDER_USE_ITEM_LEAD);
    ASSERT_NE(queued(guest), nullptr);
    EXPECT_EQ(+queued(guest)->type, ORDER_USE_ITEM_FOLLOW);
    arrive(s);
    s.activity_step();
    EXPECT_EQ(guest.served, 1);
    EXPECT_EQ(guest.served_by, s.unit_number) << "the unit number, not the staff record";
    s.activity_step();
    EXPECT_EQ(s.action.kind, 0);
    // No place for the guest: the seating ends at step 3.
    guest.target_item = 0;
    s.start_action(1, guest.unit_number, 0);
    s.activity_step();
    EXPECT_EQ(s.action.step, 3);
}

TEST_F(StaffKindTest, TheReceptionistsSaveEightZerosAndReadThemPast)
{
    TempDir dir;
    const std::string path = dir / "unit.sav";
    Unit& u = add_test_unit_of_class(13);
    ASSERT_NE(dynamic_cast<UnitClass5*>(&u), nullptr);
    u.customer = 5;
    {
        File f;
        f.create(path.c_str(), 0, 1);
        ASSERT_EQ(u.save(f), 1);
    }
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GE(bytes.size(), 10u);
    const size_t block = bytes.size() - 10; // its length, then the eight bytes
    EXPECT_EQ(bytes[block] | bytes[block + 1] << 8, 8);
    for (size_t i = block + 2; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], 0);
    for (size_t i = block + 2; i < bytes.size(); ++i)
        bytes[i] = 0xAB; // what another writer left there
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::unique_ptr<Unit> back(UnitArray::create_unit(u.unit_type));
    File f;
    f.open(path.c_str(), 0, 1);
    ASSERT_EQ(back->load(f), 1);
    EXPECT_EQ(back->customer, 5);
    EXPECT_EQ(back->block_size(), 8);
    EXPECT_EQ(back->process(), 0) << "no idle pose yet";
}

} // namespace
