#include "screens/i_loadgamemenu.h"

#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "flow/Game.h"
#include "ilib/Date.h"
#include "ilib/FormatText.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "screens/i_setupscreen.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr uint32_t key_esc = 27;
constexpr const char* section = "SAVEGAME";

const char* text_of(const char* key)
{
    return screen_text(section, key);
}

// The rating as a whole number; a value no whole number holds gives its
// nearest bound, and no number at all 0.
int32_t whole(float rating)
{
    if (std::isnan(rating))
        return 0;
    if (rating >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (rating <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rating);
}

} // namespace

void game_row_texts(const GameFile& file, GameRowTexts& out)
{
    // The name slot may fill its width without a terminator.
    char name[GameFile::name_size + 1];
    std::memcpy(name, file.name, GameFile::name_size);
    name[GameFile::name_size] = '\0';
    copy_text(out.name, sizeof out.name, name);
    copy_text(out.file, sizeof out.file,
              format_text(text_of("FileName"), file_name_part(file.path)));
    std::snprintf(out.score, sizeof out.score, "%d", whole(file.rating));
    if (file.scenario != 0)
        copy_text(out.kind, sizeof out.kind, text_of("ScenarioGame"));
    else if (file.campaign_chapter != 0)
        copy_text(out.kind, sizeof out.kind,
                  format_text(text_of("RandomScenarioGame"), file.campaign_chapter));
    else
        copy_text(out.kind, sizeof out.kind, text_of("RandomGame"));
    char day[96], clock[32];
    file_time_texts(file.save_time, day, sizeof day, clock, sizeof clock);
    copy_text(out.save_time, sizeof out.save_time, format_text(text_of("SaveTime"), day, clock));
    const char* game_day = file.game_day >= Date::first_day && file.game_day <= Date::last_day
                               ? date.to_text(file.game_day, 2, 0)
                               : "";
    copy_text(out.game_time, sizeof out.game_time, format_text(text_of("GameTime"), game_day));
}

// ---- GameFileRecord

GameFileRecord::~GameFileRecord()
{
    GameFileRecord::release();
}

bool GameFileRecord::create(uint32_t parent)
{
    if (!create_row_dialog(prefix, parent))
        return false;
    ListRecord::create(parent);
    button = named_control(prefix, "Button");
    const std::string p = prefix;
    auto column = [&](const char* suffix) { return find_in(button, (p + suffix).c_str()); };
    name_text = column("GameNameText");
    file_text = column("FileNameText");
    score_text = column("GameScoreText");
    kind_text = column("GameTypeText");
    save_time_text = column("SaveTimeText");
    game_time_text = column("GameTimeText");
    return true;
}

void GameFileRecord::release()
{
    owner = nullptr;
    name_text = file_text = score_text = kind_text = 0;
    save_time_text = game_time_text = 0;
    FileListRecord::release();
}

FileListScreen* GameFileRecord::screen() const
{
    return owner;
}

void GameFileRecord::tick(void* context)
{
    if (context)
        owner = static_cast<GameFileScreen*>(context);
    const GameFile* e = game_file_list.entry(entry());
    if (!e)
        return;
    GameRowTexts t;
    game_row_texts(*e, t);
    set_control_text(name_text, t.name);
    set_control_text(file_text, t.file);
    set_control_text(score_text, t.score);
    set_control_text(kind_text, t.kind);
    set_control_text(save_time_text, t.save_time);
    set_control_text(game_time_text, t.game_time);
    mark_if_selected();
}

// ---- GameFileScreen

GameFileScreen::~GameFileScreen()
{
    GameFileScreen::release();
}

bool GameFileScreen::create_screen(uint32_t parent, const char* screen, const char* act,
                                   const char* make_new, RowFactory factory)
{
    if (!create_list(parent, screen, act, make_new, factory))
        return false;
    if (is_visible())
        show_screen(false);
    return true;
}

void GameFileScreen::release()
{
    pause.lower();
    FileListScreen::release();
}

void GameFileScreen::show_screen(bool stop_game)
{
    modal.raise();
    if (stop_game)
        pause.raise();
    leave_floor_editing();
}

void GameFileScreen::hide()
{
    modal.lower();
    pause.lower();
    Menu::hide();
}

