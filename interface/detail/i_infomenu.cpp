/*
 * Runs the tab bar that shows one of menus 52 to 58 at a time, and plans and draws area graphs.
 * show raises a modal hold and picks a tab, select_tab shows that tab's menu and hides the rest,
 * and hide notes the tab and page for the next show. The open functions share one path that shows
 * the bar if needed, then selects the tab, then the page. The focused floor in world_view decides
 * whether the details tab can be used. The graph code is separate from the menu: plan_area_graph
 * computes the columns that draw_area_graph paints.
 */
#include "detail/i_infomenu.h"

#include "build/FloorEdit.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/Mousecr.h"
#include "en2d/DialogObject.h"
#include "en2d/Layer2D.h"
#include "en2d/View2D.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "menu/i_menuset.h"
#include "screens/i_filescreen.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <algorithm>

namespace {

constexpr int32_t key_escape = 27;
constexpr int32_t key_f1 = 0x3b00;

// The order is the tab number: entry t belongs to menu 52 + t, so moving a name ties its button to
// another menu.
constexpr const char* tab_names[InfoMenu::tab_count] = {
    "InfoMenuDuzavListButton",   "InfoMenuDuzavComparisonButton", "InfoMenuDuzavDetailsButton",
    "InfoMenuCompanyInfoButton", "InfoMenuScoreAndGoalButton",    "InfoMenuMarketreSearchButton",
    "InfoMenuSecretItemButton",
};

Menu* sub_menu(int n)
{
    Menu* m = nullptr;
    return menu_manager.get_menu(n, m) ? m : nullptr;
}

MenuSet* menus()
{
    return menu_manager.menu_set;
}

// The flag byte of the scenario being played; none in a free game.
const ScenarioRow* played_scenario()
{
    return game.scenario != 0 ? scenario_res.find(game.scenario) : nullptr;
}

} // namespace

InfoMenu::InfoMenu()
{
    InfoMenu::release();
}

InfoMenu::~InfoMenu()
{
    InfoMenu::release();
}

bool InfoMenu::create(uint32_t parent)
{
    release();
    if (!create_layout_dialog("InfoMenu", parent))
        return false;
    for (int t = 0; t < tab_count; ++t)
        tab_buttons[t] = find_layout_control(tab_names[t]);
    return true;
}

void InfoMenu::release()
{
    std::fill(std::begin(tab_buttons), std::end(tab_buttons), 0u);
    // Menus are released open when the display mode changes or a game ends.
    modal.lower();
    Menu::release();
    remembered_tab = -1;
    remembered_page = -1;
}

int32_t InfoMenu::current_firm()
{
    const Floor* f = world_view.focus_floor ? floor_list.get(world_view.focus_floor) : nullptr;
    return f ? f->firm : 0;
}

void InfoMenu::update()
{
    if (!is_visible())
        return;
    enable_control(tab_buttons[tab_duzav_details], current_firm_exists());
}

void InfoMenu::select_tab(int8_t tab)
{
    const bool inside = tab >= 0 && tab < tab_count;
    // A tab out of range leaves current_tab as it was, so the last good tab stays marked while the
    // sub-menus are all hidden.
    if (inside)
        current_tab = tab;
    for (int t = 0; t < tab_count; ++t) {
        Menu* m = sub_menu(first_sub_menu + t);
        if (!m)
            continue;
        if (inside && t == tab) {
            m->show();
            continue;
        }
        // On the way to the company tab the details menu is given the firm in view, whether or not
        // it was open, just before it is hidden.
        if (inside && tab == tab_company_info && t == tab_duzav_details && current_firm_exists())
            menus()->info_sub_menu_duzav_details.firm_number = current_firm();
        m->hide();
    }
    mark_current_tab(tab_buttons, tab_count, current_tab);
}

bool InfoMenu::current_firm_exists()
{
    return world_view.focus_floor != 0 && floor_list.get(world_view.focus_floor) != nullptr;
}

bool InfoMenu::get_tab_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int tab) const
{
    if (tab < 0 || tab >= tab_count)
        return false;
    const DialogObject* o = object_of(tab_buttons[tab]);
    if (!o || !o->is_active())
        return false;
    return screen_rect(tab_buttons[tab], x1, y1, x2, y2);
}

