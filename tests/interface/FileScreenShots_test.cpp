// The game save screen through the whole program on the demo pack, on the gl
// device under a private X server: three saves of the running game made in
// the run, the screen opened as the system menu opens it, a click on the
// second row, and the rows' pictures read from the shot (kept as a PNG).
#include "MenuShot.h"

#include "menu/i_menuset.h"
#include "savegame/GameFileList.h"
#include "screens/i_gamemenu.h"
#include "screens/i_savegamemenu.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using namespace pack_shots;

// The pack's row pictures (0xRRGGBB): a row, the marked row.
constexpr uint32_t row_up = 0x344864, row_marked = 0x1F2B3C;

class FileScreenShotsDeathTest : public MenuShot
{
};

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
