// The vector-math library's interface: the records it works on and the
// types of the functions that every variant exports under C names, so that
// the program resolves them from whichever variant is active. Row vectors as
// the 3D device: p' = p x M, translation in the fourth row; a x b applies a
// first, then b.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

constexpr int32_t skin_max_influences = 4;

// One bone's share of a skinned vertex; position and normal are relative to
// the bone.
struct SkinInfluence
{
    int32_t bone;
    D3DVECTOR position;
    D3DVECTOR normal;
    float weight;
};
static_assert(sizeof(SkinInfluence) == 32);

// A skinned vertex: up to four influences. The operations go through the
// active library (R3u.h).
struct SkinVertex
{
    int32_t count; // influences in use, 0 to 4
    SkinInfluence influence[skin_max_influences];

    void init();
    // Adds an influence; the new count, or 0 when four are held already.
    int32_t add_bone(int32_t bone, const D3DVECTOR* position, const D3DVECTOR* normal,
                     float weight);
    // Makes the weights sum to one (nothing when they sum to 0 or less).
    void normalize();
    void deinit();
};
static_assert(sizeof(SkinVertex) == 132);

// Outputs may be the same record as an input throughout.
extern "C" {
// Non-zero when the processor can run this build.
using R3uCheckCpu = int32_t (*)();
using R3uLength = float (*)(const D3DVECTOR* v);
using R3uDotProduct = float (*)(const D3DVECTOR* a, const D3DVECTOR* b);
using R3uCrossProduct = void (*)(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b);
// To unit length; a zero vector stays as it is.
using R3uNormalize = void (*)(D3DVECTOR* v);
// Points: (p, 1) x m. Vectors: (v, 0) x m.
using R3uTransform = void (*)(D3DVECTOR* out, const D3DVECTOR* v, const D3DMATRIX* m);
using R3uTransformInPlace = void (*)(D3DVECTOR* v, const D3DMATRIX* m);
// 1 and the inverse in out; 0 and out unchanged for a singular matrix.
using R3uMatrixInverse = int32_t (*)(D3DMATRIX* out, const D3DMATRIX* m);
// out = a x b.
using R3uMatrixMultiply = void (*)(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b);
// a = a x b.
using R3uMatrixMultiplyInPlace = void (*)(D3DMATRIX* a, const D3DMATRIX* b);
// m = m x T(v), T(v) the translation by v.
using R3uMatrixMultiplyTranslation = void (*)(D3DMATRIX* m, const D3DVECTOR* v);
using R3uMatrixTranspose = void (*)(D3DMATRIX* m);
using R3uSkinVertexOp = void (*)(SkinVertex* v);
using R3uSkinVertexAddBone = int32_t (*)(SkinVertex* v, int32_t bone, const D3DVECTOR* position,
                                         const D3DVECTOR* normal, float weight);
// For count vertices: position = sum of weight x (influence position, 1) x
// bone matrix, normal = sum of weight x (influence normal, 0) x bone matrix.
// Strides are in bytes (0 writes every result to the one vector); bone b's
// matrix is at bones + b x bone_stride bytes. Influences naming a bone
// outside 0..bone_count-1 are skipped; a vertex without a valid influence
// and normals given as null are left alone.
using R3uSkinDeform = void (*)(int32_t count, D3DVECTOR* positions, int32_t position_stride,
                               D3DVECTOR* normals, int32_t normal_stride, const SkinVertex* skin,
                               int32_t skin_stride, const D3DMATRIX* bones, int32_t bone_stride,
                               int32_t bone_count);
}
