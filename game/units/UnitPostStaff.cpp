// The staff who work at a post item, classes 6 (at an item of type 82) and
// 20 (type 394): back to the post when idle, and action 1, which fetches
// what the post is asked for, stands by while it is busy and asks the
// post's room to serve. Also what all the staff kinds share.
#include "units/UnitStaff.h"

#include "floors/Floor.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "tables/InteractionScriptRes.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"

namespace unit_staff {

bool idle(const Unit& u)
{
    return u.action.kind == 0 && u.is_busy_state();
}

// A unit without an order queue never counts as free, so process() leaves it where it stands.
bool idle_and_free(const Unit& u)
{
    return idle(u) && u.order_queue && !u.order_queue->busy();
}

// Returns 0 both when the item keeps no staff list and when this unit isn't on it; return_to_post
// reads 0 as "no place".
int32_t staff_place(const Unit& u, int32_t item)
{
    const auto* staffed = dynamic_cast<const ItemGridBase*>(item_array.get(item));
    if (!staffed)
        return 0;
    // The second bound keeps the scan inside the staff array even if staff_count exceeds
    // max_staff.
    for (int32_t i = 0; i < staffed->staff_count && i < ItemGridBase::max_staff; ++i)
        if (staffed->staff[i].unit == u.unit_number)
            return staffed->staff[i].place;
    return 0;
}

int32_t walk(Unit& u, float x, float y, float z, int32_t p4, int32_t p5, int32_t p6)
{
    if (!u.order_queue)
        return 0;
    // The casts cut fractions toward zero, so 12.9 is ordered as 12.
    return u.order_queue->add(&u, ORDER_WALK, 1, 0, static_cast<int32_t>(x),
                              static_cast<int32_t>(y), static_cast<int32_t>(z), p4, p5, p6);
}

void return_to_post(Unit& u, int32_t item)
{
    const Item* it = item_array.get(item);
    const Floor* f = it ? it->floor_of() : nullptr;
    const int32_t n = staff_place(u, item);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The test of f also covers a missing item, because f is null whenever it is null.
    if (!f || !n || !it->interact_rect(n, it->floor, x1, y1, x2, y2))
        return;
    // Without this test, a unit already on its cell would be given a new walk order at each idle
    // process() call.
    if (x1 == u.cell_x && y1 == u.cell_y)
        return;
    float wx = 0.0f, wy = 0.0f;
    f->grid_to_world(static_cast<float>(x1), static_cast<float>(y1), wx, wy);
    walk(u, wx, wy, u.position.z, 1, it->interact_direction(n), 1);
}

int32_t target_item_of(const Unit& u, bool leader)
{
    // With leader set, a guest that has a leader yields the leader's target; everyone else falls
    // through to their own.
    if (const auto* g = dynamic_cast<const UnitGuest*>(&u); leader && g)
        if (const Unit* l = g->leader())
            return l->target_item;
    return u.target_item;
}

void add_seat(Unit& u, InteractionRef& record, int32_t target, bool leader)
{
    if (u.action.kind == 0)
        return;
    const Unit* t = unit_array.get(target);
    const Item* it = t ? item_array.get(target_item_of(*t, leader)) : nullptr;
    if (!it)
        return;
    const int32_t seat = it->unit_interaction_slot(t->unit_number);
    // Only the low four bits are replaced: 0x35 with seat 2 becomes 0x32. A seat above 15 loses
    // its upper bits, so 18 is stored as 2.
    record.unit_states[0] = static_cast<uint8_t>((record.unit_states[0] & 0xF0) | (seat & 0xF));
}

void go_to_step(Unit& u, int32_t n)
{
    u.action.step = n;
    // The count of tries belongs to one step, so each step starts again from zero.
    u.action.tries = 0;
}

} // namespace unit_staff

