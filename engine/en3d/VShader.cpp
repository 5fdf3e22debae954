/*
 * Chooses the vertex shader for a draw and keeps the records of those already built. get_shader
 * turns vertex format, feature flags and stage states into a key, find_shader completes it with
 * the lighting state and searches the list, and create_shader is called when no record fits. The
 * chosen record becomes current, or null when the draw needs no shader. Stale constants are
 * tracked as bits in dirty. The constructor reads the shader version and limits from sys3d, so
 * those must be set first; the two functions at the end work with or without an instance.
 */
#include "en3d/VShader.h"

#include "en3d/Light.h"
#include "en3d/Sys3D.h"
#include "en3d/VertexFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// The counts a 2.x device reads; a 1.x builder narrows a copy of them.
constexpr VShaderConstantKind full_kinds[vshader_kind_count] = {
    {0, "constant_values", vs_set_float, 1},
    {1, "worldviewproj", vs_set_float, 4},
    {2, "worldviewprojLight", vs_set_float, 4},
    {3, "world", vs_set_float, 3},
    {4, "model_to_world", vs_set_float, 3},
    {5, "eye", vs_set_float, 1},
    {6, "material_ambient", vs_set_float, 1},
    {7, "material_diffuse", vs_set_float, 1},
    {8, "worldview", vs_set_float, 3},
    {9, "worldviewit", vs_set_float, 3},
    {10, "material_specular", vs_set_float, 1},
    {11, "material_emissive", vs_set_float, 1},
    {12, "material_specular_power", vs_set_float, 1},
    {13, "hardware_bone_matrix", vs_set_float, 120},
    {14, "vertex_blend_matrix_0", vs_set_float, 3},
    {15, "vertex_blend_matrix_1", vs_set_float, 3},
    {16, "account_point_light", vs_set_int, 1},
    {17, "account_directional_light", vs_set_int, 1},
    {18, "account_spot_light", vs_set_int, 1},
    {19, "fog_constant", vs_set_float, 1},
    {20, "ambient_light_color", vs_set_float, 1},
    {21, "point_light_position", vs_set_float, 8},
    {22, "point_light_attenuation", vs_set_float, 8},
    {23, "point_light_ambient", vs_set_float, 8},
    {24, "point_light_diffuse", vs_set_float, 8},
    {25, "point_light_specular", vs_set_float, 8},
    {26, "directional_light_direction", vs_set_float, 4},
    {27, "directional_light_ambient", vs_set_float, 4},
    {28, "directional_light_diffuse", vs_set_float, 4},
    {29, "directional_light_specular", vs_set_float, 4},
    {30, "spot_light_position", vs_set_float, 2},
    {31, "spot_light_direction", vs_set_float, 2},
    {32, "spot_light_attenuation", vs_set_float, 2},
    {33, "spot_light_ambient", vs_set_float, 2},
    {34, "spot_light_diffuse", vs_set_float, 2},
    {35, "spot_light_specular", vs_set_float, 2},
    {36, "spot_light_falloff", vs_set_float, 2},
    {37, "dot3_light_direction", vs_set_float, 2},
    {38, "dot3_light_diffuse", vs_set_float, 2},
    {39, "shadow_map_directional_light_diffuse", vs_set_float, 4},
    {40, "shadow_map_directional_light_specular", vs_set_float, 4},
    {41, "shadow_map_directional_light_direction", vs_set_float, 4},
    {42, "sun_direction", vs_set_float, 1},
    {43, "sun_color", vs_set_float, 1},
    {44, "f_hg", vs_set_float, 1},
    {45, "beta1_plus_beta2", vs_set_float, 1},
    {46, "one_over_beta1_plus_beta2", vs_set_float, 1},
    {47, "beta_dash_1", vs_set_float, 1},
    {48, "beta_dash_2", vs_set_float, 1},
    {49, "terrain_reflectance", vs_set_float, 1},
    {50, "term_multpliers", vs_set_float, 1},
    {51, "texture_coordinate_transformation1_1", vs_set_float, 1},
    {52, "texture_coordinate_transformation1_2", vs_set_float, 1},
    {53, "texture_transform_0", vs_set_float, 4},
    {54, "texture_transform_1", vs_set_float, 4},
    {55, "texture_transform_2", vs_set_float, 4},
    {56, "texture_transform_3", vs_set_float, 4},
    {57, "texture_transform_4", vs_set_float, 4},
    {58, "texture_transform_5", vs_set_float, 4},
    {59, "texture_transform_6", vs_set_float, 4},
    {60, "texture_transform_7", vs_set_float, 4},
    {61, "clip_plane", vs_set_float, 1},
    {62, "scattering_fog_constant", vs_set_float, 1},
    {63, "cube_mapping_texture_transformation", vs_set_float, 3},
    {64, "constant_values2", vs_set_float, 1},
    {65, "shadow_slope_bias", vs_set_float, 1},
};

// Any one of these feature bits calls for a shader. no_shader lies outside the mask and overrides
// it.
constexpr uint32_t shader_features = 0x7b4d;
constexpr uint32_t no_shader = 0x10000;

