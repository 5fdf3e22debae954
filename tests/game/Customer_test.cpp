// Customers of a town made here: seeded generation keeps its origin, ages,
// class and money rules; the room class by wealth draws before it tests
// its flag; the party is made once with members of 20..40; the price
// modifier's base by the hour; persons of a party; the wrap of the
// identity key; shapes by sex; nights stayed; visits that cannot be drawn.
#include "FirmFixture.h"

#include "firms/Customer.h"
#include "firms/CustomerList.h"
#include "firms/Firm.h"
#include "firms/FirmTables.h"
#include "flow/FlowTables.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "rooms/Layout.h"
#include "tables/PersonTables.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using firm_test::FirmFixture;

// Every test starts from one town in row 1, whose country is row 2, and from two countries that
// differ in income and class shares. A customer built from the wrong country therefore shows in
// its numbers. Tests that need other shares change the town's row before they generate.
class CustomerTest : public FirmFixture
{
protected:
    void SetUp() override
    {
        FirmFixture::SetUp();
        customer_system.init();
        // Two countries; the town's own is the second.
        for (int k = 0; k < 2; ++k) {
            auto& c = *reinterpret_cast<CountryRecord*>(country_res.append(nullptr, 0, 0));
            std::snprintf(c.head.name, sizeof c.head.name, "C%d", k + 1);
            c.share = 100.0f;
            c.income = k == 0 ? 90000 : 30000;
            // Country 1 spreads its customers evenly, 20 to each class, while country 2 puts all
            // of them in class 3. A class other than 3 would mean that the wrong shares were read.
            const int8_t shares[5] = {0, 0, 100, 0, 0}; // everyone class 3
            for (int i = 0; i < 5; ++i)
                c.class_shares[i] = k == 1 ? shares[i] : int8_t{20};
        }
        // The rows are appended by hand, so their total is set by hand too. It must equal the sum
        // of the two shares, 100 + 100, because a foreign origin is drawn against it.
        country_res.total_share = 200.0f;
        country_res.loaded = 1;
        auto& r = *reinterpret_cast<TownRecord*>(town_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "T");
        // Rows count from 1, so 2 is the country made in the loop's second turn, k == 1.
        r.country = 2;
        // With 100 the draw of 0..99 falls below the share each time, so no customer gets a
        // foreign origin unless a test lowers this.
        r.local_share = 100;
        r.reason1_share = 0;
        // Entry 0 has no weight and the other five weigh 10 each, 50 in all; the replay below
        // draws its leisure reasons against that sum.
        const int16_t reasons[6] = {0, 10, 10, 10, 10, 10};
        for (int i = 0; i < 6; ++i)
            r.reason_shares[i] = reasons[i];
        r.visitor_volume = 1e6f;
        town_res.loaded = 1;
        Town& t = *town_array.add_empty();
        t.town_row = 1;
        for (int k = 0; k < Town::room_kinds; ++k)
            t.wish_table_a[k].wish = t.wish_table_b[k].wish = 50;
    }
    void TearDown() override
    {
        town_array.clear();
        FirmFixture::TearDown();
        town_res.unload();
        country_res.unload();
    }
    Town& town() { return *town_array.get(1); }
    // The list's entry is dereferenced without a check, so n must be the number of a customer
    // still in the list.
    Customer& made(int32_t n) { return *town().customers.get(n); }
};

