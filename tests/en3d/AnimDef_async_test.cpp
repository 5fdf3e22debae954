/*
 * Checks that the stepped, asynchronous load of an AnimDef ends in the same state as its
 * synchronous load, from a source or a cache, with files missing or damaged, and that a job can be
 * cancelled midway. A job starts with set_source and moves on with load_step until is_idle; run()
 * drives it and notes the steps it sees. Each test runs twice, with async_io reading at once and
 * on its loader thread. AnimDef::clock is shared by all definitions, so a test that swaps in the
 * hurried clock has to put the real one back.
 */
#include "AnimTestFiles.h"

#include "en3d/AnimDef.h"
#include "en3d/BoneTree.h"
#include "en3d/SceneServices3d.h"
#include "ilib/AsyncFile.h"
#include "support/Bytes.h"
#include "win32/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace {

using anim_test::turning_pair;
using anim_test::write_recipe;

// A skeleton of a root and a chain of four bones, each with keys every
// 2 ms: enough for the slices to stop inside tracks and conversions.
std::string long_recipe(int keys)
{
    std::string r = "header 1 2\n";
    for (int b = 0; b < 5; ++b)
        r += "bone " + std::to_string(b) + " B" + std::to_string(b) + "\n";
    for (int b = 1; b < 5; ++b)
        r += "child " + std::to_string(b - 1) + " " + std::to_string(b) + "\n";
    r += "anim 0 0 " + std::to_string(2 * (keys - 1)) + " All\n";
    for (int b = 0; b < 5; ++b) {
        for (int k = 0; k < keys; ++k) {
            const float t = float(2 * k);
            // The turn grows by 0.1 with each key and the place moves along z, so no two
            // neighbouring keys are alike.
            r += "key " + std::to_string(b) + " " + std::to_string(t) + " 0 0 1 " +
                 std::to_string(k * 0.1 + b) + " " + std::to_string(b) + " 1 " +
                 std::to_string(k * 0.01) + "\n";
        }
    }
    return r + "colour 0 0 1 1 1\nattach 2 Hand\n";
}

uint32_t fake_now = 0;
// Every reading of the clock is 10 ms later: each slice does the least it can.
uint32_t hurried_clock()
{
    // Starting from 0 this gives 10, 20, 30 and so on, whatever time has really passed.
    return fake_now += 10;
}

void expect_same(const AnimDef& a, const AnimDef& b)
{
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.relative, b.relative);
    // Stops here when the counts differ, as the loop indexes both lists up to a's count.
    ASSERT_EQ(a.anim_count, b.anim_count);
    for (int32_t i = 0; i < a.anim_count; ++i) {
        EXPECT_STREQ(a.records[size_t(i)].name, b.records[size_t(i)].name);
        EXPECT_EQ(a.records[size_t(i)].end, b.records[size_t(i)].end);
    }
    EXPECT_EQ(a.sorted, b.sorted);
    anim_test::expect_same_keys(a, b);
    EXPECT_EQ(a.material_count, b.material_count);
    // Only the number of colour tracks and attachments is compared, not what they hold.
    EXPECT_EQ(a.colour_tracks.size(), b.colour_tracks.size());
    EXPECT_EQ(a.attachments.size(), b.attachments.size());
    // Both have a tree or neither has, so the test of a.bones below covers b.bones as well.
    ASSERT_EQ(a.bones == nullptr, b.bones == nullptr);
    if (a.bones) {
        EXPECT_EQ(a.bones->count, b.bones->count);
    }
}

// The loader mode: 0 reads at once, 1 on the loader thread.
class AnimAsyncTest : public testing::TestWithParam<int>
{
protected:
    TempDir dir;
    std::string folder;
    AnimSettings saved = anim_settings;

    void SetUp() override
    {
        scene_services_3d.bone_names_init();
        // The mode is set before init and kept until after shutdown, so both see the same one.
        async_io.mode = GetParam();
        async_io.init();
        folder = dir.path() + "/";
    }
    void TearDown() override
    {
        async_io.shutdown();
        async_io.mode = -1;
        // A test that stops early may leave the hurried clock in place.
        AnimDef::clock = plat::get_tick_count;
        anim_settings = saved;
        scene_services_3d.bone_names_free();
    }