// Every stage is compared, including stages the draw may not use, so a difference in any of them
// prevents reuse.
bool stage_words_equal(const VShaderRecord& a, const VShaderRecord& b)
{
    return std::equal(a.tex_index, a.tex_index + draw_stage_count, b.tex_index) &&
           std::equal(a.tex_transform, a.tex_transform + draw_stage_count, b.tex_transform);
}

// The record lacks a light kind that the key has.
bool lacks_lights(const VShaderRecord& r, const VShaderRecord& key)
{
    // One-sided on purpose of reuse: a record with more light kinds than the key still serves. A
    // key with only a spot light accepts a record that has point and spot.
    return (key.has_point && !r.has_point) || (key.has_spot && !r.has_spot);
}

} // namespace

// Zero until a VShader is constructed, which copies full_kinds in and may then lower some counts
// for the device.
VShaderConstantKind vshader_kinds[vshader_kind_count] = {};

void ScatterParams::init()
{
    static constexpr float defaults[24] = {0.0138f, 0.0113f, 0.008f,  6.95e-6f, 1.18e-5f, 2.44e-5f,
                                           2e-5f,   3e-5f,   4e-5f,   3.7e-5f,  4.4e-5f,  6.5e-5f,
                                           0.0f,    0.0628f, -0.998f, 0.8764f,  0.8328f,  0.7375f,
                                           100.0f,  0.2f,    0.01f,   0.3f,     0.8f,     1.0f};
    std::copy(defaults, defaults + 24, v);
}

VShader::VShader()
{
    // Every group starts stale, since nothing has been uploaded yet.
    dirty = ~0u;
    scatter.init();
    std::copy(full_kinds, full_kinds + vshader_kind_count, vshader_kinds);
    major = sys3d.vs_major;
    if (major == 1) {
        const int32_t constants = static_cast<int32_t>(sys3d.caps.MaxVertexShaderConst);
        // Eighteen registers are set aside and each bone takes three. With 96 constants that gives
        // (96 - 18) / 3 = 26 bones and a count of 78; with 256 the result 79 is cut to 40, the
        // size of the full table. The signed cast lets a limit below 18 go negative and end at 0.
        bone_count = std::clamp((constants - 18) / 3, 0, 40);
        vshader_kinds[vk_hardware_bone_matrix].count = static_cast<uint16_t>(3 * bone_count);
        // Relies on the point, directional and spot light kinds being neighbours in the
        // enumeration. Each of their arrays shrinks to one register.
        for (int k = vk_point_light_position; k <= vk_spot_light_falloff; ++k) {
            vshader_kinds[k].count = 1;
        }
    } else {
        bone_count = vshader_kinds[vk_hardware_bone_matrix].count / 3;
    }
    sys3d.max_bones = bone_count;
}

VShader::~VShader()
{
    destroy();
}

// The order matters: no_shader wins even when shader features are set, so 0x10001 gives false.
// Without any of the listed features, only format 7 still needs a shader.
bool VShader::needs_shader(uint8_t format, uint32_t features)
{
    if (features & no_shader) {
        return false;
    }
    if (features & shader_features) {
        return true;
    }
    return format == 7;
}

// Fills in the key's lighting fields, then searches. The result is k + 1 for a usable record, -(k
// + 1) for one that lacks a point or spot light the key has, and 0 for none. Numbers start at 1
// because index 0 could not carry a sign. The completed key is also what create_shader receives.
int VShader::find_shader(VShaderRecord& key)
{
    // A cached render state counts only when it is known; an unknown one is taken as off.
    const uint8_t lighting = sys3d.rs_cache[rs_lighting] != 0 && sys3d.rs_known[rs_lighting];
    const uint8_t specular_on =
        sys3d.rs_cache[rs_specularenable] != 0 && sys3d.rs_known[rs_specularenable];
    const uint8_t f = key.format->format;
    // The first matching case wins, so 0x0040 switches lighting off whatever else is set. Without
    // a normal there is nothing to light with. Format 5 with 0x0001 is lit even when the render
    // state is off, and 0x1000 sets specular regardless of its render state.
    if (key.features & 0x0040) {
        key.lit = key.specular = 0;
    } else if (key.format->no_normal) {
        key.lit = key.specular = 0;
    } else if ((key.features & 0x0001) && f == 5) {
        key.lit = 1;
        key.specular = 0;
    } else if (key.features & 0x2000) {
        key.lit = key.specular = 0;
    } else if (key.features & 0x1000) {
        key.lit = lighting;
        key.specular = 1;
    } else {
        key.lit = lighting;
        key.specular = specular_on;
    }
    key.has_point = key.has_spot = key.has_directional = 0;
    if (key.lit) {
        const int used = std::min(sys3d.light_slots_used, static_cast<int32_t>(draw_stage_count));
        for (int s = 0; s < used; ++s) {
            const Light* l = sys3d.light_slots[s];
            // Slots may be empty or switched off in between, so the scan goes on past them.
            if (!l || !l->on) {
                continue;
            }
            switch (l->d3d.Type) {
            case D3DLIGHT_POINT:
                key.has_point = 1;
                break;
            case D3DLIGHT_SPOT:
                key.has_spot = 1;
                break;
            case D3DLIGHT_DIRECTIONAL:
                key.has_directional = 1;
                break;
            default:
                break;
            }
        }
    }
    // Done before the search, so that the key is compared in the same reduced form in which
    // records are stored.
    if ((f == 7 || f == 8) && major == 1) {
        key.specular = 0;
        key.has_spot = 0;
    }

    const bool shadow = (key.features & 0x6000) != 0;
    const uint32_t mode = key.shading_mode;
    for (int k = 0; k < count; ++k) {
        const VShaderRecord& r = *shaders[k];
        // Only the bits in 0xf000 of the material options matter: 0x3001 and 0x3002 count as
        // equal. Point and spot lights are left out of this exact test because lacks_lights
        // handles them.
        if ((r.material_options & 0xf000) != (key.material_options & 0xf000) ||
            r.format != key.format || r.features != key.features || r.fog_stage != key.fog_stage ||
            r.lit != key.lit || r.specular != key.specular ||
            r.has_directional != key.has_directional) {
            continue;
        }
        if (r.shading_mode == mode) {
            if (lacks_lights(r, key)) {
                return -(k + 1);
            }
            if (stage_words_equal(r, key)) {
                return k + 1;
            }
            continue;
        }
        // These modes, and keys with a bit of 0x6000, need a record of exactly their own mode.
        // Other modes may share: a key of mode 3 can use a record of mode 5.
        if (mode == 14 || mode == 15 || mode == 16 || shadow) {
            continue;
        }
        if (lacks_lights(r, key)) {
            return -(k + 1);
        }
        // With 0x0800 set, a record of another mode is not accepted as a hit.
        if (!(key.features & 0x0800) && stage_words_equal(r, key)) {
            return k + 1;
        }
    }
    return 0;
}

