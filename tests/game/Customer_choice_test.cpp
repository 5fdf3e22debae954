// The customers' choice of firm and room: the weighted draw, the fit of a
// guest room to the party, the layout score and its refusals, the start
// day's chances, the hotels and layouts the room choice looks at with the
// refusal bytes it leaves, the firms' attraction and the bookings.
#include "FirmFixture.h"
#include "LandKit.h"

#include "firms/Customer.h"
#include "firms/CustomerList.h"
#include "firms/DuzavFirm.h"
#include "grounds/Land.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "grounds/Town.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

class CustomerChoiceTest : public FirmFixture
{
protected:
    Firm* hotel = nullptr;

    void SetUp() override
    {
        FirmFixture::SetUp();
        hotel = &make(FirmText{});
        hotel->state = Firm::state_open;
        customers();
        town_array.get(1)->append_duzav(hotel->number);
    }
    Customer& lone(int32_t members = 0)
    {
        const int32_t n = customer(0, members);
        Customer& c = *town_customer(1, n);
        c.income = 24000;        // income level 80
        c.travel_budget = 12000; // wealth 40
        return c;
    }
};

// The grounds an outdoor visit measures: the pool and the items of the
// outdoor floor of the firm that owns the visited firm's land.
class CustomerGroundsTest : public CustomerChoiceTest
{
protected:
    Firm* park = nullptr;
    Floor* yard = nullptr;

    void SetUp() override
    {
        CustomerChoiceTest::SetUp();
        park = &make(FirmText::outdoor_grounds());
        park->state = Firm::state_open;
        Land& land = land_test::make_land(2, 2, "1 1\r\n1 1");
        land.firm = park->number;
        park->place = land.place;
        yard = floor_list.get(park->outdoor_floor_number(1));
        ASSERT_NE(yard, nullptr);
    }
    void TearDown() override
    {
        pool_sys.free();
        item_array.clear();
        item_ml_res.unload();
        land_test::clear_lands();
        CustomerChoiceTest::TearDown();
    }
    // An item of type 314 on the yard whose value is v.
    void ride(uint8_t v)
    {
        items.pad_types(314);
        item_ml_res.loaded = 1;
        auto& m = *reinterpret_cast<ItemMlRow*>(item_ml_res.append(nullptr, 0, 0));
        m.values[1] = v;
        items.types[313].model_list = static_cast<int16_t>(m.head.number);
        const int32_t def = items.add_def("RIDE", 84, 314).head.number;
        std::unique_ptr<Item> made(ItemArray::create_item(def));
        made->init(def);
        made->set_position(40.0f, 40.0f, 0.0f);
        ASSERT_NE(item_array.get(yard->place_item(*made, 0)), nullptr);
    }
};

TEST_F(CustomerGroundsTest, OutdoorVisitsMeasureThePoolAndTheRidesOfTheLandsFirm)
{
    Customer& c = lone();
    misc.set_seed(6);
    EXPECT_EQ(c.firm_attraction(*park, 55), 100) << "its place is all it needs";
    EXPECT_EQ(c.firm_attraction(*park, 38), 0) << "no pool";
    EXPECT_EQ(c.firm_attraction(*park, 56), 0) << "no ride";

    yard->pool = pool_sys.add_pool(yard->number, 0, 0);
    Pool& pool = *pool_sys.get(yard->pool);
    pool.price = 60;
    struct Case
    {
        int32_t tiles, price;
        bool attracts;
    };
    // Without tiles a swim counts as 10000 a tile; 10 a tile is cheap; a
    // price of -1 a tile would divide by nothing.
    const Case cases[] = {{0, 60, false}, {6, 60, true}, {6, -6, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.tiles << " tiles at " << k.price);
        pool.tile_count = k.tiles;
        pool.price = k.price;
        for (int32_t i = 0; i < 20; ++i)
            EXPECT_EQ(c.firm_attraction(*park, 38) > 0, k.attracts);
    }

    // Two rides of value 20: cheap and good, always worth a visit.
    ride(20);
    ride(20);
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_GT(c.firm_attraction(*park, 56), 0);
    // The grounds of a firm without a place are nobody's.
    park->place = 0;
    EXPECT_EQ(c.firm_attraction(*park, 56), 0);
    EXPECT_EQ(c.firm_attraction(*park, 55), 0);
}

