/*
 * Supplies the vector, matrix, box, plane, segment and quad arithmetic of the 3D engine, and
 * converts vertices between its byte layouts. Matrices follow the row-vector convention of
 * Direct3D: rows 1 to 3 are the x, y and z axes and row 4 is the position. Results mostly go into
 * an out reference that is also returned, so calls can be nested. Boxes include their faces and
 * are empty once a minimum exceeds its maximum; segments are measured by t, 0 at the start and 1
 * at the end. The one result kept between calls that changes is the shared matrix in
 * matrix_for_angle8.
 */
#include "en3d/Math3D.h"

#include "en3d/VecMath.h"

#include <cmath>
#include <cstring>

using vecmath::cross_product;
using vecmath::dot_product;
using vecmath::length;
using vecmath::length_sq;

namespace {

constexpr float pi = 3.14159265358979f;

// Below this the triangle is edge-on to the segment (or, one-sided, faces away).
constexpr float triangle_det_min = 0.0001f;

D3DXVECTOR3 dx(const D3DVECTOR& v)
{
    return D3DXVECTOR3(v);
}

// A NaN fails both comparisons and comes back unchanged.
float clamp_unit(float x)
{
    return x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x);
}

// Returns 1 and sets t when the coordinate changes along the segment; -1 when it is constant and
// equal to value, so every t fits; 0 when it never gets there. In the last two cases t is left
// alone. From 2 to 6, value 3 gives t = 0.25; t may also fall outside 0..1.
int axis_param(float& t, float start, float end, float value)
{
    if (end != start) {
        t = (value - start) / (end - start);
        return 1;
    }
    return start == value ? -1 : 0;
}

} // namespace

D3DMATRIX matrix_identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

D3DVECTOR& vector_copy(D3DVECTOR& out, const D3DVECTOR& v)
{
    out = v;
    return out;
}

// Reads row 1, the x axis; matrix_get_up and matrix_get_at read rows 2 and 3 in the same way.
D3DVECTOR& vector_copy(D3DVECTOR& out, const D3DMATRIX& m)
{
    out = D3DVECTOR{m._11, m._12, m._13};
    return out;
}

D3DVECTOR& vector_negate(D3DVECTOR& out, const D3DVECTOR& v)
{
    out = D3DVECTOR{-v.x, -v.y, -v.z};
    return out;
}

D3DVECTOR& vector_add(D3DVECTOR& out, const D3DVECTOR& a, const D3DVECTOR& b)
{
    // The right side is complete before it is stored, so out may be a or b; vector_add_to depends
    // on that.
    out = D3DVECTOR{a.x + b.x, a.y + b.y, a.z + b.z};
    return out;
}

D3DVECTOR& vector_subtract(D3DVECTOR& out, const D3DVECTOR& a, const D3DVECTOR& b)
{
    out = D3DVECTOR{a.x - b.x, a.y - b.y, a.z - b.z};
    return out;
}

D3DVECTOR& vector_scale(D3DVECTOR& out, const D3DVECTOR& v, float s)
{
    out = D3DVECTOR{v.x * s, v.y * s, v.z * s};
    return out;
}

D3DVECTOR& vector_scale_by(D3DVECTOR& out, float s, const D3DVECTOR& v)
{
    return vector_scale(out, v, s);
}

D3DVECTOR& vector_add_to(D3DVECTOR& a, const D3DVECTOR& b)
{
    return vector_add(a, a, b);
}

D3DVECTOR& vector_subtract_from(D3DVECTOR& a, const D3DVECTOR& b)
{
    return vector_subtract(a, a, b);
}

D3DVECTOR& vector_scale_in_place(D3DVECTOR& v, float s)
{
    return vector_scale(v, v, s);
}

