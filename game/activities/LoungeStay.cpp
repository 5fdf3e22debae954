// Activity 74: a guest sits in a lounge (a kind-32 area) on a seat of one
// of its seating groups, members in their leader's group, and passes the
// time with weighted pastimes, a pause after each, until it stands up
// (and pays by the hour) or its time runs out. Reading (75) and watching
// television (76) are its sub-activities.
#include "activities/ActivityFrame.h"
#include "activities/AreaStays.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "activities/RoomStays.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t lounge_kind = 32;
constexpr int32_t lounge_set_class = 111;
constexpr int32_t max_sets = 20;
constexpr int32_t sofa_class = 43;
constexpr int32_t chair_class = 11;
constexpr int32_t seat_group = 2;
constexpr int32_t missing_seat_type = 397;
constexpr int32_t lounge_table_type = 402;
constexpr int32_t side_type = 156;
constexpr int32_t side_class = 52;
// A leader or single guest gives up on its fourth failed pass.
constexpr int32_t lead_seat_tries = 4;
// Members are far more patient than leaders: they give up on the 51st failed pass.
constexpr int32_t member_seat_tries = 50;
constexpr int32_t max_draw_tries = 5;
constexpr int32_t book_class = 23;
constexpr int32_t max_book_tries = 3;
constexpr int32_t missing_tv_type = 63;
// The order matters, as both searches take the first type that yields a television.
constexpr int32_t tv_types[4] = {61, 51, 63, 339};
constexpr int32_t max_seat_waits = 5;

// Pastime numbers start at 1; 0 stands for no pastime, both as the last choice and as the result
// of a draw.
constexpr int32_t pause_pastime = 1;

int32_t random_minutes_ms(int32_t lo, int32_t hi)
{
    return activity_use_ms(misc.random_range(lo, hi));
}

// A guest on its own counts as leading too, so it chooses a seating group and gives up as early as
// a leader does.
bool leads(const UnitGuest& g)
{
    return g.is_leader() || !g.is_companion();
}

// The seat and the position a member takes in its leader's group.
int32_t member_seat(const UnitGuest& g, const Room& room, const RoomArea& area, int32_t& spot)
{
    // A member finds nothing until its leader has reached the seating step; the caller counts such
    // passes as tries.
    const UnitGuest* lead = g.leader();
    if (!lead || !lead->action_step_at_least(ACT_LOUNGE_STAY, 5))
        return 0;
    const Item* lead_seat = item_array.get(lead->target_item);
    const ItemSet* set = lead_seat ? item_set_array.get(lead_seat->item_set) : nullptr;
    // A leader with no seat yet, or with one outside a set, gives no group to join. The member
    // then takes a sofa in two cases out of three and a chair in the third, anywhere in the area.
    if (!set) {
        const int32_t cls = misc.random(3) < 2 ? sofa_class : chair_class;
        Item* seat =
            item_array.get(room.choose_item_of_class_for_area(area.number, cls, 0, nullptr, 0));
        spot = seat ? seat->pick_interaction(seat_group) : 0;
        return seat ? seat->number : 0;
    }
    // The first item of the group with a usable position wins. In a full group spot ends as 0 and
    // the member tries again on a later pass.
    for (int32_t n : set->items)
        if (Item* it = item_array.get(n))
            if ((spot = it->pick_interaction(seat_group)) != 0)
                return it->number;
    return 0;
}

