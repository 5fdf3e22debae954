// Customer benchmarks on one seeded town of 1,000 lone customers and 10
// hotels of 40 layouts of 20 rooms (half of them guest rooms with a single
// bed), each hotel selling one package of 6 entries: the noon pass at a
// demand of 100, the room choice of every customer beside its literal form
// (every package checked and valued anew at each look), an hour of the
// town's frame step at 60 frames, and a town made with 1,000 customers.
// Each reports the generator's draws and a checksum of the bookings and
// money it leaves, so that faster code can show it behaves the same.
#include "HotelBenchTown.h"
#include "support/TestRandom.h"
#include "support/TestRoom.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "firms/Customer.h"
#include "firms/CustomerList.h"
#include "firms/DuzavFirm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/Group.h"
#include "firms/Package.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Together these make 400 layouts and 8,000 rooms.
constexpr int32_t customers = 1000;
constexpr int32_t hotels = 10;
constexpr int32_t layouts_per_hotel = 40;
constexpr int32_t rooms_per_layout = 20;
constexpr int32_t package_entries = 6;

// The generator's steps from one seed to another.
double draws_between(uint32_t from, uint32_t to)
{
    uint64_t n = 0;
    for (uint32_t s = from; s != to && n < (uint64_t{1} << 32); ++n)
        s = s * 22695477u + 1u;
    return static_cast<double>(n);
}

// The room choice as its description reads, with every package checked
// and valued anew at each look: the measure of Customer::choose_room.
int32_t literal_choose_room(Customer& c, int32_t k, int32_t mode, int32_t& firm, int32_t& price,
                            int32_t cflag)
{
    // The candidate list is shared by all customers, so it has to be emptied before each choice.
    CustomerCandidates& t = customer_candidates;
    t.clear();
    // This entry stands for taking no room. It competes with a score of 30, and when drawn it
    // yields layout 0, firm 0 and price 0.
    if (cflag)
        t.add(0, 0, 30, 0);
    const Town* town = town_array.get(c.town);
    for (int32_t h = town->hotel_count(); h >= 1; --h) {
        Firm* f = town->get_duzav(h);
        if (!f || !f->is_open() || f->type_id() < 1 || f->type_id() > 6)
            continue;
        // The facility score belongs to the hotel, so it is worked out once here and handed to the
        // score of each of its layouts.
        const int32_t a = k == 1 ? c.facility_score(*f) : 0;
        for (int32_t n = f->layout_count(); n >= 1; --n) {
            const Layout* l = f->get_layout(n);
            if (!l || (l->kind != k && !l->has_area_kind(k)) || l->room_count() == 0 ||
                c.check_layout(*l) == 0)
                continue;
            // For kinds 11 to 14 the scale is turned round: a ratio of 30 counts as 70 in the
            // income test below.
            const float p = l->kind >= 11 && l->kind <= 14 ? 100.0f - l->average_price_ratio()
                                                           : l->average_price_ratio();
            if (cflag && p > static_cast<float>(c.income_level()))
                continue;
            // The booking test takes the first day as an offset from today; a stay that begins
            // today passes 0.
            if (k == 1 && !l->can_book(c.first_day - game_clock.day, static_cast<int8_t>(c.nights),
                                       static_cast<uint8_t>(mode)))
                continue;
            // Without cflag a score below 20 is raised to 21 and so escapes the chance test, while
            // exactly 20 still has to pass it. With cflag a score of 15 stays 15 and survives only
            // a draw of 15 or less.
            int32_t s = c.layout_score(*l, a);
            if (s < 20 && !cflag)
                s = 21;
            // The score is tested first, so a layout above 20 uses up no random number. Swapping
            // the two conditions would shift every later draw.
            if (s <= 20 && misc.random(100) > s)
                continue;
            t.add(f->number, l->number, s, l->price);
        }
    }
    const int32_t i = t.draw();
    if (i < 0)
        return 0;
    firm = t.entries[i].firm;
    price = t.entries[i].price;
    return t.entries[i].layout;
}

// Lends its own records to the global item and package tables, so they are valid only while this
// object lives. The constructor's order counts: the bed must be in the item table before the
// layouts add items made from it.
struct World : HotelBenchTown
{
    static constexpr uint32_t seed = 4711;

    ItemDef bed{};
    std::vector<PackItemRecord> pack_items;

