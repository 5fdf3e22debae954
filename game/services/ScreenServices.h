// What the game asks of the front-end screens: the loading screen's
// progress ranges. The front end installs its own in install_services();
// until then the null one answers (no range open, nothing drawn).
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
};

// The installed one; the null one by default.
ScreenServices& screen_services();
// nullptr puts the null one back.
void install_screen_services(ScreenServices* services);
