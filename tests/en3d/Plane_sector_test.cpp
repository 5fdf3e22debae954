/*
 * Saves planes as sector records and loads them back, checking that geometry, materials and strips
 * survive and that damaged records are refused. The usual path builds a plane, or reads one from
 * generated bytes, passes it through the writing helper of the fixture and hands the resulting
 * bytes to the reading helper on a fresh plane. Since the record is held in a string, tests can
 * patch or cut it between those two steps, using offsets that spell out the record layout. The
 * version-50 test instead writes a whole file and reads it with the general byte reader.
 */
#include "StaticPlaneData.h"

#include "en3d/Math3D.h"
#include "en3d/Texture.h"
#include "ilib/File.h"
#include "ilib/Filemem.h"
#include "ilib/Mem.h"
#include "support/Bytes.h"
#include "support/NullSys3D.h"
#include "support/TempDir.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace plane_test;

// Returns the reader's own result, 1 for an accepted record and 0 for a refused one, so that
// callers can check both outcomes.
int read_sector(Plane& p, const std::string& bytes)
{
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    return p.read_from_file(f, 0);
}

class SectorPlaneTest : public StaticPlaneTest
{
protected:
    // What the writer puts in a file, read back as bytes.
    std::string written(Plane& p, int expected = 1)
    {
        const std::string path = dir / "SECTOR.PLN";
        File f;
        EXPECT_TRUE(f.create(path.c_str(), 0, 0));
        EXPECT_EQ(p.write(f), expected);
        // Closed before the same path is read back, so that the whole record is on disk by then.
        f.close();
        return contents(path);
    }

    TempDir dir;
};

// k shifts the overlay colour, shading kind and light map index (kinds 20 and 21 for k 0 and 1),
// so records swapped between two materials would show up.
void fill_material_fields(PlaneMaterial& m, int k)
{
    m.overlay_color = 0x11223344u + uint32_t(k);
    m.overlay_alpha = 0.25f;
    m.tint = 0x55667788u;
    m.options = 0x1234;
    m.shading_kind = 20 + k;
    m.blend_mode = 10;
    m.filter_group = 3;
    m.pass = 2;
    m.texture_control = 7;
    m.alpha_source = 1;
    m.lightmap_index = int16_t(k);
    m.material_flags = 0x1F;
}

TEST_F(SectorPlaneTest, RoundTripsFramesMaterialsVerticesTrianglesAndStrips)
{
    Plane p;
    ASSERT_EQ(read_plane_bytes(p, smo_file(two_material_record(501))), 1);
    for (int k = 0; k < p.material_count; ++k)
        fill_material_fields(p.materials[k], k);
    // Slot 3 is used with gaps before it, which shows that a texture returns to its own slot and
    // is not packed to the front.
    p.materials[1].set_texture(3, wood);
    p.frames[0].local = translation(4, 5, 6);
    p.world_space = 0x2A;
    const std::string data = written(p);

    Plane q;
    ASSERT_EQ(read_sector(q, data), 1);
    EXPECT_EQ(q.vertex_format, p.vertex_format);
    ASSERT_EQ(q.frame_count, 1);
    EXPECT_EQ(std::memcmp(&q.frames[0].local, &p.frames[0].local, sizeof(D3DMATRIX)), 0);
    EXPECT_EQ(q.world_space, 0x2A);
    ASSERT_EQ(q.vertex_count, p.vertex_count);
    // 36 bytes are one format 1 vertex: position 12, normal 12, colour 4 and texture coordinates
    // 8.
    EXPECT_EQ(std::memcmp(q.vertex_array(1), p.vertex_array(1), size_t(p.vertex_count) * 36), 0);
    ASSERT_EQ(q.primitive_count, p.primitive_count);
    // A triangle is three 16-bit indices, 6 bytes; its 16-bit material number lives in a separate
    // array, compared next.
    EXPECT_EQ(std::memcmp(q.indices, p.indices, size_t(p.primitive_count) * 6), 0);
    EXPECT_EQ(
        std::memcmp(q.primitive_materials, p.primitive_materials, size_t(p.primitive_count) * 2),
        0);
    EXPECT_EQ(q.has_strips, 1);
    EXPECT_EQ(q.use_strips, 1);
    ASSERT_EQ(q.strip_index_count, p.strip_index_count);
    EXPECT_EQ(std::memcmp(q.strip_indices, p.strip_indices, size_t(p.strip_index_count) * 2), 0);
    EXPECT_EQ(q.strip_lengths[0], p.strip_lengths[0]);
    EXPECT_EQ(q.strip_lengths[1], p.strip_lengths[1]);
    ASSERT_EQ(q.material_count, 2);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(q.materials[k].equals(p.materials[k]));
    }
    EXPECT_EQ(q.materials[0].textures[0], wood); // by kind and name
    EXPECT_EQ(q.materials[1].textures[3], wood);
}

