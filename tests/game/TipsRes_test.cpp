// The tips tables from rows written here, through their caches: tips find
// their types, the tip to show follows the shown flags of the settings,
// and a type of more tips than it has flags is refused.
#include "TableBuild.h"
#include "TestTables.h"

#include "tables/TipsRes.h"

#include "en/GameSettings.h"
#include "ilib/ArchiveBytes.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using test_tables::pad;

std::string num(int v, int width)
{
    std::string s = std::to_string(v);
    return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

struct Type
{
    std::string code, title;
    int count;
    std::string room;
};

struct Tip
{
    std::string type;
    int number, a, b;
    std::string text;
};

class TipsTest : public TableBuildTest
{
protected:
    void SetUp() override { std::memset(game_settings.gs.tips_shown, 0, 420); }
    void TearDown() override
    {
        TableBuildTest::TearDown();
        std::memset(game_settings.gs.tips_shown, 0, 420);
    }

    void write_tables(const std::vector<Type>& types, const std::vector<Tip>& tips)
    {
        std::vector<std::string> trows, rows;
        for (const Type& t : types)
            trows.push_back(pad(t.code, 32) + pad(t.title, 32) + num(t.count, 2) + pad(t.room, 8));
        for (const Tip& t : tips)
            rows.push_back(pad(t.type, 32) + num(t.number, 2) + num(t.a, 2) + num(t.b, 1) +
                           pad(t.text, 200));
        write_standard_set({{"TIPSTYPE", 74, trows}, {"TIPS", 237, rows}});
    }

    static void mark_shown(int type, int number)
    {
        reinterpret_cast<uint8_t*>(game_settings.gs.tips_shown)[30 * (type - 1) + number] = 1;
    }
};

using TipsDeathTest = TipsTest;

const std::vector<Type> three_types = {
    {"BUILD", "Building", 3, ""}, {"GUESTS", "Your guests", 0, "ANY"}, {"MONEY", "Money", 2, ""}};

TEST_F(TipsTest, TipsFindTheirTypesAndTheTipToShowFollowsTheShownFlags)
{
    write_tables(three_types, {{"build", 1, 3, 1, "Place a room first."},
                               {"BUILD", 2, 0, 0, "Then a door."},
                               {"MONEY", 1, 0, 0, "Watch the money."},
                               {"BUILD", 3, 0, 0, "Lastly a desk."},
                               {"NOSUCH", 1, 0, 0, "Nobody's tip."},
                               {"BUILD", 2, 0, 0, "A later second tip."}});
    build_and_reload({&tips_res});
    ASSERT_NE(tips_res.tips_type, nullptr);
    EXPECT_EQ(tips_res.tips_type->loaded, 1); // the sub-table loads with its parent
    ASSERT_EQ(tips_res.count, 6);
    const TipsTypeRow& build = *tips_res.tips_type->row(1);
    EXPECT_STREQ(build.title, "Building");
    EXPECT_EQ(+build.tip_count, 3);
    EXPECT_EQ(+build.room_type, 0);
    EXPECT_EQ(+tips_res.tips_type->row(2)->room_type, -1);

    const TipRow& first = *tips_res.row(1);
    EXPECT_EQ(+first.type, 1); // the type's code in any case
    EXPECT_EQ(+first.tip_number, 1);
    EXPECT_EQ(+first.value_a, 3);
    EXPECT_EQ(+first.value_b, 1);
    EXPECT_STREQ(first.text, "Place a room first.");
    EXPECT_EQ(+tips_res.row(5)->type, 0);

    // Two rows of one type and number: the later one.
    EXPECT_EQ(tips_res.find_tip(1, 2), tips_res.row(6));
    EXPECT_EQ(tips_res.find_tip(1, 4), nullptr);

    EXPECT_EQ(tips_res.tip_for_type(2), 0); // no tips in the type
    EXPECT_EQ(tips_res.first_unshown_tip(1), 1);
    EXPECT_EQ(tips_res.check_tip(), 1);
    EXPECT_TRUE(Tips::any_tip_due());
    mark_shown(1, 1);
    EXPECT_EQ(tips_res.first_unshown_tip(1), 6);
    EXPECT_EQ(tips_res.tip_for_type(1), 6);
    mark_shown(1, 2);
    mark_shown(1, 3);
    // All shown: none is due, but the type keeps giving its last tip.
    EXPECT_EQ(tips_res.first_unshown_tip(1), 0);
    EXPECT_EQ(tips_res.tip_for_type(1), 4);
    EXPECT_EQ(tips_res.check_tip(), 4);
    EXPECT_TRUE(Tips::any_tip_due()); // type 3
    mark_shown(3, 1);
    mark_shown(3, 2);
    EXPECT_FALSE(Tips::any_tip_due());

    EXPECT_FALSE(tips_res.has_previous_tip(1));
    EXPECT_TRUE(tips_res.has_next_tip(1));
    EXPECT_TRUE(tips_res.has_previous_tip(4));
    EXPECT_FALSE(tips_res.has_next_tip(4));
    EXPECT_FALSE(tips_res.has_next_tip(0));
}

TEST_F(TipsTest, AMissingTipWithinTheCountIsNoTip)
{
    write_tables({{"BUILD", "Building", 3, ""}}, {{"BUILD", 2, 0, 0, "The only one."}});
    build_and_reload({&tips_res});
    EXPECT_EQ(tips_res.first_unshown_tip(1), 1);
    mark_shown(1, 2);
    EXPECT_EQ(tips_res.first_unshown_tip(1), 0);
    EXPECT_EQ(tips_res.tip_for_type(1), 0); // its last tip is missing too
    EXPECT_EQ(tips_res.tip_for_type(15), 0);
}

TEST_F(TipsTest, TheShownFlagsStayInsideTheSettingsBlock)
{
    mark_shown(2, 30); // lies where type 3's unused flag 0 is
    EXPECT_TRUE(tip_shown(2, 30));
    EXPECT_FALSE(tip_shown(3, 1));
    EXPECT_FALSE(tip_shown(14, 29));
    // The last type's 30th flag would lie past the block.
    EXPECT_TRUE(tip_shown(14, 30));
    EXPECT_TRUE(tip_shown(0, 1));
    EXPECT_TRUE(tip_shown(1, 0));
}

TEST_F(TipsDeathTest, ATypeOfMoreTipsThanFlagsIsRefused)
{
    write_tables({{"BUILD", "Building", 31, ""}}, {});
    EXPECT_EXIT(build_and_reload({&tips_res}), testing::ExitedWithCode(254),
                "Exceed 30 tips in one tip type\\.");
    write_tables({{"BUILD", "Building", 30, ""}}, {});
    build_and_reload({&tips_res});
    EXPECT_EQ(+tips_res.tips_type->row(1)->tip_count, 30);
}

} // namespace
