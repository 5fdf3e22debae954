#include "PlaneTestPlanes.h"

#include "ilib/Filemem.h"

#include <random>
#include <string>
#include <vector>

namespace {

using namespace plane_test;

// A skin that keeps the influences the reader gives it.
struct FakeSkin
{
    struct Influence
    {
        int bone;
        D3DVECTOR offset, normal;
        float weight;
    };
    std::vector<std::vector<Influence>> vertices;
    int deforms = 0;
    int clears = 0;
    float radius = 0;
};
FakeSkin fake;

Skin* as_skin(FakeSkin& s)
{
    return reinterpret_cast<Skin*>(&s);
}

void install_fake_skin()
{
    fake = FakeSkin{};
    plane_hooks.skin_clear = [](Skin*) { ++fake.clears; };
    plane_hooks.skin_set_bounds = [](Skin*, const D3DVECTOR&, float r) { fake.radius = r; };
    plane_hooks.skin_add_vertices = [](Skin*, int n) {
        const int first = int(fake.vertices.size());
        fake.vertices.resize(fake.vertices.size() + size_t(n));
        return first;
    };
    plane_hooks.skin_add_bone = [](Skin*, int v, int bone, const D3DVECTOR& o, const D3DVECTOR& n,
                                   float w) {
        fake.vertices.at(size_t(v)).push_back({bone, o, n, w});
    };
    plane_hooks.skin_influence_count = [](const Skin*, int v) {
        return int(fake.vertices.at(size_t(v)).size());
    };
    plane_hooks.skin_influence = [](const Skin*, int v, int k, int& bone, float& w) {
        bone = fake.vertices.at(size_t(v)).at(size_t(k)).bone;
        w = fake.vertices.at(size_t(v)).at(size_t(k)).weight;
    };
    plane_hooks.skin_influence_offsets = [](const Skin*, int v, int k, D3DVECTOR& o, D3DVECTOR& n) {
        o = fake.vertices.at(size_t(v)).at(size_t(k)).offset;
        n = fake.vertices.at(size_t(v)).at(size_t(k)).normal;
    };
    plane_hooks.skin_deform = [](Skin*, Plane*) { ++fake.deforms; };
}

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
    d.i32(4).i32(int32_t(vs.size()));
    d.colour4(1, 1, 0, 0).colour4(1, 0, 1, 0).colour4(1, 0, 0, 1).colour4(1, 1, 1, 1).i32(0);
    d.u16(0).u16(1).u16(2).u16(2).u16(3).u16(4);
    for (size_t i = 0; i < vs.size(); ++i) {
        d.f32(0.5f).f32(float(i));
        if (version == 501)
            d.f32(vs[i].r).f32(vs[i].g).f32(vs[i].b);
        d.i32(1).i32(vs[i].influences).i32(0x7777); // one extra word
        for (int k = 0; k < vs[i].influences; ++k) {
            d.i32(k == 0 ? bone : 0).f32(k == 0 ? 0.75f : 0.25f);
            d.f32(float(k)).f32(0).f32(0).f32(0).f32(1).f32(0);
        }
    }
    d.name("SKIN.TGA").i32(0);
    return d.b + sections.b;
}

std::vector<Vertex> white(int n, int influences = 1)
{
    return std::vector<Vertex>(size_t(n), Vertex{1, 1, 1, influences});
}

int read_skinned(Plane& p, const std::string& bytes, int skinning = 0)
{
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    return p.read_skinned(f, as_skin(fake), skinning, 0);
}

class SkinnedReadTest : public PlaneTest
{
protected:
    void SetUp() override
    {
        PlaneTest::SetUp();
        install_fake_skin();
        saved_hw = sys3d.hw_skinning;
        saved_bones = sys3d.max_bones;
    }
    void TearDown() override
    {
        sys3d.hw_skinning = saved_hw;
        sys3d.max_bones = saved_bones;
        PlaneTest::TearDown();
    }
    int32_t saved_hw = 0, saved_bones = 0;
};

TEST_F(SkinnedReadTest, ReadsStripsVerticesAndTextures)
{
    TextureBasic* tex = texture_mgr.create_basic();
    tex->set_name("SKIN");
    Plane p;
    ASSERT_EQ(read_skinned(p, skinned(500, 2, white(5, 3), Data())), 1);
    EXPECT_EQ(fake.clears, 1);
    EXPECT_FLOAT_EQ(fake.radius, 4.0f);
    EXPECT_EQ(p.vertex_format, 1);
    EXPECT_EQ(p.frame_mode, 4);
    EXPECT_EQ(p.material_count, 1);
    EXPECT_EQ(p.vertex_count, 5);
    EXPECT_EQ(p.materials[0].ambient, 0xFFFF0000u);
    EXPECT_EQ(p.materials[0].textures[0], tex);
    // The degenerate positions still flip the parity.
    ASSERT_EQ(p.primitive_count, 2);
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
    // Processor skinning: two influences of three, then deformed.
    ASSERT_EQ(fake.vertices.size(), 5u);
    EXPECT_EQ(fake.vertices[0].size(), 2u);
    EXPECT_EQ(fake.deforms, 1);
    const auto* v = static_cast<PlaneVertex1*>(p.vertex_array(1));
    EXPECT_FLOAT_EQ(v[3].v, 3.0f);
    EXPECT_EQ(v[3].color, 0xFFF0F0F0u);
    texture_mgr.release(tex);
}

