// The interaction scripts "inscr": how a unit uses an item, alone or with a
// second unit. A script is up to 16 stages; a stage holds up to 8 states,
// each with conditions on the situation (InteractionRef) and up to 16
// actions. The hand logic builds the situation, asks for the first state
// that matches it and carries out that state's actions.
//
// The record keeps the counts; the stages, states, actions and random
// animation lists live in the table's pool and are reached through
// InteractionScriptRes::script. In a cache each level follows the record
// as an array block of its own image (12, 34, 28 and 12 bytes).
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>
#include <cstring>
#include <vector>

class Filetxt;

#pragma pack(push, 1)
// A situation, or the conditions of a state (a field left 0 matches any).
struct InteractionRef
{
    uint8_t item_states[4]; // 0: states 1..8, a half-byte each, state 1 low
    uint8_t unit_states[2]; // 4: states 1..4
    uint32_t pickable_mask; // 6: bit n - 1 for pickable item n
    uint32_t idle;          // 10: 0 or 1
    uint32_t carried_item;  // 14: "item" record in the low 16 bits
    uint32_t carried_class; // 18: "itemclas" record in the low 16 bits
    uint32_t carried_type;  // 22: "itemtype" record in the low 16 bits

    void clear() { std::memset(this, 0, sizeof *this); }
    void copy(const InteractionRef& from) { std::memcpy(this, &from, sizeof *this); }
    // States are 1-based; 0 outside the range.
    int item_state(int n) const;
    void set_item_state(int n, int value);
    int unit_state(int n) const;
    void set_unit_state(int n, int value);
};
static_assert(sizeof(InteractionRef) == 26, "interaction references are 26 bytes");

// One entry of a random animation list.
struct RandomAnimationEntry
{
    uint32_t code;      // 0: the code's slot, 0 in memory and caches
    uint32_t animation; // 4: "m_type" record
    float cumulative;   // 8: running sum / total; the last holds 1
};
static_assert(sizeof(RandomAnimationEntry) == 12, "random animation entries are 12 bytes");

struct InteractionScriptRec
{
    RecordHeader head;     // 0: name = the script code
    uint32_t stages;       // 35: kept by the table; 0 in caches
    uint16_t stage_count;  // 39
    uint16_t stage_count2; // 41: the count every reader uses
};
static_assert(sizeof(InteractionScriptRec) == 43, "inscr records are 43 bytes");
#pragma pack(pop)

// One action: its type, its target and the 20 payload bytes of its image
// (offsets below count from the action's start, as in the image).
struct InteractionAction
{
    enum : uint32_t
    {
        unit_animation = 1,
        unit_ani_idle = 2,
        unit_attach_item = 3,
        unit_detach_item = 4,
        unit_change_item = 5,
        unit_change_item_ml = 6,
        unit_take_up_item = 7,
        unit_put_down_item = 8,
        item_reaction = 9,
        unit_control_item = 10,
        unit_action = 12,
        unit_clothes = 13,
        unit_pool_action = 14,
        unit_move = 15,
        unit_move_by = 16,
        unit_grid = 17,
        unit_rotate = 18,
        item_particle = 19,
    };
    // "UnitAnimation" flags at 8.
    static constexpr uint32_t random_flag = 0x1;
    static constexpr uint32_t no_item_animation = 0x2;

    uint32_t type;
    uint32_t target; // 0 the unit running the script, 1 the second unit
    uint8_t payload[20];
    // Type 1 with the random flag: the entries (count at 16).
    RandomAnimationEntry* entries;

    template <class T> T get(int offset) const
    {
        T v;
        std::memcpy(&v, payload + (offset - 8), sizeof v);
        return v;
    }
    template <class T> void set(int offset, T v)
    {
        std::memcpy(payload + (offset - 8), &v, sizeof v);
    }
    bool is_random() const { return type == unit_animation && (get<uint32_t>(8) & random_flag); }
    uint32_t entry_count() const { return is_random() ? get<uint32_t>(16) : 0; }
};

struct InteractionState
{
    InteractionRef conditions;
    InteractionAction* actions;
    uint16_t action_count;

    int32_t count_of_actions() const { return action_count; }
    // Action i (0-based); null out of range.
    const InteractionAction* action(int32_t i) const;
    // The first "UnitAnimation" for target 0 (animation_action) or 1; null
    // when absent.
    const InteractionAction* animation_action() const { return animation_for(0); }
    const InteractionAction* animation_action2() const { return animation_for(1); }
    bool has_animation(uint32_t animation) const;
    bool has_animation2(uint32_t animation) const;
    // The animation picked by weight; 0 without such an action.
    uint32_t pick_animation() const;
    uint32_t pick_animation2() const;

private:
    const InteractionAction* animation_for(uint32_t target) const;
};

