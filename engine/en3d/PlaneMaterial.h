// One material of a plane: the lighting colours, five texture slots that
// each hold a counted reference, the draw-state words the device layer turns
// into render states, and a few flag bits. Materials live back to back in a
// plane's material array; they are born by init on raw memory and die by
// release_textures. Equality is field by field (pointers included), so that
// padding never decides whether two draws can be merged.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

class Texture;
class Camera;

struct PlaneMaterial
{
    static constexpr int texture_slots = 5;

    // Material flags.
    enum : uint8_t
    {
        flag_marked = 0x01,
        flag_named_reflection = 0x02,
        flag_mirror = 0x04,
        flag_glow_pass = 0x08,
        flag_light_map = 0x10,
    };

    uint32_t diffuse; // device colour words: alpha, red, green, blue from the top
    uint32_t ambient;
    uint32_t specular;
    uint32_t emissive;
    float power;
    uint32_t overlay_color;
    float overlay_alpha; // 0..1; non-zero projects the overlay stage
    uint32_t tint;
    int32_t options; // bits 0..3 specular selector, 8..11 blending, 12..15 vertex colours
    Texture* textures[texture_slots];
    int32_t shading_kind;
    int32_t blend_mode;
    int32_t filter_group;
    int32_t pass;           // 1 opaque, 2 alpha-blended, 3 glow
    uint32_t* effect_slots; // five words, owned; made by the draw code on first use
    int16_t texture_control;
    int16_t alpha_source;
    int16_t lightmap_index;
    uint8_t material_flags;

    // Clears everything and sets the defaults; takes no references.
    void init();
    // Gives back every texture reference and the effect block.
    void release_textures();
    PlaneMaterial& copy(const PlaneMaterial& source);
    bool equals(const PlaneMaterial& other) const;
    bool differs(const PlaneMaterial& other) const { return !equals(other); }

    void set_diffuse(uint32_t colour) { diffuse = colour; }
    // The vertices' own colours are no longer used.
    void set_ambient(uint32_t colour);
    void set_specular(uint32_t colour, float specular_power);
    void set_emissive(uint32_t colour) { emissive = colour; }
    void set_blend(uint32_t colour, float strength);
    void set_color(uint32_t colour) { tint = colour; }
    // References the new texture before releasing the old one.
    void set_texture(int slot, Texture* texture);

    D3DMATERIAL9& to_d3d_material(D3DMATERIAL9& out) const;
    // 0x1000 for reflective materials while the camera reflects.
    uint32_t reflect_flags(const Camera* camera) const;
};
