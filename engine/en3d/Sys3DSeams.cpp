/*
 * Fills one global table of function pointers with functions that return null or zero or do
 * nothing, so callers can go through a hook without testing it first. Resetting copies the same
 * constant table back.
 */
#include "en3d/Sys3DSeams.h"

namespace sys3d_seams {

namespace {

VShader* no_vshader()
{
    return nullptr;
}
void vshader_nothing(VShader*) {}
PShader* no_pshader()
{
    return nullptr;
}
void pshader_nothing(PShader*) {}
uint8_t no_hdr(IDirect3D9*, const D3DCAPS9&, D3DFORMAT)
{
    return 0;
}
void nothing() {}
void glow_nothing(int) {}
void detail_nothing(float, int16_t, int16_t) {}

constexpr Hooks defaults = {
    no_vshader, vshader_nothing, vshader_nothing, no_pshader,   pshader_nothing, pshader_nothing,
    no_hdr,     nothing,         nothing,         glow_nothing, detail_nothing,
};

} // namespace

Hooks hooks = defaults;

void reset()
{
    hooks = defaults;
}

} // namespace sys3d_seams
