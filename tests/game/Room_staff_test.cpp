// The staffed room kinds: hiring and dismissing, the staff through a move
// and the firm's closing and opening, the money figures, the table choices
// and the tasks handed to staff for guests and items.
#include "RoomFixture.h"

#include "support/TestRandom.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"

#include "en/GameClock.h"
#include "firms/Customer.h"
#include "firms/CustomerList.h"
#include "firms/CustomerPackage.h"
#include "firms/DuzavFirm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/Package.h"
#include "firms/Staff.h"
#include "grounds/Town.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "ilib/PtrArray.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemSet.h"
#include "rooms/RoomKinds.h"
#include "units/UnitArray.h"
#include "units/UnitHand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

using room_test::RoomFixture;

// Exercises the restaurant, bar and dining room with hired staff. SetUp gives the firm a roster
// and the unit types a male and a female row, which has to happen before a room hires. Later
// fixtures build on this one: tables with seats, then party meals that end in the firm's monthly
// figures, tasks written into a staff unit's action, and saved blocks that are damaged and loaded
// again. Rooms are reached through their concrete kinds, and the number of staff records shows
// whether hires and dismissals balance.
class StaffedRoomTest : public RoomFixture
{
public:
    int32_t male4 = 0, female4 = 0, male3 = 0, female3 = 0;

    void SetUp() override
    {
        RoomFixture::SetUp();
        firm->staff_roster = std::make_unique<StaffRoster>();
        firm->staff_roster->init(firm->number);
        male3 = row("CHEF_M", 3), female3 = row("CHEF_F", 3);
        male4 = row("SERVER_M", 4), female4 = row("SERVER_F", 4);
        // A hire takes its unit row from these two fields of the job's unit type, so both sexes
        // need a row before add_staff is called.
        test_unit_type(3).first_male = static_cast<int16_t>(male3);
        test_unit_type(3).first_female = static_cast<int16_t>(female3);
        test_unit_type(4).first_male = static_cast<int16_t>(male4);
        test_unit_type(4).first_female = static_cast<int16_t>(female4);
        misc.set_seed(TestRandom(60).next());
    }
    void TearDown() override
    {
        RoomFixture::TearDown();
        staff_list.clear();
    }
    static int32_t row(const char* code, int32_t job)
    {
        add_test_unit_row(code, job);
        // The row just added is the last one, so the count is its number.
        return unit_res.count;
    }
    // The cast to a reference throws if the code does not produce a room of kind K, so a wrong
    // pairing stops the test at once. The default rectangle is 6 by 6 cells with a 4 by 4
    // interior.
    template <class K>
    K& room_of(int32_t code, int32_t x1 = 4, int32_t y1 = 4, int32_t x2 = 9, int32_t y2 = 9)
    {
        return dynamic_cast<K&>(add_test_room(floor->number, x1, y1, x2, y2, code));
    }
    static Unit* unit(int32_t n) { return unit_array.get(n); }
    int32_t records() const { return firm->staff_record_count(); }
    // Every interior cell of the room taken.
    void fill(const Room& r)
    {
        // Wall counts make the cells unfree without placing units on them. The room's own wall
        // line is left out.
        floor->inc_room_wall_count(r.x + 1, r.y + 1, r.last_column() - 1, r.last_row() - 1);
    }
};

// ---- hiring and dismissal

TEST_F(StaffedRoomTest, AFullListOrAFullRoomHiresNobody)
{
    // The interior has 16 cells, so the seventh hire fails on the list's six places and not for
    // want of space.
    auto& bar = room_of<RoomKind4>(4);
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(bar.add_staff(), 0) << i;
    EXPECT_EQ(bar.add_staff(), 0);
    EXPECT_EQ(bar.staff_count, 6);
    EXPECT_EQ(records(), 6);

    // Here the list is empty and only the free cells are lacking, which separates the two reasons
    // for a refusal.
    auto& dining = room_of<RoomKind3>(3, 12, 4, 17, 9);
    fill(dining);
    EXPECT_EQ(dining.add_staff(), 0);
    EXPECT_EQ(dining.staff_count, 0);
    EXPECT_EQ(records(), 6) << "no record for the refused hire";
}

TEST_F(StaffedRoomTest, TheBarHiresWomenOnlyTheOthersBoth)
{
    auto& bar = room_of<RoomKind4>(4);
    auto& dining = room_of<RoomKind3>(3, 12, 4, 17, 9);
    auto& restaurant = room_of<RoomKind2>(2, 20, 4, 27, 11);
    std::set<int32_t> bar_rows, dining_rows, a_rows;
    // Each member is dismissed in the same round, so no list fills up and every hire is a fresh
    // draw. Eight rounds give both rows time to appear where both are allowed.
    for (int round = 0; round < 8; ++round) {
        for (Room* r : {static_cast<Room*>(&bar), static_cast<Room*>(&dining)}) {
            auto& k = dynamic_cast<RoomStaffedKind&>(*r);
            const int32_t u = k.add_staff();
            ASSERT_NE(u, 0);
            (r == &bar ? bar_rows : dining_rows).insert(unit(u)->unit_type);
            k.remove_staff_member(u);
        }
        // The restaurant's staff_a comes from the rows of job 3, while the bar and the dining room
        // hire from job 4.
        const int32_t a = restaurant.add_staff_a();
        ASSERT_NE(a, 0);
        a_rows.insert(unit(a)->unit_type);
        // Takes no unit number: the last of the list goes, here the only one.
        restaurant.remove_staff_a();
    }
    EXPECT_EQ(bar_rows, (std::set<int32_t>{female4}));
    EXPECT_EQ(dining_rows, (std::set<int32_t>{male4, female4}));
    EXPECT_EQ(a_rows, (std::set<int32_t>{male3, female3}));
}

TEST_F(StaffedRoomTest, AHiredUnitStandsInTheRoomWorkingForIt)
{
    auto& bar = room_of<RoomKind4>(4);
    Unit* u = unit(bar.add_staff());
    ASSERT_NE(u, nullptr);
    int32_t cx = 0, cy = 0;
    floor->world_to_grid(u->position.x, u->position.y, cx, cy);
    // Strict comparisons keep the unit off the wall line, which belongs to the room's rectangle
    // but not to its interior.
    EXPECT_TRUE(cx > bar.x && cx < bar.last_column() && cy > bar.y && cy < bar.last_row());
    EXPECT_EQ(u->work_item(), bar.number);
    EXPECT_EQ(u->floor, floor->number);
    EXPECT_EQ(+u->hidden, 0);

    // Hired while the firm is closed: hidden like the others at once.
    firm->state = Firm::state_closed;
    Unit* late = unit(bar.add_staff());
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(+late->hidden, 1);
}

