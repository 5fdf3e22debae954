// The room type list and its room ID list on the build fixture's floor:
// the top-level kinds and the sub-rooms of a kind, locked kinds paid for
// with just enough money or refused, the three placements a choice starts,
// and a layout deleted, kept while a guest is in it, and renamed.
#include "game/BuildFixture.h"

#include "build/CObjectNewLayout.h"
#include "build/CObjectRoom.h"
#include "build/CObjectRoomArea.h"
#include "build/FloorEdit.h"
#include "dialog/DialogManager.h"
#include "en2d/DialogText.h"
#include "firms/Group.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "menu/i_roomtypelist.h"
#include "rooms/Layout.h"
#include "support/DialogStore.h"
#include "support/TestUnits.h"
#include "units/Unit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Shared by every control described below, so that none of them differs from another by its flags.
constexpr uint32_t flags = 0x062002F6 | 0x1000;

// Runs the room type list on the build fixture's firm, floor and editor, with a dialog store of
// its own. SetUp names the kinds and creates the list; a test then changes costs, filter or
// layouts, calls fill() to apply them, sets a control's button state by hand and lets
// list.process() act on it. No frames run here, so a click has to be cleared again by the test.
// Results are read from the list's fields, the control texts, the group's cash and the floor
// editor. Unlocks, scenario and test units are global and are reset in TearDown.
class RoomTypeListTest : public build_test::BuildFixture
{
public:
    // Optional so that its life can be set by hand: it is made after the base fixture is up, and
    // it goes after the list has released its dialogs but before the base fixture is torn down.
    std::optional<DialogStore> store;
    RoomTypeList list;

