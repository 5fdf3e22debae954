// Activity 5: puts a clothes type on (the target): at the wardrobe of the
// guest's own room, else in a changing room or area of its sex, else where
// it stands; after anything but its usual clothes it may use a few items
// of the changing area.
#include "activities/ActivityFrame.h"
#include "activities/GuestActivityTable.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include "ilib/Misc.h"

namespace {

constexpr int32_t wardrobe_type = 155;
constexpr int32_t cubicle_type = 105;
constexpr int32_t door_class = 17;
constexpr int32_t max_tries = 10;

int32_t changing_kind(const UnitGuest& g)
{
    // The same number serves as room type, layout kind and area kind; any gender other than 'M'
    // gets 21.
    return g.gender() == 'M' ? 20 : 21;
}

bool wears_target(const UnitGuest& g)
{
    return g.clothes_row == g.action.target;
}

// The room area of the room holding the guest's cell.
RoomArea* area_here(const UnitGuest& g, const Room& r)
{
    // Searched from the highest number down, so where areas overlap the one with the higher number
    // counts as the guest's.
    for (int32_t n = r.area_count(); n >= 1; --n)
        if (RoomArea* a = r.get_area(n); a && a->holds(g.cell_x, g.cell_y))
            return a;
    return nullptr;
}

RoomArea* changing_area(const UnitGuest& g, const Room& r)
{
    for (int32_t n = 1; n <= r.area_count(); ++n)
        if (RoomArea* a = r.get_area(n); a && a->kind == changing_kind(g))
            return a;
    return nullptr;
}

void walk_to(UnitGuest& g, const D3DVECTOR& at)
{
    if (g.order_queue)
        g.order_queue->add(&g, ORDER_WALK, 1, 0, static_cast<int32_t>(at.x),
                           static_cast<int32_t>(at.y), static_cast<int32_t>(g.position.z), 0, 0, 0);
}

void find_place(UnitGuest& g)
{
    if (Room* r = room_list.get(g.room_at_position())) {
        if (changing_area(g, *r)) {
            activity_report(g, 1);
            return;
        }
        // The wish is recorded before the search, so the current room's layout gets it even when a
        // changing room is found elsewhere.
        g.opinion_wants_room_type(changing_kind(g), r->layout);
    }
    const Floor* here = g.floor_of();
    Room* found = here ? here->find_room_of_layout_kind(changing_kind(g)) : nullptr;
    if (const Firm* f = firm_list.get(g.firm); !found && f) {
        // The guest's own floor was searched first and is skipped here. Floors are counted from 1
        // and the search stops at the first number without a floor.
        for (int32_t n = 1; !found; ++n) {
            const Floor* other = f->get_floor(n);
            if (!other)
                break;
            if (other != here)
                found = other->find_room_of_layout_kind(changing_kind(g));
        }
    }
    if (found)
        start_sub_activity(g, ACT_GO_TO_ROOM, found->number, 0);
    else
        activity_report(g, 0);
}

// Keeps the guest's own binding in this room, else binds the chosen item.
int32_t bind(UnitGuest& g, const Room& r, int32_t chosen)
{
    const Item* b = item_array.get(g.bound_item);
    if (b && b->room == r.number)
        return b->number;
    g.set_bound_item(chosen);
    return chosen;
}

void take_cubicle(UnitGuest& g)
{
    UnitAction& a = g.action;
    // The calls that walk towards the area report nothing, so this count ends the step if the
    // guest never arrives. The finish routine leads to step 5 with either result, where the
    // clothes are changed on the spot if need be.
    if (++a.tries > max_tries) {
        activity_report(g, 1);
        return;
    }
    Room* r = room_list.get(g.room_at_position());
    if (!r) {
        activity_report(g, 0);
        return;
    }
    if (r->type_code == changing_kind(g)) {
        const Item* b = item_array.get(g.bound_item);
        // An item already bound in this room is kept, so the guest does not take a second one.
        const int32_t item = b && b->room == r->number ? b->number : r->choose_free_type105_item();
        g.set_bound_item(item);
        if (!item) {
            D3DVECTOR at{};
            if (const Floor* f = g.floor_of()) {
                // Without a free item the guest walks to a random cell of the room: x 10 and width
                // 4 give columns 10 to 13.
                f->grid_to_world(static_cast<float>(misc.random_range(r->x, r->x + r->width - 1)),
                                 static_cast<float>(misc.random_range(r->y, r->y + r->height - 1)),
                                 at.x, at.y);
                walk_to(g, at);
            }
            g.opinion_item_type(cubicle_type, 0, r->layout);
        } else {
            g.go_use_item(item, 1, 0);
        }
        activity_report(g, 1);
        return;
    }
    RoomArea* here = area_here(g, *r);
    if (!here || here->kind != changing_kind(g)) {
        RoomArea* c = changing_area(g, *r);
        // An area without a usable door item is not tried at all; the guest notes the lack and
        // changes elsewhere.
        if (!c || r->count_usable_items_of_class_in_area_no(c->number, door_class) == 0) {
            if (c)
                g.opinion_item_class(door_class, c->layout_area, r->layout);
            activity_report(g, 0);
            return;
        }
        // Nothing is reported after the walk is ordered, so a later call finds the guest inside
        // the area and goes on to the item below.
        D3DVECTOR at{};
        if (c->random_free_position(at))
            walk_to(g, at);
        return;
    }
    const int32_t item = bind(g, *r, here->choose_item());
    if (!item) {
        g.opinion_item_type(cubicle_type, here->layout_area, r->layout);
    } else {
        g.pending_clothes_row = a.target;
        g.go_use_item(item, 1, 0);
    }
    activity_report(g, 1);
}

void change_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    if (wears_target(g)) {
        activity_report(g, 1);
        return;
    }
    // The guest must first get free of the item it still holds; these calls do not count as tries,
    // and the binding is dropped only afterwards.
    if (g.hand2_busy()) {
        g.walk_to_held_item();
        return;
    }
    g.set_bound_item(0);
    // The script is played until the clothes match, at most ten times. After that the step reports
    // success anyway, so that a change that does not take effect cannot hold the guest here.
    if (a.tries < max_tries) {
        g.pending_clothes_row = a.target;
        g.play_script_by_name("ChangeClothes", 0);
        ++a.tries;
    } else {
        activity_report(g, 1);
    }
}

