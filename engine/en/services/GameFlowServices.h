// What the shell asks of the game flow: game init, run and deinit, the
// per-frame step and tick, the calendar hooks, the tutorial, the keyboard
// shortcuts, the help text, the end check and the player profile.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

class GameFlowServices
{
public:
    virtual ~GameFlowServices() = default;

    virtual void game_init() = 0;
    // Runs the main loop until the game ends.
    virtual void game_run() = 0;
    virtual void game_deinit() = 0;
    // The per-frame game step.
    virtual void game_step() = 0;
    // The per-frame tick of every game system.
    virtual void game_tick() = 0;
    // The calendar hooks, through the application object.
    virtual void on_noon() = 0;
    virtual void on_new_day() = 0;
    virtual void on_new_month() = 0;
    virtual void on_new_year() = 0;
    // True when the tutorial took the frame's input.
    virtual bool tutorial_input() = 0;
    // The keyboard shortcut of the current key.
    virtual void shortcuts() = 0;
    // The game's help text, at most 1024 characters.
    virtual void set_help_text(const char* text) = 0;
    // The end-of-game check after a fast forward.
    virtual void check_end() = 0;
    // The player profile from the user folder; false when not read.
    virtual bool profile_load(const char* name) = 0;
    // An empty profile.
    virtual void profile_init_empty() = 0;
    // Saves the profile and frees it.
    virtual void profile_free() = 0;
};

// The installed one; the null one by default.
GameFlowServices& game_flow_services();
// nullptr puts the null one back.
void install_game_flow_services(GameFlowServices* services);
