// What a firm answers about its contents: layouts and rooms by kind or area
// kind, a random room, stepping through layouts, layout names, activity
// availability; the cells where new units stand and spots in rooms; the
// ways in and out and the lifts by cell.
#include "FirmFixture.h"

#include "grounds/Place.h"
#include "rooms/LayoutArea.h"
#include "support/TestRandom.h"

#include <set>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// Builds one firm with a gridded first floor before each test, then fills it with layouts, rooms,
// units or walls and checks what it answers. Tests that need a path, an outdoor floor or a lift
// make a further Firm from a changed FirmText and leave the shared one alone. Numbers tie the
// objects together: lists hand out a number, and the firm, its layouts and its rooms refer to each
// other by it. Tables such as room_res and place_list lie outside the firm, so the tests that fill
// those two empty them again as their last step.
class UnitsTest : public FirmFixture
{
protected:
    Firm* firm = nullptr;

    // The base SetUp has to run before make(). The grid is allocated here because the cell tests
    // write walls straight into first()'s cells.
    void SetUp() override
    {
        FirmFixture::SetUp();
        firm = &make(FirmText{});
        Floor& f = *firm->get_floor(1);
        f.alloc_grid();
    }
    Floor& first() { return *firm->get_floor(1); }
    // An area of the kind in the layout.
    void add_area(Layout& l, int32_t kind)
    {
        LayoutArea& a = *layout_area_list.get(layout_area_list.add_new());
        a.kind = kind;
        a.layout = l.number;
        l.add_area_number(a.number);
    }
};

TEST_F(UnitsTest, LayoutsAndRoomsAreCountedByKindOrAreaKind)
{
    layout(*firm, 1, 3);
    Layout& bar = layout(*firm, 2, 2);
    add_area(bar, 20);
    layout(*firm, 4, 1);
    // Kind 0 counts everything: 3 layouts here and 3 + 2 + 1 = 6 rooms below. Kind 20 is no
    // layout's own kind; it matches through the area added to bar, which gives 1 layout and bar's
    // 2 rooms.
    const std::pair<int32_t, int32_t> layouts[] = {{0, 3}, {1, 1}, {2, 1}, {20, 1}, {7, 0}};
    for (const auto& [kind, n] : layouts)
        EXPECT_EQ(firm->count_layouts_of_kind(kind), n) << kind;
    const std::pair<int32_t, int32_t> rooms[] = {{0, 6}, {1, 3}, {20, 2}, {4, 1}, {9, 0}};
    for (const auto& [kind, n] : rooms)
        EXPECT_EQ(firm->count_rooms_of_kind(kind), n) << kind;
}

TEST_F(UnitsTest, ARandomRoomIsDrawnFromAtMostTenCandidatesFromTheLast)
{
    // With no layout of the kind there is nothing to draw from, and the answer is 0, not a room
    // number.
    EXPECT_EQ(firm->random_room_of_kind(1), 0);
    std::set<int32_t> seen_layouts;
    for (int i = 0; i < 12; ++i)
        layout(*firm, 3, 1);
    layout(*firm, 3, 0); // no rooms: no candidate
    // Twelve layouts have one room each, so the candidates are the 3rd to the 12th. With even
    // draws, 400 tries miss a given one of the ten with a chance of 0.9 to the 400th, practically
    // nil.
    for (int i = 0; i < 400; ++i) {
        const int32_t r = firm->random_room_of_kind(3);
        ASSERT_NE(r, 0);
        seen_layouts.insert(room_list.get(r)->layout);
    }
    // The last ten layouts with rooms, never the first two.
    EXPECT_EQ(seen_layouts.size(), 10u);
    EXPECT_EQ(seen_layouts.count(firm->layout_number(1)), 0u);
    EXPECT_EQ(seen_layouts.count(firm->layout_number(2)), 0u);
}

