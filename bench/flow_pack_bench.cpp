// The way back to the main menu from a game in the demo town, in-process as
// the program runs on the demo pack and the null device: the systems freed
// and made again, at most 20 ms (the save folder's scan is neutral here).
// Each pass frees a game started afresh, its start left out of the figure.
// Beside it a new game in the demo town started as the main menu starts it,
// behind the real loading screen in 1024 x 768 and, in the same pass, with
// the null screen services and no loading screen at all: the ratio of the
// two, and the loading screen's presents a start and their share of it.
#include "Entry.h"
#include "NewGameStarts.h"
#include "Services.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "r3u/R3u.h"
#include "support/ProgramInstall.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

void post_close_request();

namespace {

void BM_ReturnToMainMenu(benchmark::State& state)
{
    TestInstall dir{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_dir{dir.path()};
    install_program(dir, TAVRIN_MODULE_DIR);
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
        done = true;
        const int32_t lakeport = town_res.find("Lakeport");
        for (auto _ : state) {
            state.PauseTiming();
            game.free_systems();
            game.init_systems();
            game.new_game_in_town(lakeport);
            state.ResumeTiming();
            game.return_to_main_menu();
        }
        post_close_request();
    };
    std::vector<const char*> args = {"tavrin", "-sound", "0"};
    if (tavrin_entry(static_cast<int>(args.size()), args.data()) != 0 || !done)
        state.SkipWithError("the program did not reach its main menu");
    services.reset();
    r3u_unload();
    uninstall_program();
}
BENCHMARK(BM_ReturnToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_NewGameBehindTheLoadingScreen(benchmark::State& state)
{
    new_game_bench::new_game_starts(state, false);
}
BENCHMARK(BM_NewGameBehindTheLoadingScreen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

} // namespace
