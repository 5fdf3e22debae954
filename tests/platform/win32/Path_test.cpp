#include "win32/Path.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(ResolvePath, MatchesComponentsWithoutRegardToCase)
{
    TempDir dir;
    dir.write("Resource/Cursor.res", "x");
    dir.write("SAVE/Game/slot.sav", "x");
    dir.write("logo/Corvane Logo.wmv", "x");
    ScopedChdir cd(dir.path());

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(plat::resolve_path(c.asked), c.expected);
    }
}

TEST(ResolvePath, ExactMatchWinsOverOtherCase)
{
    TempDir dir;
    dir.write("data.res", "lower");
    dir.write("DATA.RES", "upper");
    ScopedChdir cd(dir.path());
    EXPECT_EQ(plat::resolve_path("DATA.RES"), "DATA.RES");
    EXPECT_EQ(plat::resolve_path("data.res"), "data.res");
}

TEST(ResolvePath, AbsolutePathsStayAbsolute)
{
    TempDir dir;
    dir.write("My Games/Tavrin/CONFIG.DAT", "x");
    std::string asked = dir.path() + "/my games\\TAVRIN\\config.dat";
    EXPECT_EQ(plat::resolve_path(asked), dir.path() + "/My Games/Tavrin/CONFIG.DAT");
}

TEST(DocumentsFolder, UserDirOverrideWins)
{
    ::setenv("TAVRIN_USER_DIR", "/tmp/tavrin-user/", 1);
    EXPECT_EQ(plat::documents_folder(), "/tmp/tavrin-user");
    ::unsetenv("TAVRIN_USER_DIR");
    ::setenv("XDG_DOCUMENTS_DIR", "/tmp/xdg-docs", 1);
    EXPECT_EQ(plat::documents_folder(), "/tmp/xdg-docs");
    ::unsetenv("XDG_DOCUMENTS_DIR");
}

TEST(NamesEqualNocase, AsciiOnly)
{
    EXPECT_TRUE(plat::names_equal_nocase("Cursor.RES", "cursor.res"));
    EXPECT_FALSE(plat::names_equal_nocase("cursor.res", "cursor.re"));
    EXPECT_FALSE(plat::names_equal_nocase("a", "b"));
}

TEST(ProgramFolder, StartingFromAnotherFolderMovesToTheProgramsOwn)
{
    TempDir elsewhere;
    ScopedChdir from{elsewhere.path()};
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
    const std::string saved = old ? old : "";
    ::setenv("HOME", (home.path() + "/").c_str(), 1);
    EXPECT_EQ(plat::fallback_documents_folder(), home.path());
    ::setenv("HOME", (home.path() + "/gone").c_str(), 1);
    EXPECT_EQ(plat::fallback_documents_folder(), "/tmp");
    if (old)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");
}

} // namespace
