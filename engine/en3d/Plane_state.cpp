// Plane alpha, restored materials, reflection textures, scene sectors,
// linked planes, cull levels, UV animations and draw feature flags.
#include "en3d/Plane.h"

#include "en/GameSettings.h"
#include "en/services/EffectServices.h"
#include "en3d/Camera.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"
#include "en3d/TextureMgr.h"

#include <cstddef>

namespace {

// Kinds 12, 13, 17 and 18 need the light map flag as well as the glow flag; for the other kinds
// the glow flag alone decides.
bool is_glowing(const PlaneMaterial& m)
{
    constexpr uint8_t both = PlaneMaterial::flag_glow_pass | PlaneMaterial::flag_light_map;
    switch (m.shading_kind) {
    case 12:
    case 13:
    case 17:
    case 18:
        return (m.material_flags & both) == both;
    default:
        return (m.material_flags & PlaneMaterial::flag_glow_pass) != 0;
    }
}

// Copies the result of is_glowing and not the raw bit: a source of kind 12 with the glow flag but
// no light map flag clears the bit in m. The other material flags of m, its colours and its
// textures stay.
void take_draw_words(PlaneMaterial& m, const PlaneMaterial& s)
{
    m.shading_kind = s.shading_kind;
    m.blend_mode = s.blend_mode;
    m.pass = s.pass;
    m.options = s.options;
    if (is_glowing(s)) {
        m.material_flags |= PlaneMaterial::flag_glow_pass;
    } else {
        m.material_flags &= static_cast<uint8_t>(~PlaneMaterial::flag_glow_pass);
    }
}

} // namespace

// Rewrites the materials for blended drawing even when alpha is 255, so going back to the former
// look takes restore_materials with a plane that still has the old values.
Plane* Plane::set_alpha(uint8_t alpha)
{
    // Replaces the top byte alone: 0xFF102030 with alpha 0x80 becomes 0x80102030.
    tint = (tint & 0x00FFFFFF) | (static_cast<uint32_t>(alpha) << 24);
    flags |= flag_tint;
    for (int32_t i = 0; i < material_count; ++i) {
        PlaneMaterial& m = materials[i];
        // These materials keep their blend mode, pass and options, so they do not make the plane
        // count as blended by themselves.
        if (m.shading_kind == 56 || (m.blend_mode >= 0x10000 && m.blend_mode <= 0x1FFFF)) {
            continue;
        }
        // Modes 20 and 21 end up as 21 and the rest as 10, so a second call changes nothing more
        // here.
        m.blend_mode = (m.blend_mode == 20 || m.blend_mode == 21) ? 21 : 10;
        m.pass = 2;
        if (m.shading_kind >= 12 && m.shading_kind <= 18) {
            m.shading_kind = 1;
        }
        m.material_flags &= static_cast<uint8_t>(~PlaneMaterial::flag_glow_pass);
        // Bits 8 to 11 are replaced as one field: 0xF34 becomes 0x134.
        m.options = (m.options & ~0xF00) | 0x100;
    }
    // Has to follow the loop, because the flag is derived from the pass values just set.
    update_alpha_flag();
    for (int level = lod_count; level >= 1; --level) {
        // Levels count from 1 while the array counts from 0; the test against max_lod keeps a
        // larger lod_count from indexing past the levels in use.
        if (level <= max_lod && lod_planes[level - 1]) {
            lod_planes[level - 1]->set_alpha(alpha);
        }
    }
    return this;
}

// Undoes set_alpha by taking the draw settings from s. tint_switch decides the tint flag only when
// s has no materials; otherwise bit 0 of s.flags2 overrides it.
void Plane::restore_materials(const Plane& s, bool tint_switch)
{
    tint |= 0xFF000000;
    flags = static_cast<uint8_t>(tint_switch ? (flags | flag_tint) : (flags & ~flag_tint));
    if (s.material_count > 0) {
        const bool same = s.material_count == material_count;
        for (int32_t i = 0; i < material_count; ++i) {
            // With equal counts the materials pair up by index. Otherwise each one follows the
            // first of s: three materials here and two in s all take s.materials[0].
            take_draw_words(materials[i], s.materials[same ? i : 0]);
        }
        flags =
            static_cast<uint8_t>((s.flags2 & 0x01) ? (flags | flag_tint) : (flags & ~flag_tint));
        flags2 = static_cast<uint8_t>((flags2 & ~0x01) | (s.flags2 & 0x01));
    }
    update_alpha_flag();
    for (int level = lod_count; level >= 1; --level) {
        if (level <= max_lod && lod_planes[level - 1]) {
            // The detail levels are restored from the same s and not from a level of it.
            lod_planes[level - 1]->restore_materials(s, tint_switch);
        }
    }
}

