// Towns from town rows made here: the base demand by hotels and visitor
// volume, the demand's holiday windows, the first monthly statistics, the
// day each town runs them, the noon reset of guests today, the customers a
// town makes, the hotel arrows, the customer shares, the town choice of a
// new game, and when the customers' hourly pass acts.
#include "FirmFixture.h"

#include "firms/Customer.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "flow/EndCon.h"
#include "flow/Game.h"
#include "flow/GameFlowSupplier.h"
#include "ilib/Date.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

class TownTest : public FirmFixture
{
protected:
    void TearDown() override
    {
        town_array.clear();
        FirmFixture::TearDown();
        town_res.unload();
        game_settings.gs.town_choice = 0;
    }

    // A town row; its number.
    int32_t row(const char* name, float visitors, int16_t lon = 0, int16_t lat = 0)
    {
        auto& r = *reinterpret_cast<TownRecord*>(town_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "%s", name);
        r.visitor_volume = visitors;
        r.population = 800000.0f;
        r.income = 30000;
        r.upper_share = 20;
        r.longitude = lon;
        r.latitude = lat;
        town_res.loaded = 1;
        return r.head.number;
    }
    Town& town(int32_t town_row)
    {
        Town& t = *town_array.add_empty();
        t.town_row = town_row;
        return t;
    }
    int32_t firm_of_type(const char* type, int32_t in_town)
    {
        FirmText t;
        t.type = type;
        t.floors = {};
        Firm& f = make(t);
        f.town = in_town;
        return f.number;
    }
};

TEST_F(TownTest, TheBaseDemandGrowsWithHotelsAndVisitors)
{
    const struct
    {
        float volume;
        int32_t hotels, demand;
    } cases[] = {
        {10000000.0f, 1, 37},
        {3000000.0f, 1, 11},
        {1000000.0f, 1, 6},
        {400000.0f, 1, 6},
        {100000.0f, 1, 0},
        {4000000.0f, 0, 0},
        {4000000.0f, 2, 15},
        {4000000.0f, 3, 25},
        {4000000.0f, 6, 35},
        {4000000.0f, 7, 40},
        // Far beyond 16 bits: kept at the largest, not wrapped negative.
        {1e12f, 1, 32767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.volume) + " " + std::to_string(c.hotels));
        Town& t = town(row("T", c.volume));
        for (int32_t h = 1; h <= c.hotels; ++h)
            t.append_duzav(100 + h);
        t.update_base_demand();
        EXPECT_EQ(t.base_demand, c.demand);
    }
}

