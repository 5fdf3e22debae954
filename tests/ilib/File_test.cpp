#include "ilib/File.h"

#include "ilib/ErrorHandler.h"
#include "support/Bytes.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"
#include "win32/FileIo.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Boxes seen by the answer hook, and what it says.
struct Boxes
{
    static inline std::vector<std::string> texts;
    static inline std::vector<int> answers; // taken front first; then No
    static inline void (*on_box)() = nullptr;

    static int answer(const char* text, const char*, uint32_t)
    {
        texts.push_back(text);
        if (on_box)
            on_box();
        if (answers.empty())
            return plat::id_no;
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

class FileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Boxes::texts.clear();
        Boxes::answers.clear();
        Boxes::on_box = nullptr;
        plat::set_box_answer_hook(Boxes::answer);
    }
    void TearDown() override { plat::set_box_answer_hook(nullptr); }

    std::string path(const char* name) const { return dir / name; }

    TempDir dir;
};

using FileDeathTest = FileTest;

TEST_F(FileTest, BlockModeWritesTheDocumentedBytes)
{
    std::string p = path("block.bin");
    std::string ten = pattern(10);
    std::string big = pattern(70000);
    std::string items = pattern(24);
    {
        File f;
        ASSERT_EQ(f.create(p.c_str(), 1, 1), 1);
        EXPECT_TRUE(f.write(ten.data(), 10));
        EXPECT_TRUE(f.write(big.data(), 70000));          // too long for 16 bits: length 0
        EXPECT_TRUE(f.write_items(items.data(), 3, 8));   // short header
        EXPECT_TRUE(f.write_items(nullptr, 0, 0));        // long header, both 0
        EXPECT_TRUE(f.write_items(big.data(), 70000, 1)); // long header, count too big
        EXPECT_TRUE(f.write_int(0x01020304));             // integers carry no length
        EXPECT_TRUE(f.write_short(-2));
        EXPECT_TRUE(f.write_word(0xABCD));
    }
    std::string expected = bytes({10, 0}) + ten + bytes({0, 0}) + big + bytes({3, 0, 8, 0}) +
                           items + bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
                           bytes({0, 0, 0, 0, 0x70, 0x11, 0x01, 0, 1, 0, 0, 0}) + big +
                           bytes({4, 3, 2, 1, 0xFE, 0xFF, 0xCD, 0xAB});
    EXPECT_EQ(contents(p), expected);

    // Without block mode the same calls write the bare bytes.
    {
        File f;
        f.create(p.c_str(), 1, 0);
        f.write(ten.data(), 10);
        f.write_items(items.data(), 3, 8);
        f.write_int(-1);
    }
    EXPECT_EQ(contents(p), ten + items + bytes({0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(FileTest, EverySavedFormRoundTrips)
{
    for (int block : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "block mode " << block);
        std::string p = path("round.bin");
        std::string ten = pattern(10, 3);
        std::string big = pattern(70000, 5);
        std::string items = pattern(24, 9);
        std::string many = pattern(70000 * 2, 11);
        {
            File f;
            f.create(p.c_str(), 1, block);
            f.write(ten.data(), 10);
            f.write(big.data(), 70000);
            f.write_items(items.data(), 3, 8);
            f.write_items(many.data(), 70000, 2);
            f.write_items(nullptr, 0, 0);
            f.write_short(-12345);
            f.write_word(54321);
            f.write_int(-123456789);
        }
        File f;
        ASSERT_EQ(f.open(p.c_str(), 1, block), 1);
        EXPECT_STREQ(f.path, p.c_str());
        std::string got(10, 0), got_big(70000, 0), got_items(24, 0), got_many(140000, 0);
        EXPECT_TRUE(f.read(got.data(), 10));
        EXPECT_TRUE(f.read(got_big.data(), 70000));
        EXPECT_EQ(f.read_items_retry(got_items.data(), 3, 8), 1);
        EXPECT_EQ(f.read_items_retry(got_many.data(), 70000, 2), 1);
        EXPECT_EQ(f.read_items_retry(nullptr, 0, 0), 1);
        EXPECT_EQ(f.read_short(), -12345);
        EXPECT_EQ(f.read_word(), 54321);
        EXPECT_EQ(f.read_int(), -123456789);
        EXPECT_EQ(got, ten);
        EXPECT_EQ(got_big, big);
        EXPECT_EQ(got_items, items);
        EXPECT_EQ(got_many, many);
        EXPECT_EQ(f.tell(), f.size());
        EXPECT_TRUE(Boxes::texts.empty());
    }
}

TEST_F(FileTest, BlockReadsAdaptToAnotherLength)
{
    std::string p = path("adapt.bin");
    std::string rec = pattern(10);
    {
        File f;
        f.create(p.c_str(), 0, 1);
        f.write(rec.data(), 10);
        f.write_int(77);
        f.write(rec.data(), 10);
        f.write_int(78);
    }
    File f;
    f.open(p.c_str(), 0, 1);
    char longer[14];
    std::memset(longer, 'x', sizeof longer);
    EXPECT_TRUE(f.read(longer, 14));
    EXPECT_EQ(std::string(longer, 14), rec + std::string(4, '\0'));
    EXPECT_EQ(f.read_int(), 77);
    char shorter[8];
    std::memset(shorter, 'x', sizeof shorter);
    EXPECT_TRUE(f.read(shorter, 6));
    EXPECT_EQ(std::string(shorter, 8), rec.substr(0, 6) + "xx");
    EXPECT_EQ(f.read_int(), 78); // the cut part was skipped
}

TEST_F(FileTest, ItemReadsReshapeToTheCallersCountAndSize)
{
    std::string p = path("items.bin");
    std::string items = pattern(24); // 3 items of 8
    {
        File f;
        f.create(p.c_str(), 0, 1);
        for (int i = 0; i < 3; ++i) {
            f.write_items(items.data(), 3, 8);
            f.write_int(100 + i);
        }
    }
    File f;
    f.open(p.c_str(), 0, 1);

    // Wider and more: each item padded, the missing ones zeroed.
    std::string wide(60, 'x');
    EXPECT_EQ(f.read_items_retry(wide.data(), 5, 12), 1);
    std::string want;
    for (int i = 0; i < 3; ++i)
        want += items.substr(static_cast<size_t>(i) * 8, 8) + std::string(4, '\0');
    want += std::string(24, '\0');
    EXPECT_EQ(wide, want);
    EXPECT_EQ(f.read_int(), 100);

    // Narrower and fewer: each item cut, the stored rest skipped.
    std::string narrow(10, 'x');
    EXPECT_EQ(f.read_items_retry(narrow.data(), 2, 4), 1);
    EXPECT_EQ(narrow, items.substr(0, 4) + items.substr(8, 4) + "xx");
    EXPECT_EQ(f.read_int(), 101);

    // Narrower, same count: the bytes of the first items fill the buffer
    // and the rest come one by one.
    std::string same(12, 'x');
    EXPECT_EQ(f.read_items_retry(same.data(), 3, 4), 1);
    EXPECT_EQ(same, items.substr(0, 4) + items.substr(8, 4) + items.substr(16, 4));
    EXPECT_EQ(f.read_int(), 102);
}

TEST_F(FileTest, DamagedAndShortFilesFailCleanly)
{
    struct Case
    {
        const char* what;
        std::string file;
        int block;
        int kind; // 0 read of 10, 1 items 4 x 4, 2 int, 3 word
    } cases[] = {
        {"block length past the end", bytes({100, 0}) + pattern(10), 1, 0},
        {"block length 0 and too few bytes", bytes({0, 0}) + pattern(6), 1, 0},
        {"block length cut off", bytes({10}), 1, 0},
        {"plain read at the end", pattern(6), 0, 0},
        {"items past the end", bytes({4, 0, 4, 0}) + pattern(10), 1, 1},
        {"long-form items past the end",
         bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0x0F}), 1, 1},
        {"negative long-form items", bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0}), 1, 1},
        {"plain items at the end", pattern(10), 0, 1},
        {"int at the end", pattern(3), 0, 2},
        {"word at the end", pattern(1), 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("bad.bin", c.file);
        File f;
        f.open(path("bad.bin").c_str(), 0, c.block);
        char buf[16];
        switch (c.kind) {
        case 0:
            EXPECT_EQ(f.read(buf, 10), 0);
            break;
        case 1:
            EXPECT_EQ(f.read_items_retry(buf, 4, 4), 0);
            break;
        case 2:
            EXPECT_EQ(f.read_int(), 0);
            break;
        default:
            EXPECT_EQ(f.read_word(), 0);
        }
    }
    EXPECT_TRUE(Boxes::texts.empty()); // errors were not shown
}

