// The company page's frame: its controls, page switching and per-frame
// refresh, the corporate profile, the ranking and the awards list.
#include "detail/i_infosubmenucompanyinfo.h"

#include "detail/i_infosubmenucompanyinfo_local.h"
#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/Group.h"
#include "firms/Staff.h"
#include "flow/AwardList.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "flow/GamePlay.h"
#include "ilib/Date.h"
#include "ilib/Dynarr.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "menu/i_buyland.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace company_info {

uint32_t child(uint32_t parent, const char* plain)
{
    char name[256];
    return Menu::find_in(parent, Menu::layout_name(plain, name, sizeof name));
}

uint32_t numbered_child(uint32_t parent, const char* format, int n)
{
    char plain[200];
    // The format must hold exactly one int conversion: Text%02d with 3 gives Text03.
    std::snprintf(plain, sizeof plain, format, n);
    return child(parent, plain);
}

void bind_numbered(uint32_t parent, const char* format, uint32_t* out, int count)
{
    // Control names count from 1 and the array from 0, so out[0] gets number 01; out must have
    // room for count entries.
    for (int i = 0; i < count; ++i)
        out[i] = numbered_child(parent, format, i + 1);
}

bool is_text(uint32_t control)
{
    // t is only the receiver find_text asks for; the answer is whether control is a dialog text.
    // The fill functions use this to skip a control the current layout lacks.
    DialogText* t = nullptr;
    return dialog_manager.find_text(control, t);
}

void fill_labels(const uint32_t* controls, int count, const char* section, const char* key)
{
    const char* format = Menu::section_text(section, key);
    // n counts the text controls found, not the positions: if the third control is missing, the
    // fourth is labelled with 3. A missing format gives empty labels.
    int32_t n = 1;
    for (int i = 0; i < count; ++i) {
        if (!is_text(controls[i]))
            continue;
        Menu::set_control_text(controls[i], format_text(format ? format : "", n));
        ++n;
    }
}

void set_money(uint32_t control, int32_t value, bool red_when_negative)
{
    if (!is_text(control))
        return;
    Menu::set_control_text(control, Misc::int_to_text(value, money_style));
    // The look is set on each call, so an amount that recovers from negative goes back to look 0.
    land_menus::set_text_look(control, red_when_negative && value < 0 ? 1 : 0);
}

const ScenarioRow* played_scenario()
{
    return game.scenario != 0 ? scenario_res.find(game.scenario) : nullptr;
}

} // namespace company_info

namespace {

using namespace company_info;

constexpr int32_t key_escape = 27;
constexpr int32_t percent_style = 3;
constexpr int32_t grouped_style = 1;

// The index is the page number here and in panel_names, and process passes the index of the
// clicked button to select_page, so both lists must keep the same order.
constexpr const char* page_button_names[InfoSubMenuCompanyInfo::page_count] = {
    "InfoSubMenuCompanyInfoCorporateProfileButton",
    "InfoSubMenuCompanyInfoRankingButton",
    "InfoSubMenuCompanyInfoFinancialStatementsButton",
    "InfoSubMenuCompanyInfoFinancialGraphsButton",
    "InfoSubMenuCompanyInfoBankLoansButton",
    "InfoSubMenuCompanyInfoAwardsButton",
};
constexpr const char* panel_names[InfoSubMenuCompanyInfo::page_count] = {
    "InfoSubMenuCompanyInfoCorporateProfilePanelGroup",
    "InfoSubMenuCompanyInfoRankingPanelGroup",
    "InfoSubMenuCompanyInfoFinancialStatementsPanelGroup",
    "InfoSubMenuCompanyInfoFinancialGraphsPanelGroup",
    "InfoSubMenuCompanyInfoBankLoansPanelGroup",
    "InfoSubMenuCompanyInfoAwardsPanelGroup",
};

void set_number(uint32_t control, int32_t value)
{
    if (is_text(control))
        Menu::set_control_text(control, std::to_string(value).c_str());
}

void set_styled(uint32_t control, int32_t value, int style, bool red_when_negative)
{
    if (!is_text(control))
        return;
    Menu::set_control_text(control, Misc::int_to_text(value, style));
    // Unlike set_money, this leaves the text look alone when the flag is off.
    if (red_when_negative)
        land_menus::set_text_look(control, value < 0 ? 1 : 0);
}

// This and hide_if_shown touch a star only when its state changes, since show_class_stars runs on
// every update of the profile page.
void show_if_hidden(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    if (o && !o->is_active())
        o->show();
}

void hide_if_shown(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    if (o && o->is_active())
        o->hide();
}

InfoSubMenuCompanyInfo* owner_of(void* context)
{
    // The cast is unchecked: context must be the this pointer that the menu passes to
    // ranking_list.tick.
    return static_cast<InfoSubMenuCompanyInfo*>(context);
}

} // namespace

