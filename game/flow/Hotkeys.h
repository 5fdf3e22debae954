// The keyboard shortcuts of the game screen. The shortcut table fills the
// dispatch; until then no key has a shortcut.
#pragma once

// Runs the shortcut of the frame's key, if it has one.
inline void hotkey_dispatch() {}
