// Page 1 of the hotel details: each guest room layout's rating with the
// complaints and needs about it, and the firm's rating by category with each
// category's share of the whole.
#include "detail/i_infosubmenuduzavdetails.h"
#include "detail/i_infosubmenuduzavdetails_util.h"
#include "firms/Firm.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"

#include <string>

using namespace duzav_details;

namespace {

// Category numbers start at 1 while the weight and rating arrays start at 0, so category c is read
// at c - 1: the lobby at 14, outdoor at 15, perception at 17. Number 17 gets no row on this page.
constexpr int32_t category_lobby = 15;
constexpr int32_t category_outdoor = 16;
constexpr int32_t category_perception = 18;
constexpr int32_t room_categories = 14;

std::string percent(float rating)
{
    return std::to_string(Misc::round(rating)) + "%";
}

} // namespace

bool InfoSubMenuDuzavDetailsCustomerSatisfactionPanelComplaintListRecord::create(uint32_t parent)
{
    return create_texts("InfoSubMenuDuzavDetailsCustomerSatisfactionPanelComplaintListRecord",
                        parent, 4, false);
}

void InfoSubMenuDuzavDetailsCustomerSatisfactionPanelComplaintListRecord::tick(void* context)
{
    // Nothing may be read through owner before take_owner has accepted the context.
    if (!take_owner(context))
        return;
    // The row keeps only its index and looks the layout up again at each tick, so it follows a
    // list collected anew. Without a layout the texts stay as they were.
    const Layout* l = InfoSubMenuDuzavDetails::layout_at(owner->guest_room_layouts, index);
    if (!l)
        return;
    set_text(texts[0], l->name_text());
    set_text(texts[1], percent(l->total_rating));
    set_text(texts[2], std::to_string(l->count_opinions('C')));
    set_text(texts[3], std::to_string(l->count_opinions('N')));
}

bool InfoSubMenuDuzavDetailsCustomerSatisfactionPanelWeightListRecord::create(uint32_t parent)
{
    return create_texts("InfoSubMenuDuzavDetailsCustomerSatisfactionPanelWeightListRecord", parent,
                        3, false);
}

void InfoSubMenuDuzavDetailsCustomerSatisfactionPanelWeightListRecord::tick(void* context)
{
    if (!take_owner(context))
        return;
    const Firm* f = owner->firm();
    if (!f)
        return;
    const std::vector<int32_t>& cats = owner->weight_categories;
    // One row more than there are categories is shown, and that last index falls through to 0.
    // With five categories, rows 0 to 4 read the list and row 5 becomes the total; no category is
    // numbered 0, so the two cannot be confused.
    const int32_t e = index >= 0 && static_cast<size_t>(index) < cats.size()
                          ? cats[static_cast<size_t>(index)]
                          : 0;
    if (e == 0) {
        set_text(texts[0], text_of("ISM_03_02", "CategoryTotal"));
        set_text(texts[1], percent(f->overall_rating));
        set_text(texts[2], "100%");
        return;
    }
    // Room categories take their name from the room table, the rest from the pack. A missing room
    // record leaves the name empty, but rating and share are still written.
    if (e >= 1 && e <= room_categories) {
        const RoomRow* r = room_res.row(e);
        set_text(texts[0], r ? name_of(r->name, sizeof r->name) : std::string());
    } else {
        set_text(texts[0], text_of("ISM_03_02", e == category_lobby     ? "CategoryLobby"
                                                : e == category_outdoor ? "CategoryOutdoor"
                                                                        : "CategoryPreception"));
    }
    set_text(texts[1], percent(f->combined_ratings[e - 1]));
    const FirmTypeRow* t = f->type_record();
    // A kind without weights shares nothing, as its weighted average gives 0.
    const uint32_t total = t ? t->weight_sum : 0;
    // Multiplying before dividing keeps the integer division from giving 0: a weight of 3 in a sum
    // of 40 is 300 / 40 = 7, shown as 7%. Fractions are dropped, so the rows may add up to less
    // than the fixed 100% of the total row.
    const uint32_t share = total != 0 ? t->weights[e - 1] * 100u / total : 0u;
    set_text(texts[2], std::to_string(share) + "%");
}