TEST_F(CustomerTest, GenerationTakesOriginClassAndMoneyFromTheTown)
{
    misc.set_seed(1234);
    customer_system.generate_many(200, town().customers, 1);
    ASSERT_EQ(town().customers.count(), 200);
    std::set<int32_t> ages;
    for (int32_t n = 1; n <= 200; ++n) {
        SCOPED_TRACE(n);
        const Customer& c = made(n);
        EXPECT_EQ(c.country, 2) << "a local share of 100";
        EXPECT_EQ(c.customer_class, 3) << "the town's own class shares";
        EXPECT_GE(c.age, 21);
        EXPECT_LE(c.age, 40);
        ages.insert(c.age);
        EXPECT_TRUE(c.sex == 'M' || c.sex == 'F');
        // Money from the town's country's income: 60..129 % of 30000.
        EXPECT_GE(c.income, 18000);
        // Country 1's income of 90000 would give at least 54000, so this bound also catches money
        // taken from the wrong country.
        EXPECT_LE(c.income, 38700);
        // The share is 30..69 % in whole numbers. An income of 18000 gives 5400..12420, and the
        // bounds round down the same way as the budget itself.
        EXPECT_GE(c.travel_budget, c.income * 30 / 100);
        EXPECT_LE(c.travel_budget, c.income * 69 / 100);
        EXPECT_GE(c.reason_count, 1);
        EXPECT_GE(c.body_type, 1);
        EXPECT_LE(c.body_type, 4);
        EXPECT_FLOAT_EQ(c.reference_bmi, c.bmi);
    }
    // The range 21..40 holds 20 ages; more than 10 different ones among 200 customers shows that
    // the age really is drawn.
    EXPECT_GT(ages.size(), 10u);

    // The same seed makes the same customers.
    town().customers.clear();
    // The seed is set again before each of the two runs. Without the second reset the other town
    // would continue the first one's sequence and get a different customer. Both towns name row 1,
    // so the draws have the same ranges.
    misc.set_seed(1234);
    customer_system.generate_many(1, town().customers, 1);
    misc.set_seed(1234);
    Town& other = *town_array.add_empty();
    other.town_row = 1;
    customer_system.generate_many(1, other.customers, 1);
    const Customer& a = *town().customers.get(1);
    const Customer& b = *other.customers.get(1);
    EXPECT_EQ(a.age, b.age);
    EXPECT_EQ(a.sex, b.sex);
    EXPECT_EQ(a.income, b.income);
    EXPECT_FLOAT_EQ(a.bmi, b.bmi);
}

