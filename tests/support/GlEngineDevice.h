// The engine's device on the gl back end, in an offscreen window, for tests
// that draw and read the pixels back. Message boxes answer by themselves;
// close puts the device, the window and the video settings back.
#pragma once

#include "d3d9/Backends.h"
#include "en/EngineDevice.h"
#include "en/GameSys.h"
#include "en3d/VideoConfig.h"
#include "platform/d3d9/gl/GlTestVideo.h"
#include "win32/MsgBox.h"
#include "window/Window.h"

#include <cstdint>
#include <string>

class GlEngineDevice
{
public:
    // Empty when the device is up; otherwise why it is not (the test skips).
    std::string open(const char* title, int width = 640, int height = 480)
    {
        saved_config_ = video_config;
        video_config = VideoConfig{VideoConfig::zero_fill};
        video_config.windowed = 1;
        plat::set_box_answer_hook(quiet_box);
        use_offscreen_gl_video();
        window_ = plat::create_window(title, width, height, nullptr);
        if (!window_)
            return "no SDL window with OpenGL";
        game_sys.window = window_;
        d3d9_force_backend(D3D9Backend::gl);
        install_engine_device();
        if (!engine_device.init_device())
            return "the gl back end cannot make a device here";
        started_ = true;
        return {};
    }

    // What the test made on the device goes before this.
    void close()
    {
        if (started_)
            engine_device.release_device();
        started_ = false;
        reset_engine_device();
        d3d9_force_backend(D3D9Backend::automatic);
        game_sys.window = nullptr;
        if (window_)
            plat::destroy_window(window_);
        window_ = nullptr;
        plat::set_window_opengl(false);
        plat::set_box_answer_hook(nullptr);
        video_config = saved_config_;
    }

    bool started() const { return started_; }

private:
    static int quiet_box(const char*, const char*, uint32_t style)
    {
        return plat::default_answer(style);
    }

    plat::WindowHandle window_ = nullptr;
    bool started_ = false;
    VideoConfig saved_config_{VideoConfig::zero_fill};
};
