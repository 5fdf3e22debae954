// The company page's money: the income statement and balance sheet, the
// four graphs of the last twelve months, and the bank loans with their
// history graph and the borrow and repay controls.
#include "detail/i_infomenu.h"
#include "detail/i_infosubmenucompanyinfo.h"
#include "detail/i_infosubmenucompanyinfo_local.h"
#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "firms/Group.h"
#include "firms/MoneyBooks.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "menu/i_buyland.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace company_info {

// Looks every control up by name from the top down: the page panels must be bound before this
// runs, and each group before the children searched under it, because the parent's id is an
// argument of each lookup.
void bind_finance_controls(InfoSubMenuCompanyInfo& m)
{
    using M = InfoSubMenuCompanyInfo;
    const uint32_t statements = m.panels[M::page_statements];
    m.income_group =
        child(statements, "InfoSubMenuCompanyInfoFinancialStatementsIncomeStatementGroup");
    for (int i = 0; i < 4; ++i)
        m.income_titles[i] = numbered_child(
            m.income_group, "InfoSubMenuCompanyInfoFinancialStatementsIncomeStatementTitleText%02d",
            i + 1);
    for (int r = 0; r < M::statement_rows; ++r) {
        char format[120];
        for (int col = 1; col <= 4; ++col) {
            // The name is formatted in two passes: snprintf fills in the column and turns the
            // doubled percent sign into a plain placeholder, which numbered_child then fills with
            // the row. Column 2 and r = 0 end as "Col02Row01Text".
            std::snprintf(
                format, sizeof format,
                "InfoSubMenuCompanyInfoFinancialStatementsIncomeStatementCol%02dRow%%02dText", col);
            const uint32_t c = numbered_child(m.income_group, format, r + 1);
            // Column 1 holds the row labels; columns 2 to 4 go to income_values[0] to [2], the
            // order in which fill_statements lists its periods.
            if (col == 1)
                m.income_labels[r] = c;
            else
                m.income_values[col - 2][r] = c;
        }
    }
    m.balance_group =
        child(statements, "InfoSubMenuCompanyInfoFinancialStatementsBalanceSheetGroup");
    for (int r = 0; r < M::balance_rows; ++r) {
        m.balance_labels[r] = numbered_child(
            m.balance_group,
            "InfoSubMenuCompanyInfoFinancialStatementsBalanceSheetCol01Row%02dText", r + 1);
        m.balance_values[r] = numbered_child(
            m.balance_group,
            "InfoSubMenuCompanyInfoFinancialStatementsBalanceSheetCol02Row%02dText", r + 1);
    }
    constexpr const char* graph_names[4] = {
        "InfoSubMenuCompanyInfoFinancialGraphsRevenueGraphGroup",
        "InfoSubMenuCompanyInfoFinancialGraphsProfitGraphGroup",
        "InfoSubMenuCompanyInfoFinancialGraphsCashGraphGroup",
        "InfoSubMenuCompanyInfoFinancialGraphsAssetsGraphGroup",
    };
    for (int i = 0; i < 4; ++i) {
        m.graph_groups[i] = child(m.panels[M::page_graphs], graph_names[i]);
        // All four areas share one name, so only the parent group passed in tells them apart.
        // Index k must mean the same graph here as in financial_series.
        m.graph_areas[i] =
            child(m.graph_groups[i], "InfoSubMenuCompanyInfoFinancialGraphsGraphGroup_GraphArea");
    }
    const uint32_t loans = m.panels[M::page_loans];
    m.loan_detail_group = child(loans, "InfoSubMenuCompanyInfoBankLoansDetailGroup");
    for (int r = 0; r < 4; ++r) {
        m.loan_labels[r] = numbered_child(
            m.loan_detail_group, "InfoSubMenuCompanyInfoBankLoansDetailRow%02dCol01Text", r + 1);
        m.loan_values[r] = numbered_child(
            m.loan_detail_group, "InfoSubMenuCompanyInfoBankLoansDetailRow%02dCol02Text", r + 1);
    }
    m.borrow_group = child(loans, "InfoSubMenuCompanyInfoBankLoansBorrowGroup");
    m.borrow_text = child(m.borrow_group, "InfoSubMenuCompanyInfoBankLoansBorrowAmountText");
    m.borrow_minus = child(m.borrow_group, "InfoSubMenuCompanyInfoBankLoansBorrowButtonMinus");
    m.borrow_plus = child(m.borrow_group, "InfoSubMenuCompanyInfoBankLoansBorrowButtonPlus");
    m.borrow_button = child(m.borrow_group, "InfoSubMenuCompanyInfoBankLoansBorrowButton");
    m.repay_group = child(loans, "InfoSubMenuCompanyInfoBankLoansRepayGroup");
    m.repay_text = child(m.repay_group, "InfoSubMenuCompanyInfoBankLoansRepayAmountText");
    m.repay_minus = child(m.repay_group, "InfoSubMenuCompanyInfoBankLoansRepayButtonMinus");
    m.repay_plus = child(m.repay_group, "InfoSubMenuCompanyInfoBankLoansRepayButtonPlus");
    m.repay_button = child(m.repay_group, "InfoSubMenuCompanyInfoBankLoansRepayButton");
    m.loan_graph_group = child(loans, "InfoSubMenuCompanyInfoBankLoansGraphGroup");
    m.loan_graph = child(m.loan_graph_group, "InfoSubMenuCompanyInfoBankLoansGraph_Graph");
    m.loan_min_text = child(m.loan_graph_group, "InfoSubMenuCompanyInfoBankLoansGraph_MinValue");
    m.loan_max_text = child(m.loan_graph_group, "InfoSubMenuCompanyInfoBankLoansGraph_MaxValue");
}

