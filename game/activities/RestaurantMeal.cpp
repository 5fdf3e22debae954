// Activity 12: a meal in a restaurant. The guest (or the party's leader)
// reports at the reception, takes a table with enough seats, chooses its
// dishes within the budget, sits, orders and is served by the staff and
// the cook, or at a self-service menu fetches its food; it eats, tastes,
// asks for the bill and pays for the members in its room. Companions keep
// in step with their leader.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/PartyMeal.h"
#include "activities/RoomPastimes.h"
#include "activities/SeatedIdle.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Staff.h"
#include "flow/FlowTables.h"
#include "flow/Message.h"
#include "flow/MessageCenter.h"
#include "flow/MessageInbox.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDining.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "units/OrderQueue.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <memory>

namespace {

// The limits are compared with the time since the step began, so each step that uses one has its
// own full allowance.
constexpr uint32_t poll_period = 3000;
constexpr uint32_t seat_limit_ms = 180000;
constexpr uint32_t order_limit_ms = 60000;
constexpr uint32_t slow_kitchen_ms = 90000;
constexpr uint32_t cook_limit_ms = 150000;
constexpr uint32_t fetch_limit_ms = 60000;
constexpr int32_t self_service_menu = 5;
constexpr int32_t table_class = 14;
constexpr int32_t cash_desk_class = 10;
constexpr int32_t kitchen_area_kind = 17;
constexpr int32_t station_type = 82;
constexpr int32_t service_type = 70;
constexpr int32_t counter_type = 270;
constexpr int32_t missing_small_table = 105;
constexpr int32_t missing_large_table = 106;
constexpr int32_t opinion_dear_meal = 19;
constexpr int32_t opinion_poor_kitchen = 20;
constexpr int32_t opinion_slow_kitchen = 21;
constexpr int32_t opinion_kitchen_gave_up = 22;
constexpr int32_t opinion_poor_class54 = 23;
constexpr int32_t opinion_poor_service = 24;
constexpr int32_t opinion_few_waiters = 25;
constexpr int32_t opinion_no_dishes = 26;
// Staff counts below these two numbers earn the restaurant an opinion when service is late or
// fails to come.
constexpr int32_t few_waiters = 2;
constexpr int32_t few_kitchen_staff = 6;
constexpr int32_t meal_need = 2;
constexpr int32_t no_cash_desk_message = 18;
constexpr int32_t minutes_a_day = 1440;
constexpr int32_t last_step = 100;

// When the firm was last told that a restaurant takes no money: one
// message for every restaurant a day.
int32_t no_cash_desk_day = 0;
int32_t no_cash_desk_minute = 0;

RoomKind2* restaurant(const UnitGuest& g)
{
    // The cast gives null both outside any room and in a room of another kind, so callers need a
    // single test.
    return dynamic_cast<RoomKind2*>(room_list.get(g.room_at_position()));
}

bool self_service(const RoomKind2* room)
{
    // A missing room counts as served, which sends the guest on to the order step, where the
    // missing room ends the meal.
    return room && room->cuisine == self_service_menu;
}

enum class Gate
{
    wait,
    open,
    failed
};

// The leader's gate: failed once a member ended its meal, open when every
// member has caught up.
Gate party_gate(const UnitGuest& lead)
{
    // The failure test precedes the step test because step 100 is also beyond the leader's step.
    // With the leader at 24, members at 24 and 23 mean wait, while 24 and 100 mean failed. A
    // waiting member found first hides a failed one behind it until a later look.
    for (int32_t n = 0; n < lead.companion_count(); ++n)
        if (const UnitGuest* m = lead.party_member(n); m && m != &lead) {
            if (m->action_step_at_least(ACT_RESTAURANT_MEAL, last_step))
                return Gate::failed;
            if (!m->action_step_at_least(ACT_RESTAURANT_MEAL, lead.action.step))
                return Gate::wait;
        }
    return Gate::open;
}

// The table of the party: the guest's target item, or its leader's.
ItemRestaurantTable* party_table(const UnitGuest& g)
{
    // A companion gets no target item in table_step, so it looks up the table through its leader.
    // The result is null once the leader lets go of the table.
    const UnitGuest* owner = g.is_companion() ? g.leader() : &g;
    return owner ? dynamic_cast<ItemRestaurantTable*>(item_array.get(owner->target_item)) : nullptr;
}

// The table of the chair the guest sits on.
ItemRestaurantTable* held_table(const UnitGuest& g)
{
    // Goes by the chair actually held and not by the target item, so it gives null for a guest
    // that is not seated.
    return dynamic_cast<ItemRestaurantTable*>(meal_seat_set_member(g, table_class));
}

// The guest and then each existing companion choose within the budget of
// the guest's own customer; false at the first refusal.
bool party_chooses_dishes(UnitGuest& g, const Room& room)
{
    const Customer* c = g.get_customer();
    // A daily budget of 45000 becomes 45.0, and a guest without a customer chooses with 0. Each
    // member gets the whole amount as its limit, not a share of it.
    const float budget = c ? static_cast<float>(c->daily_budget) / 1000.0f : 0.0f;
    if (!g.choose_dishes(room.number, budget))
        return false;
    for (int32_t n = 0; g.is_leader() && n < g.companion_count(); ++n)
        if (UnitGuest* m = g.party_member(n);
            m && m != &g && !m->choose_dishes(room.number, budget))
            return false;
    return true;
}

// Walks to the chair of the guest's seat; false without a table or seat.
bool go_to_chair(UnitGuest& g, ItemRestaurantTable* table, bool note_dish)
{
    const int32_t seat = table ? meal_seat_of(g, *table) : -1;
    if (seat < 0)
        return false;
    // The dish is noted on the first walk to the chair only; a guest coming back with its food
    // leaves the seat's entry as it is.
    if (note_dish)
        table->set_seat(seat, g.random_ordered_dish());
    meal_walk_to_seat(g, *table, seat);
    return true;
}

void reception_step(UnitGuest& g)
{
    // The lambda must stay without captures, as it is passed as a plain function pointer. Desk 0
    // for a missing room keeps meal_report_at_reception from reading that room.
    meal_reception_step(g, ACT_RESTAURANT_MEAL, poll_period, [](const UnitGuest& u) {
        const RoomKind2* room = restaurant(u);
        return MealReception{room, room ? room->random_item_of_class39() : 0};
    });
}

void table_step(UnitGuest& g)
{
    if (!meal_poll_due(g, poll_period))
        return;
    if (g.is_companion()) {
        meal_companion_place_step(g, ACT_RESTAURANT_MEAL);
        return;
    }
    RoomKind2* room = restaurant(g);
    // A restaurant without a kitchen area, a usable station, or a usable service item inside that
    // area cannot serve, so the step fails before a table is looked for. No opinion is given for
    // this.
    if (!room || !room->find_area_of_kind(kitchen_area_kind) ||
        room->count_usable_items_of_type(station_type) == 0 ||
        room->count_usable_items_of_type_in_area(kitchen_area_kind, service_type) == 0) {
        activity_report(g, 0);
        return;
    }
    const Customer* c = g.get_customer();
    // Only a leader counts its whole party. A single guest, or a leader without a customer, asks
    // for a table for one.
    const int32_t persons = g.is_leader() && c ? c->person_count() : 1;
    const int32_t table = room->choose_table(persons);
    if (!item_array.get(table)) {
        // One or two persons miss the small table; for a larger party chance decides which of the
        // two sizes is named.
        g.opinion_item_class(persons <= 2 || misc.random(2) == 1 ? missing_small_table
                                                                 : missing_large_table,
                             0, room->layout);
        activity_report(g, 0);
        return;
    }
    // Served guests must find dishes within the budget before they take a table. Self-service
    // skips this test here.
    if (!self_service(room) && !party_chooses_dishes(g, *room)) {
        g.add_opinion(opinion_no_dishes, room->layout, 0, room->type_code, 0);
        activity_report(g, 0);
        return;
    }
    // Set only after all tests have passed: companions take a leader that is ahead with a target
    // item as a success, and one without as a failure.
    g.set_target_item(table);
    activity_report(g, 1);
}

void seat_step(UnitGuest& g)
{
    if (!meal_wait_looks(g, seat_limit_ms, poll_period))
        return;
    // Here a companion only checks that its leader is still in the meal. It does not move on when
    // the leader does, because it has to reach its own chair first.
    if (g.is_companion() && !meal_leader_still_at(g, ACT_RESTAURANT_MEAL)) {
        activity_report(g, 0);
        return;
    }
    ItemRestaurantTable* table = party_table(g);
    // The walk is ordered again at each look until the guest holds a chair of the table's set, or
    // until the limit of 180000 ms runs out.
    if (meal_seated_at(g, table)) {
        activity_report(g, 1);
        return;
    }
    if (!go_to_chair(g, table, true))
        activity_report(g, 0);
}

void seated_step(UnitGuest& g)
{
    if (!meal_wait_looks(g, seat_limit_ms, poll_period))
        return;
    if (g.is_companion()) {
        meal_follow_leader(g, ACT_RESTAURANT_MEAL);
        return;
    }
    if (meal_single(g)) {
        activity_report(g, 1);
        return;
    }
    const Gate gate = party_gate(g);
    // While a member is still on its way nothing is reported, so the leader looks again after the
    // poll period, within the seat limit.
    if (gate != Gate::open) {
        if (gate == Gate::failed)
            activity_report(g, 0);
        return;
    }
    const RoomKind2* room = restaurant(g);
    // The party chooses once more when all are seated, at self-service too. A refusal now ends the
    // meal without an opinion; single guests have left the step above.
    if (!room || !party_chooses_dishes(g, *room)) {
        activity_report(g, 0);
        return;
    }
    if (!self_service(room))
        g.play_script_by_name("TestReAttactCaptain", 0);
    activity_report(g, 1);
}

void order_step(UnitGuest& g)
{
    RoomKind2* room = restaurant(g);
    // The mark is tested before the limit, so a guest served at the last moment is not sent away.
    // It also lets a companion go on by itself when it has been served.
    if (g.served != 0) {
        if (room)
            meal_judge_server(g, *room, opinion_poor_service);
        activity_report(g, 1);
        return;
    }
    if (g.is_companion()) {
        meal_follow_leader(g, ACT_RESTAURANT_MEAL);
        return;
    }
    if (!meal_poll_due(g, poll_period))
        return;
    if (!room) {
        activity_report(g, 0);
        return;
    }
    if (meal_step_older_than(g, order_limit_ms)) {
        // The task is withdrawn before the step fails, so that no request stays behind for a guest
        // that leaves.
        if (room->has_task1_for(g.unit_number))
            room->cancel_task1_for(g.unit_number);
        if (room->staff_count_a < few_waiters)
            g.add_opinion(opinion_few_waiters, room->layout, 0, room->type_code,
                          room->staff_count_a);
        activity_report(g, 0);
        return;
    }
    // Asked again at each look, about every 3000 ms, until the guest is served or 60000 ms have
    // passed.
    room->request_task1(g.unit_number);
}

void food_step(UnitGuest& g)
{
    if (g.is_companion() && !meal_leader_still_at(g, ACT_RESTAURANT_MEAL)) {
        activity_report(g, 0);
        return;
    }
    ItemRestaurantTable* table = held_table(g);
    if (!table) {
        activity_report(g, 0);
        return;
    }
    // Whoever of the party gets here first lays the glasses; the test keeps the others from laying
    // them again.
    if (!table->glasses_laid())
        table->lay_glasses();
    // A companion waits for its own served mark, not for the leader to be ahead, and asks the
    // kitchen for nothing itself. It has no time limit of its own here, but fails when its leader
    // gives up.
    if (g.is_companion()) {
        if (g.served != 0)
            activity_report(g, 1);
        else
            activity_restaurant_table_idle(g);
        return;
    }
    RoomKind2* room = restaurant(g);
    if (g.served != 0) {
        if (room) {
            meal_judge_server(g, *room, opinion_poor_service);
            // Food that comes after 100000 ms with four kitchen staff earns the opinion; with six
            // it does not. Past 150000 ms the unserved guest gives up below.
            if (meal_step_older_than(g, slow_kitchen_ms) && room->staff_count_b < few_kitchen_staff)
                g.add_opinion(opinion_slow_kitchen, room->layout, 0, room->type_code,
                              room->staff_count_b);
        }
        activity_report(g, 1);
        return;
    }
    if (!meal_poll_due(g, poll_period))
        return;
    const int32_t seat = meal_seat_of(g, *table);
    // A guest outside its leader's list has seat -1 and asks with dish 0.
    const int32_t dish = seat >= 0 ? table->seat_food(seat) : 0;
    if (!room) {
        activity_report(g, 0);
        return;
    }
    if (meal_step_older_than(g, cook_limit_ms)) {
        if (room->is_cooking_for(g.unit_number))
            room->cancel_cooking_for(g.unit_number);
        if (room->staff_count_b < few_kitchen_staff)
            g.add_opinion(opinion_kitchen_gave_up, room->layout, 0, room->type_code,
                          room->staff_count_b);
        activity_report(g, 0);
        return;
    }
    room->request_cooking(g.unit_number, dish);
    activity_restaurant_table_idle(g);
}

bool carries_food(const UnitGuest& g)
{
    // This one test ends the fetching when the food is in hand, and ends the way back when it has
    // been put down.
    return g.carried_type[1] != 0;
}

void fetch_step(UnitGuest& g)
{
    if (carries_food(g)) {
        activity_report(g, 1);
        return;
    }
    Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 0);
        return;
    }
    const int32_t counter = room->find_item_for_unit(counter_type, 0);
    if (item_array.get(counter)) {
        // Nothing is reported, so the step stays open; it ends on a later pass that finds the food
        // in hand.
        g.go_use_item(counter, 1, 0);
        return;
    }
    g.opinion_item_type(counter_type, 0, room->layout);
    // Usable counters that merely could not be had now keep the step open for another try; only a
    // room with none at all ends the meal.
    if (room->count_usable_items_of_type(counter_type) == 0)
        activity_report(g, 0);
}

