// The item browser on the build fixture's floor with a description of its
// own: which panel each class opens, a click that starts the floor editor
// placing the item and empties the browser, Space bringing the choice
// back, the light-set dummy taking only the lights away, Escape, the
// close button and the right click, a context that did not change, and
// the tutorial's anchors.
#include "LineListsTree.h"
#include "game/BuildFixture.h"

#include "build/CObjectAddTile.h"
#include "build/CObjectItem.h"
#include "build/CObjectItemSet.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/GameSys.h"
#include "en/services/Ui2dServices.h"
#include "en2d/DialogText.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "menu/i_itemlistex.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "support/DialogStore.h"
#include "tables/FirmDefTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t chairs = 1; // two types: the type panel
constexpr int32_t desks = 2;  // one type: list two
constexpr int32_t chair_type = 5, stool_type = 6, desk_type = 7;

// The fixture puts a small dialog description, class and firm tables and a few item definitions
// under one ItemBrowser. The tests then drive the browser through its own calls or through faked
// input. They read the outcome from the browser's fields, from which controls are active and from
// the floor editor's mode and cursor.
class ItemBrowserTest : public build_test::BuildFixture
{
public:
    std::optional<DialogStore> store;
    // class_rows and firm_types own the memory that class_table and firm_type_table point into, so
    // neither vector may grow once tables_for_the_browser has run.
    std::vector<ItemClassRow> class_rows;
    ItemClassRes class_table;
    std::vector<FirmTypeRow> firm_types;
    FirmTypeRes firm_type_table;
    ItemListEx browser;
    // A deque does not move its strings when it grows at the end, so the c_str() pointers handed
    // to the store stay valid as long as the fixture lives. In a vector, a short string's
    // characters would move with it.
    std::deque<std::string> names; // of the "_Selected" looks
    // Item definition numbers as standing_def returns them. They count from 1, so the row of
    // definition d is tables.defs[d - 1].
    int32_t chair = 0, cheap_chair = 0, desk = 0, lamp = 0, dummy = 0;

    void SetUp() override
    {
        // The base fixture goes first because the floor, the tables and the editor used below are
        // its own. The browser is created last, when its dialog description and its tables are in
        // place.
        BuildFixture::SetUp();
        store.emplace(2);
        describe();
        tables_for_the_browser();
        // The highlighted floor is the place being furnished. With neither it nor a selected
        // layout, the browser hides itself on its next sync_context().
        edit().highlighted_floor = floor->number;
        ASSERT_TRUE(browser.create(0));
    }
    void TearDown() override
    {
        // Teardown runs backwards: the browser lets go of its controls before the store behind
        // them is destroyed, and the base fixture comes last.
        browser.release();
        store.reset();
        // The rows are lent: the tables must not free them.
        item_res.item_class = nullptr;
        firm_res.firm_type = nullptr;
        class_table.records = firm_type_table.records = nullptr;
        class_table.count = firm_type_table.count = 0;
        BuildFixture::TearDown();
    }

