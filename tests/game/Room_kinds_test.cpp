// The room kinds without staff: charges, costs and order codes, the pool
// room's charges and guest action, the meeting operations of plain rooms;
// and the restaurant's menus and kitchen scores.
#include "RoomFixture.h"

#include "support/TestRandom.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"

#include "ilib/Dynarr.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomKinds.h"
#include "tables/FoodTables.h"
#include "tables/TaskRes.h"
#include "units/UnitArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using room_test::RoomFixture;

// Rooms are made directly by code, which decides their class, and a layout is tied to them by
// number where a price is needed. Many results are drawn at random, so tests either check the
// range over many draws or pick a seed that forces a certain draw.
class RoomKindsTest : public RoomFixture
{
public:
    void SetUp() override
    {
        RoomFixture::SetUp();
        misc.set_seed(TestRandom(132).next());
    }
    // The code must be one whose room class is K or derives from it, or the reference cast throws.
    // Without a layout the room keeps the one add_test_room gave it.
    template <class K> K& room_of(int32_t code, Layout* l = nullptr)
    {
        Room& r = add_test_room(floor->number, 2, 2, 9, 9, code);
        if (l)
            r.layout = l->number;
        return dynamic_cast<K&>(r);
    }
    // The seed that makes the next misc.random_range(lo, hi) draw k.
    static uint32_t seed_for(int32_t lo, int32_t hi, int32_t k)
    {
        // Tries seeds from 1 upwards. The generator has already made the draw when this returns,
        // so the caller must set the seed again. k has to lie within lo..hi, or no seed would
        // match and the loop would not end.
        for (uint32_t s = 1;; ++s) {
            misc.set_seed(s);
            if (misc.random_range(lo, hi) == k) {
                return s;
            }
        }
    }
};

TEST_F(RoomKindsTest, TheGuestRoomsClassSevenChoiceByUseKind)
{
    for (int32_t t : {21, 22, 24})
        type(t, 7, 'F');
    auto& r = room_of<RoomKind1>(1);
    const int32_t d22 = def(22), d21 = def(21), d24 = def(24);
    for (int32_t d : {d22, d21, d24})
        interactions(d, {{0, 0, 0, 0, 1}});
    // Returns the item and not its number, so that a test can change its groups later.
    auto add = [&](int32_t d) {
        Item& it = *item_array.get(item_array.add_item(d));
        add_test_room_item(r, it.number);
        return &it;
    };
    EXPECT_EQ(r.choose_class7_item(3, 0), 0);
    const int32_t only22 = add(d22)->number;
    EXPECT_EQ(r.choose_class7_item(1, 0), only22) << "kind 1 falls back to 21..23";
    // Type 22 leaves the room, so the choices below are between 24 and 21 alone.
    r.forget_item(only22);
    Item* t24 = add(d24);
    const int32_t t21 = add(d21)->number;
    // Use kind 2 takes type 21 even with a free type 24 in the room, while kind 1 prefers the 24.
    EXPECT_EQ(r.choose_class7_item(2, 0), t21);
    EXPECT_EQ(r.choose_class7_item(1, 0), t24->number);
    t24->occupied_groups = 1;
    EXPECT_EQ(r.choose_class7_item(1, 0), t21) << "a full type-24 item is never chosen";
}