// ---- rows

bool InfoSubMenuCompanyInfoRankingListRecord::create(uint32_t parent)
{
    char name[256];
    if (!create_row_dialog(
            layout_name("InfoSubMenuCompanyInfoRankingListRecord", name, sizeof name), parent))
        return false;
    ListRecord::create(parent);
    bind_numbered(dialog, "InfoSubMenuCompanyInfoRankingListRecordText%02d", texts, 7);
    return true;
}

void InfoSubMenuCompanyInfoRankingListRecord::release()
{
    std::fill(std::begin(texts), std::end(texts), 0u);
    ListRecord::release();
}

void InfoSubMenuCompanyInfoRankingListRecord::tick(void* context)
{
    if (!context)
        return;
    RankingEntry e{};
    // Rows count from 0 and ranking entries from 1. A row past the end keeps its old texts.
    if (!owner_of(context)->ranking_entry(index + 1, e))
        return;
    // The place shown is the row's position after sorting; it is not stored in the entry.
    set_number(texts[0], index + 1);
    if (is_text(texts[1]))
        set_control_text(texts[1], e.name, sizeof e.name);
    set_number(texts[2], e.first);
    set_number(texts[3], e.second);
    set_number(texts[4], e.third);
    set_number(texts[5], land_menus::whole_units(e.yearly_income));
    set_number(texts[6], land_menus::whole_units(e.yearly_profit));
}

bool InfoSubMenuCompanyInfoAwardsListRecord::create(uint32_t parent)
{
    char name[256];
    if (!create_row_dialog(layout_name("InfoSubMenuCompanyInfoAwardsListRecord", name, sizeof name),
                           parent))
        return false;
    ListRecord::create(parent);
    bind_numbered(dialog, "InfoSubMenuCompanyInfoAwardsListRecordText%02d", texts, 3);
    return true;
}

void InfoSubMenuCompanyInfoAwardsListRecord::release()
{
    std::fill(std::begin(texts), std::end(texts), 0u);
    ListRecord::release();
}

void InfoSubMenuCompanyInfoAwardsListRecord::tick(void* context)
{
    if (!context)
        return;
    const AwardRecord* a = award_list.get(index + 1);
    if (!a)
        return;
    // A type the table lacks (a damaged save) leaves both texts empty.
    const AwardRow* row = award_res.row(a->type);
    if (is_text(texts[0])) {
        if (row)
            set_control_text(texts[0], row->text1, sizeof row->text1);
        else
            set_control_text(texts[0], "");
    }
    if (is_text(texts[1])) {
        if (row)
            set_control_text(texts[1], row->text3, sizeof row->text3);
        else
            set_control_text(texts[1], "");
    }
    // The date does not depend on the award table, so it appears even when the type is unknown.
    if (is_text(texts[2]))
        set_control_text(texts[2], date.to_text(a->day, 1, 0));
}

// ---- the menu

InfoSubMenuCompanyInfo::InfoSubMenuCompanyInfo()
{
    // Called with the class name because virtual dispatch in a constructor or destructor does not
    // reach a derived class.
    InfoSubMenuCompanyInfo::release();
}

InfoSubMenuCompanyInfo::~InfoSubMenuCompanyInfo()
{
    InfoSubMenuCompanyInfo::release();
}

ListRecord* InfoSubMenuCompanyInfo::make_ranking_row(Menu&)
{
    return new InfoSubMenuCompanyInfoRankingListRecord();
}

ListRecord* InfoSubMenuCompanyInfo::make_awards_row(Menu&)
{
    return new InfoSubMenuCompanyInfoAwardsListRecord();
}

