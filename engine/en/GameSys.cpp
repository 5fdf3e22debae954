/*
 * Connects the one application object to its window. A message comes in through the free procedure
 * and passes the input method, the key state and the focus chain in that order, and Sysen handles
 * what is left; close, copy and cut end before the focus chain's filter. Closing only sets a flag
 * that the loops read at the end of a frame. Calendar events are passed on to the game flow
 * services.
 */
#include "en/GameSys.h"

#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/ImeSupport.h"
#include "en/KeyFocusChain.h"
#include "en/KeyState.h"
#include "en/services/GameFlowServices.h"
#include "en/services/MenuServices.h"
#include "en/services/Ui2dServices.h"
#include "window/Clipboard.h"
#include "window/Window.h"

#include <string>

GameSys game_sys;

namespace {
constexpr uint32_t sc_keymenu = 0xF100;
constexpr int main_menu = 4;
} // namespace

plat::LResult game_window_proc(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                               plat::LParam lparam)
{
    return game_sys.window_proc(hwnd, msg, wparam, lparam);
}

GameSys::GameSys() = default;

int GameSys::init(void* instance_handle)
{
    // Modes 2 and 4 are the offered ones from construction on.
    if (const DisplayMode* m = display_modes.get(4)) {
        // create_window() takes its size from startup_mode, so this has to be filled before a
        // window is made.
        startup_mode.index = 4;
        startup_mode.width = m->width;
        startup_mode.height = m->height;
    }
    if (!Sysen::init(instance_handle))
        return 0;
    if (!load_dialogs())
        return 0;
    speed = 1.0f;
    saved_speed = 1;
    game_sound = 1;
    check_video_capture();
    return 1;
}

int GameSys::load_dialogs()
{
    ui2d_services().dialog_res_sets_load();
    ui2d_services().dialog_load_descs();
    return 1;
}

void GameSys::free_dialogs()
{
    ui2d_services().dialog_clear();
    ui2d_services().dialog_res_sets_free();
}

void GameSys::shutdown()
{
    // Outside a destruction this only starts one. The clean-up below runs when the call comes with
    // in_destroy set, and only if the object was created.
    if (!in_destroy) {
        destroy_window();
        return;
    }
    if (!created)
        return;
    quit = 1;
    screen = screen_shutdown;
    free_dialogs();
    shutdown_steps();
}

int GameSys::create_window()
{
    const plat::WindowHandle w =
        plat::create_window(title, startup_mode.width, startup_mode.height, game_window_proc);
    if (!w)
        return 0;
    window = w;
    return 1;
}

plat::LResult GameSys::window_proc(plat::WindowHandle hwnd, uint32_t msg, plat::WParam wparam,
                                   plat::LParam lparam)
{
    // A message the input method takes is not seen by key_state or the focus chain.
    if (ime_support.handle_message(hwnd, msg, wparam, lparam))
        return 1;
    key_state.on_message(hwnd, msg, wparam, lparam);

    switch (msg) {
    case plat::wm_close:
        // The main loop ends on it; the window goes with the shut-down.
        close_requested = 1;
        return 0;
    case plat::wm_paste: {
        std::string text;
        if (!plat::clipboard_has_text() || !plat::clipboard_get_text(text))
            return 0;
        if (!text.empty())
            key_focus_chain.paste(text.c_str());
        return Sysen::window_proc(hwnd, msg, wparam, lparam);
    }
    case plat::wm_copy:
    case plat::wm_cut:
        if (!hwnd)
            return 0;
        // The clipboard is emptied; the focused receiver writes its text.
        plat::clipboard_set_text("");
        // The text has to be copied out before cut_delete() removes it.
        key_focus_chain.copy();
        if (msg == plat::wm_cut)
            key_focus_chain.cut_delete();
        return 1;
    default:
        break;
    }

    if (key_focus_chain.filter_key(msg, wparam, lparam))
        return 1;

    // In full screen the message is left to Sysen; wparam is nonzero when the application becomes
    // the active one.
    if (msg == plat::wm_activateapp && engine_device.windowed()) {
        active = wparam ? 1 : 0;
        if (active) {
            activate();
            repaint = 1;
        } else {
            deactivate();
        }
        return 1;
    }
    // The low four bits of a system command belong to the system, so they are masked off before
    // comparing.
    if (msg == plat::wm_syscommand && (wparam & 0xFFF0) == sc_keymenu)
        return 1; // Alt does not open the system menu
    return Sysen::window_proc(hwnd, msg, wparam, lparam);
}

void GameSys::change_display_mode(int mode_index)
{
    const DisplayMode* mode = display_modes.get(mode_index);
    if (!mode)
        return; // no such mode: the current one stays
    display_modes.select(mode_index);
    engine_device.set_video_size(mode->width, mode->height);
    query_display(true);
    // The menus are released before the dialog descriptions are cleared, and set up again only
    // after these are loaded for the new size.
    menu_services().release();
    ui2d_services().dialog_clear();
    ui2d_services().dialog_load_descs();
    menu_services().init();
    menu_services().set_refresh(main_menu);
    menu_services().show(main_menu);
}

void GameSys::on_noon()
{
    game_flow_services().on_noon();
}

void GameSys::on_new_day()
{
    game_flow_services().on_new_day();
}

void GameSys::on_new_month()
{
    game_flow_services().on_new_month();
}

void GameSys::on_new_year()
{
    game_flow_services().on_new_year();
}
