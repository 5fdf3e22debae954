// Menu 45, the game load screen, and what it shares with the save screen
// (menu 44): a scroll list with one row per entry of the save list, newest
// first, a selection, a delete button and the screen's own popup. The load
// screen checks first that the program knows every user-data item the save
// needs; in a game it asks before the running game is given up, on the
// front end it loads at once. Both stop the game while they are shown
// (the load screen not on the front end).
#pragma once

#include "screens/i_filelistscreen.h"

#include <cstddef>
#include <cstdint>

class GameFile;
class GameFileScreen;

// The six column texts of a saved game's row.
struct GameRowTexts
{
    static constexpr size_t size = 160;
    char name[size] = {};
    char file[size] = {};
    char score[size] = {};
    char kind[size] = {};
    char save_time[size] = {};
    char game_time[size] = {};
};

// Fills the texts of one saved game: its name as it is, the last part of
// its path, the whole-number rating, its kind, and the saving and game
// times.
void game_row_texts(const GameFile& file, GameRowTexts& out);

// One row: the button and the six columns under it; row i shows entry i + 1.
class GameFileRecord : public FileListRecord
{
public:
    GameFileScreen* owner = nullptr;
    uint32_t name_text = 0, file_text = 0, score_text = 0, kind_text = 0;
    uint32_t save_time_text = 0, game_time_text = 0;

    explicit GameFileRecord(const char* row_name) : FileListRecord(row_name) {}
    ~GameFileRecord() override;

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row from the save list (context: the owning screen).
    void tick(void* context) override;

    int32_t entry() const override { return index + 1; }
    FileListScreen* screen() const override;
};

// The common part of the save and load screens.
class GameFileScreen : public FileListScreen
{
public:
    PauseHold pause;

    ~GameFileScreen() override;

    void release() override;
    void hide() override;
    // The rows made again for the save list. Every change of the list
    // clears the selection, so that no button acts on another save.
    void refresh_list();
    bool valid_selection() const override;
    // The question of the popup by its text of section "SAVEGAME".
    void ask(uint8_t what, const char* key);

protected:
    // The screen's dialog and controls by the screen's names.
    bool create_screen(uint32_t parent, const char* screen, const char* act, const char* make_new,
                       RowFactory factory);
    // Stops the game (unless on_front_end) and leaves the floor editor.
    void show_screen(bool stop_game);
};

class LoadGameMenu : public GameFileScreen
{
public:
    static constexpr int32_t max_codes = 5;

    LoadGameMenu();
    ~LoadGameMenu() override;

    bool create(uint32_t parent) override;
    void process() override;
    void show() override;

    // True when the selected save can be loaded; otherwise the popup says
    // why (the codes the tables lack, or that it cannot be loaded).
    bool check_user_data();
    // Loads the selected save (the game restarts behind the loading
    // screen) and hides.
    void load_selected();

    static ListRecord* make_row(Menu& list);

private:
    // Check, then ask in a game or load at once on the front end.
    void try_load();
};