Group* InfoSubMenuCompanyInfo::player_group()
{
    return group_list.get(group_list.player_group_number);
}

bool InfoSubMenuCompanyInfo::create(uint32_t parent)
{
    release();
    if (!create_layout_dialog("InfoSubMenuCompanyInfo", parent))
        return false;
    DialogGroup* g = nullptr;
    // The hook is a plain function with no menu pointer, so draw_callback has to find this menu
    // again by its number.
    if (dialog_manager.find_group(dialog, g))
        g->draw_hook = &InfoSubMenuCompanyInfo::draw_callback;
    // Comes before the two init calls, because the windows, sliders and arrow buttons passed to
    // them are looked up inside groups bound here.
    bind_controls();
    ranking_list.init(
        make_ranking_row, child(ranking_list_group, "InfoSubMenuCompanyInfoRankingListWindow"),
        child(ranking_list_group, "InfoSubMenuCompanyInfoRankingListSlider"),
        child(ranking_list_group, "InfoSubMenuCompanyInfoRankingListButtonUp"),
        child(ranking_list_group, "InfoSubMenuCompanyInfoRankingListButtonDown"), 0, 0, 0);
    awards_list.init(
        make_awards_row, child(awards_list_group, "InfoSubMenuCompanyInfoAwardsListWindow"),
        child(awards_list_group, "InfoSubMenuCompanyInfoAwardsListSlider"),
        child(awards_list_group, "InfoSubMenuCompanyInfoAwardsListButtonUp"),
        child(awards_list_group, "InfoSubMenuCompanyInfoAwardsListButtonDown"), 0, 0, 0);
    ranking_list.set_style(ScrollList::style_vertical_bar);
    awards_list.set_style(ScrollList::style_vertical_bar);
    // The array is told only the entry size. build_ranking sorts the entries in its memory and
    // ranking_entry copies them out with memcpy, so RankingEntry has to stay plain data.
    ranking = std::make_unique<Dynarr>(static_cast<uint32_t>(sizeof(RankingEntry)), 30);
    return true;
}

void InfoSubMenuCompanyInfo::bind_controls()
{
    // Containers are bound before what they contain, panels first, then tables and list groups,
    // since each child lookup needs its parent's handle.
    for (int p = 0; p < page_count; ++p) {
        page_buttons[p] = find_layout_control(page_button_names[p]);
        panels[p] = find_layout_control(panel_names[p]);
    }
    profile_table =
        child(panels[page_profile], "InfoSubMenuCompanyInfoCorporateProfileInfoTableGroup");
    for (int r = 0; r < profile_rows; ++r) {
        profile_labels[r] = numbered_child(
            profile_table, "InfoSubMenuCompanyInfoCorporateProfileInfoTableTextRow%02dL", r + 1);
        profile_values[r] = numbered_child(
            profile_table, "InfoSubMenuCompanyInfoCorporateProfileInfoTableTextRow%02dR", r + 1);
    }
    // Value row 11 is a container for five star places, each with a full, a half and a blank
    // control; fill_profile writes no text to it.
    for (int i = 0; i < 5; ++i) {
        stars_full[i] = numbered_child(
            profile_values[11], "InfoSubMenuCompanyInfo_AverageDuzavClassof_Full%02d", i + 1);
        stars_half[i] = numbered_child(
            profile_values[11], "InfoSubMenuCompanyInfo_AverageDuzavClassof_Half%02d", i + 1);
        stars_blank[i] = numbered_child(
            profile_values[11], "InfoSubMenuCompanyInfo_AverageDuzavClassof_Blank%02d", i + 1);
    }
    ranking_title_group =
        child(panels[page_ranking], "InfoSubMenuCompanyInfoRankingListTitleGroup");
    bind_numbered(ranking_title_group, "InfoSubMenuCompanyInfoRankingListTitleText%02d",
                  ranking_titles, ranking_columns);
    ranking_list_group = child(panels[page_ranking], "InfoSubMenuCompanyInfoRankingListGroup");
    awards_list_group = child(panels[page_awards], "InfoSubMenuCompanyInfoAwardsListGroup");
    bind_finance_controls(*this);
}

