// The game screen's bars on a dialog store and a small game made in the
// test: the top bar's texts, colours, speed looks, floor text, town choice
// and week skip; the time-advance box; the bottom bar's collapse, buttons,
// firm notices and close-down question.
#include "MenuFixture.h"

#include "en/GameClock.h"
#include "en/Input.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "grounds/Town.h"
#include "ilib/Date.h"
#include "ilib/TxtRes.h"
#include "menu/i_bottommenu.h"
#include "menu/i_menusupplier.h"
#include "menu/i_timeadvanceddialog.h"
#include "menu/i_topmenu.h"
#include "support/TempDir.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "tables/FirmDefTables.h"
#include "world/WorldView.h"

#include "screens/i_allcustomerlist.h"
#include "screens/i_allroomlist.h"
#include "screens/i_allstafflist.h"
#include "screens/i_messagelogmenu.h"

#include <cmath>
#include <string>

namespace {

using namespace menu_test;

// The value add_firm writes into the floor row's kind to make a land floor, which the bars treat
// as outside a building.
constexpr int32_t floor_kind_land_for_test = 2;

// Gives the same letter for any date, so the expected clock texts depend on the minute alone. It
// has the signature of the date_text hook that SetUp replaces.
const char* stub_date(int32_t, int32_t, int32_t, int32_t)
{
    return "D";
}

// SetUp places these 34 apart at a width of 30, so no two overlap and a click by name meets one
// button. The fifteenth starts at 14 * 34 = 476, well inside the bar's 1024.
constexpr const char* top_buttons[] = {
    "TopMenuUpButton",           "TopMenuDownButton",          "TopMenuQuitFirmButton",
    "TopMenuStopButton",         "TopMenuNormalSpeedButton",   "TopMenuFast1SpeedButton",
    "TopMenuFast2SpeedButton",   "TopMenuMainMenuButton",      "TopMenu_InforButton",
    "TopMenu_NextFirmButton",    "TopMenuEnterFirmButton",     "TopMenuFloorButton",
    "TopMenu_Left_Arrow_Button", "TopMenu_Right_Arrow_Button", "TopMenuFast7DayButton",
};
constexpr const char* top_texts[] = {"TopMenuFloorText", "TopMenuCashText", "TopMenuProfitText",
                                     "TopMenuTimeText", "TopMenuTownText"};

// Eighteen buttons 54 apart: the last starts at 17 * 54 = 918 and ends at 968, inside the group's
// width of 990. A button beyond that edge could not be relied on to take a click.
constexpr const char* bottom_buttons[] = {
    "NormalViewButton", "TopViewButton",         "FirstPersonViewButton",
    "FloorOnlyButton",  "InnerWallOnlyButton",   "AllWallButton",
    "ItemButton",       "OpenFirmButton",        "CloseFirmButton",
    "PhotoButton",      "AllRoomListButton",     "EmployeeButton",
    "CustomerButton",   "BuyLandButton",         "CreateBuildingButton",
    "MessageLogButton", "OpenOutdoorFirmButton", "CloseOutdoorFirmButton",
};

// Makes both bars, the time-advance box and the firm dialogs from descriptors, then lets each test
// add towns, firms and a player before start() creates the menus. Clock, date hook, view focus and
// wall display are global, so they are saved in SetUp and put back in TearDown.
class HudTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The hook is a global function pointer; without the saved value, later tests would go on
        // getting the stub's letter as a date.
        saved_date_ = date_words.date_text;
        date_words.date_text = stub_date;
        saved_clock_ = game_clock;
        saved_focus_ = world_view.focus_floor;
        saved_display_ = game.floor_display_mode;
        game.sandbox_row = 0;
        group("MainDummy", {}, 0, 0, 1024, 768);
        // Buttons in a row across the top, texts in a row below them.
        DialogDesc& top = group("TopMenu", {}, 0, 0, 1024, 80);
        int32_t x = 0;
        for (const char* b : top_buttons) {
            add(1, b, x, 0, 30, 30);
            // The bar's descriptor holds its children by interned name, so each name is added to
            // the bar as well as given a descriptor of its own.
            top.add_child(dialog_res_sets.intern(b));
            x += 34;
        }
        x = 0;
        for (const char* t : top_texts) {
            add(3, t, x, 40, 190, 30);
            top.add_child(dialog_res_sets.intern(t));
            x += 200;
        }
        group("TimeAdvancedDialog", {"TimeAdvancedDialogTimeText", "TimeAdvancedDialogMonthText"},
              300, 300, 300, 100);
        add(3, "TimeAdvancedDialogTimeText", 0, 0, 300, 40);
        add(3, "TimeAdvancedDialogMonthText", 0, 50, 300, 40);
        // The bar at the foot: the two toggles in one place, the group.
        group("BottomMenu", {"MinButton", "MaxButton", "BottomGroup"}, 0, 600, 1024, 168);
        // The two toggles share one place and one size. The 24 by 24 here is also the size the
        // collapsed bar is expected to shrink to.
        add(1, "MinButton", 0, 0, 24, 24);
        add(1, "MaxButton", 0, 0, 24, 24);
        DialogDesc& g = group("BottomGroup", {}, 30, 0, 990, 168);
        x = 0;
        for (const char* b : bottom_buttons) {
            add(1, b, x, 10, 50, 50);
            g.add_child(dialog_res_sets.intern(b));
            x += 54;
        }
        group("ItemMenu", {}, 0, 300, 400, 200);
        group("OpenFirmDialog", {}, 300, 300, 200, 100);
        group("OpenReFirmDialog", {}, 300, 300, 200, 100);
        group("CloseFirmDialog",
              {"CloseFirmDialogYesB", "CloseFirmDialogNoB", "CloseFirmDialog_Text_01"}, 300, 300,
              300, 150);
        add(1, "CloseFirmDialogYesB", 20, 100, 60, 30);
        add(1, "CloseFirmDialogNoB", 200, 100, 60, 30);
        add(3, "CloseFirmDialog_Text_01", 10, 10, 280, 60);
        group("PopupDialog", {"PopupDialogOkGroup", "PopupDialogDescriptionText"}, 300, 300, 400,
              200);
        group("PopupDialogOkGroup", {"PopupDialogOkButton"}, 0, 100, 400, 100);
        add(1, "PopupDialogOkButton", 150, 20, 100, 40);
        add(3, "PopupDialogDescriptionText", 10, 10, 380, 40);
    }
    void TearDown() override
    {
        // Released before the lists are emptied, because the bars refer to the focused floor, its
        // firm and the towns.
        menu_manager.release();
        firm_list.clear();
        floor_list.free();
        group_list.clear();
        // The number would otherwise still name a group of the list just cleared, and the top bar
        // reads its money texts from the player's group.
        group_list.player_group_number = 0;
        town_array.clear();
        clear_test_firm_rows();
        floor_res.unload();
        town_res.unload();
        world_view.focus_floor = saved_focus_;
        game.floor_display_mode = saved_display_;
        game_clock = saved_clock_;
        date_words.date_text = saved_date_;
        game.sandbox_row = 0;
        // Scenario and sandbox numbers go back to 0, so that the next test's buttons are not held
        // back by the permissions of a scenario that is gone.
        game.scenario = 0;
        scenario_res.unload();
        MenuTest::TearDown();
    }

    // The menus made and the bars shown, as a game start does.
    void start()
    {
        // The menus must exist before they can be shown. Some tests call this once per case;
        // making the menus again drops state such as a pending town choice.
        menu_manager.init();
        menu_manager.show_menu(16);
        menu_manager.show_menu(18);
    }
    TopMenu& top() { return set().top_menu; }
    BottomMenu& bottom() { return set().bottom_menu; }
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        // A handle that is no text gives a question mark, which no expected text equals.
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    static uint32_t colour_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        // Falls back to 0, a value that none of the expected colours has.
        return dialog_manager.find_text(handle, t) ? t->colour_at(0) : 0;
    }
    static bool shown(const char* name)
    {
        const DialogObject* o = named(name);
        // A control that does not exist counts as not shown. An expectation of false therefore
        // also holds for a misspelt name, so tests pair it with a case where the same control is
        // shown.
        return o && o->is_shown();
    }
    static bool held(const char* name)
    {
        const DialogObject* o = named(name);
        // Reads the pressed look that the bar gives a button, not whether the mouse is down on it.
        return o && o->state_bit();
    }

    // A firm with floors of the kind at levels 1..n; the firm's number.
    int32_t add_firm(int n, int32_t kind = 0, const char* name = "Harbour Inn")
    {
        floor_res.loaded = 1;
        auto* row = reinterpret_cast<FloorRow*>(floor_res.append(nullptr, 0, 0));
        // The kind belongs to the row, and all floors of this firm share the row, so they are all
        // buildings or all land.
        row->kind = kind;
        Firm* f = &add_test_firm();
        const int32_t number = f->number;
        std::snprintf(f->name, sizeof f->name, "%s", name);
        f->floors.reset();
        for (int i = 1; i <= n; ++i) {
            Floor* fl = new Floor();
            const int32_t fn = add_test_floor(fl);
            fl->firm = number;
            // The count after the append is the number of the row just added, as rows are numbered
            // from 1.
            fl->row = floor_res.count;
            fl->level = i;
            f->add_floor(fn);
            // Numbers are kept in order of creation across all firms. For the first firm, level L
            // is at index L - 1; a second firm's floors follow. After firms of one and two floors,
            // index 2 is level 2 of the second firm.
            floors_.push_back(fn);
        }
        return number;
    }
    int32_t add_player(float cash)
    {
        const int32_t g = group_list.add_new("Player", "PL", cash);
        // The top bar takes its money texts from the group named here; adding a group alone does
        // not make it the player's.
        group_list.player_group_number = g;
        return g;
    }

    const char* (*saved_date_)(int32_t, int32_t, int32_t, int32_t) = nullptr;
    GameClock saved_clock_;
    int32_t saved_focus_ = 0;
    int32_t saved_display_ = 0;
    std::vector<int32_t> floors_;
};

