// A guest's meal period and dishes, and the offer of a better room: which
// layouts can take the party and the price the guest accepts.
#include "UnitFixture.h"

#include "firms/Opinion.h"
#include "flow/Game.h"
#include "rooms/Layout.h"
#include "rooms/RoomKinds.h"
#include "support/TestParty.h"
#include "support/TestRandom.h"
#include "support/TestRoom.h"
#include "tables/FoodTables.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using unit_test::UnitTest;

// Gives the tests a guest with a stay and layouts that can take it. Clock, layouts and rooms are
// shared global state, so a test sets the time or day it depends on itself. The layouts are freed
// before the base class takes the rest of the world down.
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
        // The customer has to be given first, since the dates and nights are written into it. The
        // stay starts on the current day, so day offsets 0 and 1 are its two nights.
        give_test_customer(g);
        Customer* c = g.get_customer();
        c->first_day = game_clock.day;
        c->nights = 2;
        g.home_firm = g.firm = firm->number;
        return g;
    }
    // Number of the bed definition, 0 until the first layout() call makes it. Later layouts share
    // the definition but get a bed item of their own.
    int32_t bed = 0;

    // A guest-room layout of that rating with one room and a single bed,
    // which fits a guest travelling alone.
    Layout& layout(float rating, int32_t rooms = 1)
    {
        if (!bed)
            bed = tables.add_def("BED", 7, 24).head.number;
        Layout& l = *layout_list.get(layout_list.add());
        l.add_item_number(item_array.add_item(bed));
        l.kind = 1;
        l.rating = rating;
        l.firm = firm->number;
        // Rooms of one layout stand side by side, three columns each: the first covers columns 20
        // to 22, the second 23 to 25. Another layout starts at column 20 again, so rooms of
        // different layouts share cells and are told apart by their numbers. With 0 rooms the
        // layout exists but cannot be moved into.
        for (int32_t n = 0; n < rooms; ++n) {
            Room& r = add_test_room(floor->number, 20 + 3 * n, 20, 22 + 3 * n, 22);
            // The room and the layout have to name each other: the tests fetch rooms through the
            // layout, and a move finds the layout through the room.
            r.layout = l.number;
            l.add_room_number(r.number);
        }
        return l;
    }
};

TEST_F(UnitGuestMealsTest, TheDayFallsIntoFiveMealPeriods)
{
    // The upper end of a period belongs to it: 720 is still period 0 and 721 is period 1. Period 4
    // goes across midnight, from after 1320 to before 360, so both minute 0 and minute 1321 fall
    // into it.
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
    // Slots 0 and 5 are used to show that the total and the clearing reach past the first courses:
    // 12.5 + 7.5 = 20.
    g.block.dishes[0] = {3, 12.5f};
    g.block.dishes[5] = {4, 7.5f};
    EXPECT_FLOAT_EQ(g.dish_price_total(), 20.0f);
    g.clear_dishes();
    EXPECT_FLOAT_EQ(g.dish_price_total(), 0.0f);
    EXPECT_EQ(+g.block.dishes[5].food, 0);
}

// A result of 1 means the party can move in, and the negative numbers tell the reasons apart. The
// guest has no room yet, so there is no score of its own that a new layout must beat.
TEST_F(UnitGuestMealsTest, ALayoutTakesThePartyOnlyWithAFreeRoom)
{
    UnitGuest& g = guest();
    EXPECT_EQ(g.check_move_layout(layout(50.0f).number), 1);
    EXPECT_EQ(g.check_move_layout(layout(50.0f, 0).number), -1) << "no rooms";
    EXPECT_EQ(g.check_move_layout(999), -1) << "no such layout";
    Layout& full = layout(50.0f);
    // The layout has a single room, so taking that one leaves none free. This answers -4, unlike
    // the -1 of a layout without rooms.
    full.get_room(1)->occupied = 1;
    EXPECT_EQ(g.check_move_layout(full.number), -4);
    // This unit is made directly and not through guest(), so it has no customer whose stay could
    // be checked.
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
    // From no room (rating 0): the gain is the new layout's rating. With
    // no gain only an offer under 1 goes, and only to a guest at 50 or more.
    const Case cases[] = {{20.0f, 10.0f, 50.0f, 1}, {20.0f, 10.0f, 49.9f, 0},
                          {20.0f, 0.0f, 0.0f, 1},   {0.0f, 0.0f, 50.0f, 1},
                          {0.0f, 0.0f, 49.9f, 0},   {0.0f, 0.5f, 50.0f, 1},
                          {0.0f, 0.5f, 49.0f, 0},   {0.0f, 1.0f, 100.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rating << " " << c.price << " " << c.satisfaction);
        // Each case takes a new guest and a new layout, because the room of the case before was
        // left occupied.
        UnitGuest& g = guest();
        g.block.satisfaction = c.satisfaction;
        Layout& l = layout(c.rating);
        EXPECT_EQ(g.accepts_room_change(l.get_room(1)->number, c.price), c.accepts);
        // Taking the room after the first answer shows that occupation alone turns an accepted
        // offer into a refusal.
        l.get_room(1)->occupied = 1;
        EXPECT_EQ(g.accepts_room_change(l.get_room(1)->number, c.price), 0) << "occupied";
    }
}

