/*
 * Feeds a KeyState with mouse, key, text and wheel input, directly or as window messages, and
 * reads back its event queue and state word. Direct pushes cover merging, the limits of the queue
 * and of the text buffer, and the marks left by lost input. The window test injects SDL key
 * events, drains them through the platform message queue and compares the toggle bits with the
 * system's. That test also changes the global display mode, which it puts back at its end.
 */
#include "en/KeyState.h"

#include "en/DisplayModes.h"
#include "window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class KeyStateTest : public ::testing::Test
{
protected:
    void SetUp() override { ks.clear(); }
    // A missing event fails the expectation but still yields an empty event, so the test goes on
    // without dereferencing null.
    const KeyStateEvent& ev(uint32_t n)
    {
        const KeyStateEvent* e = nullptr;
        EXPECT_TRUE(ks.get_event(n, e));
        static KeyStateEvent none{};
        return e ? *e : none;
    }
    KeyState ks;
};

void push_sdl_key(Uint32 type, SDL_Scancode sc)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    // SDL_PushEvent returns 1 only when the event was queued. A failed assertion leaves this
    // helper, not the calling test.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void drain_into(KeyState& ks)
{
    plat::Msg m;
    while (plat::peek_message(m, true))
        ks.on_message(m.hwnd, m.message, m.wparam, m.lparam);
}

} // namespace

