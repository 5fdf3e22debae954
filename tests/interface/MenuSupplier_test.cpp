// The menus' supplier through its real callers: the display-mode change, the
// main loop's frame steps, the texture table's filter, the view input's
// hotel focus and the 3D code's tangent switch reach the menus of the set,
// and every operation answers from the menu it names.
#include "MenuFixture.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"

#include "ensound/CaptureVideo.h"
#include "firms/FirmClient.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "menu/i_menusupplier.h"
#include "screens/i_duzavcampaignmenu.h"
#include "tables/TextureRes.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

namespace {

using namespace menu_test;

class MenuSupplierTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        for (const auto& [n, name] : screen_descriptions())
            if (n != 4)
                group(name);
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("ResortMenu", {}, 0, 0, 1024, 768);
        group("MainMenu", {"MainMenuJoinGameButton"}, 0, 0, 1024, 768);
        add(1, "MainMenuJoinGameButton", 10, 10, 50, 20);
    }
    void TearDown() override
    {
        firm_client.host[0] = '\0';
        capture_video.hide_interface = 1;
        set().demo_interface.tangent_switch = 0;
        set().texture_list.filter = 1;
        set().minimap.repaint = 0;
        MenuTest::TearDown();
    }
    static bool visible(int n) { return menu_services().visible(n); }
    static bool join_shown()
    {
        DialogObject* o = Menu::object_of(set().main_menu.join_button);
        return o && o->has_flags(DialogObject::flag_shown);
    }
};

TEST_F(MenuSupplierTest, TheStartUpsDisplayModeChangeShowsTheMainMenu)
{
    EXPECT_EQ(&menu_services(), &menu_supplier);
    game_sys.change_display_mode(2);
    EXPECT_TRUE(visible(4));
    EXPECT_EQ(set().main_menu.backdrop_started, 1) << "the running backdrop is kept";
    EXPECT_NE(menu_manager.main_dummy_dialog, nullptr);
    EXPECT_FALSE(visible(16));
    EXPECT_FALSE(visible(12));
    // A second change makes the dialogs anew, once each.
    const uint32_t before = dialog_manager.object_count();
    game_sys.change_display_mode(2);
    EXPECT_EQ(dialog_manager.object_count(), before);
}

TEST_F(MenuSupplierTest, TheFrameStepsRunTheMenusPassesAndTheirFlags)
{
    game_sys.change_display_mode(2);
    std::snprintf(firm_client.host, sizeof firm_client.host, "exchange.local");
    frames.frame();
    EXPECT_TRUE(join_shown()) << "the update pass ran";

    // While a video is recorded with the interface hidden, screen 3
    // updates nothing.
    firm_client.host[0] = '\0';
    game_sys.screen = GameSys::screen_own;
    capture_video.hide_interface = 1;
    EXPECT_EQ(menu_services().screen3_pause_toggle(), 1);
    frames.frame();
    EXPECT_TRUE(join_shown());
    capture_video.hide_interface = 0;
    frames.frame();
    EXPECT_FALSE(join_shown());

    // Esc that no window took opens the game menu; a key ends a key pause
    // and closes the time-advance box.
    game_sys.screen = GameSys::screen_game;
    frames.key(0x01);
    frames.frame();
    EXPECT_TRUE(visible(14));
    menu_services().show(17);
    game_sys.pause();
    frames.key(0x1E);
    frames.frame();
    EXPECT_FALSE(visible(17));
    EXPECT_EQ(game_sys.key_pause, 0);
}

