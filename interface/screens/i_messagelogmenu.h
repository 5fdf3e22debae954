// Menu 47, the message log. The front-end screens build it; until then it only
// makes its dialog "MessageLogMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class MessageLogMenu : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("MessageLogMenu", parent); }
    void update() {}
    int32_t firm = 0; // the firm listed, set by its opener
};
