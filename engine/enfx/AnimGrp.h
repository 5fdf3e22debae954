// An animation group: the animations one animated model can play, read
// from the group's member table in the game sets. Taking the group takes
// every member's animation and every member script's attached model; the
// stepwise load spends about 5 ms a call and resumes where it stopped.
#pragma once

#include <cstdint>
#include <vector>

struct AnimMember
{
    int32_t state_code = 0, model_type = 0, prop_code = 0, default_code = 0;
    int32_t value1 = 0, value2 = 0, value3 = 0;
    char file[33] = {};
    char anim[33] = {};
    int32_t entry = 0;  // animation entry, 0 without a file
    int32_t script = 0; // animation script, 0 none
    int32_t sound1 = 0;
    char sound1_name[9] = {};
    int32_t value4 = 0;
    int32_t sound2 = 0;
    char sound2_name[9] = {};
    int32_t value5 = 0;
    uint8_t flag = 0;
};

class AnimGrp
{
public:
    // Member rows are at least this wide.
    static constexpr int32_t row_width = 221;
    static constexpr uint32_t budget_ms = 5;
    static constexpr int32_t ts_sound = -99;
    enum : uint8_t
    {
        idle = 0,
        wanted = 1,
        taking = 2,
        loading = 3,
    };

    uint16_t number = 0;
    char name[33] = {};
    char table[9] = {};
    char extra[5] = {};
    std::vector<AnimMember> members;
    int32_t refs = 0;
    uint8_t initialised = 0;
    uint8_t state = idle;
    int32_t next = 0; // 1-based cursor of the stepwise load

    // The clock of the step budget (tests put theirs in).
    static uint32_t (*clock)();

    void init(const char* member_table);
    void free();
    void load(const char* member_table);
    // One member row of at least row_width characters.
    void read_member(const char* row, AnimMember& m);

    static int32_t parse_state_code(const char* text);
    static int32_t parse_prop_code(const char* text);
    static int32_t parse_default_code(const char* text);
    static int32_t find_model_type(const char* name);

    int32_t acquire();
    int32_t add_ref();
    void load_step();
    bool is_ready() const { return state == idle; }
    void cancel();
    int32_t release();
};
