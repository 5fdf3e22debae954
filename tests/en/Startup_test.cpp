/*
 * Tests what start-up does before there is a window: splitting and reading the command line,
 * joining program arguments into one text, and choosing the vector-math library for the processor.
 * The library tests work on real shared objects copied into a temporary module folder, and a hook
 * collects message boxes instead of showing them. no_sound, the box list, the hook and the module
 * folder are global, so fixtures and tests reset them to keep one case from leaking into the next.
 */
#include "en/Startup.h"

#include "en/UserFolder.h"
#include "r3u/R3u.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "win32/Module.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cpuid.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// next_token returns the token's length and sets start and end, with end one past the last
// character. "  abc def" gives start 2, end 5 and length 3; a text of blanks gives length 0 with
// both offsets at its end.
TEST(Startup, NextTokenSkipsBlanksAndStopsAtTheNext)
{
    struct Case
    {
        const char* text;
        int32_t length, start, end;
    } cases[] = {
        {"", 0, 0, 0},
        {"   ", 0, 3, 3},
        {" \t\r\n", 0, 4, 4},
        {"abc", 3, 0, 3},
        {"  abc def", 3, 2, 5},
        {"\t\r\nx\n", 1, 3, 4},
        {"\"a b\"", 2, 0, 2}, // quotes are characters like any other
        {"  \"quoted\" rest", 8, 2, 10},
        {"-sound\t0", 6, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        // No case expects -1, so an offset that next_token left unwritten would show.
        int32_t start = -1, end = -1;
        EXPECT_EQ(next_token(c.text, &start, &end), c.length);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

namespace {

class CommandLine : public testing::Test
{
protected:
    void TearDown() override { no_sound = 0; }

    RecordingServices services;
};

} // namespace

// no_sound is the inverse of the switch's number: "-sound 0" sets it to 1, and a non-zero number
// sets it to 0. Hosts are expected in the order they are set, one entry for each -na that has a
// name; the name ends at the next blank, even inside quotes.
TEST_F(CommandLine, SwitchesSetSoundAndHost)
{
    // Longer than the 64 characters of a host name that are kept, so the last 6 must be cut off.
    const std::string long_host(70, 'h');
    struct Case
    {
        std::string text;
        // no_sound before and after the call. A text that must leave it alone, such as "-sound"
        // without a number, is tried from both values.
        uint8_t before, after;
        std::vector<std::string> hosts;
    } cases[] = {
        {"", 1, 1, {}},
        {"   \t ", 0, 0, {}},
        {"-sound 0", 0, 1, {}},
        {"/sound 0", 0, 1, {}},
        {"-SOUND 0", 0, 1, {}},
        {"xSound 0", 0, 1, {}}, // after any single character
        {"-sound0", 0, 1, {}},  // the number may follow at once
        {"-sound 1", 1, 0, {}},
        {"-sound 12", 1, 0, {}},
        {"-sound 123", 1, 0, {}}, // at most two digits read
        {"-sound", 1, 1, {}},     // no number: as it was
        {"-sound", 0, 0, {}},
        {"-sound   ", 1, 1, {}},
        {"-sound abc", 0, 1, {}}, // not a number reads as 0
        {"-sound -1", 0, 1, {}},
        {"sound 0", 0, 0, {}}, // needs its leading character
        {"game -sound 0", 0, 1, {}},
        {"xx-sound 0", 0, 0, {}}, // inside a word it is no switch
        {"--sound 0", 0, 1, {}},  // a lone '-' is skipped
        {"-x -sound 0", 0, 1, {}},
        {"-sound 0 -sound 1", 0, 0, {}},
        {"-na host.example -sound 0", 0, 1, {"host.example"}},
        {"/na server", 0, 0, {"server"}},
        {"-nahost", 0, 0, {"host"}},
        {"-NA host", 0, 0, {}}, // the host switch has its case
        {"-Na host", 0, 0, {}},
        {"-na", 0, 0, {}},
        {"-na   ", 0, 0, {}},
        {"-na a -na b", 0, 0, {"a", "b"}},
        {"-na " + long_host, 0, 0, {std::string(64, 'h')}},
        {"-na \"a b\"", 0, 0, {"\"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        no_sound = c.before;
        // One recorder serves the whole table, so hosts of earlier cases must go first.
        services.log.clear();
        read_command_line(c.text.c_str());
        EXPECT_EQ(no_sound, c.after);
        EXPECT_EQ(services.log.texts_of("firm.client_set_host"), c.hosts);
    }
}

// The program name is dropped and the rest joined with single blanks. An argument that holds a
// blank or is empty gets quotes, so it stays visible in the text.
TEST(Startup, CommandLineFromArgumentsIsOneText)
{
    struct Case
    {
        std::vector<const char*> args;
        const char* line;
    } cases[] = {
        {{"tavrin"}, ""},
        {{"tavrin", "-sound", "0"}, "-sound 0"},
        {{"tavrin", "-na", "a b"}, "-na \"a b\""},
        {{"tavrin", ""}, "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(command_line_from_args(static_cast<int>(c.args.size()), c.args.data()), c.line);
    }
}

namespace {

const std::string built = TAVRIN_TEST_MODULE_DIR;

struct Box
{
    std::string text, caption;
};
// At namespace scope because the box hook is a plain function and cannot carry a fixture with it.
std::vector<Box> boxes;

// Answers at once with id_ok, so no test waits for a click.
int record_box(const char* text, const char* caption, uint32_t)
{
    boxes.push_back({text, caption});
    return plat::id_ok;
}

// Asks the processor directly, so the expected variant does not come from the code under test.
// Leaf 1 reports the FPU in bit 0 of edx, SSE in bit 25 and SSE2 in bit 26; the SSE build counts
// as runnable only with both of the last two.
bool cpu_runs(const char* variant)
{
    unsigned a, b, c, d;
    std::string v = variant;
    if (v == "R3U_K3D.DLL")
        return __get_cpuid(0x80000001u, &a, &b, &c, &d) && (d & (1u << 31));
    // __get_cpuid returns 0 for a leaf the processor lacks and leaves the outputs unset, so d may
    // be read only after it succeeds.
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    if (v == "R3U_X87.DLL")
        return d & 1u;
    return (d & (1u << 25)) && (d & (1u << 26));
}

std::string built_file(const char* variant)
{
    return built + "/" + plat::module_file_name(variant);
}

// Reads in binary mode for an exact comparison; a file that cannot be opened gives an empty
// string.
std::string bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Tells a file left in place from a new one with the same content, which comparing bytes cannot.
// The zeroed struct makes a failed stat give 0.
ino_t inode_of(const std::string& path)
{
    struct stat st = {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// A program folder in a temporary folder, with copies of the built
// libraries under the names the selection looks for.
class Selection : public testing::Test
{
protected:
    void SetUp() override
    {
        plat::set_module_folder(dir.path().c_str());
        plat::set_box_answer_hook(record_box);
        boxes.clear();
    }
    void TearDown() override
    {
        // Unloaded while the temporary folder still exists: dir is a member and is destroyed only
        // after TearDown. It also keeps the next test from running on this test's library.
        r3u_unload();
        plat::set_box_answer_hook(nullptr);
        plat::set_module_folder("");
    }

    std::string path(const char* module) const { return dir / plat::module_file_name(module); }
    // Copies a built variant under any module's name. fs::copy_file throws if the target exists,
    // so a test must remove a file before putting another in its place.
    void put(const char* built_variant, const char* as) const
    {
        fs::copy_file(built_file(built_variant), path(as));
    }
    void put_variants() const
    {
        for (const char* v : vector_math_variants)
            put(v, v);
    }
    // The first variant this processor runs, as the selection must find it.
    static const char* expected_variant(int from = 0)
    {
        // Order matters: the first runnable entry wins. A from above 0 leaves out the earlier
        // entries, and nullptr means that none was found.
        for (int k = from; k < 3; ++k)
            if (cpu_runs(vector_math_variants[k]))
                return vector_math_variants[k];
        return nullptr;
    }
    // A variant whose bytes differ from v.
    static const char* other_than(const char* v)
    {
        return std::string(v) == "R3U_X87.DLL" ? "R3U_SSE.DLL" : "R3U_X87.DLL";
    }

    TempDir dir;
};

} // namespace

TEST_F(Selection, IdenticalActiveLibraryStaysAndTheLeftOverGoes)
{
    const char* want = expected_variant();
    ASSERT_NE(want, nullptr);
    put_variants();
    put(want, vector_math_active);
    dir.write("libr3u_old.so", "left over");
    ASSERT_TRUE(r3u_load());
    ino_t before = inode_of(path(vector_math_active));

    // 0 means that nothing had to change. check_vector_math_dll below counts the other way: 1 lets
    // start-up go on and 0 ends it.
    EXPECT_EQ(select_vector_math_dll(), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(fs::exists(path(vector_math_old)));
    // The same inode shows that the file was not swapped for an identical copy.
    EXPECT_EQ(inode_of(path(vector_math_active)), before);
    EXPECT_EQ(bytes_of(path(vector_math_active)), bytes_of(built_file(want)));
    // No variant stays loaded.
    for (const char* v : vector_math_variants)
        EXPECT_EQ(plat::find_module(v), nullptr);

    EXPECT_EQ(check_vector_math_dll(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Selection, DifferentActiveLibraryIsReplacedAndRestartAsked)
{
    const char* want = expected_variant();
    ASSERT_NE(want, nullptr);
    put_variants();
    // A build that differs from the wanted one forces the switch; its bytes are kept to recognise
    // it later under the old name.
    put(other_than(want), vector_math_active);
    std::string old_bytes = bytes_of(path(vector_math_active));
    ASSERT_TRUE(r3u_load());

    EXPECT_EQ(check_vector_math_dll(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Module optimized for CPU has been selected. Please restart Tavrin");
    EXPECT_EQ(boxes[0].caption, "Tavrin");
    EXPECT_EQ(bytes_of(path(vector_math_old)), old_bytes);
    EXPECT_EQ(bytes_of(path(vector_math_active)), bytes_of(built_file(want)));

    // The library in use was moved aside, not written over: it still works.
    D3DVECTOR v = {3, 4, 12};
    // The square root of 9 + 16 + 144 is 13, computed by the library loaded before the switch.
    EXPECT_FLOAT_EQ(length(&v), 13.0f);

    // The next start finds the right build and only clears the left-over.
    r3u_unload();
    boxes.clear();
    // Loads from the same path as before, which now holds the new build.
    ASSERT_TRUE(r3u_load());
    EXPECT_EQ(check_vector_math_dll(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(fs::exists(path(vector_math_old)));
}

TEST_F(Selection, FailedSwitchAsksForTheCopyByHand)
{
    const char* want = expected_variant();
    ASSERT_NE(want, nullptr);
    put_variants();
    put(other_than(want), vector_math_active);
    std::string old_bytes = bytes_of(path(vector_math_active));
    // A folder in the old library's place: it cannot be deleted, and the
    // active library cannot be moved there.
    dir.write("libr3u_old.so/keep", "x");
    ASSERT_TRUE(r3u_load());

    // Also 1 after a successful switch, so only the box text tells the two apart.
    EXPECT_EQ(select_vector_math_dll(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please copy " + path(want) + " to " + path(vector_math_active) +
                                 " and restart Tavrin");
    // path() builds both sides of the comparison above, so the real file name is pinned here as a
    // literal.
    EXPECT_NE(boxes[0].text.find("/libr3u_87.so "), std::string::npos);
    EXPECT_EQ(boxes[0].caption, "Tavrin");
    EXPECT_EQ(bytes_of(path(vector_math_active)), old_bytes);
}

TEST_F(Selection, UnloadableVariantIsPassedOver)
{
    // Starting at index 1 keeps the first entry from being the expected answer, since the SSE file
    // is spoiled below.
    const char* want = expected_variant(1);
    ASSERT_NE(want, nullptr);
    put_variants();
    fs::remove(path("R3U_SSE.DLL"));
    dir.write("libr3u_sse.so", "not a shared object");
    // The active file is a good SSE build, so passing over the spoiled variant ends in a switch to
    // another one.
    put("R3U_SSE.DLL", vector_math_active);
    ASSERT_TRUE(r3u_load());

    EXPECT_EQ(select_vector_math_dll(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Module optimized for CPU has been selected. Please restart Tavrin");
    EXPECT_EQ(bytes_of(path(vector_math_active)), bytes_of(built_file(want)));
}

TEST_F(Selection, NoVariantKeepsAnActiveLibraryThatRuns)
{
    // Files that no variant can be loaded from (a missing one would be
    // looked for on the library search path).
    for (const char* v : vector_math_variants)
        dir.write(plat::module_file_name(v), "not a shared object");
    // The only loadable library in the folder; with no variant to compare it with, it is kept and
    // start-up goes on without a box.
    put("R3U_X87.DLL", vector_math_active);
    ASSERT_TRUE(r3u_load());
    EXPECT_EQ(check_vector_math_dll(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Selection, ActiveLibraryNotLoaded)
{
    // The variant becomes the active file, but nothing runs it in this start.
    put_variants();
    // r3u_load was not called, so the check fails although the right file is put in place. Exactly
    // two boxes are expected, which rules out a restart request.
    EXPECT_EQ(check_vector_math_dll(), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "R3u_87 not loaded");
    EXPECT_EQ(boxes[1].text, "R3u_87 invalid");
    EXPECT_EQ(boxes[1].caption, "Tavrin");
    const char* want = expected_variant();
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(bytes_of(path(vector_math_active)), bytes_of(built_file(want)));
}

TEST_F(Selection, StartUpBeforeTheWindowReadsTheCommandLine)
{
    const char* want = expected_variant();
    ASSERT_NE(want, nullptr);
    put_variants();
    put(want, vector_math_active);
    // This fixture does not reset no_sound, so the test does it here and again after the first
    // start; otherwise the last check could see the first start's 1.
    no_sound = 0;
    EXPECT_EQ(start_up_before_window("-sound 0"), 1);
    EXPECT_EQ(no_sound, 1);
    no_sound = 0;
    EXPECT_TRUE(boxes.empty());

    // A start that must end reads no command line.
    r3u_unload();
    fs::remove(path(vector_math_active));
    // The wrong build makes the selection switch and ask for a restart, so start-up returns 0
    // before "-sound 0" is read.
    put(other_than(want), vector_math_active);
    EXPECT_EQ(start_up_before_window("-sound 0"), 0);
    EXPECT_EQ(no_sound, 0);
    ASSERT_EQ(boxes.size(), 1u);
}
