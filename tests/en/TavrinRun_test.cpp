// The built program as a newcomer starts it from its install folder: with
// no display and no sound card it starts, runs silent and ends with 0 and
// its settings written when asked to stop (SIGTERM, Ctrl-C); under X a
// window destroyed by another program ends it the same way, and an X server
// that ends under it ends it at once.
#include "support/TempDir.h"
#include "support/Xvfb.h"
#include "window/StopRequest.h"

#include <gtest/gtest.h>

// After gtest: the X headers define None, Bool and Status as macros.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using clock_type = std::chrono::steady_clock;
// A sanitized game starting on a saturated CI machine took over two minutes
// to ask its first question; a hang is still caught by CTest's own limit.
constexpr auto start_limit = std::chrono::seconds(280);

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t count_of(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// An X error the test caused (a window gone by the time it is named); the
// library's own handler would end the test program.
int x_error = 0;
int note_x_error(Display*, XErrorEvent* e)
{
    x_error = e->error_code;
    return 0;
}

class TavrinRun : public testing::Test
{
protected:
    // Starts the installed program; display empty means none.
    void start(const std::string& display, std::vector<std::string> args, bool leak_check = true)
    {
        err_path = dir / "stderr.txt";
        // A run's waits must not read the last run's text before this one
        // has opened the file.
        std::error_code ec;
        std::filesystem::remove(err_path, ec);
        pid = ::fork();
        if (pid == 0) {
            ::unsetenv("TAVRIN_HEADLESS");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("SDL_VIDEODRIVER");
            if (display.empty())
                ::unsetenv("DISPLAY");
            else
                ::setenv("DISPLAY", display.c_str(), 1);
            ::setenv("TAVRIN_USER_DIR", (dir / "user").c_str(), 1);
            // No sound card: OpenAL finds no device at all.
            ::setenv("ALSOFT_DRIVERS", "none", 1);
            // What the desktop's message bus library keeps until exit is not ours.
            const std::string leaks = dir / "lsan.supp";
            std::ofstream(leaks) << "leak:libdbus-1.so\n";
            ::setenv("LSAN_OPTIONS", ("suppressions=" + leaks).c_str(), 1);
            if (!leak_check)
                ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            if (!std::freopen(err_path.c_str(), "w", stderr) ||
                !std::freopen("/dev/null", "w", stdout))
                std::_Exit(126);
            const std::string program = std::string(TAVRIN_TEST_GAME_DIR) + "/tavrin";
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            std::_Exit(127);
        }
        ASSERT_GT(pid, 0);
    }

    // Waits until standard error holds the text; false when the program
    // ended first or it never came.
    bool wait_for_text(const std::string& text)
    {
        const auto until = clock_type::now() + start_limit;
        while (clock_type::now() < until) {
            if (read_text(err_path).find(text) != std::string::npos)
                return true;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                exit_status = status;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The exit status once it ended; the program is killed after the limit.
    int wait_for_end()
    {
        if (pid <= 0)
            return exit_status;
        const auto until = clock_type::now() + start_limit;
        int status = 0;
        while (clock_type::now() < until) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        pid = -1;
        return -1;
    }

    // Starts the program silent on the X display (the GL and window
    // libraries there keep blocks to the end that the leak check cannot
    // name; the headless run is checked) and opens a connection of the
    // test's own to it, whose errors are noted, not fatal; none when it
    // cannot.
    Display* start_under_x(const std::string& display)
    {
        start(display, {"-sound", "0"}, false);
        Display* dpy = XOpenDisplay(display.c_str());
        if (dpy)
            XSetErrorHandler(note_x_error);
        return dpy;
    }

    // True when the program ended within the limit, its status kept.
    bool ends_within(clock_type::duration limit, int& status)
    {
        for (const auto until = clock_type::now() + limit; clock_type::now() < until;) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void TearDown() override
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    bool settings_written() const
    {
        return std::filesystem::file_size(dir / "user/My Games/Tavrin/CONFIG.DAT") == 2741;
    }

    TempDir dir;
    std::string err_path;
    pid_t pid = -1;
    int exit_status = -1;
};

constexpr const char* sound_question = "[Tavrin] Do you want to continue without sound effects?";

TEST_F(TavrinRun, HeadlessWithoutSoundCardItRunsSilentAndEndsCleanlyWhenAskedToStop)
{
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        std::filesystem::remove_all(dir / "user");
        start("", {});
        // Unseen, the question takes its default button, Yes: on without sound.
        ASSERT_TRUE(wait_for_text(sound_question)) << read_text(err_path);
        // Into its frames (a stop at any moment must end it cleanly anyway).
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::kill(pid, sig);
        const int status = wait_for_end();
        const std::string err = read_text(err_path);
        ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << err;
        EXPECT_EQ(WEXITSTATUS(status), 0) << err;
        EXPECT_TRUE(settings_written());
        EXPECT_EQ(count_of(err, "tavrin: no display; running headless\n"), 1u) << err;
        EXPECT_EQ(count_of(err, sound_question), 1u) << err;
    }
}

// The window's title as SDL sets it (_NET_WM_NAME, UTF-8).
std::string window_title(Display* dpy, Window w)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(dpy, "_NET_WM_NAME", False);
    std::string title;
    if (XGetWindowProperty(dpy, w, name, 0, 256, False, AnyPropertyType, &type, &format, &count,
                           &left, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

// The shown top-level window of that title: SDL may replace a window while
// it sets it up, and the one it gave up is gone a moment later.
Window find_top_window(Display* dpy, const char* title)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) {
            XWindowAttributes a{};
            if (window_title(dpy, children[i]) == title &&
                XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
        }
        if (children)
            XFree(children);
    }
    return found;
}

// The program's shown window, waited for; 0 when none came.
Window wait_for_window(Display* dpy)
{
    Window w = 0;
    for (auto until = clock_type::now() + start_limit; !w && clock_type::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        w = find_top_window(dpy, "Tavrin");
    }
    return w;
}

TEST_F(TavrinRun, UnderXAWindowDestroyedFromOutsideEndsItAsAClose)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    Display* dpy = start_under_x(server.display());
    ASSERT_NE(dpy, nullptr);
    Window w = wait_for_window(dpy);
    if (!w)
        XCloseDisplay(dpy);
    ASSERT_NE(w, 0u) << read_text(err_path);
    // Into its frames, drawing to the window; then the window it draws to
    // now goes.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    bool destroyed = false;
    for (int tries = 0; tries < 50 && !destroyed; ++tries) {
        if ((w = find_top_window(dpy, "Tavrin")) != 0) {
            x_error = 0;
            XDestroyWindow(dpy, w);
            XSync(dpy, False);
            destroyed = x_error == 0;
        }
        if (!destroyed)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(dpy);
    ASSERT_TRUE(destroyed) << read_text(err_path);
    const int status = wait_for_end();
    const std::string err = read_text(err_path);
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_TRUE(settings_written());
    EXPECT_EQ(err.find("X Error"), std::string::npos) << err;
}

// Full screen, the default without video settings: the pointer moved by
// synthetic X input, which says where the pointer is as a tablet, a remote
// desktop or a virtual machine's pointer does, reaches the main menu's exit
// button (the middle of 565..715 x 860..900 on a 1280 x 1024 screen), and
// its click ends the game.
TEST_F(TavrinRun, InFullScreenAPointerThatSaysWhereItIsClicksExit)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    Display* dpy = start_under_x(server.display());
    ASSERT_NE(dpy, nullptr);
    int ev = 0, err = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &ev, &err, &major, &minor)) {
        XCloseDisplay(dpy);
        GTEST_SKIP() << "no XTEST on the server";
    }
    int status = 0;
    bool ended = false;
    for (auto until = clock_type::now() + std::chrono::seconds(50);
         !ended && clock_type::now() < until;) {
        // A few moves to the one place, as a tablet's pen held there sends.
        for (int i = 0; i < 6; ++i) {
            XTestFakeMotionEvent(dpy, -1, 640, 880, CurrentTime);
            XSync(dpy, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XSync(dpy, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        XSync(dpy, False);
        ended = ends_within(std::chrono::milliseconds(500), status);
    }
    XCloseDisplay(dpy);
    const std::string text = read_text(err_path);
    ASSERT_TRUE(ended) << "the exit button was never clicked\n" << text;
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_TRUE(settings_written());
}

TEST_F(TavrinRun, UnderXTheServerEndingEndsItAtOnce)
{
    std::optional<Xvfb> server(std::in_place);
    if (!server->ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    Display* dpy = start_under_x(server->display());
    ASSERT_NE(dpy, nullptr);
    Window w = wait_for_window(dpy);
    XCloseDisplay(dpy);
    ASSERT_NE(w, 0u) << read_text(err_path);
    // Into its frames, drawing to the window; then the server goes.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    server.reset();
    int status = 0;
    const bool ended = ends_within(std::chrono::seconds(5), status);
    const std::string err = read_text(err_path);
    ASSERT_TRUE(ended) << "still running 5 s after its display went\n" << err;
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << err;
    EXPECT_EQ(WEXITSTATUS(status), plat::display_lost_exit_code) << err;
    EXPECT_EQ(count_of(err, "tavrin: the connection to the X display is lost\n"), 1u) << err;
}

} // namespace
