// The world view without a world: its seven views and their defaults, the
// view switches and blends, following a unit, the per-frame clamps, fog,
// far plane and sound listener, and the saved section.
#include "LandRows.h"
#include "WorldViewFixture.h"

#include "en3d/GameObject.h"
#include "en3d/SceneServices3d.h"
#include "ensound/Sound3d.h"
#include "support/TestFirm.h"
#include "support/TestUnits.h"
#include "world/GameWorldServices.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Pi / 180, for writing the expected angles in degrees while the records hold radians.
constexpr float deg = 0.017453292f;

TEST_F(WorldViewTest, ResetBuildsTheSevenViewsAtTheirDefaults)
{
    // Set before the reset, because the reset reads these limits to build view 6. They have no
    // part in the other six views.
    camera_limits.rotating_x = 100.0f;
    camera_limits.rotating_y = 200.0f;
    camera_limits.rotating_z = 30.0f;
    camera_limits.rotating_pitch = 30.0f * deg;
    camera_limits.rotating_yaw = 45.0f * deg;
    camera_limits.rotating_distance = 3000.0f;
    world_view.reset();

    struct Row
    {
        int32_t view;
        int32_t kind;
        float pitch, yaw, distance, ortho;
        D3DVECTOR focus;
    };
    // The angles are radians: 0.523599 is 30 degrees, 0.785398 is 45 and 1.5708 is 90. View 4 is
    // the one orthographic view (kind 1), looking straight down, and the one with a scale other
    // than 1.
    const Row rows[] = {
        {0, 0, 0.523599f, 0.0f, 600.0f, 1.0f, {0, 0, 0}},
        {1, 0, 0.785398f, 0.785398f, 1200.0f, 1.0f, {0, 0, 0}},
        {2, 0, 0.0f, 0.0f, 0.0f, 1.0f, {0, 0, 0}},
        {3, 0, 0.785398f, 0.785398f, 2000.0f, 1.0f, {0, 0, 0}},
        {4, 1, 1.5708f, 0.0f, 2000.0f, 0.4f, {0, 0, 0}},
        {5, 0, 0.0f, 0.785398f, 0.0f, 1.0f, {0, 0, 0}},
        {6, 0, 30.0f * deg, 45.0f * deg, 3000.0f, 1.0f, {100, 200, 30}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.view);
        const CamMan& m = view_camera(r.view);
        EXPECT_EQ(m.target.kind, r.kind);
        EXPECT_FLOAT_EQ(m.target.pitch, r.pitch);
        EXPECT_FLOAT_EQ(m.target.heading, r.yaw);
        EXPECT_FLOAT_EQ(m.target.distance, r.distance);
        EXPECT_FLOAT_EQ(m.target.ortho_scale, r.ortho);
        EXPECT_FLOAT_EQ(m.target.fov, 1.0f);
        EXPECT_FLOAT_EQ(m.target.focus.x, r.focus.x);
        EXPECT_FLOAT_EQ(m.target.focus.y, r.focus.y);
        EXPECT_FLOAT_EQ(m.target.focus.z, r.focus.z);
        // Comparing whole records also covers fields that Row does not list. With start, current
        // and target equal, a fresh view has no glide left to run.
        EXPECT_EQ(std::memcmp(&m.current, &m.target, sizeof m.target), 0);
        EXPECT_EQ(std::memcmp(&m.start, &m.target, sizeof m.target), 0);
        EXPECT_FLOAT_EQ(m.preferred_distance, r.distance);
    }
    EXPECT_EQ(world_view.current_view(), 0);
    EXPECT_FLOAT_EQ(world_view.view_distance, 8000.0f);
    EXPECT_FLOAT_EQ(world_view.fog_end, 8000.0f);
    EXPECT_FLOAT_EQ(world_view.fog_reserve, 8000.0f);
    ASSERT_NE(world_view.camera3d, nullptr);
    EXPECT_FLOAT_EQ(world_view.camera3d->near, 16.0f);

    // A view number the table does not know leaves the record alone.
    CameraView v = CameraView::defaults();
    // 77 is no view's default distance, so it would not survive if the call wrote anything. The
    // valid views are 0 to 6, which makes 7 the first unknown one.
    v.distance = 77.0f;
    WorldView::default_state(v, 7);
    EXPECT_FLOAT_EQ(v.distance, 77.0f);
}

