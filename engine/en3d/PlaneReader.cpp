/*
 * Turns bounded reads from a model file into materials, triangles, strips and textures appended to
 * a Plane. Version 0 keeps texture coordinates apart from vertices, so read_v0_tables collects
 * corners that copy_corner_uvs applies once the caller has added the vertices; read_v50_material
 * appends its vertices itself and leaves their data to be read next. Indices in the file are
 * relative and are shifted by the first vertex number after a range check. A false return undoes
 * nothing, so a plane may be left partly filled.
 */
#include "en3d/PlaneReader.h"

#include "d3dx9/D3DX9TexLoad.h"
#include "en3d/Plane.h"
#include "en3d/Skin.h"
#include "en3d/Sys3D.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"

#include <cstring>
#include <string>
#include <vector>

bool PlaneReader::colour(uint32_t& out)
{
    float c[3];
    if (!take(c, sizeof c)) {
        return false;
    }
    // The floats 1, 0.5, 0 become 0xFFFF7F00, since 0.5 * 255 is cut to 127. A short read leaves
    // out untouched.
    out = 0xFF000000u | colour_byte(c[0]) << 16 | colour_byte(c[1]) << 8 | colour_byte(c[2]);
    return true;
}

bool read_colour4(PlaneReader& r, uint32_t& out)
{
    float c[4];
    if (!r.take(c, sizeof c)) {
        return false;
    }
    out = colour_byte(c[0]) << 24 | colour_byte(c[1]) << 16 | colour_byte(c[2]) << 8 |
          colour_byte(c[3]);
    return true;
}

std::vector<std::string>* unresolved_texture_names = nullptr;

bool read_texture_entry(PlaneReader& r, int async_textures, Texture*& out, char* name_out,
                        int32_t* embedded_out)
{
    out = nullptr;
    // One byte more than the field and zeroed, so a name that fills its 20 bytes still ends in a
    // zero.
    char name[21] = {};
    int32_t embedded = 0;
    if (!r.take(name, 20) || !r.int32(embedded) || embedded > r.left()) {
        return false;
    }
    // Cuts at the last dot only: "a.b.tga" becomes "a.b". The lookups below and name_out get the
    // cut name.
    if (char* dot = std::strrchr(name, '.')) {
        *dot = 0;
    }
    if (name_out) {
        std::memcpy(name_out, name, sizeof name);
    }
    if (embedded_out) {
        *embedded_out = embedded;
    }
    if (unresolved_texture_names) {
        if (embedded <= 0 && !tex_dir.find(name, nullptr, nullptr, false)) {
            unresolved_texture_names->emplace_back(name);
        }
        // The embedded image is stepped over even though it isn't used, so that the next entry is
        // read from its proper start.
        return embedded <= 0 || r.skip(embedded);
    }
    if (Texture* t = texture_mgr.find(name)) {
        // The caller releases what it gets in out, so a texture that is merely found needs a
        // reference of its own.
        texture_mgr.add_ref(t);
        out = t;
        return embedded <= 0 || r.skip(embedded);
    }
    if (embedded <= 0) {
        // "#3D#" in a name marks a cube texture.
        out = texture_mgr.load(name, std::strstr(name, "#3D#") ? 2 : 1, async_textures, 0);
        return true;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(embedded));
    if (!r.take(bytes.data(), embedded)) {
        return false;
    }
    IDirect3DTexture9* object = nullptr;
    if (!sys3d.device ||
        FAILED(D3DXCreateTextureFromFileInMemory(sys3d.device, bytes.data(),
                                                 static_cast<uint32_t>(embedded), &object)) ||
        !object) {
        // An image that can't be turned into a texture is not a cut-short entry: its bytes are
        // already consumed, so reading goes on with out null.
        return true;
    }
    TextureBasic* t = texture_mgr.create_basic();
    t->adopt(object, Texture::kind_plain);
    // Ends the local reference; the adopted texture has to hold one of its own by now.
    object->Release();
    t->set_name(name);
    out = t;
    return true;
}