TEST_F(UnitGuestMealsTest, APartyMovesWithItsBookingAndItsMood)
{
    UnitGuest& g = guest();
    UnitGuest& m = dynamic_cast<UnitGuest&>(unit_on_cell(6, 5, 3));
    make_test_party(g, {&m});
    // The rating of 30 and the price of 3 set the mood checked below: 3 is 10 percent of 30, which
    // leaves 90, a fifth of that is 18, and a random 1 to 5 on top gives 19 to 23.
    Layout& to = layout(30.0f);
    Room& r = *to.get_room(1);
    game_clock.minute = 600.0f;
    // The member walks somewhere: its walk starts again after the move.
    m.order_queue->add(&m, ORDER_WALK, 1, 0, static_cast<int32_t>(at(12)),
                       static_cast<int32_t>(at(5)), 40, 0, 0, 0);
    // Running the queue turns the added order into the current one and starts the walk. Without
    // that there would be no walk under way for the move to reset.
    m.order_queue->run(m);
    ASSERT_EQ(m.walking, 1);
    ASSERT_EQ(m.move_to_room(r.number, 3.0f), 1) << "a member moves its whole party";
    // The order itself survives the move. Just its progress and the walking state are reset, so
    // the member still wants to reach the same place but plans the way from where it is now.
    EXPECT_EQ(+m.order_queue->current.type, +ORDER_WALK);
    EXPECT_EQ(+m.order_queue->current.progress, 0);
    EXPECT_EQ(m.walking, 0) << "to be planned anew";
    // The move was asked of the member, yet booking, action and mood have to change for both
    // units.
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
    // The room names the leader as its guest, although the call came through the member.
    EXPECT_EQ(r.guest_unit, g.unit_number);
    EXPECT_EQ(g.get_customer()->extra_charges, 9) << "3 a night for 2 + 1";
}

TEST_F(UnitGuestMealsTest, AMoveAnswersTheWishForABetterRoomAndCountsForTheGoal)
{
    UnitGuest& g = guest();
    UnitGuest& m = dynamic_cast<UnitGuest&>(unit_on_cell(6, 5, 3));
    UnitGuest& other = dynamic_cast<UnitGuest&>(unit_on_cell(7, 5, 3));
    // The leader and the member form one party, and the third guest stays outside it to show that
    // the move does not settle the wishes of others.
    make_test_party(g, {&m});
    // Each guest spoke of its room with its own unit number.
    auto spoken = [](int32_t unit) {
        // The list takes over the opinion through the moved pointer. What stays with the test is
        // the returned number, which it uses to look the opinion up after the move.
        auto o = std::make_unique<Opinion>();
        o->set(17, 0, 0, 0, unit, 0);
        return OpinionList::merge(std::move(o));
    };
    const int32_t og = spoken(g.unit_number), om = spoken(m.unit_number);
    const int32_t oo = spoken(other.unit_number);
    ASSERT_TRUE(og && om && oo);
    // The counter is global, so the test compares it with its value before the move rather than
    // with a fixed number.
    const int32_t moved = game.guests_moved;
    Layout& to = layout(30.0f);
    ASSERT_EQ(g.move_to_room(to.get_room(1)->number, 0.0f), 1);
    EXPECT_TRUE(OpinionList::get(og)->resolved());
    EXPECT_TRUE(OpinionList::get(om)->resolved());
    EXPECT_FALSE(OpinionList::get(oo)->resolved()) << "another guest's stands";
    EXPECT_EQ(game.guests_moved, moved + 1) << "one party";
    // The TearDown of this fixture does not itself clear the opinions, so the test removes its
    // own.
    OpinionList::clear();
}

