// The information menu's hotel list on a dialog store, towns and firms made in
// the test: the town filter's items, the rows each town choice leaves, the row
// texts, and the panels that a click shows and a filter hides.
#include "MenuFixture.h"

#include "detail/i_infosubmenuduzavlist.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "support/TestFirm.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// Runs the hotel list page through simulated frames and checks both its own fields and the
// controls it fills. SetUp describes the controls by name in a dialog store, a test then makes its
// towns and firms, and open() starts the menus, shows the page and runs one frame. From there the
// tests click, press keys or write the page's fields directly, and read the outcome from the firm
// list, the row texts and the panels. Menus, firms and towns are globals, so TearDown empties
// them, and firm numbers count from 1 in each test.
constexpr const char* row_controls[] = {
    "InfoSubMenuDuzavListListRecordTexture",
    "InfoSubMenuDuzavListListRecordTextureSelected",
    "InfoSubMenuDuzavListListRecordDuzavThumbnail",
    "InfoSubMenuDuzavListListRecordDuzavStar",
    "InfoSubMenuDuzavListListRecordTextDuzavLocation",
    "InfoSubMenuDuzavListListRecordTextDuzavName",
    "InfoSubMenuDuzavListListRecordTextDuzavGroup",
    "InfoSubMenuDuzavListListRecordTextDuzavOccupancy",
    "InfoSubMenuDuzavListListRecordTextDuzavRoomCount",
};
// SetUp puts these into the page's group by index 0 to 2 and places them in a loop to 3, while
// panels_shown() walks the whole array, so a change of length has to be made in SetUp too.
constexpr const char* panels[] = {"InfoSubMenuDuzavListLocationMap",
                                  "InfoSubMenuDuzavListLocationInfomation",
                                  "InfoSubMenuDuzavListGraph"};

class InfoDuzavListTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("InfoSubMenuDuzavList",
              {"InfoSubMenuDuzavListList", "InfoSubMenuDuzavListFilterTownComboBoxGroup",
               "InfoSubMenuDuzavListFilterGroupComboBoxGroup", panels[0], panels[1], panels[2]},
              0, 60, 1024, 700);
        group("InfoSubMenuDuzavListList",
              {"InfoSubMenuDuzavListListWindow", "InfoSubMenuDuzavListListSlider",
               "InfoSubMenuDuzavListListButtonUp", "InfoSubMenuDuzavListListButtonDown"},
              0, 100, 700, 400);
        group("InfoSubMenuDuzavListListWindow", {"STD_Scroll_Space"}, 0, 0, 680, 400);
        group("STD_Scroll_Space", {}, 0, 0, 680, 0);
        add(7, "InfoSubMenuDuzavListListSlider", 685, 20, 15, 360);
        add(1, "InfoSubMenuDuzavListListButtonUp", 685, 0, 15, 20);
        add(1, "InfoSubMenuDuzavListListButtonDown", 685, 380, 15, 20);
        combo("InfoSubMenuDuzavListFilterTownComboBoxGroup", 0);
        combo("InfoSubMenuDuzavListFilterGroupComboBoxGroup", 300);
        for (int i = 0; i < 3; ++i)
            add(1, panels[i], 720, 100 + 150 * i, 280, 140);
        DialogDesc& row = group("InfoSubMenuDuzavListListRecord", {}, 0, 0, 680, 40);
        for (const char* c : row_controls) {
            // "Texture" itself begins with "Text", so a search for "Text" alone would take the two
            // pictures for texts. "...RecordTextureSelected" is ruled out by the second search and
            // becomes kind 1, "...RecordTextDuzavName" passes both and becomes kind 3.
            const bool is_text = std::string(c).find("Text") != std::string::npos &&
                                 std::string(c).find("Texture") == std::string::npos;
            // Only the background takes the pointer.
            if (std::strcmp(c, row_controls[0]) == 0)
                add(1, c, 0, 0, 680, 40);
            else
                store.add(is_text ? 3 : 1, c, 0, 0, 680, 40, 0x062002F6);
            // The row starts with an empty member list and gets its members here, so row_controls
            // alone decides what a row holds and in which order.
            row.add_child(dialog_res_sets.intern(c));
        }
        group("InfoSubMenuDuzavListFilterComboBoxRecord",
              {"InfoSubMenuDuzavListFilterComboBoxRecordTexture",
               "InfoSubMenuDuzavListFilterComboBoxRecordText"},
              0, 0, 200, 20);
        add(1, "InfoSubMenuDuzavListFilterComboBoxRecordTexture", 0, 0, 200, 20);
        store.add(3, "InfoSubMenuDuzavListFilterComboBoxRecordText", 0, 0, 200, 20, 0x062002F6);
        text("ISM_01", "All", "All");
        // The room count has a singular and a plural form, and a firm with 0 rooms uses the
        // singular one, "0 room".
        text("ISM_FORMAT", "%d room", "%d room");
        text("ISM_FORMAT", "%d rooms", "%d rooms");
        text("ISM_FORMAT", "occupy", "occupy");
    }
    void TearDown() override
    {
        // The menus go first, while the firms and towns they list still exist; the test firm rows
        // go only after the firms made on them.
        menu_manager.release();
        firm_list.clear();
        town_array.clear();
        clear_test_firm_rows();
        MenuTest::TearDown();
    }
    // A combo group with the standard combo controls at y = 20, x.
    void combo(const char* name, int32_t x)
    {
        // Both filters use the same inner control names and sizes; only the group's name and x
        // tell them apart. A search by an inner name can therefore meet either box.
        group(name,
              {"Std_ComboBoxStyle01Button", "Std_ComboBoxStyle01ButtonText",
               "Std_ComboBoxStyle01ComboBoxList"},
              x, 20, 250, 200);
        add(1, "Std_ComboBoxStyle01Button", 230, 0, 20, 20);
        add(3, "Std_ComboBoxStyle01ButtonText", 0, 0, 230, 20);
        group("Std_ComboBoxStyle01ComboBoxList",
              {"Std_ComboBoxStyle01Window", "Std_ComboBoxStyle01Slider",
               "Std_ComboBoxStyle01ButtonUp", "Std_ComboBoxStyle01ButtonDown"},
              0, 20, 250, 160);
        group("Std_ComboBoxStyle01Window", {"STD_Scroll_Space"}, 0, 0, 230, 160);
        add(7, "Std_ComboBoxStyle01Slider", 232, 20, 15, 120);
        add(1, "Std_ComboBoxStyle01ButtonUp", 232, 0, 15, 20);
        add(1, "Std_ComboBoxStyle01ButtonDown", 232, 140, 15, 20);
    }
    // The returned number is what the page's lists and selected_firm hold. Town 0 means no town,
    // and a name too long for the field is cut by snprintf.
    static int32_t add_firm(int32_t town, const char* name)
    {
        Firm* f = &add_test_firm();
        f->town = town;
        std::snprintf(f->name, sizeof f->name, "%s", name);
        return f->number;
    }
    static InfoSubMenuDuzavList& page() { return set().info_sub_menu_duzav_list; }
    // Towns and firms are made before this call in these tests, so the first frame already has the
    // filter items and rows to show.
    void open()
    {
        menu_manager.init();
        page().show();
        frames.frame();
    }
    // The town filter's items, in order.
    static std::vector<std::string> town_items()
    {
        std::vector<std::string> items;
        // combo_box_texts is a global and not part of the filter, so its first item_count entries
        // are the town filter's only as long as no other combo box has filled it since.
        for (int32_t i = 0; i < page().town_filter.item_count; ++i)
            items.emplace_back(combo_box_texts[i]);
        return items;
    }
    static std::string row_text(int row, const char* control)
    {
        int n = 0;
        DialogObject* o = nullptr;
        // The rows share their control names: take the row-th one found depth first.
        std::vector<DialogObject*> found;
        collect(&dialog_manager.root, control, found);
        // Row numbers start at 0. The counter moves on at each object, so the match is kept
        // although the loop runs to the end.
        for (DialogObject* f : found)
            if (n++ == row)
                o = f;
        // A missing row or a control that is no text gives "?", which fails the caller's
        // comparison instead of crashing the cast below.
        if (!o || o->kind != 3)
            return "?";
        return static_cast<DialogText*>(o)->get_text();
    }
    // Adds an object before its members, so matches come out in tree order, which row_text()
    // relies on for its row numbers. The kind is tested before the cast, since only a group has
    // members to visit.
    static void collect(DialogObject* o, const char* name, std::vector<DialogObject*>& out)
    {
        if (o->name && std::strcmp(o->name, name) == 0)
            out.push_back(o);
        if (o->kind != DialogGroup::kind_group)
            return;
        auto* g = static_cast<DialogGroup*>(o);
        for (uint32_t i = 0; i < g->member_count(); ++i)
            if (DialogObject* m = g->member_at(i))
                collect(m, name, out);
    }
    // False as soon as one panel is hidden, so a false result does not say that all three are.
    static bool panels_shown()
    {
        for (const char* p : panels)
            if (!named(p)->is_shown())
                return false;
        return true;
    }
};

