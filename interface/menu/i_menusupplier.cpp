/*
 * Lets the rest of the game work the menus by number or enum value without knowing their classes.
 * Calls that take a menu number mostly go to menu_manager, while calls about one particular screen
 * go through set() to that member of the menu set; answers come back as plain numbers, flags and
 * rectangles. The functions keep no state of their own: what they change lives in the manager, the
 * menus and a few flags. Several test menu_manager.menu_set first and answer false or 0, or do
 * nothing, while there is none; the others that use set() need the set to exist already.
 */
#include "menu/i_menusupplier.h"

#include "ensound/CaptureVideo.h"
#include "items/Item.h"
#include "menu/i_mainmenu.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "screens/i_duzavcampaignmenu.h"
#include "screens/i_gamemenu.h"
#include "world/WorldView.h"

MenuSupplier menu_supplier;

namespace {

// These must agree with the case labels of MenuSet::visit, where 22 is award_box and 62
// end_game_menu. Nothing checks the match, so a renumbered menu has to be changed here too.
constexpr int menu_minimap = 2;
constexpr int menu_main = 4;
constexpr int menu_options = 11;
constexpr int menu_item = 19;
constexpr int menu_award = 22;
constexpr int menu_texture_list = 26;
constexpr int menu_land_mode = 33;
constexpr int menu_end_game = 62;
constexpr int menu_gallery = 60;

// Dereferences without a test, so the set must exist. A caller that can run before it is made, or
// after it is gone, has to test menu_manager.menu_set itself.
MenuSet& set()
{
    return *menu_manager.menu_set;
}

} // namespace

void MenuSupplier::init()
{
    menu_manager.init();
}

void MenuSupplier::release()
{
    menu_manager.release();
}

void MenuSupplier::update()
{
    menu_manager.update();
}

void MenuSupplier::tick(int value)
{
    // The shell's tick carries no context.
    (void)value;
    menu_manager.tick(nullptr);
}

void MenuSupplier::process()
{
    menu_manager.process();
}

void MenuSupplier::show(int menu)
{
    menu_manager.show_menu(menu);
}

void MenuSupplier::hide(int menu)
{
    menu_manager.hide_menu(menu);
}

bool MenuSupplier::visible(int menu)
{
    Menu* m = nullptr;
    // The look-up comes first: for an unknown number m is never read and the answer is false, the
    // same as for a hidden menu.
    return menu_manager.get_menu(menu, m) && m->is_visible();
}

// Three menus answer, the first two by a flag set to 1 and the gallery by a direct call. Any other
// number does nothing.
void MenuSupplier::set_refresh(int menu)
{
    // The main menu: its backdrop game runs already; the minimap: paint the
    // picture again; the gallery: list the photos again.
    if (menu == menu_main)
        set().main_menu.backdrop_started = 1;
    else if (menu == menu_minimap)
        set().minimap.repaint = 1;
    else if (menu == menu_gallery)
        set().gallery.panel_call();
}

void MenuSupplier::frame_hook(int menu)
{
    set().visit(menu, [](auto& m) {
        // visit instantiates this body for each member's class, and the test is made at compile
        // time: where the class has no frame_hook the body is empty. Giving a menu a frame_hook is
        // therefore enough to have it called from here, with no list to extend. An unknown number
        // is ignored, as the result of visit is dropped.
        if constexpr (requires { m.frame_hook(); })
            m.frame_hook();
    });
}

uint8_t MenuSupplier::screen3_pause_toggle()
{
    // A plain read of the flag; nothing is switched here.
    return capture_video.hide_interface;
}

bool MenuSupplier::debug_tangent_switch()
{
    return set().demo_interface.tangent_switch != 0;
}

// Tells whether the menu exists and gives its filter, without handing out the menu itself.
// restriction is cleared before the look-up, so it is 0 for an unknown number and for each menu
// but the texture list.
bool MenuSupplier::get_menu(int menu, uint8_t& restriction)
{
    restriction = 0;
    Menu* m = nullptr;
    if (!menu_manager.get_menu(menu, m))
        return false;
    if (menu == menu_texture_list)
        restriction = set().texture_list.filter;
    return true;
}

