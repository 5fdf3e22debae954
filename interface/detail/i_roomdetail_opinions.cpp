// The complaint and need lists of the room detail window: every frame the
// guests' open opinions about the shown room, room area or floor, their
// count as one of four levels, and the lists of their texts.
#include "detail/i_roomdetail.h"

#include "en2d/DialogObject.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"

#include <cstdint>

namespace {

constexpr int32_t complaint = 'C';
constexpr int32_t need = 'N';
constexpr int32_t default_threshold = 3;

struct Subject
{
    int32_t layout = 0, area = 0, firm = 0;
};

// Fills the list with the open opinions of the category about the
// subject; the count of all that match (the list keeps what fits).
int32_t fill_list(ComboBoxLong& list, const Subject& s, int32_t category, bool needs, void* context)
{
    list.item_count = 0;
    int32_t count = 0;
    const int32_t n = OpinionList::count();
    for (int32_t i = 1; i <= n; ++i) {
        const Opinion* o = OpinionList::get(i);
        if (!o || o->category != category || o->layout != s.layout || o->area != s.area ||
            o->firm != s.firm || o->resolved())
            continue;
        if (needs && (o->type == 17 || o->type == 18))
            continue;
        if (list.item_count < combo_box_slots)
            list.add_item(o->format_text());
        ++count;
    }
    list.tick(context);
    return count;
}

void show_level(const uint32_t (&buttons)[4], int32_t level)
{
    for (int32_t i = 0; i < 4; ++i) {
        DialogObject* o = Menu::object_of(buttons[i]);
        if (!o)
            continue;
        if (i == level) {
            if (!o->is_active())
                o->show();
        } else if (o->is_active()) {
            o->hide();
        }
    }
}

} // namespace

int32_t RoomDetail::opinion_level(int32_t count, int32_t threshold)
{
    if (count <= 0)
        return 0;
    const int64_t t = threshold;
    if (count <= t)
        return 1;
    if (count <= 2 * t)
        return 2;
    return 3;
}

void RoomDetail::fill_opinions()
{
    Subject s;
    const Room* r = shown_room();
    if (r) {
        s.layout = r->layout;
        const Floor* f = floor_list.get(r->floor);
        s.firm = f ? f->firm : 0;
    }
    if (const RoomArea* a = selected_area()) {
        s.area = a->layout_area;
        const Room* own = room_list.get(a->room);
        const Floor* f = own ? floor_list.get(own->floor) : nullptr;
        s.firm = f ? f->firm : 0;
    }
    if (!r)
        if (const Floor* f = shown_floor())
            s.firm = f->firm;
    // Each list takes its texts before the other refills the shared ring.
    complaint_count = fill_list(complaint_list, s, complaint, false, this);
    need_count = fill_list(need_list, s, need, true, this);
}

void RoomDetail::set_opinion_levels()
{
    int32_t kind = 0;
    if (const RoomArea* a = selected_area())
        kind = a->kind;
    else if (const Room* r = shown_room())
        kind = r->type_code;
    const RoomRow* row = kind != 0 ? room_row(kind) : nullptr;
    const int32_t complaint_threshold = row ? row->grade_a : default_threshold;
    const int32_t need_threshold = row ? row->grade_b : default_threshold;
    show_level(complaint_buttons, opinion_level(complaint_count, complaint_threshold));
    show_level(need_buttons, opinion_level(need_count, need_threshold));
}
