// Packages: the checks that keep an entry usable, the regular value of the
// usable entries for a customer, the choice and purchase of the best one,
// the units used during a stay and the share of a price that is left.
#include "FirmFixture.h"

#include "firms/Customer.h"
#include "firms/FirmTables.h"
#include "firms/Package.h"
#include "grounds/Town.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// Each test starts with an open hotel that has guest rooms and a dining room, a town of customers,
// an item table filled by hand and a fixed random seed. The tests set entries and prices directly
// on the packages, then ask the package or a customer for the outcome.
class PackageTest : public FirmFixture
{
protected:
    Firm* hotel = nullptr;
    Layout* guest_rooms = nullptr;
    Layout* dining = nullptr;

    void SetUp() override
    {
        FirmFixture::SetUp();
        hotel = &make(FirmText{});
        hotel->state = Firm::state_open;
        customers();
        guest_rooms = &layout(*hotel, 1, 2);
        guest_rooms->price = 120;
        dining = &layout(*hotel, 2, 1);
        dining->price = 4; // meals at 60
        // Package items 1..23: nights 1..14 in guest rooms, meals 1..9 for
        // at most 9 persons in dining rooms, the rest without room kind.
        pack_item_res.loaded = 1;
        // Rows are appended in order, so row i is item i. All share the ranges 1..14 for the first
        // value and 1..100 for the second, which the failing cases overstep with 15, 101 and 0.
        // Item 5 has a room kind but needs no layout, so its entries may carry layout 0.
        for (int32_t i = 1; i <= 23; ++i) {
            auto& r = *reinterpret_cast<PackItemRecord*>(pack_item_res.append(nullptr, 0, 0));
            r.min1 = 1;
            r.max1 = 14;
            r.min2 = 1;
            r.max2 = 100;
            r.room_kind = i == 1 ? 1 : i <= 5 ? 2 : 0;
            r.needs_layout = i <= 4 ? 1 : 0;
        }
        // Scores of packages contain a random weight, so a fixed seed makes each run draw the same
        // numbers.
        misc.set_seed(13);
    }
    void TearDown() override
    {
        // The item table outlives the fixture. Left filled, the next SetUp would append its rows
        // behind these and item numbers would no longer match their rows.
        pack_item_res.unload();
        FirmFixture::TearDown();
    }
    // A new package takes part in the choice without set_active being called. Tests hold the
    // returned reference while they make further packages, so making one must not move those made
    // before.
    Package& package(const char* name = "Spring")
    {
        Package& p = *hotel->get_package(hotel->new_package());
        p.set_name(name);
        return p;
    }
    // Gives a customer without a package, booked into the guest rooms. Tests that use up units
    // take a new guest for each case, because the units left belong to the customer and not to the
    // package.
    Customer& guest(int32_t nights = 3)
    {
        Customer& c = *town_customer(1, customer(hotel->number));
        c.booked_layout = guest_rooms->number;
        c.nights = static_cast<int16_t>(nights);
        return c;
    }
};