TEST_F(UnitGuestMealsTest, TheOldBookingIsCancelledByTheNightsLeftAndTheNewOneCheckedInAfterNoon)
{
    struct Case
    {
        float minute;
        int16_t old_reserved[3], new_reserved[3], new_occupied;
    };
    // Three nights left; each layout held one booking a night before.
    const Case cases[] = {{600.0f, {0, 0, 0}, {2, 2, 2}, 0}, {720.0f, {1, 0, 0}, {1, 2, 2}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minute);
        UnitGuest& g = guest();
        g.get_customer()->nights = 3;
        Layout& from = layout(10.0f);
        Layout& to = layout(30.0f);
        // One booking a night is there beforehand on both sides, so a booking taken away or added
        // shows as 0 or 2, and a day left alone stays at 1.
        for (int32_t d = 0; d < 3; ++d)
            from.day_entry(d).reserved = to.day_entry(d).reserved = 1;
        // The guest's room is what tells the move which layout the old booking belongs to.
        g.block.room = from.get_room(1)->number;
        game_clock.minute = c.minute;
        ASSERT_EQ(g.move_to_room(to.get_room(1)->number, 0.0f), 1);
        for (int32_t d = 0; d < 3; ++d) {
            EXPECT_EQ(from.day_entry(d).reserved, c.old_reserved[d]) << "day " << d;
            EXPECT_EQ(to.day_entry(d).reserved, c.new_reserved[d]) << "day " << d;
        }
        EXPECT_EQ(to.day_entry(0).occupied, c.new_occupied);
        EXPECT_EQ(+from.get_room(1)->occupied, 0);
    }
}

} // namespace

// ---- dishes, item types for rooms and the bag

namespace {

// Adds a restaurant whose foods are few enough to follow by hand. The food table points into the
// fixture's vector, so it is detached before the vector is destroyed.
class GuestDishTest : public UnitGuestMealsTest
{
public:
    // Memory behind the food table. A test that adds a food must point the table at the vector
    // again, as growth can move the rows.
    std::vector<FoodRow> foods;

