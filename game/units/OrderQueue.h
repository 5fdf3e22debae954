// A unit's queue of low-level orders (walk to a point, use an item at one of
// its spots, ride a lift, take a place in a waiting line, play a script):
// the orders waiting to run, index 1 next, and the current one, which the
// unit's tick carries a little further each tick and ends when it is done,
// has failed or is pre-empted by a queued order. Each unit owns one from its
// init on; the queue is saved raw with the unit.
//
// Answers of the steps: 1 go on, 0 wait for a later tick, -1 end the order.
#pragma once

#include "d3d9/D3D9Types.h"
#include "ilib/Dynarr.h"

#include <cstddef>
#include <cstdint>

class File;
class Unit;

enum OrderType : uint32_t
{
    ORDER_NONE = 0,
    ORDER_WALK = 1,
    ORDER_WAIT_AT = 2,
    ORDER_WAIT_AT_PICKED = 3,
    ORDER_USE_ITEM = 4,
    ORDER_USE_ITEM_LEAD = 5,
    ORDER_USE_ITEM_LEAD_HELD = 6,
    ORDER_USE_ITEM_FOLLOW = 7,
    ORDER_USE_ITEM_FOLLOW_HELD = 8,
    ORDER_USE_ITEM_HERE = 9,
    ORDER_WAIT_FOR_LIFT = 10,
    ORDER_CALL_ITEM_USER = 11,
    ORDER_PASS_DOOR = 12,
    ORDER_JOIN_QUEUE = 13,
    ORDER_PICK_UP = 14,
    ORDER_ENTER_STAIR = 15,
    ORDER_LEAVE_STAIR = 16,
    ORDER_CHANGE_CLOTHES = 17,
    ORDER_USE_POOL_ITEM = 18,
    ORDER_USE_ITEM_KIND_A = 19,
    ORDER_USE_ITEM_KIND_B = 20,
    ORDER_USE_ITEM_WITH_HELD = 21,
    ORDER_PLAY_SCRIPT = 22,
    ORDER_PLAY_SCRIPT_FOLLOW = 23,
    ORDER_PLAY_SCRIPT_HELD = 24,
    ORDER_PLAY_SCRIPT_FOLLOW_HELD = 25,
    ORDER_USE_ITEM_APPROACH = 26,
    ORDER_USE_ITEM_APPROACH_HELD = 27,
};

#pragma pack(push, 1)
// One order as it is saved.
struct Order
{
    uint32_t type;        // 0: OrderType
    int8_t priority;      // 4: every adder passes 1
    uint8_t spare;        // 5: copied, never read
    int32_t p[6];         // 6: p1..p6, by type; p5 is the started flag of item orders
    int32_t progress;     // 30: phase of the type's run step
    int32_t reserved;     // 34: always 0
    uint32_t wait_start;  // 38: game time a line order began to wait; 0 not yet
    uint8_t area_reached; // 42: the unit stands in its target's room area

    // The type, priority, spare byte and parameters; progress and the rest 0.
    void init(uint32_t order_type, int8_t prio, uint8_t spare_byte, int32_t p1, int32_t p2,
              int32_t p3, int32_t p4, int32_t p5, int32_t p6);
    // Byte k (1 the most significant) of parameter n, n = 1..3; 0 otherwise.
    int32_t param_byte(int32_t n, int32_t k) const;
};
static_assert(sizeof(Order) == 43, "orders are 43 bytes");
static_assert(offsetof(Order, p) == 6, "parameters at 6");
static_assert(offsetof(Order, progress) == 30, "progress at 30");
static_assert(offsetof(Order, wait_start) == 38, "wait start at 38");
static_assert(offsetof(Order, area_reached) == 42, "area reached at 42");

// The queue's own fields after its array, saved as one block.
struct OrderQueueBlock
{
    uint8_t completed;
    Order current;
};
static_assert(sizeof(OrderQueueBlock) == 44, "the queue's own block is 44 bytes");
#pragma pack(pop)

// Up to 12 characters of text, four to a word, the first in its top byte.
void pack_code_words(const char* text, int32_t& a, int32_t& b, int32_t& c);

class OrderQueue
{
public:
    static constexpr int32_t grow_step = 10;
    static constexpr uint32_t max_type = 27;
    // A saved queue holding more than this is not one the game wrote.
    static constexpr int32_t max_capacity = 4096;
    // A line order gives up after 90 game minutes of waiting, and one that
    // ends after more than 10 not first clears completed.
    static constexpr uint32_t line_give_up_ms = 225000;
    static constexpr uint32_t line_late_ms = 25000;
    static constexpr float arrived_distance2 = 0.0001f;

    Dynarr orders{sizeof(Order), grow_step, 0};
    // Set each time an order moves from the array into the current one;
    // cleared when a line order gives up or ends late.
    uint8_t completed = 0;
    Order current{};

