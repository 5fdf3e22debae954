// Readers of the skinned forms of plane data versions 0 and 50. Their
// influences carry an offset from the bone but no normal of their own, so
// the skin gets the offset as both. The data is untrusted: counts are
// checked against the bytes left, vertex, texture-coordinate and bone
// numbers against what the data holds, and more than 65535 vertices or
// triangles are refused.
#include "en3d/Plane.h"

#include "en3d/PlaneReader.h"
#include "en3d/Skin.h"
#include "ilib/Filemem.h"

#include <cstddef>
#include <vector>

namespace {

using Reader = PlaneReader;

// Influence records: version 0 puts the weight after the offset, version 50
// before it.
enum class Layout
{
    weight_last,
    weight_first,
};

// k influences of 20 bytes each to skin vertex sv, then its weights
// normalised.
bool read_influences(Reader& r, Skin* skin, int32_t sv, int32_t k, int32_t frames, Layout layout)
{
    for (int32_t b = 0; b < k; ++b) {
        int32_t bone = 0;
        float w[4];
        if (!r.int32(bone) || !r.take(w, sizeof w) || bone < 0 || bone >= frames) {
            return false;
        }
        const bool first = layout == Layout::weight_first;
        const D3DVECTOR offset = first ? D3DVECTOR{w[1], w[2], w[3]} : D3DVECTOR{w[0], w[1], w[2]};
        skin->add_bone(sv, bone, offset, offset, first ? w[0] : w[3]);
    }
    skin->normalize_vertex(sv);
    return true;
}

// Vertex vi from skin vertex sv: its two first influences in format 7; in
// format 1 only colour and coordinates, the skin computes the rest.
void store_vertex(Plane& p, Skin* skin, int32_t vi, int32_t sv, int32_t frames, float u, float v)
{
    if (p.vertex_format == 7) {
        fill_skinned_vertex7(p, skin, vi, sv, frames, u, v, plane_default_vertex_colour);
        return;
    }
    PlaneVertex1& d = static_cast<PlaneVertex1*>(p.vertex_array(1))[vi];
    d = {};
    d.color = plane_default_vertex_colour;
    d.u = u;
    d.v = v;
}

void finish(Plane& p, Skin* skin)
{
    p.invalidate(0xFFFFFFFF);
    p.sort_by_material(true);
    skin->compute_range();
}

} // namespace

int Plane::read_skinned_v0(Filemem& file, Skin* skin, int async_textures)
{
    Reader r(file);
    PlaneV0Tables tables;
    if (!read_v0_tables(r, *this, true, async_textures, tables)) {
        return 0;
    }
    const int32_t v_count = tables.vertices;
    const int32_t first_vertex = tables.first_vertex;
    add_vertices(v_count, 0);
    const int32_t first_skin = skin->add_vertices(v_count);
    for (int32_t i = 0; i < v_count; ++i) {
        int32_t k = 0, e = 0;
        if (!r.int32(k) || !r.int32(e) || k < 0 || e < 0 ||
            int64_t(k) * 20 + int64_t(e) * 4 > r.left() ||
            !read_influences(r, skin, first_skin + i, k, frame_count, Layout::weight_last) ||
            !r.skip(int64_t(e) * 4)) {
            return 0;
        }
        store_vertex(*this, skin, first_vertex + i, first_skin + i, frame_count, 0.0f, 0.0f);
    }
    copy_corner_uvs(*this, tables);
    finish(*this, skin);
    return 1;
}

int Plane::read_skinned_v50(Filemem& file, Skin* skin, int async_textures)
{
    Reader r(file);
    int32_t m_count = 0, t_count = 0, reserved = 0;
    if (!r.count(m_count, 48) || !r.count(t_count, 24) || !r.int32(reserved)) {
        return 0;
    }
    std::vector<int32_t> texture_index;
    const int32_t first_material = material_count;
    for (int32_t m = 0; m < m_count; ++m) {
        int32_t nv = 0, tex = 0, first_vertex = 0;
        if (!read_v50_material(r, *this, 16, nv, tex, first_vertex)) {
            return 0;
        }
        texture_index.push_back(tex);
        const int32_t first_skin = skin->add_vertices(nv);
        for (int32_t i = 0; i < nv; ++i) {
            float uv[2];
            int32_t e = 0, k = 0;
            if (!r.take(uv, sizeof uv) || !r.int32(e) || !r.int32(k) || e < 0 || k < 0 ||
                int64_t(k) * 20 + int64_t(e) * 4 > r.left() || !r.skip(int64_t(e) * 4) ||
                !read_influences(r, skin, first_skin + i, k, frame_count, Layout::weight_first)) {
                return 0;
            }
            store_vertex(*this, skin, first_vertex + i, first_skin + i, frame_count, uv[0], uv[1]);
        }
    }
    if (vertex_format != 7) {
        skin->deform(this);
    }
    const std::vector<uint8_t> alpha(texture_index.size(), 1);
    if (!read_plane_textures(r, *this, t_count, first_material, texture_index, alpha,
                             async_textures)) {
        return 0;
    }
    finish(*this, skin);
    return 1;
}
