// The view pictured as a player pictures it: a saved inn's lobby brought
// into view from the main menu; the pointer off the view, the Print key
// pressed, the screenshot read back from the game's screenshot folder and
// kept as a PNG file in the build folder.
#pragma once

#include "Player.h"
#include "Script.h"

#include "interface/PackShots.h"

#include <string>

namespace play {

// While one lives, a run on the gl device draws its frames whole. Outside
// a picture it leaves its back buffer undrawn: each draw still makes its
// checks, state and programs, and the headless twin plays the same frames,
// but nobody reads their pixels.
class DrawnFrames
{
public:
    DrawnFrames();
    ~DrawnFrames();
    DrawnFrames(const DrawnFrames&) = delete;
    DrawnFrames& operator=(const DrawnFrames&) = delete;
    // In a gl run's own process, from its start: the frames outside
    // pictures go undrawn.
    static void leave_undrawn();
};

// From the main menu, the save of that name loaded (one made inside the
// inn, where the load comes back to) and the lobby in view with its walls
// down, so that nobody stands behind one.
Script load_lobby_view(Player& p, std::string save_name);
// The picture of the screen as it stands, kept under the name given.
Script picture_view(Player& p, pack_shots::Bmp& shot, std::string kept_as);

} // namespace play
