/*
 * Feeds byte streams built in memory to Plane's skinned readers and checks the plane and the skin
 * they fill. The builder functions write versions 0, 50, 500 and 501, and the helpers wrap the
 * bytes in a Filemem and read them in one go or step by step. Results go to a local Plane and to
 * the file-wide skin, so new_skin has to run before a read that must not see the last one's
 * influences. Stepwise tests also replace Plane::read_clock to decide how much one call does. The
 * fixture puts that clock and the skinning settings back.
 */
#include "PlaneTestPlanes.h"

#include "en3d/Skin.h"
#include "ilib/Filemem.h"
#include "support/TestRandom.h"
#include "win32/Clock.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace plane_test;

// The skin the reader fills, new for each read.
std::unique_ptr<Skin> skin;

// The old skin is destroyed here, so pointers and references into it end with this call.
void new_skin()
{
    skin = std::make_unique<Skin>();
}

// The plane and the skin after a read: a refused one leaves both empty.
void expect_skinned_read_left(const Plane& p, int result)
{
    expect_read_left(p, result);
    // Only a refusal says something about the skin. After a successful read its size depends on
    // the data, and the tests check it themselves.
    if (result == 0) {
        EXPECT_EQ(skin->vertex_count(), 0);
    }
}

// What a test can vary per vertex of skinned(). The colour is written for version 501 only, as
// version 500 has none in its data.
struct Vertex
{
    float r, g, b;
    int influences;
};

// One material over five vertices with the strip (0, 1, 2, 2, 3, 4), the
// given frame count, one texture entry, then the given sections.
std::string skinned(int version, int frames, const std::vector<Vertex>& vs, const Data& sections,
                    int bone = 1)
{
    Data d;
    d.i32(version).i32(frames);
    d.i32(1).i32(1).i32(0); // M, T, reserved
    d.f32(1).f32(2).f32(3).f32(8);
    // The strip count is in triangles: six indices make 6 - 2 = 4, counting the degenerate ones.
    d.i32(4).i32(int32_t(vs.size()));
    d.colour4(1, 1, 0, 0).colour4(1, 0, 1, 0).colour4(1, 0, 0, 1).colour4(1, 1, 1, 1).i32(0);
    d.u16(0).u16(1).u16(2).u16(2).u16(3).u16(4);
    for (size_t i = 0; i < vs.size(); ++i) {
        d.f32(0.5f).f32(float(i));
        if (version == 501)
            d.f32(vs[i].r).f32(vs[i].g).f32(vs[i].b);
        // Number of extra words, number of influences, then the extra words themselves. The reader
        // has to skip the extra word to find the first influence.
        d.i32(1).i32(vs[i].influences).i32(0x7777); // one extra word
        for (int k = 0; k < vs[i].influences; ++k) {
            // Three influences weigh 0.75 + 0.25 + 0.25 = 1.25, on purpose not 1, so that tests
            // can see the normalising. A position and a normal follow, with the influence's number
            // as x to tell them apart.
            d.i32(k == 0 ? bone : 0).f32(k == 0 ? 0.75f : 0.25f);
            d.f32(float(k)).f32(0).f32(0).f32(0).f32(1).f32(0);
        }
    }
    // The table names the file with its extension, while the texture is registered without it, so
    // the lookup has to drop ".TGA".
    d.name("SKIN.TGA").i32(0);
    return d.b + sections.b;
}

// White is the colour that leaves a version 501 material unmarked, which makes this the neutral
// vertex set.
std::vector<Vertex> white(int n, int influences = 1)
{
    return std::vector<Vertex>(size_t(n), Vertex{1, 1, 1, influences});
}

int read_skinned(Plane& p, const std::string& bytes, int skinning = 0)
{
    // Attached to the caller's bytes for this call only; each read starts at position 0 of a new
    // file.
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    return p.read_skinned(f, skin.get(), skinning, 0);
}

// Saves the skinning settings that the tests change and puts them back, so that no test depends on
// which ran before it. Each test starts with an empty skin.
class SkinnedReadTest : public PlaneTest
{
protected:
    void SetUp() override
    {
        PlaneTest::SetUp();
        new_skin();
        saved_hw = sys3d.hw_skinning;
        saved_bones = sys3d.max_bones;
    }
    void TearDown() override
    {
        skin.reset();
        // Several tests install a fake clock. Left in place, it would drive the stepwise reads of
        // later tests.
        Plane::read_clock = plat::get_tick_count;
        sys3d.hw_skinning = saved_hw;
        sys3d.max_bones = saved_bones;
        PlaneTest::TearDown();
    }
    int32_t saved_hw = 0, saved_bones = 0;
};

