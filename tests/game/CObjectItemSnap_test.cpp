// The item cursor's snapping on a 10 x 10 floor: back-to-wall items and
// equipment turning until they fit, doors facing the open side of their
// wall, the edge-turning type, pool pieces on the pool's tiles, paintings
// keeping their offset, and the interaction quads of carried items.
#include "BuildFixture.h"

#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "floors/FloorGridCell.h"
#include "grounds/Pool.h"
#include "ilib/Filetxt.h"
#include "items/ItemDecor.h"
#include "items/ItemGrid.h"
#include "rooms/RoomSector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using build_test::BuildFixture;
using floor_test::quarter;

constexpr float pi = 3.1415927f;

class SnapTest : public BuildFixture
{
public:
    CObjectItem c;

    void TearDown() override
    {
        c.deinit();
        BuildFixture::TearDown();
    }
    // The cursor's ghost of the definition over cell (x, y), turned by
    // quarters of a turn.
    Item& ghost_at(int32_t d, int32_t x, int32_t y, int quarters = 0)
    {
        c.set_by_code(&world, code_of(d));
        c.set_floor(floor->number);
        const float a = static_cast<float>(quarters) * quarter;
        c.set_angles(a, 0.0f, 0.0f);
        float wx = 0.0f, wy = 0.0f;
        floor->grid_point_to_world(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, wx,
                                   wy);
        c.move_to(wx, wy, floor->position.z, 0);
        return *c.ghost_item();
    }
    // The direction in quarters of a turn, -1 off a right angle.
    static int quarters_of(float a)
    {
        for (int q = 0; q < 4; ++q)
            if (std::fabs(a - static_cast<float>(q) * quarter) < 1e-3f)
                return q;
        return -1;
    }
};

TEST_F(SnapTest, BackToWallItemsTurnToAWallBehindThem)
{
    const int32_t d = standing_def(5, 32.0f, 32.0f, 0, 'S');
    for (int32_t y = 0; y < 10; ++y)
        cell(0, y).set_kind(FloorGridCell::kind_wall);
    const struct
    {
        int32_t x, y;
        int start, end;
    } cases[] = {
        {5, 5, 1, 1}, // no wall behind it whichever way it turns
        {1, 5, 2, 0}, // facing the wall: it turns its back to it
        {1, 5, 0, 0}, // already right
    };
    for (const auto& k : cases) {
        Item& g = ghost_at(d, k.x, k.y, k.start);
        c.validate();
        EXPECT_EQ(quarters_of(g.angle1), k.end) << k.x << " " << k.start;
        EXPECT_EQ(g.rect_x1, k.x);
        EXPECT_EQ(g.rect_y1, k.y);
        if (k.start != k.end)
            EXPECT_EQ(quarters_of(c.get_direction()), k.end);
    }
}

// A door over a wall faces the side of the wall that is open floor outside
// rooms; off the wall it asks the camera's side and keeps its angle here.
TEST_F(SnapTest, DoorsFaceTheOpenSideOfTheirWall)
{
    const int32_t d = standing_def(7, 32.0f, 32.0f, 0, 'D');
    for (int32_t y = 0; y < 10; ++y)
        cell(5, y).set_kind(FloorGridCell::kind_wall);
    Item& g = ghost_at(d, 5, 5, 1);
    c.validate();
    EXPECT_NEAR(g.angle1, pi, 1e-3f) << "both sides open: the last side tried";
    for (int32_t y = 0; y < 10; ++y)
        cell(6, y).put(FloorGridCell::in_room, 1);
    ghost_at(d, 5, 5, 1);
    c.validate();
    EXPECT_NEAR(c.ghost_item()->angle1, 0.0f, 1e-3f) << "a room on the far side";
    ghost_at(d, 2, 2, 1);
    c.validate();
    EXPECT_NEAR(c.ghost_item()->angle1, quarter, 1e-3f);
}

