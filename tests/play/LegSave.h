// Legs handed on through saves: a leg saves its game through the save
// screen and keeps the file in the test output folder under the leg's
// name; a later leg puts it among its own user's saves, to load it from
// the load screen.
#pragma once

#include "Player.h"
#include "Script.h"

#include <string>

namespace play::leg_save {

// Where the leg keeps the save file of that name.
std::string kept(const std::string& leg, const std::string& file);

// The clock stopped and the game saved under the name, its file kept for
// the next leg.
Script save_and_keep(Player& p, std::string name, std::string leg, std::string file);

// The save the leg before kept, put among the saves of the user folder; a
// test failure when there is none.
void take(const std::string& user_dir, const std::string& from, const std::string& file);

} // namespace play::leg_save
