/*
 * Builds small tables from source files in a test folder, saves each as a binary cache and checks
 * what a fresh table object reads back from that cache. TableCacheTest supplies the sources and
 * the build sequence, and BadCacheTest damages one good cache in many ways to check that the
 * reader refuses it. Loading runs either directly through load_bin or through the levels of
 * ObjectRes, a static registry shared by the table objects. The cache must therefore be written
 * first, and a table must be registered at a level before load_level can read it.
 */
#include "TestTables.h"

#include "ilib/ArchiveBytes.h"

#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using test_tables::index_order;
using test_tables::Row;
using test_tables::three_rows;

// Archive member names are upper case, as the archive tool writes them.
std::string upper(std::string s)
{
    // toupper is undefined for negative values, so a char goes through unsigned char first.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Fixture for the cache tests: one set of rows written out in each source format, so that the same
// expectations fit the different kinds of table.
class TableCacheTest : public test_tables::InstallFolderTest
{
protected:
    // Writes the same rows as a set file, a text archive, an SQL dump and a bitmap archive. The
    // standard set is opened last, once its file is there.
    void write_sources(const std::vector<Row>& rows)
    {
        dir.write("RESOURCE/STD.SET", test_tables::standard_set(rows));
        dir.write("DATA/testtext.res", test_tables::text_archive(rows));
        dir.write("RESOURCE/sql.res",
                  archive_bytes::reslx({{"TESTSQL", test_tables::sql_dump(rows)}}));
        archive_bytes::Entries members;
        for (const Row& r : rows)
            members.push_back({upper(r.name) + ".BMP", r.code + "????"});
        // Comes after the bitmaps, so leaving it out does not shift them: record n still has
        // member n.
        members.push_back({"README.TXT", "not a bitmap"});
        dir.write("DATA/testbitmap.res", archive_bytes::reslx(members));
        test_tables::open_standard_set();
    }

    // The build path: sources, links, sorted indexes, cache.
    static bool build(ObjectRes& table)
    {
        // The order matters: indexes are made from rows that are already read and linked, then
        // sorted, and only then saved.
        table.build_from_source();
        table.for_each_link1();
        table.for_each_link2();
        table.rebuild_indexes();
        table.sort_name_index();
        table.sort_extra_indexes();
        // save_bin refuses a table without rows, which has no index arrays, so a count of 0 takes
        // the empty form.
        return table.count ? table.save_bin() : table.save_bin_empty();
    }
};

// The rows as the game reads them back: name, value and code of each record.
void expect_rows(const ObjectRes& table, const std::vector<Row>& rows, bool upper_case = false)
{
    // A fatal check, because the loop below uses the table's count to index rows. Records count
    // from 1 and rows from 0, so record 1 is compared with rows[0].
    ASSERT_EQ(table.count, static_cast<int32_t>(rows.size()));
    for (int32_t n = 1; n <= table.count; n++) {
        SCOPED_TRACE(n);
        const auto* r = reinterpret_cast<const TestRow*>(table.record(n));
        std::string name = rows[n - 1].name, code = rows[n - 1].code;
        if (upper_case)
            for (std::string* s : {&name, &code})
                for (char& c : *s)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The unary plus passes a promoted copy of the value, so the macro binds no reference to
        // the record's field.
        EXPECT_EQ(+r->head.number, n);
        EXPECT_EQ(std::string(r->head.name), name);
        EXPECT_EQ(+r->value, rows[n - 1].value);
        EXPECT_EQ(std::string(r->code), code);
    }
}

// Building and reading use separate objects, so nothing left in the builders' memory can make the
// reading half pass.
TEST_F(TableCacheTest, EachKindRoundTripsThroughItsCache)
{
    write_sources(three_rows);
    TestSetRes set_built;
    TestTextRes text_built;
    TestSqlRes sql_built;
    for (ObjectRes* t : {static_cast<ObjectRes*>(&set_built), static_cast<ObjectRes*>(&text_built),
                         static_cast<ObjectRes*>(&sql_built)})
        ASSERT_TRUE(build(*t));
    EXPECT_EQ(std::string(set_built.cache_path()), "RESOURCE\\testset.bin");
    EXPECT_EQ(std::string(text_built.cache_path()), "DATA\\testtext.bin");
    EXPECT_EQ(std::string(sql_built.cache_path()), "RESOURCE\\testsql.bin");

    // The game's side: other objects, read only from the caches.
    TestSetRes set;
    TestTextRes text;
    TestSqlRes sql;
    for (ObjectRes* t : {static_cast<ObjectRes*>(&set), static_cast<ObjectRes*>(&text),
                         static_cast<ObjectRes*>(&sql)})
        ObjectRes::register_table(t, 2);
    // Empties the set source after the caches are saved; a reader that went back to it would not
    // find the three rows.
    dir.write("RESOURCE/STD.SET", ""); // sources are not read again
    ObjectRes::load_level(2);

    for (ObjectRes* t : {static_cast<ObjectRes*>(&set), static_cast<ObjectRes*>(&text),
                         static_cast<ObjectRes*>(&sql)}) {
        SCOPED_TRACE(t->cache_path());
        expect_rows(*t, three_rows, t == &sql); // the dump is read upper-cased
        EXPECT_EQ(t->loaded, 1);
        EXPECT_EQ(t->cache_loaded, 1);
        // The searches ignore case: "chair" also finds the row that the SQL table holds in upper
        // case.
        EXPECT_EQ(t->find("chair"), 1);
        EXPECT_EQ(t->find("Bench"), 3);
        // An index lists record numbers in key order. By name, apple is record 2, bench 3 and
        // chair 1, which gives 2, 3, 1.
        EXPECT_EQ(index_order(*t, 1), (std::vector<uint16_t>{2, 3, 1}));
        EXPECT_EQ(index_order(*t, 2), (std::vector<uint16_t>{2, 3, 1}));
        EXPECT_EQ(index_order(*t, 3), (std::vector<uint16_t>{3, 1, 2}));
        const int32_t twenty = 20;
        // Index 2 is searched by value: the key 20 belongs to record 3, the middle entry of that
        // index.
        EXPECT_EQ(t->find_in_index(&twenty, 2), 3);
    }
}

TEST_F(TableCacheTest, AnArchiveTableKeepsItsMembersOfOneExtensionAndItsArchivePath)
{
    write_sources(three_rows);
    TestArchiveRes built;
    ASSERT_TRUE(build(built));
    ASSERT_EQ(built.count, 3); // README.TXT is no record

    TestArchiveRes table;
    ObjectRes::register_table(&table, 2);
    ObjectRes::load_level(2);
    ASSERT_EQ(table.count, 3);
    EXPECT_STREQ(table.archive_path, "DATA\\testbitmap.res");
    for (int32_t n = 1; n <= 3; n++) {
        SCOPED_TRACE(n);
        const TestArchiveRow& r = *table.row(n);
        // The name keeps the archive's folder and the member's extension.
        EXPECT_EQ(std::string(r.head.head.name), "DATA\\" + upper(three_rows[n - 1].name) + ".BMP");
        EXPECT_EQ(+r.head.member, n);
        // Copied to a local so that its four bytes can be compared as characters in memory order:
        // the two of the code and the first two question marks.
        const int32_t first = r.first_bytes;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&first), 4),
                  three_rows[n - 1].code + "??");
        EXPECT_STREQ(table.record_archive_path(table.record(n)), "DATA\\testbitmap.res");
    }
    EXPECT_EQ(table.find("data\\apple.bmp"), 2);
}

