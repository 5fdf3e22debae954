/*
 * Builds archives byte by byte, opens them with Reslx and the older Resx, and checks look-up,
 * reading, seeking and the refusal of damaged files. Most tests write a file to a temporary
 * folder, open it from disk and preloaded, and expect the same answers from both modes. Entry
 * numbers start at 1 and 0 means not found, while offsets in the index count from 0 and end with a
 * sentinel that closes the last entry. Message boxes are caught by a hook, so a refusal can be
 * checked by its text.
 */
#include "ilib/Reslx.h"
#include "ilib/Resx.h"

#include "ArchiveBytes.h"
#include "support/Bytes.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using archive_bytes::Entries;
using archive_bytes::le16;
using archive_bytes::le32;

// Takes the length from the caller, since entry data may hold zero bytes and has no terminator to
// rely on. The pointer must not be null.
std::string bytes_of(const uint8_t* p, int32_t n)
{
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
}

// Boxes shown while a test runs.
struct Boxes
{
    // Static because the hook is a plain function with no object to carry state; SetUp empties it
    // so that one test's boxes don't count in the next.
    static inline std::vector<std::string> texts;
    // Keeps the text and gives the default answer for the style, so the code under test runs on
    // without a user.
    static int answer(const char* text, const char*, uint32_t style)
    {
        texts.push_back(text);
        return plat::default_answer(style);
    }
};

// Installs the box hook for each test and takes it away again. Both the hook and the archive work
// buffer outlive a single test, so TearDown must clear them even when a test has failed.
class ReslxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Boxes::texts.clear();
        plat::set_box_answer_hook(Boxes::answer);
    }
    void TearDown() override
    {
        plat::set_box_answer_hook(nullptr);
        // The work buffer belongs to the test that installed it and is gone when that test ends; a
        // pointer left here would reach into freed memory in the next one.
        ResArchive::set_work_buffer(nullptr, 0);
    }

    // Writes the file and returns its full path, ready for open. Writing the same name again lets
    // one test go through many archives.
    std::string put(const std::string& name, const std::string& bytes)
    {
        dir.write(name, bytes);
        return dir / name;
    }

    TempDir dir;
};

// The entry number is the place in this list plus one, so GAMMA is 4. EMPTY has no data, which
// makes two neighbouring offsets equal.
const Entries sample = {
    {"ALPHA", pattern(100, 1)}, {"BETA.TXT", "beta"}, {"EMPTY", ""},
    {"GAMMA", pattern(300, 5)}, {"ZETA", "z"},
};

TEST_F(ReslxTest, ReadsEveryEntryByNameAndNumberInEachMode)
{
    struct Case
    {
        const char* what;
        Entries entries;
    };
    const Case cases[] = {
        {"no entry", {}},
        {"one entry", {{"ONLY", "the one"}}},
        {"several", sample},
    };
    for (const Case& c : cases) {
        std::string file = put("a.res", archive_bytes::reslx(c.entries));
        for (int preload : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (preload ? ", preloaded" : ", from the file"));
            Reslx res;
            ASSERT_EQ(res.open(file.c_str(), preload, 0), 1);
            EXPECT_EQ(res.count, static_cast<int32_t>(c.entries.size()));
            EXPECT_EQ(res.is_open(), preload == 0); // a preloaded archive holds no handle
            for (size_t i = 0; i < c.entries.size(); ++i) {
                const auto& [name, data] = c.entries[i];
                // The index of the loop counts from 0, entry numbers from 1.
                int32_t number = static_cast<int32_t>(i + 1);
                EXPECT_EQ(res.find(name.c_str()), number) << name;
                EXPECT_EQ(res.size_of(number), static_cast<int32_t>(data.size()));
                EXPECT_EQ(res.size_of_name(name.c_str()), static_cast<int32_t>(data.size()));
                ASSERT_NE(res.get_entry(number), nullptr);
                EXPECT_STREQ(res.get_entry(number)->name, name.c_str());
                // Load must give a pointer even for the entry of length 0; null is kept for names
                // that are not found.
                uint8_t* p = res.load(name.c_str());
                ASSERT_NE(p, nullptr) << name;
                EXPECT_EQ(bytes_of(p, res.size_of(number)), data);
            }
            EXPECT_EQ(res.find("MISSING"), 0);
            EXPECT_EQ(res.load("MISSING"), nullptr);
            EXPECT_EQ(res.size_of_name("MISSING"), 0);
        }
    }
    EXPECT_TRUE(Boxes::texts.empty());
}