// Looks at the overlay alpha of the materials, which set_alpha does not touch; whether the plane
// is drawn blended is told by opaque instead.
bool Plane::has_alpha() const
{
    for (int32_t i = 0; i < material_count; ++i) {
        if (materials[i].overlay_alpha != 0.0f) {
            return true;
        }
    }
    return false;
}

// One material in pass 2 is enough to make the whole plane not opaque, and a plane without
// materials counts as opaque. Call it after any change of a material's pass.
void Plane::update_alpha_flag()
{
    opaque = 1;
    for (int32_t i = 0; i < material_count; ++i) {
        if (materials[i].pass == 2) {
            opaque = 0;
        }
    }
}

// Picks the slot by shading kind: 1 for kinds 14 to 18, 2 for 49 and 50. Other materials are left
// alone.
void Plane::set_reflection_texture(const char* name)
{
    Texture* t = nullptr;
    for (int32_t i = 0; i < material_count; ++i) {
        PlaneMaterial& m = materials[i];
        int slot = -1;
        if (m.shading_kind >= 14 && m.shading_kind <= 18) {
            slot = 1;
        } else if (m.shading_kind == 49 || m.shading_kind == 50) {
            slot = 2;
        }
        if (slot < 0) {
            continue;
        }
        if (!t) {
            // Loaded at the first material that needs it, then shared by the rest. If the load
            // fails, no slot has been changed yet and the loop ends.
            t = texture_mgr.load(name, TextureMgr::load_cube, 0, 0);
            if (!t) {
                break;
            }
        }
        m.set_texture(slot, t);
    }
    // Balances the load above, after the slots have been given the texture.
    texture_mgr.release(t);
    for (Plane* l : lod_planes) {
        if (l) {
            l->set_reflection_texture(name);
        }
    }
}

// The old textures are released and the count set to zero first, so that the new materials start
// at index 0. The other plane must not be this one, as its materials would be gone before the
// copy.
void Plane::copy_materials(const Plane& other)
{
    for (int32_t i = material_count - 1; i >= 0; --i) {
        materials[i].release_textures();
    }
    material_count = 0;
    add_materials(other.material_count);
    for (int32_t i = 0; i < other.material_count; ++i) {
        materials[i].copy(other.materials[i]);
    }
}

// in_sector guards against a second entry, so repeated calls add the plane once.
Plane* Plane::sector_attach()
{
    if (sector && !in_sector) {
        sector->add_plane(this);
        in_sector = 1;
    }
    return this;
}

Plane* Plane::sector_detach()
{
    if (in_sector) {
        if (sector) {
            sector->remove_plane(this);
        }
        // The sector pointer is kept, so a later sector_attach puts the plane back into the same
        // sector.
        in_sector = 0;
    }
    return this;
}

// The old partner loses its back link before the new one gets its own; in this order, setting the
// same plane again leaves the link intact. The argument must not be null.
void Plane::set_skinned_plane(Plane* plane)
{
    if (skinned_plane_link) {
        skinned_plane_link->link_back = nullptr;
    }
    skinned_plane_link = plane;
    plane->link_back = this;
}

// Uses the same link_back field as set_skinned_plane, so a plane given to both points back to
// whichever caller came last.
void Plane::set_untextured_copy(Plane* plane)
{
    if (untextured_copy_link) {
        untextured_copy_link->link_back = nullptr;
    }
    untextured_copy_link = plane;
    plane->link_back = this;
}

// Only the lowest bit of slot counts, so slot 3 writes levels[1], yet the return value is still 3.
// clear_both leaves the other level at zero.
int Plane::set_cull_level(int slot, int32_t value, bool clear_both)
{
    if (clear_both) {
        levels[0] = levels[1] = 0;
    }
    levels[slot & 1] = value;
    return slot;
}

