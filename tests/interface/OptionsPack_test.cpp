// The options, the help box and the end of a game through the whole program
// on the demo pack: headless, a change of resolution on the front end keeps
// the options open over the rebuilt menus and Cancel switches back; under a
// private X server on the gl device, screenshots show the options and the
// help box over the main menu, and the end picture and the score sheet over
// a game.
#include "MenuShot.h"

#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "screens/i_optionmenu.h"

#include <cstdio>
#include <vector>

namespace {

using namespace menu_shell;
using namespace pack_shots;

constexpr int main_menu = 4, options = 11, time_advanced = 17, end_picture = 62, final_score = 63,
              help_box = 65;

OptionMenu& option_menu()
{
    return menu_manager.menu_set->option_menu;
}

bool control_at(uint32_t control, int32_t& x, int32_t& y)
{
    const DialogObject* o = Menu::object_of(control);
    if (!o)
        return false;
    x = (o->rect.x1 + o->rect.x2) / 2;
    y = (o->rect.y1 + o->rect.y2) / 2;
    return true;
}

bool click_control(uint32_t control)
{
    int32_t x = 0, y = 0;
    if (!control_at(control, x, y))
        return false;
    click_at(x, y);
    return true;
}

// What the options and the display were after one frame.
struct Seen
{
    int width = 0;
    bool options_up = false, video_tab = false, snapshot_valid = false, main_up = false;
    int32_t resolution_row = 0;
};

Seen look()
{
    Seen s;
    s.width = display_modes.current().width;
    OptionMenu& m = option_menu();
    s.options_up = m.is_visible() && m.dialog != 0;
    s.video_tab = m.tab == OptionMenu::tab_video && Menu::object_of(m.tab_groups[0]) &&
                  Menu::object_of(m.tab_groups[0])->is_shown();
    s.snapshot_valid = m.snapshot.valid != 0;
    Menu* main = nullptr;
    s.main_up = menu_manager.get_menu(main_menu, main) && main->is_visible();
    s.resolution_row = m.combos[OptionMenu::box_resolution].selection;
    return s;
}

using OptionsPack = MenuShell;

TEST_F(OptionsPack, HeadlessAFrontEndResolutionChangeKeepsTheOptionsAndCancelSwitchesBack)
{
    bool clicked = true;
    std::vector<Seen> seen;
    int inits = 0;
    on_step = [&](int frame) {
        if (frame == 3)
            clicked &= click_control(menu_manager.menu_set->main_menu.options_button);
        if (frame == 5) {
            inits = services->log.count("menu.init");
            seen.push_back(look());
            clicked &= click_control(option_menu().combos[OptionMenu::box_resolution].open_button);
        }
        if (frame == 7) {
            // The first row, 1280 x 1024, as the player picks it.
            ListRecord* row = nullptr;
            clicked &= option_menu().combos[OptionMenu::box_resolution].get_row(0, row) &&
                       click_control(static_cast<ComboBoxRecord*>(row)->texture_control);
        }
        if (frame == 9) {
            seen.push_back(look());
            clicked &= click_control(option_menu().cancel_button);
        }
        if (frame == 11) {
            seen.push_back(look());
            inits = services->log.count("menu.init") - inits;
        }
        if (frame == 13)
            post_close_request();
    };
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(clicked);
    ASSERT_EQ(seen.size(), 3u);
    // Opened from the main menu in 1024 x 768, on the video tab.
    EXPECT_EQ(seen[0].width, 1024);
    EXPECT_TRUE(seen[0].options_up);
    EXPECT_TRUE(seen[0].video_tab);
    EXPECT_FALSE(seen[0].main_up);
    EXPECT_EQ(seen[0].resolution_row, 2);
    // The display rebuilt in 1280 x 1024: the options stay open on the
    // video tab with their snapshot, the main menu the rebuild showed is
    // hidden again.
    EXPECT_EQ(seen[1].width, 1280);
    EXPECT_TRUE(seen[1].options_up);
    EXPECT_TRUE(seen[1].video_tab);
    EXPECT_TRUE(seen[1].snapshot_valid);
    EXPECT_FALSE(seen[1].main_up);
    EXPECT_EQ(seen[1].resolution_row, 1);
    // Cancel: back in 1024 x 768 on the main menu.
    EXPECT_EQ(seen[2].width, 1024);
    EXPECT_FALSE(seen[2].options_up);
    EXPECT_TRUE(seen[2].main_up);
    EXPECT_EQ(inits, 2) << "the menus made again for the change and for the way back";
}

// The campaign browser and the sandbox screen show each row's picture: a
// bitmap of the pack's dialogs.
TEST_F(OptionsPack, HeadlessEveryScenarioAndSandboxRowNamesAPictureOfThePack)
{
    std::vector<std::string> missing;
    int32_t rows = 0;
    on_step = [&](int frame) {
        if (frame != 2)
            return;
        const auto check = [&](const char* kind, int32_t n, const char* picture) {
            ++rows;
            BitmapInfo2* found = nullptr;
            if (!dialog_res_sets.find_bitmap(picture, 1, found) || !found)
                missing.push_back(std::string(kind) + " " + std::to_string(n) + ": " + picture);
        };
        for (int32_t n = 1; n <= scenario_res.count; ++n)
            if (const ScenarioRow* r = scenario_res.row(n))
                check("scenario", n, r->picture);
        for (int32_t n = 1; n <= sandbox_res.count; ++n)
            if (const SandboxRow* r = sandbox_res.row(n))
                check("sandbox", n, r->image);
        post_close_request();
    };
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(rows, 13) << "twelve scenario rows and the sandbox";
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// ---- under a private X server

// The pixels of the rectangle near the colour (text of that colour).
int count_near(const Bmp& shot, int x1, int y1, int x2, int y2, uint32_t colour)
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            n += near(shot.at(x, y), colour, 40);
    return n;
}

// A screen over the main menu (no game started), shot on the first frame
// that draws it: the test's actions on the frames they name, the program
// closed five frames after the shot (or at frame 300 when it never came).
class FrontEndShotDeathTest : public MenuShot
{
protected:
    std::function<bool()> ready = [] { return false; };