// The draws of a new customer, replayed in the order the generation makes
// them: origin, sex, age, (job: none here), reasons, the business redraw of
// the sex, class, body, money, (name: none here) and goal.
TEST_F(CustomerTest, GenerationDrawsInItsOrder)
{
    // Four rows let the goals 1..4 be drawn. The fixture does not fill this table, so the test
    // also unloads it at its end.
    goal_res.loaded = 1;
    for (int k = 0; k < 4; ++k)
        goal_res.append(nullptr, 0, 0);
    TownRecord& r = *town_res.row(1);
    // Shares between 0 and 100 send some seeds down each branch: local or foreign, business or
    // leisure.
    r.local_share = 50;
    r.reason1_share = 40;
    struct Drawn
    {
        int32_t country = 0, age = 0, cls = 0, body = 0, income = 0, travel = 0, daily = 0;
        int32_t goal = 0;
        char sex = 0;
        std::vector<int8_t> reasons;
        float height = 0, bmi = 0, shape[4] = {};
    };
    // Makes the expected customer from the seed alone and leaves the generator where the real
    // generation must leave it too. One draw too many, too few or out of place shifts all later
    // values, so the order of the statements here is the thing under test.
    auto replay = [&](uint32_t seed) {
        misc.set_seed(seed);
        Drawn d;
        if (misc.random(100) < 50) {
            d.country = 2;
        } else {
            // A foreign origin takes 100 off x for each country until nothing is left. With x =
            // 130, country 1 leaves 30 and country 2 leaves -70, so the origin is 2. The town's
            // own country can thus come out of this branch as well.
            float x = misc.random_frange(1.0f, 200.0f);
            for (int32_t n = 1; n <= 2 && d.country == 0; ++n)
                if ((x -= 100.0f) <= 0.0f)
                    d.country = n;
        }
        d.sex = misc.random(100) < 50 ? 'M' : 'F';
        const int32_t* bands =
            d.sex == 'M' ? customer_system.male_ages : customer_system.female_ages;
        // Entry 0 is the upper limit of the draw and entries 1..20 are the weights of five-year
        // bands. The band that brings v to 0 or below wins, and a second draw picks the age inside
        // it: band 5 gives 21..25.
        int32_t v = misc.random_range(1, bands[0]);
        for (int32_t b = 1; b <= 20; ++b)
            if ((v -= bands[b]) <= 0) {
                d.age = misc.random_range(5 * b - 4, 5 * b);
                break;
            }
        // The age test comes first and cuts the condition short, so a customer of 21 uses up no
        // draw here. Swapping the two halves would shift the sequence for the youngest.
        if (d.age >= 22 && misc.random(100) < 40) {
            d.reasons = {1};
        } else {
            const int8_t codes[5] = {2, 3, 7, 8, 9};
            // All three turns draw, even when the reason found is already listed and is dropped,
            // so one to three reasons remain. With w = 25 the weights leave 15, 5 and -5, which
            // picks the third code, 7.
            for (int t = 0; t < 3; ++t) {
                int32_t w = misc.random(50) + 1;
                int8_t code = 0;
                for (int k = 0; k < 5 && !code; ++k)
                    if ((w -= 10) <= 0)
                        code = codes[k];
                if (std::find(d.reasons.begin(), d.reasons.end(), code) == d.reasons.end())
                    d.reasons.push_back(code);
            }
        }
        // A business customer's sex is drawn afresh, 80 % male. The age stays as drawn from the
        // bands of the first sex, while the shape and goal below use the new one.
        if (d.reasons[0] == 1)
            d.sex = misc.random(100) < 80 ? 'M' : 'F';
        // The result is dropped, but the draw has to be made: the generation uses one here, and
        // leaving it out would shift the body type and all that follows.
        misc.random(100); // class: the town's country has every customer in class 3
        d.cls = 3;
        d.body = misc.random(4) + 1;
        d.height = static_cast<float>(misc.random_range(150, 180));
        // Each body type takes exactly one draw, from its own range; types 2 and 4 share the
        // middle one.
        d.bmi = d.body == 1   ? misc.random_frange(25.0f, 35.0f)
                : d.body == 3 ? misc.random_frange(14.0f, 18.4f)
                              : misc.random_frange(18.5f, 24.9f);
        for (int k = 0; k < 3; ++k)
            d.shape[k] = static_cast<float>(d.sex == 'M' ? misc.random_range(40, 80)
                                                         : misc.random_range(30, 70));
        // The fourth measure swaps the ranges of the first three: 30..70 for men and 40..80 for
        // women.
        d.shape[3] = static_cast<float>(d.sex == 'M' ? misc.random_range(30, 70)
                                                     : misc.random_range(40, 80));
        // The 30000 is the income of the town's country, used even when the origin drawn is
        // country 1. Each amount builds on the one before and multiplies before it divides: 60 %
        // gives 18000, 30 % of that is 5400 to travel, and 60 % of that is 3240 a day.
        d.income = (misc.random(70) + 60) * 30000 / 100;
        d.travel = (misc.random(40) + 30) * d.income / 100;
        d.daily = (misc.random(20) + 60) * d.travel / 100;
        // A goal that does not suit the body type or sex is drawn again, ten times at most, after
        // which it stays 0. A man of body type 3 can get only 2 or 3, so about half of his tries
        // fail.
        for (int t = 0; t < 10 && d.goal == 0; ++t) {
            const int32_t g = misc.random(4) + 1;
            if (!((g == 1 && d.body == 3) || (g == 3 && d.body == 1) || (g == 4 && d.sex == 'M')))
                d.goal = g;
        }
        return d;
    };
    std::set<int32_t> countries, goals;
    int32_t business = 0;
    for (uint32_t k = 1; k <= 60; ++k) {
        // The factor is odd, so the wrapping product gives a different seed for each k.
        const uint32_t seed = k * 2654435761u;
        SCOPED_TRACE(seed);
        const Drawn d = replay(seed);
        // Read before the seed is set back, this is the generator's state after the replay; the
        // real generation has to end on the same one.
        const uint32_t after = misc.get_seed();
        misc.set_seed(seed);
        const Customer& c = *customer_system.generate_one(town().customers, 1);
        EXPECT_EQ(misc.get_seed(), after) << "as many draws";
        EXPECT_EQ(c.country, d.country);
        EXPECT_EQ(c.sex, d.sex);
        EXPECT_EQ(c.age, d.age);
        // An assertion that stops the test, because the loop below indexes both lists by the
        // expected count.
        ASSERT_EQ(c.reason_count, static_cast<int16_t>(d.reasons.size()));
        for (size_t k = 0; k < d.reasons.size(); ++k)
            EXPECT_EQ(c.reasons[k], d.reasons[k]);
        EXPECT_EQ(c.customer_class, d.cls);
        EXPECT_EQ(c.body_type, d.body);
        EXPECT_FLOAT_EQ(c.height, d.height);
        EXPECT_FLOAT_EQ(c.bmi, d.bmi);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(c.shape[k], d.shape[k]);
        EXPECT_EQ(c.income, d.income);
        EXPECT_EQ(c.travel_budget, d.travel);
        EXPECT_EQ(c.daily_budget, d.daily);
        EXPECT_EQ(c.goal, d.goal);
        countries.insert(c.country);
        goals.insert(c.goal);
        business += d.reasons[0] == 1;
    }
    // Both ways of the origin, business and leisure, and the goals were drawn.
    EXPECT_EQ(countries, (std::set<int32_t>{1, 2}));
    // These bounds keep the comparison from passing on one branch alone: the 60 seeds must hold
    // business and leisure customers.
    EXPECT_GT(business, 0);
    EXPECT_LT(business, 60);
    EXPECT_GE(goals.size(), 3u);
    goal_res.unload();
}

