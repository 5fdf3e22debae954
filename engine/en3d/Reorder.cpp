#include "en3d/Reorder.h"

Reorder::Reorder() = default;

Reorder::~Reorder()
{
    release();
}

int Reorder::acquire_pools()
{
    return 0;
}

void Reorder::release() {}

void Reorder::begin_frame() {}

void Reorder::end_frame() {}

int32_t Reorder::find_or_add_light(int32_t hint, const Light&)
{
    return hint;
}

int32_t Reorder::find_or_add_light_set(int32_t hint, const SceneSector&)
{
    return hint;
}

int32_t Reorder::find_or_add_material(int32_t hint, const PlaneMaterial&)
{
    return hint;
}

void Reorder::select_list(int) {}

void Reorder::find_or_add_batch(int) {}

void Reorder::add_vertex_range(const void*, int32_t, int32_t, int32_t, int32_t, Frame*, int32_t) {}

void Reorder::add_buffer_range(IDirect3DVertexBuffer9*, int32_t, int32_t, int32_t, int32_t, Frame*,
                               int32_t)
{}

void Reorder::add_triangle_range(const void*, int32_t, int32_t, int32_t, const uint16_t*, int32_t,
                                 int32_t, int32_t, Frame*, int32_t)
{}

void Reorder::add_indexed_range(IDirect3DVertexBuffer9*, int32_t, int32_t, int32_t,
                                IDirect3DIndexBuffer9*, int32_t, int32_t, int32_t, Frame*, int32_t)
{}

void Reorder::flush(Scene*, Camera*, int) {}

const Reorder::Batch* Reorder::current_batch() const
{
    return nullptr;
}

int Reorder::pool_users()
{
    return 0;
}

int Reorder::pooled_plain_ranges()
{
    return 0;
}

int Reorder::pooled_indexed_ranges()
{
    return 0;
}