    void describe()
    {
        // build() returns the name of the line list manager. Every panel that holds a list names
        // it as a child, so one description serves all of them.
        menu_test::LineListsTree tree(*store, "ItemListEx");
        const char* manager = tree.build();
        auto group = [&](const char* name, std::initializer_list<const char*> children) {
            store->add(2, name, 0, 0, 300, 300, menu_test::mouse_flags, children);
        };
        group("ItemListEx", {"ItemListExItemClassList", "ItemListExCloseButton"});
        store->add(1, "ItemListExCloseButton", 270, 4, 20, 20, menu_test::mouse_flags);
        group("ItemListExItemClassList",
              {manager, "ItemListExItemTypeList", "ItemListExItemListTwo",
               "ItemListExItemListLightSet", "ItemPoolMenu"});
        describe_pool_menu();
        group("ItemListExItemTypeList", {manager, "ItemListExItemListOne"});
        for (const char* panel :
             {"ItemListExItemListOne", "ItemListExItemListTwo", "ItemListExItemListLightSet"})
            group(panel, {"ItemListExItemMenu", manager});
        // One item menu is described here, while three panels name it as a child. The browser
        // reaches the menu of list one as menu_a.
        group("ItemListExItemMenu", {"ItemListExItemMenuModelShow", "ItemListExItemMenuUnitCost",
                                     "ItemListExItemMenuAllRoomCost", "ItemListExItemMenuSize",
                                     "ItemListExItemMenuMaintenanceCost"});
        store->add(1, "ItemListExItemMenuModelShow", 10, 10, 110, 110, menu_test::mouse_flags);
        for (const char* t : {"ItemListExItemMenuUnitCost", "ItemListExItemMenuAllRoomCost",
                              "ItemListExItemMenuSize", "ItemListExItemMenuMaintenanceCost"})
            store->add(3, t, 0, 130, 200, 20, menu_test::mouse_flags);
        // These are the formats behind the texts checked later. A cost of 150 put into "$%1d"
        // reads "$150", and 1800 reads "$1,800" because thousands are grouped. The length passed
        // leaves out the closing zero.
        for (auto [key, value] : {std::pair{"Cost", "$%1d"}, {"Size", "%1f x %2f"}})
            dialog_res_sets.texts.collection.add("ItemListEx", key, value,
                                                 static_cast<int32_t>(std::strlen(value)));
    }
    void describe_pool_menu()
    {
        // Adds a button whose one child is its selected look: "ItemPoolMenuPoolStyleButton1" gets
        // the child "ItemPoolMenuPoolStyleButton1_Selected". emplace_back returns the new string,
        // which names.back() then finds again for the child's own entry.
        auto button = [&](const char* name) {
            store->add(2, name, 0, 0, 30, 30, menu_test::mouse_flags,
                       {names.emplace_back(std::string(name) + "_Selected").c_str()});
            store->add(1, names.back().c_str(), 0, 0, 30, 30, menu_test::mouse_flags);
        };
        const char* types[] = {"ItemPoolMenuPoolTypePoolButton", "ItemPoolMenuPoolTypeGroundButton",
                               "ItemPoolMenuPoolTypeDeleteButton"};
        const char* shapes[] = {
            "ItemPoolMenuPoolShapeStraightEdgesButton", "ItemPoolMenuPoolShapeDiagonalsButton",
            "ItemPoolMenuPoolShapeTigitCurvesButton", "ItemPoolMenuPoolShapeLooseCurvesButton",
            "ItemPoolMenuPoolShapeGroundButton"};
        const char* styles[] = {"ItemPoolMenuPoolStyleButton1", "ItemPoolMenuPoolStyleButton2",
                                "ItemPoolMenuPoolStyleButton3"};
        for (const char* b : types)
            button(b);
        for (const char* b : shapes)
            button(b);
        for (const char* b : styles)
            button(b);
        // ItemPoolStyleMenu is described once but named under both the pool menu and the shape
        // menu. The browser keeps the two as pool_style_menu_a and pool_style_menu_b and shows
        // them independently.
        store->add(2, "ItemPoolMenu", 0, 0, 300, 300, menu_test::mouse_flags,
                   {types[0], types[1], types[2], "ItemPoolStyleMenu", "ItemPoolShapeMenu",
                    "ItemPoolMenuCostsGroup"});
        store->add(2, "ItemPoolShapeMenu", 0, 0, 300, 300, menu_test::mouse_flags,
                   {shapes[0], shapes[1], shapes[2], shapes[3], shapes[4], "ItemPoolStyleMenu"});
        store->add(2, "ItemPoolStyleMenu", 0, 0, 300, 300, menu_test::mouse_flags,
                   {styles[0], styles[1], styles[2]});
        store->add(2, "ItemPoolMenuCostsGroup", 0, 0, 300, 300, menu_test::mouse_flags,
                   {"ItemPoolMenuBuildingCostMessageText",
                    "ItemPoolMenuMonthlyMaintenanceCostMessageText"});
        store->add(3, "ItemPoolMenuBuildingCostMessageText", 0, 0, 100, 20, menu_test::mouse_flags);
        store->add(3, "ItemPoolMenuMonthlyMaintenanceCostMessageText", 0, 30, 100, 20,
                   menu_test::mouse_flags);
        for (auto [key, value] :
             {std::pair{"BuildingCost", "build $%1d"}, {"MonthlyMaintenanceCost", "month $%1d"}})
            dialog_res_sets.texts.collection.add("ItemListEx", key, value,
                                                 static_cast<int32_t>(std::strlen(value)));
    }
    void tables_for_the_browser()
    {
        // Row c - 1 holds class c, so 112 rows are what it takes for class 112 to exist. The names
        // CLASS1 to CLASS112 come back in the picture keys.
        class_rows.assign(112, ItemClassRow{});
        for (size_t c = 0; c < class_rows.size(); ++c) {
            class_rows[c].head.number = static_cast<uint16_t>(c + 1);
            std::snprintf(class_rows[c].head.name, sizeof class_rows[c].head.name, "CLASS%zu",
                          c + 1);
        }
        // These bits make the chairs and the desks appear in the class list, and clearing them
        // takes a class off at the next fill. Class 112 keeps 0 here and is listed all the same.
        for (int32_t c : {chairs, desks, 66})
            class_rows[static_cast<size_t>(c - 1)].summary_a = 0x02 | 0x04 | 0x08 | 0x10;
        // The table sees the rows as raw bytes and does not own them, which is why TearDown takes
        // the pointers away again.
        class_table.records = reinterpret_cast<uint8_t*>(class_rows.data());
        class_table.count = static_cast<int32_t>(class_rows.size());
        item_res.item_class = &class_table;
        firm_types.assign(1, FirmTypeRow{});
        firm_types[0].style_flags = 0x2;
        firm_type_table.records = reinterpret_cast<uint8_t*>(firm_types.data());
        firm_type_table.count = 1;
        firm_res.firm_type = &firm_type_table;

        // The 150 chair is defined before the 20 one. List one shows the cheap chair first, so its
        // order cannot come from the order of definition.
        chair = standing_def(chair_type, 32.0f, 32.0f, 150);
        cheap_chair = standing_def(chair_type, 32.0f, 32.0f, 20);
        standing_def(stool_type, 32.0f, 32.0f, 10);
        desk = standing_def(desk_type, 32.0f, 32.0f, 300);
        lamp = standing_def(item_browser::type_light_set, 32.0f, 32.0f, 40);
        // The dummy has type 3 and class 3 and not the light class, yet the light-set panel lists
        // it beside the lamp.
        dummy = standing_def(3, 32.0f, 32.0f, 0);
        std::snprintf(tables.defs[static_cast<size_t>(dummy - 1)].head.name, 33, "LightSetDummy");
        // Two types share the chairs' class and the desks' class has a single one. That difference
        // decides whether choosing the class opens the type panel or goes straight to list two.
        for (auto [t, c] : {std::pair{chair_type, chairs},
                            {stool_type, chairs},
                            {desk_type, desks},
                            {int32_t(item_browser::type_light_set), item_browser::class_light},
                            {3, 3}}) {
            ItemTypeRow& r = tables.types[static_cast<size_t>(t - 1)];
            r.class_id = static_cast<int16_t>(c);
            r.summary = 0x01 | 0x02 | 0x04 | 0x08;
            r.number = 1;
        }
        // Copies the class of its type into every definition, so it must follow the loop that sets
        // the types' classes. The first chair has type_id 5 and takes class 1 from
        // tables.types[4]. A type_id of 0 would index before the first row.
        for (int32_t d = 1; d <= item_res.count; ++d)
            tables.defs[static_cast<size_t>(d - 1)].class_id =
                tables
                    .types[static_cast<size_t>(tables.defs[static_cast<size_t>(d - 1)].type_id - 1)]
                    .class_id;
    }
    static bool shown(uint32_t control)
    {
        // A handle without an object counts as not shown, so tests can ask about a panel that may
        // not exist.
        const DialogObject* o = Menu::object_of(control);
        return o && o->is_active();
    }
    // Which of the type, list-one, list-two and light-set panels show.
    std::vector<bool> panels() const
    {
        return {shown(browser.type_panel), shown(browser.list_one_panel),
                shown(browser.list_two_panel), shown(browser.light_panel)};
    }
    static std::vector<int32_t> entries(const ItemListExLineLists& m)
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < m.count(); ++i)
            out.push_back(m.entry(i));
        return out;
    }
    // The code stays in the shared input until something clears it, so a test that leaves a key
    // behind has to reset it with key(0).
    static void key(int32_t code) { input.ev_char = code; }
};

