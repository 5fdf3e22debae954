/*
 * Pins the vertex format table to literal values, then checks it against two independent
 * descriptions of the same layouts: the Direct3D FVF bits and the vertex structs in PlaneVertex.h.
 * A format changed in one place but not in the others fails here. The last test covers the mapping
 * from primitive numbers to Direct3D types.
 */
#include "en3d/VertexFormat.h"

#include "en3d/PlaneVertex.h"

#include <cstddef>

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
            // For format 9 the FVF gives 12 + 12 + 4 bytes and two sets of 8 and 12, which is 48.
            // The third set adds 8 and makes the stride of 56.
            EXPECT_EQ(d3d9_fvf_stride(v.fvf) + (f == 9 ? 8u : 0u), v.stride);
        }
    }
    // Comparing addresses shows that the named accessors return the table's own rows and not
    // copies.
    EXPECT_EQ(&vertex_format0_info(), &vertex_format_info(0));
    EXPECT_EQ(&vertex_format9_info(), &vertex_format_info(9));
    EXPECT_EQ(index_buffer_format(), D3DFMT_INDEX16);
}

namespace {

// Where the FVF bits put the colour: after the position, the normal and the
// point size.
uint32_t fvf_diffuse_offset(uint32_t fvf)
{
    // A position with one blend weight takes 16 bytes, a plain one 12. Format 8 gives 16 + 12 = 28
    // and format 6 gives 12 + 4 = 16. Pretransformed positions are not handled, so format 0 must
    // not be passed in.
    uint32_t off = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZB1 ? 16 : 12;
    if (fvf & D3DFVF_NORMAL)
        off += 12;
    if (fvf & D3DFVF_PSIZE)
        off += 4;
    return off;
}

} // namespace

// The records the plane code writes are the layouts the FVF bits describe.
TEST(VertexFormat, RecordsAgreeWithTheirFvfBits)
{
    // Formats 0 and 7 are absent: the offset helper does not cover the first, and the second has
    // no FVF bits to compare.
    struct Row
    {
        int format;
        size_t size, colour;
    } rows[] = {
        {1, sizeof(PlaneVertex1), offsetof(PlaneVertex1, color)},
        {2, sizeof(PlaneVertex2), offsetof(PlaneVertex2, color)},
        {3, sizeof(PlaneVertex3), offsetof(PlaneVertex3, color)},
        {4, sizeof(PlaneVertex4), offsetof(PlaneVertex4, color)},
        {5, sizeof(PlaneVertex5), offsetof(PlaneVertex5, color)},
        {6, sizeof(PlaneVertex6), offsetof(PlaneVertex6, color)},
        {8, sizeof(PlaneVertex8), offsetof(PlaneVertex8, color)},
        {9, sizeof(PlaneVertex9), offsetof(PlaneVertex9, color)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        const VertexFormatInfo& v = vertex_format_info(r.format);
        EXPECT_EQ(r.size, v.stride);
        EXPECT_EQ(r.colour, fvf_diffuse_offset(v.fvf));
        EXPECT_EQ(v.fvf & D3DFVF_SPECULAR, 0u); // no record carries a specular colour
    }
    // Format 6 is a point sprite: its size sits between position and colour.
    EXPECT_EQ(offsetof(PlaneVertex6, point_size), 12u);
    EXPECT_NE(vertex_format_info(6).fvf & D3DFVF_PSIZE, 0u);
}

TEST(VertexFormat, PrimitiveTypes)
{
    const D3DPRIMITIVETYPE want[] = {D3DPT_TRIANGLELIST, D3DPT_POINTLIST,    D3DPT_LINELIST,
                                     D3DPT_LINESTRIP,    D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP,
                                     D3DPT_TRIANGLEFAN,  D3DPT_TRIANGLELIST};
    for (int t = 0; t <= 7; ++t)
        EXPECT_EQ(d3d_primitive_type(t), want[t]) << t;
    // A number outside the table gives a triangle list, the same as 0 and 7.
    EXPECT_EQ(d3d_primitive_type(-5), D3DPT_TRIANGLELIST);
}
