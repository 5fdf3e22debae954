/*
 * Answers path finding as an empty slot table until a supplier is installed, then passes callers
 * to the supplier's object through the same pointer. Look-ups report failure by their return value
 * or by triangle 0, and differ in whether they also reset their outputs. Installing neither
 * deletes the former object nor carries anything over from it.
 */
#include "en/services/PathServices.h"

namespace {

class NullPathServices final : public PathServices
{
public:
    void navmesh_init_table() override {}
    void navmesh_free_table() override {}

    const NavMeshSlot* navmesh_slots() override { return nullptr; }
    int32_t navmesh_slot_count() override { return 0; }
    // Clears both outputs, so a slot left from an earlier search cannot be taken for a hit.
    int navmesh_slot_find_at(const NavMeshSlot*, int32_t, float, float, float, float, int16_t,
                             const NavMeshSlot*& slot, int32_t& triangle, uint8_t) override
    {
        slot = nullptr;
        triangle = 0;
        return 0;
    }
    // Leaves slot and triangle alone; only the returned 0 ends a caller's search loop.
    int navmesh_slot_next_triangle_in_box(const NavMeshSlot*, int32_t, const D3DVECTOR&,
                                          const D3DVECTOR&, const D3DMATRIX*, int16_t,
                                          const NavMeshSlot*&, int32_t&, uint8_t, uint8_t) override
    {
        return 0;
    }
    // Has no return value, so the null mesh and triangle 0 are what tell "no ground" from real
    // ground at height 0.
    void navmesh_locate(const NavMeshSlot*, int32_t, D3DVECTOR& normal, float& height,
                        NavMesh*& mesh, int32_t& triangle, int16_t, const D3DVECTOR&,
                        const D3DVECTOR&, float, uint8_t) override
    {
        normal = {0.0f, 0.0f, 1.0f};
        height = 0.0f;
        mesh = nullptr;
        triangle = 0;
    }
    int16_t navmesh_locate_nearest(const NavMeshSlot*, int32_t, NavMesh*&, int32_t&, int16_t,
                                   const D3DVECTOR&, const D3DVECTOR&, float) override
    {
        return 0;
    }
    float navmesh_height_at(NavMesh*, int32_t, float, float) override { return 0.0f; }
    // Still writes a unit normal pointing up, so later vector arithmetic has a usable length.
    int navmesh_normal_at(NavMesh*, int32_t, D3DVECTOR& normal, int32_t, int32_t) override
    {
        normal = {0.0f, 0.0f, 1.0f};
        return 0;
    }
    int32_t navmesh_triangle_at(NavMesh*, float, float, float) override { return 0; }
    // 0 means the move stays inside the triangle, so the exit point is not written.
    int navmesh_segment_exit(NavMesh*, int32_t& neighbour, int32_t&, int32_t&, int32_t, int32_t,
                             int32_t, int32_t, int32_t) override
    {
        neighbour = 0;
        return 0;
    }
    void navmesh_label_regions(NavMesh*) override {}
    void navmesh_find_triangle_near(NavMesh*, float, float, float, float, int32_t& above,
                                    float& above_height, int32_t& below, float& below_height,
                                    uint8_t) override
    {
        above = below = 0;
        above_height = below_height = 0.0f;
    }
    // 0 differs from navmesh_blocked (1), and stays 0 after navmesh_set_block_state(), which
    // stores nothing.
    int32_t navmesh_block_state(NavMesh*, int32_t) override { return 0; }
    void navmesh_set_block_state(NavMesh*, int32_t, int32_t) override {}
};

NullPathServices null_services;
PathServices* installed = &null_services;

} // namespace

PathServices& path_services()
{
    return *installed;
}

void install_path_services(PathServices* services)
{
    installed = services ? services : &null_services;
}
