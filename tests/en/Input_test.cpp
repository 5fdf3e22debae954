#include "en/Input.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "dinput/DInput.h"
#include "en/DisplayModes.h"
#include "en/GameSettings.h"
#include "support/RecordingDevice.h"
#include "support/Xvfb.h"
#include "window/Window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

// After gtest: the X headers define None, Bool and Status as macros.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// The X11 video back end's D-Bus connection keeps a buffer until exit; that
// is not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\n";
}

namespace {

using plat::Device;

class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display_modes.select(2); // 1024 x 768
        game_settings.cfg.mouse_value = 1.5f;
        plat::dinput_clear(Device::mouse);
        plat::dinput_clear(Device::keyboard);
        in = std::make_unique<Input>();
        in->init();
        in->x = 100;
        in->y = 100;
    }
    void TearDown() override
    {
        in->free();
        for (int s = 0; s < 4; ++s)
            plat::dinput_test_joystick(s, nullptr, 0, nullptr);
    }

    void key(int scan, bool down, uint32_t t = 1000)
    {
        plat::dinput_push_at(Device::keyboard, scan, down ? 0x80 : 0, t);
    }
    void button(int b, bool down, uint32_t t)
    {
        plat::dinput_push_at(Device::mouse, plat::mouse_ofs_button0 + b, down ? 0x80 : 0, t);
    }
    void move(int dx, int dy)
    {
        if (dx)
            plat::dinput_push(Device::mouse, plat::mouse_ofs_x, static_cast<uint32_t>(dx));
        if (dy)
            plat::dinput_push(Device::mouse, plat::mouse_ofs_y, static_cast<uint32_t>(dy));
    }
    // Left press and release at (x, y) at time t; the click count of the press.
    int left_click(int x, int y, uint32_t t)
    {
        in->x = x;
        in->y = y;
        button(0, true, t);
        button(0, false, t + 10);
        in->poll();
        EXPECT_TRUE(in->process());
        int count = in->buttons[0].click_count;
        EXPECT_TRUE(in->process());
        return count;
    }

    std::unique_ptr<Input> in;
};

