// Activity 77: a party dines in a dining room. The leader (or a single
// guest) chooses the table and the dishes and pays; companions follow the
// leader's step; every member sits, is served from the cook, eats and
// waits for the others. A single guest may sit at a lamp table before and
// after the meal.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "activities/PartyMeal.h"
#include "activities/RoomPastimes.h"
#include "activities/SeatedIdle.h"
#include "firms/Customer.h"
#include "firms/Staff.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDining.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

#include <cmath>

namespace {

constexpr uint32_t poll_period = 5000;
constexpr uint32_t seat_limit_ms = 60000;
constexpr uint32_t food_limit_ms = 150000;
constexpr int32_t lamp_table_type = 58;
constexpr int32_t lamp_table_group = 3;
// Passed to opinion_item_type in place of type 58 when no lamp table, or no chair at one, can be
// had.
constexpr int32_t missing_lamp_table = 399;
constexpr int32_t small_table_class = 107;
constexpr int32_t large_table_class = 110;
constexpr int32_t dining_table_class = 14;
constexpr int32_t max_chair_tries = 3;
constexpr int32_t opinion_slow_food = 33;
constexpr int32_t opinion_poor_service = 34;
constexpr int32_t opinion_fine_room = 31;
constexpr int32_t opinion_dear_room = 32;
constexpr int32_t dining_need = 3;
constexpr int32_t few_staff = 6;

RoomKind3* dining_room(const UnitGuest& g)
{
    return dynamic_cast<RoomKind3*>(room_list.get(g.room_at_position()));
}

// The table of the guest's meal: its own target item, or for a companion
// its leader's.
ItemDiningTable* meal_table(const UnitGuest& g)
{
    const UnitGuest* owner = g.is_companion() ? g.leader() : &g;
    // Only the leader's target item is ever set when the table is chosen, so a companion without a
    // leader gets null here.
    return owner ? dynamic_cast<ItemDiningTable*>(item_array.get(owner->target_item)) : nullptr;
}

// The table of the seat the guest holds: the class-14 member of its set.
ItemDiningTable* held_table(const UnitGuest& g)
{
    return dynamic_cast<ItemDiningTable*>(meal_seat_set_member(g, dining_table_class));
}

// Steps 11 and 71: a single guest sits at a lamp table for a while.
void lamp_table_step(UnitGuest& g)
{
    // Party members pass straight through. A single guest needs two passes: one takes a chair at a
    // lamp table, a later one finds the lamp table through the held chair, uses it and reports.
    if (!meal_single(g)) {
        activity_report(g, 1);
        return;
    }
    g.desk_item = 0;
    Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 0);
        return;
    }
    if (g.hand2_busy()) {
        Item* held = item_array.get(g.hands[2].item);
        const int32_t lamp =
            held ? held->set_first_free_of_type(lamp_table_type, lamp_table_group) : 0;
        if (item_array.get(lamp)) {
            // The use lasts 25000 to 75000 ms; a draw of 20 gives 50000.
            g.go_use_item(lamp, 1, misc.random_range(10, 30) * 2500);
            activity_report(g, 1);
            return;
        }
    }
    // One chance in five to go without a lamp table. The draw is made again on every pass that
    // gets this far, so a guest who keeps failing to find a chair may also drop out here.
    if (misc.random(5) == 0) {
        activity_report(g, 1);
        return;
    }
    g.action.text_index = 3;
    Item* lamp = item_array.get(room->find_item_for_unit(lamp_table_type, 1));
    if (!lamp) {
        g.opinion_item_type(missing_lamp_table, 0, room->layout);
        activity_report(g, 1);
        return;
    }
    const int32_t chair = lamp->set_first_free_class11();
    if (!item_array.get(chair)) {
        if (++g.action.tries > max_chair_tries) {
            g.opinion_item_type(missing_lamp_table, 0, room->layout);
            activity_report(g, 1);
        }
        return;
    }
    // No report yet: the step goes on until a pass finds the chair in hand 2 and can use the lamp
    // table from it.
    g.use_room_item(chair, room->number, 0);
}

void choose_table_step(UnitGuest& g)
{
    if (!meal_poll_due(g, poll_period))
        return;
    // A companion fails when its leader has left the activity. While the leader is still choosing
    // it makes no report. Once the leader is ahead, a set target item means success and an empty
    // one means no table was found.
    if (g.is_companion()) {
        if (!meal_leader_still_at(g, ACT_DINE))
            activity_report(g, 0);
        else if (meal_leader_ahead(g, ACT_DINE))
            activity_report(g, g.leader()->target_item != 0 ? 1 : 0);
        return;
    }
    RoomKind3* room = dining_room(g);
    if (!room) {
        activity_report(g, 0);
        return;
    }
    const Customer* c = g.get_customer();
    const int32_t persons = g.is_leader() && c ? c->person_count() : 1;
    const int32_t table = room->choose_table(persons);
    if (!item_array.get(table)) {
        // Decides which table class the complaint names. Two persons always miss the small class
        // 107; four miss 107 or 110 with equal chance.
        const int32_t cls =
            persons < 3 || misc.random(2) == 0 ? small_table_class : large_table_class;
        g.opinion_item_class(cls, 0, room->layout);
        activity_report(g, 0);
        return;
    }
    if (!meal_party_chooses_items(g, room->number)) {
        activity_report(g, 0);
        return;
    }
    // Set only after both the table and the dishes are settled, and before the report, because
    // companions take a nonzero target item of a leader who is ahead as the sign to follow.
    g.set_target_item(table);
    g.opinion_room_crowded(room->layout);
    g.opinion_room_light(room->layout);
    activity_report(g, 1);
}

