// The score sheet on the null device with the demo pack's dialog store: one
// frame of its update (six categories, the totals, the dates, the times and
// the time limit's bar), goal 0.2 ms.
#include "PackMenus.h"

#include "en/GameClock.h"
#include "flow/Game.h"
#include "menu/i_menuset.h"
#include "screens/i_finalscoremenu.h"

#include <benchmark/benchmark.h>

namespace {

void FinalScoreFrame(benchmark::State& state)
{
    PackMenus pack;
    game_clock.first_day = 1000;
    game_clock.day = 1200;
    game.deadline = 1400;
    game.end_result = 1;
    FinalScoreMenu& m = menu_manager.menu_set->final_score_menu;
    menu_manager.show_menu(63);
    if (!m.dialog || !m.ok_button) {
        state.SkipWithError("the pack has no score sheet");
    } else {
        for (auto _ : state) {
            m.update();
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(FinalScoreFrame)->Unit(benchmark::kMicrosecond);

} // namespace
