// Swept spheres and upright cylinders against planes, rings, boxes,
// oriented boxes, spheres and other cylinders. A zero radius or height, or
// an inverted box, touches nothing; shapes that touch at the start give
// t = 0.
#include "enfx/Collision.h"

#include "en3d/VecMath.h"

#include <algorithm>
#include <cmath>

namespace {

D3DVECTOR at(const D3DVECTOR& p, const D3DVECTOR& d, float t)
{
    // t is a fraction of the step d: 0 is the start and 1 the end.
    return {p.x + d.x * t, p.y + d.y * t, p.z + d.z * t};
}

D3DVECTOR negated(const D3DVECTOR& v)
{
    // A shape that moves by d past a resting one meets it at the same t as when the other moves by
    // -d; the reversed sweeps below rest on this.
    return {-v.x, -v.y, -v.z};
}

D3DVECTOR flat(const D3DVECTOR& v)
{
    // With z removed, a sphere sweep becomes a sweep of circles on the ground.
    return {v.x, v.y, 0.0f};
}

bool within(float v, float lo, float hi)
{
    return lo <= v && v <= hi;
}

// Keeps the smallest t of the pieces that report contact.
void keep_first(bool& found, float& best, float t)
{
    // The found flag is needed because best starts at 0, which no later contact could beat.
    if (!found || t < best)
        best = t;
    found = true;
}

bool cylinder_degenerate(const Cylinder3& c)
{
    return c.radius == 0.0f || c.height == 0.0f;
}

// Both intervals inclusive.
bool spans_overlap(float lo1, float hi1, float lo2, float hi2)
{
    return lo1 <= hi2 && lo2 <= hi1;
}

// The circle around (x, y) of radius r against the box's footprint.
bool circle_meets_footprint(float x, float y, float r, const Box3& box)
{
    // The offset to the nearest footprint point is 0 on an axis where the centre is level with the
    // box, so a centre inside always meets it.
    const float dx = x < box.min.x ? box.min.x - x : x > box.max.x ? x - box.max.x : 0.0f;
    const float dy = y < box.min.y ? box.min.y - y : y > box.max.y ? y - box.max.y : 0.0f;
    return dx * dx + dy * dy <= r * r;
}

// The caller's shape and motion in the oriented box's own frame.
struct InFrame
{
    Box3 extent;
    D3DVECTOR p, d;
};

bool into_frame(InFrame& out, const OrientedBox& box, const D3DVECTOR& p, const D3DVECTOR& d)
{
    D3DMATRIX frame;
    if (!oriented_box_frame(out.extent, frame, box))
        return false;
    // The position is transformed as a point and the motion as a vector, because a motion has no
    // origin. Since d stays the whole step, a t found in the frame also holds for the caller.
    // Radii and heights are passed on unchanged, so the frame must keep lengths.
    vecmath::point_transform(out.p, p, frame);
    vecmath::vector_transform(out.d, d, frame);
    return true;
}

// The sphere's distance from the ring, less its radius, along the step
// (negative while they overlap). The quartic's root is only an estimate;
// the contact is settled on this directly.
struct RingGap
{
    // w0 is the sphere's starting centre relative to the ring's centre, and d is its whole step.
    D3DVECTOR w0, d;
    // rc is the radius of the ring and rs that of the sphere.
    float rc, rs;

    double at(double t) const
    {
        const double x = w0.x + d.x * t;
        const double y = w0.y + d.y * t;
        const double z = w0.z + d.z * t;
        // How far the centre is from the ring's circle, measured horizontally. The result is a
        // difference of squares, so its sign is what matters: with rc = 3, rs = 1 and the centre
        // at (5,0,0), off is 2 and the gap is 4 - 1 = 3, still apart.
        const double off = std::sqrt(x * x + y * y) - rc;
        return off * off + z * z - double(rs) * rs;
    }