TEST_F(SkinnedReadTest, HardwareSkinningFillsTwoInfluences)
{
    sys3d.hw_skinning = 1;
    sys3d.max_bones = 40;
    Plane p;
    ASSERT_EQ(read_skinned(p, skinned(500, 2, white(5, 3), Data()), 1), 1);
    EXPECT_EQ(p.vertex_format, 7);
    EXPECT_EQ(fake.vertices[0].size(), 3u); // all influences go to the skin
    EXPECT_EQ(fake.deforms, 0);
    const auto* v = static_cast<PlaneVertex7*>(p.vertex_array(7));
    EXPECT_EQ(v[2].reg[0], 3); // bone 1
    EXPECT_FLOAT_EQ(v[2].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(v[2].pos[1].x, 1.0f);
    EXPECT_FLOAT_EQ(v[2].normal[1].y, 1.0f);
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);

    // Zero frames, too many bones, or the caller's switch off: format 1.
    for (auto [frames, skinning] : {std::pair{0, 1}, {41, 1}, {2, 0}}) {
        Plane q;
        read_skinned(q, skinned(500, frames, white(5), Data(), 0), skinning);
        EXPECT_EQ(q.vertex_format, 1) << frames << " " << skinning;
    }
}

TEST_F(SkinnedReadTest, Version501MarksVertexColoursOnlyWhenTheyMatter)
{
    struct Case
    {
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
    EXPECT_EQ(static_cast<PlaneVertex1*>(p.vertex_array(1))[0].color, 0xFF007FFFu);
}

TEST_F(SkinnedReadTest, SectionsChangeTheMaterials)
{
    TextureBasic* tex = texture_mgr.create_basic();
    tex->set_name("SKIN");
    Data s;
    s.i32(1).i32(-1).i32(0);                 // transparency off: only alpha_source
    s.i32(3).u16(0).u16(1).name("REFL.TGA"); // l = 0; the name is consumed
    s.i32(5).u16(1);                         // mirror
    s.i32(8).i32(0).u16(1).u16(0);           // blend variant 11
    s.i32(7).i32(1).u16(1);                  // glow
    s.i32(99).i32(12345);                    // ends the data
    Plane p;
    ASSERT_EQ(read_skinned(p, skinned(500, 2, white(5), s)), 1);
    const PlaneMaterial& m = p.materials[0];
    EXPECT_EQ(m.alpha_source, -1);
    EXPECT_EQ(m.pass, 3);
    EXPECT_EQ(m.lightmap_index, -1);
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
    plane_hooks.reflections_on = [] { return true; };
    plane_hooks.specular_maps_on = [] { return true; };
    struct Case
    {
        const char* what;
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
    plane_hooks.specular_maps_on = [] { return true; };
    plane_hooks.tangent_format_allowed = [] { return true; };
    TextureBasic* tex = texture_mgr.create_basic();
    tex->set_name("SKIN");
    // sc = sm = 0 (mask in the map), alpha on; the second section converts no more.
    Data s;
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
        const char* what;
        std::string data;
    } cases[] = {
        {"version 100", Data().i32(100).i32(0).b},
        {"version 7", Data().i32(7).i32(0).b},
        {"empty", ""},
        {"negative frame count", Data().i32(500).i32(-1).b},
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
    big.b += std::string(65536 * 16, '\0');
    Plane p;
    EXPECT_EQ(read_skinned(p, big.b), 0);
}

TEST_F(SkinnedReadTest, SurvivesTruncatedAndRandomData)
{
    sys3d.hw_skinning = 1;
    sys3d.max_bones = 40;
    Data s;
    s.i32(1).i32(0).i32(0).i32(3).u16(1).u16(1).name("X").i32(6);
    for (int k = 0; k < 8; ++k)
        s.i32(k % 2 ? -1 : 0);
    s.i32(7).i32(1).u16(1).i32(8).i32(0).u16(1).u16(1);
    std::mt19937 rng(99);
    for (int version : {500, 501}) {
        const std::string good = skinned(version, 2, white(5, 3), s);
        ASSERT_EQ(
            [&] {
                Plane p;
                return read_skinned(p, good, 1);
            }(),
            1);
        for (size_t n = 0; n + 4 < good.size(); ++n) {
            install_fake_skin();
            Plane p;
            const int r = read_skinned(p, good.substr(0, n), 1);
            EXPECT_TRUE(r == 0 || r == 1) << n;
        }
        for (int round = 0; round < 2000; ++round) {
            install_fake_skin();
            std::string bad = good;
            const int flips = 1 + int(rng() % 4);
            for (int k = 0; k < flips; ++k)
                bad[rng() % bad.size()] = char(rng());
            Plane p;
            const int r = read_skinned(p, bad, int(round % 2));
            EXPECT_TRUE(r == 0 || r == 1);
        }
    }
}

} // namespace
