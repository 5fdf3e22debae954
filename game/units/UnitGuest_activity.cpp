// What drives a guest: the choice of a task for its activity record's
// code, the dispatch of its task to the task's routines, the end of a task,
// the daily update, the mood animations and the needs update with the
// full-satisfaction award.
#include "units/UnitGuest.h"

#include "activities/ActivityTables.h"
#include "activities/GuestActivityTable.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "tables/TaskRes.h"
#include "units/CustomerChoices.h"
#include "units/UnitLog.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/services/MenuServices.h"
#include "ilib/Dynarr.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t task_idle = 4; // the kind a guest falls back on

// The first room of the layout the customer chose for a room kind; 0 none.
int32_t first_room_of(int32_t layout)
{
    const Layout* l = layout_list.get(layout);
    const Room* r = l ? l->get_room(1) : nullptr;
    return r ? r->number : 0;
}

} // namespace

// Turns the activity record's code into a task kind K and a target T and starts it. A companion
// first tries to copy its leader; otherwise the code decides. Returns 0 when nothing is started
// here, and 1 without starting anything for a guest that is leaving.
int UnitGuest::choose_activity()
{
    ActivityRecord* rec = activity_record.get();
    // A choice is made only for a record still without a result and a guest with no running or
    // suspended task, no hold and no pending orders.
    if (!rec || rec->code == 0 || rec->result != 0 || action.kind != 0 || suspended_count > 0 ||
        block.hold != 0 || (order_queue && order_queue->busy()) || !block.admitted)
        return 0;
    if (rec->keep_full_duration == 1 && !current_firm())
        return 0;
    if (block.leaving)
        return 1;
    const int32_t code = rec->code;
    int32_t K = activity_script_for_code(code);
    int32_t T = 0;
    bool chosen = false;
    if (is_companion()) {
        // A code without a script leaves a companion idling; it doesn't go on to the choice by
        // code.
        if (K == 0) {
            K = task_idle;
            rec->keep_full_duration = 1;
            chosen = true;
        } else if (const UnitGuest* lead = leader();
                   lead && lead->activity_record && lead->activity_record->code == code) {
            // Codes 38 and 42 below may switch to kinds 42 and 45, so a leader running the
            // alternative of a pair counts as doing the same activity.
            const int32_t R = K == 41 ? 42 : K == 44 ? 45 : 0;
            auto runs = [&](int32_t kind) { return kind == K || (R != 0 && kind == R); };
            if (runs(lead->action.kind)) {
                K = lead->action.kind;
                T = lead->action.target;
            } else {
                bool found = false;
                // The leader may have interrupted the shared task, so its suspended tasks are
                // searched too, from the highest index down.
                for (int32_t i = std::min(lead->suspended_count, 5) - 1; i >= 0 && !found; --i)
                    if (runs(lead->suspended_actions[i].kind)) {
                        K = lead->suspended_actions[i].kind;
                        T = lead->suspended_actions[i].target;
                        found = true;
                    }
                if (!found) {
                    K = task_idle;
                    T = 0;
                }
            }
            // Without a target the record is marked to keep its full duration, as in the choice by
            // code below.
            rec->keep_full_duration = T == 0 ? 1 : 0;
            chosen = true;
        }
    }
    if (!chosen) {
        Customer* c = get_customer();
        const int32_t first = K;
        bool fell_back = false;
        // Sets T to the first room of the chosen layout, or falls back to idling. The guest
        // complains of a missing room type only if its home firm has no such room at all, not when
        // the customer's choice merely came up empty.
        auto room_of_kind = [&](int32_t kind, bool pass_flag) {
            int32_t f = home_firm;
            const int32_t layout =
                c ? customer_choose_room(*c, kind, f, pass_flag ? rec->keep_full_duration : 0) : 0;
            T = first_room_of(layout);
            if (T == 0) {
                const Firm* hf = home();
                if (hf && hf->count_rooms_of_kind(kind) == 0)
                    opinion_room_type_missing(kind);
                K = task_idle;
                fell_back = true;
            }
        };
        auto other_firm = [&](int32_t extra) {
            T = c ? customer_choose_firm(*c, 7, firm, extra) : 0;
            if (T == 0) {
                K = task_idle;
                fell_back = true;
            }
        };
        bool counted = true;
        switch (code) {
        case 26:
            other_firm(0);
            break;
        case 30:
            room_of_kind(6, true);
            break;
        case 35:
            room_of_kind(2, true);
            break;
        case 36:
            // Found: the guest stays where it is; none: it idles.
            room_of_kind(2, true);
            // K of 0 starts nothing at the end, but the record's duration flag is still updated on
            // the way.
            if (T != 0)
                K = 0;
            break;
        case 37:
            room_of_kind(4, true);
            break;
        case 38:
            // Another firm is tried first; a room of kind 9 is only the second choice.
            T = c ? customer_choose_firm(*c, 7, firm, 0) : 0;
            if (T != 0)
                K = 42;
            else
                room_of_kind(9, true);
            break;
        case 41:
            room_of_kind(6, false);
            break;
        case 42:
            T = c ? customer_choose_duzav(*c, 1) : 0;
            if (T != 0)
                K = 45;
            else
                room_of_kind(5, true);
            break;
        case 45:
        case 46:
        case 47:
            // These codes aim at the guest's own room. Code 46 starts no task at all.
            K = code == 45 ? 18 : code == 46 ? 0 : 16;
            T = block.room;
            break;
        case 48:
            room_of_kind(10, true);
            break;
        case 49:
            room_of_kind(7, false);
            break;
        case 50:
        case 51:
        case 52:
        case 53:
            // Codes 50 to 53 stand for room kinds 11 to 14.
            room_of_kind(code - 39, false);
            break;
        case 54:
            room_of_kind(8, false);
            break;
        case 55:
        case 56:
            other_firm(code);
            break;
        case 57:
            room_of_kind(6, false);
            break;
        case 58:
            room_of_kind(3, true);
            break;
        default:
            K = task_idle;
            T = 0;
            counted = false;
            break;
        }
        rec->keep_full_duration = T == 0 ? 1 : 0;
        // Overrides the line above, so these three never keep the full duration, even if the guest
        // has no room and T is 0.
        if (code >= 45 && code <= 47)
            rec->keep_full_duration = 0;
        // The result is set before the task starts, so this record isn't chosen for again.
        if (code == 47)
            rec->result = 1;
        // The count goes to the kind first intended, not to the idling that replaced it.
        if (fell_back && counted)
            count_action(first);
    }
    if (K == 0)
        return 0;
    int32_t value = 0;
    // A task with no maximum duration in its row, or no row, starts with the value 0.
    if (const TaskRow* row = K >= 1 && K <= UnitAction::max_kind ? task_res.row(K) : nullptr;
        row && row->max_duration != 0)
        value = misc.random_range(row->min_duration, row->max_duration);
    return start_action(K, T, value);
}