TEST_F(ReslxTest, NamesMatchExactlyWithCase)
{
    std::string file = put("a.res", archive_bytes::reslx(sample));
    Reslx res;
    ASSERT_EQ(res.open(file.c_str(), 0, 0), 1);
    EXPECT_EQ(res.find("alpha"), 0);
    EXPECT_EQ(res.find("ALPH"), 0);
    EXPECT_EQ(res.find("ALPHAX"), 0);
    EXPECT_EQ(res.find("BETA"), 0); // stored with its extension
    EXPECT_EQ(res.find("BETA.TXT"), 2);
    EXPECT_EQ(res.find(""), 0);
}

TEST_F(ReslxTest, SearchFindsEveryNameOfALargeShuffledIndex)
{
    Entries entries;
    TestRandom rng(7);
    std::set<std::string> names;
    // The set drops repeats, so each name has exactly one right number.
    while (names.size() < 700) {
        std::string n;
        // Lengths run from 1 to 32, which leaves room for a terminator in the 33-byte name field.
        // The twelve characters include a backslash and a byte above 127, whose order depends on
        // whether characters compare as signed or unsigned.
        for (int k = 0, len = 1 + static_cast<int>(rng() % 32); k < len; ++k)
            n += static_cast<char>("ABCXYZ_.\\09\xE9"[rng() % 12]);
        names.insert(n);
    }
    for (const std::string& n : names)
        entries.push_back({n, n});
    // The set hands the names over sorted; shuffling makes the entry number differ from the sorted
    // place, so returning the wrong one of the two would fail.
    rng.shuffle(entries.begin(), entries.end());
    std::string file = put("big.res", archive_bytes::reslx(entries));

    Reslx res;
    ASSERT_EQ(res.open(file.c_str(), 0, 0), 1);
    for (size_t i = 0; i < entries.size(); ++i)
        ASSERT_EQ(res.find(entries[i].first.c_str()), static_cast<int32_t>(i + 1))
            << entries[i].first;
    // The sorted copy is in byte order (high characters after low ones).
    for (int32_t i = 1; i < res.count; ++i)
        EXPECT_LE(res.compare_entries(res.sorted_index + 38 * (i - 1), res.sorted_index + 38 * i),
                  0);
    // Q is not among the characters drawn, so this name cannot have been stored.
    EXPECT_EQ(res.find("ABCQ"), 0);
}

TEST_F(ReslxTest, DuplicateNamesFindOneOfThem)
{
    std::string file =
        put("d.res", archive_bytes::reslx({{"SAME", "1"}, {"X", "x"}, {"SAME", "2"}}));
    Reslx res;
    ASSERT_EQ(res.open(file.c_str(), 0, 0), 1);
    // Only the name is promised to match here; which of the two entries answers is left open.
    int32_t n = res.find("SAME");
    EXPECT_TRUE(n == 1 || n == 3) << n;
}

