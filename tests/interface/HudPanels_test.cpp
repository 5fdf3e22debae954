// The help strip and the floor chooser on a dialog store and floors made in
// the test: the strip follows the game's help text and keeps clear of the
// open detail window or list; the chooser's rows, its marked level, its OK,
// double press and Escape.
#include "MenuFixture.h"

#include "en/Input.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "menu/i_changefloormenu.h"
#include "menu/i_helpmessagemenu.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "world/WorldView.h"

#include <string>
#include <vector>

namespace {

using namespace menu_test;

// The strip, three windows and the chooser are built from plain descriptors, so the tests can
// state the expected layout in numbers. Help texts, firms, floors and the view's focus are global
// state: SetUp empties or remembers them and TearDown puts them back, so that one test does not
// start from what another left.
class HudPanelsTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        saved_focus_ = world_view.focus_floor;
        // Both lines are emptied because the strip shows itself for a help text, and one left over
        // from elsewhere would make it visible in the first frame.
        game.help_text[0] = game.help_subtext[0] = '\0';
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("HelpMessageMenu",
              {"HelpMessageMenuNormal", "HelpMessageMenuForLandModeItemMenu",
               "HelpMessageMenuForLandModePoolMenu"},
              0, 600, 1024, 40);
        group("HelpMessageMenuNormal", {"HelpMessageTextNormal", "HelpMessageTextExtra"}, 0, 0,
              1024, 40);
        add(3, "HelpMessageTextNormal", 0, 0, 500, 20);
        add(3, "HelpMessageTextExtra", 0, 20, 500, 20);
        group("HelpMessageMenuForLandModeItemMenu", {}, 0, 0, 100, 20);
        group("HelpMessageMenuForLandModePoolMenu", {}, 0, 0, 100, 20);
        // The windows the strip keeps clear of.
        group("ItemDetail", {}, 0, 100, 300, 400);
        // The three windows begin at x 0 and differ in width, so the strip's left edge tells which
        // of them decided it: one past 300, 420 or 250 gives 301, 421 or 251.
        group("UnitDetail", {}, 0, 100, 420, 400);
        group("AllRoomList", {}, 0, 100, 250, 400);
        // The chooser and its row.
        group(
            "ChangeFloorMenu",
            {"ChangeFloorMenuPanelGroup", "ChangeFloorMenuOKButton", "ChangeFloorMenuCancelButton"},
            700, 100, 200, 300);
        group("ChangeFloorMenuPanelGroup",
              {"ChangeFloorMenuPanelGroupWindow", "ChangeFloorMenuPanelGroupUp",
               "ChangeFloorMenuPanelGroupDown", "ChangeFloorMenuPanelGroupSlider"},
              0, 0, 200, 240);
        group("ChangeFloorMenuPanelGroupWindow", {}, 0, 0, 180, 240);
        add(1, "ChangeFloorMenuPanelGroupUp", 182, 0, 18, 18);
        add(1, "ChangeFloorMenuPanelGroupDown", 182, 220, 18, 18);
        add(7, "ChangeFloorMenuPanelGroupSlider", 182, 20, 18, 190);
        add(1, "ChangeFloorMenuOKButton", 10, 250, 80, 40);
        add(1, "ChangeFloorMenuCancelButton", 110, 250, 80, 40);
        // No other group lists this one as a child. It is the pattern for a row, and the tests
        // find the rows on the screen by the name of its text control.
        group("ChangeFloorMenuPanelRecord", {"ChangeFloorMenuPanelTypeText"}, 0, 0, 180, 30);
        add(3, "ChangeFloorMenuPanelTypeText", 0, 0, 180, 30);
        text("CHANGEFLOOR", "outside", "outside");
        text("CHANGEFLOOR", "lobbyFloor", "lobbyFloor");
        text("CHANGEFLOOR", "NthFloor", "NthFloor %1d");
    }
    void TearDown() override
    {
        // The menus are released first, while the firms and floors they refer to still exist.
        menu_manager.release();
        game.help_text[0] = game.help_subtext[0] = '\0';
        world_view.focus_floor = saved_focus_;
        firm_list.clear();
        floor_list.free();
        clear_test_firm_rows();
        floor_res.unload();
        MenuTest::TearDown();
    }
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        // The question mark stands for a handle that is no text, so a missing control fails a
        // comparison and is not mistaken for an empty text.
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    HelpMessageMenu& strip() { return set().help_message_menu; }
    ChangeFloorMenu& chooser() { return set().change_floor_menu; }
    const DialogObject& strip_group() { return *Menu::object_of(strip().normal_group); }
    // A firm of n building floors, the view on level `at`.
    void hotel(int n, int at)
    {
        floor_res.loaded = 1;
        // One appended row serves every floor made below. Its kind is written at once, since the
        // append is given no source data.
        auto* row = reinterpret_cast<FloorRow*>(floor_res.append(nullptr, 0, 0));
        row->kind = 0;
        Firm* f = &add_test_firm();
        const int32_t number = f->number;
        for (int i = 1; i <= n; ++i) {
            Floor* fl = new Floor();
            const int32_t fn = add_test_floor(fl);
            fl->firm = number;
            // Rows are numbered from 1, so the count just after the append is the number of the
            // new row.
            fl->row = floor_res.count;
            fl->level = i;
            f->add_floor(fn);
            // If `at` lies outside 1..n, no floor matches and the focus stays as it was.
            if (i == at)
                world_view.focus_floor = fn;
        }
    }
    // The rows' texts and which one is marked (text set 1).
    std::vector<std::string> rows(int& marked)
    {
        std::vector<std::string> out;
        // Stays -1 when no row uses text set 1, so a missing mark differs from a mark on the first
        // row.
        marked = -1;
        int index = 0;
        collect(&dialog_manager.root, out, marked, index);
        return out;
    }
    // Walks the tree depth first in member order, so the texts come out in the order the rows were
    // added. The index counts just the rows that are collected, which makes `marked` an index into
    // `out`.
    static void collect(DialogObject* o, std::vector<std::string>& out, int& marked, int& index)
    {
        if (o->name && std::string(o->name) == "ChangeFloorMenuPanelTypeText" && o->is_shown()) {
            // The cast relies on SetUp, which makes the control of this name with kind 3, a text.
            auto* t = static_cast<DialogText*>(o);
            out.push_back(t->get_text());
            if (t->get_active_set() == 1)
                marked = index;
            ++index;
        }
        // Other kinds have no members; the cast to a group below depends on this check.
        if (o->kind != DialogGroup::kind_group)
            return;
        auto* g = static_cast<DialogGroup*>(o);
        for (uint32_t i = 0; i < g->member_count(); ++i)
            if (DialogObject* m = g->member_at(i))
                collect(m, out, marked, index);
    }
    int32_t focus_level() const
    {
        const Floor* f = floor_list.get(world_view.focus_floor);
        return f ? f->level : 0;
    }
    int32_t saved_focus_ = 0;
};

