// The demo inn through the whole program: a game started from the main
// menu and the inn built on its plot with the land editor. Seen from the
// street, a screenshot under a private X server on the gl device, kept as
// "inn_town.png", shows the building: its storeys in their outer walls and
// the roof above them. Entered, with a guest room and its bed on the lobby
// and the lobby highlighted as the floor editor does, a second one, kept as
// "inn_lobby_highlight.png", shows the bed and the room's own floor, the
// highlight only around the room.
#include "MenuShell.h"
#include "PackShots.h"

#include "build/FloorEdit.h"
#include "en/GameSys.h"
#include "en3d/Camera.h"
#include "firms/Firm.h"
#include "floors/Floor.h"
#include "flow/Game.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "support/DemoInn.h"
#include "support/Xvfb.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cstdio>
#include <fstream>
#include <memory>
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
    int32_t room = 0, bed = 0;
    int32_t bed_x = -1, bed_y = -1;       // the top of the bed
    int32_t boards_x = -1, boards_y = -1; // the room's floor beside the bed
    int32_t lobby_x = -1, lobby_y = -1;   // the lobby's floor outside the room
};

Seen seen;
bool inside = false; // the second drive enters the inn

bool screen_of(float x, float y, float z, int32_t& sx, int32_t& sy)
{
    return world_view.camera3d && world_view.camera3d->world_to_screen({x, y, z}, sx, sy);
}

// The camera on a point, turned and pitched, at a distance.
void look_at(float x, float y, float z, float heading, float pitch, float distance)
{
    CameraView v = world_view.camera(world_view.view)->target;
    v.focus = {x, y, z};
    v.heading = heading;
    v.pitch = pitch;
    v.distance = distance;
    world_view.camera(world_view.view)->init_states(v, v);
}

// An item of the pack put down on the floor with its cell at (x, y) in the
// room, through the floor's checks; its number, 0 when refused.
int32_t place(Floor& f, const Room& r, const char* code, int32_t x, int32_t y, float dir)
{
    const int32_t d = item_res.find(code);
    std::unique_ptr<Item> t(ItemArray::create_item(d));
    t->init(d);
    t->floor = f.number;
    t->set_rect_fields(x, y, x, y);
    f.grid_to_world(static_cast<float>(x), static_cast<float>(y), t->position.x, t->position.y);
    t->position.z = f.position.z;
    t->angle1 = dir;
    if (!f.check_item_with_room(*t, r.layout, 0, false, false) ||
        f.place_item_checked(*t, r.number) != 1)
        return 0;
    for (int32_t i = r.item_count(); i >= 1; --i)
        if (const Item* it = item_array.get(r.item_number(i)); it && it->def_number == d)
            return it->number;
    return 0;
}

// A 6 x 5 guest room of the inn at the first place of the floor that the
// whole check allows, with its door and its bed.
void furnish(Firm& inn, Floor& f)
{
    Layout& l = *layout_list.get(inn.new_layout(1));
    l.width = 6, l.height = 5;
    for (int32_t y = 2; y < f.height && !seen.room; ++y)
        for (int32_t x = 2; x < f.width && !seen.room; ++x)
            if (f.check_new_room(x, y, 0.0f, l.number))
                seen.room = f.add_room_from_layout(x, y, 0.0f, l.number);
    const Room* r = room_list.get(seen.room);
    if (!r)
        return;
    place(f, *r, "DEMO\\DOOR01", r->x + 2, r->y, 1.5707964f);
    seen.bed = place(f, *r, "DEMO\\BED01", r->x + 2, r->y + 2, 0.0f);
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
        Firm* inn = firm_list.get(seen.inn);
        if (inn && !inside) {
            // From the street in front of the inn, a little above it.
            look_at(inn->position.x, inn->position.y, inn->position.z + 160.0f,
                    inn->direction + 90.0f * deg, 55.0f * deg, 5000.0f);
        } else if (inn) {
            view_input.select_duzav(inn->number, true);
        }
    }
    if (frame == 40 && inside) {
        Firm* inn = firm_list.get(seen.inn);
        Floor* lobby = inn ? inn->get_floor(1) : nullptr;
        if (lobby && view_input.floor_edit) {
            furnish(*inn, *lobby);
            view_input.floor_edit->highlight_floor(lobby->number);
            // A click of the room tool lights the floor and its rooms.
            view_input.floor_edit->set_mode(FloorEdit::mode_add_room);
            view_input.floor_edit->on_click();
            if (const Item* bed = item_array.get(seen.bed))
                look_at(bed->position.x, bed->position.y, bed->position.z, inn->direction,
                        85.0f * deg, 900.0f);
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
        const Room* r = room_list.get(seen.room);
        const Item* bed = item_array.get(seen.bed);
        if (lobby && r && bed) {
            screen_of(bed->position.x + 8.0f, bed->position.y + 8.0f, bed->position.z + 20.0f,
                      seen.bed_x, seen.bed_y);
            float wx = 0.0f, wy = 0.0f;
            lobby->grid_to_world(static_cast<float>(r->x + 4), static_cast<float>(r->y + 3), wx,
                                 wy);
            screen_of(wx, wy, lobby->position.z, seen.boards_x, seen.boards_y);
            lobby->grid_to_world(static_cast<float>(r->x + 3),
                                 static_cast<float>(r->y + r->height + 1), wx, wy);
            screen_of(wx, wy, lobby->position.z, seen.lobby_x, seen.lobby_y);
        }
    }
    if (frame == 76)
        post_close_request();
}

