// The hotel details' room status page at its busiest: a frame (update,
// process, draw) of the page over a hotel of the player's group with 200
// layouts (150 of guest rooms, 4 rooms each), both graphs on 100 days and
// the whole hotel, so every draw walks 101 days of every layout (the goal:
// at most 2 ms). Null device, no dialog: the page's controls do not resolve.
// The satisfaction page's complaint and need counts of every guest room
// layout over 5,000 opinions, beside one pass over the opinion list counting
// both letters for every layout (the goal: at most 1.5 times that pass).
#include "detail/i_infosubmenuduzavdetails.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include "support/TestFloor.h"
#include "support/TestRoom.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int32_t layouts = 200, guest_layouts = 150, rooms_each = 4;

Firm& hotel()
{
    static Firm* f = [] {
        const int32_t g = group_list.add_new("Player", "P", 100000.0f);
        group_list.player_group_number = g;
        Firm* out = firm_list.get(firm_list.append(new Firm()));
        out->number = 1;
        out->group = g;
        Floor* floor = floor_list.get(add_test_floor());
        floor->firm = out->number;
        for (int32_t i = 0; i < layouts; ++i) {
            Layout* l = layout_list.get(out->new_layout(i < guest_layouts ? 1 : 3));
            for (int32_t r = 0; r < rooms_each; ++r) {
                Room& room = add_test_room(floor->number, 0, 0, 3, 3, 1);
                room.layout = l->number;
                l->add_room_number(room.number);
            }
            for (int32_t d = 1; d <= 100; ++d)
                l->day_entry(d).reserved = static_cast<int16_t>((d + i) % 5);
        }
        return out;
    }();
    return *f;
}

constexpr int32_t opinions = 5000;

// The opinions spread over the layouts, a complaint of every third a need.
void opine()
{
    if (OpinionList::count() >= opinions)
        return;
    for (int32_t i = 0; i < opinions; ++i) {
        auto o = std::make_unique<Opinion>();
        o->type = 14;
        o->category = i % 3 ? 'C' : 'N';
        o->firm = 1;
        o->layout = 1 + (i * 7) % layouts;
        o->code = i + 1;
        OpinionList::merge(std::move(o));
    }
}

void BM_RoomStatusFrame(benchmark::State& state)
{
    Firm& f = hotel();
    static InfoSubMenuDuzavDetails screen;
    screen.firm_number = f.number;
    screen.select_page(0, true);
    for (ComboBox* box : {&screen.past_room_box, &screen.future_room_box})
        box->select(1);
    for (ComboBox* box : {&screen.past_days_box, &screen.future_days_box})
        box->select(4);
    for (auto _ : state) {
        screen.update();
        screen.process();
        screen.draw();
        benchmark::DoNotOptimize(screen.future_reservations[100]);
    }
}
BENCHMARK(BM_RoomStatusFrame)->Unit(benchmark::kMicrosecond);

// What the satisfaction page's rows count, a row a guest room layout.
void BM_SatisfactionCounts(benchmark::State& state)
{
    Firm& f = hotel();
    opine();
    static InfoSubMenuDuzavDetails screen;
    screen.firm_number = f.number;
    screen.select_page(1, true);
    const std::vector<int32_t>& shown = screen.guest_room_layouts;
    for (auto _ : state) {
        int32_t sum = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            if (const Layout* l =
                    InfoSubMenuDuzavDetails::layout_at(shown, static_cast<int32_t>(i)))
                sum += l->count_opinions('C') + l->count_opinions('N');
        benchmark::DoNotOptimize(sum);
    }
    state.counters["layouts"] = double(shown.size());
}
BENCHMARK(BM_SatisfactionCounts)->Unit(benchmark::kMicrosecond);

// The yardstick: one walk of the list counting both letters for every layout.
void BM_OnePassOverTheOpinions(benchmark::State& state)
{
    hotel();
    opine();
    std::vector<int32_t> complaints(layouts + 1), needs(layouts + 1);
    for (auto _ : state) {
        std::fill(complaints.begin(), complaints.end(), 0);
        std::fill(needs.begin(), needs.end(), 0);
        for (int32_t n = 1; n <= OpinionList::count(); ++n)
            if (const Opinion* o = OpinionList::get(n); o && o->layout >= 1 && o->layout <= layouts)
                ++(o->category == 'C' ? complaints : needs)[static_cast<size_t>(o->layout)];
        benchmark::DoNotOptimize(complaints.data());
        benchmark::DoNotOptimize(needs.data());
    }
}
BENCHMARK(BM_OnePassOverTheOpinions)->Unit(benchmark::kMicrosecond);

} // namespace
