/*
 * Controls video recording from a small menu. process turns buttons and keys into start_recording
 * and stop_recording, which switch the shared VideoCap::recording flag, and update draws the menu
 * from that flag. During a recording the game runs on a screen of its own; the previous one waits
 * in saved_screen and is put back by stop_recording or release.
 */
#include "screens/i_capturevideomenu.h"

#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en3d/VgaBuf.h"
#include "ensound/CaptureVideo.h"
#include "ensound/VideoCap.h"
#include "screens/i_gallery.h"

namespace {

constexpr int32_t key_escape = 27;
constexpr int menu_gallery = 60;
constexpr uint8_t screen_recording = 3;

} // namespace

CaptureVideoMenu::CaptureVideoMenu()
{
    CaptureVideoMenu::release();
}

bool CaptureVideoMenu::create(uint32_t parent)
{
    release();
    if (!create_dialog("CaptureVideoMenu", parent))
        return false;
    record_button = find_in(dialog, "CaptureVideoMenuButtonRecord");
    stop_button = find_in(dialog, "CaptureVideoMenuButtonStop");
    hide_interface_button = find_in(dialog, "CaptureVideoMenuButtonHideInterface");
    close_button = find_in(dialog, "CaptureVideoMenuButtonClose");
    flash[0] = find_in(dialog, "CaptureVideoMenuButtonRecordFlash1");
    flash[1] = find_in(dialog, "CaptureVideoMenuButtonRecordFlash2");
    flash[2] = find_in(dialog, "CaptureVideoMenuButtonRecordFlash3");
    return true;
}

void CaptureVideoMenu::release()
{
    record_button = stop_button = hide_interface_button = close_button = 0;
    flash[0] = flash[1] = flash[2] = 0;
    flash_time = 0;
    restore_screen();
    Menu::release();
}

// -1 means that nothing is saved, so repeated calls do nothing and the screen is put back once per
// recording.
void CaptureVideoMenu::restore_screen()
{
    if (saved_screen == -1)
        return;
    game_sys.set_screen(static_cast<uint8_t>(saved_screen));
    saved_screen = -1;
}

void CaptureVideoMenu::update()
{
    if (!is_visible())
        return;
    if (DialogObject* b = object_of(hide_interface_button))
        b->set_active_texture_set(capture_video.hide_interface ? 1 : 0);
    for (uint32_t f : flash)
        hide_control(f);
    if (VideoCap::recording) {
        hide_control(record_button);
        flash_time += game_sys.frame_real_time;
        // The time since the start runs in a circle through three pictures of flash_ms each. If
        // flash_ms were 200, a time of 1050 would leave 450 after the remainder by 600, and 450 /
        // 200 picks flash[2].
        show_control(flash[flash_time % (3 * flash_ms) / flash_ms]);
    } else {
        show_control(record_button);
    }
}

void CaptureVideoMenu::process()
{
    if (!is_visible())
        return;
    // Escape works in two steps: during a recording it only stops it, and the next press closes
    // the menu. The key is cleared after use so that code reading it later does not act on it too.
    const bool escape = GameSys::current_key(input) == key_escape;
    if (escape && !VideoCap::recording) {
        input.ev_char = 0;
        hide();
        return;
    }
    if (clicked(record_button)) {
        start_recording();
    } else if (clicked(stop_button) || escape || input.double_click(2)) {
        stop_recording();
        if (escape)
            input.ev_char = 0;
    } else if (clicked(hide_interface_button)) {
        capture_video.hide_interface = capture_video.hide_interface == 0 ? 1 : 0;
    } else if (clicked(close_button)) {
        hide();
    }
}

void CaptureVideoMenu::hide()
{
    // However the menu is closed, a running recording ends with it; without one the call returns
    // at once.
    stop_recording();
    Menu::hide();
}

int CaptureVideoMenu::start_recording()
{
    if (VideoCap::recording)
        return 0;
    // With every name in use a recording would overwrite one of them.
    const std::string name = capture_video.next_file_name();
    if (name.empty())
        return 0;
    VideoCap::recording = 1;
    // Starts the flashing again from the first picture.
    flash_time = 0;
    if (saved_screen != screen_recording)
        saved_screen = static_cast<int8_t>(game_sys.screen);
    game_sys.set_screen(screen_recording);
    if (CaptureVideoEntry* entry = capture_video.add_new(name)) {
        entry->start_recording();
        entry->take_shots();
    }
    return 1;
}

int CaptureVideoMenu::stop_recording()
{
    if (VideoCap::recording != 1)
        return 0;
    // The flag goes first, so a second call returns at once. The capture is stopped before its
    // buffer surface is freed, and the gallery is refreshed last, when the recording has ended.
    VideoCap::recording = 0;
    flash_time = 0;
    restore_screen();
    video_cap.stop();
    capture_buf.free_surface();
    Menu* m = nullptr;
    if (menu_manager.get_menu(menu_gallery, m))
        static_cast<Gallery*>(m)->refresh_videos();
    return 1;
}