TEST_F(InputTest, KeyPressesGiveScanCodesCharactersAndModifiers)
{
    struct Case
    {
        std::initializer_list<int> held; // pressed first, no events
        int scan;
        uint16_t ch;
        uint16_t mods;
    } cases[] = {
        {{}, 0x1E, 'a', 0x200},           {{0x2A}, 0x1E, 'A', 0x201}, {{0x36}, 0x0C, '?', 0x202},
        {{0x1D}, 0x2E, 0, 0x204}, // Ctrl: scan code kept, no character
        {{0x9D}, 0x2E, 0, 0x208},         {{0x38}, 0x2E, 0, 0x210},   // left Alt
        {{0xB8}, 0x10, '@', 0x600},                                   // right Alt
        {{0x3A}, 0x15, 'Z', 0x280},                                   // Caps Lock toggled on
        {{0x3A, 0x2A}, 0x15, 'z', 0x281}, {{0x45}, 0x47, '7', 0x240}, // Num Lock
        {{0x46}, 0x3B, 0x3B00, 0x300},                                // Scroll Lock
        {{}, 0xC8, 0x4800, 0x200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scan 0x" << std::hex << c.scan);
        in->read_lock_keys();
        for (int h : c.held)
            key(h, true);
        key(c.scan, true);
        in->poll();
        ASSERT_TRUE(in->process());
        EXPECT_EQ(in->ev_kind, input_key_press);
        EXPECT_EQ(in->ev_key, c.scan);
        EXPECT_EQ(in->ev_char, c.ch);
        EXPECT_EQ(in->ev_modifiers, c.mods);
        EXPECT_EQ(in->last_char, c.ch);
        key(c.scan, false);
        for (int h : c.held)
            key(h, false);
        in->poll();
        EXPECT_FALSE(in->process()); // releases are consumed without an event
        EXPECT_EQ(in->last_key, 0);
    }
}

TEST_F(InputTest, InsertTogglesAndArrowsAreTracked)
{
    EXPECT_EQ(in->modifiers & 0x200, 0x200);
    key(0xD2, true);
    key(0xD2, false);
    key(0xCB, true);
    in->poll();
    EXPECT_EQ(in->modifiers & 0x200, 0);
    EXPECT_EQ(in->arrows, 0x1);
    ASSERT_TRUE(in->process());
    EXPECT_EQ(in->ev_key, 0xD2);
    ASSERT_TRUE(in->process());
    EXPECT_EQ(in->ev_key, 0xCB);
    EXPECT_FALSE(in->process());
}

// The key table holds the keys down now, modifiers and arrows included.
TEST_F(InputTest, TheKeyTableFollowsPressesAndReleases)
{
    key(0x4B, true);
    key(0x2A, true);
    key(0xCB, true);
    in->poll();
    EXPECT_EQ(in->key_table[0x4B], 0x80);
    EXPECT_EQ(in->key_table[0x2A], 0x80);
    EXPECT_EQ(in->key_table[0xCB], 0x80);
    EXPECT_EQ(in->key_table[0x4D], 0);
    key(0x4B, false);
    in->poll();
    EXPECT_EQ(in->key_table[0x4B], 0);
    EXPECT_EQ(in->key_table[0x2A], 0x80);
}

TEST_F(InputTest, DevicesMergeBySequence)
{
    key(0x1E, true, 5);
    button(0, true, 6);
    key(0x30, true, 7);
    in->poll();
    ASSERT_TRUE(in->process());
    EXPECT_EQ(in->ev_key, 0x1E);
    ASSERT_TRUE(in->process());
    EXPECT_EQ(in->ev_kind, input_left_press);
    ASSERT_TRUE(in->process());
    EXPECT_EQ(in->ev_key, 0x30);
}

TEST_F(InputTest, ClickCountsAndDoublePresses)
{
    // A first click right after the clock's start is no double click.
    EXPECT_EQ(left_click(0, 0, 10), 1);
    EXPECT_EQ(left_click(2, 3, 309), 2); // 299 ms, under 5 pixels
    EXPECT_EQ(left_click(2, 3, 400), 3);
    EXPECT_EQ(left_click(2, 3, 700), 1); // 300 ms
    EXPECT_EQ(left_click(7, 3, 800), 1); // 5 pixels
    // A right press between resets the left count.
    in->x = 7;
    button(1, true, 850);
    in->poll();
    ASSERT_TRUE(in->process());
    EXPECT_EQ(in->buttons[0].click_count, 0);
    EXPECT_EQ(left_click(7, 3, 900), 1);
}

TEST_F(InputTest, DoubleClickNeedsTheSecondPressWithin200Ms)
{
    // A press of one button at time t, the result of double_click for choices 0, 1 and 2.
    auto press = [&](int b, uint32_t t) {
        in->x = 10;
        in->y = 10;
        button(b, true, t);
        in->poll();
        EXPECT_TRUE(in->process());
        std::array<int, 3> r{in->double_click(0), in->double_click(1), in->double_click(2)};
        button(b, false, t + 5);
        in->poll();
        EXPECT_TRUE(in->process());
        EXPECT_EQ(in->double_click(2), 0) << "a release is no double click";
        return r;
    };
    struct Case
    {
        int button;
        uint32_t gap;
        std::array<int, 3> second; // choices 0, 1, 2
    } cases[] = {
        {0, 150, {1, 0, 1}}, {0, 200, {1, 0, 1}}, {0, 201, {0, 0, 0}}, // counted as double by 300
        {1, 199, {0, 2, 2}}, {1, 250, {0, 0, 0}},
    };
    uint32_t t = 1000;
    for (const Case& c : cases) {
        EXPECT_EQ(press(c.button, t), (std::array<int, 3>{0, 0, 0})) << "first press";
        EXPECT_EQ(press(c.button, t + c.gap), c.second) << c.button << " after " << c.gap;
        t += 2000;
    }
    // A third quick press is no double click.
    press(0, t);
    press(0, t + 100);
    EXPECT_EQ(press(0, t + 200), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(InputTest, ClickQuestionsOnTheCurrentEvent)
{
    in->x = 50;
    in->y = 60;
    button(0, true, 1000);
    in->poll();
    ASSERT_TRUE(in->process());
    EXPECT_EQ(in->click_in_rect(50, 60, 50, 60, 0), 1);
    EXPECT_EQ(in->click_in_rect(51, 60, 60, 70, 0), 0);
    EXPECT_EQ(in->click_in_rect(0, 0, 100, 100, 1), 0);
    EXPECT_EQ(in->click_in_triangle(0, 0, 100, 100, 0, 100, 2), 1);
    EXPECT_EQ(in->click_in_triangle(0, 0, 0, 100, 100, 100, 2), 0); // corners the other way round
    EXPECT_EQ(in->button_down(0), 1);

    button(0, false, 1200);
    in->poll();
    ASSERT_TRUE(in->process());
    EXPECT_EQ(in->button_up(2), 1);
    EXPECT_EQ(in->quick_click(0), 1); // 200 ms
    EXPECT_EQ(in->button_down(0), 0);

    // Right double press: answer 1; release 201 ms later is no quick click.
    button(1, true, 2000);
    button(1, false, 2010);
    button(1, true, 2100);
    button(1, false, 2301);
    in->poll();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(in->process());
    EXPECT_EQ(in->double_press_in_rect(0, 0, 100, 100, 2), 1);
    EXPECT_EQ(in->click_count(1), 2);
    ASSERT_TRUE(in->process());
    EXPECT_EQ(in->quick_click(1), 0);
    EXPECT_EQ(in->button_up(1), 2);
}

TEST_F(InputTest, RelativeMovesFollowTheSensitivityRule)
{
    struct Case
    {
        int d, moved;
    } cases[] = {{1, 1}, {-1, -1}, {3, 4}, {-3, -4}, {10, 15}, {2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        in->x = in->y = 300;
        move(c.d, c.d);
        in->poll();
        EXPECT_EQ(in->x, 300 + c.moved);
        EXPECT_EQ(in->y, 300 + c.moved);
        EXPECT_EQ(in->dx, c.moved);
    }
    game_settings.cfg.mouse_value = 0.25f;
    in->x = 300;
    move(2, 0);
    in->poll();
    EXPECT_EQ(in->x, 301);
}

TEST_F(InputTest, PositionAndWheelStayInsideTheLimits)
{
    in->x = 1020;
    move(100, 0);
    plat::dinput_push(Device::mouse, plat::mouse_ofs_z, static_cast<uint32_t>(-120));
    in->poll();
    EXPECT_EQ(in->x, 1023);
    EXPECT_EQ(in->z, 0);
    EXPECT_EQ(in->dz, -120);

    in->set_limits(10, 10, 200, 200, 0);
    EXPECT_EQ(in->x, 200);
    in->y = 100;
    button(0, true, 10);
    button(0, false, 20); // releasing the left button resets the limits
    in->poll();
    EXPECT_EQ(in->x_max, 1023);
    EXPECT_EQ(in->y_max, 767);
}

// In a window the pointer's client position maps onto the screen; a pointer
// captured outside the window stays on its edge, and the client's edges are
// the screen's, which the view's edge panning needs.
TEST(InputWindowTest, ClientPositionsStayOnTheScreen)
{
    struct Case
    {
        int32_t c, client, screen, want;
    };
    const Case cases[] = {
        {0, 640, 1024, 0},      {639, 640, 1024, 1023},   {320, 640, 1024, 512},
        {-40, 640, 1024, 0},    {900, 640, 1024, 1023},   {1023, 1024, 1024, 1023},
        {500, 1024, 1024, 500}, {1300, 1280, 1024, 1023}, {5, 0, 1024, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.c << " of " << k.client << " on " << k.screen);
        EXPECT_EQ(Input::client_to_screen(k.c, k.client, k.screen), k.want);
    }
}

// Before any window knows the pointer, the position starts in the middle of
// the screen, never on the edge the view pans at.
TEST(InputStartTest, WithoutAPointerThePositionStartsInTheMiddle)
{
    for (int mode : {2, 4}) {
        SCOPED_TRACE(mode);
        display_modes.select(mode);
        Input in;
        in.init();
        EXPECT_EQ(in.x, display_modes.current().width / 2);
        EXPECT_EQ(in.y, display_modes.current().height / 2);
        in.free();
    }
    display_modes.select(2);
}

// Full screen holds the pointer, so its place is the game's own: a new
// start after a mode change keeps it, taken onto the new screen, where the
// system's pointer may lie anywhere. In a window the pointer shows again.
TEST(InputStartTest, AfterAModeChangeInFullScreenThePositionKeepsItsPlace)
{
    install_recording_engine_device();
    recording_device.windowed = false;
    display_modes.select(4); // 1280 x 1024
    Input in;
    in.init();
    in.x = 960;
    in.y = 768;
    in.free();
    display_modes.select(2); // 1024 x 768
    in.init();
    EXPECT_EQ(in.x, 767);
    EXPECT_EQ(in.y, 575);
    in.free();
    recording_device.windowed = true;
    in.init();
    in.free();
    in.init();
    EXPECT_EQ(in.x, 512) << "no window has the pointer here: the middle";
    EXPECT_EQ(in.y, 384);
    in.free();
    reset_engine_device();
}

TEST_F(InputTest, FullRingDropsEvents)
{
    for (int i = 0; i < 25; ++i) {
        key(0x1E, true);
        key(0x1E, false);
        in->poll();
    }
    int n = 0;
    while (in->process())
        ++n;
    EXPECT_EQ(n, 10); // 19 slots: ten presses and nine releases
    for (int i = 0; i < 19; ++i)
        in->push_event(input_key_press, 0, 0x1E);
    in->push_event(input_key_press, 0, 0x30);
    n = 0;
    int last = 0;
    while (in->process()) {
        ++n;
        last = in->ev_key;
    }
    EXPECT_EQ(n, 19);
    EXPECT_EQ(last, 0x1E);
}

TEST_F(InputTest, SuspendedInputReadsNothing)
{
    in->unacquire();
    key(0x1E, true);
    EXPECT_FALSE(in->poll());
    in->acquire();
    key(0x1E, true);
    EXPECT_TRUE(in->poll());
}

TEST_F(InputTest, JoystickControlsQueueEvents)
{
    plat::JoyObject objects[20];
    int n = 0;
    objects[n++] = {2, 0, 0, -100, 100}; // X
    objects[n++] = {2, 1, 1, -100, 100}; // Y
    objects[n++] = {0x10, 0, 0, 0, 0};   // hat
    for (int b = 0; b < 14; ++b)
        objects[n++] = {4, b, 0, 0, 0};
    plat::JoyState state{};
    for (uint32_t& p : state.pov)
        p = 0xFFFFFFFFu;
    plat::dinput_test_joystick(0, objects, n, &state);
    in->free();
    in->init();

    const Joystick& j = in->joysticks[0];
    EXPECT_EQ(j.axis_count, 3);
    EXPECT_EQ(j.button_count, 12);
    EXPECT_EQ(j.control_map[6], -1);
    EXPECT_EQ(j.control_map[12], -10);
    EXPECT_EQ(j.control_map[17], -12);

    state.buttons[0] = 0x80;
    state.pov[0] = 9000;
    state.axes[0] = -90;
    plat::dinput_test_joystick(0, objects, n, &state);
    ASSERT_TRUE(in->process());
    EXPECT_EQ(in->ev_kind, input_joy_on);
    EXPECT_EQ(in->ev_joy_control, 0);
    EXPECT_TRUE(in->ev_joystick);
    EXPECT_EQ(Joystick::control_value(in->joy_state[0], 4), 127);
    EXPECT_EQ(Joystick::control_value(in->joy_state[0], 5), 0);
    EXPECT_EQ(Joystick::direction_code(in->joy_state[0]), 28);

    state.buttons[0] = 0;
    plat::dinput_test_joystick(0, objects, n, &state);
    ASSERT_TRUE(in->process());
    EXPECT_EQ(in->ev_kind, input_joy_off);
    EXPECT_EQ(in->ev_joy_control, 0);
    EXPECT_FALSE(in->process());
}

// The input on a full-screen device at sensitivity 1; whether it holds the
// pointer.
bool start_full_screen(Input& in)
{
    install_recording_engine_device();
    display_modes.select(2);
    game_settings.cfg.mouse_value = 1.0f;
    in.init();
    return plat::dinput_pointer_held();
}

} // namespace

TEST(InputDeathTest, FullScreenHoldsThePointerAndAWindowKeepsItFree)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to give real window-system events";
    // In a child: the video back end is chosen once per process.
    EXPECT_EXIT(
        {
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("TAVRIN_HEADLESS");
            plat::WindowHandle hwnd = plat::create_window("Tavrin", 640, 480, nullptr);
            if (!hwnd)
                std::_Exit(2);
            plat::Msg m;
            for (int i = 0; i < 20; ++i)
                while (plat::peek_message(m, true)) {
                }
            Input in;
            const bool held = start_full_screen(in);
            // A real motion event of the server's kind, far past the screen:
            // the delta arrives whole.
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.xrel = 5000;
            SDL_PushEvent(&e);
            while (plat::peek_message(m, true)) {
            }
            in.poll();
            const bool whole = in.total_dx == 5000;
            in.unacquire();
            const bool let_go = !plat::dinput_pointer_held();
            in.acquire();
            const bool held_again = plat::dinput_pointer_held();
            in.free();
            recording_device.windowed = true;
            in.init();
            const bool free_in_window = !plat::dinput_pointer_held();
            in.free();
            std::fprintf(stderr, "%d%d%d%d%d\n", held, whole, let_go, held_again, free_in_window);
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "11111");
}

// Under a real server the position starts where the pointer is, the
// window's client point taken onto the screen.
TEST(InputDeathTest, ThePositionStartsAtThePointer)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to give real window-system events";
    EXPECT_EXIT(
        {
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("TAVRIN_HEADLESS");
            plat::WindowHandle hwnd = plat::create_window("Tavrin", 640, 480, nullptr);
            if (!hwnd)
                std::_Exit(2);
            install_recording_engine_device();
            recording_device.windowed = true;
            display_modes.select(2);
            plat::Msg m;
            SDL_Window* w = plat::sdl_window_of(hwnd);
            for (int i = 0; i < 20; ++i) {
                if (w)
                    SDL_WarpMouseInWindow(w, 160, 120);
                while (plat::peek_message(m, true)) {
                }
                SDL_Delay(10);
            }
            Input in;
            in.init();
            std::fprintf(stderr, "at %d %d\n", in.x, in.y);
            std::fflush(stderr);
            in.free();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "at 256 192");
}

namespace {

// The run under full screen, in a child: the video back end is chosen once
// per process.
void move_by_synthetic_pointer()
{
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("TAVRIN_HEADLESS");
    plat::WindowHandle hwnd = plat::create_window("Tavrin", 640, 480, nullptr);
    SDL_Window* w = plat::sdl_window_of(hwnd);
    Display* dpy = XOpenDisplay(nullptr);
    int ev = 0, err = 0, major = 0, minor = 0;
    if (!w || !dpy || !XTestQueryExtension(dpy, &ev, &err, &major, &minor))
        std::_Exit(2);
    plat::Msg m;
    auto pump = [&] {
        XSync(dpy, False);
        for (int i = 0; i < 10; ++i) {
            while (plat::peek_message(m, true)) {
            }
            SDL_Delay(5);
        }
    };
    SDL_RaiseWindow(w);
    SDL_SetWindowInputFocus(w);
    for (int i = 0; i < 100 && SDL_GetKeyboardFocus() != w; ++i)
        pump();
    Input in;
    const bool held = start_full_screen(in);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(w, &wx, &wy);
    // Where the pointer is told to be, on the screen; then how far.
    XTestFakeMotionEvent(dpy, -1, wx + 100, wy + 100, CurrentTime);
    pump();
    in.poll();
    const int x0 = in.x, y0 = in.y;
    XTestFakeMotionEvent(dpy, -1, wx + 250, wy + 140, CurrentTime);
    pump();
    in.poll();
    const int ax = in.x - x0, ay = in.y - y0;
    XTestFakeRelativeMotionEvent(dpy, -30, 20, CurrentTime);
    pump();
    in.poll();
    const int rx = in.x - x0 - ax, ry = in.y - y0 - ay;
    in.free();
    XCloseDisplay(dpy);
    std::fprintf(stderr, "held %d absolute %d %d relative %d %d\n", held ? 1 : 0, ax, ay, rx, ry);
    std::fflush(stderr);
    std::_Exit(0);
}

} // namespace

// Under a real server in full screen, the pointer moved by synthetic X
// input, which reports where it is (as a tablet, a remote desktop or a
// virtual machine's pointer does) or how far it went (as a mouse does),
// moves the game's position by as much.
TEST(InputDeathTest, InFullScreenAnAbsoluteOrRelativePointerMovesThePosition)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to give real window-system events";
    EXPECT_EXIT(move_by_synthetic_pointer(), testing::ExitedWithCode(0),
                "held 1 absolute 150 40 relative -30 20");
}