    // Steps the job to its end; the steps it went through.
    std::set<int> run(AnimDef& d)
    {
        std::set<int> steps;
        // A job that does not end fails the test after 20 seconds instead of hanging it. The limit
        // uses the system's steady clock, as AnimDef::clock may be the fake one.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!d.is_idle() && std::chrono::steady_clock::now() < give_up) {
            // Noted before the call, so a step that starts and ends inside one load_step does not
            // appear in the set.
            steps.insert(d.step);
            d.load_step();
            std::this_thread::yield();
        }
        EXPECT_TRUE(d.is_idle());
        return steps;
    }
};

TEST_P(AnimAsyncTest, TheJobLoadsWhatTheSynchronousLoadDoes)
{
    write_recipe(dir, "PAIR", turning_pair);
    write_recipe(dir, "LONG", long_recipe(700));
    for (const char* name : {"PAIR", "LONG"}) {
        for (bool hurried : {false, true}) {
            SCOPED_TRACE(testing::Message() << name << (hurried ? " hurried" : ""));
            AnimDef sync;
            sync.load(folder.c_str(), name, false);
            AnimDef::clock = hurried ? hurried_clock : plat::get_tick_count;
            AnimDef job;
            job.set_source(folder.c_str(), name);
            EXPECT_FALSE(job.is_idle());
            const std::set<int> steps = run(job);
            EXPECT_TRUE(steps.count(AnimDef::step_relative));
            EXPECT_FALSE(steps.count(AnimDef::step_cache_wait));
            expect_same(sync, job);
            EXPECT_STREQ(job.name, name);
            AnimDef::clock = plat::get_tick_count;
        }
    }
}

