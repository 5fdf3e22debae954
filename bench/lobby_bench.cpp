// A frame of the program inside the demo inn's lobby with a front desk in
// view, headless on the null device, beside the same game's frame over the
// town: the whole frame as the main loop runs it, after the lobby's loading
// and the loader have settled.
#include "LobbyFrames.h"

#include <benchmark/benchmark.h>

namespace {

void frames(benchmark::State& state, bool enter)
{
    const bool ok = lobby_frames::in_lobby(false, enter, [&state] {
        lobby_frames::settle();
        for (auto _ : state)
            lobby_frames::frame();
    });
    if (!ok)
        state.SkipWithError("the inn's lobby was not reached");
}

void BM_LobbyFrameNull(benchmark::State& state)
{
    frames(state, true);
}
BENCHMARK(BM_LobbyFrameNull)->Unit(benchmark::kMillisecond);

void BM_TownFrameNull(benchmark::State& state)
{
    frames(state, false);
}
BENCHMARK(BM_TownFrameNull)->Unit(benchmark::kMillisecond);

} // namespace
