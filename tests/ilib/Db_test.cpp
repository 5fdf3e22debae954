/*
 * Checks Db, which reads tables of fixed-length rows from a file through a one-row cache, from a
 * file loaded whole, or from an image in memory, and writes changed copies of them. Most tests
 * build the table as bytes, put it in a temporary folder and run the same expectations over the
 * ways of opening, numbered by how. An image is a 32-byte header, 32 bytes per field descriptor,
 * one closing byte, then rows with a deletion byte in front of each, and an end mark. Refused
 * tables report through a message box, which the fixture answers and records.
 */
#include "ilib/Db.h"

#include "ArchiveBytes.h"
#include "support/Bytes.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using archive_bytes::Field;

// The members are static because the hook is a plain function without an object. The texts
// therefore outlive a single test and have to be cleared.
struct Boxes
{
    static inline std::vector<std::string> texts;
    // Records the text and gives the default answer for the style, so no box waits for a user.
    static int answer(const char* text, const char*, uint32_t style)
    {
        texts.push_back(text);
        return plat::default_answer(style);
    }
};

// Name, type, length and decimals of each field. The lengths 10 and 8 give rows of 18 characters,
// 19 with the deletion byte.
const std::vector<Field> two_fields = {{"NAME", 'C', 10, 0}, {"PRICE", 'N', 8, 2}};
// NAME 10 characters, then PRICE right-aligned in 8.
const std::vector<std::string> three_rows = {"Lamp      "
                                             "   12.50",
                                             "Chair     "
                                             "  100.00",
                                             "Bed       "
                                             " 1234.99"};
// Row texts are 18 characters: NAME 1..10, PRICE 11..18.
std::string row_text(const std::string& r)
{
    std::string s = r;
    // Pads a short row with blanks, the way a table stores it, and would cut a longer one.
    s.resize(18, ' ');
    return s;
}

class DbTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Boxes::texts.clear();
        plat::set_box_answer_hook(Boxes::answer);
    }
    // The hook is shared by the whole program, so it must not stay set after the fixture is gone.
    void TearDown() override { plat::set_box_answer_hook(nullptr); }

    // Returns the full path, ready for open. Writing the same name again replaces the file, which
    // the loop over damaged tables relies on.
    std::string put(const std::string& name, const std::string& bytes)
    {
        dir.write(name, bytes);
        return dir / name;
    }

    TempDir dir;
};

using DbDeathTest = DbTest;

TEST_F(DbTest, RowsReadAlikeFromTheFileWholeAndInMemory)
{
    const std::string image = archive_bytes::db(two_fields, three_rows);
    const std::string file = put("t.dbf", image);
    // 0 and 1 go straight into open as its preload flag; 2 stands for open_memory.
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how == 0 ? "one-row cache" : how == 1 ? "preloaded" : "in memory");
        Db db;
        if (how < 2)
            ASSERT_EQ(db.open(file.c_str(), how, 1), 1);
        else
            ASSERT_EQ(db.open_memory(image.data(), static_cast<int32_t>(image.size()), 1), 1);
        EXPECT_EQ(db.row_count(), 3);
        // 32 + 2 * 32 + 1 = 97, the offset of the first row.
        EXPECT_EQ(db.header_length(), 97);
        // The deletion byte is not counted here, although each row takes 19 bytes in the file.
        EXPECT_EQ(db.row_size(), 18);
        for (int32_t n = 1; n <= 3; ++n) {
            const char* r = db.row(n);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(std::string(r, 18), row_text(three_rows[static_cast<size_t>(n - 1)]));
        }
        // Reading rows 1 to 3 by number has not moved the current row, so 0 still gives row 1.
        EXPECT_EQ(std::string(db.row(0), 18), row_text(three_rows[0])); // 0: the current row
        EXPECT_EQ(db.row(4), nullptr);
        EXPECT_EQ(db.row(-5), db.row(1));
        // Only the one-row cache still needs the file; the other two ways hold the rows in memory.
        EXPECT_EQ(db.is_open(), how == 0);
    }
    EXPECT_TRUE(Boxes::texts.empty());
}

