// The game cycle's costly steps. One game day (noon, the day's end with
// its weekly part, the month's end) over 20 firms of 100 layouts of 5
// rooms, each firm's inbox ring full, 1,000 messages held by the message
// centre: at most 5 ms, one frame. The hotel site search over 20 places of
// 12 plots where nothing fits: at most 10 ms, beside a plain enumeration of
// every plot combination of 20 places of 10 plots. A land grid numbers at
// most 8 plots, so the lands of more are made in memory.
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestRandom.h"
#include "support/TestRoom.h"

#include "en/GameClock.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Game.h"
#include "flow/Message.h"
#include "flow/MessageCenter.h"
#include "flow/MessageInbox.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "ilib/Filetxt.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t firms = 20;
constexpr int32_t layouts_per_firm = 100;
constexpr int32_t rooms_per_layout = 5;
constexpr int32_t held_messages = 1000;

struct BusyTown
{
    BusyTown()
    {
        game_clock.init(2009, 1, 1, 720.0f, 2454833, 0.0f, 1440.0f);
        const int32_t group = group_list.add_new("Bench", "B", 1.0e7f);
        group_list.player_group_number = group;
        const int32_t hotel_row = add_test_firm_row(2);
        TestRandom rnd(55);
        message_center.init();
        for (int32_t i = 0; i < firms; ++i) {
            Firm& f = *firm_list.get(firm_list.append(new Firm()));
            f.firm_row = hotel_row;
            f.group = group;
            f.state = Firm::state_open;
            Floor& fl = *floor_list.get(add_test_floor());
            fl.firm = f.number;
            fl.set_level(1);
            f.add_floor(fl.number);
            for (int32_t k = 0; k < layouts_per_firm; ++k) {
                const int32_t n = layout_list.add_new(rnd.range(1, 4), f.number);
                Layout& l = *layout_list.get(n);
                l.width = 4;
                l.height = 3;
                f.add_layout(n);
                for (int32_t r = 0; r < rooms_per_layout; ++r) {
                    const int32_t x = (k % 10) * 6, y = (k / 10) * 16 + r * 3;
                    Room& room = add_test_room(fl.number, x, y, x + 3, y + 2);
                    room.layout = n;
                    l.add_room_number(room.number);
                }
            }
            f.inbox = std::make_unique<MessageInbox>();
            f.inbox->init(f.number);
            for (int32_t m = 0; m < MessageInbox::ring_size; ++m) {
                auto msg = std::make_unique<Message>();
                msg->type = 1;
                f.inbox->receive(std::move(msg), false);
            }
        }
        for (int32_t m = 0; m < held_messages; ++m) {
            auto msg = std::make_unique<GameMessage>();
            msg->type = static_cast<int16_t>(1 + m % 18);
            msg->firm = static_cast<int16_t>(1 + m % firms);
            msg->delay = 10000; // held, never due
            message_center.add(std::move(msg));
        }
    }
    ~BusyTown()
    {
        message_center.free();
        firm_list.clear();
        group_list.clear();
        group_list.player_group_number = 0;
        free_test_rooms();
        layout_list.free();
        floor_list.free();
        clear_test_firm_rows();
    }
};

void BM_GameDay(benchmark::State& state)
{
    BusyTown town;
    for (auto _ : state) {
        // Each day a week's first: the weekly part runs too.
        game_clock.first_day = game_clock.day;
        game.on_noon();
        game.on_new_day();
        game.on_new_month();
        benchmark::DoNotOptimize(message_center.count());
    }
}
BENCHMARK(BM_GameDay)->Unit(benchmark::kMillisecond);

// Places of the current town, each with a land of a row of plots.
struct Sites
{
    int32_t firm_row = 0;

    Sites(int32_t places, int32_t plots, int32_t firm_width)
    {
        Town& t = *town_array.add_empty();
        t.world = world_array.add_new();
        town_array.current = 1;
        std::string cells;
        for (int32_t p = 1; p <= plots; ++p)
            cells += "1 ";
        for (int32_t n = 1; n <= places; ++n) {
            const std::string name = "L" + std::to_string(n);
            const std::string grid = "Code " + name + "\r\nLandGridWidth " + std::to_string(plots) +
                                     "\r\nLandGridHeight 1\r\n" + cells + "\r\n";
            Filetxt f;
            f.open_memory(grid.data(), static_cast<int32_t>(grid.size()));
            land_grid_res.append_parsed(f, 1, 0);
            land_grid_res.loaded = 1;
            std::string row = name;
            row.resize(84, ' ');
            row += "1111     100";
            land_res.append_parsed(row.c_str(), 1, 0);
            land_res.loaded = 1;
            Place& p = *place_list.get(place_list.add_new());
            p.box_max = {1024.0f * static_cast<float>(plots), 1024.0f, 0.0f};
            p.land = land_list.add_for_row(p.number, land_res.count);
            p.world = world_array.get(t.world);
            // One plot a cell, each numbered apart.
            Land& land = *p.get_land();
            land.plot_count = static_cast<uint8_t>(plots);
            land.plots = std::make_unique<LandPlot[]>(plots);
            for (int32_t c = 0; c < plots; ++c)
                land.cells[c].plot_bits = static_cast<uint8_t>(1 + 16 * (c + 1));
        }
        firm_row = add_test_firm_row(2);
        FirmDefRow& r = *firm_res.row(firm_row);
        r.land_width = static_cast<uint16_t>(firm_width);
        r.land_height = 1;
    }
    ~Sites()
    {
        world_array.remove(town_array.get(1)->world);
        town_array.get(1)->world = 0;
        town_array.current = 0;
        land_list.clear();
        town_array.clear();
        place_list.clear();
        land_res.unload();
        land_grid_res.unload();
        clear_test_firm_rows();
    }
};

void BM_SiteSearchNothingFits(benchmark::State& state)
{
    Sites sites(20, 12, 13);
    int32_t place = 0, count = 0;
    int32_t plots[Game::max_site_plots] = {};
    for (auto _ : state)
        benchmark::DoNotOptimize(game.find_duzav_site(sites.firm_row, place, plots, count));
}
BENCHMARK(BM_SiteSearchNothingFits)->Unit(benchmark::kMillisecond);

// Every combination of every plot count tested on every place, without a
// bound or a record of what passed.
void BM_FullEnumeration(benchmark::State& state)
{
    Sites sites(20, 10, 11);
    int32_t plots[Game::max_site_plots] = {};
    for (auto _ : state) {
        int32_t passed = 0;
        for (int32_t n = place_list.count(); n >= 1; --n) {
            const Land* land = place_list.get(n)->get_land();
            for (int32_t k = 1; k <= land->plot_count; ++k) {
                combination_start(land->plot_count, k);
                for (uint64_t i = 0; i < combination_count(); ++i) {
                    combination_copy(plots);
                    passed += land->plots_fit_firm(sites.firm_row, plots, k);
                    combination_next();
                }
            }
        }
        benchmark::DoNotOptimize(passed);
    }
}
BENCHMARK(BM_FullEnumeration)->Unit(benchmark::kMillisecond);

} // namespace
