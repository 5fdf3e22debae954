// Small tables of each kind for the table tests, and writers of their
// sources and of the standard set, so each test builds its fixture itself.
#pragma once

#include "tables/RecordTable.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "ilib/Gameset.h"
#include "ilib/Misc.h"

#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#pragma pack(push, 1)
// Gives table tests their rows, tables, sources and fixtures. The writers turn one list of Row
// values into a standard set, a text archive or an SQL dump, and the matching parse_row reads the
// fields back in the same order, so a change of format has to be made on both sides. Sorting and
// searching reach the rows through the shared ObjectRes::current_table. The fixtures enter a
// temporary folder before the registry is created, and on teardown they drop the registry and free
// gameset, so no state passes on to the next test.
struct TestRow
{
    RecordHeader head;
    int32_t value; // 35
    // Eight characters and the closing zero that code_compare and code_find rely on.
    char code[9];  // 39
};
// 35 bytes of header, 4 of value and 9 of code make 48 only while packed; default alignment would
// move value to offset 36.
static_assert(sizeof(TestRow) == 48);

struct TestArchiveRow
{
    ArchiveRecordHeader head;
    int32_t first_bytes; // 43: the member's first four bytes
};
#pragma pack(pop)

namespace test_tables {

// Extra index 2: by value.
inline int value_compare(const void* a, const void* b)
{
    // The callback gets pointers to record numbers, not rows, so current_table must be the table
    // being sorted and must hold TestRow records.
    const auto* t = ObjectRes::current_table;
    const auto* ra = reinterpret_cast<const TestRow*>(t->record(*static_cast<const uint16_t*>(a)));
    const auto* rb = reinterpret_cast<const TestRow*>(t->record(*static_cast<const uint16_t*>(b)));
    // Yields -1, 0 or 1: for 10 against 30 it is 0 - 1. Subtracting the values themselves could
    // overflow.
    return (ra->value > rb->value) - (ra->value < rb->value);
}
// The key comes first and is a plain int32_t; only the second argument is a record number. The
// sign must agree with value_compare, or a search would turn the wrong way.
inline int value_find(const void* key, const void* number)
{
    const auto* r = reinterpret_cast<const TestRow*>(
        ObjectRes::current_table->record(*static_cast<const uint16_t*>(number)));
    const int32_t k = *static_cast<const int32_t*>(key);
    return (k > r->value) - (k < r->value);
}
// Extra index 3: by code.
inline int code_compare(const void* a, const void* b)
{
    const auto* t = ObjectRes::current_table;
    const auto* ra = reinterpret_cast<const TestRow*>(t->record(*static_cast<const uint16_t*>(a)));
    const auto* rb = reinterpret_cast<const TestRow*>(t->record(*static_cast<const uint16_t*>(b)));
    // Byte order, so case counts here: "B" sorts before "a".
    return std::strcmp(ra->code, rb->code);
}
// Here the key is the text itself, not a pointer to a record number.
inline int code_find(const void* key, const void* number)
{
    const auto* r = reinterpret_cast<const TestRow*>(
        ObjectRes::current_table->record(*static_cast<const uint16_t*>(number)));
    return std::strcmp(static_cast<const char*>(key), r->code);
}

template <class Base> class Indexed : public Base
{
public:
    int add_indexes() override
    {
        // The order of these calls fixes the index numbers, value 2 and code 3; swapping them
        // would make searches by number use the wrong key type.
        this->add_index(value_compare, value_find);
        this->add_index(code_compare, code_find);
        return 1;
    }
};

} // namespace test_tables

// Rows: name (32), value (6), code (8).
class TestSetRes : public test_tables::Indexed<RecordTable<TestRow, ObjectResSet>>
{
public:
    const char* table_name() override { return "testset"; }
    void parse_row(const char* row, TestRow& r) override
    {
        // The fields have no separators and are found by offset alone: name at 0 to 31, value at
        // 32 to 37, code at 38 to 45, the widths standard_set writes.
        Misc::field_copy(r.head.name, row, 32);
        r.value = misc.field_to_int(row + 32, 6);
        Misc::field_copy(r.code, row + 38, 8);
    }
};

// Members: "Code <name> Value <n> Tag <code>".
class TestTextRes : public test_tables::Indexed<RecordTable<TestRow, ObjectResText>>
{
public:
    // Only the pointer is kept, so the text a test assigns must outlive the table's use of it.
    const char* loose = nullptr;

    const char* table_name() override { return "testtext"; }
    const char* folder() override { return "DATA\\"; }
    const char* loose_folder() override { return loose; }
    const char* loose_pattern() override { return "*_pro.res"; }
    void parse_row(Filetxt& text, TestRow& r) override
    {
        expect(text, "Code");
        read_string(text, r.head.name, 32);
        expect(text, "Value");
        read_int(text, &r.value);
        expect(text, "Tag");
        read_string(text, r.code, 8);
    }
};

// Value rows: ('name', value, 'code').
class TestSqlRes : public test_tables::Indexed<RecordTable<TestRow, ObjectResSql>>
{
public:
    const char* archive_name() override { return "sql"; }
    const char* folder() override { return "RESOURCE\\"; }
    const char* table_name() override { return "testsql"; }
    void parse_row(const char* row, TestRow& r) override
    {
        // Steps over the opening parenthesis. Each read_value then moves cursor on, so the three
        // calls must stay in column order.
        const char* cursor = row + 1;
        std::snprintf(r.head.name, sizeof r.head.name, "%.32s", read_value(cursor));
        r.value = std::atoi(read_value(cursor));
        std::snprintf(r.code, sizeof r.code, "%.8s", read_value(cursor));
    }
};