TEST_F(MenuSupplierTest, EachOperationAnswersFromTheMenuItNames)
{
    menu_services().init();
    // Visible: exists and shown; a number that is no menu is never visible.
    EXPECT_TRUE(visible(66));
    EXPECT_FALSE(visible(12));
    menu_services().show(12);
    EXPECT_TRUE(visible(12));
    menu_services().hide(12);
    EXPECT_FALSE(visible(12));
    EXPECT_FALSE(visible(50));
    EXPECT_FALSE(visible(0));

    // The flags other systems read and set.
    menu_services().set_refresh(2);
    EXPECT_EQ(set().minimap.repaint, 1);
    set().main_menu.backdrop_started = 0;
    menu_services().set_refresh(4);
    EXPECT_EQ(set().main_menu.backdrop_started, 1);
    menu_services().set_refresh(7); // no flag of its own: nothing
    EXPECT_FALSE(menu_services().debug_tangent_switch());
    set().demo_interface.tangent_switch = 1;
    EXPECT_TRUE(menu_services().debug_tangent_switch());
    uint8_t restriction = 9;
    EXPECT_TRUE(menu_services().get_menu(26, restriction));
    EXPECT_EQ(restriction, 1) << "the texture list starts filtered";
    EXPECT_TRUE(texture_choice_restricted());
    set().texture_list.filter = 0;
    EXPECT_FALSE(texture_choice_restricted());
    EXPECT_TRUE(menu_services().get_menu(12, restriction));
    EXPECT_EQ(restriction, 0);
    EXPECT_FALSE(menu_services().get_menu(50, restriction));
    for (int m : {27, 28, 38, 25, 33, 60, 21, 30, 12, 50, 99})
        menu_services().frame_hook(m); // the hooks of menus that have one, none else

    // Hiding all leaves the bars, the minimap, the overlay and the backdrop.
    for (int n : {2, 3, 11, 16, 18, 27, 66})
        menu_services().show(n);
    menu_services().hide_all_menus();
    for (int n : {2, 3, 16, 18, 66})
        EXPECT_TRUE(visible(n)) << n;
    for (int n : {11, 27})
        EXPECT_FALSE(visible(n)) << n;

    EXPECT_FALSE(menu_services().cheat_mode_on());
    cheat_mode = 1;
    EXPECT_TRUE(menu_services().cheat_mode_on());
    // The scenario cheat opens the campaigns' scenarios, until the program ends.
    ASSERT_EQ(all_scenarios_open, 0);
    menu_services().open_all_scenarios();
    EXPECT_EQ(all_scenarios_open, 1);
    all_scenarios_open = 0;
    menu_services().release();
    EXPECT_EQ(menu_manager.main_dummy_dialog, nullptr);
}

TEST_F(MenuSupplierTest, TheHotelFocusClosesTheDetailWindowsAndLists)
{
    menu_services().init();
    const int32_t hotel = firm_list.append(new Firm());
    Firm& f = *firm_list.get(hotel);
    set_test_firm_type(f, 2);
    const int32_t floor = add_test_floor();
    floor_list.get(floor)->firm = hotel;
    f.add_floor(floor);
    const std::vector<int> closed = {27, 28, 29, 30, 31, 32, 33, 47, 51};
    for (int n : closed)
        menu_services().show(n);
    menu_services().show(12);
    view_input.select_duzav(hotel, true);
    for (int n : closed)
        EXPECT_FALSE(visible(n)) << n;
    EXPECT_TRUE(visible(12));
    world_view.focus_floor = 0;
    floor_list.free();
    firm_list.clear();
    clear_test_firm_rows();
}

} // namespace

namespace {

using namespace menu_test;

// The land mode menu's state words as the tutorial numbers them: each
// field at its place in the menu's order, the six 16-bit firm slots two to
// a word, and nothing beyond the last.
TEST_F(MenuTest, TheLandModeMenusWordsStandInTheMenusOrder)
{
    LandModeMenu& land = set().land_mode_menu;
    land.sub_menu_open[0] = 1, land.sub_menu_open[2] = 3, land.sub_menu_open[4] = 5;
    land.item_action = 6;
    land.firm_kind = 7, land.shown_firm = 9;
    for (int i = 0; i < LandModeMenu::firm_slots; ++i)
        land.slot_rows[i] = static_cast<uint16_t>(i + 1);
    land.item_category = 13, land.shown_item = 15;
    land.pool_menu_open = 16, land.pool_type = 17, land.ground_style = 19, land.pool_style = 20;
    land.path_menu_open = 22, land.path_kind = 23, land.hovered_path_button = 25;
    const struct
    {
        int32_t word, value;
    } cases[] = {{1, 1},
                 {2, 0},
                 {3, 3},
                 {5, 5},
                 {6, 6},
                 {7, 7},
                 {8, 0},
                 {9, 9},
                 {10, 1 | 2 << 16},
                 {11, 3 | 4 << 16},
                 {12, 5 | 6 << 16},
                 {13, 13},
                 {14, 0},
                 {15, 15},
                 {16, 16},
                 {17, 17},
                 {18, 0},
                 {19, 19},
                 {20, 20},
                 {21, 0},
                 {22, 22},
                 {23, 23},
                 {24, 0},
                 {25, 25},
                 {26, 0},
                 {0, 0}};
    for (const auto& k : cases)
        EXPECT_EQ(menu_supplier.menu_state(MenuState::land_mode_word, k.word), k.value)
            << "word " << k.word;
}

} // namespace
