/*
 * Checks how the user folder's text and its directories are made from a documents folder, how the
 * box hooks hand the screen over, and that sound starts switched on. The folder tests steer
 * make_user_folder through environment variables that scoped objects set and put back, then
 * compare the global user_folder with the directories found on disk. The hook test swaps the
 * callbacks of the global engine_device for ones that log their names, so the order of calls can
 * be compared as one string.
 */
#include "en/UserFolder.h"

#include "en/EngineDevice.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        // The old value is copied before setenv runs, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* v = std::getenv(name))
            old_ = v, had_ = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that was unset is removed again, not left behind as an empty string.
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class ScopedUserDir : public ScopedEnv
{
public:
    explicit ScopedUserDir(const std::string& dir) : ScopedEnv("TAVRIN_USER_DIR", dir) {}
};

TEST(UserFolder, MadeBelowTheDocumentsFolderLevelByLevel)
{
    TempDir tmp;
    // The documents folder itself need not exist yet.
    std::string docs = tmp / "Docs";
    ScopedUserDir env(docs);
    make_user_folder(nullptr);
    EXPECT_EQ(std::string(user_folder), docs + "\\My Games\\Tavrin\\");
    EXPECT_TRUE(std::filesystem::is_directory(docs + "/My Games/Tavrin"));

    // Again over existing folders: the same text, nothing fails.
    make_user_folder(nullptr);
    EXPECT_EQ(std::string(user_folder), docs + "\\My Games\\Tavrin\\");
}

TEST(UserFolder, AnOverlongDocumentsFolderFallsBackToTheHomeFolder)
{
    TempDir tmp;
    ScopedEnv home("HOME", tmp.path());
    // Too long by itself, and too long by the user folder's names only.
    const size_t names = std::string("\\My Games\\Tavrin\\").size();
    // The names take 17 characters. The first folder is too long alone; the second exceeds by one
    // character what the names leave free.
    for (size_t length : {size_t(300), user_folder_size - names + 1}) {
        SCOPED_TRACE(length);
        std::string docs = tmp.path() + "/" + std::string(length - tmp.path().size() - 1, 'd');
        ScopedUserDir env(docs);
        testing::internal::CaptureStderr();
        make_user_folder(nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::string(user_folder), tmp.path() + "\\My Games\\Tavrin\\");
        EXPECT_TRUE(std::filesystem::is_directory(tmp / "My Games/Tavrin"));
        EXPECT_NE(said.find("too long"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line";
    }
    // Exactly at the limit it is kept.
    std::string docs =
        tmp.path() + "/" + std::string(user_folder_size - names - tmp.path().size() - 1, 'e');
    ScopedUserDir env(docs);
    make_user_folder(nullptr);
    EXPECT_EQ(std::string(user_folder), docs + "\\My Games\\Tavrin\\");
}

struct DeviceLog
{
    // Static members let the captureless lambdas below read the level and write to the log.
    static inline int32_t level = 0;
    static inline bool surface = false;
    static inline std::string calls;
};

TEST(UserFolder, BoxHooksHandTheScreenOverByDeviceLevel)
{
    engine_device.device_level = [] { return DeviceLog::level; };
    engine_device.screen_has_surface = [] { return DeviceLog::surface; };
    engine_device.push_unlocked = [] { DeviceLog::calls += "push "; };
    engine_device.pop_unlocked = [] { DeviceLog::calls += "pop "; };
    engine_device.present_to_first_buffer = [] { DeviceLog::calls += "first "; };
    engine_device.present_all_buffers = [] { DeviceLog::calls += "all "; };

    struct Case
    {
        int32_t level;
        bool surface;
        const char* calls;
    };
    // Below level 2 nothing is called. From level 2 both presents run, and from level 3 the push
    // and pop enclose them, but only while the screen has a surface.
    const Case cases[] = {
        {0, true, ""},
        {1, true, ""},
        {2, true, "first all "},
        {3, false, "first all "},
        {3, true, "push first all pop "},
        {4, true, "push first all pop "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        DeviceLog::level = c.level;
        DeviceLog::surface = c.surface;
        DeviceLog::calls.clear();
        before_box_hook();
        after_box_hook();
        EXPECT_EQ(DeviceLog::calls, c.calls);
    }
    // engine_device is global, so the logging callbacks must not outlive this test.
    reset_engine_device();
}

TEST(UserFolder, SoundIsOnAtLoad)
{
    EXPECT_EQ(no_sound, 0);
}

} // namespace
