// The reader of skinned plane data of versions 500 and 501 (501 adds a
// vertex colour to every vertex), at once or in time slices over a step
// state that the caller keeps, and the strip store it fills. The data is
// untrusted: counts are checked against the bytes left before anything is
// allocated from them; vertex, bone and table numbers against what the data
// holds; nothing is read past the memory file. Model faults that cannot be
// honoured are reported and the entry is skipped: a broken model must not
// end the game.
#include "en3d/Plane.h"

#include "d3dx9/D3DX9TexLoad.h"
#include "en/GameSys.h"
#include "en3d/PlaneReader.h"
#include "en3d/Skin.h"
#include "en3d/Sys3D.h"
#include "en3d/TextureMgr.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "ilib/Mem.h"
#include "win32/Clock.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A plane counts its frames in a byte.
constexpr int32_t max_frames = 255;

using Reader = PlaneReader;

// 4 floats alpha, red, green, blue.
bool read_colour4(Reader& r, uint32_t& out)
{
    float c[4];
    if (!r.take(c, sizeof c)) {
        return false;
    }
    out = colour_byte(c[0]) << 24 | colour_byte(c[1]) << 16 | colour_byte(c[2]) << 8 |
          colour_byte(c[3]);
    return true;
}

void cut_extension(char* name)
{
    if (char* dot = std::strrchr(name, '.')) {
        *dot = 0;
    }
}

// The reader's tables as the sections see them: the resolved texture of each
// entry (none past the table), the model's name for the error boxes, and
// the asynchronous switch of the default reflection's load.
struct Tables
{
    const PlaneSkinnedReadState& state;
    const char* model;
    int env_async;
    int32_t size() const { return state.textures ? state.texture_count : 0; }
    Texture* at(int32_t i) const { return i >= 0 && i < size() ? state.textures[i] : nullptr; }
};

Texture* load_named(const char* name, int kind, int async_textures = 0)
{
    return texture_mgr.load(name, kind, async_textures, 0);
}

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
    if (t == 1 || (m.textures[0] && m.textures[0]->alpha_bits() == 1)) {
        m.pass = 1;
        m.blend_mode = 1;
    } else {
        m.options |= 0x100;
        m.pass = 2;
        m.blend_mode = 10;
    }
}

void section_specular(PlaneMaterial& m, int32_t t, uint8_t mask)
{
    if (t != -1) {
        m.power = 50.0f;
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
        m.options = (m.options & ~0xF) | 2;
    }
}

void section_light_map(PlaneMaterial& m, int16_t l, int16_t r, const char* name,
                       const Tables& tables)
{
    if (l >= 0) {
        m.material_flags |= 0x01;
    }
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
    char cut[21] = {};
    std::memcpy(cut, name, 20);
    cut_extension(cut);
    Texture* t = cut[0] ? load_named(cut, 1) : nullptr;
    if (!t) {
        return;
    }
    const int k = m.shading_kind;
    if (k == 9 || k == 48 || k == 50) {
        m.shading_kind = 50;
        m.set_texture(2, t);
    } else if (k == 20) {
        m.shading_kind = 16;
        m.set_texture(4, tables.at(m.lightmap_index));
        m.set_texture(1, t);
    } else {
        m.shading_kind = 14;
        m.set_texture(1, t);
    }
    texture_mgr.release(t);
}

void section_mirror(Plane& p, PlaneMaterial& m, int16_t f)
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
        m.set_texture(2, m.textures[0]);
    }
    m.tint = 0xFFFFFFFF;
    p.flags |= Plane::flag_tint;
}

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
            name[Texture::name_size] = 0;
            if (Texture* lm = load_named(name, 1)) {
                p.flags |= Plane::flag_tint;
                p.flags2 |= 0x02;
                m.material_flags |= 0x10;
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
    if (!sys3d.specular_maps_on || (!converted && p.vertex_format == 5)) {
        return;
    }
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
    if (!converted) {
        converted = true;
        p.convert_format(5, skin);
        if (p.vertex_format == 5 && sys3d.specular_maps_on) {
            p.flags |= Plane::flag_bump;
        }
    }
}

