// One of a unit's three hand slots: slot 0 runs an interaction script
// without an item, slot 1 uses items, slot 2 carries one. A slot binds the
// unit to its item (and a partner unit) and steps through the stages of the
// script: each stage plays an animation and applies its state's operations
// to the unit, its partner and the item. Saved as 34 bytes each.
//
// The slot operations name the unit and take the slot number n (0, 1 or 2)
// last; setters take the value first. A slot number outside 0..2 answers
// 0 and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

class Item;
class Unit;
struct InteractionAction;
struct InteractionRef;
struct InteractionScript;
struct InteractionState;

struct UnitHand
{
    static constexpr int32_t count = 3;

    int32_t item = 0;        // slots 1, 2: held item; slot 0: the running "inscr" script
    int32_t partner = 0;     // partner unit bound to the slot
    int16_t interaction = 0; // interaction of the held item
    uint8_t stage = 0;       // 1-based, 0 not running
    uint8_t state = 0;       // chosen in the stage, 1-based, 0 none
    int32_t cycle_mark = 0;  // loop count the animation step last handled
    uint8_t finish_request = 0;
    uint32_t stage_start = 0; // game time a durational stage began; 0 not timing
    int32_t duration = 0;     // ms of a durational stage
    uint8_t idle_enabled = 0;
    uint32_t idle_countdown_start = 0;
    int32_t idle_countdown = 0;

    // Slot 0's item field holds its script: busy for every slot alike.
    bool is_busy() const { return item != 0; }

    // ---- the fields by slot number
    static bool kind_valid(int32_t n) { return n == 1 || n == 2; }
    static UnitHand* slot(Unit& u, int32_t n);
    static const UnitHand* slot(const Unit& u, int32_t n);
    static int32_t item_of(const Unit& u, int32_t n);
    static void set_item(Unit& u, int32_t item, int32_t n);
    static int32_t interaction_of(const Unit& u, int32_t n);
    static void set_interaction(Unit& u, int32_t interaction, int32_t n);
    static int32_t partner_of(const Unit& u, int32_t n);
    static int32_t stage_of(const Unit& u, int32_t n);
    static void set_stage(Unit& u, int32_t stage, int32_t n);
    static int32_t state_of(const Unit& u, int32_t n);
    static void set_state(Unit& u, int32_t state, int32_t n);
    static int32_t cycle_mark_of(const Unit& u, int32_t n);
    static void set_cycle_mark(Unit& u, int32_t mark, int32_t n);
    static int32_t flags(const Unit& u, int32_t n);
    static void set_flags(Unit& u, int32_t flags, int32_t n);
    static uint32_t stage_start_of(const Unit& u, int32_t n);
    static void set_stage_start(Unit& u, uint32_t start, int32_t n);
    static int32_t value(const Unit& u, int32_t n);
    static void set_value(Unit& u, int32_t value, int32_t n);
    static int32_t idle_enabled_of(const Unit& u, int32_t n);
    static void set_idle_enabled(Unit& u, int32_t on, int32_t n);
    static uint32_t countdown_start(const Unit& u, int32_t n);
    static void set_countdown_start(Unit& u, uint32_t start, int32_t n);
    static int32_t countdown(const Unit& u, int32_t n);
    static void set_countdown(Unit& u, int32_t ms, int32_t n);
    // Slot 0's script; the item hands keep their item.
    static void set_script(Unit& u, int32_t script, int32_t n);

    // ---- what the slot holds and runs
    // Slot 0 its script; an item hand the script of its item's interaction,
    // 0 when the item is gone or the interaction is not one of its type's.
    static int32_t script(const Unit& u, int32_t n);
    static const InteractionScript* script_record(const Unit& u, int32_t n);
    static bool is_busy(const Unit& u, int32_t n);
    static bool holds(const Unit& u, int32_t item, int32_t n);
    static bool holds_kind(const Unit& u, int32_t item, int32_t interaction, int32_t n);
    // 0 for script 0; else slot 0 gets it with the partner bound: 1.
    static int32_t start_script(Unit& u, int32_t script, int32_t partner, int32_t n);
    // The old partner's bound-by word cleared, the new one's set to u.
    static void bind_partner(Unit& u, int32_t partner, int32_t n);
    // 0 when the item is gone; else its interaction is let go and the slot emptied.
    static int32_t release_item(Unit& u, int32_t n);
    // Slot 0 always; an item hand unless its item's interaction control is
    // another group.
    static bool control_allows(const Unit& u, int32_t n);
    static bool may_leave_spot(const Unit& u, int32_t n);
    static bool spot_clear(const Unit& u, int32_t n);
    // One step of the slot's script: enter 1 enters the next stage, 0
    // refreshes the current one.
    static void update(Unit& u, int32_t enter, int32_t n);
    // Lets the slot go (an item that vanished is let go too) and returns the
    // result of releasing its item (1 for slot 0).
    static int32_t drop(Unit& u, int32_t n);
    // The first state of the current stage that matches the unit's
    // situation, stored as the slot's state; 0 when none.
    static int32_t choose_state(Unit& u, int32_t n);
    static const InteractionState* state_ops(const Unit& u, int32_t n);
    static bool stage_rechecks(const Unit& u, int32_t n);
    // The slot is in stage k with a state whose animation (own, else the
    // partner's) plays motion state s.
    static bool stage_plays(const Unit& u, int32_t s, int32_t k, int32_t n);
    static bool first_stage_plays(const Unit& u, int32_t s, int32_t n);
    static bool last_stage_plays(const Unit& u, int32_t s, int32_t n);
    static bool current_plays(const Unit& u, int32_t s, int32_t n);
    static bool continuous_plays(const Unit& u, int32_t s, int32_t n);
    static bool durational_plays(const Unit& u, int32_t s, int32_t n);
    static bool has_durational_stage(const Unit& u, int32_t n);
    static bool has_continuous_stage(const Unit& u, int32_t n);
    // Whether a unit may start a script by name: always.
    static int32_t always_true(int32_t item, int32_t n);