TEST_F(WorldViewTest, FreeingEndsEverythingAndOperationsWaitForTheNextReset)
{
    // View, focus and followed unit are all made nonzero first, so the zeros below show that
    // freeing cleared them.
    world_view.set_view(4);
    world_view.focus_floor = 3;
    world_view.follow_unit = 2;
    world_view.free_cameras();
    EXPECT_EQ(world_view.ready, 0);
    EXPECT_EQ(world_view.cameras, nullptr);
    EXPECT_EQ(world_view.camera3d, nullptr);
    EXPECT_EQ(world_view.view, 0);
    EXPECT_EQ(world_view.previous_view, 0);
    EXPECT_EQ(world_view.focus_floor, 0);
    EXPECT_EQ(world_view.follow_unit, 0);
    // Once freed there is no manager to fall back on, so even a valid number gives null. Callers
    // need ready to be set before they use the result.
    EXPECT_EQ(world_view.camera(0), nullptr);
    EXPECT_FALSE(world_view.is_far());
    // These calls must return without touching the freed cameras. set_view does not even record
    // the requested number: view is still 0 afterwards.
    world_view.set_view(3);
    world_view.update_mode();
    world_view.update(true);
    EXPECT_EQ(world_view.view, 0);
    uint8_t out[WorldView::saved_size];
    EXPECT_EQ(world_view.write_section(out), 0);
}

