// The demo inn seen from the town through the whole program: a game started
// from the main menu, the inn built on its plot with the land editor and
// the camera turned on it from the street. Under a private X server on the
// gl device a screenshot, kept as "inn_town.png", shows the building: its
// storeys in their outer walls and the roof above them.
#include "MenuShell.h"
#include "PackShots.h"

#include "en/GameSys.h"
#include "en3d/Camera.h"
#include "firms/Firm.h"
#include "floors/Floor.h"
#include "support/DemoInn.h"
#include "support/Xvfb.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace menu_shell;
using namespace pack_shots;

constexpr float deg = 0.01745329238474369f;

// Screen points of the building, found in the frame before the shot.
struct Seen
{
    int32_t inn = 0;
    int32_t floors = 0;
    int32_t storey_x = -1, storey_y = -1; // the lobby's outer wall, halfway up
    int32_t roof_x = -1, roof_y = -1;     // the middle of the roof
};

Seen seen;

bool screen_of(float x, float y, float z, int32_t& sx, int32_t& sy)
{
    return world_view.camera3d && world_view.camera3d->world_to_screen({x, y, z}, sx, sy);
}

void drive(int frame)
{
    int32_t x = 0, y = 0;
    if (frame == 4 && control_centre(4, "MainMenuStartGameButton", x, y))
        click_at(x, y);
    if (frame == 30) {
        if (Group* g = demo_inn::player())
            g->cash = 1.0e6f;
        view_input.set_mode(ViewInput::mode_overview_map);
        if (view_input.land_edit)
            seen.inn = demo_inn::build(*view_input.land_edit);
        view_input.set_mode(ViewInput::mode_overview_map);
        if (Firm* inn = firm_list.get(seen.inn)) {
            // From the street in front of the inn, a little above it.
            CameraView v = world_view.camera(WorldView::view_overview)->target;
            v.focus = {inn->position.x, inn->position.y, inn->position.z + 160.0f};
            v.heading = inn->direction + 90.0f * deg;
            v.pitch = 55.0f * deg;
            v.distance = 5000.0f;
            world_view.camera(WorldView::view_overview)->init_states(v, v);
        }
    }
    if (frame == 70) {
        const Firm* inn = firm_list.get(seen.inn);
        const Floor* lobby = inn ? inn->get_floor(1) : nullptr;
        if (inn && lobby) {
            seen.floors = inn->floor_count();
            // The front's middle, on the street side of the lobby.
            const D3DVECTOR front = inn->offset_to_world(0.0f, -14.0f * 32.0f, 80.0f);
            screen_of(front.x, front.y, front.z, seen.storey_x, seen.storey_y);
            screen_of(inn->position.x, inn->position.y,
                      inn->position.z + static_cast<float>(seen.floors) * 160.0f + 22.0f,
                      seen.roof_x, seen.roof_y);
        }
    }
    if (frame == 76)
        post_close_request();
}

class InnTownPackDeathTest : public MenuShell
{
protected:
    int run_shot()
    {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        seen = {};
        on_step = drive;
        on_drawn = [](int frame) {
            if (frame == 72)
                game_sys.screenshot();
        };
        const int result = run();
        const Firm* f = firm_list.get(seen.inn);
        std::fprintf(stderr, "frames %d inn %d at %g %g %g dir %g base %d top %d door %d\n", steps,
                     seen.inn, f ? f->position.x : 0.0f, f ? f->position.y : 0.0f,
                     f ? f->position.z : 0.0f, f ? f->direction : 0.0f, f ? f->base_model : 0,
                     f ? f->top_model : 0, f ? f->entrance : 0);
        std::fflush(stderr);
        std::ofstream out(pack / "seen.txt");
        out << seen.inn << ' ' << seen.floors << ' ' << seen.storey_x << ' ' << seen.storey_y << ' '
            << seen.roof_x << ' ' << seen.roof_y << '\n';
        return result == 0 && steps >= 76 && seen.inn != 0 ? 0 : 1;
    }
};

// The colour's red, green and blue.
int red(uint32_t c)
{
    return int(c >> 16 & 0xFF);
}
int green(uint32_t c)
{
    return int(c >> 8 & 0xFF);
}
int blue(uint32_t c)
{
    return int(c & 0xFF);
}

TEST_F(InnTownPackDeathTest, FromTheStreetTheInnStandsWithItsStoreysAndRoof)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_shot()), testing::ExitedWithCode(0), "frames");

    Seen s;
    std::ifstream in(pack / "seen.txt");
    in >> s.inn >> s.floors >> s.storey_x >> s.storey_y >> s.roof_x >> s.roof_y;
    ASSERT_NE(s.inn, 0) << "the inn was built";
    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    keep_png(shot, "inn_town.png");
    ASSERT_GE(s.storey_x, 0);
    ASSERT_LT(s.storey_x, shot.width);
    ASSERT_GE(s.storey_y, 0);
    ASSERT_LT(s.storey_y, shot.height);
    // The lobby's outer wall faces the street in the storey's brick red.
    const uint32_t wall = shot.at(s.storey_x, s.storey_y);
    EXPECT_TRUE(red(wall) > 2 * green(wall) && green(wall) >= blue(wall)) << std::hex << wall;
    // The roof over both storeys, grey slate.
    ASSERT_GE(s.roof_x, 0);
    ASSERT_GE(s.roof_y, 0);
    const uint32_t roof = shot.at(s.roof_x, s.roof_y);
    EXPECT_TRUE(std::abs(red(roof) - green(roof)) < 12 && std::abs(green(roof) - blue(roof)) < 12 &&
                red(roof) > 40 && red(roof) < 160)
        << std::hex << roof;
}

} // namespace
