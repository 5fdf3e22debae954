// The land mode menu's item list, pathway menu and pool menu on a dialog
// store, item tables of the test and a land whose firm has an outdoor
// floor: the items' order and categories, the rows, the preview's
// distance, the detail box under the pointer, the item tool, and the tile
// tools the path and pool buttons start.
#include "LineListsTree.h"
#include "MenuFixture.h"

#include "../game/LandKit.h"

#include "build/CObjectAddTile.h"
#include "build/CObjectItem.h"
#include "build/LandEdit.h"
#include "build/PreviewObject.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "menu/i_landitem.h"
#include "menu/i_landmode.h"
#include "support/NullSys3D.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "world/ViewInput.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// The tests name type ids as high as 343, so 400 rows cover them. Raise this before using a larger
// id, because the tests rename rows through row(id).
constexpr int32_t type_count = 400;

// Fixture for the land mode menu. SetUp fills the item type table and describes the dialogs. A
// test then adds items, calls reindex(), selects a land and calls open(), and from there drives
// the menu either by its methods or by pointer frames. The tables, lands, firms, floors and the
// menu itself are shared by the whole program, so TearDown has to undo whatever a test leaves in
// them.
class LandItemTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ASSERT_TRUE(device.ok());
        ObjectRes::create_registry();
        item_res.open();
        item_res.loaded = 1;
        // Row numbers start at 1, so type t gets the code "T" plus t. The padding to three digits
        // makes text order agree with number order: type 99 becomes T099 and sorts before T236.
        // Tests that don't rename their types rely on this.
        for (int t = 1; t <= type_count; ++t) {
            auto& r = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, "T%03d", t);
        }
        item_res.item_type->loaded = 1;
        saved_editor_ = view_input.land_edit;
        // The menu's tools must land in this fixture's editor, where the tests read tool and
        // cursor. The earlier pointer is kept so that TearDown can put it back.
        view_input.land_edit = &editor;
        describe();
    }
    void TearDown() override
    {
        menu_manager.release();
        // The menu's choices outlive its dialogs; the next test starts afresh.
        menu().set_item_category(0);
        menu().set_pool_menu_open(0);
        menu().set_path_menu_open(0);
        menu().reset_path_menu();
        menu().reset_pool_menu();
        // The tool is dropped while the lands and floors still exist, since a cursor may carry the
        // number and height of a floor that is cleared further down.
        editor.set_tool(LandEdit::tool_none);
        editor.place = 0;
        // The editor is a member and dies with the fixture, so the global pointer must not keep
        // pointing at it.
        view_input.land_edit = saved_editor_;
        land_test::clear_lands();
        firm_list.clear();
        floor_list.free();
        clear_test_firm_rows();
        item_res.unload();
        ObjectRes::destroy_registry();
        MenuTest::TearDown();
    }
    // Describes the smallest dialog tree the menu needs. Each group gives its name, its children
    // and then x, y, width and height within its parent. The places matter, because tests aim the
    // pointer at the middle of a control's rectangle.
    void describe()
    {
        group("MainDummy", {}, 0, 0, 1024, 768);
        // The menu covers the lower part of the 1024 by 768 screen, from y 300 to 768. The point
        // (5, 5), which tests use to leave all buttons, therefore lies outside it.
        group(
            "LandModeMenu",
            {"LandFirmMenuOne", "LandFirmMenuTwo", "LandItemMenu", "LandPoolMenu", "LandPathMenu"},
            0, 300, 1024, 468);
        group("LandFirmMenuOne", {}, 0, 0, 10, 10);
        group("LandFirmMenuTwo", {}, 0, 0, 10, 10);
        // The item list and its detail box.
        group("LandItemMenu", {"LandItemMenuItemList"}, 0, 0, 600, 300);
        group("LandItemMenuItemList", {"LandItemMenuManyLineList", "LandItemItemMenu"}, 0, 0, 600,
              300);
        // Supplies the line list that LandItemMenuItemList names as its child, with the rows and
        // buttons under it. The calls below add just the detail box beside it.
        LineListsTree tree(store, "LandItemMenu");
        tree.build();
        group("LandItemItemMenu",
              {"LandItemItemMenuModelShow", "LandItemItemMenuItemName", "LandItemItemMenuItemCost"},
              300, 0, 300, 300);
        add(1, "LandItemItemMenuModelShow", 0, 0, 200, 200);
        add(3, "LandItemItemMenuItemName", 0, 210, 200, 20);
        add(3, "LandItemItemMenuItemCost", 0, 240, 200, 20);
        // Templates for the costs; the number replaces %1d, so a cost of 75 reads "75 coins". The
        // tests compare the finished text, so a change here must be repeated there.
        text("LandModeMenu", "Cost", "%1d coins");
        text("LandModeMenu", "BuildingCost", "Build %1d");
        text("LandModeMenu", "MonthlyMaintenanceCost", "Upkeep %1d");
        // The pathway menu: four buttons with their marked children.
        group("LandPathMenu",
              {"LandPathMenuCostsGroup", "LandModeMenuPathTypeRoadButton",
               "LandModeMenuPathTypeGroundButton", "LandModeMenuPathTypeSandButton",
               "LandModeMenuPathTypeDeleteButton"},
              620, 0, 400, 200);
        group("LandPathMenuCostsGroup",
              {"LandPathMenuBuildingCostMessageText",
               "LandPathMenuMonthlyMaintenanceCostMessageText"},
              0, 100, 300, 60);
        add(3, "LandPathMenuBuildingCostMessageText", 0, 0, 300, 20);
        add(3, "LandPathMenuMonthlyMaintenanceCostMessageText", 0, 30, 300, 20);
        // The marked child's name can't be derived from the button's: the road button appends
        // "_Selected", the other three "Texture_Selected". Hence the pairs are written out here
        // instead of going through button().
        const char* path[4][2] = {
            {"LandModeMenuPathTypeRoadButton", "LandModeMenuPathTypeRoadButton_Selected"},
            {"LandModeMenuPathTypeGroundButton",
             "LandModeMenuPathTypeGroundButtonTexture_Selected"},
            {"LandModeMenuPathTypeSandButton", "LandModeMenuPathTypeSandButtonTexture_Selected"},
            {"LandModeMenuPathTypeDeleteButton",
             "LandModeMenuPathTypeDeleteButtonTexture_Selected"}};
        // Buttons are 50 wide and 60 apart, so button i spans 60 * i to 60 * i + 50 and its middle
        // never falls on a neighbour.
        for (int i = 0; i < 4; ++i) {
            group(path[i][0], {path[i][1]}, 60 * i, 0, 50, 50);
            add(1, path[i][1], 0, 0, 10, 10);
        }
        // The pool menu: types, the shape menu with style menu B, style menu A.
        group("LandPoolMenu",
              {"LandPoolShapeMenu", "LandPoolStyleMenu", "LandPoolMenuCostsGroup",
               "LandModeMenuPoolTypePoolButton", "LandModeMenuPoolTypeGroundButton",
               "LandModeMenuPoolTypeDeleteButton"},
              620, 200, 400, 260);
        group("LandPoolMenuCostsGroup",
              {"LandPoolMenuBuildingCostMessageText",
               "LandPoolMenuMonthlyMaintenanceCostMessageText"},
              200, 0, 200, 60);
        add(3, "LandPoolMenuBuildingCostMessageText", 0, 0, 200, 20);
        add(3, "LandPoolMenuMonthlyMaintenanceCostMessageText", 0, 30, 200, 20);
        const char* types[3] = {"LandModeMenuPoolTypePoolButton",
                                "LandModeMenuPoolTypeGroundButton",
                                "LandModeMenuPoolTypeDeleteButton"};
        for (int i = 0; i < 3; ++i)
            button(types[i], 60 * i, 0);
        // The shape menu starts at y 60 in the pool menu, the same place as style menu A. The two
        // rows of buttons overlap, so a click reaches the right one when the menu shows one of
        // them at a time.
        group("LandPoolShapeMenu",
              {"LandModeMenuPoolShapeStraightEdgesButton", "LandModeMenuPoolShapeDiagonalsButton",
               "LandModeMenuPoolShapeTigitCurvesButton", "LandModeMenuPoolShapeLooseCurvesButton",
               "LandModeMenuPoolShapeGroundButton", "LandPoolStyleMenu"},
              0, 60, 400, 120);
        const char* shapes[5] = {
            "LandModeMenuPoolShapeStraightEdgesButton", "LandModeMenuPoolShapeDiagonalsButton",
            "LandModeMenuPoolShapeTigitCurvesButton", "LandModeMenuPoolShapeLooseCurvesButton",
            "LandModeMenuPoolShapeGroundButton"};
        for (int i = 0; i < 5; ++i)
            button(shapes[i], 60 * i, 0);
        // One description serves style menus A and B; each sits where it is placed.
        group("LandPoolStyleMenu",
              {"LandModeMenuPoolStyleButton1", "LandModeMenuPoolStyleButton2",
               "LandModeMenuPoolStyleButton3"},
              0, 60, 200, 50);
        for (int i = 0; i < 3; ++i)
            button(("LandModeMenuPoolStyleButton" + std::to_string(i + 1)).c_str(), 60 * i, 0);
    }
    // Adds a 50 by 50 button with one marked child called name plus "_Selected". Callers may pass
    // a temporary string, and sel ends with this call, so the interned names are what the store
    // receives.
    void button(const char* name, int32_t x, int32_t y)
    {
        const std::string sel = std::string(name) + "_Selected";
        group(dialog_res_sets.intern(name), {dialog_res_sets.intern(sel.c_str())}, x, y, 50, 50);
        add(1, dialog_res_sets.intern(sel.c_str()), 0, 0, 10, 10);
    }
    // Appends an item and returns its row for further changes. Items are numbered from 1 in the
    // order they are added, and the tests count on it: the first item() call of a test makes item
    // 1. Call reindex() after the last one, before a category is collected.
    static ItemDef& item(const char* code, int32_t type, int32_t cost, int16_t item_class = 0)
    {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "%s", code);
        d.type_id = static_cast<int16_t>(type);
        d.class_id = item_class;
        d.cost = cost;
        d.light_time_number = -1;
        // One cell is 32 units, so an item is one cell in size along these three entries unless a
        // test changes them.
        d.box[3] = d.box[4] = d.box[5] = 32.0f;
        return d;
    }
    static void reindex()
    {
        item_res.rebuild_indexes();
        item_res.sort_name_index();
    }
    static std::vector<std::string> codes(const int32_t* items, int32_t n)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < n; ++i)
            out.emplace_back(item_res.record_name(items[i]));
        return out;
    }
    // Collects a category and sorts it by the same two steps a list needs, without any dialog. The
    // result holds item codes, so a failed comparison prints readable names.
    static std::vector<std::string> sorted_category(int32_t category)
    {
        int32_t items[land_items::max_items];
        const int32_t n = land_items::collect(category, items);
        land_items::sort(items, n);
        return codes(items, n);
    }
    // A bought land with its firm, whose first outdoor floor stands at height 96.
    Floor& land_with_floor()
    {
        // Four by four tiles, all of the same value. The land starts without a firm; the links
        // below give it one.
        Land& l = land_test::make_land(4, 4, "1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n1 1 1 1");
        auto* f = new Floor();
        const int32_t fn = add_test_floor(f);
        // The floor needs its list number before the firm can refer to it, and the firm needs its
        // own before the land can. Changing this order would link the land to a number not yet
        // given out.
        f->number = fn;
        // An unusual height on purpose of the checks: tool cursors are expected to stand at 96,
        // which a height left at zero could not pass for.
        f->position.z = 96.0f;
        auto* firm = new Firm();
        firm->number = firm_list.append(firm);
        set_test_outdoor_floors(*firm, {fn});
        l.firm = firm->number;
        // Makes this land the one the tools work on, replacing any land selected before. A test
        // may do so after open() too.
        editor.select_place(l.place);
        return *f;
    }
    static LandModeMenu& menu() { return set().land_mode_menu; }
    // Resets the menu and brings it up for the selected land's firm, then runs one frame. Items
    // must be added and indexed by the time a category is chosen.
    void open()
    {
        menu_manager.init();
        menu().reset();
        menu().update_for_firm();
        menu_manager.show_menu(33);
        frames.frame();
    }
    // A control without an object counts as not shown, just like a hidden one. A check that
    // something is hidden therefore says more when the same control is also seen shown in the
    // test.
    static bool shown(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        return o && o->is_shown();
    }
    static bool shown(const char* name)
    {
        const DialogObject* o = named(name);
        return o && o->is_shown();
    }
    // Gives "?" when the text object or its string is absent, so the comparison fails with a plain
    // message instead of building a string from null.
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) && t->get_text() ? t->get_text() : "?";
    }
    // Reads the state bit, which serves both for a button's own look and for its marked child. A
    // missing object counts as unmarked.
    static bool marked(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        return o && o->state_bit();
    }
    // Moves to the middle of the control and runs a frame, so the menu has reacted to the hover on
    // return. The control must be laid out already. The assertion leaves just this helper, not the
    // calling test.
    void point_at(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        ASSERT_NE(o, nullptr);
        frames.move((o->rect.x1 + o->rect.x2) / 2, (o->rect.y1 + o->rect.y2) / 2);
        frames.frame();
    }
    // The pointer rests on the control for a frame before the press, and another frame follows the
    // release. Checks straight after a click see its result.
    void click(uint32_t control)
    {
        point_at(control);
        frames.press();
        frames.release();
        frames.frame();
    }

    NullSys3D device; // the previews draw into textures
    LandEdit editor;
    LandEdit* saved_editor_ = nullptr;
};

