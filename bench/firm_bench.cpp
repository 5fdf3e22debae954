// Firm benchmarks on a seeded town of 50 firms (5 of the outdoor kind 7),
// each with 4 storeys and 40 layouts of 20 rooms of room kinds 1..4: the
// frame's ratings of every firm measured by walking every floor and room
// for each category still at 0 or below and every firm for category 16,
// beside the rooms kept by room kind and the outdoor firms kept in a list
// (both must give the same ratings); the whole frame step of the firm
// list; and a day of the 50 firms with the group's daily close.
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestRandom.h"
#include "support/TestRoom.h"

#include "en/GameClock.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t firms = 50;
constexpr int32_t outdoor_firms = 5;
constexpr int32_t storeys = 4;
constexpr int32_t layouts_per_firm = 40;
constexpr int32_t rooms_per_layout = 20;

struct Town
{
    int32_t group = 0;

    Town()
    {
        game_clock.day = 100;
        game_clock.first_day = 1;
        game_clock.minute = 600.0f;
        group = group_list.add_new("Bench", "B", 1.0e7f);
        group_list.player_group_number = group;
        const int32_t hotel_row = add_test_firm_row(2);
        const int32_t outdoor_row = add_test_firm_row(7);
        TestRandom rnd(53);
        for (int32_t i = 0; i < firms; ++i) {
            Firm& f = *firm_list.get(firm_list.append(new Firm()));
            f.firm_row = i < outdoor_firms ? outdoor_row : hotel_row;
            f.group = group;
            f.state = Firm::state_open;
            f.position = {static_cast<float>(rnd.range(0, 60000)),
                          static_cast<float>(rnd.range(0, 60000)), 0.0f};
            f.staff_roster = std::make_unique<StaffRoster>();
            f.staff_roster->init(f.number);
            for (int32_t s = 0; s < storeys; ++s) {
                Floor& fl = *floor_list.get(add_test_floor());
                fl.firm = f.number;
                fl.set_level(s + 1);
                f.add_floor(fl.number);
            }
            for (int32_t k = 0; k < layouts_per_firm; ++k) {
                const int32_t n = f.new_layout(rnd.range(1, 4));
                Layout& l = *layout_list.get(n);
                l.width = rnd.range(3, 12);
                l.height = rnd.range(3, 12);
                for (int32_t r = 0; r < rooms_per_layout; ++r) {
                    const int32_t floor = f.floor_number(rnd.range(1, storeys));
                    const int32_t x = (k % 8) * 8, y = r * 3;
                    Room& room = add_test_room(floor, x, y, x + 5, y + 2);
                    room.layout = n;
                    l.add_room_number(room.number);
                }
            }
        }
    }
    ~Town()
    {
        firm_list.clear();
        group_list.clear();
        group_list.player_group_number = 0;
        staff_list.clear();
        free_test_rooms();
        floor_list.free();
        clear_test_firm_rows();
    }
};

// Category 16 over every firm of the list, as measured without a list.
int32_t walk_outdoor_firms(const Firm& at)
{
    double sum = 0.0;
    int32_t count = 0;
    for (int32_t n = 1; n <= firm_list.count(); ++n) {
        const Firm* f = firm_list.get(n);
        if (!f || f->type_id() != 7)
            continue;
        const double dx = double(at.position.x) - f->position.x;
        const double dy = double(at.position.y) - f->position.y;
        const double dz = double(at.position.z) - f->position.z;
        if (Floor* o = f->get_outdoor_floor(1))
            sum += o->rating() * (1.0 - std::sqrt(dx * dx + dy * dy + dz * dz) / 30720.0);
        ++count;
    }
    return count > 0 ? static_cast<int32_t>(sum / count) : 0;
}

// The frame's ratings as measured by walking: every category at 0 or
// below walks all floors and rooms (1..14) or all firms (16).
void walk_ratings(Firm& f)
{
    for (int32_t c = 1; c <= Firm::rating_categories; ++c) {
        if (f.base_ratings[c - 1] > 0.0f)
            continue;
        int32_t v = 0;
        if (c <= 14)
            v = f.rate_rooms_by_walk(c);
        else if (c == 15)
            v = f.get_floor(1) ? f.get_floor(1)->rating() : 0;
        else if (c == 16)
            v = walk_outdoor_firms(f);
        f.base_ratings[c - 1] = std::clamp(static_cast<float>(v), 0.0f, 100.0f);
    }
    f.update_base_average();
    f.update_adjustment_sum();
    f.update_overall();
}

bool same_ratings()
{
    for (int32_t n = 1; n <= firm_list.count(); ++n) {
        Firm& f = *firm_list.get(n);
        for (int32_t c = 1; c <= 14; ++c)
            if (f.rate_category(c) != f.rate_rooms_by_walk(c))
                return false;
        if (f.rate_category(16) != walk_outdoor_firms(f))
            return false;
    }
    return true;
}

void BM_FrameRatingsByWalking(benchmark::State& state)
{
    Town town;
    for (auto _ : state)
        for (int32_t n = firm_list.count(); n >= 1; --n)
            walk_ratings(*firm_list.get(n));
}
BENCHMARK(BM_FrameRatingsByWalking)->Unit(benchmark::kMicrosecond);

void BM_FrameRatingsByRoomKind(benchmark::State& state)
{
    Town town;
    if (!same_ratings()) {
        state.SkipWithError("the kept rooms rate otherwise than the walk");
        return;
    }
    for (auto _ : state)
        for (int32_t n = firm_list.count(); n >= 1; --n)
            firm_list.get(n)->update_ratings();
}
BENCHMARK(BM_FrameRatingsByRoomKind)->Unit(benchmark::kMicrosecond);

void BM_FirmListFrameStep(benchmark::State& state)
{
    Town town;
    for (auto _ : state)
        firm_list.frame_step();
    state.counters["rooms"] = static_cast<double>(room_list.count());
}
BENCHMARK(BM_FirmListFrameStep)->Unit(benchmark::kMicrosecond);

void BM_DayOf50Firms(benchmark::State& state)
{
    Town town;
    for (auto _ : state) {
        for (int32_t n = firm_list.count(); n >= 1; --n)
            firm_list.get(n)->daily_step();
        group_list.day_end();
    }
}
BENCHMARK(BM_DayOf50Firms)->Unit(benchmark::kMicrosecond);

} // namespace
