// What the plane readers share: a bounded view of the memory file (a read
// that does not fit fails whole, so untrusted counts and sizes never read
// past the data), colour conversion and the texture-table entry.
#pragma once

#include "en/GameSys.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "ilib/Filemem.h"
#include "ilib/Mem.h"

#include <cstdint>
#include <string>
#include <vector>

class Plane;
class Skin;
class Texture;
struct PlaneMaterial;

// A plane needs 16-bit vertex and primitive numbers.
constexpr int64_t plane_max_count = 65535;
// The colour word of a read vertex that brings no colour of its own.
constexpr uint32_t plane_default_vertex_colour = 0xFFF0F0F0;

class PlaneReader
{
public:
    explicit PlaneReader(Filemem& f) : file(f) {}

    int64_t left() { return int64_t(file.size()) - int64_t(file.tell()); }
    bool take(void* out, int64_t n)
    {
        if (n < 0 || n > left()) {
            return false;
        }
        return n == 0 || file.read(out, static_cast<int32_t>(n)) != 0;
    }
    bool skip(int64_t n)
    {
        if (n < 0 || n > left()) {
            return false;
        }
        file.seek(static_cast<int32_t>(n), 1);
        return true;
    }
    bool int32(int32_t& v) { return take(&v, 4); }
    bool int16(int16_t& v) { return take(&v, 2); }
    // A count of records of at least record bytes each that must fit.
    bool count(int32_t& n, int64_t record)
    {
        return int32(n) && n >= 0 && int64_t(n) * record <= left();
    }
    // 3 floats 0..1 to a colour word with alpha 255.
    bool colour(uint32_t& out);

    Filemem& file;
};

// A float channel 0..1 to a byte; out-of-range and NaN values clamp instead
// of overflowing.
inline uint32_t colour_byte(float c)
{
    return c > 0.0f ? (c >= 1.0f ? 255u : uint32_t(c * 255.0f)) : 0u;
}

// The vertex-colour rule of a material whose vertices bring colours: they
// matter when a vertex after the first differs from it, or when the first
// is not exactly white. colour gives each vertex's word (alpha 255).
class VertexColours
{
public:
    uint32_t colour(int32_t i, const float rgb[3])
    {
        if (i == 0) {
            first[0] = rgb[0], first[1] = rgb[1], first[2] = rgb[2];
        } else if (!marked) {
            const bool same = first[0] == rgb[0] && first[1] == rgb[1] && first[2] == rgb[2];
            marked = !same || rgb[0] != 1.0f || rgb[1] != 1.0f || rgb[2] != 1.0f;
        }
        return 0xFF000000u | colour_byte(rgb[0]) << 16 | colour_byte(rgb[1]) << 8 |
               colour_byte(rgb[2]);
    }
    bool marked = false;

private:
    float first[3] = {};
};

// What the readers in steps share: a table of steps, each done in one go;
// before a step marked as a check point a timed call gives up its slice
// once 5 ms have passed since it began, keeping the file position to
// resume at. Derived provides steps (its table), current() (the step to run
// next), finished (the step id that ends the read), enter() (called before
// each step; may move current on), stored_result() (for a current without a
// step), done(result) and resume().
template <class Derived> class SteppedReader
{
public:
    struct Step
    {
        uint8_t id;
        bool (Derived::*work)();
        uint8_t next;
        bool check_point;
    };

    explicit SteppedReader(bool timed) : timed_(timed), start_(timed ? Plane::read_clock() : 0) {}

    // 1 read, 0 refused, -1 the slice ended first.
    int run(Filemem& file)
    {
        Derived& d = static_cast<Derived&>(*this);
        for (;;) {
            d.enter();
            const Step* step = nullptr;
            for (const Step& k : Derived::steps) {
                if (k.id == d.current()) {
                    step = &k;
                }
            }
            if (!step) {
                return d.stored_result();
            }
            if (step->check_point && timed_ && Plane::read_clock() - start_ >= 5) {
                d.resume() = file.tell();
                return -1;
            }
            if (!(d.*step->work)()) {
                return d.done(0);
            }
            if (step->next == Derived::finished) {
                return d.done(1);
            }
            d.current() = step->next;
        }
    }

protected:
    const bool timed_;

private:
    const uint32_t start_;
};

// 4 floats alpha, red, green, blue to a colour word.
bool read_colour4(PlaneReader& r, uint32_t& out);

// One texture-table entry (a 20-byte name, an embedded size, the embedded
// image): a texture the manager holds, one it loads by name, or one made
// from the embedded bytes; none when that fails. False when the entry does
// not fit the data. The caller owns the reference in out. name (21 bytes)
// and embedded, when given, receive the entry's cut name and size.
bool read_texture_entry(PlaneReader& r, int async_textures, Texture*& out, char* name = nullptr,
                        int32_t* embedded = nullptr);

