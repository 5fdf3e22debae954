// Activity 13: a drink in a bar. A single guest takes a stool at a
// counter, a party a table; each reports at the reception, chooses its
// drink, sits, is served, drinks with pauses and pays (the leader for the
// members in its room); then the guest may play, use a class-91 item or
// go, companions following their leader.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/PartyMeal.h"
#include "activities/RoomPastimes.h"
#include "activities/SeatedIdle.h"
#include "firms/Customer.h"
#include "firms/Staff.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDining.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "tables/TaskRes.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

// Most steps are called again and again and act only when a poll of this length is due, so
// requests and searches are not repeated on each call.
constexpr uint32_t poll_period = 3000;
constexpr uint32_t place_limit_ms = 180000;
constexpr uint32_t service_limit_ms = 150000;
constexpr int32_t counter_class = 1;
constexpr int32_t stool_class = 2;
constexpr int32_t table_class = 14;
constexpr int32_t counter_group = 5;
constexpr int32_t missing_small_table = 109;
constexpr int32_t missing_large_table = 110;
constexpr int32_t side_class = 91;
constexpr int32_t opinion_dear_drink = 27;
constexpr int32_t opinion_poor_bar = 28;
constexpr int32_t opinion_slow_service = 29;
constexpr int32_t opinion_poor_service = 30;
constexpr int32_t bar_need = 4;
constexpr int32_t few_staff = 6;
// Lies outside the working steps 3 to 16, so the finish routine can send failures and the normal
// end here alike and close through meal_end.
constexpr int32_t last_step = 100;

RoomKind4* bar_room(const UnitGuest& g)
{
    // Null both when the guest stands in no known room and when the room is of another kind; the
    // steps that use the result test it before going on.
    return dynamic_cast<RoomKind4*>(room_list.get(g.room_at_position()));
}

int32_t row_duration(int32_t kind)
{
    // A kind above the table's count, or one without a row, gives a duration of 0 instead of
    // reading past the table.
    const TaskRow* row = kind <= task_res.count ? task_res.row(kind) : nullptr;
    return row ? random_between_row_bounds(*row) : 0;
}

void reception_step(UnitGuest& g)
{
    meal_reception_step(g, ACT_BAR_VISIT, poll_period, [](const UnitGuest& u) {
        const RoomKind4* room = bar_room(u);
        return MealReception{room, room ? room->random_item_of_class39() : 0};
    });
}

void choose_place_step(UnitGuest& g)
{
    if (!meal_poll_due(g, poll_period))
        return;
    // Companions never search on their own: the leader picks the place for the whole party, and
    // take_place_step reads it from the leader's target_item.
    if (g.is_companion()) {
        meal_companion_place_step(g, ACT_BAR_VISIT);
        return;
    }
    RoomKind4* room = bar_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    const Customer* c = g.get_customer();
    // Only a leader with a customer counts its party; everyone else, and a leader without a
    // customer, looks for a place for one.
    const int32_t persons = g.is_leader() && c ? c->person_count() : 1;
    // The whole party's choice must succeed before a place is sought, since serving_step later
    // requests the item type chosen here.
    if (!meal_party_chooses_items(g, room->number)) {
        activity_report(g, 0);
        return;
    }
    // A counter, once found, settles the matter even if its stools are taken; a table is tried for
    // one person only when no counter was found at all.
    if (persons == 1)
        if (const Item* counter = item_array.get(room->choose_counter_item(1))) {
            // No free stool is found out on the way to it.
            g.set_target_item(counter->set_random_free_class2());
            activity_report(g, 1);
            return;
        }
    const int32_t table = room->choose_table(persons);
    if (item_array.get(table)) {
        g.set_target_item(table);
        activity_report(g, 1);
        return;
    }
    // Two persons miss the small table; a larger party names the small or the large one at random.
    // A lone guest fails without voicing an opinion.
    if (persons >= 2)
        g.opinion_item_class(persons == 2 || misc.random(2) == 1 ? missing_small_table
                                                                 : missing_large_table,
                             0, room->layout);
    activity_report(g, 0);
}

