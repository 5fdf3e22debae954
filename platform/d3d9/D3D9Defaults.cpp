/*
 * Fills caller-owned Direct3D 9 tables and structures with their starting values: render, texture
 * stage and sampler states, a capability report for a fixed-function device, and one display mode
 * entry. The three state functions share one pattern: zero the whole array, then index it by the
 * D3D state enum and write the entries that start non-zero. The functions keep no state between
 * calls and do not call one another, so they can run in any order. The arrays are passed as bare
 * pointers, so each must hold at least the matching count of 32-bit entries.
 */
#include "d3d9/D3D9Defaults.h"

#include <cstring>

namespace {

// Render states are 32-bit integers, yet some carry floats, so the bit pattern is copied instead
// of the value converted. fbits(1.0f) gives 0x3F800000; a plain cast would store 1, which reads
// back as a tiny denormal float. Using memcpy also avoids the undefined behaviour of a pointer
// cast.
uint32_t fbits(float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

} // namespace

void d3d9_default_render_states(uint32_t* rs, bool auto_depth)
{
    // Must come first, since it would wipe anything written earlier. States not listed below, such
    // as alpha blending and fog enable, stay at zero, which means off.
    std::memset(rs, 0, sizeof(uint32_t) * d3d9_render_state_count);
    // Depth testing starts enabled only when the caller says an automatic depth buffer exists.
    rs[D3DRS_ZENABLE] = auto_depth ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGSTART] = fbits(0.0f);
    rs[D3DRS_FOGEND] = fbits(1.0f);
    rs[D3DRS_FOGDENSITY] = fbits(1.0f);
    rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFF;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_CLIPPING] = 1;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_LOCALVIEWER] = 1;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_POINTSIZE] = fbits(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = fbits(1.0f);
    rs[D3DRS_POINTSCALE_A] = fbits(1.0f);
    rs[D3DRS_POINTSCALE_B] = fbits(0.0f);
    rs[D3DRS_POINTSCALE_C] = fbits(0.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
    rs[D3DRS_POINTSIZE_MAX] = fbits(64.0f);
    // One bit per channel: red 1, green 2, blue 4 and alpha 8 add up to 0xF, so all four are
    // written.
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_TWEENFACTOR] = fbits(0.0f);
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_CCW_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_COLORWRITEENABLE1] = 0xF;
    rs[D3DRS_COLORWRITEENABLE2] = 0xF;
    rs[D3DRS_COLORWRITEENABLE3] = 0xF;
    rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
}

void d3d9_default_stage_states(uint32_t stage, uint32_t* t)
{
    std::memset(t, 0, sizeof(uint32_t) * d3d9_stage_state_count);
    // Stage 0 modulates texture and diffuse; the others are off.
    t[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    // Unlike colour, stage 0 alpha comes from the texture alone; diffuse alpha does not take part.
    t[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    // At stage 0 there is no previous result, so D3D reads CURRENT as the diffuse colour. That is
    // how the modulate above gets its second factor.
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage starts on the coordinate set with its own number, so stage 3 reads set 3.
    t[D3DTSS_TEXCOORDINDEX] = stage;
    t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
}

void d3d9_default_sampler_states(uint32_t* s)
{
    std::memset(s, 0, sizeof(uint32_t) * d3d9_sampler_state_count);
    s[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    s[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    s[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    s[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    s[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    // With no mip filter, sampling stays on a single level until the application changes this.
    s[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    s[D3DSAMP_MAXANISOTROPY] = 1;
}

void d3d9_fixed_function_caps(D3DCAPS9& c, uint32_t max_texture_size)
{
    // Clears every field first, so any capability not set below is reported as zero, meaning
    // absent.
    c = D3DCAPS9{};
    c.DeviceType = D3DDEVTYPE_HAL;
    c.AdapterOrdinal = 0;
    c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    c.PrimitiveMiscCaps = D3DPMISCCAPS_COLORWRITEENABLE;
    c.RasterCaps = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX |
                   D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGRANGE;
    c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA |
                    D3DPTEXTURECAPS_PROJECTED | D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPMAP |
                    D3DPTEXTURECAPS_MIPCUBEMAP;
    c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                          D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MIPFPOINT |
                          D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                          D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    // Copies the flags just assigned, so this has to stay after the 2D filter caps.
    c.CubeTextureFilterCaps = c.TextureFilterCaps;
    c.MaxTextureWidth = max_texture_size;
    c.MaxTextureHeight = max_texture_size;
    c.MaxAnisotropy = 16;
    c.MaxTextureBlendStages = 8;
    c.MaxSimultaneousTextures = 8;
    c.MaxActiveLights = 8;
    c.MaxUserClipPlanes = 6;
    c.MaxVertexBlendMatrices = 0;
    // Matches the 64.0f starting value of D3DRS_POINTSIZE_MAX; change the two together.
    c.MaxPointSize = 64.0f;
    c.MaxPrimitiveCount = 0xFFFFF;
    // A limit above 0xFFFF tells applications that 32-bit index buffers are usable.
    c.MaxVertexIndex = 0xFFFFFF;
    // No shaders: the engine takes its fixed-function paths.
    c.VertexShaderVersion = 0;
    c.MaxVertexShaderConst = 0;
    c.PixelShaderVersion = 0;
    c.NumSimultaneousRTs = 1;
}

HRESULT d3d9_enum_mode(std::span<const D3D9ModeSize> sizes, uint32_t count, uint32_t mode,
                       D3DFORMAT fmt, D3DDISPLAYMODE* out)
{
    // The index must be below both the count and the table size, so a count larger than the table
    // cannot cause a read past its end. With count 3 and ten sizes, mode 2 succeeds and mode 3
    // fails. On failure the output is left untouched.
    if (!out || mode >= count || mode >= sizes.size())
        return D3DERR_INVALIDCALL;
    *out = {sizes[mode].width, sizes[mode].height, d3d9_mode_rate, fmt};
    return D3D_OK;
}