void GameFileScreen::refresh_list()
{
    rows_changed(game_file_list.count());
}

bool GameFileScreen::valid_selection() const
{
    return selected > 0 && selected <= game_file_list.count();
}

void GameFileScreen::ask(uint8_t what, const char* key)
{
    ask_text(what, text_of(key));
}

// ---- LoadGameMenu

LoadGameMenu::LoadGameMenu()
{
    LoadGameMenu::release();
}

LoadGameMenu::~LoadGameMenu()
{
    LoadGameMenu::release();
}

ListRecord* LoadGameMenu::make_row(Menu&)
{
    return new GameFileRecord("LoadGameMenuPanelRecord");
}

bool LoadGameMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    return create_screen(parent, "LoadGameMenu", "LoadButton", "LoadNewButton", make_row);
}

void LoadGameMenu::show()
{
    show_screen(game_sys.screen != GameSys::screen_front_end);
    Menu::show();
}

bool LoadGameMenu::check_user_data()
{
    if (!valid_selection())
        return false;
    const GameFile* e = game_file_list.entry(selected);
    int32_t items[max_codes] = {}, sets[max_codes] = {};
    int32_t item_count = 0, set_count = 0;
    if (e->check_user_data(items, item_count, sets, set_count))
        return true;
    pending = pending_none;
    popup.create(0);
    popup.mode = PopupDialog::mode_notice;
    // Each code on a line of its own; the codes are arguments, never the
    // format.
    std::string codes;
    if (item_count > 0) {
        for (int32_t i = 0; i < item_count && i < max_codes; ++i)
            codes += std::string(e->item_type_code(items[i])) + "\n";
        popup.set_text(format_text(text_of("HasUserItem"), item_count, codes.c_str()));
    } else if (set_count > 0) {
        for (int32_t i = 0; i < set_count && i < max_codes; ++i)
            codes += std::string(e->item_set_code(sets[i])) + "\n";
        popup.set_text(format_text(text_of("HasUserItemSet"), set_count, codes.c_str()));
    } else {
        popup.set_text(text_of("NotLoadable"));
    }
    return false;
}

void LoadGameMenu::load_selected()
{
    if (!valid_selection())
        return;
    const int32_t entry = selected;
    const int32_t screen = game_sys.screen;
    // The game's own speed, under the pause this screen holds.
    const float speed = PauseHold::depth() > 0 ? PauseHold::kept_speed() : game_sys.speed;
    game_sys.set_screen(GameSys::screen_game);
    // The restart makes every menu again, this one too: it is hidden after.
    if (game.restart(entry)) {
        hide();
        return;
    }
    // A refused file left the running game, or the front end, as it was:
    // its screen comes back, and this screen over it to choose again.
    show_after_refused_load(screen, true);
    game_sys.set_speed(speed);
    show();
    refresh_list();
}

void LoadGameMenu::try_load()
{
    if (!check_user_data())
        return;
    if (game_sys.screen == GameSys::screen_game)
        ask(pending_act, "OverwriteGame");
    else
        load_selected();
}

void LoadGameMenu::process()
{
    if (!is_visible())
        return;
    double_clicked = 0;
    list.process();
    if (double_clicked) {
        // A double-click selects its row in any case.
        selected = double_clicked;
        double_clicked = 0;
        try_load();
        if (!is_visible())
            return;
    }
    if (clicked(delete_button) && valid_selection()) {
        ask(pending_delete, "Delete");
    } else if (clicked(act_button)) {
        try_load();
        if (!is_visible())
            return;
    } else if (clicked(exit_button) || clicked(close_button)) {
        hide();
    }
    if (popup.dialog && popup.is_visible()) {
        const int answer = popup.poll_result();
        if (answer != 0) {
            const uint8_t what = pending;
            pending = pending_none;
            if (answer == PopupDialog::result_yes && what == pending_delete) {
                if (valid_selection())
                    game_file_list.delete_file(selected);
                refresh_list();
            } else if (answer == PopupDialog::result_yes && what == pending_act) {
                load_selected();
                return;
            }
        }
        // The popup took the frame's keys.
        return;
    }
    if (input.ev_char == key_esc) {
        hide();
        input.ev_char = 0;
    }
}
