/*
 * Checks vector, matrix, quaternion, bounds, plane, segment, quad and vertex routines against
 * values worked out by hand or against the same result from D3DX. Small builders such as vec, rows
 * and box make the inputs, and expect_vec and expect_mat compare element by element within a
 * tolerance. Larger groups of cases sit in a table walked by one loop, where SCOPED_TRACE tells
 * which row failed. Many routines fill an object of the caller and also hand it back, so the call
 * itself can stand as the value to compare. The tests share no state of their own and can run in
 * any order.
 */
#include "en3d/Math3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float pi = 3.14159265358979f;
// An absolute tolerance, suited to values near 1. Where more precision is lost, as when angles are
// taken back out of a matrix, the check passes a wider one.
constexpr float tol = 1e-5f;

float deg(float d)
{
    return d * pi / 180.0f;
}

D3DVECTOR vec(float x, float y, float z)
{
    return D3DVECTOR{x, y, z};
}

void expect_vec(const D3DVECTOR& got, const D3DVECTOR& want, float eps = tol)
{
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

void expect_mat(const D3DMATRIX& got, const D3DMATRIX& want, float eps = tol)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The indexes are raised by one so that the message names the matrix field: m[3][0] is
            // reported as _41.
            EXPECT_NEAR(got.m[i][j], want.m[i][j], eps) << "element _" << i + 1 << j + 1;
        }
    }
}

// Builds a matrix for row vectors: the basis vectors and the translation are its rows, and the
// fourth column is fixed at 0, 0, 0, 1. Without r4 there is no translation.
D3DMATRIX rows(D3DVECTOR r1, D3DVECTOR r2, D3DVECTOR r3, D3DVECTOR r4 = {0, 0, 0})
{
    return D3DXMATRIX(r1.x, r1.y, r1.z, 0, r2.x, r2.y, r2.z, 0, r3.x, r3.y, r3.z, 0, r4.x, r4.y,
                      r4.z, 1);
}

// With row vectors the leftmost factor applies first, so this turns about x by c, then about y by
// b, then about z by a. The parameters follow the order of matrix_from_angles(), which is the
// reverse of the order in which the turns apply.
D3DXMATRIX dx_product(float a, float b, float c)
{
    D3DXMATRIX rx, ry, rz;
    D3DXMatrixRotationX(&rx, c);
    D3DXMatrixRotationY(&ry, b);
    D3DXMatrixRotationZ(&rz, a);
    return rx * ry * rz;
}

Box3 box(D3DVECTOR mn, D3DVECTOR mx)
{
    return Box3{mn, mx};
}

TEST(Math3D, VectorOperators)
{
    D3DVECTOR out{};
    const D3DVECTOR a = vec(1, 2, 3), b = vec(4, -5, 6);
    expect_vec(vector_add(out, a, b), vec(5, -3, 9));
    expect_vec(vector_subtract(out, a, b), vec(-3, 7, -3));
    expect_vec(vector_scale(out, a, 2), vec(2, 4, 6));
    expect_vec(vector_scale_by(out, -1, a), vec(-1, -2, -3));
    expect_vec(vector_negate(out, b), vec(-4, 5, -6));
    expect_vec(vector_copy_negate_y(out, b), vec(4, 5, 6));
    // c goes from (1, 2, 3) to (5, -3, 9), back to (4, -5, 6) when a is taken off, and is then
    // halved. Each step works on the result of the one before.
    D3DVECTOR c = a;
    vector_add_to(c, b);
    vector_subtract_from(c, a);
    expect_vec(vector_scale_in_place(c, 0.5f), vec(2, -2.5f, 3));
    // Given a matrix, vector_copy() reads its first row.
    const D3DMATRIX m = rows(vec(7, 8, 9), vec(1, 1, 1), vec(2, 2, 2));
    expect_vec(vector_copy(out, m), vec(7, 8, 9));
    EXPECT_TRUE(vector_equal(a, vec(1, 2, 3)));
    EXPECT_FALSE(vector_equal(a, vec(1, 2, 3.5f)));
    const float same[3] = {1, 2, 3}, other[3] = {1, 2.5f, 3};
    EXPECT_FALSE(vector_not_equal(a, same));
    EXPECT_TRUE(vector_not_equal(a, other));
    c = vec(0, 3, 4);
    expect_vec(vector_normalize_copy(c, c), vec(0, 0.6f, 0.8f)); // out may be v
    // A vector of no length has no direction. It comes back as zero, where a plain division by the
    // length would give NaN.
    expect_vec(vector_normalize_copy(out, vec(0, 0, 0)), vec(0, 0, 0));
}

