// Grid and world points in the four directions, the cells an item covers,
// the nearest free placement against a search of every position, the
// surface height, the wall facings and standing.
#include "FloorFixture.h"

#include "support/TestRandom.h"

#include <cmath>
#include <limits>

namespace {

using namespace floor_test;
using Cell = FloorGridCell;

class FloorCoordsTest : public FloorFixture
{};

TEST_F(FloorCoordsTest, GridPointsTurnIntoWorldPointsAndBack)
{
    // Ten by twenty cells of 32 units and a position away from the origin, so swapped axes or a
    // forgotten offset change the result. The half extents are 160 and 320, and cell (0, 0)
    // answers with its centre, 16 units in from the corner. Unturned, that centre lies at (-144,
    // -304) from the position; one quarter turn maps (x, y) to (-y, x), giving (304, -144), which
    // is the second row.
    set_test_floor_grid(*floor, 10, 20);
    floor->position = {1000, 2000, 0};
    const struct
    {
        int quarters;
        float x, y;
    } cases[] = {{0, 1000 - 160 + 16, 2000 - 320 + 16},
                 {1, 1000 + 320 - 16, 2000 - 160 + 16},
                 {2, 1000 + 160 - 16, 2000 + 320 - 16},
                 {3, 1000 - 320 + 16, 2000 + 160 - 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quarters);
        floor->direction = c.quarters * quarter;
        float x = 0, y = 0;
        floor->grid_to_world(0, 0, x, y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
        // The first, an inner and the last index on each axis must survive the round trip in each
        // direction.
        for (int32_t gx : {0, 3, 9})
            for (int32_t gy : {0, 7, 19}) {
                floor->grid_to_world(static_cast<float>(gx), static_cast<float>(gy), x, y);
                int32_t bx = -1, by = -1;
                floor->world_to_grid(x, y, bx, by);
                EXPECT_EQ(bx, gx);
                EXPECT_EQ(by, gy);
            }
    }
    floor->direction = 0.3f; // no right angle: outputs untouched
    float x = 7, y = 8;
    floor->grid_to_world(0, 0, x, y);
    EXPECT_EQ(x, 7);
    // Starting at -9 tells untouched outputs from -1, which the conversion itself gives for points
    // far outside.
    int32_t gx = -9;
    int32_t gy = -9;
    floor->world_to_grid(0, 0, gx, gy);
    EXPECT_EQ(gx, -9);
}

TEST_F(FloorCoordsTest, APointFarOffEveryFloorIsOffTheGrid)
{
    set_test_floor_grid(*floor, 10, 20);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Far or non-finite coordinates give -1 on their own axis, while the other axis is still
    // converted. A point just outside keeps its true negative index: -40 / 32 is -1.25, which
    // rounds down to -2. The last row divides to 1.25e9, which would still fit an int32_t, yet -1
    // is expected there too. Converting NaN or an out-of-range float to an integer is undefined in
    // C++, so the range has to be settled before the cast.
    const struct
    {
        float x, y;
        int32_t gx, gy;
    } cases[] = {{8.0e11f, 16.0f, -1, 0}, {16.0f, -8.0e11f, 0, -1}, {nan, nan, -1, -1},
                 {inf, -inf, -1, -1},     {-40.0f, 16.0f, -2, 0},   {4.0e10f, 4.0e10f, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        int32_t gx = 99, gy = 99;
        floor->world_to_grid(c.x, c.y, gx, gy);
        EXPECT_EQ(gx, c.gx);
        EXPECT_EQ(gy, c.gy);
        // Half-cell indices differ in value from cell indices, so the comparison is just whether
        // both rasters call the same axis -1.
        floor->world_to_half_grid(c.x, c.y, gx, gy);
        EXPECT_EQ(gx == -1, c.gx == -1);
        EXPECT_EQ(gy == -1, c.gy == -1);
    }
}

TEST_F(FloorCoordsTest, AnItemCoversItsCellsAndSnapsOntoThem)
{
    // 64 x 32 units turned 90 degrees against the floor: 1 x 2 cells.
    D3DVECTOR p{5 * 32.0f, 7 * 32.0f, 0}; // on the corner of four cells
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The call also moves the position to the middle of the covered cells. Across x the item spans
    // one cell, so 160 moves to the centre of cell 4, at 144; across y it spans two, and 224
    // already lies on the line between cells 6 and 7.
    floor->item_cell_rect(p, quarter, 1.0f, 64, 32, x1, y1, x2, y2);
    EXPECT_EQ(x1, 4);
    EXPECT_EQ(x2, 4) << "a border position falls into the lower cell";
    EXPECT_EQ(y1, 6);
    EXPECT_EQ(y2, 7);
    EXPECT_FLOAT_EQ(p.x, 4.5f * 32);
    EXPECT_FLOAT_EQ(p.y, 7 * 32.0f);
    // A fresh point is needed because the previous call has moved p.
    D3DVECTOR q{5 * 32.0f, 7 * 32.0f, 0};
    floor->item_cell_rect(q, 0.0f, 1.0f, 64, 32, x1, y1, x2, y2);
    EXPECT_EQ(x1, 4);
    EXPECT_EQ(x2, 5);
    EXPECT_EQ(y1, 6);
    EXPECT_EQ(y2, 6);
    float fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0;
    // Half-cell results are in cell units with steps of 0.5, and the second pair names the start
    // of the last half cell covered. Here 48 units around x = 168 run from 144 to 192, so the half
    // cells start at 4.5, 5.0 and 5.5.
    D3DVECTOR h{5 * 32.0f + 8, 7 * 32.0f + 8, 0};
    floor->item_half_cell_rect(h, 0.0f, 1.0f, 48, 16, fx1, fy1, fx2, fy2);
    EXPECT_FLOAT_EQ(fx1, 4.5f);
    EXPECT_FLOAT_EQ(fx2, 5.5f);
    EXPECT_FLOAT_EQ(fy1, 7.0f);
    EXPECT_FLOAT_EQ(fy2, 7.0f);
}

// A lamp or a chair smaller than a cell still stands on the one cell under
// it, snapped to that cell's centre: never on a rectangle whose last cell
// lies before its first.
TEST_F(FloorCoordsTest, AnItemNarrowerThanACellCoversTheCellItStandsIn)
{
    const struct
    {
        float sx, sy;
        int32_t x1, x2, y1, y2;
        float u, v; // the snapped grid point
    } cases[] = {
        {10, 10, 3, 3, 4, 4, 3.5f, 4.5f}, {31, 20, 3, 3, 4, 4, 3.5f, 4.5f},
        {0, 0, 3, 3, 4, 4, 3.5f, 4.5f},   {10, 64, 3, 3, 4, 5, 3.5f, 5.0f},
        {32, 10, 3, 3, 4, 4, 3.5f, 4.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << " x " << c.sy);
        D3DVECTOR p{};
        // Here whole numbers are grid lines and 3.5 is the centre of cell 3, unlike grid_to_world,
        // where a whole number already means a cell's centre. The point is rebuilt for each case
        // because the call below snaps it.
        floor->grid_point_to_world(3.3f, 4.7f, p.x, p.y);
        int32_t x1 = -9, y1 = -9, x2 = -9, y2 = -9;
        floor->item_cell_rect(p, 0.0f, 1.0f, c.sx, c.sy, x1, y1, x2, y2);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(x2, c.x2);
        EXPECT_EQ(y1, c.y1);
        EXPECT_EQ(y2, c.y2);
        float wx = 0.0f, wy = 0.0f;
        floor->grid_point_to_world(c.u, c.v, wx, wy);
        EXPECT_FLOAT_EQ(p.x, wx);
        EXPECT_FLOAT_EQ(p.y, wy);
    }
    // On the half-cell raster an item under half a cell takes one half cell.
    D3DVECTOR h{};
    floor->grid_point_to_world(3.3f, 4.7f, h.x, h.y);
    float fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0;
    floor->item_half_cell_rect(h, 0.0f, 1.0f, 10, 10, fx1, fy1, fx2, fy2);
    EXPECT_FLOAT_EQ(fx1, 3.0f);
    EXPECT_FLOAT_EQ(fx2, 3.0f);
    EXPECT_FLOAT_EQ(fy1, 4.5f);
    EXPECT_FLOAT_EQ(fy2, 4.5f);
}

// The nearest free w x h placement by looking at every position.
bool brute_nearest(const Floor& f, int32_t x, int32_t y, int32_t w, int32_t h, int64_t& best)
{
    bool found = false;
    for (int32_t py = 0; py + h <= f.height; ++py)
        for (int32_t px = 0; px + w <= f.width; ++px) {
            // Placements over the start's own cells do not count.
            if (std::abs(px - x) < w && std::abs(py - y) < h)
                continue;
            bool free = true;
            for (int32_t j = 0; j < h && free; ++j)
                for (int32_t i = 0; i < w && free; ++i)
                    free = f.get_grid_cell(px + i, py + j)->is_free();
            const int64_t d = int64_t(px - x) * (px - x) + int64_t(py - y) * (py - y);
            if (free && (!found || d < best))
                best = d, found = true;
        }
    return found;
}

TEST_F(FloorCoordsTest, TheNearestFreePlacementMatchesASearchOfEveryPosition)
{
    TestRandom random(50);
    set_test_floor_grid(*floor, 40, 30);
    for (int round = 0; round < 60; ++round) {
        std::memset(floor->cells, 0, sizeof(Cell) * 40 * 30);
        // Density and width change together: sparse rounds look for one cell, middling ones for
        // two and nearly full ones for three, where a fit is rare. The height alternates every
        // three rounds.
        const int density = round % 3 == 0 ? 10 : round % 3 == 1 ? 60 : 97;
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x)
                if (random.range(0, 99) < density)
                    cell(x, y).put(Cell::item_block, 1);
        const int32_t w = 1 + round % 3;
        const int32_t h = 1 + (round / 3) % 2;
        const int32_t x = random.range(0, 39);
        const int32_t y = random.range(0, 29);
        SCOPED_TRACE(testing::Message()
                     << "round " << round << " at " << x << "," << y << " " << w << "x" << h);
        int64_t best = 0;
        const bool expected = brute_nearest(*floor, x, y, w, h, best);
        int32_t ox = -77, oy = -77;
        const bool found = floor->nearest_free_cell(x, y, w, h, ox, oy);
        ASSERT_EQ(found, expected);
        if (!found) {
            EXPECT_EQ(ox, -77) << "the outputs stay";
            continue;
        }
        EXPECT_FALSE(ox == x && oy == y) << "never the start";
        // Several placements can be equally near, so the distance is compared and not the
        // position.
        EXPECT_EQ(int64_t(ox - x) * (ox - x) + int64_t(oy - y) * (oy - y), best);
        EXPECT_TRUE(floor->rect_is_free(ox, oy, ox + w - 1, oy + h - 1));
    }
}

TEST_F(FloorCoordsTest, ALoneFreeCellOnTheRingsCornerIsFound)
{
    set_test_floor_grid(*floor, 9, 9);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 9; ++x)
            cell(x, y).put(Cell::item_block, 1);
    // The free cell is two steps away on both axes, the very corner of the second ring around (4,
    // 4), where a walk along the sides could leave it out.
    cell(6, 6).put(Cell::item_block, 0);
    int32_t ox = 0, oy = 0;
    ASSERT_TRUE(floor->nearest_free_cell(4, 4, 1, 1, ox, oy));
    EXPECT_EQ(ox, 6);
    EXPECT_EQ(oy, 6);
    cell(6, 6).put(Cell::item_block, 1);
    cell(4, 4).put(Cell::item_block, 0);
    EXPECT_FALSE(floor->nearest_free_cell(4, 4, 1, 1, ox, oy)) << "the start itself never counts";
}

TEST_F(FloorCoordsTest, SurfacesWallFacingsAndStanding)
{
    floor->position.z = 18;
    type(2, 5, 'G').flags = 0x04;
    const int32_t table = def(2);
    // Definition numbers start at 1, so the table entry is one lower. The expected surface is the
    // floor's 18 plus this 30; cells without the table, and those off the grid, give the bare
    // floor height.
    tables.defs[static_cast<size_t>(table - 1)].tall = 30;
    put(table, 4, 4, 5, 4);
    EXPECT_FLOAT_EQ(floor->surface_height_at(5, 4), 48);
    EXPECT_FLOAT_EQ(floor->surface_height_at(6, 4), 18);
    EXPECT_FLOAT_EQ(floor->surface_height_at(-1, 4), 18);

    // Three walls form a corner whose cell (10, 10) has open neighbours at (11, 10) and (10, 11).
    cell(10, 10).set_kind(Cell::kind_wall);
    cell(10, 9).set_kind(Cell::kind_wall);
    cell(9, 10).set_kind(Cell::kind_wall);
    float facing = -1;
    // Open on +y and +x: an angle of 0 prefers neither, so the last open one.
    EXPECT_TRUE(floor->wall_facing_for_angle(10, 10, 0.5f, facing));
    EXPECT_FLOAT_EQ(facing, 0.0f) << "(x + 1, y) is open and the angle is not in its range";
    EXPECT_TRUE(floor->wall_facing_for_angle(10, 10, 4.0f, facing));
    // The float comparison allows a few rounding steps, so the facing has to be the four-decimal
    // constant; a more exact half pi would fail.
    EXPECT_FLOAT_EQ(facing, 1.5708f) << "accepted at once";
    EXPECT_FALSE(floor->wall_facing_for_angle(11, 11, 0, facing)) << "not a wall";
    EXPECT_TRUE(floor->wall_facing_open_side(10, 10, facing));
    EXPECT_FLOAT_EQ(facing, 4.7124f) << "the last open side in its order";

    // This cell is no wall itself but touches the walls at (10, 10) and (10, 9); (12, 12) is two
    // cells clear of them.
    EXPECT_FALSE(floor->can_stand_at(11, 10));
    EXPECT_TRUE(floor->can_stand_at(12, 12));
    EXPECT_TRUE(floor->can_stand_at(0, 0)) << "cells off the grid pass";
}

} // namespace