void InfoSubMenuCompanyInfo::release()
{
    std::fill(std::begin(page_buttons), std::end(page_buttons), 0u);
    std::fill(std::begin(panels), std::end(panels), 0u);
    profile_table = 0;
    std::fill(std::begin(profile_labels), std::end(profile_labels), 0u);
    std::fill(std::begin(profile_values), std::end(profile_values), 0u);
    std::fill(std::begin(stars_full), std::end(stars_full), 0u);
    std::fill(std::begin(stars_half), std::end(stars_half), 0u);
    std::fill(std::begin(stars_blank), std::end(stars_blank), 0u);
    ranking_title_group = ranking_list_group = awards_list_group = 0;
    std::fill(std::begin(ranking_titles), std::end(ranking_titles), 0u);
    clear_finance_controls(*this);
    // The lists were given controls of this dialog, so they let go of them before Menu::release.
    ranking_list.release();
    awards_list.release();
    Menu::release();
    ranking.reset();
}

void InfoSubMenuCompanyInfo::show()
{
    Menu::show();
    // Opening starts on the profile page whatever was shown last, so a caller that wants another
    // page has to select it after show, as InfoMenu::open does.
    select_page(page_profile, true);
    borrow_amount = 0.0f;
    repay_amount = 0.0f;
    apply_scenario_rule();
}

void InfoSubMenuCompanyInfo::hide()
{
    Menu::hide();
}

void InfoSubMenuCompanyInfo::apply_scenario_rule()
{
    // A free game has no scenario row, and the loan button is then left as it is. In a scenario
    // the button follows one permission bit, both ways.
    if (const ScenarioRow* s = played_scenario()) {
        if (DialogObject* o = object_of(page_buttons[page_loans])) {
            if ((s->permissions & scenario_bank_loans) != 0)
                o->enable();
            else
                o->disable();
        }
    }
}

void InfoSubMenuCompanyInfo::refill_awards()
{
    // Rows are counted before they are filled, so an award added while the page is open gets its
    // row in the same pass.
    awards_list.set_row_count(award_list.count());
    awards_list.tick(this);
}

void InfoSubMenuCompanyInfo::select_page(int8_t page, bool force)
{
    // A page out of range keeps current_page, and the panels and tab marks are still brought in
    // line with it. Without force, choosing the current page again does not refill it; for the
    // ranking that keeps the figures and order already drawn.
    if (page >= 0 && page < page_count) {
        if (page != current_page || force) {
            switch (page) {
            case page_profile:
                fill_profile();
                break;
            case page_ranking:
                // The entries must exist before ranking_count sets the number of rows, and tick
                // then reads them through ranking_entry.
                build_ranking();
                fill_ranking_titles();
                ranking_list.set_row_count(ranking_count());
                ranking_list.tick(this);
                break;
            case page_statements:
                fill_statements();
                break;
            case page_loans:
                fill_loans();
                break;
            case page_awards:
                refill_awards();
                break;
            default:
                break; // the graphs are painted by the draw hook
            }
        }
        current_page = page;
    }
    // Done after the fill, so a panel appears with its new contents.
    show_panels_of_current(true);
    mark_current_tab(page_buttons, page_count, current_page);
}

void InfoSubMenuCompanyInfo::show_panels_of_current(bool only_when_needed)
{
    for (int p = 0; p < page_count; ++p) {
        DialogObject* o = object_of(panels[p]);
        if (!o)
            continue;
        // With only_when_needed a panel already in the right state is not touched. Without it the
        // current panel gets show and the others get hide on every call.
        if (p == current_page) {
            if (!only_when_needed || !o->is_active())
                o->show();
        } else if (!only_when_needed || o->is_active()) {
            o->hide();
        }
    }
}

bool InfoSubMenuCompanyInfo::get_tab_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2,
                                          int page) const
{
    // The range test comes first because page indexes the array. A button that is found but
    // inactive is accepted, unlike in InfoMenu::get_tab_rect.
    if (page < 0 || page >= page_count || !object_of(page_buttons[page]))
        return false;
    return screen_rect(page_buttons[page], x1, y1, x2, y2);
}