TEST_F(ItemBrowserTest, EachClassOpensItsOwnPanel)
{
    browser.show();
    EXPECT_TRUE(shown(browser.class_panel));
    EXPECT_EQ(entries(*browser.class_lists), (std::vector<int32_t>{chairs, desks, 112}));
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, false, false}));

    // Choosing a class replaces what the class before it had opened: the chairs' type panel and
    // list one are gone once the desks are chosen.
    browser.choose_class(chairs);
    EXPECT_EQ(panels(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(entries(*browser.type_lists), (std::vector<int32_t>{chair_type, stool_type}));
    browser.choose_type(chair_type);
    EXPECT_EQ(panels(), (std::vector<bool>{true, true, false, false}));
    // The chair for 20 stands before the one for 150.
    EXPECT_EQ(entries(*browser.list_one), (std::vector<int32_t>{cheap_chair, chair}));

    browser.choose_class(desks);
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(entries(*browser.list_two), (std::vector<int32_t>{desk}));

    browser.choose_class(item_browser::class_light);
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(entries(*browser.light_lists), (std::vector<int32_t>{dummy, lamp}));

    EXPECT_FALSE(shown(browser.pool_menu));

    // The pool class has no item list, so all four panels close. Choosing the chairs afterwards
    // must close the pool menu in turn.
    browser.choose_class(item_browser::class_pool);
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(shown(browser.pool_menu)) << "the pool class has the pool menu alone";
    browser.choose_class(chairs);
    EXPECT_FALSE(shown(browser.pool_menu));
}

TEST_F(ItemBrowserTest, AnItemClickStartsPlacingItAndSpaceBringsTheChoiceBack)
{
    browser.show();
    // on_click takes a position in the list and not a class or type number, so index_of turns the
    // value into its position first.
    browser.class_lists->on_click(browser.class_lists->index_of(chairs));
    browser.type_lists->on_click(browser.type_lists->index_of(chair_type));
    ASSERT_EQ(browser.chosen_type, chair_type);
    browser.list_one->on_click(browser.list_one->index_of(chair));

    FloorEdit& e = edit();
    // The click goes through to the floor editor. It is now in placing mode, and its cursor
    // carries a ghost of the clicked definition at the floor's own number and height.
    EXPECT_EQ(e.mode, FloorEdit::mode_place_item);
    auto* c = dynamic_cast<CObjectItem*>(e.cursor);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->ghost_item(), nullptr);
    EXPECT_EQ(c->ghost_item()->def_number, chair);
    EXPECT_EQ(c->floor, floor->number);
    EXPECT_FLOAT_EQ(c->height, floor->position.z);
    // The browser starts empty again.
    EXPECT_EQ(browser.chosen_class, 0);
    EXPECT_EQ(browser.chosen_type, 0);
    EXPECT_EQ(browser.one_item, 0);
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, false, false}));

    // Space restores the class and the type, and with them the two panels, although the click had
    // set both back to 0. The key code is left in the input, unlike Escape, which the browser
    // consumes.
    key(32);
    browser.process();
    EXPECT_EQ(browser.chosen_class, chairs);
    EXPECT_EQ(browser.chosen_type, chair_type);
    EXPECT_EQ(input.ev_char, 32) << "Space stays for the others";
    EXPECT_EQ(panels(), (std::vector<bool>{true, true, false, false}));
    key(0);
}

