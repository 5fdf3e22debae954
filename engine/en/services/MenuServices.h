// What the shell and the game ask of the interface's menus: the menu
// manager, the menus' per-frame hooks, screen 3's pause toggle, cheat mode
// and the shared popup.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

#include <cstdint>

// The controls of the menus the tutorial points at: the top (16) and
// bottom (18) bars', then the build and detail menus'.
enum class MenuAnchor : uint8_t
{
    top_enter_firm,
    top_normal_speed,
    top_floor_buttons, // the floor button's left and top, the up button's right and bottom
    top_up,
    top_info,
    top_main_menu,
    bottom_customer,
    bottom_employee,
    bottom_all_room_list,
    bottom_view_group,
    bottom_view_button, // index 0..2
    bottom_wall_button, // index 0..2
    bottom_photo,
    bottom_gallery,
    bottom_close_firm,
    bottom_open_firm,
    bottom_item,
    bottom_buy_land,
    bottom_create_building,
    unit_detail_anchor_a, // the unit detail (28)
    unit_detail_anchor_b,
    unit_detail_anchor_c,
    unit_detail_anchor_d,
    unit_detail_anchor, // index 0..5
    item_menu_room,     // the item menu (19)
    item_menu_object,
    item_menu_selected_text,
    item_menu_move_item,
    item_menu_delete_item,
    item_menu_move_layout,
    item_menu_delete_layout,
    room_type_row,          // the room type list (23): index the kind
    room_type_sub_list,     // its layout sub-list, while it shows
    room_type_sub_room_row, // index the kind
    room_type_layout_row,   // index the layout
    // The item list (25): the rectangle of its part a, b or c (index 0..2),
    // the list that part leads to and a page points at: the types, the
    // items of the type, the items of a class of one type; while shown.
    item_list_part,
    item_list_row_a,         // index the item class
    item_list_row_b,         // index the item type
    info_menu_tab,           // the information menu (51): index the tab
    score_goal_page_button,  // the score and goal page (56): index the page
    room_detail_anchor_a,    // the room detail (29): the restaurant's menu button
    room_detail_anchor_b,    // and its cuisine box
    food_menu_anchor,        // the food menu (39)
    market_research_anchor,  // the market research page (57)
    company_info_tab,        // the company info page (55): index the tab
    duzav_details_tab,       // the hotel details page (54): index the tab
    land_mode_anchor,        // the land mode menu (33): index 1..18
    secret_item_page_button, // the secret-item page (58): index the page
};

// The states of the menus the tutorial's pages wait for.
enum class MenuState : uint8_t
{
    unit_detail_unit,        // the unit the unit detail shows
    unit_detail_page,        // its current page
    room_type_list_sub_list, // 1 while the layout sub-list shows
    room_type_list_chosen,   // the chosen room kind
    info_menu_tab,           // the current tab
    room_detail_room,        // the room the room detail shows
    room_detail_area,        // its room area
    company_info_tab,        // the company info page's tab
    duzav_details_tab,       // the hotel details page's tab
    land_mode_word,          // the land mode menu's state word (index 1..23)
    secret_item_page,        // the secret-item page's page
    item_list_part_shown,    // 1 while the item list (25) shows its part a..d (index 0..3)
};

// What the tutorial's pages do to the menus.
enum class MenuAct : uint8_t
{
    room_type_list_pick,    // the room type list picks the kind
    info_menu_select_tab,   // the information menu turns to the tab
    score_goal_select_page, // the score and goal page turns to the page
    room_detail_cuisine,    // the room detail's cuisine box takes the input
    room_detail_step_rate,  // its rate, fee and refresh handlers
    room_detail_step_fee,
    room_detail_refresh,
    item_detail_table_items, // the item detail's table items take the input
    land_item_category,      // the land mode's item part shows the category
    land_menus_reset,        // its item part's buttons, then the menu, reset
    land_mode_select_tab,    // the land mode menu presses the tab
};

class MenuServices
{
public:
    virtual ~MenuServices() = default;

    // Creates all menus.
    virtual void init() = 0;
    virtual void release() = 0;
    // Per-frame refresh.
    virtual void update() = 0;
    // Per-frame tick.
    virtual void tick(int value) = 0;
    // Input.
    virtual void process() = 0;
    virtual void show(int menu) = 0;
    virtual void hide(int menu) = 0;
    // True while the menu exists and is shown.
    virtual bool visible(int menu) = 0;
    // Sets the menu's refresh byte.
    virtual void set_refresh(int menu) = 0;
    // The per-frame hook of one menu.
    virtual void frame_hook(int menu) = 0;
    // The byte that screen 3's menu flips.
    virtual uint8_t screen3_pause_toggle() = 0;

