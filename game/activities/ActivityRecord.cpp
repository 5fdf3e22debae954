/*
 * Decides when a guest's current activity code ends and which one follows. is_over() tests time
 * and result, then takes a pending request of the guest or a companion, or else draws through
 * choose_activity(). set() moves the old code into the history if it ran long enough and stamps
 * the new one. The draw reads that history to avoid a repeat, so logging has to come before the
 * fields are overwritten.
 */
#include "activities/ActivityRecord.h"

#include "activities/ActivityTables.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "grounds/Town.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void ActivityRecord::clear()
{
    // Goes through the packed base so that only its 48 bytes are zeroed; a memset over the whole
    // object would destroy the history vector.
    ActivityRecordFields& f = *this;
    std::memset(&f, 0, sizeof f);
    history.clear();
}

void ActivityRecord::init(int32_t unit_number, int16_t day_count)
{
    unit = unit_number;
    days = day_count;
    history_slot = 1;
    // A record bound again keeps what it logged.
    const int32_t logged = history_count; // packed: read by value
    const size_t room = static_cast<size_t>(std::max<int32_t>(day_count, 0)) * day_entries;
    // Three days make room for 72 entries, but a record with 80 logged keeps 80.
    history.resize(std::max(room, static_cast<size_t>(std::max(logged, 0))));
}

void ActivityRecord::free_history()
{
    history.clear();
    history.shrink_to_fit();
    history_slot = 0;
}

int32_t ActivityRecord::elapsed_minutes() const
{
    // From day 2, minute 1430 to day 3, minute 10 this is -1420 + 1440 = 20. The range is checked
    // before the cast, which would be undefined for a value that does not fit.
    const double m =
        (static_cast<double>(game_clock.minute) - static_cast<double>(start_minute)) +
        (static_cast<double>(game_clock.day) - static_cast<double>(start_day)) * 1440.0;
    if (!(m > -2147483648.0 && m < 2147483647.0))
        return m > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<int32_t>(m);
}

void ActivityRecord::log_current()
{
    // At the limit the oldest entry makes way, so the count stays at 10000 at most.
    if (history_count >= max_history) {
        history.erase(history.begin());
        --history_count;
    }
    if (static_cast<size_t>(history_count) >= history.size())
        history.resize(static_cast<size_t>(history_count) + 1);
    ActivityHistoryEntry& e = history[static_cast<size_t>(history_count)];
    // Skips the 4-byte unit and copies the 30 bytes from code to result. This relies on both
    // packed structs having the same field order; the end fields are filled in afterwards.
    std::memcpy(
        &e, reinterpret_cast<const uint8_t*>(static_cast<const ActivityRecordFields*>(this)) + 4,
        sizeof e);
    e.end_day = game_clock.day;
    e.end_minute = game_clock.minute;
    ++history_count;
}

void ActivityRecord::set(ActivityCode c)
{
    // A code that ran under 15 minutes leaves no trace in the history, which choose_activity()
    // takes into account.
    if (code != 0 && elapsed_minutes() >= min_logged_minutes)
        log_current();
    code = c;
    keep_full_duration = 255;
    start_day = game_clock.day;
    start_minute = game_clock.minute;
    const ActivityRow* row = activity_res.row(c);
    // A code without a table row gets 0 hours, so is_over() ends it once a whole minute has
    // passed.
    hours = row ? row->hours : 0;
    row_value = row ? row->row_value : 0;
    result = 0;
}

int32_t ActivityRecord::is_over()
{
    if (code != 0) {
        const int32_t m = elapsed_minutes();
        // The last minute is included: 2 hours are in time at minute 120 and over at 121. The
        // product is taken in 64 bits so that it cannot overflow.
        const bool in_time = static_cast<int64_t>(m) <= static_cast<int64_t>(hours) * 60;
        // With the flag at 0 a code may end after 15 minutes, except the night. A result ends it
        // at once, except for the stay in the own room.
        const bool kept = keep_full_duration != 0 || code == code_night || m < min_logged_minutes;
        const bool open = result == 0 || code == code_own_room_stay;
        if (in_time && kept && open)
            return 0;
    }
    ActivityCode next = 0;
    if (pending_code != 0) {
        next = pending_code;
        pending_code = 0;
    } else if (auto* g = dynamic_cast<UnitGuest*>(unit_array.get(unit))) {
        // Searches from the last companion down and stops at the first request. It is cleared in
        // the companion's record so that it is used once.
        for (int32_t i = g->companion_count() - 1; i >= 0 && next == 0; --i) {
            UnitGuest* m = g->party_member(i);
            if (m && m != g && m->activity_record && m->activity_record->pending_code != 0) {
                next = m->activity_record->pending_code;
                m->activity_record->pending_code = 0;
            }
        }
    }
    const bool requested = next != 0;
    if (!requested)
        next = choose_activity(0, 0, 0);
    set(next);
    // Must follow set(), which writes 255; a requested code may thus end before its hours are up.
    if (requested)
        keep_full_duration = 0;
    return 1;
}