// The cursor takes the numbers of the place being furnished: a room of a
// layout gives the layout (and, to a set, the room); a layout area gives the
// area and the room.
TEST_F(ItemBrowserTest, ThePlacementCarriesTheLayoutOrTheAreaItStandsIn)
{
    Layout& suites = layout(guest, 4, 4);
    LayoutArea& corner = area_in(suites, 15, 0, 0, 1, 1);
    Room& r = room(suites, 2, 2);
    // A layout area has a number of its own, and a room holds a matching RoomArea with another.
    // The editor's selection needs both further down.
    const RoomArea* ra = r.find_area(corner.number);
    ASSERT_NE(ra, nullptr);
    // Lends item set 1 with two members, both chairs here. start_placing(0, 1) below asks for it.
    lend_pair_set(chair);
    FloorEdit& e = edit();
    e.selected_layout = suites.number;
    e.selected_room = r.number;

    browser.show();
    // start_placing takes an item definition and an item set, of which one is 0. An item leads to
    // mode_place_item and a CObjectItem cursor, a set to mode_place_item_set and a CObjectItemSet.
    browser.start_placing(chair, 0);
    ASSERT_EQ(e.mode, FloorEdit::mode_place_item);
    auto* c = dynamic_cast<CObjectItem*>(e.cursor);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->ghost_item(), nullptr);
    EXPECT_EQ(c->floor, floor->number);
    EXPECT_EQ(c->layout, suites.number);
    EXPECT_EQ(c->area, 0);
    EXPECT_EQ(c->ghost_item()->room, 0) << "an item of a layout is no room's yet";

    // Ends the first placement before the next begins. The old cursor pointer is not used after
    // this; it is read from the editor again after each start.
    e.set_mode(0);
    browser.start_placing(0, 1);
    ASSERT_EQ(e.mode, FloorEdit::mode_place_item_set);
    auto* sc = dynamic_cast<CObjectItemSet*>(e.cursor);
    ASSERT_NE(sc, nullptr);
    EXPECT_EQ(sc->layout, suites.number);
    ItemSet* ghost = sc->ghost_set();
    ASSERT_NE(ghost, nullptr);
    // Counting the members found keeps the loop from passing without having checked anything,
    // since numbers without an item are skipped.
    int32_t members = 0;
    for (int32_t n : ghost->items)
        if (const Item* m = item_array.get(n)) {
            EXPECT_EQ(m->room, r.number) << "a set takes the room";
            ++members;
        }
    EXPECT_EQ(members, 2);

    e.set_mode(0);
    // With an area selected, the single item takes the area's number and the room as well, where
    // the layout alone had left both at 0.
    e.selected_layout_area = corner.number;
    e.selected_room_area = ra->number;
    browser.start_placing(chair, 0);
    ASSERT_EQ(e.mode, FloorEdit::mode_place_item);
    c = dynamic_cast<CObjectItem*>(e.cursor);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->ghost_item(), nullptr);
    EXPECT_EQ(c->area, corner.number);
    EXPECT_EQ(c->ghost_item()->room, r.number);
    EXPECT_EQ(c->floor, floor->number);
    e.set_mode(0);
}

TEST_F(ItemBrowserTest, ARefusedPlacementLeavesTheEditorAsItWas)
{
    browser.show();
    browser.choose_class(desks);
    world_view.focus_floor = 0; // no current floor takes mode 1
    browser.list_two->on_click(browser.list_two->index_of(desk));
    // The editor stays in mode 0, but the browser has emptied itself as it does after a placement
    // that succeeds. The choice is not kept for another try.
    EXPECT_EQ(edit().mode, 0);
    EXPECT_EQ(browser.chosen_class, 0);
}

TEST_F(ItemBrowserTest, TheDummyTakesOnlyThePlacesLightsAway)
{
    Item& light = put(lamp, 1, 1, 1, 1);
    Item& seat = put(chair, 3, 3, 3, 3);
    // The numbers are copied first because the click may delete the items, and the references
    // would then dangle. Whether an item is still there is asked by number.
    const int32_t light_n = light.number, seat_n = seat.number;
    browser.show();
    browser.choose_class(item_browser::class_light);
    browser.light_lists->on_click(browser.light_lists->index_of(dummy));
    EXPECT_EQ(item_array.get(light_n), nullptr);
    EXPECT_NE(item_array.get(seat_n), nullptr);
    EXPECT_EQ(edit().mode, 0);
    EXPECT_EQ(browser.chosen_class, 0);
}

TEST_F(ItemBrowserTest, ALightSetReplacesThePlacesLightsAndKeepsTheRest)
{
    // A hand-placed lamp goes before the set lays its own; a chair stays.
    const int32_t old_n = put(lamp, 1, 1, 1, 1).number;
    const int32_t seat_n = put(chair, 3, 3, 3, 3).number;
    browser.show();
    browser.choose_class(item_browser::class_light);
    // The lamp is a definition of the light-set type, so its click acts on the place at once. No
    // cursor is started, and the editor remains in mode 0.
    browser.light_lists->on_click(browser.light_lists->index_of(lamp));
    EXPECT_EQ(item_array.get(old_n), nullptr);
    EXPECT_NE(item_array.get(seat_n), nullptr);
    EXPECT_EQ(browser.chosen_class, 0) << "the browser resets";
    EXPECT_EQ(edit().mode, 0);
}

TEST_F(ItemBrowserTest, EscapeIsConsumedAndTheRightClickHidesOnlyWithoutAMode)
{
    browser.show();
    browser.choose_class(chairs);
    // The browser sets the key back to 0 when it takes Escape, so whatever reads the input later
    // in the frame does not act on it too.
    key(27);
    browser.process();
    EXPECT_EQ(input.ev_char, 0);
    EXPECT_FALSE(browser.is_visible());

    browser.show();
    // While the editor has a mode, the right click does not hide the browser. The click stays set
    // over both process() calls, so the change of mode alone makes the second one hide it.
    edit().set_mode(FloorEdit::mode_place_item);
    right_click();
    browser.process();
    EXPECT_TRUE(browser.is_visible());
    edit().set_mode(0);
    browser.process();
    EXPECT_FALSE(browser.is_visible());
    no_click();
}