    World() : HotelBenchTown(seed, false)
    {
        // One item definition: the single bed of class 7.
        bed.head.number = 1;
        std::snprintf(bed.head.name, sizeof bed.head.name, "BED");
        bed.class_id = 7;
        bed.type_id = 24;
        bed.light_time_number = -1;
        lend_items(&bed, 1);
        // Package items: nights in guest rooms, meals, free uses.
        pack_items.resize(23);
        for (int32_t i = 0; i < 23; ++i) {
            PackItemRecord& r = pack_items[static_cast<size_t>(i)];
            r = PackItemRecord{};
            r.head.number = static_cast<uint16_t>(i + 1);
            r.min1 = 1, r.max1 = 14, r.min2 = 1, r.max2 = 100;
            // Record 1 gets room kind 1, records 2 to 5 kind 2, records 6 and 7 kind 4, and the
            // rest 0.
            r.room_kind = i == 0 ? 1 : i <= 4 ? 2 : i <= 6 ? 4 : 0;
        }
        // The table points into the vector, so pack_items must keep its size from here on.
        pack_item_res.records = reinterpret_cast<uint8_t*>(pack_items.data());
        pack_item_res.count = 23;
        town->base_demand = 100;
        firm_res.firm_type->row(2)->reference = 100;
        // The town's figures come from a generator of their own, with a fixed seed, so each World
        // is built alike. Values depend on the order of the calls: one more draw in these loops
        // changes everything after it, and the checksums with it.
        TestRandom rnd(91);
        for (int32_t h = 0; h < hotels; ++h) {
            auto [f, fl] = add_hotel();
            f.entry_price = rnd.range(40, 90);
            f.overall_rating = static_cast<float>(rnd.range(30, 90));
            f.packages =
                std::make_unique<PtrArray>(Firm::list_grow_step, 0, PtrArray::kind_of<Package>());
            for (int32_t k = 0; k < layouts_per_hotel; ++k) {
                // Even k gives guest rooms, 20 layouts per hotel. Odd k gives kinds 2 to 8: k = 1
                // makes 3, k = 7 makes 2, k = 13 makes 8.
                const int32_t kind = k % 2 == 0 ? 1 : 2 + k % 7;
                const int32_t n = f.new_layout(kind);
                Layout& l = *layout_list.get(n);
                l.width = rnd.range(3, 8);
                l.height = rnd.range(3, 8);
                l.price = rnd.range(20, 150);
                l.total_rating = static_cast<float>(rnd.range(20, 90));
                l.impression = static_cast<float>(rnd.range(-20, 80));
                // Each guest-room layout gets a bed item of its own, made from definition 1.
                if (kind == 1)
                    l.add_item_number(item_array.add_item(1));
                for (int32_t r = 0; r < rooms_per_layout; ++r) {
                    // Rooms sit in cells of 6 by 4, one row for each layout, so none overlap: r =
                    // 2, k = 3 covers (12, 12) to (17, 15).
                    Room& room = add_test_room(fl.number, r * 6, k * 4, r * 6 + 5, k * 4 + 3);
                    // The link is kept on both sides: the room names its layout and the layout
                    // lists the room.
                    room.layout = n;
                    l.add_room_number(room.number);
                }
            }
            Package& p = *f.get_package(f.new_package());
            p.set_name("Bench");
            p.price = rnd.range(100, 400);
            // The first entry refers to the hotel's first layout, which k = 0 made a guest-room
            // one; the other five share its second.
            p.entries.push_back({1, 3, 0, static_cast<int16_t>(f.layout_number(1))});
            for (int32_t e = 1; e < package_entries; ++e)
                p.entries.push_back(
                    {static_cast<int16_t>(e + 1), 1, 1, static_cast<int16_t>(f.layout_number(2))});
        }
        for (int32_t i = 0; i < customers; ++i) {
            CustomerFields c;
            c.town = town->index;
            c.party_made = 1;
            c.sex = rnd.range(0, 1) ? 'M' : 'F';
            c.income = rnd.range(10000, 40000);
            c.travel_budget = rnd.range(5000, 30000);
            c.reasons[0] = 2;
            c.reason_count = 1;
            // Each wish is drawn as 0 or 1, the visit before the stay for each kind.
            for (int32_t k = 0; k < CustomerFields::room_kinds; ++k) {
                c.visit_wishes[k] = static_cast<int8_t>(rnd.range(0, 1));
                c.stay_wishes[k] = static_cast<int8_t>(rnd.range(0, 1));
            }
            town->customers.add(c);
        }
    }
    // The package table is emptied before the vector behind it is freed, so no pointer to dead
    // memory stays in it.
    ~World()
    {
        pack_item_res.records = nullptr;
        pack_item_res.count = 0;
    }
    // Every plan, booking and queue gone; the generator at its seed.
    void reset()
    {
        for (int32_t n = 1; n <= town->customers.count(); ++n)
            if (Customer* c = town->customers.get(n)) {
                c->booked_firm = c->booked_layout = c->lodging_firm = c->lodging_layout = 0;
                c->first_day = c->nights = 0;
                c->visiting = 0;
                c->package.reset();
            }
        for (int32_t n = layout_list.count(); n >= 1; --n)
            if (Layout* l = layout_list.get(n))
                l->clear_future_bookings();
        for (int32_t h = 1; h <= town->hotel_count(); ++h)
            if (Firm* f = town->get_duzav(h))
                while (f->waiting_count() > 0)
                    f->waiting->remove(1);
        // These two belong to the class and not to one town's list, so a World built later would
        // find them where the last one left them.
        CustomerList::daily_start = CustomerList::hourly_start = 1;
        town->customers.last_minute = 0;
        // The seed is set last, so that nothing drawn during the clearing could shift the pass
        // that follows.
        misc.set_seed(seed);
    }
    // The bookings and the money the customers hold.
    double checksum() const
    {
        double sum = 0.0;
        for (int32_t n = 1; n <= town->customers.count(); ++n)
            if (const Customer* c = town->customers.get(n))
                sum += c->booked_firm * 7.0 + c->booked_layout * 3.0 + c->night_price +
                       c->first_day * 0.5 + c->nights;
        for (int32_t h = 1; h <= town->hotel_count(); ++h)
            if (const Firm* f = town->get_duzav(h))
                sum += f->waiting_count() * 11.0 + f->this_month[0];
        return sum;
    }
};

