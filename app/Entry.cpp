/*
 * Takes the game from process start to exit code. tavrin_entry joins the arguments into one
 * command line and gives it to run, which brings up the engine, loads settings and profile, plays
 * the logo videos and then stays in the game loop until no restart is wanted. A failed start
 * leaves run before that loop and skips its closing calls, yet the loader is still shut down in
 * tavrin_entry.
 */
#include "Entry.h"

#include "en/CpuUsage.h"
#include "en/CrashReport.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Startup.h"
#include "en/UserFolder.h"
#include "en/services/FirmServices.h"
#include "en/services/GameFlowServices.h"
#include "en/services/SceneServices.h"
#include "en/services/SoundServices.h"
#include "en3d/Sys3D.h"
#include "en3d/SysenDevice.h"
#include "en3d/VideoConfig.h"
#include "ilib/AsyncFile.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"
#include "win32/MsgBox.h"
#include "window/StopRequest.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int normal_end = 0;
constexpr int failed_start = 1;
constexpr int startup_mode_width = 1280;

void play_video(const char* file)
{
    const uint32_t source = sound_services().new_source();
    if (sound_services().video_open(file, source)) {
        // These flags live in game_sys and outlast one call, so without the reset the second logo
        // would enter the loop with whatever the first one left.
        game_sys.video_start = 0;
        game_sys.video_started = 0;
        game_sys.video_ended = 0;
        game_sys.modal_loop();
    }
    sound_services().delete_source(source);
}

int run(const char* command_line)
{
    if (!start_up_before_window(command_line))
        return failed_start;

    install_engine_device();
    if (!game_sys.init(nullptr))
        return failed_start;

    make_user_folder(game_sys.window);
    // Kept past the reset, because fresh settings also take the adapter info further down, once
    // they have been applied.
    const bool settings_missing = !game_settings.load_file("CONFIG.DAT");
    if (settings_missing)
        game_settings.reset();
    if (!video_config.load_file("VCONFIG.DAT"))
        video_config.reset();
    if (!game_flow_services().profile_load("PROFILE.DAT"))
        game_flow_services().profile_init_empty();

    error_handler.on_fatal = nullptr;
    error_handler.before_box = before_box_hook;
    error_handler.after_box = after_box_hook;

    game_settings.apply(nullptr);
    if (settings_missing)
        game_settings.read_adapter_info(scene_services().current_camera());
    game_settings.check_graphics();
    sys3d.create_depth_buffer(1024, 1024);

    if (!Misc::file_exists("SKIPAVI.SYS")) {
        play_video("logo\\logo.wmv");
        play_video("logo\\Corvane Logo.wmv");
    }

    // A requested restart repeats only this body; window, settings and profile stay loaded. A set
    // quit flag wins over the request.
    do {
        game_flow_services().game_init();
        game_sys.set_screen(GameSys::screen_front_end);
        cpu_usage.init();
        // Only the width is compared: 1280 skips the look-up at any height, while 1920 by 1080 is
        // looked up.
        if (video_config.width != startup_mode_width) {
            // A size that no offered mode has keeps the current mode.
            const int mode = Sys3D::find_display_mode(video_config.width, video_config.height);
            if (mode >= 0)
                game_sys.change_display_mode(mode);
        }
        game_flow_services().game_run();
        game_flow_services().game_deinit();
    } while (firm_services().client_restart_requested() && !game_sys.quit);

    firm_services().client_close();
    game_sys.shutdown();
    return normal_end;
}

} // namespace

int tavrin_entry(int argc, const char* const* argv)
{
    // The crash guard first: every later step runs under it.
    crash_report.bind_debug_help();
    crash_report.arm(nullptr);
    // Ctrl-C and a stop request end the game as closing its window does.
    plat::arm_stop_signals();

    const std::string command_line = command_line_from_args(argc, argv);
    const int result = run(command_line.c_str());
    // The loader's thread must be gone before the globals go.
    async_io.shutdown();
    return result;
}
