// What asks the program to stop from outside: SIGINT and SIGTERM, and the
// game window destroyed by another program (under X). Both become the
// window's close message, so that the game ends as when the player closes
// it: settings written, exit code 0. The crash handler is left to crashes.
// An X server that ends under the program ends it at once.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace plat {

// Catches SIGINT and SIGTERM from now on; safe to call again.
void arm_stop_signals();
// True once for each stop signal or window loss since the last call.
bool take_stop_request();

// The exit code when the X server goes away under the program.
constexpr int display_lost_exit_code = 3;

// Watches a new window for being destroyed from outside, and ends the
// process at once when the connection to its X server is lost.
void watch_window_loss(SDL_Window* window);
// Looks at one SDL event for the loss of the watched window.
void note_window_event(const SDL_Event& e);
// Destroys the watched window; one that is gone already is no error.
void destroy_watched_window(SDL_Window* window);
// True after the watched window was destroyed from outside.
bool window_lost();

} // namespace plat
