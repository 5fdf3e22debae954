// The unit detail window's six guest pages: the guest's information with
// the room upgrade offer, the activity log, complaints, needs with the
// granting of a wish, favourite activities and the recommendation paid
// with cheat cards, with their list rows and popups.
#include "detail/i_unitdetail.h"

#include "activities/ActivityTables.h"
#include "en2d/DialogObject.h"
#include "ensound/SoundFx.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "ilib/Date.h"
#include "ilib/FormatText.h"
#include "ilib/TxtRes.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "tables/PersonTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Compared with Layout::kind. It marks the layouts that may be offered as an upgrade, and it makes
// target_room pick the guest's own room.
constexpr int32_t guest_room_kind = 1;
// Activity codes run from 1 to this number. It is checked besides the table's own count, so a
// longer table adds no names or recommendations here.
constexpr int32_t last_activity_code = 58;

// A key without a text gives an empty string, so callers can hand the result straight to
// format_text or set_control_text.
const char* unitdetl(const char* key)
{
    const char* t = Menu::section_text("UNITDETL", key);
    return t ? t : "";
}

// Table and customer texts sit in fixed-size fields that may be filled to the last byte with no
// terminator. strnlen stops at the field size, so n must be the sizeof of the field itself.
std::string bounded(const char* s, size_t n)
{
    return std::string(s, strnlen(s, n));
}

UnitDetail* window_of(void* context)
{
    return static_cast<UnitDetail*>(context);
}

// A table row by number; none outside the table.
template <class Res> auto* row_of(Res& res, int32_t n)
{
    // Rows count from 1. With a count of 10, numbers 1 and 10 give a row while 0 and 11 give
    // nullptr.
    return n >= 1 && n <= res.count ? res.row(n) : nullptr;
}

std::string activity_name(int32_t code)
{
    const ActivityRow* r =
        code >= 1 && code <= last_activity_code ? row_of(activity_res, code) : nullptr;
    return r ? bounded(r->display_name, sizeof r->display_name) : std::string();
}

// Goes from the layout number to its kind and from there to the room table row. Layout 0, an
// unknown layout or a kind outside the table gives an empty string.
std::string room_type_name(int32_t layout)
{
    const Layout* l = layout ? layout_list.get(layout) : nullptr;
    const RoomRow* r = l ? row_of(room_res, l->kind) : nullptr;
    return r ? bounded(r->key, sizeof r->key) : std::string();
}

const SOpinionRecord* wish_row(int32_t n)
{
    return row_of(s_opinion_res, n);
}

// The month word and day of month of a day number; false outside the
// calendar.
bool month_and_day(int32_t day, const char*& month, int32_t& month_day)
{
    // The range test comes before the calendar is asked. On false both outputs keep the caller's
    // values, so callers set them beforehand.
    if (day < Date::first_day || day > Date::last_day)
        return false;
    const char* w = basic_texts.date_word(date.part(day, 'M'), 1);
    month = w ? w : "";
    month_day = date.part(day, 'D');
    return true;
}

std::string clock(float minutes)
{
    char out[32];
    // A minute value that is NaN or infinite is shown as 0. The result is a std::string, so
    // nothing refers to the local buffer after the return.
    return date.clock_text(out, std::isfinite(minutes) ? minutes : 0.0f, 0, 1);
}

// The entries a record holds, whatever its count says.
int32_t logged_entries(const ActivityRecord& a)
{
    const int32_t count = a.history_count; // the record is packed: copied, not bound
    // A negative count becomes 0 and one above the array size becomes that size, so loops and
    // indexes built on this stay inside history.
    return std::clamp(count, 0, static_cast<int32_t>(a.history.size()));
}

void set_shown(uint32_t c, bool on)
{
    if (on)
        Menu::show_control(c);
    else
        Menu::hide_control(c);
}

void set_enabled(uint32_t c, bool on)
{
    if (DialogObject* o = Menu::object_of(c))
        o->set_enabled_flag(on);
}

// The number goes into format_text as an argument for popup sentences. The GenderAge text counts
// differently, 1 for 'M' and 2 otherwise, so this helper does not fit there.
int32_t male(const Customer& c)
{
    return c.sex == 'M' ? 1 : 0;
}

} // namespace

// ---- rows

