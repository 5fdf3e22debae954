/*
 * Runs the animation converter on small made-up animations and checks the options it stores in
 * anim_settings, the caches it writes and its exit codes. The fixture makes a temporary folder the
 * working directory, since the converter looks for sources there, and afterwards puts back the
 * directory and the global settings. Runs made through run() share the test's process, so an
 * option given once still holds for the next run; the last test starts the program itself. The
 * number of keys in a cache shows which reduction window was used.
 */
#include "AnimTestFiles.h"

#include "en3d/AnimConverter.h"
#include "en3d/AnimDef.h"
#include "en3d/SceneServices3d.h"
#include "ilib/Filemem.h"
#include "support/Bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using anim_test::write_recipe;

// One bone moving in a straight line, a key every 50 ms over a second:
// reduction keeps every fifth key with the default window.
std::string line_recipe()
{
    std::string r = "bone 0 Root\nanim 0 0 1000 Go\n";
    for (int k = 0; k <= 20; ++k)
        r += "key 0 " + std::to_string(k * 50) + " 0 0 1 0 " + std::to_string(k) + " 0 0\n";
    return r;
}

class AnimConverterTest : public ::testing::Test
{
protected:
    TempDir dir;
    AnimSettings saved = anim_settings;
    std::filesystem::path cwd = std::filesystem::current_path();

    void SetUp() override
    {
        scene_services_3d.bone_names_init();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override
    {
        // Leaves the temporary folder before the dir member is destroyed, which happens after
        // TearDown.
        std::filesystem::current_path(cwd);
        anim_settings = saved;
        scene_services_3d.bone_names_free();
    }

    int run(std::vector<std::string> args)
    {
        // args is a copy, so the program name can go in front; it goes in before any pointer is
        // taken, as an insert may move the strings.
        args.insert(args.begin(), "animconv");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        return AnimConverter::main(int(argv.size()), argv.data());
    }

    // The keys of the cache's only track, or -1 when there is no cache.
    int cached_keys(const std::string& path)
    {
        if (!std::filesystem::exists(path))
            return -1;
        const std::string bytes = contents(path);
        Filemem f;
        f.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
        AnimDef d;
        EXPECT_TRUE(d.read_cache(f)) << path;
        return d.tracks.empty() ? 0 : d.tracks[0].count();
    }
};

TEST_F(AnimConverterTest, OptionsSetTheReduction)
{
    struct Case
    {
        std::vector<std::string> args;
        // A bare -t reads as a window of 0, while the unknown -x9 and the plain words leave both
        // tolerances as they were.
        float window, rotation, translation;
    } cases[] = {
        {{}, 250.1f, 0.003f, 0.03f},
        {{"-t100"}, 100, 0.003f, 0.03f},
        {{"-q0.5", "-d2"}, 250.1f, 0.5f, 2},
        {{"-x9", "-t", "first", "second", "third"}, 0, 0.003f, 0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        // Options stay in the globals: without this the third case would still see the window of
        // 100 from the second.
        anim_settings = saved;
        EXPECT_EQ(run(c.args), 0);
        EXPECT_FLOAT_EQ(anim_settings.reduction_window, c.window);
        EXPECT_FLOAT_EQ(anim_settings.rotation_tolerance, c.rotation);
        EXPECT_FLOAT_EQ(anim_settings.translation_tolerance, c.translation);
        // The loads it runs write reduced caches.
        EXPECT_TRUE(anim_settings.write_cache);
        EXPECT_TRUE(anim_settings.reduce_keys);
    }
}

TEST_F(AnimConverterTest, FolderModeWithAndWithoutSubfolders)
{
    write_recipe(dir, "A", line_recipe());
    write_recipe(dir, "B", line_recipe());
    std::filesystem::create_directories(dir / "Sub/Deep");
    write_recipe(dir, "Sub/C", line_recipe());
    write_recipe(dir, "Sub/Deep/D", line_recipe());
    std::filesystem::create_directories(dir / "Sub/x.AM2"); // a folder that matches the mask

    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(cached_keys(dir / "A.AMT"), 5);
    EXPECT_EQ(cached_keys(dir / "B.AMT"), 5);
    EXPECT_EQ(cached_keys(dir / "Sub/C.AMT"), -1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "ANIM_TMP"));

    // The mask matches Sub whatever its case. A window of exactly 150 does not reach over a gap of
    // 150 ms, so keys 100 ms apart stay: 0, 100, up to 1000 makes 11.
    EXPECT_EQ(run({"-t150", "SUB\\*.am2"}), 0);
    EXPECT_EQ(cached_keys(dir / "Sub/C.AMT"), 11);
    EXPECT_EQ(cached_keys(dir / "Sub/Deep/D.AMT"), -1);

    // The old five-key cache must go, so that the count below can only come from the new run.
    std::filesystem::remove(dir / "A.AMT");
    // The window given before holds for every following load.
    EXPECT_EQ(run({"-s"}), 0);
    EXPECT_EQ(cached_keys(dir / "A.AMT"), 11);
    EXPECT_EQ(cached_keys(dir / "Sub/Deep/D.AMT"), 11);
}

TEST_F(AnimConverterTest, ArchiveMode)
{
    // The sources and the bone files in two archives, members named alike.
    TempDir made;
    write_recipe(made, "WALK", line_recipe());
    TempDir sources, bones;
    sources.write("WALK", contents(made / "WALK.AM2"));
    bones.write("WALK", contents(made / "WALK.AM3"));
    for (const TempDir* d : {&sources, &bones}) {
        // The mask is quoted for the tool to expand, not the shell, and the empty input keeps it
        // from waiting for an answer.
        const std::string cmd = "cd '" + d->path() +
                                "' && '" TAVRIN_PAKKOR
                                "' '*.*' PACK.RES -P < /dev/null > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    EXPECT_EQ(run({"-L", sources / "PACK.RES", bones / "PACK.RES"}), 0);
    // The cache goes beside the source archive.
    EXPECT_EQ(cached_keys(sources / "WALK.AMT"), 5);

    EXPECT_EXIT(run({"-L", sources / "PACK.RES"}), testing::ExitedWithCode(254),
                "please specify am2 and am3 resource files");
}

TEST_F(AnimConverterTest, TheProgramReadsTheSameCommandLine)
{
    write_recipe(dir, "A", line_recipe());
    const std::string program = std::string("'") + TAVRIN_ANIMCONV + "'";
    EXPECT_EQ(std::system((program + " -t150 > /dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(cached_keys(dir / "A.AMT"), 11);
    const int status = std::system((program + " -L only.res > /dev/null 2>&1").c_str());
    // The exit code has a meaning only when the process ended by itself, not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 254);
}

} // namespace
