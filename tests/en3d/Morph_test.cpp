#include "PlaneTestPlanes.h"

#include "en/GameSys.h"
#include "en3d/Morph.h"
#include "en3d/Skin.h"
#include "ilib/Filemem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using plane_test::Data;

const std::string pack_anim = std::string(TAVRIN_DEMO_PACK_DIR) + "/ANIM/";

struct V3
{
    float x, y, z;
};

void expect_vec(const D3DVECTOR& v, V3 want, float tol = 1e-5f)
{
    EXPECT_NEAR(v.x, want.x, tol);
    EXPECT_NEAR(v.y, want.y, tol);
    EXPECT_NEAR(v.z, want.z, tol);
}

Data& vec(Data& d, V3 v)
{
    return d.f32(v.x).f32(v.y).f32(v.z);
}

Data& name50(Data& d, const std::string& n)
{
    std::string s = n;
    s.resize(50, '\0');
    d.b += s;
    return d;
}

// Morph files built in the test: parts of (vertex count, morphed vertex
// numbers) and targets of one record list per part.
struct MorphRec
{
    int32_t index;
    V3 position;
    V3 offset;
};
struct MorphSpec
{
    struct Part
    {
        int32_t vertices;
        std::vector<int32_t> morphed;
    };
    struct Target
    {
        std::string name;
        std::vector<std::vector<MorphRec>> blocks;
    };
    std::vector<Part> parts;
    std::vector<Target> targets;
};

// Base position of a morphed vertex i: (i, 0, 0), normal (0, 0, 1). A
// record's normal is (0, 1, 0), its normal offset (0, 0, 0).
std::string mda(const MorphSpec& s)
{
    Data d;
    d.i32(int32_t(s.parts.size()));
    for (const auto& p : s.parts) {
        d.i32(p.vertices).i32(int32_t(p.morphed.size()));
        for (int32_t i : p.morphed) {
            d.i32(i);
            vec(d, {float(i), 0, 0});
            vec(d, {0, 0, 1});
        }
    }
    d.i32(int32_t(s.targets.size()));
    for (const auto& t : s.targets) {
        name50(d, t.name);
        for (const auto& b : t.blocks) {
            d.i32(int32_t(b.size()));
            for (const MorphRec& r : b) {
                d.i32(r.index);
                vec(d, r.position);
                vec(d, {0, 1, 0});
                vec(d, r.offset);
                vec(d, {0, 0, 0});
            }
        }
    }
    return d.b;
}

struct WeightTrack
{
    std::string target;
    std::vector<std::pair<float, float>> keys;
};

std::string ma(float duration, const std::vector<WeightTrack>& tracks)
{
    Data d;
    d.i32(int32_t(tracks.size())).f32(duration);
    for (const auto& t : tracks) {
        name50(d, t.target);
        d.i32(int32_t(t.keys.size()));
        for (auto [time, w] : t.keys)
            d.f32(time).f32(w);
    }
    return d.b;
}

bool read_morph(Morph& m, const std::string& bytes, const D3DMATRIX* matrix = nullptr)
{
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    return m.read(f, matrix);
}

bool read_anim(MorphAnim& a, const Morph& m, const std::string& bytes)
{
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    return a.read(f, m);
}

// One part of 6 vertices, vertices 1 and 4 morphed; "Up" lifts both by 1 in
// z, "Side" moves vertex 4 only, by 2 in y.
MorphSpec two_targets()
{
    MorphSpec s;
    s.parts = {{6, {1, 4}}};
    s.targets = {{"Up", {{{1, {1, 0, 1}, {0, 0, 1}}, {4, {4, 0, 1}, {0, 0, 1}}}}},
                 {"Side", {{{4, {4, 2, 0}, {0, 2, 0}}}}}};
    return s;
}

