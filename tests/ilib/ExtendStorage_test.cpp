/*
 * Checks a store that keeps byte blocks in temporary files and names each block by a 32-bit
 * handle, with the unit in the upper half and the file in the lower. A file is 65536 units of 16
 * bytes, split into blocks of one header unit plus data units. The tests walk the headers with
 * chain and look at free_index to see how blocks are split, merged, moved and reused. Others
 * compare contents with a model, or check the folder, the access rights and the deletion of the
 * files.
 */
#include "ilib/ExtendStorage.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Header = ExtendStorage::Header;

// Handle hex 000A0000 is unit 10 of file 0. Handle 0 would mean unit 0 of file 0, which is taken
// by a block that comes with the file, so 0 can stand for no block.
uint32_t unit_of(uint32_t h)
{
    return h >> 16;
}

uint32_t file_of(uint32_t h)
{
    return h & 0xFFFF;
}

// The blocks of one file as (unit, size, magic), checking the back links.
std::vector<std::array<uint32_t, 3>> chain(ExtendStorage& s, int32_t file)
{
    std::vector<std::array<uint32_t, 3>> out;
    uint8_t* view = s.map(file);
    uint32_t prev = ExtendStorage::no_unit;
    // size leaves out the header, hence size + 1 to reach the next one. The step is at least 1, so
    // the walk ends, and u is 32 bits wide, so 65535 + 1 does not wrap to 0.
    for (uint32_t u = 0; u < ExtendStorage::file_units;) {
        Header* b = ExtendStorage::header(view, u);
        EXPECT_EQ(b->prev, prev) << "unit " << u;
        out.push_back({u, b->size, b->magic});
        prev = u;
        u += b->size + 1u;
    }
    s.release(file);
    return out;
}

// Sets TMPDIR for the scope of the object.
class ScopedTmpdir
{
public:
    explicit ScopedTmpdir(const std::string& dir)
    {
        // The value is copied at once, since setenv may invalidate the pointer from getenv. had_
        // tells an unset variable from an empty one, so that either can be restored.
        if (const char* old = std::getenv("TMPDIR"))
            old_ = old, had_ = true;
        setenv("TMPDIR", dir.c_str(), 1);
    }
    ~ScopedTmpdir()
    {
        if (had_)
            setenv("TMPDIR", old_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    std::string old_;
    bool had_ = false;
};

class ExtendStorageTest : public testing::Test
{
protected:
    // dir must be declared before folder, whose initializer uses it.
    TempDir dir;
    std::string folder = dir.path() + "/";
};

TEST_F(ExtendStorageTest, FirstBlockLayout)
{
    ExtendStorage s(folder.c_str());
    uint32_t h = s.store_add(100);
    EXPECT_EQ(file_of(h), 0u);
    EXPECT_EQ(unit_of(h), 2u);
    EXPECT_EQ(s.size_of(h), 100u);
    // 100 bytes round up to 7 units, so with its header the block covers units 2 to 9. The free
    // rest starts at 10 and has 65536 - 10 - 1 = 65525 data units.
    auto c = chain(s, 0);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], (std::array<uint32_t, 3>{0, 1, ExtendStorage::magic_used}));
    EXPECT_EQ(c[1], (std::array<uint32_t, 3>{2, 7, ExtendStorage::magic_used}));
    EXPECT_EQ(c[2], (std::array<uint32_t, 3>{10, 65525, ExtendStorage::magic_free}));
    ASSERT_EQ(s.free_index.size(), 1u);
    EXPECT_EQ(s.free_index[0].size, 65525);
    EXPECT_EQ(s.free_index[0].handle, ExtendStorage::handle_init(0, 10));

    uint32_t z = s.store_add(0);
    EXPECT_EQ(unit_of(z), 10u);
    EXPECT_EQ(chain(s, 0)[2][1], 0u) << "no data units";
    EXPECT_EQ(chain(s, 0)[3][0], 11u);
}

