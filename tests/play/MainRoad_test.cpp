// The hotel's main road played as a person plays it.
#include "PlayShell.h"

#include "en/GameSys.h"
#include "flow/Game.h"

#include <gtest/gtest.h>

namespace {

using namespace play;

class MainRoad : public PlayShell
{};

Script start_a_game(Player& p)
{
    PLAY(p.wait_for([] { return shown_control("MainMenuStartGameButton") != nullptr; }, 50,
                    "the main menu"));
    PLAY(p.click("MainMenuStartGameButton"));
    PLAY(p.wait_for([] { return game_sys.screen == GameSys::screen_game; }, 200, "the game"));
    p.note("a game in the town");
}

TEST_F(MainRoad, AGameStartsFromTheMainMenu)
{
    Player& p = player();
    EXPECT_EQ(run(start_a_game(p), 400), 0);
    EXPECT_TRUE(p.ok);
}

} // namespace
