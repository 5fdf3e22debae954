// Runs the built pakkor on small trees made here and reads its archives with a reader of its
// own, so the tests hold the tool to the archive layout rather than to its code.
#include "support/TempDir.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What one run gave back. Only standard output is captured, so anything the tool writes to
// standard error isn't in out and can't be checked here.
struct RunResult
{
    // The exit status. 127 means the child couldn't enter the folder or start the tool (the
    // shell's number for this too); -1 means that the pipes couldn't be made or that a signal
    // ended the tool.
    int code;
    std::string out;
};

// Runs pakkor in dir; stdin is the given text, or empty (end of input at once). With
// at_question, the input is held back until the tool asks its first question, and at_question
// runs first, while the tool waits for the answer.
RunResult run_pakkor(const std::string& dir, const std::vector<std::string>& args,
                     const std::string& input = "",
                     const std::function<void()>& at_question = nullptr)
{
    // Index 0 of each pair is the read end and index 1 the write end. in_pipe carries text to the
    // tool, out_pipe carries its output back.
    int in_pipe[2], out_pipe[2];
    if (::pipe(in_pipe) != 0 || ::pipe(out_pipe) != 0)
        return {-1, "pipe failed"};
    // After the dup2 calls the child closes all four original descriptors. If it kept its own copy
    // of in_pipe[1], its standard input would never reach the end, and runs with empty input would
    // hang.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in_pipe[0], STDIN_FILENO);
        ::dup2(out_pipe[1], STDOUT_FILENO);
        ::close(in_pipe[0]);
        ::close(in_pipe[1]);
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        // _exit leaves at once, without flushing the buffers and running the exit handlers that
        // the child inherited from the test program; those belong to the parent.
        if (::chdir(dir.c_str()) != 0)
            ::_exit(127);
        // execv wants an array of non-const char pointers. The strings belong to args and the path
        // literal, and they stay valid until execv replaces the process image.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(PAKKOR_PATH));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(PAKKOR_PATH, argv.data());
        ::_exit(127);
    }
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    // The parent has just closed its copies of the child's ends. Without that, the reads below
    // would never report the end of output, because the parent itself would still hold a write end
    // open.
    std::string out;
    char buf[4096];
    if (at_question) {
        // The question ends with its answer choices; the tool then reads its input.
        while (out.find("[Yes/No/All]") == std::string::npos) {
            // A read may deliver the question in pieces, so the loop searches all the text
            // gathered so far, not just the latest block. When the tool ends without asking, the
            // read returns 0 and the loop stops instead of waiting forever.
            ssize_t got = ::read(out_pipe[0], buf, sizeof buf);
            if (got <= 0)
                break;
            out.append(buf, size_t(got));
        }
        // Nothing has been written to the tool's input yet and the pipe is still open, so after
        // its question the tool stays blocked in its read while the callback changes the folder.
        at_question();
    }
    // The inputs used here are a few bytes and fit the pipe's buffer, so a single write takes them
    // whole. Closing the write end afterwards is what the tool sees as the end of input.
    if (!input.empty()) {
        EXPECT_EQ(::write(in_pipe[1], input.data(), input.size()), ssize_t(input.size()));
    }
    ::close(in_pipe[1]);
    // The output is drained before the wait. In the other order, a tool that filled the pipe would
    // block on its write while the parent blocked in waitpid.
    for (ssize_t got; (got = ::read(out_pipe[0], buf, sizeof buf)) > 0;)
        out.append(buf, size_t(got));
    ::close(out_pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, hence the check first.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A file that can't be opened gives an empty string, not an error. Comparing with "old" therefore
// also proves that the file is still there.
std::string read_bytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t count_of(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// --- A reader of the archive layout, independent of the tool ---

struct Entry
{
    std::string name;
    std::string data;
};

// Copies the bytes because the offset fields aren't aligned for an int32_t: the first one lies at
// byte 38. The value is taken in the host's byte order, and the caller must make sure that four
// bytes are there.
int32_t get_i32(const std::string& b, size_t at)
{
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Parses and checks an archive: names NUL-terminated in 33 bytes and zero behind, byte 33
// zero, data from the end of the index on without gaps, sentinel at the end of the file.
std::optional<std::vector<Entry>> parse_archive(const std::string& b)
{
    if (b.size() < 4)
        return std::nullopt;
    int32_t n = get_i32(b, 0);
    // The index holds n + 1 entries of 38 bytes, the last being the sentinel. The sum is done in
    // 64 bits since 38 times the largest count doesn't fit in 32. The negative test must come
    // first, or the conversion to unsigned would turn -1 into a huge number.
    if (n < 0 || 4 + 38 * (uint64_t(n) + 1) > b.size())
        return std::nullopt;
    std::vector<Entry> entries;
    // The lowest offset the next entry may have. It starts at the first byte behind the index, for
    // example 4 + 38 * 3 = 118 for two files.
    int64_t expect = 4 + 38 * (int64_t(n) + 1);
    for (int32_t i = 0; i <= n; ++i) {
        const char* e = b.data() + 4 + 38 * size_t(i);
        // strnlen returns 33 when no NUL stands in the field, and the test for more than 32 then
        // refuses the name.
        size_t len = strnlen(e, 33);
        if (len > 32 || e[33] != 0)
            return std::nullopt;
        // Bytes behind the name must be zero, so that leftovers of a longer name or of an
        // uncleared buffer show up as a malformed archive.
        for (size_t k = len; k < 33; ++k)
            if (e[k] != 0)
                return std::nullopt;
        int32_t off;
        std::memcpy(&off, e + 34, 4);
        // The first offset must be exactly the end of the index. A later one may be equal to the
        // previous offset (an empty file) or larger, but never smaller.
        if (off != expect && !(i > 0 && off >= expect))
            return std::nullopt;
        // An entry stores no length, so its data is known only when the next offset has been read.
        // With offsets 118 and 120, the entry before gets the two bytes from 118 on.
        if (i > 0)
            entries.back().data = b.substr(size_t(expect), size_t(off - expect));
        expect = off;
        // The sentinel has an empty name, and its offset must be the size of the file, so bytes
        // trailing behind the last entry's data are refused here.
        if (i == n) {
            if (len != 0 || off != int64_t(b.size()))
                return std::nullopt;
        } else {
            entries.push_back({std::string(e, len), ""});
        }
    }
    return entries;
}

// EXPECT is used because the fatal ASSERT macros can't stand in a function that returns a value.
// After a failure the caller gets an empty list, so callers check the number of entries before
// indexing.
std::vector<Entry> load_archive(const std::string& path)
{
    auto entries = parse_archive(read_bytes(path));
    EXPECT_TRUE(entries.has_value()) << path << " is no well-formed archive";
    return entries.value_or(std::vector<Entry>{});
}

// Keeps the archive's order and any repeated names, so a comparison with its result checks the
// order as well.
std::vector<std::string> names_of(const std::vector<Entry>& entries)
{
    std::vector<std::string> names;
    for (const Entry& e : entries)
        names.push_back(e.name);
    return names;
}

// Writes the host's byte order, the same that get_i32 reads.
void put_i32(std::string& b, int32_t v)
{
    b.append(reinterpret_cast<const char*>(&v), 4);
}

// Appends one 38-byte index entry. The name overwrites the start of 34 zero bytes and replaces as
// many characters as it brings, so the field keeps its length: "ONE" leaves 31 zeros behind it. At
// most 33 characters are taken, which keeps byte 33 zero. Nothing here checks the name itself, so
// tests can store names that lead out of the folder.
void put_entry(std::string& b, const std::string& name, int32_t offset)
{
    std::string field(34, '\0');
    field.replace(0, std::min<size_t>(name.size(), 33), name.substr(0, 33));
    b += field;
    put_i32(b, offset);
}

// A well-formed archive of the given entries, written by the test.
std::string make_archive(const std::vector<Entry>& entries)
{
    std::string b;
    put_i32(b, int32_t(entries.size()));
    // Data begins behind the index and its sentinel. For entries of 4 and 2 bytes the offsets come
    // out as 118 and 122, and the sentinel gets 124, the size of the whole archive.
    int32_t off = int32_t(4 + 38 * (entries.size() + 1));
    for (const Entry& e : entries) {
        put_entry(b, e.name, off);
        off += int32_t(e.data.size());
    }
    put_entry(b, "", off);
    // The data must follow in the same order as the index, since an entry's end is nothing but the
    // start of the next one.
    for (const Entry& e : entries)
        b += e.data;
    return b;
}

// Lists files, folders and links below dir by relative path with forward slashes. Links are named
// but not entered. Tests compare the whole set, so a leftover temporary file or a folder made by
// mistake fails them as well.
std::set<std::string> tree_of(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& p : fs::recursive_directory_iterator(dir))
        names.insert(p.path().lexically_relative(dir).string());
    return names;
}

// The first line of output of builds and unpacks alike. Tests that compare the whole output put it
// before the message they expect.
const std::string building = "Building resource files now......\n";

// --- Usage and layout ---

TEST(Pakkor, UsageWithFewerThanTwoArguments)
{
    // Neither no argument nor a lone data spec is enough to start a build. Exit code 0, the
    // missing "Building" line and the empty folder show that the tool printed its help and did
    // nothing else.
    TempDir dir;
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"*.*"}}) {
        RunResult r = run_pakkor(dir.path(), args);
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("PAKKOR - build resource with data name index\n"), std::string::npos);
        EXPECT_NE(r.out.find("\nSyntax : PAKKOR <Data File> Resource File [-N]\n"),
                  std::string::npos);
        EXPECT_NE(r.out.find("add <exclude.sys> for excluding files name list\n"),
                  std::string::npos);
        EXPECT_NE(r.out.find("[-U] - Unpack resource file < extension >\n"), std::string::npos);
        EXPECT_EQ(r.out.find("-P"), std::string::npos) << "-P is not shown";
        EXPECT_EQ(r.out.find("Building"), std::string::npos);
    }
    EXPECT_TRUE(tree_of(dir.path()).empty());
}

