/*
 * Shows the existing firms as a sortable table. `firms` keeps the row order as firm numbers and
 * `columns` keeps the category behind each column; a row reads both from the menu when it ticks.
 * Showing the menu resets the categories, derives the columns, collects the firms and then refills
 * the list, in that order. Later clicks change the order or the columns and call refill, which
 * gives the scroll list its row count and ticks it with the menu as context. Option panel changes
 * gather in `pending` and reach `enabled` only through the okay button.
 */
#include "detail/i_infosubmenuduzavcomparison.h"

#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "tables/FirmDefTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <strings.h>

namespace {

constexpr int32_t key_escape = 27;
constexpr int32_t guest_room_kind = 1;

constexpr const char* header_names[InfoSubMenuDuzavComparison::column_count] = {
    "InfoSubMenuDuzavComparisonCategoryButton01", "InfoSubMenuDuzavComparisonCategoryButton02",
    "InfoSubMenuDuzavComparisonCategoryButton03", "InfoSubMenuDuzavComparisonCategoryButton04",
    "InfoSubMenuDuzavComparisonCategoryButton05",
};

// Never returns null, so the result can go straight into format_text or a std::string.
const char* text_of(const char* section, const char* key)
{
    const char* t = Menu::section_text(section, key);
    return t ? t : "";
}

// The texts a cell shows as they are, kept in the pack so that they can be worded there.
const char* literal(const char* key)
{
    const char* t = Menu::section_text("ISM_FORMAT", key);
    return t ? t : key;
}

std::string slot_text(const char* slot, size_t width)
{
    // The slot may be filled to its last byte without a terminator, so the length is capped at the
    // width.
    return std::string(slot, strnlen(slot, width));
}

// The firm type's name; its code when the table gives it none.
std::string type_name(const Firm& f)
{
    // Rows are numbered from 1, so 0 and numbers past count give no row and an empty name.
    const FirmDefRow* r =
        f.firm_row >= 1 && f.firm_row <= firm_res.count ? firm_res.row(f.firm_row) : nullptr;
    if (!r)
        return {};
    if (const FirmParts* p = firm_res.parts(f.firm_row); p && p->display_name && *p->display_name)
        return p->display_name;
    return slot_text(r->head.name, sizeof r->head.name);
}

std::string town_name(const Firm& f)
{
    // Two look-ups follow each other, firm to town and town to its table record; if either fails
    // the name is empty.
    const Town* t = town_array.get(f.town);
    const TownRecord* r = t && t->town_row >= 1 && t->town_row <= town_res.count
                              ? town_res.row(t->town_row)
                              : nullptr;
    return r ? slot_text(r->head.name, sizeof r->head.name) : std::string();
}

std::string kind_label(const Firm& f)
{
    return format_text(text_of("ISM_02", "FirmType"), FirmType::id_of(f.firm_row));
}

// Serves both as cell text and as sort key. Its cases must agree with is_text_category, which
// set_sort asks before using the text as a key.
std::string category_text(int32_t category, const Firm& f)
{
    switch (category) {
    case 0:
        return slot_text(f.name, sizeof f.name);
    case 1:
        return type_name(f);
    case 2:
        return town_name(f);
    case 3:
        return kind_label(f);
    default:
        return {};
    }
}

// cell_text and set_sort share this figure, so a column sorts by the value it shows. A new case
// also needs an entry in is_number_category, or a click on its header would compare nothing.
double category_number(int32_t category, const Firm& f)
{
    switch (category) {
    case 5:
        return f.rating_class();
    case 6:
        return f.count_rooms_of_kind(guest_room_kind);
    case 7:
        return f.floor_count();
    case 9:
        // Both sides are widened first, so the difference is taken in double and may be negative:
        // 500 earned and 800 spent gives -300.
        return static_cast<double>(f.last_month_income()) -
               static_cast<double>(f.last_month_expense());
    default:
        return 0;
    }
}

bool is_text_category(int32_t c)
{
    return c >= 0 && c <= 3;
}

// Categories 4, 8 and 10 are in neither group: cell_text gives them one fixed text for every firm,
// so there is nothing to compare.
bool is_number_category(int32_t c)
{
    return c == 5 || c == 6 || c == 7 || c == 9;
}

bool active(uint32_t control)
{
    const DialogObject* o = Menu::object_of(control);
    return o && o->is_active();
}

} // namespace