class TestArchiveRes : public ArchiveRecordTable<TestArchiveRow>
{
public:
    const char* member_ext() override { return ".BMP"; }
    const char* table_name() override { return "testbitmap"; }
    const char* folder() override { return "DATA\\"; }
    void parse_row(Filemem& member, TestArchiveRow& r) override { member.read(&r.first_bytes, 4); }
};

namespace test_tables {

struct Row
{
    std::string name;
    int32_t value;
    std::string code;
};

// Three rows whose name, value and code orders all differ.
inline const std::vector<Row> three_rows = {
    {"Chair", 30, "bb"},
    {"apple", 10, "cc"},
    {"BENCH", 20, "aa"},
};

// Also cuts: pad("abc", 2) gives "ab". The argument is a copy, so the caller's string stays as it
// was.
inline std::string pad(std::string s, size_t n)
{
    s.resize(n, ' ');
    return s;
}

// The standard set with a HEADER and the table "TESTSET" of these rows.
inline std::string standard_set(const std::vector<Row>& rows)
{
    using archive_bytes::Field;
    std::vector<std::string> texts;
    for (const Row& r : rows) {
        char value[8];
        // Six is a minimum width, so 30 becomes four blanks and "30", while a seven-digit value
        // would push the code one column on.
        std::snprintf(value, sizeof value, "%6d", r.value);
        texts.push_back(pad(r.name, 32) + value + pad(r.code, 8));
    }
    // 68 is the two widths together, 8 and 60: the record holds the name STD, which
    // open_standard_set looks up, and a blank description.
    const std::string header =
        archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}}, {pad("STD", 68)});
    const std::string table =
        archive_bytes::db({{"NAME", 'C', 32, 0}, {"VALUE", 'N', 6, 0}, {"CODE", 'C', 8, 0}}, texts);
    return archive_bytes::resx({{"HEADER", header}, {"TESTSET", table}});
}

inline std::string text_member(const Row& r)
{
    return "Code " + r.name + "\r\nValue " + std::to_string(r.value) + "\r\nTag " + r.code + "\r\n";
}

inline std::string text_archive(const std::vector<Row>& rows)
{
    archive_bytes::Entries entries;
    for (const Row& r : rows)
        entries.push_back({r.name + ".TXT", text_member(r)});
    return archive_bytes::reslx(entries);
}

// Text goes in unescaped, so names and codes must hold no apostrophe. The last row ends in a comma
// too, straight before UNLOCK TABLES.
inline std::string sql_dump(const std::vector<Row>& rows)
{
    std::string s = "-- a dump\r\nLOCK TABLES `testsql` WRITE;\r\nINSERT INTO `testsql` VALUES\r\n";
    for (const Row& r : rows)
        s += "('" + r.name + "'," + std::to_string(r.value) + ",'" + r.code + "'),\r\n";
    return s + "UNLOCK TABLES;\r\n";
}

// Opens the standard set of the current folder as the game does.
inline void open_standard_set()
{
    // Freeing first lets a test call this again after it has rewritten the set.
    gameset.free();
    gameset.init();
    gameset.open_set(gameset.find_set("STD"));
}

} // namespace test_tables

namespace test_tables {

// The record numbers of an index in its order.
inline std::vector<uint16_t> index_order(const ObjectRes& table, int index)
{
    // Indexes count from 1 here, and the range is not checked. With three_rows numbered from 1 in
    // source order, index 2 gives 2, 3, 1.
    const uint16_t* n = table.indexes[index - 1].numbers;
    return std::vector<uint16_t>(n, n + table.count);
}

// Every test runs in a fresh install folder with a fresh registry.
class InstallFolderTest : public ::testing::Test
{
protected:
    TempDir dir;
    // Declared after dir, so it is destroyed first and the old folder is current again before the
    // temporary one goes.
    ScopedChdir in_dir{dir.path()};

    void SetUp() override { ObjectRes::create_registry(); }
    void TearDown() override
    {
        ObjectRes::destroy_registry();
        gameset.free();
    }
};

// An install folder whose message boxes are kept in `boxes`, each answered 1.
class BoxRecordingTest : public InstallFolderTest
{
protected:
    std::vector<std::string> boxes;

    void SetUp() override
    {
        InstallFolderTest::SetUp();
        // Set before the hook, because record uses current() without a null check; TearDown undoes
        // the two in reverse.
        current() = this;
        plat::set_box_answer_hook(record);
    }
    void TearDown() override
    {
        plat::set_box_answer_hook(nullptr);
        current() = nullptr;
        InstallFolderTest::TearDown();
    }

private:
    // The hook is a plain function without an object, so the running test is found through this
    // static pointer, returned by reference to be assignable.
    static BoxRecordingTest*& current()
    {
        static BoxRecordingTest* test = nullptr;
        return test;
    }
    static int record(const char* text, const char*, uint32_t)
    {
        current()->boxes.push_back(text);
        return 1;
    }
};

} // namespace test_tables
