// What the device layer calls in systems that are built later: the shell's
// screen refresh, the vertex- and pixel-shader managers, the HDR chain and
// the glow, the model-detail defaults, the D3DX texture probes and the main
// window's style and placement. Each is a stand-in with a neutral default
// (no manager, no HDR, probes fail, no window frame); tests install what a
// built system would answer.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

class VShader;
class PShader;

namespace sys3d_seams {

struct Hooks
{
    // The shell: refreshes the cursor layer and the game screen.
    void (*sysen_refresh)();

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

    // The main window: its style word, the frame that a style adds around a
    // client rectangle (left, top, right, bottom thicknesses), and the new
    // style and outer rectangle.
    uint32_t (*window_style)(plat::WindowHandle window);
    RECT (*window_frame)(uint32_t style, uint32_t ex_style);
    void (*place_window)(plat::WindowHandle window, uint32_t style, uint32_t ex_style,
                         const RECT& outer);
};

extern Hooks hooks;

// Puts every hook back to its default.
void reset();

} // namespace sys3d_seams
