#include "PlaneTestPlanes.h"

#include "ilib/Filemem.h"
#include "support/TestRandom.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace plane_test;

int read_plane(Plane& p, const std::string& bytes)
{
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    return p.read(f, 0);
}

// Reads stepwise until done, putting the file back at the resume position
// between calls as the caller does.
int read_plane_step(Plane& p, const std::string& bytes, PlaneReadState& state, int async = 0)
{
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    int r = -1;
    for (int calls = 0; r == -1 && calls < 100; ++calls) {
        f.seek(state.resume_position, 0);
        r = p.read_step(f, state, async);
    }
    return r;
}

// Version 0: two materials over four vertices, texture 0 on material 1, one
// extra block.
std::string version0()
{
    Data d;
    d.i32(0).i32(2).i32(1).i32(3).i32(4).i32(1); // M, T, U, V, A
    d.i32(1).colour(1, 0, 0).colour(0, 1, 0).colour(0, 0, 0.5f).i32(5);
    d.u16(0).u16(0).u16(1).u16(1).u16(2).u16(2);
    d.i32(1).colour(0, 0, 0).colour(1, 1, 1).colour(1, 1, 1).i32(0);
    d.u16(1).u16(2).u16(2).u16(2).u16(3).u16(1);
    d.name("WOOD.TGA").i32(0);
    d.f32(0.1f).f32(0.2f).f32(0.3f).f32(0.4f).f32(0.5f).f32(0.6f);
    for (int i = 0; i < 4; ++i)
        d.f32(float(i)).f32(0).f32(0).f32(0).f32(0).f32(1);
    d.i32(1).i32(1); // extra block: c1 = 1, c2 = 1
    d.b += std::string(8 + 24, 'x');
    d.i32(0).i32(1); // c3 per material
    d.b += std::string(12, 'y');
    return d.b;
}

// Version 50: one opaque-kept material and one plain one, both on texture 0.
std::string version50()
{
    Data d;
    d.i32(50).i32(2).i32(1).i32(0); // M, T, A
    for (int m = 0; m < 2; ++m) {
        d.i32(1).i32(3).colour(0.5f, 0.5f, 0.5f).colour(1, 1, 1).colour(0, 0, 0);
        d.i32(m == 0 ? int32_t(0x80000000u) : 0);
        d.u16(0).u16(1).u16(2);
        for (int i = 0; i < 3; ++i)
            d.f32(0).f32(0).f32(1).f32(float(i + 3 * m)).f32(1).f32(2).f32(0.25f).f32(0.75f);
    }
    d.name("GLASS").i32(0);
    return d.b;
}

TEST_F(PlaneTest, ReadsVersion0)
{
    TextureBasic* wood = texture_mgr.create_basic();
    wood->set_name("WOOD"); // the entry's extension is dropped
    Plane p;
    ASSERT_EQ(read_plane(p, version0()), 1);
    EXPECT_EQ(p.vertex_format, 1);
    EXPECT_EQ(p.frame_mode, 4);
    EXPECT_EQ(p.material_count, 2);
    EXPECT_EQ(p.vertex_count, 4);
    EXPECT_EQ(p.primitive_count, 2);
    EXPECT_EQ(p.materials[0].ambient, 0xFFFF0000u);
    EXPECT_EQ(p.materials[0].specular, 0xFF00007Fu);
    EXPECT_EQ(p.materials[0].textures[0], nullptr); // index 5: no such entry
    EXPECT_EQ(p.materials[1].textures[0], wood);
    EXPECT_EQ(wood->refs, 2);
    const auto* v = static_cast<PlaneVertex1*>(p.vertex_array(1));
    EXPECT_FLOAT_EQ(v[3].pos.x, 3.0f);
    EXPECT_EQ(v[3].color, 0xFFF0F0F0u);
    EXPECT_FLOAT_EQ(v[3].u, 0.3f); // corner (3, 2)
    EXPECT_FLOAT_EQ(v[2].u, 0.5f); // the last corner naming vertex 2 wins
    EXPECT_EQ(p.indices[1].a, 1);
    ASSERT_NE(p.material_ends, nullptr);
    texture_mgr.release(wood);
}

TEST_F(PlaneTest, ReadsVersion50AndKeepsMarkedMaterialsOpaque)
{
    TextureBasic* glass = texture_mgr.create_basic();
    glass->set_name("GLASS");
    glass->alpha_kind_cache = 1; // has translucent texels
    Plane p;
    ASSERT_EQ(read_plane(p, version50()), 1);
    EXPECT_EQ(p.vertex_count, 6);
    EXPECT_EQ(p.materials[0].pass, 1);
    EXPECT_EQ(p.materials[1].pass, 2);
    EXPECT_EQ(p.materials[1].blend_mode, 10);
    EXPECT_EQ(p.materials[1].shading_kind, 0x20000);
    EXPECT_EQ(p.indices[1].a, 3); // counted from the material's first vertex
    const auto* v = static_cast<PlaneVertex1*>(p.vertex_array(1));
    EXPECT_FLOAT_EQ(v[4].pos.x, 4.0f);
    EXPECT_FLOAT_EQ(v[4].normal.z, 1.0f);
    EXPECT_FLOAT_EQ(v[4].v, 0.75f);
    texture_mgr.release(glass);
}