// The look-up as a binary search over the sorted copy of the index, as it
// was before the name hash: the answer find must keep, duplicates included.
int32_t find_by_sorted_search(const ResArchive& res, int name_size, int entry_size, int offset_at,
                              const char* name)
{
    if (!res.opened || res.count == 0 || !name || !res.sorted_index)
        return 0;
    // Compares stored entry i with the asked name and gives the sign, negative when the stored
    // name sorts first.
    auto compare = [&](int32_t i) {
        const char* text =
            reinterpret_cast<const char*>(res.sorted_index + int64_t(i) * entry_size);
        const int r = std::strncmp(text, name, static_cast<size_t>(name_size));
        if (r != 0)
            return r < 0 ? -1 : 1;
        // A stored name that fills its field has no terminator, and strncmp stops at the field's
        // end, so the asked name must end there too. With a field of 9, NINECHARS against
        // NINECHARSX compares equal over nine bytes, but the tenth is X and the stored name counts
        // as smaller.
        if (!std::memchr(text, 0, static_cast<size_t>(name_size)))
            return name[name_size] == 0 ? 0 : -1;
        return 0;
    };
    // The sorted copy carries each entry's original place, counted from 0, in its last four bytes;
    // adding 1 gives the entry number. It is copied out because entries of 38 or 13 bytes leave it
    // unaligned.
    auto position = [&](int32_t i) {
        int32_t v;
        std::memcpy(&v, res.sorted_index + int64_t(i) * entry_size + offset_at, 4);
        return v + 1;
    };
    int32_t lo = 0;
    int32_t hi = res.count - 1;
    // Stops with lo and hi equal or next to each other, so both are tested afterwards. Moving lo
    // on an equal name also settles which duplicate wins: for A, B, B the middle entry becomes lo
    // and is returned, not the last. Changing the comparison or the order of the two final tests
    // would change the expected answers.
    while (hi - lo > 1) {
        const int32_t mid = (lo + hi) / 2;
        if (compare(mid) <= 0)
            lo = mid;
        else
            hi = mid;
    }
    if (compare(lo) == 0)
        return position(lo);
    if (compare(hi) == 0)
        return position(hi);
    return 0;
}

TEST_F(ReslxTest, FindAnswersAsTheSearchOfTheSortedIndex)
{
    // Small alphabets, so that names repeat, share prefixes and fill their
    // whole field; both archive kinds; names with high bytes and lower case.
    TestRandom rng(4901);
    const std::string alphabet = "AB.a\\\xE9\x01";
    for (int round = 0; round < 60; ++round) {
        // Rounds 2, 5, 8 and so on use the older kind, with its 9-byte name field instead of 33.
        const bool older = round % 3 == 2;
        const int field = older ? 9 : 33;
        SCOPED_TRACE(testing::Message() << "round " << round << (older ? " older" : ""));
        // The early rounds stay tiny to reach the edges of the search, such as a single entry.
        const int count = rng.range(1, round < 20 ? 6 : 400);
        // Either names may fill the whole field, or they are kept very short so that many coincide
        // by chance.
        const int longest = rng.coin() ? field : rng.range(0, 4);
        std::vector<std::string> stored;
        Entries entries;
        for (int i = 0; i < count; ++i) {
            std::string n;
            // Some names are copied from an earlier entry on purpose, since long random names
            // would hardly ever repeat. The data is the entry's place, so the file stays valid
            // either way.
            if (!stored.empty() && rng.below(4) == 0) {
                n = stored[rng.below(static_cast<uint32_t>(stored.size()))];
            } else {
                for (int k = 0, len = rng.range(0, longest); k < len; ++k)
                    n += alphabet[rng.below(static_cast<uint32_t>(alphabet.size()))];
            }
            stored.push_back(n);
            entries.push_back({n, std::to_string(i)});
        }
        const std::string file =
            put("sweep.res", older ? archive_bytes::resx(entries) : archive_bytes::reslx(entries));
        // Besides the stored names, near misses are asked: one character more, a tail that always
        // reaches at least the field's end, and one character less. Any of these may happen to be
        // stored as well, so the expected answer comes from the search and not from how the name
        // was made.
        std::vector<std::string> asked = stored;
        for (const std::string& n : stored) {
            asked.push_back(n + "A");
            asked.push_back(n + std::string(static_cast<size_t>(field), 'B'));
            if (!n.empty())
                asked.push_back(n.substr(0, n.size() - 1));
        }
        for (int k = 0; k < 200; ++k) {
            std::string n;
            // Some of these are longer than the field, which no stored name can be.
            for (int j = 0, len = rng.range(0, field + 3); j < len; ++j)
                n += alphabet[rng.below(static_cast<uint32_t>(alphabet.size()))];
            asked.push_back(n);
        }
        // Takes the archive as the base type and the entry layout as numbers, so both kinds share
        // the loop. A failed ASSERT leaves only this lambda, and the remaining rounds still run.
        auto check = [&](ResArchive& res, int entry_size, int offset_at) {
            ASSERT_EQ(res.open(file.c_str(), rng.coin() ? 1 : 0, 0), 1);
            for (const std::string& n : asked)
                ASSERT_EQ(res.find(n.c_str()),
                          find_by_sorted_search(res, field, entry_size, offset_at, n.c_str()))
                    << "name of " << n.size() << " bytes: " << n;
            res.close();
            // The name was stored, so 0 here shows that close also empties the look-up.
            EXPECT_EQ(res.find(stored.front().c_str()), 0);
        };
        if (older) {
            Resx res;
            // Entries of 13 bytes: a 9-byte name, then the four-byte offset at 9.
            check(res, 13, 9);
        } else {
            Reslx res;
            // Entries of 38 bytes, with the four-byte offset at 34.
            check(res, 38, 34);
        }
    }
}