    void SetUp() override
    {
        BuildFixture::SetUp();
        store.emplace(2);
        describe();
        // Kinds count from 1 and the table from 0. Title and name differ only in the capital
        // letter, so a text shows which one was used: rows show the name, "Kind 2", and questions
        // the title, "kind 2".
        for (int32_t k = 1; k <= 32; ++k) {
            std::snprintf(kinds[static_cast<size_t>(k - 1)].title, 26, "kind %d", k);
            std::snprintf(kinds[static_cast<size_t>(k - 1)].name, 26, "Kind %d", k);
        }
        // With no unlock recorded, a test locks a kind simply by giving it an unlock_cost.
        std::memset(game.room_unlocks, 0, sizeof game.room_unlocks);
        ASSERT_TRUE(list.create(0));
        list.firm = firm->number;
        list.show();
    }
    void TearDown() override
    {
        list.release();
        store.reset();
        std::memset(game.room_unlocks, 0, sizeof game.room_unlocks);
        game.scenario = 0;
        clear_test_units();
        BuildFixture::TearDown();
    }
    // Describes one scrolling panel: the window for the rows on the left, and right of it the
    // slider between the up and down buttons. The parts are named g plus Window, Slider, Up and
    // Down, and each window holds the same STD_Scroll_Space.
    void scroll_group(const std::string& g)
    {
        const std::string w = g + "Window", s = g + "Slider", u = g + "Up", d = g + "Down";
        names.insert(names.end(), {g, w, s, u, d});
        store->add(2, keep(g), 0, 0, 300, 400, flags, {keep(w), keep(s), keep(u), keep(d)});
        store->add(2, keep(w), 0, 0, 260, 400, flags, {"STD_Scroll_Space"});
        DialogDesc& slider = store->add(7, keep(s), 270, 20, 20, 360, flags);
        slider.size2 = {0, 0};
        store->add(1, keep(u), 270, 0, 20, 20, flags);
        store->add(1, keep(d), 270, 380, 20, 20, flags);
    }
    const char* keep(const std::string& s)
    {
        for (const std::string& n : names)
            if (n == s)
                return n.c_str();
        return names.emplace_back(s).c_str();
    }
    void describe()
    {
        store->add(2, "RoomTypeList", 0, 0, 600, 500, flags,
                   {"RoomTypeListPanelGroup", "SubRoomTypeListPanelGroup"});
        scroll_group("RoomTypeListPanelGroup");
        scroll_group("SubRoomTypeListPanelGroup");
        store->add(2, "STD_Scroll_Space", 0, 0, 260, 0, flags);
        store->add(2, "RoomTypeListPanelRecord", 0, 0, 260, 20, flags,
                   {"RoomListPanelTypeText", "RoomListPanelIconTexture"});
        store->add(3, "RoomListPanelTypeText", 20, 0, 240, 20, flags);
        store->add(1, "RoomListPanelIconTexture", 0, 0, 20, 20, flags);
        store->add(2, "SubRoomTypeListPanelRecord", 0, 0, 260, 20, flags,
                   {"SubRoomListPanelTypeText"});
        store->add(3, "SubRoomListPanelTypeText", 0, 0, 260, 20, flags);
        // Lies to the right of the type list, from 600 to 900 across, so the two can be open
        // together without covering each other.
        store->add(2, "RoomIDList", 600, 0, 300, 500, flags,
                   {"RoomIDListPanelGroup", "RoomIDListNewRoomB"});
        scroll_group("RoomIDListPanelGroup");
        store->add(1, "RoomIDListNewRoomB", 0, 450, 100, 30, flags);
        store->add(2, "RoomIDListPanelRecord", 0, 0, 260, 20, flags,
                   {"RoomListPanelIDText", "RoomIDListPanelRecord_Edit_Button",
                    "RoomIDListPanelRecord_Delete_Button"});
        store->add(3, "RoomListPanelIDText", 0, 0, 200, 20, flags);
        store->add(1, "RoomIDListPanelRecord_Edit_Button", 200, 0, 20, 20, flags);
        store->add(1, "RoomIDListPanelRecord_Delete_Button", 230, 0, 20, 20, flags);
        // Questions and notices share this popup. The yes/no buttons and the OK button are in two
        // groups at the same place, one for each use.
        store->add(2, "PopupDialog", 300, 300, 400, 200, flags,
                   {"PopupDialogYesNoGroup", "PopupDialogOkGroup", "PopupDialogDescriptionText",
                    "PopupDialogEditText"});
        store->add(2, "PopupDialogYesNoGroup", 0, 100, 400, 100, flags,
                   {"PopupDialogYesButton", "PopupDialogNoButton"});
        store->add(1, "PopupDialogYesButton", 50, 20, 100, 40, flags);
        store->add(1, "PopupDialogNoButton", 250, 20, 100, 40, flags);
        store->add(2, "PopupDialogOkGroup", 0, 100, 400, 100, flags, {"PopupDialogOkButton"});
        store->add(1, "PopupDialogOkButton", 150, 20, 100, 40, flags);
        store->add(3, "PopupDialogDescriptionText", 10, 10, 380, 40, flags);
        store->add(3, "PopupDialogEditText", 10, 60, 380, 30, flags);
        // Each text is stored under the section ROOMLIST and its key, with its length given
        // without the terminator. In the questions %1s takes the kind's title and %2d the cost, as
        // in "Unlock the kind 2 for 500?".
        for (auto [key, value] : {std::pair{"UnLockRoom", "Unlock the %1s for %2d?"},
                                  {"UnlockNoMoney", "Not enough money"},
                                  {"ConfirmDel", "Delete this %1s?"},
                                  {"ConfirmEdit", "Rename this %1s"}})
            dialog_res_sets.texts.collection.add("ROOMLIST", key, value,
                                                 static_cast<int32_t>(std::strlen(value)));
    }
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    static bool shown(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        return o && o->is_shown();
    }
    // Puts the first button in the released state, which process() takes as a click. A handle
    // without an object is passed over in silence, so tests check that a row exists before they
    // click it.
    static void click(uint32_t control)
    {
        if (DialogObject* o = Menu::object_of(control))
            o->buttons[0] = DialogObject::bits_released;
    }
    // Takes back what click() set; left in place, the next process() would see the same release
    // again.
    static void unclick(uint32_t control)
    {
        if (DialogObject* o = Menu::object_of(control))
            o->buttons[0] = 0;
    }
    // A click on the control in this frame's processing.
    void click_and_process(uint32_t control)
    {
        click(control);
        list.process();
        unclick(control);
    }
    // A layout of the firm, listed with it as the game lists a new one.
    Layout& firm_layout(int32_t k)
    {
        Layout& l = layout(k, 4, 4);
        firm->add_layout(l.number);
        return l;
    }
    // Looks the row up by kind, since its index depends on which kinds the filter and the scenario
    // let through. Only main_list is searched, not the list of sub-rooms; null means that the kind
    // has no row there.
    RoomTypeListPanelRecord* main_row(int32_t kind)
    {
        for (int32_t i = 0; i < list.main_list.row_count(); ++i) {
            ListRecord* r = nullptr;
            if (list.main_list.get_row(i, r) &&
                static_cast<RoomTypeListPanelRecord*>(r)->kind == kind)
                return static_cast<RoomTypeListPanelRecord*>(r);
        }
        return nullptr;
    }
    // Null when the layout has no row. Tests look the row up again after the list has been filled
    // anew, as the layout at a given place may then be another one.
    RoomIDListPanelRecord* id_row(int32_t layout)
    {
        for (int32_t i = 0; i < list.id_list.list.row_count(); ++i) {
            ListRecord* r = nullptr;
            if (list.id_list.list.get_row(i, r) &&
                static_cast<RoomIDListPanelRecord*>(r)->layout == layout)
                return static_cast<RoomIDListPanelRecord*>(r);
        }
        return nullptr;
    }

