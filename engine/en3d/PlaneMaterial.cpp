/*
 * Manages a material's colours, draw-state words and owned resources. Texture slots change through
 * set_texture, which keeps the reference counts balanced, and copy relies on it for its five
 * slots. The effect block is owned by one material, so copy duplicates its words rather than
 * sharing the pointer. Because init overwrites raw memory and copy releases what the target held,
 * a material needs init before it can be a copy target.
 */
#include "en3d/PlaneMaterial.h"

#include "en3d/Camera.h"
#include "en3d/TextureMgr.h"
#include "ilib/Mem.h"

#include <cstring>

namespace {

constexpr uint32_t default_colour = 0xFFF0F0F0;

D3DCOLORVALUE to_floats(uint32_t c)
{
    // The word is unpacked from alpha at the top to blue at the bottom: 0xFFF0F0F0 gives alpha 1.0
    // and 240/255, about 0.94, for each colour.
    constexpr float k = 1.0f / 255.0f;
    return {static_cast<float>((c >> 16) & 0xFF) * k, static_cast<float>((c >> 8) & 0xFF) * k,
            static_cast<float>(c & 0xFF) * k, static_cast<float>(c >> 24) * k};
}

} // namespace

void PlaneMaterial::init()
{
    // Old contents are not looked at, so running this on a material that still holds textures
    // would lose their references.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    diffuse = ambient = specular = default_colour;
    power = 32.0f;
    shading_kind = 1;
    pass = 1;
    tint = 0xFFFFFFFF;
}

void PlaneMaterial::release_textures()
{
    for (Texture*& t : textures) {
        if (t) {
            texture_mgr.release(t);
            // Cleared pointers make a second call harmless and leave the slots ready for
            // set_texture.
            t = nullptr;
        }
    }
    if (effect_slots) {
        MEM_DEL(effect_slots);
        effect_slots = nullptr;
    }
}

PlaneMaterial& PlaneMaterial::copy(const PlaneMaterial& s)
{
    diffuse = s.diffuse;
    ambient = s.ambient;
    specular = s.specular;
    emissive = s.emissive;
    power = s.power;
    overlay_color = s.overlay_color;
    overlay_alpha = s.overlay_alpha;
    for (int i = 0; i < texture_slots; ++i) {
        set_texture(i, s.textures[i]);
    }
    shading_kind = s.shading_kind;
    blend_mode = s.blend_mode;
    filter_group = s.filter_group;
    pass = s.pass;
    options = s.options;
    tint = s.tint;
    // The other flag bits stay the target's own. With the mask 0x1C, a target of 0x05 and a source
    // of 0x0A give 0x01 | 0x08 = 0x09.
    constexpr uint8_t copied = flag_mirror | flag_glow_pass | flag_light_map;
    material_flags = static_cast<uint8_t>((material_flags & ~copied) | (s.material_flags & copied));
    texture_control = s.texture_control;
    alpha_source = s.alpha_source;
    lightmap_index = s.lightmap_index;
    if (s.effect_slots) {
        if (!effect_slots) {
            effect_slots = static_cast<uint32_t*>(MEM_GET_CLEAR(5 * sizeof(uint32_t)));
        }
        // The blocks coincide only when a material is copied onto itself, and memcpy must not be
        // given overlapping ranges.
        if (effect_slots != s.effect_slots) {
            std::memcpy(effect_slots, s.effect_slots, 5 * sizeof(uint32_t));
        }
    } else if (effect_slots) {
        MEM_DEL(effect_slots);
        effect_slots = nullptr;
    }
    return *this;
}

bool PlaneMaterial::equals(const PlaneMaterial& o) const
{
    // Floats compare by their bits, as the record's bytes would.
    auto bits = [](float f) {
        // Bitwise comparison lets a NaN equal itself, and keeps 0.0 and -0.0 apart.
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    if (diffuse != o.diffuse || ambient != o.ambient || specular != o.specular ||
        emissive != o.emissive || bits(power) != bits(o.power) ||
        overlay_color != o.overlay_color || bits(overlay_alpha) != bits(o.overlay_alpha) ||
        tint != o.tint || options != o.options) {
        return false;
    }
    for (int i = 0; i < texture_slots; ++i) {
        if (textures[i] != o.textures[i]) {
            return false;
        }
    }
    // effect_slots compares by address, so two materials that each own a block are unequal even
    // when the words agree. material_flags compares whole, including the bits copy leaves alone.
    return shading_kind == o.shading_kind && blend_mode == o.blend_mode &&
           filter_group == o.filter_group && pass == o.pass && effect_slots == o.effect_slots &&
           texture_control == o.texture_control && alpha_source == o.alpha_source &&
           lightmap_index == o.lightmap_index && material_flags == o.material_flags;
}

void PlaneMaterial::set_ambient(uint32_t colour)
{
    ambient = colour;
    // Clears bits 12..15, the vertex-colour selector, and keeps the other options.
    options &= ~0xF000;
}

void PlaneMaterial::set_specular(uint32_t colour, float specular_power)
{
    specular = colour;
    power = specular_power;
}

void PlaneMaterial::set_blend(uint32_t colour, float strength)
{
    overlay_color = colour;
    overlay_alpha = strength;
}

void PlaneMaterial::set_texture(int slot, Texture* texture)
{
    // If the slot already holds the same texture, its count goes up before it comes down, so the
    // last reference is never dropped midway.
    Texture* old = textures[slot];
    if (texture) {
        texture_mgr.add_ref(texture);
    }
    textures[slot] = texture;
    if (old) {
        texture_mgr.release(old);
    }
}

D3DMATERIAL9& PlaneMaterial::to_d3d_material(D3DMATERIAL9& out) const
{
    out.Diffuse = to_floats(diffuse);
    out.Ambient = to_floats(ambient);
    out.Specular = to_floats(specular);
    out.Emissive = to_floats(emissive);
    out.Power = power;
    return out;
}

uint32_t PlaneMaterial::reflect_flags(const Camera* camera) const
{
    if (!(camera && camera->get_reflections())) {
        return 0;
    }
    return (blend_mode == 30 || blend_mode == 31 || shading_kind == 14) ? 0x1000 : 0;
}
