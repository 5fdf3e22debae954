/*
 * Keeps the engine settings in one packed record, cfg, and pushes them to the device and to the
 * scene, effect and sound services. load_file goes through the virtual read, which fills and
 * clamps a scratch record before it replaces cfg; save_file goes through the virtual write. The
 * filter, water and shading setters store a value and run the matching apply step, and some of
 * those steps change further fields of cfg. check_graphics lowers what the device cannot run, but
 * a filter it corrects reaches the device only with the next apply_filter.
 */
#include "en/GameConfig.h"

#include "en/CpuUsage.h"
#include "en/EngineDevice.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en/services/EffectServices.h"
#include "en/services/SceneServices.h"
#include "en/services/SoundServices.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "ilib/Text400.h"
#include "win32/FileIo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Both tables are indexed by effect_level: level 3 gives 30 and 20, level 4 gives 30 and 30.
// Levels 0 and 5 both give 0 and 0. A new level needs an entry in each table and a larger
// effect_level_count.
constexpr int32_t effect_values_a[GameConfig::effect_level_count] = {0, 10, 20, 30, 30, 0};
constexpr int32_t effect_values_b[GameConfig::effect_level_count] = {0, 10, 10, 20, 30, 0};

// By value: the record is packed, so its fields cannot be bound to references.
template <typename T> T clamped(T value, int lo, int hi)
{
    // Bytes are promoted to int for the comparison, so a stored 200 with bounds 0 and 3 becomes 3.
    // The bounds must fit T, or the cast back would change them.
    if (value < lo)
        return static_cast<T>(lo);
    if (value > hi)
        return static_cast<T>(hi);
    return value;
}

// A float read from the file, inside its range; what is no number at all
// (NaN) takes the default. Nothing later converts an unchecked value.
float clamped_float(float value, float lo, float hi, float fallback)
{
    // NaN compares false with both bounds, so the clamp alone would let it through. Infinities
    // need no such test; they end at a bound.
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, lo, hi);
}

// The user folder and the name; false when it does not fit.
bool user_path(char (&out)[File::path_size], const char* name)
{
    // snprintf returns the length the whole text needs without its terminator, so a result equal
    // to the buffer size already means a cut path.
    int n = std::snprintf(out, sizeof out, "%s%s", user_folder, name);
    return n >= 0 && n < static_cast<int>(sizeof out);
}

DeviceCaps device_caps()
{
    DeviceCaps caps;
    engine_device.caps(&caps);
    // Ends the description inside its array whatever was filled in, because adapter_is_geforce3
    // reads it as a C string.
    caps.adapter_description[sizeof caps.adapter_description - 1] = 0;
    return caps;
}

bool adapter_is_geforce3(const DeviceCaps& caps)
{
    return find_substring(lower_copy(caps.adapter_description), "geforce3") >= 0;
}

// An anisotropy the device takes: at least 1, at most its maximum.
int device_anisotropy(int anisotropy, const DeviceCaps& caps)
{
    // The inner clamp keeps the upper bound at 1 or more, as std::clamp requires, and within the
    // byte that stores the result. A request for 8 gives 4 on a device whose maximum is 4, and 1
    // on a device that reports 0.
    return std::clamp(anisotropy, 1, std::clamp(caps.max_anisotropy, 1, 255));
}

int shader_version(uint8_t major, uint8_t minor)
{
    // Version 1.4 becomes 14 and 2.0 becomes 20, so versions compare as plain numbers while the
    // minor part stays below 10.
    return major * 10 + minor;
}

} // namespace

// Slots.

void GameConfig::reset()
{
    // set_defaults leaves the difficulty alone, so a full reset has to set it here.
    set_byte4(1);
    set_defaults();
}

int GameConfig::save()
{
    return save_file("CONFIG.DAT");
}

int GameConfig::write(File& file)
{
    return file.write(&cfg, record_size) ? 1 : 0;
}

int GameConfig::read(File& file)
{
    // Read into a local record first, so a failed read leaves the current settings untouched.
    GameConfigRecord r;
    if (!read_engine(file, r))
        return 0;
    cfg = r;
    return 1;
}

