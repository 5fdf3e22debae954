/*
 * Hands the shell's requests straight on to the flow's global objects. The cycle, the frame's step
 * and tick, the calendar hooks, the help text and the end check go to game, input to tutorial and
 * the hotkey dispatcher, the player's data to profile. No state is kept here, so the order of
 * calls is the caller's to keep.
 */
#include "flow/GameFlowSupplier.h"

#include "flow/Game.h"
#include "flow/Hotkeys.h"
#include "flow/Profile.h"
#include "flow/Tutorial.h"

GameFlowSupplier game_flow_supplier;

void GameFlowSupplier::game_init()
{
    game.init();
}

void GameFlowSupplier::game_run()
{
    game.run();
}

void GameFlowSupplier::game_deinit()
{
    game.deinit();
}

void GameFlowSupplier::game_step()
{
    game.step();
}

void GameFlowSupplier::game_tick()
{
    game.tick();
}

void GameFlowSupplier::on_noon()
{
    game.on_noon();
}

void GameFlowSupplier::on_new_day()
{
    game.on_new_day();
}

void GameFlowSupplier::on_new_month()
{
    game.on_new_month();
}

void GameFlowSupplier::on_new_year()
{
    game.on_new_year();
}

bool GameFlowSupplier::tutorial_input()
{
    return tutorial.process_input();
}

void GameFlowSupplier::shortcuts()
{
    hotkey_dispatch();
}

void GameFlowSupplier::set_help_text(const char* text)
{
    game.set_help_text(text);
}

void GameFlowSupplier::check_end()
{
    game.check_end();
}

// The result of the load goes back unchanged; nothing here falls back to an empty profile.
bool GameFlowSupplier::profile_load(const char* name)
{
    return profile.load(name);
}

void GameFlowSupplier::profile_init_empty()
{
    profile.init();
}

void GameFlowSupplier::profile_free()
{
    profile.destroy();
}
