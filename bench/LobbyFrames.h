// Frames inside the demo inn's lobby, in-process as the program runs on the
// demo pack: a new game in the demo town started as the main menu starts it,
// the inn built on its land with the land editor and entered as a click on
// it enters it, a front desk placed on the lobby with the item cursor and the
// camera aimed at it; then the program's own frame (measure, process, input,
// tick and draw, present) again and again. Headless on the null device, or
// on the gl device under the X server that DISPLAY names.
#pragma once

#include "AtMainMenu.h"
#include "Entry.h"
#include "Services.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "ilib/AsyncFile.h"
#include "r3u/R3u.h"
#include "support/DemoInnLobby.h"
#include "support/ProgramInstall.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

void post_close_request();

namespace lobby_frames {

// One frame as the main loop runs it; kept whole for a profiler to find.
[[gnu::noinline]] inline void frame()
{
    game_sys.measure_frame();
    game_sys.process();
    game_sys.refresh();
    game_sys.handle_frame_input();
    game_sys.advance();
    game_sys.redraw();
}

// Frames until the loader has read what they asked for, 30 at least.
inline void settle()
{
    for (int i = 0; i < 3000 && (i < 30 || !async_io.idle()); ++i)
        frame();
}

// The program until its main menu, a game started, the lobby built (and,
// with enter, entered); then
// `frames` (called once, inside a frame of the program) draws its frames,
// and the program is closed. False when a step failed.
template <class Frames> bool in_lobby(bool gl, bool enter, Frames frames)
{
    TestInstall dir{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_dir{dir.path()};
    install_program(dir, TAVRIN_MODULE_DIR);
    dir.write("user/My Games/Tavrin/VCONFIG.DAT", main_menu_bench::video_settings_1024());
    ::setenv("TAVRIN_USER_DIR", (dir / "user").c_str(), 1);
    if (gl) {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
    } else {
        ::setenv("TAVRIN_HEADLESS", "1", 1);
    }
    game_sys.quit = 0;
    game_sys.close_requested = 0;
    no_sound = 0;
    install_services();
    std::optional<RecordingServices> services;
    services.emplace();
    bool shown = false, started = false, done = false, ok = false;
    services->log.on_call = [&](const std::string& call) {
        ServiceLog& log = services->log;
        if (call == "menu.show" && !log.texts.empty() && log.texts.back().second == "4")
            shown = true;
        if (call != "game_flow.game_step" || !shown || done)
            return;
        if (!started) {
            started = true;
            game.free_systems();
            game.init_systems();
            game_sys.set_screen(GameSys::screen_game);
            game.new_game_in_town(town_res.find("Lakeport"));
            return;
        }
        done = true;
        if (demo_inn::lobby_with_desk(enter)) {
            ok = true;
            frames();
        }
        post_close_request();
    };
    std::vector<const char*> args = {"tavrin", "-sound", "0"};
    const int result = tavrin_entry(static_cast<int>(args.size()), args.data());
    services.reset();
    ::unsetenv("TAVRIN_USER_DIR");
    r3u_unload();
    uninstall_program();
    return result == 0 && ok;
}

} // namespace lobby_frames
