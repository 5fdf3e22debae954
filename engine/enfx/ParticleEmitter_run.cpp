// Run time of particle systems: an emitter copy steps its sequences each
// frame while shown, each with its own SequenceState, and shows them through
// its plane and actor.
#include "enfx/ParticleSystem.h"
#include "enfx/ParticleTemplate.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Color.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "en3d/VecMath.h"
#include "ilib/Misc.h"

#include <cmath>
#include <cstring>

namespace {

uint32_t swapped(const uint8_t c[4])
{
    // The bytes are copied rather than cast, which avoids any alignment demand on the colour
    // array.
    uint8_t out[4];
    color_swap_rb(out, c);
    uint32_t w = 0;
    std::memcpy(&w, out, 4);
    return w;
}

// A channel moves in whole units: a rate too small for one unit a frame
// does not move a rising channel, and a falling one drops at least one.
bool step_channel(uint8_t& channel, float rate, float dt)
{
    if (rate > 0.0f && channel < 255) {
        // With a rate of 20 a second and a step of 0.016 s, a channel at 100 reaches 100.32 and
        // stays at 100, while a rate of -20 gives 99.68 and so 99. The result is true in both
        // cases, since it tells that a rate was applied and not that the value changed.
        const double v = std::trunc(channel + static_cast<double>(rate) * dt);
        channel = static_cast<uint8_t>(v > 255.0 ? 255.0 : v);
        return true;
    }
    if (rate < 0.0f && channel > 0) {
        const double v = std::trunc(channel + static_cast<double>(rate) * dt);
        channel = static_cast<uint8_t>(v < 0.0 ? 0.0 : v);
        return true;
    }
    return false;
}

} // namespace

bool Particle::update(float dt, const D3DVECTOR& position, const D3DVECTOR& movement,
                      int follow_mode, const D3DMATRIX& rz)
{
    if (!alive)
        return false;
    // The head start is added to one step only and then cleared: 0.05 s with a step of 0.016 s
    // makes a first step of 0.066 s.
    if (head_start > 0.0f) {
        dt += head_start;
        head_start = 0.0f;
    }
    age += dt;
    event_clock += dt;
    // A particle at the end of its life is reported before it moves. Its alive flag and model stay
    // as they are until release().
    if (age >= lifetime)
        return false;
    local_position.x += dt * velocity.x;
    local_position.y += dt * velocity.y;
    local_position.z += dt * velocity.z;
    if (follow_mode != 0) {
        if (movement.x != 0.0f || movement.y != 0.0f || movement.z != 0.0f) {
            const double l =
                std::sqrt(double(movement.x) * movement.x + double(movement.y) * movement.y +
                          double(movement.z) * movement.z);
            // The movement points backwards, from the new emitter position to the old one, so
            // particles trail behind. Mode 3 applies all of it. Otherwise a move of length 2 is
            // divided by 20, a shift of 0.1, and any length from 0.1 to 4 gives that same shift.
            // Shorter moves count in full, and longer ones are divided by 40.
            const float k = follow_mode == 3
                                ? 1.0f
                                : static_cast<float>(Misc::clamp_double(10.0 * l, 1.0, 40.0));
            local_position.x += movement.x / k;
            local_position.y += movement.y / k;
            local_position.z += movement.z / k;
        }
        // Only a copy is turned; turning local_position itself would add the rotation again at
        // every step.
        D3DVECTOR local = local_position;
        if (model_actor && follow_mode != 2)
            vecmath::point_transform(local, rz);
        world_position = {position.x + local.x, position.y + local.y, position.z + local.z};
    } else {
        world_position.x += dt * velocity.x;
        world_position.y += dt * velocity.y;
        world_position.z += dt * velocity.z;
    }
    const bool resized = size_rate != 0.0f;
    if (resized)
        size += size_rate * dt;
    bool recoloured = false;
    bool invisible = false;
    for (int c = 0; c < 4; ++c) {
        if (color_rate[c] == 0.0f)
            continue;
        // Alpha must already be 0 when the step begins, so the model still receives the step that
        // brings it to 0. After that the particle ages on, but its model is left alone.
        if (c == 3 && color[3] == 0 && color_rate[3] < 0.0f)
            invisible = true;
        recoloured |= step_channel(color[c], color_rate[c], dt);
    }
    // The velocity changes after the move, so an acceleration first shows in the following step.
    velocity.x += dt * velocity_rate.x;
    velocity.y += dt * velocity_rate.y;
    velocity.z += dt * velocity_rate.z;
    if (model_actor && !invisible) {
        model_actor->set_position(world_position);
        if (resized)
            model_actor->set_scale(size);
        if (recoloured && model_actor->main_plane)
            model_actor->main_plane->tint = swapped(color);
    }
    return true;
}

void Particle::release()
{
    if (model_actor) {
        // The model actor is taken out of the frame tree and its sector before it is deleted, so
        // neither keeps a pointer to it.
        if (model_actor->frame)
            model_actor->frame->detach();
        if (model_actor->sector)
            model_actor->sector->remove_actor(model_actor);
        model_actor->deinit();
        delete model_actor;
        model_actor = nullptr;
    }
    alive = 0;
}

