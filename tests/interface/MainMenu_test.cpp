// The main menu on a dialog store and town table made in the test: the town
// arrows' two phases, the cheat word in the typed keys, what show does, the
// backdrop town, its buttons, the join buttons' visibility, and the 1280
// layout.
#include "MenuFixture.h"

#include "en/DisplayModes.h"
#include "en2d/DialogText.h"
#include "firms/FirmClient.h"
#include "grounds/Town.h"
#include "ilib/Misc.h"
#include "world/ViewInput.h"

#include <filesystem>

namespace {

using namespace menu_test;

// Names without a suffix; describe appends one for each layout. The order here is the order of the
// buttons from top to bottom.
constexpr const char* controls[] = {
    "MainMenuStartGameButton",    "MainMenuPrevTownButton",
    "MainMenuNextTownButton",     "MainMenuJoinGameButton",
    "MainMenuStopJoinGameButton", "MainMenuRandomGameButton",
    "MainMenuCampaignGameButton", "SandBox_Button",
    "MainMenuLoadGameButton",     "MainMenuOptionButton",
    "MainMenu_credits_Button",    "MainMenu_hall_Button",
    "MainMenuExitButton",
};

class MainMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        // The backdrop and the start enter their town, whose world the
        // pack holds.
        saved_dir_ = std::filesystem::current_path();
        // Comes before the base SetUp, and TearDown restores it last, so the fixture lives wholly
        // inside the pack directory.
        std::filesystem::current_path(TAVRIN_DEMO_PACK_DIR);
        MenuTest::SetUp();
        saved_mode_ = view_input.mode;
        // Both layouts are always described, so the menu can find either one after a change of
        // display mode.
        describe("");
        describe("_1280");
        group("MainDummy", {}, 0, 0, 1024, 768);
        // The cheat notice's popup and its text.
        group("PopupDialog", {"PopupDialogOkGroup", "PopupDialogDescriptionText"}, 300, 300, 400,
              200);
        group("PopupDialogOkGroup", {"PopupDialogOkButton"}, 0, 100, 400, 100);
        // The first argument is 1 for the buttons and 3 for the texts throughout this fixture.
        add(1, "PopupDialogOkButton", 150, 20, 100, 40);
        add(3, "PopupDialogDescriptionText", 10, 10, 380, 40);
        text("CHEAT", "CheatMode", "Cheat mode is on.");
        // A fixed seed makes the random choice of a backdrop town the same in each run.
        misc.set_seed(7);
    }
    void TearDown() override
    {
        // These are globals that the tests change: the view mode, the client's host and
        // connection, and the display mode, which the 1280 test leaves at 4.
        view_input.mode = saved_mode_;
        firm_client.host[0] = '\0';
        firm_client.connected = 0;
        display_modes.select(2);
        // The town a backdrop or a start entered goes with its world.
        town_array.set_current(0);
        town_array.clear();
        MenuTest::TearDown();
        std::filesystem::current_path(saved_dir_);
    }
    // The menu's description: the buttons in a column, the town name.
    void describe(const std::string& suffix)
    {
        std::vector<const char*> kids;
        int32_t y = 100;
        for (const char* c : controls) {
            // names_ is a deque because the descriptions are given bare pointers into it. Adding
            // at its end doesn't move earlier strings; a vector could move them and leave the
            // pointers dangling.
            const char* n = names_.emplace_back(c + suffix).c_str();
            add(1, n, 400, y, 200, 30);
            kids.push_back(n);
            // Steps of 40 with buttons 30 high leave a gap, so a click can only hit one button.
            y += 40;
        }
        const char* town = names_.emplace_back("MainMenuTownNameText" + suffix).c_str();
        add(3, town, 400, 40, 200, 30);
        kids.push_back(town);
        DialogDesc& d =
            group(names_.emplace_back("MainMenu" + suffix).c_str(), {}, 0, 0, 1024, 768);
        for (const char* k : kids)
            d.add_child(dialog_res_sets.intern(k));
    }
    MainMenu& menu() { return set().main_menu; }
    std::string town_name()
    {
        // A question mark stands for a missing text control, an empty string for a control with no
        // name in it.
        DialogText* t = nullptr;
        return dialog_manager.find_text(menu().town_name_text, t) ? t->get_text() : "?";
    }
    // Takes next_town or prev_town as a member pointer and notes the name after each step. The
    // name shown before the first step is not in the result.
    std::vector<std::string> walk(void (MainMenu::*step)(), int n)
    {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            (menu().*step)();
            out.push_back(town_name());
        }
        return out;
    }
    // The menus made and the main menu shown, as start-up leaves them.
    void start()
    {
        menu_manager.init();
        menu_manager.show_menu(4);
    }
    static bool visible(int n)
    {
        Menu* m = nullptr;
        // A number without a menu counts as not visible.
        return menu_manager.get_menu(n, m) && m->is_visible();
    }
    int notices()
    {
        int n = 0;
        for (uint32_t i = 0; i < dialog_manager.root.member_count(); ++i) {
            const DialogObject* o = dialog_manager.root.member_at(i);
            // Adds 0 or 1 for each member. Counting the dialogs by name shows whether a second
            // notice was made, which the popup's own visibility could not tell.
            n += o && o->name && std::string(o->name) == "PopupDialog";
        }
        return n;
    }

    std::deque<std::string> names_;
    int32_t saved_mode_ = 0;
    std::filesystem::path saved_dir_;
};

