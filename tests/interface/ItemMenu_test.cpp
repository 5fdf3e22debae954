// The item menu on the build fixture's floor: the buttons and the name of
// what the floor editor selected, the sandbox and the first scenario, the
// strategy tips' two looks, the mode buttons, and the question before a
// layout area goes, answered either way and after a guest walked in.
#include "ReleaseOver.h"
#include "game/BuildFixture.h"

#include "build/CObject.h"
#include "build/FloorEdit.h"
#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/GameSettings.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "menu/i_itemmenu.h"
#include "menu/i_menu.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomArea.h"
#include "support/DialogStore.h"
#include "support/TestUnits.h"
#include "tables/TipsRes.h"
#include "units/Unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each test runs a real ItemMenu over a hand-made dialog store and the build fixture's floor. It
// sets the editor's selection or the game's globals, calls update() and reads back which controls
// are shown, active, coloured and captioned. Clicks go through release_over, which runs the menu's
// process(), so the buttons and the yes/no question are answered by the same path. The menu shares
// its state with the floor editor, the world view, the game globals and the tables, so what a test
// changes in them has to be put back or cleared before the next one.
constexpr uint32_t flags = 0x062002F6 | 0x1000;

// The fixture owns the store and the menu. The menu is built on the store's dialogs, so the store
// is filled before create() and outlives release().
class ItemMenuTest : public build_test::BuildFixture
{
public:
    std::optional<DialogStore> store;
    ItemMenu menu;

    void SetUp() override
    {
        BuildFixture::SetUp();
        // The store is made anew for each test, after the base fixture is up and before any dialog
        // is added.
        store.emplace(2);
        store->add(2, "ItemMenu", 0, 500, 600, 200, flags,
                   {"ItemMenuMinButton", "ItemMenuObjectButton", "ItemMenuTextureButton",
                    "ItemMenuRoomButton", "ItemMenuDeleteItemButton", "ItemMenuMoveItemButton",
                    "ItemMenuDeleteLayoutButton", "ItemMenuMoveLayoutButton",
                    "ItemMenu_Strategy_Normal", "ItemMenu_Strategy_Shine", "ItemMenuTextSelected",
                    "ItemMenu_CustomerSatisfaction"});
        // The picture buttons stand in one row, 45 apart and 40 wide: the first covers 0 to 40,
        // the second starts at 45, the eighth at 315. No two overlap, so a release over one cannot
        // hit its neighbour.
        int32_t x = 0;
        for (const char* b :
             {"ItemMenuMinButton", "ItemMenuTextureButton", "ItemMenuDeleteItemButton",
              "ItemMenuMoveItemButton", "ItemMenuDeleteLayoutButton", "ItemMenuMoveLayoutButton",
              "ItemMenu_Strategy_Normal", "ItemMenu_Strategy_Shine"}) {
            store->add(1, b, x, 0, 40, 40, flags);
            x += 45;
        }
        // Buttons with a caption of their own take the colours.
        store->add(3, "ItemMenuObjectButton", 0, 50, 80, 30, flags);
        store->add(3, "ItemMenuRoomButton", 90, 50, 80, 30, flags);
        store->add(3, "ItemMenuTextSelected", 0, 100, 300, 30, flags);
        store->add(3, "ItemMenu_CustomerSatisfaction", 0, 140, 300, 30, flags);
        // Only the first entry spells out std::pair; the list's element type is deduced from it
        // and the other braces are converted to it. The texts are patterns: a satisfaction of 73
        // comes out as "73%".
        for (auto [key, value] : {std::pair{"Floor", "Hotel floor"},
                                  {"LayoutAreaDel", "Remove the %1s?"},
                                  {"Satisfaction", "%1d%%"}})
            dialog_res_sets.texts.collection.add("ITEMMENU", key, value,
                                                 static_cast<int32_t>(std::strlen(value)));
        store->add(2, "PopupDialog", 300, 300, 400, 200, flags,
                   {"PopupDialogYesNoGroup", "PopupDialogDescriptionText"});
        store->add(2, "PopupDialogYesNoGroup", 0, 100, 400, 100, flags,
                   {"PopupDialogYesButton", "PopupDialogNoButton"});
        store->add(1, "PopupDialogYesButton", 50, 20, 100, 40, flags);
        store->add(1, "PopupDialogNoButton", 250, 20, 100, 40, flags);
        store->add(3, "PopupDialogDescriptionText", 10, 10, 380, 40, flags);
        // The kinds count from one, so entry 14 is kind 15, the one guest_room_with_area() places.
        // The two spellings differ in case to tell apart where each is used: the name as the
        // selection's caption, the title within the question.
        std::snprintf(kinds[14].name, sizeof kinds[14].name, "Wardrobe corner");
        std::snprintf(kinds[14].title, sizeof kinds[14].title, "wardrobe corner");
        // A failed create() ends SetUp here, and the test body is then not run on a half-made
        // menu.
        ASSERT_TRUE(menu.create(0));
        menu.show();
        // The game object is global, so both values are set to nought here and again in TearDown,
        // whatever a test left in them.
        game.sandbox_row = 0;
        game.scenario = 0;
    }
    void TearDown() override
    {
        // Tear down in reverse: the menu lets go of its controls before the store goes, and the
        // base fixture, set up first, goes last.
        menu.release();
        store.reset();
        game.sandbox_row = 0;
        game.scenario = 0;
        clear_test_units();
        BuildFixture::TearDown();
    }
    static bool shown(uint32_t control)
    {
        // A control without an object counts as hidden. A check for false therefore also passes
        // for a missing control, while a check for true needs one that exists.
        const DialogObject* o = Menu::object_of(control);
        return o && o->is_shown();
    }
    static bool active(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        return o && o->is_active();
    }
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        // "?" stands for a handle without a text, so a missing control is not mistaken for a text
        // that is empty.
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    static uint32_t colour_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        // A missing text gives colour 0; otherwise the first colour entry is read, the one the
        // dimmed and normal looks are compared by.
        return dialog_manager.find_text(handle, t) ? t->colour_at(0) : 0;
    }
    // Object, texture and room buttons shown.
    std::vector<bool> selection_buttons() const
    {
        return {shown(menu.buttons[ItemMenu::object_button]),
                shown(menu.buttons[ItemMenu::texture_button]),
                shown(menu.buttons[ItemMenu::room_button])};
    }
    // A click on the menu's control in this frame.
    void click(uint32_t control)
    {
        release_over(control, [this] { menu.process(); });
    }
    // A layout of guest rooms on the floor with a wardrobe corner (15).
    struct Placed
    {
        // Plain pointers to objects the fixture's helpers returned by reference; nothing is
        // released through them.
        Layout* layout;
        Room* room;
        LayoutArea* area;
    };
    Placed guest_room_with_area()
    {
        Layout& l = layout(guest, 4, 4);
        // The area goes into the layout before the room is made of it. select_area() relies on the
        // room having an area of its own under the layout area's number.
        LayoutArea& a = area_in(l, 15, 0, 0, 1, 1);
        Room& r = room(l, 2, 2);
        return {&l, &r, &a};
    }
    // Selects the area at every level the editor keeps: layout, room, the layout's area and the
    // room's area.
    void select_area(const Placed& p)
    {
        FloorEdit& e = edit();
        e.selected_layout = p.layout->number;
        e.selected_room = p.room->number;
        e.selected_layout_area = p.area->number;
        RoomArea* ra = p.room->find_area(p.area->number);
        // A failed assert returns from this helper only: the calling test runs on, with
        // selected_room_area left as it was.
        ASSERT_NE(ra, nullptr);
        e.selected_room_area = ra->number;
    }
};