bool read_plane_strip(PlaneReader& r, Plane& p, int32_t material, int32_t strip_n,
                      int32_t first_vertex, int32_t vertex_count)
{
    if (strip_n == 0) {
        return true;
    }
    std::vector<uint16_t> idx(static_cast<size_t>(strip_n));
    if (strip_n < 3 || !r.take(idx.data(), int64_t(strip_n) * 2)) {
        return false;
    }
    for (uint16_t& i : idx) {
        if (i >= vertex_count) {
            return false;
        }
        // Stored plane-wide from here on: index 3 with first_vertex 100 becomes 103. The check
        // above must see the relative value.
        i = static_cast<uint16_t>(i + first_vertex);
    }
    const int32_t at = p.reserve_strip(material, strip_n - 2);
    std::memcpy(p.strip_indices + at, idx.data(), idx.size() * 2);
    // Strips repeat indices to join runs; a triangle with two equal corners has no area and is
    // left out.
    auto counts = [&](int32_t k) {
        return idx[k - 2] != idx[k - 1] && idx[k - 1] != idx[k] && idx[k - 2] != idx[k];
    };
    // Counted first so the triangles are added in one call and numbered from t without gaps.
    int32_t n = 0;
    for (int32_t k = 2; k < strip_n; ++k) {
        n += counts(k);
    }
    int32_t t = p.add_triangles(n, p.primitive_count); // grows by doubling
    for (int32_t k = 2; k < strip_n; ++k) {
        if (!counts(k)) {
            continue;
        }
        // Every second triangle swaps its first two corners to keep the winding: indices 0 1 2 3
        // give (0,1,2) and (2,1,3). Parity follows the position in the strip, so skipped triangles
        // don't upset it.
        const bool odd = (k - 2) & 1;
        p.set_triangle(t++, static_cast<uint16_t>(material), idx[odd ? k - 1 : k - 2],
                       idx[odd ? k - 2 : k - 1], idx[k]);
    }
    return true;
}

void set_plane_colours(PlaneMaterial& m, const PlaneColours& c)
{
    m.set_ambient(c.ambient);
    m.set_diffuse(c.diffuse);
    m.set_specular(c.specular, 32.0f);
}

bool read_plane_textures(PlaneReader& r, Plane& p, int32_t count, int32_t first_material,
                         const std::vector<int32_t>& texture_index,
                         const std::vector<uint8_t>& alpha_switch, int async_textures)
{
    for (int32_t e = 0; e < count; ++e) {
        Texture* t = nullptr;
        if (!read_texture_entry(r, async_textures, t)) {
            return false;
        }
        if (!t) {
            continue;
        }
        // Several materials may name the same entry, so the search doesn't stop at the first; an
        // index outside the table matches none and leaves its slot as it was.
        for (size_t i = 0; i < texture_index.size(); ++i) {
            if (texture_index[i] != e) {
                continue;
            }
            PlaneMaterial& m = p.materials[first_material + int32_t(i)];
            m.set_texture(0, t);
            if (alpha_switch[i] && t->alpha_kind() == 1) {
                m.pass = 2;
                m.blend_mode = 10;
                m.shading_kind = 0x20000;
            }
        }
        // Drops the reader's own reference. Materials that took the texture hold theirs through
        // set_texture.
        texture_mgr.release(t);
    }
    return true;
}

bool read_v0_tables(PlaneReader& r, Plane& p, bool skinned, int async_textures, PlaneV0Tables& out)
{
    PlaneV0Tables& counts = out;
    int32_t reserved = 0;
    // The two forms store the counts in different orders, and the reads must follow them. The
    // sizes are the least each record takes: a material has a 4-byte count, nine colour floats and
    // a 4-byte texture index, 44 bytes in all.
    const bool head =
        r.count(counts.materials, 44) && r.count(counts.textures, 24) &&
        (skinned
             ? r.count(counts.vertices, 8) && r.count(counts.uvs, 8) && r.int32(reserved)
             : r.count(counts.uvs, 8) && r.count(counts.vertices, 24) && r.count(counts.extra, 8));
    // Summed in 64 bits so a large count can't wrap, and limited because triangles store 16-bit
    // vertex numbers.
    if (!head || int64_t(p.vertex_count) + counts.vertices > plane_max_count) {
        return false;
    }
    std::vector<int32_t> texture_index;
    const int32_t first_material = p.material_count;
    const int32_t first_vertex = out.first_vertex = p.vertex_count;
    for (int32_t m = 0; m < counts.materials; ++m) {
        int32_t n = 0;
        PlaneColours c{};
        int32_t tex = 0;
        if (!r.count(n, 12) || !r.colour(c.ambient) || !r.colour(c.diffuse) ||
            !r.colour(c.specular) || !r.int32(tex) ||
            int64_t(p.primitive_count) + n > plane_max_count) {
            return false;
        }
        const int32_t mat = p.add_materials(1);
        set_plane_colours(p.materials[mat], c);
        texture_index.push_back(tex);
        const int32_t first = p.add_triangles(n, 0);
        for (int32_t t = 0; t < n; ++t) {
            PlaneCorner k[3];
            if (!r.take(k, sizeof k)) {
                return false;
            }
            for (const PlaneCorner& q : k) {
                // Checked before use because copy_corner_uvs indexes both arrays with these
                // numbers unchecked.
                if (q.vertex >= counts.vertices || q.uv >= counts.uvs) {
                    return false;
                }
                out.corners.push_back(q);
            }
            // These vertices don't exist in the plane yet: the caller must append them starting at
            // first_vertex.
            p.set_triangle(first + t, static_cast<uint16_t>(mat),
                           static_cast<uint16_t>(k[0].vertex + first_vertex),
                           static_cast<uint16_t>(k[1].vertex + first_vertex),
                           static_cast<uint16_t>(k[2].vertex + first_vertex));
        }
    }
    // Version 0 has no switch per material, so each one may go to alpha blending.
    const std::vector<uint8_t> alpha(texture_index.size(), 1);
    if (!read_plane_textures(r, p, counts.textures, first_material, texture_index, alpha,
                             async_textures)) {
        return false;
    }
    out.uv.assign(static_cast<size_t>(counts.uvs) * 2, 0.0f);
    return r.take(out.uv.data(), int64_t(counts.uvs) * 8);
}