TEST_P(AnimAsyncTest, CachesAndMissingBoneFiles)
{
    write_recipe(dir, "LONG", long_recipe(300));
    anim_settings.write_cache = true;
    AnimDef sync;
    sync.load(folder.c_str(), "LONG", false);
    // Only the load above is to write a cache; the rest of the test places and removes the file
    // itself.
    anim_settings.write_cache = false;
    // Dated an hour ahead, the cache is newer than source and bone file even where file times are
    // coarse.
    std::filesystem::last_write_time(
        dir / "LONG.AMT", std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    {
        AnimDef job;
        job.set_source(folder.c_str(), "LONG");
        const std::set<int> steps = run(job);
        EXPECT_TRUE(steps.count(AnimDef::step_cache_tracks));
        EXPECT_FALSE(steps.count(AnimDef::step_source_wait));
        expect_same(sync, job);
        EXPECT_EQ(job.records[0].from_source, 0);
    }
    // The cache without its bone file: finished, without a tree.
    const std::string bones = contents(dir / "LONG.AM3");
    std::filesystem::remove(dir / "LONG.AM3");
    {
        AnimDef job;
        job.set_source(folder.c_str(), "LONG");
        run(job);
        EXPECT_EQ(job.level, 2);
        EXPECT_EQ(job.bones, nullptr);
        // The keys were made relative before the cache was written, so the flag is 1 even with no
        // tree.
        EXPECT_EQ(job.relative, 1);
    }
    // The source without its bone file: level 2, absolute keys.
    std::filesystem::remove(dir / "LONG.AMT");
    {
        AnimDef job;
        job.set_source(folder.c_str(), "LONG");
        run(job);
        EXPECT_EQ(job.level, 2);
        EXPECT_EQ(job.bones, nullptr);
        EXPECT_EQ(job.relative, 0);
        ASSERT_EQ(job.tracks.size(), 5u);
        EXPECT_EQ(job.tracks[4].count(), 300);
    }
    dir.write("LONG.AM3", bones);
    // A cache that does not fit sends the job to the source.
    const std::string good = contents(dir / "LONG.AM2");
    // In the second string the given length of 4 keeps the zero bytes, at which a plain C string
    // would end.
    for (const std::string& bad : {std::string(12, '\0'), std::string("\x05\0\0\0", 4)}) {
        dir.write("LONG.AMT", bad);
        std::filesystem::last_write_time(dir / "LONG.AMT",
                                         std::filesystem::file_time_type::clock::now() +
                                             std::chrono::hours(1));
        AnimDef job;
        job.set_source(folder.c_str(), "LONG");
        const std::set<int> steps = run(job);
        EXPECT_TRUE(steps.count(AnimDef::step_cache_wait));
        EXPECT_TRUE(steps.count(AnimDef::step_source_tracks));
        AnimDef source;
        // With the cache off, the comparison load takes its keys from the source, whatever lies in
        // the cache file.
        anim_settings.use_cache = false;
        source.load(folder.c_str(), "LONG", false);
        anim_settings.use_cache = true;
        expect_same(source, job);
    }
}

TEST_P(AnimAsyncTest, NamesLevelsAndCancelling)
{
    write_recipe(dir, "PAIR", turning_pair);
    write_recipe(dir, "LONG", long_recipe(300));
    // At level 1 the job loads the stored names, whatever it is given.
    AnimDef d;
    d.load(folder.c_str(), "PAIR", true);
    d.set_source(folder.c_str(), "LONG");
    run(d);
    EXPECT_EQ(d.level, 2);
    // PAIR has two tracks and LONG five, so 2 shows which file was read.
    EXPECT_EQ(d.track_count, 2);
    // At level 2 there is nothing to do.
    d.set_source(folder.c_str(), "PAIR");
    EXPECT_TRUE(d.is_idle());

    // Cancelled at any step, and then unloaded either way, the definition
    // is empty or holds its header only; nothing is left pending.
    for (int stop_after = 0; stop_after < 12; ++stop_after) {
        for (bool keep_header : {false, true}) {
            SCOPED_TRACE(testing::Message() << stop_after << " " << keep_header);
            AnimDef::clock = hurried_clock;
            AnimDef job;
            job.set_source(folder.c_str(), "LONG");
            // With stop_after 0 the job is cancelled right after set_source, before any step; with
            // the hurried clock each higher count stops a little later. A job that ends sooner is
            // unloaded as a finished one.
            for (int i = 0; i < stop_after && !job.is_idle(); ++i)
                job.load_step();
            job.unload(keep_header);
            EXPECT_TRUE(job.is_idle());
            EXPECT_EQ(job.bones, nullptr);
            if (job.level == 1) {
                EXPECT_EQ(job.tracks.size(), size_t(job.track_count));
                EXPECT_FALSE(job.records.empty());
            } else {
                EXPECT_EQ(job.level, 0);
                EXPECT_TRUE(job.records.empty());
                EXPECT_TRUE(job.tracks.empty());
                EXPECT_TRUE(job.sorted.empty());
            }
            // It loads again afterwards.
            AnimDef::clock = plat::get_tick_count;
            // The same name must be given: a definition keeps its name through unload, and another
            // one is fatal.
            job.load(folder.c_str(), "LONG", false);
            EXPECT_EQ(job.level, 2);
            EXPECT_EQ(job.tracks[3].count(), 300);
        }
    }

    // A header-only definition with a job under way, unloaded keeping its
    // header: the job took the header, so nothing stays.
    AnimDef header;
    header.load(folder.c_str(), "LONG", true);
    header.set_source(folder.c_str(), "LONG");
    AnimDef::clock = hurried_clock;
    for (int i = 0; i < 4; ++i)
        header.load_step();
    header.unload(true);
    EXPECT_TRUE(header.is_idle());
    // How far four steps get may depend on the loader, so both outcomes are allowed: emptied, or a
    // header with a full table of tracks.
    EXPECT_TRUE(header.level == 0 || header.tracks.size() == size_t(header.track_count));

    // A synchronous load finishes a pending job first.
    AnimDef::clock = plat::get_tick_count;
    AnimDef pending;
    pending.set_source(folder.c_str(), "PAIR");
    pending.load(folder.c_str(), "PAIR", false);
    EXPECT_TRUE(pending.is_idle());
    EXPECT_EQ(pending.level, 2);
    EXPECT_EQ(pending.relative, 1);
}

TEST_P(AnimAsyncTest, ADifferentNameForANamedDefinitionIsFatal)
{
    write_recipe(dir, "PAIR", turning_pair);
    // The block runs in a child process, so the exit with 254 does not end the test program.
    // unload(false) empties the definition but does not free it from its name.
    EXPECT_EXIT(
        {
            AnimDef d;
            d.load(folder.c_str(), "PAIR", false);
            d.unload(false);
            d.set_source(folder.c_str(), "OTHER");
        },
        testing::ExitedWithCode(254), "Error loading Animation : .*OTHER");
    // The same names after an unload start a job.
    AnimDef d;
    d.load(folder.c_str(), "PAIR", false);
    d.unload(false);
    d.set_source(folder.c_str(), "PAIR");
    run(d);
    EXPECT_EQ(d.level, 2);
}

INSTANTIATE_TEST_SUITE_P(Loader, AnimAsyncTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence at_once.
                             return i.param ? std::string("thread") : std::string("at_once");
                         });

} // namespace
