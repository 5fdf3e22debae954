// The screenshot tour: every screen, tab and panel the game builds, reached
// only by a player's clicks and keys from the main menu or a running game.
// Each leg runs twice: headless, where it shows that each screen opens from
// its control, and on the gl device, where each screen is pictured and its
// buttons and selected rows are read back (TourSteps.h); the pictures stay
// in the test output folder as tour-*.png.
#include "Road.h"
#include "TourLeg.h"
#include "TourSteps.h"
#include "ViewPicture.h"

#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "floors/Floor.h"

#include "interface/PackShots.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <string>

namespace {

using namespace play;
using tour::an_inn_entered;
using tour::double_click_cell;
using tour::pages;
using tour::room_kinds;
using tour::shoot;
using tour::tabs;

// The main menu and its options with their four pages, the credits and
// the hall of fame with its two lists.
Script main_menu(Player& p)
{
    PLAY(shoot(p, "MainMenu", "main-menu"));
    PLAY(p.click("MainMenuOptionButton"));
    PLAY(shoot(p, "OptionMenu", "options-video"));
    PLAY(p.click("OptionMenuAudioButton"));
    PLAY(shoot(p, "OptionMenu", "options-audio"));
    PLAY(p.click("OptionMenuInterfaceButton"));
    PLAY(shoot(p, "OptionMenu", "options-interface"));
    PLAY(p.click("OptionMenuGameplayButton"));
    PLAY(shoot(p, "OptionMenu", "options-gameplay"));
    PLAY(p.click("OptionMenuCancelButton"));

    PLAY(p.click("MainMenu_credits_Button"));
    PLAY(shoot(p, "CreditMenu", "credits"));
    PLAY(p.click("CreditMenuBackButton"));

    PLAY(p.click("MainMenu_hall_Button"));
    PLAY(shoot(p, "HallofFameMenu", "hall-of-fame"));
    PLAY(p.click("HallofFameMenuRandomButton"));
    PLAY(shoot(p, "HallofFameMenu", "hall-of-fame-random"));
    PLAY(p.click("HallofFameMenuBackButton"));
}

TOUR_LEG(MainMenu, main_menu, 800)

// The main menu's ways into a game: the random game, the campaigns, the
// sandbox, the load screen, and the question on the way out.
Script game_setups(Player& p)
{
    PLAY(p.wait_for([] { return shown("MainMenu"); }, 100, "the main menu"));
    PLAY(p.click("MainMenuRandomGameButton"));
    PLAY(shoot(p, "RandomGameMenu", "random-game"));
    PLAY(p.click("RandomGameMenuCancelButton"));

    PLAY(p.click("MainMenuCampaignGameButton"));
    PLAY(shoot(p, "CampaignMenu", "campaign"));
    PLAY(p.click("CampaignDuzavButton"));
    PLAY(shoot(p, "DuzavCampaignMenu", "campaign-hotels"));
    PLAY(p.click("DuzavCampaignCancelButton"));
    PLAY(p.click("CampaignRandomButton"));
    PLAY(shoot(p, "RandomCampaignMenu", "campaign-random"));
    PLAY(p.click("RandomCampaignCancelButton"));
    PLAY(p.click("CampaignBackButton"));

    PLAY(p.click("SandBox_Button"));
    PLAY(shoot(p, "SandBoxMenu", "sandbox"));
    PLAY(p.click("SandBoxCancelButton"));

    PLAY(p.click("MainMenuLoadGameButton"));
    PLAY(shoot(p, "LoadGameMenu", "load-game"));
    PLAY(p.click("LoadGameMenuExitButton"));

    PLAY(p.click("MainMenuExitButton"));
    PLAY(shoot(p, "PopupDialog", "exit-question"));
    PLAY(p.click("PopupDialogNoButton"));
    PLAY(shoot(p, "MainMenu", "main-menu-again"));
}

TOUR_LEG(GameSetups, game_setups, 800)

// The inn's outer walls in the view: brick red, red above twice the green
// and the green above the blue, over a good part of the town's picture.
std::string brick_walls(const pack_shots::Bmp& shot)
{
    int brick = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t c = shot.at(x, y);
            const int r = pack_shots::channel(c, 16), g = pack_shots::channel(c, 8),
                      b = pack_shots::channel(c, 0);
            brick += r > 2 * g && g > b;
        }
    return brick >= 2000 ? ""
                         : "the inn shows no walls (" + std::to_string(brick) + " brick pixels)";
}

