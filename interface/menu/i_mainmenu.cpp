/*
 * Runs the main menu: builds its dialog, steps through the town table, starts a game in the chosen
 * town and opens the other screens. create fills the control handles, show starts the backdrop
 * game, update swaps the two join buttons, and process turns clicks into actions and then feeds
 * typed characters to the cheat search. The arrow handlers move town_choice and test_phase
 * together, and start_game plays the town that town_choice names. backdrop_started keeps repeated
 * shows from starting another backdrop until release clears it.
 */
#include "menu/i_mainmenu.h"

#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogResSets.h"
#include "firms/FirmClient.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "ilib/CommClient.h"
#include "ilib/Misc.h"
#include "menu/i_menuset.h"
#include "screens/i_loadgamemenu.h"
#include "screens/i_loadingscreen.h"
#include "screens/i_optionmenu.h"
#include "sys/HostLookup.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// The extra byte holds the terminator when all 16 characters are in use, since watch_keys searches
// the window as a C string.
char key_window[key_window_size + 1];
int32_t key_window_count = 0;
int32_t cheat_mode = 0;

namespace {

// Must stay in lower case, because watch_keys lowers the typed text before it searches, and must
// fit in the 16 characters of the window.
constexpr const char* cheat_word = "3hulks";
constexpr const char* backdrop_prefix = "MainMenuWorld";
constexpr const char* backdrop_fallback = "MainMenuWorld1";
constexpr int backdrop_tries = 100;
constexpr const char* test_mark = "test";

constexpr int menu_random_game = 5;
constexpr int menu_campaign = 6;
constexpr int menu_sandbox = 10;
constexpr int menu_options = 11;
constexpr int menu_credits = 12;
constexpr int menu_hall_of_fame = 13;
constexpr int menu_top = 16;
constexpr int menu_bottom = 18;
constexpr int menu_load_game = 45;

// Gives null for a number that get_menu refuses, so callers test the result before using it.
Menu* menu(int n)
{
    Menu* m = nullptr;
    menu_manager.get_menu(n, m);
    return m;
}

} // namespace

MainMenu::MainMenu()
{
    MainMenu::release();
}

MainMenu::~MainMenu()
{
    MainMenu::release();
}

// Returns false with the handles at 0 when no dialog could be made. create_layout_dialog runs the
// virtual release once more, so the controls have to be looked up after it.
bool MainMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    if (!create_layout_dialog("MainMenu", parent))
        return false;
    start_button = find_layout_control("MainMenuStartGameButton");
    prev_town_button = find_layout_control("MainMenuPrevTownButton");
    next_town_button = find_layout_control("MainMenuNextTownButton");
    join_button = find_layout_control("MainMenuJoinGameButton");
    stop_join_button = find_layout_control("MainMenuStopJoinGameButton");
    random_game_button = find_layout_control("MainMenuRandomGameButton");
    campaign_button = find_layout_control("MainMenuCampaignGameButton");
    sandbox_button = find_layout_control("SandBox_Button");
    load_button = find_layout_control("MainMenuLoadGameButton");
    options_button = find_layout_control("MainMenuOptionButton");
    credits_button = find_layout_control("MainMenu_credits_Button");
    hall_button = find_layout_control("MainMenu_hall_Button");
    exit_button = find_layout_control("MainMenuExitButton");
    town_name_text = find_layout_control("MainMenuTownNameText");
    // From past the last row the arrow lands on the first ordinary town.
    test_phase = 1;
    // With 5 rows, next_town starts at row 6, finds nothing, flips test_phase to 0 and then scans
    // rows 1 to 5 for a town that is not a test one.
    town_choice = static_cast<uint16_t>(town_res.count);
    next_town();
    return true;
}

// Clearing backdrop_started makes the next show start a backdrop game again. town_choice and
// test_phase keep their values here; create sets them afresh.
void MainMenu::release()
{
    backdrop_started = 0;
    start_button = prev_town_button = next_town_button = 0;
    join_button = stop_join_button = random_game_button = 0;
    campaign_button = sandbox_button = load_button = options_button = 0;
    credits_button = hall_button = exit_button = 0;
    town_name_text = 0;
    Menu::release();
    popup.release();
}

void MainMenu::show()
{
    Menu::show();
    if (Menu* m = menu(menu_top))
        m->hide();
    if (Menu* m = menu(menu_bottom))
        m->hide();
    if (!backdrop_started)
        start_backdrop();
    // The word is looked for in what is typed from here on.
    std::memset(key_window, 0, sizeof key_window);
    // watch_keys writes at this index, so it has to go back to 0 together with the buffer.
    key_window_count = 0;
    game_sys.set_speed(1.0f);
}

