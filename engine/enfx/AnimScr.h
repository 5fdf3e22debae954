// The animation parameter scripts of "RESOURCE\animscr.res": one script per
// archive member with a code name, timing, angle and force values, a sound
// script, up to two particle emitters and an optional attached model that
// loads with the animation groups that name the script.
//
// A script whose text does not parse (a value that is not a number, a
// block cut short) gets an error box naming the member and the line and is
// left out; the others load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AnimScriptEmitter
{
    char name[33] = {};
    int32_t first = 0, second = 0, third = 0;
    float position[3] = {};
    uint8_t byte1 = 0, byte2 = 0;
};

struct AnimScript
{
    enum : uint8_t
    {
        idle = 0,
        wanted = 1,
        anim_loading = 2,
        model_wanted = 3,
        model_loading = 4,
    };

    uint16_t number = 0; // archive position
    char code[33] = {};
    uint8_t model_state = idle;
    int32_t model_refs = 0;
    int32_t start_time = 0, end_time = 0, range = 0, start_force_time = 0;
    int32_t start_vertical_angle = 0, end_vertical_angle = 0;
    int32_t start_horizontal_angle = 0, end_horizontal_angle = 0;
    float gravity_level = 3.0f;
    int32_t attack_force = 3000;
    int32_t vertical_attack_force = 500;
    char sound_script[33] = {};
    uint8_t emitter_flag = 0;
    uint8_t emitter_suffix = 0;
    AnimScriptEmitter emitters[2];
    int32_t model_slot = 0; // model resource slot, 0 none
    int32_t model_anim = 0; // animation entry of the attached model, 0 none
    char attach_name[33] = {};
    char attach_letter = 0;
    // The particle-resource entries of the two emitters, 0 for none: an
    // entry outlives a template freed while nothing used it.
    int32_t emitter_entries[2] = {};
    // What the emitters are looked up by: name + "_default.TXT" or name + ".TXT".
    std::string emitter_file(int i) const;
};

class AnimScr
{
public:
    static constexpr const char* file_name = "RESOURCE\\animscr.res";

    void init();
    void free();
    void load();
    // Reads one script; false, with an error box naming where and the line,
    // when the text does not parse.
    static bool parse_script(const char* text, size_t length, const char* where,
                             AnimScript& script);
    // Adds a parsed script (tests and tools); its number, 0 when refused.
    int32_t add(const char* text, size_t length, const char* where);
    // Sorts by code; after the last add.
    void sort();

    // Position (1-based) of the script of that code after sorting; 0 none.
    int32_t find(const char* code) const;
    AnimScript* get(int32_t number);
    int32_t count() const { return static_cast<int32_t>(scripts_.size()); }

    int32_t acquire_model(int32_t number);
    int32_t add_ref_model(int32_t number);
    void model_step(int32_t number);
    bool model_ready(int32_t number);
    void cancel_model(int32_t number);
    int32_t release_model(int32_t number);

    bool loaded() const { return loaded_ != 0; }

private:
    int32_t model_anim_entry(AnimScript& s);

    std::vector<AnimScript> scripts_;
    uint8_t loaded_ = 0;
};

extern AnimScr anim_scr;
