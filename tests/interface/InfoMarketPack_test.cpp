// Tabs of the information menu through the whole program on the demo pack, on
// the gl device under a private X server: in a new game the second tab shows
// the comparison's back, its five headers in the pack's row picture and the
// headers' captions; the sixth the market research's filter buttons, list
// slider and market shares; the last the secret items' page buttons and the
// delighted guests' page.
#include "MenuShell.h"
#include "PackShots.h"

#include "detail/i_infomenu.h"
#include "menu/i_menu.h"
#include "support/Xvfb.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include <unistd.h>

namespace {

using namespace menu_shell;
using namespace pack_shots;

class InfoMarketPackDeathTest : public MenuShell
{
protected:
    // Start a game, open a tab of the information menu, a screenshot; 0 when
    // the run ended cleanly with the tab's menu shown.
    int run_tab(int tab, int menu)
    {
        static int tab_ = 0, menu_ = 0;
        tab_ = tab, menu_ = menu;
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        static bool shown = false;
        pictured = {40};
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
                static_cast<InfoMenu*>(m)->select_tab(static_cast<int8_t>(tab_));
            }
            if (frame == 39 && menu_manager.get_menu(menu_, m))
                shown = m->is_visible();
            if (frame == 45)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d shown %d\n", steps, shown ? 1 : 0);
        std::fflush(stderr);
        return result == 0 && steps >= 45 && shown ? 0 : 1;
    }
    // White glyph pixels in [x1, x2) x [y1, y2).
    static int lit(const Bmp& shot, int x1, int y1, int x2, int y2, int tolerance = 40)
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += near(shot.at(x, y), 0xFFFFFF, tolerance);
        return n;
    }
    static void expect_spots(const Bmp& shot, std::initializer_list<Spot> spots)
    {
        for (const Spot& s : spots)
            EXPECT_TRUE(near(shot.at(s.x, s.y), s.colour))
                << s.control << ": " << std::hex << shot.at(s.x, s.y) << " for " << s.colour;
    }
};

TEST_F(InfoMarketPackDeathTest, UnderAnXServerTheComparisonShowsItsHeaders)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_tab(1, 53)), testing::ExitedWithCode(0), "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The back below the list, the first and last headers' row picture, and
    // the back again where the closed option panel would lie.
    expect_spots(shot, {
                           {"back", 500, 690, 0x1E2C40},
                           {"first header", 60, 102, 0x344864},
                           {"last header", 950, 128, 0x344864},
                           {"closed panel", 500, 300, 0x1E2C40},
                       });
    // The first header's caption: light glyph pixels on its row picture.
    EXPECT_GT(lit(shot, 58, 102, 230, 128), 10);
}

TEST_F(InfoMarketPackDeathTest, UnderAnXServerTheMarketResearchShowsItsFiltersAndShares)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_tab(InfoMenu::tab_market_research, 57)), testing::ExitedWithCode(0),
                "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The chosen filter, single guests, in the held picture, the other two in
    // the row picture, the back between the list and the texts, and the
    // list's slider.
    expect_spots(shot, {
                           {"single", 30, 104, 0x1F2B3C},
                           {"double", 254, 104, 0x344864},
                           {"group", 378, 104, 0x344864},
                           {"back", 510, 400, 0x1E2C40},
                           {"back below the shares", 1000, 700, 0x1E2C40},
                       });
    EXPECT_FALSE(near(shot.at(488, 400), 0x1E2C40)) << "the slider stands on the back";
    // The captions: white glyphs on the buttons.
    for (const int left : {20, 144, 268})
        EXPECT_GT(lit(shot, left, 100, left + 120, 130), 10) << "the caption at " << left;
    // The two market share lines: light glyphs where the page writes them.
    for (const int top : {144, 170})
        EXPECT_GT(lit(shot, 540, top, 1000, top + 22, 60), 10) << "the share line at " << top;
}

TEST_F(InfoMarketPackDeathTest, UnderAnXServerTheSecretItemsPageShowsItsButtonsAndList)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_tab(InfoMenu::tab_secret_item, 58)), testing::ExitedWithCode(0),
                "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The two page buttons, the chosen one in the chosen tab's picture and
    // the other in the row picture, the back between and below them.
    expect_spots(shot, {
                           {"full satisfaction", 24, 96, 0x6080B0},
                           {"unlock items", 214, 96, 0x344864},
                           {"between the buttons", 205, 110, 0x1E2C40},
                           {"right of the buttons", 600, 110, 0x1E2C40},
                       });
    // Each button's caption: white glyphs on its row picture.
    for (const int left : {20, 210})
        EXPECT_GT(lit(shot, left + 6, 102, left + 174, 122), 10) << "the caption at " << left;
    // The delighted guests' page is the one shown: the medal account's first line.
    EXPECT_GT(lit(shot, 20, 160, 280, 184, 60), 10);
}

} // namespace
