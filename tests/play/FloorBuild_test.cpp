// Building on the inn's floor played as a person plays it. The floor only
// view the player chose is saved with the game: after the save is loaded
// from the main menu and the inn entered, the walls are still down and a
// click into a room chooses the room. A door held over a room's wall stands
// on the wall cell the pointer is over, with the walls down (the pointer on
// the wall's floor cell) and with them up (the pointer on the wall's top,
// where the player sees the wall), and a click puts it there. A table lamp,
// smaller than a cell, shows its footprint over the cell under the pointer
// and stands on that cell.
#include "PlayShell.h"
#include "Road.h"

#include "build/CObjectItem.h"
#include "build/FloorEdit.h"
#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "floors/Floor.h"
#include "floors/FloorSector.h"
#include "flow/Game.h"
#include "items/Item.h"
#include "items/ItemTables.h"
#include "menu/i_itemlistex.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "rooms/Room.h"
#include "world/ViewInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using namespace play;

const road::Cells room_cells{12, 5, 20, 13};
const int32_t door_x = 16;

// The item cursor's ghost, while the player holds an item to place.
const Item* ghost()
{
    const FloorEdit* e = view_input.floor_edit;
    const auto* c = e ? dynamic_cast<const CObjectItem*>(e->cursor) : nullptr;
    return c ? c->ghost_item() : nullptr;
}

bool covers(const Item& it, int32_t x, int32_t y)
{
    return x >= it.rect_x1 && x <= it.rect_x2 && y >= it.rect_y1 && y <= it.rect_y2;
}

std::string cells_of(const Item& it)
{
    return std::to_string(it.rect_x1) + ".." + std::to_string(it.rect_x2) + " x " +
           std::to_string(it.rect_y1) + ".." + std::to_string(it.rect_y2);
}

const char* const lamp_code = "DEMO\\LAMP01";

bool is_lamp(const Item& it)
{
    const auto* d = item_res.row(it.def_number);
    return d && std::strcmp(d->head.name, lamp_code) == 0;
}

// Whether any tile of the floor shows its wall faces.
bool walls_shown(const Floor& f)
{
    bool shown = false;
    f.for_each_tile([&](FloorSector& t) {
        if (const Actor* a = t.actors[FloorSector::wall_faces])
            shown = shown || a->shown;
    });
    return shown;
}

// The screen point of the cell's centre, up above the floor's height.
Script point_at(Player& p, const Floor& f, int32_t x, int32_t y, float up, int32_t& sx, int32_t& sy)
{
    D3DVECTOR w{};
    f.grid_point_to_world(float(x) + 0.5f, float(y) + 0.5f, w.x, w.y);
    w.z = f.position.z + up;
    PLAY_REQUIRE(screen_of(w, sx, sy),
                 "cell " << x << ", " << y << " at " << up << " up is on the screen");
}

// The item browser's door in hand, for the room over the cells.
Script door_in_hand(Player& p)
{
    if (!shown_control("ItemMenu"))
        PLAY(p.click("ItemButton"));
    PLAY(road::click_cell(p, float(room_cells.x1 + room_cells.x2) / 2.0f + 0.5f,
                          float(room_cells.y1 + room_cells.y2) / 2.0f + 0.5f));
    if (!menu_manager.menu_set->item_list_ex.is_visible())
        PLAY(p.click("ItemMenuObjectButton"));
    PLAY(road::pick_item(p, "DOOR", "DOOR", "DEMO\\DOOR01"));
}

struct DoorAim
{
    std::string ghost_cells, placed_cells;
    bool ghost_on_aim = false, placed_on_aim = false;
};

// The door in hand held over the wall cell, up above the floor, and
// placed by a click there.
Script place_door(Player& p, int32_t x, int32_t y, float up, DoorAim& out)
{
    Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "a floor in view");
    int32_t sx = 0, sy = 0;
    PLAY(point_at(p, *f, x, y, up, sx, sy));
    PLAY(p.hover_world(sx, sy));
    const Item* g = ghost();
    PLAY_REQUIRE(g, "the door in hand");
    out.ghost_cells = cells_of(*g);
    out.ghost_on_aim = covers(*g, x, y);
    p.note("the door held over wall cell " + std::to_string(x) + ", " + std::to_string(y) +
           " stands on " + out.ghost_cells);
    Room* room = road::room_at(*f, x, y);
    PLAY_REQUIRE(room, "the wall is the room's");
    const int32_t items = room->item_count();
    PLAY(p.click_world(sx, sy));
    PLAY(p.wait_for([&] { return room->item_count() > items; }, 10, "the door placed"));
    const Item* door = room->get_item(room->item_count());
    PLAY_REQUIRE(door, "the door placed");
    out.placed_cells = cells_of(*door);
    out.placed_on_aim = covers(*door, x, y);
    p.note("the door placed on " + out.placed_cells);
}

