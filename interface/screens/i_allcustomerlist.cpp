/*
 * Lists a firm's guests and keeps the rows in step with the game. In each visible frame update
 * gathers the unit numbers into entries and then refreshes the window; a row's tick picks the
 * entry at its own index and writes the texts. The row remembers that unit, and process uses it
 * when the row is double-clicked. Units are kept as numbers and looked up again at each use, since
 * a guest may be gone by then.
 */
#include "screens/i_allcustomerlist.h"

#include "activities/ActivityRecord.h"
#include "activities/ActivityTables.h"
#include "detail/i_unitdetail.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "rooms/Room.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "world/WorldView.h"

#include <cstring>
#include <string>

namespace {

constexpr int menu_unit_detail = 28;
constexpr int32_t guest_kind = 1;
constexpr int32_t complaint_class = 'C';
constexpr int32_t need_class = 'N';

// A missing key gives an empty string, so the callers can hand the result straight to format_text
// or a std::string.
const char* text_of(const char* key)
{
    const char* t = Menu::section_text("ALLCUSTOMER", key);
    return t ? t : "";
}

// A unit without a customer record counts as staying, so rebuild_entries puts it in the first
// pass.
bool visiting_only(const Customer* c)
{
    return c && c->visiting == 1;
}

// The room that counts for the guest: its party lead's, else its own.
int32_t room_number_of(const Customer& c)
{
    const Customer* lead = c.lead_customer();
    const Customer& guest = lead ? *lead : c;
    const auto* u = dynamic_cast<const UnitGuest*>(unit_array.get(guest.unit));
    const Room* r = u ? room_list.get(u->block.room) : nullptr;
    // 0 stands for no room, whether the unit is no guest or its room number finds nothing.
    return r ? r->sort_key() : 0;
}

// A running action wins over the activity record; with neither, the text is empty.
std::string task_of(const UnitGuest& g)
{
    if (g.action.kind != 0)
        return g.action_text();
    const ActivityRecord* a = g.activity_record.get();
    if (!a || a->code == 0)
        return {};
    // Nothing of its kind was found in the hotel: it went out for it.
    if (a->keep_full_duration == 1)
        return text_of("OutofDuzav");
    // Codes count from 1 up to and including count: with a count of 30, code 30 has a row and code
    // 31 gives an empty text. The name may fill its whole array without a closing zero, hence
    // strnlen.
    const ActivityRow* row =
        a->code >= 1 && a->code <= activity_res.count ? activity_res.row(a->code) : nullptr;
    return row ? std::string(row->display_name,
                             strnlen(row->display_name, sizeof row->display_name))
               : std::string();
}

} // namespace

// ---- rows

bool AllCustomerListPanelRecord::create(uint32_t parent)
{
    if (!create_row("AllCustomerListPanelRecord", parent))
        return false;
    // A row without a background still counts as created; its control ids stay 0.
    if (background == 0)
        return true;
    room_text = find_in(background, "AllCustomerListPanelRecordCustomerRoomText");
    satisfaction_text = find_in(background, "AllCustomerListPanelRecordCustomerSatisfactionText");
    complaint_text = find_in(background, "AllCustomerListPanelRecordCustomerComplaintNumText");
    need_text = find_in(background, "AllCustomerListPanelRecordCustomerNeedNumText");
    task_text = find_in(background, "AllCustomerListPanelRecordCustomerTaskText");
    return true;
}

void AllCustomerListPanelRecord::release()
{
    room_text = satisfaction_text = complaint_text = need_text = task_text = 0;
    unit = 0;
    FirmListRow::release();
}

void AllCustomerListPanelRecord::tick(void* context)
{
    if (!context)
        return;
    owner = static_cast<AllCustomerList*>(context);
    const size_t n = static_cast<size_t>(index);
    // A row past the end of the entries gets unit 0, so it no longer refers to the guest it showed
    // before.
    unit = n < owner->entries.size() ? owner->entries[n] : 0;
    const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(unit));
    if (!g)
        return;
    if (const Customer* c = g->get_customer()) {
        const Customer* lead = c->lead_customer();
        // The party's lead decides between visiting and staying, just as room_number_of takes the
        // lead's room.
        if (visiting_only(lead ? lead : c)) {
            set_control_text(room_text, text_of("VisitingOnly"));
            set_text_look(room_text, 0);
        } else {
            set_control_text(room_text, format_text(text_of("RoomNum"), room_number_of(*c)));
            set_text_look(room_text, 1);
        }
    }
    set_control_text(satisfaction_text,
                     format_text(text_of("Satisfaction"), Misc::round(g->block.satisfaction)));
    set_control_text(complaint_text,
                     format_text(text_of("complaintNum"), g->count_opinions(complaint_class)));
    set_control_text(need_text, format_text(text_of("needNum"), g->count_opinions(need_class)));
    set_control_text(task_text, task_of(*g).c_str());
    // Look 1 marks the guests whose firm exists, the same condition process sets before it opens
    // the detail window.
    set_text_look(task_text, firm_list.get(g->firm) ? 1 : 0);
}

void AllCustomerListPanelRecord::process()
{
    if (!take_double_press() || !owner)
        return;
    const Unit* u = unit_array.get(unit);
    if (!u || !firm_list.get(u->firm))
        return;
    Menu* m = nullptr;
    // The unit is handed over before the window is shown, so the window does not come up with the
    // guest of an earlier click.
    if (menu_manager.get_menu(menu_unit_detail, m))
        if (auto* detail = dynamic_cast<UnitDetail*>(m))
            detail->shown_unit = unit;
    menu_manager.show_menu(menu_unit_detail);
    world_view.focus_object(unit);
}

// ---- the list

ListRecord* AllCustomerList::make_row(Menu&)
{
    return new AllCustomerListPanelRecord();
}

bool AllCustomerList::create(uint32_t parent)
{
    return create_window("AllCustomerList", parent, make_row);
}

void AllCustomerList::rebuild_entries()
{
    entries.clear();
    const Firm* f = listed_firm != 0 ? firm_list.get(listed_firm) : nullptr;
    if (!f)
        return;
    // Two passes over the firm's order: the staying guests, then the visitors.
    for (const bool visitors : {false, true})
        for (int32_t n = 1; n <= f->unit_count(); ++n) {
            const Unit* u = f->get_unit(n);
            if (!u || u->class_id() != guest_kind)
                continue;
            if (visiting_only(u->get_customer()) == visitors)
                entries.push_back(u->unit_number);
        }
}

void AllCustomerList::update()
{
    if (!is_visible())
        return;
    rebuild_entries();
    refresh("ALLCUSTOMER", "Title");
}
