// The engine's system object: the window base plus the free-running switch
// of the frame timer, the archive readers' shared work buffer and the volumes
// saved while the application is in the background.
#pragma once

#include "en/AppWindow.h"

#include <cstdint>

class Sysen : public AppWindow
{
public:
    static constexpr uint32_t work_buffer_size = 65536;

    Sysen();
    ~Sysen() override;
    Sysen(const Sysen&) = delete;
    Sysen& operator=(const Sysen&) = delete;

    uint8_t reserved = 0;     // cleared by init
    uint8_t free_running = 0; // set by init: 500 frames a second, presents without vsync
    uint8_t* work_buffer = nullptr;
    float saved_music_volume = -1.0f; // -1: nothing saved
    float saved_sound_volume = -1.0f;

    void shutdown() override;
    plat::LResult window_proc(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                              plat::LParam lparam) override;
    void deactivate() override;
    void activate() override;
    virtual int on_init();
    virtual void compact_textures();
    virtual int reset_device();
    virtual void frame_update();
    virtual int change_mode(int mode_index);
    virtual void handle_frame_input();
};
