/*
 * Drives the bodies from creation to removal and advances the awake ones. init must come first,
 * since waking and stepping need the active list it creates, and stepping also waits for enabled
 * to be set. A step refreshes each awake body from its actor, calls the solver for the kinds that
 * take part and writes changes back. The bodies list owns a body, while active only points to it,
 * and active_slot ties the two together, so they have to be kept in agreement.
 */
#include "enfx/PhysicsWorld.h"

#include "en/GameSys.h"
#include "en/services/PathServices.h"
#include "en3d/Actor.h"

#include <cmath>

PhysicsWorld physics_world;

namespace {

// Bodies of these kinds still follow their actor during a step; only the solver call is left out.
bool solver_skips(int32_t kind)
{
    return kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 18;
}

void truncate_into(int32_t out[3], const D3DVECTOR& p)
{
    out[0] = static_cast<int32_t>(p.x);
    out[1] = static_cast<int32_t>(p.y);
    out[2] = static_cast<int32_t>(p.z);
}

} // namespace

PhysicsWorld::~PhysicsWorld()
{
    free();
}

void PhysicsWorld::init()
{
    enabled = 0;
    off_mesh_low_ground = 0;
    pass_through_check_off = 1;
    last_step_time = game_sys.total_game_time;
    sectors.init(&bodies);
    // An existing list is kept with its entries, so a repeated init does not put awake bodies to
    // sleep.
    if (!active) {
        active = new Dynarrb(sizeof(PhysicsBody*), 5, 0);
    }
}

void PhysicsWorld::free()
{
    bodies.clear();
    sectors.clear();
    // Its pointers went stale when the bodies were deleted above, so the list has to go in the
    // same call.
    delete active;
    active = nullptr;
}

void PhysicsWorld::reset()
{
    free();
    init();
}

void PhysicsWorld::set_enabled(int16_t on)
{
    enabled = on;
    last_step_time = game_sys.total_game_time;
}

void PhysicsWorld::step()
{
    visit_stamp = 0;
    const uint32_t now = game_sys.total_game_time;
    // A call with no stamp yet, or while disabled, only sets the clock, so time spent switched off
    // never reaches the solver as one large elapsed value.
    if (last_step_time == 0 || !enabled || !active) {
        last_step_time = now;
        return;
    }
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFFB to 5
    // is 10.
    const float elapsed = static_cast<float>(now - last_step_time);
    for (int32_t i = active->count(); i >= 1; --i) {
        auto* entry = static_cast<PhysicsBody**>(active->element(i));
        PhysicsBody* body = entry ? *entry : nullptr;
        if (!body || body->active_slot == 0 || body->index == 0) {
            continue;
        }
        body->read_actor();
        if (!solver_skips(body->kind)) {
            solve_body(*body, *this, now, elapsed, sectors);
        }
        // The solver may have put the body to rest or removed it.
        entry = static_cast<PhysicsBody**>(active->element(i));
        body = entry ? *entry : nullptr;
        if (body && body->active_slot != 0 && bodies.get(body->index) == body) {
            body->apply_to_actor();
        }
    }
    last_step_time = now;
}

int32_t PhysicsWorld::add_body(Actor* actor, int32_t owner_value, int16_t kind, int16_t refuse,
                               int16_t material, int16_t place)
{
    if (refuse) {
        return -2;
    }
    const D3DVECTOR size = actor ? actor_shape_size(*actor) : D3DVECTOR{0.0f, 0.0f, 0.0f};
    D3DVECTOR at{0.0f, 0.0f, 0.0f};
    if (actor) {
        actor->get_position(at);
    }
    const int32_t index = bodies.add(*this, actor, owner_value, size, kind, place);
    PhysicsBody* body = bodies.get(index);
    body->material = material;
    truncate_into(body->current.ground_point, at);
    // place does two things: setup has searched for the ground, and here the body starts awake.
    if (place) {
        set_body_active(index, 1);
    }
    return index;
}

void PhysicsWorld::reset_body(int32_t index, int32_t owner_value, int16_t kind, int16_t refuse,
                              int16_t material, int16_t place)
{
    PhysicsBody* body = bodies.get(index);
    if (!body || refuse) {
        return;
    }
    Actor* actor = body->actor;
    const D3DVECTOR size = actor ? actor_shape_size(*actor) : D3DVECTOR{0.0f, 0.0f, 0.0f};
    D3DVECTOR at{0.0f, 0.0f, 0.0f};
    if (actor) {
        actor->get_position(at);
    }
    // Must precede setup, which zeroes active_slot. The old entry in active could then no longer
    // be removed, and waking would list the body twice.
    set_body_active(index, 0);
    body->setup(*this, actor, owner_value, size, kind, place);
    body->material = material;
    truncate_into(body->current.ground_point, at);
    set_body_active(index, place);
}

void PhysicsWorld::remove_body(int32_t index)
{
    if (is_body_active(index)) {
        set_body_active(index, 0);
    }
    bodies.remove(index);
}

int16_t PhysicsWorld::is_body_active(int32_t index) const
{
    const PhysicsBody* body = bodies.get(index);
    return body && body->active_slot != 0 ? 1 : 0;
}

void PhysicsWorld::set_body_active(int32_t index, int16_t on)
{
    PhysicsBody* body = bodies.get(index);
    if (!body) {
        return;
    }
    if (on) {
        if (body->active_slot == 0 && active) {
            body->active_slot = active->add(&body);
        }
        return;
    }
    // Cleared even for a sleeping body; the resets further down apply to awake ones only, and they
    // leave the push record alone.
    body->rest[1] = 0;
    if (body->active_slot == 0) {
        return;
    }
    PhysicsBodyState& s = body->current;
    body->contact = 0;
    s.command_a.duration = 0.0f;
    s.command_a.flag = 0;
    s.command_b.duration = 0.0f;
    s.command_b.flag = 0;
    // A ground height of 92.2 gives z = 2. The actor is not moved here, and the next read_actor
    // replaces this position with the actor's.
    s.position.z = s.ground_height * 1.0f / physics_world_from_body;
    s.ground_flag = 1;
    s.velocity = {0.0f, 0.0f, 0.0f};
    s.angular_velocity = {0.0f, 0.0f, 0.0f};
    if (active) {
        active->remove(body->active_slot);
    }
    body->active_slot = 0;
}

int16_t PhysicsWorld::set_actor_angles(Actor& actor, float a1, float a2, float a3)
{
    actor.set_angles(a1, a2, a3);
    return 1;
}

void PhysicsWorld::solve_body(PhysicsBody&, PhysicsWorld&, uint32_t, float, WorldSectors&) {}

float PhysicsWorld::material_factor(const PhysicsBody& body, int16_t flag)
{
    if (body.material == 1 || body.material == 2) {
        return flag ? 0.9f : 1.0f;
    }
    return 0.0f;
}