// An entry is item, first value, second value and layout, and entries are numbered from 1. Code 0
// means it passes; each other code names one reason. Nights pass with a second value of 0 although
// the row's least is 1, so that range does not bind them.
TEST_F(PackageTest, EntriesFailTheirChecksWithTheirReasons)
{
    Firm& other = make(FirmText{});
    Layout& elsewhere = layout(other, 1, 1);
    // This layout is of the right kind and belongs to the hotel but has no rooms, so code 3 is the
    // only reason left for it to fail.
    Layout& empty = layout(*hotel, 1, 0);
    Package& p = package();
    struct Case
    {
        const char* what;
        PackageEntry e;
        int32_t code;
    };
    const int16_t g = static_cast<int16_t>(guest_rooms->number);
    const int16_t d = static_cast<int16_t>(dining->number);
    const Case cases[] = {
        {"nights", {1, 3, 0, g}, 0},
        {"no such layout", {1, 3, 0, 999}, 1},
        {"another firm's layout", {1, 3, 0, static_cast<int16_t>(elsewhere.number)}, 2},
        {"a layout of another kind", {1, 3, 0, d}, 24},
        {"a layout without rooms", {1, 3, 0, static_cast<int16_t>(empty.number)}, 3},
        {"too few nights", {1, 0, 0, g}, 5},
        {"too many nights", {1, 15, 0, g}, 6},
        {"a discount beyond its bounds", {7, 2, 101, 0}, 18},
        {"services below their bounds", {10, 0, 5, 0}, 19},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        p.entries = {k.e};
        EXPECT_EQ(p.check_entry(1), k.code);
    }
    // Meals need nights that pass, and no more meals than nights.
    p.entries = {{2, 2, 1, d}};
    // Three stages of the same rule: meals with no nights entry give 7, meals beside nights that
    // fail themselves (15 is over 14) give 8, and 3 meals against 2 valid nights give 10.
    EXPECT_EQ(p.check_entry(1), 7);
    p.entries = {{1, 15, 0, g}, {2, 2, 1, d}};
    EXPECT_EQ(p.check_entry(2), 8);
    p.entries = {{1, 2, 0, g}, {2, 3, 1, d}};
    EXPECT_EQ(p.check_entry(2), 10);
    // A room kind the firm has no room of.
    guest_rooms->kind = 5;
    // Both kind 1 layouts of the hotel have to change, or the kind would still be found. The
    // entry's own layout is now of the wrong kind too, yet the answer is 4 and not 24, so the
    // missing kind is reported first.
    empty.kind = 5;
    p.entries = {{1, 3, 0, g}};
    EXPECT_EQ(p.check_entry(1), 4);
    EXPECT_EQ(p.check_entry(2), 1) << "no such entry";
}

// The result is -1 without entries, even for an unnamed package, 0 when nothing fails or the name
// is empty, and otherwise the number of the first failing entry.
TEST_F(PackageTest, TheFirstFailingEntryAndSwitchingOn)
{
    Package& p = package("");
    EXPECT_EQ(p.first_failing_entry(), -1);
    p.entries = {{1, 99, 0, static_cast<int16_t>(guest_rooms->number)}};
    EXPECT_EQ(p.first_failing_entry(), 0) << "an unnamed package is not checked";
    p.set_name("Named");
    EXPECT_EQ(p.first_failing_entry(), 1);
    // Switched off first, since a new package is already on; only then does the 0 below show that
    // switching on was refused.
    p.set_active(false);
    p.set_active(true);
    EXPECT_EQ(p.active, 0) << "a failing entry keeps it off";
    p.entries[0].value1 = 3;
    p.set_active(true);
    EXPECT_EQ(p.active, 1);
}

// Zeros passed to add_entry are filled in: values rise to the row's least, here 1, and the layout
// becomes one of the firm's with the item's room kind. The result is the new entry's number.
TEST_F(PackageTest, AddedEntriesTakeTheItemsLeastValuesAndTheFirmsLayout)
{
    Package& p = package();
    EXPECT_EQ(p.add_entry(1, hotel->number, 0, 0, 0), 1);
    const PackageEntry& e = *p.get_entry(1);
    EXPECT_EQ(e.value1, 1);
    EXPECT_EQ(e.value2, 1);
    EXPECT_EQ(e.layout, guest_rooms->number);
    EXPECT_EQ(p.add_entry(6, hotel->number, 0, 4, 0), 2);
    EXPECT_EQ(p.get_entry(2)->layout, 0) << "the item names no layout";
    EXPECT_EQ(p.find_entry(6), 2);
    EXPECT_EQ(p.find_entry(9), 0);
    EXPECT_EQ(p.get_entry(3), nullptr);
    p.remove_entry(1);
    // Removing an entry moves the later ones down, so item 6 goes from entry 2 to entry 1 and
    // entry numbers kept from before no longer hold.
    EXPECT_EQ(p.find_entry(6), 1);
}

