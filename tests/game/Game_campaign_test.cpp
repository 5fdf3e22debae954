// The random campaign: chapter difficulties, chapters set up again
// identically, and the generator given back.
#include "flow/Game.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The campaign works on globals, so the fixture copies them, hands each test a fresh record and
// clock, and puts the old values back.
class Campaign : public testing::Test
{
protected:
    // Member initialisers run before the constructor's body, so these copies are taken before the
    // body overwrites game and game_clock.
    Game saved = game;
    GameClock clock_saved = game_clock;
    uint32_t seed_saved = misc.get_seed();
    uint8_t difficulty_saved = game_settings.cfg.difficulty;
    int32_t level_saved = Game::campaign_level;

    Campaign()
    {
        game = Game();
        game_clock.init(2009, 1, 1, 480.0f, 0, 0.0f, 1440.0f);
    }
    ~Campaign() override
    {
        game = saved;
        game_clock = clock_saved;
        misc.set_seed(seed_saved);
        game_settings.cfg.difficulty = difficulty_saved;
        Game::campaign_level = level_saved;
    }
};

TEST_F(Campaign, ChapterDifficultiesRiseToTheLevel)
{
    std::vector<int32_t> level8, level1;
    for (int32_t c = 1; c <= Game::campaign_chapter_count(); ++c) {
        level8.push_back(Game::chapter_difficulty(8, c));
        level1.push_back(Game::chapter_difficulty(1, c));
    }
    // The values lie on a straight line from 1 to the level, rounded: chapter 3 at level 8 is 1 +
    // 7 * 2 / 9 = 2.56, so 3.
    EXPECT_EQ(level8, std::vector<int32_t>({1, 2, 3, 3, 4, 5, 6, 6, 7, 8}));
    EXPECT_EQ(level1, std::vector<int32_t>(10, 1));
}

TEST_F(Campaign, TheSameChapterTwiceGivesIdenticalGoalsAndTheGeneratorBack)
{
    misc.set_seed(777);
    Game::campaign_level = 6;
    game.start_random_campaign(-1);
    EXPECT_EQ(game.campaign_chapter, 1);
    EXPECT_GE(game.campaign_seed, 0);
    EXPECT_EQ(Game::campaign_level, 6);

    // Setting up a chapter may draw numbers, but the generator must stand afterwards where it
    // stood before.
    const uint32_t before = misc.get_seed();
    game.setup_campaign_chapter(4);
    EXPECT_EQ(misc.get_seed(), before);
    GameImage first{};
    game.save_image(first);
    EXPECT_EQ(game_settings.cfg.difficulty, Game::chapter_difficulty(6, 4));

    misc.random_step(); // whatever ran between the two
    game.clear_goals();
    game.setup_campaign_chapter(4);
    GameImage again{};
    game.save_image(again);
    // A bytewise comparison, which is why both images start from {}: bytes that save_image leaves
    // alone are then equal.
    EXPECT_EQ(std::memcmp(&first, &again, sizeof first), 0);
}

TEST_F(Campaign, AWonChapterMovesOnAndALostOneIsOfferedAgain)
{
    game.campaign_seed = 99;
    Game::campaign_level = 8;
    game.campaign_chapter = 3;
    // -1 stands for a lost chapter and 1 for a won one; only the second moves the chapter from 3
    // to 4.
    game.end_result = -1;
    game.next_campaign_chapter();
    EXPECT_EQ(game.campaign_chapter, 3);
    game.end_result = 1;
    game.next_campaign_chapter();
    EXPECT_EQ(game.campaign_chapter, 4);
}

TEST_F(Campaign, NoHotelRowDrawsNothingAndGivesTheGeneratorBack)
{
    misc.set_seed(4321);
    game.campaign_seed = 5;
    EXPECT_EQ(game.pick_distinct_randoms(10), 0);
    EXPECT_EQ(misc.get_seed(), 4321u);
}

} // namespace
