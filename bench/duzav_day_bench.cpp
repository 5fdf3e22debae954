// One day of an abstract-mode town: 300 parties lodged in 10 hotels, each
// hotel with guest rooms, a restaurant, a dining room, a bar, a spa, a
// meeting room with its three area kinds, timed rooms and service rooms,
// every party living its day of activities drawn by weight, each activity
// played by its purpose handler with its requirement checks and charges
// (time the stay steps of one day, the frame with the day change). Seeded;
// it reports the opinions recorded and a checksum of the firms' money.
#include "ActivityBenchTables.h"
#include "HotelBenchTown.h"
#include "game/OpinionTypes.h"
#include "support/TestFirm.h"
#include "support/TestRoom.h"

#include "activities/ActivityTables.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "firms/Customer.h"
#include "firms/CustomerList.h"
#include "firms/DuzavFirm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Town.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"

#include "ilib/Misc.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int32_t hotels = 10;
constexpr int32_t parties = 300;
// The room kinds each hotel has a layout of, besides its guest rooms.
constexpr int32_t kinds[] = {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14};
// The area kinds of the meeting room and the spa.
constexpr int32_t meeting_areas[] = {30, 31, 32};
constexpr int32_t spa_areas[] = {20, 21, 22, 23, 24};

struct DayWorld : HotelBenchTown
{
    static constexpr uint32_t seed = 1931;

    ItemDef defs[2]{};
    // Every activity code one to three hours long, drawn at every hour
    // and age, for every reason.
    ActivityBenchTables activities{12};
    std::vector<OpinionRecord> opinion_types;
    std::vector<DuzavFirm*> firms;
    std::vector<std::pair<DuzavFirm*, int32_t>> lodged; // hotel, lead customer

    DayWorld() : HotelBenchTown(seed, true)
    {
        // A bed (class 7) and a key board (class 17).
        for (int32_t i = 0; i < 2; ++i) {
            defs[i].head.number = static_cast<uint16_t>(i + 1);
            std::snprintf(defs[i].head.name, sizeof defs[i].head.name, i ? "KEYS" : "BED");
            defs[i].class_id = static_cast<int16_t>(i ? 17 : 7);
            defs[i].type_id = static_cast<int16_t>(i ? 20 : 24);
            defs[i].quality = 50;
            defs[i].light_time_number = -1;
        }
        lend_items(defs, 2);
        // Every opinion type a complaint with a text of its own, of weight 1.
        opinion_types = opinion_test::complaint_types();
        for (OpinionRecord& r : opinion_types)
            r.weight = 1.0f;
        opinion_res.records = reinterpret_cast<uint8_t*>(opinion_types.data());
        opinion_res.count = Opinion::type_count;
        for (int32_t n = 1; n <= ActivityRes::codes; ++n)
            activity_res.row(n)->hours = static_cast<uint8_t>(1 + n % 3);

        for (int32_t h = 0; h < hotels; ++h) {
            auto [hotel, fl] = add_hotel();
            DuzavFirm* f = &hotel;
            // Three guest-room layouts of ten rooms with a bed each.
            for (int32_t k = 0; k < 3; ++k) {
                Layout& l = layout(*f, fl, 1, 10, k);
                l.add_item_number(item_array.add_item(1));
                l.add_item_number(item_array.add_item(2));
            }
            for (size_t k = 0; k < std::size(kinds); ++k) {
                Layout& l = layout(*f, fl, kinds[k], 1, static_cast<int32_t>(3 + k));
                if (kinds[k] == 6)
                    for (const int32_t a : meeting_areas)
                        area(l, a);
                if (kinds[k] == 5)
                    for (const int32_t a : spa_areas)
                        area(l, a);
            }
            firms.push_back(f);
        }
        // The parties: one in three of two, lodged in the hotels in turn.
        for (int32_t i = 0; i < parties; ++i) {
            DuzavFirm& f = *firms[static_cast<size_t>(i % hotels)];
            const int32_t n = customer(f, i);
            if (i % 3 == 0) {
                const int32_t m = customer(f, i);
                Customer& lead = *town->customers.get(n);
                town->customers.get(m)->leader = n;
                lead.party = std::make_unique<CustomerParty>(CustomerParty{});
                lead.party->members[lead.party->count++] = {0, m};
            }
            lodged.push_back({&f, n});
        }
    }
    ~DayWorld()
    {
        OpinionList::clear();
        opinion_res.records = nullptr;
        opinion_res.count = 0;
    }
    // A layout of the kind with that many rooms in row y of the floor.
    static Layout& layout(Firm& f, Floor& fl, int32_t kind, int32_t rooms, int32_t y)
    {
        const int32_t n = f.new_layout(kind);
        Layout& l = *layout_list.get(n);
        l.width = 6;
        l.height = 6;
        l.price = 40;
        for (int32_t r = 0; r < rooms; ++r) {
            Room& room = add_test_room(fl.number, r * 7, y * 7, r * 7 + 5, y * 7 + 5, kind);
            room.layout = n;
            l.add_room_number(room.number);
        }
        return l;
    }
    // A layout area of the kind, a room area of the layout's first room.
    static void area(Layout& l, int32_t kind)
    {
        const int32_t n = layout_area_list.add_new();
        LayoutArea& a = *layout_area_list.get(n);
        a.kind = kind;
        a.layout = l.number;
        a.price = 20;
        a.set_rect(1, 1, 3, 3);
        l.add_area_number(n);
        add_test_area(*l.get_room(1), n, 1, 1, 3, 3, kind);
    }
    // A customer lodged in the hotel's guest rooms for a week.
    int32_t customer(DuzavFirm& f, int32_t i)
    {
        CustomerFields c;
        c.town = town->index;
        c.party_made = 1;
        c.sex = i % 2 ? 'M' : 'F';
        c.age = static_cast<int16_t>(20 + i % 50);
        c.customer_class = static_cast<int8_t>(1 + i % 5);
        c.reasons[0] = 2;
        c.reason_count = 1;
        for (int32_t k = 0; k < CustomerFields::room_kinds; ++k)
            c.stay_wishes[k] = 1;
        c.lodging_firm = f.number;
        c.lodging_layout = f.get_layout(1 + i % 3)->number;
        c.booked_firm = f.number;
        c.first_day = game_clock.day;
        c.nights = 7;
        return town->customers.add(c);
    }
    double checksum() const
    {
        double sum = 0.0;
        for (const DuzavFirm* f : firms)
            sum += f->this_month[0] + f->this_month[2] * 0.5;
        return sum;
    }
};

void BM_AbstractDayOf300PartiesIn10Hotels(benchmark::State& state)
{
    DayWorld world;
    int64_t days = 0;
    for (auto _ : state) {
        misc.set_seed(DayWorld::seed);
        for (const auto& [hotel, lead] : world.lodged)
            hotel->customer_stay_step(lead);
        ++days;
    }
    state.counters["opinions"] = OpinionList::count();
    state.counters["checksum"] = world.checksum() / static_cast<double>(days);
}
BENCHMARK(BM_AbstractDayOf300PartiesIn10Hotels)->Unit(benchmark::kMillisecond);

} // namespace
