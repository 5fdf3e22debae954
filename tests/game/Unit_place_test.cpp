// Where a unit stands: the sector list it heads after a move and the path
// it asks for again there, the scene it is drawn in (its room area's, room's,
// floor's, firm's, in that order), stepping aside to a free neighbour, its
// height and animation mode by movement mode, and the unit detail test.
#include "UnitFixture.h"

#include "en/GameSettings.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "en3d/TextureMgr.h"
#include "enpath/PathPointList.h"
#include "firms/Firm.h"
#include "world/CamMan.h"
#include "world/WorldSector.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using unit_test::UnitTest;

// Adds two world sectors to the unit fixture as members, so they outlive the test body and the
// base tear-down. Units are linked into a sector's own list rather than copied there, which is why
// tear-down has to undo those links.
class UnitPlaceTest : public UnitTest
{
public:
    WorldSector first;
    WorldSector second;

    void TearDown() override
    {
        // Both lists let go of their units before the base class tears down its state, so no
        // sector keeps a link into it.
        first.remove_all_units();
        second.remove_all_units();
        UnitTest::TearDown();
    }
};

TEST_F(UnitPlaceTest, AMoveHeadsTheNewSectorsListAndAsksForItsPathAgain)
{
    Unit& other = unit_on_cell(9, 9);
    // A unit already waiting in the second sector lets the test tell insertion at the head from
    // insertion at the tail.
    second.add_unit(&other);
    Unit& u = unit_on_cell(2, 2);

    // A first sector: nothing to ask again.
    ASSERT_EQ(u.path_request(at(10), at(2), floor->position.z, 1), 1);
    // The value -7 is a marker. A fresh request would write the real goal, 10, back over it, so
    // finding -7 afterwards proves that no request ran.
    u.path.goal_x = -7;
    u.set_world_sector(&first);
    EXPECT_EQ(first.units.head, &u);
    EXPECT_EQ(u.path.goal_x, -7) << "no sector before: no second request";

    // Into another sector with a path: the request runs again from here.
    u.set_world_sector(&second);
    EXPECT_EQ(first.units.head, nullptr);
    EXPECT_EQ(second.units.head, &u) << "at the head of the list";
    EXPECT_EQ(u.sector_link.next, &other);
    EXPECT_EQ(u.sector_link.sector, &second);
    EXPECT_EQ(u.path.goal_x, 10) << "the path asked for again";
    EXPECT_TRUE(u.has_path());
    EXPECT_FLOAT_EQ(u.path.target[0], at(10));

    // Without a path a move asks for nothing; the same sector is no move.
    u.route.reset();
    // With the route emptied the same marker must survive a real change of sector, so it is the
    // path, not the move alone, that triggers the request.
    u.path.goal_x = -7;
    u.set_world_sector(&first);
    EXPECT_EQ(u.path.goal_x, -7);
    EXPECT_EQ(first.units.head, &u);
    u.set_world_sector(&first);
    u.set_world_sector(nullptr);
    EXPECT_EQ(u.sector_link.sector, &first) << "none is no move";
}

// The first unit's cell lies in the area, the room and the floor at once, and each has a different
// scene. Taking scenes away, or standing further out, shows which one is next in line.
TEST_F(UnitPlaceTest, TheSceneIsTheAreasThenTheRoomsFloorsAndFirms)
{
    SceneSector area_scene, room_scene, floor_scene, firm_scene;
    Room& room = add_room(2, 2, 8, 8);
    room.sector = &room_scene;
    RoomArea& area = add_area(room, 1, 3, 3, 4, 4);
    area.sector = &area_scene;
    floor->sector = &floor_scene;
    firm->exterior_sector = &firm_scene;

    Unit& u = unit_on_cell(3, 3);
    u.firm = firm->number;
    EXPECT_EQ(u.scene_at_position(), &area_scene);
    area.sector = nullptr;
    EXPECT_EQ(u.scene_at_position(), &room_scene) << "an area without its own scene";
    area.sector = &area_scene;

    Unit& in_room = unit_on_cell(6, 6);
    in_room.firm = firm->number;
    EXPECT_EQ(in_room.scene_at_position(), &room_scene) << "outside the area";

    Unit& outside = unit_on_cell(12, 12);
    outside.firm = firm->number;
    EXPECT_EQ(outside.scene_at_position(), &floor_scene);
    floor->sector = nullptr;
    EXPECT_EQ(outside.scene_at_position(), &firm_scene);
    firm->exterior_sector = nullptr;
    EXPECT_EQ(outside.scene_at_position(), nullptr) << "no world: its own scene, none yet";

    // A room's cell without the counter bit is no room.
    floor->sector = &floor_scene;
    // The room and its scene are left as they were, so the fall to the floor's scene shows that
    // the grid cell decides whether the unit is in a room.
    floor->get_grid_cell(6, 6)->put(FloorGridCell::in_room, 0);
    EXPECT_EQ(in_room.scene_at_position(), &floor_scene);
    // The scene is a local of this test, so the floor must not keep pointing at it.
    floor->sector = nullptr;
}

