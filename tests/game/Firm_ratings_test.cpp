// Firm ratings: a room kind's category is the truncated average of its
// rooms' layout ratings on the firm's storeys, kept right as rooms and
// layouts change; impressions scaled by the firm's size; the daily
// relaxation; the limits of the adjustments; the rating class.
#include "FirmFixture.h"

#include "flow/FlowTables.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"
#include "support/TestRandom.h"
#include "tables/FirmDefTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// A category is measured from the firm's rooms, floors or neighbours into base_ratings, and
// impressions gather in adjustments. update_overall joins the two into combined_ratings, from
// which the overall rating and its class follow. Categories count from 1 and the arrays from 0, so
// category c is stored at c - 1. The tests set these arrays directly to try one step at a time,
// mostly on a firm of five storeys.
class RatingsTest : public FirmFixture
{
protected:
    Firm* firm = nullptr;

    void SetUp() override
    {
        FirmFixture::SetUp();
        FirmText t;
        t.floors = {"F1", "F2", "F3", "F1", "F2"};
        firm = &make(t);
    }
    static int32_t rating_of(const Layout& l) { return l.quality_rating(); }
};

TEST_F(RatingsTest, ARoomKindsCategoryIsTheTruncatedAverageOfItsRooms)
{
    Layout& small = layout(*firm, 1, 1, 1, 4, 4);
    small.width = small.height = 5;
    Layout& large = layout(*firm, 1, 1, 2, 6, 6);
    large.width = 12;
    large.height = 9;
    layout(*firm, 2, 3, 3); // another kind
    const int32_t a = rating_of(small), b = rating_of(large);
    // If both rooms rated the same, the average could not be told from either one alone.
    ASSERT_NE(a, b);
    EXPECT_EQ(firm->rate_category(1), (a + b) / 2);
    // The walk over the storeys must give the same answer as rate_category; the next test leans on
    // this after each change.
    EXPECT_EQ(firm->rate_rooms_by_walk(1), (a + b) / 2);
    EXPECT_EQ(firm->rate_category(4), 0); // no room of kind 4
    firm->recompute_rating(1);
    EXPECT_FLOAT_EQ(firm->base_ratings[0], static_cast<float>((a + b) / 2));
}

TEST_F(RatingsTest, TheRoomIndexFollowsRoomsLayoutsAndFloors)
{
    // A fixed seed makes the same layouts in each run, so a failure can be repeated.
    TestRandom rnd(53);
    std::vector<Layout*> layouts;
    for (int i = 0; i < 6; ++i) {
        Layout& l = layout(*firm, rnd.range(1, 4), rnd.range(0, 3), rnd.range(1, 5));
        l.width = rnd.range(3, 12);
        l.height = rnd.range(3, 12);
        layouts.push_back(&l);
    }
    // Compares the two ways of rating for each of the 14 room kinds, so a change that one of them
    // misses shows up at once, under the name of the step.
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int32_t c = 1; c <= 14; ++c)
            EXPECT_EQ(firm->rate_category(c), firm->rate_rooms_by_walk(c)) << c;
    };
    same("made");
    // A new room of a layout on a floor.
    Room& r = add_test_room(firm->floor_number(4), 20, 20, 23, 23);
    // The link goes both ways: the room holds the layout's number and the layout lists the room's.
    // Both are set before the ratings are compared.
    r.layout = layouts[0]->number;
    layouts[0]->add_room_number(r.number);
    same("a room added");
    // A room taken off its floor.
    floor_list.get(r.floor)->forget_room(r.number);
    same("a room forgotten");
    // A layout removed with its rooms, and a floor the firm lets go.
    const Layout& gone = *layouts[1];
    // Counting down means that no room is skipped if forgetting one shortens the layout's list.
    for (int32_t k = gone.room_count(); k >= 1; --k)
        if (Room* g = gone.get_room(k))
            floor_list.get(g->floor)->forget_room(g->number);
    firm->remove_layout(gone.number);
    same("a layout removed");
    firm->remove_floor(firm->floor_number(1));
    same("a floor let go");
}