TEST_F(RoomKindsTest, ChargesAndValuesOfLayoutsAndAreas)
{
    Layout& l = layout(5, 8, 8);
    l.price = 40;
    LayoutArea& a = area_in(l, 18, 1, 1, 3, 3);
    a.price = 100;
    Layout& other = layout(5, 8, 8);
    LayoutArea& foreign = area_in(other, 18, 1, 1, 3, 3);
    auto& r = room_of<RoomKind5>(5, &l);
    // Without an area the layout's price counts: half of 40 x 3 is 60, with no random part.
    EXPECT_EQ(r.area_charge(3, 0), 60);
    // This area belongs to another layout, so it has no charge here, although its kind is the
    // same.
    EXPECT_EQ(r.area_charge(3, foreign.number), 0);
    // Half of 100 x 2 is 100, and the draw moves it by about a twentieth either way.
    const int32_t c = r.area_charge(2, a.number);
    EXPECT_GE(c, 94);
    EXPECT_LE(c, 105);
    const struct
    {
        int32_t layout, area, count, expected;
    } values[] = {{l.number, 0, 2, 80},         {0, 0, 2, 0},
                  {l.number, a.number, 3, 300}, {l.number, foreign.number, 3, 0},
                  {l.number + 70000, 0, 1, 0},  {l.number, 4242, 1, 0}};
    for (const auto& v : values)
        EXPECT_EQ(r.layout_value(v.layout, v.area, v.count), v.expected)
            << v.layout << " " << v.area;
}

TEST_F(RoomKindsTest, AllTwelveAreaKindsAndTheMeetingTrio)
{
    auto& r5 = room_of<RoomKind5>(5);
    // Eleven of the twelve kinds; one missing is enough for the answer to be no.
    for (int32_t k = 18; k <= 28; ++k)
        add_test_area(r5, k, 3, 3, 4, 4, k);
    EXPECT_FALSE(r5.has_all_area_kinds()) << "29 is missing";
    add_test_area(r5, 29, 3, 3, 4, 4, 29);
    EXPECT_TRUE(r5.has_all_area_kinds());

    Room& meeting = add_test_room(floor->number, 12, 2, 19, 9, 6);
    add_test_area(meeting, 1, 13, 3, 14, 4, 30);
    add_test_area(meeting, 2, 15, 3, 16, 4, 32);
    // The trio is kinds 30, 31 and 32. Kind 31 comes last here, so the order of adding does not
    // matter.
    EXPECT_FALSE(meeting.has_meeting_areas());
    add_test_area(meeting, 3, 17, 3, 18, 4, 31);
    EXPECT_TRUE(meeting.has_meeting_areas());
    // Three areas are present but the count is 1, so it is not a count of the whole trio.
    EXPECT_EQ(meeting.count_meeting_areas(), 1);
}

TEST_F(RoomKindsTest, OrderCodesByWeight)
{
    auto& r8 = room_of<RoomKind8>(8);
    for (int32_t k = 1; k <= 15; ++k) {
        // pick_order must draw from 1..15 first, so this seed decides the result. The weights out
        // of 15 are 1 for code 11, 1 for 91, 10 for 36, 1 for 43 and 2 for 52.
        misc.set_seed(seed_for(1, 15, k));
        int32_t count = 0;
        const int32_t code = r8.pick_order(count);
        const int32_t expected = k == 1 ? 11 : k == 2 ? 91 : k <= 12 ? 36 : k == 13 ? 43 : 52;
        EXPECT_EQ(code, expected) << k;
        EXPECT_EQ(count, code == 11 || code == 43 ? 2 : 1) << k;
    }
    auto& r7 = room_of<RoomKind7>(7);
    const struct
    {
        // Out of 19 values, a draw gives either an order or an activity, and the other one is 0.
        int32_t k, order, activity, count;
    } cases[] = {{1, 11, 0, 2},  {2, 0, 35, 1},  {4, 0, 35, 1},  {5, 0, 351, 1},
                 {6, 0, 118, 1}, {11, 43, 0, 2}, {12, 52, 0, 1}, {19, 53, 0, 1}};
    for (const auto& c : cases) {
        misc.set_seed(seed_for(1, 19, c.k));
        // The 9s are not expected anywhere, so an output that pick_order left unwritten would show
        // up.
        int32_t order = 9, activity = 9, count = 9;
        EXPECT_EQ(r7.pick_order(order, activity, count), 1);
        EXPECT_EQ(order, c.order) << c.k;
        EXPECT_EQ(activity, c.activity) << c.k;
        EXPECT_EQ(count, c.count) << c.k;
    }
}

