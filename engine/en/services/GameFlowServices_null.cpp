/*
 * Holds the game flow in use behind a pointer that is never null. The default ignores the step,
 * tick and calendar hooks, but its game_run still enters game_sys.run().
 */
#include "en/services/GameFlowServices.h"

#include "en/GameSys.h"

namespace {

class NullGameFlowServices final : public GameFlowServices
{
public:
    void game_init() override {}
    // Until the game flow exists, a game is the main loop alone.
    void game_run() override { game_sys.run(); }
    void game_deinit() override {}
    void game_step() override {}
    void game_tick() override {}
    void on_noon() override {}
    void on_new_day() override {}
    void on_new_month() override {}
    void on_new_year() override {}
    // False leaves the frame's input to the other handlers.
    bool tutorial_input() override { return false; }
    void shortcuts() override {}
    void set_help_text(const char*) override {}
    void check_end() override {}
    // False reports that no profile was read, whatever the name.
    bool profile_load(const char*) override { return false; }
    void profile_init_empty() override {}
    void profile_free() override {}
};

NullGameFlowServices null_services;
GameFlowServices* installed = &null_services;

} // namespace

GameFlowServices& game_flow_services()
{
    return *installed;
}

// The object is borrowed, not owned, and must outlive its use here.
void install_game_flow_services(GameFlowServices* services)
{
    installed = services ? services : &null_services;
}