// Types 120 and 325 sort as one type, so cost decides between them; other
// types go by their codes whatever the costs; equal type and cost go by the
// item code without regard to case. A type code between those of 120 and
// 325 stays on one side of both, and a shuffled table sorts the same.
TEST_F(LandItemTest, ItemsSortByTypeCodeThenCostThenCode)
{
    // The merged type takes the place of PARK_A: PARK_M sorts after POND and FOUNTAIN although
    // PARK_Z would come after it by name. "bush" goes before the PARK codes, which needs a
    // comparison without regard to case, as capitals come first in plain byte order.
    std::snprintf(item_res.item_type->row(120)->head.name, 33, "PARK_A");
    std::snprintf(item_res.item_type->row(325)->head.name, 33, "PARK_Z");
    std::snprintf(item_res.item_type->row(321)->head.name, 33, "PARK_M");
    std::snprintf(item_res.item_type->row(322)->head.name, 33, "bush");
    item("FOUNTAIN", 120, 50);
    item("POND", 325, 40);
    item("Banana", 321, 10);
    item("apple", 321, 10);
    // The dearest item heads the list, which shows that the type code outranks cost. Likewise
    // apple and Banana at 10 stay behind POND at 40.
    item("ZEDBUSH", 322, 900);
    reindex();
    const std::vector<std::string> want = {"ZEDBUSH", "POND", "FOUNTAIN", "apple", "Banana"};
    EXPECT_EQ(sorted_category(2), want);

    // Any input order gives the same list.
    int32_t items[5] = {1, 2, 3, 4, 5};
    // The order carries over from round to round: a rotation by 1, 2 or 3 places, with a reversal
    // in odd rounds. Sorting works on a copy, as otherwise each round would start from the sorted
    // list.
    for (int round = 0; round < 6; ++round) {
        std::rotate(items, items + 1 + round % 3, items + 5);
        if (round % 2)
            std::reverse(items, items + 5);
        int32_t copy[5];
        std::copy(items, items + 5, copy);
        land_items::sort(copy, 5);
        EXPECT_EQ(codes(copy, 5), want) << round;
    }
}