TEST_F(DbTest, TheOneRowCacheReadsARowOnce)
{
    std::string image = archive_bytes::db(two_fields, three_rows);
    const std::string file = put("t.dbf", image);
    Db db(file.c_str(), 0, 0);
    ASSERT_EQ(std::string(db.row(2), 4), "Chai");
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // Skips the header, the 19 bytes of row 1 and the deletion byte of row 2, landing on
        // offset 117, the first letter of "Chair".
        f.seekp(97 + 19 + 1);
        f.write("Sofa", 4);
    }
    // Row 2 is still in the cache, so the change on disk does not show. Reading row 1 pushes it
    // out, and the next read of row 2 fetches the new bytes.
    EXPECT_EQ(std::string(db.row(2), 4), "Chai");
    EXPECT_EQ(std::string(db.row(1), 4), "Lamp");
    EXPECT_EQ(std::string(db.row(2), 4), "Sofa");
}

TEST_F(DbTest, FieldHelpersDescribeTheFields)
{
    std::vector<Field> fields = two_fields;
    // 300 does not fit into the single length byte. A field of this type uses the decimals byte as
    // the high half: 300 = 1 * 256 + 44.
    fields.push_back({"NOTES", 'M', 300, 0});
    const std::string image = archive_bytes::db(fields, {"x"});
    Db db;
    ASSERT_EQ(db.open_memory(image.data(), static_cast<int32_t>(image.size()), 1), 1);
    EXPECT_EQ(db.field_count(), 3);
    EXPECT_EQ(db.field_type("price"), 'N');
    EXPECT_EQ(db.field_type("Name"), 'C');
    // Names match without regard to case but must match in full; the start of a name finds
    // nothing.
    EXPECT_EQ(db.field_type("NAM"), 0);
    EXPECT_EQ(db.field_offset("NAME"), 0);
    // Offsets count from 0 and leave out the deletion byte, so PRICE begins right after the 10
    // characters of NAME.
    EXPECT_EQ(db.field_offset("PRICE"), 10);
    EXPECT_EQ(db.field_offset("NOTES"), 18);
    EXPECT_EQ(db.field_offset("NONE"), -1);
    EXPECT_EQ(db.field_length("PRICE"), 8);
    EXPECT_EQ(db.field_length("NOTES"), 300); // two bytes for a text field
    EXPECT_EQ(db.field_at(2)->length, 300 & 0xFF);
    EXPECT_EQ(db.field_at(2)->decimals, 300 >> 8);
    EXPECT_EQ(db.field_length("NONE"), -1);
    EXPECT_EQ(db.field_decimals("PRICE"), 2);
    // A text field has no decimals, so the answer is -1 as for an unknown name.
    EXPECT_EQ(db.field_decimals("NAME"), -1);
    EXPECT_EQ(db.field_decimals("NONE"), -1);
    EXPECT_EQ(db.field_at(3), nullptr);
    EXPECT_EQ(db.field_at(-1), nullptr);

    Db plain;
    ASSERT_EQ(plain.open_memory(image.data(), static_cast<int32_t>(image.size()), 0), 1);
    // Opened without the field list, the count is -1 rather than 0, and a type is 255 rather than
    // the 0 given for an unknown name.
    EXPECT_EQ(plain.field_count(), -1);
    EXPECT_EQ(plain.field_type("NAME"), 255);
    EXPECT_EQ(plain.field_at(0), nullptr);
    EXPECT_EQ(plain.field_offset("NAME"), -1);
}

