// Seam: game flow and rules (game init, run and deinit, the game's step and
// tick, the tutorial, the keyboard shortcuts, the help text, the end check
// and the player profile). Until the game flow is built, game run is the
// main loop alone and everything else does nothing.
#pragma once

namespace game_flow_seams {

void game_init();
// Runs the main loop until the game ends.
void game_run();
void game_deinit();
void game_step();
void game_tick();
// True when the tutorial took the frame's input.
bool tutorial_input();
void shortcuts();
void clear_help_text();
void end_check();

// "PROFILE.DAT": true when loaded.
bool profile_load(const char* name);
void profile_init_empty();
void profile_free();

} // namespace game_flow_seams