// A free seating group of the lounge for a leader or a single guest.
int32_t group_seat(const Room& room, const RoomArea& area, int32_t& spot)
{
    const ItemSet* found[max_sets];
    int32_t count = 0;
    // Sets are numbered from 1 and walked from the last one down. The bound on count keeps the
    // writes to found inside its 20 entries.
    for (int32_t n = room.item_set_count(); n >= 1 && count < max_sets; --n) {
        const ItemSet* set = room.get_item_set(n);
        const ItemSetRow* row = set ? item_set_res.row(set->def_number) : nullptr;
        if (!row || row->class_id != lounge_set_class)
            continue;
        bool here = false, busy = false;
        for (int32_t m : set->items)
            if (const Item* it = item_array.get(m)) {
                // One item in the area places the whole set there, and one item in use rules the
                // whole set out, so a leader does not sit down in a group that is already
                // occupied.
                here = here || it->room_area == area.layout_area;
                busy = busy || it->is_in_use();
            }
        if (here && !busy)
            found[count++] = set;
    }
    if (count == 0)
        return 0;
    // The group is drawn at random, but within it the first item with a usable position is taken.
    for (int32_t m : found[misc.random(count)]->items)
        if (Item* it = item_array.get(m))
            if ((spot = it->pick_interaction_any(seat_group)) != 0)
                return it->number;
    return 0;
}

void go_to_area_step(UnitGuest& g)
{
    Room* room = room_list.get(g.room_at_position());
    if (!room) {
        activity_report(g, 0);
        return;
    }
    g.opinion_room_light(room->layout);
    // With several areas of this kind, one is drawn at random. With none, the guest notes the wish
    // and the stay goes to its leaving step.
    const RoomArea* area = room->random_area_of_kind(lounge_kind);
    if (!area) {
        g.opinion_wants_room_type(lounge_kind, room->layout);
        activity_report(g, 0);
        return;
    }
    if (!area_stay_walk_into(g, *area)) {
        activity_report(g, 0);
        return;
    }
    // The start minute is noted only after the walk into the area has been accepted, so a failed
    // entry leaves no start time.
    g.action.start_minute = area_stay_now_minute();
    activity_report(g, 1);
}

void seating_step(UnitGuest& g)
{
    // A busy hand2 means that the guest is seated already, and the step is done.
    if (g.hand2_busy()) {
        activity_report(g, 1);
        return;
    }
    const Room* room = room_list.get(g.room_at_position());
    const RoomArea* area = room ? area_stay_area(g, *room) : nullptr;
    if (!area) {
        activity_report(g, 0);
        return;
    }
    int32_t seat = 0, spot = 0;
    // A seat chosen earlier is tried again before a new one is looked for, with a newly picked
    // position, as the old one may be taken by now.
    if (Item* own = item_array.get(g.target_item)) {
        if (own->room_area == area->layout_area) {
            spot = own->pick_interaction(seat_group);
            seat = own->number;
        }
    } else if (g.is_companion()) {
        seat = member_seat(g, *room, *area, spot);
    } else {
        seat = group_seat(*room, *area, spot);
    }
    // Both are needed, because the searches can return a seat without a usable position. That
    // counts as a failed try.
    if (seat != 0 && spot != 0) {
        // Members read their leader's target item to find the group, so it is stored as soon as
        // the seat is settled.
        g.set_target_item(seat);
        g.go_use_item(seat, spot, 0);
        activity_report(g, 1);
        return;
    }
    ++g.action.tries;
    // Only a leader or single guest leaves an opinion about the missing seat; a member gives up
    // silently.
    if (leads(g) && g.action.tries >= lead_seat_tries) {
        g.opinion_item_type(missing_seat_type, area->layout_area, room->layout);
        activity_report(g, 0);
    } else if (!leads(g) && g.action.tries > member_seat_tries) {
        activity_report(g, 0);
    }
}

// The table of the seat's set at the first position lo..hi of interaction
// kind 3 whose place holds the guest's cell; false without a table.
bool use_lounge_table(UnitGuest& g, const Room& room, const RoomArea& area, int32_t lo, int32_t hi)
{
    const Item* seat = item_array.get(g.target_item);
    const ItemSet* set = seat ? item_set_array.get(seat->item_set) : nullptr;
    const Item* table = nullptr;
    for (int32_t n = 0; set && !table && n < ItemSet::max_members; ++n)
        if (const Item* it = item_array.get(set->items[n]);
            it && it->type_id() == lounge_table_type)
            table = it;
    if (!table) {
        g.opinion_item_type(missing_seat_type, area.layout_area, room.layout);
        return false;
    }
    // When no position fits the guest's cell, no use is ordered, but service is still asked for
    // and the pastime counts as carried out.
    if (const int32_t spot = item_spot_at_cell(*table, g.cell_x, g.cell_y, lo, hi, 3))
        g.go_use_item(table->number, spot, 0);
    area_ask_table_service(g, room, area.layout_area);
    return true;
}

