// The game's one application object: the clocks of the frame, the current
// screen, pause and fast forward, the speed factor and the counters the
// interface and the save-game code read. The constructor clears them all.
#pragma once

#include "en/Sysen.h"

#include <cstdint>

class GameSys : public Sysen
{
public:
    enum Screen : uint8_t
    {
        screen_shutdown = 0,
        screen_front_end = 1,
        screen_game = 2,
        screen_own = 3
    };

    GameSys();

    // Milliseconds.
    uint32_t total_real_time = 0;
    uint32_t frame_real_time = 0;
    uint32_t total_game_time = 0;
    uint32_t frame_game_time = 0;
    uint32_t last_frame_stamp = 0;

    uint8_t screen = screen_shutdown;
    uint8_t key_pause = 0;
    int32_t key_pause_countdown = 0;
    uint8_t fast_forward = 0;
    int32_t fast_forward_day = 0;
    float speed = 0.0f;      // 1.0 from init; 0 stops the world
    int16_t saved_speed = 0; // 1 from init
    uint8_t game_sound = 0;  // 1 from init and after loading a game
    uint8_t close_requested = 0;
    int32_t modal_menus = 0;
    uint8_t world_view_input = 0;
    int8_t video_library = 0; // 0 not probed, 1 capture and play, -1 neither

    void shutdown() override;
    plat::LResult window_proc(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                              plat::LParam lparam) override;
    int create_window() override;
    void handle_frame_input() override;

    void set_screen(uint8_t number) { screen = number; }

    // The game clock's calendar events, handed on to the game's hooks.
    void on_noon();
    void on_new_day();
    void on_new_month();
    void on_new_year();
};

extern GameSys game_sys;
