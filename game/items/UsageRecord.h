// The usage record of an item that guests pay to use, or of a pool: users
// on each of the last seven days (today first) and this and last month's
// income and running cost. The floor books the days, the firm the months;
// the detail window reads the average and the projections. Saved whole.
#pragma once

#include <cstdint>

class UsageRecord
{
public:
    static constexpr int32_t day_count = 7;
    static constexpr int32_t no_data = -1; // a day without a count
    static constexpr int32_t record_size = 48;

    int32_t owner = 0; // the owning item's number (a pool's own number)
    int32_t daily_users[day_count] = {};
    float income_this_month = 0.0f;
    float income_last_month = 0.0f;
    float cost_this_month = 0.0f;
    float cost_last_month = 0.0f;

    // Stores the owner, resets the days and clears the money.
    void init(int32_t owner_number);
    // Today 0, the six days before it without data.
    void reset_days();
    // Every count one day back, the oldest dropped; today starts at 0.
    void new_day();
    // Last month takes this month's income and cost; this month's are 0.
    void new_month();
    // This month plus last month weighted by the part of the month to come
    // (all of it while the owner is younger than 30 days).
    float income_projection() const;
    float cost_projection() const;
};
static_assert(sizeof(UsageRecord) == UsageRecord::record_size, "usage records are saved whole");

// The integer average of the counts that have data; 0 when none has.
int32_t average_of_seven(const int32_t (&days)[UsageRecord::day_count]);