ListRecord* make_activity_log_row(Menu&)
{
    return new UnitDetailActivityLogRecord;
}

ListRecord* make_complaint_row(Menu&)
{
    return new UnitDetailComplaintRecord;
}

ListRecord* make_need_row(Menu&)
{
    return new UnitDetailNeedRecord;
}

ListRecord* make_favourite_row(Menu&)
{
    return new UnitDetailFavouriteActivityRecord;
}

bool UnitDetailActivityLogRecord::create(uint32_t parent)
{
    // The dialog has to exist before find_in can look up its controls by name. If it can't be
    // made, the handles are left as they were and the caller gets false.
    if (!create_row_dialog("UnitDetailActivityLogRecord", parent))
        return false;
    ListRecord::create(parent);
    time_text = find_in(dialog, "UnitDetailActivityLogRecordTextTime");
    activity_text = find_in(dialog, "UnitDetailActivityLogRecordTextActivity");
    return true;
}

void UnitDetailActivityLogRecord::release()
{
    time_text = activity_text = 0;
    ListRecord::release();
}

void UnitDetailActivityLogRecord::tick(void* context)
{
    UnitDetail* w = window_of(context);
    UnitGuest* g = w ? w->guest_unit() : nullptr;
    if (!g)
        return;
    const ActivityRecord* a = g->activity_record.get();
    // Row 0 is the present moment, not a history entry. A running action takes precedence over the
    // activity code in the record, and with neither the text is blank.
    if (index == 0) {
        set_control_text(time_text, unitdetl("Now"));
        if (g->action.kind != 0)
            set_control_text(activity_text, g->action_text().c_str());
        else if (a && a->code)
            set_control_text(activity_text, activity_name(a->code).c_str());
        else
            set_control_text(activity_text, "");
        return;
    }
    if (!a)
        return;
    // History is shown newest first. With 5 entries, row 1 shows entry 4 and row 5 shows entry 0;
    // row 6 would give -1 and is left alone.
    const int32_t at = logged_entries(*a) - index;
    if (at < 0)
        return;
    const ActivityHistoryEntry& e = a->history[static_cast<size_t>(at)];
    const char* month = "";
    int32_t day = 0;
    // A start day outside the calendar blanks only the time; the activity is still named below.
    if (month_and_day(e.start_day, month, day))
        set_control_text(time_text,
                         format_text(unitdetl("ACTIVITYTIME"), month, format_int_text(day, 1),
                                     clock(e.start_minute).c_str(), clock(e.end_minute).c_str()));
    else
        set_control_text(time_text, "");
    set_control_text(activity_text, activity_name(e.code).c_str());
}

bool UnitDetailComplaintRecord::create(uint32_t parent)
{
    if (!create_row_dialog("UnitDetailComplaintRecord", parent))
        return false;
    ListRecord::create(parent);
    complaint_text = find_in(dialog, "UnitDetailComplaintRecordTextComplaint");
    room_text = find_in(dialog, "UnitDetailComplaintRecordTextRoom");
    go_button = find_in(dialog, "UnitDetailComplaintRecordButtonGoToRoom");
    return true;
}

void UnitDetailComplaintRecord::release()
{
    complaint_text = room_text = go_button = 0;
    owner = nullptr;
    ListRecord::release();
}

void UnitDetailComplaintRecord::tick(void* context)
{
    // Kept for process(), which gets no context of its own. Rows count from 0 while complaint_at
    // counts from 1, hence the + 1.
    owner = window_of(context);
    const Opinion* o = owner ? owner->complaint_at(index + 1) : nullptr;
    if (!o)
        return;
    set_control_text(complaint_text, o->format_text());
    set_control_text(room_text, room_type_name(o->layout).c_str());
    // The button appears only while the layout the complaint names can still be found.
    set_shown(go_button, o->layout && layout_list.get(o->layout));
}

void UnitDetailComplaintRecord::process()
{
    // The complaint is looked up again by index instead of keeping a pointer from tick(), because
    // collect_complaints rebuilds the vector and would leave such a pointer dangling.
    const Opinion* o = owner ? owner->complaint_at(index + 1) : nullptr;
    if (o && clicked(go_button))
        if (const int32_t room = owner->target_room(*o))
            world_view.focus_room(room);
}

