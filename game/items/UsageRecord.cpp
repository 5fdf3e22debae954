/*
 * Shifts a week of user counts and two months of money, and projects a month's money from them. A
 * day without a count holds no_data, which the average leaves out.
 */
#include "items/UsageRecord.h"

#include "en/GameClock.h"
#include "items/Item.h"
#include "items/ItemArray.h"

#include <algorithm>

void UsageRecord::init(int32_t owner_number)
{
    owner = owner_number;
    reset_days();
    income_this_month = income_last_month = 0.0f;
    cost_this_month = cost_last_month = 0.0f;
}

void UsageRecord::reset_days()
{
    daily_users[0] = 0;
    std::fill(daily_users + 1, daily_users + day_count, no_data);
}

void UsageRecord::new_day()
{
    // Copying from the back moves each count before its place is overwritten.
    std::copy_backward(daily_users, daily_users + day_count - 1, daily_users + day_count);
    daily_users[0] = 0;
}

void UsageRecord::new_month()
{
    income_last_month = income_this_month;
    cost_last_month = cost_this_month;
    income_this_month = cost_this_month = 0.0f;
}

namespace {

constexpr int32_t month_days = 30;

// This month plus the part of last month still to come, as the owner's age
// allows.
float projection(int32_t owner, float this_month, float last_month)
{
    int32_t start = game_clock.first_day;
    if (const Item* item = item_array.get(owner)) {
        // An owner younger than the clock's first day starts later; a number that finds no item
        // keeps the first day.
        start = std::max(start, item->creation_day);
    }
    if (game_clock.day - start < month_days) {
        return this_month + last_month;
    }
    // On day 10 the share of last month is (30 - 10) / 30, two thirds; day 31 counts as 30, so the
    // share is then 0.
    const int32_t d = std::min(game_clock.month_day, month_days);
    return this_month + last_month * static_cast<float>(month_days - d) / month_days;
}

} // namespace

float UsageRecord::income_projection() const
{
    return projection(owner, income_this_month, income_last_month);
}

float UsageRecord::cost_projection() const
{
    return projection(owner, cost_this_month, cost_last_month);
}

int32_t average_of_seven(const int32_t (&days)[UsageRecord::day_count])
{
    int32_t sum = 0;
    int32_t n = 0;
    for (int32_t v : days) {
        if (v != UsageRecord::no_data) {
            sum += v;
            ++n;
        }
    }
    // Counts of 5 and 4 with five days without data give 9 / 2 = 4.
    return n ? sum / n : 0;
}