    // The debug panel's tangent switch: tangents rebuilt every pass.
    virtual bool debug_tangent_switch() = 0;

    // True when the menu exists; its restriction byte in restriction (menu
    // 26's restricts the texture choice to the firm type's styles and the
    // room type). No menu, no restriction.
    virtual bool get_menu(int menu, uint8_t& restriction) = 0;

    // True once the cheat word was typed at the main menu (the shortcuts'
    // cheat keys work then).
    virtual bool cheat_mode_on() = 0;
    // Hides every menu but the minimap, the tutorial overlay, the top and
    // bottom bars and the backdrop.
    virtual void hide_all_menus() = 0;
    // The shared popup (menu 64) opened as an OK notice with the text.
    virtual void show_notice(const char* text) = 0;
    // The shared popup's own buttons and keys for this frame, run by a
    // caller that keeps the input from the menus; true while it still shows.
    virtual bool notice_step() = 0;
    // The award window (menu 22) shown with the award type.
    virtual void show_award(int32_t type) = 0;
    // A fully satisfied guest queued for the full-satisfaction dialog (menu 21).
    virtual void satisfaction_add_guest(int32_t unit) = 0;
    // The town the top menu's (16) town arrows chose, taken (0 none); with
    // consume 0 the choice stays.
    virtual int32_t take_town_choice(int32_t consume) = 0;
    // The end-game menu (62) with its show byte set, shown.
    virtual void show_end_game() = 0;
    // The options (11) shown with their snapshot taken.
    virtual void open_options() = 0;
    // The front end's campaigns offer every scenario from now on.
    virtual void open_all_scenarios() = 0;

    // The bottom bar (18) for the keyboard shortcuts: whether it is
    // expanded, collapsing and expanding it; the item-menu key shows the
    // item menu (19) with a focused floor, expanding the bar first.
    virtual bool bottom_bar_expanded() = 0;
    virtual void bottom_bar_collapse() = 0;
    virtual void bottom_bar_expand() = 0;
    virtual void item_menu_key() = 0;
    // For the tutorial: the input of the bottom bar's close-down question
    // while it is open, whether the bar's building button is active, a
    // screen's own input step (the floor chooser's, 15), and the screen
    // rectangle (left, top, right, bottom) of a bar's control; false when
    // the control is missing (or, for some, not active).
    virtual void close_firm_panel_step() = 0;
    virtual bool create_building_active() = 0;
    virtual void process_menu(int menu) = 0;
    virtual bool anchor_rect(MenuAnchor anchor, int32_t index, int32_t& left, int32_t& top,
                             int32_t& right, int32_t& bottom) = 0;
    // The tutorial's question on a menu's state (index for the states that
    // take one) and its moves on the menus.
    virtual int32_t menu_state(MenuState state, int32_t index) = 0;
    virtual void menu_act(MenuAct act, int32_t value) = 0;
    // A file screen (40 to 45) opened as the system menu opens it.
    virtual void open_file_screen(int menu) = 0;

    // The build menus the build mode fills. The item menu (19): whether the
    // mouse is over it, and the layout area its delete confirmation asks
    // about.
    virtual bool item_menu_mouse_over() = 0;
    virtual void item_menu_set_layout_area(int32_t layout_area) = 0;
    // The room type list (23) filled for the firm and room kind (0: the
    // top-level kinds), with its layout sub list for the kind it then chooses.
    virtual void room_type_list_fill(int32_t firm, int32_t kind) = 0;
    // The texture list (26) filled for the item class of the selection.
    virtual void texture_list_fill(int32_t item_class) = 0;
    // The buy-land menu (31): emptied, or showing the plot (1-based) of the
    // land (1-based in the land list).
    virtual void buy_land_clear() = 0;
    virtual void buy_land_set_land(int32_t land, int32_t plot) = 0;
    // The firm name menu (48): the firm being named and its name.
    virtual void firm_name_set(int32_t firm, const char* name) = 0;
    // Whether the land mode menu (33) is active.
    virtual bool land_mode_menu_active() = 0;
    // The land mode menu (33) reset, refreshed for the firm and shown (the
    // Space key's).
    virtual void open_land_mode() = 0;
};

// The installed one; the null one by default.
MenuServices& menu_services();
// nullptr puts the null one back.
void install_menu_services(MenuServices* services);
