// The user folder, in which the settings, the video settings, the player
// profile and the saves live; the no-sound switch of the command line; and
// the hand-over of the screen to window drawing while a box is open.
#pragma once

#include "win32/Win32Types.h"

#include <cstdint>

constexpr int user_folder_size = 260;

// The documents folder, "My Games\" and "Tavrin\", ending in a backslash;
// empty until make_user_folder has run.
extern char user_folder[user_folder_size + 1];

// 1: the run goes without sound (set from the command line).
extern uint8_t no_sound;

// Builds the user folder and creates each level of it; failures to create
// a folder (it exists, no rights) are ignored.
void make_user_folder(plat::WindowHandle window);

// The error handler's before-box and after-box hooks: they let a box show
// over the full-screen device and give the screen back afterwards.
void before_box_hook();
void after_box_hook();