    // The sign change nearest the estimate, by bounded steps and bisection;
    // false when the sphere never reaches the ring after it.
    bool polish(double& t, double guess) const
    {
        constexpr double step = 1.0 / 256.0;
        // lo stays apart (gap > 0), hi touching (gap <= 0).
        double lo = guess;
        double hi = guess;
        // Still apart at the estimate, so the contact lies later: walk forward until a sample
        // touches, but not past the end of the step.
        if (at(guess) > 0.0) {
            for (;;) {
                const double next = std::min(1.0, lo + step);
                if (at(next) <= 0.0) {
                    hi = next;
                    break;
                }
                if (next >= 1.0)
                    return false;
                lo = next;
            }
        } else {
            // Already touching at the estimate, so the contact lies earlier: walk back until a
            // sample is apart.
            for (;;) {
                const double next = std::max(0.0, hi - step);
                if (at(next) > 0.0) {
                    lo = next;
                    break;
                }
                // The start is apart, so this ends at 0 at the latest.
                if (next <= 0.0)
                    return false;
                hi = next;
            }
        }
        // Each pass halves a bracket at most 1/256 wide, and 40 passes leave about 2^-48, far
        // finer than the float the caller keeps.
        for (int i = 0; i < 40; ++i) {
            const double mid = 0.5 * (lo + hi);
            (at(mid) > 0.0 ? lo : hi) = mid;
        }
        // hi is the touching side, so the gap at the returned t is not positive.
        t = hi;
        return true;
    }
};

} // namespace

bool sweep_sphere_plane(float& t, Sphere3 sphere, D3DVECTOR d, D3DXPLANE plane)
{
    const float dist = plane_distance(plane, sphere.centre);
    // Planes are one-sided: a centre behind the plane reports no contact.
    if (dist < 0.0f)
        return false;
    if (dist <= sphere.radius) {
        t = 0.0f;
        return true;
    }
    // The change of distance over the whole step. Zero or more means moving along or away, and
    // turning that away also keeps the division below from a zero divisor.
    const float s = plane.a * d.x + plane.b * d.y + plane.c * d.z;
    if (s >= 0.0f)
        return false;
    // At distance 5 with radius 1 and s = -8, 4 units remain and tc is 0.5.
    const float tc = -(dist - sphere.radius) / s;
    if (tc > 1.0f)
        return false;
    t = tc;
    return true;
}

bool sweep_sphere_ring(float& t, D3DVECTOR centre, D3DVECTOR d, float x, float y, float z,
                       float ring_radius, float sphere_radius)
{
    const float rc = ring_radius;
    const float rs = sphere_radius;
    if (rc == 0.0f || rs == 0.0f)
        return false;
    const D3DVECTOR w0{centre.x - x, centre.y - y, centre.z - z};
    const RingGap gap{w0, d, rc, rs};
    // Must come before the root search, because polish relies on the start being apart.
    if (gap.at(0.0) <= 0.0) {
        t = 0.0f;
        return true;
    }
    // The distance from the ring equals rs when |w|^2 + rc^2 - rs^2 = 2 * rc * |wh|, where wh is
    // the horizontal part of w. With w = w0 + d * t the left side is a + b * t + e * t^2, and
    // squaring both sides gives the quartic below.
    const float a = rc * rc + vecmath::dot_product(w0, w0) - rs * rs;
    const float b = 2.0f * vecmath::dot_product(w0, d);
    const float e = vecmath::dot_product(d, d);
    const D3DVECTOR wh = flat(w0);
    const D3DVECTOR dh = flat(d);
    const float a4 = e * e;
    // A step of zero length has no quartic. Written this way round, the test turns away NaN as
    // well.
    if (!(a4 > 0.0f))
        return false;
    const float a3 = 2.0f * b * e;
    const float a2 = 2.0f * e * a + b * b - 4.0f * rc * rc * vecmath::dot_product(dh, dh);
    const float a1 = 2.0f * a * b - 8.0f * rc * rc * vecmath::dot_product(wh, dh);
    const float a0 = a * a - 4.0f * rc * rc * vecmath::dot_product(wh, wh);
    const float root = smallest_quartic_root(a4, a3, a2, a1, a0, 0.0f, 1.0f);
    double contact;
    // The range test also fails for a NaN root, and contact is set only when polish succeeds.
    if (!(root >= 0.0f && root <= 1.0f) || !gap.polish(contact, root))
        return false;
    t = static_cast<float>(contact);
    return true;
}

