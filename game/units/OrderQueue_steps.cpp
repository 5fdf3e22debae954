// The hand checks an order passes each tick before it approaches, the
// settle test, the taking of its item or script, and each type's run step.
#include "units/OrderQueue.h"

#include "floors/Floor.h"
#include "floors/Lift.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemDoors.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "en/GameSys.h"

#include <cstring>

namespace {

// Item directions are kept in degrees while a unit's direction is in radians: 90 * 0.017453292 is
// about 1.5708, a quarter turn.
constexpr float radians_per_degree = 0.017453292f;
// The value lies outside the states is_busy_state accepts (2..9, 11, 12). step_call_item_user
// relies on that: the called unit counts as finished only after it has left this state for one of
// those.
constexpr int32_t state_called = 17;
constexpr int32_t state_change_clothes = 16;
constexpr int32_t stair_fade_rate = 120;

bool runs(const Unit& u, int32_t n)
{
    return UnitHand::current_plays(u, u.activity_state, n);
}

bool continuous(const Unit& u, int32_t n)
{
    return UnitHand::continuous_plays(u, u.activity_state, n);
}

// The interaction ended or reached its looping stage.
bool done(const Unit& u, int32_t n)
{
    return !runs(u, n) || continuous(u, n);
}

// The finish request of a continuous stage, once the unit may leave.
void ask_to_finish(Unit& u, int32_t n)
{
    // A flag already set means the request was made, so calling this on each tick while waiting
    // asks only once. A unit that may not leave its spot yet is asked again by a later call.
    if (UnitHand::flags(u, n) == 0 && UnitHand::may_leave_spot(u, n))
        UnitHand::set_flags(u, 1, n);
}

// Enters the slot's first stage; false when the item's control forbids it.
bool start(Unit& u, int32_t n)
{
    if (!UnitHand::control_allows(u, n))
        return false;
    UnitHand::update(u, 1, n);
    return true;
}

// The spot's reservation: held already, taken now, or refused (-1).
int32_t reserve(Unit& u, int32_t item, int32_t spot)
{
    if (u.has_reserved_spot(item, spot))
        return 1;
    // The test comes before reserve_spot because that call first releases an earlier reservation;
    // a refusal here leaves the old one in place.
    if (!u.can_reserve(item, spot))
        return -1;
    u.reserve_spot(item, spot);
    return 1;
}

// The other unit of a two-unit order, by its number in the high half of a
// parameter.
int32_t high_half(int32_t v)
{
    // The shift is made unsigned so that a number with the top bit set stays positive: 0x80010002
    // gives 32769, where a signed shift would give -32767. For 0x00070003 the unit is 7, and the
    // low half, 3, is the spot.
    return static_cast<int32_t>(static_cast<uint32_t>(v) >> 16);
}

bool is_hand1_use_type(uint32_t t)
{
    return OrderQueue::is_hand1_item_type(t) || t == 5 || t == 6 || t == 26 || t == 27;
}

// The first unit using the item at an interaction of spot's kind that is
// linked to nobody; 0 when none.
int32_t unlinked_user_at(const Item& item, int32_t spot, int32_t self)
{
    const ItemDef* d = item.def();
    // Interaction numbers count from 1 but the definition's list counts from 0. A spot outside the
    // item's range, or an item without a definition, yields no user.
    const ItemInteract* wanted =
        d && spot >= 1 && spot <= item.interact_count() ? d->interact(spot - 1) : nullptr;
    if (!wanted)
        return 0;
    for (int32_t n = 1; n <= unit_array.count(); ++n) {
        const Unit* o = unit_array.get(n);
        if (!o || o->unit_number == self || o->linked_unit != 0)
            continue;
        for (int32_t h = 1; h <= 2; ++h)
            if (o->hands[h].item == item.number &&
                item.interaction_has_kind(o->hands[h].interaction, wanted->type))
                return o->unit_number;
    }
    return 0;
}

} // namespace

// Answers 1 when the order may go on, 0 to wait for a later tick and -1 when it is refused. With
// an old interaction looping in the slot, the first calls ask it to finish and return 0; once it
// has stopped, a later call reaches reserve and gets 1 or -1.
int32_t OrderQueue::check_hand1(Unit& u)
{
    int32_t p[6];
    std::memcpy(p, current.p, sizeof p);
    const int32_t spot = p[1] & 0xFFFF;
    if (!is_hand1_use_type(current.type)) {
        if (continuous(u, 1)) {
            ask_to_finish(u, 1);
            return 0;
        }
        return runs(u, 1) ? 0 : 1;
    }
    // p[4] is set once the item has been taken, so the slot now plays this order's own
    // interaction. It is waited for until it loops or ends, not asked to finish as a foreign one
    // would be.
    if (p[4] != 0)
        return runs(u, 1) && !continuous(u, 1) ? 0 : 1;
    if (UnitHand::holds_kind(u, p[0], spot, 1))
        return -1;
    if (continuous(u, 1)) {
        ask_to_finish(u, 1);
        return 0;
    }
    if (runs(u, 1))
        return 0;
    return reserve(u, p[0], spot);
}

