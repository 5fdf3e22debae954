// The in-game system menu on a dialog store made in the test: closing it,
// the confirmations and what their answers leave, the tutorial and
// campaign states of its buttons and labels, its keys, and the modal count
// and speed that every open and close sequence gives back.
#include "MenuFixture.h"

#include "en2d/DialogText.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "screens/i_endgamemenu.h"
#include "screens/i_gamemenu.h"

#include <deque>

namespace {

using namespace menu_test;

// SetUp adds each name to the dialog store and hangs it under the GameMenu group. The tests click
// and look up the same strings, so a rename here has to be repeated in the tests.
constexpr const char* buttons[] = {
    "GameMenuSaveLayoutButton",   "GameMenuLoadLayoutButton", "GameMenuSaveFirmButton",
    "GameMenuLoadFirmButton",     "GameMenuEscToMainButton",  "GameMenuQuitGameButton",
    "GameMenuContinueButton",     "GameMenuSaveGameButton",   "GameMenuLoadGameButton",
    "GameMenuOptionButton",       "GameMenuRetireButton",     "GameMenuRestartTutorialButton",
    "GameMenuSkipTutorialButton",
};
// Six of the buttons have their caption in a separate object, so hiding a button and hiding its
// caption are checked apart.
constexpr const char* labels[] = {
    "GameMenuSaveLayoutButton_Text",      "GameMenuLoadLayoutButton_Text",
    "GameMenuRestartTutorialButton_Text", "GameMenuSkipTutorialButton_Text",
    "GameMenuSaveGameButton_Text",        "GameMenuRetireButton_Text",
};

// Scan codes for frames.key. Letters take another path, frames.type followed by frames.type_all.
constexpr int scan_esc = 0x01, scan_f11 = 0x57, scan_f12 = 0x58;

// Gives each test a store with the menu and both popups, plus neutral global state. The tests then
// drive the real menu through the frame driver and read back the globals it changes.
class GameMenuTest : public MenuTest
{
protected:
    // menu_manager.init runs last, once the dialogs, the texts and the game state are all in
    // place.
    void SetUp() override
    {
        MenuTest::SetUp();
        std::vector<const char*> kids;
        // Rows are 28 apart and 24 high, so no two overlap and a click lands on one button. The
        // thirteenth starts at 100 + 12 * 28 = 436 and ends at 460, well inside the 768 of the
        // group. The labels sit at x 620, clear of the buttons, which end at 600.
        int32_t y = 100;
        for (const char* b : buttons) {
            add(1, b, 400, y, 200, 24);
            kids.push_back(b);
            y += 28;
        }
        y = 100;
        for (const char* l : labels) {
            add(3, l, 620, y, 200, 24);
            kids.push_back(l);
            y += 28;
        }
        DialogDesc& d = group("GameMenu", {}, 0, 0, 1024, 768);
        for (const char* k : kids)
            d.add_child(dialog_res_sets.intern(k));
        group("MainDummy", {}, 0, 0, 1024, 768);
        describe_popup("PopupDialog");
        describe_popup("RetireDialog");
        // Each key is stored as its own text, so question() and text_of() return the key the menu
        // chose and the tests need no real wording.
        for (const char* key :
             {"Retire", "NextChapter", "QuitToMain", "QuitToWindows", "RetireDescription",
              "RestartTutorialDescription", "SkipTutorialDescription"})
            text("GAMEMENU", key, key);
        text("FINALSCORE", "NextScenario", "NextScenario");
        text("FINALSCORE", "SameScenario", "SameScenario");
        // No campaign, no result and no tutorial is the starting point; a test sets only what it
        // needs. The speed is 1 so that a menu stopping time shows up as a change to 0.
        game.campaign_chapter = 0;
        game.end_result = 0;
        game.scenario = 0;
        tutorial.step = 0;
        game_sys.speed = 1.0f;
        menu_manager.init();
    }
    // These globals outlive the fixture, so they are put back before the base class tears down its
    // part.
    void TearDown() override
    {
        game.campaign_chapter = 0;
        game.end_result = 0;
        game.scenario = 0;
        tutorial.step = 0;
        game_sys.speed = 0.0f;
        MenuTest::TearDown();
    }
    // Builds one yes/no popup whose control names all start with n: "RetireDialog" gives
    // RetireDialogYesButton, RetireDialogNoButton and so on, the names the tests click.
    void describe_popup(const std::string& n)
    {
        auto c = [&](const char* suffix) { return names_.emplace_back(n + suffix).c_str(); };
        const char* yes_no = c("YesNoGroup");
        const char* yes = c("YesButton");
        const char* no = c("NoButton");
        const char* text_control = c("DescriptionText");
        group(names_.emplace_back(n).c_str(), {yes_no, text_control}, 300, 600, 400, 150);
        group(yes_no, {yes, no}, 0, 80, 400, 70);
        add(1, yes, 20, 10, 100, 40);
        add(1, no, 200, 10, 100, 40);
        add(3, text_control, 10, 10, 380, 40);
    }
    GameMenu& menu() { return set().game_menu; }
    // False both for a hidden menu and for a number the manager does not know. The null check has
    // to come before is_visible.
    static bool visible(int n)
    {
        Menu* m = nullptr;
        return menu_manager.get_menu(n, m) && m->is_visible();
    }
    // A name missing from the store also gives false, so a check that something is hidden is only
    // as good as the spelling of its name.
    static bool shown(const char* name)
    {
        const DialogObject* o = named(name);
        return o && o->has_flags(DialogObject::flag_shown);
    }
    // Gives "?" when the object or its text is missing, so a comparison fails with a readable
    // value instead of following a null pointer.
    std::string text_of(const char* name)
    {
        DialogObject* o = named(name);
        DialogText* t = nullptr;
        return o && dialog_manager.find_text(o->id, t) ? t->get_text() : "?";
    }
    // The question the menu's popup shows, "" when none is open.
    std::string question()
    {
        // The dialog pointer is tested before the popup is asked whether it is visible. A popup
        // that is open but has no description text gives "?", which keeps it apart from "" for no
        // popup.
        PopupDialog& p = menu().popup;
        if (!p.dialog || !p.is_visible())
            return "";
        DialogText* t = nullptr;
        return dialog_manager.find_text(p.description_text, t) ? t->get_text() : "?";
    }
    // Runs one frame after showing the menu, so its controls are up to date before a test clicks
    // or reads them.
    void open()
    {
        menu_manager.show_menu(14);
        frames.frame();
    }