// Exact comparison without tolerance, so values that differ only by rounding are unequal.
bool vector_equal(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool vector_not_equal(const D3DVECTOR& a, const float* p)
{
    return a.x != p[0] || a.y != p[1] || a.z != p[2];
}

D3DVECTOR& vector_copy_negate_y(D3DVECTOR& out, const D3DVECTOR& v)
{
    out = D3DVECTOR{v.x, -v.y, v.z};
    return out;
}

D3DVECTOR& vector_normalize_copy(D3DVECTOR& out, const D3DVECTOR& v)
{
    out = v;
    vecmath::vector_normalize(out);
    return out;
}

D3DMATRIX& matrix_translation(D3DMATRIX& out, const D3DVECTOR& v)
{
    out = matrix_identity();
    out._41 = v.x, out._42 = v.y, out._43 = v.z;
    return out;
}

D3DMATRIX& matrix_rotation_x(D3DMATRIX& out, float angle)
{
    D3DXMATRIX m;
    out = *D3DXMatrixRotationX(&m, angle);
    return out;
}

D3DMATRIX& matrix_rotation_y(D3DMATRIX& out, float angle)
{
    D3DXMATRIX m;
    out = *D3DXMatrixRotationY(&m, angle);
    return out;
}

// A positive angle turns +x towards +y: a quarter turn makes row 1 (0, 1, 0).
D3DMATRIX& matrix_rotation_z(D3DMATRIX& out, float angle)
{
    D3DXMATRIX m;
    out = *D3DXMatrixRotationZ(&m, angle);
    return out;
}

D3DMATRIX& matrix_rotation_axis(D3DMATRIX& out, const D3DVECTOR& axis, float angle)
{
    const D3DXVECTOR3 a = dx(axis);
    D3DXMATRIX m;
    out = *D3DXMatrixRotationAxis(&m, &a, angle);
    return out;
}

D3DVECTOR& matrix_get_up(D3DVECTOR& out, const D3DMATRIX& m)
{
    out = D3DVECTOR{m._21, m._22, m._23};
    return out;
}

D3DVECTOR& matrix_get_at(D3DVECTOR& out, const D3DMATRIX& m)
{
    out = D3DVECTOR{m._31, m._32, m._33};
    return out;
}

D3DVECTOR& matrix_get_pos(D3DVECTOR& out, const D3DMATRIX& m)
{
    out = D3DVECTOR{m._41, m._42, m._43};
    return out;
}

D3DMATRIX& matrix_set_pos(D3DMATRIX& m, const D3DVECTOR& v)
{
    m._41 = v.x, m._42 = v.y, m._43 = v.z;
    return m;
}

// Copies the upper 3 x 3 part only; the position and fourth column of dst stay as they were.
D3DMATRIX& matrix_copy_rotation(D3DMATRIX& dst, const D3DMATRIX& src)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            dst.m[i][j] = src.m[i][j];
        }
    }
    return dst;
}

// Flips the y axis, which turns a right-handed set of axes into a left-handed one and back.
D3DMATRIX& matrix_copy_negate_row2(D3DMATRIX& dst, const D3DMATRIX& src)
{
    dst = src;
    for (int j = 0; j < 4; ++j) {
        dst.m[1][j] = -dst.m[1][j];
    }
    return dst;
}

// Starts with the z axis along +x and the y axis along -z, then applies heading, pitch, roll and
// distance in that order. With heading 0 and pitch a quarter turn, the z axis ends up as (0, 0,
// -1).
D3DMATRIX& matrix_orbit_view(D3DMATRIX& out, float heading, float pitch, float roll, float distance)
{
    D3DMATRIX m = matrix_identity();
    m._11 = 0, m._12 = -1;
    m._22 = 0, m._23 = -1;
    m._31 = 1, m._33 = 0;
    D3DMATRIX r;
    vecmath::matrix_multiply(m, matrix_rotation_z(r, heading));
    D3DVECTOR row;
    // Pitch turns about the x axis as heading has left it, so this step cannot come before the
    // heading.
    vecmath::matrix_multiply(m, matrix_rotation_axis(r, vector_copy(row, m), -pitch));
    if (roll != 0.0f) {
        vecmath::matrix_multiply(m, matrix_rotation_axis(r, matrix_get_at(row, m), roll));
    }
    if (distance != 0.0f) {
        D3DVECTOR v;
        // Backs away along the final z axis, hence after all rotations: looking along (1, 0, 0) at
        // distance 10 gives the position (-10, 0, 0).
        vector_scale_in_place(matrix_get_at(v, m), -distance);
        vecmath::matrix_multiply_translation(m, v);
    }
    out = m;
    return out;
}