// ---- the top bar's texts

TEST_F(HudTest, TheClockTextIsOnTheTwelveHourClockWithALeadingZeroBelowTenMinutes)
{
    // The minute counts from midnight and its fraction is cut, not rounded: 787 is 13 hours and 7
    // minutes, so 1:07 PM, and 59.9 stays at 12:59 AM. Hours 0 and 12 both read as 12, and AM
    // changes to PM at exactly 720.
    const struct
    {
        float minute;
        const char* text;
    } cases[] = {
        {5.0f, "D   12:05 AM"},   {750.0f, "D   12:30 PM"},  {787.0f, "D   1:07 PM"},
        {0.0f, "D   12:00 AM"},   {59.9f, "D   12:59 AM"},   {720.0f, "D   12:00 PM"},
        {779.5f, "D   12:59 PM"}, {1439.0f, "D   11:59 PM"}, {610.0f, "D   10:10 AM"},
    };
    char out[64];
    for (const auto& c : cases)
        EXPECT_EQ(std::string(TopMenu::clock_text(out, sizeof out, 2454833, c.minute)), c.text)
            << c.minute;
}

TEST_F(HudTest, CashAndProfitRoundHalvesAwayFromZeroAndSaturate)
{
    char out[64];
    // A half goes away from zero on both sides: 1234567.5 becomes 1,234,568 and -1234.5 becomes
    // -1,235. The sign is taken before rounding, so -0.4 reads -$0. Amounts past the 32-bit range
    // stop at 2,147,483,647 with their sign kept.
    const struct
    {
        double cash;
        const char* text;
    } cash[] = {
        {1234567.5, "$1,234,568"}, {-1234.5, "-$1,235"},       {0.0, "$0"}, {-0.4, "-$0"},
        {5e12, "$2,147,483,647"},  {-5e12, "-$2,147,483,647"},
    };
    for (const auto& c : cash)
        EXPECT_EQ(std::string(TopMenu::cash_text_of(out, sizeof out, c.cash)), c.text) << c.cash;

    // Unlike cash, a gain carries a plus sign. Sign and colour follow the unrounded value: -0.4
    // rounds to 0 but still has the colour of a loss, and exactly 0 has no sign and is white.
    const struct
    {
        double profit;
        const char* text;
        uint32_t colour;
    } profit[] = {
        {100.4, "+$100", 0xFF02F741},
        {-0.4, "-$0", 0xFF021EF7},
        {0.0, "$0", 0xFFFFFFFF},
        {-2500.5, "-$2,501", 0xFF021EF7},
        {3e11, "+$2,147,483,647", 0xFF02F741},
    };
    for (const auto& p : profit) {
        // Starts at a value no case expects, so the check fails if the function leaves the colour
        // unwritten.
        uint32_t colour = 0;
        EXPECT_EQ(std::string(TopMenu::profit_text_of(out, sizeof out, p.profit, colour)), p.text);
        EXPECT_EQ(colour, p.colour) << p.profit;
    }
}