// With the stay-at-home entry a layout scoring s below 20 enters the table
// with chance (s + 1) / 100; without it, always, weighed 21.
TEST_F(CustomerChoiceTest, AWeakLayoutEntersByItsScoreOnlyBesideStayingAtHome)
{
    Layout& shop = layout(*hotel, 11, 1);
    shop.total_rating = 60.0f;
    shop.impression = 50.0f; // no refusal drawn for it
    Customer& c = lone();
    c.income = 30000; // an income level of 100: the shop's price ratio of 100 passes
    std::map<int32_t, int32_t> scores;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        misc.set_seed(seed);
        ++scores[c.layout_score(shop, 0)];
    }
    int32_t s = 0; // its score, the rare bonus aside
    for (const auto& [score, times] : scores)
        if (times > scores[s])
            s = score;
    ASSERT_GT(s, 0);
    ASSERT_LT(s, 20);
    const CustomerCandidates& t = customer_candidates;
    misc.set_seed(17);
    constexpr int32_t draws = 20000;
    int32_t entered = 0;
    for (int32_t i = 0; i < draws; ++i) {
        int32_t firm = 0, price = 0;
        c.choose_room(11, 0, Customer::booking_walk_in, firm, price, 1);
        ASSERT_GE(t.count, 1);
        entered += t.count == 2;
    }
    EXPECT_NEAR(static_cast<double>(entered) / draws, (s + 1) / 100.0, 0.015) << "score " << s;
    // Raised to 21 unless the bonus lifted it past 20 already.
    int32_t raised = 0;
    for (int32_t i = 0; i < 50; ++i) {
        int32_t firm = 0, price = 0;
        EXPECT_EQ(c.choose_room(11, 0, Customer::booking_walk_in, firm, price, 0), shop.number);
        ASSERT_EQ(t.count, 1);
        EXPECT_GE(t.entries[0].weight, 21);
        raised += t.entries[0].weight == 21;
    }
    EXPECT_GE(raised, 45);
}

TEST_F(CustomerChoiceTest, TheDrawSplitsByWeightAndSkipsAnEmptyTable)
{
    CustomerCandidates& t = customer_candidates;
    t.clear();
    EXPECT_EQ(t.draw(), -1);
    EXPECT_EQ(t.draw_integer(), -1);
    t.add(0, 0, 30, 0);
    t.add(1, 5, 30, 90);
    misc.set_seed(77);
    int32_t home = 0;
    constexpr int32_t draws = 20000;
    for (int32_t i = 0; i < draws; ++i)
        home += t.draw() == 0;
    const double share = static_cast<double>(home) / draws;
    EXPECT_GE(share, 0.49);
    EXPECT_LE(share, 0.53);
    // Weights of 0 leave nothing to draw for the integer draw.
    t.clear();
    t.add(3, 0, 0, 0);
    EXPECT_EQ(t.draw_integer(), -1);
}

TEST_F(CustomerChoiceTest, CandidatesBeyondTheTableAreLeftOut)
{
    CustomerCandidates& t = customer_candidates;
    t.clear();
    for (int32_t i = 0; i < CustomerCandidates::capacity + 10; ++i)
        t.add(i + 1, 0, 1, 0);
    EXPECT_EQ(t.count, CustomerCandidates::capacity);
    EXPECT_EQ(t.total, CustomerCandidates::capacity);
    EXPECT_EQ(t.entries[CustomerCandidates::capacity - 1].firm, CustomerCandidates::capacity);
}

