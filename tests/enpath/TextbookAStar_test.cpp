#include "gridmaps/GridMaps.h"
#include "gridmaps/TextbookAStar.h"

#include <gtest/gtest.h>

namespace {

// The benchmark's yardstick must be right: unweighted, it finds the exact
// costs of Dijkstra on every style of floor, and the committed pairs carry
// those costs.
TEST(TextbookAStarTest, FindsTheOptimalCostsOfDijkstra)
{
    for (const gridmaps::MapRecipe& recipe : gridmaps::committed_maps()) {
        if (recipe.size > 64)
            continue;
        const gridmaps::Map map = recipe.make(recipe.size, 7);
        gridmaps::TextbookAStar astar(map);
        for (const gridmaps::Pair& p : gridmaps::pick_pairs(map, 40, 11)) {
            const auto answer = astar.search(p.sx, p.sy, p.gx, p.gy, 1.0);
            EXPECT_DOUBLE_EQ(answer.cost, p.cost) << recipe.name;
            // The weighted one may be a little worse, never better.
            EXPECT_GE(astar.search(p.sx, p.sy, p.gx, p.gy).cost, p.cost) << recipe.name;
        }
    }
}

TEST(TextbookAStarTest, TheCommittedPairsCarryTheirExactCosts)
{
    for (const char* name : {"rooms_32", "maze1_32", "random10_32", "furnished_32"}) {
        const std::string base = std::string(TAVRIN_GRIDMAPS_DIR) + "/" + name;
        gridmaps::Map map;
        ASSERT_TRUE(gridmaps::read_map(base + ".map", map)) << name;
        const auto pairs = gridmaps::read_pairs(base + ".pairs");
        ASSERT_EQ(pairs.size(), 1000u) << name;
        for (size_t i = 0; i < pairs.size(); i += 50) {
            const auto dist = gridmaps::dijkstra(map, pairs[i].sx, pairs[i].sy);
            EXPECT_DOUBLE_EQ(dist[pairs[i].gy * map.width + pairs[i].gx], pairs[i].cost) << name;
        }
    }
}

TEST(TextbookAStarTest, UnreachableGoalsAnswerMinusOne)
{
    gridmaps::Map map = gridmaps::blank("split", 5, 3, '.');
    gridmaps::fill_rect(map, 2, 0, 2, 2, '#');
    gridmaps::TextbookAStar astar(map);
    EXPECT_EQ(astar.search(0, 1, 4, 1).cost, -1.0);
    EXPECT_EQ(astar.search(0, 1, 1, 2).cost, 2.0);
}

} // namespace
