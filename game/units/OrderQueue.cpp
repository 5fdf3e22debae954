// The order queue: adding with merge and refusal, the pop into the current
// order, the tick's driver with its pre-emption, hand checks, approach and
// run step, and the end of an order with each type's end routine.
#include "units/OrderQueue.h"

#include "en/GameSys.h"
#include "units/Unit.h"

#include <cstring>

void Order::init(uint32_t order_type, int8_t prio, uint8_t spare_byte, int32_t p1, int32_t p2,
                 int32_t p3, int32_t p4, int32_t p5, int32_t p6)
{
    std::memset(this, 0, sizeof *this);
    type = order_type;
    priority = prio;
    spare = spare_byte;
    p[0] = p1;
    p[1] = p2;
    p[2] = p3;
    p[3] = p4;
    p[4] = p5;
    p[5] = p6;
}

int32_t Order::param_byte(int32_t n, int32_t k) const
{
    if (n < 1 || n > 3 || k < 1 || k > 4)
        return 0;
    const uint32_t v = static_cast<uint32_t>(p[n - 1]);
    return static_cast<int32_t>((v >> (8 * (4 - k))) & 0xFF);
}

void pack_code_words(const char* text, int32_t& a, int32_t& b, int32_t& c)
{
    uint32_t w[3] = {0, 0, 0};
    for (int i = 0; text && i < 12 && text[i]; ++i)
        w[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(text[i])) << (8 * (3 - i % 4));
    a = static_cast<int32_t>(w[0]);
    b = static_cast<int32_t>(w[1]);
    c = static_cast<int32_t>(w[2]);
}

OrderQueue::OrderQueue() = default;

OrderQueue::~OrderQueue()
{
    destroy();
}

void OrderQueue::destroy()
{
    orders.clear(1);
}

bool OrderQueue::order_matches(const Order& a, const Order& b)
{
    return a.type == b.type && std::memcmp(a.p, b.p, sizeof a.p) == 0;
}

int32_t OrderQueue::compare_priority(const Order& a, const Order& b)
{
    if (a.priority == b.priority)
        return 0;
    return a.priority < b.priority ? 1 : -1;
}

int32_t OrderQueue::add(Unit*, uint32_t type, int8_t priority, uint8_t spare, int32_t p1,
                        int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6, int32_t)
{
    Order o;
    o.init(type, priority, spare, p1, p2, p3, p4, p5, p6);
    if (order_matches(o, current))
        return 0;
    int32_t at = count() + 1;
    for (int32_t i = count(); i >= 1; --i) {
        Order* q = get(i);
        if (order_matches(*q, o))
            return 0;
        // The latest order of a type wins: the queued one takes its parameters.
        if (q->type == o.type) {
            std::memcpy(q->p, o.p, sizeof o.p);
            return 1;
        }
        if (compare_priority(*q, o) == 1)
            at = i;
    }
    return orders.insert_at(at, &o);
}

int32_t OrderQueue::pop_next()
{
    const Order* first = get(1);
    if (!first)
        return 0;
    current = *first;
    orders.remove(1);
    completed = 1;
    return 1;
}

int32_t OrderQueue::can_interrupt(const Unit&) const
{
    return current.type <= max_type ? 1 : 0;
}

bool OrderQueue::has_order_type(uint32_t type) const
{
    if (current.type == type)
        return true;
    for (int32_t i = 1; i <= count(); ++i)
        if (get(i)->type == type)
            return true;
    return false;
}

bool OrderQueue::is_hand1_item_type(uint32_t t)
{
    switch (t) {
    case 4:
    case 9:
    case 12:
    case 15:
    case 16:
    case 18:
    case 19:
    case 20:
    case 21:
        return true;
    default:
        return false;
    }
}

bool OrderQueue::needs_held_item() const
{
    switch (current.type) {
    case 6:
    case 8:
    case 21:
    case 24:
    case 25:
    case 27:
        return true;
    default:
        return false;
    }
}