namespace {

bool log_missing_entry(int32_t kind)
{
    // The kind fills the low half of the key, so each kind has its own; activity_step and
    // activity_finish share it.
    return unit_log_first((uint64_t{0x47} << 32) | static_cast<uint32_t>(kind));
}

} // namespace

// Runs the hook on every step of a known task, but the process routine only once no orders are
// pending and the guest isn't on an outdoor walk.
void UnitGuest::activity_step()
{
    if (action.kind == 0)
        return;
    const GuestActivityEntry* e = guest_activity_entry(action.kind);
    if (!e) {
        // A kind without routines can never step on: it ends as failed.
        if (log_missing_entry(action.kind))
            unit_log("guest %d: activity %d has no routines", unit_number, action.kind);
        finish_action(0);
        return;
    }
    if (e->hook)
        e->hook(*this);
    // The hook may have ended the task, and then the entry in hand no longer fits.
    if (action.kind == 0)
        return;
    if ((order_queue && order_queue->busy()) || block.outdoor_walk != 0)
        return;
    if (e->process)
        e->process(*this);
}

int UnitGuest::activity_finish(int32_t result)
{
    const GuestActivityEntry* e = guest_activity_entry(action.kind);
    if (!e || !e->finish) {
        if (action.kind != 0 && log_missing_entry(action.kind))
            unit_log("guest %d: activity %d has no routines", unit_number, action.kind);
        // Goes straight to the base class, so the activity record gets no result and no wish is
        // chosen on this path.
        return action.kind != 0 ? Unit::finish_action(0) : 0;
    }
    return e->finish(*this, result);
}

