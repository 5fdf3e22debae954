// The reader of static plane data of versions 500 and 501 (501 adds a
// vertex colour to the base vertices), at once or in time slices over a step
// state that the caller keeps. After the materials and the texture table
// come up to four detail levels (further planes of the same materials) and
// the sections. The data is untrusted: counts are checked against the bytes
// left before anything is allocated from them, strip indices against the
// material's vertices; nothing is read past the memory file, and a refused
// read leaves the plane empty.
#include "en3d/Plane.h"

#include "en/GameSys.h"
#include "en3d/PlaneReader.h"
#include "en3d/TextureMgr.h"
#include "ilib/Filemem.h"
#include "ilib/Mem.h"

#include <cstring>

namespace {

using State = PlaneReadState;
using Reader = PlaneReader;

// The bytes a material record needs at least: n, V, five colour blocks and
// the texture number; a detail level's record: n and V.
constexpr int64_t material_head_bytes = 4 + 4 + 5 * 16 + 4;
constexpr int64_t level_head_bytes = 8;
// What the one-shot reader gives every material.
constexpr uint32_t one_shot_specular = 0xC8C8C8C8;

struct Vertex32
{
    float normal[3];
    float position[3];
    float u, v;
};
static_assert(sizeof(Vertex32) == 32);

// The checks of one material's n and V: the strip and vertices must fit
// the data and the plane's 16-bit numbers.
bool material_fits(Reader& r, const Plane& p, int32_t n, int32_t nv, int64_t vertex_bytes)
{
    const int64_t strip_n = n > 0 ? int64_t(n) + 2 : 0;
    return n >= 0 && nv >= 0 && strip_n * 2 + nv * vertex_bytes <= r.left() &&
           int64_t(p.vertex_count) + nv <= plane_max_count &&
           int64_t(p.strip_info) + n <= plane_max_count &&
           int64_t(p.primitive_count) + n <= plane_max_count;
}

void put_vertex(PlaneVertex1& d, const Vertex32& s, uint32_t colour)
{
    d.pos = D3DVECTOR{s.position[0], s.position[1], s.position[2]};
    d.normal = D3DVECTOR{s.normal[0], s.normal[1], s.normal[2]};
    d.color = colour;
    d.u = s.u;
    d.v = s.v;
}

// The one static reader of versions 500 and 501, in steps. The one-shot
// read runs it untimed; the stepwise read gives up its slice at the check
// points before each material's head, strip and vertices and before the
// texture table once 5 ms have passed since the call began.
class StaticSteps : public SteppedReader<StaticSteps>
{
public:
    StaticSteps(Plane& p, Filemem& f, State& s, int with_colours, bool timed)
        : SteppedReader(timed), p(p), file(f), r(f), s(s), with_colours(with_colours)
    {}

    int run() { return SteppedReader::run(file); }

private:
    friend class SteppedReader<StaticSteps>;
    static constexpr uint8_t finished = State::step_start;
    uint8_t& current() { return s.step; }
    int32_t& resume() { return s.resume_position; }
    int stored_result() const { return s.result; }
    void enter()
    {
        if (s.step == State::step_material_head && s.current_material >= s.material_count) {
            p.set_use_strips(true);
            s.current_texture = 0;
            s.step = State::step_textures;
        }
    }
    int done(int result)
    {
        s.result = static_cast<uint8_t>(result);
        s.step = State::step_start;
        s.resume_position = file.tell();
        Plane::free_read_buffers(s);
        if (!result) {
            p.free_lods();
            p.clear();
        }
        return result;
    }

    bool head()
    {
        if (!r.count(s.material_count, material_head_bytes) || !r.count(s.texture_count, 24) ||
            !r.int32(s.level_count) || s.level_count < 0 || s.level_count > Plane::max_lod ||
            s.level_count * s.material_count * level_head_bytes > r.left() ||
            !r.take(s.header, sizeof s.header) ||
            int64_t(p.material_count) + s.material_count > plane_max_count) {
            s.material_count = s.texture_count = s.level_count = 0;
            return false;
        }
        if (s.material_count > 0) {
            s.texture_indices = static_cast<int32_t*>(
                MEM_GET_CLEAR(static_cast<uint32_t>(s.material_count) * sizeof(int32_t)));
        }
        s.first_material = p.add_materials(s.material_count);
        s.current_material = 0;
        return true;
    }

    bool material_head()
    {
        PlaneMaterial& mat = p.materials[s.first_material + s.current_material];
        int32_t n = 0, nv = 0, tex = 0;
        uint32_t c[5] = {};
        if (!r.int32(n) || !r.int32(nv)) {
            return false;
        }
        for (uint32_t& colour : c) {
            if (!read_colour4(r, colour)) {
                return false;
            }
        }
        if (!r.int32(tex) || !material_fits(r, p, n, nv, with_colours ? 44 : 32)) {
            return false;
        }
        mat.init();
        mat.set_diffuse(plane_default_vertex_colour);
        if (timed_) {
            mat.set_ambient(c[0]);
            mat.set_specular(c[2], 32.0f);
        } else {
            mat.set_specular(one_shot_specular, 32.0f);
        }
        mat.set_emissive(c[3]);
        s.texture_indices[s.current_material] = tex;
        s.strip_length = n;
        s.vertex_count = nv;
        s.first_vertex = p.add_vertices(nv, p.vertex_count); // grows by doubling
        return true;
    }

