// The Demo Inn's upper floor, made from the pack's row and bitmap, shown in
// the demo town and drawn through the world view on the gl device in a
// window of a private X server: the frame, kept as "floor_inn_walls.png" in
// the test output folder, shows the brick of its front, the plaster of its
// back wall with the grass through its window band, and its floor boards.
#include "InnGlScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using inn_gl::deg;

// The inn's upper floor in the town, drawn.
class InnScene : public inn_gl::InnGlScene
{
public:
    std::string open() { return InnGlScene::open("floor"); }

    // Shows the inn's upper floor in the town, draws it from the front and
    // a little above, and tells what the frame shows where.
    std::string run()
    {
        if (!draw_to_back_buffer())
            return "no back buffer";
        frame(false);
        floor = floor_list.get(floor_list.add_new(floor_res.find("INNFLOOR")));
        if (!floor || !floor->cells)
            return "no floor from the pack's row";
        floor->set_position(4096.0f, 4096.0f, floor->position.z);
        floor->set_world_sector(world->get_sector(1));
        world_view.focus_floor = floor->number;
        floor->show_now();
        game_settings.gs.room_brightness = 1.0f;
        floor->apply_brightness();
        CameraView v = world_view.camera(WorldView::view_overview)->target;
        v.focus = {4096.0f, 4096.0f, 60.0f};
        v.heading = 90.0f * deg;
        v.pitch = 30.0f * deg;
        v.distance = 1400.0f;
        world_view.camera(WorldView::view_overview)->init_states(v, v);
        for (int i = 0; i < 3; ++i) {
            ++game_sys.total_real_time;
            frame(true);
        }
        if (!shoot("floor_inn_walls.png"))
            return "no frame read back";
        // The front's outer face (row 0, towards the street): brick red.
        const auto brick = at(0.0f, -15.0f * 32.0f, 80.0f);
        const bool brick_ok = brick[0] > 2 * brick[1] && brick[1] > brick[2];
        // The back wall's inner face (row 29) between its windows: plaster,
        // red and green alike, blue below them.
        auto plaster_like = [](const std::array<int, 3>& c) {
            return c[0] > 40 && std::abs(c[0] - c[1]) < 25 && c[1] > c[2] + 10;
        };
        const bool plaster_ok = plaster_like(at(0.0f, 14.0f * 32.0f, 80.0f));
        // The window band of cells 10..13 in that wall: the grass behind it;
        // below the band the wall again.
        const auto window = at(-8.0f * 32.0f, 14.0f * 32.0f, 80.0f);
        const bool window_ok = window[1] > window[0] && window[1] > window[2];
        const bool below_ok = plaster_like(at(-8.0f * 32.0f, 14.0f * 32.0f, 20.0f));
        // The boards in the middle: brown, less red than the brick.
        const auto boards = at(0.0f, 0.0f, 0.0f);
        const bool boards_ok =
            boards[0] > boards[1] + 20 && boards[1] > boards[2] && boards[0] < 2 * boards[1];
        char line[128];
        std::snprintf(line, sizeof line, "brick %d plaster %d window %d below %d boards %d",
                      brick_ok, plaster_ok, window_ok, below_ok, boards_ok);
        return line;
    }
};

using FloorGlDeathTest = ::testing::Test;

TEST_F(FloorGlDeathTest, TheInnsWallsWindowsAndFloorAreDrawnThroughTheWorldView)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    // In a child: SDL picks its video driver once per process.
    EXPECT_EXIT(
        {
            std::string seen;
            {
                InnScene scene;
                const std::string why = scene.open();
                seen = why.empty() ? scene.run() : "not up: " + why;
                scene.close();
            }
            std::fprintf(stderr, "%s\n", seen.c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "brick 1 plaster 1 window 1 below 1 boards 1");
}

} // namespace