TEST_F(MainMenuTest, TheArrowsVisitTheOrdinaryTownsThenTheTestTowns)
{
    // The world name decides the kind, in any letter case: "test" and "TEST" are test towns. Next
    // goes through Alpha, Beta, Test1 and Test2 and back to Alpha, although the table mixes them.
    // Going back from Alpha lands on Test2, the last of the other phase.
    towns({{"Alpha", "DEMOW"}, {"Test1", "test"}, {"Beta", "DEMOW"}, {"Test2", "TEST"}});
    ASSERT_TRUE(menu().create(0));
    EXPECT_EQ(town_name(), "Alpha");
    EXPECT_EQ(walk(&MainMenu::next_town, 4),
              (std::vector<std::string>{"Beta", "Test1", "Test2", "Alpha"}));
    EXPECT_EQ(walk(&MainMenu::prev_town, 1), (std::vector<std::string>{"Test2"}));
    EXPECT_EQ(walk(&MainMenu::prev_town, 3), (std::vector<std::string>{"Test1", "Beta", "Alpha"}));
}

TEST_F(MainMenuTest, WithOnlyOneKindOfTownTheArrowsWrap)
{
    towns({{"Test1", "test"}, {"Test2", "Test"}});
    ASSERT_TRUE(menu().create(0));
    EXPECT_EQ(town_name(), "Test1");
    // With no ordinary town to start from, create begins in the test phase.
    EXPECT_EQ(menu().test_phase, 1);
    EXPECT_EQ(walk(&MainMenu::next_town, 2), (std::vector<std::string>{"Test2", "Test1"}));
    // The menu is released before its table is unloaded, and both must happen before the second
    // table is built.
    menu().release();
    town_res.unload();

    // "tests" is not "test": the whole word has to match, so Gamma is an ordinary town and the
    // phase stays 0.
    towns({{"Alpha", "DEMOW"}, {"Beta", "DEMOW"}, {"Gamma", "tests"}});
    ASSERT_TRUE(menu().create(0));
    EXPECT_EQ(walk(&MainMenu::next_town, 3), (std::vector<std::string>{"Beta", "Gamma", "Alpha"}));
    EXPECT_EQ(walk(&MainMenu::prev_town, 1), (std::vector<std::string>{"Gamma"}));
    EXPECT_EQ(menu().test_phase, 0);
}

TEST_F(MainMenuTest, AFullWidthTownNameIsReadWithinItsField)
{
    towns({{"Alpha", "DEMOW"}});
    TownRecord* r = town_res.row(1);
    // Fills both fields to the last byte and leaves no terminating zero, so a plain string read
    // would run on into what follows. The name shown must be exactly as long as its field.
    std::memset(r->head.name, 'N', sizeof r->head.name);
    std::memset(r->world_name, 't', sizeof r->world_name);
    ASSERT_TRUE(menu().create(0));
    EXPECT_EQ(town_name(), std::string(sizeof r->head.name, 'N'));
    menu().release();
    town_res.unload();
    // No rows: no name, nothing read.
    ASSERT_TRUE(menu().create(0));
    // create succeeds on an empty table, and the arrows then leave the name empty.
    EXPECT_EQ(town_name(), "");
    menu().next_town();
    menu().prev_town();
    EXPECT_EQ(town_name(), "");
}

TEST_F(MainMenuTest, TheCheatWordAmongTheLast16KeysSwitchesCheatModeOnOnce)
{
    start();
    // Filler in front and mixed case: the word need not come first, and the letter case doesn't
    // matter.
    frames.type("xxxxxxxxxxx3HuLkS");
    frames.type_all();
    EXPECT_EQ(cheat_mode, 1);
    EXPECT_TRUE(menu_services().cheat_mode_on());
    EXPECT_EQ(notices(), 1);
    DialogText* t = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(menu().popup.description_text, t));
    EXPECT_STREQ(t->get_text(), "Cheat mode is on.");
    EXPECT_EQ(menu().popup.mode, PopupDialog::mode_notice);
    // The mode is already on, so the word is met again without a new popup.
    frames.type("3hulks");
    frames.type_all();
    EXPECT_EQ(notices(), 1) << "no second notice";
    // The notice closes with its OK.
    frames.click("PopupDialogOkButton");
    frames.frame();
    EXPECT_FALSE(menu().popup.is_visible());
    // The popup counts as a modal menu while open; closing it must bring the count back to zero.
    EXPECT_EQ(game_sys.modal_menus, 0);
}