TEST_F(ReslxTest, TheLastEntryReadIsNotReadAgain)
{
    Entries entries = {{"A", "1111"}, {"B", "2222"}, {"C", "3333"}, {"D", "4444"}};
    std::string bytes = archive_bytes::reslx(entries);
    std::string file = put("a.res", bytes);
    Reslx res;
    ASSERT_EQ(res.open(file.c_str(), 0, 0), 1);
    ASSERT_EQ(bytes_of(res.read_entry(3), 4), "3333");

    // Change entry 3 on disk: a repeated read keeps the buffer, another read fetches.
    const size_t at = bytes.size() - 8;
    // The data ends the file in entry order, four bytes each, so entry 3 starts eight bytes before
    // the end.
    bytes.replace(at, 4, "cccc");
    {
        // Opened for reading and writing so that the file is not truncated. The block closes the
        // stream, which puts the bytes on disk before the archive reads again.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f.write("cccc", 4);
    }
    EXPECT_EQ(bytes_of(res.read_entry(3), 4), "3333");
    EXPECT_EQ(bytes_of(res.read_entry(4), 4), "4444");
    // Reading entry 4 replaced what the buffer held, so entry 3 is fetched anew and shows the
    // change.
    EXPECT_EQ(bytes_of(res.read_entry(3), 4), "cccc");
}

TEST_F(ReslxTest, LoadIntoSkipsAndRefusesWhatDoesNotFit)
{
    const std::string hundred = pattern(100, 3);
    std::string file = put("a.res", archive_bytes::reslx({{"FIRST", "xyz"}, {"DATA", hundred}}));
    for (int preload : {0, 1}) {
        SCOPED_TRACE(preload ? "preloaded" : "from the file");
        Reslx res;
        ASSERT_EQ(res.open(file.c_str(), preload, 0), 1);
        std::string target(90, '#');
        // Skipping 10 of 100 bytes leaves 90, exactly the room given.
        ASSERT_TRUE(res.load_into("DATA", target.data(), 90, 10));
        EXPECT_EQ(target, hundred.substr(10));
        EXPECT_EQ(res.target, nullptr); // cleared again

        std::string small(89, '#');
        // One byte too little is refused as a whole: nothing is cut short, and the target keeps
        // its fill.
        EXPECT_FALSE(res.load_into("DATA", small.data(), 89, 10));
        EXPECT_EQ(small, std::string(89, '#'));
        EXPECT_FALSE(res.load_into("DATA", target.data(), 90, 101)); // skips past the end
        // A missing name is refused like a bad size, by a false result and without a box.
        EXPECT_FALSE(res.load_into("NONE", target.data(), 90, 0));

        std::string whole(100, '#');
        ASSERT_TRUE(res.load_into("DATA", whole.data(), 100, 0));
        EXPECT_EQ(whole, hundred);
    }
}

