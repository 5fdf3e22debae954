// An item's particle effects, its light with the lens-flare object, its
// one sound and the glow of its model by the time of day.
#include "items/Item.h"

#include "floors/Floor.h"
#include "ilib/Degrees.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "tables/DyeTables.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/Frame.h"
#include "en3d/Light.h"
#include "en3d/SceneSector.h"
#include "enfx/LFlare.h"
#include "enfx/PEmiRes.h"
#include "enfx/ParticleEmitterList.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"

#include <cstddef>
#include <cstring>

namespace {

// Runs what an item adds to the scene besides its model: particle emitters, one light, one sound
// and a glow. Emitters, the light's flare object and the sound channel are kept as numbers, with 0
// for none, and are looked up again at each use because the thing behind a number may have ended
// meanwhile. Emitter slots 0 and 1 hold the definition's standing effects, 2 and 3 the two use
// effects, 4 and 5 effects spawned on request. The regular refresh restarts sounds that came into
// earshot, sets the glow and clears slots whose emitters have ended.
constexpr float hearing_range_sq = 320.0f * 320.0f;

// The model variant's bit in an effect's variant mask; none outside 0..5.
uint32_t variant_bit(int32_t variant)
{
    return variant >= 0 && variant <= 5 ? 1u << variant : 0u;
}

// The slot's emitter while it runs; none once it is gone or finished.
ActiveEmitter* live_emitter(int32_t n)
{
    ActiveEmitter* e = n ? particle_emitter_list.get(n) : nullptr;
    return e && e->active ? e : nullptr;
}

void remove_emitter(int32_t& slot)
{
    // The emitter lets go of its actor and target before the list drops it. The slot becomes 0
    // even if the emitter was already gone.
    if (ActiveEmitter* e = slot ? particle_emitter_list.get(slot) : nullptr) {
        e->attach_actor(nullptr, nullptr);
        e->set_target(nullptr);
        particle_emitter_list.remove(slot);
    }
    slot = 0;
}

// Emits no more; the emitter ends by itself once its particles have died.
void stop_emitting(ActiveEmitter& e)
{
    e.system.stop();
    e.expiry_time = game_sys.total_game_time;
}

} // namespace

// ---- particle effects

int32_t Item::create_def_effect(int32_t k)
{
    const ItemDef* d = item_res.row(def_number);
    if (!d || !actor)
        return 0;
    const int32_t script = d->emitter_handles[k];
    // The variant must be in the effect's mask: variant 2 has bit 4, so mask 5 admits it and mask
    // 3 does not. A variant outside 0 to 5 has no bit and gets no effect.
    if (script == 0 || (d->emitter_model_masks[k] & variant_bit(model_variant)) == 0)
        return 0;
    if (!pemi_res.get_system(script))
        return 0;
    // Records are packed: the offset is copied out, never pointed into.
    D3DVECTOR at;
    std::memcpy(&at,
                reinterpret_cast<const char*>(d) + offsetof(ItemDef, emitter_positions) +
                    k * sizeof at,
                sizeof at);
    const int8_t lock = d->emitter_lock_types[k];
    const int32_t n =
        particle_emitter_list.create(actor->sector, pemi_res.system_of(script), at, position, lock,
                                     d->emitter_directions[k] * radians_per_degree, 0, 0, nullptr);
    if (n && lock != 0) {
        if (ActiveEmitter* e = particle_emitter_list.get(n))
            e->attach_actor(actor, nullptr);
    }
    return n;
}

void Item::create_effects()
{
    if (effects_suppressed)
        return;
    // Only the standing effects start here; slots 2 and 3 wait for start_use_effect. A slot is
    // overwritten without removing what it held, so release_effects belongs before a second call.
    for (int32_t k = 0; k < 2; ++k) {
        if (const int32_t n = create_def_effect(k))
            emitters[k] = n;
    }
}

void Item::release_effects()
{
    for (int32_t& slot : emitters)
        remove_emitter(slot);
}

void Item::update_effects() {}

void Item::prune_effects()
{
    // Most items run no effect: one look at the slots, every tick.
    static constexpr int32_t none[emitter_count] = {};
    if (std::memcmp(emitters, none, sizeof emitters) == 0)
        return;
    for (int32_t k = 0; k < 6; ++k) {
        if (emitters[k] == 0 || live_emitter(emitters[k]))
            continue;
        emitters[k] = 0;
        // Slot 2 belongs to use effect 1 and slot 3 to use effect 2, so an effect that ran out by
        // itself also stops reading as on.
        if (k == 2 || k == 3)
            use_effect_flags[k - 2] = 0;
    }
}

