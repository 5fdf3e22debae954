// The cell blocks of rooms and the sector cells of room areas: their tables
// by the owner's size, the block's position at the room's middle, finding
// and joining a scene sector (the owner's own first), and hiding only what
// was built.
#include "RoomViewFixture.h"

#include "en3d/Actor.h"
#include "floors/FloorSector.h"

namespace {

using room_view_test::RoomViewFixture;

// Gives each test the room view world with a larger floor grid and the floor's own table of
// sectors, then offers two makers: a bare surface for any kind of block, and a room of kind guest.
class RoomSectorTest : public RoomViewFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it makes the floor that the next two lines change.
        RoomViewFixture::SetUp();
        // The grid must hold the largest room below: 33 by 65 cells from (2, 2) reach cell (34,
        // 66), well inside 96 by 96.
        set_test_floor_grid(*floor, 96, 96);
        floor->build_cell_table();
    }
    // An actor over an empty mesh in the surface's slot, as a builder leaves it.
    template <class Block> Actor& give_surface(Block& b, int n)
    {
        // The slot is overwritten without freeing what it held, so it must be empty. The test that
        // gives a surface twice releases the first one before the second round.
        Actor* a = new Actor();
        a->main_plane = new Plane(1, 0);
        a->main_plane->init(0, 0, 0, 0);
        a->owner = &b;
        b.actors[n] = a;
        return *a;
    }
    Room& walled(int32_t w, int32_t h, int32_t at_x = 2, int32_t at_y = 2)
    {
        return room(layout(guest, w, h), at_x, at_y);
    }
};

TEST_F(RoomSectorTest, ARoomHasOneBlockPer32CellsEachWay)
{
    const struct
    {
        // The count is the size divided by 32, rounded up: 40 cells give 2 blocks, 32 still give
        // 1, 33 give 2 and 65 give 3. A room of 5 cells has one block too.
        int32_t w, h, across, down;
    } cases[] = {{40, 10, 2, 1}, {32, 32, 1, 1}, {33, 65, 2, 3}, {5, 5, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Room& r = walled(c.w, c.h);
        EXPECT_EQ(r.columns, c.across);
        EXPECT_EQ(r.rows, c.down);
        for (int32_t j = 0; j < c.down; ++j)
            for (int32_t i = 0; i < c.across; ++i) {
                const RoomSector* b = r.cell_entry(i, j);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->kind, GameObject::kind_room_sector);
                EXPECT_EQ(b->room, r.number);
                EXPECT_EQ(b->built, 0);
            }
        // One past the last column, one past the last row and a negative column must all give
        // null, not a neighbour's entry.
        EXPECT_EQ(r.cell_entry(c.across, 0), nullptr);
        EXPECT_EQ(r.cell_entry(0, c.down), nullptr);
        EXPECT_EQ(r.cell_entry(-1, 0), nullptr);
        // Freeing also sets the number of rows to 0, and a lookup afterwards must still be
        // answered, with null.
        r.free_cell_table();
        EXPECT_EQ(r.cells, nullptr);
        EXPECT_EQ(r.rows, 0);
        EXPECT_EQ(r.cell_entry(0, 0), nullptr) << "no table, no block";
        // Each case stands at (2, 2), so the room has to go before the next one takes the same
        // cells. Its table is already freed here, and removal has to cope with that.
        floor->remove_room(r);
    }
}

TEST_F(RoomSectorTest, ABlockStandsAtTheRoomsMiddle)
{
    // The floor stands away from the origin, so a block left at height 0 fails the last check.
    floor->position = {100.0f, 50.0f, 320.0f};
    Room& r = walled(10, 6, 4, 8);
    float ax = 0, ay = 0, bx = 0, by = 0;
    // The middle is taken between the first and the last cell, not the cell after it: 10 by 6
    // cells from (4, 8) end at 4 + 10 - 1 = 13 and 8 + 6 - 1 = 13.
    floor->grid_point_to_world(4.0f, 8.0f, ax, ay);
    floor->grid_point_to_world(13.0f, 13.0f, bx, by);
    const RoomSector& b = *r.cell_entry(0, 0);
    EXPECT_FLOAT_EQ(b.position.x, (ax + bx) / 2.0f);
    EXPECT_FLOAT_EQ(b.position.y, (ay + by) / 2.0f);
    EXPECT_FLOAT_EQ(b.position.z, 320.0f) << "the floor's height";
}