void take_place_step(UnitGuest& g)
{
    if (!meal_wait_looks(g, place_limit_ms, poll_period))
        return;
    if (g.is_companion() && !meal_leader_still_at(g, ACT_BAR_VISIT)) {
        activity_report(g, 0);
        return;
    }
    // Companions share the leader's target, so the party ends up at one table; without an owner
    // the place is null and the step fails below.
    const UnitGuest* owner = g.is_companion() ? g.leader() : &g;
    Item* place = owner ? item_array.get(owner->target_item) : nullptr;
    // Tested before any order to sit is given: ordering a seat reports nothing, so a later call
    // has to notice here that the guest has arrived. Without this the guest would be ordered to
    // its seat again until the time limit.
    if (meal_seated_at(g, place)) {
        activity_report(g, 1);
        return;
    }
    if (!place) {
        activity_report(g, 0);
        return;
    }
    if (place->class_id() == stool_class) {
        g.use_room_item(place->number, g.room_at_position(), 0);
        return;
    }
    if (!meal_sit_with_choice(g, dynamic_cast<ItemDiningTable*>(place)))
        activity_report(g, 0);
}

void seated_step(UnitGuest& g)
{
    if (!meal_wait_looks(g, place_limit_ms, poll_period))
        return;
    // A guest alone moves on at once, while a leader holds here until its party has caught up, so
    // that nobody is served before the others have sat down.
    if (g.is_companion())
        meal_follow_leader(g, ACT_BAR_VISIT);
    else if (!g.is_leader() || meal_party_caught_up(g, ACT_BAR_VISIT))
        activity_report(g, 1);
}

// The drink asked for, until served or the limit; true when the step was
// decided, or when a poll that is not due ends the call (`idle` false).
bool ask_for_drink(UnitGuest& g, RoomKind4* room, bool& idle)
{
    // Looked at before the poll timer, so a drink that has arrived is noticed on the next call and
    // not up to 3000 ms later.
    if (g.served != 0) {
        if (room)
            meal_judge_server(g, *room, opinion_poor_service);
        g.served_by = 0;
        g.action.wait_until_ms = 0;
        activity_report(g, 1);
        return true;
    }
    // Between polls the call returns false with idle cleared, so serving_step neither repeats the
    // request nor starts a table idle; at a table the idle therefore comes at most once per due
    // poll.
    if (!meal_poll_due(g, poll_period)) {
        idle = false;
        return false;
    }
    if (!item_array.get(g.target_item) || !room) {
        activity_report(g, 0);
        return true;
    }
    // After 150000 ms the wait is given up. The pending service is cancelled first, so that the
    // room does not go on serving a guest that leaves. The slow-service opinion is voiced only
    // with fewer than six staff; with six or more the step fails without it.
    if (meal_step_older_than(g, service_limit_ms)) {
        if (room->is_serving(g.unit_number))
            room->cancel_service_for(g.unit_number);
        if (room->staff_count < few_staff)
            g.add_opinion(opinion_slow_service, room->layout, 0, room->type_code,
                          room->staff_count);
        activity_report(g, 0);
        return true;
    }
    // Asked anew at each due poll until served is set or the limit is reached; false keeps the
    // step open.
    room->request_service(g.unit_number, g.chosen_item_type());
    return false;
}

void serving_step(UnitGuest& g)
{
    if (g.is_companion()) {
        meal_follow_leader(g, ACT_BAR_VISIT);
        return;
    }
    RoomKind4* room = bar_room(g);
    const bool at_table = meal_seat_set_member(g, table_class) != nullptr;
    bool idle = at_table;
    // Companions have already returned above, so this is a guest at a table who neither leads nor
    // travels alone. It places no request itself and just waits for its served flag.
    if (at_table && !g.is_leader() && !g.travels_alone()) {
        if (g.served != 0)
            activity_report(g, 1);
        return;
    }
    if (ask_for_drink(g, room, idle))
        return;
    if (idle)
        activity_bar_table_idle(g);
}