TEST_F(TownTest, TheDemandIsBoostedInItsHolidayWindows)
{
    Town& t = town(row("T", 1e6f));
    t.base_demand = 100;
    const struct
    {
        int32_t year, month, day;
        int32_t tenths; // added, of the drawn demand
        int32_t second; // a second window's, applied after the first
    } cases[] = {
        {2009, 4, 3, 0, 0},   {2009, 4, 4, 1, 0},  {2009, 4, 10, 10, 0},
        {2009, 4, 16, 1, 0},  {2009, 4, 17, 0, 0}, {2009, 12, 19, 1, 0},
        {2009, 12, 28, 5, 5}, {2010, 1, 2, 7, 0},  {2010, 1, 7, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
        game_clock.year = c.year;
        game_clock.month = c.month;
        game_clock.day = date.to_day(c.year, c.month, c.day);
        misc.set_seed(77);
        int32_t v = misc.random(40) + 80;
        v += v * c.tenths / 10;
        v += v * c.second / 10;
        misc.set_seed(77);
        EXPECT_EQ(t.demand(), v);
    }
    t.base_demand = 0;
    EXPECT_EQ(t.demand(), 0);
}

TEST_F(TownTest, TheFirstStatisticsRaiseUnemploymentToTwo)
{
    Town& t = town(row("T", 1e6f));
    misc.set_seed(3);
    t.draw_economy();
    t.reset_history();
    EXPECT_GE(t.population, 760000.0f);
    EXPECT_LE(t.population, 840000.0f);
    EXPECT_FLOAT_EQ(t.volume_history[5], t.income * t.population);
    const float before = t.population;
    t.monthly_statistics();
    EXPECT_FLOAT_EQ(t.unemployment, 2.0f);
    EXPECT_EQ(t.economy_state, 2);
    EXPECT_GT(t.population, before);
    EXPECT_GE(t.spending_index, 1.0f);
    EXPECT_GE(t.wage_index, t.income * 100.0f / 20000.0f / 2.0f);
    for (int32_t k = 0; k < Town::room_kinds; ++k) {
        EXPECT_GE(t.wish_table_a[k].wish, 50);
        EXPECT_LE(t.wish_table_a[k].wish, 105);
        EXPECT_GE(t.wish_table_b[k].wish, 70);
        EXPECT_FLOAT_EQ(t.wish_table_a[k].shares[0] + t.wish_table_a[k].shares[1] +
                            t.wish_table_a[k].shares[2],
                        100.0f);
    }
    EXPECT_EQ(t.wish_table_a[20].wish, 0);
}

// A month before with no people gives no growth, not a division by 0.
TEST_F(TownTest, RollingAfterAnEmptyMonthGivesNoGrowth)
{
    Town& t = town(row("T", 1e6f));
    t.population = 1000.0f;
    game_clock.month_mod12 = 1;
    t.roll_history();
    EXPECT_FLOAT_EQ(t.population_growth_history[1], 0.0f);
    EXPECT_FLOAT_EQ(t.population_history[1], 1000.0f);
    EXPECT_FLOAT_EQ(t.growth_history[1], 0.0f);
}

TEST_F(TownTest, EachTownRunsItsStatisticsOnItsDayOfTheMonth)
{
    const int32_t r = row("T", 1e6f);
    for (int32_t n = 1; n <= 10; ++n)
        town(r).population = 800000.0f;
    const struct
    {
        int32_t month_day;
        int32_t town; // the one that runs; 0 none
    } cases[] = {{3, 3}, {10, 10}, {1, 1}, {30, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month_day);
        for (int32_t n = 1; n <= 10; ++n)
            town_array.get(n)->unemployment = 0.0f;
        game_clock.month_day = c.month_day;
        town_array.daily_step();
        for (int32_t n = 1; n <= 10; ++n)
            EXPECT_EQ(town_array.get(n)->unemployment != 0.0f, n == c.town) << n;
    }
}

// Through the clock's own days: its month day stays 30 on the 31st, so no
// town runs its statistics on either.
TEST_F(TownTest, ThroughAMonthOfTheClockEachTownRunsOnItsOwnDayOnly)
{
    const int32_t r = row("T", 1e6f);
    for (int32_t n = 1; n <= 10; ++n)
        town(r).population = 800000.0f;
    game_clock.init(2009, 1, 1, 480.0f, date.to_day(2009, 1, 1), 0.0f, 1440.0f);
    std::vector<std::vector<int32_t>> ran(11);
    for (int32_t d = 1; d <= 31; ++d) {
        if (d > 1)
            game_clock.new_day();
        ASSERT_EQ(game_clock.month, 1);
        for (int32_t n = 1; n <= 10; ++n)
            town_array.get(n)->unemployment = 0.0f;
        town_array.daily_step();
        for (int32_t n = 1; n <= 10; ++n)
            if (town_array.get(n)->unemployment != 0.0f)
                ran[static_cast<size_t>(n)].push_back(d);
    }
    for (int32_t n = 1; n <= 10; ++n)
        EXPECT_EQ(ran[static_cast<size_t>(n)], std::vector<int32_t>{n}) << "town " << n;
}

// The demand drawn at noon gives the noon pass 0.4 of it, and every frame
// gives the hourly pass 6 times its own draw, a seventeenth of which it
// wakes: counted here by the customers whose choice found no firm.
TEST_F(TownTest, NoonAndEveryFrameHandTheirShareOfTheDemandToTheCustomers)
{
    Town& t = town(row("T", 1e6f));
    t.base_demand = 100;
    for (int32_t n = 0; n < 300; ++n) {
        Customer c;
        c.town = t.index;
        c.refusals[7] = 1; // cleared only by a choice of destination
        const int32_t k = t.customers.add(c);
        // An empty party: waking draws nothing for it.
        t.customers.get(k)->party = std::make_unique<CustomerParty>(CustomerParty{});
    }
    auto counted = [&] {
        int32_t n = 0;
        for (int32_t k = 1; k <= t.customers.count(); ++k) {
            n += t.customers.get(k)->refusals[7] == 0;
            t.customers.get(k)->refusals[7] = 1;
        }
        return n;
    };
    // Outside the holiday windows, at 10:00.
    game_clock.year = 2009;
    game_clock.month = 6;
    game_clock.day = date.to_day(2009, 6, 10);
    game_clock.minute = 600.0f;
    for (uint32_t seed : {3u, 40u, 512u}) {
        SCOPED_TRACE(seed);
        misc.set_seed(seed);
        const int32_t v = misc.random(40) + 80; // the demand at a base of 100
        CustomerList::daily_start = 1;
        misc.set_seed(seed);
        t.daily_customers();
        EXPECT_EQ(counted(), static_cast<int32_t>(0.4f * static_cast<float>(v)));

        CustomerList::hourly_start = 1;
        t.customers.last_minute = 0;
        misc.set_seed(seed);
        t.frame_step();
        EXPECT_EQ(counted(), (6 * v + 16) / 17);
    }
    CustomerList::daily_start = CustomerList::hourly_start = 1;
}

TEST_F(TownTest, NoonClearsTheGuestsTodayOfTheTownsFirmsOnly)
{
    Town& here = town(row("T", 1e6f));
    Town& there = town(row("U", 1e6f));
    const int32_t a = firm_of_type("HOTEL2", here.index);
    const int32_t b = firm_of_type("HOTEL2", there.index);
    firm_list.get(a)->guests_today_count = 5;
    firm_list.get(b)->guests_today_count = 7;
    here.daily_customers();
    EXPECT_EQ(firm_list.get(a)->guests_today_count, 0);
    EXPECT_EQ(firm_list.get(b)->guests_today_count, 7);
}

// A week skip checks the goals once, at 08:00 of its last day: a "guests in
// a day" goal sees only the guests welcomed since the noon before.
TEST_F(TownTest, AWeekSkipJudgesADaysGuestsOnlyAtItsEnd)
{
    const Game game_saved = game;
    const GameClock clock_saved = game_clock;
    const float speed_saved = game_sys.speed;
    install_game_flow_services(&game_flow_supplier);
    Town& here = town(row("T", 0.0f));
    Firm& inn = *firm_list.get(firm_of_type("HOTEL2", here.index));
    const struct
    {
        int32_t day, hour; // the welcome: day 0 is the skip's first
        bool won;
    } cases[] = {
        {2, 15, false}, // the next noon clears it
        {6, 11, false}, // cleared by the skip's last noon
        {6, 12, true},  // welcomed after it
        {6, 22, true},  // kept over the night
        {7, 7, true},   // in the skip's last hours
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " hour " << c.hour);
        game = Game();
        game.reset();
        game_clock.init(2009, 1, 1, 480.0f, 0, 0.0f, 1440.0f);
        game_clock.first_day = game_clock.day;
        const int32_t start = game_clock.day;
        game.deadline = start + 90;
        game.all_goals_required = 0;
        EndCon::set(game.main_goals[game.main_goal_count++], 9, 0, 1, 0, 1, 0);
        inn.guests_today_count = 0;
        game_sys.speed = 1.0f;
        game_sys.fast_forward = 1;
        game_sys.fast_forward_day = start + 7;
        int32_t steps = 0;
        while (game_sys.fast_forward && steps++ < 24 * 8) {
            EXPECT_EQ(game.end_result, 0) << "decided before the skip's end";
            game_sys.fast_forward_step();
            if (game_clock.day == start + c.day && int32_t(game_clock.minute) / 60 == c.hour)
                inn.guests_today_count = 1;
        }
        EXPECT_EQ(game_sys.fast_forward, 0);
        EXPECT_EQ(game_clock.day, start + 7);
        EXPECT_EQ(game.end_result, c.won ? 1 : 0);
        EXPECT_EQ(inn.guests_today_count, c.won ? 1 : 0);
    }
    game_sys.fast_forward = 0;
    game_sys.fast_forward_day = 0;
    install_game_flow_services(nullptr);
    game = game_saved;
    game_clock = clock_saved;
    game_sys.speed = speed_saved;
}