TEST_F(StaffedRoomTest, RemovalTestsKeepTheLastMemberAndDismissalKeepsOrder)
{
    auto& bar = room_of<RoomKind4>(4);
    const int32_t first = bar.add_staff();
    // One member is the minimum a room keeps, so both tests refuse while the list has a single
    // entry.
    EXPECT_FALSE(bar.can_remove_staff());
    EXPECT_FALSE(bar.can_remove_staff_member(first));
    const int32_t second = bar.add_staff();
    const int32_t third = bar.add_staff();
    EXPECT_TRUE(bar.can_remove_staff());
    EXPECT_FALSE(bar.can_remove_staff_member(4242)) << "not in the list";
    // A task on the last member blocks can_remove_staff, because the last member is the one
    // remove_staff would take.
    unit(third)->action.kind = 2;
    EXPECT_FALSE(bar.can_remove_staff()) << "the last member is busy";

    // Taking out the middle entry closes the gap: first, second, third becomes first, third, 0.
    bar.remove_staff_member(second);
    EXPECT_EQ(bar.staff_count, 2);
    EXPECT_EQ(bar.staff[0], first);
    EXPECT_EQ(bar.staff[1], third);
    EXPECT_EQ(bar.staff[2], 0);
    // A number that is not in the list changes nothing.
    bar.remove_staff_member(4242);
    EXPECT_EQ(bar.staff_count, 2);
    // The third member still has its task and is dismissed all the same: remove_staff does not ask
    // can_remove_staff, so callers have to.
    bar.remove_staff();
    EXPECT_EQ(bar.staff_count, 1);
    EXPECT_EQ(bar.staff[0], first);
    EXPECT_EQ(records(), 1);
    bar.dismiss_all_staff();
    // On an empty list this does nothing; the count must not fall below 0.
    bar.remove_staff();
    EXPECT_EQ(bar.staff_count, 0);
    EXPECT_EQ(records(), 0);
}

TEST_F(StaffedRoomTest, ReleaseDismissesEveryListOfTheRestaurant)
{
    auto& restaurant = room_of<RoomKind2>(2, 4, 4, 11, 11);
    // Creation hires one member for each of the two lists.
    restaurant.on_created();
    EXPECT_EQ(restaurant.staff_count_a, 1);
    EXPECT_EQ(restaurant.staff_count_b, 1);
    restaurant.add_staff_b();
    // One is there already, so only the first of these three calls hires.
    for (int i = 0; i < 3; ++i)
        restaurant.add_staff_a();
    EXPECT_EQ(restaurant.staff_count_a, 2) << "two at most";
    EXPECT_EQ(records(), 4);
    // Removing the room dismisses both lists: two records of staff_a and two of staff_b.
    room_list.remove(restaurant.number);
    EXPECT_EQ(records(), 0);
}

// ---- moves, closing and opening

TEST_F(StaffedRoomTest, AMemberLeftOutsideIsRePlacedOrDismissedWithoutAFreeCell)
{
    auto& bar = room_of<RoomKind4>(4);
    const int32_t inside = bar.add_staff();
    const int32_t outside = bar.add_staff();
    // Moves the unit out of the room behind the room's back, as when the room is moved and the
    // unit stays where it was.
    unit(outside)->set_grid_pos(20, 20);
    // Only the member outside is given a new cell; it keeps its place in the list.
    bar.place_staff();
    ASSERT_EQ(bar.staff_count, 2);
    int32_t cx = 0, cy = 0;
    floor->world_to_grid(unit(outside)->position.x, unit(outside)->position.y, cx, cy);
    EXPECT_TRUE(bar.holds_cell(cx, cy)) << "re-placed in the room";

    unit(outside)->set_grid_pos(20, 20);
    // Filled only after the unit has been put outside again, so there is no cell for it to come
    // back to.
    fill(bar);
    bar.place_staff();
    EXPECT_EQ(bar.staff_count, 1);
    // The first member stays although its surroundings are full: it is already in the room and
    // needs no new cell.
    EXPECT_EQ(bar.staff[0], inside);
    EXPECT_EQ(bar.staff[1], 0);
    EXPECT_EQ(records(), 1);
}

TEST_F(StaffedRoomTest, ClosingHidesAndReservesOpeningStandsThemOnFreeCells)
{
    auto& dining = room_of<RoomKind3>(3);
    Unit* a = unit(dining.add_staff());
    Unit* b = unit(dining.add_staff());
    // Both helpers read the cell the unit has at the time of the call, so they follow it when it
    // moves.
    auto reserved = [&](Unit* u) {
        return floor->get_grid_cell(u->cell_x, u->cell_y)->get(FloorGridCell::reserved);
    };
    auto units_on = [&](Unit* u) {
        return floor->get_grid_cell(u->cell_x, u->cell_y)->get(FloorGridCell::units);
    };
    // The cell may carry a reservation already, so the checks look at the difference.
    const int before_a = reserved(a);
    // Closing takes the unit off the cell's unit count and adds a reservation in its place, which
    // keeps the cell for it while it is hidden.
    dining.on_firm_closed();
    for (Unit* u : {a, b}) {
        EXPECT_EQ(+u->hidden, 1);
        EXPECT_EQ(units_on(u), 0);
    }
    EXPECT_EQ(reserved(a), before_a + 1);
    // Closing again must skip hidden units. A second reservation would remain after the single
    // release on opening.
    dining.on_firm_closed();
    EXPECT_EQ(reserved(a), before_a + 1) << "hidden units are not reserved twice";

    // Opening may stand the unit on another cell, so the old one is remembered to check that its
    // reservation is released.
    const int32_t old_x = a->cell_x, old_y = a->cell_y;
    dining.on_firm_opened();
    EXPECT_EQ(floor->get_grid_cell(old_x, old_y)->get(FloorGridCell::reserved), before_a);
    for (Unit* u : {a, b}) {
        EXPECT_EQ(+u->hidden, 0);
        int32_t cx = 0, cy = 0;
        // The cell is worked out from the world position, because position and footprint are
        // separate fields that have to agree after the move.
        floor->world_to_grid(u->position.x, u->position.y, cx, cy);
        EXPECT_EQ(u->cell_x, cx) << "the footprint is where it stands";
        EXPECT_EQ(u->cell_y, cy);
        EXPECT_GE(units_on(u), 1);
        EXPECT_TRUE(dining.holds_cell(cx, cy));
    }
}

TEST_F(StaffedRoomTest, OpeningAFullRoomEndsWithTheUnitOnItsOwnCell)
{
    auto& bar = room_of<RoomKind4>(4);
    Unit* u = unit(bar.add_staff());
    bar.on_firm_closed();
    // Filled after closing, so opening finds no free cell for the unit.
    fill(bar);
    const D3DVECTOR at = u->position;
    // With nowhere to go the unit is shown where it was; it is neither dismissed nor left hidden.
    bar.on_firm_opened();
    EXPECT_EQ(+u->hidden, 0);
    EXPECT_FLOAT_EQ(u->position.x, at.x);
    EXPECT_FLOAT_EQ(u->position.y, at.y);
}

TEST_F(StaffedRoomTest, RefreshClearsNeedsAndHands)
{
    auto& bar = room_of<RoomKind4>(4);
    Unit* u = unit(bar.add_staff());
    u->needs[0] = 3, u->needs[1] = 4;
    u->held_item[0] = 77, u->held_item[1] = 78;
    // Needs and held items are plain numbers on the unit; the refresh sets both entries of each to
    // 0.
    bar.refresh_contents();
    EXPECT_EQ(u->needs[0], 0);
    EXPECT_EQ(u->needs[1], 0);
    EXPECT_EQ(u->held_item[0], 0);
    EXPECT_EQ(u->held_item[1], 0);
}