// A new game's town: the bars, and the plot list with a plot chosen.
Script town(Player& p)
{
    PLAY(road::start_a_game(p));
    PLAY(shoot(p, "BottomMenu", "town"));
    PLAY(p.click("BuyLandButton"));
    PLAY(shoot(p, "BuyLandList", "plot-list"));
    PLAY(p.click_nth("BuyLandListPanelRecord", 0));
    PLAY(shoot(p, "BuyLandList", "plot-list-chosen"));
}

TOUR_LEG(Town, town, 800)

// On a bought plot: the land mode's five menus, the inn's slot and the new
// firm's name box; then the inn standing in the town.
Script land_mode(Player& p)
{
    PLAY(road::start_a_game(p));
    PLAY(road::buy_plot(p));
    PLAY(p.click("CreateBuildingButton"));
    PLAY(shoot(p, "LandModeMenu", "land-mode"));
    const char* menus[][3] = {
        {"LandModeMenuAddFirmTwoButton", "LandModeMenuAddFirmTwoMenu", "land-mode-firms"},
        {"LandModeMenuAddItemButton", "LandModeMenuAddItemMenu", "land-mode-items"},
        {"LandModeMenuAddPoolButton", "LandModeMenuAddPoolMenu", "land-mode-pools"},
        {"LandModeMenuAddFacButton", "LandModeMenuAddFacMenu", "land-mode-facilities"},
        {"LandModeMenuAddFirmButton", "LandModeMenuAddFirmMenu", "land-mode-hotels"},
    };
    for (const auto& m : menus) {
        PLAY(p.click(m[0]));
        PLAY(shoot(p, m[1], m[2]));
    }
    PLAY(p.click("LandModeMenuInnMenuButton"));
    PLAY(shoot(p, "LandFirmMenuOne", "land-mode-inn"));
    PLAY(p.click("LandFirmMenuFirmGroupButton"));
    PLAY(road::click_bought_plot(p));
    PLAY(shoot(p, "FirmNameMenu", "firm-name"));
    PLAY(p.click("FirmNameMenuConfirmButton"));
    PLAY(p.wait_for([] { return road::player_inn() != nullptr; }, 30, "the inn built"));
    PLAY(shoot(p, "BottomMenu", "inn-from-the-town", brick_walls));
}

TOUR_LEG(LandMode, land_mode, 1500)

// Each screen opened from its button of the system menu (brought up from
// the top bar when it is not up), pictured and left by its way out: the
// button, the screen, the picture and the way out.
Script system_screens(Player& p, std::initializer_list<std::array<const char*, 4>> screens)
{
    for (const auto& s : screens) {
        if (!shown_control("GameMenu"))
            PLAY(p.click("TopMenuMainMenuButton"));
        PLAY(p.click(s[0]));
        PLAY(shoot(p, s[1], s[2]));
        PLAY(p.click(s[3]));
    }
}

