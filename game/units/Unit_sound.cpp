// The sound of a unit's animation row: scheduled as a timed trigger when the
// listener is within 320 units, noted as pending otherwise, stopped with
// the row, and restarted by the unit's tick when it loops and lost its
// channel or when a pending row comes within range.
#include "units/Unit.h"

#include "flow/TriggerList.h"

#include "en/GameSys.h"
#include "enfx/AnimGrp.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "ilib/Misc.h"

namespace {

constexpr float hearing_sq = 102400.0f; // 320 units

} // namespace

bool Unit::can_hear() const
{
    const SoundListener* l = sound3d.listener;
    if (!model_wanted || !l)
        return false;
    const float dx = l->position.x - position.x;
    const float dy = l->position.y - position.y;
    const float dz = l->position.z - position.z;
    if (dx * dx + dy * dy + dz * dz > hearing_sq)
        return false;
    if (hand1_holds_class7() && misc.random(2) == 1)
        return false;
    return true;
}

void Unit::play_row_sound(int32_t row)
{
    stop_row_sound(1);
    const AnimMember* r = anim_row_at(row);
    if (row == 0 || !actor || !r)
        return;
    if (!can_hear()) {
        pending_sound_row = row;
        return;
    }
    // A sound the table does not hold plays nothing.
    const SoundRow* s = r->sound1 > 0 ? sound_table.row(r->sound1) : nullptr;
    if (!s)
        return;
    // Played once at the unit's place after the row's delay, as one shot.
    const uint32_t at = game_sys.total_game_time + static_cast<uint32_t>(r->value4);
    const int32_t params[4] = {row, 0, 0, 0};
    trigger_list.add(Trigger::play_sound, Trigger::sound, r->sound1, Trigger::unit, unit_number, 1,
                     position.x, position.y, position.z, s->max_distance, 0, at, at, 1, 0, 0,
                     params);
}

void Unit::stop_row_sound(int32_t clear)
{
    if (sound_channel > 0 && sound_fx.channel(sound_channel).sound == sound_id)
        sound_fx.stop_channel(static_cast<int16_t>(sound_channel));
    sound_channel = 0;
    if (clear) {
        sound_id = 0;
        pending_sound_row = 0;
    }
}

void Unit::update_sound()
{
    if (sound_id > 0 && sound_channel > 0) {
        const int32_t playing = sound_fx.channel(sound_channel).sound;
        if (playing == sound_id)
            return;
        sound_channel = 0;
        const SoundRow* s = sound_table.row(sound_id);
        if (playing == -1 && (!s || !s->loops())) {
            stop_row_sound(1);
            return;
        }
        const int32_t row = pending_sound_row;
        stop_row_sound(0);
        if (can_hear())
            play_row_sound(row);
        return;
    }
    if (pending_sound_row > 0 && can_hear())
        play_row_sound(pending_sound_row);
}
