// The interface's answers to what the shell, the 3D code, the tables and
// the world view ask of the menus (MenuServices): the menu manager's init,
// release and passes, showing and hiding by number, the flags other systems
// read or set on screens, cheat mode and the shared popup as a notice.
#pragma once

#include "en/services/MenuServices.h"

class MenuSupplier final : public MenuServices
{
public:
    void init() override;
    void release() override;
    void update() override;
    void tick(int value) override;
    void process() override;
    void show(int menu) override;
    void hide(int menu) override;
    bool visible(int menu) override;
    void set_refresh(int menu) override;
    void frame_hook(int menu) override;
    uint8_t screen3_pause_toggle() override;
    bool debug_tangent_switch() override;
    bool get_menu(int menu, uint8_t& restriction) override;
    bool cheat_mode_on() override;
    void hide_all_menus() override;
    void show_notice(const char* text) override;
    bool notice_step() override;
    void show_award(int32_t type) override;
    void satisfaction_add_guest(int32_t unit) override;
    int32_t take_town_choice(int32_t consume) override;
    void show_end_game() override;
    void open_options() override;
    void open_all_scenarios() override;
    bool bottom_bar_expanded() override;
    void bottom_bar_collapse() override;
    void bottom_bar_expand() override;
    void item_menu_key() override;
    void close_firm_panel_step() override;
    bool create_building_active() override;
    void process_menu(int menu) override;
    bool anchor_rect(MenuAnchor anchor, int32_t index, int32_t& left, int32_t& top, int32_t& right,
                     int32_t& bottom) override;
    int32_t menu_state(MenuState state, int32_t index) override;
    void menu_act(MenuAct act, int32_t value) override;
    void open_file_screen(int menu) override;
    // The build menus' answers to the floor editor.
    bool item_menu_mouse_over() override;
    void item_menu_set_layout_area(int32_t layout_area) override;
    void room_type_list_fill(int32_t firm, int32_t kind) override;
    void texture_list_fill(int32_t selection_code) override;
    // The land editor's menus: the plot box, the firm name entry, the land mode.
    void buy_land_clear() override;
    void buy_land_set_land(int32_t land, int32_t plot) override;
    void firm_name_set(int32_t firm, const char* name) override;
    bool land_mode_menu_active() override;
    void open_land_mode() override;
};

// The one app/ installs.
extern MenuSupplier menu_supplier;
