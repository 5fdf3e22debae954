// The play-throughs' own rules: a control is clicked only where a person
// could click it, and the 3D view only where no window covers it.
#include "PlayShell.h"

#include "en/GameSys.h"
#include "en2d/DialogObject.h"

#include <gtest/gtest.h>

namespace {

using namespace play;

class PlayerRules : public PlayShell
{};

Script refusals(Player& p)
{
    PLAY(p.wait_for([] { return shown_control("MainMenuStartGameButton") != nullptr; }, 50,
                    "the main menu"));
    PLAY(p.refused(p.click("NoSuchControl"), "no single shown control"));
    PLAY(p.click("MainMenuStartGameButton"));
    PLAY(p.wait_for([] { return game_sys.screen == GameSys::screen_game; }, 200, "the game"));
    co_await frames(10); // the bars take their state
    // Nothing to build on before a plot is bought, no hotel to enter, and
    // the minimap's picture reaches below the screen's edge.
    PLAY(p.refused(p.click("CreateBuildingButton"), "it is disabled"));
    PLAY(p.refused(p.click("TopMenuEnterFirmButton"), "no single shown control"));
    PLAY(p.refused(p.click("MiniMap_Map"), "off the screen"));
    // The plot list lies over the town.
    PLAY(p.click("BuyLandButton"));
    const DialogObject* list = shown_control("BuyLandList");
    PLAY_REQUIRE(list, "the plot list is shown");
    const int32_t x = (list->rect.x1 + list->rect.x2) / 2, y = (list->rect.y1 + list->rect.y2) / 2;
    PLAY(p.refused(p.click_world(x, y), "covered by BuyLandList"));
    PLAY(p.click_nth("BuyLandListPanelRecord", 0));
    PLAY(p.click("BuyLandListConfirmButton"));
    PLAY(p.click("BuyLandListCancelButton"));
    // The land menu lies over the bottom bar's buttons.
    PLAY(p.click("CreateBuildingButton"));
    PLAY(p.wait_for([] { return shown_control("LandModeMenu") != nullptr; }, 10, "the land menu"));
    PLAY(p.refused(p.click("PhotoButton"), "the pointer there is over LandModeMenu"));
}

TEST_F(PlayerRules, HiddenDisabledOffScreenAndCoveredControlsAreRefused)
{
    Player& p = player();
    EXPECT_EQ(run(refusals(p), 1500), 0);
    EXPECT_TRUE(p.ok) << p.refusal;
}

} // namespace
