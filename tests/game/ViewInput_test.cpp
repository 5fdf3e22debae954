#include "ViewInputFixture.h"
#include "support/TestFloor.h"

#include "build/FloorEdit.h"
#include "build/LandEdit.h"
#include "support/TempDir.h"

#include "ilib/File.h"

#include <cmath>
#include <string>

namespace {

using vi_test::deg;
using vi_test::ViewInputTest;

constexpr float count_angle = 0.0052359877f;

CameraView overview_at(float distance, float pitch = 45 * deg, float yaw = 0.0f)
{
    CameraView v = CameraView::defaults();
    v.distance = distance;
    v.pitch = pitch;
    v.heading = yaw;
    return v;
}

// Right-button drags turn by 0.3 degrees a count times twice the rotation
// speed (never below 0.01); the pitch stops at its limits.
TEST_F(ViewInputTest, RightDragTurnsByTheRotationSpeed)
{
    struct Case
    {
        float speed;
        int32_t dx, dy;
        float yaw, pitch;
    };
    const Case cases[] = {
        {1.5f, 10, -4, -10 * count_angle * 3, 45 * deg - 4 * count_angle * 3},
        {0.0f, 10, 0, -10 * count_angle * 0.01f, 45 * deg},
        {1.5f, 0, 400, 0.0f, 85 * deg},  // tilted past the top
        {1.5f, 0, -400, 0.0f, 10 * deg}, // and past the bottom
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.speed << " " << k.dx << " " << k.dy);
        game_settings.cfg.camera_input_c = k.speed;
        use_view(WorldView::view_overview, ViewInput::mode_overview_map);
        set_target(overview_at(2000));
        input.right = 2;
        input.dx = k.dx;
        input.dy = k.dy;
        EXPECT_EQ(vi.update(), 0);
        EXPECT_NEAR(target().heading, k.yaw, 1e-5f);
        EXPECT_NEAR(target().pitch, k.pitch, 1e-5f);
        EXPECT_EQ(target().distance, 2000.0f);
        EXPECT_EQ(vi.yaw_delta, 0.0f); // collected and spent in the frame
    }
}

// The wheel and Shift + right drag zoom by the outside or inside rate times
// the zoom speed; a wheel delta of 1 is no notch, and a wheel the interface
// owns does nothing.
TEST_F(ViewInputTest, WheelAndShiftDragZoomInsideAndOutside)
{
    struct Case
    {
        const char* what;
        int32_t dz, dy;
        bool shift, inside, interface_wheel;
        float distance;
    };
    const Case cases[] = {
        {"notch in", 120, 0, false, false, false, 2000 - 300},
        {"notch out", -120, 0, false, false, false, 2000 + 300},
        {"inside", 120, 0, false, true, false, 2000 - 150},
        {"one count", 1, 0, false, false, false, 2000},
        {"minus one", -1, 0, false, false, false, 2000},
        {"owned wheel", 120, 0, false, false, true, 2000},
        {"shift drag in", 0, -3, true, false, false, 2000 - 300},
        {"shift drag out", 0, 5, true, false, false, 2000 + 300},
        {"shift wheel", 120, 0, true, false, false, 2000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        vi_test::clear_input();
        use_view(WorldView::view_overview, ViewInput::mode_overview_map);
        set_target(overview_at(2000));
        world_view.focus_floor = k.inside ? 7 : 0;
        wheel_owned_by_interface = k.interface_wheel ? 1 : 0;
        input.dz = k.dz;
        if (k.shift) {
            input.modifiers = 0x1;
            input.right = 2;
            input.dy = k.dy;
        }
        vi.update();
        EXPECT_FLOAT_EQ(target().distance, k.distance);
        // The camera manager remembers the distance the player chose.
        if (k.distance != 2000) {
            EXPECT_FLOAT_EQ(cam().preferred_distance, k.distance);
        }
    }
    world_view.focus_floor = 0;
}

// A zoom past the nearest distance, or none while nearer than it, snaps to
// it; zooming out that still ends nearer grows by 0.03 units a millisecond
// more; the farthest holds.
TEST_F(ViewInputTest, OrbitDistanceLimits)
{
    struct Case
    {
        float start;
        int32_t dz;
        float want;
    };
    const Case cases[] = {
        {700, 120, 600}, // 400 would be below the minimum
        {500, 0, 600},   // the limits changed under it
        {500, -120, 800}, {100, -120, 400 + 0.03f * 16}, {5900, -120, 6000}, {610, 120, 600},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.start << " " << k.dz);
        use_view(WorldView::view_overview, ViewInput::mode_overview_map);
        set_target(overview_at(k.start));
        input.dz = k.dz;
        vi.update();
        EXPECT_FLOAT_EQ(target().distance, k.want);
    }
}

