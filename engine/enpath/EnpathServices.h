// Path finding's side of the path services: the slot table's hooks and the
// mesh look-ups the physics world makes, answered by the real meshes and
// the global slot table.
#pragma once

#include "en/services/PathServices.h"

// Slot calls take the table as an argument, so a caller can ask about its own slots as well as the
// global ones. Results come back through the reference parameters, and pointers to slots and
// meshes are handed over without ownership.
class EnpathServices : public PathServices
{
public:
    void navmesh_init_table() override;
    void navmesh_free_table() override;

    // Goes together with navmesh_slot_count(); pass the two on as the slots and count of the calls
    // below.
    const NavMeshSlot* navmesh_slots() override;
    int32_t navmesh_slot_count() override;
    // On return, slot and triangle name the place together, since a triangle number means
    // something only within its mesh.
    int navmesh_slot_find_at(const NavMeshSlot* slots, int32_t count, float x, float y, float z,
                             float radius, int16_t level, const NavMeshSlot*& slot,
                             int32_t& triangle, uint8_t include_blocked) override;
    // The option changes nothing in the walk.
    int navmesh_slot_next_triangle_in_box(const NavMeshSlot* slots, int32_t count,
                                          const D3DVECTOR& box_min, const D3DVECTOR& box_max,
                                          const D3DMATRIX* matrix, int16_t level,
                                          const NavMeshSlot*& slot, int32_t& triangle, uint8_t mode,
                                          uint8_t option) override;
    void navmesh_locate(const NavMeshSlot* slots, int32_t count, D3DVECTOR& normal, float& height,
                        NavMesh*& mesh, int32_t& triangle, int16_t level, const D3DVECTOR& from,
                        const D3DVECTOR& to, float radius, uint8_t fresh) override;
    int16_t navmesh_locate_nearest(const NavMeshSlot* slots, int32_t count, NavMesh*& mesh,
                                   int32_t& triangle, int16_t level, const D3DVECTOR& from,
                                   const D3DVECTOR& to, float radius) override;
    // Gives 0 for a null mesh.
    float navmesh_height_at(NavMesh* mesh, int32_t triangle, float x, float y) override;
    // Gives the upward normal and returns 0 when the mesh or the triangle is missing.
    int navmesh_normal_at(NavMesh* mesh, int32_t triangle, D3DVECTOR& normal, int32_t x,
                          int32_t y) override;
    int32_t navmesh_triangle_at(NavMesh* mesh, float x, float y, float radius) override;
    // Returns 2 with neighbour 0 for a null mesh, leaving the exit point unset.
    int navmesh_segment_exit(NavMesh* mesh, int32_t& neighbour, int32_t& exit_x, int32_t& exit_y,
                             int32_t triangle, int32_t x0, int32_t y0, int32_t x1,
                             int32_t y1) override;
    void navmesh_label_regions(NavMesh* mesh) override;
    // The four results are zeroed first, so a null mesh reads as nothing above or below.
    void navmesh_find_triangle_near(NavMesh* mesh, float x, float y, float z, float radius,
                                    int32_t& above, float& above_height, int32_t& below,
                                    float& below_height, uint8_t include_blocked) override;
    int32_t navmesh_block_state(NavMesh* mesh, int32_t triangle) override;
    // Does nothing when the mesh or the triangle is missing.
    void navmesh_set_block_state(NavMesh* mesh, int32_t triangle, int32_t state) override;
};

extern EnpathServices enpath_services;