int Plane::set_part_value(int slot, int32_t value, bool clear_both)
{
    if (clear_both) {
        part_values[0] = part_values[1] = 0;
    }
    part_values[slot & 1] = value;
    return slot;
}

// uv_animation holds 0 before a search, a positive entry once found, and -1 after a failed search.
// Either of the last two stops further searches, and such a call returns 0.
int Plane::set_uv_animation(const char* name, int flag)
{
    if (uv_animation != 0 || material_count == 0) {
        return 0;
    }
    if (!name || !name[0]) {
        return 0;
    }
    const int entry = effect_services().uv_animation_find(name, flag);
    uv_animation = entry > 0 ? entry : -1;
    return entry > 0 ? entry : 0;
}

void Plane::apply_uv_animation(int material) const
{
    // Cleared before the early return, so a material without animation does not inherit the stages
    // of the one drawn before it.
    sys3d.clear_stage_animations();
    if (uv_animation <= 0 || material < 0) {
        return;
    }
    // The curves run from the time the animation was given to the plane.
    sys3d.set_stage_animation_start(static_cast<uint32_t>(uv_animation_phase));
    const int rows = effect_services().uv_animation_row_count(uv_animation);
    for (int r = 0; r < rows; ++r) {
        int m = 0, stage = 0;
        const TexTran* animation = nullptr;
        effect_services().uv_animation_row(uv_animation, r, m, stage, animation);
        // The rows cover all materials of the entry; those for other materials or for stages
        // outside the draw range are passed over.
        if (m == material && stage >= 0 && stage < draw_stage_count) {
            sys3d.set_stage_animation(stage, animation);
        }
    }
}

// Builds the flag word for one draw. The shadow pass wins over shadow receiving, so 0x2000 and
// 0x4000 do not occur together, and a null camera gives neither. A minimum setting of 0 turns its
// effect off.
uint32_t Plane::shading_flags(const Camera* camera) const
{
    uint32_t f = 0;
    if (camera && camera->in_shadow_pass) {
        if (min_setting_a != 0 && game_settings.cfg.effect_a >= min_setting_a) {
            f |= 0x2000;
        }
    } else if (camera && camera->shadow_receiving) {
        if (min_setting_b != 0 && game_settings.cfg.effect_b >= min_setting_b) {
            f |= 0x4000;
        }
    }
    if (flags & 0x04) {
        f |= 0x1;
    }
    if (flags & 0x08) {
        f |= 0x40;
    }
    // Held back in a shadow pass that set 0x2000: flags of 0x14 give 0x81 in a plain draw, but
    // 0x2001 there.
    if ((flags & 0x10) && !(f & 0x2000)) {
        f |= 0x80;
    }
    if (flags & 0x20) {
        f |= 0x200;
    }
    if (flags & 0x40) {
        f |= 0x800;
    }
    if ((flags2 & 0x01) && sys3d.device_mode == 2) {
        f |= 0x10000;
    }
    return f;
}

// Changes the lower three bytes of each vertex colour and keeps the top one: 0x80112233 with
// 0xAABBCC becomes 0x80AABBCC. Formats not listed in the switch are left untouched.
void Plane::set_vertex_colour(uint32_t rgb)
{
    // Byte position of the colour within one vertex, which differs by format.
    uint32_t offset = 0;
    switch (vertex_format) {
    case 1:
    case 2:
    case 5:
        offset = 24;
        break;
    case 4:
        offset = 12;
        break;
    case 8:
        offset = 28;
        break;
    default:
        return;
    }
    const int32_t stride = static_cast<int32_t>(vertex_format_info(vertex_format).stride);
    auto* base = static_cast<uint8_t*>(vertex_array(vertex_format));
    for (int32_t i = 0; base && i < vertex_count; ++i) {
        auto* c = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(i) * stride + offset);
        *c = (*c & 0xFF000000) | (rgb & 0x00FFFFFF);
    }
}

void Plane::set_reflection_mode(int32_t mode)
{
    reflection_mode = mode;
    // Mode 1 runs the setup and a first step at once, and does so again on each call; other modes
    // are just stored.
    if (mode == 1) {
        reflection_setup();
        reflection_step();
    }
}
