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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A plane counts its frames in a byte.
constexpr int32_t max_frames = 255;

using Reader = PlaneReader;

} // namespace

// Makes room for k more triangles in the strip of material n and returns the position in
// strip_indices where the caller writes them. Strips lie one after another in material order. With
// lengths 3, 0 and 4, reserve_strip(1, 2) skips 5 indices, opens a gap of 4 at position 5, moves
// the last 6 indices to position 9 and returns 5.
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
    // A strip of len triangles takes len + 2 indices and an empty one takes none, so starting a
    // strip costs k + 2 indices and extending one costs only k.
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
        strip_index_capacity = needed + std::max(256, strip_index_count); // grows by doubling
        strip_indices = mem_resize(strip_indices, strip_index_capacity);
    }
    if (at < strip_index_count) {
        std::memmove(strip_indices + at + grow, strip_indices + at,
                     static_cast<size_t>(strip_index_count - at) * 2);
    }
    strip_index_count = needed;
    return at;
}

// Without free the two arrays stay allocated for the next fill. With it the capacity goes to 0 as
// well, so that reserve_strip allocates again instead of writing through a null pointer.
Plane* Plane::clear_strips(bool free)
{
    strip_info = 0; // the strip triangles' total
    strip_index_count = 0;
    // Kept lengths start again from none, or the next strip would be placed
    // behind strips that are no longer there.
    if (strip_lengths && !free) {
        std::memset(strip_lengths, 0, static_cast<size_t>(material_capacity) * 2);
    }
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

// Returns null, with nothing changed, when strips are asked for but none are stored. Invalidation
// happens only on a real change.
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
class SkinnedPhases : public SteppedReader<SkinnedPhases>
{
public:
    SkinnedPhases(Plane& p, Filemem& f, Skin* skin, State& s, int with_colours, int env_async,
                  bool timed)
        : SteppedReader(timed), p(p), file(f), r(f), skin(skin), s(s), with_colours(with_colours),
          env_async(env_async)
    {}

    int run() { return SteppedReader::run(file); }

private:
    friend class SteppedReader<SkinnedPhases>;
    static constexpr uint8_t finished = State::phase_done;
    // Phase and resume position live in the caller's state, not in this object, so a new
    // SkinnedPhases in a later call picks up where the last one stopped.
    uint8_t& current() { return s.phase; }
    int32_t& resume() { return s.resume_position; }
    int stored_result() const { return s.result; }
    // Ends the material loop: once current_material reaches material_count, the phase is switched
    // to the textures before another head is read. The switch also keeps after_materials from
    // running twice. A plane with no materials gets here straight from head.
    void enter()
    {
        if (s.phase == State::phase_material_head && s.current_material >= s.material_count) {
            after_materials();
            s.phase = State::phase_textures;
        }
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
            // One texture number per material, held in the state because the texture table follows
            // only after the last material.
            s.texture_indices = static_cast<int32_t*>(
                MEM_GET_CLEAR(static_cast<uint32_t>(s.material_count) * sizeof(int32_t)));
        }
        s.first_material = p.add_materials(s.material_count);
        s.current_material = 0;
        return true;
    }

    // Smallest size of a vertex: 8 bytes of uv and two 4-byte counts make 16, and three colour
    // floats add 12.
    int64_t vertex_bytes() const { return with_colours ? 28 : 16; }

    // Reads and checks the sizes of a material before the plane or skin grows. Sizes and first
    // vertex numbers go into the state, since the strip and vertex phases may run in a later call.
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
        // For 10 triangles and 20 coloured vertices at least 12 * 2 + 20 * 28 = 584 bytes must be
        // left. The sums are done in 64 bits, so large counts from the file cannot wrap.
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
        return read_plane_strip(r, p, s.first_material + s.current_material, s.strip_index_count,
                                s.first_vertex, s.vertex_count);
    }

    // Fills the vertices that material_head reserved. A false return part way leaves them half
    // filled; read_skinned and read_skinned_data_step then empty plane and skin through refused.
    bool material_vertices()
    {
        PlaneMaterial& mat = p.materials[s.first_material + s.current_material];
        const bool hardware = p.vertex_format == 7;
        VertexColours colours;
        for (int32_t i = 0; i < s.vertex_count; ++i) {
            float uv[2], rgb[3] = {};
            int32_t e = 0, k = 0;
            // Each vertex has e entries of 4 bytes, which are skipped, and k influences of 32
            // bytes: a bone number and seven floats. With e = 3 and k = 2 that is 12 + 64 = 76
            // bytes.
            if (!r.take(uv, sizeof uv) || (with_colours && !r.take(rgb, sizeof rgb)) ||
                !r.int32(e) || !r.int32(k) || e < 0 || k < 0 ||
                int64_t(e) * 4 + int64_t(k) * 32 > r.left() || !r.skip(int64_t(e) * 4)) {
                return false;
            }
            const uint32_t colour =
                with_colours ? colours.colour(i, rgb) : plane_default_vertex_colour;
            const int32_t sv = s.first_skin_vertex + i;
            for (int32_t b = 0; b < k; ++b) {
                int32_t bone = 0;
                float w[7];
                if (!r.int32(bone) || !r.take(w, sizeof w) || bone < 0 || bone >= s.frame_count) {
                    return false;
                }
                // Format 7 hands every influence to the skin, format 1 only the first two. The
                // others are still read, which keeps the file position right for the next vertex.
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
                // Only coordinates and colour are stored here; the skin's deform fills in the rest
                // in after_materials, once all materials have their influences.
                PlaneVertex1& d = static_cast<PlaneVertex1*>(p.vertex_array(1))[vi];
                d.u = uv[0];
                d.v = uv[1];
                d.color = colour;
            }
        }
        if (with_colours && colours.marked) {
            mat.options |= 1 << 12;
        } else if (with_colours) {
            mat.set_ambient(plane_default_vertex_colour);
        }
        game_sys.refresh();
        ++s.current_material;
        return true;
    }

    // Works on the texture table in the state and on the material range from head, so it has to
    // come after the other phases.
    bool sections()
    {
        const PlaneSectionTables tables{s.textures, s.texture_count, file.path, env_async, 0,
                                        false};
        if (!read_plane_sections(r, p, skin, tables, s.first_material, s.material_count)) {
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

    bool textures() { return read_texture_table(r, p, s); }

    // Each row gives a phase, its handler, the phase that follows on success and whether the slice
    // may end before it. The three material rows form a loop that enter leaves: two materials run
    // head, the three steps twice, then textures and sections. Sections has no check point, so it
    // runs in the same call as the textures.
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
    // Format 7 needs a request, support in sys3d and no more frames than sys3d.max_bones; with 30
    // frames and a limit of 26 the plane gets format 1 and is deformed by the skin. A count of 0
    // also gives format 1.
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

// The version picks the reader. A result of 0 from any of them, or an unknown version, ends in
// refused.
int Plane::read_skinned(Filemem& file, Skin* skin, int skinning, int async_textures)
{
    Reader r(file);
    int32_t version = -1, frames = 0;
    if (!r.int32(version) || !r.int32(frames)) {
        // A header cut short takes the same way out as a bad frame count, since set_up_skinned
        // refuses negative counts.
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
    // Untimed, so one run goes through to the end. The sections get 0 for env_async here, where
    // the stepwise reader passes on state.async_textures.
    const int result = SkinnedPhases(*this, file, skin, s, with_colours, 0, false).run();
    // The state is local, so its buffers are released on success and on failure alike.
    free_skinned_read_buffers(s);
    return result;
}

// Overwrites pointers without freeing what they point at; a state that may hold buffers goes
// through reset_skinned_read_state, which frees them first.
PlaneSkinnedReadState& Plane::clear_skinned_read_state(PlaneSkinnedReadState& state)
{
    std::memset(&state, 0, sizeof state);
    return state;
}

void Plane::free_skinned_read_buffers(PlaneSkinnedReadState& state)
{
    free_read_tables(state);
}

int Plane::reset_skinned_read_state(PlaneSkinnedReadState& state)
{
    free_skinned_read_buffers(state);
    clear_skinned_read_state(state);
    return 0;
}

// The first call reads the header and sets up the plane; later ones continue from the state and
// ignore skinning and async_textures. The caller passes the same file, skin and state each time.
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
        // Later calls do not read the header again, so version and frame count are kept for them.
        state.version = version;
        state.frame_count = frames;
        int result = 0;
        if (set_up_skinned(*this, skin, frames, skinning)) {
            switch (version) {
            case 500:
            case 501:
                return read_skinned_data_step(file, skin, state, version == 501);
            case 0:
                // Versions 0, 50 and 100 are not sliced: they are read whole within this first
                // call.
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
        // Marks the state done for the unsliced versions and for a refused set-up, so a later call
        // does not take the data for a new read.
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
    // Only a result of 0 empties the plane and skin, so a slice that ends early has to return
    // something else.
    return result ? result : refused(*this, skin);
}