TEST_F(SectorPlaneTest, RunTimeReferencesAreWrittenAsZerosAndNeverRead)
{
    Plane p;
    ASSERT_EQ(read_plane_bytes(p, smo_file(two_material_record(500))), 1);
    // The pointer must be non-null during the write, or the zeros expected at offset 72 would
    // prove nothing.
    p.materials[0].effect_slots = static_cast<uint32_t*>(MEM_GET_CLEAR(20));
    std::string data = written(p);
    MEM_DEL(p.materials[0].effect_slots);
    p.materials[0].effect_slots = nullptr;

    // The sum is 80, where the first material starts. The record proper takes 83 bytes and 5 more
    // fill it up to 88; the five 4-byte texture slots start at byte 36 of it.
    const size_t first = 4 + 4 + 64 + 4 + 4;                   // format, F, one frame, tag, M
    EXPECT_TRUE(filled_with(data.data() + first + 36, 20, 0)); // texture slots
    EXPECT_TRUE(filled_with(data.data() + first + 72, 4, 0));  // extension block
    EXPECT_TRUE(filled_with(data.data() + first + 83, 5, 0));  // after the record
    // Whatever stands there in a file never reaches a material.
    for (size_t at : {first + 36, first + 40, first + 72, first + 83, first + 87})
        data[at] = char(0x5A);
    Plane q;
    ASSERT_EQ(read_sector(q, data), 1);
    for (const Texture* t : q.materials[0].textures)
        EXPECT_TRUE(t == nullptr || t == wood);
    // Slot 0 was overwritten in the data too, yet resolves to the right texture, because the
    // stored kind and name decide and not the slot's bytes.
    EXPECT_EQ(q.materials[0].textures[0], wood);
    EXPECT_EQ(q.materials[0].textures[1], nullptr);
    EXPECT_EQ(q.materials[0].effect_slots, nullptr);
    EXPECT_TRUE(q.materials[1].equals(p.materials[1]));
}

TEST_F(SectorPlaneTest, APlaneWithoutStripsWritesNoStripSection)
{
    Plane p;
    p.init(3, 1, 1, 1);
    p.materials[0].init();
    for (int i = 0; i < 3; ++i)
        fill_vertex(p, i);
    p.set_triangle(0, 0, 0, 1, 2);
    const std::string data = written(p);
    // Head, frame, materials (one texture-less), vertices, triangles, then
    // "PSTP" 0 and the closing tags.
    EXPECT_EQ(data.size(), size_t(8 + 64 + 8 + 88 + 20 + 12 + 3 * 36 + 12 + 8 + 8 + 16 + 4));
    Plane q;
    ASSERT_EQ(read_sector(q, data), 1);
    EXPECT_EQ(q.has_strips, 0);
    EXPECT_EQ(q.strip_index_count, 0);
    EXPECT_EQ(q.primitive_count, 1);
}

TEST_F(SectorPlaneTest, TangentVerticesReadWhereTheDeviceDrawsThemOrNot)
{
    const uint8_t saved = sys3d.tangent_format_allowed;
    std::unique_ptr<Plane> p(make_plane(5, 4, 2, 1));
    for (int i = 0; i < 4; ++i)
        fill_vertex(*p, i);
    const std::string data = written(*p);
    // The same bytes are read under both settings. With 0 the format 5 vertices arrive as format
    // 2, and position and colour must survive that conversion.
    for (uint8_t allowed : {1, 0}) {
        SCOPED_TRACE(int(allowed));
        sys3d.tangent_format_allowed = allowed;
        Plane q;
        ASSERT_EQ(read_sector(q, data), 1);
        EXPECT_EQ(q.vertex_format, allowed ? 5 : 2);
        ASSERT_EQ(q.vertex_count, 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(position(q, i).y, float(2 * i));
            EXPECT_EQ(colour(q, i), colour(*p, i));
        }
    }
    sys3d.tangent_format_allowed = saved;
}

TEST_F(SectorPlaneTest, AFailedWriteSaysSo)
{
    Plane p;
    ASSERT_EQ(read_plane_bytes(p, smo_file(two_material_record(500))), 1);
    // Never created, so the write has no open file to go to and must return 0.
    File closed;
    EXPECT_EQ(p.write(closed), 0);
}

