/*
 * Feeds static-plane records built in memory to two plane readers, one taking the whole record in
 * a call and one working in steps, and checks the plane that is left. A test alters an SmoRecord,
 * smo_file turns it into bytes, and both readers are usually given the same bytes so that their
 * results can be compared. The stepwise reader keeps its progress in a PlaneReadState, which is
 * cleared before the first call and whose resume position says where the file must stand for the
 * next one. A result of 1 means a plane was read, 0 that the record was refused and -1 that more
 * calls are needed.
 */
#include "StaticPlaneData.h"

#include "en3d/Texture.h"
#include "ilib/Filemem.h"
#include "support/TestRandom.h"
#include "win32/Clock.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace plane_test;

// At namespace scope because the lambdas put into Plane::read_clock capture nothing and so can
// only reach a variable like this one. Tests that use it set it to 0 first.
uint32_t fake_clock = 0;

// Reads stepwise, putting the file back at the resume position between
// calls as the model reader does.
int read_stepwise(Plane& p, const std::string& bytes, PlaneReadState& state, int& calls)
{
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    // Starts as "more to do", so that the loop makes its first call.
    int r = -1;
    // The limit of 1000 calls turns a reader that never finishes into a result of -1, which fails
    // the caller's comparison instead of hanging the test run.
    for (calls = 0; r == -1 && calls < 1000; ++calls) {
        f.seek(0, 0);
        f.seek(state.resume_position, 0);
        r = p.read_step(f, state, 0);
    }
    return r;
}

// For tests that need only the result. The state lives just for this call, so its buffers are
// freed here whether the read succeeded or was refused part way.
int read_stepwise(Plane& p, const std::string& bytes)
{
    PlaneReadState state;
    Plane::clear_read_state(state);
    int calls = 0;
    const int r = read_stepwise(p, bytes, state, calls);
    Plane::free_read_buffers(state);
    return r;
}

// What a read leaves, detail levels included.
void expect_left(const Plane& p, int result)
{
    expect_read_left(p, result);
    // Only a refused read has fixed expectations for the detail levels: every slot is null and the
    // count is 0. After a success the number of levels depends on the record.
    if (result == 0) {
        for (const Plane* l : p.lod_planes)
            EXPECT_EQ(l, nullptr);
        EXPECT_EQ(p.lod_count, 0);
    }
}

struct Triangle
{
    uint16_t a, b, c, material;
    // Lets whole vectors of triangles be compared with EXPECT_EQ. Corner order counts, so a
    // triangle with reversed winding is a different one.
    bool operator==(const Triangle&) const = default;
};

// Joins each index triple with its material and sorts the list, so the tests don't depend on the
// order in which a reader stores its triangles. Corners are not rearranged inside a triangle,
// which keeps winding errors visible.
std::vector<Triangle> triangles(const Plane& p)
{
    std::vector<Triangle> out;
    for (int32_t i = 0; i < p.primitive_count; ++i)
        out.push_back({p.indices[i].a, p.indices[i].b, p.indices[i].c, p.primitive_materials[i]});
    std::sort(out.begin(), out.end(), [](const Triangle& x, const Triangle& y) {
        return std::tie(x.material, x.a, x.b, x.c) < std::tie(y.material, y.a, y.b, y.c);
    });
    return out;
}

class StaticReadTest : public StaticPlaneTest
{
protected:
    void TearDown() override
    {
        // The clock is a static member shared by all planes. Without this, a fake clock set by one
        // test would still drive the stepwise reads of the next.
        Plane::read_clock = plat::get_tick_count;
        StaticPlaneTest::TearDown();
    }
};

