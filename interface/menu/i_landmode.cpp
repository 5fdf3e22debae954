/*
 * Runs the land mode menu: it turns clicks on five tabs, their sub-menus and the move and delete
 * buttons into choices of a firm, an item, or pool and path work, and hands these to the land
 * editor as tools. The marks on the tab and sub-menu buttons are the state from which refresh_tabs
 * and refresh_sub_menu decide what is open. A changed choice leads to check_tool, which puts the
 * editor's tool away once no choice backs it, so the fields must be set before that call. process
 * reads the input and handles at most one button of the menu's own in a call, while update
 * refreshes prices and the turning preview. The controls exist between create and release, but the
 * choices outlive both.
 */
#include "menu/i_landmode.h"

#include "build/CObjectAddFirm.h"
#include "build/FloorEdit.h"
#include "build/LandEdit.h"
#include "build/PreviewObject.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Group.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "menu/i_buyland.h"
#include "tables/FirmDefTables.h"
#include "window/SystemCursor.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using land_menus::set_text_look;
using land_menus::show_if;

constexpr int32_t key_escape = 27;
constexpr int32_t can_build_hotel = 0;
constexpr int32_t can_add_exterior_item = 8;

// Indexed by the tab number, in the same order as sub_menu_names and the rows of sub_button_table.
const char* const tab_button_names[LandModeMenu::tab_count] = {
    "LandModeMenuAddFirmButton", "LandModeMenuAddFirmTwoButton", "LandModeMenuAddItemButton",
    "LandModeMenuAddPoolButton", "LandModeMenuAddFacButton"};
const char* const sub_menu_names[LandModeMenu::tab_count] = {
    "LandModeMenuAddFirmMenu", "LandModeMenuAddFirmTwoMenu", "LandModeMenuAddItemMenu",
    "LandModeMenuAddPoolMenu", "LandModeMenuAddFacMenu"};

// Each sub-menu button and what it chooses: a firm kind on tabs 0 and 1,
// an item category on tabs 2 to 4, where -1 opens the pathway (tab 2) or
// the pool menu (tab 3) instead of a list.
constexpr int32_t opens_menu = -1;
struct SubButton
{
    // Searched for inside the tab's own sub-menu, so the row and column here must match the
    // control layout.
    const char* name;
    // On tab 4 a choice of 0 selects no category, which hides the item list.
    int32_t choice;
};
const SubButton sub_button_table[LandModeMenu::tab_count][LandModeMenu::sub_buttons] = {
    {{"LandModeMenuUrbanModernDuzavMenuButton", 2},
     {"LandModeMenuUrbanClassicDuzavMenuButton", 3},
     {"LandModeMenuInnMenuButton", 4},
     {"LandModeMenuMotelMenuButton", 5},
     {"LandModeMenuResortDuzavMenuButton", 6}},
    {{"LandModeMenuSpaCenterMenuButton", 1},
     {"LandModeMenuFirmMenuTwoButton2", 1},
     {"LandModeMenuFirmMenuTwoButton3", 1},
     {"LandModeMenuFirmMenuTwoButton4", 1},
     {"LandModeMenuFirmMenuTwoButton5", 1}},
    {{"LandModeMenuPlantsMenuButton", 1},
     {"LandModeMenuPathsMenuButton", opens_menu},
     {"LandModeMenuParksMenuButton", 2},
     {"LandModeMenuBenchesMenuButton", 3},
     {"LandModeMenuStatuesMenuButton", 4}},
    {{"LandModeMenuSwimmingPoolMenuButton", opens_menu},
     {"LandModeMenuPoolFacilitiesMenuButton", 6},
     {"LandModeMenuSunLoungersMenuButton", 7},
     {"LandModeMenuPoolSpasMenuButton", 8},
     {"LandModeMenuChangingRoomsMenuButton", 9}},
    {{"LandModeMenuFacMenuButton1", 10},
     {"LandModeMenuFacMenuButton2", 11},
     {"LandModeMenuFacMenuButton3", 0},
     {"LandModeMenuFacMenuButton4", 13},
     {"LandModeMenuFacMenuButton5", 0}},
};

LandEdit* land_edit()
{
    return view_input.land_edit;
}

// Null when there is no land editor or its place number leads to no place.
Place* edited_place()
{
    const LandEdit* e = land_edit();
    return e ? place_list.get(e->place) : nullptr;
}

const FirmDefRow* firm_row(int32_t row)
{
    // Rows count from 1, so the 0 of an empty slot gives null like a number past the table.
    return row >= 1 && row <= firm_res.count ? firm_res.row(row) : nullptr;
}