void GameConfig::set_defaults()
{
    GameConfigRecord& c = cfg;
    c.help_tips = 2;
    c.unassigned_6 = 0;
    c.unassigned_7 = 1;
    c.unassigned_8 = 1;
    c.sound_fx = 1;
    c.unassigned_10 = 1;
    c.music_volume = 50.0f;
    c.sound_volume = 50.0f;
    c.third_volume = 39.0f;
    c.unassigned_23 = 100.0f;
    c.camera_input_a = 0.0f;
    c.mouse_value = 1.5f;
    c.camera_input_b = 1.5f;
    c.camera_input_c = 1.5f;
    c.unassigned_43 = 0;
    c.hardware_score = 0;
    c.preset = 0;
    c.unassigned_56 = 2500;
    c.texture_quality = 1;
    c.unassigned_65 = 2;
    c.unassigned_69[0] = 0.0f;
    c.unassigned_69[1] = 1.0f;
    c.unassigned_69[2] = 1.0f;
    c.gamma = 1.0f;
    c.first_start = 1;
    c.light_maps = 1;
    c.unassigned_87 = 0;
    c.bump_water = 1;
    c.shadow_mode = 1;
    c.unassigned_91 = 1;
    c.shading_scale = 0.8f;
    c.shading_value = 0.0f;
    c.unassigned_102 = 1;
    for (uint8_t& f : c.ps_features)
        f = 1;
    c.unassigned_128[0] = 0;
    c.unassigned_128[1] = 0;
    c.debug_values[0] = 1.0f;
    c.shader_params = 1;

    // Slower processors get fewer of what these counts bound.
    int64_t mhz = static_cast<int64_t>(cpu_usage.clock_rate / 1000000u);
    // Between the two limits integer division makes the counts rise in steps. At 1500 MHz, 800 * 7
    // / 1300 is 4, giving (4 + 5) * 100 = 900, and 1600 / 1300 is 1, giving (1 + 3) * 10 = 40.
    if (mhz <= 700) {
        c.cpu_count_large = 500;
        c.cpu_count_small = 30;
    } else if (mhz >= 2000) {
        c.cpu_count_large = 1200;
        c.cpu_count_small = 50;
    } else {
        c.cpu_count_large = static_cast<int32_t>(((mhz - 700) * 7 / 1300 + 5) * 100);
        c.cpu_count_small = static_cast<int32_t>(((2 * mhz - 1400) / 1300 + 3) * 10);
    }

    c.hardware_score = 0;
    // A virtual call: an override in a derived class runs here, and has to cope with a null
    // camera.
    set_preset(0, nullptr);
    select_mode(5);
    c.hdr = 0;
    c.hdr_option = 0;
    c.hdr_values[0] = 1.5f;
    c.hdr_values[1] = 0.5f;
    c.hdr_values[2] = 0.4f;
    c.value_161 = 3;
    c.value_165 = 1;
}

void GameConfig::copy(const GameConfig& other)
{
    // Copies the record only; device and services keep their old state until apply runs.
    cfg = other.cfg;
}

void GameConfig::set_preset(int preset, Camera*)
{
    cfg.preset = preset;
}

void GameConfig::apply(Camera* camera)
{
    apply_filter();
    apply_gamma();
    apply_shading(camera);
    apply_water(camera);
    apply_detail_shading();
    // apply_detail_shading releases the shaders only when the scene's flag flips. This release
    // also covers a change that leaves the flag alone, such as detail_shading going from 1 to 2.
    engine_device.release_shaders();
    apply_sound();
}

// The settings file.

int GameConfig::load_file(const char* name)
{
    char path[File::path_size];
    if (!user_path(path, name) || !Misc::file_exists(path))
        return 0;
    // Opening through File ends the program on failure; an unreadable
    // settings file only means the defaults stay.
    plat::FileHandle probe = plat::file_open(path);
    if (probe == plat::invalid_file)
        return 0;
    plat::file_close(probe);

    File file;
    file.open(path, 0, 0);
    int result = read(file);
    file.close();
    // Cleared after the read, since the record from the file brings its own first_start byte.
    if (result)
        cfg.first_start = 0;
    return result;
}