bool InfoMenu::select_sub_page(int tab, int8_t page)
{
    MenuSet* s = menus();
    if (!s)
        return false;
    switch (tab) {
    case 2:
        s->info_sub_menu_duzav_details.select_page(page, true);
        return true;
    case 3:
        s->info_sub_menu_company_info.select_page(page, true);
        return true;
    case 4:
        s->info_sub_menu_score_and_goal.select_page(page, true);
        return true;
    case 5:
        s->info_sub_menu_market_research.select_page(page, true);
        return true;
    case 6:
        s->info_sub_menu_secret_item.select_page(page, true);
        return true;
    default:
        return false;
    }
}

int8_t InfoMenu::sub_page(int tab)
{
    MenuSet* s = menus();
    if (!s)
        return -1;
    switch (tab) {
    case 2:
        return s->info_sub_menu_duzav_details.current_page;
    case 3:
        return s->info_sub_menu_company_info.current_page;
    case 4:
        return s->info_sub_menu_score_and_goal.current_page;
    case 5:
        return s->info_sub_menu_market_research.current_page;
    case 6:
        return s->info_sub_menu_secret_item.current_page;
    default:
        return -1;
    }
}

void InfoMenu::show()
{
    // Both tests are needed: a first show may find the menu counted as visible but with no hold,
    // and a repeated show must not raise a second one.
    if (!is_visible() || !modal.held) {
        modal.raise();
        if (view_input.floor_edit)
            view_input.floor_edit->set_mode(FloorEdit::mode_select);
        mousecr.set_shape(1);
    }
    Menu::show();
    // With permissions 0x20 the first test gives 0x20 and enables market research, while the
    // second gives 0 and disables the secret item tab.
    if (const ScenarioRow* s = played_scenario()) {
        enable_control(tab_buttons[tab_market_research],
                       (s->permissions & scenario_market_research) != 0);
        enable_control(tab_buttons[tab_secret_item], (s->permissions & scenario_unlock_item) != 0);
    }
    // Closed on tab 5, page 2, the bar reopens menu 57 at page 2. A remembered details tab is
    // passed over when no floor is in focus, and the default below is used.
    if (remembered_tab >= 0 && remembered_page >= 0 &&
        (remembered_tab != tab_duzav_details || current_firm_exists())) {
        const int tab = remembered_tab;
        select_tab(static_cast<int8_t>(tab));
        Menu* m = sub_menu(first_sub_menu + tab);
        if (m && m->is_visible())
            select_sub_page(tab, static_cast<int8_t>(remembered_page));
        return;
    }
    select_tab(current_firm_exists() ? tab_duzav_details : tab_company_info);
    remembered_tab = -1;
    remembered_page = -1;
}

void InfoMenu::hide()
{
    for (int n : {52, 53})
        if (Menu* m = sub_menu(n))
            m->hide();
    for (int t = tab_duzav_details; t < tab_count; ++t) {
        Menu* m = sub_menu(first_sub_menu + t);
        if (!m)
            continue;
        if (m->is_visible()) {
            remembered_tab = t;
            remembered_page = sub_page(t);
        }
        m->hide();
    }
    // Only the count this menu raised: a new menu counts as visible before its first show.
    modal.lower();
    Menu::hide();
}

void InfoMenu::process()
{
    if (!is_visible())
        return;
    const int32_t key = GameSys::current_key(input);
    if (key == key_escape || key == key_f1) {
        // The key is used up here so that code reading input later does not act on the same press.
        input.ev_key = 0;
        input.ev_char = 0;
        hide();
        return;
    }
    for (int t = 0; t < tab_count; ++t) {
        if (!clicked(tab_buttons[t]))
            continue;
        if (t != tab_duzav_details || current_firm_exists())
            select_tab(static_cast<int8_t>(t));
        return;
    }
}

void InfoMenu::open(int tab, int8_t page)
{
    if (!is_visible())
        show();
    // Tab before page: showing a sub-menu can reset its page, as the company page does in its
    // show, so a page chosen earlier would be lost.
    select_tab(static_cast<int8_t>(tab));
    select_sub_page(tab, page);
}

void InfoMenu::open_duzav_details_a()
{
    open(tab_duzav_details, 1);
}

void InfoMenu::open_duzav_details_b()
{
    open(tab_duzav_details, 4);
}

void InfoMenu::open_company_info()
{
    open(tab_company_info, 5);
}

