/*
 * Turns a preset or quality level into single settings, and keeps the game's record gs beside the
 * engine's cfg. A preset picks a row holding a detail level and an effects level; each of these
 * picks a further row, whose values go through setters that inform the floor, room, item, scene
 * and device code. Reading only replaces the two records, and apply() is what pushes stored values
 * out to the services. The check of room textures needs the loaded definition tables, so it stands
 * apart from the clamping done on reading.
 */
#include "en/GameSettings.h"

#include "en/EngineDevice.h"

#include "en/services/FloorServices.h"
#include "en/services/ItemServices.h"
#include "en/services/RoomServices.h"
#include "en/services/SceneServices.h"
#include "en/services/TableServices.h"
#include "ilib/File.h"

#include <algorithm>
#include <cmath>
#include <cstring>

GameSettings game_settings;

namespace {

struct PresetRow
{
    int8_t detail_level, effects_level, anisotropy_exponent, video_filter, world_view;
    int32_t view_distance;
};
// Indexed by preset number. Preset 3 gives detail level 3, effects level 3, set_mode(2, 8), filter
// 2 and a view distance of 16000 with 8000 as its half.
constexpr PresetRow presets[GameConfig::preset_count] = {
    {0, 0, 0, 0, 0, 9000},
    {1, 1, 1, 0, 1, 11000},
    {2, 2, 2, 0, 1, 14000},
    {3, 3, 3, 2, 1, 16000},
};

struct DetailRow
{
    uint8_t room_shading, detail_value, indoor_effect, item_lights;
};
constexpr DetailRow detail_levels[GameSettings::detail_level_count] = {
    {0, 0, 0, 1},
    {1, 0, 1, 1},
    {2, 1, 2, 1},
    {3, 1, 3, 1},
};

struct EffectsRow
{
    uint8_t water_quality, vertex_shading, detail_shading, outdoor_effect;
};
constexpr EffectsRow effects_levels[GameSettings::effects_level_count] = {
    {0, 0, 0, 0},
    {1, 1, 1, 0},
    {2, 1, 2, 2},
    {3, 1, 2, 3},
};

// Indexed by difficulty - 1: difficulties 1 to 3 give 1, 4 to 6 give 2, 7 and 8 give 3.
constexpr int32_t goal_classes[8] = {1, 1, 1, 2, 2, 2, 3, 3};

constexpr const char* default_group_name = "Tavrin Duzav-Gruppe";
constexpr const char* default_player_name = "Tavrin Duzav";

// Texture kinds of a room's wall, floor and ceiling.
constexpr uint8_t room_texture_kinds[3] = {0, 1, 4};

// Copies at most N bytes and leaves the rest zero; a null text empties the field. A text of N or
// more bytes gets no terminator inside the field, so set_name() clears the byte behind it: "Tavrin
// Duzav" fills the eight bytes of short_name with "Tavrin D".
template <size_t N> void set_fixed_text(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    if (text)
        std::memcpy(field, text, std::min(std::strlen(text), N));
}

// By value: the record is packed, so its fields cannot be bound to references.
template <typename T> T clamped(T value, int lo, int hi)
{
    if (value < lo)
        return static_cast<T>(lo);
    if (value > hi)
        return static_cast<T>(hi);
    return value;
}

} // namespace

// Slots.

void GameSettings::reset()
{
    set_byte4(1);
    set_defaults();
}

int GameSettings::save()
{
    return save_file("CONFIG.DAT");
}

int GameSettings::write(File& file)
{
    // The engine part has to come first, as read() takes the records in this order.
    if (!GameConfig::write(file))
        return 0;
    return file.write(&gs, sizeof gs) ? 1 : 0;
}

int GameSettings::read(File& file)
{
    // The records are raw packed bytes, 166 + 2575, so a file of another size cannot be laid over
    // their fields.
    if (file.size() != file_size)
        return 0;
    // Nothing changes unless the whole file came.
    GameConfigRecord engine;
    GameSettingsRecord game;
    if (!read_engine(file, engine) || !file.read(&game, sizeof game))
        return 0;
    // Clamped while still local, so an out-of-range level from the file does not reach gs.
    clamp_game(game);
    cfg = engine;
    gs = game;
    return 1;
}

