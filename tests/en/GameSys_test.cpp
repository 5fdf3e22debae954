#include "en/GameSys.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Mem.h"
#include "window/WindowMsg.h"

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
