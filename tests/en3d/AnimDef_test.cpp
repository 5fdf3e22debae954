/*
 * Checks the synchronous side of AnimDef: reading sources, bone files and caches, linking
 * definitions, and posing a mesh with apply. Sources come from text recipes written to a temporary
 * folder, or from source_bytes, which builds the binary form in memory for exact or damaged data.
 * A definition goes from level 0, empty, through 1, header only, to 2, keys ready, and unload
 * takes it back while its name stays. With a bone tree, keys are made relative to the parent bone
 * on loading; apply then writes them as frame matrices, through a bone map where the mesh orders
 * its bones otherwise.
 */
#include "AnimTestFiles.h"
#include "PlaneTestPlanes.h"

#include "en3d/AnimDef.h"
#include "en3d/BoneTree.h"
#include "en3d/SceneServices3d.h"
#include "ilib/Filemem.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "support/Bytes.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using anim_test::expect_same_keys;
using anim_test::turning_pair;
using anim_test::write_recipe;
using plane_test::Data;

constexpr float pi = 3.14159265358979f;
const std::string pack_anim = std::string(TAVRIN_DEMO_PACK_DIR) + "/ANIM/";

// A turn by a about z is the quaternion (0, 0, sin(a/2), cos(a/2)); for pi / 2 the last two are
// both about 0.7071.
void expect_key(const AnimKey& k, float time, float angle_z, D3DVECTOR t, float tol = 1e-4f)
{
    EXPECT_NEAR(k.time, time, tol);
    // One rotation about z: compare as q or -q.
    const float s = k.rotation.w < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(s * k.rotation.x, 0, tol);
    EXPECT_NEAR(s * k.rotation.y, 0, tol);
    EXPECT_NEAR(s * k.rotation.z, std::sin(angle_z / 2), tol);
    EXPECT_NEAR(s * k.rotation.w, std::cos(angle_z / 2), tol);
    EXPECT_NEAR(k.translation.x, t.x, tol);
    EXPECT_NEAR(k.translation.y, t.y, tol);
    EXPECT_NEAR(k.translation.z, t.z, tol);
}

class AnimDefTest : public ::testing::Test
{
protected:
    TempDir dir;
    AnimSettings saved = anim_settings;
    // log comes before effects because effects is built from it. effects also gets the services in
    // place at that moment, before SetUp installs it as the current ones.
    ServiceLog log;
    RecordingEffectServices effects{log, effect_services()};

    void SetUp() override
    {
        scene_services_3d.bone_names_init();
        install_effect_services(&effects);
    }
    void TearDown() override
    {
        install_effect_services(nullptr);
        anim_settings = saved;
        scene_services_3d.bone_names_free();
    }

    std::unique_ptr<Plane> mesh(int frames = 2, int materials = 2)
    {
        // make_plane takes the number of materials before that of frames, the other way round from
        // mesh().
        return std::unique_ptr<Plane>(plane_test::make_plane(1, 3, 1, materials, frames));
    }
};

TEST_F(AnimDefTest, SourceReadsBackAsMkpackWroteIt)
{
    const std::string folder = write_recipe(dir, "PAIR", turning_pair);
    AnimDef d;
    d.load(folder.c_str(), "PAIR", false);
    ASSERT_EQ(d.level, 2);
    EXPECT_STREQ(d.name, "PAIR");
    EXPECT_EQ(d.folder, folder);
    EXPECT_EQ(d.track_count, 2);
    EXPECT_EQ(d.anim_count, 2);
    EXPECT_EQ(d.header_values[0], 7);
    EXPECT_EQ(d.header_values[1], 9);
    EXPECT_STREQ(d.records[1].name, "Hold");
    EXPECT_EQ(d.records[0].value, 3);
    EXPECT_EQ(d.records[0].end, 1000.0f);
    EXPECT_EQ(d.records[0].from_source, 1);
    ASSERT_NE(d.bones, nullptr);
    EXPECT_EQ(d.bones->parent(1), 0);
    EXPECT_STREQ(d.bones->bone_name(1), "Child");

    // The root keeps its absolute keys; the child's become its place under
    // the root: one unit up, not turned, at every key.
    EXPECT_EQ(d.relative, 1);
    ASSERT_EQ(d.tracks[0].count(), 2);
    expect_key(d.tracks[0].keys[1], 1000, pi / 2, {1, 0, 0});
    ASSERT_EQ(d.tracks[1].count(), 3);
    for (const AnimKey& k : d.tracks[1].keys) {
        SCOPED_TRACE(k.time);
        // The key's own time is given as the expected one, so this checks turn and place only.
        expect_key(k, k.time, 0, {0, 1, 0});
    }

    ASSERT_EQ(d.material_count, 2);
    ASSERT_EQ(d.colour_tracks.size(), 2u);
    EXPECT_EQ(d.colour_tracks[0].count(), 0);
    ASSERT_EQ(d.colour_tracks[1].count(), 2);
    EXPECT_EQ(d.colour_tracks[1].keys[1].blue, 1.0f);
    ASSERT_EQ(d.alpha_tracks.size(), 2u);
    EXPECT_EQ(d.alpha_tracks[1].keys[0].alpha, 1.0f);
    ASSERT_EQ(d.attachments.size(), 2u);
    // Slot 0 has no attachment and holds none, which keeps Hat at its own number 1.
    EXPECT_EQ(d.attachments[0].bone, AnimDef::none);
    EXPECT_EQ(d.attachments[1].bone, 1);
    EXPECT_STREQ(d.attachments[1].name, "Hat");
    // Two root keys and three child keys, each of eight 4-byte floats: one for time, four for
    // rotation, three for place.
    EXPECT_EQ(d.key_bytes(), 5 * 32);

    // The demo pack's strip.
    AnimDef strip;
    strip.load(pack_anim.c_str(), "STRIP", false);
    ASSERT_EQ(strip.level, 2);
    EXPECT_EQ(strip.lookup_index("bend"), 1);
    EXPECT_EQ(strip.lookup_index("REST"), 2);
    ASSERT_NE(strip.bones, nullptr);
    EXPECT_EQ(strip.bones->find_bone_by_name("bip01 spine1"), 1);
    // The tip under a root that does not move: its own quarter turn about x.
    const AnimKey& tip = strip.tracks[1].keys[1];
    // For a quarter turn the half angle is 45 degrees, so both parts are the root of 0.5. The sign
    // is left open, as a quaternion and its negative are the same turn.
    EXPECT_NEAR(std::fabs(tip.rotation.x), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(std::fabs(tip.rotation.w), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(tip.translation.z, 1, 1e-5f);
}

TEST_F(AnimDefTest, CacheRoundTripAndWhenACacheIsUsed)
{
    const std::string folder = write_recipe(dir, "PAIR", turning_pair);
    anim_settings.write_cache = true;
    const auto cwd = std::filesystem::current_path();
    // The load makes ANIM_TMP in the working directory, so that is moved into the temporary folder
    // for this one call.
    std::filesystem::current_path(dir.path());
    AnimDef first;
    first.load(folder.c_str(), "PAIR", false);
    std::filesystem::current_path(cwd);
    // The cache goes beside the source; the scratch folder is made anyway.
    EXPECT_TRUE(std::filesystem::exists(dir / "PAIR.AMT"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "ANIM_TMP"));
    anim_settings.write_cache = false;
    std::filesystem::last_write_time(
        dir / "PAIR.AMT", std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));

    AnimDef cached;
    cached.load(folder.c_str(), "PAIR", false);
    ASSERT_EQ(cached.level, 2);
    EXPECT_EQ(cached.records[0].from_source, 0); // read from the cache
    EXPECT_EQ(cached.relative, 1);
    EXPECT_STREQ(cached.records[1].name, "Hold");
    EXPECT_EQ(cached.header_values[1], 9);
    expect_same_keys(first, cached);
    EXPECT_EQ(cached.colour_tracks[1].keys[1].blue, 1.0f);
    EXPECT_EQ(cached.attachments[0].bone, AnimDef::none);
    EXPECT_STREQ(cached.attachments[1].name, "Hat");
    ASSERT_NE(cached.bones, nullptr);

    // A cache older than its source or its bone file is left alone, as is
    // any cache while use-cache is off.
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const char* newer : {"PAIR.AM2", "PAIR.AM3"}) {
        SCOPED_TRACE(newer);
        std::filesystem::last_write_time(dir / "PAIR.AMT", now - std::chrono::hours(2));
        std::filesystem::last_write_time(dir / newer, now - std::chrono::hours(1));
        AnimDef d;
        d.load(folder.c_str(), "PAIR", false);
        EXPECT_EQ(d.records[0].from_source, 1);
        // Made older than the cache again, so that in the second turn the bone file alone is
        // newer: source 3 hours old, cache 2, bone file 1.
        std::filesystem::last_write_time(dir / newer, now - std::chrono::hours(3));
    }
    // The cache is now newer than both files, which are three hours old, so only the setting can
    // keep it from being used.
    std::filesystem::last_write_time(dir / "PAIR.AMT", now);
    anim_settings.use_cache = false;
    AnimDef off;
    off.load(folder.c_str(), "PAIR", false);
    EXPECT_EQ(off.records[0].from_source, 1);
    anim_settings.use_cache = true;

    // A cache that does not fit is no cache: the source is read instead.
    const std::string good = contents(dir / "PAIR.AMT");
    for (const std::string& bad : {good.substr(0, good.size() - 1), good.substr(0, 10),
                                   Data().i32(2).i32(0).i32(1).u16(0).b}) {
        SCOPED_TRACE(bad.size());
        // Writing also makes the file newer than its source, so the cache is tried and has to be
        // refused for what it holds.
        dir.write("PAIR.AMT", bad);
        AnimDef d;
        d.load(folder.c_str(), "PAIR", false);
        ASSERT_EQ(d.level, 2);
        EXPECT_EQ(d.records[0].from_source, 1);
        expect_same_keys(first, d);
    }
    // Below level 2 nothing is written.
    AnimDef empty;
    EXPECT_FALSE(empty.write_cache((dir / "NONE.AMT").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir / "NONE.AMT"));
}

