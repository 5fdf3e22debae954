// The navigation-mesh slot table: the loaded world sectors' meshes with
// their offsets and world boxes, packed in the order they were added. It
// turns a world position into a slot, a triangle and a local position.
// The look-ups take a table and a count, so the physics world's own sector
// table of the same form is served too; the rest work on the global table.
// Game thread only.
#pragma once

#include "d3d9/D3D9Types.h"
#include "en/services/PathServices.h"

#include <cstdint>

class NavMesh;

namespace navmesh_slots {

void construct_table();
// The resource start's and stop's hooks: both empty the table, so no slot
// outlives the meshes it names.
void init_table();
void free_table();
void clear_table();

const NavMeshSlot* table();
int32_t count();

// Appends a slot unless one holds the same two meshes; a full table
// refuses (logged). 1 when the pair is in the table afterwards.
int add(NavMesh* first, NavMesh* second, int32_t x_offset, int32_t y_offset, const float box[6]);
// The last slot with the pair goes; later slots move down.
void remove(NavMesh* first, NavMesh* second);

// The first slot whose first or second mesh is the mesh; none when absent.
const NavMeshSlot* slot_of(const NavMeshSlot* slots, int32_t count, const NavMesh* mesh);

// 1 with the slot and the triangle under or just over the world position.
int find_at(const NavMeshSlot* slots, int32_t count, float x, float y, float z, float radius,
            int16_t selector, const NavMeshSlot*& slot, int32_t& triangle, uint8_t include_blocked);
// 1 with the slot and triangle nearest to the world position.
int nearest(const NavMeshSlot* slots, int32_t count, float x, float y, float z, float radius,
            int16_t selector, const NavMeshSlot*& slot, int32_t& triangle);
// 1 with the next triangle after (slot, triangle) in the box, world or local
// to the matrix (mode 1: all corners inside, 0: any); 0 at the end.
int next_triangle_in_box(const NavMeshSlot* slots, int32_t count, const D3DVECTOR& box_min,
                         const D3DVECTOR& box_max, const D3DMATRIX* matrix, int16_t selector,
                         const NavMeshSlot*& slot, int32_t& triangle, uint8_t mode);

} // namespace navmesh_slots
