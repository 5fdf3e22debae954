// The screen guard around message boxes: while a box is open the system
// cursor is shown at the game's mouse position, the swap chain shows its
// first buffer and the back-buffer view is unlocked; afterwards all of it
// is taken back, and the clicks made in the box are consumed.
#pragma once

#include <cstdint>

class VgaLock
{
public:
    VgaLock() { unlock_screen(); }
    ~VgaLock() { lock_screen(); }
    VgaLock(const VgaLock&) = delete;
    VgaLock& operator=(const VgaLock&) = delete;

    void unlock_screen();
    // What the last Input::process returned.
    int32_t lock_screen();

    // Installs the guard for the error handler's question boxes.
    static void install();

    int32_t cursor_was_visible = 0;
};
