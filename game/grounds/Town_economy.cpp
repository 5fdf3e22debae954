// The town's monthly economy: population, income, unemployment and the two
// indexes, the room-wish tables, and the customer demand its hotels draw.
#include "grounds/GroundTables.h"
#include "grounds/Town.h"

#include "firms/MoneyBooks.h"

#include "en/GameClock.h"
#include "ilib/Date.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <climits>

namespace {

// Tenths added to the demand on the 13 days of a holiday window.
constexpr int32_t boost[13] = {1, 3, 3, 5, 7, 9, 10, 9, 7, 5, 3, 3, 1};

// A percentage of 95..105 of v.
float drawn_share(float v)
{
    return static_cast<float>(misc.random(11) + 95) * v / 100.0f;
}

// The product is taken before the division, which drops the fraction: a wish of 50 with a draw of
// 95 gives 4750 / 100 = 47.
int32_t drawn_wish(int32_t v)
{
    return (misc.random(11) + 95) * v / 100;
}

// Each wish falls in low .. low + spread - 1, so 50 and 51 give 50..100. The shares are
// percentages: with upper 60, shares[2] is 20..39, shares[0] is 20..39, and shares[1] takes what
// is left, 22..60.
void draw_table(TownWish (&table)[Town::wish_entries], float upper, int32_t low, int32_t spread)
{
    for (int32_t k = 0; k < Town::room_kinds; ++k) {
        TownWish& e = table[k];
        e.wish = misc.random(spread) + low;
        e.shares[2] =
            upper / 3.0f + static_cast<float>(misc.random(static_cast<int32_t>(upper / 3.0f)));
        const float rest = (100.0f - upper) / 2.0f;
        e.shares[0] = rest + static_cast<float>(misc.random(static_cast<int32_t>(rest)));
        // Taken as the remainder, so that the three add up to 100 whatever was drawn.
        e.shares[1] = 100.0f - e.shares[0] - e.shares[2];
    }
}

} // namespace

void Town::draw_wish_tables()
{
    draw_table(wish_table_a, upper_share, 50, 51);
    // Rows 2 and 3 follow row 1, within 5 percent, so this must come after draw_table has drawn
    // row 1. Just the wish is replaced; the shares stay.
    wish_table_a[3].wish = drawn_wish(wish_table_a[1].wish);
    wish_table_a[2].wish = drawn_wish(wish_table_a[1].wish);
    draw_table(wish_table_b, upper_share, 70, 31);
    wish_table_b[3].wish = drawn_wish(wish_table_b[1].wish);
    wish_table_b[2].wish = drawn_wish(wish_table_b[1].wish);
    wish_table_b[8].wish = drawn_wish(wish_table_b[4].wish);
}

void Town::draw_economy()
{
    // Without a record the figures become 0. The share is capped at 100, since draw_table splits
    // 100 - upper between the other two, and the tables are drawn last because they read the
    // share.
    const TownRecord* r = row();
    population = drawn_share(r ? r->population : 0.0f);
    income =
        static_cast<float>(r ? r->income : 0) * static_cast<float>(misc.random(11) + 95) / 100.0f;
    upper_share = std::min(static_cast<float>(r ? r->upper_share : 0) *
                               static_cast<float>(misc.random(11) + 95) / 100.0f,
                           100.0f);
    draw_wish_tables();
}

void Town::reset_history()
{
    // With both volume rings alike, the two sums in roll_history start out equal and growth starts
    // from 0. Population and income must be set before this.
    for (int32_t s = 0; s < months; ++s) {
        population_history[s] = population;
        volume_history[s] = previous_volume_history[s] = income * population;
    }
}