TEST_F(LandItemTest, CategoriesTakeTheirClassesAndTypes)
{
    item("BENCH_A", 327, 5);
    item("TREE", 343, 5);
    item("FLOWERBED", 321, 5);
    item("LADDER", 99, 5, 81); // class 81: pool facilities
    item("RAIL", 236, 5);
    // Shares type 99 with the ladder but lacks class 81, and is expected in none of the lists
    // below. So it is the class that brings the ladder into category 6.
    item("LAMP", 99, 5);
    reindex();
    // Expected lists are in sorted order, by the codes from SetUp: T321 before T327, T099 before
    // T236. Category 5 has no matching item here, and the numbers 0, 14 and -1 must give an empty
    // list too.
    const struct
    {
        int32_t category;
        std::vector<std::string> items;
    } cases[] = {
        {13, {"FLOWERBED", "BENCH_A"}}, // both also under parks and benches
        {2, {"FLOWERBED"}},
        {3, {"BENCH_A"}},
        {1, {"TREE"}},
        {6, {"LADDER", "RAIL"}},
        {5, {}},
        {0, {}},
        {14, {}},
        {-1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorted_category(c.category), c.items) << c.category;
}

TEST_F(LandItemTest, TheListTakesThreeToARowAndForgetsAShorterListsRest)
{
    // The display name differs from the type's code T343, so the caption check below can tell
    // which of the two the button shows.
    std::snprintf(item_res.item_type->row(343)->display_name, 33, "Tree");
    // Costs rise with the number, so the sorted order is TREE10 to TREE25 and entry 15 is the last
    // item.
    for (int i = 0; i < 16; ++i)
        item(("TREE" + std::to_string(10 + i)).c_str(), 343, i);
    item("BENCH", 327, 1);
    reindex();
    open();
    menu().set_item_category(1);
    EXPECT_TRUE(shown("LandItemMenu"));
    LandItemMenuManyLineList& list = *menu().item_list;
    EXPECT_EQ(list.count, 16);
    // Sixteen items at three to a row fill five rows and leave one item for a sixth.
    EXPECT_EQ(list.line_count(), 6);
    EXPECT_STREQ(item_res.record_name(list.entry(15)), "TREE25");
    ASSERT_NE(list.button(15), nullptr);
    EXPECT_TRUE(list.button(15)->is_shown());
    // An item without its picture shows its name on the button.
    const DialogObject* caption = named("LandItemMenuButtonText");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->is_shown());
    EXPECT_EQ(text_of(caption->id), "Tree");

    // Another category of one item: the old buttons of row one are gone.
    menu().set_item_category(3);
    EXPECT_EQ(list.count, 1);
    EXPECT_STREQ(item_res.record_name(list.entry(0)), "BENCH");
    // Entries past the count must read 0, not an item number left from the sixteen trees.
    EXPECT_EQ(list.entry(1), 0);
    const DialogObject* second = named("LandItemMenuLineSecondButton");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->is_shown());
    menu().set_item_category(0);
    EXPECT_FALSE(shown("LandItemMenu"));
}

