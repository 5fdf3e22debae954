// The engine-wide resources: started and stopped in two fixed orders (later
// steps use what earlier ones made: the device before the screen buffers,
// the palette before the fonts, the code page before any text, the tables'
// registry before the tables), the per-frame update and screenshots.
#include "en/CpuUsage.h"
#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/ImeSupport.h"
#include "en/Input.h"
#include "en/KeyState.h"
#include "en/Mousecr.h"
#include "en/Sysen.h"
#include "en/UserFolder.h"
#include "en/services/EffectServices.h"
#include "en/services/GameFlowServices.h"
#include "en/services/PathServices.h"
#include "en/services/SceneServices.h"
#include "en/services/SoundServices.h"
#include "en/services/TableServices.h"
#include "en/services/Ui2dServices.h"
#include "ilib/AsyncFile.h"
#include "ilib/CodePage.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Gameset.h"
#include "ilib/Misc.h"
#include "ilib/TxtRes.h"
#include "win32/Dir.h"

#include <cstdio>
#include <cstring>

namespace {

// Ends in a backslash because file names are appended to it directly.
constexpr const char* screenshot_folder = "ScreenShot\\";
// Only the presence of this file counts: when it exists, screenshots are BMP instead of JPG.
constexpr const char* bmp_marker = "output_bmp.sys";

// A class with only a virtual destructor, one object of it for the life of
// the program; it holds nothing.
class EngineLifetime
{
public:
    virtual ~EngineLifetime() = default;
};
[[maybe_unused]] EngineLifetime engine_lifetime;

} // namespace

// Returns 0 only when the device or its screen buffers fail. The results of most later steps are
// not looked at, so a new step that can fail has to report it itself.
int Sysen::start_resources()
{
    display_modes.select(startup_mode.index);
    if (!engine_device.init_device())
        return 0;
    engine_device.bind_display(palette_file);
    if (!engine_device.attach_buffers())
        return 0;
    async_io.init();

    engine_device.textures_init();
    scene_services().reset_scene();
    scene_services().create_camera();
    if (engine_device.hdr_supported())
        scene_services().hdr_init();
    ui2d_services().view_start();

    game_clock.init(2007, 1, 1, 0.0f, 0, 0.0f, 1440.0f);

    sound_services().sound3d_init();
    sound_services().music_init();
    // The volumes come from game_settings, which therefore has to be filled before this method
    // runs.
    sound_services().music_change_volume(game_settings.cfg.music_volume);
    sound_services().sound_fx_set_volume(game_settings.cfg.sound_volume);

    // A missing file keeps the default code page.
    load_code_page(code_page_file);
    basic_texts.load();
    ui2d_services().fonts_init_all("font_verdana_10_bold", "CEN_12", 2, 1, 0);

    input.init();
    mousecr.init(static_cast<int>(engine_device.back_buffer_count()));
    // Said once, here: the cursor is built again at every focus gain.
    if (const int shape = mousecr.damaged_shape())
        error_handler.error_box("Damaged file %s: cursor shape %d has no whole image.",
                                Mousecr::images_file, shape);
    mousecr.set_shape(1);
    // Needs input.init above, since the cursor starts at the input's position.
    mousecr.set_pos(input.x, input.y);
    input.hide_cursor();

    ui2d_services().help_load("HELP.RES");

    gameset.init();
    // Valid set numbers start at 1; anything lower means the set was not found.
    const int16_t standard = gameset.find_set(standard_set);
    if (standard < 1) // everything after this step reads the standard set
        File::missing("Error opening file %s.", "RESOURCE\\STD.SET");
    gameset.open_set(standard);

    misc.randomize();

    ime_support.init();
    ime_support.enable(true);
    key_state.clear();

    effect_services().tex_effects_init();
    effect_services().model_dirs_init();
    scene_services().bone_names_init();
    effect_services().particles_models_anims_init();
    table_services().create_registry();
    table_services().register_unit_animations(1);
    table_services().load_level(1);
    sound_services().sound_table_load();
    effect_services().animation_res_init();
    path_services().navmesh_init_table();
    effect_services().effects_lists_init();
    return 1;
}