// Another guest of the area sitting on another sofa of the seat's set,
// its hands free.
Unit* talk_partner(const UnitGuest& g, const RoomArea& area)
{
    const Item* seat = item_array.get(g.target_item);
    // Set 0 means no set. Without this test, separate items that belong to no set would all match
    // one another as one group.
    if (!seat || seat->item_set == 0)
        return nullptr;
    for (int32_t n = 1; n <= unit_array.count(); ++n) {
        Unit* u = unit_array.get(n);
        if (!u || u == &g || u->floor != g.floor || !area.holds(u->cell_x, u->cell_y))
            continue;
        // The item in hand slot 2 is the one the unit sits on. Slot 1 and its carried type must
        // both be empty for a talk.
        const Item* on = item_array.get(u->hands[2].item);
        if (on && on != seat && on->item_set == seat->item_set && on->class_id() == sofa_class &&
            u->hands[1].item == 0 && u->carried_type[1] == 0)
            return u;
    }
    return nullptr;
}

int32_t free_tv(const Room& room, const RoomArea& area)
{
    for (int32_t type : tv_types) {
        const int32_t tv = room.find_item_for_activity(area.number, type);
        // One television is looked at for each type; if it is in use, the search moves on to the
        // next type.
        if (const Item* it = item_array.get(tv); it && !it->is_in_use())
            return tv;
    }
    return 0;
}

// The pastime drawn by its weights: after the pause (or none yet) any but
// the pause itself, after any other only the pause; 0 when none.
int32_t draw_pastime(uint8_t last)
{
    // Adds the weights up until they reach a random x. After a pause the total is 11 * 5 + 2 = 57;
    // an x of 12 passes the sums 5 and 10 and stops at 15, which is pastime 3.
    int32_t weights[lounge_pastimes] = {};
    lounge_weights(last, weights);
    float total = 0.0f;
    for (int32_t w : weights)
        total += static_cast<float>(w);
    const float x = misc.random_frange(0.0f, total);
    float sum = 0.0f;
    for (int32_t p = 0; p < lounge_pastimes; ++p) {
        // Entries without weight must be skipped, not just added: an x of exactly 0 would
        // otherwise select pastime 0, which means none.
        if (weights[p] == 0)
            continue;
        sum += static_cast<float>(weights[p]);
        if (sum >= x)
            return p;
    }
    return 0;
}

