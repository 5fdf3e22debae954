// Menu 51, the information menu's tab bar: seven tabs, each showing one of the
// sub-menus 52 to 58 (tab t is menu 52 + t). It is the game's way into those
// screens (shortcuts, message clicks, the award box, the unit window), counts
// as one open modal window while shown, and reopens the sub-menu and page it
// was closed on.
#pragma once

#include "menu/i_menu.h"
#include "screens/i_filescreen.h"

#include <cstdint>
#include <vector>

class InfoMenu : public Menu
{
public:
    static constexpr int tab_count = 7;
    static constexpr int first_sub_menu = 52;
    static constexpr int tab_duzav_details = 2;
    static constexpr int tab_company_info = 3;
    static constexpr int tab_market_research = 5;
    static constexpr int tab_secret_item = 6;
    // The scenario flags that switch the market research and secret item tabs on.
    static constexpr uint8_t scenario_market_research = 0x20;
    static constexpr uint8_t scenario_unlock_item = 0x40;

    uint32_t tab_buttons[tab_count] = {};
    int8_t current_tab = 0; // the last tab selected, kept by release
    int32_t remembered_tab = -1;
    int32_t remembered_page = -1;

    InfoMenu();
    ~InfoMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;
    void update();

    // Shows the tab's sub-menu and hides the others; a tab outside 0..6 hides all seven.
    void select_tab(int8_t tab);
    // The tab button's screen rectangle while it is found and active.
    bool get_tab_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int tab) const;

    void open_duzav_details_a();
    void open_duzav_details_b();
    void open_company_info();
    void open_score_and_goal_a();
    void open_score_and_goal_b();
    // Nothing in a scenario without market research.
    void open_market_research();
    void open_secret_item();

    // The floor the player looks at names an existing floor; its firm, 0 without one.
    static bool current_firm_exists();
    static int32_t current_firm();

private:
    ModalHold modal; // raised by this menu's show, lowered by its hide or release
    void open(int tab, int8_t page);
    // The tab's sub-menu's page selector; false for tabs without pages.
    static bool select_sub_page(int tab, int8_t page);
    // The current page of a tab's sub-menu, -1 for tabs without pages.
    static int8_t sub_page(int tab);
};

// One column of an area graph: a line at x from the value's y to the zero line's.
struct AreaGraphColumn
{
    int32_t x, y_from, y_to;
};

// The columns and zero band of a value series in (x1, y1)-(x2, y2), top the
// value at y1, bottom the one at y2; the band is set only when the zero line
// lies inside. Returns the zero line's y, unclamped; with fewer than two values or
// top equal to bottom nothing is planned and y2 comes back.
int32_t plan_area_graph(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const int64_t* values,
                        int32_t count, int64_t top, int64_t bottom,
                        std::vector<AreaGraphColumn>& columns, bool& band, int32_t& band_y1,
                        int32_t& band_y2);
// Paints the series as green columns from the zero line and a red zero band.
int32_t draw_area_graph(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const int64_t* values,
                        int32_t count, int64_t top, int64_t bottom);