void Item::set_effects_scene(SceneSector* s)
{
    for (int32_t n : emitters) {
        ActiveEmitter* e = n ? particle_emitter_list.get(n) : nullptr;
        if (!e || !e->system.actor)
            continue;
        // Without a new scene the emitters leave the item's present one, so the scene member must
        // still name it when this is called.
        if (s)
            s->add_actor(e->system.actor);
        else if (scene)
            scene->remove_actor(e->system.actor);
    }
}

int32_t Item::start_use_effect(int32_t n, bool restart)
{
    if (n != 1 && n != 2)
        return 0;
    // The flag is set before anything can fail: use_effect_on answers yes even when no emitter
    // could be made, and pruning skips the empty slot and leaves the flag alone.
    use_effect_flags[n - 1] = 1;
    int32_t& slot = emitters[n + 1];
    if (slot && particle_emitter_list.get(slot)) {
        if (!restart)
            return slot;
        remove_emitter(slot);
    }
    if (!actor)
        return 0;
    slot = create_def_effect(n + 1);
    return slot;
}

int32_t Item::stop_use_effect(int32_t n, bool at_once)
{
    if (n != 1 && n != 2)
        return 0;
    use_effect_flags[n - 1] = 0;
    int32_t& slot = emitters[n + 1];
    ActiveEmitter* e = live_emitter(slot);
    if (!e)
        return 0;
    // At once, the emitter goes and the slot is emptied. Otherwise the slot keeps its number while
    // the last particles die, and prune_effects clears it later.
    if (at_once)
        remove_emitter(slot);
    else
        stop_emitting(*e);
    return 1;
}

bool Item::use_effect_on(int32_t n) const
{
    return (n == 1 || n == 2) && use_effect_flags[n - 1] != 0;
}

int32_t Item::spawn_effect(ParticleEmitter* system, const D3DVECTOR& offset, float direction,
                           uint32_t a, uint32_t b, int32_t attach)
{
    if (!actor)
        return 0;
    int32_t* slot = nullptr;
    for (int32_t k = 4; k < 6 && !slot; ++k) {
        if (!particle_emitter_list.get(emitters[k]))
            slot = &emitters[k];
    }
    if (!slot) {
        // Both busy: the older goes, or the one that has run out.
        const ActiveEmitter* e5 = particle_emitter_list.get(emitters[4]);
        const ActiveEmitter* e6 = particle_emitter_list.get(emitters[5]);
        // Both lookups succeeded in the loop above, so neither pointer is null here. With start
        // times 100 and 200 slot 4 is replaced, unless the emitter in slot 5 has expired.
        slot = e6->start_time < e5->start_time || e6->expired() ? &emitters[5] : &emitters[4];
        remove_emitter(*slot);
    }
    const int32_t n = particle_emitter_list.create(actor->sector, system, offset, position, attach,
                                                   direction, a, b, nullptr);
    *slot = n;
    if (n && attach) {
        if (ActiveEmitter* e = particle_emitter_list.get(n))
            e->attach_actor(actor, nullptr);
    }
    return n;
}

void Item::release_spawned_effects()
{
    for (int32_t k = 4; k < 6; ++k) {
        ActiveEmitter* e = particle_emitter_list.get(emitters[k]);
        if (!e) {
            emitters[k] = 0;
            continue;
        }
        // The emitter lives on until its particles are gone, so its links to this item's actor are
        // cut now; links to other actors stay.
        if (actor && e->attached_actor == actor)
            e->attach_actor(nullptr, nullptr);
        if (actor && e->target == actor)
            e->set_target(nullptr);
        stop_emitting(*e);
    }
}

// ---- light

Light* Item::light() const
{
    // light_number names the flare object, not the light itself, which is the object's first.
    const LFlareObj* o = lflare_list.get(light_number);
    return o ? o->get_light(1) : nullptr;
}

bool Item::has_light() const
{
    return lflare_list.get(light_number) != nullptr;
}

void Item::create_light()
{
    const ItemDef* d = item_res.row(def_number);
    const ItemLightBlock* block = d ? d->light() : nullptr;
    if (has_light() || !actor || !game_settings.cfg.item_lights || !block)
        return;
    SceneSector* s = scene_of();
    if (!s)
        return;
    Light* l = s->new_light();
    // Block types 0 to 3 become light types 1 to 4; any other value leaves the type the new light
    // came with.
    if (block->type >= 0 && block->type <= 3)
        l->set_type(static_cast<uint32_t>(block->type) + 1);
    // Copies the whole colour in one go, starting at red, so the block's components must lie in
    // the same order as the light's.
    std::memcpy(&l->colour, &block->red, sizeof l->colour);
    l->heading = block->h_angle;
    l->pitch = block->v_angle;
    l->position = D3DVECTOR{block->x, block->y, block->z};
    l->attenuation0 = block->att0;
    l->attenuation1 = block->att1;
    l->attenuation2 = block->att2;
    l->range = block->radius;
    l->enabled = 1;
    l->on = 1;
    l->mark_dirty();
    light_number = lflare_list.create();
    LFlareObj* o = lflare_list.get(light_number);
    o->set_mode(block->attenuation);
    o->add_light(l);
    if (l->frame)
        l->frame->set_parent(actor->get_frame());
    mark_light_dirty();
}

