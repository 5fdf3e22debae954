// Menu 59, the video capture panel: Record starts a recording of the
// running game into the game's video folder, Stop (or Esc, or a double
// click anywhere) ends it, a toggle hides the interface while recording,
// and three flash pictures take turns in the Record button's place. Hiding
// the panel always ends the recording.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class CaptureVideoMenu : public Menu
{
public:
    static constexpr uint32_t flash_ms = 200;

    int8_t saved_screen = -1; // the screen number before recording; -1 none
    uint32_t flash_time = 0;  // real milliseconds while recording
    uint32_t record_button = 0, stop_button = 0, hide_interface_button = 0, close_button = 0;
    uint32_t flash[3] = {};

    CaptureVideoMenu();
    ~CaptureVideoMenu() override { CaptureVideoMenu::release(); }

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void hide() override;
    void update();

    // 0 when a recording runs already, or when every file name is taken.
    int start_recording();
    // 0 when none runs.
    int stop_recording();

private:
    void restore_screen();
};
