// The room detail window's common panel: the layout and room names, the
// stepping through the firm's layouts of a kind, the rooms of a guest-room
// layout and the areas of any other room, and the room-type combo box that
// jumps to a room of another type.
#include "detail/i_roomdetail.h"

#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Draws the common panel and moves the window between layouts, rooms, areas and room types. The
// next_ methods only work out a target number, which refresh_info uses to decide whether the
// arrows are worth showing and process_navigation uses to move. Each move to another room sets the
// room first, then clears the area, then focuses. The combo box rows are numbered by position
// among the types that pass the firm's filter, so filling, looking up a row and finding the
// position must all walk the codes in the same way.
constexpr int32_t plain_room_types = 14;

bool lists(const int8_t* values, uint8_t count, int32_t value)
{
    // The loop stops at the fixed list size as well as at the count, so a count larger than the
    // list cannot read past its end.
    for (uint8_t i = 0; i < count && i < RoomRow::list_size; ++i)
        if (values[i] == value)
            return true;
    return false;
}

bool lists(const uint8_t* values, uint8_t count, int32_t value)
{
    for (uint8_t i = 0; i < count && i < RoomRow::list_size; ++i)
        if (values[i] == value)
            return true;
    return false;
}

// Layout kinds whose rooms are named by their layout alone.
bool named_by_layout(int32_t kind)
{
    return kind == 7 || kind == 8 || (kind >= 10 && kind <= 14);
}

} // namespace

void RoomDetail::refresh_info()
{
    const Layout* l = shown_layout();
    const Room* r = shown_room();
    if (!l || !r)
        return;
    show_panel(panel_common);
    const RoomDetailPanel& p = panels[panel_common];
    for (uint32_t t : p.texts)
        set_control_text(t, "");
    const std::string name = l->name_text();
    set_control_text(p.texts[0], name.c_str());

    const uint32_t room_name = p.texts[1];
    if (named_by_layout(l->kind)) {
        hide_control(room_name);
        hide_control(p.buttons[5]);
    } else {
        const DialogObject* o = object_of(room_name);
        // The control is shown only if it is not active yet, so repeated refreshes do not show it
        // again.
        if (o && !o->is_active())
            show_control(room_name);
        show_control(p.buttons[5]);
        // A selected area gives its own title in place of the room's.
        const RoomArea* a = selected_area();
        const RoomRow* row = room_row(a ? a->kind : l->kind);
        if (row)
            set_control_text(room_name, row->title, sizeof row->title);
    }

    // The direction does not matter here, as the call just tells whether the firm has another
    // usable layout of this kind.
    const int32_t other_layout = next_layout(+1);
    if (other_layout != 0 && other_layout != l->number)
        show_control(p.groups[0]);
    else
        hide_control(p.groups[0]);

    bool rooms = false;
    if (l->kind == Layout::guest_room) {
        // In a layout with a single room next_room returns that same room, so the result is
        // compared with the shown one and not just with zero.
        const int32_t other = next_room(+1);
        rooms = other != 0 && room != 0 && other != room;
    } else {
        rooms = r->area_count() > 0;
    }
    if (rooms)
        show_control(p.groups[1]);
    else
        hide_control(p.groups[1]);
}

void RoomDetail::process_navigation()
{
    const RoomDetailPanel& p = panels[panel_common];
    int32_t direction = 0;
    if (clicked(p.buttons[0]))
        direction = -1;
    else if (clicked(p.buttons[1]))
        direction = 1;
    if (direction != 0)
        if (const int32_t n = next_layout(direction))
            if (const Layout* l = layout_list.get(n))
                if (const Room* first = l->get_room(1)) {
                    set_room(first->number);
                    // The area belonged to the room just left, so it is cleared before the focus
                    // moves.
                    set_area(0);
                    focus_room();
                }

    // The room is read after the layout step, since that step may have changed it.
    const Room* r = shown_room();
    if (!r)
        return;
    direction = 0;
    if (clicked(p.buttons[2]))
        direction = -1;
    else if (clicked(p.buttons[3]))
        direction = 1;
    if (direction == 0)
        return;
    if (r->type_code == Layout::guest_room) {
        if (const int32_t next = next_room(direction)) {
            set_room(next);
            set_area(0);
            focus_room();
        }
    } else {
        // Zero stands for the room as a whole, so stepping past the last area goes back to the
        // room.
        const int32_t a = next_area(direction);
        set_area(a);
        if (a != 0)
            focus_area();
        else
            focus_room();
    }
}

