// The menus on the demo pack through the whole program: headless, the
// start-up's display-mode change makes the backdrop, the container, the
// main menu and the game screen's bars while the screens the pack does not
// hold yet fail quietly, and mode changes leave nothing behind; under a
// private X server on the gl device, screenshots show the main menu's
// pictures in both layouts over its backdrop town, a click on its exit
// button ends the run with 0, and the start button opens a game whose bars
// show their pictures.
#include "MenuShell.h"
#include "PackShots.h"

#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/KeyState.h"
#include "en2d/View2D.h"
#include "ilib/Mem.h"
#include "menu/i_menu.h"
#include "screens/i_loadingscreen.h"
#include "support/Xvfb.h"
#include "win32/Clock.h"
#include "win32/MsgBox.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\n"
           "leak:libglapi\nleak:libdrm\nleak:libxcb\nleak:libX11\nleak:libEGL\nleak:libdbus\n";
}

namespace {

using namespace menu_shell;
using namespace pack_shots;

int boxes = 0;
int count_box(const char*, const char*, uint32_t)
{
    ++boxes;
    return 0;
}

std::set<std::string> root_dialogs()
{
    std::set<std::string> out;
    for (uint32_t i = 0; i < dialog_manager.root.member_count(); ++i)
        if (const DialogObject* o = dialog_manager.root.member_at(i))
            out.insert(o->name ? o->name : "");
    return out;
}

bool shown(const char* name)
{
    for (uint32_t i = 0; i < dialog_manager.root.member_count(); ++i) {
        const DialogObject* o = dialog_manager.root.member_at(i);
        if (o && o->name && std::string(o->name) == name)
            return o->has_flags(DialogObject::flag_shown);
    }
    return false;
}

using MenuPack = MenuShell;

TEST_F(MenuPack, HeadlessTheStartUpShowsTheMainMenuAndTheRestFailQuietly)
{
    boxes = 0;
    plat::set_box_answer_hook(count_box);
    std::set<std::string> made;
    bool main_shown = false, main_1280 = false;
    std::vector<uint32_t> objects, blocks;
    on_step = [&](int frame) {
        if (frame == 2) {
            made = root_dialogs();
            main_shown = shown("MainMenu");
        }
        // Mode changes make every dialog again: the same number each time,
        // and the tracked memory comes back to what it was.
        if (frame >= 3 && frame <= 6) {
            game_sys.change_display_mode(frame % 2 ? 4 : 2);
            if (frame == 5)
                main_1280 = shown("MainMenu_1280");
            objects.push_back(dialog_manager.object_count());
            blocks.push_back(uint32_t(mem.block_count()));
        }
        if (frame == 8)
            post_close_request();
    };
    ASSERT_EQ(run(), 0);
    plat::set_box_answer_hook(nullptr);
    EXPECT_EQ(made, (std::set<std::string>{"MainDummy",
                                           "ResortMenu",
                                           "MainMenu",
                                           "TopMenu",
                                           "BottomMenu",
                                           "TimeAdvancedDialog",
                                           "HelpMessageMenu",
                                           "ChangeFloorMenu",
                                           "Satisfaction100Dialog",
                                           "AwardBox",
                                           "GameMenu",
                                           "LoadGameMenu",
                                           "SaveGameMenu",
                                           "LoadLayoutMenu",
                                           "SaveLayoutMenu",
                                           "LoadFirmMenu",
                                           "SaveFirmMenu",
                                           "ItemMenu",
                                           "ItemListEx",
                                           "RoomTypeList",
                                           "RoomIDList",
                                           "TextureList",
                                           "BuyLandMenu",
                                           "BuyLandList",
                                           "LandModeMenu",
                                           "FirmNameMenu",
                                           "InfoMenu",
                                           "InfoSubMenuCompanyInfo",
                                           "InfoSubMenuDuzavList",
                                           "InfoSubMenuDuzavComparison",
                                           "InfoSubMenuMarketResearch",
                                           "InfoSubMenuDuzavDetails",
                                           "InfoSubMenuScoreAndGoal",
                                           "InfoSubMenuSecretItem",
                                           "OptionMenu",
                                           "TipsBox",
                                           "HelpBoxDialog",
                                           "MessageNewsBox1",
                                           "MessageNewsBox2",
                                           "MessageLogMenu",
                                           "CampaignMenu",
                                           "DuzavCampaignMenu",
                                           "SandBoxMenu",
                                           "RandomCampaignMenu",
                                           "RandomGameMenu",
                                           "CreditMenu",
                                           "RandomCampaignSettingMenu",
                                           "HallofFameMenu",
                                           "TutorialInterface",
                                           "IntroMenu",
                                           "EndGameMenu",
                                           "FinalScoreMenu",
                                           "CaptureVideoMenu",
                                           "Gallery"}));
    EXPECT_TRUE(main_shown);
    EXPECT_TRUE(main_1280);
    EXPECT_EQ(boxes, 0) << "the screens without a description said nothing";
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0], objects[2]);
    EXPECT_EQ(objects[1], objects[3]);
    EXPECT_EQ(blocks[0], blocks[2]);
    EXPECT_EQ(blocks[1], blocks[3]);
    // The game cycle's system start once, and each mode change.
    EXPECT_EQ(services->log.count("menu.init"), 6);
    EXPECT_EQ(dialog_manager.object_count(), 0u) << "freed with the shell";
}