int GameConfig::save_file(const char* name)
{
    char path[File::path_size];
    if (!user_path(path, name))
        return 0;
    const char* folder = user_folder;
    // With an empty folder the path is the bare name, so there is no directory to check.
    if (folder[0] && !Misc::dir_exists(folder))
        return 0;

    // In the background the volumes are 0; the file keeps the player's.
    bool background = game_sys.saved_music_volume != -1.0f;
    // A saved music volume of -1 marks the foreground. Otherwise the player's volumes sit in cfg
    // just for the write, and both exits below set them back to 0; a new early return must do the
    // same.
    if (background) {
        cfg.music_volume = game_sys.saved_music_volume;
        cfg.sound_volume = game_sys.saved_sound_volume;
    }
    File file;
    // A folder that takes no file keeps the old one; saving is not worth a box.
    if (!file.try_create_safe(path, 0)) {
        if (background) {
            cfg.music_volume = 0.0f;
            cfg.sound_volume = 0.0f;
        }
        return 0;
    }
    int result = write(file);
    // Committed only after a complete write, so a partial record does not replace the old file. A
    // failed commit makes the result 0 as well.
    if (result)
        result = file.commit();
    file.close();
    if (background) {
        cfg.music_volume = 0.0f;
        cfg.sound_volume = 0.0f;
    }
    return result ? 1 : 0;
}

int GameConfig::read_engine(File& file, GameConfigRecord& out)
{
    // On failure out has not been clamped, so a caller must not use it.
    if (!file.read(&out, record_size))
        return 0;
    clamp_engine(out);
    return 1;
}

void GameConfig::clamp_engine(GameConfigRecord& r)
{
    r.difficulty = clamped(r.difficulty, 1, 8);
    r.help_tips = clamped(r.help_tips, 0, 2);
    // One past the last row is the stored "custom" choice of the options menu.
    r.preset = clamped(r.preset, 0, preset_count);
    r.filter_mode = clamped(r.filter_mode, 0, 3);
    r.shadow_mode = clamped(r.shadow_mode, 0, 3);
    r.water_quality = clamped(r.water_quality, 0, 3);
    r.vertex_shading = clamped(r.vertex_shading, 0, 2);
    r.effect_level = clamped(r.effect_level, 0, effect_level_count - 1);
    r.detail_shading = clamped(r.detail_shading, 0, 2);
    // The last argument repeats the value from set_defaults, so a changed default has to be
    // changed in both places. A stored 150 becomes 100, while NaN becomes 50.
    r.music_volume = clamped_float(r.music_volume, 0.0f, 100.0f, 50.0f);
    r.sound_volume = clamped_float(r.sound_volume, 0.0f, 100.0f, 50.0f);
    r.third_volume = clamped_float(r.third_volume, 0.0f, 100.0f, 39.0f);
    r.mouse_value = clamped_float(r.mouse_value, 0.0f, max_sensitivity, 1.5f);
    r.camera_input_b = clamped_float(r.camera_input_b, 0.0f, max_sensitivity, 1.5f);
    r.gamma = clamped_float(r.gamma, 0.0f, 2.0f, 1.0f);
    r.camera_input_c = clamped_float(r.camera_input_c, 0.0f, max_sensitivity, 1.5f);
    r.shading_scale = clamped_float(r.shading_scale, 0.6f, 2.0f, 0.8f);
    r.shading_value = clamped_float(r.shading_value, 0.0f, 2.0f, 0.0f);
    r.hdr_values[0] = clamped_float(r.hdr_values[0], 0.0f, max_hdr_value, 1.5f);
    r.hdr_values[1] = clamped_float(r.hdr_values[1], 0.0f, max_hdr_value, 0.5f);
    r.hdr_values[2] = clamped_float(r.hdr_values[2], 0.0f, max_hdr_value, 0.4f);
    r.view_distance = clamped(r.view_distance, min_view_distance, max_view_distance);
    // Clamped on its own to 4000..8000; it is not recomputed as half of view_distance.
    r.half_view_distance =
        clamped(r.half_view_distance, min_view_distance / 2, max_view_distance / 2);
    r.anisotropy = clamped(r.anisotropy, 0, max_anisotropy); // 0: none chosen yet
}