    void TearDown() override
    {
        food_res.records = nullptr, food_res.count = 0;
        UnitGuestMealsTest::TearDown();
    }
    // Foods priced 10, 20 and 100 in a restaurant without a layout, one a
    // course on menu 1.
    RoomKind2& restaurant()
    {
        for (float base : {15.0f, 30.0f, 150.0f}) {
            // The size is read after the row was added, so numbers and types run 1, 2, 3. The
            // reference is used within this round alone, since the next added row may move the
            // vector.
            FoodRow& f = foods.emplace_back();
            f.head.number = static_cast<uint16_t>(foods.size());
            f.type = static_cast<uint16_t>(foods.size());
            f.base_price = base;
        }
        // Set after the loop, when the vector has stopped growing. The base prices are one and a
        // half times the prices paid without a layout: 15 becomes 10, 30 becomes 20 and 150
        // becomes 100.
        food_res.records = reinterpret_cast<uint8_t*>(foods.data());
        food_res.count = static_cast<int32_t>(foods.size());
        auto& r = dynamic_cast<RoomKind2&>(add_test_room(floor->number, 10, 10, 14, 14, 2));
        r.cuisine = 1;
        // Course t of menu 1 holds just food t, so there is no choice within a course and the
        // budget alone decides.
        for (int32_t t = 1; t <= 3; ++t)
            r.menu_list(1, t)->add(&t);
        return r;
    }
};

TEST_F(GuestDishTest, DishesAreChosenBelowTheBudgetOnly)
{
    UnitGuest& g = guest();
    RoomKind2& r = restaurant();
    // A dish must cost less than what is left, not the same: 10 buys nothing and 10.5 buys food 1.
    // With 25, 15 is left after the first course and food 2 at 20 is skipped. With 131, 30 goes on
    // the first two and the 101 left is enough for food 3.
    const struct
    {
        float budget;
        int32_t result;
        int32_t dishes[3];
    } cases[] = {{-5.0f, 0, {0, 0, 0}}, {0.0f, 0, {0, 0, 0}},  {10.0f, 0, {0, 0, 0}},
                 {10.5f, 1, {1, 0, 0}}, {25.0f, 1, {1, 0, 0}}, {30.5f, 1, {1, 2, 0}},
                 {131.0f, 1, {1, 2, 3}}};
    for (const auto& c : cases) {
        g.clear_dishes();
        EXPECT_EQ(g.choose_dishes(r.number, c.budget), c.result) << c.budget;
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(+g.block.dishes[i].food, c.dishes[i]) << c.budget << " course " << i;
    }
    // The dishes of the last case, with a budget of 131, are still on the guest: 10 + 20 + 100.
    EXPECT_FLOAT_EQ(g.dish_price_total(), 130.0f);
    EXPECT_NE(g.random_ordered_dish(), 0);
    EXPECT_NE(g.random_ordered_dish_kind(), 0) << "the foods are of types 1..3";
    // The results differ although neither call finds a dish: cuisine 5 answers 1 and leaves the
    // earlier dishes in place, while cuisine 2 has a menu with empty courses and answers 0.
    r.cuisine = 5;
    EXPECT_EQ(g.choose_dishes(r.number, 50.0f), 1) << "no menu is served";
    EXPECT_EQ(+g.block.dishes[2].food, 3) << "and nothing is chosen";
    r.cuisine = 2;
    EXPECT_EQ(g.choose_dishes(r.number, 50.0f), 0) << "a menu without dishes";
    Room& plain = add_test_room(floor->number, 20, 20, 22, 22, 1);
    EXPECT_EQ(g.choose_dishes(plain.number, 50.0f), 0) << "not a restaurant";
    g.clear_dishes();
    EXPECT_EQ(g.random_ordered_dish(), 0);
}

TEST_F(GuestDishTest, TheDishesAreWorthTheirFoodTypesOfTheSixCourseKinds)
{
    // Food type t is worth 10 x t, so a sum shows which types went into it.
    std::vector<FoodTypeRow> types(8);
    for (size_t t = 0; t < types.size(); ++t) {
        types[t] = FoodTypeRow{};
        types[t].head.number = static_cast<uint16_t>(t + 1);
        types[t].value = static_cast<float>(10 * (t + 1));
    }
    food_type_res.records = reinterpret_cast<uint8_t*>(types.data());
    food_type_res.count = static_cast<int32_t>(types.size());
    restaurant();
    FoodRow& drink = foods.emplace_back();
    drink.head.number = static_cast<uint16_t>(foods.size());
    drink.type = 7;
    // The fourth food may have moved the vector, so the table is pointed at it again. The
    // reference to the drink stays good because no row is added after it.
    food_res.records = reinterpret_cast<uint8_t*>(foods.data());
    food_res.count = static_cast<int32_t>(foods.size());
    UnitGuest& g = guest();
    EXPECT_FLOAT_EQ(g.dish_value_total(), 0.0f);
    EXPECT_EQ(g.random_ordered_dish_kind(), 0) << "nothing ordered";
    g.block.dishes[0] = {1, 1.0f};
    // Food 3 is put in slot 3 rather than in that of its own course: its worth comes from the
    // food's type, which is 3 and so worth 30, not from the slot.
    g.block.dishes[3] = {3, 1.0f};
    g.block.dishes[5] = {drink.head.number, 1.0f};
    EXPECT_FLOAT_EQ(g.dish_value_total(), 10.0f + 30.0f) << "type 7 is no course";
    g.block.dishes[0] = g.block.dishes[3] = {0, 0.0f};
    // The drink is the one dish left, so the random draw has a single outcome. Type 7 adds no
    // value but is still reported as the kind ordered.
    EXPECT_EQ(g.random_ordered_dish_kind(), 7);
    g.block.dishes[2] = {999, 1.0f};
    EXPECT_FLOAT_EQ(g.dish_value_total(), 0.0f) << "a food that is not there";
    // The table points into a vector local to this test, and the fixture's TearDown detaches just
    // the foods, so it has to be let go here.
    food_type_res.records = nullptr, food_type_res.count = 0;
}

TEST_F(GuestDishTest, RoomItemTypesAreListedOnceAndDrawnByRoomKind)
{
    // The lists are kept between calls and are not tied to one guest. Without this call they could
    // still hold what an earlier test had defined.
    UnitGuest::forget_room_item_types();
    const int32_t both = tables.add_def("DEMO\\BOTH", 0, 412).head.number;
    const int32_t a = tables.add_def("DEMO\\A", 0, 414).head.number;
    UnitGuest& g = guest();
    Room& kind4 = add_test_room(floor->number, 10, 10, 12, 12, 4);
    Room& kind3 = add_test_room(floor->number, 14, 10, 16, 12, 3);
    Room& kind5 = add_test_room(floor->number, 18, 10, 20, 12, 5);
    // The choice is random, so it is repeated. A room of kind 4 may draw either definition, a room
    // of kind 3 just the one of type 412. The value compared is the definition's number, not its
    // type.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(g.choose_item_type_for_room(kind4.number), 1);
        EXPECT_TRUE(g.chosen_item_type() == both || g.chosen_item_type() == a);
        ASSERT_EQ(g.choose_item_type_for_room(kind3.number), 1);
        EXPECT_EQ(g.chosen_item_type(), both);
    }
    // A type added later is not seen: the lists are kept.
    const int32_t b = tables.add_def("DEMO\\B", 0, 413).head.number;
    for (int i = 0; i < 20; ++i) {
        g.choose_item_type_for_room(kind3.number);
        EXPECT_NE(g.chosen_item_type(), b);
    }
    // The guest still holds a choice from the loop above, so the 0 on the next line shows that a
    // failed try also clears the old choice.
    EXPECT_EQ(g.choose_item_type_for_room(kind5.number), 0);
    EXPECT_EQ(g.chosen_item_type(), 0) << "cleared by the try";
    EXPECT_EQ(g.choose_item_type_for_room(999), 0);
    UnitGuest::forget_room_item_types();
    bool seen = false;
    // Now two definitions suit a room of kind 3. Many draws are made because a single one could
    // pick the other.
    for (int i = 0; i < 40; ++i) {
        g.choose_item_type_for_room(kind3.number);
        seen = seen || g.chosen_item_type() == b;
    }
    EXPECT_TRUE(seen) << "read again once forgotten";
    // The lists now name definitions of this test and must not be carried into the next one.
    UnitGuest::forget_room_item_types();
}