TEST_F(HudPanelsTest, TheStripShowsWhileThereIsAHelpTextAndHidesTheFrameAfterItIsEmptied)
{
    menu_manager.init();
    frames.frame();
    EXPECT_FALSE(strip().is_visible());
    game.set_help_text("Something is in the way.");
    frames.frame();
    EXPECT_TRUE(strip().is_visible());
    EXPECT_EQ(text_of(strip().normal_text), "Something is in the way.");
    EXPECT_EQ(text_of(strip().extra_text), "") << "no second line";
    game.set_help_text("");
    frames.frame();
    EXPECT_FALSE(strip().is_visible());
}

TEST_F(HudPanelsTest, TheStripStartsRightOfTheDecidingWindowAndReachesTheScreensEdge)
{
    menu_manager.init();
    game.set_help_text("Place it on the floor.");
    // The cases run in order on the same menus, and the last repeats the empty one to show that
    // the strip goes back to x 0. Menus 27, 28 and 35 are the windows of width 300, 420 and 250.
    const struct
    {
        std::vector<int> open;
        int32_t x;
    } cases[] = {
        {{}, 0},     {{27}, 301}, {{35, 28}, 421}, // the unit detail window wins over the room list
        {{35}, 251}, {{}, 0},
    };
    for (const auto& c : cases) {
        // All three are hidden before a case opens its own, so no window of the case before can
        // push the strip.
        for (int n : {27, 28, 35})
            menu_manager.hide_menu(n);
        for (int n : c.open)
            menu_manager.show_menu(n);
        frames.frame();
        EXPECT_EQ(strip_group().rect.x1, c.x) << c.open.size();
        EXPECT_EQ(strip_group().rect.x2, 1024);
    }
}

