// What a unit's actor plays: its activity state with the refusals of a
// change, the random idle states, the carry pose, and the row of its
// animation group that the state, mode, pose and variant find, started on
// the actor and on its attachments.
#include "units/Unit.h"

#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/AnimDef.h"
#include "enfx/AnimGrp.h"
#include "enfx/AnimRes.h"
#include "ilib/Misc.h"

namespace {

// A type row with anim_group 0 means no group, even if the unit has one of its own; otherwise the
// unit's own comes before the one numbered in the row.
const AnimGrp* group_of(const Unit& u)
{
    const UnitRow* r = u.type_row();
    if (!r || r->anim_group == 0)
        return nullptr;
    if (u.anim_group)
        return u.anim_group;
    return r->anim_group <= anim_res.group_count() ? anim_res.group(r->anim_group) : nullptr;
}

// A state without a record counts as not of letter A.
bool letter_a(int32_t state)
{
    const MTypeRecord* m = m_type_res.row(state);
    return m && m->type == 'A';
}

// Tests group rows against mode, state and pose for one variant. Row numbers start at 1, so row i
// is rows[i - 1].
struct RowMatch
{
    const std::vector<AnimMember>& rows;
    int32_t variant;

    bool matches(int32_t i, int32_t m, int32_t s, int32_t p) const
    {
        const AnimMember& r = rows[static_cast<size_t>(i - 1)];
        // A row with default_code 0 serves any variant.
        return r.state_code == m && r.model_type == s && r.prop_code == p &&
               (r.default_code == variant || r.default_code == 0);
    }
    // The first row from i down to 1 that matches; 0 for none.
    int32_t first_at_or_below(int32_t i, int32_t m, int32_t s, int32_t p) const
    {
        for (; i >= 1; --i)
            if (matches(i, m, s, p))
                return i;
        return 0;
    }
};

uint32_t now_ms()
{
    return game_sys.total_game_time;
}

} // namespace

// Row numbers run from 1 to the member count; 0 and anything outside give null, so a stored 0
// stands for no row.
const AnimMember* Unit::anim_row_at(int32_t row) const
{
    const AnimGrp* g = group_of(*this);
    if (!g || row < 1 || row > static_cast<int32_t>(g->members.size()))
        return nullptr;
    return &g->members[static_cast<size_t>(row - 1)];
}

int32_t Unit::anim_row_count() const
{
    const AnimGrp* g = group_of(*this);
    return g ? static_cast<int32_t>(g->members.size()) : 0;
}