TEST_F(ItemBrowserTest, TheCloseButtonHidesTheBrowserAsEscapeDoes)
{
    browser.show();
    browser.choose_class(chairs);
    browser.set_one_hover_item(chair);
    DialogObject* close = Menu::object_of(browser.close_button);
    ASSERT_NE(close, nullptr);
    // A released left button on the control is what the browser reads as a click. The bit is
    // cleared after the one frame, so that the later process() without a click finds none.
    close->buttons[0] = DialogObject::bits_released;
    browser.process();
    close->buttons[0] = 0;
    EXPECT_FALSE(browser.is_visible());
    EXPECT_EQ(browser.one_hover_item, 0) << "the list choices go as with Escape";
    // Without a click it stays.
    browser.show();
    browser.process();
    EXPECT_TRUE(browser.is_visible());
}

TEST_F(ItemBrowserTest, OnlyAChangedPlaceRefillsAndTheAnchorsAnswerWhileShown)
{
    browser.show();
    // Nothing about the place has changed since show(), so the call reports false and leaves the
    // lists alone.
    EXPECT_FALSE(browser.sync_context());
    int32_t rect[4] = {};
    EXPECT_TRUE(browser.panel_visible(ItemListEx::panel_class));
    EXPECT_TRUE(browser.class_entry_rect(chairs, rect));
    // Class 66 has its row and its bits but is not in the list, so there is no rectangle to give.
    EXPECT_FALSE(browser.class_entry_rect(66, rect));
    // The class panel's list answers as the others do: a page points at it.
    EXPECT_TRUE(browser.list_rect(ItemListEx::panel_class, rect));
    // The type panel is still closed here. The same call succeeds once a class with several types
    // has opened it.
    EXPECT_FALSE(browser.list_rect(ItemListEx::panel_type, rect));
    browser.choose_class(chairs);
    EXPECT_TRUE(browser.list_rect(ItemListEx::panel_type, rect));
    EXPECT_TRUE(browser.type_entry_rect(stool_type, rect));

    // Another floor code: the classes are filled again.
    edit().highlighted_floor = 0;
    edit().selected_layout = 0;
    // The return value is false here as well, as it is for an unchanged place, so the caller has
    // to look at is_visible() to tell the two apart.
    EXPECT_FALSE(browser.sync_context());
    EXPECT_FALSE(browser.is_visible()) << "no place at all hides the browser";

    browser.hide();
    EXPECT_FALSE(browser.panel_visible(ItemListEx::panel_class));
    EXPECT_FALSE(browser.panel_visible(ItemListEx::panel_type));
}

TEST_F(ItemBrowserTest, AnUnchangedPlaceKeepsItsClassesUntilThePlaceChanges)
{
    browser.show();
    ASSERT_EQ(entries(*browser.class_lists), (std::vector<int32_t>{chairs, desks, 112}));
    // The desks' class is no longer offered, but nothing about the place
    // changed: the frame leaves the lists as they were.
    class_rows[desks - 1].summary_a = 0;
    browser.update();
    EXPECT_EQ(entries(*browser.class_lists), (std::vector<int32_t>{chairs, desks, 112}));
    // The lobby instead of an upper floor is another place code.
    floor->level = 1;
    ASSERT_EQ(edit().selected_item_class(), -3);
    browser.update();
    EXPECT_EQ(entries(*browser.class_lists), (std::vector<int32_t>{chairs, 112}));
}

TEST_F(ItemBrowserTest, AFillKeepsTheChoiceItStillListsAndDropsOneItDoesNot)
{
    browser.show();
    browser.choose_class(chairs);
    browser.choose_type(chair_type);
    ItemListExItemLineListsOne& one = *browser.list_one;
    browser.set_one_item(chair);
    // Filling twice shows that a refill does not wear the choice away. The cheap chair stands at 0
    // and the chair at 1, so the selection stays at 1 both times.
    for (int pass = 0; pass < 2; ++pass) {
        one.fill();
        EXPECT_EQ(one.current, 0) << pass;
        EXPECT_EQ(one.selected, one.index_of(chair)) << pass;
        EXPECT_EQ(browser.one_item, chair) << pass;
    }
    // A choice of another type is not listed: the list clears it.
    browser.set_one_item(desk);
    one.fill();
    EXPECT_EQ(one.selected, -1);
    EXPECT_EQ(browser.one_item, 0);
    EXPECT_EQ(browser.one_set, 0);
}

TEST_F(ItemBrowserTest, ATypeWithAnItemSetListsOnlyItsSets)
{
    lend_pair_set(chair);
    // The set must belong to the chosen type before choose_type fills the list. One set is enough
    // to push out both chairs, and the list's single entry is then the set's number, 1.
    set_rows[0].type_id = chair_type;
    set_rows[0].class_id = chairs;
    browser.show();
    browser.choose_class(chairs);
    browser.choose_type(chair_type);
    ItemListExItemLineListsOne& one = *browser.list_one;
    EXPECT_EQ(one.mode, ItemListExItemLineLists::mode_sets);
    EXPECT_EQ(entries(one), (std::vector<int32_t>{1}));
    char key[line_lists::text_size];
    // In this mode an entry is a set number, so the key is made from the set's name, PAIR, and not
    // from an item's.
    one.picture_key(1, key, sizeof key);
    EXPECT_STREQ(key, "ItemSet_PAIR");
    // Its click places the set.
    one.on_click(0);
    EXPECT_EQ(edit().mode, FloorEdit::mode_place_item_set);
    edit().set_mode(0);
}