bool sweep_sphere_box(float& t, Sphere3 sphere, D3DVECTOR d, Box3 box)
{
    const float r = sphere.radius;
    if (r == 0.0f || box_is_empty(box))
        return false;
    // From here on the sphere starts apart from the box, so the pieces below look only for a first
    // contact.
    if (overlap_sphere_box(sphere, box)) {
        t = 0.0f;
        return true;
    }
    const D3DVECTOR c = sphere.centre;
    const D3DVECTOR& m = box.min;
    const D3DVECTOR& mx = box.max;
    bool found = false;
    float best = 0.0f;
    float tc;

    // The centre against the box grown by r: faces, then edge cylinders,
    // then corner spheres, each only within its own part of the surface.
    const D3DXPLANE faces[6] = {
        {-1.0f, 0.0f, 0.0f, m.x - r},  {1.0f, 0.0f, 0.0f, -mx.x - r}, {0.0f, -1.0f, 0.0f, m.y - r},
        {0.0f, 1.0f, 0.0f, -mx.y - r}, {0.0f, 0.0f, -1.0f, m.z - r},  {0.0f, 0.0f, 1.0f, -mx.z - r},
    };
    for (int i = 0; i < 6; ++i) {
        if (!sweep_point_plane(tc, c, d, faces[i]))
            continue;
        const D3DVECTOR q = at(c, d, tc);
        // Faces come in pairs per axis: 0 and 1 are x, 2 and 3 are y, 4 and 5 are z. The hit's own
        // axis is not range-checked, since the centre is then r outside the box on that axis.
        const int axis = i / 2;
        const bool in_x = axis == 0 || within(q.x, m.x, mx.x);
        const bool in_y = axis == 1 || within(q.y, m.y, mx.y);
        const bool in_z = axis == 2 || within(q.z, m.z, mx.z);
        if (in_x && in_y && in_z)
            keep_first(found, best, tc);
    }
    const float xs[2] = {m.x, mx.x};
    const float ys[2] = {m.y, mx.y};
    const float zs[2] = {m.z, mx.z};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            // The last argument is the axis the edge runs along, and the centre's coordinate on
            // that axis must fall within the edge's length. The matching coordinate of the edge
            // point is left at 0.
            if (sweep_point_axis_cylinder(tc, c, d, {xs[i], ys[j], 0.0f}, r, 2) &&
                within(c.z + d.z * tc, m.z, mx.z))
                keep_first(found, best, tc);
            if (sweep_point_axis_cylinder(tc, c, d, {xs[i], 0.0f, zs[j]}, r, 1) &&
                within(c.y + d.y * tc, m.y, mx.y))
                keep_first(found, best, tc);
            if (sweep_point_axis_cylinder(tc, c, d, {0.0f, ys[i], zs[j]}, r, 0) &&
                within(c.x + d.x * tc, m.x, mx.x))
                keep_first(found, best, tc);
            for (int k = 0; k < 2; ++k) {
                // Corners need no range check: each corner sphere lies wholly within the grown
                // box, so entering it can never come before the true contact.
                if (sweep_point_sphere(tc, c, d, Sphere3{{xs[i], ys[j], zs[k]}, r}))
                    keep_first(found, best, tc);
            }
        }
    }
    if (!found || best > 1.0f)
        return false;
    t = best;
    return true;
}

bool sweep_sphere_oriented_box(float& t, Sphere3 sphere, D3DVECTOR d, const OrientedBox& box)
{
    InFrame f;
    if (!into_frame(f, box, sphere.centre, d))
        return false;
    // t passes through unchanged, and an empty extent or zero radius is turned away in the box
    // sweep.
    return sweep_sphere_box(t, Sphere3{f.p, sphere.radius}, f.d, f.extent);
}

bool sweep_sphere_cylinder(float& t, Sphere3 sphere, D3DVECTOR d, Cylinder3 cyl)
{
    const float rs = sphere.radius;
    const float rc = cyl.radius;
    if (rs == 0.0f || cylinder_degenerate(cyl))
        return false;
    const D3DVECTOR& c = sphere.centre;
    const D3DVECTOR& k = cyl.centre;
    float tf;
    // The shapes cannot touch before their footprints do, so footprints that never meet end the
    // search.
    if (!sweep_sphere_sphere(tf, Sphere3{flat(c), rs}, flat(d), Sphere3{flat(k), rc}))
        return false;
    const float half = cyl.height * 0.5f;
    // If the centre is level with the side when the footprints meet, that moment is the contact.
    // Otherwise the sphere is still above or below and can only meet an end.
    if (within(c.z + d.z * tf, k.z - half, k.z + half)) {
        t = tf;
        return true;
    }
    // Caps, and the rims from any side: a sphere that comes down beside the
    // cylinder may first touch its bottom rim.
    const D3DXPLANE caps[2] = {{0.0f, 0.0f, 1.0f, -(k.z + half)}, {0.0f, 0.0f, -1.0f, k.z - half}};
    const float heights[2] = {k.z + half, k.z - half};
    // The heights the sphere covers during the step; a rim outside them is skipped without solving
    // its quartic.
    const float z_lo = std::min(c.z, c.z + d.z) - rs;
    const float z_hi = std::max(c.z, c.z + d.z) + rs;
    bool found = false;
    float best = 0.0f;
    for (int i = 0; i < 2; ++i) {
        float tp;
        if (sweep_sphere_plane(tp, sphere, d, caps[i])) {
            const D3DVECTOR q = at(c, d, tp);
            const float dx = q.x - k.x;
            const float dy = q.y - k.y;
            // The plane is endless but the cap is a disc, so the centre must be above or below
            // that disc at contact.
            if (dx * dx + dy * dy <= rc * rc)
                keep_first(found, best, tp);
        }
        if (within(heights[i], z_lo, z_hi) &&
            sweep_sphere_ring(tp, c, d, k.x, k.y, heights[i], rc, rs))
            keep_first(found, best, tp);
    }
    if (!found)
        return false;
    t = best;
    return true;
}