TEST_F(LandItemTest, ThePreviewStandsByTheItemsZoomOrReach)
{
    // With no zoom of its own, an item's distance fits 100 units per cell of its largest extent,
    // held between 150 and 600. One cell would give 100 and gets 150, three give 300, eight would
    // give 800 and get 600. A zoom of 420 is used as it stands, even with eight cells.
    const struct
    {
        float zoom, cells;
        float distance;
    } cases[] = {
        {0.0f, 8.0f, 600.0f}, {0.0f, 1.0f, 150.0f}, {0.0f, 3.0f, 300.0f}, {420.0f, 8.0f, 420.0f}};
    for (const auto& c : cases) {
        // Each case adds another item, so item_res.count is the number of the one just made.
        ItemDef& d = item("X", 343, 1);
        d.camera_zoom = c.zoom;
        d.box[3] = c.cells * 32.0f;
        d.box[5] = 16.0f;
        EXPECT_FLOAT_EQ(land_items::preview_distance(item_res.count), c.distance)
            << c.zoom << " " << c.cells;
    }
    // A number past the last item has no row and gives distance 0.
    EXPECT_FLOAT_EQ(land_items::preview_distance(item_res.count + 1), 0.0f);
}

// Pointing at a button shows the box with the item's cost and a preview at
// 45 and 30 degrees; moving off every button hides both in that frame.
TEST_F(LandItemTest, TheDetailBoxFollowsThePointer)
{
    ItemDef& d = item("TREE", 343, 75);
    // Twice the default height. The preview then looks at half of it, 32, and two cells of extent
    // put the camera at 200.
    d.box[5] = 64.0f;
    reindex();
    open();
    menu().set_item_category(1);
    frames.frame();
    EXPECT_FALSE(shown("LandItemItemMenu"));
    const DialogObject* b = menu().item_list->button(0);
    ASSERT_NE(b, nullptr);
    frames.move((b->rect.x1 + b->rect.x2) / 2, (b->rect.y1 + b->rect.y2) / 2);
    frames.frame();
    // This is the item's number, counted from 1, while the button was picked by its row, counted
    // from 0. Zero means that no item is shown.
    EXPECT_EQ(menu().shown_item, 1);
    EXPECT_TRUE(shown("LandItemItemMenu"));
    EXPECT_EQ(text_of(menu().item_cost_text), "75 coins");
    ASSERT_NE(menu().item_preview, nullptr);
    CameraView v{};
    menu().item_preview->get_camera_state(v);
    EXPECT_FLOAT_EQ(v.focus.z, 32.0f);
    EXPECT_FLOAT_EQ(v.pitch, 0.5235988f);
    // The tolerance is wider than for the pitch because the preview may already have turned during
    // the frame. At 15 degrees a second, 0.01 radians allows for about 38 milliseconds.
    EXPECT_NEAR(v.heading, 0.7853982f, 0.01f);
    EXPECT_FLOAT_EQ(v.distance, 200.0f);
    // A frame turns it by the frame's share of 15 degrees a second.
    const float heading = v.heading;
    // The argument is in milliseconds: one second turns the preview by 15 degrees, or 0.2617994
    // radians.
    menu().turn_item_preview(1000);
    menu().item_preview->get_camera_state(v);
    EXPECT_NEAR(v.heading - heading, 0.2617994f, 1e-5f);

    frames.move(5, 5);
    frames.frame();
    EXPECT_EQ(menu().shown_item, 0);
    EXPECT_FALSE(shown("LandItemItemMenu"));
    EXPECT_EQ(menu().item_preview, nullptr);
}