// Three cases: a pick-up needs the hand empty and a reserved spot, an order that needs a held item
// is refused when the hand is empty, and the rest wait until the hand is free.
int32_t OrderQueue::check_hand2(Unit& u)
{
    int32_t p[6];
    std::memcpy(p, current.p, sizeof p);
    const int32_t spot = p[1] & 0xFFFF;
    if (current.type == ORDER_PICK_UP) {
        if (p[4] != 0)
            return runs(u, 2) && !continuous(u, 2) ? 0 : 1;
        if (UnitHand::holds_kind(u, p[0], spot, 2))
            return -1;
        if (u.hand2_busy()) {
            // Only a looping stage can be asked to finish; one still playing through is simply
            // waited for.
            if (continuous(u, 2))
                ask_to_finish(u, 2);
            return 0;
        }
        return reserve(u, p[0], spot);
    }
    if (needs_held_item())
        return u.hand2_busy() ? 1 : -1;
    if (u.hand2_busy()) {
        if (continuous(u, 2))
            ask_to_finish(u, 2);
        return 0;
    }
    return 1;
}

// A lead order brings its own script, so a script already in slot 0 refuses it until p[4] says
// that the script there is its own. Other orders ask a looping script to finish and wait until
// nothing plays.
int32_t OrderQueue::check_script_hand(Unit& u)
{
    if (is_script_lead_order()) {
        if (current.p[4] != 0)
            return runs(u, 0) && !continuous(u, 0) ? 0 : 1;
        if (UnitHand::is_busy(u, 0))
            return -1;
    }
    if (continuous(u, 0)) {
        ask_to_finish(u, 0);
        return 0;
    }
    return runs(u, 0) ? 0 : 1;
}

// Any one of three things is enough: a busy slot in its looping stage, an idle activity state
// (is_busy_state accepts the idle ones), or an animation with no time left.
int32_t OrderQueue::hands_settled(Unit& u)
{
    for (int32_t n = 0; n < UnitHand::count; ++n)
        if (UnitHand::is_busy(u, n) && continuous(u, n))
            return 1;
    if (Unit::is_busy_state(u.activity_state))
        return 1;
    return u.anim_time_left() <= 0 ? 1 : 0;
}

int32_t OrderQueue::take_item_hand1(Unit& u)
{
    int32_t p[6];
    std::memcpy(p, current.p, sizeof p);
    const int32_t spot = p[1] & 0xFFFF;
    // Makes the call repeatable: after the first success it answers 1 at once and the item is not
    // taken a second time.
    if (p[4] != 0 || UnitHand::holds(u, p[0], 1))
        return 1;
    if (!u.hand_process(p[0], spot, 1))
        return -1;
    if (is_lead_order()) {
        const int32_t partner = high_half(p[1]);
        // With a partner named, the leader takes the item only once the partner's current order is
        // the matching follow order and has begun. step_follow signals this by raising progress to
        // 1. Returning 0 is harmless, since nothing has been changed so far, while a missing
        // partner or one on another kind of order refuses.
        if (partner != 0) {
            const Unit* other = unit_array.get(partner);
            if (!other || !other->order_queue || !other->order_queue->is_follow_order())
                return -1;
            if (other->order_queue->current.progress < 1)
                return 0;
        }
        u.take_item_with(p[0], spot, partner, 1);
    } else {
        u.take_item(p[0], spot, 1);
    }
    UnitHand::set_value(u, p[5], 1);
    // The mark goes into current, not into the local copy p, because check_hand1 and later calls
    // read it from there.
    current.p[4] = 1;
    return 1;
}

int32_t OrderQueue::take_item_hand2(Unit& u)
{
    int32_t p[6];
    std::memcpy(p, current.p, sizeof p);
    const int32_t spot = p[1] & 0xFFFF;
    if (p[4] != 0 || UnitHand::holds_kind(u, p[0], spot, 2))
        return 1;
    if (!u.hand_process(p[0], spot, 2))
        return -1;
    u.take_item(p[0], spot, 2);
    UnitHand::set_value(u, p[5], 2);
    current.p[4] = 1;
    return 1;
}

