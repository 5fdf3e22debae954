/*
 * Holds the timed triggers and runs each when its time comes. add appends a record; on each pass
 * purge_at asks every trigger whether it has expired, whether its objects still exist and whether
 * its step is done, then closes the gaps. A trigger acts at most once, and its action is a sound
 * at a unit or item. Indexes are places in the list, so they shift whenever something is dropped.
 */
#include "flow/TriggerList.h"

#include "items/Item.h"
#include "items/ItemArray.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "en/GameSys.h"
#include "ensound/SoundFx.h"

#include <cstring>

TriggerList trigger_list;

namespace {

// Types other than unit and item have no objects here, so a trigger aimed at one is dropped by run
// without a sound.
bool object_exists(int32_t type, int32_t n)
{
    if (type == Trigger::unit)
        return unit_array.get(n) != nullptr;
    if (type == Trigger::item)
        return item_array.get(n) != nullptr;
    return false;
}

// On false, out is left untouched, so the caller keeps its last position.
bool object_position(int32_t type, int32_t n, float* out)
{
    D3DVECTOR p{};
    if (const Unit* u = type == Trigger::unit ? unit_array.get(n) : nullptr)
        p = u->position;
    else if (const Item* i = type == Trigger::item ? item_array.get(n) : nullptr)
        p = i->position;
    else
        return false;
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
    return true;
}

} // namespace

bool Trigger::is_expired(uint32_t now) const
{
    // A pending trigger waits for its shot however late the frame comes: one due at 1000 still
    // runs in a frame at 1200.
    if (pending)
        return false;
    return end_time != 0 && now >= end_time;
}

bool Trigger::targets_ok()
{
    if ((kind & object_group) == 0)
        return true;
    // A lost target only has its number cleared and the trigger goes on; only a lost source ends
    // it. The position is refreshed here, before step can run the action.
    if (target_type == unit || target_type == item) {
        if (!object_exists(target_type, target_number))
            target_number = 0;
        else if (follow)
            object_position(target_type, target_number, position);
    }
    if (source_type == unit || source_type == item)
        return object_exists(source_type, source_number);
    return true;
}

bool Trigger::step(uint32_t now, uint32_t frame_step)
{
    if (pending) {
        if (start_time > now)
            return true;
        run();
        return false;
    }
    // A frame longer than the trigger's life passes it by.
    if (end_time <= now - frame_step)
        return false;
    if (start_time > now)
        return true;
    run();
    return false;
}

void Trigger::run()
{
    pending = 0;
    // Objects take their triggers through an operation that no kind uses.
    if (source_type != sound)
        return;
    if (!object_exists(target_type, target_number))
        return;
    // Sped-up time would put the sound out of step.
    if (game_sys.speed != 1.0f)
        return;
    const D3DVECTOR at{position[0], position[1], position[2]};
    const int16_t channel = sound_fx.play_emitter(source_number, at, range, 0);
    // Channel 0 means nothing was started, so the unit keeps its old sound. That is why the old
    // channel is stopped only below, once the new one plays.
    if (channel == 0)
        return;
    if (target_type == unit) {
        Unit* u = unit_array.get(target_number);
        if (u->get_sound_channel() > 0)
            sound_fx.stop_channel(static_cast<int16_t>(u->get_sound_channel()));
        u->set_sound_channel(channel);
        u->set_sound_id(source_number);
        u->set_sound_anim_row(params[0]);
    } else if (Item* i = item_array.get(target_number); i && i->current_sound() != source_number) {
        i->play_sound(source_number);
    }
}

int32_t TriggerList::add(int32_t kind, int32_t source_type, int32_t source_number,
                         int32_t target_type, int32_t target_number, int32_t aux_flag, float x,
                         float y, float z, float range, int32_t follow, uint32_t start_time,
                         uint32_t end_time, int32_t pending, int32_t aux_value, int32_t aux_short,
                         const int32_t* params, const char* name)
{
    // Starts zeroed, so params are 0 when none are given and a name cut at 15 characters still
    // ends in a zero.
    Trigger t{};
    t.kind = kind;
    t.source_type = source_type;
    t.source_number = static_cast<int16_t>(source_number);
    t.target_type = target_type;
    t.target_number = static_cast<int16_t>(target_number);
    t.aux_short = static_cast<int16_t>(aux_short);
    t.aux_flag = static_cast<int8_t>(aux_flag);
    t.position[0] = x, t.position[1] = y, t.position[2] = z;
    t.range = range;
    t.follow = static_cast<int8_t>(follow);
    t.start_time = start_time;
    t.end_time = end_time;
    t.pending = static_cast<int8_t>(pending);
    // params must point to four values, as all of them are copied.
    if (params)
        std::memcpy(t.params, params, sizeof t.params);
    if (name)
        std::strncpy(t.name, name, Trigger::name_size - 1);
    // Compared as whole values, not bits: a kind that combines two of these does not keep
    // aux_value.
    if (kind == Trigger::fade_out || kind == Trigger::fade_in || kind == Trigger::fog)
        t.aux_value = aux_value;
    if (triggers_.capacity() == 0)
        triggers_.reserve(grow_step);
    triggers_.push_back(t);
    return count();
}

// A number outside 1..count is ignored. Later triggers move down by one.
void TriggerList::remove(int32_t n)
{
    if (n >= 1 && n <= count())
        triggers_.erase(triggers_.begin() + (n - 1));
}

void TriggerList::free_all()
{
    triggers_.clear();
    // clear alone would keep the memory of a long list; this gives it back before the small
    // reserve.
    triggers_.shrink_to_fit();
    triggers_.reserve(grow_step);
}

void TriggerList::purge()
{
    purge_at(game_sys.total_game_time, game_sys.frame_game_time);
}

void TriggerList::purge_at(uint32_t now, uint32_t frame_step)
{
    // Kept triggers move down over the dropped ones; an action may add new
    // triggers, which wait for the next pass.
    const size_t n = triggers_.size();
    size_t i = 0;
    for (size_t j = 0; j < n; ++j) {
        Trigger& t = triggers_[j];
        // The order matters: the expiry and object checks come first, so step acts only for a
        // trigger that passed both.
        const bool keep = !t.is_expired(now) && t.targets_ok() && t.step(now, frame_step);
        if (!keep)
            continue;
        if (i != j)
            triggers_[i] = triggers_[j];
        ++i;
    }
    // Only places i to n go, so triggers added during the pass survive: with 5 at the start, 2
    // dropped and 1 added, places 3 and 4 are erased and the new one moves from 5 to 3.
    triggers_.erase(triggers_.begin() + static_cast<std::ptrdiff_t>(i),
                    triggers_.begin() + static_cast<std::ptrdiff_t>(n));
}
