// What the game asks of the front-end screens: the loading screen's kinds,
// percentages and progress ranges, and the final score's save check. The front end installs its own
// in install_services(); until then the null one answers (no range open, nothing drawn).
#pragma once

#include <cstdint>

class ScreenServices
{
public:
    virtual ~ScreenServices() = default;

    // True while a sub-range is open, with its bounds in percent.
    virtual bool loading_get_range(int32_t& lo, int32_t& hi) = 0;
    // Opens a sub-range from the present percentage up to end (depth 3).
    virtual void loading_push_range(int32_t end) = 0;
    // Closes the innermost sub-range.
    virtual void loading_pop_range() = 0;
    // Sets the percentage (0..100) and redraws the loading screen.
    virtual void loading_set_percent(int32_t percent, int32_t flag) = 0;
    // The present percentage.
    virtual int32_t loading_percent() = 0;
    // Kind 1 program start, 2 a game started, loaded or restarted, 3 the
    // systems freed.
    virtual void loading_begin(int32_t kind) = 0;
    virtual void loading_end() = 0;
    // Two percent more, redrawn.
    virtual void loading_step() = 0;
    virtual void loading_reset() = 0;
    virtual void loading_free_pictures() = 0;
    // The final-score menu (63) checks the saves that the end of a game
    // allows.
    virtual void final_score_check_saves() = 0;
    // The list of the firm's guests (menu 37), staff (36) or rooms (35),
    // shown with the information menu hidden.
    virtual void show_firm_list(int32_t menu, int32_t firm) = 0;
};

// The installed one; the null one by default.
ScreenServices& screen_services();
// nullptr puts the null one back.
void install_screen_services(ScreenServices* services);