// The sections after the texture table; an unknown id (or the end of the
// data) ends them. False on an entry cut short.
bool read_sections(Reader& r, Plane& p, Skin* skin, const Tables& tables, int32_t first,
                   int32_t m_count)
{
    bool converted = false;
    for (;;) {
        int32_t id = 0;
        if (!r.int32(id)) {
            return true;
        }
        if (id < 1 || id > 8 || id == 4) {
            return true;
        }
        for (int32_t i = 0; i < m_count; ++i) {
            PlaneMaterial& m = p.materials[first + i];
            int32_t a = 0, b = 0;
            int16_t h = 0, z = 0;
            switch (id) {
            case 1:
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
                section_specular(m, a, mask);
                break;
            }
            case 3: {
                int16_t l = 0, rr = 0;
                char name[20] = {};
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
                section_mirror(p, m, h);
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
                if (a != -1 && h) {
                    m.blend_mode = z ? 12 : 11;
                }
                break;
            }
        }
    }
}

} // namespace

int32_t Plane::reserve_strip(int32_t n, int32_t k)
{
    if (shares_source) {
        unshare();
    }
    has_strips = 1;
    if (!strip_lengths) {
        strip_lengths =
            static_cast<uint16_t*>(MEM_GET_CLEAR(static_cast<uint32_t>(material_capacity * 2 + 2)));
    }
    auto occupied = [](int32_t len) { return len ? len + 2 : 0; };
    int32_t start = 0;
    for (int32_t i = 0; i < n; ++i) {
        start += occupied(strip_lengths[i]);
    }
    const int32_t old_len = strip_lengths[n];
    const int32_t at = start + occupied(old_len);
    const int32_t grow = occupied(old_len + k) - occupied(old_len);
    strip_lengths[n] = static_cast<uint16_t>(old_len + k);
    strip_info = static_cast<uint16_t>(strip_info + k);
    const int32_t needed = strip_index_count + grow;
    if (needed > strip_index_capacity) {
        strip_index_capacity = needed + 256;
        strip_indices = mem_resize(strip_indices, strip_index_capacity);
    }
    if (at < strip_index_count) {
        std::memmove(strip_indices + at + grow, strip_indices + at,
                     static_cast<size_t>(strip_index_count - at) * 2);
    }
    strip_index_count = needed;
    return at;
}

Plane* Plane::clear_strips(bool free)
{
    strip_info = 0;
    strip_index_count = 0;
    if (free) {
        if (strip_lengths) {
            MEM_DEL(strip_lengths);
            strip_lengths = nullptr;
        }
        if (strip_indices) {
            MEM_DEL(strip_indices);
            strip_indices = nullptr;
        }
        strip_index_capacity = 0;
    }
    has_strips = 0;
    use_strips = 0;
    return this;
}

Plane* Plane::set_use_strips(bool on)
{
    if (int8_t(on) == use_strips) {
        return this;
    }
    if (on && !has_strips) {
        return nullptr;
    }
    use_strips = on;
    invalidate(4);
    return this;
}

namespace {

using State = PlaneSkinnedReadState;

// The one skinned reader of versions 500 and 501, in phases. The one-shot
// read runs it untimed; the stepwise read gives up its slice at the check
// points before each material's head, strip and vertices and before the
// texture table once 5 ms have passed since the call began.
class SkinnedPhases
{
public:
    SkinnedPhases(Plane& p, Filemem& f, Skin* skin, State& s, int with_colours, int env_async,
                  bool timed)
        : p(p), file(f), r(f), skin(skin), s(s), with_colours(with_colours), env_async(env_async),
          timed(timed), start(timed ? Plane::read_clock() : 0)
    {}

    int run()
    {
        for (;;) {
            if (s.phase == State::phase_material_head && s.current_material >= s.material_count) {
                after_materials();
                s.phase = State::phase_textures;
            }
            const Step* step = nullptr;
            for (const Step& k : steps) {
                if (k.phase == s.phase) {
                    step = &k;
                }
            }
            if (!step) {
                return s.result;
            }
            if (step->check_point && slice_over()) {
                return -1;
            }
            if (!(this->*step->work)()) {
                return done(0);
            }
            if (step->next == State::phase_done) {
                return done(1);
            }
            s.phase = step->next;
        }
    }

private:
    bool slice_over()
    {
        if (!timed || Plane::read_clock() - start < 5) {
            return false;
        }
        s.resume_position = file.tell();
        return true;
    }
    int done(int result)
    {
        s.result = static_cast<uint8_t>(result);
        s.phase = State::phase_done;
        s.resume_position = file.tell();
        return result;
    }

