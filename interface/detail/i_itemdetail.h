// Menu 27, the item detail window: the name, price, maintenance and purchase
// date of one placed item or item set, its model turning in the window, and
// at most one settings tab chosen by the item's class (front desk, light,
// painting, lobby door, TV, reception desk, dye, dining table, stage or
// outdoor facility). Everything is read again from the item each frame; a
// sold or deleted item hides the window. Dialog "ItemDetail".
#pragma once

#include "build/PreviewObject.h"
#include "firms/Performance.h"
#include "menu/i_combobox.h"
#include "menu/i_menu.h"
#include "menu/i_popup.h"
#include "menu/i_scrolllist.h"
#include "menu/i_slider.h"

#include <cstdint>
#include <memory>

class Firm;
class Item;

class ItemDetail : public Menu
{
public:
    // The turn of a preview: 15 degrees a second.
    static constexpr float turn_per_ms = 0.2617994f / 1000.0f;
    static constexpr float item_yaw = 2.3561945f; // 135 degrees
    static constexpr float set_yaw = 0.7853982f;  // 45 degrees
    static constexpr float pitch = 0.5235988f;    // 30 degrees
    static constexpr int32_t decoration_type = 411;
    static constexpr int32_t max_decorations = 99;

    // The tabs, in the order the window binds them; the income sub-tab of
    // the outdoor facility is a group of its own.
    enum Tab : int
    {
        tab_normal,
        tab_special,
        tab_front_desk,
        tab_light,
        tab_painting,
        tab_lift_door,
        tab_lobby_door,
        tab_tv,
        tab_dye,
        tab_performance,
        tab_reception,
        tab_dining,
        tab_outdoor_info,
        tab_outdoor_income,
        tab_count
    };
    // Which routines a row of the dispatch table runs.
    enum Kind : int
    {
        kind_none, // no group at all
        kind_normal,
        kind_dye,
        kind_painting,
        kind_dining,
        kind_tv,
        kind_front_desk,
        kind_light,
        kind_lobby_door,
        kind_reception,
        kind_outdoor,
        kind_performance
    };

    ComboBox role_box;
    ComboBox dye_box;
    ScrollList decoration_list;
    ScrollList option_list;
    PopupDialog popup;
    SliderControl brightness_slider;
    SliderControl radius_slider;
    PerformanceG pending; // the stage's edited start and end minute

    int32_t item = 0;
    int32_t item_set = 0;
    std::unique_ptr<PreviewObjectItem> item_preview;
    std::unique_ptr<PreviewObjectItemSet> set_preview;

    int32_t pending_decoration = 0; // item definition, 0 none
    uint8_t apply_option = 0;       // 0 this table, 1 similar tables, 2 all of the room
    int32_t outdoor_tab = 0;        // 0 information, 1 income
    // The game-wide dye switch: off, dyeable items show only their information.
    uint8_t dye_switch = 1;

    // Window controls.
    uint32_t model_show = 0, pool_icon = 0, center_button = 0, close_button = 0;
    uint32_t tabs[tab_count] = {};
    // Information texts of the normal (0) and special (1) tab.
    uint32_t name_text[2] = {}, cost_text[2] = {}, maintenance_text[2] = {}, date_text[2] = {},
             code_text[2] = {};
    // Front desk.
    uint32_t role_group = 0, minus_clerk = 0, add_clerk = 0, clerk_text = 0;
    // Light.
    uint32_t light_vpos_minus = 0, light_vpos_add = 0, light_vpos_text = 0;
    // Painting, lift door, lobby door.
    uint32_t painting_vpos_minus = 0, painting_vpos_add = 0, painting_prev = 0, painting_next = 0;
    uint32_t lift_door_prev = 0, lift_door_next = 0, lobby_door_prev = 0, lobby_door_next = 0;
    // TV services 1..4 and office services 5..8 by service number - 1.
    uint32_t service_boxes[8] = {};
    // Dye.
    uint32_t dye_group = 0, dye_apply_all = 0;
    // Performance.
    uint32_t perf_change = 0, perf_start_inc = 0, perf_start_dec = 0, perf_duration_inc = 0,
             perf_duration_dec = 0, perf_confirm = 0, perf_cancel = 0;
    uint32_t perf_type_text = 0, perf_performer_text = 0, perf_rate_text = 0, perf_start_text = 0,
             perf_duration_text = 0, perf_maintenance_text = 0;
    uint32_t stars_full[5] = {}, stars_half[5] = {}, stars_empty[5] = {};
    // Outdoor facility.
    uint32_t outdoor_info_button = 0, outdoor_income_button = 0, outdoor_rate_inc = 0,
             outdoor_rate_dec = 0, outdoor_rate_text = 0, outdoor_utilize_text = 0;
    uint32_t outdoor_back_button = 0, outdoor_income_d2 = 0, outdoor_revenue_text = 0,
             outdoor_expense_text = 0, outdoor_profit_text = 0;
    // Dining table.
    uint32_t dining_maintenance_text = 0, amenity_cost_label = 0, amenity_cost_text = 0,
             decoration_face = 0, decoration_preview = 0, decoration_dec = 0, decoration_inc = 0,
             decoration_group = 0;
    uint32_t option_face = 0, option_dec = 0, option_inc = 0, option_group = 0, dining_confirm = 0;

