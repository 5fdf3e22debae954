/*
 * Passes draw-state calls on to replaceable function pointers and looks up effect records in
 * replaceable tables. All of this lives in namespace globals, read afresh on each call, so a newly
 * installed hook or table counts from the next call. Where nothing is installed, lookups answer
 * null, waves answer zero and setters do nothing, so callers need a null check on lookups only.
 */
#include "en3d/DrawStateSeams.h"

namespace draw_state_seams {

// ---- Shader managers

ShaderHooks shader_hooks = {};

const VShaderEntry* vs_get_shader(VShader* manager, uint8_t vertex_format, uint32_t blend_mode,
                                  uint32_t shading_mode, uint32_t material_flags,
                                  uint32_t feature_flags,
                                  const StageRecord stages[draw_stage_count])
{
    // Null is also a legal answer from an installed hook, so callers treat both cases alike.
    if (!shader_hooks.vs_get_shader)
        return nullptr;
    return shader_hooks.vs_get_shader(manager, vertex_format, blend_mode, shading_mode,
                                      material_flags, feature_flags, stages);
}

void vs_set_light_constants(VShader* manager, const VShaderEntry* entry)
{
    if (shader_hooks.vs_set_light_constants)
        shader_hooks.vs_set_light_constants(manager, entry);
}

void vs_set_current(VShader* manager, int32_t current)
{
    if (shader_hooks.vs_set_current)
        shader_hooks.vs_set_current(manager, current);
}

const PShaderEntry* ps_get_shader(PShader* manager, uint8_t vertex_format, uint32_t blend_mode,
                                  uint32_t shading_mode, uint32_t feature_flags)
{
    if (!shader_hooks.ps_get_shader)
        return nullptr;
    return shader_hooks.ps_get_shader(manager, vertex_format, blend_mode, shading_mode,
                                      feature_flags);
}

void ps_set_params(PShader* manager, const PShaderEntry* entry, bool tint)
{
    if (shader_hooks.ps_set_params)
        shader_hooks.ps_set_params(manager, entry, tint);
}

// ---- Texture effects

TextureEffectTable texture_effects;

const TextureEffect* texture_effect(uint32_t number)
{
    // Numbers start at 1, and 0 means no effect. With a count of 3, number 3 gives records[2] and
    // number 4 gives null. The result points into the installed array and lasts only as long as
    // that array does.
    if (number == 0 || !texture_effects.records ||
        number > static_cast<uint32_t>(texture_effects.count))
        return nullptr;
    return &texture_effects.records[number - 1];
}

float eval_wave_table1(uint32_t t, int variant, int stage)
{
    // Each wave pointer is tested by itself, so a table may supply some waves and leave others
    // null.
    return texture_effects.wave_u ? texture_effects.wave_u(t, variant, stage) : 0.0f;
}

float eval_wave_table2(uint32_t t, int variant, int stage)
{
    return texture_effects.wave_v ? texture_effects.wave_v(t, variant, stage) : 0.0f;
}

int32_t eval_wave_table3(uint32_t t, int variant, int stage)
{
    return texture_effects.wave_alpha ? texture_effects.wave_alpha(t, variant, stage) : 0;
}

// ---- Texture controls

TextureControlTable texture_controls;

const TextureControl* texture_control(uint32_t number)
{
    if (number == 0 || !texture_controls.records ||
        number > static_cast<uint32_t>(texture_controls.count))
        return nullptr;
    return &texture_controls.records[number - 1];
}

// ---- Engine configuration

uint8_t advanced_shading = 1;

// Drops the pointers without freeing what they point to; the records stay with whoever installed
// them.
void reset_all()
{
    shader_hooks = {};
    texture_effects = TextureEffectTable{};
    texture_controls = TextureControlTable{};
    advanced_shading = 1;
}

} // namespace draw_state_seams
