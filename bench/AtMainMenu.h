// The program run in-process on the demo pack and the null services until
// its main menu is shown; from the next game step on the benchmark's steps
// run, then the program is asked to close. The install folder is current all
// the while, and prepare(dir) sees it before the program starts.
#pragma once

#include "Entry.h"
#include "Services.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "r3u/R3u.h"
#include "support/ProgramInstall.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

void post_close_request();

namespace main_menu_bench {

// The 29 bytes of "VCONFIG.DAT": 1024 x 768, 32 bits, windowed.
inline std::string video_settings_1024()
{
    std::string b;
    for (int32_t v : {0, 1024, 768, 32, 60, 0, 0})
        for (int i = 0; i < 4; ++i)
            b += char((uint32_t(v) >> (8 * i)) & 0xFF);
    return b + char(1);
}

// The program on the demo pack until its main menu; then `step`, called at
// each game step of the program, until it answers true, and the program is
// closed. False when the program failed or never got that far.
template <class Prepare, class Step> bool run_to_main_menu(Prepare prepare, Step step)
{
    TestInstall dir{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_dir{dir.path()};
    install_program(dir, TAVRIN_MODULE_DIR);
    prepare(dir);
    game_sys.quit = 0;
    game_sys.close_requested = 0;
    no_sound = 0;
    install_services();
    std::optional<RecordingServices> services;
    services.emplace();
    bool shown = false, done = false;
    services->log.on_call = [&](const std::string& call) {
        ServiceLog& log = services->log;
        if (call == "menu.show" && !log.texts.empty() && log.texts.back().second == "4")
            shown = true;
        if (call != "game_flow.game_step" || !shown || done)
            return;
        // Set first: the step's own frames come through here again.
        done = true;
        if (!step()) {
            done = false;
            return;
        }
        post_close_request();
    };
    std::vector<const char*> args = {"tavrin", "-sound", "0"};
    const int result = tavrin_entry(static_cast<int>(args.size()), args.data());
    services.reset();
    r3u_unload();
    uninstall_program();
    return result == 0 && done;
}

// `body` once at the main menu, inside a frame of the program.
template <class Prepare, class Body>
void at_main_menu(benchmark::State& state, Prepare prepare, Body body)
{
    if (!run_to_main_menu(prepare, [&] {
            body();
            return true;
        }))
        state.SkipWithError("the program did not reach its main menu");
}

} // namespace main_menu_bench