TEST_F(WorldViewTest, CameraOutsideTheViewsAnswersTheCurrentViewsManager)
{
    world_view.set_view(4);
    // -1 and 7 lie just outside the range of 0 to 6 on either side.
    for (int32_t n : {-1, 7, 1000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(world_view.camera(n), world_view.camera(4));
    }
    // Without this the loop above would prove nothing, since it would also pass if all views
    // shared one manager.
    EXPECT_NE(world_view.camera(3), world_view.camera(4));
}

TEST_F(WorldViewTest, SetViewGlidesFromTheShownRecordAndKeepsThePreviousView)
{
    CameraView shown = CameraView::defaults();
    shown.focus = {10.0f, 20.0f, 30.0f};
    shown.distance = 1234.0f;
    // Puts the record on the camera itself and not in view 0's manager. The 1234 found later in
    // view 3's start shows that the glide begins at what is on screen.
    world_view.camera3d->copy_view(shown);

    world_view.set_view(3);
    EXPECT_EQ(world_view.view, 3);
    EXPECT_EQ(world_view.previous_view, 0);
    EXPECT_FLOAT_EQ(view_camera(3).progress, 0.0f);
    EXPECT_FLOAT_EQ(view_camera(3).start.distance, 1234.0f);
    EXPECT_FLOAT_EQ(view_camera(3).start.focus.y, 20.0f);

    // The current view again changes nothing, not even the previous view.
    view_camera(3).progress = 0.5f;
    // Progress was set halfway on purpose: a restarted glide would put it back to 0.
    world_view.set_view(3);
    EXPECT_EQ(world_view.previous_view, 0);
    EXPECT_FLOAT_EQ(view_camera(3).progress, 0.5f);

    world_view.set_view(4);
    EXPECT_EQ(world_view.previous_view, 3);
    // Going back runs through the same kind of switch, so the glide into view 3 starts afresh at
    // progress 0.
    world_view.restore_previous_view();
    EXPECT_EQ(world_view.view, 3);
    EXPECT_FLOAT_EQ(view_camera(3).progress, 0.0f);

    // Each view keeps its own record: back in view 4 it is where it was left.
    view_camera(4).target.focus.x = 555.0f;
    world_view.set_view(4);
    EXPECT_FLOAT_EQ(view_camera(4).target.focus.x, 555.0f);
}

TEST_F(WorldViewTest, BlendToViewMovesTheViewToTheFocusAtItsDefaults)
{
    struct Row
    {
        int32_t view;
        float default_ext;
        bool on_floor;
        float distance;
        float ortho;
    };
    // The target view's record before the blend: distance 3333, scale 2.5.
    const Row rows[] = {
        {3, 1500.0f, false, 2000.0f, 2.5f}, {3, 2500.0f, false, 2500.0f, 2.5f},
        {3, 2500.0f, true, 1500.0f, 2.5f},  {4, 1500.0f, false, 3333.0f, 0.4f},
        {5, 1500.0f, false, 0.0f, 2.5f},    {1, 1500.0f, false, 3333.0f, 2.5f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "view " << r.view << " ext " << r.default_ext);
        // Each row has to begin in view 0 again, since previous_view is expected to be 0 after the
        // blend.
        world_view.reset();
        camera_limits.default_zoom_ext = r.default_ext;
        camera_limits.default_zoom_int = 1500.0f;
        // No floor 9 is added in this test; a nonzero focus is enough to select the inside
        // distance.
        if (r.on_floor)
            world_view.focus_floor = 9;
        CameraView from = view_camera(0).current;
        from.focus = {100.0f, 200.0f, 5.0f};
        jump_to(from);
        // Written to current, not target. After the reset view 1's target distance is 1200, so the
        // 3333 found in its target shows that the blend builds on the current record.
        view_camera(r.view).current.distance = 3333.0f;
        view_camera(r.view).current.ortho_scale = 2.5f;
        // 0.3 is the default pitch of none of the views, so a pitch that was not restored would
        // show.
        view_camera(r.view).current.pitch = 0.3f;

        world_view.blend_to_view(r.view);
        EXPECT_EQ(world_view.view, r.view);
        EXPECT_EQ(world_view.previous_view, 0);
        const CamMan& m = view_camera(r.view);
        EXPECT_FLOAT_EQ(m.target.distance, r.distance);
        EXPECT_FLOAT_EQ(m.target.ortho_scale, r.ortho);
        EXPECT_FLOAT_EQ(m.target.focus.x, 100.0f);
        EXPECT_FLOAT_EQ(m.target.focus.y, 200.0f);
        CameraView defaults = CameraView::defaults();
        WorldView::default_state(defaults, r.view);
        EXPECT_FLOAT_EQ(m.target.pitch, defaults.pitch) << "the angles come back";
    }
}

TEST_F(WorldViewTest, FollowingAUnitTakesItsPositionAndInViewZeroItsHeading)
{
    Unit& u = add_unit(300.0f, 400.0f, 10.0f, 0);
    // Radians. View 0 takes this as its heading, while view 1 below keeps its own.
    u.angle1 = 1.25f;
    view_camera(0).target.distance = 900.0f;
    world_view.set_follow_unit(u.unit_number);
    EXPECT_EQ(world_view.follow_unit, u.unit_number);
    EXPECT_FLOAT_EQ(view_camera(0).target.focus.x, 300.0f);
    EXPECT_FLOAT_EQ(view_camera(0).target.heading, 1.25f);
    // Following adopts the distance the view had, so the camera does not zoom when it starts to
    // follow.
    EXPECT_FLOAT_EQ(view_camera(0).preferred_distance, 900.0f);

    world_view.set_view(1);
    const float yaw = view_camera(1).target.heading;
    u.position = {50.0f, 60.0f, 0.0f};
    world_view.set_follow_unit(u.unit_number);
    EXPECT_FLOAT_EQ(view_camera(1).target.focus.y, 60.0f);
    EXPECT_FLOAT_EQ(view_camera(1).target.heading, yaw) << "the fixed angle stays";

    // Following unit 0 means following nobody, and it drops the focus mode as well.
    world_view.focus_mode = 2;
    world_view.set_follow_unit(0);
    EXPECT_EQ(world_view.follow_unit, 0);
    EXPECT_EQ(world_view.focus_mode, 0);
}

TEST_F(WorldViewTest, FocusModesSwitchViewAndInputMode)
{
    world_view.set_focus_mode(WorldView::focus_overview);
    EXPECT_EQ(world_view.view, 3);
    EXPECT_EQ(view_input.mode, ViewInput::mode_overview_map);
    // The walk needs a floor to walk on. Firm 0 means that the floor belongs to no firm, which is
    // enough here.
    Floor& f = add_floor(0, 0, 4, 4);
    world_view.focus_floor = f.number;
    world_view.set_focus_mode(WorldView::focus_floor_walk);
    EXPECT_EQ(world_view.view, 5);
    EXPECT_EQ(view_input.mode, ViewInput::mode_floor_walk);
}

// The followed unit stands on a sector of a world, as every unit in the game does.
class WorldViewTrackTest : public WorldViewTest
{
protected:
    World* world = nullptr;
    WorldSector* sector = nullptr;

    void SetUp() override
    {
        WorldViewTest::SetUp();
        world_array.init_state();
        const int32_t i = world_array.add_new();
        world = world_array.get(i);
        sector = world->get_sector(world->add_sectors(1));
        // The link from the sector back to its world is set by hand, so code that starts from a
        // unit's sector can reach the world.
        sector->world = world;
        // Current without a scene: the map files are not needed here.
        world_array.current_index = i;
        world_array.current = world;
    }
    void TearDown() override
    {
        // The units go first, because their sector links point into the world that free_all
        // releases.
        clear_test_units();
        world_array.free_all();
        WorldViewTest::TearDown();
    }
    // An outdoor unit (floor 0) at height 0, linked to the test sector. The heading is in radians.
    Unit& walker(float heading)
    {
        Unit& u = add_unit(1000.0f, 1000.0f, 0.0f, 0);
        u.angle1 = heading;
        u.sector_link.sector = sector;
        return u;
    }
};

TEST_F(WorldViewTrackTest, TheWalkViewTurnsTowardsTheUnitAtThirtyDegreesASecondTheShortWay)
{
    struct Row
    {
        // Degrees, converted where they are used. expected_deg is the heading after the full turn.
        float from_deg, heading_deg, expected_deg;
    };
    // 100 ms frames: 3 degrees each; the full turn of 90 degrees takes 3 seconds.
    const Row rows[] = {
        {0.0f, 90.0f, 90.0f},
        {10.0f, 280.0f, 280.0f}, // the short way down, through 0
        {350.0f, 80.0f, 80.0f},  // the short way up, through 360
        {45.0f, 45.0f, 45.0f},
    };
    // At 30 degrees a second a frame of 100 ms turns 3 degrees, so 90 degrees take 30 frames.
    game_sys.frame_real_time = 100;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.heading_deg);
        clear_test_units();
        Unit& u = walker(r.heading_deg * deg);
        // A switch to the view already shown does nothing, which is why each row ends by going
        // back to view 0.
        world_view.set_view(5);
        CameraView start = view_camera(5).target;
        start.heading = r.from_deg * deg;
        // Start and end of the glide are the same record, so any change of heading comes from the
        // tracking and not from a blend.
        view_camera(5).init_states(start, start);
        world_view.follow_unit = u.unit_number;

        world_view.track_unit(u.unit_number);
        const float turned = std::fabs(view_camera(5).target.heading - r.from_deg * deg);
        const float one_step = r.from_deg == r.heading_deg ? 0.0f : 3.0f * deg;
        // Takes the shorter arc between the two headings, so a turn that wraps past 0 is not
        // measured the long way round.
        EXPECT_NEAR(std::min(turned, 6.2831855f - turned), one_step, 1e-4f);
        // The unit stands at height 0 and the walking eye is 80 above it.
        EXPECT_FLOAT_EQ(view_camera(5).target.focus.z, 80.0f);
        // Starts at 1 because one call was made above: 29 frames in all, 87 of the 90 degrees, 3
        // short of the heading.
        for (int i = 1; i < 29; ++i)
            world_view.track_unit(u.unit_number);
        if (r.from_deg != r.heading_deg) {
            EXPECT_GT(std::fabs(view_camera(5).target.heading - r.expected_deg * deg), 1e-3f)
                << "not there before 3 seconds";
        }
        // One frame completes the turn and four more are surplus. The heading must stop at its
        // goal: unlimited, it would be 12 degrees past it.
        for (int i = 0; i < 5; ++i)
            world_view.track_unit(u.unit_number);
        EXPECT_NEAR(view_camera(5).target.heading, r.expected_deg * deg, 1e-3f);
        // The heading is kept at 0 or more and below a full turn, also by the rows that pass
        // through 0 or 360.
        EXPECT_GE(view_camera(5).target.heading, 0.0f);
        EXPECT_LT(view_camera(5).target.heading, 6.2831855f);
        world_view.set_view(0);
    }
}