bool UnitDetailNeedRecord::create(uint32_t parent)
{
    if (!create_row_dialog("UnitDetailNeedRecord", parent))
        return false;
    ListRecord::create(parent);
    need_text = find_in(dialog, "UnitDetailNeedRecordTextNeed");
    room_type_text = find_in(dialog, "UnitDetailNeedRecordTextRoomType");
    go_button = find_in(dialog, "UnitDetailNeedRecordButtonGoToRoomType");
    grant_button = find_in(dialog, "UnitDetailNeedRecordButtonGrantWish");
    return true;
}

void UnitDetailNeedRecord::release()
{
    need_text = room_type_text = go_button = grant_button = 0;
    owner = nullptr;
    ListRecord::release();
}

void UnitDetailNeedRecord::tick(void* context)
{
    owner = window_of(context);
    const Opinion* o = owner ? owner->need_at(index + 1) : nullptr;
    if (!o)
        return;
    set_control_text(need_text, o->format_text());
    // One row dialog serves both kinds of need: a wish gets the grant button, anything else the
    // room button. Both branches set both buttons, since the same row can hold a different need
    // after the list is rebuilt.
    if (o->type == UnitDetail::wish_type) {
        set_control_text(room_type_text, unitdetl("GrantWish"));
        hide_control(go_button);
        show_control(grant_button);
        return;
    }
    set_control_text(room_type_text, room_type_name(o->layout).c_str());
    set_shown(go_button, o->layout && layout_list.get(o->layout));
    hide_control(grant_button);
}

void UnitDetailNeedRecord::process()
{
    const Opinion* o = owner ? owner->need_at(index + 1) : nullptr;
    if (!o)
        return;
    // A click on the room button ends the pass, so a row never moves the view and opens the
    // question together.
    if (clicked(go_button)) {
        if (const int32_t room = owner->target_room(*o))
            world_view.focus_room(room);
        return;
    }
    // The type is tested as well as the click, so the grant button counts only on a row that holds
    // a wish.
    if (o->type != UnitDetail::wish_type || !clicked(grant_button))
        return;
    const Customer* c = owner->customer();
    if (!c)
        return;
    // For a wish, the opinion's code is the row number in the opinion table, and text2 supplies
    // the sentence quoted in the question. A code outside the table leaves that part empty.
    const SOpinionRecord* w = wish_row(o->code);
    const std::string sentence = w ? bounded(w->text2, sizeof w->text2) : std::string();
    // Nothing is granted here. The row only puts the question in the window's own popup;
    // process_need_page polls it and acts on a yes.
    owner->popup.mode = PopupDialog::mode_question;
    if (owner->popup.create(owner->dialog)) {
        owner->popup.set_text(format_text(
            unitdetl("GrantWishQ"), bounded(c->name, sizeof c->name).c_str(), sentence.c_str()));
        owner->popup.show();
    }
}

bool UnitDetailFavouriteActivityRecord::create(uint32_t parent)
{
    if (!create_row_dialog("UnitDetailFavouriteActivityRecord", parent))
        return false;
    ListRecord::create(parent);
    activity_text = find_in(dialog, "UnitDetailFavouriteActivityRecordTextActivity");
    return true;
}

void UnitDetailFavouriteActivityRecord::release()
{
    activity_text = 0;
    ListRecord::release();
}

void UnitDetailFavouriteActivityRecord::tick(void* context)
{
    UnitDetail* w = window_of(context);
    const Customer* c = w ? w->customer() : nullptr;
    // The count is capped at the array size before indexing, so a larger hobby_count can't read
    // past hobbies.
    if (!c || index >= std::min(c->hobby_count, Customer::max_hobbies))
        return;
    const HobbyRow* h = row_of(hobby_res, c->hobbies[index]);
    set_control_text(activity_text, h ? bounded(h->text, sizeof h->text).c_str() : "");
}

// ---- the lists and page buttons

void UnitDetail::collect_complaints()
{
    // The vector holds copies of the opinions, rebuilt from nothing on each call. Pointers handed
    // out by complaint_at are valid only until the next call.
    complaints.clear();
    const UnitGuest* g = guest_unit();
    const int32_t count = g && g->opinions ? g->opinions->count() : 0;
    for (int32_t n = 1; n <= count; ++n)
        if (const Opinion* o = g->linked_record(n))
            if (o->category == 'C' && !o->resolved())
                complaints.push_back(*o);
}

