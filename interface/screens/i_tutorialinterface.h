// Menu 3, the tutorial overlay: an empty full-screen dialog over the game
// view in which the running tutorial chapter draws its pointer and pages;
// its drawing runs the chapter's step once per drawn frame.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class DialogGroup;

class TutorialInterface : public Menu
{
public:
    bool create(uint32_t parent) override;

    static void run_tutorial_frame(DialogGroup& group);
};
