// The collision library's building blocks: the point against a sphere and
// an axis line, the sphere sweep, outcode clipping, oriented-box frames,
// the 2D line crossing and the polynomial solvers.
#include "enfx/Collision.h"

#include "en3d/VecMath.h"

#include <cmath>
#include <vector>

namespace {

// The point sweep shared by spheres and axis lines; v = centre - p.
bool point_toward(float& t, D3DVECTOR v, D3DVECTOR d, float r, bool clamp_to_step)
{
    // A zero radius is turned away before the distance test, so even a point exactly at the centre
    // misses.
    if (r == 0.0f)
        return false;
    const float len = std::sqrt(vecmath::length_sq(v));
    if (len <= r) {
        t = 0.0f;
        return true;
    }
    const float dl = vecmath::length(d);
    // A point that does not move never reaches a sphere it is outside of.
    if (dl == 0.0f)
        return false;
    // q is how far along the path the point comes closest to the centre. At zero or less the
    // centre lies abeam or behind, and since the start is outside, no contact can follow.
    const float q = vecmath::dot_product(d, v) / dl;
    if (q <= 0.0f)
        return false;
    // length_sq(v) - q * q is the squared miss distance, so s2 is the squared half chord, negative
    // when the path passes the sphere by. With v = (5, 0, 0), d = (10, 0, 0) and r = 1, q is 5, s2
    // is 1, e is 4 and tc is 0.4.
    const float s2 = r * r - (vecmath::length_sq(v) - q * q);
    if (s2 < 0.0f)
        return false;
    const float e = q - std::sqrt(s2);
    if (dl < e)
        return false;
    const float tc = e / dl;
    // Written as a negated range test so that a NaN is refused as well.
    if (clamp_to_step && !(tc >= 0.0f && tc <= 1.0f))
        return false;
    t = tc;
    return true;
}

// An axis other than 0 or 1 is taken as z.
void zero_axis(D3DVECTOR& v, int axis)
{
    if (axis == 0)
        v.x = 0.0f;
    else if (axis == 1)
        v.y = 0.0f;
    else
        v.z = 0.0f;
}

// Moves p toward q onto the bound of the lowest set bit of code.
void clip_end_3d(D3DVECTOR& p, const D3DVECTOR& q, int code, const Box3& box)
{
    // The caller has checked that q is not beyond the same bound as p, so the two differ on the
    // chosen axis and the divisor is not zero. The bound itself is stored, not computed, so
    // rounding cannot make the strict outcode flag it again. With p.z = 6, q.z = 2 and max.z = 4,
    // s is 0.5.
    if (code & OUT_Z_MAX) {
        const float s = (box.max.z - p.z) / (q.z - p.z);
        p = {p.x + (q.x - p.x) * s, p.y + (q.y - p.y) * s, box.max.z};
    } else if (code & OUT_Z_MIN) {
        const float s = (box.min.z - p.z) / (q.z - p.z);
        p = {p.x + (q.x - p.x) * s, p.y + (q.y - p.y) * s, box.min.z};
    } else if (code & OUT_Y_MIN) {
        const float s = (box.min.y - p.y) / (q.y - p.y);
        p = {p.x + (q.x - p.x) * s, box.min.y, p.z + (q.z - p.z) * s};
    } else if (code & OUT_Y_MAX) {
        const float s = (box.max.y - p.y) / (q.y - p.y);
        p = {p.x + (q.x - p.x) * s, box.max.y, p.z + (q.z - p.z) * s};
    } else if (code & OUT_X_MIN) {
        const float s = (box.min.x - p.x) / (q.x - p.x);
        p = {box.min.x, p.y + (q.y - p.y) * s, p.z + (q.z - p.z) * s};
    } else {
        const float s = (box.max.x - p.x) / (q.x - p.x);
        p = {box.max.x, p.y + (q.y - p.y) * s, p.z + (q.z - p.z) * s};
    }
}

// Works under the same precondition as clip_end_3d. The last branch takes the x_min bit for
// granted, so code must not be zero: p would be moved all the same.
void clip_end_2d(Point2& p, const Point2& q, int code, const Rect2& r)
{
    if (code & RECT_OUT_Y_MAX)
        p = {p.x + (q.x - p.x) * (r.y_max - p.y) / (q.y - p.y), r.y_max};
    else if (code & RECT_OUT_Y_MIN)
        p = {p.x + (q.x - p.x) * (r.y_min - p.y) / (q.y - p.y), r.y_min};
    else if (code & RECT_OUT_X_MAX)
        p = {r.x_max, p.y + (q.y - p.y) * (r.x_max - p.x) / (q.x - p.x)};
    else
        p = {r.x_min, p.y + (q.y - p.y) * (r.x_min - p.x) / (q.x - p.x)};
}

// Each clip puts one coordinate on a bound, so an end settles within six
// clips; rounding must not keep the loop going past that.
constexpr int max_clips = 12;

// Needs a.x and b.x to differ. clip_slab ensures it by calling this just for edges whose ends lie
// on different sides of x.
Point2 cross_x(const Point2& a, const Point2& b, float x)
{
    return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
}

Point2 cross_y(const Point2& a, const Point2& b, float y)
{
    return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
}

// One slab of the polygon clip: lo_bit / hi_bit mark the points beyond the
// slab's two bounds; the crossings of edges that leave or enter it are kept.
std::vector<Point2> clip_slab(const std::vector<Point2>& in, const Rect2& r, bool along_x)
{
    const int lo_bit = along_x ? RECT_OUT_X_MIN : RECT_OUT_Y_MIN;
    const int hi_bit = along_x ? RECT_OUT_X_MAX : RECT_OUT_Y_MAX;
    const float lo = along_x ? r.x_min : r.y_min;
    const float hi = along_x ? r.x_max : r.y_max;
    auto cross = [&](const Point2& a, const Point2& b, float v) {
        return along_x ? cross_x(a, b, v) : cross_y(a, b, v);
    };
    std::vector<Point2> out;
    // An edge adds at most two points: its start or entry crossing, then its exit crossing.
    out.reserve(in.size() * 2);
    const size_t n = in.size();
    for (size_t k = 0; k < n; ++k) {
        const Point2& a = in[k];
        // The modulo joins the last point back to the first, which closes the polygon.
        const Point2& b = in[(k + 1) % n];
        const int ca = rect_outcode(a.x, a.y, r) & (lo_bit | hi_bit);
        const int cb = rect_outcode(b.x, b.y, r) & (lo_bit | hi_bit);
        // A start inside the slab is kept; a start outside is replaced by the crossing where the
        // edge comes in. The end b is left for its own turn as a, so it is not stored twice.
        if (ca == 0)
            out.push_back(a);
        else if ((ca & lo_bit) && !(cb & lo_bit))
            out.push_back(cross(a, b, lo));
        else if ((ca & hi_bit) && !(cb & hi_bit))
            out.push_back(cross(a, b, hi));
        // The exit follows the entry, which keeps the output in order around the polygon. An edge
        // from x = -1 to x = 5 across the slab 0..4 has both ends outside and still adds two
        // points, at 0 and at 4.
        if ((cb & lo_bit) && !(ca & lo_bit))
            out.push_back(cross(a, b, lo));
        else if ((cb & hi_bit) && !(ca & hi_bit))
            out.push_back(cross(a, b, hi));
    }
    return out;
}

// 1 all inside, -1 all beyond one bound, 0 undecided.
int classify(const std::vector<Point2>& pts, const Rect2& r)
{
    if (pts.empty())
        return -1;
    // A bit that survives in all marks one bound with the whole set beyond it; any collects the
    // bits seen at least once.
    int all = ~0;
    int any = 0;
    for (const Point2& p : pts) {
        const int c = rect_outcode(p.x, p.y, r);
        all &= c;
        any |= c;
    }
    if (all != 0)
        return -1;
    return any == 0 ? 1 : 0;
}

// Horner's form, evaluated in double so that the sign tests of the root search suffer less from
// rounding near a root.
double poly(double a, double b, double c, double d, double e, double t)
{
    return (((a * t + b) * t + c) * t + d) * t + e;
}

// The derivative of poly, 4a t^3 + 3b t^2 + 2c t + d; e drops out.
double slope(double a, double b, double c, double d, double t)
{
    return ((4.0 * a * t + 3.0 * b) * t + 2.0 * c) * t + d;
}

} // namespace

