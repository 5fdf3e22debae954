// Menu 54, the information menu's hotel details: one firm, the firm of the
// floor the player looks at, on seven pages chosen with seven page buttons:
// room status (0), customer satisfaction (1), rooms and facilities (2),
// financial reports (3), employment policies (4), advertising (5) and
// hotel packages with their editor (6). Each page is one panel group of
// the dialog "InfoSubMenuDuzavDetails" ("_1280" in the large layouts), and
// only the current page's group is shown. Every page looks the firm up
// again whenever it needs it and does nothing while it is gone.
#pragma once

#include "menu/i_combobox.h"
#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_popup.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <memory>
#include <vector>

class DialogGroup;
class Firm;
class Layout;
class Package;
class InfoSubMenuDuzavDetails;

// The rows of the pages' lists: text handles under a row dialog of the
// class's name; the screen fills them (the fill's context is the screen).
class InfoSubMenuDuzavDetailsRecord : public ListRecord
{
public:
    static constexpr int max_texts = 6;
    InfoSubMenuDuzavDetails* owner = nullptr;
    uint32_t texts[max_texts] = {};

    void release() override;
    void process() override {}

protected:
    // The row dialog and, under it, the texts "<name>Text01".. and the
    // background "<name>_BG" ("<name>_1280_BG" where the layout asks).
    bool create_texts(const char* name, uint32_t parent, int count, bool large_bg);
    // The owner from the fill's context; false while it is none.
    bool take_owner(void* context);
};

class InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListRecord
    : public InfoSubMenuDuzavDetailsRecord
{
public:
    uint32_t plus_button = 0, minus_button = 0;
    bool filled = false;
    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
};

class InfoSubMenuDuzavDetailsCustomerSatisfactionPanelComplaintListRecord
    : public InfoSubMenuDuzavDetailsRecord
{
public:
    bool create(uint32_t parent) override;
    void tick(void* context) override;
};

class InfoSubMenuDuzavDetailsCustomerSatisfactionPanelWeightListRecord
    : public InfoSubMenuDuzavDetailsRecord
{
public:
    bool create(uint32_t parent) override;
    void tick(void* context) override;
};

class InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListRecord
    : public InfoSubMenuDuzavDetailsRecord
{
public:
    bool create(uint32_t parent) override;
    void tick(void* context) override;
};

class IM_Duzav_Ad_List_panel : public InfoSubMenuDuzavDetailsRecord
{
public:
    uint32_t crop_group = 0;
    float full_width = 0.0f;
    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
};

class IM_PackageListRecord : public InfoSubMenuDuzavDetailsRecord
{
public:
    bool create(uint32_t parent) override;
    void tick(void* context) override;
};

class InfoSubMenuDuzavDetails : public Menu
{
public:
    static constexpr int page_count = 7;
    static constexpr int series_days = 101;
    static constexpr uint8_t mode_list = 0;
    static constexpr uint8_t mode_edit = 2;
    static constexpr int package_rows = 10;
    static constexpr int package_classes = 6;
    static constexpr int package_items = 23;
    static constexpr int status_size = 255;

    ScrollList guest_room_layout_list;
    int32_t past_occupancy[series_days] = {};
    int32_t future_reservations[series_days] = {};
    ComboBox past_room_box, past_days_box, future_room_box, future_days_box;
    ScrollList complaint_list, weight_list, facility_list;
    int8_t current_page = 0;
    uint8_t page_mode = mode_list;
    int32_t firm_number = 0;
    int32_t facility_month = 0, uniform_set = 0, uniform_colour = 0;
    ComboBox ad_focus_box, ad_duration_box;
    ScrollList ad_campaign_list;
    int32_t ad_medium = 0, ad_focus = 0, ad_duration = 0, ad_budget = 0;
    std::vector<int32_t> guest_room_layouts, facility_layouts, weight_categories;
    int32_t package_position = 0, package_number = 0, edit_source = 0;
    std::unique_ptr<Package> edit_package;
    int32_t edit_class = 0, edit_item = 0;
    char status_text[status_size + 1] = {};
    ScrollList package_entry_list;
    PopupDialog popup;