void drinking_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    const Item* held = g.hand2_busy() ? item_array.get(g.hands[2].item) : nullptr;
    if (!held) {
        activity_report(g, 0);
        return;
    }
    // The class of the item in hand slot 2 decides the rest: a stool means drinking at the
    // counter, anything else must belong to a table's seat set or the step fails.
    const bool at_counter = held->class_id() == stool_class;
    Item* use = nullptr;
    int32_t place = 0;
    ItemDiningTable* table = nullptr;
    if (at_counter) {
        // About two calls in a hundred at the counter play a special script instead. Clearing the
        // wait makes the next ordinary call draw a new pause rather than drink straight after the
        // script.
        if (misc.random_range(1, 100) <= 2) {
            g.play_script_by_name(misc.random(2) == 1 ? "BarSetSpecial_1" : "BarSetSpecial_2", 0);
            a.wait_until_ms = 0;
            return;
        }
        auto* counter = dynamic_cast<ItemClass1*>(meal_seat_set_member(g, counter_class));
        if (!counter) {
            activity_report(g, 0);
            return;
        }
        use = counter;
        place = counter->interaction_at_unit(g.unit_number, counter_group);
    } else {
        table = dynamic_cast<ItemDiningTable*>(meal_seat_set_member(g, table_class));
        if (!table) {
            activity_report(g, 0);
            return;
        }
        use = table;
        place = table->place_of_unit_type(g.unit_number, 6);
    }
    // No place at the counter or table yet: nothing is reported, so the next call looks again.
    if (place == 0)
        return;
    if (a.start_ms == 0) {
        // start_ms is set into the future, and a.value is added to it further down. If 4 is drawn,
        // the guest drinks for 80000 ms plus a.value, counted from this first use of the place.
        a.start_ms = game_sys.total_game_time + misc.random_range(3, 6) * 20000;
        a.wait_until_ms = 0;
        g.go_use_item(use->number, place, 0);
        return;
    }
    // Zero means that a drink was just taken: this call draws a pause of 4000 to 8000 ms, later
    // calls wait it out, then the place is used again and the wait returns to zero.
    if (a.wait_until_ms == 0) {
        if (table)
            activity_bar_table_idle(g);
        a.wait_until_ms = game_sys.total_game_time + misc.random_range(4000, 8000);
        return;
    }
    if (!activity_deadline_reached(a.wait_until_ms))
        return;
    a.wait_until_ms = 0;
    // Tested only when a pause has run out, so the end can come up to one pause late, and one last
    // use of the place is still ordered before the report.
    const bool done = activity_deadline_reached(a.start_ms + static_cast<uint32_t>(a.value));
    if (done && table)
        if (const int32_t member = g.member_index(); member >= 0)
            table->set_seat_value(table->seat_in_order(member), 1);
    g.go_use_item(use->number, place, 0);
    if (done)
        activity_report(g, 1);
}

void gate_step(UnitGuest& g)
{
    // Companions wait until the leader is ahead, while the leader waits until the party has caught
    // up; the leader thus passes first and the others follow it to the payment.
    if (g.is_companion()) {
        if (!meal_leader_still_at(g, ACT_BAR_VISIT)) {
            activity_report(g, 0);
            return;
        }
        if (meal_leader_ahead(g, ACT_BAR_VISIT))
            activity_report(g, 1);
        activity_bar_table_idle(g);
        return;
    }
    if (meal_single(g) || meal_party_caught_up(g, ACT_BAR_VISIT))
        activity_report(g, 1);
    else
        activity_bar_table_idle(g);
}