TEST_F(UnitsTest, SteppingThroughLayoutsWrapsAndASingleMatchIsNoStep)
{
    Layout& a = layout(*firm, 1, 1);
    layout(*firm, 2, 1);
    Layout& b = layout(*firm, 1, 2);
    Layout& c = layout(*firm, 1, 1);
    // A start of 0 means no current layout: next gives the first match and prev the last. The kind
    // 2 layout between a and b is passed over.
    EXPECT_EQ(firm->next_layout_of_kind(1, 0, 0), a.number);
    EXPECT_EQ(firm->next_layout_of_kind(1, a.number, 0), b.number);
    EXPECT_EQ(firm->next_layout_of_kind(1, c.number, 0), a.number);
    EXPECT_EQ(firm->prev_layout_of_kind(1, a.number, 0), c.number);
    EXPECT_EQ(firm->prev_layout_of_kind(1, 0, 0), c.number);
    // The third argument narrows the matches. With 2 only b is left, the one layout here made with
    // two rooms, so stepping on from b itself gives 0.
    EXPECT_EQ(firm->next_layout_of_kind(1, a.number, 2), b.number);
    EXPECT_EQ(firm->next_layout_of_kind(1, b.number, 2), 0); // the only one
    EXPECT_EQ(firm->next_layout_of_kind(7, 0, 0), 0);
    // Kind 0 steps through layouts of every kind; c is the last in the list, so the step wraps to
    // a.
    EXPECT_EQ(firm->next_layout_of_kind(0, c.number, 0), a.number);
}

TEST_F(UnitsTest, NewLayoutsAreNamedAfterTheirKindAndCount)
{
    room_res.loaded = 1;
    // The first row appended supplies the name for kind 1. append gets no source data, so the name
    // is written into the row afterwards.
    auto& guest = *reinterpret_cast<RoomRow*>(room_res.append(nullptr, 0, 0));
    std::snprintf(guest.name, sizeof guest.name, "Guest room");
    layout(*firm, 1, 1);
    layout(*firm, 1, 1);
    // Two layouts of the kind exist already, so the new one is numbered 3.
    const int32_t n = firm->new_layout(1);
    EXPECT_EQ(layout_list.get(n)->name_text(), "Guest room 3");
    EXPECT_EQ(firm->layout_count(), 3);
    char name[64];
    // Takes the first number whose name is free, not the count: "Guest room 3" is in use but
    // "Guest room 1" is not.
    firm->unique_layout_name("Guest room ", name, sizeof name);
    EXPECT_STREQ(name, "Guest room 1");
    // The search ignores case. The third argument has to match as well: with 2 the same name is
    // not found.
    EXPECT_EQ(firm->find_layout(1, "guest ROOM 3", 0), n);
    EXPECT_EQ(firm->find_layout(1, "Guest room 3", 2), 0);
    EXPECT_EQ(firm->remove_layout(n), 1);
    EXPECT_EQ(layout_list.get(n), nullptr);
    EXPECT_EQ(firm->layout_count(), 2);
    room_res.unload();
}

TEST_F(UnitsTest, ActivitiesNeedTheirRoomKindInTheFirmOrAtItsSite)
{
    struct Case
    {
        int32_t activity;
        bool alone, with_rooms, at_site;
    };
    // Kind 6 (30, 41) counts in the firm; kinds 5 (42) and 9 (38) count in
    // every firm of the same town, group and place.
    const Case cases[] = {
        {35, true, true, true},    {36, false, false, false}, {30, false, true, true},
        {41, false, true, true},   {48, false, false, false}, {42, false, false, true},
        {38, false, false, true},  {26, false, false, false}, {55, false, false, false},
        {56, false, false, false}, {99, true, true, true}};
    // The pointer to member picks which column of the table holds the expected answers, so one
    // table serves all three stages.
    auto check = [&](bool Case::*column, const char* when) {
        SCOPED_TRACE(when);
        for (const Case& c : cases)
            EXPECT_EQ(firm->activity_available_default(c.activity), c.*column) << c.activity;
    };
    check(&Case::alone, "alone");
    layout(*firm, 6, 1);
    layout(*firm, 5, 1);
    check(&Case::with_rooms, "with rooms, no place");
    // Until now the firm had no place, so even its own kind 5 room did not make activity 42
    // available. With a place set, 42 becomes available, and 38 follows from the neighbour's kind
    // 9 room.
    firm->place = place_list.add_new();
    Firm& neighbour = make(FirmText{});
    neighbour.place = firm->place;
    layout(neighbour, 9, 1);
    check(&Case::at_site, "at its site");
    EXPECT_EQ(firm->count_room_kind_on_site(9), 1);
    // The place is still shared, but a different group is enough to drop the neighbour from the
    // count.
    neighbour.group = 0;
    EXPECT_EQ(firm->count_room_kind_on_site(9), 0);
    place_list.clear();
}