TEST_F(HudTest, TheBarShowsThePlayersCashTheDateAndTheCurrentTown)
{
    add_towns(2);
    // A float holds 1234567.5 exactly, as it needs 22 significant bits of the 24 available. The
    // half therefore reaches the rounding and the bar shows 1,234,568.
    add_player(1234567.5f);
    game_clock.day = 2454833;
    game_clock.minute = 787.0f;
    start();
    frames.frame();
    EXPECT_EQ(text_of(top().cash_text), "$1,234,568");
    EXPECT_EQ(text_of(top().profit_text), "$0");
    EXPECT_EQ(colour_of(top().profit_text), 0xFFFFFFFFu);
    EXPECT_EQ(text_of(top().time_text), "D   1:07 PM");
    EXPECT_EQ(text_of(top().town_text), "Town 1");
    // Outside every floor: no floor text nor floor buttons; two towns give arrows.
    EXPECT_FALSE(shown("TopMenuFloorText"));
    EXPECT_FALSE(shown("TopMenuUpButton"));
    EXPECT_FALSE(shown("TopMenuQuitFirmButton"));
    EXPECT_TRUE(shown("TopMenu_Left_Arrow_Button"));
    EXPECT_TRUE(shown("TopMenu_Right_Arrow_Button"));
}

TEST_F(HudTest, AFrameTextIsWrittenWhenItDiffersOrCameFromATextKey)
{
    // The keyed text reads the same as the plain one written later, so comparing the strings alone
    // cannot tell that a write is needed.
    text("HELP", "SAME", "same");
    start();
    const uint32_t c = top().cash_text;
    DialogText* t = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(c, t));
    Menu::refresh_control_text(c, "one");
    EXPECT_EQ(text_of(c), "one");
    Menu::refresh_control_text(c, "two");
    EXPECT_EQ(text_of(c), "two");
    Menu::refresh_control_text(c, nullptr);
    EXPECT_EQ(text_of(c), "");
    // A text of a key that reads the same is a plain text after the write.
    t->set_text_res("HELP", "SAME");
    // Makes sure the text really came from a key before the write; without this, the check that
    // the flag is gone would prove nothing.
    ASSERT_TRUE(t->has_flags(DialogObject::flag_text_res));
    Menu::refresh_control_text(c, "same");
    EXPECT_FALSE(t->has_flags(DialogObject::flag_text_res));
    EXPECT_EQ(text_of(c), "same");
    // From a fixed slot that lacks its terminator: never past its width.
    const char slot[4] = {'s', 'a', 'm', 'e'};
    Menu::refresh_control_text(c, slot, 3);
    // The limit of 3 cuts the four characters to "sam". With the limit at the slot's full size all
    // four are taken, though no terminator follows them.
    EXPECT_EQ(text_of(c), "sam");
    Menu::refresh_control_text(c, slot, sizeof slot);
    EXPECT_EQ(text_of(c), "same");
    Menu::refresh_control_text(c, nullptr, 8);
    EXPECT_EQ(text_of(c), "");
}

TEST_F(HudTest, WithoutAPlayerGroupTheMoneyTextsKeepWhatTheyHad)
{
    start();
    // A marker text: if the frame wrote a zero amount for the missing group, it would replace
    // this.
    Menu::set_control_text(top().cash_text, "before");
    frames.frame();
    EXPECT_EQ(text_of(top().cash_text), "before");
}

TEST_F(HudTest, InsideAFirmTheFloorTextCountsTheBuildingsFloorsAndTheTownTextNamesTheFirm)
{
    add_towns(1);
    add_firm(4);
    // Index 1 is level 2 of a firm with four floors, which gives the text 2/4.
    world_view.focus_floor = floors_[1];
    start();
    frames.frame();
    EXPECT_EQ(text_of(top().floor_text), "2/4");
    EXPECT_TRUE(shown("TopMenuFloorText"));
    for (const char* b :
         {"TopMenuUpButton", "TopMenuDownButton", "TopMenuFloorButton", "TopMenuQuitFirmButton"})
        EXPECT_TRUE(shown(b)) << b;
    EXPECT_EQ(text_of(top().town_text), "Harbour Inn");
    // One town and one hotel: no arrows, and no next-firm button inside.
    EXPECT_FALSE(shown("TopMenu_Left_Arrow_Button"));
    EXPECT_FALSE(shown("TopMenu_NextFirmButton"));
}

TEST_F(HudTest, ALandFloorCountsAsOutsideTheFirm)
{
    add_towns(1);
    // The same set-up as inside a building except for kind 2, so the hidden floor text and buttons
    // come from the kind and not from a missing firm.
    add_firm(1, 2);
    world_view.focus_floor = floors_[0];
    start();
    frames.frame();
    EXPECT_FALSE(shown("TopMenuFloorText"));
    EXPECT_FALSE(shown("TopMenuUpButton"));
    EXPECT_FALSE(shown("TopMenuQuitFirmButton"));
}

TEST_F(HudTest, TheInformationButtonLooksHeldAndOffersToCloseWhileTheInformationMenuIsOpen)
{
    group("InfoMenu");
    text("HELP", "INFO", "open");
    text("HELP", "INFOD", "open detail");
    text("HELP", "INFO_Instead", "close");
    text("HELP", "INFO_InsteadD", "close detail");
    start();
    // The third step closes the menu again, which shows that the help texts and the held look
    // return and are not just set once on opening.
    const struct
    {
        bool open;
        const char *title, *detail;
    } steps[] = {{false, "open", "open detail"},
                 {true, "close", "close detail"},
                 {false, "open", "open detail"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.open);
        if (s.open)
            menu_manager.show_menu(51);
        else
            menu_manager.hide_menu(51);
        frames.frame();
        const DialogObject* b = named("TopMenu_InforButton");
        // Both help texts are checked for null first, because the string comparisons below read
        // through the pointers.
        ASSERT_TRUE(b && b->help_texts[0] && b->help_texts[1]);
        EXPECT_STREQ(b->help_texts[0], s.title);
        EXPECT_STREQ(b->help_texts[1], s.detail);
        EXPECT_EQ(held("TopMenu_InforButton"), s.open);
    }
}

