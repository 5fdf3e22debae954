/*
 * Checks the window layer by pushing SDL events and comparing the messages that come out with the
 * expected Win32-style ones. SDL's dummy driver stands in for a display, except in the last test,
 * which needs an X server. Taking a message also moves the key, mouse and composition state
 * forward, so tests look at that state between messages. Messages reach the window procedure only
 * when dispatched, and there they are recorded in a list that the fixture clears before each test.
 */
#include "window/Window.h"

#include "dinput/DInput.h"
#include "win32/Sync.h"
#include "window/Clipboard.h"

#include "support/Xvfb.h"

#include <SDL.h>
#include <gtest/gtest.h>

// After gtest: the X headers define None, Bool and Status as macros.
#include "support/PointerHold.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace plat;

namespace {

// A message without its window. It serves both for messages taken from the queue and for those the
// window procedure received.
struct Seen
{
    uint32_t msg;
    WParam wparam;
    LParam lparam;
};

// Global, because the window procedure is a plain function with no access to the fixture.
std::vector<Seen> dispatched;

// Records first and then hands the message on, so the default handling still takes place.
LResult proc(WindowHandle hwnd, uint32_t msg, WParam wparam, LParam lparam)
{
    dispatched.push_back({msg, wparam, lparam});
    return def_window_proc(hwnd, msg, wparam, lparam);
}

// The pressed state follows from the event type, so the two cannot disagree.
SDL_Event key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    return e;
}

// Keys such as the arrows and shifts are pushed without a key symbol, so the layer has to know
// them by scan code.
SDL_Event down(SDL_Scancode sc, SDL_Keycode sym = 0)
{
    return key(SDL_KEYDOWN, sc, sym);
}
SDL_Event up(SDL_Scancode sc, SDL_Keycode sym = 0)
{
    return key(SDL_KEYUP, sc, sym);
}

// clicks is SDL's running count: 1 for a single click, 2 for a double click, 3 for the one after.
SDL_Event button(Uint32 type, Uint8 b, Uint8 clicks, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = b;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The window id stays 0 here, unlike the move in the headless test, which names its window.
SDL_Event motion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event window_event(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The two kinds of text event use different members of the SDL_Event union, so the type decides
// which one is filled. Only editing events carry a cursor position. The copies leave the last byte
// alone, which the zeroed event already holds as 0.
SDL_Event text(Uint32 type, const char* utf8, int start = 0)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTEDITING) {
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        e.edit.start = start;
    } else {
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    }
    return e;
}

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        hwnd = create_window("Tavrin", 640, 480, proc);
        ASSERT_NE(hwnd, nullptr) << SDL_GetError();
        drain();
        // Whatever the window procedure received while the window was made is dropped, so a test
        // counts only its own messages.
        dispatched.clear();
    }
    void TearDown() override { destroy_window(hwnd); }

    // Takes messages without dispatching them, so the window procedure does not see them. A quit
    // message ends the loop and is not returned.
    std::vector<Seen> drain()
    {
        std::vector<Seen> out;
        Msg m;
        while (peek_message(m, true) && m.message != wm_quit)
            out.push_back({m.message, m.wparam, m.lparam});
        return out;
    }

    static void push_all(const std::vector<SDL_Event>& events)
    {
        // Copies each event, because SDL_PushEvent takes a pointer to a non-const one. A failed
        // push leaves only this helper, and the test itself goes on.
        for (SDL_Event e : events)
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    WindowHandle hwnd = nullptr;
};

struct Case
{
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Seen> expected;
};

// Takes the value unsigned because key releases set bit 31. 0xC14B0001 reads as repeat count 1,
// scan code 0x4B, bit 24 for an extended key, and bits 30 and 31 for a key that was down and is
// now released.
constexpr LParam kd(uint32_t v)
{
    return static_cast<LParam>(v);
}

