// Textures and cube textures made from image files, on disk or in memory:
// DDS, TGA, BMP and JPEG (see ImageDecode.h). With the default sizes an image
// whose sides are not powers of two is stretched up to the next ones; levels
// 0 or D3DX_DEFAULT give a full mip chain, built by halving, and a DDS file
// gives its stored levels first.
#pragma once

#include "d3d9/D3D9.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;

constexpr uint32_t D3DX_FILTER_NONE = 1;
constexpr uint32_t D3DX_FILTER_POINT = 2;
constexpr uint32_t D3DX_FILTER_LINEAR = 3;
constexpr uint32_t D3DX_FILTER_TRIANGLE = 4;
constexpr uint32_t D3DX_FILTER_BOX = 5;

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

// The Ex forms take: width, height (or cube edge) and levels, usage, format
// (D3DFMT_UNKNOWN: the image's own), pool, filter and mip filter (the
// stretch is always bilinear and the mips are box-filtered), colour key,
// source information and palette, which must be 0 / null here.
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* path,
                                   IDirect3DTexture9** out);
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, uint32_t width,
                                     uint32_t height, uint32_t levels, uint32_t usage,
                                     D3DFORMAT format, D3DPOOL pool, uint32_t filter,
                                     uint32_t mip_filter, D3DCOLOR color_key, void* src_info,
                                     void* palette, IDirect3DTexture9** out);
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, uint32_t size,
                                          IDirect3DTexture9** out);
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data,
                                            uint32_t size, uint32_t width, uint32_t height,
                                            uint32_t levels, uint32_t usage, D3DFORMAT format,
                                            D3DPOOL pool, uint32_t filter, uint32_t mip_filter,
                                            D3DCOLOR color_key, void* src_info, void* palette,
                                            IDirect3DTexture9** out);

// A plain image given to the cube loaders fills all six faces.
HRESULT D3DXCreateCubeTextureFromFileA(IDirect3DDevice9* device, const char* path,
                                       IDirect3DCubeTexture9** out);
HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9* device, const char* path, uint32_t edge,
                                         uint32_t levels, uint32_t usage, D3DFORMAT format,
                                         D3DPOOL pool, uint32_t filter, uint32_t mip_filter,
                                         D3DCOLOR color_key, void* src_info, void* palette,
                                         IDirect3DCubeTexture9** out);
HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data,
                                              uint32_t size, IDirect3DCubeTexture9** out);
HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data,
                                                uint32_t size, uint32_t edge, uint32_t levels,
                                                uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                                uint32_t filter, uint32_t mip_filter,
                                                D3DCOLOR color_key, void* src_info, void* palette,
                                                IDirect3DCubeTexture9** out);

namespace plat {
// Why the last load on this thread failed, for the caller's error text.
const char* d3dx_last_load_error();
} // namespace plat