TEST_F(RatingsTest, Category15IsTheFirstFloorsRatingAnd17And18Measure0)
{
    EXPECT_EQ(firm->rate_category(15), firm->get_floor(1)->rating());
    EXPECT_EQ(firm->rate_category(17), 0);
    EXPECT_EQ(firm->rate_category(18), 0);
    Firm& empty = bare();
    // A bare firm has no first floor to read, and the answer is then 0.
    EXPECT_EQ(empty.rate_category(15), 0);
}

// A firm's weight falls with distance, from 1 on the spot to 0.5 at 15360. The weighted ratings
// are averaged over the number of firms and then cut to a whole number.
TEST_F(RatingsTest, Category16WeighsTheOutdoorFirmsByDistance)
{
    const FirmText seven = FirmText::outdoor_grounds();
    items.add_def("FOUNTAIN").cost = 100000;
    const int32_t fountain = items.defs.back().head.number;
    auto furnish = [&](Firm& f) {
        const int32_t n = item_array.add_item(fountain);
        f.get_outdoor_floor(1)->items->add(&n);
    };
    Firm& near = make(seven);
    furnish(near);
    near.position = {0.0f, 0.0f, 0.0f};
    firm->position = {15360.0f, 0.0f, 0.0f}; // half the reach: weight 0.5
    const int32_t r = near.get_outdoor_floor(1)->rating();
    // With 35 the half is 17.5 and must come out as 17, so rounding up would be noticed.
    ASSERT_EQ(r, 35);
    EXPECT_EQ(firm->rate_category(16), static_cast<int32_t>(r * 0.5));
    EXPECT_EQ(firm->rate_firms_of_kind7(), static_cast<int32_t>(r * 0.5));
    // A second firm of type 7, made later, is counted too.
    Firm& far = make(seven);
    furnish(far);
    far.position = {15360.0f, 0.0f, 0.0f};
    // The second firm stands exactly where the rated one does and has weight 1: (17.5 + 35) / 2 =
    // 26.25, cut to 26.
    EXPECT_EQ(firm->rate_category(16), static_cast<int32_t>((r * 0.5 + r * 1.0) / 2));
}