TEST(Math3D, MatrixAccessors)
{
    // The elements are numbered in order, so a wrong value tells which element was read. Up is the
    // second row, at the third and position the fourth.
    const D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    D3DVECTOR v;
    expect_vec(matrix_get_up(v, m), vec(5, 6, 7));
    expect_vec(matrix_get_at(v, m), vec(9, 10, 11));
    expect_vec(matrix_get_pos(v, m), vec(13, 14, 15));
    D3DMATRIX t;
    expect_mat(matrix_translation(t, vec(1, 2, 3)),
               rows(vec(1, 0, 0), vec(0, 1, 0), vec(0, 0, 1), vec(1, 2, 3)));
    D3DMATRIX s = m;
    expect_mat(matrix_set_pos(s, vec(-1, -2, -3)),
               D3DXMATRIX(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -2, -3, 16));
    // The values from 50 up mark the fourth column and row, which matrix_copy_rotation() must
    // leave alone. matrix_copy_negate_row2() by contrast copies all sixteen elements and flips the
    // whole second row, its fourth element included.
    D3DXMATRIX dst(0, 0, 0, 50, 0, 0, 0, 51, 0, 0, 0, 52, 53, 54, 55, 56);
    matrix_copy_rotation(dst, m);
    expect_mat(dst, D3DXMATRIX(1, 2, 3, 50, 5, 6, 7, 51, 9, 10, 11, 52, 53, 54, 55, 56));
    matrix_copy_negate_row2(dst, m);
    expect_mat(dst, D3DXMATRIX(1, 2, 3, 4, -5, -6, -7, -8, 9, 10, 11, 12, 13, 14, 15, 16));
    D3DMATRIX r;
    expect_mat(matrix_rotation_x(r, deg(90)), rows(vec(1, 0, 0), vec(0, 0, 1), vec(0, -1, 0)));
    expect_mat(matrix_rotation_y(r, deg(90)), rows(vec(0, 0, -1), vec(0, 1, 0), vec(1, 0, 0)));
    expect_mat(matrix_rotation_z(r, deg(90)), rows(vec(0, 1, 0), vec(-1, 0, 0), vec(0, 0, 1)));
    // The axis has length 3 and the result is still a pure rotation, so the length of the axis
    // does not scale the matrix.
    expect_mat(matrix_rotation_axis(r, vec(0, 0, 3), deg(90)),
               rows(vec(0, 1, 0), vec(-1, 0, 0), vec(0, 0, 1)));
}

TEST(Math3D, AnglesMatchTheRotationProductAndComeBack)
{
    // The middle angle stays within a quarter turn and the others within half a turn. Beyond that
    // a second set of angles gives the same matrix, and the ones put in need not be the ones that
    // come back.
    const struct
    {
        float a, b, c;
    } cases[] = {
        {0, 0, 0},           {deg(90), 0, 0},      {0, deg(30), 0},     {0, 0, deg(-60)},
        {0.4f, -0.7f, 1.9f}, {-2.5f, 1.2f, -0.3f}, {3.0f, 0.01f, 2.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        D3DMATRIX m;
        matrix_from_angles(m, c.a, c.b, c.c);
        expect_mat(m, dx_product(c.a, c.b, c.c));
        // No case uses 9, so an angle that matrix_to_angles() failed to write would show up.
        float a = 9, b = 9, cc = 9;
        matrix_to_angles(m, a, b, cc);
        EXPECT_NEAR(a, c.a, 1e-4f);
        EXPECT_NEAR(b, c.b, 1e-4f);
        EXPECT_NEAR(cc, c.c, 1e-4f);
    }
    // About x by c applies first: y goes to z, which the turn about z keeps.
    D3DMATRIX m;
    D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), out;
    matrix_from_angles(m, deg(90), 0, deg(90));
    const D3DXMATRIX dm(m);
    // The turn about x leaves this vector alone, and the turn about z then takes it to y.
    expect_vec(*D3DXVec3TransformCoord(&out, &x, &dm), vec(0, 1, 0));
    expect_vec(*D3DXVec3TransformCoord(&out, &y, &dm), vec(0, 0, 1));
}

