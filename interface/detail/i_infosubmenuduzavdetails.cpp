/*
 * Presents one firm on seven tabbed pages and supplies the small control and text helpers they
 * share. show fixes the firm number and opens page 0, select_page switches pages, update refreshes
 * the current page on each call, and process handles input for that page alone. Firms and layouts
 * are remembered by number and looked up again at each use, so a null result has to be expected
 * everywhere. The graphs are painted separately, through a hook on the dialog group that finds
 * this menu by its number and calls draw.
 */
#include "detail/i_infosubmenuduzavdetails.h"

#include "detail/i_infomenu.h"
#include "detail/i_infosubmenuduzavdetails_util.h"
#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Package.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/RoomTables.h"
#include "screens/i_filescreen.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

using namespace duzav_details;

namespace {

constexpr int32_t key_escape = 27;
constexpr int32_t guest_room_kind = 1;
constexpr int32_t price_step = 10;

// The position in this table is the page number that select_page, refresh_page, process and
// apply_scenario_buttons use, so this table and the panel table below must keep the same order.
constexpr const char* page_button_names[InfoSubMenuDuzavDetails::page_count] = {
    "InfoSubMenuDuzavDetailsRoomStatusButton",
    "InfoSubMenuDuzavDetailsCustomerSatisfactionButton",
    "InfoSubMenuDuzavDetailsRoomsAndFacilitiesButton",
    "InfoSubMenuDuzavDetailsFinancialReportsButton",
    "InfoSubMenuDuzavDetailsEmploymentPoliciesButton",
    "InfoSubMenuDuzavDetailsAdvertisingButton",
    "InfoSubMenuDuzavDetailsDuzavPackagesButton",
};
constexpr const char* panel_group_names[InfoSubMenuDuzavDetails::page_count] = {
    "InfoSubMenuDuzavDetailsRoomStatusPanelGroup",
    "InfoSubMenuDuzavDetailsCustomerSatisfactionPanelGroup",
    "InfoSubMenuDuzavDetailsRoomsAndFacilitiesPanelGroup",
    "InfoSubMenuDuzavDetailsFinancialReportsPanelGroup",
    "InfoSubMenuDuzavDetailsEmploymentPoliciesPanelGroup",
    "InfoSubMenuDuzavDetailsAdvertisingPanelGroup",
    "InfoSubMenuDuzavDetailsDuzavPackagesPanelGroup",
};

// The scenario's permission bits of the staff, advertising and package pages.
constexpr uint8_t scenario_staff = 0x10;
constexpr uint8_t scenario_advertise = 0x02;
constexpr uint8_t scenario_packages = 0x04;

const ScenarioRow* played_scenario()
{
    // Scenario 0 is a free game. The result of find is passed on as it is, so callers have to test
    // for null.
    return game.scenario != 0 ? scenario_res.find(game.scenario) : nullptr;
}

// Builds a combo box row with new and returns the bare pointer, so ownership goes to the caller.
// The four boxes differ only in the click handler given as `pick`.
ListRecord* box_row(const char* name, RowClickFn pick)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name(name);
    r->set_user_data(combo_box_texts);
    r->on_click = pick;
    return r;
}

// The four selection boxes of the room status graphs share one set of names.
void bind_status_box(ComboBox& box, RowFactory factory, uint32_t group)
{
    // Found first because the window, slider and arrow buttons are looked up inside it, while the
    // current-type box and its text sit directly in the group.
    const uint32_t list = find_named(group, "InfoSubMenuDuzavDetailsRoomStatus_SelectionBox_Box");
    box.init(factory, list,
             find_named(group, "InfoSubMenuDuzavDetailsRoomStatus_SelectionBox_CurrentTypeBox"),
             find_named(group, "InfoSubMenuDuzavDetailsRoomStatus_SelectionBox_Text"),
             find_named(list, "InfoSubMenuDuzavDetailsRoomStatus_SelectionBox_Box_Window"),
             find_named(list, "InfoSubMenuDuzavDetailsRoomStatus_SelectionBox_Box_Slider"),
             find_named(list, "InfoSubMenuDuzavDetailsRoomStatus_SelectionBox_Box_ButtonUp"),
             find_named(list, "InfoSubMenuDuzavDetailsRoomStatus_SelectionBox_Box_ButtonDown"));
}