class InnTownPackDeathTest : public MenuShell
{
protected:
    Seen read_seen() const
    {
        Seen s;
        std::ifstream in(pack / "seen.txt");
        in >> s.inn >> s.floors >> s.storey_x >> s.storey_y >> s.roof_x >> s.roof_y >> s.room >>
            s.bed >> s.bed_x >> s.bed_y >> s.boards_x >> s.boards_y >> s.lobby_x >> s.lobby_y;
        return s;
    }
    int run_shot(bool enter)
    {
        inside = enter;
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        ::alarm(240);
        seen = {};
        on_step = drive;
        pictured = {72};
        on_drawn = [](int frame) {
            if (frame == 72)
                game_sys.screenshot();
        };
        const int result = run();
        std::fprintf(stderr, "frames %d inn %d\n", steps, seen.inn);
        std::fflush(stderr);
        std::ofstream out(pack / "seen.txt");
        out << seen.inn << ' ' << seen.floors << ' ' << seen.storey_x << ' ' << seen.storey_y << ' '
            << seen.roof_x << ' ' << seen.roof_y << ' ' << seen.room << ' ' << seen.bed << ' '
            << seen.bed_x << ' ' << seen.bed_y << ' ' << seen.boards_x << ' ' << seen.boards_y
            << ' ' << seen.lobby_x << ' ' << seen.lobby_y << '\n';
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
    EXPECT_EXIT(std::_Exit(run_shot(false)), testing::ExitedWithCode(0), "frames");

    const Seen s = read_seen();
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

TEST_F(InnTownPackDeathTest, InTheHighlightedLobbyTheGuestRoomShowsItsBedAndFloor)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    pack.write("output_bmp.sys");
    EXPECT_EXIT(std::_Exit(run_shot(true)), testing::ExitedWithCode(0), "frames");

    const Seen s = read_seen();
    ASSERT_NE(s.room, 0) << "the lobby took the guest room";
    ASSERT_NE(s.bed, 0) << "the room took its bed";
    const Bmp shot = read_bmp(pack / "ScreenShot/Tavrin-000.BMP");
    ASSERT_EQ(shot.width, 1024);
    keep_png(shot, "inn_lobby_highlight.png");
    for (int32_t v : {s.bed_x, s.boards_x, s.lobby_x})
        ASSERT_TRUE(v >= 0 && v < shot.width) << v;
    for (int32_t v : {s.bed_y, s.boards_y, s.lobby_y})
        ASSERT_TRUE(v >= 0 && v < shot.height) << v;
    const uint32_t bed = shot.at(s.bed_x, s.bed_y), boards = shot.at(s.boards_x, s.boards_y),
                   lobby = shot.at(s.lobby_x, s.lobby_y);
    // The bed stands inside its room, in its own orange.
    EXPECT_TRUE(red(bed) > green(bed) + 40 && green(bed) > blue(bed)) << std::hex << bed;
    // The room's highlight lies over its floor by its alpha: neither the
    // highlight's own sky blue nor the boards alone.
    EXPECT_TRUE(blue(boards) < 200 && green(boards) < 160 && blue(boards) > red(boards))
        << std::hex << boards;
    // The lobby's highlight likewise: yellowish, with the boards through it.
    EXPECT_TRUE(red(lobby) > blue(lobby) + 60 && green(lobby) > blue(lobby) + 40 &&
                red(lobby) < 220 && blue(lobby) > 8)
        << std::hex << lobby;
}

} // namespace
