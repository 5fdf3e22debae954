// A layout's booking ring, its daily step, ratings, classes, prices, daily
// cost, month money, light and enclosure, and its counts and choices.
#include "RoomFixture.h"

#include "en/GameClock.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"

#include "ilib/Misc.h"

namespace {

using room_test::RoomFixture;

// Day numbers given to these calls are relative to today: 0 is today, negative days are past. The
// ring holds 201 entries, enough for days -100 to 100.
class BookingTest : public RoomFixture
{
protected:
    // A guest-room layout with that many rooms in a row.
    Layout& guest_rooms(int32_t n)
    {
        // With a layout 3 cells wide, a step of 4 puts the rooms at x 1, 5, 9 and so on, so they
        // never overlap.
        Layout& l = layout(guest, 3, 3);
        for (int32_t i = 0; i < n; ++i)
            room(l, 1 + 4 * i, 1);
        return l;
    }
};

TEST_F(BookingTest, CapacityIsTheRoomCountOrTheOverbookedShare)
{
    Layout& l = guest_rooms(4);
    // Four rooms with 25 % on top give 4 x 1.25 = 5 bookings a day. The third argument of can_book
    // chooses between the plain limit and the raised one, and the fifth booking below uses up the
    // raised one too.
    firm->overbooking_markup = 25;
    for (int i = 0; i < 4; ++i)
        l.book(2, 1);
    EXPECT_FALSE(l.can_book(2, 1, 0)) << "four rooms, four bookings";
    EXPECT_TRUE(l.can_book(2, 1, 1)) << "25 % more: five";
    EXPECT_TRUE(l.can_book(3, 1, 0));
    // Three days from day 1 cover days 1, 2 and 3. Day 2 already has its four bookings, and one
    // full day refuses the whole stay.
    EXPECT_FALSE(l.can_book(1, 3, 0)) << "one of the days is full";
    l.book(2, 1);
    EXPECT_FALSE(l.can_book(2, 1, 1));
    // For a bar, book leaves the ring untouched and can_book agrees even to a stay of 100 days.
    Layout& other = layout(bar, 3, 3);
    other.book(0, 1);
    EXPECT_TRUE(other.can_book(0, 100, 0)) << "any other kind: always";
    EXPECT_EQ(+other.day_entry(0).reserved, 0) << "only guest rooms book";
}

TEST_F(BookingTest, DaysOutsideTheRingAreNotBookedNorCounted)
{
    Layout& l = guest_rooms(2);
    l.book(100, 1);
    EXPECT_EQ(+l.day_entry(100).reserved, 1) << "100 days ahead stays in the ring";
    // Days 101 and -100 are 201 apart, a full turn of the ring, so both would land on the same
    // entry.
    EXPECT_FALSE(l.can_book(101, 1, 0)) << "it would share day -100's entry";
    EXPECT_FALSE(l.can_book(-1, 2, 0));
    // These go straight to book, without asking can_book first, because book has to ignore days
    // outside the ring by itself. A wrapped day 101 would show up as a count on day -100.
    l.book(101, 1);
    l.book(-1, 1);
    EXPECT_EQ(+l.day_entry(-100).reserved, 0);
    EXPECT_EQ(+l.day_entry(-1).reserved, 0);
    l.book(0, 3);
    for (int32_t d : {0, 1, 2})
        EXPECT_EQ(+l.day_entry(d).reserved, 1) << d;
    // The booking of three days left 1 on today. The first cancellation takes it to 0 and the
    // second must not take it below.
    l.cancel_booking(0, 1);
    l.cancel_booking(0, 1);
    EXPECT_EQ(+l.day_entry(0).reserved, 0) << "counts stop at 0";
    // A check-in with nothing reserved still counts the room as occupied, while the reserved count
    // stays at 0.
    l.check_in();
    EXPECT_EQ(+l.day_entry(0).reserved, 0);
    EXPECT_EQ(+l.day_entry(0).occupied, 1);
    l.occupy(1);
    EXPECT_EQ(+l.day_entry(0).occupied, 2);
    // Days 1 and 100 each still hold a booking made above, so the zeros afterwards come from this
    // call.
    l.clear_future_bookings();
    EXPECT_EQ(+l.day_entry(1).reserved, 0);
    EXPECT_EQ(+l.day_entry(100).reserved, 0);
}

TEST_F(BookingTest, TheDailyStepMovesTheRingAndClearsTheNewFarDay)
{
    Layout& l = guest_rooms(3);
    // 101 - 201 = -100: the oldest entry before the step is the one reused for the farthest day
    // after it. The 5 put here would appear as false bookings on day 100 if the step did not clear
    // it.
    l.day_entry(101 - 201).reserved = 5; // the entry that becomes day 100
    l.day_entry(1).reserved = 2;
    // Use counts move by position, not by ring: the step shifts slot 0 to slot 1 and starts slot 0
    // at zero, for the layout and for its areas alike.
    l.daily_uses[0] = 4;
    LayoutArea& a = area_in(l, bath, 0, 0, 2, 2);
    a.daily_uses[0] = 7;
    const int16_t before = l.today;
    l.daily_step();
    EXPECT_EQ(+l.today, (before + 1) % 201);
    EXPECT_EQ(+l.day_entry(-1).rooms, 3) << "yesterday keeps its room count";
    EXPECT_EQ(+l.day_entry(0).reserved, 2);
    EXPECT_EQ(+l.day_entry(100).reserved, 0) << "today + 100 is cleared";
    EXPECT_EQ(+l.daily_uses[0], 0);
    EXPECT_EQ(+l.daily_uses[1], 4);
    EXPECT_EQ(+a.daily_uses[1], 7);
    EXPECT_EQ(l.average_daily_uses(), 2);
    // 250 steps are more than the 201 entries, so today passes the end of the ring at least once
    // and has to wrap to 0.
    for (int i = 0; i < 250; ++i)
        l.daily_step();
    EXPECT_GE(+l.today, 0);
    EXPECT_LT(+l.today, 201);
}

TEST_F(BookingTest, CountsOfTodayAreLivePastDaysStoredAndBothLowered)
{
    Layout& l = guest_rooms(2);
    // Neither stored value is reported for today: occupied comes from the rooms' own state, giving
    // 1 and not 5, and the 9 reservations are cut to the 2 rooms.
    l.day_entry(0).occupied = 5;
    l.day_entry(0).reserved = 9;
    room_list.get(1)->occupied = 1;
    int32_t rooms = 0, occupied = 0, reserved = 0, spare = 0;
    l.booking_counts(0, rooms, occupied, reserved, spare);
    EXPECT_EQ(rooms, 2);
    EXPECT_EQ(occupied, 1) << "the rooms taken now";
    EXPECT_EQ(reserved, 2) << "lowered to the rooms";
    // A past day reports what was stored then, so 7 rooms is right although the layout has 2 now.
    l.day_entry(-3).rooms = 7;
    l.day_entry(-3).occupied = 6;
    l.booking_counts(-3, rooms, occupied, reserved, spare);
    EXPECT_EQ(rooms, 7);
    EXPECT_EQ(occupied, 6);
    l.booking_counts(-500, rooms, occupied, reserved, spare);
    EXPECT_EQ(rooms, +l.day_entry(-100).rooms) << "limited to the ring";
    // One of two rooms is taken. The layout without rooms must give 0 and not divide by its room
    // count.
    EXPECT_FLOAT_EQ(l.occupied_share(), 0.5f);
    EXPECT_FLOAT_EQ(layout(guest, 3, 3).occupied_share(), 0.0f);
}

TEST_F(BookingTest, TheDailyCostIsBookedWhileTheFirmIsOpen)
{
    Layout& l = guest_rooms(2);
    // The cost follows the layout's cells: 10 x 10 x 0.8 = 80 a month, a thirtieth of it each day.
    // Every room is charged that amount, so two rooms bring the layout and the firm to 5.3333.
    l.width = 10, l.height = 10;
    EXPECT_NEAR(l.daily_cost(), 80.0f / 30.0f, 1e-4f) << "2.6667";
    l.daily_step();
    EXPECT_NEAR(+room_list.get(1)->month_stats[Room::stat_costs], 2.6667f, 1e-3f);
    EXPECT_NEAR(+l.costs_month, 2 * 2.6667f, 1e-3f);
    EXPECT_NEAR(+firm->this_month[2], 2 * 2.6667f, 1e-3f) << "each room's share";
    firm->state = 2;
    l.daily_step();
    EXPECT_NEAR(+l.costs_month, 2 * 2.6667f, 1e-3f) << "a closed firm books none";
}

TEST_F(BookingTest, DailyCostCountsItemsAndGuestRoomOptions)
{
    type(5, 5, 'G');
    const int32_t d = def(5);
    tables.defs[static_cast<size_t>(d - 1)].maintenance = 30;
    Layout& l = layout(guest, 5, 6);
    add_to(l, d, 2, 2, 2, 2);
    LayoutArea& a = area_in(l, 15, 0, 0, 3, 3);
    // All options are zeroed first, so that just the three set below add to the cost.
    std::fill(std::begin(a.options), std::end(a.options), uint8_t{0});
    a.options[0] = 1, a.options[1] = 2, a.options[2] = 3;
    // 30 cells x 0.8 + 30 + (1 + 2 + 4), a thirtieth.
    EXPECT_NEAR(l.daily_cost(), (24.0f + 30.0f + 7.0f) / 30.0f, 1e-4f);
}

// ---- ratings

class RatingTest : public RoomFixture
{
protected:
    // An item type with its quality range; its definition of that quality.
    int32_t item_of(int32_t type_id, int32_t quality, int32_t lo, int32_t hi)
    {
        // The quality range belongs to the type and the quality to the definition, so two
        // definitions of one type can differ, as 40 and 60 do for type 30 below. Definition
        // numbers start at 1, hence the d - 1.
        ItemTypeRow& t = type(type_id, 5, 'G');
        t.lowest_quality = lo, t.highest_quality = hi;
        const int32_t d = def(type_id);
        tables.defs[static_cast<size_t>(d - 1)].quality = quality;
        return d;
    }
};

TEST_F(RatingTest, QualityRatingWeighsSpaceAreasItemsAndQuality)
{
    Layout& g = layout(guest, 10, 10);
    room(g, 2, 2);
    area_in(g, bath, 0, 0, 3, 3);
    add_to(g, item_of(21, 50, 40, 60), 6, 6, 6, 6);
    // S 16 x 0.35, V 20 x 0.2, I 1/70 x 100 x 0.25, Q 50 x 100/70 x 0.2.
    const float r = 16 * 0.35f + 20 * 0.2f + 100.0f / 70 * 0.25f + 50 * (100.0f / 70) * 0.2f;
    // The sum is 5.6 + 4 + 0.357 + 14.286 = 24.24, and the rating drops the fraction: 24.
    EXPECT_EQ(g.quality_rating(), static_cast<int32_t>(r));
    EXPECT_EQ(room_list.get(1)->layout_rating(), static_cast<float>(g.quality_rating()));

    // Without area kinds the V term falls away and the other weights change. Both items are of one
    // type, so they count once among the four types for I, while Q averages their qualities: (40 +
    // 60) / 2 = 50. The sum 27.75 becomes 27.
    kind(bar).area_kind_count = 0;
    item_res.room_kind_counts[bar - 1] = 4;
    Layout& b = layout(bar, 6, 5);
    add_to(b, item_of(30, 40, 0, 0), 2, 2, 2, 2);
    add_to(b, item_of(30, 60, 0, 0), 3, 2, 3, 2);
    // No area kinds: S 6 x 0.25, I 1/4 x 100 x 0.35, Q 50 x 0.35.
    EXPECT_EQ(b.quality_rating(), static_cast<int32_t>(6 * 0.25f + 25 * 0.35f + 50 * 0.35f));
    // The same layout as kind 5 gets a tenth more: 27.75 x 1.1 = 30.5, so 30. The factor applies
    // before the fraction is dropped; 27 x 1.1 would give 29.
    b.kind = 5;
    kind(5).area_kind_count = 0;
    item_res.room_kind_counts[4] = 4;
    EXPECT_EQ(b.quality_rating(),
              static_cast<int32_t>((6 * 0.25f + 25 * 0.35f + 50 * 0.35f) * 1.1f));
    item_res.room_kind_counts[bar - 1] = item_res.room_kind_counts[4] = 0;
}

TEST_F(RatingTest, APoolRoomRatesItsPoolByItsFacilities)
{
    // Kind 9 without area kinds and with no item types counted for it:
    // S = 50 cells x 0.2, V and I 0, Q = the items' quality 30,
    // P = facilities / 18 x 100, at most 100.
    kind(9).area_kind_count = 0;
    item_res.room_kind_counts[8] = 0;
    Layout& l = layout(9, 10, 5);
    const int32_t facility = item_of(6, 30, 0, 0); // class 5 with type 6: not one
    // The class on the definition makes this item a pool facility; the plain item keeps class 5.
    // Both have quality 30, so Q stays the same however many of either are added.
    tables.defs[static_cast<size_t>(facility - 1)].class_id = 81;
    const int32_t plain = item_of(7, 30, 0, 0);
    // S and Q give 2.5 + 4.5 = 7. Facilities then add 6 / 18 x 100 x 0.2 = 6.67 for six, and at
    // most 20, so the results are 7, 13, 20 and 27.
    auto expected = [](int32_t facilities) {
        const float p = std::min(facilities / 18.0f * 100.0f, 100.0f);
        return static_cast<int32_t>(10 * 0.25f + 30 * 0.15f + p * 0.2f);
    };
    for (int32_t x = 0; x < 6; ++x)
        add_to(l, facility, x, 1, x, 1);
    add_to(l, plain, 0, 3, 0, 3);
    EXPECT_EQ(l.quality_rating(), expected(0)) << "no pool: no pool term";
    ASSERT_NE(l.get_or_create_pool(), 0);
    const struct
    {
        int32_t more, facilities;
    } cases[] = {{0, 6}, {6, 12}, {10, 22}};
    // The position runs on across the cases, so each new item gets its own cell: ten in row 2,
    // then the rest in row 4. The last total, 22, is above 18 and tests the cap.
    int32_t x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facilities);
        for (int32_t i = 0; i < c.more; ++i, ++x)
            add_to(l, facility, x % 10, 2 + x / 10 * 2, x % 10, 2 + x / 10 * 2);
        EXPECT_EQ(l.quality_rating(), expected(c.facilities));
    }
    l.kind = 8;
    kind(8).area_kind_count = 0;
    EXPECT_EQ(l.quality_rating(), static_cast<int32_t>(10 * 0.25f + 30 * 0.35f))
        << "another kind has no pool term";
}

