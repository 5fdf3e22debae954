// Menu 62, the picture that says how a game ended: retirement, or won or
// lost in the learning campaign, the hotel campaign or a free game. A
// click that no window takes moves on to the final score. While it shows,
// the world behind it takes neither the pointer nor the keys.
#pragma once

#include "menu/i_menu.h"
#include "screens/i_filescreen.h"

#include <cstdint>

class EndGameMenu : public Menu
{
public:
    enum Picture : uint8_t
    {
        retirement,
        campaign_won,
        campaign_lost,
        learning_won,
        learning_lost,
        random_won,
        random_lost,
        picture_count,
        no_picture = picture_count,
    };

    uint32_t picture_group = 0;
    uint32_t pictures[picture_count] = {};
    // 1 when the end conditions ended the game, 0 when the player retired.
    int8_t end_by_conditions = 0;
    // When the root's last presses began as the picture came: the click
    // that brought it (the retire question's Yes) is not a click on it.
    uint32_t shown_left_press = 0;
    uint32_t shown_right_press = 0;
    ModalHold modal;

    EndGameMenu();
    ~EndGameMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;
    void update();

    // The picture of an end: by conditions or retired, the game's scenario
    // number and end result.
    static Picture picture_of(int8_t by_conditions, int32_t scenario, int8_t result);
};
