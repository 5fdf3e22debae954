// Menu 20, the help strip: the game's current help message (the advice or
// refusal the build checks set) and its second line, shown while there is
// one; it moves right of an open detail window or list.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class HelpMessageMenu : public Menu
{
public:
    uint32_t normal_group = 0, item_menu_group = 0, pool_menu_group = 0;
    uint32_t normal_text = 0, extra_text = 0, item_menu_text = 0, spare_text = 0;
    uint32_t pool_menu_text = 0, spare_text2 = 0;

    HelpMessageMenu();
    ~HelpMessageMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override {}
    void update();
};
