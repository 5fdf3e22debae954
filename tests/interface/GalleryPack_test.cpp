// The gallery from the demo pack on the gl device: opened over the game, its
// panel and tab buttons show the pictures the pack gives them.

#include "MenuShell.h"
#include "PackShots.h"

#include "en/GameSys.h"
#include "menu/i_menu.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

using namespace menu_shell;
using namespace pack_shots;

class GalleryPackDeathTest : public MenuShell
{
protected:
    // Start the game from the main menu, open the gallery and take a shot of
    // it. 0 when the run ended cleanly.
    int run_gallery()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        on_drawn = [](int frame) {
            if (frame == 40)
                game_sys.screenshot();
        };
        on_step = [](int frame) {
            int32_t x = 0, y = 0;
            if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
                click_at(x, y);
            if (frame == 30)
                menu_manager.show_menu(60);
            if (frame == 45)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d\n", steps);
        std::fflush(stderr);
        return result == 0 && steps >= 45 ? 0 : 1;
    }
};

TEST_F(GalleryPackDeathTest, UnderAnXServerTheGalleryShowsItsPanelAndTabButtons)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_gallery()), testing::ExitedWithCode(0), "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The 900 by 600 panel in the middle of the screen, its left margin
    // beside the tab's panel, and the unselected video tab's button.
    const Spot spots[] = {
        {"panel margin", 66, 384, 0x3C2864},
        {"panel foot", 512, 682, 0x3C2864},
        {"video tab", 423, 109, 0x96D23C},
    };
    for (const Spot& s : spots)
        EXPECT_TRUE(near(shot.at(s.x, s.y), s.colour))
            << s.control << ": " << std::hex << shot.at(s.x, s.y) << " for " << s.colour;
}

} // namespace
