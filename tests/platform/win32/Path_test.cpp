/*
 * Checks that the platform layer turns loosely written, backslashed paths into the names on disk,
 * and that its folder and program lookups give the expected paths. The path tests build a small
 * tree in a temporary folder and make it the current one, since relative paths are resolved from
 * there. Two tests also make the resolver keep a folder listing, change the folder, and ask again.
 * The current folder and the environment belong to the whole process, so tests that set variables
 * also clear or restore them.
 */
#include "win32/Path.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include "win32/Dir.h"
#include "win32/FileIo.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

TEST(ResolvePath, MatchesComponentsWithoutRegardToCase)
{
    // Declared before the ScopedChdir, the folder outlives it, since locals are destroyed in
    // reverse order.
    TempDir dir;
    dir.write("Resource/Cursor.res", "x");
    dir.write("SAVE/Game/slot.sav", "x");
    dir.write("logo/Corvane Logo.wmv", "x");
    ScopedChdir cd(dir.path());

    // Each row pairs a path as a caller writes it with the exact string expected back. Doubled
    // separators collapse to one, while "." and ".." stay in the result and are not folded away.
    struct Case
    {
        const char* asked;
        const char* expected;
    } cases[] = {
        {"RESOURCE\\CURSOR.RES", "Resource/Cursor.res"},
        {"resource/cursor.RES", "Resource/Cursor.res"},
        {"save\\game\\SLOT.SAV", "SAVE/Game/slot.sav"},
        {"LOGO\\corvane logo.WMV", "logo/Corvane Logo.wmv"},
        // Missing components keep the asked case: a created file takes it.
        {"RESOURCE\\NEW.RES", "Resource/NEW.RES"},
        {"NewDir\\File.txt", "NewDir/File.txt"},
        // Folder paths keep their trailing separator.
        {"SAVE\\GAME\\", "SAVE/Game/"},
        {"save\\\\game", "SAVE/Game"},
        {".\\RESOURCE\\cursor.res", "./Resource/Cursor.res"},
        // Paths that exist as asked, written loosely.
        {"Resource\\Cursor.res", "Resource/Cursor.res"},
        {"SAVE\\\\Game//slot.sav", "SAVE/Game/slot.sav"},
        {"SAVE\\Game\\", "SAVE/Game/"},
        {"./SAVE/../Resource/", "./SAVE/../Resource/"},
        {"Resource\\..\\save\\GAME", "Resource/../SAVE/Game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(plat::resolve_path(c.asked), c.expected);
    }
}

TEST(ResolvePath, ExactMatchWinsOverOtherCase)
{
    // Both names must be able to exist side by side, so this test needs a file system that tells
    // case apart.
    TempDir dir;
    dir.write("data.res", "lower");
    dir.write("DATA.RES", "upper");
    ScopedChdir cd(dir.path());
    EXPECT_EQ(plat::resolve_path("DATA.RES"), "DATA.RES");
    EXPECT_EQ(plat::resolve_path("data.res"), "data.res");
}

// A folder whose listing the resolver may keep: its time lies well past.
void age_folder(const std::string& path)
{
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::hours(1));
}

