// Dining, coffee and restaurant tables: seats counted from the set, seat
// holders and their sides, the serving order, partners across the table,
// the places that belong to a seat, the state record, serving, clearing
// with the room's staff, tableware paid through the firm, and the saved
// blocks.
#include "ItemSaveFile.h"
#include "ItemStaffFixture.h"

#include "firms/Group.h"
#include "items/ItemPickGroup.h"
#include "items/ItemSet.h"
#include "support/TestParty.h"
#include "support/TestRoom.h"
#include "tables/FoodTables.h"
#include "tables/InteractionScriptRes.h"

#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <vector>

namespace {

using item_test::StaffTest;

// Fixture for the tests below. SetUp() makes the item definitions and one empty set; table() then
// fills that set with a table and its members. A test that runs several cases clears
// item_set_array and fetches a new set between them, since `set` must point to a live entry before
// the next table() call.
class DiningTest : public StaffTest
{
public:
    int32_t chair = 0;   // one seat
    int32_t bench = 0;   // two seats
    int32_t cabinet = 0; // class 8 of another type: no seat
    int32_t saucer_dish = 0;
    int32_t cake = 0;
    int32_t plate = 0;
    int32_t glass = 0;
    int32_t coffee_plate = 0;
    ItemSet* set = nullptr;
    // Backing store of food_res: add_food() points food_res.records into this vector, and
    // TearDown() drops that pointer before the vector is destroyed with the fixture.
    std::vector<FoodRow> food_rows;

    // A one-cell position (dx, dy) cells from the item.
    static ItemInteract cell(int32_t type, int32_t dx, int32_t dy, int32_t group = 1)
    {
        // A cell is 32 units wide and the bounds are relative to the item, so cell(3, -1, 0)
        // covers x from -32 to 0 and y from 0 to 32.
        return position(type, group, dx * 32.0f, dy * 32.0f, (dx + 1) * 32.0f, (dy + 1) * 32.0f);
    }

    void SetUp() override
    {
        StaffTest::SetUp();
        // A fixed seed makes the random serving orders and places repeat from run to run, so the
        // tests that collect results over many draws stay stable.
        misc.set_seed(4242);
        chair = add_def(ItemDiningTable::seat_class, 30, {});
        bench = add_def(ItemDiningTable::bench_class, ItemDiningTable::bench_type, {});
        // Has the bench's class but another type, so the seat tests can show that the class alone
        // does not make a member a seat.
        cabinet = add_def(ItemDiningTable::bench_class, 24, {});
        saucer_dish = add_def(0, ItemDiningTable::saucer_dish_type, {});
        cake = add_def(0, 412, {});
        plate = named_def("DEMO\\PLATE", 0);
        // The glass and the coffee plate are never handed to a table by a test. They turn up only
        // in expectations, as the tableware that the tables put out themselves.
        glass = named_def("ResGlass", 0);
        coffee_plate = named_def("CoffeePlate", 0);
        set = item_set_array.get(item_set_array.add_set_plain());
    }
    void TearDown() override
    {
        item_set_array.clear();
        free_test_rooms();
        group_list.clear();
        food_res.records = nullptr;
        food_res.count = 0;
        StaffTest::TearDown();
    }

