// The information menu's company page through the whole program on the demo
// pack, on the gl device under a private X server: in a new game the menu
// opens on the company page (there is no hotel yet) and its graphs page
// shows the page buttons, each graph's red zero line along its bottom and
// the start money in the cash and assets graphs' last month.
#include "MenuShell.h"
#include "PackShots.h"

#include "detail/i_infosubmenucompanyinfo.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "support/Xvfb.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

using namespace menu_shell;
using namespace pack_shots;

class InfoCompanyPackDeathTest : public MenuShell
{
protected:
    // Start a game, open the menu, pick the graphs page, a screenshot; 0 when
    // the run ended cleanly with the company page shown.
    int run_page()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        static bool shown = false;
        // Counted from the first frame of the game: a loaded machine starts it later.
        static int opened = 0;
        on_drawn = [](int frame) {
            if (opened && frame == opened + 10)
                game_sys.screenshot();
        };
        pictured.emplace();
        on_step = [this](int frame) {
            int32_t x = 0, y = 0;
            if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
                click_at(x, y);
            if (!opened && frame > 4 && game_sys.screen == GameSys::screen_game) {
                opened = frame;
                pictured = {opened + 10};
                menu_manager.show_menu(51);
            }
            if (opened && frame == opened + 2 &&
                control_centre(55, "InfoSubMenuCompanyInfoFinancialGraphsButton", x, y))
                click_at(x, y);
            Menu* m = nullptr;
            if (opened && frame == opened + 9 && menu_manager.get_menu(55, m))
                shown =
                    m->is_visible() && static_cast<InfoSubMenuCompanyInfo*>(m)->current_page == 3;
            if ((opened && frame == opened + 15) || frame == 600)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d shown %d\n", steps, shown ? 1 : 0);
        std::fflush(stderr);
        return result == 0 && shown ? 0 : 1;
    }
};

TEST_F(InfoCompanyPackDeathTest, UnderAnXServerTheGraphsPageShowsItsButtonsAndZeroLines)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_page()), testing::ExitedWithCode(0), "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The page buttons down the left, their pictures beside the captions; the
    // page's back between them and the panel.
    const Spot spots[] = {
        {"profile button", 14, 110, 0x344864}, {"awards button", 14, 330, 0x344864},
        {"back", 165, 400, 0x1E2C40},          {"revenue area", 300, 200, 0x10141C},
        {"assets area", 700, 500, 0x10141C},
    };
    for (const Spot& s : spots)
        EXPECT_TRUE(near(shot.at(s.x, s.y), s.colour))
            << s.control << ": " << std::hex << shot.at(s.x, s.y) << " for " << s.colour;
    // The start money is the cash and the assets of the current month, the
    // graphs' last column.
    EXPECT_TRUE(near(shot.at(570, 660), 0x14FF14, 30)) << std::hex << shot.at(570, 660);
    EXPECT_TRUE(near(shot.at(985, 660), 0x14FF14, 30)) << std::hex << shot.at(985, 660);
    EXPECT_TRUE(near(shot.at(400, 660), 0x10141C)) << "the months before hold nothing";
    // No series goes below 0: each zero line lies on its area's bottom edge,
    // drawn in red.
    for (const int x0 : {190, 605}) {
        for (const int ybase : {126, 431}) {
            int red = 0;
            for (int y = ybase + 240; y < ybase + 258; ++y)
                for (int x = x0 + 20; x < x0 + 360; x += 20)
                    red += near(shot.at(x, y), 0xFF0000, 30);
            EXPECT_GT(red, 10) << x0 << "," << ybase;
        }
    }
}

} // namespace