bool MenuSupplier::cheat_mode_on()
{
    return cheat_mode != 0;
}

void MenuSupplier::hide_all_menus()
{
    menu_manager.hide_all_menus();
}

void MenuSupplier::show_notice(const char* text)
{
    PopupDialog& popup = set().popup;
    // If the popup can't be created the text is dropped and its mode stays as it was; the caller
    // is not told.
    if (!popup.create(0))
        return;
    popup.mode = PopupDialog::mode_notice;
    popup.set_text(text);
}

// Runs the popup on its own, outside the pass over the menus, so a caller can loop on it after
// show_notice until it gives false. Visibility is read again after process, since that step can
// close the popup. With no popup up, the first call already gives false and the loop ends.
bool MenuSupplier::notice_step()
{
    PopupDialog& popup = set().popup;
    if (!popup.is_visible())
        return false;
    popup.process();
    return popup.is_visible();
}

void MenuSupplier::show_award(int32_t type)
{
    Menu* m = nullptr;
    // m serves just to prove that the menu is there; the type is then written through set() to the
    // same object.
    if (!menu_manager.get_menu(menu_award, m))
        return;
    menu_manager.show_menu(menu_award);
    set().award_box.award = type;
}

void MenuSupplier::satisfaction_add_guest(int32_t unit)
{
    // The guest code shows the box first.
    set().satisfaction100_dialog.add_guest(unit);
}

int32_t MenuSupplier::take_town_choice(int32_t consume)
{
    return set().top_menu.take_town_choice(consume != 0);
}

void MenuSupplier::show_end_game()
{
    Menu* m = nullptr;
    if (!menu_manager.get_menu(menu_end_game, m))
        return;
    // The cast is unchecked and rests on number 62 being the EndGameMenu member of the set. The
    // flag is written before the menu is shown, so it is already in place when the screen comes
    // up.
    static_cast<EndGameMenu*>(m)->end_by_conditions = 1;
    menu_manager.show_menu(menu_end_game);
}

void MenuSupplier::open_options()
{
    // Opening takes both steps; show() with the same number does the first alone.
    menu_manager.show_menu(menu_options);
    set().option_menu.open();
}

void MenuSupplier::open_all_scenarios()
{
    all_scenarios_open = 1;
}

bool MenuSupplier::bottom_bar_expanded()
{
    return set().bottom_menu.is_expanded();
}

void MenuSupplier::bottom_bar_collapse()
{
    set().bottom_menu.collapse();
}

void MenuSupplier::bottom_bar_expand()
{
    set().bottom_menu.expand();
}

void MenuSupplier::item_menu_key()
{
    // Without a focused floor the key does nothing at all, not even expand the bar. With one, a
    // collapsed bar is expanded before the item menu is shown. It is no toggle: a second press
    // shows the menu again.
    if (!world_view.focus_floor)
        return;
    BottomMenu& bar = set().bottom_menu;
    if (!bar.is_expanded())
        bar.expand();
    menu_manager.show_menu(menu_item);
}

void MenuSupplier::close_firm_panel_step()
{
    set().bottom_menu.process_close_firm_panel();
}

bool MenuSupplier::create_building_active()
{
    return set().bottom_menu.is_create_building_active();
}

void MenuSupplier::process_menu(int menu)
{
    Menu* m = nullptr;
    // Runs one menu's step out of turn. Visibility is not tested here, so a hidden menu's process
    // is called too.
    if (menu_manager.get_menu(menu, m))
        m->process();
}