void Item::mark_light_dirty()
{
    // The smallest place whose lighting the light falls in is recomputed.
    if (Room* r = room_of()) {
        RoomArea* a = room_area ? r->find_area(room_area) : nullptr;
        if (a)
            a->needs_relight = 1;
        else
            r->relight = 1;
    } else if (Floor* f = floor_of()) {
        f->sector_lights_dirty = 1;
    }
}

void Item::release_light()
{
    LFlareObj* o = lflare_list.get(light_number);
    if (!o)
        return;
    // The light is fetched before its flare object goes, since it can be reached only through that
    // object, and the scene deletes it separately below.
    Light* l = o->get_light(1);
    if (l && l->frame)
        l->frame->set_parent(nullptr);
    lflare_list.remove(light_number);
    light_number = 0;
    if (l && scene)
        scene->delete_light(l);
    mark_light_dirty();
}

// ---- sound

bool Item::in_hearing_range() const
{
    const SoundListener* ear = sound3d.listener;
    if (!model_loaded || !ear)
        return false;
    const float dx = ear->position.x - position.x, dy = ear->position.y - position.y,
                dz = ear->position.z - position.z;
    // Squares are compared to spare a root, and the border counts as heard: offsets of 192, 256
    // and 0 give 102400, exactly the limit.
    return dx * dx + dy * dy + dz * dz <= hearing_range_sq;
}

int32_t Item::play_sound(int32_t s)
{
    if (s == current_sound())
        return 0;
    if (!in_hearing_range()) {
        // Out of earshot the sound is only remembered, without a channel; update_ambient_sound
        // starts it once the listener is near.
        sound = s;
        sound_channel = 0;
        return 0;
    }
    stop_sound(true);
    if (s != 0) {
        if (const int16_t ch = sound_fx.play_index(static_cast<int16_t>(s), position)) {
            sound = s;
            sound_channel = ch;
        }
    }
    return 1;
}

void Item::stop_sound(bool forget)
{
    if (sound_channel && sound) {
        // The channel may have passed to another sound since, so it is stopped only while it still
        // carries this one.
        if (sound_fx.channel(sound_channel).sound == sound)
            sound_fx.stop_channel(static_cast<int16_t>(sound_channel));
        sound_channel = 0;
    }
    if (forget)
        sound = 0;
}

int32_t Item::current_sound()
{
    if (sound_channel && sound_fx.channel(sound_channel).sound == sound)
        return sound;
    sound_channel = 0;
    return 0;
}

void Item::update_ambient_sound()
{
    // silent_def remembers a definition found to have no sound, which saves the lookup on later
    // refreshes until def_number changes.
    if (sound == 0 && silent_def != def_number) {
        const ItemDef* d = item_res.row(def_number);
        sound = d ? d->sounds[0] : 0;
        if (sound == 0)
            silent_def = def_number;
    }
    if (sound <= 0)
        return;
    const int32_t ch = sound_channel;
    if (ch && sound_fx.channel(ch).sound == sound)
        return;
    sound_channel = 0;
    // -1 marks a channel that has fallen idle, so the sound ran to its end. A channel now carrying
    // another sound was taken over, and then even a one-shot is started again.
    if (ch && sound_fx.channel(ch).sound == -1) {
        const SoundRow* row = sound_table.row(sound);
        if (!row || !row->loops()) {
            // A one-shot that has ended; remembered as done, so that the
            // definition's sound is not taken up again.
            sound = sound_done;
            return;
        }
    }
    if (in_hearing_range())
        play_sound(sound);
}

// ---- glow

void Item::update_glow()
{
    if (!actor)
        return;
    const ItemDef* d = item_res.row(def_number);
    const int32_t zone = d ? d->light_time() : 0;
    if (zone <= 0)
        return;
    uint8_t r = 0, g = 0, b = 0;
    const bool lit = number != 0 && LightTimeZone::colour_at(
                                        zone, static_cast<int32_t>(game_clock.minute), &r, &g, &b);
    // The glow has one brightness, the mean of the three components: 200, 150 and 100 give 150.
    // The sum is formed as int and does not wrap at 255.
    const uint8_t level = lit ? static_cast<uint8_t>((r + g + b) / 3) : 0;
    const uint8_t on = lit ? 1 : 0;
    actor->switch_group_b(on);
    actor->set_group_b_level(level);
    actor->switch_group_a(on, Actor::all_parts);
    actor->set_group_a_alpha(level);
}

void Item::refresh_attachments()
{
    update_ambient_sound();
    update_glow();
    prune_effects();
}
