// Page 5 of the hotel details: the firm's advertising campaigns and the form
// that starts a new one, charging its budget at once.
#include "detail/i_infosubmenuduzavdetails.h"
#include "detail/i_infosubmenuduzavdetails_util.h"
#include "en/GameClock.h"
#include "en2d/DialogObject.h"
#include "firms/AdCampaign.h"
#include "firms/Firm.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "tables/AdTables.h"

#include <algorithm>
#include <string>

using namespace duzav_details;

namespace {

// The order of these names fixes the medium numbers: button i stands for ad_medium i + 1, both
// when the form marks the chosen button and when it reads a click.
constexpr const char* media_button_names[6] = {
    "IM_Duzav_AdAdd_TvB",       "IM_Duzav_AdAdd_RadioB", "IM_Duzav_AdAdd_NewspaperB",
    "IM_Duzav_AdAdd_MagazineB", "IM_Duzav_AdAdd_WebB",   "IM_Duzav_AdAdd_DirectMailB",
};
constexpr int32_t budget_step = 1000;
constexpr int32_t first_budget = 50000;
// Used as days per month of duration: the progress bar is full after 30 days times the campaign's
// months.
constexpr int32_t months_per_bar = 30;

// Rows count from 1. A missing table, a number outside 1..count or a missing row all give an empty
// text, so callers can pass a campaign's numbers unchecked.
template <class Res> std::string row_name(const Res* res, int32_t n)
{
    const auto* r = res && n >= 1 && n <= res->count ? res->row(n) : nullptr;
    return r ? name_of(r->head.name, sizeof r->head.name) : std::string();
}

ListRecord* ad_box_row(const char* name, RowClickFn pick)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name(name);
    r->set_user_data(combo_box_texts);
    r->on_click = pick;
    return r;
}

// The control names are built from the stem: the list has the stem itself, its button adds "B",
// the button's text "BText". The window is looked up inside the list, the others directly in the
// group.
void bind_ad_box(ComboBox& box, RowFactory factory, uint32_t group, const std::string& stem)
{
    const uint32_t list = find_named(group, stem.c_str());
    box.init(factory, list, find_named(group, (stem + "B").c_str()),
             find_named(group, (stem + "BText").c_str()),
             find_named(list, (stem + "Window").c_str()), 0, 0, 0);
}

} // namespace

bool IM_Duzav_Ad_List_panel::create(uint32_t parent)
{
    char plain[64];
    if (!create_row_dialog(layout_name("IM_Duzav_Ad_List_panel", plain, sizeof plain), parent))
        return false;
    ListRecord::create(parent);
    texts[0] = find_named(dialog, "IM_Duzav_Ad_List_panelMediaText");
    texts[1] = find_named(dialog, "IM_Duzav_Ad_List_panelFocusText");
    texts[2] = find_named(dialog, "IM_Duzav_Ad_List_panelSpendingText");
    texts[3] = find_named(dialog, "IM_Duzav_Ad_List_panelDurationText");
    const uint32_t progress = find_named(dialog, "IM_Duzav_Ad_List_panelProgressGroup");
    crop_group = find_named(progress, "IM_Duzav_Ad_List_panelCropGroup");
    alt_look_control = find_named(dialog, "IM_Duzav_Ad_List_panel_BG");
    // The full width has to be measured here, because tick() shrinks this same group; a later
    // reading would return the shortened bar. Without the group it stays 0.
    if (is_group(crop_group)) {
        int32_t w = 0, h = 0;
        object_of(crop_group)->get_size(w, h);
        full_width = static_cast<float>(w);
    }
    return true;
}

void IM_Duzav_Ad_List_panel::release()
{
    crop_group = 0;
    full_width = 0.0f;
    InfoSubMenuDuzavDetailsRecord::release();
}