// Finds the screen rectangle of a button, row or tab. The buttons of the top and bottom bars are
// asked for directly; for the other anchors the screen must be visible, or the answer is false.
// index counts for the anchors that pass it on and is ignored by the rest.
bool MenuSupplier::anchor_rect(MenuAnchor anchor, int32_t index, int32_t& l, int32_t& t, int32_t& r,
                               int32_t& b)
{
    if (!menu_manager.menu_set)
        return false;
    const TopMenu& top = set().top_menu;
    const BottomMenu& bar = set().bottom_menu;
    const ItemMenu& items = set().item_menu;
    const RoomTypeList& rooms = set().room_type_list;
    const ItemListEx& list = set().item_list_ex;
    int32_t rect[4] = {};
    // The item list's answers come as an array.
    const auto take = [&](bool found) {
        // The argument of take is evaluated first and fills rect, which the lambda then reads by
        // reference. Copying on success alone leaves the caller's four values untouched when the
        // list has no such row.
        if (found)
            l = rect[0], t = rect[1], r = rect[2], b = rect[3];
        return found;
    };
    switch (anchor) {
    case MenuAnchor::top_enter_firm:
        return top.get_enter_firm_button_rect(l, t, r, b);
    case MenuAnchor::top_normal_speed:
        return top.get_normal_speed_button_rect(l, t, r, b);
    case MenuAnchor::top_floor_buttons:
        return top.get_floor_buttons_rect(l, t, r, b);
    case MenuAnchor::top_up:
        return top.get_up_button_rect(l, t, r, b);
    case MenuAnchor::top_info:
        return top.get_info_button_rect(l, t, r, b);
    case MenuAnchor::top_main_menu:
        return top.get_main_menu_button_rect(l, t, r, b);
    case MenuAnchor::bottom_customer:
        return bar.get_customer_button_rect(l, t, r, b);
    case MenuAnchor::bottom_employee:
        return bar.get_employee_button_rect(l, t, r, b);
    case MenuAnchor::bottom_all_room_list:
        return bar.get_all_room_list_button_rect(l, t, r, b);
    case MenuAnchor::bottom_view_group:
        return bar.get_view_group_rect(l, t, r, b);
    case MenuAnchor::bottom_view_button:
        return bar.get_view_button_rect(index, l, t, r, b);
    case MenuAnchor::bottom_wall_button:
        return bar.get_wall_button_rect(index, l, t, r, b);
    case MenuAnchor::bottom_photo:
        return bar.get_photo_button_rect(l, t, r, b);
    case MenuAnchor::bottom_gallery:
        return bar.get_gallery_button_rect(l, t, r, b);
    case MenuAnchor::bottom_close_firm:
        return bar.get_close_firm_button_rect(l, t, r, b);
    case MenuAnchor::bottom_open_firm:
        return bar.get_open_firm_button_rect(l, t, r, b);
    case MenuAnchor::bottom_item:
        return bar.get_item_button_rect(l, t, r, b);
    case MenuAnchor::bottom_buy_land:
        return bar.get_buy_land_button_rect(l, t, r, b);
    case MenuAnchor::bottom_create_building:
        return bar.get_create_building_button_rect(l, t, r, b);
    case MenuAnchor::unit_detail_anchor_a:
        return set().unit_detail.is_visible() && set().unit_detail.get_anchor_rect_a(l, t, r, b);
    case MenuAnchor::unit_detail_anchor_b:
        return set().unit_detail.is_visible() && set().unit_detail.get_anchor_rect_b(l, t, r, b);
    case MenuAnchor::unit_detail_anchor_c:
        return set().unit_detail.is_visible() && set().unit_detail.get_anchor_rect_c(l, t, r, b);
    case MenuAnchor::unit_detail_anchor_d:
        return set().unit_detail.is_visible() && set().unit_detail.get_anchor_rect_d(l, t, r, b);
    case MenuAnchor::unit_detail_anchor:
        return set().unit_detail.is_visible() &&
               set().unit_detail.get_anchor_rect(index, l, t, r, b);
    case MenuAnchor::score_goal_page_button:
        // get_tab_rect takes the index after the four edges, while the row and button getters take
        // it before them. All five are plain integers, so a mixed-up order would still compile.
        return set().info_sub_menu_score_and_goal.is_visible() &&
               set().info_sub_menu_score_and_goal.get_tab_rect(l, t, r, b, index);
    case MenuAnchor::item_menu_room:
        return items.is_visible() && items.get_room_button_rect(l, t, r, b);
    case MenuAnchor::item_menu_object:
        return items.is_visible() && items.get_object_button_rect(l, t, r, b);
    case MenuAnchor::item_menu_selected_text:
        return items.is_visible() && items.get_selected_text_rect(l, t, r, b);
    case MenuAnchor::item_menu_move_item:
        return items.is_visible() && items.get_move_item_button_rect(l, t, r, b);
    case MenuAnchor::item_menu_delete_item:
        return items.is_visible() && items.get_delete_item_button_rect(l, t, r, b);
    case MenuAnchor::item_menu_move_layout:
        return items.is_visible() && items.get_move_layout_button_rect(l, t, r, b);
    case MenuAnchor::item_menu_delete_layout:
        return items.is_visible() && items.get_delete_layout_button_rect(l, t, r, b);
    case MenuAnchor::room_type_row:
        return rooms.is_visible() && rooms.get_room_type_row_rect(index, l, t, r, b);
    case MenuAnchor::room_type_sub_list:
        return rooms.is_visible() && rooms.get_new_room_button_rect(l, t, r, b);
    case MenuAnchor::room_type_sub_room_row:
        return rooms.is_visible() && rooms.get_sub_room_row_rect(index, l, t, r, b);
    case MenuAnchor::room_type_layout_row:
        return rooms.is_visible() && rooms.get_layout_row_rect(index, l, t, r, b);
    case MenuAnchor::item_list_part:
        // Parts count from 0 here but panels from 1: index 0 asks for panel 1 and index 2 for
        // panel 3. The range test stands before index + 1 is used, so 3 or a negative index gives
        // false without reaching the list.
        return list.is_visible() && index >= 0 && index <= 2 && list.panel_visible(index + 1) &&
               take(list.list_rect(index + 1, rect));
    case MenuAnchor::item_list_row_a:
        return list.is_visible() && take(list.class_entry_rect(index, rect));
    case MenuAnchor::item_list_row_b:
        return list.is_visible() && take(list.type_entry_rect(index, rect));
    case MenuAnchor::info_menu_tab:
        return set().info_menu.is_visible() && set().info_menu.get_tab_rect(l, t, r, b, index);
    case MenuAnchor::room_detail_anchor_a:
        return set().room_detail.is_visible() && set().room_detail.get_anchor_rect_a(l, t, r, b);
    case MenuAnchor::room_detail_anchor_b:
        return set().room_detail.is_visible() && set().room_detail.get_anchor_rect_b(l, t, r, b);
    case MenuAnchor::land_mode_anchor:
        return set().land_mode_menu.is_visible() &&
               set().land_mode_menu.get_anchor_rect(index, l, t, r, b);
    case MenuAnchor::food_menu_anchor:
        return set().food_menu.is_visible() && set().food_menu.get_anchor_rect(l, t, r, b);
    case MenuAnchor::market_research_anchor:
        return set().info_sub_menu_market_research.is_visible() &&
               set().info_sub_menu_market_research.get_anchor_rect(l, t, r, b);
    case MenuAnchor::company_info_tab:
        return set().info_sub_menu_company_info.is_visible() &&
               set().info_sub_menu_company_info.get_tab_rect(l, t, r, b, index);
    case MenuAnchor::duzav_details_tab:
        return set().info_sub_menu_duzav_details.is_visible() &&
               set().info_sub_menu_duzav_details.get_tab_rect(l, t, r, b, index);
    case MenuAnchor::secret_item_page_button:
        return set().info_sub_menu_secret_item.is_visible() &&
               set().info_sub_menu_secret_item.get_tab_rect(l, t, r, b, index);
    }
    return false;
}

