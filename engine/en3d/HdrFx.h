// The HDR chain: whether the device can run it, and its textures kept to
// the back buffer's size. The chain's own code fills the neutral bodies;
// until then no device supports it.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

class HdrFx
{
public:
    // Whether the device can run the chain in the display format.
    static bool check_support(IDirect3D9* d3d, const D3DCAPS9& caps, D3DFORMAT format);
    void clear_textures();
    // Released and set up again when the back buffer changed size.
    void resize_if_needed();
};

extern HdrFx hdr_fx;
