// The placement checks of the open floor: one table of placement letters,
// ids and cells, each case giving the result and the help key of the first
// refusal in the checks' order; then the checks for moving and for rooms.
#include "FloorFixture.h"

#include "floors/FloorTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "rooms/Layout.h"

#include <array>
#include <functional>

namespace {

using namespace floor_test;
using Cell = FloorGridCell;

class FloorChecksTest : public FloorFixture
{
public:
    void reset()
    {
        item_array.clear();
        floor->items->clear(0);
        std::memset(floor->cells, 0, sizeof(Cell) * 32 * 32);
        floor->level = 2;
        Game::set_help_text("before");
    }
};

TEST_F(FloorChecksTest, EachRefusalGivesItsKeyAndTheFirstOneWins)
{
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
    land_only.rooms[0] = ItemTypeRow::room_exterior;
    const int32_t plain = def(2);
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
    interactions(with_place, {{{1, 0, 1, 0, 1}}});
    const int32_t sitter = def(2); // a table whose place may not be covered

    struct Case
    {
        const char* what;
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
             t.put(flat, 5, 5, 5, 5);
             return t.floor->check_item_position(t.templ_at(flat, 5, 5), false, false);
         },
         false, "AnotherObject"},
        {"a table on another's place",
         [&](FloorChecksTest& t) {
             t.put(with_place, 4, 5, 4, 5);
             return t.floor->check_item_position(t.templ_at(sitter, 5, 5), false, false);
         },
         false, "BlockInteractPos"},
        {"a flat item on another's place",
         [&](FloorChecksTest& t) {
             t.put(with_place, 4, 5, 4, 5);
             return t.floor->check_item_position(t.templ_at(flat, 5, 5), false, false);
         },
         true, "before"},
        {"its own place on a wall",
         [&](FloorChecksTest& t) {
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
             t.cell(5, 5).set_kind(Cell::kind_wall);
             return t.floor->check_item_position(t.templ_at(window, 5, 5), false, false);
         },
         false, "WindowOnOutsideWall"},
        {"a window with the void behind it",
         [&](FloorChecksTest& t) {
             t.cell(5, 5).set_kind(Cell::kind_wall);
             t.cell(4, 5).set_kind(Cell::kind_void);
             return t.floor->check_item_position(t.templ_at(window, 5, 5), false, false);
         },
         true, "before"},
        {"a window at the grid's edge",
         [&](FloorChecksTest& t) {
             t.cell(0, 5).set_kind(Cell::kind_wall);
             return t.floor->check_item_position(t.templ_at(window, 0, 5), false, false);
         },
         true, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        EXPECT_EQ(c.check(*this), c.result);
        EXPECT_EQ(help_key(), c.key);
    }
}

TEST_F(FloorChecksTest, PoolFacilitiesNameThemselves)
{
    type(6, 11, 'G');
    const int32_t facility = def(6);
    Item& t = templ_at(facility, 5, 5);
    EXPECT_FALSE(floor->check_item_position(t, false, false));
    EXPECT_EQ(help_name(), t.def()->display_name());
    cell(5, 5).put(Cell::pool, Cell::pool_deck);
    EXPECT_TRUE(floor->check_item_position(t, false, false));
}

TEST_F(FloorChecksTest, FloorCodesGoByTheFloorsKindAndLevel)
{
    ItemTypeRow& ground = type(2, 5, 'G');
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
    Land& land = *land_array.get_as<Land>(land_array.add_new());
    const int32_t place = place_list.add_new();
    place_list.get(place)->land = land.number;
    firm->place = place;
    // Facing 0 degrees: only the last column, and only with the +x edge open.
    EXPECT_FALSE(floor->check_item_position(templ_at(d, 31, 5), false, false));
    EXPECT_EQ(help_key(), "AddLandEntranceCannotAdd");
    land.entrance_edges[0] = 1;
    EXPECT_TRUE(floor->check_item_position(templ_at(d, 31, 5), false, false));
    EXPECT_FALSE(floor->check_item_position(templ_at(d, 30, 5), false, false));
    EXPECT_FALSE(floor->check_item_position(templ_at(d, 0, 5, 2), false, false))
        << "180 degrees needs the -x edge";
    land_array.free();
    place_list.clear();
}

TEST_F(FloorChecksTest, MovingAnItemInUseOrUnderAnObjectInUseIsRefused)
{
    type(2, 5, 'G').flags = 0x04;
    type(7, 5, 'O');
    const int32_t table = def(2);
    const int32_t vase = def(7);
    interactions(vase, {{{0, 0, 0, 0, 1}}});
    interactions(table, {{{0, 1, 0, 1, 1}}});
    Item& t = put(table, 5, 5, 5, 5);
    Item& v = put(vase, 5, 5, 5, 5);
    Item& other = put(vase, 20, 20, 20, 20);
    EXPECT_TRUE(floor->check_item_movable(t));
    v.holder = other.number; // taken up by another: not available
    EXPECT_FALSE(floor->check_item_movable(t));
    EXPECT_EQ(help_key(), "ItemOnObjectBeingUsed");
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
    EXPECT_EQ(floor->check_item_with_room(t, 99, 0, false, false), 0) << "no layout";
    const int32_t layout = layout_array.add_new();
    Room& r = *room_array.get_as<Room>(room_array.add_new());
    r.layout = layout, r.floor = floor->number;
    r.x1 = 2, r.y1 = 2, r.x2 = 8, r.y2 = 8;
    floor->rooms->add(&r.number);
    Game::set_help_text(nullptr);
    EXPECT_EQ(floor->check_item_with_room(t, layout, 0, false, false), 0);
    EXPECT_EQ(help_key(), "OUTSIDEROOM");
    Game::set_help_text("kept|");
    EXPECT_EQ(floor->check_item_with_room(t, layout, 0, false, false), 0);
    EXPECT_EQ(help_key(), "kept") << "an earlier reason stays";
    const D3DVECTOR before = t.position;
    Item& inside = templ_at(d, 4, 4);
    const D3DVECTOR inside_before = inside.position;
    floor->check_item_with_room(inside, layout, 0, false, false);
    EXPECT_EQ(inside.position.x, inside_before.x) << "the placement is put back";
    EXPECT_EQ(inside.rect_x1, 4);
    EXPECT_EQ(t.position.x, before.x);
    layout_array.free();
}

} // namespace