// Reads one value out of a menu. Most are read whether or not the screen is up, so a hidden window
// gives what its member still holds. A 0 can be a real value as well as the answer for no menu set
// or a bad index.
int32_t MenuSupplier::menu_state(MenuState state, int32_t index)
{
    if (!menu_manager.menu_set)
        return 0;
    MenuSet& m = set();
    const LandModeMenu& land = m.land_mode_menu;
    // The land mode menu's state words in its order: the five sub-menus'
    // open flags, the item action, the firm part's three words and its six
    // 16-bit slot rows two to a word, the item part's three, the pool
    // part's six and the pathway part's four.
    auto slot_pair = [&land](int i) {
        // The first row goes in the low half and the next in the high half: rows 3 and 5 give 3 +
        // 5 * 65536 = 327683. The shift is done unsigned, so a high row of 32768 or more still
        // keeps its bits and the result comes back negative; a reader has to mask and shift to
        // split it.
        return static_cast<int32_t>(static_cast<uint32_t>(land.slot_rows[i]) |
                                    static_cast<uint32_t>(land.slot_rows[i + 1]) << 16);
    };
    // The position is the contract with the caller: word 1 is sub_menu_open[0], word 10 the first
    // slot pair, word 25 hovered_path_button. A word added anywhere but at the end shifts the
    // meaning of those behind it.
    const int32_t words[] = {land.sub_menu_open[0],
                             land.sub_menu_open[1],
                             land.sub_menu_open[2],
                             land.sub_menu_open[3],
                             land.sub_menu_open[4],
                             land.item_action,
                             land.firm_kind,
                             land.chosen_firm,
                             land.shown_firm,
                             slot_pair(0),
                             slot_pair(2),
                             slot_pair(4),
                             land.item_category,
                             land.chosen_item,
                             land.shown_item,
                             land.pool_menu_open,
                             land.pool_type,
                             land.pool_shape,
                             land.ground_style,
                             land.pool_style,
                             land.hovered_pool_type,
                             land.path_menu_open,
                             land.path_kind,
                             land.path_variant,
                             land.hovered_path_button};
    switch (state) {
    case MenuState::unit_detail_unit:
        return m.unit_detail.shown_unit;
    case MenuState::unit_detail_page:
        return m.unit_detail.page;
    case MenuState::room_type_list_sub_list:
        // Both are tested because the sub-list has a visible state of its own, apart from its
        // parent's. The result is 1 or 0.
        return m.room_type_list.is_visible() && m.room_type_list.id_list.is_visible();
    case MenuState::room_type_list_chosen:
        return m.room_type_list.selected_kind;
    case MenuState::info_menu_tab:
        return m.info_menu.current_tab;
    case MenuState::room_detail_room:
        return m.room_detail.room;
    case MenuState::room_detail_area:
        return m.room_detail.area;
    case MenuState::company_info_tab:
        return m.info_sub_menu_company_info.current_page;
    case MenuState::duzav_details_tab:
        return m.info_sub_menu_duzav_details.current_page;
    case MenuState::secret_item_page:
        return m.info_sub_menu_secret_item.current_page;
    case MenuState::item_list_part_shown:
        // index is the panel's own number here, so panel 1 is index 1, whereas the item_list_part
        // anchor asks for it with index 0.
        return m.item_list_ex.is_visible() && m.item_list_ex.panel_visible(index);
    case MenuState::land_mode_word:
        // index counts from 1, so 10 reads words[9]. 0, negative numbers and those above 25 give 0
        // without touching the array.
        return index >= 1 && index <= int32_t(std::size(words)) ? words[index - 1] : 0;
    }
    return 0;
}

