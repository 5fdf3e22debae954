/*
 * Checks Dynarr, an array of elements of a fixed byte size, numbered from 1, that keeps a current
 * index and grows and shrinks by a set number of elements. The first tests cover the array in
 * memory: order, capacity, sorting, searching and the release of blocks its elements point to. The
 * DynarrFile tests cover its saved form, a header of eight 32-bit numbers followed by the
 * elements, and how load treats headers that claim too much. The last one fills an array with the
 * entries of a folder.
 */
#include "ilib/Dynarr.h"

#include "ilib/File.h"
#include "ilib/Mem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Copies the elements out so whole arrays compare in one step. It fits arrays with elements of 4
// bytes, since four bytes are read from each.
std::vector<int32_t> ints(const Dynarr& a)
{
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= a.count(); ++i) {
        int32_t v;
        std::memcpy(&v, a.element(i), sizeof v);
        out.push_back(v);
    }
    return out;
}

// Compares instead of subtracting, because the difference of two distant numbers could overflow.
// The values are copied, so the pointers need no alignment.
int compare_ints(const void* a, const void* b)
{
    int32_t x;
    int32_t y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Binary mode keeps line ends and zero bytes as they are, which an exact comparison needs.
std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so the file is flushed and closed before the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lowest byte first, whatever the machine uses. The cast to unsigned keeps the sign out of the
// shift: -2 becomes FE FF FF FF.
std::string le32(int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = char(uint32_t(v) >> (8 * i));
    return s;
}

// Builds the 32 bytes in front of the saved elements. The defaults for the key, -1 and 0, are what
// an array saves when no key was set.
std::string header(int32_t capacity, int32_t grow, int32_t current, int32_t count, int32_t size,
                   int32_t key_offset = -1, int32_t key_type = 0)
{
    return le32(capacity) + le32(grow) + le32(current) + le32(count) + le32(size) +
           le32(key_offset) + le32(key_type) + le32(0);
}

TEST(Dynarr, AddInsertRemoveKeepOrderAndCurrent)
{
    // Elements of 4 bytes, grown 3 at a time. No block exists until the first element arrives.
    Dynarr a(4, 3);
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(a.capacity(), 0);
    EXPECT_EQ(a.data(), nullptr);

    int32_t v = 10;
    EXPECT_EQ(a.add(&v), 1);
    v = 30;
    EXPECT_EQ(a.add(&v), 2);
    EXPECT_EQ(a.current(), 2);
    v = 20;
    // The current element is 30 at index 2, so 20 takes index 2 and 30 moves up to 3.
    EXPECT_EQ(a.insert_current(&v), 2); // before 30
    EXPECT_EQ(a.current(), 2);
    v = 5;
    EXPECT_EQ(a.insert_at(1, &v), 1);
    v = 99;
    EXPECT_EQ(a.insert_at(17, &v), 5); // past count: appended
    EXPECT_EQ(a.add(nullptr), 6);      // a zeroed element
    EXPECT_EQ(ints(a), (std::vector<int32_t>{5, 10, 20, 30, 99, 0}));
    // Six elements fill two grow steps of 3 exactly.
    EXPECT_EQ(a.capacity(), 6);

    // Removing the last while it is current moves current to the new count.
    a.remove(-1);
    // An index of -1 removes the last element; 0 and an index past the end change nothing.
    EXPECT_EQ(a.count(), 5);
    EXPECT_EQ(a.current(), 5);
    a.remove(2);
    a.remove(0);  // nothing
    a.remove(42); // nothing
    EXPECT_EQ(ints(a), (std::vector<int32_t>{5, 20, 30, 99}));

    v = 7;
    a.set(&v, 1);
    // A null source writes zeros, just as it does in add.
    a.set(nullptr, 4);
    a.set(&v, 0); // nothing
    a.set(&v, 9); // nothing
    EXPECT_EQ(ints(a), (std::vector<int32_t>{7, 20, 30, 0}));

    int32_t out = -1;
    // A successful search makes the element current, which the next call relies on.
    EXPECT_EQ(a.find_bytes(&v), 1);
    a.get_current(&out);
    EXPECT_EQ(out, 7);
    a.get_current(nullptr);
    EXPECT_EQ(a.element(0), nullptr);
    EXPECT_EQ(a.element(5), nullptr);
}

TEST(Dynarr, GrowsAndShrinksByWholeGrowSteps)
{
    Dynarr a(4, 4);
    for (int32_t i = 1; i <= 10; ++i) {
        a.add(&i);
        // The count rounded up to whole steps: 5 elements give (5 + 3) / 4 * 4 = 8.
        EXPECT_EQ(a.capacity(), (i + 3) / 4 * 4);
    }
    // A removal shrinks only once count < capacity - 2 grow steps.
    std::vector<int32_t> capacities;
    while (a.count() > 0) {
        a.remove(1);
        capacities.push_back(a.capacity());
        EXPECT_GE(a.capacity(), a.count());
    }
    // With capacity 12 the limit is 12 - 2 * 4 = 4. Counts 9 down to 4 keep 12, and count 3 is the
    // first to drop to 8. From 8 the limit is 0, which no count goes below.
    EXPECT_EQ(capacities, (std::vector<int32_t>{12, 12, 12, 12, 12, 12, 8, 8, 8, 8}));

    // A blank run longer than a grow step still fits.
    EXPECT_EQ(a.add_blank(9), 1);
    // The capacity is 8 at this point, so a single run of 9 has to make the block larger by
    // itself. The result and the current index are the first element of the run.
    EXPECT_EQ(a.count(), 9);
    EXPECT_GE(a.capacity(), 9);
    EXPECT_EQ(a.current(), 1);
    EXPECT_EQ(ints(a), std::vector<int32_t>(9, 0));
    EXPECT_EQ(a.add_blank(0), 0);

    // Without the flag the block is kept for reuse; with it the capacity falls back to one grow
    // step.
    a.clear(0);
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(a.current(), 0);
    EXPECT_GT(a.capacity(), 4);
    a.clear(1);
    EXPECT_EQ(a.capacity(), 4);

    // A smaller capacity drops the elements that no longer fit.
    for (int32_t i = 1; i <= 4; ++i)
        a.add(&i);
    a.set_capacity(2);
    EXPECT_EQ(ints(a), (std::vector<int32_t>{1, 2}));
    // The current index was 4 and has to follow the count down, or it would point past the end.
    EXPECT_EQ(a.current(), 2);
}

TEST(Dynarr, AddingItsOwnElementWhileGrowing)
{
    // A grow step of 1 makes the block grow on each add.
    Dynarr a(4, 1);
    int32_t v = 42;
    a.add(&v);
    a.add(a.element(1)); // the block moves under the source
    // Here the source also shifts by one place as room is made in front of it, so its value has to
    // survive both moves.
    a.insert_at(1, a.element(2));
    EXPECT_EQ(ints(a), (std::vector<int32_t>{42, 42, 42}));
}

TEST(Dynarr, InsertSortedKeepsOrderAndRefusesEqual)
{
    Dynarr a(4, 2);
    // The indexes follow from the order of arrival: after 50, 10, 90, 30 and 70 the array is 10 30
    // 50 70 90, so 60 goes in at 4.
    struct Case
    {
        int32_t value;
        int32_t index;
    } cases[] = {{50, 1}, {10, 1}, {90, 3}, {30, 2}, {70, 4}, {60, 4}, {20, 2}, {80, 7}, {40, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(a.insert_sorted(&c.value, compare_ints), c.index);
        EXPECT_EQ(a.current(), c.index);
    }
    std::vector<int32_t> sorted{10, 20, 30, 40, 50, 60, 70, 80, 90};
    EXPECT_EQ(ints(a), sorted);

    // Each position is tried, so a duplicate is found at both ends as well as in the middle. The
    // answer 0 means nothing was added.
    for (int32_t v : sorted) {
        SCOPED_TRACE(v);
        EXPECT_EQ(a.insert_sorted(&v, compare_ints), 0);
    }
    EXPECT_EQ(ints(a), sorted);
}

TEST(Dynarr, AddUniqueAndSort)
{
    Dynarr a(4, 8);
    for (int32_t v : {3, 1, 3, 2, 1}) {
        int32_t n = a.add_unique(&v);
        // For a duplicate the answer is 0, but the current index moves to the element already
        // there.
        if (n == 0) {
            int32_t cur;
            a.get_current(&cur);
            EXPECT_EQ(cur, v);
        }
    }
    EXPECT_EQ(ints(a), (std::vector<int32_t>{3, 1, 2}));
    a.sort(compare_ints);
    EXPECT_EQ(ints(a), (std::vector<int32_t>{1, 2, 3}));

    int32_t missing = 7;
    EXPECT_EQ(a.find_bytes(&missing), 0);
    // A failed search leaves the current index one past the last element, not on the old one.
    EXPECT_EQ(a.current(), a.count() + 1);
}

TEST(Dynarr, FindFieldByType)
{
#pragma pack(push, 1)
    // Packed, so with 8-byte pointers the fields start at 0, 8, 16, 17 and 25 and the size is 29.
    // It also leaves no padding bytes that could upset find_bytes further down.
    struct Rec
    {
        char name[8];
        const char* text;
        char c;
        double d;
        int32_t i;
    };
#pragma pack(pop)
    const char* far_text = "far away";
    Rec recs[] = {{"alpha", "one", 'x', 1.5, 100},
                  {"beta x", far_text, 'y', 2.5, 200},
                  {"gamma12", nullptr, 'z', 3.5, 300}};
    Dynarr a(sizeof(Rec), 4);
    for (const Rec& r : recs)
        a.add(&r);

    double d = 2.5;
    int32_t i = 300;
    // Type 'C' compares text held in the element, 'P' text behind a pointer, the others a value.
    // The last case reads bytes 27 to 30 of a 29-byte element and must be refused.
    struct Case
    {
        const void* key;
        int32_t offset;
        char type;
        int32_t found;
    } cases[] = {
        // clang-format off
        {"alpha", 0, 'C', 1},
        {"alp", 0, 'C', 0},      // the key must be followed by the end or a blank
        {"beta", 0, 'C', 2},     // "beta x": a blank follows
        {"gamma12", 0, 'C', 3},
        {"Alpha", 0, 'C', 0},    // case counts
        {"far", 8, 'P', 2},
        {far_text, 8, 'P', 2},   // the same address
        {"one", 8, 'P', 1},
        {"none", 8, 'P', 0},     // the null pointer never matches
        {"y", 16, 'c', 2},
        {&d, 17, 'd', 2},
        {&i, 25, 'i', 3},
        {&i, 25, 'q', 0},        // unknown type
        {&i, 27, 'i', 0},        // field past the element's end
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.offset);
        EXPECT_EQ(a.find_field(c.key, c.offset, c.type, 0), c.found);
        EXPECT_EQ(a.current(), c.found ? c.found : a.count() + 1);
        // Picks an element other than the expected one, so a changed current index would show.
        int32_t before = c.found == 1 ? 2 : 1;
        a.find_bytes(&recs[before - 1]);
        // With the last argument 1 the result is returned and the current index stays where it
        // was, on success and on failure.
        EXPECT_EQ(a.find_field(c.key, c.offset, c.type, 1), c.found);
        EXPECT_EQ(a.current(), before);
    }
}

TEST(Dynarr, FreePointerFieldsFreesBlocksAndEmpties)
{
    struct Rec
    {
        void* first;
        int32_t tag;
        void* second;
    };
    // Blocks held before the test are subtracted out, so only its own are judged.
    int32_t before = mem.block_count();
    Dynarr a(sizeof(Rec), 2);
    for (int i = 0; i < 5; ++i) {
        // Every element owns a first block, but only i = 1 and i = 3 own a second one. Seven
        // blocks are to be freed, and the null pointers passed over.
        Rec r{MEM_GET(10), i, i % 2 ? MEM_GET(20) : nullptr};
        a.add(&r);
    }
    // The list starts with the number of offsets that follow, here 2.
    const int32_t offsets[] = {2, int32_t(offsetof(Rec, first)), int32_t(offsetof(Rec, second))};
    a.free_pointer_fields(offsets);
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(a.current(), 0);
    EXPECT_EQ(a.capacity(), 2);
    EXPECT_EQ(mem.block_count(), before + 1); // only the array's own block
}

class DynarrFile : public testing::Test
{
protected:
    std::string path(const char* name) const { return dir / name; }
    TempDir dir;
};

TEST_F(DynarrFile, SavedBytesAreExact)
{
    Dynarr a(4, 5);
    for (int32_t v : {0x11223344, -2})
        a.add(&v);
    // The key settings travel in the header, so they are set to values other than the defaults.
    a.set_key(4, 1);
    std::string elements = le32(0x11223344) + le32(-2);
    // The current index goes out as the load will set it: the first.
    std::string expect = header(5, 5, 1, 2, 4, 4, 1) + elements;

    // In block mode each write has its length in front as two bytes: 32 for the header and 8 for
    // the two elements.
    for (int block : {0, 1}) {
        SCOPED_TRACE(block);
        std::string p = path(block ? "b.dat" : "p.dat");
        {
            // The inner scope closes the file before its bytes are read back.
            File f;
            f.create(p.c_str(), 0, block);
            ASSERT_EQ(a.save(f), 1);
        }
        std::string got = read_bytes(p);
        if (block)
            EXPECT_EQ(got, std::string("\x20\x00", 2) + expect.substr(0, 32) +
                               std::string("\x08\x00", 2) + elements);
        else
            EXPECT_EQ(got, expect);

        // The element size has to agree with the file, while the grow step of 1 is replaced by the
        // saved 5.
        Dynarr b(4, 1);
        File f;
        f.open(p.c_str(), 0, block);
        ASSERT_EQ(b.load(f), 1);
        EXPECT_EQ(ints(b), (std::vector<int32_t>{0x11223344, -2}));
        EXPECT_EQ(b.capacity(), 5);
        EXPECT_EQ(b.grow_step(), 5);
        EXPECT_EQ(b.current(), 1);
        EXPECT_EQ(b.key_offset(), 4);
        EXPECT_EQ(b.key_type(), 1);
    }
}

TEST_F(DynarrFile, EmptyArrayRoundTrip)
{
    std::string p = path("e.dat");
    {
        Dynarr a(12, 3);
        File f;
        f.create(p.c_str(), 0, 0);
        ASSERT_EQ(a.save(f), 1);
    }
    // An empty array saves its header alone, with capacity and current index 0.
    EXPECT_EQ(read_bytes(p), header(0, 3, 0, 0, 12));
    Dynarr b(12, 7, 14);
    int32_t v[3] = {1, 2, 3};
    // Gives the target an element and a block, so the load has something to drop.
    b.add(v);
    File f;
    f.open(p.c_str(), 0, 0);
    ASSERT_EQ(b.load(f), 1);
    EXPECT_EQ(b.count(), 0);
    EXPECT_EQ(b.current(), 0);
    EXPECT_EQ(b.capacity(), 0);
    EXPECT_EQ(b.data(), nullptr);
    b.add(v); // and it still grows
    EXPECT_EQ(b.count(), 1);
}

TEST_F(DynarrFile, RefusedAndTruncatedFormsLeaveNoOverrun)
{
    std::string two = le32(1) + le32(2);
    struct Case
    {
        const char* what;
        std::string bytes;
        bool keeps_array; // refused before anything changed
    } cases[] = {
        {"capacity below count", header(1, 4, 1, 2, 4) + two, true},
        {"negative count", header(4, 4, 0, -1, 4), true},
        {"negative capacity", header(-4, 4, 0, 0, 4), true},
        {"other element size", header(4, 4, 1, 2, 8) + two + two, true},
        {"block past 32 bits", header(0x7FFFFFFF, 4, 0, 0, 4), true},
        {"short header", header(4, 4, 1, 2, 4).substr(0, 20), true},
        {"short elements", header(4, 4, 1, 2, 4) + le32(1), true},
        {"no elements", header(4, 4, 1, 2, 4), true},
        {"count the file cannot hold", header(100000000, 4, 1, 100000000, 4) + two, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string p = path("bad.dat");
        write_bytes(p, c.bytes);
        Dynarr a(4, 3);
        int32_t v = 77;
        a.add(&v);
        File f;
        f.open(p.c_str(), 0, 0);
        // Taken before the load, so a block that was allocated and then forgotten on the way out
        // is noticed.
        int32_t blocks = mem.block_count();
        EXPECT_EQ(a.load(f), 0);
        if (c.keeps_array) {
            EXPECT_EQ(mem.block_count(), blocks);
        }
        if (c.keeps_array) {
            EXPECT_EQ(ints(a), std::vector<int32_t>{77});
            // Capacity 3 is the one grow step from the single add, unchanged by the refused load.
            EXPECT_EQ(a.capacity(), 3);
        } else {
            EXPECT_EQ(a.count(), 0);
        }
        EXPECT_GE(a.capacity(), a.count());
        a.add(&v); // still usable
    }
}

TEST_F(DynarrFile, SavedSpareCapacityWithinReachLoads)
{
    // What the array leaves behind itself: room up to two grow steps past
    // its count, and any capacity the rest of the file could fill.
    struct Case
    {
        const char* what;
        std::string bytes;
        int32_t capacity;
    } cases[] = {
        {"two steps and one past the count", header(23, 10, 1, 2, 4) + le32(1) + le32(2), 23},
        {"the rest of the file could fill it",
         header(40, 1, 1, 2, 4) + le32(1) + le32(2) + std::string(160, 'x'), 40},
        // A header that claims room for 200,000,000 elements: cut to the reach.
        {"capacity the file cannot hold", header(200000000, 4, 1, 2, 4) + le32(1) + le32(2),
         2 + 2 * 4 + 1},
        {"more than the rest of the file",
         header(90, 1, 1, 2, 4) + le32(1) + le32(2) + std::string(40, 'x'),
         12}, // its own two among them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string p = path("spare.dat");
        write_bytes(p, c.bytes);
        Dynarr a(4, 3);
        File f;
        f.open(p.c_str(), 0, 0);
        ASSERT_EQ(a.load(f), 1);
        // The limit is the larger of count + 2 * step + 1 and the number of elements the remaining
        // bytes could hold. For the first case that is 2 + 20 + 1 = 23; for the last, 48 bytes / 4
        // = 12 beats 2 + 2 + 1 = 5. A capacity above the limit is cut, and the load still
        // succeeds.
        EXPECT_EQ(a.capacity(), c.capacity);
        EXPECT_EQ(ints(a), (std::vector<int32_t>{1, 2}));
    }
}

TEST_F(DynarrFile, AnArraySavedLastWithRoomToSpareReadsAgain)
{
    // Room set aside past every grow step, and nothing after it in the file.
    Dynarr a(4, 2);
    for (int32_t v : {5, 6})
        a.add(&v);
    // Far more room than the two elements need; the saved header says 500 but only 8 bytes follow.
    a.set_capacity(500);
    std::string p = path("last.dat");
    {
        File f;
        f.create(p.c_str(), 0, 0);
        ASSERT_EQ(a.save(f), 1);
    }
    Dynarr b(4, 3);
    {
        File f;
        f.open(p.c_str(), 0, 0);
        ASSERT_EQ(b.load(f), 1);
    }
    EXPECT_EQ(ints(b), (std::vector<int32_t>{5, 6}));
    // The step of 2 comes from the file, not from this array's own 3, which gives 7.
    EXPECT_EQ(b.capacity(), 2 + 2 * 2 + 1);
    // What it saves in turn reads again as it is.
    {
        File f;
        f.create(p.c_str(), 0, 0);
        ASSERT_EQ(b.save(f), 1);
    }
    Dynarr c(4, 3);
    File f;
    f.open(p.c_str(), 0, 0);
    ASSERT_EQ(c.load(f), 1);
    EXPECT_EQ(ints(c), (std::vector<int32_t>{5, 6}));
    // 7 is already within reach, so a second round of save and load cuts nothing more.
    EXPECT_EQ(c.capacity(), b.capacity());
}

TEST_F(DynarrFile, SavedGrowStepIsClampedBeforeItSizesABlock)
{
    // 64 M elements of 8 bytes per step would be 512 MB on the next add.
    struct Case
    {
        const char* what;
        int32_t grow;
        int32_t step; // as loaded
    } cases[] = {
        {"huge", 64 * 1024 * 1024, (1 << 20) / 8},
        {"zero", 0, 1},
        {"negative", -5, 1},
        {"ordinary", 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string p = path("grow.dat");
        write_bytes(p, header(2, c.grow, 1, 2, 8) + std::string(16, '\1'));
        Dynarr a(8, 3);
        File f;
        f.open(p.c_str(), 0, 0);
        ASSERT_EQ(a.load(f), 1);
        EXPECT_EQ(a.grow_step(), c.step);
        int64_t most = int64_t(2 + c.step) * 8;
        // The array is full at 2 of 2, so this add has to grow by exactly one loaded step.
        a.add(nullptr);
        EXPECT_EQ(a.capacity(), 2 + c.step);
        EXPECT_LE(int64_t(mem.get_mem_size(a.data())), most);
        // Removing down to one element also runs the shrinking with the loaded step, and the
        // capacity must stay between the count and its previous value.
        a.remove(3);
        a.remove(2);
        EXPECT_EQ(a.count(), 1);
        EXPECT_GE(a.capacity(), a.count());
        EXPECT_LE(a.capacity(), 2 + c.step);
    }
}

TEST_F(DynarrFile, ListFilesByKindSortedWithoutCase)
{
    dir.write("List/beta.txt", "12345");
    dir.write("List/Alpha.TXT", "1");
    dir.write("List/gamma.dat", "");
    dir.write("List/Delta.txt/inner.txt", "x"); // a folder that matches too
    std::string pattern = dir / "List/*.txt";

    struct Case
    {
        int kind;
        std::vector<std::string> names;
    } cases[] = {
        {Dynarr::list_files_only, {"Alpha.TXT", "beta.txt"}},
        {Dynarr::list_folders_only, {"Delta.txt"}},
        {Dynarr::list_both, {"Alpha.TXT", "beta.txt", "Delta.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Dynarr a(1, 1);
        // Replaces the element size and grow step given to the constructor, so the 1, 1 above are
        // placeholders.
        a.init_file_list();
        EXPECT_EQ(a.element_size(), 273u);
        EXPECT_EQ(a.grow_step(), 20);
        EXPECT_EQ(a.list_files(pattern.c_str(), 1, c.kind), int32_t(c.names.size()));
        std::vector<std::string> got;
        for (int32_t i = 1; i <= a.count(); ++i)
            got.push_back(static_cast<Dynarr::FileEntry*>(a.element(i))->name);
        // Delta comes after beta, although a comparison by character code would put the capital
        // letter first.
        EXPECT_EQ(got, c.names);
    }

    // Every name, never "." or "..", with sizes; entries are appended.
    Dynarr a(1, 1);
    a.init_file_list();
    std::string all = dir / "List/*";
    EXPECT_EQ(a.list_files(all.c_str(), 1, Dynarr::list_both), 4);
    auto* first = static_cast<Dynarr::FileEntry*>(a.element(1));
    auto* second = static_cast<Dynarr::FileEntry*>(a.element(2));
    EXPECT_STREQ(first->name, "Alpha.TXT");
    // Entries of 273 bytes stand back to back, so the second starts at an odd address offset. The
    // braces copy the number, because the check would otherwise bind a reference to it.
    EXPECT_EQ(uint32_t{first->size}, 1u);
    EXPECT_STREQ(second->name, "beta.txt");
    EXPECT_EQ(uint32_t{second->size}, 5u);
    EXPECT_NE(uint32_t{second->write_time_high}, 0u);
    // The result is the total count and not the number added: 4 entries were there and 3 files
    // join them. A pattern without a match leaves it at 7.
    EXPECT_EQ(a.list_files(all.c_str(), 0, Dynarr::list_files_only), 7);
    EXPECT_EQ(a.list_files((dir / "List/*.none").c_str(), 1, Dynarr::list_both), 7);
}

} // namespace
