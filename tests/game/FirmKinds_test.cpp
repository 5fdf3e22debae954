// The spa and outdoor kinds: admission on a pass or the entry fee, a pass
// bought on the way out by the body and the budget, an item that takes 30
// users a day, a pool that takes half its tiles, and the outdoor visit step.
#include "FirmFixture.h"

#include "firms/FirmKinds.h"
#include "firms/TimedRecord.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/UsageRecord.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// The tests make firms of a chosen type, give them customers, units, items and pools, call one
// visit or outing, then compare the money booked in this_month[0] with the value read just before.
// Units, items and pools sit in global lists and refer to one another by number, so a test sets
// the number first and looks the object up through it. Users per day are counted in the usage
// record of the item or pool, not in the firm.
class FirmKindsTest : public FirmFixture
{
protected:
    // The pools, items and units are global and would otherwise be carried into the next test.
    // They are emptied first and the base fixture takes down its own part last.
    void TearDown() override
    {
        pool_sys.free();
        item_array.clear();
        unit_array.free_all();
        FirmFixture::TearDown();
    }
    // The type code decides the class of the firm: the tests cast "KIND7" to FirmKind7 and
    // "HOTEL2" to DuzavFirm by reference, so another class would throw and fail the test. With
    // outdoor set the firm gets one outdoor floor, the one outdoor_floor_number(1) finds.
    Firm& of_type(const char* type, bool outdoor = false)
    {
        FirmText t;
        t.type = type;
        if (outdoor)
            t.outdoors = {"OUT"};
        return make(t);
    }
    // A guest unit of a new customer of town 1.
    UnitGuest& guest(int32_t firm)
    {
        auto& g = dynamic_cast<UnitGuest&>(add_test_unit_of_class(1));
        g.town = 1;
        g.customer = customer(firm);
        return g;
    }
    Customer& customer_of(const UnitGuest& g) { return *town_customer(1, g.customer); }
    // An item of the type on the floor, with a price and a usage record.
    Item& put(int32_t floor, int32_t type, int32_t price)
    {
        const int32_t def = items.add_def("RIDE", 84, type).head.number;
        std::unique_ptr<Item> made(ItemArray::create_item(def));
        made->init(def);
        made->set_position(40.0f, 40.0f, 0.0f);
        Item* it = item_array.get(floor_list.get(floor)->place_item(*made, 0));
        EXPECT_NE(it, nullptr);
        it->set_price(price);
        return *it;
    }
};

TEST_F(FirmKindsTest, ASpaGuestEntersOnItsPassOrPaysTheFeeAndKeepsAnotherSpasPass)
{
    Firm& spa = of_type("SPA");
    Firm& other = of_type("SPA");
    spa.entry_price = 30;
    UnitGuest& g = guest(spa.number);
    Customer& c = customer_of(g);

    c.pass = std::make_unique<TimedRecord>();
    c.pass->start(TimedRecord::kind_uses);
    c.pass->owner = other.number;
    c.pass->uses = 5;
    // Read once for the whole test, so the differences below are running totals: 30 after the
    // first fee, still 30 after the free entry, 60 after the second fee.
    const float before = spa.this_month[0];
    EXPECT_EQ(spa.admit_guest(g.unit_number), 1);
    EXPECT_EQ(spa.this_month[0] - before, 30.0f) << "another spa's pass: the fee";
    ASSERT_NE(c.pass, nullptr) << "and the pass is kept";
    EXPECT_EQ(c.pass->uses, 5);

    c.pass->owner = spa.number;
    EXPECT_EQ(spa.admit_guest(g.unit_number), 1);
    EXPECT_EQ(spa.this_month[0] - before, 30.0f) << "its own pass: free";
    EXPECT_EQ(c.pass->uses, 4);

    // With no uses left, a single call both drops the pass and charges the fee, and the guest
    // still gets in.
    c.pass->uses = 0; // used up
    EXPECT_EQ(spa.admit_guest(g.unit_number), 1);
    EXPECT_EQ(c.pass, nullptr) << "an expired pass goes";
    EXPECT_EQ(spa.this_month[0] - before, 60.0f);

    // The unit exists here but its customer number leads nowhere; on the next line the unit number
    // itself is unknown. Both answer 0.
    g.customer = 999;
    EXPECT_EQ(spa.admit_guest(g.unit_number), 0) << "no customer";
    EXPECT_EQ(spa.admit_guest(9999), 0);
}

