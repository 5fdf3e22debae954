// What the draw state calls in systems that are built later: the vertex- and
// pixel-shader managers, the texture-effect and texture-control tables of the
// effects, and the advanced-shading option of the engine configuration. Each
// is a stand-in with a neutral default (no shader, no table, option on);
// tests install what a loaded system would answer.
#pragma once

#include "d3d9/D3D9.h"
#include "en3d/DrawState.h"

#include <cstdint>

namespace draw_state_seams {

// ---- Shader managers

struct VShaderEntry
{
    int32_t identity;
    IDirect3DVertexShader9* shader;
    IDirect3DVertexDeclaration9* declaration;
};

struct PShaderEntry
{
    int32_t identity;
    IDirect3DPixelShader9* shader;
};

struct ShaderHooks
{
    // The built vertex shader for a draw, or null.
    const VShaderEntry* (*vs_get_shader)(VShader* manager, uint8_t vertex_format,
                                         uint32_t blend_mode, uint32_t shading_mode,
                                         uint32_t material_flags, uint32_t feature_flags,
                                         const StageRecord stages[draw_stage_count]);
    void (*vs_set_light_constants)(VShader* manager, const VShaderEntry* entry);
    // The manager's current-shader field (-1 none).
    void (*vs_set_current)(VShader* manager, int32_t current);
    // The pixel shader for a draw, or null.
    const PShaderEntry* (*ps_get_shader)(PShader* manager, uint8_t vertex_format,
                                         uint32_t blend_mode, uint32_t shading_mode,
                                         uint32_t feature_flags);
    void (*ps_set_params)(PShader* manager, const PShaderEntry* entry, bool tint);
};
extern ShaderHooks shader_hooks;

const VShaderEntry* vs_get_shader(VShader* manager, uint8_t vertex_format, uint32_t blend_mode,
                                  uint32_t shading_mode, uint32_t material_flags,
                                  uint32_t feature_flags,
                                  const StageRecord stages[draw_stage_count]);
void vs_set_light_constants(VShader* manager, const VShaderEntry* entry);
void vs_set_current(VShader* manager, int32_t current);
const PShaderEntry* ps_get_shader(PShader* manager, uint8_t vertex_format, uint32_t blend_mode,
                                  uint32_t shading_mode, uint32_t feature_flags);
void ps_set_params(PShader* manager, const PShaderEntry* entry, bool tint);

// ---- Texture effects (the effects' texture-effect table)

constexpr int effect_variant_count = 5;
constexpr int effect_stage_count = 5;

struct TextureEffectStage
{
    uint32_t colorop, colorarg1, colorarg2, colorarg0;
    uint32_t alphaop, alphaarg1, alphaarg2, alphaarg0;
    uint32_t result_arg;
    uint32_t addressu, addressv;
    uint8_t bump;
    uint32_t bump_env[6]; // MAT00, MAT01, MAT10, MAT11, LSCALE, LOFFSET as float bits
    uint8_t reflection;
    uint8_t projection;
    float u_offset, v_offset, u_scale, v_scale;
};

struct TextureEffectVariant
{
    uint16_t stage_count; // at most effect_stage_count
    uint16_t base_alpha;
    TextureEffectStage stages[effect_stage_count];
};

struct TextureEffect
{
    TextureEffectVariant variants[effect_variant_count];
};

struct TextureEffectTable
{
    const TextureEffect* records = nullptr; // record n at records[n - 1]
    int32_t count = 0;
    // Waves by (time ms, variant, stage): U shift, V shift, alpha change.
    float (*wave_u)(uint32_t t, int variant, int stage) = nullptr;
    float (*wave_v)(uint32_t t, int variant, int stage) = nullptr;
    int32_t (*wave_alpha)(uint32_t t, int variant, int stage) = nullptr;
};
extern TextureEffectTable texture_effects;

// Record n (1-based), or null outside the table.
const TextureEffect* texture_effect(uint32_t number);
float eval_wave_table1(uint32_t t, int variant, int stage);
float eval_wave_table2(uint32_t t, int variant, int stage);
int32_t eval_wave_table3(uint32_t t, int variant, int stage);

// ---- Texture controls (the effects' texture-control table)

struct TextureControl
{
    uint32_t period; // ms
    uint32_t offset; // ms
};

struct TextureControlTable
{
    const TextureControl* records = nullptr; // record n at records[n - 1]
    int32_t count = 0;
};
extern TextureControlTable texture_controls;

const TextureControl* texture_control(uint32_t number);

// ---- Engine configuration

// The advanced-shading option (1 by default).
extern uint8_t advanced_shading;

// Puts every seam back to its default.
void reset_all();

} // namespace draw_state_seams