TEST_F(MainMenuTest, AKeyWithoutACharacterHidesWhatWasTypedBeforeIt)
{
    start();
    frames.type("3hul");
    // All letters of the word are typed in order, but the F1 between them breaks the run.
    frames.key(0x3B); // F1
    frames.type("ks");
    frames.type_all();
    EXPECT_EQ(cheat_mode, 0);
    // The window holds 16 characters: the word typed past too much filler
    // is not seen until it is all inside.
    frames.type(std::string(20, 'q') + "3hulk");
    frames.type_all();
    EXPECT_EQ(cheat_mode, 0);
    // 25 keys were typed and the last 16 are kept: 11 fillers and the five letters. The final "s"
    // pushes out one more filler and completes the word.
    EXPECT_EQ(key_window_count, 16);
    frames.type("s");
    frames.type_all();
    EXPECT_EQ(cheat_mode, 1);
}

TEST_F(MainMenuTest, ShowHidesTheBarsClearsTheKeysAndSetsTheNormalSpeed)
{
    start();
    // Both bars are opened first, so that show has something to hide.
    menu_manager.show_menu(16);
    menu_manager.show_menu(18);
    frames.type("3hu");
    frames.type_all();
    EXPECT_EQ(key_window_count, 3);
    game_sys.speed = 5.0f;
    game_sys.key_pause = 1;
    menu().show();
    EXPECT_FALSE(visible(16));
    EXPECT_FALSE(visible(18));
    EXPECT_EQ(key_window_count, 0);
    EXPECT_STREQ(key_window, "");
    EXPECT_EQ(game_sys.speed, 1.0f);
    EXPECT_EQ(game_sys.key_pause, 0);
    // The earlier keys no longer count.
    frames.type("lks");
    frames.type_all();
    EXPECT_EQ(cheat_mode, 0);

    // The previous-town arrow shows the menu first.
    menu_manager.show_menu(16);
    game_sys.speed = 5.0f;
    frames.click("MainMenuPrevTownButton");
    frames.frame();
    EXPECT_FALSE(visible(16));
    EXPECT_EQ(game_sys.speed, 1.0f);
}

