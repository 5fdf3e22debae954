// A frame of the program inside the demo inn's lobby with a front desk in
// view on the gl device (Mesa's llvmpipe) in a 1024 x 768 window under Xvfb,
// beside the same game's frame over the town. A program of its own, as SDL
// picks its video driver once a process; run it alone, llvmpipe uses every
// core.
#include "LobbyFrames.h"
#include "support/Xvfb.h"

#include <benchmark/benchmark.h>

namespace {

void frames(benchmark::State& state, bool enter)
{
    Xvfb server;
    if (!server.ok()) {
        state.SkipWithError("no Xvfb to open a window on");
        return;
    }
    lobby_frames::time_frames(state, true, enter);
}

void BM_LobbyFrameGl(benchmark::State& state)
{
    frames(state, true);
}
BENCHMARK(BM_LobbyFrameGl)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TownFrameGl(benchmark::State& state)
{
    frames(state, false);
}
BENCHMARK(BM_TownFrameGl)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
