// The view pictured as a player pictures it: the pointer off the view, the
// Print key pressed, the screenshot read back from the game's screenshot
// folder and kept as a PNG file in the build folder.
#pragma once

#include "Player.h"
#include "Script.h"

#include "interface/PackShots.h"

#include <string>

namespace play {

// The picture of the screen as it stands, kept under the name given.
Script picture_view(Player& p, pack_shots::Bmp& shot, std::string kept_as);

} // namespace play
