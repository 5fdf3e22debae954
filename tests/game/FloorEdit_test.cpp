// The floor build controller on a 10 x 10 floor seen from above, driven
// frame by frame through its input step as the view input runs it: mode
// switches and their cursors, the saved display mode, placing, moving and
// deleting items, the selections and the help texts.
#include "BuildFixture.h"

#include "build/CObjectItemSet.h"

#include "en/services/MenuServices.h"
#include "firms/Firm.h"
#include "firms/Group.h"
#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "grounds/Place.h"
#include "items/ItemArray.h"
#include "support/RecordingDetailServices.h"
#include "support/RecordingServices.h"
#include "tables/FirmDefTables.h"

#include <gtest/gtest.h>

namespace {

using build_test::BuildFixture;

class FloorEditTest : public BuildFixture
{
public:
    int32_t chair = 0;
    void SetUp() override
    {
        BuildFixture::SetUp();
        chair = standing_def(5, 32.0f, 32.0f, 150);
    }
    // Mode 1 with a new item cursor of the definition, set up as the item
    // list sets it up.
    CObjectItem& place_mode(int32_t d)
    {
        FloorEdit& e = edit();
        e.set_mode(FloorEdit::mode_place_item);
        auto* c = dynamic_cast<CObjectItem*>(e.cursor);
        EXPECT_NE(c, nullptr);
        c->set_by_code(&world, code_of(d));
        c->height = floor->position.z;
        c->set_floor(floor->number);
        return *c;
    }
    bool blocked(int32_t x, int32_t y) { return cell(x, y).get(FloorGridCell::item_block) != 0; }
    // Frames with the mouse over the cell: one to follow, one with the click.
    int32_t click_cell(int32_t cx, int32_t cy)
    {
        mouse_at_cell(cx, cy);
        no_click();
        frame();
        quick_click();
        const int32_t r = frame();
        no_click();
        return r;
    }
};

TEST_F(FloorEditTest, ModeSwitchesMakeAndDropTheCursors)
{
    FloorEdit& e = edit();
    e.set_mode(1);
    CObject* first = e.cursor;
    ASSERT_NE(dynamic_cast<CObjectItem*>(first), nullptr);
    e.set_mode(1);
    EXPECT_EQ(e.cursor, first) << "the same mode again keeps the cursor";
    e.set_mode(2);
    EXPECT_EQ(e.cursor, nullptr);
    EXPECT_EQ(e.mode, 2);
    e.set_mode(1);
    EXPECT_NE(e.cursor, nullptr) << "mode 2 holds none, so 2 to 1 makes one";
    e.set_mode(3);
    EXPECT_NE(dynamic_cast<CObjectItemSet*>(e.cursor), nullptr)
        << "1 to 3 swaps the item cursor for a set cursor";
    for (int32_t bad : {-1, 14, 99}) {
        e.set_mode(bad);
        EXPECT_EQ(e.mode, 3) << bad;
    }
    e.set_flag(1);
    e.set_mode(0);
    EXPECT_EQ(e.move_mode, 0) << "every switch turns move mode off";
}

TEST_F(FloorEditTest, PlainModeIsFalseOnlyInTheTwoAdjustModes)
{
    FloorEdit& e = edit();
    for (int32_t m = 0; m < FloorEdit::mode_count; ++m) {
        e.mode = m;
        EXPECT_EQ(e.is_plain_mode(), m != 8 && m != 10) << m;
    }
    e.mode = 0;
}

// The display mode is saved on the first entry into 8 alone and put back
// on the floor when the adjust modes are left for good.
TEST_F(FloorEditTest, AdjustModesSaveTheDisplayModeOnce)
{
    FloorEdit& e = edit();
    floor->set_display_mode(1);
    e.set_mode(8);
    EXPECT_EQ(e.saved_display_mode, 1);
    for (int32_t m : {10, 8, 7, 8}) {
        floor->set_display_mode(2);
        e.set_mode(m);
        EXPECT_EQ(e.saved_display_mode, 1) << m;
        EXPECT_EQ(game.floor_display_mode, 2) << "refused while still adjusting, " << m;
    }
    e.set_mode(0);
    EXPECT_EQ(game.floor_display_mode, 1);
}

TEST_F(FloorEditTest, ModesAskTheFloorWhatItTakes)
{
    FloorEdit& e = edit();
    world_view.focus_floor = 0;
    EXPECT_TRUE(e.mode_allowed(0));
    EXPECT_FALSE(e.mode_allowed(1)) << "no current floor";
    world_view.focus_floor = floor->number;
    for (int32_t m = 0; m < FloorEdit::mode_count; ++m)
        EXPECT_TRUE(e.mode_allowed(m)) << m;
    OutdoorFloor* out = new OutdoorFloor();
    world_view.focus_floor = add_test_floor(out);
    set_test_floor_grid(*out, 4, 4);
    EXPECT_TRUE(e.mode_allowed(1));
    EXPECT_FALSE(e.mode_allowed(4));
    EXPECT_FALSE(e.mode_allowed(8));
    EXPECT_TRUE(e.mode_allowed(12));
}

// A new item goes where the mouse points, is charged, and the mode stays
// for another; a right click leaves.
TEST_F(FloorEditTest, PlacingAnItemChargesItAndKeepsTheMode)
{
    CObjectItem& c = place_mode(chair);
    const float cash = group->cash;
    EXPECT_EQ(click_cell(3, 4), 0) << "the placing frame leaves the camera the input";
    ASSERT_EQ(floor->item_count(), 1);
    const Item* it = floor->get_item(1);
    EXPECT_EQ(it->def_number, chair);
    EXPECT_EQ(it->rect_x1, 3);
    EXPECT_EQ(it->rect_y1, 4);
    EXPECT_TRUE(blocked(3, 4));
    EXPECT_LT(group->cash, cash);
    EXPECT_EQ(edit().mode, 1);
    EXPECT_EQ(edit().cursor, &c);

    // The same cell again: the floor refuses, nothing more is placed.
    click_cell(3, 4);
    EXPECT_EQ(floor->item_count(), 1);
    EXPECT_FALSE(game.help_text[0] == 0) << "the refusal is on the help line";

    click_cell(6, 6);
    EXPECT_EQ(floor->item_count(), 2);

    right_click();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(edit().mode, 0);
    EXPECT_EQ(edit().cursor, nullptr);
    EXPECT_EQ(item_array.count(), 2) << "the ghost never was a list item";
}

TEST_F(FloorEditTest, NoCashRefusesTheClick)
{
    place_mode(chair);
    group->cash = -1.0f;
    click_cell(3, 4);
    EXPECT_EQ(floor->item_count(), 0);
    EXPECT_EQ(help_key(), "NoCash");
}

// Move mode: a quick click lifts an item into a cursor, the next click puts
// it down and leaves move mode on; a right click while carrying puts it
// back where it was.
TEST_F(FloorEditTest, MoveModePicksUpAndPutsDown)
{
    Item& it = put(chair, 2, 2, 2, 2);
    make_pickable(it);
    FloorEdit& e = edit();
    e.set_mode(0);
    e.set_flag(1);
    mouse_at_cell(2, 2);
    quick_click();
    EXPECT_EQ(frame(), 1);
    ASSERT_EQ(e.mode, 1);
    auto* c = dynamic_cast<CObjectItem*>(e.cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->moved, it.number);
    EXPECT_FALSE(blocked(2, 2)) << "lifted from its cells";

    const float cash = group->cash;
    EXPECT_EQ(click_cell(7, 5), 1);
    EXPECT_EQ(e.mode, 0);
    EXPECT_EQ(e.move_mode, 1);
    EXPECT_EQ(it.rect_x1, 7);
    EXPECT_EQ(it.rect_y1, 5);
    EXPECT_TRUE(blocked(7, 5));
    EXPECT_EQ(floor->item_count(), 1);
    EXPECT_FLOAT_EQ(group->cash, cash) << "a move costs nothing";

    // Picked up again and the move cancelled: back in its cells.
    unpick(it);
    make_pickable(it);
    mouse_at_cell(7, 5);
    quick_click();
    frame();
    ASSERT_EQ(e.mode, 1);
    EXPECT_FALSE(blocked(7, 5));
    right_click();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(e.mode, 0);
    EXPECT_EQ(e.move_mode, 1);
    EXPECT_TRUE(blocked(7, 5));
}

// Alt and a click start placing a new item of the clicked one's type.
TEST_F(FloorEditTest, AltClickCopiesAnItem)
{
    Item& it = put(chair, 2, 2, 2, 2);
    make_pickable(it);
    FloorEdit& e = edit();
    mouse_at_cell(2, 2);
    input.modifiers = 16;
    quick_click();
    EXPECT_EQ(frame(), 1);
    input.modifiers = 0;
    ASSERT_EQ(e.mode, 1);
    auto* c = dynamic_cast<CObjectItem*>(e.cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->moved, 0);
    EXPECT_EQ(c->ghost_item()->def_number, chair);
    EXPECT_EQ(e.highlighted_floor, floor->number);
    click_cell(5, 5);
    EXPECT_EQ(floor->item_count(), 2);
}

// Mode 2: hovering shows whether the item can go; a double click removes
// it and the mode stays; the step never takes the input.
TEST_F(FloorEditTest, DeleteModeRemovesOnADoubleClick)
{
    Item& it = put(chair, 4, 4, 4, 4);
    make_pickable(it, true);
    FloorEdit& e = edit();
    e.set_mode(2);
    mouse_at_cell(8, 8);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(help_key(), "DeleteItem");
    mouse_at_cell(4, 4);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(floor->item_count(), 1);
    const int32_t number = it.number;
    double_click();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(item_array.get(number), nullptr);
    EXPECT_FALSE(blocked(4, 4));
    EXPECT_EQ(e.mode, 2);
    right_click();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(e.mode, 0);
}

TEST_F(FloorEditTest, RightClickInModeZeroClearsTheSelection)
{
    FloorEdit& e = edit();
    e.highlight_floor(floor->number);
    e.set_flag(1);
    right_click();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(e.highlighted_floor, 0);
    EXPECT_EQ(e.move_mode, 0);
    right_click();
    EXPECT_EQ(frame(), 0) << "nothing left to clear";
}

TEST_F(FloorEditTest, SelectedPlaceTakesNoInput)
{
    FloorEdit& e = edit();
    e.highlight_floor(floor->number);
    floor->set_highlighted(0);
    world_view.selected_place = place_list.add_new();
    right_click();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(e.highlighted_floor, floor->number);
    EXPECT_EQ(floor->highlighted, 0) << "no highlight refresh either";
    world_view.selected_place = 0;
    place_list.clear();
}

TEST_F(FloorEditTest, SelectedItemClassOfTheFloor)
{
    FloorEdit& e = edit();
    EXPECT_EQ(e.selected_item_class(), 0);
    e.highlight_floor(floor->number);
    floor->level = 1;
    EXPECT_EQ(e.selected_item_class(), -3);
    floor->level = 2;
    EXPECT_EQ(e.selected_item_class(), -2);
    floor_row().kind = FloorRow::kind_land;
    EXPECT_EQ(e.selected_item_class(), -4);
}

// A firm type that names a room kind: its building floors are furnished
// as that kind and its room list opens on the kinds under it; land stays -4.
TEST_F(FloorEditTest, AFirmTypesOwnKindStandsForItsBareFloors)
{
    std::vector<FirmTypeRow> types(1);
    types[0].room = 5;
    FirmTypeRes type_table;
    type_table.records = reinterpret_cast<uint8_t*>(types.data());
    type_table.count = 1;
    firm_res.firm_type = &type_table;
    ServiceLog log;
    RecordingMenuServices menus(log, menu_services());
    install_menu_services(&menus);

    FloorEdit& e = edit();
    e.highlight_floor(floor->number);
    floor->level = 1;
    EXPECT_EQ(e.selected_item_class(), 5);
    e.open_room_type_list();
    EXPECT_EQ(log.texts_of("menu.room_type_list_fill"),
              (std::vector<std::string>{std::to_string(firm->number) + " 5"}));
    floor_row().kind = FloorRow::kind_land;
    EXPECT_EQ(e.selected_item_class(), -4);
    // A kind of none: the floor's own codes and the top-level kinds.
    floor_row().kind = FloorRow::kind_floor;
    types[0].room = 0;
    EXPECT_EQ(e.selected_item_class(), -3);
    log.clear();
    e.open_room_type_list();
    EXPECT_EQ(log.texts_of("menu.room_type_list_fill"),
              (std::vector<std::string>{std::to_string(firm->number) + " 0"}));

    install_menu_services(nullptr);
    firm_res.firm_type = nullptr;
    type_table.records = nullptr;
    type_table.count = 0;
}

// The hint over the item menu shows only with nothing selected and an
// empty help line.
TEST_F(FloorEditTest, SelectFloorAreaHintOverTheItemMenu)
{
    ServiceLog log;
    RecordingMenuServices menus(log, menu_services());
    install_menu_services(&menus);
    menus.visible_menus = {FloorEdit::menu_item};
    FloorEdit& e = edit();
    const struct
    {
        bool over, selected, text_before;
        bool hint;
    } cases[] = {{true, false, false, true},
                 {false, false, false, false},
                 {true, true, false, false},
                 {true, false, true, false}};
    for (const auto& k : cases) {
        game.set_help_text(k.text_before ? "other" : nullptr);
        menus.mouse_over_item_menu = k.over;
        e.highlighted_floor = k.selected ? floor->number : 0;
        no_click();
        frame();
        EXPECT_EQ(help_key() == "selectFloorArea", k.hint) << k.over << k.selected;
    }
    install_menu_services(nullptr);
}

} // namespace