namespace {

// Least gap between two service requests of one unit, in the units of total_game_time.
constexpr uint32_t request_interval = 5000;
constexpr int32_t activity_393 = 393;
constexpr int32_t class_114 = 114;

// The post's occupied flag and request value: the served flag and the
// served definition of the post's item class.
struct Post
{
    // All three pointers borrow from the item array's object. post_action and release_post look
    // them up anew on each call rather than keep them.
    Item* item = nullptr;
    uint8_t* occupied = nullptr;
    uint16_t* request = nullptr;
};

Post post_of(int32_t number, int32_t type)
{
    Post p;
    Item* it = item_array.get(number);
    // A wrong type gives the same empty Post as a missing item, so callers need to test only
    // p.item.
    if (!it || it->type_id() != type)
        return p;
    if (auto* c = dynamic_cast<ItemServingCounter*>(it)) {
        p = {it, &c->served_flag, &c->served_def};
    } else {
        // A post of another class keeps no request: it is never occupied.
        p.item = it;
    }
    return p;
}

bool occupied(const Post& p)
{
    return p.occupied && *p.occupied != 0;
}

// Action 1 of the post staff, by its step; kind 6 or 20.
void post_action(Unit& u, int32_t post_item, int32_t kind)
{
    const int32_t type = kind == 6 ? UnitClass6::post_type : UnitClass20::post_type;
    // The target packs two numbers: the guest's unit number in the upper 16 bits and the requested
    // value in the lower 16. 0x00070052 means guest 7 and value 82. The unsigned type makes the
    // shift fill with zeros even when the top bit is set.
    const uint32_t target = static_cast<uint32_t>(u.action.target);
    const int32_t guest = static_cast<int32_t>(target >> 16);
    const int32_t value = static_cast<int32_t>(target & 0xFFFF);
    switch (u.action.step) {
    case 1: {
        // Only kind 6 needs the guest this early, while kind 20 first checks for it in step 2.
        if (kind == 6 && !unit_array.get(guest)) {
            u.activity_finish(0);
            return;
        }
        Room* room = room_list.get(u.room_at_position());
        if (!room) {
            u.activity_finish(0);
            return;
        }
        int32_t item = 0;
        if (kind == 6) {
            const int32_t area = u.area_at_position(room->number);
            if (!area) {
                u.activity_finish(0);
                return;
            }
            item = room->find_item_for_activity(area, activity_393);
        } else {
            item = room->choose_item_of_class(class_114, 1);
        }
        // Finding no item is not a failure: the walk is skipped and the action still moves to step
        // 2. After a walk, may_step holds step 2 back while the order queue is busy.
        if (item)
            u.walk_to_item(item, 1, 0);
        u.activity_finish(1);
        return;
    }
    case 2: {
        const Post p = post_of(post_item, type);
        if (!unit_array.get(guest) || !item_array.get(post_item)) {
            u.activity_finish(0);
            return;
        }
        if (!p.item) {
            u.activity_finish(0);
            return;
        }
        // The flag is also how step 2 ends for kind 20: one run sets it below, and the next run
        // finds it set here and goes on to step 3.
        if (occupied(p)) {
            u.activity_finish(1);
            return;
        }
        if (p.request)
            *p.request = static_cast<uint16_t>(value);
        if (kind == 6) {
            u.walk_to_item(post_item, 1, 0);
        } else if (p.occupied) {
            *p.occupied = 1;
            p.item->itempick_set(1, value);
        }
        return;
    }
    case 3: {
        const Post p = post_of(post_item, type);
        if (!p.item) {
            u.activity_finish(0);
            return;
        }
        // Step 3 lasts as long as the post stays occupied. A post without the flag counts as free
        // and leaves at once.
        if (!occupied(p)) {
            u.activity_finish(1);
            return;
        }
        const uint32_t now = game_sys.total_game_time;
        // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 5000 it gives
        // 5256, so the request goes out.
        if (now - u.last_request_time < request_interval)
            return;
        u.last_request_time = now;
        Room* room = p.item->room_of();
        // A request needs the matching pair, RoomKind3 with kind 20 or RoomKind2 with kind 6.
        // Otherwise nothing is sent, and the next attempt comes after another interval.
        if (auto* k3 = dynamic_cast<RoomKind3*>(room); k3 && kind == 20)
            k3->request_service(guest, u.unit_number);
        else if (auto* k2 = dynamic_cast<RoomKind2*>(room); k2 && kind == 6)
            k2->request_task1_for_unit(guest, u.unit_number);
        return;
    }
    // Step 4, reached from step 3, ends the action here through post_finish.
    default:
        u.activity_finish(1);
        return;
    }
}

// Returns 0 for actions other than kind 1, leaving them unhandled. Only step 1 ends the action on
// result 0; steps 2 and 3 advance whatever the result, so a failure there runs on towards step 4,
// where finish_action is called.
int post_finish(Unit& u, int32_t result)
{
    if (u.action.kind != 1)
        return 0;
    switch (u.action.step) {
    case 1:
        if (!result)
            return u.finish_action(static_cast<int8_t>(result));
        unit_staff::go_to_step(u, 2);
        return 1;
    case 2:
    case 3:
        unit_staff::go_to_step(u, u.action.step + 1);
        return 1;
    default:
        return u.finish_action(static_cast<int8_t>(result));
    }
}

// Steps run only for action kind 1 and with an idle order queue, so a step can't run again while
// its walk is still under way.
bool may_step(const Unit& u)
{
    return (u.action.kind != 0 || u.suspended_count > 0) && u.order_queue &&
           !u.order_queue->busy() && u.action.kind == 1;
}

// Undoes what step 2 wrote to the post: the flag and the request go back to 0, and empty_slot also
// sets pickable slot 1 to 0. An item that is gone or of another type is left alone.
void release_post(int32_t post_item, int32_t type, bool empty_slot)
{
    const Post p = post_of(post_item, type);
    if (!p.item)
        return;
    if (p.occupied)
        *p.occupied = 0;
    if (p.request)
        *p.request = 0;
    if (empty_slot)
        p.item->itempick_set(1, 0);
}

} // namespace

// ---- the kinds

template <class B, int32_t Kind, int32_t P> int UnitPostStaff<B, Kind, P>::process()
{
    // The post number is checked on every call, since the item may no longer exist.
    if (unit_staff::idle_and_free(*this) && item_array.get(this->block.post_item))
        unit_staff::return_to_post(*this, this->block.post_item);
    return 0;
}

template <class B, int32_t Kind, int32_t P>
int UnitPostStaff<B, Kind, P>::finish_action(int8_t result)
{
    // The chef's post lends its pickable slot for the request.
    release_post(this->block.post_item, P, Kind == 6);
    // There is no test of the action's kind, so the post is released whenever this override runs,
    // before the base class finishes the action.
    return Unit::finish_action(result);
}

template <class B, int32_t Kind, int32_t P> void UnitPostStaff<B, Kind, P>::activity_step()
{
    if (may_step(*this))
        post_action(*this, this->block.post_item, Kind);
}

template <class B, int32_t Kind, int32_t P>
int UnitPostStaff<B, Kind, P>::activity_finish(int32_t result)
{
    return post_finish(*this, result);
}

// The member templates are defined in this source file, so these instantiations provide them to
// other files. The last argument must equal the class's post_type: finish_action looks the post up
// by the former, post_action by the latter.
template class UnitPostStaff<UnitClass6Block, 6, 82>;
template class UnitPostStaff<UnitClass20Block, 20, 394>;
