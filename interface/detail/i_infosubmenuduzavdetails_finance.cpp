// Page 3 of the hotel details: the income statement of this month, last
// month and since opening, the land and buildings, and the last twelve
// months' revenue and profit as graphs.
#include "detail/i_infomenu.h"
#include "detail/i_infosubmenuduzavdetails.h"
#include "detail/i_infosubmenuduzavdetails_util.h"
#include "firms/Firm.h"
#include "firms/MoneyBooks.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "tables/FirmDefTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

using namespace duzav_details;

namespace {

// Slots shared by a firm's this_month, last_month and total arrays. Their order isn't that of the
// statement's rows, which fill_financial_reports sets by hand.
constexpr int32_t income = 0, wages = 1, running = 2, advertising = 3, training = 4, removal = 5;
constexpr int32_t buildings_account = 2;

// The amount of a statement cell, rounded as the company's statements and
// the top bar round the same money, and its text set.
void cell(uint32_t control, double amount, bool mark_negative)
{
    // The sign is tested after rounding, so an amount of -0.3 shows as 0 and isn't marked as
    // negative.
    const int32_t shown = Misc::round(amount);
    set_text(control, Misc::int_to_text(shown, 2));
    set_text_set(control, mark_negative && shown < 0 ? 1 : 0);
}

// The unit of an axis value: ten to the power of its digits less one.
double unit_of(double x)
{
    // For 4300 the logarithm is about 3.63, its floor 3 and the unit 1000. x must be above zero,
    // since the logarithm of zero or less gives no usable exponent; both callers sort that case
    // out first.
    return std::pow(10.0, std::floor(std::log10(x)));
}

// Rounds up to a whole number of units, so that the highest month fits below the top: 4300 has the
// unit 1000, 4.3 becomes 5 and the axis ends at 5000.
int32_t axis_top(double largest)
{
    // With nothing above zero the axis still runs up to 1, which keeps it from having no height.
    if (largest <= 0)
        return 1;
    const double u = unit_of(largest);
    return saturate(static_cast<double>(saturate(std::ceil(largest / u))) * u);
}

// The mirror of axis_top: -2300 has the unit 1000, -2.3 goes down to -3 and the axis starts at
// -3000. Without a loss it starts at 0.
int32_t axis_bottom(double smallest)
{
    if (smallest >= 0)
        return 0;
    const double u = unit_of(-smallest);
    return saturate(static_cast<double>(saturate(std::floor(smallest / u))) * u);
}

// The land under the firm's site: none when the place has no land.
double land_value(const Firm& f, const Place& p)
{
    const Land* land = land_list.get(p.land);
    const LandRecord* row = land ? land_res.row(land->land_row) : nullptr;
    const FirmDefRow* site = f.row_record();
    if (!row || !site)
        return 0.0;
    // The area comes from the firm's definition row and the price from the land's row. The first
    // factor is made double so that the whole product is worked out in double: 20 by 30 cells at
    // 50 each give 30000.
    return static_cast<double>(site->land_width) * site->land_height * row->price_per_cell;
}

void paint_months(uint32_t area, const float (&ring)[12], int64_t top, int64_t bottom)
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!area || !Menu::screen_rect(area, x1, y1, x2, y2))
        return;
    const int32_t now = money_books::month_slot();
    int64_t values[12];
    // Puts the ring in time order, oldest month first and the current one last. With the current
    // slot 4, i = 0 reads slot 5, i = 6 slot 11, i = 7 wraps to slot 0 and i = 11 reads slot 4.
    for (int32_t i = 0; i < 12; ++i)
        values[i] = Misc::round(ring[(now + i + 1) % 12]);
    draw_area_graph(x1, y1, x2, y2, values, 12, top, bottom);
}

} // namespace

void InfoSubMenuDuzavDetails::find_finance_controls()
{
    const uint32_t panel = panel_groups[3];
    const uint32_t st =
        find_named(panel, "InfoSubMenuDuzavDetailsFinancialReportsIncomeStatementGroup");
    const uint32_t as =
        find_named(panel, "InfoSubMenuDuzavDetailsFinancialReportsAssetsTableGroup");
    char name[128];
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 4; ++c) {
            // Rows and columns count from 1 in the names, so statement[0][0] is Row1Col1.
            std::snprintf(name, sizeof name,
                          "InfoSubMenuDuzavDetailsFinancialReportsIncomeStatementRow%dCol%dText",
                          r + 1, c + 1);
            statement[r][c] = find_named(st, name);
        }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            std::snprintf(name, sizeof name,
                          "InfoSubMenuDuzavDetailsFinancialReportsAssetsTableRow%dCol%dText", r + 1,
                          c + 1);
            assets[r][c] = find_named(as, name);
        }
    const char* graphs[2] = {"InfoSubMenuDuzavDetailsFinancialReportsRevenueGraphGroup",
                             "InfoSubMenuDuzavDetailsFinancialReportsProfitGraphGroup"};
    // Both graph groups use the same names for their children, so the look-ups start at each
    // graph's own group and not at the panel.
    for (int g = 0; g < 2; ++g) {
        const uint32_t group = find_named(panel, graphs[g]);
        graph_area[g] =
            find_named(group, "InfoSubMenuDuzavDetailsFinancialReportsGraphGroup_GraphArea");
        graph_min[g] =
            find_named(group, "InfoSubMenuDuzavDetailsFinancialReportsGraphGroup_Graph_MinValue");
        graph_max[g] =
            find_named(group, "InfoSubMenuDuzavDetailsFinancialReportsGraphGroup_Graph_MaxValue");
    }
}