TEST_F(WorldViewTrackTest, TrackingFollowsTheUnitAndStopsWhenItLeavesTheFloors)
{
    Unit& u = walker(0.0f);
    world_view.follow_unit = u.unit_number;
    EXPECT_EQ(world_view.track_unit(u.unit_number), 1);
    EXPECT_FLOAT_EQ(view_camera(0).current.focus.x, 1000.0f) << "instant mode jumps";

    // A unit inside a hotel floor while the view is outside: the view goes in.
    Firm& hotel = add_firm(1, 0);
    Floor& inside = add_floor(hotel.number, 0, 8, 8);
    set_test_floors(hotel, {inside.number});
    u.floor = inside.number;
    // With this mode, entering the floor also brings view 5; the test was in view 0 until now.
    world_view.focus_mode = WorldView::focus_floor_walk;
    EXPECT_EQ(world_view.track_unit(u.unit_number), 1);
    EXPECT_EQ(world_view.focus_floor, inside.number);
    EXPECT_EQ(world_view.follow_unit, u.unit_number);
    EXPECT_EQ(world_view.view, 5);
    EXPECT_EQ(hotel.viewed_floor, 1);

    // Off every floor while the focus is inside: following ends.
    u.floor = 0;
    // 0 reports that following has ended, and follow_unit is cleared with it. The missing unit in
    // the last check gives 1, so 1 does not mean that a unit was found.
    EXPECT_EQ(world_view.track_unit(u.unit_number), 0);
    EXPECT_EQ(world_view.follow_unit, 0);
    EXPECT_EQ(world_view.track_unit(999), 1) << "a missing unit changes nothing";
}

