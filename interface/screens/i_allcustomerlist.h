// Menu 37, the list of a firm's customers. The front-end screens build it; until then it only
// makes its dialog "AllCustomerList".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class AllCustomerList : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("AllCustomerList", parent); }
    void update() {}
    int32_t listed_firm = 0; // the firm listed, set by its opener
};
