// The plot box and the free-plot list on a dialog store, lands made from
// grid text and a land editor of the test: the figures of a plot, the
// list's order and its town, the buy and no-cash states, cancel, buying
// from the list, and what the editor's tool does to both screens.
#include "MenuFixture.h"

#include "../game/LandKit.h"

#include "build/CObjectAddPlace.h"
#include "build/LandEdit.h"
#include "en2d/DialogText.h"
#include "firms/Group.h"
#include "grounds/Town.h"
#include "menu/i_buyland.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace menu_test;

class BuyLandTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        saved_editor_ = view_input.land_edit;
        view_input.land_edit = &editor;
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("BuyLandMenu",
              {"BuyLandMenuConfirmButton", "BuyLandMenuCancelButton", "BuyLandMenuConfirmButton2",
               "BuyLandMenuLandSizeText", "BuyLandMenuLandPriceText", "BuyLandMenuYourCashText",
               "BuyLandMenuIsBuyText", "BuyLandMenuNoCashText"},
              300, 200, 300, 200);
        add(1, "BuyLandMenuConfirmButton", 10, 150, 80, 30);
        add(1, "BuyLandMenuCancelButton", 110, 150, 80, 30);
        add(1, "BuyLandMenuConfirmButton2", 210, 150, 80, 30);
        int y = 0;
        for (const char* t :
             {"BuyLandMenuLandSizeText", "BuyLandMenuLandPriceText", "BuyLandMenuYourCashText",
              "BuyLandMenuIsBuyText", "BuyLandMenuNoCashText"})
            add(3, t, 10, y += 25, 280, 20);
        group("BuyLandList",
              {"BuyLandListPanelGroup", "BuyLandListConfirmButton", "BuyLandListCancelButton",
               "BuyLandListConfirmButton2", "BuyLandListLandSizeLabelText",
               "BuyLandListLandSizeText", "BuyLandListLandPriceLabelText",
               "BuyLandListLandPriceText", "BuyLandListYourCashLabelText",
               "BuyLandListYourCashText", "BuyLandListIsBuyText", "BuyLandListNoCashText"},
              0, 100, 300, 500);
        group("BuyLandListPanelGroup",
              {"BuyLandListPanelGroupWindow", "BuyLandListPanelGroupUp",
               "BuyLandListPanelGroupDown", "BuyLandListPanelGroupSlider"},
              0, 0, 300, 300);
        group("BuyLandListPanelGroupWindow", {}, 0, 0, 280, 300);
        add(1, "BuyLandListPanelGroupUp", 282, 0, 18, 18);
        add(1, "BuyLandListPanelGroupDown", 282, 282, 18, 18);
        add(7, "BuyLandListPanelGroupSlider", 282, 20, 18, 260);
        add(1, "BuyLandListConfirmButton", 10, 460, 80, 30);
        add(1, "BuyLandListCancelButton", 110, 460, 80, 30);
        add(1, "BuyLandListConfirmButton2", 210, 460, 80, 30);
        y = 300;
        for (const char* t : {"BuyLandListLandSizeLabelText", "BuyLandListLandSizeText",
                              "BuyLandListLandPriceLabelText", "BuyLandListLandPriceText",
                              "BuyLandListYourCashLabelText", "BuyLandListYourCashText",
                              "BuyLandListIsBuyText", "BuyLandListNoCashText"})
            add(3, t, 10, y += 18, 280, 16);
        group("BuyLandListPanelRecord",
              {"BuyLandListPanelLandNameText", "BuyLandListPanelLandSizeText",
               "BuyLandListPanelLandPriceText"},
              0, 0, 280, 30);
        add(3, "BuyLandListPanelLandNameText", 0, 0, 120, 30);
        add(3, "BuyLandListPanelLandSizeText", 120, 0, 80, 30);
        add(3, "BuyLandListPanelLandPriceText", 200, 0, 80, 30);
        text("BUYLAND", "LandSize", "%1d x %2d");
        text("BUYLAND", "LandPrice", "%1d");
        text("BUYLAND", "YourCash", "%1d");
        group_list.player_group_number = group_list.add_new("G", "G", 0.0f);
        town_array.current = 0;
        ::Town* t = town_array.add_empty();
        t->town_row = 7;
        town_array.current = 1;
    }
    void TearDown() override
    {
        menu_manager.release();
        editor.set_tool(LandEdit::tool_none);
        editor.place = 0;
        view_input.land_edit = saved_editor_;
        town_array.clear();
        group_list.clear();
        group_list.player_group_number = 0;
        land_test::clear_lands();
        MenuTest::TearDown();
    }
    // A land of the grid in town row `town` at the price of a cell.
    Land& land(int w, int h, const std::string& rows, uint32_t price = 100, int16_t town = 7)
    {
        Land& l = land_test::make_land(w, h, rows);
        LandRecord* r = land_res.row(l.land_row);
        r->price_per_cell = price;
        r->town = town;
        return l;
    }
    static void cash(float amount)
    {
        group_list.get(group_list.player_group_number)->cash = amount;
    }
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    static bool shown(uint32_t control)
    {
        DialogObject* o = Menu::object_of(control);
        return o && o->is_shown();
    }
    // The shown controls among the handles, by their names.
    static std::vector<std::string> shown_of(std::initializer_list<uint32_t> controls)
    {
        std::vector<std::string> out;
        for (uint32_t c : controls)
            if (DialogObject* o = Menu::object_of(c); o && o->is_shown() && o->name)
                out.emplace_back(o->name);
        return out;
    }
    // The plot cursor marks its plot in its own frame step.
    void cursor_step()
    {
        if (auto* c = dynamic_cast<CObjectAddPlace*>(editor.cursor))
            c->validate();
    }
    // The (land, plot) of the list's rows in use.
    std::vector<std::pair<int32_t, int32_t>> rows()
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        BuyLandList& l = list();
        for (int32_t i = 0; i < l.list.row_count(); ++i) {
            ListRecord* r = nullptr;
            if (l.list.get_row(i, r))
                out.emplace_back(static_cast<BuyLandListPanelRecord*>(r)->land,
                                 static_cast<BuyLandListPanelRecord*>(r)->plot);
        }
        return out;
    }
    void open_list()
    {
        list().clear();
        list().fill();
        menu_manager.show_menu(32);
    }
    BuyLandMenu& box() { return set().buy_land_menu; }
    BuyLandList& list() { return set().buy_land_list; }

    LandEdit editor;
    LandEdit* saved_editor_ = nullptr;
};

