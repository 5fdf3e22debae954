// The placement checks of the open floor: one table of placement letters,
// ids and cells, each case giving the result and the help key of the first
// refusal in the checks' order; then the checks for moving and for rooms.
#include "FloorFixture.h"
#include "TableBuild.h"

#include "floors/FloorTables.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "items/ItemGrid.h"
#include "rooms/Layout.h"
#include "tables/FirmDefTables.h"

#include "ilib/ArchiveBytes.h"

#include <array>
#include <functional>
#include <string>

namespace {

using namespace floor_test;
using Cell = FloorGridCell;

// Each test puts cells and items on one floor, makes a trial item with templ or templ_at, asks the
// floor whether it may stand there, and compares both the answer and the help key left behind.
// reset() plants the text "before", so finding it afterwards means that the check said nothing.
// Item types and definitions are made once per test and outlive reset(), while placed items and
// cell marks do not. Where two refusals apply at once, the key tells which check ran first. The
// second fixture adds lifts and item cell grids, read from tables built on disk.
class FloorChecksTest : public FloorFixture
{
public:
    // Takes away what a case put on the floor but keeps the type and definition rows, so ids taken
    // before a loop stay good. The floor's direction and the firm's row are not touched either;
    // tests that change them see to that themselves.
    void reset()
    {
        item_array.clear();
        floor->items->clear(0);
        // The size is written out for a floor of 32 by 32 cells; on a larger one the marks past it
        // would survive into the next case.
        std::memset(floor->cells, 0, sizeof(Cell) * 32 * 32);
        // Level 2 is an upper storey, where ground-only and land-only items are refused by their
        // floor codes.
        floor->level = 2;
        game.set_help_text("before");
    }
};

TEST_F(FloorChecksTest, EachRefusalGivesItsKeyAndTheFirstOneWins)
{
    // The arguments are the type's number, its class and its placement letter; the letter decides
    // which checks an item goes through.
    type(1, 9, 'G');              // class 9: only walls and void are in its way
    type(2, 5, 'G');              // a plain standing item
    type(3, 5, 'S');              // against a wall
    type(4, 5, 'D');              // a door
    type(5, 5, 'X');              // a letter without checks
    type(6, 11, 'G');             // a pool facility of the grassland rule
    type(7, 5, 'O');              // an object on a surface
    type(8, 5, 'G').flags = 0x04; // a surface
    type(9, 5, 'W');              // on a wall
    type(10, 5, 'I');             // a window
    type(210, 5, 'G');            // never by its floor codes
    type(302, 25, 'G');           // the wave machine
    type(343, 5, 'G');            // a land entrance
    ItemTypeRow& land_only = type(11, 5, 'G');
    // One floor code is enough to bind the type to it: this item is refused on level 2 whatever
    // its cells hold.
    land_only.rooms[0] = ItemTypeRow::room_exterior;
    const int32_t plain = def(2);
    // The last argument is the height. At 0 the item lies flat, which changes how it gets on with
    // other items and with their places.
    const int32_t flat = def(2, 32, 32, 0);
    const int32_t against = def(3);
    const int32_t door = def(4);
    const int32_t free_letter = def(5);
    const int32_t facility = def(6);
    const int32_t vase = def(7);
    const int32_t table = def(8);
    const int32_t wall_item = def(9);
    const int32_t window = def(10);
    const int32_t never = def(210);
    const int32_t wave = def(302);
    const int32_t exterior = def(11);
    const int32_t with_place = def(2);
    // A place one cell along +x from the item. Placed at (4, 5) it claims (5, 5); tried at (5, 5)
    // it needs (6, 5) free.
    interactions(with_place, {{{1, 0, 1, 0, 1}}});
    const int32_t sitter = def(2); // a table whose place may not be covered

    struct Case
    {
        const char* what;
        // The set-up is part of the check because reset() empties the floor right before each case
        // is run. The ids are captured by reference from this test's body.
        std::function<bool(FloorChecksTest&)> check; // sets up and checks
        bool result;
        const char* key; // "before": no text set
    };
    const Case cases[] = {
        {"a door is refused without a text",
         [&](FloorChecksTest& t) {
             return t.floor->check_item_position(t.templ_at(door, 5, 5), false, false);
         },
         false, "before"},
        {"another letter passes untested",
         [&](FloorChecksTest& t) {
             // Cell (50, 50) is far outside the grid, so passing shows that not even the edge is
             // tested for this letter.
             return t.floor->check_item_position(t.templ_at(free_letter, 50, 50), false, false);
         },
         true, "before"},
        {"type record 210 is refused without a text",
         [&](FloorChecksTest& t) {
             return t.floor->check_item_position(t.templ_at(never, 5, 5), false, false);
         },
         false, "before"},
        {"unless the floor code is skipped",
         [&](FloorChecksTest& t) {
             // The first flag skips the floor codes; nothing else differs from the case before.
             return t.floor->check_item_position(t.templ_at(never, 5, 5), true, false);
         },
         true, "before"},
        {"a land-only item on a storey",
         [&](FloorChecksTest& t) {
             return t.floor->check_item_position(t.templ_at(exterior, 5, 5), false, false);
         },
         false, "before"},
        {"past the last column",
         [&](FloorChecksTest& t) {
             // Both ends of the rectangle count as covered: the last column is 31, so reaching 32
             // is one too far.
             return t.floor->check_item_position(t.templ(plain, 31, 5, 32, 5), false, false);
         },
         false, "OutsideFloor"},
        {"ending in the last column",
         [&](FloorChecksTest& t) {
             return t.floor->check_item_position(t.templ(plain, 30, 5, 31, 5), false, false);
         },
         true, "before"},
        {"in a room, and outside the grid: the edge first",
         [&](FloorChecksTest& t) {
             // The second column of the item stands in a room while its first is at -1, so both
             // refusals apply and the edge has to win.
             t.cell(0, 0).put(Cell::in_room, 1);
             return t.floor->check_item_position(t.templ(plain, -1, 0, 0, 0), false, false);
         },
         false, "OutsideFloor"},
        {"in a room",
         [&](FloorChecksTest& t) {
             t.cell(5, 5).put(Cell::in_room, 1);
             return t.floor->check_item_position(t.templ_at(plain, 5, 5), false, false);
         },
         false, "NotInsideRoom"},
        {"a cell kept clear on a storey",
         [&](FloorChecksTest& t) {
             t.cell(5, 5).set_kind(Cell::kind_clear);
             return t.floor->check_item_position(t.templ_at(plain, 5, 5), false, false);
         },
         false, "SomethingInTheWay"},
        {"class 9 over a cell kept clear",
         [&](FloorChecksTest& t) {
             // The same cell stops the plain item in the case before; only the class differs.
             t.cell(5, 5).set_kind(Cell::kind_clear);
             return t.floor->check_item_position(t.templ_at(def(1), 5, 5), false, false);
         },
         true, "before"},
        {"a wave machine on the deck",
         [&](FloorChecksTest& t) {
             t.cell(5, 5).put(Cell::pool, Cell::pool_deck);
             return t.floor->check_item_position(t.templ_at(wave, 5, 5), false, false);
         },
         false, "UnderWater"},
        {"a pool facility on grass",
         [&](FloorChecksTest& t) {
             // The cell has no pool mark, and that is what counts as grassland for this class.
             return t.floor->check_item_position(t.templ_at(facility, 5, 5), false, false);
         },
         false, "PoolFacilitiesGrassland"},
        {"a rock on a pathway",
         [&](FloorChecksTest& t) {
             t.cell(5, 5).put(Cell::path, 2);
             return t.floor->check_item_position(t.templ_at(plain, 5, 5), false, false);
         },
         false, "RockOnPathway"},
        {"two flat items of one letter",
         [&](FloorChecksTest& t) {
             // Two items of height 0 and the same letter get in each other's way, and the key
             // names the other object.
             t.put(flat, 5, 5, 5, 5);
             return t.floor->check_item_position(t.templ_at(flat, 5, 5), false, false);
         },
         false, "AnotherObject"},
        {"a table on another's place",
         [&](FloorChecksTest& t) {
             // The other item's place falls on (5, 5), one cell right of where it stands, right
             // under the item being tried.
             t.put(with_place, 4, 5, 4, 5);
             return t.floor->check_item_position(t.templ_at(sitter, 5, 5), false, false);
         },
         false, "BlockInteractPos"},
        {"a flat item on another's place",
         [&](FloorChecksTest& t) {
             // The same arrangement as before, but an item of height 0 may lie on a place that
             // someone has to reach.
             t.put(with_place, 4, 5, 4, 5);
             return t.floor->check_item_position(t.templ_at(flat, 5, 5), false, false);
         },
         true, "before"},
        {"its own place on a wall",
         [&](FloorChecksTest& t) {
             // Here it is the tried item's own place, at 5 + 1 = 6, that cannot be reached.
             t.cell(6, 5).set_kind(Cell::kind_wall);
             return t.floor->check_item_position(t.templ_at(with_place, 5, 5), false, false);
         },
         false, "InteractPosNotFree"},
        {"with its back to the room",
         [&](FloorChecksTest& t) {
             return t.floor->check_item_position(t.templ_at(against, 5, 5), false, false);
         },
         false, "ItemNextToWall"},
        {"with its back to a wall",
         [&](FloorChecksTest& t) {
             // An item facing 0 degrees looks along +x, so its back is against column 4.
             t.cell(4, 5).set_kind(Cell::kind_wall);
             return t.floor->check_item_position(t.templ_at(against, 5, 5), false, false);
         },
         true, "before"},
        {"an object on nothing",
         [&](FloorChecksTest& t) {
             return t.floor->check_item_position(t.templ_at(vase, 5, 5), false, false);
         },
         false, "OnObject"},
        {"an object on a surface",
         [&](FloorChecksTest& t) {
             t.put(table, 5, 5, 5, 5);
             return t.floor->check_item_position(t.templ_at(vase, 5, 5), false, false);
         },
         true, "before"},
        {"an object on another object, over a surface",
         [&](FloorChecksTest& t) {
             // The surface needed is there, so this refusal can come only from the object already
             // standing on it.
             t.put(table, 5, 5, 5, 5);
             t.put(vase, 5, 5, 5, 5);
             return t.floor->check_item_position(t.templ_at(vase, 5, 5), false, false);
         },
         false, "AnotherObject"},
        {"a wall item off the wall",
         [&](FloorChecksTest& t) {
             return t.floor->check_item_position(t.templ_at(wall_item, 5, 5), false, false);
         },
         false, "MustBeOnWall"},
        {"a wall item facing a wall",
         [&](FloorChecksTest& t) {
             // A wall item stands in the wall cell itself; facing 0 degrees, the cell in front of
             // it is (6, 5), which must not be wall.
             t.cell(5, 5).set_kind(Cell::kind_wall);
             t.cell(6, 5).set_kind(Cell::kind_wall);
             return t.floor->check_item_position(t.templ_at(wall_item, 5, 5), false, false);
         },
         false, "OverlapWall"},
        {"a wall item facing the floor",
         [&](FloorChecksTest& t) {
             t.cell(5, 5).set_kind(Cell::kind_wall);
             return t.floor->check_item_position(t.templ_at(wall_item, 5, 5), false, false);
         },
         true, "before"},
        {"a window with the building behind it",
         [&](FloorChecksTest& t) {
             // The cell behind the window, (4, 5), is plain building floor, so the wall is an
             // inner one.
             t.cell(5, 5).set_kind(Cell::kind_wall);
             return t.floor->check_item_position(t.templ_at(window, 5, 5), false, false);
         },
         false, "WindowOnOutsideWall"},
        {"a window with the void behind it",
         [&](FloorChecksTest& t) {
             t.cell(5, 5).set_kind(Cell::kind_wall);
             // Void behind the wall makes it an outside wall, which is all that differs from the
             // case before.
             t.cell(4, 5).set_kind(Cell::kind_void);
             return t.floor->check_item_position(t.templ_at(window, 5, 5), false, false);
         },
         true, "before"},
        {"a window at the grid's edge",
         [&](FloorChecksTest& t) {
             // Behind column 0 there is no cell at all, and that counts as outside, like the void.
             t.cell(0, 5).set_kind(Cell::kind_wall);
             return t.floor->check_item_position(t.templ_at(window, 0, 5), false, false);
         },
         true, "before"},
    };
    // Reset comes before every case, the first included, so no case depends on the order of the
    // table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        EXPECT_EQ(c.check(*this), c.result);
        EXPECT_EQ(help_key(), c.key);
    }
}

