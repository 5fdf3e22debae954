// The unit detail window's staff page: the member's job, age, experience,
// salary and stars, the box of the firm's job kinds, the walk through the
// firm's staff in job-kind order, and the button that replaces or fires
// the member where its work place can spare it.
#include "detail/i_unitdetail.h"

#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/Staff.h"
#include "ilib/Date.h"
#include "ilib/FormatText.h"
#include "items/ItemArray.h"
#include "items/ItemGridBase.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Compared with layout_kind(): 2 leads to the RoomKind2 checks and 4 to the RoomKind4 checks. In a
// room of another kind the work or desk item alone decides.
constexpr int32_t restaurant_kind = 2;
constexpr int32_t bar_kind = 4;

// The classes whose button may show, and those that never have one.
bool replaceable_class(int32_t c)
{
    // Classes 5 and 13 to 15 are left out on purpose of the button: update_replace_button() hides
    // it for them whatever can_replace_staff() answers.
    switch (c) {
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 16:
    case 17:
    case 19:
    case 20:
    case 22:
        return true;
    default:
        return false;
    }
}

// The classes that work at their first work place inside a room.
bool first_item_class(int32_t c)
{
    // Class 11 also uses its work item but isn't listed, because it is handled by itself and only
    // outside a room.
    switch (c) {
    case 2:
    case 6:
    case 7:
    case 9:
    case 16:
    case 17:
    case 19:
    case 20:
    case 22:
        return true;
    default:
        return false;
    }
}

bool second_item_class(int32_t c)
{
    // Classes 5, 13, 14 and 15 are judged by their desk item. Class 8 uses it too, but only inside
    // a room, so callers test it separately.
    return c == 5 || (c >= 13 && c <= 15);
}

Item* first_item(const Unit& u)
{
    return item_array.get(u.work_item());
}

// The desk a unit keeps besides its work item.
Item* second_item(const Unit& u)
{
    return item_array.get(u.desk_item);
}

Room* room_of(const Unit& u)
{
    // Room number 0 means the unit stands in no room; callers take null as that case and use the
    // rules for units outside.
    const int32_t r = u.room_at_position();
    return r ? room_list.get(r) : nullptr;
}

int32_t layout_kind(const Room* r)
{
    // Kind 0 covers both no room and a room without a layout. It equals neither of the two
    // constants above, so such a room gets no room-specific check.
    const Layout* l = r ? r->layout_of() : nullptr;
    return l ? l->kind : 0;
}

} // namespace

bool UnitDetail::may_leave(const Item* item, int32_t unit_number, bool flag)
{
    // The cast gives null for a null item and for an item that isn't an ItemGridBase, so a unit
    // without a usable work place can't be spared.
    const auto* grid = dynamic_cast<const ItemGridBase*>(item);
    return grid && grid->staff_may_leave(unit_number, flag);
}

// Rebuilds the walk list for one firm and puts the position on the given member. With staff 7 and
// 9 in kind 2 and staff 4 in kind 5, the entries are 7, 9, 4 and the kinds 2, 5; asking for staff
// 4 gives position 3 and row 2. A number that isn't found leaves position 1.
void UnitDetail::show_staff(int32_t firm_number, int32_t staff_number)
{
    staff_position = 1;
    staff_entries.clear();
    staff_type_kinds.clear();
    const Firm* f = firm_list.get(firm_number);
    if (f && f->staff_roster) {
        for (int32_t k = 1; k <= staff_kinds; ++k) {
            const StaffJob* job = f->staff_roster->get_kind(k);
            if (!job)
                continue;
            for (int32_t j = 1; j <= job->count(); ++j) {
                const int32_t s = job->number_at(j);
                // Entries are appended kind by kind, so members of one kind stand together, and
                // staff_type_kinds gets a kind only once and only if it has a member.
                staff_entries.push_back({s, k});
                if (std::find(staff_type_kinds.begin(), staff_type_kinds.end(), k) ==
                    staff_type_kinds.end())
                    staff_type_kinds.push_back(k);
                if (s == staff_number)
                    staff_position = static_cast<int32_t>(staff_entries.size());
            }
        }
    }
    staff_type_box.item_count = 0;
    for (int32_t k : staff_type_kinds)
        staff_type_box.add_item(format_text(section_text("UNITDETL", "StaffType"), k));
    staff_type_box.tick(this);
    sync_staff_type_box();
    // With no entries, position 1 points at nothing, so this return must come before the lookup
    // below. The window is hidden only if its staff group is the part on show.
    if (staff_entries.empty()) {
        shown_unit = 0;
        const DialogObject* g = object_of(frame.staff_group);
        if (g && g->is_shown())
            hide();
        return;
    }
    const Staff* s = staff_list.get(staff_entries[static_cast<size_t>(staff_position - 1)].staff);
    shown_unit = s ? s->unit : 0;
}