// Two towns exist but neither has a firm, so a town's existence alone must not bring it into the
// filter.
TEST_F(InfoDuzavListTest, WithoutFirmsTheTownFilterOffersAllAlone)
{
    add_towns(2);
    open();
    EXPECT_EQ(town_items(), std::vector<std::string>{"All"});
    EXPECT_TRUE(page().duzav_list.empty());
    EXPECT_FALSE(named(panels[0])->is_shown());
}

TEST_F(InfoDuzavListTest, EachTownWithFirmsIsOfferedOnceAndChoosingOneKeepsItsFirms)
{
    add_towns(3);
    add_firm(2, "Harbour Inn");
    add_firm(1, "Lake Lodge");
    add_firm(2, "Quay House");
    add_firm(0, "Nowhere"); // no town: listed under "All" only
    open();
    // Towns stand in the order in which the firms first name them: firm 1 brings Town 2, firm 2
    // Town 1, and firm 3 adds nothing because Town 2 is already there.
    EXPECT_EQ(town_items(), (std::vector<std::string>{"All", "Town 2", "Town 1"}));
    EXPECT_EQ(page().duzav_list, (std::vector<int32_t>{1, 2, 3, 4}));
    struct Case
    {
        int32_t item;
        std::vector<int32_t> firms;
    } cases[] = {{2, {1, 3}}, {3, {2}}, {1, {1, 2, 3, 4}}, {9, {}}};
    for (const Case& c : cases) {
        page().town_filter.select(c.item);
        // Called directly, so the result is checked without running a frame.
        page().rebuild_list();
        EXPECT_EQ(page().duzav_list, c.firms) << c.item;
    }
}

TEST_F(InfoDuzavListTest, ARowNamesTheFirmItsTownAndItsGuestRooms)
{
    add_towns(1);
    add_firm(1, "Harbour Inn");
    open();
    EXPECT_EQ(row_text(0, "InfoSubMenuDuzavListListRecordTextDuzavName"), "Harbour Inn");
    EXPECT_EQ(row_text(0, "InfoSubMenuDuzavListListRecordTextDuzavLocation"), "Town 1");
    EXPECT_EQ(row_text(0, "InfoSubMenuDuzavListListRecordTextDuzavOccupancy"), "occupy");
    EXPECT_EQ(row_text(0, "InfoSubMenuDuzavListListRecordTextDuzavRoomCount"), "0 room");
}

TEST_F(InfoDuzavListTest, AClickShowsThePanelsAndAFilterChoiceOrAReopenHidesThem)
{
    add_towns(1);
    add_firm(1, "Harbour Inn");
    open();
    EXPECT_FALSE(panels_shown());
    // The background picture is the one row control that takes the pointer, so a click on a row
    // has to go to it.
    ASSERT_TRUE(frames.click("InfoSubMenuDuzavListListRecordTexture"));
    frames.frame();
    frames.frame();
    EXPECT_EQ(page().selected_firm, 1);
    EXPECT_TRUE(panels_shown());

    // Sets the page's change flag by hand instead of clicking through the combo box; the following
    // frames must drop the selection and with it the panels.
    page().filter_changed = 1;
    frames.frame();
    frames.frame();
    EXPECT_EQ(page().selected_firm, 0);
    EXPECT_FALSE(panels_shown());

    page().selected_firm = 1;
    // No frame runs before the check, so show() itself has to clear the selection.
    page().show();
    EXPECT_EQ(page().selected_firm, 0) << "a reopen clears the choice";

    // A removed firm's row does nothing and hides the panels.
    page().selected_firm = 1;
    // The selection still holds number 1 while the list has no such firm, so the page has to cope
    // with a lookup that finds nothing.
    firm_list.remove(1);
    frames.frame();
    EXPECT_FALSE(panels_shown());
}

TEST_F(InfoDuzavListTest, EscapeHidesTheListAloneAndTakesTheKey)
{
    open();
    ASSERT_TRUE(page().is_visible());
    frames.key(0x01);
    frames.frame();
    EXPECT_FALSE(page().is_visible());
    // A cleared ev_char shows that the page used up the key, so a later reader of it does not act
    // on the same press.
    EXPECT_EQ(input.ev_char, 0);
}

} // namespace
