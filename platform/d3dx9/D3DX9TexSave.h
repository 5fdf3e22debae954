// Surfaces saved as image files: BMP (24-bit, bottom-up rows) and baseline
// JPEG. Render targets and the back buffer are read through a system-memory
// copy. The surface's texels may be 32-bit (A8R8G8B8, X8R8G8B8) or 16-bit
// (R5G6B5, X1R5G5B5, A1R5G5B5); alpha is dropped.
#pragma once

#include "d3d9/D3D9.h"

enum D3DXIMAGE_FILEFORMAT : uint32_t
{
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
};

// rect null: the whole surface. Palettes are not supported (must be null).
// D3DERR_INVALIDCALL for a bad argument or format, E_FAIL when the file
// cannot be written.
HRESULT D3DXSaveSurfaceToFileA(const char* path, D3DXIMAGE_FILEFORMAT format,
                               IDirect3DSurface9* surface, const void* palette, const RECT* rect);