TEST_F(RoomSectorTest, AnAreaHasOneSectorCellPer32CellsOfItsRectangle)
{
    const struct
    {
        // Both corners belong to the rectangle, so 5 .. 70 is 66 cells and needs 3 rows, 0 .. 31
        // is 32 cells and needs 1, and 0 .. 32 is 33 cells and needs 2.
        int32_t x1, y1, x2, y2, across, down;
    } cases[] = {{3, 5, 3, 70, 1, 3}, {0, 0, 31, 31, 1, 1}, {0, 0, 32, 0, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " .. " << c.x2 << "," << c.y2);
        RoomArea a;
        // The area is in no list, so its number is set by hand, before the table is built. Each
        // sector cell must carry it.
        a.number = 7;
        a.set_rect(c.x1, c.y1, c.x2, c.y2);
        a.build_cell_table();
        EXPECT_EQ(a.columns, c.across);
        EXPECT_EQ(a.rows, c.down);
        for (int32_t j = 0; j < c.down; ++j)
            for (int32_t i = 0; i < c.across; ++i) {
                const RoomAreaSector* s = a.cell_entry(i, j);
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(s->kind, GameObject::kind_area_sector);
                EXPECT_EQ(s->area, 7);
            }
        EXPECT_EQ(a.cell_entry(c.across, 0), nullptr);
        a.free_cell_table();
        EXPECT_EQ(a.cells, nullptr);
        EXPECT_EQ(a.cell_entry(0, 0), nullptr);
    }
}

TEST_F(RoomSectorTest, AnOpenRoomsBlocksJoinTheFloorsSectorAWalledRoomsItsOwn)
{
    // The open room has no sector of its own and falls back on the floor's, which must therefore
    // exist before the block is placed.
    floor->create_sector();
    ASSERT_NE(floor->sector, nullptr);
    Layout& bar_layout = layout(bar, 6, 6);
    Room& open = room(bar_layout, 2, 2);
    // The enclosure is changed after the room was made; the room must answer is_open() from its
    // layout as it is now.
    bar_layout.set_enclosure(Layout::open);
    ASSERT_TRUE(open.is_open());
    Room& closed = walled(6, 6, 20, 20);
    closed.sector = world.scene->new_sector();

    for (Room* r : {&open, &closed}) {
        SCOPED_TRACE(r == &open ? "open" : "walled");
        RoomSector& b = *r->cell_entry(0, 0);
        Actor& a = give_surface(b, RoomSector::floor_tiles);
        // Cleared first, so that the 1 found below can only come from place_in_scene().
        r->relight = 0;
        b.place_in_scene();
        SceneSector* want = r == &open ? floor->sector : closed.sector;
        EXPECT_EQ(b.scene_sector, want);
        EXPECT_EQ(a.sector, want);
        EXPECT_EQ(r->relight, 1) << "the room's lights are due again";
    }
    // The test made this sector, so it deletes it and clears the pointer, or the room would keep a
    // dangling one into the tear-down.
    world.scene->delete_sector(closed.sector);
    closed.sector = nullptr;
}

TEST_F(RoomSectorTest, WithoutItsOwnSectorABlockTakesTheWorldsAndGrowsIt)
{
    Room& r = walled(6, 6);
    RoomSector& b = *r.cell_entry(0, 0);
    // With position at zero, the middle of the grown box can only come from local_position.
    b.position = {0.0f, 0.0f, 0.0f};
    b.local_position = {100.0f, 200.0f, 0.0f};
    b.set_world_sector(ws);
    outdoor->box = {{0.0f, 0.0f, -1.0f}, {10.0f, 10.0f, 1.0f}};
    b.place_in_scene();
    EXPECT_EQ(b.scene_sector, outdoor);
    // The box has to reach at least 512 units from the block's middle at (100, 200): 100 - 512 =
    // -412 and 200 + 512 = 712.
    EXPECT_LE(outdoor->box.min.x, -412.0f);
    EXPECT_GE(outdoor->box.max.y, 712.0f);

    // A sector cell of an area without a sector does the same; with one, its own.
    RoomArea& area = *room_area_list.get(room_area_list.add(bath));
    area.set_rect(1, 1, 3, 3);
    area.build_cell_table();
    // Set after the table is built, so the area has to pass it to sector cells that already exist.
    area.set_world_sector(ws);
    RoomAreaSector& c = *area.cell_entry(0, 0);
    EXPECT_EQ(c.world_sector, ws) << "the area hands its world sector on";
    give_surface(c, RoomAreaSector::overlay);
    c.place_in_scene();
    EXPECT_EQ(c.scene_sector, outdoor);
    // The second placing moves the cell and its actor out of the world's sector into the area's
    // own, which now takes precedence.
    area.sector = world.scene->new_sector();
    area.needs_relight = 0;
    c.place_in_scene();
    EXPECT_EQ(c.scene_sector, area.sector);
    EXPECT_EQ(c.actors[RoomAreaSector::overlay]->sector, area.sector);
    EXPECT_EQ(area.needs_relight, 1);
    // The cells go before the sector that their actor stands in is deleted.
    area.free_cell_table();
    world.scene->delete_sector(area.sector);
    area.sector = nullptr;
}