TEST_F(CustomerTest, LeisureSharesOfNothingGiveReasonZeroOnce)
{
    // With all weights at 0 there is nothing to draw from. The repeated reason 0 is listed once,
    // so the count is 1 rather than 3.
    for (int i = 1; i < 6; ++i)
        town_res.row(1)->reason_shares[i] = 0;
    misc.set_seed(9);
    Customer& c = *customer_system.generate_one(town().customers, 1);
    EXPECT_EQ(c.reason_count, 1);
    EXPECT_EQ(c.reasons[0], 0);
}

TEST_F(CustomerTest, TheRoomClassFollowsWealthAndDrawsBeforeTestingItsFlag)
{
    Customer c;
    // Wealth up to 40 gives class 1 and up to 50 class 2, whatever the flags. Above that a draw
    // may raise the class if the flag allows it: 51 and 71 can reach 5 with the first flag, 91 can
    // reach 6 with the second.
    const struct
    {
        int32_t wealth;
        bool a, b;
        std::set<int32_t> classes;
    } cases[] = {
        {40, true, true, {1}},     {41, true, true, {2}},   {50, true, true, {2}},
        {51, true, false, {3, 5}}, {51, false, false, {3}}, {71, true, false, {4, 5}},
        {91, false, true, {4, 6}}, {91, true, false, {4}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.wealth);
        // Wealth is the travel budget in units of 300, so 40 stands for 12000.
        c.travel_budget = k.wealth * 300;
        ASSERT_EQ(c.wealth(), k.wealth);
        std::set<int32_t> seen;
        // Forty seeds are enough to meet both results of the two-way draw, so the set seen must
        // equal the expected one and not just lie inside it.
        for (uint32_t trial = 1; trial <= 40; ++trial) {
            const uint32_t seed = trial * 2654435761u;
            misc.set_seed(seed);
            c.choose_room_class(k.a, k.b);
            seen.insert(c.room_class);
            if (k.wealth > 50) {
                misc.set_seed(seed);
                misc.random(2);
                const uint32_t after_draw = misc.get_seed();
                misc.set_seed(seed);
                c.choose_room_class(k.a, k.b);
                EXPECT_EQ(misc.get_seed(), after_draw) << "one draw, whatever the flag";
            }
        }
        EXPECT_EQ(seen, k.classes);
    }
}

