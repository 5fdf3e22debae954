// The one error reporter: a box captioned "Tavrin" with the error text,
// which also goes to the debugger output; fatal reports end the program with
// exit code -2. Hooks let the application prepare the screen before a box
// and restore it after. Report texts are cut at 255 characters.
#pragma once

#include "win32/Win32Types.h"

#include <cstdint>

class ErrorHandler
{
public:
    using Hook = void (*)();

    Hook on_fatal = nullptr;   // first thing a fatal report does
    Hook before_box = nullptr; // just before any box is shown
    Hook after_box = nullptr;  // just after any box is closed
    // While set, an error box gives its text here instead of showing, and a
    // fatal report gives its text here before on_fatal: a caller that reads
    // many files can then name the file in one report of its own.
    using Catcher = void (*)(const char* text);
    Catcher catcher = nullptr;

    static constexpr int text_size = 256;

    constexpr ErrorHandler() = default;

    // Clears the hooks and makes every failed allocation end in out_of_memory.
    void init();

    [[noreturn]] void fatal(const char* format, ...) __attribute__((format(printf, 2, 3)));
    [[noreturn]] void fatal_at(const char* text, const char* file, int line);
    [[noreturn]] void out_of_memory();
    void error_box(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Where the main window's handle is read from; set by the application object.
    void set_window_source(const plat::WindowHandle* handle) { window_source_ = handle; }
    plat::WindowHandle main_window() const { return window_source_ ? *window_source_ : nullptr; }

private:
    [[noreturn]] void fatal_text(const char* text);

    const plat::WindowHandle* window_source_ = nullptr;
    uint32_t main_thread_ = 0;
};

extern ErrorHandler error_handler;

// Question box: 1 for OK or Yes, 0 otherwise. Style 0 is a Yes/No warning.
int MessageBox(const char* text, plat::WindowHandle owner, uint32_t style);

// The "Retry ?" question of a read loop, a style 0 box: 1 to try again.
// The player may retry as often as he likes, but a box nobody sees takes
// its default Yes, and a failure that lasts would then be retried for ever:
// after unseen_retry_limit unseen Yes answers within one loop (counted in
// unseen, which the loop starts at 0) the answer is No.
constexpr int unseen_retry_limit = 3;
int retry_box(const char* text, int& unseen);

// Information box; style 0 is an OK box with the question icon.
void MessageBoxNote(const char* text, plat::WindowHandle owner, uint32_t style);

// The device layer's screen guard around question boxes: it hands the
// screen to window drawing while a box is open. Until the device layer
// installs its own hooks the guard does nothing.
struct ScreenGuard
{
    using Hook = void (*)();
    static inline Hook unlock_screen = nullptr;
    static inline Hook lock_screen = nullptr;

    ScreenGuard()
    {
        if (unlock_screen)
            unlock_screen();
    }
    ~ScreenGuard()
    {
        if (lock_screen)
            lock_screen();
    }
    ScreenGuard(const ScreenGuard&) = delete;
    ScreenGuard& operator=(const ScreenGuard&) = delete;
};