void InfoSubMenuDuzavDetails::fill_financial_reports()
{
    // Without a firm or its place the page keeps its earlier texts, as nothing has been written
    // yet.
    const Firm* f = firm();
    const Place* place = f ? place_list.get(f->place) : nullptr;
    if (!place)
        return;
    // The titles and names aren't written through cell, so their text set is put back here.
    for (auto& row : statement)
        for (uint32_t c : row)
            set_text_set(c, 0);
    for (auto& row : assets)
        for (uint32_t c : row)
            set_text_set(c, 0);
    // Row 0 holds the column titles, and column 0 of the rows below it their names, which leaves
    // the amounts to rows 1 to 8 and columns 1 to 3.
    int32_t n = 0;
    for (uint32_t c : statement[0])
        if (object_of(c))
            set_text(c, format_text(text_of("ISM_03_04", "IS_CName"), ++n));
    for (int r = 1; r < 9; ++r)
        set_text(statement[r][0], format_text(text_of("ISM_03_04", "IS_RName"), r));
    const float* periods[3] = {f->this_month, f->last_month, f->total};
    for (int p = 0; p < 3; ++p) {
        const float* a = periods[p];
        const int col = p + 1;
        // Revenue isn't marked even when below zero. The cost slots that follow are negated, so a
        // stored cost of 500 shows as -500 with the mark.
        cell(statement[1][col], a[income], false);
        cell(statement[2][col], -a[running], true);
        cell(statement[3][col], -a[wages], true);
        cell(statement[4][col], -a[training], true);
        cell(statement[5][col], -a[advertising], true);
        cell(statement[6][col], -a[removal], true);
        // Summed in double from the unrounded slots, already negative for ordinary costs, so the
        // net below is a plain addition.
        const double expenses =
            -(static_cast<double>(a[running]) + a[wages] + a[training] + a[advertising]) -
            a[removal];
        cell(statement[7][col], expenses, true);
        // The net of the amounts themselves, not of their shown parts.
        cell(statement[8][col], static_cast<double>(a[income]) + expenses, true);
    }
    for (int r = 0; r < 3; ++r)
        set_text(assets[r][0], format_text(text_of("ISM_03_04", "AT_RName"), r + 1));
    const double land = land_value(*f, *place);
    // Brought into the 32-bit range first, because int_to_text takes it and the total below uses
    // the same figure.
    const int32_t buildings = saturate(f->accounts[buildings_account]);
    set_text(assets[0][1], money(land));
    set_text(assets[1][1], Misc::int_to_text(buildings, 2));
    set_text(assets[2][1], Misc::money_to_text(land + buildings, 2));
}

void InfoSubMenuDuzavDetails::draw_financial_graphs()
{
    const Firm* f = firm();
    if (!f)
        return;
    // The start values decide the axes when no month moves them: tops of -1 make axis_top return
    // 1, and a lowest of 0 keeps the profit axis from starting above zero.
    double r = -1, p = -1, lowest = 0;
    for (int i = 0; i < 12; ++i) {
        r = std::max(r, static_cast<double>(f->income_by_month[i]));
        p = std::max(p, static_cast<double>(f->net_by_month[i]));
        lowest = std::min(lowest, static_cast<double>(f->net_by_month[i]));
    }
    const int32_t revenue_top = axis_top(r);
    const int32_t profit_top = axis_top(p);
    const int32_t profit_bottom = axis_bottom(lowest);
    // The captions and the painting take the same limits, so the curve agrees with the numbers
    // beside it. Revenue has a fixed bottom of 0, while profit may reach below it.
    set_text(graph_min[0], Misc::int_to_text(0, 2));
    set_text(graph_max[0], Misc::int_to_text(revenue_top, 2));
    set_text(graph_min[1], Misc::int_to_text(profit_bottom, 2));
    set_text(graph_max[1], Misc::int_to_text(profit_top, 2));
    paint_months(graph_area[0], f->income_by_month, revenue_top, 0);
    paint_months(graph_area[1], f->net_by_month, profit_top, profit_bottom);
}
