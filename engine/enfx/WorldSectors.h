// The physics world's sector table: world sectors registered as slots of
// the navigation-mesh slot form (their two meshes, offset and world box),
// bound to the world's body list. It tells whether ground lies under a
// point and whether an actor's spot is free of the other bodies' actors.
#pragma once

#include "en/services/PathServices.h"
#include "en3d/Math3D.h"

#include <cstdint>

class Actor;
class PhysicsBodyList;

class WorldSectors
{
public:
    static constexpr int32_t capacity = navmesh_slot_capacity;
    // Ground this little above a point still counts as under it.
    static constexpr float ground_allowance = 20.0f;

    PhysicsBodyList* bodies = nullptr;
    NavMeshSlot slots[capacity] = {};
    int32_t count = 0; // slots in use, from the first

    // Binds the body list and empties the table.
    void init(PhysicsBodyList* list);
    void clear() { count = 0; }
    // Nothing when the pair is registered already; a full table refuses.
    void add(NavMesh* first, NavMesh* second, int32_t x_offset, int32_t y_offset, const Box3& box);
    // The last slot of the pair goes; later slots move down.
    void remove(NavMesh* first, NavMesh* second);
    // Ground under (x, y, z), or at most ground_allowance above it, in the
    // first slot whose box holds the point.
    bool find(float x, float y, float z, int16_t level) const;
    // Ground under the actor and no other body's actor touching it.
    bool spot_free(const Actor& actor, int16_t level) const;
    // The same with the slot look-up and the static overlap test.
    bool spot_free_coarse(const Actor& actor, int16_t level) const;
};