// Only forgets the ids, it destroys no control. A control added to bind_finance_controls needs its
// reset here too, or its old id would outlive the binding.
void clear_finance_controls(InfoSubMenuCompanyInfo& m)
{
    m.income_group = m.balance_group = m.loan_detail_group = 0;
    std::fill(std::begin(m.income_titles), std::end(m.income_titles), 0u);
    std::fill(std::begin(m.income_labels), std::end(m.income_labels), 0u);
    for (auto& column : m.income_values)
        std::fill(std::begin(column), std::end(column), 0u);
    std::fill(std::begin(m.balance_labels), std::end(m.balance_labels), 0u);
    std::fill(std::begin(m.balance_values), std::end(m.balance_values), 0u);
    std::fill(std::begin(m.graph_groups), std::end(m.graph_groups), 0u);
    std::fill(std::begin(m.graph_areas), std::end(m.graph_areas), 0u);
    std::fill(std::begin(m.loan_labels), std::end(m.loan_labels), 0u);
    std::fill(std::begin(m.loan_values), std::end(m.loan_values), 0u);
    m.borrow_group = m.borrow_text = m.borrow_minus = m.borrow_plus = m.borrow_button = 0;
    m.repay_group = m.repay_text = m.repay_minus = m.repay_plus = m.repay_button = 0;
    m.loan_graph_group = m.loan_graph = m.loan_min_text = m.loan_max_text = 0;
}

} // namespace company_info

