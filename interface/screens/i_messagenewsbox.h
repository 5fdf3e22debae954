// Menu 46, the news boxes. The front-end screens build it; until then it only
// makes nothing: its two dialogs "MessageNewsBox1" and "MessageNewsBox2" come with it.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class MessageNewsBox : public Menu
{
public:
    bool create(uint32_t) override
    {
        release();
        return false;
    }
    void update() {}
};
