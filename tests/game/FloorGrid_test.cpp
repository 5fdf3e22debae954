// A floor's grid: the cells its bitmap makes, the 7-byte record, the cell
// predicates and the walking rule, every counter with its twin, the window
// runs, the pool marks, the unit footprints and the path finder's flags.
#include "PoolTiles.h"
#include "support/FloorBitmapBytes.h"
#include "support/TestFloor.h"
#include "support/TestRandom.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Pool.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "ilib/Filemem.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Cell = FloorGridCell;

// The walking rule and the path finder's flag word read field by field, as
// the rule states them: what the byte-level forms must answer for every
// possible cell.
bool rule_blocks_walking(const Cell& c)
{
    // A cell counts as a wall by its kind or by a nonzero room or area wall counter, so open floor
    // under a room's line is tested the same way as a wall from the bitmap.
    const bool wall =
        c.kind() == Cell::kind_wall || c.get(Cell::room_wall) != 0 || c.get(Cell::area_wall) != 0;
    const uint8_t open = c.get(Cell::open_rooms);
    // A door lifts the wall for walking. Without one, a wall made by counters lets walkers through
    // only if the open rooms account for everything over the cell: open 1 with in_room 1 and
    // area_cover 0 passes, but adding area_cover 1 makes it 1 against 2 and blocks. A wall of the
    // cell's own kind gets no such exception, and open 0 blocks even when both other counters are
    // 0.
    if (wall && c.get(Cell::door) == 0 &&
        (c.kind() == Cell::kind_wall || open == 0 ||
         open != c.get(Cell::in_room) + c.get(Cell::area_cover)))
        return true;
    // These block on their own, so neither a door nor an open room on the same cell gets past
    // them.
    if (c.get(Cell::item_block) != 0 || c.kind() == Cell::kind_obstacle ||
        c.kind() == Cell::kind_void || c.is_window())
        return true;
    // Of the pool states only the basin and the other parts stop walking; a reserved cell and the
    // deck stay passable. Likewise path state 4 blocks while path state 2 does not.
    const uint8_t pool = c.get(Cell::pool);
    return pool == Cell::pool_basin || pool == Cell::pool_other || c.get(Cell::path) == 4;
}

// Builds the expected flag word from rule_blocks_walking and the single fields, apart from the
// Floor code it is compared with, so that both would have to go wrong in the same way to agree.
uint16_t rule_flags(const Cell& c)
{
    // Set for any cell that is there, which keeps a blocked cell (0x01) apart from a place off the
    // grid (0).
    uint16_t f = Cell::flag_exists;
    // Units and reserved cells raise only the occupied flag. They have no part in the walking
    // rule, so a cell can be occupied and walkable at once.
    if (c.get(Cell::units) != 0 || c.get(Cell::reserved) != 0)
        f |= Cell::flag_occupied;
    if (!rule_blocks_walking(c))
        f |= Cell::flag_walkable;
    // The basin blocks walking as well, so a plain basin cell ends as exists plus rim, without the
    // walkable flag.
    if (c.get(Cell::pool) == Cell::pool_basin)
        f |= Cell::flag_pool_rim;
    if (c.get(Cell::in_room) != 0)
        f |= Cell::flag_in_room;
    if (c.get(Cell::pool) == Cell::pool_deck)
        f |= Cell::flag_pool_water;
    if (c.get(Cell::path) == 2)
        f |= Cell::flag_path_state2;
    return f;
}

// A byte that is often 0, often one of a few low values and sometimes
// anything: plain cells, cells near the rule's edges and noise alike.
uint8_t sweep_byte(TestRandom& random)
{
    switch (random.below(4)) {
    case 0:
        return 0;
    case 1:
        // A single set bit, 0x08 for a draw of 3, touches one field of the byte and leaves its
        // neighbours at 0.
        return static_cast<uint8_t>(1u << random.below(8));
    case 2: {
        // The low half is drawn in its own statement because the order in which the two operands
        // of | are evaluated is not fixed; two draws in one expression could give different cells
        // for the same seed.
        const uint32_t low = random.below(16);
        return static_cast<uint8_t>(low | random.below(16) << 4);
    }
    default:
        return static_cast<uint8_t>(random.next());
    }
}

// Gives each test one floor in the global floor_list and collects the text of every message box
// raised meanwhile. The tests size the grid themselves, through load or set_test_floor_grid,
// before they touch a cell. Pools, units and floors live in global lists, so TearDown has to empty
// them or they would carry over into the next test.
class FloorGridTest : public ::testing::Test
{
protected:
    // Borrowed from floor_list and not deleted here; it must not be used once TearDown has freed
    // the list.
    Floor* floor = nullptr;
    // Texts in the order the boxes came up. They add up over a test, so a test that counts the
    // boxes of one call clears the list first.
    std::vector<std::string> boxes;

