// Activity 70: a party meets in a kind-30 area. The leader claims the
// area, waits for the members, seats everyone round the meeting table in
// chair order and, while the meeting lasts, each guest talks, uses its
// handheld or phone, an item of the area (72) or the table; the leader
// now and then addresses the party (73) while the others listen. At the
// end the area is released, the leader may order a service and each
// guest pays by the hour from the minute it reached the area.
#include "activities/ActivityFrame.h"
#include "activities/AreaStays.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "activities/RoomStays.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "tables/TaskRes.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

#include <cstdio>

namespace {

constexpr int32_t desk_class = 40;
constexpr int32_t meeting_kind = 30;
constexpr int32_t table_type = 112;
constexpr int32_t screen_type = 113;
constexpr int32_t lectern_type = 114;
constexpr int32_t chair_class = 11;
constexpr int32_t side_type = 52;
constexpr int32_t max_walks = 10;
constexpr int32_t max_table_tries = 10;
// Compared with step_start_ms, which activity_meeting_finish sets again at each change of step, so
// the limit covers the gathering step alone and not the time since the activity began.
constexpr uint32_t gather_ms = 180000;
// Serves both as a step number and as a reported result. In step 6 a report of 9 jumps straight to
// step 9; in step 7 it leads to step 8, where the same test on the leader then moves the member on
// to 9.
constexpr int32_t closing = 9;
constexpr int32_t last_step = 12;

int32_t random_minutes_ms(int32_t lo, int32_t hi)
{
    return activity_use_ms(misc.random_range(lo, hi));
}

int32_t percent()
{
    return misc.random(100) + 1;
}

// A kind beyond the table or one without a row gives 0. The count is tested first so that row() is
// not asked for a number past the end.
int32_t row_duration(int32_t kind)
{
    const TaskRow* row = kind <= task_res.count ? task_res.row(kind) : nullptr;
    return row ? random_between_row_bounds(*row) : 0;
}

// The leader's own meeting; none when it runs no activity 70.
UnitGuest* meeting_leader(const UnitGuest& g)
{
    UnitGuest* lead = g.leader();
    return lead && lead->has_action(ACT_MEETING) ? lead : nullptr;
}

// False covers two cases, a leader that has not got that far and no meeting leader at all, so
// callers that must tell them apart test meeting_leader first.
bool leader_at_least(const UnitGuest& g, int32_t step)
{
    const UnitGuest* lead = meeting_leader(g);
    return lead && lead->action_step_at_least(ACT_MEETING, step);
}

// Every member of the leader's party that runs activity 70 has reached
// the step; with `existing` every member that exists must run it too.
bool party_at_least(const UnitGuest& lead, int32_t step, bool existing)
{
    // An empty party passes at once, and a null slot is skipped in both modes. With existing
    // false, members that dropped the meeting are skipped too, so they cannot hold up
    // closing_step; with existing true they go on to the step test, because gather_step wants the
    // whole party.
    for (int32_t n = 0; n < lead.companion_count(); ++n) {
        const UnitGuest* m = lead.party_member(n);
        if (!m || (!existing && !m->has_action(ACT_MEETING)))
            continue;
        if (!m->action_step_at_least(ACT_MEETING, step))
            return false;
    }
    return true;
}

// A member's answer while it waits on its leader: true when it reported.
bool member_follows(UnitGuest& g, int32_t give_up_at, int32_t past)
{
    // The give-up test has to come first, because a leader that far on is past the lower bound as
    // well. With 10 and 3, as enter_room_step passes them, a leader on step 3 makes the member
    // wait, one on steps 4 to 9 lets it go on with 1, and one on step 10 or later, or a lost
    // leader, ends it with 0.
    if (!meeting_leader(g) || leader_at_least(g, give_up_at)) {
        activity_report(g, 0);
        return true;
    }
    if (meeting_leader(g)->action_step_above(ACT_MEETING, past)) {
        activity_report(g, 1);
        return true;
    }
    return false;
}

void play_handheld_or_phone(UnitGuest& g)
{
    g.play_script_by_name(misc.random(2) == 0 ? "UsePDA" : "MobilePhone", random_minutes_ms(5, 10));
    activity_report(g, 1);
}

void enter_room_step(UnitGuest& g)
{
    if (area_stay_desk_step(g, g.is_leader()))
        return;
    if (!g.is_companion())
        activity_report(g, 0);
    else
        member_follows(g, 10, 3);
}

// Walks into the area, at most ten times; true when it reported.
bool walk_or_give_up(UnitGuest& g, const RoomArea& area)
{
    // A successful walk call is counted and waited for, a failed one is only counted. With tries
    // at 9, success raises it to 10 and returns false, and the next pass returns true without
    // walking; failure at 9 returns true in the same pass. The caller then sends the report.
    if (g.action.tries < max_walks && area_stay_walk_into(g, area)) {
        ++g.action.tries;
        return false;
    }
    if (g.action.tries < max_walks)
        ++g.action.tries;
    return g.action.tries >= max_walks;
}

void claim_area_step(UnitGuest& g)
{
    Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 0);
        return;
    }
    // Members look the area up under the leader's unit number, so they depend on the leader's
    // claim and have none of their own.
    if (g.is_companion()) {
        const UnitGuest* lead = meeting_leader(g);
        if (!lead || leader_at_least(g, 10)) {
            activity_report(g, 0);
            return;
        }
        RoomArea* area = room_area_list.get(room->meeting_area_of_unit(lead->unit_number));
        if (!area) {
            activity_report(g, 0);
            return;
        }
        if (g.area_at_position(room->number) == area->number) {
            // Each member pays from the minute it joined.
            g.action.start_minute = area_stay_now_minute();
            activity_report(g, 1);
            return;
        }
        if (walk_or_give_up(g, *area))
            activity_report(g, 0);
        return;
    }
    if (!g.is_leader()) {
        activity_report(g, 0);
        return;
    }
    RoomArea* area = room_area_list.get(room->meeting_area_of_unit(g.unit_number));
    // The first pass of a leader without an area picks a free one, calls can_serve_unit on it and
    // returns with no report, so that the next pass repeats the lookup and can go on to the walk.
    if (!area) {
        RoomArea* free = room_area_list.get(room->pick_free_meeting_area());
        if (free) {
            free->can_serve_unit(g.unit_number);
            return;
        }
        // Two different complaints: one for a room that has no meeting area at all, the other for
        // a room that has some but gave no free one.
        if (room->count_meeting_areas() == 0)
            g.opinion_wants_room_type(meeting_kind, room->layout);
        else
            g.opinion13(meeting_kind, room->layout);
        activity_report(g, 0);
        return;
    }
    if (g.area_at_position(room->number) == area->number) {
        area_stay_claim(g, *room, *area);
        activity_report(g, 1);
        return;
    }
    // The area is already found under this unit's number here, so giving up has to reset it on the
    // spot: a report of 0 takes the leader to step 12, past the reset in closing_step.
    if (walk_or_give_up(g, *area)) {
        area->reset_items();
        activity_report(g, 0);
    }
}