TEST_F(CustomerTest, ThePartyIsMadeOnceWithMembersOfTwentyToForty)
{
    misc.set_seed(77);
    customer_system.generate_many(100, town().customers, 1);
    for (int32_t n = 1; n <= 100; ++n)
        made(n).town = 1;
    int32_t parties = 0;
    for (int32_t n = 1; n <= 100; ++n) {
        // This reference is still used after generate() has added members to the same list, so the
        // test relies on entries staying where they are.
        Customer& c = made(n);
        c.generate();
        EXPECT_EQ(c.party_made, 1);
        const int32_t size = c.party_size();
        const int32_t listed = town().customers.count();
        c.generate();
        EXPECT_EQ(town().customers.count(), listed) << "made once";
        // party_size() leaves out the lead, and person_count() includes it.
        EXPECT_EQ(c.person_count(), size + 1);
        parties += size > 0;
        for (int32_t m = 0; m < size; ++m) {
            const Customer* member = c.member(m);
            ASSERT_NE(member, nullptr);
            EXPECT_EQ(member->leader, c.number);
            EXPECT_GE(member->age, 20);
            EXPECT_LE(member->age, 40);
            EXPECT_EQ(member->country, 0);
            // A member counts 0 persons while its lead is in the list, so adding up the counts of
            // all customers takes each person once.
            EXPECT_EQ(member->person_count(), 0);
        }
        EXPECT_GE(c.party_type, 1);
        EXPECT_LE(c.party_type, 8);
        EXPECT_GE(c.room_class, 1);
        EXPECT_LE(c.room_class, 6);
    }
    EXPECT_GT(parties, 50);
}

TEST_F(CustomerTest, PersonsOfAPartyCountFromItsLead)
{
    Customer lead;
    lead.town = 1;
    const int32_t l = town().customers.add(lead);
    Customer m;
    m.town = 1;
    m.leader = l;
    const int32_t m1 = town().customers.add(m);
    const int32_t m2 = town().customers.add(m);
    Customer& c = made(l);
    // The party is put together by hand, so no draws are involved: two members, each listed by its
    // number in the town's list, and both naming the lead through their leader field.
    c.party = std::make_unique<CustomerParty>(CustomerParty{});
    c.party->members[c.party->count++] = {6, m1};
    c.party->members[c.party->count++] = {6, m2};
    EXPECT_EQ(c.person_count(), 3);
    EXPECT_EQ(made(m1).person_count(), 0);
    EXPECT_EQ(made(m1).lead_customer(), &c);
    // The members keep the lead's number, but it no longer finds a customer. The reference c must
    // not be used from here on.
    town().customers.remove(l);
    EXPECT_EQ(made(m1).person_count(), 1) << "its lead is gone";
    EXPECT_EQ(made(m1).lead_customer(), nullptr);
}

TEST_F(CustomerTest, ThePriceModifiersBaseFollowsTheHour)
{
    Customer c;
    // An adult man of body type 2 gets no drawn additions, so the result is exactly the hour's
    // base and can be compared for equality.
    c.age = 30;
    c.body_type = 2;
    c.sex = 'M';
    const struct
    {
        float minute;
        // Minutes count from midnight and each limit belongs to the later span: 659 is 10:59 and
        // still -30, 660 is 11:00 and already 0; the next changes come at 15:00 and 17:00.
        int32_t base;
    } cases[] = {{659.0f, -30}, {660.0f, 0},    {899.0f, 0},
                 {900.0f, -40}, {1019.0f, -40}, {1020.0f, 10}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.minute);
        game_clock.minute = k.minute;
        EXPECT_EQ(c.price_modifier(2), k.base);
    }
    // A female child of body type 1 at 17:00: 10 - (1..10) + (1..10) - (1..5).
    c.age = 10;
    c.body_type = 1;
    c.sex = 'F';
    game_clock.minute = 1020.0f;
    for (uint32_t k = 1; k < 30; ++k) {
        misc.set_seed(k * 2654435761u);
        const int32_t v = c.price_modifier(2);
        // The lowest sum is -4 and the highest 18: each drawn part is taken at the end that pulls
        // the same way.
        EXPECT_GE(v, 10 - 10 + 1 - 5);
        EXPECT_LE(v, 10 - 1 + 10 - 1);
    }
    // With 3 the hour's base of 10 plays no part, and the result stays within 5 of zero.
    for (uint32_t k = 1; k < 30; ++k) {
        misc.set_seed(k * 2654435761u);
        const int32_t v = c.price_modifier(3);
        EXPECT_GE(v, -5);
        EXPECT_LE(v, 5);
    }
    EXPECT_EQ(c.price_modifier(7), 0);
}