    // Returns the number of the new definition. The cost matters only where tableware is paid for;
    // elsewhere it is 0.
    int32_t named_def(const char* name, int32_t cost)
    {
        ItemDef& d = tables.add_def(name);
        d.cost = cost;
        return d.head.number;
    }
    void join(Item& item)
    {
        int32_t i = 0;
        // Entries fill from the front and 0 marks a free one, so members keep their joining order.
        // The set must still have a free entry.
        while (set->items[i] != 0) {
            ++i;
        }
        set->items[i] = item.number;
        // The link goes both ways: the set lists the item's number and the item holds the set's
        // number. A table finds its seats through this link, and one that was never joined counts
        // none.
        item.item_set = set->number;
    }
    // The table first in the set, then the members.
    template <class T>
    T* table(int32_t type, std::vector<int32_t> members, std::vector<ItemInteract> list = {})
    {
        // When the set is empty the table lands in items[0] and member k in items[k], which the
        // seat holder test relies on. A second call without a fresh set appends another table that
        // shares the same seats.
        T* t = make<T>(add_def(14, type, std::move(list)));
        join(*t);
        for (int32_t m : members) {
            join(*make<Item>(m));
        }
        return t;
    }
    // Groups of `slots` slots each, every slot holding `def` by default.
    static void give_groups(Item& item, int32_t groups, int32_t slots, int32_t def = 0)
    {
        item.pick_group_count = static_cast<uint16_t>(groups);
        item.pick_groups = std::make_unique<PickGroupEntry[]>(static_cast<size_t>(groups));
        for (int32_t i = 0; i < groups; ++i) {
            PickGroupEntry& g = item.pick_groups[static_cast<size_t>(i)];
            // Group numbers start at 1, as do the group and slot arguments of slot_code() and
            // set_slot(), while the arrays are indexed from 0.
            g.group = static_cast<uint8_t>(i + 1);
            g.slot_count = static_cast<uint8_t>(slots);
            g.slots = std::make_unique<PickableEntry[]>(static_cast<size_t>(slots));
            for (int32_t j = 0; j < slots; ++j) {
                Item::itempick_entry_init(g.slots[static_cast<size_t>(j)], def);
            }
        }
    }
    // Food n + 1 with its plate and its serving flags.
    int32_t add_food(int32_t plate_def, uint8_t flags)
    {
        FoodRow r{};
        // Numbers start at 1, which leaves 0 to mean that nothing is ordered.
        r.head.number = static_cast<uint16_t>(food_rows.size() + 1);
        r.item = static_cast<uint16_t>(plate_def);
        r.tableware = flags;
        food_rows.push_back(r);
        // Set again after each push_back, because a growing vector may move its rows and leave the
        // old pointer dangling.
        food_res.records = reinterpret_cast<uint8_t*>(food_rows.data());
        food_res.count = static_cast<int32_t>(food_rows.size());
        return r.head.number;
    }
    // A guest sitting on the cell (dx, dy) from the table's cell (10, 10).
    Unit* guest(int32_t dx, int32_t dy) { return add_unit(10 + dx, 10 + dy); }
};

// ---- seats of the set

TEST_F(DiningTest, SeatsCountFromTheSetsMembersUpToFour)
{
    // A chair adds one seat, a bench two and the cabinet none, so {cabinet, chair, bench} gives 0
    // + 1 + 2 = 3. Sums above four are capped.
    const struct
    {
        std::vector<int32_t> members;
        int32_t seats;
    } cases[] = {
        {{}, 0},
        {{chair}, 1},
        {{bench}, 2},
        {{cabinet, chair, bench}, 3},
        {{bench, bench}, 4},
        // Five and six places: the seat order, dishes and values hold four.
        {{bench, bench, chair}, 4},
        {{bench, bench, bench}, 4},
    };
    for (const auto& c : cases) {
        auto* t = table<ItemDiningTableB>(47, c.members);
        EXPECT_EQ(t->seat_count(), c.seats) << c.members.size();
        // A full table still lays only its four seats.
        t->lay();
        // The order is random, so it is compared as a multiset. The zeros count too: three seats
        // must give 1, 2, 3 and one 0 in the unused entry.
        std::multiset<int32_t> order(t->seat_order, t->seat_order + ItemDiningTable::max_seats);
        std::multiset<int32_t> expected;
        for (int32_t s = 1; s <= ItemDiningTable::max_seats; ++s) {
            expected.insert(s <= c.seats ? s : 0);
        }
        EXPECT_EQ(order, expected) << c.members.size();
        item_set_array.clear();
        set = item_set_array.get(item_set_array.add_set_plain());
    }
    // A table outside any set has no members to count.
    ItemDiningTableB loose;
    EXPECT_EQ(loose.seat_count(), 0);
}

// Seats are numbered through the members in joining order, each bench taking two numbers. With
// {chair, chair, bench} the bench holds seats 3 and 4. Sides run 1, 2 on a bench that holds seats
// 1 and 2, but 2, 1 on one that holds seats 3 and 4.
TEST_F(DiningTest, SeatHoldersAndTheirSides)
{
    // The members' item numbers follow the table's: table, then members.
    const struct
    {
        std::vector<int32_t> members;
        int32_t seat;
        int32_t member; // 1-based among the members, 0 none
        int32_t side;   // 7: left as it was
    } cases[] = {
        {{bench}, 1, 1, 1},
        {{bench}, 2, 1, 2},
        {{bench}, 3, 0, 0},
        {{chair, chair, bench}, 1, 1, 1},
        {{chair, chair, bench}, 2, 2, 1},
        {{chair, chair, bench}, 3, 3, 2},
        {{chair, chair, bench}, 4, 3, 1},
        {{bench, bench}, 3, 2, 2},
        {{bench, bench}, 4, 2, 1},
        // A bench whose seats start at 2: its side is not told.
        {{chair, bench}, 2, 2, 7},
        {{chair, bench}, 3, 2, 7},
        {{cabinet, chair}, 1, 2, 1},
    };
    for (const auto& c : cases) {
        auto* t = table<ItemDiningTableB>(47, c.members);
        // 7 is no valid side, so it shows whether the call wrote anything. A seat that does not
        // exist sets the side to 0, while a bench starting at seat 2 leaves the 7 in place.
        int32_t side = 7;
        const int32_t holder = t->set_seat_item(c.seat, side);
        // items[0] is the table itself, so the 1-based member number indexes the set directly.
        EXPECT_EQ(holder, c.member ? set->items[c.member] : 0)
            << c.members.size() << " seat " << c.seat;
        EXPECT_EQ(side, c.side) << c.members.size() << " seat " << c.seat;
        EXPECT_EQ(t->seat_item(c.seat), holder);
        item_set_array.clear();
        set = item_set_array.get(item_set_array.add_set_plain());
    }
}

// ---- laying and the serving order

TEST_F(DiningTest, ServingOrderPairsSeatsAcrossOrBeside)
{
    // With four seats the partner sits across, pairing 1 with 3 and 2 with 4. With fewer seats the
    // partner has the neighbouring number. An odd last seat has no partner: three seats may be
    // served 2, 3, 1 but not 1, 3, 2.
    const struct
    {
        std::vector<int32_t> members;
        int32_t seats;
    } cases[] = {{{bench, bench}, 4}, {{bench, chair}, 3}, {{bench}, 2}, {{chair}, 1}};
    for (const auto& c : cases) {
        auto* t = table<ItemDiningTableB>(47, c.members);
        std::set<int32_t> firsts;
        for (int round = 0; round < 200; ++round) {
            // Leftovers put in before each lay(), to show that laying also clears the dishes and
            // the seat values of the previous round.
            t->set_entry(1, cake);
            t->set_seat_value(2, 9);
            t->lay();
            ASSERT_TRUE(t->is_laid());
            EXPECT_EQ(t->entry(1), 0);
            EXPECT_EQ(t->get_seat_value(2), 0);
            std::set<int32_t> seen;
            for (int32_t k = 0; k < c.seats; ++k) {
                seen.insert(t->seat_in_order(k));
            }
            // As many distinct seats as the table has, with 1 the lowest and the seat count the
            // highest, means that every seat appears exactly once.
            ASSERT_EQ(seen.size(), size_t(c.seats));
            EXPECT_EQ(*seen.begin(), 1);
            EXPECT_EQ(*seen.rbegin(), c.seats);
            firsts.insert(t->seat_in_order(0));
            // Every second seat is its predecessor's partner.
            for (int32_t k = 1; k < c.seats; k += 2) {
                const int32_t a = t->seat_in_order(k - 1);
                const int32_t b = t->seat_in_order(k);
                if (c.seats == 4) {
                    EXPECT_EQ(b, a <= 2 ? a + 2 : a - 2) << a;
                } else {
                    EXPECT_EQ(std::abs(b - a), 1) << a;
                }
            }
        }
        // Holds only because 200 rounds are far more than four seats need for each to be drawn
        // first at least once.
        EXPECT_EQ(firsts.size(), size_t(c.seats)) << "any seat is served first";
        item_set_array.clear();
        set = item_set_array.get(item_set_array.add_set_plain());
    }
}

// Being laid and being clean are separate states. lay() makes the table unavailable, finish_meal()
// frees it but leaves it to be cleared, and refresh_children() makes it clean again and empties
// the dishes and the serving order.
TEST_F(DiningTest, ALaidTableIsNotAvailableUntilTheMealEnds)
{
    auto* t = table<ItemDiningTableB>(47, {bench});
    EXPECT_TRUE(t->is_available());
    EXPECT_TRUE(t->is_clean());
    t->lay();
    EXPECT_FALSE(t->is_available());
    t->finish_meal();
    EXPECT_TRUE(t->is_available());
    EXPECT_FALSE(t->is_laid());
    EXPECT_FALSE(t->is_clean());

    // Seats outside 1..4 read nothing and take nothing.
    t->set_entry(5, cake);
    t->set_entry(0, cake);
    t->set_seat_value(-1, 3);
    EXPECT_EQ(t->entry(5), 0);
    EXPECT_EQ(t->get_seat_value(-1), 0);
    // The serving order is indexed from 0 while seats are numbered from 1, so 4 is already out of
    // range here although seat 4 exists.
    EXPECT_EQ(t->seat_in_order(4), 0);
    EXPECT_EQ(t->seat_in_order(-1), 0);
    // Checks that the writes to seats 0 and 5 did not spill into a real seat.
    for (int32_t s = 1; s <= 4; ++s) {
        EXPECT_EQ(t->entry(s), 0);
    }

    t->set_entry(2, cake);
    t->refresh_children();
    EXPECT_TRUE(t->is_clean());
    EXPECT_EQ(t->entry(2), 0);
    EXPECT_EQ(t->seat_in_order(0), 0);
}

// ---- where the guests sit

class DiningPlacesTest : public DiningTest
{
public:
    // Sitting places 1..4 around the table, then served places 5..8 of
    // interaction type 1, then 9 of type 6.
    std::vector<ItemInteract> places()
    {
        // Sitting places 1 and 3 lie on opposite sides of the table, as do 2 and 4. Each place
        // from 5 to 8 is one cell further out behind places 1 to 4. Place 9 shares the cell of
        // place 1, so only its type tells the two apart.
        return {cell(3, -1, 0), cell(5, 0, -1), cell(6, 1, 0), cell(8, 0, 1), cell(1, -2, 0),
                cell(1, 0, -2), cell(1, 2, 0),  cell(1, 0, 2), cell(6, -1, 0)};
    }
};

// The slot is the rank among sitting places, not the position in the list. Types 1 and 7 are
// skipped, so position 2 (type 3) is slot 1 and position 4 (type 8) is slot 2. A unit on a skipped
// type, on no place at all, or with an unknown number has slot 0.
TEST_F(DiningPlacesTest, SlotOfAUnitCountsTheSittingPlaces)
{
    std::vector<ItemInteract> list = {cell(1, -1, 0), cell(3, -1, 0), cell(7, 1, 1), cell(8, 1, 0)};
    auto* t = table<ItemDiningTableB>(47, {bench}, list);
    const struct
    {
        int32_t dx, dy, slot;
    } cases[] = {{-1, 0, 1}, {1, 0, 2}, {1, 1, 0}, {3, 3, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(t->unit_interaction_slot(guest(c.dx, c.dy)->unit_number), c.slot) << c.dx << c.dy;
    }
    EXPECT_EQ(t->unit_interaction_slot(999), 0);
}

// A partner must belong to the same party and sit in the matching slot: two slots away with four
// seats, the neighbouring one with two. The result is a unit number, or 0 when nobody fits.
TEST_F(DiningPlacesTest, PartnerAcrossTheTable)
{
    auto* four = table<ItemDiningTableB>(47, {bench, bench}, places());
    auto as_guest = [](Unit* u) {
        auto* g = dynamic_cast<UnitGuest*>(u);
        g->block.room = 1;
        return g;
    };
    UnitGuest* leader = as_guest(guest(-1, 0)); // slot 1
    UnitGuest* across = as_guest(guest(1, 0));  // slot 3
    UnitGuest* beside = as_guest(guest(0, -1)); // slot 2
    UnitGuest* away = as_guest(guest(5, 5));    // not at the table
    make_test_party(*leader, {across, beside, away});

    EXPECT_EQ(four->facing_partner(leader->unit_number), across->unit_number);
    EXPECT_EQ(four->facing_partner(across->unit_number), leader->unit_number); // the leader first
    // Slot 2 faces slot 4, where nobody sits; a companion away from the
    // table (slot 0) is no partner.
    EXPECT_EQ(four->facing_partner(beside->unit_number), 0);
    EXPECT_EQ(four->facing_partner(away->unit_number), 0);
    EXPECT_EQ(four->facing_partner(999), 0);

    // With two seats the neighbouring slot is across.
    item_set_array.clear();
    // A new set with a single bench makes the next table a two-seat one. The guests stay where
    // they are, because units are not part of the set.
    set = item_set_array.get(item_set_array.add_set_plain());
    auto* two = table<ItemDiningTableB>(47, {bench}, places());
    EXPECT_EQ(two->facing_partner(leader->unit_number), beside->unit_number);
    EXPECT_EQ(two->facing_partner(across->unit_number), beside->unit_number);
    // Slot 2 has companions in both neighbouring slots, 1 and 3; the leader in slot 1 is the one
    // returned.
    EXPECT_EQ(two->facing_partner(beside->unit_number), leader->unit_number);
    // A guest travelling alone has nobody to face.
    UnitGuest* alone = as_guest(guest(1, 0));
    // Gives the guest a customer of its own without any companions.
    give_test_customer(*alone);
    EXPECT_EQ(four->facing_partner(alone->unit_number), 0);
    clear_town_customers();
}

TEST_F(DiningPlacesTest, PlacesThatBelongToTheUnitsSeat)
{
    struct Case
    {
        std::vector<int32_t> members;
        int32_t dx, dy; // where the unit sits
        std::set<int32_t> places;
    };
    // With four seats, place 5 is binary 101 and its low bits give seat 1; place 8 is binary 1000
    // and its low bits 0 stand for seat 4. A unit away from the table has slot 0, whose low bits
    // would match place 8 too, yet it must get no place.
    const Case cases[] = {
        // Four seats: the places whose two lowest bits are the seat's.
        {{bench, bench}, -1, 0, {5}},
        {{bench, bench}, 0, -1, {6}},
        {{bench, bench}, 0, 1, {8}},
        {{bench, bench}, 4, 4, {}},
        // Two seats: seat 1 (odd) takes places 5 and 6, seat 2 places 7 and 8.
        {{bench}, -1, 0, {5, 6}},
        {{bench}, 0, -1, {7, 8}},
        // Three seats: any place of the type, wherever the unit is.
        {{bench, chair}, 4, 4, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        auto* t = table<ItemDiningTableB>(47, c.members, places());
        const int32_t u = guest(c.dx, c.dy)->unit_number;
        std::set<int32_t> seen;
        // The place is drawn at random among those that fit, so many draws are needed to see them
        // all. A 0 means no place and is left out, which makes the expected set empty for a unit
        // that is not seated.
        for (int i = 0; i < 100; ++i) {
            const int32_t p = t->place_for_unit(u, 1);
            if (p) {
                seen.insert(p);
            }
        }
        EXPECT_EQ(seen, c.places) << c.members.size() << " at " << c.dx << "," << c.dy;
        item_set_array.clear();
        set = item_set_array.get(item_set_array.add_set_plain());
    }
}

// Six places of type 2 fit, but only the first four can be drawn; positions 5 and 6 never come up.
// With a single seat the unit does not matter, so unit 0 will do. A type that the table lacks
// gives 0.
TEST_F(DiningPlacesTest, AChoiceOfPlacesHoldsTheFirstFour)
{
    std::vector<ItemInteract> list;
    for (int32_t i = 0; i < 6; ++i) {
        list.push_back(cell(2, i, 3));
    }
    auto* t = table<ItemDiningTableB>(47, {chair}, list);
    std::set<int32_t> seen;
    for (int i = 0; i < 100; ++i) {
        seen.insert(t->place_for_unit(0, 2));
    }
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(t->place_for_unit(0, 9), 0);
}

// A place is found only for a unit that carries something in hands[2], and only in the cell where
// it sits. Places 3 and 9 are both of type 6, but the unit at (-1, 0) gets 9. The kind8 variant
// looks for type 8, which is place 4 at (0, 1).
TEST_F(DiningPlacesTest, PlaceOfAUnitWaitingForItsDish)
{
    auto* t = table<ItemCoffeeTable>(48, {bench}, places());
    Unit* u = guest(-1, 0);
    EXPECT_EQ(t->place_of_unit(u->unit_number), 0); // second hand empty
    u->hands[2].item = 1;                           // something in the carrying hand
    EXPECT_EQ(t->place_of_unit(u->unit_number), 9);
    EXPECT_EQ(t->place_of_unit_kind8(u->unit_number), 0);
    Unit* other = guest(0, 1);
    other->hands[2].item = 1;
    EXPECT_EQ(t->place_of_unit_kind8(other->unit_number), 4);
    EXPECT_EQ(t->place_of_unit(999), 0);
}

// ---- the scripts' view and serving

TEST_F(DiningTest, StateRecordHoldsSeatValuesAndDishes)
{
    // Each byte holds two seats, the odd one in the low four bits. Bytes 0 and 1 tell whether a
    // seat's value is nonzero, bytes 2 and 3 its dish: 0 none, 1 any other dish, 2 a saucer dish.
    // In the first case seat 3 has a saucer dish and seat 4 cake, so byte 3 is 0x12.
    struct Case
    {
        std::vector<int32_t> members;
        uint8_t values[4];
        bool dishes[4]; // a saucer dish on odd seats, cake on even ones
        uint8_t bytes[4];
    };
    const Case cases[] = {
        {{bench, bench}, {1, 0, 5, 0}, {true, false, true, true}, {0x01, 0x01, 0x02, 0x12}},
        {{bench, bench}, {0, 7, 0, 1}, {false, true, false, false}, {0x10, 0x10, 0x10, 0x00}},
        // Two seats: the bytes of seats 3 and 4 keep what they held.
        {{bench}, {1, 1, 1, 1}, {true, true, true, true}, {0x11, 0xEE, 0x12, 0xEE}},
    };
    for (const Case& c : cases) {
        // Both tables join the same set, the coffee table last, so they count the same seats and
        // must write the same bytes.
        for (auto* t : std::initializer_list<ItemDiningTable*>{
                 table<ItemDiningTableB>(47, c.members), table<ItemCoffeeTable>(48, {})}) {
            for (int32_t s = 1; s <= 4; ++s) {
                t->set_seat_value(s, c.values[s - 1]);
                t->set_entry(s, c.dishes[s - 1] ? (s % 2 ? saucer_dish : cake) : 0);
            }
            InteractionRef r{};
            // A filler that differs from every expected code, so a byte that the table leaves
            // alone can be told from one written as 0.
            std::fill(r.item_states, r.item_states + 4, 0xEE);
            t->store_pick_mask(&r);
            for (int b = 0; b < 4; ++b) {
                EXPECT_EQ(r.item_states[b], c.bytes[b]) << "byte " << b;
            }
            t->store_pick_mask(nullptr);
        }
        item_set_array.clear();
        set = item_set_array.get(item_set_array.add_set_plain());
    }
}

// Command 2 serves and command 1 clears. A seat's dish goes to slot 1 of the group with the seat's
// number. The dish entered for seat 4 is kept out of group 4 because the table has only three
// seats.
TEST_F(DiningTest, ServingPutsEachSeatsDishInItsGroup)
{
    // Three seats and five groups: groups 4 and 5 stay as they are.
    for (bool coffee : {false, true}) {
        ItemDiningTable* t = coffee ? static_cast<ItemDiningTable*>(table<ItemCoffeeTable>(48, {}))
                                    : table<ItemDiningTableB>(47, {});
        join(*make<Item>(bench));
        join(*make<Item>(chair));
        give_groups(*t, 5, 3);
        t->set_entry(1, saucer_dish);
        t->set_entry(2, cake);
        t->set_entry(4, cake); // no fourth seat
        t->script_command(2, nullptr);
        EXPECT_EQ(PickableItemGroup::slot_code(*t, 1, 1), saucer_dish);
        EXPECT_EQ(PickableItemGroup::slot_code(*t, 2, 1), cake);
        EXPECT_EQ(PickableItemGroup::slot_code(*t, 3, 1), 0);
        EXPECT_EQ(PickableItemGroup::slot_code(*t, 4, 1), 0);
        // The coffee plate goes beside the saucer dish only.
        EXPECT_EQ(PickableItemGroup::slot_code(*t, 1, 3), coffee ? coffee_plate : 0);
        EXPECT_EQ(PickableItemGroup::slot_code(*t, 2, 3), 0);
        // A filled slot owns a real item in item_array, whose holder is the table. Clearing must
        // remove that item as well as the slot's code, which the lookup after command 1 checks.
        const int32_t served = PickableItemGroup::slot_item(*t, 1, 1);
        ASSERT_NE(item_array.get(served), nullptr);
        EXPECT_EQ(item_array.get(served)->holder, t->number);

        // Clearing puts every slot back to its default (none here).
        t->finish_meal();
        t->script_command(1, nullptr);
        EXPECT_TRUE(t->is_clean());
        EXPECT_EQ(PickableItemGroup::slot_code(*t, 1, 1), 0);
        EXPECT_EQ(PickableItemGroup::slot_code(*t, 1, 3), 0);
        EXPECT_EQ(item_array.get(served), nullptr);
        item_set_array.clear();
        set = item_set_array.get(item_set_array.add_set_plain());
    }
}

// Both kinds of change are undone: the slot that was given cake and the one that was emptied get
// their plate back. Ending the meal first marks the table for clearing, so the final check shows
// that the reset removes the mark too.
TEST_F(DiningTest, ResetGivesBackEachSlotsDefault)
{
    auto* t = table<ItemDiningTableB>(47, {bench});
    give_groups(*t, 2, 2, plate);
    PickableItemGroup::set_slot(*t, 1, 1, cake);
    PickableItemGroup::set_slot(*t, 2, 2, 0);
    t->finish_meal();
    t->reset_tableware();
    for (int32_t i = 1; i <= 2; ++i) {
        for (int32_t j = 1; j <= 2; ++j) {
            EXPECT_EQ(PickableItemGroup::slot_code(*t, i, j), plate) << i << j;
        }
    }
    EXPECT_TRUE(t->is_clean());
}

// The group number is the second byte of the data. The lamp is found in slot 2 of its group and
// its state goes to 1. The radio has the same class but another type and stays off. An absent
// group or missing data changes nothing.
TEST_F(DiningTest, CoffeeTableSwitchesOnTheLampInAGroup)
{
    const int32_t lamp = add_def(15, ItemCoffeeTable::lamp_type, {});
    const int32_t radio = add_def(15, 55, {});
    auto* t = table<ItemCoffeeTable>(48, {bench});
    give_groups(*t, 2, 2);
    PickableItemGroup::set_slot(*t, 1, 2, radio);
    PickableItemGroup::set_slot(*t, 2, 2, lamp);
    const uint8_t group1[2] = {0, 1};
    const uint8_t group2[2] = {0, 2};
    const uint8_t group9[2] = {0, 9};
    t->script_command(3, group1);
    t->script_command(3, group9);
    t->script_command(3, nullptr);
    auto* other =
        dynamic_cast<ItemClass15*>(item_array.get(PickableItemGroup::slot_item(*t, 1, 2)));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->state, 0);
    t->script_command(3, group2);
    auto* on = dynamic_cast<ItemClass15*>(item_array.get(PickableItemGroup::slot_item(*t, 2, 2)));
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->state, 1);
}

// set_target_item() lets go of the old target before it takes the new one. Letting go of a table
// ends its meal, taking one lays it, and a class 2 seat is marked in `taken`. When the new target
// is occupied or does not exist, the unit ends up with target 0.
TEST_F(DiningTest, TakingATableLaysItAndLeavingItEndsTheMeal)
{
    auto* t = table<ItemRestaurantTable>(46, {bench});
    auto* other = table<ItemDiningTableB>(47, {});
    ItemClass2* seat = make<ItemClass2>(add_def(2, 3, {}));
    Unit* a = add_unit(1, 1);
    Unit* b = add_unit(1, 2);

    a->set_target_item(t->number);
    EXPECT_EQ(a->target_item, t->number);
    EXPECT_TRUE(t->is_laid());
    const int32_t first_seat = t->seat_in_order(0);
    a->set_target_item(t->number); // the same again: nothing happens
    EXPECT_TRUE(t->is_clean());
    // Laying again would draw a new serving order, so an unchanged first seat goes with the early
    // return for the same target.
    EXPECT_EQ(t->seat_in_order(0), first_seat);

    // A laid table is no new target: the old one is let go all the same.
    b->set_target_item(other->number);
    EXPECT_TRUE(other->is_laid());
    b->set_target_item(t->number);
    EXPECT_EQ(b->target_item, 0);
    EXPECT_FALSE(other->is_laid());

    a->set_target_item(seat->number);
    EXPECT_FALSE(t->is_laid());
    EXPECT_FALSE(t->is_clean());
    EXPECT_EQ(seat->taken, 1);
    b->set_target_item(seat->number); // taken
    EXPECT_EQ(b->target_item, 0);
    a->set_target_item(0);
    EXPECT_EQ(seat->taken, 0);
    EXPECT_EQ(a->target_item, 0);
    a->set_target_item(999); // no such item: not stored
    EXPECT_EQ(a->target_item, 0);
}

// ---- tableware from the detail window

TEST_F(DiningTest, AllTablewareIsPaidThroughTheFirmAndItsGroup)
{
    // The slots start as cup, dear, cup. Changing all to dear costs 2 * 30 = 60: the slot that
    // already matches is free, and the replaced cups at 7 each are not refunded. Firm and group
    // book the same amounts, +60 in accounts[2] and -60 in accounts[0].
    const int32_t cup = named_def("DEMO\\CUP", 7);
    const int32_t dear = named_def("DEMO\\GOLDPLATE", 30);
    auto* t = table<ItemDiningTableB>(47, {bench});
    t->firm = firm->number;
    firm->group = group_list.add_new("", "", 0.0f);
    Group* group = group_list.get(firm->group);
    t->pickable_count = 3;
    t->pickables = std::make_unique<PickableEntry[]>(3);
    Item::itempick_entry_init(t->pickables[0], cup);
    Item::itempick_entry_init(t->pickables[1], dear);
    Item::itempick_entry_init(t->pickables[2], cup);

    t->set_all_tableware(dear); // two slots change
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(t->itempick_code(i), dear);
    }
    EXPECT_EQ(firm->accounts[2], 60);
    EXPECT_EQ(firm->accounts[0], -60);
    EXPECT_EQ(group->accounts[2], 60);
    EXPECT_EQ(group->accounts[0], -60);