bool sweep_point_sphere(float& t, D3DVECTOR p, D3DVECTOR d, Sphere3 sphere)
{
    const D3DVECTOR v{sphere.centre.x - p.x, sphere.centre.y - p.y, sphere.centre.z - p.z};
    return point_toward(t, v, d, sphere.radius, false);
}

bool sweep_sphere_sphere(float& t, Sphere3 moving, D3DVECTOR d, Sphere3 fixed)
{
    // The radii are tested one by one because their sum would hide a single zero from
    // point_toward. Radii 1 and 2, centres 10 apart and a step of 14 straight at the other sphere
    // give e = 7 and t = 0.5.
    if (moving.radius == 0.0f || fixed.radius == 0.0f)
        return false;
    const D3DVECTOR v{fixed.centre.x - moving.centre.x, fixed.centre.y - moving.centre.y,
                      fixed.centre.z - moving.centre.z};
    return point_toward(t, v, d, moving.radius + fixed.radius, true);
}

bool sweep_point_axis_cylinder(float& t, D3DVECTOR p, D3DVECTOR d, D3DVECTOR c, float radius,
                               int axis)
{
    D3DVECTOR v{c.x - p.x, c.y - p.y, c.z - p.z};
    // Dropping the axis from both offset and motion leaves a circle test in the plane across it. A
    // step purely along the axis then has zero length and hits just when the point starts within
    // the radius.
    zero_axis(v, axis);
    zero_axis(d, axis);
    return point_toward(t, v, d, radius, false);
}