TEST_F(ExtendStorageTest, StoreFetchLockAndBadHandles)
{
    ExtendStorage s(folder.c_str());
    std::string text = "the quick brown fox jumps over the lazy dog";
    uint32_t h = s.store_add(static_cast<uint32_t>(text.size()));
    // The text has 43 bytes, and so has the block; the return value is the number of bytes stored,
    // not the 1000 asked for.
    EXPECT_EQ(s.write(h, text.data(), 1000), text.size()) << "cut at the length";
    char back[64] = {};
    EXPECT_EQ(s.read(back, h, 9), 9u);
    EXPECT_EQ(std::string(back), "the quick");
    uint32_t length = 0;
    char* p = static_cast<char*>(s.lock(h, &length));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(length, text.size());
    EXPECT_EQ(std::string(p, length), text);
    p[0] = 'T';
    s.unlock(h);
    s.read(back, h, 3);
    EXPECT_EQ(std::string(back, 3), "The");

    void* out = nullptr;
    uint32_t locked = s.store_add(32, &out);
    ASSERT_NE(out, nullptr);
    // store_add already returned this block locked, so this is a second lock on the same address,
    // and two unlocks follow.
    EXPECT_EQ(out, s.lock(locked));
    s.unlock(locked);
    s.unlock(locked);

    // store_remove sets the handle it is given to 0, so a copy is kept to try the stale value
    // below.
    uint32_t freed = h;
    s.store_remove(h);
    EXPECT_EQ(h, 0u);
    // Besides null and the freed block, these are units without a header (5 is the last data unit
    // of the freed block, 65535 lies in the free rest) and file 9, which does not exist.
    const uint32_t bad[] = {0,
                            freed,
                            ExtendStorage::handle_init(0, 0),
                            ExtendStorage::handle_init(0, 5),
                            ExtendStorage::handle_init(9, 2),
                            ExtendStorage::handle_init(0, 65535)};
    for (uint32_t b : bad) {
        SCOPED_TRACE(b);
        EXPECT_EQ(s.read(back, b, 10), 0u);
        EXPECT_EQ(s.write(b, back, 10), 0u);
        EXPECT_EQ(s.size_of(b), 0u);
        length = 7;
        EXPECT_EQ(s.lock(b, &length), nullptr);
        EXPECT_EQ(length, 0u);
        s.unlock(b);
        uint32_t copy = b;
        s.store_remove(copy);
    }
    // The bad handles changed nothing: one free block behind the locked one.
    auto c = chain(s, 0);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[1][2], ExtendStorage::magic_free) << "the freed block";
    EXPECT_EQ(c[2][0], unit_of(locked));
    EXPECT_EQ(c[3][2], ExtendStorage::magic_free);
}

TEST_F(ExtendStorageTest, FreeingNeighboursMergesThem)
{
    ExtendStorage s(folder.c_str());
    uint32_t a = s.store_add(64);  // units 2..6
    uint32_t b = s.store_add(64);  // 7..11
    uint32_t c = s.store_add(64);  // 12..16
    uint32_t d = s.store_add(160); // 17..27
    // Each 64-byte block takes 4 data units and a header. Freeing b and then a joins 5 + 5 units
    // under one header, which leaves a size of 9.
    s.store_remove(b);
    s.store_remove(a);
    auto ch = chain(s, 0);
    ASSERT_EQ(ch.size(), 5u);
    EXPECT_EQ(ch[1], (std::array<uint32_t, 3>{2, 9, ExtendStorage::magic_free}))
        << "both headers and data";
    // Freeing the one between joins it with both sides.
    s.store_remove(c);
    ch = chain(s, 0);
    ASSERT_EQ(ch.size(), 4u);
    EXPECT_EQ(ch[1][1], 14u);
    // d has free space on both sides. Units 2 to 65535 become one block of 65534 units, or 65533
    // without the header.
    s.store_remove(d);
    ch = chain(s, 0);
    ASSERT_EQ(ch.size(), 2u);
    EXPECT_EQ(ch[1], (std::array<uint32_t, 3>{2, 65533, ExtendStorage::magic_free}));
    ASSERT_EQ(s.free_index.size(), 1u);
    // Best fit reuses the freed space from its start.
    EXPECT_EQ(s.store_add(20), ExtendStorage::handle_init(0, 2));
}