    bool strip()
    {
        const int32_t n = s.strip_length;
        const bool ok = read_plane_strip(r, p, s.first_material + s.current_material,
                                         n > 0 ? n + 2 : 0, s.first_vertex, s.vertex_count);
        game_sys.refresh();
        return ok;
    }

    bool material_vertices()
    {
        PlaneMaterial& mat = p.materials[s.first_material + s.current_material];
        VertexColours colours;
        for (int32_t i = 0; i < s.vertex_count; ++i) {
            Vertex32 v{};
            float rgb[3] = {};
            if (!r.take(&v, sizeof v) || (with_colours && !r.take(rgb, sizeof rgb))) {
                return false;
            }
            const uint32_t colour =
                with_colours ? colours.colour(i, rgb) : plane_default_vertex_colour;
            put_vertex(static_cast<PlaneVertex1*>(p.vertex_array(1))[s.first_vertex + i], v,
                       colour);
        }
        if (colours.marked) {
            mat.options |= 1 << 12;
        } else {
            mat.set_ambient(plane_default_vertex_colour);
        }
        game_sys.refresh();
        ++s.current_material;
        return true;
    }

    bool textures() { return read_texture_table(r, p, s); }

    bool sorting()
    {
        p.invalidate(0xFFFFFFFF);
        p.sort_by_material(true);
        s.current_level = 0;
        return true;
    }

    // Each level is a further plane over the same frames with the record's
    // materials (copied in once the sections have set them).
    bool levels()
    {
        for (s.current_level = 1; s.current_level <= s.level_count; ++s.current_level) {
            Plane* l = p.copy_as_lod(s.current_level, nullptr);
            l->init(0, 0, 0, 0);
            l->copy_header(p);
            l->add_materials(s.material_count);
            for (int32_t i = 0; i < s.material_count; ++i) {
                l->materials[i].init();
                int32_t n = 0, nv = 0;
                if (!r.int32(n) || !r.int32(nv) || !material_fits(r, *l, n, nv, 32)) {
                    return false;
                }
                const int32_t first = l->add_vertices(nv, l->vertex_count);
                if (!read_plane_strip(r, *l, i, n > 0 ? n + 2 : 0, first, nv)) {
                    return false;
                }
                for (int32_t k = 0; k < nv; ++k) {
                    Vertex32 v{};
                    if (!r.take(&v, sizeof v)) {
                        return false;
                    }
                    put_vertex(static_cast<PlaneVertex1*>(l->vertex_array(1))[first + k], v,
                               plane_default_vertex_colour);
                }
            }
            l->set_use_strips(true);
            l->invalidate(0xFFFFFFFF);
            l->sort_by_material(true);
        }
        if (s.level_count > 0) {
            p.set_lod_levels(static_cast<int8_t>(s.level_count), 2.0f * s.header[3]);
        }
        return true;
    }

    bool sections()
    {
        const int later = timed_ ? s.async_textures : 0;
        const PlaneSectionTables tables{s.textures, s.texture_count, file.path, later, later, true};
        if (!read_plane_sections(r, p, nullptr, tables, s.first_material, s.material_count)) {
            return false;
        }
        for (int level = 1; level <= s.level_count; ++level) {
            if (Plane* l = p.lod_planes[level - 1]) {
                l->copy_materials(p);
                for (int32_t i = 0; i < p.material_count; ++i) {
                    l->materials[i].material_flags = p.materials[i].material_flags; // all bits
                }
                l->invalidate(0xFFFFFFFF);
            }
        }
        game_sys.refresh();
        return true;
    }

    static constexpr Step steps[] = {
        {State::step_start, &StaticSteps::head, State::step_material_head, false},
        {State::step_material_head, &StaticSteps::material_head, State::step_material_strip, true},
        {State::step_material_strip, &StaticSteps::strip, State::step_material_vertices, true},
        {State::step_material_vertices, &StaticSteps::material_vertices, State::step_material_head,
         true},
        {State::step_textures, &StaticSteps::textures, State::step_sorting, true},
        {State::step_sorting, &StaticSteps::sorting, State::step_levels, false},
        {State::step_levels, &StaticSteps::levels, State::step_sections, false},
        {State::step_sections, &StaticSteps::sections, State::step_start, false},
    };

    Plane& p;
    Filemem& file;
    Reader r;
    State& s;
    const int with_colours;
};

} // namespace

int Plane::read_static_data(Filemem& file, int async_textures, int with_colours)
{
    State s;
    clear_read_state(s);
    s.async_textures = static_cast<uint8_t>(async_textures);
    return StaticSteps(*this, file, s, with_colours, false).run();
}

int Plane::read_static_data_step(Filemem& file, PlaneReadState& state, int with_colours)
{
    return StaticSteps(*this, file, state, with_colours, true).run();
}

PlaneReadState& Plane::clear_read_state(PlaneReadState& state)
{
    std::memset(&state, 0, sizeof state);
    return state;
}

void Plane::free_read_buffers(PlaneReadState& state)
{
    free_read_tables(state);
}

void Plane::reset_read_state(PlaneReadState& state)
{
    free_read_buffers(state);
    clear_read_state(state);
}
