// The steps of an inn's restaurant and its staff, each done only by a
// player's clicks and keys (Player.h): the restaurant drawn with its
// kitchen and furnished from the item browser, its dishes put on the menu
// card, staff hired from the windows that hire them, a guest room's rate
// stepped in its window, and the hotel's lists read.
#pragma once

#include "Player.h"
#include "Road.h"
#include "Script.h"

#include <cstdint>
#include <string>
#include <vector>

class Floor;
class ItemFrontDesk;
class Room;
class RoomKind2;

namespace play::road {

// A restaurant drawn over the cells (at least 14 x 10), its kitchen in the
// upper right corner with the range, a worktop and the kitchen door, the
// way in from the corridor below, the reception stand, the cash desk and a
// table for two.
Script restaurant(Player& p, Cells cells);
// A room area of the area list's row (its name) drawn over the cells inside
// the room that covers the first cell.
Script draw_area(Player& p, std::string area_name, Cells cells);
// The item set of the item browser (its class, type and set code) placed
// with its middle on the cell, chosen from the cell (x0, y0) first.
Script place_set(Player& p, int32_t x0, int32_t y0, std::string class_code, std::string type_code,
                 std::string set_code, int32_t x, int32_t y);

// The window of what stands on the cell, opened by a double click.
Script open_window_at(Player& p, float x, float y);
// The restaurant's window, every dish of its cuisine put on the menu card
// course by course in the dish window.
Script fill_menu_card(Player& p, const Room& restaurant);
// The restaurant window's server increase: one more server.
Script hire_server(Player& p, const Room& restaurant);
// The front desk's window (the desk's middle on the cell): one more clerk
// at that desk.
Script hire_clerk(Player& p, int32_t x, int32_t y);
// The guest room's window: its rate stepped up that many times.
Script raise_rate(Player& p, const Room& guest_room, int steps);

// The room's window on its income page: the month's revenue as shown.
Script read_revenue(Player& p, const Room& room, std::string& revenue);
// The bottom bar's room list: the guest rooms' row, its occupancy and
// satisfaction texts as shown; then the list closed.
Script read_room_list(Player& p, std::string& occupancy, std::string& satisfaction);
// The bottom bar's staff list: its rows' job names; then the list closed.
Script read_staff_list(Player& p, std::vector<std::string>& jobs);

// The clerks at the player's inn's front desks.
int32_t clerks_of_inn();
// The front desk of the floor whose cells hold the cell; none when none.
ItemFrontDesk* desk_at(const Floor& f, int32_t x, int32_t y);
// The player's inn's restaurant; none when it has none.
RoomKind2* inn_restaurant();
// The first number in a text, its thousands' commas skipped; -1 when it
// has none.
int32_t leading_number(const std::string& s);

} // namespace play::road