TEST_F(KeyStateTest, MovesMergeIntoOneEvent)
{
    ks.push_move(10, 20, 5);
    // Empties the queue but keeps the last position, so 10, 20 stays the base for the next
    // differences.
    ks.reset();
    ks.push_move(12, 25, 7);
    ks.push_move(15, 21, 8);
    ks.push_move_short(-3, 30, 9);
    // Three moves fold into one event: the time comes from the first (7), the position from the
    // last (-3, 30), and the differences run from the position before them: -3 - 10 = -13 and 30 -
    // 20 = 10.
    ASSERT_EQ(ks.event_count(), 1u);
    const KeyStateEvent& e = ev(0);
    EXPECT_EQ(e.kind, KeyState::ev_move);
    EXPECT_EQ(e.time, 7u);
    EXPECT_EQ(e.x, -3);
    EXPECT_EQ(e.y, 30);
    EXPECT_EQ(e.dx, -13);
    EXPECT_EQ(e.dy, 10);
    EXPECT_EQ(e.prev_x, 10);
    EXPECT_EQ(e.prev_y, 20);
    int32_t x, y;
    ks.mouse_pos(x, y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 30);

    // Something in between starts a new move event.
    ks.push_key('A', true, 10);
    ks.push_move(0, 0, 11);
    ASSERT_EQ(ks.event_count(), 3u);
    EXPECT_EQ(ev(1).x, -3) << "key events carry the last mouse position";
    // Measured from the last position: 0 - (-3) = 3.
    EXPECT_EQ(ev(2).dx, 3);
    const KeyStateEvent* none = nullptr;
    // Three events have indexes 0 to 2; a refused index leaves the caller's pointer untouched.
    EXPECT_FALSE(ks.get_event(3, none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(KeyStateTest, FullQueueLosesEventsAndMarksThem)
{
    for (int i = 0; i < KeyState::max_events; ++i)
        ASSERT_TRUE(ks.push_key('A', i % 2 == 0, i));
    EXPECT_EQ(ks.flags() & KeyState::lost_event, 0u);

    // A button is lost without a mark, but its held bit follows.
    EXPECT_FALSE(ks.push_button(1, true, 40));
    EXPECT_EQ(ks.flags() & KeyState::lost_event, 0u);
    EXPECT_NE(ks.flags() & KeyState::right_held, 0u);

    EXPECT_FALSE(ks.push_key('B', true, 41));
    EXPECT_NE(ks.flags() & KeyState::lost_event, 0u);
    EXPECT_EQ(ks.event_count(), 32u);
    ks.reset();
    EXPECT_EQ(ks.flags() & KeyState::lost_event, 0u);
    EXPECT_EQ(ks.event_count(), 0u);

    for (int i = 0; i < KeyState::max_events; ++i)
        ks.push_button(0, true, i);
    // The last event is a button, so the move has nothing to merge into and would need a place of
    // its own.
    EXPECT_FALSE(ks.push_move(1, 1, 50));
    EXPECT_NE(ks.flags() & KeyState::lost_event, 0u);
    ks.reset();
    for (int i = 0; i < KeyState::max_events; ++i)
        ks.push_button(0, true, i);
    EXPECT_FALSE(ks.push_text(KeyState::ev_text, "x", 50));
    EXPECT_NE(ks.flags() & KeyState::lost_event, 0u);
}

TEST_F(KeyStateTest, TextBufferHoldsTextsUpTo255Bytes)
{
    // A zero character, an empty string and a null pointer are refused without queuing an event.
    EXPECT_FALSE(ks.push_char(0, 1));
    EXPECT_FALSE(ks.push_text(KeyState::ev_text, "", 1));
    EXPECT_FALSE(ks.push_text(KeyState::ev_text, nullptr, 1));
    EXPECT_EQ(ks.event_count(), 0u);

    // Each character is stored as one byte of a code page: U+20AC becomes 0x80, and a character
    // with no place there becomes a question mark.
    ASSERT_TRUE(ks.push_char(0xE9, 2));
    ASSERT_TRUE(ks.push_char(0x20AC, 3));
    ASSERT_TRUE(ks.push_char(0x4E00, 4)); // not in the code page
    EXPECT_STREQ(ev(0).text, "\xE9");
    EXPECT_STREQ(ev(1).text, "\x80");
    EXPECT_STREQ(ev(2).text, "?");
    EXPECT_EQ(ev(2).kind, KeyState::ev_text);

    // 6 bytes used; 249 more with terminators reach 255 and fit.
    const std::string a(100, 'a'), b(147, 'b');
    // The texts take 101 and 148 bytes with their terminators, which brings the total to 6 + 249 =
    // 255.
    ASSERT_TRUE(ks.push_text(KeyState::ev_text, a.c_str(), 5));
    ASSERT_TRUE(ks.push_text(KeyState::ev_text, b.c_str(), 6));
    EXPECT_EQ(ks.flags() & KeyState::lost_text, 0u);
    EXPECT_EQ(ev(4).text, b);
    // One more character needs two bytes, and 257 is too many. The text is marked lost and no
    // event is queued, although the queue itself has room.
    EXPECT_FALSE(ks.push_char('c', 7));
    EXPECT_NE(ks.flags() & KeyState::lost_text, 0u);
    EXPECT_EQ(ks.event_count(), 5u);

    ks.reset();
    // The reset gives the text space back as well as the queue places.
    EXPECT_TRUE(ks.push_text(KeyState::ev_text, b.c_str(), 8));
}

TEST_F(KeyStateTest, WheelMergesOnlyTheSameWay)
{
    ks.push_move(4, 5, 1);
    ks.push_wheel(KeyState::wheel_vertical, 120, 2);
    ks.push_wheel(KeyState::wheel_vertical, 240, 3);
    ks.push_wheel(KeyState::wheel_vertical, -120, 4);
    ks.push_wheel(KeyState::wheel_horizontal, 120, 5);
    ASSERT_EQ(ks.event_count(), 4u);
    // 120 and 240 add up to 360. The step of -120 turns the other way and the horizontal one is on
    // another axis, so each starts its own event.
    EXPECT_EQ(ev(1).wheel_v, 360);
    EXPECT_EQ(ev(1).x, 4);
    EXPECT_EQ(ev(2).wheel_v, -120);
    EXPECT_EQ(ev(3).wheel_h, 120);
    int32_t h, v;
    ks.wheel_sums(h, v);
    EXPECT_EQ(h, 120);
    // The sums are net over all events: 360 - 120 = 240.
    EXPECT_EQ(v, 240);
    ks.reset();
    ks.wheel_sums(h, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
}

TEST_F(KeyStateTest, RoutesWindowMessages)
{
    using namespace plat;
    const struct
    {
        uint32_t msg;
        WParam wparam;
        int kind;
        int detail; // button or virtual key
        uint32_t held;
    } cases[] = {
        {wm_lbuttondown, 0, KeyState::ev_button_down, 0, KeyState::left_held},
        {wm_lbuttonup, 0, KeyState::ev_button_up, 0, 0},
        {wm_lbuttondblclk, 0, KeyState::ev_button_down, 0, KeyState::left_held},
        {wm_rbuttondown, 0, KeyState::ev_button_down, 1, KeyState::right_held},
        {wm_rbuttonup, 0, KeyState::ev_button_up, 1, 0},
        {wm_rbuttondblclk, 0, KeyState::ev_button_down, 1, KeyState::right_held},
        {wm_mbuttondown, 0, KeyState::ev_button_down, 2, KeyState::middle_held},
        {wm_mbuttonup, 0, KeyState::ev_button_up, 2, 0},
        {wm_mbuttondblclk, 0, KeyState::ev_button_down, 2, KeyState::middle_held},
        {wm_keydown, 'A', KeyState::ev_key_down, 'A', 0},
        {wm_syskeydown, vk_f1, KeyState::ev_key_down, vk_f1, 0},
        {wm_keyup, 'A', KeyState::ev_key_up, 'A', 0},
        {wm_syskeyup, vk_f1, KeyState::ev_key_up, vk_f1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg);
        // Clears the held bits too, so a button pressed in one case cannot show up in the next.
        ks.clear();
        ks.on_message(nullptr, c.msg, c.wparam, 0);
        ASSERT_EQ(ks.event_count(), 1u);
        EXPECT_EQ(ev(0).kind, c.kind);
        // Relies on the numbering of the kinds: key kinds lie at or above ev_key_up and button
        // kinds below it, which decides whether the virtual key or the button is compared.
        EXPECT_EQ(c.kind >= KeyState::ev_key_up ? int(ev(0).vkey) : int(ev(0).button), c.detail);
        EXPECT_EQ(ks.flags() & (KeyState::left_held | KeyState::right_held | KeyState::middle_held),
                  c.held);
    }
    ks.clear();
    ks.on_message(nullptr, wm_char, 'z', 1);
    ks.on_message(nullptr, wm_syschar, 'y', 1);
    ks.on_message(nullptr, wm_char, 0, 1);
    ks.on_message(nullptr, wm_paint, 0, 0);
    ks.on_message(nullptr, wm_close, 0, 0);
    // Only 'z' and 'y' count; the zero character, the paint and the close message queue nothing.
    ASSERT_EQ(ks.event_count(), 2u);
    EXPECT_STREQ(ev(0).text, "z");
    EXPECT_STREQ(ev(1).text, "y");
}

TEST_F(KeyStateTest, MouseMovesScaleToTheDisplayModeAndKeysReadTheSystem)
{
    // SDL's dummy driver needs no display. It has to be chosen before the window is created.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::WindowHandle hwnd = plat::create_window("Tavrin", 640, 480, nullptr);
    ASSERT_NE(hwnd, nullptr);
    drain_into(ks);
    // Taken as a copy, because the selected mode changes on the next line and the old index is
    // needed at the end.
    const DisplayMode saved = display_modes.current();
    display_modes.select(2);
    const DisplayMode& mode = display_modes.current();
    ks.clear();
    ks.on_message(hwnd, plat::wm_mousemove, 0, plat::make_lparam(320, -48));
    ASSERT_EQ(ks.event_count(), 1u);
    // 320 of 640 is half the width and -48 of 480 is minus a tenth of the height. The negative
    // value also checks that the sign survives being packed into the message parameter.
    EXPECT_EQ(ev(0).x, mode.width / 2);
    EXPECT_EQ(ev(0).y, -mode.height / 10);

    // Shift held and Caps Lock toggled reach the state word with their keys.
    ks.clear();
    // Caps Lock may already be on when the test starts, so its bit is noted and later expected to
    // be flipped, not set.
    const uint32_t caps =
        (plat::get_key_state(plat::vk_capital) & 1) ? uint32_t{KeyState::caps_on} : 0u;
    push_sdl_key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    push_sdl_key(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK);
    push_sdl_key(SDL_KEYUP, SDL_SCANCODE_CAPSLOCK);
    drain_into(ks);
    EXPECT_NE(ks.flags() & KeyState::shift_held, 0u);
    EXPECT_EQ(ks.flags() & KeyState::caps_on, caps ^ KeyState::caps_on);
    // The first event is the Shift press itself, which already carries the held bit.
    EXPECT_EQ(ev(0).state & KeyState::shift_held, KeyState::shift_held);

    // Key events lost to a full queue make the next reset read the keys
    // again: Num Lock is read only then.
    const uint32_t num = ks.flags() & KeyState::num_on;
    // Fills every queue place, so the key messages that follow cannot be stored.
    for (int i = 0; i < KeyState::max_events; ++i)
        ks.push_button(0, false, 0);
    push_sdl_key(SDL_KEYDOWN, SDL_SCANCODE_NUMLOCKCLEAR);
    push_sdl_key(SDL_KEYUP, SDL_SCANCODE_NUMLOCKCLEAR);
    push_sdl_key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
    drain_into(ks);
    EXPECT_EQ(ks.flags() & KeyState::num_on, num);
    EXPECT_EQ(ks.flags() & KeyState::shift_held, 0u) << "Shift is read before the queue is full";
    EXPECT_NE(ks.flags() & KeyState::lost_event, 0u);
    ks.reset();
    EXPECT_EQ(ks.flags() & KeyState::lost_event, 0u);
    // Num Lock was pressed once while the queue was full, so rereading it flips the noted bit.
    EXPECT_EQ(ks.flags() & KeyState::num_on, num ^ KeyState::num_on);

    // Activation reads them too.
    push_sdl_key(SDL_KEYDOWN, SDL_SCANCODE_INSERT);
    plat::Msg m;
    // Messages are taken out without reaching ks, so only the activation below can bring in the
    // new Insert state.
    while (plat::peek_message(m, true)) {
    }
    ks.on_message(hwnd, plat::wm_activate, plat::wa_clickactive, 0);
    EXPECT_EQ((ks.flags() & KeyState::insert_on) != 0,
              (plat::get_key_state(plat::vk_insert) & 1) != 0);
    const uint32_t before = ks.flags();
    // Releases and presses Insert again, a second toggle that ks has not been told about.
    push_sdl_key(SDL_KEYUP, SDL_SCANCODE_INSERT);
    push_sdl_key(SDL_KEYDOWN, SDL_SCANCODE_INSERT);
    while (plat::peek_message(m, true)) {
    }
    // Losing activation does not reread the keys, so the state word stays stale until the
    // activation that follows.
    ks.on_message(hwnd, plat::wm_activate, plat::wa_inactive, 0);
    EXPECT_EQ(ks.flags(), before);
    ks.on_message(hwnd, plat::wm_activate, plat::wa_active, 0);
    EXPECT_EQ(ks.flags() ^ before, static_cast<uint32_t>(KeyState::insert_on));

    // The mode table is global, so other tests would otherwise run with mode 2.
    display_modes.select(saved.index);
    plat::destroy_window(hwnd);
}
