// The guests' judgement of their hotel: one needs update (mood sum and
// satisfaction with its scan of open opinions) for each of 2,000 guests
// holding 20 opinions each (time a guest), the daily update of 2,000
// guests of a hotel with 20 floors of 25 rooms, the rooms sharing 14
// layouts or each with its own (time all of them), and 2,000 guests
// recording 10 opinions each (time an opinion).
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/Dynarr.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "units/UnitGuest.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t guest_count = 2000;

struct Hotel
{
    Firm* firm = nullptr;
    std::vector<UnitGuest*> guests;

    // Rooms share 14 layouts, one of each kind, unless each has its own.
    Hotel(int32_t floors, int32_t rooms_per_floor, bool own_layouts = false)
    {
        firm = firm_list.get(firm_list.append(new Firm()));
        set_test_firm_type(*firm, 2);
        std::vector<int32_t> kinds;
        for (int32_t k = 1; k <= 14; ++k) {
            Layout& l = *layout_list.get(layout_list.add());
            l.kind = k;
            l.rating = 10.0f * static_cast<float>(k % 7);
            l.firm = firm->number;
            firm->add_layout(l.number);
            kinds.push_back(l.number);
        }
        for (int32_t f = 0; f < floors; ++f) {
            const int32_t fn = add_test_floor();
            set_test_floor_grid(*floor_list.get(fn), 64, 64);
            firm->add_floor(fn);
            for (int32_t r = 0; r < rooms_per_floor; ++r) {
                Room& room = add_test_room(fn, 2 * r, 0, 2 * r + 1, 1);
                int32_t l = kinds[static_cast<size_t>((f + r) % 14)];
                if (own_layouts) {
                    const Layout& like = *layout_list.get(l);
                    Layout& mine = *layout_list.get(layout_list.add());
                    mine.kind = like.kind;
                    mine.rating = like.rating;
                    mine.firm = firm->number;
                    firm->add_layout(mine.number);
                    l = mine.number;
                }
                room.layout = l;
                layout_list.get(l)->add_room_number(room.number);
            }
        }
        add_test_unit_row("GUEST", 1);
        for (int32_t n = 0; n < guest_count; ++n) {
            auto& g = dynamic_cast<UnitGuest&>(add_test_unit(unit_res.count));
            g.home_firm = g.firm = firm->number;
            g.block.room = 1 + n % (floors * rooms_per_floor);
            for (int32_t k = 0; k < UnitGuest::categories; ++k)
                g.block.moods[k] = static_cast<float>((n + k) % 40 - 20);
            guests.push_back(&g);
        }
    }
    ~Hotel()
    {
        OpinionList::clear();
        clear_test_units();
        free_test_rooms();
        layout_list.free();
        floor_list.free();
        firm_list.clear();
        clear_test_firm_rows();
    }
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

void BM_DailyUpdateOfAHotelsGuests(benchmark::State& state)
{
    Hotel h(20, 25);
    for (auto _ : state)
        for (UnitGuest* g : h.guests)
            g->daily_update();
    state.SetLabel("2,000 guests");
}
BENCHMARK(BM_DailyUpdateOfAHotelsGuests)->Unit(benchmark::kMillisecond);

void BM_DailyUpdateWithALayoutForEachRoom(benchmark::State& state)
{
    Hotel h(20, 25, true);
    for (auto _ : state)
        for (UnitGuest* g : h.guests)
            g->daily_update();
    state.SetLabel("2,000 guests");
}
BENCHMARK(BM_DailyUpdateWithALayoutForEachRoom)->Unit(benchmark::kMillisecond);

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