int box_outcode(D3DVECTOR p, Box3 box)
{
    int code = 0;
    if (p.x < box.min.x)
        code |= OUT_X_MIN;
    if (p.x > box.max.x)
        code |= OUT_X_MAX;
    if (p.y < box.min.y)
        code |= OUT_Y_MIN;
    if (p.y > box.max.y)
        code |= OUT_Y_MAX;
    if (p.z < box.min.z)
        code |= OUT_Z_MIN;
    if (p.z > box.max.z)
        code |= OUT_Z_MAX;
    return code;
}

bool segment_meets_box(D3DVECTOR a, D3DVECTOR b, Box3 box)
{
    int ca = box_outcode(a, box);
    int cb = box_outcode(b, box);
    for (int i = 0; i < max_clips; ++i) {
        if ((ca | cb) == 0)
            return true;
        // Both ends beyond the same face means no part of the segment can reach the box. Ends
        // beyond different faces decide nothing yet, so one of them is clipped and its outcode
        // taken afresh.
        if (ca & cb)
            return false;
        if (ca) {
            clip_end_3d(a, b, ca, box);
            ca = box_outcode(a, box);
        } else {
            clip_end_3d(b, a, cb, box);
            cb = box_outcode(b, box);
        }
    }
    return false;
}

int rect_outcode(float x, float y, Rect2 rect)
{
    int code = 0;
    if (x < rect.x_min)
        code |= RECT_OUT_X_MIN;
    if (x > rect.x_max)
        code |= RECT_OUT_X_MAX;
    if (y < rect.y_min)
        code |= RECT_OUT_Y_MIN;
    if (y > rect.y_max)
        code |= RECT_OUT_Y_MAX;
    return code;
}

bool clip_segment_rect(float& x0, float& y0, float& x1, float& y1, Rect2 rect)
{
    // The clipping runs on copies, so the caller's ends keep their values when the answer is
    // false.
    Point2 a{x0, y0};
    Point2 b{x1, y1};
    int ca = rect_outcode(a.x, a.y, rect);
    int cb = rect_outcode(b.x, b.y, rect);
    for (int i = 0; i < max_clips; ++i) {
        if ((ca | cb) == 0) {
            x0 = a.x;
            y0 = a.y;
            x1 = b.x;
            y1 = b.y;
            return true;
        }
        if (ca & cb)
            return false;
        if (ca) {
            clip_end_2d(a, b, ca, rect);
            ca = rect_outcode(a.x, a.y, rect);
        } else {
            clip_end_2d(b, a, cb, rect);
            cb = rect_outcode(b.x, b.y, rect);
        }
    }
    return false;
}

bool polygon_meets_rect(const Point2* points, int count, Rect2 rect)
{
    if (!points || count <= 0)
        return false;
    std::vector<Point2> pts(points, points + count);
    if (const int c = classify(pts, rect); c != 0)
        return c > 0;
    // A polygon can pass outside a corner of the rectangle with its points beyond different
    // bounds, which the first classify cannot settle. Once cut to the x slab, what remains may lie
    // wholly beyond one y bound.
    pts = clip_slab(pts, rect, true);
    if (const int c = classify(pts, rect); c != 0)
        return c > 0;
    pts = clip_slab(pts, rect, false);
    // A polygon that surrounds the rectangle also ends here: none of its own points is inside, but
    // the crossings made by the two cuts remain.
    return !pts.empty();
}

