#include "en3d/VertexFormat.h"

#include <gtest/gtest.h>

TEST(VertexFormat, TableRows)
{
    struct Row
    {
        uint8_t sets, transformed, no_normal;
        uint32_t stride, normal_at, fvf;
    } rows[vertex_format_count] = {
        {1, 1, 1, 28, 0, 0x144},    {1, 0, 0, 36, 12, 0x152}, {5, 0, 0, 68, 12, 0x552},
        {1, 0, 1, 28, 0, 0x10142},  {1, 0, 1, 24, 0, 0x142},  {1, 0, 0, 72, 12, 0x540452},
        {0, 0, 1, 20, 0, 0x62},     {1, 0, 0, 72, 24, 0},     {1, 0, 0, 40, 16, 0x156},
        {3, 0, 0, 56, 12, 0x40252},
    };
    for (int f = 0; f < vertex_format_count; ++f) {
        SCOPED_TRACE(f);
        const VertexFormatInfo& v = vertex_format_info(f);
        EXPECT_EQ(v.format, f);
        EXPECT_EQ(v.sets, rows[f].sets);
        EXPECT_EQ(v.transformed, rows[f].transformed);
        EXPECT_EQ(v.no_normal, rows[f].no_normal);
        EXPECT_EQ(v.stride, rows[f].stride);
        EXPECT_EQ(v.normal_offset, rows[f].normal_at);
        EXPECT_EQ(v.fvf, rows[f].fvf);
        // The FVF describes the whole vertex, except format 9's extra set.
        if (v.fvf != 0) {
            EXPECT_EQ(d3d9_fvf_stride(v.fvf) + (f == 9 ? 8u : 0u), v.stride);
        }
    }
    EXPECT_EQ(&vertex_format0_info(), &vertex_format_info(0));
    EXPECT_EQ(&vertex_format9_info(), &vertex_format_info(9));
    EXPECT_EQ(index_buffer_format(), D3DFMT_INDEX16);
}

TEST(VertexFormat, PrimitiveTypes)
{
    const D3DPRIMITIVETYPE want[] = {D3DPT_TRIANGLELIST, D3DPT_POINTLIST,    D3DPT_LINELIST,
                                     D3DPT_LINESTRIP,    D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP,
                                     D3DPT_TRIANGLEFAN,  D3DPT_TRIANGLELIST};
    for (int t = 0; t <= 7; ++t)
        EXPECT_EQ(d3d_primitive_type(t), want[t]) << t;
    EXPECT_EQ(d3d_primitive_type(-5), D3DPT_TRIANGLELIST);
}