void GameSettings::set_defaults()
{
    // Has to run first: goal_class below is derived from cfg.difficulty.
    GameConfig::set_defaults();

    GameSettingsRecord& g = gs;
    g.room_shading = 0;
    g.indoor_effect = 0;
    g.detail_value = 0;
    g.room_brightness = 0.0f;
    std::memset(g.room_textures, 0, sizeof g.room_textures);
    // Room type k uses triple k + 1, so triples 0 and 1 lie before the first room type and
    // check_unlock_lists() does not visit them.
    for (int t = 0; t < 2; t++) {
        g.room_textures[t][0] = 44;
        g.room_textures[t][1] = 52;
        g.room_textures[t][2] = 3;
    }
    g.outdoor_effect = 0;
    g.minimap_option = 1;
    g.new_game_value = 1;
    g.end_condition_value = 1;
    // Keeps the index within the eight goal classes: a difficulty of 0 counts as 1, and 9 counts
    // as 8.
    int difficulty = std::clamp<int>(cfg.difficulty, 1, 8);
    g.goal_class = goal_classes[difficulty - 1];
    g.town_choice = 0;
    set_name(default_group_name, default_player_name);
    std::memset(g.options_block, 0, sizeof g.options_block);
    std::memset(g.tips_shown, 0, sizeof g.tips_shown);
}

void GameSettings::copy(const GameConfig& other)
{
    GameConfig::copy(other);
}

void GameSettings::apply(Camera* camera)
{
    // Calls the pushing steps directly, since set_shader_mode() and set_light_option() return
    // early when the value equals the stored one, as it does here.
    GameConfig::apply(camera);
    rebuild_room_lighting(camera);
    apply_view_mode(camera);
    item_services().items_switch_lights(cfg.item_lights);
    mark_light_refresh();
}

void GameSettings::mark_light_refresh()
{
    if (floor_services().has_current_floor()) {
        floor_services().floor_mark_refresh();
        room_services().rooms_mark_refresh();
    }
}

// Quality levels.

void GameSettings::apply_preset(int preset, Camera* camera)
{
    // The number is stored even when it has no row; the single settings then stay as they are.
    cfg.preset = preset;
    if (preset < 0 || preset >= preset_count)
        return;
    const PresetRow& row = presets[preset];
    set_detail_level(row.detail_level, camera);
    set_effects_level(row.effects_level, camera);
    // The exponent becomes a power of two: 1, 2 and 3 give 2, 4 and 8.
    if (row.anisotropy_exponent == 0)
        set_mode(1, -1);
    else
        set_mode(2, 1 << row.anisotropy_exponent);
    scene_services().set_video_filter(camera, row.video_filter == 0 ? -1 : row.video_filter);
    cfg.world_view_option = static_cast<uint8_t>(row.world_view);
    cfg.view_distance = row.view_distance;
    cfg.half_view_distance = row.view_distance / 2;
}

void GameSettings::set_detail_level(int level, Camera* camera)
{
    // Stored before the range test, so level 4, the "custom" one, is remembered while no row is
    // applied.
    gs.detail_level = static_cast<int8_t>(level);
    if (level < 0 || level >= detail_level_count)
        return;
    const DetailRow& row = detail_levels[level];
    set_shader_mode(row.room_shading, camera);
    gs.detail_value = row.detail_value;
    gs.indoor_effect = row.indoor_effect;
    // Has to follow the assignment of indoor_effect, which it reads when there is a current floor.
    apply_view_mode(camera);
    set_light_option(row.item_lights);
}

void GameSettings::set_effects_level(int level, Camera* camera)
{
    gs.effects_level = static_cast<int8_t>(level);
    if (level < 0 || level >= effects_level_count)
        return;
    const EffectsRow& row = effects_levels[level];
    set_water_quality(row.water_quality, camera);
    set_shading_mode(row.vertex_shading, camera);
    set_option_c(row.detail_shading);
    gs.outdoor_effect = row.outdoor_effect;
    apply_view_mode(camera);
}

void GameSettings::set_shader_mode(int mode, Camera* camera)
{
    if (gs.room_shading == mode)
        return;
    gs.room_shading = static_cast<uint8_t>(mode);
    // Room shading needs shadow mode 2 at least: 0 is raised to 2 and 3 stays 3. Going back to
    // shading 0 does not lower it at this point.
    if (mode >= 1 && mode <= 3)
        cfg.shadow_mode = std::max<uint8_t>(cfg.shadow_mode, 2);
    rebuild_room_lighting(camera);
}

