// The game-play settings' text format and look-ups, and the star scale.
#include "flow/Game.h"
#include "flow/GamePlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class GamePlayText : public testing::Test
{
protected:
    GamePlay play;

    void parse(const std::string& text)
    {
        play.parse_text(text.data(), static_cast<int32_t>(text.size()));
    }
    std::string value(const char* section, const char* key) const
    {
        const GamePlayEntry* e = play.find_entry(play.find_section(section), key);
        return e ? e->value : "<none>";
    }
};

TEST_F(GamePlayText, ATildeLineEndsTheText)
{
    parse("{CAMERA}\r\n[MF_MAXV]1.5\r\n~\r\n[AFTER]2\r\n{LATER}\r\n");
    EXPECT_EQ(play.section_count(), 1);
    EXPECT_EQ(value("CAMERA", "MF_MAXV"), "1.5");
    EXPECT_EQ(value("CAMERA", "AFTER"), "<none>");
    EXPECT_EQ(play.find_section("LATER"), nullptr);
}

TEST_F(GamePlayText, LinesAndTheirFirstCharacter)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* key;
        const char* expected;
    } cases[] = {
        {"blank comment with brackets", "{S}\n [K]1\n", "K", "<none>"},
        {"tab comment", "{S}\n\t[K]1\n", "K", "<none>"},
        {"slash comment", "{S}\n/[K]1\n", "K", "<none>"},
        {"value keeps its blanks", "{S}\n[K] a b \n", "K", " a b "},
        {"empty value", "{S}\n[K]\n", "K", ""},
        {"key up to the first bracket", "{S}\n[K]x]y\n", "K", "x]y"},
        {"entry before any section goes nowhere", "[K]1\n{S}\n", "K", "<none>"},
        {"a character above 126 stops the text", "{S}\n\xe9[J]1\n[K]2\n", "K", "<none>"},
        {"another first character stops it", "{S}\nX\n[K]2\n", "K", "<none>"},
        {"zero bytes end lines", std::string("{S}\0[K]3\0", 9), "K", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play.free();
        parse(c.text);
        EXPECT_EQ(value("S", c.key), c.expected);
    }
}

TEST_F(GamePlayText, LongLinesAreSplitAt289Characters)
{
    // The value is cut at 255 characters; the rest of the run is a line of
    // its own, whose first character ('v') ends the text.
    const std::string long_value(400, 'v');
    parse("{S}\n[K]" + long_value + "\n[L]2\n");
    const std::string v = value("S", "K");
    EXPECT_EQ(v.size(), 255u);
    EXPECT_EQ(value("S", "L"), "<none>");
}

TEST_F(GamePlayText, SectionsOfTwoTextsMergeAndLookUpsAreSorted)
{
    parse("{ZONE}\n[B]2\n{CAMERA}\n[Z]26\n[A]1\n");
    parse("{ZONE}\n[A]1\n");
    EXPECT_EQ(play.section_count(), 2);
    EXPECT_EQ(value("ZONE", "A"), "1");
    EXPECT_EQ(value("ZONE", "B"), "2");
    EXPECT_EQ(value("CAMERA", "A"), "1");
    EXPECT_EQ(value("CAMERA", "Z"), "26");
    EXPECT_EQ(value("camera", "A"), "<none>"); // names are case-sensitive
    EXPECT_EQ(play.find_entry(nullptr, "A"), nullptr);
    play.free();
    EXPECT_EQ(play.find_section("ZONE"), nullptr);
}

TEST(GamePlayStars, AScenarioPlaysAtFullValue)
{
    const int32_t kept = game.scenario;
    game.scenario = 0;
    EXPECT_FLOAT_EQ(game_play.scale_by_stars(100.0f, 8), 170.0f);
    EXPECT_FLOAT_EQ(game_play.star_multiplier(1), 0.3f);
    EXPECT_FLOAT_EQ(game_play.star_multiplier(9), 2.0f);
    EXPECT_FLOAT_EQ(game_play.star_multiplier(0), 0.0f);
    EXPECT_FLOAT_EQ(game_play.star_multiplier(10), 0.0f);
    game.scenario = 10;
    EXPECT_FLOAT_EQ(game_play.scale_by_stars(100.0f, 8), 100.0f);
    game.scenario = kept;
}

} // namespace
