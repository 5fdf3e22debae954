#include "en/UserFolder.h"

#include "en/DeviceHooks.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class ScopedUserDir
{
public:
    explicit ScopedUserDir(const std::string& dir)
    {
        if (const char* v = std::getenv("TAVRIN_USER_DIR"))
            old_ = v, had_ = true;
        ::setenv("TAVRIN_USER_DIR", dir.c_str(), 1);
    }
    ~ScopedUserDir()
    {
        if (had_)
            ::setenv("TAVRIN_USER_DIR", old_.c_str(), 1);
        else
            ::unsetenv("TAVRIN_USER_DIR");
    }

private:
    std::string old_;
    bool had_ = false;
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

TEST(UserFolder, AnOverlongDocumentsFolderStaysWithinTheText)
{
    TempDir tmp;
    std::string docs = tmp.path() + "/" + std::string(300, 'd');
    ScopedUserDir env(docs);
    make_user_folder(nullptr);
    EXPECT_EQ(std::string(user_folder).size(), static_cast<size_t>(user_folder_size));
    EXPECT_EQ(user_folder[user_folder_size], 0);
}

struct DeviceLog
{
    static inline int32_t level = 0;
    static inline bool surface = false;
    static inline std::string calls;
};

TEST(UserFolder, BoxHooksHandTheScreenOverByDeviceLevel)
{
    device_hooks.device_level = [] { return DeviceLog::level; };
    device_hooks.screen_has_surface = [] { return DeviceLog::surface; };
    device_hooks.push_unlocked = [] { DeviceLog::calls += "push "; };
    device_hooks.pop_unlocked = [] { DeviceLog::calls += "pop "; };
    device_hooks.present_to_first_buffer = [] { DeviceLog::calls += "first "; };
    device_hooks.present_all_buffers = [] { DeviceLog::calls += "all "; };

    struct Case
    {
        int32_t level;
        bool surface;
        const char* calls;
    };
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
    reset_device_hooks();
}

TEST(UserFolder, SoundIsOnAtLoad)
{
    EXPECT_EQ(no_sound, 0);
}

} // namespace