void Town::monthly_statistics()
{
    const float g = growth_history[money_books::month_slot()];
    // Population.
    float d =
        (4.0f - unemployment) * 100.0f + g * 100.0f + static_cast<float>(misc.random(300) - 150);
    // Gains are damped above 1.5 million people and losses below 750,000: at 3,000,000 a gain of
    // 400 becomes 200, at 375,000 a loss of 400 becomes 200.
    if (d > 0.0f && population > 1500000.0f)
        d = d * 1500000.0f / population;
    else if (d <= 0.0f && population < 750000.0f)
        d = d * population / 750000.0f;
    // Newcomers count as unemployed, and leavers come out of the unemployed: 1000 people at 5
    // percent and d = 10 give 60 of 1010, about 5.9 percent. This needs the old population, so it
    // precedes the update.
    if (population + d != 0.0f)
        unemployment = (population * unemployment / 100.0f + d) * 100.0f / (population + d);
    population = std::max(population + d, 0.0f);
    // Income.
    income = static_cast<float>(misc.random(10) + 295) * income / 300.0f;
    // Economy state.
    constexpr float thresholds[5] = {8.0f, 4.0f, -1.0f, -6.0f, -100000.0f};
    economy_state = 4;
    // The thresholds descend and the first one reached wins: a growth of 5 misses 8 but reaches 4,
    // which is state 1.
    for (int16_t i = 0; i < 5; ++i)
        if (g >= thresholds[i]) {
            economy_state = i;
            break;
        }
    // Unemployment.
    if (unemployment == 0.0f) {
        unemployment =
            static_cast<float>(economy_state + 2) + static_cast<float>(misc.random(10)) / 10.0f;
    } else {
        // The drift leans with the state: state 0 moves the rate by -0.29..+0.10, state 2 by
        // -0.10..+0.09, and state 4 by -0.10..+0.29.
        switch (economy_state) {
        case 0:
            unemployment -= static_cast<float>(misc.random(40) - 10) / 100.0f;
            break;
        case 1:
            unemployment -= static_cast<float>(misc.random(30) - 10) / 100.0f;
            break;
        case 2:
            unemployment += static_cast<float>(misc.random(20) - 10) / 100.0f;
            break;
        case 3:
            unemployment += static_cast<float>(misc.random(30) - 10) / 100.0f;
            break;
        default:
            unemployment += static_cast<float>(misc.random(40) - 10) / 100.0f;
            break;
        }
        if (unemployment < 2.0f)
            unemployment = 2.0f;
        if (unemployment > 10.0f)
            unemployment -=
                static_cast<float>(misc.random(static_cast<int32_t>(unemployment - 10.0f) * 10)) /
                100.0f;
    }
    const float index = income * 100.0f / 20000.0f;
    // Wage index.
    float w = static_cast<float>(static_cast<int32_t>((50.0f - unemployment) * index / 50.0f));
    // An index of 0 has not been started: it takes the target at once. After that it moves a fifth
    // of the way each month, from 90 towards 100 by 2.
    if (wage_index == 0.0f)
        wage_index = w;
    wage_index += (w - wage_index) / 5.0f;
    if (wage_index < index / 2.0f)
        wage_index = index / 2.0f;
    // Spending index.
    w = static_cast<float>(static_cast<int32_t>(index * (100.0f - unemployment + g) / 100.0f));
    if (spending_index == 0.0f)
        spending_index = w;
    spending_index += (w - spending_index) / 5.0f;
    if (spending_index < 1.0f)
        spending_index = 1.0f;
}

void Town::roll_history()
{
    const int32_t s = money_books::month_slot();
    const int32_t p = s == 0 ? months - 1 : s - 1;
    // A town that had no people last month has no growth to show.
    population_growth_history[s] =
        population_history[p] != 0.0f
            ? (population - population_history[p]) * 100.0f / population_history[p]
            : 0.0f;
    population_history[s] = population;
    unemployment_history[s] = unemployment;
    // The slot still holds the volume of one full turn of the ring ago, so it must be saved before
    // the next line overwrites it.
    previous_volume_history[s] = volume_history[s];
    volume_history[s] = income * population;
    float now = 0.0f, before = 0.0f;
    for (int32_t k = 0; k < months; ++k) {
        now += volume_history[k];
        before += previous_volume_history[k];
    }
    // Half the percentage change between the two sums: 110 after 100 gives 5.
    growth_history[s] = before == 0.0f ? 0.0f : (now - before) * 50.0f / before;
    upper_share = std::min(static_cast<float>(misc.random(20) + 90) * upper_share / 100.0f, 100.0f);
    draw_wish_tables();
}

float Town::income_per_worker() const
{
    const float workers = working_population();
    return workers != 0.0f ? income * population / workers : 0.0f;
}

void Town::update_base_demand()
{
    const int32_t h = hotels.count();
    if (h == 0) {
        base_demand = 0;
        return;
    }
    const float factor = h <= 2 ? 1.5f : h <= 4 ? 2.5f : h <= 6 ? 3.5f : 4.0f;
    const TownRecord* r = row();
    const float volume = r ? r->visitor_volume : 0.0f;
    // Kept within 16 bits: a large volume must not turn the demand negative.
    const float v = std::clamp(volume / 10000.0f / 40.0f * factor, 0.0f, 32767.0f);
    // Three hotels and a volume of 4,000,000 give 10 * 2.5 = 25. Results of 1..5 are raised to 6,
    // while 0 stays 0.
    base_demand = static_cast<int32_t>(v);
    if (base_demand >= 1 && base_demand <= 5)
        base_demand = 6;
}

int32_t Town::demand() const
{
    // Drawn anew at each call, 80..119 percent of the base, so two calls on one day can differ.
    int32_t v = (misc.random(40) + 80) * base_demand / 100;
    const int32_t d = game_clock.day;
    const int32_t year = game_clock.year;
    // Windows compound, as each reads the v left by the one before. On 25 December 100 becomes 200
    // from the window begun on the 19th, then 220 from the one beginning that day.
    auto window = [&](int32_t start) {
        if (start >= 0 && d >= start && d < start + 13)
            v += v * boost[d - start] / 10;
    };
    window(date.to_day(year, 4, 4));
    window(date.to_day(year, 12, 19));
    if (game_clock.month == 12)
        window(date.to_day(year, 12, 25));
    else if (game_clock.month == 1)
        window(date.to_day(year - 1, 12, 25));
    return v;
}