// The share in whole percent, 0 without rooms.
int32_t percent_of(int32_t part, int32_t rooms)
{
    // Multiplying by 100.0 moves the calculation to double, so large counts cannot overflow: 1 of
    // 4 rooms gives 25.
    return rooms != 0 ? Misc::round(static_cast<double>(part) * 100.0 / rooms) : 0;
}

// A guest room box's layout: none for item 1 (the whole hotel).
const Layout* chosen_layout(const InfoSubMenuDuzavDetails& s, const ComboBox& box)
{
    // Box items count from 1 and item 1 is the whole hotel, so item 2 is row 0 of the layout list.
    return box.selection >= 2
               ? InfoSubMenuDuzavDetails::layout_at(s.guest_room_layouts, box.selection - 2)
               : nullptr;
}

// Fills out[0] to out[d], one more value than the number of days, because today is included. For 7
// days the past series runs from day -7 to day 0 and the future series from day 0 to day 7. The
// longest choice, 100 days, writes 101 values, and `out` must have room for them.
void compute_series(const InfoSubMenuDuzavDetails& s, const Firm& f, const ComboBox& room_box,
                    const ComboBox& days_box, bool past, int32_t* out)
{
    const int32_t d = InfoSubMenuDuzavDetails::days_of_item(days_box.selection);
    const Layout* l = chosen_layout(s, room_box);
    for (int32_t i = 0; i <= d; ++i) {
        const int32_t day = past ? i - d : i;
        int32_t rooms = 0, occupied = 0, booked = 0, fourth = 0;
        // A null layout means either the whole hotel or a layout that no longer resolves; the
        // firm's totals serve both cases.
        if (l)
            l->booking_counts(day, rooms, occupied, booked, fourth);
        else
            f.get_daily_stats(rooms, occupied, booked, fourth, day);
        // The past graph shows rooms that were occupied, the future graph rooms that are booked.
        out[i] = percent_of(past ? occupied : booked, rooms);
    }
}

// Every handle and array of handles none.
template <class... H> void clear_handles(H&... handles)
{
    (std::memset(&handles, 0, sizeof handles), ...);
}

// Draws nothing when the chart control is absent or has no screen rectangle. count must not exceed
// series_days, the size of the local buffer.
void paint_series(uint32_t chart, const int32_t* series, int32_t count)
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!chart || !Menu::screen_rect(chart, x1, y1, x2, y2))
        return;
    // The graph routine is given 64-bit values, so the 32-bit series is copied over first.
    int64_t values[InfoSubMenuDuzavDetails::series_days];
    for (int32_t i = 0; i < count; ++i)
        values[i] = series[i];
    draw_area_graph(x1, y1, x2, y2, values, count, 100, 0);
}

} // namespace

// ---- shared helpers