void back_to_table_step(UnitGuest& g)
{
    if (meal_step_older_than(g, fetch_limit_ms)) {
        activity_report(g, 0);
        return;
    }
    // Every third look the guest steps aside, out of the way of others.
    if (++g.action.tries % 3 == 0) {
        // The first two passes head for the table and the third steps aside, then again the sixth
        // and the ninth. Without a queue or a free position that pass simply does nothing.
        const Room* room = room_list.get(g.room_at_position());
        D3DVECTOR at{};
        if (room && g.order_queue &&
            room->random_free_position_near(at, g.position.x, g.position.y, 4))
            g.order_queue->add(&g, ORDER_WALK, 1, 0, static_cast<int32_t>(at.x),
                               static_cast<int32_t>(at.y), static_cast<int32_t>(g.position.z), 1, 0,
                               0);
        return;
    }
    if (!carries_food(g)) {
        activity_report(g, 1);
        return;
    }
    ItemRestaurantTable* table = party_table(g);
    const int32_t seat = table ? meal_seat_of(g, *table) : -1;
    if (seat < 0) {
        activity_report(g, 0);
        return;
    }
    // Place 0 gives no order, and the guest tries again until the limit of 60000 ms ends the step.
    if (const int32_t place = table->seat_position(seat); place != 0)
        g.go_use_item(table->number, place, 0);
}