    t->set_all_tableware(dear); // nothing changes, nothing paid
    t->set_all_tableware(0);    // emptied for nothing
    EXPECT_EQ(firm->accounts[2], 60);
    EXPECT_EQ(group->accounts[2], 60);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(t->itempick_code(i), 0);
    }

    // Without a firm the slots still change.
    t->firm = 0;
    // The cup has a cost, so an unchanged account shows that nothing is charged once the table has
    // no firm.
    t->set_all_tableware(cup);
    EXPECT_EQ(t->itempick_code(2), cup);
    EXPECT_EQ(firm->accounts[2], 60);
}

// ---- the restaurant table

class RestaurantTest : public DiningTest
{
public:
    ItemRestaurantTable* t = nullptr;

    // Seats from the members; six groups of two slots.
    void build(std::vector<int32_t> members, std::vector<ItemInteract> list = {})
    {
        // Replaces `t`, so a test that calls build() again must not keep the earlier pointer. In
        // each group slot 1 takes the plate and slot 2 the glass or the drink.
        t = table<ItemRestaurantTable>(46, std::move(members), std::move(list));
        give_groups(*t, 6, 2);
    }
};

// Seat 1 gets plate and glass for its food. Seat 2 has only a drink, which takes slot 2 in place
// of a glass. Seat 3's bread has no plate and flags 1, and gets neither. Seat 4 is entered but
// does not exist, so group 4 stays empty.
TEST_F(RestaurantTest, PlatesAndDrinksGoToTheServedSeatsOnly)
{
    build({bench, chair}); // three seats
    const int32_t steak = add_food(plate, 3);
    const int32_t bread = add_food(0, 1); // no plate
    t->set_seat(1, steak);
    t->set_entry(2, cake);
    t->set_seat(3, bread);
    t->set_seat(4, steak); // no fourth seat
    t->set_entry(4, cake);
    EXPECT_TRUE(t->seat_needs_glass(1));
    EXPECT_TRUE(t->seat_needs_glass(2));
    EXPECT_FALSE(t->seat_needs_glass(3));
    EXPECT_EQ(t->seat_tableware(1), plate);
    EXPECT_EQ(t->seat_tableware(2), 0);
    EXPECT_EQ(t->seat_tableware(3), 0);

    // The command is the data's first byte; the code does not count.
    const uint8_t serve[1] = {2};
    t->script_command(7, serve);
    EXPECT_TRUE(t->glasses_laid());
    const struct
    {
        int32_t group, slot1, slot2;
    } slots[] = {{1, plate, glass}, {2, 0, cake}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    for (const auto& s : slots) {
        EXPECT_EQ(PickableItemGroup::slot_code(*t, s.group, 1), s.slot1) << s.group;
        EXPECT_EQ(PickableItemGroup::slot_code(*t, s.group, 2), s.slot2) << s.group;
    }
}

// Command 3 puts out the glasses alone, ahead of serving. Seat 4 gets an empty glass although its
// drink is already entered, and seat 2 has no plate yet. Seats 1 and 3 ordered nothing and stay
// bare.
TEST_F(RestaurantTest, GlassesAreLaidWhereTheSeatNeedsOne)
{
    build({bench, bench});
    const int32_t steak = add_food(plate, 3);
    t->lay();
    EXPECT_FALSE(t->glasses_laid());
    t->set_seat(2, steak);
    t->set_entry(4, cake);
    const uint8_t lay[1] = {3};
    t->script_command(0, lay);
    EXPECT_TRUE(t->glasses_laid());
    EXPECT_EQ(PickableItemGroup::slot_code(*t, 1, 2), 0);
    EXPECT_EQ(PickableItemGroup::slot_code(*t, 2, 2), glass);
    EXPECT_EQ(PickableItemGroup::slot_code(*t, 3, 2), 0);
    EXPECT_EQ(PickableItemGroup::slot_code(*t, 4, 2), glass);
    EXPECT_EQ(PickableItemGroup::slot_code(*t, 2, 1), 0); // no plate yet

    // Laying the table again forgets the orders and the glasses.
    t->lay();
    EXPECT_FALSE(t->glasses_laid());
    EXPECT_EQ(t->seat_food(2), 0);
    t->script_command(0, nullptr);
}

// The layout is that of the other tables, with food codes in bytes 0 and 1 and drinks in bytes 2
// and 3. Flags 3 and 1 on seats 1 and 2 give codes 1 and 2, so byte 0 is 0x21. Once the glasses
// are laid, a seat without a drink shows 1 instead of 0.
TEST_F(RestaurantTest, StateRecordHoldsFoodAndDrinkCodes)
{
    build({bench, bench});
    struct Case
    {
        uint8_t flags[4]; // 0xFF: nothing ordered
        int32_t dishes[4];
        bool glasses;
        uint8_t bytes[4];
    };
    // 1 knife and fork (3), 2 fork alone (1, 5), 3 spoon (4, 6), 0 other (2, 0); 1 unordered.
    const Case cases[] = {
        {{3, 1, 4, 2}, {0, 0, 0, 0}, false, {0x21, 0x03, 0x00, 0x00}},
        {{0xFF, 5, 6, 0}, {0, 0, 0, 0}, true, {0x21, 0x03, 0x11, 0x11}},
        {{3, 3, 3, 3}, {1, 2, 0, 1}, false, {0x11, 0x11, 0x21, 0x10}},
    };
    for (const Case& c : cases) {
        for (int32_t s = 1; s <= 4; ++s) {
            t->set_seat(s, c.flags[s - 1] == 0xFF ? 0 : add_food(plate, c.flags[s - 1]));
            const int32_t d = c.dishes[s - 1];
            t->set_entry(s, d == 1 ? cake : d == 2 ? saucer_dish : 0);
        }
        t->glasses = c.glasses ? 1 : 0;
        InteractionRef r{};
        t->store_pick_mask(&r);
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(r.item_states[b], c.bytes[b]) << "byte " << b;
        }
    }
    // A food the table does not hold gives 0.
    t->set_seat(1, 500);
    InteractionRef r{};
    t->store_pick_mask(&r);
    EXPECT_EQ(r.item_states[0] & 0x0F, 0);
    EXPECT_EQ(t->seat_tableware(1), 0);
}