TEST_F(HudTest, AtMostOneSpeedButtonLooksPressed)
{
    start();
    // The faster looks cover more than one exact speed: 5 and 7 both light the first fast button.
    // A speed of 0.5 has no button, so all four look released. The cases run on the same bar, so
    // each must also undo the look before it.
    const struct
    {
        float speed;
        bool stop, normal, fast, fastest;
    } cases[] = {
        {0.5f, false, false, false, false}, {1.0f, false, true, false, false},
        {5.0f, false, false, true, false},  {7.0f, false, false, true, false},
        {10.0f, false, false, false, true}, {0.0f, true, false, false, false},
    };
    for (const auto& c : cases) {
        game_sys.speed = c.speed;
        // The bar is updated directly, so its look is checked against the speed just set with no
        // other part of a frame in between.
        top().update();
        EXPECT_EQ(held("TopMenuStopButton"), c.stop) << c.speed;
        EXPECT_EQ(held("TopMenuNormalSpeedButton"), c.normal) << c.speed;
        EXPECT_EQ(held("TopMenuFast1SpeedButton"), c.fast) << c.speed;
        EXPECT_EQ(held("TopMenuFast2SpeedButton"), c.fastest) << c.speed;
    }
}

TEST_F(HudTest, TheSpeedButtonsSetTheSpeedAndTheFastestOpensTheTimeAdvanceBox)
{
    start();
    const struct
    {
        const char* button;
        float speed;
    } cases[] = {
        {"TopMenuFast1SpeedButton", 5.0f},
        {"TopMenuStopButton", 0.0f},
        {"TopMenuNormalSpeedButton", 1.0f},
    };
    // The fastest button is left out of the loop and tried last, since it opens the time-advance
    // box and sets key_pause, which would affect clicks that follow.
    for (const auto& c : cases) {
        ASSERT_TRUE(frames.click(c.button));
        frames.frame();
        EXPECT_FLOAT_EQ(game_sys.speed, c.speed) << c.button;
    }
    EXPECT_FALSE(set().time_advanced_dialog.is_visible());
    ASSERT_TRUE(frames.click("TopMenuFast2SpeedButton"));
    frames.frame();
    EXPECT_FLOAT_EQ(game_sys.speed, 10.0f);
    EXPECT_EQ(game_sys.key_pause, 1);
    EXPECT_TRUE(set().time_advanced_dialog.is_visible());
    // The box is still open here, so the pause it brought is taken back by hand; it is global and
    // would last into the next test.
    game_sys.key_pause = 0;
}

TEST_F(HudTest, TheTimeAdvanceBoxStaysForItsOwnKeyAndAnotherKeyEndsIt)
{
    start();
    ASSERT_TRUE(frames.click("TopMenuFast2SpeedButton"));
    frames.frame();
    ASSERT_TRUE(set().time_advanced_dialog.is_visible());
    // The box survives this key and the speed stays at 10. The two frames show that it does not
    // close a frame later either.
    frames.type("3");
    frames.frame(2);
    EXPECT_TRUE(set().time_advanced_dialog.is_visible());
    EXPECT_FLOAT_EQ(game_sys.speed, 10.0f);
    EXPECT_EQ(game_sys.key_pause, 1);
    // Any ending must undo all that the button did: the box goes, the speed returns to 1 and
    // key_pause to 0. The second-button click below is held to the same three results.
    frames.type("h");
    frames.frame();
    EXPECT_FALSE(set().time_advanced_dialog.is_visible());
    EXPECT_FLOAT_EQ(game_sys.speed, 1.0f);
    EXPECT_EQ(game_sys.key_pause, 0);
    // A click of the second button anywhere ends it as well; the mouse's
    // own events, as the device gives them.
    ASSERT_TRUE(frames.click("TopMenuFast2SpeedButton"));
    frames.frame();
    ASSERT_TRUE(set().time_advanced_dialog.is_visible());
    // Press and release are queued together, before the frame, so both are handled in that one
    // frame.
    input.push_event(input_right_press, FrameDriver::now(), 0);
    input.push_event(input_right_release, FrameDriver::now(), 0);
    frames.frame();
    EXPECT_FALSE(set().time_advanced_dialog.is_visible());
    EXPECT_FLOAT_EQ(game_sys.speed, 1.0f);
    EXPECT_EQ(game_sys.key_pause, 0);
}

TEST_F(HudTest, TheTimeAdvanceBoxShowsTheTopBarsClockTextAndTheMonthsWord)
{
    // The engine's words: the month words are "DATE" 4, the short ones 3.
    TempDir dir;
    // The count in the second line must match the four rows. In the month rows, %1j picks the word
    // by number from the list in braces, so month 2 gives February in row 4 and Feb in row 3.
    dir.write("words.txr", "Words\r\n4\r\n# id|group|number|text\r\n"
                           "1|DATE|1|%1d.%2d.%3,4d\r\n"
                           "2|DATE|2|%2d/%1d/%3,4d\r\n"
                           "3|DATE|3|%1j{Jan|Feb|Mar}\r\n"
                           "4|DATE|4|%1j{January|February|March}\r\n");
    {
        // The table is loaded by a relative name, so the working directory is changed for this
        // block and goes back when the block ends.
        ScopedChdir in_dir{dir.path()};
        basic_texts.TxtRes::load("words.txr");
    }
    game_clock.day = date.to_day(2009, 2, 14);
    game_clock.minute = 750.0f;
    start();
    menu_manager.show_menu(17);
    frames.frame();
    EXPECT_EQ(text_of(set().time_advanced_dialog.time_text), "D   12:30 PM");
    EXPECT_EQ(text_of(set().time_advanced_dialog.month_text), "February");
    // The loaded words are global and would otherwise be found by later tests.
    basic_texts.free();
}

// ---- town choice

class TownChoiceTest : public HudTest
{
protected:
    // A press of the right arrow in the next frame.
    void right_arrow()
    {
        // In a helper, a failed assertion returns from the helper alone. The test goes on, and its
        // own checks of the choice then fail too.
        ASSERT_TRUE(frames.click("TopMenu_Right_Arrow_Button"));
        frames.frame();
    }
    // The choice as the game step takes it, at a time after the last press.
    int32_t take_at(uint32_t after_press)
    {
        // Sets the frame stamp relative to the last press, so a wait can be tried to the
        // millisecond without running frames. The choice is taken with clearing, so a successful
        // take leaves none behind.
        game_sys.last_frame_stamp = top().last_arrow_time + after_press;
        return top().take_town_choice(true);
    }
};