TEST_F(FirmKindsTest, ALeavingSpaGuestBuysAPassWhenItsBodyOutweighsItsBudget)
{
    Firm& spa = of_type("SPA");
    ASSERT_GT(spa.pass_count, 0) << "a spa offers passes";
    // Each pass costs the same, so the income is 100 whichever one a guest picks.
    for (int32_t n = 1; n <= spa.pass_count; ++n)
        spa.get_pass(n)->price = 100;
    // With the same budget in each case, a satisfaction of 10.0 does not buy and 10.5 does, so
    // reaching 10 is not enough.
    struct Case
    {
        float body;
        bool buys;
    } cases[] = {{10.0f, false}, {10.5f, true}, {-50.0f, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.body);
        UnitGuest& g = guest(spa.number);
        Customer& c = customer_of(g);
        c.travel_budget = 9000; // a budget share of 30
        // Any value but 0 will do: it lets the last check see that leaving clears the stay, with
        // or without a purchase.
        c.booked_layout = 7;
        g.block.satisfaction = k.body;
        // Read again for each guest, because the three share one spa and its income adds up.
        const float income = spa.this_month[0];
        EXPECT_EQ(spa.guest_leaves(g.unit_number, 1), 1);
        EXPECT_EQ(c.pass != nullptr, k.buys);
        EXPECT_EQ(spa.this_month[0] - income, k.buys ? 100.0f : 0.0f);
        if (k.buys)
            EXPECT_EQ(c.pass->owner, spa.number);
        EXPECT_EQ(c.booked_layout, 0) << "the stay is cleared";
    }
}

TEST_F(FirmKindsTest, AnOutdoorItemTakesThirtyUsersADay)
{
    Firm& park = of_type("KIND7", true);
    auto& kind7 = dynamic_cast<FirmKind7&>(park);
    const int32_t floor = park.outdoor_floor_number(1);
    Item& ride = put(floor, 314, 8);
    UsageRecord& usage = *ride.linked_object();
    // One below the limit, so the first outing makes it 30 and the second is refused without
    // changing the count.
    usage.daily_users[0] = 29;
    // One use is booked twice, in the firm's month and in the item's own record, and both must
    // show the price of 8.
    const float income = park.this_month[0];
    EXPECT_EQ(kind7.item_outing(customer(park.number), floor, 314), 1);
    EXPECT_EQ(usage.daily_users[0], 30);
    EXPECT_EQ(usage.income_this_month, 8.0f);
    EXPECT_EQ(park.this_month[0] - income, 8.0f);
    EXPECT_EQ(kind7.item_outing(customer(park.number), floor, 314), 0) << "the 31st";
    EXPECT_EQ(usage.daily_users[0], 30);
    EXPECT_EQ(kind7.item_outing(customer(park.number), floor, 315), 0) << "none of the type";
    EXPECT_EQ(kind7.item_outing(customer(park.number), 999, 314), 0) << "no floor";
}

TEST_F(FirmKindsTest, AHotelGuestsOutingUsesTheOutdoorFirmsItem)
{
    Firm& park = of_type("KIND7", true);
    auto& hotel = dynamic_cast<DuzavFirm&>(of_type("HOTEL2"));
    const int32_t yard = park.outdoor_floor_number(1);
    Item& ride = put(yard, 314, 4);
    // The customer belongs to the hotel while the ride stands on the park's floor, so the hotel
    // has to find the firm that owns the floor.
    Customer& c = *town_customer(1, customer(hotel.number));
    EXPECT_EQ(hotel.outing_kind7_item(c, yard, 314), 1);
    EXPECT_EQ(ride.linked_object()->daily_users[0], 1);
    EXPECT_EQ(hotel.outing_kind7_item(c, hotel.get_floor(1)->number, 314), 0)
        << "a hotel's own floor is no outdoor firm's";
}

