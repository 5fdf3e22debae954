#include "ilib/ErrorHandler.h"

#include "win32/MsgBox.h"
#include "win32/Sync.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

constinit ErrorHandler error_handler;

namespace {
constexpr const char* caption = "Tavrin";
constexpr int fatal_exit_code = -2;

// Set for the whole time a report is on the screen.
std::atomic<bool> g_busy{false};

void new_handler()
{
    error_handler.out_of_memory();
}

[[noreturn]] void end_program()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(fatal_exit_code);
}

void debug_line(const char* text)
{
    plat::debug_output(text);
    plat::debug_output("\n");
}

// The hooks are cleared and the allocation failure handler installed before
// the entry point runs, as the global is built.
const bool g_installed = (error_handler.init(), true);
} // namespace

void ErrorHandler::init()
{
    on_fatal = nullptr;
    before_box = nullptr;
    after_box = nullptr;
    catcher = nullptr;
    main_thread_ = plat::current_thread_id();
    std::set_new_handler(new_handler);
}

void ErrorHandler::fatal_text(const char* text)
{
    // Off the main thread no window may be touched: say it and end.
    if (main_thread_ != 0 && plat::current_thread_id() != main_thread_) {
        debug_line(text);
        end_program();
    }
    // A fatal error raised while a report is on the screen (by a hook, say)
    // cannot show a second box, and must not return into code that expects
    // it never to: it ends the program at once.
    if (g_busy.exchange(true)) {
        debug_line(text);
        end_program();
    }
    // A hook that leaves by an exception (the fuzz targets' does) ends the
    // report: the next one is a report of its own again.
    struct EndReport
    {
        ~EndReport() { g_busy = false; }
    } end_report;
    if (catcher)
        catcher(text);
    if (on_fatal)
        on_fatal();
    if (before_box)
        before_box();
    debug_line(text);
    plat::show_system_cursor(true);
    plat::message_box(main_window(), text, caption, plat::mb_ok | plat::mb_iconerror);
    plat::show_system_cursor(false);
    if (after_box)
        after_box();
    end_program();
}

void ErrorHandler::fatal(const char* format, ...)
{
    char text[text_size];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    fatal_text(text);
}

void ErrorHandler::fatal_at(const char* text, const char* file, int line)
{
    char buf[text_size];
    if (text)
        std::snprintf(buf, sizeof buf, "Error : %s\nFile : %s\nLine : %d\n", text, file ? file : "",
                      line);
    else
        std::snprintf(buf, sizeof buf, "Error on File : %s\nLine : %d\n", file ? file : "", line);
    fatal_text(buf);
}

void ErrorHandler::out_of_memory()
{
    // No formatting and no allocation: there may be no memory left.
    fatal_text("Insufficient Memory, execution interrupt.");
}

void ErrorHandler::error_box(const char* format, ...)
{
    char text[text_size];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);

    // Off the main thread the text goes to the debugger output only.
    if (main_thread_ != 0 && plat::current_thread_id() != main_thread_) {
        debug_line(text);
        return;
    }
    if (catcher) {
        debug_line(text);
        catcher(text);
        return;
    }
    if (g_busy.exchange(true))
        return;
    if (before_box)
        before_box();
    debug_line(text);
    plat::show_system_cursor(true);
    plat::message_box(main_window(), text, caption, plat::mb_ok | plat::mb_iconerror);
    plat::show_system_cursor(false);
    if (after_box)
        after_box();
    g_busy.store(false);
}

namespace {
int show_box(const char* text, plat::WindowHandle owner, uint32_t style, uint32_t default_style)
{
    if (!owner)
        owner = error_handler.main_window();
    if (style == 0) {
        style = default_style;
        if (!owner)
            style |= plat::mb_taskmodal;
    }
    ScreenGuard guard;
    return plat::message_box(owner, text, caption, style);
}
} // namespace

int MessageBox(const char* text, plat::WindowHandle owner, uint32_t style)
{
    int answer = show_box(text, owner, style, plat::mb_iconwarning | plat::mb_yesno);
    return (answer == plat::id_ok || answer == plat::id_yes) ? 1 : 0;
}

int retry_box(const char* text, int& unseen)
{
    if (!MessageBox(text, nullptr, 0))
        return 0;
    return !plat::last_box_unseen() || ++unseen <= unseen_retry_limit ? 1 : 0;
}

void MessageBoxNote(const char* text, plat::WindowHandle owner, uint32_t style)
{
    show_box(text, owner, style, plat::mb_iconquestion | plat::mb_ok);
}
