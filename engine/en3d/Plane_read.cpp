// Readers of static plane data in model and world-sector files. The data is
// untrusted: every count is checked against the bytes that are left before
// anything is allocated from it, every index against what the data holds,
// and nothing is read past the end of the memory file. A plane needs 16-bit
// vertex and primitive numbers, so more than 65535 of either is refused.
#include "en3d/Plane.h"

#include "d3dx9/D3DX9TexLoad.h"
#include "en3d/PlaneReader.h"
#include "en3d/PlaneSeams.h"
#include "en3d/TextureMgr.h"
#include "ilib/Filemem.h"

#include <cstring>
#include <vector>

namespace {

constexpr int64_t max_count = 65535;
constexpr uint32_t default_vertex_colour = 0xFFF0F0F0;

using Reader = PlaneReader;

struct Colours
{
    uint32_t ambient, diffuse, specular;
};

void set_colours(PlaneMaterial& m, const Colours& c)
{
    m.set_ambient(c.ambient);
    m.set_diffuse(c.diffuse);
    m.set_specular(c.specular, 32.0f);
}

// The texture table: resolves each entry and gives it to the materials
// (from first_material on) whose texture index names it. alpha_switch[i]
// tells whether material i goes to alpha blending for a translucent texture.
bool read_textures(Reader& r, Plane& p, int32_t count, int32_t first_material,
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
        texture_mgr.release(t);
    }
    return true;
}

void finish(Plane& p)
{
    p.invalidate(0xFFFFFFFF);
    p.sort_by_material(true);
}

} // namespace

int Plane::read(Filemem& file, int async_textures)
{
    init(0, 0, 0, 1);
    convert_format(1);
    Reader r(file);
    int32_t version = -1;
    if (!r.int32(version)) {
        return 0;
    }
    frame_mode = 4;
    switch (version) {
    case 0:
        return read_v0(file, async_textures);
    case 50:
        return read_v50(file, async_textures);
    case 100:
        return read_v100(file, async_textures);
    case 500:
    case 501:
        return plane_hooks.read_static_data(file, this, async_textures, version == 501);
    default:
        return 0;
    }
}

int Plane::read_v0(Filemem& file, int async_textures)
{
    Reader r(file);
    int32_t m_count = 0, t_count = 0, u_count = 0, v_count = 0, extra = 0;
    if (!r.count(m_count, 44) || !r.count(t_count, 24) || !r.count(u_count, 8) ||
        !r.count(v_count, 24) || !r.count(extra, 8) || v_count > max_count) {
        return 0;
    }
    struct Corner
    {
        uint16_t vertex, uv;
    };
    std::vector<Corner> corners;
    std::vector<int32_t> texture_index;
    const int32_t first_material = material_count;
    const int32_t first_vertex = vertex_count;
    if (int64_t(first_vertex) + v_count > max_count) {
        return 0;
    }
    for (int32_t m = 0; m < m_count; ++m) {
        int32_t n = 0;
        Colours c{};
        int32_t tex = 0;
        if (!r.count(n, 12) || !r.colour(c.ambient) || !r.colour(c.diffuse) ||
            !r.colour(c.specular) || !r.int32(tex) || int64_t(primitive_count) + n > max_count) {
            return 0;
        }
        const int32_t mat = add_materials(1);
        set_colours(materials[mat], c);
        texture_index.push_back(tex);
        const int32_t first = add_triangles(n, 0);
        for (int32_t t = 0; t < n; ++t) {
            Corner k[3];
            if (!r.take(k, sizeof k)) {
                return 0;
            }
            for (const Corner& q : k) {
                if (q.vertex >= v_count || q.uv >= u_count) {
                    return 0;
                }
                corners.push_back(q);
            }
            set_triangle(first + t, static_cast<uint16_t>(mat),
                         static_cast<uint16_t>(k[0].vertex + first_vertex),
                         static_cast<uint16_t>(k[1].vertex + first_vertex),
                         static_cast<uint16_t>(k[2].vertex + first_vertex));
        }
    }
    const std::vector<uint8_t> alpha(texture_index.size(), 1);
    if (!read_textures(r, *this, t_count, first_material, texture_index, alpha, async_textures)) {
        return 0;
    }
    std::vector<float> uv(static_cast<size_t>(u_count) * 2);
    if (!r.take(uv.data(), int64_t(u_count) * 8)) {
        return 0;
    }
    std::vector<D3DVECTOR> pool(static_cast<size_t>(v_count) * 2);
    if (!r.take(pool.data(), int64_t(v_count) * 24)) {
        return 0;
    }
    add_vertices(v_count, 0);
    auto* v = static_cast<PlaneVertex1*>(vertex_array(1));
    for (int32_t i = 0; i < v_count; ++i) {
        v[first_vertex + i] = {pool[size_t(i) * 2], pool[size_t(i) * 2 + 1], default_vertex_colour,
                               0.0f, 0.0f};
    }
    for (const Corner& q : corners) {
        PlaneVertex1& d = v[first_vertex + q.vertex];
        d.u = uv[size_t(q.uv) * 2];
        d.v = uv[size_t(q.uv) * 2 + 1];
    }
    for (int32_t b = 0; b < extra; ++b) {
        int32_t c1 = 0, c2 = 0;
        if (!r.int32(c1) || !r.int32(c2) || c1 < 0 || c2 < 0 ||
            !r.skip(int64_t(c1) * 8 + int64_t(c2) * 24)) {
            return 0;
        }
        for (int32_t m = 0; m < m_count; ++m) {
            int32_t c3 = 0;
            if (!r.int32(c3) || c3 < 0 || !r.skip(int64_t(c3) * 12)) {
                return 0;
            }
        }
    }
    finish(*this);
    return 1;
}

