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

// The inn's upper floor in the town, drawn.
class InnScene : public inn_gl::InnGlScene
{
public:
    std::string open() { return InnGlScene::open("floor"); }

    // Shows the inn's upper floor in the town, draws it from the front and
    // a little above, and tells what the frame shows where.
    std::string run()
    {
        if (std::string why = show_floor(); !why.empty())
            return why;
        look_from_front();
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
    inn_gl::expect_run_shows<InnScene>("brick 1 plaster 1 window 1 below 1 boards 1");
}

} // namespace