void BM_DailyCustomersAtDemand100(benchmark::State& state)
{
    World world;
    uint32_t end_seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
        world.town->customers.daily_update(40); // trunc(0.4 x 100)
        // Overwritten on each pass; as every pass starts from World::seed, the last one gives the
        // draws of a single pass.
        end_seed = misc.get_seed();
    }
    state.counters["draws"] = draws_between(World::seed, end_seed);
    state.counters["checksum"] = world.checksum();
}
BENCHMARK(BM_DailyCustomersAtDemand100)->Unit(benchmark::kMillisecond);

// Every customer's guest-room choice for a stay of three nights from today;
// the chosen layouts, firms and prices summed.
template <class Choose> double choose_for_all(World& world, Choose choose)
{
    double chosen = 0.0;
    for (int32_t n = 1; n <= customers; ++n) {
        Customer& c = *world.town->customers.get(n);
        c.first_day = game_clock.day;
        c.nights = 3;
        // Both start at 0 for each customer, because a choice that finds nothing may leave them
        // unset.
        int32_t firm = 0, price = 0;
        const int32_t layout = choose(c, firm, price);
        // The running sum is scaled a little before each addition, so the same choices made by
        // different customers give a different total.
        chosen = chosen * 1.0000001 + layout * 3.0 + firm * 7.0 + price;
    }
    return chosen;
}

double choose_fast(World& world)
{
    return choose_for_all(world, [](Customer& c, int32_t& firm, int32_t& price) {
        return c.choose_room(1, 0, Customer::booking_today, firm, price, 1);
    });
}

double choose_literal(World& world)
{
    return choose_for_all(world, [](Customer& c, int32_t& firm, int32_t& price) {
        return literal_choose_room(c, 1, Customer::booking_today, firm, price, 1);
    });
}