// Runs roughly backwards through start_resources, though not exactly: the sound table, for
// instance, goes before the animation resources. Check what a step still uses before moving it.
void Sysen::stop_resources()
{
    effect_services().effects_lists_free();

    path_services().navmesh_free_table();
    sound_services().sound_table_free();
    effect_services().animation_res_free();
    table_services().unload();
    effect_services().particles_models_anims_free();
    scene_services().bone_names_free();
    effect_services().model_dirs_free();
    effect_services().tex_effects_free();

    key_state.clear();
    ime_support.free();
    gameset.free();
    ui2d_services().help_free();
    mousecr.free();
    input.free();
    ui2d_services().fonts_free_all();
    basic_texts.free();

    // Both saves happen while the display and the device still exist, as the video settings are
    // written by engine_device.
    game_settings.save();
    engine_device.save_video_settings();
    game_flow_services().profile_free();

    ui2d_services().view_stop();
    // Called again further down, so it has to accept that nothing is left to release.
    scene_services().release_camera_and_scene();
    // Also runs where start_resources skipped hdr_init for lack of support.
    scene_services().hdr_release();
    engine_device.textures_free();
    async_io.shutdown();

    // The camera and scene once more, as the display goes.
    scene_services().release_camera_and_scene();
    engine_device.release_display();

    // Music stops before the 3D sound, the reverse of their start.
    sound_services().music_shutdown();
    sound_services().sound3d_shutdown();
    engine_device.release_device();
    // Has no partner in start_resources: the clock is measured earlier, in start_up_before_window.
    cpu_usage.free();
}

void Sysen::frame_update(Camera* camera)
{
    // The clock moves first, so the steps below work with this frame's time.
    game_clock.tick();
    effect_services().process_flares_and_halos(camera);
    // Without a camera only the lights are skipped; the flare and water steps are still called and
    // receive the null.
    if (camera)
        effect_services().update_lights(camera);
    effect_services().process_water_and_particles(camera);
    sound_services().music_update();
    sound_services().sound_fx_update();
}

// Takes the lowest free number, so gaps are filled: with 000 and 002 present, the result is 001.
// The extension is part of the test, so BMP and JPG files are numbered separately. A full name
// takes 26 bytes with its closing zero; a smaller buffer would cut it. On false, out holds the
// last name tried, 998.
bool Sysen::screenshot_name(char* out, int size, bool bmp)
{
    for (int n = 0; n <= 998; ++n) {
        std::snprintf(out, static_cast<size_t>(size), "%sTavrin-%03d.%s", screenshot_folder, n,
                      bmp ? "BMP" : "JPG");
        if (!Misc::file_exists(out))
            return true;
    }
    return false;
}

void Sysen::screenshot()
{
    const bool bmp = Misc::file_exists(bmp_marker);
    if (!Misc::dir_exists(screenshot_folder))
        plat::create_folder(screenshot_folder);
    char name[300];
    // With all names taken nothing is saved; the user folder is tried only after a failed save.
    if (!screenshot_name(name, sizeof name, bmp))
        return;
    if (engine_device.save_screen(name, bmp))
        return;
    // The current folder may not be writable: the user folder then.
    char alt[sizeof user_folder + sizeof name];
    // The two are joined without a separator, so user_folder has to end in one. The size of alt
    // also relies on user_folder being an array, not a pointer.
    std::snprintf(alt, sizeof alt, "%s%s", user_folder, screenshot_folder);
    if (!Misc::dir_exists(alt))
        plat::create_folder(alt);
    // Counts afresh in the user folder, so the number can differ from the one in name. Only the
    // first free name is tried.
    for (int n = 0; n <= 998; ++n) {
        std::snprintf(alt, sizeof alt, "%s%sTavrin-%03d.%s", user_folder, screenshot_folder, n,
                      bmp ? "BMP" : "JPG");
        if (!Misc::file_exists(alt)) {
            engine_device.save_screen(alt, bmp); // a failure is silent
            return;
        }
    }
}

// Looks the model up by key and loads it only when no slot is found, so repeated calls share one
// slot. Folder and name are joined as they are: "TREES\" and "OAK" give "TREES\OAK", so the folder
// brings its own separator. Null counts as empty text, and a key is cut at 255 characters.
Model* acquire_model_by_name(const char* folder, const char* name, int16_t* slot)
{
    char key[256];
    std::snprintf(key, sizeof key, "%s%s", folder ? folder : "", name ? name : "");
    int16_t n = effect_services().model_find(key);
    if (n < 1)
        n = effect_services().model_load(folder ? folder : "", name ? name : "", key);
    // Written even when loading gave a number below 1, so the caller can tell failure from the
    // slot too.
    if (slot)
        *slot = n;
    return effect_services().model_acquire(n);
}

// The slot number stays in *slot, so the caller has to keep to one release for each acquire.
void release_model_by_slot(int16_t* slot)
{
    if (slot)
        effect_services().model_release(*slot);
}

// With a null out nothing is read or written.
void current_camera_position(D3DVECTOR* out)
{
    if (!out)
        return;
    float p[3];
    scene_services().camera_position(scene_services().current_camera(), p);
    out->x = p[0], out->y = p[1], out->z = p[2];
}

float reflection_max_distance_sq()
{
    // 2000 units squared. Comparing squared distances spares a square root, so any new limit has
    // to be squared as well: 1500 becomes 2250000.
    return 4000000.0f;
}