void back_on_chair_step(UnitGuest& g)
{
    // Any item in hand 2 is taken as the chair; the table is not compared as it is in seat_step.
    if (g.hand2_busy()) {
        activity_report(g, 1);
        return;
    }
    if (!go_to_chair(g, party_table(g), false))
        activity_report(g, 0);
}

void eat_step(UnitGuest& g)
{
    ItemRestaurantTable* table = held_table(g);
    if (!table) {
        activity_report(g, 0);
        return;
    }
    // Place 0 means that nothing is there for this guest yet, so the step stays open without a
    // report.
    const int32_t place = table->place_of_unit_kind5(g.unit_number);
    if (place == 0)
        return;
    // The minutes are turned into the duration of the use order: 20 minutes are 1200000 ms, and
    // divided by 24 that leaves 50000.
    const int32_t minutes = misc.random_range(15, 25);
    g.go_use_item(table->number, place,
                  static_cast<int32_t>(static_cast<float>(minutes * 60000) / 24.0f));
    activity_report(g, 1);
}

void taste_step(UnitGuest& g)
{
    const RoomKind2* room = restaurant(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    const float r = static_cast<float>(static_cast<int32_t>(room->layout_rating()));
    // The taste lies within 10 points of the layout's rating, cut to 0 to 100: a rating of 45
    // gives 35 to 55, one of 95 gives 85 to 100.
    const float v = misc.random_frange(std::max(r - 10.0f, 0.0f), std::min(r + 10.0f, 100.0f));
    // From service level 5 up a guest can only show that it liked the food, which takes a rating
    // of at least 40. Below that level it can only show dislike, which takes a rating of at most
    // 30.
    if (room->service_level >= 5 && v >= 50.0f)
        g.play_script_by_name("TestReLikeFood", 0);
    else if (room->service_level < 5 && v <= 20.0f)
        g.play_script_by_name("TestReNotLikeFood", 0);
    activity_report(g, 1);
}

void ready_step(UnitGuest& g)
{
    if (g.is_companion()) {
        if (!meal_leader_still_at(g, ACT_RESTAURANT_MEAL)) {
            activity_report(g, 0);
            return;
        }
        // The leader leaves this step only through its open gate, so companions that have finished
        // eating wait here until the slowest member arrives.
        if (meal_leader_ahead(g, ACT_RESTAURANT_MEAL))
            activity_report(g, 1);
        activity_restaurant_table_idle(g);
        return;
    }
    if (meal_single(g)) {
        activity_report(g, 1);
        return;
    }
    // This gate has neither poll nor time limit: it is tested on every pass, and the leader idles
    // at the table until the members are ready.
    const Gate gate = party_gate(g);
    if (gate == Gate::open) {
        g.play_script_by_name("TestReAttactCaptain", 0);
        activity_report(g, 1);
        return;
    }
    if (gate == Gate::failed)
        activity_report(g, 0);
    else
        activity_restaurant_table_idle(g);
}

// Once a day at most for every restaurant together.
void tell_firm_no_cash_desk(const UnitGuest& g, const Layout& l)
{
    const int32_t today = game_clock.day;
    const int32_t now = static_cast<int32_t>(game_clock.minute);
    // Day 0 stands for "not told yet". After a message on day 3 at minute 600 the sum is 6360, so
    // day 4 at minute 599 (6359) stays silent and minute 600 may tell again.
    if (no_cash_desk_day != 0 &&
        no_cash_desk_day * minutes_a_day + minutes_a_day + no_cash_desk_minute >
            today * minutes_a_day + now)
        return;
    // The time is noted before the inbox is looked up, so a firm that cannot be told uses up the
    // day as well.
    no_cash_desk_minute = now;
    no_cash_desk_day = today;
    Firm* f = firm_list.get(g.firm);
    const char* title = message_res.title(no_cash_desk_message);
    if (!f || !f->inbox || !title)
        return;
    auto m = std::make_unique<GameMessage>();
    // The layout's name is the player's text: an argument, never the pattern.
    m->set_text(no_cash_desk_message, format_text(title, l.name_text().c_str()));
    m->set_firm(g.firm);
    m->key1 = l.number;
    m->key2 = MessageCenter::layout_reference_value(l);
    // The inbox takes over ownership; the message must not be used after this.
    f->inbox->receive(std::move(m), true);
}

void settle_bill(UnitGuest& g, RoomKind2& room, Layout& l)
{
    meal_judge_server(g, room, opinion_poor_service);
    // A price of 8 or less is never found dear and one above 10 always is; in between the draw
    // decides.
    if (l.price > 1 && l.price > misc.random_range(8, 10))
        g.add_opinion(opinion_dear_meal, l.number, 0, room.type_code, l.price);
    const int32_t kitchen = static_cast<int32_t>(room.kitchen_score());
    // The score is compared at ten times its value: with a price level of 70, a score of 6 (60) is
    // poor and a score of 7 is not.
    if (kitchen < 10 && kitchen * 10 < l.price_level())
        g.add_opinion(opinion_poor_kitchen, l.number, 0, room.type_code, kitchen);
    const int32_t other = static_cast<int32_t>(room.score_class54());
    if (other < 10 && other * 10 < l.price_level())
        g.add_opinion(opinion_poor_class54, l.number, 0, room.type_code, other);
    Customer* own = g.get_customer();
    const float need = own ? own->price_factor(meal_need, 0) : 1.0f;
    float amount = 0.0f, cost = 0.0f;
    // The leader pays for the members in its room. Its own price factor scales every charge but
    // not the costs: charges of 20 and 30 at a factor of 1.5 make 75.
    for (UnitGuest* payer : meal_payers(g)) {
        const int32_t m = payer->customer_hourly_target(meal_need);
        amount += need * static_cast<float>(room.guest_charge(m));
        cost += static_cast<float>(room.service_cost(m));
    }
    // Without a cash desk neither the income nor the cost is booked; the meal itself still counts
    // as a success.
    if (room.count_items_of_class(cash_desk_class) != 0)
        g.add_money(static_cast<int32_t>(amount), g.firm, room.number, static_cast<int32_t>(cost));
    else
        tell_firm_no_cash_desk(g, l);
    // Counts the customer's persons and not the payers, so members in another room are included,
    // whether or not money was taken.
    l.daily_uses[0] += own ? own->person_count() : 1;
}

void pay_step(UnitGuest& g)
{
    if (g.is_companion()) {
        meal_follow_leader(g, ACT_RESTAURANT_MEAL);
        return;
    }
    RoomKind2* room = restaurant(g);
    Layout* l = room ? layout_list.get(room->layout) : nullptr;
    if (!room || !l) {
        activity_report(g, 0);
        return;
    }
    // Tested before the poll and the limit, so the bill is settled on the first pass after the
    // service. Companions never get here, which keeps the party from paying twice.
    if (g.served != 0) {
        settle_bill(g, *room, *l);
        activity_report(g, 1);
        return;
    }
    if (!meal_poll_due(g, poll_period))
        return;
    if (meal_step_older_than(g, order_limit_ms)) {
        if (room->has_task2_for(g.unit_number))
            room->cancel_task2_for(g.unit_number);
        if (room->staff_count_a < few_waiters)
            g.add_opinion(opinion_few_waiters, room->layout, 0, room->type_code,
                          room->staff_count_a);
        // The guest leaves without paying, since only settle_bill books the money.
        activity_report(g, 0);
        return;
    }
    room->request_task2(g.unit_number);
}

} // namespace