    // Owns the strings behind the composed control names. A deque leaves its elements in place
    // when it grows at the end, so the c_str() pointers describe_popup took earlier survive later
    // additions. In a vector, growth could move short strings and leave those pointers dangling.
    std::deque<std::string> names_;
};

TEST_F(GameMenuTest, ContinueEscAndARightClickCloseItAndGiveTheModalCountBack)
{
    const struct
    {
        const char* name;
        std::function<void(FrameDriver&)> act;
    } closes[] = {
        {"continue", [](FrameDriver& f) { f.click("GameMenuContinueButton"); }},
        {"Esc", [](FrameDriver& f) { f.key(scan_esc); }},
        {"right click",
         [](FrameDriver& f) {
             // The point (10, 10) is left of and above every button, so the right click itself has
             // to close the menu.
             f.move(10, 10);
             f.press(1);
             f.release(1);
         }},
    };
    for (const auto& c : closes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game_sys.modal_menus, 0);
        open();
        ASSERT_TRUE(menu().is_visible());
        EXPECT_EQ(game_sys.modal_menus, 1);
        c.act(frames);
        frames.frame(2);
        EXPECT_FALSE(menu().is_visible());
        EXPECT_EQ(game_sys.modal_menus, 0);
    }
    // Hiding twice lowers the count once.
    menu().hide();
    // The menu is already closed here, so a hide that lowered the count regardless would take it
    // to -1.
    EXPECT_EQ(game_sys.modal_menus, 0);
}

