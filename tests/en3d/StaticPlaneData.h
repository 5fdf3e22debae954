// Static plane records of versions 500 and 501 for the reader tests, built
// field by field on the mesh tests' data builder. Vertex i of material m has
// position (100 m + i, 2 i, 3), normal (0, 1, 0) and (u, v) = (i / 10,
// m / 10); its 501 colour is the material's colour for that vertex.
#pragma once

#include "PlaneTestPlanes.h"

#include "en3d/Texture.h"
#include "ilib/Filemem.h"

#include <array>
#include <string>
#include <vector>

namespace plane_test {

struct SmoMaterial
{
    std::vector<uint16_t> strip; // n + 2 indices; empty: no strip
    int32_t vertices = 0;
    int32_t texture = 0;
    std::array<float, 4> ambient{1.0f, 0.2f, 0.4f, 0.6f}; // alpha, red, green, blue
    std::array<float, 4> specular{1.0f, 0.5f, 0.5f, 0.5f};
    std::array<float, 4> emissive{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<std::array<float, 3>> colours; // 501; white when missing
};

// One material of a detail level.
struct SmoLevelMaterial
{
    std::vector<uint16_t> strip;
    int32_t vertices = 0;
};

struct SmoRecord
{
    int version = 500;
    std::vector<SmoMaterial> materials;
    std::vector<std::string> textures; // names; no embedded images
    std::vector<std::vector<SmoLevelMaterial>> levels;
    float size = 50.0f;
    Data sections; // without the end tag
    int32_t end_tag = 0;
    bool with_end = true;
};

// The plane tests with the two textures the records name, "WOOD" and
// "STONE", held by the texture manager.
class StaticPlaneTest : public PlaneTest
{
protected:
    void SetUp() override
    {
        PlaneTest::SetUp();
        wood = texture_mgr.create_basic();
        wood->set_name("WOOD");
        stone = texture_mgr.create_basic();
        stone->set_name("STONE");
        wood->kind = stone->kind = Texture::kind_plain;
    }
    void TearDown() override
    {
        texture_mgr.release(wood);
        texture_mgr.release(stone);
        PlaneTest::TearDown();
    }
    TextureBasic* wood = nullptr;
    TextureBasic* stone = nullptr;
};

// Plane data read at once from memory.
inline int read_plane_bytes(Plane& p, const std::string& bytes)
{
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    return p.read(f, 0);
}

inline void smo_vertex(Data& d, int m, int i)
{
    d.f32(0).f32(1).f32(0);
    d.f32(float(100 * m + i)).f32(float(2 * i)).f32(3);
    d.f32(float(i) / 10.0f).f32(float(m) / 10.0f);
}

inline void smo_strip(Data& d, const std::vector<uint16_t>& strip)
{
    d.i32(strip.empty() ? 0 : int32_t(strip.size()) - 2);
}

// The file: version, record, sections and the end tag.
inline std::string smo_file(const SmoRecord& rec)
{
    Data d;
    d.i32(rec.version).i32(int32_t(rec.materials.size())).i32(int32_t(rec.textures.size()));
    d.i32(int32_t(rec.levels.size())).f32(1).f32(2).f32(3).f32(rec.size);
    for (size_t m = 0; m < rec.materials.size(); ++m) {
        const SmoMaterial& mat = rec.materials[m];
        smo_strip(d, mat.strip);
        d.i32(mat.vertices);
        d.colour4(mat.ambient[0], mat.ambient[1], mat.ambient[2], mat.ambient[3]);
        d.colour4(1, 0.1f, 0.1f, 0.1f); // not used
        d.colour4(mat.specular[0], mat.specular[1], mat.specular[2], mat.specular[3]);
        d.colour4(mat.emissive[0], mat.emissive[1], mat.emissive[2], mat.emissive[3]);
        d.colour4(1, 0.9f, 0.9f, 0.9f); // not used
        d.i32(mat.texture);
        for (uint16_t i : mat.strip)
            d.u16(i);
        for (int i = 0; i < mat.vertices; ++i) {
            smo_vertex(d, int(m), i);
            if (rec.version == 501) {
                const auto c = size_t(i) < mat.colours.size() ? mat.colours[size_t(i)]
                                                              : std::array<float, 3>{1, 1, 1};
                d.colour(c[0], c[1], c[2]);
            }
        }
    }
    for (const std::string& t : rec.textures)
        d.name(t.c_str()).i32(0);
    for (const auto& level : rec.levels) {
        for (size_t m = 0; m < level.size(); ++m) {
            smo_strip(d, level[m].strip);
            d.i32(level[m].vertices);
            for (uint16_t i : level[m].strip)
                d.u16(i);
            for (int i = 0; i < level[m].vertices; ++i)
                smo_vertex(d, int(m), i);
        }
    }
    d.b += rec.sections.b;
    if (rec.with_end)
        d.i32(rec.end_tag);
    return d.b;
}

// Two materials: a strip with a degenerate run over four vertices, and a
// plain strip over four; one detail level of one triangle each.
inline SmoRecord two_material_record(int version)
{
    SmoRecord rec;
    rec.version = version;
    SmoMaterial a;
    a.strip = {0, 1, 2, 2, 3};
    a.vertices = 4;
    a.texture = 0;
    SmoMaterial b;
    b.strip = {0, 1, 2, 3};
    b.vertices = 4;
    b.texture = 1;
    b.colours = {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}};
    rec.materials = {a, b};
    rec.textures = {"WOOD.TGA", "STONE.TGA"};
    rec.levels = {{{{0, 1, 2}, 3}, {{2, 1, 0}, 3}}};
    return rec;
}

} // namespace plane_test