TEST_F(StaticReadTest, ReadsMaterialsStripsVerticesAndDetailLevels)
{
    struct Case
    {
        int version;
        bool stepwise;
        uint32_t ambient_b, specular, vertex_colour_b;
    };
    // The one-shot read takes only the emissive colour from the file; the
    // stepwise read the ambient and specular colours too.
    const Case cases[] = {
        {500, false, 0xFFF0F0F0u, 0xC8C8C8C8u, 0xFFF0F0F0u},
        {500, true, 0xFFF0F0F0u, 0xFF7F7F7Fu, 0xFFF0F0F0u},
        {501, false, 0xFFF0F0F0u, 0xC8C8C8C8u, 0xFF7F7F7Fu},
        {501, true, 0xFF336699u, 0xFF7F7F7Fu, 0xFF7F7F7Fu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << (c.stepwise ? " stepwise" : " at once"));
        const std::string data = smo_file(two_material_record(c.version));
        Plane p;
        // The result is asserted, not just expected, because the checks below index into arrays
        // that a refused read doesn't leave.
        ASSERT_EQ(c.stepwise ? read_stepwise(p, data) : read_plane_bytes(p, data), 1);
        EXPECT_EQ(p.vertex_format, 1);
        EXPECT_EQ(p.frame_mode, 4);
        EXPECT_EQ(p.frame_count, 1);
        ASSERT_EQ(p.material_count, 2);
        ASSERT_EQ(p.vertex_count, 8);
        // (0, 1, 2, 2, 3): one triangle, the parity flipping past the
        // degenerate ones; (0, 1, 2, 3) after the first material's vertices.
        EXPECT_EQ(triangles(p), (std::vector<Triangle>{{0, 1, 2, 0}, {4, 5, 6, 1}, {6, 5, 7, 1}}));
        EXPECT_TRUE(p.has_strips);
        EXPECT_TRUE(p.use_strips);
        // The strips are stored one after the other, 5 + 4 = 9 indices. Entry 5 is thus the first
        // index of the second strip: 0 in the file, 4 once the first material's four vertices are
        // added.
        EXPECT_EQ(p.strip_index_count, 9);
        EXPECT_EQ(p.strip_indices[5], 4); // made absolute
        // Vertex 6 is the third vertex of the second material (6 - 4 = 2), so these values also
        // show that the second vertex block landed behind the first.
        const auto* v = static_cast<const PlaneVertex1*>(p.vertex_array(1));
        EXPECT_FLOAT_EQ(v[6].pos.x, 102.0f);
        EXPECT_FLOAT_EQ(v[6].pos.y, 4.0f);
        EXPECT_FLOAT_EQ(v[6].pos.z, 3.0f);
        EXPECT_FLOAT_EQ(v[6].normal.y, 1.0f);
        EXPECT_FLOAT_EQ(v[6].u, 0.2f);
        EXPECT_FLOAT_EQ(v[6].v, 0.1f);
        EXPECT_EQ(v[1].color, c.version == 501 ? 0xFFFFFFFFu : 0xFFF0F0F0u);
        EXPECT_EQ(v[5].color, c.vertex_colour_b);

        const PlaneMaterial& a = p.materials[0];
        const PlaneMaterial& b = p.materials[1];
        EXPECT_EQ(a.textures[0], wood);
        EXPECT_EQ(b.textures[0], stone);
        EXPECT_EQ(a.diffuse, 0xFFF0F0F0u);
        EXPECT_EQ(a.ambient, 0xFFF0F0F0u);
        EXPECT_EQ(a.emissive, 0x000000FFu);
        EXPECT_EQ(a.specular, c.specular);
        EXPECT_FLOAT_EQ(a.power, 32.0f);
        EXPECT_EQ(a.options & 0xF000, 0);
        // Equal grey vertex colours still count as vertex colours.
        EXPECT_EQ(b.options & 0x1000, c.version == 501 ? 0x1000 : 0);
        EXPECT_EQ(b.ambient, c.ambient_b);

        // One detail level over the base plane's frames, with its materials.
        EXPECT_EQ(p.lod_count, 1);
        EXPECT_FLOAT_EQ(p.lod_radius, 100.0f);
        const Plane* l = p.lod_planes[0];
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->lod_owner, &p);
        EXPECT_EQ(l->frames, p.frames);
        EXPECT_EQ(l->owns_frames, 0);
        // The level has its own vertices, numbered from 0 again. Its second triangle uses 3 to 5,
        // so strip indices are offset by the level's vertices and not by those of the base plane.
        EXPECT_EQ(l->vertex_count, 6);
        EXPECT_EQ(triangles(*l), (std::vector<Triangle>{{0, 1, 2, 0}, {5, 4, 3, 1}}));
        EXPECT_EQ(static_cast<const PlaneVertex1*>(l->vertex_array(1))[4].color, 0xFFF0F0F0u);
        ASSERT_EQ(l->material_count, 2);
        EXPECT_TRUE(l->materials[1].equals(b));
        EXPECT_EQ(p.lod_planes[1], nullptr);
    }
}

