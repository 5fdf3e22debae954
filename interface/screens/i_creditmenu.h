// Menu 12, the credits: ten pages turned with Prev and Next, without wrap.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class CreditMenu : public Menu
{
public:
    static constexpr int32_t page_count = 10;

    uint32_t prev_button = 0, next_button = 0, back_button = 0;
    uint32_t pages[page_count] = {};
    int32_t page = 0;

    CreditMenu();
    ~CreditMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();
};