TEST_F(TownChoiceTest, TwoPressesSwitchOnceToTheTownTwoStepsAwayAfterTheWait)
{
    add_towns(4);
    start();
    right_arrow();
    const uint32_t t0 = top().last_arrow_time;
    // The skip of 590 ms and the 10 ms of the frame in which the second press lands make 600
    // between the presses, still inside the one second of waiting.
    frames.skip(590);
    right_arrow();
    EXPECT_EQ(top().last_arrow_time - t0, 600u);
    // The second step starts from the pending choice and not from the current town: 1 to 2, then 2
    // to 3.
    EXPECT_EQ(top().town_choice, 3);
    // The town text shows the pending choice already.
    frames.frame();
    EXPECT_EQ(text_of(top().town_text), "Town 3");
    // The wait runs from the last press and must be exceeded: at exactly 1000 ms nothing is taken
    // and the choice stays; at 1010 it is taken and cleared.
    EXPECT_EQ(take_at(1000), 0) << "not past the second yet";
    EXPECT_EQ(top().town_choice, 3);
    EXPECT_EQ(take_at(1010), 3);
    EXPECT_EQ(take_at(1020), 0) << "taken once";
    EXPECT_EQ(top().town_choice, 0);
}

TEST_F(TownChoiceTest, AChoiceBackOnTheCurrentTownIsDroppedAndSwitchesNothing)
{
    add_towns(2);
    start();
    right_arrow();
    right_arrow();
    // With two towns the steps go from 1 to 2 and back to 1. The choice is then the town already
    // shown, so once the wait is over it is cleared without a switch.
    EXPECT_EQ(top().town_choice, 1);
    EXPECT_EQ(take_at(1500), 0);
    EXPECT_EQ(top().town_choice, 0) << "dropped";
}

TEST_F(TownChoiceTest, TakingWithoutClearKeepsTheChoice)
{
    add_towns(3);
    start();
    right_arrow();
    game_sys.last_frame_stamp = top().last_arrow_time + 2000;
    // Asked without clearing, the same choice can be read any number of times; the first clearing
    // call still returns it, and the next finds nothing.
    EXPECT_EQ(top().take_town_choice(false), 2);
    EXPECT_EQ(top().take_town_choice(false), 2);
    EXPECT_EQ(top().take_town_choice(true), 2);
    EXPECT_EQ(top().take_town_choice(true), 0);
}

TEST_F(TownChoiceTest, EmptySlotsAreSkippedAndTheLeftArrowWraps)
{
    add_towns(4);
    // Leaves a hole between towns 1 and 3, so the step to the right has to pass over an empty
    // slot.
    town_array.array().remove(2); // slot 2 empty
    ASSERT_EQ(town_array.get(2), nullptr);
    start();
    right_arrow();
    EXPECT_EQ(top().town_choice, 3);
    // Dropping the choice makes the left step start from the current town, 1, and so go below the
    // first slot to the last one, 4.
    top().town_choice = 0;
    ASSERT_TRUE(frames.click("TopMenu_Left_Arrow_Button"));
    frames.frame();
    EXPECT_EQ(top().town_choice, 4);
}

TEST_F(TownChoiceTest, WithNoTownAtAllTheArrowEndsAndNothingIsTaken)
{
    start();
    // The search for the next town goes round the slots. With no town it can never find one, so it
    // must stop by itself, or the frame below would not return.
    top().show();
    // The arrows are hidden with no town; the step itself must still end.
    Menu::show_control(top().right_arrow_button);
    ASSERT_TRUE(frames.click("TopMenu_Right_Arrow_Button"));
    frames.frame();
    EXPECT_EQ(take_at(5000), 0);
}

TEST_F(TownChoiceTest, MakingTheMenuAgainDropsAPendingChoice)
{
    add_towns(3);
    start();
    right_arrow();
    ASSERT_NE(top().town_choice, 0);
    menu_manager.init();
    // Otherwise a choice made in one game could switch towns after the menus are made for the
    // next.
    EXPECT_EQ(top().town_choice, 0);
}

TEST_F(HudTest, RightClicksOnTheFloorButtonsJumpToTheTopAndTheGroundFloorOnly)
{
    world_view.reset();
    add_towns(1);
    const int32_t n = add_firm(4);
    // The firm's row is given the same count as the floors really added, so the top of the hotel
    // is level 4 by either measure.
    firm_res.row(firm_list.get(n)->firm_row)->floor_count = 4;
    start();
    const struct
    {
        int32_t from;
        const char* button;
        int32_t to;
        bool moved;
    } cases[] = {
        {2, "TopMenuUpButton", 4, true},   {4, "TopMenuUpButton", 4, false},
        {3, "TopMenuDownButton", 1, true}, {1, "TopMenuDownButton", 1, false},
        {1, "TopMenuUpButton", 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " from " << c.from);
        world_view.focus_floor = floors_[size_t(c.from - 1)];
        // The firm's own viewed floor is set along with the view's focus, since the case before
        // may have left it on another level.
        firm_list.get(n)->viewed_floor = c.from;
        // A marker for the followed unit. A real move clears it to 0, while a click at the top or
        // ground floor must leave the 7.
        world_view.follow_unit = 7; // the hotel focus
        frames.frame();
        // The 1 is the second mouse button; a plain click on the same buttons is not what is tried
        // here.
        ASSERT_TRUE(frames.click(c.button, 1));
        frames.frame();
        const Floor* f = floor_list.get(world_view.focus_floor);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->level, c.to);
        EXPECT_EQ(world_view.follow_unit, c.moved ? 0 : 7) << "the focus goes only with a move";
    }
    world_view.follow_unit = 0;
    world_view.free_cameras();
}

TEST_F(HudTest, TheWeekSkipRunsTheClockSevenDaysAhead)
{
    game_clock.day = 2454833;
    start();
    ASSERT_TRUE(frames.click("TopMenuFast7DayButton"));
    frames.frame();
    EXPECT_EQ(game_sys.fast_forward, 1);
    // Seven days on from 2454833. The click sets the target day and the flag; the clock itself is
    // not run to that day here.
    EXPECT_EQ(game_sys.fast_forward_day, 2454840);
    // The flag is global, so it is cleared before another test's frames can start skipping days.
    game_sys.fast_forward = 0;
}