void UnitDetail::collect_needs()
{
    needs.clear();
    const UnitGuest* g = guest_unit();
    const int32_t count = g && g->opinions ? g->opinions->count() : 0;
    // The guest's own open wish leads.
    for (int32_t n = 1; n <= count; ++n)
        if (const Opinion* o = g->linked_record(n))
            if (o->type == wish_type && o->category == 'N' && !o->resolved() &&
                o->value == shown_unit)
                needs.push_back(*o);
    // Wishes are left out here altogether, so one whose value is another unit appears in neither
    // pass. Records in the order need A, own wish, another unit's wish, need B give the list own
    // wish, A, B.
    for (int32_t n = 1; n <= count; ++n)
        if (const Opinion* o = g->linked_record(n))
            if (o->type != wish_type && o->category == 'N' && !o->resolved())
                needs.push_back(*o);
}

// n counts from 1, and anything outside the list gives nullptr, which the rows take as nothing to
// show.
const Opinion* UnitDetail::complaint_at(int32_t n) const
{
    return n >= 1 && n <= static_cast<int32_t>(complaints.size())
               ? &complaints[static_cast<size_t>(n - 1)]
               : nullptr;
}

const Opinion* UnitDetail::need_at(int32_t n) const
{
    return n >= 1 && n <= static_cast<int32_t>(needs.size()) ? &needs[static_cast<size_t>(n - 1)]
                                                             : nullptr;
}

void UnitDetail::refresh_list_rows()
{
    const UnitGuest* g = guest_unit();
    if (!g)
        return;
    // Both lists are collected whichever page is open, and before the switch, because the row
    // counts and the row ticks below read them.
    collect_complaints();
    collect_needs();
    switch (page) {
    case page_activity_log: {
        const ActivityRecord* a = g->activity_record.get();
        const int32_t logged = a ? logged_entries(*a) : 0;
        // One row more than the history holds, for the "Now" row at index 0. A guest without a
        // record still gets that row.
        activity_log_list.set_row_count(logged + 1);
        activity_log_list.tick(this);
        break;
    }
    case page_complaints:
        complaint_list.set_row_count(static_cast<int32_t>(complaints.size()));
        complaint_list.tick(this);
        break;
    case page_needs:
        need_list.set_row_count(static_cast<int32_t>(needs.size()));
        need_list.tick(this);
        break;
    case page_favourites: {
        const Customer* c = g->get_customer();
        // The same limit as in the row's own tick. A negative count or no customer gives an empty
        // list.
        favourite_list.set_row_count(c ? std::clamp(c->hobby_count, 0, Customer::max_hobbies) : 0);
        favourite_list.tick(this);
        break;
    }
    default:
        break;
    }
}

namespace {

// Exactly one of the four looks: none, 1..3, 4..6, 7 and more.
void show_by_count(const uint32_t (&buttons)[4], int32_t count)
{
    // A count of 3 gives look 1, 4 gives look 2 and 7 gives look 3; a negative count is treated as
    // 0.
    const int look = count <= 0 ? 0 : count <= 3 ? 1 : count <= 6 ? 2 : 3;
    for (int i = 0; i < 4; ++i)
        set_shown(buttons[i], i == look);
}

} // namespace

void UnitDetail::show_complaint_button(int32_t count)
{
    show_by_count(frame.complaint_buttons, count);
}

void UnitDetail::show_need_button(int32_t count)
{
    show_by_count(frame.need_buttons, count);
}

bool UnitDetail::complaint_button_clicked() const
{
    // The four controls are looks of one button, so a click on whichever is showing counts.
    for (uint32_t b : frame.complaint_buttons)
        if (clicked(b))
            return true;
    return false;
}

bool UnitDetail::need_button_clicked() const
{
    for (uint32_t b : frame.need_buttons)
        if (clicked(b))
            return true;
    return false;
}

