// The sector tiles of a floor: the tile table by the floor's size, a tile
// finding and joining its scene sector (the floor's own first) and growing
// its box, leaving and hiding, the display modes, and moving with the floor.
#include "FloorViewFixture.h"

#include "en3d/Actor.h"

namespace {

using namespace floor_view_test;

// The tests run real tiles of the fixture's floor: build() gives a tile its first cell and has the
// floor make its surfaces, and the tile then joins, leaves or moves between scene sectors. What
// happened is read from three places: the tile's own scene_sector, the sector of its actors, and
// the sector's lists of actors and planes. The world's one sector, outdoor, is shared by the tile
// and the checks. A surface has no actor or mesh before its tile is built, so tests that look at
// these call build() first.
class FloorSectorTest : public FloorViewFixture
{};

// Sizes round up to whole blocks: 33 cells need 2 tiles, 70 need 3 and 40 need 2. A zero on either
// side empties both counts, so 10 x 0 gives 0 across and not 1.
TEST_F(FloorSectorTest, TheTableHasOneTilePerBlockOf32Cells)
{
    const struct
    {
        int32_t w, h, across, down;
    } cases[] = {{33, 32, 2, 1}, {0, 10, 0, 0}, {10, 0, 0, 0}, {70, 40, 3, 2}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // The grid goes first, so that no cells made for the last case stay behind under the new
        // size.
        floor->free_grid();
        floor->set_size(c.w, c.h);
        // Set before the table is built, because the tiles take the floor's position at that
        // moment; z = 3 is looked for below.
        floor->position = {1.0f, 2.0f, 3.0f};
        floor->build_cell_table();
        EXPECT_EQ(floor->tiles_across, c.across);
        EXPECT_EQ(floor->tiles_down, c.down);
        EXPECT_EQ(floor->tiles == nullptr, c.across == 0);
        for (int32_t j = 0; j < c.down; ++j)
            for (int32_t i = 0; i < c.across; ++i) {
                const FloorSector* t = floor->cell_entry(i, j);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->kind, GameObject::kind_floor_sector);
                EXPECT_EQ(t->floor, floor->number);
                EXPECT_EQ(t->position.z, 3.0f) << "the floor's position";
                EXPECT_EQ(t->built, 0);
            }
        // One past the end must give null: in a 3 by 2 table kept row by row, a bare index for (3,
        // 0) would land on tile (0, 1).
        EXPECT_EQ(floor->cell_entry(c.across, 0), nullptr);
        EXPECT_EQ(floor->cell_entry(-1, 0), nullptr);
    }
    floor->free_cell_table();
    EXPECT_EQ(floor->tiles, nullptr);
    EXPECT_EQ(floor->tiles_across, 0);
    EXPECT_EQ(floor->cell_entry(0, 0), nullptr) << "no table, no tile";
}

TEST_F(FloorSectorTest, ATileGrowsItsSectorToHoldItsSquare)
{
    FloorSector& t = tile();
    t.position = {0.0f, 0.0f, 0.0f};
    // The tile's square reaches 512 to each side of this point, half of 32 cells of 32 units: x
    // from 100 - 512 = -412 to 612, y from 200 - 512 = -312 to 712.
    t.local_position = {100.0f, 200.0f, 0.0f};
    t.set_world_sector(ws);
    // The fixture's box covers everything, so it is made small here; otherwise there would be
    // nothing to grow.
    outdoor->box = {{0.0f, 0.0f, -1.0f}, {10.0f, 10.0f, 1.0f}};
    world.scene->build_sector_tree();
    // Without a node now, the null check at the end would prove nothing.
    ASSERT_NE(outdoor->tree_node, nullptr);
    t.place_in_scene();
    EXPECT_EQ(t.scene_sector, outdoor);
    EXPECT_LE(outdoor->box.min.x, -412.0f);
    EXPECT_LE(outdoor->box.min.y, -312.0f);
    EXPECT_GE(outdoor->box.max.x, 612.0f);
    EXPECT_GE(outdoor->box.max.y, 712.0f);
    EXPECT_EQ(outdoor->box.min.z, -1.0f) << "heights untouched";
    EXPECT_EQ(outdoor->pick_box.min.x, -100000.0f) << "the world's own box for look-ups";
    EXPECT_EQ(outdoor->tree_node, nullptr) << "the scene builds its index again";
}

TEST_F(FloorSectorTest, TheFloorsOwnSectorWinsOverTheWorlds)
{
    // With this the floor has both candidates, the world's sector and its own, so the choice below
    // is a real one.
    floor->set_world_sector(ws);
    floor->create_sector();
    ASSERT_NE(floor->sector, nullptr);
    FloorSector& t = build();
    t.place_in_scene();
    EXPECT_EQ(t.scene_sector, floor->sector);
    EXPECT_EQ(t.actors[FloorSector::floor_tiles]->sector, floor->sector);

    // Without its own sector the floor's tiles join the world's.
    FloorSector alone;
    alone.set_world_sector(ws);
    alone.place_in_scene();
    EXPECT_EQ(alone.scene_sector, outdoor);
}