TEST_F(WorldViewTest, UpdateKeepsTheFocusOnTheFloorOrThePlace)
{
    Floor& f = add_floor(0, 0, 10, 5);
    f.position = {1000.0f, 2000.0f, 300.0f};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Opposite corners of the grid, 10 by 5 cells, give the floor's extent in the world. The
    // expectations use min and max, so they hold whichever way an axis runs.
    f.grid_point_to_world(0.0f, 0.0f, x0, y0);
    f.grid_point_to_world(10.0f, 5.0f, x1, y1);
    world_view.focus_floor = f.number;
    world_view.set_view(3);
    CameraView v = view_camera(3).target;
    // Too low in x and too high in y, so one clamp is tested at the lower edge and the other at
    // the upper. The height is replaced by the floor's.
    v.focus = {-5000.0f, 99999.0f, 0.0f};
    jump_to(v);
    world_view.update(false);
    EXPECT_FLOAT_EQ(target().focus.x, std::min(x0, x1));
    EXPECT_FLOAT_EQ(target().focus.y, std::max(y0, y1));
    EXPECT_FLOAT_EQ(target().focus.z, 300.0f);
    EXPECT_FLOAT_EQ(world_view.camera3d->get_view().focus.z, 300.0f) << "the camera gets it";

    world_view.set_view(5);
    world_view.update(false);
    // The floor's 300 plus 80 for the eye, where view 3 looked at the floor itself.
    EXPECT_FLOAT_EQ(target().focus.z, 380.0f) << "the walking eye";

    // The selected place holds the focus on its land.
    world_view.focus_floor = 0;
    world_view.set_view(3);
    Place& p = land_rows::place_with_land(2, 1, 4000.0f, 4000.0f);
    p.position.z = 12.0f;
    ASSERT_NE(p.get_land(), nullptr);
    world_view.selected_place = p.number;
    // x = 0 is below the land and comes up to its near edge at 4000; y = 9000 is beyond it and
    // comes back to 4000 + 1024 = 5024. The height is the place's own 12.
    v.focus = {0.0f, 9000.0f, 0.0f};
    jump_to(v);
    world_view.update(false);
    EXPECT_FLOAT_EQ(target().focus.x, 4000.0f);
    EXPECT_FLOAT_EQ(target().focus.y, 5024.0f);
    EXPECT_FLOAT_EQ(target().focus.z, 12.0f);
    // An unknown place or floor gives 0, so there is nothing to clamp to.
    EXPECT_EQ(world_view.clamp_to_place(999), 0);
    EXPECT_EQ(world_view.clamp_to_floor(999), 0);
    land_rows::unload();
}

TEST_F(WorldViewTest, FogIsOnOutsideAndInTheWalkViewButNeverOrthographic)
{
    Floor& f = add_floor(0, 0, 4, 4);
    struct Row
    {
        int32_t view;
        bool on_floor;
        bool fog;
    };
    // The orthographic view 4 has no fog and the walk view 5 has it even on a floor. The
    // perspective views 0 and 3 lose it on a floor, and view 3 has it outside.
    const Row rows[] = {
        {3, false, true}, {3, true, false}, {5, true, true},
        {5, false, true}, {0, true, false}, {4, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.view << " " << r.on_floor);
        world_view.focus_floor = r.on_floor ? f.number : 0;
        world_view.set_view(r.view);
        // Twice: the first frame puts the view's projection on the camera.
        world_view.update(false);
        world_view.update(false);
        EXPECT_EQ(world_view.camera3d->is_fog_enabled(), r.fog);
    }
}

TEST_F(WorldViewTest, TheRotatingViewTurnsFifteenDegreesASecond)
{
    world_view.set_view(6);
    const float yaw = target().heading;
    // One second in a single frame, so the turn equals the rate: 15 degrees.
    game_sys.frame_real_time = 1000;
    world_view.update(false);
    EXPECT_NEAR(target().heading - yaw, 15.0f * deg, 1e-5f);
    // The rotation goes into current as well as target, so the picture turns at once instead of
    // gliding after the target.
    EXPECT_FLOAT_EQ(current().current.heading, target().heading);
}

