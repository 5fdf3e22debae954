// The steps of the hotel's main road, each done only by a player's clicks
// and keys (Player.h), for the play-throughs to put together: a game
// started from the main menu, a plot bought, the inn built and entered,
// rooms drawn and furnished, the hotel opened, days run. Each step reads
// the game's state only to know where to click and whether it worked.
#pragma once

#include "Player.h"
#include "Script.h"

#include <cstdint>
#include <functional>
#include <string>

class Firm;
class Floor;
class ItemListExBrowserLists;
class Land;
class Room;
struct D3DVECTOR;

namespace play::road {

// A rectangle of floor cells, both corners included.
struct Cells
{
    int32_t x1, y1, x2, y2;
};

// A piece of furniture to place: its browser class, type and item codes
// and its cell.
struct Piece
{
    const char* item_class;
    const char* type;
    const char* code;
    int32_t x, y;
};

// The main menu's start: a new game in the town shown.
Script start_a_game(Player& p);
// The land of the player's bought plot, the world point at the middle of
// the plot's cells put in middle; none when the player has no plot.
const Land* bought_land(D3DVECTOR& middle);
// The first free plot of the town's land bought from the plot list.
Script buy_plot(Player& p);
// The building in hand (a firm chosen in the land menu) placed by a click
// on the middle of the plot the player bought; its name box then shows.
Script click_bought_plot(Player& p);
// The land menu's inn placed on the bought plot and named.
Script build_inn(Player& p, std::string name);
// The top bar's enter button: the view inside the inn's lobby.
Script enter_inn(Player& p);
// A new game with its clock stopped before the first noon, a plot bought and
// the inn built on it under the name, then entered.
Script new_inn(Player& p, std::string name);
// A room of the room type list's row (its name, as the list shows it)
// drawn over the cells; the walls are shown as floors only after it.
Script draw_room(Player& p, std::string type_name, Cells cells);
// An item from the item browser (its class, type and code) placed with
// its centre on the cell, turned first by that many quarter turns of the
// turn key; what is selected
// on the floor (the floor itself, or a room clicked) decides what the
// browser offers.
Script place_item(Player& p, std::string class_code, std::string type_code, std::string item_code,
                  int32_t x, int32_t y, int turns = 0);
// In the open item browser: the item of the class, type and code chosen,
// its class and type first where the browser does not show it yet.
Script pick_item(Player& p, std::string class_code, std::string type_code, std::string item_code);
// The item browser's column scrolled by its arrows until the button of the
// entry (its index) lies whole inside the column's window.
Script browser_button_into_view(Player& p, ItemListExBrowserLists& column, int32_t index);
// The item browser shows the item of that code.
bool item_shown(const std::string& code);
// A guest room drawn over the cells, its door in the middle of its wall
// towards the corridor (the lower or the upper one), a double and a single
// bed inside.
Script guest_room(Player& p, Cells cells, bool door_below);
// Another room of the type's first layout, with its furniture, placed over
// the cells from the room type list's layouts.
Script copy_room(Player& p, std::string type_name, Cells cells);
// The lobby's front desk on the open floor, its middle on the cell.
Script front_desk(Player& p, int32_t x, int32_t y);
// The hotel of the main road built on a new game's inn: four guest rooms
// with their doors and beds and the lobby's front desk.
Script furnish_hotel(Player& p);
// The same with the room (or floor) the browser furnishes chosen by a
// click on another cell first: a room's wall cell selects the floor.
Script place_item_from(Player& p, int32_t select_x, int32_t select_y, std::string class_code,
                       std::string type_code, std::string item_code, int32_t x, int32_t y,
                       int turns = 0);
// A click on the cell of the viewed floor.
Script click_cell(Player& p, float x, float y);
// The bottom bar's open button.
Script open_hotel(Player& p);

// The top bar's stop button: the game's clock stands.
Script stop_time(Player& p);
// The system menu's save screen: a new save of that name; the save's file
// (a path in the user folder), empty when none was written.
Script save_game(Player& p, std::string name, std::string& file);
// The system menu's way back to the main menu, the question answered yes.
Script quit_to_main_menu(Player& p);
// The shown load screen's row of the save of that name, clicked.
Script pick_save(Player& p, std::string name);
// The main menu's load screen: the save of that name loaded.
Script load_game(Player& p, std::string name);

// The fastest speed from the top bar until the clock has run that many
// days further, the day's figures written to the log each morning; a key
// then ends the fast run.
Script run_days(Player& p, int days);

// The same until the condition holds, at most that many days; the figures
// of each morning logged.
Script run_until(Player& p, std::function<bool()> done, int max_days, std::string what);

// The town's and the inn's figures of the day, for the log.
std::string day_figures();

// The player's inn (the first hotel of the player), the floor the view
// shows, the room that covers a cell of it; none when there is none.
Firm* player_inn();
Room* room_at(const Floor& f, int32_t x, int32_t y);

// Whether a window (not the full-screen backdrop) lies over the screen
// point, or the point is near the screen's edge.
bool covered(int32_t x, int32_t y);
// The unit the unit detail window is set to show.
int32_t unit_detail_unit();

} // namespace play::road