void GameSettings::rebuild_room_lighting(Camera* camera)
{
    // Without a camera the new mode is only stored, and a later apply() with a camera brings it
    // into effect.
    if (!camera)
        return;
    int mode = gs.room_shading;
    SceneServices& scene = scene_services();
    scene.camera_set_room_shadow(camera, mode >= 1 && mode <= 3 ? 1 : 0);
    settle_shadow_mode(camera);
    if (floor_services().has_current_floor()) {
        floor_services().floor_rebuild_light();
        room_services().rooms_refresh_light();
    }
    engine_device.release_shaders();
}

void GameSettings::apply_view_mode(Camera* camera)
{
    SceneServices& scene = scene_services();
    // The choice holds for the moment of the call, so this has to run again once a current floor
    // appears or goes away.
    int level = floor_services().has_current_floor() ? gs.indoor_effect : gs.outdoor_effect;
    select_mode(level);
    // Levels 0 and 1 give 512, 2 and 3 give 1024, and 4 gives 2048. Without a camera the mode is
    // still selected.
    if (camera)
        scene.camera_set_shadow_map_size(camera, level <= 1 ? 512 : level <= 3 ? 1024 : 2048);
    engine_device.release_shaders();
}

void GameSettings::set_light_option(int on)
{
    if (cfg.item_lights == on)
        return;
    cfg.item_lights = static_cast<uint8_t>(on);
    item_services().items_switch_lights(cfg.item_lights);
}

void GameSettings::set_float_option(float brightness)
{
    if (gs.room_brightness == brightness)
        return;
    gs.room_brightness = brightness;
    mark_light_refresh();
}

void GameSettings::set_name(const char* group_name, const char* short_name)
{
    set_fixed_text(gs.group_name, group_name);
    gs.group_name_end = 0;
    set_fixed_text(gs.short_name, short_name);
    gs.short_name_end = 0;
}

// Room textures.

void GameSettings::note_shadow_mode()
{
    // Compared before the new value is stored. The first call compares with -1, which no mode of 0
    // or more equals, so it reports a change.
    shadow_mode_changed = noted_shadow_mode != cfg.shadow_mode ? 1 : 0;
    noted_shadow_mode = cfg.shadow_mode;
}

void GameSettings::check_unlock_lists()
{
    TableServices& tables = table_services();
    const int32_t count = tables.texture_count();
    // The index k + 1 must stay below 32, so at most 30 room types are checked.
    int room_types = std::min(tables.room_type_count(), room_texture_triples - 2);
    for (int k = 1; k <= room_types; k++) {
        for (int part = 0; part < 3; part++) {
            int32_t n = gs.room_textures[k + 1][part];
            // Zero means no texture and is kept. The kind is looked up only once n is known to lie
            // in 1..count, because the range tests come first in the condition.
            if (n == 0)
                continue;
            if (n < 0 || n > count || tables.texture_kind(n) != room_texture_kinds[part])
                gs.room_textures[k + 1][part] = 0;
        }
    }
}

void GameSettings::clamp_game(GameSettingsRecord& r)
{
    // NaN is caught first because std::clamp would hand it back: both of its comparisons are
    // false.
    r.room_brightness =
        std::isnan(r.room_brightness) ? 0.0f : std::clamp(r.room_brightness, 0.0f, 1.0f);
    // The row count itself is the stored "custom" level.
    r.detail_level = clamped(r.detail_level, 0, detail_level_count);
    r.effects_level = clamped(r.effects_level, 0, effects_level_count);
    r.room_shading = clamped(r.room_shading, 0, 3);
    r.indoor_effect = clamped(r.indoor_effect, 0, 4);
    r.outdoor_effect = clamped(r.outdoor_effect, 0, 4);
    // Only negative numbers are removed here; the upper bound depends on the texture table and is
    // left to check_unlock_lists().
    for (auto& triple : r.room_textures)
        for (int part = 0; part < 3; part++)
            triple[part] = std::max<int32_t>(triple[part], 0);
    // The file may hold anything in these two bytes; zero makes a name that fills its whole field
    // end there.
    r.group_name_end = 0;
    r.short_name_end = 0;
}