TEST_F(ItemBrowserTest, ClassPicturesTakeTheFirmsStyleAndFallBackToThePlainKey)
{
    // The picture keys use the name up to its first dot, so WRITINGDESK.LONG gives WRITINGDESK.
    // Index 56 is type 57, which the class 15 case below falls back on.
    std::snprintf(tables.types[desk_type - 1].head.name, 33, "WRITINGDESK.LONG");
    std::snprintf(tables.types[56].head.name, 33, "POOLSIDE.DECK");
    ItemListExClassLineLists& classes = *browser.class_lists;
    char key[line_lists::text_size], fallback[line_lists::text_size];
    browser.show();
    // The chairs have two types and are pictured by their class, while the desks have one type and
    // borrow its picture. The first key carries the style suffix, and the fallback is the same key
    // without it.
    const struct
    {
        int32_t value;
        const char* key;
        const char* fallback;
    } cases[] = {{chairs, "ItemClass_CLASS1_Mod", "ItemClass_CLASS1"},
                 {desks, "ItemType_WRITINGDESK_Mod", "ItemType_WRITINGDESK"}};
    for (const auto& c : cases) {
        classes.picture_key(c.value, key, sizeof key);
        classes.fallback_key(c.value, fallback, sizeof fallback);
        EXPECT_STREQ(key, c.key);
        EXPECT_STREQ(fallback, c.fallback);
    }
    // Class 15 at place code 30 without a single type: type 57's stem.
    browser.place_code = 30;
    classes.picture_key(15, key, sizeof key);
    classes.fallback_key(15, fallback, sizeof fallback);
    EXPECT_STREQ(key, "ItemType_POOLSIDE");
    EXPECT_STREQ(fallback, "ItemType_POOLSIDE");
    // Only the place code changes here: away from 30, class 15 is pictured by its own class name
    // again.
    browser.place_code = -2;
    classes.picture_key(15, key, sizeof key);
    EXPECT_STREQ(key, "ItemClass_CLASS15_Mod");

    // On the buttons: the chairs' plain picture, the desks' styled one, and
    // the light class's name in words.
    for (const char* name : {"ItemClass_CLASS1_T", "ItemType_WRITINGDESK_Mod_T"})
        dialog_res_sets.bitmaps.add_entry(name, "n.tga", 0, 0, 4, 4);
    // The light class has one type here: the button names that type.
    std::snprintf(tables.types[item_browser::type_light_set - 1].display_name, 33, "Lights");
    // show() built the lines before these bitmaps and the display name existed, so the list is
    // emptied and filled again to pick them up.
    classes.reset();
    classes.fill();
    auto* fixed = static_cast<ItemListExFixedLineList*>(classes.current_list());
    ASSERT_NE(fixed, nullptr);
    ItemListExLine* line = fixed->lines[0].get();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->values[0], chairs);
    ASSERT_EQ(line->values[2], item_browser::class_light);
    const char* images[4] = {};
    // A button shows either its picture or its caption, so both are checked for each column.
    for (int col : {0, 1}) {
        DialogObject* pic = Menu::object_of(line->pictures[col]);
        ASSERT_NE(pic, nullptr);
        EXPECT_TRUE(pic->is_shown()) << col;
        EXPECT_FALSE(shown(line->captions[col])) << col;
        pic->get_state_images(0, images);
        EXPECT_STREQ(images[0], col == 0 ? "ItemClass_CLASS1_T" : "ItemType_WRITINGDESK_Mod_T");
    }
    EXPECT_FALSE(shown(line->pictures[2]));
    EXPECT_TRUE(shown(line->captions[2]));
    DialogText* t = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(line->captions[2], t));
    EXPECT_STREQ(t->get_text(), "Lights");
}

// The item menu of list one while an entry is pointed at.
class ItemBrowserPreviewTest : public ItemBrowserTest
{
public:
    // menu_a is the item menu inside list one's panel, the one that one_menu shows and hides.
    ItemListExItemMenu& menu() { return *browser.menu_a; }
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        // A handle without a text gives "?", so a missing control fails the comparison instead of
        // dereferencing null.
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    ItemDef& row(int32_t d) { return tables.defs[static_cast<size_t>(d - 1)]; }
};

TEST_F(ItemBrowserPreviewTest, TheDistanceFollowsTheItemsSizeUnlessItNamesAZoom)
{
    const struct
    {
        float height_cells;
        float zoom;
        // Distance grows more slowly than size: 8 cells are a height of 256 and give 540, while 1
        // cell gives 135, a quarter for an eighth of the height. The last case has the same 8
        // cells, but its zoom of 321.5 replaces the computed distance.
        float distance;
    } cases[] = {
        {8.0f, 0.0f, 540.0f}, {1.0f, 0.0f, 135.0f}, {3.0f, 0.0f, 270.0f}, {8.0f, 321.5f, 321.5f}};
    for (const auto& c : cases) {
        row(chair).box[5] = c.height_cells * 32.0f;
        row(chair).camera_zoom = c.zoom;
        EXPECT_FLOAT_EQ(ItemListExItemMenu::item_distance(chair), c.distance)
            << c.height_cells << " " << c.zoom;
    }
    // Item number 0 has no row to read, so the distance is 0.
    EXPECT_EQ(ItemListExItemMenu::item_distance(0), 0.0f);
}

