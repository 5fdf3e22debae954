/*
 * Decides the steps that meal scripts have in common by comparing a guest's action with those of
 * its party. A helper settles a step by reporting 0 for failure or 1 for success; while it reports
 * nothing, the step stays open for another look. Companions read their leader's step and place,
 * and the leader reads its members' steps, so the party keeps together without messages. The waits
 * rest on step_start_ms, poll_ms and served, which meal_step_changed resets between steps.
 */
#include "activities/PartyMeal.h"

#include "activities/ActivityFrame.h"
#include "firms/Customer.h"
#include "firms/Staff.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDining.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"

namespace {

// Has to equal the closing step of the scripts that use these helpers, because a leader that has
// reached it counts as gone.
constexpr int32_t last_step = 100;
constexpr int32_t reception_class = 39;

} // namespace

bool meal_single(const UnitGuest& g)
{
    return !g.is_leader() && !g.is_companion();
}

bool meal_step_older_than(const UnitGuest& g, uint32_t ms)
{
    return activity_ms_since(g.step_start_ms) > ms;
}

bool meal_poll_due(UnitGuest& g, uint32_t period)
{
    // With a period of 3000, a look at 50000 makes the next one due at 53000. A new step starts
    // with poll_ms at 0, so its first look need not wait out a period.
    if (!activity_deadline_reached(g.poll_ms + period))
        return false;
    g.poll_ms = game_sys.total_game_time;
    return true;
}

void meal_reception_step(UnitGuest& g, ActivityNumber a, uint32_t period,
                         MealReception (*find)(const UnitGuest&))
{
    // Companions skip the poll and follow on every call; only the others search for a desk.
    if (g.is_companion()) {
        meal_follow_leader(g, a);
        return;
    }
    if (!meal_poll_due(g, period))
        return;
    const MealReception at = find(g);
    meal_report_at_reception(g, at.room, at.desk);
}

bool meal_wait_looks(UnitGuest& g, uint32_t limit_ms, uint32_t period)
{
    // The age is tested before the poll, so a step can fail between two looks. False therefore
    // means either "not yet" or "already reported", and the caller just returns.
    if (meal_step_older_than(g, limit_ms)) {
        activity_report(g, 0);
        return false;
    }
    return meal_poll_due(g, period);
}

bool meal_leader_still_at(const UnitGuest& g, ActivityNumber a)
{
    const UnitGuest* lead = g.leader();
    return lead && lead->has_action(a) && !lead->action_step_at_least(a, last_step);
}

bool meal_leader_ahead(const UnitGuest& g, ActivityNumber a)
{
    const UnitGuest* lead = g.leader();
    return lead && lead->action_step_above(a, g.action.step);
}

bool meal_follow_leader(UnitGuest& g, ActivityNumber a)
{
    // This test must come first: a leader at step 100 is also ahead of a companion at step 24, and
    // would otherwise be taken for a success.
    if (!meal_leader_still_at(g, a)) {
        activity_report(g, 0);
        return true;
    }
    if (meal_leader_ahead(g, a)) {
        activity_report(g, 1);
        return true;
    }
    return false;
}

void meal_companion_place_step(UnitGuest& g, ActivityNumber a)
{
    // The pointer may be null here; the test below fails for a missing leader, so it is not read
    // before it is known to exist.
    const UnitGuest* lead = g.leader();
    if (!meal_leader_still_at(g, a)) {
        activity_report(g, 0);
        return;
    }
    if (meal_leader_ahead(g, a)) {
        // A leader that moved on without a target item found no place, and its companions fail
        // with it.
        activity_report(g, lead->target_item != 0 ? 1 : 0);
        return;
    }
    int32_t desk = lead->hands[1].item;
    if (!item_array.get(desk))
        desk = lead->reserved_item_number();
    if (const Item* it = item_array.get(desk); it && it->class_id() == reception_class)
        g.target_heading = g.angle1 = g.angle_to_item(desk);
}

void meal_report_at_reception(UnitGuest& g, const Room* room, int32_t desk)
{
    // A desk that exists must come with a room, since the opinions below read the room's layout.
    // Without a room the step fails with no opinion.
    if (!item_array.get(desk)) {
        if (room)
            g.opinion_item_class(reception_class, 0, room->layout);
        activity_report(g, 0);
        return;
    }
    g.go_use_item(desk, 1, 0);
    g.opinion_room_crowded(room->layout);
    g.opinion_room_light(room->layout);
    activity_report(g, 1);
}