// Another item's place blocks wherever its offsets put it, however far off
// and on whichever turn of the floor; the cells beside it stay free.
TEST_F(FloorChecksTest, AFarPlaceBlocksOnlyItsOwnCellsOnEveryTurnOfTheFloor)
{
    type(2, 5, 'G');
    const int32_t sitter = def(2);
    const int32_t near_place = def(2);
    // The offset is in cells: from the item at (10, 10) the place falls on (16, 10).
    interactions(near_place, {{{6, 0, 6, 0, 1}}});
    const int32_t far_place = def(2);
    // This one is two cells wide: columns 10 + 20 = 30 and 31, row 10 + 3 = 13.
    interactions(far_place, {{{20, 3, 21, 3, 1}}});
    // A place of no width, its edge on the border of columns 15 and 16.
    const int32_t edge_place = def(2);
    interactions(edge_place, {{{6, 0, 6, 0, 1}}});
    // The place spans 176 to 208 units around 6 * 32 = 192; pulling its far edge back to 176
    // leaves no width. From the middle of column 10 that is 10.5 + 5.5 = 16.0, the border between
    // columns 15 and 16, so only a probe lying over both is blocked.
    item_res.parts_for(edge_place).interacts->x2 = 6 * 32.0f - 16.0f;

    struct Case
    {
        const char* what;
        // The probe is one row high. In the first case, column 16 of row 10 is just where the near
        // place lies.
        int32_t place, x1, x2, y; // the probe over columns x1..x2 of row y
        bool blocked;
    };
    const Case cases[] = {
        {"on the place", near_place, 16, 16, 10, true},
        {"before it", near_place, 15, 15, 10, false},
        {"past it", near_place, 17, 17, 10, false},
        {"the row above", near_place, 16, 16, 9, false},
        {"the row below", near_place, 16, 16, 11, false},
        {"twenty cells off", far_place, 31, 31, 13, true},
        {"twenty cells off, first column", far_place, 30, 30, 13, true},
        {"short of the far place", far_place, 29, 29, 13, false},
        {"beside the far place", far_place, 30, 31, 12, false},
        {"over the edge of no width", edge_place, 15, 16, 10, true},
        {"left of the edge", edge_place, 15, 15, 10, false},
        {"right of the edge", edge_place, 16, 16, 10, false},
    };
    // Floor, placed item and probe all turn by the same q, so they keep their relation to each
    // other and one table of answers serves all four turns.
    for (int q = 0; q < 4; ++q)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", floor turned " + std::to_string(q * 90));
            reset();
            floor->direction = static_cast<float>(q) * quarter;
            put(c.place, 10, 10, 10, 10, q);
            const bool fits =
                floor->check_item_position(templ(sitter, c.x1, c.y, c.x2, c.y, q), false, false);
            EXPECT_EQ(fits, !c.blocked);
            EXPECT_EQ(help_key(), c.blocked ? "BlockInteractPos" : "before");
        }
    // reset() leaves the direction as it is, so the turn is undone here.
    floor->direction = 0.0f;
}