void copy_corner_uvs(Plane& p, const PlaneV0Tables& tables)
{
    auto* v1 = static_cast<PlaneVertex1*>(p.vertex_array(1));
    auto* v7 = static_cast<PlaneVertex7*>(p.vertex_array(7));
    for (const PlaneCorner& q : tables.corners) {
        // With first_vertex 10, a corner of vertex 4 and uv 2 writes uv[4] and uv[5] into vertex
        // 14.
        const int32_t i = tables.first_vertex + q.vertex;
        const float u = tables.uv[size_t(q.uv) * 2], v = tables.uv[size_t(q.uv) * 2 + 1];
        if (p.vertex_format == 7) {
            v7[i].u = u;
            v7[i].v = v;
        } else if (p.vertex_format == 1) {
            v1[i].u = u;
            v1[i].v = v;
        }
    }
}

bool read_v50_material(PlaneReader& r, Plane& p, int64_t vertex_bytes, int32_t& nv, int32_t& tex,
                       int32_t& first_vertex)
{
    int32_t n = 0;
    PlaneColours c{};
    // Triangles and vertices must also fit together, not just singly: with 100 bytes left, 10
    // triangles (60) and 2 vertices of 24 bytes (48) are refused. Nothing has been appended when
    // this fails.
    if (!r.count(n, 6) || !r.count(nv, vertex_bytes) || !r.colour(c.ambient) ||
        !r.colour(c.diffuse) || !r.colour(c.specular) || !r.int32(tex) ||
        int64_t(p.primitive_count) + n > plane_max_count ||
        int64_t(p.vertex_count) + nv > plane_max_count ||
        int64_t(n) * 6 + int64_t(nv) * vertex_bytes > r.left()) {
        return false;
    }
    const int32_t mat = p.add_materials(1);
    set_plane_colours(p.materials[mat], c);
    // Taken before add_vertices moves vertex_count, as the triangles below are shifted by it.
    first_vertex = p.vertex_count;
    const int32_t first = p.add_triangles(n, 0);
    for (int32_t t = 0; t < n; ++t) {
        uint16_t k[3];
        if (!r.take(k, sizeof k) || k[0] >= nv || k[1] >= nv || k[2] >= nv) {
            return false;
        }
        p.set_triangle(
            first + t, static_cast<uint16_t>(mat), static_cast<uint16_t>(k[0] + first_vertex),
            static_cast<uint16_t>(k[1] + first_vertex), static_cast<uint16_t>(k[2] + first_vertex));
    }
    // Leaves the file at the vertex data, which the caller reads into these new entries.
    p.add_vertices(nv, 0);
    return true;
}

void fill_skinned_vertex7(Plane& p, const Skin* skin, int32_t vi, int32_t sv, int32_t frames,
                          float u, float v, uint32_t colour)
{
    PlaneVertex7& d = static_cast<PlaneVertex7*>(p.vertex_array(7))[vi];
    // Clears both influence slots, so a vertex with one influence has zero weight in the second.
    d = {};
    d.u = u;
    d.v = v;
    d.color = colour;
    const int32_t have = skin->influence_count(sv);
    for (int c = 0; c < 2 && c < have; ++c) {
        const SkinInfluence& in = skin->influence(sv, c);
        const int b = in.bone;
        d.pos[c] = in.position;
        d.normal[c] = in.normal;
        // Register numbers go up in threes, so bone 5 gives 15. A bone outside the frames gets 0
        // but keeps its weight.
        d.reg[c] = static_cast<uint16_t>(b >= 0 && b < frames ? b * 3 : 0);
        d.weight[c] = in.weight;
    }
}