    std::vector<std::string> names;
};

TEST_F(RoomTypeListTest, TheTopLevelKindsOrTheSubRoomsOfTheFilterKind)
{
    list.fill();
    std::vector<int32_t> top;
    // The five kinds left out are the sub-rooms of guest, which the filter below brings up; 32 - 5
    // leaves 27 top-level kinds.
    for (int32_t k = 1; k <= 32; ++k)
        if (k != 15 && k != bath && k != 26 && k != 27 && k != 30)
            top.push_back(k);
    EXPECT_EQ(list.kinds, top);
    EXPECT_TRUE(shown(list.main_group));
    EXPECT_FALSE(shown(list.sub_group));
    ASSERT_NE(main_row(guest), nullptr);
    EXPECT_EQ(text_of(main_row(guest)->text), std::string(kind(guest).name));

    // A filter kind swaps the two groups: the sub-rooms are listed in sub_group and main_group is
    // hidden.
    list.filter_kind = guest;
    list.fill();
    EXPECT_EQ(list.kinds, (std::vector<int32_t>{15, bath, 26, 27, 30}));
    EXPECT_FALSE(shown(list.main_group));
    EXPECT_TRUE(shown(list.sub_group));

    // A firm of another type builds none of them.
    firm_defs[0].firm_type = 2;
    // The filter is still guest, which gave five kinds a moment ago, so the empty list comes from
    // the firm's type alone.
    list.fill();
    EXPECT_TRUE(list.kinds.empty());
}

TEST_F(RoomTypeListTest, ALockedKindIsGreyAndUnlocksWithJustEnoughMoney)
{
    kind(bar).unlock_cost = 500;
    // One short of the cost. The second attempt has exactly 500, so the two together pin the
    // comparison at its edge: cash equal to the cost is enough.
    group->cash = 499.0f;
    list.fill();
    RoomTypeListPanelRecord* row = main_row(bar);
    ASSERT_NE(row, nullptr);
    DialogText* t = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(row->text, t));
    EXPECT_EQ(t->colour_at(0), RoomTypeList::colour_locked);
    EXPECT_FALSE(Menu::object_of(row->icon)->is_enabled());

    // Too little: a notice, the kind stays locked and selected.
    click(row->dialog);
    list.process();
    unclick(row->dialog);
    EXPECT_EQ(list.selected_kind, bar);
    EXPECT_EQ(text_of(list.popup.description_text), "Unlock the kind 2 for 500?");
    click_and_process(list.popup.yes_button);
    EXPECT_TRUE(game.is_room_type_locked(bar));
    // The same popup turns from the question into the notice, so its mode and its text both
    // change.
    EXPECT_EQ(list.popup.mode, PopupDialog::mode_notice);
    EXPECT_EQ(text_of(list.popup.description_text), "Not enough money");
    EXPECT_FALSE(list.id_list.is_visible());

    group->cash = 500.0f;
    // Goes straight to the question without a click on the row. The notice from the first attempt
    // has not been answered with OK, and must not stand in the way.
    list.ask_unlock(bar);
    click_and_process(list.popup.yes_button);
    EXPECT_FALSE(game.is_room_type_locked(bar));
    EXPECT_FLOAT_EQ(group->cash, 0.0f);
    // A kind just bought is picked at once, so its ID list opens without another click.
    EXPECT_TRUE(list.id_list.is_visible());
    EXPECT_EQ(list.id_list.kind, bar);
    // No fill() has been called since the purchase; the unlock itself has to refresh the row.
    EXPECT_EQ(Menu::object_of(main_row(bar)->icon)->is_enabled(), true);
}

