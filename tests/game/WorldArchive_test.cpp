/*
 * Checks how a world's archives are found, opened and read, and how the text in them is parsed.
 * The archive tests write .res files into a temporary folder, open them through `WorldArchive`,
 * and judge failures by the return value and by the message boxes collected in `boxes`. The last
 * two tests need no folder: they feed strings to `Filetxt` in memory and read them with `map_text`
 * and `WorReader`.
 */
#include "world/WorldArchive.h"

#include "WorldTestKit.h"
#include "ilib/Degrees.h"
#include "ilib/Misc.h"

#include "ilib/Filetxt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace world_test;

namespace {

class WorldArchiveTest : public WorldFolderTest
{};

TEST_F(WorldArchiveTest, ArchivesAndMembersAreNamedFromWorldAndOwner)
{
    EXPECT_EQ(WorldArchive::archive_path("DEMOW", "DEMOW"), "MAP\\DEMOW\\DEMOW_DEMOW.res");
    EXPECT_EQ(WorldArchive::archive_path("DEMOW", "S00"), "MAP\\DEMOW\\DEMOW_S00.res");
    EXPECT_EQ(WorldArchive::member_name("DemoW", ".wor"), "DEMOW.WOR");
}

TEST_F(WorldArchiveTest, MembersAreFoundWhateverTheCaseTheLoaderUses)
{
    // The members are stored in capitals and asked for as "s1", ".Stg" and ".pla", so each lookup
    // has to ignore case in both the name and the extension.
    write_archive("TW", "S1", {{"S1.STG", "Sector 1\r\n"}, {"S1.PLA", "x"}});
    WorldArchive a;
    ASSERT_TRUE(a.open("TW", "S1", true));
    EXPECT_TRUE(a.has("s1", ".stg"));
    EXPECT_FALSE(a.has("s1", ".gri"));
    Filetxt text;
    ASSERT_TRUE(a.open_text("s1", ".Stg", text, true));
    EXPECT_STREQ(text.token(1), "Sector");
    int32_t size = 0;
    ASSERT_NE(a.read("S1", ".pla", size, true), nullptr);
    EXPECT_EQ(size, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WorldArchiveTest, AMissingRequiredFileNamesArchiveAndMember)
{
    WorldArchive a;
    EXPECT_FALSE(a.open("TW", "S1", false));
    EXPECT_TRUE(boxes.empty()) << "an optional archive is looked for quietly";
    EXPECT_FALSE(a.open("TW", "S1", true));
    EXPECT_TRUE(box_names({"MAP\\TW\\TW_S1.res"}));

    boxes.clear();
    // Now the archive exists but holds only S1.PLA, so a box about S1.STG has to name the member
    // as well as the archive.
    write_archive("TW", "S1", {{"S1.PLA", "x"}});
    ASSERT_TRUE(a.open("TW", "S1", true));
    Filetxt text;
    // Starts at 5 so that the 0 expected below proves a failed read writes the size.
    int32_t size = 5;
    EXPECT_EQ(a.read("S1", ".gri", size, false), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(a.open_text("S1", ".stg", text, true));
    EXPECT_TRUE(box_names({"MAP\\TW\\TW_S1.res", "S1.STG"})) << ::testing::PrintToString(boxes);

    // A file that is no archive is refused, not read.
    boxes.clear();
    dir.write("MAP/TW/TW_BAD.res", "junk");
    EXPECT_FALSE(a.open("TW", "BAD", true));
    // The same object had S1 open a moment ago; a refused open leaves it closed, not still on the
    // earlier archive.
    EXPECT_FALSE(a.is_open());
    EXPECT_FALSE(boxes.empty());
}

TEST_F(WorldArchiveTest, NamesThatWouldLeaveTheMapFolderAreRefused)
{
    const char* bad[] = {"", "..", "a..b", "x/y", "x\\y", "c:", "/etc"};
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Misc::is_plain_name(name));
        boxes.clear();
        WorldArchive a;
        EXPECT_FALSE(a.open("TW", name, true));
        EXPECT_FALSE(a.open(name, "S1", true));
        // One box for each of the two opens: the bad name is refused both as the sector and as the
        // world.
        EXPECT_EQ(boxes.size(), 2u);
    }
    EXPECT_FALSE(Misc::is_plain_name(nullptr));
    EXPECT_TRUE(Misc::is_plain_name("S00"));
    EXPECT_TRUE(Misc::is_plain_name("a.b"));
}

TEST(MapTextTest, PairsLinesAndAngles)
{
    const std::string s =
        crlf({"K 12 K abc K 99999999999 K -99999999999 K 2.5x", "F nan F inf F -1e40 F 1e-3",
              "Name  S00;", "HD 180 hd 90 H 2", "Key  rest of it", "last"});
    Filetxt t;
    t.open_memory(s.data(), static_cast<int32_t>(s.size()));
    EXPECT_EQ(map_text::pair_int(t), 12);
    EXPECT_EQ(map_text::pair_int(t), 0) << "not a number";
    EXPECT_EQ(map_text::pair_int(t), INT32_MAX);
    EXPECT_EQ(map_text::pair_int(t), INT32_MIN);
    EXPECT_FLOAT_EQ(map_text::pair_float(t), 2.5f);
    // Uses up nan, inf and -1e40; the last is a valid number but too large for a float, and it too
    // reads as 0.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(map_text::pair_float(t), 0.0f) << "not a finite number";
    EXPECT_FLOAT_EQ(map_text::pair_float(t), 1e-3f);
    // Seven characters and the terminator: "rest of it" is cut to "rest of", which fills the array
    // exactly.
    char out[8];
    map_text::key_line(t, out, 7, true);
    EXPECT_STREQ(out, "S00") << "the last character is dropped";
    EXPECT_FLOAT_EQ(map_text::angle(t, "HD"), 180 * radians_per_degree);
    EXPECT_FLOAT_EQ(map_text::angle(t, "HD"), 90 * radians_per_degree) << "any case";
    // The key here is "H", not "HD", so its 2 comes back as it stands, without the conversion from
    // degrees.
    EXPECT_FLOAT_EQ(map_text::angle(t, "HD"), 2.0f);
    map_text::key_line(t, out, 7);
    EXPECT_STREQ(out, "rest of") << "cut to the field";
    map_text::line(t, out, 7);
    EXPECT_STREQ(out, "last");
    // At the end everything reads empty.
    EXPECT_EQ(map_text::pair_int(t), 0);
    map_text::line(t, out, 7, true);
    EXPECT_STREQ(out, "");
}

TEST(WorReaderTest, ACutDescriptionEndsWithoutReadingPastIt)
{
    const std::string whole = wor(2, 3, node("S00", 128, 128, 256, 256) + node("S01", 1, 2, 3, 4));
    // Tries each length from nothing to the whole text, so the cut falls once at every byte of the
    // header and of both nodes.
    for (size_t n = 0; n <= whole.size(); n++) {
        Filetxt t;
        t.open_memory(whole.data(), static_cast<int32_t>(n));
        WorHeader h;
        WorReader::read_header(t, h);
        NodeRecord r;
        int nodes = 0;
        while (WorReader::next_node(t, r))
            nodes++;
        // Only an upper limit, because the number of nodes a cut text yields depends on where the
        // cut falls.
        EXPECT_LE(nodes, 2);
        if (n == whole.size()) {
            EXPECT_EQ(nodes, 2);
            EXPECT_FLOAT_EQ(h.width, 2.0f);
            EXPECT_FLOAT_EQ(h.depth, 3.0f);
            // The last call of `next_node` failed, yet the record must still hold the second node.
            // Its numbers come back times 32: 1 gives 32, 3 gives 96 and 4 gives 128.
            EXPECT_STREQ(r.name, "S01");
            EXPECT_FLOAT_EQ(r.centre.x, 32.0f);
            EXPECT_FLOAT_EQ(r.width, 96.0f);
            EXPECT_FLOAT_EQ(r.depth, 128.0f);
        }
    }
}

} // namespace
