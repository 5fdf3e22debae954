// Bitmap resources read from the "INTERFAC" set: sorted for a
// case-insensitive search, the open set kept, short rows refused.
#include "en2d/BmpRes.h"

#include "en2d/SpriteTableBytes.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/Db.h"
#include "ilib/Gameset.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sprite_table_bytes::row;

// Rows stand out of order and in mixed case on purpose, so a reader that neither sorts nor ignores
// case fails. The numbers are packed in fixed widths: four of 4 characters for the rectangle, one
// digit for the flag, then two of 4 for width and height.
std::string sprite_table()
{
    return sprite_table_bytes::table({row("HL_R1", "IF_A.TGA",
                                          "  10  20  29  39"
                                          "1"
                                          "  10  20"),
                                      row("ARROW", "IF_B.TGA",
                                          "  -1  -1  -1  -1"
                                          "0"
                                          "  64  32"),
                                      row("hl_l1", "IF_A.TGA",
                                          "   0   0   9   9"
                                          "3"
                                          "   8   9")});
}

std::string header_table(const std::string& name)
{
    // Fields have no separators, so the name is padded to the 8 characters of NAME; otherwise
    // "set" would slide into that column.
    std::string row = name;
    row.resize(8, ' ');
    return archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}}, {row + "set"});
}

TEST(BmpResTest, TableRowsBecomeSortedSprites)
{
    const std::string image = sprite_table();
    Db db;
    ASSERT_EQ(db.open_memory(image.data(), int32_t(image.size()), 0), 1);
    BmpRes r;
    ASSERT_TRUE(r.read_rows(db));
    ASSERT_EQ(r.count, 3);
    // Sprites are numbered from 1 in sorted order: ARROW, hl_l1, HL_R1. The first table row
    // therefore comes out as number 3.
    EXPECT_STREQ(r.get_sprite(1)->name, "ARROW");
    EXPECT_STREQ(r.get_sprite(3)->name, "HL_R1");
    const SpriteRecord* s = r.find_sprite("Hl_R1");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->texture, "IF_A.TGA");
    EXPECT_EQ(s->left, 10);
    EXPECT_EQ(s->bottom, 39);
    EXPECT_EQ(s->flag, 1);
    EXPECT_EQ(s->width, 10);
    EXPECT_EQ(s->height, 20);
    EXPECT_EQ(r.find_sprite("HL_L1")->flag, 3);
    EXPECT_EQ(r.find_sprite("ARROW")->right, -1);
    EXPECT_EQ(r.find_sprite("HL_C1"), nullptr);
    EXPECT_EQ(r.find_sprite(nullptr), nullptr);
    // Both ends are probed: 0 lies below the first number and 4 is one past the count of 3.
    EXPECT_EQ(r.get_sprite(0), nullptr);
    EXPECT_EQ(r.get_sprite(4), nullptr);

    r.free();
    EXPECT_EQ(r.count, 0);
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.find_sprite("ARROW"), nullptr);
}

TEST(BmpResTest, RowsTooShortForTheColumnsAreRefused)
{
    // The row holds 9 characters where its two columns claim 8 + 32 = 40, and the columns for the
    // numbers are absent.
    const std::string image =
        archive_bytes::db({{"NAME", 'C', 8, 0}, {"TEXTURE", 'C', 32, 0}}, {"A       B"});
    Db db;
    ASSERT_EQ(db.open_memory(image.data(), int32_t(image.size()), 0), 1);
    BmpRes r;
    EXPECT_FALSE(r.read_rows(db));
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.find_sprite("A"), nullptr);
}

TEST(BmpResTest, LoadReadsFromInterfacAndKeepsTheOpenSet)
{
    TempDir dir;
    dir.write("RESOURCE/STD.SET", archive_bytes::resx({{"HEADER", header_table("STD")}}));
    dir.write("RESOURCE/INTERFAC.SET", archive_bytes::resx({{"HEADER", header_table("INTERFAC")},
                                                            {"TUTORIN", sprite_table()}}));
    // The RESOURCE paths are relative, so the working directory changes before init. Being
    // declared after dir, this object is also destroyed before it.
    ScopedChdir here(dir.path());
    gameset.init();
    // STD is opened first so that there is a current set for load to disturb: the table lives in
    // INTERFAC, yet STD has to be current again afterwards.
    ASSERT_EQ(gameset.open_set(gameset.find_set("STD")), 1);

    BmpRes r;
    ASSERT_TRUE(r.load("TUTORIN"));
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(gameset.set_open, 1);
    EXPECT_EQ(gameset.current_set, gameset.find_set("STD"));

    // A missing table: false, nothing loaded, the set still open.
    EXPECT_FALSE(r.load("NOSUCH"));
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(gameset.current_set, gameset.find_set("STD"));
    gameset.free();
}

TEST(BmpResTest, LoadWithoutAnInterfaceSetFails)
{
    TempDir dir;
    dir.write("RESOURCE/STD.SET", archive_bytes::resx({{"HEADER", header_table("STD")}}));
    ScopedChdir here(dir.path());
    gameset.init();
    // STD is the only set here and has number 1, which the checks at the end expect to find still
    // open.
    ASSERT_EQ(gameset.open_set(1), 1);
    BmpRes r;
    EXPECT_FALSE(r.load("TUTORIN"));
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(gameset.set_open, 1);
    EXPECT_EQ(gameset.current_set, 1);
    gameset.free();
}

} // namespace
