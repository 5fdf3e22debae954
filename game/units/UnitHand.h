// One of a unit's three hand slots: slot 0 runs an interaction script
// without an item, slot 1 uses items, slot 2 carries one. Saved as 34 bytes
// each. The hands' scripts come with the orders; until then a hand is busy
// only while it holds an item, and its operations answer neutrally.
#pragma once

#include <cstddef>
#include <cstdint>

struct UnitHand
{
    static constexpr int32_t count = 3;

    int32_t item = 0;        // held item (slot 0: the running script)
    int32_t partner = 0;     // partner unit bound to the slot
    int16_t interaction = 0; // interaction of the held item
    uint8_t stage = 0;       // 1-based, 0 not running
    uint8_t state = 0;
    int32_t cycle_mark = 0; // loop count the animation step last handled
    uint8_t finish_request = 0;
    uint32_t stage_start = 0; // game time a durational stage began
    int32_t duration = 0;     // ms of a durational stage
    uint8_t idle_enabled = 0;
    uint32_t idle_countdown_start = 0;
    int32_t idle_countdown = 0;

    static bool kind_valid(int32_t hand) { return hand == 1 || hand == 2; }
    // Holding an item; waiting for one comes with the hands' scripts.
    bool is_busy() const { return item != 0; }
    // The hand's stage tests for an activity state; none applies yet.
    int32_t release_if_allowed(int32_t) { return 0; }
    int32_t release_if_durational(int32_t) { return 0; }
    int32_t release_by_kind(int32_t) { return 0; }
    int32_t skip_to_last_stage(int32_t) { return 0; }
    int32_t put_down(int32_t) { return 0; }
    int32_t can_put(int32_t) const { return 0; }
    void drop() {}
    void update(int32_t) {}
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