// The kind's name and its place word by the firm type number.
struct KindWords
{
    const char* name;
    const char* place;
};
KindWords kind_words(int32_t type)
{
    static const KindWords words[] = {{"DuzavName", "PlaceBuilding"},
                                      {"SpaCenterName", "PlaceSpaCenter"},
                                      {"UrbanModernDuzavName", "PlaceUrbanModernDuzav"},
                                      {"UrbanClassicDuzavName", "PlaceUrbanClassicDuzav"},
                                      {"InnName", "PlaceInn"},
                                      {"MotelName", "PlaceMotel"},
                                      {"ResortDuzavName", "PlaceResortDuzav"}};
    // Entry 0 is the general wording for a type outside 1 to 6; type 5, for example, takes
    // "MotelName" and "PlaceMotel".
    return type >= 1 && type <= 6 ? words[type] : words[0];
}

bool scenario_allows(int32_t permission)
{
    // A permission can be refused only by a scenario that is set and found in the table. Otherwise
    // everything is allowed.
    const ScenarioRow* s = game.scenario ? scenario_res.find(game.scenario) : nullptr;
    return !s || ScenarioRes::can(*s, permission);
}

bool marked(uint32_t control)
{
    // The open tab and the current sub-menu choice are read from this bit and not from a field, so
    // a mark has to be right before the refresh methods run.
    const DialogObject* o = Menu::object_of(control);
    return o && o->state_bit();
}

void set_mark(uint32_t control, bool on)
{
    if (DialogObject* o = Menu::object_of(control))
        o->set_option_flag1(on);
}

bool pressed(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    // The tab and sub-menu buttons answer to this test, the move and delete buttons to clicked.
    return o && o->left_pressed();
}

const DialogObject* active_object(uint32_t control)
{
    // Treats a missing control and an inactive one alike, so callers test for null once.
    const DialogObject* o = Menu::object_of(control);
    return o && o->is_active() ? o : nullptr;
}

void take_rect(const DialogObject& o, int32_t& l, int32_t& t, int32_t& r, int32_t& b)
{
    l = o.rect.x1;
    t = o.rect.y1;
    r = o.rect.x2;
    b = o.rect.y2;
}

// The rectangle around the active ones among the controls; it starts from
// the caller's rectangle when the first is not active.
bool widened_rect(const uint32_t* controls, int count, int32_t& l, int32_t& t, int32_t& r,
                  int32_t& b)
{
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const DialogObject* o = active_object(controls[i]);
        if (!o)
            continue;
        // The first control replaces the caller's rectangle and the later ones widen it: (10, 10,
        // 50, 30) followed by (60, 10, 100, 30) gives (10, 10, 100, 30). If none is active the
        // rectangle is left as it was.
        if (i == 0) {
            take_rect(*o, l, t, r, b);
        } else {
            l = std::min<int32_t>(l, o->rect.x1);
            t = std::min<int32_t>(t, o->rect.y1);
            r = std::max<int32_t>(r, o->rect.x2);
            b = std::max<int32_t>(b, o->rect.y2);
        }
        any = true;
    }
    return any;
}

bool active_rect(uint32_t control, int32_t& l, int32_t& t, int32_t& r, int32_t& b)
{
    const DialogObject* o = active_object(control);
    if (!o)
        return false;
    take_rect(*o, l, t, r, b);
    return true;
}

} // namespace

LandModeMenu::LandModeMenu() : item_list(std::make_unique<LandItemMenuManyLineList>())
{
    // The list's events need their owner before create binds them. The release call is qualified
    // because virtual dispatch does not reach a derived class during construction.
    item_events.owner = this;
    LandModeMenu::release();
}

LandModeMenu::~LandModeMenu()
{
    LandModeMenu::release();
}