TEST_F(ReslxTest, NumbersOutsideTheIndexGiveNothing)
{
    std::string file = put("a.res", archive_bytes::reslx(sample));
    Reslx res;
    ASSERT_EQ(res.open(file.c_str(), 0, 0), 1);
    const int32_t n = res.count;
    // n + 1 is the place of the sentinel, which has an offset but is no entry. The last value
    // would overflow 32 bits when multiplied by the entry size, so the range must be checked
    // first.
    for (int32_t bad : {0, -1, n + 1, 1 << 30}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(res.get_entry(bad), nullptr);
        EXPECT_EQ(res.size_of(bad), 0);
        EXPECT_EQ(res.read_entry(bad), nullptr);
        int32_t size = -5;
        EXPECT_EQ(res.seek_entry(bad, &size), nullptr);
        // On failure the size is left as it was, so a caller must look at the returned pointer
        // before using it.
        EXPECT_EQ(size, -5);
    }
    // The last entry's size comes from the sentinel.
    EXPECT_EQ(res.size_of(n), res.offset_at(n) - res.offset_at(n - 1));
    // offset_at counts from 0, so n names the sentinel; with nothing behind the data it equals the
    // file size.
    EXPECT_EQ(res.offset_at(n), static_cast<int32_t>(std::filesystem::file_size(file)));
}

TEST_F(ReslxTest, SeekNamePutsTheFileAtTheEntry)
{
    std::string file = put("a.res", archive_bytes::reslx(sample));
    Reslx res;
    ASSERT_EQ(res.open(file.c_str(), 0, 0), 1);
    int32_t size = 0;
    File* f = res.seek_name("GAMMA", &size);
    // The archive is itself the file, so the result is the same object, moved to the entry's first
    // byte. The caller must read before another call moves it.
    ASSERT_EQ(f, &res);
    ASSERT_EQ(size, 300);
    std::string got(300, 0);
    ASSERT_TRUE(f->read(got.data(), size));
    EXPECT_EQ(got, pattern(300, 5));
    EXPECT_EQ(res.seek_name("NONE", &size), nullptr);

    Reslx pre;
    ASSERT_EQ(pre.open(file.c_str(), 1, 0), 1);
    EXPECT_EQ(pre.seek_name("GAMMA", &size), nullptr); // no file behind a preloaded archive
}

TEST_F(ReslxTest, SharedBufferModeReadsIntoTheInstalledWorkBuffer)
{
    std::string file =
        put("a.res", archive_bytes::reslx({{"SMALL", "abc"}, {"LARGE", pattern(64, 9)}}));
    {
        // Without a work buffer the reader grows its own.
        Reslx res;
        ASSERT_EQ(res.open(file.c_str(), 0, 1), 1);
        // Asking for the shared buffer when none is installed falls back to an own one, and the
        // flag shows it.
        EXPECT_EQ(res.shared_buffer, 0);
        ASSERT_NE(res.load("LARGE"), nullptr);
    }
    // 16 bytes hold SMALL with its 3 but not LARGE with its 64.
    std::vector<uint8_t> work(16);
    ResArchive::set_work_buffer(work.data(), 16);
    Reslx res;
    ASSERT_EQ(res.open(file.c_str(), 0, 1), 1);
    // The returned pointer is the work buffer itself, so the next load from it overwrites these
    // bytes.
    EXPECT_EQ(res.load("SMALL"), work.data());
    EXPECT_EQ(bytes_of(work.data(), 3), "abc");
    EXPECT_EQ(res.load("LARGE"), nullptr); // the work buffer does not grow
    res.close();
    EXPECT_EQ(work[0], 'a'); // and close leaves it alone
}