// Turns by a about z, then by b about the new y axis, then by c about the new x axis. Row 1
// becomes (cos a cos b, sin a cos b, -sin b), which is what matrix_to_angles reads back.
D3DMATRIX& matrix_from_angles(D3DMATRIX& out, float a, float b, float c)
{
    D3DMATRIX m, r;
    D3DVECTOR row;
    matrix_rotation_z(m, a);
    vecmath::matrix_multiply(m, matrix_rotation_axis(r, matrix_get_up(row, m), b));
    vecmath::matrix_multiply(m, matrix_rotation_axis(r, vector_copy(row, m), c));
    out = m;
    return out;
}

// Undoes matrix_from_angles, with b between -90 and 90 degrees, all in radians. Dividing by the
// length of row 1 takes out a uniform scale: row 1 = (0, 2, 0) gives n = 2, b = 0 and a = a
// quarter turn. A zero row 1 has no angles and yields NaN for b.
void matrix_to_angles(const D3DMATRIX& m, float& a, float& b, float& c)
{
    const float n = std::sqrt(m._11 * m._11 + m._12 * m._12 + m._13 * m._13);
    // Rounding may put _13 / n a hair outside -1..1 at b = +-90 degrees.
    b = std::asin(clamp_unit(-m._13 / n));
    if (m._11 < -1e-10f || m._11 > 1e-10f || m._12 < -1e-10f || m._12 > 1e-10f) {
        a = std::atan2(m._12, m._11);
        c = std::atan2(m._23, m._33);
    } else {
        // Here row 1 is parallel to z, and turns by a and by c have the same effect, so the whole
        // turn is given to a. With c = 0 row 2 is (-sin a, cos a, 0), whose atan2 is a plus a
        // quarter turn; that is subtracted.
        a = std::atan2(m._22, m._21) - pi / 2;
        c = 0.0f;
    }
}

// m must be a pure rotation, since no scale is taken out here as it is in matrix_to_angles.
void matrix_to_axis_angle(const D3DMATRIX& m, D3DVECTOR& axis, float& angle)
{
    const D3DXMATRIX copy(m);
    D3DXQUATERNION q;
    D3DXQuaternionRotationMatrix(&q, &copy);
    D3DXVECTOR3 v;
    D3DXQuaternionToAxisAngle(&q, &v, &angle);
    axis = v;
}

// Returns a pointer into static storage. Multiples of 45 degrees come from a fixed table; other
// angles share one matrix that the next such call overwrites, so copy the result before asking
// again, and do not call it from two threads.
const D3DMATRIX* matrix_for_angle8(Angle8 angle)
{
    // Exact zeros and ones on the quarter turns, where sin and cos of a float pi would not be.
    static const struct Eighths
    {
        D3DMATRIX m[8];
        Eighths()
        {
            const float h = 0.70710678f;
            const float cosines[8] = {1, h, 0, -h, -1, -h, 0, h};
            const float sines[8] = {0, h, 1, h, 0, -h, -1, -h};
            for (int k = 0; k < 8; ++k) {
                m[k] = matrix_identity();
                m[k]._11 = m[k]._22 = cosines[k];
                m[k]._12 = sines[k];
                m[k]._21 = -sines[k];
            }
        }
    } eighths;
    static D3DMATRIX shared;
    const long degrees = std::lround(angle.to_degrees()); // half away from zero
    // The test uses whole degrees, so an angle near 44.6 would also get the 45 degree entry. 90
    // picks entry 2, and 360 gives 8 % 8 = 0, the identity.
    if (degrees >= 0 && degrees <= 360 && degrees % 45 == 0) {
        return &eighths.m[(degrees / 45) % 8];
    }
    matrix_rotation_z(shared, angle.to_radians());
    return &shared;
}

