// The land mode menu on a dialog store, a place and a land editor of the
// test: the tabs' permissions, which sub-menu opens and what its buttons
// choose, Escape, move and delete, what a reopening keeps, the anchors, and
// the tool check row by row.
#include "MenuFixture.h"

#include "../game/LandKit.h"

#include "build/CObject.h"
#include "build/LandEdit.h"
#include "en2d/DialogText.h"
#include "firms/Group.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "grounds/Place.h"
#include "menu/i_landmode.h"
#include "menu/i_menusupplier.h"
#include "support/TestFirm.h"
#include "tables/FirmDefTables.h"
#include "window/SystemCursor.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// The first index is the tab and the second the button from left to right, in the row order of
// tab_names and sub_menu_names. SetUp describes the buttons through these indices and the tests
// press them through the same ones, so moving a name changes what a {tab, button} row of the
// category table means: {2, 3} is the benches button.
const char* const sub_names[5][5] = {
    {"LandModeMenuUrbanModernDuzavMenuButton", "LandModeMenuUrbanClassicDuzavMenuButton",
     "LandModeMenuInnMenuButton", "LandModeMenuMotelMenuButton",
     "LandModeMenuResortDuzavMenuButton"},
    {"LandModeMenuSpaCenterMenuButton", "LandModeMenuFirmMenuTwoButton2",
     "LandModeMenuFirmMenuTwoButton3", "LandModeMenuFirmMenuTwoButton4",
     "LandModeMenuFirmMenuTwoButton5"},
    {"LandModeMenuPlantsMenuButton", "LandModeMenuPathsMenuButton", "LandModeMenuParksMenuButton",
     "LandModeMenuBenchesMenuButton", "LandModeMenuStatuesMenuButton"},
    {"LandModeMenuSwimmingPoolMenuButton", "LandModeMenuPoolFacilitiesMenuButton",
     "LandModeMenuSunLoungersMenuButton", "LandModeMenuPoolSpasMenuButton",
     "LandModeMenuChangingRoomsMenuButton"},
    {"LandModeMenuFacMenuButton1", "LandModeMenuFacMenuButton2", "LandModeMenuFacMenuButton3",
     "LandModeMenuFacMenuButton4", "LandModeMenuFacMenuButton5"},
};
// The position here is also the menu's own tab index: a press on tab_names[0] is expected to set
// sub_menu_open[0], and select_tab takes the same number.
const char* const tab_names[5] = {"LandModeMenuAddFirmButton", "LandModeMenuAddFirmTwoButton",
                                  "LandModeMenuAddItemButton", "LandModeMenuAddPoolButton",
                                  "LandModeMenuAddFacButton"};
// Parallel to tab_names: SetUp puts entry i under LandModeMenu next to tab i and hangs row i of
// sub_names below it.
const char* const sub_menu_names[5] = {"LandModeMenuAddFirmMenu", "LandModeMenuAddFirmTwoMenu",
                                       "LandModeMenuAddItemMenu", "LandModeMenuAddPoolMenu",
                                       "LandModeMenuAddFacMenu"};