// Setters.

void GameConfig::set_mode(int mode, int anisotropy)
{
    bool changed = cfg.filter_mode != mode;
    cfg.filter_mode = static_cast<uint8_t>(mode);
    // An anisotropy of -1 keeps the stored one, and modes other than 2 ignore the argument.
    if (mode == 2 && anisotropy != -1) {
        // The smaller of it and the device's maximum; 0 stays 0 (the device gets 1).
        int a = anisotropy <= 0 ? 0 : device_anisotropy(anisotropy, device_caps());
        // Compares the value after the device limit. With a maximum of 4 already stored, a request
        // for 16 gives 4 again and the filters are not set anew.
        changed = changed || cfg.anisotropy != a;
        cfg.anisotropy = static_cast<uint8_t>(a);
    }
    if (changed)
        apply_filter();
}

void GameConfig::set_water_quality(int quality, Camera* camera)
{
    // Leaving early also spares the rebuild of all water that apply_water ends with.
    if (cfg.water_quality == quality)
        return;
    cfg.water_quality = static_cast<uint8_t>(quality);
    apply_water(camera);
}

void GameConfig::set_shading_mode(int mode, Camera* camera)
{
    if (cfg.vertex_shading == mode)
        return;
    cfg.vertex_shading = static_cast<uint8_t>(mode);
    apply_shading(camera);
}

void GameConfig::set_option_c(int option)
{
    if (cfg.detail_shading == option)
        return;
    cfg.detail_shading = static_cast<uint8_t>(option);
    apply_detail_shading();
}

void GameConfig::select_mode(int level)
{
    // The level indexes the value tables.
    if (level < 0 || level >= effect_level_count)
        return;
    // Stores the level together with its two table values so that they stay in step. A refused
    // level changes none of the three.
    cfg.effect_level = level;
    cfg.effect_a = effect_values_a[level];
    cfg.effect_b = effect_values_b[level];
}

void GameConfig::set_byte4(int difficulty)
{
    cfg.difficulty = static_cast<uint8_t>(difficulty);
}

int GameConfig::shader_option_limit() const
{
    const DeviceCaps caps = device_caps();
    return shader_version(caps.ps_major, caps.ps_minor) < 14 ? 0 : 2;
}

// Applying.

void GameConfig::apply_filter()
{
    const DeviceCaps caps = device_caps();
    uint8_t mag, min, mip;
    int32_t anisotropy = 1;
    switch (cfg.filter_mode) {
    case 0:
        mag = min = device_filter_linear;
        mip = device_filter_point;
        break;
    case 1:
        mag = min = mip = device_filter_linear;
        break;
    case 2:
        // Minification and magnification are decided separately, because a device may offer
        // anisotropic filtering for just one of them.
        min = caps.aniso_min ? device_filter_anisotropic : device_filter_linear;
        mag = caps.aniso_mag ? device_filter_anisotropic : device_filter_linear;
        mip = device_filter_linear;
        anisotropy = device_anisotropy(cfg.anisotropy, caps);
        break;
    case 3:
        mag = min = mip = device_filter_point;
        break;
    default:
        // An unknown mode leaves the device's filters as they are; the three filter variables have
        // no value here.
        return;
    }
    for (int stage = 0; stage < 8; stage++)
        engine_device.set_stage_filter(stage, mag, min, mip, anisotropy);
}

