// SDL's video back end, started the same way by every user (the window, the
// boxes, the gl device). The first start chooses it so that no back end
// probes and complains: SDL_VIDEODRIVER when set; else the X server that
// DISPLAY names, or the Wayland compositor; else, or when neither answers,
// the off-screen one, and the program runs headless from then on (a display
// that does not answer says so in one line).
#pragma once

namespace plat {

// Starts (or counts one more user of) SDL's video; false when it cannot.
bool start_video();

} // namespace plat