namespace duzav_details {

// Callers pass the plain name and layout_name turns it into the one used by the current screen
// layout. The local buffer has to last only until find_in returns.
uint32_t find_named(uint32_t parent, const char* plain)
{
    char name[128];
    return Menu::find_in(parent, Menu::layout_name(plain, name, sizeof name));
}

// The number goes between prefix and suffix with at least two digits: prefix "RowText", 3 and an
// empty suffix make "RowText03", before the layout's own change to the name.
uint32_t find_numbered(uint32_t parent, const char* prefix, int n, const char* suffix)
{
    char plain[128];
    std::snprintf(plain, sizeof plain, "%s%02d%s", prefix, n, suffix);
    return find_named(parent, plain);
}

const char* text_of(const char* section, const char* key)
{
    const char* t = Menu::section_text(section, key);
    return t ? t : "";
}

void set_text(uint32_t control, const char* text)
{
    Menu::set_control_text(control, text ? text : "");
}

void set_text_set(uint32_t control, uint32_t set)
{
    DialogObject* o = Menu::object_of(control);
    // The kind has to be tested before the cast: static_cast checks nothing, and another kind of
    // control would be treated as a DialogText.
    if (o && o->kind == 3)
        static_cast<DialogText*>(o)->set_active_set(set);
}

// A long hold counts on every call while it lasts, so a button tested with this repeats its step
// without further clicks.
bool clicked_or_held(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    return o && (o->left_released() || o->left_held_long());
}

void show_if(uint32_t control, bool shown)
{
    if (shown)
        Menu::show_control(control);
    else
        Menu::hide_control(control);
}

// Calls show only on the change from inactive to active, so a panel that is already open is left
// alone.
void show_when_inactive(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    if (o && !o->is_active())
        o->show();
}

void hide_when_active(uint32_t control)
{
    DialogObject* o = Menu::object_of(control);
    if (o && o->is_active())
        o->hide();
}

bool is_group(uint32_t control)
{
    const DialogObject* o = Menu::object_of(control);
    return o && o->kind == DialogGroup::kind_group;
}

int32_t saturate(double amount)
{
    // Tested first because every comparison with NaN is false, and it would otherwise slip through
    // both range checks to the cast.
    if (std::isnan(amount))
        return 0;
    // Converting a double outside the int32_t range is undefined behaviour, so the ends are
    // pinned: 3000000000 becomes 2147483647.
    if (amount >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (amount <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(amount);
}

const char* money(double amount)
{
    return Misc::int_to_text(saturate(amount), 2);
}

std::string name_of(const char* slot, size_t width)
{
    return std::string(slot, strnlen(slot, width));
}

std::string fill_literal(const char* format, int32_t n, const char* s)
{
    // Placeholders are replaced as plain text, not through printf, so a pack text with other
    // percent signs cannot make it read arguments that were not passed. Only the first %d and the
    // first %s are filled: "%d x %s" with 3 and "bed" gives "3 x bed".
    std::string out = format ? format : "";
    if (const size_t at = out.find("%d"); at != std::string::npos)
        out.replace(at, 2, std::to_string(n));
    // The string goes in last, so a "%d" inside it stays as it is. A null string leaves the
    // placeholder standing.
    if (s)
        if (const size_t at = out.find("%s"); at != std::string::npos)
            out.replace(at, 2, s);
    return out;
}

const char* literal(const char* key)
{
    const char* t = Menu::section_text("ISM_FORMAT", key);
    return t ? t : key;
}

} // namespace duzav_details

// ---- rows

void InfoSubMenuDuzavDetailsRecord::release()
{
    for (uint32_t& t : texts)
        t = 0;
    ListRecord::release();
}

// Common set-up for the rows of this screen: it makes the dialog under the layout's name, finds up
// to max_texts numbered texts and picks the background control. On false the row has no dialog,
// and the derived create must stop.
bool InfoSubMenuDuzavDetailsRecord::create_texts(const char* name, uint32_t parent, int count,
                                                 bool large_bg)
{
    char plain[128];
    if (!create_row_dialog(layout_name(name, plain, sizeof plain), parent))
        return false;
    ListRecord::create(parent);
    for (int i = 0; i < count && i < max_texts; ++i)
        texts[i] = find_numbered(dialog, (std::string(name) + "Text").c_str(), i + 1);
    // In the large layout these rows have "_1280" before "_BG", an order that find_named is not
    // asked to make, so the full name is spelled out and looked up directly.
    if (large_bg && large_layout())
        alt_look_control = find_in(dialog, (std::string(name) + "_1280_BG").c_str());
    else
        alt_look_control = find_named(dialog, (std::string(name) + "_BG").c_str());
    return true;
}

bool InfoSubMenuDuzavDetailsRecord::take_owner(void* context)
{
    // A null context keeps the owner from an earlier tick. The result is false only as long as no
    // owner has been given.
    if (context)
        owner = static_cast<InfoSubMenuDuzavDetails*>(context);
    return owner != nullptr;
}

bool InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListRecord::create(uint32_t parent)
{
    constexpr const char* name = "InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListRecord";
    if (!create_texts(name, parent, 6, false))
        return false;
    plus_button = find_named(dialog, (std::string(name) + "ButtonPlus").c_str());
    minus_button = find_named(dialog, (std::string(name) + "ButtonMinus").c_str());
    return true;
}

void InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListRecord::release()
{
    plus_button = minus_button = 0;
    // Keeps process from acting on a reused row until tick has filled it again.
    filled = false;
    InfoSubMenuDuzavDetailsRecord::release();
}

void InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListRecord::tick(void* context)
{
    if (!take_owner(context))
        return;
    // `index` is the row's position from 0. If the layout is gone, the row keeps its old texts.
    Layout* l = InfoSubMenuDuzavDetails::layout_at(owner->guest_room_layouts, index);
    if (!l)
        return;
    int32_t rooms = 0, occupied = 0, booked = 0, fourth = 0;
    l->booking_counts(0, rooms, occupied, booked, fourth);
    int32_t occupied_share = 0, reserved_share = 0, vacant_share = 0;
    if (rooms != 0) {
        // The booked count is taken to include the occupied rooms, so only the excess is reserved.
        // With 10 rooms, 4 occupied and 6 booked, 2 are reserved and the shares are 40, 20 and 40.
        const int32_t reserved = booked > occupied ? booked - occupied : 0;
        // Each share is rounded by itself, so the three need not add up to 100: one room of each
        // sort out of three gives 33, 33 and 33.
        occupied_share = percent_of(occupied, rooms);
        reserved_share = percent_of(reserved, rooms);
        vacant_share = percent_of(rooms - reserved - occupied, rooms);
    }
    set_text(texts[0], l->name_text());
    set_text(texts[1], std::to_string(rooms));
    set_text(texts[2], Misc::int_to_text(occupied_share, 3));
    set_text(texts[3], Misc::int_to_text(reserved_share, 3));
    set_text(texts[4], Misc::int_to_text(vacant_share, 3));
    set_text(texts[5], std::to_string(l->price));
    filled = true;
}

void InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListRecord::process()
{
    if (!is_visible() || !filled || !owner || !object_of(dialog))
        return;
    Layout* l = InfoSubMenuDuzavDetails::layout_at(owner->guest_room_layouts, index);
    // The room kind holds the price limits, so without it the row takes no price input.
    const RoomRow* kind = l ? room_res.row(l->kind) : nullptr;
    if (!kind)
        return;
    const int32_t lower = kind->min_price, upper = kind->max_price;
    // The buttons follow the limits on each call, so a price at its minimum or maximum cannot be
    // pushed further.
    enable_control(minus_button, lower < l->price);
    enable_control(plus_button, l->price < upper);
    int32_t step = 0;
    if (clicked_or_held(plus_button))
        step = price_step;
    else if (clicked_or_held(minus_button))
        step = -price_step;
    // The clamp shortens the last step: at 95 with an upper limit of 100, plus gives 100 and not
    // 105. The row is filled again only if the stored price really changed.
    if (step != 0 && owner->set_layout_price(*l, Misc::clamp(l->price + step, lower, upper)))
        tick(owner);
}

// ---- the screen

InfoSubMenuDuzavDetails::InfoSubMenuDuzavDetails()
{
    InfoSubMenuDuzavDetails::release();
}

InfoSubMenuDuzavDetails::~InfoSubMenuDuzavDetails()
{
    InfoSubMenuDuzavDetails::release();
}

// Resolves the number afresh on each call. Null means that no firm was current when the screen was
// shown, or that the firm has since gone.
Firm* InfoSubMenuDuzavDetails::firm() const
{
    return firm_number >= 1 && firm_number <= firm_list.count() ? firm_list.get(firm_number)
                                                                : nullptr;
}

// Checks twice: the row against the list, then the stored number against layout_list, because the
// list may be older than the layouts it names. Rows count from 0, layout numbers from 1.
Layout* InfoSubMenuDuzavDetails::layout_at(const std::vector<int32_t>& list, int32_t row)
{
    if (row < 0 || static_cast<size_t>(row) >= list.size())
        return nullptr;
    const int32_t n = list[static_cast<size_t>(row)];
    return n >= 1 && n <= layout_list.count() ? layout_list.get(n) : nullptr;
}

// Items count from 1 in the order in which fill_room_status_boxes adds them, so both places must
// change together. Item 1 and an empty selection give 7 days.
int32_t InfoSubMenuDuzavDetails::days_of_item(int32_t item)
{
    switch (item) {
    case 2:
        return 30;
    case 3:
        return 60;
    case 4:
        return 100;
    default:
        return 7;
    }
}

ListRecord* InfoSubMenuDuzavDetails::make_guest_room_layout_row(Menu&)
{
    return new InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListRecord;
}

// A row factory receives no hint of which box it serves, so each box has its own, differing only
// in the pick handler bound to the row.
ListRecord* InfoSubMenuDuzavDetails::make_past_room_box_row(Menu&)
{
    return box_row("InfoSubMenuDuzavDetailsRoomStatus_SelectionBox_BoxR",
                   row_click<InfoSubMenuDuzavDetails, &InfoSubMenuDuzavDetails::on_past_room_pick>);
}

ListRecord* InfoSubMenuDuzavDetails::make_past_days_box_row(Menu&)
{
    return box_row("InfoSubMenuDuzavDetailsRoomStatus_SelectionBox_BoxR",
                   row_click<InfoSubMenuDuzavDetails, &InfoSubMenuDuzavDetails::on_past_days_pick>);
}

ListRecord* InfoSubMenuDuzavDetails::make_future_room_box_row(Menu&)
{
    return box_row(
        "InfoSubMenuDuzavDetailsRoomStatus_SelectionBox_BoxR",
        row_click<InfoSubMenuDuzavDetails, &InfoSubMenuDuzavDetails::on_future_room_pick>);
}

ListRecord* InfoSubMenuDuzavDetails::make_future_days_box_row(Menu&)
{
    return box_row(
        "InfoSubMenuDuzavDetailsRoomStatus_SelectionBox_BoxR",
        row_click<InfoSubMenuDuzavDetails, &InfoSubMenuDuzavDetails::on_future_days_pick>);
}

void InfoSubMenuDuzavDetails::on_past_room_pick(int32_t item)
{
    past_room_box.select(item);
}

void InfoSubMenuDuzavDetails::on_past_days_pick(int32_t item)
{
    past_days_box.select(item);
}

void InfoSubMenuDuzavDetails::on_future_room_pick(int32_t item)
{
    future_room_box.select(item);
}

void InfoSubMenuDuzavDetails::on_future_days_pick(int32_t item)
{
    future_days_box.select(item);
}

bool InfoSubMenuDuzavDetails::create(uint32_t parent)
{
    // Starts from cleared handles and empty lists, so creating the screen again cannot mix old
    // controls with new ones.
    release();
    if (!create_layout_dialog("InfoSubMenuDuzavDetails", parent))
        return false;
    DialogGroup* g = nullptr;
    // Without the hook the pages still work, but the graphs are not painted.
    if (dialog_manager.find_group(dialog, g) && g)
        g->draw_hook = draw_callback;
    for (int i = 0; i < page_count; ++i) {
        page_buttons[i] = find_named(dialog, page_button_names[i]);
        panel_groups[i] = find_named(dialog, panel_group_names[i]);
    }
    // These calls come after the loop above because the controls are looked up inside the panel
    // groups it finds.
    find_room_status_controls();
    find_satisfaction_controls();
    find_facility_controls();
    find_finance_controls();
    find_employment_controls();
    find_ad_controls();
    find_package_controls();
    popup.hide();
    guest_room_layouts.clear();
    facility_layouts.clear();
    weight_categories.clear();
    return true;
}

void InfoSubMenuDuzavDetails::find_room_status_controls()
{
    const uint32_t panel = panel_groups[0];
    const uint32_t list =
        find_named(panel, "InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListGroup");
    guest_room_layout_list.init(
        make_guest_room_layout_row,
        find_named(list, "InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListWindow"),
        find_named(list, "InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListSlider"),
        find_named(list, "InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListButtonUp"),
        find_named(list, "InfoSubMenuDuzavDetailsRoomStatusPanelGuestRoomLayoutListButtonDown"), 0,
        0, 0);
    // Only this list on the room status page gets the odd-row style.
    guest_room_layout_list.set_style(ScrollList::style_odd_rows);
    const uint32_t past =
        find_named(panel, "InfoSubMenuDuzavDetailsRoomStatusPanelPastOccupancyRateGraphGroup");
    const uint32_t future =
        find_named(panel, "InfoSubMenuDuzavDetailsRoomStatusPanelFutureReservationRateGraphGroup");
    // Both graphs use the same chart name, so it is their own group that tells the two controls
    // apart.
    past_chart = find_named(past, "InfoSubMenuDuzavDetailsRoomStatusPanelGraphGroup_ChartArea");
    future_chart = find_named(future, "InfoSubMenuDuzavDetailsRoomStatusPanelGraphGroup_ChartArea");
    bind_status_box(past_room_box, make_past_room_box_row,
                    find_named(past, "PastOccupancyRateGraphGroup_GuestRoomSelectionBox"));
    bind_status_box(past_days_box, make_past_days_box_row,
                    find_named(past, "PastOccupancyRateGraphGroup_PastDaysSelectionBox"));
    bind_status_box(future_room_box, make_future_room_box_row,
                    find_named(future, "FutureOccupancyRateGraphGroup_GuestRoomSelectionBox"));
    bind_status_box(future_days_box, make_future_days_box_row,
                    find_named(future, "FutureOccupancyRateGraphGroup_FutureDaysSelectionBox"));
}

void InfoSubMenuDuzavDetails::release()
{
    page_mode = mode_list;
    // Arrays are passed by reference, so sizeof covers the whole array and not a pointer. The
    // bytes are overwritten with zero, which suits plain handles only; vectors, lists and boxes
    // need their own calls below. A new handle member has to be added here, or it would outlive
    // its dialog.
    clear_handles(page_buttons, panel_groups, past_chart, future_chart, month_button, column_titles,
                  statement, assets, graph_area, graph_min, graph_max, info_labels, info_values,
                  full_stars, half_stars, blank_stars, pay_plus, pay_minus, training_plus,
                  training_minus, set_left, set_right, colour_left, colour_right, apply_button,
                  uniform_pictures, ad_list_view, ad_add_button, ad_form, ad_media_buttons,
                  ad_start_button, ad_cancel_button, ad_budget_text, ad_budget_inc, ad_budget_dec,
                  package_list_view, package_editor, new_package_button, edit_package_button,
                  delete_package_button, prev_package_button, next_package_button, available_button,
                  package_number_text, package_title_text, package_price_text, package_cost_text,
                  package_bought_text, name_edit, price_text, price_inc, price_dec, cost_text,
                  ok_button, cancel_button, status_control, detail_group, class_buttons,
                  type_buttons, type_texts, type_detail_texts, para_texts, para_inc, para_dec,
                  layout_name_text, layout_prev, layout_next);
    guest_room_layout_list.release();
    complaint_list.release();
    weight_list.release();
    facility_list.release();
    ad_campaign_list.release();
    package_entry_list.release();
    past_room_box.clear();
    past_days_box.clear();
    future_room_box.clear();
    future_days_box.clear();
    ad_focus_box.clear();
    ad_duration_box.clear();
    Menu::release();
    guest_room_layouts.clear();
    facility_layouts.clear();
    weight_categories.clear();
    // The package being edited belongs to this screen, so it is dropped along with the position in
    // the package list.
    edit_package.reset();
    package_number = 0;
    package_position = 0;
}

void InfoSubMenuDuzavDetails::show()
{
    Menu::show();
    // Reset first, so that no firm from an earlier visit remains when there is no current one.
    firm_number = 0;
    if (InfoMenu::current_firm_exists() && firm_list.get(InfoMenu::current_firm()))
        firm_number = InfoMenu::current_firm();
    // Forced because page 0 may already be the current page, and its lists and boxes must still be
    // filled for the new firm.
    select_page(0, true);
    set_facility_month(0);
    apply_scenario_buttons();
}

void InfoSubMenuDuzavDetails::hide()
{
    Menu::hide();
}

// A scenario decides whether the staff, advertising and package pages can be chosen.
void InfoSubMenuDuzavDetails::apply_scenario_buttons()
{
    const ScenarioRow* s = played_scenario();
    // In a free game the buttons are left as they are.
    if (!s)
        return;
    enable_control(page_buttons[4], (s->permissions & scenario_staff) != 0);
    enable_control(page_buttons[5], (s->permissions & scenario_advertise) != 0);
    enable_control(page_buttons[6], (s->permissions & scenario_packages) != 0);
}

// Without force, choosing the current page again reloads nothing, so a click on its own tab does
// not reset boxes or uniform choices. A page number out of range changes nothing either, but the
// panels and tab marks below are still brought into line.
void InfoSubMenuDuzavDetails::select_page(int8_t p, bool force)
{
    if (p >= 0 && p < page_count && (p != current_page || force)) {
        // The advertising and package pages open on their lists, even if they were left in a form
        // or editor.
        if (p == 5 || p == 6)
            page_mode = mode_list;
        if (p == 6) {
            // The keyboard leaves any edit field of another screen.
            if (DialogObject* o = object_of(dialog))
                dialog_manager.focus_dialog(o);
            reset_package_position();
        }
        current_page = p;
        // Must come before the boxes are filled: for page 0 it collects the guest room layouts
        // from which the room boxes take their items.
        refresh_page();
        if (p == 0)
            fill_room_status_boxes();
        if (p == 4)
            if (const Firm* f = firm()) {
                // The preview starts from what the firm wears now. It is taken when the page is
                // opened, not in refresh_page, which runs on every update.
                uniform_set = f->uniform_style;
                uniform_colour = f->uniform_variant;
                show_uniforms();
            }
    }
    for (int i = 0; i < page_count; ++i) {
        if (!is_group(panel_groups[i]))
            continue;
        if (i == current_page)
            show_when_inactive(panel_groups[i]);
        else
            hide_when_active(panel_groups[i]);
    }
    mark_current_tab(page_buttons, page_count, current_page);
}

void InfoSubMenuDuzavDetails::refresh_page()
{
    switch (current_page) {
    case 0:
        // Collected again on each refresh, so layouts that were added or removed appear in the
        // list without reopening the page.
        collect_guest_room_layouts();
        guest_room_layout_list.set_row_count(static_cast<int32_t>(guest_room_layouts.size()));
        guest_room_layout_list.tick(this);
        break;
    case 1:
        refresh_satisfaction();
        break;
    case 2:
        refresh_facilities();
        break;
    case 3:
        fill_financial_reports();
        break;
    case 4:
        fill_employment();
        break;
    case 5:
        refresh_advertising();
        break;
    case 6:
        refresh_packages();
        break;
    default:
        break;
    }
}

void InfoSubMenuDuzavDetails::update()
{
    if (!is_visible())
        return;
    // Only buttons that resolve to a dialog group are shown.
    for (uint32_t b : page_buttons)
        if (is_group(b))
            show_control(b);
    // Showing the buttons enables them again: the scenario's rule must hold every frame.
    apply_scenario_buttons();
    if (current_page == 6)
        popup.update();
    refresh_page();
    // The boxes exist only on this page, and they are updated after the refresh has renewed the
    // list.
    if (current_page == 0)
        for (ComboBox* box : {&past_room_box, &past_days_box, &future_room_box, &future_days_box})
            box->update();
}

void InfoSubMenuDuzavDetails::process()
{
    if (!is_visible())
        return;
    if (GameSys::current_key(input) == key_escape) {
        input.ev_key = 0;
        input.ev_char = 0;
        hide();
        return;
    }
    for (int i = 0; i < page_count; ++i) {
        // Returning here keeps the same click from also reaching the controls of the page just
        // opened.
        if (clicked(page_buttons[i])) {
            select_page(static_cast<int8_t>(i), false);
            return;
        }
    }
    switch (current_page) {
    case 0:
        process_room_status();
        break;
    case 1:
        complaint_list.process();
        weight_list.process();
        break;
    case 2:
        facility_list.process();
        if (clicked(month_button))
            toggle_facility_month();
        break;
    case 4:
        process_employment();
        break;
    case 5:
        process_advertising();
        break;
    case 6:
        process_packages();
        break;
    // The financial page has no case of its own and takes no input here.
    default:
        break;
    }
}

bool InfoSubMenuDuzavDetails::get_tab_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2,
                                           int page) const
{
    // A page out of range or an absent button returns false before the coordinates are touched.
    if (page < 0 || page >= page_count || !object_of(page_buttons[page]))
        return false;
    return screen_rect(page_buttons[page], x1, y1, x2, y2);
}

void InfoSubMenuDuzavDetails::draw()
{
    if (!is_visible())
        return;
    // Only the room status and financial pages have painted graphs; the others consist of controls
    // alone.
    if (current_page == 0)
        draw_room_status_graphs();
    else if (current_page == 3)
        draw_financial_graphs();
}

// The hook is a static function without a menu pointer, so the screen is fetched by its number.
// Menu 54 has to be this class, as the cast does not check it.
void InfoSubMenuDuzavDetails::draw_callback(DialogGroup&)
{
    Menu* m = nullptr;
    if (menu_manager.get_menu(54, m) && m)
        static_cast<InfoSubMenuDuzavDetails*>(m)->draw();
}

// ---- page 0

void InfoSubMenuDuzavDetails::collect_guest_room_layouts()
{
    // The filter captures nothing, which lets the lambda convert to the plain function pointer
    // that collect_layouts takes.
    collect_layouts(guest_room_layouts, [](const Layout& l) { return l.kind == guest_room_kind; });
}

// Keeps layout numbers, in the firm's own order. The list is emptied before the firm is looked up,
// so a missing firm leaves it empty and not outdated.
void InfoSubMenuDuzavDetails::collect_layouts(std::vector<int32_t>& out,
                                              bool (*wanted)(const Layout&)) const
{
    out.clear();
    out.shrink_to_fit();
    const Firm* f = firm();
    if (!f)
        return;
    for (int32_t i = 1; i <= f->layout_count(); ++i) {
        const int32_t n = f->layout_number(i);
        // The firm's layout number is checked against the global list before use; numbers that do
        // not resolve are left out.
        const Layout* l = n >= 1 && n <= layout_list.count() ? layout_list.get(n) : nullptr;
        if (l && wanted(*l))
            out.push_back(n);
    }
}

// Relies on guest_room_layouts being current, and puts all four boxes back to their first item.
void InfoSubMenuDuzavDetails::fill_room_status_boxes()
{
    if (!firm())
        return;
    auto fill_rooms = [this](ComboBox& box) {
        box.item_count = 0;
        // Takes item 1, so the layouts start at item 2; chosen_layout subtracts 2 to get back to
        // the row.
        box.add_item(text_of("ISM_01", "All"));
        for (size_t i = 0; i < guest_room_layouts.size(); ++i)
            if (const Layout* l = layout_at(guest_room_layouts, static_cast<int32_t>(i)))
                box.add_item(l->name_text().c_str());
        box.tick(this);
        box.select(1);
    };
    auto fill_days = [this](ComboBox& box, const char* key) {
        box.item_count = 0;
        // The order must match days_of_item, which knows only the item's position and not this
        // number.
        for (int32_t d : {7, 30, 60, 100})
            box.add_item(format_text(text_of("ISM_03_01", key), d));
        box.tick(this);
        box.select(1);
    };
    fill_rooms(past_room_box);
    fill_days(past_days_box, "PastNDay");
    fill_rooms(future_room_box);
    fill_days(future_days_box, "NextNDay");
}

void InfoSubMenuDuzavDetails::compute_past_occupancy()
{
    // Without a firm the series keeps its last values.
    if (const Firm* f = firm())
        compute_series(*this, *f, past_room_box, past_days_box, true, past_occupancy);
}

void InfoSubMenuDuzavDetails::compute_future_reservations()
{
    if (const Firm* f = firm())
        compute_series(*this, *f, future_room_box, future_days_box, false, future_reservations);
}

void InfoSubMenuDuzavDetails::draw_room_status_graphs()
{
    // Both series are worked out again at each draw, so a new box choice or booking shows without
    // any notice to the graphs.
    compute_past_occupancy();
    compute_future_reservations();
    // One point more than the days chosen, as compute_series includes today: 7 days give 8 points.
    paint_series(past_chart, past_occupancy, days_of_item(past_days_box.selection) + 1);
    paint_series(future_chart, future_reservations, days_of_item(future_days_box.selection) + 1);
}

void InfoSubMenuDuzavDetails::process_room_status()
{
    guest_room_layout_list.process();
    past_room_box.process_choice();
    past_days_box.process_choice();
    future_room_box.process_choice();
    future_days_box.process_choice();
}

bool InfoSubMenuDuzavDetails::set_layout_price(Layout& layout, int32_t price)
{
    // Compares the stored price before and after instead of trusting the request, so the caller
    // learns whether set_price really changed anything.
    const int32_t before = layout.price;
    layout.set_price(price);
    return layout.price != before;
}
