// New games in the demo town behind the loading screen on the gl device
// (Mesa's llvmpipe) in a 1024 x 768 window under Xvfb, beside the same
// starts with the null screen services: the loading screen's presents a
// start and their share of its wall time. A program of its own, as SDL
// picks its video driver once a process; run it alone, llvmpipe uses every
// core.
#include "NewGameStarts.h"
#include "support/Xvfb.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NewGameOnGl(benchmark::State& state)
{
    Xvfb server;
    if (!server.ok()) {
        state.SkipWithError("no Xvfb to open a window on");
        return;
    }
    new_game_bench::new_game_starts(state, true);
}
BENCHMARK(BM_NewGameOnGl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