// Quaternions hold the half angle, in the order x, y, z, w: half a turn about x is (1, 0, 0, 0) up
// to rounding.
D3DXQUATERNION& quaternion_about_x(D3DXQUATERNION& out, float angle)
{
    out = D3DXQUATERNION(std::sin(angle / 2), 0, 0, std::cos(angle / 2));
    return out;
}

D3DXQUATERNION& quaternion_about_y(D3DXQUATERNION& out, float angle)
{
    out = D3DXQUATERNION(0, std::sin(angle / 2), 0, std::cos(angle / 2));
    return out;
}

D3DXQUATERNION& quaternion_about_z(D3DXQUATERNION& out, float angle)
{
    out = D3DXQUATERNION(0, 0, std::sin(angle / 2), std::cos(angle / 2));
    return out;
}

// axis must have length 1; it is not normalised here, and another length gives a quaternion that
// is not a unit one.
D3DXQUATERNION& quaternion_from_axis_angle(D3DXQUATERNION& out, const D3DVECTOR& axis, float angle)
{
    const float s = std::sin(angle / 2);
    out = D3DXQUATERNION(axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2));
    return out;
}

// A box with min equal to max is a single point and not empty.
bool box_is_empty(const Box3& box)
{
    return box.min.x > box.max.x || box.min.y > box.max.y || box.min.z > box.max.z;
}

Box3& box_set(Box3& box, const D3DVECTOR& p)
{
    box.min = box.max = p;
    return box;
}

Box3& box_extend(Box3& box, const D3DVECTOR& p)
{
    // An empty box is replaced, not stretched: with x from 1 down to -1 and a point at 5, the code
    // below would give 1..5 although only 5 was added.
    if (box_is_empty(box)) {
        return box_set(box, p);
    }
    box.min =
        D3DVECTOR{std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z)};
    box.max =
        D3DVECTOR{std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z)};
    return box;
}

// An empty side adds nothing, so its inverted bounds never enter the result; if both are empty,
// box stays as it is.
Box3& box_union(Box3& box, const Box3& other)
{
    if (box_is_empty(other)) {
        return box;
    }
    if (box_is_empty(box)) {
        box = other;
        return box;
    }
    box.min = D3DVECTOR{std::fmin(box.min.x, other.min.x), std::fmin(box.min.y, other.min.y),
                        std::fmin(box.min.z, other.min.z)};
    box.max = D3DVECTOR{std::fmax(box.max.x, other.max.x), std::fmax(box.max.y, other.max.y),
                        std::fmax(box.max.z, other.max.z)};
    return box;
}

Box3& box_intersect(Box3& box, const Box3& other)
{
    box.min = D3DVECTOR{std::fmax(box.min.x, other.min.x), std::fmax(box.min.y, other.min.y),
                        std::fmax(box.min.z, other.min.z)};
    box.max = D3DVECTOR{std::fmin(box.max.x, other.max.x), std::fmin(box.max.y, other.max.y),
                        std::fmin(box.max.z, other.max.z)};
    return box;
}

Box3& box_copy(const Box3& box, Box3& out)
{
    out = box;
    return out;
}

D3DVECTOR& box_center(const Box3& box, D3DVECTOR& out)
{
    out = D3DVECTOR{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                    (box.min.z + box.max.z) * 0.5f};
    return out;
}

// Points on a face count as inside, and an empty box contains nothing.
bool box_contains(const Box3& box, const D3DVECTOR& p)
{
    return box.min.x <= p.x && p.x <= box.max.x && box.min.y <= p.y && p.y <= box.max.y &&
           box.min.z <= p.z && p.z <= box.max.z;
}

namespace {

bool ranges_overlap(float amin, float amax, float bmin, float bmax)
{
    return (bmin <= amin && amin <= bmax) || (amin <= bmin && bmin <= amax);
}

} // namespace

bool boxes_overlap(const Box3& box, const Box3& other)
{
    return ranges_overlap(box.min.x, box.max.x, other.min.x, other.max.x) &&
           ranges_overlap(box.min.y, box.max.y, other.min.y, other.max.y) &&
           ranges_overlap(box.min.z, box.max.z, other.min.z, other.max.z);
}