// The script counterpart of take_item_hand1: p[3] is the partner's whole number, not a half of a
// parameter, and the start waits until step_script_follow has set the partner's progress to 1.
// Without a partner the script starts at once.
int32_t OrderQueue::start_script(Unit& u)
{
    int32_t p[6];
    std::memcpy(p, current.p, sizeof p);
    if (p[4] != 0 || UnitHand::is_busy(u, 0))
        return 1;
    if (p[3] != 0) {
        const Unit* other = unit_array.get(p[3]);
        if (!other || !other->order_queue || !other->order_queue->is_script_follow_order())
            return -1;
        if (other->order_queue->current.progress < 1)
            return 0;
    }
    UnitHand::always_true(p[2], 0);
    UnitHand::start_script(u, p[2], p[3], 0);
    UnitHand::set_value(u, p[5], 0);
    current.p[4] = 1;
    return 1;
}

int32_t OrderQueue::spot_on_floor_grid(Unit& u)
{
    const Item* it = item_array.get(current.p[0]);
    const int32_t spot = current.p[1] & 0xFFFF;
    const Floor* f = u.floor_of();
    if (!it || !f || spot < 1 || spot > it->interact_count())
        return 0;
    // Both start at -1, outside the grid, so a conversion that leaves them unset also reads as off
    // the floor. p[2] and p[3] are offsets from the item's position, not a point in the world.
    int32_t x = -1, y = -1;
    f->world_to_grid(it->position.x + current.p[2], it->position.y + current.p[3], x, y);
    return x >= 0 && x < f->width && y >= 0 && y < f->height ? 1 : 0;
}

// ---- run steps

void OrderQueue::use_item(Unit& u, bool check_spot)
{
    if (check_spot && !spot_on_floor_grid(u)) {
        end_current(u);
        return;
    }
    // While the item's control forbids the start, progress stays 0 and the start is tried again on
    // the next step. At 1 the order lasts until the stage loops or stops playing.
    if (current.progress == 0) {
        if (start(u, 1))
            current.progress = 1;
    } else if (current.progress == 1 && done(u, 1)) {
        end_if_interruptible(u);
    }
}

// A walk is all approach, so its first run step has nothing left to do but end it.
void OrderQueue::step_walk(Unit& u)
{
    end_current(u);
}

// Nothing here ends the order; a wait lasts until something outside this step ends it.
void OrderQueue::step_wait(Unit&) {}

void OrderQueue::step_use_item(Unit& u)
{
    use_item(u, true);
}

// The first step only reports that the follower is ready, which take_item_hand1 of the leader
// waits for. After that the order lasts as long as the leader's current order is a lead order, and
// a vanished leader releases the follower too.
void OrderQueue::step_follow(Unit& u)
{
    if (current.progress == 0) {
        current.progress = 1;
        return;
    }
    const Unit* leader = unit_array.get(high_half(current.p[1]));
    if (leader && leader->order_queue && leader->order_queue->is_lead_order())
        return;
    end_if_interruptible(u);
}

// Progress 0 places the stop request for level p[4], 1 covers the ride and the way out, and 2 ends
// the order. A lift or floor that is gone ends it early at either of the first two stages.
void OrderQueue::step_wait_for_lift(Unit& u)
{
    int32_t p[6];
    std::memcpy(p, current.p, sizeof p);
    Lift* lift = lift_list.get(p[3]);
    if (current.progress == 0) {
        if (!lift) {
            end_current(u);
            return;
        }
        lift->set_stop_request(p[4], 1);
        current.progress = 1;
        return;
    }
    if (current.progress == 1) {
        const Floor* f = u.floor_of();
        if (!f || !lift) {
            end_current(u);
            return;
        }
        if (f->level == p[4]) {
            // On the wanted level but still near the car, the unit gets an exit point only when
            // the doors are open; otherwise progress stays 1 and the next step tries again. Once
            // it is away from the car, progress 2 lets the following step end the order.
            if (lift->is_near_car(u.position.x, u.position.y, u.position.z)) {
                float x = 0.0f, y = 0.0f;
                if (lift->doors == Lift::doors_open && lift->random_exit_position(x, y)) {
                    // The approach walks the unit out to its new point.
                    current.p[0] = static_cast<int32_t>(x);
                    current.p[1] = static_cast<int32_t>(y);
                    current.p[2] = static_cast<int32_t>(f->position.z);
                }
            } else {
                current.progress = 2;
            }
        } else if (Unit::is_busy_state(u.activity_state)) {
            if (const Item* car = item_array.get(lift->car_item)) {
                u.set_direction(car->angle1);
                u.target_heading = car->angle1;
            }
        }
        return;
    }
    end_current(u);
}