void MainMenu::start_backdrop()
{
    int32_t row = 0;
    // Row 0 stands for no match. Random names are retried because the table need not hold all of
    // them; after 100 misses the fixed fallback name gets its turn.
    for (int i = 0; i < backdrop_tries && !row; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d", backdrop_prefix, misc.random(10));
        row = town_res.find(name);
    }
    if (!row)
        row = town_res.find(backdrop_fallback);
    // A table without a backdrop town starts none, and tries again at the
    // next show.
    if (!row)
        return;
    game.new_game_in_town(row);
    world_view.set_view(WorldView::view_rotating);
    view_input.set_mode(ViewInput::mode_rotate);
    world_view.camera_to_town_start(row);
    backdrop_started = 1;
}

// With no host set neither join button shows. With a host set exactly one of them does, chosen by
// connected.
void MainMenu::update()
{
    if (!is_visible())
        return;
    popup.update();
    const bool host_set = firm_client.host[0] != '\0';
    if (host_set && !firm_client.connected)
        show_control(join_button);
    else
        hide_control(join_button);
    if (host_set && firm_client.connected)
        show_control(stop_join_button);
    else
        hide_control(stop_join_button);
}

// The old systems are freed before the new ones are built, and the town is started only on the new
// ones. The percentages 20, 30 and 100 just drive the loading screen.
void MainMenu::start_game()
{
    // Read first: the systems' new start re-creates the menus and this
    // choice with them.
    const int32_t town = town_choice;
    loading_screen.begin(LoadingScreen::kind_game_start);
    game.free_systems();
    loading_screen.set_percent(20, 0);
    game.init_systems();
    loading_screen.set_percent(30, 0);
    game_sys.set_screen(GameSys::screen_game);
    game.new_game_in_town(town);
    loading_screen.set_percent(100, 1);
    loading_screen.end();
    hide();
    // show hid both bars for the main menu, so they are brought back for the running game.
    menu_manager.show_menu(menu_top);
    menu_manager.show_menu(menu_bottom);
}

void MainMenu::join_game()
{
    // The transport takes dotted addresses only.
    char address[FirmClient::host_size + 1] = {};
    // When the lookup fails the host text itself is passed on, cut to the buffer, so a connect is
    // still attempted.
    if (!plat::resolve_ipv4(firm_client.host, address, sizeof address))
        std::snprintf(address, sizeof address, "%s", firm_client.host);
    firm_client.connect(0, address, firm_exchange_port);
    // The list is requested only over a working connection. After a failed connect, update goes on
    // offering the join button.
    if (!firm_client.connected || !firm_client.transport)
        return;
    firm_client.send_list_request();
}

// A start click that is refused during a connection still ends the first chain, so no other button
// of that chain acts in the same pass.
void MainMenu::process()
{
    if (!is_visible())
        return;
    popup.poll_result();
    // The first eight buttons: only the first pressed one acts.
    if (clicked(start_button)) {
        // Ignored while the firm exchange client is connected.
        if (!firm_client.connected) {
            // Nothing of this menu's old dialog is touched after the new start.
            start_game();
            return;
        }
    } else if (clicked(join_button)) {
        join_game();
    } else if (clicked(exit_button)) {
        game_sys.quit = 1;
        hide();
    } else if (clicked(stop_join_button)) {
        firm_client.close();
    } else if (clicked(sandbox_button)) {
        menu_manager.show_menu(menu_sandbox);
        hide();
    } else if (clicked(load_button)) {
        // The load screen opens over the main menu, which stays.
        if (Menu* m = menu(menu_load_game)) {
            // Shown directly, because show_menu would also hide the menus that share a group bit
            // with menu 45. The cast below holds only while that number stands for a LoadGameMenu.
            m->show();
            static_cast<LoadGameMenu*>(m)->refresh_list();
        }
    } else if (clicked(prev_town_button)) {
        prev_town();
    } else if (clicked(next_town_button)) {
        next_town();
    }
    // From here on the tests are independent of the chain above and of one another. Hiding the
    // menu does not end the pass: the later buttons and watch_keys still run in this call.
    if (clicked(random_game_button)) {
        menu_manager.show_menu(menu_random_game);
        hide();
    }
    if (clicked(campaign_button)) {
        if (Menu* m = menu(menu_campaign))
            m->show();
        hide();
    }
    if (clicked(options_button)) {
        if (Menu* m = menu(menu_options)) {
            m->show();
            static_cast<OptionMenu*>(m)->open();
        }
        hide();
    }
    if (clicked(credits_button)) {
        menu_manager.show_menu(menu_credits);
        hide();
    }
    if (clicked(hall_button)) {
        menu_manager.show_menu(menu_hall_of_fame);
        hide();
    }
    watch_keys();
}