// Every case goes through the same window, so key and button state carries over from one to the
// next. A case therefore releases the modifiers and mouse buttons it presses. A left-over Alt
// would turn the next case's keys into system keys, and a left-over button would show up in the
// flags of later mouse messages.
TEST_F(WindowTest, TranslatesEventsToMessages)
{
    // While Alt is held, bit 29 is set as well: F4 goes down as 0x203E0001 and up as 0xE03E0001. A
    // third click counts as a plain press again, not as another double click. Gaining the focus
    // reports the application before the window, and losing it reports the window first.
    const std::vector<Case> cases = {
        {"letter down and up",
         {down(SDL_SCANCODE_A, 'a'), up(SDL_SCANCODE_A, 'a')},
         {{wm_keydown, 'A', kd(0x001E0001)}, {wm_keyup, 'A', kd(0xC01E0001)}}},
        {"auto-repeat marks the previous state",
         {down(SDL_SCANCODE_Q, 'q'), key(SDL_KEYDOWN, SDL_SCANCODE_Q, 'q', 1),
          up(SDL_SCANCODE_Q, 'q')},
         {{wm_keydown, 'Q', kd(0x00100001)},
          {wm_keydown, 'Q', kd(0x40100001)},
          {wm_keyup, 'Q', kd(0xC0100001)}}},
        {"extended cursor key",
         {down(SDL_SCANCODE_LEFT), up(SDL_SCANCODE_LEFT)},
         {{wm_keydown, vk_left, kd(0x014B0001)}, {wm_keyup, vk_left, kd(0xC14B0001)}}},
        {"both shifts are one virtual key",
         {down(SDL_SCANCODE_RSHIFT), up(SDL_SCANCODE_RSHIFT)},
         {{wm_keydown, vk_shift, kd(0x00360001)}, {wm_keyup, vk_shift, kd(0xC0360001)}}},
        {"Alt combinations are system keys",
         {down(SDL_SCANCODE_LALT), down(SDL_SCANCODE_F4), up(SDL_SCANCODE_F4),
          up(SDL_SCANCODE_LALT)},
         {{wm_syskeydown, vk_menu, kd(0x20380001)},
          {wm_syskeydown, vk_f1 + 3, kd(0x203E0001)},
          {wm_syskeyup, vk_f1 + 3, kd(0xE03E0001)},
          {wm_syskeyup, vk_menu, kd(0xE0380001)}}},
        {"Return and Backspace give their characters",
         {down(SDL_SCANCODE_RETURN), down(SDL_SCANCODE_BACKSPACE)},
         {{wm_keydown, vk_return, kd(0x001C0001)},
          {wm_char, 13, kd(0x001C0001)},
          {wm_keydown, vk_back, kd(0x000E0001)},
          {wm_char, 8, kd(0x000E0001)}}},
        {"Ctrl+V pastes, Ctrl+C copies, Shift+Delete cuts",
         {down(SDL_SCANCODE_LCTRL), down(SDL_SCANCODE_V, 'v'), down(SDL_SCANCODE_C, 'c'),
          up(SDL_SCANCODE_LCTRL), down(SDL_SCANCODE_LSHIFT), down(SDL_SCANCODE_DELETE),
          up(SDL_SCANCODE_LSHIFT)},
         {{wm_keydown, vk_control, kd(0x001D0001)},
          {wm_keydown, 'V', kd(0x002F0001)},
          {wm_paste, 0, 0},
          {wm_keydown, 'C', kd(0x002E0001)},
          {wm_copy, 0, 0},
          {wm_keyup, vk_control, kd(0xC01D0001)},
          {wm_keydown, vk_shift, kd(0x002A0001)},
          {wm_keydown, vk_delete, kd(0x01530001)},
          {wm_cut, 0, 0},
          {wm_keyup, vk_shift, kd(0xC02A0001)}}},
        {"typed text becomes 16-bit characters",
         {text(SDL_TEXTINPUT, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")},
         {{wm_char, 'a', 1},
          {wm_char, 0xE9, 1},
          {wm_char, 0x20AC, 1},
          {wm_char, 0xD83D, 1},
          {wm_char, 0xDE00, 1}}},
        {"mouse move with signed client coordinates",
         {motion(100, -5)},
         {{wm_mousemove, 0, make_lparam(100, -5)}}},
        {"clicks, double clicks and a third click",
         {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 3, 4),
          button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 3, 4),
          button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 3, 4),
          button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 3, 4),
          button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 3, 4),
          button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 5, 6), motion(7, 8),
          button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, 5, 6),
          button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 0, 0),
          button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 0, 0),
          button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 3, 4)},
         {{wm_lbuttondown, mk_lbutton, make_lparam(3, 4)},
          {wm_lbuttonup, 0, make_lparam(3, 4)},
          {wm_lbuttondblclk, mk_lbutton, make_lparam(3, 4)},
          {wm_lbuttonup, 0, make_lparam(3, 4)},
          {wm_lbuttondown, mk_lbutton, make_lparam(3, 4)},
          {wm_rbuttondblclk, mk_lbutton | mk_rbutton, make_lparam(5, 6)},
          {wm_mousemove, mk_lbutton | mk_rbutton, make_lparam(7, 8)},
          {wm_rbuttonup, mk_lbutton, make_lparam(5, 6)},
          {wm_mbuttondown, mk_lbutton | mk_mbutton, make_lparam(0, 0)},
          {wm_mbuttonup, mk_lbutton, make_lparam(0, 0)},
          {wm_lbuttonup, 0, make_lparam(3, 4)}}},
        {"activation, focus and close",
         {window_event(SDL_WINDOWEVENT_FOCUS_GAINED), window_event(SDL_WINDOWEVENT_FOCUS_LOST),
          window_event(SDL_WINDOWEVENT_CLOSE)},
         {{wm_activateapp, 1, 0},
          {wm_activate, wa_active, 0},
          {wm_setfocus, 0, 0},
          {wm_activate, wa_inactive, 0},
          {wm_activateapp, 0, 0},
          {wm_killfocus, 0, 0},
          {wm_close, 0, 0}}},
        {"quit asks to close",
         {[] {
             // The type is all that a quit event needs, so a lambda called on the spot builds it
             // inside the list.
             SDL_Event e{};
             e.type = SDL_QUIT;
             return e;
         }()},
         {{wm_close, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        push_all(c.events);
        std::vector<Seen> got = drain();
        // A wrong count ends the whole test, which keeps the loop below from reading past the
        // shorter list.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].msg, c.expected[i].msg);
            EXPECT_EQ(got[i].wparam, c.expected[i].wparam);
            EXPECT_EQ(got[i].lparam, c.expected[i].lparam);
        }
    }
}

