// Pool tiles of a layout and its rooms: one laying reaches the layout's
// pool, every room's pool and the floor cells under them; the areas and the
// people that refuse it; a room made later copies the layout's tiles turned
// with it; lifting, putting down and removing a room keep its cells in step.
#include "RoomFixture.h"

#include "support/TestRoom.h"
#include "support/TestUnits.h"

#include "grounds/Pool.h"
#include "rooms/LayoutArea.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using room_test::RoomFixture;
using Cell = FloorGridCell;

struct Rect
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Rect&) const = default;
};

class LayoutPoolsTest : public RoomFixture
{
public:
    Layout* l = nullptr;
    Room* a = nullptr;
    // The tile in layout cells: inside the room's walls.
    const Rect tile{4, 1, 11, 8};

    void SetUp() override
    {
        RoomFixture::SetUp();
        l = &layout(guest, 20, 10);
        a = &room(*l, 1, 1);
    }
    static Pool* pool_of(int32_t n) { return n ? pool_sys.get(n) : nullptr; }
    static Rect bounds(const Pool* p)
    {
        Rect r;
        return p && p->cell_bounds(r.x1, r.y1, r.x2, r.y2) ? r : Rect{-1, -1, -1, -1};
    }
    // The layout rectangle at the room's placement.
    static Rect on_floor(const Room& r, const Rect& in)
    {
        Rect out;
        float unused = 0.0f;
        r.layout_to_floor(in.x1, in.y1, in.x2, in.y2, 0.0f, out.x1, out.y1, out.x2, out.y2, unused);
        return {std::min(out.x1, out.x2), std::min(out.y1, out.y2), std::max(out.x1, out.x2),
                std::max(out.y1, out.y2)};
    }
    uint32_t pool_state(int32_t x, int32_t y) { return cell(x, y).get(Cell::pool); }
    void lay() { l->add_pool_tiles(0, 2, 1, tile.x1, tile.y1, tile.x2, tile.y2); }
};

TEST_F(LayoutPoolsTest, OneLayingReachesTheLayoutEveryRoomAndTheirCells)
{
    Room& b = room(*l, 22, 1, 1);
    ASSERT_TRUE(l->can_add_pool_tiles(tile.x1, tile.y1, tile.x2, tile.y2, 0));
    lay();

    const Pool* own = pool_of(l->pool);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->layout, l->number);
    EXPECT_EQ(bounds(own), tile);
    ASSERT_NE(own->object_at(0), nullptr);
    EXPECT_EQ(+own->object_at(0)->kind, 2);
    EXPECT_EQ(+own->object_at(0)->option, 1);

    for (Room* r : {a, &b}) {
        SCOPED_TRACE(r == a ? "the room as laid out" : "the turned room");
        const Pool* p = pool_of(r->pool);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->room, r->number);
        EXPECT_EQ(p->floor, floor->number);
        const Rect at = on_floor(*r, tile);
        EXPECT_EQ(bounds(p), at);
        EXPECT_GE(pool_state(at.x1, at.y1), 2u);
        EXPECT_GE(pool_state(at.x2, at.y2), 2u);
    }
    EXPECT_EQ(pool_state(13, 2), 0u) << "beside the tile";

    // Laying the same tile again is fine; a cell of the other room's wall
    // is not.
    EXPECT_TRUE(l->can_add_pool_tiles(tile.x1, tile.y1, tile.x2, tile.y2, 0));
    EXPECT_FALSE(l->can_add_pool_tiles(12, 0, 19, 7, 0)) << "the walls";

    // Taken away, it leaves no tile and no pool cell anywhere. A pool
    // refuses a rectangle that reaches past its raster, so the cursor's
    // rectangle is the tile's.
    ASSERT_TRUE(l->can_delete_pool_tiles(0, 0, 19, 9));
    l->delete_pool_tiles(tile.x1, tile.y1, tile.x2, tile.y2);
    EXPECT_TRUE(own->is_simple());
    for (Room* r : {a, &b}) {
        const Rect at = on_floor(*r, tile);
        EXPECT_TRUE(pool_of(r->pool)->is_simple());
        EXPECT_EQ(pool_state(at.x1, at.y1), 0u);
        EXPECT_EQ(pool_state(at.x2, at.y2), 0u);
    }
}

TEST_F(LayoutPoolsTest, AreasRefuseTheirInsideOnly)
{
    // A layout without rooms: only its areas decide.
    Layout& plain = layout(guest, 32, 10);
    LayoutArea& wide = area_in(plain, 15, 7, 0, 15, 9);
    area_in(plain, 26, 20, 0, 21, 9);
    const struct
    {
        const char* what;
        Rect r;
        int32_t area;
        bool takes;
    } cases[] = {
        {"on an area's border only", {0, 0, 7, 7}, 0, true},
        {"an area's inside", {8, 0, 15, 7}, 0, false},
        {"an area too narrow to have an inside", {16, 0, 23, 7}, 0, true},
        {"within the area named", {8, 1, 15, 8}, wide.number, true},
        {"reaching out of the area named", {9, 1, 16, 8}, wide.number, false},
        {"an area that is gone", {8, 1, 15, 8}, 999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plain.can_add_pool_tiles(c.r.x1, c.r.y1, c.r.x2, c.r.y2, c.area), c.takes);
    }
}