    bool head()
    {
        if (!r.count(s.material_count, 76) || !r.count(s.texture_count, 24) ||
            !r.int32(s.reserved) || !r.take(s.bounds, sizeof s.bounds) ||
            int64_t(p.material_count) + s.material_count > plane_max_count) {
            s.material_count = s.texture_count = 0;
            return false;
        }
        skin->set_bounds(D3DVECTOR{s.bounds[0], s.bounds[1], s.bounds[2]}, s.bounds[3] / 2.0f);
        if (s.material_count > 0) {
            s.texture_indices = static_cast<int32_t*>(
                MEM_GET_CLEAR(static_cast<uint32_t>(s.material_count) * sizeof(int32_t)));
        }
        s.first_material = p.add_materials(s.material_count);
        s.current_material = 0;
        return true;
    }

    int64_t vertex_bytes() const { return with_colours ? 28 : 16; }

    bool material_head()
    {
        PlaneMaterial& mat = p.materials[s.first_material + s.current_material];
        int32_t len = 0, nv = 0, tex = 0;
        uint32_t ambient = 0, diffuse = 0, specular = 0, fourth = 0;
        if (!r.int32(len) || !r.int32(nv) || len < 0 || nv < 0 || !read_colour4(r, ambient) ||
            !read_colour4(r, diffuse) || !read_colour4(r, specular) || !read_colour4(r, fourth) ||
            !r.int32(tex)) {
            return false;
        }
        const int64_t strip_n = len > 0 ? int64_t(len) + 2 : 0;
        if (strip_n * 2 + nv * vertex_bytes() > r.left() ||
            int64_t(p.vertex_count) + nv > plane_max_count ||
            int64_t(p.strip_info) + len > plane_max_count ||
            int64_t(p.primitive_count) + len > plane_max_count) {
            return false;
        }
        mat.init();
        mat.set_ambient(ambient);
        mat.set_diffuse(diffuse);
        mat.set_specular(specular, 32.0f);
        s.texture_indices[s.current_material] = tex;
        s.strip_index_count = static_cast<int32_t>(strip_n);
        s.vertex_count = nv;
        s.first_vertex = p.add_vertices(nv, 0);
        s.first_skin_vertex = skin->add_vertices(nv);
        return true;
    }

    bool strip()
    {
        const int32_t strip_n = s.strip_index_count;
        if (strip_n == 0) {
            return true;
        }
        std::vector<uint16_t> idx(static_cast<size_t>(strip_n));
        if (!r.take(idx.data(), int64_t(strip_n) * 2)) {
            return false;
        }
        for (uint16_t& i : idx) {
            if (i >= s.vertex_count) {
                return false;
            }
            i = static_cast<uint16_t>(i + s.first_vertex);
        }
        const int32_t mat = s.first_material + s.current_material;
        s.strip_position = p.reserve_strip(mat, strip_n - 2);
        std::memcpy(p.strip_indices + s.strip_position, idx.data(), idx.size() * 2);
        auto counts = [&](int32_t k) {
            return idx[k - 2] != idx[k - 1] && idx[k - 1] != idx[k] && idx[k - 2] != idx[k];
        };
        int32_t n = 0;
        for (int32_t k = 2; k < strip_n; ++k) {
            n += counts(k);
        }
        int32_t t = p.add_triangles(n, 0);
        for (int32_t k = 2; k < strip_n; ++k) {
            if (!counts(k)) {
                continue;
            }
            const bool odd = (k - 2) & 1;
            p.set_triangle(t++, static_cast<uint16_t>(mat), idx[odd ? k - 1 : k - 2],
                           idx[odd ? k - 2 : k - 1], idx[k]);
        }
        return true;
    }

