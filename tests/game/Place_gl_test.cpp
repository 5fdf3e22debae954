// The demo town's building site with its plot marker, drawn through the
// world view on the gl device in a window of a private X server: the frame,
// kept as "place_marker.png" in the test output folder, tints the other
// group's plot green and rims the player's plot with blue bands, and leaves
// the inside of the player's cells as the ground shows them.
#include "InnGlScene.h"

#include "firms/Group.h"
#include "grounds/Land.h"
#include "grounds/Place.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class PlaceScene : public inn_gl::InnGlScene
{
public:
    Place* place = nullptr;

    std::string open() { return InnGlScene::open("place"); }

    // The colour drawn at a world point; none off the screen.
    std::array<int, 3> colour_at(float x, float y) const
    {
        int32_t sx = -1, sy = -1;
        const D3DVECTOR p{x, y, place->box_min.z + 5.0f};
        if (!world_view.camera3d->world_to_screen(p, sx, sy) || sx < 0 || sy < 0 ||
            sx >= int32_t(desc.Width) || sy >= int32_t(desc.Height))
            return {-1, -1, -1};
        const uint32_t c = pixels[size_t(sy) * desc.Width + size_t(sx)];
        return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
    }

    std::string run()
    {
        if (!draw_to_back_buffer())
            return "no back buffer";
        frame(false);
        place = place_list.get(place_list.find_by_name("DEMOLAND1"));
        if (!place || !place->world)
            return "no building site in the town";
        if (!place->get_land())
            place->create_land(); // the world was read before the tables
        Land* land = place->get_land();
        if (!land)
            return "no land of the site";
        // The player owns plot 1, the left half of the site.
        group_list.player_group_number = group_list.add_new("Demo", "DM", 1000.0f);
        for (int32_t j = 0; j < land->height; ++j)
            for (int32_t i = 0; i < land->width; ++i)
                if (LandCell* c = land->get_cell(i, j); c && c->plot() == 1)
                    c->group = uint8_t(group_list.player_group_number);

        CameraView v = world_view.camera(WorldView::view_overview)->target;
        v.focus = {4096.0f, 4096.0f, place->box_min.z};
        v.heading = 90.0f * inn_gl::deg;
        v.pitch = 80.0f * inn_gl::deg;
        v.distance = 5000.0f;
        world_view.camera(WorldView::view_overview)->init_states(v, v);
        draw_frames();
        if (!shoot("place_ground.png"))
            return "no frame read back";
        // Points of the site: the other group's plot, the player's left
        // band and the inside of a player's cell.
        const float band_x = place->box_min.x + 32.0f, inside_x = place->box_min.x + 512.0f;
        const float other_x = place->box_min.x + 3.0f * 1024.0f - 512.0f;
        const float y = place->box_min.y + 1.5f * 1024.0f;
        const auto other0 = colour_at(other_x, y), band0 = colour_at(band_x, y),
                   inside0 = colour_at(inside_x, y);

        place->create_actor();
        draw_frames();
        if (!shoot("place_marker.png"))
            return "no frame read back";
        const auto other = colour_at(other_x, y), band = colour_at(band_x, y),
                   inside = colour_at(inside_x, y);
        place->free_actor();
        group_list.clear();
        if (other0[0] < 0 || band0[0] < 0 || inside0[0] < 0)
            return "the site is off the screen";
        const bool green_ok =
            other[1] > other0[1] + 15 && other[1] > other[0] + 40 && other[1] > other[2] + 40;
        const bool blue_ok = band[2] > band0[2] + 40 && band[2] > band[0] + 40;
        const bool inside_ok = std::abs(inside[0] - inside0[0]) < 8 &&
                               std::abs(inside[1] - inside0[1]) < 8 &&
                               std::abs(inside[2] - inside0[2]) < 8;
        char line[256];
        std::snprintf(line, sizeof line,
                      "green %d blue %d inside %d (%d %d %d / %d %d %d / %d %d %d)", green_ok,
                      blue_ok, inside_ok, other[0], other[1], other[2], band[0], band[1], band[2],
                      inside[0], inside[1], inside[2]);
        return line;
    }
};

using PlaceGlDeathTest = ::testing::Test;

TEST_F(PlaceGlDeathTest, TheMarkerTintsOtherPlotsAndRimsThePlayersOwn)
{
    inn_gl::expect_run_shows<PlaceScene>("green 1 blue 1 inside 1");
}

} // namespace
