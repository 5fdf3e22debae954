// The floor table from row texts written here, through its cache: the
// kinds, the optional keys, the window block and its entries, the edge
// values the readers refuse, a cache that comes back byte for byte and
// cache blocks of the wrong size; the bitmap sub-table by member.
#include "TableBuild.h"

#include "floors/FloorTables.h"
#include "items/ItemTables.h"
#include "support/FloorBitmapBytes.h"
#include "tables/TextureRes.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/File.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Row texts are packed into archives, turned into caches and loaded again by build(), and the
// tests then look rows up by code in the global floor_res. row_text writes the keys in the order
// the reader expects, with two open spots: type_line, where an empty string leaves FloorType out,
// and tail, for lobby door and window keys. The cache tests work on raw bytes, saving a table
// again or handing io_row blocks with one byte changed. Every test calls build() first, as nothing
// is in the tables before it.
std::string row_text(const std::string& code, const std::string& type_line,
                     const std::string& tail = "WindowItemCount 0\r\n")
{
    return "FLOORVERSION 1\r\nCode " + code + "\r\n" + type_line +
           "FloorBitmap FLOOR\\INNFLR.FLR\r\n"
           "FloorTexture DEMOFLOOR\r\nCeilingTexture DEMOCEIL\r\nInnerWallTexture DEMOWALL\r\n"
           "OuterWallTexture DEMOWALLO\r\nWallTopTexture DEMOTOP\r\nWallOutsideItem NONE\r\n"
           "Width 4\r\nHeight 2\r\nAddUnitLocX1 1 AddUnitLocY1 0 AddUnitLocX2 2 AddUnitLocY2 1\r\n"
           "StairItem NOSUCHITEM StairX1 1 StairY1 2 StairX2 3 StairY2 4 StairDegree 90\r\n" +
           tail + "END\r\n";
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so callers check for that before comparing.
std::string bytes_of(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FloorTablesTest : public test_tables::BoxRecordingTest
{
protected:
    void build(const std::vector<std::string>& rows)
    {
        // These tables are written without rows, which is why the texture and item names in
        // row_text come back as 0.
        write_standard_set({{"TEXTURE", 298, {}},
                            {"ITEMITYP", 32, {}},
                            {"ITEMCLAS", 32, {}},
                            {"ITEMTYPE", 32, {}},
                            {"ROOM", 32, {}}});
        archive_bytes::Entries members;
        // The member names only have to differ; a row is found by the Code inside its text.
        for (size_t i = 0; i < rows.size(); ++i)
            members.push_back({"F" + std::to_string(i) + ".TXT", rows[i]});
        dir.write("FLOOR/floor.res", archive_bytes::reslx(members));
        // The second member is there to be passed over: the bitmap table must count 1.
        dir.write("FLOOR/floorbitmap.res",
                  archive_bytes::reslx({{"INNFLR.FLR", floor_bitmap_bytes({"#..#", "#..#"})},
                                        {"README.TXT", "not a bitmap"}}));
        // Textures and items are listed before the floors, whose rows refer to them by name.
        build_and_reload({&texture_res, &item_res, &floor_res});
    }
    // The result of the look-up is not checked, so the code must be one that build() was given.
    const FloorRow& row(const char* code) { return *floor_res.row(floor_res.find(code)); }
};

using FloorTablesDeathTest = FloorTablesTest;

TEST_F(FloorTablesTest, RowsComeBackWithTheirKindsAndFields)
{
    build({row_text("INNLOBBY", "FloorType FLOOR\r\n",
                    "LobbyDoorItem DEMO\\LOBBYDR01 LobbyDoorX1 5 LobbyDoorY1 6 LobbyDoorX2 7 "
                    "LobbyDoorY2 8 LobbyDoorDegree 180\r\nWindowItemCount 2\r\nWindowItem0 A\r\n"
                    "WindowItem1 B\r\nSomethingElse 3\r\n"),
           row_text("YARD", "FloorType oUtDoOr\r\n"), row_text("PLOT", "FloorType LAND\r\n"),
           row_text("ODD", "FloorType WEIRD\r\n"), row_text("PLAIN", "")});
    const FloorRow& lobby = row("INNLOBBY");
    // The unary plus hands the macro a copy of the field, not a reference into the record, where
    // the field may lie unaligned.
    EXPECT_EQ(+lobby.kind, FloorRow::kind_floor);
    EXPECT_EQ(+lobby.bitmap, 1) << "the bitmap's member links by name";
    EXPECT_EQ(+lobby.width, 4);
    EXPECT_EQ(+lobby.height, 2);
    EXPECT_EQ(+lobby.arrival_x2, 2);
    EXPECT_EQ(+lobby.arrival_y2, 1);
    EXPECT_EQ(+lobby.stair_item, 0) << "no item of that name";
    EXPECT_EQ(+lobby.stair_y2, 4) << "the stair keys are read all the same";
    // Degrees in the text, radians in the row: 90 * 0.017453292 = 1.5707963.
    EXPECT_FLOAT_EQ(+lobby.stair_angle, 1.5707963f);
    EXPECT_EQ(+lobby.lobby_door_x1, 5);
    EXPECT_EQ(+lobby.lobby_door_y2, 8);
    EXPECT_FLOAT_EQ(+lobby.lobby_door_angle, 180 * 0.017453292f);
    EXPECT_EQ(+lobby.floor_texture, 0);
    EXPECT_EQ(+lobby.bitmap_name, 0u) << "name slots mean nothing in a cache";
    EXPECT_EQ(floor_res.window_count(lobby.head.number), 2);
    EXPECT_EQ(floor_res.window_item_type(lobby.head.number, 0), 0) << "A names no item";
    // Two windows have the indices 0 and 1, so 2 is the first past the end; it answers 0, as -1
    // does.
    EXPECT_EQ(floor_res.window_item_type(lobby.head.number, 2), 0);
    EXPECT_EQ(floor_res.window_item_type(lobby.head.number, -1), 0);

    EXPECT_EQ(+row("YARD").kind, FloorRow::kind_outdoor) << "the value in any case";
    EXPECT_EQ(+row("PLOT").kind, FloorRow::kind_land);
    EXPECT_EQ(+row("ODD").kind, FloorRow::kind_floor) << "an unknown value keeps the kind";
    const FloorRow& plain = row("PLAIN");
    EXPECT_EQ(+plain.kind, FloorRow::kind_floor) << "without FloorType the token is the key";
    // The key met in place of FloorType was FloorBitmap, and the link shows it was still read as
    // such.
    EXPECT_EQ(+plain.bitmap, 1);
    EXPECT_EQ(+plain.lobby_door_item, 0);
    EXPECT_EQ(floor_res.window_count(plain.head.number), 0) << "WindowItemCount 0";
    EXPECT_EQ(floor_res.window_item_type(plain.head.number, 0), 0);
    EXPECT_EQ(floor_res.floor_bitmap->count, 1) << "only the .FLR members are bitmaps";
}

TEST_F(FloorTablesTest, TheCacheComesBackByteForByte)
{
    // One row with three windows and one whose text has no WindowItemCount at all, so the cache
    // holds both forms.
    build({row_text("INNLOBBY", "",
                    "WindowItemCount 3\r\nWindowItem0 A WindowItem1 B\r\n"
                    "WindowItem2 C\r\n"),
           row_text("YARD", "FloorType OUTDOOR\r\n", "")});
    // Read before save_bin writes the same file again.
    const std::string first = bytes_of("FLOOR/floor.bin");
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(floor_res.save_bin());
    EXPECT_EQ(bytes_of("FLOOR/floor.bin"), first);
    EXPECT_EQ(floor_res.window_count(floor_res.find("INNLOBBY")), 3);
    EXPECT_EQ(floor_res.window_count(floor_res.find("YARD")), 0);
}

TEST_F(FloorTablesTest, CacheBlocksOfAnotherSizeFail)
{
    build({row_text("INNLOBBY", "", "WindowItemCount 2\r\nWindowItem0 A WindowItem1 B\r\n")});
    FloorRow r = *floor_res.row(1);
    {
        // The inner scope ends the File before the bytes are read back from disk.
        File out;
        out.create("row.bin", 1, 0);
        ASSERT_TRUE(floor_res.io_row(out, r, true));
    }
    const std::string good = bytes_of("row.bin");
    // In order: a size word, the record of 179, a size word, the window block of 9, two words for
    // the array's total and count, and two entries of 2 bytes, 200 in all.
    ASSERT_EQ(good.size(), 2 + 179 + 2 + 9 + 4 + 4u);
    struct Case
    {
        size_t at;
        char value;
        const char* what;
    };
    // The offsets follow from those sizes: the window block's size word is at 2 + 179 = 181, its
    // first byte, the window count, at 183, and the array's words at 192 and 194.
    const Case cases[] = {{0, 100, "record block"},
                          {181, 8, "window block"},
                          {192, 6, "array total"},
                          {194, 3, "array count"},
                          {183, 3, "block count against the array"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time, so exactly one byte is wrong in each case.
        std::string bad = good;
        bad[c.at] = c.value;
        dir.write("bad.bin", bad);
        File in;
        in.open("bad.bin", 1, 0);
        FloorRow back{};
        EXPECT_FALSE(floor_res.io_row(in, back, false));
    }
    // Every size in the file still agrees here; only the last byte of the last entry is gone.
    dir.write("cut.bin", good.substr(0, good.size() - 1));
    File in;
    in.open("cut.bin", 1, 0);
    FloorRow back{};
    EXPECT_FALSE(floor_res.io_row(in, back, false)) << "a cut file";
}

TEST_F(FloorTablesDeathTest, EachMalformedRowIsReported)
{
    // The first two cases lie one past a limit, 256 for 255 and 33 characters for 32. The other
    // two put a wrong key where the next one is due. The messages are regular expressions, hence
    // the escaped full stops.
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {row_text("X", "", "WindowItemCount 256\r\n"), "256 is not in range between 0 and 255\\."},
        {row_text(std::string(33, 'C'), ""), "exceeds 32 characters\\."},
        {row_text("X", "", "WindowItemCount 2\r\nWindowItem0 A\r\nWindowItem7 B\r\n"),
         "Cannot find string \"WindowItem1\"\\."},
        {"FLOORVERSION 1\r\nCode X\r\nFloorBitmap B\r\nCeilingTexture C\r\n",
         "Cannot find string \"FloorTexture\"\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The build runs in a child process that must end with code 254 and print the message to
        // stderr, so the failed load leaves this process's tables alone.
        EXPECT_EXIT(build({c.text}), testing::ExitedWithCode(254), c.message);
    }
}

} // namespace