void ParticleEmitter::update(float dt, Camera* camera)
{
    if (!shown)
        return;
    // The plane is emptied once here and then filled by the sequences one after another; clearing
    // it inside the loop would leave just the last one visible.
    if (plane)
        plane->clear();
    create_states();
    if (!states)
        return;
    Frame* frame = actor ? actor->get_frame() : nullptr;
    D3DMATRIX world = matrix_identity();
    if (frame) {
        frame->update(true);
        world = frame->world;
    }
    const D3DVECTOR zero{0.0f, 0.0f, 0.0f};
    // Old position minus new: an emitter that went from x 5 to x 8 gives -3.
    const D3DVECTOR moved{previous_position.x - current_position.x,
                          previous_position.y - current_position.y,
                          previous_position.z - current_position.z};
    SceneSector* sector = actor ? actor->sector : nullptr;
    for (int32_t i = sequence_count(); i >= 1; --i) {
        EventSequence* seq = sequence(i);
        if (!seq)
            continue;
        // Sequences are numbered from 1 and states from 0.
        SequenceState& state = states[i - 1];
        // Particles live in the actor's space unless they are models that
        // place themselves in the world.
        if ((follow_mode != 0 && !seq->model_particles) || follow_mode == 2)
            seq->update(dt, zero, moved, angle, frame, world, follow_mode, source_blend, dest_blend,
                        sector, state);
        else
            seq->update(dt, current_position, zero, angle, frame, world, follow_mode, source_blend,
                        dest_blend, sector, state);
        // Without a camera the particles still age and move, but nothing is drawn and the plane
        // stays empty.
        if (!camera)
            continue;
        if (seq->model_particles)
            seq->turn_models(camera, angle, dt, state);
        else if (plane)
            seq->draw(*plane, camera, world, source_blend, dest_blend, dt, state);
    }
}

bool ParticleEmitter::show(SceneSector* sector)
{
    if (shown)
        return false;
    shown = 1;
    restart();
    if (sector && actor)
        sector->add_actor(actor);
    return true;
}

void ParticleEmitter::hide()
{
    // The states are kept, so a later restart() can run them again without a new allocation.
    shown = 0;
    if (actor && actor->sector)
        actor->sector->remove_actor(actor);
    for (int32_t i = 0; states && i < sequence_count(); ++i)
        states[i].hide_particles();
}

void ParticleEmitter::reset()
{
    if (plane)
        plane->clear();
    for (int32_t i = 0; states && i < sequence_count(); ++i) {
        states[i].hide_particles();
        states[i].stopping = 1;
    }
}

void ParticleEmitter::stop()
{
    for (int32_t i = 0; states && i < sequence_count(); ++i)
        states[i].stopping = 1;
}

void ParticleEmitter::restart()
{
    for (int32_t i = 0; states && i < sequence_count(); ++i) {
        // This undoes the stopping flag left by stop() or reset(). Before the first step there are
        // no states, and create_states() sets their start time instead.
        states[i].stopping = 0;
        states[i].start_time = game_sys.total_game_time;
    }
}

int32_t ParticleEmitter::live_count() const
{
    int32_t n = 0;
    for (int32_t i = 0; states && i < sequence_count(); ++i) {
        if (states[i].has_live)
            n += states[i].in_use();
    }
    return n;
}

void ParticleEmitter::create_states()
{
    const int32_t n = sequence_count();
    // The array is sized once for the current sequences. Whoever changes the sequences has to free
    // the states first, as drop_sequences() does, or the loops over sequence_count() would leave
    // the array.
    if (states || n < 1)
        return;
    states = new SequenceState[static_cast<size_t>(n)];
    for (int32_t i = 0; i < n; ++i)
        states[i].start_time = game_sys.total_game_time;
}

bool ParticleEmitter::is_visible(Camera* camera)
{
    // An emitter with nothing drawn counts as visible, since it must be stepped before there is
    // anything to test against the camera.
    if (!plane || plane->vertex_count == 0)
        return true;
    return actor && camera && actor->draw(camera, 1) != 0;
}

void ParticleEmitter::free_states()
{
    delete[] states;
    states = nullptr;
}

void ParticleEmitter::drop_sequences()
{
    free_states();
    if (owns_sequences && sequences) {
        clear_sequences();
        delete sequences;
    } else if (shared_template) {
        ParticleEmitter* t = shared_template;
        // The template outlives its users: when the last one leaves, its idle countdown is started
        // rather than its sequences deleted here.
        if (--t->users <= 0) {
            t->users = 0;
            t->idle_countdown = idle_frames;
        }
    }
    sequences = nullptr;
    shared_template = nullptr;
    owns_sequences = 0;
}

void ParticleEmitter::share_sequences(ParticleEmitter* source)
{
    if (!source || !source->sequences)
        return;
    // Sharing from a copy leads back to its template, so users are counted in one place and no
    // copy depends on another.
    ParticleEmitter* t = source->shared_template ? source->shared_template : source;
    if (t == this)
        return;
    drop_sequences();
    shared_template = t;
    ++t->users;
    sequences = t->sequences;
}

void ParticleEmitter::release(bool keep_plane)
{
    if (!initialised)
        return;
    drop_sequences();
    // The actor's definition owns the plane the actor was built on, and
    // the actor its own plane; either may be the one this emitter fills.
    bool actors_plane = false;
    if (actor) {
        // The pointers are compared before the actor is deleted, because the definition and model
        // cannot be read afterwards. Without this test a plane owned by the actor would be deleted
        // twice.
        actors_plane = plane == actor->main_plane ||
                       (actor->def && actor->def->model && plane == actor->def->model->plane);
        if (actor->sector)
            actor->sector->remove_actor(actor);
        actor->deinit();
        delete actor;
        actor = nullptr;
    }
    if (!keep_plane && !actors_plane)
        delete plane;
    plane = nullptr;
    initialised = 0;
}
