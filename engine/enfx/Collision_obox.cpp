// Oriented boxes swept against boxes and each other, and their overlap.
// Each sweep runs twice, once in each box's frame, so that an edge or a
// corner of either box can be the first to touch; the earlier contact wins.
#include "enfx/Collision.h"

#include "en3d/VecMath.h"

#include <cmath>

namespace {

// An edge shorter than this along a face's normal lies flat on the face.
constexpr float flat_edge = 0.0001f;

float axis_of(const D3DVECTOR& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

D3DVECTOR negated(const D3DVECTOR& v)
{
    return {-v.x, -v.y, -v.z};
}

bool has_zero_edge(const OrientedBox& box)
{
    for (const D3DVECTOR& e : box.edge) {
        if (vecmath::length_sq(e) == 0.0f)
            return true;
    }
    return false;
}

// centre - (s0 e0 + s1 e1 + s2 e2) / 2
D3DVECTOR corner(const D3DVECTOR& c, const D3DVECTOR e[3], float s0, float s1, float s2)
{
    // The offset is subtracted: a sign of +1 picks the end where the edge starts, -1 the end it
    // points to.
    return {c.x - 0.5f * (s0 * e[0].x + s1 * e[1].x + s2 * e[2].x),
            c.y - 0.5f * (s0 * e[0].y + s1 * e[1].y + s2 * e[2].y),
            c.z - 0.5f * (s0 * e[0].z + s1 * e[1].z + s2 * e[2].z)};
}

// Corner k: bit 2 flips e0, bit 1 e1, bit 0 e2.
D3DVECTOR corner_of(const OrientedBox& box, int k)
{
    // Corner 0 is where all three edges start and corner 7 is the opposite one. Setting one bit
    // moves along one whole edge, which oriented_box_meets_box uses to list the edges.
    return corner(box.centre, box.edge, (k & 4) ? -1.0f : 1.0f, (k & 2) ? -1.0f : 1.0f,
                  (k & 1) ? -1.0f : 1.0f);
}

// The plane's axis: the first non-zero component of its normal, -1 for none.
int face_axis(const D3DXPLANE& face)
{
    // Taking the first non-zero component is enough because a face normal here has just one.
    if (face.a != 0.0f)
        return 0;
    if (face.b != 0.0f)
        return 1;
    if (face.c != 0.0f)
        return 2;
    return -1;
}

float normal_on(const D3DXPLANE& face, int axis)
{
    return axis == 0 ? face.a : axis == 1 ? face.b : face.c;
}

// The two in-face axes of a face on axis.
void face_axes(int axis, int& u, int& v)
{
    // Gives y and z for an x face, x and z for a y face, x and y for a z face. on_face and
    // face_rect must be given the same pair, or points and rectangle would not match.
    u = axis == 0 ? 1 : 0;
    v = axis == 2 ? 1 : 2;
}

Point2 on_face(const D3DVECTOR& p, int u, int v)
{
    return {axis_of(p, u), axis_of(p, v)};
}

Rect2 face_rect(const D3DVECTOR& size, int u, int v)
{
    // The rectangle starts at zero because the faces belong to a box whose lowest corner has been
    // moved to the origin.
    return {0.0f, axis_of(size, u), 0.0f, axis_of(size, v)};
}

Sphere3 footprint(const OrientedBox& box)
{
    // Half the diagonal of the first two edges: edges of 6 and 8 give a radius of 5. The circle
    // covers the box seen from above when the third edge is vertical.
    const float a = vecmath::length_sq(box.edge[0]);
    const float b = vecmath::length_sq(box.edge[1]);
    return {{box.centre.x, box.centre.y, 0.0f}, 0.5f * std::sqrt(a + b)};
}

Sphere3 footprint(const Box3& box)
{
    const float w = box.max.x - box.min.x;
    const float h = box.max.y - box.min.y;
    return {{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, 0.0f},
            0.5f * std::sqrt(w * w + h * h)};
}

// The footprint circles swept together; start is set when they already
// touch.
bool footprints_meet(bool& start, const Sphere3& moving, const D3DVECTOR& d, const Sphere3& fixed)
{
    // Height is left out of both circles and the motion, so a true result says just that the boxes
    // may meet. Circles that are apart and have no horizontal motion are refused at once. start is
    // not written on false.
    float t;
    if (!sweep_sphere_sphere(t, moving, {d.x, d.y, 0.0f}, fixed))
        return false;
    start = t == 0.0f;
    return true;
}

// The earlier of the two passes' contacts.
bool first_of(float& t, bool hit1, float t1, bool hit2, float t2)
{
    if (!hit1 && !hit2)
        return false;
    // The time of a pass that missed is not looked at.
    t = hit1 && (!hit2 || t1 <= t2) ? t1 : t2;
    return true;
}

} // namespace

bool sweep_oriented_box_pass(float& t, const OrientedBox& moving, D3DVECTOR d, Box3 box,
                             bool check_start)
{
    if (has_zero_edge(moving) || box_is_empty(box))
        return false;
    // Boxes lying crosswise overlap with no corner inside either: the edges
    // tell. Run in both frames, this decides any overlap at the start.
    if (check_start && oriented_box_meets_box(moving, box)) {
        t = 0.0f;
        return true;
    }
    // sweep_oriented_box_face expects a box from (0, 0, 0) to size, so the moving box is shifted
    // by -box.min. Its edges are directions and stay as they are.
    const D3DVECTOR size{box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z};
    OrientedBox local = moving;
    local.centre = {moving.centre.x - box.min.x, moving.centre.y - box.min.y,
                    moving.centre.z - box.min.z};
    // A plane holds the points where a x + b y + c z + d = 0, so an upper face at size.z has d =
    // -size.z, while the three lower faces pass through the origin and have d = 0.
    const D3DXPLANE faces[6] = {
        {0.0f, 0.0f, 1.0f, -size.z}, {0.0f, 0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, -size.x},
        {0.0f, 1.0f, 0.0f, -size.y}, {-1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f},
    };
    bool found = false;
    float best = 0.0f;
    for (const D3DXPLANE& face : faces) {
        float tf;
        if (sweep_oriented_box_face(tf, local, d, face, size) && (!found || tf < best)) {
            best = tf;
            found = true;
        }
    }
    if (!found)
        return false;
    t = best;
    return true;
}

bool sweep_oriented_box_box(float& t, const OrientedBox& a, D3DVECTOR d, Box3 b)
{
    if (has_zero_edge(a) || box_is_empty(b))
        return false;
    bool start;
    if (!footprints_meet(start, footprint(a), d, footprint(b)))
        return false;
    float t1 = 0.0f;
    // start is handed on as check_start, so the overlap test is run just when the footprints
    // already touch.
    const bool hit1 = sweep_oriented_box_pass(t1, a, d, b, start);
    Box3 extent;
    D3DMATRIX frame;
    if (!oriented_box_frame(extent, frame, a))
        return false;
    OrientedBox other;
    // The second pass holds a still in its own frame and moves b backwards. The relative motion is
    // the same and the frame keeps lengths, so t2 can be compared directly with t1.
    box_to_oriented_box(other, b, frame);
    D3DVECTOR back;
    vecmath::vector_transform(back, negated(d), frame);
    float t2 = 0.0f;
    const bool hit2 = sweep_oriented_box_pass(t2, other, back, extent, start);
    return first_of(t, hit1, t1, hit2, t2);
}

bool sweep_box_oriented_box(float& t, Box3 a, D3DVECTOR d, const OrientedBox& b)
{
    if (box_is_empty(a) || has_zero_edge(b))
        return false;
    bool start;
    if (!footprints_meet(start, footprint(a), d, footprint(b)))
        return false;
    float t1 = 0.0f;
    // Here the oriented box is the one at rest, so the pass in a's frame moves it by -d; the pass
    // in b's frame below moves a forwards.
    const bool hit1 = sweep_oriented_box_pass(t1, b, negated(d), a, start);
    Box3 extent;
    D3DMATRIX frame;
    if (!oriented_box_frame(extent, frame, b))
        return false;
    OrientedBox moving;
    box_to_oriented_box(moving, a, frame);
    D3DVECTOR dl;
    vecmath::vector_transform(dl, d, frame);
    float t2 = 0.0f;
    const bool hit2 = sweep_oriented_box_pass(t2, moving, dl, extent, start);
    return first_of(t, hit1, t1, hit2, t2);
}

bool sweep_oriented_boxes(float& t, const OrientedBox& a, D3DVECTOR d, const OrientedBox& b)
{
    if (has_zero_edge(a) || has_zero_edge(b))
        return false;
    bool start;
    if (!footprints_meet(start, footprint(a), d, footprint(b)))
        return false;
    // Neither box lies along the world axes, so both passes need a frame: a moves by d in b's
    // frame, then b by -d in a's.
    Box3 extent_a, extent_b;
    D3DMATRIX frame_a, frame_b;
    if (!oriented_box_frame(extent_a, frame_a, a) || !oriented_box_frame(extent_b, frame_b, b))
        return false;
    OrientedBox moved;
    D3DVECTOR dl;
    transform_oriented_box(moved, a, frame_b);
    vecmath::vector_transform(dl, d, frame_b);
    float t1 = 0.0f;
    const bool hit1 = sweep_oriented_box_pass(t1, moved, dl, extent_b, start);
    transform_oriented_box(moved, b, frame_a);
    vecmath::vector_transform(dl, negated(d), frame_a);
    float t2 = 0.0f;
    const bool hit2 = sweep_oriented_box_pass(t2, moved, dl, extent_a, start);
    return first_of(t, hit1, t1, hit2, t2);
}

bool sweep_oriented_box_face(float& t, const OrientedBox& box, D3DVECTOR d, D3DXPLANE face,
                             D3DVECTOR size)
{
    const int axis = face_axis(face);
    if (axis < 0 || has_zero_edge(box))
        return false;
    const float n = normal_on(face, axis);
    float p[3];
    // p[i] is how far edge i reaches along the outward normal, positive when it points away from
    // the face.
    for (int i = 0; i < 3; ++i)
        p[i] = axis_of(box.edge[i], axis) * n;
    // r is the box's half thickness along the normal, so a sphere of this radius reaches the plane
    // at the same t as the box. A cube of side 2 balanced on one edge has reaches of 1.414, 1.414
    // and 0, which makes r 1.414.
    const float r = (std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[2])) * 0.5f;
    float tc;
    if (!sweep_sphere_plane(tc, Sphere3{box.centre, r}, d, face))
        return false;
    if (tc == 0.0f) {
        // Already at the plane: only a box moving into the face touches it.
        if (axis_of(d, axis) * n < 0.0f && oriented_box_meets_face(box, face, size)) {
            t = 0.0f;
            return true;
        }
        return false;
    }
    // The box's centre at the moment it reaches the plane; the corners below are taken from here.
    const D3DVECTOR c{box.centre.x + d.x * tc, box.centre.y + d.y * tc, box.centre.z + d.z * tc};
    const D3DVECTOR* e = box.edge;
    float s[3];
    int flat[3];
    int flat_count = 0;
    int tilted[3];
    int tilted_count = 0;
    for (int i = 0; i < 3; ++i) {
        // corner subtracts s[i] times half the edge, so giving s[i] the sign of p[i] picks the end
        // nearer to the face.
        s[i] = p[i] < 0.0f ? -1.0f : 1.0f;
        if (std::fabs(p[i]) < flat_edge)
            flat[flat_count++] = i;
        else
            tilted[tilted_count++] = i;
    }
    int u, v;
    face_axes(axis, u, v);
    const Rect2 rect = face_rect(size, u, v);
    bool hit;
    if (flat_count == 2) {
        // The box's face towards the plane lies on it.
        const int i = flat[0];
        const int j = flat[1];
        const int k = tilted[0];
        D3DVECTOR q[4];
        // The signs go round the quad so that neighbouring points share an edge;
        // polygon_meets_rect needs them in that order.
        const float si[4] = {1.0f, -1.0f, -1.0f, 1.0f};
        const float sj[4] = {1.0f, 1.0f, -1.0f, -1.0f};
        for (int m = 0; m < 4; ++m) {
            float sc[3];
            sc[k] = s[k];
            sc[i] = si[m];
            sc[j] = sj[m];
            q[m] = corner(c, e, sc[0], sc[1], sc[2]);
        }
        const Point2 quad[4] = {on_face(q[0], u, v), on_face(q[1], u, v), on_face(q[2], u, v),
                                on_face(q[3], u, v)};
        hit = polygon_meets_rect(quad, 4, rect);
    } else if (flat_count >= 1) {
        // An edge of the box lies on the plane.
        const int k = flat[flat_count - 1];
        // The two other signs stay on the side towards the face while the flat edge's sign takes
        // both values, giving the ends of the touching edge.
        float sc[3] = {s[0], s[1], s[2]};
        sc[k] = 1.0f;
        const D3DVECTOR end0 = corner(c, e, sc[0], sc[1], sc[2]);
        sc[k] = -1.0f;
        const D3DVECTOR end1 = corner(c, e, sc[0], sc[1], sc[2]);
        Point2 a = on_face(end0, u, v);
        Point2 b = on_face(end1, u, v);
        hit = clip_segment_rect(a.x, a.y, b.x, b.y, rect);
    } else {
        // A single corner touches first. The outcode is strict, so a corner exactly on the rim of
        // the face counts as a hit.
        const Point2 q = on_face(corner(c, e, s[0], s[1], s[2]), u, v);
        hit = rect_outcode(q.x, q.y, rect) == 0;
    }
    if (!hit)
        return false;
    t = tc;
    return true;
}