TEST_F(SkinnedReadTest, ReadsStripsVerticesAndTextures)
{
    // Must exist before the read: the reader looks texture names up among those already
    // registered.
    TextureBasic* tex = texture_mgr.create_basic();
    tex->set_name("SKIN");
    Plane p;
    skin->add_vertices(2); // left from an earlier read
    ASSERT_EQ(read_skinned(p, skinned(500, 2, white(5, 3), Data())), 1);
    // Half of the 8 that stands fourth among the bounds.
    EXPECT_FLOAT_EQ(skin->radius, 4.0f);
    EXPECT_EQ(skin->bounds_given, 1);
    EXPECT_EQ(p.vertex_format, 1);
    EXPECT_EQ(p.frame_mode, 4);
    EXPECT_EQ(p.material_count, 1);
    EXPECT_EQ(p.vertex_count, 5);
    EXPECT_EQ(p.materials[0].ambient, 0xFFFF0000u);
    EXPECT_EQ(p.materials[0].textures[0], tex);
    // The degenerate positions still flip the parity.
    ASSERT_EQ(p.primitive_count, 2);
    // Strip position 0 gives (0, 1, 2). Positions 1 and 2 repeat vertex 2 and are dropped.
    // Position 3 is (2, 3, 4), and being odd it has its first two corners swapped to (3, 2, 4).
    // Counting only the kept triangles would turn it the other way round.
    EXPECT_EQ(p.indices[0].a, 0);
    EXPECT_EQ(p.indices[0].b, 1);
    EXPECT_EQ(p.indices[0].c, 2);
    EXPECT_EQ(p.indices[1].a, 3);
    EXPECT_EQ(p.indices[1].b, 2);
    EXPECT_EQ(p.indices[1].c, 4);
    EXPECT_TRUE(p.has_strips);
    EXPECT_TRUE(p.use_strips);
    EXPECT_EQ(p.strip_info, 4);
    EXPECT_EQ(p.strip_index_count, 6);
    // Processor skinning: two influences of three, in a cleared skin.
    ASSERT_EQ(skin->vertices.size(), 5u);
    EXPECT_EQ(skin->influence_count(0), 2);
    const auto* v = static_cast<PlaneVertex1*>(p.vertex_array(1));
    EXPECT_FLOAT_EQ(v[3].v, 3.0f);
    // Version 500 has no vertex colours, so the vertices get this fixed one.
    EXPECT_EQ(v[3].color, 0xFFF0F0F0u);
    texture_mgr.release(tex);
}

TEST_F(SkinnedReadTest, HardwareSkinningFillsTwoInfluences)
{
    // Both settings and the caller's skinning argument are needed for format 7, and the frames
    // must not outnumber max_bones. The loop at the end takes these conditions away one at a time.
    sys3d.hw_skinning = 1;
    sys3d.max_bones = 40;
    Plane p;
    ASSERT_EQ(read_skinned(p, skinned(500, 2, white(5, 3), Data()), 1), 1);
    EXPECT_EQ(p.vertex_format, 7);
    EXPECT_EQ(skin->influence_count(0), 3); // all influences go to the skin
    const auto* v = static_cast<PlaneVertex7*>(p.vertex_array(7));
    // The vertex holds a register number and not the bone's own: three registers per bone, so bone
    // 1 starts at 3 and bone 0 at 0.
    EXPECT_EQ(v[2].reg[0], 3); // bone 1
    // Read back after normalising: 0.75 of 0.75 + 0.25 + 0.25.
    EXPECT_FLOAT_EQ(v[2].weight[0], 0.6f);
    EXPECT_FLOAT_EQ(v[2].pos[1].x, 1.0f);
    EXPECT_FLOAT_EQ(v[2].normal[1].y, 1.0f);
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);

    // Zero frames, too many bones, or the caller's switch off: format 1.
    for (auto [frames, skinning] : {std::pair{0, 1}, {41, 1}, {2, 0}}) {
        // 41 frames are one more than the 40 bones set above. Only the chosen format is checked
        // here, not the result of the read.
        Plane q;
        read_skinned(q, skinned(500, frames, white(5), Data(), 0), skinning);
        EXPECT_EQ(q.vertex_format, 1) << frames << " " << skinning;
    }
}