TEST_F(DbTest, DamagedTablesAreRefused)
{
    const std::string good = archive_bytes::db(two_fields, three_rows); // 97 + 3 x 19 + 1 bytes
    // Overwrites bytes in place and keeps the length, so each case damages one value and leaves
    // the rest as it was.
    auto patched = [&](size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        int field_list;
        const char* reason;
    };
    // Offsets 4, 8 and 10 hold the row count, header length and row length; a descriptor holds its
    // field's offset at 12 and length at 16. Four rows would need 97 + 4 * 19 = 173 bytes of a
    // file of 155. The huge count times 19 no longer fits into 32 bits, so the check must not
    // wrap. PRICE starts at 11 in the 19-byte row: moved to 12, or made 9 long, it ends one byte
    // too far.
    const Case cases[] = {
        {"shorter than a header", good.substr(0, 31), 0, "too short"},
        {"negative row count", patched(4, archive_bytes::le32(-1)), 0, "negative row count"},
        {"rows past the end", patched(4, archive_bytes::le32(4)), 0, "rows run past"},
        {"huge row count", patched(4, archive_bytes::le32(0x7FFFFFFF)), 0, "rows run past"},
        {"header length below 32", patched(8, archive_bytes::le16(20)), 0, "header length"},
        {"header past the end", patched(8, archive_bytes::le16(-1)), 0, "descriptors run past"},
        {"row length 0", patched(10, archive_bytes::le16(0)), 0, "row length"},
        {"rows cut short", good.substr(0, 97 + 2 * 19 + 5), 0, "rows run past"},
        {"field behind the row", patched(32 + 32 + 12, archive_bytes::le32(12)), 1,
         "outside the row"},
        {"field at the deletion byte", patched(32 + 12, archive_bytes::le32(0)), 1,
         "outside the row"},
        {"field too long", patched(32 + 32 + 16, std::string(1, 9)), 1, "outside the row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = put("bad.dbf", c.bytes);
        for (int how = 0; how < 3; ++how) {
            SCOPED_TRACE(how);
            Boxes::texts.clear();
            Db db;
            int ok = how < 2 ? db.open(file.c_str(), how, c.field_list)
                             : db.open_memory(c.bytes.data(), static_cast<int32_t>(c.bytes.size()),
                                              c.field_list);
            EXPECT_EQ(ok, 0);
            // Exactly one box per refusal, and its text has to name the reason.
            ASSERT_EQ(Boxes::texts.size(), 1u);
            EXPECT_NE(Boxes::texts[0].find(c.reason), std::string::npos) << Boxes::texts[0];
            // After a refusal the object behaves like an empty one: no rows, no field list, no
            // open file.
            EXPECT_EQ(db.row_count(), 0);
            EXPECT_EQ(db.row(1), nullptr);
            EXPECT_EQ(db.field_count(), -1);
            EXPECT_FALSE(db.is_open());
        }
    }
    // Without the field list the descriptors are not looked at.
    Db db;
    std::string odd = patched(32 + 32 + 12, archive_bytes::le32(12));
    EXPECT_EQ(db.open_memory(odd.data(), static_cast<int32_t>(odd.size()), 0), 1);
    // A file without its end mark still preloads every row.
    std::string file = put("nomark.dbf", good.substr(0, good.size() - 1));
    // The same object is opened a second time, so the new table has to replace the one loaded from
    // memory.
    ASSERT_EQ(db.open(file.c_str(), 1, 1), 1);
    EXPECT_EQ(std::string(db.row(3), 18), row_text(three_rows[2]));
}

TEST_F(DbTest, AHeaderWithoutDescriptorBlockGivesNoFields)
{
    // H = 32: the rows follow the header at once and there is nothing to
    // copy as descriptors, also when the field list is asked for.
    std::string header(32, '\0');
    header.replace(4, 4, archive_bytes::le32(2));
    header.replace(8, 2, archive_bytes::le16(32));
    // The row length in the header includes the deletion byte: 3 for two characters.
    header.replace(10, 2, archive_bytes::le16(3));
    const std::string bytes = header + " ab cd" + std::string(1, 26);
    const std::string file = put("bare.dbf", bytes);
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        Db db;
        int ok = how < 2 ? db.open(file.c_str(), how, 1)
                         : db.open_memory(bytes.data(), static_cast<int32_t>(bytes.size()), 1);
        ASSERT_EQ(ok, 1);
        // 0 and not -1, because the list was asked for and is merely empty.
        EXPECT_EQ(db.field_count(), 0);
        EXPECT_EQ(db.field_at(0), nullptr);
        EXPECT_EQ(db.field_offset("NAME"), -1);
        ASSERT_NE(db.row(2), nullptr);
        EXPECT_EQ(std::string(db.row(2), 2), "cd");
        EXPECT_TRUE(Boxes::texts.empty());
    }
}