// Two seats fill only bytes 0 and 2. With nothing ordered each seat has food code 1, so byte 0 is
// 0x11, and without drinks or glasses byte 2 is 0.
TEST_F(RestaurantTest, StateRecordKeepsTheBytesOfMissingSeats)
{
    build({bench});
    InteractionRef r{};
    std::fill(r.item_states, r.item_states + 4, 0xEE);
    t->store_pick_mask(&r);
    EXPECT_EQ(r.item_states[0], 0x11);
    EXPECT_EQ(r.item_states[1], 0xEE);
    EXPECT_EQ(r.item_states[2], 0x00);
    EXPECT_EQ(r.item_states[3], 0xEE);
}

// Only type 1 positions count. With four seats, seat n takes the nth of them, so seat 3 gets
// position 4. With two seats each seat draws from its half, 1 and 2 or 4 and 5. Three seats have
// no positions at all.
TEST_F(RestaurantTest, SeatPositionsByTheNumberOfSeats)
{
    std::vector<ItemInteract> list;
    for (int32_t i = 0; i < 5; ++i) {
        list.push_back(cell(i == 2 ? 4 : 1, i, 2)); // position 3 is of another type
    }
    struct Case
    {
        std::vector<int32_t> members;
        int32_t seat;
        std::set<int32_t> positions;
    };
    // The type-1 positions are 1, 2, 4 and 5.
    const Case cases[] = {
        {{bench, bench}, 1, {1}}, {{bench, bench}, 3, {4}}, {{bench, bench}, 4, {5}},
        {{bench, bench}, 5, {}},  {{bench}, 1, {1, 2}},     {{bench}, 2, {4, 5}},
        {{bench}, 3, {}},         {{bench, chair}, 1, {}},  {{bench, chair}, 2, {}},
        {{bench, chair}, 3, {}},
    };
    for (const Case& c : cases) {
        build(c.members, list);
        std::set<int32_t> seen;
        for (int i = 0; i < 50; ++i) {
            if (const int32_t p = t->seat_position(c.seat)) {
                seen.insert(p);
            }
        }
        EXPECT_EQ(seen, c.positions) << c.members.size() << " seat " << c.seat;
        item_set_array.clear();
        set = item_set_array.get(item_set_array.add_set_plain());
    }
}