void GameConfig::apply_gamma()
{
    // The two lowest presets darken less on the weaker screens they suit.
    bool low = cfg.preset == 0 || cfg.preset == 1;
    float brightness = low ? -0.2f : 0.0f;
    float contrast = low ? 1.2f : 1.0f;
    float base = low ? 1.2f : 1.0f;
    // A stored gamma of 1.0 gives 1.2 on the low presets and 1.0 on the others. A stored 2.0 on a
    // low preset would be 2.2 and is cut to 2.0.
    float gamma = std::clamp(cfg.gamma + base - 1.0f, 0.5f, 2.0f);
    engine_device.set_gamma(brightness, contrast, gamma);
}

void GameConfig::apply_shading(Camera*)
{
    // The stored modes 0, 1 and 2 become the argument pairs (0, 2), (1, 2) and (1, 1).
    scene_services().vertex_shading(cfg.vertex_shading != 0 ? 1 : 0,
                                    cfg.vertex_shading == 2 ? 1 : 2);
    scene_services().shader_globals(cfg.shading_scale, cfg.shading_value);
}

void GameConfig::apply_water(Camera* camera)
{
    uint8_t water_shadow = 0;
    switch (cfg.water_quality) {
    case 0:
        cfg.bump_water = 0;
        break;
    case 1:
        cfg.bump_water = 1;
        break;
    case 2:
    case 3:
        cfg.bump_water = 1;
        // Raises the shadow mode to the water quality but does not lower it: quality 2 turns mode
        // 1 into 2 and leaves 3 alone.
        cfg.shadow_mode = std::max<uint8_t>(cfg.shadow_mode, cfg.water_quality);
        water_shadow = 1;
        break;
    default:
        break;
    }
    if (camera) {
        scene_services().camera_set_water_shadow(camera, water_shadow);
        // Must follow the call that sets the camera's water flag, which it reads. With quality 0
        // and no room shadow on the camera, the shadow mode drops to 0.
        settle_shadow_mode(camera);
    }
    effect_services().water_rebuild_all();
}

void GameConfig::apply_detail_shading()
{
    // Mode 1 switches on entries 0 and 3, mode 2 adds entry 2, and mode 0 clears all three. Entry
    // 1 keeps its value.
    uint8_t* f = cfg.ps_features;
    if (cfg.detail_shading == 0) {
        f[0] = f[2] = f[3] = 0;
    } else {
        f[0] = f[3] = 1;
        f[2] = cfg.detail_shading != 1 ? 1 : 0;
    }
    SceneServices& scene = scene_services();
    uint8_t flag = device_caps().detail_shader_flag && cfg.detail_shading != 0 ? 1 : 0;
    if (flag != scene.detail_shader_flag()) {
        scene.set_detail_shader_flag(flag);
        engine_device.release_shaders();
    }
}

void GameConfig::apply_sound()
{
    // Music is scaled to 60 percent, so a setting of 50 is passed on as 30; sound effects go
    // through unscaled.
    sound_services().music_change_volume(cfg.music_volume * 0.6f);
    sound_services().sound_fx_set_volume(cfg.sound_volume);
}

void GameConfig::settle_shadow_mode(Camera* camera)
{
    SceneServices& scene = scene_services();
    if (!scene.camera_room_shadow(camera) && !scene.camera_water_shadow(camera))
        cfg.shadow_mode = 0;
}

// The device's limits.

bool GameConfig::shadow_maps_possible()
{
    // The trial on the device runs only when the capability is reported.
    return device_caps().shadow_render_target && engine_device.try_shadow_targets();
}