TEST_F(WorldViewTest, UpdateModeSetsFarPlaneAndFogByTheClampedFrameTime)
{
    world_view.set_view(3);
    // Puts view 3's record on the camera, so the distances below are set for a perspective view.
    world_view.update(false);
    world_view.update_mode();
    Camera& c = *world_view.camera3d;
    EXPECT_FLOAT_EQ(c.far_perspective, 8000.0f);

    struct Row
    {
        uint32_t frame_ms;
        float moved;
    };
    // 500 units a second on frames clamped to 20..50 ms.
    const Row rows[] = {{1000, 25.0f}, {40, 20.0f}, {5, 10.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.frame_ms);
        game_sys.frame_real_time = r.frame_ms;
        // Put back for each row, far enough below the settling distance that the fog moves
        // outwards by a full step.
        world_view.fog_end = 2000.0f;
        world_view.update_mode();
        EXPECT_FLOAT_EQ(world_view.fog_end, 2000.0f + r.moved);
        EXPECT_FLOAT_EQ(c.fog_end, world_view.fog_end);
        // Fog start and cull distance are derived from the fog's end. After the first row's 2025
        // they are 1620 and 506.25.
        EXPECT_FLOAT_EQ(c.fog_start, world_view.fog_end * 4.0f / 5.0f);
        EXPECT_FLOAT_EQ(c.cull_distance, world_view.fog_end / 4.0f);
    }

    struct Settle
    {
        // Minutes since midnight: 1080 is 18:00 and 360 is 06:00. The rows sit on each border and
        // one minute past it.
        float minute;
        float fog_end;
    };
    // Day up to 18:00 inclusive, night after it and up to 06:00 inclusive.
    const Settle settles[] = {
        {1080.0f, 7800.0f}, {1081.0f, 6240.0f}, {360.0f, 6240.0f}, {361.0f, 7800.0f}};
    game_sys.frame_real_time = 50;
    for (const Settle& s : settles) {
        SCOPED_TRACE(s.minute);
        game_clock.minute = s.minute;
        // 400 frames of 25 units cover up to 10000, more than the way to either distance, so the
        // fog has arrived. The tolerance of 100 allows for its moving in steps. At night it
        // settles at 0.8 of the day's value: 7800 x 0.8 = 6240.
        for (int i = 0; i < 400; ++i)
            world_view.update_mode();
        EXPECT_NEAR(world_view.fog_end, s.fog_end, 100.0f);
    }

    // The title camera sees farther, with its fog fixed.
    world_view.set_view(6);
    world_view.update_mode();
    EXPECT_FLOAT_EQ(c.far_perspective, 10000.0f);
    EXPECT_FLOAT_EQ(world_view.fog_end, 10000.0f);
    // A start one unit before the end leaves practically no fog band in this view.
    EXPECT_FLOAT_EQ(c.fog_start, 9999.0f);

    // Changed without a reset: update_mode reads the setting on every call, so the new distance
    // reaches the far plane in the next frame.
    game_settings.cfg.view_distance = 12000;
    world_view.set_view(3);
    world_view.update_mode();
    EXPECT_FLOAT_EQ(world_view.view_distance, 12000.0f);
    EXPECT_FLOAT_EQ(c.far_perspective, 12000.0f);
}

TEST_F(WorldViewTest, UpdateModePlacesTheEarByTheView)
{
    SoundListener ear;
    SoundListener expected;
    // The global sound object borrows this local listener, so the pointer has to be cleared before
    // the test returns.
    sound3d.listener = &ear;
    world_view.set_view(3);
    world_view.update(false);
    const CameraView v = world_view.camera3d->get_view();
    world_view.update_mode();
    // 2000 away at 45 degrees: 2000 x 0.875 x 0.5.
    CameraView e = v;
    e.distance = 875.0f;
    expected.set_from_camera(e);
    EXPECT_NEAR(ear.position.x, expected.position.x, 0.01f);
    EXPECT_NEAR(ear.position.z, expected.position.z, 0.01f);

    world_view.set_view(5);
    world_view.update(false);
    // The ear of the walk view is taken from the camera's own position, so the matrices are
    // brought up to date before update_mode uses it.
    world_view.camera3d->update_matrices();
    world_view.update_mode();
    e = world_view.camera3d->get_view();
    // In view 3 the ear is derived from the point looked at; here the eye takes the place of the
    // focus, with a fixed distance of -100.
    e.focus = world_view.camera3d->get_position();
    e.distance = -100.0f;
    expected.set_from_camera(e);
    EXPECT_NEAR(ear.position.x, expected.position.x, 0.01f);
    EXPECT_NEAR(ear.position.y, expected.position.y, 0.01f);
    sound3d.listener = nullptr;
}

TEST_F(WorldViewTest, FarOutDependsOnTheView)
{
    struct Row
    {
        int32_t view;
        float distance, ortho;
        bool far;
    };
    // The limits are exclusive: scale 3.0 in view 4 and distance 2000 in view 3 are not far yet.
    // View 4 goes by its scale and ignores the distance, while the walk view is not far even at
    // 5000 with scale 9.
    const Row rows[] = {
        {4, 100.0f, 3.0f, false}, {4, 100.0f, 3.01f, true}, {3, 2000.0f, 1.0f, false},
        {3, 2001.0f, 1.0f, true}, {0, 5000.0f, 1.0f, true}, {5, 5000.0f, 9.0f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.view);
        world_view.set_view(r.view);
        CameraView v = view_camera(r.view).target;
        v.distance = r.distance;
        v.ortho_scale = r.ortho;
        jump_to(v);
        EXPECT_EQ(world_view.is_far(), r.far);
    }
}