TEST_F(FloorChecksTest, PoolFacilitiesNameThemselves)
{
    type(6, 11, 'G');
    const int32_t facility = def(6);
    Item& t = templ_at(facility, 5, 5);
    EXPECT_FALSE(floor->check_item_position(t, false, false));
    // The help text carries more than its key: the name of the refused item comes with it.
    EXPECT_EQ(help_name(), t.def()->display_name());
    // The same item in the same cell passes once the cell is pool deck, so only the ground was at
    // fault.
    cell(5, 5).put(Cell::pool, Cell::pool_deck);
    EXPECT_TRUE(floor->check_item_position(t, false, false));
}

TEST_F(FloorChecksTest, FloorCodesGoByTheFloorsKindAndLevel)
{
    ItemTypeRow& ground = type(2, 5, 'G');
    // Bound to the ground floor: level 1 takes the item and level 2 does not, unless the call
    // skips the floor codes.
    ground.rooms[0] = ItemTypeRow::room_ground;
    const int32_t d = def(2);
    floor->level = 1;
    EXPECT_TRUE(floor->check_item_position(templ_at(d, 5, 5), false, false));
    floor->level = 2;
    EXPECT_FALSE(floor->check_item_position(templ_at(d, 5, 5), false, false));
    EXPECT_TRUE(floor->check_item_position(templ_at(d, 5, 5), true, false));
}

