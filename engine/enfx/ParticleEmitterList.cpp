/*
 * Runs the particle emitters placed in the scene and keeps finished ones for reuse. create()
 * returns an index, taken from a recycled emitter of the same system if there is one, otherwise
 * from a new ActiveEmitter that builds its own actor and shares the template's sequences. Once a
 * frame process() culls the scene, steps the active emitters and recycles those that report 0. An
 * emitter first waits for its start time, then is shown, then after expiry drains until no
 * particle is live. These stages are timed against game_sys.total_game_time.
 */
#include "enfx/ParticleEmitterList.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/GameObject.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/VecMath.h"
#include "ilib/Angle8.h"

#include <cstring>

ParticleEmitterList particle_emitter_list;

namespace {

// The offset turned about z by the angle, as the 256-step angle it is.
D3DVECTOR turned_about_z(const D3DVECTOR& v, float radians)
{
    // A quarter turn takes an offset of (10, 0, 5) to (0, 10, 5); the height is never changed.
    Angle8 a;
    a.from_radians(radians);
    const float c = a.cos(), s = a.sin();
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

D3DVECTOR add(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

} // namespace

// ---- ActiveEmitter

void ActiveEmitter::set_times(const D3DVECTOR& at, float turn, uint32_t delay_ms,
                              uint32_t duration_ms)
{
    const uint32_t now = game_sys.total_game_time;
    time_scale = 1.0f;
    start_time = now + delay_ms;
    // The duration counts from now, not from the delayed start. At time 10000 with a delay of 500
    // and a duration of 2000, the emitter shows at 10500 and expires after 12000. A duration of 0
    // gives an expiry of 0, which expired() takes as never.
    expiry_time = duration_ms ? now + duration_ms : 0;
    // Zero marks an emitter that has not stepped yet, so process() steps it whether it is visible
    // or not.
    last_step_time = 0;
    offset = at;
    angle = turn;
}

void ActiveEmitter::place(const D3DVECTOR& base, int follow_mode)
{
    const D3DVECTOR w = add(base, turned_about_z(offset, angle));
    system.follow_mode = static_cast<uint8_t>(follow_mode);
    if (follow_mode != 0 && system.actor) {
        system.actor->set_angle_1(angle);
        system.actor->set_position(w);
    }
    system.angle = angle;
    // Both positions get the same point, so the first step sees no movement from wherever a
    // recycled emitter stood before.
    system.previous_position = w;
    system.current_position = w;
}

void ActiveEmitter::build_system(SceneSector* sector, ParticleEmitter& source, GameObject* owner)
{
    system.init();
    // The copy gets its own states but not its own sequences. The template's user count goes up
    // here and comes down again in drop_sequences().
    system.share_sequences(&source);
    std::memcpy(system.name, source.name, sizeof system.name);
    system.source_blend = source.source_blend;
    system.dest_blend = source.dest_blend;
    // create() compares this id with the template's to find a recycled emitter it can use again.
    system.id = source.id;

    auto* def = new ActorDef();
    const float sphere[4] = {0.0f, 0.0f, 0.0f, 200.0f};
    def->create_from_plane(system.plane, sphere);
    auto* a = new Actor();
    a->def = def;
    a->def_mode = Actor::def_emitter;
    a->build_parts();
    // The actor draws its own plane; the emitter fills that one.
    if (a->main_plane) {
        // The actor's plane is made its own before the emitter fills it, so that emitters do not
        // write into a shared one. From here system.plane belongs to the actor, which release()
        // checks before it deletes a plane.
        a->main_plane->unshare();
        system.plane = a->main_plane;
    }
    // The actor keeps a pointer into this object, so an ActiveEmitter must stay at one address.
    // The list therefore stores pointers, and copying is deleted.
    a->follow_source = &system.current_position;
    system.actor = a;
    system.kind = GameObject::kind_particles;
    a->owner = owner ? owner : &system;
    if (sector)
        sector->add_actor(a);
}

void ActiveEmitter::start(SceneSector* sector, ParticleEmitter& source, const D3DVECTOR& at,
                          const D3DVECTOR& base, int follow_mode, float turn, uint32_t delay_ms,
                          uint32_t duration_ms, GameObject* owner)
{
    set_times(at, turn, delay_ms, duration_ms);
    // The system has to be built before place(), which moves the actor that build_system()
    // creates.
    build_system(sector, source, owner);
    place(base, follow_mode);
    active = 1;
}

void ActiveEmitter::restart(SceneSector* sector, const D3DVECTOR& at, const D3DVECTOR& base,
                            int follow_mode, float turn, uint32_t delay_ms, uint32_t duration_ms)
{
    set_times(at, turn, delay_ms, duration_ms);
    place(base, follow_mode);
    // Back in the scene with nothing to draw until it shows at its start
    // time, as a new emitter does.
    if (system.plane)
        system.plane->clear();
    // deactivate() took the actor out of its sector through hide(), so it has to be added again.
    if (sector && system.actor)
        sector->add_actor(system.actor);
    active = 1;
}

bool ActiveEmitter::expired() const
{
    return expiry_time != 0 && expiry_time < game_sys.total_game_time;
}

void ActiveEmitter::attach_actor(Actor* actor, Frame* frame)
{
    // Follow mode 2 hangs the emitter's frame under the attached one. That link is cut before the
    // new attachment is stored, or the emitter would keep moving with the old actor.
    if ((attached_actor || attach_frame) && system.actor && system.actor->frame)
        system.actor->frame->set_parent(nullptr);
    attached_actor = actor;
    attach_frame = frame;
    attach_state = actor ? 1 : 0;
}

void ActiveEmitter::set_target(Actor* actor)
{
    target = actor;
    has_target = actor ? 1 : 0;
}

void ActiveEmitter::deactivate()
{
    active = 0;
    // Detaching comes before the actor is moved to the origin, so that position is no longer
    // relative to another actor's frame. The emitter object, its actor and its states all survive
    // for restart().
    attach_actor(nullptr, nullptr);
    set_target(nullptr);
    system.hide();
    if (system.actor) {
        system.actor->set_angle_1(0.0f);
        system.actor->set_position({0.0f, 0.0f, 0.0f});
    }
    system.angle = 0.0f;
}

int ActiveEmitter::process(Camera* camera)
{
    if (!active)
        return 0;
    const uint32_t now = game_sys.total_game_time;
    if (!system.shown) {
        if (now < start_time)
            return 1;
        // The target is read once, at the moment of showing, so a delayed emitter appears where
        // the target is now and not where it was at creation. Later moves of the target are not
        // followed.
        if (has_target && target) {
            angle = target->get_angle_1();
            system.angle = angle;
            D3DVECTOR p{0.0f, 0.0f, 0.0f};
            target->get_position(p);
            const D3DVECTOR w = add(p, turned_about_z(offset, angle));
            // Follow mode 0 keeps its actor at the origin: its particles
            // carry world positions.
            if (system.follow_mode != 0 && system.actor) {
                system.actor->set_angle_1(angle);
                system.actor->set_position(w);
            }
            system.previous_position = system.current_position;
            system.current_position = w;
        }
        // The flag is set directly instead of through show(), as the actor is already in its
        // sector. restart() then moves the start time of existing states to now, so the delay does
        // not count as running time.
        system.shown = 1;
        system.restart();
    }
    if (expired()) {
        if (system.live_count() == 0)
            return 0;
        system.stop();
    }
    if (attach_state && attached_actor) {
        // The offset is a point in the space of the chosen frame; its world matrix turns it into
        // the world point w. Without a frame the offset itself is used.
        Frame* f = attach_frame ? attach_frame : attached_actor->get_frame();
        D3DVECTOR w = offset;
        if (f) {
            f->update(true);
            vecmath::point_transform(w, f->world);
        }
        if (system.follow_mode == 0) {
            // World particles stay where they were made: the emitter takes
            // the attach point once and lets go.
            attach_state = 0;
        } else if (system.actor) {
            // In mode 2 the actor becomes a child of the frame and so takes the plain offset as
            // its local position. The other following modes set the world point again each frame.
            if (system.follow_mode == 2) {
                system.actor->set_position(offset);
                if (system.actor->frame && f)
                    system.actor->frame->set_parent(f);
            } else {
                system.actor->set_position(w);
            }
        }
        // The difference between these two positions is the movement that update() passes to the
        // particles.
        system.previous_position = system.current_position;
        system.current_position = w;
        if (system.actor && attached_actor->sector &&
            system.actor->sector != attached_actor->sector)
            attached_actor->sector->add_actor(system.actor);
    }
    const uint32_t frame_ms = game_sys.frame_game_time;
    if (last_step_time == 0 || system.is_visible(camera)) {
        // An emitter with an expiry catches up on the whole time since its last step, while an
        // endless one advances by a single frame. Last stepped at 5000 and seen again at 8000 with
        // 16 ms frames, the first steps 3000 ms and the second 16 ms.
        const uint32_t ms =
            last_step_time == 0 || expiry_time == 0 ? frame_ms : now - last_step_time;
        system.update(static_cast<float>(ms) * time_scale / 1000.0f, camera);
        // The index spreads the rare steps over different frames: emitter 1 waits for more than
        // 10100 ms, emitter 50 for more than 15000 ms.
        last_step_time = now;
    } else if (now - last_step_time > 10000u + 100u * static_cast<uint32_t>(index)) {
        // Unseen emitters step rarely; an expired one catches up at once so
        // that its particles die and it can finish.
        const uint32_t ms = expired() ? now - last_step_time : frame_ms;
        system.update(static_cast<float>(ms) * time_scale / 1000.0f, nullptr);
        last_step_time = now;
    }
    // Checked again because the step may have killed the last particle or created new states that
    // must also be told to stop.
    if (expired()) {
        if (system.live_count() == 0)
            return 0;
        system.stop();
    }
    return 1;
}

// ---- ParticleEmitterList

ParticleEmitterList::ParticleEmitterList() : emitters(sizeof(ActiveEmitter*), grow_step, 0)
{
    emitters.set_reuse_at_once(true);
}

ActiveEmitter* ParticleEmitterList::get(int32_t index) const
{
    auto* slot = static_cast<ActiveEmitter* const*>(emitters.element(index));
    return slot ? *slot : nullptr;
}

void ParticleEmitterList::init()
{
    recycle_count = 0;
}

void ParticleEmitterList::free()
{
    for (int32_t i = 1; i <= emitters.count(); ++i)
        delete get(i);
    emitters.clear(0);
    recycle_count = 0;
}

int32_t ParticleEmitterList::create(SceneSector* sector, ParticleEmitter* source,
                                    const D3DVECTOR& at, const D3DVECTOR& base, int follow_mode,
                                    float turn, uint32_t delay_ms, uint32_t duration_ms,
                                    GameObject* owner)
{
    if (!source)
        return 0;
    for (int32_t i = 0; i < recycle_count; ++i) {
        ActiveEmitter* e = get(recycle[i]);
        if (!e || e->active || e->system.id != source->id)
            continue;
        e->restart(sector, at, base, follow_mode, turn, delay_ms, duration_ms);
        // The index is read before drop_recycled() moves the next entry into this position.
        const int32_t index = recycle[i];
        drop_recycled(i);
        return index;
    }
    auto* e = new ActiveEmitter();
    e->start(sector, *source, at, base, follow_mode, turn, delay_ms, duration_ms, owner);
    const int32_t index = emitters.add(&e);
    e->index = static_cast<int16_t>(index);
    return index;
}

void ParticleEmitterList::drop_recycled(int32_t position)
{
    // Later entries move down by one to keep the oldest first: dropping position 1 of 4, 7, 9
    // leaves 4, 9.
    for (int32_t i = position + 1; i < recycle_count; ++i)
        recycle[i - 1] = recycle[i];
    --recycle_count;
}

void ParticleEmitterList::remove(int32_t index)
{
    ActiveEmitter* e = get(index);
    if (!e)
        return;
    // Its recycle entry goes with it, so no later reuse or push-out finds
    // the slot again.
    for (int32_t i = recycle_count - 1; i >= 0; --i) {
        if (recycle[i] == index)
            drop_recycled(i);
    }
    delete e;
    emitters.remove(index);
}

void ParticleEmitterList::recycle_emitter(int32_t index)
{
    ActiveEmitter* e = get(index);
    // An inactive emitter is already on the recycle list; a second entry would let two callers
    // receive the same index.
    if (!e || !e->active)
        return;
    // remove() also drops the oldest entry, which brings the count below recycle_size before the
    // next write. Without it the write would run past the array.
    if (recycle_count >= recycle_size)
        remove(recycle[0]);
    recycle[recycle_count++] = index;
    e->deactivate();
}

void ParticleEmitterList::process(Camera* camera)
{
    if (!camera || !camera->scene)
        return;
    Scene* scene = camera->scene;
    scene->cull_items(camera);
    for (int32_t i = emitters.count(); i >= 1; --i) {
        ActiveEmitter* e = get(i);
        // Recycling can destroy another, long finished emitter, so the pointer is fetched anew for
        // each slot and may be null.
        if (e && e->active && !e->process(camera))
            recycle_emitter(i);
    }
    scene->clear_selected_items();
}
