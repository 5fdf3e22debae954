/*
 * Lists the performances a stage item can run and puts the chosen one on the stage. fill_for_item
 * collects the fitting table numbers for stage_item, and the rows read them back by their index
 * through a pointer to the menu that they get in tick. Row 0 stands for no performance. A click
 * only changes selected_type; the OK button or a double click calls apply, which replaces the
 * running performance, and then leave, which returns to the item's detail menu.
 */
#include "screens/i_performancelistmenu.h"

#include "detail/i_itemdetail.h"
#include "en2d/DialogObject.h"
#include "firms/Performance.h"
#include "floors/Floor.h"
#include "ilib/FormatText.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemLeisure.h"
#include "items/ItemTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int menu_item_detail = 27;

// Null when the item is missing or isn't a stage, since dynamic_cast passes a null pointer
// through; callers test the result.
ItemStage* stage_of(int32_t item)
{
    return dynamic_cast<ItemStage*>(item_array.get(item));
}

int32_t whole(float v)
{
    if (!(v == v))
        return 0;
    // The upper bound is the largest float below 2^31. The int32 maximum itself would round up to
    // 2^31 as a float, and casting that is undefined.
    return static_cast<int32_t>(std::clamp(v, -2147483648.0f, 2147483520.0f));
}

} // namespace

// Look of star i, counted from 0: 0 blank, 1 half, 2 full, or -1 for an unrated performance, which
// hides all pictures. A star is worth 20 points. A rating of 50 gives q = 2.5, so stars 0 and 1
// are full, star 2 is half and stars 3 and up are blank.
int32_t performance_star(float rating, int32_t i)
{
    if (rating == 0.0f)
        return -1;
    const float q = rating / 20.0f;
    if (q < static_cast<float>(i) + 0.5f)
        return 0;
    if (q >= static_cast<float>(i) + 1.0f)
        return 2;
    return 1;
}

// ---- rows

bool PerformanceListPanelRecord::create(uint32_t parent)
{
    if (!create_row_dialog("PerformanceListPanelRecord", parent))
        return false;
    ListRecord::create(parent);
    background = find_in(dialog, "PerformanceListPanelRecord_BG");
    type_text = find_in(background, "PerformanceListPanelRecordType");
    name_text = find_in(background, "PerformanceListPanelRecordName");
    area_text = find_in(background, "PerformanceListPanelRecordArea");
    rate_text = find_in(background, "PerformanceListPanelRecordHourRate");
    // The control names count from 01 while the arrays count from 0.
    for (int32_t i = 0; i < star_count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "PerformanceListPanelRecord_Full%02d", i + 1);
        full_star[i] = find_in(background, name);
        std::snprintf(name, sizeof name, "PerformanceListPanelRecord_Half%02d", i + 1);
        half_star[i] = find_in(background, name);
        std::snprintf(name, sizeof name, "PerformanceListPanelRecord_blank%02d", i + 1);
        blank_star[i] = find_in(background, name);
    }
    return true;
}

void PerformanceListPanelRecord::release()
{
    background = type_text = name_text = area_text = rate_text = 0;
    for (int32_t i = 0; i < star_count; ++i)
        full_star[i] = half_star[i] = blank_star[i] = 0;
    owner = nullptr;
    ListRecord::release();
}

int32_t PerformanceListPanelRecord::row_type() const
{
    // 0 for the "no performance" row, for rows past the list and before the first tick has set the
    // owner. Row 1 is the first entry.
    return owner && index > 0 ? owner->entry_at(index) : 0;
}

float PerformanceListPanelRecord::rating() const
{
    const PerfGRecord* r = row_type() ? perf_g_row(row_type()) : nullptr;
    return r ? r->quality : 0.0f;
}

void PerformanceListPanelRecord::tick(void* context)
{
    if (!context)
        return;
    owner = static_cast<PerformanceListMenu*>(context);
    const int32_t type = row_type();
    const PerfGRecord* r = type ? perf_g_row(type) : nullptr;
    // Row 0 shows the "no performance" text, if the text section has it; a row without a record is
    // blanked, so nothing remains from what it showed before.
    if (index == 0 || !r) {
        const char* none = section_text("PERFORMANCE", "NoPerformance");
        set_control_text(type_text, index == 0 && none ? none : "");
        for (uint32_t t : {name_text, area_text, rate_text})
            set_control_text(t, "");
    } else {
        const PerfGTypeRecord* kind =
            perf_g_res.perf_g_type ? perf_g_res.perf_g_type->row(r->kind) : nullptr;
        if (kind)
            set_control_text(type_text, kind->name, sizeof kind->name);
        else
            set_control_text(type_text, "");
        set_control_text(name_text, r->name, sizeof r->name);
        if (const ItemTypeRow* area = item_res.type_row(r->stage_type))
            set_control_text(area_text, area->head.name, sizeof area->head.name);
        else
            set_control_text(area_text, "");
        set_control_text(rate_text, format_int_text(whole(r->cost_per_hour), 2));
    }
    // Row 0 has type 0, so it is the highlighted one while no performance is selected.
    if (owner->selected_type == type)
        highlight_on();
    else
        highlight_off();
}

