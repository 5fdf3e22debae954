// A suite a player furnishes to please its guests: an inn with one big
// guest room, lit by floor lamps, with leather recliners a guest rests in and
// plants that lift the room's and the lobby's ratings, built by clicks in a
// new game and opened.
#include "PlayShell.h"
#include "Road.h"
#include "RoadRestaurant.h"

#include "floors/Floor.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace play;

// The guest room: 25 x 24 cells of the lobby, its door in the wall towards
// the lobby's desk.
constexpr road::Cells suite{2, 4, 26, 27};
constexpr int32_t door_y = 14;
// Its sleeping area, in the corner by the lobby door.
constexpr road::Cells sleeping{3, 5, 6, 9};
// A cell of the room that stays free, outside the area.
constexpr int32_t pick_x = 22, pick_y = 21;

using road::Piece;

// The room's furniture, in rows three cells apart so that each piece keeps
// the cells its users stand on: beds, the recliners a guest rests in, the
// floor lamps that light the whole room, a light switch by the door, a few
// more kinds of furniture, and plants (cells from the room's corner).
const Piece in_suite[] = {
    {"BED", "DOUBLEBED", "DEMO\\DBLBED01", 3, 20},
    {"BED", "SINGLEBED", "DEMO\\BED01", 8, 20},
    {"DECOR", "WARDROBE", "DEMO\\WARDROBE01", 12, 21},
    {"RACK", "LUGGAGERACK", "DEMO\\RACK01", 16, 21},
    {"DECOR", "BOOKSTAND", "DEMO\\BOOKSTAND01", 19, 21},
    {"DECOR", "PHONE", "DEMO\\PHONE01", 22, 21},
    {"ARMCHAIR", "RECLINER", "DEMO\\RECLINER02", 5, 14},
    {"ARMCHAIR", "RECLINER", "DEMO\\RECLINER02", 11, 14},
    {"ARMCHAIR", "RECLINER", "DEMO\\RECLINER02", 17, 14},
    {"TBLLAMP", "FLOORLAMP", "DEMO\\FLOORLAMP01", 4, 8},
    {"TBLLAMP", "FLOORLAMP", "DEMO\\FLOORLAMP01", 12, 8},
    {"TBLLAMP", "FLOORLAMP", "DEMO\\FLOORLAMP01", 20, 8},
    {"SWITCH", "LIGHTSWITCH", "DEMO\\SWITCH01", 9, 2},
    {"DECOR", "SNACKBOWL", "DEMO\\SNACKBOWL01", 3, 11},
    {"DECOR", "DRINKSTRAY", "DEMO\\DRINKSTRAY01", 8, 11},
    {"DECOR", "PUTAWAYTRAY", "DEMO\\TRAY01", 14, 11},
    {"SHELF", "BOOKSHELF", "DEMO\\BOOKSHELF01", 19, 11},
    {"SHELF", "MAGAZINES", "DEMO\\MAGAZINES01", 6, 5},
    {"CHAIR", "CHAIR", "DEMO\\CHAIR01", 14, 5},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 22, 5},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 22, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 8, 8},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 16, 8},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 1, 9},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 20, 2},
};

// The lobby's: table lamps, so that no guest finds it dark, and plants
// along the walls (cells of the floor).
const Piece in_lobby[] = {
    {"TBLLAMP", "TABLELAMP", "DEMO\\LAMP01", 29, 3},
    {"TBLLAMP", "TABLELAMP", "DEMO\\LAMP01", 36, 12},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 3},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 6},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 9},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 12},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 15},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 18},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 21},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 30, 27},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 32, 27},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 15},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 18},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 38, 21},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 24},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 28, 27},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 33, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 35, 17},
    {"DECOR", "DECOR", "DEMO\\PLANT01", 37, 17},
};

constexpr int32_t desk_x = 31, desk_y = 8;

const Room* suite_room()
{
    const Floor* f = viewed_floor();
    return f ? road::room_at(*f, suite.x1 + 1, suite.y1 + 1) : nullptr;
}

// The inn built and furnished: the room drawn, its door, its pieces; then
// the lobby's desk, lamps and plants.
Script delight_inn(Player& p)
{
    PLAY(road::new_inn(p, "Delight Inn"));
    PLAY(road::draw_room(p, "Guest room", suite));
    // Drawn while the whole room is in view.
    PLAY(road::draw_area(p, "Sleeping area", sleeping));
    PLAY(road::place_item_from(p, suite.x2 - 6, door_y, "DOOR", "DOOR", "DEMO\\DOOR01", suite.x2,
                               door_y));
    // A click on the room outside the area: the browser offers the room's
    // furniture.
    for (const Piece& s : in_suite)
        PLAY(road::place_item_from(p, pick_x, pick_y, s.item_class, s.type, s.code, suite.x1 + s.x,
                                   suite.y1 + s.y));
    PLAY(road::front_desk(p, desk_x, desk_y));
    for (const Piece& s : in_lobby)
        PLAY(road::place_item(p, s.item_class, s.type, s.code, s.x, s.y));
    if (shown("ItemListEx"))
        PLAY(p.click("ItemListExCloseButton"));
    const Room* r = suite_room();
    const Layout* l = r ? layout_list.get(r->layout) : nullptr;
    Floor* f = viewed_floor();
    PLAY_REQUIRE(l && f, "the room's layout and the lobby");
    p.note("room " + std::to_string(l->width) + " x " + std::to_string(l->height) + ", " +
           std::to_string(l->item_count()) + " items, rated " +
           std::to_string(l->quality_rating()) + ", light " + std::to_string(l->light_amount()) +
           "; lobby rated " + std::to_string(f->rating()) + ", lit " +
           std::to_string(f->lit_area()) + " of " + std::to_string(f->count_free_cells()) +
           " free cells");
}

class TourDelightInn : public FrameClockShell
{};

// The inn built by clicks and opened.
TEST_F(TourDelightInn, TheInnWithItsSuiteIsBuiltByClicksAndOpened)
{
    Player& p = player();
    auto leg = [](Player& p) -> Script {
        PLAY(delight_inn(p));
        PLAY(road::open_hotel(p));
    };
    EXPECT_EQ(run(leg(p), 2400), 0);
    EXPECT_TRUE(p.ok);
}

} // namespace