// ---- rows

bool InfoSubMenuDuzavComparisonListRecord::create(uint32_t parent)
{
    if (!create_row_dialog("InfoSubMenuDuzavComparisonListRecord", parent))
        return false;
    ListRecord::create(parent);
    for (int32_t i = 0; i < column_count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "InfoSubMenuDuzavComparisonListRecordText%02d", i + 1);
        texts[i] = find_in(dialog, name);
    }
    return true;
}

void InfoSubMenuDuzavComparisonListRecord::release()
{
    std::fill(std::begin(texts), std::end(texts), 0u);
    ListRecord::release();
}

// The row's position picks the firm and the owner's columns pick the categories. Without a
// context, or when the firm no longer exists, the row returns early and keeps the texts it had.
void InfoSubMenuDuzavComparisonListRecord::tick(void* context)
{
    if (!context)
        return;
    const auto* owner = static_cast<const InfoSubMenuDuzavComparison*>(context);
    // Rows count from 0 and firm_at from 1, so row 0 asks for entry 1.
    const int32_t firm = owner->firm_at(index + 1);
    if (!firm_list.get(firm))
        return;
    std::string cell;
    for (int32_t i = 0; i < column_count; ++i) {
        if (!object_of(texts[i]))
            continue;
        show_control(texts[i]);
        InfoSubMenuDuzavComparison::cell_text(owner->columns[i], firm, cell);
        set_control_text(texts[i], cell.c_str());
    }
}

// ---- the menu

InfoSubMenuDuzavComparison::InfoSubMenuDuzavComparison()
{
    InfoSubMenuDuzavComparison::release();
}

InfoSubMenuDuzavComparison::~InfoSubMenuDuzavComparison()
{
    InfoSubMenuDuzavComparison::release();
}

ListRecord* InfoSubMenuDuzavComparison::make_row(Menu&)
{
    return new InfoSubMenuDuzavComparisonListRecord();
}

bool InfoSubMenuDuzavComparison::create(uint32_t parent)
{
    release();
    if (!create_dialog("InfoSubMenuDuzavComparison", parent))
        return false;
    for (int32_t i = 0; i < column_count; ++i)
        headers[i] = find_in(dialog, header_names[i]);
    prev_button = find_in(dialog, "InfoSubMenuDuzavComparisonCategoryButtonPrev");
    next_button = find_in(dialog, "InfoSubMenuDuzavComparisonCategoryButtonNext");
    option_button = find_in(dialog, "InfoSubMenuDuzavComparisonCategoryButtonOption");
    list_group = find_in(dialog, "InfoSubMenuDuzavComparisonList");
    // The panel must be found before its okay, cancel and option buttons, which are looked up
    // inside it.
    option_panel = find_in(dialog, "InfoSubMenuDuzavComparisonOptionPanel");
    okay_button = find_in(option_panel, "InfoSubMenuDuzavComparisonOptionButtonOkay");
    cancel_button = find_in(option_panel, "InfoSubMenuDuzavComparisonOptionButtonCancel");
    for (int32_t k = 0; k < option_count; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "InfoSubMenuDuzavComparisonButtonOption%02d", k + 1);
        // Entry k stands for category k + 1, because category 0 has no switch.
        option_buttons[k] = find_in(option_panel, name);
    }
    list.init(make_row, find_in(list_group, "InfoSubMenuDuzavComparisonListWindow"),
              find_in(list_group, "InfoSubMenuDuzavComparisonListSlider"),
              find_in(list_group, "InfoSubMenuDuzavComparisonListButtonUp"),
              find_in(list_group, "InfoSubMenuDuzavComparisonListButtonDown"), 0, 0, 0);
    firms.clear();
    reset_categories();
    return true;
}

void InfoSubMenuDuzavComparison::release()
{
    std::fill(std::begin(headers), std::end(headers), 0u);
    std::fill(std::begin(option_buttons), std::end(option_buttons), 0u);
    prev_button = next_button = option_button = okay_button = cancel_button = 0;
    list_group = option_panel = 0;
    list.release();
    Menu::release();
    firms.clear();
}