TEST_F(HudTest, TheAnchorsGiveTheControlsScreenRectanglesAndRefuseInactiveOnes)
{
    start();
    int32_t l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(top().get_normal_speed_button_rect(l, t, r, b));
    const DialogObject* n = named("TopMenuNormalSpeedButton");
    EXPECT_EQ(l, n->rect.x1);
    EXPECT_EQ(t, n->rect.y1);
    EXPECT_EQ(r, n->rect.x2);
    EXPECT_EQ(b, n->rect.y2);
    ASSERT_TRUE(top().get_floor_buttons_rect(l, t, r, b));
    // The rectangle takes its left edge from the floor button and its right edge from the up
    // button. In this row the up button lies at the far left and the floor button at 374, so left
    // exceeds right; the check is about which control gives which edge.
    EXPECT_EQ(l, named("TopMenuFloorButton")->rect.x1);
    EXPECT_EQ(r, named("TopMenuUpButton")->rect.x2);
    Menu::hide_control(top().enter_firm_button);
    // A hidden control gives no rectangle, and after the release below a control that is gone
    // gives none either, so a caller must test the result before using the four numbers.
    EXPECT_FALSE(top().get_enter_firm_button_rect(l, t, r, b));
    top().release();
    EXPECT_FALSE(top().get_up_button_rect(l, t, r, b));
}

// ---- the bottom bar

TEST_F(HudTest, CollapseThenExpandRestoresTheExactSizeAndClosesTheItemMenu)
{
    start();
    // Opened first, because collapsing has to close the item menu too: the button that belongs to
    // it disappears with the group.
    menu_manager.show_menu(19);
    ASSERT_TRUE(set().item_menu.is_visible());
    EXPECT_TRUE(bottom().is_expanded());
    EXPECT_FALSE(shown("MaxButton"));
    ASSERT_TRUE(frames.click("MinButton"));
    frames.frame();
    EXPECT_FALSE(bottom().is_expanded());
    EXPECT_FALSE(set().item_menu.is_visible());
    EXPECT_TRUE(shown("MaxButton"));
    EXPECT_FALSE(shown("BottomGroup"));
    int32_t w = 0, h = 0;
    Menu::object_of(bottom().dialog)->get_size(w, h);
    // Collapsed, the bar is as small as its toggle.
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 24);
    ASSERT_TRUE(frames.click("MaxButton"));
    frames.frame();
    EXPECT_TRUE(bottom().is_expanded());
    Menu::object_of(bottom().dialog)->get_size(w, h);
    // The full size must come back exactly. A bar that computed it from the collapsed 24 by 24
    // would not return to 1024 by 168.
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 168);
    EXPECT_TRUE(shown("BottomGroup"));
    EXPECT_FALSE(shown("MaxButton"));
}

TEST_F(HudTest, TheItemButtonsHelpAndTheBuildingButtonsFollowTheGameKind)
{
    add_towns(1);
    text("HELP", "OBJ_DN", "plain");
    text("HELP", "OBJ_DND", "plain detail");
    text("HELP", "OBJ_DNS", "sandbox");
    text("HELP", "OBJ_DNDS", "sandbox detail");
    // The menus are made again for each kind of game, after the sandbox number is set, so that the
    // help texts are those for that kind.
    for (int8_t sandbox : {int8_t(0), int8_t(1)}) {
        SCOPED_TRACE(sandbox);
        game.sandbox_row = sandbox;
        start();
        frames.frame();
        const DialogObject* item = named("ItemButton");
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->help_texts[0] && item->help_texts[1]);
        EXPECT_STREQ(item->help_texts[0], sandbox ? "sandbox" : "plain");
        EXPECT_STREQ(item->help_texts[1], sandbox ? "sandbox detail" : "plain detail");
        // A sandbox game offers neither land nor buildings, so both buttons are hidden there and
        // not merely disabled.
        EXPECT_EQ(shown("BuyLandButton"), !sandbox);
        EXPECT_EQ(shown("CreateBuildingButton"), !sandbox);
        // Outside a building there are no views, walls nor firm buttons.
        for (const char* b : {"NormalViewButton", "AllWallButton", "OpenFirmButton",
                              "CloseFirmButton", "ItemButton"})
            EXPECT_FALSE(shown(b)) << b;
        if (!sandbox) {
            // No selected land: building is offered but disabled.
            EXPECT_FALSE(named("CreateBuildingButton")->is_enabled());
        }
    }
}

TEST_F(HudTest, InsideABuildingItsButtonsAreOfferedEnabledAndOutsideHidden)
{
    add_towns(1);
    add_firm(1);
    world_view.focus_floor = floors_[0];
    start();
    const char* inside[] = {"NormalViewButton",  "TopViewButton",  "FirstPersonViewButton",
                            "FloorOnlyButton",   "AllWallButton",  "OpenFirmButton",
                            "AllRoomListButton", "EmployeeButton", "MessageLogButton"};
    // Disabled by hand first, so that finding them enabled proves the frame did it and not the
    // descriptors they were made from.
    for (const char* b : inside)
        named(b)->disable();
    frames.frame();
    for (const char* b : inside) {
        EXPECT_TRUE(shown(b)) << b;
        EXPECT_TRUE(named(b)->is_enabled()) << b;
    }
    world_view.focus_floor = 0;
    frames.frame();
    for (const char* b : inside)
        EXPECT_FALSE(shown(b)) << b;
}

TEST_F(HudTest, InTheWalkViewOnlyTheAllWallsButtonChangesTheWalls)
{
    add_towns(1);
    add_firm(1);
    world_view.focus_floor = floors_[0];
    world_view.view = WorldView::view_floor_walk;
    start();
    frames.frame();
    // A starting mode that differs from what the buttons set, 0 for all walls and 2 for floor
    // only, so a change by either shows at once.
    game.floor_display_mode = 1;
    for (const char* b : {"FloorOnlyButton", "InnerWallOnlyButton"}) {
        ASSERT_TRUE(frames.click(b));
        frames.frame();
        EXPECT_EQ(game.floor_display_mode, 1) << b;
    }
    ASSERT_TRUE(frames.click("AllWallButton"));
    frames.frame();
    EXPECT_EQ(game.floor_display_mode, 0);
    // The same button that was refused in the walk view now works, so the refusal depends on the
    // view and not on the button.
    world_view.view = WorldView::view_overview;
    ASSERT_TRUE(frames.click("FloorOnlyButton"));
    // The second frame gives the bar an update after the click, in which the held look follows the
    // new mode.
    frames.frame(2);
    EXPECT_EQ(game.floor_display_mode, 2);
    EXPECT_TRUE(held("FloorOnlyButton"));
    EXPECT_FALSE(held("AllWallButton"));
}