// A click chooses the item and starts the item tool on the land's outdoor
// floor; a land without one starts nothing and keeps the choice.
TEST_F(LandItemTest, AClickStartsTheItemToolOnTheOutdoorFloor)
{
    item("TREE", 343, 75);
    item("OAK", 343, 80);
    reindex();
    // This land gets no firm, hence it has no outdoor floor for a tool to work on.
    Land& bare = land_test::make_land(2, 2, "1 1\r\n1 1");
    editor.select_place(bare.place);
    open();
    menu().set_item_category(1);
    // Rows count from 0 and items from 1. OAK costs more than TREE, so it is in row 1 and is item
    // 2.
    menu().choose_item_row(1);
    EXPECT_EQ(menu().chosen_item, 2);
    EXPECT_EQ(editor.tool, LandEdit::tool_none) << "no outdoor floor, no tool";
    EXPECT_TRUE(menu().item_list->button(1)->state_bit());

    // The land changes without reopening the menu, so the outdoor floor must be looked up when an
    // item is chosen, not when the menu opens.
    const Floor& f = land_with_floor();
    menu().choose_item_row(0);
    EXPECT_EQ(menu().chosen_item, 1);
    ASSERT_EQ(editor.tool, LandEdit::tool_place_item);
    auto* c = dynamic_cast<CObjectItem*>(editor.cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->height, 96.0f);
    EXPECT_EQ(c->floor, f.number);
    EXPECT_EQ(c->layout, 0);
    EXPECT_EQ(c->area, 0);
    // The mark moves with the choice: the button marked by the earlier choice must be cleared as
    // the new one is set.
    EXPECT_FALSE(menu().item_list->button(1)->state_bit());
    EXPECT_TRUE(menu().item_list->button(0)->state_bit());

    // Out of range clears the choice's look and starts nothing new.
    menu().choose_item_row(7);
    EXPECT_FALSE(menu().item_list->button(0)->state_bit());
    // A new category drops the item and the tool.
    menu().set_item_category(3);
    EXPECT_EQ(menu().chosen_item, 0);
    EXPECT_EQ(editor.tool, LandEdit::tool_none);
}

