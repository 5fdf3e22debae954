// Description files as `mkpack dlg` writes them: CR LF lines that the
// dialog store reads, a variant copy of a marked entry under its suffixed
// name, and sources the build refuses.
#include "DlgWriter.h"

#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    EXPECT_EQ(out.find("\n", 0), out.find("\r\n") + 1);
    EXPECT_EQ(out.find("\r\r"), std::string::npos);
    DialogResSets sets;
    sets.init();
    ASSERT_TRUE(sets.load_desc_memory(out.data(), int32_t(out.size())));
    EXPECT_EQ(sets.desc_count(), 4u);
    DialogDesc* exit = nullptr;
    DialogDesc* variant = nullptr;
    ASSERT_TRUE(sets.find_desc("Exit", exit));
    ASSERT_TRUE(sets.find_desc("Exit_1280", variant));
    EXPECT_EQ(variant->kind, 1);
    EXPECT_EQ(variant->offset.x, 10);
    DialogDesc* last = nullptr;
    EXPECT_TRUE(sets.find_desc("Last", last));
    EXPECT_FALSE(sets.find_desc("Last_1280", last)); // the mark covers one entry
}

TEST(DlgWriterDeathTest, UnbalancedBracesAndOverlongTokensStopTheBuild)
{
    EXPECT_EXIT(mkpack::dlg_file("DialogObject A\n{\n"), testing::ExitedWithCode(1), "no closing");
    EXPECT_EXIT(mkpack::dlg_file("DialogObject A { } }\n"), testing::ExitedWithCode(1),
                "without its");
    EXPECT_EXIT(mkpack::dlg_file("DialogObject " + std::string(257, 'x') + " { }\n"),
                testing::ExitedWithCode(1), "longer than 256");
    EXPECT_EXIT(mkpack::dlg_file("#@variant\nDialogObject A { }\n"), testing::ExitedWithCode(1),
                "wants a suffix");
}

} // namespace