void GameConfig::check_graphics()
{
    const DeviceCaps caps = device_caps();
    bool geforce3 = adapter_is_geforce3(caps);

    // The fallback goes one step at a time: mode 3 without its capability becomes 2, and then 1 if
    // shadow maps fail.
    if (cfg.shadow_mode == 2 || cfg.shadow_mode == 3) {
        if (cfg.shadow_mode == 3 && !caps.shadow_mode3)
            cfg.shadow_mode = 2;
        if (!shadow_maps_possible())
            cfg.shadow_mode = 1;
    }
    // Comes after the fallback so that it overrides every mode, including a 1 just chosen above.
    if (!caps.stencil)
        cfg.shadow_mode = 0;

    // Uses the corrected mode, so a GeForce3 that has fallen back to stencil shadows is not denied
    // bump water on their account.
    bool shadow_maps = cfg.shadow_mode == 2 || cfg.shadow_mode == 3;
    if (!caps.bump_env || !engine_device.try_bump_texture() || caps.blend_stages < 2 ||
        (shadow_maps && geforce3))
        cfg.bump_water = 0;

    if (!caps.light_maps)
        cfg.light_maps = 0;

    // The test keeps a stored 0, which means no choice yet, from being raised to 1.
    if (cfg.anisotropy > 1)
        cfg.anisotropy = static_cast<uint8_t>(device_anisotropy(cfg.anisotropy, caps));
    // The order lets one pass fall from anisotropic through trilinear to bilinear. Either
    // anisotropic capability is enough to keep mode 2.
    if (cfg.filter_mode == 2 && !caps.aniso_min && !caps.aniso_mag)
        cfg.filter_mode = 1;
    if (cfg.filter_mode == 1 && (!caps.linear_min || !caps.linear_mip || !caps.linear_mag))
        cfg.filter_mode = 0;

    if (!caps.hdr) {
        cfg.hdr = 0;
        engine_device.set_hdr(false);
    } else if (cfg.hdr) {
        if (!engine_device.hdr_on())
            engine_device.set_hdr(true);
        scene_services().hdr_setup(cfg.hdr_option, cfg.hdr_values[0], cfg.hdr_values[1],
                                   cfg.hdr_values[2]);
    }
}

void GameConfig::read_adapter_info(Camera* camera)
{
    const DeviceCaps caps = device_caps();
    uint32_t mb = caps.texture_memory_bytes / 1024 / 1024;

    int ps = shader_version(caps.ps_major, caps.ps_minor);
    int vs = shader_version(caps.vs_major, caps.vs_minor);
    // The score adds up three bands. Pixel and vertex shaders 2.0 give 5 each and 256 MB gives 30,
    // so the score is 40 and the preset 1.
    int score = ps <= 11 ? 1 : ps <= 13 ? 3 : ps <= 20 ? 5 : ps <= 30 ? 10 : 20;
    score += vs <= 11 ? 1 : vs <= 20 ? 5 : vs <= 30 ? 10 : 20;
    score += mb < 64 ? 5 : mb < 128 ? 10 : mb < 256 ? 20 : mb < 512 ? 30 : 50;
    // A score held to 30 ends in preset 0 below, however much memory the device has.
    if (caps.simultaneous_textures <= 4)
        score = std::min(score, 30);

    cfg.hardware_score = score;
    set_preset(score <= 30 ? 0 : score <= 60 ? 1 : score <= 90 ? 2 : 3, camera);
}

void GameConfig::set_bump_water_checked(int on)
{
    const DeviceCaps caps = device_caps();
    if (!on) {
        cfg.bump_water = 0;
        return;
    }
    bool shadow_maps = cfg.shadow_mode == 2 || cfg.shadow_mode == 3;
    // A refused request keeps the old value, whereas check_graphics clears it under the same
    // conditions.
    if (caps.bump_env && engine_device.try_bump_texture() && caps.blend_stages >= 2 &&
        !(shadow_maps && adapter_is_geforce3(caps)))
        cfg.bump_water = 1;
}

void GameConfig::set_shadow_mode_checked(int mode)
{
    const DeviceCaps caps = device_caps();
    // Modes outside 0 to 3 match no branch and are ignored. A refused mode leaves the old one in
    // place, with no fallback to a lower mode.
    bool allowed = mode == 0 || (mode == 1 && caps.stencil) ||
                   (mode == 2 && shadow_maps_possible()) ||
                   (mode == 3 && caps.shadow_mode3 && shadow_maps_possible());
    if (allowed)
        cfg.shadow_mode = static_cast<uint8_t>(mode);
}

int GameConfig::texture_stage_class() const
{
    // A device that reports 0 or 1 stages also counts as class 1.
    int stages = device_caps().blend_stages;
    return stages <= 2 ? 1 : stages == 3 ? 2 : 3;
}