TEST_F(FirmKindsTest, APoolOfFortyTilesServesTwentyAndChargesThoseBefore)
{
    Firm& park = of_type("KIND7", true);
    auto& kind7 = dynamic_cast<FirmKind7&>(park);
    Floor& yard = *floor_list.get(park.outdoor_floor_number(1));
    EXPECT_EQ(kind7.pool_outing(customer(park.number), yard.number), 0) << "no pool";
    // The floor knows its pool only by this number. The call just above, made before it is set,
    // finds no pool and answers 0.
    yard.pool = pool_sys.add_pool(yard.number, 0, 0);
    Pool& pool = *pool_sys.get(yard.pool);
    pool.tile_count = 40;
    pool.price = 6;
    pool.usage = std::make_unique<UsageRecord>();
    // Half of 40 tiles is 20 swimmers, so 18 leaves two places. The first two of the party pay 2 x
    // 6 = 12, yet the answer is 0 because not everyone got in.
    pool.usage->daily_users[0] = 18;
    const float income = park.this_month[0];
    misc.set_seed(5);
    // A party of three: two swim, the third finds the pool full.
    EXPECT_EQ(kind7.pool_outing(customer(park.number, 2), yard.number), 0);
    EXPECT_EQ(pool.usage->daily_users[0], 20);
    EXPECT_EQ(park.this_month[0] - income, 12.0f);
    EXPECT_EQ(pool.usage->income_this_month, 12.0f);
    // With the day's count back at 0 a party of two fits: the answer is 1 and the count is 2.
    pool.usage->daily_users[0] = 0;
    EXPECT_EQ(kind7.pool_outing(customer(park.number, 1), yard.number), 1);
    EXPECT_EQ(pool.usage->daily_users[0], 2);
    pool.tile_count = 0;
    EXPECT_EQ(kind7.pool_outing(customer(park.number), yard.number), 0) << "no tiles";
}

TEST_F(FirmKindsTest, AHotelGuestsPoolOutingSwimsInTheOutdoorFirmsPool)
{
    Firm& park = of_type("KIND7", true);
    auto& hotel = dynamic_cast<DuzavFirm&>(of_type("HOTEL2"));
    Floor& yard = *floor_list.get(park.outdoor_floor_number(1));
    yard.pool = pool_sys.add_pool(yard.number, 0, 0);
    Pool& pool = *pool_sys.get(yard.pool);
    pool.tile_count = 40;
    pool.price = 6;
    pool.usage = std::make_unique<UsageRecord>();
    Customer& c = *town_customer(1, customer(hotel.number));
    const float income = park.this_month[0];
    misc.set_seed(5);
    EXPECT_EQ(hotel.outing_kind7(c, yard.number), 1);
    EXPECT_EQ(pool.usage->daily_users[0], 1);
    EXPECT_EQ(park.this_month[0] - income, 6.0f);
    // Neither the hotel's floor nor an unknown one may add a swimmer, which the unchanged count of
    // 1 confirms at the end.
    EXPECT_EQ(hotel.outing_kind7(c, hotel.get_floor(1)->number), 0)
        << "a hotel's own floor is no outdoor firm's";
    EXPECT_EQ(hotel.outing_kind7(c, 999), 0);
    EXPECT_EQ(pool.usage->daily_users[0], 1);
}

TEST_F(FirmKindsTest, TheOutdoorVisitCountsThePartyAndClearsItsStay)
{
    Firm& park = of_type("KIND7", true);
    auto& kind7 = dynamic_cast<FirmKind7&>(park);
    // Purpose 12 is accepted on an ordinary day but refused on the last one, as is 3, while 13 and
    // 1 are accepted even then. An accepted visit counts 2, the customer and one companion.
    struct Case
    {
        int8_t purpose;
        bool last_day;
        int32_t answer, counted;
    } cases[] = {
        {12, false, 1, 2}, {12, true, 0, 0}, {3, true, 0, 0}, {13, true, 1, 2}, {1, true, 1, 2}};
    for (const Case& k : cases) {
        // The purpose is an int8_t, which a stream would print as a character, hence the cast.
        SCOPED_TRACE(testing::Message() << int(k.purpose) << k.last_day);
        // The last day needs both the flag and a matching day: the day is set in every case, and
        // only the flag tells them apart.
        game_sys.fast_forward = k.last_day ? 1 : 0;
        game_sys.fast_forward_day = game_clock.day;
        const int32_t n = customer(park.number, 1);
        Customer& c = *town_customer(1, n);
        c.visit_purpose = k.purpose;
        c.booked_layout = 5;
        const int32_t before = park.guests_today();
        EXPECT_EQ(kind7.customer_visit_step(n), k.answer);
        EXPECT_EQ(park.guests_today() - before, k.counted);
        // A refused visit must leave the stay at 5; only an accepted one clears it.
        EXPECT_EQ(c.booked_layout, k.answer ? 0 : 5);
    }
    // game_sys is global, so a last day left set would change the visits of later tests.
    game_sys.fast_forward = 0;
    game_sys.fast_forward_day = 0;
}

} // namespace
