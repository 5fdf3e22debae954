// The business tabs of the item detail window: a stage's booked performance
// with its times and stars, and an outdoor facility's fee and income.
#include "detail/i_itemdetail.h"

#include "en2d/DialogObject.h"
#include "ilib/Date.h"
#include "ilib/FormatText.h"
#include "items/Item.h"
#include "items/ItemDef.h"
#include "items/ItemLeisure.h"
#include "items/UsageRecord.h"
#include "menu/i_menu.h"
#include "rooms/RoomTables.h"
#include "screens/i_performancelistmenu.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The menu number process_performance opens, the minutes in an hour, since booked times are
// counted in minutes, and the room row that supplies the fee range of class 66.
constexpr int menu_performance_list = 34;
constexpr int32_t hour = 60;
constexpr int32_t pool_room_row = 9;

// Shown or hidden only when it changes.
void show_if(uint32_t control, bool on)
{
    // A control missing from the dialog is passed over, so an unbound star picture does no harm to
    // the others.
    const DialogObject* o = Menu::object_of(control);
    if (!o)
        return;
    if (on && !o->is_shown())
        Menu::show_control(control);
    else if (!on && o->is_shown())
        Menu::hide_control(control);
}

// Gives null both for an item that is no stage and for a stage with nothing booked; the callers
// treat the two alike.
PerformanceG* booked(Item& it)
{
    auto* stage = dynamic_cast<ItemStage*>(&it);
    return stage ? stage->performance() : nullptr;
}

// Cuts towards zero, so 90.9 becomes 90. NaN fails the comparison with itself and gives 0, and the
// clamp comes before the cast because casting a value outside the range of int32_t is undefined.
int32_t whole(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

} // namespace

// ---- performance

void ItemDetail::prepare_performance(Item& it)
{
    // Loads the draft times from the booking. A start and end of zero together mean "no draft",
    // which the update and process methods test before they fall back on the booking.
    if (const PerformanceG* p = booked(it)) {
        pending.start = p->start;
        pending.end = p->end;
    } else {
        pending.start = pending.end = 0.0f;
    }
}

// Draws the draft times when there are some and the booked times otherwise, so a change shows at
// once although the booking is still untouched.
void ItemDetail::update_performance(Item& it)
{
    show_control(tabs[tab_performance]);
    const PerformanceG* p = booked(it);
    // A performance can be booked while its row is not found. Then the type, performer and rate go
    // blank, but the times below are still drawn.
    const PerfGRecord* row = p ? perf_g_row(p->group) : nullptr;
    if (row) {
        const PerfGTypeRecord* kind =
            perf_g_res.perf_g_type ? perf_g_res.perf_g_type->row(row->kind) : nullptr;
        // The length goes with the text because the name is a fixed array. sizeof is settled at
        // compile time, so it does not read through a null kind.
        set_control_text(perf_type_text, kind ? kind->name : "", sizeof kind->name);
        set_control_text(perf_performer_text, row->name, sizeof row->name);
        set_control_text(perf_rate_text, format_int_text(whole(row->cost_per_hour), 2));
    } else {
        for (uint32_t t : {perf_type_text, perf_performer_text, perf_rate_text})
            set_control_text(t, "");
    }
    const bool edited = pending.start != 0.0f || pending.end != 0.0f;
    const float start = p ? (edited ? pending.start : p->start) : 0.0f;
    const float end = p ? (edited ? pending.end : p->end) : 0.0f;
    if (p) {
        // Turns minutes into an hhmm number: 1110 / 60 * 100 + 1110 % 60 gives 1800 + 30 = 1830.
        const int32_t m = whole(start);
        set_control_text(perf_start_text, date.hhmm_text(m / hour * 100 + m % hour));
        const char* f = section_text("ITEMDETL", "pDuration");
        // The length is shown in whole hours, so 90 minutes count as 1.
        set_control_text(perf_duration_text, f ? format_text(f, whole(end - start) / hour) : "");
    } else {
        set_control_text(perf_start_text, "");
        set_control_text(perf_duration_text, "");
    }
    const ItemDef* d = it.def();
    set_control_text(perf_maintenance_text, money_text(d ? d->maintenance : 0));
    // A quality of 50 rates 2.5: the first two stars pass both tests and are full, the third
    // passes only the 0.5 test and is half, the last two are empty. Without a row all five are
    // empty.
    const float rating = row ? row->quality / 20.0f : 0.0f;
    for (int i = 0; i < 5; ++i) {
        const bool lit = rating >= static_cast<float>(i) + 0.5f;
        const bool full = rating >= static_cast<float>(i) + 1.0f;
        // The three pictures share one place, and these conditions exclude each other, so one of
        // them shows for each star.
        show_if(stars_empty[i], !lit);
        show_if(stars_full[i], lit && full);
        show_if(stars_half[i], lit && !full);
    }
}