TEST_F(UnitsTest, AStaffMemberAtPayLevel150GetsHalfAsMuchAgain)
{
    // Read before the row is added: the new row goes to the end, so its number is the old count
    // plus 1.
    const int32_t row = unit_res.count + 1;
    add_test_unit_row("PORTER", 3);
    test_unit_type(3).value = 1000;
    // The pay level is a percentage applied on hiring: 1000 * 150 / 100 = 1500. It has to be set
    // before hire_staff.
    firm->staff_roster->set_pay_level(150);
    const int32_t s = firm->hire_staff(row);
    EXPECT_EQ(staff_list.get(s)->salary, 1500);
    firm->set_staff_uniform(3, 4);
    EXPECT_EQ(firm->uniform_style, 3);
    EXPECT_EQ(firm->uniform_variant, 4);
    // A pair that is not accepted changes neither field; style 4 is not stored without its
    // variant.
    firm->set_staff_uniform(4, 0);
    EXPECT_EQ(firm->uniform_style, 3);
    EXPECT_EQ(firm->uniform_variant, 4);
}

TEST_F(UnitsTest, ANewUnitsCellByMode)
{
    // The add-unit rectangle is 2..5 x 3..4; cells 2, 3 of row 3 are taken.
    first().get_grid_cell(2, 3)->set_kind(FloorGridCell::kind_wall);
    first().get_grid_cell(3, 3)->set_kind(FloorGridCell::kind_wall);
    int32_t fl = 0, x = 30, y = 30;
    // Mode 1 takes the first free cell in the scan and ignores the x and y passed in. With (2, 3)
    // and (3, 3) walled, that is (4, 3).
    EXPECT_EQ(firm->find_add_unit_cell(fl, x, y, 1), 1);
    EXPECT_EQ(fl, first().number);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 3);
    // Nearest to (2, 4): (2, 4) itself; to (4, 10): the earlier of (4, 4)
    // and ... (4, 4) alone is nearest.
    x = 2, y = 4;
    EXPECT_EQ(firm->find_add_unit_cell(fl, x, y, 2), 1);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 4);
    // Equal distances: the earlier in the scan (row by row) wins.
    x = 6, y = 2; // (4, 3) is 5 away, (5, 4) too
    // Distances are squared: from (6, 2), (4, 3) is 4 + 1 and (5, 4) is 1 + 4. The cell (5, 3)
    // would win at 1 + 1 = 2, so it is walled to leave the tie.
    first().get_grid_cell(5, 3)->set_kind(FloorGridCell::kind_wall);
    EXPECT_EQ(firm->find_add_unit_cell(fl, x, y, 2), 1);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 3);
    // Random mode stays inside the free cells.
    TestRandom rnd(7);
    for (int i = 0; i < 50; ++i) {
        // A new seed for each draw varies the cells, while the fixed start of rnd keeps the run
        // repeatable.
        misc.set_seed(rnd.next());
        EXPECT_EQ(firm->find_add_unit_cell(fl, x, y, 0), 1);
        EXPECT_TRUE(first().get_grid_cell(x, y)->is_free()) << x << "," << y;
        EXPECT_TRUE(firm->in_arrival_area(fl, x, y));
    }
    // A full rectangle: 0, and x and y as they were.
    for (int32_t cy = 3; cy <= 4; ++cy)
        for (int32_t cx = 2; cx <= 5; ++cx)
            first().get_grid_cell(cx, cy)->set_kind(FloorGridCell::kind_wall);
    x = 17, y = 18;
    for (int32_t mode : {0, 1, 2}) {
        EXPECT_EQ(firm->find_add_unit_cell(fl, x, y, mode), 0) << mode;
        EXPECT_EQ(x, 17);
        EXPECT_EQ(y, 18);
    }
    // The rectangle's right edge, x = 5, is inclusive, so 6 is the first column outside it.
    EXPECT_FALSE(firm->in_arrival_area(fl, 6, 3));
}

