/*
 * Checks the D3DX math functions against values worked out by hand: rotations, products, inverses,
 * projections, quaternions, planes, vectors and reflections. Points are row vectors multiplied
 * from the left, so translation sits in the fourth row and the left factor of a product acts
 * first. Many tests walk a table of cases and name the current one with SCOPED_TRACE, then hand
 * the result to the expect_ helpers, which compare component by component. The D3DX functions
 * return their output pointer, which is why calls are nested and dereferenced in place. The tests
 * share only constants and helpers, so they can run in any order.
 */
#include "d3dx9/D3DX9Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float pi = 3.14159265358979f;
// An absolute tolerance, about eight float steps at 1.0. Tests that chain several operations pass
// a wider one, and those with exactly representable results pass 0.
constexpr float tol = 1e-6f;

float deg(float d)
{
    return d * pi / 180.0f;
}

// EXPECT rather than ASSERT, so one run reports every wrong element. Names count from one like the
// matrix members: i = 3, j = 0 prints "_41".
void expect_matrix(const D3DXMATRIX& got, const D3DXMATRIX& want, float eps = tol)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(got.m[i][j], want.m[i][j], eps) << "element _" << i + 1 << j + 1;
        }
    }
}

void expect_vector(const D3DXVECTOR3& got, float x, float y, float z, float eps = tol)
{
    EXPECT_NEAR(got.x, x, eps);
    EXPECT_NEAR(got.y, y, eps);
    EXPECT_NEAR(got.z, z, eps);
}

// Compares signs too: q and -q are the same rotation but fail against each other here, so the
// wanted value must carry the sign the function really gives.
void expect_quaternion(const D3DXQUATERNION& got, float x, float y, float z, float w,
                       float eps = tol)
{
    EXPECT_NEAR(got.x, x, eps);
    EXPECT_NEAR(got.y, y, eps);
    EXPECT_NEAR(got.z, z, eps);
    EXPECT_NEAR(got.w, w, eps);
}

D3DXMATRIX identity()
{
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}

// Fixes where the sines go. With row vectors, row n is the image of axis n, so +s in the second
// row of the X matrix turns y towards z. A transposed matrix would fail here.
TEST(D3DX9Math, RotationRowsAt30Degrees)
{
    const float c = 0.8660254f, s = 0.5f;
    D3DXMATRIX m;
    expect_matrix(*D3DXMatrixRotationX(&m, deg(30)),
                  D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1));
    expect_matrix(*D3DXMatrixRotationY(&m, deg(30)),
                  D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1));
    expect_matrix(*D3DXMatrixRotationZ(&m, deg(30)),
                  D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
}

