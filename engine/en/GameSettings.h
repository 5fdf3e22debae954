// The game's settings: the quality levels of the options menu, the room
// textures, the player's group name and the tips already shown. They follow
// the engine's 166 bytes in "CONFIG.DAT", which holds exactly 2741 bytes;
// any other size is ignored and the defaults stay.
#pragma once

#include "en/GameConfig.h"

#include <cstdint>

#pragma pack(push, 1)
struct GameSettingsRecord
{
    int8_t detail_level;          // 166: 0..3
    uint8_t room_shading;         // 167: 0..3
    uint8_t indoor_effect;        // 168: 0..4
    uint8_t detail_value;         // 169
    float room_brightness;        // 170: 0..1
    int32_t room_textures[32][3]; // 174: wall, floor, ceiling texture records
    uint8_t unassigned_558[24];   // 558
    int8_t effects_level;         // 582: 0..3
    uint8_t outdoor_effect;       // 583: 0..4
    uint8_t minimap_option;       // 584
    int32_t new_game_value;       // 585
    int32_t end_condition_value;  // 589
    int32_t goal_class;           // 593
    int32_t town_choice;          // 597
    char group_name[30];          // 601
    uint8_t group_name_end;       // 631
    char short_name[8];           // 632
    uint8_t short_name_end;       // 640
    int32_t options_block[420];   // 641: copied by the options menu only
    uint8_t tips_shown[14][30];   // 2321: flag i of group g at [g - 1][i]
};
#pragma pack(pop)
static_assert(sizeof(GameSettingsRecord) == 2575, "the game part of CONFIG.DAT is 2575 bytes");
static_assert(sizeof(GameConfigRecord) + sizeof(GameSettingsRecord) == 2741,
              "CONFIG.DAT is 2741 bytes");

class GameSettings : public GameConfig
{
public:
    static constexpr int file_size = 2741;
    static constexpr int detail_level_count = 4;
    static constexpr int effects_level_count = 4;
    static constexpr int room_texture_triples = 32;

    GameSettingsRecord gs{};

    void reset() override;
    int save() override;
    int write(File& file) override;
    int read(File& file) override;
    void set_defaults() override;
    void copy(const GameConfig& other) override;
    void set_preset(int preset, Camera* camera) override { apply_preset(preset, camera); }
    void apply(Camera* camera) override;

    void apply_preset(int preset, Camera* camera);

    void set_name(const char* group_name, const char* short_name);
    void set_detail_level(int level, Camera* camera);
    void set_effects_level(int level, Camera* camera);
    void set_shader_mode(int mode, Camera* camera);
    void set_light_option(int on);
    void set_float_option(float brightness);
    void apply_view_mode(Camera* camera);

    // Clears room textures that are beyond the texture table or of the
    // wrong kind; after the definition tables are loaded.
    void check_unlock_lists();

    // Whether the shadow mode was another at the note before; the world view
    // notes it at every reset. Not in the file.
    uint8_t shadow_mode_changed = 0;
    void note_shadow_mode();

private:
    int32_t noted_shadow_mode = -1; // none noted yet
    void rebuild_room_lighting(Camera* camera);
    // The current floor, its rooms and their areas marked for a light refresh.
    void mark_light_refresh();
    static void clamp_game(GameSettingsRecord& r);
};

extern GameSettings game_settings;