// The system menu of a new game and its screens: saving with the new
// save's name box, loading, the options, and the questions on retiring and
// on quitting.
Script system_menu(Player& p)
{
    PLAY(road::start_a_game(p));
    PLAY(p.click("TopMenuMainMenuButton"));
    PLAY(shoot(p, "GameMenu", "system-menu"));
    PLAY(p.click("GameMenuSaveGameButton"));
    PLAY(shoot(p, "SaveGameMenu", "save-game"));
    PLAY(p.click("SaveGameMenuSaveNewButton"));
    PLAY(shoot(p, "SaveGameBox", "save-game-name"));
    PLAY(p.click("SaveGameBoxExitButton"));
    PLAY(p.click("SaveGameMenuExitButton"));
    PLAY(system_screens(
        p,
        {{"GameMenuLoadGameButton", "LoadGameMenu", "load-game-in-game", "LoadGameMenuExitButton"},
         {"GameMenuOptionButton", "OptionMenu", "options-in-game", "OptionMenuCancelButton"},
         {"GameMenuRetireButton", "RetireDialog", "retire-question", "RetireDialogNoButton"},
         {"GameMenuEscToMainButton", "PopupDialog", "quit-question", "PopupDialogNoButton"}}));
    if (!shown_control("GameMenu"))
        PLAY(p.click("TopMenuMainMenuButton"));
    PLAY(p.click("GameMenuContinueButton"));
}

TOUR_LEG(SystemMenu, system_menu, 1500)

// Where no window draws, under the pages and left of the bottom bar, the
// screen is black: the view, which stands still while the information
// menu shows, left none of its last frame there.
tour::Look black_under(std::string pages)
{
    return [pages](const pack_shots::Bmp& shot) -> std::string {
        const DialogObject* page = shown_control(pages.c_str());
        const DialogObject* bar = shown_control("BottomGroup");
        if (!page || !bar)
            return pages + " or the bottom bar is not shown";
        for (int y = page->rect.y2; y < shot.height; ++y)
            for (int x = 0; x < bar->rect.x1; ++x)
                if (shot.at(x, y) != 0)
                    return "under " + pages + " (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") shows an earlier frame";
        return "";
    };
}

// The information menu, its hotel list and comparison.
Script hotel_information(Player& p)
{
    PLAY(an_inn_entered(p));
    {
        // The lobby drawn up to the menu: the back buffer holds the view's
        // pixels.
        const DrawnFrames drawn;
        PLAY(p.click("TopMenu_InforButton"));
    }
    PLAY(shoot(p, "InfoMenu", "info", black_under("InfoSubMenuDuzavDetails")));
    PLAY(p.click("InfoMenuDuzavListButton"));
    PLAY(shoot(p, "InfoSubMenuDuzavList", "info-hotels",
               tour::stands_apart("InfoMenuDuzavListButton", "InfoMenuDuzavComparisonButton")));
    PLAY(p.click("InfoMenuDuzavComparisonButton"));
    PLAY(shoot(p, "InfoSubMenuDuzavComparison", "info-comparison",
               tour::stands_apart("InfoMenuDuzavComparisonButton", "InfoMenuDuzavListButton")));
}

TOUR_LEG(HotelInformation, hotel_information, 1500)

// In the inn, the information menu's tab and each of its page buttons in
// turn, pictured.
Script information_pages(Player& p, const char* tab, const char* dialog,
                         std::initializer_list<const char*> buttons, std::string picture)
{
    PLAY(an_inn_entered(p));
    PLAY(p.click("TopMenu_InforButton"));
    PLAY(p.click(tab));
    PLAY(tabs(p, dialog, buttons, picture));
}

// The seven pages of the hotel's details.
Script hotel_details(Player& p)
{
    PLAY(information_pages(p, "InfoMenuDuzavDetailsButton", "InfoSubMenuDuzavDetails",
                           {"InfoSubMenuDuzavDetailsRoomStatusButton",
                            "InfoSubMenuDuzavDetailsCustomerSatisfactionButton",
                            "InfoSubMenuDuzavDetailsRoomsAndFacilitiesButton",
                            "InfoSubMenuDuzavDetailsFinancialReportsButton",
                            "InfoSubMenuDuzavDetailsEmploymentPoliciesButton",
                            "InfoSubMenuDuzavDetailsAdvertisingButton",
                            "InfoSubMenuDuzavDetailsDuzavPackagesButton"},
                           "info-hotel"));
}