bool sphere_contains(const Sphere3& sphere, const D3DVECTOR& p)
{
    D3DVECTOR d;
    return length(vector_subtract(d, p, sphere.centre)) <= sphere.radius;
}

bool spheres_overlap(const Sphere3& a, const Sphere3& b)
{
    D3DVECTOR d;
    return length(vector_subtract(d, a.centre, b.centre)) <= a.radius + b.radius;
}

Box3& sphere_bounds(const Sphere3& sphere, Box3& out)
{
    const D3DVECTOR& c = sphere.centre;
    const float r = sphere.radius;
    out.min = D3DVECTOR{c.x - r, c.y - r, c.z - r};
    out.max = D3DVECTOR{c.x + r, c.y + r, c.z + r};
    return out;
}

// centre lies at half height and the axis runs along z: height 4 at z = 10 covers 8 to 12, ends
// included.
bool cylinder_contains(const Cylinder3& cyl, const D3DVECTOR& p)
{
    const float dx = p.x - cyl.centre.x, dy = p.y - cyl.centre.y;
    const float half = cyl.height / 2;
    return dx * dx + dy * dy <= cyl.radius * cyl.radius && cyl.centre.z - half <= p.z &&
           p.z <= cyl.centre.z + half;
}

Box3& cylinder_bounds(const Cylinder3& cyl, Box3& out)
{
    const D3DVECTOR& c = cyl.centre;
    const float r = cyl.radius, half = cyl.height / 2;
    out.min = D3DVECTOR{c.x - r, c.y - r, c.z - half};
    out.max = D3DVECTOR{c.x + r, c.y + r, c.z + half};
    return out;
}

D3DXPLANE& plane_from_points(D3DXPLANE& out, const D3DVECTOR& p1, const D3DVECTOR& p2,
                             const D3DVECTOR& p3)
{
    const D3DXVECTOR3 a = dx(p1), b = dx(p2), c = dx(p3);
    D3DXPlaneFromPoints(&out, &a, &b, &c);
    // With a normal of length 1, plane_distance gives true distances. Swapping two of the points
    // flips the side that counts as positive.
    D3DXPlaneNormalize(&out, &out);
    return out;
}

// n is used as given, so it must have length 1 if plane_distance is to return a true distance.
D3DXPLANE& plane_from_point_normal(D3DXPLANE& out, const D3DVECTOR& p, const D3DVECTOR& n)
{
    const D3DXVECTOR3 a = dx(p), b = dx(n);
    D3DXPlaneFromPointNormal(&out, &a, &b);
    return out;
}

// Positive on the side the normal points to, negative behind; a normal of another length scales
// the result.
float plane_distance(const D3DXPLANE& plane, const D3DVECTOR& p)
{
    return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}

// Takes, on each axis, the box side lying furthest against the normal: for the normal (0, 0, -1)
// that is max.z. A result above 0 puts the whole box in front of the plane. corner may be null.
float plane_box_near_distance(const D3DXPLANE& plane, const Box3& box, D3DVECTOR* corner)
{
    const D3DVECTOR p{plane.a >= 0 ? box.min.x : box.max.x, plane.b >= 0 ? box.min.y : box.max.y,
                      plane.c >= 0 ? box.min.z : box.max.z};
    if (corner) {
        *corner = p;
    }
    return plane_distance(plane, p);
}

// The opposite corner to plane_box_near_distance; a result below 0 puts the whole box behind the
// plane.
float plane_box_far_distance(const D3DXPLANE& plane, const Box3& box, D3DVECTOR* corner)
{
    const D3DVECTOR p{plane.a >= 0 ? box.max.x : box.min.x, plane.b >= 0 ? box.max.y : box.min.y,
                      plane.c >= 0 ? box.max.z : box.min.z};
    if (corner) {
        *corner = p;
    }
    return plane_distance(plane, p);
}