bool oriented_box_frame(Box3& extent, D3DMATRIX& frame, const OrientedBox& box)
{
    float len[3];
    D3DVECTOR u[3];
    for (int i = 0; i < 3; ++i) {
        len[i] = vecmath::length(box.edge[i]);
        if (len[i] == 0.0f)
            return false;
        u[i] = {box.edge[i].x / len[i], box.edge[i].y / len[i], box.edge[i].z / len[i]};
    }
    // o is the corner where the three edges start; it becomes the origin of the frame.
    const D3DVECTOR o{
        box.centre.x - 0.5f * (box.edge[0].x + box.edge[1].x + box.edge[2].x),
        box.centre.y - 0.5f * (box.edge[0].y + box.edge[1].y + box.edge[2].y),
        box.centre.z - 0.5f * (box.edge[0].z + box.edge[1].z + box.edge[2].z),
    };
    // Each unit edge fills a column, so a row vector p comes out as dot(u[i], p - o), its distance
    // along edge i. This relies on the edges being perpendicular. Edges of 2, 4 and 6 along x, y
    // and z around the centre (5, 5, 5) give o = (4, 3, 2), and the centre maps to (1, 2, 3).
    for (int i = 0; i < 3; ++i) {
        frame.m[0][i] = u[i].x;
        frame.m[1][i] = u[i].y;
        frame.m[2][i] = u[i].z;
        frame.m[3][i] = -vecmath::dot_product(u[i], o);
    }
    frame.m[0][3] = frame.m[1][3] = frame.m[2][3] = 0.0f;
    frame.m[3][3] = 1.0f;
    extent.min = {0.0f, 0.0f, 0.0f};
    extent.max = {len[0], len[1], len[2]};
    return true;
}

OrientedBox& transform_oriented_box(OrientedBox& out, const OrientedBox& box, const D3DMATRIX& m)
{
    // Edges are differences between corners and must not pick up the matrix's translation; the
    // centre is a position and must.
    for (int i = 0; i < 3; ++i)
        vecmath::vector_transform(out.edge[i], box.edge[i], m);
    vecmath::point_transform(out.centre, box.centre, m);
    return out;
}

void transform_oriented_box_in_place(OrientedBox& box, const D3DMATRIX& m)
{
    // Source and destination are the same object, so the transform helpers have to cope with an
    // output that is also their input.
    transform_oriented_box(box, box, m);
}

