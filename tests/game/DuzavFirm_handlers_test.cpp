// The purpose handlers of simulated guests: a service room charges a person
// by chance as its price falls, every person at a price of 70 or more, and
// never books an endless cost at a price of 100; the guest-room rounds need
// the party's lodging layout.
#include "FirmFixture.h"

#include "firms/DuzavFirm.h"
#include "firms/Opinion.h"
#include "ilib/Misc.h"

#include <cmath>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

class HandlerTest : public FirmFixture
{
protected:
    DuzavFirm* hotel = nullptr;

    void SetUp() override
    {
        FirmFixture::SetUp();
        hotel = dynamic_cast<DuzavFirm*>(&make(FirmText{}));
        ASSERT_NE(hotel, nullptr);
        OpinionList::clear();
    }
    void TearDown() override
    {
        OpinionList::clear();
        layout_list.free();
        FirmFixture::TearDown();
    }
    // A service-room layout of kind 11 at the price, with one room.
    Layout& service_layout(int32_t price)
    {
        const int32_t n = layout_list.add_new(11, hotel->number);
        hotel->add_layout(n);
        Layout& l = *layout_list.get(n);
        l.price = price;
        Room& r = add_test_room(hotel->get_floor(1)->number, 1, 1, 4, 4, 11);
        r.layout = n;
        l.add_room_number(r.number);
        return l;
    }
};

TEST_F(HandlerTest, AServiceRoomChargesByChanceAndEveryPersonFromPrice70)
{
    const struct
    {
        int32_t price;
        bool always;
    } cases[] = {{0, false}, {70, true}, {100, true}, {150, true}};
    for (const auto& c : cases) {
        Layout& l = service_layout(c.price);
        Customer guest;
        int32_t charged = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            misc.set_seed(seed);
            l.daily_uses[0] = 0;
            EXPECT_EQ(hotel->visit_service_room(guest, l.number, 11), 1);
            charged += l.daily_uses[0];
        }
        if (c.always)
            EXPECT_EQ(charged, 40) << c.price;
        else
            EXPECT_TRUE(charged > 0 && charged < 40) << c.price << " " << charged;
        for (int i = 0; i < 9; ++i) {
            const float v = hotel->this_month[i];
            EXPECT_TRUE(std::isfinite(v)) << c.price;
        }
    }
}

TEST_F(HandlerTest, AServiceRoomOfAnotherKindOrNoLayoutIsNoVisit)
{
    Customer guest;
    Layout& l = service_layout(50);
    EXPECT_EQ(hotel->visit_service_room(guest, l.number, 10), 0);
    EXPECT_EQ(hotel->visit_service_room(guest, 0, 11), 0);
    EXPECT_LE(+l.daily_uses[0], 0) << "no use counted";
}

TEST_F(HandlerTest, TheGuestRoomRoundsNeedTheLodgingLayout)
{
    Customer guest;
    EXPECT_EQ(hotel->guest_room_area_round(guest), 0);
    EXPECT_EQ(hotel->guest_room_round(guest), 0);
    Layout& l = layout(*hotel, 1, 1);
    guest.lodging_layout = l.number;
    misc.set_seed(3);
    EXPECT_EQ(hotel->guest_room_area_round(guest), 1);
    EXPECT_EQ(hotel->guest_room_round(guest), 1);
}

} // namespace
