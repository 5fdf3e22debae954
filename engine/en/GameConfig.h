// The engine's settings: volumes, graphics quality, filters, shadows,
// effects, view distance and gamma. They are the first 166 bytes of
// "CONFIG.DAT" in the user folder, stored exactly as the record lies in
// memory. The game's settings class derives from this one and appends its
// own part; the eight virtual slots keep their order.
#pragma once

#include <cstdint>

class Camera;
class File;

#pragma pack(push, 1)
struct GameConfigRecord
{
    uint8_t difficulty;         // 0: 1..8
    uint8_t unassigned_1[4];    // 1
    uint8_t help_tips;          // 5: 0 none, 1 brief, 2 detailed
    uint8_t unassigned_6;       // 6
    uint8_t unassigned_7;       // 7
    uint8_t unassigned_8;       // 8
    uint8_t sound_fx;           // 9
    uint8_t unassigned_10;      // 10
    float music_volume;         // 11: 0..100
    float sound_volume;         // 15
    float third_volume;         // 19
    float unassigned_23;        // 23
    float camera_input_a;       // 27
    float mouse_value;          // 31
    float camera_input_b;       // 35
    float camera_input_c;       // 39
    uint8_t unassigned_43;      // 43
    int32_t hardware_score;     // 44
    int32_t preset;             // 48: 0..3
    int32_t view_distance;      // 52
    int32_t unassigned_56;      // 56
    int32_t half_view_distance; // 60
    uint8_t texture_quality;    // 64
    uint8_t unassigned_65;      // 65
    uint8_t filter_mode;        // 66: 0 bilinear, 1 trilinear, 2 anisotropic, 3 point
    uint8_t anisotropy;         // 67
    uint8_t item_lights;        // 68
    float unassigned_69[3];     // 69
    float gamma;                // 81: 0..2
    uint8_t first_start;        // 85
    uint8_t light_maps;         // 86
    uint8_t unassigned_87;      // 87
    uint8_t bump_water;         // 88
    uint8_t shadow_mode;        // 89: 0 none, 1 stencil, 2 and 3 shadow maps
    uint8_t water_quality;      // 90: 0..3
    uint8_t unassigned_91;      // 91
    uint8_t world_view_option;  // 92
    float shading_scale;        // 93: 0.6..2.0
    float shading_value;        // 97
    uint8_t vertex_shading;     // 101: 0..2
    uint8_t unassigned_102;     // 102
    int32_t effect_level;       // 103: 0..5
    int32_t effect_a;           // 107
    int32_t effect_b;           // 111
    int32_t cpu_count_small;    // 115: 30..50
    int32_t cpu_count_large;    // 119: 500..1200
    uint8_t detail_shading;     // 123: 0..2
    uint8_t ps_features[4];     // 124: features 1..4
    uint8_t unassigned_128[2];  // 128
    float debug_values[4];      // 130
    uint8_t shader_params;      // 146
    uint8_t hdr;                // 147
    uint8_t hdr_option;         // 148
    float hdr_values[3];        // 149
    int32_t value_161;          // 161
    uint8_t value_165;          // 165
};
#pragma pack(pop)
static_assert(sizeof(GameConfigRecord) == 166, "the engine part of CONFIG.DAT is 166 bytes");

class GameConfig
{
public:
    // The mouse sensitivity (and the camera value the options menu sets with
    // it) read from a file stops here.
    static constexpr float max_sensitivity = 10.0f;
    // Bounds of values read from a file that nothing else keeps in range: the
    // HDR exposure, threshold and blur scale, the options menu's view
    // distances, and the highest anisotropy any device offers.
    static constexpr float max_hdr_value = 16.0f;
    static constexpr int32_t min_view_distance = 8000;
    static constexpr int32_t max_view_distance = 16000;
    static constexpr int max_anisotropy = 16;
    static constexpr int record_size = sizeof(GameConfigRecord);
    static constexpr int preset_count = 4;
    static constexpr int effect_level_count = 6;

    GameConfigRecord cfg{};

    GameConfig() = default;
    virtual ~GameConfig() = default;
    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;

    // Slots, in this order.
    virtual void reset();
    virtual int save();
    virtual int write(File& file);
    virtual int read(File& file);
    virtual void set_defaults();
    virtual void copy(const GameConfig& other);
    virtual void set_preset(int preset, Camera* camera);
    virtual void apply(Camera* camera);

    // The named file in the user folder through the read slot; 0 when it is
    // missing or the slot refuses it. A file read clears the first-start flag.
    int load_file(const char* name);
    // Writes the named file in the user folder through the write slot; the
    // old file stays unless the whole file was written.
    int save_file(const char* name);

    // Setters: each stores and re-applies only on a change.
    void set_mode(int mode, int anisotropy);
    void set_water_quality(int quality, Camera* camera);
    void set_shading_mode(int mode, Camera* camera);
    void set_option_c(int option);
    void select_mode(int level);
    void set_byte4(int difficulty);
    // 0 below pixel shader 1.4, else 2.
    int shader_option_limit() const;

    void apply_filter();
    void apply_gamma();
    void apply_shading(Camera* camera);
    void apply_water(Camera* camera);
    void apply_detail_shading();
    void apply_sound();

    // Corrects what the device cannot do; after every start.
    void check_graphics();
    // Hardware score and preset; only when no settings file was read.
    void read_adapter_info(Camera* camera);

    // Set only what the device allows; nothing calls them yet.
    void set_bump_water_checked(int on);
    void set_shadow_mode_checked(int mode);
    // 1 for at most 2 blend stages, 2 for 3, 3 above.
    int texture_stage_class() const;
    int32_t get_value_161() const { return cfg.value_161; }

protected:
    // Reads the engine bytes into out; 1 when all came.
    static int read_engine(File& file, GameConfigRecord& out);
    // Brings every value the game reads into its range; what is no number
    // takes its default.
    static void clamp_engine(GameConfigRecord& r);
    // The shadow mode after the camera's two shadow flags were set.
    void settle_shadow_mode(Camera* camera);
    static bool shadow_maps_possible();
};