void InfoSubMenuCompanyInfo::update()
{
    if (!is_visible())
        return;
    for (uint32_t b : page_buttons) {
        DialogGroup* g = nullptr;
        if (dialog_manager.find_group(b, g))
            g->show();
    }
    // The show above enables every button: the scenario's word on bank loans stands.
    apply_scenario_rule();
    show_panels_of_current(false);
    // Profile, statements, loans and awards are refilled on every update to follow the running
    // game. The ranking is not: build_ranking draws new random figures, so its rows would change
    // each time.
    switch (current_page) {
    case page_profile:
        fill_profile();
        break;
    case page_statements:
        fill_statements();
        break;
    case page_loans:
        fill_loans();
        break;
    case page_awards:
        refill_awards();
        break;
    default:
        break;
    }
}

void InfoSubMenuCompanyInfo::process()
{
    if (!is_visible())
        return;
    // Clearing the key below keeps InfoMenu, which also closes on Escape, from using the same
    // press if its process runs later.
    if (GameSys::current_key(input) == key_escape) {
        input.ev_key = 0;
        input.ev_char = 0;
        hide();
        return;
    }
    for (int p = 0; p < page_count; ++p) {
        if (clicked(page_buttons[p])) {
            select_page(static_cast<int8_t>(p), false);
            return;
        }
    }
    switch (current_page) {
    case page_ranking:
        ranking_list.process();
        break;
    case page_awards:
        awards_list.process();
        break;
    case page_loans:
        process_loan_buttons();
        break;
    default:
        break;
    }
}

// ---- page 0

void InfoSubMenuCompanyInfo::fill_profile()
{
    fill_labels(profile_labels, profile_rows, "ISM_04_01", "INFO_L");
    const Group* g = player_group();
    int32_t hotels = 0, staff = 0, guests_today = 0, guests_30 = 0;
    double weighted_rating = 0.0;
    if (g) {
        // Counts down to 1, the first firm number. Only firms of the player's group that pass
        // is_duzav_kind add to the totals.
        for (int32_t n = firm_list.count(); n >= 1; --n) {
            const Firm* f = firm_list.get(n);
            if (!f || f->group != g->number || !FirmType::is_duzav_kind(f->firm_row))
                continue;
            ++hotels;
            if (f->staff_roster)
                staff += f->staff_roster->total();
            guests_today += f->guests_today();
            const int32_t popularity = f->popularity();
            guests_30 += popularity;
            // Each rating is weighted by popularity: 100 at rating 80 and 300 at rating 60 give
            // 8000 + 18000 = 26000, and 26000 / 400 = 65 below, where a plain mean would give 70.
            weighted_rating += static_cast<double>(popularity) * f->overall_rating;
        }
    }
    const float income_y = g ? g->income_365_days() : 0.0f;
    const float expense_y = g ? g->expense_365_days() : 0.0f;
    const float income_m = g ? g->income_30_days() : 0.0f;
    const float expense_m = g ? g->expense_30_days() : 0.0f;
    int32_t rooms = 0, occupied = 0, c = 0, d = 0;
    if (g)
        g->daily_stats(0, rooms, occupied, c, d);

    // Rounded first, so the margin is worked out from the same whole amounts the page shows.
    const int32_t monthly_income = Misc::round(income_m);
    const int32_t monthly_profit = Misc::round(income_m - expense_m);
    // Income 8000 and expense 10000 give profit -2000 and margin -25. The product is taken in
    // double because profit * 100 would overflow int32_t from about 21.5 million. Without income
    // the margin is 0, which avoids a division by zero.
    const int32_t margin =
        monthly_income != 0
            ? Misc::round(static_cast<double>(monthly_profit) * 100.0 / monthly_income)
            : 0;
    const int32_t occupancy =
        rooms != 0 ? Misc::round(static_cast<double>(occupied) * 100.0 / rooms) : 0;
    const int32_t rating = guests_30 != 0 ? Misc::round(weighted_rating / guests_30) : 0;

    if (is_text(profile_values[0])) {
        if (g)
            set_control_text(profile_values[0], g->name, sizeof g->name);
        else
            set_control_text(profile_values[0], "");
    }
    set_number(profile_values[1], hotels);
    set_number(profile_values[2], rooms);
    set_number(profile_values[3], staff);
    set_number(profile_values[4], guests_today);
    set_number(profile_values[5], guests_30);
    set_money(profile_values[6], Misc::round(income_y), false);
    set_money(profile_values[7], Misc::round(income_y - expense_y), true);
    set_money(profile_values[8], monthly_income, false);
    set_money(profile_values[9], monthly_profit, true);
    set_styled(profile_values[10], margin, percent_style, true);
    // Row 11 is passed over here: it holds the stars, which show_class_stars sets at the end.
    set_styled(profile_values[12], occupancy, percent_style, false);
    set_styled(profile_values[13], rating, percent_style, false);
    set_styled(profile_values[14], g ? g->award_count() : 0, grouped_style, false);
    set_styled(profile_values[15], award_list.count(), grouped_style, false);
    show_class_stars(game_play.rating(2, 0));
}

