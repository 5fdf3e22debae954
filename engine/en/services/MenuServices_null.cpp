/*
 * Keeps the menu services in force behind one file-local pointer, with a do-nothing implementation
 * that answers 0 or false as the default. Calls go through menu_services(), which gives an object
 * whether or not install_menu_services() has run. The pointer does not own its target, so an
 * installed object must outlive its use here.
 */
#include "en/services/MenuServices.h"

namespace {

class NullMenuServices final : public MenuServices
{
public:
    void init() override {}
    void release() override {}
    void update() override {}
    void tick(int) override {}
    void process() override {}
    void show(int) override {}
    void hide(int) override {}
    bool visible(int) override { return false; }
    void set_refresh(int) override {}
    void frame_hook(int) override {}
    uint8_t screen3_pause_toggle() override { return 0; }

    bool debug_tangent_switch() override { return false; }

    // Writes restriction even though the answer is false, so a variable the caller left
    // uninitialised reads as 0 afterwards.
    bool get_menu(int, uint8_t& restriction) override
    {
        restriction = 0;
        return false;
    }

    bool cheat_mode_on() override { return false; }
    void hide_all_menus() override {}
    void show_notice(const char*) override {}
    bool notice_step() override { return false; }
    void show_award(int32_t) override {}
    void satisfaction_add_guest(int32_t) override {}
    int32_t take_town_choice(int32_t) override { return 0; }
    void show_end_game() override {}
    void open_options() override {}
    void open_all_scenarios() override {}
    bool bottom_bar_expanded() override { return false; }
    void bottom_bar_collapse() override {}
    void bottom_bar_expand() override {}
    void item_menu_key() override {}
    void close_firm_panel_step() override {}
    bool create_building_active() override { return false; }
    void process_menu(int) override {}
    // Leaves the four reference parameters as the caller had them; after false they hold no
    // result.
    bool anchor_rect(MenuAnchor, int32_t, int32_t&, int32_t&, int32_t&, int32_t&) override
    {
        return false;
    }
    int32_t menu_state(MenuState, int32_t) override { return 0; }
    void menu_act(MenuAct, int32_t) override {}
    void open_file_screen(int) override {}
    bool item_menu_mouse_over() override { return false; }
    void item_menu_set_layout_area(int32_t) override {}
    void room_type_list_fill(int32_t, int32_t) override {}
    void texture_list_fill(int32_t) override {}
    void buy_land_clear() override {}
    void buy_land_set_land(int32_t, int32_t) override {}
    void firm_name_set(int32_t, const char*) override {}
    bool land_mode_menu_active() override { return false; }
    void open_land_mode() override {}
};

NullMenuServices null_services;
// Initialised with a constant address, so it is non-null even before dynamic initialisers run.
MenuServices* installed = &null_services;

} // namespace

// A reference kept from before an install still names the former object; call again to reach the
// new one.
MenuServices& menu_services()
{
    return *installed;
}

void install_menu_services(MenuServices* services)
{
    installed = services ? services : &null_services;
}