// Keeps the latest characters as a sliding window and looks for the word anywhere in it, so other
// letters typed before it do no harm.
void MainMenu::watch_keys()
{
    const uint16_t key = input.ev_char;
    if (key == 0)
        return;
    // At 16 characters the oldest one falls out: 15 bytes move down, the count drops to 15, and
    // the new character lands at index 15 with the terminator at 16.
    if (key_window_count >= key_window_size) {
        std::memmove(key_window, key_window + 1, key_window_size - 1);
        --key_window_count;
    }
    key_window[key_window_count++] = static_cast<char>(key & 0xFF);
    key_window[key_window_count] = '\0';
    // With cheat mode on, characters are still recorded but no longer searched, so the notice is
    // not created a second time.
    if (cheat_mode)
        return;
    for (char& c : key_window)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!std::strstr(key_window, cheat_word))
        return;
    popup.create(0);
    popup.mode = PopupDialog::mode_notice;
    TextCollection::Entry* entry = nullptr;
    const bool found = dialog_res_sets.texts.find("CHEAT", "CheatMode", entry) && entry;
    // A missing text gives an empty notice; cheat mode is switched on either way.
    popup.set_text(found && entry->text ? entry->text : "");
    cheat_mode = 1;
}

// A test town is one whose world_name is exactly "test" in any letter case: "TEST" counts, "test2"
// does not, as its length is 5. That finding is returned when test_phase is 1 and its opposite
// when it is 0. A missing row never matches.
bool MainMenu::matches_phase(int32_t row) const
{
    const TownRecord* r = town_res.row(row);
    if (!r)
        return false;
    // The column may fill its width without a terminator.
    const size_t n = strnlen(r->world_name, sizeof r->world_name);
    bool test = n == std::strlen(test_mark);
    for (size_t i = 0; test && i < n; ++i)
        test = std::tolower(static_cast<unsigned char>(r->world_name[i])) == test_mark[i];
    return test_phase ? test : !test;
}

// Visits the towns of the current phase in row order, then those of the other. With rows 1 and 3
// ordinary and row 2 a test town, repeated calls go 1, 3, 2, 1.
void MainMenu::next_town()
{
    const int32_t count = town_res.count;
    int32_t chosen = 0;
    for (int32_t n = town_choice + 1; n <= count && !chosen; ++n)
        if (matches_phase(n))
            chosen = n;
    if (!chosen) {
        test_phase ^= 1;
        for (int32_t n = 1; n <= count && !chosen; ++n)
            if (matches_phase(n))
                chosen = n;
    }
    // The second scan covered the whole table without a match, so there are no towns of the other
    // kind. The phase is put back and the walk wraps to row 1.
    if (!chosen) {
        test_phase ^= 1;
        chosen = 1;
    }
    town_choice = static_cast<uint16_t>(chosen);
    show_town_name();
}

// Walks the opposite way to next_town: the same three rows come up as 1, 2, 3, 1. With one kind of
// town only, it wraps from the first row to the last.
void MainMenu::prev_town()
{
    show();
    const int32_t count = town_res.count;
    int32_t chosen = 0;
    for (int32_t n = town_choice - 1; n >= 1 && !chosen; --n)
        if (matches_phase(n))
            chosen = n;
    if (!chosen) {
        test_phase ^= 1;
        for (int32_t n = count; n >= 1 && !chosen; --n)
            if (matches_phase(n))
                chosen = n;
    }
    if (!chosen) {
        test_phase ^= 1;
        chosen = count;
    }
    town_choice = static_cast<uint16_t>(chosen);
    show_town_name();
}

// Passing the width selects the overload that copes with a name lacking its terminator. A choice
// without a row clears the text.
void MainMenu::show_town_name()
{
    const TownRecord* r = town_res.row(town_choice);
    if (r)
        set_control_text(town_name_text, r->head.name, sizeof r->head.name);
    else
        set_control_text(town_name_text, "");
}