TEST_F(AnimDefTest, ArchivedCacheIsAlwaysUsed)
{
    const std::string folder = write_recipe(dir, "PAIR", turning_pair);
    AnimDef first;
    first.load(folder.c_str(), "PAIR", false);
    TempDir staging;
    // Written under another name in another folder, so it cannot be found as a plain file beside
    // PAIR.AM2.
    ASSERT_TRUE(first.write_cache((staging / "PAIRC").c_str()));
    // An archive of one member, built by the archive tool.
    const std::string cmd = "cd '" + staging.path() +
                            "' && '" TAVRIN_PAKKOR "' '*.*' ANIMS.RES -P < /dev/null > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Reslx archive;
    ASSERT_EQ(archive.open((staging / "ANIMS.RES").c_str(), 0, 0), 1);
    ModelDirEntry e{};
    e.archive[4] = 1; // the cache kind
    e.member[4] = archive.find("PAIRC");
    ASSERT_NE(e.member[4], 0);
    const std::string cache_path = folder + "PAIR.AMT";
    // Only the cache path has an entry; for other paths the answer is null. This lambda and the
    // next hold e and archive by reference, so both must live until the load is done.
    effects.model_dir = [&](const char* path) -> const ModelDirEntry* {
        return path == cache_path ? &e : nullptr;
    };
    effects.model_archive = [&](int32_t n) { return n == 1 ? &archive : nullptr; };
    // Even with a newer source on the disk.
    std::filesystem::last_write_time(
        dir / "PAIR.AM2", std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    AnimDef d;
    d.load(folder.c_str(), "PAIR", false);
    ASSERT_EQ(d.level, 2);
    EXPECT_EQ(d.records[0].from_source, 0);
    expect_same_keys(first, d);
}

TEST_F(AnimDefTest, HeaderOnlyThenFullAndUnloading)
{
    const std::string folder = write_recipe(dir, "PAIR", turning_pair);
    AnimDef d;
    d.load(folder.c_str(), "PAIR", true);
    ASSERT_EQ(d.level, 1);
    // from_source is 0 here although no keys are loaded, so it tells a cache from a source only at
    // level 2.
    EXPECT_EQ(d.records[0].from_source, 0);
    EXPECT_EQ(d.find_index("turn"), 1);
    ASSERT_EQ(d.tracks.size(), 2u);
    EXPECT_EQ(d.tracks[0].count(), 0);
    EXPECT_EQ(d.bones, nullptr);
    // Another header-only load changes nothing; a full one reads the keys.
    d.load(folder.c_str(), "PAIR", true);
    d.load(folder.c_str(), "PAIR", false);
    ASSERT_EQ(d.level, 2);
    EXPECT_EQ(d.tracks[1].count(), 3);
    EXPECT_EQ(d.find_index("HOLD"), 2);

    d.unload(true);
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.anim_count, 2);
    ASSERT_EQ(d.tracks.size(), 2u);
    EXPECT_EQ(d.tracks[1].count(), 0);
    EXPECT_EQ(d.bones, nullptr);
    // The flag describes the loaded keys, so it falls back to 0 when they go.
    EXPECT_EQ(d.relative, 0);
    EXPECT_TRUE(d.colour_tracks.empty());
    EXPECT_TRUE(d.attachments.empty());
    EXPECT_EQ(d.find_index("Hold"), 2);

    // Applying a level-1 definition loads it first, with its own names.
    auto m = mesh();
    // After the mesh come the record number, the link it is in, the time, the loop flag, the bone
    // map and its size, the pose to blend from and the blend time, then the cursors' owner and the
    // cursors.
    d.apply(*m, 1, 0, 0, false, nullptr, 0, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(d.level, 2);
    EXPECT_EQ(d.tracks[1].count(), 3);

    d.unload(false);
    EXPECT_EQ(d.level, 0);
    EXPECT_TRUE(d.records.empty());
    EXPECT_TRUE(d.tracks.empty());
    EXPECT_EQ(d.lookup_index("Turn"), 0);
    // The same names load again after an unload.
    d.load(folder.c_str(), "PAIR", false);
    EXPECT_EQ(d.level, 2);
}

TEST_F(AnimDefTest, FatalLoadErrors)
{
    const std::string folder = write_recipe(dir, "PAIR", turning_pair);
    EXPECT_EXIT(
        {
            AnimDef d;
            d.load(folder.c_str(), "NONE", false);
        },
        testing::ExitedWithCode(254), "Error loading Animation : .*NONE.AM2");
    // The file exists, so it is the 32-character name that makes this load fatal, not a missing
    // file.
    dir.write("A_NAME_OF_THIRTY_TWO_CHARACTERS_.AM2", contents(dir / "PAIR.AM2"));
    EXPECT_EXIT(
        {
            AnimDef d;
            d.load(folder.c_str(), "A_NAME_OF_THIRTY_TWO_CHARACTERS_", false);
        },
        testing::ExitedWithCode(254), "Error loading Animation : .*CHARACTERS_");
    // OTHER is there to be read as well; the error comes from giving a named definition a second
    // name.
    write_recipe(dir, "OTHER", turning_pair);
    EXPECT_EXIT(
        {
            AnimDef d;
            d.load(folder.c_str(), "PAIR", false);
            d.unload(false);
            d.load(folder.c_str(), "OTHER", false);
        },
        testing::ExitedWithCode(254), "Error loading Animation : .*OTHER");
}

TEST_F(AnimDefTest, LookupThroughLinkedDefinitions)
{
    const std::string folder = write_recipe(dir, "PAIR", turning_pair);
    for (const char* n : {"A", "B", "C"}) {
        write_recipe(dir, n,
                     std::string("bone 0 Root\nanim 0 0 10 Only") + n + "\nanim 0 0 10 Shared\n");
    }
    AnimDef d;
    // Set before the links are added, because add_linked hands the tag on to them.
    d.tag = 77;
    d.load(folder.c_str(), "PAIR", false);
    EXPECT_EQ(d.add_linked(folder.c_str(), "A", false), 1);
    // true asks for the header only, which is enough to find names, so this link stays at level 1.
    EXPECT_EQ(d.add_linked(folder.c_str(), "B", true), 2);
    EXPECT_EQ(d.add_linked(folder.c_str(), "C", false), 3);
    EXPECT_EQ(d.linked_def(3)->tag, 77);
    EXPECT_EQ(d.linked_def(2)->level, 1);
    EXPECT_EQ(d.linked_def(2)->linked, 1);
    EXPECT_EQ(d.linked_def(4), nullptr);
    struct Case
    {
        const char* name;
        // linked is 0 for the definition itself, else the number of the link, from 1. Shared is
        // record 2 in all three links, and the lowest link, 1, wins.
        int32_t number, linked;
    } cases[] = {
        {"Hold", 2, 0}, {"onlyc", 1, 3}, {"OnlyB", 1, 2}, {"Shared", 2, 1}, {"Nowhere", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 shows that a failed lookup still writes 0 to both.
        int32_t number = -1, linked = -1;
        d.lookup(c.name, number, linked);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(linked, c.linked);
        if (number) {
            ASSERT_NE(d.anim_record(number, linked), nullptr);
            EXPECT_TRUE(Misc::text_equals_nocase(d.anim_record(number, linked)->name, c.name));
        }
    }
    EXPECT_EQ(d.anim_record(3, 0), nullptr);
    EXPECT_EQ(d.anim_record(1, 9), nullptr);

    d.set_anim_value_by_name("turn", 40, 1);
    d.set_anim_value(2, 41, 2);
    d.set_anim_value(3, 99, 9); // no such record
    EXPECT_EQ(d.records[0].value, 40);
    EXPECT_EQ(d.records[1].flag, 2);
    d.set_all_anim_values(5, 6);
    EXPECT_EQ(d.records[0].value + d.records[1].value, 10);

    // Removing closes the gap.
    EXPECT_FALSE(d.remove_linked(0));
    EXPECT_FALSE(d.remove_linked(4));
    // B and C move down by one, so C is found at 2 instead of 3. A link number kept from before a
    // removal may therefore name another link.
    EXPECT_TRUE(d.remove_linked(1));
    EXPECT_EQ(d.linked_count, 2);
    int32_t number = 0, linked = 0;
    d.lookup("OnlyC", number, linked);
    EXPECT_EQ(linked, 2);

    // Without records of its own a definition does not search its links.
    AnimDef bare;
    bare.add_linked(folder.c_str(), "A", false);
    EXPECT_EQ(bare.lookup_index("OnlyA"), 0);
}

TEST_F(AnimDefTest, NoMoreThanTwentyFiveLinks)
{
    const std::string folder = write_recipe(dir, "A", "bone 0 Root\nanim 0 0 10 One\n");
    AnimDef d;
    for (int i = 1; i <= AnimDef::max_linked; ++i)
        ASSERT_EQ(d.add_linked(folder.c_str(), "A", true), i);
    // A full table adds nothing but still returns max_linked, the same number as the last
    // successful add.
    EXPECT_EQ(d.add_linked(folder.c_str(), "A", true), AnimDef::max_linked);
    EXPECT_EQ(d.linked_count, AnimDef::max_linked);
    d.unload(false);
    EXPECT_EQ(d.linked_count, 0);
}

// A small definition built in the test: track i is bone i's.
std::string source_bytes(const std::vector<std::vector<AnimKey>>& tracks, float start, float end,
                         bool materials = false)
{
    Data d;
    // The header is the number of tracks, the number of records and two values that are kept as
    // header_values.
    d.i32(int32_t(tracks.size())).i32(1).i32(0).i32(0);
    std::string name = "Clip";
    name.resize(50, '\0');
    d.b += name;
    d.i32(0).f32(start).f32(end);
    for (const auto& t : tracks) {
        d.i32(int32_t(t.size()));
        for (const AnimKey& k : t) {
            D3DMATRIX m;
            k.to_matrix(m);
            d.f32(k.time);
            // The matrix is stored by columns, with the place as the fourth number of each, and
            // the constant last column is left out. With the time that makes 13 floats, 52 bytes a
            // key.
            d.f32(m._11).f32(m._21).f32(m._31).f32(m._41);
            d.f32(m._12).f32(m._22).f32(m._32).f32(m._42);
            d.f32(m._13).f32(m._23).f32(m._33).f32(m._43);
        }
    }
    if (materials) {
        d.i32(5); // unknown tags carry no data
        // Tag 1 opens the materials, here two; each has a count of colour keys and a count of
        // alpha keys, with the keys after their count.
        d.i32(1).i32(2);
        d.i32(0).i32(0);                             // material 0: nothing
        // With the alpha of 0.5 below, this becomes the tint 0x7F7F3FFF in the apply test, alpha
        // first: 0.5 * 255 is 127.5, cut to 0x7F, and 0.25 * 255 is 63.75, cut to 0x3F.
        d.i32(1).f32(0).f32(0.5f).f32(0.25f).f32(1); // material 1: one colour
        d.i32(1).f32(0).f32(0.5f);                   // and one alpha key
        // The number of attachments follows the materials in the same section.
        d.i32(0);
    }
    // The zero tag ends the sections. It is needed: a source cut before it is refused.
    d.i32(0);
    return d.b;
}

AnimKey k_at(float time, float angle_z, D3DVECTOR t)
{
    AnimKey k;
    k.set(time, {0, 0, std::sin(angle_z / 2), std::cos(angle_z / 2)}, t);
    return k;
}

// Reads from memory without load, so the definition has no name and no bone tree, and its keys
// stay absolute. Tests that go on to apply set level 2 themselves, as apply loads a definition of
// a lower level first.
bool read_source(AnimDef& d, const std::string& bytes)
{
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    return d.read_source(f);
}

TEST_F(AnimDefTest, ApplyPosesBonesAtTheRightTime)
{
    AnimDef d;
    // The record runs from 100 to 200 and apply counts time from its start. At 50 the keys are
    // read at 150, halfway, for a turn of pi / 4 and x of 1. Without looping, times outside stop
    // at the first or last key; with it, 150 wraps to 50.
    ASSERT_TRUE(
        read_source(d, source_bytes({{k_at(100, 0, {0, 0, 0}), k_at(200, pi / 2, {2, 0, 0})},
                                     {k_at(100, 0, {0, 5, 0})}},
                                    100, 200, true)));
    d.level = 2;
    auto m = mesh(3, 2);
    m->materials[0].blend_mode = 14;
    m->materials[1].blend_mode = 0;
    struct Case
    {
        float t;
        bool loop;
        float angle, x;
    } cases[] = {
        {0, false, 0, 0},        {50, false, pi / 4, 1}, {100, false, pi / 2, 2},
        {500, false, pi / 2, 2}, {-20, false, 0, 0},     {150, true, pi / 4, 1}, // wraps
        {100, true, 0, 0},                                                       // at its length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " " << c.loop);
        m->frames[0].dirty = 0;
        d.apply(*m, 1, 0, c.t, c.loop, nullptr, 0, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(m->frames[0].dirty, 1u);
        AnimKey got;
        got.set_from_matrix(0, m->frames[0].local);
        expect_key(got, 0, c.angle, {c.x, 0, 0});
        EXPECT_NEAR(m->frames[1].local._42, 5, 1e-6f);
    }
    // Materials: colour from its track, alpha too, which makes it translucent.
    EXPECT_EQ(m->materials[1].tint, 0x7F7F3FFFu);
    EXPECT_EQ(m->materials[1].pass, 2);
    EXPECT_EQ(m->materials[1].blend_mode, 10);
    EXPECT_EQ(m->materials[1].options & 0xF00, 0x100);
    // Without tracks of its own a material still gets opaque white.
    EXPECT_EQ(m->materials[0].tint, 0xFFFFFFFFu);
    EXPECT_EQ(m->materials[0].blend_mode, 14);
    EXPECT_TRUE(m->flags & Plane::flag_tint);

    // A number outside the records, a bone beyond the mesh's frames or
    // mapped to none: nothing is posed there.
    m->frames[1].local._42 = -1;
    m->frames[2].local._42 = -1;
    d.apply(*m, 2, 0, 0, false, nullptr, 0, nullptr, 0, nullptr, nullptr);
    d.apply(*m, 0, 0, 0, false, nullptr, 0, nullptr, 0, nullptr, nullptr);
    d.apply(*m, -3, 0, 0, false, nullptr, 0, nullptr, 0, nullptr, nullptr);
    d.apply(*m, 1, 7, 0, false, nullptr, 0, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(m->frames[1].local._42, -1);
    // The index is the definition's bone and the value the mesh's frame: bone 0 goes nowhere, bone
    // 1 to frame 2.
    const int32_t map[2] = {AnimDef::none, 2};
    d.apply(*m, 1, 0, 0, false, map, 2, nullptr, 0, nullptr, nullptr);
    EXPECT_NEAR(m->frames[2].local._42, 5, 1e-6f);
    EXPECT_EQ(m->frames[1].local._42, -1);
    // Bone 1 is sent to frame 40 of a mesh with two and must be skipped, while bone 0 still
    // reaches frame 1.
    const int32_t beyond[2] = {1, 40};
    auto small = mesh(2, 1);
    d.apply(*small, 1, 0, 0, false, beyond, 2, nullptr, 0, nullptr, nullptr);
    EXPECT_NEAR(small->frames[1].local._41, 0, 1e-6f);
}

TEST_F(AnimDefTest, BoneMapsCarryPosesBetweenTrees)
{
    const std::string folder = write_recipe(dir, "PAIR", turning_pair);
    // The model's skeleton names the same bones in another order, with one
    // of its own between them.
    write_recipe(dir, "MODEL", "bone 0 child\nbone 1 Extra\nbone 2 ROOT\nchild 2 0\n");
    AnimDef d;
    d.load(folder.c_str(), "PAIR", false);
    BoneTree model;
    const std::string bytes = contents(dir / "MODEL.AM3");
    Filemem f;
    f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    ASSERT_EQ(model.read(f), 1);
    ASSERT_TRUE(model.needs_map(*d.bones));
    int32_t map[2] = {};
    // Bones are matched by name without regard to case: Root is the model's bone 2 and Child its
    // bone 0.
    model.build_map(map, *d.bones);
    EXPECT_EQ(map[0], 2);
    EXPECT_EQ(map[1], 0);
    auto m = mesh(3, 2);
    m->frames[1].local._41 = -7;
    d.apply(*m, 1, 0, 1000, false, map, 2, nullptr, 0, nullptr, nullptr);
    AnimKey root, child;
    root.set_from_matrix(0, m->frames[2].local);
    child.set_from_matrix(0, m->frames[0].local);
    expect_key(root, 0, pi / 2, {1, 0, 0});
    expect_key(child, 0, 0, {0, 1, 0});
    EXPECT_EQ(m->frames[1].local._41, -7); // the model's own bone is left alone
    // The same tree needs no map.
    EXPECT_FALSE(d.bones->needs_map(*d.bones));
}

TEST_F(AnimDefTest, CursorsBelongToTheDefinitionThatWroteThem)
{
    std::vector<AnimKey> many;
    // 101 keys, 10 ms apart, with x equal to the key's index, so the place shows which keys were
    // used.
    for (int i = 0; i <= 100; ++i)
        many.push_back(k_at(float(i * 10), 0, {float(i), 0, 0}));
    AnimDef d, other;
    ASSERT_TRUE(read_source(d, source_bytes({many}, 0, 1000)));
    ASSERT_TRUE(read_source(other, source_bytes({many}, 0, 1000)));
    d.level = other.level = 2;
    auto m = mesh(1, 1);
    const AnimDef* owner = nullptr;
    // There is no owner yet, so the 55 must be ignored. Time 123 lies between keys 12 and 13, at
    // 120 and 130: the cursor becomes 12 and x is 12.3.
    int32_t cursors[1] = {55};
    d.apply(*m, 1, 0, 123, false, nullptr, 0, nullptr, 0, &owner, cursors);
    EXPECT_EQ(owner, &d);
    EXPECT_EQ(cursors[0], 12);
    EXPECT_NEAR(m->frames[0].local._41, 12.3f, 1e-4f);
    // Another definition's cursors are not trusted, but taken over.
    cursors[0] = 90;
    other.apply(*m, 1, 0, 456, false, nullptr, 0, nullptr, 0, &owner, cursors);
    EXPECT_EQ(owner, &other);
    EXPECT_EQ(cursors[0], 45);
    EXPECT_NEAR(m->frames[0].local._41, 45.6f, 1e-4f);
}

TEST_F(AnimDefTest, BlendingStartsFromTheGivenPose)
{
    AnimDef d;
    ASSERT_TRUE(read_source(
        d, source_bytes({{k_at(0, 0, {0, 0, 0}), k_at(1000, 0, {10, 0, 0})}}, 0, 1000)));
    d.level = 2;
    auto m = mesh(1, 1);
    // The blend leads from this pose to the animation's pose at the end of the blend time. At 100
    // of 200 the target is (2, 0), so halfway from (0, 20) is (1, 10). With 4000 the target is the
    // last key, (10, 0) at 1000, and time 500 gives (5, 10).
    const AnimKey from = k_at(-1, 0, {0, 20, 0});
    struct Case
    {
        float t, blend_time;
        bool loop;
        float x, y;
    } cases[] = {
        {0, 200, false, 0, 20},    {100, 200, false, 1, 10}, // halfway to the key at 200
        {200, 200, false, 2, 0},   {500, 200, false, 5, 0},  // past the blend
        {500, 4000, false, 5, 10}, // longer than the animation: toward the last key
        {1000, 200, true, 0, 0},   // wrapped: out of range, no blend
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        d.apply(*m, 1, 0, c.t, c.loop, nullptr, 0, &from, c.blend_time, nullptr, nullptr);
        EXPECT_NEAR(m->frames[0].local._41, c.x, 1e-4f);
        EXPECT_NEAR(m->frames[0].local._42, c.y, 1e-4f);
    }
}

TEST_F(AnimDefTest, RelativeKeysWithShortParentTracks)
{
    // Parent tracks of no key and of one key: the child is left as it is, or
    // taken relative to that one key.
    const char* recipe_none = "bone 0 P\nbone 1 C\nchild 0 1\nanim 0 0 10 A\n"
                              "key 1 0 0 0 1 0 3 4 5\n";
    // The parent's one key holds for all times, so the child's x of 3 and 4 become 2 and 3, also
    // at time 10 where the parent has no key.
    const char* recipe_one = "bone 0 P\nbone 1 C\nchild 0 1\nanim 0 0 10 A\n"
                             "key 0 0 0 0 1 0 1 0 0\n"
                             "key 1 0 0 0 1 0 3 4 5\nkey 1 10 0 0 1 0 4 4 5\n";
    const std::string folder = write_recipe(dir, "NONE", recipe_none);
    write_recipe(dir, "ONE", recipe_one);
    AnimDef none, one;
    none.load(folder.c_str(), "NONE", false);
    one.load(folder.c_str(), "ONE", false);
    expect_key(none.tracks[1].keys[0], 0, 0, {3, 4, 5});
    EXPECT_EQ(none.relative, 1);
    expect_key(one.tracks[1].keys[0], 0, 0, {2, 4, 5});
    expect_key(one.tracks[1].keys[1], 10, 0, {3, 4, 5});
    // Keys already relative are not converted twice.
    one.make_relative_all();
    // A second pass would take off the parent's 1 again and leave x at 1.
    expect_key(one.tracks[1].keys[0], 0, 0, {2, 4, 5});

    // More bones in the tree than tracks in the file, and no bone file.
    write_recipe(dir, "WIDE", "bone 0 P\nbone 1 C\nbone 2 D\nchild 0 1\nchild 1 2\n");
    // Replaces the source that the recipe wrote with one of a single track, so it must come
    // second; the bone file with three bones stays.
    dir.write("WIDE.AM2", source_bytes({{k_at(0, 0, {1, 0, 0})}}, 0, 10));
    AnimDef wide;
    wide.load(folder.c_str(), "WIDE", false);
    EXPECT_EQ(wide.track_count, 1);
    ASSERT_NE(wide.bones, nullptr);
    EXPECT_EQ(wide.bones->count, 3);
    expect_key(wide.tracks[0].keys[0], 0, 0, {1, 0, 0});
    std::filesystem::remove(dir / "NONE.AM3");
    AnimDef absolute;
    absolute.load(folder.c_str(), "NONE", false);
    EXPECT_EQ(absolute.bones, nullptr);
    EXPECT_EQ(absolute.relative, 0);
}

TEST_F(AnimDefTest, DamagedSourcesLeaveNothing)
{
    const std::string good =
        source_bytes({{k_at(0, 0, {0, 0, 0}), k_at(10, 1, {1, 0, 0})}, {}}, 0, 10, true);
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        AnimDef d;
        // Each shorter length must fail, from no bytes at all to one byte missing, so that no
        // early end is taken for a whole source.
        EXPECT_FALSE(read_source(d, good.substr(0, n)));
    }
    struct Case
    {
        // The large counts ask for far more than the few bytes that follow. Some also pass 32-bit
        // limits when multiplied: 0x7FFFFFF keys of 32 bytes are 4294967264 bytes, beyond a signed
        // size.
        const char* what;
        std::string bytes;
    } cases[] = {
        {"negative tracks", Data().i32(-1).i32(0).i32(0).i32(0).i32(0).b},
        {"huge tracks", Data().i32(0x40000000).i32(0).i32(0).i32(0).i32(0).b},
        {"huge records", Data().i32(0).i32(0x7FFFFFFF).i32(0).i32(0).i32(0).b},
        {"huge keys", Data().i32(1).i32(0).i32(0).i32(0).i32(0x7FFFFFF).i32(0).b},
        {"huge materials", Data().i32(0).i32(0).i32(0).i32(0).i32(1).i32(0x7FFFFFFF).b},
        {"huge attachments", Data().i32(0).i32(0).i32(0).i32(0).i32(1).i32(0).i32(1000).b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimDef d;
        EXPECT_FALSE(read_source(d, c.bytes));
    }
    // A bone tree read before a source that does not fit goes with the definition.
    {
        write_recipe(dir, "PAIR", turning_pair);
        const std::string bones = contents(dir / "PAIR.AM3");
        Filemem b;
        b.attach_memory(bones.data(), int32_t(bones.size()), 0, 0);
        AnimDef d;
        d.read_bones(b);
        ASSERT_NE(d.bones, nullptr);
        EXPECT_FALSE(read_source(d, good.substr(0, 9)));
    }
    // Through the load: the definition stays empty.
    dir.write("BAD.AM2", good.substr(0, good.size() - 2));
    AnimDef d;
    const std::string folder = dir.path() + "/";
    // Unlike a missing file, a damaged source is not fatal: load returns and the level stays 0.
    d.load(folder.c_str(), "BAD", false);
    EXPECT_EQ(d.level, 0);
    EXPECT_TRUE(d.records.empty());
    EXPECT_TRUE(d.tracks.empty());
    auto m = mesh();
    // There is no check on the result: the call only has to return, with no record to pose from.
    d.apply(*m, 1, 0, 0, false, nullptr, 0, nullptr, 0, nullptr, nullptr);
}

} // namespace