TEST_F(LandItemTest, PathButtonsShowCostsAndStartTheTileTools)
{
    land_with_floor();
    open();
    menu().set_path_menu_open(1);
    frames.frame();
    ASSERT_TRUE(shown("LandPathMenu"));
    const uint32_t* b = menu().path_button_controls;
    // The three kinds of path share one price, and the delete button hides the costs. It comes
    // last so that the group has to vanish while the pointer goes from one button to the next.
    const struct
    {
        int button;
        bool costs;
    } hovers[] = {{0, true}, {1, true}, {2, true}, {3, false}};
    for (const auto& h : hovers) {
        point_at(b[h.button]);
        EXPECT_EQ(shown("LandPathMenuCostsGroup"), h.costs) << h.button;
        if (h.costs) {
            EXPECT_EQ(text_of(menu().path_cost_text), "Build 200");
            EXPECT_EQ(text_of(menu().path_maintenance_text), "Upkeep 40");
        }
    }
    frames.move(5, 5);
    frames.frame();
    EXPECT_FALSE(shown("LandPathMenuCostsGroup"));

    // The variant is the button's index plus 1, while the kind is 2 for path tiles of either sort
    // clicked here.
    click(b[1]);
    EXPECT_EQ(menu().path_kind, 2);
    EXPECT_EQ(menu().path_variant, 2);
    ASSERT_EQ(editor.tool, LandEdit::tool_add_path_tiles);
    click(b[2]);
    EXPECT_EQ(menu().path_variant, 3);
    ASSERT_EQ(editor.tool, LandEdit::tool_add_path_tiles);
    // Fetched after the second click, because choosing another variant must reach the cursor
    // although the tool stays the same.
    auto* c = dynamic_cast<CObjectAddTile*>(editor.cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tile_kind, 2);
    EXPECT_EQ(c->tile_variant, 3);
    EXPECT_FLOAT_EQ(c->height, 96.0f);
    EXPECT_TRUE(marked(menu().path_selected[2]));
    EXPECT_FALSE(marked(menu().path_selected[1]));

    click(b[3]);
    EXPECT_EQ(menu().path_kind, LandModeMenu::path_kind_delete);
    // Deleting changes the kind alone; the last variant chosen stays as it was.
    EXPECT_EQ(menu().path_variant, 3);
    EXPECT_EQ(editor.tool, LandEdit::tool_delete_path_tiles);
    EXPECT_TRUE(marked(menu().path_selected[3]));
    EXPECT_FALSE(marked(menu().path_selected[2]));

    // Closing the menu drops the kind, the looks and the tool.
    menu().set_path_menu_open(0);
    EXPECT_EQ(menu().path_kind, 0);
    EXPECT_FALSE(marked(menu().path_selected[3]));
    EXPECT_EQ(editor.tool, LandEdit::tool_none);
    EXPECT_FALSE(shown("LandPathMenu"));
}