void sit_down_step(UnitGuest& g)
{
    if (!meal_wait_looks(g, seat_limit_ms, poll_period))
        return;
    // Checked before the table is looked up, because a companion's table is read from its leader.
    if (g.is_companion() && !meal_leader_still_at(g, ACT_DINE)) {
        activity_report(g, 0);
        return;
    }
    ItemDiningTable* table = meal_table(g);
    if (meal_seated_at(g, table)) {
        activity_report(g, 1);
        return;
    }
    // Only a failure is reported here. After a successful attempt a later pass finds the guest
    // seated at the table and reports 1.
    if (!meal_sit_with_choice(g, table))
        activity_report(g, 0);
}

// Steps 24 and 29: the leader waits until its party has caught up.
void party_gate_step(UnitGuest& g, bool limited)
{
    // The limited gate of step 24 gives up after 60 seconds and looks only when a poll is due. The
    // gate of step 29 has neither limit, and its leader idles at the table while the others
    // finish.
    if (limited && meal_step_older_than(g, seat_limit_ms)) {
        activity_report(g, 0);
        return;
    }
    if (limited && !meal_poll_due(g, poll_period))
        return;
    if (meal_single(g)) {
        activity_report(g, 1);
        return;
    }
    if (g.is_leader()) {
        if (meal_party_caught_up(g, ACT_DINE)) {
            activity_report(g, 1);
            return;
        }
        if (!limited)
            activity_dining_table_idle(g);
        return;
    }
    meal_follow_leader(g, ACT_DINE);
}

void served_step(UnitGuest& g)
{
    // Companions neither order nor time out by themselves. They wait for their own served mark and
    // fail only when the leader is gone.
    if (g.is_companion()) {
        if (!meal_leader_still_at(g, ACT_DINE))
            activity_report(g, 0);
        else if (g.served != 0)
            activity_report(g, 1);
        else
            activity_dining_table_idle(g);
        return;
    }
    RoomKind3* room = dining_room(g);
    // Looked at before the poll test, so a dish that has arrived is noticed at once and not up to
    // five seconds later.
    if (g.served != 0) {
        const Unit* server = unit_array.get(g.served_by);
        const Staff* s = server ? staff_list.get(server->staff_record) : nullptr;
        // The server may no longer resolve to a staff record, and then the service is not judged
        // at all. A bad verdict becomes an opinion only for a skill below 100.
        if (s && room && !g.judge_service(room->number, s->number) && s->skill < 100.0f)
            g.add_opinion(opinion_poor_service, room->layout, 0, 0, static_cast<int32_t>(s->skill));
        g.served_by = 0;
        activity_report(g, 1);
        return;
    }
    if (!meal_poll_due(g, poll_period))
        return;
    if (meal_step_older_than(g, food_limit_ms)) {
        if (room) {
            // Service still registered for this guest is cancelled before the step fails, since
            // the guest is about to give up the meal.
            if (room->is_served(g.unit_number))
                room->cancel_service_for(g.unit_number);
            // Slow food is blamed on staffing: with six or more staff the guest gives up without
            // this opinion.
            if (room->staff_count < few_staff)
                g.add_opinion(opinion_slow_food, room->layout, 0, 0, room->staff_count);
        }
        activity_report(g, 0);
        return;
    }
    // The request is made again on each due poll until the guest is served or the limit is
    // reached.
    if (room)
        room->request_cooking(g.unit_number, g.chosen_item_type());
    activity_dining_table_idle(g);
}

void eat_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    ItemDiningTable* table = held_table(g);
    if (!table) {
        activity_report(g, 0);
        return;
    }
    auto* coffee = dynamic_cast<ItemCoffeeTable*>(table);
    const int32_t place = coffee ? coffee->place_of_unit(g.unit_number) : 0;
    if (place == 0)
        return;
    if (a.start_ms == 0) {
        // This stores a moment 60000 to 120000 ms ahead, not the present one. A draw of 4 at clock
        // 1000000 gives 1080000, and the action's value is added to that when the end is tested.
        a.start_ms = game_sys.total_game_time + misc.random_range(3, 6) * 20000;
        a.wait_until_ms = 0;
        g.go_use_item(table->number, place, 0);
        return;
    }
    // Zero means the last eating motion is done and a pause is due. The guest then idles for 4 to
    // 8 seconds, eats again and sets the field back to zero, so pauses and motions alternate.
    if (a.wait_until_ms == 0) {
        activity_dining_table_idle(g);
        a.wait_until_ms = game_sys.total_game_time + misc.random_range(4000, 8000);
        return;
    }
    if (!activity_deadline_reached(a.wait_until_ms))
        return;
    a.wait_until_ms = 0;
    g.go_use_item(table->number, place, 0);
    // Tested only after an eating motion, so the meal does not end in the middle of a pause.
    if (activity_deadline_reached(a.start_ms + static_cast<uint32_t>(a.value))) {
        if (const int32_t member = g.member_index(); member >= 0)
            table->set_seat_value(table->seat_in_order(member), 1);
        activity_report(g, 1);
    }
}