TEST_F(TableCacheTest, ATableWithoutRowsIsCachedInTheEmptyFormTheReaderAccepts)
{
    write_sources({});
    TestSetRes built;
    built.build_from_source();
    built.rebuild_indexes();
    // Unlike build, this calls save_bin although the count is 0, to show that a refusal leaves no
    // file behind.
    EXPECT_FALSE(built.save_bin()); // no index arrays: the writer refuses
    EXPECT_FALSE(Misc::file_exists("RESOURCE\\testset.bin"));
    ASSERT_TRUE(built.save_bin_empty());
    // N = 0, K = 3 and three empty index blocks.
    EXPECT_EQ(contents(dir / "RESOURCE/testset.bin"), bytes({0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));

    TestSetRes table;
    ObjectRes::register_table(&table, 2);
    ObjectRes::load_level(2);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.loaded, 1);
    EXPECT_EQ(table.find("chair"), 0);
}

TEST_F(TableCacheTest, MissingTextAndArchiveSourcesBuildNoRecords)
{
    // No sources are written in this test, so the folder that takes the cache files has to be made
    // by hand.
    std::filesystem::create_directories(dir / "DATA");
    TestTextRes text;
    TestArchiveRes archive;
    for (ObjectRes* t : {static_cast<ObjectRes*>(&text), static_cast<ObjectRes*>(&archive)}) {
        t->build_from_source();
        EXPECT_EQ(t->count, 0);
        EXPECT_TRUE(t->save_bin_empty());
    }
}

TEST_F(TableCacheTest, TheTablesOwnIndexCountRulesOverTheStoredOne)
{
    write_sources(three_rows);
    TestSetRes built;
    ASSERT_TRUE(build(built));
    std::string cache = contents(dir / "RESOURCE/testset.bin");
    // This is the low byte of K. A reader that trusted K = 1 would take the second index block for
    // the first record and find a length of 6 instead of the record's 48.
    cache[2] = 1; // K says one index; the three blocks are still there
    dir.write("RESOURCE/testset.bin", cache);

    TestSetRes table;
    ASSERT_TRUE(table.load_bin());
    EXPECT_EQ(table.index_count, 3);
    EXPECT_EQ(index_order(table, 3), (std::vector<uint16_t>{3, 1, 2}));
}