TEST_F(ItemBrowserPreviewTest, APointedItemShowsItsTurningPreviewAndCosts)
{
    // The definition is changed before the item is pointed at, because set_one_hover_item builds
    // the preview and reads the costs at that moment.
    row(chair).box[5] = 64.0f;
    row(chair).maintenance = 7;
    tables.types[chair_type - 1].placement = 'C';
    browser.show();
    browser.choose_class(chairs);
    browser.choose_type(chair_type);
    EXPECT_FALSE(shown(browser.one_menu)) << "nothing pointed at";
    browser.set_one_hover_item(chair);
    ASSERT_TRUE(shown(browser.one_menu));
    ASSERT_NE(menu().item_preview, nullptr);
    EXPECT_EQ(menu().item_preview->first_type, chair);
    CameraView v{};
    ASSERT_TRUE(menu().item_preview->get_camera_state(v));
    // Hung from the ceiling: looked at from below, around its middle.
    EXPECT_FLOAT_EQ(v.focus.z, -32.0f);
    EXPECT_FLOAT_EQ(v.pitch, -0.5235988f);
    EXPECT_EQ(menu().cost, 150);
    EXPECT_EQ(menu().maintenance, 7);
    EXPECT_EQ(text_of(menu().unit_cost_text), "$150");
    EXPECT_EQ(text_of(menu().maintenance_text), "$7");
    // A frame turns it by the frame's share of 15 degrees a second.
    const float heading = v.heading;
    // The frame time is shared by the whole game, so it is put back straight after the one update.
    const auto saved_ms = game_sys.frame_real_time;
    game_sys.frame_real_time = 1000;
    browser.update();
    game_sys.frame_real_time = saved_ms;
    menu().item_preview->get_camera_state(v);
    // A frame of 1000 ms is a full second, so the heading moves by 15 degrees, which is 0.2617994
    // radians.
    EXPECT_NEAR(v.heading - heading, 0.2617994f, 1e-5f);

    browser.set_one_hover_item(0);
    EXPECT_FALSE(shown(browser.one_menu));
    EXPECT_EQ(menu().item_preview, nullptr);
}

TEST_F(ItemBrowserPreviewTest, ASetSumsItsMembersAndReplacesTheItemsPreview)
{
    row(chair).cost = 100;
    row(desk).cost = 250;
    row(chair).maintenance = 5;
    row(desk).maintenance = 7;
    lend_pair_set(chair);
    // The lent pair holds the same item twice. Making the second member a desk gives different
    // addends: 100 + 250 = 350 for the cost and 5 + 7 = 12 for the maintenance.
    set_rows[0].members[1].def = desk;
    set_rows[0].type_id = chair_type;
    set_rows[0].class_id = chairs;
    browser.show();
    browser.choose_class(chairs);
    browser.choose_type(chair_type);
    browser.set_one_hover_item(chair);
    ASSERT_NE(menu().item_preview, nullptr);
    // Pointing at a set drops the item's preview first, so at most one of the two previews is
    // alive in the menu.
    browser.set_one_hover_set(1);
    EXPECT_EQ(menu().item_preview, nullptr);
    ASSERT_NE(menu().set_preview, nullptr);
    EXPECT_EQ(menu().set_preview->item_set, 1);
    EXPECT_EQ(menu().cost, 350);
    EXPECT_EQ(menu().maintenance, 12);
    // Outside a layout one room pays.
    EXPECT_EQ(menu().all_room_cost, 350);
    EXPECT_EQ(text_of(menu().all_room_cost_text), "$350");
}

TEST_F(ItemBrowserPreviewTest, ALayoutPaysForEachOfItsRoomsAndItsAreasToo)
{
    row(chair).cost = 150;
    Layout& suites = layout(guest, 2, 2);
    LayoutArea& corner = area_in(suites, 15, 0, 0, 0, 0);
    Room* first = nullptr;
    // Lays twelve rooms in two rows of six, two cells apart to match the layout's size of 2 by 2.
    // Room 7, for example, goes to 1 + (7 % 6) * 2 = 3 and 1 + (7 / 6) * 2 = 3.
    for (int32_t i = 0; i < 12; ++i) {
        Room& r = room(suites, 1 + (i % 6) * 2, 1 + (i / 6) * 2);
        first = first ? first : &r;
    }
    ASSERT_EQ(suites.room_count(), 12);
    const struct
    {
        bool area;
        int32_t all_room_cost;
    } places[] = {{false, 1800}, {true, 1800}};
    for (const auto& p : places) {
        edit().selected_layout = suites.number;
        edit().selected_room = first->number;
        if (p.area) {
            const RoomArea* ra = first->find_area(corner.number);
            ASSERT_NE(ra, nullptr);
            edit().selected_layout_area = corner.number;
            edit().selected_room_area = ra->number;
        }
        browser.show();
        browser.set_one_hover_item(chair);
        EXPECT_EQ(menu().cost, 150) << p.area;
        EXPECT_EQ(menu().all_room_cost, p.all_room_cost) << p.area;
        EXPECT_EQ(text_of(menu().all_room_cost_text), "$1,800") << p.area;
        // Clears the pointed item, so that the next pass computes its costs anew instead of
        // finding them left over.
        browser.set_one_hover_item(0);
    }
}