TEST_F(DbTest, WritersMakeTablesThatReadBack)
{
    const std::string image = archive_bytes::db(two_fields, three_rows);
    Db db;
    ASSERT_EQ(db.open_memory(image.data(), static_cast<int32_t>(image.size()), 1), 1);

    // The whole table: the same bytes, H = 97 for two fields.
    ASSERT_EQ(db.save((dir / "same.dbf").c_str()), 1);
    EXPECT_EQ(contents(dir / "same.dbf"), image);

    ASSERT_EQ(db.save_with_row(row_text("Desk      "
                                        "    9.00")
                                   .c_str(),
                               (dir / "add.dbf").c_str()),
              1);
    // The new row goes after the last one, and the row count in the header rises with it.
    EXPECT_EQ(contents(dir / "add.dbf"),
              archive_bytes::db(two_fields, {three_rows[0], three_rows[1], three_rows[2],
                                             "Desk      "
                                             "    9.00"}));

    // Row 0 does not mean the current row here. A bad row number is refused before the file is
    // created.
    EXPECT_EQ(db.save_without_row(0, (dir / "none.dbf").c_str()), 0);
    EXPECT_EQ(db.save_without_row(4, (dir / "none.dbf").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.dbf"));
    ASSERT_EQ(db.save_without_row(2, (dir / "del.dbf").c_str()), 1);
    // Still built from the three original rows: the writers leave the loaded table unchanged, so
    // "Desk" is not in it.
    EXPECT_EQ(contents(dir / "del.dbf"),
              archive_bytes::db(two_fields, {three_rows[0], three_rows[2]}));

    ASSERT_EQ(db.save_with_new_field("STOCKLEVELXYZ", 'N', 10, (dir / "field.dbf").c_str()), 1);
    Db wide((dir / "field.dbf").c_str(), 1, 1);
    ASSERT_EQ(wide.field_count(), 3);
    EXPECT_EQ(wide.header_length(), 32 + 3 * 32 + 1);
    // A descriptor has 11 bytes for the name, so the 13 letters are cut.
    EXPECT_EQ(std::string(wide.field_at(2)->name, 11), "STOCKLEVELX");
    EXPECT_EQ(wide.field_at(2)->length, 10);
    EXPECT_EQ(wide.field_at(2)->decimals, 0);
    EXPECT_EQ(wide.field_offset("STOCKLEVELX"), 18);
    // Existing rows get blanks in the new field, 10 of them behind the old 18 characters.
    EXPECT_EQ(std::string(wide.row(3), 28), row_text(three_rows[2]) + std::string(10, ' '));

    EXPECT_EQ(db.save_without_field("COLOUR", (dir / "nofield.dbf").c_str()), 0);
    ASSERT_EQ(db.save_without_field("name", (dir / "cut.dbf").c_str()), 1);
    Db cut((dir / "cut.dbf").c_str(), 1, 1);
    ASSERT_EQ(cut.field_count(), 1);
    // Cutting NAME removes its 10 characters from each row, leaving 18 - 10 = 8.
    EXPECT_EQ(cut.row_size(), 8);
    EXPECT_EQ(cut.field_offset("PRICE"), 0); // brought in line with the rows
    EXPECT_EQ(std::string(cut.row(2), 8), "  100.00");
}

TEST_F(DbDeathTest, WritingATableNotHeldInMemoryEndsTheProgram)
{
    const std::string file = put("t.dbf", archive_bytes::db(two_fields, three_rows));
    const std::string out = dir / "out.dbf";
    // The block runs in a child process, so the exit with code 254 does not end the test run. The
    // message is looked for in what the child wrote to stderr.
    EXPECT_EXIT(
        {
            Db db(file.c_str(), 0, 1); // one-row cache: no rows in memory
            db.save(out.c_str());
        },
        testing::ExitedWithCode(254), "Cannot write DataBase");
    // Here the rows are in memory but the field list was not read, and a writer needs both.
    EXPECT_EXIT(
        {
            Db db(file.c_str(), 1, 0); // no descriptors
            db.save(out.c_str());
        },
        testing::ExitedWithCode(254), "Cannot write DataBase");
}

} // namespace
