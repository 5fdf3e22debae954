// The game record as a saved game holds it, its help lines and the
// per-game reset.
#include "flow/Game.h"

#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The global record restored after each test.
class GameRecord : public testing::Test
{
protected:
    Game saved = game;
    ~GameRecord() override { game = saved; }

    static uint8_t* bytes(GameImage& image) { return reinterpret_cast<uint8_t*>(&image); }
};

TEST_F(GameRecord, FieldsLieAtTheirFileOffsetsLittleEndian)
{
    game = Game();
    game.scenario = 0x01020304;
    GameImage image{};
    game.save_image(image);
    const uint8_t* b = bytes(image);
    EXPECT_EQ(std::vector<uint8_t>(b + 2105, b + 2109), std::vector<uint8_t>({4, 3, 2, 1}));
    EXPECT_EQ(b[2104], 0); // the campaign chapter before it
    EXPECT_EQ(b[2109], 0); // the sandbox row after it

    struct Case
    {
        size_t at;
        int32_t value;
        int32_t (*read)();
    } cases[] = {
        {2119, 7, [] { return game.main_goals[0].type; }},
        {2119 + 345 * 7 + 9, 1234, [] { return game.main_goals[7].target; }},
        {4879, 21, [] { return game.side_goals[0].type; }},
        {4879 + 18, 11, [] { return game.side_goals[0].points; }},
        {4879 + 345 * 7 + 13, 44, [] { return game.side_goals[7].param2; }},
        {7639, 12, [] { return game.goal_period; }},
        {7643, 2455198, [] { return game.deadline; }},
        {2111, 3, [] { return game.main_goal_count; }},
        {2115, 1, [] { return game.side_goal_count; }},
        {2056, 30, [] { return game.souvenirs; }},
        {2050, 2, [] { return game.floor_display_mode; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        GameImage in{};
        std::memcpy(bytes(in) + c.at, &c.value, 4);
        game.load_image(in);
        EXPECT_EQ(c.read(), c.value);
    }
    GameImage in{};
    const float last = 42.5f;
    std::memcpy(bytes(in) + 7847, &last, 4);
    bytes(in)[2055] = 0xff;
    bytes(in)[2064 + 31] = 1;
    game.load_image(in);
    EXPECT_EQ(game.rating_history[Game::rating_weeks - 1], 42.5f);
    EXPECT_EQ(game.end_result, -1);
    EXPECT_EQ(game.room_unlocks[31], 1);
}

TEST_F(GameRecord, AnImageReadAndWrittenBackIsByteIdentical)
{
    // Noise everywhere, also behind the texts' terminators.
    TestRandom random(55);
    GameImage noise{};
    for (size_t i = 0; i < sizeof noise; ++i)
        bytes(noise)[i] = static_cast<uint8_t>(random.below(256));
    game.load_image(noise);
    GameImage written{};
    game.save_image(written);
    EXPECT_EQ(std::memcmp(&written, &noise, sizeof noise), 0);
}

TEST_F(GameRecord, EveryHelpTextEmptiesTheSecondLine)
{
    const char* texts[] = {"Too close to the wall", "Too close to the wall", "", nullptr};
    for (const char* t : texts) {
        game.set_help_subtext("Press Escape to cancel");
        GameImage image{};
        game.save_image(image);
        ASSERT_EQ(bytes(image)[1025], 'P');
        game.set_help_text(t);
        game.save_image(image);
        EXPECT_EQ(bytes(image)[1025], 0) << (t ? t : "null");
        EXPECT_STREQ(game.help_text, t ? t : "");
    }
}

TEST_F(GameRecord, HelpLinesAreCutAt1024Characters)
{
    const std::string longer(1500, 'x');
    game.set_help_text(longer.c_str());
    EXPECT_EQ(std::strlen(game.help_text), 1024u);
    game.set_help_subtext(longer.c_str());
    EXPECT_EQ(std::strlen(game.help_subtext), 1024u);
    EXPECT_EQ(std::strlen(game.help_text), 1024u); // the first line keeps its text
}

TEST_F(GameRecord, ResetClearsThePerGameFieldsOnly)
{
    GameImage full{};
    std::memset(&full, 0x5a, sizeof full);
    game.load_image(full);
    game.reset();
    EXPECT_EQ(game.souvenirs, 30);
    EXPECT_EQ(game.finished, 0);
    EXPECT_EQ(game.end_result, 0);
    EXPECT_EQ(game.guests_moved, 0);
    EXPECT_EQ(game.sandbox_row, 0);
    EXPECT_EQ(game.wishes_granted, 0);
    for (int i = 0; i < Game::room_kinds; ++i)
        EXPECT_EQ(game.room_unlocks[i], 0);
    for (int i = 0; i < Game::rating_weeks; ++i)
        EXPECT_EQ(game.rating_history[i], 0.0f);
    // Goals, period, deadline, the campaign, the scenario and the help
    // lines stay.
    GameImage after{};
    game.save_image(after);
    for (size_t at :
         {size_t(0), size_t(1025), size_t(2100), size_t(2104), size_t(2105), size_t(2110),
          size_t(2111), size_t(2119), size_t(4879), size_t(7639), size_t(7643)})
        EXPECT_EQ(bytes(after)[at], 0x5a) << at;
}

} // namespace