TEST_F(RatingTest, GuestRoomClassesFollowAreaAndQuality)
{
    kind(guest).area_kind_count = 1;
    // S capped at 100 (or 96 for 600 cells), V 100, I 1/70, Q = the
    // item's quality: the rating lands on 92 or 89.
    const struct
    {
        // For the first row, 1000 cells cap S at 100: 35 + 20 + 0.36 + 184 x 0.2 = 92.16. The
        // third reaches 92 with 600 cells but scores 5, not 6, so the top score needs floor area
        // as well as rating.
        int32_t w, h, quality, rating, score;
    } cases[] = {{25, 40, 184, 92, 6},
                 {25, 40, 169, 89, 5},
                 {20, 30, 191, 92, 5},
                 {20, 30, 176, 89, 5},
                 {5, 5, 0, 21, 1}};
    int32_t type_id = 21;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " q " << c.quality);
        Layout& l = layout(guest, c.w, c.h);
        area_in(l, bath, 0, 0, 2, 2);
        add_to(l, item_of(type_id, c.quality, 95, 100), 4, 4, 4, 4);
        EXPECT_EQ(l.quality_rating(), +c.rating);
        EXPECT_EQ(l.guest_room_score(), +c.score);
        type_id = type_id == 21 ? 22 : 21;
    }
    EXPECT_EQ(layout(bar, 20, 20).guest_room_score(), 0);
    EXPECT_EQ(layout(guest, 20, 20).guest_room_score(), 0) << "no bed";
}

