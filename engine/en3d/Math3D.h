// Small free functions on the device's vector and matrix types: vector
// arithmetic, matrix builders and accessors, Euler angles, quaternions,
// boxes, spheres, upright cylinders, planes, segment tests, four-point quads
// and the copies between engine vertex records. Conventions shared by every
// caller: row vectors (p x M), the translation in the fourth row, a x b
// applies a first, z is up, angles in radians, quaternions x, y, z, w.
// Each operation returns its output; outputs may be inputs.
#pragma once

#include "d3d9/D3D9Types.h"
#include "d3dx9/D3DX9Math.h"
#include "ilib/Angle8.h"

#include <cstdint>

// Empty when any min component is greater than the matching max component.
struct Box3
{
    D3DVECTOR min, max;
};
static_assert(sizeof(Box3) == 24);

struct Sphere3
{
    D3DVECTOR centre;
    float radius;
};
static_assert(sizeof(Sphere3) == 16);

// Stands on the xy plane: spans centre z - height / 2 to centre z + height / 2.
struct Cylinder3
{
    D3DVECTOR centre;
    float radius, height;
};
static_assert(sizeof(Cylinder3) == 20);

// t runs from 0 at the start to 1 at the end.
struct Segment3
{
    D3DVECTOR start, end;
};
static_assert(sizeof(Segment3) == 24);

struct Triangle3
{
    D3DVECTOR p[3];
};

// A scene item's quad: four corners, the owner and its value.
struct Quad3
{
    D3DVECTOR corner[4];
    void* owner;
    int32_t value;
};