    // The page buttons and panel groups in page order.
    uint32_t page_buttons[page_count] = {};
    uint32_t panel_groups[page_count] = {};
    // Page 0.
    uint32_t past_chart = 0, future_chart = 0;
    // Page 2.
    uint32_t month_button = 0;
    uint32_t column_titles[5] = {};
    // Page 3: the statement's 9 x 4 and the assets' 3 x 2 cells, the
    // graphs' areas and axis texts (revenue, profit).
    uint32_t statement[9][4] = {};
    uint32_t assets[3][2] = {};
    uint32_t graph_area[2] = {}, graph_min[2] = {}, graph_max[2] = {};
    // Page 4.
    uint32_t info_labels[5] = {}, info_values[5] = {};
    uint32_t full_stars[5] = {}, half_stars[5] = {}, blank_stars[5] = {};
    uint32_t pay_plus = 0, pay_minus = 0, training_plus = 0, training_minus = 0;
    uint32_t set_left = 0, set_right = 0, colour_left = 0, colour_right = 0, apply_button = 0;
    uint32_t uniform_pictures[5] = {};
    // Page 5.
    uint32_t ad_list_view = 0, ad_add_button = 0, ad_form = 0;
    uint32_t ad_media_buttons[6] = {};
    uint32_t ad_start_button = 0, ad_cancel_button = 0, ad_budget_text = 0;
    uint32_t ad_budget_inc = 0, ad_budget_dec = 0;
    // Page 6, the list view.
    uint32_t package_list_view = 0, package_editor = 0;
    uint32_t new_package_button = 0, edit_package_button = 0, delete_package_button = 0;
    uint32_t prev_package_button = 0, next_package_button = 0, available_button = 0;
    uint32_t package_number_text = 0, package_title_text = 0, package_price_text = 0;
    uint32_t package_cost_text = 0, package_bought_text = 0;
    // Page 6, the editor.
    uint32_t name_edit = 0, price_text = 0, price_inc = 0, price_dec = 0, cost_text = 0;
    uint32_t ok_button = 0, cancel_button = 0, status_control = 0, detail_group = 0;
    uint32_t class_buttons[10] = {};
    uint32_t type_buttons[package_rows] = {}, type_texts[package_rows] = {};
    uint32_t type_detail_texts[package_rows] = {};
    uint32_t para_texts[2] = {}, para_inc[2] = {}, para_dec[2] = {};
    uint32_t layout_name_text = 0, layout_prev = 0, layout_next = 0;

    InfoSubMenuDuzavDetails();
    ~InfoSubMenuDuzavDetails() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;

    void update();
    void select_page(int8_t page, bool force);
    bool get_tab_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int page) const;
    void draw();
    static void draw_callback(DialogGroup& group);

    // The firm shown while it exists.
    Firm* firm() const;
    // Layout n of a number list; none past its end or when the layout is gone.
    static Layout* layout_at(const std::vector<int32_t>& list, int32_t row);

    // Page 0.
    void collect_guest_room_layouts();
    void fill_room_status_boxes();
    void compute_past_occupancy();
    void compute_future_reservations();
    void draw_room_status_graphs();
    void process_room_status();
    bool set_layout_price(Layout& layout, int32_t price);
    // The days of a days box's item: 7, 30, 60, 100 (7 for any other).
    static int32_t days_of_item(int32_t item);
    // Page 1.
    void collect_weight_categories();
    void refresh_satisfaction();
    // Page 2.
    void collect_facility_layouts();
    void refresh_facilities();
    void set_facility_month(int32_t m);
    void toggle_facility_month();
    // Page 3.
    void fill_financial_reports();
    void draw_financial_graphs();
    // Page 4.
    void fill_employment();
    void show_service_stars(float level);
    void show_uniforms();
    void process_employment();
    // Page 5.
    void refresh_advertising();
    void show_ad_list();
    void show_ad_form();
    void open_ad_form();
    void process_advertising();
    void process_ad_list();
    void process_ad_form();
    // Page 6.
    void reset_package_position();
    void refresh_packages();
    void show_package_list();
    void process_packages();
    void process_package_list();
    void next_package();
    Package* current_package() const;
    void start_package_edit();
    void show_package_editor();
    void process_package_editor();

    static ListRecord* make_guest_room_layout_row(Menu&);
    static ListRecord* make_past_room_box_row(Menu&);
    static ListRecord* make_past_days_box_row(Menu&);
    static ListRecord* make_future_room_box_row(Menu&);
    static ListRecord* make_future_days_box_row(Menu&);
    static ListRecord* make_complaint_row(Menu&);
    static ListRecord* make_weight_row(Menu&);
    static ListRecord* make_facility_row(Menu&);
    static ListRecord* make_ad_campaign_row(Menu&);
    static ListRecord* make_ad_focus_box_row(Menu&);
    static ListRecord* make_ad_duration_box_row(Menu&);
    static ListRecord* make_package_entry_row(Menu&);

private:
    // The per-frame refresh of the current page.
    void refresh_page();
    // The firm's layouts in the firm's order that exist and are wanted.
    void collect_layouts(std::vector<int32_t>& out, bool (*wanted)(const Layout&)) const;
    void find_room_status_controls();
    void find_satisfaction_controls();
    void find_facility_controls();
    void find_finance_controls();
    void find_employment_controls();
    void find_ad_controls();
    void find_package_controls();
    void apply_scenario_buttons();
    void on_past_room_pick(int32_t item);
    void on_past_days_pick(int32_t item);
    void on_future_room_pick(int32_t item);
    void on_future_days_pick(int32_t item);
    void on_ad_focus_pick(int32_t item);
    void on_ad_duration_pick(int32_t item);
    void set_status(int32_t code, int32_t item, const Package& p, int32_t entry);
};