void InfoSubMenuCompanyInfo::show_class_stars(float r)
{
    // A place is full when r reaches its number and half when r is at most half a step short. For
    // 3.5 the places 1 to 3 are full, the fourth is half and the fifth blank; 3.4 leaves the
    // fourth blank, so r is never rounded up. Zero or less shows five blanks.
    for (int i = 0; i < 5; ++i) {
        const auto whole = static_cast<float>(i + 1);
        const float half = static_cast<float>(i) + 0.5f;
        const int shown = r >= whole ? 0 : r >= half ? 1 : 2; // full, half, blank
        const uint32_t star[3] = {stars_full[i], stars_half[i], stars_blank[i]};
        for (int k = 0; k < 3; ++k) {
            if (k == shown)
                show_if_hidden(star[k]);
            else
                hide_if_shown(star[k]);
        }
    }
}

// ---- page 1

void InfoSubMenuCompanyInfo::build_ranking()
{
    if (!ranking)
        return;
    ranking->clear(1);
    for (int32_t n = 1; n <= group_list.count(); ++n) {
        const Group* g = group_list.get(n);
        if (!g)
            continue;
        RankingEntry e{};
        // Only the characters are copied; the zeroed e supplies the closing null for a name
        // shorter than the field. e.name must be at least as large as the group's name field.
        std::memcpy(e.name, g->name, strnlen(g->name, sizeof g->name));
        e.first = misc.random(100);
        e.second = misc.random(10);
        e.third = misc.random(200);
        e.yearly_income = g->income_365_days();
        e.yearly_profit = g->income_365_days() - g->expense_365_days();
        ranking->add(&e);
    }
    if (ranking->count() < 2)
        return;
    auto* first = static_cast<RankingEntry*>(ranking->data());
    // Ascending by first, so 3 stands above 7. Equal values go by name, and entries equal in both
    // keep their group order.
    std::stable_sort(first, first + ranking->count(),
                     [](const RankingEntry& a, const RankingEntry& b) {
                         if (a.first != b.first)
                             return a.first < b.first;
                         return std::strcmp(a.name, b.name) < 0;
                     });
}

void InfoSubMenuCompanyInfo::fill_ranking_titles()
{
    fill_labels(ranking_titles, ranking_columns, "ISM_04_02", "RANK_T");
}

int32_t InfoSubMenuCompanyInfo::ranking_count() const
{
    return ranking ? ranking->count() : 0;
}

bool InfoSubMenuCompanyInfo::ranking_entry(int32_t n, RankingEntry& out) const
{
    // n runs from 1 to the count. On failure out is left as it was; on success the caller has its
    // own copy, which a later build_ranking cannot change.
    if (!ranking || n < 1 || n > ranking->count())
        return false;
    std::memcpy(&out, ranking->element(n), sizeof out);
    return true;
}

// ---- the graphs

void InfoSubMenuCompanyInfo::draw_callback(DialogGroup&)
{
    Menu* m = nullptr;
    // 55 is 52 + 3, the menu behind the company tab. The cast is unchecked and relies on that
    // number belonging to this class.
    if (menu_manager.get_menu(55, m))
        static_cast<InfoSubMenuCompanyInfo*>(m)->draw_graphs();
}

void InfoSubMenuCompanyInfo::draw_graphs()
{
    // The hook belongs to the whole dialog and not to one page, so the current page is tested here
    // and pages other than graphs and loans paint nothing.
    if (!is_visible())
        return;
    if (current_page == page_graphs)
        draw_financial_graphs();
    else if (current_page == page_loans)
        draw_loan_graph();
}
