// Menu 6, the choice of the learning, the hotel or the random campaign. The
// first use of the learning campaign asks once per profile whether the
// player wants its first lessons: Yes opens it at its first scenario, any
// other answer plays the intro, which then opens it at scenario 8.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_popup.h"

#include <cstdint>

class CampaignMenu : public Menu
{
public:
    uint32_t learning_button = 0, duzav_button = 0, random_button = 0, back_button = 0;
    PopupDialog popup; // the first-time question

    CampaignMenu();
    ~CampaignMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();
};