TEST_F(FloorChecksTest, ALandEntranceFacesAnOpenEdgeOfItsLand)
{
    type(343, 5, 'G');
    const int32_t d = def(343);
    // An empty row has no open edges. It is the last in the table, so its number is
    // land_res.count.
    land_res.append(nullptr, 0, 0);
    land_res.loaded = 1;
    const int32_t place = place_list.add_new();
    place_list.get(place)->land = land_list.add_for_row(place, land_res.count);
    // This closes the chain that leads from the firm to its place, to the land there and on to the
    // land's row, where the open edges are kept.
    firm->place = place;
    // Facing 0 degrees: only the last column, and only with the +x edge open.
    EXPECT_FALSE(floor->check_item_position(templ_at(d, 31, 5), false, false));
    // Column 31 is the right one already; it is the closed edge that refuses here.
    EXPECT_EQ(help_key(), "AddLandEntranceCannotAdd");
    // street_0 opens the edge that an entrance at 0 degrees faces, and no other.
    land_res.row(land_res.count)->street_0 = 1;
    EXPECT_TRUE(floor->check_item_position(templ_at(d, 31, 5), false, false));
    // With the edge open, one column short of the border is still refused.
    EXPECT_FALSE(floor->check_item_position(templ_at(d, 30, 5), false, false));
    EXPECT_FALSE(floor->check_item_position(templ_at(d, 0, 5, 2), false, false))
        << "180 degrees needs the -x edge";
    // These lists and the row table are global, so they are emptied here for the tests that
    // follow; the lands go before the rows they were made from.
    land_list.clear();
    place_list.clear();
    land_res.unload();
}

