// What asks the program to stop from outside: SIGINT and SIGTERM, and the
// game window destroyed by another program (under X). Both become the
// window's close message, so that the game ends as when the player closes
// it: settings written, exit code 0. The crash handler is left to crashes.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace plat {

// Catches SIGINT and SIGTERM from now on; safe to call again.
void arm_stop_signals();
// True once for each stop signal or window loss since the last call.
bool take_stop_request();

// Watches a new window for being destroyed from outside.
void watch_window_loss(SDL_Window* window);
// Looks at one SDL event for the loss of the watched window.
void note_window_event(const SDL_Event& e);
// Destroys the watched window; one that is gone already is no error.
void destroy_watched_window(SDL_Window* window);
// True after the watched window was destroyed from outside.
bool window_lost();

} // namespace plat