// Carries the pastime out; false when it could not be (its opinion noted).
bool do_pastime(UnitGuest& g, const Room& room, const RoomArea& area, int32_t p)
{
    // True means that the choice is to be recorded, and after a recorded choice above 1 only the
    // pause can be drawn. False leaves the last choice as it is.
    const int32_t la = area.layout_area;
    switch (p) {
    case 1:
        // The caller clears this stamp before it draws, so each new pause is timed from its own
        // start.
        if (g.lounge_pause_ms == 0)
            g.lounge_pause_ms = game_sys.total_game_time;
        return true;
    case 2:
    case 3: {
        // The sub-activity is given the type of the shelf and searches for the item itself,
        // whereas the television below is passed as an item number.
        const int32_t type = p == 2 ? 95 : 96;
        if (!item_array.get(room.find_item_for_activity(area.number, type))) {
            g.opinion_item_type(type, la, room.layout);
            return false;
        }
        start_sub_activity(g, ACT_LOUNGE_READ, type, misc.random_range(5, 15));
        return true;
    }
    case 4:
        // Pastime 4 uses positions 5 to 8 of the table, and 7 and 8 share positions 1 to 4.
        return use_lounge_table(g, room, area, 5, 8);
    case 7:
    case 8:
        return use_lounge_table(g, room, area, 1, 4);
    case 5:
        g.play_script_by_name("UsePDA", random_minutes_ms(5, 15));
        return true;
    case 6:
        g.play_script_by_name("MobilePhone", random_minutes_ms(5, 15));
        return true;
    case 9:
        g.play_script_by_name("Relax", random_minutes_ms(5, 15));
        return true;
    case 10: {
        Unit* partner = talk_partner(g, area);
        // A missing partner is no fault of the room, so no opinion is noted.
        if (!partner)
            return false;
        g.play_script_with_by_name("ExeClubSofaLisTalk", partner->unit_number, 0);
        return true;
    }
    case 11: {
        const int32_t tv = free_tv(room, area);
        if (!tv) {
            g.opinion_item_type(missing_tv_type, la, room.layout);
            return false;
        }
        start_sub_activity(g, ACT_LOUNGE_WATCH_TV, tv, misc.random_range(5, 15));
        return true;
    }
    case 12: {
        const int32_t item = room.find_item_for_activity(area.number, side_type);
        if (!item_array.get(item)) {
            g.opinion_item_type(side_type, la, room.layout);
            return false;
        }
        g.go_use_item(item, 1, 0);
        return true;
    }
    case 13: {
        const int32_t item =
            room.choose_item_of_class_for_area(area.number, side_class, 0, nullptr, 0);
        if (!item_array.get(item)) {
            g.opinion_item_class(side_class, la, room.layout);
            return false;
        }
        g.go_use_item(item, 1, 0);
        return true;
    }
    default:
        return false;
    }
}

void pastime_step(UnitGuest& g)
{
    // A guest that is no longer seated has stood up. The -1 leads to the pay step, while a 0 from
    // this step goes straight to leaving.
    if (!g.hand2_busy()) {
        activity_report(g, -1);
        return;
    }
    UnitAction& a = g.action;
    const Room* room = room_list.get(g.room_at_position());
    const RoomArea* area = room ? area_stay_area(g, *room) : nullptr;
    if (!area) {
        activity_report(g, 0);
        return;
    }
    // Runs once per stay, because the stamp is no longer 0 afterwards; the uses of the area and
    // the layout are therefore counted once.
    if (a.start_ms == 0) {
        if (LayoutArea* la = area_stay_layout_area(area))
            ++la->daily_uses[0];
        if (Layout* l = layout_list.get(room->layout))
            ++l->daily_uses[0];
        a.start_ms = game_sys.total_game_time;
    }
    // The limit is drawn anew on each pass. Up to 300000 ms the guest stays, beyond 400000 ms it
    // surely goes, and in between each pass may end the stay. A seat that no longer exists ends it
    // too.
    if (activity_ms_since(a.start_ms) > static_cast<uint32_t>(misc.random_range(300000, 400000)) ||
        !item_array.get(g.target_item)) {
        activity_report(g, 0);
        return;
    }
    if (g.lounge_choice == pause_pastime) {
        // The length of the pause is drawn on each pass as well, so it ends somewhere between 5
        // and 8 seconds, or on the first pass after that.
        if (activity_ms_since(g.lounge_pause_ms) <
            static_cast<uint32_t>(misc.random_range(5000, 8000)))
            return;
    }
    g.lounge_pause_ms = 0;
    const int32_t p = draw_pastime(g.lounge_choice);
    if (p == 0) {
        // Five empty draws are let pass; the sixth ends the stay.
        if (++a.tries > max_draw_tries)
            activity_report(g, 0);
        return;
    }
    // A pastime that could not be carried out is not recorded, so the next draw uses the same
    // weights and may pick something else.
    if (do_pastime(g, *room, *area, p))
        g.lounge_choice = static_cast<uint8_t>(p);
}

} // namespace

