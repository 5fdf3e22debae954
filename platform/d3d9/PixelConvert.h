// Texel conversion between the plain colour formats and A8R8G8B8, shared by
// both back ends (clears, colour fills, surface copies) and the D3DX9 loaders.
// Narrow channels widen by repeating their top bits and narrow by truncation;
// unused (X) bits are written as ones, so they read back as opaque.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

// True for the formats below; the others are neither read nor written.
bool d3d9_pixel_convertible(D3DFORMAT fmt);
// The texel at p as A8R8G8B8; opaque black for a format without conversion.
uint32_t d3d9_read_argb(D3DFORMAT fmt, const uint8_t* p);
// Stores argb at p in fmt; writes nothing for a format without conversion.
void d3d9_write_argb(D3DFORMAT fmt, uint8_t* p, uint32_t argb);
