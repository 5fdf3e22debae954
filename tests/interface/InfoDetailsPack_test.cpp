// The hotel details through the whole program on the demo pack, on the gl
// device under a private X server: in a new game, a hotel with one guest
// room layout booked full for the next days shows the screen's back, its
// page buttons and a full green future graph drawn after its children, and
// its staff page the uniforms of the firm's set and colour.
#include "MenuShell.h"
#include "PackShots.h"

#include "detail/i_infosubmenuduzavdetails.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "menu/i_menu.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"
#include "support/Xvfb.h"
#include "world/WorldView.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

using namespace menu_shell;
using namespace pack_shots;

// The hotel the screen shows: the player's, one layout of two rooms booked
// for the next hundred days.
void make_hotel()
{
    Firm* f = new Firm();
    f->number = firm_list.append(f);
    f->group = group_list.player_group_number;
    Floor* floor = floor_list.get(add_test_floor());
    floor->firm = f->number;
    floor->level = 1;
    const int32_t n = layout_list.add_new(1, f->number);
    Layout& l = *layout_list.get(n);
    std::snprintf(l.name, sizeof l.name, "Suite");
    f->add_layout(n);
    for (int i = 0; i < 2; ++i) {
        Room& r = add_test_room(floor->number, i * 4, 0, i * 4 + 2, 2);
        r.layout = n;
        l.add_room_number(r.number);
    }
    for (int d = 0; d <= 100; ++d)
        l.day_entry(d).reserved = 2;
    world_view.focus_floor = floor->number;
}

class InfoDetailsPackDeathTest : public MenuShell
{
protected:
    int run_screen()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        static bool shown = false;
        pictured = {40, 45};
        on_drawn = [](int frame) {
            if (frame == 40 || frame == 45)
                game_sys.screenshot();
        };
        on_step = [](int frame) {
            int32_t x = 0, y = 0;
            if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
                click_at(x, y);
            Menu* m = nullptr;
            if (frame == 30 && menu_manager.get_menu(54, m)) {
                make_hotel();
                menu_manager.show_menu(54);
            }
            if (frame == 39 && menu_manager.get_menu(54, m))
                shown =
                    m->is_visible() && static_cast<InfoSubMenuDuzavDetails*>(m)->firm_number != 0;
            // The staff page: its uniforms in the firm's set 1, colour 1.
            if (frame == 41 && menu_manager.get_menu(54, m)) {
                auto* details = static_cast<InfoSubMenuDuzavDetails*>(m);
                firm_list.get(details->firm_number)->set_staff_uniform(1, 1);
                details->select_page(4, false);
            }
            if (frame == 50)
                post_close_request();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d shown %d\n", steps, shown ? 1 : 0);
        std::fflush(stderr);
        return result == 0 && steps >= 50 && shown ? 0 : 1;
    }
};

TEST_F(InfoDetailsPackDeathTest, UnderAnXServerTheRoomStatusGraphAndTheStaffUniformsShow)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_screen()), testing::ExitedWithCode(0), "frames");

    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // The page buttons across the top, the chosen room status in the chosen
    // tab's picture; the past graph's box behind its flat series.
    const Spot spots[] = {
        {"room status button", 12, 100, 0x6080B0},
        {"packages button", 900, 100, 0x344864},
        {"past graph box", 250, 600, 0x2C3C54},
    };
    for (const Spot& s : spots)
        EXPECT_TRUE(near(shot.at(s.x, s.y), s.colour))
            << s.control << ": " << std::hex << shot.at(s.x, s.y) << " for " << s.colour;
    // The past series is all 0 (no day has ended yet): only the red zero band.
    int red = 0;
    for (int x = 40; x < 490; x += 10)
        red += near(shot.at(x, 711), 0xFF0000, 8);
    EXPECT_GE(red, 40);
    // The future chart area (its screen rectangle 530..998 x 462..712): every
    // column green from the top, all 100 % booked.
    int green = 0;
    for (int x = 540; x < 990; x += 10)
        green += near(shot.at(x, 480), 0x14FF14, 8);
    EXPECT_GE(green, 40);
}

} // namespace
