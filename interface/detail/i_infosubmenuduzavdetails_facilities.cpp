// Page 2 of the hotel details: every layout of the firm that has rooms, with
// its revenue, cost and profit of this or last month and its building value.
#include "detail/i_infosubmenuduzavdetails.h"
#include "detail/i_infosubmenuduzavdetails_util.h"
#include "firms/Firm.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"

#include <algorithm>
#include <cstring>

using namespace duzav_details;

namespace {

// Kinds ascending; equal kinds by name, byte by byte as unsigned characters.
bool compare_facility_layouts(int32_t a, int32_t b)
{
    // Both numbers are used without a null check, so the list being sorted must hold numbers that
    // layout_list can resolve.
    const Layout* la = layout_list.get(a);
    const Layout* lb = layout_list.get(b);
    if (la->kind != lb->kind)
        return la->kind < lb->kind;
    const std::string na = la->name_text(), nb = lb->name_text();
    // The extra byte takes in the end mark of the shorter name, so a prefix sorts first: for "Bar"
    // and "Bar 2" four bytes are compared and the zero byte is below the space.
    return std::memcmp(na.c_str(), nb.c_str(), std::min(na.size(), nb.size()) + 1) < 0;
}

// The text set is written for both signs, so a row that shows another layout or month doesn't keep
// the mark of an earlier negative amount.
void money_text(uint32_t control, int32_t amount)
{
    set_text(control, Misc::int_to_text(amount, 2));
    set_text_set(control, amount < 0 ? 1 : 0);
}

} // namespace

bool InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListRecord::create(uint32_t parent)
{
    return create_texts("InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListRecord", parent,
                        5, true);
}

void InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListRecord::tick(void* context)
{
    // The context is the details menu that refresh_facilities hands to the list's tick; owner is
    // needed from here on.
    if (!take_owner(context))
        return;
    const Layout* l = InfoSubMenuDuzavDetails::layout_at(owner->facility_layouts, index);
    if (!l)
        return;
    const bool last = owner->facility_month == 1;
    // Revenue and cost are rounded before the profit is formed, so the row adds up as shown: 10.6
    // and a cost of 5.4 show as 11, -5 and 6, although the exact difference is 5.2.
    const int32_t revenue = Misc::round(last ? l->revenue_last_month : l->revenue_month);
    const int32_t cost = Misc::round(-(last ? l->costs_last_month : l->costs_month));
    // The sum is made in double, as two 32-bit amounts could overflow before saturate brings the
    // result into range.
    const int32_t profit = saturate(static_cast<double>(revenue) + cost);
    set_text(texts[0], fill_literal(literal("%d x %s"), l->room_count(), l->name_text().c_str()));
    money_text(texts[1], revenue);
    money_text(texts[2], cost);
    money_text(texts[3], profit);
    set_text(texts[4], money(l->item_value));
}

ListRecord* InfoSubMenuDuzavDetails::make_facility_row(Menu&)
{
    return new InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListRecord;
}

void InfoSubMenuDuzavDetails::find_facility_controls()
{
    // panel_groups[2] must be found before this runs, as the list and its titles are searched
    // below it.
    const uint32_t list = find_named(
        panel_groups[2], "InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListGroup");
    facility_list.init(
        make_facility_row,
        find_named(list, "InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListWindow"),
        find_named(list, "InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListSlider"),
        find_named(list, "InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListButtonUp"),
        find_named(list, "InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListButtonDown"), 0,
        0, 0);
    facility_list.set_style(ScrollList::style_odd_rows);
    month_button =
        find_named(list, "InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListMonthButton");
    // Control names count from 1 and the array from 0, so column_titles[0] holds column 1.
    for (int i = 0; i < 5; ++i)
        column_titles[i] = find_numbered(
            list, "InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelFacilityListTitleBarColumn",
            i + 1);
}

void InfoSubMenuDuzavDetails::collect_facility_layouts()
{
    collect_layouts(facility_layouts, [](const Layout& l) { return l.room_count() >= 1; });
    // A stable sort keeps layouts of equal kind and name in their collected order.
    std::stable_sort(facility_layouts.begin(), facility_layouts.end(), compare_facility_layouts);
}

void InfoSubMenuDuzavDetails::refresh_facilities()
{
    // The rows index facility_layouts, so it is rebuilt and counted before they are ticked.
    collect_facility_layouts();
    facility_list.set_row_count(static_cast<int32_t>(facility_layouts.size()));
    facility_list.tick(this);
}

// Takes 0 for this month or 1 for last month. It changes the captions; the figures follow when the
// rows are next ticked and read facility_month.
void InfoSubMenuDuzavDetails::set_facility_month(int32_t m)
{
    facility_month = static_cast<int8_t>(m);
    const char* title = text_of("ISM_03_03", facility_month == 0 ? "TM_Title" : "LM_Title");
    int32_t n = 0;
    for (uint32_t c : column_titles)
        if (object_of(c))
            set_text(c, format_text(title, ++n));
    set_text(month_button, text_of("ISM_03_03", facility_month == 0 ? "T_Month" : "L_Month"));
}

void InfoSubMenuDuzavDetails::toggle_facility_month()
{
    if (current_page != 2)
        return;
    if (facility_month == 0)
        set_facility_month(1);
    else if (facility_month == 1)
        set_facility_month(0);
}