bool LandModeMenu::create(uint32_t parent)
{
    // Clears what an earlier create left, so that creating twice does not mix old and new
    // controls.
    release();
    if (!create_dialog("LandModeMenu", parent))
        return false;
    firm_panel_one = find_in(dialog, "LandFirmMenuOne");
    firm_panel_two = find_in(dialog, "LandFirmMenuTwo");
    item_menu = find_in(dialog, "LandItemMenu");
    pool_menu = find_in(dialog, "LandPoolMenu");
    path_menu = find_in(dialog, "LandPathMenu");
    // These five panels are required, and without one of them the menu is taken down again. Other
    // controls are looked up without this test; their users go through object_of and skip what is
    // not there.
    if (!firm_panel_one || !firm_panel_two || !item_menu || !pool_menu || !path_menu) {
        release();
        return false;
    }
    for (int i = 0; i < tab_count; ++i) {
        // The sub-menu has to be found before its buttons, which are searched for inside it.
        sub_menus[i] = find_in(dialog, sub_menu_names[i]);
        tab_buttons[i] = find_in(dialog, tab_button_names[i]);
        for (int k = 0; k < sub_buttons; ++k)
            sub_menu_buttons[i][k] = find_in(sub_menus[i], sub_button_table[i][k].name);
    }
    move_button = find_in(dialog, "LandModeMenuMoveItemButton");
    delete_button = find_in(dialog, "LandModeMenuDelItemButton");
    const char* slot_names[3] = {"LandFirmMenuFirm1", "LandFirmMenuFirm2", "LandFirmMenuFirm3"};
    for (int k = 0; k < firm_slots; ++k) {
        FirmSlot& f = slots[k];
        // Both panels use the same three slot names, so the panel tells the slots apart: slot 4 is
        // "LandFirmMenuFirm2" in the second panel.
        f.slot = find_in(k < 3 ? firm_panel_one : firm_panel_two, slot_names[k % 3]);
        f.button = find_in(f.slot, "LandFirmMenuFirmGroupButton");
        f.selected = find_in(f.button, "LandFirmMenuFirmGroupButton_Selected");
        f.price = find_in(f.slot, "LandFirmMenuFirmGroupText");
    }
    // Each firm panel has its own detail box; refresh_firm_details shows at most one of the two.
    for (int k = 0; k < 2; ++k) {
        FirmDetail& d = details[k];
        d.box = find_in(k == 0 ? firm_panel_one : firm_panel_two,
                        k == 0 ? "LandFirmFirmMenuOne" : "LandFirmFirmMenuTwo");
        d.picture = find_in(d.box, "LandFirmFirmMenuFirmButton");
        d.kind = find_in(d.box, "LandFirmFirmMenuDuzavName");
        d.dimension = find_in(d.box, "LandFirmFirmMenuFirmDimension");
        d.cost = find_in(d.box, "LandFirmFirmMenuFirmDuzavCost");
        d.refusal = find_in(d.box, k == 0 ? "LandFirmFirmMenuCannotAddFirmDescriptionOne"
                                          : "LandFirmFirmMenuCannotAddFirmDescriptionTwo");
        d.refusal_text = find_in(d.refusal, "LandFirmFirmMenuCannotAddFirmDescription_Text");
    }
    item_body = find_in(item_menu, "LandItemMenuItemList");
    item_list->bind(&item_events, find_in(item_body, "LandItemMenuManyLineList"));
    item_detail = find_in(item_body, "LandItemItemMenu");
    item_model_show = find_in(item_detail, "LandItemItemMenuModelShow");
    item_name_text = find_in(item_detail, "LandItemItemMenuItemName");
    item_cost_text = find_in(item_detail, "LandItemItemMenuItemCost");
    bind_tile_menus();
    // The box stands only while an item is pointed at.
    refresh_item_details();
    return true;
}

void LandModeMenu::release()
{
    firm_panel_one = firm_panel_two = item_menu = pool_menu = path_menu = 0;
    move_button = delete_button = 0;
    // Destroys the preview together with the control that shows it. The choices, such as
    // chosen_item and item_category, are not reset here; reset does that.
    item_preview.reset();
    if (item_list)
        item_list->release();
    item_body = item_detail = item_model_show = item_name_text = item_cost_text = 0;
    pool_shape_menu = pool_style_menu_a = pool_style_menu_b = pool_costs_group = 0;
    pool_cost_text = pool_maintenance_text = 0;
    path_costs_group = path_cost_text = path_maintenance_text = 0;
    for (int i = 0; i < pool_button_count; ++i)
        pool_buttons[i] = pool_selected[i] = 0;
    for (int i = 0; i < path_buttons; ++i)
        path_button_controls[i] = path_selected[i] = 0;
    for (FirmSlot& f : slots)
        f = FirmSlot{};
    for (FirmDetail& d : details)
        d = FirmDetail{};
    for (int i = 0; i < tab_count; ++i) {
        sub_menus[i] = tab_buttons[i] = 0;
        for (uint32_t& b : sub_menu_buttons[i])
            b = 0;
    }
    Menu::release();
}

void LandModeMenu::tick(void*) {}

bool LandModeMenu::is_active() const
{
    const DialogObject* o = object_of(dialog);
    return o && o->is_active();
}

void LandModeMenu::hide()
{
    // Hiding ends a tool that has no choice behind it, but keeps one that has. place_chosen_firm
    // relies on this: the menu goes while the chosen firm stays on the cursor.
    check_tool();
    Menu::hide();
}

void LandModeMenu::update()
{
    if (!is_visible())
        return;
    // The player's cash can change while the menu is open, so the price colours are renewed on
    // each update.
    refresh_price_colours();
    turn_item_preview(game_sys.frame_real_time);
}

void LandModeMenu::update_for_firm()
{
    // The menu stands only while the editor has an existing place.
    const LandEdit* e = land_edit();
    if (e && place_list.get(e->place))
        Menu::show();
    else
        hide();
}

// ---- input

void LandModeMenu::leave()
{
    // The choices are cleared first and the menu is hidden last, because the check_tool in hide
    // judges the tool by what is left. A pool deleting choice is written straight to its field and
    // depends on that final check.
    reset_item_part();
    if (pool_type == pool_type_delete)
        pool_type = 0;
    set_path_kind(path_kind == path_kind_delete ? 0 : path_kind, 0);
    hide();
}