TEST_F(SkinnedReadTest, Version501MarksVertexColoursOnlyWhenTheyMatter)
{
    struct Case
    {
        // The mark depends on the colours not being white, not on their differing from each other:
        // five equal greys are marked too.
        const char* what;
        std::vector<Vertex> vs;
        bool marked;
    } cases[] = {
        {"all white", white(5), false},
        {"all the same grey", std::vector<Vertex>(5, Vertex{0.5f, 0.5f, 0.5f, 1}), true},
        {"one differs",
         {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plane p;
        ASSERT_EQ(read_skinned(p, skinned(501, 2, c.vs, Data())), 1);
        // Unmarked, the material gets the default grey as ambient instead of the red in the data,
        // because no vertex colour will stand in for it.
        EXPECT_EQ((p.materials[0].options & 0x1000) != 0, c.marked);
        if (!c.marked) {
            EXPECT_EQ(p.materials[0].ambient, 0xFFF0F0F0u);
        }
    }
    Plane p;
    ASSERT_EQ(
        read_skinned(
            p, skinned(501, 2,
                       {{0, 0.5f, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
                       Data())),
        1);
    // Channels are scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so 0x7F.
    EXPECT_EQ(static_cast<PlaneVertex1*>(p.vertex_array(1))[0].color, 0xFF007FFFu);
}

TEST_F(SkinnedReadTest, SectionsChangeTheMaterials)
{
    TextureBasic* tex = texture_mgr.create_basic();
    tex->set_name("SKIN");
    Data s;
    // Each section is a number followed by one entry per material, here a single one. Entry sizes
    // differ from section to section, so a wrong size would make the reader take the next
    // section's number from the wrong place.
    s.i32(1).i32(-1).i32(0);                 // transparency off: only alpha_source
    s.i32(3).u16(0).u16(1).name("REFL.TGA"); // l = 0; the name is consumed
    s.i32(5).u16(1);                         // mirror
    s.i32(8).i32(0).u16(1).u16(0);           // blend variant 11
    s.i32(7).i32(1).u16(1);                  // glow
    // An unknown section number stops the reading without failing it, and the word behind it is
    // never looked at.
    s.i32(99).i32(12345);                    // ends the data
    Plane p;
    ASSERT_EQ(read_skinned(p, skinned(500, 2, white(5), s)), 1);
    const PlaneMaterial& m = p.materials[0];
    EXPECT_EQ(m.alpha_source, -1);
    EXPECT_EQ(m.pass, 3);
    EXPECT_EQ(m.lightmap_index, -1);
    // One bit for each of the four sections that set one, so a section that cleared another's bit
    // would show here.
    EXPECT_EQ(m.material_flags & 0x0F, 0x0F); // light map, reflection, mirror, glow
    EXPECT_EQ(m.shading_kind, 56);
    EXPECT_EQ(m.blend_mode, 43);
    EXPECT_EQ(m.tint, 0xFFFFFFFFu);
    EXPECT_EQ(m.textures[1], tex); // the mirror takes the diffuse texture
    EXPECT_NE(p.flags & Plane::flag_tint, 0);
    EXPECT_NE(p.flags2 & 0x01, 0);

    // Transparency with a one-bit-alpha answer and a light map from the table.
    Data t;
    t.i32(1).i32(1).i32(0);
    t.i32(3).u16(1).u16(0);
    // This entry ends in a single byte, which is added to the string directly. The 5 in it comes
    // out as a power of 50.
    t.i32(2).i32(5).i32(0).b += char(1);
    Plane q;
    ASSERT_EQ(read_skinned(q, skinned(500, 2, white(5), t)), 1);
    EXPECT_EQ(q.materials[0].blend_mode, 1);
    EXPECT_EQ(q.materials[0].lightmap_index, 0);
    EXPECT_EQ(q.materials[0].shading_kind, 19); // specular after the light map
    EXPECT_EQ(q.materials[0].options & 0xF, 2);
    EXPECT_FLOAT_EQ(q.materials[0].power, 50.0f);
    texture_mgr.release(tex);
}

TEST_F(SkinnedReadTest, ModelFaultsInSection6AreReportedNotFatal)
{
    sys3d.reflections_on = 1;
    sys3d.specular_maps_on = 1;
    struct Case
    {
        const char* what;
        // The eight numbers of one material's entry in section 6. Each row is well-formed data
        // describing a model that cannot be drawn as asked. Index 1000 is far past the one-entry
        // texture table, and even that must not refuse the plane.
        int32_t v[8];
    } cases[] = {
        {"no reflection map", {0, -1, 0, -1, 0, 1, -1, 0}},
        {"specular colour texture", {0, 0, 1, -1, 3, 0, -1, -1}},
        {"specular mask texture", {0, 0, 0, 5, 0, 0, -1, -1}},
        {"table index out of range", {0, 1000, 0, -1, 0, 0, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data s;
        s.i32(6);
        for (int32_t x : c.v)
            s.i32(x);
        Plane p;
        EXPECT_EQ(read_skinned(p, skinned(500, 2, white(5), s)), 1);
    }
}

TEST_F(SkinnedReadTest, SpecularMapConvertsThePlaneOnce)
{
    sys3d.specular_maps_on = 1;
    // With this off the conversion would stop at format 2, and the check for format 5 below would
    // fail.
    sys3d.tangent_format_allowed = 1;
    TextureBasic* tex = texture_mgr.create_basic();
    tex->set_name("SKIN");
    // sc = sm = 0 (mask in the map), alpha on; the second section converts no more.
    Data s;
    // The same section twice: the first turns format 1 into 5, and the second finds the plane
    // converted and must leave it so.
    for (int rep = 0; rep < 2; ++rep) {
        s.i32(6);
        for (int32_t x : {1, 0, 0, 0, 0, 0, -1, -1})
            s.i32(x);
    }
    Plane p;
    ASSERT_EQ(read_skinned(p, skinned(500, 2, white(5), s)), 1);
    EXPECT_EQ(p.vertex_format, 5);
    EXPECT_NE(p.flags & Plane::flag_bump, 0);
    const PlaneMaterial& m = p.materials[0];
    EXPECT_EQ(m.shading_kind, 48);
    EXPECT_EQ(m.textures[1], tex);
    EXPECT_EQ(m.blend_mode, 21);
    EXPECT_EQ(m.pass, 2);
    EXPECT_NE(m.options & 0x100, 0);
    texture_mgr.release(tex);
}

TEST_F(SkinnedReadTest, RefusesBadData)
{
    struct Case
    {
        // Each row breaks one rule. With one frame only bone 0 exists, so bone 1 is refused. Two
        // vertices cannot serve a strip that names vertex 4. Section 6 has one of its eight
        // numbers. The counts that exceed the data have to be caught before they are used as
        // sizes.
        const char* what;
        std::string data;
    } cases[] = {
        {"version 100", Data().i32(100).i32(0).b},
        {"version 7", Data().i32(7).i32(0).b},
        {"empty", ""},
        {"negative frame count", Data().i32(500).i32(-1).b},
        {"more frames than a plane counts", skinned(500, 256, white(5), Data())},
        {"bone past the frames", skinned(500, 1, white(5), Data(), 1)},
        {"strip index past the material", skinned(500, 2, white(2), Data())},
        {"section cut short", skinned(500, 2, white(5), Data().i32(6).i32(0))},
        {"material count past the data", Data().i32(500).i32(1).i32(1000).i32(0).i32(0).b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plane p;
        EXPECT_EQ(read_skinned(p, c.data), 0);
    }
    // More vertices than 16-bit numbers can hold.
    Data big;
    big.i32(500).i32(1).i32(1).i32(0).i32(0).f32(0).f32(0).f32(0).f32(0);
    big.i32(0).i32(65536);
    for (int k = 0; k < 4; ++k)
        big.colour4(0, 0, 0, 0);
    big.i32(0);
    // Sixteen zero bytes make a complete vertex: two coordinates, no extra words and no
    // influences. The data is therefore long enough, and only the count of 65536 can be the reason
    // for refusing it.
    big.b += std::string(65536 * 16, '\0');
    Plane p;
    EXPECT_EQ(read_skinned(p, big.b), 0);
}

TEST_F(SkinnedReadTest, SurvivesTruncatedAndRandomData)
{
    sys3d.hw_skinning = 1;
    sys3d.max_bones = 40;
    Data s;
    // Sections of several kinds follow the geometry, so that cuts and changed bytes reach their
    // parsing as well.
    s.i32(1).i32(0).i32(0).i32(3).u16(1).u16(1).name("X").i32(6);
    for (int k = 0; k < 8; ++k)
        s.i32(k % 2 ? -1 : 0);
    s.i32(7).i32(1).u16(1).i32(8).i32(0).u16(1).u16(1);
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    TestRandom rng(99);
    for (int version : {500, 501}) {
        const std::string good = skinned(version, 2, white(5, 3), s);
        ASSERT_EQ(
            [&] {
                // The undamaged data must be accepted first. Otherwise the loops below could pass
                // on data that was refused near its start.
                Plane p;
                return read_skinned(p, good, 1);
            }(),
            1);
        for (size_t n = 0; n + 4 < good.size(); ++n) {
            SCOPED_TRACE(n);
            // A cut that falls between two sections leaves valid data, so the read may succeed and
            // fill the skin. The next refusal needs a new one to check for emptiness.
            new_skin();
            Plane p;
            const int r = read_skinned(p, good.substr(0, n), 1);
            EXPECT_TRUE(r == 0 || r == 1);
            expect_skinned_read_left(p, r);
        }
        for (int round = 0; round < 2000; ++round) {
            new_skin();
            std::string bad = good;
            // One to four bytes are overwritten. A new value may equal the old one, so an accepted
            // read is no error here either.
            const int flips = 1 + int(rng() % 4);
            for (int k = 0; k < flips; ++k)
                bad[rng() % bad.size()] = char(rng());
            Plane p;
            // Odd rounds take the hardware path and even ones the processor path.
            const int r = read_skinned(p, bad, int(round % 2));
            EXPECT_TRUE(r == 0 || r == 1);
            expect_skinned_read_left(p, r);
        }
    }
}

// ---- skinned versions 0 and 50

// Version 0: one material of two triangles over three vertices and three
// texture-coordinate pairs; vertex 2 is named by corners with pairs 1 and 2.
std::string skinned_v0(int frames, int bone = 1)
{
    // Byte positions that the refusal test patches: vertex count at 16, coordinate count at 20,
    // triangle count at 28. Three colours of 12 bytes and the texture number follow, so the
    // corners begin at 72.
    Data d;
    d.i32(0).i32(frames);
    d.i32(1).i32(1).i32(3).i32(3).i32(0); // M, T, V, U, reserved
    d.i32(2).colour(1, 0, 0).colour(0, 1, 0).colour(0, 0, 1).i32(0);
    // Each corner is a vertex number and then a coordinate pair number. Vertex 2 first comes with
    // pair 1 and in the second triangle with pair 2, and the later one must win.
    d.u16(0).u16(0).u16(1).u16(1).u16(2).u16(1);
    d.u16(2).u16(2).u16(1).u16(1).u16(0).u16(0);
    d.name("HIDE.TGA").i32(0);
    d.f32(0.1f).f32(0.2f).f32(0.3f).f32(0.4f).f32(0.5f).f32(0.6f);
    for (int i = 0; i < 3; ++i) {
        // Influence count first, then the count of extra words, which stand behind the influences.
        // Versions 50 and later turn both round.
        d.i32(2).i32(1); // k, e
        // Bone, offset, then weight. The two weights add up to 1, so normalising leaves them as
        // they are.
        d.i32(bone).f32(float(i)).f32(1).f32(2).f32(0.75f);
        d.i32(0).f32(-1).f32(0).f32(0).f32(0.25f);
        d.i32(0x5555);
    }
    return d.b;
}

// Version 50: two materials, each a triangle over its own three vertices.
std::string skinned_v50(int frames, int bone = 1)
{
    Data d;
    d.i32(50).i32(frames);
    d.i32(2).i32(1).i32(0); // M, T, reserved
    for (int m = 0; m < 2; ++m) {
        d.i32(1).i32(3).colour(0.5f, 0.5f, 0.5f).colour(1, 1, 1).colour(0, 0, 0).i32(m);
        // Corners count from the material's own first vertex. For the second material (0, 2, 1)
        // has to become (3, 5, 4).
        d.u16(0).u16(2).u16(1);
        for (int i = 0; i < 3; ++i) {
            d.f32(0.25f * float(i)).f32(float(m));
            d.i32(1).i32(2).i32(0x5555); // e, k, extra word
            // The weight stands before the offset here and after it in version 0. Reading one
            // order as the other would put an offset into the weight.
            d.i32(bone).f32(0.6f).f32(float(i)).f32(float(m)).f32(3);
            d.i32(0).f32(0.4f).f32(9).f32(9).f32(9);
        }
    }
    d.name("HIDE").i32(0);
    return d.b;
}

// Hardware skinning on or off, with a fresh skin.
void use_skinning(int hw)
{
    // Called before a read, as the reader picks the vertex format from these settings. 40 bones
    // are plenty for the two or three frames used here.
    sys3d.hw_skinning = hw;
    sys3d.max_bones = 40;
    new_skin();
}

// Reads data with processor and with hardware skinning; the texture "HIDE"
// has translucent texels (they switch a material to alpha blending).
template <class Check> void read_both_ways(const std::string& data, Check check)
{
    TextureBasic* hide = texture_mgr.create_basic();
    hide->set_name("HIDE");
    hide->alpha_kind_cache = 1;
    // The same bytes go through both paths, each with a new skin and plane, and check is told by
    // hw which vertex layout to expect.
    for (int hw : {0, 1}) {
        SCOPED_TRACE(hw);
        use_skinning(hw);
        Plane p;
        ASSERT_EQ(read_skinned(p, data, 1), 1);
        check(p, hw, hide);
    }
    texture_mgr.release(hide);
}

TEST_F(SkinnedReadTest, ReadsVersion0)
{
    read_both_ways(skinned_v0(2), [](Plane& p, int hw, Texture* hide) {
        EXPECT_EQ(p.vertex_format, hw ? 7 : 1);
        EXPECT_EQ(p.frame_mode, 4);
        EXPECT_EQ(p.vertex_count, 3);
        ASSERT_EQ(p.primitive_count, 2);
        // Both triangles are kept in the order of the data, so the second one starts with vertex
        // 2.
        EXPECT_EQ(p.indices[1].a, 2);
        EXPECT_EQ(p.materials[0].ambient, 0xFFFF0000u);
        EXPECT_EQ(p.materials[0].textures[0], hide);
        EXPECT_EQ(p.materials[0].pass, 2);
        EXPECT_EQ(p.materials[0].blend_mode, 10);
        // Every influence reaches the skin, the offset standing in for the normal.
        ASSERT_EQ(skin->vertices.size(), 3u);
        ASSERT_EQ(size_t(skin->influence_count(2)), 2u);
        EXPECT_EQ(skin->influence(2, 0).bone, 1);
        // Vertex 2 wrote its own number as the x of its first offset, and (2, 1, 2) also has to
        // appear as the normal.
        EXPECT_FLOAT_EQ(skin->influence(2, 0).position.x, 2.0f);
        EXPECT_FLOAT_EQ(skin->influence(2, 0).normal.z, 2.0f);
        EXPECT_FLOAT_EQ(skin->influence(2, 0).weight, 0.75f);
        EXPECT_FLOAT_EQ(skin->influence(2, 1).position.x, -1.0f);
        // Vertex 2's pair comes from its last corner (pair 2); vertex 1 keeps pair 1.
        if (hw) {
            const auto* v = static_cast<PlaneVertex7*>(p.vertex_array(7));
            EXPECT_FLOAT_EQ(v[2].u, 0.5f);
            EXPECT_FLOAT_EQ(v[1].v, 0.4f);
            // Bones 1 and 0 at three registers each.
            EXPECT_EQ(v[2].reg[0], 3);
            EXPECT_EQ(v[2].reg[1], 0);
            EXPECT_FLOAT_EQ(v[2].weight[1], 0.25f);
            EXPECT_FLOAT_EQ(v[2].pos[0].y, 1.0f);
            EXPECT_EQ(v[0].color, 0xFFF0F0F0u);
        } else {
            const auto* v = static_cast<PlaneVertex1*>(p.vertex_array(1));
            EXPECT_FLOAT_EQ(v[2].u, 0.5f);
            EXPECT_FLOAT_EQ(v[1].v, 0.4f);
            EXPECT_EQ(v[0].color, 0xFFF0F0F0u);
        }
    });
}

TEST_F(SkinnedReadTest, ReadsVersion50)
{
    read_both_ways(skinned_v50(2), [](Plane& p, int hw, Texture* hide) {
        EXPECT_EQ(p.vertex_format, hw ? 7 : 1);
        EXPECT_EQ(p.material_count, 2);
        EXPECT_EQ(p.vertex_count, 6);
        ASSERT_EQ(p.primitive_count, 2);
        // Counted from the material's first vertex; sorted by material.
        EXPECT_EQ(p.primitive_materials[1], 1);
        EXPECT_EQ(p.indices[1].a, 3);
        EXPECT_EQ(p.indices[1].b, 5);
        EXPECT_EQ(p.materials[0].textures[0], hide);
        EXPECT_EQ(p.materials[0].pass, 2); // skinned 50 always switches
        // Its texture number is 1, but the table has only entry 0. The slot stays empty and the
        // read goes on.
        EXPECT_EQ(p.materials[1].textures[0], nullptr);
        ASSERT_EQ(skin->vertices.size(), 6u);
        // Vertex 4 is the second material's vertex 1, so x is 1 from the vertex and y is 1 from
        // the material.
        EXPECT_FLOAT_EQ(skin->influence(4, 0).weight, 0.6f);
        EXPECT_FLOAT_EQ(skin->influence(4, 0).position.x, 1.0f);
        EXPECT_FLOAT_EQ(skin->influence(4, 0).position.y, 1.0f);
        EXPECT_FLOAT_EQ(skin->influence(4, 0).normal.z, 3.0f);
        if (hw) {
            const auto* v = static_cast<PlaneVertex7*>(p.vertex_array(7));
            EXPECT_FLOAT_EQ(v[4].u, 0.25f);
            EXPECT_FLOAT_EQ(v[4].v, 1.0f);
            EXPECT_EQ(v[4].reg[0], 3);
            EXPECT_FLOAT_EQ(v[4].weight[1], 0.4f);
            // The second influence's offset, used as its normal because this version stores none.
            EXPECT_FLOAT_EQ(v[4].normal[1].x, 9.0f);
        } else {
            const auto* v = static_cast<PlaneVertex1*>(p.vertex_array(1));
            EXPECT_FLOAT_EQ(v[5].u, 0.5f);
            EXPECT_EQ(v[5].color, 0xFFF0F0F0u);
        }
    });
}

TEST_F(SkinnedReadTest, RefusesBadEarlyVersions)
{
    // Overwrites four bytes in a copy of the data, so the good strings can serve for several rows.
    auto patched = [](std::string s, size_t at, int32_t v) {
        Data d;
        d.i32(v);
        s.replace(at, 4, d.b);
        return s;
    };
    const std::string v0 = skinned_v0(2), v50 = skinned_v50(2);
    // In version 0 the patched positions 16, 20 and 28 are the vertex, coordinate and triangle
    // counts. In version 50 position 8 is the material count and 24 the first material's vertex
    // count.
    struct Case
    {
        const char* what;
        std::string data;
    } cases[] = {
        {"v0 bone past the frames", skinned_v0(1)},
        {"v0 vertex count past the data", patched(v0, 16, 100000)},
        {"v0 texture-coordinate count past the data", patched(v0, 20, 1000)},
        {"v0 triangle count past the data", patched(v0, 28, 1000)},
        {"v0 cut in the vertices", v0.substr(0, v0.size() - 10)},
        {"v50 bone past the frames", skinned_v50(1)},
        {"v50 material count past the data", patched(v50, 8, 1000)},
        {"v50 vertex count past the data", patched(v50, 24, 5000)},
        {"v50 cut in the vertices", v50.substr(0, v50.size() - 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plane p;
        EXPECT_EQ(read_skinned(p, c.data), 0);
    }
    // A corner naming a pair or a vertex past the pools.
    for (size_t at : {size_t(76), size_t(78)}) {
        // Corners start at byte 72 with four bytes each, so 76 is the second corner's vertex
        // number and 78 its pair number. Setting the low byte to 7 goes past the three entries of
        // either pool.
        std::string bad = v0;
        bad[at] = 7;
        Plane p;
        EXPECT_EQ(read_skinned(p, bad), 0) << at;
    }
}

// ---- the stepwise skinned reader

// Three materials of version 501 over the strip of skinned(), a texture
// table of two entries and a few sections, among them a model fault.
std::string stepped_plane()
{
    // The head sizes matter to the position checks: 8 bytes for version and frames, 28 for counts
    // and bounds, and 76 per material head.
    Data d;
    d.i32(501).i32(3);
    d.i32(3).i32(2).i32(0).f32(0).f32(0).f32(0).f32(2);
    for (int m = 0; m < 3; ++m) {
        // The middle material has vertices but an empty strip and writes no indices, so the
        // readers must cope with a material that gives no triangles.
        d.i32(m == 1 ? 0 : 4).i32(5);
        d.colour4(1, 1, 0, 0).colour4(1, 0, 1, 0).colour4(1, 0, 0, 1).colour4(1, 1, 1, 1);
        d.i32(m % 2);
        if (m != 1)
            d.u16(0).u16(1).u16(2).u16(2).u16(3).u16(4);
        for (int i = 0; i < 5; ++i) {
            // Green is m / 4 and never reaches 1, so every material has vertex colours that
            // matter.
            d.f32(0.5f).f32(float(i + m)).f32(1).f32(float(m) / 4).f32(1);
            d.i32(0).i32(2);
            // Bones m and 2: in the last material both influences name the same bone.
            d.i32(m).f32(0.75f).f32(float(i)).f32(0).f32(0).f32(0).f32(1).f32(0);
            d.i32(2).f32(0.25f).f32(0).f32(float(m)).f32(0).f32(1).f32(0).f32(0);
        }
    }
    d.name("SKIN.TGA").i32(0).name("MASK").i32(0);
    d.i32(1).i32(-1).i32(0).i32(1).i32(0).i32(2).i32(0);
    // Three entries of eight numbers. The last has the pattern that the section 6 test calls "no
    // reflection map", so the reader meets a fault and must still go on to the end.
    d.i32(6);
    for (int m = 0; m < 3; ++m)
        for (int32_t x : {1, -1, 0, -1, 0, int(m == 2), m == 2 ? -1 : 1, 0})
            d.i32(x);
    // Closes the sections. The reader consumes it, since the final resume position is the full
    // length of the data.
    d.i32(0);
    return d.b;
}

// Kept outside the tests so that lambdas without captures can advance it when they stand in for
// the clock.
uint32_t fake_clock = 0;

// Reads stepwise, putting the file back at the resume position between
// calls (after moving it elsewhere, as another reader of the file would).
int read_stepwise(Plane& p, const std::string& bytes, PlaneSkinnedReadState& state, int& calls,
                  int skinning = 0)
{
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    int r = -1;
    // The reader answers -1 while there is more to do. The limit keeps a reader that makes no
    // progress from looping for ever; the -1 returned then fails the caller's check. The state
    // must be cleared beforehand, as its resume position is used from the first call on.
    for (calls = 0; r == -1 && calls < 1000; ++calls) {
        f.seek(0, 0);
        f.seek(state.resume_position, 0);
        r = p.read_skinned_step(f, skin.get(), state, skinning, 0);
    }
    return r;
}

// Copies everything that is compared out of the plane and the skin, so that the next read can
// start with a new skin. It has to be built right after its read, because the influences come from
// the file-wide skin and not from the plane.
struct Snapshot
{
    std::vector<uint8_t> vertices, indices, strips;
    std::vector<uint16_t> primitive_materials;
    std::vector<PlaneMaterial> materials;
    std::vector<SkinInfluence> influences;
    int8_t format;
    uint8_t flags, flags2;

    explicit Snapshot(Plane& p) : format(p.vertex_format), flags(p.flags), flags2(p.flags2)
    {
        int32_t stride = 0;
        auto* v = static_cast<uint8_t*>(p.get_vertex(&stride));
        vertices.assign(v, v + size_t(p.vertex_count) * size_t(stride));
        auto* i = reinterpret_cast<uint8_t*>(p.indices);
        // Six bytes per primitive: three 16-bit corners. Only entries in use are copied, as spare
        // capacity may differ between two equal planes.
        indices.assign(i, i + size_t(p.primitive_count) * 6);
        primitive_materials.assign(p.primitive_materials,
                                   p.primitive_materials + p.primitive_count);
        auto* s = reinterpret_cast<uint8_t*>(p.strip_indices);
        strips.assign(s, s + size_t(p.strip_index_count) * 2);
        materials.assign(p.materials, p.materials + p.material_count);
        for (const SkinVertex& sv : skin->vertices)
            influences.insert(influences.end(), sv.influence, sv.influence + sv.count);
    }
    void expect_same(const Snapshot& o) const
    {
        EXPECT_EQ(format, o.format);
        EXPECT_EQ(flags, o.flags);
        EXPECT_EQ(flags2, o.flags2);
        EXPECT_EQ(vertices, o.vertices);
        EXPECT_EQ(indices, o.indices);
        EXPECT_EQ(strips, o.strips);
        EXPECT_EQ(primitive_materials, o.primitive_materials);
        // A failed ASSERT leaves this function, so the loop below never indexes past the shorter
        // list.
        ASSERT_EQ(materials.size(), o.materials.size());
        for (size_t m = 0; m < materials.size(); ++m)
            EXPECT_TRUE(materials[m].equals(o.materials[m])) << "material " << m;
        ASSERT_EQ(influences.size(), o.influences.size());
        for (size_t k = 0; k < influences.size(); ++k) {
            EXPECT_EQ(influences[k].bone, o.influences[k].bone);
            // Compared exactly and not within a tolerance: both readers must do the same
            // arithmetic, not merely come close.
            EXPECT_EQ(influences[k].weight, o.influences[k].weight);
        }
    }
};

TEST_F(SkinnedReadTest, StepwiseGivesTheSamePlaneAsOneShot)
{
    sys3d.reflections_on = 1;
    TextureBasic* tex = texture_mgr.create_basic();
    tex->set_name("SKIN");
    TextureBasic* mask = texture_mgr.create_basic();
    mask->set_name("MASK");
    const std::string data = stepped_plane();
    for (int hw : {0, 1}) {
        SCOPED_TRACE(hw);
        use_skinning(hw);
        Plane once;
        ASSERT_EQ(read_skinned(once, data, 1), 1);
        // Taken before new_skin below, which destroys the influences of the one-shot read.
        const Snapshot want(once);
        EXPECT_EQ(want.materials[1].textures[0], mask);
        EXPECT_EQ(want.materials[2].textures[1], tex); // reported fault, entry left

        // Every call's second clock reading ends its slice: one step a call.
        new_skin();
        fake_clock = 0;
        Plane::read_clock = [] { return fake_clock += 3; };
        PlaneSkinnedReadState state;
        Plane::clear_skinned_read_state(state);
        Plane stepped;
        int calls = 0;
        ASSERT_EQ(read_stepwise(stepped, data, state, calls, 1), 1);
        // Head with the first material's, then strip, vertices, the next
        // head..., and the texture table with the sections.
        EXPECT_EQ(calls, 10);
        EXPECT_EQ(state.result, 1);
        EXPECT_EQ(state.resume_position, int32_t(data.size()));
        Snapshot(stepped).expect_same(want);
        Plane::reset_skinned_read_state(state);

        // With time to spare it all goes in one call.
        new_skin();
        // A clock that stands still never uses up the slice.
        Plane::read_clock = [] { return uint32_t(77); };
        // Clearing only overwrites the fields and frees nothing, so the buffers of the previous
        // run have to go through reset_skinned_read_state first.
        Plane::clear_skinned_read_state(state);
        Plane fast;
        ASSERT_EQ(read_stepwise(fast, data, state, calls, 1), 1);
        EXPECT_EQ(calls, 1);
        Snapshot(fast).expect_same(want);
        Plane::reset_skinned_read_state(state);
    }
    texture_mgr.release(tex);
    texture_mgr.release(mask);
}

TEST_F(SkinnedReadTest, StepStateKeepsPositionAndTables)
{
    TextureBasic* tex = texture_mgr.create_basic();
    tex->set_name("SKIN");
    const std::string data = stepped_plane();
    fake_clock = 0;
    Plane::read_clock = [] { return fake_clock += 3; };
    PlaneSkinnedReadState state;
    // Filled with garbage to show that clearing works on raw memory: it may not look at the old
    // pointers, let alone free them.
    std::memset(&state, 0x5A, sizeof state);
    EXPECT_EQ(&Plane::clear_skinned_read_state(state), &state);
    EXPECT_EQ(state.phase, 0);
    EXPECT_EQ(state.textures, nullptr);

    Filemem f;
    f.attach_memory(data.data(), int32_t(data.size()), 0, 0);
    Plane p;
    ASSERT_EQ(p.read_skinned_step(f, skin.get(), state, 0, 1), -1);
    EXPECT_EQ(state.version, 501);
    EXPECT_EQ(state.frame_count, 3);
    EXPECT_EQ(state.async_textures, 1);
    EXPECT_EQ(state.material_count, 3);
    EXPECT_EQ(state.texture_count, 2);
    EXPECT_FLOAT_EQ(state.bounds[3], 2.0f);
    EXPECT_EQ(state.phase, PlaneSkinnedReadState::phase_material_strip);
    // 8 for version and frames, 28 for three counts and four bounds, and 76 for the head: two
    // counts, four colours of 16 bytes and the texture number.
    EXPECT_EQ(state.resume_position, 8 + 28 + 76); // just after the first head
    EXPECT_EQ(state.resume_position, f.tell());
    ASSERT_NE(state.texture_indices, nullptr);

    // Given up before the texture table: only the index table to free.
    int r = -1;
    while (r == -1 && state.phase != PlaneSkinnedReadState::phase_textures) {
        f.seek(state.resume_position, 0);
        r = p.read_skinned_step(f, skin.get(), state, 0, 1);
    }
    ASSERT_EQ(r, -1);
    EXPECT_EQ(state.textures, nullptr);
    // Frees the tables and leaves the progress fields alone, while the reset below clears the
    // phase too.
    Plane::free_skinned_read_buffers(state);
    EXPECT_EQ(state.texture_indices, nullptr);
    EXPECT_EQ(state.phase, PlaneSkinnedReadState::phase_textures); // the rest stays
    EXPECT_EQ(Plane::reset_skinned_read_state(state), 0);
    EXPECT_EQ(state.phase, 0);

    // Read to the end, the table keeps a reference per entry until freed.
    Plane q;
    // The state can be used again directly, as the reset left it as good as cleared.
    int calls = 0;
    ASSERT_EQ(read_stepwise(q, data, state, calls), 1);
    ASSERT_NE(state.textures, nullptr);
    EXPECT_EQ(state.textures[0], tex);
    EXPECT_EQ(state.textures[1], nullptr); // "MASK" is not loaded
    EXPECT_STREQ(state.texture_name, "MASK");
    // Materials 0 and 2 name entry 0 and material 1 names entry 1, so two materials hold this
    // texture.
    EXPECT_EQ(tex->refs, 1 + 2 + 1); // ours, two materials, the state's table
    Plane::free_skinned_read_buffers(state);
    // Only the table's reference goes. The materials of q keep theirs.
    EXPECT_EQ(tex->refs, 3);
    EXPECT_EQ(state.textures, nullptr);
    EXPECT_EQ(state.texture_indices, nullptr);
    EXPECT_EQ(Plane::reset_skinned_read_state(state), 0);
    EXPECT_EQ(state.texture_count, 0);
    texture_mgr.release(tex);
}

TEST_F(SkinnedReadTest, StepwiseReadsEarlyVersionsAtOnce)
{
    // Time stands still, so a call can only end because the data is finished or refused.
    Plane::read_clock = [] { return uint32_t(5); };
    struct Case
    {
        // The last row is cut at 100 bytes, inside the first material head, which ends at 8 + 28 +
        // 76 = 112.
        std::string data;
        int result;
    } cases[] = {
        {skinned_v0(2), 1},
        {skinned_v50(2), 1},
        {Data().i32(100).i32(2).b, 0},
        {Data().i32(77).i32(2).b, 0},
        {skinned(500, 2, white(5), Data()).substr(0, 100), 0},
    };
    for (const Case& c : cases) {
        new_skin();
        PlaneSkinnedReadState state;
        Plane::clear_skinned_read_state(state);
        Plane p;
        int calls = 0;
        EXPECT_EQ(read_stepwise(p, c.data, state, calls), c.result);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(state.result, c.result);
        EXPECT_EQ(state.phase, PlaneSkinnedReadState::phase_done);
        if (c.result) {
            EXPECT_EQ(state.resume_position, int32_t(c.data.size()));
        }
        // Asked again it gives the same answer and reads nothing.
        Filemem f;
        f.attach_memory(c.data.data(), int32_t(c.data.size()), 0, 0);
        // The new file stands at position 0, not at the resume position, so the equal answer must
        // come from the state.
        EXPECT_EQ(p.read_skinned_step(f, skin.get(), state, 0, 0), c.result);
        Plane::reset_skinned_read_state(state);
    }
}

TEST_F(SkinnedReadTest, EarlyAndStepwiseReadersSurviveTruncatedAndRandomData)
{
    sys3d.hw_skinning = 1;
    sys3d.max_bones = 40;
    sys3d.reflections_on = 1;
    TestRandom rng(7);
    const std::string inputs[] = {skinned_v0(2), skinned_v50(2), stepped_plane()};
    for (const std::string& good : inputs) {
        for (int stepwise : {0, 1}) {
            // One read with its own skin and plane, so that nothing of a damaged read reaches the
            // next. The one-shot and the stepwise reader have to leave the same emptiness after a
            // refusal.
            auto read = [&](const std::string& bytes, int skinning) {
                new_skin();
                Plane p;
                int r = 0;
                if (!stepwise) {
                    r = read_skinned(p, bytes, skinning);
                } else {
                    fake_clock = 0;
                    Plane::read_clock = [] { return fake_clock += 3; };
                    PlaneSkinnedReadState state;
                    Plane::clear_skinned_read_state(state);
                    int calls = 0;
                    r = read_stepwise(p, bytes, state, calls, skinning);
                    // Needed after a refusal too, since the state may still hold its tables when
                    // the read stops half-way.
                    Plane::reset_skinned_read_state(state);
                }
                expect_skinned_read_left(p, r);
                return r;
            };
            // Shows that this input is accepted whole by this reader before it is damaged.
            ASSERT_EQ(read(good, 1), 1);
            for (size_t n = 0; n + 1 < good.size(); ++n) {
                const int r = read(good.substr(0, n), 1);
                EXPECT_TRUE(r == 0 || r == 1) << n;
            }
            for (int round = 0; round < 600; ++round) {
                std::string bad = good;
                const int flips = 1 + int(rng() % 4);
                for (int k = 0; k < flips; ++k)
                    bad[rng() % bad.size()] = char(rng());
                // Alternates the two skinning paths, as they fill different vertex formats.
                const int r = read(bad, round % 2);
                EXPECT_TRUE(r == 0 || r == 1);
            }
        }
    }
}

} // namespace