TEST_F(UnitsTest, ASpotInARoomAvoidsAreasAndANarrowRoomLooksOnTheFloor)
{
    Room& big = add_test_room(first().number, 10, 10, 19, 19);
    int32_t fl = 0, x = 0, y = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(firm->find_cell_in_room(big.number, fl, x, y), 1);
        EXPECT_EQ(fl, first().number);
        // Spots keep one cell away from the room's edges: a room over 10..19 gives 11..18 on both
        // axes.
        EXPECT_GE(x, 11);
        EXPECT_LE(x, 18);
        EXPECT_GE(y, 11);
        EXPECT_LE(y, 18);
    }
    // A room of one cell has no inner cell: the spot is taken on the floor,
    // outside every room.
    Room& one = add_test_room(first().number, 25, 25, 25, 25);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(firm->find_cell_in_room(one.number, fl, x, y), 1);
        EXPECT_EQ(first().get_grid_cell(x, y)->get(FloorGridCell::in_room), 0);
    }
    // An unknown room number fails outright; it does not fall back to a spot on the floor.
    EXPECT_EQ(firm->find_cell_in_room(9999, fl, x, y), 0);
}

TEST_F(UnitsTest, TheWaysInAndOutAreThePathPointsTurnedWithTheFirm)
{
    FirmText t;
    t.path = {{{10, 0, 0}}, {{20, 0, 0}}, {{30, 0, 0}}, {{40, 0, 0}}};
    t.enter_index = 3;
    Firm& f = make(t);
    f.position = {1000.0f, 0.0f, 0.0f};
    f.direction = firm_test::quarter;
    // Point 3 belongs to both ways: the way in is points 1 to 3 and the way out points 3 to 4, so
    // the counts are 3 and 2.
    EXPECT_EQ(f.entrance_path_count(), 3);
    EXPECT_EQ(f.exit_path_count(), 2);
    // The quarter turn takes (20, 0) to (0, 20) before the firm's position is added, giving (1000,
    // 20).
    const D3DVECTOR in2 = f.entrance_path_point(2, 0, 0, 0.0f);
    EXPECT_NEAR(in2.x, 1000.0f, 0.01f);
    EXPECT_NEAR(in2.y, 20.0f, 0.01f);
    const D3DVECTOR out1 = f.exit_path_point(1, 0, 0, 0.0f);
    EXPECT_NEAR(out1.y, 30.0f, 0.01f);
    const D3DVECTOR out2 = f.exit_path_point(2, 0, 0, 0.0f);
    EXPECT_NEAR(out2.y, 40.0f, 0.01f);
    // Past the points: the firm's position.
    EXPECT_FLOAT_EQ(f.exit_path_point(3, 0, 0, 0.0f).x, 1000.0f);
}

TEST_F(UnitsTest, AnOutdoorFirmWithoutAPathwayCellArrivesAtItsPosition)
{
    FirmText t;
    t.type = "KIND7";
    t.floors = {};
    t.outdoors = {"OUT"};
    Firm& f = make(t);
    f.direction = 0.25f;
    int32_t x = 3, y = 4;
    float angle = 0.0f;
    // A failed search still writes its outputs: the cell becomes (-1, -1) and the angle the firm's
    // direction plus a quarter.
    EXPECT_EQ(f.arrival_cell(x, y, angle), 0);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_FLOAT_EQ(angle, 0.25f + firm_test::quarter);
    EXPECT_EQ(f.entrance_path_count(), 2);
    EXPECT_EQ(f.exit_path_count(), 2);
    f.position = {5.0f, 6.0f, 7.0f};
    const D3DVECTOR p = f.entrance_path_point(1, -1, -1, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.z, 7.0f);
    int32_t fl = 0;
    EXPECT_EQ(f.find_add_unit_cell(fl, x, y, 1), 0);
    // The floor number is filled in although no cell was found, so a caller must go by the return
    // value and not by fl.
    EXPECT_EQ(fl, f.get_outdoor_floor(1)->number);
}