// ---- money figures

TEST_F(StaffedRoomTest, FiguresInSinglePrecision)
{
    // One layout serves the three rooms, because each room reads its price from the layout it
    // points to.
    Layout& l = layout(4, 6, 6);
    auto& bar = room_of<RoomKind4>(4);
    auto& dining = room_of<RoomKind3>(3, 12, 4, 17, 9);
    auto& restaurant = room_of<RoomKind2>(2, 20, 4, 27, 11);
    for (Room* r :
         {static_cast<Room*>(&bar), static_cast<Room*>(&dining), static_cast<Room*>(&restaurant)})
        r->layout = l.number;
    const struct
    {
        const char* what;
        int32_t price, markup, expected;
        // A plain function pointer lets one table hold figures from different classes; each lambda
        // casts to the room kind it needs.
        int32_t (*figure)(Room&, int32_t);
    } cases[] = {
        {"bar service", 0, 0, 24,
         [](Room& r, int32_t m) { return dynamic_cast<RoomKind4&>(r).service_cost(m); }},
        {"bar charge", 10, 20, 144,
         [](Room& r, int32_t m) { return dynamic_cast<RoomKind4&>(r).guest_charge(m); }},
        {"dining charge", 30, 0, 231,
         [](Room& r, int32_t m) { return dynamic_cast<RoomKind3&>(r).guest_charge(m); }},
        {"dining service", 0, 50, 21,
         [](Room& r, int32_t m) { return dynamic_cast<RoomKind3&>(r).service_cost(m); }},
        {"restaurant service", 0, 0, 30,
         [](Room& r, int32_t m) { return dynamic_cast<RoomKind2&>(r).service_cost(m); }},
        {"restaurant charge", 7, 10, 115,
         [](Room& r, int32_t m) { return dynamic_cast<RoomKind2&>(r).guest_charge(m); }},
    };
    for (const auto& c : cases) {
        // The price has to be set for each case, since the shared layout would otherwise keep the
        // one from the case before.
        l.price = c.price;
        // The first letter of the name picks the room: b for the bar, d for the dining room,
        // anything else for the restaurant.
        Room* r = c.what[0] == 'b'   ? static_cast<Room*>(&bar)
                  : c.what[0] == 'd' ? static_cast<Room*>(&dining)
                                     : static_cast<Room*>(&restaurant);
        EXPECT_EQ(c.figure(*r, c.markup), c.expected) << c.what;
    }
    // Levels are held within 1 to 10: 0 becomes 1 and 11 becomes 10.
    bar.set_service_level(0);
    EXPECT_EQ(bar.service_level, 1);
    bar.set_service_level(11);
    EXPECT_EQ(bar.service_level, 10);
}

// ---- tables

class TableTest : public StaffedRoomTest
{
public:
    int32_t seat_def = 0, bench_def = 0;

    void SetUp() override
    {
        StaffedRoomTest::SetUp();
        type(11, 11, 'F');
        type(25, 8, 'F');
        // The kinds' dining tables, so tableware left on them counts.
        for (int32_t t : {46, 47, 48})
            type(t, 14, 'F');
        seat_def = def(11);
        // One interaction position makes this a seat for one person. The bench definition is left
        // without and counts as two seats in the checks below.
        interactions(seat_def, {{0, 0, 0, 0, 1}});
        bench_def = def(25);
    }
    // A table of the type with that many single seats (and benches), in the room.
    Item& table(Room& r, int32_t table_type, int32_t seats, int32_t benches = 0)
    {
        Item& t = *item_array.get(item_array.add_item(def(table_type)));
        t.room = r.number;
        ItemSet& s = *item_set_array.get(item_set_array.add_set_plain());
        int32_t k = 0;
        // The table takes entry 0 of its set, so seats start at entry 1.
        s.items[k++] = t.number;
        t.item_set = s.number;
        for (int32_t i = 0; i < seats + benches; ++i) {
            // The first entries are single seats and the rest benches: 4 and 0 give four chairs, 0
            // and 1 give one bench.
            Item& seat = *item_array.get(item_array.add_item(i < seats ? seat_def : bench_def));
            seat.item_set = s.number;
            s.items[k++] = seat.number;
        }
        // Only the table enters the room's item list; its seats are found through the set.
        add_test_room_item(r, t.number);
        return t;
    }
    // Index 0 is the table itself and 1 its first seat, following the order in which the set was
    // filled.
    static Item* seat_of(const Item& t, int32_t i)
    {
        return item_array.get(item_set_array.get(t.item_set)->items[i]);
    }
};

TEST_F(TableTest, TheBarTakesTheExactTableFirstAndNoneWithASeatInUse)
{
    auto& bar = room_of<RoomKind4>(4);
    Item& four = table(bar, 47, 4);
    EXPECT_EQ(bar.choose_table(2), four.number) << "only a bigger one";
    // One bench makes exactly two places, so this table must win over the four chairs on each of
    // the twenty draws.
    Item& two = table(bar, 47, 0, 1);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(bar.choose_table(2), two.number);
    // Four chairs and one bench for two make 6 places.
    EXPECT_EQ(bar.seat_total(), 6);
    EXPECT_EQ(bar.count_tables(), 2);
    // One occupied chair is enough to rule out the whole table, even with three left for a party
    // of two.
    seat_of(four, 1)->occupied_groups = 1;
    seat_of(two, 1)->occupied_groups = 0;
    // Takes the fitting table out of the choice, so that only the one in use remains.
    bar.forget_item(two.number);
    EXPECT_EQ(bar.choose_table(2), 0) << "the 4-seat table's chair is in use";
    // No table seats five, and tables are not combined.
    EXPECT_EQ(bar.choose_table(5), 0);
}

TEST_F(TableTest, DiningTablesTakeTheSmallestClearTableFirst)
{
    auto& dining = room_of<RoomKind3>(3);
    auto& restaurant = room_of<RoomKind2>(2, 12, 4, 19, 11);
    struct Case
    {
        Room* room;
        int32_t table_type;
    };
    // The dining room and the restaurant go through the same steps with their own table types.
    for (const Case& c : {Case{&dining, 48}, Case{&restaurant, 46}}) {
        Item& used3 = table(*c.room, c.table_type, 3);
        Item& clear4 = table(*c.room, c.table_type, 4);
        auto* t3 = dynamic_cast<ItemDiningTable*>(&used3);
        if (t3)
            t3->needs_clearing = 1;
        auto choose = [&](int32_t n) {
            return c.table_type == 48 ? dining.choose_table(n) : restaurant.choose_table(n);
        };
        if (t3) {
            // A clear table with a seat too many goes before an exact one that needs clearing.
            EXPECT_EQ(choose(3), clear4.number) << c.table_type;
            if (auto* t4 = dynamic_cast<ItemDiningTable*>(&clear4))
                t4->needs_clearing = 1;
        }
        EXPECT_EQ(choose(3), used3.number) << "the smaller when both are used";
        // A party of none gets no table, and five are more than either table seats.
        EXPECT_EQ(choose(0), 0);
        EXPECT_EQ(choose(5), 0);
    }
}