// ---- under a private X server

class MenuPackDeathTest : public MenuShell
{
protected:
    // The run on the gl device: screenshots after 5 frames in 1024 x 768
    // and after 10 in the 1280 layout, then a click on the exit button.
    // 0 when the click ended the run cleanly.
    int run_and_click()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(120);
        on_drawn = [](int frame) {
            if (frame == 5 || frame == 10)
                game_sys.screenshot();
        };
        on_step = [](int frame) {
            if (frame == 6)
                game_sys.change_display_mode(4);
            if (frame == 12)
                click_exit();
            if (frame == 200)
                post_close_request(); // the click did not end it
        };
        const int result = run();
        std::fprintf(stderr, "frames %d\n", steps);
        std::fflush(stderr);
        return result == 0 && steps < 200 ? 0 : 1;
    }
    static void click_exit()
    {
        DialogObject* menu = nullptr;
        if (!menu_manager.get_menu_dialog(4, menu))
            return;
        const DialogObject* e = Menu::object_of(Menu::find_in(menu->id, "MainMenuExitButton_1280"));
        if (!e)
            return;
        const uint32_t t = plat::get_tick_count();
        key_state.push_move((e->rect.x1 + e->rect.x2) / 2, (e->rect.y1 + e->rect.y2) / 2, t);
        key_state.push_button(0, true, t);
        key_state.push_button(0, false, t);
    }
};

TEST_F(MenuPackDeathTest, UnderAnXServerTheMainMenuShowsItsPicturesInBothLayouts)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_and_click()), testing::ExitedWithCode(0), "frames");

    const Bmp small = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    const Bmp large = read_bmp(pack / "ScreenShot/Tavrin-001.BMP");
    ASSERT_EQ(small.width, 1024);
    ASSERT_EQ(small.height, 768);
    ASSERT_EQ(large.width, 1280);
    ASSERT_EQ(large.height, 1024);
    const struct
    {
        const Bmp& shot;
        std::vector<Spot> spots;
        int title_x, title_y;
    } layouts[] = {
        {small,
         {{"prev", 382, 315, 0xC83C3C}, {"next", 642, 315, 0x3CC83C}, {"exit", 512, 620, 0x3C3CC8}},
         312,
         100},
        {large,
         {{"prev", 510, 435, 0xC83C3C}, {"next", 770, 435, 0x3CC83C}, {"exit", 640, 880, 0x3C3CC8}},
         440,
         140},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.shot.width);
        // Behind the controls the backdrop town turns: its bright sky (not
        // the darker clear colour) in the top band and its ground in the
        // bottom band, wherever the turning camera has put them.
        auto is_sky = [](uint32_t c) {
            return channel(c, 0) > 180 && channel(c, 0) > channel(c, 8) &&
                   channel(c, 0) > channel(c, 16);
        };
        auto is_ground = [](uint32_t c) {
            return channel(c, 8) > channel(c, 16) + 40 && channel(c, 8) > channel(c, 0) + 40;
        };
        int sky = 0, ground = 0;
        for (int y = 5; y < 120; y += 8)
            for (int x = 5; x < l.shot.width; x += 16)
                sky += is_sky(l.shot.at(x, y));
        for (int y = l.shot.height - 120; y < l.shot.height - 5; y += 8)
            for (int x = 5; x < l.shot.width; x += 16)
                ground += is_ground(l.shot.at(x, y));
        EXPECT_GT(sky, 0);
        EXPECT_GT(ground, 0);
        for (const Spot& s : l.spots) {
            SCOPED_TRACE(s.control);
            EXPECT_TRUE(near(l.shot.at(s.x, s.y), s.colour))
                << std::hex << l.shot.at(s.x, s.y) << " for " << s.colour;
        }
        // The title's text: white glyph pixels in its box.
        int lit = 0;
        for (int y = l.title_y; y < l.title_y + 40; ++y)
            for (int x = l.title_x; x < l.title_x + 400; ++x)
                lit += near(l.shot.at(x, y), 0xFFFFFF, 40);
        EXPECT_GT(lit, 20);
    }
}

