// The awards of a game: the award rows' parser, adding and removing with
// the won flags, the draw of an award not won yet, the daily check's
// stages and its once-per-type rule, and the saved list.
#include "SavedBytes.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "flow/AwardList.h"
#include "flow/FlowTables.h"
#include "rooms/Layout.h"
#include "tables/ObjectRes.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class AwardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game_clock.day = 40;
        rows(5);
    }
    void TearDown() override
    {
        award_list.free();
        award_res.unload();
        layout_list.free();
        firm_list.clear();
        group_list.clear();
        group_list.player_group_number = 0;
        ObjectRes::destroy_registry();
    }
    // n award rows and a list initialised for them.
    void rows(int n)
    {
        award_list.free();
        award_res.unload();
        award_res.open();
        award_res.loaded = 1;
        for (int i = 0; i < n; ++i)
            award_res.append(nullptr, 0, 0);
        award_list.init();
    }
    // An open firm of the player's group; its number.
    int32_t open_firm()
    {
        if (!group_list.player_group_number)
            group_list.player_group_number = group_list.add_new("G", "G", 0.0f);
        auto* f = new Firm;
        const int32_t n = firm_list.append(f);
        f->group = group_list.player_group_number;
        f->state = Firm::state_open;
        return n;
    }
    // A layout of the firm with one room and the rating.
    Layout& rated_layout(int32_t firm, int32_t kind, float rating)
    {
        Layout& l = *layout_list.get(layout_list.add_new(kind, firm));
        l.add_room_number(1);
        l.rating = rating;
        return l;
    }
};

TEST_F(AwardTest, TheRowParserTakesTheNameAndThreeTrimmedTexts)
{
    std::string row(224, ' ');
    row.replace(0, 9, "BEST INN ");
    row.replace(32, 12, "First text  ");
    row.replace(96, 6, "Second");
    row.replace(160, 64, std::string(64, 'x'));
    AwardRow r{};
    award_res.parse_row(row.c_str(), r);
    EXPECT_STREQ(r.head.name, "BEST INN");
    EXPECT_STREQ(r.text1, "First text");
    EXPECT_STREQ(r.text2, "Second");
    EXPECT_EQ(std::strlen(r.text3), 63u) << "kept within its 64 bytes";
}

TEST_F(AwardTest, AddingSetsTheWonFlagAndRefusesTypesThatAreNotRows)
{
    EXPECT_EQ(award_list.type_count(), 5);
    EXPECT_EQ(award_list.add(3), 1);
    EXPECT_EQ(award_list.add(5), 2);
    for (int32_t bad : {0, 6, 255, -1})
        EXPECT_EQ(award_list.add(bad), 0) << bad;
    EXPECT_EQ(award_list.count(), 2);
    EXPECT_TRUE(award_list.won(3));
    EXPECT_FALSE(award_list.won(4));
    EXPECT_EQ(+award_list.get(2)->type, 5);
    EXPECT_EQ(+award_list.get(2)->day, 40);

    award_list.remove(1);
    EXPECT_FALSE(award_list.won(3));
    ASSERT_EQ(award_list.count(), 1);
    EXPECT_EQ(+award_list.get(1)->number, 1) << "numbered by its place";
    EXPECT_EQ(+award_list.get(1)->type, 5);
}

TEST_F(AwardTest, PickUnwonDrawsOnlyTypesAboveOneThatAreNotWon)
{
    award_list.add(2);
    award_list.add(4);
    for (uint32_t seed = 1; seed < 200; ++seed) {
        misc.set_seed(seed);
        const int32_t t = award_list.pick_unwon();
        EXPECT_TRUE(t == 3 || t == 5) << t;
    }
    award_list.add(3);
    award_list.add(5);
    EXPECT_EQ(award_list.pick_unwon(), 0) << "every type won";
    // Type 1 is never drawn, even when it is the only one left.
    rows(1);
    EXPECT_EQ(award_list.pick_unwon(), 0);
    // No award rows at all: nothing to draw, and no draw.
    rows(0);
    misc.set_seed(77);
    EXPECT_EQ(award_list.pick_unwon(), 0);
    EXPECT_EQ(misc.get_seed(), 77u);
}

TEST_F(AwardTest, WithoutAnActiveFirmTheCheckDrawsNothing)
{
    const int32_t n = open_firm();
    firm_list.get(n)->state = Firm::state_closed;
    rated_layout(n, 3, 100.0f); // its firm is closed
    misc.set_seed(1234);
    EXPECT_EQ(award_check(), 0);
    EXPECT_EQ(misc.get_seed(), 1234u) << "no random number drawn";
}

TEST_F(AwardTest, APerfectLayoutEarnsOneAwardPerRoomKind)
{
    const int32_t n = open_firm();
    Layout& a = rated_layout(n, 3, 100.0f);
    misc.set_seed(9);
    const int32_t t = award_check();
    EXPECT_GE(t, 2);
    EXPECT_EQ(award_list.rated100[2], 1);
    ASSERT_EQ(award_list.add(t), 1);
    // The kind's flag is set: another layout of the kind earns nothing more.
    rated_layout(n, 3, 100.0f);
    EXPECT_EQ(award_check(), 0);
    // Just below 100 is not perfect; a layout without rooms does not count.
    a.rating = 99.9f;
    Layout& b = rated_layout(n, 4, 99.99f);
    EXPECT_EQ(award_check(), 0);
    b.rating = 100.0f;
    b.rooms.reset();
    EXPECT_EQ(award_check(), 0);
}

TEST_F(AwardTest, AnAwardTypeIsGivenOncePerGame)
{
    rows(2); // types 1 and 2: the draw can only give 2
    const int32_t n = open_firm();
    rated_layout(n, 5, 100.0f);
    award_list.add(2);
    EXPECT_EQ(award_check(), 0);
}

TEST_F(AwardTest, TheSavedListComesBackWithItsFlags)
{
    SavedBytes io;
    // Without awards: the count, the kind flags and the won flags.
    award_list.rated100[4] = 1;
    std::vector<uint8_t> empty = io.written(award_list);
    EXPECT_EQ(empty.size(), 4u + 2 + 14 + 2 + 5);
    award_list.add(2);
    award_list.add(4);
    const std::vector<uint8_t> bytes = io.written(award_list);
    EXPECT_EQ(bytes.size(), empty.size() + 2 * (2 + 7));
    award_list.free();
    award_list.init();
    ASSERT_EQ(io.read(award_list, bytes), 1);
    EXPECT_EQ(award_list.count(), 2);
    EXPECT_EQ(+award_list.get(2)->type, 4);
    EXPECT_TRUE(award_list.won(4));
    EXPECT_EQ(award_list.rated100[4], 1);
    EXPECT_EQ(io.written(award_list), bytes);

    // A cut file is refused and the list keeps what it had.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_EQ(io.read(award_list, cut), 0);
    EXPECT_EQ(award_list.count(), 2);
    // Loading the empty save leaves the list empty, with its flags.
    ASSERT_EQ(io.read(award_list, empty), 1);
    EXPECT_EQ(award_list.count(), 0);
    EXPECT_FALSE(award_list.won(4));
    EXPECT_EQ(award_list.rated100[4], 1);
}

} // namespace