void LandModeMenu::process()
{
    if (!is_visible() || !dialog)
        return;
    if (GameSys::current_key(input) == key_escape) {
        // Takes the key out of the shared input, so that later readers in the same frame do not
        // act on it too.
        input.ev_char = 0;
        leave();
        return;
    }
    const FloorEdit* floors = view_input.floor_edit;
    // A quick right click closes the menu only when there is no floor editor or its mode is 0.
    if (dialog_manager.root_right_quick_click() && (!floors || floors->mode == 0)) {
        leave();
        return;
    }
    // From here on a handled button ends the call, since its handler may have opened or closed the
    // parts tested further down.
    for (int i = 0; i < tab_count; ++i) {
        if (pressed(tab_buttons[i])) {
            select_tab(i);
            return;
        }
    }
    if (clicked(move_button)) {
        choose_move();
        return;
    }
    if (clicked(delete_button)) {
        choose_delete();
        return;
    }
    for (int i = 0; i < tab_count; ++i) {
        for (int k = 0; k < sub_buttons; ++k) {
            if (pressed(sub_menu_buttons[i][k])) {
                press_sub_button(i, k);
                return;
            }
        }
    }
    // The first panel speaks for both: fill_firm_slots shows it for each kind but 0, and the
    // second only in addition to it.
    if (const DialogObject* panel = object_of(firm_panel_one); panel && panel->is_active())
        process_firms();
    if (const DialogObject* items = object_of(item_menu); items && items->is_active() && item_list)
        item_list->process();
    if (const DialogObject* paths = object_of(path_menu); paths && paths->is_active())
        process_path_menu();
    if (const DialogObject* pools = object_of(pool_menu); pools && pools->is_active())
        process_pool_menu();
}

void LandModeMenu::clear_tab_marks()
{
    for (uint32_t b : tab_buttons)
        set_mark(b, false);
}

void LandModeMenu::clear_move_mark()
{
    set_mark(move_button, false);
}

void LandModeMenu::clear_delete_mark()
{
    set_mark(delete_button, false);
}

void LandModeMenu::select_tab(int n)
{
    if (n < 0 || n >= tab_count)
        return;
    // The marks are changed first because refresh_tabs finds the tab to open by its mark.
    clear_tab_marks();
    clear_move_mark();
    clear_delete_mark();
    set_mark(tab_buttons[n], true);
    // Opening a tab ends moving or deleting. The action is cleared before the check, which then
    // finds the tool without backing.
    if (item_action != action_none) {
        item_action = action_none;
        check_tool();
    }
    refresh_tabs();
}

void LandModeMenu::choose_move()
{
    // With no tab marked, refresh_tabs below closes the open sub-menu, which also resets its firm
    // kind or item category.
    clear_tab_marks();
    clear_delete_mark();
    set_mark(move_button, true);
    // Has to be set before the mouse mode becomes 1, because check_tool ends that mode when the
    // action is not moving.
    item_action = action_move;
    check_tool();
    refresh_tabs();
    LandEdit* e = land_edit();
    if (e && e->tool_valid(LandEdit::tool_none)) {
        e->set_tool(LandEdit::tool_none);
        e->set_mouse_mode(1);
    }
}

void LandModeMenu::choose_delete()
{
    clear_tab_marks();
    clear_move_mark();
    set_mark(delete_button, true);
    // Set before check_tool and set_tool, because tool_stays keeps the deleting tool only under
    // this action.
    item_action = action_delete;
    check_tool();
    refresh_tabs();
    LandEdit* e = land_edit();
    if (e && e->tool_valid(LandEdit::tool_delete_item))
        e->set_tool(LandEdit::tool_delete_item);
}

void LandModeMenu::press_sub_button(int tab, int i)
{
    // The buttons of a sub-menu exclude one another, so the old mark goes before the new one is
    // set; refresh_sub_menu acts on the first mark it finds.
    for (uint32_t b : sub_menu_buttons[tab])
        set_mark(b, false);
    set_mark(sub_menu_buttons[tab][i], true);
    refresh_sub_menu(tab);
}

void LandModeMenu::refresh_tabs()
{
    const bool hotels = scenario_allows(can_build_hotel);
    const bool exterior = scenario_allows(can_add_exterior_item);
    // Tab 0 follows the scenario's hotel permission, and tabs 2 to 4 the one for exterior items.
    // Tab 1 is left as it is.
    for (int i : {0, 2, 3, 4}) {
        if (DialogObject* o = object_of(tab_buttons[i])) {
            if (i == 0 ? hotels : exterior)
                o->enable();
            else
                o->disable();
        }
    }
    // The first marked tab wins, and -1 leaves them all closed.
    int open = -1;
    for (int i = 0; i < tab_count && open < 0; ++i)
        if (marked(tab_buttons[i]))
            open = i;
    for (int i = 0; i < tab_count; ++i)
        set_sub_menu_open(i, i == open ? 1 : 0);
}

