#include "en3d/Sys3DSeams.h"

namespace sys3d_seams {

namespace {

void no_refresh() {}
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
uint32_t no_style(plat::WindowHandle)
{
    return 0;
}
RECT no_frame(uint32_t, uint32_t)
{
    return RECT{0, 0, 0, 0};
}
void no_place(plat::WindowHandle, uint32_t, uint32_t, const RECT&) {}

constexpr Hooks defaults = {
    no_refresh,      no_vshader,      vshader_nothing, vshader_nothing, no_pshader,
    pshader_nothing, pshader_nothing, no_hdr,          nothing,         nothing,
    glow_nothing,    detail_nothing,  no_style,        no_frame,        no_place,
};

} // namespace

Hooks hooks = defaults;

void reset()
{
    hooks = defaults;
}

} // namespace sys3d_seams
