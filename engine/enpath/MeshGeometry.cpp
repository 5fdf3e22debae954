/*
 * Integer and float versions of the same plane geometry: vector arithmetic, distances to boxes and
 * segments, and line crossings given as fractions. Crossings share one denominator and are left
 * undivided, so integer callers can compare them exactly through the fraction comparison.
 */
#include "enpath/MeshGeometry.h"

#include <algorithm>

namespace {

template <class T> T axis_gap(T v, T lo, T hi)
{
    return v < lo ? lo - v : v > hi ? v - hi : T(0);
}

} // namespace

IntVec2 vec2_add(IntVec2 a, IntVec2 b)
{
    return {a.x + b.x, a.y + b.y};
}

IntVec2 vec2_sub(IntVec2 a, IntVec2 b)
{
    return {a.x - b.x, a.y - b.y};
}

IntVec2 vec2_scale(IntVec2 a, float f)
{
    // The product is formed in float, so coordinates beyond 2^24 may be rounded before the clamp.
    return {clamp_to_int(static_cast<double>(static_cast<float>(a.x) * f)),
            clamp_to_int(static_cast<double>(static_cast<float>(a.y) * f))};
}

int64_t vec2_dot(IntVec2 a, IntVec2 b)
{
    // One factor is widened before multiplying, so a product of two 32-bit coordinates cannot
    // overflow.
    return static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y;
}

int64_t vec2_length_sq(IntVec2 a)
{
    return vec2_dot(a, a);
}

int64_t box_distance_sq_2d_int(IntVec2 p, IntVec2 lo, IntVec2 hi)
{
    const int64_t dx = axis_gap<int64_t>(p.x, lo.x, hi.x);
    const int64_t dy = axis_gap<int64_t>(p.y, lo.y, hi.y);
    return dx * dx + dy * dy;
}

float box_distance_sq_2d(float px, float py, float x0, float y0, float x1, float y1)
{
    const float dx = axis_gap(px, x0, x1);
    const float dy = axis_gap(py, y0, y1);
    return dx * dx + dy * dy;
}

float box_distance_sq_3d(const float p[3], const float lo[3], const float hi[3])
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = axis_gap(p[i], lo[i], hi[i]);
        sum += d * d;
    }
    return sum;
}

bool segment_intersect_int(IntVec2 a, IntVec2 b, IntVec2 c, IntVec2 d, int64_t& p, int64_t& q,
                           int64_t& r)
{
    // Widened before subtracting, since two 32-bit coordinates can differ by more than 32 bits
    // hold.
    const int64_t abx = b.x - static_cast<int64_t>(a.x), aby = b.y - static_cast<int64_t>(a.y);
    const int64_t cdx = d.x - static_cast<int64_t>(c.x), cdy = d.y - static_cast<int64_t>(c.y);
    const int64_t acx = c.x - static_cast<int64_t>(a.x), acy = c.y - static_cast<int64_t>(a.y);
    p = aby * cdx - abx * cdy;
    q = acy * cdx - acx * cdy;
    r = abx * acy - aby * acx;
    // Flipping all three signs keeps both fractions and lets a caller test 0 <= q <= p without
    // dividing. A (0,0), B (4,0), C (1,-2), D (1,2) give -16, -4, -8, then 16, 4, 8: a quarter
    // along A-B, halfway along C-D.
    if (p < 0) {
        p = -p;
        q = -q;
        r = -r;
    }
    return p != 0;
}

bool segment_intersect_float(FloatVec2 a, FloatVec2 b, FloatVec2 c, FloatVec2 d, float& p, float& q,
                             float& r)
{
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float cdx = d.x - c.x, cdy = d.y - c.y;
    const float acx = c.x - a.x, acy = c.y - a.y;
    p = aby * cdx - abx * cdy;
    q = acy * cdx - acx * cdy;
    r = abx * acy - aby * acx;
    if (p < 0) {
        p = -p;
        q = -q;
        r = -r;
    }
    return p != 0;
}

int64_t line_crossing_int(IntVec2 a, IntVec2 b, IntVec2 c, IntVec2 d, int64_t& q, int64_t& r)
{
    int64_t p;
    segment_intersect_int(a, b, c, d, p, q, r);
    return p;
}

float line_crossing_float(FloatVec2 a, FloatVec2 b, FloatVec2 c, FloatVec2 d, float& q, float& r)
{
    float p;
    segment_intersect_float(a, b, c, d, p, q, r);
    return p;
}

int compare_fractions(int64_t a, int64_t b, int64_t c, int64_t d)
{
    // 128-bit products: the mesh's numerators can exceed 32 bits each.
    const __int128 left = static_cast<__int128>(a) * d;
    // Cross-multiplying keeps the order only while both denominators are positive: 1/3 against 2/5
    // compares 5 with 6 and gives -1.
    const __int128 right = static_cast<__int128>(c) * b;
    return left < right ? -1 : left > right ? 1 : 0;
}

float segment_distance_sq_float(FloatVec2 a, FloatVec2 b, FloatVec2 p)
{
    const float bx = b.x - a.x, by = b.y - a.y;
    const float px = p.x - a.x, py = p.y - a.y;
    const float len_sq = bx * bx + by * by;
    const float u = bx * px + by * py;
    // The foot of the perpendicular lies on the segment when u is within 0 to len_sq. For A (0,0),
    // B (4,0), p (1,3), u is 4, cross is 12 and the result 144 / 16 = 9. A zero-length segment
    // falls through to the end points, avoiding a division by zero.
    if (u >= 0 && u <= len_sq && len_sq > 0) {
        const float cross = bx * py - by * px;
        return cross * cross / len_sq;
    }
    const float qx = p.x - b.x, qy = p.y - b.y;
    return std::min(px * px + py * py, qx * qx + qy * qy);
}