void LandModeMenu::set_sub_menu_open(int tab, int32_t open)
{
    // A repeated refresh stops here, so the choice made in a sub-menu that is already open
    // survives it.
    if (sub_menu_open[tab] == open)
        return;
    sub_menu_open[tab] = open;
    // Opening and closing both start from no choice. Tabs 0 and 1 share the firm kind and tabs 2
    // to 4 the item category, so switching between them must reset the shared value.
    if (tab <= 1) {
        set_firm_kind(0);
    } else {
        set_item_category(0);
        if (tab == 2)
            set_path_menu_open(0);
        else if (tab == 3)
            set_pool_menu_open(0);
    }
    // The marks are cleared before the refresh, which would otherwise apply the choice from the
    // last time the sub-menu was open.
    for (uint32_t b : sub_menu_buttons[tab])
        set_mark(b, false);
    refresh_sub_menu(tab);
}

void LandModeMenu::refresh_sub_menu(int tab)
{
    // Shows or hides the sub-menu, then applies the choice of its marked button. With no mark the
    // choices stay as they are.
    show_if(sub_menus[tab], sub_menu_open[tab] == 1);
    for (int k = 0; k < sub_buttons; ++k) {
        if (!marked(sub_menu_buttons[tab][k]))
            continue;
        const int32_t choice = sub_button_table[tab][k].choice;
        if (tab <= 1) {
            set_firm_kind(choice);
        } else if (tab == 4) {
            set_item_category(choice);
        } else {
            // The pathway or pool menu and the item list exclude each other. On tab 3 the first
            // button opens the pool menu and sets category 0, while the second closes the pool
            // menu and lists category 6.
            const int32_t open = choice == opens_menu ? 1 : 0;
            if (tab == 2)
                set_path_menu_open(open);
            else
                set_pool_menu_open(open);
            set_item_category(open ? 0 : choice);
        }
        return;
    }
}

// ---- the parts' choices

void LandModeMenu::set_firm_kind(int32_t kind)
{
    if (firm_kind == kind)
        return;
    firm_kind = kind;
    // The marks and the chosen firm belong to the old slots, so they are dropped before the slots
    // are filled with another kind.
    clear_slot_marks();
    set_chosen_firm(0);
    fill_firm_slots();
}

void LandModeMenu::clear_slot_marks()
{
    for (const FirmSlot& f : slots) {
        set_mark(f.button, false);
        set_mark(f.selected, false);
    }
}

void LandModeMenu::set_shown_firm(int32_t row)
{
    // process_firms calls this with the pointed firm each time, so the details are rebuilt only
    // when that firm changes.
    if (shown_firm == row)
        return;
    shown_firm = row;
    refresh_firm_details();
}

bool LandModeMenu::firm_fits(int32_t row)
{
    const FirmDefRow* r = firm_row(row);
    const Place* p = edited_place();
    const Land* l = p ? p->get_land() : nullptr;
    if (!r || !l)
        return false;
    // The plot may be turned by 90 degrees. A firm of 4 by 6 cells fits on land of 6 by 5:
    // straight it fails on 5 against 6, turned it needs 6 by 4. This compares sizes only; the
    // actual spot is searched for in place_chosen_firm.
    return (l->width >= r->land_width && l->height >= r->land_height) ||
           (l->width >= r->land_height && l->height >= r->land_width);
}

bool LandModeMenu::firm_affordable(int32_t row)
{
    const FirmDefRow* r = firm_row(row);
    const Group* g = group_list.get(group_list.player_group_number);
    // Cash equal to the cost is enough. An unknown row or a missing player group counts as not
    // affordable.
    return r && g && g->cash >= r->setup_cost;
}

void LandModeMenu::refresh_price_colours()
{
    for (int k = 0; k < firm_slots; ++k)
        if (slot_rows[k])
            set_text_look(slots[k].price, firm_affordable(slot_rows[k]) ? 0 : 1);
}

