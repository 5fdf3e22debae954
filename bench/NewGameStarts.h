// New games in the demo town started as the main menu starts them, in-process
// on the demo pack: each pass once behind the real loading screen in
// 1024 x 768 and once with the null screen services and no loading screen.
// Counters: the null start's time, the ratio of the two (and of their
// new_game_in_town alone), the loading screen's presents a start and the
// share of the start they take.
#pragma once

#include "AtMainMenu.h"
#include "Services.h"
#include "en/EngineDevice.h"
#include "en/GameSys.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "screens/InterfaceScreenServices.h"
#include "screens/i_loadingscreen.h"
#include "services/ScreenServices.h"
#include "support/TestInstall.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace new_game_bench {

// The presents of the device, counted and timed.
inline int presents = 0;
inline double present_seconds = 0.0;
inline void (*device_present)() = nullptr;

inline void counted_present()
{
    const auto t0 = std::chrono::steady_clock::now();
    device_present();
    present_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++presents;
}

// The program on the demo pack until its main menu, then new games started
// as the main menu starts them, each with the loading screen and then with
// the null screen services; on the gl device under the X server that
// DISPLAY names when gl is set, else headless on the null device.
inline void new_game_starts(benchmark::State& state, bool gl)
{
    const auto prepare = [gl](const TestInstall& dir) {
        dir.write("user/My Games/Tavrin/VCONFIG.DAT", main_menu_bench::video_settings_1024());
        if (gl) {
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("TAVRIN_HEADLESS");
            ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        }
    };
    main_menu_bench::at_main_menu(state, prepare, [&state] {
        const int32_t lakeport = town_res.find("Lakeport");
        // The main menu's start, with or without the loading screen; the
        // time of its new_game_in_town alone added to town_seconds.
        auto start = [lakeport](bool screen, double& town_seconds) {
            if (screen)
                loading_screen.begin(LoadingScreen::kind_game_start);
            game.free_systems();
            if (screen)
                loading_screen.set_percent(20, 0);
            game.init_systems();
            if (screen)
                loading_screen.set_percent(30, 0);
            game_sys.set_screen(GameSys::screen_game);
            const auto t0 = std::chrono::steady_clock::now();
            game.new_game_in_town(lakeport);
            town_seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (screen) {
                loading_screen.set_percent(100, 1);
                loading_screen.end();
            }
        };
        device_present = engine_device.present;
        engine_device.present = counted_present;
        double with_screen = 0.0, without = 0.0, shown_presents = 0.0, shown_present_time = 0.0;
        double town_with = 0.0, town_without = 0.0;
        for (auto _ : state) {
            // A start follows the way back to the main menu, which leaves
            // the exit kind's pictures: each start loads its own kind's.
            state.PauseTiming();
            loading_screen.set_kind(LoadingScreen::kind_exit);
            state.ResumeTiming();
            presents = 0;
            present_seconds = 0.0;
            const auto t0 = std::chrono::steady_clock::now();
            start(true, town_with);
            const auto t1 = std::chrono::steady_clock::now();
            shown_presents += presents;
            shown_present_time += present_seconds;
            install_screen_services(nullptr);
            start(false, town_without);
            const auto t2 = std::chrono::steady_clock::now();
            install_screen_services(&interface_screen_services);
            const double a = std::chrono::duration<double>(t1 - t0).count();
            with_screen += a;
            without += std::chrono::duration<double>(t2 - t1).count();
            state.SetIterationTime(a);
        }
        engine_device.present = device_present;
        const double n = double(state.iterations());
        state.counters["null_ms"] = without / n * 1000.0;
        state.counters["ratio"] = without > 0.0 ? with_screen / without : 0.0;
        state.counters["presents"] = shown_presents / n;
        state.counters["present_share"] =
            with_screen > 0.0 ? shown_present_time / with_screen : 0.0;
        state.counters["town_ratio"] = town_without > 0.0 ? town_with / town_without : 0.0;
    });
}

} // namespace new_game_bench