void InfoMenu::open_score_and_goal_a()
{
    open(4, 1);
}

void InfoMenu::open_score_and_goal_b()
{
    open(4, 0);
}

void InfoMenu::open_market_research()
{
    // Tested before open, which selects a tab without asking whether its button is enabled.
    if (const ScenarioRow* s = played_scenario())
        if ((s->permissions & scenario_market_research) == 0)
            return;
    open(tab_market_research, 0);
}

void InfoMenu::open_secret_item()
{
    open(tab_secret_item, 0);
}

// ---- the area graph

int32_t plan_area_graph(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const int64_t* values,
                        int32_t count, int64_t top, int64_t bottom,
                        std::vector<AreaGraphColumn>& columns, bool& band, int32_t& band_y1,
                        int32_t& band_y2)
{
    columns.clear();
    band = false;
    band_y1 = band_y2 = 0;
    // Two values are needed because the spacing below divides by count - 1, and top equal to
    // bottom would make range 0.
    if (count < 2 || top == bottom || !values)
        return y2;
    const int64_t range = top - bottom;
    // A larger value has a smaller y. With y from 0 to 100, top 150 and bottom -50, range is 200,
    // zero_y is 100 * 150 / 200 = 75 and a value of 50 lands at y 50. Multiplying in 64 bits
    // before dividing keeps the fraction from being lost early.
    const auto zero_y = static_cast<int32_t>(y1 + int64_t{y2 - y1} * top / range);
    // std::clamp needs y1 <= y2, so the box must not be upside down.
    auto clamp_y = [&](int32_t y) { return std::clamp(y, y1, y2); };
    // Starting one column left of x1 makes the first value take column x1 through the xi == prev_x
    // + 1 case, so the prev_y of -1 never enters a calculation.
    int32_t prev_x = x1 - 1, prev_y = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t xi = x1 + (x2 - x1) * i / (count - 1);
        const auto yi = static_cast<int32_t>(y2 - int64_t{y2 - y1} * (values[i] - bottom) / range);
        for (int32_t x = prev_x + 1; x <= xi; ++x) {
            // Interpolates over the new columns only: from x 10, y 40 to x 15, y 80 the columns 11
            // to 15 get 40, 50, 60, 70 and 80. A single new column takes yi directly, since the
            // divisor would be 0. With more values than columns, a value that adds no column only
            // becomes the next prev_y.
            const int32_t y = xi == prev_x + 1
                                  ? yi
                                  : prev_y + (yi - prev_y) * (x - prev_x - 1) / (xi - prev_x - 1);
            // The zero line is clamped too: with top 200 and bottom 100 it lies below the box, and
            // the columns then run down to y2.
            columns.push_back({x, clamp_y(y), clamp_y(zero_y)});
        }
        prev_x = xi;
        prev_y = yi;
    }
    if (zero_y >= y1 && zero_y <= y2) {
        band = true;
        band_y1 = std::max(y1, zero_y - 1);
        band_y2 = std::min(y2, zero_y + 1);
    }
    return zero_y;
}

int32_t draw_area_graph(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const int64_t* values,
                        int32_t count, int64_t top, int64_t bottom)
{
    // Kept between frames: the graphs are drawn every frame.
    static std::vector<AreaGraphColumn> columns;
    bool band = false;
    int32_t band_y1 = 0, band_y2 = 0;
    // The planner clears columns first, so a series it cannot plan draws nothing instead of the
    // previous graph.
    const int32_t zero_y = plan_area_graph(x1, y1, x2, y2, values, count, top, bottom, columns,
                                           band, band_y1, band_y2);
    constexpr Color green{20, 255, 20, 255};
    constexpr Color red{255, 0, 0, 255};
    // Coordinates are narrowed to int16_t, so the box must lie within -32768 to 32767.
    for (const AreaGraphColumn& c : columns)
        view2d.draw_line(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y_from),
                         static_cast<int16_t>(c.x), static_cast<int16_t>(c.y_to),
                         Layer2D::find_free_layer(), green, green);
    if (band)
        view2d.draw_quad(static_cast<int16_t>(x1), static_cast<int16_t>(band_y1),
                         static_cast<int16_t>(x2), static_cast<int16_t>(band_y2),
                         Layer2D::find_free_layer(), red);
    return zero_y;
}
