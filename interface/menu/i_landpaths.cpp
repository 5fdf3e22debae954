// The land mode menu's pathway and pool menus: a path type lays path tiles
// and delete removes them; a pool type, a shape for pools and a style lay
// pool tiles, delete removes them. Costs show while the pointer is on a
// type button.
#include "build/CObjectAddTile.h"
#include "build/LandEdit.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "ilib/FormatText.h"
#include "menu/i_buyland.h"
#include "menu/i_landmode.h"
#include "world/ViewInput.h"

#include <cstdio>

namespace {

// Position in the path button arrays. The kind stored for this button is path_kind_delete, which
// happens to be 3 as well.
constexpr int path_delete = 3; // the delete button's index
// The order carries meaning: press_path_button turns index i into variant i + 1, so moving a name
// changes which tile its button lays.
const char* const path_names[LandModeMenu::path_buttons] = {
    "LandModeMenuPathTypeRoadButton", "LandModeMenuPathTypeGroundButton",
    "LandModeMenuPathTypeSandButton", "LandModeMenuPathTypeDeleteButton"};
// Written out in full because the suffix varies: the road entry has no "Texture" part, so these
// names can't be built from path_names.
const char* const path_selected_names[LandModeMenu::path_buttons] = {
    "LandModeMenuPathTypeRoadButton_Selected", "LandModeMenuPathTypeGroundButtonTexture_Selected",
    "LandModeMenuPathTypeSandButtonTexture_Selected",
    "LandModeMenuPathTypeDeleteButtonTexture_Selected"};
constexpr int32_t path_cost = 200, path_upkeep = 40;

// Indexes 0 to 2 are types, 3 to 7 shapes, 8 to 10 ground styles and 11 to 13 pool styles. The
// last two groups share their names and differ only in the parent they are looked up under.
const char* const pool_names[LandModeMenu::pool_button_count] = {
    "LandModeMenuPoolTypePoolButton",         "LandModeMenuPoolTypeGroundButton",
    "LandModeMenuPoolTypeDeleteButton",       "LandModeMenuPoolShapeStraightEdgesButton",
    "LandModeMenuPoolShapeDiagonalsButton",   "LandModeMenuPoolShapeTigitCurvesButton",
    "LandModeMenuPoolShapeLooseCurvesButton", "LandModeMenuPoolShapeGroundButton",
    "LandModeMenuPoolStyleButton1",           "LandModeMenuPoolStyleButton2",
    "LandModeMenuPoolStyleButton3",           "LandModeMenuPoolStyleButton1",
    "LandModeMenuPoolStyleButton2",           "LandModeMenuPoolStyleButton3"};
// Shape number for buttons 3 to 7, indexed from the first shape button: button 4 gives shape 3,
// button 7 gives shape 1.
constexpr int32_t shape_of_button[5] = {2, 3, 4, 5, 1};
constexpr int ground_shape_button = 7;
// A type is its button index plus one, which leaves 3 for pool_type_delete.
constexpr int32_t pool_type_pool = 1, pool_type_ground = 2;
// Building cost and monthly upkeep of pool and ground tiles.
constexpr int32_t pool_costs[2][2] = {{1000, 200}, {400, 80}};

// A control that has no object is skipped, so callers can run over whole button groups without
// checking each one.
void set_look(uint32_t control, bool on)
{
    if (DialogObject* o = Menu::object_of(control))
        o->set_option_flag1(on);
}

bool over(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    return o && o->mouse_over();
}

void write_costs(uint32_t cost_text, uint32_t upkeep_text, int32_t cost, int32_t upkeep)
{
    Menu::set_control_text(cost_text,
                           land_menus::section_format("LandModeMenu", "BuildingCost", {cost}));
    Menu::set_control_text(upkeep_text, land_menus::section_format(
                                            "LandModeMenu", "MonthlyMaintenanceCost", {upkeep}));
}

} // namespace

