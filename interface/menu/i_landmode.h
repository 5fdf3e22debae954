// Menu 33, the outdoor build mode on the place the land editor selected: a
// tab bar of five tabs, each with a sub-menu of up to five buttons, and the
// move and delete buttons for outdoor items. A sub-menu button picks a firm
// kind, an item category, or the pathway or pool menu; the menu itself
// builds nothing, it hands the land editor a tool and drops a tool whose
// choice is gone.
#pragma once

#include "menu/i_landitem.h"
#include "menu/i_menu.h"

#include <cstdint>
#include <memory>

class CObject;
class Land;
struct FirmDefRow;
class PreviewObjectItem;

class LandModeMenu : public Menu
{
public:
    static constexpr int tab_count = 5;
    static constexpr int sub_buttons = 5;
    static constexpr int firm_slots = 6;
    static constexpr int32_t action_none = 0, action_move = 1, action_delete = 2;
    static constexpr int32_t pool_type_delete = 3;
    static constexpr int32_t path_kind_delete = 3;
    static constexpr int path_buttons = 4;       // road, ground, sand, delete
    static constexpr int pool_button_count = 14; // 3 types, 5 shapes, 3 + 3 styles
    static constexpr int first_shape_button = 3, first_style_a_button = 8,
                         first_style_b_button = 11;

    // ---- controls
    uint32_t firm_panel_one = 0, firm_panel_two = 0, item_menu = 0, pool_menu = 0, path_menu = 0;
    uint32_t sub_menus[tab_count] = {};
    uint32_t tab_buttons[tab_count] = {};
    uint32_t move_button = 0, delete_button = 0;
    uint32_t sub_menu_buttons[tab_count][sub_buttons] = {};
    // firm part: slots 1 to 6 over the two panels, a detail box each panel
    struct FirmSlot
    {
        uint32_t slot, button, selected, price;
    };
    struct FirmDetail
    {
        uint32_t box, picture, kind, dimension, cost, refusal, refusal_text;
    };
    FirmSlot slots[firm_slots] = {};
    FirmDetail details[2] = {};
    // item part: the list's body and the detail box of the pointed item
    uint32_t item_body = 0, item_detail = 0, item_model_show = 0, item_name_text = 0,
             item_cost_text = 0;
    // pool and pathway menus: each button with its "_Selected" child
    uint32_t pool_shape_menu = 0, pool_style_menu_a = 0, pool_style_menu_b = 0,
             pool_costs_group = 0, pool_cost_text = 0, pool_maintenance_text = 0;
    uint32_t pool_buttons[pool_button_count] = {}, pool_selected[pool_button_count] = {};
    uint32_t path_costs_group = 0, path_cost_text = 0, path_maintenance_text = 0;
    uint32_t path_button_controls[path_buttons] = {}, path_selected[path_buttons] = {};

    // ---- state; it survives a release
    int32_t sub_menu_open[tab_count] = {};
    int32_t item_action = action_none;
    // firm part
    int32_t firm_kind = 0, chosen_firm = 0, shown_firm = 0;
    uint16_t slot_rows[firm_slots] = {};
    // item part
    int32_t item_category = 0, chosen_item = 0, shown_item = 0;
    std::unique_ptr<LandItemMenuManyLineList> item_list;
    LandItemEvents item_events;
    std::unique_ptr<PreviewObjectItem> item_preview;
    // pool part
    int32_t pool_menu_open = 0, pool_type = 0, pool_shape = 0, ground_style = 0, pool_style = 0,
            hovered_pool_type = 0;
    // pathway part
    int32_t path_menu_open = 0, path_kind = 0, path_variant = 0, hovered_path_button = 0;

    LandModeMenu();
    ~LandModeMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
    void hide() override;
    void update();
    // The application's per-frame hook: nothing to do.
    void frame_hook() {}

    // What the openers call before showing it.
    void reset();
    // Shown while the land editor has an existing place, hidden otherwise.
    void update_for_firm();
    // The tutorial presses a tab (0 to 4).
    void select_tab(int n);
    void clear_tab_marks();
    void clear_move_mark();
    void clear_delete_mark();
    // Whether the tab bar's dialog is shown and enabled.
    bool is_active() const;

    // The firm, item, pool and pathway parts' choices.
    void set_firm_kind(int32_t kind);
    void set_chosen_firm(int32_t row);
    void set_shown_firm(int32_t row);
    void reset_firm_part();
    // The firm row's footprint fits the selected place's land, either way
    // round; the player's group can pay its setup cost.
    static bool firm_fits(int32_t row);
    static bool firm_affordable(int32_t row);
    // The firm tool on the chosen firm at a free spot, the camera gliding
    // there; the menu closes.
    void place_chosen_firm();
    // The ground point the glide looks at for a firm of the row whose spot
    // starts at the land's cell (i, j) turned by the degrees: the middle of
    // its footprint.
    static void spot_look_at(const Land& land, const FirmDefRow& row, int32_t i, int32_t j,
                             int32_t degrees, float& x, float& y);
    void set_item_category(int32_t category);
    void set_chosen_item(int32_t item);
    void set_shown_item(int32_t item);
    void reset_item_part();
    void fill_item_list();
    void refresh_item_details();
    void turn_item_preview(uint32_t frame_ms);
    void choose_item_row(int32_t index);
    // The item tool on the chosen item, on the land's first outdoor floor.
    void place_chosen_item();
    void set_pool_menu_open(int32_t open);
    void set_pool_type(int32_t type);
    void set_pool_shape(int32_t shape);
    void set_hovered_pool_type(int32_t type);
    void reset_pool_menu();
    void set_path_menu_open(int32_t open);
    void set_path_kind(int32_t kind, int32_t variant);
    void set_hovered_path_button(int32_t button);
    void reset_path_menu();
    // A tile tool (8 to 11) on the land's first outdoor floor; the cursor
    // it configured, none when the editor refused or there is no floor.
    CObject* start_tile_tool(int32_t tool);

    // The tool the land editor keeps, or tool 0 for one whose choice is gone.
    void check_tool();
    // Whether the land editor's tool (with its mouse mode) stays under the
    // current choices.
    bool tool_stays(int32_t tool, int32_t mouse_mode) const;

    // The tutorial's anchors 1 to 18 (left, top, right, bottom); false
    // when the control is missing or, for most, not active.
    bool get_anchor_rect(int n, int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;

private:
    void set_sub_menu_open(int tab, int32_t open);
    void refresh_sub_menu(int tab);
    void refresh_tabs();
    void press_sub_button(int tab, int i);
    void choose_move();
    void choose_delete();
    void leave();
    // The firm slots of the kind; panel two for more than three.
    void fill_firm_slots();
    void refresh_firm_details();
    void refresh_price_colours();
    void process_firms();
    void click_slot(int slot);
    void clear_slot_marks();
    void bind_tile_menus();
    void refresh_path_menu();
    void press_path_button(int i);
    void process_path_menu();
    void clear_pool_looks(int first, int count);
    void press_pool_button(int i);
    void update_shape_menu();
    void update_style_menus();
    void refresh_pool_menu();
    void process_pool_menu();
};
