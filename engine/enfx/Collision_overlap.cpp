// Overlap tests at rest: cylinders, spheres, boxes and cylinder sectors.
// A zero radius or height, or an inverted box, touches nothing.
#include "enfx/Collision.h"

#include <cmath>

namespace {

bool cylinder_degenerate(const Cylinder3& c)
{
    // Only an exact zero counts as no shape, so every public test calls this before it uses the
    // sizes.
    return c.radius == 0.0f || c.height == 0.0f;
}

float horizontal_dist_sq(const D3DVECTOR& a, const D3DVECTOR& b)
{
    // z is the upright axis and is left out; callers compare the result with a squared radius,
    // which avoids a square root.
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool cylinders_meet(const Cylinder3& a, const Cylinder3& b)
{
    // The centre lies at half height, so two cylinders of heights 2 and 4 meet vertically while
    // their centres are at most 3 apart. Exact touching counts on both axes.
    const float r = a.radius + b.radius;
    return horizontal_dist_sq(a.centre, b.centre) <= r * r &&
           std::fabs(a.centre.z - b.centre.z) <= (a.height + b.height) * 0.5f;
}

float plane_trace(const D3DXPLANE& p, float x, float y)
{
    // The z term is dropped, so the sign is right only for planes that stand upright. The result
    // is a true distance only when (a, b) has unit length.
    return p.a * x + p.b * y + p.d;
}

// Room for the footprint after two cuts, with spare for rounding that
// makes a cut point count as outside the next cut.
constexpr int max_poly = 12;

struct Poly
{
    Point2 v[max_poly];
    int count = 0;

    void add(Point2 p)
    {
        // A full polygon drops further points silently instead of writing past the array.
        if (count < max_poly)
            v[count++] = p;
    }
};

bool edge_meets_plane(Point2& out, const Point2& a, const Point2& b, const D3DXPLANE& p)
{
    // Turns the edge into line form A*x + B*y + C = 0, which is zero at both a and b, and crosses
    // it with the plane's trace on the ground.
    return intersect_lines_2d(out.x, out.y, b.y - a.y, a.x - b.x, b.x * a.y - a.x * b.y, p.a, p.b,
                              p.d);
}

// Keeps the part of the polygon on the plane's front side; false when
// nothing is left.
bool clip_by_plane(Poly& poly, const D3DXPLANE& p)
{
    bool inside[max_poly];
    int outside = 0;
    for (int i = 0; i < poly.count; ++i) {
        inside[i] = plane_trace(p, poly.v[i].x, poly.v[i].y) >= 0.0f;
        outside += inside[i] ? 0 : 1;
    }
    // An empty polygon also ends here, since 0 equals 0, so this test has to come before the one
    // for nothing outside.
    if (outside == poly.count)
        return false;
    if (outside == 0)
        return true;
    // The result is built apart because later vertices still read their original neighbours in
    // poly, which must match inside[].
    Poly out;
    const int n = poly.count;
    for (int i = 0; i < n; ++i) {
        if (inside[i]) {
            out.add(poly.v[i]);
            continue;
        }
        // An outside vertex is replaced by the cuts on its edges to inside neighbours, previous
        // edge first, so the winding is kept. Cutting the square from (0,0) to (2,2) with x >= 1
        // turns (0,0) into (1,0) and (0,2) into (1,2), and keeps (2,2) and (2,0).
        const int prev = (i + n - 1) % n;
        const int next = (i + 1) % n;
        Point2 q;
        if (inside[prev] && edge_meets_plane(q, poly.v[prev], poly.v[i], p))
            out.add(q);
        if (inside[next] && edge_meets_plane(q, poly.v[i], poly.v[next], p))
            out.add(q);
    }
    poly = out;
    return true;
}

// The circle around (x, y) of radius r against a convex clockwise polygon.
bool circle_meets_poly(float x, float y, float r, const Poly& poly)
{
    const int n = poly.count;
    bool marked[max_poly] = {};
    bool any = false;
    int edges = 0;
    for (int i = 0; i < n; ++i) {
        const Point2& p0 = poly.v[i];
        const Point2& p1 = poly.v[(i + 1) % n];
        const float a = p1.y - p0.y;
        const float b = p0.x - p1.x;
        const float c = (p1.x - p0.x) * p0.y - (p1.y - p0.y) * p0.x;
        const float len_sq = a * a + b * b;
        // Two equal vertices bound nothing.
        if (len_sq == 0.0f)
            continue;
        ++edges;
        // Clockwise order makes this positive on the inner side. For the edge from (0,0) to (0,2),
        // a is 2 and b and c are 0, so a centre at x = 3 gives 3 and one at x = -3 gives -3.
        const float dist = (a * x + b * y + c) / std::sqrt(len_sq);
        // The whole polygon lies on the inner side of this edge, so a circle wholly beyond it
        // cannot touch.
        if (dist < -r)
            return false;
        if (dist < 0.0f) {
            marked[i] = true;
            any = true;
        }
    }
    // All vertices coincide, so the polygon is a single point and has no edge to measure against.
    if (edges == 0 && n > 0) {
        const float dx = poly.v[0].x - x;
        const float dy = poly.v[0].y - y;
        return dx * dx + dy * dy <= r * r;
    }
    // A centre on the inner side of every edge lies within the polygon.
    if (!any)
        return true;
    for (int i = 0; i < n; ++i) {
        if (!marked[i] || !marked[(i + n - 1) % n])
            continue;
        const float dx = poly.v[i].x - x;
        const float dy = poly.v[i].y - y;
        if (dx * dx + dy * dy > r * r)
            return false;
    }
    return true;
}

} // namespace

bool overlap_cylinder_cylinder(Cylinder3 a, Cylinder3 b)
{
    if (cylinder_degenerate(a) || cylinder_degenerate(b))
        return false;
    return cylinders_meet(a, b);
}

bool overlap_cylinder_sphere(Cylinder3 cyl, Sphere3 sphere)
{
    if (cylinder_degenerate(cyl) || sphere.radius == 0.0f)
        return false;
    const float lo = cyl.centre.z - cyl.height * 0.5f;
    const float hi = cyl.centre.z + cyl.height * 0.5f;
    const float z = sphere.centre.z;
    const float rs = sphere.radius;
    // The radius of the sphere's slice at the height nearest its centre within the cylinder. With
    // the top at 2 and a sphere of radius 5 centred at 5, the slice is sqrt(25 - 9) = 4. A sphere
    // whose pole only just reaches an end does not count.
    float re;
    if (lo <= z && z <= hi)
        re = rs;
    else if (hi < z && z < hi + rs)
        re = std::sqrt(rs * rs - (z - hi) * (z - hi));
    else if (lo - rs < z && z < lo)
        re = std::sqrt(rs * rs - (lo - z) * (lo - z));
    else
        return false;
    const float r = cyl.radius + re;
    return horizontal_dist_sq(cyl.centre, sphere.centre) <= r * r;
}

bool overlap_cylinder_box(Cylinder3 cyl, Box3 box)
{
    if (cylinder_degenerate(cyl) || box_is_empty(box))
        return false;
    const float lo = cyl.centre.z - cyl.height * 0.5f;
    const float hi = cyl.centre.z + cyl.height * 0.5f;
    if (hi < box.min.z || box.max.z < lo)
        return false;
    const float x = cyl.centre.x;
    const float y = cyl.centre.y;
    const float r = cyl.radius;
    if (x < box.min.x - r || x > box.max.x + r || y < box.min.y - r || y > box.max.y + r)
        return false;
    // The test above has already limited the gap on the other axis to r, so being level with a
    // side is enough.
    if ((box.min.x <= x && x <= box.max.x) || (box.min.y <= y && y <= box.max.y))
        return true;
    // The centre is now outside on both axes, so the nearest point is a corner. With the corner at
    // (2,2), the centre at (5,6) and r = 5, 9 + 16 equals 25 and they touch.
    const float qx = x < box.min.x ? box.min.x : box.max.x;
    const float qy = y < box.min.y ? box.min.y : box.max.y;
    return (x - qx) * (x - qx) + (y - qy) * (y - qy) <= r * r;
}

bool overlap_sphere_sphere(Sphere3 a, Sphere3 b)
{
    if (a.radius == 0.0f || b.radius == 0.0f)
        return false;
    const float dz = a.centre.z - b.centre.z;
    const float r = a.radius + b.radius;
    return horizontal_dist_sq(a.centre, b.centre) + dz * dz <= r * r;
}

bool overlap_sphere_box(Sphere3 sphere, Box3 box)
{
    if (sphere.radius == 0.0f || box_is_empty(box))
        return false;
    // The distance to the box's nearest point: a centre that lies within the
    // box's extent on one axis only may still be far from an edge.
    const D3DVECTOR& c = sphere.centre;
    const float dx = c.x < box.min.x ? box.min.x - c.x : c.x > box.max.x ? c.x - box.max.x : 0.0f;
    const float dy = c.y < box.min.y ? box.min.y - c.y : c.y > box.max.y ? c.y - box.max.y : 0.0f;
    const float dz = c.z < box.min.z ? box.min.z - c.z : c.z > box.max.z ? c.z - box.max.z : 0.0f;
    return dx * dx + dy * dy + dz * dz <= sphere.radius * sphere.radius;
}

bool overlap_sector_cylinder(const CylinderSector& sector, Cylinder3 cyl)
{
    const Cylinder3& a = sector.cylinder;
    if (cylinder_degenerate(a) || cylinder_degenerate(cyl))
        return false;
    // Each plane is tested on its own: first the other cylinder must reach its front side, then
    // the sector's own cylinder must.
    for (const D3DXPLANE& p : sector.plane) {
        if (plane_distance(p, cyl.centre) + cyl.radius < 0.0f)
            return false;
        if (plane_distance(p, a.centre) < -a.radius)
            return false;
    }
    const float r = a.radius + cyl.radius;
    if (horizontal_dist_sq(a.centre, cyl.centre) > r * r)
        return false;
    return std::fabs(a.centre.z - cyl.centre.z) <= (a.height + cyl.height) * 0.5f;
}

bool overlap_sector_sphere(const CylinderSector& sector, Sphere3 sphere)
{
    const Cylinder3& a = sector.cylinder;
    if (cylinder_degenerate(a) || sphere.radius == 0.0f)
        return false;
    const float lo = a.centre.z - a.height * 0.5f;
    const float hi = a.centre.z + a.height * 0.5f;
    const float z = sphere.centre.z;
    const float rs = sphere.radius;
    // The slice radius again, but here both limits are inclusive, so a sphere that just reaches an
    // end gets a slice of radius 0 and goes on to the remaining tests.
    float re;
    if (lo <= z && z <= hi)
        re = rs;
    else if (lo - rs <= z && z < lo)
        re = std::sqrt(rs * rs - (lo - z) * (lo - z));
    else if (hi < z && z <= hi + rs)
        re = std::sqrt(rs * rs - (z - hi) * (z - hi));
    else
        return false;
    for (const D3DXPLANE& p : sector.plane) {
        if (plane_distance(p, sphere.centre) + re < 0.0f)
            return false;
    }
    const float r = a.radius + re;
    return horizontal_dist_sq(a.centre, sphere.centre) <= r * r;
}

bool overlap_sector_box(const CylinderSector& sector, Box3 box)
{
    const Cylinder3& a = sector.cylinder;
    if (cylinder_degenerate(a) || box_is_empty(box))
        return false;
    const float cx = (box.min.x + box.max.x) * 0.5f;
    const float cy = (box.min.y + box.max.y) * 0.5f;
    // Half the footprint's diagonal: a box of 6 by 8 gives 5.
    const float big_r =
        std::sqrt((cx - box.min.x) * (cx - box.min.x) + (cy - box.min.y) * (cy - box.min.y));
    // An upright cylinder around the box gives a cheap rejection. It has the box's own height, so
    // this also settles the vertical question for good and the rest works in two dimensions.
    const Cylinder3 bound{{cx, cy, (box.min.z + box.max.z) * 0.5f}, big_r, box.max.z - box.min.z};
    if (!cylinders_meet(a, bound))
        return false;
    const float r = a.radius;
    float e[2];
    for (int i = 0; i < 2; ++i) {
        // Kept for the clipping below. A value under -r means the sector's whole circle lies
        // behind the plane.
        e[i] = plane_trace(sector.plane[i], a.centre.x, a.centre.y);
        if (e[i] < -r)
            return false;
    }
    for (const D3DXPLANE& p : sector.plane) {
        if (plane_trace(p, cx, cy) < -big_r)
            return false;
    }
    Poly poly;
    // The corners go in clockwise, as circle_meets_poly needs for its signs.
    poly.add({box.min.x, box.min.y});
    poly.add({box.min.x, box.max.y});
    poly.add({box.max.x, box.max.y});
    poly.add({box.max.x, box.min.y});
    for (int i = 0; i < 2; ++i) {
        // With e[i] above r the whole circle is in front of the plane, so that plane takes nothing
        // from the sector and the cut is skipped.
        if (e[i] <= r && !clip_by_plane(poly, sector.plane[i]))
            return false;
    }
    return circle_meets_poly(a.centre.x, a.centre.y, r, poly);
}
