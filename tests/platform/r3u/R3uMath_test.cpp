// The vector-math library, through the active library the program binds
// and through each processor variant that this processor can run.
#include "r3u/R3u.h"
#include "win32/Module.h"

#include <gtest/gtest.h>

#include <cpuid.h>

#include <cmath>
#include <cstddef>
#include <string>

namespace {

constexpr float eps = 1e-5f;

D3DMATRIX identity()
{
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1;
    return m;
}

D3DMATRIX translation(float x, float y, float z)
{
    D3DMATRIX m = identity();
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

// A quarter turn about z, as the device's rotation: x goes to y.
D3DMATRIX rotation_z90()
{
    D3DMATRIX m = identity();
    m._11 = 0;
    m._12 = 1;
    m._21 = -1;
    m._22 = 0;
    return m;
}

D3DMATRIX rows(const float (&v)[16])
{
    D3DMATRIX m;
    for (int i = 0; i < 16; ++i)
        m.m[i / 4][i % 4] = v[i];
    return m;
}

void expect_vector(const D3DVECTOR& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

void expect_matrix(const D3DMATRIX& a, const D3DMATRIX& b, float tolerance = eps)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << "element " << i + 1 << j + 1;
}

// What a variant needs of the processor, asked here on our own.
bool cpu_runs(const std::string& variant)
{
    unsigned a, b, c, d;
    if (variant == "R3U_K3D.DLL")
        return __get_cpuid(0x80000001u, &a, &b, &c, &d) && (d & (1u << 31));
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    if (variant == "R3U_X87.DLL")
        return d & 1u;
    return (d & (1u << 25)) && (d & (1u << 26)); // SSE and SSE2
}

} // namespace

// The library as the engine calls it: bound on first use.
TEST(R3uMath, VectorFunctionsGiveHandValues)
{
    D3DVECTOR v = {3, 4, 12};
    EXPECT_FLOAT_EQ(length(&v), 13.0f);
    EXPECT_FLOAT_EQ(length_sq(&v), 169.0f);

    D3DVECTOR a = {1, 2, 3}, b = {4, -5, 6};
    EXPECT_FLOAT_EQ(dot_product(&a, &b), 12.0f);

    struct Cross
    {
        D3DVECTOR a, b, out;
    } crosses[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
        {{2, 2, 2}, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Cross& c : crosses) {
        D3DVECTOR out;
        cross_product(&out, &c.a, &c.b);
        expect_vector(out, c.out.x, c.out.y, c.out.z);
    }
    // The output may be an input.
    D3DVECTOR x = {1, 2, 3}, y = {4, 5, 6};
    cross_product(&x, &x, &y);
    expect_vector(x, -3, 6, -3);

    D3DVECTOR n = {0, 3, 4};
    vector_normalize(&n);
    expect_vector(n, 0, 0.6f, 0.8f);
    D3DVECTOR z = {0, 0, 0};
    vector_normalize(&z);
    expect_vector(z, 0, 0, 0);
}

TEST(R3uMath, TransformsUseRowVectorsWithTranslationInTheFourthRow)
{
    D3DMATRIX t = translation(10, 20, 30);
    D3DVECTOR p = {1, 2, 3}, out;
    point_transform(&out, &p, &t);
    expect_vector(out, 11, 22, 33);
    vector_transform(&out, &p, &t);
    expect_vector(out, 1, 2, 3);

    D3DMATRIX r = rotation_z90();
    D3DVECTOR ex = {1, 0, 0};
    point_transform(&ex, &r); // in place
    expect_vector(ex, 0, 1, 0);

    // Scale 2, 3, 4 and a translation (1, 1, 1).
    D3DMATRIX s = rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1});
    D3DVECTOR q = {1, 1, 1};
    point_transform(&q, &s);
    expect_vector(q, 3, 4, 5);
    D3DVECTOR d = {1, 1, 1};
    vector_transform(&d, &s);
    expect_vector(d, 2, 3, 4);
}

TEST(R3uMath, ProductAppliesTheFirstMatrixFirst)
{
    D3DMATRIX r = rotation_z90(), t = translation(5, 0, 0), rt, tr;
    matrix_multiply(&rt, &r, &t);
    matrix_multiply(&tr, &t, &r);
    D3DVECTOR p = {1, 0, 0}, out;
    point_transform(&out, &p, &rt);
    expect_vector(out, 5, 1, 0); // turned, then moved
    point_transform(&out, &p, &tr);
    expect_vector(out, 0, 6, 0); // moved, then turned

    D3DMATRIX a = rows({1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1});
    D3DMATRIX b = rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    D3DMATRIX want = rows({2, 6, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 6, 12, 20, 1});
    D3DMATRIX ab;
    matrix_multiply(&ab, &a, &b);
    expect_matrix(ab, want);
    // The two-argument form replaces the first operand; an output may be an input.
    D3DMATRIX c = a;
    matrix_multiply(&c, &b);
    expect_matrix(c, want);
    c = a;
    matrix_multiply(&c, &c, &b);
    expect_matrix(c, want);
}