// Row index 0 shows campaign 1. When the firm or the campaign is gone, the row returns early and
// keeps its former contents.
void IM_Duzav_Ad_List_panel::tick(void* context)
{
    if (!take_owner(context))
        return;
    const Firm* f = owner->firm();
    const AdCampaign* c = f ? f->get_ad_campaign(index + 1) : nullptr;
    if (!c)
        return;
    set_text(texts[0], row_name(&ad_media_res, c->style));
    set_text(texts[1], row_name(ad_media_res.ad_type, c->medium));
    set_text(texts[2], Misc::int_to_text(c->budget, 2));
    set_text(texts[3], format_text(text_of("ISM_03_06", "Xmonth"), c->duration));
    DialogObject* bar = object_of(crop_group);
    if (!bar)
        return;
    // A duration below 1 counts as one month here, which keeps the division below from dividing by
    // zero; the duration text still shows the campaign's own value.
    const int32_t months = std::max<int32_t>(c->duration, 1);
    // The subtraction is done in double, so a start day later than today gives a negative number,
    // which the clamp turns into an empty bar. With a full width of 120, a duration of 2 and 15
    // days elapsed, the width is 15 * 120 / 30 / 2 = 30.
    const double elapsed = static_cast<double>(game_clock.day) - c->start_day;
    // Before its start and after its end the bar stays within its frame.
    const double w =
        std::clamp(elapsed * full_width / months_per_bar / months, 0.0, double{full_width});
    // The current size is read only for its height, which is written back unchanged with the new
    // width.
    int32_t old_w = 0, h = 0;
    bar->get_size(old_w, h);
    bar->set_size(static_cast<int32_t>(w), h);
}

ListRecord* InfoSubMenuDuzavDetails::make_ad_campaign_row(Menu&)
{
    return new IM_Duzav_Ad_List_panel;
}

ListRecord* InfoSubMenuDuzavDetails::make_ad_focus_box_row(Menu&)
{
    return ad_box_row(
        "IM_Duzav_AdAdd_FocusCBoxR",
        row_click<InfoSubMenuDuzavDetails, &InfoSubMenuDuzavDetails::on_ad_focus_pick>);
}

ListRecord* InfoSubMenuDuzavDetails::make_ad_duration_box_row(Menu&)
{
    return ad_box_row(
        "IM_Duzav_AdAdd_DurationCBoxR",
        row_click<InfoSubMenuDuzavDetails, &InfoSubMenuDuzavDetails::on_ad_duration_pick>);
}

// The pick only selects the item in the box. ad_focus itself changes in process_ad_form(), from
// what process_choice() returns.
void InfoSubMenuDuzavDetails::on_ad_focus_pick(int32_t item)
{
    ad_focus_box.select(item);
}

void InfoSubMenuDuzavDetails::on_ad_duration_pick(int32_t item)
{
    ad_duration_box.select(item);
}

void InfoSubMenuDuzavDetails::find_ad_controls()
{
    const uint32_t panel = panel_groups[5];
    ad_list_view = find_named(panel, "InfoSubMenuDuzavDetailsAdvertisingListGroup");
    const uint32_t frame = find_named(ad_list_view, "IM_Duzav_Ad_List");
    ad_campaign_list.init(make_ad_campaign_row, find_named(frame, "IM_Duzav_Ad_List_window"),
                          find_named(frame, "IM_Duzav_Ad_List_slider"),
                          find_named(frame, "IM_Duzav_Ad_List_slider_up"),
                          find_named(frame, "IM_Duzav_Ad_List_slider_down"), 0, 0, 0);
    ad_campaign_list.set_style(ScrollList::style_odd_rows);
    ad_add_button = find_named(ad_list_view, "IM_Duzav_AdList_AddB");
    ad_form = find_named(panel, "InfoSubMenuDuzavDetailsAdvertisingAddGroup");
    for (int i = 0; i < 6; ++i)
        ad_media_buttons[i] = find_named(ad_form, media_button_names[i]);
    ad_start_button = find_named(ad_form, "IM_Duzav_AdAdd_AddB");
    ad_cancel_button = find_named(ad_form, "IM_Duzav_AdAdd_CancelB");
    bind_ad_box(ad_focus_box, make_ad_focus_box_row,
                find_named(ad_form, "IM_Duzav_AdAdd_FocusCBoxGroup"), "IM_Duzav_AdAdd_FocusCBox");
    bind_ad_box(ad_duration_box, make_ad_duration_box_row,
                find_named(ad_form, "IM_Duzav_AdAdd_DurationCBoxGroup"),
                "IM_Duzav_AdAdd_DurationCBox");
    ad_budget_text = find_named(ad_form, "IM_Duzav_AdAdd_BudgetValueText");
    ad_budget_inc = find_named(ad_form, "IM_Duzav_AdAdd_BudgetIncB");
    ad_budget_dec = find_named(ad_form, "IM_Duzav_AdAdd_BudgetDecB");
}