TEST_F(WindowTest, LockKeysToggleAndHeldKeysReadNegative)
{
    // The toggle bit may start either way, so the test compares with the starting value and does
    // not expect a fixed one.
    const int caps = get_key_state(vk_capital) & 1;
    const int insert = get_key_state(vk_insert) & 1;
    push_all({down(SDL_SCANCODE_CAPSLOCK), key(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK, 0, 1)});
    drain();
    // A negative value means the key is down, and the low bit is the toggle. The two are
    // independent: after the release the value is no longer negative, but the toggle stays.
    EXPECT_LT(get_key_state(vk_capital), 0);
    EXPECT_EQ(get_key_state(vk_capital) & 1, caps ^ 1) << "a repeat must not toggle again";
    push_all({up(SDL_SCANCODE_CAPSLOCK), down(SDL_SCANCODE_INSERT), up(SDL_SCANCODE_INSERT)});
    drain();
    EXPECT_GE(get_key_state(vk_capital), 0);
    EXPECT_EQ(get_key_state(vk_capital) & 1, caps ^ 1);
    // Insert toggles like a lock key: one press and release flip its low bit.
    EXPECT_EQ(get_key_state(vk_insert) & 1, insert ^ 1);

    // A key held when the focus goes is no longer held.
    push_all({down(SDL_SCANCODE_LSHIFT), window_event(SDL_WINDOWEVENT_FOCUS_LOST)});
    Msg m;
    // Takes only the shift press. The loss of focus is still queued, so the key must read as held
    // until drain reaches it.
    ASSERT_TRUE(peek_message(m, true));
    EXPECT_LT(get_key_state(vk_shift), 0) << "state follows the messages taken";
    drain();
    EXPECT_GE(get_key_state(vk_shift), 0);
}

TEST_F(WindowTest, CompositionReportsTextAndResultBecomesCharacters)
{
    // The first edit opens the composition and gives two messages, start and text. The second only
    // changes the text and gives one.
    push_all({text(SDL_TEXTEDITING, "k", 1), text(SDL_TEXTEDITING, "\xE3\x81\x8B", 1)});
    Msg m;
    ASSERT_TRUE(peek_message(m, true));
    EXPECT_EQ(m.message, wm_ime_startcomposition);
    ASSERT_TRUE(peek_message(m, true));
    EXPECT_EQ(m.message, wm_ime_composition);
    EXPECT_EQ(static_cast<uint32_t>(m.lparam), gcs_compstr | gcs_cursorpos);
    EXPECT_TRUE(ime_composition().composing);
    // Still "k", although the second edit was pushed before this: the state changes when its
    // message is taken, not when the event arrives.
    EXPECT_EQ(ime_composition().text, u"k");
    EXPECT_EQ(ime_composition().cursor, 1);
    ASSERT_TRUE(peek_message(m, true));
    EXPECT_EQ(m.message, wm_ime_composition);
    // Three UTF-8 bytes make one 16-bit character.
    EXPECT_EQ(ime_composition().text, u"\u304B");

    push_all({text(SDL_TEXTINPUT, "\xE3\x81\x8B")});
    std::vector<uint32_t> order;
    // Unlike drain, this loop also dispatches, so the order can be checked both in the queue and
    // at the window procedure.
    while (peek_message(m, true)) {
        order.push_back(m.message);
        dispatch_message(m);
    }
    // The result is announced before the composition ends, and the characters come last.
    EXPECT_EQ(order, (std::vector<uint32_t>{wm_ime_composition, wm_ime_endcomposition, wm_char}));
    EXPECT_FALSE(ime_composition().composing);
    // The result can still be read after the composition has ended.
    EXPECT_EQ(ime_composition().result, u"\u304B");
    ASSERT_EQ(dispatched.size(), 3u);
    EXPECT_EQ(static_cast<uint32_t>(dispatched[0].lparam), gcs_resultstr);
    EXPECT_EQ(dispatched[2].wparam, 0x304Bu);

    // An emptied composition is cancelled.
    push_all({text(SDL_TEXTEDITING, "x"), text(SDL_TEXTEDITING, "")});
    std::vector<Seen> got = drain();
    // Start and text come from the first edit, and the empty second one gives only the end.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].msg, wm_ime_endcomposition);
    EXPECT_FALSE(ime_composition().composing);
}

