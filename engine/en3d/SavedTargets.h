// The device's render target, depth surface and viewport, saved before a
// pass that draws into a texture and put back after it.
#pragma once

#include "d3d9/D3D9.h"

struct SavedTargets
{
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* depth = nullptr;
    D3DVIEWPORT9 viewport{};

    void save(IDirect3DDevice9* dev)
    {
        dev->GetRenderTarget(0, &target);
        dev->GetDepthStencilSurface(&depth);
        dev->GetViewport(&viewport);
    }
    // A new render target resets the viewport: the viewport goes back last.
    void restore(IDirect3DDevice9* dev)
    {
        if (target)
            dev->SetRenderTarget(0, target);
        dev->SetDepthStencilSurface(depth);
        dev->SetViewport(&viewport);
        if (target)
            target->Release();
        if (depth)
            depth->Release();
        target = nullptr;
        depth = nullptr;
    }
};