Item* meal_seat_set_member(const UnitGuest& g, int32_t item_class)
{
    const Item* seat = g.hand2_busy() ? item_array.get(g.hands[2].item) : nullptr;
    const ItemSet* set = seat ? item_set_array.get(seat->item_set) : nullptr;
    for (int32_t n = 0; set && n < ItemSet::max_members; ++n)
        if (Item* it = item_array.get(set->items[n]); it && it->class_id() == item_class)
            return it;
    return nullptr;
}

bool meal_seated_at(const UnitGuest& g, const Item* place)
{
    const Item* held = g.hand2_busy() ? item_array.get(g.hands[2].item) : nullptr;
    // Set 0 means no set, so two items that belong to none do not match each other.
    return place && held && held->item_set != 0 && held->item_set == place->item_set;
}

int32_t meal_seat_of(const UnitGuest& g, const ItemDiningTable& table)
{
    const int32_t member = g.member_index();
    return member < 0 ? -1 : table.seat_in_order(member);
}

void meal_walk_to_seat(UnitGuest& g, ItemDiningTable& table, int32_t seat)
{
    int32_t side = 0;
    // The call also fills in the side from which the chair is used. Without a chair no order is
    // given, and the caller is not told.
    const int32_t chair = table.set_seat_item(seat, side);
    if (item_array.get(chair))
        g.go_use_item(chair, side, 0);
}

bool meal_sit_with_choice(UnitGuest& g, ItemDiningTable* table)
{
    const int32_t seat = table ? meal_seat_of(g, *table) : -1;
    if (seat < 0)
        return false;
    table->set_entry(seat, g.chosen_item_type());
    meal_walk_to_seat(g, *table, seat);
    return true;
}

bool meal_party_chooses_items(UnitGuest& g, int32_t room)
{
    if (!g.choose_item_type_for_room(room))
        return false;
    for (int32_t n = 0; g.is_leader() && n < g.companion_count(); ++n)
        if (UnitGuest* m = g.party_member(n); m && !m->choose_item_type_for_room(room))
            return false;
    return true;
}

void meal_judge_server(UnitGuest& g, const Room& room, int32_t opinion)
{
    const Unit* server = unit_array.get(g.served_by);
    const Staff* s = server ? staff_list.get(server->staff_record) : nullptr;
    // The service is judged whatever the skill; the opinion needs a skill below 100 and a false
    // answer from judge_service.
    if (s && !g.judge_service(room.number, s->number) && s->skill < 100.0f)
        g.add_opinion(opinion, room.layout, 0, room.number, static_cast<int32_t>(s->skill));
    g.served_by = 0;
}

bool meal_party_caught_up(const UnitGuest& lead, ActivityNumber a)
{
    // Members without a unit do not hold the party back, and a party without companions has caught
    // up at once.
    for (int32_t n = 0; n < lead.companion_count(); ++n) {
        const UnitGuest* m = lead.party_member(n);
        if (m && !m->action_step_at_least(a, lead.action.step))
            return false;
    }
    return true;
}

std::vector<UnitGuest*> meal_payers(UnitGuest& g)
{
    std::vector<UnitGuest*> payers{&g};
    if (!g.is_leader())
        return payers;
    const int32_t room = g.room_at_position();
    for (int32_t n = 0; n < g.companion_count(); ++n)
        if (UnitGuest* m = g.party_member(n); m && m != &g && m->room_at_position() == room)
            payers.push_back(m);
    return payers;
}

void meal_step_changed(UnitGuest& g)
{
    // All three belong to one step: a served mark left from ordering would end the wait for the
    // food at once.
    g.step_start_ms = game_sys.total_game_time;
    g.poll_ms = 0;
    g.served = 0;
}

void meal_reach_step(UnitGuest& g)
{
    const UnitAction& a = g.action;
    const Room* target = room_list.get(a.target);
    if (a.step == 1) {
        const Layout* l = target ? layout_list.get(target->layout) : nullptr;
        // A target room without a layout gives firm 0, the same destination meal_last_step uses
        // for the town.
        const int32_t firm = l ? l->firm : 0;
        if (!target || firm == g.firm)
            activity_report(g, 1);
        else
            start_sub_activity(g, ACT_GO_TO_FIRM, firm, 0);
        return;
    }
    if (!target || g.room_at_position() == a.target)
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_ROOM, a.target, 0);
}

void meal_last_step(UnitGuest& g)
{
    g.set_target_item(0);
    const Customer* c = g.get_customer();
    if (!c || !c->is_waiting())
        activity_report(g, 1);
    else
        start_sub_activity(g, ACT_GO_TO_FIRM, 0, 0);
}

int32_t meal_end(UnitGuest& g, int32_t result)
{
    if (const Customer* c = g.get_customer(); c && c->is_waiting())
        g.block.hold = 1;
    return g.finish_action(static_cast<int8_t>(result));
}