int UnitGuest::finish_action(int8_t result)
{
    // The code is looked up while action.kind still names the ending task, before the base class
    // finishes it.
    const ActivityCode code = activity_code_of(action.kind);
    // Only the task that belongs to the record's code closes it, with 1 for success and 2 for
    // failure. A side task leaves the record open.
    if (activity_record && code != 0 && code == activity_record->code)
        activity_record->result = result != 0 ? 1 : 2;
    choose_wish(0);
    return Unit::finish_action(result);
}

// ---- the day, the moods and the needs

void UnitGuest::daily_update()
{
    std::fill(std::begin(finish_count), std::end(finish_count), 0);
    update_ratings();
    decay_moods();
    update_satisfaction();
    if (Layout* l = booked_layout()) {
        // A poor room is spoken of now and then; a fair one never.
        static constexpr int32_t chance[7] = {0, 10, 5, 1, 0, 1, 0};
        const int32_t score = l->guest_room_score();
        // Score 1 gives 10 chances in 100, score 2 gives 5, scores 3 and 5 give 1; the others
        // never roll.
        if (score >= 1 && score <= 6 && chance[score] != 0 && misc.random(100) < chance[score])
            add_opinion(17, l->number, 0, unit_number, 0);
    }
    mark_clothes_refresh();
}

// Returns 1 once a check was made, even if no animation was played.
int UnitGuest::periodic_check()
{
    // While the guest is busy, carrying something or away from a firm, the time stamp stays put,
    // so the check is made up as soon as it is free.
    if (!order_queue || game_sys.total_game_time - block.last_mood_check < mood_check_ms ||
        order_queue->busy() || hand2_busy() || is_pool_mode() || carried_type[0] != 0 ||
        carried_type[1] != 0 || !floor_of() || !current_firm())
        return 0;
    block.last_mood_check = game_sys.total_game_time;
    bool happy = false;
    const auto s = static_cast<int32_t>(block.satisfaction);
    // Satisfaction 81 to 90 gives (110 - s) / 10 = 2, a chance of one in two; from 91 on it is
    // certain.
    if (s > 80)
        happy = misc.random(std::max((110 - s) / 10, 1)) == 0;
    bool angry = false;
    const int32_t c = open_complaints(10);
    // Five or six complaints give one in two, and seven or more are certain. The lower bound of 1
    // is needed from ten on, where the quotient falls to 0.
    if (c >= 5)
        angry = misc.random(std::max((39 - 3 * c) / 10, 1)) == 0;
    static const char* const angry_names[3] = {"Angry3", "Angry2", "Angry1"};
    static const char* const happy_names[3] = {"Happy3", "Happy2", "Happy1"};
    // Anger wins when both rolls succeed.
    if (angry)
        play_script_by_name(angry_names[misc.random(3)], 0);
    else if (happy)
        play_script_by_name(happy_names[misc.random(3)], 0);
    return 1;
}

// Sums the moods before deriving the satisfaction from them, then gives the award once per guest:
// the satisfied flag is set here and not taken back if satisfaction drops later.
int UnitGuest::update_needs()
{
    sum_moods();
    update_satisfaction();
    // Rounding lets 99.5 count as full.
    if (!block.satisfied && std::lround(block.satisfaction) >= 100) {
        block.satisfied = 1;
        if (Group* g = group_list.get(group_list.player_group_number))
            g->grant_award(town, customer, firm);
        // The firm's guest-satisfaction score is its category-18 base.
        if (Firm* f = current_firm())
            f->base_ratings[17] = std::min(f->base_ratings[17] + 5.0f, 100.0f);
        uint8_t restriction = 0;
        // The menu is shown only if it is found, but the guest is added to its list either way.
        if (menu_services().get_menu(21, restriction))
            menu_services().show(21);
        menu_services().satisfaction_add_guest(unit_number);
    }
    return 1;
}
