// A rigid body that mirrors one actor in the physics world, and the list
// that keeps every body at a stable 1-based index. Positions in the body
// state are physics units (world units / 46.1); the ground fields are the
// navigation-mesh triangle under the body and its height in world units.
// The state carries what a solver works on (velocities, inertia tensors,
// orientation, timed commands); the world's own solver leaves it alone.
#pragma once

#include "d3d9/D3D9Types.h"
#include "d3dx9/D3DX9Math.h"
#include "ilib/Dynarrb.h"

#include <cstdint>

class Actor;
class NavMesh;
class PhysicsWorld;

// World units in one physics unit, and its float reciprocal.
constexpr float physics_world_from_body = 46.1f;
constexpr float physics_body_from_world = 0.021691974f;

// A vector held from start for duration ms of game time.
struct PhysicsCommand
{
    D3DVECTOR vector;
    int32_t start;
    float duration;
    int32_t end; // start + duration
    int16_t flag;
};

struct PhysicsBodyState
{
    D3DVECTOR velocity;
    D3DVECTOR angular_velocity;
    D3DMATRIX inertia;         // R diag(I) R^T
    D3DMATRIX inverse_inertia; // R diag(1/I) R^T
    float angles[3];
    float orientation[4]; // (1, 0, 0, 0) is no turn
    D3DVECTOR position;   // physics units
    int32_t ground_point[3];
    int32_t ground_triangle; // 0 = none
    NavMesh* ground_mesh;
    int16_t ground_flag;
    float ground_height; // world units
    PhysicsCommand command_a;
    PhysicsCommand push;
    PhysicsCommand command_b;
};

class PhysicsBody
{
public:
    int32_t index = 0; // in the body list
    int32_t kind = 0;  // the caller's code 0..19
    Actor* actor = nullptr;
    PhysicsBodyState previous{}; // committed
    PhysicsBodyState current{};  // working
    int32_t owner_value = 0;
    D3DVECTOR size{0.0f, 0.0f, 0.0f}; // half extents, world units
    int16_t material = 0;
    D3DVECTOR inertia_diagonal{0.0f, 0.0f, 0.0f};
    int16_t contact = 0;
    int32_t rest[2] = {0, 0};
    int16_t tag_flag = 0;
    int32_t tag_a = 0, tag_b = 0;
    int32_t active_slot = 0; // in the active list; 0 = asleep
    PhysicsWorld* world = nullptr;

    PhysicsBody() = default;
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // Takes the actor and the caller's values, starts both states afresh
    // and, with place, finds the ground under the actor.
    void setup(PhysicsWorld& world, Actor* actor, int32_t owner_value, const D3DVECTOR& size,
               int16_t kind, int16_t place);
    // Everything but the position back to its start value.
    void init_state(PhysicsBodyState& state) const;
    // The actor's position and angles into the current state.
    void read_actor();
    // Back to the actor: only what changed since read_actor.
    void apply_to_actor();
    // Runs before the body is deleted.
    void release() {}
    // The current position in world units.
    D3DVECTOR& position(D3DVECTOR& out) const;
    // Each sets its command and clears the other.
    void set_command_a(const D3DVECTOR& v, int32_t start, uint32_t duration);
    void set_command_b(const D3DVECTOR& v, int32_t start, uint32_t duration);
    // Sets the push command and wakes the body.
    void push(const D3DVECTOR& v, int32_t start, uint32_t duration);
    D3DVECTOR& centre_offset(D3DVECTOR& out) const;
    void set_tag(int16_t flag, int32_t a, int32_t b);
    // The navigation-mesh level the body walks on: 0 for kind 0, else 1.
    int16_t level() const { return kind == 0 ? 0 : 1; }
    // The ground-search radius of the body's kind.
    float ground_radius() const;

    // R diag(d) R^T on the upper 3 x 3 of an identity.
    static D3DMATRIX& world_inertia(const D3DVECTOR& d, const D3DMATRIX& r, D3DMATRIX& out);
    // The same with 1/d; a zero entry of d stays 0 (no inertia, no inverse).
    static D3DMATRIX& world_inverse_inertia(const D3DVECTOR& d, const D3DMATRIX& r, D3DMATRIX& out);
    // A solid box of mass m and edges in world units.
    static D3DVECTOR& box_inertia(float mass, const D3DVECTOR& edges, D3DVECTOR& out);

private:
    // What read_actor saw, to tell the solver's changes from outside moves.
    D3DVECTOR read_position_{0.0f, 0.0f, 0.0f};
    float read_angles_[3] = {0.0f, 0.0f, 0.0f};
};

// The body half extents of an actor's collision shape; none (and kinds
// past 3) give 0.
D3DVECTOR actor_shape_size(const Actor& actor);

class PhysicsBodyList
{
public:
    PhysicsBodyList();
    ~PhysicsBodyList();
    PhysicsBodyList(const PhysicsBodyList&) = delete;
    PhysicsBodyList& operator=(const PhysicsBodyList&) = delete;

    // A new set-up body at the most recently freed index, or a new one.
    int32_t add(PhysicsWorld& world, Actor* actor, int32_t owner_value, const D3DVECTOR& size,
                int16_t kind, int16_t place);
    void remove(int32_t index);
    // Removes every body, from the highest index down.
    void clear();
    // None for an index out of range or free.
    PhysicsBody* get(int32_t index) const;
    // The highest index handed out.
    int32_t count() const { return list_.count(); }

private:
    Dynarrb list_;
};

// a t^2 + b t + c = 0: the number of real roots; with two, r1 = (s - b)/2a
// and r2 = (-b - s)/2a. a = 0 writes nothing and answers 0.
int16_t solve_quadratic(float& r1, float& r2, float a, float b, float c);
// The turn by |v| about v; q is left alone for a zero vector.
D3DXQUATERNION& quaternion_from_rotation_vector(D3DXQUATERNION& q, const D3DVECTOR& v);
// v.z over the horizontal length of v; a tiny positive value (bits
// 0x0012F1B0) for a vertical or zero v.
float vector_slope(const D3DVECTOR& v);