// The click on Quit only records pending_quit and opens the popup; the answer decides. The modal
// count goes 0, 1, 2 on the way in, then back to 0 after Yes, or to 1 after No or Esc because the
// menu stays.
TEST_F(GameMenuTest, QuittingAsksFirstAndOnlyYesActs)
{
    struct Case
    {
        const char* name;
        const char* answer_button; // none: the key
        int answer_scan;
        bool quits;
    };
    const Case cases[] = {
        {"yes", "PopupDialogYesButton", 0, true},
        {"no", "PopupDialogNoButton", 0, false},
        {"Esc in the popup", nullptr, scan_esc, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Yes row leaves this at 1, which would spoil the rows after it.
        game_sys.quit = 0;
        open();
        frames.click("GameMenuQuitGameButton");
        frames.frame(2);
        EXPECT_EQ(question(), "QuitToWindows");
        EXPECT_EQ(menu().pending, GameMenu::pending_quit);
        EXPECT_EQ(game_sys.modal_menus, 2) << "the menu and its popup";
        if (c.answer_button)
            frames.click(c.answer_button);
        else
            frames.key(c.answer_scan);
        frames.frame(2);
        EXPECT_EQ(game_sys.quit, c.quits ? 1 : 0);
        EXPECT_EQ(menu().pending, GameMenu::pending_none);
        EXPECT_EQ(question(), "");
        // A No leaves the menu open: the Esc answered the popup only.
        EXPECT_EQ(menu().is_visible(), !c.quits);
        EXPECT_EQ(game_sys.modal_menus, c.quits ? 0 : 1);
        // After Yes the menu is already hidden, so this also covers a second hide; after the other
        // answers it is the real close.
        menu().hide();
        EXPECT_EQ(game_sys.modal_menus, 0);
    }
    game_sys.quit = 0;
}

// Without the popup, Continue would close the menu and "s" would open menu 44. Here both must do
// nothing, and the first question must stay pending.
TEST_F(GameMenuTest, WhileTheQuestionIsOpenNoOtherButtonActs)
{
    open();
    frames.click("GameMenuEscToMainButton");
    frames.frame(2);
    EXPECT_EQ(question(), "QuitToMain");
    frames.click("GameMenuContinueButton");
    frames.type("s");
    frames.type_all();
    frames.frame();
    EXPECT_TRUE(menu().is_visible());
    EXPECT_FALSE(visible(44));
    EXPECT_EQ(menu().pending, GameMenu::pending_to_main);
}

TEST_F(GameMenuTest, ARunningTutorialSwapsTheButtonsAndLeavesOnlyTheLetterKeys)
{
    // Both values are needed for a running tutorial. The last part of this test resets only the
    // scenario, leaves the step at 2, and gets the ordinary buttons back.
    game.scenario = 3;
    tutorial.step = 2;
    open();
    for (const char* hidden :
         {"GameMenuSaveGameButton", "GameMenuSaveGameButton_Text", "GameMenuRetireButton",
          "GameMenuRetireButton_Text", "GameMenuSaveLayoutButton", "GameMenuSaveLayoutButton_Text",
          "GameMenuLoadLayoutButton", "GameMenuLoadLayoutButton_Text"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    for (const char* on : {"GameMenuRestartTutorialButton", "GameMenuRestartTutorialButton_Text",
                           "GameMenuSkipTutorialButton", "GameMenuSkipTutorialButton_Text",
                           "GameMenuLoadGameButton", "GameMenuContinueButton"})
        EXPECT_TRUE(shown(on)) << on;

    for (int scan : {scan_f11, scan_f12}) {
        frames.key(scan);
        frames.frame(2);
        EXPECT_TRUE(menu().is_visible()) << scan;
    }
    // Upper and lower case are mixed on purpose, since the keys must work in both. Each letter
    // closes the game menu and opens the one listed.
    const struct
    {
        const char* key;
        int menu;
    } letters[] = {{"s", 44}, {"L", 45}, {"o", 11}};
    for (const auto& l : letters) {
        SCOPED_TRACE(l.key);
        open();
        frames.type(l.key);
        frames.type_all();
        frames.frame();
        EXPECT_TRUE(visible(l.menu));
        EXPECT_FALSE(menu().is_visible());
        // The opened menu is hidden again so that the next letter starts with the game menu alone.
        Menu* m = nullptr;
        ASSERT_TRUE(menu_manager.get_menu(l.menu, m));
        m->hide();
    }

    // Without the tutorial the other set.
    game.scenario = 0;
    open();
    frames.frame();
    EXPECT_TRUE(shown("GameMenuSaveGameButton"));
    EXPECT_TRUE(shown("GameMenuRetireButton_Text"));
    EXPECT_FALSE(shown("GameMenuSkipTutorialButton"));
    EXPECT_FALSE(shown("GameMenuSaveLayoutButton")) << "no current floor";
}

// The label changes only in chapter 1 or later and with a result. Result 1 leads to the next
// scenario up to chapter 9, while chapter 10 with 1 falls back to Retire. Result -1 offers the
// same scenario again, in chapter 10 too.
TEST_F(GameMenuTest, TheRetireLabelNamesTheNextChapterOnlyWhenTheCampaignLeadsOn)
{
    const struct
    {
        int8_t chapter, result;
        const char* label;
        const char* question;
    } cases[] = {
        {0, 0, "Retire", "RetireDescription"},   {0, 1, "Retire", "RetireDescription"},
        {4, 0, "Retire", "RetireDescription"},   {4, 1, "NextChapter", "NextScenario"},
        {9, 1, "NextChapter", "NextScenario"},   {10, 1, "Retire", "RetireDescription"},
        {10, -1, "NextChapter", "SameScenario"}, {1, -1, "NextChapter", "SameScenario"},
    };
    for (const auto& c : cases) {
        // The casts make the int8_t values print as numbers; streamed directly they would come out
        // as characters.
        SCOPED_TRACE(::testing::Message() << int(c.chapter) << " " << int(c.result));
        game.campaign_chapter = c.chapter;
        game.end_result = c.result;
        open();
        EXPECT_EQ(text_of("GameMenuRetireButton_Text"), c.label);
        frames.click("GameMenuRetireButton");
        frames.frame(2);
        EXPECT_EQ(question(), c.question);
        // The retire question uses this popup in every row, also when the label reads NextChapter,
        // so the No button below has the RetireDialog prefix.
        EXPECT_STREQ(menu().popup.name, "RetireDialog");
        frames.click("RetireDialogNoButton");
        frames.frame(2);
        EXPECT_EQ(menu().pending, GameMenu::pending_none);
        menu().hide();
        EXPECT_EQ(game_sys.modal_menus, 0);
    }
}

TEST_F(GameMenuTest, YesOnRetireOpensTheEndOfTheGameRetiredWithTimeStopped)
{
    set().end_game_menu.end_by_conditions = 1;
    open();
    frames.click("GameMenuRetireButton");
    frames.frame(2);
    frames.click("RetireDialogYesButton");
    frames.frame(2);
    EXPECT_TRUE(visible(62));
    // The test set this to 1 at the start, so 0 shows that the Yes path wrote it.
    EXPECT_EQ(set().end_game_menu.end_by_conditions, 0);
    EXPECT_EQ(game_sys.speed, 0.0f);
    EXPECT_FALSE(menu().is_visible());
    // Both the popup and the game menu have given their count back, although menu 62 is now open.
    EXPECT_EQ(game_sys.modal_menus, 0);
}

// One popup object serves both questions, so the name left by the retire question must be cleared
// before the next one opens.
TEST_F(GameMenuTest, TheQuitQuestionUsesTheDefaultPopupAfterTheRetireOne)
{
    open();
    frames.click("GameMenuRetireButton");
    frames.frame(2);
    frames.click("RetireDialogNoButton");
    frames.frame(2);
    frames.click("GameMenuEscToMainButton");
    frames.frame(2);
    EXPECT_EQ(menu().popup.name[0], '\0');
    EXPECT_NE(named("PopupDialogYesButton"), nullptr);
    EXPECT_EQ(question(), "QuitToMain");
}

TEST_F(GameMenuTest, RepeatedOpensAndClosesLeaveTheCountAndTheSpeedAsTheyWere)
{
    // Neither 0 nor the 1 from SetUp, so a menu that put back a fixed speed would be caught.
    game_sys.speed = 0.5f;
    for (int i = 0; i < 3; ++i) {
        open();
        frames.click("GameMenuQuitGameButton");
        frames.frame(2);
        // The first Esc answers the popup and the second closes the menu, hence two keys per
        // round.
        frames.key(scan_esc);
        frames.frame(2);
        frames.key(scan_esc);
        frames.frame(2);
        EXPECT_FALSE(menu().is_visible());
    }
    // Released straight after showing, without a frame in between, so giving the count back cannot
    // depend on an update.
    menu_manager.show_menu(14);
    menu_manager.release();
    EXPECT_EQ(game_sys.modal_menus, 0) << "a release while open gives its count back";
    EXPECT_EQ(game_sys.speed, 0.5f);
}

} // namespace

namespace {

// No menu is open when the first Esc arrives, so the screen alone decides whether it opens the
// game menu.
TEST_F(GameMenuTest, EscInPlayOpensItAndTheNextEscClosesIt)
{
    const struct
    {
        const char* name;
        uint8_t screen;
        int32_t modal;
        bool opens;
    } cases[] = {
        {"in play", GameSys::screen_game, 0, true},
        {"on the front end", GameSys::screen_front_end, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game_sys.screen = c.screen;
        game_sys.modal_menus = c.modal;
        frames.key(scan_esc);
        frames.frame(2);
        EXPECT_EQ(menu().is_visible(), c.opens);
        EXPECT_EQ(game_sys.modal_menus, c.modal + (c.opens ? 1 : 0));
        // The next Esc closes it again.
        if (c.opens) {
            frames.key(scan_esc);
            frames.frame(2);
            EXPECT_FALSE(menu().is_visible());
        }
        game_sys.modal_menus = 0;
    }
    // SetUp and TearDown of this fixture leave the screen alone, so the test resets it itself.
    game_sys.screen = GameSys::screen_shutdown;
}

} // namespace
