/*
 * Runs the in-game system menu: it keeps the buttons in step with the game's state and turns
 * clicks and shortcut keys into actions. create looks up the control handles, update shows or
 * hides them, and process reads the input. Actions that leave, retire or reset go through ask,
 * which stores a code in pending and opens the popup; a later process call polls the answer and
 * hands the code to run_pending. The layout and file screens open through static functions, which
 * take the firm from the shared world_view and floor_list.
 */
#include "screens/i_gamemenu.h"

#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "ensound/SoundFx.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "screens/i_endgamemenu.h"
#include "screens/i_loadfirmmenu.h"
#include "screens/i_loadgamemenu.h"
#include "screens/i_loadlayoutmenu.h"
#include "screens/i_optionmenu.h"
#include "screens/i_savefirmmenu.h"
#include "screens/i_savegamemenu.h"
#include "screens/i_savelayoutmenu.h"
#include "world/WorldView.h"

#include <cctype>

namespace {

// Each number has to stay paired with the screen class named beside it in the menu_as calls below;
// a mismatch still compiles.
constexpr int menu_options = 11;
constexpr int menu_save_layout = 40;
constexpr int menu_load_layout = 41;
constexpr int menu_save_firm = 42;
constexpr int menu_load_firm = 43;
constexpr int menu_save_game = 44;
constexpr int menu_load_game = 45;
constexpr int menu_end_game = 62;
constexpr uint32_t key_esc = 27;

// The cast is unchecked, so T must be the class really registered under n. The result is null when
// get_menu fails, which is why the callers test it.
template <class T> T* menu_as(int n)
{
    Menu* m = nullptr;
    return menu_manager.get_menu(n, m) ? static_cast<T*>(m) : nullptr;
}

// The range test keeps codes such as key_f11 (0x5700) away from tolower, which is defined only for
// unsigned char values and EOF. The letter must be given in lower case: key 83, 'S', becomes 115
// and matches 's'.
bool key_is(uint32_t key, char letter)
{
    return key < 0x100 && std::tolower(static_cast<int>(key)) == letter;
}

// Shows a control only when it is hidden and hides it only when shown, so
// that a frame that changes nothing touches nothing.
void set_shown(uint32_t control, bool on)
{
    DialogObject* o = Menu::object_of(control);
    if (!o)
        return;
    const bool is_shown = o->has_flags(DialogObject::flag_shown);
    if (on && !is_shown)
        Menu::show_control(control);
    else if (!on && is_shown)
        Menu::hide_control(control);
}

} // namespace

GameMenu::GameMenu()
{
    GameMenu::release();
}

GameMenu::~GameMenu()
{
    GameMenu::release();
}

bool GameMenu::create(uint32_t parent)
{
    // Drops the handles and the modal hold of an earlier dialog, so create can be called
    // repeatedly. If create_dialog then fails, the handles are still 0.
    release();
    popup.hide();
    if (!create_dialog("GameMenu", parent))
        return false;
    auto find = [this](const char* name) { return find_in(dialog, name); };
    save_layout_button = find("GameMenuSaveLayoutButton");
    load_layout_button = find("GameMenuLoadLayoutButton");
    save_firm_button = find("GameMenuSaveFirmButton");
    load_firm_button = find("GameMenuLoadFirmButton");
    esc_to_main_button = find("GameMenuEscToMainButton");
    quit_game_button = find("GameMenuQuitGameButton");
    continue_button = find("GameMenuContinueButton");
    save_game_button = find("GameMenuSaveGameButton");
    load_game_button = find("GameMenuLoadGameButton");
    option_button = find("GameMenuOptionButton");
    retire_button = find("GameMenuRetireButton");
    restart_tutorial_button = find("GameMenuRestartTutorialButton");
    skip_tutorial_button = find("GameMenuSkipTutorialButton");
    save_layout_text = find("GameMenuSaveLayoutButton_Text");
    load_layout_text = find("GameMenuLoadLayoutButton_Text");
    restart_tutorial_text = find("GameMenuRestartTutorialButton_Text");
    skip_tutorial_text = find("GameMenuSkipTutorialButton_Text");
    save_game_text = find("GameMenuSaveGameButton_Text");
    retire_text = find("GameMenuRetireButton_Text");
    // Made under the root it shows at once: it counts from here.
    if (is_visible())
        modal.raise();
    return true;
}

void GameMenu::release()
{
    save_layout_button = load_layout_button = save_firm_button = 0;
    load_firm_button = esc_to_main_button = quit_game_button = 0;
    continue_button = save_game_button = load_game_button = 0;
    option_button = retire_button = restart_tutorial_button = 0;
    skip_tutorial_button = 0;
    save_layout_text = load_layout_text = restart_tutorial_text = 0;
    skip_tutorial_text = save_game_text = retire_text = 0;
    pending = pending_none;
    // The constructor comes through here as well, before anything was raised, so lower has to
    // accept a call without a matching raise.
    modal.lower();
    Menu::release();
    popup.release();
}