void pay_step(UnitGuest& g)
{
    // Only the leader or a single guest gets past this point, so a party is charged once.
    if (g.is_companion()) {
        if (!meal_follow_leader(g, ACT_DINE))
            activity_dining_table_idle(g);
        return;
    }
    RoomKind3* room = dining_room(g);
    Layout* l = room ? layout_list.get(room->layout) : nullptr;
    if (!room || !l) {
        activity_report(g, 0);
        return;
    }
    const float value = l->impression;
    // The threshold is drawn between 80 and 100 in steps of ten. An impression of 85 beats a
    // threshold of 80 but not one of 90, so better rooms are praised more often.
    if (value > 1.0f && value > static_cast<float>(misc.random_range(8, 10) * 10))
        g.add_opinion(opinion_fine_room, l->number, 0, 0, static_cast<int32_t>(value));
    // The service level is put on the price level's scale by the factor ten: level 6 against a
    // price level of 70 compares 60 with 70 and gives the opinion. From level 10 up it is never
    // given.
    if (room->service_level < 10 && room->service_level * 10 < l->price_level())
        g.add_opinion(opinion_dear_room, l->number, 0, 0, room->service_level);
    Customer* own = g.get_customer();
    const float need = own ? own->price_factor(dining_need, 0) : 1.0f;
    float amount = 0.0f, cost = 0.0f;
    // Each payer is charged by its own target, but the price factor comes from the guest who pays.
    // Charges of 40 and 60 with a factor of 1.5 make 150. The service cost is not scaled.
    for (UnitGuest* payer : meal_payers(g)) {
        const int32_t t = payer->customer_hourly_target(dining_need);
        amount += static_cast<float>(room->guest_charge(t)) * need;
        cost += static_cast<float>(room->service_cost(t));
    }
    g.add_money(static_cast<int32_t>(amount), g.firm, room->number, static_cast<int32_t>(cost));
    // Counts persons, not parties, so a party of four adds four uses.
    l->daily_uses[0] += own ? own->person_count() : 1;
    activity_report(g, 1);
}

} // namespace

// A full visit runs through steps 1, 2, 11, 21 to 32, 71 and 100. Without a target room it goes
// from step 2 to 91 and then 100. The numbers must agree with activity_dine_finish, which alone
// chooses the next step.
void activity_dine_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
    case 2:
        meal_reach_step(g);
        return;
    case 11:
    case 71:
        lamp_table_step(g);
        return;
    case 21:
        a.text_index = 2;
        activity_report(g, 1);
        return;
    case 22:
        choose_table_step(g);
        return;
    case 23:
        sit_down_step(g);
        return;
    case 24:
        party_gate_step(g, true);
        return;
    case 26:
        served_step(g);
        return;
    case 27:
        eat_step(g);
        return;
    case 29:
        party_gate_step(g, false);
        return;
    case 30:
        pay_step(g);
        return;
    case 32:
        // The table is given up here. From now on meal_table yields null for this guest and, if it
        // leads a party, for its companions.
        g.set_target_item(0);
        if (misc.random(2) == 0)
            activity_report(g, 1);
        else
            start_sub_activity(g, ACT_GENDER_AREA_VISIT, 0, 0);
        return;
    case 91:
        if (a.start_ms == 0) {
            a.start_ms = game_sys.total_game_time;
            a.value = misc.random_range(60, 90);
        }
        activity_report(g, 1);
        return;
    case 100:
        a.text_index = 2;
        meal_last_step(g);
        return;
    // Steps 25, 28 and 31 have no case of their own. They report success here, and the finish
    // method moves on to the next number.
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_dine_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return pastime_next(g, 2);
    case 2:
        if (a.target == 0)
            return pastime_next(g, 91);
        if (g.room_at_position() == a.target) {
            a.text_index = 2;
            return pastime_next(g, 11);
        }
        return pastime_next(g, 100);
    case 11:
        // A missing lamp table still reports 1, so the meal goes ahead; only a failure such as an
        // unresolved room leads to the closing step.
        return pastime_next(g, result == 0 ? 100 : 21);
    case 32:
        return pastime_next(g, 71);
    case 71:
    case 91:
        return pastime_next(g, 100);
    case 100:
        return meal_end(g, result);
    default:
        break;
    }
    // Within the meal a success moves on by one and a failure jumps to step 100. Performances are
    // enjoyed only after step 26 succeeded, that is, once the food has come.
    if (a.step >= 21 && a.step <= 31) {
        if (a.step == 26 && result != 0)
            g.enjoy_performances(g.room_at_position());
        meal_step_changed(g);
        return pastime_next(g, result == 0 ? 100 : a.step + 1);
    }
    return pastime_next(g, 100);
}
