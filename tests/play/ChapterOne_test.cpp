// The first learning chapter played through as a person plays it: started
// from the campaign browser, the inn entered, a guest waiting in the lobby
// clicked and its window's pages followed, the clock started, the bottom
// bar's lists, the floors, a photo and the gallery, to its last page; won,
// it opens the second chapter in the browser.
#include "Campaign.h"
#include "GuestsInView.h"
#include "PlayInput.h"

#include "en/GameSys.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogObject.h"
#include "ensound/Photos.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "savegame/HallOfFame.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace play;
namespace c = play::campaign;

class ChapterOne : public c::CampaignShell
{};

// A guest of the inn in its lobby, in front of the other figures and
// clear of the tutorial's window, where a player aims at it.
std::optional<guests::InView> guest_to_click()
{
    for (const guests::InView& g : guests::in_view())
        if (g.in_lobby && g.in_front &&
            !(g.x >= tutorial.x1 && g.x <= tutorial.x2 && g.y >= tutorial.y1 && g.y <= tutorial.y2))
            return g;
    return std::nullopt;
}

// The learning campaign's browser from the main menu: a first-time player
// says yes to learning from the start.
Script open_learning_browser(Player& p)
{
    PLAY(p.wait_for([] { return shown("MainMenuCampaignGameButton"); }, 100, "the main menu"));
    PLAY(p.click("MainMenuCampaignGameButton"));
    PLAY(p.click("CampaignLearningButton"));
    co_await frames(2);
    if (const DialogObject* yes = c::popup_button("YesButton"))
        PLAY(p.click_object(yes));
    PLAY(
        p.wait_for([] { return shown("DuzavCampaignMenuTitleText"); }, 20, "the campaign browser"));
    co_await frames(2);
}

// The browser's next arrow clicked as long as it shows and turns the row:
// the last chapter it offers.
Script last_offered(Player& p, int32_t& last)
{
    for (int i = 0; i < 10 && shown_control("DuzavCampaign_NextButton"); ++i) {
        const int32_t at = c::title_number();
        PLAY(p.click("DuzavCampaign_NextButton"));
        co_await frames(2);
        if (c::title_number() == at)
            break;
    }
    last = c::title_number();
    p.note("the browser offers up to \"" + text_of("DuzavCampaignMenuTitleText") + "\"");
}

// The browser's arrows back to the row.
Script back_to(Player& p, int32_t row)
{
    for (int i = 0; i < 10 && c::title_number() > row; ++i)
        PLAY(p.click("DuzavCampaign_PrevButton"));
    PLAY_REQUIRE(c::title_number() == row, "the browser back on row " << row);
}

// What the chapter showed on its way.
struct Seen
{
    int32_t guest = 0;                             // the guest clicked
    int32_t detail = 0;                            // the unit the detail window showed
    int32_t offered_before = 0, offered_after = 0; // the browser's last chapter
    int32_t next_chapter = 0;                      // the chapter started afterwards
    float speed = 0.0f;                            // the clock's speed once page 10 turned
    int32_t photos = 0;                            // the photos once page 15 turned
    bool closed = false;                           // the last page closed
    int8_t result = 0;                             // the game's end
};

Script chapter1(Player& p, Seen& seen)
{
    PLAY(open_learning_browser(p));
    PLAY(last_offered(p, seen.offered_before));
    PLAY(back_to(p, 1));
    PLAY(c::start_from_browser(p));
    PLAY(c::page_opens(p, 1, 20));
    PLAY_REQUIRE(tutorial.chapter() == 1, "chapter 1 runs, not " << tutorial.chapter());
    PLAY(c::next(p, 1));
    PLAY(c::follow(p, 2, 1));
    co_await frames(60); // the glide into the lobby
    for (int page = 3; page <= 5; ++page)
        PLAY(c::next(p, page));
    // The chapter's clock stands: the guests wait where they stood.
    PLAY(c::page_opens(p, 6));
    std::optional<guests::InView> g = guest_to_click();
    PLAY_REQUIRE(g, "a guest in the lobby to click on page 6");
    seen.guest = g->unit;
    PLAY(p.hover_world(g->x, g->y));
    PLAY(p.click_world(g->x, g->y, 0, 2));
    PLAY(p.wait_for([] { return shown("UnitDetail"); }, 10, "the guest's detail window"));
    seen.detail = menu_services().menu_state(MenuState::unit_detail_unit, 0);
    PLAY(c::page_opens(p, 7, 10));
    // The window's page the arrows point at.
    PLAY(c::follow(p, 7, 2));
    PLAY(c::next(p, 8));
    // The view of the whole hotel again.
    PLAY(c::follow(p, 9, 2));
    // The normal speed.
    PLAY(c::follow(p, 10, 1));
    seen.speed = game_sys.speed;
    PLAY(c::next(p, 11));
    // The bottom bar's guest list, then its three lists read.
    PLAY(c::follow(p, 12, 1));
    PLAY(c::next(p, 13));
    PLAY(c::next(p, 14));
    // A photo with the camera button.
    PLAY(c::follow(p, 15, 2));
    seen.photos = snapshots.count();
    PLAY(c::next(p, 16));
    PLAY(c::close(p, 17));
    seen.closed = true;
    // Read to its end, the chapter is won.
    seen.result = game.end_result;
    // It enters no table of the hall of fame: asked whether to play on, the
    // player says no and is back at the main menu.
    PLAY(c::won_to_main_menu(p));
    // The browser now offers the second chapter, which starts.
    PLAY(open_learning_browser(p));
    PLAY(last_offered(p, seen.offered_after));
    PLAY(back_to(p, 2));
    PLAY(c::start_from_browser(p));
    PLAY(c::page_opens(p, 1, 20));
    seen.next_chapter = tutorial.chapter();
}

TEST_F(ChapterOne, IsPlayedToItsEndFromAGuestInTheLobbyAndOpensTheSecond)
{
    Player& p = player();
    Seen seen;
    EXPECT_EQ(run(chapter1(p, seen), 3000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_NE(seen.guest, 0);
    EXPECT_EQ(seen.detail, seen.guest);
    EXPECT_EQ(seen.speed, 1.0f);
    EXPECT_GE(seen.photos, 1);
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(seen.result, 1);
    EXPECT_EQ(seen.offered_before, 1);
    EXPECT_EQ(seen.offered_after, 2);
    EXPECT_EQ(seen.next_chapter, 2);
    // The first chapter enters no table, but it is finished and the second
    // one opens, for the next run too.
    HallOfFame kept;
    ASSERT_TRUE(kept.read());
    const int32_t finished = kept.record.finished[1], open = kept.record.open_chapters,
                  entries = kept.record.scenario_count;
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(open, 2);
    EXPECT_EQ(entries, 0);
    // The next chapter's run goes on from here.
    c::keep_learning(user_dir());
}

} // namespace