// Makes the file's handle fail every read (a handle open only for writing
// reads nothing), at the position it had; heal puts a readable one back.
struct BrokenHandle
{
    explicit BrokenHandle(File& f) : file(f), readable(::dup(f.handle))
    {
        off_t at = ::lseek(f.handle, 0, SEEK_CUR);
        int w = ::open(f.path, O_WRONLY | O_CLOEXEC);
        ::dup2(w, f.handle);
        ::close(w);
        ::lseek(f.handle, at, SEEK_SET);
    }
    ~BrokenHandle() { ::close(readable); }
    void heal() const { ::dup2(readable, file.handle); }

    File& file;
    int readable;
};

TEST_F(FileTest, AReadErrorAsksAndRetriesFromItsStart)
{
    // The read fails while the handle is broken; while the box is up it
    // heals, and Yes reads again from where the read started.
    std::string p = path("flaky.bin");
    std::string rec = pattern(10);
    dir.write("flaky.bin", bytes({0xAA, 0xBB}) + bytes({10, 0}) + rec);
    File f;
    f.open(p.c_str(), 1, 1);
    EXPECT_EQ(f.read_word(), 0xBBAA);
    static BrokenHandle* broken;
    BrokenHandle b(f);
    broken = &b;
    Boxes::answers = {plat::id_yes};
    Boxes::on_box = [] { broken->heal(); };
    char buf[10] = {};
    EXPECT_TRUE(f.read(buf, 10));
    EXPECT_EQ(std::string(buf, 10), rec);
    ASSERT_EQ(Boxes::texts.size(), 1u);
    EXPECT_EQ(Boxes::texts[0], "Error reading file " + p + ", Retry ?");

    // No gives up with failure.
    Boxes::on_box = nullptr;
    Boxes::texts.clear();
    f.seek(2, 0);
    BrokenHandle again(f);
    EXPECT_FALSE(f.read(buf, 10));
    EXPECT_EQ(Boxes::texts.size(), 1u);
}