TEST_F(FloorChecksTest, MovingAnItemInUseOrUnderAnObjectInUseIsRefused)
{
    type(2, 5, 'G').flags = 0x04;
    type(7, 5, 'O');
    const int32_t table = def(2);
    const int32_t vase = def(7);
    // Both items get a place of their own, the vase on its own cell and the table one row further
    // on, so either can be in use by itself.
    interactions(vase, {{{0, 0, 0, 0, 1}}});
    interactions(table, {{{0, 1, 0, 1, 1}}});
    Item& t = put(table, 5, 5, 5, 5);
    Item& v = put(vase, 5, 5, 5, 5);
    // Stands far away and serves only to give holder the number of an item that exists.
    Item& other = put(vase, 20, 20, 20, 20);
    EXPECT_TRUE(floor->check_item_movable(t));
    v.holder = other.number; // taken up by another: not available
    // The table itself is free; the object standing on it holds it back, and the key says so.
    EXPECT_FALSE(floor->check_item_movable(t));
    EXPECT_EQ(help_key(), "ItemOnObjectBeingUsed");
    // The vase is free again, so the refusal below is about the table itself and has a different
    // key.
    v.holder = 0;
    t.holder = other.number;
    EXPECT_FALSE(floor->check_item_removable(t));
    EXPECT_EQ(help_key(), "ItemBeingUsed");
}

TEST_F(FloorChecksTest, RoomChecksNeedALayoutAndSayOutsideRoomOnlyWhenNothingElseWasSaid)
{
    type(2, 5, 'G');
    const int32_t d = def(2);
    Item& t = templ_at(d, 20, 20);
    // No layout 99 has been made; the answer is 0 before any room is looked at.
    EXPECT_EQ(floor->check_item_with_room(t, 99, 0, false, false), 0) << "no layout";
    const int32_t layout = layout_list.add();
    // The room spans cells 2 to 8, so the item at (20, 20) is outside it and the one at (4, 4) is
    // inside.
    Room& r = add_test_room(floor->number, 2, 2, 8, 8);
    r.layout = layout;
    // The general reason is given only when no text is set, so the text is cleared first.
    game.set_help_text(nullptr);
    EXPECT_EQ(floor->check_item_with_room(t, layout, 0, false, false), 0);
    EXPECT_EQ(help_key(), "OUTSIDEROOM");
    // The key is the part before the bar; help_key() gives back "kept".
    game.set_help_text("kept|");
    EXPECT_EQ(floor->check_item_with_room(t, layout, 0, false, false), 0);
    EXPECT_EQ(help_key(), "kept") << "an earlier reason stays";
    const D3DVECTOR before = t.position;
    Item& inside = templ_at(d, 4, 4);
    const D3DVECTOR inside_before = inside.position;
    // The answer does not matter here, only that trying the item leaves both its position and its
    // cell rectangle as they were.
    floor->check_item_with_room(inside, layout, 0, false, false);
    EXPECT_EQ(inside.position.x, inside_before.x) << "the placement is put back";
    EXPECT_EQ(inside.rect_x1, 4);
    EXPECT_EQ(t.position.x, before.x);
}

