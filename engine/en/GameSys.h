// The game's one application object: the window class and message handling
// of the game (clipboard, close, input method, focus ring), the clocks of
// the frame, the current screen, pause and fast forward, the speed factor,
// the main loop and the video loop. The constructor clears every field.
#pragma once

#include "en/Sysen.h"

#include <cstdint>

class Input;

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

    static constexpr const char* window_class = "Tavrin";
    static constexpr const char* title = "Tavrin";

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
    uint8_t colour_fade = 0;  // units fade by a colour override, not by their actors' fades
    int8_t video_library = 0; // 0 not probed, 1 capture and play, -1 neither

    // The main loop's network bookkeeping and the video loop's state.
    uint8_t busy = 0;
    uint8_t force_frame = 0;
    uint32_t busy_start = 0;
    uint32_t video_start = 0;
    uint8_t video_started = 0;
    uint8_t video_ended = 0;
    uint32_t capture_frame_number = 0;

    void shutdown() override;
    plat::LResult window_proc(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                              plat::LParam lparam) override;
    int create_window() override;
    void handle_frame_input() override;
    // The frame's key as the loops, the menus and the dialogs compare it: the
    // character of the key pressed (27 Escape, 13 Enter), 0 for none.
    static int32_t current_key(const Input& in);

    int init(void* instance_handle);
    int load_dialogs();
    void free_dialogs();
    void set_screen(uint8_t number) { screen = number; }
    void check_video_capture();
    bool video_capture_available();
    void change_display_mode(int mode_index);

    // The main loop and its frame (GameSys_loop.cpp).
    void start_timer();
    void run();
    int main_loop();
    void modal_loop();
    void measure_frame();
    bool game_active() const;
    void process();
    void after_step() {}
    void input_step();
    void advance();
    void fast_forward_step();
    void process_menu_hooks();
    void capture_frame();
    void draw_video_frame();
    void pause();
    uint8_t set_speed(float factor);
    // After a poll that did work: notes the busy start, or forces the next
    // frame when the work has gone on longer than max(15, game time / 5) ms.
    void note_network_work(uint32_t now);

    // The game clock's calendar events, handed on to the game's hooks.
    void on_noon();
    void on_new_day();
    void on_new_month();
    void on_new_year();
};

extern GameSys game_sys;

// The window class's procedure: every message goes to the global object.
plat::LResult game_window_proc(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                               plat::LParam lparam);