int32_t UnitDetail::target_room(const Opinion& o) const
{
    const Layout* l = o.layout ? layout_list.get(o.layout) : nullptr;
    if (!l)
        return 0;
    int32_t room = 0;
    // An opinion about guest rooms leads to the room this guest has. For other kinds the first
    // room of the layout stands for the type.
    if (l->kind == guest_room_kind) {
        const UnitGuest* g = guest_unit();
        room = g ? g->block.room : 0;
    } else if (const Room* r = l->get_room(1)) {
        room = r->number;
    }
    // The number is checked against the room list before it is returned. Callers take 0 as no
    // target and leave the view where it is.
    return room_list.get(room) ? room : 0;
}

bool UnitDetail::stepped(uint32_t control)
{
    // True for a click, and again on each call while the button is held long enough, so holding it
    // repeats the step.
    if (clicked(control))
        return true;
    DialogObject* o = object_of(control);
    return o && o->is_active() && o->left_held_long();
}

// ---- page 1

void UnitDetail::refresh_guest_info()
{
    show_control(frame.guest_bg);
    show_control(frame.guest_group);
    // Everything is blanked first, because the early return and the branches below may skip a
    // field, which would otherwise keep the previous guest's text.
    for (uint32_t t : {guest.name, guest.gender_age, guest.party, guest.satisfaction, guest.money,
                       guest.stay_room, guest.stay_date})
        set_control_text(t, "");
    UnitGuest* g = guest_unit();
    Customer* c = customer();
    Customer* lead = party_leader(c);
    if (!g || !c || !lead)
        return;
    set_control_text(guest.name, bounded(c->name, sizeof c->name).c_str());
    set_control_text(guest.gender_age, format_text(unitdetl("GenderAge"), c->sex == 'M' ? 1 : 2,
                                                   static_cast<int32_t>(c->age)));
    // Shows the party without one of its members: a person_count of 4 is printed as 3.
    set_control_text(guest.party, format_text(unitdetl("PartyNo"), lead->person_count() - 1));
    // A value that is not finite has no meaningful rounding, so it is shown as 0.
    const float sat = std::isfinite(g->block.satisfaction) ? g->block.satisfaction : 0.0f;
    set_control_text(guest.satisfaction,
                     format_text(unitdetl("Satisfaction"), static_cast<int32_t>(std::lround(sat))));
    set_control_text(guest.money, format_text(unitdetl("MoneySpend"), g->money));
    const Room* room = room_list.get(g->block.room);
    const Layout* layout = room ? room->layout_of() : nullptr;
    if (room) {
        const std::string name = layout ? layout->name_text() : std::string();
        set_control_text(guest.stay_room, format_text("%1s #%2d", name.c_str(), room->sort_key()));
        const char *m1 = "", *m2 = "";
        int32_t d1 = 0, d2 = 0;
        // The stay belongs to the party, so it is read from the leader. First day 100 with 3
        // nights runs to day 103; if either day is outside the calendar the field stays blank.
        if (month_and_day(lead->first_day, m1, d1) &&
            month_and_day(lead->first_day + lead->nights, m2, d2))
            set_control_text(guest.stay_date, format_text(unitdetl("StayDate"), m1, d1, m2, d2));
    } else if (lead->visiting) {
        set_control_text(guest.stay_room, unitdetl("VisitingOnly"));
    }
    set_shown(frame.go_room, room != nullptr);
    if (g->can_offer_room_change()) {
        show_control(guest.upgrade_button);
    } else {
        hide_control(guest.upgrade_button);
        // Once no change can be offered the panel is closed too, or it would stay open with no
        // button to toggle it.
        upgrade_open = 0;
    }
    set_shown(frame.upgrade_group, upgrade_open != 0);
    if (!upgrade_open)
        return;
    room_upgrade_box.update();
    // Has to run before the three lines below, which show and compare the limits it has just set.
    refresh_upgrade_offer();
    set_control_text(guest.upgrade_money, format_int_text(offer, 2));
    set_enabled(guest.upgrade_add, offer < highest_offer);
    set_enabled(guest.upgrade_minus, offer > 0);
}

int32_t UnitDetail::upgrade_layout_at(int32_t n) const
{
    // Translates a row of the upgrade box into a layout number; 0 means there is no such row.
    return n >= 1 && n <= static_cast<int32_t>(upgrade_layouts.size())
               ? upgrade_layouts[static_cast<size_t>(n - 1)]
               : 0;
}

