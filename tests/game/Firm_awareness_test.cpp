// Advertising: the campaign record's limits and setter, the campaign list,
// the raise a campaign gives its target when it starts (budget, duration,
// style, the slot's combined rating, campaigns of the same medium), the
// daily fall of awareness without a campaign and the end of a campaign,
// and the advertising rating made of awareness and awards.
#include "FirmFixture.h"

#include "firms/Package.h"

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// Starting a campaign pays its budget from the player's cash and raises one target: the general
// awareness, a slot or the packages. The daily step then lowers each value by 1 unless a running
// campaign holds it. The raise is budget x (100 - v) / 100000 divided by the months, where v is
// the target's present awareness. A slot's raise is scaled by its rating, 50 leaving it as it is,
// and a second campaign of the same medium counts half.
class AwarenessTest : public FirmFixture
{
protected:
    Firm* firm = nullptr;

    void SetUp() override
    {
        FirmFixture::SetUp();
        firm = &make(FirmText{});
    }
    // The arguments come in another order than those of AdCampaign::set. Style 3 is the default
    // because its raise is not spread, which lets the tests expect exact numbers.
    AdCampaign campaign(int16_t medium, int32_t budget, int16_t months, int16_t style = 3,
                        int16_t package = 0)
    {
        AdCampaign c;
        c.set(static_cast<int16_t>(firm->number), style, medium, budget, months, package);
        return c;
    }
};

// A budget is kept within 1000 to 100000 and a duration within 1 to 12 months; values outside are
// moved to the nearer limit, not refused.
TEST(AdCampaignRecord, ANewRecordAndTheSettersLimits)
{
    AdCampaign c;
    EXPECT_EQ(c.duration, 1);
    EXPECT_EQ(c.budget, 50000);
    EXPECT_EQ(c.style + c.medium + c.index + c.firm + c.package + c.start_day, 0);
    const std::pair<int32_t, int32_t> budgets[] = {{500, 1000}, {250000, 100000}, {7000, 7000}};
    for (const auto& [v, expected] : budgets) {
        c.set_budget(v);
        EXPECT_EQ(c.budget, expected) << v;
    }
    const std::pair<int16_t, int16_t> months[] = {{0, 1}, {-4, 1}, {20, 12}, {6, 6}};
    for (const auto& [v, expected] : months) {
        c.set_duration(v);
        EXPECT_EQ(c.duration, expected) << v;
    }
}

TEST(AdCampaignRecord, APackageGoesOnlyWithMedium12)
{
    AdCampaign c;
    // The package does not fit medium 5, so the whole call is refused and even the budget keeps
    // its starting value of 50000.
    c.set(1, 2, 5, 30000, 3, 3);
    EXPECT_EQ(c.medium, 0); // unchanged
    EXPECT_EQ(c.budget, 50000);
    c.set(1, 2, 12, 30000, 3, 3);
    EXPECT_EQ(c.medium, 12);
    EXPECT_EQ(c.package, 3);
    EXPECT_EQ(c.budget, 30000);
    EXPECT_EQ(c.duration, 3);
}

TEST(AdCampaignList, RemovingTheFirstOfThreeKeepsTheLatersIndexes)
{
    AdCampaignList list;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.add(AdCampaign{}), i + 1);
    list.remove(1);
    ASSERT_EQ(list.count(), 2);
    // The index is the number given when the campaign was added, while get counts positions: after
    // the removal position 1 holds index 2.
    EXPECT_EQ(list.get(1)->index, 2);
    EXPECT_EQ(list.get(2)->index, 3);
    EXPECT_EQ(list.get(3), nullptr);
    list.remove(7);
    EXPECT_EQ(list.count(), 2);
    list.clear();
    EXPECT_EQ(list.count(), 0);
}