TEST(R3uMath, TransposeAndTranslationProduct)
{
    D3DMATRIX m = rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    matrix_transpose(&m);
    expect_matrix(m, rows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));

    // A rotation moved by v: the translation row becomes v.
    D3DMATRIX r = rotation_z90();
    D3DVECTOR v = {1, 2, 3};
    matrix_multiply_translation(&r, &v);
    D3DMATRIX want = rotation_z90();
    want._41 = 1;
    want._42 = 2;
    want._43 = 3;
    expect_matrix(r, want);
    // Equal to the product with the translation matrix, also for a row
    // with a fourth element.
    D3DMATRIX g = rows({1, 0, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1});
    D3DMATRIX t = translation(1, 2, 3), gt;
    matrix_multiply(&gt, &g, &t);
    matrix_multiply_translation(&g, &v);
    expect_matrix(g, gt);
    expect_matrix(g, rows({3, 4, 6, 2, 0, 1, 0, 0, 0, 0, 1, 0, 5, 7, 9, 1}));
}

TEST(R3uMath, InverseTimesMatrixIsIdentity)
{
    // Scale 2, 4, 5 with translation (1, 2, 3): known by hand.
    D3DMATRIX s = rows({2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5, 0, 1, 2, 3, 1});
    D3DMATRIX inv;
    ASSERT_EQ(matrix_inverse(&inv, &s), 1);
    expect_matrix(inv,
                  rows({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.2f, 0, -0.5f, -0.5f, -0.6f, 1}));

    const D3DMATRIX cases[] = {
        rows({1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1}),
        rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 7, -3, 2, 1}),
        // General, with a projective column.
        rows({2, 1, 0, 1, 0, 3, 1, 0, 1, 0, 4, 2, 1, 2, 0, 1}),
        rows({1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1.001f, 1, 0, 0, -0.1f, 0}),
    };
    for (const D3DMATRIX& m : cases) {
        D3DMATRIX i, p, q;
        ASSERT_EQ(matrix_inverse(&i, &m), 1);
        matrix_multiply(&p, &i, &m);
        matrix_multiply(&q, &m, &i);
        expect_matrix(p, identity(), 1e-4f);
        expect_matrix(q, identity(), 1e-4f);
    }
    // The output may be the input.
    D3DMATRIX m = cases[2], back;
    matrix_inverse(&m, &m);
    matrix_inverse(&back, &m);
    expect_matrix(back, cases[2], 1e-4f);
}

