// The pixel-shader manager: the shader for a draw and its parameters. Made
// by Sys3D when the device has pixel shaders. The manager's own code fills
// the neutral bodies; until then no draw has a pixel shader.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

struct PShaderEntry
{
    int32_t identity;
    IDirect3DPixelShader9* shader;
};

class PShader
{
public:
    PShader() = default;
    virtual ~PShader() = default;
    PShader(const PShader&) = delete;
    PShader& operator=(const PShader&) = delete;

    // The pixel shader for a draw, or none.
    virtual const PShaderEntry* get_shader(uint8_t vertex_format, uint32_t blend_mode,
                                           uint32_t shading_mode, uint32_t feature_flags);
    virtual void set_params(const PShaderEntry* entry, bool tint);
    // Drops the built shaders so that they are built again.
    virtual void release_all();
};
