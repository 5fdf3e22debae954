// The room detail window through the whole program on the demo pack, on
// the gl device under a private X server: in a new game the window opened
// on a lobby floor's view shows its back, its close button and its
// floor's name in the pack's pictures.
#include "MenuShell.h"
#include "PackShots.h"

#include "detail/i_roomdetail.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "menu/i_menu.h"
#include "support/TestFloor.h"
#include "support/Xvfb.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

using namespace menu_shell;
using namespace pack_shots;

class RoomDetailPackDeathTest : public MenuShell
{
protected:
    // Start a game, open the window on a lobby floor, a screenshot; 0 when the
    // run ended cleanly with the window shown.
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
            if (frame == 30 && menu_manager.get_menu(29, m)) {
                // A new game has no hotel yet: the window gets a lobby floor
                // of its own.
                Floor* f = floor_list.get(add_test_floor());
                f->level = 1;
                menu_manager.show_menu(29);
                static_cast<RoomDetail*>(m)->set_floor(f->number);
            }
            if (frame == 39 && menu_manager.get_menu(29, m))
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

TEST_F(RoomDetailPackDeathTest, UnderAnXServerTheFloorViewShowsItsWindow)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_window()), testing::ExitedWithCode(0), "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The window at the top right: its back below the panels, its close
    // button in the corner.
    const Spot spots[] = {
        {"back", 506, 300, 0x242C42},
        {"close", 1000, 24, 0xC83C3C},
    };
    for (const Spot& s : spots)
        EXPECT_TRUE(near(shot.at(s.x, s.y), s.colour))
            << s.control << ": " << std::hex << shot.at(s.x, s.y) << " for " << s.colour;
    // The floor's name: white glyph pixels in the lobby panel's name box.
    int lit = 0;
    for (int y = 88; y < 106; ++y)
        for (int x = 516; x < 700; ++x)
            lit += near(shot.at(x, y), 0xFFFFFF, 40);
    EXPECT_GT(lit, 10);
}

} // namespace
