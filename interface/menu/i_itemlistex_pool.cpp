// The item browser's pool menu: pool, ground or delete, a shape for pools,
// then a style starts laying tiles; delete starts removing them. Costs show
// while the pointer is on a pool type or one of its shapes and styles.
#include "menu/i_itemlistex.h"

#include "build/CObject.h"
#include "build/CObjectAddTile.h"
#include "build/FloorEdit.h"
#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogResSets.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/FormatText.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cstdio>

namespace {

// Indexed by button number: 0 to 2 are the types, 3 to 7 the shapes, 8 to 10 the first style row
// and 11 to 13 the second. Both style rows use the same three names, so a style button can be told
// apart only by the parent it is looked up under.
constexpr const char* button_names[ItemListEx::pool_button_count] = {
    "ItemPoolMenuPoolTypePoolButton",         "ItemPoolMenuPoolTypeGroundButton",
    "ItemPoolMenuPoolTypeDeleteButton",       "ItemPoolMenuPoolShapeStraightEdgesButton",
    "ItemPoolMenuPoolShapeDiagonalsButton",   "ItemPoolMenuPoolShapeTigitCurvesButton",
    "ItemPoolMenuPoolShapeLooseCurvesButton", "ItemPoolMenuPoolShapeGroundButton",
    "ItemPoolMenuPoolStyleButton1",           "ItemPoolMenuPoolStyleButton2",
    "ItemPoolMenuPoolStyleButton3",           "ItemPoolMenuPoolStyleButton1",
    "ItemPoolMenuPoolStyleButton2",           "ItemPoolMenuPoolStyleButton3",
};
// The shape of each shape button, from button 3 on.
constexpr int32_t shape_of_button[5] = {2, 3, 4, 5, 1};
// The last button of the shape row. Its entry in shape_of_button is 7 - 3 = 4, which gives shape
// 1.
constexpr int ground_shape_button = 7;
constexpr int32_t pool_type_pool = 1;
constexpr int32_t pool_type_ground = 2;

bool pressed_now(uint32_t control)
{
    return Menu::clicked(control);
}

bool over(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    return o && o->mouse_over();
}

void set_look(uint32_t control, bool on)
{
    if (DialogObject* o = Menu::object_of(control))
        o->set_option_flag1(on);
}

// Without a format string the control keeps the text it had.
void write(uint32_t text, const char* key, int32_t value)
{
    if (const char* f = Menu::section_text("ItemListEx", key))
        Menu::set_control_text(text, format_text(f, value));
}

} // namespace

// The menus are looked up before the buttons because each search starts from a handle found
// earlier. A missing control does not make this fail; the result tells only whether there is a
// class panel.
bool ItemListEx::bind_pool_menu()
{
    pool_menu = find_in(class_panel, "ItemPoolMenu");
    pool_shape_menu = find_in(pool_menu, "ItemPoolShapeMenu");
    pool_style_menu_a = find_in(pool_menu, "ItemPoolStyleMenu");
    pool_costs_group = find_in(pool_menu, "ItemPoolMenuCostsGroup");
    pool_style_menu_b = find_in(pool_shape_menu, "ItemPoolStyleMenu");
    for (int i = 0; i < pool_button_count; ++i) {
        const uint32_t parent = i < first_shape_button     ? pool_menu
                                : i < first_style_a_button ? pool_shape_menu
                                : i < first_style_b_button ? pool_style_menu_a
                                                           : pool_style_menu_b;
        pool_buttons[i] = find_in(parent, button_names[i]);
        char selected[96];
        // The longest name has 40 characters, so with the suffix and the closing zero it takes 50
        // of the 96 bytes.
        std::snprintf(selected, sizeof selected, "%s_Selected", button_names[i]);
        pool_selected[i] = find_in(pool_buttons[i], selected);
    }
    pool_cost_text = find_in(pool_costs_group, "ItemPoolMenuBuildingCostMessageText");
    pool_maintenance_text =
        find_in(pool_costs_group, "ItemPoolMenuMonthlyMaintenanceCostMessageText");
    return class_panel != 0;
}

// A button is lit through two controls, itself and its _Selected child, so both are switched off
// together. The range is cut at pool_button_count.
void ItemListEx::clear_pool_looks(int first, int count)
{
    for (int i = first; i < first + count && i < pool_button_count; ++i) {
        set_look(pool_buttons[i], false);
        set_look(pool_selected[i], false);
    }
}