bool oriented_box_meets_face(const OrientedBox& box, D3DXPLANE face, D3DVECTOR size)
{
    const int axis = face_axis(face);
    if (axis < 0 || has_zero_edge(box))
        return false;
    // Solves the plane equation for the face's position on its axis: normal 1 and d = -5 put it at
    // 5.
    const float f = -face.d / normal_on(face, axis);
    int u, v;
    face_axes(axis, u, v);
    // The rectangle's corners and the flat box that holds them.
    D3DVECTOR rc[4];
    const float su = axis_of(size, u);
    const float sv = axis_of(size, v);
    const float uv[4][2] = {{0.0f, 0.0f}, {su, 0.0f}, {su, sv}, {0.0f, sv}};
    for (int m = 0; m < 4; ++m) {
        float xyz[3];
        xyz[axis] = f;
        xyz[u] = uv[m][0];
        xyz[v] = uv[m][1];
        rc[m] = {xyz[0], xyz[1], xyz[2]};
    }
    // rc[0] and rc[2] are opposite corners, so the slab spans the rectangle with zero thickness
    // along the axis. If all eight box corners are beyond one of its bounds, the two are apart.
    Box3 slab{rc[0], rc[2]};
    int all = ~0;
    for (int k = 0; k < 8; ++k)
        all &= box_outcode(corner_of(box, k), slab);
    if (all != 0)
        return false;
    const D3DVECTOR* e = box.edge;
    const D3DVECTOR lo = corner(box.centre, e, 1.0f, 1.0f, 1.0f);
    const D3DVECTOR hi = corner(box.centre, e, -1.0f, -1.0f, -1.0f);
    // Now the other way round: each pair of box faces, through lo and hi with normals pointing
    // out, is tried as a separating plane for the rectangle's corners. The distance test is
    // strict, so a rectangle that just touches a face is not separated by it.
    for (int i = 0; i < 3; ++i) {
        D3DXPLANE planes[2];
        plane_from_point_normal(planes[0], lo, negated(e[i]));
        plane_from_point_normal(planes[1], hi, e[i]);
        for (const D3DXPLANE& pl : planes) {
            bool all_front = true;
            for (const D3DVECTOR& q : rc)
                all_front = all_front && plane_distance(pl, q) > 0.0f;
            if (all_front)
                return false;
        }
    }
    // True means that none of the planes tried separates the two.
    return true;
}