TEST_F(SectorPlaneTest, RefusesBadLayoutsLeavingAnEmptyPlane)
{
    Plane p;
    ASSERT_EQ(read_plane_bytes(p, smo_file(two_material_record(500))), 1);
    const std::string good = written(p);
    // Takes the first match, so the text of a tag must not turn up earlier in the record by
    // chance.
    auto at_tag = [&](const char* t) { return good.find(t); };
    // Overwrites as many bytes as it inserts, so the length and all later offsets hold and each
    // case has just one fault.
    auto replaced = [&](size_t at, const std::string& with) {
        std::string s = good;
        s.replace(at, with.size(), with);
        return s;
    };
    auto word = [](int32_t v) {
        Data d;
        d.i32(v);
        return d.b;
    };
    auto half = [](uint16_t v) {
        Data d;
        d.u16(v);
        return d.b;
    };
    const size_t tri = at_tag("PTRI") + 12; // tag, option, N
    // The material numbers follow all the index triples. With two materials, 0 and 1 are valid, so
    // 2 is the first number out of range.
    const size_t tri_materials = tri + size_t(p.primitive_count) * 6;
    // Skips 16 bytes and lands on the word with the size of the strip store; the first strip index
    // follows 4 bytes later.
    const size_t strips = at_tag("PSTP") + 8 + 4 + 4; // tag, S, total, two lengths
    struct Case
    {
        const char* what;
        std::string data;
    };
    std::vector<Case> cases = {
        {"vertex format 0", replaced(0, word(0))},
        {"vertex format 10", replaced(0, word(10))},
        {"frame count beyond the data", replaced(4, word(1000))},
        {"triangle vertex beyond the vertices", replaced(tri + 2, half(8))},
        {"material number beyond the materials", replaced(tri_materials, half(2))},
        {"strip store of another size", replaced(strips, word(3))},
        {"strip index beyond the vertices", replaced(strips + 4, half(200))},
        {"strips present neither 0 nor 1", replaced(at_tag("PSTP") + 4, word(2))},
        {"material count beyond the data", replaced(at_tag("PMAT") + 4, word(70000))},
    };
    for (const char* t : {"PMAT", "PVTX", "PTRI", "PSTP", "PEX1", "PEX2", "PEND"})
        cases.push_back({t, replaced(at_tag(t), "PXXX")});
    // Lengths run 0, 7, 14 and so on, always below the full size. Stepping by 7 makes cuts fall
    // inside 4-byte fields as well as between them, and the empty input is included.
    for (size_t n = 0; n < good.size(); n += 7)
        cases.push_back({"cut short", good.substr(0, n)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(c.data.size());
        Plane q;
        EXPECT_EQ(read_sector(q, c.data), 0);
        expect_read_left(q, 0);
    }
}

// The corners of every triangle by position, with the material's texture:
// the version-50 writer numbers vertices per material, so only these stay.
std::vector<std::pair<std::string, std::vector<float>>> corners(const Plane& p)
{
    std::vector<std::pair<std::string, std::vector<float>>> out;
    const auto* v = static_cast<const PlaneVertex1*>(p.vertex_array(1));
    for (int32_t t = 0; t < p.primitive_count; ++t) {
        std::vector<float> c;
        // Corners stay in stored order, so a reversed winding or another starting corner counts as
        // a difference. Each corner gives six floats, 18 per triangle.
        for (uint16_t k : {p.indices[t].a, p.indices[t].b, p.indices[t].c})
            c.insert(c.end(), {v[k].pos.x, v[k].pos.y, v[k].pos.z, v[k].normal.y, v[k].u, v[k].v});
        const Texture* tex = p.materials[p.primitive_materials[t]].textures[0];
        out.emplace_back(tex ? tex->name : "", c);
    }
    // Sorts whole triangles by texture name and then by their numbers, so the order in which a
    // writer emits them does not matter.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(SectorPlaneTest, TheVersion50WriterIsReadBackAsTheSameTriangles)
{
    NullSys3D device; // the writer makes the device buffers first
    Plane p;
    ASSERT_EQ(read_plane_bytes(p, smo_file(two_material_record(500))), 1);
    const std::string path = dir / "V50.SMO";
    File f;
    ASSERT_TRUE(f.create(path.c_str(), 0, 0));
    ASSERT_EQ(p.write_v50(f), 1);
    f.close();
    Plane q;
    ASSERT_EQ(read_plane_bytes(q, contents(path)), 1);
    EXPECT_EQ(corners(q), corners(p));
    EXPECT_EQ(q.material_count, p.material_count);
}

} // namespace