void GameMenu::show()
{
    modal.raise();
    leave_floor_editing();
    Menu::show();
}

void GameMenu::hide()
{
    modal.lower();
    Menu::hide();
}

bool GameMenu::tutorial_running()
{
    // An active tutorial at step 0 does not count as running, so the normal menu applies there.
    return tutorial.is_active() && tutorial.step != 0;
}

bool GameMenu::campaign_ended()
{
    // With 5 chapters, a win (1) in chapter 4 gives true and a win in chapter 5 gives false, while
    // a loss (-1) gives true in either. Chapter 0 or a result of 0 gives false.
    return game.campaign_chapter != 0 && game.end_result != 0 &&
           (game.campaign_chapter < Game::campaign_chapter_count() || game.end_result == -1);
}

bool GameMenu::has_current_floor()
{
    const int32_t n = world_view.focus_floor;
    // Floor numbers start at 1: with 3 floors, 0 and 4 are rejected before floor_list.get is
    // asked. A null entry inside the range also counts as no floor.
    return n >= 1 && n <= floor_list.count() && floor_list.get(n);
}

int32_t GameMenu::current_firm()
{
    const Floor* f = has_current_floor() ? floor_list.get(world_view.focus_floor) : nullptr;
    return f ? f->firm : 0;
}

void GameMenu::update()
{
    if (!is_visible())
        return;
    popup.update();
    // Both branches set the same twelve controls, so a tutorial that starts or ends while the menu
    // is open leaves no button behind from the other state. A control added to one branch needs
    // its counterpart in the other.
    if (tutorial_running()) {
        for (uint32_t c :
             {save_game_button, save_game_text, retire_button, retire_text, save_layout_button,
              save_layout_text, load_layout_button, load_layout_text})
            set_shown(c, false);
        for (uint32_t c : {restart_tutorial_button, restart_tutorial_text, skip_tutorial_button,
                           skip_tutorial_text})
            set_shown(c, true);
        return;
    }
    set_shown(save_game_button, true);
    set_shown(save_game_text, true);
    set_shown(retire_button, true);
    // One button serves two actions. The label follows campaign_ended, the same test that picks
    // the question in process and the action in run_pending.
    set_control_text(retire_text,
                     screen_text("GAMEMENU", campaign_ended() ? "NextChapter" : "Retire"));
    set_shown(retire_text, true);
    const bool floor = has_current_floor();
    for (uint32_t c : {save_layout_button, save_layout_text, load_layout_button, load_layout_text})
        set_shown(c, floor);
    for (uint32_t c :
         {restart_tutorial_button, restart_tutorial_text, skip_tutorial_button, skip_tutorial_text})
        set_shown(c, false);
}

// Nothing is carried out here: the action waits in pending until process sees a yes. A null
// dialog_name is handed to the popup as it is; only the retire question names a dialog.
void GameMenu::ask(int8_t action, const char* dialog_name, const char* section, const char* key)
{
    pending = action;
    popup.set_dialog_name(dialog_name);
    popup.create(0);
    popup.mode = PopupDialog::mode_question;
    popup.set_text(screen_text(section, key));
}

void GameMenu::run_pending()
{
    switch (pending) {
    case pending_to_main:
        game.return_to_main_menu();
        break;
    case pending_quit:
        // Only sets a flag; the program does not end inside this call.
        game_sys.quit = 1;
        break;
    case pending_retire:
        // Tested again at the time of the answer instead of being remembered from the question, so
        // the state at that moment decides between the next chapter and the end screen.
        if (campaign_ended()) {
            game.next_campaign_chapter();
        } else {
            menu_manager.show_menu(menu_end_game);
            if (EndGameMenu* end = menu_as<EndGameMenu>(menu_end_game))
                end->end_by_conditions = 0;
            game_sys.set_speed(0.0f);
            sound_fx.play("retire");
        }
        break;
    case pending_restart_tutorial:
        tutorial.reload_chapter();
        break;
    case pending_skip_tutorial:
        tutorial.stop();
        break;
    default:
        break;
    }
}