TEST_F(UnitsTest, AnOutdoorFirmsWayShiftsByTheQuarterOfItsAngle)
{
    FirmText t;
    t.type = "KIND7";
    t.floors = {};
    t.outdoors = {"OUT"};
    Firm& f = make(t);
    Floor& o = *f.get_outdoor_floor(1);
    float cx = 0.0f, cy = 0.0f;
    o.grid_to_world(4.0f, 5.0f, cx, cy);
    const float cz = o.position.z + 18.0f;
    struct Case
    {
        float angle;
        int32_t n;
        float dx, dy;
    };
    const float q = firm_test::quarter;
    // At a quarter angle, point 1 lies 500 along one axis and 100 along the other, while point 2
    // keeps only the 100. An angle such as 0.3 that is no quarter gets no shift at all.
    const Case in[] = {{2 * q, 1, 100.0f, -500.0f}, {2 * q, 2, 100.0f, 0.0f},
                       {3 * q, 1, 500.0f, 100.0f},  {0.0f, 1, -100.0f, 500.0f},
                       {q, 2, 0.0f, -100.0f},       {0.3f, 1, 0.0f, 0.0f}};
    for (const Case& c : in) {
        SCOPED_TRACE(c.angle);
        const D3DVECTOR p = f.entrance_path_point(c.n, 4, 5, c.angle);
        EXPECT_NEAR(p.x, cx + c.dx, 0.01f);
        EXPECT_NEAR(p.y, cy + c.dy, 0.01f);
        EXPECT_FLOAT_EQ(p.z, cz);
    }
    // The way out turns the angle back a quarter first.
    const D3DVECTOR out = f.exit_path_point(2, 4, 5, 3 * q);
    EXPECT_NEAR(out.x, cx - 100.0f, 0.01f);
    EXPECT_NEAR(out.y, cy + 500.0f, 0.01f);
}

TEST_F(UnitsTest, ALiftIsFoundByItsShaftCells)
{
    FirmText t;
    t.floors = {"F1", "F2"};
    t.lifts = {{1, 2}};
    Firm& f = make(t);
    // lift_at_cell depends on the lift's car_item, as the last check shows, so the structure is
    // built before any cell is asked about.
    f.build_structure();
    EXPECT_EQ(f.lift_at_cell(10, 11), f.get_lift(1)->number);
    EXPECT_EQ(f.lift_at_cell(12, 11), 0);
    EXPECT_EQ(f.random_lift(), f.get_lift(1)->number);
    // The fixture's own firm has no lift, which gives 0.
    EXPECT_EQ(firm->random_lift(), 0);
    // Without its body the lift serves no cell.
    item_array.remove_item(f.get_lift(1)->car_item);
    EXPECT_EQ(f.lift_at_cell(10, 11), 0);
}

TEST_F(UnitsTest, CreatingAndDeletingUnitsKeepsTheFirmsList)
{
    const int32_t row = unit_res.count + 1;
    add_test_unit_row("GUEST_M", 1);
    const int32_t u = firm->create_unit(row);
    ASSERT_NE(u, 0);
    EXPECT_EQ(firm->unit_count(), 1);
    EXPECT_EQ(unit_array.get(u)->town, firm->town);
    // Deleting has to clear both places, the unit's entry in unit_array and its number in the
    // firm's list, or the firm would keep a number that leads to no unit.
    firm->delete_unit(u);
    EXPECT_EQ(unit_array.get(u), nullptr);
    EXPECT_EQ(firm->unit_count(), 0);
    EXPECT_EQ(firm->create_unit(9999), 0);
}

} // namespace