// Changes the state only. The screen follows when apply_columns and refill run, as show does right
// after this call.
void InfoSubMenuDuzavComparison::reset_categories()
{
    std::fill(std::begin(enabled), std::end(enabled), 1);
    category_count = categories;
    first_column = 1;
    set_sort(-1);
}

// Packs the switched-on categories into a gapless list and lays columns 1 to 4 over it from
// first_column. With 0, 2, 5 and 9 on and first_column at 1, the columns become 0, 2, 5, 9 and -1.
// Only the headers are rewritten here; the cells change at the next refill.
void InfoSubMenuDuzavComparison::apply_columns()
{
    std::fill(std::begin(columns), std::end(columns), -1);
    std::fill(category_list, category_list + column_count, -1);
    category_count = 0;
    for (int32_t c = 0; c < categories; ++c)
        if (enabled[c])
            category_list[category_count++] = c;
    columns[0] = 0;
    for (int32_t i = 1; i < column_count; ++i) {
        // The option panel toggles only categories 1 to 10, so position 0 of the list remains the
        // name and the window starts at position 1.
        const int32_t p = first_column + i - 1;
        if (p < category_count)
            columns[i] = category_list[p];
    }
    std::string name;
    for (int32_t i = 0; i < column_count; ++i) {
        if (!object_of(headers[i]))
            continue;
        category_name(columns[i], name);
        set_control_text(headers[i], name.c_str());
    }
}

void InfoSubMenuDuzavComparison::rebuild_firms()
{
    // Numbers are kept instead of pointers and looked up again at each use, so a firm that
    // disappears later shows up as null.
    firms.clear();
    for (int32_t i = 1; i <= firm_list.count(); ++i)
        if (firm_list.get(i))
            firms.push_back(i);
}

int32_t InfoSubMenuDuzavComparison::firm_at(int32_t n) const
{
    return n >= 1 && static_cast<size_t>(n) <= firms.size() ? firms[static_cast<size_t>(n - 1)] : 0;
}

void InfoSubMenuDuzavComparison::set_sort(int8_t category)
{
    // The header of an empty column passes -1 and ends here: the sort is forgotten, but the rows
    // stay in their present order.
    if (category < 0 || category >= categories) {
        sort_category = no_sort;
        sort_descending = 1;
        return;
    }
    // A new category starts ascending and the same one flips, so three clicks on one header give
    // ascending, descending, ascending.
    sort_descending = category == sort_category && !sort_descending ? 1 : 0;
    sort_category = static_cast<uint8_t>(category);
    if (firms.size() < 2)
        return;
    const int32_t c = category;
    const bool down = sort_descending != 0;
    // A strict weak order, so that the sort is defined: missing firms last, the
    // categories without a key keep the order, ties keep the firm number order.
    struct Key
    {
        int32_t firm;
        bool exists;
        std::string text;
        double number;
    };
    // The keys are built once per firm, so the comparisons do not fetch names and counts again.
    std::vector<Key> keys;
    keys.reserve(firms.size());
    for (int32_t n : firms) {
        const Firm* f = firm_list.get(n);
        Key k{n, f != nullptr, {}, 0};
        if (f && is_text_category(c))
            k.text = category_text(c, *f);
        else if (f && is_number_category(c))
            k.number = category_number(c, *f);
        // A damaged month figure must not break the order: it sorts as the lowest.
        if (std::isnan(k.number))
            k.number = -std::numeric_limits<double>::infinity();
        keys.push_back(std::move(k));
    }
    // Being stable, the sort leaves equal keys in the order the list had before, including that of
    // an earlier sort. The test for missing firms ignores the direction, which keeps them last
    // both ways.
    std::stable_sort(keys.begin(), keys.end(), [c, down](const Key& a, const Key& b) {
        if (!a.exists || !b.exists)
            return a.exists && !b.exists;
        if (is_text_category(c)) {
            const int r = strcasecmp(a.text.c_str(), b.text.c_str());
            return down ? r > 0 : r < 0;
        }
        if (is_number_category(c))
            return down ? a.number > b.number : a.number < b.number;
        return false;
    });
    for (size_t i = 0; i < keys.size(); ++i)
        firms[i] = keys[i].firm;
    refill();
}

