// The writer of static plane data of version 50: per used material its
// triangles and the vertices they use, so a vertex shared by two materials
// is written once for each.
#include "en3d/Plane.h"

#include "en3d/Math3D.h"
#include "en3d/Texture.h"
#include "ilib/File.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

#pragma pack(push, 1)
// Followed in the file by its triangles and then its vertices, whose numbers are given by the
// first two fields.
struct MaterialRecord
{
    int32_t triangles;
    int32_t vertices;
    float ambient[3];
    float diffuse[3];
    float specular[3];
    // Lower bits: index into the texture records at the end of the file; an index equal to their
    // number means no texture.
    int32_t texture; // bit 31: keep the material opaque
};
static_assert(sizeof(MaterialRecord) == 48);

struct VertexRecord
{
    float normal[3];
    float position[3];
    float u, v;
};
static_assert(sizeof(VertexRecord) == 32);

struct TextureRecord
{
    char name[20];
    int32_t embedded;
};
static_assert(sizeof(TextureRecord) == 24);
#pragma pack(pop)

// The top byte is dropped: 0xFFFF0000 gives 1, 0, 0.
void to_floats(uint32_t colour, float out[3])
{
    out[0] = float((colour >> 16) & 0xFF) / 255.0f;
    out[1] = float((colour >> 8) & 0xFF) / 255.0f;
    out[2] = float(colour & 0xFF) / 255.0f;
}

// Compares bits and not values, so a matrix with a negative zero counts as different; the cost is
// just a needless transform.
bool is_identity(const D3DMATRIX& m)
{
    const D3DMATRIX id = matrix_identity();
    return std::memcmp(&m, &id, sizeof m) == 0;
}

// Row vector times matrix. w scales the translation row: 1 for positions, 0 for normals, which
// must turn but not move.
void transform(const D3DMATRIX& m, const D3DVECTOR& in, float out[3], float w)
{
    out[0] = in.x * m._11 + in.y * m._21 + in.z * m._31 + w * m._41;
    out[1] = in.x * m._12 + in.y * m._22 + in.z * m._32 + w * m._42;
    out[2] = in.x * m._13 + in.y * m._23 + in.z * m._33 + w * m._43;
}

} // namespace

// Accepts only vertex format 1 with its array present and returns 0 before writing anything
// otherwise. The header needs the counts of materials and textures, so these are gathered in full
// before the first write.
int Plane::write_v50(File& file)
{
    const Plane& g = geometry();
    if (vertex_format != 1 || !g.vertex_array(1)) {
        return 0;
    }
    create_buffers();
    const auto* verts = static_cast<const PlaneVertex1*>(g.vertex_array(1));

    // Materials in order of first use by a triangle, and their textures.
    std::vector<int32_t> used;
    std::vector<std::vector<int32_t>> triangles(static_cast<size_t>(material_count));
    for (int32_t t = 0; t < g.primitive_count; ++t) {
        const int32_t m = g.primitive_materials[t];
        // Skipped primitives enter neither the triangle lists nor the counts, so the records stay
        // in step with what is written.
        if (g.primitive_type(t) != 4 || m >= material_count) {
            continue;
        }
        // An empty list marks the first use: triangles with materials 2, 0, 2 give the order 2, 0.
        if (triangles[size_t(m)].empty()) {
            used.push_back(m);
        }
        triangles[size_t(m)].push_back(t);
    }
    std::vector<Texture*> textures;
    for (int32_t m : used) {
        Texture* t = materials[m].textures[0];
        // A texture shared by several materials is listed once.
        if (t && std::find(textures.begin(), textures.end(), t) == textures.end()) {
            textures.push_back(t);
        }
    }

    D3DMATRIX world{};
    bool transformed = false;
    // The format has no frames, so vertices not yet in world space are moved there by the first
    // frame, whose matrix is brought up to date before it is read.
    if (!world_space && frames && frame_count > 0) {
        frames[0].update(true);
        world = frames[0].world;
        transformed = !is_identity(world);
    }

    bool ok = true;
    auto put = [&](const void* data, size_t n) {
        ok = ok && file.write(data, static_cast<int32_t>(n)) != 0;
    };
    const int32_t head[4] = {50, int32_t(used.size()), int32_t(textures.size()), 0};
    put(head, sizeof head);

    // Maps a vertex of the plane to its number within the current material; -1 means not met yet.
    // Each material has to find it all at -1.
    std::vector<int32_t> local(static_cast<size_t>(g.vertex_count), -1);
    for (int32_t m : used) {
        const PlaneMaterial& mat = materials[m];
        // Vertices in order of first use, numbered within the material.
        std::vector<int32_t> order;
        // Triangles (7, 3, 9) and (9, 3, 4) give the order 7, 3, 9, 4 and are written as (0, 1, 2)
        // and (2, 1, 3).
        for (int32_t t : triangles[size_t(m)]) {
            for (uint16_t v : {g.indices[t].a, g.indices[t].b, g.indices[t].c}) {
                if (local[v] < 0) {
                    local[v] = int32_t(order.size());
                    order.push_back(v);
                }
            }
        }
        MaterialRecord rec{};
        rec.triangles = int32_t(triangles[size_t(m)].size());
        rec.vertices = int32_t(order.size());
        to_floats(mat.ambient, rec.ambient);
        to_floats(mat.diffuse, rec.diffuse);
        to_floats(mat.specular, rec.specular);
        rec.texture = int32_t(std::find(textures.begin(), textures.end(), mat.textures[0]) -
                              textures.begin());
        if (!mat.textures[0]) {
            rec.texture = int32_t(textures.size());
        }
        if (mat.pass == 1) {
            rec.texture = int32_t(uint32_t(rec.texture) | 0x80000000u);
        }
        put(&rec, sizeof rec);
        // The triangles go out before the vertices, while local still holds the numbers.
        for (int32_t t : triangles[size_t(m)]) {
            const uint16_t tri[3] = {uint16_t(local[g.indices[t].a]),
                                     uint16_t(local[g.indices[t].b]),
                                     uint16_t(local[g.indices[t].c])};
            put(tri, sizeof tri);
        }
        for (int32_t v : order) {
            const PlaneVertex1& s = verts[v];
            VertexRecord out{
                {s.normal.x, s.normal.y, s.normal.z}, {s.pos.x, s.pos.y, s.pos.z}, s.u, s.v};
            if (transformed) {
                transform(world, s.normal, out.normal, 0.0f);
                transform(world, s.pos, out.position, 1.0f);
            }
            put(&out, sizeof out);
            // Resets just the entries this material used, which readies the table for the next one
            // without a pass over all vertices.
            local[size_t(v)] = -1;
        }
    }
    for (Texture* t : textures) {
        TextureRecord rec{};
        // The name is cut at 20 bytes and zero-padded if shorter; one that fills the field has no
        // closing zero.
        std::memcpy(rec.name, t->name, std::min(std::strlen(t->name), sizeof rec.name));
        put(&rec, sizeof rec);
    }
    // After a failed write the loops still run, but put writes nothing more, so one test here
    // covers them all.
    return ok ? 1 : 0;
}