// Walks from the last row to the first. A row of the exact variant is returned at once; one that
// matches by default_code 0 is kept as candidate, and a lower one replaces it. State 0 asks for
// the current activity_state. Mode and state may be swapped for a fallback on the way.
int32_t Unit::find_anim_row(int32_t state) const
{
    const AnimGrp* g = group_of(*this);
    if (!g || g->members.empty())
        return 0;
    const RowMatch rm{g->members, anim_variant};
    int32_t S = state ? state : activity_state;
    int32_t M = anim_mode;
    const int32_t P = carry_pose;
    const int32_t V = anim_variant;
    const int32_t n = static_cast<int32_t>(g->members.size());
    // Each fallback is decided once, at the first row that calls for it, and looks only at rows
    // from there down.
    bool mode_checked = false, above16_checked = false, ten_checked = false;
    bool idle_checked = false, other_checked = false;
    int32_t candidate = 0;
    for (int32_t i = n; i >= 1; --i) {
        const AnimMember& r = g->members[static_cast<size_t>(i - 1)];
        if (!mode_checked) {
            mode_checked = true;
            // Mode 1 gives way to mode 0 when the group has no mode 1 row for this state and pose.
            // This runs at the last row, so the whole group is searched.
            if (M == 1 && !rm.first_at_or_below(i, 1, S, P))
                M = 0;
        }
        const bool idle_family = (r.model_type != 0 && letter_a(r.model_type)) ||
                                 (r.model_type >= 2 && r.model_type <= 14);
        // Rows of letter A states and of states 2 to 14 are matched with the unit's pose; other
        // rows are handled below, where pose 0 also serves.
        if (idle_family) {
            if (!above16_checked) {
                above16_checked = true;
                if (S > 16 && letter_a(S)) {
                    int32_t found = 16;
                    // Steps down to the nearest state that has a row, ending at 16: with S = 19
                    // and rows for 18 only, S becomes 18; with none for 19, 18 or 17 it becomes
                    // 16.
                    for (int32_t s = S; s > 16; --s)
                        if (rm.first_at_or_below(i, M, s, P)) {
                            found = s;
                            break;
                        }
                    S = found;
                }
            }
            if (!ten_checked) {
                ten_checked = true;
                if (S == 10 && !rm.first_at_or_below(i, M, 10, P))
                    S = 2;
            }
            if (!idle_checked) {
                idle_checked = true;
                // A busy state without a row of its own is shown as state 2.
                if (is_busy_state(S) && !rm.first_at_or_below(i, M, S, P))
                    S = 2;
            }
            if (rm.matches(i, M, S, P)) {
                if (r.default_code == V)
                    return i;
                candidate = i;
            }
        } else {
            if (!other_checked) {
                other_checked = true;
                // The unit's own pose is tried once before pose 0 is accepted, and here a
                // default_code 0 row is returned without waiting for an exact variant.
                if (const int32_t found = rm.first_at_or_below(i, M, S, P))
                    return found;
            }
            if (rm.matches(i, M, S, 0)) {
                if (r.default_code == V)
                    return i;
                candidate = i;
            }
        }
    }
    if (candidate)
        return candidate;
    // Last resort, reached with no candidate: the pose is ignored, and only mode, state and
    // variant count. Mode and state are the ones left by the fallbacks above.
    for (int32_t i = n; i >= 1; --i) {
        const AnimMember& r = g->members[static_cast<size_t>(i - 1)];
        if (r.state_code != M || r.model_type != S)
            continue;
        if (r.default_code == V)
            return i;
        if (r.default_code == 0)
            candidate = i;
    }
    return candidate;
}

namespace {

AnimDef* def_of_row(const AnimMember& r)
{
    AnimEntry* e = r.entry ? anim_res.get_slot(r.entry) : nullptr;
    return e ? e->def.get() : nullptr;
}

} // namespace

// Records the row and its start, then starts it on the actor and the attachments. Passing -1 as
// start_offset or loop_choice lets the activity state decide.
void Unit::play_anim_row(int32_t row, uint32_t start_time, int32_t start_offset,
                         int32_t loop_choice)
{
    // A row still running isn't restarted. A looping one on an actor has time left at every point,
    // so asking for it again changes nothing.
    if (row != 0 && row == anim_row && anim_time_left() != 0)
        return;
    // Only the locked state takes the caller's start time. Start and row are kept even without an
    // actor, since anim_time_left then works from them alone.
    anim_start_time = unit_time_stamp(activity_state == state_locked ? start_time : now_ms());
    anim_row = row;
    const AnimMember* r = anim_row_at(row);
    if (row == 0 || !r || !actor)
        return;
    const int32_t offset = start_offset == -1 ? anim_start_offset(activity_state) : start_offset;
    const uint8_t loops =
        loop_choice == -1 ? (anim_loops(activity_state) ? 1 : 0) : (loop_choice ? 1 : 0);
    actor->attach_anim(def_of_row(*r), r->anim, now_ms(), loops, static_cast<uint8_t>(offset),
                       static_cast<uint32_t>(r->value1));
    for (const UnitAttachment& a : attachments) {
        Item* it = item_array.get(a.item);
        if (!it || !it->actor || !it->actor->anim)
            continue;
        // An item lacking an animation of the row's name plays "default" once instead.
        if (it->actor->anim->find_index(r->anim))
            it->actor->attach_anim(it->actor->anim, r->anim, anim_start_time, loops, 0, 0);
        else
            it->actor->attach_anim(it->actor->anim, "default", anim_start_time, 0, 0, 0);
    }
}

