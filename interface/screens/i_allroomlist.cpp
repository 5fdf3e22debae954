/*
 * Lists a firm's room layouts with their rating and either occupancy or profit. In each visible
 * frame update collects the layout numbers into entries, sorts them by kind and refreshes the
 * window; a row's tick then fills its texts from the entry at its index. The row keeps the layout
 * number for process, which opens the detail window on a double click.
 */
#include "screens/i_allroomlist.h"

#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "screens/i_listwindow.h"
#include "services/DetailServices.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int menu_room_detail = 29;
constexpr int32_t guest_room_kind = 1;

// A missing key gives an empty string, never null, so the result can serve as a format at once.
const char* text_of(const char* key)
{
    const char* t = Menu::section_text("ALLROOM", key);
    return t ? t : "";
}

// Income less the five costs of the month so far.
int32_t room_profit(const Room& r)
{
    float profit = r.month_stats[Room::stat_income];
    // The costs are entries 1 up to stat_count, which relies on income being entry 0. Rounding
    // waits until the end so that fractions do not add up: 1000 less 200.4 and 100.3 is 699.3,
    // shown as 699.
    for (int32_t i = 1; i < Room::stat_count; ++i)
        profit -= r.month_stats[i];
    return Misc::round(profit);
}

} // namespace

// ---- rows

bool AllRoomListPanelRecord::create(uint32_t parent)
{
    if (!create_row("AllRoomListPanelRecord", parent))
        return false;
    if (background == 0)
        return true;
    name_text = find_in(background, "AllRoomListPanelRecordRoomNameText");
    satisfaction_text = find_in(background, "AllRoomListPanelRecordSatisfactionText");
    occupancy_text = find_in(background, "AllRoomListPanelRecordOccupancyText");
    profit_label = find_in(background, "AllRoomListPanelRecordProfitText");
    profit_text = find_in(background, "AllRoomListPanelRecordProfitValueText");
    return true;
}

void AllRoomListPanelRecord::release()
{
    name_text = satisfaction_text = occupancy_text = profit_label = profit_text = 0;
    layout = 0;
    FirmListRow::release();
}

void AllRoomListPanelRecord::tick(void* context)
{
    if (!context)
        return;
    owner = static_cast<AllRoomList*>(context);
    const size_t n = static_cast<size_t>(index);
    // Past the end of the entries the layout becomes 0, so the row lets go of the one it showed
    // before.
    layout = n < owner->entries.size() ? owner->entries[n] : 0;
    const Layout* l = layout_list.get(layout);
    if (!l)
        return;
    const std::string name(l->name, strnlen(l->name, sizeof l->name));
    const bool guest_rooms = l->kind == guest_room_kind;
    if (guest_rooms) {
        set_control_text(name_text,
                         format_text(text_of("RoomName"), name.c_str(), l->room_count()));
        set_text_look(name_text, 1);
    } else {
        set_control_text(name_text, name.c_str());
        set_text_look(name_text, 0);
    }
    set_control_text(satisfaction_text,
                     format_text(text_of("Satisfaction"), Misc::round(l->total_rating)));
    // Both branches show their own controls and hide the other's, because after a rebuild the same
    // row can stand for a layout of another kind. The share is cut, not rounded: 0.666 shows as
    // 66.
    if (guest_rooms) {
        show_control(occupancy_text);
        set_control_text(
            occupancy_text,
            format_text(text_of("Occupancy"), static_cast<int32_t>(l->occupied_share() * 100.0f)));
        hide_control(profit_text);
        hide_control(profit_label);
        return;
    }
    hide_control(occupancy_text);
    show_control(profit_label);
    if (profit_text == 0)
        return;
    show_control(profit_text);
    // The profit is that of the layout's first room, counted from 1; without a room it is 0.
    const Room* first = l->get_room(1);
    const int32_t profit = first ? room_profit(*first) : 0;
    set_control_text(profit_text, Misc::int_to_text(profit, 2));
    // Only a loss gets look 1; a profit of exactly 0 keeps look 0.
    set_text_look(profit_text, profit < 0 ? 1 : 0);
}

void AllRoomListPanelRecord::process()
{
    if (take_double_press() && owner) {
        // Works from the number the last tick stored, so the click goes to the layout the row was
        // showing even if the entries have been sorted anew since.
        const Layout* l = layout_list.get(layout);
        const int32_t room = l ? l->room_number(1) : 0;
        menu_manager.show_menu(menu_room_detail);
        detail_services().room_detail_set_room(room);
        detail_services().room_detail_set_area(0);
        world_view.focus_room(room);
    }
}

// ---- the list

ListRecord* AllRoomList::make_row(Menu&)
{
    return new AllRoomListPanelRecord();
}

bool AllRoomList::create(uint32_t parent)
{
    return create_window("AllRoomList", parent, make_row);
}

void AllRoomList::rebuild_entries()
{
    entries.clear();
    const Firm* f = listed_firm != 0 ? firm_list.get(listed_firm) : nullptr;
    if (!f)
        return;
    // Layouts without rooms are left out, so each entry has a first room for the detail window
    // when it is gathered.
    for (int32_t n = 1; n <= f->layout_count(); ++n)
        if (const Layout* l = f->get_layout(n); l && l->room_count() > 0)
            entries.push_back(l->number);
    // Stable, so layouts of one kind keep the firm's order: kinds 3, 1, 3, 1 come out as the
    // second, fourth, first and third. The lookups are unchecked because the numbers were taken
    // from existing layouts just above.
    std::stable_sort(entries.begin(), entries.end(), [](int32_t a, int32_t b) {
        return layout_list.get(a)->kind < layout_list.get(b)->kind;
    });
}

void AllRoomList::update()
{
    if (!is_visible())
        return;
    rebuild_entries();
    refresh("ALLROOM", "title");
}
