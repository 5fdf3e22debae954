/*
 * Turns window messages into changes of the device, the input, the cursor and the volumes. init
 * makes the window first and the resources second; shutdown only destroys the window at first, and
 * does its real work when called again with in_destroy set. deactivate and activate work as a pair
 * through the saved volumes, where -1 means nothing is saved. Wherever the screen buffers are
 * replaced, the order is release, change, attach, then rebind the cameras.
 */
#include "en/Sysen.h"

#include "en/EngineDevice.h"
#include "en/GameSettings.h"
#include "en/Input.h"
#include "en/Mousecr.h"
#include "en/services/SceneServices.h"
#include "en/services/SoundServices.h"
#include "en/services/Ui2dServices.h"
#include "ilib/Mem.h"
#include "ilib/Reslx.h"
#include "window/Window.h"

namespace {
constexpr uint32_t sc_monitorpower = 0xF170;
} // namespace

Sysen::Sysen()
{
    work_buffer = static_cast<uint8_t*>(MEM_GET(work_buffer_size));
    // The archive readers' shared-buffer mode reads entries into it.
    ResArchive::set_work_buffer(work_buffer, work_buffer_size);
}

Sysen::~Sysen()
{
    if (work_buffer) {
        // The archive readers still hold this pointer, so it is taken from them before the memory
        // goes.
        ResArchive::set_work_buffer(nullptr, 0);
        MEM_DEL(work_buffer);
    }
    work_buffer = nullptr;
    Sysen::shutdown();
}

int Sysen::init(void* instance_handle)
{
    reserved = 0;
    free_running = 1;
    // Runs before the window and the device exist; its result is not looked at.
    on_init();
    if (!AppWindow::init(instance_handle))
        return 0;
    if (!start_resources())
        return 0;
    saved_music_volume = -1.0f;
    saved_sound_volume = -1.0f;
    return 1;
}

int Sysen::on_init()
{
    return 1;
}

void Sysen::shutdown()
{
    if (!in_destroy) {
        destroy_window();
        return;
    }
    shutdown_steps();
}

void Sysen::shutdown_steps()
{
    // Without a created window there is nothing to stop, so the call ends here.
    if (!created)
        return;
    quit = 1;
    // Reverses init: the resources go while the window they were started on still exists.
    stop_resources();
    AppWindow::shutdown();
}

plat::LResult Sysen::window_proc(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                                 plat::LParam lparam)
{
    const bool windowed = engine_device.windowed();
    switch (msg) {
    // The system uses the low four bits of wparam itself, so they are masked off: 0xF172 also
    // counts as 0xF170.
    case plat::wm_syscommand:
        // Monitor power-saving: minimising is all this platform offers.
        if ((wparam & 0xFFF0) == sc_monitorpower)
            deactivate();
        break;
    case plat::wm_erasebkgnd:
        // Returning 1 tells the system the background is done, so it does not paint over the
        // presented picture.
        if (windowed && engine_device.ready()) {
            engine_device.present();
            return 1;
        }
        break;
    // In a window, focus moves only the input; volumes and device change on wm_size, so losing
    // focus without being minimised does not mute the sound.
    case plat::wm_activateapp:
        if (windowed) {
            if (wparam) {
                input.acquire();
                input.flush();
            } else {
                input.unacquire();
            }
            return plat::def_window_proc(hwnd, msg, wparam, lparam);
        }
        break;
    case plat::wm_keyup:
        // The Print key, which sends only its release.
        if (wparam == plat::vk_snapshot) {
            screenshot();
            return 0;
        }
        break;
    case plat::wm_size:
        // Every size message except minimising runs the whole of activate, including the device
        // reset.
        if (windowed) {
            active = wparam != plat::size_minimized ? 1 : 0;
            if (active) {
                activate();
                repaint = 1;
            } else {
                deactivate();
            }
            return plat::def_window_proc(hwnd, msg, wparam, lparam);
        }
        break;
    default:
        break;
    }
    return AppWindow::window_proc(hwnd, msg, wparam, lparam);
}