int32_t UnitDetail::current_staff_number() const
{
    // The position counts from 1 and the vector from 0. A position outside the list, as with an
    // empty one, gives 0 for no member.
    if (staff_position < 1 || staff_position > static_cast<int32_t>(staff_entries.size()))
        return 0;
    return staff_entries[static_cast<size_t>(staff_position - 1)].staff;
}

void UnitDetail::sync_staff_type_box()
{
    // Row 0 means nothing selected. Rows count from 1 in the order of staff_type_kinds, which is
    // also the order in which show_staff() added the box items.
    int32_t row = 0;
    if (staff_position >= 1 && staff_position <= static_cast<int32_t>(staff_entries.size())) {
        const int32_t kind = staff_entries[static_cast<size_t>(staff_position - 1)].kind;
        const auto at = std::find(staff_type_kinds.begin(), staff_type_kinds.end(), kind);
        if (at != staff_type_kinds.end())
            row = static_cast<int32_t>(at - staff_type_kinds.begin()) + 1;
    }
    staff_type_box.selection = row;
}

// Goes to the first member of the chosen kind that still has a staff record. With kinds 2, 2, 5 in
// the entries, row 2 means kind 5 and sets position 3. If no member qualifies, position and shown
// unit stay as they are.
void UnitDetail::staff_type_picked()
{
    const int32_t row = staff_type_box.selection;
    if (row < 1 || row > static_cast<int32_t>(staff_type_kinds.size()))
        return;
    const int32_t kind = staff_type_kinds[static_cast<size_t>(row - 1)];
    for (size_t i = 0; i < staff_entries.size(); ++i) {
        if (staff_entries[i].kind != kind)
            continue;
        const Staff* s = staff_list.get(staff_entries[i].staff);
        if (!s)
            continue;
        staff_position = static_cast<int32_t>(i) + 1;
        shown_unit = s->unit;
        world_view.focus_object(s->unit);
        // The camera turns to the member in either case, but follows it only if it was already
        // following some unit.
        if (world_view.follow_unit != 0)
            world_view.set_follow_unit(s->unit);
        return;
    }
}

void UnitDetail::refresh_staff_info()
{
    show_control(frame.staff_bg);
    show_control(frame.staff_group);
    hide_control(frame.go_room);
    const Unit* u = unit();
    const Staff* s = u ? u->get_staff_record() : nullptr;
    if (!s)
        return;
    const UnitRow* row = u->type_row();
    // The name is measured with strnlen because it may fill its whole array without a terminator;
    // the temporary string supplies one and lives until the call returns.
    set_control_text(staff.name,
                     row ? std::string(row->name, strnlen(row->name, sizeof row->name)).c_str()
                         : "");
    set_control_text(staff.age, format_int_text(s->age_years(), 1));
    set_control_text(staff.experience,
                     format_text(section_text("UNITDETL", "Days"), date.today() - s->hire_day));
    set_control_text(staff.salary, format_int_text(s->salary, 2));
    show_service_stars(s->skill);
    const Firm* f = firm_list.get(u->firm);
    if (f && FirmType::is_duzav_kind(f->firm_row)) {
        show_control(staff.view);
        show_control(staff.view_text);
    } else {
        hide_control(staff.view);
        hide_control(staff.view_text);
    }
    staff_type_box.update();
}

void UnitDetail::show_service_stars(float skill)
{
    // Skill is divided by 20 to give a rating in stars. Skill 50 gives 2.5: stars 0 and 1 are
    // full, star 2 is half since 2.5 reaches 2 + 0.5, and the last two are blank. Skill 49 gives
    // 2.45, which leaves star 2 blank.
    const float rating = skill / 20.0f;
    for (int32_t i = 0; i < 5; ++i) {
        const float n = static_cast<float>(i);
        const int32_t look = rating >= n + 1.0f ? 2 : rating >= n + 0.5f ? 1 : 0;
        const uint32_t pictures[3] = {staff.blank[i], staff.half[i], staff.full[i]};
        for (int32_t k = 0; k < 3; ++k) {
            DialogObject* p = object_of(pictures[k]);
            if (!p)
                continue;
            // Each star has three stacked pictures, of which one may be active. Show and hide are
            // called only on a change, so a repeated refresh touches nothing.
            if (k == look && !p->is_active())
                p->show();
            else if (k != look && p->is_active())
                p->hide();
        }
    }
}

