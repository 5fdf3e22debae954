// The gallery from the demo pack on the gl device: opened over the game, its
// panel and tab buttons show the pictures the pack gives them.
#include "MenuShot.h"

#include "menu/i_menu.h"

namespace {

using namespace pack_shots;

class GalleryPackDeathTest : public MenuShot
{};

TEST_F(GalleryPackDeathTest, UnderAnXServerTheGalleryShowsItsPanelAndTabButtons)
{
    actions[30] = [] { menu_manager.show_menu(60); };
    shown = [] { return menu_up(60); };
    std::vector<Bmp> shot;
    if (!shoot(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";
    // The 900 by 600 panel in the middle of the screen, its left margin
    // beside the tab's panel, and the unselected video tab's button.
    expect_spots(shot[0], {{"panel margin", 66, 384, 0x3C2864},
                           {"panel foot", 512, 682, 0x3C2864},
                           {"video tab", 423, 109, 0x96D23C}});
}

} // namespace