    ItemDetail();
    ~ItemDetail() override;

    bool create(uint32_t parent) override;
    // The pending decoration, apply option and outdoor sub-tab stay.
    void release() override;
    void process() override;
    // Subject to the tutorial's gate.
    void show() override;
    void update();
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}

    void set_item(int32_t n);
    void set_item_object(int32_t n);
    // The set's first item while the set resolves, else the item; none when
    // neither resolves.
    Item* current_item() const;

    // The dispatch by item class: the tab an item shows, and the one its
    // input runs (which does not ask the room's layout kind).
    static Kind tab_for(const Item& it, bool for_input);
    // The preview camera distance of an item definition and of a set row.
    static float item_distance(int32_t def);
    static float set_distance(int32_t set);
    // A step button acts on its click and in every frame it is held past
    // the quick-click time.
    static bool stepped(uint32_t control);
    static void set_enabled(uint32_t control, bool on);
    // The money of the windows: "$" and the whole value, negatives in parentheses.
    static const char* money_text(double value);
    // The front desk role box's and the dye box's rows.
    static ListRecord* make_role_row(Menu& list);
    static ListRecord* make_dye_row(Menu& list);
    // The dining-table tab's decoration and apply-option rows.
    static ListRecord* make_decoration_row(Menu& list);
    static ListRecord* make_option_row(Menu& list);

    // The tabs (i_itemdetail_tabs.cpp).
    void update_front_desk(Item& it);
    void process_front_desk(Item& it);
    void prepare_light(Item& it);
    void update_light(Item& it);
    void process_light(Item& it);
    void update_painting(Item& it);
    void process_painting(Item& it);
    void update_lobby_door(Item& it);
    void process_lobby_door(Item& it);
    void update_services(Item& it, int32_t first_service);
    void process_services(Item& it, int32_t first_service);
    void update_dye(Item& it);
    void process_dye(Item& it);
    // Reception desk: the office services; the tutorial calls it on its page.
    void process_reception(Item& it) { process_services(it, 5); }
    // A texture-change step of a painting or lobby door: the new number, or
    // the current one when nothing changes.
    static int32_t texture_step(const Item& it, int32_t current, int32_t step);
    // Whether the item's definition hangs on a wall.
    static bool on_wall(const Item& it);
    // The firm of the floor the item stands on.
    static Firm* firm_of_floor(const Item& it);

    // The stage and outdoor facility tabs (i_itemdetail_business.cpp).
    void prepare_performance(Item& it);
    void update_performance(Item& it);
    void process_performance(Item& it);
    void update_outdoor(Item& it);
    void process_outdoor(Item& it);
    // The fee limits and step of a facility's class.
    static void fee_limits(const Item& it, int32_t& lowest, int32_t& highest, int32_t& step);

    // The dining-table tab (i_itemdetail_dining.cpp).
    void prepare_dining(Item& it);
    void update_dining(Item& it);
    void process_dining(Item& it);
    // The decoration types (definitions of type 411), in the table's index
    // order, at most 99.
    static void decoration_types(int32_t (&out)[max_decorations], int32_t& count);
    int32_t next_decoration(int32_t step) const;
    void apply_decoration(Item& table);

private:
    void bind_tabs();
    void write_info();
    void update_preview(Item* shown);
    void turn_preview();
    void run_tab_update(Item& it, Kind k);
    void run_tab_input(Item& it, Kind k);
};