// Parents have to be found before their children, since each lookup starts from the id stored just
// above it.
void LandModeMenu::bind_tile_menus()
{
    path_costs_group = find_in(path_menu, "LandPathMenuCostsGroup");
    path_cost_text = find_in(path_costs_group, "LandPathMenuBuildingCostMessageText");
    path_maintenance_text =
        find_in(path_costs_group, "LandPathMenuMonthlyMaintenanceCostMessageText");
    for (int i = 0; i < path_buttons; ++i) {
        path_button_controls[i] = find_in(path_menu, path_names[i]);
        path_selected[i] = find_in(path_button_controls[i], path_selected_names[i]);
    }
    pool_shape_menu = find_in(pool_menu, "LandPoolShapeMenu");
    pool_style_menu_a = find_in(pool_menu, "LandPoolStyleMenu");
    // Same dialog name as the menu before, but looked up inside the shape menu. This one serves
    // pool styles, the other ground styles.
    pool_style_menu_b = find_in(pool_shape_menu, "LandPoolStyleMenu");
    pool_costs_group = find_in(pool_menu, "LandPoolMenuCostsGroup");
    pool_cost_text = find_in(pool_costs_group, "LandPoolMenuBuildingCostMessageText");
    pool_maintenance_text =
        find_in(pool_costs_group, "LandPoolMenuMonthlyMaintenanceCostMessageText");
    for (int i = 0; i < pool_button_count; ++i) {
        const uint32_t parent = i < first_shape_button     ? pool_menu
                                : i < first_style_a_button ? pool_shape_menu
                                : i < first_style_b_button ? pool_style_menu_a
                                                           : pool_style_menu_b;
        pool_buttons[i] = find_in(parent, pool_names[i]);
        char selected[96];
        // The pool names follow one pattern, so the child's name is derived. The longest result is
        // 49 characters and fits the buffer.
        std::snprintf(selected, sizeof selected, "%s_Selected", pool_names[i]);
        pool_selected[i] = find_in(pool_buttons[i], selected);
    }
}

// Walks from the editor's place to its land, the owning firm and that firm's outdoor floor; a gap
// anywhere along the way ends in nullptr. Callers pass the result straight to dynamic_cast, which
// turns nullptr into nullptr, so a refused tool simply gets no tile kind or variant.
CObject* LandModeMenu::start_tile_tool(int32_t tool)
{
    LandEdit* e = view_input.land_edit;
    const Place* p = e ? place_list.get(e->place) : nullptr;
    const Land* l = p ? p->get_land() : nullptr;
    const Firm* firm = l ? firm_list.get(l->owner_firm()) : nullptr;
    const Floor* f = firm ? firm->get_outdoor_floor(1) : nullptr;
    // Tiles go on the land's own floor; without one nothing starts.
    if (!e || !f || !e->tool_valid(tool))
        return nullptr;
    e->set_tool(tool);
    // Read only after set_tool, so that the cursor being configured belongs to the new tool.
    CObject* c = e->cursor;
    if (!c)
        return nullptr;
    c->set_ghost(nullptr);
    c->height = f->position.z;
    c->set_floor(f->number);
    c->layout = 0;
    // Layout and room are set through the tile class, so a cursor of another class skips this step
    // and is still returned.
    if (auto* t = dynamic_cast<CObjectTile*>(c)) {
        t->set_layout(0);
        t->set_room(0);
    }
    return c;
}

// ---- the pathway menu

void LandModeMenu::set_path_menu_open(int32_t open)
{
    if (path_menu_open == open)
        return;
    path_menu_open = open;
    // Opening and closing both drop the kind but keep the variant. If the kind was not already 0,
    // this also runs check_tool.
    set_path_kind(0, path_variant);
    for (int i = 0; i < path_buttons; ++i) {
        set_look(path_button_controls[i], false);
        set_look(path_selected[i], false);
    }
    refresh_path_menu();
}

// Stores both values before check_tool, which judges the running tool by the current choices. An
// unchanged pair returns early and leaves the tool alone.
void LandModeMenu::set_path_kind(int32_t kind, int32_t variant)
{
    if (path_kind == kind && path_variant == variant)
        return;
    path_kind = kind;
    path_variant = variant;
    check_tool();
}

void LandModeMenu::set_hovered_path_button(int32_t button)
{
    if (hovered_path_button == button)
        return;
    hovered_path_button = button;
    refresh_path_menu();
}