TEST_F(CustomerTest, TheIdentityKeyWrapsAndIsSharedByEqualCustomers)
{
    Customer a;
    a.name[0] = 'A';
    a.sex = 'F';
    a.customer_class = 2;
    a.age = 33;
    a.job = 300000;
    a.goal = 50000;
    // The job's part is 3000000000, above the largest int32_t, and the goal's part of 5000000000
    // wraps to 705032704. The sum is 3705066669 unsigned, or -589900627 as the signed key.
    // Unsigned arithmetic keeps the wrap defined; signed overflow would not be.
    const uint32_t expected =
        uint32_t('A') + uint32_t('F') * 10u + 200u + 33000u + 300000u * 10000u + 50000u * 100000u;
    EXPECT_EQ(a.identity_key(), static_cast<int32_t>(expected));
    Customer b;
    // Copies just the CustomerFields part. The new name differs but still begins with 'A', and the
    // first letter is all of the name that enters the key.
    static_cast<CustomerFields&>(b) = a;
    std::snprintf(b.name, sizeof b.name, "Another");
    EXPECT_EQ(b.identity_key(), a.identity_key());
}

TEST_F(CustomerTest, ShapesStayInTheirSexsRanges)
{
    Customer c;
    const struct
    {
        char sex;
        int32_t n;
        float low, high;
    } cases[] = {
        {'M', 1, 40, 80}, {'M', 3, 40, 80}, {'M', 4, 30, 70}, {'F', 2, 30, 70}, {'F', 4, 40, 80}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(1, k.sex) + std::to_string(k.n));
        c.sex = k.sex;
        // The measure's number n counts from 1 and the array from 0, hence n - 1 below. The values
        // 0 and 100 must land on the two ends of the range for the sex.
        c.set_shape(k.n, 0.0f);
        EXPECT_FLOAT_EQ(c.shape[k.n - 1], k.low);
        c.set_shape(k.n, 100.0f);
        EXPECT_FLOAT_EQ(c.shape[k.n - 1], k.high);
    }
}

TEST_F(CustomerTest, NightsStayedCountFromNoon)
{
    Customer c;
    c.first_day = 100;
    c.nights = 3;
    const struct
    {
        // A night counts from noon, minute 720, of the day after it. On day 103 that makes 2
        // nights at 11:59 and 3 at 12:00. The arrival day gives 0 and not -1, and day 110 stays at
        // the 3 nights booked.
        int32_t day;
        float minute;
        int32_t nights;
    } cases[] = {{100, 600.0f, 0}, {101, 660.0f, 0}, {101, 720.0f, 1},
                 {103, 719.0f, 2}, {103, 720.0f, 3}, {110, 0.0f, 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.day) + " " + std::to_string(k.minute));
        game_clock.day = k.day;
        game_clock.minute = k.minute;
        EXPECT_EQ(c.nights_stayed(), k.nights);
    }
}

TEST_F(CustomerTest, NoVisitIsDrawnWhenNoPurposeWeighs)
{
    Customer& c = made(town().customers.add(Customer{}));
    c.town = 1;
    c.reasons[0] = 2;
    c.reason_count = 1;
    // Before 07:00 every purpose weighs 0.
    game_clock.minute = 6 * 60.0f;
    for (uint32_t k = 1; k <= 20; ++k) {
        misc.set_seed(k * 2654435761u);
        c.choose_visit();
        EXPECT_EQ(c.visiting, 0);
    }
    // At noon with no wish only the purposes 12 and 13 weigh.
    game_clock.minute = 12 * 60.0f;
    EXPECT_EQ(c.purpose_weight(2, 12), 0);
    EXPECT_EQ(c.purpose_weight(12, 12), 30);
    EXPECT_EQ(c.purpose_weight(13, 12), 50);
    // The wish at index 1 belongs to purpose 2 and lifts its weight from 0 to 200, far above the
    // 30 and 50 of the other two.
    c.stay_wishes[1] = 1;
    EXPECT_EQ(c.purpose_weight(2, 12), 200);
    std::set<int32_t> drawn;
    for (uint32_t k = 1; k <= 60; ++k) {
        misc.set_seed(k * 2654435761u);
        c.choose_visit();
        // A draw that finds nothing to visit leaves visiting at 0 and is passed over. That is why
        // purpose 2, though the heaviest, is not in the expected set.
        if (c.visiting)
            drawn.insert(c.visit_purpose);
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{12, 13}));
}

