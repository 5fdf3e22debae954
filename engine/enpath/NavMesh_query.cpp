// Triangle queries on one mesh: the triangle tree, point and clearance
// tests, nearest triangles and where segments leave a triangle.
#include "enpath/NavMesh.h"

#include "enpath/NavMeshSlot.h"
#include "ilib/Dynarr.h"

bool NavTriangle::contains(float, float, float, uint8_t) const
{
    return false;
}

bool NavTriangle::clearance_ok(float, float, int32_t, float)
{
    return false;
}

float NavTriangle::edge_distance_sq(float, float) const
{
    return 1e10f;
}

int NavTriangle::clearance_wall(float, float, float, float, FloatVec2&, FloatVec2&, float, uint8_t)
{
    return 0;
}

int NavTriangle::clearance_wall_step(float, float, float, float, FloatVec2&, FloatVec2&, int32_t,
                                     float)
{
    return 0;
}

void NavTreeNode::collect_in_box(const int32_t*, const int32_t*, Dynarr&) const {}

void NavTreeNode::collect_in_box_3d(const int32_t*, const int32_t*, Dynarr&) const {}

void NavTreeNode::nearest(IntVec2, int32_t&, NavTriangle*&) const {}

void NavMesh::build_tree() {}

NavTreeNode* NavMesh::tree_root() const
{
    return nullptr;
}

bool NavMesh::collect_candidates(float, float)
{
    return false;
}

int32_t NavMesh::triangle_at(float, float, float)
{
    return 0;
}

int32_t NavMesh::triangle_at_height(float, float, float, float)
{
    return 0;
}

void NavMesh::find_triangle_near(float, float, float, float, int32_t& above, float& above_height,
                                 int32_t& below, float& below_height, uint8_t)
{
    above = below = 0;
    above_height = below_height = 0.0f;
}

int32_t NavMesh::nearest_triangle(int32_t, int32_t)
{
    return 0;
}

int32_t NavMesh::nearest_triangle_within(int32_t, int32_t, int32_t)
{
    return 0;
}

int NavMesh::segment_exit(int32_t& neighbour, int32_t&, int32_t&, int32_t, int32_t, int32_t,
                          int32_t, int32_t) const
{
    neighbour = 0;
    return 0;
}

int NavMesh::segment_exit_3d(int32_t& neighbour, D3DVECTOR&, int32_t, const D3DVECTOR&,
                             const D3DVECTOR&) const
{
    neighbour = 0;
    return 0;
}

int NavMesh::walk_probe(float, float, float, float&, float&, float&, float, int32_t)
{
    return 0;
}

int NavMesh::find_at_depth(int32_t&, int32_t, float, float, float, int32_t, int32_t)
{
    return 0;
}

void NavMesh::nearest_within_depth(int32_t&, int32_t, float, float, int32_t, int32_t, float&) {}