TEST(D3DX9Math, QuarterTurnsMoveAxesLeftHanded)
{
    struct Case
    {
        const char* what;
        D3DXMATRIX m;
        D3DXVECTOR3 in, out;
    };
    // The diagonal has length sqrt(3), so the axis matrix also depends on normalisation. A turn of
    // 120 degrees about it cycles the axes: x to y, y to z, z to x.
    D3DXMATRIX rx, ry, rz, axis, ypr1, ypr2, ypr3;
    const D3DXVECTOR3 diagonal(1, 1, 1);
    D3DXMatrixRotationX(&rx, deg(90));
    D3DXMatrixRotationY(&ry, deg(90));
    D3DXMatrixRotationZ(&rz, deg(90));
    D3DXMatrixRotationAxis(&axis, &diagonal, deg(120));
    D3DXMatrixRotationYawPitchRoll(&ypr1, deg(90), 0, 0);
    D3DXMatrixRotationYawPitchRoll(&ypr2, deg(90), deg(90), 0);
    D3DXMatrixRotationYawPitchRoll(&ypr3, deg(90), 0, deg(90));
    // The last two rows tell the order of the combined rotation. Pitch takes y to z and yaw then
    // takes z to x; with yaw first, y would stay put and end at z. Likewise roll takes x to y,
    // which yaw leaves alone; with yaw first, x would end at -z.
    const Case cases[] = {
        {"x: y goes to z", rx, {0, 1, 0}, {0, 0, 1}},
        {"y: z goes to x", ry, {0, 0, 1}, {1, 0, 0}},
        {"z: x goes to y", rz, {1, 0, 0}, {0, 1, 0}},
        {"z: y goes to -x", rz, {0, 1, 0}, {-1, 0, 0}},
        {"a third about the diagonal: x goes to y", axis, {1, 0, 0}, {0, 1, 0}},
        {"a third about the diagonal: y goes to z", axis, {0, 1, 0}, {0, 0, 1}},
        {"yaw is about y", ypr1, {0, 0, 1}, {1, 0, 0}},
        {"pitch before yaw", ypr2, {0, 1, 0}, {1, 0, 0}},
        {"roll before yaw", ypr3, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D3DXVECTOR3 got;
        // These matrices have no translation and keep w at 1, so the point and the direction
        // transform must agree.
        D3DXVec3TransformCoord(&got, &c.in, &c.m);
        expect_vector(got, c.out.x, c.out.y, c.out.z);
        D3DXVec3TransformNormal(&got, &c.in, &c.m);
        expect_vector(got, c.out.x, c.out.y, c.out.z);
    }
}

TEST(D3DX9Math, RotationAxisNormalisesAndMatchesTheAxisRotations)
{
    struct Case
    {
        D3DXVECTOR3 axis;
        float angle;
        // A plain function pointer; the lambdas below convert to it because they capture nothing.
        D3DXMATRIX (*want)(float);
    };
    // The lengths 2 and 5 would distort the matrix if the axis were not normalised. The last axis
    // points along -z, and turning by a about -z equals turning by -a about z, hence the negated
    // angle.
    const Case cases[] = {
        {{1, 0, 0},
         0.7f,
         [](float a) {
             D3DXMATRIX m;
             return *D3DXMatrixRotationX(&m, a);
         }},
        {{0, 2, 0},
         -1.3f,
         [](float a) {
             D3DXMATRIX m;
             return *D3DXMatrixRotationY(&m, a);
         }},
        {{0, 0, -5},
         2.0f,
         [](float a) {
             D3DXMATRIX m;
             return *D3DXMatrixRotationZ(&m, -a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        D3DXMATRIX m;
        expect_matrix(*D3DXMatrixRotationAxis(&m, &c.axis, c.angle), c.want(c.angle));
    }
}

// The origin shows the order. Translating first moves it to (1, 0, 0), which the quarter turn
// takes to (0, 1, 0); rotating first leaves it at 0, and the translation then gives (1, 0, 0).
TEST(D3DX9Math, ProductAppliesTheLeftMatrixFirst)
{
    D3DXMATRIX t, r, tr, rt;
    D3DXMatrixTranslation(&t, 1, 0, 0);
    D3DXMatrixRotationZ(&r, deg(90));
    D3DXMatrixMultiply(&tr, &t, &r);
    D3DXMatrixMultiply(&rt, &r, &t);
    const D3DXVECTOR3 origin(0, 0, 0);
    D3DXVECTOR3 p;
    expect_vector(*D3DXVec3TransformCoord(&p, &origin, &tr), 0, 1, 0);
    expect_vector(*D3DXVec3TransformCoord(&p, &origin, &rt), 1, 0, 0);
    // The output may be an input.
    D3DXMatrixMultiply(&t, &t, &r);
    expect_matrix(t, tr);
    // Here both inputs and the output are one matrix, so an element written too early would spoil
    // later sums. Two quarter turns must give a half turn.
    D3DXMATRIX both = r;
    D3DXMatrixMultiply(&both, &both, &both);
    D3DXMATRIX half_turn;
    expect_matrix(both, *D3DXMatrixRotationZ(&half_turn, deg(180)));
}

TEST(D3DX9Math, BuildersAndTransforms)
{
    D3DXMATRIX m;
    D3DXVECTOR3 p;
    const D3DXVECTOR3 v(1, 1, 1);
    expect_vector(*D3DXVec3TransformCoord(&p, &v, D3DXMatrixTranslation(&m, 1, 2, 3)), 2, 3, 4);
    // Uses the translation that the line above left in m, so the order of these lines matters.
    expect_vector(*D3DXVec3TransformNormal(&p, &v, &m), 1, 1, 1); // no translation for normals
    expect_vector(*D3DXVec3TransformCoord(&p, &v, D3DXMatrixScaling(&m, 2, 3, 4)), 2, 3, 4);
    // TransformCoord divides by w.
    const D3DXMATRIX half(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2);
    // The last element makes w = 2 for the point (1, 1, 1), and dividing by it gives 0.5 each.
    expect_vector(*D3DXVec3TransformCoord(&p, &v, &half), 0.5f, 0.5f, 0.5f);

    const D3DXMATRIX a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // All sixteen elements differ, so any misplaced one shows, and transposing in place fails if
    // an element is overwritten before it is swapped.
    D3DXMATRIX t = a;
    expect_matrix(*D3DXMatrixTranspose(&t, &t),
                  D3DXMATRIX(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
}

TEST(D3DX9Math, InverseDeterminantAndSingularMatrices)
{
    D3DXMATRIX r, s, t, affine;
    D3DXMatrixRotationYawPitchRoll(&r, 0.3f, -1.1f, 2.5f);
    D3DXMatrixScaling(&s, 2, 0.5f, 4);
    D3DXMatrixTranslation(&t, 10, -20, 30);
    affine = s * r * t;
    // The last column is not 0, 0, 0, 1, so a shortcut that only inverts affine matrices would
    // fail on this one.
    const D3DXMATRIX general(2, 0, 1, 3, 1, 4, 0, 2, 0, 1, 5, 1, 3, 2, 1, 6);
    for (const D3DXMATRIX& m : {affine, general, r}) {
        D3DXMATRIX inv;
        // ASSERT, since inv would hold nothing to check after a failure. The null argument shows
        // that the determinant is optional. The products are then tested from both sides.
        ASSERT_NE(D3DXMatrixInverse(&inv, nullptr, &m), nullptr);
        expect_matrix(m * inv, identity(), 1e-5f);
        expect_matrix(inv * m, identity(), 1e-5f);
    }

    float det = 0;
    D3DXMATRIX inv;
    D3DXMatrixInverse(&inv, &det, &s);
    // For a scaling the determinant is the product of the factors: 2 * 0.5 * 4 = 4.
    EXPECT_FLOAT_EQ(det, 4.0f);
    expect_matrix(inv, D3DXMATRIX(0.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1));
    D3DXMatrixInverse(&inv, &det, &general);
    // Expanding along the first row gives 2 * 98 + 1 * 10 - 3 * 51 = 53.
    EXPECT_NEAR(det, 53.0f, 1e-4f);

    // Two equal rows: no inverse, and out is left alone.
    const D3DXMATRIX singular(1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1);
    const D3DXMATRIX marker(7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7);
    D3DXMATRIX out = marker;
    // Starting from -1 proves that the determinant is written as 0 even though the inverse fails;
    // the marker proves that out is not.
    det = -1;
    EXPECT_EQ(D3DXMatrixInverse(&out, &det, &singular), nullptr);
    EXPECT_EQ(det, 0.0f);
    expect_matrix(out, marker, 0);
}

TEST(D3DX9Math, ProjectionsMapNearToZeroAndFarToOne)
{
    struct Case
    {
        const char* what;
        D3DXVECTOR3 in, out;
    };
    D3DXMATRIX persp, ortho;
    // 90 degrees vertically, twice as wide as high, depth 1 to 11.
    D3DXMatrixPerspectiveFovLH(&persp, deg(90), 2.0f, 1.0f, 11.0f);
    // The y scale is cot(45) = 1 and the x scale is half of it for the aspect 2. Depth uses 11 /
    // (11 - 1) = 1.1 and -1.1, and w becomes z: near gives (1.1 - 1.1) / 1 = 0, far gives (12.1 -
    // 1.1) / 11 = 1.
    expect_matrix(persp, D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0));
    D3DXMatrixOrthoLH(&ortho, 4.0f, 2.0f, 1.0f, 5.0f);
    // The scales are 2 / 4 and 2 / 2, and depth is (z - 1) / 4. Since w stays 1, depth is linear,
    // so z = 3 gives 0.5 below.
    expect_matrix(ortho, D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.25f, 0, 0, 0, -0.25f, 1));
    // The visible half height equals z here and the half width is twice that, so the corners lie
    // at (2, 1) for z = 1 and at (22, 11) for z = 11.
    const Case persp_cases[] = {
        {"near centre", {0, 0, 1}, {0, 0, 0}},
        {"far centre", {0, 0, 11}, {0, 0, 1}},
        {"near top right corner", {2, 1, 1}, {1, 1, 0}},
        {"far bottom left corner", {-22, -11, 11}, {-1, -1, 1}},
    };
    for (const Case& c : persp_cases) {
        SCOPED_TRACE(c.what);
        D3DXVECTOR3 got;
        expect_vector(*D3DXVec3TransformCoord(&got, &c.in, &persp), c.out.x, c.out.y, c.out.z,
                      1e-5f);
    }
    const Case ortho_cases[] = {
        {"near top right corner", {2, 1, 1}, {1, 1, 0}},
        {"far bottom left corner", {-2, -1, 5}, {-1, -1, 1}},
        {"middle depth", {0, 0, 3}, {0, 0, 0.5f}},
    };
    for (const Case& c : ortho_cases) {
        SCOPED_TRACE(c.what);
        D3DXVECTOR3 got;
        expect_vector(*D3DXVec3TransformCoord(&got, &c.in, &ortho), c.out.x, c.out.y, c.out.z);
    }
}

TEST(D3DX9Math, QuaternionMatrixBothWays)
{
    const float h = std::sqrt(0.5f);
    struct Case
    {
        const char* what;
        D3DXQUATERNION q; // unit, with the sign the matrix conversion gives
    };
    // The half turns have w = 0, where recovering x, y and z by dividing by w can't work; each one
    // makes a different component, or two equal ones, the largest. At 170 degrees w is small but
    // not zero, and the trace is negative as well.
    const Case cases[] = {
        {"identity", {0, 0, 0, 1}},
        {"30 degrees about x", {0.2588190f, 0, 0, 0.9659258f}},
        {"90 degrees about z", {0, 0, h, h}},
        {"half turn about x", {1, 0, 0, 0}},
        {"half turn about y", {0, 1, 0, 0}},
        {"half turn about z", {0, 0, 1, 0}},
        {"half turn about x = y", {h, h, 0, 0}},
        {"170 degrees about a tilted axis", {0.5977168f, 0.0f, 0.7969558f, 0.0871557f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D3DXMATRIX m;
        D3DXMatrixRotationQuaternion(&m, &c.q);
        // The matrix rotates as the axis-angle matrix of the same rotation.
        D3DXVECTOR3 axis;
        float angle;
        D3DXQuaternionToAxisAngle(&c.q, &axis, &angle);
        // The identity has a zero vector part and so no axis to build a matrix from; it is
        // compared with the identity matrix instead.
        if (D3DXVec3LengthSq(&axis) > 0) {
            D3DXMATRIX want;
            expect_matrix(m, *D3DXMatrixRotationAxis(&want, &axis, angle), 1e-5f);
        } else {
            expect_matrix(m, identity());
        }
        D3DXQUATERNION back;
        D3DXQuaternionRotationMatrix(&back, &m);
        expect_quaternion(back, c.q.x, c.q.y, c.q.z, c.q.w, 1e-5f);
    }
    D3DXMATRIX rx;
    D3DXMatrixRotationX(&rx, deg(30));
    D3DXMATRIX fromq;
    // Ties the quaternion's direction of turning to that of the X rotation; the index relies on
    // the 30 degree case staying second in the table.
    expect_matrix(*D3DXMatrixRotationQuaternion(&fromq, &cases[1].q), rx);
}

// The axis is the bare vector part, here of length 0.707 rather than 1, while the angle is 2 *
// acos(w) = 90 degrees. Callers that need a unit axis must normalise it.
TEST(D3DX9Math, QuaternionToAxisAngleKeepsTheAxisAsItIs)
{
    const float h = std::sqrt(0.5f);
    D3DXVECTOR3 axis;
    float angle = 0;
    const D3DXQUATERNION quarter(0, 0, h, h);
    D3DXQuaternionToAxisAngle(&quarter, &axis, &angle);
    expect_vector(axis, 0, 0, h);
    EXPECT_NEAR(angle, pi / 2, tol);
    // A w rounded a hair above 1 still gives an angle.
    const D3DXQUATERNION over(0, 0, 0, 1.0000001f);
    D3DXQuaternionToAxisAngle(&over, &axis, &angle);
    EXPECT_EQ(angle, 0.0f);
}

TEST(D3DX9Math, SlerpTakesTheShorterArc)
{
    const float h = std::sqrt(0.5f);
    const D3DXQUATERNION id(0, 0, 0, 1);
    // Both describe the same quarter turn. Against the identity the second has a negative dot
    // product, so it must be negated before blending or the path would go the long way round.
    const D3DXQUATERNION z90(0, 0, h, h), z90_neg(0, 0, -h, -h);
    const D3DXQUATERNION x120(0.8660254f, 0, 0, 0.5f);
    struct Case
    {
        const char* what;
        D3DXQUATERNION a, b;
        float t;
        D3DXQUATERNION want;
    };
    // Expected values are half-angle sines and cosines: half of 90 degrees is 45, giving sin 22.5
    // = 0.3827 and cos 22.5 = 0.9239. With t = 1 the result can be -b instead of b, as the fifth
    // case shows.
    const Case cases[] = {
        {"start", id, z90, 0.0f, {0, 0, 0, 1}},
        {"end", id, z90, 1.0f, {0, 0, h, h}},
        {"half of 90 about z", id, z90, 0.5f, {0, 0, 0.3826834f, 0.9238795f}},
        {"half of 90 about z, given as -q", id, z90_neg, 0.5f, {0, 0, 0.3826834f, 0.9238795f}},
        {"end given as -q comes out as the near sign", id, z90_neg, 1.0f, {0, 0, h, h}},
        {"a quarter of 120 about x", id, x120, 0.25f, {0.2588190f, 0, 0, 0.9659258f}},
        {"backwards from 90 about z", z90, id, 0.5f, {0, 0, 0.3826834f, 0.9238795f}},
        // Nearly equal: a straight line, not renormalised (slerp would give w 0.9999875).
        {"nearly equal: linear",
         id,
         {0, 0, 0.0099998f, 0.99995f},
         0.5f,
         {0, 0, 0.0049999f, 0.999975f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D3DXQUATERNION got;
        D3DXQuaternionSlerp(&got, &c.a, &c.b, c.t);
        // The tolerance must stay well below 1.25e-5, the gap in w between the linear and the true
        // slerp result of the last case.
        expect_quaternion(got, c.want.x, c.want.y, c.want.z, c.want.w, 1e-6f);
    }
    // The output may be an input.
    D3DXQUATERNION q = id;
    D3DXQuaternionSlerp(&q, &q, &z90, 0.5f);
    expect_quaternion(q, 0, 0, 0.3826834f, 0.9238795f);
}

TEST(D3DX9Math, QuaternionNormalize)
{
    D3DXQUATERNION q(0, 3, 0, 4);
    expect_quaternion(*D3DXQuaternionNormalize(&q, &q), 0, 0.6f, 0, 0.8f);
    // A zero quaternion has no direction; the result must be zero, not NaN from dividing by its
    // length.
    const D3DXQUATERNION zero(0, 0, 0, 0);
    expect_quaternion(*D3DXQuaternionNormalize(&q, &zero), 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(D3DXQuaternionDot(D3DXQuaternionIdentity(&q), &q), 1.0f);
}

// The normal is the normalised cross product of p2 - p1 and p3 - p1, and d is minus its dot
// product with p1. In the second case (0, 2, 0) x (2, 0, 0) = (0, 0, -4), so the normal is -z and
// d = 5. Swapping two points flips the plane.
TEST(D3DX9Math, Planes)
{
    struct Case
    {
        const char* what;
        D3DXVECTOR3 p1, p2, p3;
        D3DXPLANE want;
    };
    const Case cases[] = {
        {"x then y: normal +z", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 0}},
        {"y then x at z = 5: normal -z", {0, 0, 5}, {0, 2, 5}, {2, 0, 5}, {0, 0, -1, 5}},
        {"slanted",
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1},
         {0.5773503f, 0.5773503f, 0.5773503f, -0.5773503f}},
        {"collinear points: no normal", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D3DXPLANE p;
        D3DXPlaneFromPoints(&p, &c.p1, &c.p2, &c.p3);
        EXPECT_NEAR(p.a, c.want.a, tol);
        EXPECT_NEAR(p.b, c.want.b, tol);
        EXPECT_NEAR(p.c, c.want.c, tol);
        EXPECT_NEAR(p.d, c.want.d, tol);
    }

    const D3DXVECTOR3 at(1, 2, 3), n(0, 2, 0), origin(0, 0, 0);
    D3DXPLANE p;
    D3DXPlaneFromPointNormal(&p, &at, &n);
    EXPECT_EQ(p.b, 2.0f); // kept as given
    // d = -(2 * 2) = -4. With a normal of length 2 the origin's result below is twice its true
    // distance, until normalising divides all four values by 2.
    EXPECT_EQ(p.d, -4.0f);
    EXPECT_EQ(D3DXPlaneDotCoord(&p, &origin), -4.0f);
    D3DXPlaneNormalize(&p, &p);
    EXPECT_EQ(p.b, 1.0f);
    EXPECT_EQ(p.d, -2.0f);
    EXPECT_EQ(D3DXPlaneDotCoord(&p, &at), 0.0f);
    // Without a normal there is no length to divide by, and d has to become 0 too rather than keep
    // its 3.
    const D3DXPLANE flat(0, 0, 0, 3);
    D3DXPlaneNormalize(&p, &flat);
    EXPECT_EQ(p.d, 0.0f);
}

// Most inputs are small whole numbers or exact fractions, so an eps of 0 can demand exact results.
TEST(D3DX9Math, Vectors)
{
    D3DXVECTOR3 v(3, 0, 4), out;
    EXPECT_EQ(D3DXVec3Length(&v), 5.0f);
    EXPECT_EQ(D3DXVec3LengthSq(&v), 25.0f);
    expect_vector(*D3DXVec3Normalize(&out, &v), 0.6f, 0, 0.8f);
    const D3DXVECTOR3 zero(0, 0, 0);
    expect_vector(*D3DXVec3Normalize(&out, &zero), 0, 0, 0, 0);

    const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
    expect_vector(*D3DXVec3Cross(&out, &x, &y), 0, 0, 1, 0);
    D3DXVECTOR3 a = y;
    expect_vector(*D3DXVec3Cross(&a, &a, &x), 0, 0, -1, 0); // output is an input
    EXPECT_EQ(D3DXVec3Dot(&v, &x), 3.0f);
    // A quarter of the way from (1, 0, 0) to (3, 0, 4): 1 + 0.25 * 2 = 1.5 and 0.25 * 4 = 1.
    expect_vector(*D3DXVec3Lerp(&out, &x, &v, 0.25f), 1.5f, 0, 1, 0);

    // Gives (1 - 3, 2, -4) = (-2, 2, -4). Adding x and halving leaves (-0.5, 1, -2), which the
    // last check negates.
    a = x + y * 2.0f - v;
    expect_vector(a, -2, 2, -4, 0);
    a += x;
    a *= 0.5f;
    expect_vector(-a, 0.5f, -1, 2, 0);
}

TEST(D3DX9Math, Reflect)
{
    struct Case
    {
        const char* what;
        D3DXPLANE plane;
        D3DXVECTOR3 in, want;
    };
    const float h = 0.70710678f;
    // Mirroring in z = 2 maps z to 4 - z, so 5 becomes -1. The doubled plane must give the same,
    // which needs its normal scaled to length 1 first.
    const Case cases[] = {
        {"z = 2", {0, 0, 1, -2}, {1, 2, 5}, {1, 2, -1}},
        {"z = 2, not normalised", {0, 0, 2, -4}, {1, 2, 5}, {1, 2, -1}},
        {"a point on the plane stays", {0, 0, 1, -2}, {7, -3, 2}, {7, -3, 2}},
        {"x = y swaps x and y", {h, -h, 0, 0}, {1, 0, 3}, {0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D3DXMATRIX r;
        D3DXMatrixReflect(&r, &c.plane);
        D3DXVECTOR3 out;
        expect_vector(*D3DXVec3TransformCoord(&out, &c.in, &r), c.want.x, c.want.y, c.want.z,
                      1e-5f);
        // A reflection undoes itself.
        D3DXMATRIX twice = r * r, id;
        expect_matrix(twice, *D3DXMatrixIdentity(&id), 1e-5f);
    }
    // Directions ignore the offset.
    const D3DXPLANE z2(0, 0, 1, -2);
    D3DXMATRIX r;
    D3DXMatrixReflect(&r, &z2);
    const D3DXVECTOR3 down(0, 0, -1);
    D3DXVECTOR3 out;
    // Used as a point, (0, 0, -1) would land at z = 5; as a direction it just flips.
    expect_vector(*D3DXVec3TransformNormal(&out, &down, &r), 0, 0, 1);
}

} // namespace