bool sweep_cylinder_box(float& t, Cylinder3 cyl, D3DVECTOR d, Box3 box)
{
    const float r = cyl.radius;
    if (cylinder_degenerate(cyl) || box_is_empty(box))
        return false;
    if (overlap_cylinder_box(cyl, box)) {
        t = 0.0f;
        return true;
    }
    const D3DVECTOR c = cyl.centre;
    const D3DVECTOR& m = box.min;
    const D3DVECTOR& mx = box.max;
    const float half = cyl.height * 0.5f;

    // Footprints: the cylinder's circle against the circle through the box's
    // footprint corners.
    const float fw = mx.x - m.x;
    const float fh = mx.y - m.y;
    const Sphere3 foot{{(m.x + mx.x) * 0.5f, (m.y + mx.y) * 0.5f, 0.0f},
                       std::sqrt(fw * fw + fh * fh)};
    const Sphere3 circle{flat(c), r};
    float tc;
    // A purely vertical step has no horizontal motion to sweep, so the footprints are compared at
    // rest.
    if (d.x == 0.0f && d.y == 0.0f && d.z != 0.0f) {
        if (!overlap_sphere_sphere(circle, foot))
            return false;
    } else if (!sweep_sphere_sphere(tc, circle, flat(d), foot)) {
        return false;
    }

    // Onto the top or the bottom: nothing can touch before the vertical
    // extents meet.
    bool vertical = false;
    if (d.z < 0.0f) {
        // The gap from the cylinder's bottom to the box's top. With the centre at 5, half = 1, the
        // top at 2 and d.z = -4, the gap is 2 and tc is 0.5.
        const float g = (c.z - half) - mx.z;
        if (g >= 0.0f && g <= -d.z) {
            tc = -g / d.z;
            vertical = true;
        }
    } else if (d.z > 0.0f) {
        const float g = (m.z - c.z) - half;
        if (g >= 0.0f && g < d.z) {
            tc = g / d.z;
            vertical = true;
        }
    }
    if (vertical) {
        const D3DVECTOR q = at(c, d, tc);
        // A miss here is not final: the cylinder may pass the end's height beside the box and
        // still run into a side later.
        if (circle_meets_footprint(q.x, q.y, r, box)) {
            t = tc;
            return true;
        }
    }

    auto heights_meet = [&](float tt) {
        // A side or edge contact counts only if the vertical extents meet at that same moment.
        const float z = c.z + d.z * tt;
        return spans_overlap(z - half, z + half, m.z, mx.z);
    };
    bool found = false;
    float best = 0.0f;
    // Side faces pushed out by r: +x, +y, -x, -y.
    const D3DXPLANE sides[4] = {
        {1.0f, 0.0f, 0.0f, -(mx.x + r)},
        {0.0f, 1.0f, 0.0f, -(mx.y + r)},
        {-1.0f, 0.0f, 0.0f, m.x - r},
        {0.0f, -1.0f, 0.0f, m.y - r},
    };
    for (int i = 0; i < 4; ++i) {
        if (!sweep_point_plane(tc, c, d, sides[i]) || !heights_meet(tc))
            continue;
        const D3DVECTOR q = at(c, d, tc);
        // Even entries are x faces, so the free horizontal axis to check is y; odd ones are y
        // faces and check x.
        const bool along_y = i % 2 == 0;
        if (along_y ? within(q.y, m.y, mx.y) : within(q.x, m.x, mx.x))
            keep_first(found, best, tc);
    }
    // The vertical edges, for a footprint that first meets a corner.
    const float xs[2] = {m.x, mx.x};
    const float ys[2] = {m.y, mx.y};
    for (float ex : xs) {
        for (float ey : ys) {
            // The edge is swept as an endless upright cylinder of radius r, so both the end of the
            // step and the heights have to be checked here.
            if (sweep_point_axis_cylinder(tc, c, d, {ex, ey, 0.0f}, r, 2) && tc <= 1.0f &&
                heights_meet(tc))
                keep_first(found, best, tc);
        }
    }
    if (!found)
        return false;
    t = best;
    return true;
}

