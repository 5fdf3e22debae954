// Timed triggers: small records that run one action when the game's tick
// clock reaches their start time and are then dropped. The game makes only
// delayed sounds with them (a unit's animation sound, a billiard shot), so
// that a sound starts in step with its animation. The frame tick purges
// and fires the list every frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct Trigger
{
    // Kind bits.
    static constexpr int32_t fade_out = 2;
    static constexpr int32_t fade_in = 4;
    static constexpr int32_t fog = 8;
    static constexpr int32_t play_animation = 16;
    static constexpr int32_t play_sound = 32;
    static constexpr int32_t play_ambient_sound = 64;
    static constexpr int32_t skill_effect = 128;
    static constexpr int32_t attack = 512;
    static constexpr int32_t change_mp = 1024;
    static constexpr int32_t change_sp = 2048;
    static constexpr int32_t change_rp = 4096;
    // Kinds that act on objects: their targets are checked every frame.
    static constexpr int32_t object_group = 128 | 512 | 1024 | 2048 | 4096 | 8192;
    // Source and target types.
    static constexpr int32_t unit = 1;
    static constexpr int32_t item = 2;
    static constexpr int32_t sound = 4;
    static constexpr int32_t name_size = 16;

    int32_t kind;          // 0
    int32_t source_type;   // 4
    int16_t source_number; // 8: unit, item or "sound" row
    int32_t target_type;   // 10
    int16_t target_number; // 14: 0 once it is gone
    int16_t aux_short;     // 16
    int8_t aux_flag;       // 18
    float position[3];     // 19
    float range;           // 31: 0 = no limit
    int8_t follow;         // 35: the position follows the target
    uint32_t start_time;   // 36: game tick clock, ms
    uint32_t end_time;     // 40: 0 = never lapses
    int8_t pending;        // 44: one shot waiting for its start
    int32_t params[4];     // 45: a unit sound's animation row first
    char name[name_size];  // 61
    int32_t aux_value;     // 77: kinds 2, 4 and 8 only

    // True once a trigger that is not pending has passed its end time.
    bool is_expired(uint32_t now) const;
    // Clears a target that is gone and follows a live one; false when the
    // source object is gone.
    bool targets_ok();
    // False when the trigger is done: it acted now or lapsed unseen.
    bool step(uint32_t now, uint32_t frame_step);
    // The action, once its start time has come.
    void run();
};
#pragma pack(pop)
static_assert(sizeof(Trigger) == 81, "triggers are 81 bytes");
static_assert(offsetof(Trigger, target_type) == 10 && offsetof(Trigger, position) == 19);
static_assert(offsetof(Trigger, start_time) == 36 && offsetof(Trigger, pending) == 44);
static_assert(offsetof(Trigger, name) == 61 && offsetof(Trigger, aux_value) == 77);

class TriggerList
{
public:
    static constexpr int32_t grow_step = 20;

    // Nothing to set up for a game.
    void init() {}
    // The new trigger's 1-based index; the name is cut at 15 characters.
    int32_t add(int32_t kind, int32_t source_type, int32_t source_number, int32_t target_type,
                int32_t target_number, int32_t aux_flag, float x, float y, float z, float range,
                int32_t follow, uint32_t start_time, uint32_t end_time, int32_t pending,
                int32_t aux_value = 0, int32_t aux_short = 0, const int32_t* params = nullptr,
                const char* name = nullptr);
    void remove(int32_t n);
    // Every trigger deleted and the list shrunk to one grow step.
    void free_all();
    // The frame's pass: drops what lapsed, lost its source or acted, and
    // keeps the rest in their order.
    void purge();
    // The pass at that time, for callers that hold their own clock.
    void purge_at(uint32_t now, uint32_t frame_step);

    int32_t count() const { return static_cast<int32_t>(triggers_.size()); }
    // Trigger n (1..count), null outside.
    const Trigger* get(int32_t n) const
    {
        return n >= 1 && n <= count() ? &triggers_[static_cast<size_t>(n - 1)] : nullptr;
    }

private:
    std::vector<Trigger> triggers_;
};

extern TriggerList trigger_list;