    void SetUp() override
    {
        floor = floor_list.get(add_test_floor());
        // Set before the hook is installed, because record goes through this pointer without
        // checking it for null.
        current() = this;
        plat::set_box_answer_hook(record);
    }
    void TearDown() override
    {
        // The hook goes first: current() keeps pointing at this object after the test, and with
        // the hook gone no later box can reach it through record.
        plat::set_box_answer_hook(nullptr);
        clear_test_units();
        pool_sys.free();
        pool_tile_list.clear();
        bitmaps.unload();
        floor_list.free();
    }
    // Sizes the floor, then reads the bytes as a bitmap file from memory; the result is that of
    // load_bitmap, false for a refused bitmap.
    bool load(const std::string& bytes, int32_t w, int32_t h)
    {
        // The size has to be set before loading, since load_bitmap compares the bitmap's
        // dimensions with those of the floor and refuses a mismatch.
        floor->set_size(w, h);
        Filemem m;
        m.attach_memory(bytes.data(), static_cast<int32_t>(bytes.size()), 0, 0);
        // No file of this name is opened; the name only turns up in the texts of the refusal
        // boxes.
        return floor->load_bitmap(m, "TEST.FLR");
    }
    // Only for coordinates on the grid. Off it get_grid_cell returns null, which this would
    // dereference; tests of the edges call get_grid_cell themselves.
    Cell& cell(int32_t x, int32_t y) { return *floor->get_grid_cell(x, y); }
    // A pool of one row of tiles, the first of them cell kinds 0..5 in turn.
    int32_t add_pool(int32_t columns)
    {
        // The pool number is what the caller gets back, as the marking methods take the number and
        // not the object.
        const int32_t pn = pool_sys.add_pool(0, 0, 0);
        Pool& p = *pool_sys.get(pn);
        // A tile covers 8 x 8 cells, hence 64 entries. Entry i holds i % 6, so the kinds shift by
        // two from row to row and a swapped row and column would show.
        pool_test::Cells& c = bitmaps.cells[30];
        for (int i = 0; i < 64; ++i)
            c[size_t(i)] = static_cast<uint8_t>(i % 6);
        bitmaps.build();
        // Both tile lists need one entry per column of the single row, and are sized before a tile
        // is put in. Only column 0 gets bitmap 30; further columns keep 0.
        p.width = static_cast<int16_t>(columns), p.height = 1;
        p.tiles.assign(static_cast<size_t>(columns), 0);
        p.preview.assign(static_cast<size_t>(columns), 0);
        pool_test::put_tile(p, 0, 0, 30);
        return pn;
    }
    pool_test::Bitmaps bitmaps;

private:
    // The hook is a plain function pointer and cannot carry an object, so the running fixture is
    // reached through this static pointer.
    static FloorGridTest*& current()
    {
        static FloorGridTest* t = nullptr;
        return t;
    }
    // Stands in for the message box: it keeps the text, shows nothing and answers 1 at once, so a
    // refused bitmap does not stop the run to wait for a user.
    static int record(const char* text, const char*, uint32_t)
    {
        current()->boxes.push_back(text);
        return 1;
    }
};

TEST_F(FloorGridTest, TheBitmapMakesOneKindPerPixelRowZeroFirst)
{
    // 4 x 2: rows of 12 bytes need no padding, so make it 5 x 2 (16 + 1 padding bytes).
    ASSERT_TRUE(load(floor_bitmap_bytes({"#. r3", "m y7?"}), 5, 2));
    // Row 0 of the text is row y = 0 of the grid. A digit gives 4 plus its value, 7 for "3" and 11
    // for "7", while "?" stands for no known kind and leaves open floor.
    const uint8_t kinds[2][5] = {{1, 0, 2, 3, 7}, {12, 2, 13, 11, 0}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(cell(x, y).kind(), kinds[y][x]);
            // Loading may write the kind byte only; the six bytes of counters and states behind it
            // must still be zero.
            EXPECT_EQ(std::memcmp(cell(x, y).b + 1, "\0\0\0\0\0\0", 6), 0);
        }
    // The columns run from 0 to 4. Without a check of x, column 5 of row 0 would land on cell (0,
    // 1) in a grid stored row by row.
    EXPECT_EQ(floor->get_grid_cell(5, 0), nullptr);
    EXPECT_EQ(floor->get_grid_cell(0, -1), nullptr);
    EXPECT_TRUE(boxes.empty());

    // 0x00FF08 is no window style.
    std::string odd = floor_bitmap_bytes({"7"});
    // The pixels start at byte 54, after 14 bytes of file header and 40 of info header, and a
    // pixel's first byte is its blue part. The load still succeeds: an unknown colour becomes open
    // floor and is no reason to refuse the bitmap.
    odd[54] = 0x08;
    ASSERT_TRUE(load(odd, 1, 1));
    EXPECT_EQ(cell(0, 0).kind(), 0);
}