// ---- a simulated party's meal

// A hotel's restaurant, bar and dining room with what each needs besides
// tables: the kitchen station, the bar's counter, the dishes of class 10.
// Without an opinion table no check reports, so a meal runs to its bill.
class PartyMealTest : public TableTest
{
public:
    DuzavFirm* hotel = nullptr;
    // The clock is a global, so its minute is kept here and put back in TearDown; decltype keeps
    // the type in step with the clock.
    decltype(game_clock.minute) minute{};

    void SetUp() override
    {
        TableTest::SetUp();
        // The firm list numbers the hotel when it is appended, and the hotel is fetched back
        // through that number.
        hotel = dynamic_cast<DuzavFirm*>(firm_list.get(firm_list.append(new DuzavFirm())));
        // Types 82, 394 and 2 are the stations of the three kinds in the table of meals; type 300
        // is the dish each room needs as well.
        type(82, 40, 'F');
        type(394, 41, 'F');
        type(2, 1, 'F');
        type(300, 10, 'F');
        minute = game_clock.minute;
    }
    void TearDown() override
    {
        game_clock.minute = minute;
        town_array.clear();
        TableTest::TearDown();
    }
    struct Meal
    {
        // The numbers that differ between the kinds, so one loop can run the same visit for each.
        int32_t kind, table_type, station;
    };
    // The kind's layout with its room furnished for a meal; the room.
    Room& eating_room(const Meal& m, Layout*& out)
    {
        Layout& l = layout(m.kind, 6, 6);
        Room& r = add_test_room(floor->number, 4, 4, 9, 9, m.kind);
        // The link is made in both directions: the room reads its price through the layout, and a
        // visit starts from a layout number and has to find a room.
        r.layout = l.number;
        l.add_room_number(r.number);
        for (int32_t t : {m.station, 300})
            add_item_to(r, t);
        out = &l;
        return r;
    }
    void add_item_to(Room& r, int32_t type_id)
    {
        const int32_t d = def(type_id);
        interactions(d, {{0, 0, 0, 0, 1}}); // one free use
        Item& it = *item_array.get(item_array.add_item(d));
        // The room number on the item and the entry in the room's list are separate, and both are
        // set.
        it.room = r.number;
        add_test_room_item(r, it.number);
    }
    // A party of town 1 led by the customer returned.
    Customer& party(int32_t persons)
    {
        // The town is made once; later parties are added to the same customer list.
        if (!town_array.get(1))
            town_array.add_empty();
        CustomerList& list = town_array.get(1)->customers;
        Customer lead;
        lead.town = 1;
        lead.age = 40;
        const int32_t n = list.add(lead);
        for (int32_t i = 1; i < persons; ++i) {
            Customer m;
            m.town = 1;
            // Members point to the leader by number. The leader's own record lists only the
            // others, so a party of 3 has a count of 2.
            m.leader = n;
            m.age = 40;
            const int32_t k = list.add(m);
            // The leader is looked up by number in each round, after the add, and gets its party
            // record with the first member.
            Customer& c = *town_customer(1, n);
            if (!c.party)
                c.party = std::make_unique<CustomerParty>(CustomerParty{});
            c.party->members[c.party->count++] = {0, k};
        }
        return *town_customer(1, n);
    }
    int32_t visit(const Meal& m, Customer& c, int32_t layout)
    {
        switch (m.kind) {
        case 2:
            // Each kind has its own entry point, and each takes the party's leader and a layout
            // number, not a room.
            return hotel->visit_room_kind2(c, layout);
        case 3:
            return hotel->visit_room_kind3(c, layout);
        default:
            return hotel->visit_room_kind4(c, layout);
        }
    }
    static int32_t charge(const Room& r, int32_t modifier)
    {
        // The three classes each bring their own guest_charge, so the room is tried as one after
        // the other. The last cast throws for a room of a further kind.
        if (const auto* k = dynamic_cast<const RoomKind2*>(&r))
            return k->guest_charge(modifier);
        if (const auto* k = dynamic_cast<const RoomKind3*>(&r))
            return k->guest_charge(modifier);
        return dynamic_cast<const RoomKind4&>(r).guest_charge(modifier);
    }
};

// Kind, table type and station of the restaurant, the dining room and the bar, in this order: the
// package test takes the bar as entry 2.
const PartyMealTest::Meal meals[] = {{2, 46, 82}, {3, 48, 394}, {4, 47, 2}};

TEST_F(PartyMealTest, APartyWithoutATableForAllPaysNothingAndIsNoUse)
{
    for (const Meal& m : meals) {
        SCOPED_TRACE(m.kind);
        Layout* l = nullptr;
        Room& r = eating_room(m, l);
        // Two seats for a party of three: the visit gets as far as the choice of a table and ends
        // there.
        table(r, m.table_type, 2);
        Customer& c = party(3);
        // Read anew for each kind, because the same hotel serves all three visits.
        const float income = hotel->this_month[0];
        EXPECT_EQ(visit(m, c, l->number), 0);
        EXPECT_EQ(hotel->this_month[0], income);
        EXPECT_LE(+l->daily_uses[0], 0);
    }
}

// A hotel that writes down the item classes its guests find missing and
// reports nothing.
class MissingClassLog final : public DuzavFirm
{
public:
    std::vector<int32_t> missing;
    // Checks of type 7 carry the missing item class as their code. Returning 0 means nothing is
    // reported, so the visit goes on as it would without a log.
    int32_t check_requirement(int32_t type, int32_t code, int32_t, int32_t, int32_t) override
    {
        if (type == 7)
            missing.push_back(code);
        return 0;
    }
};

TEST_F(PartyMealTest, ARefusedTableIsAComplaintAboutTablesForThePartysSize)
{
    // Each kind has its own tables for two and for larger parties; a larger
    // party misses either at random in the restaurant and the bar.
    const struct
    {
        int32_t kind, persons;
        std::set<int32_t> classes;
    } cases[] = {{2, 2, {105}},      {2, 3, {105, 106}}, {4, 2, {109}},
                 {4, 3, {109, 110}}, {3, 2, {107}},      {3, 3, {108}}};
    auto* log = new MissingClassLog();
    firm_list.append(log);
    // Visits go through this pointer, so from here on they reach the logging hotel instead of the
    // one from SetUp.
    hotel = log;
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << ", " << k.persons << " persons");
        const Meal& m = *std::find_if(std::begin(meals), std::end(meals),
                                      [&](const Meal& x) { return x.kind == k.kind; });
        Layout* l = nullptr;
        Room& r = eating_room(m, l);
        // One seat too few for the party: 2 persons meet one seat, 3 persons meet two.
        table(r, m.table_type, k.persons - 1);
        std::set<int32_t> seen;
        // For three persons the class is drawn at random in two of the kinds, so one visit could
        // show only one of them. Thirty visits bring out both.
        for (int i = 0; i < 30; ++i) {
            log->missing.clear();
            ASSERT_EQ(visit(m, party(k.persons), l->number), 0);
            ASSERT_FALSE(log->missing.empty());
            // The refused table is the last check before the visit ends, so its class stands at
            // the end of the log.
            seen.insert(log->missing.back());
            // The dining room makes one such test of its own before the table and the others make
            // two, giving 2 entries or 3.
            EXPECT_EQ(log->missing.size(), k.kind == 3 ? 2u : 3u)
                << "the room's own tests, then one complaint that ends the visit";
        }
        EXPECT_EQ(seen, k.classes);
        EXPECT_EQ(log->this_month[0], 0.0f);
        EXPECT_LE(+l->daily_uses[0], 0);
    }
}

