// The engine's device on the gl back end, in an offscreen window, for tests
// that draw and read the pixels back. Message boxes answer by themselves;
// close puts the device, the window and the video settings back.
#pragma once

#include "d3d9/Backends.h"
#include "en/EngineDevice.h"
#include "en/GameSys.h"
#include "en3d/Sys3D.h"
#include "en3d/SysenDevice.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VideoConfig.h"
#include "platform/d3d9/gl/GlTestVideo.h"
#include "win32/MsgBox.h"
#include "window/Window.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class GlEngineDevice
{
public:
    // Where the window opens: SDL's offscreen driver, or the X display that
    // DISPLAY names (a private Xvfb; once per process, as SDL picks its
    // driver once).
    enum class Video
    {
        offscreen,
        display,
    };

    // Empty when the device is up; otherwise why it is not (the test skips).
    std::string open(const char* title, int width = 640, int height = 480,
                     Video video = Video::offscreen)
    {
        saved_config_ = video_config;
        video_config = VideoConfig{VideoConfig::zero_fill};
        video_config.windowed = 1;
        plat::set_box_answer_hook(quiet_box);
        if (video == Video::offscreen) {
            use_offscreen_gl_video();
        } else {
            unsetenv("SDL_VIDEODRIVER");
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
            setenv("LP_NUM_THREADS", "1", 0);
            keep_gl_driver_loaded();
            plat::set_window_opengl(true);
        }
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

    // A texture of one colour (0xAARRGGBB), w x h, from the texture manager;
    // without a picture when the device refuses one. The caller releases it.
    static TextureBasic* solid_texture(uint32_t argb, uint32_t w, uint32_t h)
    {
        TextureBasic* t = texture_mgr.create_basic();
        IDirect3DTexture9* d = nullptr;
        if (sys3d.device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &d,
                                        nullptr) != D3D_OK)
            return t;
        D3DLOCKED_RECT r{};
        if (d->LockRect(0, &r, nullptr, 0) == D3D_OK) {
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    std::memcpy(static_cast<uint8_t*>(r.pBits) + y * uint32_t(r.Pitch) + 4 * x,
                                &argb, 4);
            d->UnlockRect(0);
        }
        t->set_base(d, int32_t(w), int32_t(h), 1, Texture::kind_plain);
        d->Release();
        return t;
    }

    // A render target's pixels, 0xAARRGGBB, top row first, w a row; empty
    // when they cannot be read.
    static std::vector<uint32_t> read_back(IDirect3DSurface9* rt, uint32_t& w)
    {
        D3DSURFACE_DESC d{};
        rt->GetDesc(&d);
        w = d.Width;
        std::vector<uint32_t> px;
        IDirect3DSurface9* mem = nullptr;
        if (FAILED(sys3d.device->CreateOffscreenPlainSurface(d.Width, d.Height, d.Format,
                                                             D3DPOOL_SYSTEMMEM, &mem, nullptr)))
            return px;
        D3DLOCKED_RECT r{};
        if (sys3d.device->GetRenderTargetData(rt, mem) == D3D_OK &&
            mem->LockRect(&r, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            px.resize(size_t(d.Width) * d.Height);
            for (uint32_t y = 0; y < d.Height; ++y)
                std::memcpy(&px[size_t(y) * d.Width],
                            static_cast<uint8_t*>(r.pBits) + y * uint32_t(r.Pitch), d.Width * 4);
            mem->UnlockRect();
        }
        mem->Release();
        return px;
    }

private:
    static int quiet_box(const char*, const char*, uint32_t style)
    {
        return plat::default_answer(style);
    }

    plat::WindowHandle window_ = nullptr;
    bool started_ = false;
    VideoConfig saved_config_{VideoConfig::zero_fill};
};