TEST_F(WorldViewTest, TheSavedSectionRoundTrips)
{
    // Two switches give view 5 and previous view 4. With 12 and 7 for unit and floor, all four
    // saved values differ, so two swapped fields would be noticed.
    world_view.set_view(4);
    world_view.set_view(5);
    world_view.follow_unit = 12;
    world_view.focus_floor = 7;
    // Views 2 and 6 are not on screen, so this shows that the section holds all views' records and
    // not just the current one.
    view_camera(2).target.focus.x = 321.0f;
    view_camera(6).preferred_distance = 4321.0f;
    uint8_t section[WorldView::saved_size];
    ASSERT_EQ(world_view.write_section(section), 1);
    // The four values follow the seven records, little-endian.
    EXPECT_EQ(section[1435], 12);
    EXPECT_EQ(section[1439], 7);
    EXPECT_EQ(section[1443], 5);
    EXPECT_EQ(section[1447], 4);

    // Wipes the state, so whatever is found after reading can come from the section alone.
    world_view.reset();
    ASSERT_EQ(world_view.read_section(section, sizeof section), 1);
    EXPECT_EQ(world_view.follow_unit, 12);
    EXPECT_EQ(world_view.focus_floor, 7);
    EXPECT_EQ(world_view.view, 5);
    EXPECT_EQ(world_view.previous_view, 4);
    EXPECT_FLOAT_EQ(view_camera(2).target.focus.x, 321.0f);
    EXPECT_FLOAT_EQ(view_camera(6).preferred_distance, 4321.0f);
    uint8_t again[WorldView::saved_size];
    ASSERT_EQ(world_view.write_section(again), 1);
    EXPECT_EQ(std::memcmp(section, again, sizeof section), 0);
}

TEST_F(WorldViewTest, ALoadedViewOutsideTheViewsBecomesTheOverview)
{
    uint8_t section[WorldView::saved_size];
    ASSERT_EQ(world_view.write_section(section), 1);
    struct Row
    {
        // Raw little-endian bytes, so the rows can hold values that no valid view number would
        // give.
        uint8_t view[4], previous[4];
        int32_t expected_view, expected_previous;
    };
    // 7 is one past the last view, four bytes of 0xFF are -1, and 0x80 in the top byte gives the
    // smallest negative number. The bytes 1, 0, 0, 1 make 16777217: the low byte alone would look
    // like view 1, so the whole value must be checked. Each number is judged separately, which is
    // why 6 survives beside a bad 7.
    const Row rows[] = {
        {{7, 0, 0, 0}, {6, 0, 0, 0}, 3, 6},
        {{0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0x80}, 3, 3},
        {{6, 0, 0, 0}, {1, 0, 0, 1}, 6, 3},
    };
    for (const Row& r : rows) {
        std::memcpy(section + 1443, r.view, 4);
        std::memcpy(section + 1447, r.previous, 4);
        ASSERT_EQ(world_view.read_section(section, sizeof section), 1);
        EXPECT_EQ(world_view.view, r.expected_view);
        EXPECT_EQ(world_view.previous_view, r.expected_previous);
        EXPECT_NE(world_view.camera(world_view.view), nullptr);
    }

    // A short section leaves the views as reset made them.
    world_view.set_view(4);
    EXPECT_EQ(world_view.read_section(section, sizeof section - 1), 0);
    EXPECT_EQ(world_view.ready, 1);
    EXPECT_EQ(world_view.view, 0);
    EXPECT_FLOAT_EQ(view_camera(3).target.distance, 2000.0f);
}