void LandModeMenu::refresh_firm_details()
{
    // A filled fourth slot means that the second panel is showing, so the details move to the box
    // there.
    const int in_use = slot_rows[3] ? 1 : 0;
    const FirmDefRow* r = firm_row(shown_firm);
    for (int k = 0; k < 2; ++k) {
        const FirmDetail& d = details[k];
        if (!d.box)
            continue;
        // The unused box is hidden, and both are when no firm is pointed at.
        if (!r || k != in_use) {
            hide_control(d.box);
            continue;
        }
        show_control(d.box);
        char picture[64];
        // Takes at most 32 characters of the name, so the prefix, the name and the terminator fit
        // into the buffer.
        std::snprintf(picture, sizeof picture, "Firm2_%.32s", r->head.name);
        set_button_textures(object_of(d.picture), 0, 0x1, picture, "btn_AllWall");
        const KindWords words = kind_words(static_cast<int32_t>(r->firm_type));
        set_control_text(d.kind, section_text("LandModeMenu", words.name));
        set_control_text(d.dimension,
                         land_menus::section_format("LandModeMenu", "Dimension",
                                                    {r->land_width, r->land_height,
                                                     static_cast<int32_t>(r->floor_count)}));
        set_control_text(d.cost,
                         land_menus::section_format("LandModeMenu", "Cost",
                                                    {land_menus::whole_units(r->setup_cost)}));
        if (!d.refusal)
            continue;
        set_control_text(d.refusal_text, "");
        const char* key = nullptr;
        // The land's size is tested before the cash, so a firm that fails both is reported as too
        // large for the land. Without an edited place no reason is given.
        if (edited_place())
            key = !firm_fits(shown_firm)         ? "AddFirmTooSmallLand"
                  : !firm_affordable(shown_firm) ? "AddFirmNoCash"
                                                 : nullptr;
        if (key && d.refusal_text) {
            const char* place = section_text("HELPMESSAGE", words.place);
            set_control_text(d.refusal_text,
                             land_menus::section_format("HELPMESSAGE", key, {place ? place : ""}));
            show_control(d.refusal);
        } else {
            hide_control(d.refusal);
        }
    }
}

void LandModeMenu::process_firms()
{
    for (int k = 0; k < firm_slots; ++k) {
        // A click ends the call before the hover test, because click_slot may have hidden the
        // menu.
        if (clicked(slots[k].button)) {
            click_slot(k);
            return;
        }
    }
    // The scan goes on past an empty slot, whose row is 0. If no filled slot is under the pointer,
    // 0 closes the detail box.
    int32_t over = 0;
    for (int k = 0; k < firm_slots && !over; ++k)
        if (DialogObject* b = object_of(slots[k].button); b && b->mouse_over())
            over = slot_rows[k];
    set_shown_firm(over);
}

void LandModeMenu::click_slot(int k)
{
    const int32_t row = slot_rows[k];
    // A firm that does not fit or cannot be paid for does not react to the click; the current
    // choice stays.
    if (!row || !edited_place() || !firm_fits(row) || !firm_affordable(row))
        return;
    clear_slot_marks();
    // Going through 0 makes a click on the firm already chosen count as a change and drops the old
    // tool first. The row was read at the top, so it is still at hand for the new choice.
    set_chosen_firm(0);
    set_mark(slots[k].button, true);
    set_chosen_firm(row);
    set_mark(slots[k].selected, true);
    place_chosen_firm();
}

void LandModeMenu::place_chosen_firm()
{
    LandEdit* e = land_edit();
    Place* p = edited_place();
    const FirmDefRow* r = firm_row(chosen_firm);
    // If the tool cannot be taken now, the camera and cursor are left alone, but the menu is
    // hidden all the same.
    if (e && p && r && e->tool_valid(LandEdit::tool_add_firm)) {
        e->set_tool(LandEdit::tool_add_firm);
        // Fetched after set_tool. The cast gives null for a cursor of another kind, and the camera
        // still moves then.
        auto* cursor = dynamic_cast<CObjectAddFirm*>(e->cursor);
        if (cursor) {
            cursor->setup(p->number, chosen_firm, p->world);
            cursor->height = p->position_of().z;
        }
        CamMan* cam = world_view.camera(world_view.current_view());
        CameraView target{};
        // Starts from the camera's present target, so what is not set below, such as the heading,
        // is kept. The focus is kept too when no spot is found.
        if (cam)
            cam->get_target_state(target);
        // Looks down at 45 degrees, from 95 percent of the largest distance allowed for adding a
        // firm.
        target.pitch = 0.7853982f;
        target.distance = 0.95f * camera_limits.max_zoom_addfirm;
        const Land* l = p->get_land();
        int32_t x = 0, y = 0, direction = 0;
        constexpr float radians = 3.14159265f / 180.0f;
        // With a free spot the camera looks at its middle and the cursor takes the spot's
        // direction. Without one the cursor faces a street and the player looks for the place.
        if (l && l->find_firm_spot(chosen_firm, x, y, direction)) {
            spot_look_at(*l, *r, x, y, direction, target.focus.x, target.focus.y);
            // Only the first angle is turned; the other two are passed back unchanged.
            if (cursor)
                cursor->set_angles(static_cast<float>(direction) * radians, cursor->angle2,
                                   cursor->angle3);
        } else if (const LandRecord* row = l ? l->row() : nullptr) {
            // The first street side, in the flags' order.
            const uint8_t flags[4] = {row->street_0, row->street_180, row->street_270,
                                      row->street_90};
            // Matches the flags entry by entry, so both arrays must keep the same order.
            const int32_t sides[4] = {0, 180, 270, 90};
            for (int i = 0; i < 4; ++i) {
                if (!flags[i])
                    continue;
                if (cursor)
                    cursor->set_angles(static_cast<float>(sides[i]) * radians, cursor->angle2,
                                       cursor->angle3);
                break;
            }
        }
        const DialogObject& root = dialog_manager.root;
        // Puts the pointer in the middle of the root dialog: a root 1024 wide and 768 high gives
        // 512, 384.
        input.x = (root.rect.x2 - root.rect.x1) / 2;
        input.y = (root.rect.y2 - root.rect.y1) / 2;
        // The window's pointer follows, so the next motion starts there too.
        plat::set_cursor_pos(input.x, input.y);
        if (cam) {
            cam->mode = 3;
            cam->start_transition();
            cam->set_target_state(target);
        }
    }
    // chosen_firm is still set, so the check in hide leaves the new tool in place.
    hide();
}

