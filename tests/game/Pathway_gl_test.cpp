// A firm's grounds in the demo town with a footpath and a pool laid on
// them, drawn through the world view on the gl device in a window of a
// private X server: the frames, kept as "pathway_tiles.png" and
// "pool_tiles.png" in the test output folder, show the tiles' models where
// the tiles were laid, the pool's basin cut into the ground with its water
// over it, and the grass of the town around them.
#include "InnGlScene.h"

#include "enfx/Water.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"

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
        if (floor)
            floor->pool = 0;
        pool_sys.free();
        pool_tile_list.clear();
        water_array.clear();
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

        // A pool of two tiles laid on the same grounds, as the cursor lays
        // it: its models go into the scene at once.
        Pool* pool = pool_sys.get(floor->get_or_create_pool());
        if (!pool)
            return "no pool";
        // A land floor's raster keeps to the terrain sectors: two tiles of
        // its second row.
        const int32_t x1 = pool->origin_x, y1 = pool->origin_y + 8;
        pool->show_preview_tiles(2, 1, x1, y1, x1 + 15, y1 + 7);
        pool->commit_preview_tiles();
        floor->mark_pool_tiles(pool->number, x1, y1, x1 + 15, y1 + 7);
        if (pool->tile_count != 2)
            return "the pool took no tiles";
        draw_frames();
        if (!shoot("pool_tiles.png"))
            return "no frame read back";
        // The basin's floor is orange; the water over it greys it, and the
        // rim where the two tiles meet has no water.
        const auto water = cell_colour(x1 + 4, y1 + 4), rim = cell_colour(x1 + 8, y1 + 4);
        const bool water_ok = !grass(water) && water[2] > rim[2] + 25;
        const bool rim_ok = orange(rim);
        const bool beside_ok = grass(cell_colour(x1 + 20, y1 + 4));
        // Seen at the water's own level, 30 units down: the water lies over
        // the first and last water cells of each tile both ways, and fades
        // out across the rim alike at both ends, so it stands centred on
        // the basin rather than off it.
        auto down = [&](float cx, float cy) {
            return at((float(x1) + cx - float(floor->width) / 2.0f) * 32.0f,
                      (float(y1) + cy - float(floor->height) / 2.0f) * 32.0f, -30.0f);
        };
        auto wet = [&](const std::array<int, 3>& c) { return !grass(c) && c[2] > rim[2] + 25; };
        auto alike = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
            return a[2] >= 0 && b[2] >= 0 && std::abs(a[2] - b[2]) < 15;
        };
        bool over_ok = true, centred_ok = true;
        for (const float t : {0.0f, 8.0f}) {
            over_ok = over_ok && wet(down(t + 1.5f, 4.5f)) && wet(down(t + 6.5f, 4.5f)) &&
                      wet(down(t + 4.5f, 1.5f)) && wet(down(t + 4.5f, 6.5f));
            centred_ok = centred_ok && alike(down(t + 0.5f, 4.5f), down(t + 7.5f, 4.5f)) &&
                         alike(down(t + 4.5f, 0.5f), down(t + 4.5f, 7.5f));
        }
        char line[256];
        std::snprintf(line, sizeof line,
                      "row %d column %d corner %d grass %d water %d rim %d beside %d over %d "
                      "centred %d",
                      row_ok, column_ok, corner_ok, notch_ok, water_ok, rim_ok, beside_ok, over_ok,
                      centred_ok);
        return line;
    }
};

using PathwayGlDeathTest = ::testing::Test;

TEST_F(PathwayGlDeathTest, TheLaidTilesAreDrawnOnTheGroundsAndNothingElse)
{
    inn_gl::expect_run_shows<PathScene>(
        "row 1 column 1 corner 1 grass 1 water 1 rim 1 beside 1 over 1 centred 1");
}

} // namespace