// Bad caches. The good one: N = 3, K = 3, three index blocks of 6 bytes,
// then three record blocks of 2 + 48 bytes.
class BadCacheTest : public TableCacheTest
{
protected:
    // The two counts take 4 bytes and each index block 2 + 3 * 2 = 8, so the first record block
    // starts at byte 28.
    static constexpr size_t records_at = 4 + 3 * 8;
    static constexpr size_t record_block = 2 + sizeof(TestRow);

    std::string good;

    void SetUp() override
    {
        TableCacheTest::SetUp();
        write_sources(three_rows);
        TestSetRes built;
        ASSERT_TRUE(build(built));
        good = contents(dir / "RESOURCE/testset.bin");
        ASSERT_EQ(good.size(), records_at + 3 * record_block);
    }

    // Returns a copy with the 16-bit number at that offset replaced, low byte first; the caller's
    // string stays as it was. For example, 16384 is stored as the bytes 0x00, 0x40.
    static std::string with16(std::string s, size_t at, int v)
    {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
        return s;
    }

    struct Bad
    {
        const char* what;
        std::string bytes;
    };
    // Each case changes the good cache in one place. Offset 0 is N, 4 the length of the first
    // index block, 6 its first entry and 6 + 8 = 14 the first entry of the second index. The count
    // 16384 is the smallest whose index block, at 2 bytes an entry, needs 32768 bytes, one more
    // than a signed 16-bit length can hold.
    std::vector<Bad> bad_caches() const
    {
        std::string unterminated = good;
        // Skips the block's length and the record's number, 2 bytes each, then overwrites the name
        // together with its terminating zero.
        std::memset(unterminated.data() + records_at + 2 + 2, 'N', 33); // record 1's name
        return {
            {"empty file", ""},
            {"cut inside the counts", good.substr(0, 3)},
            {"cut inside an index block", good.substr(0, 10)},
            {"cut inside a record's length", good.substr(0, records_at + 1)},
            {"cut inside a record", good.substr(0, records_at + 20)},
            {"last byte missing", good.substr(0, good.size() - 1)},
            {"record block one byte short", with16(good, records_at, sizeof(TestRow) - 1)},
            {"record block one byte long", with16(good, records_at, sizeof(TestRow) + 1)},
            {"record block of length 0", with16(good, records_at, 0)},
            {"negative count", with16(good, 0, 0xFFFF)},
            {"count beyond what an index block holds", with16(good, 0, 16384)},
            {"count beyond the records stored", with16(good, 0, 4)},
            {"index block of another length", with16(good, 4, 4)},
            {"index entry 0", with16(good, 6, 0)},
            {"index entry N + 1", with16(good, 6 + 8, 4)},
            {"record number not its place", with16(good, records_at + 2, 2)},
            {"name without its end", unterminated},
        };
    }
};

// A refused load must leave no partial state, even when the damage lies in the records, after
// counts and indexes that are good.
TEST_F(BadCacheTest, EachKindOfBadCacheIsRefusedAndLeavesTheTableEmpty)
{
    for (const Bad& c : bad_caches()) {
        SCOPED_TRACE(c.what);
        dir.write("RESOURCE/testset.bin", c.bytes);
        TestSetRes table;
        EXPECT_FALSE(table.load_bin());
        EXPECT_EQ(table.count, 0);
        EXPECT_EQ(table.records, nullptr);
        EXPECT_EQ(table.index_count, 0);
        EXPECT_EQ(table.cache_loaded, 0);
        EXPECT_EQ(table.find("chair"), 0);
    }
    // The unchanged bytes load again, which shows that the refusals above come from the damage and
    // not from the setup.
    dir.write("RESOURCE/testset.bin", good);
    TestSetRes table;
    EXPECT_TRUE(table.load_bin());
    EXPECT_EQ(table.find("chair"), 1);
}

using BadCacheDeathTest = BadCacheTest;

// The alias reuses the fixture under a suite name ending in DeathTest, which GoogleTest runs ahead
// of the other suites.
TEST_F(BadCacheDeathTest, LoadingALevelWithABadOrMissingCacheEndsTheProgramNamingTheFile)
{
    std::vector<Bad> cases = bad_caches();
    // SetUp has already built a cache, so this case is recognised by its name and deletes the
    // file; the empty bytes alone would repeat the "empty file" case.
    cases.push_back({"no cache", {}});
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "no cache")
            std::remove((dir / "RESOURCE/testset.bin").c_str());
        else
            dir.write("RESOURCE/testset.bin", c.bytes);
        // The block runs in a child process, so the registration and the static table do not carry
        // over to the next case. In the pattern, the dot after RESOURCE matches whichever path
        // separator is printed.
        EXPECT_EXIT(
            {
                static TestSetRes table;
                ObjectRes::register_table(&table, 2);
                ObjectRes::load_level(2);
            },
            testing::ExitedWithCode(254), "Error reading the table file RESOURCE.testset\\.bin");
    }
}