int32_t RoomDetail::next_layout(int32_t direction) const
{
    const Layout* l = shown_layout();
    const Firm* f = l ? firm_list.get(l->firm) : nullptr;
    if (!l || !f)
        return 0;
    const int32_t count = f->layout_count();
    int32_t p = 0;
    // Finds the 1-based place of the shown layout in the firm's list, from which the search below
    // starts.
    for (int32_t i = count; i >= 1; --i)
        if (f->layout_number(i) == l->number) {
            p = i;
            break;
        }
    if (p == 0)
        return 0;
    // Walks the list as a ring and gives up on returning to the start. The direction must be 1 or
    // -1: with four layouts, steps of 2 from place 2 visit 4, 1, 3, 1 and so on, and never meet 2
    // again.
    int32_t n = p;
    for (;;) {
        n += direction;
        if (n > count)
            n = 1;
        if (n < 1)
            n = count;
        if (n == p)
            return 0;
        const Layout* other = f->get_layout(n);
        // Layouts without rooms are passed over, as there would be no first room to show.
        if (other && other->room_count() > 0 && other->kind == l->kind)
            return other->number;
    }
}

// Steps by sort key and not by place in the layout. One pass collects the nearest key on either
// side and the two extremes, which serve for wrapping around.
int32_t RoomDetail::next_room(int32_t direction) const
{
    const Room* shown = shown_room();
    const Layout* l = shown_layout();
    if (!shown || !l)
        return 0;
    // Sentinels beyond every key, so that floors from level 100 on step too.
    constexpr int64_t low = std::numeric_limits<int64_t>::min();
    constexpr int64_t high = std::numeric_limits<int64_t>::max();
    const int64_t c = shown->sort_key();
    int64_t max_all = low, max_below = low, min_all = high, min_above = high;
    const int32_t count = l->room_count();
    for (int32_t i = 1; i <= count; ++i) {
        const Room* r = l->get_room(i);
        if (!r || r->number == shown->number)
            continue;
        const int64_t k = r->sort_key();
        max_all = std::max(max_all, k);
        min_all = std::min(min_all, k);
        if (k < c)
            max_below = std::max(max_below, k);
        if (k > c)
            min_above = std::min(min_above, k);
    }
    // With keys 101, 102 and 105, a step up from 101 goes to 102, and from 105, with none above,
    // to the smallest, 101. If there is no other room the key stays that of the shown one.
    int64_t target = c;
    if (direction > 0)
        target = min_above != high ? min_above : min_all != high ? min_all : c;
    else if (direction < 0)
        target = max_below != low ? max_below : max_all != low ? max_all : c;
    // Turns the key back into a room number; if several rooms share the key, the last in the list
    // is taken.
    for (int32_t i = count; i >= 1; --i) {
        const Room* r = l->get_room(i);
        if (r && r->sort_key() == target)
            return r->number;
    }
    return 0;
}