// The checks that read tables of their own: the lifts of the firm's
// definition and the items' cell grids, built from sources in a folder of
// the test's own as the game builds them.
class FloorChecksTablesTest : public FloorChecksTest
{
public:
    // Declared before in_dir: the folder has to exist before the test changes into it, and as
    // members go in reverse order the test has left it again before it is removed.
    TempDir dir;
    ScopedChdir in_dir{dir.path()};

    // The tables are built before the base set-up runs, and the firm gets its row last, because
    // firm belongs to the base fixture.
    void SetUp() override
    {
        // Five lifts: one facing each side, and one at 45 degrees.
        std::string text = "FIRMVERSION 1\r\nCode LIFTINN\r\nType HOTEL\r\nName Lift Inn\r\n"
                           "SetupCost 0 DailyExpense 0 LandWidth 1 LandHeight 1 FirmMap NONE\r\n"
                           "FirmBase NONE\r\nFirmTop NONE\r\nFloorCount 0\r\nLiftCount 5\r\n";
        // One block of keys for each entry of lifts; LiftCount in the text above says 5 and has to
        // change along with that array.
        for (const Lift& l : lifts)
            text += "LiftX1 " + std::to_string(l.x1) + " LiftY1 " + std::to_string(l.y1) +
                    " LiftX2 " + std::to_string(l.x2) + " LiftY2 " + std::to_string(l.y2) +
                    "\r\nLiftBodyX1 0 LiftBodyY1 0 LiftBodyX2 0 LiftBodyY2 0\r\nLiftDegree " +
                    std::to_string(l.degrees) +
                    "\r\nLiftBody NONE\r\nLiftDoor NONE\r\nLiftStartFloor 0 LiftEndFloor 0\r\n";
        text += "OutDoorCount 0 FirmEntranceCount 0 UnitPathPointCount 0\r\n";
        // The firm's text names the type HOTEL, so a row of that name has to be there.
        write_standard_set({{"FIRMTYPE", 106, {test_tables::pad("HOTEL", 106)}}, {"ROOM", 32, {}}});
        dir.write("FIRM/firm.res", archive_bytes::reslx({{"F0.TXT", text}}));
        dir.write("FIRM/firmbitmap.res", archive_bytes::reslx({}));
        // Cell grids of one and two cells: covered, blocked, both; and a
        // first cell that is no part of the item.
        dir.write(
            "ITEM/itemgrid.res",
            archive_bytes::reslx({{"C.TXT", "Code COVER GridWidth 1 GridHeight 1\r\n1\r\n"},
                                  {"B.TXT", "Code BLOCK GridWidth 1 GridHeight 1\r\n2\r\n"},
                                  {"A.TXT", "Code BOTH GridWidth 1 GridHeight 1\r\n3\r\n"},
                                  {"H.TXT", "Code HALF GridWidth 2 GridHeight 1\r\n0 1\r\n"}}));
        build_and_reload({&item_grid_res, &firm_res});
        // Stops here if one of the four grid texts was not taken in, since the tests look the
        // grids up by code.
        ASSERT_EQ(item_grid_res.count, 4);
        FloorChecksTest::SetUp();
        firm->firm_row = firm_res.find("LIFTINN");
    }
    // The reverse of the set-up: the floor and firm go first, then the tables that the firm's row
    // and the item definitions point into.
    void TearDown() override
    {
        FloorChecksTest::TearDown();
        firm_res.unload();
        item_grid_res.unload();
        ObjectRes::destroy_registry();
        gameset.free();
    }
    // A definition of the type whose cells the named grid gives.
    int32_t gridded(int32_t type_id, const char* grid, float sx = 32)
    {
        const int32_t d = def(type_id, sx);
        // Ids start at 1 while the vector starts at 0. The grid is found by its Code: digit 1
        // covers a cell, 2 blocks it, 3 does both, and 0 leaves it out of the item.
        tables.defs[static_cast<size_t>(d - 1)].grid_row = item_grid_res.find(grid);
        return d;
    }

