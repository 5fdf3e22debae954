// The frame's step and tick of the game systems, the end-of-game check and
// the calendar hooks, in their fixed orders.
#include "flow/Game.h"

#include "build/LandEdit.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/Mousecr.h"
#include "en/services/MenuServices.h"
#include "ensound/GameMusic.h"
#include "ensound/SoundFx.h"
#include "firms/FirmClient.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "firms/Performance.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "flow/EconomyIndex.h"
#include "flow/GamePlay.h"
#include "flow/MessageCenter.h"
#include "flow/TriggerList.h"
#include "grounds/Place.h"
#include "grounds/PoolSys.h"
#include "grounds/Town.h"
#include "grounds/TrafficSys.h"
#include "items/ItemArray.h"
#include "services/ScreenServices.h"
#include "units/UnitArray.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <cstring>

namespace {

constexpr int32_t menu_time_advanced = 17;
constexpr int32_t menu_info = 51;
constexpr int32_t view_town = 3;
constexpr int32_t input_town = 2;
constexpr int32_t week = 7;

} // namespace

// A choice of 0 from the menu means no switch. A switch comes before the units and the view are
// stepped, so this frame already works on the new town. switch_town sets mouse shape 2 and shape 1
// returns only at the end, so shape 2 lasts through the whole frame's work.
void Game::step()
{
    const int32_t town = menu_services().take_town_choice(1);
    if (town)
        switch_town(town);
    // While the information menu is open the view and the units stand still.
    if (!menu_services().visible(menu_info)) {
        unit_array.step_all(nullptr);
        firm_list.enter_town();
        place_list.load_step();
        lift_list.refresh_all();
        traffic_sys.update(world_view.camera3d, world_array.current);
        world_view.update_mode();
        world_view.update(true);
    } else {
        // Nothing else clears the screen then: where the menu's windows
        // leave it uncovered, an earlier frame would show.
        world_view.clear_screen();
    }
    // Runs even while the information menu is open, and after the view update, so the state stored
    // is this frame's final camera.
    remember_town_camera();
    if (town)
        mousecr.set_shape(1);
}

// The land edit lets go of its place and the old cameras are freed while the old town is still
// current. The camera is fetched only after reset and set_view, since a pointer taken earlier
// would belong to the freed set. A town with no stored camera, or a view with no camera object,
// falls back to the town's start row.
void Game::switch_town(int32_t town)
{
    mousecr.set_shape(2);
    if (view_input.land_edit)
        view_input.land_edit->clear_place();
    world_view.free_cameras();
    town_array.set_current(town);
    world_view.reset();
    world_view.set_view(view_town);
    view_input.set_mode(input_town);
    const Town* t = town_array.current_town();
    CamMan* camera = world_view.camera(world_view.view);
    if (t && t->has_start_camera() && camera) {
        CameraView v;
        // The stored camera is a plain float array copied byte for byte, here and in
        // remember_town_camera. If CameraView changes size, the build stops.
        static_assert(sizeof v == sizeof t->start_camera);
        std::memcpy(&v, t->start_camera, sizeof v);
        camera->set_target_state(v);
    } else if (t) {
        world_view.camera_to_town_start(t->town_row);
    }
    traffic_sys.clear_roads();
}

void Game::remember_town_camera()
{
    // A later switch back to the town resumes this camera.
    Town* t = town_array.current_town();
    // Only the settled town view with no floor focused is stored; in other views the town keeps
    // the camera it stored last.
    const CamMan* camera = world_view.camera(world_view.view);
    if (!t || world_view.focus_floor != 0 || world_view.current_view() != view_town || !camera)
        return;
    CameraView v;
    camera->get_current_state(v);
    float state[Town::camera_floats];
    static_assert(sizeof v == sizeof state);
    std::memcpy(state, &v, sizeof state);
    t->set_start_camera(state);
}

void Game::tick()
{
    new_path_frames();
    world_array.tick_all();
    lift_list.step_all();
    stair_list.step_all();
    group_list.frame_step();
    place_list.frame_step();
    firm_list.frame_step();
    unit_array.tick_all();
    item_array.process();
    trigger_list.purge();
    OpinionList::expire();
    town_array.frame_step();
    pool_sys.frame_step();
    performance_list.frame_step();
    firm_client.step();
    update_ambience();
    // Comes last, so the result is judged on the state that all the systems above left in this
    // tick.
    check_end();
}

void Game::check_end()
{
    // A non-zero end_result works as a latch: once an end is set, later ticks leave here and the
    // end screen and sound do not start again.
    if (finished || sandbox_row || end_result)
        return;
    end_game(evaluate_end());
}

void Game::win_chapter()
{
    if (finished || sandbox_row || end_result || scenario < 1 || scenario > 9)
        return;
    end_game(1);
}

void Game::end_game(int32_t result)
{
    // Does not test for an earlier end; both callers here do so first. A result of 0 means the
    // game goes on, 1 is the win, and any other value plays the "lose" sound.
    end_result = static_cast<int8_t>(result);
    if (!end_result)
        return;
    game_sys.set_speed(0.0f);
    menu_services().hide(menu_time_advanced);
    menu_services().show_end_game();
    game_music.stop_track(game_music.current);
    game_music.current = 0;
    sound_fx.play(end_result == 1 ? "win" : "lose");
    screen_services().final_score_check_saves();
}

void Game::on_noon()
{
    message_center.daily_step();
    town_array.daily_customers();
}

void Game::on_new_day()
{
    town_array.daily_step();
    group_list.day_end();
    // With first_day 3, days 10 and 17 pass this test. Day 3 itself would too, as the difference
    // is 0.
    if ((game_clock.day - game_clock.first_day) % week != 0)
        return;
    ++souvenirs;
    // The history moves one place left, dropping the oldest rating at index 0 and freeing the last
    // slot for the newest. The ranges overlap, so memcpy would not do.
    std::memmove(rating_history, rating_history + 1, sizeof(float) * (rating_weeks - 1));
    rating_history[rating_weeks - 1] = game_play.rating(0, 1);
}

void Game::on_new_month()
{
    firm_list.month_end();
    group_list.month_end();
    // Steps after both month ends, so anything they read from the index is still the closing
    // month's value.
    economy_index.step();
}

void Game::on_new_year()
{
    group_list.year_end();
}
