// The collision library: free, stateless tests between simple shapes, at
// rest or while one of them moves along a straight line. z is up in every
// shape. A sweep moves its shape's reference point from p to p + d, returns
// true on contact within the step and writes the t (0..1) of first contact;
// t is left alone on false. Comparisons are exact: no tolerance anywhere.
#pragma once

#include "d3d9/D3D9Types.h"
#include "d3dx9/D3DX9Math.h"
#include "en3d/Math3D.h"

#include <cstdint>

// Each edge vector is a whole edge; corners are centre + (+-e0 +-e1 +-e2)/2.
struct OrientedBox
{
    D3DVECTOR edge[3];
    D3DVECTOR centre;
};
static_assert(sizeof(OrientedBox) == 48);

struct Rect2
{
    float x_min, x_max, y_min, y_max;
};

struct Point2
{
    float x, y;
};

// Box outcode bits (strict comparisons).
enum : int
{
    OUT_Z_MAX = 1,
    OUT_Z_MIN = 2,
    OUT_Y_MIN = 4,
    OUT_Y_MAX = 8,
    OUT_X_MIN = 16,
    OUT_X_MAX = 32,
};

// Rectangle outcode bits (strict comparisons).
enum : int
{
    RECT_OUT_Y_MAX = 1,
    RECT_OUT_Y_MIN = 2,
    RECT_OUT_X_MAX = 4,
    RECT_OUT_X_MIN = 8,
};

// Point sweeps. The picking and the occlusion tests bring a segment into an
// actor's frame and run it against the actor's shape with these.

// Slab test; t = 0 when p starts inside, faces count as contact.
bool sweep_point_box(float& t, D3DVECTOR p, D3DVECTOR d, Box3 box);
// Upright cylinder; a zero radius or height is never hit.
bool sweep_point_cylinder(float& t, D3DVECTOR p, D3DVECTOR d, Cylinder3 cyl);
// One-sided: only a point on or in front of the plane reaches it. The
// approach uses the unit normal, so t is exact for unit-normal planes.
bool sweep_point_plane(float& t, D3DVECTOR p, D3DVECTOR d, D3DXPLANE plane);
// A box given by any two opposite corners a and b, moving by d, against a
// static box.
bool sweep_box_box(float& t, D3DVECTOR a, D3DVECTOR b, D3DVECTOR d, Box3 box);
// t = 0 when p starts inside or on the sphere; a zero radius is never hit,
// and neither is anything by a point that does not move.
bool sweep_point_sphere(float& t, D3DVECTOR p, D3DVECTOR d, Sphere3 sphere);
// The moving sphere's centre against a sphere of both radii; t within 0..1.
bool sweep_sphere_sphere(float& t, Sphere3 moving, D3DVECTOR d, Sphere3 fixed);
// An infinite cylinder around the line through c parallel to axis 0, 1 or
// 2 (x, y, z): motion and position along that axis do not count.
bool sweep_point_axis_cylinder(float& t, D3DVECTOR p, D3DVECTOR d, D3DVECTOR c, float radius,
                               int axis);

// Clipping.
int box_outcode(D3DVECTOR p, Box3 box);
bool segment_meets_box(D3DVECTOR a, D3DVECTOR b, Box3 box);
int rect_outcode(float x, float y, Rect2 rect);
// Clips the segment's ends in place; true when a part of it lies in rect.
bool clip_segment_rect(float& x0, float& y0, float& x1, float& y1, Rect2 rect);
// Convex polygon of count points against the rectangle.
bool polygon_meets_rect(const Point2* points, int count, Rect2 rect);

// Oriented boxes. The frame maps a point (row vector) into the box's own
// frame, where it spans extent (0, 0, 0) to the three edge lengths. False,
// with extent and frame untouched, for a box with a zero-length edge: such a
// box has no frame and touches nothing.
bool oriented_box_frame(Box3& extent, D3DMATRIX& frame, const OrientedBox& box);
OrientedBox& transform_oriented_box(OrientedBox& out, const OrientedBox& box, const D3DMATRIX& m);
void transform_oriented_box_in_place(OrientedBox& box, const D3DMATRIX& m);
void box_to_oriented_box(OrientedBox& out, Box3 box, const D3DMATRIX& m);
OrientedBox& box_as_oriented_box(OrientedBox& out, Box3 box);

// Solvers.
// Lines a x + b y + c = 0 and d x + e y + f = 0; false when parallel.
bool intersect_lines_2d(float& x, float& y, float a, float b, float c, float d, float e, float f);
// a t^2 + b t + c = 0: the number of roots written (root1 <= root2 for a > 0).
// With a = b = 0 there is nothing to solve: 0 roots.
int16_t solve_quadratic_pair(float& root1, float& root2, float a, float b, float c);
// The smallest root of a t^4 + b t^3 + c t^2 + d t + e in lo..hi, or lo - 1.
float smallest_quartic_root(float a, float b, float c, float d, float e, float lo, float hi);
// Eight Newton steps from t0; the best of them.
float refine_quartic_root(float a, float b, float c, float d, float e, float t0);

