// The front-end screens' answers to what the game asks of them
// (ScreenServices): the loading screen's kinds, percentages and sub-ranges,
// and the final score's hall-of-fame entry at the end of a game.
#pragma once

#include "services/ScreenServices.h"

class InterfaceScreenServices final : public ScreenServices
{
public:
    bool loading_get_range(int32_t& lo, int32_t& hi) override;
    void loading_push_range(int32_t end) override;
    void loading_pop_range() override;
    void loading_set_percent(int32_t percent, int32_t flag) override;
    int32_t loading_percent() override;
    void loading_begin(int32_t kind) override;
    void loading_end() override;
    void loading_step() override;
    void loading_reset() override;
    void loading_free_pictures() override;
    void final_score_check_saves() override;
    void show_firm_list(int32_t menu, int32_t firm) override;
};

extern InterfaceScreenServices interface_screen_services;