TEST_F(GuestDishTest, ABagIsCarriedInByTheLeaderAndPutDownWithoutARack)
{
    const int32_t bag = tables.add_def("DEMO\\BAG01", 37, 131).head.number;
    UnitGuest& g = guest();
    UnitGuest& m = dynamic_cast<UnitGuest&>(unit_on_cell(6, 5, 3));
    make_test_party(g, {&m});
    // Without a rack to aim for, the leader gets the bag into its hand at once, and the flag marks
    // it as on its way with it.
    g.choose_carry_item();
    EXPECT_EQ(+g.block.carry_item_type, bag);
    EXPECT_EQ(g.carried_type[1], bag);
    EXPECT_EQ(+g.guest_flag, 1);
    m.choose_carry_item();
    EXPECT_EQ(+m.block.carry_item_type, 0) << "companions carry nothing";
    // A companion has nothing to put away, so the task counts as done straight away and does not
    // hold it up.
    EXPECT_EQ(m.put_away_carry_item(), 1);

    // In its guest room without a rack: the missing class is noted and the
    // bag goes.
    Room& own = add_room(2, 2, 8, 8, 1);
    g.block.room = own.number;
    // The flag and the shown bag are separate: with the flag at 0 the call answers 0 and waits,
    // although the bag is already in the hand.
    g.guest_flag = 0;
    EXPECT_EQ(g.put_away_carry_item(), 0) << "not on its way yet";
    g.guest_flag = 1;
    // A made-up spot that matches no rack here; it shows that putting the bag down clears the old
    // spot as well.
    g.block.carry_spot_item = 77;
    EXPECT_EQ(g.put_away_carry_item(), 1);
    EXPECT_EQ(g.carried_type[1], 0);
    EXPECT_EQ(+g.guest_flag, 0);
    EXPECT_EQ(+g.block.carry_spot_item, 0);
    EXPECT_EQ(g.put_away_carry_item(), 1) << "nothing shown: done";
    g.take_carry_item(bag);
    EXPECT_EQ(g.carried_type[1], bag);
    g.drop_carry_item();
    EXPECT_EQ(g.carried_type[1], 0);
}

} // namespace