TEST_F(UnitPlaceTest, SteppingAsideEastTriesOnlyTheFourCellsBesideAndBehind)
{
    Unit& u = unit_on_cell(5, 5);
    // From (5, 5) towards (6, 5) the direction is (1, 0). The cells beside are (5, 4) and (5, 6),
    // the diagonals behind are (4, 4) and (4, 6); the cell straight behind, (4, 5), is not among
    // them.
    const std::set<std::pair<int32_t, int32_t>> allowed = {{4, 6}, {5, 6}, {4, 4}, {5, 4}};
    // Reads the cell of the route's last point; the index equals the count because points are
    // numbered from 1. Without a route it gives (-1, -1), which is in no expected set.
    auto chosen = [&] {
        const PathPoint* p =
            u.route.points ? u.route.points->get(u.route.points->count()) : nullptr;
        int32_t x = -1, y = -1;
        if (p)
            floor->world_to_grid(p->target[0], p->target[1], x, y);
        return std::make_pair(x, y);
    };
    std::set<std::pair<int32_t, int32_t>> seen;
    // A fixed seed makes the run repeatable, and 100 rounds leave room for each of the four cells
    // to turn up.
    misc.set_seed(11);
    for (int i = 0; i < 100; ++i) {
        u.route.reset();
        ASSERT_TRUE(u.step_aside(6, 5));
        seen.insert(chosen());
    }
    EXPECT_EQ(seen, allowed) << "each of the four, nothing else";
    // A far target is halved down to a direction first.
    misc.set_seed(3);
    u.route.reset();
    // The difference of 20 cells in x halves through 10, 5 and 2 to 1 while y stays 0, so the same
    // four cells are allowed as for (6, 5).
    ASSERT_TRUE(u.step_aside(25, 5));
    EXPECT_TRUE(allowed.count(chosen()));

    // All four blocked: any neighbour, untested.
    for (const auto& c : allowed)
        block(c.first, c.second);
    seen.clear();
    for (int i = 0; i < 300; ++i) {
        u.route.reset();
        ASSERT_TRUE(u.step_aside(6, 5));
        seen.insert(chosen());
    }
    // Eight is the full ring around (5, 5), so even the blocked cells are chosen once the fallback
    // is reached.
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(UnitPlaceTest, SteppingAsideStaysOnTheGrid)
{
    // In the corner with every neighbour blocked: only the three on the grid.
    Unit& u = unit_on_cell(0, 0);
    for (auto [x, y] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
        block(x, y);
    std::set<std::pair<int32_t, int32_t>> seen;
    misc.set_seed(11);
    for (int i = 0; i < 100; ++i) {
        u.route.reset();
        // The direction (1, 0) leaves (0, 1) as the only preferred cell on the grid. It is
        // blocked, so the fallback runs here, and it must drop the five neighbours with a
        // coordinate of -1.
        ASSERT_TRUE(u.step_aside(1, 0));
        const PathPoint* p = u.route.points->get(u.route.points->count());
        int32_t x = -1, y = -1;
        floor->world_to_grid(p->target[0], p->target[1], x, y);
        seen.insert({x, y});
    }
    EXPECT_EQ(seen, (std::set<std::pair<int32_t, int32_t>>{{1, 0}, {0, 1}, {1, 1}}));

    // A one-cell floor has no neighbour: no point.
    Floor* small = new Floor();
    const int32_t n = add_test_floor(small);
    set_test_floor_grid(*small, 1, 1);
    Unit& alone = add_test_unit_of_class();
    alone.set_position(16.0f, 16.0f, 0.0f);
    alone.set_floor_index(n);
    alone.route.reset();
    EXPECT_FALSE(alone.step_aside(1, 0));
    EXPECT_FALSE(alone.has_path());
    alone.set_floor_index(0);
}

TEST_F(UnitPlaceTest, AFloorWithItsTextureSurfaceDrawsTheUnitAndWhatItCarriesIntoIt)
{
    // The fixture's floor reflects; two more do not.
    TextureBasic* mirror = texture_mgr.create_basic();
    floor->reflection_texture = mirror;
    Floor* plain = new Floor();
    const int32_t p = add_test_floor(plain);
    set_test_floor_grid(*plain, 4, 4);
    Floor* other = new Floor();
    const int32_t o = add_test_floor(other);
    set_test_floor_grid(*other, 4, 4);
    Unit& u = add_test_unit_of_class();
    u.set_position(16.0f, 16.0f, 0.0f);
    u.set_floor_index(p);
    Item* bag = make<Item>(add_def(0, 0, {}));
    Actor unit_actor, bag_actor;
    Plane unit_plane, bag_plane;
    unit_actor.main_plane = &unit_plane;
    bag_actor.main_plane = &bag_plane;
    u.actor = &unit_actor;
    bag->actor = &bag_actor;
    u.attachments[1].item = bag->number;
    // The unit's value comes first, the carried item's second; both must change together.
    auto parts = [&] { return std::pair{unit_plane.part_values[1], bag_plane.part_values[1]}; };
    const struct
    {
        int32_t to;
        std::pair<int32_t, int32_t> expected;
    } moves[] = {{floor->number, {1, 1}}, {o, {0, 0}}, {floor->number, {1, 1}}, {0, {0, 0}}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.to);
        // The moves run in order, starting from the plain floor: entering the reflecting floor
        // writes 1, leaving it writes 0, whether for another floor or for none.
        u.set_floor_index(m.to);
        EXPECT_EQ(parts(), m.expected);
    }
    // Between floors without it the value is left alone.
    unit_plane.part_values[1] = bag_plane.part_values[1] = 5;
    // The 5 is a value that neither entering nor leaving writes, so it shows that these moves
    // don't touch the planes at all.
    u.set_floor_index(p);
    u.set_floor_index(o);
    EXPECT_EQ(parts(), (std::pair{5, 5}));
    u.set_floor_index(0);
    // Actors and planes are locals here, so the links to them are cut before the test returns and
    // the fixture tears down.
    u.actor = nullptr;
    bag->actor = nullptr;
    unit_actor.main_plane = bag_actor.main_plane = nullptr;
    // The floor drops its pointer before the texture is released, so it never refers to a released
    // one.
    floor->reflection_texture = nullptr;
    texture_mgr.release(mirror);
}

TEST_F(UnitPlaceTest, MovementModesSetTheHeightAndTheAnimationMode)
{
    floor->position.z = 100.0f;
    Unit& u = unit_on_cell(4, 4);
    const struct
    {
        int32_t mode;
        int32_t anim_mode;
        float z;
    } cases[] = {{0, 0, 100}, {1, 1, 100}, {2, 3, 70}, {3, 4, 70}, {4, 5, 70}, {5, 6, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The height is worked out from the floor each time, not from the last height: modes 2 to
        // 5 all give 100 - 30 = 70, where repeated lowering would reach 40 at mode 3.
        u.set_movement_mode(c.mode);
        EXPECT_EQ(u.anim_mode, c.anim_mode);
        EXPECT_FLOAT_EQ(u.position.z, c.z);
        EXPECT_FLOAT_EQ(u.position.x, at(4));
    }
    u.set_movement_mode(9);
    EXPECT_EQ(u.anim_mode, 6) << "another mode leaves the animation mode";
    EXPECT_EQ(u.movement_mode, 9);

    // Off any floor the height stays.
    Unit& loose = add_test_unit_of_class();
    loose.set_position(5.0f, 6.0f, 7.0f);
    // Height and animation mode are set independently: without a floor z stays 7, yet mode 3 still
    // selects animation mode 4.
    loose.set_movement_mode(3);
    EXPECT_FLOAT_EQ(loose.position.z, 7.0f);
    EXPECT_EQ(loose.anim_mode, 4);
}

TEST_F(UnitPlaceTest, UnitDetailDecidesTheSecondaryPassByCameraDistance)
{
    // The settings are global, so they are saved here and put back at the end for the tests that
    // follow.
    const GameConfigRecord saved = game_settings.cfg;
    world_view.reset();
    Camera pass;
    Unit& u = unit_on_cell(4, 4);
    const struct
    {
        int32_t detail;
        float distance;
        bool drawn;
    } cases[] = {{1, 2000.0f, true}, {1, 2000.5f, false}, {2, 10.0f, true},   {2, 2001.0f, false},
                 {0, 10.0f, false},  {3, 9000.0f, true},  {4, 9000.0f, true}, {7, 9000.0f, true}};
    // At detail 1 the limit of 2000 is itself still drawn. Detail 0 draws nothing in the secondary
    // pass even at 10, and 3 and above draw even at 9000.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.detail << " at " << c.distance);
        game_settings.cfg.value_161 = c.detail;
        CameraView v = CameraView::defaults();
        v.distance = c.distance;
        // The distance is set on the current view's camera; the camera handed to the test call
        // only says which pass is running.
        world_view.camera(world_view.current_view())->set_current_state(v);
        pass.floor_pass = 1;
        EXPECT_EQ(u.visible_in_pass(&pass, 0), c.drawn);
        pass.floor_pass = 0;
        EXPECT_TRUE(u.visible_in_pass(&pass, 0)) << "not a secondary pass";
    }
    world_view.free_cameras();
    game_settings.cfg = saved;
}

} // namespace