TEST_F(FileTest, AnItemReadErrorAsksAndRetries)
{
    std::string p = path("items.bin");
    std::string items = pattern(12);
    dir.write("items.bin", bytes({3, 0, 4, 0}) + items);
    for (int block : {1, 0}) {
        SCOPED_TRACE(block);
        Boxes::texts.clear();
        File f;
        f.open(p.c_str(), 1, block);
        if (!block)
            f.seek(4, 0);
        static BrokenHandle* broken;
        BrokenHandle b(f);
        broken = &b;
        Boxes::answers = {plat::id_yes};
        Boxes::on_box = [] { broken->heal(); };
        char buf[12] = {};
        EXPECT_EQ(f.read_items_retry(buf, 3, 4), 1);
        EXPECT_EQ(std::string(buf, 12), items);
        EXPECT_EQ(Boxes::texts.size(), 1u);
    }
}

// Every retry loop of the file, against a read error that lasts.
struct StuckRead
{
    const char* what;
    int block;
    int32_t at; // where the read starts
    int (*read)(File& f);
};
const StuckRead stuck_reads[] = {
    {"plain read", 0, 0,
     [](File& f) {
         char b[4];
         return f.read(b, 4);
     }},
    {"block read", 1, 0,
     [](File& f) {
         char b[4];
         return f.read(b, 4);
     }},
    {"item read", 1, 0,
     [](File& f) {
         char b[12];
         return f.read_items_retry(b, 3, 4);
     }},
    {"plain item read", 0, 4,
     [](File& f) {
         char b[12];
         return f.read_items_retry(b, 3, 4);
     }},
    {"read at a place", 0, 0,
     [](File& f) {
         char b[4];
         return f.read_at(b, 4, 2);
     }},
    {"chunk read", 0, 16,
     [](File& f) {
         char head[8], data[8];
         int32_t length = 0, stored = 0;
         return f.read_chunk(data, &length, head, &stored);
     }},
};

std::string stuck_file()
{
    return bytes({3, 0, 4, 0}) + pattern(12) + bytes({15, 0}) + "HEADER!!" + "data!";
}

// Nobody sees the box, and its default Yes would retry a read error that
// lasts for ever: a few retries, then the read fails. (Past 50 questions the
// hook heals the file, so that a loop that would not end fails the test
// instead of hanging it.)
TEST_F(FileTest, AReadErrorThatLastsEndsWhenNobodySeesTheBox)
{
    dir.write("stuck.bin", stuck_file());
    const std::string p = path("stuck.bin");
    for (const StuckRead& c : stuck_reads) {
        SCOPED_TRACE(c.what);
        Boxes::texts.clear();
        File f;
        f.open(p.c_str(), 1, c.block);
        f.seek(c.at, 0);
        static BrokenHandle* broken;
        BrokenHandle b(f);
        broken = &b;
        Boxes::answers.assign(1000, plat::id_yes);
        Boxes::on_box = [] {
            if (Boxes::texts.size() == 50)
                broken->heal();
        };
        EXPECT_EQ(c.read(f), 0);
        EXPECT_EQ(Boxes::texts.size(), size_t(unseen_retry_limit + 1));
        EXPECT_EQ(f.tell(), c.at) << "each retry went back to where the read began";

        // The next read is a loop of its own: it retries as often again.
        Boxes::texts.clear();
        f.seek(c.at, 0);
        EXPECT_EQ(c.read(f), 0);
        EXPECT_EQ(Boxes::texts.size(), size_t(unseen_retry_limit + 1));
    }
}

// Headless with no hook at all: the box's own default button, the same end.
TEST_F(FileDeathTest, AReadErrorThatLastsEndsHeadlessWithoutAHook)
{
    dir.write("stuck.bin", stuck_file());
    const std::string p = path("stuck.bin");
    for (const StuckRead& c : stuck_reads) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                ::alarm(3); // a loop that never ends dies by the alarm
                plat::set_box_answer_hook(nullptr);
                File f;
                f.open(p.c_str(), 1, c.block);
                f.seek(c.at, 0);
                BrokenHandle b(f);
                std::_Exit(c.read(f) == 0 ? 0 : 1);
            },
            testing::ExitedWithCode(0), "Retry \\?");
    }
}