void OrderQueue::run(Unit& unit)
{
    if (current.type == ORDER_NONE) {
        if (!pop_next())
            return;
    } else if (count() > 0 && get(1)->priority >= current.priority && can_interrupt(unit)) {
        end_current(unit);
        pop_next();
    }
    const auto gate = [&](int32_t r) {
        if (r == -1)
            end_current(unit);
        return r == 1;
    };
    if (!gate(check_hand1(unit)) || !gate(check_hand2(unit)) || !gate(check_script_hand(unit)) ||
        !gate(approach_step(unit)))
        return;
    if (!hands_settled(unit))
        return;
    if (is_hand1_item_order() || is_lead_order() || is_approach_order()) {
        if (!gate(take_item_hand1(unit)))
            return;
    }
    if (is_pick_up_order() && !gate(take_item_hand2(unit)))
        return;
    if (is_script_lead_order() && !gate(start_script(unit)))
        return;
    run_step(unit);
}

void OrderQueue::run_step(Unit& unit)
{
    switch (current.type) {
    case 1:
        return step_walk(unit);
    case 2:
    case 3:
        return step_wait(unit);
    case 4:
    case 9:
    case 5:
    case 6:
    case 19:
    case 20:
    case 21:
        return step_use_item(unit);
    case 7:
    case 8:
        return step_follow(unit);
    case 10:
        return step_wait_for_lift(unit);
    case 11:
        return step_call_item_user(unit);
    case 12:
        return step_pass_door(unit);
    case 13:
        return step_join_queue(unit);
    case 14:
        return step_pick_up(unit);
    case 15:
        return step_enter_stair(unit);
    case 16:
        return step_leave_stair(unit);
    case 17:
        return step_change_clothes(unit);
    case 18:
        return step_use_pool_item(unit);
    case 22:
    case 24:
        return step_play_script(unit);
    case 23:
    case 25:
        return step_script_follow(unit);
    case 26:
    case 27:
        return step_use_item_approach(unit);
    default:
        return;
    }
}

void OrderQueue::clear_unit_targets(Unit& unit)
{
    if (unit.door_state != 0) {
        unit.door_state = 0;
        unit.use_target = 0;
        unit.door_side = 0;
    }
    unit.set_next_door_item(0);
    unit.set_used_item(0);
}

void OrderQueue::end_current(Unit& unit)
{
    clear_unit_targets(unit);
    // A reservation goes with its order, also one whose item has vanished.
    if (unit.reserved_item != 0)
        unit.release_reserved_item();
    const uint32_t type = current.type;
    // Without an order there is no end routine: a path the unit walks on
    // its own stays.
    if (type == ORDER_NONE)
        return;
    if (type == ORDER_USE_POOL_ITEM && unit.pool_value[0] != 0)
        unit.force_end_pool_interaction();
    if (type != ORDER_PICK_UP)
        unit.start_idle(0, -1);
    unit.walking = 0;
    unit.route.reset();
    current.type = ORDER_NONE;
    if (type == ORDER_PASS_DOOR)
        UnitHand::drop(unit, 1);
    if (type == ORDER_JOIN_QUEUE) {
        // A wait that never began counts as none.
        const uint32_t waited =
            current.wait_start != 0 ? game_sys.total_game_time - current.wait_start : 0;
        if (unit.line_place != 1 && waited > line_late_ms)
            completed = 0;
        unit.leave_line();
    }
    current.type = ORDER_NONE;
}

namespace {

// The types whose fifth parameter is the started flag of their item, partner
// or script; the point orders keep a facing or a level there.
bool has_started_flag(uint32_t t)
{
    return (t >= ORDER_USE_ITEM && t <= ORDER_USE_ITEM_HERE) || t == ORDER_PASS_DOOR ||
           (t >= ORDER_PICK_UP && t <= ORDER_LEAVE_STAIR) ||
           (t >= ORDER_USE_POOL_ITEM && t <= ORDER_USE_ITEM_APPROACH_HELD);
}

} // namespace

void OrderQueue::start_current(Unit& unit)
{
    if (unit.reserved_item != 0)
        unit.release_reserved_item();
    if (current.type == ORDER_NONE)
        return;
    // From its first phase again: the walk there planned anew from where the
    // unit stands, its item or script taken again, a door passed again.
    clear_unit_targets(unit);
    unit.walking = 0;
    unit.route.reset();
    current.progress = 0;
    if (has_started_flag(current.type))
        current.p[4] = 0;
    current.wait_start = 0;
    current.area_reached = 0;
}

void OrderQueue::end_if_interruptible(Unit& unit)
{
    if (can_interrupt(unit))
        end_current(unit);
}