void gather_step(UnitGuest& g)
{
    if (g.is_leader()) {
        // A member that does not arrive in time ends the leader's meeting with 0. Members already
        // waiting in this step then find the leader on step 12, or without the activity, and give
        // up as well.
        if (activity_ms_since(g.step_start_ms) > gather_ms) {
            activity_report(g, 0);
            return;
        }
        if (party_at_least(g, 5, true)) {
            // Clears an older target, which seating_step would otherwise send the leader to,
            // skipping seat_party and with it the chairs for the members.
            g.set_target_item(0);
            activity_report(g, 1);
            return;
        }
        ++g.action.tries;
        return;
    }
    if (!g.is_companion()) {
        activity_report(g, 0);
        return;
    }
    member_follows(g, 10, 5);
}

// The leader takes the first chair and names one for each member.
bool seat_party(UnitGuest& g, const Room& room, int32_t area)
{
    // A missing table is what adds to tries, the count that seating_step compares with its limit.
    const Item* table = item_array.get(room.find_item_for_activity(area, table_type));
    if (!table) {
        ++g.action.tries;
        return false;
    }
    const ItemSet* set = item_set_array.get(table->item_set);
    const int32_t chair =
        set ? room.choose_item_of_class_for_area(area, chair_class, 0, nullptr, set->number) : 0;
    if (!set || !item_array.get(chair))
        return false;
    int32_t chairs[meeting_max_chairs];
    int32_t count = 0, own = -1;
    // Collects the chairs in the set's own order, up to meeting_max_chairs, and notes the index of
    // the leader's chair. The seat order starts from that index, so if the chosen chair is not
    // among those collected, nobody is seated in this pass.
    for (int32_t n : set->items) {
        const Item* it = item_array.get(n);
        if (!it || it->class_id() != chair_class || count == meeting_max_chairs)
            continue;
        if (n == chair)
            own = count;
        chairs[count++] = n;
    }
    if (own < 0)
        return false;
    g.go_use_item(chair, 1, 0);
    g.set_target_item(chair);
    int32_t order[meeting_max_chairs];
    meeting_seat_order(own, count, order);
    // Entry 0 of the order is the leader's own chair, hence n + 1 for member n. With four chairs
    // and the leader on index 1 the order is 1, 0, 2, 3: members 0, 1 and 2 get chairs 0, 2 and 3,
    // and a member 3 gets target 0, which is no seat.
    for (int32_t n = 0; n < g.companion_count(); ++n)
        if (UnitGuest* m = g.party_member(n))
            m->set_target_item(n + 1 < count ? chairs[order[n + 1]] : 0);
    return true;
}

