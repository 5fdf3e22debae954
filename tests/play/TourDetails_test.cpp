// The screenshot tour's windows deep in the front end or behind a click in
// the game's view: the intro of the lessons, the random campaign's chapter
// briefing, the item window's tabs, the rooms of a spa centre and the firm
// window of the town view (TourLeg.h).
#include "PlayInput.h"
#include "Road.h"
#include "TourLeg.h"
#include "TourSteps.h"

#include "detail/i_firmdetail.h"
#include "firms/Firm.h"
#include "floors/Floor.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"

#include <SDL.h>

#include <string>

namespace {

using namespace play;
using tour::an_inn_entered;
using tour::double_click_cell;
using tour::item_window;
using tour::shoot;

// The question of the popup on screen answered with the button of that
// ending ("YesButton", "NoButton", "OkButton"), the popup pictured first.
Script answer_popup(Player& p, const char* ending, std::string picture)
{
    std::string name;
    PLAY(p.wait_for(
        [&] {
            for (const char* dialog : {"PopupDialog", "PopupBigDialog"})
                if (shown((std::string(dialog) + ending).c_str())) {
                    name = dialog;
                    return true;
                }
            return false;
        },
        20, std::string("a question with a ") + ending));
    PLAY(shoot(p, name, picture));
    PLAY(p.click(name + ending));
}

// The campaigns' lessons for a first-time player: the question whether to
// learn from the start, the intro with its pages, and the questions on
// leaving it.
Script intro(Player& p)
{
    PLAY(p.wait_for([] { return shown("MainMenuCampaignGameButton"); }, 100, "the main menu"));
    PLAY(p.click("MainMenuCampaignGameButton"));
    PLAY(p.click("CampaignLearningButton"));
    PLAY(answer_popup(p, "NoButton", "lessons-question"));
    PLAY(shoot(p, "IntroMenu", "intro-1"));
    PLAY(p.click("IntroMenuButtonNext"));
    PLAY(shoot(p, "IntroMenu", "intro-2"));
    PLAY(p.click("IntroMenuButtonPrev"));
    PLAY(shoot(p, "IntroMenu", "intro-again"));
    PLAY(p.click("IntroMenuButtonQuit"));
    PLAY(answer_popup(p, "YesButton", "intro-question"));
    PLAY(answer_popup(p, "OkButton", "lessons-skipped"));
}

TOUR_LEG(Intro, intro, 800)

// The random campaign: the company named, the first chapter's briefing,
// and back by its cancel button.
Script chapter_briefing(Player& p)
{
    PLAY(p.wait_for([] { return shown("MainMenuCampaignGameButton"); }, 100, "the main menu"));
    PLAY(p.click("MainMenuCampaignGameButton"));
    PLAY(p.click("CampaignRandomButton"));
    PLAY(p.click("RandomCampaignMenuCompanyNameInputT"));
    PLAY(p.type("Tour Company"));
    PLAY(p.click("RandomCampaignOkButton"));
    PLAY(shoot(p, "RandomCampaignSettingMenu", "chapter-briefing"));
    PLAY(p.click("RCSettingMenu_CancelButton"));
    PLAY(shoot(p, "RandomCampaignMenu", "campaign-random-again"));
}

TOUR_LEG(ChapterBriefing, chapter_briefing, 800)

// In the lobby: the front desk's window with its roles.
Script front_desk_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(road::front_desk(p, 18, 8));
    PLAY(item_window(p, 18, 8, "item-front-desk"));
}

TOUR_LEG(FrontDeskWindow, front_desk_window, 2000)

// In the lobby: a plant's window, which has no settings.
Script plant_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(road::place_item(p, "DECOR", "DECOR", "DEMO\\PLANT01", 6, 8));
    PLAY(item_window(p, 6, 8, "item-plant"));
}

TOUR_LEG(PlantWindow, plant_window, 2000)

// A guest room's television and its window, where the room's service is
// switched.
Script tv_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(road::draw_room(p, "Guest room", {12, 5, 20, 13}));
    PLAY(road::place_item(p, "DEVICE", "TV", "DEMO\\TV01", 18, 11));
    PLAY(item_window(p, 18, 11, "item-tv"));
}

