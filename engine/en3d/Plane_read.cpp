// Readers of static plane data in model and world-sector files. The data is
// untrusted: every count is checked against the bytes that are left before
// anything is allocated from it, every index against what the data holds,
// and nothing is read past the end of the memory file. A plane needs 16-bit
// vertex and primitive numbers, so more than 65535 of either is refused.
#include "en3d/Plane.h"

#include "d3dx9/D3DX9TexLoad.h"
#include "en3d/PlaneReader.h"
#include "en3d/TextureMgr.h"
#include "ilib/Filemem.h"

#include <cstring>
#include <vector>

namespace {

using Reader = PlaneReader;

void finish(Plane& p)
{
    p.invalidate(0xFFFFFFFF);
    p.sort_by_material(true);
}

int read_version(Plane& p, Filemem& file, int async_textures)
{
    Reader r(file);
    int32_t version = -1;
    if (!r.int32(version)) {
        return 0;
    }
    p.frame_mode = 4;
    switch (version) {
    case 0:
        return p.read_v0(file, async_textures);
    case 50:
        return p.read_v50(file, async_textures);
    case 100:
        return p.read_v100(file, async_textures);
    case 500:
    case 501:
        return p.read_static_data(file, async_textures, version == 501);
    default:
        return 0;
    }
}

} // namespace

int Plane::read(Filemem& file, int async_textures)
{
    init(0, 0, 0, 1);
    convert_format(1);
    const int result = read_version(*this, file, async_textures);
    if (!result) {
        clear(); // nothing half read stays: no corner names a vertex never read
    }
    return result;
}

int Plane::read_v0(Filemem& file, int async_textures)
{
    Reader r(file);
    PlaneV0Tables tables;
    if (!read_v0_tables(r, *this, false, async_textures, tables)) {
        return 0;
    }
    const int32_t v_count = tables.vertices;
    const int32_t first_vertex = tables.first_vertex;
    std::vector<D3DVECTOR> pool(static_cast<size_t>(v_count) * 2);
    if (!r.take(pool.data(), int64_t(v_count) * 24)) {
        return 0;
    }
    add_vertices(v_count, 0);
    auto* v = static_cast<PlaneVertex1*>(vertex_array(1));
    for (int32_t i = 0; i < v_count; ++i) {
        v[first_vertex + i] = {pool[size_t(i) * 2], pool[size_t(i) * 2 + 1],
                               plane_default_vertex_colour, 0.0f, 0.0f};
    }
    copy_corner_uvs(*this, tables);
    for (int32_t b = 0; b < tables.extra; ++b) {
        int32_t c1 = 0, c2 = 0;
        if (!r.int32(c1) || !r.int32(c2) || c1 < 0 || c2 < 0 ||
            !r.skip(int64_t(c1) * 8 + int64_t(c2) * 24)) {
            return 0;
        }
        for (int32_t m = 0; m < tables.materials; ++m) {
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
        int32_t nv = 0, tex = 0, first_vertex = 0;
        if (!read_v50_material(r, *this, 32, nv, tex, first_vertex)) {
            return 0;
        }
        texture_index.push_back(tex & 0x7FFFFFFF);
        alpha.push_back((uint32_t(tex) & 0x80000000u) ? 0 : 1);
        auto* v = static_cast<PlaneVertex1*>(vertex_array(1));
        for (int32_t i = 0; i < nv; ++i) {
            float rec[8];
            if (!r.take(rec, sizeof rec)) {
                return 0;
            }
            v[first_vertex + i] = {{rec[3], rec[4], rec[5]},
                                   {rec[0], rec[1], rec[2]},
                                   plane_default_vertex_colour,
                                   rec[6],
                                   rec[7]};
        }
    }
    if (!read_plane_textures(r, *this, t_count, first_material, texture_index, alpha,
                             async_textures)) {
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
