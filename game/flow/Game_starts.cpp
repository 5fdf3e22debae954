// The game starts: the date, the new game's picture folders, the player's
// group and towns, and the camera.
#include "flow/Game.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "ensound/CaptureVideo.h"
#include "ensound/Photos.h"
#include "firms/Group.h"
#include "flow/EconomyIndex.h"
#include "grounds/Place.h"
#include "ilib/Date.h"
#include "services/ScreenServices.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <algorithm>

namespace {

constexpr int32_t start_year = 2009;
constexpr float start_minute = 480.0f;
constexpr float day_minutes = 1440.0f;
constexpr int32_t view_town = 3;
constexpr int32_t input_town = 2;

constexpr float start_money_table[9] = {7400000.0f, 5000000.0f, 4600000.0f, 4200000.0f, 3800000.0f,
                                        3400000.0f, 3000000.0f, 2600000.0f, 2400000.0f};

// The clock on the start date, and the new game's picture folders.
void date_and_folders(int32_t year, int32_t month, int32_t day, bool economy)
{
    const int32_t first = date.to_day(year, month, day);
    game_clock.init(year, month, day, 0.0f, first, 0.0f, day_minutes);
    game_clock.minute = start_minute;
    snapshots.open_folder("NEWGAME");
    album.open_folder("NEWGAME");
    capture_video.open_folder("NEWGAME");
    if (economy)
        economy_index.reset();
}

void view_to_town()
{
    world_view.reset();
    world_view.set_view(view_town);
    view_input.set_mode(input_town);
}

} // namespace

float Game::start_money(int32_t difficulty)
{
    return start_money_table[std::clamp(difficulty, 0, 8)];
}

void Game::new_game()
{
    date_and_folders(start_year, 1, 1, true);
    update_deadline();
    group_list.player_group();
    view_to_town();
    world_view.update_mode();
    screen_services().loading_push_range(95);
    world_view.update(true);
    screen_services().loading_pop_range();
}

void Game::new_game_in_town(int32_t town_row)
{
    date_and_folders(start_year, 1, 1, true);
    set_goals(-1);
    group_list.player_group();
    view_to_town();
    world_view.camera_to_town_start(town_row);
    world_view.update_mode();
    wait_for_async_loads();
    world_view.update(true);
}