bool activity_serves_customer(const Customer& c, ActivityCode code)
{
    const ActivityRow* row = activity_res.row(code);
    if (!row)
        return false;
    const bool outing = c.visiting == 1;
    const int8_t* list = outing ? c.visit_reasons : c.reasons;
    const int32_t count = outing ? c.visit_reason_count : c.reason_count;
    const int32_t n = std::clamp(count, 0, 3);
    for (int32_t k = 0; k < 5; ++k) {
        const int32_t p = row->purposes[k]; // packed: read by value
        if (p == 0)
            continue;
        // Purpose 12 is the word ANY in the tables. It suits a customer with at least one reason,
        // but not one on a visit, whose reasons must match exactly.
        if (p == 12 && !outing && n > 0)
            return true;
        for (int32_t j = 0; j < n; ++j)
            if (list[j] == p)
                return true;
    }
    return false;
}

namespace {

// The room kind a code needs the customer to wish for; 0 for none.
int32_t wished_room_kind(ActivityCode i)
{
    // Not the same mapping as activity_room_kind(): codes 43 and 44 share wish 5 here but have
    // kinds 26 and 24 there, and 57 gives 6 here but 32 there.
    switch (i) {
    case 35:
        return 2;
    case 37:
        return 4;
    case 30:
    case 41:
    case 57:
        return 6;
    case 42:
    case 43:
    case 44:
        return 5;
    case 48:
        return 10;
    case 49:
        return 7;
    case 50:
        return 11;
    case 51:
        return 12;
    case 52:
        return 13;
    case 53:
        return 14;
    case 38:
        return 9;
    case 54:
        return 8;
    case 58:
        return 3;
    default:
        return 0;
    }
}

// Indexed by the code itself, so element 0 stays unused; refilled at each draw.
float weights[activity_codes + 1];

} // namespace

ActivityCode ActivityRecord::choose_activity(int32_t town_number, int32_t customer_index,
                                             int32_t hour)
{
    std::fill(std::begin(weights), std::end(weights), 0.0f);
    auto* g = dynamic_cast<UnitGuest*>(unit_array.get(unit));
    const Customer* c = g ? g->get_customer() : town_customer(town_number, customer_index);
    if (g)
        hour = static_cast<int32_t>(game_clock.minute / 60.0f);
    if (!c)
        return code_own_room_stay;
    const int32_t band = activity_age_band(c->age);
    ActivityCode no_repeat = code;
    // A current code that ran too briefly is not barred; the last logged one is barred in its
    // place.
    if (g && (code == 0 || elapsed_minutes() < min_logged_minutes)) {
        const ActivityHistoryEntry* last = last_entry();
        no_repeat = last ? last->code : 0;
    }
    const Firm* firm = firm_list.get(c->lodging_firm ? c->lodging_firm : c->booked_firm);
    const bool granted = g && g->block.wish_state == 1;
    float sum = 0.0f;
    if (!firm)
        return code_own_room_stay;
    // Every test must pass; the firm's, which counts its rooms, comes last.
    for (ActivityCode i = 1; i <= activity_codes; ++i) {
        const int32_t t = activity_res.time_weight(i, hour);
        const int32_t a = activity_res.age_weight(i, band);
        if (t == 0 || a == 0 || i == no_repeat)
            continue;
        if (const int32_t k = wished_room_kind(i); k != 0 && !c->wish_at(k))
            continue;
        if ((i == 30 && c->party_size() == 0) || !activity_serves_customer(*c, i))
            continue;
        if (const int32_t script = activity_script_for_code(i);
            g && script != 0 && !g->can_repeat_action(script))
            continue;
        if (!firm->activity_available(i, c->customer_class))
            continue;
        // Time weight 10 and age weight 5 make 15, or 30 when a granted wish fits. A negative
        // total is left out of both the sum and the draw.
        float w = static_cast<float>(t + a);
        // A wish names its code by the character of the code's number.
        if (granted && g->wish_fits_code(static_cast<char>(i)) != 0)
            w *= 2.0f;
        weights[i] = w;
        sum += w > 0 ? w : 0.0f;
    }
    if (!(sum > 0.0f))
        return code_own_room_stay;
    // Picks the code in whose stretch of the sum t falls. With weights 15 and 30, t = 20 is past
    // the first stretch and below 45, so the second is taken. The return after the loop covers a t
    // that no running total exceeds.
    const float t = misc.random_unit() * sum;
    float run = 0.0f;
    for (ActivityCode i = 1; i <= activity_codes; ++i) {
        if (weights[i] <= 0.0f)
            continue;
        run += weights[i];
        if (t < run)
            return i;
    }
    return code_own_room_stay;
}