TEST_F(LayoutPoolsTest, PeopleInTheRoomsKeepTheTiles)
{
    lay();
    const Rect at = on_floor(*a, tile);
    EXPECT_FALSE(l->can_delete_pool_tiles(0, 0, 3, 9)) << "no pool cell there";
    EXPECT_FALSE(l->can_delete_pool_tiles(20, 10, 30, 20)) << "outside the layout";

    Unit& guest_unit = unit_at(at.x2, at.y2, 7);
    EXPECT_FALSE(l->can_delete_pool_tiles(0, 0, 19, 9)) << "a guest in the room";
    EXPECT_FALSE(l->can_add_pool_tiles(tile.x1, tile.y1, tile.x2, tile.y2, 0));
    guest_unit.customer = 0;
    EXPECT_TRUE(l->can_delete_pool_tiles(0, 0, 19, 9)) << "staff do not count";

    // Someone standing on a cell before the first pool cell refuses it.
    cell(at.x1, at.y1).raise(Cell::units);
    EXPECT_FALSE(l->can_delete_pool_tiles(0, 0, 19, 9));
    cell(at.x1, at.y1).lower(Cell::units);
    cell(at.x1 + 1, at.y1).raise(Cell::reserved);
    EXPECT_TRUE(l->can_delete_pool_tiles(0, 0, 19, 9)) << "after it, not";
}

TEST_F(LayoutPoolsTest, TheFloorLaysAndTakesTilesInARoomThroughItsLayout)
{
    const Rect at = on_floor(*a, tile);
    EXPECT_EQ(floor->can_add_pool_tiles_in_room(at.x1, at.y1, at.x2, at.y2, l->number, 0), 0)
        << "the room has no pool yet";
    // The cursor makes the pools first.
    ASSERT_NE(a->get_or_create_pool(), 0);
    EXPECT_EQ(floor->can_add_pool_tiles_in_room(at.x1, at.y1, at.x2, at.y2, l->number, 0),
              a->number);
    EXPECT_EQ(floor->can_add_pool_tiles_in_room(at.x1, at.y1, at.x2, at.y2, 0, 0), 0)
        << "no layout";
    EXPECT_EQ(floor->can_add_pool_tiles_in_room(25, 12, 32, 19, l->number, 0), 0)
        << "in no room of the layout";
    ASSERT_TRUE(floor->add_pool_tiles_in_room(3, 0, at.x1, at.y1, at.x2, at.y2, a->number));
    EXPECT_EQ(bounds(pool_of(l->pool)), tile) << "the layout's pool has it";
    EXPECT_EQ(pool_state(at.x1, at.y1) >= 2, true);

    // With tiles the raster is fixed: a rectangle off it is refused.
    EXPECT_EQ(floor->can_add_pool_tiles_in_room(at.x1 + 1, at.y1, at.x2 + 1, at.y2, l->number, 0),
              0);
    EXPECT_EQ(floor->can_delete_pool_tiles(at.x1 + 1, at.y1, at.x2, at.y2, a->number), 0);

    EXPECT_EQ(floor->can_delete_pool_tiles(at.x1, at.y1, at.x2, at.y2, a->number), a->number);
    ASSERT_TRUE(floor->delete_pool_tiles(at.x1, at.y1, at.x2, at.y2, a->number));
    EXPECT_TRUE(pool_of(l->pool)->is_simple());
    EXPECT_TRUE(pool_of(a->pool)->is_simple());
    EXPECT_EQ(pool_state(at.x1, at.y1), 0u);

    // Pathways never go into rooms.
    EXPECT_FALSE(floor->can_add_path_tiles_in_room(at.x1, at.y1, at.x1 + 3, at.y1 + 3, l->number));
}

TEST_F(LayoutPoolsTest, ARoomMadeLaterCopiesTheTilesTurnedWithIt)
{
    lay();
    Pool& own = *pool_of(l->pool);
    ASSERT_NE(own.object_at(0), nullptr);
    own.object_at(0)->direction = 90;
    own.object_at(0)->corner_codes[0] = 5;

    Room& later = room(*l, 22, 1, 1);
    const Pool* p = pool_of(later.pool);
    ASSERT_NE(p, nullptr);
    const Rect at = on_floor(later, tile);
    EXPECT_EQ(bounds(p), at);
    int32_t tx = 0, ty = 0;
    p->cell_to_tile(at.x1, at.y1, tx, ty);
    const PoolTileModel* t = p->in_raster(tx, ty) ? p->object_at(tx + ty * p->width) : nullptr;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(+t->kind, 2);
    // The record is packed: its fields are compared by value.
    EXPECT_EQ(int32_t{t->direction}, 180) << "a quarter more";
    EXPECT_EQ(int32_t{t->corner_codes[2]}, 5) << "the corner turned with it";
    EXPECT_GE(pool_state(at.x1, at.y1), 2u);

    // Lifted, its cells are only reserved; put down, marked again.
    ASSERT_NE(later.lift(), 0);
    EXPECT_EQ(pool_state(at.x1, at.y1), 1u);
    ASSERT_NE(later.put_down(), 0);
    EXPECT_GE(pool_state(at.x1, at.y1), 2u);

    // Removed, the room's pool is gone and its cells are plain again.
    const int32_t number = later.pool;
    floor->remove_room(later);
    EXPECT_EQ(pool_sys.get(number), nullptr);
    EXPECT_EQ(pool_state(at.x1, at.y1), 0u);
    EXPECT_EQ(pool_state(at.x2, at.y2), 0u);
}

TEST_F(LayoutPoolsTest, ShiftingTheLayoutMovesItsRasterBack)
{
    lay();
    l->shift_contents(2, 1);
    EXPECT_EQ(bounds(pool_of(l->pool)), (Rect{2, 0, 9, 7}));
    // Cleared, the layout's pool goes; the number stays, naming none.
    const int32_t number = l->pool;
    l->release_pool();
    EXPECT_EQ(pool_sys.get(number), nullptr);
    EXPECT_EQ(l->get_or_create_pool() != 0, true) << "made afresh";
}

} // namespace