void LandModeMenu::spot_look_at(const Land& land, const FirmDefRow& row, int32_t i, int32_t j,
                                int32_t degrees, float& x, float& y)
{
    // At 90 and 270 degrees width and height change places. A firm of 4 by 6 at cell (10, 20)
    // turned by 90 covers the cells up to (15, 23), so the corners are taken at (10, 20) and (16,
    // 24) and the focus lies halfway between them in world units.
    const bool across = degrees == 90 || degrees == 270;
    const int32_t fi = i + (across ? row.land_height : row.land_width) - 1;
    const int32_t fj = j + (across ? row.land_width : row.land_height) - 1;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    land.cell_to_world(i, j, x0, y0);
    land.cell_to_world(fi + 1, fj + 1, x1, y1);
    x = (x0 + x1) * 0.5f;
    y = (y0 + y1) * 0.5f;
}

void LandModeMenu::set_chosen_firm(int32_t row)
{
    if (chosen_firm == row)
        return;
    chosen_firm = row;
    // Choosing 0 makes tool_stays refuse the adding tool, so this check ends it.
    check_tool();
}

void LandModeMenu::reset_firm_part()
{
    refresh_firm_details();
    clear_slot_marks();
    set_chosen_firm(0);
    // Called directly because set_firm_kind does nothing when the kind is unchanged, while the
    // land or the controls may have changed.
    fill_firm_slots();
}

void LandModeMenu::fill_firm_slots()
{
    // Rows left at 0 mark empty slots, which the loop at the end hides.
    std::fill(std::begin(slot_rows), std::end(slot_rows), uint16_t{0});
    if (firm_kind == 0) {
        hide_control(firm_panel_one);
        hide_control(firm_panel_two);
        return;
    }
    int found = 0;
    for (int32_t n = 1; n <= firm_res.count && found < firm_slots; ++n) {
        const FirmDefRow* r = firm_res.row(n);
        // Takes the rows of the wanted kind in table order and leaves out those named "TEST" in
        // any letter case.
        if (!r || static_cast<int32_t>(r->firm_type) != firm_kind ||
            Misc::compare_nocase_n(r->head.name, "TEST", sizeof r->head.name) == 0)
            continue;
        slot_rows[found++] = static_cast<uint16_t>(n);
    }
    show_control(firm_panel_one);
    // The first three firms go to panel one, so a fourth is needed before panel two appears.
    show_if(firm_panel_two, found > 3);
    for (int k = 0; k < firm_slots; ++k) {
        const FirmSlot& f = slots[k];
        const FirmDefRow* r = firm_row(slot_rows[k]);
        if (!f.slot || !r) {
            hide_control(f.slot);
            continue;
        }
        show_control(f.slot);
        char picture[64];
        std::snprintf(picture, sizeof picture, "Firm_%.32s", r->head.name);
        set_button_textures(object_of(f.button), 0, 0x1, picture, "btn_AllWall");
        set_control_text(f.price,
                         land_menus::section_format("LandModeMenu", "Cost",
                                                    {land_menus::whole_units(r->setup_cost)}));
        set_text_look(f.price, firm_affordable(slot_rows[k]) ? 0 : 1);
    }
}

// ---- the tool check

bool LandModeMenu::tool_stays(int32_t tool, int32_t mouse_mode) const
{
    // Tells whether the present choices still back the tool. Each tool is tied to the fields its
    // part of the menu sets, so a new way of ending a choice has to clear those fields and then
    // call check_tool.
    switch (tool) {
    case LandEdit::tool_none:
        // Mouse mode 1 is the moving of items and lasts only as long as the move action; with
        // another mode the empty tool may stay.
        return mouse_mode != 1 || item_action == action_move;
    case LandEdit::tool_add_firm:
        return chosen_firm != 0;
    case LandEdit::tool_place_item:
        // Placing needs a chosen item. An item picked up in mouse mode 1 needs the move action as
        // well.
        return chosen_item != 0 && (mouse_mode != 1 || item_action == action_move);
    case LandEdit::tool_delete_item:
        return item_action == action_delete;
    case LandEdit::tool_add_pool_tiles:
        // Either style is enough for pool tiles, while path tiles below need both a kind and a
        // variant.
        return ground_style != 0 || pool_style != 0;
    case LandEdit::tool_delete_pool_tiles:
        return pool_type == pool_type_delete;
    case LandEdit::tool_add_path_tiles:
        return path_kind != 0 && path_variant != 0;
    case LandEdit::tool_delete_path_tiles:
        return path_kind == path_kind_delete;
    default:
        // A tool this menu does not know is left alone.
        return true;
    }
}