TEST_F(AwarenessTest, AFirstCampaignRaisesItsSlotByBudgetDurationAndRating)
{
    struct Case
    {
        int16_t months;
        float combined;
        int16_t expected;
    };
    // At 50000 and v = 0 the full raise is 50. Over 12 months it is 50 / 12, cut to 4; a rating of
    // 25 halves it and one of 100 doubles it.
    const Case cases[] = {{1, 50.0f, 50}, {12, 50.0f, 4}, {1, 25.0f, 25}, {1, 100.0f, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.months);
        // Without this the earlier campaigns of medium 2 would halve the raise and the number
        // returned would not be 1.
        firm->campaigns->clear();
        firm->awareness[1] = 0;
        firm->combined_ratings[0] = c.combined;
        const float cash = player().cash;
        const int32_t p = firm->start_ad_campaign(campaign(2, 50000, c.months));
        EXPECT_EQ(p, 1);
        EXPECT_EQ(firm->awareness[1], c.expected);
        // The whole budget is paid at the start, also for a campaign of 12 months.
        EXPECT_FLOAT_EQ(player().cash, cash - 50000.0f);
    }
    // The expense stays in the month's figures although the campaigns were cleared between the
    // cases.
    EXPECT_FLOAT_EQ(firm->this_month[3], 4 * 50000.0f);
}

TEST_F(AwarenessTest, ASecondCampaignOfTheSameMediumAddsHalf)
{
    // The rating used is the one at the slot's number less 1: slot 2 reads combined_ratings[1],
    // slot 4 reads combined_ratings[3].
    firm->combined_ratings[1] = 50.0f; // medium 3: slot 2
    firm->start_ad_campaign(campaign(3, 20000, 1));
    EXPECT_EQ(firm->awareness[2], 20);
    // v = 20: 20000 x 80 / 100000 = 16, halved.
    firm->start_ad_campaign(campaign(3, 20000, 1));
    EXPECT_EQ(firm->awareness[2], 28);
    // Another medium is not counted.
    firm->combined_ratings[3] = 50.0f; // medium 4: slot 4
    firm->start_ad_campaign(campaign(4, 20000, 1));
    EXPECT_EQ(firm->awareness[4], 20);
}

TEST_F(AwarenessTest, MediaWithoutASlotRaiseTheGeneralAwarenessUnscaled)
{
    // A rating of 0 would wipe out a scaled raise, so the 30 below shows that none is applied.
    firm->combined_ratings[0] = 0.0f;
    firm->start_ad_campaign(campaign(1, 30000, 1));
    EXPECT_EQ(firm->awareness[0], 30);
    firm->start_ad_campaign(campaign(13, 100000, 1));
    // From v = 30 the raise is 100000 x 70 / 100000 = 70, which ends exactly at 100.
    EXPECT_EQ(firm->awareness[0], 100); // limited
}

TEST_F(AwarenessTest, APackageCampaignRaisesThePackagesOrTheOneItNames)
{
    const int32_t a = firm->new_package();
    const int32_t b = firm->new_package();
    firm->get_package(a)->awareness = 10;
    firm->get_package(b)->awareness = 30;
    // All the packages: v is their average, 20.
    firm->start_ad_campaign(campaign(12, 50000, 1));
    // Both packages get the same raise, worked out from the average: 50000 x 80 / 100000 = 40.
    EXPECT_EQ(firm->get_package(a)->awareness, 50);
    EXPECT_EQ(firm->get_package(b)->awareness, 70);
    EXPECT_EQ(firm->awareness[0], 0);
    // A campaign for package b raises only b (v = 70: 15, halved).
    firm->start_ad_campaign(campaign(12, 50000, 1, 3, static_cast<int16_t>(b)));
    EXPECT_EQ(firm->get_package(a)->awareness, 50);
    // Half of 15 is 7.5, cut to 7. The earlier campaign for all the packages counts as one of the
    // same medium.
    EXPECT_EQ(firm->get_package(b)->awareness, 77);
}