// Compares the file byte by byte, without parse_archive, so a mistake shared by the test's own
// reader and writer couldn't hide here.
TEST(Pakkor, ExactBytesOfSmallArchive)
{
    TempDir dir;
    dir.write("a.txt", "hi");
    dir.write("bb.dat", "");
    RunResult r = run_pakkor(dir.path(), {"*.*", "out.res", "-E", "-S"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, building + "Building completed.\n");

    // Count 2, three 38-byte entries (data begins at 4 + 38 * 3 = 118), then "hi".
    std::string expected;
    // The length is passed because a string built from a plain literal would end at the first NUL.
    expected += std::string("\x02\x00\x00\x00", 4);
    // Name and zeros fill 33 bytes (5 + 28), then come byte 33 and the offset, low byte first:
    // 0x76 is 118. "hi" takes two bytes, so the empty BB.DAT starts at 0x78, which is 120, and the
    // sentinel has the same offset.
    expected += std::string("A.TXT") + std::string(28, '\0') + '\0' + std::string("\x76\0\0\0", 4);
    expected += std::string("BB.DAT") + std::string(27, '\0') + '\0' + std::string("\x78\0\0\0", 4);
    expected += std::string(33, '\0') + '\0' + std::string("\x78\0\0\0", 4);
    expected += "hi";
    ASSERT_EQ(expected.size(), 120u);
    EXPECT_EQ(read_bytes(dir / "out.res"), expected);
}

TEST(Pakkor, OneEmptyFileWithAndWithoutNullTerminator)
{
    struct Case
    {
        const char* option;
        size_t size;
        // One file makes an index of 4 + 38 * 2 = 80 bytes. The empty file adds nothing with "-S"
        // and one NUL with "-N", so the sentinel's offset and the file size are 80 or 81, while
        // the entry itself starts at 80 both times.
        std::string data;
    } cases[] = {{"-S", 80, ""}, {"-N", 81, std::string(1, '\0')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TempDir dir;
        dir.write("e", "");
        EXPECT_EQ(run_pakkor(dir.path(), {"e", "out.res", c.option}).code, 0);
        std::string bytes = read_bytes(dir / "out.res");
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(get_i32(bytes, 0), 1);
        EXPECT_EQ(get_i32(bytes, 4 + 34), 80);
        EXPECT_EQ(get_i32(bytes, 4 + 38 + 34), int32_t(c.size));
        auto entries = load_archive(dir / "out.res");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, "E");
        EXPECT_EQ(entries[0].data, c.data);
    }
}

// --- Entry names ---

TEST(Pakkor, EntryNamesAreCutToThirtyTwoAndUpperCased)
{
    // Exactly 32 characters (26 letters, the underscore and 5 digits), the longest name that still
    // leaves room for its NUL in the 33-byte field.
    const std::string s32 = "abcdefghijklmnopqrstuvwxyz_12345";
    const std::string s40 = s32 + "67890abc";
    const std::string s30 = s32.substr(0, 30);
    struct Case
    {
        std::string file;
        std::string option;
        // Without "-E" just the last extension goes, so a.b.c becomes A.B. With "-E" the cut at 32
        // counts the extension too: 30 characters plus ".txt" keep only ".T" of it, and a base
        // name of 32 or more loses it whole.
        std::string name;
    } cases[] = {
        {"readme.txt", "-S", "README"},
        {"readme.txt", "-E", "README.TXT"},
        {"Mixed_Case.Dat", "-E", "MIXED_CASE.DAT"},
        {"a.b.c", "-S", "A.B"},
        {"a.b.c", "-E", "A.B.C"},
        {"noext", "-E", "NOEXT"},
        {"\xe9t\xe9.txt", "-E", "\xe9T\xe9.TXT"}, // only a to z change
        {s32, "-S", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_12345"},
        {s32 + ".txt", "-E", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_12345"},
        {s40, "-S", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_12345"},
        {s40 + ".txt", "-E", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_12345"},
        {s30 + ".txt", "-E", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_123.T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.option);
        TempDir dir;
        dir.write(c.file, "data");
        EXPECT_EQ(run_pakkor(dir.path(), {"*.*", "out.res", c.option}).code, 0);
        auto entries = load_archive(dir / "out.res");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, c.name);
        EXPECT_EQ(entries[0].data, "data");
    }
}

// The output goes to the parent of the scanned folder, so the archive of one case can't be matched
// by the wide specs of the next.
TEST(Pakkor, WildCardsIgnoreCase)
{
    TempDir top;
    for (const char* f : {"Alpha.TXT", "beta.txt", "gamma.dat", "README", "ab.txt"})
        top.write(std::string("d/") + f, f);
    struct Case
    {
        const char* spec;
        std::vector<std::string> names;
    } cases[] = {
        {"*.txt", {"AB", "ALPHA", "BETA"}},
        {"*.*", {"AB", "ALPHA", "BETA", "GAMMA", "README"}}, // a name without a dot too
        {"?????.*", {"ALPHA", "GAMMA"}},
        {"readme", {"README"}},
        {"A*", {"AB", "ALPHA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(run_pakkor(top / "d", {c.spec, "../out.res"}).code, 0);
        EXPECT_EQ(names_of(load_archive(top / "out.res")), c.names);
    }
}

// --- Folders, order, options ---

TEST(Pakkor, RecursiveScanWithAndWithoutFolderNames)
{
    // Without "-S" the files of a folder come before those of its subfolders, so TOP leads and
    // README stands before X from sub/deep. The folder of 40 letters checks the cut on a path: the
    // 32 places are used up before the backslash and the file name. The last case joins three
    // options in one argument.
    TempDir dir;
    dir.write("top.txt", "t");
    dir.write("sub/readme.txt", "r");
    dir.write("sub/deep/x.dat", "x");
    dir.write(std::string(40, 'f') + "/a.txt", "a");
    struct Case
    {
        std::vector<std::string> options;
        std::vector<std::string> names;
    } cases[] = {
        {{}, {"TOP"}},
        {{"-R"}, {"TOP", "A", "README", "X"}},
        {{"-R", "-P"}, {"TOP", std::string(32, 'F'), "SUB\\README", "SUB\\DEEP\\X"}},
        {{"-R-P-E"}, {"TOP.TXT", std::string(32, 'F'), "SUB\\README.TXT", "SUB\\DEEP\\X.DAT"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"*.*", "out.res"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        RunResult r = run_pakkor(dir.path(), args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out.find("Duplicate"), std::string::npos);
        EXPECT_EQ(names_of(load_archive(dir / "out.res")), c.names);
    }
}

// The same tree is packed twice. Unsorted, the files of the top folder come first and then each
// subfolder's; with "-S" folder and file names are compared as one string, so Z moves behind the
// entries from the subfolders.
TEST(Pakkor, SortOrdersWholePathsWithoutCase)
{
    TempDir dir;
    dir.write("z.txt", "z");
    dir.write("M.txt", "m");
    dir.write("sub/a.txt", "a");
    dir.write("Sub2/B.txt", "b");
    RunResult r = run_pakkor(dir.path(), {"*.txt", "out.res", "-R", "-P"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(names_of(load_archive(dir / "out.res")),
              (std::vector<std::string>{"M", "Z", "SUB\\A", "SUB2\\B"}));
    r = run_pakkor(dir.path(), {"*.txt", "out.res", "-R", "-P", "-S"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(names_of(load_archive(dir / "out.res")),
              (std::vector<std::string>{"M", "SUB2\\B", "SUB\\A", "Z"})); // '2' < '\\'
}

TEST(Pakkor, LineFeedRemovalAndNullTerminator)
{
    // A CR at the end of one 61440-byte copy block and its LF at the start of the next.
    std::string big = std::string(61439, 'x') + "\r\n" + std::string(70000, 'y') + "\r\n";
    std::string big_l = std::string(61439, 'x') + " " + std::string(70000, 'y') + " ";
    struct Case
    {
        std::vector<std::string> options;
        // With "-L" a CR LF pair becomes a single space and a lone line feed vanishes, so "\n\n"
        // ends up empty. "-N" adds its NUL after the conversion, which is why that empty entry
        // still holds one byte.
        std::vector<std::string> data;
    } cases[] = {
        {{"-S"}, {std::string("a\r\nb"), big, "\n\n"}},
        {{"-L"}, {"a b", big_l, ""}},
        {{"-N"}, {std::string("a\r\nb\0", 5), big + '\0', std::string("\n\n\0", 3)}},
        {{"-L", "-N"}, {std::string("a b\0", 4), big_l + '\0', std::string(1, '\0')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        TempDir dir;
        dir.write("a.txt", "a\r\nb");
        dir.write("b.txt", big);
        dir.write("c.txt", "\n\n");
        std::vector<std::string> args = {"*.txt", "out.res"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(run_pakkor(dir.path(), args).code, 0);
        auto entries = load_archive(dir / "out.res");
        ASSERT_EQ(entries.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(entries[i].data, c.data[i]) << "entry " << i;
    }
}

TEST(Pakkor, LargeFilesArePackedByteForByteHoweverTheyAreCopied)
{
    // Files of a megabyte and more are copied file to file, the others through the tool's
    // blocks, as are all with "-L". Without carriage returns and line feeds "-L" changes no
    // byte: both archives must be the same, and hold the files as they are.
    TestRandom rng(4906);
    // Bytes that "-L" would change are replaced by 'x'. If one were left in, the two archives
    // would differ for a good reason and the comparison would prove nothing.
    auto bytes = [&](size_t n) {
        std::string b(n, '\0');
        for (char& c : b) {
            c = char(rng.below(256));
            if (c == '\n' || c == '\r')
                c = 'x';
        }
        return b;
    };
    TempDir dir;
    // The sizes lie on both sides of the megabyte limit: one byte below, exactly at it, and two
    // megabytes with an uneven rest. 61440 fills one copy block exactly. The names are in sorted
    // order, so with "-S" entry i holds the contents in data[i].
    const std::vector<std::pair<std::string, size_t>> files = {
        {"a.dat", 100},   {"b.dat", (1u << 20) - 1},     {"c.dat", 1u << 20},
        {"d.dat", 61440}, {"e.dat", (2u << 20) + 12345}, {"f.dat", 0},
        {"g.dat", 5}};
    std::vector<std::string> data;
    for (const auto& [name, size] : files) {
        data.push_back(bytes(size));
        dir.write(name, data.back());
    }
    for (const char* terminator : {"", "-N"}) {
        SCOPED_TRACE(terminator);
        // "*.dat" keeps both .res archives out of the scan, so the first output can't become an
        // input of the second run.
        std::vector<std::string> args = {"*.dat", "direct.res", "-E", "-S"};
        // An empty terminator is left out altogether; pushing it would hand the tool an extra
        // empty argument.
        if (*terminator)
            args.push_back(terminator);
        ASSERT_EQ(run_pakkor(dir.path(), args).code, 0);
        // Only the output name changes and "-L" is added; everything else stays equal, so a
        // difference can come from nothing but the way of copying.
        args[1] = "blocks.res";
        args.push_back("-L");
        ASSERT_EQ(run_pakkor(dir.path(), args).code, 0);
        const std::string direct = read_bytes(dir / "direct.res");
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, several
        // megabytes of random bytes, on a failure.
        EXPECT_TRUE(direct == read_bytes(dir / "blocks.res")) << "the archives differ";
        const std::vector<Entry> entries = load_archive(dir / "direct.res");
        ASSERT_EQ(entries.size(), files.size());
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_TRUE(entries[i].data == data[i] + (*terminator ? std::string(1, '\0') : ""))
                << files[i].first;
    }
}

TEST(Pakkor, OptionsAreFoundInsideArgumentsButNotInTheDataSpec)
{
    TempDir dir;
    dir.write("x-N.txt", "abc");
    // "-N" inside the output name switches it on; inside the data spec it does not.
    EXPECT_EQ(run_pakkor(dir.path(), {"x-N.txt", "out-N.res"}).code, 0);
    auto entries = load_archive(dir / "out-N.res");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, std::string("abc\0", 4));
    EXPECT_EQ(entries[0].name, "X-N");
    // The first argument contains "-N" again and the NUL is still missing, while "-E" is picked up
    // from the middle of a third argument that is no option by itself.
    EXPECT_EQ(run_pakkor(dir.path(), {"x-N.txt", "plain.res", "extra-Estuff"}).code, 0);
    entries = load_archive(dir / "plain.res");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, "abc");
    EXPECT_EQ(entries[0].name, "X-N.TXT");
}

TEST(Pakkor, OutputIsNotPackedIntoItself)
{
    TempDir dir;
    dir.write("a.res", "a");
    EXPECT_EQ(run_pakkor(dir.path(), {"*.res", "out.res"}).code, 0);
    // The second run is the one that matters: out.res now exists and matches "*.res", yet the
    // archive must again hold nothing but A.
    EXPECT_EQ(run_pakkor(dir.path(), {"*.res", "out.res"}).code, 0);
    EXPECT_EQ(names_of(load_archive(dir / "out.res")), std::vector<std::string>{"A"});
    // The name is compared without regard to case, in subfolders too.
    dir.write("sub/OUT.RES", "old");
    dir.write("sub/b.res", "b");
    // Three files now differ from the output name in case at most: out.res, sub/OUT.RES and, once
    // written, Out.Res itself. All stay out of the archive. The tree below lists out.res and
    // Out.Res side by side, so the test needs a file system that tells case apart.
    EXPECT_EQ(run_pakkor(dir.path(), {"*.res", "Out.Res", "-R", "-E"}).code, 0);
    EXPECT_EQ(names_of(load_archive(dir / "Out.Res")),
              (std::vector<std::string>{"A.RES", "B.RES"}));
    // No temporary file is left beside the archive.
    EXPECT_EQ(tree_of(dir.path()), (std::set<std::string>{"a.res", "out.res", "Out.Res", "sub",
                                                          "sub/OUT.RES", "sub/b.res"}));
}

// --- List files ---

TEST(Pakkor, ExcludeListSkipsFilesAndFolders)
{
    TempDir dir;
    // Lines end in CR LF or LF, and empty ones count for nothing. "B.TXT" drops b.txt and
    // keep/B.txt, and "Skip" drops a folder of that name at the top and below keep. The line with
    // a path in it doesn't touch keep/c.txt, which shares only its file name.
    dir.write("exclude.sys", "B.TXT\r\nSkip\r\n\r\n\nsub\\c.txt\n");
    dir.write("a.txt", "a");
    dir.write("b.txt", "b");
    dir.write("skip/c.txt", "c");
    dir.write("keep/c.txt", "c");
    dir.write("keep/skip/d.txt", "d");
    dir.write("keep/B.txt", "b");
    RunResult r = run_pakkor(dir.path(), {"*.txt", "out.res", "-R", "-P"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(names_of(load_archive(dir / "out.res")), (std::vector<std::string>{"A", "KEEP\\C"}));
}

TEST(Pakkor, FileNameListReplacesTheScan)
{
    TempDir dir;
    // Traced line by line: c.txt is packed though exclude.sys names it, "*.dat" gives x.dat but
    // not y.dat, missing.txt is passed over, B.TXT finds b.txt, and sub is a folder and gives no
    // entry.
    dir.write("filename.sys", "c.txt\r\n*.dat\nmissing.txt\n\nB.TXT\nsub\n");
    dir.write("exclude.sys", "c.txt\n");
    for (const char* f : {"a.txt", "b.txt", "c.txt", "x.dat", "y.dat", "sub/z.dat"})
        dir.write(f, f);
    // Exclusion, the data spec and "-R" play no part; lines come in order, first match only.
    for (const char* recursive : {"-P", "-R"}) {
        SCOPED_TRACE(recursive);
        RunResult r = run_pakkor(dir.path(), {"nothing.*", "out.res", "-E", recursive});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(names_of(load_archive(dir / "out.res")),
                  (std::vector<std::string>{"C.TXT", "X.DAT", "B.TXT"}));
    }
    // "-R" still asks about base names that meet twice.
    dir.write("filename.sys", "a.txt\nb.txt\nx.dat\nb.txt\n");
    // b.txt is listed twice, which makes one pair and one question. The answer "y" keeps both, so
    // B appears twice, in the places the list gave it.
    RunResult r = run_pakkor(dir.path(), {"*.*", "out.res", "-R"}, "y");
    EXPECT_EQ(count_of(r.out, "Duplicate file \"b\" found"), 1u);
    EXPECT_EQ(names_of(load_archive(dir / "out.res")),
              (std::vector<std::string>{"A", "B", "X", "B"}));
}

// --- Failures of the build ---

TEST(Pakkor, NoDataFilesFoundWritesNothing)
{
    TempDir dir;
    dir.write("out.res", "old");
    dir.write("sub/a.txt", "a");
    struct Case
    {
        std::vector<std::string> args;
    } cases[] = {
        {{"*.txt", "out.res"}},
        {{"*.dat", "out.res", "-R"}},
        {{"out.res", "out.res"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        RunResult r = run_pakkor(dir.path(), c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, building + "Data files no found.");
        EXPECT_EQ(read_bytes(dir / "out.res"), "old");
    }
    // "*.*" would match files in this folder, but the list replaces the scan and its one line
    // matches nothing, so the build still fails.
    dir.write("filename.sys", "none.*\n");
    RunResult r = run_pakkor(dir.path(), {"*.*", "out.res"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, building + "Data files no found.");
}

TEST(Pakkor, OutputThatCannotBeCreated)
{
    TempDir dir;
    dir.write("a.txt", "a");
    fs::create_directory(dir / "folder.res");
    // The first name lies in a folder that doesn't exist and isn't created; the second is taken by
    // a folder. The tree afterwards shows that no part of an archive was left behind.
    for (const char* out : {"missing/out.res", "folder.res"}) {
        SCOPED_TRACE(out);
        RunResult r = run_pakkor(dir.path(), {"*.txt", out});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, building + "Output file opening error.");
    }
    EXPECT_EQ(tree_of(dir.path()), (std::set<std::string>{"a.txt", "folder.res"}));
}

TEST(Pakkor, AnOutputThatCannotBeWrittenInPlaceIsLeftAlone)
{
    // Whoever runs the tool, root too: a file or folder without write permission is not
    // replaced.
    struct Case
    {
        const char* what;
        std::string out;
        // What loses its write permission, which isn't always the output itself: the folder around
        // it in the second case, the file behind the link in the third. It is made writable again
        // at the end of each round; otherwise the contents of ro couldn't be deleted with the test
        // folder.
        std::string chmod_path;
        mode_t mode;
    } cases[] = {
        {"read-only archive", "out.res", "out.res", 0444},
        {"folder without write permission", "ro/out.res", "ro", 0555},
        {"read-only archive behind a link", "link.res", "out.res", 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("a.txt", "a");
        dir.write("out.res", "old");
        dir.write("ro/out.res", "old");
        fs::create_symlink("out.res", dir / "link.res");
        ASSERT_EQ(::chmod((dir / c.chmod_path).c_str(), c.mode), 0);
        // Taken after the change of mode and before the run, so it also shows a temporary file
        // left beside the archive.
        std::set<std::string> before = tree_of(dir.path());
        RunResult r = run_pakkor(dir.path(), {"*.txt", c.out});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, building + "Output file opening error.");
        EXPECT_EQ(read_bytes(dir / c.out), "old");
        EXPECT_EQ(tree_of(dir.path()), before);
        ::chmod((dir / c.chmod_path).c_str(), 0755);
    }
}

TEST(Pakkor, AnOutputLinkStaysALinkToTheNewArchive)
{
    struct Case
    {
        const char* what;
        // Compared with the link's text after the run, so replacing the link by a plain file, or
        // by a link with another text, fails the test.
        std::string link_text;
        std::string target; // below the test folder
    } cases[] = {
        {"relative link", "real/out.res", "real/out.res"},
        {"link to a link", "second.res", "real/out.res"},
        {"link to a file not there yet", "real/new.res", "real/new.res"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("a.txt", "alpha");
        dir.write("real/out.res", "old");
        // Present in all cases, but only the second goes through it: link.res leads to second.res
        // and that to real/out.res. Both links must survive.
        fs::create_symlink("real/out.res", dir / "second.res");
        fs::create_symlink(c.link_text, dir / "link.res");
        RunResult r = run_pakkor(dir.path(), {"*.txt", "link.res"});
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(fs::is_symlink(dir / "link.res"));
        EXPECT_EQ(fs::read_symlink(dir / "link.res"), c.link_text);
        EXPECT_TRUE(fs::is_symlink(dir / "second.res"));
        auto entries = load_archive(dir / c.target);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].data, "alpha");
        std::set<std::string> tree = {"a.txt", "link.res", "second.res", "real", "real/out.res"};
        // This adds a name only for the link to a file not there yet. For the others the target is
        // already in the set, and inserting it again changes nothing.
        tree.insert(c.target);
        EXPECT_EQ(tree_of(dir.path()), tree);
    }
}

TEST(Pakkor, ReadErrorKeepsTheOldArchive)
{
    // The data file is listed, then made unreadable while the tool waits at the duplicate
    // question: a folder in its place fails the read for root too; no read permission fails
    // it for everyone else.
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing; the path reaches
        // them as the argument.
        void (*spoil)(const std::string& file);
        bool needs_user;
    } cases[] = {
        {"folder in the file's place",
         [](const std::string& file) {
             fs::remove(file);
             fs::create_directory(file);
         },
         false},
        {"no read permission", [](const std::string& file) { ::chmod(file.c_str(), 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Root passes the permission check, so the read would succeed and the build with it. The
        // folder case still runs for root.
        if (c.needs_user && ::geteuid() == 0)
            continue; // root reads any file
        TempDir dir;
        dir.write("a.txt", "a");
        dir.write("b.txt", "b");
        dir.write("sub/b.txt", "b2");
        dir.write("out.res", "old");
        std::string file = dir / "b.txt";
        RunResult r =
            run_pakkor(dir.path(), {"*.txt", "out.res", "-R"}, "a", [&] { c.spoil(file); });
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, building + "\nDuplicate file \"b\" found, continue ? [Yes/No/All]" +
                             "Error reading file b.txt.");
        EXPECT_EQ(read_bytes(dir / "out.res"), "old");
        EXPECT_EQ(tree_of(dir.path()),
                  (std::set<std::string>{"a.txt", "b.txt", "out.res", "sub", "sub/b.txt"}));
    }
}

TEST(Pakkor, PathLongerThanAListSlotIsCutAndFails)
{
    TempDir dir;
    // Each folder name stays within the usual limit of 255 bytes for one name; just the joined
    // path is too long for the tool's list.
    std::string folder = std::string(200, 'd') + "/" + std::string(100, 'e');
    dir.write(folder + "/f.txt", "f");
    RunResult r = run_pakkor(dir.path(), {"*.txt", "out.res", "-R"});
    // The listed path has 200 + 1 + 100 + 6 = 307 characters and is cut to 256, which leaves 55 of
    // the letters 'e'. The shortened path names no file, so after the message about the length the
    // read fails and the build ends with exit code 1.
    std::string listed = std::string(200, 'd') + "\\" + std::string(100, 'e') + "\\f.txt";
    std::string cut = listed.substr(0, 256);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, building + "Filename too long \"" + listed + "\"" + "Error reading file " +
                         cut + ".");
    EXPECT_FALSE(fs::exists(dir / "out.res"));
}

TEST(Pakkor, ArchiveOverTwoGigabytesIsRefused)
{
    TempDir dir;
    dir.write("a.txt", "a");
    dir.write("out.res", "old");
    // Sparse: 80 bytes of header + this is one byte past the largest signed 32-bit offset.
    dir.write("big.dat", "");
    // The header for one file is 4 + 38 * 2 = 80 bytes, so the sentinel would have to hold exactly
    // 2147483648. Resizing sets the length without writing the data, and it needs the empty file
    // made just before.
    fs::resize_file(dir / "big.dat", (uint64_t(1) << 31) - 80);
    RunResult r = run_pakkor(dir.path(), {"big.dat", "out.res"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, building + "Resource file too large (over 2 GB).");
    EXPECT_EQ(read_bytes(dir / "out.res"), "old");
    EXPECT_EQ(tree_of(dir.path()), (std::set<std::string>{"a.txt", "big.dat", "out.res"}));
}

// --- The duplicate question ---

TEST(Pakkor, DuplicateQuestionAnswers)
{
    const std::string question = "\nDuplicate file \"readme\" found, continue ? [Yes/No/All]";
    // The names in the archive's order, with SUB2\OTHER left out; it is taken from the result
    // below before comparing.
    const std::vector<std::string> all = {"README", "SUB\\OTHER", "SUB\\README", "SUB2\\README"};
    struct Case
    {
        std::string input;
        // Three files share the base name "readme" whatever their extension, which makes three
        // pairs and so three questions when each gets a "y". "A" ends the asking. For "x\n?y\nN",
        // 'x' and '?' each bring the first question again, 'y' settles it on the third showing,
        // and 'N' answers the fourth; line ends are passed over.
        size_t questions;
        std::vector<std::string> names;
    } cases[] = {
        {"y\ny\ny\n", 3, all}, {"yyy", 3, all}, {"a", 1, all},
        {"Y\nA\n", 2, all},    {"", 1, all}, // end of input: taken as "All"
        {"y", 2, all},                       // input ends at the second question
        {"x\n?y\nN", 4, {}},                 // others ask again; "No" abandons the build
        {"n", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        TempDir dir;
        dir.write("readme.txt", "1");
        dir.write("sub/readme.txt", "2");
        dir.write("sub/other.txt", "3");
        dir.write("sub2/readme.dat", "4");
        dir.write("sub2/Other.dat", "5"); // differs in case: no question
        dir.write("out.res", "old");
        std::set<std::string> before = tree_of(dir.path());
        RunResult r = run_pakkor(dir.path(), {"*.*", "out.res", "-R", "-P"}, c.input);
        EXPECT_EQ(count_of(r.out, question), c.questions);
        EXPECT_EQ(count_of(r.out, "Duplicate"), c.questions);
        if (c.names.empty()) {
            // Abandoned: the old archive as it was, nothing written, nothing completed.
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.out.find("Building completed."), std::string::npos);
            EXPECT_EQ(read_bytes(dir / "out.res"), "old");
            EXPECT_EQ(tree_of(dir.path()), before);
            continue;
        }
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("Building completed."), std::string::npos);
        std::vector<std::string> names = names_of(load_archive(dir / "out.res"));
        // The full list is README, SUB\OTHER, SUB\README, SUB2\OTHER, SUB2\README, so index 3 is
        // the entry to drop.
        names.erase(names.begin() + 3); // SUB2\OTHER
        EXPECT_EQ(names, c.names);
    }
}

// a.txt and a.dat share a base name but lie in the same folder. The waiting "n" would abandon the
// build if a question came, so exit code 0 confirms that none did, even with "-R". Both entries
// are then called A, as the archive allows equal names.
TEST(Pakkor, NoQuestionWithoutSubfolders)
{
    for (const char* recursive : {"-S", "-R"}) {
        SCOPED_TRACE(recursive);
        TempDir dir;
        dir.write("a.txt", "t");
        dir.write("a.dat", "d");
        RunResult r = run_pakkor(dir.path(), {"*.*", "out.res", recursive}, "n");
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out.find("Duplicate"), std::string::npos);
        EXPECT_EQ(names_of(load_archive(dir / "out.res")), (std::vector<std::string>{"A", "A"}));
    }
}

// --- Unpack ---

TEST(Pakkor, UnpackWritesEveryEntryBelowTheCurrentFolder)
{
    TempDir src;
    src.write("d/a.txt", "alpha");
    src.write("d/e.dat", "");
    src.write("d/sub/b.txt", "beta");
    // The archive is written outside d, and the unpacking below happens in other folders, so the
    // trees compared there hold unpacked files and nothing else.
    ASSERT_EQ(run_pakkor(src / "d", {"*.*", "../data.res", "-R", "-P", "-E"}).code, 0);
    std::string archive = src / "data.res";

    struct Case
    {
        // The argument right behind the last "-U" is the extension. In the third case a second
        // "-U" follows "bin" with nothing after it, so no extension is added. In the fourth, "-U"
        // ends a joined argument and still takes the next one.
        std::vector<std::string> args; // behind the archive's name
        std::set<std::string> tree;
        std::string suffix;
    } cases[] = {
        {{"x", "-U"}, {"A.TXT", "E.DAT", "sub", "sub/B.TXT"}, ""},
        {{"-U", "txt"}, {"A.TXT.txt", "E.DAT.txt", "sub", "sub/B.TXT.txt"}, ".txt"},
        {{"-U", "bin", "-U"}, {"A.TXT", "E.DAT", "sub", "sub/B.TXT"}, ""},
        {{"-N-E-U", "bin"}, {"A.TXT.bin", "E.DAT.bin", "sub", "sub/B.TXT.bin"}, ".bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        TempDir dir;
        fs::create_directory(dir / "sub"); // stored "SUB\" lands in the existing "sub"
        std::vector<std::string> args = {archive};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = run_pakkor(dir.path(), args);
        EXPECT_EQ(r.code, 0);
        // A successful unpack prints just the opening line, without the "Building completed." of a
        // build.
        EXPECT_EQ(r.out, building);
        EXPECT_EQ(tree_of(dir.path()), c.tree);
        EXPECT_EQ(read_bytes(dir / ("A.TXT" + c.suffix)), "alpha");
        EXPECT_EQ(read_bytes(dir / ("sub/B.TXT" + c.suffix)), "beta");
        EXPECT_EQ(fs::file_size(dir / ("E.DAT" + c.suffix)), 0u);
    }
}

// The tree after the run still holds "readme" in lower case and no README beside it, so the tool
// wrote into the existing file instead of making a second one that differs in case.
TEST(Pakkor, UnpackOverwritesAFileOfTheSameNameInAnyCase)
{
    TempDir dir;
    dir.write("readme", "old");
    dir.write("data.res", make_archive({{"README", "new"}}));
    EXPECT_EQ(run_pakkor(dir.path(), {"data.res", "-U"}).code, 0);
    EXPECT_EQ(tree_of(dir.path()), (std::set<std::string>{"data.res", "readme"}));
    EXPECT_EQ(read_bytes(dir / "readme"), "new");
}

TEST(Pakkor, UnpackNeverWritesOverItsOwnArchive)
{
    // The entry that would land on the archive is refused; those before it are written.
    struct Case
    {
        const char* what;
        std::string archive; // its name in the folder
        std::string entry;
        std::string ext;
        std::string shown;
    } cases[] = {
        {"the same name", "DATA.RES", "DATA.RES", "", "DATA.RES"},
        {"the name in another case", "data.res", "DATA.RES", "", "DATA.RES"},
        {"the name with the extension", "Data.res", "DATA", "res", "DATA.res"},
        {"a folder part", "sub/data.res", "SUB\\DATA.RES", "", "SUB\\DATA.RES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directory(dir / "sub");
        // The entry that hits the archive stands between two harmless ones. FIRST must be there
        // afterwards and LAST must not, which shows that unpacking goes in order and stops at the
        // refusal.
        std::string bytes = make_archive({{"FIRST", "1"}, {c.entry, "evil"}, {"LAST", "3"}});
        dir.write(c.archive, bytes);
        std::vector<std::string> args = {c.archive, "-U"};
        if (!c.ext.empty())
            args.push_back(c.ext);
        RunResult r = run_pakkor(dir.path(), args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, building + "Error writing file " + c.shown + ".");
        EXPECT_EQ(read_bytes(dir / c.archive), bytes);
        // The extension goes behind each name. In the third case DATA becomes DATA.res, which
        // meets Data.res without regard to case, and FIRST is written as FIRST.res.
        std::string first = c.ext.empty() ? "FIRST" : "FIRST." + c.ext;
        EXPECT_EQ(tree_of(dir.path()), (std::set<std::string>{c.archive, "sub", first}));
    }
    // The archive reached through a link of another name is the archive too.
    TempDir dir;
    std::string bytes = make_archive({{"OTHER.RES", "evil"}});
    dir.write("data.res", bytes);
    // A hard link is the same file under a second name, so comparing names can't reveal it.
    // Writing to other.res would destroy the archive while it is being read.
    fs::create_hard_link(dir / "data.res", dir / "other.res");
    RunResult r = run_pakkor(dir.path(), {"data.res", "-U"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, building + "Error writing file OTHER.RES.");
    EXPECT_EQ(read_bytes(dir / "data.res"), bytes);
}

TEST(Pakkor, UnpackRefusesNamesLeavingTheCurrentFolder)
{
    struct Case
    {
        std::string name;
        std::string ext;
    } cases[] = {
        {"..\\EVIL", ""},
        {"..", ""},
        {"A\\..\\..\\EVIL", ""},
        {"SUB/../../EVIL", ""},
        {"\\EVIL", ""},
        {"/tmp/EVIL", ""},
        {"C:\\EVIL", ""},
        {"c:EVIL", ""},
        {"NOSUCH\\EVIL", ""},
        {"LINK\\EVIL", ""},
        {"EVILLINK", ""},
        {"SUB\\", ""},
        {"", ""},
        {"A", "/../../EVIL"},
        {"A", "x\\..\\..\\EVIL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " ext " + c.ext);
        TempDir top;
        // The unpack runs in work, one level below the test folder, so a file that climbs out by
        // one step still lands where the tree is compared.
        fs::create_directories(top / "work/sub");
        // LINK and EVILLINK meet these two links without regard to case. One leads to the folder
        // above, the other to a file that doesn't exist, so writing through either would show up
        // in the tree as a new name.
        fs::create_symlink(top.path(), top / "work/link");
        fs::create_symlink(top / "target", top / "work/evillink");
        // An extension goes behind every name, so then the first entry is the bad one.
        if (c.ext.empty())
            top.write("data.res", make_archive({{"OK", "fine"}, {c.name, "evil"}}));
        else
            top.write("data.res", make_archive({{c.name, "evil"}}));
        std::vector<std::string> args = {"../data.res", "-U"};
        if (!c.ext.empty())
            args.push_back(c.ext);
        RunResult r = run_pakkor(top / "work", args);
        std::string shown = c.ext.empty() ? c.name : c.name + "." + c.ext;
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, building + "Error writing file " + shown + ".");
        std::set<std::string> expect = {"data.res", "work", "work/sub", "work/link",
                                        "work/evillink"};
        if (c.ext.empty())
            expect.insert("work/OK");
        std::set<std::string> tree;
        // The iterator doesn't enter linked folders by default. This matters here, since work/link
        // points back to the top and following it would go round in circles.
        for (const auto& p : fs::recursive_directory_iterator(top.path()))
            tree.insert(p.path().lexically_relative(top.path()).string());
        EXPECT_EQ(tree, expect);
        // An entry with an absolute path would land outside the test folder, where the comparison
        // of the tree can't see it.
        EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "EVIL"));
    }
}

TEST(Pakkor, UnpackRefusesDamagedArchivesBeforeWriting)
{
    auto header = [](int32_t count) {
        std::string b;
        put_i32(b, count);
        return b;
    };
    // Data starts at 4 + 38 * 3 = 118: ONE has offset 118, TWO has 122 and the sentinel 124. The
    // damaged copies below each change one offset, which for entry i lies at 4 + 38 * i + 34, with
    // the bytes given low byte first.
    std::string good = make_archive({{"ONE", "1111"}, {"TWO", "22"}});
    std::string past_end = good;
    std::memcpy(past_end.data() + 4 + 38 * 2 + 34, "\x7f\0\0\0", 4); // sentinel 127 > 124
    std::string decreasing = good;
    std::memcpy(decreasing.data() + 4 + 38 + 34, "\x75\0\0\0", 4); // 117 < 118
    std::string into_index = good;
    // 16 points into the index, whose 118 bytes no entry's data may overlap.
    std::memcpy(into_index.data() + 4 + 34, "\x10\0\0\0", 4);
    std::string huge_offset = good;
    std::memcpy(huge_offset.data() + 4 + 38 + 34, "\xff\xff\xff\x7f", 4);
    std::string negative_offset = good;
    std::memcpy(negative_offset.data() + 4 + 38 * 2 + 34, "\x00\x00\x00\x80", 4);

    const std::string read_error = "Error reading file bad.res.";
    const std::string damaged = "Resource file bad.res is damaged.";
    struct Case
    {
        const char* what;
        // No value means that the file isn't created at all, which differs from an empty file;
        // both must give the read error.
        std::optional<std::string> bytes;
        std::string message;
    } cases[] = {
        {"missing", std::nullopt, read_error},
        {"empty", std::string(), read_error},
        {"short count", std::string("\1\0", 2), read_error},
        {"negative count", header(-1) + std::string(38, '\0'), damaged},
        {"most negative count", header(INT32_MIN), damaged},
        {"index past the end", header(1000) + std::string(76, '\0'), read_error},
        {"largest count", header(INT32_MAX), read_error},
        {"sentinel past the end", past_end, damaged},
        {"offsets decrease", decreasing, damaged},
        {"offset inside the index", into_index, damaged},
        {"offset far past the end", huge_offset, damaged},
        {"negative offset", negative_offset, damaged},
    };
    ASSERT_EQ(good.size(), 124u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.bytes)
            dir.write("bad.res", *c.bytes);
        RunResult r = run_pakkor(dir.path(), {"bad.res", "-U"});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, building + c.message);
        // Not even ONE may appear, though its own offset is sound in several cases: the whole
        // index has to be checked before the first file is written.
        std::set<std::string> expect;
        if (c.bytes)
            expect.insert("bad.res");
        EXPECT_EQ(tree_of(dir.path()), expect);
    }
    // The untouched archive unpacks, and trailing bytes behind the sentinel do no harm.
    TempDir dir;
    // The tool is more lenient here than parse_archive, which wants the sentinel at the exact end
    // of the file. This run also shows that the archive the damaged copies came from was good.
    dir.write("bad.res", good + "tail");
    EXPECT_EQ(run_pakkor(dir.path(), {"bad.res", "-U"}).code, 0);
    EXPECT_EQ(read_bytes(dir / "ONE"), "1111");
    EXPECT_EQ(read_bytes(dir / "TWO"), "22");
}

} // namespace