// Clears marks and choice but leaves path_menu_open as it is, so an open menu stays open.
void LandModeMenu::reset_path_menu()
{
    for (int i = 0; i < path_buttons; ++i) {
        set_look(path_button_controls[i], false);
        set_look(path_selected[i], false);
    }
    set_path_kind(0, 0);
    refresh_path_menu();
}

void LandModeMenu::refresh_path_menu()
{
    land_menus::show_if(path_menu, path_menu_open == 1);
    if (!object_of(path_costs_group))
        return;
    // Hover values are button index plus one: 1 to 3 lay tiles and cost the same, while 4 (delete)
    // and 0 (no button) hide the costs.
    if (hovered_path_button >= 1 && hovered_path_button <= 3) {
        show_control(path_costs_group);
        write_costs(path_cost_text, path_maintenance_text, path_cost, path_upkeep);
    } else {
        hide_control(path_costs_group);
    }
}

void LandModeMenu::press_path_button(int i)
{
    for (int k = 0; k < path_buttons; ++k) {
        set_look(path_button_controls[k], false);
        set_look(path_selected[k], false);
    }
    set_look(path_button_controls[i], true);
    // Delete keeps the last variant. The others share kind 2 and differ by variant, so the sand
    // button at index 2 gives kind 2, variant 3.
    if (i == path_delete)
        set_path_kind(path_kind_delete, path_variant);
    else
        set_path_kind(2, i + 1);
    set_look(path_selected[i], true);
}

void LandModeMenu::process_path_menu()
{
    for (int i = 0; i < path_buttons; ++i) {
        if (!clicked(path_button_controls[i]))
            continue;
        // The choice must be stored before the tool starts, because the new cursor takes its kind
        // and variant from path_kind and path_variant below.
        press_path_button(i);
        if (i == path_delete) {
            start_tile_tool(LandEdit::tool_delete_path_tiles);
        } else if (auto* c = dynamic_cast<CObjectAddTile*>(
                       start_tile_tool(LandEdit::tool_add_path_tiles))) {
            c->set_tile_kind(path_kind);
            c->set_tile_variant(path_variant);
        }
        // One click is handled per pass, and the hover state is left as it was until the next pass
        // without a click.
        return;
    }
    int32_t hovered = 0;
    for (int i = 0; i < path_buttons; ++i)
        if (over(path_button_controls[i]))
            hovered = i + 1;
    set_hovered_path_button(hovered);
}

// ---- the pool menu

void LandModeMenu::clear_pool_looks(int first, int count)
{
    for (int i = first; i < first + count && i < pool_button_count; ++i) {
        set_look(pool_buttons[i], false);
        set_look(pool_selected[i], false);
    }
}

void LandModeMenu::set_pool_menu_open(int32_t open)
{
    if (pool_menu_open == open)
        return;
    pool_menu_open = open;
    set_pool_type(0);
    // set_pool_type clears the marks of shapes and styles only, so the type buttons are cleared
    // here.
    clear_pool_looks(0, first_shape_button);
    refresh_pool_menu();
    check_tool();
}

// A new type discards the choices that hang on it: shape goes to 0, and shape and ground style
// marks are cleared. Pressing the current type again returns early and keeps the chosen shape.
void LandModeMenu::set_pool_type(int32_t type)
{
    if (pool_type == type)
        return;
    pool_type = type;
    set_pool_shape(0);
    clear_pool_looks(first_shape_button, first_style_a_button - first_shape_button);
    update_shape_menu();
    clear_pool_looks(first_style_a_button, 3);
    // Needed even though set_pool_shape may have done it: that call returns early when the shape
    // is already 0, and the ground style menu depends on the type.
    update_style_menus();
}

// Pool styles belong to a shape, so a change of shape resets pool_style to 0 and clears its marks.
void LandModeMenu::set_pool_shape(int32_t shape)
{
    if (pool_shape == shape)
        return;
    pool_shape = shape;
    pool_style = 0;
    clear_pool_looks(first_style_b_button, 3);
    update_style_menus();
}

void LandModeMenu::set_hovered_pool_type(int32_t type)
{
    if (hovered_pool_type == type)
        return;
    hovered_pool_type = type;
    refresh_pool_menu();
}

