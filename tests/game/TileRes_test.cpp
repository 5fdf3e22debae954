// The grounds' tile bitmaps: the pathway and pool tables built from BMP
// members and read back from their caches, the bitmaps they refuse, and
// the model catalogues of both tile systems.
#include "TableBuild.h"

#include "grounds/PathwayTileRes.h"
#include "grounds/PoolTileRes.h"
#include "grounds/TileBitmap.h"
#include "grounds/TileModel.h"
#include "ilib/ArchiveBytes.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A square bitmap whose picture row y (from the top) and column x take
// colour(x, y).
template <class F> std::string tile_bmp(int side, F colour)
{
    return image_files::bmp24(side, side, colour);
}

class TileResTest : public test_tables::InstallFolderTest
{
protected:
    void TearDown() override
    {
        // The tables are globals that outlive a test, so they are unloaded here, before the base
        // class destroys the registry they were built under.
        pathway_tile_res.unload();
        pool_tile_res.unload();
        InstallFolderTest::TearDown();
    }
};

TEST_F(TileResTest, PathBitmapsTakeTheirKindsByColourWithRowsInFileOrder)
{
    // Picture row 3 (the bottom, stored first): blue, green, yellow, white;
    // a near-green pixel is no path colour.
    const uint32_t bottom[4] = {0x0000FF, 0x00FF00, 0xFFFF00, 0xFFFFFF};
    archive_bytes::Entries members;
    members.push_back({"path0002.BMP", tile_bmp(4, [&](int x, int y) -> uint32_t {
                           // The lambda counts y from the top, so y == 3 is the row that comes
                           // first in the file, and x picks its colour from bottom.
                           if (y == 3)
                               return bottom[x];
                           // One green step short of 0x00FF00, placed in the top left corner; a
                           // match by nearest colour would give 1 there instead of 0.
                           return y == 0 && x == 0 ? 0x00FE00 : 0xFF0000;
                       })});
    // A second, all black member, so the search by name has more than one row to choose from.
    members.push_back({"path0019.BMP", tile_bmp(4, [](int, int) { return 0u; })});
    dir.write("ITEM/pathbitmap.res", archive_bytes::reslx(members));
    build_and_reload({&pathway_tile_res});

    ASSERT_EQ(pathway_tile_res.count, 2);
    // Found without the extension and in another case than the member's name. Row numbers start at
    // 1, which leaves 0 free for "not found".
    const int32_t n = pathway_tile_res.find_bitmap("PATH0002");
    ASSERT_NE(n, 0);
    const uint8_t* m = pathway_tile_res.kind_map(n);
    ASSERT_NE(m, nullptr);
    // The map is 16 bytes, four for each row: bytes 0 to 3 are the bottom row of the picture,
    // bytes 12 to 15 the top one.
    const std::vector<uint8_t> first(m, m + 4), last(m + 12, m + 16);
    EXPECT_EQ(first, (std::vector<uint8_t>{2, 1, 3, 5}));
    EXPECT_EQ(last, (std::vector<uint8_t>{0, 4, 4, 4})); // the picture's top row
    EXPECT_EQ(pathway_tile_res.find_bitmap("path0003"), 0);
    // The 0 of a failed search may be passed straight on; it gives null, not the first map.
    EXPECT_EQ(pathway_tile_res.kind_map(0), nullptr);
}

TEST_F(TileResTest, PoolBitmapsGiveRimWaterAndDryKindsInTheirQuarters)
{
    archive_bytes::Entries members;
    members.push_back({"pool0007.BMP", tile_bmp(8, [](int x, int y) -> uint32_t {
                           // Bottom right in the picture, hence file row 0, column 7: cell 7
                           // below.
                           if (x == 7 && y == 7)
                               return 0x00FE00;
                           const uint32_t q[4] = {0x0000FF, 0x00FF00, 0xFFFF00, 0xFF0000};
                           // Adds 2 for the lower half and 1 for the right one: x = 2, y = 6 gives
                           // q[2], yellow.
                           return q[(y < 4 ? 0 : 2) + (x < 4 ? 0 : 1)];
                       })});
    dir.write("ITEM/itembitmap.res", archive_bytes::reslx(members));
    build_and_reload({&pool_tile_res});

    const uint8_t* c = pool_tile_res.cells(pool_tile_res.find_bitmap("pool0007"));
    ASSERT_NE(c, nullptr);
    // File row 0 is the picture's bottom row.
    EXPECT_EQ(c[0], 3);  // bottom left: yellow
    EXPECT_EQ(c[6], 4);  // bottom right: red
    EXPECT_EQ(c[7], 0);  // the near-green pixel
    EXPECT_EQ(c[63], 2); // top right: green
    // Blue is 1 and green 2 here, the reverse of the pathway kinds, so the two colour tables can't
    // be shared.
    EXPECT_EQ(c[56], 1); // top left: blue
    // Cell 42 is file row 5, column 2, which is picture row 7 - 5 = 2, still in the blue quarter.
    EXPECT_EQ(c[8 * 5 + 2], 1);
}

