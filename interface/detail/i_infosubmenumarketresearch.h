// Menu 57, the information menu's market research: for one town at a time the
// market share of the player's group and of the rivals, the town's customers
// of one party size drawn as little figures, and what one clicked customer
// chose, wants, plans and gave as reasons. Everything is read again every
// frame, so it follows the simulation live. "InfoSubMenuMarketResearch" in
// 1024 x 768, with "_1280" names in the other modes.
#pragma once

#include "menu/i_combobox.h"
#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <vector>

class InfoSubMenuMarketResearch;
struct Customer;
class Firm;

class InfoSubMenuMR_CustomerListPanelRecord : public ListRecord
{
public:
    static constexpr int32_t figure_count = 8; // A..D male, then A..D female

    InfoSubMenuMarketResearch* owner = nullptr;
    uint32_t background = 0;
    uint32_t figures[figure_count] = {};

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the owning menu.
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;
};

class InfoSubMenuMarketResearch : public Menu
{
public:
    static constexpr int32_t text_count = 21;
    static constexpr int32_t max_reasons = 5;
    static constexpr int32_t reason_text_size = 400;

    ScrollList list;
    ComboBox city_combo;
    std::vector<int32_t> customer_list; // numbers in the selected town's customer list
    std::vector<int32_t> city_list;     // town numbers, in the combo box's order
    int8_t current_page = 0;            // the screen has page 0 only
    int32_t selected_town = 0;
    int32_t party_filter = 0; // 0 single guests, 1 pairs, 2 three or more
    int32_t selected_customer = 0;
    uint32_t city_combo_group = 0, text_group = 0, graph_group = 0, customer_panel_group = 0;
    uint32_t customer_detail_group = 0;
    uint32_t single_button = 0, double_button = 0, group_button = 0, page_group = 0;
    uint32_t texts[text_count] = {};

    InfoSubMenuMarketResearch();
    ~InfoSubMenuMarketResearch() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override { Menu::hide(); }
    void update();

    // Page 0 only; a new page or force starts again from the current town.
    void select_page(int8_t page, bool force);
    // Around the single-guest button and the customer list panel.
    bool get_anchor_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    // The town of combo item n (1-based), 0 past the end.
    int32_t city_at(int32_t n) const;
    // The customer of list entry n (1-based), 0 past the end.
    int32_t customer_at(int32_t n) const;

    // The selected town's customer n; none when either is missing.
    const Customer* town_customer_of(int32_t n) const;
    // The firm a customer chose: its booking, else where it stays; none when neither exists.
    static const Firm* chosen_firm(const Customer& c);

    void refresh_shares();
    void refresh_details();
    void collect_cities();
    void fill_city_combo();
    void rebuild_customers();

    static ListRecord* make_customer_row(Menu& list);
    static ListRecord* make_city_row(Menu& list);
    void on_city_pick(int32_t item);

private:
    void refill();
};