void MenuSupplier::menu_act(MenuAct act, int32_t value)
{
    if (!menu_manager.menu_set)
        return;
    MenuSet& m = set();
    switch (act) {
    case MenuAct::room_type_list_pick:
        m.room_type_list.pick_room_type(value);
        break;
    case MenuAct::info_menu_select_tab:
        // The cast keeps the low eight bits: 300 would arrive as tab 44, so value has to lie
        // within -128 to 127.
        m.info_menu.select_tab(static_cast<int8_t>(value));
        break;
    case MenuAct::score_goal_select_page:
        m.info_sub_menu_score_and_goal.select_page(static_cast<int8_t>(value), true);
        break;
    case MenuAct::room_detail_cuisine:
        m.room_detail.process_restaurant_panel();
        break;
    case MenuAct::land_item_category:
        m.land_mode_menu.set_item_category(value);
        break;
    case MenuAct::land_menus_reset:
        m.land_mode_menu.reset_item_part();
        m.land_mode_menu.reset();
        break;
    case MenuAct::land_mode_select_tab:
        m.land_mode_menu.select_tab(value);
        break;
    // The meeting room's, computer room's and business centre's inputs, and
    // the reception desk's, which the tutorial runs while its page holds
    // the window's own input back.
    case MenuAct::room_detail_step_rate:
        m.room_detail.process_meeting_room_panel();
        break;
    case MenuAct::room_detail_step_fee:
        m.room_detail.process_computer_room_panel();
        break;
    case MenuAct::room_detail_refresh:
        m.room_detail.process_business_centre_panel();
        break;
    case MenuAct::item_detail_table_items:
        // Runs when an item is shown and its tab is the reception kind. With no item the && stops
        // before the null pointer is dereferenced; for another kind nothing happens.
        if (Item* it = m.item_detail.current_item();
            it && ItemDetail::tab_for(*it, true) == ItemDetail::kind_reception)
            m.item_detail.process_reception(*it);
        break;
    }
}

