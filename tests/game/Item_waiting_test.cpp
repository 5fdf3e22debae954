// Waiting points behind interaction positions, the facing items in line
// with them, and the idle/die state of swinging doors.
#include "items/Item.h"
#include "support/TestFloor.h"

#include "ItemPlaceFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace item_place_test;

namespace {

// The waiting point's cell, or (-1, -1) when there is none.
struct Cell
{
    int32_t x = -1, y = -1;
    bool operator==(const Cell&) const = default;
};

// Lets googletest print both cells as coordinates when a comparison fails, instead of a raw dump
// of the bytes.
std::ostream& operator<<(std::ostream& os, const Cell& c)
{
    return os << "(" << c.x << ", " << c.y << ")";
}

class ItemWaitingTest : public ItemPlaceFixture
{
protected:
    // Turns the world point from approach_point back into a grid cell so that the tests can
    // compare whole cells. It returns the default Cell before any check when there is no point.
    // Otherwise each call also checks the exact centre and the facing, so a row can fail here even
    // though its cell is right.
    Cell wait_cell(const Item& item, int32_t n)
    {
        float wx = 0.0f;
        float wy = 0.0f;
        int32_t facing = -1;
        if (!item.approach_point(n, wx, wy, facing)) {
            return {};
        }
        Cell c;
        floor->world_to_grid(wx, wy, c.x, c.y);
        float cx = 0.0f;
        float cy = 0.0f;
        floor->grid_to_world(c.x, c.y, cx, cy);
        EXPECT_EQ(wx, cx); // the cell's centre
        EXPECT_EQ(wy, cy);
        EXPECT_EQ(facing, item.interact_direction(n));
        return c;
    }
    // Overwrites byte 4 of the cell and leaves its other bytes alone. The default of 1 makes the
    // cell unusable as a waiting point.
    void block(int32_t x, int32_t y, uint8_t units = 1)
    {
        floor->get_grid_cell(x, y)->b[4] = units;
    }
};

// ---- waiting points

TEST_F(ItemWaitingTest, AFreeLineGivesItsFarEndTwentyCellsBehind)
{
    struct Row
    {
        Spot spot;
        float item_degrees;
        Cell wait;
    };
    // The item stands at (30, 30); the positions at the cell next to it.
    const Row rows[] = {
        {cell_at(-1, 0, 0), 0, {9, 30}},
        {cell_at(0, -1, 90), 0, {30, 9}},
        {cell_at(1, 0, 180), 0, {51, 30}},
        {cell_at(0, 1, 270), 0, {30, 51}},
        // Turned with the item: now at (30, 29) facing 90.
        {cell_at(-1, 0, 0), 90, {30, 9}},
    };
    // The expected cell is the position moved twenty cells against its facing: (29, 30) facing 0
    // gives x = 29 - 20 = 9, and (31, 30) facing 180 gives x = 31 + 20 = 51.
    for (const Row& r : rows) {
        SCOPED_TRACE(&r - rows);
        Item& item = place_at(add_def(5, 5, {r.spot}), 30, 30, r.item_degrees);
        EXPECT_EQ(wait_cell(item, 1), r.wait);
    }
}

TEST_F(ItemWaitingTest, TheLineFollowsTheFloorsOwnTurn)
{
    // Floor and item are both turned by 90 degrees, so the turns cancel on the grid: the line runs
    // along row 30 again, as it does with no turn at all. The facing still includes the item's
    // turn and stays 90.
    floor->direction = radians(90.0f);
    Item& item = place_at(add_def(5, 5, {cell_at(-1, 0, 0)}), 30, 30, 90.0f);
    floor->grid_to_world(30, 30, item.position.x, item.position.y);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    item.interact_rect(1, floor_number, x1, y1, x2, y2);
    // Pins the start of the line first; from any other cell the expected (9, 30) would prove
    // nothing.
    ASSERT_EQ(x1, 29);
    ASSERT_EQ(y1, 30);
    EXPECT_EQ(item.interact_direction(1), 90);
    EXPECT_EQ(wait_cell(item, 1), (Cell{9, 30}));
}

TEST_F(ItemWaitingTest, ItemsInTheLineShortenIt)
{
    const int32_t wall = add_def(5, 5);
    const int32_t rug = add_def(48, 5);
    struct Obstacle
    {
        int32_t def, x1, y1, x2, y2, area;
    };
    // The point is the cell just before the nearest obstacle, if it lies at least three cells from
    // the position. From x = 29, a wall at 25 gives 26, while a wall at 26 would leave 27, which
    // is too near. The two rows with walls at 15 and 22 differ only in placing order, which must
    // not matter.
    struct Row
    {
        Spot spot;
        std::vector<Obstacle> obstacles;
        Cell wait;
    };
    // Facing 0 the position is (29, 30) and the line runs x 9..28 on row 30.
    const Row rows[] = {
        {cell_at(-1, 0, 0), {{wall, 28, 30, 28, 30, 0}}, {}}, // right behind
        {cell_at(-1, 0, 0), {{wall, 26, 30, 26, 30, 0}}, {}}, // two cells left
        {cell_at(-1, 0, 0), {{wall, 25, 30, 25, 30, 0}}, {26, 30}},
        {cell_at(-1, 0, 0), {{wall, 20, 29, 20, 31, 0}}, {21, 30}},
        {cell_at(-1, 0, 0), {{wall, 20, 31, 20, 31, 0}}, {9, 30}}, // off the line
        {cell_at(-1, 0, 0), {{rug, 20, 30, 20, 30, 0}}, {9, 30}},  // units pass over it
        {cell_at(-1, 0, 0), {{wall, 20, 30, 20, 30, 1}}, {9, 30}}, // another area
        {cell_at(-1, 0, 0), {{wall, 15, 30, 15, 30, 0}, {wall, 22, 30, 22, 30, 0}}, {23, 30}},
        {cell_at(-1, 0, 0), {{wall, 22, 30, 22, 30, 0}, {wall, 15, 30, 15, 30, 0}}, {23, 30}},
        // Facing 180 from (31, 30): the line runs x 32..51.
        {cell_at(1, 0, 180), {{wall, 40, 30, 41, 30, 0}}, {39, 30}},
        {cell_at(1, 0, 180), {{wall, 34, 30, 34, 30, 0}}, {}},
        // Facing 90 from (30, 29) and 270 from (30, 31).
        {cell_at(0, -1, 90), {{wall, 30, 25, 30, 25, 0}}, {30, 26}},
        {cell_at(0, 1, 270), {{wall, 30, 35, 30, 35, 0}}, {30, 34}},
        // A position two rows deep, facing 270, needs three cells past its
        // last row.
        {cells(0, 1, 0, 2, 270), {{wall, 30, 36, 30, 36, 0}}, {30, 35}},
        {cells(0, 1, 0, 2, 270), {{wall, 30, 35, 30, 35, 0}}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(&r - rows);
        // Without this the obstacles of earlier rows would go on shortening the line.
        floor->items->clear(0);
        Item& item = place_at(add_def(5, 5, {r.spot}), 30, 30);
        for (const Obstacle& o : r.obstacles) {
            place(o.def, o.x1, o.y1, o.x2, o.y2).room_area = o.area;
        }
        EXPECT_EQ(wait_cell(item, 1), r.wait);
    }
}

TEST_F(ItemWaitingTest, OnlyFreeCellsOfTheItemsRoomAndAreaAreTaken)
{
    Item& item = place_at(add_def(5, 5, {cell_at(-1, 0, 0)}), 30, 30);
    // Blocks the far end of the line, so the point moves towards the item to the first free cell,
    // 13.
    for (int32_t x = 9; x <= 12; ++x) {
        block(x, 30);
    }
    EXPECT_EQ(wait_cell(item, 1), (Cell{13, 30}));
    floor->get_grid_cell(13, 30)->b[1] = 0x08; // an item counter
    block(14, 30, 0x10);                       // occupancy alone leaves it free
    EXPECT_EQ(wait_cell(item, 1), (Cell{14, 30}));
    // Also replaces the 0x10 in cell 14 with a blocking value. Now 9 to 26 are all unusable; 27
    // and 28 are still free but closer than three cells to the position at 29, so there is no
    // point.
    for (int32_t x = 14; x <= 26; ++x) {
        block(x, 30);
    }
    EXPECT_EQ(wait_cell(item, 1), (Cell{}));

    // In a room from x = 20, and in its area from x = 24.
    set_test_floor_grid(*floor, grid, grid);
    // The line still starts at x = 28, but its cells from 19 down lie outside the room, which
    // leaves 20 as the farthest.
    Room& room = add_room(20, 20, 40, 40);
    Item& inside = place_at(add_def(5, 5, {cell_at(-1, 0, 0)}), 30, 30, 0.0f, &room);
    EXPECT_EQ(wait_cell(inside, 1), (Cell{20, 30}));
    add_area(room, 2, 24, 20, 40, 40);
    EXPECT_EQ(wait_cell(inside, 1), (Cell{20, 30})); // the item stands in no area
    inside.room_area = 2;
    EXPECT_EQ(wait_cell(inside, 1), (Cell{24, 30}));
    // Outside every room the cells inside one are not the item's.
    Item& outside = place_at(add_def(5, 5, {cell_at(1, 0, 180)}), 12, 30);
    // The position is (13, 30) and the line runs x 14..33; only 14 to 19 lie before the room.
    EXPECT_EQ(wait_cell(outside, 1), (Cell{19, 30}));
}

TEST_F(ItemWaitingTest, TheGridsEdgeAndMissingPiecesGiveNoPoint)
{
    Item& near_edge = place_at(add_def(5, 5, {cell_at(-1, 0, 0)}), 6, 30);
    // The position is (5, 30), so the line is cut off at column 0, five cells away. For the item
    // at x = 3 the position is (2, 30) and column 0 is only two cells away, which is too near.
    EXPECT_EQ(wait_cell(near_edge, 1), (Cell{0, 30}));
    Item& at_edge = place_at(add_def(5, 5, {cell_at(-1, 0, 0)}), 3, 30);
    EXPECT_EQ(wait_cell(at_edge, 1), (Cell{}));

    Item& item = place_at(add_def(5, 5, {cell_at(-1, 0, 0)}), 30, 30);
    // Recognisable starting values, so that a write by a failing call shows. Both calls below must
    // leave wx and wy alone.
    float wx = 1.0f, wy = 2.0f;
    int32_t facing = 7;
    EXPECT_EQ(item.approach_point(2, wx, wy, facing), 0);
    EXPECT_EQ(facing, 0); // set once the floor exists
    // With no such floor the call gives up before it touches any output, so facing keeps its 7.
    item.floor = floor_number + 1;
    facing = 7;
    EXPECT_EQ(item.approach_point(1, wx, wy, facing), 0);
    EXPECT_EQ(facing, 7);
    EXPECT_EQ(wx, 1.0f);
    EXPECT_EQ(wy, 2.0f);
}

// ---- facing items

TEST_F(ItemWaitingTest, FacingSearchesFindTheNearestByClassAndTheFarthestByType)
{
    // The position is (29, 30) facing 0; the search line runs x 9..26.
    const std::vector<Spot> place_spot = {cell_at(1, 0, 180)};
    const int32_t target = add_def(12, 70, place_spot);
    const int32_t other_type = add_def(12, 30, place_spot);
    const int32_t wall = add_def(5, 5);
    const int32_t rug = add_def(48, 5);
    // Settings of the nearer item, by default unturned, with no group taken, at x = 20. The
    // farther one is set up in the loop, at x = 14.
    struct Far
    {
        int32_t def = 0;
        float degrees = 0.0f;
        uint32_t taken = 0;
        int32_t area = 0;
        int32_t x = 20;
    };
    struct Row
    {
        const char* what;
        Far near;
        int32_t obstacle_def, obstacle_x;
        // The class search stops at the nearest usable item and the type search goes on to the
        // farthest. A wall at 17 hides the item at 14, so both then give the near one. An item at
        // 27 is outside the line, so both give the far one.
        int by_class, by_type; // 0 none, 1 the near one, 2 the far one
    };
    const Row rows[] = {
        {"both usable", {target}, 0, 0, 1, 2},
        {"type 30 skipped by class", {other_type}, 0, 0, 2, 0}, // in the way of the type
        {"every group taken", {target, 0, 1}, 0, 0, 2, 2},
        {"facing this item", {target, 180}, 0, 0, 0, 0},
        {"another area", {target, 0, 0, 1}, 0, 0, 2, 2},
        {"a wall between", {target}, wall, 17, 1, 1},
        {"a rug between", {target}, rug, 17, 1, 2},
        {"too close", {target, 0, 0, 0, 27}, 0, 0, 2, 2},
        {"turned a quarter", {target, 90}, 0, 0, 1, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        floor->items->clear(0);
        Item& item = place_at(add_def(5, 5, {cell_at(-1, 0, 0)}), 30, 30);
        Item& near = place_at(r.near.def, r.near.x, 30, r.near.degrees);
        near.occupied_groups = r.near.taken;
        near.room_area = r.near.area;
        Item& far = place_at(target, 14, 30);
        if (r.obstacle_def) {
            place_at(r.obstacle_def, r.obstacle_x, 30);
        }
        // Item numbers exist only after placing, so the rows hold indices into this array.
        const int32_t answers[] = {0, near.number, far.number};
        EXPECT_EQ(item.facing_item_of_class(1, 12), answers[r.by_class]);
        EXPECT_EQ(item.facing_item_of_type(1, 70), answers[r.by_type]);
    }
}

TEST_F(ItemWaitingTest, FacingSearchByTypeKeepsTheTypesTheClassSearchSkips)
{
    const int32_t shelf = add_def(12, 233, {cell_at(1, 0, 180)});
    // The position is (30, 31) facing 270, which puts the shelf at (30, 40) in its line. The class
    // search passes over it although its class is 12.
    Item& item = place_at(add_def(5, 5, {cell_at(0, 1, 270)}), 30, 30);
    Item& found = place_at(shelf, 30, 40);
    EXPECT_EQ(item.facing_item_of_class(1, 12), 0);
    EXPECT_EQ(item.facing_item_of_type(1, 233), found.number);
    EXPECT_EQ(item.facing_item_of_type(2, 233), 0);
}

TEST_F(ItemWaitingTest, RandomFacingItemsComeFromTheFirstTenPositions)
{
    // Twelve positions on rows 24..35, each with its own target of class 12
    // and type 70 further along its row.
    std::vector<Spot> spots;
    for (int32_t k = 0; k < 12; ++k) {
        spots.push_back(cell_at(-1, k - 6, 0, k + 1));
    }
    Item& item = place_at(add_def(5, 5, spots), 30, 30);
    const int32_t target = add_def(12, 70, {cell_at(1, 0, 180)});
    std::vector<int32_t> targets;
    for (int32_t k = 0; k < 12; ++k) {
        targets.push_back(place_at(target, 15, 24 + k).number);
    }
    // Every position must reach its own target. Otherwise the missing eleventh and twelfth targets
    // below could be due to a broken line rather than to the limit of ten.
    for (int32_t k = 0; k < 12; ++k) {
        ASSERT_EQ(item.facing_item_of_class(k + 1, 12), targets[static_cast<size_t>(k)]);
    }

    std::set<int32_t> by_class;
    std::set<int32_t> by_type;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // A second generator with the same seed predicts the draw: the first random(10) after
        // seeding is the index of the chosen position. The search by type draws later in the
        // sequence, so only its set of answers is checked.
        Misc expected;
        expected.set_seed(seed);
        misc.set_seed(seed);
        const int32_t answer = item.random_facing_item_of_class(12);
        EXPECT_EQ(answer, targets[static_cast<size_t>(expected.random(10))]);
        by_class.insert(answer);
        by_type.insert(item.random_facing_item_of_type(70));
    }
    // Equal sets mean that each of the ten turned up within the 300 seeds and that neither of the
    // last two ever did.
    const std::set<int32_t> first_ten(targets.begin(), targets.begin() + 10);
    EXPECT_EQ(by_class, first_ten);
    EXPECT_EQ(by_type, first_ten);
    EXPECT_EQ(item.random_facing_item_of_class(13), 0);
    EXPECT_EQ(item.random_facing_item_of_type(71), 0);
}

// ---- idle and die

TEST_F(ItemWaitingTest, OnlySwingingDoorsActOnTheIdleState)
{
    struct Row
    {
        int32_t type;
        uint8_t state;
        // Expected item_block count on each door cell, starting from the one mark made in the
        // loop: idle adds one to give 2, die removes one to give 0, and 1 means the call changed
        // nothing.
        int cell_count;
        const char* anim;
    };
    const Row rows[] = {
        {67, 0, 2, "F_IDLE"}, {75, 0, 2, "F_IDLE"}, {71, 1, 0, "F_DIE"}, {69, 2, 1, ""},
        {68, 0, 1, ""},       {70, 1, 1, ""},       {5, 0, 1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.type << " state " << int(r.state));
        // Every row uses the same cells, so the counts must start from a fresh grid.
        set_test_floor_grid(*floor, grid, grid);
        Item& door = place(add_def(5, r.type), 10, 10, 11, 10);
        // The door stands marked once already, as a placed item does.
        floor->mark_item_cells(10, 10, 11, 10, door.number);
        door.set_idle_state(r.state);
        EXPECT_EQ(door.get_idle_state(), r.state);
        EXPECT_TRUE(door.idle_state_is(r.state));
        for (int32_t x : {10, 11}) {
            EXPECT_EQ(floor->get_grid_cell(x, 10)->get(FloorGridCell::item_block), r.cell_count);
        }
        // The cell next to the door's end must stay unmarked.
        EXPECT_EQ(floor->get_grid_cell(12, 10)->get(FloorGridCell::item_block), 0);
        EXPECT_EQ(std::string(door.anim_name ? door.anim_name.get() : ""), r.anim);
    }
    // Idle marks once more on top; without a floor only the animation plays.
    Item& door = place(add_def(5, 67), 20, 20, 20, 20);
    // This door was not marked beforehand, so its count starts at 0 and the two calls bring it to
    // 2.
    door.set_idle_state(0);
    door.set_idle_state(0);
    EXPECT_EQ(floor->get_grid_cell(20, 20)->get(FloorGridCell::item_block), 2);
    door.floor = 0;
    door.set_idle_state(1);
    EXPECT_EQ(floor->get_grid_cell(20, 20)->get(FloorGridCell::item_block), 2);
    EXPECT_STREQ(door.anim_name.get(), "F_DIE");
}

} // namespace