    int run_shot()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(120);
        int shot_at = 0;
        // Asked after the frame was drawn: the screen's state is the one
        // the frame shows.
        on_drawn = [this, &shot_at](int frame) {
            if (shot_at == 0 && frame >= 5 && ready()) {
                shot_at = frame;
                game_sys.screenshot();
            }
        };
        on_step = [this, &shot_at](int frame) {
            if (auto a = actions.find(frame); a != actions.end())
                a->second();
            if ((shot_at && frame == shot_at + 5) || frame == 300)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d shot at %d\n", steps, shot_at);
        std::fflush(stderr);
        return result == 0 && shot_at > 0 && steps >= shot_at + 5 ? 0 : 1;
    }

    // False (the test skips) without Xvfb.
    bool shoot_front_end(Bmp& out)
    {
        Xvfb server;
        if (!server.ok())
            return false;
        pack.write("output_bmp.sys");
        EXPECT_EXIT(std::_Exit(run_shot()), testing::ExitedWithCode(0), "frames");
        out = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
        return true;
    }
};

TEST_F(FrontEndShotDeathTest, UnderAnXServerTheOptionsShowTheirPanelTabsAndButtons)
{
    actions[4] = [] { click_control(menu_manager.menu_set->main_menu.options_button); };
    ready = [] { return menu_up(options) && !menu_up(main_menu); };
    Bmp shot;
    if (!shoot_front_end(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";
    // The 800 by 600 panel in the middle, between and beside its tab
    // buttons; the tab and action buttons' pictures; the white labels.
    expect_spots(shot, {{"panel left", 118, 400, 0x282846},
                        {"panel between tabs", 277, 111, 0x282846},
                        {"video tab", 136, 99, 0x344864},
                        {"gameplay tab", 586, 99, 0x344864},
                        {"cancel", 721, 640, 0x344864}});
    EXPECT_GT(count_near(shot, 132, 96, 272, 126, 0xFFFFFF), 20) << "the video tab's label";
}

TEST_F(FrontEndShotDeathTest, UnderAnXServerTheHelpBoxShowsBesideThePointer)
{
    // The pointer rests on the exit button; the box opens at the pointer,
    // over the options button on its right.
    actions[4] = [] {
        int32_t x = 0, y = 0;
        if (control_at(menu_manager.menu_set->main_menu.exit_button, x, y))
            key_state.push_move(x, y, plat::get_tick_count());
    };
    ready = [] { return menu_up(help_box); };
    Bmp shot;
    if (!shoot_front_end(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";
    expect_spots(shot, {{"title body over the options button", 740, 626, 0x282846},
                        {"exit button under the pointer, lit", 470, 630, 0x5A5AE6}});
    EXPECT_GT(count_near(shot, 520, 622, 740, 646, 0xFFDC5A), 20) << "the title's text";
}

class EndScreensPackDeathTest : public MenuShot
{};

TEST_F(EndScreensPackDeathTest, UnderAnXServerAWonGameShowsItsPictureThenTheScoreSheet)
{
    // Before the end, the end picture, and after a click the score sheet.
    shots = {34, 45, 60};
    // Won as the end check ends a free game (the clock left running: the
    // shots are taken on its ticks).
    actions[36] = [] {
        game.scenario = 0;
        game.end_result = 1;
        menu_services().hide(time_advanced);
        menu_services().show_end_game();
    };
    // A click on the sky, which no window takes.
    actions[50] = [] { click_at(950, 60); };
    int asked = 0;
    shown = [&asked] {
        const int n = asked++;
        return n == 0   ? !menu_up(end_picture)
               : n == 1 ? menu_up(end_picture)
                        : menu_up(final_score) && !menu_up(end_picture);
    };
    std::vector<Bmp> shot;
    if (!shoot(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";
    ASSERT_EQ(shot.size(), 3u);
    for (const Bmp& b : shot)
        ASSERT_EQ(b.width, 1024);
    // The won free game's picture over the whole screen, the bars too, with
    // its white title in the middle, where the game showed none before.
    expect_spots(shot[1], {{"over the world", 100, 300, 0x5A501E},
                           {"over the top bar", 600, 15, 0x5A501E},
                           {"over the bottom bar", 900, 720, 0x5A501E}});
    EXPECT_GT(count_near(shot[1], 212, 324, 812, 404, 0xFFFFFF),
              count_near(shot[0], 212, 324, 812, 404, 0xFFFFFF) + 50);
    // The 640 by 560 sheet in the middle with its white title, and its OK
    // button at its foot: the pointer rests on the sky, but no land hint
    // covers the sheet while it shows.
    expect_spots(shot[2], {{"sheet left", 198, 380, 0x243448},
                           {"sheet right", 826, 250, 0x243448},
                           {"sheet beside the OK button", 300, 612, 0x243448},
                           {"OK button", 425, 632, 0x3C6EAA},
                           {"sheet foot", 512, 655, 0x243448}});
    EXPECT_GT(count_near(shot[2], 440, 120, 584, 142, 0xFFFFFF), 20);
    // The time bonus, below 0 with the whole time limit ahead, in red.
    EXPECT_GT(count_near(shot[2], 662, 358, 802, 382, 0xE65A5A), 20) << "the time bonus's points";
}

} // namespace