TEST_F(CustomerChoiceTest, ARoomClassAsksForItsGuestRoomStandard)
{
    Customer& c = lone();
    LayoutFigures l;
    l.kind = Layout::guest_room;
    l.singles = 1; // fits a lone traveller exactly
    struct Case
    {
        int32_t room_class, score, quality, fit;
    };
    const Case cases[] = {
        {4, 0, 90, 0}, {4, 3, 90, 0}, {4, 4, 10, 5}, {4, 5, 70, 0}, {4, 5, 71, 5},
        {4, 6, 10, 5}, {1, 0, 50, 0}, {1, 1, 50, 5}, {3, 2, 50, 0}, {3, 3, 50, 5},
        {6, 5, 99, 0}, {6, 6, 0, 5},  {0, 0, 0, 5},  {7, 0, 0, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "class " << k.room_class << " score " << k.score
                                        << " quality " << k.quality);
        c.room_class = k.room_class;
        l.guest_score = k.score;
        l.quality = k.quality;
        EXPECT_EQ(c.check_fit(l), k.fit);
    }
    l.kind = 2;
    l.guest_score = 0;
    c.room_class = 6;
    EXPECT_EQ(c.check_fit(l), 1) << "other room kinds always fit";
}

TEST_F(CustomerChoiceTest, BedsFitThePartyByItsKind)
{
    struct Case
    {
        int32_t members;
        int8_t member_kind;
        int8_t reason;
        int32_t doubles, singles, fit;
    };
    const Case cases[] = {
        {0, 0, 2, 0, 1, 5}, {0, 0, 2, 0, 0, 0}, {0, 0, 2, 1, 0, 1}, // alone
        {1, 7, 2, 1, 0, 5}, {1, 7, 2, 2, 0, 1}, {1, 7, 2, 0, 2, 5}, // a couple
        {1, 7, 2, 0, 3, 1}, {1, 7, 2, 0, 1, 0},                     //
        {1, 6, 2, 1, 0, 0}, {1, 6, 2, 1, 1, 1}, {1, 6, 2, 0, 2, 5}, // friends
        {1, 7, 1, 0, 2, 5}, {1, 7, 1, 1, 0, 0}, {1, 7, 1, 1, 1, 1}, // on business
        {2, 1, 2, 1, 1, 5}, {2, 1, 2, 2, 0, 1}, {2, 1, 2, 0, 2, 0}, // families
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.members << " members of kind " << int(k.member_kind) << ", reason "
                     << int(k.reason) << ", " << k.doubles << " D " << k.singles << " S");
        const int32_t n = customer(0, k.members);
        Customer& c = *town_customer(1, n);
        c.reasons[0] = k.reason;
        c.reason_count = 1;
        for (int32_t m = 0; m < k.members; ++m)
            c.party->members[m].kind = k.member_kind;
        LayoutFigures l;
        l.kind = Layout::guest_room;
        l.guest_score = 6;
        l.doubles = k.doubles;
        l.singles = k.singles;
        EXPECT_EQ(c.check_fit(l), k.fit);
    }
}

TEST_F(CustomerChoiceTest, TheLayoutScoreWeighsRatingPriceQualityAndAwareness)
{
    hotel->awareness[0] = 110; // an awareness average of 10, none for guest rooms
    LayoutFigures l;
    l.firm = hotel->number;
    l.kind = Layout::guest_room;
    l.total_rating = 60.0f;
    l.price_ratio = 80.0f;
    l.impression = 50.0f;
    struct Case
    {
        int32_t quality, score;
    };
    // q 95: |p - q| = 15 scales by 295 / 280; q 40: 40 dearer than its worth.
    const Case cases[] = {{70, 28}, {95, 33}, {40, 0}};
    for (const Case& k : cases) {
        l.quality = k.quality;
        int32_t plain = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            misc.set_seed(seed);
            Customer& c = lone();
            const int32_t s = c.score_figures(l, 0);
            SCOPED_TRACE(testing::Message() << "quality " << k.quality << " seed " << seed);
            // One draw in 100 adds up to 29 to a score that is not refused.
            if (k.score == 0)
                EXPECT_EQ(s, 0);
            else
                EXPECT_TRUE(s >= k.score && s < k.score + 30) << s;
            plain += s == k.score;
        }
        EXPECT_GE(plain, 35) << "quality " << k.quality;
    }
}