TEST_F(FileTest, TheEndOfTheFileAsksNothing)
{
    // No retry can add bytes that are not there: each fails at once, with
    // errors shown, and the file stays usable from where it was put.
    struct Case
    {
        const char* what;
        std::string file;
        int block;
        int items;
    } cases[] = {
        {"plain read at the end", pattern(6), 0, 0},
        {"block length past the end", bytes({100, 0}) + pattern(10), 1, 0},
        {"block length 0 and too few bytes", bytes({0, 0}) + pattern(6), 1, 0},
        {"block length cut off", bytes({10}), 1, 0},
        {"nothing at all", "", 1, 0},
        {"plain items at the end", pattern(10), 0, 1},
        {"items past the end", bytes({4, 0, 4, 0}) + pattern(10), 1, 1},
        {"item header cut off", bytes({4, 0}), 1, 1},
        {"long-form items past the end",
         bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0x0F}), 1, 1},
        {"more stored items than read, cut off", bytes({6, 0, 4, 0}) + pattern(20), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boxes::texts.clear();
        Boxes::answers = {plat::id_yes, plat::id_yes, plat::id_yes};
        dir.write("short.bin", c.file);
        File f;
        f.open(path("short.bin").c_str(), 1, c.block);
        char buf[16];
        EXPECT_EQ(c.items ? f.read_items_retry(buf, 4, 4) : f.read(buf, 10), 0);
        EXPECT_TRUE(Boxes::texts.empty());
        f.seek(0, 0);
        EXPECT_EQ(f.tell(), 0);
    }
}

