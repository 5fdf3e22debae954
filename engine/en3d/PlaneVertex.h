// The vertex records of the engine formats 1 to 9 as the plane code reads
// and writes them; they go byte for byte into Direct3D vertex buffers, so
// every size is fixed.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

struct PlaneVertex1
{
    D3DVECTOR pos, normal;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(PlaneVertex1) == 36);

struct PlaneVertex2
{
    D3DVECTOR pos, normal;
    uint32_t color;
    float uv[5][2];
};
static_assert(sizeof(PlaneVertex2) == 68);

struct PlaneVertex3
{
    D3DVECTOR pos;
    uint32_t color;
    float u, v, w;
};
static_assert(sizeof(PlaneVertex3) == 28);

struct PlaneVertex4
{
    D3DVECTOR pos;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(PlaneVertex4) == 24);

// Tangent basis: tangent, a copy of the unit normal, binormal.
struct PlaneVertex5
{
    D3DVECTOR pos, normal;
    uint32_t color;
    float u, v;
    D3DVECTOR tangent, normal2, binormal;
};
static_assert(sizeof(PlaneVertex5) == 72);

// A point sprite: position, point size, colour, as its FVF (XYZ, PSIZE,
// DIFFUSE) and the point-sprite buffers draw it.
struct PlaneVertex6
{
    D3DVECTOR pos;
    float point_size;
    uint32_t color;
};
static_assert(sizeof(PlaneVertex6) == 20);

// Two-bone skinned vertex: bone-local positions and normals per influence,
// constant-register index (bone x 3) and weight of each.
struct PlaneVertex7
{
    D3DVECTOR pos[2], normal[2];
    uint16_t reg[2];
    float weight[2];
    uint32_t color;
    float u, v;
};
static_assert(sizeof(PlaneVertex7) == 72);

struct PlaneVertex8
{
    D3DVECTOR pos;
    float weight;
    D3DVECTOR normal;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(PlaneVertex8) == 40);

struct PlaneVertex9
{
    D3DVECTOR pos, normal;
    uint32_t color;
    float u, v;
    float uvw[3];
    float extra[2];
};
static_assert(sizeof(PlaneVertex9) == 56);

// A primitive: three vertex numbers; 0xFFFF in c marks a line, in b and c a point.
struct PlanePrimitive
{
    uint16_t a, b, c;
};
static_assert(sizeof(PlanePrimitive) == 6);
