// The vertex-shader builder: the shader for a draw, its light constants,
// the constants the plane code sets, and the current shader's record with
// its stale-constant bits and material scale. Made by Sys3D when the
// device has vertex shaders. The builder's own code fills the neutral
// bodies; until then no draw has a vertex shader.
#pragma once

#include "d3d9/D3D9.h"
#include "en3d/DrawState.h"

#include <cstdint>

struct VShaderEntry
{
    int32_t identity;
    IDirect3DVertexShader9* shader;
    IDirect3DVertexDeclaration9* declaration;
};

class VShader
{
public:
    // Stale constants of the current shader.
    static constexpr uint32_t stale_view = 0x40;
    static constexpr uint32_t stale_projection = 0x80;
    static constexpr uint32_t stale_world = 0x100;

    // The current shader's record.
    struct Record
    {
        uint32_t stale = 0;
        float material_scale = 1.0f;
    };

    VShader() = default;
    virtual ~VShader() = default;
    VShader(const VShader&) = delete;
    VShader& operator=(const VShader&) = delete;

    int32_t current = -1;             // -1 none
    Record* current_record = nullptr; // none without a current shader
    int32_t dot3_light = -1;          // light slot of the dot3 light, -1 none

    // The built shader for a draw, or none.
    virtual const VShaderEntry* get_shader(uint8_t vertex_format, uint32_t blend_mode,
                                           uint32_t shading_mode, uint32_t material_flags,
                                           uint32_t feature_flags,
                                           const StageRecord stages[draw_stage_count]);
    virtual void set_light_constants(const VShaderEntry* entry);
    // Constants of a kind (13 bone matrices; 14 and 15 the transposed world
    // matrices of frames 0 and 1) for the current shader.
    virtual void set_constants(int kind, int first, int count, const float* data);
    // Device reset: the built shaders are dropped and built again.
    virtual void destroy();

    void set_current(int32_t shader) { current = shader; }
    bool has_current() const { return current_record != nullptr; }
    void mark_stale(uint32_t bits);
    void set_material_scale(float scale);
};

// Through the device's builder (sys3d.vshader); nothing without one: stale
// bits for its current shader, and whether it has a current shader.
void vshader_mark_stale(uint32_t bits);
bool vshader_current();
