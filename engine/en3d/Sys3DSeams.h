// What the device layer calls in systems that are built later: the vertex-
// and pixel-shader managers, the HDR chain and the glow and the model-detail
// defaults. Each is a stand-in with a neutral default (no manager, no HDR);
// tests install what a built system would answer.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

class VShader;
class PShader;

namespace sys3d_seams {

struct Hooks
{
    // Vertex-shader manager: made when the device has vertex shaders.
    VShader* (*vshader_create)();
    void (*vshader_destroy)(VShader* manager); // device reset: releases its shaders
    void (*vshader_delete)(VShader* manager);

    // Pixel-shader manager: made when the device has pixel shaders.
    PShader* (*pshader_create)();
    void (*pshader_release_all)(PShader* manager);
    void (*pshader_delete)(PShader* manager);

    // HDR chain and glow.
    uint8_t (*hdr_check_support)(IDirect3D9* d3d, const D3DCAPS9& caps, D3DFORMAT format);
    void (*hdr_clear_textures)();
    void (*hdr_resize_if_needed)();
    void (*glow_request_recreate)(int value);

    // Model reader: minimum detail radius and the two detail values.
    void (*set_model_detail_defaults)(float radius, int16_t a, int16_t b);
};

extern Hooks hooks;

// Puts every hook back to its default.
void reset();

} // namespace sys3d_seams