void pay_step(UnitGuest& g)
{
    const Item* place = item_array.get(g.target_item);
    // Comes before the companion branch, so that companions on a stool release their seat's
    // pickable too, although they pay nothing.
    if (g.hand2_busy() && place && place->class_id() == stool_class)
        if (Item* stool = item_array.get(g.hands[2].item))
            stool->clear_seat_pickable(g.unit_number);
    if (g.is_companion()) {
        meal_follow_leader(g, ACT_BAR_VISIT);
        return;
    }
    RoomKind4* room = bar_room(g);
    Layout* l = room ? layout_list.get(room->layout) : nullptr;
    if (!room || !l) {
        activity_report(g, 0);
        return;
    }
    meal_judge_server(g, *room, opinion_poor_service);
    // The random threshold blurs the limit: a price of 8 is never too dear, 9 only when 8 is
    // drawn, and 11 or more always.
    if (l->price > 1 && l->price > misc.random_range(8, 10))
        g.add_opinion(opinion_dear_drink, l->number, 0, room->type_code, l->price);
    // Service is measured against the price: a level of 4 counts as 40 and is poor when the price
    // level is above 40. From level 10 on no such opinion is voiced.
    if (room->service_level < 10 && room->service_level * 10 < l->price_level())
        g.add_opinion(opinion_poor_bar, l->number, 0, room->type_code, room->service_level);
    g.served_by = 0;
    Customer* own = g.get_customer();
    const float need = own ? own->price_factor(bar_need, 0) : 1.0f;
    int32_t amount = 0, cost = 0;
    // Each payer's charge is scaled by the paying guest's factor and cut to a whole number before
    // it is added: a factor of 1.25 on a charge of 10 adds 12, not 12.5. The cost is not scaled.
    for (UnitGuest* payer : meal_payers(g)) {
        const int32_t m = payer->customer_hourly_target(bar_need);
        amount += static_cast<int32_t>(need * static_cast<float>(room->guest_charge(m)));
        cost += room->service_cost(m);
    }
    g.add_money(amount, g.firm, room->number, cost);
    // Counts the customer's persons, not the payers in the loop above; a guest without a customer
    // counts as one.
    l->daily_uses[0] += own ? own->person_count() : 1;
    activity_report(g, 1);
}

// The class-91 item of the room; false without a room.
bool use_side_item(UnitGuest& g)
{
    Room* room = room_list.get(g.room_at_position());
    if (!room)
        return false;
    const int32_t item = room->choose_item_of_class(side_class, 1);
    // A missing item costs only an opinion and still returns true, so callers move on. Only a
    // missing room returns false, which leaves the step unreported and lets it be tried again.
    if (item_array.get(item))
        g.go_use_item(item, 1, misc.random_range(5, 15));
    else
        g.opinion_item_class(side_class, 0, room->layout);
    return true;
}

void play(UnitGuest& g, ActivityNumber n, bool timed)
{
    start_sub_activity(g, n, g.room_at_position(), timed ? row_duration(n) : 0);
}

void what_next_step(UnitGuest& g)
{
    const int32_t r = misc.random_range(1, 100);
    if (g.is_companion()) {
        // A leader that left the bar leaves nothing to wait for.
        if (!meal_leader_still_at(g, ACT_BAR_VISIT)) {
            activity_report(g, 0);
            return;
        }
        // Companions take up the leader's pool or snooker with a duration of 0, because the
        // leader's game ends theirs. If it plays neither, their own draw decides: up to 20 the
        // type-35 item, up to 40 the side item, above that nothing.
        const UnitGuest* lead = g.leader();
        if (!lead->action_step_at_least(ACT_BAR_VISIT, 14))
            return;
        if (lead->has_action(ACT_PLAY_POOL))
            play(g, ACT_PLAY_POOL, false);
        else if (lead->has_action(ACT_PLAY_SNOOKER))
            play(g, ACT_PLAY_SNOOKER, false);
        else if (r <= 20)
            play(g, ACT_PLAY_TYPE35_ITEM, true);
        else {
            if (r <= 40)
                use_side_item(g);
            activity_report(g, 1);
        }
        return;
    }
    // The shares for a guest on its own: 10 in 100 pool, 30 the type-35 item, 30 the side item and
    // 30 nothing. A leader draws from five equal shares of 20, snooker included.
    if (!g.is_leader()) {
        if (r <= 10)
            play(g, ACT_PLAY_POOL, true);
        else if (r <= 40)
            play(g, ACT_PLAY_TYPE35_ITEM, true);
        else if (r > 70 || use_side_item(g))
            activity_report(g, 1);
        return;
    }
    if (r <= 20)
        play(g, ACT_PLAY_POOL, true);
    else if (r <= 40)
        play(g, ACT_PLAY_SNOOKER, true);
    else if (r <= 60)
        play(g, ACT_PLAY_TYPE35_ITEM, true);
    else if (r > 80 || use_side_item(g))
        activity_report(g, 1);
}