TEST_F(HudTest, OpeningAFirmShowsTheNoticeOfItsPastAndAnyClickOrEscapeClosesIt)
{
    add_towns(1);
    const int32_t n = add_firm(1);
    world_view.focus_floor = floors_[0];
    const struct
    {
        int32_t state;
        const char* notice;
        const char* other;
        bool escape;
    } cases[] = {
        {Firm::state_new, "OpenFirmDialog", "OpenReFirmDialog", false},
        {Firm::state_closed, "OpenReFirmDialog", "OpenFirmDialog", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        start();
        // The state is set after the menus are made and before the frame. A new firm and a closed
        // one both offer the open button but lead to different notices.
        firm_list.get(n)->state = c.state;
        frames.frame();
        ASSERT_TRUE(shown("OpenFirmButton"));
        // The press comes a frame before the release that opens the firm.
        ASSERT_TRUE(frames.hold("OpenFirmButton"));
        frames.frame();
        frames.release();
        frames.frame();
        EXPECT_TRUE(firm_list.get(n)->is_open());
        EXPECT_TRUE(shown(c.notice));
        EXPECT_FALSE(shown(c.other));
        EXPECT_TRUE(shown("CloseFirmButton"));
        EXPECT_FALSE(shown("OpenFirmButton"));
        if (c.escape) {
            int32_t key_seen = -1;
            // The callback records the key as screens in the menu pass see it. It holds key_seen
            // by reference, so it must not run once this block has ended.
            in_menu_pass([&] { key_seen = GameSys::current_key(input); });
            frames.key(1); // Escape
            frames.frame();
            EXPECT_EQ(key_seen, 27);
            // The key goes in as scan code 1 and reads as 27. It is still there after the notice
            // has closed, so this notice, unlike the floor chooser, does not consume Escape.
            EXPECT_EQ(GameSys::current_key(input), 27) << "the key is kept";
        } else {
            // The pointer is moved to the corner, away from the notice at 300, 300, to show that a
            // click anywhere closes it, here with the second button.
            frames.move(5, 5);
            frames.press(1);
            frames.release(1);
            frames.frame();
        }
        EXPECT_FALSE(shown(c.notice));
        recording.reset();
    }
}

TEST_F(HudTest, TheFirmStaysOpenUntilTheCloseDownIsConfirmed)
{
    add_towns(1);
    const int32_t n = add_firm(1);
    text("ButtomMenu", "ShutDown", "Close kind %1d?");
    world_view.focus_floor = floors_[0];
    firm_list.get(n)->state = Firm::state_open;
    start();
    frames.frame();
    ASSERT_TRUE(frames.click("CloseFirmButton"));
    frames.frame();
    EXPECT_TRUE(shown("CloseFirmDialog"));
    // The 2 in the question is the shut-down number for the test firm's kind, not the number of
    // the firm.
    EXPECT_EQ(text_of(bottom().close_text), "Close kind 2?");
    EXPECT_TRUE(shown("OpenFirmButton")) << "the buttons swap at once";
    EXPECT_TRUE(firm_list.get(n)->is_open());
    // The swap above was made by the click alone. This frame sets the buttons again from the firm,
    // which is still open, and so brings the close button back.
    frames.frame();
    EXPECT_TRUE(shown("CloseFirmButton")) << "the next frame shows the real state";
    ASSERT_TRUE(frames.click("CloseFirmDialogNoB"));
    frames.frame();
    EXPECT_FALSE(shown("CloseFirmDialog"));
    EXPECT_TRUE(firm_list.get(n)->is_open());
    // The question is asked again after a refusal, so this also shows that No leaves the dialog
    // ready for another use.
    ASSERT_TRUE(frames.click("CloseFirmButton"));
    frames.frame();
    ASSERT_TRUE(frames.click("CloseFirmDialogYesB"));
    frames.frame();
    EXPECT_FALSE(shown("CloseFirmDialog"));
    EXPECT_EQ(firm_list.get(n)->state, Firm::state_closed);
}

TEST_F(HudTest, TheShutDownNumberOfEachFirmKind)
{
    // Kinds 2, 4 and 6 share one text, so the number is not the kind itself. Kinds outside the
    // known ones, 0, 9 and -1 among them, give 0.
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {2, 2}, {4, 2}, {6, 2}, {7, 3},
                                                 {8, 4}, {0, 0}, {9, 0}, {-1, 0}};
    for (const auto& [kind, number] : cases)
        EXPECT_EQ(BottomMenu::shut_down_number(kind), number) << kind;
}

TEST_F(HudTest, AMissingShutDownTextLeavesTheQuestionsText)
{
    add_towns(1);
    const int32_t n = add_firm(1);
    world_view.focus_floor = floors_[0];
    firm_list.get(n)->state = Firm::state_open;
    start();
    // The fixture defines no shut-down text. The dialog is opened once, given a marker text and
    // opened again; the second opening must neither empty the text nor replace it.
    bottom().show_close_firm_dialog(2);
    Menu::set_control_text(bottom().close_text, "as described");
    bottom().show_close_firm_dialog(2);
    EXPECT_EQ(text_of(bottom().close_text), "as described");
}

