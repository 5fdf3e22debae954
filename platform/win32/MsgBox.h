// Modal message boxes. With a display they are real SDL2 boxes, over the
// owner window when there is one. A box nobody can see (headless: no
// display, or TAVRIN_HEADLESS=1; or one the display cannot show) prints its
// text to standard error and takes the answer of an installed hook, by
// default the box's default button.
#pragma once

#include "win32/Win32Types.h"

struct SDL_Window;

namespace plat {

bool is_headless();

// Shows a box with Windows style bits; returns the id_ answer.
int message_box(WindowHandle owner, const char* text, const char* caption, uint32_t style);
// Whether the last box this thread asked was answered without being seen
// (by the hook or the default button): a loop that asks again and again
// can tell that nobody is there to end it.
bool last_box_unseen();

// The window layer names its window here, so that a box it owns is shown
// over it; a null window forgets it.
void set_box_owner_window(WindowHandle owner, SDL_Window* window);

// The answer a box nobody sees takes; null restores the default button.
using BoxAnswerHook = int (*)(const char* text, const char* caption, uint32_t style);
void set_box_answer_hook(BoxAnswerHook hook);

// The default button's answer for a style: the first button unless the
// style names the second or third.
int default_answer(uint32_t style);

// The debugger output: standard error here.
void debug_output(const char* text);

// Shows (+1) or hides (-1) the system mouse cursor once and returns the new
// show count; the cursor is shown while the count is 0 or above (on the
// window when a window system is up). A cursor image a device set is shown
// by the device's own ShowCursor.
int show_system_cursor(bool show);

} // namespace plat