TEST_F(StaticReadTest, NoDetailLevelsLeaveThePlanesLevelsAlone)
{
    SmoRecord rec = two_material_record(500);
    rec.levels.clear();
    Plane p;
    ASSERT_EQ(read_plane_bytes(p, smo_file(rec)), 1);
    EXPECT_EQ(p.lod_count, 0);
    EXPECT_EQ(p.lod_planes[0], nullptr);
}

// A material's state after the sections.
struct SectionCase
{
    const char* what;
    // Appends to the record's sections, which smo_file follows with the end tag unless with_end is
    // false.
    std::function<void(Data&)> sections; // per tag: the tag and a body per material
    // The textures are passed in because the lambdas in the table capture nothing and can't name
    // the fixture's members.
    std::function<void(const Plane&, const Texture* wood, const Texture* stone)> check;
};

TEST_F(StaticReadTest, SectionsOfStaticPlanes)
{
    const SectionCase cases[] = {
        {"alpha: kind 1 blends opaque, others translucent",
         [](Data& d) { d.i32(1).i32(1).i32(0).i32(2).i32(0); },
         [](const Plane& p, const Texture*, const Texture*) {
             // After tag 1 the bodies are (1, 0) for material 0 and (2, 0) for material 1. Kind 1
             // gives blend mode 1 in pass 1, kind 2 gives blend mode 10 in pass 2.
             EXPECT_EQ(p.materials[0].blend_mode, 1);
             EXPECT_EQ(p.materials[0].pass, 1);
             EXPECT_EQ(p.materials[1].blend_mode, 10);
             EXPECT_EQ(p.materials[1].pass, 2);
             EXPECT_EQ(p.materials[1].shading_kind, 0x20000);
             EXPECT_EQ(p.materials[1].alpha_source, 2);
         }},
        {"specular: full colour at power 32",
         [](Data& d) {
             // Each body is two words and one byte, so the second one starts unaligned. Material 0
             // names texture 0, which is wood; material 1 has -1 and keeps its plain shading kind
             // of 1.
             d.i32(2).i32(0).i32(0);
             d.b += char(1);
             d.i32(-1).i32(0);
             d.b += char(0);
         },
         [](const Plane& p, const Texture* wood, const Texture*) {
             const PlaneMaterial& m = p.materials[0];
             EXPECT_EQ(m.specular & 0x00FFFFFFu, 0x00FFFFFFu);
             EXPECT_FLOAT_EQ(m.power, 32.0f);
             EXPECT_EQ(m.shading_kind, 19);
             EXPECT_EQ(m.textures[1], wood);
             EXPECT_EQ(m.textures[2], wood);
             EXPECT_EQ(m.blend_mode, 30);
             EXPECT_EQ(m.options & 0xF, 2);
             EXPECT_EQ(p.materials[1].shading_kind, 1);
         }},
        {"flat normals: one word for the whole plane", [](Data& d) { d.i32(3).i32(1); },
         [](const Plane& p, const Texture*, const Texture*) {
             // One word serves both materials here. A reader that expected one per material would
             // swallow the end tag. Normals become (0, 1) in y and z, where the record's own have
             // y = 1.
             const auto* v = static_cast<const PlaneVertex1*>(p.vertex_array(1));
             for (int i = 0; i < p.vertex_count; ++i) {
                 EXPECT_FLOAT_EQ(v[i].normal.y, 0.0f);
                 EXPECT_FLOAT_EQ(v[i].normal.z, 1.0f);
             }
         }},
        {"second texture is tag 4 and does not end the sections",
         [](Data& d) {
             // The bodies are (2, 0) and (0xFFFF, 0): 2 leads to lightmap index 1 and the stone
             // texture, 0xFFFF to index -1. Tag 8 follows so that its blend mode 11 proves reading
             // went on past tag 4.
             d.i32(4).u16(2).u16(0).u16(0xFFFF).u16(0);
             d.i32(8).i32(0).u16(1).u16(0).i32(0).u16(0).u16(0);
         },
         [](const Plane& p, const Texture*, const Texture* stone) {
             const PlaneMaterial& m = p.materials[0];
             EXPECT_EQ(m.shading_kind, 20);
             EXPECT_EQ(m.textures[1], stone);
             EXPECT_EQ(m.lightmap_index, 1);
             EXPECT_EQ(m.material_flags & 1, 1);
             EXPECT_EQ(p.materials[1].lightmap_index, -1);
             EXPECT_EQ(p.materials[1].material_flags & 1, 0);
             EXPECT_EQ(m.blend_mode, 11); // the tag after it
         }},
        {"tint puts slot 0 into slot 1 only", [](Data& d) { d.i32(5).u16(1).u16(0); },
         [](const Plane& p, const Texture* wood, const Texture*) {
             const PlaneMaterial& m = p.materials[0];
             EXPECT_EQ(m.shading_kind, 38);
             EXPECT_EQ(m.textures[1], wood);
             EXPECT_EQ(m.textures[2], nullptr);
             EXPECT_EQ(m.tint, 0xFFFFFFFFu);
             EXPECT_TRUE(p.flags & Plane::flag_tint);
         }},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        SmoRecord rec = two_material_record(500);
        c.sections(rec.sections);
        for (bool stepwise : {false, true}) {
            Plane p;
            const std::string data = smo_file(rec);
            ASSERT_EQ(stepwise ? read_stepwise(p, data) : read_plane_bytes(p, data), 1);
            c.check(p, wood, stone);
            // The levels must carry the materials as they are after the sections, not as first
            // read from the material heads.
            EXPECT_TRUE(p.lod_planes[0]->materials[0].equals(p.materials[0]));
        }
    }
}

