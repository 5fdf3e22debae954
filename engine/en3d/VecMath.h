// The vector-math library's functions as the 3D math and the frames call
// them: references in, forwarded to the active library "R3U_87.DLL"
// (r3u/R3u.h), which takes pointers. Row vectors: a point p goes to
// (p, 1) x M, a direction v to (v, 0) x M.
#pragma once

#include "d3d9/D3D9Types.h"
#include "r3u/R3u.h"

namespace vecmath {

inline float dot_product(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return ::dot_product(&a, &b);
}

// out may be a or b.
inline D3DVECTOR& cross_product(D3DVECTOR& out, const D3DVECTOR& a, const D3DVECTOR& b)
{
    ::cross_product(&out, &a, &b);
    return out;
}

inline float length_sq(const D3DVECTOR& v)
{
    return ::length_sq(&v);
}

inline float length(const D3DVECTOR& v)
{
    return ::length(&v);
}

// In place; a zero vector stays as it is.
inline void vector_normalize(D3DVECTOR& v)
{
    ::vector_normalize(&v);
}

// out may be p.
inline void point_transform(D3DVECTOR& out, const D3DVECTOR& p, const D3DMATRIX& m)
{
    ::point_transform(&out, &p, &m);
}

inline void point_transform(D3DVECTOR& p, const D3DMATRIX& m)
{
    ::point_transform(&p, &m);
}

// out may be v.
inline void vector_transform(D3DVECTOR& out, const D3DVECTOR& v, const D3DMATRIX& m)
{
    ::vector_transform(&out, &v, &m);
}

inline void vector_transform(D3DVECTOR& v, const D3DMATRIX& m)
{
    ::vector_transform(&v, &m);
}

// out = a x b (a applies first); out may be a or b.
inline void matrix_multiply(D3DMATRIX& out, const D3DMATRIX& a, const D3DMATRIX& b)
{
    ::matrix_multiply(&out, &a, &b);
}

// a := a x b.
inline void matrix_multiply(D3DMATRIX& a, const D3DMATRIX& b)
{
    ::matrix_multiply(&a, &b);
}

// m := m x T(v), T the translation by v.
inline void matrix_multiply_translation(D3DMATRIX& m, const D3DVECTOR& v)
{
    ::matrix_multiply_translation(&m, &v);
}

// In place.
inline void matrix_transpose(D3DMATRIX& m)
{
    ::matrix_transpose(&m);
}

// General 4 x 4 inverse; false, and out untouched, for a singular matrix.
// out may be m.
inline bool matrix_inverse(D3DMATRIX& out, const D3DMATRIX& m)
{
    return ::matrix_inverse(&out, &m) != 0;
}

} // namespace vecmath