    bool material_vertices()
    {
        PlaneMaterial& mat = p.materials[s.first_material + s.current_material];
        const bool hardware = p.vertex_format == 7;
        float first_rgb[3] = {};
        bool marked = false;
        for (int32_t i = 0; i < s.vertex_count; ++i) {
            float uv[2], rgb[3] = {};
            int32_t e = 0, k = 0;
            if (!r.take(uv, sizeof uv) || (with_colours && !r.take(rgb, sizeof rgb)) ||
                !r.int32(e) || !r.int32(k) || e < 0 || k < 0 ||
                int64_t(e) * 4 + int64_t(k) * 32 > r.left() || !r.skip(int64_t(e) * 4)) {
                return false;
            }
            uint32_t colour = plane_default_vertex_colour;
            if (with_colours) {
                colour = 0xFF000000u | colour_byte(rgb[0]) << 16 | colour_byte(rgb[1]) << 8 |
                         colour_byte(rgb[2]);
                if (i == 0) {
                    std::memcpy(first_rgb, rgb, sizeof rgb);
                } else if (!marked) {
                    const bool same =
                        first_rgb[0] == rgb[0] && first_rgb[1] == rgb[1] && first_rgb[2] == rgb[2];
                    marked = !same || rgb[0] != 1.0f || rgb[1] != 1.0f || rgb[2] != 1.0f;
                }
            }
            const int32_t sv = s.first_skin_vertex + i;
            for (int32_t b = 0; b < k; ++b) {
                int32_t bone = 0;
                float w[7];
                if (!r.int32(bone) || !r.take(w, sizeof w) || bone < 0 || bone >= s.frame_count) {
                    return false;
                }
                if (hardware || b < 2) {
                    skin->add_bone(sv, bone, D3DVECTOR{w[1], w[2], w[3]},
                                   D3DVECTOR{w[4], w[5], w[6]}, w[0]);
                }
            }
            skin->normalize_vertex(sv);
            const int32_t vi = s.first_vertex + i;
            if (hardware) {
                fill_skinned_vertex7(p, skin, vi, sv, s.frame_count, uv[0], uv[1], colour);
            } else {
                PlaneVertex1& d = static_cast<PlaneVertex1*>(p.vertex_array(1))[vi];
                d.u = uv[0];
                d.v = uv[1];
                d.color = colour;
            }
        }
        if (with_colours && marked) {
            mat.options |= 1 << 12;
        } else if (with_colours) {
            mat.set_ambient(plane_default_vertex_colour);
        }
        game_sys.refresh();
        ++s.current_material;
        return true;
    }

    bool sections()
    {
        const Tables tables{s, file.path, env_async};
        if (!read_sections(r, p, skin, tables, s.first_material, s.material_count)) {
            return false;
        }
        game_sys.refresh();
        p.invalidate(0xFFFFFFFF);
        p.sort_by_material(true);
        return true;
    }

    void after_materials()
    {
        if (p.vertex_format != 7) {
            skin->deform(&p);
        }
        p.set_use_strips(true);
    }

    bool textures()
    {
        if (s.texture_count > 0 && !s.textures) {
            s.textures = static_cast<Texture**>(
                MEM_GET_CLEAR(static_cast<uint32_t>(s.texture_count) * sizeof(Texture*)));
        }
        for (int32_t e = 0; e < s.texture_count; ++e) {
            s.current_texture = e;
            if (!read_texture_entry(r, s.async_textures, s.textures[e], s.texture_name,
                                    &s.embedded_size)) {
                return false;
            }
            if (Texture* t = s.textures[e]) {
                for (int32_t m = 0; m < s.material_count; ++m) {
                    if (s.texture_indices[m] == e) {
                        p.materials[s.first_material + m].set_texture(0, t);
                    }
                }
            }
            game_sys.refresh();
        }
        return true;
    }

    struct Step
    {
        uint8_t phase;
        bool (SkinnedPhases::*work)();
        uint8_t next;
        bool check_point;
    };
    static constexpr Step steps[] = {
        {State::phase_start, &SkinnedPhases::head, State::phase_material_head, false},
        {State::phase_material_head, &SkinnedPhases::material_head, State::phase_material_strip,
         true},
        {State::phase_material_strip, &SkinnedPhases::strip, State::phase_material_vertices, true},
        {State::phase_material_vertices, &SkinnedPhases::material_vertices,
         State::phase_material_head, true},
        {State::phase_textures, &SkinnedPhases::textures, State::phase_sections, true},
        {State::phase_sections, &SkinnedPhases::sections, State::phase_done, false},
    };