TEST_F(MainMenuTest, TheBackdropPlaysInAMainMenuTownAndOnlyThere)
{
    // The backdrop towns are named MainMenuWorld and a digit. The last case has a letter in that
    // place, which doesn't count, so no backdrop starts.
    const struct
    {
        const char* name;
        std::vector<menu_test::Town> rows;
        const char* backdrop; // none: no backdrop
    } cases[] = {
        {"a random backdrop town",
         {{"Alpha", "DEMOW"}, {"MainMenuWorld4", "DEMOW"}},
         "MainMenuWorld4"},
        {"the first one when no digit finds one", {{"MainMenuWorld1", "DEMOW"}}, "MainMenuWorld1"},
        {"none", {{"Alpha", "DEMOW"}, {"MainMenuWorldX", "DEMOW"}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        town_res.unload();
        for (const menu_test::Town& t : c.rows)
            towns({t});
        // Serves as a marker: starting a backdrop switches the view to rotate, so a view still on
        // the overview map means that none was started.
        view_input.mode = ViewInput::mode_overview_map;
        menu_manager.init();
        menu_manager.show_menu(4);
        EXPECT_EQ(menu().backdrop_started, c.backdrop ? 1 : 0);
        EXPECT_EQ(view_input.mode,
                  c.backdrop ? ViewInput::mode_rotate : ViewInput::mode_overview_map);
        // Shown again, the running backdrop is kept; a missing one is
        // looked for again.
        view_input.mode = ViewInput::mode_overview_map;
        menu().show();
        EXPECT_EQ(view_input.mode, ViewInput::mode_overview_map);
        // The display-mode change keeps the backdrop running.
        game_sys.change_display_mode(2);
        EXPECT_EQ(menu().backdrop_started, 1);
        EXPECT_TRUE(visible(4));
        menu_manager.release();
    }
}

TEST_F(MainMenuTest, TheButtonsOpenTheirScreens)
{
    towns({{"Alpha", "DEMOW"}, {"Beta", "DEMOW"}});
    // The number is the menu the button opens. Loading is the one case that opens over the main
    // menu and leaves it visible.
    const struct
    {
        const char* button;
        int opened;
        bool main_stays;
    } cases[] = {
        {"SandBox_Button", 10, false},          {"MainMenuLoadGameButton", 45, true},
        {"MainMenuRandomGameButton", 5, false}, {"MainMenuCampaignGameButton", 6, false},
        {"MainMenuOptionButton", 11, false},    {"MainMenu_credits_Button", 12, false},
        {"MainMenu_hall_Button", 13, false},    {"MainMenuStartGameButton", 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        start();
        game_sys.screen = GameSys::screen_front_end;
        // Checked before the click, so that the menu seen afterwards was opened by this button.
        EXPECT_FALSE(visible(c.opened));
        ASSERT_TRUE(frames.click(c.button));
        frames.frame();
        EXPECT_TRUE(visible(c.opened));
        EXPECT_EQ(visible(4), c.main_stays);
        EXPECT_EQ(game_sys.quit, 0);
        // Each round starts from freshly made menus; without the release the screens opened here
        // would still be up in the next one.
        menu_manager.release();
    }
    // Start: the game screen and both bars.
    start();
    frames.click("MainMenuNextTownButton");
    frames.frame();
    // Choices count from 1, so one step from Alpha selects row 2, Beta.
    EXPECT_EQ(menu().town_choice, 2);
    frames.click("MainMenuStartGameButton");
    frames.frame();
    EXPECT_EQ(game_sys.screen, GameSys::screen_game);
    EXPECT_TRUE(visible(16));
    EXPECT_TRUE(visible(18));
    menu_manager.release();

    // Exit ends the run; start is ignored while the client is connected.
    start();
    // Only the start is blocked by a connection: the screen and the menu stay as they are, while
    // the exit button still works under the same conditions.
    firm_client.connected = 1;
    game_sys.screen = GameSys::screen_front_end;
    frames.click("MainMenuStartGameButton");
    frames.frame();
    EXPECT_EQ(game_sys.screen, GameSys::screen_front_end);
    EXPECT_TRUE(visible(4));
    frames.click("MainMenuExitButton");
    frames.frame();
    EXPECT_EQ(game_sys.quit, 1);
    EXPECT_FALSE(visible(4));
}

TEST_F(MainMenuTest, TheJoinButtonsShowWithAHostByTheConnection)
{
    start();
    auto shown = [](uint32_t c) {
        DialogObject* o = Menu::object_of(c);
        return o && o->has_flags(DialogObject::flag_shown);
    };
    // Join needs a host and no connection, stop needs a host and a connection. Without a host
    // neither shows, even when connected.
    const struct
    {
        const char* host;
        uint8_t connected;
        bool join, stop;
    } cases[] = {{"", 0, false, false},
                 {"exchange.local", 0, true, false},
                 {"exchange.local", 1, false, true},
                 {"", 1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + (c.connected ? " connected" : ""));
        std::snprintf(firm_client.host, sizeof firm_client.host, "%s", c.host);
        firm_client.connected = c.connected;
        // The buttons follow the client's state during a frame, so one has to pass before they are
        // checked.
        frames.frame();
        EXPECT_EQ(shown(menu().join_button), c.join);
        EXPECT_EQ(shown(menu().stop_join_button), c.stop);
    }
    // Joining without a connection sends nothing and keeps the menu.
    firm_client.connected = 0;
    frames.frame();
    frames.click("MainMenuJoinGameButton");
    frames.frame();
    EXPECT_EQ(firm_client.connected, 0);
    EXPECT_TRUE(visible(4));
}

TEST_F(MainMenuTest, Outside1024x768TheMenuTakesTheSuffixedLayout)
{
    towns({{"Alpha", "DEMOW"}, {"Beta", "DEMOW"}});
    // start is not called here: once the mode has changed, the main menu is up in the new layout.
    game_sys.change_display_mode(4);
    DialogObject* d = nullptr;
    ASSERT_TRUE(menu().get_dialog(d));
    EXPECT_STREQ(d->name, "MainMenu_1280");
    EXPECT_TRUE(visible(4));
    // The menu's handles must lead to the suffixed controls too, not only its dialog; otherwise
    // the clicks below would reach nothing.
    EXPECT_STREQ(Menu::object_of(menu().exit_button)->name, "MainMenuExitButton_1280");
    EXPECT_STREQ(Menu::object_of(menu().sandbox_button)->name, "SandBox_Button_1280");
    ASSERT_TRUE(frames.click("MainMenuNextTownButton_1280"));
    frames.frame();
    EXPECT_EQ(town_name(), "Beta");
    ASSERT_TRUE(frames.click("MainMenuExitButton_1280"));
    frames.frame();
    EXPECT_EQ(game_sys.quit, 1);
}

} // namespace
