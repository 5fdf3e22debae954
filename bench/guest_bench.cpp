// The guests' judgement of their hotel: one needs update (mood sum and
// satisfaction with its scan of open opinions) for each of 2,000 guests
// holding 20 opinions each (time a guest), the daily update of 2,000
// guests of a hotel with 20 floors of 25 rooms in one pass, the rooms
// sharing 14 layouts or each with its own, and beside it each guest
// walking the layouts for itself (time all of them), and 2,000 guests
// recording 10 opinions each (time an opinion).
#include "firms/Firm.h"
#include "firms/Opinion.h"
#include "ilib/Dynarr.h"
#include "support/TestHotel.h"
#include "units/UnitGuest.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t guest_count = 2000;

// 2,000 guests of a hotel of the given floors and rooms, taken back at the
// end of the case.
struct Hotel : TestHotel
{
    Hotel(int32_t floors, int32_t rooms_per_floor, bool own_layouts = false)
        : TestHotel(floors, rooms_per_floor, guest_count, own_layouts)
    {}
    ~Hotel() { clear_test_hotels(); }
};

void BM_GuestNeedsWithTwentyOpinions(benchmark::State& state)
{
    Hotel h(1, 4);
    // Twenty open opinions, resolved or shared wishes none: every guest's
    // scan reads its whole list.
    for (int32_t n = 1; n <= 20; ++n) {
        auto o = std::make_unique<Opinion>();
        o->set(n % 16 + 1, h.firm->number, 0, 0, n, 0);
        OpinionList::merge(std::move(o));
    }
    for (UnitGuest* g : h.guests)
        for (int32_t n = 1; n <= 20; ++n)
            g->opinions->add(&n);
    for (auto _ : state)
        for (UnitGuest* g : h.guests)
            benchmark::DoNotOptimize(g->update_needs());
    state.SetItemsProcessed(state.iterations() * guest_count);
    state.SetLabel("per guest");
}
BENCHMARK(BM_GuestNeedsWithTwentyOpinions)->Unit(benchmark::kNanosecond);

// The daily updates as the firm's daily step runs them, in one pass.
void daily_pass(const Hotel& h)
{
    const GuestDailyPass pass;
    for (UnitGuest* g : h.guests)
        g->daily_update();
}

void BM_DailyUpdateOfAHotelsGuests(benchmark::State& state)
{
    Hotel h(20, 25);
    for (auto _ : state)
        daily_pass(h);
    state.SetLabel("2,000 guests");
}
BENCHMARK(BM_DailyUpdateOfAHotelsGuests)->Unit(benchmark::kMillisecond);

void BM_DailyUpdateWithALayoutForEachRoom(benchmark::State& state)
{
    Hotel h(20, 25, true);
    for (auto _ : state)
        daily_pass(h);
    state.SetLabel("2,000 guests");
}
BENCHMARK(BM_DailyUpdateWithALayoutForEachRoom)->Unit(benchmark::kMillisecond);

// Each guest walking the 500 layouts for itself, outside a pass.
void BM_DailyUpdateWithALayoutForEachRoomGuestByGuest(benchmark::State& state)
{
    Hotel h(20, 25, true);
    for (auto _ : state)
        for (UnitGuest* g : h.guests)
            g->daily_update();
    state.SetLabel("2,000 guests");
}
BENCHMARK(BM_DailyUpdateWithALayoutForEachRoomGuestByGuest)->Unit(benchmark::kMillisecond);

void BM_AddOpinionTenEachForTwoThousandGuests(benchmark::State& state)
{
    Hotel h(1, 4);
    for (auto _ : state) {
        state.PauseTiming();
        OpinionList::clear();
        for (UnitGuest* g : h.guests)
            g->opinions->clear(0);
        state.ResumeTiming();
        // Guests of 50 kinds: 500 opinions in the list, each merged by 40.
        for (UnitGuest* g : h.guests)
            for (int32_t k = 1; k <= 10; ++k)
                benchmark::DoNotOptimize(
                    g->add_opinion(10 + k % 5, 0, 0, k + g->unit_number % 50 * 10, 0));
    }
    state.SetItemsProcessed(state.iterations() * guest_count * 10);
    state.SetLabel("per opinion");
}
BENCHMARK(BM_AddOpinionTenEachForTwoThousandGuests)->Unit(benchmark::kMillisecond);

} // namespace