class GameFramePackDeathTest : public MenuShell
{
protected:
    // Start on the main menu, 30 frames, a screenshot; a click on the bar's
    // collapse button, a second screenshot. 0 when the run ended cleanly.
    int run_game()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        on_drawn = [](int frame) {
            if (frame == 35 || frame == 45)
                game_sys.screenshot();
        };
        on_step = [](int frame) {
            int32_t x = 0, y = 0;
            if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
                click_at(x, y);
            // The bar's collapse button, pressed and released a frame apart.
            if (frame == 38 && control_centre(18, "MinButton", x, y)) {
                const uint32_t t = plat::get_tick_count();
                key_state.push_move(x, y, t);
                key_state.push_button(0, true, t);
            }
            if (frame == 39)
                key_state.push_button(0, false, plat::get_tick_count());
            if (frame == 50)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d\n", steps);
        std::fflush(stderr);
        return result == 0 && steps >= 50 ? 0 : 1;
    }
};

TEST_F(GameFramePackDeathTest, UnderAnXServerStartOpensTheGameWithItsBarsAndTheBarCollapses)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_game()), testing::ExitedWithCode(0), "frames");

    const Bmp game = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    const Bmp collapsed = read_bmp(pack / "ScreenShot/Tavrin-001.BMP");
    ASSERT_EQ(game.width, 1024);
    ASSERT_EQ(game.height, 768);
    ASSERT_EQ(collapsed.width, 1024);
    // The top bar's ground between its buttons and the normal-speed button
    // held at normal speed; the bottom bar's group and the minimap's frame
    // and picture.
    const Spot spots[] = {
        {"top bar", 166, 18, 0x14285A},
        {"normal speed", 50, 18, 0x157E2A},
        {"bottom group", 600, 740, 0x5A3C14},
        {"minimap frame", 30, 700, 0x145A3C},
    };
    for (const Spot& s : spots)
        EXPECT_TRUE(near(game.at(s.x, s.y), s.colour))
            << s.control << ": " << std::hex << game.at(s.x, s.y) << " for " << s.colour;
    // The minimap's own texture stands in place of the pack's picture.
    EXPECT_FALSE(near(game.at(120, 700), 0x286E32)) << "the pack's picture";
    // The cash text: white glyph pixels on the bar.
    int lit = 0;
    for (int y = 8; y < 28; ++y)
        for (int x = 170; x < 320; ++x)
            lit += near(game.at(x, y), 0xFFFFFF, 40);
    EXPECT_GT(lit, 10);

    // The camera's outline: red pixels inside the map's frame.
    int outline = 0;
    for (int y = 642; y < 766; ++y)
        for (int x = 28; x < 218; ++x)
            outline += near(game.at(x, y), 0xFF0000, 60);
    EXPECT_GT(outline, 10);

    // Collapsed: the expand button stands at the foot, in the bar's corner.
    EXPECT_TRUE(near(collapsed.at(12, 756), 0x8CFA6E)) << std::hex << collapsed.at(12, 756);
    EXPECT_TRUE(near(game.at(12, 650), 0xFA8CC8)) << "the collapse button before";
    // Where the map was, the world's ground shows through.
    int ground = 0;
    for (int y = 650; y < 760; y += 10)
        for (int x = 40; x < 210; x += 10) {
            const uint32_t c = collapsed.at(x, y);
            ground += channel(c, 8) > channel(c, 16) + 40 && channel(c, 8) > channel(c, 0) + 40;
        }
    EXPECT_GT(ground, 150);
}

} // namespace