    OrderQueue();
    ~OrderQueue();
    OrderQueue(const OrderQueue&) = delete;
    OrderQueue& operator=(const OrderQueue&) = delete;
    // The array emptied and given back.
    void destroy();

    // 0 when an equal order (type and parameters) is current or queued; 1
    // when a queued order of the type took the parameters; else the 1-based
    // place it went to, behind the orders of equal or higher priority. The
    // unit and the last argument are not read.
    int32_t add(Unit* unit, uint32_t type, int8_t priority, uint8_t spare, int32_t p1, int32_t p2,
                int32_t p3, int32_t p4, int32_t p5, int32_t p6, int32_t last = 0);
    // Order 1 becomes current (completed 1); 0 when none is queued.
    int32_t pop_next();
    // The tick's step of the current order.
    void run(Unit& unit);
    // 1 for the types 0..27, 0 for any other.
    int32_t can_interrupt(const Unit& unit) const;
    // Ends the current order at once, whatever its progress.
    void end_current(Unit& unit);
    // The unit's reservation released and the current order (when there is
    // one) put back to its start, to run again from the next tick on.
    void start_current(Unit& unit);

    int32_t count() const { return orders.count(); }
    Order* get(int32_t n) { return static_cast<Order*>(orders.element(n)); }
    const Order* get(int32_t n) const { return static_cast<const Order*>(orders.element(n)); }
    // An order is current or queued.
    bool busy() const { return current.type != 0 || orders.count() > 0; }
    bool has_order_type(uint32_t type) const;

    // Same type and parameters; priority and spare byte are not compared.
    static bool order_matches(const Order& a, const Order& b);
    // 0 equal priorities, 1 when a's is lower than b's, -1 when higher.
    static int32_t compare_priority(const Order& a, const Order& b);

    // The groups of the current order's type.
    static bool is_hand1_item_type(uint32_t t);
    bool is_hand1_item_order() const { return is_hand1_item_type(current.type); }
    bool is_lead_order() const { return current.type == 5 || current.type == 6; }
    bool is_follow_order() const { return current.type == 7 || current.type == 8; }
    bool is_queue_order() const { return current.type == ORDER_JOIN_QUEUE; }
    bool is_pick_up_order() const { return current.type == ORDER_PICK_UP; }
    bool needs_held_item() const;
    bool is_script_lead_order() const { return current.type == 22 || current.type == 24; }
    bool is_script_follow_order() const { return current.type == 23 || current.type == 25; }
    bool is_approach_order() const { return current.type == 26 || current.type == 27; }

    // ---- the approach of the target (OrderQueue_approach.cpp)
    int32_t approach_step(Unit& unit);
    // target: the order's target point when the passage starts, none after.
    int32_t door_passage_step(Unit& unit, const D3DVECTOR* target);
    int32_t walk_near_point(Unit& unit, float x, float y, float z, int32_t ignored, int32_t range);
    int32_t walk_into_room_ahead(Unit& unit, float x, float y, float z, int32_t near, int32_t far,
                                 float angle, int32_t area);
    int32_t operate_door_spot(Unit& unit, int32_t door, int32_t spot, int32_t mode);

    // ---- hand checks and run steps (OrderQueue_steps.cpp)
    int32_t check_hand1(Unit& unit);
    int32_t check_hand2(Unit& unit);
    int32_t check_script_hand(Unit& unit);
    int32_t hands_settled(Unit& unit);
    int32_t take_item_hand1(Unit& unit);
    int32_t take_item_hand2(Unit& unit);
    int32_t start_script(Unit& unit);
    int32_t spot_on_floor_grid(Unit& unit);
    void step_walk(Unit& unit);
    void step_wait(Unit& unit);
    void step_use_item(Unit& unit);
    void step_follow(Unit& unit);
    void step_wait_for_lift(Unit& unit);
    void step_call_item_user(Unit& unit);
    void step_pass_door(Unit& unit);
    void step_join_queue(Unit& unit);
    void step_pick_up(Unit& unit);
    void step_enter_stair(Unit& unit);
    void step_leave_stair(Unit& unit);
    void step_change_clothes(Unit& unit);
    void step_use_pool_item(Unit& unit);
    void step_play_script(Unit& unit);
    void step_script_follow(Unit& unit);
    void step_use_item_approach(Unit& unit);

    // The array image, then the 44-byte block (GameFileOrder).
    int save(File& file) const;
    int load(File& file);

private:
    // The unit leaves a door passage and both item references.
    void clear_unit_targets(Unit& unit);
    void run_step(Unit& unit);
    // The shared two-phase use of an item in hand 1.
    void use_item(Unit& unit, bool check_spot);
    void end_if_interruptible(Unit& unit);
};

// The queue's part of a saved game: failures report "File name : %s\nLine
// number : %d" and give the text to the save-game code.
struct GameFileOrder
{
    static int save(const OrderQueue& queue, File& file);
    // A queue that is not one the game wrote is refused and left empty.
    static int load(OrderQueue& queue, File& file);
};