bool sweep_cylinder_oriented_box(float& t, Cylinder3 cyl, D3DVECTOR d, const OrientedBox& box)
{
    InFrame f;
    if (!into_frame(f, box, cyl.centre, d))
        return false;
    // The cylinder is taken as upright in the box's frame, so the frame's z axis must stay
    // vertical.
    return sweep_cylinder_box(t, Cylinder3{f.p, cyl.radius, cyl.height}, f.d, f.extent);
}

bool sweep_box_cylinder(float& t, Box3 box, D3DVECTOR d, Cylinder3 cyl)
{
    return sweep_cylinder_box(t, cyl, negated(d), box);
}

bool sweep_oriented_box_cylinder(float& t, const OrientedBox& box, D3DVECTOR d, Cylinder3 cyl)
{
    InFrame f;
    if (!into_frame(f, box, cyl.centre, d))
        return false;
    // The cylinder rests and the box moves, so the motion is reversed after it has been turned
    // into the frame.
    return sweep_cylinder_box(t, Cylinder3{f.p, cyl.radius, cyl.height}, negated(f.d), f.extent);
}

bool sweep_cylinder_sphere(float& t, Cylinder3 cyl, D3DVECTOR d, Sphere3 sphere)
{
    // The sphere takes the reversed motion, and t keeps its meaning.
    return sweep_sphere_cylinder(t, sphere, negated(d), cyl);
}

bool sweep_oriented_box_sphere(float& t, const OrientedBox& box, D3DVECTOR d, Sphere3 sphere)
{
    InFrame f;
    if (!into_frame(f, box, sphere.centre, d))
        return false;
    return sweep_sphere_box(t, Sphere3{f.p, sphere.radius}, negated(f.d), f.extent);
}

bool sweep_box_sphere(float& t, Box3 box, D3DVECTOR d, Sphere3 sphere)
{
    return sweep_sphere_box(t, sphere, negated(d), box);
}

bool sweep_cylinder_cylinder(float& t, Cylinder3 a, D3DVECTOR d, Cylinder3 b)
{
    if (cylinder_degenerate(a) || cylinder_degenerate(b))
        return false;
    float tf;
    if (!sweep_sphere_sphere(tf, Sphere3{flat(a.centre), a.radius}, flat(d),
                             Sphere3{flat(b.centre), b.radius}))
        return false;
    const float ha = a.height * 0.5f;
    const float hb = b.height * 0.5f;
    // The height of A's centre when the footprints first meet.
    const float az = a.centre.z + d.z * tf;
    const float a_lo = az - ha;
    const float a_hi = az + ha;
    const float b_lo = b.centre.z - hb;
    const float b_hi = b.centre.z + hb;
    // Ends that are exactly level do not count as a side contact; that case goes to the vertical
    // test below.
    if (spans_overlap(a_lo, a_hi, b_lo, b_hi) && b_lo != a_hi && a_lo != b_hi) {
        t = tf;
        return true;
    }
    // Otherwise A must come onto B's end while the footprints overlap.
    if ((b.centre.z < a.centre.z && d.z > 0.0f) || (a.centre.z < b.centre.z && d.z < 0.0f))
        return false;
    float gap;
    if (d.z > 0.0f) {
        const float top = a.centre.z + ha;
        if (b_lo < top)
            return false;
        // The gap carries the sign of d.z, so the quotient below is not negative. Moving down by 4
        // with A's bottom at 5 and B's top at 3 gives -2 / -4 = 0.5.
        gap = b_lo - top;
    } else if (d.z < 0.0f) {
        const float bottom = a.centre.z - ha;
        if (bottom < b_hi)
            return false;
        gap = b_hi - bottom;
    } else {
        // Without vertical motion the ends can never come closer.
        return false;
    }
    const float tv = gap / d.z;
    if (!(tv >= 0.0f && tv <= 1.0f))
        return false;
    const float dx = a.centre.x + d.x * tv - b.centre.x;
    const float dy = a.centre.y + d.y * tv - b.centre.y;
    const float rr = a.radius + b.radius;
    // The footprints must truly overlap when the ends meet; circles that only touch at their rims
    // do not count.
    if (!(dx * dx + dy * dy < rr * rr))
        return false;
    t = tv;
    return true;
}