TEST_F(HudPanelsTest, TheChooserOffersOutsideAndEveryLevelAndMarksTheCurrentOne)
{
    hotel(3, 2);
    menu_manager.init();
    menu_manager.show_menu(15);
    int marked = -1;
    EXPECT_EQ(rows(marked),
              (std::vector<std::string>{"outside", "lobbyFloor", "NthFloor 2", "NthFloor 3"}));
    // Outside is row 0 and the lobby row 1, so a row's index equals its level: the view on level 2
    // marks row 2.
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(chooser().chosen_level, 2);
}

TEST_F(HudPanelsTest, OkOnTheCurrentFloorClosesWithoutMovingAndEscapeIsConsumed)
{
    hotel(3, 2);
    const int32_t focus = world_view.focus_floor;
    menu_manager.init();
    menu_manager.show_menu(15);
    ASSERT_TRUE(frames.click("ChangeFloorMenuOKButton"));
    frames.frame();
    EXPECT_FALSE(chooser().is_visible());
    EXPECT_EQ(world_view.focus_floor, focus);

    menu_manager.show_menu(15);
    frames.key(1); // Escape
    frames.frame();
    EXPECT_FALSE(chooser().is_visible());
    // The chooser clears the character when it closes on Escape; otherwise a screen updated after
    // it could react to the same key.
    EXPECT_EQ(input.ev_char, 0) << "no later screen sees the key";
}

TEST_F(HudPanelsTest, ApplyLeavesForOutsideOnlyWithAFocusedFloor)
{
    menu_manager.init();
    chooser().chosen_level = 0;
    chooser().apply(); // no floor: nothing
    EXPECT_EQ(world_view.focus_floor, 0);
    hotel(2, 1);
    menu_manager.show_menu(15);
    // The focused floor is already on level 1, so applying this choice has nowhere to go and must
    // keep the focus.
    chooser().chosen_level = 1;
    const int32_t focus = world_view.focus_floor;
    chooser().apply();
    EXPECT_EQ(world_view.focus_floor, focus) << "the same level stays";
}

TEST_F(HudPanelsTest, ADoublePressOnOutsideLeavesTheBuildingAndClosesTheChooser)
{
    // The view is set up here because this test really leaves the building; the cameras are freed
    // at the end to match.
    world_view.reset();
    hotel(3, 2);
    menu_manager.init();
    menu_manager.show_menu(15);
    int marked = -1;
    ASSERT_EQ(rows(marked).front(), "outside");
    // The first row found is the first offered: outside.
    ASSERT_TRUE(frames.click("ChangeFloorMenuPanelTypeText"));
    frames.frame();
    EXPECT_EQ(chooser().chosen_level, 0);
    EXPECT_NE(world_view.focus_floor, 0) << "one click only chooses";
    // This second press follows the click on the same row soon enough to count as a double press.
    // It is held over one frame and released in the next, so that press and release arrive
    // separately.
    ASSERT_TRUE(frames.hold("ChangeFloorMenuPanelTypeText"));
    frames.frame();
    frames.release();
    frames.frame();
    EXPECT_EQ(world_view.focus_floor, 0) << "out of the building";
    EXPECT_EQ(world_view.current_view(), WorldView::view_overview);
    EXPECT_FALSE(chooser().is_visible());
    world_view.free_cameras();
}

} // namespace
