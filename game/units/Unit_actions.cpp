// The action stack: the current action and up to five suspended below it,
// the finish counts and times per activity number, the sentence of the
// current action, and the item the unit targets, the item bound to it and
// the room area it occupies.
#include "units/Unit.h"

#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDining.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "tables/TaskRes.h"
#include "units/UnitLog.h"

#include "en/GameClock.h"
#include "ilib/FormatText.h"

#include <cstring>

namespace {

// Kind 1 uses entry 0 of the finish arrays, so callers index them with kind - 1; kind 0, no
// action, must not get through.
bool kind_in_range(int32_t kind)
{
    return kind >= 1 && kind <= UnitAction::max_kind;
}

void clear(UnitAction& a)
{
    a = UnitAction{};
}

} // namespace

// Returns 0 and leaves the current action alone when it can't be suspended, otherwise 1 with the
// new action at step 1.
int32_t Unit::start_action(int32_t kind, int32_t target, int32_t value)
{
    // A sixth suspension would drop the current action with what it holds.
    if (action.kind != 0 && !push_action()) {
        unit_log("unit %d has five actions suspended; action %d is not started", unit_number, kind);
        return 0;
    }
    // Needed also when nothing was pushed: fields that the four lines below don't set, such as
    // text_index, must not carry over.
    clear(action);
    action.kind = kind;
    action.target = target;
    action.value = value;
    action.step = 1;
    return 1;
}

// The current action goes on top and its place is cleared; with five suspended, nothing changes
// and false comes back.
bool Unit::push_action()
{
    if (suspended_count < 0 || suspended_count >= 5)
        return false;
    suspended_actions[suspended_count] = action;
    ++suspended_count;
    clear(action);
    return true;
}

void Unit::pop_action()
{
    if (suspended_count <= 0 || suspended_count > 5)
        return;
    --suspended_count;
    action = suspended_actions[suspended_count];
    // The vacated entry is emptied, so that the action exists only as the current one.
    clear(suspended_actions[suspended_count]);
}

// The finished action is counted first, as pop_action overwrites it. If one was suspended, it
// becomes current and activity_finish gets the result, whose answer is returned; with none left
// the unit has no action and the answer is 0.
int Unit::finish_action(int8_t result)
{
    count_action(action.kind);
    if (suspended_count > 0) {
        pop_action();
        return activity_finish(result);
    }
    clear(action);
    return 0;
}

// Goes through finish_action, so the actions dropped here are counted and timed like finished
// ones.
void Unit::end_all_actions()
{
    while (action.kind != 0)
        finish_action(0);
}

void Unit::count_action(int32_t kind)
{
    if (!kind_in_range(kind))
        return;
    ++finish_count[kind - 1];
    last_finish_day[kind - 1] = game_clock.day;
    // The fraction of the minute is dropped: 600.9 is stored as 600.
    last_finish_minute[kind - 1] = static_cast<int32_t>(game_clock.minute);
}

// True when the task row exists, its max_uses isn't reached and min_interval minutes have passed
// since the last finish. Finished on day 3 at minute 1400 and asked on day 4 at 20.5, since is
// 20.5 + 40 = 60.5, cut to 60, which meets an interval of 60.
bool Unit::can_repeat_action(int32_t kind) const
{
    const TaskRow* row = kind_in_range(kind) ? task_res.row(kind) : nullptr;
    if (!row || finish_count[kind - 1] >= row->max_uses)
        return false;
    const int32_t d = last_finish_day[kind - 1];
    const int32_t n = last_finish_minute[kind - 1];
    // Day 0 with minute 0 reads as never finished, so no interval applies.
    if (d == 0 && n == 0)
        return true;
    const int32_t D = game_clock.day;
    const float m = game_clock.minute;
    // Stays 0 if the clock stands on a day before the last finish; then only an interval of 0 or
    // less passes.
    float since = 0.0f;
    if (D == d)
        since = m - static_cast<float>(n);
    else if (D == d + 1)
        since = m + static_cast<float>(1440 - n);
    else if (d < D)
        since = static_cast<float>((D - d) * 1440 - n) + m;
    return static_cast<int32_t>(since) >= row->min_interval;
}

namespace {

// Hotel type codes 2..6 give 1..5; other codes 0.
int32_t hotel_type_of(const Firm* f)
{
    return f ? duzav_type_to_index(f->type_id()) : 0;
}

} // namespace