void LandModeMenu::update_shape_menu()
{
    if (pool_type != pool_type_pool) {
        hide_control(pool_shape_menu);
        return;
    }
    show_control(pool_shape_menu);
    // Shows every shape button except index 7, the one that maps to shape 1.
    for (int i = first_shape_button; i < first_style_a_button; ++i)
        land_menus::show_if(pool_buttons[i], i != ground_shape_button);
}

void LandModeMenu::update_style_menus()
{
    land_menus::show_if(pool_style_menu_a, pool_type == pool_type_ground);
    land_menus::show_if(pool_style_menu_b, pool_shape != 0);
}

void LandModeMenu::refresh_pool_menu()
{
    land_menus::show_if(pool_menu, pool_menu_open == 1);
    if (!object_of(pool_costs_group))
        return;
    if (hovered_pool_type == pool_type_pool || hovered_pool_type == pool_type_ground) {
        show_control(pool_costs_group);
        // Types 1 and 2 index the table from 0, so type 2 reads 400 and 80. The check above keeps
        // delete (3) and 0 out of the array.
        const int32_t* c = pool_costs[hovered_pool_type - 1];
        write_costs(pool_cost_text, pool_maintenance_text, c[0], c[1]);
    } else {
        hide_control(pool_costs_group);
    }
}

// Writes the fields directly rather than through set_pool_type, so pool_shape keeps its value and
// check_tool is not run.
void LandModeMenu::reset_pool_menu()
{
    clear_pool_looks(pool_type_delete - 1, 1);
    clear_pool_looks(first_style_b_button, 3);
    pool_style = 0;
    update_style_menus();
    update_shape_menu();
    clear_pool_looks(0, first_shape_button);
    pool_type = 0;
    clear_pool_looks(first_style_a_button, 3);
    ground_style = 0;
    update_style_menus();
    refresh_pool_menu();
}

void LandModeMenu::press_pool_button(int i)
{
    const int first = i < first_shape_button     ? 0
                      : i < first_style_a_button ? first_shape_button
                      : i < first_style_b_button ? first_style_a_button
                                                 : first_style_b_button;
    // Only the pressed button's own group is cleared, so one button per group stays marked. The
    // setters below clear later groups only, which is why the new mark survives them.
    clear_pool_looks(first, first == first_shape_button ? 5 : 3);
    set_look(pool_buttons[i], true);
    set_look(pool_selected[i], true);
    if (i < first_shape_button)
        set_pool_type(i + 1);
    else if (i < first_style_a_button)
        set_pool_shape(shape_of_button[i - first_shape_button]);
    else if (i < first_style_b_button)
        ground_style = i - first_style_a_button + 1;
    else
        pool_style = i - first_style_b_button + 1;
}

void LandModeMenu::process_pool_menu()
{
    int32_t hovered = 0;
    for (int i = 0; i < first_shape_button; ++i) {
        if (over(pool_buttons[i]))
            hovered = i + 1;
        if (!clicked(pool_buttons[i]))
            continue;
        if (i == pool_type_delete - 1)
            start_tile_tool(LandEdit::tool_delete_pool_tiles);
        press_pool_button(i);
        return;
    }
    for (int i = first_shape_button; i < first_style_a_button; ++i) {
        // Shape and style buttons show the costs of the type already chosen, so the prices stay up
        // while the pointer moves on from the type buttons.
        if (over(pool_buttons[i]))
            hovered = pool_type;
        if (clicked(pool_buttons[i])) {
            press_pool_button(i);
            return;
        }
    }
    for (int i = first_style_a_button; i < pool_button_count; ++i) {
        if (over(pool_buttons[i]))
            hovered = pool_type;
        if (!clicked(pool_buttons[i]))
            continue;
        press_pool_button(i);
        const bool ground = i < first_style_b_button;
        if (auto* c =
                dynamic_cast<CObjectAddTile*>(start_tile_tool(LandEdit::tool_add_pool_tiles))) {
            // Ground tiles are always kind 1; pool tiles use the shape as kind. Shape button 4
            // followed by style button 12 gives kind 3, variant 2.
            c->set_tile_kind(ground ? 1 : pool_shape);
            c->set_tile_variant(ground ? ground_style : pool_style);
        }
        // Must follow the cursor setup, because it zeroes ground_style and pool_style.
        reset_pool_menu();
        return;
    }
    set_hovered_pool_type(hovered);
}
