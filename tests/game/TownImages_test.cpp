// The saved images of towns, their customer lists, customers and lands:
// each is written, read into a fresh object and written again byte for
// byte; an image with a count out of range is refused by name and leaves
// the object it was read into as it was.
#include "FirmFixture.h"

#include "firms/Customer.h"
#include "firms/CustomerList.h"
#include "firms/Package.h"
#include "firms/SavedImage.h"
#include "grounds/Land.h"
#include "grounds/Town.h"
#include "support/TempDir.h"

#include "ilib/File.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

using firm_test::FirmFixture;

// Saves objects to files in a temporary directory, loads them back and compares the bytes, then
// spoils chosen bytes and expects the load to fail. written and read are the two halves, and
// round_trip joins them, handing back the image from which a test makes its bad copies. The
// offsets in the tests are sums of block sizes, so a change to a saved layout means changing them
// too. After a refused load the tests look at the target object again, since a load must not leave
// it half filled.
class TownImagesTest : public FirmFixture
{
protected:
    TempDir dir;

    // Towns live in a global array, so they are cleared here, before the base fixture takes down
    // what it set up.
    void TearDown() override
    {
        town_array.clear();
        FirmFixture::TearDown();
    }
    std::string path(const char* name) const { return dir.path() + "/" + name; }
    // The inner block ends the File's life before the bytes are read back, so the stream sees a
    // finished file.
    template <class T> std::vector<uint8_t> written(const T& object, const char* name)
    {
        {
            File f;
            EXPECT_TRUE(f.create(path(name).c_str(), 0, 1));
            EXPECT_EQ(object.save(f), 1);
        }
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Hands back load's own result instead of expecting success, so the same helper serves good
    // and refused images. The output stream is closed by its block before the file is opened
    // again; otherwise bytes could still sit in its buffer.
    template <class T> int read(T& object, const std::vector<uint8_t>& bytes)
    {
        {
            std::ofstream out(path("in.sav"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        File f;
        EXPECT_TRUE(f.open(path("in.sav").c_str(), 0, 1));
        return object.load(f);
    }
    // Equal bytes show that what was saved survives the load, but a field that neither save nor
    // load handles would pass unnoticed. The tests therefore also check chosen fields of the fresh
    // object.
    template <class T> std::vector<uint8_t> round_trip(const T& object, T& fresh)
    {
        const std::vector<uint8_t> first = written(object, "a.sav");
        EXPECT_EQ(read(fresh, first), 1);
        EXPECT_EQ(written(fresh, "b.sav"), first);
        return first;
    }
    // Sets values away from the defaults, some past the first array element. The pass, party and
    // package are left alone, so a new customer filled here saves as its record without further
    // blocks.
    static void fill_customer(Customer& c, int32_t n)
    {
        c.number = n;
        std::snprintf(c.name, sizeof c.name, "Guest %d", n);
        c.sex = 'F';
        c.age = 33;
        c.bmi = 21.5f;
        c.stay_wishes[3] = 1;
        c.hobby_count = 2;
        c.hobbies[1] = 7;
        c.reasons[0] = 2;
        c.reason_count = 1;
        c.clothes_part0[2] = 5;
    }
    // Customers 1..n, then the numbers freed in that order.
    static void fill_list(CustomerList& l, int32_t n, std::initializer_list<int32_t> freed)
    {
        // One customer is refilled for each add, and a new list numbers its slots from 1, so k is
        // both the number in the record and the slot it gets.
        Customer c;
        for (int32_t k = 1; k <= n; ++k) {
            fill_customer(c, k);
            l.add(c);
        }
        for (int32_t k : freed)
            l.remove(k);
    }
};

TEST_F(TownImagesTest, ALandComesBackWholeAndABadOneIsRefused)
{
    Land l;
    l.land_row = 3;
    l.index = 2;
    l.place = 9;
    l.firm = 4;
    l.width = 2;
    l.height = 2;
    l.cell_count = 4;
    l.plot_count = 2;
    l.cells = std::make_unique<LandCell[]>(4);
    l.plots = std::make_unique<LandPlot[]>(2);
    // The plot number sits in the upper four bits of the first value: k = 0 gives 17, plot 1, and
    // k = 1 gives 33, plot 2. Cell (1, 1) of the two by two land is index 3, so it belongs to plot
    // 2.
    for (int k = 0; k < 4; ++k)
        l.cells[k] = LandCell{static_cast<uint8_t>(1 + 16 * (1 + k % 2)), 1, 0, 2};
    // Plots are numbered from 1, so this element is the one get_plot(2) returns.
    l.plots[1] = LandPlot{1, 7};
    l.add_group(7);
    l.add_firm(4);
    Land fresh;
    const std::vector<uint8_t> bytes = round_trip(l, fresh);
    EXPECT_EQ(fresh.get_cell(1, 1)->plot(), 2);
    EXPECT_TRUE(fresh.has_group(7));
    EXPECT_TRUE(fresh.has_firm(4));
    EXPECT_EQ(fresh.get_plot(2)->group, 7);

    // Every block of the save file leads with its 16-bit length. Cells
    // that are not the rectangle: refused, the land untouched.
    std::vector<uint8_t> odd = bytes;
    // The 2 skips the block's length. One changed byte at offset 24 is enough to make the width,
    // height and cell count disagree.
    odd[2 + 24] = 3;
    // The last refusal is kept outside the object, so it is cleared first; a text from an earlier
    // load could otherwise satisfy the check.
    saved_image::clear_refusal();
    EXPECT_EQ(read(fresh, odd), 0);
    EXPECT_NE(std::string(saved_image::last_refusal()).find("land"), std::string::npos);
    EXPECT_EQ(fresh.width, 2);
    EXPECT_EQ(fresh.cell_count, 4);
    // A cell of a plot the land lacks is read as no plot.
    std::vector<uint8_t> high = bytes;
    // Past the 36-byte land block and the next length lies the first cell. 1 + 16 * 9 = 145 names
    // plot 9 of a land with two plots; the load still succeeds, and the neighbouring cell keeps
    // its plot.
    high[2 + 36 + 2] = 1 + 16 * 9;
    ASSERT_EQ(read(fresh, high), 1);
    EXPECT_EQ(fresh.get_cell_by_index(0)->plot_bits, 0);
    EXPECT_EQ(fresh.get_cell_by_index(1)->plot(), 2);
}

TEST_F(TownImagesTest, ACustomerComesBackWithItsPassAndParty)
{
    Customer c;
    fill_customer(c, 5);
    c.pass = std::make_unique<TimedRecord>();
    c.pass->owner = 3;
    c.pass->price = 40;
    c.party = std::make_unique<CustomerParty>(CustomerParty{});
    // The entry goes in at the old count, which then becomes 1. member_number gives the second
    // value of the pair, here 8.
    c.party->members[c.party->count++] = {6, 8};
    Customer fresh;
    const std::vector<uint8_t> bytes = round_trip(c, fresh);
    EXPECT_EQ(bytes.size(), 2 + 286u + 2 + 25u + 2 + 19u);
    EXPECT_STREQ(fresh.name, "Guest 5");
    EXPECT_EQ(fresh.member_number(0), 8);
    ASSERT_NE(fresh.pass, nullptr);
    EXPECT_EQ(fresh.pass->price, 40);
    EXPECT_EQ(fresh.clothes_part0[2], 5);

    // A party of four: refused, the customer untouched.
    std::vector<uint8_t> big = bytes;
    // The party's count is the first byte of its block, at 288 + 27 + 2 = 317.
    big[2 + 286 + 2 + 25 + 2] = 4;
    EXPECT_EQ(read(fresh, big), 0);
    EXPECT_EQ(fresh.party_size(), 1);
    Customer plain;
    fill_customer(plain, 2);
    // Absent parts leave no marker or empty block behind: the record and its length are the whole
    // image.
    EXPECT_EQ(written(plain, "p.sav").size(), 2 + 286u);
}

TEST_F(TownImagesTest, ACustomersPartsFollowAsPassPartyThenPackage)
{
    Customer c;
    fill_customer(c, 6);
    c.pass = std::make_unique<TimedRecord>();
    c.pass->price = 25;
    c.party = std::make_unique<CustomerParty>(CustomerParty{});
    c.party->members[c.party->count++] = {6, 9};
    c.package = std::make_unique<CustomerPackage>();
    c.package->package = 2;
    c.package->units = {4};
    Customer fresh;
    const std::vector<uint8_t> bytes = round_trip(c, fresh);
    // Blocks of 286, 25, 19, 8 and 2 bytes, each behind its 16-bit length.
    ASSERT_EQ(bytes.size(), 2 + 286u + 2 + 25u + 2 + 19u + 2 + 8u + 2 + 2u);
    // The parts start at 288, 315 and 336. A round trip alone would also pass if save and load
    // agreed on another order, so the positions are checked one by one. The lengths are below 256,
    // so their low byte, which comes first, is enough.
    const size_t pass_at = 2 + 286, party_at = pass_at + 2 + 25, package_at = party_at + 2 + 19;
    EXPECT_EQ(bytes[pass_at], 25);
    EXPECT_EQ(bytes[party_at], 19);
    EXPECT_EQ(bytes[party_at + 2], 1) << "the party's count";
    EXPECT_EQ(bytes[package_at], 8);
    EXPECT_EQ(bytes[package_at + 2], 2) << "the package's number";
    EXPECT_EQ(fresh.member_number(0), 9);
    ASSERT_NE(fresh.package, nullptr);
    EXPECT_EQ(fresh.package->units, std::vector<int16_t>{4});
    EXPECT_EQ(fresh.pass->price, 25);
}

// Slots 1 and 3 used, 2 freed: the field's block, a plain N, short markers,
// the records, then the free list with the freed number.
TEST_F(TownImagesTest, ACustomerListComesBackWithItsGapAndFreeList)
{
    CustomerList list;
    fill_list(list, 3, {2});
    list.last_minute = 615;
    CustomerList fresh;
    const std::vector<uint8_t> bytes = round_trip(list, fresh);
    const size_t record = 2 + 286;
    // In order: the field block (6 bytes), N (4), marker and record of slot 1, the bare marker of
    // slot 2, marker and record of slot 3, then the free count (4), a length (2) and one entry of
    // 8 bytes. That makes 606 bytes.
    ASSERT_EQ(bytes.size(), 2 + 4u + 4 + 2 + record + 2 + 2 + record + 4 + 2 + 8);
    // The offsets need not be aligned for an int32_t, so the value is copied out rather than read
    // through a cast pointer.
    auto int_at = [&](size_t at) {
        int32_t v = 0;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    };
    auto short_at = [&](size_t at) {
        int16_t v = 0;
        std::memcpy(&v, &bytes[at], 2);
        return v;
    };
    EXPECT_EQ(short_at(0), 4);
    EXPECT_EQ(int_at(2), 615);
    EXPECT_EQ(int_at(6), 3);
    EXPECT_EQ(short_at(10), 1);
    EXPECT_EQ(short_at(12 + record), 0);
    EXPECT_EQ(short_at(14 + record), 1);
    // Three markers and two records follow the first 10 bytes, so the free list starts at 10 + 6 +
    // 576 = 592.
    const size_t free_at = 16 + 2 * record;
    EXPECT_EQ(int_at(free_at), 1);
    EXPECT_EQ(short_at(free_at + 4), 8);
    EXPECT_EQ(int_at(free_at + 6), 2) << "the freed number";

    // The count is of slots, gaps included: a freed number still counts, and get returns null for
    // it.
    EXPECT_EQ(fresh.count(), 3);
    EXPECT_EQ(fresh.get(2), nullptr);
    ASSERT_NE(fresh.get(3), nullptr);
    EXPECT_STREQ(fresh.get(3)->name, "Guest 3");
    EXPECT_EQ(fresh.get(3)->number, 3);
    EXPECT_EQ(fresh.last_minute, 615);
    // The freed number is given out again, as it would have been unsaved.
    EXPECT_EQ(fresh.add(), 2);
    EXPECT_EQ(fresh.count(), 3);

    // An empty list: its field, N = 0 and an empty free list.
    CustomerList empty, back;
    // With no free numbers the free list is just its count of 0, without a length or entries, so
    // the image is 6 + 4 + 4 = 14 bytes.
    EXPECT_EQ(round_trip(empty, back).size(), 2 + 4u + 4 + 4);
}

// Each hostile image is refused by name and the list keeps what it had.
TEST_F(TownImagesTest, ARefusedCustomerListIsLeftAsItWas)
{
    CustomerList list;
    fill_list(list, 3, {2});
    Customer c;
    const std::vector<uint8_t> good = written(list, "good.sav");
    const size_t record = 2 + 286, free_at = 16 + 2 * record;
    auto put_int = [](std::vector<uint8_t>& b, size_t at, int32_t v) {
        std::memcpy(&b[at], &v, 4);
    };
    auto put_short = [](std::vector<uint8_t>& b, size_t at, int16_t v) {
        std::memcpy(&b[at], &v, 2);
    };
    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* refusal;
    };
    // The offsets follow the layout of the test before: 6 is the slot count, 300 the marker of
    // slot 2, 592 the free count and 598 the freed number. A free number must name an empty slot
    // from 1 to 3, so 0, 4 and the used slot 3 are refused. The cut at 112 falls inside the first
    // record, which starts at 12.
    const std::vector<Case> cases = {
        {"more slots than the bytes hold", [&](auto& b) { put_int(b, 6, 1000); }, "count"},
        {"a negative slot count", [&](auto& b) { put_int(b, 6, -1); }, "count"},
        {"a marker of 2", [&](auto& b) { put_short(b, 12 + record, 2); }, "slot"},
        {"a free list naming a used slot", [&](auto& b) { put_int(b, free_at + 6, 3); },
         "free list"},
        {"a free list naming slot 0", [&](auto& b) { put_int(b, free_at + 6, 0); }, "free list"},
        {"a free list past the slots", [&](auto& b) { put_int(b, free_at + 6, 4); }, "free list"},
        {"a free count past the bytes", [&](auto& b) { put_int(b, free_at, 2); }, "free list"},
        {"a negative free count", [&](auto& b) { put_int(b, free_at, -1); }, "free list"},
        {"cut inside the free list", [&](auto& b) { b.resize(b.size() - 3); }, "customer list"},
        {"cut before the free list", [&](auto& b) { b.resize(free_at); }, "free list"},
        {"cut inside a record", [&](auto& b) { b.resize(12 + 100); }, "customer"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new copy for each case, so that one fault is tested at a time.
        std::vector<uint8_t> bad = good;
        k.spoil(bad);
        // The target has a gap, a free number and its own minute, so a load that replaced any of
        // these before finding the fault would show.
        CustomerList held;
        fill_customer(c, 1);
        std::snprintf(c.name, sizeof c.name, "Kept");
        held.add(c);
        held.add(c);
        held.remove(1);
        held.last_minute = 99;
        saved_image::clear_refusal();
        EXPECT_EQ(read(held, bad), 0);
        EXPECT_NE(std::string(saved_image::last_refusal()).find(k.refusal), std::string::npos)
            << saved_image::last_refusal();
        EXPECT_EQ(held.count(), 2);
        EXPECT_EQ(held.get(1), nullptr);
        ASSERT_NE(held.get(2), nullptr);
        EXPECT_STREQ(held.get(2)->name, "Kept");
        EXPECT_EQ(held.last_minute, 99);
        // Comes last because it changes the list: slot 1 is filled again from the free list.
        EXPECT_EQ(held.add(), 1) << "its own free list kept";
    }

    // Two entries of one freed number would give it out twice.
    CustomerList twice;
    fill_list(twice, 3, {1, 2});
    std::vector<uint8_t> doubled = written(twice, "twice.sav");
    // Slots 1 and 2 are bare markers and slot 3 has a record, so the free list starts at 304. The
    // second entry's number lies 6 + 8 bytes further, at 318, and is set to the first one's value.
    const size_t twice_free = 6 + 4 + 2 + 2 + 2 + record;
    ASSERT_EQ(doubled.size(), twice_free + 4 + 2 + 16);
    put_int(doubled, twice_free + 6 + 8, 1);
    CustomerList held;
    saved_image::clear_refusal();
    EXPECT_EQ(read(held, doubled), 0);
    EXPECT_NE(std::string(saved_image::last_refusal()).find("free list"), std::string::npos);
    EXPECT_EQ(held.count(), 0);
}

TEST_F(TownImagesTest, APackageAndACustomersCopyComeBackWhole)
{
    Package p;
    p.number = 3;
    p.firm = 2;
    p.set_name("Spring weekend");
    p.price = 40000;
    p.awareness = 12;
    p.entries = {{1, 3, 0, 7}, {2, 3, 2, 8}};
    Package fresh;
    const std::vector<uint8_t> bytes = round_trip(p, fresh);
    // A 68-byte block, then two entries of 8 bytes in one block of 16, each block behind its
    // length: 88 bytes.
    EXPECT_EQ(bytes.size(), 2 + 68u + 2 + 16u);
    EXPECT_STREQ(fresh.name, "Spring weekend");
    EXPECT_EQ(fresh.price, 40000);
    ASSERT_EQ(fresh.entry_count(), 2);
    EXPECT_EQ(fresh.entries[1].layout, 8);
    // A negative entry count is refused and the package kept.
    std::vector<uint8_t> bad = bytes;
    // The highest byte of the 32-bit count at offset 36. Setting its top bit turns 2 into
    // -2147483646.
    bad[2 + 36 + 3] = 0x80;
    EXPECT_EQ(read(fresh, bad), 0);
    EXPECT_EQ(fresh.entry_count(), 2);

    Customer c;
    fill_customer(c, 4);
    c.package = std::make_unique<CustomerPackage>();
    c.package->package = 3;
    // The 0 in the middle must survive, as the units are kept by position: three of them make a
    // block of 6 bytes.
    c.package->units = {2, 0, 5};
    Customer back;
    const std::vector<uint8_t> with = round_trip(c, back);
    EXPECT_EQ(with.size(), 2 + 286u + 2 + 8u + 2 + 6u);
    ASSERT_NE(back.package, nullptr);
    EXPECT_EQ(back.package->package, 3);
    EXPECT_EQ(back.package->units, c.package->units);
    // Units said to follow but a count of none: refused, the customer as it was.
    std::vector<uint8_t> odd = with;
    // The package block holds the package's number in its first two bytes and the count of units
    // in the next two. Clearing both count bytes leaves the 6-byte block of units unannounced.
    odd[2 + 286 + 2 + 2] = 0;
    odd[2 + 286 + 2 + 3] = 0;
    EXPECT_EQ(read(back, odd), 0);
    EXPECT_EQ(back.package->count(), 3);
}

TEST_F(TownImagesTest, ATownComesBackWithItsHotelsAndCustomers)
{
    // This reference is used again after further add_empty calls, so the array must keep its towns
    // in place as it grows.
    Town& t = *town_array.add_empty();
    t.town_row = 1;
    t.population = 123456.0f;
    t.economy_state = 3;
    t.wish_table_b[4].wish = 77;
    t.volume_history[11] = 5.5f;
    t.start_camera[8] = 1.0f;
    t.append_duzav(4);
    t.append_duzav(9);
    Customer lead;
    fill_customer(lead, 0);
    const int32_t l = t.customers.add(lead);
    const int32_t m = t.customers.add(lead);
    // The party is hung on the list's own customer, not on lead, and its member points at the
    // other customer by number. Loading checks that such a number exists in the same list.
    t.customers.get(l)->party = std::make_unique<CustomerParty>(CustomerParty{});
    t.customers.get(l)->party->members[t.customers.get(l)->party->count++] = {7, m};
    t.customers.last_minute = 420;
    Town& fresh = *town_array.add_empty();
    const std::vector<uint8_t> bytes = round_trip(t, fresh);
    EXPECT_EQ(fresh.hotel_count(), 2);
    // Hotels are counted from 1, so the second value appended is at 2.
    EXPECT_EQ(fresh.hotel_at(2), 9);
    EXPECT_EQ(fresh.customers.count(), 2);
    EXPECT_EQ(fresh.customers.get(l)->member_number(0), m);
    EXPECT_EQ(fresh.customers.last_minute, 420);
    EXPECT_EQ(fresh.wish_table_b[4].wish, 77);
    EXPECT_TRUE(fresh.has_start_camera());

    // A member outside the list: refused, the town untouched. The list ends
    // with the second slot (its short marker and record) and an empty free
    // list (a plain int 0).
    std::vector<uint8_t> stray = bytes;
    // Counted back from the end: the free count, the second slot and the first customer's party
    // block, then forward past the length to the member's number. The assertion below stops the
    // test if the layout has moved.
    const size_t party_at = bytes.size() - 4 - (2 + 2 + 286) - (2 + 19) + 2 + 5;
    ASSERT_EQ(stray[party_at], m);
    stray[party_at] = 9;
    Town& other = *town_array.add_empty();
    other.population = 1.0f;
    saved_image::clear_refusal();
    EXPECT_EQ(read(other, stray), 0);
    EXPECT_NE(std::string(saved_image::last_refusal()).find("party member"), std::string::npos);
    // The fault lies near the end of the image, long after the town's own fields. An unchanged
    // population shows that nothing is taken over until the whole image has been accepted.
    EXPECT_FLOAT_EQ(other.population, 1.0f);
    EXPECT_EQ(other.customers.count(), 0);
    EXPECT_EQ(other.hotel_count(), 0);
}

} // namespace