// A hotel that writes down every check's type and code and reports nothing.
class CheckLog final : public DuzavFirm
{
public:
    std::map<int32_t, std::set<int32_t>> codes; // by type
    int32_t check_requirement(int32_t type, int32_t code, int32_t, int32_t, int32_t) override
    {
        // A set for each type drops repeats, so a type checked once for each person still shows a
        // single code.
        codes[type].insert(code);
        return 0;
    }
};

TEST_F(PartyMealTest, TheMealsChecksOfPricesLevelsAndStaffNameTheRoomKindTheirRemediesLookFor)
{
    // The complaints of prices, service levels, scores, staff counts and
    // menus are remedied by events that name the room kind; the staff's
    // skill and the restaurant's equipment are about no kind.
    const struct
    {
        int32_t kind;
        std::map<int32_t, int32_t> codes;
    } cases[] = {
        {2, {{19, 2}, {20, 2}, {21, 2}, {22, 2}, {25, 2}, {26, 2}, {23, 0}, {24, 0}}},
        {4, {{27, 4}, {28, 4}, {29, 4}, {30, 0}}},
        {3, {{31, 3}, {32, 3}, {33, 3}, {34, 0}}},
    };
    auto* log = new CheckLog();
    firm_list.append(log);
    hotel = log;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        const Meal& m = *std::find_if(std::begin(meals), std::end(meals),
                                      [&](const Meal& x) { return x.kind == k.kind; });
        Layout* l = nullptr;
        Room& r = eating_room(m, l);
        table(r, m.table_type, 2);
        // Emptied before each kind, so codes from the previous room cannot stand in for checks
        // that did not run.
        log->codes.clear();
        // The visit has to succeed, because a refused party would leave before the later checks.
        ASSERT_EQ(visit(m, party(2), l->number), 1);
        // A type that was not checked yields an empty set and fails here too, so this covers both
        // that the check ran and that it used one code.
        for (const auto& [type, code] : k.codes)
            EXPECT_EQ(log->codes[type], std::set<int32_t>{code}) << "type " << type;
    }
}

TEST_F(PartyMealTest, EachPersonPaysAtItsOwnModifierAndIsCountedOnce)
{
    for (const Meal& m : meals) {
        SCOPED_TRACE(m.kind);
        Layout* l = nullptr;
        Room& r = eating_room(m, l);
        l->price = 40;
        // Four seats for three persons: the amounts below must follow the persons, not the seats.
        table(r, m.table_type, 4);
        Customer& c = party(3);
        // Adults at lunch pay the restaurant's plain price; the bar and the
        // dining room draw each person's modifier within -5..5.
        game_clock.minute = 700;
        const int32_t spread = m.kind == 2 ? 0 : 5;
        // The lowest and highest bill for three persons, taken from the room's own charge at both
        // ends of the spread. With a spread of 0 they coincide and the amount must be exact.
        const int32_t low = 3 * charge(r, -spread), high = 3 * charge(r, spread);
        // If the lowest bill were 0, a visit without payment would pass.
        ASSERT_GT(low, 0);
        const float income = hotel->this_month[0];
        EXPECT_EQ(visit(m, c, l->number), 1);
        const float paid = hotel->this_month[0] - income;
        EXPECT_GE(paid, static_cast<float>(low));
        EXPECT_LE(paid, static_cast<float>(high));
        // Three persons count as three uses, one each, however many checks the meal went through.
        EXPECT_EQ(+l->daily_uses[0], 3);
    }
}

TEST_F(PartyMealTest, APackageThatCoversTheDrinksChargesNothingAndStillBooksTheCost)
{
    // Package item 6, the bar's drinks: 1 to 10 units.
    pack_item_res.loaded = 1;
    for (int32_t n = 1; n <= 6; ++n)
        pack_item_res.append(nullptr, 0, 0);
    reinterpret_cast<PackItemRecord*>(pack_item_res.record(6))->max1 = 10;
    const Meal& bar = meals[2];
    Layout* l = nullptr;
    Room& r = eating_room(bar, l);
    l->price = 40;
    table(r, bar.table_type, 2);
    hotel->packages = std::make_unique<PtrArray>(20, 0, PtrArray::kind_of<Package>());
    Package& p = *hotel->get_package(hotel->new_package());
    // One entry: package item 6 with five units.
    p.entries = {{6, 5, 0, 0}};
    Customer& c = party(2);
    // The guest is booked with the same firm whose package it takes.
    c.booked_firm = hotel->number;
    c.take_package(hotel->number, p.number);
    // A factor of 0 means the package covers the whole price. This is checked first, so a wrong
    // set-up is not mistaken for a wrong visit.
    ASSERT_EQ(c.price_factor(4, 1), 0.0f) << "one unit of five";
    const float income = hotel->this_month[0], cost = hotel->this_month[2];
    EXPECT_EQ(visit(bar, c, l->number), 1);
    EXPECT_EQ(hotel->this_month[0], income) << "drinks on the package";
    // The income stands still while the cost rises by at least two servings. The modifier -5 gives
    // the lowest cost a person can draw.
    EXPECT_GE(hotel->this_month[2] - cost,
              static_cast<float>(2 * dynamic_cast<RoomKind4&>(r).service_cost(-5)));
    EXPECT_EQ(c.package->units[0], 2) << "a unit for each of the two";
    EXPECT_EQ(+l->daily_uses[0], 2);
    // The table is global, so the rows are dropped again for later tests.
    pack_item_res.unload();
}

TEST_F(PartyMealTest, ARoomServedFourTimesItsSeatsTodayOrWithoutItsStationTurnsAway)
{
    for (const Meal& m : meals) {
        SCOPED_TRACE(m.kind);
        Layout* l = nullptr;
        Room& r = eating_room(m, l);
        table(r, m.table_type, 2);
        Customer& c = party(2);
        // The limit is 2 seats times 4 = 8. A count of 9 is above it and turns the party away,
        // while 8 still admits it: the uses before the visit are compared, not those after it.
        l->daily_uses[0] = 9;
        EXPECT_EQ(visit(m, c, l->number), 0) << "2 seats serve 8 a day";
        l->daily_uses[0] = 8;
        EXPECT_EQ(visit(m, c, l->number), 1);
        Layout* bare = nullptr;
        // The station's place is given to a second item of type 300, so the room has tables and
        // dishes but nothing to serve from.
        table(eating_room({m.kind, m.table_type, 300}, bare), m.table_type, 2);
        EXPECT_EQ(visit(m, c, bare->number), 0) << "no station";
    }
}

// ---- tasks