TEST_F(WindowTest, WaitReturnsInputIndexWhenAnEventIsQueued)
{
    Event ev;
    Waitable* handles[] = {&ev};
    // A time-out of 0 only polls. Nothing is queued and the event is not set.
    EXPECT_EQ(msg_wait_multiple(handles, 1, 0, false), wait_timeout);
    push_all({down(SDL_SCANCODE_A, 'a')});
    // Input is reported as the number of handles, here 1. The wait has no time-out, so a missed
    // event would hang the test and not merely fail it.
    EXPECT_EQ(msg_wait_multiple(handles, 1, infinite, false), 1u);
    // Still ready, because waiting does not remove the queued event. Without handles the input
    // index is 0.
    EXPECT_EQ(msg_wait_multiple(nullptr, 0, infinite, true), 0u);
    drain();
    EXPECT_EQ(msg_wait_multiple(handles, 1, 0, false), wait_timeout);
    ev.set();
    // A set handle gives its own index. This wait also resets the event, so the result of 1
    // further down can only come from input.
    EXPECT_EQ(msg_wait_multiple(handles, 1, 0, false), 0u);
    // A posted message must wake the wait just as an SDL event does.
    post_message(hwnd, wm_paint, 0, 0);
    EXPECT_EQ(msg_wait_multiple(handles, 1, infinite, false), 1u);
}

TEST(HeadlessWindow, ThePointerMovedIntoTheHiddenWindowIsWhereTheDevicesReadIt)
{
    // No system pointer ever enters a hidden window; headless, moves into
    // it place the pointer there, and a window shown on a display does not
    // take the pointer that way.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Both settings are tried in one process, so the variable is set or cleared before each window
    // is made.
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless);
        if (headless)
            setenv("TAVRIN_HEADLESS", "1", 1);
        else
            unsetenv("TAVRIN_HEADLESS");
        WindowHandle hwnd = create_window("Tavrin", 640, 480, nullptr);
        ASSERT_NE(hwnd, nullptr) << SDL_GetError();
        SDL_Window* w = sdl_window_of(hwnd);
        ASSERT_NE(w, nullptr);
        // Values that no success would give, so coordinates left unfilled show up in the
        // comparisons below.
        int x = -1, y = -1, cw = 0, ch = 0;
        // Checked only when SDL sees the pointer in no window, since otherwise a position may
        // rightly be known.
        if (!SDL_GetMouseFocus())
            EXPECT_FALSE(dinput_cursor_client(x, y, cw, ch)) << "no move has reached it yet";
        // The pointer put there and its move reported, as a mouse does.
        SDL_WarpMouseInWindow(w, 120, 45);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        // The move names its window, so it counts as a move inside that one.
        move.motion.windowID = SDL_GetWindowID(w);
        move.motion.x = 120;
        move.motion.y = 45;
        move.motion.xrel = 120;
        move.motion.yrel = 45;
        ASSERT_EQ(SDL_PushEvent(&move), 1);
        Msg m;
        // The move takes effect only as the queue is emptied. The messages themselves are not
        // needed.
        while (peek_message(m, true) && m.message != wm_quit) {
        }
        const bool known = dinput_cursor_client(x, y, cw, ch);
        // With headless off, the position is known only if SDL itself places the pointer in this
        // window. The driver decides that, so the test accepts either state and checks the
        // matching answer.
        if (headless || SDL_GetMouseFocus() == w) {
            EXPECT_TRUE(known);
            EXPECT_EQ(x, 120);
            EXPECT_EQ(y, 45);
            EXPECT_EQ(cw, 640);
            EXPECT_EQ(ch, 480);
        } else {
            EXPECT_FALSE(known);
        }
        destroy_window(hwnd);
        // The position must go with the window, or the next round would start with a stale one.
        if (!SDL_GetMouseFocus())
            EXPECT_FALSE(dinput_cursor_client(x, y, cw, ch)) << "a window gone keeps no pointer";
    }
    unsetenv("TAVRIN_HEADLESS");
}