// A plot is priced by its bounding rectangle, not by its cells, and the
// cash is cut to whole units; the land editor takes the plot on tool 1.
TEST_F(BuyLandTest, TheBoxShowsTheRectanglesSizeAndPriceAndTheCashCut)
{
    // Plot 1 is made an L: (2, 3) to (5, 3) and (2, 4).
    const std::string grid = "0 0 0 0 0 0 0\r\n0 0 0 0 0 0 0\r\n0 0 0 0 0 0 0\r\n"
                             "0 0 1 1 1 1 0\r\n0 0 1 1 1 1 0\r\n0 0 0 0 0 0 2";
    Land& l = land(7, 6, grid, 150);
    for (int i = 3; i <= 5; ++i)
        l.get_cell(i, 4)->plot_bits = 0;
    cash(999.99f);
    menu_manager.init();
    menu_services().buy_land_clear();
    menu_services().buy_land_set_land(l.index, 1);
    menu_manager.show_menu(31);
    EXPECT_EQ(editor.tool, LandEdit::tool_add_place);
    EXPECT_EQ(editor.place, l.place);
    EXPECT_EQ(text_of(box().texts[0]), "4 x 2");
    EXPECT_EQ(text_of(box().texts[1]), "1,200");
    EXPECT_EQ(text_of(box().texts[2]), "999");
    // Until the cursor marked the plot the purchase is not possible.
    EXPECT_EQ(box().cannot_afford, 1);
    cursor_step();
    frames.frame();
    EXPECT_EQ(box().cannot_afford, 1) << "999 against 1200 stays short";
    cash(1200.0f);
    frames.frame();
    EXPECT_EQ(box().cannot_afford, 0);
}