// Gets the near and far distances in one pass. For the normal (0, 0, -1), d = 5 and z from 1 to 3,
// low is -3 + 5 = 2 and high is -1 + 5 = 4.
const D3DXPLANE& plane_box_distances(const D3DXPLANE& plane, const Box3& box, float& low,
                                     float& high)
{
    const float n[3] = {plane.a, plane.b, plane.c};
    const float lo[3] = {box.min.x, box.min.y, box.min.z};
    const float hi[3] = {box.max.x, box.max.y, box.max.z};
    low = high = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (n[i] >= 0) {
            low += n[i] * lo[i];
            high += n[i] * hi[i];
        } else {
            low += n[i] * hi[i];
            high += n[i] * lo[i];
        }
    }
    low += plane.d;
    high += plane.d;
    return plane;
}

// t is not limited, so a value outside 0..1 gives a point on the line beyond the segment.
D3DVECTOR& segment_point_at(D3DVECTOR& out, const Segment3& seg, float t)
{
    out = D3DVECTOR{seg.start.x + (seg.end.x - seg.start.x) * t,
                    seg.start.y + (seg.end.y - seg.start.y) * t,
                    seg.start.z + (seg.end.z - seg.start.z) * t};
    return out;
}

// Projects p onto the line through the segment; the result is not limited to 0..1. From (0, 0, 0)
// to (4, 0, 0), the point (6, 3, 0) gives 24 / 16 = 1.5.
float segment_closest_param(const Segment3& seg, const D3DVECTOR& p)
{
    D3DVECTOR d, w;
    vector_subtract(d, seg.end, seg.start);
    const float len_sq = length_sq(d);
    if (len_sq == 0.0f) {
        return 0.0f; // every point of the segment is its start
    }
    return dot_product(vector_subtract(w, p, seg.start), d) / len_sq;
}

int segment_x_param(float& t, const Segment3& seg, float value)
{
    return axis_param(t, seg.start.x, seg.end.x, value);
}

int segment_y_param(float& t, const Segment3& seg, float value)
{
    return axis_param(t, seg.start.y, seg.end.y, value);
}

int segment_z_param(float& t, const Segment3& seg, float value)
{
    return axis_param(t, seg.start.z, seg.end.z, value);
}

// Solves the plane equation for t and uses the return codes of axis_param: -1 when the segment
// lies in the plane, 0 when it is parallel and off it. For the plane z = 5 and z from 1 to 9, den
// is 8 and num 4, so t = 0.5. t is not limited to 0..1.
int segment_plane_param(float& t, const Segment3& seg, const D3DXPLANE& plane)
{
    const D3DVECTOR n{plane.a, plane.b, plane.c};
    D3DVECTOR d;
    const float den = dot_product(vector_subtract(d, seg.end, seg.start), n);
    const float num = -plane.d - dot_product(n, seg.start);
    if (den == 0.0f) {
        return num == 0.0f ? -1 : 0;
    }
    t = num / den;
    return 1;
}

// Tries the cheap answers first: an end inside the box is a hit, and separate bounding boxes are a
// miss. Only then is the crossing with each face worked out, for a segment that passes through
// with both ends outside.
bool segment_box_hit(const Segment3& seg, const Box3& box)
{
    if (box_contains(box, seg.start) || box_contains(box, seg.end)) {
        return true;
    }
    Box3 own;
    // Must come before box_extend, which reads the bounds already there.
    box_set(own, seg.start);
    box_extend(own, seg.end);
    if (!boxes_overlap(own, box)) {
        return false;
    }
    using AxisParam = int (*)(float&, const Segment3&, float);
    const struct
    {
        AxisParam param;
        int axis;
        float value;
    } faces[6] = {
        {segment_x_param, 0, box.min.x}, {segment_x_param, 0, box.max.x},
        {segment_y_param, 1, box.min.y}, {segment_y_param, 1, box.max.y},
        {segment_z_param, 2, box.min.z}, {segment_z_param, 2, box.max.z},
    };
    for (const auto& f : faces) {
        float t = 0.0f;
        // A segment parallel to this face is skipped, even if it lies in it: with both ends
        // outside it has to cross the plane of another face to reach the box.
        if (f.param(t, seg, f.value) != 1) {
            continue;
        }
        D3DVECTOR p;
        segment_point_at(p, seg, t);
        // Exactly on the face, whatever the rounding of t.
        (f.axis == 0 ? p.x : f.axis == 1 ? p.y : p.z) = f.value;
        if (t >= 0.0f && t <= 1.0f && box_contains(box, p)) {
            return true;
        }
    }
    return false;
}