TEST(Math3D, AnglesAtAQuarterTurnFoldTheLastIntoTheFirst)
{
    // Rx(c) x Ry(+-90) x Rz(a) with the quarter turn exact, so that _11 and
    // _12 are exactly 0 (within 1e-10) as the fold needs.
    for (const float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        // Written out by hand because the cosine of a float quarter turn is a small number and not
        // 0, which would leave _11 and _12 slightly off.
        const D3DXMATRIX ry(0, 0, -sign, 0, 0, 1, 0, 0, sign, 0, 0, 0, 0, 0, 0, 1);
        D3DXMATRIX rx, rz;
        D3DXMatrixRotationX(&rx, 0.3f);
        D3DXMatrixRotationZ(&rz, 0.5f);
        const D3DXMATRIX m = rx * ry * rz;
        ASSERT_EQ(m._11, 0.0f);
        ASSERT_EQ(m._12, 0.0f);
        float a = 9, b = 9, c = 9;
        matrix_to_angles(m, a, b, c);
        EXPECT_NEAR(b, sign * deg(90), tol);
        EXPECT_EQ(c, 0.0f);
        // At a quarter turn about y the other two turns act about the same line, so only their
        // combination can be recovered. It is 0.5 - 0.3 = 0.2 for the positive sign and 0.5 + 0.3
        // = 0.8 for the negative one.
        EXPECT_NEAR(a, 0.5f - sign * 0.3f, tol); // c folded into a
        D3DMATRIX back;
        // The angles differ from those put in, so the real test is that they build the same matrix
        // again.
        matrix_from_angles(back, a, b, c);
        expect_mat(back, m);
    }
}