TEST_F(WorldViewTest, TheWorldServicesAnswerFromTheWorldView)
{
    // The services are global, so the test installs them itself and removes them at the end.
    install_world_services(&game_world_services);
    WorldServices& w = world_services();
    world_view.set_view(5);
    EXPECT_EQ(w.current_view(), 5);
    CameraView v = target();
    v.focus = {1.0f, 2.0f, 3.0f};
    jump_to(v);
    float at[3] = {};
    ASSERT_TRUE(w.view_camera_position(at));
    // The answer is the point looked at, not where the eye is: it matches the focus of the record.
    EXPECT_FLOAT_EQ(at[0], 1.0f);
    EXPECT_FLOAT_EQ(at[2], 3.0f);

    // The focused floor only while it exists.
    world_view.focus_floor = 4;
    // No floor has been added yet, so number 4 refers to nothing and the answer is 0 and not the
    // stale number.
    EXPECT_EQ(w.viewed_floor(), 0);
    Floor& f = add_floor(0, 0, 2, 2);
    world_view.focus_floor = f.number;
    EXPECT_EQ(w.viewed_floor(), f.number);

    // The photo's update brings the camera to the view's record.
    world_view.focus_floor = 0;
    v.focus.x = 99.0f;
    jump_to(v);
    // Progress 0 would normally mean a glide still to come. The update for the photo must reach 99
    // in this one call.
    current().progress = 0.0f;
    w.view_update(1);
    EXPECT_FLOAT_EQ(world_view.camera3d->get_view().focus.x, 99.0f);

    // With the cameras gone the services still have to answer: view 0, and false for the position.
    world_view.free_cameras();
    EXPECT_EQ(w.current_view(), 0);
    EXPECT_FALSE(w.view_camera_position(at));
    install_world_services(nullptr);
}

TEST_F(WorldViewTest, ASectionOfGarbageLoadsIntoViewsThatRunFrames)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Not a number, both infinities, a value so near the float limit that doubling it overflows,
    // and a negative where distances are expected.
    for (float word : {nan, inf, -inf, 3.0e38f, -1.0f}) {
        SCOPED_TRACE(word);
        uint8_t section[WorldView::saved_size];
        for (size_t i = 0; i + 4 <= sizeof section; i += 4)
            std::memcpy(section + i, &word, 4);
        section[sizeof section - 1] = 0xFF;
        ASSERT_EQ(world_view.read_section(section, sizeof section), 1);
        // The loaded records are run through blending, fog, clamps and the far check in all seven
        // views. The check is that every call returns and the view can still be switched; the
        // resulting numbers are not looked at.
        for (int32_t v = 0; v < WorldView::view_count; ++v) {
            world_view.blend_to_view(v);
            world_view.update_mode();
            world_view.update(false);
            world_view.is_far();
            EXPECT_EQ(world_view.view, v);
        }
    }
}

// The reset and every frame give the cameras their distances: objects fade
// out past the settings' view distance, units past the detail distances
// 2500 and 4000; each reset notes whether the shadow mode changed.
TEST_F(WorldViewTest, TheCamerasTakeTheirDistancesAndEachResetNotesTheShadowMode)
{
    // Neither update_mode nor update has run in this test yet, so these values come from the
    // reset.
    EXPECT_EQ(object_view_distances.object, 8000.0f);
    EXPECT_EQ(object_view_distances.unit_near, 2500.0f);
    EXPECT_EQ(object_view_distances.unit_far, 4000.0f);
    game_settings.cfg.view_distance = 11000;
    world_view.update_mode();
    // The object distance follows the setting on the next frame, without a reset. The units'
    // limits of 2500 and 4000 do not depend on it.
    EXPECT_EQ(object_view_distances.object, 11000.0f);
    EXPECT_EQ(world_view.camera3d->get_level_limit(0), 2500);
    EXPECT_EQ(world_view.camera3d->get_level_limit(1), 4000);

    // No shadows stay no shadows through the settings' apply.
    const uint8_t saved = game_settings.cfg.shadow_mode;
    game_settings.cfg.shadow_mode = 0;
    world_view.reset();
    // The first reset takes mode 0 as the known one, whatever was set before; the second then
    // finds no change. Going to mode 1 afterwards must be noted as a change.
    world_view.reset();
    EXPECT_EQ(game_settings.shadow_mode_changed, 0);
    game_settings.cfg.shadow_mode = 1;
    world_view.reset();
    EXPECT_EQ(game_settings.shadow_mode_changed, 1);
    game_settings.cfg.shadow_mode = saved;
}

// While the world view is up its camera is the one in use, which the
// engine's frame update and every rebinding of the screen take; freed, the
// start-up camera (none here) is in use again.
TEST(WorldViewCameraTest, TheWorldViewsCameraIsInUseUntilItIsFreed)
{
    // There is no fixture behind this test, so it installs the services and makes the views
    // itself, and has to undo both.
    install_scene_services(&scene_services_3d);
    world_view.reset();
    EXPECT_EQ(scene_services().current_camera(), world_view.camera3d);
    world_view.free_cameras();
    EXPECT_EQ(scene_services().current_camera(), nullptr);
    install_scene_services(nullptr);
    // The reset wrote the global distances, so they are put back to their initial values for the
    // tests that follow.
    object_view_distances = {};
}

} // namespace