// Turns to the item, calls one unlinked user of it and links the two units to each other. Progress
// goes from 0 to 1 and then straight to 3, which reaches the end_current at the bottom.
void OrderQueue::step_call_item_user(Unit& u)
{
    if (!spot_on_floor_grid(u)) {
        end_current(u);
        return;
    }
    const Item* it = item_array.get(current.p[0]);
    const int32_t spot = current.p[1] & 0xFFFF;
    if (current.progress == 0) {
        const float facing = static_cast<float>(it->interact_direction(spot)) * radians_per_degree;
        u.set_direction(facing);
        u.target_heading = facing;
        Unit* other = unit_array.get(unlinked_user_at(*it, spot, u.unit_number));
        if (!other) {
            end_current(u);
            return;
        }
        other->set_state(state_called, 0, -1);
        // Both links are set together and cleared together below. A link left behind would keep
        // unlinked_user_at from ever choosing that unit again.
        other->linked_unit = u.unit_number;
        u.linked_unit = other->unit_number;
        current.progress = 1;
        return;
    }
    if (current.progress == 1) {
        Unit* other = unit_array.get(u.linked_unit);
        if (!other) {
            u.linked_unit = 0;
            current.progress = 3;
        } else if (Unit::is_busy_state(other->activity_state)) {
            other->linked_unit = 0;
            u.linked_unit = 0;
            current.progress = 3;
        }
        return;
    }
    end_current(u);
}

void OrderQueue::step_pass_door(Unit& u)
{
    Item* it = item_array.get(current.p[0]);
    if (!it) {
        end_current(u);
        return;
    }
    if (current.progress == 0) {
        const auto* door = dynamic_cast<const ItemDoor*>(it);
        const bool free = !door || door->is_free();
        // The door's opening step: nobody in it and its cells clear.
        const bool opens =
            (!door || (door->is_free() && door->user_count() <= 1)) && it->cells_free();
        // p[5] picks the test: 0 asks only that the door is free, another value also asks for at
        // most one user and clear cells. An item that is not a door counts as free, yet with p[5]
        // set its blocked cells still stop the order.
        if (current.p[5] == 0 ? !free : !opens) {
            end_if_interruptible(u);
            return;
        }
        u.set_used_item(it->number);
        if (start(u, 1))
            current.progress = 1;
    } else if (current.progress == 1) {
        // The used item is held for one step after the stage has started, then cleared; only from
        // progress 2 on is the end of the stage looked for.
        u.set_used_item(0);
        current.progress = 2;
    } else if (done(u, 1)) {
        end_if_interruptible(u);
    }
}

// The order does not wait for the stage to finish: the step after a successful start ends it,
// while slot 2 keeps what was started.
void OrderQueue::step_pick_up(Unit& u)
{
    if (current.progress == 0) {
        if (start(u, 2))
            current.progress = 1;
        return;
    }
    end_if_interruptible(u);
}

void OrderQueue::step_enter_stair(Unit& u)
{
    if (!spot_on_floor_grid(u)) {
        end_current(u);
        return;
    }
    if (current.progress == 0 && start(u, 1)) {
        current.progress = 1;
        // step_leave_stair runs this same code, so the type test limits the fade to units
        // entering.
        if (current.type == ORDER_ENTER_STAIR && u.actor)
            u.fade_out(stair_fade_rate);
    }
    // Not an else, so the step that starts the stage can also end the order if nothing plays.
    // Unlike done(), this does not accept a looping stage as finished.
    if (current.progress == 1 && !runs(u, 1))
        end_current(u);
}

void OrderQueue::step_leave_stair(Unit& u)
{
    step_enter_stair(u);
}

void OrderQueue::step_change_clothes(Unit& u)
{
    // The new state and clothes are set in one step and the order ends in the next.
    if (current.progress == 0) {
        u.set_state(state_change_clothes, 0, -1);
        u.set_clothes(current.p[3], 1);
        current.progress = 1;
        return;
    }
    end_current(u);
}

void OrderQueue::step_use_pool_item(Unit& u)
{
    use_item(u, false);
}

void OrderQueue::step_play_script(Unit& u)
{
    if (current.progress == 0) {
        if (start(u, 0))
            current.progress = 1;
    } else if (done(u, 0)) {
        // A stage whose motion the unit refused (a seat or bed keeps it in
        // its own) never advances; left in the slot it would hold every
        // later step of the seat or bed for good.
        if (UnitHand::is_busy(u, 0) && !runs(u, 0))
            UnitHand::drop(u, 0);
        end_if_interruptible(u);
    }
}

// Mirrors step_follow for scripts: progress 1 lets start_script of the first unit go ahead, and
// the order then lasts while that unit's current order is a script lead order.
void OrderQueue::step_script_follow(Unit& u)
{
    if (current.progress == 0) {
        current.progress = 1;
        return;
    }
    const Unit* first = unit_array.get(current.p[3]);
    if (first && first->order_queue && first->order_queue->is_script_lead_order())
        return;
    end_if_interruptible(u);
}

void OrderQueue::step_use_item_approach(Unit& u)
{
    use_item(u, false);
}