// Both views are hidden first, so at most the one matching page_mode is visible. A mode changed by
// the process methods therefore appears on screen at the next refresh.
void InfoSubMenuDuzavDetails::refresh_advertising()
{
    hide_control(ad_list_view);
    hide_control(ad_form);
    if (page_mode == mode_list)
        show_ad_list();
    else if (page_mode == mode_edit)
        show_ad_form();
}

void InfoSubMenuDuzavDetails::show_ad_list()
{
    show_control(ad_list_view);
    // The row count is set before the tick so that the rows filled match the firm's present
    // campaigns. With the firm gone, the list is left as it was.
    if (const Firm* f = firm()) {
        ad_campaign_list.set_row_count(f->ad_campaign_count());
        ad_campaign_list.tick(this);
    }
}

void InfoSubMenuDuzavDetails::show_ad_form()
{
    show_control(ad_form);
    // The flag is cleared on all six buttons before one is set, so they act as a single choice.
    for (uint32_t b : ad_media_buttons)
        if (DialogObject* o = object_of(b))
            o->set_option_flag1(false);
    if (ad_medium >= 1 && ad_medium <= 6)
        if (DialogObject* o = object_of(ad_media_buttons[ad_medium - 1]))
            o->set_option_flag1(true);
    ad_focus_box.select(ad_focus);
    ad_focus_box.update();
    ad_duration_box.select(ad_duration);
    ad_duration_box.update();
    set_text(ad_budget_text, Misc::int_to_text(ad_budget, 2));
}

// Resets the form to its defaults each time it is opened, so nothing from a cancelled form carries
// over. page_mode is set by the caller.
void InfoSubMenuDuzavDetails::open_ad_form()
{
    ad_medium = 1;
    ad_focus = 1;
    ad_duration = 1;
    ad_budget = first_budget;
    // The boxes share one item buffer: each takes its items at its tick.
    ad_focus_box.item_count = 0;
    const AdTypeRes* types = ad_media_res.ad_type;
    for (int32_t i = 1; types && i <= types->count; ++i)
        ad_focus_box.add_item(row_name(types, i).c_str());
    ad_focus_box.tick(this);
    ad_duration_box.item_count = 0;
    // Item m stands for m months, which is why the picked item number can be stored directly as
    // ad_duration.
    for (int32_t m = 1; m <= AdCampaign::max_duration; ++m)
        ad_duration_box.add_item(format_text(text_of("ISM_03_06", "Xmonth"), m));
    ad_duration_box.tick(this);
}

void InfoSubMenuDuzavDetails::process_advertising()
{
    // The two tests are deliberately not joined by an else: a click on the add button switches the
    // mode, and the form, already filled with its defaults, is processed in the same pass. The way
    // back to the list takes effect at the next call.
    if (page_mode == mode_list)
        process_ad_list();
    if (page_mode == mode_edit)
        process_ad_form();
}

void InfoSubMenuDuzavDetails::process_ad_list()
{
    if (clicked(ad_add_button)) {
        page_mode = mode_edit;
        open_ad_form();
    }
    ad_campaign_list.process();
}

void InfoSubMenuDuzavDetails::process_ad_form()
{
    for (int i = 0; i < 6; ++i)
        if (clicked(ad_media_buttons[i])) {
            ad_medium = i + 1;
            break;
        }
    // Zero means nothing was chosen in this pass, so the earlier focus is kept.
    if (const int32_t item = ad_focus_box.process_choice(); item != 0)
        ad_focus = item;
    if (const int32_t item = ad_duration_box.process_choice(); item != 0)
        ad_duration = item;
    if (clicked_or_held(ad_budget_inc))
        ad_budget += budget_step;
    if (clicked_or_held(ad_budget_dec))
        ad_budget -= budget_step;
    // Clamping after both buttons means a step past either limit never reaches the budget text or
    // a new campaign.
    ad_budget = Misc::clamp(ad_budget, AdCampaign::min_budget, AdCampaign::max_budget);
    if (clicked(ad_cancel_button))
        page_mode = mode_list;
    // Handled last, so choices and budget steps made in this pass are included. The form closes
    // even if the firm has gone, in which case no campaign is started.
    if (clicked(ad_start_button)) {
        page_mode = mode_list;
        AdCampaign c;
        Firm* f = firm();
        c.set(static_cast<int16_t>(firm_number), static_cast<int16_t>(ad_medium),
              static_cast<int16_t>(ad_focus), ad_budget, static_cast<int16_t>(ad_duration), 0);
        if (f)
            f->start_ad_campaign(c);
    }
}