namespace {

using namespace company_info;

constexpr int percent_style = 3;

// A float amount held as a whole number within 32 bits.
int32_t whole(float x)
{
    // Shares the conversion with the land menus, so that the stepping and the re-offering of an
    // amount start from the same whole number.
    return land_menus::whole_units(x);
}

// The offered amount one step on, kept within 32 bits.
int32_t stepped(float amount, int32_t delta)
{
    // The sum is made in 64 bits because the amount may already sit at the 32-bit limit, where one
    // more step of 10000 would overflow before the clamp could act.
    const int64_t v = int64_t{whole(amount)} + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

const char* text_or_empty(const char* key)
{
    // A key without text comes back as null; the empty string in its place keeps a null format
    // away from format_text.
    const char* t = Menu::section_text("ISM_04_05", key);
    return t ? t : "";
}

// An offer within 0..most becomes the amount and its text; any other changes nothing.
void offer(float& amount, uint32_t text, const char* key, int32_t a, float most)
{
    // An amount out of range is refused, not cut to the limit. With most = 25000 the plus button
    // goes 10000, 20000 and then stays, since 30000 is refused; from 5000 the minus button stays
    // too, as -5000 is below 0.
    if (a < 0 || static_cast<float>(a) > most)
        return;
    // The amount is stored even when the text control is absent, so the borrow and repay buttons
    // don't depend on the display. The section's text serves as the format and receives the amount
    // as a double.
    amount = static_cast<float>(a);
    if (is_text(text))
        Menu::set_control_text(text, format_text(text_or_empty(key), static_cast<double>(a)));
}

// True on release and also during a long hold, so the minus and plus buttons repeat their step
// while held down. Borrow and repay themselves use the plain click instead.
bool clicked_or_held(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    return o && (o->left_released() || o->left_held_long());
}

void set_money_text(uint32_t control, double value, int style)
{
    if (is_text(control))
        Menu::set_control_text(control, Misc::money_to_text(value, style));
}

// A graph area's screen rectangle, when it is there as a group.
bool graph_rect(uint32_t area, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    DialogGroup* g = nullptr;
    return dialog_manager.find_group(area, g) && Menu::screen_rect(area, x1, y1, x2, y2);
}

} // namespace

// ---- page 2

void InfoSubMenuCompanyInfo::fill_statements()
{
    // The labels come before the group check, so the page has its captions even while there is no
    // group to take values from.
    fill_labels(income_titles, 4, "ISM_04_03", "IS_T");
    fill_labels(income_labels, statement_rows, "ISM_04_03", "IS_RT");
    fill_labels(balance_labels, balance_rows, "ISM_04_03", "BS_RT");
    const Group* g = player_group();
    if (!g)
        return;
    const float* periods[3] = {g->this_month, g->last_month, g->this_year};
    for (int col = 0; col < 3; ++col) {
        const float* c = periods[col];
        float v[statement_rows];
        // Costs are held as positive numbers and negated for display, so the later rows are plain
        // sums. With c[0] = 1000, c[1] = 200, c[2] = 300, c[5] = 50, c[8] = 40 and the rest 0,
        // v[6] is -550, v[7] is 450 and v[9] is 410. Entries 1 and 2 swap places on the way to the
        // rows, as do 3 and 4.
        v[0] = c[0];
        v[1] = -c[2];
        v[2] = -c[1];
        v[3] = -c[4];
        v[4] = -c[3];
        v[5] = -c[5];
        v[6] = v[1] + v[2] + v[3] + v[4] + v[5];
        v[7] = v[0] + v[6];
        v[8] = -c[8];
        v[9] = v[7] + v[8];
        for (int r = 0; r < statement_rows; ++r) {
            const uint32_t t = income_values[col][r];
            set_money(t, Misc::round(v[r]), false);
            // The look follows the unrounded value, so a small negative amount gets look 1 even if
            // it rounds to 0. A cost of zero becomes negative zero, which is not below 0, and
            // keeps look 0.
            land_menus::set_text_look(t, v[r] < 0.0f ? 1 : 0);
        }
    }
    const float* a = g->accounts;
    const float total = a[0] + a[1] + a[2];
    // accounts[3] is the loan balance, shown in two rows and taken off the total in the last.
    // Accounts of 500, 300, 200 and a loan of 400 give 1000, 500, 300, 200, 400, 400, 600.
    const float b[balance_rows] = {total, a[0], a[1], a[2], a[3], a[3], total - a[3]};
    for (int r = 0; r < balance_rows; ++r) {
        set_money(balance_values[r], Misc::round(b[r]), false);
        land_menus::set_text_look(balance_values[r], b[r] < 0.0f ? 1 : 0);
    }
}

// ---- page 3

void InfoSubMenuCompanyInfo::financial_series(const Group& g, int32_t month,
                                              int64_t (&series)[4][months], int64_t (&top)[4],
                                              int64_t (&bottom)[4])
{
    // Keeps the slot within 0..11, so the index arithmetic below can't leave the twelve-month
    // arrays.
    const int32_t m = std::clamp(month, 0, months - 1);
    for (int32_t i = 0; i < months; ++i) {
        // Income and expenses lie in a ring by month slot, and the slot after the current one is
        // the oldest. With m = 3, i = 0 reads slot 4, i = 8 wraps to slot 0 and i = 11 ends on
        // slot 3, the current month.
        const int32_t s = (m + i + 1) % months;
        series[0][i] = Misc::round(g.income_by_month[s]);
        series[1][i] = Misc::round(g.income_by_month[s] - g.expense_by_month[s]);
        const bool now = i == months - 1;
        // The cash and assets histories are read straight by i, oldest first, not through the
        // ring. Their last point comes from the live balances, so the graph's right end moves with
        // the game.
        series[2][i] = Misc::round(now ? g.cash : g.cash_history[i]);
        series[3][i] =
            Misc::round(now ? g.accounts[0] + g.accounts[1] + g.accounts[2] : g.assets_history[i]);
    }
    for (int k = 0; k < 4; ++k) {
        // The top is at least 1 and the bottom at most 0, so zero is always on the axis and its
        // height is never 0, even for a series of nothing but zeros.
        top[k] = std::max<int64_t>(*std::max_element(series[k], series[k] + months), 1);
        bottom[k] = std::min<int64_t>(*std::min_element(series[k], series[k] + months), 0);
    }
}

void InfoSubMenuCompanyInfo::draw_financial_graphs()
{
    const Group* g = player_group();
    if (!g)
        return;
    int64_t series[4][months], top[4], bottom[4];
    // The series are worked out afresh on every draw and nothing is cached, so no other code has
    // to announce a change of the books.
    financial_series(*g, money_books::month_slot(), series, top, bottom);
    for (int k = 0; k < 4; ++k) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (graph_rect(graph_areas[k], x1, y1, x2, y2))
            draw_area_graph(x1, y1, x2, y2, series[k], months, top[k], bottom[k]);
    }
}

