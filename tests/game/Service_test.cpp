// Services: opening books the setup cost once, the daily settlement books a
// thirtieth of the month from the day after opening, closing settles the
// day, a use books the row's own amounts, and a cost of -1 is never booked;
// the "service" and "firmname" rows as their readers take them.
#include "FirmFixture.h"

#include "firms/FirmTables.h"

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// Gives each test one firm with an empty service table that is filled by hand, row by row.
class ServiceTest : public FirmFixture
{
protected:
    Firm* firm = nullptr;

    void SetUp() override
    {
        FirmFixture::SetUp();
        firm = &make(FirmText{});
        service_res.loaded = 1;
    }
    Service& service(int32_t setup, int32_t cost, uint8_t cost_mode, int32_t price,
                     uint8_t price_mode)
    {
        // The new row is the last one, so the table's count is its number. The fields must be set
        // before add_service, because the new service copies its cost from the row.
        auto& r = *reinterpret_cast<ServiceRow*>(service_res.append(nullptr, 0, 0));
        r.setup_cost = setup;
        r.running_cost = cost;
        r.cost_mode = cost_mode;
        r.price = price;
        r.price_mode = price_mode;
        firm->add_service(service_res.count);
        return *firm->get_service(firm->service_count());
    }
    // Costs and income are separate running totals of the month, so tests compare sums and not
    // single bookings.
    float cost() const { return firm->this_month[2]; }
    float income() const { return firm->this_month[0]; }
};

// With a cost of 3000 and a price of 4500 a month, one day is 100 and 150. The cost goes from the
// setup's 500 to 600, and cash rises by 150 - 100 = 50.
TEST_F(ServiceTest, ADailyServiceBooksNothingOnItsOpeningDayThenAThirtieth)
{
    Service& s = service(500, 3000, Service::per_day, 4500, Service::per_day);
    s.open();
    EXPECT_FLOAT_EQ(cost(), 500.0f); // the setup
    s.daily_settle();
    EXPECT_FLOAT_EQ(cost(), 500.0f);
    EXPECT_FLOAT_EQ(income(), 0.0f);
    game_clock.day = 101;
    const float cash = player().cash;
    s.daily_settle();
    EXPECT_FLOAT_EQ(cost(), 600.0f);
    EXPECT_FLOAT_EQ(income(), 150.0f);
    EXPECT_FLOAT_EQ(player().cash, cash + 50.0f);
}

TEST_F(ServiceTest, ClosingTheNextDayBooksOneDayAndASecondOpeningNoSetup)
{
    Service& s = service(500, 3000, Service::per_day, 4500, Service::per_day);
    s.open();
    game_clock.day = 101;
    s.close();
    EXPECT_FLOAT_EQ(cost(), 600.0f);
    EXPECT_FLOAT_EQ(income(), 150.0f);
    EXPECT_FALSE(s.is_open());
    // Unary plus passes a promoted copy of the value, where the macro would otherwise bind a
    // reference to the field itself.
    EXPECT_EQ(+s.cost, 0);
    EXPECT_EQ(+s.opening_day, 0);
    s.close(); // closed: nothing
    EXPECT_FLOAT_EQ(cost(), 600.0f);
    game_clock.day = 110;
    s.open();
    EXPECT_FLOAT_EQ(cost(), 600.0f);
    // The flag outlives closing, which is why the second opening adds no setup cost.
    EXPECT_EQ(+s.setup_paid, 1);
    s.close(); // opened today: nothing for the day
    EXPECT_FLOAT_EQ(cost(), 600.0f);
}

