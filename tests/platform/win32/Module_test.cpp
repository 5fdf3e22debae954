/*
 * Checks how Windows module names become shared objects and how loaded ones are found, counted and
 * freed. The module folder is one setting for the whole process, so the fixture points it at a
 * TempDir before each of its tests and resets it afterwards. Real libraries from the build folder
 * are copied in under the names a test needs.
 */
#include "win32/Module.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string built = TAVRIN_TEST_MODULE_DIR;

// dir is a member, so it exists before SetUp and is destroyed after TearDown: the setting does not
// name a folder that is gone.
class ModuleTest : public testing::Test
{
protected:
    void SetUp() override { plat::set_module_folder(dir.path().c_str()); }
    void TearDown() override { plat::set_module_folder(""); }

    void put(const char* built_file, const char* as)
    {
        std::filesystem::copy_file(built + "/" + built_file, dir / as);
    }

    TempDir dir;
};

} // namespace

TEST(Module, NamesMapToSharedObjects)
{
    // The folder part is dropped, the rest is put in lower case, a .dll ending goes, and lib and
    // .so go around it. A name that is nothing but .dll keeps it and gives lib.dll.so.
    struct Case
    {
        const char* name;
        const char* file;
    } cases[] = {
        {"R3U_87.DLL", "libr3u_87.so"},
        {"r3u_sse.dll", "libr3u_sse.so"},
        {"R3U_OLD.Dll", "libr3u_old.so"},
        {"wmvcore.dll", "libwmvcore.so"},
        {"SYS\\DBGHELP.DLL", "libdbghelp.so"},
        {"plain", "libplain.so"},
        {".dll", "lib.dll.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::module_file_name(c.name), c.file);
    }
}

TEST_F(ModuleTest, LoadsFromTheModuleFolderAndCountsUses)
{
    put("libr3u_sse.so", "libfixture.so");
    EXPECT_EQ(plat::module_folder(), dir.path());
    EXPECT_EQ(plat::module_file_path("FIXTURE.DLL"), dir / "libfixture.so");
    EXPECT_EQ(plat::find_module("FIXTURE.DLL"), nullptr);

    plat::ModuleHandle a = plat::load_module("FIXTURE.DLL");
    ASSERT_NE(a, nullptr);
    // Any spelling gives the same handle, and this second load makes two uses, so it takes two
    // frees below to unload it.
    EXPECT_EQ(plat::load_module("fixture.dll"), a);
    EXPECT_EQ(plat::find_module("Fixture.Dll"), a);
    EXPECT_EQ(plat::module_path(a), dir / "libfixture.so");
    EXPECT_NE(plat::module_proc(a, "vertexf_check_cpu"), nullptr);
    EXPECT_EQ(plat::module_proc(a, "no_such_function"), nullptr);

    EXPECT_TRUE(plat::free_module(a));
    EXPECT_EQ(plat::find_module("FIXTURE.DLL"), a); // one use left
    EXPECT_TRUE(plat::free_module(a));
    EXPECT_EQ(plat::find_module("FIXTURE.DLL"), nullptr);
    // With no use left, the old handle is refused.
    EXPECT_FALSE(plat::free_module(a));
}

TEST_F(ModuleTest, MissingOrBrokenModuleIsNotLoaded)
{
    dir.write("libbroken.so", "not a shared object");
    EXPECT_EQ(plat::load_module("NOTHERE.DLL"), nullptr);
    EXPECT_EQ(plat::load_module("BROKEN.DLL"), nullptr);
    EXPECT_EQ(plat::load_module(""), nullptr);
    EXPECT_EQ(plat::find_module("BROKEN.DLL"), nullptr);
    EXPECT_EQ(plat::module_proc(nullptr, "length"), nullptr);
    EXPECT_FALSE(plat::free_module(nullptr));
}

TEST_F(ModuleTest, NameWithFolderLooksOnlyThere)
{
    TempDir other;
    std::filesystem::copy_file(built + "/libr3u_x87.so", other / "libr3u_x87.so");
    plat::ModuleHandle m = plat::load_module((other.path() + "/R3U_X87.DLL").c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(plat::module_path(m), other / "libr3u_x87.so");
    EXPECT_TRUE(plat::free_module(m));
    // Not in the module folder and a folder was named: no search elsewhere.
    EXPECT_EQ(plat::load_module((other.path() + "/R3U_SSE.DLL").c_str()), nullptr);
}

TEST_F(ModuleTest, PlainNameFallsBackToTheLibrarySearchPath)
{
    // The test program's run path holds the build's program folder.
    plat::ModuleHandle m = plat::load_module("R3U_SSE.DLL");
    ASSERT_NE(m, nullptr);
    // Nothing was put in the module folder, so the path shows that the build folder supplied it.
    EXPECT_EQ(plat::module_path(m), built + "/libr3u_sse.so");
    EXPECT_TRUE(plat::free_module(m));
}

TEST(Module, FolderDefaultsToTheProgramFolder)
{
    plat::set_module_folder("");
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    // Cut at the last slash, the path of the running program leaves its folder.
    EXPECT_EQ(plat::module_folder(), exe.substr(0, exe.rfind('/')));
}
