// The vector-math library. One source serves every variant: the build
// compiles it once per processor variant with that variant's code
// generation flags and R3U_VARIANT_SSE, R3U_VARIANT_K3D or R3U_VARIANT_X87,
// and each variant's vertexf_check_cpu asks the processor for what its code
// needs. Only the functions below are exported.
#include "r3u/R3uTypes.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

// C linkage keeps the plain names that r3u_bind looks up; C++ name mangling would make those
// lookups fail.
#define R3U_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Edx of a cpuid leaf, 0 when the processor does not have the leaf.
[[maybe_unused]] unsigned cpuid_edx(unsigned leaf)
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned a, b, c, d;
    if (!__get_cpuid(leaf, &a, &b, &c, &d))
        return 0;
    return d;
#else
    (void)leaf;
    return 0;
#endif
}

[[maybe_unused]] constexpr unsigned edx1_fpu = 1u << 0;
[[maybe_unused]] constexpr unsigned edx1_sse = 1u << 25;
[[maybe_unused]] constexpr unsigned edx1_sse2 = 1u << 26;
[[maybe_unused]] constexpr unsigned edx81_3dnow = 1u << 31;

// Here w scales the translation row, so 1 moves a point and 0 only turns or scales a direction.
// With an identity matrix whose fourth row is (10, 0, 0, 1), (1, 2, 3) becomes (11, 2, 3) or stays
// (1, 2, 3). The fourth column is not read, so there is no perspective divide.
D3DVECTOR transform(const D3DVECTOR& p, const D3DMATRIX& m, float w)
{
    return {p.x * m._11 + p.y * m._21 + p.z * m._31 + w * m._41,
            p.x * m._12 + p.y * m._22 + p.z * m._32 + w * m._42,
            p.x * m._13 + p.y * m._23 + p.z * m._33 + w * m._43};
}

D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    // The product builds up in a local, so callers may store it over a or b.
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

// Steps in bytes, so records can sit inside larger vertices: index 3 with stride 132 is 396 bytes
// on. The index is widened before the multiplication, which on 64-bit builds keeps a large product
// from overflowing 32 bits.
template <class T> T* at(T* base, int32_t index, int32_t stride)
{
    using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) +
                                static_cast<std::ptrdiff_t>(index) * stride);
}

} // namespace

R3U_EXPORT int32_t vertexf_check_cpu()
{
#if defined(R3U_VARIANT_SSE)
    unsigned need = edx1_sse | edx1_sse2;
    // Both bits must be set; testing for non-zero would accept a processor with SSE but no SSE2.
    return (cpuid_edx(1) & need) == need ? 1 : 0;
#elif defined(R3U_VARIANT_K3D)
    return (cpuid_edx(0x80000001u) & edx81_3dnow) ? 1 : 0;
#elif defined(R3U_VARIANT_X87)
    return (cpuid_edx(1) & edx1_fpu) ? 1 : 0;
#else
#error "R3U_VARIANT_SSE, R3U_VARIANT_K3D or R3U_VARIANT_X87 must be defined"
#endif
}

R3U_EXPORT float length_sq(const D3DVECTOR* v)
{
    return v->x * v->x + v->y * v->y + v->z * v->z;
}