TEST_F(ItemMenuTest, NothingSelectedHidesTheSelectionsButtonsAndNamesNothing)
{
    edit().highlighted_floor = 0;
    menu.update();
    EXPECT_EQ(selection_buttons(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(text_of(menu.texts[ItemMenu::selected_text]), "");
    // The delete button does not depend on a selection, so it stays up while the three above are
    // hidden.
    EXPECT_TRUE(shown(menu.buttons[ItemMenu::delete_item_button]));
}

TEST_F(ItemMenuTest, AFloorIsNamedAndOffersRoomsUnlessInASandbox)
{
    edit().highlighted_floor = floor->number;
    // The lobby, an upper floor and a land floor are each named a floor.
    const int32_t level = floor->level, row_kind = floor_row().kind;
    // Level and row kind together choose the code. Level 1 gives -3 on a floor row but -4 on a
    // land row, and level 2 on a floor row gives -2.
    const struct
    {
        int32_t level, row_kind, code;
    } floors[] = {
        {1, FloorRow::kind_floor, -3}, {2, FloorRow::kind_floor, -2}, {1, FloorRow::kind_land, -4}};
    for (const auto& f : floors) {
        floor->level = f.level;
        floor_row().kind = f.row_kind;
        ASSERT_EQ(ItemMenu::selected_kind(), f.code);
        menu.update();
        EXPECT_EQ(selection_buttons(), (std::vector<bool>{true, true, true})) << f.code;
        EXPECT_EQ(text_of(menu.texts[ItemMenu::selected_text]), "Hotel floor") << f.code;
    }
    floor->level = level;
    floor_row().kind = row_kind;

    // A sandbox leaves the texture list, the tips and minimising.
    menu.hide();
    menu.show();
    // Everything is hidden by hand first, so a button found shown afterwards is one that update()
    // showed in the sandbox.
    for (int b = 0; b < ItemMenu::spare_button; ++b)
        Menu::hide_control(menu.buttons[b]);
    game.sandbox_row = 1;
    menu.update();
    EXPECT_EQ(selection_buttons(), (std::vector<bool>{false, true, false}));
    for (int b : {ItemMenu::delete_item_button, ItemMenu::move_item_button,
                  ItemMenu::delete_layout_button, ItemMenu::move_layout_button})
        EXPECT_FALSE(shown(menu.buttons[b])) << b;
}

TEST_F(ItemMenuTest, TheFocusedHotelsRatingIsItsGuestsSatisfaction)
{
    Firm* f = new Firm();
    const int32_t n = firm_list.append(f);
    f->number = n;
    const int32_t before = floor->firm;
    // The rating is rounded to the nearest whole number, not cut off: 72.6 gives 73, 0.4 gives 0
    // and 99.5 gives 100.
    for (auto [rating, text] : {std::pair{72.6f, "73%"}, {0.4f, "0%"}, {99.5f, "100%"}}) {
        f->overall_rating = rating;
        floor->firm = n;
        menu.update();
        EXPECT_EQ(text_of(menu.texts[ItemMenu::satisfaction_text]), text) << rating;
    }
    // A floor of no firm shows nought rather than another hotel's figure.
    floor->firm = 0;
    menu.update();
    // The loop left "100%" in the text, so this also proves that the old figure was overwritten.
    EXPECT_EQ(text_of(menu.texts[ItemMenu::satisfaction_text]), "0%");
    // The floor gets its own firm back before the list is cleared, so it does not go on naming the
    // test's firm.
    floor->firm = before;
    firm_list.clear();
}

TEST_F(ItemMenuTest, AnAreaKindHidesTheRoomButtonAndNamesTheKind)
{
    const Placed p = guest_room_with_area();
    select_area(p);
    // An area's kind is a positive number, unlike the negative codes of the floors.
    ASSERT_EQ(ItemMenu::selected_kind(), 15);
    menu.update();
    EXPECT_EQ(selection_buttons(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(text_of(menu.texts[ItemMenu::selected_text]), "Wardrobe corner");

    // The layout's room: its kind has sub-rooms, and the layout is named.
    edit().selected_layout_area = edit().selected_room_area = 0;
    p.layout->set_name("Corner suites");
    menu.update();
    EXPECT_EQ(selection_buttons(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(text_of(menu.texts[ItemMenu::selected_text]), "Corner suites");
}

TEST_F(ItemMenuTest, TheFirstScenarioDimsTheObjectAndRoomButtons)
{
    edit().highlighted_floor = floor->number;
    game.scenario = 1;
    menu.update();
    for (int b : {ItemMenu::object_button, ItemMenu::room_button}) {
        EXPECT_TRUE(shown(menu.buttons[b])) << b;
        EXPECT_FALSE(active(menu.buttons[b])) << b;
        EXPECT_EQ(colour_of(menu.buttons[b]), ItemMenu::colour_dimmed) << b;
    }
    game.scenario = 0;
    // The buttons are enabled by hand, so this half checks only that update() brings the normal
    // colour back once the scenario is over.
    for (int b : {ItemMenu::object_button, ItemMenu::room_button})
        Menu::object_of(menu.buttons[b])->enable();
    menu.update();
    for (int b : {ItemMenu::object_button, ItemMenu::room_button})
        EXPECT_EQ(colour_of(menu.buttons[b]), ItemMenu::colour_normal) << b;
}

TEST_F(ItemMenuTest, ModeButtonsSwitchTheEditorOnlyWhereTheFloorAllows)
{
    edit().highlighted_floor = floor->number;
    menu.update();
    click(menu.buttons[ItemMenu::delete_item_button]);
    EXPECT_EQ(edit().mode, FloorEdit::mode_delete_item);
    click(menu.buttons[ItemMenu::move_item_button]);
    // Moving an item is told by two fields: the mode goes back to selecting and move_mode is set
    // to 1.
    EXPECT_EQ(edit().mode, FloorEdit::mode_select);
    EXPECT_EQ(edit().move_mode, 1);
    click(menu.buttons[ItemMenu::delete_layout_button]);
    EXPECT_EQ(edit().mode, 6);
    // Moving a layout: the cursor works on the focused floor, no ghost.
    click(menu.buttons[ItemMenu::move_layout_button]);
    // An assert, because the cursor read next belongs to this mode; the null check after it guards
    // the reads through c.
    ASSERT_EQ(edit().mode, FloorEdit::mode_resize_room);
    const CObject* c = edit().cursor;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ghost, nullptr);
    EXPECT_EQ(c->floor, floor->number);
    EXPECT_FLOAT_EQ(c->height, floor->position.z);
    click(menu.buttons[ItemMenu::delete_layout_button]);
    EXPECT_EQ(edit().mode, 6);
    // No focused floor: nothing changes.
    world_view.focus_floor = 0;
    click(menu.buttons[ItemMenu::delete_item_button]);
    // With a focused floor this click gave mode_delete_item above, so a mode still at 6 shows that
    // the click was turned down.
    EXPECT_EQ(edit().mode, 6);
    edit().set_mode(0);
    // Minimise hides the menu.
    click(menu.min_button);
    EXPECT_FALSE(menu.is_visible());
}

TEST_F(ItemMenuTest, TheLayoutAreaGoesOnlyOnYesAndWhileNoGuestIsInIt)
{
    const Placed p = guest_room_with_area();
    select_area(p);
    // The number is copied now, since the checks after the removal must not go through p.area.
    const int32_t area = p.area->number;
    menu.set_layout_area(area);
    // Asking removes nothing yet: the menu only remembers the number until an answer comes.
    EXPECT_EQ(menu.pending_area, area);
    EXPECT_EQ(text_of(menu.popup.description_text), "Remove the wardrobe corner?");

    // No: the area and the selection stay.
    click(menu.popup.no_button);
    EXPECT_NE(layout_area_list.get(area), nullptr);
    EXPECT_EQ(edit().selected_layout_area, area);

    // A guest walked in after the question: yes removes nothing.
    menu.set_layout_area(area);
    RoomArea* ra = p.room->find_area(area);
    ASSERT_NE(ra, nullptr);
    Unit& guest_unit = add_test_unit_of_class();
    guest_unit.floor = floor->number;
    // The area's first corner cell, taken from the room's area, puts the guest inside it on the
    // floor. The question is already open by then, so the check for guests has to happen at the
    // answer.
    guest_unit.cell_x = ra->x1;
    guest_unit.cell_y = ra->y1;
    click(menu.popup.yes_button);
    EXPECT_NE(layout_area_list.get(area), nullptr);
    EXPECT_EQ(edit().selected_layout_area, area);
    // The guest has to be gone before the next yes, or that one would be refused as well.
    clear_test_units();

    // Yes: it goes, and so does the selection.
    menu.set_layout_area(area);
    click(menu.popup.yes_button);
    // The removal reaches the list of layout areas, the room's own area and both selection fields.
    EXPECT_EQ(layout_area_list.get(area), nullptr);
    EXPECT_EQ(p.room->find_area(area), nullptr);
    EXPECT_EQ(edit().selected_layout_area, 0);
    EXPECT_EQ(edit().selected_room_area, 0);

    // A yes for an area that is gone does nothing.
    menu.set_layout_area(area);
    click(menu.popup.yes_button);
    EXPECT_EQ(edit().selected_layout_area, 0);
}

TEST_F(ItemMenuTest, TheStrategyButtonShinesWhileATipIsUnread)
{
    // One tip type with one tip, lent to the tables.
    std::vector<TipsTypeRow> types(1);
    types[0].tip_count = 1;
    std::vector<TipRow> tips(1);
    tips[0].type = 1;
    tips[0].tip_number = 1;
    tips[0].head.number = 1;
    TipsTypeRes type_table;
    // The tables hold their records as bytes, so the vectors' memory is lent through a cast. The
    // vectors are local, which is why the pointers are taken out again before the test ends.
    type_table.records = reinterpret_cast<uint8_t*>(types.data());
    type_table.count = 1;
    tips_res.records = reinterpret_cast<uint8_t*>(tips.data());
    tips_res.count = 1;
    tips_res.tips_type = &type_table;
    // The flags are read as one byte per entry. The single tip has 1 for its type, its tip number
    // and its own number, so byte 1 is its flag whichever of them picks it.
    auto* shown_flags = reinterpret_cast<uint8_t*>(game_settings.gs.tips_shown);
    const uint8_t saved = shown_flags[1];

    shown_flags[1] = 0;
    menu.update();
    EXPECT_FALSE(shown(menu.buttons[ItemMenu::strategy_normal]));
    EXPECT_TRUE(shown(menu.buttons[ItemMenu::strategy_shine]));
    shown_flags[1] = 1;
    menu.update();
    EXPECT_TRUE(shown(menu.buttons[ItemMenu::strategy_normal]));
    EXPECT_FALSE(shown(menu.buttons[ItemMenu::strategy_shine]));

    // The settings are global, so the byte gets its earlier value back.
    shown_flags[1] = saved;
    tips_res.tips_type = nullptr;
    tips_res.records = nullptr;
    tips_res.count = 0;
    type_table.records = nullptr;
    type_table.count = 0;
    // No tips at all: neither look.
    menu.update();
    EXPECT_FALSE(shown(menu.buttons[ItemMenu::strategy_normal]));
    EXPECT_FALSE(shown(menu.buttons[ItemMenu::strategy_shine]));
}

} // namespace