// Picks the arguments for the task row's text by kind; a kind without a row gives an empty string.
std::string Unit::action_text() const
{
    const int32_t k = action.kind;
    const TaskRow* row = kind_in_range(k) ? task_res.row(k) : nullptr;
    if (!row)
        return {};
    FmtArg args[2];
    int32_t n = 1;
    if (k == 1 || k == 2) {
        args[0] = action.target;
    } else if (k == 3) {
        const Room* r = room_list.get(action.target);
        const char* name = r ? room_res.record_name(r->type_code) : nullptr;
        // The first argument tells whether the room was found: 0 with its name, 1 without it.
        args[0] = r ? 0 : 1;
        args[1] = name ? name : "";
        n = 2;
    } else if (k == 4) {
        const bool named = action.target != 0 && action.text_index != 0;
        const Firm* f = named ? firm_list.get(action.target) : nullptr;
        // Without a named target the sentence is about the unit's firm, or its home_firm when the
        // first isn't in the list.
        if (!named)
            f = firm_list.get(firm) ? firm_list.get(firm) : firm_list.get(home_firm);
        args[0] = named ? 1 : 0;
        args[1] = hotel_type_of(f);
        n = 2;
    } else if (k == 17 || k == 18 || k == 77) {
        args[0] = action.text_index ? action.text_index : 1;
    } else if (k >= 47 && k <= 55) {
        uint8_t index = action.text_index;
        // On arrival the way there reads as being there.
        if (index == 1 && order_queue && order_queue->current.type != 0 &&
            order_queue->current.area_reached)
            index = 2;
        // Stored back although the method is const: once 2, the index stays 2 on later calls,
        // whatever the order queue then holds.
        const_cast<Unit*>(this)->action.text_index = index;
        args[0] = index == 2 ? 1 : 0;
    } else {
        args[0] = action.text_index;
    }
    return format_text_a(row->text, FmtArgs{args, n});
}

// ---- what the unit is busy with in the world

void Unit::set_target_item(int32_t item)
{
    // Without this, naming the same table again would finish its meal and lay it anew.
    if (item == target_item)
        return;
    if (Item* old = item_array.get(target_item)) {
        if (auto* t = dynamic_cast<ItemDiningTable*>(old); t && old->class_id() == 14)
            t->finish_meal();
        else if (auto* s = dynamic_cast<ItemClass2*>(old))
            s->taken = 0;
    }
    // Cleared before the new item is tested, so a table already laid or an item already taken
    // leaves the unit with no target, not with the old one.
    target_item = 0;
    Item* next = item_array.get(item);
    if (!next)
        return;
    if (auto* t = dynamic_cast<ItemDiningTable*>(next); t && next->class_id() == 14) {
        if (t->is_laid())
            return;
        t->lay();
    } else if (auto* s = dynamic_cast<ItemClass2*>(next)) {
        if (s->taken)
            return;
        s->taken = 1;
    }
    // Reached by items of other classes too, which are stored without being marked.
    target_item = item;
}

void Unit::set_bound_item(int32_t item)
{
    if (item == bound_item)
        return;
    auto* old = dynamic_cast<ItemClass28*>(item_array.get(bound_item));
    // Stored before the old item lets go, so that its call back here finds
    // nothing left to clear.
    bound_item = item;
    if (old && old->bound_unit == unit_number)
        old->set_bound_unit(0);
    auto* next = dynamic_cast<ItemClass28*>(item_array.get(item));
    // An item bound to another unit keeps that binding, yet bound_item still names it here.
    if (next && next->bound_unit == 0)
        next->set_bound_unit(unit_number);
}

void Unit::set_target_area(int32_t area)
{
    if (area == target_area)
        return;
    // Kind 15 keeps its two users, kinds 26 and 27 a holder by the unit's
    // letter; other kinds are only stored.
    if (RoomArea* old = room_area_list.get(target_area)) {
        if (old->kind == RoomArea::kind_two_users)
            old->remove_user(unit_number);
        else if (auto* held = dynamic_cast<RoomAreaKind26*>(old))
            held->release_holder();
    }
    // Stored whether or not the area exists or accepts the unit; the old area has been let go by
    // now.
    target_area = area;
    RoomArea* next = room_area_list.get(area);
    if (!next)
        return;
    if (next->kind == RoomArea::kind_two_users) {
        next->add_user(unit_number);
    } else if (auto* held = dynamic_cast<RoomAreaKind26*>(next)) {
        if (held->can_take(gender()))
            held->take(gender());
    }
}

bool Unit::hand2_busy() const
{
    return hands[2].is_busy();
}

bool Unit::hand1_holds_class7() const
{
    const Item* it = item_array.get(hands[1].item);
    return it && it->class_id() == 7;
}

// Looks at the current action and the suspended ones; the limit of 5 keeps the loop inside the
// array whatever the count says.
bool Unit::has_action(int32_t kind) const
{
    if (action.kind == kind)
        return true;
    for (int32_t i = 0; i < suspended_count && i < 5; ++i)
        if (suspended_actions[i].kind == kind)
            return true;
    return false;
}

// A current action of this kind decides alone: at step 2 with n = 4 the answer is false, even if a
// suspended one of the same kind is at step 5.
bool Unit::action_step_at_least(int32_t kind, int32_t n) const
{
    if (action.kind == kind)
        return action.step >= n;
    for (int32_t i = 0; i < suspended_count && i < 5; ++i)
        if (suspended_actions[i].kind == kind && suspended_actions[i].step >= n)
            return true;
    return false;
}

// As action_step_at_least, but step n itself does not count.
bool Unit::action_step_above(int32_t kind, int32_t n) const
{
    if (action.kind == kind)
        return action.step > n;
    for (int32_t i = 0; i < suspended_count && i < 5; ++i)
        if (suspended_actions[i].kind == kind && suspended_actions[i].step > n)
            return true;
    return false;
}
