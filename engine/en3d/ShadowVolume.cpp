/*
 * Builds the volume a plane's shadow fills for one light, and tells the plane's stencil mark. The
 * build picks the triangles turned against the light direction and keeps the edges that only one
 * of them uses, the silhouette. Those triangles form the near cap, and each silhouette edge is
 * drawn out along the light into two side triangles; there is no far cap. Work lists and output
 * buffers are shared by all planes, so only one build can run at a time.
 */
#include "en3d/ShadowVolume.h"

#include "en3d/Actor.h"
#include "en3d/Frame.h"
#include "en3d/Light.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/Sys3D.h"
#include "en3d/VecMath.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cstring>
#include <vector>

int32_t Plane::get_stencil_mark() const
{
    if (frame_mode == 4 && actor) {
        // The cast keeps the sign of the actor's mark: a byte of 0xFF comes back as -1.
        return static_cast<int8_t>(actor->stencil_mark);
    }
    return static_cast<int32_t>(stencil_mark);
}

namespace {

constexpr float base_extrusion = 300.0f;
constexpr uint32_t volume_colour = 0xFF000000u;

// The two buffers live in the device object, which frees them on release;
// their capacities are kept here and count as 0 once a buffer is gone.
uint32_t volume_vertex_capacity = 0;
uint32_t volume_index_capacity = 0;

PlaneVertex1* shared_vertices(uint32_t n)
{
    // A reference, so that a new buffer is stored straight back in the device object. Growing
    // discards the old contents, which is fine as each build writes from the start.
    void*& b = sys3d.shadow_work[0];
    if (!b) {
        volume_vertex_capacity = 0;
    }
    if (volume_vertex_capacity < n) {
        if (b) {
            MEM_DEL(b);
        }
        b = MEM_GET(n * sizeof(PlaneVertex1));
        volume_vertex_capacity = n;
    }
    return static_cast<PlaneVertex1*>(b);
}

uint16_t* shared_indices(uint32_t n)
{
    void*& b = sys3d.shadow_work[1];
    if (!b) {
        volume_index_capacity = 0;
    }
    if (volume_index_capacity < n) {
        if (b) {
            MEM_DEL(b);
        }
        b = MEM_GET(n * sizeof(uint16_t));
        volume_index_capacity = n;
    }
    return static_cast<uint16_t*>(b);
}

struct Edge
{
    uint16_t p, q;
    bool operator<(const Edge& o) const { return p != o.p ? p < o.p : q < o.q; }
    bool operator==(const Edge& o) const { return p == o.p && q == o.q; }
};

// Sorted by first, then second vertex; grows as the plane needs.
std::vector<Edge> edges;
// Numbers below the vertex count mean the plane's vertices, and those from it up their extruded
// copies.
std::vector<uint32_t> work_indices;
std::vector<uint16_t> remap;

bool erase_edge(const Edge& e)
{
    auto it = std::lower_bound(edges.begin(), edges.end(), e);
    if (it != edges.end() && *it == e) {
        edges.erase(it);
        return true;
    }
    return false;
}

// An edge met from its neighbouring triangle cancels; an open one stays.
void toggle_edge(uint16_t p, uint16_t q)
{
    // Neighbours with the same winding run along a shared edge in opposite directions. A triangle
    // passing 3 to 7 stores (7, 3), and its neighbour passing 7 to 3 finds and removes it. Storing
    // the edge reversed also makes the side faces wind consistently with the cap.
    if (erase_edge(Edge{p, q}) || erase_edge(Edge{q, p})) {
        return;
    }
    const Edge e{q, p};
    edges.insert(std::lower_bound(edges.begin(), edges.end(), e), e);
}

const D3DVECTOR& position_of(const uint8_t* base, int32_t stride, uint32_t i)
{
    return *reinterpret_cast<const D3DVECTOR*>(base + static_cast<size_t>(i) * stride);
}

D3DVECTOR light_direction(const Light& light)
{
    D3DVECTOR l;
    if (light.frame) {
        light.frame->update(true);
        matrix_get_at(l, light.frame->world);
    } else {
        D3DMATRIX m;
        matrix_orbit_view(m, light.heading, light.pitch, 0.0f, light.distance);
        matrix_get_at(l, m);
    }
    return l;
}

} // namespace