// Placing a firm uses its own distances and keeps the pitch at 55 degrees
// or below; inside a hotel the inside distances hold.
TEST_F(ViewInputTest, LimitsFollowTheContext)
{
    vi.set_mode(ViewInput::mode_overview_map);
    use_view(WorldView::view_overview, ViewInput::mode_overview_map);
    vi.land_edit->tool = LandEdit::tool_add_firm;
    set_target(overview_at(1000, 54 * deg));
    input.right = 2;
    input.dy = 100;
    vi.update();
    EXPECT_NEAR(target().pitch, 0.959931f, 1e-6f);
    EXPECT_FLOAT_EQ(target().distance, 1500);

    vi.land_edit->tool = LandEdit::tool_none;
    world_view.focus_floor = 3;
    set_target(overview_at(3000));
    vi_test::clear_input();
    vi.update();
    EXPECT_FLOAT_EQ(target().distance, 2500);
    world_view.focus_floor = 0;
}

// With the arrows held the pan ramps from 0.3 to 3 times the scroll speed
// (0.45 to 4.5 units a millisecond) over 1.5 s, and starts again after a
// frame without pan input.
TEST_F(ViewInputTest, ArrowPanRampsAndRestarts)
{
    use_view(WorldView::view_overview, ViewInput::mode_overview_map);
    set_target(overview_at(2000, 45 * deg, 0.0f));
    game_sys.frame_real_time = 100;
    input.arrows = 0x4; // Up: along the heading
    auto step = [&] {
        const D3DVECTOR before = target().focus;
        vi.update();
        const D3DVECTOR after = target().focus;
        EXPECT_NEAR(after.y, before.y, 1e-3f);
        return after.x - before.x;
    };
    EXPECT_NEAR(step(), 100 * 0.45f, 1e-3f);
    EXPECT_NEAR(step(), 100 * (0.45f + 4.05f * 100 / 1500), 1e-3f);
    for (int i = 0; i < 14; ++i)
        step();
    EXPECT_NEAR(step(), 100 * 4.5f, 1e-2f); // 1600 ms in: the full speed
    input.arrows = 0;
    EXPECT_EQ(step(), 0.0f);
    EXPECT_EQ(vi.pan_time_ms, 0u);
    input.arrows = 0x4;
    EXPECT_NEAR(step(), 100 * 0.45f, 1e-3f);
}

// Which way the arrows and the screen edges pan, relative to the heading:
// Left and Right together give no sideways pan, and the mouse on an edge
// (x <= 0 or x >= width - 1) pans away from the middle.
TEST_F(ViewInputTest, PanDirectionFromArrowsAndScreenEdges)
{
    struct Case
    {
        const char* what;
        uint16_t arrows;
        int32_t x, y;
        bool pans;
        float angle;
    };
    const float half_pi = 1.5707964f;
    const Case cases[] = {
        {"up", 0x4, 512, 384, true, 0.0f},
        {"left", 0x1, 512, 384, true, half_pi},
        {"right", 0x2, 512, 384, true, -half_pi},
        {"down", 0x8, 512, 384, true, 3.1415927f},
        {"left and right", 0x3, 512, 384, false, 0.0f},
        {"left edge", 0, 0, 384, true, half_pi},
        {"right edge", 0, 1023, 384, true, -half_pi},
        {"one in from the right", 0, 1022, 384, false, 0.0f},
        {"top edge", 0, 512, 0, true, 0.0f},
        {"bottom edge", 0, 512, 767, true, 3.1415927f},
        {"edge wins over arrows", 0x4, 0, 384, true, half_pi},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        vi.mode = ViewInput::mode_overview_map;
        vi.pan_time_ms = 99;
        input.arrows = k.arrows;
        input.x = k.x;
        input.y = k.y;
        float angle = 0.0f;
        EXPECT_EQ(vi.pan_direction(angle), k.pans);
        if (k.pans) {
            EXPECT_NEAR(angle, k.angle, 1e-5f);
        }
        EXPECT_EQ(vi.pan_time_ms, k.pans ? 99u : 0u);
    }
    // The floor walk pans only forwards and back with the arrows.
    vi.mode = ViewInput::mode_floor_walk;
    input.x = 512;
    input.arrows = 0x1;
    float angle = 0.0f;
    EXPECT_FALSE(vi.pan_direction(angle));
}