void MenuSupplier::open_file_screen(int menu)
{
    GameMenu::open_file_screen(menu);
}

bool MenuSupplier::item_menu_mouse_over()
{
    return menu_manager.menu_set && set().item_menu.is_mouse_over();
}

void MenuSupplier::item_menu_set_layout_area(int32_t layout_area)
{
    if (menu_manager.menu_set)
        set().item_menu.set_layout_area(layout_area);
}

void MenuSupplier::room_type_list_fill(int32_t firm, int32_t kind)
{
    if (!menu_manager.menu_set)
        return;
    RoomTypeList& l = set().room_type_list;
    // fill() takes no arguments, so the firm and the filter have to be in the list before it is
    // called.
    l.firm = firm;
    l.filter_kind = kind;
    l.fill();
    // Read after fill(), so the sub-list follows the kind the list holds by then, not the kind
    // argument, which is just the filter. With no kind selected the sub-list is left as it is; it
    // is not hidden here.
    if (l.selected_kind != 0) {
        l.id_list.firm = firm;
        l.id_list.kind = l.selected_kind;
        l.id_list.fill();
        l.id_list.show();
    }
}

void MenuSupplier::texture_list_fill(int32_t selection_code)
{
    if (!menu_manager.menu_set)
        return;
    TextureListPanel& t = set().texture_list;
    // Set before fill(), which is given no argument of its own.
    t.selection_code = selection_code;
    t.fill();
}

void MenuSupplier::buy_land_clear()
{
    if (menu_manager.menu_set)
        set().buy_land_menu.clear();
}

void MenuSupplier::buy_land_set_land(int32_t land, int32_t plot)
{
    if (menu_manager.menu_set)
        set().buy_land_menu.set_land(land, plot);
}

void MenuSupplier::firm_name_set(int32_t firm, const char* name)
{
    if (!menu_manager.menu_set)
        return;
    FirmNameMenu& m = set().firm_name_menu;
    m.firm = firm;
    m.set_name_text(name);
}

bool MenuSupplier::land_mode_menu_active()
{
    return menu_manager.menu_set && set().land_mode_menu.is_active();
}

void MenuSupplier::open_land_mode()
{
    if (!menu_manager.menu_set)
        return;
    LandModeMenu& m = set().land_mode_menu;
    // Reset, then brought in line with the firm, and shown last, so the menu does not come up with
    // what the previous use left. Number 33 in the last call is this same object.
    m.reset();
    m.update_for_firm();
    menu_manager.show_menu(menu_land_mode);
}
