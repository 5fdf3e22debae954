/*
 * Checks the stand-alone Direct3D 9 helpers by table: the vertex stride computed from format
 * flags, the pitch and byte size of texture levels, and the split of result codes into success and
 * failure. The back end test also creates a Direct3D object and relies on a headless run. It
 * changes the forced back end, which outlasts the call, and so returns it to automatic before it
 * ends.
 */
#include "d3d9/D3D9.h"

#include <gtest/gtest.h>

namespace {

TEST(D3D9Fvf, EngineVertexFormatsHaveTheirStrides)
{
    struct Case
    {
        uint32_t fvf;
        uint32_t stride;
    } cases[] = {
        {0x144, 28},
        {0x152, 36},
        {0x552, 68},
        {0x10142, 28},
        {0x142, 24},
        {0x540452, 72},
        {0x62, 20},
        {0x156, 40},
        // Format 9's code describes 48 bytes; its buffers use a larger stride.
        {0x40252, 48},
        {D3DFVF_XYZB5 | D3DFVF_SPECULAR | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE1(0), 40},
        {D3DFVF_XYZW | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE4(1), 16 + 8 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fvf);
        EXPECT_EQ(d3d9_fvf_stride(c.fvf), c.stride);
    }
    // Ties the flag macros to the raw 0x10142 in the table: position 12 bytes, colour 4 and one
    // set of three floats 12 make its 28.
    EXPECT_EQ(D3DFVF_TEXCOORDSIZE3(0) | D3DFVF_TEX1 | D3DFVF_DIFFUSE | D3DFVF_XYZ, 0x10142u);
    EXPECT_EQ(d3d9_fvf_stride(D3DFVF_XYZ | 0x900), 0u); // nine coordinate sets
}

TEST(D3D9Format, PitchAndLevelSizeCountBlocksForDxt)
{
    struct Case
    {
        D3DFORMAT fmt;
        // The pitch counts one row of texels or of 4x4 blocks. DXT1 at 6x6 takes two 8-byte blocks
        // across, pitch 16, and two block rows, 32 bytes.
        uint32_t w, h, pitch, size;
    } cases[] = {
        {D3DFMT_A8R8G8B8, 64, 32, 256, 256 * 32},
        {D3DFMT_R5G6B5, 10, 3, 20, 60},
        {D3DFMT_R8G8B8, 5, 2, 15, 30},
        {D3DFMT_A8, 7, 7, 7, 49},
        {D3DFMT_A32B32G32R32F, 2, 2, 32, 64},
        {D3DFMT_DXT1, 16, 16, 32, 128},
        {D3DFMT_DXT5, 16, 8, 64, 128},
        // Levels smaller than a block still take one block per axis.
        {D3DFMT_DXT1, 2, 1, 8, 8},
        {D3DFMT_DXT3, 1, 1, 16, 16},
        {D3DFMT_DXT1, 6, 6, 16, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fmt << " " << c.w << "x" << c.h);
        EXPECT_EQ(d3d9_format_pitch(c.fmt, c.w), c.pitch);
        EXPECT_EQ(d3d9_format_level_size(c.fmt, c.w, c.h), c.size);
    }
    EXPECT_EQ(d3d9_texel_bytes(D3DFMT_DXT1), 0u);
    EXPECT_EQ(d3d9_texel_bytes(D3DFMT_UNKNOWN), 0u);
    EXPECT_TRUE(d3d9_format_is_depth(D3DFMT_D24S8));
    EXPECT_FALSE(d3d9_format_is_depth(D3DFMT_A8));
    EXPECT_EQ(d3d9_fourcc('D', 'X', 'T', '1'), uint32_t(D3DFMT_DXT1));
}

TEST(D3D9Create, HeadlessRunsGetTheNullBackEnd)
{
    // Tests run with TAVRIN_HEADLESS=1.
    EXPECT_EQ(d3d9_chosen_backend(), D3D9Backend::null);
    EXPECT_EQ(Direct3DCreate9(30), nullptr);

    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DADAPTER_IDENTIFIER9 id{};
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &id), D3D_OK);
    EXPECT_STREQ(id.Driver, "null");
    EXPECT_EQ(d3d->Release(), 0u);

    // A forced gl back end that cannot start falls back to null.
    d3d9_force_backend(D3D9Backend::gl);
    EXPECT_EQ(d3d9_chosen_backend(), D3D9Backend::gl);
    d3d9_force_backend(D3D9Backend::automatic);
    EXPECT_EQ(d3d9_chosen_backend(), D3D9Backend::null);
}

TEST(D3D9Result, FailureCodesAreNegative)
{
    for (HRESULT hr : {D3DERR_INVALIDCALL, D3DERR_NOTAVAILABLE, D3DERR_OUTOFVIDEOMEMORY,
                       D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET, E_OUTOFMEMORY}) {
        EXPECT_TRUE(FAILED(hr));
        EXPECT_FALSE(SUCCEEDED(hr));
    }
    // S_FALSE is 1. Success is decided by the sign bit, not by comparing with zero.
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    EXPECT_EQ(uint32_t(D3DERR_INVALIDCALL), 0x8876086Cu);
}

} // namespace