TEST_F(RatingTest, RatingsRefreshWhileZeroAndImpressionDecays)
{
    Layout& l = layout(guest, 10, 10);
    // An impression is shared out over the rooms, so with none there is nothing to divide by and
    // it is dropped.
    l.add_impression(50.0f);
    EXPECT_EQ(+l.impression, 0.0f) << "no rooms: nothing";
    l.refresh_ratings();
    EXPECT_EQ(+l.rating, 0.0f);
    room(l, 2, 2);
    room(l, 14, 2);
    l.refresh_ratings();
    EXPECT_EQ(+l.rating, static_cast<float>(l.quality_rating()));
    // 77 differs from the computed rating, which shows whether the refresh overwrote it.
    l.rating = 77.0f;
    l.refresh_ratings();
    EXPECT_EQ(+l.rating, 77.0f) << "a rating above 0 is kept";
    l.add_impression(30.0f);
    EXPECT_FLOAT_EQ(+l.impression, 10.0f) << "30 / (2 rooms x 1.5)";
    // Three tenths of the impression go on top of the rating: 77 + 0.3 x 10 = 80, and at the lower
    // limit 77 - 0.3 x 100 = 47.
    l.update_total_rating();
    EXPECT_FLOAT_EQ(+l.total_rating, 80.0f);
    l.decay_impression();
    EXPECT_FLOAT_EQ(+l.impression, 8.5f);
    l.add_impression(-10000.0f);
    EXPECT_FLOAT_EQ(+l.impression, -100.0f);
    l.update_total_rating();
    EXPECT_FLOAT_EQ(+l.total_rating, 47.0f);
}

