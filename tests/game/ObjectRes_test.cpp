/*
 * Exercises the in-memory side of a record table: appending, name lookup, sorted indexes,
 * unloading and the pool of allocations tied to it. Records are appended directly instead of being
 * parsed from an archive, so these tests need no install folder. Record and index numbers start at
 * 1, and 0 stands for not found or refused. Extra indexes must be built and sorted after the rows
 * are in, which the fill helper does in that order.
 */
#include "TestTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using test_tables::index_order;
using test_tables::Row;
using test_tables::three_rows;

// A table of the rows appended in memory, the way a parsed append leaves
// them, with its indexes built and sorted.
void fill(ObjectRes& table, const std::vector<Row>& rows, bool index = true)
{
    for (const Row& r : rows) {
        // The pointer is used up before the next append, because growing the table may move its
        // records.
        auto* row = reinterpret_cast<TestRow*>(table.append(nullptr, 0, 0));
        std::snprintf(row->head.name, sizeof row->head.name, "%s", r.name.c_str());
        row->value = r.value;
        std::snprintf(row->code, sizeof row->code, "%s", r.code.c_str());
    }
    // Left out, the table has records but no name index, and find has to scan them. When it is
    // wanted, the index arrays are rebuilt first, and then the name index and the extra ones are
    // sorted.
    if (index) {
        table.rebuild_indexes();
        table.sort_name_index();
        table.sort_extra_indexes();
    }
}

TEST(ObjectResTest, AnEmptyTableFindsNothingAndHasNoIndexArrays)
{
    TestSetRes table;
    // With no records the three indexes are still registered, but none gets an array of numbers.
    table.build_indexes(0);
    EXPECT_EQ(table.find("chair"), 0);
    EXPECT_EQ(table.find_record("chair"), nullptr);
    EXPECT_EQ(table.index_count, 3);
    for (const auto& x : table.indexes)
        EXPECT_EQ(x.numbers, nullptr);
}

TEST(ObjectResTest, NamesAreFoundWithoutRegardToCaseWithAndWithoutTheIndex)
{
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "through the name index" : "by scanning the records");
        TestSetRes table;
        fill(table, three_rows, indexed);
        EXPECT_EQ(table.find("chair"), 1);
        EXPECT_EQ(table.find("CHAIR"), 1);
        EXPECT_EQ(table.find("Apple"), 2);
        EXPECT_EQ(table.find("bench"), 3);
        // The whole name must match: a trailing blank counts as a character, and the first letters
        // alone are not enough. A null name gives 0.
        EXPECT_EQ(table.find("bench "), 0);
        EXPECT_EQ(table.find("tabl"), 0);
        EXPECT_EQ(table.find(nullptr), 0);
        EXPECT_EQ(table.find_record("APPLE"), table.record(2));
    }
}

TEST(ObjectResTest, EachIndexSortsTheRecordsByItsOwnKey)
{
    TestSetRes table;
    fill(table, three_rows);
    // The entries are record numbers in key order, so 2, 3, 1 means that the second record sorts
    // first.
    EXPECT_EQ(index_order(table, 1), (std::vector<uint16_t>{2, 3, 1})); // apple, BENCH, Chair
    EXPECT_EQ(index_order(table, 2), (std::vector<uint16_t>{2, 3, 1})); // 10, 20, 30
    EXPECT_EQ(index_order(table, 3), (std::vector<uint16_t>{3, 1, 2})); // aa, bb, cc

    const struct
    {
        int32_t value;
        int32_t expected;
    } by_value[] = {{10, 2}, {20, 3}, {30, 1}, {15, 0}};
    for (const auto& c : by_value) {
        SCOPED_TRACE(c.value);
        // The key's type depends on the index: index 2 takes a pointer to a 32-bit value, index 3
        // a string. The value 15 falls between 10 and 20 and must give 0, not a neighbour.
        EXPECT_EQ(table.find_in_index(&c.value, 2), c.expected);
    }
    EXPECT_EQ(table.find_in_index("aa", 3), 3);
    EXPECT_EQ(table.find_in_index("zz", 3), 0);
    // Index 1 and numbers past the table's indexes are never searched this way.
    EXPECT_EQ(table.find_in_index("Chair", 1), 0);
    EXPECT_EQ(table.find_in_index("aa", 4), 0);
    EXPECT_EQ(table.find_in_index("aa", 0), 0);
}