    struct Lift
    {
        int32_t x1, y1, x2, y2, degrees;
    };
    // The lifts lie far enough apart that a probe at one is not caught by the clear side of
    // another.
    static constexpr Lift lifts[] = {{2, 2, 3, 3, 0},
                                     {20, 2, 21, 3, 90},
                                     {8, 20, 9, 21, 180},
                                     {24, 24, 25, 25, 270},
                                     {14, 14, 15, 15, 45}};
};

TEST_F(FloorChecksTablesTest, ALiftKeepsFiveCellsClearOnTheSideItsAngleNames)
{
    // With row 0 the firm has no lifts, and every case expecting a free cell would pass for the
    // wrong reason.
    ASSERT_NE(firm->firm_row, 0);
    ASSERT_EQ(+firm_res.row(firm->firm_row)->lift_count, 5u);
    type(2, 5, 'G');
    type(9, 5, 'W');
    const int32_t plain = def(2);
    const int32_t wall_item = def(9);
    struct Case
    {
        const char* what;
        int32_t x, y;
        bool result;
    };
    // The five cells start after the shaft on the side it faces. At 0 degrees with x2 = 3 they are
    // columns 4 to 8, so 9 is free; at 180 degrees with x1 = 8 they are 7 down to 3, so 2 is free.
    // At 45 degrees no side is widened.
    const Case cases[] = {
        {"0 degrees: the shaft's own cell", 3, 3, false},
        {"0 degrees: five cells past x2", 8, 2, false},
        {"0 degrees: six cells past x2", 9, 2, true},
        {"0 degrees: beside x1", 1, 2, true},
        {"0 degrees: below y1", 2, 1, true},
        {"90 degrees: five cells past y2", 20, 8, false},
        {"90 degrees: six cells past y2", 21, 9, true},
        {"90 degrees: beside x2", 22, 3, true},
        {"180 degrees: five cells before x1", 3, 21, false},
        {"180 degrees: six cells before x1", 2, 21, true},
        {"180 degrees: beside x2", 10, 20, true},
        {"270 degrees: five cells before y1", 25, 19, false},
        {"270 degrees: six cells before y1", 25, 18, true},
        {"270 degrees: past y2", 24, 26, true},
        {"45 degrees: the shaft only", 15, 15, false},
        {"45 degrees: beside it", 16, 14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        EXPECT_EQ(floor->check_item_position(templ_at(plain, c.x, c.y), false, false), c.result);
        EXPECT_EQ(help_key(), c.result ? "before" : "OverlapLift");
    }

    // A wider item reaching one cell into the clear side.
    reset();
    EXPECT_TRUE(floor->check_item_position(templ(plain, 8, 5, 10, 6), false, false))
        << "rows 5 and 6 lie past the shaft's rows";
    // Only cell (8, 3) of this item lies in the clear side, columns 4 to 8 of rows 2 and 3, and
    // one cell is enough.
    EXPECT_FALSE(floor->check_item_position(templ(plain, 8, 3, 10, 4), false, false));
    EXPECT_EQ(help_key(), "OverlapLift");

    // The lift comes before the rooms.
    reset();
    // Cell (8, 2) is in the clear side and now also in a room, so the key shows which check comes
    // first.
    cell(8, 2).put(Cell::in_room, 1);
    EXPECT_FALSE(floor->check_item_position(templ_at(plain, 8, 2), false, false));
    EXPECT_EQ(help_key(), "OverlapLift");

    // A wall item's front may not touch a shaft, but the clear side is not
    // widened for it.
    reset();
    // Facing 0 degrees from (1, 2), its front is (2, 2), a cell of the first shaft.
    cell(1, 2).set_kind(Cell::kind_wall);
    EXPECT_FALSE(floor->check_item_position(templ_at(wall_item, 1, 2), false, false));
    EXPECT_EQ(help_key(), "OverlapLift");
    reset();
    // The item at (5, 20) and its front at (4, 20) both lie in columns 3 to 7, which the lift at
    // 180 degrees keeps clear of standing items; a wall item is measured against the shaft alone.
    cell(5, 20).set_kind(Cell::kind_wall);
    EXPECT_TRUE(floor->check_item_position(templ_at(wall_item, 5, 20, 2), false, false));
    EXPECT_EQ(help_key(), "before");

    // Every floor of the firm sees the lifts; a firm of no definition none.
    reset();
    floor->level = 1;
    EXPECT_FALSE(floor->check_item_position(templ_at(plain, 8, 2), false, false));
    // The same cell on the same level passes once the firm has no definition row, so the lifts are
    // found through the firm and not the floor.
    firm->firm_row = 0;
    EXPECT_TRUE(floor->check_item_position(templ_at(plain, 8, 2), false, false));
}

TEST_F(FloorChecksTablesTest, ACoverMarkStopsOnlyItemsThatBlockTheCell)
{
    type(2, 5, 'G');
    const int32_t cover = gridded(2, "COVER");
    const int32_t block = gridded(2, "BLOCK");
    const int32_t both = gridded(2, "BOTH");
    // Two cells wide, 64 units, to match its grid of two columns.
    const int32_t half = gridded(2, "HALF", 64);
    const int32_t plain = def(2); // no grid: blocks every cell

    // What each placed item leaves on its cell.
    const struct
    {
        int32_t def;
        int cover, block;
    } marks[] = {{cover, 1, 0}, {block, 0, 1}, {both, 1, 1}, {plain, 0, 1}};
    // Placing writes the marks that the later checks read, so these are settled first: an item
    // without a grid marks its cell as blocked and not as covered.
    for (const auto& m : marks) {
        SCOPED_TRACE(m.def);
        reset();
        put(m.def, 5, 5, 5, 5);
        EXPECT_EQ(cell(5, 5).get(Cell::item_cover), m.cover);
        EXPECT_EQ(cell(5, 5).get(Cell::item_block), m.block);
    }

    struct Case
    {
        const char* what;
        // Run after reset() and before the check, so the cell holds just what this function puts
        // there.
        std::function<void(FloorChecksTablesTest&)> under; // what the cell holds
        int32_t def;
        bool result;
    };
    const auto covered = [&](FloorChecksTablesTest& t) { t.put(cover, 5, 5, 5, 5); };
    const auto blocked = [&](FloorChecksTablesTest& t) { t.put(block, 5, 5, 5, 5); };
    const auto unit = [](FloorChecksTablesTest& t) { t.cell(5, 5).put(Cell::units, 1); };
    // Reserves the cell directly, with no unit on it, to tell a hold apart from a unit that is
    // really standing there.
    const auto held = [](FloorChecksTablesTest& t) { t.cell(5, 5).put(Cell::reserved, 1); };
    // A cover gives way only to another cover: whatever blocks the cell is refused over it, and a
    // cover is refused over a block. A unit stops items that block but not those that merely
    // cover.
    const Case cases[] = {
        {"a cover over a cover", covered, cover, true},
        {"a block over a cover", covered, block, false},
        {"covered and blocked over a cover", covered, both, false},
        {"no grid over a cover", covered, plain, false},
        {"a cover over a block", blocked, cover, false},
        {"a cover over a unit", unit, cover, true},
        {"a block over a unit", unit, block, false},
        {"no grid over a held cell: a hold keeps no item off", held, plain, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        c.under(*this);
        EXPECT_EQ(floor->check_item_position(templ_at(c.def, 5, 5), false, false), c.result);
        EXPECT_EQ(help_key(), c.result ? "before" : "SomethingInTheWay");
    }

    // A cell that is no part of the item is not looked at, even a wall.
    reset();
    cell(4, 5).set_kind(Cell::kind_wall);
    // The item spans columns 4 and 5, and its grid "0 1" leaves out the first, which is where the
    // wall is.
    EXPECT_TRUE(floor->check_item_position(templ(half, 4, 5, 5, 5), false, false));
    // The same rectangle without a grid claims both cells and so runs into the wall.
    EXPECT_FALSE(floor->check_item_position(templ(plain, 4, 5, 5, 5, 0), false, false));
    EXPECT_EQ(help_key(), "SomethingInTheWay");
}

} // namespace