int32_t RoomDetail::next_area(int32_t direction) const
{
    const Room* r = shown_room();
    if (!r)
        return 0;
    const int32_t count = r->area_count();
    int32_t n = 0;
    // An area that is not in the room's list leaves the position at 0, as if the whole room were
    // shown.
    if (area != 0)
        for (int32_t i = count; i >= 1; --i)
            if (r->area_number(i) == area) {
                n = i;
                break;
            }
    // Position 0 is the whole room and 1 to count are its areas. With three areas, up from 3 gives
    // 4 and wraps to 0, and down from 0 gives -1 and wraps to 3.
    int32_t t = n + direction;
    if (t < 0)
        t = count;
    if (t > count)
        t = 0;
    return t == 0 ? 0 : r->area_number(t);
}

bool RoomDetail::room_type_passes(int32_t code) const
{
    const RoomRow* row = room_row(code);
    const Firm* f = room_firm();
    if (!row || !f)
        return false;
    const int32_t c = f->main_room_type();
    const int32_t v = f->type_id();
    if (c != 0 && !lists(row->parents, row->parent_count, c))
        return false;
    if (v != 0 && !lists(row->firm_types, row->firm_type_count, v))
        return false;
    // A firm without a main room type gets only the rows that name no parents; a main type of 0
    // skips the parent test above, so it is settled here.
    return !(c == 0 && row->parent_count != 0);
}

void RoomDetail::fill_room_type_combo()
{
    room_type_combo.item_count = 0;
    if (room_firm()) {
        for (int32_t k = 1; k <= room_res.count; ++k)
            if (room_type_passes(k))
                room_type_combo.add_item(room_res.row(k)->name);
    } else {
        for (int32_t k = 1; k <= plain_room_types; ++k) {
            const RoomRow* row = room_row(k);
            // A missing row still adds an empty entry, because in this list the row number is the
            // type code itself.
            room_type_combo.add_item(row ? row->name : "");
        }
    }
    room_type_combo.tick(this);
}

int32_t RoomDetail::room_type_of_row(int32_t n) const
{
    if (n < 1)
        return 0;
    if (!room_firm())
        return n <= plain_room_types ? n : 0;
    int32_t seen = 0;
    // The counter grows only for types that pass. If codes 2, 5 and 7 pass, row 2 is code 5 and
    // row 4 gives 0.
    for (int32_t k = 1; k <= room_res.count; ++k)
        if (room_type_passes(k) && ++seen == n)
            return k;
    return 0;
}

int32_t RoomDetail::room_type_row_position() const
{
    const Room* r = shown_room();
    const int32_t type = r ? r->type_code : 0;
    if (!room_firm())
        return type >= 1 && type <= plain_room_types ? type : plain_room_types + 1;
    int32_t position = 0;
    for (int32_t k = 1; k <= room_res.count; ++k)
        if (room_type_passes(k)) {
            ++position;
            if (k == type)
                return position;
        }
    // A type that is not listed gets the place after the last row: 4 when three types pass.
    return position + 1;
}

void RoomDetail::choose_room_type(int32_t n)
{
    const Layout* l = shown_layout();
    const Firm* f = l ? firm_list.get(l->firm) : nullptr;
    const int32_t type = room_type_of_row(n);
    if (!f || type == 0)
        return;
    // If the firm has no layout of the type, or that layout has no first room, the window stays
    // where it is.
    const Layout* target = layout_list.get(f->find_layout(type, nullptr, 1));
    const Room* first = target ? target->get_room(1) : nullptr;
    if (!first)
        return;
    set_room(first->number);
    set_area(0);
    focus_room();
}

bool RoomDetail::lacks_layout_kind(int32_t room_type) const
{
    const Layout* l = shown_layout();
    if (!l)
        return false;
    const Firm* f = firm_list.get(l->firm);
    // A layout without a firm counts as lacking every kind, whereas no layout at all, above,
    // disables nothing.
    return !f || f->find_layout(room_type, nullptr, 1) == 0;
}

void RoomDetail::room_type_row_clicked(int32_t row)
{
    room_type_combo.select(row);
}

bool RoomDetail::room_type_row_disabled(int32_t row)
{
    return lacks_layout_kind(room_type_of_row(row));
}
