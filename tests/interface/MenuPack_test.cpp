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
#include "ilib/AsyncFile.h"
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
#include <utility>
#include <vector>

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
                                           "Gallery",
                                           "DemoInterface",
                                           "ItemClassList",
                                           "ItemTypeList",
                                           "ItemList"}));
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
    // The run on the gl device: a screenshot from frame 5 in 1024 x 768 and
    // one from the fourth frame after the change to the 1280 layout, then a
    // click on the exit button. Each shot waits until the loader has read
    // what the frame asked for (the backdrop town's textures come in the
    // background), so that a busy machine shows what an idle one shows.
    // 0 when the click ended the run cleanly.
    int run_and_click()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        static int shots = 0, changed = 0;
        on_drawn = [](int frame) {
            const int due = shots == 0 ? 5 : changed ? changed + 4 : 0;
            if (due && frame >= due && shots < 2 && async_io.idle()) {
                game_sys.screenshot();
                ++shots;
            }
        };
        on_step = [](int frame) {
            if (shots == 1 && !changed) {
                game_sys.change_display_mode(4);
                changed = frame;
            }
            if (shots == 2) {
                click_exit();
                shots = 3;
            }
            if (frame == 400)
                post_close_request(); // the shots or the click did not come
        };
        const int result = run();
        std::fprintf(stderr, "frames %d\n", steps);
        std::fflush(stderr);
        return result == 0 && steps < 400 ? 0 : 1;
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
    keep_png(small, "main_menu_1024.png");
    keep_png(large, "main_menu_1280.png");
    // Each button's colour near its corner, away from its pictogram or
    // caption, and the button's rectangle, where the white of the arrow or
    // of the word shows.
    struct Button
    {
        Spot spot;
        int x1, y1, x2, y2;
    };
    const struct
    {
        const Bmp& shot;
        std::vector<Button> buttons;
        int title_x, title_y;
    } layouts[] = {
        {small,
         {{{"prev", 366, 303, 0xC83C3C}, 362, 300, 402, 330},
          {{"next", 626, 303, 0x3CC83C}, 622, 300, 662, 330},
          {{"exit", 441, 603, 0x3C3CC8}, 437, 600, 587, 640}},
         312,
         100},
        {large,
         {{{"prev", 494, 423, 0xC83C3C}, 490, 420, 530, 450},
          {{"next", 754, 423, 0x3CC83C}, 750, 420, 790, 450},
          {{"exit", 569, 863, 0x3C3CC8}, 565, 860, 715, 900}},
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
        for (const Button& b : l.buttons) {
            const Spot& s = b.spot;
            SCOPED_TRACE(s.control);
            EXPECT_TRUE(near(l.shot.at(s.x, s.y), s.colour))
                << std::hex << l.shot.at(s.x, s.y) << " for " << s.colour;
            int marked = 0;
            for (int y = b.y1; y < b.y2; ++y)
                for (int x = b.x1; x < b.x2; ++x)
                    marked += near(l.shot.at(x, y), 0xFFFFFF, 40);
            EXPECT_GT(marked, 20) << "the pictogram or caption";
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
        pictured = {35, 45};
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
    keep_png(game, "game_frame_1024.png");
    // The top bar's ground between its buttons and the normal-speed button
    // held at normal speed; the bottom bar's group and the minimap's frame
    // and picture.
    const Spot spots[] = {
        {"top bar", 166, 18, 0x14285A},
        {"normal speed, beside its pictogram", 39, 7, 0x157E2A},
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
    // The town's free plot on the map, in the light green of a plot of a
    // place nobody chose yet: the click that started the game was the main
    // menu's, not one on the town.
    int land = 0, chosen = 0;
    for (int y = 642; y < 766; ++y)
        for (int x = 28; x < 218; ++x) {
            land += near(game.at(x, y), 0x80FF80, 40);
            chosen += near(game.at(x, y), 0xFFFF80, 40);
        }
    EXPECT_GT(land, 10);
    EXPECT_EQ(chosen, 0);

    // Collapsed: the expand button stands at the foot, in the bar's corner
    // (its colour beside its pictogram).
    EXPECT_TRUE(near(collapsed.at(3, 747), 0x8CFA6E)) << std::hex << collapsed.at(3, 747);
    EXPECT_TRUE(near(game.at(3, 641), 0xFA8CC8)) << "the collapse button before";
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
        pictured = {40};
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
    // On the main menu the loading screen of each kind, its frame taken
    // before the present, as the shot reads the back buffer: a game start
    // at 50 %, the program start and the exit at 0 % in 1024 x 768, then a
    // game start at 50 % in 1280 x 1024. 0 when the run ended cleanly.
    int run_loading()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        on_step = [](int frame) {
            auto shot = [](int8_t kind, int32_t percent) {
                loading_screen.begin(kind);
                loading_screen.percent = percent;
                loading_screen.draw_background();
                loading_screen.draw_bar();
                view2d.prepare();
                game_sys.screenshot();
                loading_screen.present();
                loading_screen.end();
            };
            if (frame == 10)
                shot(LoadingScreen::kind_game_start, 50);
            if (frame == 12)
                shot(LoadingScreen::kind_start, 0);
            if (frame == 14)
                shot(LoadingScreen::kind_exit, 0);
            if (frame == 16)
                game_sys.change_display_mode(4);
            if (frame == 22)
                shot(LoadingScreen::kind_game_start, 50);
            if (frame == 26)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d\n", steps);
        std::fflush(stderr);
        return result == 0 && steps >= 26 ? 0 : 1;
    }

    // How many pixels of row y from x0 to x1 have the colour.
    static int run_of(const Bmp& shot, int y, int x0, int x1, uint32_t colour)
    {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += near(shot.at(x, y), colour);
        return n;
    }
};

TEST_F(LoadingPackDeathTest, UnderAnXServerTheLoadingScreenShowsItsPicturesAndBars)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_loading()), testing::ExitedWithCode(0), "frames");

    // The pack's colours: a background per kind, the game kind's full bar,
    // the start and exit kinds' full bar, the grey empty bars.
    const uint32_t game_back = 0x1E6434, start_back = 0x182C78, exit_back = 0x701E20;
    const uint32_t game_full = 0x3CAAE8, capped_full = 0xE8B428, empty = 0x606060;
    const char* names[] = {"loading_game_1024.png", "loading_start_1024.png",
                           "loading_exit_1024.png", "loading_game_1280.png"};
    std::vector<Bmp> shots;
    for (int i = 0; i < 4; ++i) {
        char file[48];
        std::snprintf(file, sizeof file, "ScreenShot/Tavrin-%03d.BMP", i);
        shots.push_back(read_bmp(pack / file));
        EXPECT_TRUE(keep_png(shots.back(), names[i])) << names[i];
    }

    // A game start at 50 %: row 745 full to column 777, empty from 778 to
    // 998, the background in both corners and past the bar.
    const Bmp& game_shot = shots[0];
    ASSERT_EQ(game_shot.width, 1024);
    ASSERT_EQ(game_shot.height, 768);
    EXPECT_TRUE(near(game_shot.at(2, 2), game_back)) << std::hex << game_shot.at(2, 2);
    EXPECT_TRUE(near(game_shot.at(1021, 765), game_back)) << std::hex << game_shot.at(1021, 765);
    EXPECT_EQ(run_of(game_shot, 745, 555, 777, game_full), 777 - 555 + 1);
    EXPECT_EQ(run_of(game_shot, 745, 778, 998, empty), 998 - 778 + 1);
    EXPECT_TRUE(near(game_shot.at(1005, 745), game_back)) << "past the bar";

    // The start and the exit at 0 %: the two caps side by side from 555 to
    // 575 and nothing of the bar's middle.
    const struct
    {
        const Bmp& shot;
        uint32_t back;
        const char* kind;
    } capped[] = {{shots[1], start_back, "start"}, {shots[2], exit_back, "exit"}};
    for (const auto& c : capped) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(c.shot.width, 1024);
        EXPECT_TRUE(near(c.shot.at(2, 2), c.back)) << std::hex << c.shot.at(2, 2);
        EXPECT_EQ(run_of(c.shot, 745, 555, 575, capped_full), 575 - 555 + 1);
        EXPECT_EQ(run_of(c.shot, 745, 576, 998, empty), 998 - 576 + 1);
    }

    // 1280 x 1024: the left part (1024 wide) and the right part beside it
    // both show, and the bar sits at (706, 983) with half its span full.
    const Bmp& large = shots[3];
    ASSERT_EQ(large.width, 1280);
    ASSERT_EQ(large.height, 1024);
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{1000, 500}, std::pair{1030, 500},
                               std::pair{1275, 5}, std::pair{1275, 1018}})
        EXPECT_TRUE(near(large.at(x, y), game_back))
            << x << "," << y << std::hex << " " << large.at(x, y);
    EXPECT_EQ(run_of(large, 995, 706, 958, game_full), 958 - 706 + 1);
    EXPECT_EQ(run_of(large, 995, 959, 1209, empty), 1209 - 959 + 1);
    EXPECT_TRUE(near(large.at(1230, 995), game_back)) << "past the bar";
}

} // namespace