int Plane::read_v50(Filemem& file, int async_textures)
{
    Reader r(file);
    int32_t m_count = 0, t_count = 0, extra = 0;
    if (!r.count(m_count, 48) || !r.count(t_count, 24) || !r.int32(extra) || extra < 0) {
        return 0;
    }
    std::vector<int32_t> texture_index;
    std::vector<uint8_t> alpha;
    const int32_t first_material = material_count;
    for (int32_t m = 0; m < m_count; ++m) {
        int32_t n = 0, nv = 0, tex = 0;
        Colours c{};
        if (!r.count(n, 6) || !r.count(nv, 32) || !r.colour(c.ambient) || !r.colour(c.diffuse) ||
            !r.colour(c.specular) || !r.int32(tex) || int64_t(primitive_count) + n > max_count ||
            int64_t(vertex_count) + nv > max_count ||
            int64_t(n) * 6 + int64_t(nv) * 32 > r.left()) {
            return 0;
        }
        const int32_t mat = add_materials(1);
        set_colours(materials[mat], c);
        texture_index.push_back(tex & 0x7FFFFFFF);
        alpha.push_back((uint32_t(tex) & 0x80000000u) ? 0 : 1);
        const int32_t first_vertex = vertex_count;
        const int32_t first = add_triangles(n, 0);
        for (int32_t t = 0; t < n; ++t) {
            uint16_t k[3];
            if (!r.take(k, sizeof k) || k[0] >= nv || k[1] >= nv || k[2] >= nv) {
                return 0;
            }
            set_triangle(first + t, static_cast<uint16_t>(mat),
                         static_cast<uint16_t>(k[0] + first_vertex),
                         static_cast<uint16_t>(k[1] + first_vertex),
                         static_cast<uint16_t>(k[2] + first_vertex));
        }
        add_vertices(nv, 0);
        auto* v = static_cast<PlaneVertex1*>(vertex_array(1));
        for (int32_t i = 0; i < nv; ++i) {
            float rec[8];
            if (!r.take(rec, sizeof rec)) {
                return 0;
            }
            v[first_vertex + i] = {{rec[3], rec[4], rec[5]},
                                   {rec[0], rec[1], rec[2]},
                                   default_vertex_colour,
                                   rec[6],
                                   rec[7]};
        }
    }
    if (!read_textures(r, *this, t_count, first_material, texture_index, alpha, async_textures)) {
        return 0;
    }
    // Blocks without materials hold nothing.
    for (int32_t b = 0; m_count > 0 && b < extra; ++b) {
        for (int32_t m = 0; m < m_count; ++m) {
            int32_t c1 = 0, c2 = 0;
            if (!r.int32(c1) || !r.int32(c2) || c1 < 0 || c2 < 0 ||
                !r.skip(int64_t(c1) * 6 + int64_t(c2) * 32)) {
                return 0;
            }
        }
    }
    finish(*this);
    return 1;
}