// A row already begun is attached again with its stored start time, so that it continues where it
// was; otherwise a new row is chosen for the current state.
void Unit::start_anim()
{
    const AnimMember* r = anim_row_at(anim_row);
    if (anim_row > 0 && anim_start_time != 0 && anim_start_time != now_ms() && r) {
        if (actor)
            actor->attach_anim(def_of_row(*r), r->anim, anim_start_time,
                               anim_loops(activity_state) ? 1 : 0, 0, 0);
        return;
    }
    // Forgotten first, or play_anim_row would take the same row as still running and return.
    anim_row = 0;
    if (group_of(*this))
        play_anim_row(find_anim_row(0), now_ms(), 0);
}

namespace {

// The length of the actor's animation and the ms it has played; false when
// it plays none of length above 0.
bool actor_anim(const Actor& a, int32_t& length, int32_t& elapsed)
{
    const AnimRecord* rec = a.anim ? a.anim->anim_record(a.anim_index, a.anim_linked) : nullptr;
    if (!rec)
        return false;
    length = static_cast<int32_t>(rec->end - rec->start);
    elapsed = static_cast<int32_t>(game_sys.total_game_time - a.anim_start);
    // Callers divide by length, so they may go on only after true.
    return length > 0;
}

} // namespace

// Without an actor the row's value3 serves as the length: 1200 with 500 ms gone leaves 700. With
// an actor the length comes from the animation it plays.
int32_t Unit::anim_time_left() const
{
    if (anim_row <= 0)
        return 0;
    if (!actor) {
        const AnimMember* r = anim_row_at(anim_row);
        const int64_t left = static_cast<int64_t>(r ? r->value3 : 0) -
                             static_cast<int64_t>(now_ms() - anim_start_time);
        // A row that has run out has nothing left, however long ago.
        return left > 0 ? static_cast<int32_t>(left) : 0;
    }
    int32_t length = 0, elapsed = 0;
    if (!actor_anim(*actor, length, elapsed))
        return 0;
    // Counts within the current round: length 1000 and 2300 ms played give 300, so 700 are left.
    if (actor->anim_loop)
        elapsed %= length;
    return length > elapsed ? length - elapsed : 0;
}

// Whole rounds only: 2300 ms of a 1000 ms loop count as 2. Anything that doesn't loop gives 0.
int32_t Unit::anim_loops_done() const
{
    int32_t length = 0, elapsed = 0;
    if (anim_row <= 0 || !actor || !actor->anim_loop || !actor_anim(*actor, length, elapsed))
        return 0;
    return elapsed / length;
}

// The loop lock comes first, then a partner whose own partner is not this unit answers in its
// place; otherwise the state and the hands decide. A partner no longer in the array is forgotten
// here, so the call can change the unit.
bool Unit::anim_loops(int32_t state)
{
    if (anim_loop_lock)
        return true;
    if (partner_unit) {
        Unit* p = unit_array.get(partner_unit);
        if (!p) {
            partner_unit = 0;
        } else if (p->partner_unit != unit_number) {
            // One partner only: the partner's own partner is not followed.
            const int32_t keep = p->partner_unit;
            // Cleared only for the call: with units 1, 2 and 3 each naming the next in a ring, the
            // calls would otherwise never end.
            p->partner_unit = 0;
            const bool loops = p->anim_loops(state);
            p->partner_unit = keep;
            return loops;
        }
    }
    if (state >= 2 && state <= 14 && state != 10 && state != 12)
        return true;
    for (int32_t n = 0; n < UnitHand::count; ++n)
        if (UnitHand::continuous_plays(*this, state, n) ||
            UnitHand::durational_plays(*this, state, n))
            return true;
    return false;
}