TEST_F(RoomTypeListTest, AnAreaKindIsNotLeftSelectedAfterItsUnlock)
{
    kind(15).unlock_cost = 100;
    group->cash = 1000.0f;
    // Kind 15 is one of the sub-rooms of guest, so it is listed only under this filter.
    list.filter_kind = guest;
    list.fill();
    list.ask_unlock(15);
    click_and_process(list.popup.yes_button);
    EXPECT_FALSE(game.is_room_type_locked(15));
    // The unlock goes through, but the selection falls back to 0, whereas unlocking bar went on to
    // open its ID list.
    EXPECT_EQ(list.selected_kind, 0);
}

TEST_F(RoomTypeListTest, AChoiceStartsANewRoomAnotherRoomOrARoomArea)
{
    Layout& suites = firm_layout(guest);
    suites.set_name("Suites");
    // A layout of another kind, which the ID list for guest has to leave out.
    Layout& other = firm_layout(bar);
    (void)other;
    list.fill();
    // With no room selected in the editor, picking a kind opens its ID list. Further down the same
    // call, made with a room selected, starts an area instead.
    list.pick_room_type(guest);
    ASSERT_TRUE(list.id_list.is_visible());
    EXPECT_EQ(list.id_list.layouts, (std::vector<int32_t>{suites.number}));
    ASSERT_NE(id_row(suites.number), nullptr);
    EXPECT_EQ(text_of(id_row(suites.number)->text), "Suites");

    // The new-room button: mode 4 with the kind.
    ASSERT_NE(Menu::object_of(list.id_list.new_room_button), nullptr);
    // Checked before the click, so that a refusal by the editor is not mistaken for a button that
    // does nothing.
    ASSERT_TRUE(edit().mode_allowed(FloorEdit::mode_new_layout));
    click(list.id_list.new_room_button);
    list.process();
    unclick(list.id_list.new_room_button);
    EXPECT_FALSE(list.is_visible());
    EXPECT_FALSE(list.id_list.is_visible());
    EXPECT_EQ(edit().mode, FloorEdit::mode_new_layout);
    // The cast gives null for a cursor of another class, so it checks that the mode also brought
    // the matching placement object.
    auto* n = dynamic_cast<CObjectNewLayout*>(edit().cursor);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->room_type, guest);
    EXPECT_EQ(n->floor, floor->number);

    // A layout's row: mode 5 with the layout.
    edit().set_mode(0);
    // The placement hid both lists, so the type list is shown and the kind picked again to get the
    // layout's row back.
    list.show();
    list.pick_room_type(guest);
    RoomIDListPanelRecord* row = id_row(suites.number);
    ASSERT_NE(row, nullptr);
    click(row->dialog);
    list.process();
    unclick(row->dialog);
    EXPECT_EQ(edit().mode, FloorEdit::mode_add_room);
    auto* r = dynamic_cast<CObjectRoom*>(edit().cursor);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->layout_to_place, suites.number);

    // A kind while a room of a layout is selected: mode 9 for an area.
    edit().set_mode(0);
    Room& placed = room(suites, 2, 2);
    // The layout and one of its placed rooms are selected together; this is what turns the next
    // pick into an area of that layout.
    edit().selected_layout = suites.number;
    edit().selected_room = placed.number;
    list.show();
    list.pick_room_type(bath);
    EXPECT_EQ(edit().mode, FloorEdit::mode_new_layout_area);
    auto* a = dynamic_cast<CObjectRoomArea*>(edit().cursor);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->area_kind, bath);
    EXPECT_EQ(a->layout, suites.number);
    EXPECT_FALSE(list.is_visible());
    // Ends the placement before the fixture is torn down.
    edit().set_mode(0);
}

