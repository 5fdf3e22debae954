/*
 * Checks a grid map's storage, height sampling, roughness and free-cell search on maps small
 * enough to work out by hand. Each test creates its own map, changes cells through the pointers
 * that cell returns, then compares what the queries answer.
 */
#include "enpath/GridMap.h"

#include <gtest/gtest.h>

namespace {

TEST(GridMapTest, CellsAreMadeOnceColumnByColumn)
{
    GridMap map;
    EXPECT_EQ(map.cell(0, 0), nullptr);
    map.create(3, 2);
    ASSERT_TRUE(map.created());
    const GridMapCell* c = map.cell(2, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, 2);
    EXPECT_EQ(c->y, 1);
    EXPECT_EQ(c->value, 300);
    // Cells lie 60 units apart, so x 2 gives 120 and y 1 gives 60; the height follows the starting
    // value, 300.
    EXPECT_FLOAT_EQ(c->world_x, 120.0f);
    EXPECT_FLOAT_EQ(c->world_y, 60.0f);
    EXPECT_FLOAT_EQ(c->world_z, 300.0f);
    EXPECT_EQ(map.cell(0, 1) - map.cell(0, 0), 1); // y inner
    EXPECT_EQ(map.cell(3, 0), nullptr);
    EXPECT_EQ(map.cell(0, -1), nullptr);

    map.cell(0, 0)->value = 7;
    map.create(5, 5); // made already: nothing changes
    EXPECT_EQ(map.width(), 3);
    EXPECT_EQ(map.cell(0, 0)->value, 7);
    map.destroy();
    EXPECT_EQ(map.cell(0, 0), nullptr);
}

TEST(GridMapTest, SamplingIsBilinearAndStopsAtTheLastColumn)
{
    GridMap map;
    map.create(2, 2);
    map.cell(0, 0)->value = 0;
    map.cell(1, 0)->value = 100;
    map.cell(0, 1)->value = 200;
    map.cell(1, 1)->value = 300;
    EXPECT_FLOAT_EQ(map.sample(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(map.sample(60, 0), 100.0f);
    EXPECT_FLOAT_EQ(map.sample(30, 0), 50.0f);
    // Half a cell in on both axes, so each corner weighs a quarter: (0 + 100 + 200 + 300) / 4 =
    // 150.
    EXPECT_FLOAT_EQ(map.sample(30, 30), 150.0f);
    EXPECT_FLOAT_EQ(map.sample(90, 0), 100.0f); // the last column's own value
}

TEST(GridMapTest, RoughnessAveragesNeighbourDifferences)
{
    GridMap map;
    map.create(3, 3);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            map.cell(x, y)->value = static_cast<int16_t>(10 * x);
    EXPECT_EQ(map.roughness_x(1, 1), 10);
    EXPECT_EQ(map.roughness_y(1, 1), 0);

    GridMap thin;
    thin.create(1, 4);
    // A single column has no neighbour along x, which answers 0.
    EXPECT_EQ(thin.roughness_x(0, 1), 0);
}

TEST(GridMapTest, BlockedCellsAndTheFreeCellSearch)
{
    GridMap map;
    map.create(5, 5);
    map.cell(2, 2)->blockers = 1;
    map.cell(2, 1)->block_word1 = 9;
    map.cell(1, 2)->flags_b = 0x20;
    map.cell(3, 2)->flags_b = 0x01; // bits 0 and 1 do not block
    EXPECT_FALSE(map.square_free(2, 2, 0));
    EXPECT_FALSE(map.square_free(2, 1, 0));
    EXPECT_FALSE(map.square_free(1, 2, 0));
    EXPECT_TRUE(map.square_free(3, 2, 0));
    EXPECT_FALSE(map.square_free(5, 0, 0));
    // Ring 1 in order: (2, 1) blocked, (3, 1) free.
    EXPECT_EQ(map.nearest_free_cell({2, 2}, 0, 1), (GridCell{3, 1}));
    // With no ring allowed, the blocked start is the one candidate, and a default cell reports
    // that nothing was found.
    EXPECT_EQ(map.nearest_free_cell({2, 2}, 0, 0), GridCell{});
}

} // namespace