namespace {

TEST_F(UnitGuestMealsTest, ALayoutTakesThePartyOnlyWhenItIsBetterFitsAndCanBeBooked)
{
    UnitGuest& g = guest();
    // Its own room has no bed: score 0; a room with one single bed scores 1.
    Layout& own = layout(10.0f);
    // The score comes from the beds, not from the rating. Without its bed the layout scores 0, so
    // a single bed elsewhere is enough to be better.
    own.items->clear(0);
    g.block.room = own.get_room(1)->number;
    ASSERT_EQ(own.guest_room_score(), 0);
    Layout& better = layout(30.0f);
    ASSERT_GT(better.guest_room_score(), 0);
    EXPECT_EQ(g.check_move_layout(better.number), 1);
    Layout& no_better = layout(30.0f);
    no_better.items->clear(0);
    // The rating of 30 is above the guest's own 10 and does not help: a score of 0 is not above 0.
    EXPECT_EQ(g.check_move_layout(no_better.number), -2) << "a score not above its own";
    g.get_customer()->room_class = 2;
    EXPECT_EQ(g.check_move_layout(better.number), -3) << "below the standard it asks for";
    g.get_customer()->room_class = 0;
    // Booked out on the second of the two nights left.
    better.day_entry(1).reserved = 1;
    // The layout has one room, so one booking fills that night, although the room is free at the
    // moment.
    EXPECT_EQ(g.check_move_layout(better.number), -5);
    better.day_entry(1).reserved = 0;
    // The party's leading guest is asked for, also of a companion.
    UnitGuest& m = dynamic_cast<UnitGuest&>(unit_on_cell(6, 5, 3));
    make_test_party(g, {&m});
    // The member has no room set in this test. The answer comes from the leader's room and score,
    // which is why it matches the one the leader got.
    EXPECT_EQ(m.check_move_layout(no_better.number), -2);
    g.customer = 0;
    EXPECT_EQ(g.check_move_layout(better.number), -6);
}

TEST_F(UnitGuestMealsTest, ABetterRoomIsOfferedAfterEightOnlyBeforeTheLastDayToAGuestInItsRoom)
{
    UnitGuest& g = guest();
    UnitGuest& m = dynamic_cast<UnitGuest&>(unit_on_cell(6, 5, 3));
    make_test_party(g, {&m});
    m.home_firm = firm->number;
    // Its own room away from the others, without a bed.
    Layout& own = layout(10.0f, 0);
    // The own layout is made without rooms because layout() would put one at column 20, on the
    // same cells as the better one. The room added by hand stands apart, so the guest's position
    // points to one room.
    own.items->clear(0);
    Room& room = add_test_room(floor->number, 8, 8, 11, 11);
    room.layout = own.number;
    own.add_room_number(room.number);
    // A better one with a double bed for the two of them.
    Layout& better = layout(30.0f);
    better.add_item_number(item_array.add_item(tables.add_def("DOUBLE", 7, 21).head.number));
    // The offer has no layout passed to it and looks among those of the guest's hotel, so both
    // layouts must be registered with the firm.
    firm->add_layout(own.number);
    firm->add_layout(better.number);
    ASSERT_EQ(g.check_move_layout(better.number), 1);
    // Marks the cells as lying in a room. The position lookup relies on it, and the assertion
    // further down makes sure that it finds the room before the cases begin.
    floor->inc_in_room_count(room.x, room.y, room.last_column(), room.last_row());
    g.block.room = room.number;
    // Moves the guest in world and in grid coordinates together, so that the two agree. It is
    // called again in the cases because one of them leads the guest away.
    auto stand_in_room = [&] {
        g.set_position(at(room.x + 1), at(room.y + 1), floor->position.z);
        g.set_grid_pos(room.x + 1, room.y + 1);
    };
    stand_in_room();
    ASSERT_EQ(g.room_at_position(), room.number);
    const Customer& c = *g.get_customer();
    struct Case
    {
        const char* what;
        float minute;
        int32_t day;  // from the arrival
        int32_t task; // 18 run by: 1 the guest, 2 its companion
        bool in_room;
        int32_t offer;
    };
    // The offer opens after minute 480 and not at it. The stay is two nights, so day 1 still has a
    // night to come and day 2 has none. A task 18 of either party member blocks the offer for
    // both.
    const Case cases[] = {
        {"at 08:00", 480.0f, 0, 0, true, 0},
        {"after 08:00", 481.0f, 0, 0, true, 1},
        {"the day before the last", 600.0f, 1, 0, true, 1},
        {"the last day", 600.0f, 2, 0, true, 0},
        {"the guest on its way out", 600.0f, 0, 1, true, 0},
        {"its companion on its way out", 600.0f, 0, 2, true, 0},
        {"away from its room", 600.0f, 0, 0, false, 0},
    };
    // Kept aside because the cases move the clock, and the checks after the loop need it back on
    // the day of arrival.
    const int32_t arrival = c.first_day;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        game_clock.minute = k.minute;
        game_clock.day = arrival + k.day;
        if (k.task)
            (k.task == 1 ? g : m).start_action(18, 0, 0);
        if (k.in_room)
            stand_in_room();
        else
            g.set_grid_pos(2, 2);
        EXPECT_EQ(g.can_offer_room_change(), k.offer);
        EXPECT_EQ(m.can_offer_room_change(), k.offer) << "the same for the whole party";
        // An action left running would block the offer in the next case too.
        g.end_all_actions();
        m.end_all_actions();
    }
    game_clock.day = arrival;
    // The last case left the guest outside its room and the clock has to be right too. Without
    // restoring both, the refusals below would come from the wrong cause.
    stand_in_room();
    better.get_room(1)->occupied = 1;
    EXPECT_EQ(g.can_offer_room_change(), 0) << "no free better room";
    better.get_room(1)->occupied = 0;
    g.home_firm = 0;
    EXPECT_EQ(g.can_offer_room_change(), 0) << "no hotel";
}

} // namespace

