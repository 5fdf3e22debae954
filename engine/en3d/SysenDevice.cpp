#include "en3d/SysenDevice.h"

#include "d3dx9/D3DX9TexSave.h"
#include "en/DeviceHooks.h"
#include "en/EngineDevice.h"
#include "en3d/Sys3D.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "en3d/VgaBuf.h"
#include "en3d/Vgalock.h"
#include "en3d/VideoConfig.h"

#include <cstring>

namespace {

bool init_device()
{
    return sys3d.init();
}

void release_device()
{
    sys3d.release_device();
}

void bind_display(const char* palette_file)
{
    vga_display.attach(sys3d.device);
    vga_display.load_palette(palette_file);
}

int attach_buffers()
{
    if (!sys3d.back_buffer)
        return 0;
    screen_buf.attach(sys3d.back_buffer);
    if (sys3d.depth_surface)
        depth_buf.attach(sys3d.depth_surface);
    return screen_buf.surface ? 1 : 0;
}

void release_buffers()
{
    depth_buf.free_surface();
    screen_buf.free_surface();
}

void release_display()
{
    if (!vga_display.is_ready())
        return;
    if (screen_buf.locked)
        screen_buf.unlock();
    release_buffers();
    vga_display.release();
}

void textures_init()
{
    tex_dir.init();
    texture_mgr.init();
}

void textures_free()
{
    texture_mgr.free();
    tex_dir.free();
}

void textures_compact()
{
    // The manager keeps no separate compaction: the purge frees the memory.
    texture_mgr.purge(2);
}

bool hdr_supported()
{
    return sys3d.hdr_supported != 0;
}

bool ready()
{
    return sys3d.level >= 3;
}

bool windowed()
{
    return sys3d.device ? sys3d.present_params.Windowed != 0 : video_config.windowed != 0;
}

uint32_t back_buffer_count()
{
    return sys3d.device ? sys3d.present_params.BackBufferCount : 0;
}

void present()
{
    sys3d.present();
}

void gamma_neutral()
{
    sys3d.reset_gamma_ramp();
}

void gamma_apply()
{
    sys3d.apply_gamma_ramp();
}

int check_device()
{
    return sys3d.check_device();
}

void reset()
{
    sys3d.reset();
}

bool mode_differs(bool windowed_flag, int mode, bool recreate)
{
    return sys3d.mode_differs(windowed_flag, mode, recreate);
}

void set_display_mode(bool windowed_flag, int mode, bool)
{
    sys3d.set_display_mode(windowed_flag, mode);
}

void frame_stats_begin()
{
    sys3d.reset_frame_stats();
}

void frame_stats_end()
{
    sys3d.end_frame_stats();
}

void save_video_settings()
{
    video_config.save();
}

void video_settings(int32_t* width, int32_t* height, uint8_t* windowed_flag)
{
    *width = video_config.width;
    *height = video_config.height;
    *windowed_flag = video_config.windowed;
}

void set_video_size(int32_t width, int32_t height)
{
    video_config.width = width;
    video_config.height = height;
}

int find_display_mode(int32_t width, int32_t height)
{
    return Sys3D::find_display_mode(width, height);
}

bool save_screen(const char* file, bool bmp)
{
    if (!screen_buf.surface)
        return false;
    // The kit reads the back buffer through a system-memory copy of its
    // size and format; the buffer must not be locked meanwhile.
    screen_buf.push_unlocked();
    const HRESULT hr = D3DXSaveSurfaceToFileA(file, bmp ? D3DXIFF_BMP : D3DXIFF_JPG,
                                              screen_buf.surface, nullptr, nullptr);
    screen_buf.pop_unlocked();
    return SUCCEEDED(hr);
}

bool capture_rows(uint8_t*, int32_t, int32_t)
{
    return false;
}

// The screen hand-over around error boxes and the profiler's counts.
int32_t device_level()
{
    return sys3d.level;
}
bool screen_has_surface()
{
    return screen_buf.surface != nullptr;
}
void push_unlocked()
{
    screen_buf.push_unlocked();
}
void pop_unlocked()
{
    screen_buf.pop_unlocked();
}
void present_to_first_buffer()
{
    if (sys3d.level >= 3)
        sys3d.present_to_first_buffer();
}
void present_all_buffers()
{
    if (sys3d.level >= 3)
        sys3d.present_all_buffers();
}
void last_frame_counts(int32_t out[DeviceHooks::frame_count_number])
{
    static_assert(Sys3D::stat_count == DeviceHooks::frame_count_number);
    for (int i = 0; i < DeviceHooks::frame_count_number; ++i)
        out[i] = static_cast<int32_t>(sys3d.stats_last[i]);
}

} // namespace

void install_engine_device()
{
    engine_device = EngineDevice{init_device,
                                 release_device,
                                 bind_display,
                                 attach_buffers,
                                 release_buffers,
                                 release_display,
                                 textures_init,
                                 textures_free,
                                 textures_compact,
                                 hdr_supported,
                                 ready,
                                 windowed,
                                 back_buffer_count,
                                 present,
                                 gamma_neutral,
                                 gamma_apply,
                                 check_device,
                                 reset,
                                 mode_differs,
                                 set_display_mode,
                                 frame_stats_begin,
                                 frame_stats_end,
                                 save_video_settings,
                                 video_settings,
                                 set_video_size,
                                 find_display_mode,
                                 save_screen,
                                 capture_rows};
    device_hooks = DeviceHooks{device_level,     screen_has_surface,      push_unlocked,
                               pop_unlocked,     present_to_first_buffer, present_all_buffers,
                               last_frame_counts};
    VgaLock::install();
}