TEST_F(ExtendStorageTest, ResizeGrowsInPlaceOrMoves)
{
    ExtendStorage s(folder.c_str());
    uint32_t a = s.store_add(10);
    std::vector<uint8_t> fill(10, 0x5A);
    s.write(a, fill.data(), 10);
    // The free rest lies behind: it grows in place.
    uint32_t same = a;
    EXPECT_EQ(s.store_resize(a, 100), same);
    std::vector<uint8_t> back(100, 1);
    EXPECT_EQ(s.read(back.data(), a, 100), 100u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(back[static_cast<size_t>(i)], i < 10 ? 0x5A : 0) << i;
    EXPECT_TRUE(ExtendStorage::check_chain(s.map(0), 0));
    s.release(0);

    uint32_t wall = s.store_add(16);
    void* p = s.lock(a);
    ASSERT_NE(p, nullptr);
    // The block moves although it is locked, and its old place is given up, so p must not be used
    // from here on.
    uint32_t moved = s.store_resize(a, 300);
    EXPECT_NE(moved, same) << "a block in use behind: it moves";
    EXPECT_EQ(a, moved);
    EXPECT_EQ(s.size_of(same), 0u) << "the old block is free";
    back.assign(300, 1);
    EXPECT_EQ(s.read(back.data(), a, 300), 300u);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(back[static_cast<size_t>(i)], i < 10 ? 0x5A : 0) << i;

    // Shrinking keeps the units; regrowing within them reads zeros.
    s.write(a, std::vector<uint8_t>(300, 9).data(), 300);
    // 300 bytes take 19 units, so 5 and then 40 bytes fit without a move. Byte 5 held a 9 before
    // the shrink and must read as 0 after the regrowth, or old contents would reappear.
    EXPECT_EQ(s.store_resize(a, 5), moved);
    EXPECT_EQ(s.size_of(a), 5u);
    EXPECT_EQ(s.store_resize(a, 40), moved);
    back.assign(40, 1);
    s.read(back.data(), a, 40);
    EXPECT_EQ(back[4], 9);
    EXPECT_EQ(back[5], 0);
    EXPECT_EQ(back[39], 0);

    // Size 0 frees the block and clears the handle; a handle of 0, as in fresh below, makes a new
    // block.
    EXPECT_EQ(s.store_resize(a, 0), 0u);
    EXPECT_EQ(a, 0u);
    uint32_t fresh = 0;
    EXPECT_NE(s.store_resize(fresh, 8), 0u);
    EXPECT_EQ(s.size_of(fresh), 8u);
    EXPECT_EQ(s.size_of(wall), 16u);
}

TEST_F(ExtendStorageTest, ManyBlocksKeepTheirBytes)
{
    ExtendStorage s(folder.c_str());
    // The expected bytes by handle, updated with each step, so that a handle given out twice or a
    // block overwritten by another shows up.
    std::map<uint32_t, std::vector<uint8_t>> held;
    uint32_t seed = 7;
    auto next = [&] {
        // The fixed seed repeats the same steps in each run. The upper bits are used because the
        // low bits of such a generator repeat after a short period.
        seed = seed * 22695477u + 1u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int step = 0; step < 3000; ++step) {
        uint32_t r = next();
        if (!held.empty() && r % 5 == 0) {
            auto it = held.begin();
            std::advance(it, static_cast<long>(next() % held.size()));
            uint32_t h = it->first;
            held.erase(it);
            s.store_remove(h);
        } else if (!held.empty() && r % 5 == 1) {
            auto it = held.begin();
            std::advance(it, static_cast<long>(next() % held.size()));
            uint32_t h = it->first;
            std::vector<uint8_t> bytes = it->second;
            // The old entry goes first, because a move changes the handle. The new length is at
            // least 1, since a resize to 0 would free the block.
            held.erase(it);
            uint32_t n = 1 + next() % 20000;
            bytes.resize(n, 0);
            s.store_resize(h, n);
            ASSERT_NE(h, 0u);
            ASSERT_EQ(held.count(h), 0u);
            held[h] = bytes;
        } else {
            uint32_t n = next() % 30000;
            std::vector<uint8_t> bytes(n);
            for (auto& b : bytes)
                b = static_cast<uint8_t>(next());
            uint32_t h = s.store_add(n);
            ASSERT_EQ(held.count(h), 0u) << "handle given twice";
            ASSERT_EQ(s.write(h, bytes.data(), n), n);
            held[h] = bytes;
        }
    }
    EXPECT_GT(s.files.size(), 4u);
    int mapped = 0;
    for (const auto& f : s.files)
        mapped += f.view != nullptr;
    EXPECT_LE(mapped, ExtendStorage::max_idle_views);
    for (auto& [h, bytes] : held) {
        // Asks for one byte more than the block has, so the returned count must stop at the
        // block's length. The extra byte is dropped before the comparison.
        std::vector<uint8_t> back(bytes.size() + 1, 0);
        ASSERT_EQ(s.read(back.data(), h, static_cast<uint32_t>(back.size())), bytes.size());
        back.pop_back();
        ASSERT_EQ(back, bytes);
    }
    for (auto& [h, bytes] : held) {
        uint32_t copy = h;
        s.store_remove(copy);
    }
    // Everything joined again: one free block per file.
    for (size_t f = 0; f < s.files.size(); ++f) {
        auto c = chain(s, static_cast<int32_t>(f));
        ASSERT_EQ(c.size(), f == 0 ? 2u : 1u) << "file " << f;
        EXPECT_EQ(c.back()[2], ExtendStorage::magic_free);
    }
    // Two entries stand for more than four free blocks, so equal sizes share one. File 0 leaves
    // 65536 - 2 - 1 = 65533 units and the others 65536 - 1 = 65535.
    ASSERT_EQ(s.free_index.size(), 2u);
    EXPECT_EQ(s.free_index[0].size, 65533);
    EXPECT_EQ(s.free_index[1].size, 65535);
}

TEST_F(ExtendStorageTest, FilesArePrivateAndDeleted)
{
    std::string path;
    {
        ExtendStorage s(folder.c_str());
        s.store_add(1);
        path = s.file_name(0);
        EXPECT_EQ(path, folder + "exst0000.tmp");
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, static_cast<off_t>(ExtendStorage::file_bytes));
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "deleted with the storage";
}

TEST_F(ExtendStorageTest, DefaultFolderIsPrivateBelowTmpdir)
{
    // Set before the storage is built, which picks its folder from it, and restored only after the
    // storage is gone.
    ScopedTmpdir tmp(dir.path());
    std::string made;
    {
        ExtendStorage s;
        uint32_t h = s.store_add(50);
        EXPECT_EQ(s.write(h, "abc", 3), 3u);
        std::string name = s.file_name(0);
        made = std::filesystem::path(name).parent_path().string();
        EXPECT_EQ(std::filesystem::path(made).parent_path(), std::filesystem::path(dir.path()));
        EXPECT_EQ(std::filesystem::path(made).filename().string().rfind("tavrin-exst-", 0), 0u);
        struct stat st;
        ASSERT_EQ(::stat(made.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    EXPECT_FALSE(std::filesystem::exists(made)) << "folder removed with the files";
}

TEST_F(ExtendStorageTest, FatalCases)
{
    // 1048560 bytes are 65535 units and need a whole file with their header. File 0 has its first
    // two units taken, so this cannot be the first store.
    EXPECT_EXIT(
        {
            ExtendStorage s(folder.c_str());
            s.store_add(1048560);
        },
        testing::ExitedWithCode(254), "ExtendStorage::store_add too large");
    // An existing file of that name is never taken over.
    dir.write("exst0000.tmp", "someone else's");
    EXPECT_EXIT(
        {
            ExtendStorage s(folder.c_str());
            s.store_add(1);
        },
        testing::ExitedWithCode(254), "ExtendStorage::store_add cannot CreateFile .*exst0000.tmp");
}

TEST_F(ExtendStorageTest, LargestBlockFitsALaterFile)
{
    ExtendStorage s(folder.c_str());
    // Makes file 0, so the large block can go to file 1, where no units are taken at the start.
    // Its handle is 1, still distinct from the null handle.
    s.store_add(16);
    uint32_t h = s.store_add(1048560);
    EXPECT_EQ(file_of(h), 1u);
    EXPECT_EQ(unit_of(h), 0u);
    auto c = chain(s, 1);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0][1], 65535u);
}

} // namespace