TEST_F(HudTest, AScenarioWithoutThePermissionsDisablesTheLandAndBuildingButtons)
{
    add_towns(1);
    text("HELP", "BuildMenuDisable", "select land");
    text("HELP", "BuildMenuDisableScenario", "not in this scenario");
    // Permission bits: 0 build a hotel, 7 buy land; 8 (the second byte's
    // first) add exterior items.
    const struct
    {
        uint8_t permissions, permissions2;
        bool land_enabled;
        const char* building_help;
        bool building_forbidden;
    } cases[] = {
        {0x81, 0x01, true, "select land", false},
        {0x01, 0x00, false, "select land", false},
        {0x80, 0x01, true, "select land", false},
        {0x80, 0x00, true, "not in this scenario", true},
        {0x00, 0x00, false, "not in this scenario", true},
    };
    // Bit 7 alone decides the land button. Building is forbidden only if bits 0 and 8 are both
    // missing: 0x80 with 0x01 still asks for land to be selected, because exterior items are
    // allowed, while 0x80 with 0x00 names the scenario.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.permissions) << " " << int(c.permissions2));
        // The row is kept by reference, since the forbidden cases change its permissions later
        // while the menus are running.
        ScenarioRow& row = scenario_with(c.permissions);
        row.permissions2 = c.permissions2;
        start();
        frames.frame();
        ASSERT_TRUE(shown("BuyLandButton"));
        EXPECT_EQ(named("BuyLandButton")->is_enabled(), c.land_enabled);
        const DialogObject* b = named("CreateBuildingButton");
        ASSERT_TRUE(b && b->is_shown());
        EXPECT_FALSE(b->is_enabled()) << "no land selected, or not allowed";
        // Entry 2 is the text used while the button is disabled, which it is in all five cases;
        // the text is what tells the two reasons apart.
        ASSERT_TRUE(b->help_texts[2]);
        EXPECT_STREQ(b->help_texts[2], c.building_help);
        if (c.building_forbidden) {
            // The scenario allows building again: the next frame says why
            // the button is still off.
            row.permissions = 0x81;
            // The reason must be worked out again in each frame, or the button would go on blaming
            // the scenario after the permission has come back.
            frames.frame();
            EXPECT_STREQ(named("CreateBuildingButton")->help_texts[2], "select land");
        }
        menu_manager.release();
    }
    // A scenario number that names no record forbids nothing.
    scenario_res.unload();
    // The table was just emptied, so 9 finds no row. Missing permissions must then mean that all
    // is allowed, and not be read as none.
    game.scenario = 9;
    start();
    frames.frame();
    EXPECT_TRUE(named("BuyLandButton")->is_enabled());
}

TEST_F(HudTest, TheListButtonsOpenTheirListForTheFocusedFirmAndCloseItAgain)
{
    group("AllRoomList");
    group("AllStaffList");
    group("AllCustomerList");
    group("MessageLogMenu");
    add_towns(1);
    add_firm(1);
    const int32_t firm = add_firm(2, 0, "Second Inn");
    // The first firm has one floor, so index 2 is level 2 of the second. A list that took the
    // first firm, or the floor's number for the firm's, would fail the check below.
    world_view.focus_floor = floors_[2];
    start();
    frames.frame();
    struct Case
    {
        const char* button;
        int menu;
        // A plain function pointer, so the field is read when it is called after the click and not
        // when the table is built.
        int32_t (*firm_of)();
    };
    const Case cases[] = {
        {"AllRoomListButton", 35, [] { return set().all_room_list.listed_firm; }},
        {"EmployeeButton", 36, [] { return set().all_staff_list.listed_firm; }},
        {"CustomerButton", 37, [] { return set().all_customer_list.listed_firm; }},
        {"MessageLogButton", 47, [] { return set().message_log_menu.firm; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(frames.click(c.button));
        frames.frame();
        EXPECT_TRUE(menu_services().visible(c.menu));
        EXPECT_EQ(c.firm_of(), firm);
        // The same button closes what it opened, so no list is left covering the controls when the
        // next case clicks.
        ASSERT_TRUE(frames.click(c.button));
        frames.frame();
        EXPECT_FALSE(menu_services().visible(c.menu));
    }
}

// ---- what the shortcuts and the tutorial ask of the bars

TEST_F(HudTest, TheShortcutsCollapseAndExpandTheBarAndTheItemKeyNeedsAFloor)
{
    add_towns(1);
    add_firm(1);
    start();
    frames.frame();
    EXPECT_TRUE(menu_supplier.bottom_bar_expanded());
    menu_supplier.bottom_bar_collapse();
    EXPECT_FALSE(menu_supplier.bottom_bar_expanded());
    EXPECT_FALSE(shown("BottomGroup"));
    // With no floor in focus the key does nothing at all: the item menu stays closed and the
    // collapsed bar is not opened either.
    menu_supplier.item_menu_key();
    EXPECT_FALSE(set().item_menu.is_visible()) << "outside a building";
    EXPECT_FALSE(menu_supplier.bottom_bar_expanded());
    menu_supplier.bottom_bar_expand();
    EXPECT_TRUE(menu_supplier.bottom_bar_expanded());
    int32_t w = 0, h = 0;
    Menu::object_of(bottom().dialog)->get_size(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 168);
    // Collapsed again, so that the key has both things to do: open the bar, then the item menu.
    menu_supplier.bottom_bar_collapse();
    world_view.focus_floor = floors_[0];
    menu_supplier.item_menu_key();
    EXPECT_TRUE(menu_supplier.bottom_bar_expanded()) << "the key opens the bar first";
    EXPECT_TRUE(set().item_menu.is_visible());
}

TEST_F(HudTest, TheTutorialsAnchorsNameTheBarsControlsAndTheBuildingButtonsState)
{
    add_towns(1);
    add_firm(1, floor_kind_land_for_test);
    start();
    frames.frame();
    const struct
    {
        MenuAnchor anchor;
        int32_t index;
        const char* control; // null: no rectangle
    } cases[] = {
        {MenuAnchor::top_normal_speed, 0, "TopMenuNormalSpeedButton"},
        {MenuAnchor::top_up, 0, "TopMenuUpButton"},
        {MenuAnchor::top_main_menu, 0, "TopMenuMainMenuButton"},
        {MenuAnchor::top_info, 0, "TopMenu_InforButton"},
        {MenuAnchor::bottom_photo, 0, "PhotoButton"},
        {MenuAnchor::bottom_buy_land, 0, "BuyLandButton"},
        {MenuAnchor::bottom_create_building, 0, "CreateBuildingButton"},
        {MenuAnchor::bottom_gallery, 0, nullptr}, // not in this bar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        // All four start at -1, which no control's edge has here, so an edge left unwritten would
        // be noticed.
        int32_t l = -1, t = -1, r = -1, b = -1;
        const bool found = menu_supplier.anchor_rect(c.anchor, c.index, l, t, r, b);
        // The call's result must agree with the table. For the gallery, which this bar does not
        // have, it is false and the four numbers are not looked at.
        ASSERT_EQ(found, c.control != nullptr);
        if (!c.control)
            continue;
        const DialogObject* o = named(c.control);
        EXPECT_EQ(l, o->rect.x1);
        EXPECT_EQ(t, o->rect.y1);
        EXPECT_EQ(r, o->rect.x2);
        EXPECT_EQ(b, o->rect.y2);
    }
    // Off the land floor the building button is shown but not active.
    EXPECT_FALSE(menu_supplier.create_building_active());
    // The firm's one floor is land. With the view on it the building button becomes active, but
    // not before a frame has updated the bar.
    world_view.focus_floor = floors_[0];
    frames.frame();
    EXPECT_TRUE(menu_supplier.create_building_active());
}

} // namespace