// Equipment whose interaction position is the cell in front of it (at
// direction 0 the cell to +x): the cells it needs by the position's kind,
// and the search over the four right angles.
TEST_F(SnapTest, EquipmentTurnsUntilItsPositionLiesOnAFittingCell)
{
    const int32_t d = standing_def(297);
    interactions(d, {{1, 0, 1, 0, 1}});
    ItemInteract& position = positions.back()[0];
    const struct
    {
        int32_t kind;
        int32_t x, y; // the cell set
        uint8_t pool;
        bool obstacle;
        int start, end;
    } cases[] = {
        {0, 6, 5, 0, false, 0, 0}, // plain floor in front
        {0, 6, 5, 0, true, 0, 1},  // blocked in front: the next right angle
        {0, 6, 5, 3, false, 0, 0}, // any pool state will do
        {4, 6, 5, 2, false, 0, 0}, // the pool's rim
        {4, 6, 5, 4, false, 0, 0}, // another pool part
        {4, 6, 5, 3, false, 3, 3}, // water nowhere will do: kept as it was
        {4, 6, 5, 0, false, 3, 3}, // no pool anywhere
        {5, 6, 5, 2, false, 0, 0}, // kind 5 on the rim
        {5, 5, 4, 2, false, 0, 3}, // the rim only behind it at 270 degrees
        {5, 6, 5, 3, false, 1, 1}, // kind 5 off the rim: no side fits
        {6, 6, 5, 3, false, 0, 0}, // kind 6 in the water
        {6, 6, 5, 2, false, 1, 1}, // kind 6 without water
    };
    for (const auto& k : cases) {
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x)
                cell(x, y) = FloorGridCell{};
        position.type = k.kind;
        cell(k.x, k.y).put(FloorGridCell::pool, k.pool);
        if (k.obstacle)
            cell(k.x, k.y).set_kind(FloorGridCell::kind_obstacle);
        Item& g = ghost_at(d, 5, 5, k.start);
        c.validate();
        EXPECT_EQ(quarters_of(g.angle1), k.end)
            << "kind " << k.kind << " pool " << +k.pool << " at " << k.x << "," << k.y;
        EXPECT_EQ(g.rect_x1, 5);
        EXPECT_EQ(g.rect_y1, 5);
    }
}

// Type 343 turns away from the floor's edge unless it is near a corner.
TEST_F(SnapTest, EdgeTurningTypeFacesAwayFromTheEdge)
{
    const int32_t d = standing_def(343);
    const struct
    {
        int32_t x, y;
        int start, end;
    } cases[] = {{9, 5, 1, 0}, {9, 1, 1, 1}, {5, 9, 0, 1}, {0, 5, 0, 2},
                 {5, 0, 0, 3}, {1, 9, 0, 0}, {5, 5, 1, 1}};
    for (const auto& k : cases) {
        Item& g = ghost_at(d, k.x, k.y, k.start);
        c.validate();
        EXPECT_EQ(quarters_of(g.angle1), k.end) << k.x << "," << k.y;
        if (k.start != k.end)
            EXPECT_EQ(quarters_of(c.get_direction()), k.end);
    }
}

// A pool piece starts on a tile of the floor's pool, the raster's tile
// nearest the mouse, and faces a neighbouring tile.
TEST_F(SnapTest, PoolPiecesSnapToTheTilesAndFaceTheirNeighbour)
{
    resize_floor(32, 32);
    const int32_t d = standing_def(344);
    const int32_t n = pool_sys.add_pool(floor->number, 0, 0);
    Pool& p = *pool_sys.get(n);
    // A raster of two tiles whose second tile comes and goes.
    p.origin_x = p.origin_y = 0;
    p.width = 2;
    p.height = 1;
    p.tiles.assign(2, 0);
    p.preview.assign(2, 0);
    const int32_t second = pool_tile_list.add_new(1);
    p.tiles[0] = pool_tile_list.add_new(1);
    p.tiles[1] = second;
    p.tile_count = 2;
    floor->pool = n;
    const struct
    {
        int32_t x, y;
        int start;
        bool second_tile;
        int32_t x1, y1;
        int end;
    } cases[] = {
        {12, 3, 0, true, 8, 0, 0}, // faces the first tile already
        {12, 3, 2, true, 8, 0, 0}, // faced out of the pool: turned to it
        {3, 5, 0, true, 0, 0, 2},  // the first tile faces the second
        {20, 3, 0, true, 8, 0, 0}, // beyond the raster: its last tile
        {3, 5, 1, false, 0, 0, 1}, // no neighbour: the direction stays
    };
    for (const auto& k : cases) {
        p.tiles[1] = k.second_tile ? second : 0;
        p.tile_count = k.second_tile ? 2 : 1;
        Item& g = ghost_at(d, k.x, k.y, k.start);
        c.validate();
        EXPECT_EQ(g.rect_x1, k.x1) << k.x << "," << k.y;
        EXPECT_EQ(g.rect_y1, k.y1) << k.x << "," << k.y;
        EXPECT_EQ(g.rect_x2, k.x1);
        EXPECT_EQ(quarters_of(g.angle1), k.end) << k.x << "," << k.y;
    }
    // Before the raster: its first tile.
    p.origin_x = 8;
    p.tiles[1] = second;
    p.tile_count = 2;
    Item& g = ghost_at(d, 3, 5, 0);
    c.validate();
    EXPECT_EQ(g.rect_x1, 8);
    EXPECT_EQ(g.rect_y1, 0);
    EXPECT_EQ(quarters_of(g.angle1), 2);
    // Without a pool the piece stays where the mouse is.
    floor->pool = 0;
    ghost_at(d, 12, 3, 0);
    c.validate();
    EXPECT_EQ(c.ghost_item()->rect_x1, 12);
    EXPECT_EQ(c.ghost_item()->rect_y1, 3);
    pool_sys.remove_pool(n);
}