struct BadBitmap
{
    const char* what;
    std::string bytes;
    // Only a part of the expected error, looked for with find, since the full text also names the
    // member.
    const char* message;
};

// Stores v low byte first, as BMP fields are; 0x1234 becomes 34 12. Both at and at + 1 must lie
// inside b, which is a copy, so the good bitmap stays intact for the next case.
std::string with_u16(std::string b, size_t at, uint16_t v)
{
    b[at] = static_cast<char>(v), b[at + 1] = static_cast<char>(v >> 8);
    return b;
}

TEST(TileBitmap, RefusesWhatIsNotAWholeTwentyFourBitTileAndWritesNothing)
{
    // Each row takes 4 * 3 = 12 bytes, already a multiple of four, so there is no padding and
    // cutting the last byte cuts a real pixel.
    const std::string good = image_files::bmp24(4, 4, [](int, int) { return 0x0000FFu; });
    std::string compressed = good;
    // Low byte of the BMP compression field, where 0 means uncompressed.
    compressed[30] = 1;
    const std::vector<BadBitmap> cases = {
        {"headers cut", good.substr(0, 40), "shorter than its headers"},
        {"16 bits", with_u16(good, 28, 16), "is not in 24bits format"},
        {"compressed", compressed, "must be in uncompressed format."},
        {"five wide", image_files::bmp24(5, 4, [](int, int) { return 0u; }), "must be 4 x 4"},
        {"eight square", image_files::bmp24(8, 8, [](int, int) { return 0u; }), "must be 4 x 4"},
        {"pixels cut", good.substr(0, good.size() - 1), "shorter than its pixel rows"},
        {"pixels past the end", with_u16(good, 10, 0xFFFF), "shorter than its pixel rows"},
    };
    for (const BadBitmap& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t kinds[16];
        // 0xAA is no kind these tests expect, so even a write of 0 before the refusal would show
        // in the loop below.
        std::memset(kinds, 0xAA, sizeof kinds);
        std::string error;
        EXPECT_FALSE(tile_bitmap::decode(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                         c.bytes.size(), 4, PathwayTileRes::kind_of_colour, kinds,
                                         "ITEM\\path0009.BMP", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("ITEM\\path0009.BMP"), std::string::npos) << error;
        for (uint8_t k : kinds)
            EXPECT_EQ(k, 0xAA);
    }
    // The unchanged bitmap must pass, or the refusals above could all come from a fault in the
    // base picture and not from the one change in each case.
    uint8_t kinds[16] = {};
    std::string error;
    EXPECT_TRUE(tile_bitmap::decode(reinterpret_cast<const uint8_t*>(good.data()), good.size(), 4,
                                    PathwayTileRes::kind_of_colour, kinds, "x", error));
    // The array started as zeros, so the 2 for blue in the last cell shows that decoding went
    // through to the end.
    EXPECT_EQ(kinds[15], 2);
}

using TileResDeathTest = TileResTest;

// A member the tables cannot take ends the build with the reason, naming
// the member, as every table does with a bad source.
TEST_F(TileResDeathTest, AMemberThatIsNoTileBitmapEndsTheBuildNamingIt)
{
    // Valid as a pathway tile but too small for a pool, so the first case needs no damage; the
    // others spoil it.
    const std::string four = tile_bmp(4, [](int, int) { return 0x00FF00u; });
    const struct
    {
        const char* archive;
        const char* member;
        std::string bytes;
        ObjectRes* table;
        // Read as a regular expression, which is why the dot before BMP is escaped.
        const char* message;
    } cases[] = {
        {"ITEM/itembitmap.res", "pool0003.BMP", four, &pool_tile_res,
         "pool0003\\.BMP must be 8 x 8 pixels"},
        {"ITEM/pathbitmap.res", "path0003.BMP", with_u16(four, 28, 32), &pathway_tile_res,
         "path0003\\.BMP is not in 24bits format"},
        {"ITEM/pathbitmap.res", "path0004.BMP", four.substr(0, 60), &pathway_tile_res,
         "path0004\\.BMP is shorter than its pixel rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        archive_bytes::Entries members;
        members.push_back({c.member, c.bytes});
        dir.write(c.archive, archive_bytes::reslx(members));
        // The build ends the process, so it runs in a child; this process lives on, its tables
        // untouched, and goes to the next case. Both the exit code and the text on stderr must
        // match.
        EXPECT_EXIT(build_and_reload({c.table}), testing::ExitedWithCode(254), c.message);
    }
}

// Four is a minimum: 12345 keeps its five digits, and for -1 the sign takes one of the four
// places.
TEST(TileCatalogue, ModelCodesGiveFourDigitsAfterThePrefix)
{
    const struct
    {
        const char* prefix;
        int32_t n;
        const char* code;
    } cases[] = {{"path", 12, "path0012"},     {"pool", 7, "pool0007"},
                 {"path", 0, "path0000"},      {"path", 9999, "path9999"},
                 {"path", 12345, "path12345"}, {"path", -1, "path-001"}};
    for (const auto& c : cases) {
        // The longest case, "path12345", needs 10 bytes with its closing zero.
        char code[16];
        tile_model_code(code, c.prefix, c.n);
        EXPECT_STREQ(code, c.code) << c.n;
    }
}

// Model 0 means there is none: kinds 0 and 7, shape 0 and variant 5 all give it. A variant can
// exist for one kind only, as {4, 4, 3} gives 12 but {5, 4, 3} gives 0.
TEST(TileCatalogue, PathwayModelsByKindShapeAndVariant)
{
    struct Case
    {
        int32_t kind, shape, variant, model;
    };
    const Case cases[] = {
        {2, 1, 1, 2},  {2, 2, 1, 4},  {2, 3, 1, 6},  {2, 4, 1, 7},  {3, 4, 1, 8},
        {2, 5, 1, 14}, {2, 6, 1, 18}, {1, 3, 1, 18}, {6, 4, 1, 1},  {4, 1, 1, 3},
        {5, 2, 1, 5},  {4, 4, 3, 12}, {4, 4, 4, 13}, {5, 4, 2, 10}, {5, 4, 3, 0},
        {4, 5, 4, 17}, {2, 0, 1, 0},  {0, 1, 1, 0},  {7, 1, 1, 0},  {4, 4, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathwayTileRes::tile_model(c.kind, c.shape, c.variant), c.model)
            << c.kind << "/" << c.shape << "/" << c.variant;
    // Here 1 gives 18, the number tile_model has for {1, 3, 1}, while 2 and 5 give 18 plus
    // themselves. A second argument of 0 or 6 gives no model.
    EXPECT_EQ(PathwayTileRes::corner_model(1, 4), 18);
    EXPECT_EQ(PathwayTileRes::corner_model(2, 2), 20);
    EXPECT_EQ(PathwayTileRes::corner_model(5, 5), 23);
    EXPECT_EQ(PathwayTileRes::corner_model(3, 6), 0);
    EXPECT_EQ(PathwayTileRes::corner_model(3, 0), 0);
}

// Unlike a pathway's, a pool's kind 1 gives model 1 even for shapes 0 and 9, and kind 2 with shape
// 4 stays 7 for variant 4.
TEST(TileCatalogue, PoolModelsByKindShapeAndVariant)
{
    struct Case
    {
        int32_t kind, shape, variant, model;
    };
    const Case cases[] = {
        {4, 4, 3, 12}, {5, 4, 3, 0}, {2, 4, 1, 7},  {2, 4, 4, 7}, {3, 4, 2, 8},
        {1, 0, 0, 1},  {1, 9, 9, 1}, {5, 4, 2, 10}, {2, 7, 1, 0}, {6, 1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PoolTileRes::model_number(c.kind, c.shape, c.variant), c.model)
            << c.kind << "/" << c.shape << "/" << c.variant;
    // Kinds 1 to 5 run from 19 to 23 without a gap, so kind 1 gives 19 here, where the pathway
    // corner gave 18.
    for (int32_t k = 1; k <= 5; ++k)
        EXPECT_EQ(PoolTileRes::corner_model_number(k), 18 + k);
    // The neighbours of the range on both sides, where the sum would otherwise give 18 and 24.
    EXPECT_EQ(PoolTileRes::corner_model_number(0), 0);
    EXPECT_EQ(PoolTileRes::corner_model_number(6), 0);
}

} // namespace
