// Texture effects: how up to five texture stages of a material layer are
// combined and animated, read at start-up from the members of
// "RESOURCE\texteff.res" and kept as fixed-size records numbered from 1 in
// archive order. Waves are evaluated from the clock without state.
//
// A member that a script error spoils gets an error box naming the member
// and the line, and keeps an empty record (no layers) under its number.
#pragma once

#include "en/services/EffectServices.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr int tex_effect_layers = 5;
constexpr int tex_effect_stages = 5;

// Wave kinds.
enum TexWave : int32_t
{
    tex_wave_linear = 0,
    tex_wave_sin = 1,
    tex_wave_cos = 2,
    tex_wave_tan = 3,
    tex_wave_sin2 = 4,
    tex_wave_cos2 = 5,
    tex_wave_hump = 6, // "1/x^2"
};

struct TextureEffectRecord
{
    using Grid = int32_t[tex_effect_layers][tex_effect_stages];
    using GridF = float[tex_effect_layers][tex_effect_stages];

    int16_t id = 0;
    char name[33] = {};
    int16_t layer_count = 0;
    int16_t layer_material[tex_effect_layers] = {};
    int16_t layer_stage_count[tex_effect_layers] = {};
    int16_t layer_alpha[tex_effect_layers] = {};
    float layer_value[tex_effect_layers] = {};
    Grid alpha_arg1 = {}, alpha_arg2 = {}, alpha_arg0 = {}, alpha_op = {};
    Grid color_arg1 = {}, color_arg2 = {}, color_arg0 = {}, color_op = {};
    Grid result_arg = {}, stage_value = {};
    GridF seconds_per_frame = {};
    std::vector<float> frame_times[tex_effect_layers][tex_effect_stages];
    Grid frame_count = {};
    char texture[tex_effect_layers][tex_effect_stages][33] = {};
    Grid alpha_wave = {}, u_wave = {}, v_wave = {};
    float alpha_param[tex_effect_layers][tex_effect_stages][3] = {};
    float u_param[tex_effect_layers][tex_effect_stages][3] = {};
    float v_param[tex_effect_layers][tex_effect_stages][3] = {};
    GridF u_speed = {}, v_speed = {};
    Grid u_address = {}, v_address = {};
    Grid bump = {};
    float bump_values[6][tex_effect_layers][tex_effect_stages] = {};
    Grid reflect = {}, project = {};
    GridF u_offset = {}, v_offset = {}, u_scale = {}, v_scale = {};
};

class TextureEffectRes
{
public:
    static constexpr const char* file_name = "RESOURCE\\texteff.res";
    // Frame sequences longer than this are refused as a bad count.
    static constexpr int32_t max_frames = 4096;

    TextureEffectRes() = default;
    ~TextureEffectRes() { free(); }
    TextureEffectRes(const TextureEffectRes&) = delete;
    TextureEffectRes& operator=(const TextureEffectRes&) = delete;

    void init();
    void free();
    // Reads one script into record (already zero and numbered); false, with
    // an error box naming where and the record emptied, on a script error.
    static bool parse(const char* text, int32_t length, const char* where,
                      TextureEffectRecord& record);
    // Adds a record read from a script (for tests and tools); its number.
    int32_t add(const char* text, int32_t length, const char* where);
    // Sorts the name index; after the last add.
    void build_index();

    // 1-based number, 0 none.
    int32_t find(const char* name) const;
    const TextureEffectRecord* get(int32_t number) const;
    int32_t count() const { return static_cast<int32_t>(records.size()); }

    // The device's view of a record, built at load.
    const TextureEffect* device_view(int32_t number) const;

    // The U and V shifts and the alpha change of a layer's stage at t ms.
    float eval_wave_table1(const TextureEffectRecord& e, uint32_t t, int layer, int stage) const;
    float eval_wave_table2(const TextureEffectRecord& e, uint32_t t, int layer, int stage) const;
    int32_t eval_wave_table3(const TextureEffectRecord& e, uint32_t t, int layer, int stage) const;
    // Whether a plane with that effect and control timing shows now.
    bool is_shown(int32_t cycle, int32_t offset, int32_t effect) const;

    // A wave's value at t ms: kind, amplitude, frequency (or rate for the
    // linear kind).
    static float wave(int32_t kind, float amplitude, float frequency, uint32_t t);
    // The whole milliseconds of one period of frequency f; below 1 none.
    static int32_t period_ms(float f);
    // The wave kind of a name; 0 for any other.
    static int32_t wave_kind(const char* name);
    // The device value of a stage-value name; 0 for any other.
    static int32_t stage_value_of(const char* name);

    std::vector<std::unique_ptr<TextureEffectRecord>> records;
    std::vector<TextureEffect> views;
    std::vector<int32_t> index; // numbers sorted by name
    uint8_t loaded = 0;
};

extern TextureEffectRes texture_effect_res;