namespace {

class GameMenuPackDeathTest : public MenuShell
{
protected:
    // Start on the main menu; in the game a click on the top bar's system
    // menu button, a screenshot of the open menu. 0 when the run ended
    // cleanly.
    int run_menu()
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
            if (frame == 30 && control_centre(16, "TopMenuMainMenuButton", x, y))
                click_at(x, y);
            if (frame == 45)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d\n", steps);
        std::fflush(stderr);
        return result == 0 && steps >= 45 ? 0 : 1;
    }
};

TEST_F(GameMenuPackDeathTest, UnderAnXServerTheTopBarsButtonOpensTheSystemMenu)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_menu()), testing::ExitedWithCode(0), "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The menu in the middle of the screen: its panel, then its buttons
    // top to bottom in their colours.
    const Spot spots[] = {
        {"panel", 360, 224, 0x243448},     {"continue", 400, 278, 0x3C965A},
        {"save game", 400, 324, 0x3C6EAA}, {"load game", 400, 370, 0x966E3C},
        {"options", 400, 416, 0xBE7828},   {"to the main menu", 400, 462, 0x8C4696},
        {"quit", 400, 508, 0xAA3C3C},      {"retire, in the right column", 600, 462, 0x5A64A0},
    };
    for (const Spot& s : spots)
        EXPECT_TRUE(near(shot.at(s.x, s.y), s.colour))
            << s.control << ": " << std::hex << shot.at(s.x, s.y) << " for " << s.colour;
}

} // namespace

namespace {

class LoadingPackDeathTest : public MenuShell
{
protected:
    // On the main menu the loading screen of a game start at 50 %; its
    // frame is taken before the present, as the shot reads the back buffer.
    // 0 when the run ended cleanly.
    int run_loading()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        on_step = [](int frame) {
            if (frame == 10) {
                loading_screen.begin(LoadingScreen::kind_game_start);
                loading_screen.percent = 50;
                loading_screen.draw_background();
                loading_screen.draw_bar();
                view2d.prepare();
                game_sys.screenshot();
                loading_screen.present();
                loading_screen.end();
            }
            if (frame == 14)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d\n", steps);
        std::fflush(stderr);
        return result == 0 && steps >= 14 ? 0 : 1;
    }
};

TEST_F(LoadingPackDeathTest, UnderAnXServerTheLoadingScreenShowsItsPictureAndBar)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_loading()), testing::ExitedWithCode(0), "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    const uint32_t background = 0x1E6434, full = 0x3CAAE8, empty = 0x606060;
    EXPECT_TRUE(near(shot.at(2, 2), background)) << std::hex << shot.at(2, 2);
    EXPECT_TRUE(near(shot.at(1021, 765), background)) << std::hex << shot.at(1021, 765);
    // Row 745: the full bar to column 777, the empty bar from 778 to 998.
    int full_pixels = 0, empty_pixels = 0;
    for (int x = 555; x <= 777; ++x)
        full_pixels += near(shot.at(x, 745), full);
    for (int x = 778; x <= 998; ++x)
        empty_pixels += near(shot.at(x, 745), empty);
    EXPECT_EQ(full_pixels, 777 - 555 + 1);
    EXPECT_EQ(empty_pixels, 998 - 778 + 1);
    EXPECT_TRUE(near(shot.at(1005, 745), background)) << "past the bar";
}

} // namespace