// Both instances first run the two forms from the same seed and stop with an error if they
// disagree, so a time is reported only for matching results.
template <bool literal> void BM_ChooseRoom(benchmark::State& state)
{
    World world;
    // Both forms choose alike, draw for draw.
    world.reset();
    const double fast = choose_fast(world);
    const uint32_t fast_seed = misc.get_seed();
    world.reset();
    // The sums come from the same arithmetic in the same order, so exact comparison is right. The
    // seed is read on the right of the ||, after the literal pass has finished.
    if (choose_literal(world) != fast || misc.get_seed() != fast_seed) {
        state.SkipWithError("the room choice differs from its literal form");
        return;
    }
    double chosen = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
        chosen = literal ? choose_literal(world) : choose_fast(world);
    }
    // The seed of the fast pass serves both instances, since the check above has shown that the
    // literal form ends on the same one.
    state.counters["draws"] = draws_between(World::seed, fast_seed);
    state.counters["checksum"] = chosen;
    // The inverted rate is time per customer in seconds: a pass of 0.05 s over 1,000 customers
    // gives 0.00005.
    state.counters["per_customer_us"] = benchmark::Counter(
        static_cast<double>(customers),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChooseRoom<false>)->Name("BM_ChooseRoomPerCustomer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseRoom<true>)->Name("BM_ChooseRoomLiteral")->Unit(benchmark::kMillisecond);

void BM_HourOfTownFrames(benchmark::State& state)
{
    World world;
    uint32_t end_seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        game_clock.minute = 600.0f;
        state.ResumeTiming();
        // The clock moves after each step, so the frames see minutes 600 to 659.
        for (int32_t frame = 0; frame < 60; ++frame) {
            world.town->frame_step();
            game_clock.minute += 1.0f;
        }
        end_seed = misc.get_seed();
    }
    // The clock is global, so it is put back for the benchmarks that run afterwards.
    game_clock.minute = 600.0f;
    state.counters["draws"] = draws_between(World::seed, end_seed);
    state.counters["checksum"] = world.checksum();
}
BENCHMARK(BM_HourOfTownFrames)->Unit(benchmark::kMicrosecond);

// A town made from its row: 1,000 customers with their parties, wishes
// and hobbies, and its (missing) world.
void BM_TownInitOfAThousandCustomers(benchmark::State& state)
{
    town_res.loaded = country_res.loaded = 1;
    auto& home = *reinterpret_cast<CountryRecord*>(country_res.append(nullptr, 0, 0));
    home.share = 1.0f;
    home.income = 30000;
    // The five class shares add up to 100.
    const int8_t classes[5] = {30, 30, 20, 15, 5};
    std::copy(classes, classes + 5, home.class_shares);
    // The total is set by hand to match the share of the only country.
    country_res.total_share = 1.0f;
    auto& row = *reinterpret_cast<TownRecord*>(town_res.append(nullptr, 0, 0));
    std::snprintf(row.head.name, sizeof row.head.name, "Bench");
    std::snprintf(row.world_name, sizeof row.world_name, "NOWORLD");
    row.country = 1;
    row.population = 800000.0f;
    row.income = 30000;
    row.upper_share = 20;
    row.visitor_volume = 1.0e7f; // 1,000 customers
    row.local_share = 60;
    row.reason1_share = 20;
    const int16_t reasons[6] = {30, 20, 10, 10, 10, 10};
    std::copy(reasons, reasons + 6, row.reason_shares);
    customer_system.init();
    // The row's world has no archive here: the town goes on without it.
    error_handler.catcher = [](const char*) {};
    double sum = 0.0;
    uint32_t end_seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The old town is removed while the timer is paused, so only the making of the new one is
        // measured.
        town_array.clear();
        misc.set_seed(World::seed);
        state.ResumeTiming();
        const Town& t = *town_array.get(town_array.add_town(row.head.number));
        end_seed = misc.get_seed();
        // The walk over the customers is kept out of the time, and the timer runs again before the
        // iteration ends.
        state.PauseTiming();
        // Started afresh each pass, so the checksum describes one town and not the number of
        // iterations.
        sum = 0.0;
        for (int32_t n = 1; n <= t.customers.count(); ++n)
            if (const Customer* c = t.customers.get(n))
                sum += c->age + c->income * 0.001 + c->party_size() * 5.0 + c->hobby_count +
                       c->room_class * 11.0;
        state.ResumeTiming();
    }
    // The towns go first, then the tables they were made from.
    town_array.clear();
    town_res.unload();
    country_res.unload();
    error_handler.catcher = nullptr;
    state.counters["draws"] = draws_between(World::seed, end_seed);
    state.counters["checksum"] = sum;
}
BENCHMARK(BM_TownInitOfAThousandCustomers)->Unit(benchmark::kMicrosecond);

} // namespace
