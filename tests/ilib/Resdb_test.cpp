#include "ilib/Resdb.h"

#include "ilib/Db.h"

#include "ArchiveBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using archive_bytes::le32;

std::string record(const std::string& bytes)
{
    return le32(static_cast<int32_t>(bytes.size())) + bytes;
}

// Records at 0 ("first", 9 bytes), 9 (empty, 4 bytes), 13 ("third!").
const std::string records = record("first") + record("") + record("third!");

std::string raw(int32_t position)
{
    return le32(position);
}

class ResdbTest : public testing::Test
{
protected:
    std::string put(const std::string& name, const std::string& bytes)
    {
        dir.write(name, bytes);
        return dir / name;
    }
    TempDir dir;
};

TEST_F(ResdbTest, RecordsReadByPositionInBothModes)
{
    const std::string file = put("r.res", records);
    for (int preload : {0, 1}) {
        SCOPED_TRACE(preload);
        Resdb db;
        ASSERT_EQ(db.open(file.c_str(), preload), 1);
        EXPECT_EQ(db.is_open(), preload == 0);
        uint8_t* p = db.read_at(0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(p), 5), "first");
        EXPECT_EQ(db.buffer_size, 5);
        ASSERT_NE(db.read_at(9), nullptr);
        EXPECT_EQ(db.buffer_size, 0);
        p = db.read_at(13);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(p), 6), "third!");
    }
}

TEST_F(ResdbTest, RecordsOutsideTheFileReadAsNothing)
{
    // A record whose length runs past the end, and one with a negative length.
    const std::string bytes = records + le32(100) + "abc" + le32(-7);
    const int32_t size = static_cast<int32_t>(bytes.size());
    const std::string file = put("r.res", bytes);
    const int32_t bad[] = {-1, -100000, size, size - 3, 23, size - 4, 0x7FFFFFFF, 2};
    for (int preload : {0, 1}) {
        Resdb db;
        ASSERT_EQ(db.open(file.c_str(), preload), 1);
        for (int32_t position : bad) {
            SCOPED_TRACE(std::to_string(preload) + " at " + std::to_string(position));
            EXPECT_EQ(db.read_at(position), nullptr);
        }
        EXPECT_NE(db.read_at(13), nullptr); // still serves good records
    }
}

TEST_F(ResdbTest, RowsOfATableNameTheirRecords)
{
    const std::string file = put("r.res", records);
    // Column 4..11 of each row: a position and four more bytes.
    const std::string image =
        archive_bytes::db({{"KEY", 'C', 4, 0}, {"POS", 'C', 8, 0}},
                          {"aaaa" + raw(13) + "xxxx", "bbbb" + std::string(8, ' '),
                           "cccc" + raw(9) + "    ", "dddd" + raw(500) + "    "});
    Db table;
    ASSERT_EQ(table.open_memory(image.data(), static_cast<int32_t>(image.size()), 0), 1);
    Resdb db;
    ASSERT_EQ(db.open_indexed(file.c_str(), &table, 4), 1);
    uint8_t* p = db.read_row(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), 6), "third!");
    EXPECT_EQ(db.read_row(2), nullptr); // blanks: no record
    ASSERT_NE(db.read_row(3), nullptr);
    EXPECT_EQ(db.buffer_size, 0);
    EXPECT_EQ(db.read_row(4), nullptr); // outside the file
    EXPECT_EQ(db.read_row(5), nullptr); // no such row
    EXPECT_EQ(db.read_row(0), nullptr);

    // The current row: the file goes behind the record's length field.
    ASSERT_EQ(db.seek_current(), &db);
    EXPECT_EQ(db.tell(), 17);
    table.current_row = 2;
    EXPECT_EQ(db.seek_current(), nullptr);
    table.current_row = 4;
    EXPECT_EQ(db.seek_current(), nullptr);

    // A column that does not fit the row is no position.
    Resdb wide;
    ASSERT_EQ(wide.open_indexed(file.c_str(), &table, 10), 1);
    EXPECT_EQ(wide.read_row(1), nullptr);
}

} // namespace
