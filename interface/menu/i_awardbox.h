// Menu 22, the award notice: the name of the award the player's group won,
// with a button to the company information; it closes itself after a
// minute.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class AwardBox : public Menu
{
public:
    static constexpr uint32_t shown_ms = 60000;

    uint32_t close_button = 0, list_button = 0, top_text = 0;
    int32_t award = 0; // the award table's row; 0 none
    uint32_t shown_time = 0;

    AwardBox();
    ~AwardBox() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void update();
};