void LandModeMenu::check_tool()
{
    LandEdit* e = land_edit();
    // Nothing happens while the choices back the tool, or when the editor cannot go to the empty
    // tool now. After set_chosen_item(0), for example, the placing tool is no longer backed and is
    // replaced by tool_none.
    if (!e || tool_stays(e->tool, e->move_mode) || !e->tool_valid(LandEdit::tool_none))
        return;
    e->set_tool(LandEdit::tool_none);
    // Moving ends with its choice even though the tool was already none.
    if (e->move_mode == 1 && item_action != action_move)
        e->set_mouse_mode(0);
}

// ---- opening

void LandModeMenu::reset()
{
    clear_delete_mark();
    clear_move_mark();
    reset_firm_part();
    // refresh_sub_menu applies the choice of a button that is still marked, so a reset part may be
    // filled again here. That is why refresh_tabs and the clearing of the chosen firm and item
    // come after these calls.
    refresh_sub_menu(0);
    reset_firm_part();
    refresh_sub_menu(1);
    reset_path_menu();
    reset_item_part();
    refresh_sub_menu(2);
    reset_pool_menu();
    refresh_sub_menu(3);
    refresh_sub_menu(4);
    refresh_tabs();
    set_chosen_firm(0);
    set_chosen_item(0);
    if (item_action != action_none) {
        // As in select_tab, the action is cleared before the check so that moving or deleting
        // ends.
        item_action = action_none;
        check_tool();
    }
    ground_style = 0;
    if (pool_type == pool_type_delete)
        pool_type = 0;
    set_path_kind(0, 0);
    // Comes last, so the menu appears with its parts already reset, or is hidden if there is no
    // place to edit.
    update_for_firm();
}

// ---- the tutorial's anchors

bool LandModeMenu::get_anchor_rect(int n, int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    // A false result means that the number is unknown or that the control asked for is not on the
    // screen.
    switch (n) {
    case 1:
        return active_rect(tab_buttons[0], l, t, r, b);
    case 2:
        return widened_rect(sub_menu_buttons[0], sub_buttons, l, t, r, b);
    case 3: {
        if (!screen_rect(firm_panel_one, l, t, r, b))
            return false;
        // The second panel only moves the right edge; the other three edges remain those of the
        // first.
        if (const DialogObject* two = active_object(firm_panel_two))
            r = two->rect.x2;
        return true;
    }
    case 4:
        return active_rect(tab_buttons[2], l, t, r, b);
    case 5:
        return widened_rect(sub_menu_buttons[2], sub_buttons, l, t, r, b);
    case 6:
        // No handle to this control is kept, so it is searched for on each call, as are the pool's
        // shape and style menus below.
        return active_rect(find_in(item_menu, "LandItemMenuManyLineList"), l, t, r, b);
    case 7:
        return screen_rect(path_menu, l, t, r, b);
    case 8:
        return active_rect(tab_buttons[4], l, t, r, b);
    case 9:
        return widened_rect(sub_menu_buttons[4], sub_buttons, l, t, r, b);
    case 10:
        return active_rect(tab_buttons[3], l, t, r, b);
    case 11:
        return active_rect(sub_menu_buttons[3][0], l, t, r, b);
    case 12:
        // Starts at the second button, since the first opens the pool menu and has anchor 11 to
        // itself. The remaining four are measured.
        return widened_rect(&sub_menu_buttons[3][1], sub_buttons - 1, l, t, r, b);
    case 13:
        return active_rect(move_button, l, t, r, b);
    case 14:
        return active_rect(delete_button, l, t, r, b);
    case 15:
        return active_rect(pool_menu, l, t, r, b);
    case 16:
        return active_rect(find_in(pool_menu, "LandPoolShapeMenu"), l, t, r, b);
    case 17:
        return active_rect(find_in(pool_menu, "LandPoolStyleMenu"), l, t, r, b);
    case 18:
        // Looks for the style menu inside the shape menu, while anchor 17 starts the search from
        // the pool menu itself.
        return active_rect(find_in(find_in(pool_menu, "LandPoolShapeMenu"), "LandPoolStyleMenu"), l,
                           t, r, b);
    default:
        return false;
    }
}