void ItemListEx::update_shape_menu()
{
    if (pool_type != pool_type_pool && pool_type != pool_type_ground) {
        hide_control(pool_shape_menu);
        return;
    }
    show_control(pool_shape_menu);
    for (int i = first_shape_button; i < first_style_a_button; ++i) {
        const bool ground = i == ground_shape_button;
        // The ground button shows when the type is ground and the other four when it is pool, so
        // the two sides must agree for a button to be visible.
        if (ground == (pool_type == pool_type_ground))
            show_control(pool_buttons[i]);
        else
            hide_control(pool_buttons[i]);
    }
}

void ItemListEx::update_style_menu_a()
{
    if (pool_type == pool_type_ground)
        show_control(pool_style_menu_a);
    else
        hide_control(pool_style_menu_a);
}

void ItemListEx::update_style_menu_b()
{
    if (pool_shape != 0)
        show_control(pool_style_menu_b);
    else
        hide_control(pool_style_menu_b);
}

// Going from pool with shape 3 to ground drops the shape to 0, which also hides the second style
// row, then leaves button 7 alone in the shape row and opens the first style row.
void ItemListEx::set_pool_type(int32_t t)
{
    // Pressing the current type again must not throw away the shape already chosen.
    if (t == pool_type)
        return;
    pool_type = t;
    set_pool_shape(0);
    clear_pool_looks(first_shape_button, 5);
    update_shape_menu();
    clear_pool_looks(first_style_a_button, 3);
    update_style_menu_a();
}

void ItemListEx::set_pool_shape(int32_t s)
{
    if (s == pool_shape)
        return;
    // A style belongs to the shape it was picked under, so a new shape starts with style 0 and an
    // unlit style row.
    pool_shape = s;
    style_b = 0;
    clear_pool_looks(first_style_b_button, 3);
    update_style_menu_b();
}

void ItemListEx::set_hover_pool(int32_t h)
{
    if (h == hover_pool)
        return;
    hover_pool = h;
    refresh_pool_costs();
}

// Lights one button within its own row and stores the choice, without starting a tool. Button 4
// gives shape_of_button[4 - 3] = 3, and button 12 gives style_b = 12 - 11 + 1 = 2.
void ItemListEx::press_pool_button(int index)
{
    if (index < 0 || index >= pool_button_count)
        return;
    const int first = index < first_shape_button     ? 0
                      : index < first_style_a_button ? first_shape_button
                      : index < first_style_b_button ? first_style_a_button
                                                     : first_style_b_button;
    // The shape row holds five buttons and the other rows three. The clearing comes first, or it
    // would put out the button lit below.
    clear_pool_looks(first, first == first_shape_button ? 5 : 3);
    set_look(pool_buttons[index], true);
    set_look(pool_selected[index], true);
    if (index < first_shape_button) {
        // Button 2, delete, has no pool type and leaves pool_type as it is.
        if (index < 2)
            set_pool_type(index + 1);
    } else if (index < first_style_a_button) {
        set_pool_shape(shape_of_button[index - first_shape_button]);
    } else if (index < first_style_b_button) {
        style_a = index - first_style_a_button + 1;
    } else {
        style_b = index - first_style_b_button + 1;
    }
}

// Handles at most one click a pass and returns true when it did. The hover is passed on only at
// the end, so a pass with a click leaves the costs as they were.
bool ItemListEx::process_pool_menu()
{
    const DialogObject* menu = object_of(pool_menu);
    if (!menu || !menu->is_active())
        return false;
    int32_t hovered = 0;
    for (int i = 0; i < first_shape_button; ++i) {
        if (over(pool_buttons[i]))
            hovered = i + 1;
        if (!pressed_now(pool_buttons[i]))
            continue;
        if (i < 2) {
            press_pool_button(i);
        } else {
            // Delete leaves its row unlit: the looks are cleared, the removal tool is started and
            // the browser closes.
            clear_pool_looks(0, first_shape_button);
            start_pool_removal();
            hide();
        }
        return true;
    }
    for (int i = first_shape_button; i < first_style_a_button; ++i) {
        // A shape or style has no price of its own, so it stands for the chosen type; with no type
        // chosen this is 0 and shows no costs.
        if (over(pool_buttons[i]))
            hovered = pool_type;
        if (pressed_now(pool_buttons[i])) {
            press_pool_button(i);
            return true;
        }
    }
    for (int i = first_style_a_button; i < pool_button_count; ++i) {
        if (over(pool_buttons[i]))
            hovered = pool_type;
        if (!pressed_now(pool_buttons[i]))
            continue;
        press_pool_button(i);
        // The first style row is for ground, which is shape 1, so button 9 starts shape 1 with
        // style 2. The second row uses the shape picked before: shape 3 and button 12 start shape
        // 3 with style 2.
        if (i < first_style_b_button)
            start_pool_tiles(1, style_a);
        else
            start_pool_tiles(pool_shape, style_b);
        hide();
        return true;
    }
    set_hover_pool(hovered);
    return false;
}