// Enough cash: confirm, cancel and the question; too little: only the
// second confirm and the notice, and a click on confirm buys nothing.
TEST_F(BuyLandTest, TheBoxSwitchesBetweenTheBuyAndTheNoCashStates)
{
    Land& l = land(2, 1, "1 2", 100);
    menu_manager.init();
    const BuyLandMenu& b = box();
    const struct
    {
        float cash;
        std::vector<std::string> shown;
    } cases[] = {
        {100.0f, {"BuyLandMenuConfirmButton", "BuyLandMenuCancelButton", "BuyLandMenuIsBuyText"}},
        {99.9f, {"BuyLandMenuConfirmButton2", "BuyLandMenuNoCashText"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cash);
        cash(c.cash);
        box().clear();
        box().set_land(l.index, 2);
        menu_manager.show_menu(31);
        cursor_step();
        frames.frame();
        EXPECT_TRUE(box().is_visible());
        EXPECT_EQ(shown_of({b.buttons[0], b.buttons[1], b.buttons[2], b.texts[3], b.texts[4]}),
                  c.shown);
    }
    // The no-cash state: confirm is hidden, and a click there does nothing.
    frames.click("BuyLandMenuConfirmButton");
    frames.frame();
    EXPECT_EQ(l.get_plot(2)->bought, 0);
    // Enough cash now: the next frame turns to the buy state; confirm buys
    // and closes the box.
    cash(150.0f);
    frames.frame();
    EXPECT_EQ(box().cannot_afford, 0);
    frames.click("BuyLandMenuConfirmButton");
    frames.frame();
    EXPECT_EQ(l.get_plot(2)->bought, 1);
    EXPECT_FLOAT_EQ(group_list.get(group_list.player_group_number)->cash, 50.0f);
    EXPECT_FALSE(box().is_visible());
    EXPECT_EQ(box().land, 0);
}

// The box goes the frame after the editor leaves tool 1; the list stays;
// releasing either screen puts the editor back to no tool.
TEST_F(BuyLandTest, LeavingThePlotToolHidesTheBoxButNotTheList)
{
    Land& l = land(2, 1, "1 2", 100);
    cash(1000.0f);
    menu_manager.init();
    box().clear();
    box().set_land(l.index, 1);
    menu_manager.show_menu(31);
    frames.frame();
    ASSERT_TRUE(box().is_visible());
    editor.set_tool(LandEdit::tool_add_path_tiles);
    EXPECT_TRUE(box().is_visible());
    frames.frame();
    EXPECT_FALSE(box().is_visible());

    open_list();
    list().select_plot(l.index, 1);
    frames.frame();
    editor.set_tool(LandEdit::tool_add_path_tiles);
    frames.frame();
    EXPECT_TRUE(list().is_visible());
    EXPECT_EQ(list().plot, 1) << "the list keeps its choice";

    box().set_land(l.index, 1);
    ASSERT_EQ(editor.tool, LandEdit::tool_add_place);
    box().release();
    EXPECT_EQ(editor.tool, LandEdit::tool_none);
    list().select_plot(l.index, 2);
    ASSERT_EQ(editor.tool, LandEdit::tool_add_place);
    list().release();
    EXPECT_EQ(editor.tool, LandEdit::tool_none);
}

// The current town's free plots, by land ascending and plots descending;
// bought plots, lands of another town and lands of no town are left out.
TEST_F(BuyLandTest, TheListHoldsTheTownsFreePlotsInItsOrder)
{
    Land& a = land(3, 1, "1 2 3");
    land(2, 1, "1 2", 100, 8);
    land(1, 1, "1", 100, 0);
    Land& d = land(2, 1, "1 2");
    a.get_plot(2)->bought = 1;
    menu_manager.init();
    open_list();
    EXPECT_EQ(rows(), (std::vector<std::pair<int32_t, int32_t>>{
                          {a.index, 3}, {a.index, 1}, {d.index, 2}, {d.index, 1}}));
    EXPECT_EQ(list().plot_count, 4);
    // The rows show the land's name and the plot's figures.
    ListRecord* r = nullptr;
    ASSERT_TRUE(list().list.get_row(0, r));
    auto* row = static_cast<BuyLandListPanelRecord*>(r);
    EXPECT_EQ(text_of(row->texts[0]), land_res.display_name(a.land_row));
    EXPECT_EQ(text_of(row->texts[1]), "1 x 1");
    EXPECT_EQ(text_of(row->texts[2]), "100");
}

TEST_F(BuyLandTest, AListOfMoreThanAHundredFreePlotsKeepsTheFirstHundred)
{
    for (int n = 0; n < 13; ++n)
        land(8, 1, "1 2 3 4 5 6 7 8");
    menu_manager.init();
    open_list();
    const auto r = rows();
    ASSERT_EQ(r.size(), 100u);
    EXPECT_EQ(r.front(), std::make_pair(1, 8));
    EXPECT_EQ(r.back(), std::make_pair(13, 5)) << "twelve lands of 8, then four of the 13th";
}

// No free plot: only cancel, which closes the list. With a plot chosen
// cancel only clears the choice.
TEST_F(BuyLandTest, CancelClearsTheChoiceFirstAndThenClosesTheList)
{
    Land& l = land(2, 1, "1 2");
    l.get_plot(1)->bought = l.get_plot(2)->bought = 1;
    menu_manager.init();
    open_list();
    const BuyLandList& b = list();
    const auto all = [&b] {
        return shown_of({b.buttons[0], b.buttons[1], b.buttons[2], b.texts[0], b.texts[1],
                         b.texts[2], b.texts[3], b.texts[4], b.texts[5], b.texts[6], b.texts[7]});
    };
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(all(), std::vector<std::string>{"BuyLandListCancelButton"});

    l.get_plot(2)->bought = 0;
    cash(500.0f);
    open_list();
    frames.click("BuyLandListPanelLandNameText");
    frames.frame();
    EXPECT_EQ(list().land, l.index);
    EXPECT_EQ(list().plot, 2);
    EXPECT_EQ(editor.tool, LandEdit::tool_add_place);
    cursor_step();
    frames.frame();
    frames.click("BuyLandListCancelButton");
    frames.frame();
    EXPECT_TRUE(list().is_visible());
    EXPECT_EQ(list().plot, 0);
    EXPECT_EQ(editor.tool, LandEdit::tool_none);
    EXPECT_EQ(all(), std::vector<std::string>{"BuyLandListCancelButton"});
    frames.click("BuyLandListCancelButton");
    frames.frame();
    EXPECT_FALSE(list().is_visible());
}

// Confirm in the list buys through the plot cursor, keeps the list open
// and lists the plots again without the bought one.
TEST_F(BuyLandTest, ConfirmInTheListBuysAndRebuildsItWithoutThePlot)
{
    Land& l = land(2, 1, "1 2", 120);
    cash(500.0f);
    menu_manager.init();
    open_list();
    list().select_plot(l.index, 1);
    const BuyLandList& b = list();
    EXPECT_EQ(shown_of({b.texts[1], b.texts[3], b.texts[5]}).size(), 3u);
    EXPECT_EQ(text_of(b.texts[3]), "120");
    EXPECT_EQ(text_of(b.texts[5]), "500");
    cursor_step();
    frames.frame();
    ASSERT_EQ(list().cannot_afford, 0);
    frames.click("BuyLandListConfirmButton");
    frames.frame();
    EXPECT_EQ(l.get_plot(1)->bought, 1);
    EXPECT_FLOAT_EQ(group_list.get(group_list.player_group_number)->cash, 380.0f);
    EXPECT_TRUE(list().is_visible());
    EXPECT_EQ(list().plot, 0);
    EXPECT_EQ(rows(), (std::vector<std::pair<int32_t, int32_t>>{{l.index, 2}}));
}

// Choosing a plot in the list moves the view's target over the plot's
// middle and keeps the rest of the camera.
TEST_F(BuyLandTest, ChoosingAPlotInTheListMovesTheCameraOverIt)
{
    Land& l = land(3, 2, "1 2 2\r\n1 2 2");
    world_view.reset();
    menu_manager.init();
    open_list();
    CamMan* cam = world_view.camera(world_view.current_view());
    ASSERT_NE(cam, nullptr);
    CameraView before{};
    cam->get_target_state(before);
    list().select_plot(l.index, 2);
    CameraView after{};
    cam->get_target_state(after);
    EXPECT_FLOAT_EQ(after.focus.x, 2048.0f);
    EXPECT_FLOAT_EQ(after.focus.y, 1024.0f);
    EXPECT_FLOAT_EQ(after.distance, before.distance);
    EXPECT_FLOAT_EQ(after.heading, before.heading);
    world_view.free_cameras();
}

} // namespace
