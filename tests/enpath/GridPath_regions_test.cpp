#include "enpath/GridMap.h"
#include "enpath/GridPath.h"

#include "enpath/AsciiFloor.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A path grid of w × h open cells with a value grid of the same size whose
// listed cells are kept out of the regions.
class RegionsTest : public ::testing::Test
{
protected:
    void make(int w, int h, const std::vector<GridCell>& out = {})
    {
        floor_ = std::make_unique<AsciiFloor>(std::vector<std::string>(h, std::string(w, '.')));
        map_.destroy();
        map_.create(static_cast<int16_t>(w), static_cast<int16_t>(h));
        for (GridCell c : out)
            map_.cell(c.x, c.y)->flags_b |= GridMap::no_region_bit;
        GridMap::current = &map_;
        grid().build_regions();
    }
    void TearDown() override { GridMap::current = nullptr; }
    GridPath& grid() { return floor_->grid; }

    GridMap map_;
    std::unique_ptr<AsciiFloor> floor_;
};

TEST_F(RegionsTest, OneRegionABlockWithItsMeanCellAndContactsAcross)
{
    make(50, 25);
    const GridPathRegion* left = grid().region_in_slot(0);
    const GridPathRegion* right = grid().region_in_slot(5);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(grid().region_in_slot(1), nullptr);
    EXPECT_EQ(left->x, 12);
    EXPECT_EQ(left->y, 12);
    EXPECT_EQ(right->x, 37);
    // Each cell of the right block's first column touches three of the
    // left block's last column, the corner rows two.
    EXPECT_EQ(grid().region_contacts(0, 5), 25 * 3 - 2);
    EXPECT_EQ(grid().region_contacts(5, 0), 25 * 3 - 2);
    EXPECT_EQ(left->links[10], 25 * 3 - 2); // kept on the left region
    EXPECT_EQ(grid().cell_at(30, 3)->region, right);
}

TEST_F(RegionsTest, ASplitBlockHasTwoRegionsAndAnOffCentreShapeItsNearestCell)
{
    std::vector<GridCell> wall;
    for (int16_t y = 0; y < 25; ++y)
        wall.push_back({10, y});
    make(25, 25, wall);
    ASSERT_NE(grid().region_in_slot(0), nullptr);
    ASSERT_NE(grid().region_in_slot(1), nullptr);
    EXPECT_EQ(grid().region_in_slot(2), nullptr);
    EXPECT_EQ(grid().cell_at(10, 5)->region, nullptr);
    EXPECT_NE(grid().cell_at(0, 0)->region, grid().cell_at(20, 0)->region);
    EXPECT_EQ(grid().region_contacts(0, 1), 0);

    // An L of free cells: its mean cell lies outside it.
    std::vector<GridCell> out;
    for (int16_t x = 0; x < 25; ++x)
        for (int16_t y = 0; y < 25; ++y)
            if (x > 2 && y > 2)
                out.push_back({x, y});
    make(25, 25, out);
    const GridPathRegion* l = grid().region_in_slot(0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(grid().cell_at(l->x, l->y)->region, l);
}

TEST_F(RegionsTest, TheCoarseSearchAnswersARepresentativeCellARegion)
{
    make(75, 25);
    GridPathRequest req = request_from(cell(1, 1), cell(70, 1));
    GridPathResult result;
    grid().search_regions(req, result);
    EXPECT_EQ(result.request.width, -1);
    EXPECT_EQ(walk_of(result), (std::vector<GridCell>{cell(37, 12), cell(62, 12)}));

    // Too wide a walker for the contacts between the blocks.
    req.width = 100;
    grid().search_regions(req, result);
    EXPECT_EQ(result.count, 0u);

    // The cost limit has a slack of 50: 0 still reaches the third block,
    // not the fourth; the top of the range does not wrap round.
    req.width = 1;
    req.max_cost = 0;
    grid().search_regions(req, result);
    EXPECT_EQ(result.count, 2u);
    make(100, 25);
    req.dst = cell(95, 1);
    grid().search_regions(req, result);
    EXPECT_EQ(result.count, 0u);
    req.max_cost = 0xFFFFFFFFu;
    grid().search_regions(req, result);
    EXPECT_EQ(result.count, 3u);
}

TEST_F(RegionsTest, RegionSearchesAcrossTheStampsWrapAnswerAsBefore)
{
    // The first search leaves its regions closed under stamp 1, which the
    // stamps come back to after their wrap.
    make(100, 25);
    const GridPathRequest across = request_from(cell(1, 1), cell(95, 1));
    GridPathResult expected;
    grid().search_regions(across, expected);
    ASSERT_EQ(expected.count, 3u);
    ASSERT_EQ(grid().region_search_stamp(), 1);
    grid().set_search_stamps(0, std::numeric_limits<int32_t>::max() - 1);
    GridPathResult result;
    grid().search_regions(request_from(cell(1, 1), cell(2, 1)), result);
    EXPECT_EQ(grid().region_search_stamp(), std::numeric_limits<int32_t>::max());
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        grid().search_regions(across, result);
        EXPECT_EQ(grid().region_search_stamp(), k) << "started again, never negative";
        EXPECT_EQ(walk_of(result), walk_of(expected));
        EXPECT_EQ(result.request.width, expected.request.width);
    }
}

TEST_F(RegionsTest, WithoutAValueGridNothingIsBuilt)
{
    make(50, 25);
    GridMap::current = nullptr;
    grid().build_regions();
    EXPECT_EQ(grid().region_in_slot(0), nullptr);
    GridPathResult result;
    grid().search_regions(request_from(cell(1, 1), cell(40, 1)), result);
    EXPECT_EQ(result.count, 0u);
}

TEST(GridPathOffsetCopyTest, TheWalkMovesWithTheEndsAndIsClampedToTheValueGrid)
{
    GridPathResult other;
    other.request.src = cell(0, 0);
    other.request.dst = cell(4, 0);
    other.push_back(cell(4, 0), 1);
    other.push_back(cell(2, 0), 0);
    GridPathResult mine;
    mine.request.src = cell(1, 1);
    mine.request.dst = cell(6, 2);
    mine.offset_copy(other);
    EXPECT_EQ(mine.points[0].cell(), cell(6, 2));
    EXPECT_EQ(mine.points[0].recalc, 1);
    EXPECT_EQ(mine.points[1].cell(), cell(3, 1));

    GridMap map;
    map.create(5, 5);
    GridMap::current = &map;
    mine.offset_copy(other);
    EXPECT_EQ(mine.points[0].cell(), cell(4, 2));
    GridMap::current = nullptr;
}

} // namespace