// Decides first whether the whole menu shows, by the chosen class, and then whether the costs do.
// Hovering delete gives 3, which has no row in pool_costs and hides the group.
void ItemListEx::refresh_pool_costs()
{
    if (!object_of(pool_menu))
        return;
    if (chosen_class != class_pool) {
        hide_control(pool_menu);
        return;
    }
    show_control(pool_menu);
    if (!object_of(pool_costs_group))
        return;
    if (hover_pool == pool_type_pool || hover_pool == pool_type_ground) {
        show_control(pool_costs_group);
        const int32_t* costs = pool_costs[hover_pool - 1];
        write(pool_cost_text, "BuildingCost", costs[0]);
        write(pool_maintenance_text, "MonthlyMaintenanceCost", costs[1]);
    } else {
        hide_control(pool_costs_group);
    }
}

void ItemListEx::reset_pool_menu()
{
    clear_pool_looks(first_style_b_button, 3);
    update_style_menu_b();
    style_b = 0;
    update_shape_menu();
    update_style_menu_a();
    clear_pool_looks(0, first_shape_button);
    pool_type = 0;
    refresh_pool_costs();
}

// Replays the presses. The type must come first, since changing it resets the shape; type 2 with
// shape 1 presses button 1 and then button 7. A shape of 0 presses nothing.
void ItemListEx::restore_pool_menu(int32_t type, int32_t shape)
{
    if (type == pool_type_pool || type == pool_type_ground)
        press_pool_button(type - 1);
    for (int i = 0; i < 5 && shape; ++i)
        if (shape_of_button[i] == shape)
            press_pool_button(first_shape_button + i);
}

namespace {

// The floor the pool tools work on, and the layout and room when a room of
// a layout is selected.
Floor* pool_place(const FloorEdit& fe, Layout*& layout, Room*& room)
{
    layout = layout_list.get(fe.selected_layout);
    room = room_list.get(fe.selected_room);
    // Both must be found. Otherwise both pointers are cleared, so the caller can test the layout
    // alone and still rely on the room.
    if (layout && room)
        return floor_list.get(room->floor);
    layout = nullptr;
    room = nullptr;
    return floor_list.get(world_view.focus_floor);
}

CObject* start_tool(int32_t mode)
{
    FloorEdit* fe = view_input.floor_edit;
    Layout* l = nullptr;
    Room* r = nullptr;
    Floor* f = fe ? pool_place(*fe, l, r) : nullptr;
    // The mode is checked before anything changes, so a refusal leaves the editor in its current
    // mode.
    if (!f || !fe->mode_allowed(mode))
        return nullptr;
    fe->set_mode(mode);
    // Read after set_mode, so the setup below applies to the cursor the new mode works with.
    CObject* c = fe->cursor;
    if (c) {
        c->set_ghost(nullptr);
        c->height = f->position.z;
        c->set_floor(f->number);
        if (l) {
            c->layout = l->number;
            if (auto* t = dynamic_cast<CObjectTile*>(c)) {
                t->set_layout(l->number);
                t->set_room(r->number);
            }
        }
    }
    return c;
}

} // namespace

void ItemListEx::start_pool_tiles(int32_t shape, int32_t style)
{
    // The cast also takes the null of a refused start, and then no kind or variant is set.
    if (auto* c = dynamic_cast<CObjectAddTile*>(start_tool(FloorEdit::mode_add_pool_tiles))) {
        c->set_tile_kind(shape);
        c->set_tile_variant(style);
    }
}

void ItemListEx::start_pool_removal()
{
    start_tool(FloorEdit::mode_delete_pool_tiles);
}