TEST_F(PackageTest, NightsAreValuedForTheNightsTheCustomerStays)
{
    Package& p = package();
    p.entries = {{1, 7, 0, static_cast<int16_t>(guest_rooms->number)}};
    Customer& c = guest(3);
    // The package offers 7 nights but the guest stays 3, so it is worth 360 to this guest. Without
    // a customer and with layout 0 the whole offer counts, 840.
    EXPECT_EQ(p.evaluate(&c, guest_rooms->number), 3 * 120);
    EXPECT_EQ(p.evaluate(nullptr, 0), 7 * 120);
    EXPECT_EQ(p.evaluate(&c, dining->number), 0) << "another layout is not its stay";
    c.visiting = 1;
    EXPECT_EQ(p.evaluate(&c, guest_rooms->number), 0);
    // Meals count persons times units at the meal price.
    p.entries.push_back({2, 2, 3, static_cast<int16_t>(dining->number)});
    // The 7 nights give 840 and 2 meals for 3 persons at 60 give 360, together 1200.
    EXPECT_EQ(p.evaluate(nullptr, 0), 7 * 120 + 2 * 3 * 60);
}

TEST_F(PackageTest, TheBestPackageGainsMostAndNeedsAGain)
{
    Customer& c = guest(3);
    Package& even = package("Even");
    even.entries = {{1, 3, 0, static_cast<int16_t>(guest_rooms->number)}};
    even.price = 360; // its value
    int32_t out = -1;
    EXPECT_EQ(c.best_package(hotel->number, guest_rooms->number, out), 0);
    // Starting out at -1 shows that the call itself writes 0 when no package brings a gain.
    EXPECT_EQ(out, 0);
    Package& cheap = package("Cheap");
    cheap.entries = even.entries;
    cheap.price = 180;
    const int32_t score = c.best_package(hotel->number, guest_rooms->number, out);
    EXPECT_EQ(out, cheap.number);
    // The gain of 180 on 360, weighed by 0.8..1.2.
    EXPECT_GE(score, 40);
    EXPECT_LE(score, 60);
    // Bought: paid to the firm and its group, and nothing scores any more.
    c.booked_layout = guest_rooms->number;
    const float cash = player().cash;
    c.buy_package(hotel->number);
    ASSERT_NE(c.package, nullptr);
    EXPECT_EQ(c.package->package, cheap.number);
    EXPECT_EQ(c.package->count(), 1);
    // The units are those of the single nights entry: one for each of its 3 nights.
    EXPECT_EQ(c.package->units[0], 3);
    EXPECT_FLOAT_EQ(player().cash, cash + 180.0f);
    EXPECT_FLOAT_EQ(hotel->this_month[0], 180.0f);
    EXPECT_EQ(c.best_package(hotel->number, guest_rooms->number, out), 0);
    // Held, its price stays; the stay cleared frees it.
    cheap.set_price(500);
    // A price change is ignored while a customer holds the package, so what was bought keeps its
    // terms.
    EXPECT_EQ(cheap.price, 180);
    c.reset_stay();
    EXPECT_EQ(c.package, nullptr);
}

TEST_F(PackageTest, PricesStayWholeAndNeverNegative)
{
    Package& p = package();
    p.set_price(40000);
    // The price must be held in more than 16 signed bits, as 40000 is over 32767.
    EXPECT_EQ(p.price, 40000);
    p.set_price(-5);
    EXPECT_EQ(p.price, 0);
}

TEST_F(PackageTest, UnitsAreGrantedUpToWhatIsLeft)
{
    Customer& c = guest();
    EXPECT_EQ(c.use_package_units(1, 1), 0) << "no package";
    c.package = std::make_unique<CustomerPackage>();
    c.package->units = {2, 0};
    // Asking for 5 with 2 left grants 2 and leaves 0, never less. Entry numbers start at 1, so 0
    // and 3 lie outside the two units and must give 0 without touching the array.
    EXPECT_EQ(c.use_package_units(1, 5), 2);
    EXPECT_EQ(c.package->units[0], 0);
    EXPECT_EQ(c.use_package_units(1, 1), 0);
    EXPECT_EQ(c.use_package_units(2, 1), 0);
    EXPECT_EQ(c.use_package_units(3, 1), 0);
    EXPECT_EQ(c.use_package_units(0, 1), 0);
}