TEST_F(FloorSectorTest, JoiningLeavingAndHiding)
{
    FloorSector& t = build();
    Actor* floor_actor = t.actors[FloorSector::floor_tiles];
    ASSERT_NE(floor_actor, nullptr);

    t.join_scene(nullptr);
    EXPECT_EQ(t.scene_sector, nullptr) << "none joins nothing";
    // Cleared so that the 1 found after joining can only come from join_scene.
    floor->sector_lights_dirty = 0;
    t.join_scene(outdoor);
    EXPECT_EQ(t.scene_sector, outdoor);
    EXPECT_EQ(floor_actor->sector, outdoor);
    EXPECT_EQ(floor->sector_lights_dirty, 1) << "the lights are due again";

    // The argument acts as the sector the tile may stay in: its own changes nothing, null takes
    // the tile and its actors out.
    t.leave_scene(outdoor);
    EXPECT_EQ(t.scene_sector, outdoor) << "leaving its own sector does nothing";
    EXPECT_EQ(floor_actor->sector, outdoor);

    t.leave_scene(nullptr);
    EXPECT_EQ(t.scene_sector, nullptr);
    EXPECT_EQ(floor_actor->sector, nullptr);
    EXPECT_EQ(outdoor->first(), nullptr);
    t.leave_scene(nullptr); // in none: nothing

    t.join_scene(outdoor);
    t.hide();
    EXPECT_EQ(t.built, 0);
    EXPECT_EQ(outdoor->first(), nullptr) << "every actor out of the sector";
    EXPECT_EQ(t.actors[FloorSector::floor_tiles], floor_actor) << "kept for refilling";
}

TEST_F(FloorSectorTest, TheFloorPlaneLeavesTheSectorsPlaneListFirst)
{
    // A reflecting floor registers its floor-tile plane with the sector;
    // leaving, hiding and releasing take it off before the actor goes.
    floor->reflection_texture = named_texture("mirror");
    // The texture is set before the tile is built, since building is what makes the plane that
    // gets registered.
    size(32, 32);
    FloorSector& t = build();
    Plane* p = t.mesh(FloorSector::floor_tiles);
    ASSERT_NE(p, nullptr);
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        if (!t.mesh(FloorSector::floor_tiles))
            build();
        // Read anew each round, because a rebuilt surface may have another plane.
        p = t.mesh(FloorSector::floor_tiles);
        t.join_scene(outdoor);
        // Exactly one also shows that the round before left no plane behind.
        ASSERT_EQ(outdoor->plane_count(), 1);
        EXPECT_EQ(outdoor->get_plane(0), p);
        if (way == 0)
            t.leave_scene(nullptr);
        else if (way == 1)
            t.hide();
        else
            t.release_surface(FloorSector::floor_tiles);
        EXPECT_EQ(outdoor->plane_count(), 0);
        // Hiding empties the sector, but the tile has to leave as well so that the next join
        // starts from no sector.
        if (way == 1)
            t.leave_scene(nullptr);
    }
    // The kit's named list releases this texture in tear_down_view, after the floors are cleared,
    // so the floor lets go of it first.
    floor->reflection_texture = nullptr; // the test's own
}

TEST_F(FloorSectorTest, DisplayModesShowAndHideSurfaces)
{
    // These walls give every surface something to draw; the loop below stops the test if one has
    // no actor.
    walls_at({{5, 5}, {6, 5}});
    cell(0, 0).set_kind(FloorGridCell::kind_wall);
    FloorSector& t = build();
    for (int n = 0; n < FloorSector::surface_count; ++n)
        ASSERT_NE(t.actors[n], nullptr) << n;
    // Hidden by hand, so that mode 0, which shows the other surfaces, would give itself away by
    // touching it.
    t.actors[FloorSector::highlight_overlay]->shown = 0;
    // The order of the rows matters: modes 3 and -1 change nothing and are expected to find what
    // mode 2 left.
    const struct
    {
        int32_t mode;
        uint8_t shown[6]; // surfaces 0 to 5; the overlay as it was
    } cases[] = {{0, {1, 1, 0, 1, 1, 1}},
                 {1, {1, 1, 0, 0, 0, 0}},
                 {2, {1, 0, 0, 0, 0, 0}},
                 {3, {1, 0, 0, 0, 0, 0}}, // unknown: as mode 2 left it
                 {-1, {1, 0, 0, 0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        t.set_display_mode(c.mode);
        for (int n = 0; n < FloorSector::surface_count; ++n)
            EXPECT_EQ(t.actors[n]->shown, c.shown[n]) << "surface " << n;
    }
    t.actors[FloorSector::highlight_overlay]->shown = 1;
    t.set_display_mode(0);
    EXPECT_EQ(t.actors[FloorSector::highlight_overlay]->shown, 1) << "never touched";
    t.release_surface(FloorSector::ceiling_tiles);
    t.set_display_mode(1); // a missing surface is skipped
    EXPECT_EQ(t.actors[FloorSector::ceiling_tiles], nullptr);
}

TEST_F(FloorSectorTest, TilesAndTheirActorsMoveWithTheFloor)
{
    floor->set_world_sector(ws);
    FloorSector& t = build();
    EXPECT_EQ(t.world_sector, ws) << "the floor passes its world sector on";
    // Only the floor is moved: the tile, its actors and its place in the scene must follow without
    // place_in_scene being called here.
    floor->set_position(10.0f, 20.0f, 30.0f);
    EXPECT_EQ(t.position.x, 10.0f);
    EXPECT_EQ(t.position.z, 30.0f);
    D3DVECTOR p;
    t.actors[FloorSector::floor_tiles]->get_position(p);
    EXPECT_EQ(p.x, 10.0f);
    EXPECT_EQ(p.y, 20.0f);
    EXPECT_EQ(p.z, 30.0f);
    EXPECT_EQ(t.scene_sector, outdoor) << "moving puts it into its sector";
    // Starts at 0, so the 10000 must have been written by the call, which also returns 1 for a
    // null argument.
    float d = 0.0f;
    EXPECT_EQ(t.view_distance(nullptr, d), 1);
    EXPECT_EQ(d, 10000.0f);
    floor->set_world_sector(nullptr);
    EXPECT_EQ(t.world_sector, nullptr);
}

} // namespace
