// The floor's own path grid: it reads the floor's flag words, handed over
// whenever the grid is made or its cells move, and a search on the floor
// sees its cells change. (Kept apart from the unit and world headers: the
// world's terrain cell shares the path grid's cell name.)
#include "support/TempDir.h"
#include "support/TestFloor.h"

#include "enpath/GridPath.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"

#include "ilib/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

class FloorPathGridTest : public ::testing::Test
{
protected:
    Floor* floor = nullptr;

    void SetUp() override { floor = floor_list.get(add_test_floor()); }
    void TearDown() override { floor_list.free(); }
};

TEST_F(FloorPathGridTest, ThePathGridReadsTheFloorsFlagWordsWhereverTheyMove)
{
    // The path grid's word of a cell, read from the array, beside the cell.
    auto expect_handed_over = [](const Floor& f) {
        ASSERT_NE(f.path_grid, nullptr);
        ASSERT_NE(f.cell_flag_words, nullptr);
        EXPECT_EQ(f.path_grid->cell_flag_array(), f.cell_flag_words);
        for (int32_t y = 0; y < f.height; ++y)
            for (int32_t x = 0; x < f.width; ++x)
                ASSERT_EQ(f.path_grid->cell_flags(x, y), f.cell_flags(x, y)) << x << "," << y;
    };
    set_test_floor_grid(*floor, 12, 9);
    floor->create_path_grid();
    expect_handed_over(*floor);
    floor->inc_room_wall_count(0, 4, 11, 4);
    expect_handed_over(*floor);

    // A new block of the same size is handed over anew; one of another
    // size only once the path grid is made for it.
    floor->alloc_grid();
    expect_handed_over(*floor);
    floor->set_size(20, 6);
    floor->alloc_grid();
    EXPECT_EQ(floor->path_grid->cell_flag_array(), nullptr);
    EXPECT_EQ(floor->path_grid->cell_flags(3, 3), floor->cell_flags(3, 3)) << "the callback";
    floor->create_path_grid();
    expect_handed_over(*floor);

    // A loaded floor's path grid reads the loaded cells.
    floor->inc_door_count(2, 2, 3, 3);
    floor->occupy_cells(5, 1, 6, 1);
    TempDir dir;
    const std::string path = dir.path() + "/floor.sav";
    {
        File out;
        out.create(path.c_str(), 1, 0);
        ASSERT_EQ(floor->save(out), 1);
    }
    Floor back;
    File in;
    in.open(path.c_str(), 1, 0);
    ASSERT_EQ(back.load(in), 1);
    expect_handed_over(back);
    EXPECT_NE(back.path_grid->cell_flags(5, 1) & PATH_CELL_OCCUPIED, 0);

    floor->free_grid();
    EXPECT_EQ(floor->cell_flag_words, nullptr);
    EXPECT_EQ(floor->path_grid->cell_flag_array(), nullptr);
}

TEST_F(FloorPathGridTest, ASearchOnAFloorSeesItsCellsChange)
{
    set_test_floor_grid(*floor, 7, 5);
    floor->create_path_grid();
    GridPath& grid = *floor->path_grid;
    GridPathScope scope(&grid);
    // The walk from the left end of the middle row to its right end; none
    // when the search stops short of it. (Cells as pairs: the world's
    // terrain cell shares the path grid's cell name, so no library
    // template may be made over the path grid's.)
    using Cells = std::vector<std::pair<int, int>>;
    auto walk = [&] {
        GridPathRequest r;
        r.src = {0, 2};
        r.dst = {6, 2};
        GridPathResult result;
        grid.search(r, result);
        Cells cells;
        if (result.count > 0 && result.points[0].x == 6 && result.points[0].y == 2)
            for (uint32_t i = 0; i < result.count; ++i) {
                const GridPathPoint p = result.point_from_end(i); // packed: copied out
                cells.emplace_back(int{p.x}, int{p.y});
            }
        return cells;
    };
    const Cells straight = {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}};
    EXPECT_EQ(walk(), straight);
    floor->inc_room_wall_count(3, 0, 3, 4);
    EXPECT_TRUE(walk().empty()) << "a wall across the floor";
    floor->inc_door_count(3, 0, 3, 0);
    const Cells through_door = walk();
    EXPECT_NE(std::find(through_door.begin(), through_door.end(), std::pair{3, 0}),
              through_door.end())
        << "through the door";
    floor->dec_door_count(3, 0, 3, 0);
    EXPECT_TRUE(walk().empty());
    floor->dec_room_wall_count(3, 0, 3, 4);
    EXPECT_EQ(walk(), straight);
    floor->mark_item_cells(4, 0, 4, 4, 0);
    EXPECT_TRUE(walk().empty()) << "an item across the floor";
    floor->unmark_item_cells(4, 0, 4, 4, 0);
    EXPECT_EQ(walk(), straight);
}

} // namespace