// ---- page 4

int64_t InfoSubMenuCompanyInfo::loan_axis_top(float largest)
{
    // Written as a negated test so that NaN also ends here along with zero and negative values;
    // log10 is then only taken of a positive number.
    if (!(largest > 0.0f))
        return 1;
    constexpr double most = INT32_MAX; // the axis text is a 32-bit amount
    const double x = std::min(static_cast<double>(largest), most);
    // Below 1 the power of ten would be a fraction: the axis starts at whole units.
    const double step = std::max(1.0, std::pow(10.0, std::floor(std::log10(x))));
    // Rounds up to a whole step: 250000 has a step of 100000 and gives 300000, while 100000 stays
    // as it is. 2100000000 would go to 3000000000 and is cut to the 32-bit maximum.
    return static_cast<int64_t>(std::min(std::ceil(x / step) * step, most));
}

int64_t InfoSubMenuCompanyInfo::loan_series(const Group& g, int64_t (&values)[loan_points])
{
    // A damaged save may hold any position: the ring is read from a valid one.
    const int32_t oldest = ((g.loan_history_index % loan_days) + loan_days) % loan_days;
    // Starting from today's balance lets a loan taken today raise the axis before it enters the
    // history.
    float largest = g.accounts[3];
    for (int32_t i = 0; i < loan_days; ++i) {
        const float v = g.loan_history[(oldest + i) % loan_days];
        values[i] = Misc::round(v);
        largest = std::max(largest, v);
    }
    // Today's balance is the extra point after the 364 stored days, at index 364; this is why
    // loan_points is one more than loan_days.
    values[loan_days] = Misc::round(g.accounts[3]);
    return loan_axis_top(largest);
}