TEST(Math3D, OrbitView)
{
    const struct
    {
        const char* what;
        float heading, pitch, roll, distance;
        D3DMATRIX want;
    } cases[] = {
        {"base", 0, 0, 0, 0, rows(vec(0, -1, 0), vec(0, 0, -1), vec(1, 0, 0))},
        {"heading 90", deg(90), 0, 0, 0, rows(vec(1, 0, 0), vec(0, 0, -1), vec(0, 1, 0))},
        {"pitch 90 looks down", 0, deg(90), 0, 0,
         rows(vec(0, -1, 0), vec(-1, 0, 0), vec(0, 0, -1))},
        {"roll 90", 0, 0, deg(90), 0, rows(vec(0, 0, -1), vec(0, 1, 0), vec(1, 0, 0))},
        {"looking down from 10 above", 0, deg(90), 0, 10,
         rows(vec(0, -1, 0), vec(-1, 0, 0), vec(0, 0, -1), vec(0, 0, 10))},
        {"heading 90 backed off by 4", deg(90), 0, 0, 4,
         rows(vec(1, 0, 0), vec(0, 0, -1), vec(0, 1, 0), vec(0, -4, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        D3DMATRIX m;
        // In these cases the distance changes the fourth row and not the rotation. With pitch 90
        // and distance 10, the point (0, 0, 10) becomes 10 * (0, 0, -1) + (0, 0, 10), the origin,
        // so the eye stands 10 above.
        expect_mat(matrix_orbit_view(m, c.heading, c.pitch, c.roll, c.distance), c.want);
    }
}

TEST(Math3D, AxisAngleAndQuaternions)
{
    D3DMATRIX rz;
    matrix_rotation_z(rz, deg(90));
    D3DVECTOR axis;
    float angle = 0;
    matrix_to_axis_angle(rz, axis, angle);
    // The length is the sine of half the angle, here 45 degrees, as in the vector part of a
    // quaternion. A caller that needs a unit axis has to divide by the length itself.
    expect_vec(axis, vec(0, 0, std::sqrt(0.5f))); // not normalised
    EXPECT_NEAR(angle, deg(90), tol);

    // A quaternion holds the sine and cosine of half the angle, so a turn by 0.8 is checked
    // against 0.4.
    const float h = std::sin(0.4f), w = std::cos(0.4f);
    D3DXQUATERNION q;
    quaternion_about_x(q, 0.8f);
    EXPECT_NEAR(q.x, h, tol);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_NEAR(q.w, w, tol);
    quaternion_about_y(q, 0.8f);
    EXPECT_NEAR(q.y, h, tol);
    quaternion_about_z(q, 0.8f);
    EXPECT_NEAR(q.z, h, tol);
    EXPECT_NEAR(q.w, w, tol);

    // The quaternions turn as the matrices of the same name do.
    const D3DVECTOR unit = vec(0.6f, 0, 0.8f);
    D3DMATRIX want, got;
    D3DXMATRIX from_q;
    quaternion_from_axis_angle(q, unit, 1.1f);
    D3DXMatrixRotationQuaternion(&from_q, &q);
    expect_mat(from_q, matrix_rotation_axis(want, unit, 1.1f));
    quaternion_about_x(q, -0.5f);
    D3DXMatrixRotationQuaternion(&from_q, &q);
    expect_mat(from_q, matrix_rotation_x(got, -0.5f));
}

TEST(Math3D, MatrixForAngle8)
{
    // Multiples of 45 degrees are exact constants.
    const float h = 0.70710678f;
    // A full turn is 256 units, so 32 units are 45 degrees. The table is compared with EXPECT_EQ
    // and no tolerance, because these angles must not pick up rounding from a computed sine or
    // cosine.
    const struct
    {
        int units;
        float c, s;
    } eighths[] = {{0, 1, 0},    {32, h, h},    {64, 0, 1},   {96, -h, h},
                   {128, -1, 0}, {160, -h, -h}, {192, 0, -1}, {224, h, -h}};
    for (const auto& e : eighths) {
        SCOPED_TRACE(e.units);
        const D3DMATRIX* m = matrix_for_angle8(Angle8(e.units));
        EXPECT_EQ(m->_11, e.c);
        EXPECT_EQ(m->_12, e.s);
        EXPECT_EQ(m->_21, -e.s);
        EXPECT_EQ(m->_22, e.c);
        EXPECT_EQ(m->_33, 1.0f);
        EXPECT_EQ(m->_44, 1.0f);
        EXPECT_EQ(m->_41, 0.0f);
        EXPECT_EQ(matrix_for_angle8(Angle8(e.units)), m); // the same constant every time
    }
    EXPECT_NE(matrix_for_angle8(Angle8(0)), matrix_for_angle8(Angle8(64)));

    // Any other angle: one shared matrix, overwritten by the next such call.
    const D3DMATRIX* one = matrix_for_angle8(Angle8(1));
    D3DMATRIX want;
    expect_mat(*one, matrix_rotation_z(want, Angle8(1).to_radians()));
    // The second call changes what the first pointer shows: one now holds the turn by 100 units.
    // Code that needs two such angles at a time must copy the first matrix before asking for the
    // second.
    const D3DMATRIX* other = matrix_for_angle8(Angle8(100));
    EXPECT_EQ(one, other);
    expect_mat(*one, matrix_rotation_z(want, Angle8(100).to_radians()));
    // 31 units are 43.6 degrees: not an eighth.
    EXPECT_EQ(matrix_for_angle8(Angle8(31)), one);
}

TEST(Math3D, BoxesGrowAndMeet)
{
    Box3 b{};
    box_extend(b, vec(2, 3, 4)); // zeroed is not empty: grows from the origin
    expect_vec(b.min, vec(0, 0, 0));
    expect_vec(b.max, vec(2, 3, 4));
    // A box counts as empty when its min lies above its max. One axis is enough, as the box
    // further down with z from 1 to 0 shows.
    Box3 e = box(vec(1, 1, 1), vec(0, 0, 0));
    EXPECT_TRUE(box_is_empty(e));
    box_extend(e, vec(2, 3, 4)); // an empty box starts at the point
    expect_vec(e.min, vec(2, 3, 4));
    expect_vec(e.max, vec(2, 3, 4));
    // Each axis grows on its own: x lowers the min to -1, y raises the max to 5, and z already
    // fits.
    box_extend(e, vec(-1, 5, 4));
    expect_vec(e.min, vec(-1, 3, 4));
    expect_vec(e.max, vec(2, 5, 4));

    const Box3 empty = box(vec(0, 0, 1), vec(0, 0, 0));
    Box3 u = box(vec(0, 0, 0), vec(1, 1, 1));
    // An empty box adds nothing to a union, and as the target it takes over the other box whole.
    // Treated as plain numbers, its corners would pull the result towards the origin.
    box_union(u, empty);
    expect_vec(u.max, vec(1, 1, 1));
    Box3 from_empty = empty;
    box_union(from_empty, u);
    expect_vec(from_empty.min, vec(0, 0, 0));
    expect_vec(from_empty.max, vec(1, 1, 1));
    box_union(u, box(vec(-1, 0.5f, 0.5f), vec(0.5f, 3, 0.5f)));
    expect_vec(u.min, vec(-1, 0, 0));
    expect_vec(u.max, vec(1, 3, 1));

    Box3 i = box(vec(0, 0, 0), vec(2, 2, 2));
    // The result takes the larger min and the smaller max of each axis. On z that is 3 and 2, so
    // boxes that do not meet leave a min above the max, which box_is_empty() then reports.
    box_intersect(i, box(vec(1, -1, 3), vec(4, 1, 5)));
    expect_vec(i.min, vec(1, 0, 3));
    expect_vec(i.max, vec(2, 1, 2));
    EXPECT_TRUE(box_is_empty(i)); // apart on z

    Box3 copy{};
    // The source comes first and the target second, the other way round from vector_copy().
    EXPECT_EQ(&box_copy(u, copy), &copy);
    expect_vec(copy.max, u.max);
    D3DVECTOR c;
    expect_vec(box_center(u, c), vec(0, 1.5f, 0.5f));
}

TEST(Math3D, ContainmentAndOverlapCountTheSurface)
{
    const Box3 unit = box(vec(0, 0, 0), vec(1, 1, 1));
    const struct
    {
        const char* what;
        D3DVECTOR p;
        bool in;
    } points[] = {
        {"corner", {0, 0, 0}, true},           {"far corner", {1, 1, 1}, true},
        {"on a face", {0.5f, 1, 0.5f}, true},  {"just outside", {0.5f, 1.0001f, 0.5f}, false},
        {"below", {0.5f, 0.5f, -0.1f}, false},
    };
    for (const auto& c : points) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(box_contains(unit, c.p), c.in);
    }
    const struct
    {
        const char* what;
        Box3 other;
        bool overlap;
    } boxes[] = {
        {"touching face", box(vec(1, 0, 0), vec(2, 1, 1)), true},
        {"touching corner", box(vec(1, 1, 1), vec(2, 2, 2)), true},
        {"inside", box(vec(0.2f, 0.2f, 0.2f), vec(0.4f, 0.4f, 0.4f)), true},
        {"around", box(vec(-1, -1, -1), vec(2, 2, 2)), true},
        {"apart on y only", box(vec(0, 1.5f, 0), vec(1, 2, 1)), false},
        {"crossing on two axes, apart on z", box(vec(-1, 0.5f, 2), vec(2, 0.6f, 3)), false},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(boxes_overlap(unit, c.other), c.overlap);
        // Swapping the boxes must not change the answer. It also tests the inside and around rows
        // from the other side.
        EXPECT_EQ(boxes_overlap(c.other, unit), c.overlap);
    }

    const Sphere3 s{{1, 1, 1}, 2};
    EXPECT_TRUE(sphere_contains(s, vec(3, 1, 1)));
    EXPECT_FALSE(sphere_contains(s, vec(3.01f, 1, 1)));
    // The centres are 3 apart and the radii add up to 2 + 1 = 3, so the spheres meet in one point,
    // which counts.
    EXPECT_TRUE(spheres_overlap(s, Sphere3{{1, 1, 4}, 1})); // touching
    EXPECT_FALSE(spheres_overlap(s, Sphere3{{1, 1, 4.1f}, 1}));
    Box3 b;
    sphere_bounds(s, b);
    expect_vec(b.min, vec(-1, -1, -1));
    expect_vec(b.max, vec(3, 3, 3));

    // The record holds the centre, the radius and the full height, so half of the 4 lies on each
    // side of z = 10. The point (1.5, 1.5) fits the bounding box, but 2.25 + 2.25 = 4.5 exceeds
    // the squared radius of 4.
    const Cylinder3 cyl{{0, 0, 10}, 2, 4}; // z from 8 to 12
    const struct
    {
        const char* what;
        D3DVECTOR p;
        bool in;
    } cyl_points[] = {
        {"axis", {0, 0, 10}, true},
        {"rim at the top", {2, 0, 12}, true},
        {"bottom", {0, -2, 8}, true},
        {"above", {0, 0, 12.01f}, false},
        {"box corner outside the round", {1.5f, 1.5f, 10}, false},
    };
    for (const auto& c : cyl_points) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cylinder_contains(cyl, c.p), c.in);
    }
    cylinder_bounds(cyl, b);
    expect_vec(b.min, vec(-2, -2, 8));
    expect_vec(b.max, vec(2, 2, 12));
}