void UnitDetail::fill_upgrade_layouts()
{
    upgrade_layouts.clear();
    room_upgrade_box.item_count = 0;
    const UnitGuest* g = guest_unit();
    const Firm* f = g ? firm_list.get(g->firm) : nullptr;
    // Layouts are listed from the last to the first. The vector and the box are filled in the same
    // step, so row n of the box is entry n - 1 of upgrade_layouts; an addition to just one of them
    // would offer the wrong layout.
    for (int32_t n = f ? f->layout_count() : 0; n >= 1; --n) {
        const Layout* l = f->get_layout(n);
        if (!l || l->kind != guest_room_kind || l->room_count() == 0 ||
            g->check_move_layout(l->number) != 1)
            continue;
        upgrade_layouts.push_back(l->number);
        room_upgrade_box.add_item(l->name_text().c_str());
    }
    room_upgrade_box.tick(this);
    const int32_t count = static_cast<int32_t>(upgrade_layouts.size());
    // An earlier choice survives a refill if it still lies within the list. An empty list also
    // ends at 1, for which upgrade_layout_at gives 0.
    if (room_upgrade_box.selection < 1 || room_upgrade_box.selection > count)
        room_upgrade_box.selection = 1;
}

void UnitDetail::refresh_upgrade_offer()
{
    if (room_upgrade_box.selection == 0)
        return;
    const UnitGuest* g = guest_unit();
    const Room* room = g ? room_list.get(g->block.room) : nullptr;
    const Layout* now = room ? room->layout_of() : nullptr;
    const Layout* to = layout_list.get(upgrade_layout_at(room_upgrade_box.selection));
    if (!room || !to)
        return;
    highest_offer = 0;
    if (g->check_move_layout(to->number) == 1)
        highest_offer = std::max(0, to->price - (now ? now->price : 0));
    offer = std::clamp(offer, 0, highest_offer);
}

void UnitDetail::process_guest_info()
{
    UnitGuest* g = guest_unit();
    if (!g)
        return;
    popup.poll_result();
    if (clicked(guest.upgrade_button)) {
        upgrade_open = upgrade_open ? 0 : 1;
        // Refilled on each toggle, so the box reflects the layouts the guest can move to at that
        // moment.
        fill_upgrade_layouts();
    }
    room_upgrade_box.process_choice();
    // Clamping after the step makes the last one land exactly on the limit when less than a full
    // offer_step is left.
    if (stepped(guest.upgrade_add))
        offer = std::clamp(offer + offer_step, 0, highest_offer);
    if (stepped(guest.upgrade_minus))
        offer = std::clamp(offer - offer_step, 0, highest_offer);
    if (!clicked(guest.upgrade_offer) || room_upgrade_box.selection == 0)
        return;
    const Layout* l = layout_list.get(upgrade_layout_at(room_upgrade_box.selection));
    int32_t taken = 0;
    if (l && g->check_move_layout(l->number) != 0)
        for (int32_t n = l->room_count(); n >= 1 && taken == 0; --n)
            if (const Room* r = l->get_room(n))
                if (g->accepts_room_change(r->number, static_cast<float>(offer)))
                    taken = r->number;
    Customer* c = customer();
    Customer* lead = party_leader(c);
    if (!c || !lead)
        return;
    popup.mode = PopupDialog::mode_notice;
    if (taken) {
        g->move_to_room(taken, static_cast<float>(offer));
        const int32_t companions = lead->person_count() - 1;
        if (popup.create(dialog)) {
            // l can't be null here, as taken is set only inside the branch that tested it. The
            // text depends on whether others move along: a party of 1 has 0 companions and gets
            // AcceptUpgrade1.
            popup.set_text(
                format_text(unitdetl(companions > 0 ? "AcceptUpgrade2" : "AcceptUpgrade1"),
                            male(*c), l->name_text().c_str(), companions));
            popup.show();
        }
        upgrade_open = 0;
    } else if (popup.create(dialog)) {
        // The panel stays open after a refusal, so the player can change the offer or the layout
        // and try again.
        popup.set_text(unitdetl("DeclineUpgrade"));
        popup.show();
    }
}

void UnitDetail::go_to_room()
{
    const UnitGuest* g = guest_unit();
    if (!g || !room_list.get(g->block.room))
        return;
    world_view.focus_room(g->block.room);
    world_view.set_follow_unit(0);
}