TEST(R3uMath, SingularMatrixHasNoInverseAndLeavesTheOutput)
{
    D3DMATRIX m = rows({1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    D3DMATRIX out = translation(9, 9, 9);
    EXPECT_EQ(matrix_inverse(&out, &m), 0);
    expect_matrix(out, translation(9, 9, 9));
}

namespace {

// Vertices and bone frames laid out as the mesh code has them: positions
// and normals inside interleaved records, world matrices inside frames.
struct TestVertex
{
    D3DVECTOR position;
    D3DVECTOR normal;
    uint32_t colour;
};

struct TestFrame
{
    int32_t head[5];
    D3DMATRIX world;
    int32_t tail;
};

} // namespace

TEST(R3uMath, SkinBlendsTwoBones)
{
    TestFrame frames[2] = {};
    frames[0].world = translation(10, 0, 0);
    D3DMATRIX r = rotation_z90(), t = translation(0, 0, 5);
    matrix_multiply(&frames[1].world, &r, &t);

    SkinVertex skin[3];
    for (SkinVertex& s : skin)
        s.init();
    D3DVECTOR ex = {1, 0, 0}, ez = {0, 0, 1}, origin = {0, 0, 0};
    EXPECT_EQ(skin[0].add_bone(0, &ex, &ez, 1.0f), 1);
    EXPECT_EQ(skin[0].add_bone(1, &ex, &ex, 3.0f), 2);
    skin[0].normalize();
    EXPECT_FLOAT_EQ(skin[0].influence[0].weight, 0.25f);
    EXPECT_FLOAT_EQ(skin[0].influence[1].weight, 0.75f);
    skin[1].add_bone(1, &origin, &ez, 1.0f);
    skin[2].add_bone(7, &ex, &ex, 1.0f); // no such bone: the vertex stays

    TestVertex vertices[3] = {};
    vertices[2].position = {4, 4, 4};
    vertices[2].normal = {0, 1, 0};
    for (TestVertex& v : vertices)
        v.colour = 0xFF00FF00u;

    skin_deform(3, &vertices[0].position, sizeof(TestVertex), &vertices[0].normal,
                sizeof(TestVertex), skin, sizeof(SkinVertex), &frames[0].world, sizeof(TestFrame),
                2);

    // Bone 0 gives (11, 0, 0) and normal (0, 0, 1); bone 1 gives (0, 1, 5)
    // and normal (0, 1, 0); a quarter and three quarters of them.
    expect_vector(vertices[0].position, 2.75f, 0.75f, 3.75f);
    expect_vector(vertices[0].normal, 0, 0.75f, 0.25f);
    expect_vector(vertices[1].position, 0, 0, 5);
    expect_vector(vertices[1].normal, 0, 0, 1);
    expect_vector(vertices[2].position, 4, 4, 4);
    expect_vector(vertices[2].normal, 0, 1, 0);
    for (const TestVertex& v : vertices)
        EXPECT_EQ(v.colour, 0xFF00FF00u);

    // Normals sent to one scratch vector (stride 0) leave the records' alone.
    TestVertex again[2] = {};
    D3DVECTOR scratch = {};
    skin_deform(2, &again[0].position, sizeof(TestVertex), &scratch, 0, skin, sizeof(SkinVertex),
                &frames[0].world, sizeof(TestFrame), 2);
    expect_vector(again[0].position, 2.75f, 0.75f, 3.75f);
    expect_vector(again[0].normal, 0, 0, 0);
    expect_vector(scratch, 0, 0, 1); // the last vertex's
}

TEST(R3uMath, SkinVertexHoldsFourInfluences)
{
    SkinVertex s;
    s.init();
    D3DVECTOR v = {1, 1, 1};
    for (int32_t k = 1; k <= 4; ++k)
        EXPECT_EQ(s.add_bone(k, &v, &v, 1.0f), k);
    EXPECT_EQ(s.add_bone(5, &v, &v, 1.0f), 0);
    EXPECT_EQ(s.count, 4);
    s.normalize();
    for (const SkinInfluence& in : s.influence)
        EXPECT_FLOAT_EQ(in.weight, 0.25f);

    // Weights that sum to nothing stay as they are.
    SkinVertex z;
    z.init();
    z.add_bone(0, &v, &v, 0.0f);
    z.normalize();
    EXPECT_EQ(z.influence[0].weight, 0.0f);
    s.deinit();
    EXPECT_EQ(s.count, 0);
}

// Each variant, loaded from the program folder of the build.
class R3uVariant : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { plat::set_module_folder(TAVRIN_TEST_MODULE_DIR); }
    void TearDown() override { plat::set_module_folder(""); }
};

TEST_P(R3uVariant, CpuCheckAnswersWhatTheProcessorHas)
{
    plat::ModuleHandle module = plat::load_module(GetParam());
    ASSERT_NE(module, nullptr);
    R3uFunctions f;
    ASSERT_TRUE(r3u_bind(module, &f));
    EXPECT_EQ(f.vertexf_check_cpu() != 0, cpu_runs(GetParam()));

    if (f.vertexf_check_cpu()) {
        D3DMATRIX m = rows({2, 1, 0, 1, 0, 3, 1, 0, 1, 0, 4, 2, 1, 2, 0, 1}), i, p;
        ASSERT_EQ(f.matrix_inverse(&i, &m), 1);
        f.matrix_multiply(&p, &i, &m);
        expect_matrix(p, identity(), 1e-4f);
        D3DVECTOR v = {3, 4, 12};
        EXPECT_FLOAT_EQ(f.length(&v), 13.0f);
        D3DVECTOR q = {1, 0, 0};
        D3DMATRIX r = rotation_z90();
        f.point_transform_in_place(&q, &r);
        expect_vector(q, 0, 1, 0);
    }
    EXPECT_TRUE(plat::free_module(module));
}

INSTANTIATE_TEST_SUITE_P(Variants, R3uVariant,
                         testing::Values("R3U_87.DLL", "R3U_SSE.DLL", "R3U_K3D.DLL",
                                         "R3U_X87.DLL"));

TEST(R3uBind, ModuleWithoutEveryFunctionBindsNothing)
{
    R3uFunctions f;
    f.length = reinterpret_cast<R3uLength>(&f); // anything not null
    EXPECT_FALSE(r3u_bind(nullptr, &f));
    EXPECT_EQ(f.length, nullptr);
}