TEST_F(PlaneTest, RefusesOtherVersionsAndBadData)
{
    struct Case
    {
        const char* what;
        std::string data;
    } cases[] = {
        {"version 100", Data().i32(100).i32(0).i32(0).i32(0).b},
        {"version 7", Data().i32(7).b},
        {"500 without the device reader", Data().i32(500).b},
        {"empty", ""},
        {"negative count", Data().i32(50).i32(-1).i32(0).i32(0).b},
        {"count past the data", Data().i32(0).i32(1000).i32(0).i32(0).i32(0).i32(0).b},
        {"vertex index past the material", Data()
                                               .i32(50)
                                               .i32(1)
                                               .i32(0)
                                               .i32(0)
                                               .i32(1)
                                               .i32(1)
                                               .colour(0, 0, 0)
                                               .colour(0, 0, 0)
                                               .colour(0, 0, 0)
                                               .i32(0)
                                               .u16(0)
                                               .u16(0)
                                               .u16(1)
                                               .f32(0)
                                               .f32(0)
                                               .f32(0)
                                               .f32(0)
                                               .f32(0)
                                               .f32(0)
                                               .f32(0)
                                               .f32(0)
                                               .b},
        {"embedded image past the end",
         Data().i32(50).i32(0).i32(1).i32(0).name("X").i32(1 << 30).b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plane p;
        EXPECT_EQ(read_plane(p, c.data), 0);
        expect_read_left(p, 0);
    }
    // Too many vertices for 16-bit numbers.
    Data big;
    big.i32(0).i32(0).i32(0).i32(0).i32(65536).i32(0);
    big.b += std::string(65536 * 24, '\0');
    Plane p;
    EXPECT_EQ(read_plane(p, big.b), 0);
}

TEST_F(PlaneTest, ReadStepReadsEarlyVersionsAtOnce)
{
    struct Case
    {
        const char* what;
        std::string data;
        int result;
    } cases[] = {
        {"version 0", version0(), 1},
        {"version 50", version50(), 1},
        {"version 100", Data().i32(100).i32(0).b, 0},
        {"version 7", Data().i32(7).i32(0).b, 0},
        {"empty", "", 0},
        {"truncated", version50().substr(0, 30), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plane once;
        const int expected = read_plane(once, c.data);
        ASSERT_EQ(expected, c.result);
        Plane p;
        PlaneReadState st{};
        Filemem f;
        f.attach_memory(c.data.data(), int32_t(c.data.size()), 0, 0);
        EXPECT_EQ(p.read_step(f, st, 1), c.result);
        EXPECT_EQ(st.result, c.result);
        EXPECT_EQ(st.step, 0);
        EXPECT_EQ(st.async_textures, 1);
        EXPECT_EQ(st.resume_position, f.tell());
        EXPECT_EQ(p.vertex_format, 1);
        EXPECT_EQ(p.material_count, once.material_count);
        EXPECT_EQ(p.vertex_count, once.vertex_count);
        EXPECT_EQ(p.primitive_count, once.primitive_count);
        if (c.result == 1) {
            EXPECT_EQ(st.resume_position, int32_t(c.data.size()));
            EXPECT_EQ(p.frame_mode, 4);
        }
    }
}

TEST_F(PlaneTest, ReadStepHandsLaterVersionsToTheStaticReader)
{
    // 500 and 501 go to the sliced reader, which refuses a header cut short;
    // the version stays noted.
    for (int version : {500, 501}) {
        SCOPED_TRACE(version);
        Data d;
        d.i32(version).i32(0).i32(0).i32(0).i32(0);
        Plane p;
        PlaneReadState st{};
        EXPECT_EQ(read_plane_step(p, d.b, st), 0);
        EXPECT_EQ(st.version, version);
    }
}

TEST_F(PlaneTest, ReadersSurviveTruncatedAndRandomData)
{
    TestRandom rng(1234);
    for (const std::string& good : {version0(), version50()}) {
        for (size_t n = 0; n < good.size(); ++n) {
            SCOPED_TRACE(n);
            Plane p;
            EXPECT_EQ(read_plane(p, good.substr(0, n)), 0);
            expect_read_left(p, 0);
            Plane q;
            PlaneReadState st{};
            EXPECT_EQ(read_plane_step(q, good.substr(0, n), st), 0);
            expect_read_left(q, 0);
        }
        for (int round = 0; round < 2000; ++round) {
            std::string bad = good;
            const int flips = 1 + int(rng() % 4);
            for (int k = 0; k < flips; ++k)
                bad[rng() % bad.size()] = char(rng());
            Plane p;
            const int r = read_plane(p, bad);
            EXPECT_TRUE(r == 0 || r == 1);
            expect_read_left(p, r);
            Plane q;
            PlaneReadState st{};
            EXPECT_EQ(read_plane_step(q, bad, st), r);
            expect_read_left(q, r);
        }
    }
    for (int round = 0; round < 2000; ++round) {
        Data d;
        d.i32(round % 2 ? 50 : 0);
        const size_t n = rng() % 200;
        for (size_t k = 0; k < n; ++k)
            d.b += char(rng() % 4 ? rng() % 8 : rng());
        Plane p;
        const int r = read_plane(p, d.b);
        EXPECT_TRUE(r == 0 || r == 1);
        expect_read_left(p, r);
        Plane q;
        PlaneReadState st{};
        EXPECT_EQ(read_plane_step(q, d.b, st), r);
        expect_read_left(q, r);
    }
}

} // namespace