    Plane& p;
    Filemem& file;
    Reader r;
    Skin* skin;
    State& s;
    const int with_colours;
    const int env_async;
    const bool timed;
    const uint32_t start;
};

// Frame count, vertex format, skin and frame mode of a skinned plane;
// false without a skin to fill or when the frame count cannot be held.
bool set_up_skinned(Plane& p, Skin* skin, int32_t frames, int skinning)
{
    if (!skin || frames < 0 || frames > max_frames) {
        p.init(0, 0, 0, 1);
        p.convert_format(1);
        return false;
    }
    p.init(0, 0, 0, frames);
    const bool hardware = skinning && sys3d.hw_skinning && frames <= sys3d.max_bones && frames > 0;
    p.convert_format(hardware ? 7 : 1);
    skin->clear();
    p.frame_mode = 4;
    return true;
}

// A refused read leaves the plane and its skin empty: no corner names a
// vertex that was never read.
int refused(Plane& p, Skin* skin)
{
    p.clear();
    if (skin) {
        skin->clear();
    }
    return 0;
}

} // namespace

uint32_t (*Plane::read_clock)() = plat::get_tick_count;

int Plane::read_skinned(Filemem& file, Skin* skin, int skinning, int async_textures)
{
    Reader r(file);
    int32_t version = -1, frames = 0;
    if (!r.int32(version) || !r.int32(frames)) {
        frames = -1;
    }
    if (!set_up_skinned(*this, skin, frames, skinning)) {
        return 0;
    }
    int result = 0;
    switch (version) {
    case 0:
        result = read_skinned_v0(file, skin, async_textures);
        break;
    case 50:
        result = read_skinned_v50(file, skin, async_textures);
        break;
    case 100:
        result = read_skinned_v100(file, skin, async_textures);
        break;
    case 500:
    case 501:
        result = read_skinned_data(file, skin, async_textures, version == 501, frames);
        break;
    default:
        break;
    }
    return result ? result : refused(*this, skin);
}

int Plane::read_skinned_data(Filemem& file, Skin* skin, int async_textures, int with_colours,
                             int32_t frames)
{
    State s;
    clear_skinned_read_state(s);
    s.async_textures = static_cast<uint8_t>(async_textures);
    s.frame_count = frames;
    const int result = SkinnedPhases(*this, file, skin, s, with_colours, 0, false).run();
    free_skinned_read_buffers(s);
    return result;
}

PlaneSkinnedReadState& Plane::clear_skinned_read_state(PlaneSkinnedReadState& state)
{
    std::memset(&state, 0, sizeof state);
    return state;
}

void Plane::free_skinned_read_buffers(PlaneSkinnedReadState& state)
{
    if (state.textures) {
        for (int32_t i = 0; i < state.texture_count; ++i) {
            texture_mgr.release(state.textures[i]);
        }
        MEM_DEL(state.textures);
        state.textures = nullptr;
    }
    if (state.texture_indices) {
        MEM_DEL(state.texture_indices);
        state.texture_indices = nullptr;
    }
}

int Plane::reset_skinned_read_state(PlaneSkinnedReadState& state)
{
    free_skinned_read_buffers(state);
    clear_skinned_read_state(state);
    return 0;
}

int Plane::read_skinned_step(Filemem& file, Skin* skin, PlaneSkinnedReadState& state, int skinning,
                             int async_textures)
{
    if (state.phase == State::phase_start) {
        state.skinning = static_cast<uint8_t>(skinning);
        state.async_textures = static_cast<uint8_t>(async_textures);
        Reader r(file);
        int32_t version = -1, frames = 0;
        if (!r.int32(version) || !r.int32(frames)) {
            frames = -1;
        }
        state.version = version;
        state.frame_count = frames;
        int result = 0;
        if (set_up_skinned(*this, skin, frames, skinning)) {
            switch (version) {
            case 500:
            case 501:
                return read_skinned_data_step(file, skin, state, version == 501);
            case 0:
                result = read_skinned_v0(file, skin, async_textures);
                break;
            case 50:
                result = read_skinned_v50(file, skin, async_textures);
                break;
            case 100:
                result = read_skinned_v100(file, skin, async_textures);
                break;
            default:
                break;
            }
        }
        state.result = static_cast<uint8_t>(result);
        state.phase = State::phase_done;
        state.resume_position = file.tell();
        return result ? result : refused(*this, skin);
    }
    return read_skinned_data_step(file, skin, state, state.version == 501);
}

int Plane::read_skinned_data_step(Filemem& file, Skin* skin, PlaneSkinnedReadState& state,
                                  int with_colours)
{
    const int result =
        SkinnedPhases(*this, file, skin, state, with_colours, state.async_textures, true).run();
    return result ? result : refused(*this, skin);
}