// Vectors.
D3DVECTOR& vector_copy(D3DVECTOR& out, const D3DVECTOR& v);
D3DVECTOR& vector_copy(D3DVECTOR& out, const D3DMATRIX& m); // its first row
D3DVECTOR& vector_negate(D3DVECTOR& out, const D3DVECTOR& v);
D3DVECTOR& vector_add(D3DVECTOR& out, const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR& vector_subtract(D3DVECTOR& out, const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR& vector_scale(D3DVECTOR& out, const D3DVECTOR& v, float s);
D3DVECTOR& vector_scale_by(D3DVECTOR& out, float s, const D3DVECTOR& v);
D3DVECTOR& vector_add_to(D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR& vector_subtract_from(D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR& vector_scale_in_place(D3DVECTOR& v, float s);
bool vector_equal(const D3DVECTOR& a, const D3DVECTOR& b);
// True when any component of a differs from the three floats at p.
bool vector_not_equal(const D3DVECTOR& a, const float* p);
D3DVECTOR& vector_copy_negate_y(D3DVECTOR& out, const D3DVECTOR& v);
// A zero vector stays zero.
D3DVECTOR& vector_normalize_copy(D3DVECTOR& out, const D3DVECTOR& v);

// Matrices.
D3DMATRIX matrix_identity();
D3DMATRIX& matrix_translation(D3DMATRIX& out, const D3DVECTOR& v);
D3DMATRIX& matrix_rotation_x(D3DMATRIX& out, float angle);
D3DMATRIX& matrix_rotation_y(D3DMATRIX& out, float angle);
D3DMATRIX& matrix_rotation_z(D3DMATRIX& out, float angle);
// The axis need not be a unit vector.
D3DMATRIX& matrix_rotation_axis(D3DMATRIX& out, const D3DVECTOR& axis, float angle);
D3DVECTOR& matrix_get_up(D3DVECTOR& out, const D3DMATRIX& m);  // second row
D3DVECTOR& matrix_get_at(D3DVECTOR& out, const D3DMATRIX& m);  // third row
D3DVECTOR& matrix_get_pos(D3DVECTOR& out, const D3DMATRIX& m); // fourth row
D3DMATRIX& matrix_set_pos(D3DMATRIX& m, const D3DVECTOR& v);
// The upper-left 3 x 3 block only.
D3DMATRIX& matrix_copy_rotation(D3DMATRIX& dst, const D3DMATRIX& src);
D3DMATRIX& matrix_copy_negate_row2(D3DMATRIX& dst, const D3DMATRIX& src);
// A view-style matrix turned by heading about z, pitch and roll, and moved
// back along its third row by distance.
D3DMATRIX& matrix_orbit_view(D3DMATRIX& out, float heading, float pitch, float roll,
                             float distance);
// Rx(c) x Ry(b) x Rz(a): about x by c, then y by b, then z by a.
D3DMATRIX& matrix_from_angles(D3DMATRIX& out, float a, float b, float c);
// The inverse of matrix_from_angles; at b = +-90 degrees c is 0 and folded into a.
void matrix_to_angles(const D3DMATRIX& m, float& a, float& b, float& c);
// axis = the rotation quaternion's x, y, z (not normalised), angle = 2 acos w.
void matrix_to_axis_angle(const D3DMATRIX& m, D3DVECTOR& axis, float& angle);
// Rotation about z. Multiples of 45 degrees give shared constant matrices;
// any other angle fills one static matrix that the next such call overwrites.
const D3DMATRIX* matrix_for_angle8(Angle8 angle);

// Quaternions.
D3DXQUATERNION& quaternion_about_x(D3DXQUATERNION& out, float angle);
D3DXQUATERNION& quaternion_about_y(D3DXQUATERNION& out, float angle);
D3DXQUATERNION& quaternion_about_z(D3DXQUATERNION& out, float angle);
// The axis must be a unit vector.
D3DXQUATERNION& quaternion_from_axis_angle(D3DXQUATERNION& out, const D3DVECTOR& axis, float angle);

// Boxes, spheres, cylinders. Faces and surfaces count as inside.
bool box_is_empty(const Box3& box);
Box3& box_set(Box3& box, const D3DVECTOR& p);
// An empty box starts at p.
Box3& box_extend(Box3& box, const D3DVECTOR& p);
Box3& box_union(Box3& box, const Box3& other);
// No empty test: the result may be empty.
Box3& box_intersect(Box3& box, const Box3& other);
Box3& box_copy(const Box3& box, Box3& out);
D3DVECTOR& box_center(const Box3& box, D3DVECTOR& out);
bool box_contains(const Box3& box, const D3DVECTOR& p);
bool boxes_overlap(const Box3& box, const Box3& other);
bool sphere_contains(const Sphere3& sphere, const D3DVECTOR& p);
bool spheres_overlap(const Sphere3& a, const Sphere3& b);
Box3& sphere_bounds(const Sphere3& sphere, Box3& out);
bool cylinder_contains(const Cylinder3& cyl, const D3DVECTOR& p);
Box3& cylinder_bounds(const Cylinder3& cyl, Box3& out);

// Planes: the signed distance of p is a p.x + b p.y + c p.z + d.
D3DXPLANE& plane_from_points(D3DXPLANE& out, const D3DVECTOR& p1, const D3DVECTOR& p2,
                             const D3DVECTOR& p3);
// Not normalised.
D3DXPLANE& plane_from_point_normal(D3DXPLANE& out, const D3DVECTOR& p, const D3DVECTOR& n);
float plane_distance(const D3DXPLANE& plane, const D3DVECTOR& p);
// The smallest (near) and largest (far) signed distance of the box's
// corners; corner, when given, receives that corner.
float plane_box_near_distance(const D3DXPLANE& plane, const Box3& box, D3DVECTOR* corner);
float plane_box_far_distance(const D3DXPLANE& plane, const Box3& box, D3DVECTOR* corner);
const D3DXPLANE& plane_box_distances(const D3DXPLANE& plane, const Box3& box, float& low,
                                     float& high);

// Segments.
D3DVECTOR& segment_point_at(D3DVECTOR& out, const Segment3& seg, float t);
// The parameter of the point of the whole line nearest to p; 0 for a
// segment of no length.
float segment_closest_param(const Segment3& seg, const D3DVECTOR& p);
// Where the segment crosses value on one axis: 1 with t set; when the
// segment is parallel to that plane, -1 if it lies in it, else 0 (t kept).
int segment_x_param(float& t, const Segment3& seg, float value);
int segment_y_param(float& t, const Segment3& seg, float value);
int segment_z_param(float& t, const Segment3& seg, float value);
// The same against a plane.
int segment_plane_param(float& t, const Segment3& seg, const D3DXPLANE& plane);
bool segment_box_hit(const Segment3& seg, const Box3& box);
// Tested against the whole line once neither end lies in the sphere.
bool segment_sphere_hit(const Segment3& seg, const Sphere3& sphere);
// The line through the segment against the triangle: t along the segment
// (not limited to 0..1), u and v the weights of p[1] and p[2]. The front
// faces the start: (p[1] - p[0]) x (p[2] - p[0]) points against the segment.
// One-sided tests reject a triangle seen from its back.
bool segment_triangle_hit(float& t, const Segment3& seg, const Triangle3& tri, float& u, float& v,
                          uint8_t two_sided);

// Quads.
void quad_reset(Quad3& quad);
void quad_set_corner(Quad3& quad, int n, const D3DVECTOR& p);
void quad_set_owner(Quad3& quad, void* owner, int32_t value);
// Turns (matrix_from_angles) and scales the four corners about the origin.
void quad_rotate_scale(D3DVECTOR* corners, float a, float b, float c, float scale);
void quad_translate(D3DVECTOR* corners, const D3DVECTOR& v);

// Copies between records of the engine vertex formats (target from source):
// fields move as they are, nothing is transformed.
void vertex1_from2(void* out, const void* in);
void vertex1_from5(void* out, const void* in);
void vertex1_from8(void* out, const void* in);
void vertex1_from9(void* out, const void* in);
void vertex2_from1(void* out, const void* in);
void vertex2_from5(void* out, const void* in);
void vertex4_from1(void* out, const void* in);
void vertex5_from1(void* out, const void* in); // the caller fills the rest
void vertex5_from2(void* out, const void* in);
void vertex8_from1(void* out, const void* in);
void vertex9_from1(void* out, const void* in);
