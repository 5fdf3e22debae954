// The engine's system object: the window base plus the 3D device, the
// engine's resources in their fixed start and stop orders, focus and
// display-mode changes, the frame update and screenshots. It also keeps the
// free-running switch of the frame timer, the archive readers' shared work
// buffer and the volumes saved while the application is in the background.
#pragma once

#include "d3d9/D3D9Types.h"
#include "en/AppWindow.h"

#include <cstdint>

class Camera;

class Sysen : public AppWindow
{
public:
    static constexpr uint32_t work_buffer_size = 65536;
    static constexpr const char* palette_file = "RESOURCE\\PAL_STD.RES";
    static constexpr const char* code_page_file = "RESOURCE\\CODEPAGE.RES";
    static constexpr const char* standard_set = "STD";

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
    virtual void frame_update(Camera* camera);
    virtual int change_mode(bool windowed, int mode_index, bool recreate);
    virtual void handle_frame_input();

    int init(void* instance_handle);
    void query_display(bool recreate);
    int redraw();
    void refresh();

    // Engine resources (Sysen_resources.cpp).
    int start_resources();
    void stop_resources();
    void screenshot();
    // The file the next screenshot goes to ("ScreenShot\Tavrin-NNN.JPG" or
    // ".BMP"), or false when all 999 names are taken.
    static bool screenshot_name(char* out, int size, bool bmp);

protected:
    // Shut-down's own steps inside the destroy message.
    void shutdown_steps();
    void rebuild_cursor();
};

// The game program's engine callbacks: a model by folder and name (counting
// one more user of its slot), its release, the camera position and the
// squared distance beyond which reflections skip a sector.
class Model;
Model* acquire_model_by_name(const char* folder, const char* name, int16_t* slot);
void release_model_by_slot(int16_t* slot);
void current_camera_position(D3DVECTOR* out);
float reflection_max_distance_sq();