class MorphTest : public ::testing::Test
{
protected:
    std::unique_ptr<Plane> mesh{plane_test::make_plane(1, 6, 2, 1)};
    void SetUp() override { game_sys.total_game_time = 1000; }
    void TearDown() override { game_sys.total_game_time = 0; }

    void at(uint32_t t) { game_sys.total_game_time = t; }
    D3DVECTOR pos(int i) { return plane_test::position(*mesh, i); }
    D3DVECTOR normal(int i)
    {
        D3DVECTOR n;
        std::memcpy(&n, plane_test::vertex_at(*mesh, i) + 12, sizeof n);
        return n;
    }
};

TEST_F(MorphTest, DemoPackFilesReadBackAsWritten)
{
    Morph m;
    m.load("FACE", pack_anim.c_str(), "FACE", nullptr);
    ASSERT_EQ(m.loaded, 1);
    EXPECT_STREQ(m.name, "FACE");
    ASSERT_EQ(m.target_count(), 2);
    EXPECT_STREQ(m.targets[0].name, "Smile");
    EXPECT_STREQ(m.targets[1].name, "Frown");
    EXPECT_EQ(m.vertex_indices, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(m.vertex_base, 4);
    expect_vec(m.base_positions[1], {0.5f, 0, 1});
    expect_vec(m.targets[1].positions[0], {-0.5f, 0, 0.75f});
    expect_vec(m.targets[1].position_offsets[1], {0, 0, -0.25f});
    // A loaded morph starts on its first target.
    EXPECT_EQ(m.current_target, 1);
    expect_vec(m.current_positions[0], {-0.5f, 0, 1.25f});

    auto* anim = new MorphAnim;
    anim->load(pack_anim.c_str(), "FACE", m);
    ASSERT_EQ(anim->track_count(), 2);
    EXPECT_FLOAT_EQ(anim->duration, 1000.0f);
    ASSERT_EQ(anim->tracks[0].size(), 3u);
    EXPECT_FLOAT_EQ(anim->tracks[0][1].time, 500.0f);
    EXPECT_FLOAT_EQ(anim->tracks[0][1].weight, 1.0f);
    EXPECT_TRUE(anim->tracks[1].empty());
    m.animation = anim;
    m.animated = 1;
    m.animation_start = 1000;
    at(1250);
    m.apply(*mesh, nullptr);
    // Weight 0.5 of Smile: z = 1 + 0.5 x 0.25.
    expect_vec(pos(2), {-0.5f, 0, 1.125f});
    expect_vec(pos(3), {0.5f, 0, 1.125f});
}

TEST_F(MorphTest, MissingFilesEndTheProgram)
{
    TempDir dir;
    const std::string folder = dir.path() + "/";
    EXPECT_EXIT(
        {
            Morph m;
            m.load("X", folder.c_str(), "NONE", nullptr);
        },
        testing::ExitedWithCode(254), "Error loading Morph Data : .*NONE.MDA");
    Morph m;
    ASSERT_TRUE(read_morph(m, mda(two_targets())));
    EXPECT_EXIT(
        {
            MorphAnim a;
            a.load(folder.c_str(), "NONE", m);
        },
        testing::ExitedWithCode(254), "Error loading Morph Animation : .*NONE.MA");
}

TEST_F(MorphTest, ApplyWritesTheMorphedVerticesOnly)
{
    Morph m;
    ASSERT_TRUE(read_morph(m, mda(two_targets())));
    const D3DVECTOR untouched = pos(2);
    m.apply(*mesh, nullptr);
    expect_vec(pos(1), {1, 0, 1});
    expect_vec(pos(4), {4, 0, 1});
    expect_vec(normal(4), {0, 1, 0});
    expect_vec(pos(2), {untouched.x, untouched.y, untouched.z});
    EXPECT_TRUE(mesh->dirty & Plane::changed_vertices);

    // Once per distinct time: a second call in the same millisecond writes nothing.
    m.set_target("Side");
    m.apply(*mesh, nullptr);
    expect_vec(pos(4), {4, 0, 1});
    at(1001);
    m.apply(*mesh, nullptr);
    expect_vec(pos(4), {4, 2, 0});
    expect_vec(pos(1), {1, 0, 0}); // Side leaves vertex 1 at its base
}

TEST_F(MorphTest, SkinnedVerticesFollowTheirFirstBone)
{
    std::unique_ptr<Plane> skinned{plane_test::make_plane(1, 6, 2, 1, 3)};
    skinned->frames[2].local = plane_test::translation(10, 20, 30);
    skinned->frames[2].dirty = 1;
    Skin skin;
    skin.add_vertices(6);
    const D3DVECTOR zero{0, 0, 0};
    skin.add_bone(1, 2, zero, zero, 1.0f);
    skin.add_bone(4, 7, zero, zero, 1.0f); // no such frame: placed as it is
    Morph m;
    ASSERT_TRUE(read_morph(m, mda(two_targets())));
    m.apply(*skinned, &skin);
    expect_vec(plane_test::position(*skinned, 1), {11, 20, 31});
    expect_vec(plane_test::position(*skinned, 4), {4, 0, 1});
}

TEST_F(MorphTest, TargetSwitchAndBlends)
{
    Morph m;
    ASSERT_TRUE(read_morph(m, mda(two_targets())));
    m.apply(*mesh, nullptr);

    // The current target's name only resets the blend times.
    m.current_positions[0] = {9, 9, 9};
    at(1010);
    m.set_target("up");
    EXPECT_EQ(m.current_target, 1);
    expect_vec(m.current_positions[0], {9, 9, 9});
    EXPECT_EQ(m.start, 1010u);
    m.set_target("UP") /* case does not matter */;
    m.current_positions[0] = {1, 0, 1};

    // Blend Up -> Side over 100 ms, asked for twice in the same millisecond.
    at(1100);
    m.blend_to_target("Side", 100);
    const D3DVECTOR delta = m.position_delta[1];
    m.blend_to_target("Side", 100);
    expect_vec(m.position_delta[1], {delta.x, delta.y, delta.z});
    EXPECT_EQ(m.current_target, 0);
    EXPECT_EQ(m.pending_target, 2);
    m.last_update = 1100;
    at(1150);
    m.apply(*mesh, nullptr);
    expect_vec(pos(4), {4, 1, 0.5f});
    expect_vec(pos(1), {1, 0, 0.5f});
    // Its end copies the target exactly.
    at(1200);
    m.apply(*mesh, nullptr);
    EXPECT_EQ(m.current_target, 2);
    ASSERT_EQ(m.current_positions.size(), 2u);
    EXPECT_EQ(std::memcmp(m.current_positions.data(), m.targets[1].positions.data(),
                          2 * sizeof(D3DVECTOR)),
              0);
    expect_vec(pos(4), {4, 2, 0});
}

TEST_F(MorphTest, BlendToTargetAtStartsFromTheRunningBlend)
{
    Morph m;
    ASSERT_TRUE(read_morph(m, mda(two_targets())));
    m.apply(*mesh, nullptr); // Up at 1000
    // Up -> Side over [1000, 1100]; at 1050 a new blend back to Up over
    // [1050, 1250] starts from the halfway state.
    m.blend_to_target_at("Side", 1000, 100);
    EXPECT_EQ(m.last_update, 999u);
    at(1020);
    m.blend_to_target_at("Up", 1050, 200);
    expect_vec(m.current_positions[1], {4, 1, 0.5f});
    EXPECT_EQ(m.last_update, 1019u);
    at(1150);
    m.apply(*mesh, nullptr);
    // From 1050 to 1150: half of the way back from (4, 1, 0.5) to (4, 0, 1).
    expect_vec(pos(4), {4, 0.5f, 0.75f});
    at(1250);
    m.apply(*mesh, nullptr);
    EXPECT_EQ(m.current_target, 1);
    expect_vec(pos(4), {4, 0, 1});
    // A time already past the new blend's end switches at once.
    m.blend_to_target_at("Side", 100, 10);
    EXPECT_EQ(m.current_target, 2);
}

TEST_F(MorphTest, WeightsMixOffsetsAndWeightedBlendsEndWithoutSnap)
{
    Morph m;
    ASSERT_TRUE(read_morph(m, mda(two_targets())));
    const float w[2] = {0.5f, 1.0f};
    m.set_weights(w);
    EXPECT_EQ(m.current_target, 0);
    expect_vec(m.current_positions[0], {1, 0, 0.5f});
    expect_vec(m.current_positions[1], {4, 2, 0.5f});
    m.apply(*mesh, nullptr);
    expect_vec(pos(4), {4, 2, 0.5f});

    // A weighted state after a target blend is not replaced by that target.
    at(1100);
    m.blend_to_target("Up", 50);
    const float none[2] = {0, 0};
    at(1120);
    m.set_weights(none);
    at(1200);
    m.apply(*mesh, nullptr);
    expect_vec(pos(4), {4, 0, 0});

    const float full[2] = {1, 1};
    m.blend_to_weights(full, 1200, 100);
    at(1250);
    m.apply(*mesh, nullptr);
    expect_vec(pos(4), {4, 1, 0.5f}, 1e-4f);
    // The first frame after the end adds the last stretch, not a copy.
    m.current_positions[0].x += 0.5f;
    at(1310);
    m.apply(*mesh, nullptr);
    expect_vec(pos(1), {1.5f, 0, 1}, 1e-4f);
    m.current_positions[0].x -= 0.5f;
    EXPECT_EQ(m.current_target, 0);
    expect_vec(pos(4), {4, 2, 1}, 1e-4f);
}

TEST_F(MorphTest, MorphAnimationWeightsLoopAndHold)
{
    Morph m;
    ASSERT_TRUE(read_morph(m, mda(two_targets())));
    MorphAnim a;
    ASSERT_TRUE(
        read_anim(a, m, ma(400, {{"Side", {{0, 0}, {100, 1}, {300, 0.5f}}}, {"Up", {{200, 1}}}})));
    ASSERT_EQ(a.track_count(), 2);
    struct Case
    {
        float t;
        bool loop;
        float up, side;
    } cases[] = {
        {0, true, 0, 0},       {50, true, 0, 0.5f},   {200, true, 1, 0.75f},
        {350, true, 1, 0.5f},  {450, true, 0, 0.5f},  // wraps to 50
        {400, true, 0, 0},     {450, false, 1, 0.5f}, // holds the last keys
        {100, false, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        m.last_update = 0;
        a.apply(m, c.t, c.loop);
        // Vertex 4: base (4, 0, 0) + up (0, 0, 1) + side (0, 2, 0).
        expect_vec(m.current_positions[1], {4, 2 * c.side, c.up});
    }
    // Nothing when the morph was brought up to date in this millisecond.
    m.last_update = game_sys.total_game_time;
    a.apply(m, 100, true);
    expect_vec(m.current_positions[1], {4, 2, 0});
}

TEST_F(MorphTest, CopyAndAppendKeepEveryTargetWhole)
{
    Morph m;
    ASSERT_TRUE(read_morph(m, mda(two_targets())));
    const D3DMATRIX shift = plane_test::translation(0, 0, 10);
    Morph c;
    c.copy_from(m, &shift);
    ASSERT_EQ(c.loaded, 1);
    expect_vec(c.base_positions[0], {1, 0, 10});
    expect_vec(c.targets[0].positions[1], {4, 0, 11});
    // Offsets and normals are directions: not moved.
    expect_vec(c.targets[1].position_offsets[1], {0, 2, 0});
    EXPECT_EQ(c.current_target, 1);

    // A second file that names only "Side": "Up" still covers the new vertices.
    MorphSpec more;
    more.parts = {{3, {0, 2}}};
    more.targets = {{"Side", {{{2, {7, 7, 7}, {0, 0, 3}}}}}, {"Other", {{{0, {5, 5, 5}, {}}}}}};
    const std::string bytes = mda(more);
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    ASSERT_TRUE(m.append_read(f, nullptr));
    EXPECT_EQ(m.vertex_indices, (std::vector<int32_t>{1, 4, 6, 8}));
    EXPECT_EQ(m.vertex_base, 9);
    ASSERT_EQ(m.target_count(), 2);
    for (const MorphTarget& t : m.targets) {
        SCOPED_TRACE(t.name);
        ASSERT_EQ(t.positions.size(), 4u);
        ASSERT_EQ(t.normal_offsets.size(), 4u);
    }
    expect_vec(m.targets[0].positions[2], {0, 0, 0}); // Up: base of the new vertex
    expect_vec(m.targets[1].positions[3], {7, 7, 7});
    expect_vec(m.targets[1].position_offsets[3], {0, 0, 3});
    ASSERT_EQ(m.current_positions.size(), 4u);

    Morph joined;
    ASSERT_TRUE(read_morph(joined, mda(two_targets())));
    joined.append(c, nullptr);
    EXPECT_EQ(joined.vertex_indices, (std::vector<int32_t>{1, 4, 7, 10}));
    expect_vec(joined.targets[0].positions[3], {4, 0, 11});
    m.set_target("Up");
    m.set_target("Side");
    expect_vec(m.current_positions[3], {7, 7, 7});
}

// What bad and unusual input leaves: never a read outside the data or the
// mesh, and a refused file leaves no morph.
TEST_F(MorphTest, UnknownNamesAndUnmatchedRecordsAreLeftOut)
{
    MorphSpec s = two_targets();
    // Vertex 3 is not morphed; records must follow the morphed order, so a
    // record for 1 after 4 finds nothing either.
    s.targets.push_back({"Odd", {{{3, {9, 9, 9}, {}}, {4, {8, 8, 8}, {}}, {1, {7, 7, 7}, {}}}}});
    Morph m;
    ASSERT_TRUE(read_morph(m, mda(s)));
    ASSERT_EQ(m.target_count(), 3);
    expect_vec(m.targets[2].positions[0], {1, 0, 0});
    expect_vec(m.targets[2].positions[1], {8, 8, 8});

    m.set_target("Side");
    m.blend_to_target("Nobody", 100);
    m.blend_to_target_at("Nobody", 1000, 100);
    m.set_target("Nobody");
    EXPECT_EQ(m.current_target, 2);
    EXPECT_EQ(m.find_target("Nobody"), 0);

    // Records of unknown targets are skipped whole: the next one still reads.
    MorphAnim a;
    ASSERT_TRUE(read_anim(a, m, ma(100, {{"Nobody", {{0, 5}, {1, 6}}}, {"Up", {{0, 0.25f}}}})));
    ASSERT_EQ(a.track_count(), 3);
    ASSERT_EQ(a.tracks[0].size(), 1u);
    EXPECT_FLOAT_EQ(a.tracks[0][0].weight, 0.25f);

    // A looping animation of no length stays at its start.
    MorphAnim still;
    ASSERT_TRUE(read_anim(still, m, ma(0, {{"Up", {{0, 1}}}})));
    m.last_update = 0;
    still.apply(m, 500, true);
    expect_vec(m.current_positions[0], {1, 0, 1});
}

TEST_F(MorphTest, VerticesBeyondTheMeshAndEmptyMorphsWriteNothing)
{
    MorphSpec s;
    s.parts = {{4, {1}}, {100, {50}}}; // the second part lies beyond the 6-vertex mesh
    s.targets = {{"A", {{{1, {-1, -1, -1}, {}}}, {{50, {-2, -2, -2}, {}}}}}};
    Morph m;
    ASSERT_TRUE(read_morph(m, mda(s)));
    EXPECT_EQ(m.vertex_indices, (std::vector<int32_t>{1, 54}));
    m.apply(*mesh, nullptr);
    expect_vec(pos(1), {-1, -1, -1});

    MorphSpec none;
    none.parts = {{6, {1, 4}}};
    Morph empty;
    ASSERT_TRUE(read_morph(empty, mda(none)));
    EXPECT_EQ(empty.current_target, 0);
    const D3DVECTOR before = pos(4);
    empty.apply(*mesh, nullptr);
    expect_vec(pos(4), {before.x, before.y, before.z});
    const float w[1] = {1};
    empty.blend_to_weights(w, 1000, 10);
    empty.set_target("A");
}

TEST_F(MorphTest, DamagedFilesAreRefusedWhole)
{
    const std::string good = mda(two_targets());
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        Morph m;
        EXPECT_FALSE(read_morph(m, good.substr(0, n)));
        EXPECT_EQ(m.loaded, 0);
        EXPECT_EQ(m.target_count(), 0);
        EXPECT_EQ(m.morphed_count(), 0);
    }
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"huge part count", Data().i32(0x7FFFFFFF).b},
        {"negative part count", Data().i32(-1).b},
        {"negative vertex count", Data().i32(1).i32(-5).i32(0).i32(0).b},
        {"huge morphed count", Data().i32(1).i32(4).i32(0x10000000).b},
        {"huge target count", Data().i32(1).i32(4).i32(0).i32(1000).b},
        {"huge record count",
         Data().i32(1).i32(4).i32(0).i32(1).b + std::string(50, 'x') + Data().i32(0x7FFFFFF0).b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Morph m;
        EXPECT_FALSE(read_morph(m, c.bytes));
        EXPECT_EQ(m.loaded, 0);
    }
    // A small file can ask for every target to hold every vertex: 1,500
    // empty targets over 3,000 vertices are far more than any face.
    MorphSpec wide;
    wide.parts = {{3000, {}}};
    for (int32_t i = 0; i < 3000; ++i)
        wide.parts[0].morphed.push_back(i);
    wide.targets.assign(1500, MorphSpec::Target{"T", {{}}});
    Morph huge;
    EXPECT_FALSE(read_morph(huge, mda(wide)));
    EXPECT_EQ(huge.loaded, 0);
    wide.targets.resize(100);
    EXPECT_TRUE(read_morph(huge, mda(wide)));

    // Vertex numbers that would pass what 32 bits hold: the append is refused.
    MorphSpec far;
    far.parts = {{0x60000000, {5}}};
    far.targets = {{"A", {{}}}};
    Morph first, joined;
    ASSERT_TRUE(read_morph(first, mda(far)));
    joined.copy_from(first, nullptr);
    joined.append(first, nullptr);
    EXPECT_EQ(joined.vertex_base, 0x60000000);
    EXPECT_EQ(joined.morphed_count(), 1);
    Filemem again;
    const std::string bytes = mda(far);
    again.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    EXPECT_FALSE(first.append_read(again, nullptr));

    Morph m;
    ASSERT_TRUE(read_morph(m, good));
    const std::string anim = ma(100, {{"Up", {{0, 1}, {50, 0}}}});
    for (size_t n = 0; n < anim.size(); ++n) {
        SCOPED_TRACE(n);
        MorphAnim a;
        EXPECT_FALSE(read_anim(a, m, anim.substr(0, n)));
        EXPECT_EQ(a.track_count(), 0);
    }
    // A refused append leaves the morph as it was.
    Filemem f;
    const std::string cut = good.substr(0, good.size() - 3);
    f.attach_memory(cut.data(), int32_t(cut.size()), 0, 0);
    EXPECT_FALSE(m.append_read(f, nullptr));
    EXPECT_EQ(m.morphed_count(), 2);
    EXPECT_EQ(m.targets[0].positions.size(), 2u);
}

} // namespace