// While set, texture entries are only looked up in the texture directory,
// loading nothing, and the names it cannot resolve are added here (the pack
// checker reads models so).
extern std::vector<std::string>* unresolved_texture_names;

// A material's strip of strip_n indices (0: none), relative to its first
// vertex: stored in the plane's strip store and walked into triangles of
// that material. False when it does not fit the data or names a vertex the
// material does not have.
bool read_plane_strip(PlaneReader& r, Plane& p, int32_t material, int32_t strip_n,
                      int32_t first_vertex, int32_t vertex_count);

// What the sections after a texture table see: the resolved texture of each
// entry (none past the table), the model's name for the error boxes, the
// load flags of the default reflection (specular-map branch) and of the
// second texture's cube name, and the plane's kind. Static planes have the
// flat-normal section 3, the second texture as 4 and must end the sections
// with a tag outside 1..8; skinned planes take the second texture as 3 and
// end at 4 or at the end of the data.
struct PlaneSectionTables
{
    Texture* const* textures;
    int32_t count;
    const char* model;
    int env_async;
    int second_async;
    bool static_plane;
    int32_t size() const { return textures ? count : 0; }
    Texture* at(int32_t i) const;
};

// The sections for materials first .. first + m_count - 1 of p; false on an
// entry cut short (and, for a static plane, a missing end tag).
bool read_plane_sections(PlaneReader& r, Plane& p, Skin* skin, const PlaneSectionTables& tables,
                         int32_t first, int32_t m_count);

// The texture table of a read in steps (either read state): the entries
// from the current one on, each given to the materials whose texture number
// names it; the table keeps a reference per entry. False on an entry cut
// short.
template <class State> bool read_texture_table(PlaneReader& r, Plane& p, State& s)
{
    if (s.texture_count > 0 && !s.textures) {
        s.textures = static_cast<Texture**>(
            MEM_GET_CLEAR(static_cast<uint32_t>(s.texture_count) * sizeof(Texture*)));
    }
    for (; s.current_texture < s.texture_count; ++s.current_texture) {
        const int32_t e = s.current_texture;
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

// Gives back a read state's texture references and frees both its tables.
template <class State> void free_read_tables(State& s)
{
    if (s.textures) {
        for (int32_t i = 0; i < s.texture_count; ++i) {
            texture_mgr.release(s.textures[i]);
        }
        mem_free(s.textures);
    }
    mem_free(s.texture_indices);
}

// ---- what the readers of versions 0 and 50 share (static and skinned)

struct PlaneColours
{
    uint32_t ambient, diffuse, specular;
};

// The three colour records to a material, with specular power 32.
void set_plane_colours(PlaneMaterial& m, const PlaneColours& c);

// The texture table: resolves each entry and gives it to the materials
// (from first_material on) whose texture index names it. alpha_switch[i]
// tells whether material i goes to alpha blending for a translucent texture.
bool read_plane_textures(PlaneReader& r, Plane& p, int32_t count, int32_t first_material,
                         const std::vector<int32_t>& texture_index,
                         const std::vector<uint8_t>& alpha_switch, int async_textures);

// A version-0 triangle corner: vertex and texture-coordinate numbers.
struct PlaneCorner
{
    uint16_t vertex, uv;
};
static_assert(sizeof(PlaneCorner) == 4);

// What both forms of version 0 hold before their vertices: the head (static:
// material, texture, texture-coordinate, vertex and extra-block counts;
// skinned: material, texture, vertex and texture-coordinate counts and a
// reserved word), the material records, the texture table and the
// texture-coordinate pairs. The corners are kept for copying the pairs into
// the vertices, which are numbered from first_vertex.
struct PlaneV0Tables
{
    int32_t materials = 0, textures = 0, uvs = 0, vertices = 0, extra = 0;
    int32_t first_vertex = 0;
    std::vector<PlaneCorner> corners;
    std::vector<float> uv;
};
bool read_v0_tables(PlaneReader& r, Plane& p, bool skinned, int async_textures, PlaneV0Tables& out);

// Each corner's pair into its vertex (the last corner of a vertex wins);
// vertex formats 1 and 7.
void copy_corner_uvs(Plane& p, const PlaneV0Tables& tables);

// The head and triangles of a version-50 material record (static and
// skinned forms alike); appends the material and its vertices, which need at
// least vertex_bytes each in the data. tex gets the raw texture index.
bool read_v50_material(PlaneReader& r, Plane& p, int64_t vertex_bytes, int32_t& nv, int32_t& tex,
                       int32_t& first_vertex);

// ---- what the skinned readers share

// Format 7: the first two influences of the normalised skin vertex sv into
// vertex vi (zeros for a missing one), with its texture coordinates and
// colour.
void fill_skinned_vertex7(Plane& p, const Skin* skin, int32_t vi, int32_t sv, int32_t frames,
                          float u, float v, uint32_t colour);
