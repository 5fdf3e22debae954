// The game save and load screens through the whole program on the demo
// pack. Headless: a game saved through the save screen's box and loaded
// back through the load screen's question comes back with its day and
// money. On the gl device under a private X server: three saves of the
// running game made in the run, the screen opened as the system menu opens
// it, a click on the second row, and the rows' pictures read from the shot
// (kept as a PNG).
#include "MenuShot.h"

#include "en/GameClock.h"
#include "firms/Group.h"
#include "menu/i_menuset.h"
#include "savegame/GameFileList.h"
#include "screens/i_gamemenu.h"
#include "screens/i_loadgamemenu.h"
#include "screens/i_savegamemenu.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using namespace pack_shots;

// The pack's row pictures (0xRRGGBB): a row, the marked row.
constexpr uint32_t row_up = 0x344864, row_marked = 0x1F2B3C;

class FileScreenShotsDeathTest : public MenuShot
{};

// The centre of a control by its handle, false when it is missing.
bool centre_of(uint32_t handle, int32_t& x, int32_t& y)
{
    const DialogObject* o = Menu::object_of(handle);
    if (!o)
        return false;
    x = (o->rect.x1 + o->rect.x2) / 2;
    y = (o->rect.y1 + o->rect.y2) / 2;
    return true;
}

void click_handle(uint32_t handle)
{
    int32_t x = 0, y = 0;
    if (centre_of(handle, x, y))
        click_at(x, y);
}

using FileScreensPack = menu_shell::MenuShell;

TEST_F(FileScreensPack, HeadlessAGameSavedFromItsScreenLoadsBackWithItsDayAndMoney)
{
    int32_t day = 0, saved_day = -1, loaded_day = -1, saves = 0;
    float cash = 0.0f, loaded_cash = -1.0f;
    bool in_game = false;
    MenuSet* set = nullptr;
    auto player_cash = [] {
        const Group* g = group_list.get(group_list.player_group_number);
        return g ? g->cash : -1.0f;
    };
    on_step = [&](int frame) {
        int32_t x = 0, y = 0;
        set = menu_manager.menu_set;
        if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
            click_at(x, y);
        if (frame == 30) {
            in_game = game_sys.screen == GameSys::screen_game;
            game_clock.day += 12;
            day = saved_day = game_clock.day;
            cash = player_cash();
            GameMenu::open_file_screen(44);
        }
        if (frame == 32 && control_centre(44, "SaveGameMenuSaveNewButton", x, y))
            click_at(x, y);
        if (frame == 34) {
            set->save_game_menu.box.set_comment("On the pack");
            click_handle(set->save_game_menu.box.save_button);
        }
        if (frame == 36) {
            saves = game_file_list.count();
            menu_manager.hide_menu(44);
            // The game goes on after the save.
            game_clock.day += 30;
            if (Group* g = group_list.get(group_list.player_group_number))
                g->add_money(0, 5000.0f);
            GameMenu::open_file_screen(45);
        }
        if (frame == 38) {
            ListRecord* r = nullptr;
            if (set->load_game_menu.list.get_row(0, r))
                click_handle(static_cast<GameFileRecord*>(r)->button);
        }
        if (frame == 40 && control_centre(45, "LoadGameMenuLoadButton", x, y))
            click_at(x, y);
        if (frame == 42)
            click_handle(set->load_game_menu.popup.yes_button);
        if (frame == 46) {
            loaded_day = game_clock.day;
            loaded_cash = player_cash();
        }
        if (frame == 48)
            post_close_request();
    };
    ASSERT_EQ(run(), 0);
    ASSERT_TRUE(in_game) << "the start button did not open a game";
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(loaded_day, saved_day);
    EXPECT_EQ(day, saved_day);
    EXPECT_EQ(loaded_cash, cash);
}

TEST_F(FileScreenShotsDeathTest, TheSaveScreenShowsARowPerSaveAndMarksTheClickedOne)
{
    const std::string rows_file = pack / "rows.txt";
    actions[30] = [] {
        for (const char* name : {"Morning", "Noon", "Evening"})
            game_file_list.save_game(0, "ABC", name);
        GameMenu::open_file_screen(44);
    };
    // The second row's button, pressed and released.
    actions[33] = [] {
        ListRecord* r = nullptr;
        if (!menu_manager.menu_set->save_game_menu.list.get_row(1, r))
            return;
        const DialogObject* b = Menu::object_of(static_cast<GameFileRecord*>(r)->button);
        if (b)
            click_at((b->rect.x1 + b->rect.x2) / 2, (b->rect.y1 + b->rect.y2) / 2);
    };
    // Where the rows lie, for the parent to read the shot there.
    actions[38] = [rows_file] {
        std::ofstream out(rows_file);
        const SaveGameMenu& m = menu_manager.menu_set->save_game_menu;
        out << m.selected << "\n";
        for (int32_t n = 0; n < 3; ++n) {
            ListRecord* r = nullptr;
            const DialogObject* b = nullptr;
            if (const_cast<ScrollList&>(m.list).get_row(n, r))
                b = Menu::object_of(static_cast<GameFileRecord*>(r)->button);
            if (b)
                out << b->rect.x1 << " " << b->rect.y1 << " " << b->rect.x2 << " " << b->rect.y2
                    << "\n";
        }
    };
    // The shot is taken in the game's tick, which a stopped game skips: the
    // screen's stop is lifted for its frame.
    actions[40] = [] { game_sys.speed = 1.0f; };
    shots = {40};
    shown = [] { return menu_up(44); };
    std::vector<Bmp> shot;
    if (!shoot(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";
    EXPECT_TRUE(keep_png(shot[0], "save_game_screen.png"));

    std::ifstream in(rows_file);
    int selected = 0;
    in >> selected;
    EXPECT_EQ(selected, 2) << "the click chose the second save";
    struct Rect
    {
        int x1, y1, x2, y2;
    };
    std::vector<Rect> rows;
    for (Rect r{}; in >> r.x1 >> r.y1 >> r.x2 >> r.y2;)
        rows.push_back(r);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t n = 1; n < rows.size(); ++n)
        EXPECT_EQ(rows[n].y1 - rows[n - 1].y1, 34) << "rows at their pitch";
    ASSERT_EQ(shot[0].width, 1024);
    for (size_t n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE(n);
        // The row's left edge and its right end, clear of its texts.
        const int y = (rows[n].y1 + rows[n].y2) / 2;
        const uint32_t colour = n == 1 ? row_marked : row_up;
        for (int x : {rows[n].x1 + 2, rows[n].x2 - 3})
            EXPECT_TRUE(near(shot[0].at(x, y), colour))
                << x << "," << y << ": " << std::hex << shot[0].at(x, y) << " for " << colour;
    }
    // Below the third row no fourth.
    const int below = rows[2].y2 + 20;
    EXPECT_FALSE(near(shot[0].at(rows[2].x1 + 2, below), row_up));
}

} // namespace