void lounge_weights(uint8_t last, int32_t* out)
{
    // The array must hold lounge_pastimes entries. Entry 0 stays at weight 0, since it stands for
    // no pastime.
    for (int32_t p = 0; p < lounge_pastimes; ++p)
        out[p] = 0;
    // After a pastime from 2 up the pause is the only entry with weight, so it is certain to
    // follow.
    if (last > 1) {
        out[pause_pastime] = 1;
        return;
    }
    // With a last choice of 0 or 1 the pause has weight 5 like the others, so one pause can follow
    // another in 5 cases of 57. Pastimes 12 and 13 come up once in 57 each.
    for (int32_t p = 1; p <= 11; ++p)
        out[p] = 5;
    out[12] = out[13] = 1;
}

void activity_lounge_stay_process(UnitGuest& g)
{
    // A full stay runs through steps 1, 2, 3, 5, 6, 9 and 10. The finish function picks the next
    // one from the reported result, and a failure before step 10 leads to 10, so the guest still
    // leaves the room properly.
    switch (g.action.step) {
    case 1:
    case 2:
        room_visit_reach(g);
        return;
    case 3:
        go_to_area_step(g);
        return;
    case 5:
        seating_step(g);
        return;
    case 6:
        pastime_step(g);
        return;
    case 9:
        area_stay_pay_step(g);
        return;
    case 10:
        room_visit_leave(g);
        return;
    default:
        // Steps that are never entered end the stay.
        activity_report(g, 0);
        return;
    }
}

int32_t activity_lounge_stay_finish(UnitGuest& g, int32_t result)
{
    const int32_t step = g.action.step;
    if (step == 3)
        return pastime_next(g, result != 0 ? 5 : 10);
    // Both 1 and -1 lead to the pay step here, so this case must come before the general rule
    // below, which would turn -1 into step 5.
    if (step == 6)
        return pastime_next(g, result != 0 ? 9 : 10);
    if (step == 10)
        return room_visit_end(g, result);
    if (step != 1 && step != 2 && step != 5 && step != 9)
        return pastime_next(g, 10);
    if (result == 0)
        return pastime_next(g, 10);
    // -1 repeats the step before: from step 2 it leads back to reaching the firm or room in step
    // 1.
    return pastime_next(g, result == -1 ? step - 1 : step + 1);
}

// ---- 75: a book from the shelf, read seated, put back

void activity_lounge_read_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    const Room* room = room_list.get(g.room_at_position());
    switch (a.step) {
    case 1: {
        // The target is still an item type here. Once an item is found it becomes that item's
        // number, which step 4 needs to put the book back.
        const int32_t item = room ? room->find_item_for_unit(a.target, 1) : 0;
        if (item_array.get(item)) {
            a.target = item;
            g.go_use_item(item, 1, 0);
            activity_report(g, 1);
            return;
        }
        // The opinion is noted only on the fourth failed search, not on each one.
        if (++a.tries > max_book_tries) {
            g.opinion_item_class(book_class, 0, room ? room->layout : 0);
            activity_report(g, 0);
        }
        return;
    }
    case 2: {
        // After four counted tries the guest goes on without a seat and reads standing.
        if (g.hand2_busy() || a.tries > max_book_tries) {
            activity_report(g, 1);
            return;
        }
        const Item* seat = item_array.get(g.target_item);
        const RoomArea* area = room ? area_stay_area(g, *room) : nullptr;
        // The seat from the lounge stay is used again. While someone else has it nothing is
        // ordered, but the try still counts, so the wait is limited.
        if (seat) {
            if (!seat->is_in_use())
                g.go_use_item(seat->number, 1, a.value);
        } else if (area) {
            // Without a seat of its own the guest asks for a chair or a sofa with even chances.
            // This path returns before the try is counted.
            g.use_item_in_area(area->number, misc.random(2) == 0 ? chair_class : sofa_class,
                               a.value);
            return;
        } else {
            activity_report(g, 0);
            return;
        }
        ++a.tries;
        return;
    }
    case 3: {
        D3DVECTOR at{};
        if (!g.hand2_busy() && room && room->random_free_position2(at))
            pastime_walk_to(g, at.x, at.y);
        g.play_script_by_name("ReadBook", random_minutes_ms(5, 10));
        activity_report(g, 1);
        return;
    }
    case 4: {
        const Item* book = item_array.get(a.target);
        // Position 2 puts the book back where position 1 took it. If the shelf is in use, the
        // target is dropped and the next pass reports 1 without a put-back; the last step then
        // removes the book from the hand.
        if (book && !book->is_in_use()) {
            g.go_use_item(book->number, 2, 0);
            activity_report(g, 1);
        } else if (book) {
            a.target = 0;
        } else {
            activity_report(g, 1);
        }
        return;
    }
    default:
        // This activity clears hand 1, where the shelf reading of rooms clears hand 0. After a
        // normal put-back there may be nothing left to clear.
        if (g.carried_type[1] != 0) {
            g.set_carried_type(1, 0);
            g.clear_held(1);
        }
        activity_report(g, 1);
        return;
    }
}