bool segment_sphere_hit(const Segment3& seg, const Sphere3& sphere)
{
    // Lengths are compared squared, which needs no square root.
    const float r2 = sphere.radius * sphere.radius;
    D3DVECTOR d;
    if (length_sq(vector_subtract(d, seg.start, sphere.centre)) <= r2 ||
        length_sq(vector_subtract(d, seg.end, sphere.centre)) <= r2) {
        return true;
    }
    D3DVECTOR p;
    segment_point_at(p, seg, segment_closest_param(seg, sphere.centre));
    return length_sq(vector_subtract(d, p, sphere.centre)) <= r2;
}

// Solves for t and the weights u and v, the hit being p[0] + u * e1 + v * e2. One-sided, only
// triangles whose normal e1 x e2 faces the start can be hit. t is not limited to 0..1, so a caller
// that wants the segment alone tests it. On a miss t is unchanged, but u and v may hold unfinished
// values.
bool segment_triangle_hit(float& t, const Segment3& seg, const Triangle3& tri, float& u, float& v,
                          uint8_t two_sided)
{
    D3DVECTOR dir, e1, e2, p, tv, q;
    vector_subtract(dir, seg.end, seg.start);
    vector_subtract(e1, tri.p[1], tri.p[0]);
    vector_subtract(e2, tri.p[2], tri.p[0]);
    cross_product(p, dir, e2);
    // For (0,0,0), (1,0,0), (0,1,0) and a segment from (0.25, 0.25, 1) to (0.25, 0.25, -1), det is
    // 2, u and v start as 0.5, and the division makes them 0.25 with t = 0.5.
    const float det = dot_product(e1, p);
    if (!two_sided && det < triangle_det_min) {
        return false;
    }
    if (two_sided && std::fabs(det) < triangle_det_min) {
        return false;
    }
    // Seen from the back, det and both weights change sign together: compare
    // them with the sign taken out, so that both sides get the same bounds.
    const float sign = det < 0.0f ? -1.0f : 1.0f;
    const float adet = det * sign;
    vector_subtract(tv, seg.start, tri.p[0]);
    u = dot_product(tv, p);
    // u is still multiplied by det, so its upper bound is adet and not 1; the division waits until
    // the hit is certain.
    if (u * sign < 0.0f || u * sign > adet) {
        return false;
    }
    cross_product(q, tv, e1);
    v = dot_product(dir, q);
    // Checking the sum as well keeps the point on the inner side of the edge between p[1] and
    // p[2].
    if (v * sign < 0.0f || (u + v) * sign > adet) {
        return false;
    }
    const float inv = 1.0f / det;
    t = dot_product(e2, q) * inv;
    u *= inv;
    v *= inv;
    return true;
}

void quad_reset(Quad3&) {}

// n is not checked and must be a valid corner index.
void quad_set_corner(Quad3& quad, int n, const D3DVECTOR& p)
{
    quad.corner[n] = p;
}

void quad_set_owner(Quad3& quad, void* owner, int32_t value)
{
    quad.owner = owner;
    quad.value = value;
}

// corners must point to four vectors. They turn and scale about the origin, not about the middle
// of the quad, so a quad is normally turned first and moved with quad_translate afterwards.
void quad_rotate_scale(D3DVECTOR* corners, float a, float b, float c, float scale)
{
    D3DMATRIX m;
    matrix_from_angles(m, a, b, c);
    if (scale != 1.0f) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                m.m[i][j] *= scale;
            }
        }
    }
    // Only the 3 x 3 part is taken over, so the transform carries no shift.
    D3DMATRIX r = matrix_identity();
    matrix_copy_rotation(r, m);
    for (int i = 0; i < 4; ++i) {
        vecmath::point_transform(corners[i], r);
    }
}

