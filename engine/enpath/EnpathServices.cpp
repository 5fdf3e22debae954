/*
 * Answers the path services' calls by passing them on to the global slot table or to a navigation
 * mesh. Slot calls work on the array and count the caller gives, which may be the global table or
 * another one of the same form. Calls on a single mesh first test for a null mesh and then give a
 * fixed neutral answer, so callers need not test for it themselves. The class holds no state of
 * its own.
 */
#include "enpath/EnpathServices.h"

#include "enpath/NavMesh.h"
#include "enpath/NavMeshSlot.h"

// The one shared instance, declared in the header for other code to use.
EnpathServices enpath_services;

void EnpathServices::navmesh_init_table()
{
    navmesh_slots::init_table();
}

void EnpathServices::navmesh_free_table()
{
    navmesh_slots::free_table();
}

const NavMeshSlot* EnpathServices::navmesh_slots()
{
    // Before a :: the language looks up only namespaces and types, so this reaches the namespace
    // although the member function has the same name.
    return navmesh_slots::table();
}

int32_t EnpathServices::navmesh_slot_count()
{
    return navmesh_slots::count();
}

int EnpathServices::navmesh_slot_find_at(const NavMeshSlot* slots, int32_t count, float x, float y,
                                         float z, float radius, int16_t level,
                                         const NavMeshSlot*& slot, int32_t& triangle,
                                         uint8_t include_blocked)
{
    return navmesh_slots::find_at(slots, count, x, y, z, radius, level, slot, triangle,
                                  include_blocked);
}

// The last parameter is left unnamed because its value is dropped; mode is the one passed on.
int EnpathServices::navmesh_slot_next_triangle_in_box(const NavMeshSlot* slots, int32_t count,
                                                      const D3DVECTOR& box_min,
                                                      const D3DVECTOR& box_max,
                                                      const D3DMATRIX* matrix, int16_t level,
                                                      const NavMeshSlot*& slot, int32_t& triangle,
                                                      uint8_t mode, uint8_t)
{
    return navmesh_slots::next_triangle_in_box(slots, count, box_min, box_max, matrix, level, slot,
                                               triangle, mode);
}

void EnpathServices::navmesh_locate(const NavMeshSlot* slots, int32_t count, D3DVECTOR& normal,
                                    float& height, NavMesh*& mesh, int32_t& triangle, int16_t level,
                                    const D3DVECTOR& from, const D3DVECTOR& to, float radius,
                                    uint8_t fresh)
{
    NavMesh::locate(slots, count, normal, height, mesh, triangle, level, from, to, radius, fresh);
}

int16_t EnpathServices::navmesh_locate_nearest(const NavMeshSlot* slots, int32_t count,
                                               NavMesh*& mesh, int32_t& triangle, int16_t level,
                                               const D3DVECTOR& from, const D3DVECTOR& to,
                                               float radius)
{
    // The interface returns 16 bits, so the result is narrowed here.
    return static_cast<int16_t>(
        NavMesh::locate_nearest(slots, count, mesh, triangle, level, from, to, radius));
}

float EnpathServices::navmesh_height_at(NavMesh* mesh, int32_t triangle, float x, float y)
{
    // A null mesh gives 0, which a caller cannot tell from ground at height 0.
    return mesh ? mesh->height_at(triangle, x, y) : 0.0f;
}

int EnpathServices::navmesh_normal_at(NavMesh* mesh, int32_t triangle, D3DVECTOR& normal, int32_t x,
                                      int32_t y)
{
    const NavTriangle* t = mesh ? mesh->triangle(triangle) : nullptr;
    if (!t) {
        // With no mesh or no such triangle the normal points straight up, so the caller still gets
        // a unit vector; the 0 returned tells the case apart.
        normal = {0.0f, 0.0f, 1.0f};
        return 0;
    }
    return mesh->normal_at(t, normal, x, y);
}

int32_t EnpathServices::navmesh_triangle_at(NavMesh* mesh, float x, float y, float radius)
{
    return mesh ? mesh->triangle_at(x, y, radius) : 0;
}

int EnpathServices::navmesh_segment_exit(NavMesh* mesh, int32_t& neighbour, int32_t& exit_x,
                                         int32_t& exit_y, int32_t triangle, int32_t x0, int32_t y0,
                                         int32_t x1, int32_t y1)
{
    if (!mesh) {
        // Without a mesh, exit_x and exit_y keep what the caller had in them; only neighbour is
        // set.
        neighbour = 0;
        return 2;
    }
    return mesh->segment_exit(neighbour, exit_x, exit_y, triangle, x0, y0, x1, y1);
}

void EnpathServices::navmesh_label_regions(NavMesh* mesh)
{
    if (mesh)
        mesh->label_regions();
}

void EnpathServices::navmesh_find_triangle_near(NavMesh* mesh, float x, float y, float z,
                                                float radius, int32_t& above, float& above_height,
                                                int32_t& below, float& below_height,
                                                uint8_t include_blocked)
{
    // Cleared before the mesh is asked, so a null mesh leaves zeros and not values from an earlier
    // call.
    above = below = 0;
    above_height = below_height = 0.0f;
    if (mesh)
        mesh->find_triangle_near(x, y, z, radius, above, above_height, below, below_height,
                                 include_blocked);
}

int32_t EnpathServices::navmesh_block_state(NavMesh* mesh, int32_t triangle)
{
    const NavTriangle* t = mesh ? mesh->triangle(triangle) : nullptr;
    // 0 stands for a missing mesh or triangle as well as for a stored state of 0.
    return t ? t->block_state : 0;
}

void EnpathServices::navmesh_set_block_state(NavMesh* mesh, int32_t triangle, int32_t state)
{
    NavTriangle* t = mesh ? mesh->triangle(triangle) : nullptr;
    // A missing mesh or triangle makes this do nothing, and the caller is not told. A state that
    // is stored is what navmesh_block_state() reads back.
    if (t)
        t->block_state = state;
}
