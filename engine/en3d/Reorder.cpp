#include "en3d/Reorder.h"

void Reorder::select_list(int) {}

int32_t Reorder::find_or_add_material(int32_t handle, const PlaneMaterial&)
{
    return handle;
}

void Reorder::find_or_add_batch(int) {}

void Reorder::add_indexed_range(IDirect3DVertexBuffer9*, int32_t, int32_t, int32_t,
                                IDirect3DIndexBuffer9*, int32_t, int32_t, int32_t, Frame*, int32_t)
{}

void Reorder::add_triangle_range(const void*, int32_t, int32_t, int32_t, const uint16_t*, int32_t,
                                 int32_t, int32_t, Frame*, int32_t)
{}

void Reorder::add_vertex_range(const void*, int32_t, int32_t, int32_t, int32_t, Frame*, int32_t) {}
