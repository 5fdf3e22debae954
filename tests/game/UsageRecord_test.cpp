// The usage record: the seven-day average, the day and month roll-over and
// the month projections for owners younger and older than 30 days.
#include "ItemListFixture.h"

#include "items/Item.h"
#include "items/UsageRecord.h"

#include "en/GameClock.h"

#include <gtest/gtest.h>

namespace {

// Fills usage records by hand and checks them against sums small enough to work out on paper.
// Index 0 of daily_users is today and higher indexes are older days, so new_day shifts counts
// upwards, and init must come first to mark the unseen days. The projection tests add the real
// item list and game clock: they show this month's sum plus last month's, the latter cut to (30 -
// month_day) / 30 once the age reaches 30 days.
TEST(UsageRecordTest, InitResetsDaysAndMoney)
{
    UsageRecord r;
    r.income_this_month = r.income_last_month = 5.0f;
    r.cost_this_month = r.cost_last_month = 6.0f;
    // Values other than the expected ones go in first, so a field that init left alone would show.
    for (int32_t& d : r.daily_users) {
        d = 9;
    }
    r.init(12);
    EXPECT_EQ(r.owner, 12);
    EXPECT_EQ(r.daily_users[0], 0);
    for (int i = 1; i < UsageRecord::day_count; ++i) {
        EXPECT_EQ(r.daily_users[i], UsageRecord::no_data) << i;
    }
    EXPECT_EQ(r.income_this_month, 0.0f);
    EXPECT_EQ(r.income_last_month, 0.0f);
    EXPECT_EQ(r.cost_this_month, 0.0f);
    EXPECT_EQ(r.cost_last_month, 0.0f);
    EXPECT_EQ(average_of_seven(r.daily_users), 0);
}

TEST(UsageRecordTest, AverageIgnoresDaysWithoutData)
{
    struct Case
    {
        int32_t days[UsageRecord::day_count];
        int32_t average;
    };
    // A zero is a counted day while -1 is not: {4, 0} gives 4 / 2 = 2, and a lone 14 stays 14.
    // With no counted day the result is 0, without a division by zero.
    const Case cases[] = {
        {{-1, -1, -1, -1, -1, -1, -1}, 0}, {{0, -1, -1, -1, -1, -1, -1}, 0},
        {{4, 0, -1, -1, -1, -1, -1}, 2},   {{3, -1, 4, -1, -1, -1, -1}, 3}, // 7 / 2, truncated
        {{1, 2, 3, 4, 5, 6, 7}, 4},        {{-1, -1, -1, -1, -1, -1, 14}, 14},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(average_of_seven(c.days), c.average) << c.days[0] << " " << c.days[6];
    }
}

TEST(UsageRecordTest, NewDayMovesCountsBack)
{
    UsageRecord r;
    r.init(1);
    r.daily_users[0] = 4;
    r.new_day();
    EXPECT_EQ(r.daily_users[0], 0);
    EXPECT_EQ(r.daily_users[1], 4);
    EXPECT_EQ(r.daily_users[2], UsageRecord::no_data);
    EXPECT_EQ(average_of_seven(r.daily_users), 2);

    // The oldest day falls off after seven days.
    for (int i = 0; i < UsageRecord::day_count; ++i) {
        // The values 10 to 16 pass through today's slot. After the last shift, index 1 holds 16
        // and index 6 holds 11; the 4 and the 10 are gone.
        r.daily_users[0] = i + 10;
        r.new_day();
    }
    EXPECT_EQ(r.daily_users[0], 0);
    for (int i = 1; i < UsageRecord::day_count; ++i) {
        EXPECT_EQ(r.daily_users[i], 17 - i) << i;
    }
}

TEST(UsageRecordTest, NewMonthKeepsLastMonth)
{
    UsageRecord r;
    r.init(1);
    // Last month's 7 and 8 must be replaced, not added to: 120 is expected, not 127.
    r.income_this_month = 120.0f, r.income_last_month = 7.0f;
    r.cost_this_month = 30.0f, r.cost_last_month = 8.0f;
    r.new_month();
    EXPECT_EQ(r.income_last_month, 120.0f);
    EXPECT_EQ(r.cost_last_month, 30.0f);
    EXPECT_EQ(r.income_this_month, 0.0f);
    EXPECT_EQ(r.cost_this_month, 0.0f);
}

// Projections read the owner's age from the item list and the clock.
class UsageProjectionTest : public ::testing::Test
{
protected:
    item_test::ItemTables tables;
    GameClock saved_clock = game_clock;
    UsageRecord record;

    void SetUp() override
    {
        tables.add_def("DEMO\\PAID");
        record.init(0);
        // Last month's sums divide evenly by 30, so each remaining day adds 3 to the income and 2
        // to the cost.
        record.income_this_month = 100.0f, record.income_last_month = 90.0f;
        record.cost_this_month = 10.0f, record.cost_last_month = 60.0f;
    }
    void TearDown() override { game_clock = saved_clock; }

    // An item in the list made on that day.
    int32_t owner_made_on(int32_t day)
    {
        // The age cases need the item to take its day from the clock, so the day is set before the
        // item is added.
        game_clock.day = day;
        return item_array.add_item(1);
    }
};

TEST_F(UsageProjectionTest, ByOwnerAgeAndDayOfMonth)
{
    struct Case
    {
        const char* what;
        int32_t first_day;
        int32_t made; // -1: no owner
        int32_t today;
        int32_t month_day;
        float income;
        float cost;
    };
    const Case cases[] = {
        {"made 5 days ago: all of last month", 0, 100, 105, 10, 190.0f, 70.0f},
        {"29 days old: still all", 0, 100, 129, 10, 190.0f, 70.0f},
        {"30 days old on the 10th: two thirds", 0, 100, 130, 10, 160.0f, 50.0f},
        {"old on the 30th: none of last month", 0, 100, 200, 30, 100.0f, 10.0f},
        {"on the 1st: 29 thirtieths", 0, 100, 200, 1, 187.0f, 68.0f},
        {"made before the game began: from its start", 150, 100, 160, 10, 190.0f, 70.0f},
        {"game long begun: the owner's day counts", 0, 100, 110, 20, 190.0f, 70.0f},
        {"no owner: from the game's start", 100, -1, 140, 15, 145.0f, 40.0f},
        {"no owner, young game", 100, -1, 120, 15, 190.0f, 70.0f},
    };
    for (const Case& c : cases) {
        // This moves the clock to the owner's day, so today's date has to be set after it.
        record.owner = c.made >= 0 ? owner_made_on(c.made) : 0;
        game_clock.first_day = c.first_day;
        game_clock.day = c.today;
        game_clock.month_day = c.month_day;
        EXPECT_FLOAT_EQ(record.income_projection(), c.income) << c.what;
        EXPECT_FLOAT_EQ(record.cost_projection(), c.cost) << c.what;
    }
}

TEST_F(UsageProjectionTest, RemovedOwnerCountsFromTheGameStart)
{
    // Alive, this owner would be 10 days old and give 190. Once removed, the age runs from day 0
    // and is 200, so 100 + 90 * 20 / 30 = 160.
    record.owner = owner_made_on(190);
    item_array.remove_item_now(record.owner);
    game_clock.first_day = 0;
    game_clock.day = 200;
    game_clock.month_day = 10;
    EXPECT_FLOAT_EQ(record.income_projection(), 160.0f);
}

} // namespace