TEST_F(RoomTypeListTest, ALayoutGoesOnYesUnlessAGuestIsInOneOfItsRooms)
{
    Layout& suites = firm_layout(guest);
    Room& first = room(suites, 0, 0);
    Room& second = room(suites, 5, 5);
    // The numbers are copied now because the references are no longer valid once the delete
    // succeeds; after that only a lookup by number can show that layout and rooms are gone.
    const int32_t number = suites.number, a = first.number, b = second.number;
    list.fill();
    list.pick_room_type(guest);
    ASSERT_EQ(list.id_list.layouts, (std::vector<int32_t>{number}));

    // The guest stands one cell inside the second room, so the check for guests has to look past
    // the first, which is empty.
    Unit& u = add_test_unit_of_class();
    u.floor = floor->number;
    u.cell_x = second.x + 1;
    u.cell_y = second.y + 1;
    // The editor is placing another room of this layout meanwhile.
    edit().set_mode(FloorEdit::mode_add_room);
    auto* placing = dynamic_cast<CObjectRoom*>(edit().cursor);
    ASSERT_NE(placing, nullptr);
    // Ties the cursor to the layout under test; only then does deleting the layout concern the
    // editor.
    placing->set_layout(number, 0);
    list.id_list.ask_to_delete(number);
    EXPECT_EQ(text_of(list.id_list.popup.description_text), "Delete this kind 1?");
    click_and_process(list.id_list.popup.yes_button);
    EXPECT_NE(layout_list.get(number), nullptr);
    EXPECT_NE(room_list.get(b), nullptr);
    EXPECT_EQ(edit().mode, FloorEdit::mode_add_room) << "a refused delete leaves the editor";
    // With the guest gone, the two answers that follow differ only in the button: No keeps the
    // layout, Yes removes it together with both rooms.
    clear_test_units();

    list.id_list.ask_to_delete(number);
    click_and_process(list.id_list.popup.no_button);
    EXPECT_NE(layout_list.get(number), nullptr);

    list.id_list.ask_to_delete(number);
    click_and_process(list.id_list.popup.yes_button);
    EXPECT_EQ(layout_list.get(number), nullptr);
    EXPECT_EQ(room_list.get(a), nullptr);
    EXPECT_EQ(room_list.get(b), nullptr);
    EXPECT_TRUE(list.id_list.layouts.empty());
    EXPECT_EQ(edit().mode, FloorEdit::mode_select) << "no room of a layout that is gone";
}

TEST_F(RoomTypeListTest, RenamingToNothingKeepsTheName)
{
    Layout& suites = firm_layout(guest);
    suites.set_name("Suites");
    list.fill();
    list.pick_room_type(guest);
    list.id_list.ask_to_rename(suites.number);
    // The edit field starts with the present name, so Yes without typing would leave it as it is.
    EXPECT_EQ(std::string(list.id_list.popup.get_edit_text()), "Suites");
    list.id_list.popup.set_edit_text("");
    click_and_process(list.id_list.popup.yes_button);
    // A name that fills its field need not end in a zero, so strnlen stops at the field's size.
    EXPECT_EQ(std::string(suites.name, strnlen(suites.name, sizeof suites.name)), "Suites");
    list.id_list.ask_to_rename(suites.number);
    list.id_list.popup.set_edit_text("Garden suites");
    click_and_process(list.id_list.popup.yes_button);
    EXPECT_EQ(std::string(suites.name, strnlen(suites.name, sizeof suites.name)), "Garden suites");
    ASSERT_NE(id_row(suites.number), nullptr);
    // The row shows the new name without a fill() from the test.
    EXPECT_EQ(text_of(id_row(suites.number)->text), "Garden suites");
}

TEST_F(RoomTypeListTest, EscapeIsConsumedAndHidesBothLists)
{
    list.fill();
    list.pick_room_type(guest);
    // 27 is the Escape key. Setting it back to 0 keeps whatever reads the input next from acting
    // on the same key.
    input.ev_char = 27;
    list.process();
    EXPECT_EQ(input.ev_char, 0);
    EXPECT_FALSE(list.is_visible());
    EXPECT_FALSE(list.id_list.is_visible());
}

TEST_F(RoomTypeListTest, AScenarioWithoutRoomKindsOffersNoneAndOneWithEveryOffersAll)
{
    std::vector<ScenarioRow> rows(1);
    rows[0].number = 7;
    // The records point into the local vector, so they must be cleared before the test ends;
    // TearDown resets the scenario but not this pointer.
    scenario_res.records = reinterpret_cast<uint8_t*>(rows.data());
    scenario_res.count = 1;
    // Matches the row's number. The other tests run with scenario 0 and get their kinds without
    // any row.
    game.scenario = 7;
    rows[0].room_kind_count = 0;
    list.fill();
    EXPECT_TRUE(list.kinds.empty());
    // Stands for all kinds where a count is expected, and gives the same 27 top-level kinds as no
    // scenario does.
    rows[0].room_kind_count = ScenarioRow::every;
    list.fill();
    EXPECT_EQ(list.kinds.size(), 27u);
    game.scenario = 0;
    scenario_res.records = nullptr;
    scenario_res.count = 0;
}

} // namespace