TEST_F(StaticReadTest, SectionsEndAtAnyTagOutsideOneToEightAndMustEnd)
{
    // 0 and 9 are the nearest values on either side of the known tags 1 to 8; the other two lie
    // further out.
    for (int32_t end : {0, -1, 9, 12345}) {
        SCOPED_TRACE(end);
        SmoRecord rec = two_material_record(501);
        rec.end_tag = end;
        Plane p;
        EXPECT_EQ(read_plane_bytes(p, smo_file(rec)), 1);
    }
    SmoRecord rec = two_material_record(501);
    // With no end tag the data stops where the next tag is expected, and that must refuse the
    // record even though the geometry was read in full.
    rec.with_end = false;
    for (bool stepwise : {false, true}) {
        Plane p;
        const std::string data = smo_file(rec);
        EXPECT_EQ(stepwise ? read_stepwise(p, data) : read_plane_bytes(p, data), 0);
        expect_left(p, 0);
    }
}

TEST_F(StaticReadTest, RefusesBadRecordsLeavingAnEmptyPlane)
{
    auto with = [](std::function<void(SmoRecord&)> f) {
        SmoRecord rec = two_material_record(500);
        f(rec);
        return smo_file(rec);
    };
    // Overwrites four bytes of the finished file, for counts that disagree with the data behind
    // them. Offsets 4, 8 and 12 hold the material, texture and level counts; 32 and 36 hold the
    // first material's strip length and vertex count.
    auto patched = [](int offset, int32_t value) {
        std::string s = smo_file(two_material_record(500));
        Data d;
        d.i32(value);
        s.replace(size_t(offset), 4, d.b);
        return s;
    };
    struct Case
    {
        const char* what;
        std::string data;
    };
    // The level of 1000 vertices is cut to 2000 bytes, far less than that many vertices take, so
    // that its count runs past the end of the data.
    const Case cases[] = {
        {"five detail levels", patched(12, 5)},
        {"negative detail levels", patched(12, -1)},
        {"negative material count", patched(4, -2)},
        {"material count beyond the data", patched(4, 100000)},
        {"negative texture count", patched(8, -1)},
        {"negative strip length", patched(32, -3)},
        {"vertex count beyond the data", patched(36, 0x10000000)},
        {"strip index beyond the material's vertices", with([](SmoRecord& r) {
             // The material has four vertices, so 4 is the first bad index. It would be valid in
             // the whole plane of eight, which means the check has to be made against the
             // material's own count.
             r.materials[0].strip = {0, 1, 4};
         })},
        {"level strip index beyond its vertices", with([](SmoRecord& r) {
             r.levels[0][1].strip = {0, 1, 3};
         })},
        {"level vertex count beyond the data",
         with([](SmoRecord& r) { r.levels[0][1].vertices = 1000; }).substr(0, 2000)},
        {"section body cut short", with([](SmoRecord& r) {
             // Tag 6 gets a single word for two materials and no end tag, so the data runs out
             // inside the section.
             r.sections.i32(6).i32(0);
             r.with_end = false;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool stepwise : {false, true}) {
            Plane p;
            EXPECT_EQ(stepwise ? read_stepwise(p, c.data) : read_plane_bytes(p, c.data), 0);
            expect_left(p, 0);
        }
    }
}

TEST_F(StaticReadTest, SurvivesTruncatedAndRandomData)
{
    SmoRecord rec = two_material_record(501);
    rec.sections.i32(1).i32(1).i32(0).i32(0).i32(0);
    const std::string good = smo_file(rec);
    // Each proper prefix must be refused by both readers, including the one that lacks just the
    // last byte of the end tag.
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        Plane p;
        EXPECT_EQ(read_plane_bytes(p, good.substr(0, n)), 0);
        expect_left(p, 0);
        Plane q;
        EXPECT_EQ(read_stepwise(q, good.substr(0, n)), 0);
        expect_left(q, 0);
    }
    // A fixed seed, so a failing round comes back on the next run.
    TestRandom rng(77);
    for (int round = 0; round < 1500; ++round) {
        std::string bad = good;
        // One to four bytes are overwritten. A changed float or colour can still give a readable
        // record, so no particular result is expected, only that both readers agree on it.
        for (int k = 0, flips = 1 + int(rng() % 4); k < flips; ++k)
            bad[rng() % bad.size()] = char(rng());
        Plane p;
        const int r = read_plane_bytes(p, bad);
        expect_left(p, r);
        Plane q;
        EXPECT_EQ(read_stepwise(q, bad), r);
        expect_left(q, r);
    }
}

// The plane's geometry and materials, with the colours the two readers take
// differently set aside.
struct Snapshot
{
    // Kept as raw bytes, so the two readers must agree bit for bit and not just within a
    // tolerance.
    std::vector<uint8_t> vertices, strips;
    std::vector<Triangle> tris;
    std::vector<PlaneMaterial> materials;
    std::vector<Snapshot> levels;

    explicit Snapshot(const Plane& p)
    {
        int32_t stride = 0;
        auto* v = static_cast<uint8_t*>(p.get_vertex(&stride));
        vertices.assign(v, v + size_t(p.vertex_count) * size_t(stride));
        auto* s = reinterpret_cast<uint8_t*>(p.strip_indices);
        strips.assign(s, s + size_t(p.strip_index_count) * 2);
        tris = triangles(p);
        materials.assign(p.materials, p.materials + p.material_count);
        // Works on the copies; the plane itself keeps its colours.
        for (PlaneMaterial& m : materials)
            m.ambient = m.specular = 0;
        // Each level is a plane too, so the constructor recurses into it. Empty slots are skipped,
        // which makes levels.size() the number of levels present.
        for (const Plane* l : p.lod_planes)
            if (l)
                levels.emplace_back(*l);
    }
    void expect_same(const Snapshot& o) const
    {
        EXPECT_EQ(vertices, o.vertices);
        EXPECT_EQ(strips, o.strips);
        EXPECT_EQ(tris, o.tris);
        // Stops before the loop below could index past the shorter list. The same is done for the
        // levels.
        ASSERT_EQ(materials.size(), o.materials.size());
        for (size_t m = 0; m < materials.size(); ++m)
            EXPECT_TRUE(materials[m].equals(o.materials[m])) << "material " << m;
        ASSERT_EQ(levels.size(), o.levels.size());
        for (size_t l = 0; l < levels.size(); ++l)
            levels[l].expect_same(o.levels[l]);
    }
};

TEST_F(StaticReadTest, StepwiseGivesTheSamePlaneAsOneShot)
{
    SmoRecord rec = two_material_record(501);
    // Duplicates the level, so the record has two and the reader has to go round its level loop
    // more than once.
    rec.levels.push_back(rec.levels[0]);
    rec.sections.i32(2).i32(0).i32(0);
    rec.sections.b += char(0);
    rec.sections.i32(-1).i32(0);
    rec.sections.b += char(0);
    const std::string data = smo_file(rec);
    Plane once;
    ASSERT_EQ(read_plane_bytes(once, data), 1);
    const Snapshot want(once);
    ASSERT_EQ(want.levels.size(), 2u);

    // Every call's second clock reading ends its slice: one step a call.
    fake_clock = 0;
    Plane::read_clock = [] { return fake_clock += 3; };
    PlaneReadState state;
    Plane::clear_read_state(state);
    Plane stepped;
    int calls = 0;
    ASSERT_EQ(read_stepwise(stepped, data, state, calls), 1);
    // Head with the first material's head, its strip, its vertices, the
    // second's three, then the textures with the levels and sections.
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(state.result, 1);
    EXPECT_EQ(state.step, 0);
    EXPECT_EQ(state.version, 501);
    EXPECT_EQ(state.resume_position, int32_t(data.size()));
    EXPECT_EQ(state.textures, nullptr); // given back at the end
    EXPECT_EQ(state.texture_indices, nullptr);
    Snapshot(stepped).expect_same(want);

    // With time to spare it all goes in one call.
    Plane::read_clock = [] { return uint32_t(77); };
    // The finished state has step 0 but still a result and a resume position at the end of the
    // data, so it must be cleared before the next read.
    Plane::clear_read_state(state);
    Plane fast;
    ASSERT_EQ(read_stepwise(fast, data, state, calls), 1);
    EXPECT_EQ(calls, 1);
    Snapshot(fast).expect_same(want);
}

TEST_F(StaticReadTest, AStepThatFindsItsSliceUsedReadsNothingOfThatPart)
{
    const std::string data = smo_file(two_material_record(500));
    fake_clock = 0;
    Plane::read_clock = [] { return fake_clock += 3; };
    PlaneReadState state;
    Plane::clear_read_state(state);
    Filemem f;
    f.attach_memory(data.data(), int32_t(data.size()), 0, 0);
    Plane p;
    // A single call, without the loop of read_stepwise, so that the state between two steps can be
    // looked at.
    ASSERT_EQ(p.read_step(f, state, 1), -1);
    // The head and the first material's head were read; its strip waits.
    EXPECT_EQ(state.step, PlaneReadState::step_material_strip);
    EXPECT_EQ(state.material_count, 2);
    EXPECT_EQ(state.texture_count, 2);
    EXPECT_EQ(state.level_count, 1);
    EXPECT_FLOAT_EQ(state.header[3], 50.0f);
    EXPECT_EQ(state.async_textures, 1);
    // 124 bytes: four words of counts, four header floats, the first material's strip length and
    // vertex count, its 80-byte block and one more word. Its strip starts right there.
    EXPECT_EQ(state.resume_position, 16 + 16 + 8 + 80 + 4);
    // The first material's vertices are already counted, but its triangles come from the strip,
    // which hasn't been read.
    EXPECT_EQ(p.vertex_count, 4);
    EXPECT_EQ(p.primitive_count, 0);
    // A reset gives the tables back and starts again.
    Plane::reset_read_state(state);
    EXPECT_EQ(state.step, 0);
    EXPECT_EQ(state.texture_indices, nullptr);
}

} // namespace