namespace {

TEST_F(GuestDishTest, ABagGoesOntoARackOfTheGuestRoomOrIsPutDownWhenNoneIsFree)
{
    const int32_t bag = tables.add_def("DEMO\\BAG01", 37, 131).head.number;
    // A rack: four places, two empty pickables.
    std::vector<ItemInteract> places;
    // Places 1 and 2 belong to the first pickable and places 3 and 4 to the second. The odd place
    // of a pair is the spot, the even one is where the guest goes to fetch the bag.
    for (int32_t n = 1; n <= 4; ++n)
        places.push_back(position(1, n, 16, -16, 48, 16));
    const int32_t rack_def = add_def(29, 106, places);
    std::vector<ItemPickable> hooks(2, ItemPickable{0, 0, 0.0f, 0.0f, 0.0f});
    // The count has to match the two entries of the vector. The definition points straight into
    // that vector, so the pointer is taken back at the end of the test.
    item_res.row(rack_def)->pickable_count = 2;
    item_res.parts_for(rack_def).pickables = hooks.data();
    Room& own = add_room(2, 2, 9, 9, 1);
    Item& rack = *make<Item>(rack_def, at(4), at(4));
    add_test_room_item(own, rack.number);

    UnitGuest& g = guest();
    UnitGuest& m = dynamic_cast<UnitGuest&>(unit_on_cell(6, 6, 3));
    make_test_party(g, {&m});
    g.block.room = m.block.room = own.number;
    m.choose_carry_item_spot();
    EXPECT_EQ(+m.block.carry_spot_item, 0) << "companions carry nothing";

    // The spot: the rack, its first or third place, the pickable beside it
    // kept for the bag; nothing is shown yet.
    TestRandom seeds(116);
    bool first = false, third = false;
    for (int32_t i = 0; i < 20; ++i) {
        misc.set_seed(seeds.next());
        // Both pickables are emptied for each round, because the round before reserved one of them
        // and a taken one could not be chosen again.
        rack.itempick_set(1, 0);
        rack.itempick_set(2, 0);
        g.choose_carry_item_spot();
        ASSERT_EQ(+g.block.carry_item_type, bag);
        EXPECT_EQ(g.carried_type[1], 0);
        ASSERT_EQ(+g.block.carry_spot_item, rack.number);
        const int32_t place = g.block.carry_spot_place;
        ASSERT_TRUE(place == 1 || place == 3) << place;
        EXPECT_EQ(+g.block.carry_spot_place_next, place + 1);
        // Place 1 goes with pickable 1 and place 3 with pickable 2. The chosen one already holds
        // the bag's number, which reserves it, while the other stays free.
        EXPECT_EQ(rack.itempick_code(place == 1 ? 1 : 2), bag);
        EXPECT_EQ(rack.itempick_code(place == 1 ? 2 : 1), 0);
        (place == 1 ? first : third) = true;
    }
    EXPECT_TRUE(first && third);

    // In its room it goes to the place after its spot, the bag shown.
    g.go_to_carry_item_spot();
    const Order* o = g.order_queue->count() == 1 ? g.order_queue->get(1) : nullptr;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(+o->p[0], rack.number);
    // The place is in the lower 16 bits of the parameter, so the upper ones are masked off before
    // the comparison.
    EXPECT_EQ(+o->p[1] & 0xFFFF, +g.block.carry_spot_place_next);
    EXPECT_EQ(+g.guest_flag, 1);
    // The order is dropped without being carried out, so the next check can again expect exactly
    // one.
    g.order_queue->orders.clear(0);

    // Putting it away: a rack with a free pickable is walked to while the
    // tries last; the pickables are freed again.
    g.clear_put_down_pickables();
    EXPECT_EQ(rack.itempick_code(1), 0);
    EXPECT_EQ(rack.itempick_code(2), 0);
    g.take_carry_item(bag);
    EXPECT_EQ(g.put_away_carry_item(), 0) << "on its way to the rack";
    ASSERT_EQ(g.order_queue->count(), 1);
    // This walk leads to the spot itself, place 1 or 3, whereas fetching the bag led to the place
    // after it.
    EXPECT_EQ(+g.order_queue->get(1)->p[1] & 0xFFFF, +g.block.carry_spot_place);
    EXPECT_EQ(g.carried_type[1], bag);
    g.order_queue->orders.clear(0);
    // Past ten tries the rack is given up: the bag is put down and its
    // spot forgotten.
    g.action.tries = 11;
    EXPECT_EQ(g.put_away_carry_item(), 1);
    EXPECT_EQ(g.carried_type[1], 0);
    EXPECT_EQ(+g.guest_flag, 0);
    EXPECT_EQ(+g.block.carry_spot_item, 0);
    EXPECT_EQ(+g.block.carry_spot_place, 0);
    EXPECT_EQ(+g.block.carry_spot_place_next, 0);
    rack.itempick_set(1, 0);
    rack.itempick_set(2, 0);
    item_res.parts_for(rack_def).pickables = nullptr;
}

TEST_F(GuestDishTest, ACourseIsTriedThreeTimesForADishWithinTheBudget)
{
    UnitGuest& g = guest();
    RoomKind2& r = restaurant();
    // The first course offers the dish of 10 and the one of 100; the
    // others nothing. Within a budget of 50 only the first fits.
    const int32_t dear = 3;
    // The first course now lists food 1 and then food 3, so a draw of 1 picks the dish of 10 and a
    // draw of 2 the one of 100, which is above the budget.
    r.menu_list(1, 1)->add(&dear);
    r.menu_list(1, 2)->clear(0);
    r.menu_list(1, 3)->clear(0);
    TestRandom seeds(3);
    int32_t chosen = 0, missed = 0;
    for (int32_t i = 0; i < 200; ++i) {
        const uint32_t seed = seeds.next();
        misc.set_seed(seed);
        bool found = false;
        // Repeats the expected draws in advance: up to three picks out of two, stopping at the
        // first cheap one. It relies on choose_dishes drawing in the same order and the same
        // range.
        for (int32_t t = 0; t < 3 && !found; ++t)
            found = misc.random_range(1, 2) == 1;
        // The seed is set again so that the real choice gets the same random numbers as the
        // prediction above.
        misc.set_seed(seed);
        g.clear_dishes();
        EXPECT_EQ(g.choose_dishes(r.number, 50.0f), found ? 1 : 0);
        EXPECT_EQ(+g.block.dishes[0].food, found ? 1 : 0);
        (found ? chosen : missed) += 1;
    }
    // Three dear draws in a row come up about once in eight, so some 25 of the 200 rounds should
    // miss. The bound of 5 makes sure that the failing path was really taken.
    EXPECT_GT(missed, 5) << "three dear draws in a row";
    EXPECT_GT(chosen, missed);
}

} // namespace