void GameMenu::process()
{
    if (!is_visible())
        return;
    if (popup.is_visible() && popup.dialog) {
        // A result of 0 means no answer yet. The return at the end of this block is taken in that
        // case too, so neither the buttons nor Esc below are looked at while the question is open.
        const int answer = popup.poll_result();
        if (answer == PopupDialog::result_yes) {
            // The action may free every system and make the menus again:
            // nothing of this menu is touched after it.
            const int8_t action = pending;
            pending = pending_none;
            hide();
            pending = action;
            run_pending();
            pending = pending_none;
        } else if (answer != 0) {
            // Any answer but yes forgets the action and leaves this menu open.
            pending = pending_none;
        }
        return;
    }
    const uint32_t key = input.ev_char;
    const bool tutorial_on = tutorial_running();
    // The chain runs at most one action per call, and the first match wins. F11 and F12 are
    // blocked in a tutorial because update hides the layout buttons then, and a key would
    // otherwise get round that.
    if (clicked(save_layout_button) || (key == key_f11 && !tutorial_on)) {
        open_save_layout();
        hide();
    } else if (clicked(load_layout_button) || (key == key_f12 && !tutorial_on)) {
        open_load_layout();
        hide();
    } else if (clicked(save_firm_button)) {
        open_file_screen(menu_save_firm);
        hide();
    } else if (clicked(load_firm_button)) {
        open_file_screen(menu_load_firm);
        hide();
    } else if (clicked(esc_to_main_button)) {
        ask(pending_to_main, nullptr, "GAMEMENU", "QuitToMain");
    } else if (clicked(retire_button)) {
        // Picks the section and the key together. An ended chapter asks from FINALSCORE, with
        // NextScenario after a win (1) and SameScenario after a loss (-1); otherwise the plain
        // retire text comes from GAMEMENU.
        const bool ended = campaign_ended();
        ask(pending_retire, "RetireDialog", ended ? "FINALSCORE" : "GAMEMENU",
            ended ? (game.end_result == 1 ? "NextScenario" : "SameScenario") : "RetireDescription");
    } else if (clicked(quit_game_button)) {
        ask(pending_quit, nullptr, "GAMEMENU", "QuitToWindows");
    } else if (clicked(continue_button)) {
        hide();
    } else if (clicked(save_game_button) || key_is(key, 's')) {
        open_file_screen(menu_save_game);
        hide();
    } else if (clicked(load_game_button) || key_is(key, 'l')) {
        open_file_screen(menu_load_game);
        hide();
    } else if (clicked(option_button) || key_is(key, 'o')) {
        if (OptionMenu* m = menu_as<OptionMenu>(menu_options)) {
            m->show();
            m->open();
        }
        hide();
    } else if (clicked(restart_tutorial_button)) {
        ask(pending_restart_tutorial, nullptr, "GAMEMENU", "RestartTutorialDescription");
    } else if (clicked(skip_tutorial_button)) {
        ask(pending_skip_tutorial, nullptr, "GAMEMENU", "SkipTutorialDescription");
    }
    // Stands outside the chain, so it is checked even after a button was handled. Clearing the key
    // marks it as taken: an Esc that no screen takes is what opens this menu, so one left in place
    // could bring it back.
    if (input.ev_char == key_esc || dialog_manager.root_right_pressed()) {
        hide();
        input.ev_char = 0;
    }
}

void GameMenu::open_save_layout()
{
    if (!has_current_floor())
        return;
    // The screen is shown first, then given its firm, and the list is refreshed last, so that the
    // refresh already finds the current firm stored.
    menu_manager.show_menu(menu_save_layout);
    if (SaveLayoutMenu* m = menu_as<SaveLayoutMenu>(menu_save_layout)) {
        m->firm = current_firm();
        m->refresh_list();
    }
}

void GameMenu::open_load_layout()
{
    if (!has_current_floor())
        return;
    if (LoadLayoutMenu* m = menu_as<LoadLayoutMenu>(menu_load_layout)) {
        m->show();
        m->firm = current_firm();
        m->refresh_list();
    }
}

// Accepts 40 to 45 and ignores other numbers. The two save screens 40 and 44 open through
// menu_manager.show_menu, the others through their own show; keep that difference when adding a
// case.
void GameMenu::open_file_screen(int menu)
{
    switch (menu) {
    case menu_save_layout:
        open_save_layout();
        break;
    case menu_load_layout:
        open_load_layout();
        break;
    // Unlike the layout screens, the firm screens open without a current floor as well; their firm
    // is then 0.
    case menu_save_firm:
        if (SaveFirmMenu* m = menu_as<SaveFirmMenu>(menu)) {
            m->show();
            m->firm = current_firm();
            m->refresh_list();
        }
        break;
    case menu_load_firm:
        if (LoadFirmMenu* m = menu_as<LoadFirmMenu>(menu)) {
            m->show();
            m->firm = current_firm();
            m->refresh_list();
        }
        break;
    case menu_save_game:
        menu_manager.show_menu(menu);
        if (SaveGameMenu* m = menu_as<SaveGameMenu>(menu))
            m->refresh_list();
        break;
    case menu_load_game:
        if (LoadGameMenu* m = menu_as<LoadGameMenu>(menu)) {
            m->show();
            m->refresh_list();
        }
        break;
    default:
        break;
    }
}
