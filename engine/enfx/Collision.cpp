// Point sweeps against boxes, upright cylinders and planes, and the box
// sweep. Every division comes after its divisor is known to be non-zero.
#include "enfx/Collision.h"

#include "en3d/VecMath.h"

#include <algorithm>
#include <cmath>

namespace {

float axis_of(const D3DVECTOR& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

// Narrows the range 0 to 1 of the move by the time spent between each pair of faces; t is the
// fraction of d at entry, or 0 when p starts inside. From x 0 moving 10 towards faces at 2 and 4,
// the x range is 0.2 to 0.4. Each min has to be at or below its max, and t is untouched on a miss.
bool sweep_point_box(float& t, D3DVECTOR p, D3DVECTOR d, Box3 box)
{
    float t_in = 0.0f;
    float t_out = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float pa = axis_of(p, axis);
        const float da = axis_of(d, axis);
        const float lo = axis_of(box.min, axis);
        const float hi = axis_of(box.max, axis);
        if (da == 0.0f) {
            if (pa < lo || pa > hi)
                return false;
            continue;
        }
        float t1 = (lo - pa) / da;
        float t2 = (hi - pa) / da;
        if (t1 > t2)
            std::swap(t1, t2);
        t_in = std::max(t_in, t1);
        t_out = std::min(t_out, t2);
        if (t_out < t_in)
            return false;
    }
    t = t_in;
    return true;
}

bool sweep_point_plane(float& t, D3DVECTOR p, D3DVECTOR d, D3DXPLANE plane)
{
    const float dist = plane_distance(plane, p);
    if (dist == 0.0f) {
        t = 0.0f;
        return true;
    }
    if (dist < 0.0f)
        return false;
    D3DVECTOR n;
    vector_normalize_copy(n, D3DVECTOR{plane.a, plane.b, plane.c});
    const float s = vecmath::dot_product(n, d);
    // Moving away or along the plane misses, and what remains has s below zero, so the division is
    // defined. At distance 2 with s at -8, t is 0.25.
    if (s >= 0.0f)
        return false;
    if (-s >= dist) {
        t = -dist / s;
        return true;
    }
    return false;
}

bool sweep_point_cylinder(float& t, D3DVECTOR p, D3DVECTOR d, Cylinder3 cyl)
{
    const float r = cyl.radius;
    const float h = cyl.height;
    if (r == 0.0f || h == 0.0f)
        return false;
    const D3DVECTOR v{cyl.centre.x - p.x, cyl.centre.y - p.y, 0.0f};
    const float len = vecmath::length(v);
    float tc = 0.0f;
    if (r < len) {
        const D3DVECTOR dh{d.x, d.y, 0.0f};
        const float dl = vecmath::length(dh);
        if (dl == 0.0f)
            return false;
        const float q = vecmath::dot_product(dh, v) / dl;
        if (q <= 0.0f)
            return false;
        // Half the chord squared. With the axis 5 straight ahead and radius 3, q is 5, this is 9,
        // and the circle is entered at 5 - 3 = 2; a move of length 10 gives tc 0.2.
        const float s2 = r * r - (vecmath::length_sq(v) - q * q);
        if (s2 < 0.0f)
            return false;
        const float e = q - std::sqrt(s2);
        if (dl < e)
            return false;
        tc = e / dl;
    }
    const float z = p.z + d.z * tc;
    const float half = h * 0.5f;
    if (std::fabs(z - cyl.centre.z) <= half) {
        t = tc;
        return true;
    }
    // The side was missed in height, so only the cap facing the start can be hit. Both normals
    // point outwards, giving an outside start a positive distance: with centre height 10 and
    // height 4, starts at 15 and 5 are each 3 away.
    D3DXPLANE cap;
    if (p.z >= cyl.centre.z + half)
        cap = D3DXPLANE(0.0f, 0.0f, 1.0f, -(cyl.centre.z + half));
    else if (p.z <= cyl.centre.z - half)
        cap = D3DXPLANE(0.0f, 0.0f, -1.0f, cyl.centre.z - half);
    else
        return false;
    float tp;
    if (!sweep_point_plane(tp, p, d, cap))
        return false;
    const float cx = p.x + d.x * tp - cyl.centre.x;
    const float cy = p.y + d.y * tp - cyl.centre.y;
    if (cx * cx + cy * cy > r * r)
        return false;
    t = tp;
    return true;
}

bool sweep_box_box(float& t, D3DVECTOR a, D3DVECTOR b, D3DVECTOR d, Box3 box)
{
    float t_in = 0.0f;
    float t_out = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float aa = axis_of(a, axis);
        const float ba = axis_of(b, axis);
        const float da = axis_of(d, axis);
        const float lo = axis_of(box.min, axis);
        const float hi = axis_of(box.max, axis);
        if (da == 0.0f) {
            // Apart only when both corners lie on the same side: a box that
            // spans the whole extent overlaps it, as the moving branch has it.
            if ((aa < lo && ba < lo) || (aa > hi && ba > hi))
                return false;
            continue;
        }
        // The four corner-to-face times cover either corner order and direction. A box from 0 to 1
        // moving 10 towards 3 to 5 gives 0.2, 0.3, 0.4 and 0.5, so it touches from 0.2 to 0.5.
        const float c[4] = {(lo - ba) / da, (lo - aa) / da, (hi - ba) / da, (hi - aa) / da};
        const auto [mn, mx] = std::minmax({c[0], c[1], c[2], c[3]});
        t_in = std::max(t_in, mn);
        t_out = std::min(t_out, mx);
        if (t_out < t_in)
            return false;
    }
    t = t_in;
    return true;
}