void Sysen::deactivate()
{
    if (engine_device.ready())
        engine_device.gamma_neutral();
    inactive = 1;
    // Saves only once until activate: with music at 80, the first call saves 80 and sets 0. A
    // second call finds 80 saved and skips; without this test it would save the 0 and the sound
    // would stay off.
    if (saved_music_volume == -1.0f) {
        saved_music_volume = game_settings.cfg.music_volume;
        saved_sound_volume = game_settings.cfg.sound_volume;
        game_settings.cfg.music_volume = 0.0f;
        game_settings.cfg.sound_volume = 0.0f;
        sound_services().music_change_volume(0.0f);
        sound_services().sound_fx_set_volume(0.0f);
    }
    input.unacquire();
    mousecr.free();
}

void Sysen::activate()
{
    inactive = 0;
    // Comes before the gamma and the cursor, since rebuild_cursor reads the back buffer count of
    // the reset device. The result is not needed, as ready() is asked again below.
    reset_device();
    if (engine_device.ready())
        engine_device.gamma_apply();
    input.acquire();
    if (saved_music_volume != -1.0f) {
        // The settings keep whole numbers.
        game_settings.cfg.music_volume =
            static_cast<float>(static_cast<int32_t>(saved_music_volume));
        // The cast cuts toward zero: a saved 72.6 comes back as 72.
        game_settings.cfg.sound_volume =
            static_cast<float>(static_cast<int32_t>(saved_sound_volume));
        sound_services().music_change_volume(game_settings.cfg.music_volume);
        sound_services().sound_fx_set_volume(game_settings.cfg.sound_volume);
        saved_music_volume = -1.0f;
        saved_sound_volume = -1.0f;
    }
    if (engine_device.ready() && engine_device.back_buffer_count() != 0)
        rebuild_cursor();
}

void Sysen::rebuild_cursor()
{
    mousecr.free();
    mousecr.init(static_cast<int>(engine_device.back_buffer_count()));
    mousecr.set_shape(1);
    mousecr.set_pos(input.x, input.y);
}

int Sysen::reset_device()
{
    // Below 1 the device cannot be reset yet; nothing has been released, so a later call can try
    // again.
    if (engine_device.check_device() < 1)
        return 0;
    // Direct3D 9 refuses a reset while default-pool resources are still held, so the buffers go
    // first.
    engine_device.release_buffers();
    engine_device.reset();
    engine_device.attach_buffers();
    // The buffers are new objects: every camera on the screen takes them.
    scene_services().rebind_cameras();
    return 1;
}

int Sysen::change_mode(bool windowed, int mode_index, bool recreate)
{
    if (!engine_device.mode_differs(windowed, mode_index, recreate))
        return 0;
    engine_device.release_buffers();
    ui2d_services().view_stop();
    engine_device.set_display_mode(windowed, mode_index, recreate);
    engine_device.attach_buffers();
    scene_services().rebind_cameras();
    ui2d_services().view_start();
    // The input restarts before the cursor because rebuild_cursor places it at input.x and
    // input.y.
    input.free();
    input.init();
    rebuild_cursor();
    return 1;
}

void Sysen::query_display(bool recreate)
{
    int32_t width = 0, height = 0;
    uint8_t windowed = 0;
    engine_device.video_settings(&width, &height, &windowed);
    const int mode = engine_device.find_display_mode(width, height);
    // A negative index means no display mode has this size; the present mode then stays.
    if (mode >= 0)
        change_mode(windowed != 0, mode, recreate);
}

int Sysen::redraw()
{
    if (!engine_device.ready())
        return 0;
    engine_device.present();
    // The window frame is drawn by the system on this platform: nothing to
    // ask for besides the present.
    return 1;
}

// A small part of a frame: input and music go on, while the game clock and the effects stand
// still.
void Sysen::refresh()
{
    input.poll();
    sound_services().music_update();
}

void Sysen::compact_textures()
{
    engine_device.textures_compact();
}

void Sysen::handle_frame_input() {}
