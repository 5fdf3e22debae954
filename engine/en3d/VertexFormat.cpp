/*
 * Holds the constant table that describes the engine's vertex layouts and turns engine primitive
 * types into Direct3D ones. A format number is used directly as the row index, and the lookups
 * return references into the table, so they stay valid for the whole run and nothing has to be
 * freed. Nothing here changes state, so calls may come in any order.
 */
#include "en3d/VertexFormat.h"

namespace {

// Row n must describe format n. The stride is the sum of the parts: format 1 has 12 bytes of
// position, 12 of normal, 4 of colour and 8 of texture coordinates, 36 in all. In format 8 a
// 4-byte blend weight follows the position, which moves the normal to 16.
constexpr VertexFormatInfo formats[vertex_format_count] = {
    {0, 1, 1, 1, 28, 0, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1},
    {1, 1, 0, 0, 36, 12, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1},
    {2, 5, 0, 0, 68, 12, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX5},
    {3, 1, 0, 1, 28, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0)},
    {4, 1, 0, 1, 24, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1},
    {5, 1, 0, 0, 72, 12,
     D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX4 | D3DFVF_TEXCOORDSIZE3(1) |
         D3DFVF_TEXCOORDSIZE3(2) | D3DFVF_TEXCOORDSIZE3(3)},
    {6, 0, 0, 1, 20, 0, D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE},
    {7, 1, 0, 0, 72, 24, 0},
    {8, 1, 0, 0, 40, 16, D3DFVF_XYZB1 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1},
    // The vertex carries a third two-float set after the declared ones: 56, not 48.
    {9, 3, 0, 0, 56, 12,
     D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(1)},
};

} // namespace

const VertexFormatInfo& vertex_format_info(int format)
{
    // Callers pass 0..9; anything else reads as the main mesh format.
    if (format < 0 || format >= vertex_format_count)
        return formats[1];
    return formats[format];
}

const VertexFormatInfo& vertex_format0_info()
{
    return formats[0];
}
const VertexFormatInfo& vertex_format1_info()
{
    return formats[1];
}
const VertexFormatInfo& vertex_format2_info()
{
    return formats[2];
}
const VertexFormatInfo& vertex_format3_info()
{
    return formats[3];
}
const VertexFormatInfo& vertex_format4_info()
{
    return formats[4];
}
const VertexFormatInfo& vertex_format5_info()
{
    return formats[5];
}
const VertexFormatInfo& vertex_format6_info()
{
    return formats[6];
}
const VertexFormatInfo& vertex_format8_info()
{
    return formats[8];
}
const VertexFormatInfo& vertex_format9_info()
{
    return formats[9];
}

D3DFORMAT index_buffer_format()
{
    return D3DFMT_INDEX16;
}

// The listed engine values equal Direct3D's own, so a cast is enough. Type 4 reaches the default,
// as does any unknown value such as 0 or 7, and gives a triangle list.
D3DPRIMITIVETYPE d3d_primitive_type(int type)
{
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
        return static_cast<D3DPRIMITIVETYPE>(type);
    default:
        return D3DPT_TRIANGLELIST;
    }
}