TEST_F(RatingTest, PriceLevelsAndTheValueIndex)
{
    for (int32_t k : {5, 11, 15})
        kind(k).max_price = 100;
    kind(30).max_price = 200;
    Layout& g = layout(guest, 4, 4);
    g.price = 100;
    EXPECT_EQ(g.price_level(), 50);
    // A guest room's level rises with its price and stops at 95. Kind 11 below runs the other way:
    // 30 % of its highest price leaves 70, and 120 % would leave -20.
    g.price = 400;
    EXPECT_EQ(g.price_level(), 95) << "kept within 0..95";
    Layout& k11 = layout(11, 4, 4);
    k11.price = 120;
    EXPECT_EQ(k11.price_level(), 0) << "120 % of the highest: lifted to 0";
    k11.price = 30;
    EXPECT_EQ(k11.price_level(), 70);
    Layout& k5 = layout(5, 8, 8);
    LayoutArea& a = area_in(k5, 30, 0, 0, 3, 3);
    a.price = 100;
    EXPECT_EQ(k5.price_level(), 50) << "the areas' average";
    EXPECT_EQ(a.price_level(), 50);
    EXPECT_EQ(layout(15, 4, 4).price_level(), 0);
    k5.price = 40;
    // The layout's own price is 40 % of its highest and the area's is 50 %, so the mean is 45.
    EXPECT_FLOAT_EQ(k5.average_price_ratio(), 45.0f);

    kind(guest).value_base = 200;
    g.price = 80;
    // 40000 is above 32767, so a signed 16-bit result could not hold it.
    EXPECT_EQ(g.value_index(), 40000) << "kept in 32 bits";
    kind(bar).value_base = 12;
    EXPECT_EQ(layout(bar, 4, 4).value_index(), 144);
}