void seating_step(UnitGuest& g)
{
    // A busy hand 2 is the sign of sitting in this activity; use_table reads the chair from that
    // same hand.
    if (g.hand2_busy()) {
        activity_report(g, 1);
        return;
    }
    // Members get their seat this way once seat_party has named it. A guest sent back here from
    // step 7 also takes its chair again, as long as target_item still names it and nobody uses it.
    if (const Item* seat = item_array.get(g.target_item); seat && !seat->is_in_use()) {
        g.go_use_item(seat->number, 1, 0);
        activity_report(g, 1);
        return;
    }
    if (g.is_companion()) {
        // Step 12 must be tested before step 9, since it satisfies both. A leader on 12 means
        // failure, one on 9 to 11 sends the unseated member straight to the closing step, and
        // before that the member just waits for a chair.
        if (!meeting_leader(g) || leader_at_least(g, last_step))
            activity_report(g, 0);
        else if (leader_at_least(g, closing))
            activity_report(g, closing);
        return;
    }
    const Room* room = room_list.get(g.room_at_position());
    if (!g.is_leader() || !room) {
        activity_report(g, 0);
        return;
    }
    const int32_t area = g.area_at_position(room->number);
    if (seat_party(g, *room, area)) {
        activity_report(g, 1);
        return;
    }
    // Counted from zero, the limit is passed on the eleventh search without a table.
    if (g.action.tries > max_table_tries) {
        g.opinion_item_type(table_type,
                            area_stay_layout_area(room_area_list.get(area))
                                ? room_area_list.get(area)->layout_area
                                : 0,
                            room->layout);
        activity_report(g, 0);
    }
}

// Another seated guest of the party to talk with.
bool has_seated_partner(const UnitGuest& g)
{
    // A member accepts only its leader as partner, even when other members are seated; the leader
    // accepts any seated member.
    if (g.is_companion()) {
        const UnitGuest* lead = g.leader();
        return lead && lead->hand2_busy();
    }
    for (int32_t n = 0; n < g.companion_count(); ++n)
        if (const UnitGuest* m = g.party_member(n); m && m != &g && m->hand2_busy())
            return true;
    return false;
}

// The meeting table of the chair's set, at the position whose place is
// the guest's cell.
void use_table(UnitGuest& g, const Room& room, const RoomArea* area)
{
    const Item* chair = item_array.get(g.hands[2].item);
    const ItemSet* set = chair ? item_set_array.get(chair->item_set) : nullptr;
    if (!set)
        return;
    // Only the first table of the set is considered. A spot of 0 means that none of its positions
    // matches the guest's cell, so no use is ordered, yet service is still asked for below.
    for (int32_t n : set->items) {
        const Item* it = item_array.get(n);
        if (!it || it->type_id() != table_type)
            continue;
        const int32_t spot = item_spot_at_cell(*it, g.cell_x, g.cell_y, 1, it->interact_count(), 0);
        if (spot != 0)
            g.go_use_item(it->number, spot, random_minutes_ms(5, 10));
        break;
    }
    area_ask_table_service(g, room, area ? area->layout_area : 0);
}