void extra_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    // Steps 6 and 7 are skipped about four times in five, step 8 every other time; each draws
    // anew, so a guest may do none or all three.
    const int32_t skip = a.step == 8 ? 50 : 80;
    if (g.clothes_row == g.outfit_kind() || misc.random(100) < skip) {
        activity_report(g, 1);
        return;
    }
    Room* r = room_list.get(g.room_at_position());
    RoomArea* area = r ? area_here(g, *r) : nullptr;
    if (!area || area->kind != changing_kind(g)) {
        activity_report(g, 0);
        return;
    }
    if (a.step == 6) {
        g.use_item_for_activity(area->number, 207, 0);
        return;
    }
    if (a.step == 7) {
        g.use_item_for_activity(area->number, 216, misc.random_range(2000, 4000));
        return;
    }
    // Looked up here rather than through use_item_for_activity, so that a missing item can be
    // noted as an opinion. The third argument is a multiple of 2500: a draw of 6 gives 15000.
    if (const int32_t item = r->find_item_for_activity(area->number, 148))
        g.go_use_item(item, 1, misc.random_range(5, 10) * 2500);
    else
        g.opinion_item_type(148, area->layout_area, r->layout);
    activity_report(g, 1);
}

} // namespace

void activity_change_clothes_process(UnitGuest& g)
{
    if (activity_unknown_step(g, 9))
        return;
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        // The result picks the way: 3 ends the activity because the clothes are already on, 1
        // leads to the wardrobe of the guest's own room and 2 to the search for a changing place.
        activity_report(g, wears_target(g) ? 3 : g.is_in_room(g.block.room) ? 1 : 2);
        return;
    case 2: {
        const Room* r = room_list.get(g.room_at_position());
        const int32_t item = r ? r->find_item_for_unit(wardrobe_type, 1) : 0;
        if (item) {
            g.pending_clothes_row = a.target;
            g.go_use_item(item, 1, 0);
        }
        // A missing wardrobe reports 0, but step 5 follows either way and changes the clothes
        // without one.
        activity_report(g, item ? 1 : 0);
        return;
    }
    case 3:
        find_place(g);
        return;
    case 4:
        take_cubicle(g);
        return;
    case 5:
        change_step(g);
        return;
    case 6:
    case 7:
    case 8:
        extra_step(g);
        return;
    default:
        activity_report(g, 1);
        return;
    }
}

int32_t activity_change_clothes_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    int32_t next = 0;
    switch (a.step) {
    case 1:
        if (result == 3)
            return g.finish_action(1);
        next = result == 1 ? 2 : result == 2 ? 3 : 5;
        break;
    case 2:
        next = 5;
        break;
    case 3:
        // Without a changing place the cubicle step is left out and the guest changes where it
        // stands.
        next = result == 0 ? 5 : 4;
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        // The result is ignored from step 4 to 8: a failed cubicle or extra item never stops the
        // activity, which ends with step 9.
        next = a.step + 1;
        break;
    default:
        return g.finish_action(static_cast<int8_t>(result));
    }
    a.step = next;
    // take_cubicle and change_step share this counter, so it must start at 0 for each of them to
    // have its own ten tries.
    a.tries = 0;
    return 1;
}