// The pool class's menu.
class ItemPoolMenuTest : public ItemBrowserTest
{
public:
    // A left click on the pool menu's button, and the menu's frame.
    void click(int index)
    {
        DialogObject* o = Menu::object_of(browser.pool_buttons[index]);
        // A failed ASSERT leaves click() but not the test that called it; the index in the message
        // tells which button was missing.
        ASSERT_NE(o, nullptr) << index;
        o->buttons[0] = DialogObject::bits_released;
        browser.process_pool_menu();
        o->buttons[0] = 0;
    }
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    std::vector<bool> shapes_shown() const
    {
        std::vector<bool> out;
        // The shape buttons lie between the two constants in the browser's button array, so the
        // result has five entries with the ground's shape last.
        for (int i = ItemListEx::first_shape_button; i < ItemListEx::first_style_a_button; ++i)
            out.push_back(shown(browser.pool_buttons[i]));
        return out;
    }
    // Gives null when the editor has no cursor or one of another kind, and the tests check for
    // that before reading the tile fields.
    CObjectAddTile* tile_cursor() { return dynamic_cast<CObjectAddTile*>(edit().cursor); }
};

constexpr int pool_button = 0, ground_button = 1, delete_button = 2;
// The shape number is not the button's offset: the third shape button sets shape 4.
constexpr int tight_curves = ItemListEx::first_shape_button + 2; // shape 4

TEST_F(ItemPoolMenuTest, PoolAndGroundOfferTheirShapesAndStyles)
{
    browser.show();
    browser.choose_class(item_browser::class_pool);
    ASSERT_TRUE(shown(browser.pool_menu));
    EXPECT_FALSE(shown(browser.pool_shape_menu));
    // A pool needs a shape before its styles appear, in style menu b. The ground has a single
    // shape, so its styles show at once in style menu a.
    click(pool_button);
    EXPECT_EQ(browser.pool_type, 1);
    EXPECT_TRUE(shown(browser.pool_shape_menu));
    EXPECT_EQ(shapes_shown(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_FALSE(shown(browser.pool_style_menu_a));
    click(tight_curves);
    EXPECT_EQ(browser.pool_shape, 4);
    EXPECT_TRUE(shown(browser.pool_style_menu_b));
    // Another pool type drops the shape.
    click(ground_button);
    EXPECT_EQ(browser.pool_type, 2);
    EXPECT_EQ(browser.pool_shape, 0);
    EXPECT_FALSE(shown(browser.pool_style_menu_b));
    EXPECT_EQ(shapes_shown(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_TRUE(shown(browser.pool_style_menu_a));
}

TEST_F(ItemPoolMenuTest, AStyleStartsLayingTilesOfTheShapeAndStyle)
{
    browser.show();
    browser.choose_class(item_browser::class_pool);
    click(ground_button);
    // The second style button gives variant 2, as variants count from 1. The ground's tiles are
    // kind 1, while a pool's kind is the chosen shape, 4 in the next round.
    click(ItemListEx::first_style_a_button + 1);
    EXPECT_EQ(edit().mode, FloorEdit::mode_add_pool_tiles);
    ASSERT_NE(tile_cursor(), nullptr);
    EXPECT_EQ(tile_cursor()->tile_kind, 1);
    EXPECT_EQ(tile_cursor()->tile_variant, 2);
    EXPECT_EQ(tile_cursor()->floor, floor->number);
    EXPECT_FALSE(browser.is_visible());

    // Starting to lay or delete tiles hides the browser, so each round ends the editor's mode,
    // shows the browser and chooses the pool class again.
    edit().set_mode(0);
    browser.show();
    browser.choose_class(item_browser::class_pool);
    click(pool_button);
    click(tight_curves);
    click(ItemListEx::first_style_b_button + 2);
    EXPECT_EQ(edit().mode, FloorEdit::mode_add_pool_tiles);
    ASSERT_NE(tile_cursor(), nullptr);
    EXPECT_EQ(tile_cursor()->tile_kind, 4);
    EXPECT_EQ(tile_cursor()->tile_variant, 3);

    edit().set_mode(0);
    browser.show();
    browser.choose_class(item_browser::class_pool);
    click(delete_button);
    EXPECT_EQ(edit().mode, FloorEdit::mode_delete_pool_tiles);
    EXPECT_FALSE(browser.is_visible());
    edit().set_mode(0);
}

TEST_F(ItemPoolMenuTest, ThePointedPoolTypeShowsItsCosts)
{
    browser.show();
    browser.choose_class(item_browser::class_pool);
    EXPECT_FALSE(shown(browser.pool_costs_group));
    browser.set_hover_pool(1);
    EXPECT_TRUE(shown(browser.pool_costs_group));
    EXPECT_EQ(text_of(browser.pool_cost_text), "build $1,000");
    EXPECT_EQ(text_of(browser.pool_maintenance_text), "month $200");
    browser.set_hover_pool(2);
    EXPECT_EQ(text_of(browser.pool_cost_text), "build $400");
    EXPECT_EQ(text_of(browser.pool_maintenance_text), "month $80");
    // Type 3 belongs to the delete button and has no price, so the costs group closes instead of
    // keeping the ground's figures.
    browser.set_hover_pool(3);
    EXPECT_FALSE(shown(browser.pool_costs_group));
}

} // namespace