OrientedBox& box_as_oriented_box(OrientedBox& out, Box3 box)
{
    // Edge i runs along axis i. A box that is flat on one axis gets a zero-length edge there, and
    // oriented_box_frame refuses it.
    out.edge[0] = {box.max.x - box.min.x, 0.0f, 0.0f};
    out.edge[1] = {0.0f, box.max.y - box.min.y, 0.0f};
    out.edge[2] = {0.0f, 0.0f, box.max.z - box.min.z};
    out.centre = {(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                  (box.min.z + box.max.z) * 0.5f};
    return out;
}

void box_to_oriented_box(OrientedBox& out, Box3 box, const D3DMATRIX& m)
{
    box_as_oriented_box(out, box);
    transform_oriented_box_in_place(out, m);
}

bool intersect_lines_2d(float& x, float& y, float a, float b, float c, float d, float e, float f)
{
    // Cramer's rule, with g as the determinant. For x - 2 = 0 and y - 3 = 0, g is 1 and the
    // crossing is (2, 3). x and y stay unwritten when g is zero.
    const float g = a * e - b * d;
    if (g == 0.0f)
        return false;
    x = (b * f - e * c) / g;
    y = (d * c - a * f) / g;
    return true;
}

int16_t solve_quadratic_pair(float& root1, float& root2, float a, float b, float c)
{
    if (a == 0.0f) {
        if (b == 0.0f)
            return 0;
        root2 = -c / b;
        root1 = root2;
        return 1;
    }
    const float disc = b * b - c * 4.0f * a;
    const float inv = 1.0f / (2.0f * a);
    if (disc == 0.0f) {
        root2 = -b * inv;
        root1 = root2;
        return 1;
    }
    if (disc < 0.0f)
        return 0;
    const float s = std::sqrt(disc);
    // For t^2 - 5t + 6, disc is 1 and the roots are 2 and 3. A negative a makes inv negative and
    // swaps the order: -t^2 + 5t - 6 gives 3 and then 2.
    root1 = inv * (-b - s);
    root2 = inv * (s - b);
    return 2;
}

float refine_quartic_root(float a, float b, float c, float d, float e, float t0)
{
    double best = t0;
    double best_err = std::fabs(poly(a, b, c, d, e, t0));
    double t = t0;
    for (int i = 0; i < 8; ++i) {
        const double s = slope(a, b, c, d, t);
        // A flat spot gives Newton nowhere to go.
        if (s == 0.0)
            break;
        t -= poly(a, b, c, d, e, t) / s;
        const double err = std::fabs(poly(a, b, c, d, e, t));
        // A Newton step may overshoot, so the best t so far is kept apart from the running one,
        // and the result is no worse than t0.
        if (err < best_err) {
            best = t;
            best_err = err;
        }
    }
    return static_cast<float>(best);
}

namespace {

// Past float's spacing an interval stops shrinking when split in 16, so
// the bisection is bounded in depth as well as in width.
constexpr int max_quartic_depth = 64;

// Walks the interval upwards in 16 steps and looks in each for a sign change or a dip to zero, so
// that lower roots are met first. It calls itself to narrow a step, and also on the derivative to
// find a turning point.
float quartic_root(float a, float b, float c, float d, float e, float lo, float hi, int depth)
{
    const float none = lo - 1.0f;
    if (a == 0.0f && b == 0.0f) {
        if (c != 0.0f) {
            const double disc = double(d) * d - 4.0 * double(c) * e;
            if (disc < 0.0)
                return none;
            const double s = std::sqrt(disc);
            double r = (-double(d) - s) / c * 0.5;
            if (r < lo)
                r = (-double(d) + s) / c * 0.5;
            return static_cast<float>(r);
        }
        if (d != 0.0f)
            return -e / d;
        return none;
    }
    if (lo >= hi - 0.000001f || depth >= max_quartic_depth)
        return none;
    float t0 = lo;
    double p0 = poly(a, b, c, d, e, lo);
    double s0 = slope(a, b, c, d, lo);
    for (int i = 1; i <= 16; ++i) {
        const float ti = lo + (hi - lo) * static_cast<float>(i) / 16.0f;
        const double pi = poly(a, b, c, d, e, ti);
        // The sign changes within this step. If the curve already heads for zero at t0, Newton can
        // start there; otherwise it turns first, and the step is split again.
        if (p0 > 0.0 && pi < 0.0) {
            if (s0 < 0.0)
                return refine_quartic_root(a, b, c, d, e, t0);
            return quartic_root(a, b, c, d, e, t0, ti, depth + 1);
        }
        if (p0 < 0.0 && pi > 0.0) {
            if (s0 > 0.0)
                return refine_quartic_root(a, b, c, d, e, t0);
            return quartic_root(a, b, c, d, e, t0, ti, depth + 1);
        }
        // Both ends are positive but the curve is falling, so it may dip below zero and return, as
        // one with zeros at 3.3 and 3.7 does between 3 and 4. The derivative, passed as a cubic,
        // gives the turning point m. A failed search returns t0 - 1, which the m >= t0 test
        // filters out.
        if (p0 > 0.0 && pi > 0.0 && s0 < 0.0) {
            const float m = quartic_root(0.0f, 4.0f * a, 3.0f * b, 2.0f * c, d, t0, ti, depth + 1);
            if (m >= t0) {
                const double pm = poly(a, b, c, d, e, m);
                if (pm == 0.0)
                    return m;
                // The curve is already past zero at the turning point, so it crossed between t0
                // and m.
                if (pm < 0.0)
                    return refine_quartic_root(a, b, c, d, e, t0);
            }
        } else if (p0 < 0.0 && pi < 0.0 && s0 > 0.0) {
            const float m = quartic_root(0.0f, 4.0f * a, 3.0f * b, 2.0f * c, d, t0, ti, depth + 1);
            if (m >= t0) {
                const double pm = poly(a, b, c, d, e, m);
                if (pm == 0.0)
                    return m;
                if (pm > 0.0)
                    return refine_quartic_root(a, b, c, d, e, t0);
            }
        } else if (pi == 0.0) {
            return ti;
        }
        t0 = ti;
        p0 = pi;
        s0 = slope(a, b, c, d, ti);
    }
    return none;
}

} // namespace

float smallest_quartic_root(float a, float b, float c, float d, float e, float lo, float hi)
{
    return quartic_root(a, b, c, d, e, lo, hi, 0);
}