// ---- pages 2 to 5

void UnitDetail::refresh_other_page(uint32_t group)
{
    show_control(frame.other_bg);
    show_control(group);
}

// ---- page 4 input

void UnitDetail::process_need_page()
{
    // The rows run first because a click there opens the question. The poll that follows picks up
    // the answer, in whichever pass it is given.
    need_list.process();
    const int answer = popup.poll_result();
    souvenir_popup.poll_result();
    UnitGuest* g = guest_unit();
    Customer* c = customer();
    if (answer != PopupDialog::result_yes || !g || !c)
        return;
    // Read before grant_wish, so the choice of text further down rests on the wish that was
    // granted even if the call changes the field.
    const int32_t wish = g->block.wish;
    // Satisfaction is brought up to date on both sides of the grant, so that the difference comes
    // from the grant and not from an update that was still due.
    g->update_satisfaction();
    const long before =
        std::lround(std::isfinite(g->block.satisfaction) ? g->block.satisfaction : 0.0f);
    const int32_t result = g->grant_wish();
    g->update_satisfaction();
    const long after =
        std::lround(std::isfinite(g->block.satisfaction) ? g->block.satisfaction : 0.0f);
    const std::string name = bounded(c->name, sizeof c->name);
    // Result 2 means a souvenir came with the grant, 1 means granted without one; any other result
    // ends without a popup.
    if (result == 2) {
        souvenir_popup.set_dialog_name("PopupTextureDialog");
        souvenir_popup.mode = PopupDialog::mode_notice;
        if (souvenir_popup.create(dialog)) {
            souvenir_popup.set_text(
                format_text(unitdetl("AGrantSouveuir1"), name.c_str(), male(*c)));
            souvenir_popup.set_text2(unitdetl("AGrantSouveuir2"));
            const uint8_t kind = c->customer_class == 1 ? 1 : 2;
            // A souvenir number outside the table only leaves the picture unset; the popup is
            // shown all the same.
            if (const SouvenirRow* s =
                    row_of(souvenir_res, souvenir_res.random_for_town(c->town, kind)))
                souvenir_popup.set_texture(bounded(s->text, sizeof s->text).c_str());
            souvenir_popup.show();
        }
        sound_fx.play("SOUVENIR");
        return;
    }
    if (result != 1)
        return;
    const SOpinionRecord* w = wish_row(wish);
    const bool special = w && w->price_mode == 2 && w->figure == 0;
    // Whole points are compared, as the player sees them. A move from 70.1 to 70.4 counts as no
    // rise, while 70.4 to 70.6 goes from 70 to 71 and does.
    const bool rose = after > before;
    const char* key = special ? (rose ? "AGrantNoSouveuir2" : "AGrantNoSouveuirNoSatInc2")
                              : (rose ? "AGrantNoSouveuir" : "AGrantNoSouveuirNoSatInc");
    popup.mode = PopupDialog::mode_notice;
    if (popup.create(dialog)) {
        popup.set_text(format_text(unitdetl(key), name.c_str(), male(*c)));
        popup.show();
    }
}

// ---- page 6

int32_t UnitDetail::recommendation_at(int32_t n) const
{
    // n counts from 1 as the box selection does; 0 is not an activity code and stands for no
    // choice.
    if (n < 1 || n > static_cast<int32_t>(recommendations.size()))
        return 0;
    return recommendations[static_cast<size_t>(n - 1)];
}

bool UnitDetail::recommendation_available(int32_t n) const
{
    const Unit* u = unit();
    const Firm* hotel = u ? guest_hotel(*u) : nullptr;
    const Customer* c = customer();
    // Availability depends on the hotel and on the customer's sex, so the same row can be open to
    // one guest and closed to another.
    return hotel && c && hotel->activity_available(recommendation_at(n), c->sex);
}

void UnitDetail::fill_recommendations()
{
    recommendations.clear();
    recommendation_box.item_count = 0;
    const Unit* u = unit();
    if (u && firm_list.get(u->firm))
        for (int32_t code = 1; code <= last_activity_code; ++code) {
            const ActivityRow* r = row_of(activity_res, code);
            // Skipped rows make box rows and codes drift apart: if code 2 is not listed, row 2 may
            // hold code 3. That is why codes are kept in recommendations and read through
            // recommendation_at.
            if (!r || !r->listed)
                continue;
            recommendations.push_back(code);
            recommendation_box.add_item(bounded(r->favourite, sizeof r->favourite).c_str());
        }
    recommendation_box.tick(this);
    recommendation_box.selection = 1;
    // Set along with the selection so the two agree. With an empty list it becomes 0.
    chosen_activity = recommendation_at(1);
}

