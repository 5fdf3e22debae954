// The program's side of the vector-math library: the functions of the
// active library "R3U_87.DLL", resolved from it when it is loaded, and the
// calls the engine makes through them (names as the engine uses them).
// The first call loads the library when start-up has not; a program that
// cannot load it ends there.
#pragma once

#include "r3u/R3uTypes.h"
#include "win32/Module.h"

struct R3uFunctions
{
    R3uCheckCpu vertexf_check_cpu;
    R3uLength length;
    R3uLength length_sq;
    R3uDotProduct dot_product;
    R3uCrossProduct cross_product;
    R3uNormalize vector_normalize;
    R3uTransform point_transform;
    R3uTransformInPlace point_transform_in_place;
    R3uTransform vector_transform;
    R3uTransformInPlace vector_transform_in_place;
    R3uMatrixInverse matrix_inverse;
    R3uMatrixMultiply matrix_multiply;
    R3uMatrixMultiplyInPlace matrix_multiply_in_place;
    R3uMatrixMultiplyTranslation matrix_multiply_translation;
    R3uMatrixTranspose matrix_transpose;
    R3uSkinVertexOp skin_vertex_init;
    R3uSkinVertexAddBone skin_vertex_add_bone;
    R3uSkinVertexOp skin_vertex_normalize;
    R3uSkinVertexOp skin_vertex_deinit;
    R3uSkinDeform skin_deform;
};

constexpr const char* r3u_active_name = "R3U_87.DLL";

// The functions of the active library; all null while it is not bound.
extern R3uFunctions r3u;

// Resolves every function from a loaded variant into out; false, and out
// all null, when one of them is missing.
bool r3u_bind(plat::ModuleHandle module, R3uFunctions* out);
// Loads the active library and binds r3u to it; true when bound. While
// bound, further calls change nothing.
bool r3u_load();
// Clears r3u and takes back r3u_load's use of the library.
void r3u_unload();
// Loads and binds on first use; ends the program when that fails.
void r3u_require();

inline const R3uFunctions& r3u_functions()
{
    if (!r3u.skin_deform) [[unlikely]]
        r3u_require();
    return r3u;
}

inline float length(const D3DVECTOR* v)
{
    return r3u_functions().length(v);
}
inline float length_sq(const D3DVECTOR* v)
{
    return r3u_functions().length_sq(v);
}
inline float dot_product(const D3DVECTOR* a, const D3DVECTOR* b)
{
    return r3u_functions().dot_product(a, b);
}
inline void cross_product(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b)
{
    r3u_functions().cross_product(out, a, b);
}
inline void vector_normalize(D3DVECTOR* v)
{
    r3u_functions().vector_normalize(v);
}
inline void point_transform(D3DVECTOR* out, const D3DVECTOR* p, const D3DMATRIX* m)
{
    r3u_functions().point_transform(out, p, m);
}
inline void point_transform(D3DVECTOR* p, const D3DMATRIX* m)
{
    r3u_functions().point_transform_in_place(p, m);
}
inline void vector_transform(D3DVECTOR* out, const D3DVECTOR* v, const D3DMATRIX* m)
{
    r3u_functions().vector_transform(out, v, m);
}
inline void vector_transform(D3DVECTOR* v, const D3DMATRIX* m)
{
    r3u_functions().vector_transform_in_place(v, m);
}
inline int32_t matrix_inverse(D3DMATRIX* out, const D3DMATRIX* m)
{
    return r3u_functions().matrix_inverse(out, m);
}
inline void matrix_multiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b)
{
    r3u_functions().matrix_multiply(out, a, b);
}
inline void matrix_multiply(D3DMATRIX* a, const D3DMATRIX* b)
{
    r3u_functions().matrix_multiply_in_place(a, b);
}
inline void matrix_multiply_translation(D3DMATRIX* m, const D3DVECTOR* v)
{
    r3u_functions().matrix_multiply_translation(m, v);
}
inline void matrix_transpose(D3DMATRIX* m)
{
    r3u_functions().matrix_transpose(m);
}
inline void skin_deform(int32_t count, D3DVECTOR* positions, int32_t position_stride,
                        D3DVECTOR* normals, int32_t normal_stride, const SkinVertex* skin,
                        int32_t skin_stride, const D3DMATRIX* bones, int32_t bone_stride,
                        int32_t bone_count)
{
    r3u_functions().skin_deform(count, positions, position_stride, normals, normal_stride, skin,
                                skin_stride, bones, bone_stride, bone_count);
}
