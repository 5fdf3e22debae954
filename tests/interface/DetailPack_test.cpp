// The detail windows through the whole program on the demo pack, on the gl
// device under a private X server: in a new game the room window opened on
// a lobby floor's view shows its back, its close button and its floor's
// name; the item window on the pack's front desk its name, the desk's
// model turning in its preview and the desk tab with its role box closed;
// the firm window the inn's building's preview; and in the inn's lobby a
// double click on the placed desk opens that window on it.
#include "MenuShot.h"

#include "build/FloorEdit.h"
#include "build/PreviewObject.h"
#include "detail/i_firmdetail.h"
#include "detail/i_itemdetail.h"
#include "detail/i_roomdetail.h"
#include "dialog/DialogManager.h"
#include "dinput/DInput.h"
#include "en/KeyState.h"
#include "en2d/DialogText.h"
#include "en3d/Camera.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/AsyncFile.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "support/DemoInnLobby.h"
#include "support/TestFloor.h"
#include "tables/FirmDefTables.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace pack_shots;

// The pack's flat colours (0xRRGGBB) of the detail pictures and of a
// combo box's row.
constexpr uint32_t back = 0x283046, tab = 0x37405C, model = 0x141824, close = 0xBE4646,
                   row = 0x283C64;

// Pixels of the rectangle near the colour, within the tolerance.
int count_near(const Bmp& shot, int x1, int y1, int x2, int y2, uint32_t colour, int tolerance)
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            n += near(shot.at(x, y), colour, tolerance);
    return n;
}

// White glyph pixels of a text box.
int lit(const Bmp& shot, int x1, int y1, int x2, int y2)
{
    return count_near(shot, x1, y1, x2, y2, 0xFFFFFF, 40);
}

// A closed combo box draws none of its rows: anywhere on the screen.
int rows_drawn(const Bmp& shot)
{
    return count_near(shot, 0, 0, shot.width, shot.height, row, 2);
}

// The model show gave its own picture up for the preview's texture: a
// tenth of its pixels at most in the frame's colour.
bool preview_shown(const Bmp& shot, int x1, int y1, int x2, int y2)
{
    return count_near(shot, x1, y1, x2, y2, model, 2) * 10 < (x2 - x1) * (y2 - y1);
}

// The desk's own warm colours in the model show: its model drawn into the
// preview and the preview's picture drawn whole, not a piece of it.
int warm(const Bmp& shot, int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const uint32_t c = shot.at(x, y);
            n += int((c >> 16) & 0xFF) > int(c & 0xFF) + 60;
        }
    return n;
}

class DetailPackDeathTest : public MenuShot
{
protected:
    int run_click();
};

std::string text_of(uint32_t handle)
{
    DialogText* t = nullptr;
    return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
}

// Headless, the same window on the same desk: its texts in the pack's words,
// the purchase date with the month's name, and a preview made for the desk.
class DetailPack : public menu_shell::MenuShell
{};

TEST_F(DetailPack, HeadlessTheDesksWindowNamesItsPriceUpkeepAndPurchaseMonth)
{
    struct Seen
    {
        std::string name, price, upkeep, bought;
        int32_t previewed = 0;
    } seen;
    int32_t desk = 0;
    on_step = [&](int frame) {
        int32_t x = 0, y = 0;
        if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
            click_at(x, y);
        ItemDetail& w = menu_manager.menu_set->item_detail;
        if (frame == 30) {
            desk = item_res.find("DEMO\\FDESK01");
            const int32_t n = desk ? item_array.add_item(desk) : 0;
            if (Item* it = item_array.get(n))
                it->floor = add_test_floor();
            w.set_item(n);
            menu_manager.show_menu(27);
        }
        if (frame == 33) {
            seen = {text_of(w.name_text[0]), text_of(w.cost_text[0]),
                    text_of(w.maintenance_text[0]), text_of(w.date_text[0]),
                    w.item_preview ? w.item_preview->first_type : 0};
            post_close_request();
        }
    };
    ASSERT_EQ(run(), 0);
    ASSERT_NE(desk, 0);
    EXPECT_EQ(seen.name, "Front desk");
    EXPECT_EQ(seen.price, "$900");
    EXPECT_EQ(seen.upkeep, "$45");
    EXPECT_EQ(seen.bought, "1 January, 2009");
    EXPECT_EQ(seen.previewed, desk);
}

