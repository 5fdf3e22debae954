// A guest's meal period and dishes, and the offer of a better room: which
// layouts can take the party and the price the guest accepts.
#include "UnitFixture.h"

#include "rooms/Layout.h"
#include "support/TestParty.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

namespace {

using unit_test::UnitTest;

class UnitGuestMealsTest : public UnitTest
{
public:
    void TearDown() override
    {
        layout_list.free();
        UnitTest::TearDown();
    }
    // A guest staying two more nights.
    UnitGuest& guest()
    {
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(5, 5, 3));
        give_test_customer(g);
        Customer* c = g.get_customer();
        c->first_day = game_clock.day;
        c->nights = 2;
        g.home_firm = g.firm = firm->number;
        return g;
    }
    // A guest-room layout of that rating with one room.
    Layout& layout(float rating, int32_t rooms = 1)
    {
        Layout& l = *layout_list.get(layout_list.add());
        l.kind = 1;
        l.rating = rating;
        l.firm = firm->number;
        for (int32_t n = 0; n < rooms; ++n) {
            Room& r = add_test_room(floor->number, 20 + 3 * n, 20, 22 + 3 * n, 22);
            r.layout = l.number;
            l.add_room_number(r.number);
        }
        return l;
    }
};

TEST_F(UnitGuestMealsTest, TheDayFallsIntoFiveMealPeriods)
{
    const struct
    {
        float minute;
        int32_t period;
    } cases[] = {{0.0f, 4},   {359.0f, 4},  {360.0f, 0},  {720.0f, 0},  {721.0f, 1}, {840.0f, 1},
                 {841.0f, 2}, {1080.0f, 2}, {1081.0f, 3}, {1320.0f, 3}, {1321.0f, 4}};
    for (const auto& c : cases) {
        game_clock.minute = c.minute;
        EXPECT_EQ(UnitGuest::meal_period(), c.period) << c.minute;
    }
}

TEST_F(UnitGuestMealsTest, DishesAreClearedAndPriced)
{
    UnitGuest& g = guest();
    g.block.dishes[0] = {3, 12.5f};
    g.block.dishes[5] = {4, 7.5f};
    EXPECT_FLOAT_EQ(g.dish_price_total(), 20.0f);
    g.clear_dishes();
    EXPECT_FLOAT_EQ(g.dish_price_total(), 0.0f);
    EXPECT_EQ(+g.block.dishes[5].food, 0);
}

TEST_F(UnitGuestMealsTest, ALayoutTakesThePartyOnlyWithAFreeRoom)
{
    UnitGuest& g = guest();
    EXPECT_EQ(g.check_move_layout(layout(50.0f).number), 1);
    EXPECT_EQ(g.check_move_layout(layout(50.0f, 0).number), -1) << "no rooms";
    EXPECT_EQ(g.check_move_layout(999), -1) << "no such layout";
    Layout& full = layout(50.0f);
    full.get_room(1)->occupied = 1;
    EXPECT_EQ(g.check_move_layout(full.number), -4);
    UnitGuest& nobody = dynamic_cast<UnitGuest&>(unit_on_cell(6, 6, 3));
    EXPECT_EQ(nobody.check_move_layout(layout(50.0f).number), -6) << "no customer";
}

TEST_F(UnitGuestMealsTest, TheGuestPaysForARoomWorthThePrice)
{
    struct Case
    {
        float rating, price, satisfaction;
        int32_t accepts;
    };
    // From no room (rating 0): the gain is the new layout's rating.
    const Case cases[] = {{20.0f, 10.0f, 50.0f, 1}, {20.0f, 10.0f, 49.9f, 0},
                          {20.0f, 0.0f, 0.0f, 1},   {0.0f, 0.5f, 50.0f, 1},
                          {0.0f, 0.5f, 49.0f, 0},   {0.0f, 1.0f, 100.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rating << " " << c.price << " " << c.satisfaction);
        UnitGuest& g = guest();
        g.block.satisfaction = c.satisfaction;
        Layout& l = layout(c.rating);
        EXPECT_EQ(g.accepts_room_change(l.get_room(1)->number, c.price), c.accepts);
        l.get_room(1)->occupied = 1;
        EXPECT_EQ(g.accepts_room_change(l.get_room(1)->number, c.price), 0) << "occupied";
    }
}

TEST_F(UnitGuestMealsTest, APartyMovesWithItsBookingAndItsMood)
{
    UnitGuest& g = guest();
    UnitGuest& m = dynamic_cast<UnitGuest&>(unit_on_cell(6, 5, 3));
    make_test_party(g, {&m});
    Layout& to = layout(30.0f);
    Room& r = *to.get_room(1);
    game_clock.minute = 600.0f;
    ASSERT_EQ(m.move_to_room(r.number, 3.0f), 1) << "a member moves its whole party";
    for (UnitGuest* u : {&g, &m}) {
        EXPECT_EQ(+u->block.room, r.number);
        EXPECT_EQ(u->get_customer()->booked_layout, to.number);
        EXPECT_EQ(u->action.kind, 3);
        EXPECT_EQ(u->action.target, r.number);
        // (100 - 3 x 100 / 30) / 5 + 1 .. 5 on room mood 1.
        EXPECT_GE(+u->block.moods[0], 19.0f);
        EXPECT_LE(+u->block.moods[0], 23.0f);
    }
    EXPECT_EQ(+r.occupied, 1);
    EXPECT_EQ(r.guest_unit, g.unit_number);
    EXPECT_EQ(g.get_customer()->extra_charges, 9) << "3 a night for 2 + 1";
}

} // namespace