void InfoSubMenuCompanyInfo::draw_loan_graph()
{
    const Group* g = player_group();
    if (!g)
        return;
    int64_t values[loan_points];
    const int64_t top = loan_series(*g, values);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (graph_rect(loan_graph, x1, y1, x2, y2))
        draw_area_graph(x1, y1, x2, y2, values, loan_points, top, 0);
    // The two axis texts are set even when the graph area has no rectangle. The bottom is fixed at
    // 0, matching the bottom given to the graph.
    if (is_text(loan_min_text))
        set_control_text(loan_min_text, Misc::int_to_text(0, money_style));
    // The cast to 32 bits loses nothing, because loan_axis_top caps its result at INT32_MAX.
    if (is_text(loan_max_text))
        set_control_text(loan_max_text, Misc::int_to_text(static_cast<int32_t>(top), money_style));
}

float InfoSubMenuCompanyInfo::credit_left(const Group& g)
{
    // A debt above the limit, say 120000 against 100000, counts as no credit left instead of
    // -20000, so the most that can be offered is 0.
    return std::max(0.0f, g.credit_limit - g.accounts[3]);
}

void InfoSubMenuCompanyInfo::fill_loans()
{
    fill_labels(loan_labels, 4, "ISM_04_05", "BL_RT");
    if (const Group* g = player_group()) {
        set_money_text(loan_values[0], g->accounts[3], money_style);
        set_money_text(loan_values[1], g->monthly_interest(), money_style);
        set_money_text(loan_values[2], credit_left(*g), money_style);
        set_money_text(loan_values[3], g->interest_rate(), percent_style);
    }
    // Offering the current amounts again writes their texts, which is how the starting 0 gets onto
    // the page. It also tests them against the balance as it is now.
    set_borrow_amount(whole(borrow_amount));
    set_repay_amount(whole(repay_amount));
}

void InfoSubMenuCompanyInfo::set_borrow_amount(int32_t a)
{
    const Group* g = player_group();
    // Without a group the limit is 0, so 0 is the only offer accepted.
    offer(borrow_amount, borrow_text, "BorrowA", a, g ? credit_left(*g) : 0.0f);
}

void InfoSubMenuCompanyInfo::set_repay_amount(int32_t a)
{
    const Group* g = player_group();
    // The most that can be repaid is the outstanding loan, whatever cash the group holds.
    offer(repay_amount, repay_text, "RepayA", a, g ? g->accounts[3] : 0.0f);
}

void InfoSubMenuCompanyInfo::process_loan_buttons()
{
    // The tests form one chain, so at most one button acts per call, and the borrow controls come
    // before the repay controls.
    if (clicked_or_held(borrow_minus)) {
        set_borrow_amount(stepped(borrow_amount, -amount_step));
    } else if (clicked_or_held(borrow_plus)) {
        set_borrow_amount(stepped(borrow_amount, amount_step));
    } else if (clicked(borrow_button)) {
        if (Group* g = player_group())
            g->borrow(borrow_amount);
        // Borrowing changes the balance, the interest and the credit left, so the whole page is
        // refilled at once. Repaying does the same below.
        fill_loans();
    } else if (clicked_or_held(repay_minus)) {
        set_repay_amount(stepped(repay_amount, -amount_step));
    } else if (clicked_or_held(repay_plus)) {
        set_repay_amount(stepped(repay_amount, amount_step));
    } else if (clicked(repay_button)) {
        if (Group* g = player_group())
            g->repay(repay_amount);
        fill_loans();
    }
}