Script doors_on_the_wall(Player& p, DoorAim& walls_down, DoorAim& walls_up)
{
    PLAY(road::new_inn(p, "Wall Inn"));
    PLAY(road::draw_room(p, "Guest room", room_cells));
    PLAY(door_in_hand(p));
    // Floor only: the pointer on the wall's cell of the floor.
    PLAY(place_door(p, door_x, room_cells.y1, 0.0f, walls_down));
    // All walls: the pointer on the top of the wall the player sees.
    PLAY(p.click("AllWallButton"));
    PLAY(p.wait_for([] { return game.floor_display_mode == 0; }, 5, "the walls up"));
    PLAY(place_door(p, door_x + 2, room_cells.y2, 159.0f, walls_up));
}

class FloorBuild : public PlayShell
{};

TEST_F(FloorBuild, ADoorStandsAndIsPlacedOnTheWallCellThePointerIsOver)
{
    Player& p = player();
    DoorAim down, up;
    EXPECT_EQ(run(doors_on_the_wall(p, down, up), 2500), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(down.ghost_on_aim) << down.ghost_cells;
    EXPECT_TRUE(down.placed_on_aim) << down.placed_cells;
    EXPECT_TRUE(up.ghost_on_aim) << up.ghost_cells;
    EXPECT_TRUE(up.placed_on_aim) << up.placed_cells;
}

// What the player finds inside the loaded inn.
struct Inside
{
    int32_t mode = -1;
    bool walls = true;
    int32_t room = 0, chosen = 0;
};

Script floor_only_saved_and_loaded(Player& p, Inside& before, Inside& after)
{
    PLAY(road::new_inn(p, "Floor Inn"));
    PLAY(road::draw_room(p, "Guest room", room_cells));
    Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "the lobby in view");
    before.mode = game.floor_display_mode;
    before.walls = walls_shown(*f);
    std::string file;
    PLAY(road::save_game(p, "Floor only", file));
    PLAY_REQUIRE(!file.empty(), "the save's file");
    PLAY(road::quit_to_main_menu(p));
    PLAY(road::load_game(p, "Floor only"));
    // In again, without touching the wall buttons.
    PLAY(p.wait_for([] { return viewed_floor() || shown_control("TopMenuEnterFirmButton"); }, 60,
                    "the inn or its enter button"));
    p.note(viewed_floor() ? "the load shows the lobby" : "the load shows the inn outside");
    if (!viewed_floor())
        PLAY(p.click("TopMenuEnterFirmButton"));
    PLAY(p.wait_for([] { return viewed_floor() != nullptr; }, 30, "the lobby in view"));
    co_await frames(5);
    f = viewed_floor();
    after.mode = game.floor_display_mode;
    after.walls = walls_shown(*f);
    const int32_t mx = (room_cells.x1 + room_cells.x2) / 2,
                  my = (room_cells.y1 + room_cells.y2) / 2;
    const Room* room = road::room_at(*f, mx, my);
    PLAY_REQUIRE(room, "the guest room is back");
    after.room = room->number;
    PLAY(p.click("ItemButton"));
    PLAY(road::click_cell(p, float(mx) + 0.5f, float(my) + 0.5f));
    co_await frames(3);
    after.chosen = view_input.floor_edit ? view_input.floor_edit->selected_room : 0;
    p.note("after the load: display mode " + std::to_string(after.mode) + ", room " +
           std::to_string(after.room) + ", chosen " + std::to_string(after.chosen));
}

