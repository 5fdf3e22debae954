// A frame of the program inside the demo inn's lobby with a front desk in
// view, headless on the null device, beside the same game's frame over the
// town: the whole frame as the main loop runs it, after the lobby's loading
// and the loader have settled.
#include "LobbyFrames.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LobbyFrameNull(benchmark::State& state)
{
    lobby_frames::time_frames(state, false, true);
}
BENCHMARK(BM_LobbyFrameNull)->Unit(benchmark::kMillisecond);

void BM_TownFrameNull(benchmark::State& state)
{
    lobby_frames::time_frames(state, false, false);
}
BENCHMARK(BM_TownFrameNull)->Unit(benchmark::kMillisecond);

} // namespace
