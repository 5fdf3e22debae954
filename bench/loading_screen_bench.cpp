// The loading screen's cost per percentage change on the null device: the
// background and the bar queued, rendered and presented, for the scenario
// kind's one-piece bar and the start kind's three-piece bar.
#include "en/GameSys.h"
#include "screens/i_loadingscreen.h"
#include "support/Recording2D.h"

#include <benchmark/benchmark.h>

namespace {

void SetPercent(benchmark::State& state)
{
    Recording2D rec(2);
    loading_screen.pictures[0] = rec.texture(nullptr, 1024, 768);
    loading_screen.pictures[1] = rec.texture(nullptr, 513, 27);
    loading_screen.pictures[2] = rec.texture(nullptr, 513, 27);
    loading_screen.kind = static_cast<int8_t>(state.range(0));
    loading_screen.active = 1;
    game_sys.screen = GameSys::screen_shutdown;
    int32_t p = 0;
    for (auto _ : state) {
        loading_screen.set_percent(p, 0);
        p = p == 100 ? 0 : p + 1;
    }
    loading_screen.active = 0;
    loading_screen.free_pictures();
    loading_screen.kind = 0;
}
BENCHMARK(SetPercent)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