// The camera lock keeps rotation, zoom and pan from the camera; what was
// collected is dropped all the same.
TEST_F(ViewInputTest, CameraLockKeepsTheCameraStill)
{
    uint32_t one = 1;
    std::memcpy(&game_settings.cfg.camera_input_a, &one, sizeof one);
    for (int32_t mode : {ViewInput::mode_overview_map, ViewInput::mode_top_down_map,
                         ViewInput::mode_floor_walk, ViewInput::mode_rotate}) {
        SCOPED_TRACE(mode);
        const int32_t view = mode == ViewInput::mode_top_down_map ? WorldView::view_top_down
                             : mode == ViewInput::mode_floor_walk ? WorldView::view_floor_walk
                             : mode == ViewInput::mode_rotate     ? WorldView::view_rotating
                                                                  : WorldView::view_overview;
        use_view(view, mode);
        const CameraView before = overview_at(2000);
        set_target(before);
        input.right = 2;
        input.dx = 30;
        input.dy = 30;
        input.dz = 120;
        input.arrows = 0x4;
        vi.update();
        const CameraView after = target();
        EXPECT_EQ(after.heading, before.heading);
        EXPECT_EQ(after.pitch, before.pitch);
        EXPECT_EQ(after.distance, before.distance);
        EXPECT_EQ(after.ortho_scale, before.ortho_scale);
        EXPECT_EQ(after.focus.x, before.focus.x);
        EXPECT_EQ(vi.yaw_delta, 0.0f);
        EXPECT_EQ(vi.zoom_delta, 0.0f);
        EXPECT_EQ(vi.pan.x, 0.0f);
    }
}

// The top-down map zooms its scale within its limits and never tilts.
TEST_F(ViewInputTest, TopDownScaleAndNoTilt)
{
    use_view(WorldView::view_top_down, ViewInput::mode_top_down_map);
    CameraView t = overview_at(2000, 90 * deg);
    t.ortho_scale = 0.4f;
    set_target(t);
    struct Step
    {
        int32_t dz;
        float scale;
    };
    const Step steps[] = {{120, 0.3f}, {120, 0.2f}, {120, 0.2f}, {-120, 0.3f}};
    for (const Step& s : steps) {
        input.dz = s.dz;
        input.right = 2;
        input.dy = 50; // tilting is ignored
        vi.update();
        EXPECT_NEAR(target().ortho_scale, s.scale, 1e-6f);
        EXPECT_NEAR(target().pitch, 90 * deg, 1e-6f);
        EXPECT_EQ(target().distance, 2000.0f);
    }
    t.ortho_scale = 3.95f;
    set_target(t);
    input.dz = -120;
    vi.update();
    EXPECT_FLOAT_EQ(target().ortho_scale, 4.0f);
}

// Mode 4: Left or Right alone turns by a third of the frame's milliseconds
// in counts, both together not at all; the pitch stays in 0..30 degrees;
// the focus keeps off cells nobody can stand on.
TEST_F(ViewInputTest, FloorWalkTurnsTiltsAndKeepsOffWalls)
{
    use_view(WorldView::view_floor_walk, ViewInput::mode_floor_walk);
    struct Case
    {
        uint16_t arrows;
        float yaw;
    };
    const Case cases[] = {{0x1, 5 * count_angle * 3}, {0x2, -5 * count_angle * 3}, {0x3, 0.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.arrows);
        set_target(overview_at(0, 0.0f));
        input.arrows = k.arrows;
        vi.update();
        EXPECT_NEAR(target().heading, k.yaw, 1e-6f);
        EXPECT_EQ(target().focus.x, 0.0f); // Left and Right never pan here
    }
    set_target(overview_at(0, 25 * deg));
    input.arrows = 0;
    input.right = 2;
    input.dy = 100;
    vi.update();
    EXPECT_NEAR(target().pitch, 30 * deg, 1e-6f);
    input.dy = -1000;
    vi.update();
    EXPECT_EQ(target().pitch, 0.0f);

    // A focus floor with a wall cell two cells ahead: the focus stops short.
    const int32_t n = add_test_floor();
    Floor& f = *floor_list.get(n);
    set_test_floor_grid(f, 10, 10);
    f.get_grid_cell(4, 0)->b[0] = 1;
    world_view.focus_floor = n;
    CameraView t = overview_at(0, 0.0f);
    t.focus = {16.0f, 16.0f, 0.0f}; // cell (0, 0); Up pans along +x
    set_target(t);
    input.right = 0;
    input.dy = 0;
    input.arrows = 0x4;
    game_sys.frame_real_time = 100;
    vi.pan_time_ms = 0;
    vi.update(); // 45 units: cell (1, 0), next to nothing
    EXPECT_NEAR(target().focus.x, 61.0f, 1e-3f);
    vi.update(); // 72 more would reach the wall cell
    EXPECT_NEAR(target().focus.x, 61.0f, 1e-3f);
    world_view.focus_floor = 0;
    floor_list.free();
}