TOUR_LEG(HotelDetails, hotel_details, 1500)

// The information menu's six company pages.
Script company_information(Player& p)
{
    PLAY(information_pages(
        p, "InfoMenuCompanyInfoButton", "InfoSubMenuCompanyInfo",
        {"InfoSubMenuCompanyInfoCorporateProfileButton", "InfoSubMenuCompanyInfoRankingButton",
         "InfoSubMenuCompanyInfoFinancialStatementsButton",
         "InfoSubMenuCompanyInfoFinancialGraphsButton", "InfoSubMenuCompanyInfoBankLoansButton",
         "InfoSubMenuCompanyInfoAwardsButton"},
        "info-company"));
}

TOUR_LEG(CompanyInformation, company_information, 1500)

// Score and goals, market research and the unlockable items; the
// information menu closed again from the top bar.
Script scores_and_unlocks(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(p.click("TopMenu_InforButton"));
    PLAY(p.click("InfoMenuScoreAndGoalButton"));
    PLAY(tabs(p, "InfoSubMenuScoreAndGoal",
              // A free game has no scenario to describe: that page is disabled.
              {"InfoSubMenuScoreAndGoalGameScoreButton", "InfoSubMenuScoreAndGoalGoalsButton"},
              "info-score"));
    PLAY(p.click("InfoMenuMarketreSearchButton"));
    PLAY(shoot(p, "InfoSubMenuMarketResearch", "info-market"));
    PLAY(p.click("InfoMenuSecretItemButton"));
    PLAY(tabs(
        p, "InfoSubMenuSecretItem",
        {"InfoSubMenuSecretItemFullSatisfactionButton", "InfoSubMenuSecretItemUnlockItemButton"},
        "info-unlocks"));
    PLAY(p.click("TopMenu_InforButton"));
    PLAY(p.wait_for([] { return !shown("InfoMenu"); }, 10, "the information menu closed"));
}

TOUR_LEG(ScoresAndUnlocks, scores_and_unlocks, 1500)

// A bottom bar button's window pictured and closed: the button, the
// window and its close button.
Script bar_windows(Player& p, std::initializer_list<std::array<const char*, 3>> windows)
{
    for (const auto& w : windows) {
        PLAY(p.click(w[0]));
        PLAY(shoot(p, w[1], w[1]));
        PLAY(p.click(w[2]));
    }
}

// The bottom bar's guest, staff and room lists.
Script lists(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(bar_windows(p, {{"CustomerButton", "AllCustomerList", "AllCustomerListCloseButton"},
                         {"EmployeeButton", "AllStaffList", "AllStaffListCloseButton"},
                         {"AllRoomListButton", "AllRoomList", "AllRoomListCloseButton"}}));
}

TOUR_LEG(Lists, lists, 1500)

// The bottom bar's message log, capture and gallery with its three pages,
// and the fastest speed's notice.
Script windows(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(bar_windows(
        p, {{"MessageLogButton", "MessageLogMenu", "MessageLogMenuCloseButton"},
            {"OpenCaptureVideoButton", "CaptureVideoMenu", "CaptureVideoMenuButtonClose"}}));
    PLAY(p.click("GalleryButton"));
    PLAY(pages(p, "GalleryButtonClose",
               {"GalleryButtonPhoto", "GalleryButtonCollection", "GalleryButtonVideo"}, "gallery"));
    PLAY(p.click("GalleryButtonClose"));

    PLAY(p.click("TopMenuFast2SpeedButton"));
    PLAY(shoot(p, "TimeAdvancedDialog", "fastest-speed"));
    PLAY(p.press(SDL_SCANCODE_SPACE));
}

TOUR_LEG(Windows, windows, 1500)

