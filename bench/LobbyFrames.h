// Frames inside the demo inn's lobby, in-process as the program runs on the
// demo pack: a new game in the demo town started as the main menu starts it,
// the inn built on its land with the land editor and entered as a click on
// it enters it, a front desk placed on the lobby with the item cursor and the
// camera aimed at it; then the program's own frame (measure, process, input,
// tick and draw, present) again and again. Headless on the null device, or
// on the gl device under the X server that DISPLAY names.
#pragma once

#include "AtMainMenu.h"
#include "en/GameSys.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "ilib/AsyncFile.h"
#include "support/DemoInnLobby.h"
#include "support/TestInstall.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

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
    auto prepare = [gl](const TestInstall& dir) {
        dir.write("user/My Games/Tavrin/VCONFIG.DAT", main_menu_bench::video_settings_1024());
        ::setenv("TAVRIN_USER_DIR", (dir / "user").c_str(), 1);
        if (gl) {
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("TAVRIN_HEADLESS");
        } else {
            ::setenv("TAVRIN_HEADLESS", "1", 1);
        }
    };
    bool started = false, ok = false;
    const bool ran = main_menu_bench::run_to_main_menu(prepare, [&] {
        if (!started) {
            started = true;
            game.free_systems();
            game.init_systems();
            game_sys.set_screen(GameSys::screen_game);
            game.new_game_in_town(town_res.find("Lakeport"));
            return false;
        }
        if (demo_inn::lobby_with_desk(enter)) {
            ok = true;
            frames();
        }
        return true;
    });
    ::unsetenv("TAVRIN_USER_DIR");
    return ran && ok;
}

// The benchmark's iterations each one frame, once the lobby (or, without
// enter, the town) has settled.
inline void time_frames(benchmark::State& state, bool gl, bool enter)
{
    const bool ok = in_lobby(gl, enter, [&state] {
        settle();
        for (auto _ : state)
            frame();
    });
    if (!ok)
        state.SkipWithError("the inn's lobby was not reached");
}

} // namespace lobby_frames