void InfoSubMenuDuzavComparison::cell_text(int32_t category, int32_t firm, std::string& out)
{
    // Set first as the fallback: a missing firm and an empty column (-1) both return with this
    // text.
    out = text_of("ISM_02", "Invalid");
    const Firm* f = firm_list.get(firm);
    if (!f || category < 0 || category >= categories)
        return;
    switch (category) {
    case 4:
        out = literal("customer");
        return;
    case 8:
        out = literal("occupancy");
        return;
    case 10:
        out = literal("date");
        return;
    case 9:
        out = Misc::money_to_text(category_number(9, *f), 2);
        return;
    case 5:
    case 6:
    case 7:
        out = std::to_string(static_cast<int32_t>(category_number(category, *f)));
        return;
    default:
        out = category_text(category, *f);
        return;
    }
}

void InfoSubMenuDuzavComparison::category_name(int32_t category, std::string& out)
{
    // Categories count from 0 but the text's number from 1: category 0 passes 1, an empty column
    // passes 0.
    out = format_text(text_of("ISM_02", "CateName"), category + 1);
}

void InfoSubMenuDuzavComparison::refill()
{
    list.set_row_count(static_cast<int32_t>(firms.size()));
    list.tick(this);
}

void InfoSubMenuDuzavComparison::show()
{
    Menu::show();
    hide_control(option_panel);
    // Column choice, window position and sort therefore last only until the menu is shown again.
    reset_categories();
    apply_columns();
    rebuild_firms();
    refill();
}

void InfoSubMenuDuzavComparison::update()
{
    if (!is_visible())
        return;
    for (uint32_t h : headers)
        show_control(h);
    for (uint32_t h : {prev_button, next_button, option_button, okay_button, cancel_button})
        show_control(h);
    if (!active(option_panel))
        return;
    std::string name;
    for (int32_t k = 1; k <= option_count; ++k) {
        const uint32_t b = option_buttons[k - 1];
        if (!object_of(b))
            continue;
        category_name(k, name);
        // The label follows the working copy, so a toggle is visible before okay confirms it.
        const char* form = text_of("ISM_02", pending[k] ? "CateOn" : "CateOff");
        set_control_text(b, format_text(form, name.c_str()));
    }
}

void InfoSubMenuDuzavComparison::process()
{
    if (!is_visible())
        return;
    if (GameSys::current_key(input) == key_escape) {
        // Cleared so that code reading the input afterwards does not act on the same key press.
        input.ev_key = 0;
        input.ev_char = 0;
        hide();
        return;
    }
    // Runs before the panel test, so the list still scrolls while the option panel is open;
    // header, previous and next clicks do not get through, as that branch returns.
    list.process();
    if (active(option_panel)) {
        for (int32_t k = 1; k <= option_count; ++k)
            if (clicked(option_buttons[k - 1]))
                pending[k] = pending[k] ? 0 : 1;
        if (clicked(okay_button)) {
            std::copy(std::begin(pending), std::end(pending), std::begin(enabled));
            // The old position could lie past the end of a list that has just become shorter.
            first_column = 1;
            apply_columns();
            refill();
            hide_control(option_panel);
        } else if (clicked(cancel_button)) {
            hide_control(option_panel);
        }
        return;
    }
    if (clicked(option_button)) {
        if (DialogObject* p = object_of(option_panel)) {
            // A fresh copy at each opening drops the toggles that an earlier cancel left behind.
            std::copy(std::begin(enabled), std::end(enabled), std::begin(pending));
            p->show();
            // The list's rows come to the front as it fills: the panel must lie above them.
            p->bring_to_front();
        }
        return;
    }
    if (clicked(prev_button)) {
        if (first_column > 1) {
            --first_column;
            apply_columns();
            refill();
        }
        return;
    }
    if (clicked(next_button)) {
        // Four categories are in view beside the name. With all 11 on, first_column stops at 7,
        // where the columns show positions 7 to 10; with five or fewer on it cannot move at all.
        if (first_column < category_count - 4) {
            ++first_column;
            apply_columns();
            refill();
        }
        return;
    }
    for (int32_t i = 0; i < column_count; ++i) {
        if (clicked(headers[i])) {
            set_sort(static_cast<int8_t>(columns[i]));
            return;
        }
    }
}
