// The program left alone, in-process on the demo pack and the null device
// as it runs headless: ten seconds at the main menu, then ten seconds in a
// game in the demo town started as the main menu's start button starts it.
// Each stretch is measured as the process's user and system time over the
// wall time it took (the share of one core, goal at most 0.10) and the
// frames it ran; a short settling time goes before each.
#include "AtMainMenu.h"
#include "Services.h"
#include "en/GameSys.h"
#include "en/services/MenuServices.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "r3u/R3u.h"
#include "support/ProgramInstall.h"
#include "support/RecordingServices.h"
#include "support/TestInstall.h"
#include "window/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

void post_close_request();

namespace {

constexpr int main_menu = 4;
constexpr double settle_seconds = 2.0;
constexpr double measure_seconds = 10.0;

double now_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double cpu_seconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// One stretch of the program left alone.
struct Stretch
{
    double wall = 0.0, cpu = 0.0;
    int64_t frames = 0;
    double core_share() const { return wall > 0.0 ? cpu / wall : 0.0; }
    double fps() const { return wall > 0.0 ? double(frames) / wall : 0.0; }
};

// A left click at the screen position's window point, in three frames:
// the pointer there, the button down, the button up.
bool click_step(int step, int32_t x, int32_t y)
{
    SDL_Window* w = plat::sdl_window_of(game_sys.window);
    if (!w)
        return false;
    SDL_Event e{};
    if (step == 0) {
        SDL_WarpMouseInWindow(w, x, y);
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(w);
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = 1;
    } else {
        e.type = step == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(w);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = step == 1 ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return SDL_PushEvent(&e) == 1;
}

// The two stretches, or false when the program never reached its main menu.
bool run_idle(Stretch& menu, Stretch& game)
{
    TestInstall dir{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_dir{dir.path()};
    install_program(dir, TAVRIN_MODULE_DIR);
    dir.write("user/My Games/Tavrin/VCONFIG.DAT", main_menu_bench::video_settings_1024());
    game_sys.quit = 0;
    game_sys.close_requested = 0;
    no_sound = 0;
    install_services();
    // The game flow's calls, seen on their way to its own supplier; the log
    // is emptied at each step.
    ServiceLog log;
    RecordingGameFlowServices flow{log, game_flow_services()};
    install_game_flow_services(&flow);

    enum Phase
    {
        to_menu,
        menu_settle,
        menu_measure,
        start,
        game_settle,
        game_measure,
        done
    };
    Phase phase = to_menu;
    double since = 0.0, cpu0 = 0.0;
    int64_t frames = 0;
    auto finish = [&](Stretch& s, Phase next) {
        s.wall = now_seconds() - since;
        s.cpu = cpu_seconds() - cpu0;
        s.frames = frames;
        phase = next;
        since = now_seconds();
    };
    auto on_step = [&] {
        log.clear();
        ++frames;
        const double t = now_seconds();
        switch (phase) {
        case to_menu:
            if (menu_services().visible(main_menu)) {
                phase = menu_settle;
                since = t;
            }
            break;
        case menu_settle:
        case game_settle:
            if (t - since >= settle_seconds) {
                phase = phase == menu_settle ? menu_measure : game_measure;
                since = t;
                cpu0 = cpu_seconds();
                frames = 0;
            }
            break;
        case menu_measure:
            if (t - since >= measure_seconds)
                finish(menu, start);
            break;
        case game_measure:
            if (t - since >= measure_seconds) {
                finish(game, done);
                post_close_request();
            }
            break;
        default:
            break;
        }
    };
    int click = 0;
    // At a frame's input step, where the main menu's buttons act.
    auto on_input = [&] {
        if (phase != start)
            return;
        if (!menu_services().visible(main_menu)) {
            phase = game_settle;
            since = now_seconds();
            return;
        }
        // The window is the screen's size: its points are screen positions.
        int32_t l = 0, t = 0, r = 0, b = 0;
        if (click < 3 &&
            Menu::screen_rect(menu_manager.menu_set->main_menu.start_button, l, t, r, b))
            click_step(click++, (l + r) / 2, (t + b) / 2);
    };
    log.on_call = [&](const std::string& call) {
        if (call == "game_flow.game_step")
            on_step();
        else if (call == "game_flow.shortcuts")
            on_input();
    };

    std::vector<const char*> args = {"tavrin", "-sound", "0"};
    const int result = tavrin_entry(static_cast<int>(args.size()), args.data());
    install_game_flow_services(nullptr);
    r3u_unload();
    uninstall_program();
    return result == 0 && phase == done;
}

void BM_IdleHeadless(benchmark::State& state)
{
    Stretch menu, game;
    for (auto _ : state) {
        if (!run_idle(menu, game)) {
            state.SkipWithError("the program did not reach its main menu and a game");
            return;
        }
        state.SetIterationTime(menu.wall + game.wall);
    }
    state.counters["menu_core"] = menu.core_share();
    state.counters["menu_fps"] = menu.fps();
    state.counters["game_core"] = game.core_share();
    state.counters["game_fps"] = game.fps();
}
BENCHMARK(BM_IdleHeadless)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace
