// A firm's grounds in the demo town with a footpath laid on them, drawn
// through the world view on the gl device in a window of a private X
// server: the frame, kept as "pathway_tiles.png" in the test output folder,
// shows the path tiles' models where the tiles were laid and the grass of
// the town around them.
#include "InnGlScene.h"

#include "grounds/Pathway.h"
#include "grounds/Pathways.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class PathScene : public inn_gl::InnGlScene
{
public:
    Pathway* path = nullptr;

    std::string open() { return InnGlScene::open("pathway"); }
    void close()
    {
        pathways.free();
        path_tile_list.clear();
        InnGlScene::close();
    }

    // The colour drawn at a cell's centre; none off the screen.
    std::array<int, 3> cell_colour(int32_t cx, int32_t cy) const
    {
        return at((float(cx) - float(floor->width) / 2.0f + 0.5f) * 32.0f,
                  (float(cy) - float(floor->height) / 2.0f + 0.5f) * 32.0f, 2.0f);
    }

    std::string run()
    {
        if (!draw_to_back_buffer())
            return "no back buffer";
        frame(false);
        floor = floor_list.get(floor_list.add_new(floor_res.find("LANDFLR")));
        if (!floor)
            return "no land floor from the pack's row";
        floor->set_size(32, 32);
        if (!floor->alloc_grid())
            return "no grid";
        floor->set_position(4096.0f, 4096.0f, floor->position.z);
        floor->set_world_sector(world->get_sector(1));
        world_view.focus_floor = floor->number;
        path = pathways.get(floor->get_or_create_pathway());
        if (!path)
            return "no pathway";
        // An L of kind 2: a row of four tiles and a column of three from its
        // end, as the cursor lays them.
        path->show_preview_tiles(2, 1, 0, 0, 15, 3);
        path->commit_preview_tiles();
        path->show_preview_tiles(2, 1, 12, 4, 15, 11);
        path->commit_preview_tiles();
        floor->show_now();
        CameraView v = world_view.camera(WorldView::view_overview)->target;
        v.focus = {4096.0f, 4096.0f, floor->position.z};
        v.heading = 90.0f * inn_gl::deg;
        v.pitch = 80.0f * inn_gl::deg;
        v.distance = 1600.0f;
        world_view.camera(WorldView::view_overview)->init_states(v, v);
        draw_frames();
        if (!shoot("pathway_tiles.png"))
            return "no frame read back";
        // The tiles' demo models are orange; the town's ground is grass.
        auto orange = [](const std::array<int, 3>& c) {
            return c[0] > 120 && c[0] > c[1] + 40 && c[1] > c[2];
        };
        auto grass = [](const std::array<int, 3>& c) {
            return c[1] > c[0] + 20 && c[1] > c[2] + 20;
        };
        const bool row_ok = orange(cell_colour(2, 2)) && orange(cell_colour(9, 1));
        const bool column_ok = orange(cell_colour(13, 9));
        const bool corner_ok = orange(cell_colour(14, 1));
        const bool notch_ok = grass(cell_colour(6, 8)) && grass(cell_colour(25, 25));
        char line[256];
        std::snprintf(line, sizeof line, "row %d column %d corner %d grass %d", row_ok, column_ok,
                      corner_ok, notch_ok);
        return line;
    }
};

using PathwayGlDeathTest = ::testing::Test;

TEST_F(PathwayGlDeathTest, TheLaidTilesAreDrawnOnTheGroundsAndNothingElse)
{
    inn_gl::expect_run_shows<PathScene>("row 1 column 1 corner 1 grass 1");
}

} // namespace