TEST_F(ServiceTest, SmallAndMissingAmountsBookNothing)
{
    struct Case
    {
        const char* what;
        int32_t cost;
        uint8_t cost_mode;
        int32_t price;
        uint8_t price_mode;
    };
    // 29 / 30 is 0 in whole numbers, -1 stands for no amount, and modes 3 and 0 are neither daily
    // nor per use.
    const Case cases[] = {{"29 a month", 29, Service::per_day, 29, Service::per_day},
                          {"no cost, daily", -1, Service::per_day, -1, Service::per_day},
                          {"no cost, per use", -1, Service::per_use, -1, Service::per_use},
                          {"mode 3", 3000, 3, 3000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The firm is shared by the cases, so the totals must start from 0 each time.
        std::fill(std::begin(firm->this_month), std::end(firm->this_month), 0.0f);
        // The clock was left at 101 by the previous case. The service has to open a day before it
        // settles, or the opening day alone would explain the zeros.
        game_clock.day = 100;
        Service& s = service(0, c.cost, c.cost_mode, c.price, c.price_mode);
        s.open();
        s.charge_use();
        game_clock.day = 101;
        s.daily_settle();
        s.charge_use();
        EXPECT_FLOAT_EQ(cost(), 0.0f);
        EXPECT_FLOAT_EQ(income(), 0.0f);
    }
}

TEST_F(ServiceTest, AUseBooksTheRowsOwnAmountsWhileOpen)
{
    Service& s = service(0, 40, Service::per_use, 75, Service::per_use);
    s.charge_use();
    EXPECT_FLOAT_EQ(cost(), 0.0f); // closed
    s.open();
    // A per-use service holds no amounts of its own while open; the 40 and 75 come from its row at
    // each use, so two uses make 80 and 150.
    EXPECT_EQ(+s.cost, 0);
    EXPECT_EQ(+s.price, 0);
    s.charge_use();
    s.charge_use();
    EXPECT_FLOAT_EQ(cost(), 80.0f);
    EXPECT_FLOAT_EQ(income(), 150.0f);
    // A daily row does not charge a use.
    Service& d = service(0, 40, Service::per_day, 75, Service::per_day);
    d.open();
    d.charge_use();
    EXPECT_FLOAT_EQ(cost(), 80.0f);
}

// A daily row hands on its cost and a per-use row gives 0, but -1 is copied even from a per-use
// row, so that "no cost" is not lost.
TEST_F(ServiceTest, InitCopiesTheCostOfADailyRowOrOfNone)
{
    EXPECT_EQ(+service(0, 300, Service::per_day, 0, 1).cost, 300);
    EXPECT_EQ(+service(0, -1, Service::per_use, 0, 1).cost, -1);
    EXPECT_EQ(+service(0, 300, Service::per_use, 0, 1).cost, 0);
}

TEST(ServiceRows, TheRowColumnsAreReadAsTheirFields)
{
    std::string row(8192, ' ');
    // Replaces as many characters as it writes, so the columns behind stay in place.
    auto put = [&](size_t at, const std::string& v) { row.replace(at, v.size(), v); };
    put(0, "ROOM SERVICE");
    // Fills its five columns completely, so the next number begins right behind it. The fraction
    // is cut off: 12.75 is read as 12.
    put(32, "12.75");
    put(37, " 3000");
    put(42, "1");
    put(43, " 4500");
    put(48, "x");
    put(49, " 17");
    put(52, "Fresh towels");
    ServiceRes table;
    ServiceRow r{};
    table.parse_row(row.c_str(), r);
    EXPECT_STREQ(r.head.name, "ROOM SERVICE");
    EXPECT_EQ(+r.setup_cost, 12);
    EXPECT_EQ(+r.running_cost, 3000);
    EXPECT_EQ(+r.cost_mode, 1);
    EXPECT_EQ(+r.price, 4500);
    EXPECT_EQ(+r.price_mode, 0); // not a digit: neither mode
    EXPECT_EQ(+r.unread, 17);
    EXPECT_STREQ(r.text, "Fresh towels");
    // Padded to the full five columns, or digits of the earlier 3000 would remain.
    put(37, "   -1");
    table.parse_row(row.c_str(), r);
    EXPECT_EQ(+r.running_cost, -1);
}

TEST_F(ServiceTest, AFirmNameRowLinksItsFirmTypeOrKeeps0)
{
    std::string row(8192, ' ');
    auto put = [&](size_t at, const std::string& v) { row.replace(at, v.size(), v); };
    put(0, "Seaview Inn");
    put(32, "HOTEL4");
    FirmNameRow r{};
    firm_name_res.parse_row(row.c_str(), r);
    EXPECT_STREQ(r.head.name, "Seaview Inn");
    EXPECT_STREQ(r.type_code, "HOTEL4");
    firm_name_res.link_row2(r);
    EXPECT_EQ(+r.firm_type, 4);
    // As long as HOTEL4, so nothing of the old code is left. The row still holds type 4 from the
    // first link, so the 0 below shows that an unknown code does not keep the old type.
    put(32, "NOTYPE");
    firm_name_res.parse_row(row.c_str(), r);
    firm_name_res.link_row2(r);
    EXPECT_EQ(+r.firm_type, 0);
}

} // namespace
