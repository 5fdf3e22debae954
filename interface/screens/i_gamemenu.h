// Menu 14, the system menu of a running game: continue, save and load the
// game, save and load the current firm's layouts and the firm, the options,
// retire (or go on to the next chapter of a random campaign), restart or
// skip a tutorial chapter, and quit to the main menu or out of the game.
// Leaving the game asks first, in the menu's own popup; while the popup is
// open nothing else of the menu reacts. Opened by the top bar's button and
// by an Esc in play that no screen took (the shell's input step); the
// keyboard shortcuts reach the file screens through open_file_screen.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_popup.h"
#include "screens/i_filescreen.h"

#include <cstdint>

class GameMenu : public Menu
{
public:
    static constexpr uint32_t key_f11 = 0x5700;
    static constexpr uint32_t key_f12 = 0x5800;

    enum : int8_t
    {
        pending_none = 0,
        pending_to_main = 1,
        pending_quit = 2,
        pending_retire = 3,
        pending_restart_tutorial = 4,
        pending_skip_tutorial = 5,
    };

    uint32_t save_layout_button = 0, load_layout_button = 0, save_firm_button = 0;
    uint32_t load_firm_button = 0, esc_to_main_button = 0, quit_game_button = 0;
    uint32_t continue_button = 0, save_game_button = 0, load_game_button = 0;
    uint32_t option_button = 0, retire_button = 0, restart_tutorial_button = 0;
    uint32_t skip_tutorial_button = 0;
    uint32_t save_layout_text = 0, load_layout_text = 0, restart_tutorial_text = 0;
    uint32_t skip_tutorial_text = 0, save_game_text = 0, retire_text = 0;
    int8_t pending = pending_none;
    PopupDialog popup;
    ModalHold modal;

    GameMenu();
    ~GameMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;
    void update();

    // The layout screens (40, 41) for the current floor's firm; nothing
    // without a current floor.
    static void open_save_layout();
    static void open_load_layout();
    // A file screen (40 to 45) opened as this menu opens it, with its firm
    // and its list; the keyboard shortcuts come here.
    static void open_file_screen(int menu);

    // A tutorial chapter runs and shows a page.
    static bool tutorial_running();
    // A random-campaign chapter ended in a way that leads on: a win before
    // the last chapter, or a loss.
    static bool campaign_ended();
    // The current floor is a floor of the list.
    static bool has_current_floor();
    // The firm of the current floor, 0 without one.
    static int32_t current_firm();

private:
    void ask(int8_t action, const char* dialog_name, const char* section, const char* key);
    void run_pending();
};