// Out of doors a pool piece starts on a cell of multiples of 4, indoors
// where the mouse is; the floor's first pool is simple, so the piece drags
// its raster along, kept where a whole tile still fits on the floor.
TEST_F(SnapTest, PoolPiecesOutdoorsStartOnFoursAndDragASimplePool)
{
    resize_floor(20, 20);
    const int32_t d = standing_def(344);
    Floor* land = floor_list.get(add_test_floor(new FloorLand()));
    land->firm = firm->number;
    set_test_floor_grid(*land, 20, 20);
    land->build_cell_table();
    const struct
    {
        bool outdoors;
        int32_t x, y, x1, y1;
    } cases[] = {
        {true, 7, 6, 4, 4},  {true, 13, 6, 12, 4},
        {true, 3, 1, 0, 0},  {true, 18, 17, 12, 12}, // 16, 16 leaves no whole tile: held at 20 - 8
        {false, 7, 6, 7, 6}, {false, 17, 3, 12, 3},
    };
    for (const auto& k : cases) {
        Floor& on = k.outdoors ? *land : *floor;
        c.set_by_code(&world, code_of(d));
        c.set_floor(on.number);
        c.set_angles(0.0f, 0.0f, 0.0f);
        float wx = 0.0f, wy = 0.0f;
        on.grid_point_to_world(static_cast<float>(k.x) + 0.5f, static_cast<float>(k.y) + 0.5f, wx,
                               wy);
        c.move_to(wx, wy, on.position.z, 0);
        c.validate();
        const Item& g = *c.ghost_item();
        EXPECT_EQ(g.rect_x1, k.x1) << k.outdoors << " " << k.x << "," << k.y;
        EXPECT_EQ(g.rect_y1, k.y1) << k.outdoors << " " << k.x << "," << k.y;
        EXPECT_EQ(g.rect_x2, k.x1) << "the size stays";
        const Pool* p = pool_array.get_as<Pool>(on.pool);
        ASSERT_NE(p, nullptr) << "the floor got a pool";
        EXPECT_TRUE(p->is_simple());
        // The raster moved with the piece: its start is a tile's first cell.
        int32_t tx = 0, ty = 0, cx = 0, cy = 0;
        p->cell_to_tile(g.rect_x1, g.rect_y1, tx, ty);
        p->tile_to_cell(tx, ty, cx, cy);
        EXPECT_EQ(cx, g.rect_x1) << k.x;
        EXPECT_EQ(cy, g.rect_y1) << k.y;
        EXPECT_LT(tx, p->columns);
        EXPECT_LT(ty, p->rows);
    }
}

TEST_F(SnapTest, PaintingsKeepTheirOffsetWhileMoved)
{
    type(42, 13, 'W');
    const int32_t d = def(42);
    for (const int32_t x : {3, 6}) {
        Item& g = ghost_at(d, x, 4);
        auto* painting = dynamic_cast<ItemPainting*>(&g);
        ASSERT_NE(painting, nullptr);
        painting->vertical_offset = 12.0f;
        c.validate();
        EXPECT_FLOAT_EQ(g.position.z, floor->position.z + g.def()->tall + 12.0f) << x;
        EXPECT_FLOAT_EQ(painting->vertical_offset, 12.0f);
    }
}

// The interaction positions of the items carried along are drawn green
// too, but not those of links.
TEST_F(SnapTest, CarriedItemsShowTheirPositionsButLinksDoNot)
{
    const int32_t plain = standing_def(5);
    const int32_t carried = standing_def(6);
    interactions(carried, {{1, 0, 1, 0, 1}});
    type(33, CObjectItem::link_class, 'G');
    const int32_t link = def(33);
    interactions(link, {{0, 1, 0, 1, 1}});
    Item& base = templ_at(plain, 5, 5);
    ghost_at(plain, 5, 5);
    for (const int32_t other : {carried, link}) {
        Item& on = templ_at(other, 5, 5);
        c.add_relative_item(base, on);
        ASSERT_FALSE(c.group.empty());
        make_pickable(*c.group.back(), true);
    }
    c.validate();
    const Plane* fp = c.footprint_plane();
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(fp->vertex_count, 8) << "the ghost's quad and the carried item's position";
    for (auto& copy : c.group)
        unpick(*copy);
}

} // namespace