void seated_behaviour(UnitGuest& g, const Room& room, const RoomArea* area, int32_t r)
{
    // Shares of the draw in percent: 10 idle, 25 talk, 20 an item, 15 the table, 10 handheld or
    // phone and 20 the leader's address. A talk without a partner, or the last share for a member,
    // neither reports nor starts anything, so the guest stays on step 7 and draws again.
    if (r <= 10) {
        // Idling sends no report; behaviour_step returns early until this time is reached, unless
        // an address or the closing of the meeting calls a member away.
        g.idle_until_ms = game_sys.total_game_time + activity_minutes_ms(misc.random_range(5, 10));
        return;
    }
    if (r <= 35) {
        if (has_seated_partner(g)) {
            char name[32];
            std::snprintf(name, sizeof name, "MeetingChairTalk_%d", misc.random_range(1, 3));
            g.play_script_by_name(name, 0);
            activity_report(g, 1);
        }
        return;
    }
    if (r <= 55) {
        start_sub_activity(g, ACT_MEETING_USE_ITEM, RoomArea::random_item_type(),
                           misc.random_range(5, 10));
        return;
    }
    if (r <= 70) {
        use_table(g, room, area);
        activity_report(g, 1);
        return;
    }
    if (r <= 80) {
        play_handheld_or_phone(g);
        return;
    }
    if (g.is_leader())
        start_sub_activity(g, ACT_MEETING_ADDRESS, 0, misc.random_range(15, 30));
}

void behaviour_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    // Set on the first pass only, because steps 6 to 8 repeat. side_use_step measures the planned
    // minutes from this stamp, and a new one in each round would keep the meeting from ending.
    if (g.is_leader() && a.start_ms == 0)
        a.start_ms = game_sys.total_game_time;
    const UnitGuest* lead = g.is_companion() ? g.leader() : nullptr;
    // Holds only while the address is the leader's current action, and implies that lead is not
    // null, which the look at the leader further down relies on.
    const bool listens = lead && lead->action.kind == ACT_MEETING_ADDRESS;
    if (g.is_companion() && leader_at_least(g, closing)) {
        activity_report(g, closing);
        return;
    }
    // An address overrides idling, so a resting member turns to it at once.
    if (!activity_deadline_reached(g.idle_until_ms) && !listens)
        return;
    g.idle_until_ms = 0;
    const Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 0);
        return;
    }
    const RoomArea* area = area_stay_area(g, *room);
    const int32_t r = percent();
    if (!g.hand2_busy()) {
        // A report of -1 leads back to step 6 for a chair, and a standing listener takes that way
        // whatever the draw. For the others 1 to 40 means a chair, 41 to 60 an item, 61 to 80
        // handheld or phone, and above 80 only the leader acts.
        if (r <= 40 || listens)
            activity_report(g, -1);
        else if (r <= 60)
            start_sub_activity(g, ACT_MEETING_USE_ITEM, RoomArea::random_item_type(),
                               misc.random_range(5, 10));
        else if (r <= 80)
            play_handheld_or_phone(g);
        else if (g.is_leader())
            start_sub_activity(g, ACT_MEETING_ADDRESS, room->number,
                               row_duration(ACT_MEETING_ADDRESS));
        return;
    }
    if (listens) {
        // Listening sends no report, so the member stays on this step, facing the screen or, when
        // the area has none, the leader, until the address is over.
        const int32_t screen = area ? room->find_item_for_activity(area->number, screen_type) : 0;
        if (Item* it = item_array.get(screen))
            g.look_at_object(it);
        else
            g.look_at_object(const_cast<UnitGuest*>(lead));
        return;
    }
    g.stop_looking();
    seated_behaviour(g, *room, area, r);
}

void side_use_step(UnitGuest& g)
{
    const Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 0);
        return;
    }
    // One draw in twenty adds the use of a side item. It does not replace the report: the choice
    // between another round and the end is still made below in the same pass.
    if (percent() <= 5) {
        const RoomArea* area = area_stay_area(g, *room);
        const int32_t item = area ? room->find_item_for_activity(area->number, side_type) : 0;
        if (item_array.get(item))
            g.go_use_item(item, 1, random_minutes_ms(5, 10));
        else
            g.opinion_item_class(side_type, area ? area->layout_area : 0, room->layout);
    }
    if (g.is_leader()) {
        // activity_meeting_finish adds the result to 8, so 1 leads to step 9 and -1 back to step
        // 7. The leader goes by the planned minutes, the members by the leader's step.
        activity_report(g, activity_minutes_passed(g.action.start_ms, g.action.value) ? 1 : -1);
        return;
    }
    if (!meeting_leader(g)) {
        activity_report(g, 0);
        return;
    }
    activity_report(g, leader_at_least(g, closing) ? 1 : -1);
}