TEST_F(DetailPackDeathTest, UnderAnXServerTheFloorViewShowsItsWindow)
{
    actions[30] = [] {
        // A new game has no hotel yet: the window gets a lobby floor of its own.
        Floor* f = floor_list.get(add_test_floor());
        f->level = 1;
        menu_manager.show_menu(29);
        menu_manager.menu_set->room_detail.set_floor(f->number);
    };
    shown = [] { return menu_up(29); };
    std::vector<Bmp> shot;
    if (!shoot(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";
    // The window at the top right, below the top bar: its back below the
    // panels, its close button in the corner.
    expect_spots(shot[0], {{"back", 506, 300, 0x242C42}, {"close", 1000, 60, 0xC83C3C}});
    // The floor's name in the lobby panel's name box.
    EXPECT_GT(lit(shot[0], 516, 124, 700, 142), 10);
}

// One run for both windows: a program start costs more than their frames.
TEST_F(DetailPackDeathTest, TheItemWindowShowsTheDeskAndTheFirmWindowTheInn)
{
    actions[30] = [] {
        const int32_t d = item_res.find("DEMO\\FDESK01");
        const int32_t n = d ? item_array.add_item(d) : 0;
        if (Item* it = item_array.get(n))
            it->floor = add_test_floor();
        menu_manager.menu_set->item_detail.set_item(n);
        menu_manager.show_menu(27);
    };
    actions[50] = [] {
        menu_manager.hide_menu(27);
        Firm* f = new Firm();
        f->firm_row = firm_res.find("DEMOINN");
        f->number = firm_list.append(f);
        menu_manager.menu_set->firm_detail.set_firm(f->number);
        menu_manager.show_menu(30);
    };
    shots = {40, 60};
    shown = [] { return menu_up(27) != menu_up(30); };
    std::vector<Bmp> shot;
    if (!shoot(shot))
        GTEST_SKIP() << "no Xvfb to open a window on";

    // The item window at the top right: its back, its close button, the
    // desk tab's picture below the information tab.
    expect_spots(shot[0], {{"item back", 700, 315, back},
                           {"item close", 989, 141, close},
                           {"desk tab", 680, 540, tab}});
    EXPECT_GT(lit(shot[0], 794, 324, 998, 346), 10) << "the desk's name";
    EXPECT_TRUE(preview_shown(shot[0], 669, 95, 959, 305)) << "the desk's preview";
    EXPECT_GT(warm(shot[0], 669, 95, 959, 305) * 40, 290 * 210) << "the desk's model";
    EXPECT_EQ(rows_drawn(shot[0]), 0) << "the closed role box";

    // The firm window in the middle: its back, its close button and the
    // building in its model window.
    expect_spots(shot[1], {{"firm back", 400, 515, back}, {"firm close", 647, 515, close}});
    EXPECT_TRUE(preview_shown(shot[1], 367, 249, 657, 489)) << "the inn's building";
    EXPECT_EQ(rows_drawn(shot[1]), 0) << "nothing left of the item window";
}

// A point of the screen where the floor editor's own pick finds the item:
// from its projected base outwards, on rings a few pixels apart.
bool point_on_item(int32_t n, int32_t& x, int32_t& y)
{
    const Item* it = item_array.get(n);
    FloorEdit* fe = view_input.floor_edit;
    if (!it || !fe || !world_view.camera3d)
        return false;
    int32_t cx = 0, cy = 0;
    if (!world_view.camera3d->world_to_screen(it->get_position(), cx, cy)) {
        cx = 512;
        cy = 384;
    }
    for (int32_t r = 0; r <= 200; r += 4)
        for (int32_t dy = -r; dy <= r; dy += 4)
            for (int32_t dx = -r; dx <= r; dx += 4) {
                if (std::max(std::abs(dx), std::abs(dy)) != r)
                    continue;
                const FloorEdit::Hit h = fe->pick_object(cx + dx, cy - dy, FloorEdit::search_box(),
                                                         GameObject::kind_item);
                if (h.object == it) {
                    x = cx + dx;
                    y = cy - dy;
                    return true;
                }
            }
    return false;
}

// The inn's lobby with the desk placed, a double click on the desk's
// picture through the input the game reads, and a shot of the window it
// opens once the loader is done; every step waits for the state it needs.
int DetailPackDeathTest::run_click()
{
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("TAVRIN_HEADLESS");
    ::alarm(600);
    enum Stage
    {
        starting,
        settling,
        pressing,
        opening,
        loading,
        closing
    } stage = starting;
    int32_t desk = 0, x = 0, y = 0;
    int since = 0, shot_frame = -1;
    bool aimed = false, pressed = false, opened = false;
    pictured.emplace();
    on_drawn = [&](int frame) {
        if (frame == shot_frame)
            game_sys.screenshot();
    };
    // The desk's projected point the same two frames running.
    int32_t last_x = -1, last_y = -1;
    auto still = [&] {
        int32_t px = 0, py = 0;
        const Item* it = item_array.get(desk);
        if (!it || !world_view.camera3d)
            return false;
        world_view.camera3d->world_to_screen(it->get_position(), px, py);
        const bool same = px == last_x && py == last_y;
        last_x = px;
        last_y = py;
        return same;
    };
    on_step = [&](int frame) {
        ++since;
        auto next = [&](Stage s) {
            stage = s;
            since = 0;
        };
        switch (stage) {
        case starting:
            if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
                click_at(x, y);
            if (frame == 30) {
                desk = demo_inn::lobby_with_desk(true);
                if (!desk) {
                    post_close_request();
                    stage = closing;
                } else {
                    next(settling);
                }
            }
            break;
        case settling:
            // The lobby's models and pictures read and the camera at rest,
            // then the pointer moved onto the desk.
            if (since >= 10 && async_io.idle() && still()) {
                aimed = point_on_item(desk, x, y);
                if (!aimed) {
                    post_close_request();
                    stage = closing;
                    break;
                }
                SDL_Window* w = SDL_GL_GetCurrentWindow();
                if (w)
                    SDL_WarpMouseInWindow(w, x, y);
                next(pressing);
            }
            break;
        case pressing: {
            // Once the game sees the pointer there, both clicks of the
            // double click go into one frame's events: their stamps lie
            // within the double-click time whatever the frames cost.
            int cx = 0, cy = 0, cw = 0, ch = 0;
            SDL_Window* w = SDL_GL_GetCurrentWindow();
            if (!w || !plat::dinput_cursor_client(cx, cy, cw, ch) || cx != x || cy != y) {
                if (since > 100) {
                    post_close_request();
                    stage = closing;
                }
                break;
            }
            for (int clicks = 1; clicks <= 2; ++clicks)
                for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                    SDL_Event e{};
                    e.type = type;
                    e.button.windowID = SDL_GetWindowID(w);
                    e.button.button = SDL_BUTTON_LEFT;
                    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                    e.button.clicks = Uint8(clicks);
                    e.button.x = x;
                    e.button.y = y;
                    SDL_PushEvent(&e);
                }
            pressed = true;
            next(opening);
            break;
        }
        case opening:
            if (menu_up(27) && menu_manager.menu_set->item_detail.item == desk) {
                opened = true;
                next(loading);
            } else if (since > 30) {
                post_close_request();
                stage = closing;
            }
            break;
        case loading:
            // The preview's model read and turned a few frames.
            if (since >= 10 && async_io.idle() && shot_frame < 0) {
                shot_frame = frame + 1;
                pictured = {shot_frame};
            }
            if (shot_frame > 0 && frame == shot_frame + 5) {
                post_close_request();
                stage = closing;
            }
            break;
        case closing:
            break;
        }
    };
    const int result = run();
    std::fprintf(stderr, "desk %d aimed %d at %d,%d pressed %d opened %d shot %d\n", desk,
                 int(aimed), x, y, int(pressed), int(opened), shot_frame);
    std::fflush(stderr);
    return result == 0 && opened && shot_frame > 0 && steps >= shot_frame + 5 ? 0 : 1;
}

TEST_F(DetailPackDeathTest, ADoubleClickOnTheInnsDeskOpensItsItemWindow)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_click()), testing::ExitedWithCode(0), "desk");
    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024) << "no shot taken";
    // The same window the set-up shot checks, now over the lobby.
    expect_spots(shot, {{"item back", 700, 315, back},
                        {"item close", 989, 141, close},
                        {"desk tab", 680, 540, tab}});
    EXPECT_GT(lit(shot, 794, 324, 998, 346), 10) << "the desk's name";
    EXPECT_TRUE(preview_shown(shot, 669, 95, 959, 305)) << "the desk's preview";
    EXPECT_GT(warm(shot, 669, 95, 959, 305) * 40, 290 * 210) << "the desk's model";
}

} // namespace