void quad_translate(D3DVECTOR* corners, const D3DVECTOR& v)
{
    for (int i = 0; i < 4; ++i) {
        vector_add_to(corners[i], v);
    }
}

namespace {

// Byte offsets of the fields of the engine vertex formats.
constexpr size_t position_bytes = 12;
constexpr size_t f1_rest = 24;   // normal, colour, texture pair after the position
// 12 bytes of position, 12 of normal, 4 of colour and 8 of texture pair.
constexpr size_t f1_size = 36;   // format 1: position, normal, colour, one pair
constexpr size_t f1_colour = 24; // colour and pair of format 1
// The first pair sits where format 1 has its own, so the first 36 bytes of both formats agree.
constexpr size_t f2_pair = 28;   // first of the five pairs of format 2
constexpr size_t pair_bytes = 8;
constexpr size_t f4_colour = 12; // format 4: position, colour, pair
constexpr size_t f8_normal = 16; // format 8: position, blend weight, normal, colour, pair
constexpr size_t f9_extra = 36;  // format 9: the five floats after format 1's nine values

// Offsets and length are in bytes. memcpy needs no alignment but forbids overlap, so a vertex
// cannot be converted within its own buffer.
void copy(void* out, size_t at, const void* in, size_t from, size_t n)
{
    std::memcpy(static_cast<uint8_t*>(out) + at, static_cast<const uint8_t*>(in) + from, n);
}

void put_float(void* out, size_t at, float f)
{
    std::memcpy(static_cast<uint8_t*>(out) + at, &f, sizeof f);
}

// Reads 36 bytes and writes 68: the pair at 28 is repeated at 36, 44, 52 and 60, so all five pairs
// are equal.
void spread_pair(void* out, const void* in)
{
    copy(out, 0, in, 0, f1_size);
    for (size_t i = 1; i < 5; ++i) {
        copy(out, f2_pair + i * pair_bytes, in, f2_pair, pair_bytes);
    }
}

} // namespace

// Pairs two to five of the source are dropped.
void vertex1_from2(void* out, const void* in)
{
    copy(out, 0, in, 0, f1_size);
}

void vertex1_from5(void* out, const void* in)
{
    copy(out, 0, in, 0, f1_size);
}

void vertex1_from8(void* out, const void* in)
{
    copy(out, 0, in, 0, position_bytes);
    // Starts reading at 16 to leave out the blend weight, which closes the gap between position
    // and normal.
    copy(out, position_bytes, in, f8_normal, f1_rest);
}

void vertex1_from9(void* out, const void* in)
{
    copy(out, 0, in, 0, f1_size);
}

void vertex2_from1(void* out, const void* in)
{
    spread_pair(out, in);
}

void vertex2_from5(void* out, const void* in)
{
    spread_pair(out, in);
}

// Leaves out the normal: the 12 bytes of colour and pair move from 24 to 12, making a vertex of 24
// bytes.
void vertex4_from1(void* out, const void* in)
{
    copy(out, 0, in, 0, position_bytes);
    copy(out, f4_colour, in, f1_colour, 4 + pair_bytes);
}

// Writes 36 bytes and nothing after them.
void vertex5_from1(void* out, const void* in)
{
    copy(out, 0, in, 0, f1_size);
}

void vertex5_from2(void* out, const void* in)
{
    copy(out, 0, in, 0, f1_size);
}

// The blend weight becomes 1 and the rest moves up by 4 bytes, making 40 in all.
void vertex8_from1(void* out, const void* in)
{
    copy(out, 0, in, 0, position_bytes);
    put_float(out, position_bytes, 1.0f);
    copy(out, f8_normal, in, position_bytes, f1_rest);
}

// The five added floats are 1, 0, 0, 0, 0 at offsets 36 to 52, so out needs room for 56 bytes.
void vertex9_from1(void* out, const void* in)
{
    copy(out, 0, in, 0, f1_size);
    put_float(out, f9_extra, 1.0f);
    for (size_t i = 1; i < 5; ++i) {
        put_float(out, f9_extra + i * 4, 0.0f);
    }
}