TEST_F(RatingTest, MonthFiguresMixInLastMonthAfterTheFirstThirtyDays)
{
    Layout& l = layout(guest, 4, 4);
    Room& r = room(l, 2, 2);
    r.add_to_account(0, 90.0f, false);
    r.add_to_statistic(Room::stat_costs, 30.0f, false);
    l.revenue_last_month = 60.0f;
    l.costs_last_month = 30.0f;
    // Until thirty days have been played there is no full last month to draw on, so the 60 of last
    // month is left out.
    game_clock.first_day = 90; // day 100: ten days of play
    EXPECT_FLOAT_EQ(l.month_revenue(), 90.0f);
    game_clock.first_day = 0;
    game_clock.month_day = 10;
    // On day 10 the missing 20 of 30 days are filled from last month: 90 + 40 = 130 revenue and 30
    // + 20 = 50 costs.
    EXPECT_FLOAT_EQ(l.month_revenue(), 90.0f + 60.0f * 20 / 30);
    EXPECT_FLOAT_EQ(l.month_costs(), 30.0f + 30.0f * 20 / 30);
    EXPECT_FLOAT_EQ(layout_list.total_revenue(guest), l.month_revenue());
    EXPECT_FLOAT_EQ(layout_list.average_margin(guest), l.month_revenue() - l.month_costs());
    EXPECT_FLOAT_EQ(layout_list.total_revenue(bar), 0.0f);
    game_clock.month_day = 0;
}

TEST_F(RatingTest, LightAmountAddsTheSquaresOfTheLampsReach)
{
    type(100, 25, 'W');
    const int32_t lamp = def(100);
    Layout& l = layout(7, 6, 6);
    // A cast to a reference throws if the item is not an ItemLight, so the test stops here unless
    // class 25 creates lamps.
    auto& a = dynamic_cast<ItemLight&>(add_to(l, lamp, 0, 2, 0, 2, 0));
    auto& b = dynamic_cast<ItemLight&>(add_to(l, lamp, 0, 3, 0, 3, 0));
    a.radius = 160, a.brightness = 1.0f; // 10 cells: 100
    b.radius = 80, b.brightness = 0.5f;  // 5 cells: 12.5
    // The lamps add up to 112.5. The fraction goes before the doubling, so the result is 224 and
    // not 225.
    EXPECT_EQ(l.light_amount(), 2 * 112) << "kind 7 doubles";
}

