// The engine's rigid-body world: a body for each actor that takes part,
// the awake ones in an active list, the ground under a body on the world's
// navigation meshes (through the path services), moves along that ground,
// and blocked or freed mesh triangles (never under a standing body).
// A step reads each awake body's actor, runs the solver hook (which leaves
// the body as it is) and writes back what the solver changed. One global
// object; only the main thread uses it.
#pragma once

#include "en3d/Math3D.h"
#include "enfx/PhysicsBody.h"
#include "enfx/WorldSectors.h"

#include <cstdint>

class Actor;
class NavMesh;

class PhysicsWorld
{
public:
    // Ground height where no mesh triangle lies, with the low ground switch.
    static constexpr float off_mesh_low_height = -5000.0f;
    // A normal steeper than this slope stays as the mesh gives it.
    static constexpr float flat_slope = 0.472f;

    WorldSectors sectors;
    uint32_t last_step_time = 0; // game ms; 0 = not yet stamped
    // The navigation mesh's triangle search counts its visits here; a step
    // starts it from 0.
    int32_t visit_stamp = 0;
    Dynarrb* active = nullptr; // the awake bodies, from init
    int16_t enabled = 0;
    int16_t off_mesh_low_ground = 0;
    int16_t pass_through_check_off = 0;
    PhysicsBodyList bodies;

    PhysicsWorld() = default;
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void init();
    // Deletes every body, empties the sector table, drops the active list.
    void free();
    void reset();
    // Also restamps the time, so the next step measures from now.
    void set_enabled(int16_t on);
    void step();
    // The next visit mark for the mesh's searches.
    int32_t next_visit_stamp() { return ++visit_stamp; }

    // The new body's index, or -2 (and no body) with refuse set.
    int32_t add_body(Actor* actor, int32_t owner_value, int16_t kind, int16_t refuse,
                     int16_t material, int16_t place);
    void reset_body(int32_t index, int32_t owner_value, int16_t kind, int16_t refuse,
                    int16_t material, int16_t place);
    void remove_body(int32_t index);
    // None for an index out of range or free.
    PhysicsBody* get_body(int32_t index) const { return bodies.get(index); }
    int16_t is_body_active(int32_t index) const;
    // Wakes the body, or lays it to rest on its ground.
    void set_body_active(int32_t index, int16_t on);

    // Height and normal of the ground at world (x, y) on the triangle; a
    // gentle slope counts as flat (any upward one for the flattening kinds).
    void ground_at(D3DVECTOR& normal, float& height, NavMesh* mesh, int32_t triangle, float x,
                   float y, int32_t kind) const;
    // The triangle's own normal, or (0, 0, 1) without one.
    void ground_normal_at(D3DVECTOR& normal, NavMesh* mesh, int32_t triangle, float x,
                          float y) const;
    int16_t locate_nearest(NavMesh*& mesh, int32_t& triangle, int16_t level, const D3DVECTOR& from,
                           const D3DVECTOR& to, int32_t value) const;
    // 1 when the move keeps ground under it (mesh and triangle follow it).
    int16_t check_pass_through(NavMesh*& mesh, int32_t& triangle, int16_t level,
                               const D3DVECTOR& from, const D3DVECTOR& to) const;
    // Moves along the ground; to.z becomes the ground height. 1 moved with
    // the actor, 2 no actor or no mesh data, 0 blocked (nothing moves).
    int16_t move_body(Actor* actor, PhysicsBody* body, const D3DVECTOR& from, D3DVECTOR& to);
    int16_t set_actor_angles(Actor& actor, float a1, float a2, float a3);
    // The ground under the body's actor becomes its committed ground.
    void settle_body(int32_t index);
    // Marks the triangle under the point (level -1: on both levels).
    int32_t mark_ground_at(float x, float y, float z, int32_t level, int8_t mark,
                           NavMesh*& out_mesh);
    // Marks every triangle with all corners in the box (placed by matrix
    // when given); blocking refuses, changing nothing, under a body.
    int32_t mark_ground_in_box(const Box3& box, const D3DMATRIX* matrix, int32_t level, int8_t mark,
                               uint8_t option);

    // The solver hook: leaves the body unchanged.
    static void solve_body(PhysicsBody& body, PhysicsWorld& world, uint32_t now, float elapsed_ms,
                           WorldSectors& sectors);
    static float material_factor(const PhysicsBody& body, int16_t flag);
};

extern PhysicsWorld physics_world;