TEST(ObjectResTest, AFifthIndexIsRefused)
{
    TestSetRes table;
    table.build_indexes(0); // name, value, code
    // Three indexes exist already, so this one becomes number 4 and fills the last place. The next
    // call returns 0 and leaves the count at 4.
    EXPECT_EQ(table.add_index(test_tables::code_compare, test_tables::code_find), 4);
    EXPECT_EQ(table.add_index(test_tables::code_compare, test_tables::code_find), 0);
    EXPECT_EQ(table.index_count, 4);
}

TEST(ObjectResTest, AppendGrowsByTheGrowStepAndClearsTheNewRecord)
{
    TestSetRes table;
    table.reserve(2);
    std::memset(table.records, 0xEE, 2 * sizeof(TestRow));
    table.append(nullptr, 0, 0);
    table.append(nullptr, 0, 0);
    EXPECT_EQ(table.capacity, 2);
    // Two records fit the reserved space. The third raises the capacity from 2 to 6, a step of 4,
    // and must come back numbered, with value and name empty.
    auto* third = reinterpret_cast<TestRow*>(table.append(nullptr, 0, 0));
    EXPECT_EQ(table.capacity, 6);
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(+third->head.number, 3);
    EXPECT_EQ(+third->value, 0);
    EXPECT_EQ(third->head.name[0], 0);
}

TEST(ObjectResTest, AThirtyTwoCharacterNameFitsTheHeader)
{
    TestSetRes table;
    const std::string name(32, 'N');
    fill(table, {{name, 1, "x"}});
    EXPECT_EQ(std::string(table.record_name(1)), name);
    EXPECT_EQ(table.find(name.c_str()), 1);
}

TEST(ObjectResTest, UnloadFreesRecordsIndexesAndPoolOnlyOnceLoaded)
{
    TestSetRes table;
    fill(table, three_rows);
    void* where = nullptr;
    // Puts one pointer into the table's pool, so that the release of the pool can be seen next to
    // that of the records.
    table.alloc_block(&where, 10);

    table.unload(); // not loaded: nothing happens
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(table.pool.size(), 1);

    // The rows were appended by hand, which does not mark the table as loaded. unload acts only
    // when this is set, and clears it again.
    table.loaded = 1;
    table.unload();
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.records, nullptr);
    EXPECT_EQ(table.index_count, 0);
    EXPECT_EQ(table.pool.size(), 0);
    EXPECT_EQ(table.loaded, 0);
}

TEST(BlockPoolTest, KeepsEveryAllocationAcrossBlocksAndResizesTheOneItHolds)
{
    BlockPool pool;
    // Two more than one block holds, which forces a second block.
    std::vector<void*> slots(BlockPool::pointers_per_block + 2, nullptr);
    for (void*& s : slots)
        pool.alloc(&s, 8);
    EXPECT_EQ(pool.size(), BlockPool::pointers_per_block + 2);
    EXPECT_NE(pool.head, pool.first); // a second block took the head

    // The resized pointer replaces the old one in the pool: no second entry.
    void* first = slots[0];
    // Seven letters and the terminating zero fill the 8 bytes exactly. The text must survive the
    // resize, and it is read through the slot because the block may have moved.
    std::memcpy(first, "abcdefg", 8);
    pool.alloc_or_resize(&slots[0], 4000);
    EXPECT_EQ(pool.size(), BlockPool::pointers_per_block + 2);
    EXPECT_STREQ(static_cast<char*>(slots[0]), "abcdefg");

    void* fresh = nullptr;
    // A null pointer has nothing to resize, so it is allocated and adds one entry to the pool.
    pool.alloc_or_resize(&fresh, 4);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(pool.size(), BlockPool::pointers_per_block + 3);

    pool.free_all();
    EXPECT_EQ(pool.size(), 0);
    EXPECT_EQ(pool.head, nullptr);
}

TEST(ObjectResTest, NameStoresKeepCopies)
{
    char text[] = "MODERN";
    const char* kept = ObjectRes::intern_name2(text);
    const char* transient = ObjectRes::intern_name(text);
    // Changing the source afterwards shows that both stores hold copies. The two results also
    // differ from each other, so the stores do not share their text.
    text[0] = 'X';
    EXPECT_STREQ(kept, "MODERN");
    EXPECT_STREQ(transient, "MODERN");
    EXPECT_NE(kept, transient);
}

} // namespace
