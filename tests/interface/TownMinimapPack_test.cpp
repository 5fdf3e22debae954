// The town on the demo pack through the whole program on the gl device: the
// new game's minimap shows the demo land's two free plots where the map
// lies in its frame, painted by the town over the map's background.
#include "MenuShot.h"

#include "grounds/Land.h"
#include "grounds/Town.h"

#include <algorithm>
#include <vector>

namespace {

using namespace pack_shots;

class TownMinimapPackDeathTest : public MenuShot
{};

TEST_F(TownMinimapPackDeathTest, UnderAnXServerTheMinimapShowsTheDemoLandsFreePlots)
{
    // A game in the demo town with its land, nothing of it bought.
    shown = [] {
        const Town* t = town_array.current_town();
        const Land* l = land_list.get(1);
        return t && t->minimap_height() > 0 && l && !l->is_bought();
    };
    std::vector<Bmp> shot;
    if (!shoot(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";
    ASSERT_EQ(shot.size(), 1u);
    const Bmp& s = shot[0];
    ASSERT_EQ(s.width, 1024);
    ASSERT_EQ(s.height, 768);
    // Inside the map's frame at the foot of the screen: free plots are
    // light green, or yellow while the land tool has their place.
    int free_plot = 0, bought_plot = 0;
    int x0 = s.width, y0 = s.height, x1 = 0, y1 = 0;
    for (int y = 642; y < 766; ++y)
        for (int x = 28; x < 218; ++x) {
            const uint32_t c = s.at(x, y);
            if (near(c, 0x80FF80, 24) || near(c, 0xFFFF80, 24)) {
                ++free_plot;
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
            bought_plot += near(c, 0x8080FF, 24) || near(c, 0xFF8040, 24);
        }
    // The 4 x 4 land of 1024 units a cell at 300 a pixel: about 14 pixels
    // a side, in one square.
    EXPECT_GE(free_plot, 12 * 12);
    EXPECT_LE(free_plot, 16 * 16);
    EXPECT_LE(x1 - x0, 16);
    EXPECT_LE(y1 - y0, 16);
    EXPECT_EQ(bought_plot, 0);
}

} // namespace