TEST(Math3D, Planes)
{
    D3DXPLANE p;
    // The normal is (p1 - p0) x (p2 - p0) = (0, 0, 9), brought to unit length, so the order of the
    // points decides which side is positive. At unit length plane_distance() gives a true
    // distance, 7 - 2 = 5.
    plane_from_points(p, vec(0, 0, 2), vec(3, 0, 2), vec(0, 3, 2));
    EXPECT_NEAR(p.c, 1.0f, tol);
    EXPECT_NEAR(p.d, -2.0f, tol);
    EXPECT_NEAR(plane_distance(p, vec(5, 5, 7)), 5.0f, tol);
    // With the normal left at length 3, d is -3 * 2 = -6, and a value from plane_distance() would
    // be three times the true distance.
    plane_from_point_normal(p, vec(0, 0, 2), vec(0, 0, 3)); // kept as given
    EXPECT_EQ(p.c, 3.0f);
    EXPECT_EQ(p.d, -6.0f);

    const Box3 b = box(vec(0, 0, 0), vec(1, 2, 3));
    const struct
    {
        const char* what;
        D3DXPLANE plane;
        D3DVECTOR near_corner, far_corner;
        float low, high;
    } cases[] = {
        {"+x", {1, 0, 0, -0.5f}, {0, 0, 0}, {1, 2, 3}, -0.5f, 0.5f},
        {"-y", {0, -1, 0, 0}, {0, 2, 0}, {1, 0, 3}, -2, 0},
        {"slanted", {0.6f, -0.8f, 0, 1}, {0, 2, 0}, {1, 0, 3}, -0.6f, 1.6f},
        {"all negative", {-1, -1, -1, 10}, {1, 2, 3}, {0, 0, 0}, 4, 10},
    };
    // The near corner takes the box's min on an axis where the normal is positive or zero and the
    // max where it is negative; the far corner does the reverse. For the slanted plane that gives
    // -0.8 * 2 + 1 = -0.6 and 0.6 * 1 + 1 = 1.6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        D3DVECTOR corner;
        EXPECT_NEAR(plane_box_near_distance(c.plane, b, &corner), c.low, tol);
        expect_vec(corner, c.near_corner);
        EXPECT_NEAR(plane_box_far_distance(c.plane, b, &corner), c.high, tol);
        expect_vec(corner, c.far_corner);
        // The corner is optional: with a null pointer the distance alone is returned.
        EXPECT_NEAR(plane_box_near_distance(c.plane, b, nullptr), c.low, tol);
        float low = 9, high = 9;
        EXPECT_EQ(&plane_box_distances(c.plane, b, low, high), &c.plane);
        EXPECT_NEAR(low, c.low, tol);
        EXPECT_NEAR(high, c.high, tol);
    }
}