TEST_F(CustomerChoiceTest, ALowImpressionRefusesAGuestRoomAndSaysSo)
{
    LayoutFigures l;
    l.firm = hotel->number;
    l.kind = Layout::guest_room;
    l.total_rating = 60.0f;
    l.price_ratio = 80.0f;
    l.quality = 70;
    l.impression = -100.0f;
    misc.set_seed(3);
    Customer& c = lone();
    EXPECT_EQ(c.score_figures(l, 0), 0);
    EXPECT_EQ(c.refusals[4], 1);
    // Too dear for the income level: refused before anything is drawn.
    Customer& d = lone();
    d.income = 3000;
    l.impression = 50.0f;
    EXPECT_EQ(d.score_figures(l, 0), 0);
    EXPECT_EQ(d.refusals[4], 0);
}

TEST_F(CustomerChoiceTest, StaysStartTheSameDayMoreOftenOnTheFirstDay)
{
    Customer& c = lone();
    misc.set_seed(11);
    constexpr int32_t draws = 20000;
    auto same_day_share = [&] {
        int32_t same = 0, far = 0, later = 0;
        for (int32_t i = 0; i < draws; ++i) {
            const int32_t mode = c.choose_start_day();
            if (mode == Customer::booking_today) {
                EXPECT_EQ(c.first_day, game_clock.day);
                ++same;
                continue;
            }
            EXPECT_EQ(mode, Customer::booking_later);
            const int32_t ahead = c.first_day - game_clock.day;
            EXPECT_TRUE(ahead >= 0 && ahead <= 79) << ahead;
            ++later;
            far += ahead >= 30;
        }
        EXPECT_NEAR(static_cast<double>(far) / later, 0.05, 0.02);
        return static_cast<double>(same) / draws;
    };
    game_clock.first_day = game_clock.day;
    EXPECT_NEAR(same_day_share(), 0.65, 0.02);
    game_clock.first_day = 1;
    EXPECT_NEAR(same_day_share(), 0.15, 0.02);
    c.visiting = 1;
    EXPECT_EQ(c.choose_start_day(), Customer::booking_today);
}

TEST_F(CustomerChoiceTest, NightsAreCopiedToEveryMember)
{
    Customer& c = lone(2);
    c.first_day = 130;
    misc.set_seed(5);
    for (int32_t i = 0; i < 200; ++i) {
        c.choose_nights();
        ASSERT_TRUE(c.nights >= 1 && c.nights <= 10) << c.nights;
        for (int32_t m = 0; m < 2; ++m) {
            EXPECT_EQ(c.member(m)->nights, c.nights);
            EXPECT_EQ(c.member(m)->first_day, 130);
        }
    }
}

TEST_F(CustomerChoiceTest, TheRoomChoiceLooksOnlyAtOpenHotelsAndTheFirmAsked)
{
    Layout& bar = layout(*hotel, 2, 1);
    bar.price = 70;
    bar.impression = 50.0f; // no refusal drawn for it
    Customer& c = lone();
    misc.set_seed(9);
    // Without the stay-at-home entry a weak layout always enters.
    int32_t firm = 0, price = 0;
    EXPECT_EQ(c.choose_room(2, 0, Customer::booking_walk_in, firm, price, 0), bar.number);
    EXPECT_EQ(firm, hotel->number);
    EXPECT_EQ(price, 70);
    // Another firm asked for: nothing, and the outs are left as they were.
    Firm& other = make(FirmText{});
    other.state = Firm::state_open;
    firm = other.number;
    price = -1;
    EXPECT_EQ(c.choose_room(2, 0, Customer::booking_walk_in, firm, price, 0), 0);
    EXPECT_EQ(firm, other.number);
    EXPECT_EQ(price, -1);
    // A closed hotel, or one of another firm kind, is not looked at.
    firm = 0;
    EXPECT_EQ(c.choose_room(2, 3, Customer::booking_walk_in, firm, price, 0), 0);
    hotel->state = Firm::state_closed;
    EXPECT_EQ(c.choose_room(2, 0, Customer::booking_walk_in, firm, price, 0), 0);
    EXPECT_EQ(firm, 0);
}

