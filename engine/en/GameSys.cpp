#include "en/GameSys.h"

#include "en/GameHooks.h"

GameSys game_sys;

GameSys::GameSys() = default;

// The game object's window procedure, window creation and frame input come
// with the window layer and the main loop; until then they pass down.

void GameSys::shutdown()
{
    screen = screen_shutdown;
    Sysen::shutdown();
}

plat::LResult GameSys::window_proc(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                                   plat::LParam lparam)
{
    return Sysen::window_proc(hwnd, msg, wparam, lparam);
}

int GameSys::create_window()
{
    return Sysen::create_window();
}

void GameSys::handle_frame_input() {}

void GameSys::on_noon()
{
    game_hooks.on_noon();
}

void GameSys::on_new_day()
{
    game_hooks.on_new_day();
}

void GameSys::on_new_month()
{
    game_hooks.on_new_month();
}

void GameSys::on_new_year()
{
    game_hooks.on_new_year();
}