TEST_F(TownTest, ATownMakesCustomersByItsVisitorVolume)
{
    const struct
    {
        float volume;
        int32_t customers;
    } cases[] = {{1e6f, 500}, {7.5e6f, 750}, {2e7f, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        town(row("X", 0.0f));
        Town& t = town(row("T", c.volume));
        t.create_customers();
        // The leads come first; their members follow them in the list.
        int32_t leads = 0;
        for (int32_t n = 1; n <= t.customers.count(); ++n) {
            const Customer& cu = *t.customers.get(n);
            EXPECT_EQ(cu.town, t.index);
            EXPECT_EQ(cu.number, n);
            if (cu.leader == 0)
                ++leads;
            else
                EXPECT_GT(cu.leader, 0);
        }
        EXPECT_EQ(leads, c.customers);
        EXPECT_EQ(t.customers.get(c.customers)->leader, 0);
        town_array.clear();
    }
}

TEST_F(TownTest, TheHotelArrowsSkipTheOtherBuildings)
{
    Town& t = town(row("T", 1e6f));
    const int32_t h1 = firm_of_type("HOTEL2", t.index);
    const int32_t grounds = firm_of_type("KIND7", t.index);
    const int32_t h2 = firm_of_type("HOTEL3", t.index);
    const int32_t plain = firm_of_type("PLAIN8", t.index);
    for (int32_t f : {h1, grounds, h2, plain})
        t.append_duzav(f);
    EXPECT_EQ(t.count_hotels(), 2);
    EXPECT_EQ(t.count_hotels_of_group(group), 2);
    EXPECT_EQ(t.count_hotels_of_group(group + 1), 0);
    EXPECT_EQ(t.duzav_after(h1, 1), h2);
    EXPECT_EQ(t.duzav_after(h2, 1), h1);
    EXPECT_EQ(t.duzav_after(h1, -1), h2);
    EXPECT_EQ(t.duzav_after(0, 1), 0);
    t.next_duzav(1);
    EXPECT_EQ(t.selected_duzav, h2);
    t.next_duzav(1);
    EXPECT_EQ(t.selected_duzav, h1);
    t.next_duzav(-1);
    EXPECT_EQ(t.selected_duzav, h2);

    // With no other hotel the arrows change nothing.
    Town& lone = town(row("U", 1e6f));
    const int32_t only = firm_of_type("HOTEL2", lone.index);
    lone.append_duzav(only);
    lone.append_duzav(firm_of_type("KIND7", lone.index));
    EXPECT_EQ(lone.duzav_after(only, 1), 0);
    t.remove_duzav_number(h1);
    EXPECT_EQ(t.hotel_count(), 3);
    EXPECT_EQ(t.hotel_at(1), grounds);
}

TEST_F(TownTest, CustomerSharesCountLeadCustomersOnly)
{
    Town& t = town(row("T", 1e6f));
    const int32_t mine = firm_of_type("HOTEL2", t.index);
    const int32_t theirs = firm_of_type("HOTEL2", t.index);
    firm_list.get(theirs)->group = group + 1;
    auto add = [&](int32_t booked, int32_t lodging, int32_t leader) {
        Customer c;
        c.booked_firm = booked;
        c.lodging_firm = lodging;
        c.leader = leader;
        t.customers.add(c);
    };
    add(mine, 0, 0);
    add(0, mine, 0);
    add(theirs, mine, 0); // booked elsewhere: the booking decides
    add(mine, 0, 1);      // a member
    EXPECT_FLOAT_EQ(t.customer_share(group), 200.0f / 3.0f);
    EXPECT_FLOAT_EQ(t.firm_customer_share(mine), 100.0f);
    EXPECT_FLOAT_EQ(t.firm_customer_share(theirs), 100.0f / 3.0f);
    Town& empty = town(row("U", 1e6f));
    EXPECT_FLOAT_EQ(empty.customer_share(group), 0.0f);
}

TEST_F(TownTest, TheTownChoiceStopsAtTenTownsOrItsAttempts)
{
    for (int16_t n = 0; n < 12; ++n)
        row(("T" + std::to_string(n)).c_str(), 0.0f, static_cast<int16_t>(n * 30),
            static_cast<int16_t>(n * 25));
    misc.set_seed(11);
    town_array.choose_towns(12);
    EXPECT_EQ(town_array.count(), 10);
    for (int32_t a = 1; a <= 10; ++a)
        for (int32_t b = a + 1; b <= 10; ++b)
            EXPECT_NE(town_array.get(a)->town_row, town_array.get(b)->town_row);
    town_array.clear();

    // The chosen town comes first; a scenario's rows before it.
    game_settings.gs.town_choice = 4;
    town_array.choose_towns(1);
    ASSERT_EQ(town_array.count(), 1);
    EXPECT_EQ(town_array.get(1)->town_row, 4);
    town_array.clear();
    const int32_t scenario[] = {7, 7, 3};
    town_array.choose_towns(2, scenario, 3);
    ASSERT_EQ(town_array.count(), 2);
    EXPECT_EQ(town_array.get(1)->town_row, 7);
    EXPECT_EQ(town_array.get(2)->town_row, 3);
    town_array.clear();
    town_res.unload();
    game_settings.gs.town_choice = 0;

    // Nothing playable: the attempts run out.
    row("MainMenuWorld1", 0.0f);
    row("Vienna", 0.0f);
    town_array.choose_towns(3);
    EXPECT_EQ(town_array.count(), 0);
}

TEST_F(TownTest, RandomTownsKeepTheirDistance)
{
    // Rows 2 and 3 lie within 20 of row 1 (the longitude wraps at 360).
    row("A", 0.0f, 355, 10);
    row("B", 0.0f, 5, 15);
    row("C", 0.0f, 350, 0);
    misc.set_seed(2);
    town_array.choose_towns(3);
    EXPECT_EQ(town_array.count(), 1);
}

TEST_F(TownTest, TheHourlyPassActsOncePerHourBetweenSevenAndEleven)
{
    Town& t = town(row("T", 1e6f));
    const struct
    {
        float minute;
        int32_t last_before;
        bool acts;
    } cases[] = {
        {420.0f, 0, true},    {1380.0f, 0, true},  {1381.0f, 0, false}, {419.0f, 0, false},
        {700.0f, 660, false}, {720.0f, 660, true}, {659.0f, 660, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minute);
        game_clock.minute = c.minute;
        t.customers.last_minute = c.last_before;
        t.customers.hourly_step(3);
        EXPECT_EQ(t.customers.last_minute, c.acts ? static_cast<int32_t>(c.minute) : c.last_before);
    }
}

} // namespace