void closing_step(UnitGuest& g)
{
    if (g.is_leader()) {
        // The area is kept until each member still in the meeting is on step 9 or later, so it is
        // not reset under someone who is on an earlier step.
        if (!party_at_least(g, closing, false)) {
            ++g.action.tries;
            return;
        }
        if (const Room* room = room_list.get(g.room_at_position()))
            if (RoomArea* area = area_stay_area(g, *room))
                area->reset_items();
        activity_report(g, 1);
        return;
    }
    const UnitGuest* lead = meeting_leader(g);
    if (!lead) {
        activity_report(g, 0);
        return;
    }
    // Members wait for one another as well as for the leader. A leader already on step 10 still
    // meets the test.
    if (lead->action_step_at_least(ACT_MEETING, closing) && party_at_least(*lead, closing, false))
        activity_report(g, 1);
}

void service_step(UnitGuest& g)
{
    Room* room = room_list.get(g.room_at_position());
    // The order is an extra: whether the draw fails, the room is gone or no desk is found, the
    // report of 1 below still takes the guest on to paying in step 11.
    if (g.is_leader() && room && percent() <= 30) {
        const int32_t desk = room->choose_item_of_class(desk_class, 1);
        if (item_array.get(desk)) {
            g.go_use_item(desk, 1, 0);
            const Layout* l = layout_list.get(room->layout);
            area_ask_service(g, l ? l->firm : 0, misc.random_range(5, 8), 0, room->layout);
        } else {
            g.opinion_item_class(desk_class, 0, room->layout);
        }
    }
    activity_report(g, 1);
}

} // namespace

// Writes each index below count once, starting with h: an odd h runs down to 0 and then up from h
// + 1, an even h runs up first and then down. h = 3 of 6 gives 3, 2, 1, 0, 4, 5 and h = 2 of 5
// gives 2, 3, 4, 1, 0. The caller must keep h below count and provide count entries in out; a
// negative h is taken as 0.
void meeting_seat_order(int32_t h, int32_t count, int32_t* out)
{
    h = h < 0 ? 0 : h;
    int32_t n = 0;
    if (h % 2 != 0) {
        for (int32_t p = h; p >= 0; --p)
            out[n++] = p;
        for (int32_t p = h + 1; p < count; ++p)
            out[n++] = p;
    } else {
        for (int32_t p = h; p < count; ++p)
            out[n++] = p;
        for (int32_t p = h - 1; p >= 0; --p)
            out[n++] = p;
    }
}

// Runs one pass of the current step. A step that returns without a report stays current, which is
// how guests wait for the leader, the party or a chair; a reported result is turned into the next
// step by activity_meeting_finish.
void activity_meeting_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
    case 2:
        room_visit_reach(g);
        return;
    case 3:
        enter_room_step(g);
        return;
    case 4:
        claim_area_step(g);
        return;
    case 5:
        gather_step(g);
        return;
    case 6:
        seating_step(g);
        return;
    case 7:
        behaviour_step(g);
        return;
    case 8:
        side_use_step(g);
        return;
    case 9:
        closing_step(g);
        return;
    case 10:
        service_step(g);
        return;
    case 11:
        area_stay_pay_step(g);
        return;
    default:
        room_visit_leave(g);
        return;
    }
}

int32_t activity_meeting_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    int32_t next = 0;
    // Step 7 reads nothing but -1 out of its result, so 0, 1 and 9 all lead to step 8. In step 8 a
    // 0 skips to step 12. In the other steps before 12 a 0 also skips there, a 9 goes to closing,
    // and anything else moves on by one.
    if (a.step == 7)
        next = result == -1 ? 6 : 8;
    else if (a.step == 8)
        next = result == 0 ? last_step : 8 + result;
    else if (a.step < last_step)
        next = result == closing ? closing : result == 0 ? last_step : a.step + 1;
    else
        return room_visit_end(g, result);
    g.step_start_ms = game_sys.total_game_time;
    return pastime_next(g, next);
}