TEST_F(ReslxTest, DamagedArchivesAreRefusedAtOpen)
{
    const std::string good = archive_bytes::reslx({{"A", "aaaa"}, {"B", "bb"}});
    // good: count 2, index 3 x 38 at 4, offsets 118, 122, 124; file 124 bytes.
    auto with_offset = [&](int i, int32_t v) {
        // Entry i starts at 4 + 38 * i and its offset lies 34 bytes in; i = 2 is the sentinel,
        // whose offset is at 114.
        std::string s = good;
        s.replace(static_cast<size_t>(4 + 38 * i + 34), 4, le32(v));
        return s;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each case breaks one rule, mostly by the smallest step. Two entries and the sentinel need 4
    // + 3 * 38 = 118 bytes, so a file cut to 100 loses part of its index. Offset 117 lies below
    // the first entry's 118, sentinel 121 below the second entry's 122, and 125 beyond the 124
    // bytes of the file. With offset 5000 it is the sentinel that then lies before its entry.
    const Case cases[] = {
        {"shorter than a count", "\x01\x00", "too short"},
        {"negative count", le32(-1) + good.substr(4), "negative entry count"},
        {"count beyond the file", le32(1000) + good.substr(4), "index runs past"},
        {"huge count", le32(0x7FFFFFFF) + good.substr(4), "index runs past"},
        {"index cut short", good.substr(0, 100), "index runs past"},
        {"first entry inside the index", with_offset(0, 10), "inside the index"},
        {"negative first offset", with_offset(0, -4), "inside the index"},
        {"offsets that decrease", with_offset(1, 117), "lies before"},
        {"an offset past the end", with_offset(1, 5000), "lies before"},
        {"sentinel past the end", with_offset(2, 125), "past the end"},
        {"sentinel before its entry", with_offset(2, 121), "lies before"},
        {"data cut short", good.substr(0, 123), "past the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boxes::texts.clear();
        std::string file = put("bad.res", c.bytes);
        for (int preload : {0, 1}) {
            Reslx res;
            EXPECT_EQ(res.open(file.c_str(), preload, 0), 0);
            // The list is emptied once per case, so the first mode leaves one box and the second
            // makes it two: exactly one for each refused open.
            ASSERT_EQ(Boxes::texts.size(), static_cast<size_t>(preload + 1));
            EXPECT_NE(Boxes::texts.back().find(file), std::string::npos) << Boxes::texts.back();
            EXPECT_NE(Boxes::texts.back().find(c.reason), std::string::npos) << Boxes::texts.back();
            // A refused archive is closed and answers nothing.
            EXPECT_FALSE(res.is_open());
            EXPECT_EQ(res.opened, 0);
            EXPECT_EQ(res.count, 0);
            EXPECT_EQ(res.find("A"), 0);
            EXPECT_EQ(res.read_entry(1), nullptr);
            EXPECT_EQ(res.get_entry(1), nullptr);
        }
    }
    // Trailing bytes behind the data are no damage.
    std::string file = put("tail.res", good + "junk");
    Reslx res;
    EXPECT_EQ(res.open(file.c_str(), 1, 0), 1);
    EXPECT_EQ(bytes_of(res.load("B"), 2), "bb");
}

// The older kind has a 16-bit count and 13-byte entries with 9-byte names, but must behave like
// the newer one in both modes.
TEST_F(ReslxTest, OlderArchivesReadAndRefuseAlike)
{
    std::string file =
        put("old.set",
            archive_bytes::resx({{"HEADER", "hhh"}, {"SDATE", pattern(40, 2)}, {"EIGHTCHR", "8"}}));
    for (int preload : {0, 1}) {
        SCOPED_TRACE(preload);
        Resx res;
        ASSERT_EQ(res.open(file.c_str(), preload, 0), 1);
        EXPECT_EQ(res.count, 3);
        EXPECT_EQ(res.find("SDATE"), 2);
        EXPECT_EQ(res.find("EIGHTCHR"), 3);
        EXPECT_EQ(res.find("EIGHTCHRS"), 0);
        EXPECT_STREQ(res.get_entry(1)->name, "HEADER");
        const int32_t first = res.get_entry(1)->offset; // packed: copy, never bind
        // The data starts behind the count and four index entries, three real and one sentinel:
        // 54.
        EXPECT_EQ(first, 2 + 13 * 4);
        EXPECT_EQ(bytes_of(res.load("SDATE"), 40), pattern(40, 2));
        EXPECT_EQ(res.size_of(3), 1);
    }

    // A name filling all nine bytes is still bounded by its field.
    std::string nine = le16(1) + archive_bytes::entry("NINECHARS", 9, 0, 28) +
                       archive_bytes::entry("", 9, 0, 29) + "9";
    // Here the index ends at 2 + 2 * 13 = 28, where the single data byte lies, and the sentinel
    // says 29.
    file = put("nine.set", nine);
    Resx res;
    ASSERT_EQ(res.open(file.c_str(), 0, 0), 1);
    EXPECT_EQ(res.find("NINECHARS"), 1);
    EXPECT_EQ(res.find("NINECHARSX"), 0);

    // First a negative count with enough bytes behind it, so that length is not the reason for
    // refusal; then a sentinel of 99 in a file of 29 bytes.
    const std::string bad[] = {
        le16(-2) + std::string(40, 0),
        le16(1) + archive_bytes::entry("A", 9, 0, 28) + archive_bytes::entry("", 9, 0, 99) + "a",
    };
    for (const std::string& b : bad) {
        Boxes::texts.clear();
        file = put("bad.set", b);
        Resx r;
        EXPECT_EQ(r.open(file.c_str(), 0, 0), 0);
        EXPECT_EQ(Boxes::texts.size(), 1u);
        EXPECT_EQ(r.find("A"), 0);
    }
}

TEST_F(ReslxTest, MissingArchiveEndsTheProgram)
{
    std::string file = dir / "none.res";
    // Open does not return when the file is missing, so the statement runs in a child process, and
    // its exit code and error output are checked from here.
    EXPECT_EXIT(
        {
            Reslx res;
            res.open(file.c_str(), 0, 0);
        },
        testing::ExitedWithCode(254), "Error opening file");
}

// The archive tool and the reader agree on the format: pack a small tree with
// the built tool and read every entry back.
TEST_F(ReslxTest, ReadsBackWhatTheArchiveToolPacked)
{
#ifndef TAVRIN_PAKKOR
    GTEST_SKIP() << "the archive tool is not part of this build";
#else
    const std::vector<std::pair<std::string, std::string>> tree = {
        {"readme.txt", "hello\r\nworld\r\n"},
        {"big.bin", pattern(70000, 11)}, // more than one copy block
        {"empty.dat", ""},
        {"sub/notes.txt", "in a folder"},
        {"sub/deep/model.bin", pattern(257, 4)},
    };
    // In the same order as the tree above, because the loop below pairs them by index. The packed
    // names are upper case and use backslashes between folders.
    const std::vector<std::string> names = {"README.TXT", "BIG.BIN", "EMPTY.DAT", "SUB\\NOTES.TXT",
                                            "SUB\\DEEP\\MODEL.BIN"};
    for (const auto& [path, bytes] : tree)
        dir.write(path, bytes);
    // Runs inside the folder so that the stored names are relative to it. The quotes keep the
    // shell from expanding the pattern, which the tool has to match itself, and the empty input
    // keeps it from waiting for a key.
    std::string command = "cd '" + dir.path() +
                          "' && '" TAVRIN_PAKKOR "' '*.*' OUT.RES -E -R -P < /dev/null > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    for (int preload : {0, 1}) {
        SCOPED_TRACE(preload ? "preloaded" : "from the file");
        Reslx res;
        ASSERT_EQ(res.open((dir / "OUT.RES").c_str(), preload, 0), 1);
        ASSERT_EQ(res.count, static_cast<int32_t>(tree.size()));
        // Compared as a set, since the order in which the tool packs the files is not fixed.
        std::set<std::string> listed;
        for (int32_t i = 1; i <= res.count; ++i)
            listed.insert(res.get_entry(i)->name);
        EXPECT_EQ(listed, std::set<std::string>(names.begin(), names.end()));
        for (size_t i = 0; i < tree.size(); ++i) {
            SCOPED_TRACE(names[i]);
            int32_t n = res.find(names[i].c_str());
            ASSERT_NE(n, 0);
            ASSERT_EQ(res.size_of(n), static_cast<int32_t>(tree[i].second.size()));
            uint8_t* p = res.read_entry(n);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(bytes_of(p, res.size_of(n)), tree[i].second);
        }
    }
    // Neither mode may have complained about the tool's archive on the way.
    EXPECT_TRUE(Boxes::texts.empty());
#endif
}

} // namespace