// The rotating camera turns 0.3 degrees every frame, whatever the input.
TEST_F(ViewInputTest, RotatingCameraSpins)
{
    use_view(WorldView::view_rotating, ViewInput::mode_rotate);
    set_target(overview_at(3000, 30 * deg, 45 * deg));
    input.right = 2;
    input.dx = 100;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(vi.update(), 0);
    EXPECT_NEAR(target().heading, 45 * deg - 10 * count_angle, 1e-5f);
}

// Mode 2 makes the two build controllers once; they go at free_tools.
TEST_F(ViewInputTest, ModesAndTheBuildControllers)
{
    EXPECT_EQ(vi.floor_edit_plain_mode(), 0);
    vi.set_mode(ViewInput::mode_top_down_map);
    EXPECT_EQ(vi.floor_edit, nullptr);
    vi.set_mode(ViewInput::mode_overview_map);
    EXPECT_EQ(vi.previous_mode, ViewInput::mode_top_down_map);
    FloorEdit* f = vi.floor_edit;
    ASSERT_NE(f, nullptr);
    ASSERT_NE(vi.land_edit, nullptr);
    vi.set_mode(ViewInput::mode_overview_map);
    EXPECT_EQ(vi.floor_edit, f);
    EXPECT_EQ(vi.floor_edit_plain_mode(), 1);
    f->set_mode(8);
    EXPECT_EQ(vi.floor_edit_plain_mode(), 0);
    vi.free_tools();
    EXPECT_EQ(vi.floor_edit, nullptr);
    EXPECT_EQ(vi.land_edit, nullptr);
    for (int32_t m : {-1, 8, 1000}) {
        vi.mode = m;
        EXPECT_EQ(vi.update(), 0);
    }
}

// The saved mode is one little-endian int32; a mode outside 0..7 loads as
// the overview's, and loading goes through set_mode.
TEST_F(ViewInputTest, SavedModeRoundTripsAndBadModesLoadAsTwo)
{
    vi.set_mode(ViewInput::mode_floor_walk);
    uint8_t bytes[ViewInput::saved_size];
    vi.write_section(bytes);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);

    struct Case
    {
        uint8_t bytes[4];
        int32_t mode;
    };
    const Case cases[] = {
        {{7, 0, 0, 0}, 7}, {{0, 0, 0, 0}, 0}, {{8, 0, 0, 0}, 2}, {{0xFF, 0xFF, 0xFF, 0xFF}, 2},
        {{0, 0, 0, 1}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        ViewInput loaded;
        loaded.mode = ViewInput::mode_top_down_map;
        loaded.read_section(k.bytes);
        EXPECT_EQ(loaded.mode, k.mode);
        EXPECT_EQ(loaded.previous_mode, ViewInput::mode_top_down_map);
        EXPECT_EQ(loaded.floor_edit != nullptr, k.mode == ViewInput::mode_overview_map);
    }

    TempDir dir;
    const std::string path = dir / "mode.sav";
    {
        File out;
        ASSERT_TRUE(out.create(path.c_str(), 0, 0));
        EXPECT_EQ(vi.save(out), 1);
        ASSERT_TRUE(out.write("\x01\x02", 2)); // a short record after it
    }
    File in;
    ASSERT_TRUE(in.open(path.c_str(), 0, 0));
    ViewInput loaded;
    loaded.mode = ViewInput::mode_rotate;
    EXPECT_EQ(loaded.load(in), 1);
    EXPECT_EQ(loaded.mode, ViewInput::mode_floor_walk);
    loaded.mode = ViewInput::mode_rotate;
    EXPECT_EQ(loaded.load(in), 0);
    EXPECT_EQ(loaded.mode, ViewInput::mode_rotate); // a short read changes nothing
}

} // namespace