// Returns null when no shader is needed or none could be made, and current follows the result. The
// entry stays owned by this object and is valid until release_records deletes it. The second
// parameter is ignored.
const VShaderEntry* VShader::get_shader(uint8_t vertex_format, uint32_t, uint32_t shading_mode,
                                        uint32_t material_flags, uint32_t feature_flags,
                                        const StageRecord stages[draw_stage_count])
{
    if (!needs_shader(vertex_format, feature_flags)) {
        current = nullptr;
        return nullptr;
    }
    VShaderRecord key{};
    // find_shader compares formats by address, so this must refer to the same object for the same
    // format every time.
    key.format = &vertex_format_info(vertex_format);
    key.features = feature_flags;
    // Only a pending value of 1 gives 1; 0, 2 and anything else give 2.
    key.fog_stage = sys3d.fog_stage_pending == 1 ? 1 : 2;
    key.shading_mode = shading_mode;
    key.material_options = material_flags;
    for (int s = 0; s < draw_stage_count; ++s) {
        key.tex_index[s] = stages[s].v[ss_texcoordindex];
        key.tex_transform[s] = stages[s].v[ss_texturetransformflags];
    }
    int found = find_shader(key);
    if (found <= 0) {
        // Passes on the number of the record that lacks a light, or 0 when there was no candidate.
        // The answer is again a number starting at 1, with 0 for failure.
        found = create_shader(key, -found);
        if (found == 0) {
            current = nullptr;
            return nullptr;
        }
    }
    current = shaders[found - 1];
    return current;
}

// Does not change current. A negative value marks all constants stale; other values have no
// effect.
void VShader::set_current(int32_t shader)
{
    if (shader < 0) {
        dirty = ~0u;
    }
}

// Finds the record by address to get from the caller's const entry to one that can be updated. An
// entry that is not in the list is ignored.
void VShader::set_light_constants(const VShaderEntry* entry)
{
    for (int k = 0; k < count; ++k) {
        if (shaders[k] == entry) {
            update_constants(*shaders[k]);
            return;
        }
    }
}

void VShader::set_scatter_params(const ScatterParams& source)
{
    scatter = source;
    // Only the scatter group is marked; other stale bits are kept.
    dirty |= stale_scatter;
}

// Releases each record's Direct3D objects and empties the list. Entries handed out earlier become
// invalid, so current is cleared too. A second call finds count 0 and does nothing more.
void VShader::release_records()
{
    for (int k = 0; k < count; ++k) {
        VShaderRecord* r = shaders[k];
        if (!r) {
            continue;
        }
        if (r->shader) {
            r->shader->Release();
        }
        if (r->declaration) {
            r->declaration->Release();
        }
        delete r;
        shaders[k] = nullptr;
    }
    delete[] shaders;
    shaders = nullptr;
    capacity = 0;
    current = nullptr;
    count = 0;
}

// Without an instance the bits can be dropped, because a new VShader starts with everything stale.
void vshader_mark_stale(uint32_t bits)
{
    if (sys3d.vshader) {
        sys3d.vshader->mark_stale(bits);
    }
}

// False also when no VShader exists.
bool vshader_current()
{
    return sys3d.vshader && sys3d.vshader->has_current();
}