TEST_F(AwarenessTest, StylesSpreadTheRaiseWithinTheirBounds)
{
    struct Case
    {
        int16_t style;
        int lo, hi;
    };
    // The plain raise is 40000 x 100 / 100000 = 40. Styles 3 and 9 leave it alone, 5 at least
    // doubles it, and the others vary it to both sides, 6 the least and 4 the most.
    const Case cases[] = {{1, 20, 59}, {2, 28, 51}, {3, 40, 40}, {4, 12, 67},
                          {5, 80, 99}, {6, 36, 43}, {9, 40, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The raise is drawn at random, so each style is tried 30 times and only its bounds are
        // checked.
        for (int i = 0; i < 30; ++i) {
            firm->campaigns->clear();
            firm->awareness[0] = 0;
            firm->start_ad_campaign(campaign(1, 40000, 1, c.style));
            EXPECT_GE(firm->awareness[0], c.lo);
            EXPECT_LE(firm->awareness[0], c.hi);
        }
    }
}

TEST_F(AwarenessTest, ACampaignRunsItsMonthsAndHoldsItsTargetMeanwhile)
{
    firm->awareness[0] = 40;
    firm->awareness[3] = 40;
    firm->combined_ratings[2] = 50.0f;
    game_clock.day = 100;
    firm->start_ad_campaign(campaign(5, 1000, 1)); // slot 3, a raise of 0
    // A month's campaign started on day 100 still runs on day 130 and ends on day 131.
    game_clock.day = 130;
    firm->awareness_daily_step();
    EXPECT_EQ(firm->ad_campaign_count(), 1);
    EXPECT_EQ(firm->awareness[3], 40);
    EXPECT_EQ(firm->awareness[0], 39);
    game_clock.day = 131;
    firm->awareness_daily_step();
    EXPECT_EQ(firm->ad_campaign_count(), 0);
    // The campaign ends before the values fall, so slot 3 already loses its first point in this
    // same step.
    EXPECT_EQ(firm->awareness[3], 39);
    // Without campaigns every value falls to 0 and stays there.
    for (int i = 0; i < 60; ++i)
        firm->awareness_daily_step();
    EXPECT_EQ(firm->awareness[0], 0);
    EXPECT_EQ(firm->awareness[3], 0);
}

TEST_F(AwarenessTest, APackageCampaignHoldsEveryPackage)
{
    const int32_t a = firm->new_package();
    firm->get_package(a)->awareness = 5;
    // It names no package, so it holds them all. The raise is 1000 x 95 / 100000 = 0.95, cut to 0.
    firm->start_ad_campaign(campaign(12, 1000, 1)); // a raise of 0
    firm->awareness_daily_step();
    EXPECT_EQ(firm->get_package(a)->awareness, 5);
    firm->end_ad_campaign(1);
    firm->awareness_daily_step();
    EXPECT_EQ(firm->get_package(a)->awareness, 4);
}

TEST_F(AwarenessTest, TheAdvertisingRatingCountsAwarenessAndAwards)
{
    for (int16_t& a : firm->awareness)
        a = 10;
    award_list.add(2);
    award_list.add(3);
    player().grant_award(1, customer(firm->number), firm->number);
    firm->refresh_ad_rating();
    EXPECT_FLOAT_EQ(firm->adjustments[17], 57.0f);
    EXPECT_FLOAT_EQ(firm->awareness_average(), 10.0f);
    for (int16_t& a : firm->awareness)
        a = 30;
    award_list.add(4);
    award_list.add(5);
    award_list.add(6);
    firm->refresh_ad_rating();
    EXPECT_FLOAT_EQ(firm->adjustments[17], 100.0f);
    // Packages count in the average.
    const int32_t p = firm->new_package();
    firm->get_package(p)->awareness = 90;
    // The firm's 11 values of 30 and the package's 90 make 420 / 12 = 35.
    EXPECT_FLOAT_EQ(firm->awareness_average(), (11 * 30 + 90) / 12.0f);
}

TEST_F(AwarenessTest, CampaignNumbersAreReadAs16Bits)
{
    firm->start_ad_campaign(campaign(1, 1000, 1));
    EXPECT_NE(firm->get_ad_campaign(1), nullptr);
    // The low 16 bits of 65537 are 1, so this finds the first campaign.
    EXPECT_NE(firm->get_ad_campaign(65536 + 1), nullptr);
    EXPECT_EQ(firm->get_ad_campaign(0), nullptr);
    EXPECT_EQ(firm->get_ad_campaign(2), nullptr);
    // A target is named by the address of its awareness value; the answer is the number of the
    // campaign that holds it, or 0.
    EXPECT_EQ(firm->campaign_for_target(&firm->awareness[0]), 1);
    EXPECT_EQ(firm->campaign_for_target(&firm->awareness[1]), 0);
}

} // namespace