// Static overlap tests. Every bound is inclusive unless said otherwise.

// An upright cylinder cut by two planes: the part on the front side of both.
struct CylinderSector
{
    Cylinder3 cylinder;
    D3DXPLANE plane[2];
};

bool overlap_cylinder_cylinder(Cylinder3 a, Cylinder3 b);
bool overlap_cylinder_sphere(Cylinder3 cyl, Sphere3 sphere);
bool overlap_cylinder_box(Cylinder3 cyl, Box3 box);
bool overlap_sphere_sphere(Sphere3 a, Sphere3 b);
// True when the point of the box nearest the centre lies within the radius.
bool overlap_sphere_box(Sphere3 sphere, Box3 box);
bool overlap_sector_cylinder(const CylinderSector& sector, Cylinder3 cyl);
bool overlap_sector_sphere(const CylinderSector& sector, Sphere3 sphere);
bool overlap_sector_box(const CylinderSector& sector, Box3 box);

// Swept spheres and upright cylinders. The reversed forms (a box or an
// oriented box moving against a sphere, a box against a cylinder) sweep the
// static shape backwards instead.

// The plane is seen from its front side only and must have a unit normal; a
// sphere within its radius of the plane at the start gives t = 0.
bool sweep_sphere_plane(float& t, Sphere3 sphere, D3DVECTOR d, D3DXPLANE plane);
// The sphere's surface against the horizontal circle at height z around
// (x, y); t = 0 when the sphere already touches the circle, and without
// motion nothing else does.
bool sweep_sphere_ring(float& t, D3DVECTOR centre, D3DVECTOR d, float x, float y, float z,
                       float ring_radius, float sphere_radius);
// The smallest t over the box's faces, edges and corners; t = 0 when the
// centre starts within the radius of the box.
bool sweep_sphere_box(float& t, Sphere3 sphere, D3DVECTOR d, Box3 box);
bool sweep_sphere_oriented_box(float& t, Sphere3 sphere, D3DVECTOR d, const OrientedBox& box);
// The earliest of the side, the caps and the rims, whichever side the
// sphere comes from.
bool sweep_sphere_cylinder(float& t, Sphere3 sphere, D3DVECTOR d, Cylinder3 cyl);
// t = 0 when the two already overlap; otherwise the earliest of the top or
// bottom, the side faces and the vertical edges.
bool sweep_cylinder_box(float& t, Cylinder3 cyl, D3DVECTOR d, Box3 box);
// Exact when the oriented box's third edge is vertical: the cylinder keeps
// its height along the box's third axis.
bool sweep_cylinder_oriented_box(float& t, Cylinder3 cyl, D3DVECTOR d, const OrientedBox& box);
bool sweep_box_cylinder(float& t, Box3 box, D3DVECTOR d, Cylinder3 cyl);
bool sweep_oriented_box_cylinder(float& t, const OrientedBox& box, D3DVECTOR d, Cylinder3 cyl);
bool sweep_cylinder_sphere(float& t, Cylinder3 cyl, D3DVECTOR d, Sphere3 sphere);
bool sweep_oriented_box_sphere(float& t, const OrientedBox& box, D3DVECTOR d, Sphere3 sphere);
bool sweep_box_sphere(float& t, Box3 box, D3DVECTOR d, Sphere3 sphere);
// Cylinders whose ends only touch do not count as meeting.
bool sweep_cylinder_cylinder(float& t, Cylinder3 a, D3DVECTOR d, Cylinder3 b);

// Oriented boxes. A box with a zero-length edge has no frame and touches
// nothing.

// The oriented box moving into the box face by face; with check_start, a
// start that already meets the box gives t = 0.
bool sweep_oriented_box_pass(float& t, const OrientedBox& moving, D3DVECTOR d, Box3 box,
                             bool check_start);
bool sweep_oriented_box_box(float& t, const OrientedBox& a, D3DVECTOR d, Box3 b);
bool sweep_box_oriented_box(float& t, Box3 a, D3DVECTOR d, const OrientedBox& b);
bool sweep_oriented_boxes(float& t, const OrientedBox& a, D3DVECTOR d, const OrientedBox& b);
// The oriented box moving onto one face rectangle of the box (0, 0, 0) to
// size; the face plane's normal is one of +-x, +-y, +-z, pointing out.
bool sweep_oriented_box_face(float& t, const OrientedBox& box, D3DVECTOR d, D3DXPLANE face,
                             D3DVECTOR size);
bool oriented_box_meets_face(const OrientedBox& box, D3DXPLANE face, D3DVECTOR size);
// One way only: the box holds the oriented box's centre or meets one of its
// edges.
bool oriented_box_meets_box(const OrientedBox& box, Box3 other);
bool overlap_oriented_box_box(const OrientedBox& box, Box3 other);