namespace {

// A wall item follows the point where the mouse meets a wall or floor
// surface only when that point is above the working height; otherwise the
// working height under the mouse.
TEST_F(SnapTest, WallItemsTakeAWallPointAboveTheWorkingHeightElseTheGround)
{
    const int32_t d = standing_def(30, 32.0f, 32.0f, 0, 'W');
    ghost_at(d, 5, 5);
    c.height = floor->position.z;
    mouse_at_cell(5, 5);
    no_click();
    ASSERT_EQ(c.follow_mouse(), 1);
    const D3DVECTOR ground = c.ghost_item()->position;
    float x = 0.0f, y = 0.0f;
    floor->grid_point_to_world(5.5f, 5.5f, x, y);
    RoomSector low, high;
    square_actor(low, x, y, floor->position.z, 40.0f);
    ASSERT_EQ(c.follow_mouse(), 1);
    EXPECT_NEAR(c.ghost_item()->position.x, ground.x, 0.01f) << "a hit at the working height";
    EXPECT_NEAR(c.ghost_item()->position.y, ground.y, 0.01f);
    square_actor(high, x, y, floor->position.z + 60.0f, 40.0f);
    ASSERT_EQ(c.follow_mouse(), 1);
    const D3DVECTOR wall = c.ghost_item()->position;
    EXPECT_GT(std::fabs(wall.x - ground.x) + std::fabs(wall.y - ground.y), 5.0f)
        << "the wall's point, not the ground's";
    EXPECT_FLOAT_EQ(wall.z, floor->position.z) << "at the working height";
    for (auto& a : actors)
        if ((a->owner == &low || a->owner == &high) && a->sector)
            a->sector->remove_actor(a.get());
}

// The items carried along are checked where they stand in the world (a
// vase whose use position lies one cell to its +x), and a link copy never
// is.
TEST_F(SnapTest, CopiesAreCheckedWhereTheyStandAndLinksNever)
{
    const int32_t table = standing_def(5);
    const int32_t vase = standing_def(11, 16.0f, 16.0f, 0, 'O');
    interactions(vase, {{1, 0, 1, 0, 1}});
    type(33, CObjectItem::link_class, 'O');
    const int32_t link = def(33);
    interactions(link, {{1, 0, 1, 0, 1}});
    const int32_t blocker = standing_def(7);
    put(blocker, 7, 5, 7, 5);
    Item& base = templ_at(table, 5, 5);
    ghost_at(table, 5, 5);
    c.height = floor->position.z;
    // Standing one cell to the table's +x.
    const struct
    {
        int32_t def;
        int32_t ghost_x;
        bool allowed;
    } cases[] = {{vase, 5, false}, {vase, 3, true}, {link, 5, true}};
    for (const auto& k : cases) {
        c.drop_copies();
        Item& on = templ_at(k.def, 6, 5);
        c.add_relative_item(base, on);
        ASSERT_EQ(c.group_count(), 1);
        make_pickable(*c.group.back(), true);
        float x = 0.0f, y = 0.0f;
        floor->grid_point_to_world(k.ghost_x + 0.5f, 5.5f, x, y);
        c.move_to(x, y, floor->position.z, 0);
        c.validate();
        EXPECT_EQ(c.can_place() != 0, k.allowed) << k.def << " at " << k.ghost_x;
        unpick(*c.group.back());
    }
}

// With a use grid the footprint is a quad for each cell the item both
// covers and blocks; a grid without such cells draws the one quad over the
// whole rectangle.
TEST_F(SnapTest, UseGridCellsGetAQuadEachElseTheRectangleOne)
{
    const struct
    {
        const char* cells;
        int quads;
        float width; // of the quads together
    } cases[] = {{"3 3 3", 3, 96.0f}, {"3 1 2", 1, 32.0f}, {"0 1 2", 1, 96.0f}};
    for (const auto& k : cases) {
        const std::string text = "Code G" + std::to_string(item_grid_res.count + 1) +
                                 " GridWidth 3 GridHeight 1\r\n" + k.cells + "\r\n";
        Filetxt f;
        f.open_memory(text.data(), static_cast<int32_t>(text.size()));
        item_grid_res.append_parsed(f, 1, 0);
        item_grid_res.loaded = 1;
        const int32_t d = standing_def(5, 96.0f, 32.0f);
        tables.defs[static_cast<size_t>(d - 1)].grid_row = item_grid_res.count;
        ghost_at(d, 4, 4);
        c.validate();
        const Plane* fp = c.footprint_plane();
        ASSERT_NE(fp, nullptr);
        EXPECT_EQ(fp->vertex_count, 4 * k.quads) << k.cells;
        const auto* v = static_cast<const PlaneVertex4*>(fp->vertex_array(4));
        float lo = v[0].pos.x, hi = v[0].pos.x;
        for (int32_t i = 1; i < fp->vertex_count; ++i)
            lo = std::min(lo, v[i].pos.x), hi = std::max(hi, v[i].pos.x);
        EXPECT_FLOAT_EQ(hi - lo, k.width) << k.cells;
    }
    item_grid_res.unload();
}

} // namespace