void ItemDetail::process_performance(Item& it)
{
    PerformanceG* p = booked(it);
    if (clicked(perf_change)) {
        // The draft goes into the booking before the list opens. This block runs ahead of the null
        // check below because a stage without a booking may still pick a performance.
        if (p && pending.start != 0.0f && pending.end != 0.0f)
            p->set_times(pending.start, pending.end);
        Menu* m = nullptr;
        if (menu_manager.get_menu(menu_performance_list, m)) {
            auto* list = static_cast<PerformanceListMenu*>(m);
            // The list is told which stage and group it serves before it is shown and filled.
            list->stage_item = it.number;
            list->selected_type = p ? p->group : 0;
            menu_manager.show_menu(menu_performance_list);
            list->fill_for_item();
        }
    }
    if (!p)
        return;
    const bool edited = pending.start != 0.0f || pending.end != 0.0f;
    int32_t start = whole(edited ? pending.start : p->start);
    int32_t duration = whole(edited ? pending.end - pending.start : p->end - p->start);
    bool changed = false;
    // Moving the start leaves the duration alone, so the end moves along: 1080 to 1200 becomes
    // 1140 to 1260. The duration buttons move just the end. The loop does not stop at a hit, so
    // steps in the same frame add up.
    for (auto [control, d_start, d_duration] :
         {std::tuple{perf_start_inc, hour, 0}, std::tuple{perf_start_dec, -hour, 0},
          std::tuple{perf_duration_inc, 0, hour}, std::tuple{perf_duration_dec, 0, -hour}}) {
        if (!stepped(control))
            continue;
        start += d_start;
        duration += d_duration;
        changed = true;
    }
    if (changed) {
        // Only the draft changes here; the booking keeps its times until the confirm or change
        // button.
        pending.start = static_cast<float>(start);
        pending.end = static_cast<float>(start + duration);
        pending.set_times(pending.start, pending.end);
    }
    if (clicked(perf_confirm)) {
        if (pending.start != 0.0f && pending.end != 0.0f)
            p->set_times(pending.start, pending.end);
        hide();
        return;
    }
    if (clicked(perf_cancel)) {
        // Cancel takes the booked times back into the draft and leaves the window open.
        pending.start = p->start;
        pending.end = p->end;
    }
}

// ---- outdoor facility

void ItemDetail::fee_limits(const Item& it, int32_t& lowest, int32_t& highest, int32_t& step)
{
    const ItemDef* d = it.def();
    // Class 66 takes its range from the pool's room row and moves in tens. If that row is missing,
    // both limits are 0 and the fee can go nowhere else.
    if (d && d->class_id == 66) {
        const RoomRow* r = room_res.row(pool_room_row);
        lowest = r ? r->min_price : 0;
        highest = r ? r->max_price : 0;
        step = 10;
        return;
    }
    lowest = 0;
    highest = 100;
    step = 1;
}

void ItemDetail::update_outdoor(Item& it)
{
    show_control(tabs[tab_special]);
    // Any other value falls back to the info page, so the two-way tests below stay right.
    if (outdoor_tab != 1)
        outdoor_tab = 0;
    show_control(tabs[outdoor_tab == 0 ? tab_outdoor_info : tab_outdoor_income]);
    hide_control(tabs[outdoor_tab == 0 ? tab_outdoor_income : tab_outdoor_info]);
    int32_t lowest = 0, highest = 0, step = 0;
    fee_limits(it, lowest, highest, step);
    const int32_t fee = it.price();
    const UsageRecord* stats = it.linked_object();
    if (outdoor_tab == 0) {
        const char* f = section_text("ROOMDETL", "AdmissionFee");
        set_control_text(outdoor_rate_text, f ? format_text(f, fee) : "");
        const char* u = section_text("ROOMDETL", "AvgCustomer");
        // The average is 0 without a usage record, but the text is then blank, so that 0 is not
        // displayed.
        const int32_t avg = stats ? average_of_seven(stats->daily_users) : 0;
        set_control_text(outdoor_utilize_text, stats && u ? format_text(u, avg, avg) : "");
        set_enabled(outdoor_rate_inc, fee < highest);
        set_enabled(outdoor_rate_dec, fee > lowest);
        return;
    }
    if (!stats) {
        for (uint32_t t : {outdoor_revenue_text, outdoor_expense_text, outdoor_profit_text})
            set_control_text(t, "");
        return;
    }
    const float revenue = stats->income_projection();
    const float expense = stats->cost_projection();
    set_control_text(outdoor_revenue_text, format_text("%1,2d", whole(revenue)));
    set_control_text(outdoor_expense_text, format_text("%1,2d", whole(expense)));
    // The difference is taken before rounding, so it can be one off the two figures above: 100.6
    // and 50.8 show as 100 and 50, and the profit of 49.8 as 49.
    set_control_text(outdoor_profit_text, format_text("%1,2d", whole(revenue - expense)));
}

// Returns after either page switch, so the fee buttons are not handled in the frame that changes
// pages.
void ItemDetail::process_outdoor(Item& it)
{
    if (outdoor_tab == 1) {
        if (clicked(outdoor_back_button))
            outdoor_tab = 0;
        return;
    }
    if (clicked(outdoor_income_button)) {
        outdoor_tab = 1;
        return;
    }
    int32_t lowest = 0, highest = 0, step = 0;
    fee_limits(it, lowest, highest, step);
    // std::clamp needs its lower bound to be no greater than the upper, hence the max. A fee of 95
    // with a step of 10 and a limit of 100 stops at 100.
    if (stepped(outdoor_rate_inc))
        it.set_price(std::clamp(it.price() + step, lowest, std::max(lowest, highest)));
    if (stepped(outdoor_rate_dec))
        it.set_price(std::clamp(it.price() - step, lowest, std::max(lowest, highest)));
}