ListRecord* InfoSubMenuDuzavDetails::make_complaint_row(Menu&)
{
    return new InfoSubMenuDuzavDetailsCustomerSatisfactionPanelComplaintListRecord;
}

ListRecord* InfoSubMenuDuzavDetails::make_weight_row(Menu&)
{
    return new InfoSubMenuDuzavDetailsCustomerSatisfactionPanelWeightListRecord;
}

void InfoSubMenuDuzavDetails::find_satisfaction_controls()
{
    const uint32_t panel = panel_groups[1];
    const uint32_t complaints =
        find_named(panel, "InfoSubMenuDuzavDetailsCustomerSatisfactionPanelComplaintListGroup");
    complaint_list.init(
        make_complaint_row,
        find_named(complaints,
                   "InfoSubMenuDuzavDetailsCustomerSatisfactionPanelComplaintListWindow"),
        find_named(complaints,
                   "InfoSubMenuDuzavDetailsCustomerSatisfactionPanelComplaintListSlider"),
        find_named(complaints,
                   "InfoSubMenuDuzavDetailsCustomerSatisfactionPanelComplaintListButtonUp"),
        find_named(complaints,
                   "InfoSubMenuDuzavDetailsCustomerSatisfactionPanelComplaintListButtonDown"),
        0, 0, 0);
    complaint_list.set_style(ScrollList::style_odd_rows | ScrollList::style_vertical_bar);
    const uint32_t weights =
        find_named(panel, "InfoSubMenuDuzavDetailsCustomerSatisfactionPanelWeightListGroup");
    weight_list.init(
        make_weight_row,
        find_named(weights, "InfoSubMenuDuzavDetailsCustomerSatisfactionPanelWeightListWindow"),
        find_named(weights, "InfoSubMenuDuzavDetailsCustomerSatisfactionPanelWeightListSlider"),
        find_named(weights, "InfoSubMenuDuzavDetailsCustomerSatisfactionPanelWeightListButtonUp"),
        find_named(weights, "InfoSubMenuDuzavDetailsCustomerSatisfactionPanelWeightListButtonDown"),
        0, 0, 0);
    weight_list.set_style(ScrollList::style_odd_rows);
}

// The order of the pushes is the order of the rows. Lobby, outdoor and perception are listed even
// with a weight of 0, a room category only with a weight. If only categories 1 and 4 have one, the
// list is 15, 1, 4, 16, 18.
void InfoSubMenuDuzavDetails::collect_weight_categories()
{
    weight_categories.clear();
    weight_categories.shrink_to_fit();
    Firm* f = firm();
    // Without a firm the list stays empty and only the total row remains, whose tick returns
    // before writing a text.
    if (!f)
        return;
    const FirmTypeRow* t = f->type_record();
    // The page follows the guests' opinions without waiting for the firm's own pass.
    f->recompute_rating(0);
    f->update_base_average();
    f->update_overall();
    weight_categories.push_back(category_lobby);
    // Without a type record no room category is listed, since there are no weights to judge by.
    for (int32_t c = 1; c <= room_categories; ++c)
        if (t && t->weights[c - 1] != 0)
            weight_categories.push_back(c);
    weight_categories.push_back(category_outdoor);
    weight_categories.push_back(category_perception);
}

// Both vectors must be rebuilt before the lists are ticked: the row counts come from their sizes,
// and the rows index into them through the owner passed as context.
void InfoSubMenuDuzavDetails::refresh_satisfaction()
{
    collect_guest_room_layouts();
    collect_weight_categories();
    complaint_list.set_row_count(static_cast<int32_t>(guest_room_layouts.size()));
    complaint_list.tick(this);
    // The extra row is the total below the categories.
    weight_list.set_row_count(static_cast<int32_t>(weight_categories.size()) + 1);
    weight_list.tick(this);
}
