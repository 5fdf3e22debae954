// The unit detail window through the whole program on the demo pack, on
// the gl device under a private X server: in a new game the window opened
// on a unit shows its back and its close button in the pack's pictures.
#include "MenuShell.h"
#include "PackShots.h"

#include "detail/i_unitdetail.h"
#include "menu/i_menu.h"
#include "support/Xvfb.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

using namespace menu_shell;
using namespace pack_shots;

class UnitDetailPackDeathTest : public MenuShell
{
protected:
    // Start a game, open the window on a unit of the pack's first row, a
    // screenshot; 0 when the run ended cleanly with the window shown.
    int run_window()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        static bool shown = false;
        on_drawn = [](int frame) {
            if (frame == 40)
                game_sys.screenshot();
        };
        on_step = [](int frame) {
            int32_t x = 0, y = 0;
            if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
                click_at(x, y);
            Menu* m = nullptr;
            if (frame == 30 && unit_res.count >= 1 && menu_manager.get_menu(28, m)) {
                static_cast<UnitDetail*>(m)->shown_unit = unit_array.add_unit(1, 0);
                menu_manager.show_menu(28);
            }
            if (frame == 39 && menu_manager.get_menu(28, m))
                shown = m->is_visible();
            if (frame == 45)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d shown %d\n", steps, shown ? 1 : 0);
        std::fflush(stderr);
        return result == 0 && steps >= 45 && shown ? 0 : 1;
    }
};

TEST_F(UnitDetailPackDeathTest, UnderAnXServerAUnitShowsItsWindow)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_window()), testing::ExitedWithCode(0), "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The window at the top right, below the panels: its back beside the
    // model and its close button in the corner.
    const Spot spots[] = {
        {"back", 894, 200, 0x283046},
        {"close", 989, 105, 0xBE4646},
    };
    for (const Spot& s : spots)
        EXPECT_TRUE(near(shot.at(s.x, s.y), s.colour))
            << s.control << ": " << std::hex << shot.at(s.x, s.y) << " for " << s.colour;
}

} // namespace
