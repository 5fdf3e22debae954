#include "enpath/NavMeshSlot.h"

#include "enpath/NavMesh.h"

namespace navmesh_slots {

void construct_table() {}
void init_table() {}
void free_table() {}
void clear_table() {}

const NavMeshSlot* table()
{
    return nullptr;
}

int32_t count()
{
    return 0;
}

int add(NavMesh*, NavMesh*, int32_t, int32_t, const float*)
{
    return 0;
}

void remove(NavMesh*, NavMesh*) {}

const NavMeshSlot* slot_of(const NavMeshSlot*, int32_t, const NavMesh*)
{
    return nullptr;
}

int find_at(const NavMeshSlot*, int32_t, float, float, float, float, int16_t,
            const NavMeshSlot*& slot, int32_t& triangle, uint8_t)
{
    slot = nullptr;
    triangle = 0;
    return 0;
}

int nearest(const NavMeshSlot*, int32_t, float, float, float, float, int16_t,
            const NavMeshSlot*& slot, int32_t& triangle)
{
    slot = nullptr;
    triangle = 0;
    return 0;
}

int next_triangle_in_box(const NavMeshSlot*, int32_t, const D3DVECTOR&, const D3DVECTOR&,
                         const D3DMATRIX*, int16_t, const NavMeshSlot*&, int32_t&, uint8_t)
{
    return 0;
}

} // namespace navmesh_slots

int NavMesh::locate_nearest(const NavMeshSlot*, int32_t, NavMesh*&, int32_t&, int16_t,
                            const D3DVECTOR&, const D3DVECTOR&, float)
{
    return 0;
}

void NavMesh::locate(const NavMeshSlot*, int32_t, D3DVECTOR& normal, float& height, NavMesh*& mesh,
                     int32_t& number, int16_t, const D3DVECTOR&, const D3DVECTOR&, float, uint8_t)
{
    normal = {0.0f, 0.0f, 1.0f};
    height = 0.0f;
    mesh = nullptr;
    number = 0;
}