// The table's own pickables and its pick groups are treated differently: the cake set in the first
// survives the refresh, while the group slot goes back to its default. Laying and ending a meal
// first leaves a clearing mark for the refresh to remove.
TEST_F(RestaurantTest, RefreshKeepsItsPickablesAndClearsTheOrders)
{
    build({bench});
    t->pickable_count = 1;
    t->pickables = std::make_unique<PickableEntry[]>(1);
    Item::itempick_entry_init(t->pickables[0], plate);
    t->itempick_set(1, cake);
    PickableItemGroup::set_slot(*t, 1, 1, cake);
    t->set_seat(1, add_food(plate, 3));
    t->glasses = 1;
    t->set_entry(1, cake);
    t->lay();
    t->finish_meal();
    t->refresh_children();
    EXPECT_EQ(t->itempick_code(1), cake);                 // not rebuilt
    EXPECT_EQ(PickableItemGroup::slot_code(*t, 1, 1), 0); // the groups are
    EXPECT_FALSE(t->glasses_laid());
    EXPECT_EQ(t->seat_food(1), 0);
    EXPECT_TRUE(t->is_clean());
    EXPECT_FALSE(t->is_laid());
}

// As at the coffee table, the unit must carry something and the place must lie in its cell, here
// of type 5 or type 7. Any nonzero item will do: the second unit carries item 1, not a plate, and
// still finds both places 1 and 2.
TEST_F(RestaurantTest, PlacesOfAUnitWaitingForItsPlate)
{
    build({bench}, {cell(5, -1, 0), cell(7, -1, 0), cell(5, 1, 0)});
    Unit* u = guest(1, 0);
    EXPECT_EQ(t->place_of_unit_kind5(u->unit_number), 0);
    u->hands[2].item = plate;
    EXPECT_EQ(t->place_of_unit_kind5(u->unit_number), 3);
    EXPECT_EQ(t->place_of_unit_kind7(u->unit_number), 0);
    Unit* v = guest(-1, 0);
    v->hands[2].item = 1;
    EXPECT_EQ(t->place_of_unit_kind5(v->unit_number), 1);
    EXPECT_EQ(t->place_of_unit_kind7(v->unit_number), 2);
}