void UnitDetail::refresh_recommendation_page()
{
    show_control(frame.other_bg);
    show_control(frame.recommendation_group);
    set_shown(frame.card_group, buy_mode == 0);
    set_shown(frame.buy_card_group, buy_mode != 0);
    set_control_text(frame.card_count_text,
                     format_text(unitdetl("CheatCardCount"), game.souvenirs));
    recommendation_box.update();
    const UnitGuest* g = guest_unit();
    const ActivityRecord* a = g ? g->activity_record.get() : nullptr;
    // A pending_code of 0 means no activity is set for the guest.
    const int32_t set = a ? a->pending_code : 0;
    if (!unit()) {
        set_control_text(guest.next_activity, "");
    } else if (set) {
        const ActivityRow* r =
            set >= 1 && set <= last_activity_code ? row_of(activity_res, set) : nullptr;
        set_control_text(guest.next_activity,
                         r ? bounded(r->favourite, sizeof r->favourite).c_str() : "");
    } else {
        set_control_text(guest.next_activity, unitdetl("None"));
    }
    set_control_text(guest.card_cost, format_text(unitdetl("CostValue"), card_price));
    // With an activity already set, choosing stays possible even without cards, because replacing
    // it takes no further card.
    set_shown(guest.choose, a && (set != 0 || game.souvenirs != 0));
    set_shown(guest.clear, set != 0);
    set_control_text(guest.buy_num, format_int_text(cards_to_buy, 1));
}

bool UnitDetail::process_recommendation_buttons()
{
    UnitGuest* g = guest_unit();
    ActivityRecord* a = g ? g->activity_record.get() : nullptr;
    // The buttons form one chain, so at most one is handled per call. The result tells the caller
    // whether any was.
    if (clicked(guest.buy)) {
        buy_mode = 1;
    } else if (clicked(guest.choose)) {
        const Firm* hotel = g ? guest_hotel(*g) : nullptr;
        const Customer* c = customer();
        if (a && hotel && c && hotel->activity_available(chosen_activity, c->sex)) {
            // One card pays for one pending activity. It is taken only when none was set, so a
            // change from one activity to another is free, and clearing gives the card back.
            if (a->pending_code == 0)
                game.take_souvenir();
            a->pending_code = chosen_activity;
        }
    } else if (clicked(guest.clear)) {
        if (a) {
            if (a->pending_code != 0)
                game.return_souvenir();
            a->pending_code = 0;
        }
    } else if (stepped(guest.buy_num_add)) {
        const Group* p = group_list.get(group_list.player_group_number);
        const double cash = p && std::isfinite(p->cash) ? p->cash : 0.0;
        // The quotient is clamped as a double, since converting one too large for int32_t would be
        // undefined. With cash of 950 and a price of 100, 9.5 becomes a limit of 9; negative cash
        // gives 0.
        const int32_t limit = static_cast<int32_t>(std::clamp(cash / card_price, 0.0, 1.0e6));
        // At a limit of 9, 8 goes to 9 and 9 stays. If the cash has shrunk in the meantime, the
        // number drops to the new limit.
        cards_to_buy = cards_to_buy + 1 < limit ? cards_to_buy + 1 : limit;
    } else if (stepped(guest.buy_num_minus)) {
        cards_to_buy = std::max(0, cards_to_buy - 1);
    } else if (clicked(guest.buy_confirm)) {
        // The purchase is checked again on confirming, as the cash may have changed since the
        // number was set. The number is reset and the buy panel closed whether or not cards were
        // bought.
        if (game.can_buy_souvenirs(cards_to_buy))
            game.buy_souvenirs(cards_to_buy);
        cards_to_buy = 0;
        buy_mode = 0;
    } else if (clicked(guest.buy_cancel)) {
        cards_to_buy = 0;
        buy_mode = 0;
    } else {
        return false;
    }
    return true;
}