TEST_F(RoomKindsTest, KindElevenDiscountsWithinTheWhole)
{
    Layout& l = layout(11, 8, 8);
    kind(11).min_price = 10, kind(11).max_price = 90;
    auto& r = room_of<RoomKind11>(11, &l);
    r.type_code = 11;
    EXPECT_TRUE(r.price_in_range(90));
    EXPECT_FALSE(r.price_in_range(91));
    EXPECT_FALSE(r.price_in_range(9));
    // 256 + 50 is 306, whose low byte is 50 and lies within 10..90.
    EXPECT_TRUE(r.price_in_range(256 + 50)) << "taken as a byte";
    l.price = 0;
    for (int i = 0; i < 40; ++i) {
        const int32_t c = r.charge(2);
        EXPECT_GE(c, 100);
        EXPECT_LE(c, 200);
    }
    EXPECT_EQ(r.charge(0), 0);
    // For this kind the layout's price works as a discount: at 100 or more nothing is left to
    // charge, and 150 does not turn the charge negative.
    for (int32_t price : {100, 150}) {
        l.price = price;
        EXPECT_EQ(r.charge(3), 0) << price;
    }
    // 300 does not fit a byte, and 300 - 256 leaves 44. The price is stored without being held to
    // the kind's range of 10 to 90.
    r.set_price(300);
    EXPECT_EQ(l.price, 44) << "set as a byte";
    // With a type code other than 11 there is no base charge, even though the object is still a
    // RoomKind11.
    r.type_code = 15;
    EXPECT_EQ(r.base_charge(), 0);
}

TEST_F(RoomKindsTest, MeetingPricesCostsAndAreas)
{
    Layout& l = layout(6, 8, 8);
    LayoutArea& hall = area_in(l, 30, 1, 1, 3, 3);
    LayoutArea& side = area_in(l, 31, 4, 1, 6, 3);
    hall.price = 50, side.price = 50;
    Room& r = add_test_room(floor->number, 2, 2, 9, 9, 6);
    r.layout = l.number;
    // A kind 31 area is priced by the count, 50 x 4 = 200, while the kind 30 hall below costs a
    // flat 50.
    EXPECT_EQ(r.meeting_area_price(static_cast<int16_t>(side.number), 4), 200);
    EXPECT_EQ(r.meeting_area_price(static_cast<int16_t>(hall.number), 4), 50);
    EXPECT_EQ(r.meeting_area_price(0, 4), 0);
    // The cost is about half of the price of 200, moved a little by the draw.
    const int32_t cost = r.meeting_area_cost(side.number, 4);
    EXPECT_GE(cost, 94);
    EXPECT_LE(cost, 105);

    RoomArea& a = add_test_area(r, hall.number, 3, 3, 5, 5, 30);
    // Both room areas point at the same layout area. Its 3 uses are therefore counted once for
    // each of them, which gives the 6 below.
    RoomArea& b = add_test_area(r, hall.number, 6, 3, 8, 5, 30);
    hall.daily_uses[0] = 3;
    EXPECT_EQ(r.meeting_area_use_sum(), 6);
    Unit& u = add_test_unit_of_class();
    // The holder is a field of the derived class, so the cast also proves that kind 30 made that
    // class; a wrong one gives null and stops the test.
    auto* held = dynamic_cast<RoomAreaKind30*>(&b);
    ASSERT_NE(held, nullptr);
    held->holder = u.unit_number;
    EXPECT_EQ(r.meeting_area_of_unit(u.unit_number), b.number);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(r.pick_free_meeting_area(), a.number);
    held->holder = 0;
    EXPECT_EQ(r.meeting_area_of_unit(u.unit_number), 0);
}