R3U_EXPORT float length(const D3DVECTOR* v)
{
    return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

R3U_EXPORT float dot_product(const D3DVECTOR* a, const D3DVECTOR* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

R3U_EXPORT void cross_product(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b)
{
    D3DVECTOR r = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    *out = r;
}

R3U_EXPORT void vector_normalize(D3DVECTOR* v)
{
    float len = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    // The negated test also catches NaN. An infinite length, from squares that overflow, would
    // make k zero and lose the direction, so that vector is left unchanged too. Otherwise (3, 0,
    // 4) has length 5 and becomes (0.6, 0, 0.8).
    if (!(len > 0.0f) || !std::isfinite(len))
        return;
    float k = 1.0f / len;
    v->x *= k;
    v->y *= k;
    v->z *= k;
}

R3U_EXPORT void point_transform(D3DVECTOR* out, const D3DVECTOR* p, const D3DMATRIX* m)
{
    *out = transform(*p, *m, 1.0f);
}

R3U_EXPORT void point_transform_in_place(D3DVECTOR* p, const D3DMATRIX* m)
{
    *p = transform(*p, *m, 1.0f);
}

R3U_EXPORT void vector_transform(D3DVECTOR* out, const D3DVECTOR* v, const D3DMATRIX* m)
{
    *out = transform(*v, *m, 0.0f);
}

R3U_EXPORT void vector_transform_in_place(D3DVECTOR* v, const D3DMATRIX* m)
{
    *v = transform(*v, *m, 0.0f);
}

// Cofactors from the 2 x 2 minors of the upper and the lower two rows, in
// double so that badly scaled matrices keep their digits.
R3U_EXPORT int32_t matrix_inverse(D3DMATRIX* out, const D3DMATRIX* in)
{
    // Copied and widened first, so the products below run in double and out may be the same matrix
    // as in.
    double a[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            a[i][j] = in->m[i][j];

    // The s minors take rows 0 and 1, the c minors rows 2 and 3. Suffixes 0 to 5 stand for the
    // column pairs 01, 02, 03, 12, 13 and 23 in both sets.
    double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

    // Each s is paired with the c of the two other columns, so the suffixes add up to 5. For a
    // diagonal matrix 2, 4, 5, 1 only s0 = 8 and c5 = 5 are non-zero, which gives det = 40 and
    // r[0][0] = 4 x 5 / 40 = 0.5.
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (det == 0.0 || !std::isfinite(det))
        return 0;
    double k = 1.0 / det;

    double r[4][4];
    // Columns 0 and 1 of the inverse are built from the c minors, columns 2 and 3 from the s
    // minors, with the cofactor signs alternating like a chessboard.
    r[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
    r[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
    r[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
    r[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
    r[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
    r[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
    r[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
    r[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
    r[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
    r[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
    r[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
    r[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
    r[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
    r[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
    r[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
    r[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;

    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = static_cast<float>(r[i][j]);
    return 1;
}

R3U_EXPORT void matrix_multiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b)
{
    *out = multiply(*a, *b);
}

R3U_EXPORT void matrix_multiply_in_place(D3DMATRIX* a, const D3DMATRIX* b)
{
    *a = multiply(*a, *b);
}

// Each row r becomes r x T(v): its fourth element times v joins the first three.
R3U_EXPORT void matrix_multiply_translation(D3DMATRIX* m, const D3DVECTOR* v)
{
    for (int i = 0; i < 4; ++i) {
        // The fourth column is not changed. In an affine matrix w is 0 for the first three rows,
        // so just the last row moves: (5, 0, 0, 1) with v = (1, 2, 3) becomes (6, 2, 3, 1).
        float w = m->m[i][3];
        m->m[i][0] += w * v->x;
        m->m[i][1] += w * v->y;
        m->m[i][2] += w * v->z;
    }
}

R3U_EXPORT void matrix_transpose(D3DMATRIX* m)
{
    for (int i = 0; i < 4; ++i) {
        // Starting right of the diagonal swaps each pair once; starting at 0 would swap it back.
        for (int j = i + 1; j < 4; ++j) {
            float t = m->m[i][j];
            m->m[i][j] = m->m[j][i];
            m->m[j][i] = t;
        }
    }
}

R3U_EXPORT void skin_vertex_init(SkinVertex* v)
{
    *v = SkinVertex{};
}

R3U_EXPORT void skin_vertex_deinit(SkinVertex* v)
{
    // Old influences stay in memory but are ignored, as the loops stop at count and
    // skin_vertex_add_bone overwrites from index 0.
    v->count = 0;
}

R3U_EXPORT int32_t skin_vertex_add_bone(SkinVertex* v, int32_t bone, const D3DVECTOR* position,
                                        const D3DVECTOR* normal, float weight)
{
    // A negative count would index before the array. Success returns 1 to 4, so 0 can only mean
    // that nothing was added.
    if (v->count < 0 || v->count >= skin_max_influences)
        return 0;
    SkinInfluence& in = v->influence[v->count];
    in.bone = bone;
    in.position = *position;
    in.normal = *normal;
    in.weight = weight;
    return ++v->count;
}

R3U_EXPORT void skin_vertex_normalize(SkinVertex* v)
{
    int32_t n =
        v->count < 0 ? 0 : (v->count > skin_max_influences ? skin_max_influences : v->count);
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        sum += v->influence[i].weight;
    // A zero, negative, NaN or infinite sum leaves the weights as they are. Weights 2, 1, 1 sum to
    // 4 and become 0.5, 0.25, 0.25.
    if (!(sum > 0.0f) || !std::isfinite(sum))
        return;
    for (int32_t i = 0; i < n; ++i)
        v->influence[i].weight /= sum;
}

R3U_EXPORT void skin_deform(int32_t count, D3DVECTOR* positions, int32_t position_stride,
                            D3DVECTOR* normals, int32_t normal_stride, const SkinVertex* skin,
                            int32_t skin_stride, const D3DMATRIX* bones, int32_t bone_stride,
                            int32_t bone_count)
{
    for (int32_t i = 0; i < count; ++i) {
        const SkinVertex& sv = *at(skin, i, skin_stride);
        int32_t n =
            sv.count < 0 ? 0 : (sv.count > skin_max_influences ? skin_max_influences : sv.count);
        D3DVECTOR p = {0, 0, 0};
        D3DVECTOR q = {0, 0, 0};
        bool any = false;
        for (int32_t k = 0; k < n; ++k) {
            const SkinInfluence& in = sv.influence[k];
            // A skipped influence takes its weight with it: with weights 0.75 and 0.25 and the
            // second bone out of range, p is 0.75 of the first bone's result.
            if (in.bone < 0 || in.bone >= bone_count)
                continue;
            const D3DMATRIX& m = *at(bones, in.bone, bone_stride);
            D3DVECTOR tp = transform(in.position, m, 1.0f);
            D3DVECTOR tn = transform(in.normal, m, 0.0f);
            p.x += in.weight * tp.x;
            p.y += in.weight * tp.y;
            p.z += in.weight * tp.z;
            // Normals are blended with the same weights and not brought back to unit length.
            q.x += in.weight * tn.x;
            q.y += in.weight * tn.y;
            q.z += in.weight * tn.z;
            any = true;
        }
        // A flag is needed because (0, 0, 0) can also be a real blended position.
        if (!any)
            continue;
        *at(positions, i, position_stride) = p;
        if (normals)
            *at(normals, i, normal_stride) = q;
    }
}