void activity_restaurant_meal_process(UnitGuest& g)
{
    // Steps 21 to 24 lead to the chair, 31 and 32 are the served meal, 41 to 43 the self-service
    // one, and 51 to 54 run from eating to the bill. The numbers must grow along each way, because
    // companions compare them to see whether the leader is ahead. An unlisted step does nothing.
    switch (g.action.step) {
    case 1:
    case 2:
        meal_reach_step(g);
        return;
    case 21:
        reception_step(g);
        return;
    case 22:
        table_step(g);
        return;
    case 23:
        seat_step(g);
        return;
    case 24:
        seated_step(g);
        return;
    case 31:
        order_step(g);
        return;
    case 32:
        food_step(g);
        return;
    case 41:
        fetch_step(g);
        return;
    case 42:
        back_to_table_step(g);
        return;
    case 43:
        back_on_chair_step(g);
        return;
    case 51:
        eat_step(g);
        return;
    case 52:
        taste_step(g);
        return;
    case 53:
        ready_step(g);
        return;
    case 54:
        pay_step(g);
        return;
    case 61:
        // The table is let go before the possible visit, so it is not kept for a guest that has
        // already paid.
        g.set_target_item(0);
        if (misc.random(2) != 0)
            start_sub_activity(g, ACT_GENDER_AREA_VISIT, 0, 0);
        else
            activity_report(g, 1);
        return;
    // Reached when the action has no target room; it succeeds at once without a meal.
    case 91:
        activity_report(g, 1);
        return;
    case last_step:
        meal_last_step(g);
        return;
    default:
        return;
    }
}