TEST_F(RoomKindsTest, PoolRoomCharges)
{
    Layout& l = layout(10, 8, 8);
    l.price = 100;
    auto& pool_room = room_of<RoomKind10>(10, &l);
    for (int i = 0; i < 50; ++i) {
        // With a price of 100 the pool room charges 40 in the middle, give or take a twentieth, so
        // 38 to 42.
        const float c = pool_room.random_charge();
        EXPECT_GE(c, 38.0f);
        EXPECT_LE(c, 42.0f);
        // The same room through RoomKindC's function gives half the price instead, 50 give or take
        // a twentieth.
        const float other = RoomKindC::random_charge(pool_room);
        EXPECT_GE(other, 47.5f);
        EXPECT_LE(other, 52.5f);
    }
    EXPECT_EQ(pool_room.layout_price(0), 0);
    EXPECT_EQ(pool_room.layout_price(static_cast<int16_t>(l.number)), 100);
}

TEST_F(RoomKindsTest, PoolRoomActionsSplitThirtySeventy)
{
    auto& pool_room = room_of<RoomKind10>(10);
    std::map<int32_t, int> seen;
    // Called with unit 0 and true, the function gives back a drawn kind without needing a unit, so
    // the split can be counted.
    for (int i = 0; i < 1000; ++i)
        ++seen[pool_room.start_unit_action(0, true)];
    EXPECT_EQ(seen.size(), 2u);
    // Of 1000 draws 300 are expected, with a standard deviation of about 14.5, so 60 is roughly
    // four of them. The size is checked first because reading seen[32] would add the key.
    EXPECT_NEAR(seen[32], 300, 60);
    EXPECT_NEAR(seen[69], 700, 60);

    EXPECT_EQ(pool_room.start_unit_action(4242, false), 0);
    Unit& staff = add_test_unit_of_class();
    EXPECT_EQ(pool_room.start_unit_action(staff.unit_number, false), 0) << "no guest";
    Unit& g = add_test_unit_of_class();
    // A customer number other than 0 is what makes the unit a guest; the staff unit above has none
    // and is refused.
    g.customer = 5;
    g.action.kind = 7;
    const int32_t kind = pool_room.start_unit_action(g.unit_number, false);
    EXPECT_TRUE(kind == 32 || kind == 69);
    EXPECT_EQ(g.action.kind, kind);
    EXPECT_EQ(g.action.target, pool_room.number);
    // The new action does not discard the old one: kind 7 moves to the first suspended slot and
    // the drawn kind takes its place.
    EXPECT_EQ(g.suspended_count, 1);
    EXPECT_EQ(g.suspended_actions[0].kind, 7) << "the walk it was on waits";
}

// ---- the restaurant's menus

class MenuTest : public RoomKindsTest
{
public:
    // Foods and cuisines back the global tables through raw pointers, so they must outlive each
    // use of the tables, and TearDown clears the pointers.
    std::vector<FoodRow> foods;
    std::vector<CuisineRow> cuisines;

    void TearDown() override
    {
        food_res.records = nullptr, food_res.count = 0;
        cuisine_res.records = nullptr, cuisine_res.count = 0;
        RoomKindsTest::TearDown();
    }
    // Foods by name, type, cuisine mask and availability.
    void set_foods(std::initializer_list<std::tuple<const char*, int, uint32_t, bool>> list)
    {
        foods.clear();
        for (const auto& [name, t, mask, on] : list) {
            FoodRow& f = foods.emplace_back();
            // Taken after the row was added, so foods are numbered from 1 in the order of the
            // list.
            f.head.number = static_cast<uint16_t>(foods.size());
            std::snprintf(f.head.name, sizeof f.head.name, "%s", name);
            f.type = static_cast<uint16_t>(t);
            // Bit c stands for cuisine c: 4 is cuisine 2, 8 is cuisine 3, and 4 | 8 belongs to
            // both.
            f.cuisine_mask = mask;
            f.on_menu = on ? 1 : 0;
            f.base_price = 3.0f;
        }
        // The pointer is taken once the rows are complete, since adding a food could move the
        // vector's storage.
        food_res.records = reinterpret_cast<uint8_t*>(foods.data());
        food_res.count = static_cast<int32_t>(foods.size());
        cuisines.assign(5, CuisineRow{});
        cuisine_res.records = reinterpret_cast<uint8_t*>(cuisines.data());
        cuisine_res.count = 5;
    }
    RoomKind2& restaurant(Layout* l = nullptr)
    {
        auto& r = room_of<RoomKind2>(2, l);
        // The menu calls work on the current cuisine, so it is set to 2 to match the mask 4 most
        // foods here carry.
        r.set_cuisine(2);
        return r;
    }
};