TEST_F(RatingsTest, ImpressionsAreScaledByTheFirmsSize)
{
    layout(*firm, 1, 4);
    layout(*firm, 2, 4, 2);
    struct Case
    {
        int32_t kind;
        float value, expected;
    };
    // Kind 1 keeps a sixth of the change and kind 2 a fortieth. Kind 4 has no rooms here and gives
    // 0, as does kind 0. Kind 15 keeps a twentieth, and kind 16 passes unscaled.
    const Case cases[] = {{1, -3.0f, -0.5f},  {2, -3.0f, -0.075f}, {4, -3.0f, 0.0f},
                          {15, -8.0f, -0.4f}, {16, -8.0f, -8.0f},  {0, 5.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(firm->scale_rating_change(c.kind, c.value), c.expected) << c.kind;
    // A firm without floors has no share of kind 15 (not a division by 0).
    Firm& empty = bare();
    EXPECT_FLOAT_EQ(empty.scale_rating_change(15, -8.0f), 0.0f);
}

TEST_F(RatingsTest, AdjustmentsAreLimitedAndRelaxDaily)
{
    firm->adjust_rating(3, 250.0f);
    EXPECT_FLOAT_EQ(firm->adjustments[2], 100.0f);
    firm->adjust_rating(3, -500.0f);
    EXPECT_FLOAT_EQ(firm->adjustments[2], -100.0f);
    // Categories run from 1 to 18, so 0 and 19 lie just outside the array on either side and must
    // not be written.
    firm->adjust_rating(0, 5.0f);
    firm->adjust_rating(19, 5.0f);
    std::fill(std::begin(firm->adjustments), std::end(firm->adjustments), 0.0f);
    for (int32_t c : {1, 2, 18})
        firm->adjust_rating(c, -50.0f);
    // Three times -50 would be -150; the sum is limited to -100 just like a single adjustment.
    EXPECT_FLOAT_EQ(firm->adjustment_sum, -100.0f);
    firm->relax_adjustments();
    // In a day category 1 loses 15 percent of its adjustment and category 2 loses 10, while
    // category 18 does not relax at all. The values still add up to -137.5, so the limited sum
    // stays at -100.
    EXPECT_FLOAT_EQ(firm->adjustments[0], -42.5f);
    EXPECT_FLOAT_EQ(firm->adjustments[1], -45.0f);
    EXPECT_FLOAT_EQ(firm->adjustments[17], -50.0f);
    EXPECT_FLOAT_EQ(firm->adjustment_sum, -100.0f);
}

TEST_F(RatingsTest, CombinedRatingsScaleTheAdjustmentsAndAreLimited)
{
    firm->base_ratings[0] = 60.0f;
    firm->adjustments[0] = 20.0f;
    firm->base_ratings[17] = 10.0f;
    firm->adjustments[17] = 20.0f;
    firm->base_ratings[2] = 95.0f;
    firm->adjustments[2] = 100.0f;
    firm->adjustments[3] = -100.0f;
    firm->update_overall();
    // Only part of an adjustment counts here: 20 adds 6 to the base of 60. Category 18 takes it
    // whole, 10 + 20 = 30. Results outside 0 to 100 are moved to the limit, as the last two checks
    // show.
    EXPECT_FLOAT_EQ(firm->combined_ratings[0], 66.0f);
    EXPECT_FLOAT_EQ(firm->combined_ratings[17], 30.0f);
    EXPECT_FLOAT_EQ(firm->combined_ratings[2], 100.0f);
    EXPECT_FLOAT_EQ(firm->combined_ratings[3], 0.0f);
}

TEST_F(RatingsTest, TheRatingClassIsLimitedByTheStaffsSkill)
{
    struct Case
    {
        float overall;
        int32_t expected;
    };
    // The class goes in steps of ten and changes exactly at the limit: 14.9 gives 0 and 15.0 gives
    // 10. Converting NaN or a value beyond int to an integer is undefined in C++, so such figures
    // have to be dealt with before any cast.
    const Case cases[] = {{0.0f, 0},
                          {14.9f, 0},
                          {15.0f, 10},
                          {37.0f, 20},
                          {44.0f, 30},
                          {52.0f, 40},
                          {59.0f, 50},
                          {67.9f, 60},
                          {74.0f, 70},
                          {82.0f, 80},
                          {89.0f, 90},
                          {90.0f, 100},
                          {100.0f, 100},
                          // Figures a damaged save can hold.
                          {std::nanf(""), 0},
                          {1.0e30f, 100},
                          {-1.0e30f, 0},
                          {std::numeric_limits<float>::infinity(), 100}};
    Firm& plain = bare(); // no roster
    for (const Case& c : cases) {
        plain.overall_rating = c.overall;
        EXPECT_EQ(plain.rating_class(), c.expected) << c.overall;
    }
    // An overall of 95 alone would give class 100. An average skill of 50 holds it at 60, and a
    // skill of 0 holds it at 0.
    firm->overall_rating = 95.0f;
    firm->staff_roster->average_skill = 50.0f;
    EXPECT_EQ(firm->rating_class(), 60);
    firm->staff_roster->average_skill = 0.0f;
    EXPECT_EQ(firm->rating_class(), 0);
}

TEST_F(RatingsTest, TheFrameRefreshMeasuresOnlyCategoriesAt0OrBelow)
{
    Layout& l = layout(*firm, 1, 1);
    l.width = l.height = 6;
    // Above 0, so the refresh must leave it alone although the room's real rating differs. The -2
    // below is measured again and becomes 0, as there is no room of kind 2.
    firm->base_ratings[0] = 33.0f;
    firm->base_ratings[1] = -2.0f;
    firm->update_ratings();
    EXPECT_FLOAT_EQ(firm->base_ratings[0], 33.0f);
    EXPECT_FLOAT_EQ(firm->base_ratings[1], 0.0f);
    firm->base_ratings[0] = 0.0f;
    firm->update_ratings();
    EXPECT_FLOAT_EQ(firm->base_ratings[0], static_cast<float>(rating_of(l)));
    // The fixture's firm types weigh every category alike: the averages
    // are the means of the 18 base and combined ratings.
    float base = 0.0f, combined = 0.0f;
    for (int32_t c = 0; c < 18; ++c)
        base += firm->base_ratings[c], combined += firm->combined_ratings[c];
    // Without this the comparisons below could pass with every rating at 0.
    EXPECT_GT(base, 0.0f);
    EXPECT_NEAR(firm->base_average, base / 18.0f, 1e-4f);
    EXPECT_NEAR(firm->overall_rating, combined / 18.0f, 1e-4f);
}

} // namespace

namespace {

TEST_F(RatingsTest, TheFirmKindsAverageWeighsTheCategoriesItSelects)
{
    FirmText t;
    t.type = "HOTEL3";
    const int32_t row = add_row(t);
    // The weights belong to the firm type, but the function is given the number of a firm row and
    // finds the type through it. The reference changes the lent table itself, so each later call
    // sees the new weights.
    FirmTypeRow& type = *firm_res.firm_type->row(3);
    std::fill(std::begin(type.weights), std::end(type.weights), 0u);
    type.weights[0] = 2, type.weights[1] = 1, type.weights[14] = 1, type.weights[17] = 4;
    // The sum is stored apart from the weights and has to be set with them: 2 + 1 + 1 + 4 = 8.
    type.weight_sum = 8;
    float v[18];
    std::fill(std::begin(v), std::end(v), 30.0f); // of no weight
    v[0] = 50.0f, v[1] = 10.0f, v[14] = 80.0f, v[17] = 20.0f;
    struct Case
    {
        const char* what;
        int32_t category;
        float average;
    };
    // Categories 15 and 18 count in each case, with weights 1 and 4. The divisor is the sum of the
    // weights taken in: category 1 adds its 2 and gives 260 / 7, category 2 adds its 1 and gives
    // 170 / 6.
    const Case cases[] = {
        {"every category", 0, (100.0f + 10.0f + 80.0f + 80.0f) / 8.0f},
        {"the guest room with 15 and 18", 1, (100.0f + 80.0f + 80.0f) / 7.0f},
        {"category 2 with 15 and 18", 2, (10.0f + 80.0f + 80.0f) / 6.0f},
        {"a category past 14: only 15 and 18", 15, (80.0f + 80.0f) / 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(firm_kind_weighted_average(v, row, c.category), c.average, 1e-4f);
    }
    // A value of -5000 is left out with its weight.
    v[17] = -5000.0f;
    // Leaving out category 18 takes its weight of 4 from the divisor too: 190 / 4 = 47.5.
    EXPECT_NEAR(firm_kind_weighted_average(v, row, 0), (100.0f + 10.0f + 80.0f) / 4.0f, 1e-4f);
    // Only weightless values: 0, not a division by 0.
    v[0] = v[1] = v[14] = -5000.0f;
    EXPECT_EQ(firm_kind_weighted_average(v, row, 0), 0.0f);
    // A type switched off, a row without a type: 0.
    v[0] = 50.0f;
    // The single weights stay as they were and v[0] is usable again, so only the sum of 0 can
    // bring the answer to 0.
    type.weight_sum = 0;
    EXPECT_EQ(firm_kind_weighted_average(v, row, 0), 0.0f);
    EXPECT_EQ(firm_kind_weighted_average(v, 9999, 0), 0.0f);
    EXPECT_EQ(firm_kind_weighted_average(v, 0, 0), 0.0f);
}

} // namespace
