// The hotel details' room status page at its busiest: a frame (update,
// process, draw) of the page over a hotel of the player's group with 200
// layouts (150 of guest rooms, 4 rooms each), both graphs on 100 days and
// the whole hotel, so every draw walks 101 days of every layout (the goal:
// at most 2 ms). Null device, no dialog: the page's controls do not resolve.
#include "detail/i_infosubmenuduzavdetails.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include "support/TestFloor.h"
#include "support/TestRoom.h"

#include <benchmark/benchmark.h>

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
            Layout* l = layout_list.get(layout_list.add_new(i < guest_layouts ? 1 : 3, 1));
            out->add_layout(l->number);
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

} // namespace