int32_t activity_lounge_read_finish(UnitGuest& g, int32_t result)
{
    // A failure jumps to step 5, so the hand is cleared however far the reading got.
    if (g.action.step < 5)
        return pastime_next(g, result != 0 ? g.action.step + 1 : 5);
    return g.finish_action(static_cast<int8_t>(result));
}

// ---- 76: a television of the lounge for a while

void activity_lounge_watch_tv_process(UnitGuest& g)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1: {
        g.set_used_item(0);
        // A television passed in by the lounge stay leads to the seat wait in step 2. One found by
        // the search below reports 3, which leads to step 4 and skips that wait.
        if (item_array.get(a.target)) {
            activity_report(g, 1);
            return;
        }
        const Room* room = room_list.get(g.room_at_position());
        for (int32_t type : tv_types)
            if (const int32_t tv = room ? room->find_item_for_unit(type, 1) : 0;
                item_array.get(tv)) {
                a.target = tv;
                activity_report(g, 3);
                return;
            }
        g.opinion_item_type(missing_tv_type, 0, room ? room->layout : 0);
        activity_report(g, 0);
        return;
    }
    case 2: {
        const Item* seat = item_array.get(g.target_item);
        // The try is counted only while the guest is not seated and its seat is in use, for five
        // passes at most. Then it watches without the seat.
        if (!g.hand2_busy() && seat && seat->is_in_use() && ++a.tries <= max_seat_waits)
            return;
        activity_report(g, 1);
        return;
    }
    case 4:
        if (!item_array.get(a.target)) {
            activity_report(g, 0);
            return;
        }
        // The limit compared below is drawn on each pass, so watching ends between one and two
        // minutes after this stamp, or on the first pass after that.
        if (a.start_ms == 0)
            a.start_ms = game_sys.total_game_time;
        // The planned minutes do not shorten the watching.
        if (activity_ms_since(a.start_ms) > static_cast<uint32_t>(misc.random_range(60000, 120000)))
            activity_report(g, 1);
        return;
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_lounge_watch_tv_finish(UnitGuest& g, int32_t result)
{
    switch (g.action.step) {
    case 1:
        // The result picks the step: 1 leads to 2 and 3 leads to 4. Anything outside 1 to 3 goes
        // to the last step.
        return pastime_next(g, result >= 1 && result <= 3 ? result + 1 : 6);
    case 2:
        return pastime_next(g, result != 0 ? 4 : 6);
    case 6:
        // Step 6 itself reports 1, so a lounge without a television still ends this activity with
        // 1.
        return g.finish_action(static_cast<int8_t>(result));
    default:
        return pastime_next(g, result != 0 ? g.action.step + 1 : 6);
    }
}