// ---- 72: an item of the area for the planned minutes

void activity_meeting_use_item_process(UnitGuest& g)
{
    if (g.action.step != 1) {
        activity_report(g, 1);
        return;
    }
    const Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 0);
        return;
    }
    const RoomArea* area = area_stay_area(g, *room);
    const int32_t t = g.action.target;
    // With an area, an item found for that very area wins over one chosen by the area's kind;
    // without an area the search goes by the unit.
    auto find = [&](int32_t type) {
        if (!area)
            return room->find_item_for_unit(type, 1);
        const int32_t own = room->find_item_for_activity(area->number, type);
        return own ? own : room->choose_item_of_type_in_area(area->kind, type);
    };
    int32_t item = find(t);
    // The two kinds of seat stand in for each other.
    if (!item && (t == 110 || t == 111))
        item = find(t == 110 ? 111 : 110);
    if (!item_array.get(item)) {
        // A missing seat of either kind is complained about as 110, since both have been tried by
        // now.
        g.opinion_item_type(t == 111 ? 110 : t, area ? area->layout_area : 0, room->layout);
        activity_report(g, 0);
        return;
    }
    g.use_room_item(item, room->number, activity_use_ms(g.action.value));
    activity_report(g, 1);
}

int32_t activity_meeting_use_item_finish(UnitGuest& g, int32_t result)
{
    // The result of step 1 is not read: step 2 follows even when no item was found, and as it
    // reports 1, the activity then ends with 1.
    if (g.action.step == 1)
        return pastime_next(g, 2);
    return g.finish_action(static_cast<int8_t>(result));
}

// ---- 73: the leader addresses the party from the lectern

void activity_meeting_address_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1: {
        Room* room = room_list.get(g.room_at_position());
        if (!room) {
            activity_report(g, 0);
            return;
        }
        const RoomArea* area = area_stay_area(g, *room);
        const int32_t area_no = area ? area->number : 0;
        const int32_t layout_area = area ? area->layout_area : 0;
        Item* lectern =
            item_array.get(area ? room->find_item_for_activity(area_no, lectern_type) : 0);
        if (!lectern) {
            // The complaint needs a count of zero usable lecterns; if some exist but the search
            // returned none, the address fails without it.
            if (room->count_usable_items_of_type_in_area_no(area_no, lectern_type) == 0)
                g.opinion_item_type(lectern_type, layout_area, room->layout);
            activity_report(g, 0);
            return;
        }
        // A lectern without a type 113 item to go with it is refused before anything is ordered.
        if (!item_array.get(lectern->find_room_item_type113())) {
            g.opinion_item_type(screen_type, layout_area, room->layout);
            activity_report(g, 0);
            return;
        }
        if (a.start_ms == 0)
            a.start_ms = game_sys.total_game_time;
        // Replaces the target the activity was started with; the later steps find the lectern
        // through it.
        a.target = lectern->number;
        g.go_use_item(lectern->number, 1, 0);
        activity_report(g, 1);
        return;
    }
    case 2:
    case 3:
        // Steps 2 and 3 take turns, each using the lectern with its own step number as the
        // interaction, until the planned minutes since step 1 have passed. The -1 then leads to
        // step 4 for one last use.
        if (activity_minutes_passed(a.start_ms, a.value)) {
            activity_report(g, -1);
            return;
        }
        [[fallthrough]];
    case 4:
        if (!item_array.get(a.target)) {
            activity_report(g, 0);
            return;
        }
        g.go_use_item(a.target, a.step, 0);
        activity_report(g, 1);
        return;
    default:
        pastime_empty_hands(g);
        activity_report(g, 1);
        return;
    }
}

int32_t activity_meeting_address_finish(UnitGuest& g, int32_t result)
{
    // A 0 in steps 1 to 4 leads to step 5 and not straight to the end, so pastime_empty_hands runs
    // on failure too. A full run may go 1, 2, 3, 2, 3, 4, 5.
    switch (g.action.step) {
    case 2:
    case 3:
        if (result == 1)
            return pastime_next(g, g.action.step == 2 ? 3 : 2);
        return pastime_next(g, result == -1 ? 4 : 5);
    case 1:
    case 4:
        return pastime_next(g, result != 0 ? g.action.step + 1 : 5);
    default:
        return g.finish_action(static_cast<int8_t>(result));
    }
}