bool oriented_box_meets_box(const OrientedBox& box, Box3 other)
{
    if (has_zero_edge(box) || box_is_empty(other))
        return false;
    // This settles a box lying wholly inside other, whose centre is then inside too.
    if (box_contains(other, box.centre))
        return true;
    D3DVECTOR q[8];
    for (int k = 0; k < 8; ++k)
        q[k] = corner_of(box, k);
    for (int k = 0; k < 8; ++k) {
        // Pairing a corner whose bit is clear with the one whose bit is set visits each of the 12
        // edges once; corners 0 and 4, for instance, are the ends of an edge along e0.
        for (int bit : {4, 2, 1}) {
            if (!(k & bit) && segment_meets_box(q[k], q[k + bit], other))
                return true;
        }
    }
    return false;
}

bool overlap_oriented_box_box(const OrientedBox& box, Box3 other)
{
    if (oriented_box_meets_box(box, other))
        return true;
    Box3 extent;
    D3DMATRIX frame;
    if (box_is_empty(other) || !oriented_box_frame(extent, frame, box))
        return false;
    OrientedBox local;
    // If box surrounds other completely, neither its centre nor its edges need touch other. Seen
    // from box's own frame, other's centre lies inside extent and the second test finds it.
    box_to_oriented_box(local, other, frame);
    return oriented_box_meets_box(local, extent);
}
