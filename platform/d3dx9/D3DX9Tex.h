// Texture creation helpers on top of the device: sizes, level counts and
// formats are first fitted to what the device supports (a format it lacks
// is replaced by the nearest one it has), then the texture is created.
// Sizes and levels of 0 or D3DX_DEFAULT (0xFFFFFFFF) mean "choose": the
// other side, else 256; a full mip chain.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

// Adjusts the request in place; any pointer may be null. Fails with
// D3DERR_NOTAVAILABLE when no format fits the usage.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice9* device, uint32_t* width, uint32_t* height,
                                     uint32_t* levels, uint32_t usage, D3DFORMAT* format,
                                     D3DPOOL pool);
HRESULT D3DXCheckCubeTextureRequirements(IDirect3DDevice9* device, uint32_t* edge, uint32_t* levels,
                                         uint32_t usage, D3DFORMAT* format, D3DPOOL pool);

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, uint32_t width, uint32_t height,
                          uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** out);
HRESULT D3DXCreateCubeTexture(IDirect3DDevice9* device, uint32_t edge, uint32_t levels,
                              uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** out);