    // ---- finishing a script at once (a party's fast-forward)
    // The current stage may be left now: a "Continuous" one, a
    // "Durational" one, or any stage, each only when its state plays the
    // activity state s. They change nothing; 1 when it applies.
    static int32_t release_if_allowed(const Unit& u, int32_t s, int32_t n);
    static int32_t release_if_durational(const Unit& u, int32_t s, int32_t n);
    static int32_t release_by_kind(const Unit& u, int32_t s, int32_t n);
    // The slot moves on to the script's last stage before its destructor
    // (the next update enters it); 0 when it is there already or beyond.
    static int32_t skip_to_last_stage(Unit& u, int32_t s, int32_t n);
    // The held item may be put down where the unit stands.
    static int32_t can_put(const Unit& u, int32_t n);

    // ---- the operations of a state, one per opcode (UnitHand_ops.cpp)
    struct OpContext
    {
        Unit& self;     // the unit that runs the slot
        Unit* partner;  // the slot's partner, none when gone
        Item* item;     // the held item of an item hand, none for slot 0 or when gone
        int32_t n;      // the slot
        int32_t enter;  // 1 when the stage is being entered
        uint32_t flags; // the stage's flags
    };
    // Runs one operation; opcodes without an operation are skipped.
    static void run_op(const OpContext& c, const InteractionAction& a);
    static void op_animation(const OpContext& c, const InteractionAction& a, Unit& u);
    static void op_ani_idle(const OpContext& c, const InteractionAction& a);
    static void op_attach_item(const OpContext& c, const InteractionAction& a, Unit& u);
    static void op_detach_item(const OpContext& c, const InteractionAction& a, Unit& u);
    static void op_change_item(const OpContext& c, const InteractionAction& a);
    static void op_change_item_ml(const OpContext& c, const InteractionAction& a);
    static void op_take_up_item(const OpContext& c, const InteractionAction& a, Unit& u);
    static void op_put_down_item(const OpContext& c, const InteractionAction& a, Unit& u);
    static void op_item_reaction(const OpContext& c, const InteractionAction& a);
    static void op_control_item(const OpContext& c, const InteractionAction& a);
    static void op_unit_action(const OpContext& c, const InteractionAction& a, Unit& u);
    static void op_clothes(const OpContext& c, const InteractionAction& a, Unit& u);
    static void op_pool_action(const OpContext& c, const InteractionAction& a, Unit& u);
    static void op_move(const OpContext& c, const InteractionAction& a, Unit& u, bool from_unit);
    static void op_grid(const OpContext& c, const InteractionAction& a, Unit& u);
    static void op_rotate(const OpContext& c, const InteractionAction& a, Unit& u);
    static void op_particle(const OpContext& c, const InteractionAction& a);
    // The offset (x, y) turned by an item direction: the nearest quarter turn.
    static void turn_offset(float direction, float& x, float& y);
};

#pragma pack(push, 1)
struct UnitHandRecord
{
    int32_t item;                  // 0
    int32_t partner;               // 4
    int16_t interaction;           // 8
    uint8_t stage;                 // 10
    uint8_t state;                 // 11
    int32_t cycle_mark;            // 12
    uint8_t finish_request;        // 16
    uint32_t stage_start;          // 17
    int32_t duration;              // 21
    uint8_t idle_enabled;          // 25
    uint32_t idle_countdown_start; // 26
    int32_t idle_countdown;        // 30
};
#pragma pack(pop)
static_assert(sizeof(UnitHandRecord) == 34, "hand slots are 34 bytes");
static_assert(offsetof(UnitHandRecord, cycle_mark) == 12, "cycle mark at 12");
static_assert(offsetof(UnitHandRecord, idle_countdown) == 30, "countdown at 30");

inline void to_record(const UnitHand& h, UnitHandRecord& r)
{
    r.item = h.item;
    r.partner = h.partner;
    r.interaction = h.interaction;
    r.stage = h.stage;
    r.state = h.state;
    r.cycle_mark = h.cycle_mark;
    r.finish_request = h.finish_request;
    r.stage_start = h.stage_start;
    r.duration = h.duration;
    r.idle_enabled = h.idle_enabled;
    r.idle_countdown_start = h.idle_countdown_start;
    r.idle_countdown = h.idle_countdown;
}

inline void from_record(const UnitHandRecord& r, UnitHand& h)
{
    h.item = r.item;
    h.partner = r.partner;
    h.interaction = r.interaction;
    h.stage = r.stage;
    h.state = r.state;
    h.cycle_mark = r.cycle_mark;
    h.finish_request = r.finish_request;
    h.stage_start = r.stage_start;
    h.duration = r.duration;
    h.idle_enabled = r.idle_enabled;
    h.idle_countdown_start = r.idle_countdown_start;
    h.idle_countdown = r.idle_countdown;
}
