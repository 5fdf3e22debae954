// What a play-through may do, as a person at the game does it: click a
// control found by its name only where it is shown, enabled, on the screen
// and not covered by another window, click and drag in the 3D view only
// where no window lies over it, press keys, type, and wait while the clock
// runs. A step that cannot be done fails the test with the reason and ends
// the play-through; the steps read any state to check it, never set it.
#pragma once

#include "Script.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

class DialogObject;
class Floor;
struct D3DVECTOR;

namespace play {

class Player
{
public:
    // False once a step failed; the script ends there (PLAY).
    bool ok = true;
    // Frames since the program's first game step.
    int frame = 0;
    // While a refusal is expected: the reason given, and no test failure.
    bool quiet = false;
    std::string refusal;

    // A left (or other) click on the one shown control of that name.
    Script click(std::string name, int button = 0);
    // A click on the nth (from 0) shown control of that name, in the
    // dialogs' order (a list's rows from the top).
    Script click_nth(std::string name, size_t n, int button = 0);
    // The same on a control the script found itself (a list's row).
    Script click_object(const DialogObject* o, int button = 0);
    // A double click on the control.
    Script double_click(std::string name);
    // A click into the 3D view at that screen point, which no window may cover.
    Script click_world(int32_t x, int32_t y, int button = 0, int clicks = 1);
    // A press at one point of the 3D view, the pointer moved with the
    // button held, released at the other.
    Script drag_world(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The pointer over a point, without a click (the cursors follow it).
    Script hover_world(int32_t x, int32_t y);
    // A key (SDL scan code), its press and release in one frame.
    Script press(int sdl_scancode, bool shift = false);
    // Each character a frame.
    Script type(std::string text);
    // Frames until the condition holds; fails after max_frames.
    Script wait_for(std::function<bool()> condition, int max_frames, std::string what);

    // Runs a step that must be refused for a reason that holds the given
    // words: a check of the rules above.
    Script refused(Script step, std::string reason);

    // Marks the play-through failed with the reason.
    void fail(const std::string& why);
    // A line in the test's log, with the game's date.
    void note(const std::string& line) const;
};

Player& player();

// The shown dialog objects of that name.
std::vector<DialogObject*> shown_named(const char* name);
// The one shown object of that name; null when there is none or several.
DialogObject* shown_control(const char* name);
// Whether exactly one object of that name is shown.
bool shown(const char* name);
// The text of the one shown control of that name; empty without one.
std::string text_of(const char* name);
// Why a person could not click the object: empty when it is shown,
// enabled and on the screen.
std::string unclickable(const DialogObject& o);
// The objects under the pointer from the outermost in, as the dialogs
// routed its last movement.
std::vector<const DialogObject*> hover_chain();
// The group a dialog object stands in; null for a dialog's root.
const DialogObject* parent_of(const DialogObject* o);
// A dialog object's name with its parents', for messages.
std::string describe(const DialogObject* o);
// The screen point of a world point through the current camera; false
// when it lies behind the camera or off the screen.
bool screen_of(const D3DVECTOR& p, int32_t& x, int32_t& y);
// The screen point of the grid point (u, v) of a floor (cell corners at
// whole numbers, a cell's centre at .5), at the floor's height.
bool screen_of_cell(const Floor& floor, float u, float v, int32_t& x, int32_t& y);
// The floor the view shows, or none.
Floor* viewed_floor();
// The screen size of the display mode.
void screen_size(int32_t& w, int32_t& h);

} // namespace play

// A failed check that fails the play-through and ends the script it
// stands in (gtest's ASSERT returns, which a coroutine cannot); the message
// may use stream operators.
#define PLAY_REQUIRE(cond, message)                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::ostringstream play_why_;                                                          \
            play_why_ << "required: " #cond ": " << message;                                       \
            ::play::player().fail(play_why_.str());                                                \
            co_return;                                                                             \
        }                                                                                          \
    } while (0)

// Runs a step and ends the script when it failed.
#define PLAY(step)                                                                                 \
    do {                                                                                           \
        co_await (step);                                                                           \
        if (!::play::player().ok)                                                                  \
            co_return;                                                                             \
    } while (0)
