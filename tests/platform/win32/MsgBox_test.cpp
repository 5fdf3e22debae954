#include "win32/MsgBox.h"

#include "support/Xvfb.h"
#include "window/Window.h"

#include <gtest/gtest.h>

// After gtest: the X headers define None, Bool and Status as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Every kind of box with its default button: the first unless the style
// names another that the box has.
struct BoxKind
{
    uint32_t style;
    int default_button;
};
constexpr BoxKind box_kinds[] = {
    {plat::mb_ok, plat::id_ok},
    {plat::mb_ok | plat::mb_iconerror, plat::id_ok},
    {plat::mb_okcancel, plat::id_ok},
    {plat::mb_okcancel | plat::mb_defbutton2, plat::id_cancel},
    {plat::mb_okcancel | plat::mb_defbutton3, plat::id_ok}, // no third button
    {plat::mb_yesno, plat::id_yes},
    {plat::mb_yesno | plat::mb_iconinformation, plat::id_yes},
    {plat::mb_yesno | plat::mb_defbutton2, plat::id_no},
    {plat::mb_yesnocancel, plat::id_yes},
    {plat::mb_yesnocancel | plat::mb_defbutton3, plat::id_cancel},
    {plat::mb_retrycancel | plat::mb_iconwarning, plat::id_retry},
    {plat::mb_abortretryignore, plat::id_abort},
    {plat::mb_abortretryignore | plat::mb_defbutton2, plat::id_retry},
};

TEST(MessageBox, HeadlessEveryKindTakesItsDefaultButton)
{
    ASSERT_TRUE(plat::is_headless());
    for (const BoxKind& k : box_kinds) {
        SCOPED_TRACE(k.style);
        EXPECT_EQ(plat::default_answer(k.style), k.default_button);
        testing::internal::CaptureStderr();
        EXPECT_EQ(plat::message_box(nullptr, "text", "Tavrin", k.style), k.default_button);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Tavrin] text\n");
    }
}

TEST(MessageBox, HeadlessAnswerHookDecidesAndTextGoesToStderr)
{
    static std::string seen;
    plat::set_box_answer_hook([](const char* text, const char* caption, uint32_t) {
        seen = std::string(caption) + ":" + text;
        return plat::id_no;
    });
    testing::internal::CaptureStderr();
    int answer =
        plat::message_box(nullptr, "Error reading file x, Retry ?", "Tavrin", plat::mb_yesno);
    std::string err = testing::internal::GetCapturedStderr();
    plat::set_box_answer_hook(nullptr);
    EXPECT_EQ(answer, plat::id_no);
    EXPECT_EQ(seen, "Tavrin:Error reading file x, Retry ?");
    EXPECT_NE(err.find("Error reading file x, Retry ?"), std::string::npos);
}

// A display that does not answer cannot show a box: the same rule holds.
TEST(MessageBoxDeathTest, ABoxTheDisplayCannotShowTakesItsDefaultButton)
{
    EXPECT_EXIT(
        {
            ::unsetenv("TAVRIN_HEADLESS");
            ::unsetenv("WAYLAND_DISPLAY");
            ::setenv("DISPLAY", ":247", 1); // no server there
            bool all = !plat::is_headless();
            for (const BoxKind& k : box_kinds)
                all = all &&
                      plat::message_box(nullptr, "text", "Tavrin", k.style) == k.default_button;
            std::_Exit(all ? 0 : 1);
        },
        testing::ExitedWithCode(0), "\\[Tavrin\\] text");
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

// The box's own window, found by its title on the server.
Window find_window(Display* dpy, Window w, const char* title)
{
    if (window_title(dpy, w) == title)
        return w;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = find_window(dpy, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

void press_key(Display* dpy, Window w, KeySym key)
{
    for (int type : {KeyPress, KeyRelease}) {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = dpy;
        e.xkey.window = w;
        e.xkey.root = DefaultRootWindow(dpy);
        e.xkey.keycode = XKeysymToKeycode(dpy, key);
        e.xkey.same_screen = True;
        XSendEvent(dpy, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    }
    XFlush(dpy);
}

// The player: presses Escape on the box whenever it is up (a key sent
// before it listens is lost), and says on the pipe each time it does.
[[noreturn]] void play(int said)
{
    Display* dpy = XOpenDisplay(nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (dpy && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (Window box = find_window(dpy, DefaultRootWindow(dpy), "Owned box")) {
            // Said first: the answer may end this process before it says more.
            const char pressed = 1;
            if (::write(said, &pressed, 1) == 1)
                press_key(dpy, box, XK_Escape);
        }
    }
    std::_Exit(0);
}

int answer_owned_box()
{
    ::alarm(90); // a box that never gets its key ends the test, not the run
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("TAVRIN_HEADLESS");
    // The player is a process of its own, started while this one has no
    // other thread: SDL shows the box from a fork of this process, and a
    // fork taken while another thread runs may inherit a lock it held.
    int said[2];
    if (::pipe(said) != 0)
        return 2;
    const pid_t player = ::fork();
    if (player == 0) {
        ::close(said[0]);
        play(said[1]);
    }
    ::close(said[1]);
    plat::WindowHandle hwnd = plat::create_window("Tavrin", 320, 240, nullptr);
    if (!hwnd || !plat::sdl_window_of(hwnd))
        return 2;
    const int answer = plat::message_box(hwnd, "Shown?", "Owned box", plat::mb_yesno);
    ::kill(player, SIGKILL);
    ::waitpid(player, nullptr, 0);
    char pressed = 0;
    const bool answered = ::read(said[0], &pressed, 1) == 1;
    std::fprintf(stderr, "answer %d seen %d\n", answer, answered ? 1 : 0);
    return answer == plat::id_no && answered ? 0 : 1;
}

// Under X a box with the game window as owner is shown over it, and the
// player's answer comes back: Escape picks No, which is not the default.
TEST(MessageBoxDeathTest, UnderXAnOwnedBoxIsShownAndAnswered)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to show a box on";
    EXPECT_EXIT(std::_Exit(answer_owned_box()), testing::ExitedWithCode(0), "answer 7 seen 1");
}

} // namespace