void Unit::update_carry_pose()
{
    // The first hand goes before the second; what the second holds counts only when the first is
    // empty.
    const int32_t held = carried_type[0] ? carried_type[0] : carried_type[1];
    const ItemDef* d = held ? item_res.row(held) : nullptr;
    int32_t pose = 0;
    if (d) {
        const int32_t c = d->class_id;
        const int32_t t = d->type_id;
        if (c == 96)
            pose = 1;
        else if (c == 36 && t == 125)
            pose = 2;
        else if (c == 38)
            pose = 3;
        else if (c == 37 && t == 131)
            pose = 4;
        else if (c == 51 && t == 421)
            pose = 5;
        else if (c == 37 && t == 124)
            pose = 6;
        else if (c == 18 && t == 81)
            pose = 7;
    }
    carry_pose = pose;
}

// Being named as partner is not enough: one of the partner's hands must be busy with this very
// unit.
bool Unit::bound_by_partner() const
{
    const Unit* p = partner_unit ? unit_array.get(partner_unit) : nullptr;
    if (p)
        for (const UnitHand& h : p->hands)
            if (h.is_busy() && h.partner == unit_number)
                return true;
    return false;
}

// Returns false and changes nothing when refused; a nonzero force skips the refusals. A busy state
// is refused while a hand's activity plays in the current state or the partner holds the unit.
bool Unit::set_state(int32_t state, int32_t force, int32_t start_option)
{
    if (!force) {
        if (is_busy_state(state)) {
            for (int32_t n = 0; n < UnitHand::count; ++n)
                if (hands[n].is_busy() && UnitHand::current_plays(*this, activity_state, n))
                    return false;
            // A chosen companion that does not bind the unit (the party talk
            // names one before the two meet) must not keep it from standing
            // idle, or its walks would never end.
            if (bound_by_partner())
                return false;
        }
        // The locked state refuses any unforced change, the held state only a change to a busy
        // state.
        if (activity_state == state_locked ||
            (activity_state == state_held && is_busy_state(state)))
            return false;
    }
    const bool changed = state != activity_state;
    activity_state = state;
    // Set even when the state stays the same: option 0 gives 5, option 1 gives 7, others 1.
    state_flags = start_option == 0 ? 5u : start_option == 1 ? 7u : 1u;
    // The new state must be stored by now, since find_anim_row(0) reads it.
    if (changed)
        play_row_sound(find_anim_row(0));
    return true;
}

// Sets the state with none of set_state's refusals and no sound; the same state again leaves the
// flags alone.
void Unit::set_activity_state(int32_t state)
{
    if (state == activity_state)
        return;
    activity_state = state;
    state_flags = 1;
}

// Draws an idle variation by unit class, but a unit with a carry pose stays with state_idle.
// set_state may still refuse the result.
bool Unit::start_idle(int32_t force, int32_t start_option)
{
    // Coming from a state that isn't busy, the idle time starts over.
    if (!is_busy_state(activity_state))
        idle_timer = 0;
    int32_t state = state_idle;
    if (carry_pose == 0) {
        const int32_t c = class_id();
        if (c == 2 || c == 5 || c == 9 || c == 13 || c == 14 || c == 15 || c == 22) {
            // State 5 stands twice and so is drawn twice as often as the others; a draw of 6 or
            // more keeps state_idle.
            static constexpr int32_t of_draw[6] = {7, 6, 5, 5, 4, 3};
            const int32_t r = misc.random(20);
            state = r < 6 ? of_draw[r] : state_idle;
        } else if (c == 19) {
            state = misc.random(10) < 2 ? 3 : state_idle;
        } else {
            const int32_t r = misc.random(10);
            // Draws 0 to 6 give states 9 down to 3, so a draw of 2 gives 7.
            state = r < 7 ? 9 - r : state_idle;
        }
    }
    return set_state(state, force, start_option);
}