// SetUp describes the dialogs by name but makes none of them. A test that needs live dialogs first
// adds its firm or scenario rows, then calls menu_manager.init() and open() itself. The tool check
// test does without both, since it works on the menu's fields alone.
class LandModeTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // view_input is global and the editor put into it is a member of the fixture. TearDown has
        // to put the old pointer back, or view_input would point at an editor that died with the
        // test.
        saved_editor_ = view_input.land_edit;
        view_input.land_edit = &editor;
        group("MainDummy", {}, 0, 0, 1024, 768);
        auto& top =
            group("LandModeMenu",
                  {"LandFirmMenuOne", "LandFirmMenuTwo", "LandItemMenu", "LandPoolMenu",
                   "LandPathMenu", "LandModeMenuMoveItemButton", "LandModeMenuDelItemButton"},
                  0, 400, 1024, 368);
        // Both firm panels name the same three slot groups, so three descriptions serve six slots.
        // A slot's name therefore fits two live objects, and the tests reach slots through the
        // handles in menu().slots.
        group(
            "LandFirmMenuOne",
            {"LandFirmMenuFirm1", "LandFirmMenuFirm2", "LandFirmMenuFirm3", "LandFirmFirmMenuOne"},
            10, 100, 300, 200);
        group(
            "LandFirmMenuTwo",
            {"LandFirmMenuFirm1", "LandFirmMenuFirm2", "LandFirmMenuFirm3", "LandFirmFirmMenuTwo"},
            320, 100, 300, 200);
        for (int k = 1; k <= 3; ++k) {
            const std::string n = "LandFirmMenuFirm" + std::to_string(k);
            // The name is interned because n lives for one pass of the loop. The slots come to x
            // 0, 90 and 180, each 80 wide, inside a panel of 300.
            group(dialog_res_sets.intern(n.c_str()),
                  {"LandFirmMenuFirmGroupButton", "LandFirmMenuFirmGroupText"}, 90 * (k - 1), 0, 80,
                  100);
        }
        group("LandFirmMenuFirmGroupButton", {"LandFirmMenuFirmGroupButton_Selected"}, 0, 0, 80,
              60);
        add(1, "LandFirmMenuFirmGroupButton_Selected", 0, 0, 10, 10);
        add(3, "LandFirmMenuFirmGroupText", 0, 70, 80, 20);
        for (const char* box : {"LandFirmFirmMenuOne", "LandFirmFirmMenuTwo"}) {
            // Position 16 is the first letter after the 16 characters of "LandFirmFirmMenu": 'O'
            // for One, 'T' for Two. It picks the refusal group that belongs to this box.
            const bool one = box[16] == 'O';
            // With y -120 and height 110 the box ends 10 above the top edge of its panel, so it
            // does not cover the slots whose details it shows.
            group(box,
                  {"LandFirmFirmMenuFirmButton", "LandFirmFirmMenuDuzavName",
                   "LandFirmFirmMenuFirmDimension", "LandFirmFirmMenuFirmDuzavCost",
                   one ? "LandFirmFirmMenuCannotAddFirmDescriptionOne"
                       : "LandFirmFirmMenuCannotAddFirmDescriptionTwo"},
                  0, -120, 300, 110);
        }
        add(1, "LandFirmFirmMenuFirmButton", 0, 0, 60, 60);
        add(3, "LandFirmFirmMenuDuzavName", 70, 0, 200, 20);
        add(3, "LandFirmFirmMenuFirmDimension", 70, 20, 200, 20);
        add(3, "LandFirmFirmMenuFirmDuzavCost", 70, 40, 200, 20);
        // Both refusal groups hold the same text child, which the single add after the loop
        // describes for the two of them.
        for (const char* r : {"LandFirmFirmMenuCannotAddFirmDescriptionOne",
                              "LandFirmFirmMenuCannotAddFirmDescriptionTwo"})
            group(r, {"LandFirmFirmMenuCannotAddFirmDescription_Text"}, 0, 60, 300, 40);
        add(3, "LandFirmFirmMenuCannotAddFirmDescription_Text", 0, 0, 300, 40);
        text("LandModeMenu", "Cost", "%1d");
        text("LandModeMenu", "Dimension", "%1d x %2d, %3d floors");
        text("LandModeMenu", "InnName", "Inn");
        text("HELPMESSAGE", "AddFirmNoCash", "No cash for the %1s.");
        text("HELPMESSAGE", "AddFirmTooSmallLand", "The land is too small for the %1s.");
        // The refusals are expected to end in "the inn." in lower case, which is this text and not
        // the "Inn" of InnName.
        text("HELPMESSAGE", "PlaceInn", "inn");
        group("LandItemMenu", {}, 10, 100, 600, 200);
        group("LandPoolMenu", {}, 10, 100, 300, 200);
        group("LandPathMenu", {}, 10, 100, 300, 200);
        add(1, "LandModeMenuMoveItemButton", 900, 0, 50, 40);
        add(1, "LandModeMenuDelItemButton", 960, 0, 50, 40);
        // The five sub-menus lie on the same spot, (10, 50) in the menu, and their buttons share
        // the same x positions. A click by position can reach the right button only while its own
        // tab is open, so the tests open the tab before they press.
        for (int i = 0; i < 5; ++i) {
            top.add_child(dialog_res_sets.intern(tab_names[i]));
            top.add_child(dialog_res_sets.intern(sub_menu_names[i]));
            add(1, tab_names[i], 10 + 60 * i, 0, 50, 40);
            auto& sub = group(sub_menu_names[i], {}, 10, 50, 300, 40);
            for (int k = 0; k < 5; ++k) {
                sub.add_child(dialog_res_sets.intern(sub_names[i][k]));
                add(1, sub_names[i][k], 60 * k, 0, 50, 40);
            }
        }
        // A place has to be selected before open(): update_for_firm hides the menu when the editor
        // has none, as the reopening test shows.
        place = place_list.add_new();
        editor.select_place(place);
        // The player's group starts without cash. Tests that buy a firm set the cash themselves.
        group_list.player_group_number = group_list.add_new("G", "G", 0.0f);
        game.scenario = 0;
    }
    void TearDown() override
    {
        // The menus read the editor, the player's group and the firm rows, so they are released
        // while these are still in place.
        menu_manager.release();
        editor.set_tool(LandEdit::tool_none);
        editor.place = 0;
        view_input.land_edit = saved_editor_;
        land_test::clear_lands();
        group_list.clear();
        group_list.player_group_number = 0;
        clear_test_firm_rows();
        // The permissions test points records at a vector of its own, which is gone by the time
        // this runs. Pointer and count are cleared together so that no later test reads freed
        // rows.
        scenario_res.records = nullptr;
        scenario_res.count = 0;
        game.scenario = 0;
        MenuTest::TearDown();
    }
    static LandModeMenu& menu() { return set().land_mode_menu; }
    // The bar's building button.
    static void open()
    {
        // The reset does not lose the last choice: after a hide and set_firm_kind(0), these three
        // calls are expected to bring the earlier firm kind back.
        menu().reset();
        menu().update_for_firm();
        menu_manager.show_menu(33);
    }
    static bool shown(const char* name)
    {
        // The answer is false for a hidden object and also for a name that no live object has. A
        // check for false says more when the same name is also seen shown, as the tab test does
        // with LandFirmMenuOne.
        const DialogObject* o = named(name);
        return o && o->is_shown();
    }
    static bool enabled(const char* name)
    {
        const DialogObject* o = named(name);
        return o && o->is_enabled();
    }
    void press(const char* name)
    {
        frames.click(name);
        // The frame after the click gives the menu its turn, so callers can look at the result at
        // once.
        frames.frame();
    }
    // The first firm kind's button chosen on a row of its own, then the
    // menu hidden and its kind dropped, as a reopening finds them.
    void choose_a_firm_then_hide()
    {
        // The row is of kind 2 because the modern button pressed below chooses that kind. Without
        // such a row the panel would have no firm to list.
        add_test_firm_row(2);
        menu_manager.init();
        open();
        press(tab_names[0]);
        press("LandModeMenuUrbanModernDuzavMenuButton");
        menu().hide();
        // The kind is set to 0 after the hide, so a test that later finds 2 knows that the menu
        // remembered the choice and that the field did not simply keep its value.
        menu().set_firm_kind(0);
    }
    // A land of 10 x 20 cells of grid 1, its place selected in the editor.
    Land& select_land()
    {
        Land& l = land_test::make_land(10, 20, [] {
            std::string g;
            // Lines are joined with "\r\n" in front of each one but the first, so the grid has 20
            // lines of ten ones and no empty line at its end.
            for (int j = 0; j < 20; ++j)
                g += std::string(j ? "\r\n" : "") + "1 1 1 1 1 1 1 1 1 1";
            return g;
        }());
        // This replaces the place that SetUp selected, so the size checks that follow measure
        // against the 10 x 20 land.
        editor.select_place(l.place);
        return l;
    }
    // The pointer over the middle of the firm slot's button; false when the
    // button has no place on the screen.
    bool point_at_slot(int slot)
    {
        int32_t x = 0, y = 0, r = 0, b = 0;
        if (!Menu::screen_rect(menu().slots[slot].button, x, y, r, b))
            return false;
        // The middle keeps the pointer clear of the edges. Slot 2 in the first panel starts at 10
        // + 180 = 190 and is 80 wide, so the pointer goes to x 230.
        frames.move((x + r) / 2, (y + b) / 2);
        return true;
    }
    // A click on the firm slot's button and the frame after it.
    bool click_slot(int slot)
    {
        // A false result means that nothing was clicked. Callers wrap the call in ASSERT_TRUE,
        // since "the refused click changed nothing" would otherwise hold without a click.
        if (!point_at_slot(slot))
            return false;
        frames.press();
        frames.release();
        frames.frame();
        return true;
    }

    // The test framework makes a new fixture for each test, so tool, move mode and selected place
    // start afresh every time.
    LandEdit editor;
    LandEdit* saved_editor_ = nullptr;
    // This is the place made in SetUp. select_land selects its land's own place and leaves this
    // number as it was.
    int32_t place = 0;
};