int32_t activity_restaurant_meal_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    int32_t next = last_step;
    switch (a.step) {
    case 1:
        return pastime_next(g, 2);
    case 2:
        // The result of the walk is not consulted; what counts is whether the guest now stands in
        // the target room. Target 0 passes only for a guest that is in no room.
        if (g.room_at_position() != a.target)
            return pastime_next(g, last_step);
        if (a.target == 0)
            return pastime_next(g, 91);
        a.text_index = 1;
        return pastime_next(g, 21);
    case 61:
    case 91:
        return pastime_next(g, last_step);
    case last_step:
        return meal_end(g, result);
    case 21:
    case 22:
    case 23:
    case 41:
    case 42:
    case 51:
    case 52:
    case 53:
        next = a.step + 1;
        break;
    case 24:
        // The one fork of the meal: self-service guests fetch their food, the others order. Both
        // ways meet again at step 51.
        next = self_service(restaurant(g)) ? 41 : 31;
        break;
    case 31:
        next = 32;
        break;
    case 32:
    case 43:
        next = 51;
        break;
    case 54:
        next = 61;
        break;
    default:
        return pastime_next(g, last_step);
    }
    // A failure overrides the step chosen above, so an unpaid bill at step 54 leads straight to
    // the end and skips step 61. Only a success at step 24 lets the guest enjoy the room's
    // performances.
    if (result == 0)
        next = last_step;
    else if (a.step == 24)
        g.enjoy_performances(g.room_at_position());
    // Runs after a failure too, and before the step number changes, so the next step begins with a
    // fresh start time and no served mark.
    meal_step_changed(g);
    return pastime_next(g, next);
}
