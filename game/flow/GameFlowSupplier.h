// The game flow's answers to what the shell asks (GameFlowServices): the
// game cycle, the frame's step and tick, the calendar hooks, the tutorial,
// the shortcuts, the help text, the end check and the player profile.
#pragma once

#include "en/services/GameFlowServices.h"

class GameFlowSupplier final : public GameFlowServices
{
public:
    void game_init() override;
    void game_run() override;
    void game_deinit() override;
    void game_step() override;
    void game_tick() override;
    void on_noon() override;
    void on_new_day() override;
    void on_new_month() override;
    void on_new_year() override;
    bool tutorial_input() override;
    void shortcuts() override;
    void set_help_text(const char* text) override;
    void check_end() override;
    bool profile_load(const char* name) override;
    void profile_init_empty() override;
    void profile_free() override;
};

// The one app/ installs.
extern GameFlowSupplier game_flow_supplier;