// ---- saved blocks

class DiningSaveTest : public DiningTest, public ItemSaveFile
{
public:
    DiningSaveTest() : ItemSaveFile("table.sav") {}

    // Every seat gets its own numbers, dishes 1007 to 4007 and values 11 to 14, so a seat that is
    // swapped, shifted or lost in the file shows up.
    static void fill(ItemDiningTable& t)
    {
        t.laid = 1;
        t.needs_clearing = 1;
        std::copy(order, order + 4, t.seat_order);
        for (int32_t s = 1; s <= 4; ++s) {
            t.set_entry(s, 1000 * s + 7);
            t.set_seat_value(s, 10 + s);
        }
    }
    // Not in ascending order, so a table that rebuilt the order instead of reading it would fail.
    static constexpr uint8_t order[4] = {3, 1, 4, 2};
    static void expect_filled(const ItemDiningTable& t)
    {
        EXPECT_EQ(t.laid, 1);
        EXPECT_EQ(t.needs_clearing, 1);
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(t.seat_in_order(k), order[k]);
        }
        for (int32_t s = 1; s <= 4; ++s) {
            EXPECT_EQ(t.entry(s), 1000 * s + 7);
            EXPECT_EQ(t.get_seat_value(s), 10 + s);
        }
    }
};

// Each table is written, its block lengths are checked, and the record is read into a fresh table
// so that nothing can be left over from fill(). The dining and coffee tables share one layout with
// an empty third block; the restaurant table adds 9 bytes there for its orders and glasses.
TEST_F(DiningSaveTest, TablesRoundTripWithTheirBlocks)
{
    {
        ItemDiningTableB b;
        fill(b);
        write(b);
        EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 18, 0}));
        ItemDiningTableB back;
        ASSERT_EQ(read(back), 1);
        expect_filled(back);
    }
    {
        ItemCoffeeTable c;
        fill(c);
        write(c);
        EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 18, 0}));
        ItemCoffeeTable back;
        ASSERT_EQ(read(back), 1);
        expect_filled(back);
    }
    ItemRestaurantTable r;
    fill(r);
    r.glasses = 1;
    for (int32_t s = 1; s <= 4; ++s) {
        r.set_seat(s, 300 + s);
    }
    write(r);
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 18, 9}));
    ItemRestaurantTable back;
    ASSERT_EQ(read(back), 1);
    expect_filled(back);
    EXPECT_TRUE(back.glasses_laid());
    for (int32_t s = 1; s <= 4; ++s) {
        EXPECT_EQ(back.seat_food(s), 300 + s);
    }

    // A record that ends before its class block is refused.
    Item body_only;
    // A plain item writes no dining block, so reading its record as a dining table returns 0.
    write(body_only);
    ItemDiningTableB short_one;
    EXPECT_EQ(read(short_one), 0);
    ItemDiningTableB no_glasses;
    // A dining table's record has the shared dining block but an empty third one, which is too
    // short for a restaurant table.
    write(no_glasses);
    ItemRestaurantTable short_two;
    EXPECT_EQ(read(short_two), 0);
}

} // namespace