void UnitDetail::update_replace_button()
{
    const Unit* u = unit();
    const int32_t c = u ? u->class_id() : 0;
    if (!u || !replaceable_class(c) || !can_replace_staff()) {
        hide_control(frame.replace);
        return;
    }
    show_control(frame.replace);
    const bool in_room = u->room_at_position() != 0;
    // These are the cases where replace_staff() dismisses the member without calling add_staff():
    // classes 3 and 4 in a room, and class 2 outside one. The other classes that get this far are
    // given a successor, so they get the replace text.
    const bool fire = (in_room && (c == 3 || c == 4)) || (!in_room && c == 2);
    if (DialogObject* b = object_of(frame.replace)) {
        b->set_text_res("HELP", fire ? "SFDTFIRE" : "SFDTREPL");
        b->set_text_res2("HELP", fire ? "SFDTFIRED" : "SFDTREPLD");
    }
}

bool UnitDetail::can_replace_staff() const
{
    Unit* u = unit();
    if (!u)
        return false;
    const int32_t c = u->class_id();
    const int32_t n = u->unit_number;
    Room* r = room_of(*u);
    if (!r) {
        // Outside a room, class 2 asks with the flag false and is dismissed without a successor;
        // class 11 asks with true and is replaced.
        if (c == 2)
            return may_leave(first_item(*u), n, false);
        if (second_item_class(c))
            return may_leave(second_item(*u), n, false);
        if (c == 11)
            return may_leave(first_item(*u), n, true);
        return false;
    }
    const int32_t kind = layout_kind(r);
    if (kind == restaurant_kind) {
        auto* k2 = dynamic_cast<RoomKind2*>(r);
        // A refusal here falls through to the item checks, but classes 3 and 4 are in neither item
        // group, so for them it ends in false.
        if (k2 && c == 3 && k2->can_remove_staff_member_a(n))
            return true;
        if (k2 && c == 4 && k2->can_remove_staff_member_b(n))
            return true;
    } else if (kind == bar_kind) {
        auto* k4 = dynamic_cast<RoomKind4*>(r);
        if (k4 && c == 4 && k4->can_remove_staff_member(n))
            return true;
    }
    if (first_item_class(c))
        return may_leave(first_item(*u), n, true);
    if (c == 8)
        return may_leave(second_item(*u), n, true);
    if (second_item_class(c))
        return may_leave(second_item(*u), n, false);
    return false;
}

void UnitDetail::replace_staff()
{
    Unit* u = unit();
    if (!u)
        return;
    // Class and number are copied before anything is dismissed, so nothing reads the unit once its
    // work place has let it go.
    const int32_t c = u->class_id();
    const int32_t n = u->unit_number;
    Item* carried_on = nullptr; // the work place whose new member the window goes on with
    const auto dismiss = [n](Item* it) {
        if (auto* grid = dynamic_cast<ItemGridBase*>(it))
            grid->dismiss_staff_unit(n);
    };
    const auto replace = [&](Item* it) {
        // The old member leaves before add_staff() is called. Only this path sets carried_on;
        // plain dismissals leave it null, which closes the window below.
        dismiss(it);
        if (it)
            it->add_staff();
        carried_on = it;
    };
    Room* r = room_of(*u);
    if (!r) {
        if (c == 2 && may_leave(first_item(*u), n, false))
            dismiss(first_item(*u));
        else if (second_item_class(c) && may_leave(second_item(*u), n, false))
            dismiss(second_item(*u));
        else if (c == 11 && may_leave(first_item(*u), n, true))
            replace(first_item(*u));
    } else {
        const int32_t kind = layout_kind(r);
        auto* k2 = kind == restaurant_kind ? dynamic_cast<RoomKind2*>(r) : nullptr;
        auto* k4 = kind == bar_kind ? dynamic_cast<RoomKind4*>(r) : nullptr;
        // At most one branch runs, and each asks its permission again just before acting, so a
        // call without a visible button changes nothing that isn't allowed.
        if (k2 && c == 3 && k2->can_remove_staff_member_a(n))
            k2->remove_staff_member_a(n);
        else if (k2 && c == 4 && k2->can_remove_staff_member_b(n))
            k2->remove_staff_member_b(n);
        else if (k4 && c == 4 && k4->can_remove_staff_member(n))
            k4->remove_staff_member(n);
        else if (first_item_class(c) && may_leave(first_item(*u), n, true))
            replace(first_item(*u));
        else if ((c == 8 || second_item_class(c)) && may_leave(second_item(*u), n, true))
            replace(second_item(*u));
    }
    const auto* grid = dynamic_cast<const ItemGridBase*>(carried_on);
    // The window goes on only if the work place has staff and its first entry is an existing unit;
    // after a plain dismissal or a failed hiring it hides.
    if (!grid || grid->staff_count <= 0 || !unit_array.get(grid->staff[0].unit)) {
        hide();
        return;
    }
    shown_unit = grid->staff[0].unit;
    // The roster has changed, so the list is built again around the member now shown; the old
    // entries would still hold the dismissed one.
    if (const Staff* s = unit_array.get(shown_unit)->get_staff_record())
        show_staff(s->firm, s->number);
    show();
}
