// The sections after a plane record's texture table: per tag a body per
// material that changes its shading, blending and textures. Model faults
// that cannot be honoured are reported and the entry is skipped: a broken
// model must not end the game.
#include "en3d/Plane.h"

#include "en3d/PlaneReader.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "ilib/ErrorHandler.h"

#include <cstring>

namespace {

using Reader = PlaneReader;
using Tables = PlaneSectionTables;

// Turns the tagged sections of a plane record into material settings. The loop in
// read_plane_sections takes a tag, reads one fixed-size body per material and hands most of them
// to a helper that sets shading kind, blend mode, flags and texture slots. The helpers work
// together through the material: each looks at the shading kind or blend mode left by sections
// before it, so the order of sections in the data changes the outcome. Texture numbers are looked
// up through PlaneSectionTables::at, while a few textures are loaded by name.
void cut_extension(char* name)
{
    if (char* dot = std::strrchr(name, '.')) {
        *dot = 0;
    }
}

// Each caller gives a texture it gets here back with texture_mgr.release once it has been put in a
// material slot.
Texture* load_named(const char* name, int kind, int async_textures = 0)
{
    return texture_mgr.load(name, kind, async_textures, 0);
}

// Kinds 12, 13, 17 and 18 are those section_maps picks when it finds an "_L" texture; they need
// both bit 0x10 from there and bit 0x08. For other kinds 0x08 is enough.
bool is_glowing(const PlaneMaterial& m)
{
    const int k = m.shading_kind;
    if (k == 12 || k == 13 || k == 17 || k == 18) {
        return (m.material_flags & 0x18) == 0x18;
    }
    return (m.material_flags & 0x08) != 0;
}

void section_transparency(PlaneMaterial& m, int32_t t)
{
    m.alpha_source = static_cast<int16_t>(t);
    if (t == -1) {
        return;
    }
    m.shading_kind = 0x20000;
    // One-bit alpha goes to pass 1 with blend mode 1; anything else goes to pass 2 with mode 10,
    // which section_specular later turns into 31.
    if (t == 1 || (m.textures[0] && m.textures[0]->alpha_bits() == 1)) {
        m.pass = 1;
        m.blend_mode = 1;
    } else {
        m.options |= 0x100;
        m.pass = 2;
        m.blend_mode = 10;
    }
}

// The value t is only compared with -1. Blend modes other than 0 and 10 stay as they are, so a
// material given mode 1 by section_transparency keeps it. The mask byte works even when t is -1.
void section_specular(PlaneMaterial& m, int32_t t, uint8_t mask, bool static_plane)
{
    if (t != -1) {
        m.power = static_plane ? 32.0f : 50.0f;
        if (static_plane) {
            m.specular |= 0x00FFFFFF;
        }
        m.shading_kind = 19;
        m.set_texture(1, m.textures[0]);
        m.set_texture(2, m.textures[0]);
        if (m.blend_mode == 0) {
            m.blend_mode = 30;
        } else if (m.blend_mode == 10) {
            m.blend_mode = 31;
        }
    }
    if (mask) {
        // Replaces the low four option bits and keeps the rest: 0x105 becomes 0x102.
        m.options = (m.options & ~0xF) | 2;
    }
}

void section_light_map(PlaneMaterial& m, int16_t l, int16_t r, const char* name,
                       const Tables& tables)
{
    if (l >= 0) {
        m.material_flags |= 0x01;
    }
    // The stored number counts from 1: 3 means table entry 2. Zero sets flag 0x01 above but gives
    // no light map.
    if (l < 1 || l > tables.size()) {
        m.lightmap_index = -1;
    } else {
        m.shading_kind = 20;
        m.set_texture(1, tables.at(l - 1));
        m.lightmap_index = static_cast<int16_t>(l - 1);
    }
    m.material_flags = static_cast<uint8_t>((m.material_flags & ~0x02) | ((r & 1) ? 0x02 : 0));
    if (!(r & 1) || !sys3d.reflections_on) {
        return;
    }
    // The stored name may fill all 20 bytes without a terminator; the 21st byte keeps the string
    // ended.
    char cut[21] = {};
    std::memcpy(cut, name, 20);
    cut_extension(cut);
    Texture* t = cut[0] ? load_named(cut, 1, tables.second_async) : nullptr;
    if (!t) {
        return;
    }
    const int k = m.shading_kind;
    if (k == 9 || k == 48 || k == 50) {
        m.shading_kind = 50;
        m.set_texture(2, t);
    } else if (k == 20) {
        // Slot 1 held the light map and now takes the reflection texture, so the light map moves
        // to slot 4.
        m.shading_kind = 16;
        m.set_texture(4, tables.at(m.lightmap_index));
        m.set_texture(1, t);
    } else {
        m.shading_kind = 14;
        m.set_texture(1, t);
    }
    texture_mgr.release(t);
}

// Kind 14 already has its reflection textures and only becomes 15; other kinds lose slot 1 to the
// diffuse texture. Flag 0x04 is read again by section_maps, which adds 0x08 only if this section
// came first.
void section_mirror(Plane& p, PlaneMaterial& m, int16_t f, bool static_plane)
{
    m.material_flags = static_cast<uint8_t>((m.material_flags & ~0x04) | ((f & 1) ? 0x04 : 0));
    if (!(f & 1)) {
        return;
    }
    if (m.shading_kind == 14) {
        m.shading_kind = 15;
    } else {
        m.shading_kind = 38;
        m.set_texture(1, m.textures[0]);
        if (!static_plane) {
            m.set_texture(2, m.textures[0]);
        }
    }
    m.tint = 0xFFFFFFFF;
    p.flags |= Plane::flag_tint;
}

// Modes other than 20 and 0 are kept, so a second call changes nothing: 21 and 10 both fail the
// test.
void alpha_blend_variant(PlaneMaterial& m)
{
    if (m.blend_mode == 20 || m.blend_mode == 0) {
        m.blend_mode = m.blend_mode == 20 ? 21 : 10;
        m.options |= 0x100;
        m.pass = 2;
    }
}

// Section 6: reflection and specular maps; a, sc, sf, sm, cc, rf, rm, rt.
void section_maps(Plane& p, Skin* skin, PlaneMaterial& m, const int32_t v[8], const Tables& tables,
                  bool& converted)
{
    const int32_t a = v[0], sc = v[1], sf = v[2], cc = v[4], rf = v[5], rt = v[7];
    int32_t sm = v[3], rm = v[6];
    if (sc == -1) {
        // Once a specular entry has converted the plane to format 5, later entries without a
        // specular map are passed over; those before it keep what they were given.
        if (p.vertex_format == 5) {
            return;
        }
        if (rf) {
            if (!sys3d.reflections_on) {
                return;
            }
            if (rt == -1) {
                if (Texture* env = load_named("env-reflection", 2)) {
                    m.set_texture(1, env);
                    texture_mgr.release(env);
                } else {
                    error_handler.error_box("Default reflection texture %s not found",
                                            "env-reflection");
                }
            } else {
                m.set_texture(1, tables.at(rt));
            }
            if (rm == -1) {
                error_handler.error_box("No reflection map assigned!");
                return;
            }
            Texture* mask = tables.at(rm);
            m.set_texture(2, mask);
            if (!mask) {
                error_handler.error_box("Reflection mask texture not found (diffuse:%s)(model:%s)",
                                        m.textures[0] ? m.textures[0]->name : "", tables.model);
            }
            // The reflection and its mask occupy slots 1 and 2, so a light-mapped material has its
            // light map put in slot 4. Kind 38 becomes 15 to keep the mirror setting, and 15
            // stays.
            const int k = m.shading_kind;
            if (k == 20 || k == 16) {
                m.shading_kind = 16;
                m.set_texture(4, tables.at(m.lightmap_index));
            } else if (k == 38) {
                m.shading_kind = 15;
            } else if (k != 15) {
                m.shading_kind = 14;
            }
        }
        if (m.textures[0]) {
            // At most 64 characters.
            char name[Texture::name_size + 3] = {};
            std::memcpy(name, m.textures[0]->name, std::strlen(m.textures[0]->name));
            std::strcat(name, "_L");
            // A name of name_size - 1 characters keeps the underscore and loses the L.
            name[Texture::name_size] = 0;
            if (Texture* lm = load_named(name, 1)) {
                p.flags |= Plane::flag_tint;
                p.flags2 |= 0x02;
                m.material_flags |= 0x10;
                // The "_L" texture goes after the slots these kinds use: slot 3 after reflection
                // and mask, slot 2 after a light map, otherwise slot 1. A missing one is not
                // reported.
                const int k = m.shading_kind;
                if (k == 14 || k == 15 || k == 16) {
                    m.shading_kind = k == 16 ? 18 : 17;
                    m.set_texture(3, lm);
                } else if (k == 20) {
                    m.shading_kind = 13;
                    m.set_texture(2, lm);
                } else {
                    m.shading_kind = 12;
                    m.set_texture(1, lm);
                }
                if (m.material_flags & 0x04) {
                    m.material_flags |= 0x08;
                    p.flags |= Plane::flag_tint;
                    p.flags2 |= 0x01;
                }
                texture_mgr.release(lm);
            }
        }
        if (a) {
            alpha_blend_variant(m);
        }
        return;
    }
    // A plane already in format 5 before these sections is left alone, but converted lets further
    // entries through after the first one here has changed the format.
    if (!sys3d.specular_maps_on || (!converted && p.vertex_format == 5)) {
        return;
    }
    // With rf set the specular map is also the reflection mask, whatever rm said; sf does the same
    // for sm.
    if (rf) {
        rm = sc;
    }
    if (sf) {
        sm = sc;
        if (cc == -1) {
            m.specular = 0xFFEEEEEE;
            m.tint = 0xFFEEEEEE;
            p.flags |= Plane::flag_tint;
        } else if (cc != 0) {
            error_handler.error_box("not support specular color standalone texture");
            return;
        }
    }
    if (sm != -1 && sm != sc) {
        error_handler.error_box("not support specular mask standalone texture");
        return;
    }
    m.set_texture(1, tables.at(sc));
    m.blend_mode = 20;
    // Kind 47 is the start without a mask, 48 with one, and a reflection raises either to 50. With
    // sc 2, rf 1, sf 0, sm -1 and rt -1, rm becomes 2, the kind starts at 47 and ends at 50 if the
    // default texture loads.
    m.shading_kind = sm == -1 ? 47 : 48;
    if (rm != -1) {
        if (rt == -1) {
            Texture* env = load_named("env-reflection", 2, tables.env_async);
            if (!env) {
                m.shading_kind = 47;
                return;
            }
            m.set_texture(2, env);
            texture_mgr.release(env);
        } else {
            m.set_texture(2, tables.at(rt));
        }
        m.shading_kind = 50;
    } else if (sm == -1) {
        return;
    }
    if (a) {
        alpha_blend_variant(m);
    }
    // The conversion covers the whole plane, so it is tried once for all sections. The returns
    // above leave the vertex format unchanged.
    if (!converted) {
        converted = true;
        p.convert_format(5, skin);
        if (p.vertex_format == 5 && sys3d.specular_maps_on) {
            p.flags |= Plane::flag_bump;
        }
    }
}

void flat_normals(Plane& p)
{
    auto* v = static_cast<PlaneVertex1*>(p.vertex_array(1));
    for (int32_t i = 0; v && i < p.vertex_count; ++i) {
        v[i].normal = D3DVECTOR{0.0f, 0.0f, 1.0f};
    }
}

} // namespace