TEST_F(FloorBuild, FloorOnlyComesBackWithTheLoadAndAClickChoosesTheRoom)
{
    Player& p = player();
    Inside before, after;
    EXPECT_EQ(run(floor_only_saved_and_loaded(p, before, after), 3000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(before.mode, 2);
    EXPECT_FALSE(before.walls);
    EXPECT_EQ(after.mode, 2) << "the walls down, as saved";
    EXPECT_FALSE(after.walls);
    EXPECT_NE(after.room, 0);
    EXPECT_EQ(after.chosen, after.room) << "the click meets the room";
}

// The footprint the cursor draws: its quads' extent in x and y (world
// units).
struct Footprint
{
    float width = 0.0f, depth = 0.0f;
};

Footprint footprint_shown()
{
    Footprint out;
    const FloorEdit* e = view_input.floor_edit;
    const CObject* c = e ? e->cursor : nullptr;
    const Plane* plane = c ? c->footprint_plane() : nullptr;
    if (!plane || plane->vertex_count <= 0 || plane->vertex_format != 4)
        return out;
    const auto* v = static_cast<const PlaneVertex4*>(plane->vertex_array(4));
    float x1 = v[0].pos.x, x2 = x1, y1 = v[0].pos.y, y2 = y1;
    for (int32_t i = 1; i < plane->vertex_count; ++i) {
        x1 = std::min(x1, v[i].pos.x), x2 = std::max(x2, v[i].pos.x);
        y1 = std::min(y1, v[i].pos.y), y2 = std::max(y2, v[i].pos.y);
    }
    out.width = x2 - x1, out.depth = y2 - y1;
    return out;
}

struct LampSeen
{
    std::string held_cells, placed_cells;
    bool held_on_cell = false, placed_on_cell = false;
    Footprint held;
};

const int32_t lamp_x = 6, lamp_y = 8;
// The lamps of the lobby's open floor.
int32_t lamps_on(const Floor& f)
{
    int32_t n = 0;
    for (int32_t i = 1; i <= f.item_count(); ++i)
        if (const Item* it = f.get_item(i); it && is_lamp(*it))
            ++n;
    return n;
}

Script lamp_in_hand_over_cell(Player& p, std::string& cells, bool& on_cell, Footprint& seen)
{
    Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "the lobby in view");
    if (!shown_control("ItemMenu"))
        PLAY(p.click("ItemButton"));
    // The open floor selected offers its items.
    PLAY(road::click_cell(p, float(lamp_x) + 0.5f, float(lamp_y) + 0.5f));
    if (!menu_manager.menu_set->item_list_ex.is_visible())
        PLAY(p.click("ItemMenuObjectButton"));
    PLAY(road::pick_item(p, "TBLLAMP", "TABLELAMP", lamp_code));
    int32_t sx = 0, sy = 0;
    PLAY(point_at(p, *f, lamp_x, lamp_y, 0.0f, sx, sy));
    PLAY(p.hover_world(sx, sy));
    const Item* g = ghost();
    PLAY_REQUIRE(g, "the lamp in hand");
    cells = cells_of(*g);
    on_cell = g->rect_x1 == lamp_x && g->rect_x2 == lamp_x && g->rect_y1 == lamp_y &&
              g->rect_y2 == lamp_y;
    seen = footprint_shown();
    p.note("the lamp held over " + std::to_string(lamp_x) + ", " + std::to_string(lamp_y) +
           " stands on " + cells + ", its footprint " + std::to_string(seen.width) + " x " +
           std::to_string(seen.depth));
}

Script lamps_on_the_lobby_floor(Player& p, LampSeen& s)
{
    PLAY(road::new_inn(p, "Lamp Inn"));
    Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "the lobby in view");
    PLAY(lamp_in_hand_over_cell(p, s.held_cells, s.held_on_cell, s.held));
    const int32_t lamps = lamps_on(*f);
    int32_t sx = 0, sy = 0;
    PLAY(point_at(p, *f, lamp_x, lamp_y, 0.0f, sx, sy));
    PLAY(p.click_world(sx, sy));
    PLAY(p.wait_for([&] { return lamps_on(*f) > lamps; }, 10, "the lamp placed"));
    for (int32_t i = f->item_count(); i >= 1; --i)
        if (const Item* it = f->get_item(i); it && is_lamp(*it)) {
            s.placed_cells = cells_of(*it);
            s.placed_on_cell = covers(*it, lamp_x, lamp_y) && it->rect_x1 <= it->rect_x2 &&
                               it->rect_y1 <= it->rect_y2;
            break;
        }
    PLAY(p.click_world(sx, sy, 1));
}

TEST_F(FloorBuild, ALampSmallerThanACellTakesTheCellUnderThePointer)
{
    Player& p = player();
    LampSeen s;
    EXPECT_EQ(run(lamps_on_the_lobby_floor(p, s), 2500), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(s.held_on_cell) << s.held_cells;
    EXPECT_FLOAT_EQ(s.held.width, 32.0f) << "the footprint over one cell";
    EXPECT_FLOAT_EQ(s.held.depth, 32.0f);
    EXPECT_TRUE(s.placed_on_cell) << s.placed_cells;
}

} // namespace
