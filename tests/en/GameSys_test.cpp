/*
 * Checks the global game_sys as constructed, its role as owner of error boxes and its virtual
 * calls through AppWindow, then follows real SDL key events to the frame's key. The tests share
 * that one object, so those that change it put it back. The key test sends events through the
 * window queue and Input before asking GameSys::current_key() for the character.
 */
#include "en/GameSys.h"

#include "en/Input.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Mem.h"
#include "window/Window.h"
#include "window/WindowMsg.h"

#include <SDL.h>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

TEST(GameSys, ConstructedClearedWithItsWorkBuffer)
{
    EXPECT_EQ(game_sys.window, nullptr);
    EXPECT_EQ(game_sys.quit, 0);
    EXPECT_EQ(game_sys.screen, GameSys::screen_shutdown);
    EXPECT_EQ(game_sys.total_game_time, 0u);
    EXPECT_EQ(game_sys.saved_music_volume, -1.0f);
    ASSERT_NE(game_sys.work_buffer, nullptr);
    EXPECT_EQ(mem.get_mem_size(game_sys.work_buffer), Sysen::work_buffer_size);
}

TEST(GameSys, ErrorBoxesAreOwnedByTheWindow)
{
    int marker = 0;
    game_sys.window = &marker;
    EXPECT_EQ(error_handler.main_window(), &marker);
    game_sys.window = nullptr;
    EXPECT_EQ(error_handler.main_window(), nullptr);
}

TEST(GameSys, VirtualSlotsDispatchToTheMostDerived)
{
    AppWindow& base = game_sys;
    // Any non-null address will do as a window here. The close message only sets a request flag.
    int window_stand_in = 0;
    EXPECT_EQ(base.window_proc(&window_stand_in, plat::wm_close, 0, 0), 0);
    EXPECT_EQ(game_sys.close_requested, 1);
    game_sys.close_requested = 0;
    // Outside the destroy message, with no window, shut-down changes nothing.
    game_sys.set_screen(GameSys::screen_game);
    base.shutdown();
    EXPECT_EQ(game_sys.screen, GameSys::screen_game);
    EXPECT_EQ(game_sys.created, 0);
    game_sys.set_screen(GameSys::screen_shutdown);
}

} // namespace

namespace {

void push_sdl_key(Uint32 type, SDL_Scancode sc)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

} // namespace

TEST(GameSys, TheFrameKeyIsTheCharacterOfRealKeyEvents)
{
    // Must be set before the window is created, so that SDL needs no real display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::WindowHandle hwnd = plat::create_window("Tavrin", 640, 480, nullptr);
    ASSERT_NE(hwnd, nullptr);
    Input in;
    in.init();
    // Key events an earlier test left in the window system's queue or the
    // device buffer would answer for the first case.
    plat::Msg stale;
    while (plat::peek_message(stale, true)) {
    }
    in.poll();
    while (in.process()) {
    }
    struct Case
    {
        SDL_Scancode key;
        int32_t character, scan;
    };
    // '+' sits where the scan code is 27, the character of Escape.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 27, 0x01},
        {SDL_SCANCODE_RIGHTBRACKET, '+', 0x1B},
        {SDL_SCANCODE_RETURN, 13, 0x1C},
        {SDL_SCANCODE_3, '3', 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        // Press and release are queued together, so the first process() below yields the press and
        // the second removes the release, which would otherwise answer for the next case.
        push_sdl_key(SDL_KEYDOWN, c.key);
        push_sdl_key(SDL_KEYUP, c.key);
        plat::Msg m;
        // Draining the messages comes before current_key(), which must return the character while
        // the event itself carries the scan code.
        while (plat::peek_message(m, true)) {
        }
        in.poll();
        ASSERT_TRUE(in.process());
        EXPECT_EQ(GameSys::current_key(in), c.character);
        EXPECT_EQ(in.ev_key, c.scan) << "the event keeps its scan code";
        in.process(); // the release
    }
    in.free();
    plat::destroy_window(hwnd);
}