TEST_F(CustomerChoiceTest, TheGuestRoomChoiceLeavesItsRefusals)
{
    Customer& c = lone();
    c.nights = 2;
    c.first_day = game_clock.day;
    misc.set_seed(4);
    int32_t firm = 0, price = 0;
    // A hotel without layouts.
    EXPECT_EQ(c.choose_room(1, 0, Customer::booking_today, firm, price, 1), 0);
    EXPECT_EQ(c.refusals[1], 1);
    EXPECT_EQ(c.refusals[2], 0);
    EXPECT_EQ(firm, 0) << "only the stay-at-home entry was there";
    // Layouts whose rooms hold no bed fit nobody.
    std::fill(std::begin(c.refusals), std::end(c.refusals), int8_t{0});
    layout(*hotel, 1, 2);
    EXPECT_EQ(c.choose_room(1, 0, Customer::booking_today, firm, price, 1), 0);
    EXPECT_EQ(c.refusals[1], 0);
    EXPECT_EQ(c.refusals[2], 1);
    // A destination chooses afresh: the refusals are cleared first.
    c.refusals[6] = 1;
    c.choose_destination();
    EXPECT_EQ(c.refusals[6], 0);
}

TEST_F(CustomerChoiceTest, AttractionIsZeroWhereItCannotBeMeasured)
{
    Customer& c = lone();
    misc.set_seed(2);
    // No place: the outdoor codes refuse.
    EXPECT_EQ(c.firm_attraction(*hotel, 55), 0);
    EXPECT_EQ(c.firm_attraction(*hotel, 56), 0);
    EXPECT_EQ(c.firm_attraction(*hotel, 38), 0);
    // A firm kind without a reference price divides by nothing.
    firm_res.firm_type->row(hotel->type_id())->reference = 0;
    EXPECT_EQ(c.firm_attraction(*hotel, 0), 0);
    // With one, a firm dearer than its worth by far is refused.
    firm_res.firm_type->row(hotel->type_id())->reference = 100;
    hotel->entry_price = 90; // cheapness 10: P - h = 90
    hotel->overall_rating = 100.0f;
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(c.firm_attraction(*hotel, 0), 0);
}

TEST_F(CustomerChoiceTest, BookingReservesTheLayoutsNightsAndCancellingGivesThemBack)
{
    Layout& rooms = layout(*hotel, 1, 1);
    Customer& c = lone();
    c.booked_layout = rooms.number;
    c.first_day = game_clock.day + 2;
    c.nights = 3;
    EXPECT_EQ(c.book(hotel->number), 1);
    EXPECT_EQ(c.booked_firm, hotel->number);
    int32_t r = 0, o = 0, res = 0, d = 0;
    for (int32_t day = 0; day < 6; ++day) {
        rooms.booking_counts(day, r, o, res, d);
        EXPECT_EQ(res, day >= 2 && day < 5 ? 1 : 0) << day;
    }
    // The one room is taken for those nights.
    Customer& second = lone();
    second.booked_layout = rooms.number;
    second.first_day = game_clock.day + 3;
    second.nights = 1;
    EXPECT_EQ(second.book(hotel->number), 0);
    EXPECT_EQ(second.booked_firm, 0);
    // A walk-in starts today; the cancellation counts from today.
    Customer& walk = lone();
    walk.booked_layout = rooms.number;
    walk.nights = 2;
    EXPECT_EQ(walk.book_walk_in(hotel->number), 1);
    EXPECT_EQ(walk.first_day, game_clock.day);
    walk.cancel_booking();
    rooms.booking_counts(0, r, o, res, d);
    EXPECT_EQ(res, 0);
    rooms.booking_counts(2, r, o, res, d);
    EXPECT_EQ(res, 1);
    // A missing firm books nothing.
    EXPECT_EQ(walk.book_walk_in(999), 0);
    EXPECT_EQ(walk.booked_firm, 0);
}

} // namespace
