// The score page through the whole program on the demo pack under a private
// X server: F5 in the game opens the information menu on the score, whose
// page shows its texts and the history graph's zero band.
#include "MenuShell.h"
#include "PackShots.h"
#include "en/Input.h"
#include "support/Xvfb.h"
#include "win32/Clock.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

using namespace menu_shell;
using namespace pack_shots;

constexpr int scan_f5 = 0x3f;

class InfoScorePackDeathTest : public MenuShell
{
protected:
    // Start on the main menu; in the game F5, a screenshot of the page. 0
    // when the run ended cleanly.
    int run_score()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        pictured = {40};
        on_drawn = [](int frame) {
            if (frame == 40)
                game_sys.screenshot();
        };
        on_step = [](int frame) {
            int32_t x = 0, y = 0;
            if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
                click_at(x, y);
            if (frame == 30)
                input.push_event(input_key_press, plat::get_tick_count(), scan_f5);
            if (frame == 45)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d\n", steps);
        std::fflush(stderr);
        return result == 0 && steps >= 45 ? 0 : 1;
    }
};

TEST_F(InfoScorePackDeathTest, UnderAnXServerFFiveShowsTheScorePageWithItsGraph)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_score()), testing::ExitedWithCode(0), "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The graph area spans (490, 160)-(990, 440): its zero band is red
    // across the whole width wherever the scores put it.
    int red = 0;
    for (int y = 160; y <= 440; ++y)
        for (int x = 490; x <= 990; x += 10)
            red += near(shot.at(x, y), 0xFF0000, 40);
    EXPECT_GE(red, 40);
    // The score texts: white glyph pixels in the text box.
    int lit = 0;
    for (int y = 160; y < 420; ++y)
        for (int x = 30; x < 330; ++x)
            lit += near(shot.at(x, y), 0xFFFFFF, 40);
    EXPECT_GT(lit, 50);
}

} // namespace
