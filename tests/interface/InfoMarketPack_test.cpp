// The hotel comparison through the whole program on the demo pack, on the gl
// device under a private X server: in a new game the information menu's
// second tab shows the comparison's back, its five headers in the pack's
// row picture and the headers' captions.
#include "MenuShell.h"
#include "PackShots.h"

#include "detail/i_infomenu.h"
#include "menu/i_menu.h"
#include "support/Xvfb.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

using namespace menu_shell;
using namespace pack_shots;

class InfoMarketPackDeathTest : public MenuShell
{
protected:
    // Start a game, open the comparison, a screenshot; 0 when the run ended
    // cleanly with the comparison shown.
    int run_comparison()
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
            if (frame == 30 && menu_manager.get_menu(51, m)) {
                menu_manager.show_menu(51);
                static_cast<InfoMenu*>(m)->select_tab(1);
            }
            if (frame == 39 && menu_manager.get_menu(53, m))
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

TEST_F(InfoMarketPackDeathTest, UnderAnXServerTheComparisonShowsItsHeaders)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_comparison()), testing::ExitedWithCode(0), "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The back below the list, the first and last headers' row picture, and
    // the back again where the closed option panel would lie.
    const Spot spots[] = {
        {"back", 500, 690, 0x1E2C40},
        {"first header", 60, 102, 0x344864},
        {"last header", 950, 128, 0x344864},
        {"closed panel", 500, 300, 0x1E2C40},
    };
    for (const Spot& s : spots)
        EXPECT_TRUE(near(shot.at(s.x, s.y), s.colour))
            << s.control << ": " << std::hex << shot.at(s.x, s.y) << " for " << s.colour;
    // The first header's caption: light glyph pixels on its row picture.
    int lit = 0;
    for (int y = 102; y < 128; ++y)
        for (int x = 58; x < 230; ++x)
            lit += near(shot.at(x, y), 0xFFFFFF, 40);
    EXPECT_GT(lit, 10);
}

} // namespace