// The result points into the shared buffers, so it holds only until the next build for any plane.
// Input that gives no volume returns one with just the matrix set.
ShadowVolume Plane::build_shadow_volume(const Light& light, float extra_length)
{
    ShadowVolume out;
    out.matrix = matrix_identity();
    if (vertex_format != 1 && vertex_format != 2 && vertex_format != 5) {
        return out;
    }
    // A shared clone reads its source's geometry for the time of the build.
    const Plane& g = geometry();
    const int32_t n = g.vertex_count;
    const int32_t t = g.primitive_count;
    if (n < 3 && !(shares_source && source)) {
        return out;
    }
    // Extruded copies are numbered n and up in 16-bit indices.
    if (n <= 0 || n > 0x8000 || t <= 0 || !g.indices) {
        return out;
    }
    int32_t stride = 0;
    const auto* base = static_cast<const uint8_t*>(get_vertex(&stride));
    if (!base) {
        return out;
    }

    D3DVECTOR l = light_direction(light);
    const bool has_frame = frames && frame_count > 0;
    if ((light.type == Light::type_spot || light.type == Light::type_point) && has_frame) {
        frames[0].update(true);
        D3DVECTOR at;
        matrix_get_pos(at, frames[0].world);
        // One direction from the light to the plane's origin serves all vertices, so the volume is
        // extruded in parallel and does not fan out.
        vector_subtract(l, at, light.position);
        vecmath::vector_normalize(l);
    }
    if (has_frame && !world_space) {
        frames[0].update(true);
        out.matrix = frames[0].world;
        D3DMATRIX inverse;
        if (vecmath::matrix_inverse(inverse, out.matrix)) {
            // The volume is built in plane space. The direction is not normalised again, because
            // out.matrix then restores its world length and the extrusion stays in world units.
            vecmath::vector_transform(l, inverse);
        }
    }
    const float extrusion = base_extrusion + extra_length;

    PlaneVertex1* vb = shared_vertices(static_cast<uint32_t>(2 * n));
    // The worst case is a triangle with three open edges: 3 cap indices and 3 * 6 for the sides
    // make 21.
    uint16_t* ib = shared_indices(static_cast<uint32_t>(t) * 21);
    edges.clear();
    work_indices.clear();

    // Maps each vertex to the first one at the same position, so that edges match across seams
    // where vertices are doubled. If vertex 5 lies on vertex 2, its entry is 2. The search is
    // quadratic, so the table is kept for later builds and must go on matching the vertices.
    if (!shadow_data) {
        shadow_data = static_cast<uint16_t*>(MEM_GET(static_cast<uint32_t>(n) * sizeof(uint16_t)));
        for (int32_t i = 0; i < n; ++i) {
            const D3DVECTOR& pi = position_of(base, stride, static_cast<uint32_t>(i));
            int32_t j = 0;
            while (j < i) {
                const D3DVECTOR& pj = position_of(base, stride, static_cast<uint32_t>(j));
                if (pj.x == pi.x && pj.y == pi.y && pj.z == pi.z) {
                    break;
                }
                ++j;
            }
            shadow_data[i] = static_cast<uint16_t>(j);
        }
    }
    const uint16_t* weld = shadow_data;

    const bool lights_volume =
        light.type == Light::type_directional || light.type == Light::type_point;
    int32_t caps = 0;
    for (int32_t k = 0; lights_volume && k < t; ++k) {
        const PlanePrimitive& tri = g.indices[k];
        // Lines and corrupt corners take no part.
        if (tri.a >= n || tri.b >= n || tri.c >= n) {
            continue;
        }
        const uint16_t a = weld[tri.a], b = weld[tri.b], c = weld[tri.c];
        // Welding can collapse a triangle to a line, whose edges would upset the silhouette.
        if (a == b || b == c || a == c) {
            continue;
        }
        const D3DVECTOR& pa = position_of(base, stride, a);
        const D3DVECTOR& pb = position_of(base, stride, b);
        const D3DVECTOR& pc = position_of(base, stride, c);
        D3DVECTOR e1, e2, normal;
        vector_subtract(e1, pb, pa);
        vector_subtract(e2, pc, pb);
        vecmath::cross_product(normal, e1, e2);
        if (!(vecmath::dot_product(normal, l) < 1e-7f)) {
            continue;
        }
        toggle_edge(a, b);
        toggle_edge(b, c);
        toggle_edge(c, a);
        work_indices.push_back(a);
        work_indices.push_back(b);
        work_indices.push_back(c);
        ++caps;
    }
    // Nothing is turned against the light, or the chosen triangles close on themselves.
    if (edges.empty()) {
        return out;
    }
    int32_t triangles = caps;
    const uint32_t un = static_cast<uint32_t>(n);
    for (const Edge& e : edges) {
        const uint32_t u = e.p, v = e.q;
        // With 100 vertices, edge (7, 3) gives the triangles 7, 3, 107 and 3, 103, 107.
        work_indices.insert(work_indices.end(), {u, v, u + un, v, v + un, u + un});
        triangles += 2;
    }

    D3DVECTOR d;
    vector_scale(d, l, extrusion);
    remap.assign(2 * un, Plane::no_vertex);
    uint16_t next = 0;
    for (size_t k = 0; k < work_indices.size(); ++k) {
        const uint32_t w = work_indices[k];
        // Each vertex is written once, at its first use, and later uses take the same number. The
        // output therefore holds only the vertices the volume needs, numbered from 0 without gaps.
        if (remap[w] == Plane::no_vertex) {
            remap[w] = next;
            PlaneVertex1& o = vb[next];
            if (w < un) {
                o.pos = position_of(base, stride, w);
            } else {
                vector_add(o.pos, position_of(base, stride, w - un), d);
            }
            o.color = volume_colour;
            ++next;
        }
        ib[k] = remap[w];
    }
    out.vertices = vb;
    out.vertex_count = next;
    out.indices = ib;
    out.triangle_count = triangles;
    return out;
}