TEST_F(RatingTest, CountsAndRandomChoices)
{
    type(5, 11, 'G');
    type(6, 12, 'G');
    Layout& l = layout(guest, 10, 10);
    LayoutArea& tub = area_in(l, bath, 0, 0, 4, 4);
    LayoutArea& pair = area_in(l, 15, 5, 5, 9, 9);
    const int32_t five = def(5), six = def(6);
    // The last argument ties an item to an area. One item of type 5 is in the bath, one in the
    // area of kind 15 and one in no area, so each count below can tell the three apart.
    add_to(l, five, 2, 2, 2, 2, 0, tub.number);
    add_to(l, five, 7, 7, 7, 7, 0, pair.number);
    add_to(l, five, 6, 1, 6, 1);
    add_to(l, six, 1, 8, 1, 8);
    EXPECT_EQ(l.count_usable_items_of_type(5), 3);
    EXPECT_EQ(l.count_usable_items_of_class(12), 1);
    EXPECT_EQ(l.count_items_of_class_outside_areas(11), 1);
    EXPECT_EQ(l.count_items_of_type_in_area(5, 0), 2) << "outside areas, and in the bath";
    EXPECT_EQ(l.count_items_of_type_in_area(5, pair.number), 1);
    EXPECT_TRUE(l.has_item_of_class_in_area(11, tub.number));
    EXPECT_FALSE(l.has_item_of_class_in_area(12, tub.number));
    EXPECT_TRUE(l.has_item_of_type_at(5, 0));
    EXPECT_TRUE(l.has_area_kind(bath));
    EXPECT_FALSE(l.has_area_kind(guest)) << "kinds up to 14 never";
    misc.set_seed(11);
    // Two of the three items qualify. Repeated draws from a fixed seed give the excluded one many
    // chances to turn up, and the same draws on each run.
    for (int i = 0; i < 20; ++i) {
        const Item* any = item_array.get(l.random_item_of_type(5, 0));
        ASSERT_NE(any, nullptr);
        EXPECT_NE(+any->room_area, +pair.number) << "a guest room keeps its pairs' items";
    }
    EXPECT_EQ(l.random_item_of_class(11, tub.number), l.item_number(1));
    EXPECT_EQ(l.random_item_of_class(99, 0), 0);
    EXPECT_EQ(l.pick_area_of_kind(15), +pair.number);
    EXPECT_EQ(l.pick_area_of_kind(26), 0);
}

TEST_F(RatingTest, SetsOfClass109And167HoldNoUsableSeats)
{
    type(7, 11, 'G');
    Layout& l = layout(guest, 10, 10);
    Item& seat = add_to(l, def(7), 2, 2, 2, 2);
    EXPECT_TRUE(l.item_is_usable(seat.number));
    std::vector<ItemSetRow> set_rows(1, ItemSetRow{});
    set_rows[0].head.number = 1;
    set_rows[0].class_id = 109;
    // The resource keeps a raw pointer into set_rows, so the vector must stay alive and unresized
    // while sets use it.
    item_set_res.records = reinterpret_cast<uint8_t*>(set_rows.data());
    item_set_res.count = 1;
    ItemSet& s = *item_set_array.get(item_set_array.add_set(1));
    seat.item_set = s.number;
    EXPECT_FALSE(l.item_is_usable(seat.number));
    EXPECT_EQ(l.count_usable_items_of_class(11), 0);
    EXPECT_EQ(l.count_set_items_of_class(109), 1);
    // The set goes first, then the pointer to its rows, because set_rows is destroyed when the
    // test ends and the pointer would dangle.
    item_set_array.clear();
    item_set_res.records = nullptr;
    item_set_res.count = 0;
}

TEST_F(RatingTest, EnclosureChangesOnlyToAModeTheKindAllows)
{
    Layout& l = layout(bar, 5, 5);
    Room& r = room(l, 2, 2);
    l.set_enclosure(4);
    EXPECT_EQ(+l.enclosure, 1) << "not in the set";
    l.set_enclosure(2);
    EXPECT_EQ(+l.enclosure, 2);
    EXPECT_TRUE(r.is_open());
    // Opening the layout also marks the room's cells in the floor grid, and walling it again must
    // take the mark back, or the grid and the mode would disagree.
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::open_rooms), 1);
    l.set_enclosure(1);
    EXPECT_EQ(cell(3, 3).get(FloorGridCell::open_rooms), 0);
    Layout& g = layout(guest, 5, 5);
    g.set_enclosure(2);
    EXPECT_EQ(+g.enclosure, 1) << "guest rooms are walled only";
}

} // namespace