TEST_F(RoomSectorTest, OnlyABuiltBlockHidesAFloorTileAlways)
{
    Room& r = walled(6, 6);
    RoomSector& b = *r.cell_entry(0, 0);
    Actor& a = give_surface(b, RoomSector::walls);
    // Joining directly puts the actor in the sector but leaves built at 0, the state in which
    // hide() must do nothing.
    b.join_scene(outdoor);
    b.hide();
    EXPECT_EQ(a.sector, outdoor) << "never built: nothing hidden";
    b.built = 1;
    b.hide();
    EXPECT_EQ(a.sector, nullptr);
    // Hiding clears the mark, so a second hide() without a new build would change nothing.
    EXPECT_EQ(b.built, 0);
    EXPECT_EQ(b.actors[RoomSector::walls], &a) << "kept for refilling";

    RoomArea area;
    area.set_rect(1, 1, 3, 3);
    area.build_cell_table();
    RoomAreaSector& c = *area.cell_entry(0, 0);
    Actor& ca = give_surface(c, RoomAreaSector::walls);
    c.join_scene(outdoor);
    c.hide();
    EXPECT_EQ(ca.sector, outdoor);
    c.built = 1;
    c.hide();
    EXPECT_EQ(ca.sector, nullptr);

    // A floor tile hides whether built or not.
    FloorSector& t = *floor->cell_entry(0, 0);
    // This actor is set up by hand and the tile is never marked as built, yet hide() takes the
    // actor out.
    Actor* ta = new Actor();
    ta->main_plane = new Plane(1, 0);
    ta->main_plane->init(0, 0, 0, 0);
    t.actors[FloorSector::floor_tiles] = ta;
    t.join_scene(outdoor);
    t.hide();
    EXPECT_EQ(ta->sector, nullptr);
}

TEST_F(RoomSectorTest, LeavingAndReleasingTakeTheFloorAndCoverPlanesOffFirst)
{
    // The reflection texture is what makes the room's floor tiles reflect, and so puts their plane
    // in the sector's list.
    floor->reflection_texture = named_texture("mirror");
    Room& r = walled(6, 6);
    RoomSector& b = *r.cell_entry(0, 0);
    // Round 0 leaves the scene and then releases the surface; round 1 releases it while it is
    // still in the sector. Both must end with no plane and no actor there.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        give_surface(b, RoomSector::floor_tiles);
        b.join_scene(outdoor);
        ASSERT_EQ(outdoor->plane_count(), 1) << "a reflecting floor's tiles join the plane list";
        if (way == 0) {
            // The argument is the sector the block goes to: its own changes nothing, null takes it
            // out of the scene.
            b.leave_scene(outdoor);
            EXPECT_EQ(outdoor->plane_count(), 1) << "leaving its own sector does nothing";
            b.leave_scene(nullptr);
            EXPECT_EQ(b.scene_sector, nullptr);
        }
        b.release_surface(RoomSector::floor_tiles);
        EXPECT_EQ(outdoor->plane_count(), 0);
        EXPECT_EQ(b.actors[RoomSector::floor_tiles], nullptr);
        EXPECT_EQ(outdoor->first(), nullptr);
    }
    floor->reflection_texture = nullptr; // the test's own
}

TEST_F(RoomSectorTest, BlocksAreSeenFromTenThousandUnits)
{
    // Neither block has a room, an area or a surface, and the first argument is null: the distance
    // is the same constant without them.
    RoomSector b;
    RoomAreaSector c;
    float d1 = 0.0f, d2 = 0.0f;
    EXPECT_EQ(b.view_distance(nullptr, d1), 1);
    EXPECT_EQ(c.view_distance(nullptr, d2), 1);
    EXPECT_EQ(d1, 10000.0f);
    EXPECT_EQ(d2, 10000.0f);
}

} // namespace