struct InteractionStage
{
    static constexpr uint32_t continuous = 0x1;
    static constexpr uint32_t durational = 0x2;
    static constexpr uint32_t recheck_state = 0x10;
    static constexpr uint32_t destructor = 0x8000;

    uint32_t flags;
    InteractionState* states;
    uint16_t state_count;

    int32_t count_of_states() const { return state_count; }
    // State i (1-based); null out of range.
    const InteractionState* state(int32_t i) const;
    // The number of the first state that matches; 0 when none. A null
    // situation is the all-zero one.
    int32_t match_state(const InteractionRef* situation) const;
    const InteractionState* matching_state(const InteractionRef* situation) const;
    bool state_has_animation(uint32_t animation, const InteractionRef* situation) const;
    uint32_t pick_animation(const InteractionRef* situation) const;
};

// A script and its stages (stage numbers are 1-based).
struct InteractionScript
{
    InteractionStage* stages = nullptr;
    uint16_t count = 0;

    // Null when n is not in 1..count.
    const InteractionStage* stage(int32_t n) const;
    int32_t stage_count() const { return count; }
    // The stages less the Destructor stage.
    int32_t stage_count_live() const { return count - has_destructor(); }
    int stage_is_continuous(int32_t n) const { return stage_flag(n, InteractionStage::continuous); }
    int stage_is_durational(int32_t n) const { return stage_flag(n, InteractionStage::durational); }
    int stage_rechecks_state(int32_t n) const
    {
        return stage_flag(n, InteractionStage::recheck_state);
    }
    int stage_is_destructor(int32_t n) const { return stage_flag(n, InteractionStage::destructor); }
    int has_continuous_stage() const { return first_with(InteractionStage::continuous) != 0; }
    int has_durational_stage() const { return first_with(InteractionStage::durational) != 0; }
    int has_destructor() const { return first_with(InteractionStage::destructor) != 0; }
    int32_t first_durational_stage() const { return first_with(InteractionStage::durational); }
    int32_t first_continuous_stage() const { return first_with(InteractionStage::continuous); }
    int32_t state_count(int32_t n) const;
    const InteractionState* stage_state(int32_t n, int32_t i) const;
    int32_t stage_state_match(int32_t n, const InteractionRef* situation) const;
    const InteractionState* matching_state(int32_t n, const InteractionRef* situation) const;
    bool state_has_animation(int32_t n, uint32_t animation, const InteractionRef* situation) const;
    uint32_t pick_animation(int32_t n, const InteractionRef* situation) const;

    // Every condition of c holds for the situation s.
    static bool match(const InteractionRef& s, const InteractionRef& c);
    // The animation record to play for a "UnitAnimation" action.
    static uint32_t pick_weighted(const InteractionAction& animation);
    static bool animation_listed(const InteractionAction& animation, uint32_t record);
    // A "UnitAniIdle" count-down in ms for mode 2, else 0.
    static int32_t idle_countdown(const InteractionAction& idle);

private:
    int stage_flag(int32_t n, uint32_t flag) const;
    int32_t first_with(uint32_t flag) const;
};

// The all-zero situation.
extern const InteractionRef no_interaction_ref;

class InteractionScriptRes final : public RecordTable<InteractionScriptRec, ObjectResText>
{
public:
    static constexpr int max_stages = 16;
    static constexpr int max_states = 8;
    static constexpr int max_actions = 16;
    static constexpr int max_random = 8;

    const char* table_name() override { return "inscr"; }
    const char* folder() override { return "SCRIPT\\"; }
    bool cache_usable() override;
    void before_load() override;
    void unload() override;
    void parse_row(Filetxt& text, InteractionScriptRec& r) override;
    void link_row1(InteractionScriptRec& r) override;
    void link_row2(InteractionScriptRec& r) override;
    bool io_row(File& file, InteractionScriptRec& r, bool writing) override;

    // Record n's script; null outside 1..count.
    const InteractionScript* script(int32_t n) const;

    // A code the link steps turn into a record number.
    struct Link
    {
        enum Kind : uint8_t
        {
            item,
            item_or_none,
            item_class,
            item_type,
            animation,
            clothes
        };
        void* field;
        int width; // 1, 2 or 4 bytes
        Kind kind;
        const char* code;
    };

private:
    InteractionScript& script_of(const InteractionScriptRec& r);
    std::vector<Link>& links_of(const InteractionScriptRec& r);
    void resolve(bool pass2, const InteractionScriptRec& r);
    bool read_script(File& file, InteractionScriptRec& r);

    std::vector<InteractionScript> scripts_; // by record number
    std::vector<std::vector<Link>> links_;   // by record number, until the links ran

    friend class ScriptParser;
};

extern InteractionScriptRes interaction_script_res;