// Gives null for a negative number, one past the table or a missing table, so callers can pass
// numbers straight from the data.
Texture* PlaneSectionTables::at(int32_t i) const
{
    return textures && i >= 0 && i < count ? textures[i] : nullptr;
}

// Bodies carry no length, so each must be read in full even when its values change nothing;
// otherwise the next tag would be read from the wrong place. False means a body was cut short or a
// static plane had no end tag. The range from first over m_count must lie within the plane's
// materials.
bool read_plane_sections(PlaneReader& r, Plane& p, Skin* skin, const PlaneSectionTables& tables,
                         int32_t first, int32_t m_count)
{
    const bool is_static = tables.static_plane;
    // Skinned planes number the second texture 3 and end at 4.
    const int32_t second_texture = is_static ? 4 : 3;
    bool converted = false;
    for (;;) {
        int32_t id = 0;
        if (!r.int32(id)) {
            return !is_static; // a static plane must end its sections
        }
        // Any number outside 1 to 8 ends the sections, as does 4 on a skinned plane.
        if (id < 1 || id > 8 || (!is_static && id == 4)) {
            return true;
        }
        // On a static plane tag 3 has one value for the whole plane, not one per material. It must
        // be handled before 4 is renumbered to 3 below, or the two would be confused.
        if (is_static && id == 3) {
            int32_t f = 0;
            if (!r.int32(f)) {
                return false;
            }
            if (f && p.vertex_count > 0) {
                flat_normals(p);
            }
            continue;
        }
        if (id == second_texture) {
            id = 3;
        }
        for (int32_t i = 0; i < m_count; ++i) {
            PlaneMaterial& m = p.materials[first + i];
            int32_t a = 0, b = 0;
            int16_t h = 0, z = 0;
            switch (id) {
            case 1:
                // The second value is read only to move past it.
                if (!r.int32(a) || !r.int32(b)) {
                    return false;
                }
                section_transparency(m, a);
                break;
            case 2: {
                uint8_t mask = 0;
                if (!r.int32(a) || !r.int32(b) || !r.take(&mask, 1)) {
                    return false;
                }
                section_specular(m, a, mask, is_static);
                break;
            }
            case 3: {
                int16_t l = 0, rr = 0;
                char name[20] = {};
                // The name is present only when bit 0 of rr is set, the same bit that
                // section_light_map tests.
                if (!r.int16(l) || !r.int16(rr) || ((rr & 1) && !r.take(name, 20))) {
                    return false;
                }
                section_light_map(m, l, rr, name, tables);
                break;
            }
            case 5:
                if (!r.int16(h)) {
                    return false;
                }
                section_mirror(p, m, h, is_static);
                break;
            case 6: {
                int32_t v[8];
                if (!r.take(v, sizeof v)) {
                    return false;
                }
                section_maps(p, skin, m, v, tables, converted);
                break;
            }
            case 7:
                if (!r.int32(a) || !r.int16(h)) {
                    return false;
                }
                if (a && h) {
                    m.shading_kind = 56;
                    m.blend_mode = 43;
                    m.pass = 3;
                    m.material_flags |= 0x08;
                    p.flags |= Plane::flag_tint;
                    p.flags2 |= 0x01;
                    // Goes over all materials of the plane, including those outside this record's
                    // range, and makes the tint's top byte 255 on each glowing one.
                    for (int32_t j = 0; j < p.material_count; ++j) {
                        if (is_glowing(p.materials[j])) {
                            p.materials[j].tint |= 0xFF000000u;
                        }
                    }
                }
                break;
            case 8:
                if (!r.int32(a) || !r.int16(h) || !r.int16(z)) {
                    return false;
                }
                // Replaces whatever blend mode earlier sections chose; z only picks between 12 and
                // 11.
                if (a != -1 && h) {
                    m.blend_mode = z ? 12 : 11;
                }
                break;
            }
        }
    }
}