class StaffTaskTest : public TableTest
{
public:
    int32_t guest_row = 0;
    void SetUp() override
    {
        TableTest::SetUp();
        guest_row = row("GUEST", 1);
    }
    Unit& guest() { return add_test_unit(guest_row); }
    // Packs two numbers into one task target, the guest in the upper 16 bits: guest 3 with second
    // number 7 gives 3 * 65536 + 7 = 196615. The second number has to lie within 0 to 65535, or it
    // would run into the guest's bits.
    static int32_t value(int32_t guest, int32_t second) { return guest << 16 | second; }
};

TEST_F(StaffTaskTest, AGuestAtTheCounterIsListedOnceAndNobodyGetsATask)
{
    auto& bar = room_of<RoomKind4>(4);
    bar.add_staff();
    type(1, 1, 'F');
    type(2, 2, 'F');
    Item& counter = *item_array.get(item_array.add_item(def(1)));
    Item& stool = *item_array.get(item_array.add_item(def(2)));
    ItemSet& s = *item_set_array.get(item_set_array.add_set_plain());
    // Stool and counter share a set, which is how the request gets from the stool the guest holds
    // to the counter's waiting list.
    s.items[0] = stool.number, s.items[1] = counter.number;
    stool.item_set = counter.item_set = s.number;
    Unit& g = guest();
    UnitHand::set_item(g, stool.number, 2);
    bar.request_service(g.unit_number, 3);
    // The repeated request must find the guest already waiting and not add it again.
    bar.request_service(g.unit_number, 3);
    auto* c = dynamic_cast<ItemClass1*>(&counter);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->waiting_count, 1);
    // A guest in the waiting list counts as being served although no staff member has a task.
    EXPECT_TRUE(bar.is_serving(g.unit_number));
    EXPECT_EQ(unit(bar.staff[0])->action.kind, 0);

    // A guest holding something else is served by staff, once.
    Unit& h = guest();
    // This guest holds the counter itself and not the stool, so the request takes the other path
    // and goes to staff.
    UnitHand::set_item(h, counter.number, 2);
    bar.request_service(h.unit_number, 9);
    bar.request_service(h.unit_number, 9);
    EXPECT_EQ(unit(bar.staff[0])->action.kind, 2);
    EXPECT_EQ(unit(bar.staff[0])->action.target, value(h.unit_number, 9));
    // Cancelling finds the member by the guest in its target and sets it idle again.
    bar.cancel_service_for(h.unit_number);
    EXPECT_EQ(unit(bar.staff[0])->action.kind, 0);
    EXPECT_FALSE(bar.is_serving(h.unit_number));
}

TEST_F(StaffTaskTest, RequestsGoToAFreeMemberOnceAndCancelsEndThem)
{
    auto& dining = room_of<RoomKind3>(3);
    const int32_t a = dining.add_staff();
    const int32_t b = dining.add_staff();
    Unit& g = guest();
    EXPECT_EQ(dining.request_service(g.unit_number, 7), 1);
    // The return value tells the caller whether a new task was handed out.
    EXPECT_EQ(dining.request_service(g.unit_number, 7), 0) << "already served";
    // Which of the two is chosen is left open, so the test looks for the busy one and treats the
    // other as free.
    const int32_t busy = unit(a)->action.kind ? a : b;
    EXPECT_EQ(unit(busy)->action.kind, 3);
    EXPECT_EQ(unit(busy)->action.target, value(g.unit_number, 7));
    EXPECT_EQ(unit(busy == a ? b : a)->action.kind, 0);
    EXPECT_TRUE(dining.is_served(g.unit_number));

    dining.summon_staff_to_item(55);
    // The same item calls one member only; the second call finds the task already given.
    dining.summon_staff_to_item(55);
    EXPECT_EQ(unit(busy == a ? b : a)->action.kind, 5);
    EXPECT_TRUE(dining.has_item_task(55));
    // Both members are busy now: one serves the guest, the other is on item 55. The request for 56
    // is dropped, not kept for later.
    dining.summon_staff_to_item(56);
    EXPECT_FALSE(dining.has_item_task(56)) << "nobody is free";
    dining.cancel_item_task(55);
    EXPECT_FALSE(dining.has_item_task(55));
    // Service tasks and item tasks are cancelled separately, the first by guest and the second by
    // item.
    dining.cancel_service_for(g.unit_number);
    EXPECT_FALSE(dining.is_served(g.unit_number));
}

TEST_F(StaffTaskTest, TheRestaurantsListsTakeTheirOwnTasks)
{
    auto& restaurant = room_of<RoomKind2>(2, 4, 4, 11, 11);
    restaurant.add_staff_a();
    restaurant.add_staff_b();
    Unit& g = guest();
    // The two requests go to different lists: this one to staff_a with the plain guest number as
    // its target, the next one to staff_b with the packed pair.
    restaurant.request_task1(g.unit_number);
    restaurant.request_task1_for_unit(g.unit_number, 4);
    Unit& a = *unit(restaurant.staff_a[0]);
    Unit& b = *unit(restaurant.staff_b[0]);
    EXPECT_EQ(a.action.kind, 1);
    EXPECT_EQ(a.action.target, g.unit_number);
    EXPECT_EQ(b.action.kind, 1);
    EXPECT_EQ(b.action.target, value(g.unit_number, 4));
    EXPECT_TRUE(restaurant.has_task1_for(g.unit_number));
    EXPECT_FALSE(restaurant.has_task2_for(g.unit_number));
    // Both members have task kind 1, so kind alone does not tell cooking from the other task; the
    // list the member is in does.
    EXPECT_TRUE(restaurant.is_cooking_for(g.unit_number));
    // Only staff_b is searched, which leaves the task of staff_a for the same guest running.
    restaurant.cancel_cooking_for(g.unit_number);
    EXPECT_EQ(b.action.kind, 0);
    EXPECT_EQ(a.action.kind, 1) << "staff_a keeps its own";
    restaurant.cancel_task1_for(g.unit_number);
    EXPECT_EQ(a.action.kind, 0);
}