void leave_together_step(UnitGuest& g)
{
    if (meal_step_older_than(g, place_limit_ms)) {
        activity_report(g, 0);
        return;
    }
    if (g.is_companion()) {
        // Companions go once the leader is past step 15, and the leader goes once the companions
        // have reached it. The two tests differ on purpose: if both asked for a step above 15,
        // each side would wait for the other until the limit.
        const UnitGuest* lead = g.leader();
        if (!lead)
            activity_report(g, 0);
        else if (lead->action_step_above(ACT_BAR_VISIT, 15))
            activity_report(g, 1);
        return;
    }
    if (!g.is_leader()) {
        activity_report(g, 1);
        return;
    }
    for (int32_t n = 0; n < g.companion_count(); ++n) {
        const UnitGuest* m = g.party_member(n);
        if (!m)
            continue;
        // A member no longer in this activity can never reach step 15, so the leader fails at once
        // instead of waiting out the limit.
        if (!m->has_action(ACT_BAR_VISIT)) {
            activity_report(g, 0);
            return;
        }
        if (!m->action_step_at_least(ACT_BAR_VISIT, 15))
            return;
    }
    activity_report(g, 1);
}

} // namespace

void activity_bar_visit_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
    case 2:
        meal_reach_step(g);
        return;
    case 3:
        reception_step(g);
        return;
    case 4:
        choose_place_step(g);
        return;
    case 5:
        take_place_step(g);
        return;
    case 6:
        seated_step(g);
        return;
    case 7:
        serving_step(g);
        return;
    case 8:
        drinking_step(g);
        return;
    case 10:
        gate_step(g);
        return;
    case 11:
        pay_step(g);
        return;
    case 14:
        what_next_step(g);
        return;
    case 15:
        leave_together_step(g);
        return;
    case 16:
        if (misc.random(2) != 0)
            start_sub_activity(g, ACT_GENDER_AREA_VISIT, 0, 0);
        else
            activity_report(g, 1);
        return;
    case last_step:
        meal_last_step(g);
        return;
    // Steps 9, 12 and 13 do nothing and pass straight on, so 8 leads by way of 9 to 10. Step 29
    // also lands here.
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_bar_visit_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return pastime_next(g, 2);
    case 2:
        // Not in the target room means the way there failed. With target 0 and the guest outside
        // every room, step 29 reports success and the finish routine leads it to 100.
        if (g.room_at_position() != a.target)
            return pastime_next(g, last_step);
        if (a.target == 0)
            return pastime_next(g, 29);
        a.text_index = 1;
        return pastime_next(g, 3);
    case last_step:
        return meal_end(g, result);
    default:
        break;
    }
    if (a.step >= 3 && a.step <= 16) {
        if (a.step == 7 && result != 0)
            g.enjoy_performances(g.room_at_position());
        // Success moves one step on, any failure jumps to the end: step 7 leads to 8 when served
        // and to 100 when not. Step 16 is the last working step and leads to 100 with either
        // result.
        const bool on = result != 0 && a.step != 16;
        meal_step_changed(g);
        return pastime_next(g, on ? a.step + 1 : last_step);
    }
    return pastime_next(g, last_step);
}
