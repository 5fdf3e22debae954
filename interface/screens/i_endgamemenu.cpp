/*
 * Shows one of seven pictures for the way a game ended and waits for a fresh click. show() holds
 * the modal count and notes when the last presses began; process() compares against those times,
 * hides the picture and hands end_by_conditions on to the final score menu.
 */
#include "screens/i_endgamemenu.h"

#include "dialog/DialogManager.h"
#include "ensound/GameMusic.h"
#include "flow/Game.h"
#include "screens/i_finalscoremenu.h"
#include "screens/i_setupscreen.h"

#include <cstdio>

namespace {

constexpr int menu_final_score = 63;

// The order must follow the Picture enum, since its values index the controls looked up by these
// names.
constexpr const char* picture_names[EndGameMenu::picture_count] = {
    "Retirement",    "Campaign_Win", "Campaign_Lost", "Learning_Win",
    "Learning_Lost", "Random_Win",   "Random_Lost",
};

} // namespace

EndGameMenu::EndGameMenu()
{
    EndGameMenu::release();
}

EndGameMenu::~EndGameMenu()
{
    EndGameMenu::release();
}

bool EndGameMenu::create(uint32_t parent)
{
    release();
    if (!create_layout_dialog("EndGameMenu", parent))
        return false;
    picture_group = find_layout_control("EndGameMenu_Textures");
    // The pictures end in the mode's width, not in the layout's suffix.
    const char* mode = large_layout() ? "1280" : "1024";
    for (int i = 0; i < picture_count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "EndGameMenu_Textures_%s_%s", picture_names[i], mode);
        pictures[i] = find_in(picture_group, name);
    }
    return true;
}

void EndGameMenu::release()
{
    // The hold is given back here too, so a menu released while shown does not leave the modal
    // count raised.
    modal.lower();
    Menu::release();
    picture_group = 0;
    for (uint32_t& p : pictures)
        p = 0;
}

// Retirement is tested first and wins over any result. Otherwise the sign of the result decides
// won or lost and the scenario number the kind: (1, 0, 1) gives random_won, (1, 12, -1)
// campaign_lost, (1, 4, 1) learning_won. A result of 0 has no picture.
EndGameMenu::Picture EndGameMenu::picture_of(int8_t by_conditions, int32_t scenario, int8_t result)
{
    if (by_conditions == 0)
        return retirement;
    if (result == 0)
        return no_picture;
    const bool won = result > 0;
    if (scenario == 0)
        return won ? random_won : random_lost;
    if (scenario >= 10)
        return won ? campaign_won : campaign_lost;
    return won ? learning_won : learning_lost;
}

void EndGameMenu::update()
{
    if (!is_visible())
        return;
    for (uint32_t p : pictures)
        hide_control(p);
    const Picture shown = picture_of(end_by_conditions, game.scenario, game.end_result);
    if (shown != no_picture)
        show_control(pictures[shown]);
}

void EndGameMenu::show()
{
    Menu::show();
    // The game is over: no click through the picture reaches the world.
    if (dialog)
        modal.raise();
    shown_left_press = dialog_manager.root.left_press_time();
    shown_right_press = dialog_manager.root.right_press_time();
}

void EndGameMenu::hide()
{
    modal.lower();
    Menu::hide();
}

void EndGameMenu::process()
{
    if (!is_visible())
        return;
    const DialogGroup& root = dialog_manager.root;
    const bool left =
        dialog_manager.root_left_pressed() && root.left_press_time() != shown_left_press;
    // A release counts as well as a press, but it carries the time its press began, so letting go
    // of a button held since before the picture came does not dismiss it.
    const bool right =
        (dialog_manager.root_right_pressed() || dialog_manager.root_right_released()) &&
        root.right_press_time() != shown_right_press;
    if (!left && !right)
        return;
    hide();
    // The final score menu decides by this flag what its OK button does, so it must get the value
    // of this end.
    if (auto* score = setup_menu<FinalScoreMenu>(menu_final_score)) {
        score->show();
        score->end_by_conditions = end_by_conditions;
    }
    game_music.restart();
}