TEST_F(StaffTaskTest, ATableLeftToClearCallsItsOwnRoomsStaffOnce)
{
    auto& bar = room_of<RoomKind4>(4, 2, 2, 7, 7);
    auto& dining = room_of<RoomKind3>(3, 10, 2, 15, 7);
    auto& restaurant = room_of<RoomKind2>(2, 18, 2, 25, 9);
    for (int i = 0; i < 2; ++i)
        bar.add_staff(), dining.add_staff(), restaurant.add_staff_b();
    restaurant.add_staff_a();
    // Everyone who might be sent wrongly is watched, including staff_a of the restaurant, which is
    // not expected to clear tables.
    const std::vector<int32_t> everyone = {
        bar.staff[0],          bar.staff[1],          dining.staff[0],      dining.staff[1],
        restaurant.staff_b[0], restaurant.staff_b[1], restaurant.staff_a[0]};
    // Collects the members with a task and checks on the way that each is there to clear this very
    // item, so a stray task in another room fails as well.
    auto on_task = [&](int32_t item) {
        std::vector<int32_t> busy;
        for (int32_t u : everyone) {
            const Unit& m = *unit(u);
            if (m.action.kind != 0) {
                EXPECT_EQ(m.action.kind, RoomStaffedKind::task_clear_item);
                EXPECT_EQ(m.action.target, item);
                busy.push_back(u);
            }
        }
        return busy;
    };
    const struct
    {
        const char* what;
        Room* room;
        int32_t table_type;
        std::vector<int32_t> staff; // who may be sent; none for a table of another kind
    } cases[] = {
        {"bar", &bar, 47, {bar.staff[0], bar.staff[1]}},
        {"dining room", &dining, 48, {dining.staff[0], dining.staff[1]}},
        {"restaurant", &restaurant, 46, {restaurant.staff_b[0], restaurant.staff_b[1]}},
        {"a coffee table in the bar", &bar, 48, {}},
        {"a bar table in the restaurant", &restaurant, 47, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table has to be of the class that keeps needs_clearing; the cast throws otherwise.
        auto& t = dynamic_cast<ItemDiningTable&>(table(*c.room, c.table_type, 2));
        // Processing the items is what makes a table call for staff. A clean one is processed
        // first to show that it stays silent.
        item_array.process();
        EXPECT_TRUE(on_task(t.number).empty()) << "a clean table calls nobody";

        t.needs_clearing = 1;
        item_array.process();
        // The flag is still set on the second pass, so only the task already given keeps a second
        // member from being called.
        item_array.process();
        const std::vector<int32_t> busy = on_task(t.number);
        // Tables of another kind's type call nobody, even when they need clearing.
        ASSERT_EQ(busy.size(), c.staff.empty() ? 0u : 1u) << "one member, once";
        if (!c.staff.empty())
            EXPECT_NE(std::find(c.staff.begin(), c.staff.end(), busy[0]), c.staff.end());

        // Cleared, the table stays quiet; the member's task ends with it.
        t.reset_tableware();
        if (!busy.empty())
            end_room_task(*unit(busy[0]));
        item_array.process();
        EXPECT_TRUE(on_task(t.number).empty());
        // The bar and the restaurant are used by two cases each, so the table is taken out of the
        // room before the next one.
        c.room->forget_item(t.number);
    }
}

TEST_F(StaffTaskTest, CookingGoesToOneOfTheIdleCooksAtStations)
{
    auto& dining = room_of<RoomKind3>(3, 2, 2, 20, 20);
    // Type 394 gets a class here whose items keep a list of their own staff, where the cook is
    // entered.
    type(394, 93, 'F');
    const int32_t station = def(394);
    const int32_t cook_row = row("COOK", 20);
    std::vector<Unit*> cooks;
    for (int i = 0; i < 3; ++i) {
        auto* s = dynamic_cast<ItemGridBase*>(item_array.get(item_array.add_item(station)));
        ASSERT_NE(s, nullptr);
        Unit& cook = add_test_unit(cook_row);
        // Cooks belong to a station and not to the room's staff list, so the request has to go
        // through the room's items to find them.
        s->staff[0] = {cook.unit_number, 1};
        s->staff_count = 1;
        add_test_room_item(dining, s->number);
        cooks.push_back(&cook);
    }
    // A task of kind 9 makes each cook busy. The request must leave it alone rather than overwrite
    // it.
    for (Unit* c : cooks)
        c->action.kind = 9;
    Unit& g = guest();
    dining.request_cooking(g.unit_number, 1);
    for (Unit* c : cooks)
        EXPECT_EQ(c->action.kind, 9) << "no cook is idle";
    std::set<int32_t> chosen;
    for (int round = 0; round < 30; ++round) {
        // The actions are cleared in each round, so three idle cooks stand for choice again.
        for (Unit* c : cooks)
            c->action = {};
        dining.request_cooking(g.unit_number, 1);
        int started = 0;
        for (Unit* c : cooks)
            if (c->action.kind == 1) {
                ++started;
                chosen.insert(c->unit_number);
                EXPECT_EQ(c->action.target, value(g.unit_number, 1));
            }
        // Three cooks are idle but exactly one starts.
        EXPECT_EQ(started, 1);
        dining.request_cooking(g.unit_number, 1);
        EXPECT_TRUE(dining.is_served(g.unit_number));
    }
    // Thirty rounds reach each of the three cooks, so the choice is not simply the first idle one.
    EXPECT_EQ(chosen.size(), 3u);
}

// ---- saved blocks

class StaffedSaveTest : public StaffedRoomTest
{
public:
    std::string path = ::testing::TempDir() + "staffed_room.bin";
    std::string save_bytes(Room& r)
    {
        File f;
        // The bytes are read back only after the close, when the whole save has reached the disk.
        f.create(path.c_str(), 0, 1);
        EXPECT_EQ(r.save(f), 1);
        f.close();
        return read_all();
    }
    std::string read_all()
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::string s;
        // The character is held as an int, so a byte of 255 is not taken for the end of the file.
        for (int c; (c = std::fgetc(f)) != EOF;)
            s.push_back(static_cast<char>(c));
        std::fclose(f);
        return s;
    }
    void write_all(const std::string& s)
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(s.data(), 1, s.size(), f);
        std::fclose(f);
    }
    int load_into(Room& r)
    {
        File f;
        f.open(path.c_str(), 0, 1);
        // The result is kept until the file is closed, so a failed load does not leave it open for
        // the next case.
        const int ok = r.load(f);
        f.close();
        return ok;
    }
};

TEST_F(StaffedSaveTest, TheBlocksRoundTripAndBadCountsFail)
{
    Layout& l = layout(4, 6, 6);
    auto& bar = room_of<RoomKind4>(4);
    bar.layout = l.number;
    // The numbers 31 and 32 belong to no unit: the block stores bare numbers, so none are needed
    // for the round trip.
    bar.staff_count = 2, bar.staff[0] = 31, bar.staff[1] = 32, bar.service_level = 7;
    const std::string good = save_bytes(bar);
    auto& back = room_of<RoomKind4>(4, 12, 4, 17, 9);
    ASSERT_EQ(load_into(back), 1);
    EXPECT_EQ(back.staff_count, 2);
    EXPECT_EQ(back.staff[1], 32);
    EXPECT_EQ(back.service_level, 7);
    const std::string again = save_bytes(back);
    // Only the last 32 bytes are compared: the count, six staff numbers and the service level, 4 +
    // 24 + 4. The part before them holds data of the room itself, and the two rooms stand in
    // different places.
    EXPECT_EQ(again.substr(again.size() - 32), good.substr(good.size() - 32));

    const size_t block = good.size() - 32;
    const struct
    {
        size_t at;
        int32_t value;
    } bad[] = {{0, 7}, {0, -1}, {28, 0}, {28, 11}};
    for (const auto& c : bad) {
        // Each case starts from the intact bytes, so one damaged value at a time is responsible
        // for the failure.
        std::string s = good;
        std::memcpy(&s[block + c.at], &c.value, 4);
        write_all(s);
        auto& fresh = room_of<RoomKind4>(4, 20, 4, 25, 9);
        EXPECT_EQ(load_into(fresh), 0) << c.at << " " << c.value;
        // The count is still 0, so the values are checked before they are taken into the room.
        EXPECT_EQ(fresh.staff_count, 0) << "nothing of the block taken";
    }
}