TEST_F(LandItemTest, PathButtonsWithoutAnOutdoorFloorStartNoTool)
{
    Land& bare = land_test::make_land(2, 2, "1 1\r\n1 1");
    editor.select_place(bare.place);
    open();
    menu().set_path_menu_open(1);
    frames.frame();
    click(menu().path_button_controls[0]);
    EXPECT_EQ(menu().path_variant, 1) << "the choice is kept";
    EXPECT_EQ(editor.tool, LandEdit::tool_none);
}

// Ground: style menu A, a style lays ground tiles of shape 1 and resets the
// menu. Pool: four shapes, a shape opens style menu B, a style lays pool
// tiles of that shape. Delete: tool 9 with its look; Escape drops it.
TEST_F(LandItemTest, PoolButtonsChooseTypeShapeAndStyle)
{
    land_with_floor();
    open();
    LandModeMenu& m = menu();
    m.set_pool_menu_open(1);
    frames.frame();
    ASSERT_TRUE(shown("LandPoolMenu"));
    const uint32_t* b = m.pool_buttons;

    // Ground is hovered first and pool second, so the texts have to change while the group stays
    // visible. Numbers of a thousand or more carry a separator.
    point_at(b[1]);
    EXPECT_TRUE(shown(m.pool_costs_group));
    EXPECT_EQ(text_of(m.pool_cost_text), "Build 400");
    EXPECT_EQ(text_of(m.pool_maintenance_text), "Upkeep 80");
    point_at(b[0]);
    EXPECT_EQ(text_of(m.pool_cost_text), "Build 1,000");
    EXPECT_EQ(text_of(m.pool_maintenance_text), "Upkeep 200");
    point_at(b[2]);
    EXPECT_FALSE(shown(m.pool_costs_group));

    click(b[1]);
    EXPECT_EQ(m.pool_type, 2);
    EXPECT_TRUE(shown(m.pool_style_menu_a));
    EXPECT_FALSE(shown(m.pool_shape_menu));
    // Style buttons count from 0 and variants from 1, so the second style gives variant 2.
    click(b[LandModeMenu::first_style_a_button + 1]);
    ASSERT_EQ(editor.tool, LandEdit::tool_add_pool_tiles);
    auto* c = dynamic_cast<CObjectAddTile*>(editor.cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tile_kind, 1);
    EXPECT_EQ(c->tile_variant, 2);
    // Once the tool has started, the menu forgets type and style and clears the marks, but the
    // tool keeps running with the values its cursor received.
    EXPECT_EQ(m.pool_type, 0);
    EXPECT_EQ(m.ground_style, 0);
    EXPECT_FALSE(shown(m.pool_style_menu_a));
    for (int i = 0; i < LandModeMenu::pool_button_count; ++i) {
        EXPECT_FALSE(marked(b[i])) << i;
        EXPECT_FALSE(marked(m.pool_selected[i])) << i;
    }

    click(b[0]);
    EXPECT_EQ(m.pool_type, 1);
    EXPECT_TRUE(shown(m.pool_shape_menu));
    // Four shapes are offered; button 7 is the one that must stay hidden.
    for (int i = LandModeMenu::first_shape_button; i < LandModeMenu::first_style_a_button; ++i)
        EXPECT_EQ(shown(b[i]), i != 7) << i;
    EXPECT_FALSE(shown(m.pool_style_menu_b));
    // The fourth shape is number 5, as shape 1 is taken by ground tiles. The same number reappears
    // as the cursor's tile kind below.
    click(b[LandModeMenu::first_shape_button + 3]); // loose curves
    EXPECT_EQ(m.pool_shape, 5);
    EXPECT_TRUE(shown(m.pool_style_menu_b));
    click(b[LandModeMenu::first_style_b_button + 2]);
    // The pointer must be fetched again: the earlier one belongs to the cursor of the ground tool,
    // which this tool has replaced.
    c = dynamic_cast<CObjectAddTile*>(editor.cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tile_kind, 5);
    EXPECT_EQ(c->tile_variant, 3);
    EXPECT_EQ(m.pool_type, 0);
    EXPECT_EQ(m.pool_style, 0);

    // Unlike a style, deleting has no further step, so its type and mark stay in place while the
    // tool runs.
    click(b[2]);
    EXPECT_EQ(m.pool_type, LandModeMenu::pool_type_delete);
    EXPECT_EQ(editor.tool, LandEdit::tool_delete_pool_tiles);
    EXPECT_TRUE(marked(b[2]));
    frames.key(1); // Escape
    frames.type_all();
    // Escape must clear both the menu's choice and the editor's tool; otherwise the button and the
    // running tool would disagree.
    EXPECT_EQ(m.pool_type, 0);
    EXPECT_EQ(editor.tool, LandEdit::tool_none);
}

} // namespace
