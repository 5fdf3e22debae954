// The activity record: a code logged into a full history of 10,000 entries
// (beside a memmove of the 9,999 entries it moves), the weighted draw over
// 58 codes for a customer without a unit whose hotel has 40 layouts (beside
// the bare draw over weights worked out before), and the save and load of 10,000 records with 7-day
// histories (beside a plain write and read of the same bytes).
#include "ActivityBenchTables.h"
#include "activities/ActivityRecord.h"
#include "activities/ActivityTables.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "support/TestParty.h"

#include "en/GameClock.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each benchmark of the record's own work has a plain counterpart that does just the bare part:
// logging beside a memmove, the customer's draw beside a simple weighted draw, save and load
// beside raw writes and reads. The gap within a pair is what the record's logic costs. Tables puts
// its town, firm, place and layouts into global lists before the timed loop and empties them
// afterwards. The two file benchmarks use one file name in the working directory, so they must not
// run at the same time.
constexpr int32_t full = ActivityRecord::max_history;

void BM_SetAtAFullHistory(benchmark::State& state)
{
    ActivityRecord r;
    r.init(0, 1);
    r.history.assign(full, ActivityHistoryEntry{});
    r.history_count = full;
    r.set(1);
    for (auto _ : state) {
        // The clock moves before each call so that no two logs fall on the same minute. At 1440 it
        // goes back to 0 and the day goes up, so a day begun at 0 takes 72 logs.
        game_clock.minute += 20.0f;
        if (game_clock.minute >= 1440.0f) {
            game_clock.minute = 0.0f;
            ++game_clock.day;
        }
        r.set(2);
        benchmark::DoNotOptimize(r.history.data());
    }
}
BENCHMARK(BM_SetAtAFullHistory);

void BM_MemmoveOfTheHistory(benchmark::State& state)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(full) * ActivityRecord::entry_bytes);
    for (auto _ : state) {
        // Source and destination overlap, which memmove allows and memcpy does not. The first
        // entry is overwritten, so full - 1 entries move.
        std::memmove(bytes.data(), bytes.data() + ActivityRecord::entry_bytes,
                     bytes.size() - ActivityRecord::entry_bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_MemmoveOfTheHistory);

struct Tables
{
    // Declared first, so it is built before the constructor body runs and destroyed only after the
    // destructor body has emptied the lists.
    ActivityBenchTables activities{1};
    Firm* firm = nullptr;
    int32_t customer = 0;

    Tables()
    {
        firm = firm_list.get(firm_list.append(new Firm()));
        // Forty layouts of the room kinds the codes ask for, each of a room,
        // on the firm's site.
        firm->place = place_list.add_new();
        static constexpr int32_t kinds[] = {1,  2,  3,  4,  5,  6,  7,  8, 9,
                                            10, 11, 12, 13, 14, 24, 26, 32};
        // With 17 kinds for 40 layouts, k from 0 to 33 goes through the list twice, and 34 to 39
        // give kinds 1 to 6 a third layout.
        for (int32_t k = 0; k < 40; ++k) {
            Layout& l = *layout_list.get(firm->new_layout(kinds[k % std::size(kinds)]));
            l.add_room_number(1);
        }
        Town& t = test_party_town();
        Customer& c = *t.customers.get(t.customers.add());
        c.town = 1;
        c.age = 40;
        c.lodging_firm = firm->number;
        c.reasons[0] = 1;
        c.reason_count = 1;
        for (int8_t& w : c.stay_wishes)
            w = 1;
        customer = c.number;
    }
    ~Tables()
    {
        clear_town_customers();
        layout_list.free();
        place_list.clear();
        firm_list.clear();
    }
};

void BM_ChooseActivity(benchmark::State& state)
{
    Tables tables;
    ActivityRecord r;
    for (auto _ : state)
        benchmark::DoNotOptimize(r.choose_activity(1, tables.customer, 12));
}
BENCHMARK(BM_ChooseActivity);

void BM_DrawOverPrecomputedWeights(benchmark::State& state)
{
    float w[ActivityRes::codes + 1] = {};
    float sum = 0.0f;
    // Index 0 stays at zero so that an index is the code itself. The weights run from 2 to 12,
    // small whole numbers that a float sums exactly.
    for (int32_t i = 1; i <= ActivityRes::codes; ++i)
        sum += w[i] = static_cast<float>(2 + i % 7 + i % 5);
    for (auto _ : state) {
        const float t = misc.random_unit() * sum;
        float run = 0.0f;
        // Stays the pick only if no running total exceeds t, which takes a t as large as the whole
        // sum.
        int32_t pick = 47;
        // The first code whose running total exceeds t wins. The weights begin 4, 6, 8, so t = 9
        // passes over code 1 at 4 and picks code 2 at 10.
        for (int32_t i = 1; i <= ActivityRes::codes; ++i) {
            run += w[i];
            if (t < run) {
                pick = i;
                break;
            }
        }
        benchmark::DoNotOptimize(pick);
    }
}
BENCHMARK(BM_DrawOverPrecomputedWeights);

constexpr int32_t record_count = 10000;
const std::string bench_path = "activity_records.bench";

std::vector<ActivityRecord> week_records()
{
    std::vector<ActivityRecord> records(record_count);
    for (ActivityRecord& r : records) {
        r.init(1, 7);
        r.history_count = 100;
    }
    return records;
}

void BM_SaveAndLoadRecords(benchmark::State& state)
{
    const std::vector<ActivityRecord> records = week_records();
    std::vector<ActivityRecord> back(record_count);
    for (auto _ : state) {
        {
            // The inner block ends the writer's life before the same file is opened for reading.
            File f;
            f.create(bench_path.c_str(), 0, 1);
            for (const ActivityRecord& r : records)
                r.save(f);
        }
        File f;
        f.open(bench_path.c_str(), 0, 1);
        // The records lie one after another in the file, so the loads must follow the order and
        // number of the saves.
        for (ActivityRecord& r : back)
            r.load(f, 1);
    }
    std::remove(bench_path.c_str());
}
BENCHMARK(BM_SaveAndLoadRecords)->Unit(benchmark::kMillisecond);

void BM_PlainWriteAndRead(benchmark::State& state)
{
    // One pair of buffers serves all records, so the file gets 10,000 times 48 + 7 * day_bytes
    // bytes, in two calls a record.
    const size_t image = 48, history = 7u * ActivityRecord::day_bytes;
    std::vector<uint8_t> a(image), b(history);
    for (auto _ : state) {
        {
            File f;
            f.create(bench_path.c_str(), 0, 1);
            for (int32_t n = 0; n < record_count; ++n) {
                f.write(a.data(), static_cast<int32_t>(image));
                f.write(b.data(), static_cast<int32_t>(history));
            }
        }
        File f;
        f.open(bench_path.c_str(), 0, 1);
        for (int32_t n = 0; n < record_count; ++n) {
            f.read(a.data(), static_cast<int32_t>(image));
            f.read(b.data(), static_cast<int32_t>(history));
        }
    }
    std::remove(bench_path.c_str());
}
BENCHMARK(BM_PlainWriteAndRead)->Unit(benchmark::kMillisecond);

} // namespace