TEST_F(MenuTest, RowsGatherThreeDishesOfACourse)
{
    set_foods({{"D", 1, 4, true},
               {"B", 1, 4, true},
               {"A", 1, 4, true},
               {"C", 1, 4, true},
               {"S2", 2, 4, true},
               {"S1", 2, 4, true}});
    auto& r = restaurant();
    for (int32_t f = 1; f <= 4; ++f)
        ASSERT_EQ(r.add_food_to_menu(f), 1);
    // Four dishes of one course need two rows, three in the first and one in the second.
    EXPECT_EQ(r.menu_row_count(), 2);
    r.add_food_to_menu(5);
    r.add_food_to_menu(6);
    EXPECT_EQ(r.menu_row_count(), 3);
    int32_t first = 0, last = 0;
    EXPECT_EQ(r.menu_course_of(2, first, last), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(r.menu_course_of(3, first, last), 2);
    // Past the last row the course is 0, and first is set back to 0 instead of keeping its old
    // value.
    EXPECT_EQ(r.menu_course_of(4, first, last), 0);
    EXPECT_EQ(first, 0);
    const struct
    {
        // Rows count from 1 and columns from 0. Dishes are sorted by name within a course: A, B
        // and C are foods 3, 2 and 4 in row 1, and D, food 1, opens row 2. A place without a dish
        // gives 0.
        int32_t row, column, food;
    } dishes[] = {{1, 0, 3}, {1, 1, 2}, {1, 2, 4}, {2, 0, 1}, {2, 1, 0},
                  {3, 0, 6}, {3, 1, 5}, {3, 2, 0}, {4, 0, 0}, {1, 3, 0}};
    for (const auto& d : dishes)
        EXPECT_EQ(r.menu_dish_at(d.row, d.column), d.food) << d.row << "," << d.column;
    EXPECT_EQ(r.menu_dish_count(), 6);
}

TEST_F(MenuTest, AddingAndRemovingRefuseWhatCannotChange)
{
    set_foods({{"A", 1, 4, true}, {"B", 1, 4, false}});
    auto& r = restaurant();
    EXPECT_EQ(r.add_food_to_menu(1), 1);
    EXPECT_EQ(r.add_food_to_menu(1), 0) << "twice";
    EXPECT_EQ(r.add_food_to_menu(2), 0) << "not available";
    EXPECT_EQ(r.add_food_to_menu(0), 0);
    EXPECT_EQ(r.add_food_to_menu(3), 0);
    // Food 2 was refused above, so there is nothing to remove and the answer is 0.
    EXPECT_EQ(r.remove_food_from_menu(2), 0);
    EXPECT_EQ(r.menu_row_count(), 1);
    EXPECT_TRUE(r.has_food_on_menu(1));
    EXPECT_EQ(r.remove_food_from_menu(1), 1);
    EXPECT_FALSE(r.has_food_on_menu(1));
    // The row goes with its last dish; no empty row stays behind.
    EXPECT_EQ(r.menu_row_count(), 0);
}

TEST_F(MenuTest, FillingTakesThreeATypeWithoutTheAllFlag)
{
    set_foods({{"E", 1, 4, true},
               {"D", 1, 4, true},
               {"C", 1, 4, true},
               {"B", 1, 4, true},
               {"X", 1, 2, true},
               {"N", 1, 4, false},
               {"S", 3, 4 | 8, true}});
    auto& r = restaurant();
    // At most three of a type, taken in food order: E, D and C of type 1, then S as the only one
    // of type 3, four in all.
    r.fill_cuisine_menu(2, false);
    EXPECT_EQ(r.menu_dish_count(), 4);
    EXPECT_TRUE(r.has_food_on_menu(1));
    EXPECT_TRUE(r.has_food_on_menu(3));
    EXPECT_FALSE(r.has_food_on_menu(4)) << "the fourth of its type";
    // The foods are picked by number but shown by name, so C, which is food 3, comes first.
    EXPECT_EQ(r.menu_dish_at(1, 0), 3) << "sorted by name";
    r.fill_cuisine_menu(2, true);
    // The flag lifts the limit of three, so B joins and makes five. It does not let in X, whose
    // mask is for cuisine 1, or N, which is not available.
    EXPECT_EQ(r.menu_dish_count(), 5);
    EXPECT_FALSE(r.has_food_on_menu(5)) << "another cuisine";
    EXPECT_FALSE(r.has_food_on_menu(6)) << "not available";
    // Fills more than the current cuisine: after the switch to 3 its menu holds S, the one food
    // with bit 8.
    r.fill_menu(false);
    r.set_cuisine(3);
    EXPECT_EQ(r.menu_dish_count(), 1);
}

TEST_F(MenuTest, CuisineStylesAndDishPrices)
{
    set_foods({{"A", 1, 4, true}});
    Layout& l = layout(2, 8, 8);
    l.price = 5;
    auto& r = restaurant(&l);
    EXPECT_EQ(r.set_cuisine(0), 0);
    EXPECT_EQ(r.cuisine, 2);
    // A number above 5 is refused, yet the answer is 5 and not 0. The cuisine stays 2, so a result
    // other than 0 alone does not tell that it changed.
    EXPECT_EQ(r.set_cuisine(6), 5);
    EXPECT_EQ(r.cuisine, 2);
    EXPECT_EQ(r.set_cuisine(4), 4);
    EXPECT_EQ(r.set_menu_style(7), 1);
    // 0 because the style already is 7, so nothing changed.
    EXPECT_EQ(r.set_menu_style(7), 0);
    // Each cuisine has its own style, stored from index 0, so cuisine 4 uses slot 3.
    EXPECT_EQ(r.menu_style[3], 7);
    // The food's base price of 3.0 comes back although the layout's price is 5; a food that does
    // not exist costs 0.
    EXPECT_FLOAT_EQ(r.dish_price(1), 3.0f);
    EXPECT_FLOAT_EQ(r.dish_price(2), 0.0f);
}

TEST_F(MenuTest, KitchenScores)
{
    auto& r = restaurant();
    // Without a station there is no station cost to divide by, and the score is a plain 0.
    EXPECT_FLOAT_EQ(r.kitchen_score(), 0.0f) << "no stations, no equipment";
    EXPECT_FLOAT_EQ(r.score_class54(), 0.0f);
    type(82, 80, 'F');
    type(393, 5, 'F');
    const int32_t station = def(82);
    const int32_t equipment = def(393, 32, 32, 40, 100);
    for (int i = 0; i < 2; ++i)
        add_test_room_item(r, item_array.add_item(station));
    for (int i = 0; i < 4; ++i)
        add_test_room_item(r, item_array.add_item(equipment));
    // Without a salary row the pay term counts 0; the equipment term is
    // 400 x 2 / 4 over the station's cost scaled by its class (its monthly
    // maintenance), not its cost.
    tables.defs[static_cast<size_t>(station - 1)].cost = 500;
    // The two values differ so that the result tells which one is used: 200 / 50 is 4, while the
    // cost of 500 would give 0.4. Definitions are numbered from 1, hence the index less one.
    tables.defs[static_cast<size_t>(station - 1)].maintenance = 50;
    EXPECT_FLOAT_EQ(r.kitchen_score(), 200.0f / 50.0f);
}

TEST_F(MenuTest, TheThirtyListsRoundTripWithTheRoom)
{
    set_foods({{"A", 1, 4, true}, {"B", 6, 4, true}});
    Layout& l = layout(2, 8, 8);
    auto& r = restaurant(&l);
    r.add_food_to_menu(1);
    r.add_food_to_menu(2);
    // Both foods went in under cuisine 2. Saving with cuisine 5 current proves that the lists of
    // the other cuisines are written too.
    r.set_cuisine(5);
    const std::string path = ::testing::TempDir() + "restaurant.bin";
    {
        // The block ends the writing File's life before the same path is opened for reading.
        File f;
        f.create(path.c_str(), 0, 1);
        ASSERT_EQ(r.save(f), 1);
    }
    auto& back = room_of<RoomKind2>(2, &l);
    {
        File f;
        f.open(path.c_str(), 0, 1);
        ASSERT_EQ(back.load(f), 1);
    }
    EXPECT_EQ(back.cuisine, 5);
    // Back to the cuisine the foods were added under, as the menu queries below look at the
    // current one.
    back.set_cuisine(2);
    EXPECT_TRUE(back.has_food_on_menu(1));
    EXPECT_TRUE(back.has_food_on_menu(2));
    // One dish each of types 1 and 6: different courses never share a row, so there are two rows.
    EXPECT_EQ(back.menu_row_count(), 2);
    ASSERT_NE(back.menu_list(2, 6), nullptr);
    EXPECT_EQ(back.menu_list(2, 6)->count(), 1);
}

TEST_F(RoomKindsTest, RentLevelsAreTheStaffedKindsServiceLevels)
{
    struct Case
    {
        int32_t code, level;
        bool taken;
        // The level after the call. Codes 2 to 4 start at 5 and take levels from 1 to 10; a
        // refused level leaves the 5. Other codes stay at 0 and refuse even a level within the
        // range.
        int32_t after;
    } cases[] = {
        {2, 2, true, 2}, {2, 10, true, 10}, {2, 0, false, 5}, {2, 11, false, 5}, {3, 1, true, 1},
        {4, 7, true, 7}, {4, -3, false, 5}, {1, 3, false, 0}, {8, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " level " << c.level);
        Room& r = add_test_room(floor->number, 2, 2, 9, 9, c.code);
        EXPECT_EQ(r.rent_level(), c.code >= 2 && c.code <= 4 ? 5 : 0) << "a new room's";
        EXPECT_EQ(r.set_rent(c.level), c.taken);
        EXPECT_EQ(r.rent_level(), c.after);
    }
}

TEST_F(RoomKindsTest, ARateStepRaisesThePriceByLessThanItsSpanWithinTheKindsBounds)
{
    Layout& l = layout(guest, 4, 4);
    Room& r = add_test_room(floor->number, 2, 2, 9, 9, guest);
    r.layout = l.number;
    std::map<int32_t, int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        // Set back on each turn, so the map collects single steps and not their sum.
        l.price = 50;
        r.adjust_rate(4);
        ++seen[l.price];
    }
    // A span of 4 adds 0 to 3, giving the four prices 50 to 53; a step may thus leave the price as
    // it was.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.begin()->first, 50);
    EXPECT_EQ(seen.rbegin()->first, 53);
    // The kind's highest price bounds it; a span below 1 and a room
    // without its layout change nothing.
    l.price = 199;
    for (int i = 0; i < 50; ++i)
        r.adjust_rate(4);
    // Read from the kind's own row, so the check follows the table's highest price.
    const int32_t highest = kind(guest).max_price;
    EXPECT_LE(l.price, highest);
    l.price = 50;
    r.adjust_rate(0);
    EXPECT_EQ(l.price, 50);
    // The price is reached through the room's layout number, so with 0 there the old layout is
    // left alone.
    r.layout = 0;
    r.adjust_rate(4);
    EXPECT_EQ(l.price, 50);
}

} // namespace