// Level order: a parent's open registers its sub-table, which is opened,
// read and after-loaded in the same load, after every table before it.
std::vector<std::string> events;

// Sub-table that logs its opening and each row's after-load call. It reads the testset cache,
// which the test builds beforehand with a plain TestSetRes.
class LoggedSub : public TestSetRes
{
public:
    void open() override { events.push_back("open sub"); }
    void after_load_row(TestRow& r) override
    {
        events.push_back(std::string("after sub ") + r.head.name);
    }
    const char* table_name() override { return "testset"; }
};

// Parent that creates its sub-table while it is itself being opened, so the level grows during the
// load.
class LoggedParent : public TestTextRes
{
public:
    LoggedSub* sub = nullptr;
    void open() override
    {
        events.push_back("open parent");
        open_sub(sub);
    }
    void unload() override
    {
        // Drops the sub-table before the parent's own rows go; afterwards the pointer is null
        // again.
        drop_sub(sub);
        TestTextRes::unload();
    }
    void after_load_row(TestRow& r) override
    {
        events.push_back(std::string("after parent ") + r.head.name);
    }
};

class LoggedPlain : public TestSqlRes
{
public:
    void open() override { events.push_back("open plain"); }
    void after_load_row(TestRow& r) override
    {
        events.push_back(std::string("after plain ") + r.head.name);
    }
};

// The loading runs in passes: the opens come first, then the after-load calls, both in level
// order. The sub-table joins at the end of the level, behind plain, although its parent stands
// first.
TEST_F(TableCacheTest, ASubTableLoadsInItsParentsLevelAfterTheTablesBeforeIt)
{
    write_sources({{"one", 1, "a"}});
    for (ObjectRes* t :
         {static_cast<ObjectRes*>(new TestSetRes), static_cast<ObjectRes*>(new TestTextRes),
          static_cast<ObjectRes*>(new TestSqlRes)}) {
        ASSERT_TRUE(build(*t));
        // The builders are needed only for the cache files they leave; the logged tables below
        // read those.
        delete t;
    }
    events.clear();
    LoggedParent parent;
    LoggedPlain plain;
    ObjectRes::register_table(&parent, 2);
    ObjectRes::register_table(&plain, 2);
    ObjectRes::load_level(2);
    // The plain table reports ONE because the SQL dump is read in upper case.
    EXPECT_EQ(events,
              (std::vector<std::string>{"open parent", "open plain", "open sub", "after parent one",
                                        "after plain ONE", "after sub one"}));
    ASSERT_EQ(ObjectRes::level_count(2), 3);
    EXPECT_EQ(ObjectRes::level_get(3, 2), parent.sub);
    EXPECT_EQ(parent.sub->loaded, 1);

    ObjectRes::unload_level(2);
    EXPECT_EQ(ObjectRes::level_count(2), 0);
    EXPECT_EQ(parent.sub, nullptr);
    EXPECT_EQ(parent.loaded, 0);
    EXPECT_EQ(plain.count, 0);
    ObjectRes::unload_level(2); // the second time finds the level empty
    EXPECT_EQ(ObjectRes::level_count(2), 0);
}

// A level keeps duplicates and counts positions from 1, so positions 0 and count + 1 give null.
TEST_F(TableCacheTest, RegistryLevelsListTablesInOrder)
{
    TestSetRes a, b;
    ObjectRes::load_level(0); // no tables: nothing happens
    ObjectRes::unload_level(0);
    ObjectRes::register_table(&a, 1);
    ObjectRes::register_table(&b, 1);
    ObjectRes::register_table(&a, 1);
    EXPECT_EQ(ObjectRes::level_count(1), 3);
    EXPECT_EQ(ObjectRes::level_get(0, 1), nullptr);
    EXPECT_EQ(ObjectRes::level_get(4, 1), nullptr);
    // The list a, b, a becomes a, b. Removing the first occurrence instead would leave b, a, which
    // the next two checks would catch.
    ObjectRes::level_remove(&a, 1); // the last occurrence
    EXPECT_EQ(ObjectRes::level_get(1, 1), &a);
    EXPECT_EQ(ObjectRes::level_get(2, 1), &b);
    EXPECT_EQ(ObjectRes::level_count(1), 2);
    EXPECT_EQ(ObjectRes::level_count(3), 0);
    // An unknown level is ignored, and its count stays 0.
    ObjectRes::register_table(&a, 3); // no such level
    EXPECT_EQ(ObjectRes::level_count(3), 0);
}

} // namespace
