// Menu 10, the sandbox browser: the rows of the sandbox table in the order
// of their numbers, each a saved game with a title, picture and
// description, and the start of the one shown.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class SandBoxMenu : public Menu
{
public:
    uint32_t start_button = 0, cancel_button = 0, prev_button = 0, next_button = 0;
    uint32_t description = 0, title = 0, picture = 0;
    int32_t current_row = 0; // the record number shown, 0 none

    SandBoxMenu();
    ~SandBoxMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void update();

    bool can_go_back() const;
    bool can_go_forward() const;
    void refresh();

private:
    // The row numbered one off the current one, when there is one.
    void step(int32_t by);
    int32_t number() const;
    bool start();
};