void PerformanceListPanelRecord::process()
{
    DialogObject* bg = object_of(background);
    if (!owner || !is_visible() || !bg)
        return;
    const int32_t type = row_type();
    // The selection changes on release; other rows drop their highlight when their own process
    // compares against it.
    if (bg->left_released()) {
        highlight_on();
        owner->selected_type = type;
    }
    if (owner->selected_type == type)
        highlight_on();
    else
        highlight_off();
    if (bg->left_double_press()) {
        owner->apply();
        owner->leave();
        // leave() has hidden the menu, so the stars are no longer worth updating.
        return;
    }
    const float r = rating();
    for (int32_t i = 0; i < star_count; ++i) {
        const int32_t look = performance_star(r, i);
        const uint32_t pictures[3] = {blank_star[i], half_star[i], full_star[i]};
        for (int32_t k = 0; k < 3; ++k) {
            DialogObject* p = object_of(pictures[k]);
            // Touches only pictures whose state has to change. With look -1 no k matches, and all
            // three are hidden.
            if (!p || p->is_active() == (k == look))
                continue;
            if (k == look)
                p->show();
            else
                p->hide();
        }
    }
}

void PerformanceListPanelRecord::highlight_on()
{
    if (DialogObject* bg = object_of(background))
        bg->set_option_flag1(true);
}

void PerformanceListPanelRecord::highlight_off()
{
    if (DialogObject* bg = object_of(background))
        bg->set_option_flag1(false);
}

// ---- the menu

ListRecord* PerformanceListMenu::make_row(Menu&)
{
    return new PerformanceListPanelRecord();
}

bool PerformanceListMenu::create(uint32_t parent)
{
    // Drops the controls of an earlier create. This also clears stage_item and selected_type, so
    // both have to be set after create, not before.
    release();
    if (!create_dialog("PerformanceListMenu", parent))
        return false;
    panel_group = find_in(dialog, "PerformanceListPanelGroup");
    list.init(make_row, find_in(panel_group, "PerformanceListPanelGroupWindow"),
              find_in(panel_group, "PerformanceListPanelGroupSlider"),
              find_in(panel_group, "PerformanceListPanelGroupUp"),
              find_in(panel_group, "PerformanceListPanelGroupDown"), 0, 0, 0);
    list.set_style(ScrollList::style_odd_rows);
    close_button = find_in(dialog, "PerformanceListCloseButton");
    ok_button = find_in(dialog, "PerformanceListOKButton");
    cancel_button = find_in(dialog, "PerformanceListCancelButton");
    entries.clear();
    return true;
}

void PerformanceListMenu::release()
{
    panel_group = close_button = ok_button = cancel_button = 0;
    list.release();
    Menu::release();
    entries.clear();
    stage_item = selected_type = 0;
}

int32_t PerformanceListMenu::entry_at(int32_t n) const
{
    return n >= 1 && n <= static_cast<int32_t>(entries.size()) ? entries[static_cast<size_t>(n - 1)]
                                                               : 0;
}

// Needs stage_item set first. Without a stage the list still has its "no performance" row.
void PerformanceListMenu::fill_for_item()
{
    entries.clear();
    if (const ItemStage* stage = stage_of(stage_item)) {
        const int32_t c = stage->type_id();
        for (int32_t i = 1; i <= perf_g_res.count; ++i) {
            const PerfGRecord* r = perf_g_row(i);
            if (!r || !r->fits_stage(c) || !r->accepts(stage->room_kind()))
                continue;
            // A type already in performance_list is left out, unless it is the one this stage runs
            // itself, which must stay visible as the present choice.
            const int32_t g = performance_list.find(i);
            if (g == 0 || g == stage->performance_number)
                entries.push_back(i);
        }
    }
    // One more than the entries, for row 0.
    list.set_row_count(static_cast<int32_t>(entries.size()) + 1);
    list.tick(this);
}

void PerformanceListMenu::apply()
{
    ItemStage* stage = stage_of(stage_item);
    if (!stage)
        return;
    const int32_t old = stage->performance_number;
    PerformanceG* g = stage->performance();
    // Nothing runs and nothing is wanted, so there is nothing to do. The next test leaves a
    // running performance undisturbed when the same type is chosen again.
    if (!g && selected_type == 0)
        return;
    if (g && g->group == selected_type)
        return;
    // Copied now because g belongs to the performance removed below and mustn't be read after
    // that.
    const float start = g ? g->start : 0.0f, end = g ? g->end : 0.0f;
    // The show is stopped before its performance leaves the list, so the stage isn't running one
    // that has been removed.
    stage->stop_show();
    if (g) {
        g->stop_music();
        performance_list.remove(old);
    }
    // Choosing none ends here, with the old performance already gone.
    if (selected_type == 0) {
        stage->spare = 0;
        return;
    }
    const Floor* f = stage->floor_of();
    // Belongs to the firm of the stage's floor, or to 0 if it stands on none.
    const int32_t n = performance_list.add_new(selected_type, f ? f->firm : 0);
    stage->start_show(n);
    // Here g only tells that there was an earlier performance; the new one takes over its start
    // and end from the copies, so changing the show keeps the schedule.
    if (g)
        if (PerformanceG* made = performance_list.get(n))
            made->set_times(start, end);
}

void PerformanceListMenu::leave()
{
    hide();
    // If the item has gone in the meantime, the menu just closes without opening the detail menu.
    if (!item_array.get(stage_item))
        return;
    Menu* m = nullptr;
    if (!menu_manager.get_menu(menu_item_detail, m))
        return;
    // The item is set before the menu is shown, so it opens on this stage.
    if (auto* detail = dynamic_cast<ItemDetail*>(m))
        detail->set_item(stage_item);
    m->show();
}

void PerformanceListMenu::process()
{
    if (!is_visible())
        return;
    list.process();
    if (!is_visible())
        return; // a double click left already
    // Closing or cancelling skips apply, so the stage keeps its performance; the choice was held
    // in selected_type alone.
    if (clicked(close_button) || clicked(cancel_button)) {
        leave();
    } else if (clicked(ok_button)) {
        apply();
        leave();
    }
}
