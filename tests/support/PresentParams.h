// The present parameters of a windowed test device: one X8R8G8B8 back
// buffer of the given size, a D24S8 depth buffer, presenting at once.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

inline D3DPRESENT_PARAMETERS test_present_params(uint32_t width, uint32_t height,
                                                 plat::WindowHandle window = nullptr)
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = true;
    pp.EnableAutoDepthStencil = true;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}