TEST_F(LandModeTest, TheTabsFollowTheScenariosPermissions)
{
    std::vector<ScenarioRow> rows(3);
    // Scenario numbers start at 1, so scenario n is rows[n - 1]. The number is written both to the
    // row's head and to its own field. After the memset a permission bit is set only where the
    // test sets it below.
    for (size_t i = 0; i < rows.size(); ++i) {
        std::memset(&rows[i], 0, sizeof rows[i]);
        rows[i].head.number = static_cast<uint16_t>(i + 1);
        rows[i].number = static_cast<int16_t>(i + 1);
    }
    rows[0].permissions2 = 0x1; // exterior items, no hotels
    rows[1].permissions = 0x1;  // hotels, no exterior items
    // The resource borrows the vector's memory, so rows must keep its size and stay alive for as
    // long as the menu is opened in this test.
    scenario_res.records = reinterpret_cast<uint8_t*>(rows.data());
    scenario_res.count = 3;
    menu_manager.init();
    // Scenario 0 has no row and closes no tab. Scenario 1 lacks the hotel bit and loses the first
    // tab; scenario 2 lacks the items bit and loses the last three together; scenario 3 has
    // neither bit. The second tab stays enabled in all four, so neither bit governs it.
    const struct
    {
        int32_t scenario;
        bool tabs[5];
    } cases[] = {
        {0, {true, true, true, true, true}},
        {1, {false, true, true, true, true}},
        {2, {true, true, false, false, false}},
        {3, {false, true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        game.scenario = c.scenario;
        // The menu is opened again for each scenario so that the tabs are set from the new row and
        // not left from the one before.
        open();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(enabled(tab_names[i]), c.tabs[i]) << tab_names[i];
    }
}

// A tab opens its sub-menu and closes the others with their choices; the
// firm buttons list their kinds, the items sub-menu its categories.
TEST_F(LandModeTest, ATabClosesTheOtherSubMenuAndItsChoice)
{
    // A panel has three slots, so the fourth row is the one that brings up LandFirmMenuTwo.
    for (int k = 0; k < 4; ++k)
        add_test_firm_row(2);
    menu_manager.init();
    open();
    press(tab_names[0]);
    EXPECT_TRUE(shown("LandModeMenuAddFirmMenu"));
    EXPECT_EQ(menu().sub_menu_open[0], 1);
    press("LandModeMenuUrbanModernDuzavMenuButton");
    EXPECT_EQ(menu().firm_kind, 2);
    EXPECT_TRUE(shown("LandFirmMenuOne"));
    EXPECT_TRUE(shown("LandFirmMenuTwo")) << "four rows take the second panel";

    // The firm kind is still chosen when another tab is pressed, so this one press has to close
    // the sub-menu, drop the kind and hide both firm panels.
    press(tab_names[2]);
    EXPECT_EQ(menu().firm_kind, 0);
    EXPECT_FALSE(shown("LandFirmMenuOne"));
    EXPECT_FALSE(shown("LandFirmMenuTwo"));
    EXPECT_FALSE(shown("LandModeMenuAddFirmMenu"));
    EXPECT_TRUE(shown("LandModeMenuAddItemMenu"));
    // Opening the items tab chooses nothing yet; a category comes with a button of the sub-menu.
    EXPECT_EQ(menu().item_category, 0);

    // A button with a category of its own shows the item list. The paths and pool buttons show
    // their own panel and leave the category at 0, and two of the buttons of tab 4 show no panel
    // at all. Going from category 1 to the paths button also proves that the old category is
    // dropped.
    const struct
    {
        int tab, button;
        int32_t category;
        bool list, paths, pool;
    } cases[] = {
        {2, 0, 1, true, false, false},  {2, 1, 0, false, true, false},
        {2, 3, 3, true, false, false},  {3, 0, 0, false, false, true},
        {3, 4, 9, true, false, false},  {4, 0, 10, true, false, false},
        {4, 2, 0, false, false, false}, {4, 3, 13, true, false, false},
        {4, 4, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(sub_names[c.tab][c.button]);
        // Rows of one tab stand together. Tab 2 is open from the step above, so the first press
        // made here is for tab 3.
        if (!menu().sub_menu_open[c.tab])
            press(tab_names[c.tab]);
        press(sub_names[c.tab][c.button]);
        EXPECT_EQ(menu().item_category, c.category);
        EXPECT_EQ(shown("LandItemMenu"), c.list);
        EXPECT_EQ(shown("LandPathMenu"), c.paths);
        EXPECT_EQ(shown("LandPoolMenu"), c.pool);
    }
    // Every spa button lists spa centres.
    press(tab_names[1]);
    for (int k = 0; k < 5; ++k) {
        press(sub_names[1][k]);
        EXPECT_EQ(menu().firm_kind, 1) << sub_names[1][k];
    }
}

TEST_F(LandModeTest, TheFirmSlotsTakeSixRowsOfTheKindAndSkipTestRows)
{
    for (int k = 0; k < 7; ++k)
        add_test_firm_row(4);
    // The name is in mixed case, so the skip must not depend on the case of the letters. Row 2 is
    // of the right kind and would otherwise take the second slot.
    std::snprintf(firm_res.row(2)->head.name, sizeof firm_res.row(2)->head.name, "TeSt");
    add_test_firm_row(5);
    menu_manager.init();
    open();
    menu().set_firm_kind(4);
    // Seven rows less the skipped row 2 fill the six slots exactly, in row order and without a gap
    // where row 2 would have been.
    EXPECT_EQ(std::vector<int>(std::begin(menu().slot_rows), std::end(menu().slot_rows)),
              (std::vector<int>{1, 3, 4, 5, 6, 7}));
    // Row 8 is the one row of kind 5. Slot 1 must go back to 0 and the second panel must hide, or
    // firms of the former kind would still be offered.
    menu().set_firm_kind(5);
    EXPECT_EQ(menu().slot_rows[0], 8);
    EXPECT_EQ(menu().slot_rows[1], 0);
    EXPECT_TRUE(shown("LandFirmMenuOne"));
    EXPECT_FALSE(shown("LandFirmMenuTwo"));
}

// Escape with the path-removal tool: the path kind goes, the tool drops
// and the key is taken.
TEST_F(LandModeTest, EscapeDropsThePathRemovalToolAndIsConsumed)
{
    menu_manager.init();
    open();
    // Variant 2 is given so that its return to 0 can be seen after Escape. The kind comes before
    // the tool because the tool check drops the path-removal tool when another path kind is set.
    menu().set_path_kind(LandModeMenu::path_kind_delete, 2);
    editor.set_tool(LandEdit::tool_delete_path_tiles);
    ASSERT_EQ(editor.tool, LandEdit::tool_delete_path_tiles);
    frames.key(1); // Escape
    frames.type_all();
    EXPECT_FALSE(menu().is_visible());
    EXPECT_EQ(menu().path_kind, 0);
    EXPECT_EQ(menu().path_variant, 0);
    EXPECT_EQ(editor.tool, LandEdit::tool_none);
    // A cleared ev_char is the sign that the menu took the key, so nothing that reads the input
    // after it sees the Escape.
    EXPECT_EQ(input.ev_char, 0);
}

TEST_F(LandModeTest, DeleteThenMoveLeavesNoToolInMoveModeAndClearsTheTabs)
{
    menu_manager.init();
    open();
    press(tab_names[4]);
    press("LandModeMenuFacMenuButton1");
    EXPECT_EQ(menu().item_category, 10);
    press("LandModeMenuDelItemButton");
    EXPECT_EQ(editor.tool, LandEdit::tool_delete_item);
    EXPECT_EQ(menu().item_action, LandModeMenu::action_delete);
    EXPECT_EQ(menu().item_category, 0) << "the open sub-menu closed";
    EXPECT_FALSE(shown("LandModeMenuAddFacMenu"));
    // Moving works through move_mode and not through a tool, so the delete tool has to go. The two
    // buttons exclude each other: one state bit falls as the other rises.
    press("LandModeMenuMoveItemButton");
    EXPECT_EQ(editor.tool, LandEdit::tool_none);
    EXPECT_EQ(editor.move_mode, 1);
    EXPECT_FALSE(named("LandModeMenuDelItemButton")->state_bit());
    EXPECT_TRUE(named("LandModeMenuMoveItemButton")->state_bit());
    // Leaving ends the move.
    menu().hide();
    EXPECT_EQ(editor.move_mode, 1) << "the choice is still move";
    // Hiding left move_mode at 1. Choosing a tab is what sets the action to none and the mode to
    // 0, even while the menu is hidden.
    menu().select_tab(2);
    EXPECT_EQ(menu().item_action, LandModeMenu::action_none);
    EXPECT_EQ(editor.move_mode, 0);
}

TEST_F(LandModeTest, ReopeningShowsTheLastChoiceAgain)
{
    choose_a_firm_then_hide();
    open();
    EXPECT_TRUE(menu().is_visible());
    EXPECT_EQ(menu().firm_kind, 2);
    EXPECT_TRUE(shown("LandModeMenuAddFirmMenu"));
    EXPECT_TRUE(shown("LandFirmMenuOne"));
    // Without a place it hides.
    editor.select_place(0);
    // Place 0 stands for no place. The menu hides itself inside update_for_firm, with no call to
    // hide from here.
    menu().update_for_firm();
    EXPECT_FALSE(menu().is_visible());
}

TEST_F(LandModeTest, TheSpaceKeysOpeningResetsTheMenuForTheSelectedPlaceAndShowsIt)
{
    choose_a_firm_then_hide();
    // This single call has to do the work of the three in open(), including bringing back the
    // choice that the helper dropped.
    menu_supplier.open_land_mode();
    EXPECT_TRUE(menu().is_visible());
    EXPECT_EQ(menu().firm_kind, 2) << "the last choice, as the bar's button shows it";
    EXPECT_TRUE(shown("LandFirmMenuOne"));
}

TEST_F(LandModeTest, AnchorThreeAnswersWhileThePanelsAreHidden)
{
    menu_manager.init();
    open();
    int32_t l = 0, t = 0, r = 0, b = 0;
    // The anchor is worth testing only while its panel is hidden, so this is asserted first. The
    // answer must still be the panel's place: x 10 and width 300 give 10 to 310.
    ASSERT_FALSE(shown("LandFirmMenuOne"));
    ASSERT_TRUE(menu().get_anchor_rect(3, l, t, r, b));
    EXPECT_EQ(l, 10);
    EXPECT_EQ(r, 310);
    EXPECT_FALSE(menu().get_anchor_rect(2, l, t, r, b)) << "the firm buttons are hidden";
    press(tab_names[0]);
    ASSERT_TRUE(menu().get_anchor_rect(2, l, t, r, b));
    EXPECT_EQ(l, 10);
    // The rectangle runs from the first firm button to the fifth: the sub-menu's x of 10, the last
    // button's offset of 4 * 60 = 240, and its width of 50.
    EXPECT_EQ(r, 10 + 240 + 50);
    EXPECT_TRUE(menu().get_anchor_rect(1, l, t, r, b));
    EXPECT_FALSE(menu().get_anchor_rect(19, l, t, r, b));
}

TEST_F(LandModeTest, TheToolCheckTable)
{
    LandModeMenu& m = menu();
    // The fields are written directly, because a setter such as set_path_kind runs the tool check
    // itself and could drop the editor's tool halfway through.
    const auto set_choices = [&m](int32_t action, int32_t firm, int32_t item, int32_t style,
                                  int32_t pool_type, int32_t path_kind, int32_t variant) {
        m.item_action = action;
        m.chosen_firm = firm;
        m.chosen_item = item;
        m.ground_style = style;
        m.pool_style = 0;
        m.pool_type = pool_type;
        m.path_kind = path_kind;
        m.path_variant = variant;
    };
    // A tool stays while the choice behind it stands: 2 needs a firm, 5 an item, 6 action 2, 8 a
    // ground style, 9 pool type 3, 10 path kind 1 with a variant, and 11 path kind 3. Mouse mode 1
    // also needs action 1, so tool 5 with item 7 falls in mode 1 without it. Tools 1, 3 and 12
    // stay with nothing chosen.
    const struct
    {
        int32_t tool, mouse_mode;
        int32_t action, firm, item, style, pool_type, path_kind, variant;
        bool stays;
    } cases[] = {
        {0, 1, 1, 0, 0, 0, 0, 0, 0, true},   {0, 1, 0, 0, 0, 0, 0, 0, 0, false},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, true},   {2, 0, 0, 5, 0, 0, 0, 0, 0, true},
        {2, 0, 0, 0, 0, 0, 0, 0, 0, false},  {5, 0, 0, 0, 7, 0, 0, 0, 0, true},
        {5, 1, 0, 0, 7, 0, 0, 0, 0, false},  {5, 1, 1, 0, 7, 0, 0, 0, 0, true},
        {5, 0, 0, 0, 0, 0, 0, 0, 0, false},  {6, 0, 2, 0, 0, 0, 0, 0, 0, true},
        {6, 0, 1, 0, 0, 0, 0, 0, 0, false},  {8, 0, 0, 0, 0, 2, 0, 0, 0, true},
        {8, 0, 0, 0, 0, 0, 0, 0, 0, false},  {9, 0, 0, 0, 0, 0, 3, 0, 0, true},
        {9, 0, 0, 0, 0, 0, 1, 0, 0, false},  {10, 0, 0, 0, 0, 0, 0, 1, 2, true},
        {10, 0, 0, 0, 0, 0, 0, 1, 0, false}, {11, 0, 0, 0, 0, 0, 0, 3, 0, true},
        {11, 0, 0, 0, 0, 0, 0, 2, 0, false}, {1, 0, 0, 0, 0, 0, 0, 0, 0, true},
        {3, 0, 0, 0, 0, 0, 0, 0, 0, true},   {12, 0, 0, 0, 0, 0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " mode " << c.mouse_mode);
        set_choices(c.action, c.firm, c.item, c.style, c.pool_type, c.path_kind, c.variant);
        EXPECT_EQ(m.tool_stays(c.tool, c.mouse_mode), c.stays);
    }
    // Through the editor: a dropped tool becomes no tool.
    set_choices(0, 0, 0, 0, 0, 1, 2);
    // Path kind 1 with variant 2 backs this tool, so the check that follows must leave it alone.
    editor.set_tool(LandEdit::tool_add_path_tiles);
    m.check_tool();
    EXPECT_EQ(editor.tool, LandEdit::tool_add_path_tiles);
    // With variant 0 the choice is gone. No check_tool call stands before the next expectation, so
    // set_path_kind must run the check on its own.
    m.set_path_kind(1, 0);
    EXPECT_EQ(editor.tool, LandEdit::tool_none);
}

// The firm slots on a land of 10 x 20 cells: what fits either way round,
// what the cash pays, the price colours and the refusal the details show;
// a refused click does nothing, a good one starts the firm tool and closes
// the menu.
TEST_F(LandModeTest, FirmSlotsRefuseWhatDoesNotFitOrCannotBePaid)
{
    select_land();
    // The rows are of kind 4, which the refusals call the inn. The lambda returns the row number,
    // which is what slot_rows, chosen_firm and the fit check work with.
    const auto row = [](uint16_t w, uint16_t h, float cost) {
        const int32_t n = add_test_firm_row(4);
        FirmDefRow* r = firm_res.row(n);
        r->land_width = w;
        r->land_height = h;
        r->setup_cost = cost;
        r->floor_count = 2;
        return n;
    };
    // One row for each outcome: 20 x 10 fits the 10 x 20 land once it is turned, 21 x 5 is longer
    // than either side, and 2 x 2 fits but costs too much. The wide one costs 10, so size is the
    // one thing that can refuse it.
    const int32_t turned = row(20, 10, 1000.0f), wide = row(21, 5, 10.0f),
                  dear = row(2, 2, 1000.9f);
    // The cash lies between the shown price of 1,000 and the real one of 1000.9. The firm must be
    // refused although its label looks affordable, so the check has to use the uncut cost.
    group_list.get(group_list.player_group_number)->cash = 1000.5f;
    world_view.reset();
    // The limit is global, so it is kept here and put back at the end. The round 4000 gives the
    // glide a distance that is easy to check.
    const float saved_zoom = camera_limits.max_zoom_addfirm;
    camera_limits.max_zoom_addfirm = 4000.0f;
    menu_manager.init();
    open();
    menu().set_firm_kind(4);
    EXPECT_TRUE(LandModeMenu::firm_fits(turned));
    EXPECT_FALSE(LandModeMenu::firm_fits(wide));
    EXPECT_TRUE(LandModeMenu::firm_affordable(turned));
    EXPECT_FALSE(LandModeMenu::firm_affordable(dear));
    // The "?" stands for a handle without a text, which no expected string equals, so a missing
    // control fails the comparison and does not pass as an empty text.
    const auto text_of = [](uint32_t h) {
        DialogText* t = nullptr;
        return dialog_manager.find_text(h, t) ? std::string(t->get_text()) : std::string("?");
    };
    const auto look = [](uint32_t h) {
        DialogText* t = nullptr;
        return dialog_manager.find_text(h, t) ? t->get_active_set() : -1;
    };
    EXPECT_EQ(text_of(menu().slots[2].price), "1,000") << "1000.9 is cut";
    // Set 0 is the look of a price the group can pay and set 1 that of one it cannot.
    EXPECT_EQ(look(menu().slots[0].price), 0);
    EXPECT_EQ(look(menu().slots[2].price), 1);
    // The details follow the pointer and give the reason.
    const LandModeMenu::FirmDetail& d = menu().details[0];
    // The accepted firm comes last on purpose: its empty refusal proves that the reason left by
    // the slot before it is cleared and its box hidden.
    const struct
    {
        int slot;
        const char* refusal;
    } cases[] = {{1, "The land is too small for the inn."}, {2, "No cash for the inn."}, {0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        ASSERT_TRUE(point_at_slot(c.slot));
        frames.frame();
        EXPECT_EQ(menu().shown_firm, menu().slot_rows[c.slot]);
        EXPECT_EQ(text_of(d.refusal_text), c.refusal);
        EXPECT_EQ(Menu::object_of(d.refusal)->is_shown(), *c.refusal != 0);
        // The size is shown as the row gives it, so the turned firm reads 20 x 10 and not 10 x 20.
        EXPECT_EQ(text_of(d.dimension), c.slot == 0   ? "20 x 10, 2 floors"
                                        : c.slot == 1 ? "21 x 5, 2 floors"
                                                      : "2 x 2, 2 floors");
    }
    // This point lies above the menu, which starts at y 400, so no slot is under the pointer. One
    // frame must be enough to clear shown_firm and hide the box.
    frames.move(1000, 10);
    frames.frame();
    EXPECT_EQ(menu().shown_firm, 0);
    EXPECT_FALSE(Menu::object_of(d.box)->is_shown()) << "gone the frame the pointer left";
    // Refused clicks change nothing.
    for (int slot : {1, 2}) {
        // Slot 1 is refused for its size and slot 2 for its price, so both refusals are tried with
        // a real click.
        ASSERT_TRUE(click_slot(slot));
        EXPECT_EQ(menu().chosen_firm, 0);
        EXPECT_EQ(editor.tool, LandEdit::tool_none);
    }
    ASSERT_TRUE(click_slot(0));
    EXPECT_EQ(menu().chosen_firm, turned);
    EXPECT_EQ(editor.tool, LandEdit::tool_add_firm);
    EXPECT_FALSE(menu().is_visible());
    // The pointer goes to the middle of the 1024 x 768 screen: 1024 / 2 = 512 and 768 / 2 = 384.
    EXPECT_EQ(input.x, 512);
    EXPECT_EQ(input.y, 384);
    int32_t px = 0, py = 0;
    plat::get_cursor_pos(px, py);
    EXPECT_EQ(px, 512) << "the window's pointer was moved too";
    EXPECT_EQ(py, 384);
    EXPECT_TRUE(Menu::object_of(menu().slots[0].selected)->state_bit());
    // The camera glides down onto the spot.
    CamMan* cam = world_view.camera(world_view.current_view());
    ASSERT_NE(cam, nullptr);
    CameraView t{};
    // The target state is where the glide will end, so the test need not run the frames that carry
    // the camera there.
    cam->get_target_state(t);
    EXPECT_EQ(cam->mode, 3);
    // The pitch is a quarter of pi, which is 45 degrees. The distance below is 95 percent of the
    // limit set above: 3800.
    EXPECT_FLOAT_EQ(t.pitch, 0.7853982f);
    EXPECT_FLOAT_EQ(t.distance, 0.95f * 4000.0f);
    world_view.free_cameras();
    camera_limits.max_zoom_addfirm = saved_zoom;
}

// The glide's look-at is the middle of the firm's footprint at its spot;
// without a free spot the cursor turns to the land's first street side and
// the camera keeps its look-at.
TEST_F(LandModeTest, TheGlideLooksAtTheFirmsSpotOrTurnsTheCursorToTheFirstStreet)
{
    Land& l = select_land();
    const int32_t n = add_test_firm_row(4);
    FirmDefRow& r = *firm_res.row(n);
    r.land_width = 5;
    r.land_height = 2;
    r.setup_cost = 10.0f;
    r.floor_count = 1;
    // Cell (3, 4) turned a quarter: the footprint runs to cell (4, 8).
    float x = 0.0f, y = 0.0f;
    // A quarter turn swaps 5 x 2 into 2 x 5, so the footprint covers x 3 to 5 and y 4 to 9 in cell
    // edges. The middle is (4, 6.5), and at 1024 units a cell that is (4096, 6656).
    LandModeMenu::spot_look_at(l, r, 3, 4, 90, x, y);
    EXPECT_FLOAT_EQ(x, 4096.0f);
    EXPECT_FLOAT_EQ(y, 6656.0f);
    LandModeMenu::spot_look_at(l, r, 3, 4, 0, x, y);
    // Unturned, the edges are x 3 to 8 and y 4 to 6, with the middle at (5.5, 5).
    EXPECT_FLOAT_EQ(x, 5632.0f) << "unturned it runs to cell (7, 5)";
    EXPECT_FLOAT_EQ(y, 5120.0f);

    // The land's cells belong to no group: no spot. Streets only on the
    // 270 and 90 degree sides, 270 first in the flags' order.
    auto& streets = const_cast<LandRecord&>(*l.row());
    // Two sides are given streets because a single one could not show which of them is taken
    // first.
    streets.street_0 = streets.street_180 = 0;
    streets.street_270 = streets.street_90 = 1;
    // The cash covers the cost of 10, so the click is accepted and the missing spot alone decides
    // what the camera does.
    group_list.get(group_list.player_group_number)->cash = 100.0f;
    world_view.reset();
    menu_manager.init();
    open();
    menu().set_firm_kind(4);
    CamMan* cam = world_view.camera(world_view.current_view());
    ASSERT_NE(cam, nullptr);
    CameraView before{};
    // The target is read before the click so that the look-at afterwards can be compared with it.
    cam->get_target_state(before);
    ASSERT_TRUE(click_slot(0));
    ASSERT_EQ(editor.tool, LandEdit::tool_add_firm);
    ASSERT_NE(editor.cursor, nullptr);
    // 270 degrees is one and a half pi, about 4.712389.
    EXPECT_NEAR(editor.cursor->angle1, 4.712389f, 1e-5f) << "the 270 degree street";
    CameraView after{};
    cam->get_target_state(after);
    EXPECT_FLOAT_EQ(after.focus.x, before.focus.x);
    EXPECT_FLOAT_EQ(after.focus.y, before.focus.y);
    // Only the look-at is kept. The camera still tilts to 45 degrees, so the glide itself is not
    // cancelled for want of a spot.
    EXPECT_FLOAT_EQ(after.pitch, 0.7853982f);
    world_view.free_cameras();
}

} // namespace
