/*
 * Tells whether a point or an actor's position has walkable ground, and whether an actor there is
 * clear of the others. Placed navigation meshes sit in a fixed array in the order they were added;
 * a query picks a slot by its box and asks the path services for triangles near the point. Bodies
 * come from a borrowed list handed to init, and without one the ground alone decides.
 */
#include "enfx/WorldSectors.h"

#include "en3d/Actor.h"
#include "enfx/ActorCollision.h"
#include "enfx/PhysicsBody.h"

#include <algorithm>

namespace {

Box3 slot_box(const NavMeshSlot& s)
{
    return {s.box_min, s.box_max};
}

// Cuts toward zero: 3.7 becomes 3 and -3.7 becomes -3.
D3DVECTOR truncated(const D3DVECTOR& p)
{
    return {static_cast<float>(static_cast<int32_t>(p.x)),
            static_cast<float>(static_cast<int32_t>(p.y)),
            static_cast<float>(static_cast<int32_t>(p.z))};
}

// The triangles of the slot's mesh at the point: the highest at or below it
// and the lowest above it.
void triangles_near(const NavMeshSlot& s, int16_t level, const D3DVECTOR& p, int32_t& above,
                    float& above_height, int32_t& below)
{
    above = below = 0;
    above_height = 0.0f;
    NavMesh* mesh = s.mesh(level);
    if (!mesh) {
        return;
    }
    float below_height = 0.0f;
    // The search runs in the mesh's own coordinates, so the slot's offset is taken off x and y; z
    // is used as it is.
    path_services().navmesh_find_triangle_near(mesh, p.x - static_cast<float>(s.x_offset),
                                               p.y - static_cast<float>(s.y_offset), p.z, 0.0f,
                                               above, above_height, below, below_height, 0);
}

} // namespace

void WorldSectors::init(PhysicsBodyList* list)
{
    bodies = list;
    count = 0;
}

void WorldSectors::add(NavMesh* first, NavMesh* second, int32_t x_offset, int32_t y_offset,
                       const Box3& box)
{
    for (int32_t i = 0; i < count; ++i) {
        // A pair of meshes is held once: adding it again changes nothing, even with another offset
        // or box. A full array ignores the addition.
        if (slots[i].first == first && slots[i].second == second) {
            return;
        }
    }
    if (count >= capacity) {
        return;
    }
    slots[count++].place(first, second, x_offset, y_offset, box.min, box.max);
}

void WorldSectors::remove(NavMesh* first, NavMesh* second)
{
    for (int32_t i = count - 1; i >= 0; --i) {
        if (slots[i].first == first && slots[i].second == second) {
            // Closing the gap by shifting keeps the order of the slots, on which find depends.
            std::copy(slots + i + 1, slots + count, slots + i);
            --count;
            return;
        }
    }
}

bool WorldSectors::find(float x, float y, float z, int16_t level) const
{
    const D3DVECTOR p{x, y, z};
    for (int32_t i = 0; i < count; ++i) {
        if (!box_contains(slot_box(slots[i]), p)) {
            continue;
        }
        int32_t above = 0, below = 0;
        float above_height = 0.0f;
        // The triangles are searched at the cut point, but the box test and the height allowance
        // use the exact one.
        triangles_near(slots[i], level, truncated(p), above, above_height, below);
        // Later slots are not tried: the first box that holds the point decides.
        return below != 0 || (above != 0 && above_height - z < ground_allowance);
    }
    return false;
}

bool WorldSectors::spot_free(const Actor& actor, int16_t level) const
{
    D3DVECTOR p;
    actor.get_position(p);
    p = truncated(p);
    bool ground = false;
    for (int32_t i = 0; i < count && !ground; ++i) {
        if (!box_contains(slot_box(slots[i]), p)) {
            continue;
        }
        int32_t above = 0, below = 0;
        float above_height = 0.0f;
        triangles_near(slots[i], level, p, above, above_height, below);
        // Only a triangle at or below the point counts here, unlike in find, but later slots are
        // tried until one has such ground.
        ground = below != 0;
    }
    if (!ground) {
        return false;
    }
    if (!bodies) {
        return true;
    }
    const D3DVECTOR still{0.0f, 0.0f, 0.0f};
    for (int32_t i = bodies->count(); i >= 1; --i) {
        const PhysicsBody* b = bodies->get(i);
        if (!b || !b->actor || b->actor == &actor) {
            continue;
        }
        float t = 0.0f;
        // Both movements are zero, so the sweep concerns the present positions only.
        if (actor_pair_sweep(t, actor, still, *b->actor, still)) {
            return false;
        }
    }
    return true;
}

// Differs from spot_free in leaving the slot search to the path services, skipping bodies with
// index 0 and testing overlap instead of a sweep.
bool WorldSectors::spot_free_coarse(const Actor& actor, int16_t level) const
{
    D3DVECTOR p;
    actor.get_position(p);
    p = truncated(p);
    const NavMeshSlot* slot = nullptr;
    int32_t triangle = 0;
    if (!path_services().navmesh_slot_find_at(slots, count, p.x, p.y, p.z, 0.0f, level, slot,
                                              triangle, 0) ||
        !slot || !triangle) {
        return false;
    }
    if (!bodies) {
        return true;
    }
    for (int32_t i = bodies->count(); i >= 1; --i) {
        const PhysicsBody* b = bodies->get(i);
        if (!b || !b->actor || b->actor == &actor || b->index == 0) {
            continue;
        }
        if (actor_pair_overlap(actor, *b->actor)) {
            return false;
        }
    }
    return true;
}
