// Plane hit test: the triangle of a plane that a segment meets first. The
// segment is moved into the plane's own space rather than every vertex into
// the world; t is the same in both.
#include "en3d/Plane.h"

#include "en3d/Math3D.h"
#include "en3d/VecMath.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool is_identity(const D3DMATRIX& m)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (m.m[r][c] != (r == c ? 1.0f : 0.0f)) {
                return false;
            }
        }
    }
    return true;
}

// One influence of a skinned vertex in world space, times its weight. A
// bone register past the plane's frames leaves the point as it is.
D3DVECTOR& add_influence(D3DVECTOR& sum, const D3DVECTOR& local, uint16_t reg, float weight,
                         const Frame* frames, int frame_count)
{
    D3DVECTOR p = local;
    const int bone = reg / 3;
    if (frames && bone < frame_count) {
        vecmath::point_transform(p, frames[bone].world);
    }
    vector_scale_in_place(p, weight);
    return vector_add_to(sum, p);
}

// The box around the segment, widened by far more than the segment-triangle
// test's rounding: in the plane's axes, and across the segment on two
// perpendicular planes that hold it (which keeps a long slanted segment's
// box thin).
class SegmentBox
{
public:
    explicit SegmentBox(const Segment3& seg) : origin_(seg.start)
    {
        const float a[3] = {seg.start.x, seg.start.y, seg.start.z};
        const float b[3] = {seg.end.x, seg.end.y, seg.end.z};
        float scale = 0.0f;
        for (int k = 0; k < 3; ++k) {
            lo_[k] = std::min(a[k], b[k]);
            hi_[k] = std::max(a[k], b[k]);
            const float margin =
                1e-4f * (hi_[k] - lo_[k] + std::max(std::fabs(lo_[k]), std::fabs(hi_[k]))) + 1e-4f;
            lo_[k] -= margin;
            hi_[k] += margin;
            scale = std::max({scale, std::fabs(lo_[k]), std::fabs(hi_[k])});
        }
        const D3DVECTOR d{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        across_margin_ = 1e-4f * (length + scale) + 1e-4f;
        if (!(length > 0.0f) || !std::isfinite(length))
            return;
        const D3DVECTOR u{d.x / length, d.y / length, d.z / length};
        // Away from the axis the segment runs least along.
        const D3DVECTOR other = std::fabs(u.x) <= std::fabs(u.y) && std::fabs(u.x) <= std::fabs(u.z)
                                    ? D3DVECTOR{1.0f, 0.0f, 0.0f}
                                : std::fabs(u.y) <= std::fabs(u.z) ? D3DVECTOR{0.0f, 1.0f, 0.0f}
                                                                   : D3DVECTOR{0.0f, 0.0f, 1.0f};
        across_[0] = unit(cross(u, other));
        across_[1] = unit(cross(u, across_[0]));
        thin_ = std::isfinite(across_[0].x) && std::isfinite(across_[1].x);
    }

    // One bit for each face of the box the point lies beyond: a triangle
    // whose three corners share a bit lies wholly beside the box.
    uint16_t outside(const D3DVECTOR& p) const
    {
        auto bits =
            static_cast<uint16_t>((p.x < lo_[0]) | (p.x > hi_[0]) << 1 | (p.y < lo_[1]) << 2 |
                                  (p.y > hi_[1]) << 3 | (p.z < lo_[2]) << 4 | (p.z > hi_[2]) << 5);
        if (thin_) {
            const D3DVECTOR q{p.x - origin_.x, p.y - origin_.y, p.z - origin_.z};
            for (int k = 0; k < 2; ++k) {
                const D3DVECTOR& a = across_[k];
                const float f = a.x * q.x + a.y * q.y + a.z * q.z;
                bits |= static_cast<uint16_t>((f < -across_margin_) << (6 + 2 * k) |
                                              (f > across_margin_) << (7 + 2 * k));
            }
        }
        return bits;
    }

private:
    static D3DVECTOR cross(const D3DVECTOR& a, const D3DVECTOR& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static D3DVECTOR unit(const D3DVECTOR& v)
    {
        const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return {v.x / l, v.y / l, v.z / l};
    }

    D3DVECTOR origin_;
    float lo_[3], hi_[3];
    D3DVECTOR across_[2] = {};
    float across_margin_ = 0.0f;
    bool thin_ = false;
};

// The faces each vertex lies beyond, kept between calls.
thread_local std::vector<uint16_t> vertex_sides;

// The 1-based number of the triangle of g's primitives that the segment
// meets first (0 none), its corners read through corner from n points, with
// its parameter in t.
template <class Corner>
int first_triangle_hit(const Plane& g, uint32_t n, const Corner& corner, const Segment3& seg,
                       uint8_t two_sided, float& t)
{
    // A triangle wholly beside the segment's box cannot be met: the corners
    // are placed against the box once each, and most of a large mesh is
    // passed over on their bits alone.
    const SegmentBox box{seg};
    vertex_sides.resize(n);
    for (uint32_t k = 0; k < n; ++k) {
        vertex_sides[k] = box.outside(corner(k));
    }
    const uint16_t* sides = vertex_sides.data();
    int best = -1;
    float best_t = 0.0f;
    for (int32_t i = 0; i < g.primitive_count; ++i) {
        const PlanePrimitive& pr = g.indices[i];
        if (pr.c == Plane::no_vertex) {
            continue; // a line or a point
        }
        // A corner outside the vertex array would be read past its end.
        if (pr.a >= n || pr.b >= n || pr.c >= n) {
            continue;
        }
        if (sides[pr.a] & sides[pr.b] & sides[pr.c]) {
            continue;
        }
        const Triangle3 tri{{corner(pr.a), corner(pr.b), corner(pr.c)}};
        float ht = 0.0f, u = 0.0f, v = 0.0f;
        if (!segment_triangle_hit(ht, seg, tri, u, v, two_sided)) {
            continue;
        }
        if (ht < 0.0f || ht > 1.0f) {
            continue;
        }
        if (best < 0 || ht < best_t) {
            best = i;
            best_t = ht;
        }
    }
    if (best < 0) {
        return 0;
    }
    t = best_t;
    return best + 1;
}

} // namespace

int Plane::hit_test(float& t, const D3DVECTOR& start, const D3DVECTOR& end, uint8_t two_sided) const
{
    // A sharing clone tests its source's geometry through its own frames.
    const Plane& g = geometry();
    const int format = g.vertex_format;
    if (g.primitive_count <= 0 || g.vertex_count <= 0 || format <= 0 || format > 9 || format == 6 ||
        format == 8) {
        return 0;
    }
    const auto* base = static_cast<const uint8_t*>(g.vertex_array(format));
    if (!base || !g.indices) {
        return 0;
    }
    const uint32_t n = static_cast<uint32_t>(g.vertex_count);
    uint32_t stride = vertex_format_info(format).stride;

    D3DVECTOR* skinned = nullptr;
    if (format == 7) {
        for (int i = 0; frames && i < frame_count; ++i) {
            frames[i].update(true);
        }
        skinned = static_cast<D3DVECTOR*>(MEM_GET(n * static_cast<uint32_t>(sizeof(D3DVECTOR))));
        for (uint32_t i = 0; i < n; ++i) {
            PlaneVertex7 v;
            std::memcpy(&v, base + static_cast<size_t>(i) * stride, sizeof v);
            D3DVECTOR& p = skinned[i];
            p = D3DVECTOR{0.0f, 0.0f, 0.0f};
            add_influence(p, v.pos[0], v.reg[0], v.weight[0], frames, frame_count);
            add_influence(p, v.pos[1], v.reg[1], v.weight[1], frames, frame_count);
        }
        base = reinterpret_cast<const uint8_t*>(skinned);
        stride = sizeof(D3DVECTOR);
    }

    Segment3 seg{start, end};
    if (!world_space && format != 7 && frames) {
        frames[0].update(true);
        const D3DMATRIX& world = frames[0].world;
        if (!is_identity(world)) {
            D3DMATRIX inverse;
            // A singular placement flattens the plane to nothing to hit.
            if (!vecmath::matrix_inverse(inverse, world)) {
                return 0;
            }
            vecmath::point_transform(seg.start, inverse);
            vecmath::point_transform(seg.end, inverse);
        }
    }

    auto corner = [base, stride](uint32_t k) {
        D3DVECTOR p;
        std::memcpy(&p, base + static_cast<size_t>(k) * stride, sizeof p);
        return p;
    };
    const int hit = first_triangle_hit(g, n, corner, seg, two_sided, t);
    if (skinned) {
        MEM_DEL(skinned);
    }
    return hit;
}

int Plane::hit_test_points(float& t, const D3DVECTOR* points, int32_t count, const D3DVECTOR& start,
                           const D3DVECTOR& end, uint8_t two_sided) const
{
    const Plane& g = geometry();
    if (!points || count <= 0 || g.primitive_count <= 0 || !g.indices) {
        return 0;
    }
    auto corner = [points](uint32_t k) { return points[k]; };
    return first_triangle_hit(g, static_cast<uint32_t>(count), corner, Segment3{start, end},
                              two_sided, t);
}
