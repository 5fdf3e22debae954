// Description files as `mkpack dlg` writes them: CR LF lines that the
// dialog store reads, a variant copy of a marked entry under its suffixed
// name, and sources the build refuses.
#include "DlgWriter.h"

#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Passes dialog sources through dlg_file and loads the text into a DialogResSets, so the entries
// are checked as the dialog store finds them. A "#@variant" line makes the writer put out the next
// entry twice, once under its own name and once with the suffix added. "#@size1280" and
// "#@offset1280" lines after it change the geometry of the copy alone. Sources that break these
// rules end the process with code 1 and are tried in death tests.
TEST(DlgWriterTest, LinesEndWithCrLfAndAMarkedEntryGetsItsVariant)
{
    const std::string out = mkpack::dlg_file("# the menu\n"
                                             "DialogGroup Menu\n"
                                             "{\n"
                                             "  size 1024 768\n"
                                             "  child { Exit }\n"
                                             "}\n"
                                             "#@variant _1280\n"
                                             "DialogObject Exit\n"
                                             "{ offset 10 10 }\n"
                                             "DialogObject Last { }\n");
    // The first line feed must come right after the first carriage return; the next check rules
    // out a doubled one, as from converting a line end twice.
    EXPECT_EQ(out.find("\n", 0), out.find("\r\n") + 1);
    EXPECT_EQ(out.find("\r\r"), std::string::npos);
    DialogResSets sets;
    sets.init();
    ASSERT_TRUE(sets.load_desc_memory(out.data(), int32_t(out.size())));
    // Menu, Exit, Exit_1280 and Last: the marked entry counts twice.
    EXPECT_EQ(sets.desc_count(), 4u);
    DialogDesc* exit = nullptr;
    DialogDesc* variant = nullptr;
    ASSERT_TRUE(sets.find_desc("Exit", exit));
    ASSERT_TRUE(sets.find_desc("Exit_1280", variant));
    EXPECT_EQ(variant->kind, 1);
    // No "#@offset1280" line is given, so the copy keeps the offset of its source entry.
    EXPECT_EQ(variant->offset.x, 10);
    DialogDesc* last = nullptr;
    EXPECT_TRUE(sets.find_desc("Last", last));
    EXPECT_FALSE(sets.find_desc("Last_1280", last)); // the mark covers one entry
}

TEST(DlgWriterTest, AVariantNamesItsChildrenWithTheSuffixAndTakesItsOwnGeometry)
{
    // Exit and Title carry marks of their own: the copy of Menu names Exit_1280 and Title_1280,
    // and those entries exist only if each child gets its variant too.
    const std::string out = mkpack::dlg_file("#@variant _1280\n"
                                             "#@size1280 1280 1024\n"
                                             "#@offset1280 5 6\n"
                                             "DialogGroup Menu\n"
                                             "{\n"
                                             "  size 1024 768\n"
                                             "  offset 1 2\n"
                                             "  child { Exit\n"
                                             "          Title }\n"
                                             "}\n"
                                             "#@variant _1280\n"
                                             "DialogObject Exit { }\n"
                                             "#@variant _1280\n"
                                             "DialogText Title { }\n");
    DialogResSets sets;
    sets.init();
    ASSERT_TRUE(sets.load_desc_memory(out.data(), int32_t(out.size())));
    DialogDesc* plain = nullptr;
    DialogDesc* big = nullptr;
    ASSERT_TRUE(sets.find_desc("Menu", plain));
    ASSERT_TRUE(sets.find_desc("Menu_1280", big));
    EXPECT_EQ(plain->size.x, 1024);
    EXPECT_EQ(plain->offset.y, 2);
    EXPECT_EQ(big->size.x, 1280);
    EXPECT_EQ(big->size.y, 1024);
    EXPECT_EQ(big->offset.x, 5);
    EXPECT_EQ(big->offset.y, 6);
    // Must hold before children[0] and children[1] are read.
    ASSERT_EQ(big->child_count, 2);
    EXPECT_STREQ(big->children[0], "Exit_1280");
    EXPECT_STREQ(big->children[1], "Title_1280");
    // The suffix goes into the copy's child list only; the plain entry still names the plain
    // children.
    ASSERT_EQ(plain->child_count, 2);
    EXPECT_STREQ(plain->children[0], "Exit");
    DialogDesc* d = nullptr;
    EXPECT_TRUE(sets.find_desc("Title_1280", d));
}

TEST(DlgWriterDeathTest, UnbalancedBracesAndOverlongTokensStopTheBuild)
{
    EXPECT_EXIT(mkpack::dlg_file("DialogObject A\n{\n"), testing::ExitedWithCode(1), "no closing");
    EXPECT_EXIT(mkpack::dlg_file("DialogObject A { } }\n"), testing::ExitedWithCode(1),
                "without its");
    // 257 characters, one more than a token may have.
    EXPECT_EXIT(mkpack::dlg_file("DialogObject " + std::string(257, 'x') + " { }\n"),
                testing::ExitedWithCode(1), "longer than 256");
    EXPECT_EXIT(mkpack::dlg_file("#@variant\nDialogObject A { }\n"), testing::ExitedWithCode(1),
                "wants a suffix");
    // A size line for the copy has nothing to act on when no "#@variant" line comes before it.
    EXPECT_EXIT(mkpack::dlg_file("#@size1280 10 10\nDialogObject A { }\n"),
                testing::ExitedWithCode(1), "without a variant");
    EXPECT_EXIT(mkpack::dlg_file("#@variant _1280\n#@offset1280 x\nDialogObject A { }\n"),
                testing::ExitedWithCode(1), "two numbers");
    // The body of A is empty, so it has no size line whose numbers 9 9 could replace.
    EXPECT_EXIT(mkpack::dlg_file("#@variant _1280\n#@size1280 9 9\nDialogObject A { }\n"),
                testing::ExitedWithCode(1), "alone");
}

} // namespace
