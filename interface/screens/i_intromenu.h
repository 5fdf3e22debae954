// Menu 61, the intro: a picture story of ten stages with a caption, played
// to a player who declines the first lessons. Its end, by Next on the last
// stage or by Yes on the quit question, opens the learning campaign in the
// scenario browser.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_popup.h"

#include <cstdint>

class IntroMenu : public Menu
{
public:
    static constexpr int16_t stage_count = 10;

    uint32_t top_bar = 0, top_text = 0, bottom_bar = 0;
    uint32_t prev_button = 0, next_button = 0, quit_button = 0;
    uint32_t picture_group = 0;
    uint32_t pictures[stage_count] = {};
    int16_t stage = 0; // 1..10; 0 closed
    PopupDialog popup; // the quit question

    IntroMenu();
    ~IntroMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void*) override;
    void process() override;
    void update();

    // From the first stage when closed; shown when hidden.
    void open();
    void step(int16_t n);
    void finish();
};
