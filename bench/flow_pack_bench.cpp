// The way back to the main menu from a game in the demo town, in-process as
// the program runs on the demo pack and the null device: the systems freed
// and made again, at most 20 ms (the save folder's scan is neutral here).
// Each pass frees a game started afresh, its start left out of the figure.
// Beside it a new game in the demo town started as the main menu starts it,
// behind the real loading screen in 1024 x 768 and, in the same pass, with
// the null screen services and no loading screen at all: the ratio of the
// two, and the loading screen's presents a start and their share of it.
#include "AtMainMenu.h"
#include "NewGameStarts.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "support/TestInstall.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_ReturnToMainMenu(benchmark::State& state)
{
    main_menu_bench::at_main_menu(
        state, [](const TestInstall&) {},
        [&state] {
            const int32_t lakeport = town_res.find("Lakeport");
            for (auto _ : state) {
                state.PauseTiming();
                game.free_systems();
                game.init_systems();
                game.new_game_in_town(lakeport);
                state.ResumeTiming();
                game.return_to_main_menu();
            }
        });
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