TEST_F(FloorGridTest, ARefusedBitmapNamesItselfAndLeavesOpenFloor)
{
    // Overwrites a header field of the given width in bytes, lowest byte first as bitmap files
    // store numbers: 0x7FFFFFF0 becomes F0 FF FF 7F.
    auto with = [](std::string bytes, size_t at, uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    const std::string good = floor_bitmap_bytes({"##", "##"});
    // The offsets are header fields: 28 the bits per pixel, 30 the compression, 18 the width, 10
    // the start of the pixels. A 2 x 2 bitmap has rows of 6 bytes padded to 8, so 16 bytes of
    // pixels; a start of 0x7FFFFFF0 plus 16 is just past the largest signed 32-bit number, so a
    // careless sum would wrap and seem to fit. The last two cases cut off the final pixel byte and
    // part of the header.
    const struct
    {
        std::string bytes;
        const char* message;
    } cases[] = {
        {with(good, 28, 8, 2), "The floor bitmap TEST.FLR is not in 24bits format"},
        {with(good, 30, 1, 4), "The floor bitmap TEST.FLR must be in uncompressed format."},
        {with(good, 18, 3, 4),
         "The floor bitmap TEST.FLR does not match with the size of building"},
        {with(good, 10, 0x7FFFFFF0, 4), "does not match with the size of building"},
        {good.substr(0, good.size() - 1), "does not match with the size of building"},
        {good.substr(0, 40), "not in 24bits format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each case, so that the count of 1 below means exactly one box for this
        // refusal.
        boxes.clear();
        EXPECT_FALSE(load(c.bytes, 2, 2));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
        // The bitmap is all walls, so a kind of 0 everywhere shows that nothing was taken over
        // from it, and also that the refused load still leaves a usable grid.
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                EXPECT_EQ(cell(x, y).kind(), 0);
    }
    // The old grid is dropped first, so a null cells afterwards shows that the load made none. The
    // bitmap itself is good here; the width of 0 alone makes the load fail.
    floor->free_grid();
    floor->set_size(0, 5);
    Filemem m;
    m.attach_memory(good.data(), static_cast<int32_t>(good.size()), 0, 0);
    EXPECT_FALSE(floor->load_bitmap(m, "X"));
    EXPECT_EQ(floor->cells, nullptr) << "an empty size makes no grid";
}

TEST_F(FloorGridTest, TheSevenBytesHoldTheirFields)
{
    Cell c{};
    // Neighbouring fields hold different values where the byte allows it, so a wrong shift or
    // width shows: 0xC9 splits into units 9 in the low half and reserved 12 in the high half.
    const uint8_t bytes[7] = {0xAB, 0xFF, 0x75, 0xD1, 0xC9, 0x53, 0x06};
    std::memcpy(c.b, bytes, 7);
    EXPECT_EQ(c.kind(), 0xAB);
    const struct
    {
        Cell::Field f;
        int value;
    } fields[] = {{Cell::item_cover, 7}, {Cell::item_block, 3}, {Cell::room_wall, 7},
                  {Cell::in_room, 5},    {Cell::door, 2},       {Cell::window_mark, 3},
                  {Cell::lift_door, 1},  {Cell::area_wall, 4},  {Cell::area_cover, 6},
                  {Cell::units, 9},      {Cell::reserved, 12},  {Cell::open_rooms, 3},
                  {Cell::pool, 5},       {Cell::path, 6}};
    for (const auto& f : fields) {
        SCOPED_TRACE(testing::Message() << int(f.f.byte) << ":" << int(f.f.shift));
        EXPECT_EQ(c.get(f.f), f.value);
        Cell d = c;
        // Going through 0 matters. Writing the same value straight back would pass even if put did
        // nothing, or if it only added bits without clearing the old ones.
        d.put(f.f, 0);
        d.put(f.f, f.value);
        EXPECT_EQ(std::memcmp(d.b, bytes, 7), 0) << "a field writes only its own bits";
    }
}

TEST_F(FloorGridTest, PredicatesAndTheWalkingRule)
{
    // One cell and the answers expected of the five predicates. The fields in set are put on an
    // otherwise zeroed cell of the given kind.
    struct Case
    {
        const char* what;
        uint8_t kind;
        std::vector<std::pair<Cell::Field, int>> set;
        // walkable and blocks answer different questions and are not opposites: a void or a basin
        // is true for both, and the wall of an open room is false for both.
        bool free, wall, blocked, walkable, blocks;
    };
    // Some rows differ in one field only, to pin down what that field decides. A unit makes a cell
    // blocked and not free, yet does not stop walking, while a reserved cell even stays free.
    const Case cases[] = {
        {"open", 0, {}, true, false, false, true, false},
        {"wall", 1, {}, false, true, false, false, true},
        {"wall with a door", 1, {{Cell::door, 1}}, false, true, false, true, false},
        {"void", 2, {}, false, false, false, true, true},
        {"obstacle", 3, {}, false, false, true, false, true},
        {"window", 5, {}, false, false, false, false, true},
        {"kept clear", 12, {}, true, false, false, true, false},
        {"ledge", 13, {}, true, false, false, true, false},
        {"covered", 0, {{Cell::item_cover, 1}}, false, false, false, true, false},
        {"item block", 0, {{Cell::item_block, 1}}, false, false, true, false, true},
        {"a unit", 0, {{Cell::units, 1}}, false, false, true, false, false},
        {"reserved", 0, {{Cell::reserved, 3}}, true, false, false, true, false},
        {"room wall",
         0,
         {{Cell::room_wall, 1}, {Cell::in_room, 1}},
         false,
         true,
         false,
         false,
         true},
        {"open room's wall",
         0,
         {{Cell::room_wall, 1}, {Cell::in_room, 1}, {Cell::open_rooms, 1}},
         false,
         true,
         false,
         false,
         false},
        {"open room's wall under an area",
         0,
         {{Cell::room_wall, 1}, {Cell::in_room, 1}, {Cell::open_rooms, 1}, {Cell::area_cover, 1}},
         false,
         true,
         false,
         false,
         true},
        {"room wall with a door",
         0,
         {{Cell::room_wall, 1}, {Cell::door, 1}},
         false,
         true,
         false,
         true,
         false},
        {"pool reserved", 0, {{Cell::pool, 1}}, true, false, false, true, false},
        {"basin", 0, {{Cell::pool, 2}}, false, false, false, true, true},
        {"deck", 0, {{Cell::pool, 3}}, false, false, false, true, false},
        {"pool part", 0, {{Cell::pool, 4}}, false, false, false, true, true},
        {"pathway", 0, {{Cell::path, 2}}, true, false, false, true, false},
        {"pathway part", 0, {{Cell::path, 4}}, true, false, false, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Cell c{};
        c.set_kind(k.kind);
        for (const auto& [f, v] : k.set)
            c.put(f, static_cast<uint32_t>(v));
        EXPECT_EQ(c.is_free(), k.free);
        EXPECT_EQ(c.is_wall(), k.wall);
        EXPECT_EQ(c.is_blocked(), k.blocked);
        EXPECT_EQ(c.is_walkable(), k.walkable);
        EXPECT_EQ(c.blocks_walking(), k.blocks);
    }
}

TEST_F(FloorGridTest, EachCounterAndItsTwinRestoreTheCellsByteForByte)
{
    set_test_floor_grid(*floor, 8, 8);
    ASSERT_TRUE(load(floor_bitmap_bytes({"#.......", "........", "..3.....", "........", "........",
                                         "........", "........", "........"}),
                     8, 8));
    // Taken after the load, so it holds the wall at (0, 0) and the window at (2, 2). The counters
    // must bring back these kinds too, not merely an empty grid.
    std::vector<Cell> before(floor->cells, floor->cells + 64);
    using Op = void (Floor::*)(int32_t, int32_t, int32_t, int32_t);
    // Each row pairs a raising method with its lowering twin and the one field both work on; the
    // name is the word the full-counter message uses for that field.
    const struct
    {
        Op up, down;
        Cell::Field f;
        const char* name;
    } pairs[] = {
        {&Floor::inc_room_wall_count, &Floor::dec_room_wall_count, Cell::room_wall, "room_wall"},
        {&Floor::inc_area_wall_count, &Floor::dec_area_wall_count, Cell::area_wall, "area_wall"},
        {&Floor::inc_door_count, &Floor::dec_door_count, Cell::door, "door"},
        {&Floor::inc_lift_door_count, &Floor::dec_lift_door_count, Cell::lift_door, "lift_door"},
        {&Floor::inc_in_room_count, &Floor::dec_in_room_count, Cell::in_room, "in_room"},
        {&Floor::inc_open_room_count, &Floor::dec_open_room_count, Cell::open_rooms, "open_rooms"},
        {&Floor::inc_area_cover_count, &Floor::dec_area_cover_count, Cell::area_cover,
         "area_cover"},
        {&Floor::occupy_cells, &Floor::release_cells, Cell::reserved, "reserved"},
    };
    Floor& fl = *floor;
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.name);
        // Past the counter's width it stays at its maximum, each raise that
        // found it full saying so once, at the first such cell; and a
        // rectangle reaching off the grid changes only the cells on it.
        testing::internal::CaptureStderr();
        // Clipped to the 8 x 8 grid, the rectangle covers columns 0 to 3 and rows 2 to 7, which
        // makes (0, 2) its first cell.
        for (int i = 0; i < 20; ++i)
            (fl.*p.up)(-3, 2, 3, 20);
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string line = "Floor " + std::to_string(floor->number) + ": the " + p.name +
                                 " counter of cell (0, 2) is full at " + std::to_string(p.f.max()) +
                                 " and stays there\n";
        std::string expected;
        // The first max() raises fit and each later one gives a line: a counter with a maximum of
        // 7 is full after 7 of the 20 raises, so 13 lines are expected, not one per full cell.
        for (int i = p.f.max(); i < 20; ++i)
            expected += line;
        EXPECT_EQ(said, expected);
        EXPECT_EQ(cell(0, 2).get(p.f), p.f.max());
        // Column 4 lies just right of the rectangle and row 1 just above it, so an edge taken one
        // too far is caught.
        EXPECT_EQ(cell(4, 2).get(p.f), 0);
        EXPECT_EQ(cell(0, 1).get(p.f), 0);
        testing::internal::CaptureStderr();
        // As many lowerings as raises, though the counter stopped at its maximum. The surplus ones
        // meet a counter already at 0 and must neither wrap around nor borrow from the next field
        // in the byte.
        for (int i = 0; i < 20; ++i)
            (fl.*p.down)(-3, 2, 3, 20);
        EXPECT_EQ(std::memcmp(floor->cells, before.data(), 64 * sizeof(Cell)), 0);
        (fl.*p.down)(0, 0, 7, 7);
        EXPECT_EQ(std::memcmp(floor->cells, before.data(), 64 * sizeof(Cell)), 0)
            << "a lowered counter stops at 0";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "lowering says nothing";
    }
    // Item number 0 names no item, so there is no shape to say which cells of the rectangle are
    // solid.
    floor->mark_item_cells(1, 1, 2, 2, 0);
    EXPECT_EQ(cell(1, 1).get(Cell::item_block), 1) << "no item: every cell blocked";
    floor->unmark_item_cells(1, 1, 2, 2, 0);
    EXPECT_EQ(std::memcmp(floor->cells, before.data(), 64 * sizeof(Cell)), 0);
}

TEST_F(FloorGridTest, AWindowRunMarksAlongItsRowAndColumn)
{
    set_test_floor_grid(*floor, 6, 6);
    ASSERT_TRUE(load(
        floor_bitmap_bytes({"......", ".01...", ".22...", "......", "......", "......"}), 6, 6));
    floor->mark_window_run(1, 1);
    // The start cell belongs to both the run along its row and the one down its column, so it is
    // counted twice. The window at (2, 2) lies on neither line and stays at 0.
    const int marks[3][3] = {{0, 0, 0}, {0, 2, 1}, {0, 1, 0}};
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(cell(x, y).get(Cell::window_mark), marks[y][x]) << x << "," << y;
    floor->mark_window_run(0, 0); // no window cell: nothing
    // Has to take the same two runs back, the start cell going from 2 to 0, which works only while
    // the window kinds are still those that were there when marking.
    floor->unmark_window_run(1, 1);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(cell(x, y).get(Cell::window_mark), 0);
}

TEST_F(FloorGridTest, PoolTilesMarkOnlyWholeTilesOfTheirGrid)
{
    set_test_floor_grid(*floor, 16, 16);
    // Two tiles side by side make 16 x 8 cells, which decides which of the rectangles below fit.
    const int32_t pn = add_pool(2);
    // The three calls break one rule each: 12 columns are no whole number of tiles, 16 rows are
    // two tiles where the pool has one, and 24 columns are three tiles where it has two. A
    // rectangle that does not fit is dropped whole, without marking the part that would fit.
    floor->mark_pool_tiles(pn, 0, 0, 11, 7);
    floor->mark_pool_tiles(pn, 0, 0, 7, 15);
    floor->mark_pool_tiles(pn, 0, 0, 23, 7);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            ASSERT_EQ(cell(x, y).get(Cell::pool), 0) << "12 x 8, off its rows, off its columns";
    floor->mark_pool_tiles(pn, 0, 0, 7, 7);
    // The pool state for each of the tile's cell kinds 0 to 5. Cell 9 of the tile, at (1, 1), has
    // kind 9 % 6 = 3 and so becomes 3, the deck.
    const int states[6] = {4, 2, 3, 3, 4, 4};
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(cell(i % 8, i / 8).get(Cell::pool), states[i % 6]) << i;
    floor->reserve_pool_area(8, 0, 15, 7);
    EXPECT_EQ(cell(9, 3).get(Cell::pool), 1);
    EXPECT_EQ(cell(2, 0).get(Cell::pool), 3) << "a marked state stays";
    // Releasing takes back only the reserved state 1; the deck in the first tile lies in the same
    // rectangle and keeps its 3. Clearing that needs clear_pool_state.
    floor->release_pool_area(0, 0, 15, 7, false);
    EXPECT_EQ(cell(9, 3).get(Cell::pool), 0);
    EXPECT_EQ(cell(2, 0).get(Cell::pool), 3);
    floor->clear_pool_state(0, 0, 15, 7, true);
    EXPECT_EQ(cell(2, 0).get(Cell::pool), 3) << "outside rooms: the inside rule keeps it";
    floor->clear_pool_state(0, 0, 15, 7, false);
    EXPECT_EQ(cell(2, 0).get(Cell::pool), 0);
}

TEST_F(FloorGridTest, FootprintsAreTheUnitsOwnCell)
{
    set_test_floor_grid(*floor, 8, 8);
    Unit& u = add_test_unit_of_class();
    u.floor = floor->number;
    // A cell is 32 units wide, so 3 * 32 + 16 = 112 is the middle of column 3 and of row 3.
    u.position = {3 * 32 + 16.0f, 3 * 32 + 16.0f, 0};
    floor->mark_unit_footprint(u.unit_number);
    EXPECT_EQ(cell(3, 3).get(Cell::units), 1);
    EXPECT_EQ(u.cell_x, 3);
    u.off_floor_cells = 0;
    // The target comes from the arguments and the cell to leave from the one stored in the unit.
    // The unit's position is not touched and still lies in cell (3, 3).
    floor->move_unit_footprint(u.unit_number, 4, 3);
    EXPECT_EQ(cell(3, 3).get(Cell::units), 0);
    EXPECT_EQ(cell(4, 3).get(Cell::units), 1);
    EXPECT_EQ(u.cell_x, 4);
    // With off_floor_cells set, the move must change neither the counters nor the stored cell;
    // changing just one of them would leave a mark that the later unmark misses.
    u.off_floor_cells = 1;
    floor->move_unit_footprint(u.unit_number, 5, 5);
    EXPECT_EQ(cell(4, 3).get(Cell::units), 1) << "off the grid nothing moves";
    EXPECT_EQ(u.cell_x, 4);
    // Clears (4, 3) although the position still says (3, 3): the unmark goes by the stored cell,
    // so cell_x must stay in step with the cell that was raised.
    floor->unmark_unit_footprint(u.unit_number);
    EXPECT_EQ(cell(4, 3).get(Cell::units), 0);
    floor->mark_unit_footprint(999); // no unit: nothing
    // -100 / 32 is -3.125, which has to round down to -4. Cutting off the fraction would give -3,
    // and for small negative positions 0, a cell on the grid.
    u.position = {-100, -100, 0};
    floor->mark_unit_footprint(u.unit_number); // off the grid: no cell, the cell is stored
    EXPECT_EQ(u.cell_x, -4);
}

TEST_F(FloorGridTest, ThePathFinderReadsFlagsThroughTheCallbacks)
{
    set_test_floor_grid(*floor, 4, 2);
    cell(1, 0).set_kind(Cell::kind_wall);
    cell(2, 0).put(Cell::reserved, 1);
    cell(3, 0).put(Cell::pool, Cell::pool_basin);
    cell(0, 1).put(Cell::in_room, 1);
    cell(1, 1).put(Cell::pool, Cell::pool_deck);
    cell(2, 1).put(Cell::path, 2);
    // Sums of flags: the reserved cell is 0x01 exists + 0x02 occupied + 0x08 walkable = 0x0B, the
    // wall 0x01 alone, the basin 0x01 + 0x10 = 0x11. Being in a room adds 0x20, the deck 0x80 and
    // path state 2 adds 0x100 to a walkable 0x09.
    const uint16_t expected[2][4] = {{0x09, 0x01, 0x0B, 0x11}, {0x29, 0x89, 0x109, 0x09}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            // Preset to a value that none of the cells gives, so a callback that returned the
            // address of out without writing to it would be noticed.
            uint16_t out = 0xFFFF;
            EXPECT_EQ(*Floor::grid_cell_flags(&out, floor, x, y), expected[y][x]) << x << "," << y;
        }
    uint16_t out = 0xFFFF;
    EXPECT_EQ(*Floor::grid_cell_flags(&out, floor, 4, 0), 0);
    EXPECT_EQ(Floor::grid_width(floor), 4);
    EXPECT_EQ(Floor::grid_height(floor), 2);
    EXPECT_EQ(Floor::grid_query_none(floor, 1, 2, 3, 4, 5), 0);
    floor->create_path_grid();
    // Checked before the second call only, because that call may replace the grid and leave this
    // pointer dangling.
    GridPath* first = floor->path_grid;
    ASSERT_NE(first, nullptr);
    floor->create_path_grid();
    EXPECT_NE(floor->path_grid, nullptr) << "made again, one grid";
    floor->free_path_grid();
    EXPECT_EQ(floor->path_grid, nullptr);
}

TEST_F(FloorGridTest, TheFlagWordAndTheWalkingRuleAnswerAsTheRuleReadsOnASeededSweep)
{
    // Cells of every byte value, the spare bits included (a damaged grid
    // may carry them), over a grid, with coordinates beside it.
    constexpr int32_t w = 61;
    // Width and height differ, so an index that multiplies by the wrong one reads another cell and
    // fails.
    constexpr int32_t h = 37;
    set_test_floor_grid(*floor, w, h);
    for (uint32_t seed : {1u, 2u, 3u, 50u}) {
        SCOPED_TRACE(seed);
        TestRandom random(seed);
        for (int32_t round = 0; round < 20; ++round) {
            for (int32_t i = 0; i < w * h; ++i) {
                // The bytes go straight into the cells, past the floor's own operations, so
                // nothing here brings cell_flag_words up to date; grid_cell_flags has to answer
                // from the cells themselves.
                Cell& c = floor->cells[i];
                for (uint8_t& byte : c.b)
                    byte = sweep_byte(random);
                // Half the cells get a kind from 0 to 14. With plain random bytes, most kinds
                // would be large numbers that the rule does not name, and walls, voids and windows
                // would seldom come up.
                if (random.coin())
                    c.set_kind(static_cast<uint8_t>(random.below(15)));
            }
            int32_t wrong = 0;
            // Runs one step past the grid on every side, where there is no cell and the flag word
            // must be 0.
            for (int32_t y = -1; y <= h; ++y)
                for (int32_t x = -1; x <= w; ++x) {
                    const Cell* c = floor->get_grid_cell(x, y);
                    const uint16_t expected = c ? rule_flags(*c) : 0;
                    uint16_t out = 0xFFFF;
                    const uint16_t got = *Floor::grid_cell_flags(&out, floor, x, y);
                    const bool rule_differs =
                        got != expected || (c && c->blocks_walking() != rule_blocks_walking(*c));
                    // Counts every difference but prints the first five of a round only, so a
                    // broken rule does not bury the log under thousands of lines.
                    if (rule_differs && ++wrong <= 5)
                        ADD_FAILURE() << "cell " << x << "," << y << " of round " << round << ": "
                                      << got << " for " << expected;
                }
            // Ends the test at the first bad round, whose seed and round number then stand in the
            // output.
            ASSERT_EQ(wrong, 0);
        }
    }
    uint16_t out = 0xFFFF;
    EXPECT_EQ(*Floor::grid_cell_flags(&out, nullptr, 0, 0), 0);
    // The extreme coordinates must be turned away before an index is worked out: INT32_MAX times
    // the width of 61 does not fit in 32 bits.
    EXPECT_EQ(*Floor::grid_cell_flags(&out, floor, INT32_MIN, 0), 0);
    EXPECT_EQ(*Floor::grid_cell_flags(&out, floor, 0, INT32_MAX), 0);
}

// The flag words the path grid reads: after every operation that changes
// cells, the word of each cell is what the cell itself says.
TEST_F(FloorGridTest, TheFlagWordsFollowEveryChangeOfTheCells)
{
    set_test_floor_grid(*floor, 16, 16);
    // Compares the stored word of each cell with the one cell_flags gives for it. Width and height
    // are read from the floor at each call, because the bitmap step changes the grid's size. A
    // failed ASSERT leaves only this lambda, so the steps after it still run.
    auto expect_in_step = [&] {
        ASSERT_NE(floor->cell_flag_words, nullptr);
        int32_t wrong = 0;
        for (int32_t y = 0; y < floor->height; ++y)
            for (int32_t x = 0; x < floor->width; ++x) {
                const uint16_t word = floor->cell_flag_words[y * floor->width + x];
                if (word != floor->cell_flags(x, y) && ++wrong <= 3)
                    ADD_FAILURE() << "cell " << x << "," << y << ": " << word << " for "
                                  << floor->cell_flags(x, y);
            }
        EXPECT_EQ(wrong, 0);
    };
    // The words must already be right for a fresh grid, before any operation has touched it.
    expect_in_step();

    const int32_t pn = add_pool(1);
    Unit& u = add_test_unit_of_class();
    u.floor = floor->number;
    u.position = {12 * 32 + 16.0f, 3 * 32 + 16.0f, 0};
    u.off_floor_cells = 0;
    Floor& f = *floor;
    // The steps build on each other and their order counts: the first replaces the 16 x 16 grid by
    // one of 16 x 6, the next ones pile up marks that overlap, such as the area wall, room and
    // unit around column 12, and the later ones take them back. Rectangles that end at row 7 reach
    // past the new grid. What is checked is not the marks themselves but that the words keep up
    // with them.
    const struct
    {
        const char* what;
        std::function<void()> run;
    } steps[] = {
        {"the bitmap",
         [&] {
             // The windows at columns 9 and 10 of rows 3 and 4 are there for the window run steps,
             // which start at (9, 3).
             ASSERT_TRUE(load(
                 floor_bitmap_bytes({"................", "..######........", "................",
                                     ".........01.....", ".........22.....", "...rr..........."}),
                 16, 6));
         }},
        {"room walls", [&] { f.inc_room_wall_count(2, 2, 7, 2); }},
        {"a door in them", [&] { f.inc_door_count(4, 2, 4, 2); }},
        {"area walls", [&] { f.inc_area_wall_count(12, 0, 12, 5); }},
        {"an open room's line", [&] { f.inc_open_room_count(12, 0, 12, 5); }},
        {"inside a room", [&] { f.inc_in_room_count(11, 0, 13, 5); }},
        {"under an area", [&] { f.inc_area_cover_count(0, 0, 1, 5); }},
        {"lift doors", [&] { f.inc_lift_door_count(14, 4, 15, 4); }},
        {"held cells", [&] { f.occupy_cells(5, 4, 7, 5); }},
        {"an item of no grid", [&] { f.mark_item_cells(0, 3, 1, 4, 0); }},
        {"a window run", [&] { f.mark_window_run(9, 3); }},
        {"a unit", [&] { f.mark_unit_footprint(u.unit_number); }},
        {"the unit moves", [&] { f.move_unit_footprint(u.unit_number, 13, 3); }},
        {"pool tiles", [&] { f.mark_pool_tiles(pn, 8, 0, 15, 7); }},
        {"a path area", [&] { f.reserve_path_area(0, 0, 3, 3); }},
        {"a pool area", [&] { f.reserve_pool_area(0, 0, 7, 7); }},
        {"the pool state outside rooms", [&] { f.clear_pool_state(8, 0, 15, 7, false); }},
        {"the path area released", [&] { f.release_path_area(0, 0, 3, 3, false); }},
        {"the pool area released", [&] { f.release_pool_area(0, 0, 7, 7, false); }},
        {"the pool state inside rooms", [&] { f.clear_pool_state(8, 0, 15, 7, true); }},
        {"the unit leaves", [&] { f.unmark_unit_footprint(u.unit_number); }},
        {"the window run unmarked", [&] { f.unmark_window_run(9, 3); }},
        {"the item lifted", [&] { f.unmark_item_cells(0, 3, 1, 4, 0); }},
        {"the cells let go", [&] { f.release_cells(5, 4, 7, 5); }},
        {"the lift doors gone", [&] { f.dec_lift_door_count(14, 4, 15, 4); }},
        {"the area gone", [&] { f.dec_area_cover_count(0, 0, 1, 5); }},
        {"the room gone", [&] { f.dec_in_room_count(11, 0, 13, 5); }},
        {"its open line gone", [&] { f.dec_open_room_count(12, 0, 12, 5); }},
        {"the area walls gone", [&] { f.dec_area_wall_count(12, 0, 12, 5); }},
        {"the door gone", [&] { f.dec_door_count(4, 2, 4, 2); }},
        {"the room walls gone", [&] { f.dec_room_wall_count(2, 2, 7, 2); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        // Checked after every single step, since a word left stale by one operation could be put
        // right by a later one that touches the same cell.
        expect_in_step();
    }
    // The words share the life of the cells and must go with them; left behind, they would
    // describe a grid that no longer exists.
    floor->free_grid();
    EXPECT_EQ(floor->cell_flag_words, nullptr);
}

} // namespace
