// The single objects of the body: the application state, the game record
// and the economy index.
#include "savegame/GameSections.h"

#include "en/GameSys.h"
#include "flow/EconomyIndex.h"
#include "flow/Game.h"
#include "ilib/File.h"

#include <cmath>

bool save_app_state(File& file)
{
    const uint32_t time = game_sys.total_game_time;
    return file.write(&game_sys.speed, 4) && file.write(&game_sys.saved_speed, 2) &&
           file.write(&game_sys.game_sound, 1) && file.write(&time, 4);
}

bool load_app_state(File& file)
{
    float speed = 0.0f;
    int16_t saved_speed = 0;
    uint8_t flag = 0;
    uint32_t time = 0;
    if (!file.read(&speed, 4) || !file.read(&saved_speed, 2) || !file.read(&flag, 1) ||
        !file.read(&time, 4))
        return false;
    // A speed that is no number would stop or race every clock after the load.
    if (!std::isfinite(speed) || speed < 0.0f)
        return false;
    game_sys.speed = speed;
    game_sys.saved_speed = saved_speed;
    game_sys.game_sound = 1;
    game_sys.total_game_time = time;
    return true;
}

bool save_game_record(File& file)
{
    GameImage image{};
    game.save_image(image);
    return file.write(&image, sizeof image) != 0;
}

bool load_game_record(File& file)
{
    GameImage image{};
    if (!file.read(&image, sizeof image))
        return false;
    // Counts index the goal arrays and texts are copied as strings.
    if (image.main_goal_count < 0 || image.main_goal_count > Game::max_goals ||
        image.side_goal_count < 0 || image.side_goal_count > Game::max_goals)
        return false;
    image.help_text[sizeof image.help_text - 1] = 0;
    image.help_subtext[sizeof image.help_subtext - 1] = 0;
    for (GameGoalImage* goals : {image.main_goals, image.side_goals})
        for (int32_t i = 0; i < Game::max_goals; ++i) {
            goals[i].text[sizeof goals[i].text - 1] = 0;
            goals[i].title[sizeof goals[i].title - 1] = 0;
            goals[i].third_text[sizeof goals[i].third_text - 1] = 0;
        }
    game.load_image(image);
    return true;
}

bool save_economy(File& file)
{
    return economy_index.save(file) != 0;
}

bool load_economy(File& file)
{
    return economy_index.load(file) != 0;
}