TEST(Math3D, SegmentParameters)
{
    const Segment3 seg{{0, 2, 4}, {10, 2, 0}};
    D3DVECTOR p;
    expect_vec(segment_point_at(p, seg, 0.25f), vec(2.5f, 2, 3));
    EXPECT_NEAR(segment_closest_param(seg, vec(5, 10, 2)), 0.5f, tol);
    // The direction is (10, 0, -4) with squared length 116, and the dot product with (-20, -2, 8)
    // is -232, which gives -2. A caller that wants a point on the segment must limit the value to
    // 0..1.
    EXPECT_NEAR(segment_closest_param(seg, vec(-20, 0, 12)), -2.0f, 1e-4f); // not limited
    // With both ends in one place the squared length is 0, and the result is 0 instead of a
    // division by zero.
    EXPECT_EQ(segment_closest_param(Segment3{{1, 1, 1}, {1, 1, 1}}, vec(5, 5, 5)), 0.0f);

    const struct
    {
        const char* what;
        int (*param)(float&, const Segment3&, float);
        float value;
        // 1 means that the line crosses the plane at t, -1 that it lies in the plane and 0 that it
        // is parallel and off it. Only 1 writes t, so callers must test the result first. A t
        // above 1 still returns 1: x = 20 lies at 2.0.
        int result;
        float t; // 99 = untouched
    } cases[] = {
        {"x crosses", segment_x_param, 4, 1, 0.4f},
        {"x beyond the end", segment_x_param, 20, 1, 2.0f},
        {"z falls", segment_z_param, 1, 1, 0.75f},
        {"y parallel, in the plane", segment_y_param, 2, -1, 99},
        {"y parallel, off the plane", segment_y_param, 3, 0, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        float t = 99;
        EXPECT_EQ(c.param(t, seg, c.value), c.result);
        EXPECT_NEAR(t, c.t, tol);
    }

    const struct
    {
        const char* what;
        D3DXPLANE plane;
        int result;
        float t;
    } planes[] = {
        {"x = 5", {1, 0, 0, -5}, 1, 0.5f},
        {"z = 3 from below", {0, 0, -1, 3}, 1, 0.25f},
        {"y = 2 holds the segment", {0, 1, 0, -2}, -1, 99},
        {"y = 0 is parallel", {0, 1, 0, 0}, 0, 99},
    };
    // The plane may face either way. For z = 3 facing down the ends lie at -1 and 3, so the
    // crossing is at 1 / 4 of the way.
    for (const auto& c : planes) {
        SCOPED_TRACE(c.what);
        float t = 99;
        EXPECT_EQ(segment_plane_param(t, seg, c.plane), c.result);
        EXPECT_NEAR(t, c.t, tol);
    }
}

TEST(Math3D, SegmentBoxHit)
{
    const Box3 b = box(vec(0, 0, 0), vec(1, 1, 1));
    // Touching counts as a hit. Comparing the bounds of the segment with the box is not enough:
    // the segment that misses the corner has bounds that meet the box, but it runs along y = x +
    // 1.8 and is already at 1.8 where x is 0.
    const struct
    {
        const char* what;
        Segment3 seg;
        bool hit;
    } cases[] = {
        {"start inside", {{0.5f, 0.5f, 0.5f}, {5, 5, 5}}, true},
        {"end on a corner", {{5, 5, 5}, {1, 1, 1}}, true},
        {"straight through", {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}}, true},
        {"through along the top face", {{-1, 1, 0.5f}, {2, 1, 0.5f}}, true},
        {"diagonal through two faces", {{-1, -1, 0.5f}, {2, 2, 0.5f}}, true},
        {"down through the top", {{0.5f, 0.5f, 3}, {0.5f, 0.5f, -3}}, true},
        {"grazing a vertical edge", {{-1, 1, 0.5f}, {1, -1, 0.5f}}, true},
        {"own box overlaps, through the edge", {{-1, 0, 0.5f}, {1, 2, 0.5f}}, true},
        {"own box overlaps, misses the corner", {{-1, 0.8f, 0.5f}, {0.3f, 2.1f, 0.5f}}, false},
        {"short of the box", {{-3, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}}, false},
        {"parallel above", {{-1, 0.5f, 1.5f}, {2, 0.5f, 1.5f}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(segment_box_hit(c.seg, b), c.hit);
        // The reversed segment must give the same answer, so a test that looks at one end only
        // cannot pass.
        const Segment3 back{c.seg.end, c.seg.start};
        EXPECT_EQ(segment_box_hit(back, b), c.hit);
    }
}

TEST(Math3D, SegmentSphereHitTestsTheWholeLine)
{
    const Sphere3 s{{0, 0, 0}, 1};
    // What decides is the distance from the centre to the line: 1 equals the radius and hits, 1.1
    // misses. Code that needs the segment itself to reach the sphere has to check that separately.
    // A segment of no length outside the sphere is a miss.
    const struct
    {
        const char* what;
        Segment3 seg;
        bool hit;
    } cases[] = {
        {"start inside", {{0.5f, 0, 0}, {5, 0, 0}}, true},
        {"end on the surface", {{5, 0, 0}, {0, 1, 0}}, true},
        {"through the middle", {{-3, 0.2f, 0}, {3, 0.2f, 0}}, true},
        {"tangent", {{-3, 1, 0}, {3, 1, 0}}, true},
        // Both ends and the whole segment lie outside; the line passes through.
        {"line through, segment short of it", {{3, 0, 0}, {5, 0, 0}}, true},
        {"line passes by", {{-3, 1.1f, 0}, {3, 1.1f, 0}}, false},
        {"no length, outside", {{2, 0, 0}, {2, 0, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(segment_sphere_hit(c.seg, s), c.hit);
    }
}

TEST(Math3D, SegmentTriangleHit)
{
    // Front faces +z: (p1 - p0) x (p2 - p0) = +z, against a segment going down.
    const Triangle3 tri{{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}};
    const struct
    {
        const char* what;
        Segment3 seg;
        uint8_t two_sided;
        bool hit;
        // u and v are the weights of the second and third corners: the point (1, 2) lies 1 / 4
        // along one side of length 4 and 2 / 4 along the other. t is not limited to the segment,
        // so going from z = 4 to z = 2 still hits at 2.0 and the caller must check it.
        float t, u, v;
    } cases[] = {
        {"front, inside", {{1, 2, 2}, {1, 2, -2}}, 0, true, 0.5f, 0.25f, 0.5f},
        {"front, two-sided", {{1, 2, 2}, {1, 2, -2}}, 1, true, 0.5f, 0.25f, 0.5f},
        {"from the back, one-sided", {{1, 2, -2}, {1, 2, 2}}, 0, false, 0, 0, 0},
        {"from the back, two-sided", {{1, 2, -2}, {1, 2, 2}}, 1, true, 0.5f, 0.25f, 0.5f},
        {"on an edge", {{2, 0, 1}, {2, 0, -1}}, 0, true, 0.5f, 0.5f, 0},
        {"on a corner", {{0, 4, 1}, {0, 4, -3}}, 0, true, 0.25f, 0, 1},
        {"beyond the end: t above 1", {{1, 1, 4}, {1, 1, 2}}, 0, true, 2.0f, 0.25f, 0.25f},
        {"outside, u < 0", {{-1, 1, 1}, {-1, 1, -1}}, 0, false, 0, 0, 0},
        {"outside, u < 0, two-sided", {{-1, 1, 1}, {-1, 1, -1}}, 1, false, 0, 0, 0},
        {"outside, v < 0, two-sided", {{1, -1, 1}, {1, -1, -1}}, 1, false, 0, 0, 0},
        {"outside, from the back, two-sided", {{-1, 1, -1}, {-1, 1, 1}}, 1, false, 0, 0, 0},
        {"outside, u + v > 1, two-sided", {{3, 3, -1}, {3, 3, 1}}, 1, false, 0, 0, 0},
        {"parallel to the plane", {{1, 1, 0}, {2, 1, 0}}, 1, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        float t = 99, u = 99, v = 99;
        EXPECT_EQ(segment_triangle_hit(t, c.seg, tri, u, v, c.two_sided), c.hit);
        // The outputs are compared on a hit alone. After a miss their values are not fixed by
        // these cases and should not be relied on.
        if (c.hit) {
            EXPECT_NEAR(t, c.t, tol);
            EXPECT_NEAR(u, c.u, tol);
            EXPECT_NEAR(v, c.v, tol);
        }
    }
}

TEST(Math3D, Quads)
{
    Quad3 q{};
    quad_reset(q);
    const D3DVECTOR corners[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (int n = 0; n < 4; ++n) {
        quad_set_corner(q, n, corners[n]);
    }
    int owner = 0;
    quad_set_owner(q, &owner, 17);
    EXPECT_EQ(q.owner, &owner);
    EXPECT_EQ(q.value, 17);

    // The corners change in place, and the angles go in the order about z, y, x. The first corner
    // turns from x to y and is doubled to (0, 2, 0); the later calls start from that result and
    // not from the original corners.
    quad_rotate_scale(q.corner, deg(90), 0, 0, 2.0f);
    expect_vec(q.corner[0], vec(0, 2, 0));
    expect_vec(q.corner[1], vec(-2, 0, 0));
    expect_vec(q.corner[3], vec(0, 0, 2));
    quad_rotate_scale(q.corner, 0, 0, deg(90), 1.0f); // about x: y goes to z
    expect_vec(q.corner[0], vec(0, 0, 2));
    quad_translate(q.corner, vec(10, 20, 30));
    expect_vec(q.corner[0], vec(10, 20, 32));
    // This corner went from (-1, 0, 0) to (0, -2, 0) and then (0, 0, -2) before the shift, hence
    // 30 - 2 = 28.
    expect_vec(q.corner[2], vec(10, 20, 28));
    EXPECT_EQ(q.value, 17);
}

TEST(Math3D, VertexConversions)
{
    // Source records hold 1, 2, 3, ... so each target float names its source slot.
    float src[18];
    for (int i = 0; i < 18; ++i) {
        src[i] = static_cast<float>(i + 1);
    }
    // A negative number cannot come from the source, which holds 1 to 18, so a float that still
    // has this value was left alone by the conversion.
    constexpr float keep = -7; // the target's value before the copy
    const struct
    {
        const char* what;
        void (*convert)(void*, const void*);
        int floats; // target stride / 4
        float want[18];
    } cases[] = {
        {"1 from 2", vertex1_from2, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"1 from 5", vertex1_from5, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"1 from 8 skips the weight", vertex1_from8, 9, {1, 2, 3, 5, 6, 7, 8, 9, 10}},
        {"1 from 9", vertex1_from9, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"2 from 1: one pair into all five",
         vertex2_from1,
         17,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9}},
        {"2 from 5", vertex2_from5, 17, {1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9}},
        {"4 from 1: no normal", vertex4_from1, 6, {1, 2, 3, 7, 8, 9}},
        {"5 from 1 leaves the rest",
         vertex5_from1,
         18,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, keep, keep, keep, keep, keep, keep, keep, keep, keep}},
        {"5 from 2",
         vertex5_from2,
         18,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, keep, keep, keep, keep, keep, keep, keep, keep, keep}},
        {"8 from 1 puts in weight 1", vertex8_from1, 10, {1, 2, 3, 1, 4, 5, 6, 7, 8, 9}},
        {"9 from 1", vertex9_from1, 14, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0, 0, 0, 0}},
    };
    // Floats 1 to 3 are the position, 4 to 6 the normal, 7 the colour and 8 and 9 a texture pair
    // in the plain layout. A target without normals closes the gap, and the weight in format 8
    // pushes the later floats back by one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One float more than the largest record of 18, so that every row has a float behind its
        // record to show a write past the end.
        float out[19];
        for (float& f : out) {
            f = keep;
        }
        c.convert(out, src);
        for (int i = 0; i < c.floats; ++i) {
            EXPECT_EQ(out[i], c.want[i]) << "float " << i;
        }
        EXPECT_EQ(out[c.floats], keep) << "wrote past the record";
    }
    // The colour moves as its four bytes, whatever they hold.
    uint8_t v1[36] = {}, v4[24] = {};
    const uint8_t colour[4] = {0x10, 0x20, 0x30, 0xFF};
    // The colour is the seventh float of the source, at byte 24, and the fourth of the target, at
    // byte 12. The bytes are compared directly because a colour is not a number, and a float
    // comparison could hide a changed bit pattern.
    std::memcpy(v1 + 24, colour, 4);
    vertex4_from1(v4, v1);
    EXPECT_EQ(std::memcmp(v4 + 12, colour, 4), 0);
}

} // namespace