TEST_F(CustomerTest, AVisitPurposeGivesItsReason)
{
    Customer c;
    const int8_t reasons[16] = {0, 10, 10, 10, 10, 3, 4, 5, 6, 1, 1, 10, 10, 10, 10, 10};
    for (int8_t p = 0; p <= 15; ++p) {
        // The unary plus turns the int8_t into an int, so that the trace prints a number and not a
        // character.
        SCOPED_TRACE(+p);
        c.visit_purpose = p;
        c.set_visit_reason();
        // The same customer goes through all purposes, so a count that stays at 1 shows that each
        // call replaces the reason instead of adding one.
        EXPECT_EQ(c.visit_reason_count, p == 0 ? 0 : 1);
        if (p)
            EXPECT_EQ(c.visit_reasons[0], reasons[p]);
    }
}

TEST_F(CustomerTest, APassIsTakenFromTodayPaidToItsFirmAndDrawnFromItsOffer)
{
    Firm& f = bare();
    EXPECT_EQ(Customer::random_firm_pass(f.number), nullptr) << "no pass offered";
    EXPECT_EQ(Customer::random_firm_pass(0), nullptr);
    f.add_pass(TimedRecord::kind_uses);
    f.add_pass(TimedRecord::kind_days);
    bool seen[3] = {};
    for (int i = 0; i < 40; ++i) {
        const TimedRecord* p = Customer::random_firm_pass(f.number);
        ASSERT_NE(p, nullptr);
        // The result points at the firm's own record, so comparing addresses tells which pass was
        // drawn. Entry 0 of seen stays unused.
        seen[p == f.get_pass(1) ? 1 : 2] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2]) << "both passes are drawn";
    game_clock.day = 300;
    Customer c;
    f.get_pass(1)->price = 75;
    // A start day unlike today's 300 lets the checks below tell the customer's copy, which starts
    // today, from the offer, which must keep 12.
    f.get_pass(1)->start_day = 12;
    const float cash = player().cash;
    EXPECT_EQ(c.take_pass(*f.get_pass(1)), 1);
    ASSERT_NE(c.pass, nullptr);
    EXPECT_NE(c.pass.get(), f.get_pass(1)) << "the customer holds a copy";
    EXPECT_EQ(c.pass->kind, TimedRecord::kind_uses);
    EXPECT_EQ(c.pass->start_day, 300);
    EXPECT_EQ(c.pass->last_use_day, 300);
    EXPECT_EQ(f.get_pass(1)->start_day, 12) << "the offer stays as it was";
    EXPECT_FLOAT_EQ(player().cash, cash + 75.0f);
    EXPECT_FLOAT_EQ(f.this_month[0], 75.0f);
}

TEST_F(CustomerTest, AHobbyCountsForTheLayoutsOfItsRoomKind)
{
    hobby_res.loaded = 1;
    // Hobby 1 belongs to room kind 2 and hobby 2 to room kind 5. The numbers are crossed on
    // purpose: hobby 2 would wrongly match the dining layout if its number were compared in place
    // of its room kind.
    for (uint32_t room : {2u, 5u}) {
        auto& h = *reinterpret_cast<HobbyRow*>(hobby_res.append(nullptr, 0, 0));
        h.room = room;
    }
    Firm& f = bare();
    const Layout& dining = layout(f, 2, 0);
    const Layout& bar = layout(f, 3, 0);
    Customer c;
    EXPECT_FALSE(c.has_hobby_for(dining)) << "no hobby";
    c.hobbies[0] = 2; // of room kind 5
    c.hobby_count = 1;
    EXPECT_FALSE(c.has_hobby_for(dining)) << "a hobby's number is no room kind";
    c.hobbies[1] = 1; // of room kind 2
    c.hobby_count = 2;
    EXPECT_TRUE(c.has_hobby_for(dining));
    EXPECT_FALSE(c.has_hobby_for(bar));
    hobby_res.unload();
}

} // namespace
