// What the shell and the physics world ask of path finding: the
// navigation-mesh slot table's start and stop, and the look-ups on the
// navigation meshes through which bodies find and mark their ground.
// Meshes are opaque; the slot record is shared, because the physics world's
// sector table keeps slots of the same form and hands them to the slot
// look-ups. Positions are world units; "mesh coordinates" are world x and y
// minus the slot's offsets. A level selects one of a slot's two meshes.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false): an empty slot table, so there is no ground.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class NavMesh;

// The slot table holds at most this many slots.
constexpr int32_t navmesh_slot_capacity = 200;

// One world sector's meshes, their offset and world box.
struct NavMeshSlot
{
    NavMesh* first;
    NavMesh* second;
    int32_t x_offset, y_offset;
    float x_offset_f, y_offset_f, z_offset_f; // the same offsets as floats; z 0
    D3DVECTOR box_min, box_max;

    // Holds the meshes of a sector placed at (x, y) with its world box.
    void place(NavMesh* first_mesh, NavMesh* second_mesh, int32_t x, int32_t y,
               const D3DVECTOR& min, const D3DVECTOR& max)
    {
        first = first_mesh;
        second = second_mesh;
        x_offset = x;
        y_offset = y;
        x_offset_f = static_cast<float>(x);
        y_offset_f = static_cast<float>(y);
        z_offset_f = 0.0f;
        box_min = min;
        box_max = max;
    }

    // A non-zero level takes the first mesh (the second when there is no
    // first); level 0 the second (the first when there is no second).
    NavMesh* mesh(int16_t level) const
    {
        if (level != 0) {
            return first ? first : second;
        }
        return second ? second : first;
    }
};

// A triangle's block state that the meshes treat as blocked.
constexpr int32_t navmesh_blocked = 1;

class PathServices
{
public:
    virtual ~PathServices() = default;

    virtual void navmesh_init_table() = 0;
    virtual void navmesh_free_table() = 0;

    // The global slot table (none when empty) and its slot count.
    virtual const NavMeshSlot* navmesh_slots() = 0;
    virtual int32_t navmesh_slot_count() = 0;
    // 1 with the slot holding (x, y) and its triangle under (or just over) z; 0: none, 0.
    virtual int navmesh_slot_find_at(const NavMeshSlot* slots, int32_t count, float x, float y,
                                     float z, float radius, int16_t level, const NavMeshSlot*& slot,
                                     int32_t& triangle, uint8_t include_blocked) = 0;
    // 1 with the next triangle after (slot, triangle) in the box (mode 1: all corners); 0: none.
    virtual int navmesh_slot_next_triangle_in_box(const NavMeshSlot* slots, int32_t count,
                                                  const D3DVECTOR& box_min,
                                                  const D3DVECTOR& box_max, const D3DMATRIX* matrix,
                                                  int16_t level, const NavMeshSlot*& slot,
                                                  int32_t& triangle, uint8_t mode,
                                                  uint8_t option) = 0;
    // Height and normal at `to`, searching first when fresh or unknown; none: 0 and (0, 0, 1).
    virtual void navmesh_locate(const NavMeshSlot* slots, int32_t count, D3DVECTOR& normal,
                                float& height, NavMesh*& mesh, int32_t& triangle, int16_t level,
                                const D3DVECTOR& from, const D3DVECTOR& to, float radius,
                                uint8_t fresh) = 0;
    // Non-zero with the mesh and triangle under `to` when a mover can get there; 0 keeps them.
    virtual int16_t navmesh_locate_nearest(const NavMeshSlot* slots, int32_t count, NavMesh*& mesh,
                                           int32_t& triangle, int16_t level, const D3DVECTOR& from,
                                           const D3DVECTOR& to, float radius) = 0;
    // The surface height of a triangle at (x, y) in mesh coordinates.
    virtual float navmesh_height_at(NavMesh* mesh, int32_t triangle, float x, float y) = 0;
    // The triangle's unit normal at (x, y) in mesh coordinates; 1.
    virtual int navmesh_normal_at(NavMesh* mesh, int32_t triangle, D3DVECTOR& normal, int32_t x,
                                  int32_t y) = 0;
    // The first open triangle holding (x, y) within the radius; 0 when none.
    virtual int32_t navmesh_triangle_at(NavMesh* mesh, float x, float y, float radius) = 0;
    // 0: the move stays inside; 1: exit point and neighbour (0 at a border); 2: it misses.
    virtual int navmesh_segment_exit(NavMesh* mesh, int32_t& neighbour, int32_t& exit_x,
                                     int32_t& exit_y, int32_t triangle, int32_t x0, int32_t y0,
                                     int32_t x1, int32_t y1) = 0;
    // Numbers the connected regions of the open triangles again.
    virtual void navmesh_label_regions(NavMesh* mesh) = 0;
    // Of the triangles holding (x, y): the lowest above z and the highest at or below it.
    virtual void navmesh_find_triangle_near(NavMesh* mesh, float x, float y, float z, float radius,
                                            int32_t& above, float& above_height, int32_t& below,
                                            float& below_height, uint8_t include_blocked) = 0;
    // A triangle's block state (navmesh_blocked = not walkable); 0 for none.
    virtual int32_t navmesh_block_state(NavMesh* mesh, int32_t triangle) = 0;
    // Writes a triangle's block state; the caller relabels the regions.
    virtual void navmesh_set_block_state(NavMesh* mesh, int32_t triangle, int32_t state) = 0;
};

// The installed one; the null one by default.
PathServices& path_services();
// nullptr puts the null one back.
void install_path_services(PathServices* services);