TEST_F(WindowTest, PumpDeliversQuitLastAndDispatchesToTheWindow)
{
    // Posted first but delivered last: the paint message queued after it must come out before it.
    post_quit_message(3);
    post_message(hwnd, wm_paint, 0, 0);
    Msg m;
    ASSERT_TRUE(get_message(m));
    EXPECT_EQ(m.message, wm_paint);
    EXPECT_EQ(m.hwnd, hwnd);
    dispatch_message(m);
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0].msg, wm_paint);
    // Peeking without removal reports the quit message and leaves it for get_message, which
    // returns false for it and passes the exit code 3 in wparam.
    EXPECT_TRUE(peek_message(m, false));
    EXPECT_EQ(m.message, wm_quit);
    EXPECT_FALSE(get_message(m));
    EXPECT_EQ(m.wparam, 3u);
    // The quit message is delivered once, so the queue is empty now.
    EXPECT_FALSE(peek_message(m, true));
    // The address of a local stands in for a handle that belongs to no window, and posting to it
    // must be refused.
    EXPECT_FALSE(post_message(reinterpret_cast<WindowHandle>(&m), wm_paint, 0, 0));

    Rect rc{};
    ASSERT_TRUE(get_client_rect(hwnd, rc));
    EXPECT_EQ(rc.right - rc.left, 640);
    EXPECT_EQ(rc.bottom - rc.top, 480);
}

TEST_F(WindowTest, ClipboardConvertsBetweenCodePageAndUtf8)
{
    // In code page 1252 the byte E9 is an accented e and 80 is the euro sign. They become two and
    // three bytes of UTF-8.
    ASSERT_TRUE(clipboard_set_text("caf\xE9 \x80"));
    char* utf8 = SDL_GetClipboardText();
    ASSERT_NE(utf8, nullptr);
    EXPECT_STREQ(utf8, "caf\xC3\xA9 \xE2\x82\xAC");
    // SDL hands the clipboard text over to the caller, who must release it with SDL_free.
    SDL_free(utf8);
    std::string back;
    ASSERT_TRUE(clipboard_get_text(back));
    EXPECT_EQ(back, "caf\xE9 \x80");

    // U+4E00 is not in the code page, so its three bytes come back as one question mark.
    ASSERT_EQ(SDL_SetClipboardText("\xE4\xB8\x80x"), 0);
    ASSERT_TRUE(clipboard_get_text(back));
    EXPECT_EQ(back, "?x");
    ASSERT_EQ(SDL_SetClipboardText(""), 0);
    EXPECT_FALSE(clipboard_get_text(back));
    // The string still held "?x", so a failed read must also clear it.
    EXPECT_TRUE(back.empty());
}

// Under X, a window that holds the pointer (grab, pointer hidden) gives it
// back: another client can then take it, and SDL holds nothing any more.
TEST(ReleasePointerDeathTest, AHeldPointerIsGivenBackAndShown)
{
    // Made in the parent, the server lives on until the child that connects to it has ended.
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to hold the pointer on";
    // The block runs in a child process, so its environment changes, its window and its hold on
    // the pointer end with it. Exit code 2 marks a hold that could not be set up, apart from a
    // wrong result. The child prints what it found and the parent matches that line, since checks
    // made in the child would not count in the parent.
    EXPECT_EXIT(
        {
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("TAVRIN_HEADLESS");
            WindowHandle hwnd = create_window("Tavrin", 320, 240, nullptr);
            if (!hwnd || !pointer_hold::hold(hwnd))
                std::_Exit(2);
            const int before = pointer_hold::others_grab();
            release_pointer();
            const int after = pointer_hold::others_grab();
            std::fprintf(stderr, "before %d after %d relative %d grabbed %d shown %d\n", before,
                         after, SDL_GetRelativeMouseMode() == SDL_TRUE ? 1 : 0,
                         SDL_GetGrabbedWindow() ? 1 : 0, SDL_ShowCursor(SDL_QUERY));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "before 1 after 0 relative 0 grabbed 0 shown 1");
}

} // namespace
