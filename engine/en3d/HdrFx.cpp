#include "en3d/HdrFx.h"

HdrFx hdr_fx;

bool HdrFx::check_support(IDirect3D9*, const D3DCAPS9&, D3DFORMAT)
{
    return false;
}

void HdrFx::clear_textures() {}

void HdrFx::resize_if_needed() {}