// In the inn, the system menu's layout and firm files: each screen opened
// from its button and left by its exit.
Script layout_and_firm_files(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(system_screens(
        p,
        {{"GameMenuSaveLayoutButton", "SaveLayoutMenu", "save-layout", "SaveLayoutMenuExitButton"},
         {"GameMenuLoadLayoutButton", "LoadLayoutMenu", "load-layout", "LoadLayoutMenuExitButton"},
         {"GameMenuSaveFirmButton", "SaveFirmMenu", "save-firm", "SaveFirmMenuExitButton"},
         {"GameMenuLoadFirmButton", "LoadFirmMenu", "load-firm", "LoadFirmMenuExitButton"}}));
}

TOUR_LEG(LayoutAndFirmFiles, layout_and_firm_files, 1500)

// Inside the inn: the floor chooser, the item menu, the room types, the
// item browser and the textures.
Script inside(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(shoot(p, "BottomMenu", "lobby"));
    PLAY(p.click("TopMenuFloorButton"));
    PLAY(shoot(p, "ChangeFloorMenu", "floor-chooser",
               tour::shows_marks_in("ChangeFloorMenuPanelGroupWindow")));
    PLAY(p.click("ChangeFloorMenuCancelButton"));

    PLAY(p.click("ItemButton"));
    PLAY(shoot(p, "ItemMenu", "item-menu"));
    const Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "a floor in view");
    PLAY(road::click_cell(p, float(f->width) - 2.5f, float(f->height) / 2.0f));
    PLAY(p.click("ItemMenuRoomButton"));
    PLAY(shoot(p, "RoomTypeList", "room-types"));
    PLAY(p.click("ItemMenuTextureButton"));
    PLAY(shoot(p, "TextureList", "textures"));
    PLAY(p.click("ItemMenuObjectButton"));
    PLAY(shoot(p, "ItemListEx", "item-browser"));
    PLAY(p.click("ItemListExCloseButton"));
}

TOUR_LEG(Inside, inside, 2000)

// A guest room drawn in the inn and its window's four pages.
Script guest_room_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(road::draw_room(p, "Guest room", {12, 5, 20, 13}));
    PLAY(double_click_cell(p, 16.5f, 9.5f));
    PLAY(pages(p, "RoomDetail",
               {"RoomDetailInfoButton", "RoomDetailIncomeButton", "RoomDetailComplaintButton",
                "RoomDetailNeedButton"},
               "guest-room"));
    PLAY(p.click("RoomDetailCloseButton"));
}

TOUR_LEG(GuestRoomWindow, guest_room_window, 2000)

// The inn's other room kinds, two to a leg. The rest of the kinds belong
// to other firms; the inn refuses a health club of this size, and the club
// room's row lies below the room list's fold.
Script dining_and_bar(Player& p)
{
    PLAY(room_kinds(p, {"Dining room", "Bar"}));
}

TOUR_LEG(InnRooms, dining_and_bar, 2000)

Script meeting_and_games(Player& p)
{
    PLAY(room_kinds(p, {"Meeting room", "Games room"}));
}

TOUR_LEG(InnRoomsMore, meeting_and_games, 2000)

// A restaurant drawn in the inn, its window opened by a double click in
// the room.
Script restaurant_window(Player& p)
{
    PLAY(an_inn_entered(p));
    PLAY(road::draw_room(p, "Restaurant", {3, 5, 9, 11}));
    PLAY(double_click_cell(p, 6.5f, 8.5f));
    PLAY(p.wait_for([] { return shown("RoomRestaurantDetailFoodB"); }, 10,
                    "the restaurant's panel"));
}