TOUR_LEG(TvWindow, tv_window, 2000)

// A spa centre built and named on the player's plot, and its lobby
// entered.
Script a_spa_entered(Player& p)
{
    PLAY(road::start_a_game(p));
    PLAY(road::buy_plot(p));
    PLAY(p.click("CreateBuildingButton"));
    PLAY(p.click("LandModeMenuAddFirmTwoButton"));
    PLAY(p.click("LandModeMenuSpaCenterMenuButton"));
    PLAY(shoot(p, "LandModeMenu", "land-mode-spa"));
    PLAY(p.click("LandFirmMenuFirmGroupButton"));
    PLAY(road::click_bought_plot(p));
    PLAY(p.type("Tour Spa"));
    PLAY(p.click("FirmNameMenuConfirmButton"));
    PLAY(p.wait_for([] { return !shown("FirmNameMenu"); }, 10, "the spa's name taken"));
    PLAY(road::enter_inn(p));
}

// The spa's rooms of its own kinds and their windows, two to a leg.
Script spa_and_salon(Player& p)
{
    PLAY(a_spa_entered(p));
    PLAY(tour::room_windows(p, {"Spa", "Beauty salon"}));
}

TOUR_LEG(SpaRooms, spa_and_salon, 2000)

Script massage_and_sauna(Player& p)
{
    PLAY(a_spa_entered(p));
    PLAY(tour::room_windows(p, {"Massage room", "Sauna"}));
}

TOUR_LEG(SpaRoomsMore, massage_and_sauna, 2000)

// The spa's larger rooms: a health club and an indoor pool.
Script club_and_pool(Player& p)
{
    PLAY(a_spa_entered(p));
    PLAY(tour::room_window(p, "Health club", {3, 5, 11, 13}));
    PLAY(tour::room_window(p, "Indoor pool", {14, 5, 24, 15}));
}

TOUR_LEG(SpaClubAndPool, club_and_pool, 2000)

// The first of the inn's floors, none when it has none.
const Floor* inn_floor()
{
    const Firm* inn = road::player_inn();
    if (!inn)
        return nullptr;
    for (int32_t n = 0; n <= inn->floor_count(); ++n)
        if (const Floor* f = inn->get_floor(n))
            return f;
    return nullptr;
}

// A press on the screen point held longer than a quick click, the pointer
// stirred while the button is down, as a hand does.
Script long_press(int32_t x, int32_t y)
{
    pointer_to(x, y);
    co_await frames(2);
    button(0, true);
    co_await frames(3);
    pointer_to(x + 1, y);
    co_await frames(2);
    pointer_to(x, y);
    co_await frames(2);
    button(0, false);
    co_await frames(3);
}

// The town's view of the new inn: a click marks its building and a long
// press on it opens the firm window of the inn.
Script firm_window(Player& p)
{
    PLAY(tour::an_inn_built(p));
    const Floor* f = inn_floor();
    PLAY_REQUIRE(f, "the inn's floor");
    // The pointer on the building's walls, above the land it stands on.
    D3DVECTOR wall{0.0f, 0.0f, f->position.z + 100.0f};
    f->grid_point_to_world(float(f->width) / 2.0f, float(f->height) / 2.0f, wall.x, wall.y);
    int32_t x = 0, y = 0;
    PLAY_REQUIRE(screen_of(wall, x, y), "the inn on the screen");
    PLAY(p.click_world(x, y));
    PLAY(long_press(x, y));
    // The building turns in its model window.
    PLAY(shoot(p, "FirmDetail", "firm-window", tour::shows_marks_in("FirmDetail_ModelShow")));
    const int32_t shown_firm = menu_manager.menu_set->firm_detail.firm;
    PLAY_REQUIRE(shown_firm == road::player_inn()->number,
                 "the firm window shows the inn, not firm " << shown_firm);
    PLAY(p.click("FirmDetail_CloseButton"));
    PLAY(p.wait_for([] { return !shown("FirmDetail"); }, 10, "the firm window closed"));
}

TOUR_LEG(FirmWindow, firm_window, 1500)

} // namespace