TEST_F(StaffedSaveTest, BadRestaurantBlocksFailAndLeaveTheRoomAsItWas)
{
    Layout& l = layout(2, 8, 8);
    auto& restaurant = room_of<RoomKind2>(2, 4, 4, 11, 11);
    restaurant.layout = l.number;
    // With no menu lists nothing follows the block, so its start is the file size less the size of
    // the record.
    for (auto& m : restaurant.menu)
        m.reset();
    const size_t block = save_bytes(restaurant).size() - sizeof(RoomKind2Record);
    restaurant.staff_count_b = 2, restaurant.staff_b[0] = 41, restaurant.staff_b[1] = 42;
    restaurant.staff_count_a = 1, restaurant.staff_a[0] = 43;
    restaurant.service_level = 6, restaurant.cuisine = 4;
    // One list, cuisine 4's second food type, of two dishes.
    const int32_t slot = 3 * RoomKind2::food_types + 1;
    auto& list = restaurant.menu[slot];
    list = std::make_unique<Dynarr>(4, 30);
    for (int32_t dish : {7, 9})
        list->add(&dish);
    const std::string good = save_bytes(restaurant);
    // The list follows the block: its length word, then its 32-byte header.
    const size_t header = block + sizeof(RoomKind2Record) + 2;
    // Behind the 32-byte header come another length word of 2 bytes and two dishes of 4 bytes
    // each. If the layout of the file changes, this stops the test before the offsets below damage
    // the wrong bytes.
    ASSERT_EQ(good.size(), header + 32 + 2 + 8);

    {
        auto& back = room_of<RoomKind2>(2, 14, 4, 21, 11);
        ASSERT_EQ(load_into(back), 1);
        EXPECT_EQ(back.staff_count_b, 2);
        EXPECT_EQ(back.staff_a[0], 43);
        EXPECT_EQ(back.cuisine, 4);
        ASSERT_NE(back.menu_list(4, 2), nullptr);
        EXPECT_EQ(back.menu_list(4, 2)->count(), 2);
        // The staff numbers are made up. A room dismisses its lists when it is released, so the
        // counts are set to 0 first.
        back.menu[slot].reset();
        back.staff_count_b = back.staff_count_a = 0;
    }

    // Offsets in the block follow its fields: the count of staff_b and six numbers fill 0 to 27,
    // the count of staff_a and two numbers 28 to 39, then come the service level at 40 and the
    // cuisine at 44. In the list's header, 0 holds its capacity, 12 its count and 16 its element
    // size.
    const struct
    {
        const char* what;
        size_t at;
        int32_t value; // written over four bytes at `at`; cut the file there for -99
    } cases[] = {
        {"seven of staff_b", block + 0, 7},
        {"staff_b below none", block + 0, -1},
        {"three of staff_a", block + 28, 3},
        {"staff_a below none", block + 28, -1},
        {"service level 0", block + 40, 0},
        {"service level 11", block + 40, 11},
        {"cuisine 0", block + 44, 0},
        {"cuisine 6", block + 44, 6},
        {"a list flagged that the file lacks", block + 228 + 4 * (slot - 1), 1},
        {"a list of other elements", header + 16, 8},
        {"a list longer than the file", header + 12, 1000},
        {"a list whose room is below its count", header + 0, 1},
        {"cut inside the list", header + 40, -99},
        {"cut inside the block", block + 100, -99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string s = good;
        // Shortens the file instead of changing it. The cut at header + 40 leaves 6 of the 8 bytes
        // of dishes, so the second one is incomplete.
        if (c.value == -99)
            s.resize(c.at);
        else
            std::memcpy(&s[c.at], &c.value, 4);
        write_all(s);
        auto& fresh = room_of<RoomKind2>(2, 14, 4, 21, 11);
        // Different from the 4 and 6 in the file, so a partly loaded block would show.
        fresh.cuisine = 3, fresh.service_level = 2;
        // The address is kept as well as the count: a list that was freed and built again with
        // equal contents would still be noticed.
        const Dynarr* own = fresh.menu_list(4, 2);
        const int32_t own_count = own ? own->count() : -1;
        EXPECT_EQ(load_into(fresh), 0);
        EXPECT_EQ(fresh.staff_count_b, 0) << "nothing of the block taken";
        EXPECT_EQ(fresh.staff_count_a, 0);
        EXPECT_EQ(fresh.cuisine, 3);
        EXPECT_EQ(fresh.service_level, 2);
        // A block that is valid up to a bad list must not replace the lists either, so the lists
        // are read completely before the room changes.
        EXPECT_EQ(fresh.menu_list(4, 2), own) << "the room's own lists stay";
        EXPECT_EQ(own ? own->count() : -1, own_count);
        fresh.staff_count_b = fresh.staff_count_a = 0;
    }
    restaurant.staff_count_b = restaurant.staff_count_a = 0;
}

TEST_F(StaffedSaveTest, MenuRowsComeFromTheListsNotTheFile)
{
    Layout& l = layout(2, 8, 8);
    auto& restaurant = room_of<RoomKind2>(2, 4, 4, 11, 11);
    restaurant.layout = l.number;
    restaurant.cuisine = 4;
    for (auto& m : restaurant.menu)
        m.reset();
    // The menu row numbers start 108 bytes into the block, with 4 bytes for each slot.
    const size_t rows = save_bytes(restaurant).size() - sizeof(RoomKind2Record) + 108;
    // Four dishes of cuisine 4's second food type, its only list: two rows.
    const int32_t slot = 3 * RoomKind2::food_types + 1;
    restaurant.menu[slot] = std::make_unique<Dynarr>(4, 30);
    for (int32_t dish : {7, 9, 11, 13})
        restaurant.menu[slot]->add(&dish);
    // Brings the rows up to date before saving, so the file holds correct numbers until they are
    // damaged below.
    restaurant.update_menu_rows(4);
    std::string s = save_bytes(restaurant);
    const struct
    {
        // The huge value goes to the slot with the list and to the empty one after it, and a
        // negative one to slot 0. Taken from the file, they would make the sum of rows overflow.
        int32_t slot, value;
    } damaged[] = {{slot, 0x7FFFFFFF}, {slot + 1, 0x7FFFFFFF}, {0, -5}};
    for (const auto& d : damaged)
        std::memcpy(&s[rows + 4 * static_cast<size_t>(d.slot)], &d.value, 4);
    write_all(s);
    auto& back = room_of<RoomKind2>(2, 14, 4, 21, 11);
    // Bad row numbers do not fail the load, unlike bad counts: they follow from the lists and are
    // worked out again.
    ASSERT_EQ(load_into(back), 1);
    EXPECT_EQ(back.menu_rows[slot], 2);
    EXPECT_EQ(back.menu_rows[slot + 1], 0);
    EXPECT_EQ(back.menu_rows[0], 0);
    // Two rows from the single list and none from the empty slots.
    EXPECT_EQ(back.menu_row_count(), 2);
    // The second row is reachable through the recomputed numbers and gives 13, the last of the
    // four dishes.
    EXPECT_EQ(back.menu_dish_at(2, 0), 13);
}

} // namespace
