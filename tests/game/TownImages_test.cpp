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
#include <iterator>
#include <string>
#include <vector>

namespace {

using firm_test::FirmFixture;

class TownImagesTest : public FirmFixture
{
protected:
    TempDir dir;

    void TearDown() override
    {
        town_array.clear();
        FirmFixture::TearDown();
    }
    std::string path(const char* name) const { return dir.path() + "/" + name; }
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
    template <class T> std::vector<uint8_t> round_trip(const T& object, T& fresh)
    {
        const std::vector<uint8_t> first = written(object, "a.sav");
        EXPECT_EQ(read(fresh, first), 1);
        EXPECT_EQ(written(fresh, "b.sav"), first);
        return first;
    }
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
    for (int k = 0; k < 4; ++k)
        l.cells[k] = LandCell{static_cast<uint8_t>(1 + 16 * (1 + k % 2)), 1, 0, 2};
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
    odd[2 + 24] = 3;
    saved_image::clear_refusal();
    EXPECT_EQ(read(fresh, odd), 0);
    EXPECT_NE(std::string(saved_image::last_refusal()).find("land"), std::string::npos);
    EXPECT_EQ(fresh.width, 2);
    EXPECT_EQ(fresh.cell_count, 4);
    // A cell of a plot the land lacks is read as no plot.
    std::vector<uint8_t> high = bytes;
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
    big[2 + 286 + 2 + 25 + 2] = 4;
    EXPECT_EQ(read(fresh, big), 0);
    EXPECT_EQ(fresh.party_size(), 1);
    Customer plain;
    fill_customer(plain, 2);
    EXPECT_EQ(written(plain, "p.sav").size(), 2 + 286u);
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
    EXPECT_EQ(bytes.size(), 2 + 68u + 2 + 16u);
    EXPECT_STREQ(fresh.name, "Spring weekend");
    EXPECT_EQ(fresh.price, 40000);
    ASSERT_EQ(fresh.entry_count(), 2);
    EXPECT_EQ(fresh.entries[1].layout, 8);
    // A negative entry count is refused and the package kept.
    std::vector<uint8_t> bad = bytes;
    bad[2 + 36 + 3] = 0x80;
    EXPECT_EQ(read(fresh, bad), 0);
    EXPECT_EQ(fresh.entry_count(), 2);

    Customer c;
    fill_customer(c, 4);
    c.package = std::make_unique<CustomerPackage>();
    c.package->package = 3;
    c.package->units = {2, 0, 5};
    Customer back;
    const std::vector<uint8_t> with = round_trip(c, back);
    EXPECT_EQ(with.size(), 2 + 286u + 2 + 8u + 2 + 6u);
    ASSERT_NE(back.package, nullptr);
    EXPECT_EQ(back.package->package, 3);
    EXPECT_EQ(back.package->units, c.package->units);
    // Units said to follow but a count of none: refused, the customer as it was.
    std::vector<uint8_t> odd = with;
    odd[2 + 286 + 2 + 2] = 0;
    odd[2 + 286 + 2 + 3] = 0;
    EXPECT_EQ(read(back, odd), 0);
    EXPECT_EQ(back.package->count(), 3);
}

TEST_F(TownImagesTest, ATownComesBackWithItsHotelsAndCustomers)
{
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
    t.customers.get(l)->party = std::make_unique<CustomerParty>(CustomerParty{});
    t.customers.get(l)->party->members[t.customers.get(l)->party->count++] = {7, m};
    t.customers.last_minute = 420;
    Town& fresh = *town_array.add_empty();
    const std::vector<uint8_t> bytes = round_trip(t, fresh);
    EXPECT_EQ(fresh.hotel_count(), 2);
    EXPECT_EQ(fresh.hotel_at(2), 9);
    EXPECT_EQ(fresh.customers.count(), 2);
    EXPECT_EQ(fresh.customers.get(l)->member_number(0), m);
    EXPECT_EQ(fresh.customers.last_minute, 420);
    EXPECT_EQ(fresh.wish_table_b[4].wish, 77);
    EXPECT_TRUE(fresh.has_start_camera());

    // A member outside the list: refused, the town untouched.
    std::vector<uint8_t> stray = bytes;
    const size_t party_at = bytes.size() - (2 + 1 + 2 + 286) - (2 + 19) + 2 + 5;
    ASSERT_EQ(stray[party_at], m);
    stray[party_at] = 9;
    Town& other = *town_array.add_empty();
    other.population = 1.0f;
    saved_image::clear_refusal();
    EXPECT_EQ(read(other, stray), 0);
    EXPECT_NE(std::string(saved_image::last_refusal()).find("party member"), std::string::npos);
    EXPECT_FLOAT_EQ(other.population, 1.0f);
    EXPECT_EQ(other.customers.count(), 0);
    EXPECT_EQ(other.hotel_count(), 0);
}

} // namespace