TEST_F(FileTest, SeekTellSizeAndRemove)
{
    dir.write("s.bin", pattern(20));
    File f;
    f.open(path("s.bin").c_str(), 0, 0);
    EXPECT_EQ(f.size(), 20);
    EXPECT_EQ(f.seek(5, -1), 5);
    EXPECT_EQ(f.seek(5, 0), 5);
    EXPECT_EQ(f.seek(3, 1), 8);
    EXPECT_EQ(f.seek(-4, 2), 16);
    EXPECT_EQ(f.tell(), 16);
    f.close();
    EXPECT_EQ(f.handle, -1);
    f.close(); // twice is harmless
    EXPECT_EQ(File::remove(path("s.bin").c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(path("s.bin")));
    EXPECT_EQ(File::remove(path("s.bin").c_str()), 0);
}

TEST_F(FileTest, AppendWritesAtTheEnd)
{
    dir.write("log.txt", "one ");
    {
        File f;
        ASSERT_EQ(f.append(path("log.txt").c_str(), 1, 0), 1);
        f.write("two", 3);
    }
    {
        File f;
        f.append(path("new.txt").c_str(), 1, 0); // made when missing
        f.write("x", 1);
    }
    EXPECT_EQ(contents(path("log.txt")), "one two");
    EXPECT_EQ(contents(path("new.txt")), "x");
}

TEST_F(FileTest, WritesFailQuietlyWithoutShowErrors)
{
    dir.write("ro.bin", "abc");
    File f;
    f.open(path("ro.bin").c_str(), 0, 1);
    EXPECT_EQ(f.write("x", 1), 0);
    EXPECT_EQ(f.write_items("x", 1, 1), 0);
    EXPECT_EQ(f.write_int(1), 0);
    EXPECT_EQ(f.write_word(1), 0);
    File closed;
    EXPECT_EQ(closed.write("x", 1), 0);
    EXPECT_EQ(closed.read_int(), 0);
    EXPECT_EQ(contents(path("ro.bin")), "abc");
}

TEST_F(FileTest, SafeCreateReplacesTheTargetOnlyOnCommit)
{
    std::string p = path("PROFILE.DAT");
    dir.write("PROFILE.DAT", "old");
    {
        File f;
        ASSERT_EQ(f.create_safe(p.c_str(), 1, 1), 1);
        f.write("new", 3);
        EXPECT_EQ(contents(p), "old"); // untouched while writing
        EXPECT_EQ(f.commit(), 1);
        EXPECT_EQ(f.handle, -1);
    }
    EXPECT_EQ(contents(p), bytes({3, 0}) + "new");

    // Given up without commit: the old file stays, the temporary goes.
    {
        File f;
        f.create_safe(p.c_str(), 1, 0);
        f.write("half", 4);
    }
    EXPECT_EQ(contents(p), bytes({3, 0}) + "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // A target that does not exist yet.
    File f;
    f.create_safe(path("fresh.dat").c_str(), 0, 0);
    f.write_int(5);
    EXPECT_EQ(f.commit(), 1);
    EXPECT_EQ(contents(path("fresh.dat")), bytes({5, 0, 0, 0}));
    EXPECT_EQ(f.commit(), 0); // nothing open
    File plain;
    plain.create(path("plain.dat").c_str(), 0, 0);
    EXPECT_EQ(plain.commit(), 0); // not a safe create
}

TEST_F(FileTest, ASafeCreateHoldsItsBytesUntilTheCommitWritesThemAtOnce)
{
    // Nothing reaches the temporary file before the commit, seeks move in
    // the held bytes (a header filled in last), and the commit leaves no
    // temporary behind.
    std::string p = path("GAME0000.SAV");
    dir.write("GAME0000.SAV", "old bytes");
    File f;
    ASSERT_EQ(f.create_safe(p.c_str(), 0, 0), 1);
    EXPECT_EQ(f.write_int(0), 1);
    EXPECT_EQ(f.write("body", 4), 1);
    EXPECT_EQ(f.tell(), 8);
    EXPECT_EQ(f.size(), 8);
    EXPECT_EQ(std::filesystem::file_size(p + ".tmp"), 0u);
    EXPECT_EQ(f.seek(0, 0), 0);
    EXPECT_EQ(f.write_int(8), 1);
    EXPECT_EQ(f.tell(), 4);
    EXPECT_EQ(f.seek(0, 2), 8);
    EXPECT_EQ(f.seek(-9, 1), -1); // before the start
    EXPECT_EQ(f.tell(), 8);
    EXPECT_EQ(f.seek(2, 2), 10); // past the end: a gap of zeros once written
    EXPECT_EQ(f.write("!", 1), 1);
    EXPECT_EQ(contents(p), "old bytes");
    EXPECT_EQ(f.commit(), 1);
    EXPECT_EQ(contents(p), bytes({8, 0, 0, 0}) + "body" + bytes({0, 0}) + "!");
    EXPECT_FALSE(std::filesystem::exists(p + ".tmp"));

    // A file reopened after the commit reads from the disk again.
    File r;
    ASSERT_EQ(r.open(p.c_str(), 0, 0), 1);
    EXPECT_EQ(r.read_int(), 8);
    EXPECT_EQ(r.size(), 11);
}

TEST_F(FileTest, AMemoryFileReadsBackItsBlocksAndNeverTouchesTheDisk)
{
    // Written in block mode, taken whole, opened again and read: the same
    // blocks and plain numbers, the end of the bytes failing a read, and no
    // file anywhere (the folder stays empty, a commit refuses).
    File out;
    ASSERT_EQ(out.create_memory(1), 1);
    EXPECT_TRUE(out.is_open());
    EXPECT_EQ(out.write("abc", 3), 1);
    EXPECT_EQ(out.write_int(-7), 1);
    EXPECT_EQ(out.size(), 9);
    EXPECT_EQ(out.commit(), 0);
    std::vector<uint8_t> bytes = out.take_bytes();
    EXPECT_FALSE(out.is_open());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              ::bytes({3, 0}) + "abc" + ::bytes({0xF9, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    File in;
    ASSERT_EQ(in.open_memory(bytes, 1), 1);
    in.read_ahead(4096); // no buffer is put in front of memory
    char abc[4] = {};
    EXPECT_EQ(in.read(abc, 3), 1);
    EXPECT_STREQ(abc, "abc");
    EXPECT_EQ(in.tell(), 5);
    int32_t v = 0;
    EXPECT_EQ(in.read_at(&v, 4, 5), 1);
    EXPECT_EQ(v, -7);
    EXPECT_EQ(in.read_int(), -7);
    EXPECT_EQ(in.read(abc, 1), 0);
    EXPECT_EQ(in.seek(0, 0), 0);
    EXPECT_EQ(in.read(abc, 2), 1); // the stored block is cut to what is asked
    EXPECT_EQ(in.tell(), 5);
    // A length that promises more than the bytes hold fails.
    bytes[0] = 40;
    ASSERT_EQ(in.open_memory(bytes, 1), 1);
    EXPECT_EQ(in.read(abc, 3), 0);
    EXPECT_TRUE(in.take_bytes().size() == bytes.size());
    File other;
    ASSERT_EQ(other.create_safe(path("X").c_str(), 0, 0), 1);
    EXPECT_TRUE(other.take_bytes().empty()) << "only a memory file gives its bytes";
    EXPECT_FALSE(std::filesystem::exists(path("X")));
}

TEST_F(FileTest, HeldBytesLargerThanABlockComeBackByteForByte)
{
    // Writes that cross the held blocks' edges, a rewrite reaching back over
    // one, a seek past the end leaving a gap of zeros; read back in pieces,
    // taken whole from memory and committed to the disk alike.
    constexpr uint32_t block = 1u << 20;
    std::vector<uint8_t> expected;
    TestRandom rng(63);
    auto fill = [&](File& f) {
        expected.clear();
        std::vector<uint8_t> piece(block / 3 + 17);
        for (int32_t round = 0; round < 8; ++round) {
            for (auto& b : piece)
                b = static_cast<uint8_t>(rng.next());
            ASSERT_EQ(f.write(piece.data(), static_cast<int32_t>(piece.size())), 1);
            expected.insert(expected.end(), piece.begin(), piece.end());
        }
        // Back across the first edge.
        const uint8_t over[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        ASSERT_EQ(f.seek(int32_t(block) - 4, 0), int32_t(block) - 4);
        ASSERT_EQ(f.write(over, 8), 1);
        std::copy(over, over + 8, expected.begin() + block - 4);
        // Past the end into the next block but one.
        const int32_t gap_at = static_cast<int32_t>(expected.size()) + int32_t(block) + 3;
        ASSERT_EQ(f.seek(gap_at, 0), gap_at);
        ASSERT_EQ(f.write(over, 8), 1);
        expected.resize(static_cast<size_t>(gap_at), 0);
        expected.insert(expected.end(), over, over + 8);
        EXPECT_EQ(f.size(), static_cast<int32_t>(expected.size()));
        std::vector<uint8_t> back(expected.size());
        ASSERT_EQ(f.read_at(back.data(), static_cast<int32_t>(back.size()), 0), 1);
        EXPECT_TRUE(back == expected);
        uint8_t edge[16] = {};
        ASSERT_EQ(f.read_at(edge, 16, int32_t(2 * block) - 8), 1);
        EXPECT_TRUE(std::equal(edge, edge + 16, expected.begin() + 2 * block - 8));
        EXPECT_EQ(f.read_at(edge, 16, f.size() - 8), 0);
    };
    File memory;
    ASSERT_EQ(memory.create_memory(0), 1);
    fill(memory);
    EXPECT_TRUE(memory.take_bytes() == expected);

    File disk;
    ASSERT_EQ(disk.create_safe(path("BIG.SAV").c_str(), 0, 0), 1);
    fill(disk);
    ASSERT_EQ(disk.commit(), 1);
    std::ifstream in(dir.path() + "/BIG.SAV", std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(written == expected);
}

TEST_F(FileTest, BlocksAFileGaveBackBringNoneOfItsBytesIntoTheNext)
{
    // A file of three blocks of 0xFF closes and gives its blocks back; the
    // next files take them: a seek past the end must read zeros there, in
    // memory and in what a commit writes, and never the old bytes.
    constexpr uint32_t block = 1u << 20;
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed);
        {
            File old;
            ASSERT_EQ(old.create_memory(0), 1);
            const std::vector<uint8_t> ones(3 * block, 0xFF);
            ASSERT_EQ(old.write(ones.data(), static_cast<int32_t>(ones.size())), 1);
        }
        File f;
        const std::string p = path("NEXT.SAV");
        ASSERT_EQ(committed ? f.create_safe(p.c_str(), 0, 0) : f.create_memory(0), 1);
        ASSERT_EQ(f.write("ab", 2), 1);
        const int32_t at = int32_t(2 * block) + 5;
        ASSERT_EQ(f.seek(at, 0), at);
        ASSERT_EQ(f.write("z", 1), 1);
        std::vector<uint8_t> expected(static_cast<size_t>(at) + 1, 0);
        expected[0] = 'a';
        expected[1] = 'b';
        expected.back() = 'z';
        std::vector<uint8_t> back(expected.size());
        ASSERT_EQ(f.read_at(back.data(), static_cast<int32_t>(back.size()), 0), 1);
        EXPECT_TRUE(back == expected);
        if (!committed) {
            EXPECT_TRUE(f.take_bytes() == expected);
            continue;
        }
        ASSERT_EQ(f.commit(), 1);
        std::ifstream in(p, std::ios::binary);
        const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(written == expected);
    }
}

TEST_F(FileTest, ACommitPutsTheRenameOnTheDisk)
{
    // The folder that records the rename is synced once the rename is done,
    // for a target by a full path and by a Windows path below the current
    // folder alike.
    static std::vector<std::string> synced;
    synced.clear();
    plat::set_folder_flush_observer([](const char* folder) {
        synced.push_back(folder);
        return 0;
    });
    dir.write("Save/keep.txt", "");
    struct Case
    {
        std::string target;
        std::string folder;
        std::string file;
    } cases[] = {
        {path("PROFILE.DAT"), dir.path(), path("PROFILE.DAT")},
        {"SAVE\\Slot.sav", "Save", path("Save/Slot.sav")},
    };
    ScopedChdir here(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        synced.clear();
        File f;
        f.create_safe(c.target.c_str(), 1, 0);
        f.write("new", 3);
        EXPECT_TRUE(synced.empty()); // nothing before the rename
        ASSERT_EQ(f.commit(), 1);
        EXPECT_EQ(synced, std::vector<std::string>{c.folder});
        EXPECT_EQ(contents(c.file), "new");
    }
    // A commit that fails renames nothing and syncs nothing.
    synced.clear();
    std::filesystem::create_directory(path("busy.dat"));
    File f;
    f.create_safe(path("busy.dat").c_str(), 0, 0);
    EXPECT_EQ(f.commit(), 0);
    EXPECT_FALSE(f.replaced());
    EXPECT_TRUE(synced.empty());
    plat::set_folder_flush_observer(nullptr);
}

TEST_F(FileTest, AFolderSyncTheDiskFailsIsAFailedCommitWithTheTargetReplaced)
{
    static int error = 0;
    plat::set_folder_flush_observer([](const char*) { return error; });
    struct Case
    {
        int error;
        int committed;
    } cases[] = {
        {EIO, 0},
        {ENOSPC, 0},
        {EDQUOT, 0},
        // A file system that syncs no folders has nothing more to do.
        {EINVAL, 1},
        {ENOTSUP, 1},
        {EACCES, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        dir.write("target.dat", "old");
        error = c.error;
        File f;
        ASSERT_EQ(f.try_create_safe(path("target.dat").c_str(), 0), 1);
        f.write("new", 3);
        EXPECT_EQ(f.commit(), c.committed);
        EXPECT_TRUE(f.replaced());
        EXPECT_EQ(contents(path("target.dat")), "new");
    }
    error = 0;
    plat::set_folder_flush_observer(nullptr);
}

TEST_F(FileTest, AFailedCommitKeepsTheTarget)
{
    // The target's place is taken by a folder: the rename cannot succeed.
    std::filesystem::create_directory(path("busy.dat"));
    File f;
    f.create_safe(path("busy.dat").c_str(), 0, 0);
    f.write("new", 3);
    EXPECT_EQ(f.commit(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(path("busy.dat")));
    EXPECT_FALSE(std::filesystem::exists(path("busy.dat.tmp")));
}

TEST_F(FileTest, ChunksRoundTripAndReportTheirLength)
{
    std::string p = path("chunk.bin");
    std::string chunk = bytes({15, 0}) + "HEADER!!" + "data!";
    {
        File f;
        f.create(p.c_str(), 1, 1); // block mode does not touch chunks
        EXPECT_EQ(f.write_chunk(chunk.data()), 1);
        f.write_int(9);
    }
    EXPECT_EQ(contents(p), chunk + bytes({9, 0, 0, 0}));
    File f;
    f.open(p.c_str(), 1, 0);
    int32_t length = 0, stored = 0;
    EXPECT_EQ(f.read_chunk(nullptr, &length, nullptr, &stored), 1);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(stored, 15);
    EXPECT_EQ(f.tell(), 0);
    char head[8], data[5];
    EXPECT_EQ(f.read_chunk(data, &length, head, &stored), 1);
    EXPECT_EQ(std::string(head, 8), "HEADER!!");
    EXPECT_EQ(std::string(data, 5), "data!");
    EXPECT_EQ(f.read_int(), 9);
}

TEST_F(FileTest, DamagedChunksFailAndAskTheHeaderQuestion)
{
    std::string p = path("chunk.bin");
    dir.write("chunk.bin", bytes({5, 0}) + "HEADER!!");
    File f;
    f.open(p.c_str(), 1, 0);
    char data[64];
    int32_t length = 0, stored = 0;
    EXPECT_EQ(f.read_chunk(data, &length, nullptr, &stored), 0); // shorter than any chunk
    EXPECT_TRUE(Boxes::texts.empty());

    dir.write("chunk.bin", bytes({40, 0}) + "HEADER!!" + "abc");
    f.open(p.c_str(), 1, 0);
    EXPECT_EQ(f.read_chunk(data, &length, nullptr, &stored), 0); // past the end
    ASSERT_EQ(Boxes::texts.size(), 1u);
    EXPECT_EQ(Boxes::texts[0], "Error reading/writing the header of file " + p + ", Retry ?");

    Boxes::answers = {plat::id_yes};
    EXPECT_EQ(f.retry_header(2), 1);
    EXPECT_EQ(f.tell(), 2);
}

TEST_F(FileDeathTest, AMissingRelativeFileNamesTheFolderItWasLookedFor)
{
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    EXPECT_EXIT(
        {
            File f;
            f.open("RESOURCE\\MISSING.RES", 0, 0);
        },
        testing::ExitedWithCode(254),
        "Error opening file RESOURCE.MISSING\\.RES \\(looked in .*" + dir.path().substr(1) +
            "\\)\\.");
}

TEST_F(FileDeathTest, OpenCreateAppendAndShownErrorsAreFatal)
{
    std::string missing = path("missing.dat");
    EXPECT_EXIT(
        {
            File f;
            f.open(missing.c_str(), 0, 0);
        },
        testing::ExitedWithCode(254), "Error opening file .*missing\\.dat\\.");
    EXPECT_EXIT(
        {
            File f;
            f.open_rw(missing.c_str(), 0, 0);
        },
        testing::ExitedWithCode(254), "Error opening file .*missing\\.dat\\.");
    std::string nofolder = path("nofolder\\x.dat");
    EXPECT_EXIT(
        {
            File f;
            f.create(nofolder.c_str(), 0, 0);
        },
        testing::ExitedWithCode(254), "Error creating file .*x\\.dat");
    EXPECT_EXIT(
        {
            File f;
            f.create_safe(nofolder.c_str(), 0, 0);
        },
        testing::ExitedWithCode(254), "Error creating file .*x\\.dat");
    EXPECT_EXIT(
        {
            File f;
            f.append(nofolder.c_str(), 0, 0);
        },
        testing::ExitedWithCode(254), "Error appending file .*x\\.dat\\.");
    std::string huge = dir.path() + "/" + std::string(300, 'a');
    EXPECT_EXIT(
        {
            File f;
            f.open(huge.c_str(), 0, 0);
        },
        testing::ExitedWithCode(254), "File : file name is too long\\.");
    EXPECT_EXIT(
        {
            File f;
            f.create(huge.c_str(), 0, 0);
        },
        testing::ExitedWithCode(254), "File : file name is too long\\.");

    dir.write("ro.bin", "abc");
    std::string ro = path("ro.bin");
    EXPECT_EXIT(
        {
            File f;
            f.open(ro.c_str(), 1, 0);
            f.write("x", 1);
        },
        testing::ExitedWithCode(254), "Error writing file .*ro\\.bin");
    EXPECT_EXIT(
        {
            File f;
            f.open(ro.c_str(), 1, 0);
            f.seek(0, 2);
            f.read_int();
        },
        testing::ExitedWithCode(254), "Error reading file .*ro\\.bin");
    std::filesystem::create_directory(path("busy.dat"));
    std::string busy = path("busy.dat");
    EXPECT_EXIT(
        {
            File f;
            f.create_safe(busy.c_str(), 1, 0);
            f.commit();
        },
        testing::ExitedWithCode(254), "Error writing file .*busy\\.dat");
}

} // namespace

namespace {

// Read-ahead changes how often the file is read, never what a read gives.
TEST_F(FileTest, ReadAheadGivesTheSameBytesPositionsAndEnds)
{
    const std::string bytes_in = pattern(1000);
    const std::string p = dir / "ahead.bin";
    std::ofstream(p, std::ios::binary) << bytes_in;
    for (uint32_t buffer : {1u, 7u, 64u, 4096u}) {
        SCOPED_TRACE(buffer);
        File f;
        f.open(p.c_str(), 0, 0);
        char head[10];
        ASSERT_EQ(f.read(head, 10), 1); // before read-ahead starts
        f.read_ahead(buffer);
        std::string got(head, 10);
        char piece[13];
        while (got.size() + sizeof piece <= bytes_in.size()) {
            ASSERT_EQ(f.read(piece, sizeof piece), 1);
            got.append(piece, sizeof piece);
            ASSERT_EQ(f.tell(), static_cast<int32_t>(got.size()));
        }
        EXPECT_EQ(got, bytes_in.substr(0, got.size()));
        EXPECT_EQ(f.read(piece, sizeof piece), 0); // fewer bytes left than asked
        EXPECT_EQ(f.seek(-20, 1), 980);
        EXPECT_EQ(f.read_short(),
                  static_cast<int16_t>(uint8_t(bytes_in[980]) | uint8_t(bytes_in[981]) << 8));
        EXPECT_EQ(f.seek(5, 0), 5);
        ASSERT_EQ(f.read(piece, 3), 1);
        EXPECT_EQ(std::string(piece, 3), bytes_in.substr(5, 3));
        EXPECT_EQ(f.tell(), 8);
    }
}

// Reads served from the read-ahead buffer against the same reads from a
// file without one: seeded sizes, seeks and both block modes.
TEST_F(FileTest, ReadsFromTheReadAheadBufferAnswerAsFromTheFile)
{
    TestRandom rng(4907);
    for (int round = 0; round < 40; ++round) {
        std::string bytes(static_cast<size_t>(rng.range(0, 3000)), '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng.below(256));
        const std::string p = dir / "sweep.bin";
        std::ofstream(p, std::ios::binary) << bytes;
        const uint8_t mode = rng.below(4) == 0 ? 1 : 0;
        File plain, ahead;
        plain.open(p.c_str(), 0, mode);
        ahead.open(p.c_str(), 0, mode);
        ahead.read_ahead(static_cast<uint32_t>(rng.range(1, 300)));
        SCOPED_TRACE(testing::Message() << "round " << round << " mode " << int{mode});
        for (int k = 0; k < 200; ++k) {
            if (rng.below(10) == 0) {
                const int32_t to = rng.range(0, static_cast<int32_t>(bytes.size()) + 5);
                ASSERT_EQ(ahead.seek(to, 0), plain.seek(to, 0));
            }
            const int32_t n = rng.below(8) == 0 ? rng.range(-1, 600) : rng.range(0, 40);
            std::string a(static_cast<size_t>(std::max(n, 0)) + 1, 'a');
            std::string b = a;
            ASSERT_EQ(ahead.read(a.data(), n), plain.read(b.data(), n)) << "read " << k;
            ASSERT_EQ(a, b) << "read " << k;
            ASSERT_EQ(ahead.tell(), plain.tell()) << "read " << k;
        }
    }
}

} // namespace

namespace {

TEST_F(FileTest, TryOpenRefusesAMissingFileQuietly)
{
    File f;
    EXPECT_EQ(f.try_open(path("missing.bin").c_str(), 0), 0);
    EXPECT_FALSE(f.is_open());
    EXPECT_TRUE(Boxes::texts.empty());
    std::ofstream(path("here.bin"), std::ios::binary) << "abc";
    ASSERT_EQ(f.try_open(path("here.bin").c_str(), 0), 1);
    char b[3];
    EXPECT_EQ(f.read(b, 3), 1);
    EXPECT_EQ(std::string(b, 3), "abc");
}

} // namespace