TEST_F(PackageTest, TheMealOfTheHourIsFreeWithAUnitLeft)
{
    Package& p = package();
    const auto d = static_cast<int16_t>(dining->number);
    p.entries = {{1, 9, 0, static_cast<int16_t>(guest_rooms->number)},
                 {2, 1, 1, d},
                 {3, 1, 1, d},
                 {4, 1, 1, d},
                 {5, 1, 50, 0}};
    struct Case
    {
        float minute;
        int32_t entry; // the meal item's entry that is used
    };
    // The limits are inclusive: 660 still takes item 2 and 661 item 3, 1080 still item 3 and 1081
    // item 4. Early in the day, at 300, item 4 applies again.
    const Case cases[] = {{660.0f, 2}, {661.0f, 3}, {1080.0f, 3}, {1081.0f, 4}, {300.0f, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.minute);
        Customer& c = guest();
        c.take_package(hotel->number, p.number);
        game_clock.minute = k.minute;
        EXPECT_FLOAT_EQ(c.price_factor(2, 0), 0.0f);
        EXPECT_EQ(c.package->units[static_cast<size_t>(k.entry - 1)], 0);
        // That meal used, the discount of item 5 applies once.
        EXPECT_FLOAT_EQ(c.price_factor(2, 0), 0.5f);
        EXPECT_FLOAT_EQ(c.price_factor(2, 0), 1.0f);
    }
    Customer& c = guest();
    c.take_package(hotel->number, p.number);
    // For kind 1 the result is no factor but the nights to take off, as a negative number. There 0
    // means nothing comes off, while for the other kinds 0 means free and 1 the full price.
    EXPECT_FLOAT_EQ(c.price_factor(1, 0), -9.0f) << "nights come off the bill";
    EXPECT_FLOAT_EQ(c.price_factor(99, 0), 1.0f);
    Customer& none = guest();
    EXPECT_FLOAT_EQ(none.price_factor(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(none.price_factor(2, 0), 1.0f);
}

TEST_F(PackageTest, ServiceUnitsCoverTheirShareOfAnAmount)
{
    // The service kinds 22, 23 and 26 take the units of items 12, 10 and 11.
    const struct
    {
        int32_t kind;
        int16_t item;
    } kinds[] = {{22, 12}, {23, 10}, {26, 11}};
    for (const auto& s : kinds) {
        SCOPED_TRACE(s.kind);
        Package& p = package();
        p.entries = {{1, 9, 0, static_cast<int16_t>(guest_rooms->number)}, {s.item, 2, 10, 0}};
        Customer& c = guest();
        c.take_package(hotel->number, p.number);
        struct Case
        {
            int32_t amount;
            float factor;
        };
        // 10 a unit: 25 needs 3 units, 2 are there: 1 - 20 / 25; then none.
        const Case cases[] = {{0, 1.0f}, {25, 0.2f}, {25, 1.0f}};
        for (const Case& k : cases)
            EXPECT_FLOAT_EQ(c.price_factor(s.kind, k.amount), k.factor) << k.amount;
        Customer& d = guest();
        d.take_package(hotel->number, p.number);
        // One unit of 10 covers the amount of 5, and 1 - 10 / 5 would be -1, so the factor is held
        // at 0. The second unit stays for later.
        EXPECT_FLOAT_EQ(d.price_factor(s.kind, 5), 0.0f) << "granted beyond the amount stays at 0";
        EXPECT_EQ(d.package->units[1], 1);
        // Another kind's service takes nothing from the entry.
        EXPECT_FLOAT_EQ(d.price_factor(s.kind == 22 ? 23 : 22, 25), 1.0f);
        EXPECT_EQ(d.package->units[1], 1);
    }
}

TEST_F(PackageTest, OfEqualScoresTheHigherNumberIsBought)
{
    // Two packages worth one more than their price: each score is the gain
    // of 1 weighed by 0.8..1.2, so both are 0 or 1 by their draws, which
    // come from the highest number down.
    Package& low = package("Low");
    Package& high = package("High");
    for (Package* p : {&low, &high}) {
        p->entries = {{1, 3, 0, static_cast<int16_t>(guest_rooms->number)}};
        p->price = 3 * 120 - 1;
    }
    Customer& c = guest(3);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        misc.set_seed(seed);
        // The draws run from 0 to 40 and are added to 80 hundredths, so 20 is where the weight
        // reaches 1.0 and the score becomes 1. They are taken here in the order best_package takes
        // them, high first.
        const bool high_one = misc.random(41) >= 20;
        const bool low_one = misc.random(41) >= 20;
        // Put back so that best_package meets the same two draws; any further draw inside it would
        // break the prediction.
        misc.set_seed(seed);
        int32_t out = 0;
        c.best_package(hotel->number, guest_rooms->number, out);
        // Low wins only with 1 against 0. On 1 to 1 and 0 to 0 high is kept, so a package with a
        // gain is chosen even when its score comes out as 0.
        EXPECT_EQ(out, low_one && !high_one ? low.number : high.number);
    }
}

TEST_F(PackageTest, AGrantedWishPricesItsKindAndAnOutdatedCopyCountsAsNone)
{
    // A granted wish for dining at 40 % of the price.
    std::vector<PlainRecord<177>> wishes(2);
    for (int32_t w = 0; w < 2; ++w) {
        auto* b = reinterpret_cast<uint8_t*>(&wishes[static_cast<size_t>(w)]);
        std::memset(b, 0, 177);
        const int32_t kind = w == 0 ? 2 : 1, mode = 3, value = 40;
        // The fields start at odd offsets, where an int32_t cannot be written through a pointer
        // with certainty, hence the byte copies.
        std::memcpy(b + 165, &kind, 4);
        std::memcpy(b + 169, &mode, 4);
        std::memcpy(b + 173, &value, 4);
    }
    // The table only borrows the vector's memory, so it has to be cleared before the vector goes
    // at the end of the test.
    s_opinion_res.records = reinterpret_cast<uint8_t*>(wishes.data());
    s_opinion_res.count = 2;
    add_test_unit_row("GUEST_M", 1);
    Package& p = package();
    p.entries = {{1, 2, 0, static_cast<int16_t>(guest_rooms->number)}};
    Customer& c = guest();
    c.take_package(hotel->number, p.number);
    // The row just added is the last, so the table's count is its number.
    auto& g = *dynamic_cast<UnitGuest*>(unit_array.get(hotel->create_unit(unit_res.count)));
    g.customer = c.number;
    c.unit = g.unit_number;
    g.block.wish = 1;
    g.block.wish_state = 1;
    // The package has no meal entry, so 0.4 can come only from the wish, whose number 1 means the
    // first record. State 1 is granted and 2 is used, which is why the same question then gives 1.
    EXPECT_FLOAT_EQ(c.price_factor(2, 10), 0.4f);
    EXPECT_EQ(+g.block.wish_state, 2) << "the wish is used";
    EXPECT_FLOAT_EQ(c.price_factor(2, 10), 1.0f);
    // A wish for guest rooms leaves the package's nights on the bill alone.
    g.block.wish = 2;
    g.block.wish_state = 1;
    EXPECT_FLOAT_EQ(c.price_factor(1, 0), -2.0f);
    EXPECT_EQ(+g.block.wish_state, 1);
    // An entry added after the purchase: the copy no longer fits it.
    p.entries.push_back({6, 1, 0, 0});
    // The customer's copy has units for one entry and the package now has two, so the copy is
    // dropped from all pricing and no nights come off.
    EXPECT_EQ(c.package_record(), nullptr);
    EXPECT_FLOAT_EQ(c.price_factor(1, 0), 0.0f);
    s_opinion_res.records = nullptr;
    s_opinion_res.count = 0;
}

// While a PackageLooks lives, repeated choices for its customer reuse what was found out about
// each package. Scores and random draws must not differ from those without it, so both runs start
// at seed 5 and ask in the same order.
TEST_F(PackageTest, ARoomChoiceLooksAtEachPackageOnceAndScoresAsAlways)
{
    Package& p = package("Cheap");
    p.entries = {{1, 3, 0, static_cast<int16_t>(guest_rooms->number)}};
    p.price = 180;
    Customer& c = guest(3);
    int32_t out = 0;
    misc.set_seed(5);
    const int32_t plain = c.best_package(hotel->number, guest_rooms->number, out);
    const int32_t plain_other = c.best_package(hotel->number, dining->number, out);
    const uint32_t after = misc.get_seed();
    misc.set_seed(5);
    {
        const Customer::PackageLooks looks(c);
        const Customer::PackageLooks inner(c); // the outer table stays
        EXPECT_EQ(c.best_package(hotel->number, guest_rooms->number, out), plain);
        EXPECT_EQ(out, p.number);
        EXPECT_EQ(c.best_package(hotel->number, dining->number, out), plain_other);
        EXPECT_EQ(plain_other, 0) << "the nights are not of that layout";
    }
    // Equal seeds show that the reuse skips no draw; skipping one would shift every later random
    // result.
    EXPECT_EQ(misc.get_seed(), after) << "the same draws";
    // Outside a choice a change is seen at once.
    p.active = 0;
    EXPECT_EQ(c.best_package(hotel->number, guest_rooms->number, out), 0);
}

TEST_F(PackageTest, ACopyTakesEverythingAndItsHoldersAreCountedByCustomerOrGuest)
{
    Package& p = package("Spring");
    p.price = 250;
    p.awareness = 7;
    p.entries = {{3, 1, 1, 0}, {1, 2, 0, 0}, {2, 1, 1, 0}, {1, 4, 0, 0}};
    Package copy;
    copy.entries = {{9, 9, 9, 9}};
    // The copy takes the number as well, and its old entry is replaced rather than kept in front.
    copy.assign(p);
    EXPECT_STREQ(copy.name, "Spring");
    EXPECT_EQ(copy.number, p.number);
    EXPECT_EQ(copy.price, 250);
    EXPECT_EQ(copy.awareness, 7);
    ASSERT_EQ(copy.entry_count(), 4);
    copy.assign(copy);
    EXPECT_EQ(copy.entry_count(), 4) << "assigned to itself it stays";
    // Sorting goes by item alone. The two entries of item 1, with values 2 and 4, must come out in
    // that order, which an unstable sort would not promise.
    copy.sort_entries();
    const int16_t items[4] = {1, 1, 2, 3};
    const int16_t values[4] = {2, 4, 1, 1}; // equal items keep their order
    for (int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(copy.entries[static_cast<size_t>(n)].item, items[n]);
        EXPECT_EQ(copy.entries[static_cast<size_t>(n)].value1, values[n]);
    }
    // One customer of the town holds it, and its guest is at the hotel.
    add_test_unit_row("GUEST_M", 1);
    Customer& c = guest();
    c.package = std::make_unique<CustomerPackage>();
    c.package->package = p.number;
    EXPECT_EQ(p.customer_count(), 1);
    EXPECT_EQ(p.not_in_use(), 0);
    // With a firm given, guests' units at that firm are counted by way of their customer, so a
    // holder without a unit adds nothing. Without a firm the town's customers are counted.
    EXPECT_EQ(p.customer_count(hotel->number), 0) << "no guest unit yet";
    auto& g = *unit_array.get(hotel->create_unit(unit_res.count));
    // This link from unit to customer is enough for the count; the customer's own unit field is
    // left unset.
    g.customer = c.number;
    EXPECT_EQ(p.customer_count(hotel->number), 1);
    c.package->package = static_cast<int16_t>(p.number + 1);
    EXPECT_EQ(p.customer_count(hotel->number), 0);
    EXPECT_EQ(p.customer_count(), 0);
}

} // namespace