TEST(ResolvePath, AKeptListingGoesWithEveryChangeThroughTheLayer)
{
    // After each change the folder's time is put back: only the layer's own
    // dropping of the listing can make the change visible.
    struct Case
    {
        const char* what;
        void (*change)();
        const char* asked;
        const char* expected;
    } cases[] = {
        {"create", [] { plat::file_close(plat::file_create("Data\\Made.txt")); }, "DATA\\MADE.TXT",
         "Data/Made.txt"},
        {"append to a new file", [] { plat::file_close(plat::file_append("Data\\Log.txt")); },
         "data\\LOG.TXT", "Data/Log.txt"},
        {"rename", [] { plat::file_move("Data\\old.txt", "Data\\Moved.txt"); }, "DATA\\moved.TXT",
         "Data/Moved.txt"},
        {"delete", [] { plat::file_delete("Data\\Old.txt"); }, "DATA\\OLD.TXT", "Data/OLD.TXT"},
        {"folder", [] { plat::create_folder("Data\\Sub"); }, "DATA\\SUB", "Data/Sub"},
        {"copy", [] { plat::file_copy("Data\\old.txt", "Data\\Copy.txt", true); }, "DATA\\COPY.TXT",
         "Data/Copy.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("Data/old.txt", "x");
        ScopedChdir cd(dir.path());
        // Ageing has to follow the write, because making old.txt sets the folder's time to now.
        age_folder("Data");
        auto was = std::filesystem::last_write_time("Data");
        // This lookup fills the kept listing. Without it the later one would read the folder
        // afresh and prove nothing.
        EXPECT_EQ(plat::resolve_path("DATA\\OLD.TXT"), "Data/old.txt"); // now kept
        c.change();
        std::filesystem::last_write_time("Data", was);
        // In the delete row no entry matches any more, so the asked case comes back:
        // "Data/OLD.TXT" and not "Data/old.txt".
        EXPECT_EQ(plat::resolve_path(c.asked), c.expected);
    }
}

TEST(ResolvePath, AKeptListingGoesWhenTheFolderTimeChanges)
{
    TempDir dir;
    dir.write("Data/old.txt", "x");
    ScopedChdir cd(dir.path());
    age_folder("Data");
    // Nothing matches yet, so the name keeps its asked case. The listing kept from this lookup has
    // no New.txt.
    EXPECT_EQ(plat::resolve_path("DATA\\NEW.TXT"), "Data/NEW.TXT");
    // Made behind the layer's back: the folder's time tells.
    dir.write("Data/New.txt", "y");
    EXPECT_EQ(plat::resolve_path("DATA\\NEW.TXT"), "Data/New.txt");
    std::filesystem::remove(dir / "Data/New.txt");
    EXPECT_EQ(plat::resolve_path("DATA\\NEW.TXT"), "Data/NEW.TXT");
    // A folder replaced by another of the same name and time.
    age_folder("Data");
    EXPECT_EQ(plat::resolve_path("data\\OLD.TXT"), "Data/old.txt");
    // Name and time will be equal for both folders, so the resolver needs something else to tell
    // them apart.
    auto was = std::filesystem::last_write_time("Data");
    // Renamed and not removed, the old folder still exists, so the new one cannot be given its
    // inode number.
    std::filesystem::rename("Data", "Gone");
    dir.write("Data/OLD.txt", "z");
    std::filesystem::last_write_time("Data", was);
    EXPECT_EQ(plat::resolve_path("data\\old.TXT"), "Data/OLD.txt");
}

TEST(ResolvePath, AbsolutePathsStayAbsolute)
{
    TempDir dir;
    dir.write("My Games/Tavrin/CONFIG.DAT", "x");
    // Only the part below the temporary folder is asked in another case and with backslashes.
    std::string asked = dir.path() + "/my games\\TAVRIN\\config.dat";
    EXPECT_EQ(plat::resolve_path(asked), dir.path() + "/My Games/Tavrin/CONFIG.DAT");
    // The added slash makes the path begin with two, and both doubled separators must shrink to
    // one.
    asked = "/" + dir.path() + "//My Games\\Tavrin\\CONFIG.DAT";
    EXPECT_EQ(plat::resolve_path(asked), dir.path() + "/My Games/Tavrin/CONFIG.DAT");
}

TEST(DocumentsFolder, UserDirOverrideWins)
{
    ::setenv("TAVRIN_USER_DIR", "/tmp/tavrin-user/", 1);
    // The trailing slash of the variable is dropped. It is unset before the next variable is set,
    // so each result comes from one variable alone.
    EXPECT_EQ(plat::documents_folder(), "/tmp/tavrin-user");
    ::unsetenv("TAVRIN_USER_DIR");
    ::setenv("XDG_DOCUMENTS_DIR", "/tmp/xdg-docs", 1);
    EXPECT_EQ(plat::documents_folder(), "/tmp/xdg-docs");
    ::unsetenv("XDG_DOCUMENTS_DIR");
}

TEST(NamesEqualNocase, AsciiOnly)
{
    EXPECT_TRUE(plat::names_equal_nocase("Cursor.RES", "cursor.res"));
    // One name is the start of the other, so a comparison that stopped at the shorter end would
    // wrongly pass.
    EXPECT_FALSE(plat::names_equal_nocase("cursor.res", "cursor.re"));
    EXPECT_FALSE(plat::names_equal_nocase("a", "b"));
}

TEST(ProgramFolder, StartingFromAnotherFolderMovesToTheProgramsOwn)
{
    TempDir elsewhere;
    ScopedChdir from{elsewhere.path()};
    // The temporary path may run through a symbolic link, so it is made canonical before it is
    // compared with the current folder.
    ASSERT_EQ(plat::current_folder(), std::filesystem::canonical(elsewhere.path()).string());
    ASSERT_TRUE(plat::change_to_program_folder());
    const std::filesystem::path program = plat::program_path();
    EXPECT_EQ(plat::current_folder(), program.parent_path().string());
    // Relative data paths are now found beside the program.
    EXPECT_TRUE(std::filesystem::exists(program.filename()));
}

TEST(DocumentsFolder, TheFallbackIsTheHomeFolder)
{
    TempDir home;
    const char* old = std::getenv("HOME");
    // Copied at once, because the setenv calls below may invalidate the text that getenv returned.
    // After them, old is only tested for null.
    const std::string saved = old ? old : "";
    ::setenv("HOME", (home.path() + "/").c_str(), 1);
    EXPECT_EQ(plat::fallback_documents_folder(), home.path());
    ::setenv("HOME", (home.path() + "/gone").c_str(), 1);
    // HOME names a folder that does not exist, so the answer is /tmp and not the missing path.
    EXPECT_EQ(plat::fallback_documents_folder(), "/tmp");
    // A variable that was unset is unset again, which differs from leaving it empty.
    if (old)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");
}

} // namespace
