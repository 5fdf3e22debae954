// The engine vertex formats 0 to 9 and the engine primitive types. The
// plane, model and sprite readers size their vertex arrays with this table;
// the draw state takes the FVF code from it.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

constexpr int vertex_format_count = 10;

struct VertexFormatInfo
{
    uint8_t format;
    uint8_t sets;        // texture-coordinate sets
    uint8_t transformed; // positions already in screen space
    uint8_t no_normal;
    uint32_t stride;        // bytes
    uint32_t normal_offset; // 0 when none
    uint32_t fvf;           // 0: drawn only through vertex declarations
};

// The row of format 0..9; formats outside the table give format 1's row.
const VertexFormatInfo& vertex_format_info(int format);
const VertexFormatInfo& vertex_format0_info();
const VertexFormatInfo& vertex_format1_info();
const VertexFormatInfo& vertex_format2_info();
const VertexFormatInfo& vertex_format3_info();
const VertexFormatInfo& vertex_format4_info();
const VertexFormatInfo& vertex_format5_info();
const VertexFormatInfo& vertex_format6_info();
const VertexFormatInfo& vertex_format8_info();
const VertexFormatInfo& vertex_format9_info();

D3DFORMAT index_buffer_format();

// Engine primitive types: 1 point list, 2 line list, 3 line strip,
// 4 triangle list, 5 triangle strip, 6 triangle fan.
D3DPRIMITIVETYPE d3d_primitive_type(int type);
