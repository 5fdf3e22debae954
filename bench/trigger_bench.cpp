// The frame's purge of the timed triggers: 2,000 pending sounds of which
// half are due, beside a plain erase-remove pass with the same
// tests over the same records. The purge should cost at most 1.2 times the
// plain pass.
#include "flow/TriggerList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t trigger_count = 2000;
constexpr uint32_t now = 100000;
constexpr uint32_t frame_step = 16;

// Sound triggers of items that are not there, waiting (at a later time) or
// due (now): a due one acts and goes.
void add(TriggerList& list, int32_t n, uint32_t at)
{
    for (int32_t i = 0; i < n; ++i)
        list.add(Trigger::play_sound, Trigger::sound, 1, Trigger::item, 0, 1, 1.0f, 2.0f, 3.0f,
                 500.0f, 0, at, at, 1);
}

// The waiting half stays from pass to pass; the due half is added again
// before each, into the list's own storage.
void BM_TriggerPurge(benchmark::State& state)
{
    trigger_list.free_all();
    add(trigger_list, trigger_count / 2, now + 500);
    for (auto _ : state) {
        state.PauseTiming();
        add(trigger_list, trigger_count / 2, now);
        state.ResumeTiming();
        trigger_list.purge_at(now, frame_step);
        benchmark::DoNotOptimize(trigger_list.count());
    }
    trigger_list.free_all();
}
BENCHMARK(BM_TriggerPurge);

void BM_EraseRemoveBaseline(benchmark::State& state)
{
    trigger_list.free_all();
    add(trigger_list, trigger_count / 2, now + 500);
    add(trigger_list, trigger_count / 2, now);
    std::vector<Trigger> records;
    for (int32_t n = 1; n <= trigger_list.count(); ++n)
        records.push_back(*trigger_list.get(n));
    trigger_list.free_all();
    std::vector<Trigger> v;
    v.reserve(records.size());
    for (auto _ : state) {
        state.PauseTiming();
        v.assign(records.begin(), records.end());
        state.ResumeTiming();
        std::erase_if(v, [](Trigger& t) {
            return !(!t.is_expired(now) && t.targets_ok() && t.step(now, frame_step));
        });
        benchmark::DoNotOptimize(v.size());
    }
}
BENCHMARK(BM_EraseRemoveBaseline);

} // namespace