// A restaurant: its cuisine list shut until it is dropped, then dropped
// and shut again, and its dishes of the first three courses.
Script restaurant(Player& p)
{
    PLAY(restaurant_window(p));
    const char* row = "RoomRestaurantDetailCuisineComboBoxR";
    PLAY_REQUIRE(shown_named(row).empty(), "the cuisine list shows before it is dropped");
    PLAY(p.click("RoomRestaurantDetailCuisineComboBoxB"));
    PLAY(p.wait_for([&] { return !shown_named(row).empty(); }, 10, "the cuisine list dropped"));
    PLAY(shoot(p, "RoomDetail", "cuisine-list",
               tour::shows_marks_in("RoomRestaurantDetailCuisineComboBox")));
    PLAY(p.click("RoomRestaurantDetailCuisineComboBoxB"));
    PLAY(p.wait_for([&] { return shown_named(row).empty(); }, 10, "the cuisine list shut"));
    PLAY(p.click("RoomRestaurantDetailFoodB"));
    PLAY(pages(p, "FoodDetail",
               {"FoodDetailBreakfastButton", "FoodDetailAppetizersButton", "FoodDetailSoupsButton"},
               "dishes"));
    PLAY(p.click("FoodDetailCloseButton"));
}

TOUR_LEG(Restaurant, restaurant, 2000)

// A restaurant's dishes of the last two courses and its menu card; with
// the room's window open, the top bar's system menu button stays in reach.
Script menu_card(Player& p)
{
    PLAY(restaurant_window(p));
    PLAY(p.click("RoomRestaurantDetailFoodB"));
    PLAY(pages(p, "FoodDetail", {"FoodDetailMainCoursesButton", "FoodDetailDessertsButton"},
               "dishes-last"));
    PLAY(p.click("FoodDetailCloseButton"));
    PLAY(p.click("RoomRestaurantDetailMenuB"));
    PLAY(shoot(p, "FoodMenu", "menu-card"));
    PLAY(p.click("FoodMenuCloseButton"));
    PLAY(p.click("TopMenuMainMenuButton"));
    PLAY(shoot(p, "GameMenu", "system-menu-over-a-room"));
    PLAY(p.click("GameMenuContinueButton"));
}

TOUR_LEG(MenuCard, menu_card, 2000)

std::string text_of(const char* name)
{
    const DialogObject* o = shown_control(name);
    DialogText* t = nullptr;
    return o && dialog_manager.find_text(o->id, t) && t->get_text() ? t->get_text() : "";
}

// The digits of a money text, without its signs, parentheses and commas.
std::string digits(const std::string& money)
{
    std::string d;
    for (char c : money)
        if (c >= '0' && c <= '9')
            d += c;
    return d;
}

// The top bar's profit and the statement's result of this month, read when
// the open inn has run a day of its first month, where both cover the same
// days.
Script profit_and_statement(Player& p, std::string& bar, std::string& statement)
{
    PLAY(an_inn_entered(p));
    PLAY(road::open_hotel(p));
    PLAY(road::run_days(p, 1));
    bar = text_of("TopMenuProfitText");
    PLAY(p.click("TopMenu_InforButton"));
    PLAY(p.click("InfoMenuCompanyInfoButton"));
    PLAY(p.click("InfoSubMenuCompanyInfoFinancialStatementsButton"));
    co_await frames(2);
    statement = text_of("InfoSubMenuCompanyInfoFinancialStatementsIncomeStatementCol02Row10Text");
}

TEST_F(Tour, TheTopBarsProfitIsTheStatementsResultInTheFirstMonth)
{
    Player& p = player();
    std::string bar, statement;
    EXPECT_EQ(run(profit_and_statement(p, bar, statement), 2500), 0);
    ASSERT_TRUE(p.ok);
    ASSERT_FALSE(bar.empty());
    EXPECT_NE(digits(bar), "0") << "a day of an open inn costs something";
    EXPECT_EQ(digits(bar), digits(statement)) << "top bar " << bar << ", statement " << statement;
    EXPECT_EQ(bar[0] == '-', statement[0] == '(')
        << "top bar " << bar << ", statement " << statement;
}

} // namespace
